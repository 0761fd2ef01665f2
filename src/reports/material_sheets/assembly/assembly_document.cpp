/*
 * Builds an office document around one table of kits read from Report2. The rows are first loaded
 * into memory in group order, because the table is made at its final size and the number of kits
 * and heading rows must be known beforehand. The group starts found there then steer the filling:
 * a group gets one strip picture in column 0 and its kits in columns 1 to 4. LeaveDocumentOpen
 * takes the document over at the end, and also after an error that strikes while it is open.
 */
#include "reports/material_sheets/assembly/assembly_document.h"

#include "common/FotoF.h"
#include "common/message_log.h"
#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/pictures/doc_pictures.h"

#include <stdexcept>
#include <vector>

namespace vx::reports {

namespace assembly_document {

// 60 / 72 of an inch times 25.4 gives about 21.17 mm.
constexpr double kMarginMm = 60.0 * 25.4 / 72.0;   // 60 points
constexpr int16_t kStripMaxSize = 9000;

QString kitText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// One Report2 row in memory. a0 and a3 stay variants because ValNum converts them only when the
// quantity is written; a13 is a double because sameGroup compares it by value, a null counting as
// 0.
struct Kit {
    QString s0, s1, s2, s3, s9, s12, s13, s14;
    QVariant a0, a3;
    double a13 = 0;
};

// A group's key compares as the table's text keys do: without letter case.
bool sameGroup(const Kit& a, const Kit& b)
{
    return a.a13 == b.a13 && a.s14.compare(b.s14, Qt::CaseInsensitive) == 0 &&
           a.s13.compare(b.s13, Qt::CaseInsensitive) == 0 && a.s9.compare(b.s9, Qt::CaseInsensitive) == 0;
}

}  // namespace assembly_document

using namespace assembly_document;

WriterResult Print_SpecifikaciaKitDiap(ReportRun& run, int16_t tableNumber, QString* path)
{
    // Declared outside the try so that the catch block can still reach a half-filled document.
    common::OfficeDocument doc;
    auto fail = [&](const QString& description) {
        if (run.log)
            run.log->LogMessage(QStringLiteral("Error Print_SpecifikaciaKitDiap: ") + QStringLiteral(" - ") + description,
                                QString(), 0);
        WriterResult r;
        r.status = WriterResult::Status::Failed;
        return r;
    };
    try {
        if (!run.office || !run.workDb)
            throw std::runtime_error("The report run has no office context or work database");

        // One pass in group order: a group is the kits of one module,
        // brother group, composite kit and opening string, in wing order.
        // (Picking a group's kits by module and brother group alone listed
        // the kits of two composite kits or strips of one wing group twice,
        // past the end of the table.)
        std::vector<Kit> kits;
        {
            auto rs = run.workDb->openRecordset(
                QStringLiteral("SELECT s0, s1, s2, s3, s9, s12, s13, s14, a0, a3, a13 FROM Report2 WHERE a6 = 1 "
                               "ORDER BY s14, a13, s13, s9, a14, rowid"),
                db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                Kit k;
                k.s0 = kitText(rs->value(0));
                k.s1 = kitText(rs->value(1));
                k.s2 = kitText(rs->value(2));
                k.s3 = kitText(rs->value(3));
                k.s9 = kitText(rs->value(4));
                k.s12 = kitText(rs->value(5));
                k.s13 = kitText(rs->value(6));
                k.s14 = kitText(rs->value(7));
                k.a0 = rs->value(8);
                k.a3 = rs->value(9);
                k.a13 = rs->value(10).toDouble();
                kits.push_back(std::move(k));
            }
        }
        // Each group's first kit and whether it opens with a heading row.
        std::vector<size_t> groupStarts;
        int headings = 0;
        for (size_t i = 0; i < kits.size(); ++i) {
            // Only neighbours are compared, which is enough because the query sorts by the same
            // four columns. A column added to sameGroup must join the ORDER BY ahead of a14, or
            // one group falls into several.
            if (i == 0 || !sameGroup(kits[i - 1], kits[i])) {
                groupStarts.push_back(i);
                if (!kits[i].s13.isEmpty())
                    ++headings;
            }
        }
        // Five kits in two groups, one of them with a filled s13, need 5 + 1 = 6 rows. The sum is
        // 0 only without kits, and the return below then comes before a document exists.
        const int n = int(kits.size()) + headings;
        if (n < 1) {
            WriterResult nothing;
            nothing.status = WriterResult::Status::Nothing;
            return nothing;
        }

        auto rep = [&](int number) { return run.langText ? run.langText(QStringLiteral("Print_Rep"), number) : QString(); };
        doc = common::NewOfficeDocument();
        doc.document->margins.leftMm = kMarginMm;
        doc.document->margins.rightMm = kMarginMm;
        doc.document->margins.topMm = kMarginMm;
        common::DocInsertText(doc, rep(105) + run.ReportTitle, 0);
        // One row more than n, for the header in row 0. No rows are added later, so n must match
        // what the loops below fill.
        std::shared_ptr<office::DocTable> table = doc.document->appendTable(n + 1, 5);
        table->borders = true;
        // Texts for columns 1 to 4; column 0, which takes the strips, gets no header.
        const int headers[] = {106, 107, 108, 111};
        for (int c = 1; c <= 4; ++c)
            common::DocTableCellText(*table, c, 0, rep(headers[c - 1]));

        common::FotoF foto;
        DocPictures pictures(foto, run.log);
        int32_t row = 1;
        // A closing entry, so that the last group finds its end like the others: starts {0, 3} of
        // five kits become {0, 3, 5}.
        groupStarts.push_back(kits.size());
        for (size_t g = 0; g + 1 < groupStarts.size(); ++g) {
            const Kit& first = kits[groupStarts[g]];
            // The first kit can stand for the group, as s9 differs within it by letter case at
            // most. The picture goes in before row moves on, so it lands on the heading row where
            // there is one.
            pictures.DrawOpenString(first.s9, 0);
            pictures.InsertPicInDoc(*table, int16_t(row), 0, kStripMaxSize, kStripSource,
                                    QString::number(tableNumber) + QString::number(row), false);
            bool heading = false;
            for (size_t i = groupStarts[g]; i < groupStarts[g + 1]; ++i) {
                const Kit& k = kits[i];
                // s13 is filled for all kits of a group or for none, so the heading can only
                // precede the first kit; this keeps row in step with the headings counted above.
                if (!k.s13.isEmpty() && !heading) {
                    common::DocTableCellText(*table, 1, row, k.s13);
                    heading = true;
                    ++row;
                }
                common::DocTableCellText(*table, 1, row, k.s0);
                common::DocTableCellText(*table, 2, row, common::Get_Short_Text(k.s1) + k.s12);
                // The quantity is the product: a0 = 2 and a3 = 3 give 6, then a blank and the unit
                // from s2.
                common::DocTableCellText(*table, 3, row,
                                         vb::Str(common::ValNum(k.a0) * common::ValNum(k.a3)) + QLatin1Char(' ') + k.s2);
                common::DocTableCellText(*table, 4, row, k.s3);
                ++row;
            }
        }
        const QString file = common::LeaveDocumentOpen(*run.office, doc, QStringLiteral("Assembly"));
        if (path)
            *path = file;
        return {};
    } catch (const std::exception& e) {
        // Logged before the document is saved, so the first error also stands first in the log.
        // This Failed result is returned even when the document could be kept.
        WriterResult r = fail(QString::fromUtf8(e.what()));
        // The user gets what was written, as the open document showed it.
        if (doc.isOpen()) {
            try {
                // run.office is set here, since doc is opened only after the check at the top of
                // the try.
                const QString file = common::LeaveDocumentOpen(*run.office, doc, QStringLiteral("Assembly"));
                if (path)
                    *path = file;
            } catch (const std::exception& e2) {
                fail(QString::fromUtf8(e2.what()));
            }
        }
        return r;
    }
}

}  // namespace vx::reports

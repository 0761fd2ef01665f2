#include "store/documents/store_doc_print.h"

#include "common/office/office_output.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "store/documents/store_documents.h"

#include <stdexcept>

namespace vx::store {

namespace {

struct Staged {
    QString nom_N, cod_m, number, name;
    double a0 = 0, a1 = 0, a2 = 0;
};

// The file is named by kind and number ("Goods_in_1"), as the scheme
// documents are: goods in 1 and goods out 1 are two files.
QString fileName(DocKind kind, int32_t number)
{
    return (kind == DocKind::In ? QStringLiteral("Goods_in_") : QStringLiteral("Goods_out_")) + QString::number(number);
}

}  // namespace

QString printStoreDocument(db::Database& store, db::Database& work, common::OfficeContext& office,
                           const StoreDocPrintJob& job)
{
    const DocTables& t = docTables(job.kind);
    // The name goes to s3 for goods in, s4 for goods out.
    const QString nameColumn = job.kind == DocKind::In ? QStringLiteral("s3") : QStringLiteral("s4");
    {
        db::Transaction tx = work.transaction();
        work.execute(QStringLiteral("DELETE FROM ReportTotal"));
        auto rs = store.openRecordset(QStringLiteral("SELECT l.%1, l.nom_N, l.Col, l.razm, l.cod_m, n.f_razb, n.Name "
                                                     "FROM %2 AS l LEFT JOIN nomen AS n ON l.nom_N = n.nom_N "
                                                     "WHERE l.%1 = ? ORDER BY l.rowid")
                                          .arg(t.number, t.lines),
                                      db::RecordsetType::Snapshot, {job.number});
        for (; !rs->eof(); rs->moveNext())
            work.execute(QStringLiteral("INSERT INTO ReportTotal (s0, s1, s2, %1, a0, a1, a2) VALUES (?,?,?,?,?,?,?)")
                             .arg(nameColumn),
                         {rs->value(1).toString(), rs->value(4).toString(), rs->value(0).toString(),
                          rs->value(6).toString(), rs->value(3).toDouble(), rs->value(2).toDouble(),
                          rs->value(5).toDouble()});
        tx.commit();
    }
    QList<Staged> staged;
    auto st = work.openRecordset(QStringLiteral("SELECT s0, s1, s2, %1, a0, a1, a2 FROM ReportTotal ORDER BY rowid")
                                     .arg(nameColumn),
                                 db::RecordsetType::Snapshot);
    for (; !st->eof(); st->moveNext())
        staged.append({st->value(0).toString(), st->value(1).toString(), st->value(2).toString(),
                       st->value(3).toString(), st->value(4).toDouble(), st->value(5).toDouble(),
                       st->value(6).toDouble()});
    if (staged.isEmpty())
        throw std::runtime_error("No current record.");

    office.SheetsCount = 0;
    common::SheetOpenTemplate(office, office.ReportBook, 0);
    if (!office.ReportBook.isOpen())
        return {};
    QString sheetName = job.caption;
    const int16_t sheet = common::InsertSheetInDoc(office, office.ReportBook, sheetName, QString());
    common::SheetBook& book = office.ReportBook;
    auto set = [&](int32_t col, int32_t row, QVariant v, bool fit) {
        common::SheetSetCell(office, book, sheet, col, row, v, fit, false);
    };
    set(0, 0, QString(job.text(17) + staged.first().number), false);
    set(0, 1, job.comment, false);
    set(0, 3, job.text(18), false);
    set(1, 3, job.text(31), true);
    set(2, 3, job.text(19), true);
    set(4, 3, job.text(20), true);
    ChangeIdLookups lookups(job.lookups);
    int32_t row = 3;
    for (const Staged& s : staged) {
        ++row;
        set(0, row, lookups.GetSubstitutionID(s.nom_N, job.changeIdMode), false);
        set(1, row, lookups.GetSubstitutionName(s.nom_N, job.changeIdMode, s.name), false);
        if (showsCount(static_cast<int>(s.a2), s.a1)) {
            set(2, row, s.a1, false);
            set(3, row, job.text(21), false);
        }
        set(4, row, s.a0, false);
        set(5, row, s.cod_m, false);
    }
    // A one-sheet workbook: the new workbook's other sheets go.
    common::SheetDeleteSheets(office, book, QStringLiteral(";%1;").arg(sheet));
    return common::LeaveWorkbookOpen(office, book, fileName(job.kind, job.number));
}

}  // namespace vx::store

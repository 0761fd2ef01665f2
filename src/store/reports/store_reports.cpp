#include "store/reports/store_reports.h"

#include "common/office/office_output.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QHash>
#include <stdexcept>

namespace vx::store {

namespace store_reports_detail {

constexpr int32_t kNotice = 5003;

int16_t part(const QString& text) { return vb::CInt(common::ValNum(text)); }

// Dates repeat a lot over the documents: each text is read once.
class DateCache {
public:
    QDate operator()(const QString& text)
    {
        auto it = m_dates.constFind(text);
        if (it != m_dates.constEnd())
            return *it;
        const QDate d = movementDate(text);
        m_dates.insert(text, d);
        return d;
    }

private:
    QHash<QString, QDate> m_dates;
};

enum class When { Before, Within, After };

When whenOf(const QDate& d, const QDate& from, const QDate& to)
{
    // "after" is asked first: with the start after the end a day between
    // them moves both stocks
    if (d.isValid() && d > to)
        return When::After;
    if (!d.isValid() || d < from)
        return When::Before;  // an unreadable date reads as a day long past
    return When::Within;
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

struct Sheet {
    common::OfficeContext& office;
    int16_t number = 0;
    void set(int32_t col, int32_t row, QVariant v, bool fit = false)
    {
        common::SheetSetCell(office, office.ReportBook, number, col, row, v, fit, false);
    }
};

Sheet openSheet(common::OfficeContext& office, const StoreReportJob& job)
{
    office.SheetsCount = 0;
    common::SheetOpenTemplate(office, office.ReportBook, 0);
    if (!office.ReportBook.isOpen())
        throw std::runtime_error("the workbook could not be opened");
    QString name = job.text(7);
    return Sheet{office, common::InsertSheetInDoc(office, office.ReportBook, name, QString())};
}

QString finish(common::OfficeContext& office, const Sheet& sheet)
{
    common::SheetDeleteSheets(office, office.ReportBook, QStringLiteral(";%1;").arg(sheet.number));
    return common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("StoreReport"));
}

QString StoreMovementTotals(db::Database& store, db::Database& work, common::OfficeContext& office,
                            const StoreReportsState& s, const StoreReportJob& job)
{
    const QList<MovementTotalsRow> rows = movementTotals(store, s.DateFrom, s.DateTo);
    {
        db::Transaction tx = work.transaction();
        work.execute(QStringLiteral("DELETE FROM ReportTotal"));
        for (const MovementTotalsRow& r : rows)
            work.execute(QStringLiteral("INSERT INTO ReportTotal (s0, s1, s2, a1, a2, a3, a4) VALUES (?,?,?,?,?,?,?)"),
                         {r.nom_N, r.Name, r.cod_m, r.a1, r.a2, r.a3, r.a4});
        tx.commit();
    }
    if (rows.isEmpty()) {
        job.log(job.text(6), kNotice);
        return QString();
    }
    Sheet sheet = openSheet(office, job);
    sheet.set(0, 0, QString(job.text(7) + QStringLiteral(": ")));
    sheet.set(1, 0, QString(dayText(s.DateFrom) + QStringLiteral(" - ") + dayText(s.DateTo)));
    sheet.set(0, 3, job.text(8), true);
    sheet.set(1, 3, job.text(9), true);
    sheet.set(2, 3, QString(job.text(10) + u' ' + dayText(s.DateFrom)), true);
    sheet.set(3, 3, job.text(11), true);
    sheet.set(4, 3, job.text(12), true);
    sheet.set(5, 3, QString(job.text(10) + u' ' + dayText(s.DateTo)), true);
    ChangeIdLookups lookups(job.lookups);
    int32_t row = 3;
    auto rs = work.openRecordset(QStringLiteral("SELECT s0, s1, s2, a1, a2, a3, a4 FROM ReportTotal ORDER BY rowid"),
                                 db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        // Judged as the sheet shows them: issues that returned remnants
        // cancel up to the binary rest of inexact quantities are no movement.
        const double a2 = vb::Round(rs->value(4).toDouble(), 3);
        const double a3 = vb::Round(rs->value(5).toDouble(), 3);
        if (s.choice != 1 && a2 == 0 && a3 == 0)
            continue;
        ++row;
        const QString s0 = rs->value(0).toString();
        sheet.set(0, row, lookups.GetSubstitutionID(s0, s.changeIdMode));
        sheet.set(1, row, lookups.GetSubstitutionName(s0, s.changeIdMode, rs->value(1).toString()));
        sheet.set(2, row, vb::Round(rs->value(6).toDouble(), 3));
        sheet.set(3, row, a3);
        sheet.set(4, row, a2);
        sheet.set(5, row, vb::Round(rs->value(3).toDouble(), 3));
        sheet.set(6, row, rs->value(2).toString());
    }
    return finish(office, sheet);
}

QString StoreItemCard(db::Database& store, common::OfficeContext& office, const StoreReportsState& s,
                      const StoreReportJob& job)
{
    Sheet sheet = openSheet(office, job);
    sheet.set(0, 0, QString(job.text(7) + QStringLiteral(" - ") + s.SelStockId + QStringLiteral(": ") +
                            dayText(s.DateFrom) + QStringLiteral(" - ") + dayText(s.DateTo)));
    int32_t row = 1;
    auto item = store.openRecordset(QStringLiteral("SELECT col_all, f_razb FROM nomen WHERE nom_N = ?"),
                                    db::RecordsetType::Snapshot, {s.SelStockId});
    if (item->eof()) {
        job.log(job.text(6), kNotice);
        return finish(office, sheet);
    }
    double opening = item->value(0).toDouble();
    double closing = opening;
    double received = 0;
    double issued = 0;
    int32_t remnants = 0;
    const bool pieces = vb::CInt(item->value(1).toDouble()) == 1;

    auto header = [&]() {
        sheet.set(0, row, job.text(13));
        sheet.set(1, row, job.text(14), true);
        if (pieces) {
            sheet.set(2, row, job.text(15), true);
            sheet.set(3, row, job.text(16), true);
        }
        sheet.set(4, row, job.text(17), true);
        sheet.set(6, row, job.text(18), true);
    };
    auto lineCells = [&](const db::Recordset& l, double q) {
        sheet.set(0, row, l.value(0).toString());
        sheet.set(1, row, l.value(1).toString());
        if (pieces) {
            sheet.set(2, row, l.value(2).toDouble());
            sheet.set(3, row, l.value(3).toDouble());
        }
        sheet.set(4, row, q);
        sheet.set(5, row, l.value(4).toString());
        sheet.set(6, row, l.value(5).toString());
    };
    DateCache dates;

    auto in = store.openRecordset(
        QStringLiteral("SELECT h.doc_in_N, h.Date, l.Col, l.razm, l.cod_m, h.comment, h.profil FROM doc_in_h AS h "
                       "JOIN doc_in_list AS l ON l.doc_in_N = h.doc_in_N WHERE l.nom_N = ? "
                       "ORDER BY h.profil, h.doc_in_N, l.rowid"),
        db::RecordsetType::Snapshot, {s.SelStockId});
    if (!in->eof()) {
        row += 2;
        sheet.set(0, row, job.text(19));
        ++row;
        header();
        for (; !in->eof(); in->moveNext()) {
            const double q = in->value(3).toDouble() * in->value(2).toDouble();
            const bool remnant = !in->value(6).toString().trimmed().isEmpty();
            switch (whenOf(dates(in->value(1).toString()), s.DateFrom, s.DateTo)) {
            case When::After:
                closing -= q;
                opening -= q;
                continue;
            case When::Before:
                continue;
            case When::Within:
                opening -= q;
                if (remnant) {
                    ++remnants;
                    issued -= q;
                } else {
                    received += q;
                }
                break;
            }
            if (remnant && remnants == 1) {
                row += 4;
                sheet.set(0, row, job.text(20));
                ++row;
                header();
            }
            ++row;
            lineCells(*in, q);
        }
    }

    auto out = store.openRecordset(
        QStringLiteral("SELECT h.doc_out_N, h.Date, l.Col, l.razm, l.cod_m, h.comment FROM doc_out_h AS h "
                       "JOIN doc_out_list AS l ON l.doc_out_N = h.doc_out_N WHERE l.nom_N = ? "
                       "ORDER BY h.doc_out_N, l.rowid"),
        db::RecordsetType::Snapshot, {s.SelStockId});
    if (!out->eof()) {
        row += 4;
        sheet.set(0, row, job.text(21));
        ++row;
        header();
        for (; !out->eof(); out->moveNext()) {
            const double q = out->value(3).toDouble() * out->value(2).toDouble();
            switch (whenOf(dates(out->value(1).toString()), s.DateFrom, s.DateTo)) {
            case When::After:
                closing += q;
                opening += q;
                continue;
            case When::Before:
                continue;
            case When::Within:
                issued += q;
                opening += q;
                break;
            }
            ++row;
            lineCells(*out, q);
        }
    }

    row += 3;
    sheet.set(0, row, QString(job.text(10) + u' ' + dayText(s.DateFrom) + u':'));
    sheet.set(4, row, vb::Round(opening, 3));
    sheet.set(0, ++row, QString(job.text(12) + u':'));
    sheet.set(4, row, vb::Round(received, 3));
    sheet.set(0, ++row, QString(job.text(11) + u':'));
    sheet.set(4, row, vb::Round(issued, 3));
    sheet.set(0, ++row, QString(job.text(10) + u' ' + dayText(s.DateTo) + u':'));
    sheet.set(4, row, vb::Round(closing, 3));
    return finish(office, sheet);
}

}  // namespace store_reports_detail

using namespace store_reports_detail;

QDate movementDate(const QString& text)
{
    const int16_t day = part(text.mid(0, 2));
    const int16_t month = part(text.mid(3, 2));
    const int16_t year = part(text.right(4));
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

QList<MovementTotalsRow> movementTotals(db::Database& store, const QDate& DateFrom, const QDate& DateTo)
{
    QList<MovementTotalsRow> rows;
    QHash<QString, qsizetype> index;  // the first row of each number, case blind
    auto items = store.openRecordset(QStringLiteral("SELECT nom_N, Name, cod_m, col_all FROM nomen ORDER BY rowid"),
                                     db::RecordsetType::Snapshot);
    for (; !items->eof(); items->moveNext()) {
        MovementTotalsRow r;
        r.nom_N = items->value(0).toString();
        r.Name = items->value(1).toString();
        r.cod_m = items->value(2).toString();
        r.a1 = r.a4 = items->value(3).toDouble();
        index.insert(r.nom_N.toCaseFolded(), rows.size());  // nom_N is unique
        rows.append(r);
    }
    if (rows.isEmpty())
        return rows;
    DateCache dates;
    for (DocKind kind : {DocKind::In, DocKind::Out}) {
        const DocTables& t = docTables(kind);
        auto rs = store.openRecordset(QStringLiteral("SELECT l.nom_N, h.Date, l.razm * l.Col, h.profil FROM %1 AS h "
                                                     "JOIN %2 AS l ON l.%3 = h.%3 ORDER BY h.%3 DESC")
                                          .arg(t.header, t.lines, t.number),
                                      db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            auto it = index.constFind(rs->value(0).toString().toCaseFolded());
            if (it == index.constEnd())
                continue;
            MovementTotalsRow& r = rows[*it];
            const double q = rs->value(2).toDouble();
            const When when = whenOf(dates(rs->value(1).toString()), DateFrom, DateTo);
            if (when == When::Before)
                continue;
            const double sign = kind == DocKind::In ? -1 : 1;
            r.a4 += sign * q;
            if (when == When::After)
                r.a1 += sign * q;
            else if (kind == DocKind::Out)
                r.a3 += q;
            else if (rs->value(3).toString().trimmed().isEmpty())
                r.a2 += q;
            else
                r.a3 -= q;
        }
    }
    return rows;
}

StoreReportsModel::StoreReportsModel(const QDate& today)
{
    m_state.DateFrom = QDate(today.year(), today.month(), 1);
    m_state.DateTo = today;
}

void StoreReportsModel::LoadItemName(const QString& id, const QString& name)
{
    if (id.trimmed().isEmpty())
        return;
    m_state.SelStockId = id;
    m_state.SelStockName = name;
    m_state.SelStockMode = 1;
    m_state.TextSelStock = id + QStringLiteral(" - ") + name;
}

bool StoreReportsModel::chooseReport(int index)
{
    m_state.choice = index;
    m_state.SelStockMode = index == 2 ? 1 : 0;
    return index == 2;
}

QString Com_Print_Click(db::Database& store, db::Database& work, common::OfficeContext& office,
                        const StoreReportsState& state, const StoreReportJob& job)
{
    try {
        if (state.SelStockMode == 1)
            return StoreItemCard(store, office, state, job);
        return StoreMovementTotals(store, work, office, state, job);
    } catch (const std::exception& e) {
        job.log(QStringLiteral("Error Com_Print_Click - ") + QString::fromUtf8(e.what()), 0);
        return QString();
    }
}

}  // namespace vx::store

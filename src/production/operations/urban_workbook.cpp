/*
 * Carries the OperationsUrban table out to a workbook and back in. Both directions rely on one
 * field list as the column layout: ExportUrban writes it as the heading, and UpdateUrban insists
 * on that heading before it reads a row. The import first checks the whole sheet in memory against
 * the stored rows, and only then replaces the table inside one transaction, so a sheet that is
 * refused leaves the table as it was. Standard exceptions are caught in both functions and turned
 * into an empty string or an error text.
 */
#include "production/operations/urban_workbook.h"

#include "common/stored_holds.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <exception>

namespace vx::production {

namespace {

// Turns a zero-based column into spreadsheet letters. There is no zero digit, hence the c - 1 in
// each step: 0 gives A, 25 gives Z, and 31, the last field, runs through c = 32 (F) and c = 1 (A)
// to AF.
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// Gives no value for Null, for infinity or NaN, and for text that does not parse, so callers can
// refuse the cell instead of storing a 0.
std::optional<double> cellNumber(const QVariant& v)
{
    if (common::isNull(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    const QString text = v.toString().trimmed();
    // The point is tried before the comma as decimal mark, so numbers typed as text are accepted
    // in either style.
    if (auto n = common::parseNumber(text, u'.'))
        return n;
    return common::parseNumber(text, u',');
}

}  // namespace

// One order serves the sheet columns, the SELECT, the INSERT and the indexes in urbanFieldIsText,
// so a new field must be fitted into all of them. The id must stay first, because the import uses
// value 0 as the key of a row.
const QStringList& urbanFields()
{
    static const QStringList fields = {
        "id",        "profile",   "operation",      "MACRO",          "Type",          "InsertX", "InsertY",
        "InsertZ",   "AngleA",    "AngleC",         "FeatureRotation", "Depth",        "Steps",   "Tool",
        "Tooldia",   "Fd",        "Fm",             "RotationS",      "M3",            "CqCCw",   "Empty",
        "Lenght_Dia_Big", "Width_DiaSmall", "Radius_Length", "P4", "P5", "P6", "P7", "t1", "t2", "t3", "t4"};
    return fields;
}

// The numbers are positions in urbanFields: 1 is profile, 3 MACRO, 4 Type, 18 M3, 19 CqCCw and 28
// to 31 are t1 to t4. Any other column must hold a number on import.
bool urbanFieldIsText(int column)
{
    static const QSet<int> texts = {1, 3, 4, 18, 19, 28, 29, 30, 31};
    return texts.contains(column);
}

QString ExportUrban(common::OfficeContext& office, db::Database& catalogDb)
{
    try {
        common::SheetBook book;
        common::SheetOpenTemplate(office, book, 0);
        if (!book.isOpen())
            return {};
        const QStringList& fields = urbanFields();
        for (int c = 0; c < fields.size(); ++c) {
            QVariant name = fields[c];
            common::SheetSetCell(office, book, 1, c, 0, name, false, false);
        }
        // The import reads the table in this same rowid order, which lets it recognise a row that
        // was moved in the sheet.
        auto rs = catalogDb.openRecordset(QStringLiteral("SELECT %1 FROM OperationsUrban ORDER BY rowid").arg(fields.join(u',')),
                                          db::RecordsetType::Snapshot);
        // Row 0 holds the heading, so the records start at 1.
        int32_t row = 1;
        for (; !rs->eof(); rs->moveNext(), ++row) {
            for (int c = 0; c < fields.size(); ++c) {
                QVariant v = rs->value(c);
                if (common::isNull(v))
                    continue;  // a null leaves the cell empty
                common::SheetSetCell(office, book, 1, c, row, v, false, false);
            }
        }
        return common::LeaveWorkbookOpen(office, book, QStringLiteral("OperationsUrban"));
    } catch (const std::exception& e) {
        // The log callback is optional; without it a failure shows only as the empty result.
        if (office.logError)
            office.logError(QStringLiteral("Error ExportUrban - ") + QString::fromUtf8(e.what()), 0);
        return {};
    }
}

UrbanImport UpdateUrban(common::OfficeContext& office, db::Database& catalogDb, const QString& path,
                        bool mayChangeDatabase)
{
    UrbanImport result;
    // Preset so that the early returns below need to set only an error text; the other refusal
    // kinds are named where they apply.
    result.refusal = UrbanImport::Refusal::Failed;
    if (!mayChangeDatabase) {
        result.error = QStringLiteral("the right \"Change DBase\" is missing");
        return result;
    }
    // Lower-cased, so "PLAN.XLSX" passes. This looks at the name only; the content is judged when
    // the file is opened and by its heading.
    const QString ending = QFileInfo(path).suffix().toLower();
    if (ending != QLatin1String("xlsx") && ending != QLatin1String("ods") && ending != QLatin1String("xls")
        && ending != QLatin1String("csv")) {
        result.refusal = UrbanImport::Refusal::OtherKind;
        result.error = QStringLiteral("the name ends in neither .xlsx, .ods, .xls nor .csv");
        return result;
    }
    const QStringList& fields = urbanFields();
    QList<QVariantList> rows;
    // Each sheet row lands on the stored row of its id: a cell that still
    // holds what the export wrote keeps the stored value (CR LF, Null, every
    // digit), so an unedited workbook changes nothing.
    QList<QVariantList> stored;
    QHash<int32_t, qsizetype> storedById;
    bool changed = false;
    try {
        auto rs = catalogDb.openRecordset(QStringLiteral("SELECT %1 FROM OperationsUrban ORDER BY rowid").arg(fields.join(u',')),
                                          db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList values;
            for (int c = 0; c < fields.size(); ++c)
                values << rs->value(c);
            // Maps an id to its position in stored. Should the table hold an id twice, the later
            // row replaces the earlier one in this map.
            storedById.insert(values.at(0).toInt(), stored.size());
            stored << values;
        }
        common::SheetBook book, doc;
        try {
            common::SheetOpen(office, book, path, doc);
        } catch (const office::OfficeError& e) {
            // Caught apart from other exceptions because only an OfficeError can say that the file
            // is of another kind; its other failures stay Failed.
            if (e.anotherKind())
                result.refusal = UrbanImport::Refusal::OtherKind;
            result.error = e.text();
            return result;
        }
        // The workbook the export writes names the fields in its first row:
        // any other table would be read into the wrong columns.
        for (int c = 0; c < fields.size(); ++c) {
            // Outer spaces and letter case are forgiven, so "macro" matches MACRO. Columns to the
            // right of the last field are not looked at.
            const QString name = common::SheetGetCell(office, book, 1, c, 0, false).toString().trimmed();
            if (name.compare(fields[c], Qt::CaseInsensitive) != 0) {
                result.refusal = UrbanImport::Refusal::OtherKind;
                result.error = QStringLiteral("row 1, column %1 holds \"%2\", not the field name %3")
                                   .arg(columnName(c), name, fields[c]);
                return result;
            }
        }
        QSet<int32_t> ids;
        // The first empty id cell ends the table: with ids 1, 2, blank, 4 only two rows are read,
        // and whatever stands below the gap is not imported.
        for (int32_t r = 1;; ++r) {
            const QString first = common::SheetGetCell(office, book, 1, 0, r, false).toString().trimmed();
            if (first.isEmpty())
                break;
            // Reports positions as a spreadsheet shows them: r = 3 and c = 5 give "row 4, column F
            // (InsertX)".
            auto bad = [&](int c, const QString& why) {
                result.error = QStringLiteral("row %1, column %2 (%3): %4").arg(r + 1).arg(columnName(c), fields[c], why);
            };
            const QVariant idCell = common::SheetGetCell(office, book, 1, 0, r, false);
            const std::optional<double> id = cellNumber(idCell);
            if (!id) {
                bad(0, QStringLiteral("\"%1\" is no number").arg(idCell.toString()));
                return result;
            }
            // Checked before the casts to int32_t below, so these neither cut off a fraction nor
            // overflow: 7.0 passes, 7.5 and 40000 do not.
            if (*id != std::floor(*id) || *id < -32768 || *id > 32767) {
                bad(0, QStringLiteral("the id is no 16-bit whole number"));
                return result;
            }
            if (ids.contains(int32_t(*id))) {
                bad(0, QStringLiteral("the id %1 is there twice").arg(int32_t(*id)));
                return result;
            }
            ids.insert(int32_t(*id));
            // The pointer taken from this lookup stays valid because stored no longer changes.
            // rows.size() is the index this row will get: with stored ids 4, 9 and a sheet listing
            // 9, 4, id 9 was at 1 but now comes at 0, which counts as a change.
            const auto at = storedById.constFind(int32_t(*id));
            const QVariantList* was = at == storedById.constEnd() ? nullptr : &stored.at(*at);
            // A row in another place than the stored one changes the table too.
            changed = changed || !was || *at != rows.size();
            QVariantList values{int32_t(*id)};
            for (int c = 1; c < fields.size(); ++c) {
                const QVariant cell = common::SheetGetCell(office, book, 1, c, r, false);
                if (was && common::exportedCellHolds(cell, was->at(c))) {
                    values << was->at(c);
                    continue;
                }
                changed = true;
                if (urbanFieldIsText(c)) {
                    const QString text = common::isNull(cell) ? QString() : cell.toString().trimmed();
                    // The profile is the one text field that may not be blank when it is new or
                    // edited.
                    if (c == 1 && text.isEmpty()) {
                        bad(c, QStringLiteral("the profile is empty"));
                        return result;
                    }
                    values << text;
                    continue;
                }
                // Reached only by a cell that differs from the stored value or belongs to a new
                // id, so a blank here is refused and not taken as 0.
                const std::optional<double> n = cellNumber(cell);
                if (!n) {
                    bad(c, cell.toString().trimmed().isEmpty() ? QStringLiteral("no number") :
                                                                 QStringLiteral("\"%1\" is no number").arg(cell.toString()));
                    return result;
                }
                values << *n;
            }
            rows << values;
        }
        common::DocClose(book);
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    // A heading alone is no table of no rows: the rows stay.
    if (rows.isEmpty()) {
        result.refusal = UrbanImport::Refusal::NoRows;
        result.error = QStringLiteral("no row below the heading");
        return result;
    }
    // The size test catches rows dropped from the end: ids 1, 2 over a stored 1, 2, 3 show no
    // edited cell and no moved row, but 2 is not 3.
    if (changed || rows.size() != stored.size()) {
        try {
            // Opened before the DELETE and committed after the last INSERT, so that emptying and
            // refilling the table belong together.
            auto tx = catalogDb.transaction();
            catalogDb.execute(QStringLiteral("DELETE FROM OperationsUrban"));
            QStringList marks;
            for (int c = 0; c < fields.size(); ++c)
                marks << QStringLiteral("?");
            const QString insert = QStringLiteral("INSERT INTO OperationsUrban (%1) VALUES (%2)")
                                       .arg(fields.join(u','), marks.join(u','));
            for (const QVariantList& values : rows)
                catalogDb.execute(insert, values);
            tx.commit();
        } catch (const std::exception& e) {
            result.error = QString::fromUtf8(e.what());
            return result;
        }
    }
    // Also reached when nothing had to be written; rows then still counts the rows read from the
    // sheet, not the rows changed.
    result.ok = true;
    result.refusal = UrbanImport::Refusal::None;
    result.rows = int(rows.size());
    return result;
}

}  // namespace vx::production

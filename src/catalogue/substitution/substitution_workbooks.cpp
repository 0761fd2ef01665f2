/*
 * Fills the table substitution_id with the ids the catalogue calls for, writes it to a workbook
 * and reads an edited workbook back. The fill builds its ids with idsCalledFor, which joins a
 * record's colour keys with the list of colours; the price export takes such an id apart again to
 * find the price. The import relies on the header and column order that the export writes. Fill
 * and import each commit once, at their end, so an exception on the way keeps their changes out of
 * the table.
 */
#include "catalogue/substitution/substitution_workbooks.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/stored_holds.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QSet>
#include <cmath>
#include <stdexcept>

namespace vx::catalogue {

using vx::common::trimBlanks;

namespace {

// The order counts twice: the fill adds new ids in this order, and in the price export a later
// table overrides an earlier one.
const char* const kCatalogueTables[] = {"wing", "Frame", "Beam", "Accessories"};

// The keys of a colour price text, in line order.
QStringList colourKeys(const QString& colourText)
{
    QStringList keys;
    const QString text = trimBlanks(colourText);
    if (text.isEmpty())
        return keys;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        // "red = 5" gives the key "red"; a line without "=" and a line such as "=5" give none.
        const qsizetype eq = line.indexOf(u'=');
        if (trimBlanks(line).isEmpty() || eq < 0)
            continue;
        const QString key = trimBlanks(line.left(eq));
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

QStringList colourList(vx::db::Database& db)
{
    QStringList colours;
    auto rs = db.openRecordset(QStringLiteral("SELECT id FROM Colors ORDER BY rowid"), vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const QString c = trimBlanks(rs->value(0).toString());
        if (!c.isEmpty())
            colours << c;
    }
    return colours;
}

// A cell as the import reads it: text as stored, a number as its digits.
QString cellText(const vx::office::Sheet& sheet, int row, int column)
{
    const QVariant v = sheet.value(row, column);
    if (!v.isValid() || v.isNull())
        return QString();
    // Fifteen significant digits bring a number cell back in its short form: 1001.0 reads as
    // "1001" and 0.1 as "0.1", without binary rounding digits.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

void setText(vx::common::OfficeContext& office, vx::common::SheetBook& book, int column, int row, const QString& text)
{
    QVariant v = text;
    vx::common::SheetSetCell(office, book, 1, column, row, v, false, false);
}

// A price goes out as a number cell, so that the workbook can sum it; a text
// that is no plain number stays text.
void setPrice(vx::common::OfficeContext& office, vx::common::SheetBook& book, int column, int row, const QVariant& price)
{
    QVariant v = price;
    if (price.typeId() != QMetaType::Double) {
        bool ok = false;
        const double d = trimBlanks(price.toString()).toDouble(&ok);
        if (ok && std::isfinite(d))
            v = d;
    }
    vx::common::SheetSetCell(office, book, 1, column, row, v, false, false);
}

}  // namespace

// For id "W1", the colour lines "red=5" and "A/B=7" and the colours c1 and c2, the result is W1,
// W1(red/c1), W1(red/c2), W1(red), W1(A/B). A key with "/" is taken as complete and not joined
// with the colours.
QStringList idsCalledFor(const QString& id, const QString& colourText, const QStringList& colours)
{
    QStringList ids{id};
    for (const QString& key : colourKeys(colourText)) {
        if (key.contains(u'/')) {
            ids << id + u'(' + key + u')';
            continue;
        }
        for (const QString& c : colours)
            ids << id + u'(' + key + u'/' + c + u')';
        ids << id + u'(' + key + u')';
    }
    return ids;
}

SubstitutionFill fillSubstitutionTable(vx::db::Database& catalog)
{
    SubstitutionFill fill;
    vx::db::Transaction t = catalog.transaction();
    const QStringList colours = colourList(catalog);
    // Ids are held case-folded, so a stored "w1" keeps "W1" from being added. Ids inserted below
    // join the set, which also stops duplicates between the catalogue tables.
    QSet<QString> known;
    {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT id FROM substitution_id"), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            known.insert(rs->value(0).toString().toCaseFolded());
    }
    QSet<QString> reported;
    for (const char* table : kCatalogueTables) {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT Id, Color FROM [%1] ORDER BY rowid").arg(QLatin1String(table)),
                                        vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QStringList ids = idsCalledFor(rs->value(0).toString(), rs->value(1).toString(), colours);
            for (const QString& id : ids) {
                if (id.isEmpty())
                    continue;  // the key does not take an empty id
                const QString key = id.toCaseFolded();
                if (known.contains(key))
                    continue;
                // An id the table cannot hold is skipped and named, not cut.
                if (id.size() > kSubstitutionFieldSize) {
                    // A too long id never enters known, so this second set is what keeps it from
                    // being listed again when another record calls for it.
                    if (!reported.contains(key))
                        fill.tooLong << id;
                    reported.insert(key);
                    continue;
                }
                // Until a substitute is entered, the empty substitution_id makes GetSubstitutionID
                // return the id itself and keeps the row out of the price layout.
                catalog.execute(QStringLiteral("INSERT INTO substitution_id (id, substitution_id) VALUES (?, '')"), {id});
                known.insert(key);
                ++fill.added;
            }
        }
    }
    t.commit();
    return fill;
}

QString exportSubstitutionWorkbook(vx::common::OfficeContext& office, vx::db::Database& catalog, bool withPrices)
{
    auto rs = catalog.openRecordset(QStringLiteral("SELECT id, substitution_id, substitution_name FROM substitution_id "
                                                   "ORDER BY rowid"),
                                    vx::db::RecordsetType::Snapshot);
    if (rs->eof())
        return QString();
    vx::common::SheetBook book;
    vx::common::SheetOpenTemplate(office, book, 0);
    if (!book.isOpen())
        return QString();  // the office layer has shown why
    const QStringList header = withPrices ? QStringList{QStringLiteral("ID"), QStringLiteral("substitution_id"),
                                                       QStringLiteral("substitution_name"), QStringLiteral("Price")}
                                          : QStringList{QStringLiteral("ID"), QStringLiteral("substitution_id"),
                                                        QStringLiteral("substitution_name")};
    for (int c = 0; c < header.size(); ++c)
        setText(office, book, c, 0, header.at(c));
    // Row 0 holds the header. The number advances only for rows that are written, so those left
    // out of the price layout leave no gaps, which the import would count towards its end after
    // five empty ids.
    int32_t row = 1;
    for (; !rs->eof(); rs->moveNext()) {
        const QString id = rs->value(0).toString();
        const QString subst = rs->value(1).toString();
        if (withPrices && subst.isEmpty())
            continue;
        setText(office, book, 0, row, id);
        setText(office, book, 1, row, subst);
        setText(office, book, 2, row, rs->value(2).toString());
        if (withPrices) {
            // The catalogue tables are searched by the plain Id, so the colour part has to be
            // split off the stored id first.
            const QString catalogueId = vx::common::Extract_ID(id);
            const QString colour = vx::common::Extract_Color(id);
            QVariant price;
            QString money;
            bool found = false;
            // Every table is asked: the last one holding the id gives the price.
            for (const char* table : kCatalogueTables) {
                auto r = catalog.openRecordset(
                    QStringLiteral("SELECT Price, money, Color FROM [%1] WHERE Id = ? ORDER BY rowid LIMIT 1")
                        .arg(QLatin1String(table)),
                    vx::db::RecordsetType::Snapshot, {catalogueId});
                if (r->eof())
                    continue;
                // With a colour, the price comes from the record's colour text. A record without
                // such a text is passed over and does not displace what an earlier table gave.
                if (!trimBlanks(colour).isEmpty()) {
                    const QString colourText = r->value(2).toString();
                    if (trimBlanks(colourText).isEmpty())
                        continue;
                    price = vx::common::VarGet(colour, colourText);
                } else {
                    price = r->isNull(QStringLiteral("Price")) ? QVariant(QString()) : QVariant(r->value(0).toDouble());
                }
                money = r->value(1).toString();
                found = true;
            }
            if (found) {
                setPrice(office, book, 3, row, price);
                setText(office, book, 4, row, money);
            }
        }
        ++row;
    }
    return vx::common::LeaveWorkbookOpen(office, book, QStringLiteral("substitution_id"));
}

SubstitutionImport importSubstitutionSheet(const vx::office::Workbook& book, vx::db::Database& catalog)
{
    SubstitutionImport result;
    if (book.sheetCount() < 1)
        return result;
    const vx::office::Sheet& sheet = book.sheet(0);
    // The export's header says what the columns hold: a list of another kind
    // whose rows name catalogue ids would otherwise land its cells as report
    // ids and names.
    const QString idHeader = trimBlanks(cellText(sheet, 0, 0)), substHeader = trimBlanks(cellText(sheet, 0, 1));
    // Letter case and outer blanks do not matter here, and B1 may be empty, but A1 must read "ID".
    // The test comes before the transaction, so a wrong list touches nothing.
    if (idHeader.compare(u"ID", Qt::CaseInsensitive) != 0
        || (!substHeader.isEmpty() && substHeader.compare(u"substitution_id", Qt::CaseInsensitive) != 0))
        throw std::invalid_argument(
            QStringLiteral("row 1: the header is not \"ID\", \"substitution_id\": %1, %2").arg(idHeader, substHeader).toStdString());
    vx::db::Transaction t = catalog.transaction();
    int empty = 0;
    // The count starts anew at each id, so up to four empty rows between data are skipped and the
    // fifth in a row ends the import.
    for (int row = 1; empty < 5; ++row) {
        const QString id = cellText(sheet, row, 0);
        if (trimBlanks(id).isEmpty()) {
            ++empty;
            continue;
        }
        empty = 0;
        ++result.rowsRead;
        const QString subst = trimBlanks(cellText(sheet, row, 1));
        const QString name = trimBlanks(cellText(sheet, row, 2));
        // Fifty characters pass and 51 refuse the import, even for an id the table lacks, since
        // this runs before the search. The message uses row + 1 because rows count from zero here:
        // index 1 is the sheet's row 2.
        for (const QString& v : {subst, name})
            if (v.size() > kSubstitutionFieldSize)
                throw std::invalid_argument(QStringLiteral("row %1: a text longer than %2 characters: %3")
                                                .arg(row + 1)
                                                .arg(kSubstitutionFieldSize)
                                                .arg(v)
                                                .toStdString());
        // The id is matched as the cell holds it, blanks included.
        auto rs = catalog.openRecordset(QStringLiteral("SELECT rowid, substitution_id, substitution_name FROM substitution_id "
                                                       "WHERE id = ? LIMIT 1"),
                                        vx::db::RecordsetType::Snapshot, {id});
        if (rs->eof()) {
            ++result.unknown;
            continue;
        }
        // An empty cell keeps the stored text, and so does one that still
        // holds what the export wrote (its line ends as LF, a Null as a blank).
        const QVariant storedSubst = rs->value(1), storedName = rs->value(2);
        // The raw cell is compared, not the trimmed text, because the export writes the stored
        // value untrimmed. The trimmed text only decides whether the cell is empty.
        const auto take = [&](const QString& text, int column, const QVariant& stored) {
            return !text.isEmpty() && !vx::common::exportedCellHolds(sheet.value(row, column), stored);
        };
        const bool newSubst = take(subst, 1, storedSubst), newName = take(name, 2, storedName);
        if (!newSubst && !newName)
            continue;
        // One statement writes both columns, so a column without an edit gets its stored value
        // back, and a Null there stays Null.
        catalog.execute(QStringLiteral("UPDATE substitution_id SET substitution_id = ?, substitution_name = ? WHERE rowid = ?"),
                        {newSubst ? QVariant(subst) : storedSubst, newName ? QVariant(name) : storedName, rs->value(0)});
        ++result.updated;
    }
    t.commit();
    return result;
}

}  // namespace vx::catalogue

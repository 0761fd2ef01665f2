/*
 * Writes the texts of the catalogue and glazing tables into a workbook and reads edited ones back.
 * Export and import share kBlocks: its order sets the layout of the sheet, and its titles are how
 * the import knows which table a row belongs to. The import loads the stored texts of its tables
 * into memory, walks the sheet from top to bottom, and updates only the rows whose cells differ
 * from what is stored. It does this in one transaction, which is committed after the last row.
 * Database and file errors come back as a refusal instead of an exception.
 */
#include "catalogue/price_lists/catalogue_texts.h"

#include "catalogue/price_lists/price_list_texts.h"
#include "catalogue/price_lists/workbook_values.h"
#include "common/helpers.h"
#include "common/office/office_output.h"
#include "common/report_texts.h"
#include "common/stored_holds.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"

#include <QFileInfo>
#include <QHash>
#include <memory>
#include <vector>

namespace vx::catalogue::price_lists {

namespace {

using vx::common::trimBlanks;
using vx::office::Sheet;

// What an exported cell is filled from. None leaves the cell empty, and ShortComment is worked out
// from the comment column, so it has no column of its own to be read back into.
enum class Col { None, Id, ShortComment, Name, Comment, KitName, Description };

// One table's part of the sheet. glazing picks the database, title is written above the rows and
// matched letter for letter on import, and c0 to c2 fill sheet columns 0 to 2.
struct Block {
    const char* table;
    bool glazing;
    const char* title;
    Col c0, c1, c2;
};

// In the workbook's order; the four imported blocks come first.
constexpr Block kBlocks[] = {
    {"wing", false, "Wing", Col::Id, Col::ShortComment, Col::Comment},
    {"Frame", false, "Frame", Col::Id, Col::ShortComment, Col::Comment},
    {"Beam", false, "Beam", Col::Id, Col::ShortComment, Col::Comment},
    {"Accessories", false, "Accessories", Col::Id, Col::Name, Col::Comment},
    {"Blinds", false, "Blinds", Col::Id, Col::Name, Col::Comment},
    {"Mosquito", false, "Mosquito Net", Col::Id, Col::Name, Col::Comment},
    {"Sill", false, "Sill", Col::Id, Col::Name, Col::Comment},
    {"Brak_group", false, "Brack group", Col::Id, Col::None, Col::None},
    {"Colors", false, "Colors", Col::Id, Col::Name, Col::None},
    {"ColorType", false, "ColorType", Col::Id, Col::None, Col::Comment},
    {"groups", false, "Groups", Col::Id, Col::None, Col::Comment},
    {"Kits", false, "Hardware", Col::KitName, Col::Name, Col::Comment},
    {"Standart", false, "Standard", Col::None, Col::Name, Col::Comment},
    {"gl_packed", true, "Glazing", Col::Id, Col::Description, Col::Comment},
    {"glasses", true, "Glasses", Col::Id, Col::None, Col::Comment},
};
constexpr int kBlockCount = int(std::size(kBlocks));
// The import handles blocks 0 to 3 by index, so reordering kBlocks means changing this and
// kAccessoryBlock too.
constexpr int kImportedBlocks = 4;  // wing, Frame, Beam, Accessories
constexpr int kAccessoryBlock = 3;
constexpr int kTextsEmptyRowsEnd = 10;  // ten rows without an id end the data

// A missing, invalid or null cell reads as empty text. Numbers are written with up to 15
// significant digits, so an id the spreadsheet holds as the number 1205 comes back as "1205" and
// still matches its record.
QString textsCellText(const Sheet& s, int row, int col)
{
    const vx::office::Cell* c = s.findCell(row, col);
    if (!c || !c->value.isValid() || c->value.isNull())
        return QString();
    if (c->value.typeId() == QMetaType::Double)
        return QString::number(c->value.toDouble(), 'g', 15);
    return c->value.toString();
}

QString fieldText(vx::db::Recordset& rs, Col col)
{
    // Columns are looked up by name because the export selects * from tables of different shapes;
    // a column the table lacks gives an empty text instead of an error.
    auto field = [&rs](const char* name) {
        const int i = rs.fieldIndex(QString::fromLatin1(name));
        return i < 0 ? QString() : valueText(rs.value(i));
    };
    switch (col) {
    case Col::None: return QString();
    case Col::Id: return field("Id");
    case Col::ShortComment: return vx::common::Get_Short_Text(field("comment"));
    case Col::Name: return field("Name");
    case Col::Comment: return field("comment");
    case Col::KitName: return field("Kit_Name");
    case Col::Description: return field("description");
    }
    return QString();
}

}  // namespace

// Lays the blocks out one below the other. glazing may be null; its blocks are then left out, as
// is a table that is missing or has no rows, and no gap is kept for them.
vx::office::Workbook exportCatalogTxtWorkbook(vx::db::Database& catalog, vx::db::Database* glazing)
{
    vx::office::Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Sheet1"));
    s.setValue(0, 0, QStringLiteral("ID"));
    s.setValue(0, 1, QStringLiteral("Name(20)"));
    s.setValue(0, 2, QStringLiteral("Comment(50)"));
    // Rows 1 and 2 stay empty, and two empty rows part the blocks.
    int title = 3;
    for (const Block& b : kBlocks) {
        vx::db::Database* db = b.glazing ? glazing : &catalog;
        const QString table = QString::fromLatin1(b.table);
        if (!db || !db->tableExists(table))
            continue;
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(vx::db::sqlName(table)),
                                    vx::db::RecordsetType::Snapshot);
        if (rs->eof())
            continue;
        int row = title;
        s.setValue(row, 1, QString::fromLatin1(b.title));
        for (; !rs->eof(); rs->moveNext()) {
            ++row;
            const Col cols[] = {b.c0, b.c1, b.c2};
            for (int c = 0; c < 3; ++c) {
                const QString t = fieldText(*rs, cols[c]);
                // Cells break lines with LF alone, as the suites do; the import puts CR LF back.
                if (!t.isEmpty())
                    s.setValue(row, c, vx::common::exportedCellText(t));
            }
        }
        // Two rows stay empty before the next title: with a title in row 3 and records in rows 4
        // and 5, the next title goes to row 8.
        title = row + 3;
    }
    // Done last, when the columns hold all their texts.
    for (int c = 0; c < 3; ++c)
        s.setOptimalWidth(c);
    return book;
}

QString ExportCatalogTxt(vx::common::OfficeContext& office, vx::db::Database& catalog, vx::db::Database* glazing)
{
    vx::common::SheetBook book;
    book.workbook = std::make_shared<vx::office::Workbook>(exportCatalogTxtWorkbook(catalog, glazing));
    return vx::common::LeaveWorkbookOpen(office, book, QStringLiteral("CatalogTexts"));
}

namespace {

// The stored texts of one record. It is brought up to date as rows are applied, so a second sheet
// row with the same id is compared with what the first one wrote.
struct TextRec {
    qint64 rowid = 0;
    QVariant name, comment;
};

// Builds a fresh result, so the counts of a broken-off import are not reported: done stays false
// and the numbers stay 0. The log is optional.
TextsImportResult textsFailure(const PriceListServices& services, const QString& what)
{
    TextsImportResult failed;
    failed.refusal = what;
    if (services.log)
        services.log(QStringLiteral("Error UpdateDBTexts:  - ") + what, 0);
    return failed;
}

// Checks everything that can refuse the whole file before a transaction is opened. After that a
// bad row is only skipped and the others go on, while a database error leaves as an exception.
TextsImportResult importTexts(const vx::office::Workbook& book, const QString& source, const PriceListServices& s)
{
    TextsImportResult r;
    auto text = [&s](int n) { return priceListText(s.langText, QStringLiteral("PriceLists"), n); };
    if (!s.catalog) {
        r.refusal = QStringLiteral("No catalogue database is open");
        return r;
    }
    if (!s.mayChange) {
        r.refusal = text(kNeedChangeRight);
        return r;
    }
    if (book.sheetCount() < 1) {
        r.refusal = source + QStringLiteral(": ") + text(kNoSheet);
        return r;
    }
    const Sheet& sheet = book.sheet(0);
    // A sheet without the export's header is another kind of file: a text or
    // a list read as rows would end as "done" with nothing read.
    if (trimBlanks(textsCellText(sheet, 0, 0)).compare(u"ID", Qt::CaseInsensitive) != 0) {
        r.refusal = source + QStringLiteral(", ") + text(kRow) + QStringLiteral(" 1: ") + text(kNoColumn) + QStringLiteral(" \"ID\"");
        return r;
    }
    vx::db::Database& db = *s.catalog;
    // Opened before the tables are read, so the comparison and the updates belong to the same
    // transaction.
    auto transaction = db.transaction();

    // The four tables, by folded id.
    std::vector<QHash<QString, TextRec>> tables(kImportedBlocks);
    for (int t = 0; t < kImportedBlocks; ++t) {
        const QString table = QString::fromLatin1(kBlocks[t].table);
        // The column positions read below depend on this order: 0 rowid, 1 Id, 2 comment, and 3
        // Name for accessories alone.
        const QString sql = t == kAccessoryBlock
            ? QStringLiteral("SELECT rowid, Id, comment, Name FROM Accessories ORDER BY rowid")
            : QStringLiteral("SELECT rowid, Id, comment FROM %1 ORDER BY rowid").arg(vx::db::sqlName(table));
        auto rs = db.openRecordset(sql, vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            TextRec rec;
            rec.rowid = rs->value(0).toLongLong();
            rec.comment = rs->value(2);
            if (t == kAccessoryBlock)
                rec.name = rs->value(3);
            // Folding makes "ab12" in the sheet find "AB12" in the table. If two records fold to
            // the same id, insert replaces the earlier one, so the record with the higher rowid is
            // the one updated.
            tables[size_t(t)].insert(rs->value(1).toString().toCaseFolded(), rec);
        }
    }

    // Sheet rows count from 0 here, while the message gives the number the user sees: row 4 is
    // reported as 5.
    auto skip = [&](int row, const QString& why) {
        const QString m = source + QStringLiteral(", ") + text(kRow) + u' ' + QString::number(row + 1) + QStringLiteral(": ") + why;
        r.skips << m;
        ++r.skipped;
        if (s.log)
            s.log(m, 0);
    };

    // A title row (nothing in columns 0 and 2, a later block's title in
    // column 1) opens its block; the rows below belong to it. Title rows and
    // the rows parting the blocks count among the empty rows that end the data.
    int block = -1;
    // In an exported sheet two empty rows and a title make three between blocks, well under the
    // limit, and any row with an id sets the count back to 0. The "Standard" block has no ids, so
    // a long one can end the loop, but the imported blocks all come before it.
    int empty = 0;
    const int last = sheet.lastRow();
    for (int row = 1; row <= last && empty < kTextsEmptyRowsEnd; ++row) {
        const QString id = trimBlanks(textsCellText(sheet, row, 0));
        if (id.isEmpty()) {
            ++empty;
            if (trimBlanks(textsCellText(sheet, row, 2)).isEmpty()) {
                const QString title = trimBlanks(textsCellText(sheet, row, 1));
                // The search starts after the current block, so titles only lead forward: a
                // missing block is passed over, and a text equal to an earlier title cannot reopen
                // that block.
                for (int b = block + 1; b < kBlockCount; ++b)
                    if (title == QLatin1String(kBlocks[b].title)) {
                        block = b;
                        break;
                    }
            }
            continue;
        }
        empty = 0;
        // Rows above the first title, and rows of blocks that are only exported, are passed over
        // without being counted.
        if (block < 0 || block >= kImportedBlocks)
            continue;
        // Each row counted here ends as exactly one of changed, unchanged or skipped, so the three
        // add up to rowsRead.
        ++r.rowsRead;
        const auto it = tables[size_t(block)].find(id.toCaseFolded());
        if (it == tables[size_t(block)].end()) {
            skip(row, id + QStringLiteral(": ") + text(kNotFound));
            continue;
        }
        TextRec& rec = *it;
        // An empty cell clears the text; an unedited one leaves it as it is.
        const QString commentCell = textsCellText(sheet, row, 2);
        const QString comment = catalogueLines(trimBlanks(commentCell));
        // Compares the cell as read, before trimming, with the stored text. The length limit below
        // applies to changed texts only, so a stored text that is already too long does not get an
        // unedited row skipped.
        const bool commentChanged = !vx::common::exportedCellHolds(commentCell, rec.comment);
        if (commentChanged && comment.size() > kCommentLength) {
            skip(row, id + QStringLiteral(": ") + text(kTextTooLong));
            continue;
        }
        bool nameChanged = false;
        QString name;
        if (block == kAccessoryBlock) {
            name = trimBlanks(textsCellText(sheet, row, 1));
            nameChanged = !vx::common::exportedCellHolds(name, rec.name);
            // A name that is too long skips the whole row, so a valid new comment in the same row
            // is not written either.
            if (nameChanged && name.size() > kNameLength) {
                skip(row, id + QStringLiteral(": ") + text(kTextTooLong));
                continue;
            }
        }
        if (!commentChanged && !nameChanged) {
            ++r.unchanged;
            continue;
        }
        // Only the changed text is replaced in the record. The accessories statement writes both
        // columns, and the unchanged one gets its stored value again.
        if (commentChanged)
            rec.comment = comment;
        if (nameChanged)
            rec.name = name;
        const QString table = vx::db::sqlName(QString::fromLatin1(kBlocks[block].table));
        if (block == kAccessoryBlock)
            db.execute(QStringLiteral("UPDATE Accessories SET comment = ?, Name = ? WHERE rowid = ?"),
                       {rec.comment, rec.name, rec.rowid});
        else
            db.execute(QStringLiteral("UPDATE %1 SET comment = ? WHERE rowid = ?").arg(table), {rec.comment, rec.rowid});
        ++r.changed;
    }
    // Skipped rows do not prevent the commit; an exception does, since it leaves the function
    // before this line.
    transaction.commit();
    r.done = true;
    return r;
}

}  // namespace

// Turns exceptions into a refusal that is also logged. source is used only to name the file in
// messages.
TextsImportResult importCatalogTexts(const vx::office::Workbook& book, const QString& source,
                                     const PriceListServices& services)
{
    try {
        return importTexts(book, source, services);
    } catch (const vx::db::DbError& e) {
        return textsFailure(services, e.message());
    } catch (const std::exception& e) {
        return textsFailure(services, QString::fromLocal8Bit(e.what()));
    }
}

// Loading has its own handlers, so an unreadable file is reported before the database is touched.
// Messages carry the file name without its folder.
TextsImportResult UpdateDBTexts(const PriceListServices& services, const QString& path)
{
    vx::office::Workbook book;
    try {
        book = vx::office::loadWorkbook(path, services.legacyCodePage);
    } catch (const vx::office::OfficeError& e) {
        return textsFailure(services, e.text());
    } catch (const std::exception& e) {
        return textsFailure(services, QString::fromLocal8Bit(e.what()));
    }
    return importCatalogTexts(book, QFileInfo(path).fileName(), services);
}

// Builds one line of four counts; the words come from the language texts, the numbers from the
// result.
QString textsSummary(const TextsImportResult& r, const PriceListServices& s)
{
    auto t = [&s](int n) { return priceListText(s.langText, QStringLiteral("PriceLists"), n); };
    return t(kRowsRead) + u' ' + QString::number(r.rowsRead) + QStringLiteral(", ") + t(kRowsChanged) + u' '
        + QString::number(r.changed) + QStringLiteral(", ") + t(kRowsUnchanged) + u' ' + QString::number(r.unchanged)
        + QStringLiteral(", ") + t(kRowsSkipped) + u' ' + QString::number(r.skipped);
}

}  // namespace vx::catalogue::price_lists

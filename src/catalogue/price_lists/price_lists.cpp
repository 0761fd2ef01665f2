#include "catalogue/price_lists/price_lists.h"

#include "catalogue/import/standard_walk.h"
#include "catalogue/price_lists/id_replacement.h"
#include "catalogue/price_lists/price_list_texts.h"
#include "catalogue/price_lists/workbook_values.h"
#include "common/helpers.h"
#include "common/office/office_output.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <memory>
#include <vector>

namespace vx::catalogue::price_lists {

namespace {

using vx::common::trimBlanks;
using vx::office::Sheet;

const char* const kTables[] = {"wing", "Frame", "Beam", "Accessories"};
// What the column "Table" says, as the catalogue texts workbook titles them.
const char* const kTableTitles[] = {"Wing", "Frame", "Beam", "Accessories"};
constexpr int kTableCount = 4;
constexpr int kAccessories = 3;
constexpr int kHeaderColumns = 11;  // named columns are looked for in the first eleven
constexpr int kEmptyRowsEnd = 5;
constexpr int kIdLength = 15;
constexpr int kFirstColourColumn = 5;

const QString kCrLf = QStringLiteral("\r\n");

QString fold(const QString& id) { return id.toCaseFolded(); }

// A cell as text: a number as up to 15 significant digits with ".".
QString cellText(const Sheet& s, int row, int col)
{
    const vx::office::Cell* c = s.findCell(row, col);
    if (!c)
        return QString();
    const QVariant& v = c->value;
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return vx::vb::dateTimeText(v.toDateTime());
    default:
        return v.toString();
    }
}

enum class NumberKind { Blank, Number, NotNumber };

NumberKind parseNumber(const QString& raw, double* out)
{
    const QString t = raw.trimmed();
    if (t.isEmpty())
        return NumberKind::Blank;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        return NumberKind::NotNumber;
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    const double d = c.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return NumberKind::NotNumber;
    *out = d;
    return NumberKind::Number;
}

NumberKind cellNumber(const Sheet& s, int row, int col, double* out)
{
    const vx::office::Cell* c = s.findCell(row, col);
    if (c && c->value.typeId() == QMetaType::Double) {
        *out = c->value.toDouble();
        return std::isfinite(*out) ? NumberKind::Number : NumberKind::NotNumber;
    }
    return parseNumber(cellText(s, row, col), out);
}

// Two colour price texts that say the same: equal texts or equal numbers.
bool samePrice(const QString& a, const QString& b)
{
    if (a.trimmed() == b.trimmed())
        return true;
    double x = 0, y = 0;
    return parseNumber(a, &x) == NumberKind::Number && parseNumber(b, &y) == NumberKind::Number && x == y;
}

// The line of a colour price text that a workbook's colour key stands for:
// the line of that very key, else the first whose key has the same text
// without the blanks around it (the export drops them). Gives the key as
// stored, so that a changed price replaces that line.
bool storedColourLine(const QString& text, const QString& key, QString* storedKey, QString* value)
{
    if (colorPriceOf(text, key, value)) {
        *storedKey = key;
        return true;
    }
    const QString wanted = trimBlanks(key);
    if (wanted.isEmpty())
        return false;
    QString t = text;
    t.remove(u'\t');
    for (const QString& line : t.split(kCrLf)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && trimBlanks(QStringView(line).left(eq)) == wanted) {
            *storedKey = line.left(eq);
            *value = line.mid(eq + 1);
            return true;
        }
    }
    return false;
}

// ---- the catalogue's four price tables in memory ----

struct Rec {
    qint64 rowid = 0;
    QVariant Id, comment, Name, Price, Color;
};

struct PriceTables {
    std::vector<Rec> recs[kTableCount];
    QHash<QString, int> index[kTableCount];  // folded id -> position
    int colorSize[kTableCount] = {255, 255, 255, 255};

    void load(vx::db::Database& db)
    {
        for (int t = 0; t < kTableCount; ++t) {
            const QString table = QString::fromLatin1(kTables[t]);
            const vx::db::TableDef def = db.tableDef(table);
            if (const vx::db::FieldDef* f = def.field(QStringLiteral("Color")); f && f->type == vx::db::FieldType::Text)
                colorSize[t] = f->size;
            else
                colorSize[t] = -1;  // a memo
            const QString sql = t == kAccessories
                ? QStringLiteral("SELECT rowid, Id, comment, Price, Color, Name FROM Accessories ORDER BY rowid")
                : QStringLiteral("SELECT rowid, Id, comment, Price, Color FROM %1 ORDER BY rowid").arg(vx::db::sqlName(table));
            auto rs = db.openRecordset(sql, vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                Rec r;
                r.rowid = rs->value(0).toLongLong();
                r.Id = rs->value(1);
                r.comment = rs->value(2);
                r.Price = rs->value(3);
                r.Color = rs->value(4);
                if (t == kAccessories)
                    r.Name = rs->value(5);
                index[t].insert(fold(r.Id.toString()), int(recs[t].size()));
                recs[t].push_back(std::move(r));
            }
        }
    }
    Rec* find(int t, const QString& id)
    {
        if (id.isEmpty())
            return nullptr;
        const auto it = index[t].constFind(fold(id));
        return it == index[t].constEnd() ? nullptr : &recs[t][size_t(*it)];
    }
    void rename(int t, Rec& r, const QString& newId)
    {
        const int pos = index[t].take(fold(r.Id.toString()));
        r.Id = newId;
        index[t].insert(fold(newId), pos);
    }
    void write(vx::db::Database& db, int t, const Rec& r) const
    {
        const QString table = vx::db::sqlName(QString::fromLatin1(kTables[t]));
        if (t == kAccessories)
            db.execute(QStringLiteral("UPDATE Accessories SET Id = ?, comment = ?, Name = ?, Price = ?, Color = ? WHERE rowid = ?"),
                       {r.Id, r.comment, r.Name, r.Price, r.Color, r.rowid});
        else
            db.execute(QStringLiteral("UPDATE %1 SET Id = ?, comment = ?, Price = ?, Color = ? WHERE rowid = ?").arg(table),
                       {r.Id, r.comment, r.Price, r.Color, r.rowid});
    }
};

// ---- one import run ----

class PriceImport {
public:
    PriceImport(const PriceListServices& s, const QString& source, PriceLayout layout)
        : m_s(s), m_source(source), m_layout(layout) {}

    PriceImportResult run(const vx::office::Workbook& book);

private:
    QString text(int n) const { return priceListText(m_s.langText, QStringLiteral("PriceLists"), n); }
    QString where(int row) const { return m_source + QStringLiteral(", ") + text(kRow) + u' ' + QString::number(row + 1) + QStringLiteral(": "); }
    void skip(int row, const QString& why)
    {
        const QString m = where(row) + why;
        m_r.skips << m;
        ++m_r.skipped;
        if (m_s.log)
            m_s.log(m, 0);
    }
    bool readHeader(const Sheet& sheet);
    void addColourTypes(vx::db::Database& db);
    void colourColumnsRow(const Sheet& sheet, int row, vx::db::Database& db);
    void colourRowsRow(const Sheet& sheet, int row, vx::db::Database& db);
    Rec* findRecord(const Sheet& sheet, int row, const QString& id, const QString& label, int* table);
    QString idProblem(const QString& newId, const Rec* self);
    void warnAboutStandards(vx::db::Database& db);

    const PriceListServices& m_s;
    QString m_source;
    PriceLayout m_layout;
    PriceImportResult m_r;
    PriceTables m_tables;

    int m_id = -1, m_oldId = -1, m_name = -1, m_comment = -1, m_price = -1, m_table = -1;
    struct Colour {
        int column;
        QString key;
    };
    QList<Colour> m_colours;
    QSet<QString> m_usedKeys;  // colour keys a row priced
    // Renamed profiles: old id -> new id.
    QList<QPair<QString, QString>> m_profileRenames;
};

bool PriceImport::readHeader(const Sheet& sheet)
{
    for (int c = 0; c < kHeaderColumns; ++c) {
        const QString h = trimBlanks(cellText(sheet, 0, c)).toLower();
        if (h == u"id")
            m_id = c;
        else if (h == u"oldid")
            m_oldId = c;
        else if (h == u"name")
            m_name = c;
        else if (h == u"comment")
            m_comment = c;
        else if (h == u"price")
            m_price = c;
    }
    // The table column stands after the colour columns, wherever they end.
    for (int c = 0; c <= sheet.lastColumn(); ++c)
        if (trimBlanks(cellText(sheet, 0, c)).toLower() == u"table")
            m_table = c;
    for (auto [col, name] : {std::pair{m_id, "id"}, std::pair{m_price, "price"}})
        if (col < 0) {
            m_r.refusal = where(0) + text(kNoColumn) + QStringLiteral(" \"") + QLatin1String(name) + u'"';
            return false;
        }
    if (m_layout == PriceLayout::ColourColumns) {
        static const QSet<QString> named = {QStringLiteral("id"), QStringLiteral("oldid"), QStringLiteral("name"),
                                            QStringLiteral("comment"), QStringLiteral("m.unit"), QStringLiteral("price"),
                                            QStringLiteral("table")};
        const int last = sheet.lastColumn();
        for (int c = m_price + 1; c <= last; ++c) {
            const QString raw = trimBlanks(cellText(sheet, 0, c));
            if (raw.isEmpty())
                break;
            if (named.contains(raw.toLower()))
                continue;  // a named column right of the price is no colour
            const QString key = vx::common::ClearChr(raw, 2);
            if (key.isEmpty()) {
                if (m_s.log)
                    m_s.log(where(0) + text(kColourColumnNoKey), 0);
                continue;
            }
            m_colours.append({c, key});
        }
    }
    return true;
}

void PriceImport::addColourTypes(vx::db::Database& db)
{
    QSet<QString> present;
    {
        auto rs = db.openRecordset(QStringLiteral("SELECT Id FROM ColorType"), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            present.insert(fold(rs->value(0).toString()));
    }
    for (const Colour& c : m_colours) {
        if (!m_usedKeys.contains(c.key))
            continue;  // a colour nothing was priced in registers nothing
        const qsizetype slash = c.key.indexOf(u'/');
        const QString type = slash < 0 ? c.key : c.key.left(slash);
        if (type.isEmpty() || present.contains(fold(type)))
            continue;
        db.execute(QStringLiteral("INSERT INTO ColorType (Id) VALUES (?)"), {type});
        present.insert(fold(type));
        ++m_r.colourTypesAdded;
    }
}

// Why a record may not take newId; empty when it may.
QString PriceImport::idProblem(const QString& newId, const Rec* self)
{
    if (newId.isEmpty())
        return text(kIdEmpty);
    if (newId.size() > kIdLength)
        return text(kIdTooLong);
    if (!vx::common::testid(newId) || newId.contains(u'/') || trimBlanks(newId) != newId)
        return text(kIdBadCharacter);
    for (int t = 0; t < kTableCount; ++t)
        if (const Rec* other = m_tables.find(t, newId); other && other != self)
            return text(kIdTaken);
    return QString();
}

// The record a row stands for: in the table its "Table" cell names, else in
// the one table that holds the id. Two tables may hold one id, so a row that
// names no table is refused then, rather than guessed. Skips the row (label
// leads the message) when there is no such record.
Rec* PriceImport::findRecord(const Sheet& sheet, int row, const QString& id, const QString& label, int* table)
{
    const QString lead = label.isEmpty() ? QString() : label + QStringLiteral(": ");
    const QString named = m_table >= 0 ? trimBlanks(cellText(sheet, row, m_table)) : QString();
    if (!named.isEmpty()) {
        for (int t = 0; t < kTableCount; ++t)
            if (named.compare(QLatin1String(kTables[t]), Qt::CaseInsensitive) == 0
                || named.compare(QLatin1String(kTableTitles[t]), Qt::CaseInsensitive) == 0) {
                if (Rec* r = m_tables.find(t, id)) {
                    *table = t;
                    return r;
                }
                skip(row, lead + text(kNotFound));
                return nullptr;
            }
        skip(row, lead + text(kTableUnknown) + u' ' + named);
        return nullptr;
    }
    Rec* found = nullptr;
    QStringList holders;
    for (int t = 0; t < kTableCount; ++t)
        if (Rec* r = m_tables.find(t, id)) {
            if (!found) {
                found = r;
                *table = t;
            }
            holders << QLatin1String(kTableTitles[t]);
        }
    if (!found)
        skip(row, lead + text(kNotFound));
    else if (holders.size() > 1) {
        skip(row, lead + text(kIdInTables) + u' ' + holders.join(QStringLiteral(", ")));
        return nullptr;
    }
    return found;
}

void PriceImport::colourColumnsRow(const Sheet& sheet, int row, vx::db::Database& db)
{
    const QString newId = trimBlanks(cellText(sheet, row, m_id));
    const QString searchId = m_oldId >= 0 ? trimBlanks(cellText(sheet, row, m_oldId)) : newId;
    int table = -1;
    Rec* found = findRecord(sheet, row, searchId, searchId, &table);
    if (!found)
        return;

    double price = 0;
    const NumberKind priceKind = cellNumber(sheet, row, m_price, &price);
    if (priceKind == NumberKind::NotNumber)
        return skip(row, searchId + QStringLiteral(": ") + text(kPriceNoNumber));

    Rec r = *found;
    const QString oldId = found->Id.toString();
    // Without an old-id column the id cell only finds the record.
    const bool rename = m_oldId >= 0 && newId != oldId;
    if (rename) {
        const QString problem = idProblem(newId, found);
        if (!problem.isEmpty())
            return skip(row, priceListText(m_s.langText, QStringLiteral("Tests"), 30) + QStringLiteral("  ") + newId
                                 + QStringLiteral("  (") + problem + QStringLiteral(") ")
                                 + priceListText(m_s.langText, QStringLiteral("Tests"), 31));
        r.Id = newId;
    }
    if (m_comment >= 0) {
        const QString cell = cellText(sheet, row, m_comment);
        const QString c = catalogueLines(trimBlanks(cell));
        if (!c.isEmpty() && !sameText(cell, r.comment.toString()))
            r.comment = c.left(kCommentLength);
    }
    if (table == kAccessories && m_name >= 0) {
        const QString n = trimBlanks(cellText(sheet, row, m_name));
        const QString cut = n.left(kNameLength);
        if (!cut.isEmpty() && !sameText(n, r.Name.toString()))
            r.Name = cut;
    }
    if (priceKind == NumberKind::Number && (r.Price.isNull() || r.Price.toDouble() != price))
        r.Price = vx::vb::Round(price, 2);

    QString color = r.Color.toString();
    bool colorChanged = false;
    QStringList used;
    for (const Colour& c : m_colours) {
        const QString cell = trimBlanks(cellText(sheet, row, c.column));
        QString storedKey, existing;
        const bool has = storedColourLine(color, c.key, &storedKey, &existing);
        // A cell as exported leaves its line alone, a price that is no number included.
        if (has ? cell == trimBlanks(existing) : cell.isEmpty())
            continue;
        QString v = trimBlanks(vx::common::ClearChr(cell, 0));
        double ignored = 0;
        if (!v.isEmpty() && parseNumber(v, &ignored) != NumberKind::Number)
            return skip(row, searchId + QStringLiteral(": ") + text(kColourNoNumber));
        if (v.isEmpty() ? !has : (has && samePrice(existing, v)))
            continue;
        color = SetColorPrice(has ? storedKey : c.key, v, color);
        colorChanged = true;
        if (!v.isEmpty())
            used << c.key;
    }
    if (colorChanged) {
        if (m_tables.colorSize[table] > 0 && color.size() > m_tables.colorSize[table])
            return skip(row, searchId + QStringLiteral(": ") + text(kTextTooLong));
        r.Color = color;
    }

    const bool changed = rename || colorChanged || r.comment != found->comment || r.Name != found->Name
        || r.Price != found->Price;
    if (!changed) {
        ++m_r.unchanged;
        return;
    }
    m_tables.write(db, table, r);
    for (const QString& key : used)
        m_usedKeys.insert(key);
    if (rename) {
        m_tables.rename(table, *found, newId);
        ++m_r.renamed;
    }
    *found = r;
    ++m_r.changed;
    if (rename && fold(newId) != fold(oldId)) {
        if (table == kAccessories)
            changeAccessoryId(db, oldId, newId);
        else
            m_profileRenames.append({oldId, newId});
    }
}

void PriceImport::colourRowsRow(const Sheet& sheet, int row, vx::db::Database& db)
{
    const QString code = trimBlanks(cellText(sheet, row, m_id));
    const QString id = trimBlanks(vx::common::Extract_ID(code));
    const QString colour = vx::common::Extract_Color(code);
    int t = -1;
    Rec* found = findRecord(sheet, row, id, id.isEmpty() ? QString() : code, &t);
    if (!found)
        return;
    Rec r = *found;
    const QString color = r.Color.toString();
    QString storedKey, existing;
    const bool has = !colour.isEmpty() && storedColourLine(color, colour, &storedKey, &existing);
    // A colour price as exported stays as it is, one that is no number included.
    if (has && trimBlanks(cellText(sheet, row, m_price)) == trimBlanks(existing)) {
        ++m_r.unchanged;
        return;
    }
    double price = 0;
    const NumberKind kind = cellNumber(sheet, row, m_price, &price);
    if (kind == NumberKind::NotNumber)
        return skip(row, code + QStringLiteral(": ") + text(kPriceNoNumber));
    if (kind == NumberKind::Blank) {
        ++m_r.unchanged;
        return;
    }
    if (colour.isEmpty()) {
        if (!r.Price.isNull() && r.Price.toDouble() == price) {
            ++m_r.unchanged;
            return;
        }
        r.Price = vx::vb::Round(price, 2);
    } else {
        if (has && samePrice(existing, vx::vb::Str(price, u'.'))) {
            ++m_r.unchanged;
            return;
        }
        const QString next = SetColorPrice(has ? storedKey : colour, vx::vb::Round(price, 2), color);
        if (m_tables.colorSize[t] > 0 && next.size() > m_tables.colorSize[t])
            return skip(row, code + QStringLiteral(": ") + text(kTextTooLong));
        r.Color = next;
    }
    m_tables.write(db, t, r);
    *found = r;
    ++m_r.changed;
}

void PriceImport::warnAboutStandards(vx::db::Database& db)
{
    if (m_profileRenames.isEmpty() || !db.tableExists(QStringLiteral("Standart")))
        return;
    QHash<QString, QString> renamed;  // folded old id -> "old -> new"
    for (const auto& [from, to] : m_profileRenames)
        renamed.insert(fold(from), from + QStringLiteral(" -> ") + to);
    auto rs = db.openRecordset(QStringLiteral("SELECT Name, Corrections FROM Standart ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList named;
        for (const StandardSection& s : standardSections(rs->value(1).toString())) {
            if (s.section != u"D0")
                continue;
            for (const QString& id : profileListIds(s.content))
                if (const auto it = renamed.constFind(fold(id)); it != renamed.constEnd() && !named.contains(*it))
                    named << *it;
        }
        for (const QString& n : named) {
            const QString m = text(kStandardNamesProfile) + u' ' + rs->value(0).toString() + QStringLiteral(": ") + n;
            m_r.warnings << m;
            if (m_s.log)
                m_s.log(m, 0);
        }
    }
}

PriceImportResult PriceImport::run(const vx::office::Workbook& book)
{
    if (!m_s.catalog) {
        m_r.refusal = QStringLiteral("No catalogue database is open");
        return m_r;
    }
    if (!m_s.mayChange) {
        m_r.refusal = text(kNeedChangeRight);
        return m_r;
    }
    if (book.sheetCount() < 1) {
        m_r.refusal = m_source + QStringLiteral(": ") + text(kNoSheet);
        return m_r;
    }
    const Sheet& sheet = book.sheet(0);
    if (!readHeader(sheet))
        return m_r;

    vx::db::Database& db = *m_s.catalog;
    auto transaction = db.transaction();
    m_tables.load(db);
    const int last = sheet.lastRow();
    int empty = 0;
    for (int row = 1; row <= last && empty < kEmptyRowsEnd; ++row) {
        if (trimBlanks(cellText(sheet, row, m_id)).isEmpty()) {
            ++empty;
            continue;
        }
        empty = 0;
        ++m_r.rowsRead;
        if (m_layout == PriceLayout::ColourColumns)
            colourColumnsRow(sheet, row, db);
        else
            colourRowsRow(sheet, row, db);
    }
    if (m_layout == PriceLayout::ColourColumns)
        addColourTypes(db);
    warnAboutStandards(db);
    transaction.commit();
    m_r.done = true;
    if (m_r.colourTypesAdded > 0 && m_s.colourTypesAdded)
        m_s.colourTypesAdded();
    return m_r;
}

PriceImportResult failure(const PriceListServices& services, const QString& what)
{
    PriceImportResult failed;
    failed.refusal = what;
    if (services.log)
        services.log(QStringLiteral("Error UpdatePrices:  - ") + what, 0);
    return failed;
}

PriceImportResult importFile(const PriceListServices& services, const QString& path, PriceLayout layout)
{
    vx::office::Workbook book;
    try {
        book = vx::office::loadWorkbook(path, services.legacyCodePage);
    } catch (const vx::office::OfficeError& e) {
        return failure(services, e.text());
    } catch (const std::exception& e) {
        return failure(services, QString::fromLocal8Bit(e.what()));
    }
    return importPriceWorkbook(book, QFileInfo(path).fileName(), layout, services);
}

// ---- exports ----

struct ExportRecord {
    int table = 0;
    QString id, name, comment, unit, price, color;
};

template <typename F>
void forEachPriceRecord(vx::db::Database& db, F&& f)
{
    for (int t = 0; t < kTableCount; ++t) {
        const QString table = QString::fromLatin1(kTables[t]);
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(vx::db::sqlName(table)),
                                   vx::db::RecordsetType::Snapshot);
        const int iId = rs->fieldIndex(QStringLiteral("Id")), iComment = rs->fieldIndex(QStringLiteral("comment"));
        const int iMoney = rs->fieldIndex(QStringLiteral("money")), iUnit = rs->fieldIndex(QStringLiteral("val_kod_m"));
        const int iPrice = rs->fieldIndex(QStringLiteral("Price")), iColor = rs->fieldIndex(QStringLiteral("Color"));
        const int iName = t == kAccessories ? rs->fieldIndex(QStringLiteral("Name")) : -1;
        auto at = [&rs](int i) { return i < 0 ? QString() : valueText(rs->value(i)); };
        for (; !rs->eof(); rs->moveNext()) {
            ExportRecord r;
            r.table = t;
            r.id = at(iId);
            r.name = at(iName);
            r.comment = at(iComment);
            r.unit = at(iMoney) + u'/' + at(iUnit);
            r.price = at(iPrice);
            r.color = at(iColor);
            f(r);
        }
    }
}

// Cells break lines with LF alone, as the suites do; the import puts CR LF back.
void setText(Sheet& s, int row, int col, const QString& text)
{
    if (!text.isEmpty())
        s.setValue(row, col, workbookLines(text));
}

// A price goes out as a number cell, so that the workbook can sum and format
// it; a text that is no plain number stays text.
void setPrice(Sheet& s, int row, int col, const QString& text)
{
    bool ok = false;
    const double v = trimBlanks(text).toDouble(&ok);
    if (ok && std::isfinite(v))
        s.setValue(row, col, v);
    else
        setText(s, row, col, text);
}

QStringList colourLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

}  // namespace

// ---- colour prices ----

QString SetColorPrice(const QString& key, const QString& value, const QString& text)
{
    QString t = text;
    t.remove(u'\t');
    const QString probe = kCrLf + t;
    const qsizetype at = probe.indexOf(QString(kCrLf + key + u'='));
    if (at >= 0) {
        // at is where the CR LF before the line stands in probe, so the
        // line itself starts at `at` in t.
        const qsizetype end = t.indexOf(kCrLf, at);
        t = end < 0 ? t.left(at) : t.left(at) + t.mid(end);
    }
    if (!trimBlanks(value).isEmpty())
        t += kCrLf + key + u'=' + value + kCrLf;
    QString out;
    out.reserve(t.size());
    const QString twice = kCrLf + kCrLf;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype p = t.indexOf(twice, pos);
        if (p < 0) {
            out += QStringView(t).mid(pos);
            break;
        }
        out += QStringView(t).mid(pos, p - pos);
        out += kCrLf;
        pos = p + twice.size();
    }
    if (out.startsWith(kCrLf))
        out.remove(0, 2);
    return out;
}

QString SetColorPrice(const QString& key, double value, const QString& text)
{
    return SetColorPrice(key, vx::vb::Str(value), text);
}

bool colorPriceOf(const QString& text, const QString& key, QString* value)
{
    QString t = text;
    t.remove(u'\t');
    const qsizetype at = QString(kCrLf + t).indexOf(QString(kCrLf + key + u'='));
    if (at < 0)
        return false;
    const qsizetype from = at + key.size() + 1;
    const qsizetype end = t.indexOf(kCrLf, from);
    if (value)
        *value = end < 0 ? t.mid(from) : t.mid(from, end - from);
    return true;
}

// ---- exports ----

vx::office::Workbook exportPricesWorkbook(vx::db::Database& catalog)
{
    vx::office::Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Sheet1"));
    const char* const headers[] = {"ID", "Name", "Comment", "M.unit", "Price"};
    for (int c = 0; c < 5; ++c)
        s.setValue(0, c, QString::fromLatin1(headers[c]));
    QHash<QString, int> columns;  // colour key (exact) -> column
    std::vector<int> tables;      // of each row from row 1
    int row = 1;
    forEachPriceRecord(catalog, [&](const ExportRecord& r) {
        tables.push_back(r.table);
        setText(s, row, 0, r.id);
        setText(s, row, 1, r.name);
        setText(s, row, 2, r.comment);
        setText(s, row, 3, r.unit);
        setPrice(s, row, 4, r.price);
        if (!trimBlanks(r.color).isEmpty()) {
            // exportColors: the colour columns follow the price; a key meets
            // its own column only, never a named one.
            for (const QString& line : colourLines(r.color)) {
                const qsizetype eq = line.indexOf(u'=');
                if (eq < 0 || trimBlanks(line).isEmpty())
                    continue;
                const QString key = trimBlanks(line.left(eq));
                const QString value = line.mid(eq + 1);
                if (key.isEmpty() || trimBlanks(value).isEmpty())
                    continue;
                auto it = columns.find(key);
                if (it == columns.end()) {
                    it = columns.insert(key, kFirstColourColumn + int(columns.size()));
                    s.setValue(0, *it, key);
                }
                // A key twice: the import compares its first line.
                if (!s.findCell(row, *it))
                    setPrice(s, row, *it, value);
            }
        }
        ++row;
    });
    // Which table each row came from, right of the colour columns: two tables
    // may hold one id.
    const int tableColumn = kFirstColourColumn + int(columns.size());
    s.setValue(0, tableColumn, QStringLiteral("Table"));
    for (size_t i = 0; i < tables.size(); ++i)
        s.setValue(int(i) + 1, tableColumn, QString::fromLatin1(kTableTitles[tables[i]]));
    return book;
}

vx::office::Workbook exportPricesByIDWorkbook(vx::db::Database& catalog)
{
    vx::office::Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Sheet1"));
    const char* const headers[] = {"ID", "Name", "Comment", "M.unit", "Price", "SubID", "SubName", "Table"};
    for (int c = 0; c < 8; ++c)
        s.setValue(0, c, QString::fromLatin1(headers[c]));
    QHash<QString, QPair<QString, QString>> substitutes;  // folded code -> (id, name)
    if (catalog.tableExists(QStringLiteral("substitution_id"))) {
        auto rs = catalog.openRecordset(
            QStringLiteral("SELECT id, substitution_id, substitution_name FROM substitution_id ORDER BY rowid"),
            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = fold(rs->value(0).toString());
            if (!substitutes.contains(key))  // the first one, as a search finds it
                substitutes.insert(key, {valueText(rs->value(1)), valueText(rs->value(2))});
        }
    }
    int row = 1;
    auto line = [&](const QString& code, const ExportRecord& r, const QString& price) {
        setText(s, row, 0, code);
        setText(s, row, 1, r.name);
        setText(s, row, 2, r.comment);
        setText(s, row, 3, r.unit);
        setPrice(s, row, 4, price);
        if (const auto it = substitutes.constFind(fold(code)); it != substitutes.constEnd()) {
            setText(s, row, 5, it->first);
            setText(s, row, 6, it->second);
        }
        s.setValue(row, 7, QString::fromLatin1(kTableTitles[r.table]));
        ++row;
    };
    forEachPriceRecord(catalog, [&](const ExportRecord& r) {
        line(r.id, r, r.price);
        if (trimBlanks(r.color).isEmpty())
            return;
        for (const QString& piece : colourLines(r.color)) {
            if (trimBlanks(piece).isEmpty() || !piece.contains(u'='))
                continue;
            const QStringList parts = piece.split(u'=');
            line(r.id + u'(' + parts.at(0) + u')', r, parts.at(1));
        }
    });
    return book;
}

QString exportPrices(vx::common::OfficeContext& office, vx::db::Database& catalog)
{
    vx::common::SheetBook book;
    book.workbook = std::make_shared<vx::office::Workbook>(exportPricesWorkbook(catalog));
    return vx::common::LeaveWorkbookOpen(office, book, QStringLiteral("Prices"));
}

QString exportPricesByID(vx::common::OfficeContext& office, vx::db::Database& catalog)
{
    vx::common::SheetBook book;
    book.workbook = std::make_shared<vx::office::Workbook>(exportPricesByIDWorkbook(catalog));
    return vx::common::LeaveWorkbookOpen(office, book, QStringLiteral("PricesByID"));
}

// ---- imports ----

PriceImportResult importPriceWorkbook(const vx::office::Workbook& book, const QString& source, PriceLayout layout,
                                      const PriceListServices& services)
{
    // A failed write rolls the whole import back.
    try {
        PriceImport run(services, source, layout);
        return run.run(book);
    } catch (const vx::db::DbError& e) {
        return failure(services, e.message());
    } catch (const std::exception& e) {
        return failure(services, QString::fromLocal8Bit(e.what()));
    }
}

PriceImportResult UpdatePrices(const PriceListServices& services, const QString& path)
{
    return importFile(services, path, PriceLayout::ColourColumns);
}

PriceImportResult UpdatePricesByID(const PriceListServices& services, const QString& path)
{
    return importFile(services, path, PriceLayout::ColourRows);
}

QString importSummary(const PriceImportResult& r, const PriceListServices& s)
{
    auto t = [&s](int n) { return priceListText(s.langText, QStringLiteral("PriceLists"), n); };
    QString m = t(kRowsRead) + u' ' + QString::number(r.rowsRead) + QStringLiteral(", ") + t(kRowsChanged) + u' '
        + QString::number(r.changed) + QStringLiteral(", ") + t(kRowsUnchanged) + u' ' + QString::number(r.unchanged)
        + QStringLiteral(", ") + t(kRowsSkipped) + u' ' + QString::number(r.skipped);
    if (r.renamed > 0)
        m += QStringLiteral(", ") + t(kRowsRenamed) + u' ' + QString::number(r.renamed);
    if (r.colourTypesAdded > 0)
        m += QStringLiteral(", ") + t(kColourTypesAdded) + u' ' + QString::number(r.colourTypesAdded);
    return m;
}

}  // namespace vx::catalogue::price_lists

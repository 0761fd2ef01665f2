#include "catalogue/price_lists/price_lists.h"

#include "catalogue/import/standard_walk.h"
#include "catalogue/price_lists/id_replacement.h"
#include "catalogue/price_lists/price_list_texts.h"
#include "catalogue/price_lists/workbook_values.h"
#include "common/helpers.h"
#include "common/office/office_output.h"
#include "common/stored_holds.h"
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
#include <algorithm>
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

// The cell an export writes for a price text: a number cell, so that the
// workbook can sum and format it, when the text is a plain number; else the
// text (none for an empty one).
QVariant priceCell(const QString& text)
{
    bool ok = false;
    const double v = trimBlanks(text).toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    return text.isEmpty() ? QVariant() : QVariant(vx::common::exportedCellText(text));
}

// Whether a price cell still holds what the export wrote for the stored
// price (a record's Price or a colour line's price text): the export writes
// fewer digits than a price may have, and such a cell is no edit.
bool priceAsExported(const Sheet& s, int row, int col, const QVariant& stored)
{
    return vx::common::exportedCellHolds(s.value(row, col), priceCell(valueText(stored)));
}

QStringList colourLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

// A colour line as an export writes it: its key and its price text.
struct ColourLine {
    QString key, value;
};

// The lines the colour-row export writes, one row each: every line with an
// "=", its key untrimmed, its price the text up to a second "=".
QList<ColourLine> colourRowLines(const QString& text)
{
    QList<ColourLine> out;
    if (trimBlanks(text).isEmpty())
        return out;
    for (const QString& piece : colourLines(text)) {
        if (trimBlanks(piece).isEmpty() || !piece.contains(u'='))
            continue;
        const QStringList parts = piece.split(u'=');
        out.append({parts.at(0), parts.at(1)});
    }
    return out;
}

// The cells the colour-column export writes: per key, trimmed, the first
// line with a price; a key with no priced line gets no cell.
QList<ColourLine> colourColumnLines(const QString& text)
{
    QList<ColourLine> out;
    QSet<QString> seen;
    if (trimBlanks(text).isEmpty())
        return out;
    for (const QString& line : colourLines(text)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        ColourLine l{trimBlanks(line.left(eq)), line.mid(eq + 1)};
        if (l.key.isEmpty() || trimBlanks(l.value).isEmpty() || seen.contains(l.key))
            continue;
        seen.insert(l.key);
        out.append(std::move(l));
    }
    return out;
}

// Text with key's price set where pricing reads it: the first line whose key
// is key but for blanks keeps its own key and is set by SetColorPrice; the
// key's further lines go, since a key written twice would otherwise leave
// an older line before the one set.
QString setColourKey(const QString& key, const QString& value, const QString& text)
{
    QString t = text;
    t.remove(u'\t');
    const QString wanted = trimBlanks(key);
    QStringList lines = t.split(kCrLf);
    QString stored = key;
    bool found = false, dropped = false;
    for (qsizetype i = 0; i < lines.size();) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq < 0 || trimBlanks(QStringView(lines[i]).left(eq)) != wanted) {
            ++i;
        } else if (!found) {
            stored = lines[i].left(eq);
            found = true;
            ++i;
        } else {
            lines.removeAt(i);
            dropped = true;
        }
    }
    if (dropped)
        t = lines.join(kCrLf);
    return SetColorPrice(stored, value, t);
}

// An article code of the colour-row layout: the id before the first "(",
// and, when the code ends in ")", the colour key all between the two, so
// that a key holding parentheses comes back whole; else the colour that
// Extract_Color finds.
struct ArticleCode {
    QString id, colour;
    bool coloured = false;
};

ArticleCode splitArticleCode(const QString& code)
{
    ArticleCode a;
    a.id = trimBlanks(vx::common::Extract_ID(code));
    const qsizetype open = code.indexOf(u'(');
    if (open >= 0 && code.size() - 1 > open && code.endsWith(u')')) {
        a.colour = code.mid(open + 1, code.size() - open - 2);
        a.coloured = true;
    } else {
        a.colour = vx::common::Extract_Color(code);
        a.coloured = !a.colour.isEmpty();
    }
    return a;
}

// ---- the catalogue's four price tables in memory ----

struct Rec {
    qint64 rowid = 0;
    QVariant Id, comment, Name, Price, Color;
    QString loadedColor;  // Color as the workbook shows it: cells are compared with it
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
                r.loadedColor = r.Color.toString();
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
    void resolveColourKeys();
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
        QString header;  // trimmed
        QString key;
    };
    QList<Colour> m_colours;
    QSet<QString> m_usedKeys;  // colour keys a row priced
    // Colour rows: how many rows of one record and colour key came before.
    QHash<QString, int> m_colourRowsSeen;
    // Renamed profiles: old id -> new id.
    QList<QPair<QString, QString>> m_profileRenames;
    QList<QPair<QString, QString>> m_accessoryRenames;
};

bool PriceImport::readHeader(const Sheet& sheet)
{
    enum { Id, OldId, Name, Comment, Unit, Price, NamedCount };
    static const char* const names[NamedCount] = {"id", "oldid", "name", "comment", "m.unit", "price"};
    const auto header = [&sheet](int c) { return trimBlanks(cellText(sheet, 0, c)); };
    const auto named = [](const QString& h) {
        for (int n = 0; n < NamedCount; ++n)
            if (h.compare(QLatin1String(names[n]), Qt::CaseInsensitive) == 0)
                return n;
        return -1;
    };
    // Named columns are looked for in the first eleven, and the first price
    // ends the fixed ones: right of it the export writes its colour columns,
    // whose keys may read like a named column ("Price", "ID").
    int column[NamedCount] = {-1, -1, -1, -1, -1, -1};
    int c = 0;
    for (; c < kHeaderColumns && column[Price] < 0; ++c)
        if (const int n = named(header(c)); n >= 0)
            column[n] = c;
    // The export writes id, name, comment and m.unit before the price: then
    // every header right of it is a colour key. A workbook made by hand may
    // put a named column right of the price, where it takes a column the
    // left part lacks and is no colour.
    const bool exported = column[Price] >= 0 && column[Id] >= 0 && column[Name] >= 0 && column[Comment] >= 0 && column[Unit] >= 0;
    if (!exported) {
        const int fixedEnd = c;
        for (; c < kHeaderColumns; ++c)
            if (const int n = named(header(c)); n >= 0 && (column[n] < 0 || column[n] >= fixedEnd))
                column[n] = c;
    }
    m_id = column[Id];
    m_oldId = column[OldId];
    m_name = column[Name];
    m_comment = column[Comment];
    m_price = column[Price];
    // The table column stands after the colour columns, wherever they end.
    for (int t = 0; t <= sheet.lastColumn(); ++t)
        if (header(t).compare(u"table", Qt::CaseInsensitive) == 0)
            m_table = t;
    for (auto [col, name] : {std::pair{m_id, "id"}, std::pair{m_price, "price"}})
        if (col < 0) {
            m_r.refusal = where(0) + text(kNoColumn) + QStringLiteral(" \"") + QLatin1String(name) + u'"';
            return false;
        }
    if (m_layout == PriceLayout::ColourColumns) {
        const int last = sheet.lastColumn();
        for (int k = m_price + 1; k <= last; ++k) {
            const QString raw = header(k);
            if (raw.isEmpty())
                break;
            if (k == m_table || (!exported && (named(raw) >= 0 || raw.compare(u"table", Qt::CaseInsensitive) == 0)))
                continue;
            m_colours.append({k, raw, QString()});
        }
    }
    return true;
}

// A colour column stands for the key its header names when the catalogue
// holds that key, as every column the export wrote does, whatever its
// quotes or parentheses; a header of no such key is cleaned as typed keys are.
void PriceImport::resolveColourKeys()
{
    QSet<QString> held;
    for (const auto& recs : m_tables.recs)
        for (const Rec& r : recs)
            for (const ColourLine& l : colourRowLines(r.loadedColor))
                held.insert(trimBlanks(l.key));
    for (qsizetype i = 0; i < m_colours.size();) {
        Colour& c = m_colours[i];
        c.key = held.contains(c.header) ? c.header : vx::common::ClearChr(c.header, 2);
        if (!c.key.isEmpty()) {
            ++i;
            continue;
        }
        if (m_s.log)
            m_s.log(where(0) + text(kColourColumnNoKey), 0);
        m_colours.removeAt(i);
    }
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
        if (!c.isEmpty() && !vx::common::exportedCellHolds(cell, r.comment))
            r.comment = c.left(kCommentLength);
    }
    if (table == kAccessories && m_name >= 0) {
        const QString n = trimBlanks(cellText(sheet, row, m_name));
        const QString cut = n.left(kNameLength);
        if (!cut.isEmpty() && !vx::common::exportedCellHolds(n, r.Name))
            r.Name = cut;
    }
    if (priceKind == NumberKind::Number && (r.Price.isNull() || r.Price.toDouble() != price)
        && !priceAsExported(sheet, row, m_price, found->Price))
        r.Price = vx::vb::Round(price, 2);

    QString color = r.Color.toString();
    bool colorChanged = false;
    QStringList used;
    const QList<ColourLine> exported = colourColumnLines(found->loadedColor);
    for (const Colour& c : m_colours) {
        const QString cell = trimBlanks(cellText(sheet, row, c.column));
        const auto line = std::find_if(exported.begin(), exported.end(), [&c](const ColourLine& l) { return l.key == c.key; });
        const bool has = line != exported.end();
        const QString existing = has ? line->value : QString();
        // A cell as exported leaves its line alone, a price that is no number included.
        if (has ? cell == trimBlanks(existing) || priceAsExported(sheet, row, c.column, existing) : cell.isEmpty())
            continue;
        QString v = trimBlanks(vx::common::ClearChr(cell, 0));
        double typed = 0;
        if (!v.isEmpty() && parseNumber(v, &typed) != NumberKind::Number)
            return skip(row, searchId + QStringLiteral(": ") + text(kColourNoNumber));
        // A colour price is read as a number: 6,40 typed over 6.4 holds it.
        if (v.isEmpty() ? !has : (has && vx::common::storedKeyHolds(existing, typed)))
            continue;
        color = setColourKey(c.key, v, color);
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
        if (table == kAccessories) {
            changeAccessoryId(db, oldId, newId);
            m_accessoryRenames.append({oldId, newId});
        } else
            m_profileRenames.append({oldId, newId});
    }
}

void PriceImport::colourRowsRow(const Sheet& sheet, int row, vx::db::Database& db)
{
    const QString code = trimBlanks(cellText(sheet, row, m_id));
    const ArticleCode article = splitArticleCode(code);
    int t = -1;
    Rec* found = findRecord(sheet, row, article.id, article.id.isEmpty() ? QString() : code, &t);
    if (!found)
        return;
    Rec r = *found;
    // The colour line the row was exported from: the n-th row of a key
    // stands for the key's n-th line, so that a key written twice compares
    // each row with its own line (a row beyond them, with the line pricing
    // reads). A key typed with other blanks finds its lines without them.
    const ColourLine* line = nullptr;
    QList<ColourLine> lines;
    if (article.coloured) {
        const QList<ColourLine> all = colourRowLines(found->loadedColor);
        for (const ColourLine& l : all)
            if (l.key == article.colour)
                lines << l;
        if (lines.isEmpty())
            for (const ColourLine& l : all)
                if (trimBlanks(l.key) == trimBlanks(article.colour))
                    lines << l;
        const int n = m_colourRowsSeen[QStringLiteral("%1|%2|").arg(t).arg(r.rowid) + article.colour]++;
        if (!lines.isEmpty())
            line = &lines[n < lines.size() ? n : 0];
    }
    // A colour price as exported stays as it is, one that is no number included.
    if (line && (trimBlanks(cellText(sheet, row, m_price)) == trimBlanks(line->value)
                 || priceAsExported(sheet, row, m_price, line->value))) {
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
    if (!article.coloured) {
        if (!r.Price.isNull() && (r.Price.toDouble() == price || priceAsExported(sheet, row, m_price, found->Price))) {
            ++m_r.unchanged;
            return;
        }
        r.Price = vx::vb::Round(price, 2);
    } else {
        if (line && vx::common::storedKeyHolds(line->value, price)) {
            ++m_r.unchanged;
            return;
        }
        const QString next = setColourKey(line ? line->key : article.colour, vx::vb::Str(vx::vb::Round(price, 2)), r.Color.toString());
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
    resolveColourKeys();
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
    if (m_s.accessoryRenamed)
        for (const auto& [from, to] : std::as_const(m_accessoryRenames))
            m_s.accessoryRenamed(from, to);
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
        s.setValue(row, col, vx::common::exportedCellText(text));
}

void setPrice(Sheet& s, int row, int col, const QString& text)
{
    if (const QVariant v = priceCell(text); v.isValid())
        s.setValue(row, col, v);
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
        // exportColors: the colour columns follow the price; a key meets its
        // own column only, never a named one.
        for (const ColourLine& line : colourColumnLines(r.color)) {
            auto it = columns.find(line.key);
            if (it == columns.end()) {
                it = columns.insert(line.key, kFirstColourColumn + int(columns.size()));
                s.setValue(0, *it, line.key);
            }
            setPrice(s, row, *it, line.value);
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
        for (const ColourLine& l : colourRowLines(r.color))
            line(r.id + u'(' + l.key + u')', r, l.value);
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

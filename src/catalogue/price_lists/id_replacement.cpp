/*
 * Replaces one accessory id by another inside the texts stored in the catalogue. changeAccessoryId
 * runs one step per table; each step hands rewriteColumn a function that edits a single text, and
 * rewriteColumn writes back the rows that differ. Plain lists go through the line rule of
 * replaceOnLines, while standard corrections are first cut into their tagged sections. Only the
 * characters of the id are exchanged; suffixes, quantities, blanks and line ends stay as they
 * were. No transaction is opened here, so a caller that wants all or nothing must hold one.
 */
#include "catalogue/price_lists/id_replacement.h"

#include "catalogue/import/standard_walk.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/text_match.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <utility>

namespace vx::catalogue::price_lists {

namespace {

// Compares whole ids with the database layer's own caseless comparison, so "ab1" matches "AB1" but
// not "AB10".
bool sameId(QStringView a, QStringView b)
{
    return vx::db::detail::compareNoCase(a, b) == 0;
}

// Only the space counts; a tab would be taken as part of the id.
bool isBlank(QChar c) { return c == u' '; }

// The id of a quantity line's part before "=" as [start, end) within the line:
// blanks around it and a "(...)" suffix are not part of it.
bool idSpan(QStringView head, qsizetype* start, qsizetype* end)
{
    // For " AB1 (x) " the span is [1, 4), which is "AB1". A part that is blank or begins with "("
    // has no id and gives false.
    qsizetype b = 0;
    while (b < head.size() && isBlank(head[b]))
        ++b;
    qsizetype e = head.indexOf(u'(', b);
    if (e < 0)
        e = head.size();
    while (e > b && isBlank(head[e - 1]))
        --e;
    *start = b;
    *end = e;
    return e > b;
}

// The line rule; lines keep their own ends, CR LF or a bare LF.
QString replaceOnLines(const QString& text, const QString& oldId, const QString& newId, bool* anyQuantityLine)
{
    // out stays empty until the first match, and a text without one is returned as it came.
    QString out;
    bool changed = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype nl = text.indexOf(u'\n', pos);
        const qsizetype next = nl < 0 ? text.size() : nl + 1;
        qsizetype lineEnd = nl < 0 ? text.size() : nl;
        // The CR is left out of the line but lies before next, so it is copied along with the rest
        // of the line.
        if (lineEnd > pos && text.at(lineEnd - 1) == u'\r')
            --lineEnd;
        const QStringView line = QStringView(text).mid(pos, lineEnd - pos);
        qsizetype b = 0;
        while (b < line.size() && isBlank(line[b]))
            ++b;
        const QString upper = line.mid(b).toString().toUpper();
        // These lines steer the list and may hold "=" in a condition, so what stands before it
        // must not be taken for an id.
        const bool control = upper.startsWith(QLatin1String("[WI")) || upper.startsWith(QLatin1String("IF "))
            || upper.startsWith(QLatin1String("ELSE")) || upper.startsWith(QLatin1String("ENDIF"));
        const qsizetype eq = line.indexOf(u'=');
        qsizetype s = 0, e = 0;
        if (!control && eq >= 0 && idSpan(line.left(eq), &s, &e)) {
            // Set for any line with an id before "=", whether or not it is the one sought.
            // changeSingleId relies on this to tell a list from a single id.
            if (anyQuantityLine)
                *anyQuantityLine = true;
            if (sameId(line.mid(s, e - s), oldId)) {
                // At the first match everything before this line is copied; from then on each line
                // is appended, changed or not.
                if (!changed) {
                    out.reserve(text.size() + 16);
                    out = text.left(pos);
                    changed = true;
                }
                out += line.left(s);
                out += newId;
                // Copies from the end of the id to the start of the next line: with new id "X",
                // "AB1(2)=3" becomes "X(2)=3" with its line end intact.
                out += text.mid(pos + e, next - pos - e);
                pos = next;
                continue;
            }
        }
        if (changed)
            out += QStringView(text).mid(pos, next - pos);
        pos = next;
    }
    return changed ? out : text;
}

// The first "<key>" ... "</key>" at or after from within [from, to): the
// inner span, as the standard reader finds it.
bool blockSpan(const QString& text, const QString& key, qsizetype from, qsizetype to, qsizetype* innerStart,
               qsizetype* innerEnd)
{
    // Both tags must lie wholly inside the range, so a block that closes outside its parent is not
    // found. An empty block is found, with start equal to end.
    const QString open = u'<' + key + u'>';
    const QString close = QStringLiteral("</") + key + u'>';
    const qsizetype p = text.indexOf(open, from);
    if (p < 0 || p + open.size() > to)
        return false;
    const qsizetype q = text.indexOf(close, p + open.size());
    if (q < 0 || q + close.size() > to)
        return false;
    *innerStart = p + open.size();
    *innerEnd = q;
    return true;
}

// Narrows the search tag by tag, because a section is looked for only inside its parent. With tag
// "T", section "D5" and leaf 2 the path is T, C2T, D5C2T; with a negative leaf it is T, D5T.
bool sectionSpan(const QString& text, const StandardSection& s, qsizetype* start, qsizetype* end)
{
    qsizetype os = 0, oe = 0;
    if (!blockSpan(text, s.tag, 0, text.size(), &os, &oe))
        return false;
    if (s.leaf < 0)
        return blockSpan(text, s.section + s.tag, os, oe, start, end);
    const QString leafKey = u'C' + QString::number(s.leaf) + s.tag;
    qsizetype ls = 0, le = 0;
    if (!blockSpan(text, leafKey, os, oe, &ls, &le))
        return false;
    return blockSpan(text, s.section + leafKey, ls, le, start, end);
}

// D2 and D5 hold quantity lines. The other kinds passed in, D7 and D8, are treated as a single id
// unless they turn out to be written as lines.
QString changeSection(const QString& section, const QString& kind, const QString& oldId, const QString& newId)
{
    if (kind == u"D2") {
        // The operation lines after the vertical tab name no accessories.
        const qsizetype vt = section.indexOf(QChar(11));
        if (vt >= 0)
            return ChangeAccess(section.left(vt), oldId, newId) + QStringView(section).mid(vt);
        return ChangeAccess(section, oldId, newId);
    }
    if (kind == u"D5")
        return ChangeAccess(section, oldId, newId);
    return changeSingleId(section, oldId, newId);
}

// Applies rewrite to one text column of every row and returns the number of rows changed. A
// missing table counts as 0 changes.
int rewriteColumn(vx::db::Database& db, const QString& table, const QString& column,
                  const std::function<QString(const QString&)>& rewrite)
{
    if (!db.tableExists(table))
        return 0;
    struct Change {
        qint64 rowid;
        QString text;
    };
    // Changes are collected first and written after the recordset has gone out of scope, so no row
    // is updated while the table is being read.
    QList<Change> changes;
    {
        auto rs = db.openRecordset(QStringLiteral("SELECT rowid, %1 FROM %2").arg(vx::db::sqlName(column), vx::db::sqlName(table)),
                                   vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant v = rs->value(1);
            // A null stays null and is not turned into an empty text.
            if (v.isNull())
                continue;
            const QString before = v.toString();
            const QString after = rewrite(before);
            if (after != before)
                changes.append({rs->value(0).toLongLong(), after});
        }
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(vx::db::sqlName(table), vx::db::sqlName(column));
    for (const Change& c : changes)
        db.execute(sql, {c.text, c.rowid});
    return int(changes.size());
}

}  // namespace

// newId is inserted exactly as given, so it should itself be a plain id without "(", "=" or line
// breaks.
QString ChangeAccess(const QString& text, const QString& oldId, const QString& newId)
{
    if (oldId.isEmpty())
        return text;
    return replaceOnLines(text, oldId, newId, nullptr);
}

QString changeSingleId(const QString& section, const QString& oldId, const QString& newId)
{
    if (oldId.isEmpty())
        return section;
    // A section written as quantity lines follows the line rule.
    bool quantityLines = false;
    const QString asLines = replaceOnLines(section, oldId, newId, &quantityLines);
    if (quantityLines)
        return asLines;
    // Line breaks count as blanks around a single id: with new id "X", a section of CR LF,
    // "AB1(5)", CR LF keeps both line ends and becomes "X(5)" between them.
    qsizetype b = 0;
    while (b < section.size() && (section[b] == u' ' || section[b] == u'\r' || section[b] == u'\n'))
        ++b;
    qsizetype e = section.indexOf(u'(', b);
    if (e < 0)
        e = section.size();
    while (e > b && (section[e - 1] == u' ' || section[e - 1] == u'\r' || section[e - 1] == u'\n'))
        --e;
    const QStringView id = QStringView(section).mid(b, e - b);
    // A line break inside the span means several lines without quantities, which is no single id,
    // so the section stays as it is.
    if (id.isEmpty() || id.contains(u'\n') || !sameId(id, oldId))
        return section;
    return section.left(b) + newId + QStringView(section).mid(e);
}

QString changeAccessInStandardText(const QString& corrections, const QString& oldId, const QString& newId)
{
    if (oldId.isEmpty() || corrections.isEmpty())
        return corrections;
    struct Edit {
        qsizetype start, end;
        QString text;
    };
    // All offsets refer to the unedited corrections; nothing is replaced until every section has
    // been looked at.
    QList<Edit> edits;
    for (const StandardSection& s : standardSections(corrections)) {
        if (s.section != u"D2" && s.section != u"D5" && s.section != u"D7" && s.section != u"D8")
            continue;
        qsizetype start = 0, end = 0;
        if (!sectionSpan(corrections, s, &start, &end))
            continue;
        const QString before = corrections.mid(start, end - start);
        const QString after = changeSection(before, s.section, oldId, newId);
        if (after != before)
            edits.append({start, end, after});
    }
    if (edits.isEmpty())
        return corrections;
    // From the back, so that earlier offsets stay valid; a section found twice is edited once.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
    // If an edit at offset 100 makes the text two characters longer, an edit at offset 40 still
    // fits. Sorting also puts equal starts next to each other, so comparing with the previous
    // start is enough to drop repeats.
    QString out = corrections;
    qsizetype lastStart = -1;
    for (const Edit& e : edits) {
        if (e.start == lastStart)
            continue;
        out.replace(e.start, e.end - e.start, e.text);
        lastStart = e.start;
    }
    return out;
}

int ChangeAccesInHardware(vx::db::Database& catalog, const QString& oldId, const QString& newId)
{
    return rewriteColumn(catalog, QStringLiteral("Kit_types"), QStringLiteral("accessories"),
                         [&](const QString& t) { return ChangeAccess(t, oldId, newId); });
}

// Corrections are tagged text, not a plain list, so this step alone goes through the section
// search.
int ChangeAccesInStandard(vx::db::Database& catalog, const QString& oldId, const QString& newId)
{
    return rewriteColumn(catalog, QStringLiteral("Standart"), QStringLiteral("Corrections"),
                         [&](const QString& t) { return changeAccessInStandardText(t, oldId, newId); });
}

// The table behind this step is Sill.
int ChangeAccesInAddons(vx::db::Database& catalog, const QString& oldId, const QString& newId)
{
    return rewriteColumn(catalog, QStringLiteral("Sill"), QStringLiteral("Accessories"),
                         [&](const QString& t) { return ChangeAccess(t, oldId, newId); });
}

int ChangeAccesInMosquitos(vx::db::Database& catalog, const QString& oldId, const QString& newId)
{
    return rewriteColumn(catalog, QStringLiteral("Mosquito"), QStringLiteral("Accessories"),
                         [&](const QString& t) { return ChangeAccess(t, oldId, newId); });
}

int ChangeAccesInBlinds(vx::db::Database& catalog, const QString& oldId, const QString& newId)
{
    return rewriteColumn(catalog, QStringLiteral("Blinds"), QStringLiteral("Accessories"),
                         [&](const QString& t) { return ChangeAccess(t, oldId, newId); });
}

// Returns the rows changed in all five tables together. The first step that fails ends the run,
// and the steps before it have already written their rows.
int changeAccessoryId(vx::db::Database& catalog, const QString& oldId, const QString& newId)
{
    using Step = int (*)(vx::db::Database&, const QString&, const QString&);
    const std::pair<const char*, Step> steps[] = {
        {"ChangeAccesInStandard", ChangeAccesInStandard}, {"ChangeAccesInHardware", ChangeAccesInHardware},
        {"ChangeAccesInMosquitos", ChangeAccesInMosquitos}, {"ChangeAccesInAddons", ChangeAccesInAddons},
        {"ChangeAccesInBlinds", ChangeAccesInBlinds},
    };
    int n = 0;
    for (const auto& [name, step] : steps) {
        try {
            n += step(catalog, oldId, newId);
        } catch (const vx::db::DbError& e) {
            // The caller rolls everything back; the message says which table failed.
            throw vx::db::DbError(e.kind(), QStringLiteral("Error ") + QLatin1String(name) + QStringLiteral(":  - ") + e.message());
        }
    }
    return n;
}

}  // namespace vx::catalogue::price_lists

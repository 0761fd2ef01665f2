/*
 * Matches the colour chosen for a construction against an article's rule lines and turns the
 * result into a name suffix or a price. matchRules does the matching for suffixes and prices
 * alike; PaintAccess, ProfileColorDetect and CheckSillColor fetch the rule text from a
 * StandardsCatalogue and go through DetectColorPaintAccess. The catalogue classes further down may
 * throw; the five colouring functions catch std::exception, log it and return a fallback. A
 * ColourMemo is keyed by article id alone, without the colour, so one memo must not be used for
 * two colours or kept while the catalogue changes.
 */
#include "standards/colour_rules.h"
#include "standards/line_ends.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::standards {

using common::trimBlanks;

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool blank(const QString& s)
{
    return trimBlanks(s).isEmpty();
}

struct ColourText {
    QString type;
    QString colour;
    bool twoSided = false;
    bool empty = true;
};

// Brackets are removed wherever they stand, then the text is cut at "/": "(W/K5)" gives type "W",
// colour "K5" and twoSided. Without a "/" the colour stays empty. A third piece is ignored, and
// blanks inside the pieces are kept.
ColourText parseColour(QString text)
{
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    ColourText c;
    // Judged after the brackets are gone, so "()" counts as no colour at all.
    c.empty = blank(text);
    const QStringList pieces = text.split(QLatin1Char('/'));
    c.type = pieces.value(0);
    c.twoSided = pieces.size() > 1;
    if (c.twoSided)
        c.colour = pieces.at(1);
    return c;
}

// The two candidates of one matching walk: the winning line's suffix and
// price text, and whether that line had an "=".
struct Candidate {
    bool found = false;
    QString suffix;
    QString price;
    bool hasPrice = false;
};

struct Matches {
    Candidate two, one;
    // A matching line had no "=": the price search fails whatever else matched.
    bool matchWithoutPrice = false;
    // When nothing matched this is the unfound one-sided candidate, whose suffix is empty. Callers
    // that need more than the suffix have to test found first.
    const Candidate& winner() const { return two.found ? two : one; }
};

Matches matchRules(const QString& rules, const QString& colourText)
{
    Matches m;
    const ColourText c = parseColour(colourText);
    // Without a colour or without rules both candidates stay unfound, which callers see as an
    // empty suffix or the price -1.
    if (c.empty || blank(rules))
        return m;
    for (const QString& line : rules.split(kCrLf)) {
        if (blank(line))
            continue;
        // The first "=" parts names from price. A line without one still takes part in the match,
        // with its whole text as names and hasPrice false.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString left = eq < 0 ? line : line.left(eq);
        if (left.isEmpty())
            continue;
        QString price;
        if (eq >= 0) {
            // The price ends at a second "=", so "W=4.5=x" yields "4.5".
            const qsizetype next = line.indexOf(QLatin1Char('='), eq + 1);
            price = next < 0 ? line.mid(eq + 1) : line.mid(eq + 1, next - eq - 1);
        }
        const qsizetype slash = left.indexOf(QLatin1Char('/'));
        const bool lineTwoSided = slash >= 0;
        const QStringList names = (lineTwoSided ? left.left(slash) : left).split(QLatin1Char(','));
        bool typeListed = false;
        // Names are compared without regard to letter case but with their blanks, so "W, W1" lists
        // "W" and " W1".
        for (const QString& n : names)
            typeListed = typeListed || same(n, c.type);
        if (!typeListed)
            continue;
        // The suffix takes the first name of the line, whichever name matched: with "W,W1,W2=4.5"
        // the colour "W1" gives "(W)".
        const QString first = names.first();
        if (lineTwoSided) {
            // A line that names a colour after "/" cannot serve a one-sided colour text, which has
            // no colour to compare.
            if (!c.twoSided)
                continue;
            const qsizetype next = left.indexOf(QLatin1Char('/'), slash + 1);
            const QString ruleColour = next < 0 ? left.mid(slash + 1) : left.mid(slash + 1, next - slash - 1);
            if (!same(ruleColour, c.colour))
                continue;
            // Overwrites an earlier hit, which makes the last matching line win. The colour is
            // spelled as in the chosen colour text, not as in the rule.
            m.two = {true, QLatin1Char('(') + first + QLatin1Char('/') + c.colour + QLatin1Char(')'), price,
                     eq >= 0};
            m.matchWithoutPrice = m.matchWithoutPrice || eq < 0;
        } else {
            // A line without "/" fits a two-sided colour by its type alone and lets the colour
            // through: rule "W,W1=4" with "(W1/K5)" gives "(W/K5)". It goes into the one-sided
            // candidate, so a line that names K5 itself still takes precedence.
            const QString suffix = c.twoSided
                                       ? QString(QLatin1Char('(') + first + QLatin1Char('/') + c.colour + QLatin1Char(')'))
                                       : QString(QLatin1Char('(') + first + QLatin1Char(')'));
            m.one = {true, suffix, price, eq >= 0};
            m.matchWithoutPrice = m.matchWithoutPrice || eq < 0;
        }
    }
    return m;
}

void logFailure(model::EngineLog& log, const char* name, const QString& description)
{
    log.error(QStringLiteral("Error ") + QString::fromLatin1(name) + QStringLiteral(": ") +
              QStringLiteral(" - ") + description);
}

QString describe(const std::exception& e)
{
    return QString::fromStdString(e.what());
}

// "IF " needs the blank after it, while ELSE and ENDIF are tested as mere beginnings, so "else if
// ..." counts as well. Letter case and surrounding blanks do not matter.
bool isConditionLine(const QString& line)
{
    const QString t = trimBlanks(line).toUpper();
    return t.startsWith(QLatin1String("IF ")) || t.startsWith(QLatin1String("ELSE")) ||
           t.startsWith(QLatin1String("ENDIF"));
}

// "[WING 2]": the accessories that follow belong to one wing.
bool isWingSectionLine(const QString& line)
{
    const QString t = trimBlanks(line).toUpper();
    return t.startsWith(QLatin1String("[WING")) && t.endsWith(QLatin1Char(']'));
}

// Lines of an accessory text, with the blanks directly around each line
// break removed.
QStringList accessoryLines(const QString& text)
{
    // The outer ends of the whole text are left alone: the first line keeps its leading blanks and
    // the last line its trailing ones.
    QStringList lines = text.split(kCrLf);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString& l = lines[i];
        if (i > 0) {
            qsizetype b = 0;
            while (b < l.size() && l.at(b) == QLatin1Char(' '))
                ++b;
            l.remove(0, b);
        }
        if (i + 1 < lines.size()) {
            qsizetype e = l.size();
            while (e > 0 && l.at(e - 1) == QLatin1Char(' '))
                --e;
            l.truncate(e);
        }
    }
    return lines;
}

}  // namespace

QString DetectColorPaintAccess(const QString& rules, const QString& colour, model::EngineLog& log)
{
    try {
        return matchRules(rules, colour).winner().suffix;
    } catch (const std::exception& e) {
        logFailure(log, "DetectColorPaintAccess", describe(e));
        return {};
    }
}

double DetectColorPaintAccessPrice(const QString& rules, const QString& colour, model::EngineLog& log)
{
    try {
        const Matches m = matchRules(rules, colour);
        const Candidate& w = m.winner();
        // Tested before found, so one matching line without "=" spoils the price even if another
        // line states one. The throw is caught below and becomes -1 with a log entry; the suffix
        // for the same rules is still delivered.
        if (m.matchWithoutPrice)
            throw std::runtime_error("colour rule without a price");
        if (!w.found)
            return -1;
        if (!w.hasPrice)
            throw std::runtime_error("colour rule without a price");
        return common::ValNum(QVariant(w.price));
    } catch (const std::exception& e) {
        logFailure(log, "DetectColorPaintAccessPrice", describe(e));
        return -1;
    }
}

// Rewrites the text line by line: "A1=2" with the suffix "(W)" becomes "A1(W)=2", and everything
// after the first "=" is carried over as it is. Each line put out ends with a line break, the last
// one included.
QString PaintAccess(const QString& text, const QString& colour, StandardsCatalogue& cat, model::EngineLog& log,
                    ColourMemo* memo)
{
    if (blank(text))
        return {};
    try {
        QString out;
        for (const QString& line : accessoryLines(text)) {
            if (blank(line))
                continue;
            // Has to come before the search for "=", or a condition such as "IF A=1" would be
            // taken for an accessory named "IF A".
            if (isConditionLine(line) || isWingSectionLine(line)) {
                out += line + kCrLf;
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString id = common::Extract_ID(trimBlanks(line.left(eq)));
            // Two kinds of nothing are kept apart. nullopt means the catalogue does not know the
            // accessory and its line passes unchanged; an empty string means it is known but no
            // rule matched, and the line is rebuilt with the bare id.
            std::optional<QString> suffix;
            const QString key = id.toCaseFolded();
            // contains is asked first because a stored nullopt is an answer too and spares another
            // look-up of an unknown accessory.
            if (memo && memo->accessories.contains(key)) {
                suffix = memo->accessories.value(key);
            } else {
                if (const std::optional<QString> rules = cat.accessoryColor(id))
                    suffix = DetectColorPaintAccess(*rules, colour, log);
                if (memo)
                    memo->accessories.insert(key, suffix);
            }
            if (!suffix) {
                out += line + kCrLf;
                continue;
            }
            out += id + *suffix + QLatin1Char('=') + line.mid(eq + 1) + kCrLf;
        }
        return out;
    } catch (const std::exception& e) {
        logFailure(log, "PaintAccess", describe(e));
        // out holds just the lines handled before the failure, so the input is returned instead.
        return text;
    }
}

QString ProfileColorDetect(const QString& id, const QString& colour, StandardsCatalogue& cat, QString& uncoloured,
                           model::EngineLog& log, ColourMemo* memo)
{
    if (blank(id))
        return {};
    QString result;
    // A failing look-up jumps to the catch before the memo is filled and before the id is noted in
    // uncoloured, so the next call for this id asks the catalogue again.
    try {
        const QString key = id.toCaseFolded();
        if (memo && memo->profiles.contains(key)) {
            result = memo->profiles.value(key);
        } else {
            const std::optional<QString> rules = cat.profileColor(id);
            if (rules && !blank(*rules))
                result = DetectColorPaintAccess(*rules, colour, log);
            if (memo)
                memo->profiles.insert(key, result);
        }
        // Stands outside the memo branch so that an empty result from the memo is reported as
        // well.
        if (result.isEmpty() && !colour.isEmpty()) {
            // The blank in front and the comma behind delimit the id: " P1," is not found inside "
            // P12,", so P1 is still added after P12.
            const QString entry = QLatin1Char(' ') + id + QLatin1Char(',');
            if (!uncoloured.contains(entry))
                uncoloured += entry;
        }
    } catch (const std::exception& e) {
        logFailure(log, "ProfileColorDetect", describe(e));
    }
    return result;
}

QString CheckSillColor(const QString& code, StandardsCatalogue& cat, model::EngineLog& log)
{
    try {
        const QString id = common::Extract_ID(code);
        const QString colour = common::Extract_Color(code);
        const std::optional<StandardsCatalogue::Sill> sill = cat.sill(id);
        if (!sill)
            return {};
        const QString flagText = common::VarGet(QStringLiteral("Use_price_flag"), sill->variables);
        // A missing or blank flag counts as 1, which means the sill's own colour is used. The
        // number is rounded before the test, so 0.3 acts as 0.
        const double flag = blank(flagText) ? 1 : vb::Round(common::ValNum(QVariant(flagText)));
        if (flag != 0)
            return blank(colour) ? QString() : QString(QLatin1Char('(') + colour + QLatin1Char(')'));
        QString acc = trimBlanks(sill->accessories);
        // Strips line breaks and blanks by turns until real text comes first; mid(2) drops the two
        // characters of one line break. An accessory text that begins with empty lines thus still
        // yields its first entry.
        while (acc.startsWith(kCrLf))
            acc = trimBlanks(acc.mid(2));
        if (acc.isEmpty())
            return {};
        const qsizetype end = acc.indexOf(kCrLf);
        const QString first = end < 0 ? acc : acc.left(end);
        if (blank(first))
            return {};
        const qsizetype eq = first.indexOf(QLatin1Char('='));
        // No later line is tried: when the first one has no "=", the sill gets no suffix.
        if (eq < 0)
            return {};
        const QString accId = trimBlanks(first.left(eq));
        if (accId.isEmpty())
            return {};
        const std::optional<QString> rules = cat.accessoryColor(accId);
        if (!rules)
            return {};
        return DetectColorPaintAccess(*rules, colour, log);
    } catch (const std::exception& e) {
        logFailure(log, "CheckSillColor", describe(e));
        return {};
    }
}

// --- catalogue look-ups ---

namespace {

// The text is read from column 1, so the query must select it second, after Id. A row whose text
// is Null gives an empty string and not nullopt, so the article still counts as known.
std::optional<QString> firstText(db::Database& d, const QString& sql, const QString& id)
{
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot, {id});
    if (rs->eof())
        return std::nullopt;
    return rs->value(1).toString();
}

}  // namespace

std::optional<QString> StandardsCatalogueDb::accessoryColor(const QString& id)
{
    return firstText(m_db, QStringLiteral("SELECT Id, Color FROM Accessories WHERE Id = ?"), id);
}

std::optional<QString> StandardsCatalogueDb::profileColor(const QString& id)
{
    // The first table with a row for the id decides, even if its Color is empty: a Beam row then
    // hides a Frame row with the same id.
    for (const char* table : {"Beam", "Frame", "wing"}) {
        if (auto c = firstText(m_db,
                               QStringLiteral("SELECT Id, Color FROM ") + QString::fromLatin1(table) +
                                   QStringLiteral(" WHERE Id = ?"),
                               id))
            return c;
    }
    return std::nullopt;
}

std::optional<StandardsCatalogue::Sill> StandardsCatalogueDb::sill(const QString& id)
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT Variables, Accessories FROM Sill WHERE Id = ?"),
                                 db::RecordsetType::Snapshot, {id});
    if (rs->eof())
        return std::nullopt;
    return Sill{rs->value(0).toString(), rs->value(1).toString()};
}

std::optional<StandardsCatalogue::Standard> StandardsCatalogueDb::standard(const QString& name)
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT Corrections, help_id_f FROM Standart WHERE Name = ?"),
                                 db::RecordsetType::Snapshot, {name});
    if (rs->eof())
        return std::nullopt;
    return Standard{rs->value(0).toString(), rs->value(1).toString()};
}

std::optional<QString> StandardsCatalogueDb::kitName(const QString& kit)
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT Name FROM Kits WHERE Kit_Name = ?"),
                                 db::RecordsetType::Snapshot, {kit});
    if (rs->eof())
        return std::nullopt;
    const QVariant v = rs->value(0);
    // The other look-ups read Null as empty text; here it is raised as an error for the caller to
    // handle.
    if (v.isNull())
        throw std::runtime_error("Invalid use of Null");
    return v.toString();
}

std::optional<QString> StandardsCatalogueDb::glassPackVariables(const QString& id)
{
    if (!m_glazing)
        return std::nullopt;
    auto rs = m_glazing->openRecordset(QStringLiteral("SELECT Variables FROM gl_packed WHERE Id = ?"),
                                       db::RecordsetType::Snapshot, {id});
    if (rs->eof())
        return std::nullopt;
    return rs->value(0).toString();
}

namespace {
// The failing switch is tested before the search, so unknown ids throw as well, as they would with
// a database that cannot be read. The id is case-folded just as the add methods fold their keys;
// both sides must keep the same folding or entries would not be found.
template <typename T>
std::optional<T> lookUp(const QHash<QString, T>& h, const QString& id, bool failing)
{
    if (failing)
        throw std::runtime_error("The catalogue cannot be read");
    auto it = h.constFind(id.toCaseFolded());
    if (it == h.constEnd())
        return std::nullopt;
    return *it;
}
}  // namespace

std::optional<QString> MemoryCatalogue::accessoryColor(const QString& id)
{
    return lookUp(m_acc, id, failing);
}

std::optional<QString> MemoryCatalogue::profileColor(const QString& id)
{
    return lookUp(m_prof, id, failing);
}

std::optional<StandardsCatalogue::Sill> MemoryCatalogue::sill(const QString& id)
{
    return lookUp(m_sill, id, failing);
}

}  // namespace vx::standards

namespace vx::standards {

std::optional<StandardsCatalogue::Standard> MemoryCatalogue::standard(const QString& name)
{
    return lookUp(m_std, name, failing);
}

std::optional<QString> MemoryCatalogue::kitName(const QString& kit)
{
    return lookUp(m_kit, kit, failing);
}

std::optional<QString> MemoryCatalogue::glassPackVariables(const QString& id)
{
    return lookUp(m_glass, id, failing);
}

}  // namespace vx::standards

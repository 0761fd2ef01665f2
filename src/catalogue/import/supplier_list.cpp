/*
 * Turns a supplier's tab-separated kit list into rows of a catalogue database.
 * ImportHardwareCatalog drives the path: it checks the file's ending and size, decodes the bytes,
 * parses them into lines, groups these in memory and only then opens the target. A refusal while
 * reading therefore leaves both databases untouched. Decoding, parsing and grouping are plain
 * functions without shared state; database access sits in fillWorkTables and writeCatalogue.
 * Failures end as a false return, explained through the optional log or dialog callbacks.
 */
#include "catalogue/import/supplier_list.h"

#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace vx::catalogue {

namespace {

// Kit_Name and Accessories.Id are Text(50).
constexpr int kKeyWidth = 50;
// Name and comment of an accessory take the description's start.
constexpr int kDescriptionWidth = 20;
// The least number of fields; further fields on a line are ignored.
constexpr int kFields = 9;

QString folded(const QString& s) { return s.toCaseFolded(); }

// A size field: "." is a thousands separator; what is left must be whole
// millimetres that a Long holds.
bool readSize(QString field, qint64* out)
{
    // "1.250" becomes "1250" here, before the digits are checked.
    field.remove(u'.');
    field = field.trimmed();
    // Ten characters are enough for 2147483647 and keep toLongLong far from overflow. A ten-digit
    // 2147483648 still passes here and is refused by the range check below.
    if (field.isEmpty() || field.size() > 10)
        return false;
    // Signs, commas and inner spaces are refused too, so a size is never negative.
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return false;
    const qint64 v = field.toLongLong();
    if (v > std::numeric_limits<int32_t>::max())
        return false;
    *out = v;
    return true;
}

// A quantity or price field: either decimal separator, as ValNum reads it,
// but a text that is no number is no 0.
bool readNumber(const QString& field, double* out)
{
    // *out is written only on success, so a refused field leaves the caller's value as it was.
    QString t = field.trimmed();
    t.replace(u',', u'.');
    const std::optional<double> v = vx::common::parseNumber(t, u'.');
    if (!v)
        return false;
    *out = *v;
    return true;
}

QString supplierText(const SupplierListServices& s, int n)
{
    // Without a langText callback the messages are still logged, just without their words.
    return s.langText ? s.langText(QString::fromLatin1(kSupplierListTexts), n) : QString();
}

int faultText(SupplierListFault f)
{
    switch (f) {
    case SupplierListFault::TooFewFields: return kTxtSupTooFewFields;
    case SupplierListFault::BadSize: return kTxtSupBadSize;
    case SupplierListFault::EmptyKit: return kTxtSupEmptyKit;
    case SupplierListFault::EmptyArticle: return kTxtSupEmptyArticle;
    case SupplierListFault::IdTooLong: return kTxtSupIdTooLong;
    case SupplierListFault::BadNumber: return kTxtSupBadNumber;
    case SupplierListFault::None: break;
    }
    return 0;
}

// The price list import's words, which this import shares.
void logFailure(const SupplierListServices& s, const QString& description)
{
    // The log is optional; without it a failure shows only in the caller's false result.
    if (s.log)
        s.log(QStringLiteral("Error UpdatePrices: ") + QStringLiteral(" - ") + description, 0);
}

// Replaces the contents of both work tables in one transaction of its own. It is committed before
// the catalogue is written, so a later failure there does not bring the old work rows back.
void fillWorkTables(vx::db::Database& work, const QList<SupplierLine>& lines, const SupplierCatalogue& cat)
{
    auto t = work.transaction();
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (s0, i0, i1, i2, i3, A1, s1, m0, a0) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto fill = [&](const QString& table, const QList<SupplierLine>& rows) {
        work.execute(QStringLiteral("DELETE FROM ") + table);
        const QString sql = insert.arg(table);
        for (const SupplierLine& l : rows)
            work.execute(sql, {l.kit, l.lFrom, l.lTo, l.hFrom, l.hTo, l.quantity, l.article, l.description, l.price});
    };
    fill(QStringLiteral("ReportTotal"), lines);
    // Report9 takes the adjusted lines of the last kit only, while ReportTotal takes the lines of
    // every kit as read. With no kits Report9 is just emptied.
    fill(QStringLiteral("Report9"), cat.kits.isEmpty() ? QList<SupplierLine>() : cat.kits.last().adjusted);
    t.commit();
}

// Inserts only, with no look for existing rows: uniqueness within the list comes from
// buildSupplierCatalogue, and the target is expected to hold none of these kits or accessories
// yet.
void writeCatalogue(vx::db::Database& db, const SupplierCatalogue& cat)
{
    const QString catalog = QString::fromLatin1(kSupplierCatalog);
    const QString money = QString::fromLatin1(kSupplierMoney);
    const QString variables = supplierKitVariables();
    auto t = db.transaction();
    for (const SupplierKit& k : cat.kits) {
        db.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Catalog, R_L, R_H, Brak_group, comment, del_flag, "
                                  "Variables) VALUES (?, ?, ?, ?, 0, '', 0, ?)"),
                   {k.name, catalog, k.R_L, k.R_H, variables});
        for (const SupplierCell& c : k.cells)
            db.execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, Price, money, "
                                      "accessories, Coment, color_flag, Color) VALUES (?, ?, ?, ?, ?, 0, ?, ?, '', 0, '')"),
                       {k.name, c.lMin, c.lMax, c.hMin, c.hMax, money, c.accessories});
    }
    for (const SupplierAccessory& a : cat.accessories) {
        const QString shortText = a.description.left(kDescriptionWidth);
        db.execute(QStringLiteral("INSERT INTO Accessories (Id, Name, Catalog, val_kod_m, Relation, Price, money, "
                                  "calc_kod_m, comment, del_flag, Cut_Flag, Brak_group, help_id, PDF_Help_File, "
                                  "color_flag, Color, \"Group\") "
                                  "VALUES (?, ?, ?, 'n', 1, ?, ?, 'n', ?, 0, 0, '', 0, '', 0, '', '')"),
                   {a.id, shortText, catalog, a.price, money, shortText});
    }
    t.commit();
}

}  // namespace

QString decodeSupplierList(const QByteArray& bytes, const QString& legacyCodePage)
{
    // Stateless makes a multi-byte sequence cut off at the end count as an error, instead of being
    // kept for a further call that never comes. Such a text then goes to the legacy code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // Left in place, the mark would become part of the first kit's name.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder legacy(legacyCodePage.toLatin1().constData());
    if (legacy.isValid())
        return legacy.decode(bytes);
    // Reached when Qt knows no decoder of that name. Latin-1 gives a character for every byte, so
    // some text always comes back.
    return QString::fromLatin1(bytes);
}

SupplierListRead parseSupplierList(const QString& text)
{
    SupplierListRead r;
    const QStringList rawLines = text.split(u'\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines.at(i);
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        if (raw.trimmed().isEmpty())
            continue;
        // Counted over the raw lines, blank and "MWError" ones included, so the number matches
        // what an editor shows.
        const int lineNumber = int(i + 1);
        auto fail = [&](SupplierListFault f, const QString& field = QString()) {
            // Lines already accepted are dropped, so a caller can't take a partly read list for a
            // whole one.
            r.lines.clear();
            r.fault = f;
            r.faultLine = lineNumber;
            r.faultField = field;
        };
        const QStringList f = raw.split(u'\t');
        // Must come before any f.at() below, which needs the index to exist.
        if (f.size() < kFields) {
            fail(SupplierListFault::TooFewFields);
            return r;
        }
        // Lines the supplier's program marks as failed are no articles.
        if (f.at(6).compare(QLatin1String("MWError"), Qt::CaseInsensitive) == 0)
            continue;
        SupplierLine l;
        l.lineNumber = lineNumber;
        l.kit = f.at(0);
        // In the order of fields 2 to 5, so index k here belongs to field index 1 + k.
        qint64* sizes[] = {&l.lFrom, &l.lTo, &l.hFrom, &l.hTo};
        for (int k = 0; k < 4; ++k) {
            if (!readSize(f.at(1 + k), sizes[k])) {
                fail(SupplierListFault::BadSize, f.at(1 + k));
                return r;
            }
        }
        // A quantity is needed; a price left empty is no price (0).
        if (!readNumber(f.at(5), &l.quantity)) {
            fail(SupplierListFault::BadNumber, f.at(5));
            return r;
        }
        // An empty price skips readNumber and keeps the 0 that SupplierLine starts with.
        if (!f.at(8).trimmed().isEmpty() && !readNumber(f.at(8), &l.price)) {
            fail(SupplierListFault::BadNumber, f.at(8));
            return r;
        }
        l.article = f.at(6);
        l.description = f.at(7);
        if (l.kit.isEmpty()) {
            fail(SupplierListFault::EmptyKit);
            return r;
        }
        if (l.article.isEmpty()) {
            fail(SupplierListFault::EmptyArticle);
            return r;
        }
        // When both are too long, the kit name is the one reported.
        if (l.kit.size() > kKeyWidth || l.article.size() > kKeyWidth) {
            fail(SupplierListFault::IdTooLong, l.kit.size() > kKeyWidth ? l.kit : l.article);
            return r;
        }
        r.lines << l;
    }
    return r;
}

QString supplierKitVariables()
{
    return QStringList{QStringLiteral("WngsCount=1"),        QStringLiteral("OpeningString = 6"),
                       QStringLiteral("Use_price_flag = 0"), QStringLiteral("Sprav_price_flag = 0"),
                       QStringLiteral("Composite_Flag = 0"), QStringLiteral("WngsCountComposite = 1"),
                       QStringLiteral("Handle_Flag = 0"),    QStringLiteral("Handle_Side = 0")}
        .join(QStringLiteral("\r\n"));
}

// Works in two passes: the first groups lines by kit and collects accessories, the second computes
// each kit's bounds, which needs all its lines. A kit's lines need not stand together in the list.
SupplierCatalogue buildSupplierCatalogue(const QList<SupplierLine>& lines)
{
    SupplierCatalogue cat;
    // Holds positions in cat.kits rather than pointers, since the list may move its items as it
    // grows.
    QHash<QString, qsizetype> kitIndex;
    QSet<QString> articles;
    for (const SupplierLine& l : lines) {
        const QString key = folded(l.kit);
        auto it = kitIndex.find(key);
        if (it == kitIndex.end()) {
            it = kitIndex.insert(key, cat.kits.size());
            SupplierKit k;
            k.name = l.kit;
            cat.kits << k;
        }
        cat.kits[*it].adjusted << l;
        // The first line of an article settles its spelling, description and price; differing
        // values on later lines are not used.
        if (!articles.contains(folded(l.article))) {
            articles.insert(folded(l.article));
            cat.accessories << SupplierAccessory{l.article, l.description, l.price};
        }
    }

    for (SupplierKit& k : cat.kits) {
        QList<SupplierLine>& rows = k.adjusted;
        // Every lower bound one less, then the smallest ones back: a range
        // that starts just above its neighbour's end starts at that end.
        qint64 minL = std::numeric_limits<qint64>::max();
        qint64 minH = std::numeric_limits<qint64>::max();
        // Two loops, because the smallest bound is known only after every row is lowered. Ranges
        // 300 to 600 and 601 to 900 first become 299 to 600 and 600 to 900; then 299 equals minL
        // and returns to 300, leaving 600 as the shared edge. A bound of 0 is its kit's smallest,
        // so it passes through -1 and ends at 0 again.
        for (SupplierLine& r : rows) {
            r.lFrom -= 1;
            r.hFrom -= 1;
            minL = std::min(minL, r.lFrom);
            minH = std::min(minH, r.hFrom);
        }
        for (SupplierLine& r : rows) {
            if (r.lFrom == minL)
                r.lFrom += 1;
            if (r.hFrom == minH)
                r.hFrom += 1;
        }
        // Maps used as sorted sets: the keys give each upper bound once and ascending; the bool
        // carries nothing.
        std::map<qint64, bool> lEnds, hEnds;
        std::map<std::tuple<qint64, qint64, qint64, qint64>, QString> cells;
        for (const SupplierLine& r : rows) {
            lEnds[r.lTo] = true;
            hEnds[r.hTo] = true;
            // Rows with the same four bounds share one cell. Its text opens with CR LF and gains
            // one "article=quantity" line per row, in list order, so an article listed twice gets
            // two lines.
            QString& text = cells[{r.lFrom, r.lTo, r.hFrom, r.hTo}];
            if (text.isEmpty())
                text = QStringLiteral("\r\n");
            text += r.article + u'=' + vx::vb::Str(r.quantity) + QStringLiteral("\r\n");
        }
        // minL is still the lowered value, so adding 1 gives the smallest bound as the list had
        // it. The two ranges above give "300|600|900".
        k.R_L = QString::number(minL + 1);
        for (const auto& e : lEnds)
            k.R_L += u'|' + QString::number(e.first);
        k.R_H = QString::number(minH + 1);
        for (const auto& e : hEnds)
            k.R_H += u'|' + QString::number(e.first);
        for (const auto& [key, text] : cells) {
            SupplierCell c;
            std::tie(c.lMin, c.lMax, c.hMin, c.hMax) = key;
            c.accessories = text;
            k.cells << c;
        }
    }
    return cat;
}

bool ImportHardwareCatalog(const QString& listPath, const QString& target, const SupplierListServices& s)
{
    if (listPath.isEmpty())
        return false;
    // Compared in lower case, so "LIST.TXT" is accepted.
    const QString ending = listPath.right(4).toLower();
    if (ending != QLatin1String(".txt") && ending != QLatin1String(".sxc")) {
        if (s.dialogs)
            s.dialogs->msgBox(s.langText ? s.langText(QStringLiteral("Tests"), 29) : QString(), vx::ui::vbOKOnly);
        return false;
    }
    const QString shown = QDir::toNativeSeparators(listPath);

    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        logFailure(s, supplierText(s, kTxtSupUnreadable) + shown);
        return false;
    }
    if (file.size() > s.maxFileBytes) {
        logFailure(s, supplierText(s, kTxtSupTooLarge) + shown);
        return false;
    }
    // Asks for one byte beyond the limit, so a file that grew after the size check is noticed
    // rather than silently cut. A file of exactly maxFileBytes is accepted.
    const QByteArray bytes = file.read(s.maxFileBytes + 1);
    file.close();
    if (bytes.size() > s.maxFileBytes) {
        logFailure(s, supplierText(s, kTxtSupTooLarge) + shown);
        return false;
    }

    const SupplierListRead read = parseSupplierList(decodeSupplierList(bytes));
    if (!read.ok()) {
        QString reason = supplierText(s, faultText(read.fault));
        if (!read.faultField.isEmpty())
            reason += read.faultField;
        logFailure(s, shown + supplierText(s, kTxtSupLine) + QString::number(read.faultLine) + QStringLiteral(": ")
                          + reason);
        return false;
    }
    // A list with only blank or "MWError" lines reads without fault and gives an empty catalogue;
    // the import then returns true with no catalogue rows added.
    const SupplierCatalogue cat = buildSupplierCatalogue(read.lines);

    // The work tables come first: if filling them throws, the target is not even opened. Only
    // DbError is turned into a logged failure; other exceptions reach the caller.
    try {
        if (s.workDb)
            fillWorkTables(*s.workDb, read.lines, cat);
        auto db = vx::db::Database::open(target);
        writeCatalogue(*db, cat);
        db->close();
    } catch (const vx::db::DbError& e) {
        logFailure(s, e.message());
        return false;
    }
    return true;
}

}  // namespace vx::catalogue

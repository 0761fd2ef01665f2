/*
 * Checks that the ids written inside catalogue texts exist in the tables they refer to, and that
 * priced rows have a listed currency and a price. Each test first loads the id sets it needs into
 * the object, then walks its table and hands the texts to the line checks, which look the ids up
 * and log what they do not find. The line checks load nothing themselves, so a set must be filled
 * before they run. A standard exception ends just the test it occurs in, which logs it and
 * returns. Only TestKits can write to the catalogue, and only when asked to.
 */
#include "catalogue/checks/references/catalogue_tests.h"

#include "catalogue/import/accessory_lines.h"
#include "catalogue/import/standard_walk.h"
#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <map>
#include <stdexcept>

namespace vx::catalogue {

namespace {

const QString kTests = QStringLiteral("Tests");

// (Tests, n) of the findings that have no text of their own elsewhere.
constexpr int kTextKitMissing = 15;   // after a kit size: its kit is not in Kits
constexpr int kTextNoAddRight = 22;   // adding asked for without "Add DBase"

// Ids are compared without regard to case, so both the stored keys and the looked-up id must pass
// through here; a lookup with a raw "Ab1" would miss the key "ab1".
QString fold(const QString& id)
{
    return id.toCaseFolded();
}

QString textOf(const QVariant& v)
{
    return common::valueText(v).value_or(QString());
}

// Blanks are not trimmed here, so a value of one space counts as filled, unlike in the tests that
// call trimBlanks first.
bool isEmptyValue(const QVariant& v)
{
    return common::isNull(v) || v.toString().isEmpty();
}

// The own-price flag of a Variables text: Use_price_flag as a number; a
// Null text reads as empty (flag 0).
double ownPriceFlag(const QVariant& variables)
{
    return common::ValNum(common::VarGet(QStringLiteral("Use_price_flag"), textOf(variables)));
}

// A database error carries its own message; the text of other exceptions is taken as being in the
// local 8-bit encoding.
QString describe(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromLocal8Bit(e.what());
}

// Throws instead of returning null, so a database that is not open ends up as one logged error
// line of the running test. Call it inside a test's try block.
db::Database& need(db::Database* db, const char* what)
{
    if (!db)
        throw std::runtime_error(std::string("the ") + what + " database is not open");
    return *db;
}

// Kit_Name -> the kit's Variables (Null kept as an invalid value).
QHash<QString, QVariant> kitVariables(db::Database& catalog)
{
    QHash<QString, QVariant> kits;
    auto rs = catalog.openRecordset(QStringLiteral("SELECT Kit_Name, Variables FROM Kits"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const QString key = fold(rs->value(0).toString());
        // When two kit names differ just in case, the first row read wins and later ones are
        // ignored.
        if (!kits.contains(key))
            kits.insert(key, rs->value(1));
    }
    return kits;
}

// The object texts of a standard's elements: (Tests, n) of the element,
// and for beams (Tests, 13) with an item text.
struct ObjectText {
    int text = 0;
    int item = -1;  // beams: the item's (Tests, n); 0 for the plain beam
};

// Turns an element's tag and leaf into text numbers. "F21B20" gives text 13 with item 48, and "B2"
// gives 7 for leaf 0 but 8 for leaf 1. The plain beam "B20" has item 0, which still marks it as a
// beam because other elements keep -1.
ObjectText objectText(const QString& tag, int leaf)
{
    static const QHash<QString, int> beams = {
        {QStringLiteral("B20"), 0},     {QStringLiteral("F21B20"), 48}, {QStringLiteral("F22B20"), 49},
        {QStringLiteral("F23B20"), 44}, {QStringLiteral("F24B20"), 45}, {QStringLiteral("F25B20"), 46},
        {QStringLiteral("F26B20"), 47}, {QStringLiteral("F27B20"), 18}, {QStringLiteral("F28B20"), 19},
        {QStringLiteral("F29B20"), 20}, {QStringLiteral("F30B20"), 21},
    };
    if (beams.contains(tag))
        return {13, beams.value(tag)};
    const bool later = leaf > 0;
    if (tag == u"B0")
        return {5};
    if (tag == u"B1")
        return {6};
    if (tag == u"B2")
        return {later ? 8 : 7};
    if (tag == u"B4")
        return {9};
    if (tag == u"B5")
        return {later ? 11 : 10};
    if (tag == u"B7")
        return {12};
    if (tag == u"B8")
        return {16};
    if (tag == u"B10")
        return {14};
    return {17};  // G11B10, the cell's other kind
}

}  // namespace

// The context borrows the databases and the log without owning them, so the program state and the
// log must outlive it and every CatalogueTests built from it. A database that is not open stays
// null here and is caught later by need.
CatalogueTestContext CatalogueTestContext::fromState(common::ProgramState& state, common::MessageLog& log)
{
    CatalogueTestContext c;
    c.catalog = state.CatalogDb.get();
    c.glazing = state.GlazingDb.get();
    c.config = state.ConfigDb.get();
    c.log = &log;
    c.currency = state.CurrencyText;
    c.mayAdd = state.Rights.AddDBase != 0;
    return c;
}

// Cuts up to seven fields off the front of the caller's text, which is changed: it ends up holding
// what went into the last field. With too few semicolons the remainder still goes to the eighth
// field, so "a;b;c" gives "a" and "b" in the first two, five empty ones, and "c" in the last.
// Semicolons after the seventh stay inside the eighth field.
std::array<QString, 8> Split_To_Fields(QString& text)
{
    std::array<QString, 8> fields;
    for (int i = 0; i < 7; ++i) {
        const qsizetype semi = text.indexOf(u';');
        if (semi < 0)
            continue;
        fields[size_t(i)] = text.left(semi);
        text = text.mid(semi + 1);
    }
    fields[7] = text;
    return fields;
}

CatalogueTests::CatalogueTests(CatalogueTestContext ctx) : m_ctx(std::move(ctx)) {}

// Without a log there is no state to take the language from, so the text is empty; log then drops
// its messages as well, while the line checks still return their lists.
QString CatalogueTests::T(int n) const
{
    return m_ctx.log ? common::LangText(m_ctx.log->state(), kTests, n) : QString();
}

void CatalogueTests::log(const QString& message, int code) const
{
    if (m_ctx.log)
        m_ctx.log->LogMessage(message, QString(), code, true);
}

// The query must select the id as its first column. A Null id is stored as the empty text.
CatalogueTests::IdSet CatalogueTests::loadIds(db::Database& db, const QString& sql) const
{
    IdSet ids;
    auto rs = db.openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        ids.insert(fold(textOf(rs->value(0))));
    return ids;
}

// Replaces the whole set. Each test that needs it calls this again, so ids added to the table
// since an earlier test are seen.
void CatalogueTests::loadAccessories()
{
    m_access = loadIds(need(m_ctx.catalog, "catalogue"), QStringLiteral("SELECT Id FROM Accessories"));
}

void CatalogueTests::loadKits()
{
    m_kits = loadIds(need(m_ctx.catalog, "catalogue"), QStringLiteral("SELECT Kit_Name FROM Kits"));
}

// ---------------------------------------------------------------- line checks

QStringList CatalogueTests::AccessTest(const QString& text, const QString& label)
{
    QStringList missing;
    for (const QString& id : accessoryLineIds(text)) {
        if (m_access.contains(fold(id)))
            continue;
        log(label + QStringLiteral(" - ") + id + u' ', 0);
        missing << id;
    }
    return missing;
}

// The widest of the line checks: an id may be an accessory, a kit or a glass. It relies on
// m_glasses, which TestGlassPac fills.
QStringList CatalogueTests::AccessKitGlasTest(const QString& text, const QString& label)
{
    QStringList missing;
    for (const QString& id : accessoryLineIds(text)) {
        const QString key = fold(id);
        if (m_access.contains(key) || m_kits.contains(key) || m_glasses.contains(key))
            continue;
        log(label + QStringLiteral(" - ") + id, 0);
        missing << id;
    }
    return missing;
}

QStringList CatalogueTests::AccessKitTest(const QString& text, const QString& label)
{
    QStringList missing;
    for (const QString& id : accessoryLineIds(text, true)) {
        // A blank before a colour "(" is no part of the name, for kits either.
        const QString key = fold(trimBlanks(id));
        if (m_access.contains(key) || m_kits.contains(key))
            continue;
        log(label + QStringLiteral(" - ") + id, 0);
        missing << id;
    }
    return missing;
}

// Checks the first four entries of a semicolon list and ignores further ones. Short lists are
// padded with empty entries, which are then skipped, so an empty side is no finding here.
QStringList CatalogueTests::ProfileTest(const QString& list, const QString& label)
{
    QStringList items = list.split(u';');
    while (items.size() < 4)
        items << QString();
    QStringList missing;
    // The messages follow this order, not the list's: if the second and third entries are both
    // unknown, the third is logged first.
    for (int i : {0, 2, 1, 3}) {
        const QString id = common::Extract_ID(items.at(i));
        const QString key = trimBlanks(id);
        if (key.isEmpty() || m_profiles.contains(fold(key)))
            continue;
        log(label + QStringLiteral(" - ") + id, 0);
        missing << id;
    }
    return missing;
}

// ---------------------------------------------------------------- the tests

void CatalogueTests::TestGlassPac()
{
    try {
        const QString t = T(1);
        db::Database& glazing = need(m_ctx.glazing, "glazing");
        loadAccessories();
        loadKits();
        m_glasses = loadIds(glazing, QStringLiteral("SELECT Id FROM glasses"));
        auto rs = glazing.openRecordset(QStringLiteral("SELECT Id, accessories FROM gl_packed ORDER BY Id"),
                                        db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString text = textOf(rs->value(1));
            if (trimBlanks(text).isEmpty())
                continue;
            AccessKitGlasTest(text, t + textOf(rs->value(0)) + QStringLiteral(" -> "));
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("Error TestGlassPac: ") + QStringLiteral(" - ") + describe(e), 0);
    }
}

// Works in two phases: the first reads the kit sizes and collects unknown accessory ids, the
// second adds them to Accessories if asked to. An error in the first phase returns before anything
// is written, with failed set and the ids found so far still in missing.
KitTestResult CatalogueTests::TestKits(bool addMissing)
{
    KitTestResult result;
    try {
        const QString t = T(2);
        db::Database& catalog = need(m_ctx.catalog, "catalogue");
        loadAccessories();
        const QHash<QString, QVariant> kits = kitVariables(catalog);
        auto rs = catalog.openRecordset(
            QStringLiteral("SELECT Kit_Name, Lmin, Lmax, Hmin, Hmax, accessories FROM Kit_types ORDER BY Kit_Name"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString text = textOf(rs->value(5));
            if (trimBlanks(text).isEmpty())
                continue;
            const QString kit = textOf(rs->value(0));
            const QString label = t + kit + QStringLiteral(" -> L") + textOf(rs->value(1)) + u'-' +
                                  textOf(rs->value(2)) + QStringLiteral(" x H") + textOf(rs->value(3)) + u'-' +
                                  textOf(rs->value(4)) + QStringLiteral(":  ");
            // The own price belongs to the kit in Kits, not to the size row, hence the lookup by
            // name. A kit with any flag other than 0 has its accessories skipped.
            const auto found = kits.constFind(fold(kit));
            if (found == kits.constEnd())
                log(label + T(kTextKitMissing), 0);  // checked as a kit with no own price
            else if (ownPriceFlag(found.value()) != 0)
                continue;
            result.missing += AccessTest(text, label);
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("Error TestKits: ") + QStringLiteral(" - ") + describe(e), 0);
        result.failed = true;
        return result;
    }
    if (!addMissing || result.missing.isEmpty())
        return result;
    // The right is looked at after the check, so the findings are logged and returned even when
    // adding is refused, and with nothing to add there is no refusal.
    if (!m_ctx.mayAdd) {
        log(T(kTextNoAddRight), 0);
        result.refused = true;
        return result;
    }
    // All adds or none; an id the table refuses (too long, empty) is left out.
    try {
        // The pointer can be used directly because need has already thrown, and the method
        // returned, if it was null.
        db::Database& catalog = *m_ctx.catalog;
        db::Transaction t = catalog.transaction();
        IdSet seen;
        QStringList added;
        for (const QString& id : std::as_const(result.missing)) {
            const QString key = fold(id);
            // An id often turns up in several kit sizes, and result.missing keeps the repeats. Of
            // "AB1" and "ab1" the first is inserted as written and the second is skipped.
            if (seen.contains(key))
                continue;
            seen.insert(key);
            // The inner transaction covers one row, so a refused insert can be undone alone while
            // the rows before it stay part of the outer transaction.
            db::Transaction one = catalog.transaction();
            try {
                catalog.execute(QStringLiteral("INSERT INTO Accessories (Id, val_kod_m, calc_kod_m, Relation, Price, money) "
                                               "VALUES (?, 'n', 'n', 1, 1, ?)"),
                                {id, m_ctx.currency});
                one.commit();
                added << id;
            } catch (const db::DbError& e) {
                // The row alone is refused; a failing file ends all adding.
                using K = db::DbError::Kind;
                if (e.kind() != K::FieldTooSmall && e.kind() != K::Required && e.kind() != K::DuplicateKey)
                    throw;
                one.rollback();
            }
        }
        t.commit();
        // Filled after the commit, so the caller never sees ids listed as added when the outer
        // transaction failed.
        result.added = added;
    } catch (const std::exception& e) {
        log(QStringLiteral("Error TestKits: ") + QStringLiteral(" - ") + describe(e), 0);
        result.failed = true;
    }
    return result;
}

// Checks three sections of each element: D2 for accessories, D1 for hardware and D0 for profiles,
// each with its own message prefix. The profile set, the accessories and the kits must all be
// loaded before the walk starts.
void CatalogueTests::TestStandard()
{
    try {
        const QString accPrefix = T(3), hwPrefix = T(50), profPrefix = T(4);
        db::Database& catalog = need(m_ctx.catalog, "catalogue");
        // One set covers beams, frames and wings, so a profile counts as known if it is in any of
        // the three tables, even if not in the one that fits the element.
        m_profiles = loadIds(catalog, QStringLiteral("SELECT Id FROM Beam UNION SELECT Id FROM Frame UNION SELECT Id FROM wing"));
        loadAccessories();
        loadKits();
        auto rs = catalog.openRecordset(QStringLiteral("SELECT Name, Corrections FROM Standart ORDER BY Name"),
                                        db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString name = textOf(rs->value(0));
            const QList<StandardSection> sections = standardSections(textOf(rs->value(1)));
            // Per element, in the walker's order; within it D2, D1, D0.
            for (qsizetype i = 0; i < sections.size();) {
                qsizetype end = i;
                std::map<QString, QString> bySection;
                // Groups neighbouring sections with the same tag and leaf into one element. The
                // first comparison is of sections[i] with itself, so end moves on by at least one
                // and the outer loop cannot stall. If a section name occurs twice in a group, the
                // later content replaces the earlier.
                while (end < sections.size() && sections[end].tag == sections[i].tag && sections[end].leaf == sections[i].leaf) {
                    bySection[sections[end].section] = sections[end].content;
                    ++end;
                }
                const ObjectText ot = objectText(sections[i].tag, sections[i].leaf);
                const bool beam = ot.item >= 0;
                // A beam's text carries its item in brackets: "F21B20" gives text 13 followed by
                // text 48 in brackets, and the plain beam gives text 13 with empty brackets.
                const QString object = beam ? T(13) + u'(' + (ot.item > 0 ? T(ot.item) : QString()) + u')' : T(ot.text);
                i = end;

                // Indexing the map yields an empty text for a section the element lacks, which the
                // blank test below then skips.
                const QString d2 = bySection[QStringLiteral("D2")];
                if (!trimBlanks(d2).isEmpty())
                    AccessKitTest(accessoryPart(d2), accPrefix + name + object);
                const QString d1 = bySection[QStringLiteral("D1")];
                // D1 is wrapped into a line of its own ending in "=1", so that it can go through
                // the same line parser as the accessory lines of D2.
                if (!trimBlanks(d1).isEmpty())
                    AccessKitTest(QStringLiteral("\r\n") + d1 + QStringLiteral("=1\r\n"), hwPrefix + name + object);
                const QString d0 = bySection[QStringLiteral("D0")];
                if (trimBlanks(d0).isEmpty())
                    continue;
                if (!beam) {
                    ProfileTest(d0, profPrefix + name + object);
                    continue;
                }
                // A beam's D0 is read as a single profile, not as a list of four. The message
                // shows the whole D0 text, not just the id taken from it.
                const QString id = trimBlanks(common::Extract_ID(d0));
                if (!id.isEmpty() && !m_profiles.contains(fold(id)))
                    log(profPrefix + name + object + QStringLiteral("- ") + d0, 0);
            }
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("Error TestStandard: ") + QStringLiteral(" - ") + describe(e), 0);
    }
}

// Shared by the sill, blind and mosquito tests, whose tables have the same three columns. The
// table name goes into the SQL text itself, since a name cannot be bound as a parameter, so pass
// fixed literals only. Rows with any own-price flag other than 0 are skipped, as for kits.
void CatalogueTests::addOnTest(const char* table, int text, const char* errorName)
{
    try {
        const QString t = T(text);
        db::Database& catalog = need(m_ctx.catalog, "catalogue");
        loadAccessories();
        auto rs = catalog.openRecordset(QStringLiteral("SELECT Id, accessories, Variables FROM %1 ORDER BY Id")
                                            .arg(QLatin1String(table)),
                                        db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString accessories = textOf(rs->value(1));
            if (trimBlanks(accessories).isEmpty() || ownPriceFlag(rs->value(2)) != 0)
                continue;
            AccessTest(accessories, t + textOf(rs->value(0)));
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("Error %1: ").arg(QLatin1String(errorName)) + QStringLiteral(" - ") + describe(e), 0);
    }
}

void CatalogueTests::TestSill() { addOnTest("Sill", 65, "TestSill"); }
void CatalogueTests::TestBlinds() { addOnTest("Blinds", 66, "TestBlinds"); }
void CatalogueTests::TestMosquito() { addOnTest("Mosquito", 67, "TestMosquito"); }

// Logs currency findings under code 1103 and price findings under 1101. Accessories, profiles and
// glazing are checked for the currency alone, in every row; kits, sills, mosquito and blinds are
// checked for both, but just where the own-price flag is exactly 1.
void CatalogueTests::TestMoney()
{
    try {
        db::Database& catalog = need(m_ctx.catalog, "catalogue");
        const IdSet currencies = loadIds(need(m_ctx.config, "configuration"), QStringLiteral("SELECT Id FROM money_group"));
        // An empty currency list is logged but does not stop the test, so every currency that is
        // filled in is then reported as unlisted too.
        if (currencies.isEmpty())
            log(T(43), 0);
        const QString noCurrency = T(33), unlisted = T(34), unlistedEnd = T(35), noPrice = T(42);

        // A row gets at most one currency message: an empty value is reported as having none and
        // is not looked up.
        auto checkCurrency = [&](const QString& head, const QVariant& currency) {
            if (isEmptyValue(currency))
                log(head + noCurrency, 1103);
            else if (!currencies.contains(fold(currency.toString())))
                log(head + unlisted + currency.toString() + unlistedEnd, 1103);
        };
        // Suits tables that hold the id and the currency in the columns Id and money; the prefix
        // is the text number that starts the message.
        auto plain = [&](db::Database& db, const char* table, int prefix) {
            const QString t = T(prefix);
            auto rs = db.openRecordset(QStringLiteral("SELECT Id, money FROM %1").arg(QLatin1String(table)),
                                       db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                checkCurrency(t + textOf(rs->value(0)), rs->value(1));
        };

        plain(catalog, "Accessories", 36);
        plain(catalog, "Beam", 32);
        plain(catalog, "Frame", 37);
        plain(catalog, "wing", 38);
        {
            const QString t = T(39);
            const QHash<QString, QVariant> kits = kitVariables(catalog);
            auto rs = catalog.openRecordset(
                QStringLiteral("SELECT Kit_Name, Lmin, Lmax, Hmin, Hmax, money, Price FROM Kit_types"),
                db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const QString kit = textOf(rs->value(0));
                const QString head = t + kit + QStringLiteral("(L") + textOf(rs->value(1)) + QStringLiteral(" - ") +
                                     textOf(rs->value(2)) + QStringLiteral("  H") + textOf(rs->value(3)) +
                                     QStringLiteral(" - ") + textOf(rs->value(4)) + QStringLiteral(") ");
                const auto found = kits.constFind(fold(kit));
                if (found == kits.constEnd()) {
                    log(head + T(kTextKitMissing), 0);  // not priced by a kit: nothing to check
                    continue;
                }
                // Stricter than the test in TestKits, which asks for any value but 0: with a flag
                // of 2 a kit is skipped there and here alike.
                if (ownPriceFlag(found.value()) != 1)
                    continue;
                checkCurrency(head, rs->value(5));
                if (common::isNull(rs->value(6)))
                    log(head + noPrice, 1101);
            }
        }
        db::Database& glazing = need(m_ctx.glazing, "glazing");
        plain(glazing, "gl_packed", 40);
        plain(glazing, "glasses", 41);
        {
            const QString t = T(68);
            auto rs = catalog.openRecordset(QStringLiteral("SELECT Id, Variables FROM Sill"), db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                // A sill keeps its currency and price as keys inside the Variables text, not in
                // columns, so both are read with VarGet.
                if (ownPriceFlag(rs->value(1)) != 1)
                    continue;
                const QString vars = textOf(rs->value(1));
                const QString head = t + textOf(rs->value(0)) + QStringLiteral(" - ");
                checkCurrency(head, common::VarGet(QStringLiteral("money"), vars));
                if (common::VarGet(QStringLiteral("Price"), vars).isEmpty())
                    log(head + noPrice, 1101);
            }
        }
        for (const auto& [table, prefix] : {std::pair{"Mosquito", 69}, std::pair{"Blinds", 70}}) {
            const QString t = T(prefix);
            auto rs = catalog.openRecordset(QStringLiteral("SELECT Id, money, Price, Variables FROM %1").arg(QLatin1String(table)),
                                            db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                if (ownPriceFlag(rs->value(3)) != 1)
                    continue;
                const QString head = t + textOf(rs->value(0)) + QStringLiteral(" - ");
                checkCurrency(head, rs->value(1));
                // Here an empty text counts as no price, as Null does, while a price of 0 passes.
                if (isEmptyValue(rs->value(2)))
                    log(head + noPrice, 1101);
            }
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("Error TestMoney: ") + QStringLiteral(" - ") + describe(e), 0);
    }
}

// ---------------------------------------------------------------- entry points

KitTestResult TestKits(const CatalogueTestContext& ctx, bool addMissing)
{
    // Uses an object of its own, so no id sets are shared with another run.
    return CatalogueTests(ctx).TestKits(addMissing);
}

// Runs all tests one after another on one object. The kit test is called with false, so this run
// adds nothing to the catalogue, and a test that fails with a standard exception does not keep the
// next ones from running.
void mnu_catalog_TestDatabases(const CatalogueTestContext& ctx)
{
    CatalogueTests tests(ctx);
    tests.TestGlassPac();
    tests.TestKits(false);
    tests.TestStandard();
    tests.TestSill();
    tests.TestBlinds();
    tests.TestMosquito();
    tests.TestMoney();
}

}  // namespace vx::catalogue

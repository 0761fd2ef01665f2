#pragma once
// The catalogue test (Catalog > TestDatabases): seven tests that list every
// dangling reference and missing price of the catalogue, glazing and currency
// data as lines of the message log. Only the kit test, asked to, adds the
// accessories its kit sizes name and the catalogue lacks.
//
// Ids are found as the database compares text, ignoring letter case. Each
// test reads the tables it searches once, when it starts: an accessory added
// by the kit test is still reported at each later kit size that names it.

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace vx::common {
class MessageLog;
struct ProgramState;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue {

struct CatalogueTestContext {
    db::Database* catalog = nullptr;
    db::Database* glazing = nullptr;
    db::Database* config = nullptr;  // money_group
    common::MessageLog* log = nullptr;
    QString currency = QStringLiteral("?");  // the currency of added accessories
    bool mayAdd = true;                      // the user's right "Add DBase"

    // The program's open databases, its currency and the user's right.
    static CatalogueTestContext fromState(common::ProgramState& state, common::MessageLog& log);
};

// What the kit test found, for callers that act on it (Replace_Form).
struct KitTestResult {
    QStringList missing;    // ids missing from the accessories, once per kit size naming them
    QStringList added;      // accessories added (adding asked for), each once
    bool refused = false;   // adding was asked for without "Add DBase": nothing added
    bool failed = false;    // the test ended on an error (logged); nothing added
};

// TestKits: checks the accessory lines of every kit size whose kit is not
// priced by itself. With addMissing (and "Add DBase") every missing
// accessory is added, once, as a minimal row priced 1 in ctx.currency; all
// adds are one transaction. The accessory-replacement window's "Add
// Accsessories" calls this with addMissing true.
KitTestResult TestKits(const CatalogueTestContext& ctx, bool addMissing);

// The menu command: TestGlassPac, TestKits (no adding), TestStandard,
// TestSill, TestBlinds, TestMosquito, TestMoney, in this order. A failure
// ends its own test only.
void mnu_catalog_TestDatabases(const CatalogueTestContext& ctx);

// Split_To_Fields: slots 0 to 6 take the text's items that end in ";", in
// order; slot 7 what is left. text keeps what went into slot 7.
std::array<QString, 8> Split_To_Fields(QString& text);

// The seven tests and the line checks they share, one object per run.
class CatalogueTests {
public:
    explicit CatalogueTests(CatalogueTestContext ctx);

    void TestGlassPac();
    KitTestResult TestKits(bool addMissing);
    void TestStandard();
    void TestSill();
    void TestBlinds();
    void TestMosquito();
    void TestMoney();

    // The line checks, over the sets the running test loaded. Each returns
    // the ids it reported.
    QStringList AccessTest(const QString& text, const QString& label);
    QStringList AccessKitGlasTest(const QString& text, const QString& label);
    QStringList AccessKitTest(const QString& text, const QString& label);
    QStringList ProfileTest(const QString& list, const QString& label);

private:
    using IdSet = QSet<QString>;  // case-folded ids
    QString T(int n) const;
    void log(const QString& message, int code) const;
    IdSet loadIds(db::Database& db, const QString& sql) const;
    void loadAccessories();
    void loadKits();
    void addOnTest(const char* table, int text, const char* errorName);

    CatalogueTestContext m_ctx;
    IdSet m_access, m_kits, m_glasses, m_profiles;
};

}  // namespace vx::catalogue

// Every mode lists its source table, imports a chosen key with what it
// names, and reloads the calling window.

#include "import_fixture.h"

namespace vx::catalogue::test {
namespace {

TEST_F(ImportFixture, EachModeListsImportsAndReloads)
{
    struct Case {
        int mode;
        const char* table;
        const char* key;
        const char* keyValue;
        int caption;
        // A record that comes along: table and key condition (null: none).
        const char* broughtTable;
        const char* broughtKey;
    };
    const Case cases[] = {
        {1, "Standart", "Name", "VX70 Window", 34, "Frame", "VF7001"},
        {2, "Frame", "Id", "VF7001", 35, "Brak_group", "PVC"},
        {3, "wing", "Id", "VW7101", 36, "Brak_group", "PVC"},
        {4, "Beam", "Id", "VM7201", 37, "Brak_group", "PVC"},
        {5, "Accessories", "Id", "ST-F70", 38, "Brak_group", "STEEL"},
        {6, "Kits", "Kit_Name", "TT-1W", 42, "Accessories", "HW-TT-BASE"},
        {7, "Sill", "id", "SL-150", 43, "Accessories", "SL-END"},
        {8, "Mosquito", "id", "MN-FIX", 45, nullptr, nullptr},
        {9, "Blinds", "id", "RB-37", 44, nullptr, nullptr},
        {10, "Colors", "id", "White", 47, nullptr, nullptr},
        {11, "ColorType", "Id", "WHITE", 46, nullptr, nullptr},
        {12, "Brak_group", "Id", "PVC", 48, nullptr, nullptr},
        {13, "groups", "Id", "PVC-PROF", 49, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        reloads.clear();
        for (const QString& name : cat().tableNames())
            if (name.compare(QStringLiteral("propertis"), Qt::CaseInsensitive) != 0)
                cat().execute(QStringLiteral("DELETE FROM ") + vx::db::sqlName(name));
        const QString table = QString::fromLatin1(c.table);
        const QString where = QString::fromLatin1(c.key) + QStringLiteral(" = ?");
        listMode(c.mode);
        EXPECT_EQ(controller->caption, t(c.caption));
        const int sourceRows =
            controller->source().database()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        EXPECT_EQ(controller->items.size(), sourceRows);
        EXPECT_TRUE(std::is_sorted(controller->items.begin(), controller->items.end(),
                                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
        choose({QString::fromLatin1(c.keyValue)});
        controller->CommImport_Click();
        EXPECT_EQ(count(table, where, {QString::fromLatin1(c.keyValue)}), 1);
        EXPECT_TRUE(stillSelected().isEmpty());
        if (c.broughtTable) {
            const QString keyColumn = QString::fromLatin1(c.broughtTable) == u"Kits" ? QStringLiteral("Kit_Name")
                                                                                      : QStringLiteral("Id");
            EXPECT_EQ(count(QString::fromLatin1(c.broughtTable), keyColumn + QStringLiteral(" = ?"),
                            {QString::fromLatin1(c.broughtKey)}),
                      1);
        }
        EXPECT_EQ(reloads, (QStringList{"load", "panel"}));
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    }
}

TEST_F(ImportFixture, TheSourceAndModeOutliveTheWindowAndAClosedCallerIsSkipped)
{
    listMode(2);
    controller->Form_Load();  // the window closed and opened again
    controller->start(5, caller());
    EXPECT_EQ(controller->caption, t(38));
    EXPECT_TRUE(controller->items.contains(QStringLiteral("ST-F70")));
    EXPECT_EQ(controller->Text1, sourcePath);

    callerOpen = false;
    choose({QStringLiteral("ST-F70")});
    controller->CommImport_Click();
    EXPECT_EQ(reloads, (QStringList{"panel"}));
}

TEST_F(ImportFixture, WithoutTheRightToAddNothingIsImported)
{
    struct Case {
        int mode;
        const char* key;
        bool standardRight;
    };
    const Case cases[] = {{5, "ST-F70", false}, {1, "VX70 Window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        state.Rights.AddDBase = c.standardRight ? 1 : 0;
        state.Rights.AddStandard = c.standardRight ? 0 : 1;
        logged.clear();
        codes.clear();
        listMode(c.mode);
        choose({QString::fromLatin1(c.key)});
        controller->CommImport_Click();
        EXPECT_EQ(count(c.mode == 1 ? QStringLiteral("Standart") : QStringLiteral("Accessories")), 0);
        EXPECT_EQ(errors(), QStringList{t(kTxtNoAddRight)});
    }
}

}  // namespace
}  // namespace vx::catalogue::test

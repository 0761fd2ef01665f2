// What the open catalogue holds, "Update existing" and the right to change
// decide whether a chosen record is added, overwritten or left as it is.

#include "import_fixture.h"

namespace vx::catalogue::test {
namespace {

TEST_F(ImportFixture, ConflictsOfAChosenRecord)
{
    editSource([](vx::db::Database& db) {
        db.execute(QStringLiteral("INSERT INTO Accessories (Id, Price, Brak_group) VALUES (?, 7, 'PVC')"),
                   {QStringLiteral("Q\"1'x")});
    });
    listMode(5);
    struct Case {
        const char* name;
        QStringList holdings;  // statements run on the open catalogue first
        bool update;
        bool mayChange;
        int mode;
        const char* id;
        bool result;
        QStringList notices;
        const char* check;     // a query on the open catalogue
        QVariant expected;
    };
    const QString addSteel = QStringLiteral("INSERT INTO Accessories (Id, Price, Brak_group) VALUES ('ST-F70', 9, 'STEEL')");
    const Case cases[] = {
        {"new", {}, false, true, 5, "ST-F70", true, {}, "SELECT Price FROM Accessories WHERE Id = 'ST-F70'", 2.1},
        {"held, not updated", {addSteel}, false, true, 5, "ST-F70", false, {"#7ST-F70#4"},
         "SELECT Price FROM Accessories WHERE Id = 'ST-F70'", 9.0},
        {"held, updated", {addSteel}, true, true, 5, "ST-F70", true, {},
         "SELECT Price FROM Accessories WHERE Id = 'ST-F70'", 2.1},
        {"held, no right to change", {addSteel}, true, false, 5, "ST-F70", false, {"#58ST-F70"},
         "SELECT Price FROM Accessories WHERE Id = 'ST-F70'", 9.0},
        {"held in other letter case", {"INSERT INTO Accessories (Id, Price) VALUES ('st-f70', 9)"}, false, true, 5,
         "ST-F70", false, {"#7ST-F70#4"}, "SELECT COUNT(*) FROM Accessories", 1},
        {"overwritten in other letter case takes the source's spelling",
         {"INSERT INTO Accessories (Id, Price) VALUES ('st-f70', 9)"}, true, true, 5, "ST-F70", true, {},
         "SELECT Id FROM Accessories", QStringLiteral("ST-F70")},
        {"held by another profile table", {"INSERT INTO wing (Id) VALUES ('vf7001')"}, false, true, 2, "VF7001", false,
         {"#52VF7001"}, "SELECT COUNT(*) FROM Frame", 0},
        {"an id with quotes", {}, false, true, 5, "Q\"1'x", true, {}, "SELECT Price FROM Accessories", 7.0},
        {"not in the source", {}, true, true, 5, "NOPE", false, {}, "SELECT COUNT(*) FROM Accessories", 0},
        {"a brought refuse group is only added",
         {"INSERT INTO Brak_group (Id, Brak) VALUES ('PVC', 11)"}, true, true, 2, "VF7001", true, {},
         "SELECT Brak FROM Brak_group WHERE Id = 'PVC'", 11.0},
        {"a price group's notice opens with two blanks",
         {"INSERT INTO groups (Id, discount) VALUES ('PVC-PROF', 1)"}, false, true, 13, "PVC-PROF", false,
         {"  PVC-PROF#4"}, "SELECT discount FROM groups", 1.0},
        {"a standard held, not updated", {"INSERT INTO Standart (Name, comment) VALUES ('VX70 WINDOW', 'mine')"},
         false, true, 1, "VX70 Window", false, {"#10VX70 Window#4"}, "SELECT comment FROM Standart",
         QStringLiteral("mine")},
        {"a standard held, updated without the right", {"INSERT INTO Standart (Name, comment) VALUES ('VX70 Window', 'mine')"},
         true, false, 1, "VX70 Window", false, {"#58VX70 Window"}, "SELECT comment FROM Standart",
         QStringLiteral("mine")},
        {"a kit held, not updated", {"INSERT INTO Kits (Kit_Name, comment) VALUES ('TT-1W', 'mine')"}, false, true, 6,
         "TT-1W", false, {"#10TT-1W#4"}, "SELECT comment FROM Kits", QStringLiteral("mine")},
        {"a kit held, updated, replaces its cells",
         {"INSERT INTO Kits (Kit_Name, comment) VALUES ('TT-1W', 'mine')",
          "INSERT INTO Kit_types (Kit_name, Lmin, accessories) VALUES ('TT-1W', 1, 'OWN=1')"},
         true, true, 6, "TT-1W", true, {"#10TT-1W#11"},
         "SELECT COUNT(*) FROM Kit_types WHERE accessories = 'OWN=1'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Accessories", "Frame", "wing", "Beam", "Brak_group", "groups", "Standart", "Kits",
                                  "Kit_types"})
            cat().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        for (const QString& sql : c.holdings)
            cat().execute(sql);
        logged.clear();
        codes.clear();
        ImportEnv env;
        env.catalogue = &cat();
        env.source = controller->source().database();
        env.log = [this](const QString& text, int code) {
            logged << text;
            codes << code;
        };
        env.text = [](int n) { return t(n); };
        env.update = c.update;
        env.mayChange = c.mayChange;
        env.mayChangeStandard = c.mayChange;
        ImportRun run(env);
        EXPECT_EQ(run.importItem(c.mode, QString::fromUtf8(c.id)), c.result);
        if (c.mode == 6) {
            // Only the kit's notice: its cells' accessories are not held.
            ASSERT_FALSE(notices().isEmpty());
            EXPECT_EQ(notices().first(), c.notices.first());
        } else {
            EXPECT_EQ(notices(), c.notices);
        }
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
        const QVariant got = cat().scalar(QString::fromLatin1(c.check));
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
        else
            EXPECT_EQ(got.toString(), c.expected.toString());
    }
}

TEST_F(ImportFixture, AnExistingItemStaysSelectedForTheNextRun)
{
    cat().execute(QStringLiteral("INSERT INTO Accessories (Id, Price) VALUES ('ST-F70', 9)"));
    listMode(5);
    choose({QStringLiteral("ST-F70"), QStringLiteral("ST-W70")});
    controller->CommImport_Click();
    EXPECT_EQ(stillSelected(), QStringList{"ST-F70"});
    controller->UpdateStand = true;
    controller->CommImport_Click();
    EXPECT_TRUE(stillSelected().isEmpty());
    EXPECT_DOUBLE_EQ(cat().scalar(QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'ST-F70'")).toDouble(), 2.1);
}

TEST_F(ImportFixture, AKitReplacesOrphanCellsOfItsName)
{
    cat().execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, accessories) VALUES ('DOOR-1', 5, 'OLD=1')"));
    listMode(6);
    choose({QStringLiteral("DOOR-1")});
    controller->CommImport_Click();
    EXPECT_EQ(count(QStringLiteral("Kit_types"), QStringLiteral("accessories = 'OLD=1'")), 0);
    EXPECT_EQ(count(QStringLiteral("Kit_types"), QStringLiteral("Kit_name = 'DOOR-1'")),
              controller->source().database()->scalar(QStringLiteral("SELECT COUNT(*) FROM Kit_types WHERE Kit_name = 'DOOR-1'")).toInt());
    // The door kit's cells name its accessories, whatever their condition.
    for (const char* id : {"HW-LOCK-D", "HW-HINGE-D", "HW-TT-LOCK"})
        EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id = ?"), {QString::fromLatin1(id)}), 1) << id;
}

}  // namespace
}  // namespace vx::catalogue::test

// A standard brings what its rules name; the kits that the imported texts
// name are offered at the end of the run and imported on Yes.

#include "import_fixture.h"

namespace vx::catalogue::test {
namespace {

TEST_F(ImportFixture, AStandardBringsItsProfilesAndAccessoriesAndNotesItsKit)
{
    // A reinforcement for coloured profiles that is no accessory of either catalogue.
    editSource([](vx::db::Database& db) {
        db.execute(QStringLiteral("UPDATE Standart SET Corrections = replace(Corrections, '<D8B0>ST-F70</D8B0>', "
                                  "'<D8B0>GALV</D8B0>') WHERE Name = 'VX70 Window'"));
    });
    listMode(1);
    choose({QStringLiteral("VX70 Window")});
    dialogs.queueMsgBox(vx::ui::vbNo);
    controller->CommImport_Click();
    EXPECT_EQ(count(QStringLiteral("Standart")), 1);
    for (const char* table : {"Frame", "wing"})
        EXPECT_GE(count(QString::fromLatin1(table)), 1) << table;
    EXPECT_EQ(count(QStringLiteral("Frame"), QStringLiteral("Id = 'VF7001'")), 1);
    EXPECT_EQ(count(QStringLiteral("wing"), QStringLiteral("Id = 'VW7101'")), 1);
    for (const char* id : {"FS-SCREW", "ST-F70", "EPDM-G1", "ST-W70"})
        EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id = ?"), {QString::fromLatin1(id)}), 1) << id;
    // Machining lines name no accessory.
    EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id IN ('D', 'L', 'SELF')")), 0);
    EXPECT_EQ(count(QStringLiteral("Brak_group"), QStringLiteral("Id = 'PVC'")), 1);
    // The hardware kit of the wing is noted, not imported on No.
    EXPECT_TRUE(controller->PendingSets.contains(QStringLiteral("#23TT-1W#24VX70 Window#13\r\n")))
        << controller->PendingSets.toStdString();
    EXPECT_EQ(count(QStringLiteral("Kits")), 0);
    ASSERT_FALSE(dialogs.calls.isEmpty());
    EXPECT_TRUE(dialogs.calls.last().prompt.endsWith(QStringLiteral("\r\n\r\n") + ImportController::setsQuestion()));
    // The same profile named four times is brought once and then held.
    EXPECT_TRUE(notices().contains(QStringLiteral("#30VF7001#31")));
    EXPECT_TRUE(notices().contains(QStringLiteral("VX70 Window#12 GALV#22")));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(ImportFixture, TheWalkBringsWhatEveryElementAndLeafNames)
{
    editSource([](vx::db::Database& db) {
        for (const char* id : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "SW0", "SW3", "F27"})
            db.execute(QStringLiteral("INSERT INTO Frame (Id) VALUES (?)"), {QString::fromLatin1(id)});
        const QString rules = QStringLiteral(
            "\r\n<B0>\r\n<D0B0>P1;P2;P3;P4;P5;P6;P7;P8(RAL);P9;P10</D0B0></B0>"
            "<B7><C0B7><D0C0B7>SW0</D0C0B7></C0B7><C3B7><D0C3B7>SW3</D0C3B7></C3B7></B7>"
            "<G11B10><D7G11B10>ST-W70</D7G11B10></G11B10>"
            "<F27B20><D0F27B20>F27</D0F27B20></F27B20>");
        db.execute(QStringLiteral("INSERT INTO Standart (Name, Corrections) VALUES ('ALL', ?)"), {rules});
    });
    listMode(1);
    choose({QStringLiteral("ALL")});
    controller->CommImport_Click();
    EXPECT_EQ(count(QStringLiteral("Frame")), 13);
    EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id = 'ST-W70'")), 1);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(ImportFixture, YesImportsTheNamedKitsAndThoseTheirCellsName)
{
    editSource([](vx::db::Database& db) {
        db.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Brak_group) VALUES ('CHAIN-A', 2.5)"));
        db.execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, accessories) VALUES ('CHAIN-A', ?)"),
                   {QStringLiteral("HW-STAY=1\r\nTT-2W=1")});
        db.execute(QStringLiteral("UPDATE Sill SET Accessories = ? WHERE id = 'SL-150'"),
                   {QStringLiteral("SL-END=2\r\nCHAIN-A=1\r\nchain-a=1")});
    });
    listMode(7);
    choose({QStringLiteral("SL-150")});
    controller->CommImport_Click();  // the question answered Yes
    EXPECT_EQ(controller->PendingSets, QStringLiteral("#23CHAIN-A#24\r\n#23chain-a#24\r\n"));
    EXPECT_EQ(count(QStringLiteral("Kits"), QStringLiteral("Kit_Name = 'CHAIN-A'")), 1);
    EXPECT_EQ(count(QStringLiteral("Kits"), QStringLiteral("Kit_Name = 'TT-2W'")), 1);
    EXPECT_GT(count(QStringLiteral("Kit_types"), QStringLiteral("Kit_name = 'TT-2W'")), 0);
    EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id = 'HW-STAY'")), 1);
    // A kit's refuse-group column is its scrap percentage: no group comes with it.
    EXPECT_DOUBLE_EQ(cat().scalar(QStringLiteral("SELECT Brak_group FROM Kits WHERE Kit_Name = 'CHAIN-A'")).toDouble(), 2.5);
    EXPECT_EQ(count(QStringLiteral("Kits")), 2);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(ImportFixture, AKitOfTheOpenCatalogueIsNotedAndLeftAlone)
{
    cat().execute(QStringLiteral("INSERT INTO Kits (Kit_Name, comment) VALUES ('TT-1W', 'mine')"));
    listMode(1);
    choose({QStringLiteral("VX70 Window")});
    controller->CommImport_Click();  // Yes
    EXPECT_TRUE(controller->PendingSets.contains(QStringLiteral("#25TT-1W#26VX70 Window#13")));
    EXPECT_TRUE(notices().contains(QStringLiteral("#32TT-1W#33")));
    EXPECT_EQ(cat().scalar(QStringLiteral("SELECT comment FROM Kits")).toString(), QStringLiteral("mine"));
}

TEST_F(ImportFixture, ARepeatedImportBringsWhatAStoppedRunLeftOut)
{
    // A run stopped after the standards were saved and before their kits
    // and accessories came: the standard alone is in the catalogue.
    const QString window = QStringLiteral("VX70 Window");
    listMode(1);
    {
        const QVariant rules =
            controller->source().database()->scalar(QStringLiteral("SELECT Corrections FROM Standart WHERE Name = ?"), {window});
        cat().execute(QStringLiteral("INSERT INTO Standart (Name, Corrections) VALUES (?, ?)"), {window, rules});
    }
    choose({window});
    dialogs.queueMsgBox(vx::ui::vbYes);
    controller->CommImport_Click();
    // The standard is kept as it is and stays chosen; what it names comes.
    EXPECT_TRUE(notices().contains(t(kTxtImported) + window + t(kTxtExistsEnd)));
    EXPECT_EQ(stillSelected(), QStringList{window});
    EXPECT_EQ(count(QStringLiteral("Standart")), 1);
    EXPECT_EQ(count(QStringLiteral("Frame"), QStringLiteral("Id = 'VF7001'")), 1);
    EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id = 'ST-F70'")), 1);
    EXPECT_EQ(count(QStringLiteral("Kits"), QStringLiteral("Kit_Name = 'TT-1W'")), 1);
    EXPECT_GT(count(QStringLiteral("Kit_types"), QStringLiteral("Kit_name = 'TT-1W'")), 0);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();

    // Once everything is there, a further run adds nothing.
    const int accessories = count(QStringLiteral("Accessories"));
    const int kits = count(QStringLiteral("Kits"));
    const int cells = count(QStringLiteral("Kit_types"));
    controller->CommImport_Click();  // Yes
    EXPECT_EQ(count(QStringLiteral("Accessories")), accessories);
    EXPECT_EQ(count(QStringLiteral("Kits")), kits);
    EXPECT_EQ(count(QStringLiteral("Kit_types")), cells);
}

TEST_F(ImportFixture, AFailedKitStepSaysWhatWasImportedAndWhatWasNot)
{
    editSource([](vx::db::Database& db) { db.execute(QStringLiteral("DROP TABLE Kit_types")); });
    listMode(1);
    choose({QStringLiteral("VX70 Window")});
    dialogs.queueMsgBox(vx::ui::vbYes);
    controller->CommImport_Click();
    EXPECT_EQ(count(QStringLiteral("Standart")), 1);
    EXPECT_EQ(count(QStringLiteral("Kits")), 0);
    ASSERT_EQ(errors().size(), 3) << errors().join(u'\n').toStdString();
    EXPECT_TRUE(errors().at(0).startsWith(QStringLiteral("Error ImportSets:  - "))) << errors().at(0).toStdString();
    EXPECT_EQ(errors().at(1), t(kTxtImportedBeforeKits) + QStringLiteral("VX70 Window"));
    // The wing's kit and the one its rules name for the second leaf.
    EXPECT_EQ(errors().at(2), t(kTxtKitsNotImported) + QStringLiteral("TT-1W, TT-2W"));
}

}  // namespace
}  // namespace vx::catalogue::test

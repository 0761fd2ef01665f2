/*
 * Exercises CatalogueDb against two real database files, a catalogue and a glazing one, that are
 * created and filled anew for each test. Profile, group, standard and own-price look-ups are
 * compared with the stored rows, and the lines collected from the log show which misses are
 * reported and which stay silent. Two table-driven tests change rows between look-ups, through the
 * fixture's connection or a second one on the same file, to prove that a remembered answer never
 * outlives the data behind it. Their cases run in order on one database, so each starts from what
 * the earlier ones left.
 */
#include "database/structure_source.h"
#include "geometry/catalogue_db.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using vx::database::DbKind;

namespace {

// GoogleTest builds a new fixture object for every test, so the updates and deletes one test makes
// are not seen by the next.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests that open a second connection repeat these two file names, so a name changed
        // here must be changed there too.
        const QString catalogPath = folder.filePath(QStringLiteral("catalog.mdb"));
        const QString glazingPath = folder.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createEmptyDatabase(DbKind::Catalog, catalogPath);
        vx::database::createEmptyDatabase(DbKind::Glazing, glazingPath);
        catalog = vx::db::Database::open(catalogPath);
        glazing = vx::db::Database::open(glazingPath);
        // The row holds no Optim2pc itself: its Variables name group G1, and the value comes from
        // that group's row in Group2. A full answer for P100 therefore depends on two tables.
        catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Dim_in, Dim_out, Relation, gasket, Catalog, Variables) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("P100"), 50.0, 10.0, 1.0, 1, QStringLiteral("CAT"),
                          QStringLiteral("Group2=G1")});
        catalog->execute(QStringLiteral("INSERT INTO wing (Id, Dim_in, Dim_out, Relation, gasket) VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("W70"), 70.0, 0.0, 1.0, 0});
        catalog->execute(QStringLiteral("INSERT INTO Beam (Id, Dim_in, Dim_out, Relation, gasket) VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("B60"), 60.0, 22.0, 1.0, 0});
        catalog->execute(QStringLiteral("INSERT INTO Group2 (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("G1"), QStringLiteral("Optim2pc=2.5")});
        // The D0B20 entry names no beam, so the answer for S1 has to come from B60 in the F21B20
        // part, whose Dim_out is 22.
        catalog->execute(QStringLiteral("INSERT INTO Standart (Name, Corrections) VALUES (?, ?)"),
                         {QStringLiteral("S1"), QStringLiteral("<B20><D0B20></D0B20></B20>"
                                                               "<F21B20><D0F21B20>B60</D0F21B20></F21B20>")});
        // The values are awkward on purpose of the checks below: 0.6 is expected back as 1, and
        // 0,3 with its decimal comma as 0.3.
        catalog->execute(QStringLiteral("INSERT INTO Blinds (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("BL1"), QStringLiteral("OwnFormula=0.6\r\nSmalGlFlag=1\r\nTextSmalGlass=0,3")});
        catalog->execute(QStringLiteral("INSERT INTO Blinds (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("BL2"), QStringLiteral("")});
        // An invalid QVariant binds as SQL NULL, which gives a row that exists but has no
        // Variables value. S12 below does the same for sills.
        catalog->execute(QStringLiteral("INSERT INTO Blinds (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("BL3"), QVariant()});
        catalog->execute(QStringLiteral("INSERT INTO Sill (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("S12"), QVariant()});
        catalog->execute(QStringLiteral("INSERT INTO Sill (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("S10"), QStringLiteral("OwnFormula=1")});
        // The stored id itself contains the parentheses. OwnFormula 1.5 is expected back as 1,
        // whereas rounding halves to even, as for Optim2pc, would give 2.
        glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, Variables) VALUES (?, ?)"),
                         {QStringLiteral("4-16-4(x)"), QStringLiteral("OwnFormula=1.5")});
        // The look-up gets a reference and a raw pointer, so both databases must be open by now
        // and stay alive as long as it does. The callback replaces message texts with their form
        // and number, which lets tests compare log lines without depending on any wording.
        lookup = std::make_unique<CatalogueDb>(*catalog, glazing.get(), [](const QString& form, int id) {
            return QStringLiteral("[%1 %2]").arg(form).arg(id);
        });
        log = vx::model::EngineLog([this](const vx::model::LogLine& l) { lines.append(l.text); });
    }

    // Members are destroyed in reverse order, so the look-up goes before the databases and the
    // databases before the folder that holds their files. Keep this order when adding members.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> catalog, glazing;
    std::unique_ptr<CatalogueDb> lookup;
    QStringList lines;
    vx::model::EngineLog log;
    // Value-initialised, so no slot names a profile and look-ups are answered from the tables
    // until a test fills one.
    ProfileRecs slots_{};
};

TEST_F(CatalogueTest, FindProfileFromTheTablesAndTheSlots)
{
    // The blanks around the code are trimmed and the colour stays in the returned Id, although the
    // row is stored as plain P100.
    ProfileRec r = lookup->Find_Profile(QStringLiteral(" P100(white) "), slots_, log);
    EXPECT_EQ(r.Id, QStringLiteral("P100(white)"));
    EXPECT_EQ(r.Dim_in, 50);
    EXPECT_EQ(r.Dim_out, 10);
    EXPECT_EQ(r.Catalog, QStringLiteral("CAT"));
    EXPECT_EQ(r.Gasket, 1);
    EXPECT_EQ(r.Group2, QStringLiteral("G1"));
    EXPECT_EQ(r.Optim2pc, 2);  // 2.5 goes to the even neighbour
    EXPECT_EQ(lookup->Find_Profile(QStringLiteral("P100()"), slots_, log).Id, QStringLiteral("P100"));
    EXPECT_EQ(lookup->Find_Profile(QStringLiteral("w70"), slots_, log).Dim_in, 70);  // case-blind like the tables
    // A size written as text with a decimal comma reads as its number.
    catalog->execute(QStringLiteral("UPDATE Frame SET Dim_out = '12,5' WHERE Id = 'P100'"));
    EXPECT_EQ(lookup->Find_Profile(QStringLiteral("P100(white)"), slots_, log).Dim_out, 12.5);

    // A slot holding the bare id answers whatever colour is asked for.
    slots_[SlotBeam].Id = QStringLiteral("P100");
    // 999 differs from the 50 in Frame, so the result shows that the slot is preferred to the
    // table.
    slots_[SlotBeam].Dim_in = 999;
    EXPECT_EQ(lookup->Find_Profile(QStringLiteral("P100(white)"), slots_, log).Dim_in, 999);

    // With nothing before the parenthesis there is no id to look for: the result is an empty
    // record and nothing is logged. The unknown id NOPE gives the same record but counts as an
    // error, so the log must still be empty between the two.
    EXPECT_EQ(lookup->Find_Profile(QStringLiteral(" (red)"), slots_, log), ProfileRec{});
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lookup->Find_Profile(QStringLiteral("NOPE"), slots_, log), ProfileRec{});
    EXPECT_EQ(lines, QStringList{QStringLiteral("[Calc 2]NOPE[Calc 3]")});
    EXPECT_EQ(log.ErrorCount, 1);
}

// A profile read once is answered again without the database, but any change
// to the tables it comes from, through this connection or another program's,
// is seen at the next look-up.
TEST_F(CatalogueTest, RepeatedProfilesFollowChangesToTheirTables)
{
    const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
    // A separate connection to the same file stands in for the other program; its writes do not
    // pass through the connection that the look-up uses.
    auto other = vx::db::Database::open(path);
    struct Case {
        const char* what;
        vx::db::Database* db;
        const char* sql;
        const char* code;
        double dimIn;
        int optim;
        const char* id;
    };
    // Order matters. Dim_in goes 50, 51, 52 and keeps 52 when only the group changes, while
    // Optim2pc goes from 2 to 4 with the Frame row untouched. After the delete P100 is unknown,
    // and the wing inserted next under the same id must replace that miss; it names no group, so
    // its Optim2pc is 0.
    const Case cases[] = {
        {"unchanged", nullptr, "", "P100(white)", 50, 2, "P100(white)"},
        {"another colour of a kept profile", nullptr, "", "P100(red)", 50, 2, "P100(red)"},
        {"no colour", nullptr, "", "p100", 50, 2, "P100"},
        {"frame changed here", catalog.get(), "UPDATE Frame SET Dim_in = 51 WHERE Id = 'P100'", "P100(white)", 51,
         2, "P100(white)"},
        {"frame changed by another program", other.get(), "UPDATE Frame SET Dim_in = 52 WHERE Id = 'P100'",
         "P100", 52, 2, "P100"},
        {"its group changed", other.get(), "UPDATE Group2 SET variables = 'Optim2pc=4' WHERE id = 'G1'", "P100",
         52, 4, "P100"},
        {"the frame deleted", catalog.get(), "DELETE FROM Frame WHERE Id = 'P100'",
         "P100", 0, 0, ""},
        {"the same id as a wing", catalog.get(),
         "INSERT INTO wing (Id, Dim_in, Dim_out, Relation, gasket) VALUES ('P100', 80, 0, 1, 0)", "P100(x)", 80,
         0, "P100(x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null db marks a case that only asks again, without changing any table.
        if (c.db)
            c.db->execute(QString::fromLatin1(c.sql));
        const ProfileRec r = lookup->Find_Profile(QString::fromLatin1(c.code), slots_, log);
        EXPECT_EQ(r.Dim_in, c.dimIn);
        EXPECT_EQ(r.Optim2pc, c.optim);
        EXPECT_EQ(r.Id, QString::fromLatin1(c.id));
    }
    // The deleted profile was reported unknown, once.
    EXPECT_EQ(log.ErrorCount, 1);
}

// Beams of standards and own prices answered again follow every change of
// their tables, made here or by another program.
TEST_F(CatalogueTest, KeptAnswersFollowChangesToTheirTables)
{
    auto otherCatalog = vx::db::Database::open(folder.filePath(QStringLiteral("catalog.mdb")));
    auto otherGlazing = vx::db::Database::open(folder.filePath(QStringLiteral("Glasses.mdb")));
    struct Case {
        const char* what;
        vx::db::Database* db;
        const char* sql;
        double beam;
        int16_t glassFormula;
        int16_t sillFormula;
    };
    // The beam column follows S1 through two tables: 22, then 30 when B60 itself changes, 0 once
    // the standard names B70, which does not exist yet, and 35 when B70 is added. That last step
    // leaves the standard alone, so a remembered 0 has to be dropped because of a change in Beam.
    const Case cases[] = {
        {"as stored", nullptr, "", 22, 1, 1},
        {"asked again", nullptr, "", 22, 1, 1},
        {"the beam changed here", catalog.get(), "UPDATE Beam SET Dim_out = 30 WHERE Id = 'B60'", 30, 1, 1},
        {"the standard changed by another program", otherCatalog.get(),
         "UPDATE Standart SET Corrections = '<B20><D0B20>B70</D0B20></B20>' WHERE Name = 'S1'", 0, 1, 1},
        {"its new beam added", otherCatalog.get(),
         "INSERT INTO Beam (Id, Dim_in, Dim_out, Relation, gasket) VALUES ('B70', 70, 35, 1, 0)", 35, 1, 1},
        {"the pack changed by another program", otherGlazing.get(),
         "UPDATE gl_packed SET Variables = 'OwnFormula=0' WHERE Id = '4-16-4(x)'", 35, 0, 1},
        {"the sill changed here", catalog.get(), "UPDATE Sill SET variables = '' WHERE id = 'S10'", 35, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.db)
            c.db->execute(QString::fromLatin1(c.sql));
        // All three questions are asked in every case, so a change to one table is also shown to
        // leave the other answers as they were.
        EXPECT_EQ(lookup->Standard_BeamPero(QStringLiteral("S1"), log), c.beam);
        EXPECT_EQ(lookup->IsGlassOwnPrice(QStringLiteral("4-16-4(x)"), log).OwnFormula, c.glassFormula);
        EXPECT_EQ(lookup->IsSillOwnPrice(QStringLiteral("S10"), log), c.sillFormula == 1);
    }
    // Even the case where the standard names a beam that is not there must log nothing.
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(CatalogueTest, GroupsStandardsAndOwnPrices)
{
    // 2.5 is read as 2 here as well. A null id and an unknown group both give 0 without a log
    // line.
    EXPECT_EQ(lookup->GetGroupPar(QStringLiteral("G1"), log), 2);
    EXPECT_EQ(lookup->GetGroupPar(QString(), log), 0);
    EXPECT_EQ(lookup->GetGroupPar(QStringLiteral("G9"), log), 0);

    EXPECT_EQ(lookup->Standard_BeamPero(QStringLiteral("S1"), log), 22);  // from F21B20
    EXPECT_EQ(lookup->Standard_BeamPero(QStringLiteral("S9"), log), 0);

    // The colour is dropped before the search, so BL1(white) finds BL1.
    EXPECT_EQ(lookup->IsBlindOwnPrice(QStringLiteral("BL1(white)"), log), (OwnPriceInfo{1, 1, 0.3}));
    EXPECT_EQ(lookup->IsBlindOwnPrice(QStringLiteral("BL2"), log), (OwnPriceInfo{0, 0, 0}));
    // An id without a row gives 0.5 as the third value, while the found row BL2 gives 0 there. No
    // row is stored for M1 either, so it gets the same defaults.
    EXPECT_EQ(lookup->IsBlindOwnPrice(QStringLiteral("BL9"), log), (OwnPriceInfo{0, 0, 0.5}));
    EXPECT_EQ(lookup->IsMosquitoOwnPrice(QStringLiteral("M1"), log), (OwnPriceInfo{0, 0, 0.5}));
    EXPECT_TRUE(lookup->IsSillOwnPrice(QStringLiteral("S10(white)"), log));
    EXPECT_FALSE(lookup->IsSillOwnPrice(QStringLiteral("S11"), log));
    // A glass pack id is searched as given, colour and all.
    EXPECT_EQ(lookup->IsGlassOwnPrice(QStringLiteral("4-16-4(x)"), log).OwnFormula, 1);
    EXPECT_EQ(lookup->IsGlassOwnPrice(QStringLiteral("4-16-4"), log), (OwnPriceInfo{0, 0, 0.5}));
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();

    // A found row whose Variables is Null (not merely empty) is an error of the test.
    EXPECT_EQ(lookup->IsBlindOwnPrice(QStringLiteral("BL3"), log), (OwnPriceInfo{0, 0, 0.5}));
    // S12 answers false just like the unknown S11; only the log line tells a Null from a missing
    // row.
    EXPECT_FALSE(lookup->IsSillOwnPrice(QStringLiteral("S12"), log));
    // The list is compared whole, so each Null must add exactly one line, in the order of the
    // calls.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Error IsBlindOwnPrice:  - Invalid use of Null"),
                                  QStringLiteral("Error IsSillOwnPrice:  - Invalid use of Null")}));
}

}  // namespace

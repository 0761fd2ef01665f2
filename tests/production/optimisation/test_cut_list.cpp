/*
 * Checks how cut pieces are gathered from bill-of-materials tables into Report6 (single pieces)
 * and Report60 (pairs). The fixture builds a work database and a catalogue in a temporary folder;
 * source() writes input rows, fill() runs fillPieces with the pairing rule read from the
 * catalogue, and dump() turns a result table into texts to compare. Case tables share one database
 * per test, so clear() has to run before a case writes its rows. Pairing is also run alone on
 * hand-written Report6 rows, and the last test makes each write of a fill fail in turn to see that
 * the tables keep their former content.
 */
#include "production/optimisation/cut_list.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "print_string_list.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::production;


namespace {

// A work database with empty report tables and a catalogue holding Group2.
class CutPiecesTest : public ::testing::Test {
public:
    // Declared before the databases: members are destroyed in reverse order, so both databases are
    // gone before the folder that holds their files.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> work;
    std::unique_ptr<vx::db::Database> catalog;

    // The work database is first created as a file with its report tables and then opened; the
    // catalogue starts empty and gets just the one table that pairing reads.
    void SetUp() override
    {
        const QString workPath = folder.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        catalog = vx::db::Database::create(folder.filePath(QStringLiteral("catalog.mdb")));
        catalog->execute(QStringLiteral("CREATE TABLE Group2 (Id TEXT, Variables TEXT)"));
        // G2 is the group whose pieces may be cut in pairs, G1 one whose pieces may not. The s25
        // texts in the tests below refer to these two ids.
        catalog->execute(QStringLiteral("INSERT INTO Group2 VALUES ('G2', 'Optim2pc=1'), ('G1', 'Optim2pc=0')"));
    }

    // Empties the inputs as well as both result tables, because rows left from one case would be
    // gathered or dumped again in the next. The catalogue is left as it is.
    void clear()
    {
        for (const char* t : {"Report1", "Report4", "Report5", "Report8", "Report10", "Report12", "Report14",
                              "Report6", "Report60"})
            work->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // A row of a bill-of-materials table from "column=value" pairs.
    void source(const char* table, const QList<QPair<QString, QVariant>>& cells)
    {
        // Names, marks and values grow in the same pass, so the n-th "?" is bound to the n-th
        // column. Table and column names go into the statement text, since a placeholder can stand
        // for a value but not for a name.
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : cells) {
            names << name;
            marks << QStringLiteral("?");
            values << value;
        }
        work->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(QLatin1String(table), names.join(u','), marks.join(u',')),
                      values);
    }

    // The rows of a table in stored order, the given columns joined by "|".
    QStringList dump(const char* table, const char* columns = "s0,s3,s4,a0,a1,a2,a5,a6,a8")
    {
        QStringList out;
        // Without the ORDER BY the row order would be undefined, and the expected lists depend on
        // it.
        auto rs = work->openRecordset(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(QLatin1String(columns), QLatin1String(table)),
            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                // Doubles go through QString::number, which drops a trailing ".0" and keeps six
                // significant digits: 2062.0 reads "2062", but a length of seven digits would turn
                // into exponent form.
                const QVariant v = rs->value(i);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // The pairing rule is built from the catalogue again on each call, so a change to Group2
    // counts from the next fill.
    PieceFillResult fill(const LoadGridOptions& options = {})
    {
        return fillPieces(*work, options, pairedGroupsOf(*catalog));
    }
};

// A Report1 row. The length is in metres while the result tables hold millimetres; a23 of 0 means
// a single piece, and rows with the same non-zero a23 form a pair. Keep the order of the cells:
// the arc case overwrites cell 1 (s2) by its position.
QList<QPair<QString, QVariant>> profileSide(double metres, double a23, double count, const QString& s3,
                                            const QString& s15 = {})
{
    return {{QStringLiteral("s0"), QStringLiteral("P1")}, {QStringLiteral("s2"), QStringLiteral("line")},
            {QStringLiteral("s3"), s3}, {QStringLiteral("s15"), s15}, {QStringLiteral("a0"), metres},
            {QStringLiteral("A1"), 45}, {QStringLiteral("A2"), 90}, {QStringLiteral("A5"), count},
            {QStringLiteral("a23"), a23}};
}

// A row for Report4, Report8 or Report10. Unlike in a profile row the piece count is in a3, and A5
// holds an angle of 90. With a17 = 1 a paired count is halved into pairs, with 0 it stays as it
// is. The raw material test overwrites cell 0 (s0) by position.
QList<QPair<QString, QVariant>> accessory(double metres, double a23, double count, double a17, const QString& s3,
                                          const QString& s15 = {})
{
    return {{QStringLiteral("s0"), QStringLiteral("A1")}, {QStringLiteral("s6"), QStringLiteral("optima")},
            {QStringLiteral("s3"), s3}, {QStringLiteral("s15"), s15}, {QStringLiteral("a0"), metres},
            {QStringLiteral("A5"), 90}, {QStringLiteral("a6"), 90}, {QStringLiteral("a3"), count},
            {QStringLiteral("a17"), a17}, {QStringLiteral("a23"), a23}};
}

// The code is the key followed by the other seven values, with a16 turned from metres into
// millimetres. Rounding works on the decimal value, half to even: 2.0625 gives 2062.5 and so 2062,
// 0.5015 gives 501.5 and so 502. An empty a16 leaves its place between the slashes empty instead
// of writing 0, which keeps the later fields in position. Without a key there is no code at all.
TEST(PieceMachiningCode, EightFieldsJoined)
{
    const QVariant none;
    struct Case {
        const char* name;
        MachiningCodeSource row;
        QString code;
    } cases[] = {
        {"example", {"12/3/7/1", 0, 1.25, 1, 0, 0, 2, 5}, "12/3/7/1/0/1250/1/0/0/2/5"},
        {"empty a16", {"12/3/7/1", 0, none, 1, 0, 0, 2, 5}, "12/3/7/1/0//1/0/0/2/5"},
        {"a16 half to even", {"1/1/1/0", 1, 2.0625, 0, 1, 1, 0, 0}, "1/1/1/0/1/2062/0/1/1/0/0"},
        {"a16 a decimal half", {"1/1/1/0", 1, 0.5015, 0, 1, 1, 0, 0}, "1/1/1/0/1/502/0/1/1/0/0"},
        {"empty key", {"", 0, 1.25, 1, 0, 0, 2, 5}, ""},
        {"null key", {none, 0, 1.25, 1, 0, 0, 2, 5}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Piece_Machining_Code(c.row), c.code) << c.name;
}

// In the expected rows a5 and a6 are the cuts and a8 the pieces they yield. Two profile sides of 3
// give 3 cuts and 6 pieces, one side alone 3 and 3. A halved accessory count of 5 gives 2 cuts
// with 4 pieces in Report60 and one single in Report6; a count of 1 makes no pair. Not halved, a
// count of 4 stays 4 cuts with 4 pieces.
TEST_F(CutPiecesTest, GathersSinglesAndPairsFromTheBillOfMaterials)
{
    struct Case {
        const char* name;
        // A function rather than ready rows, so that the inserts happen inside the loop, after
        // clear() has emptied the tables.
        std::function<void(CutPiecesTest&)> rows;
        QStringList report6, report60;
    } cases[] = {
        {"empty", [](CutPiecesTest&) {}, {}, {}},
        {"lengths half to even",
         [](CutPiecesTest& t) {
             // 2.0625 m is 2062.5 mm and goes down to 2062, while 2.1875 m is 2187.5 mm and goes
             // up to 2188: both to the even neighbour.
             t.source("Report1", profileSide(2.0625, 0, 1, "1/1/1/L"));
             t.source("Report1", profileSide(2.1875, 0, 1, "1/1/1/R"));
             // 0.5015 m times 1000 is 501.49999999999994 in binary: its
             // decimal value is a half, which goes to the even 502.
             t.source("Report1", profileSide(0.5015, 0, 1, "1/1/1/B"));
         },
         {"P1|1/1/1/L||2062|45|90|1|1|0", "P1|1/1/1/R||2188|45|90|1|1|0", "P1|1/1/1/B||502|45|90|1|1|0"},
         {}},
        {"arc never gathered",
         [](CutPiecesTest& t) {
             // Same row as a gathered single except for s2, so the missing result can only come
             // from "arc".
             auto arc = profileSide(1, 0, 1, "1/1/1/T");
             arc[1].second = QStringLiteral("arc");
             t.source("Report1", arc);
         },
         {},
         {}},
        {"key gives code",
         [](CutPiecesTest& t) { t.source("Report1", profileSide(1, 0, 2, "1/1/1/T", "1/1/1/2")); },
         {"P1|1/1/1/T|1/1/1/2/0/0/0/0/0/0/0|1000|45|90|2|2|0"},
         {}},
        {"profile pair of two sides",
         [](CutPiecesTest& t) {
             t.source("Report1", profileSide(1.2, 5, 3, "1/1/1/L", "1/1/1/1"));
             t.source("Report1", profileSide(1.2, 5, 3, "1/1/1/R", "1/1/1/3"));
         },
         {},
         {"P1|1/1/1/L|1/1/1/1/0/0/0/0/0/0/0|1200|45|90|3|3|6"}},
        {"profile pair of one row",
         [](CutPiecesTest& t) { t.source("Report1", profileSide(1.2, 5, 3, "1/1/1/L")); },
         {},
         {"P1|1/1/1/L||1200|45|90|3|3|3"}},
        {"accessory pair even",
         [](CutPiecesTest& t) { t.source("Report4", accessory(0.5, 7, 4, 1, "1/1/1/F")); },
         {},
         {"A1|1/1/1/F||500|90|90|2|2|4"}},
        {"accessory pair odd: whole pairs and one single",
         [](CutPiecesTest& t) { t.source("Report4", accessory(0.5, 7, 3, 1, "1/1/1/F")); },
         {"A1|1/1/1/F||500|90|90|1|1|0"},
         {"A1|1/1/1/F||500|90|90|1|1|2"}},
        {"sill accessory pair odd",
         [](CutPiecesTest& t) { t.source("Report10", accessory(0.5, 7, 5, 1, "1/1/1/F")); },
         {"A1|1/1/1/F||500|90|90|1|1|0"},
         {"A1|1/1/1/F||500|90|90|2|2|4"}},
        {"accessory pair of one piece",
         [](CutPiecesTest& t) { t.source("Report4", accessory(0.5, 7, 1, 1, "1/1/1/F")); },
         {"A1|1/1/1/F||500|90|90|1|1|0"},
         {}},
        {"accessory pair not halved",
         [](CutPiecesTest& t) { t.source("Report4", accessory(0.5, 7, 4, 0, "1/1/1/F")); },
         {},
         {"A1|1/1/1/F||500|90|90|4|4|4"}},
    };
    for (const Case& c : cases) {
        clear();
        c.rows(*this);
        const PieceFillResult r = fill();
        // ASSERT ends the whole test here, because the dumps say nothing about gathering once a
        // fill has failed.
        ASSERT_TRUE(r.ok) << c.name << r.error.toStdString();
        EXPECT_EQ(dump("Report6"), c.report6) << c.name;
        EXPECT_EQ(dump("Report60"), c.report60) << c.name;
    }
}

TEST_F(CutPiecesTest, PairRowsCarryBothPositionsAndCodes)
{
    source("Report1", profileSide(1.2, 5, 3, "1/1/1/L", "1/1/1/1"));
    source("Report1", profileSide(1.2, 5, 3, "1/1/1/R", "1/1/1/3"));
    source("Report4", accessory(0.5, 7, 4, 1, "1/1/2/F", "1/1/2/0"));
    ASSERT_TRUE(fill().ok);
    // s3 and s4 describe the first side, s5 and s6 the second. The profile pair takes them from
    // its two rows, the accessory pair repeats its one row. a7 carries the a23 of the source; a19
    // is 1 for the profile pair and 0 for the accessory pair. The codes differ too: the third
    // value after the key is 1 for the accessory and 0 for the profile.
    EXPECT_EQ(dump("Report60", "s3,s4,s5,s6,a7,a19"),
              (QStringList{"1/1/1/L|1/1/1/1/0/0/0/0/0/0/0|1/1/1/R|1/1/1/3/0/0/0/0/0/0/0|5|1",
                           "1/1/2/F|1/1/2/0/0/0/1/0/0/0/0|1/1/2/F|1/1/2/0/0/0/1/0/0/0/0|7|0"}));
}

// A row is dropped just when both options are on, and then only the Report1 row with a25 = 1. The
// Report4 row, which has a24 set as well, and the Report8 row stay in all three cases although
// their a25 is also 1.
TEST_F(CutPiecesTest, RestrictionLeavesOutRobotModules)
{
    struct Case {
        bool restrict, automaticExport;
        QStringList gathered;
    } cases[] = {
        {true, true, {"R4", "R8"}},
        {true, false, {"R1", "R4", "R8"}},
        {false, true, {"R1", "R4", "R8"}},
    };
    for (const Case& c : cases) {
        clear();
        auto r1 = profileSide(1, 0, 1, "R1");
        r1 << qMakePair(QStringLiteral("a25"), QVariant(1));
        source("Report1", r1);
        auto r4 = accessory(1, 0, 1, 0, "R4");
        r4 << qMakePair(QStringLiteral("a24"), QVariant(1)) << qMakePair(QStringLiteral("a25"), QVariant(1));
        source("Report4", r4);
        auto r8 = accessory(1, 0, 1, 0, "R8");
        r8 << qMakePair(QStringLiteral("a25"), QVariant(1));
        source("Report8", r8);
        // The options are filled by position: restriction, automatic export, use of raw materials.
        ASSERT_TRUE(fill({c.restrict, c.automaticExport, false}).ok);
        EXPECT_EQ(dump("Report6", "s3"), c.gathered) << c.restrict << c.automaticExport;
    }
}

// With the setting on, a raw material in s11 that differs from s0 takes its place, and the
// replaced code is appended to s3 so that it is not lost: "12/3/7/F" becomes "12/3/7/F/P1(W)". An
// s11 equal to s0 changes nothing. Apart from that, a row with a18 = 1 keeps its key in s15, which
// is empty for the others.
TEST_F(CutPiecesTest, RawMaterialsAndReinforcement)
{
    struct Case {
        const char* name;
        bool useRaw;
        QString s11;
        double a18;
        QString expected;  // s0|s3|a18|s15
    } cases[] = {
        {"raw material", true, "R7(W)", 0, "R7(W)|12/3/7/F/P1(W)|0|"},
        {"raw equal to code", true, "P1(W)", 0, "P1(W)|12/3/7/F|0|"},
        {"setting off", false, "R7(W)", 0, "P1(W)|12/3/7/F|0|"},
        {"reinforcement", false, "R7(W)", 1, "P1(W)|12/3/7/F|1|12/3/7/1"},
    };
    for (const Case& c : cases) {
        clear();
        auto row = accessory(1, 0, 1, 0, "12/3/7/F", "12/3/7/1");
        row[0].second = QStringLiteral("P1(W)");
        row << qMakePair(QStringLiteral("s11"), QVariant(c.s11)) << qMakePair(QStringLiteral("a18"), QVariant(c.a18));
        source("Report4", row);
        ASSERT_TRUE(fill({false, false, c.useRaw}).ok);
        EXPECT_EQ(dump("Report6", "s0,s3,a18,s15"), QStringList{c.expected}) << c.name;
    }
}

TEST_F(CutPiecesTest, PiecesThatCannotBeCutAreLeftOutAndNamed)
{
    source("Report1", profileSide(0, 0, 1, "zero"));
    source("Report1", profileSide(-1.5, 0, 1, "negative"));
    // 0.0004 m is 0.4 mm and rounds to 0, so the length has to be tested after rounding, not as it
    // stands in the source.
    source("Report1", profileSide(0.0004, 0, 1, "rounds to zero"));
    source("Report4", accessory(1, 0, -2, 0, "negative count"));
    // The a23 of 9 and a17 of 1 send this row down the path of halved pairs, where a negative
    // count must be caught as well.
    source("Report4", accessory(1, 9, -2, 1, "negative pair count"));
    source("Report4", accessory(1, 0, 0, 0, "no pieces"));
    source("Report1", profileSide(1, 0, 2, "good"));
    const PieceFillResult r = fill();
    ASSERT_TRUE(r.ok);
    QStringList named;
    // The reported length is the rounded one in millimetres, so -1.5 m is named as -1500.
    for (const LeftOutPiece& p : r.leftOut)
        named << QStringLiteral("%1 %2 %3 %4").arg(p.table, p.s3).arg(p.length).arg(p.count);
    EXPECT_EQ(named, (QStringList{"Report1 zero 0 1", "Report1 negative -1500 1", "Report1 rounds to zero 0 1",
                                  "Report4 negative count 1000 -2", "Report4 negative pair count 1000 -2"}));
    // A count of 0 is no fault; pairing drops the row.
    EXPECT_EQ(dump("Report6", "s3"), QStringList{"good"});
    EXPECT_TRUE(dump("Report60").isEmpty());
}

// Report6 rows written directly, then paired.
TEST_F(CutPiecesTest, PairingPhases)
{
    // One row of Report6 as gathering would leave it, with the length already in millimetres. s25
    // starts with the group id, which ends at the first semicolon.
    struct Piece {
        QString s3;
        double a0, a2, a5;
        QString s25;
        QString s4 = {};
    };
    // A count in a paired group moves in twos: 5 becomes 2 cuts with 4 pieces and leaves 1.
    // Leftover singles of equal length and angles are then joined across different s3, the later
    // row becoming the first side: a and b give "b|kb|a|ka". In a group that is not paired, equal
    // rows merge two at a time and a merged row is not merged again, so four singles end as 2 and
    // 2, not as 4.
    struct Case {
        const char* name;
        QList<Piece> report6;
        QStringList left6;  // s3|a5|a6
        QStringList made60; // s3|s4|s5|s6|a5|a6|a8
    } cases[] = {
        {"four of a paired group move whole", {{"a", 1000, 90, 4, "G2;1;Saw"}}, {}, {"a||a||2|2|4"}},
        {"five leave one", {{"a", 1000, 90, 5, "G2;1;Saw"}}, {"a|1|1"}, {"a||a||2|2|4"}},
        {"two singles pair",
         {{"a", 1000, 90, 1, "G2;1;Saw", "ka"}, {"b", 1000, 90, 1, "G2;1;Saw", "kb"}},
         {},
         {"b|kb|a|ka|1|1|2"}},
        {"three singles: the third stays",
         {{"a", 1000, 90, 1, "G2;1;Saw"}, {"b", 1000, 90, 1, "G2;1;Saw"}, {"c", 1000, 90, 1, "G2;1;Saw"}},
         {"c|1|1"},
         {"b||a||1|1|2"}},
        {"different angle: no pair",
         {{"a", 1000, 90, 1, "G2;1;Saw"}, {"b", 1000, 45, 1, "G2;1;Saw"}},
         {"a|1|1", "b|1|1"},
         {}},
        {"group not paired: merged two at a time",
         {{"a", 1000, 90, 1, "G1;1;Saw"}, {"a", 1000, 90, 1, "G1;1;Saw"}, {"a", 1000, 90, 1, "G1;1;Saw"}},
         {"a|2|2", "a|1|1"},
         {}},
        {"four equal of a group not paired",
         {{"a", 1000, 90, 1, "G1;1;Saw"}, {"a", 1000, 90, 1, "G1;1;Saw"}, {"a", 1000, 90, 1, "G1;1;Saw"},
          {"a", 1000, 90, 1, "G1;1;Saw"}},
         {"a|2|2", "a|2|2"},
         {}},
        {"group id without separator", {{"a", 1000, 90, 4, "G2"}}, {"a|4|4"}, {}},
        {"unknown group", {{"a", 1000, 90, 4, "G9;1;Saw"}}, {"a|4|4"}, {}},
        {"equal rows of a paired group merge, then pair",
         {{"a", 1000, 90, 1, "G2;1;Saw"}, {"a", 1000, 90, 1, "G2;1;Saw"}},
         {},
         {"a||a||1|1|2"}},
    };
    for (const Case& c : cases) {
        clear();
        for (const Piece& p : c.report6)
            work->execute(QStringLiteral("INSERT INTO Report6 (s0, s3, s4, s25, a0, a1, a2, a5, a6) "
                                         "VALUES ('P1', ?, ?, ?, ?, 90, ?, ?, ?)"),
                          {p.s3, p.s4, p.s25, p.a0, p.a2, p.a5, p.a5});
        // Called directly, without fillPieces, so the cases see the pairing step alone.
        Report6_2_Report60(*work, pairedGroupsOf(*catalog));
        EXPECT_EQ(dump("Report6", "s3,a5,a6"), c.left6) << c.name;
        EXPECT_EQ(dump("Report60", "s3,s4,s5,s6,a5,a6,a8"), c.made60) << c.name;
    }
}

// The value must equal 1 as a number, with comma or point as decimal sign: "1,0" counts, 2 does
// not.
TEST_F(CutPiecesTest, PairedGroupReadsOptim2pcAsANumber)
{
    struct Case {
        const char* variables;
        bool paired;
    } cases[] = {
        {"Optim2pc=1", true}, {"Optim2pc=1,0", true}, {"Optim2pc=1.0", true}, {"Optim2pc=2", false},
        {"Optim2pc=0", false}, {"Other=1", false},    {"", false},
    };
    for (const Case& c : cases) {
        catalog->execute(QStringLiteral("DELETE FROM Group2"));
        catalog->execute(QStringLiteral("INSERT INTO Group2 VALUES ('g7', ?)"), {QString::fromLatin1(c.variables)});
        const PairedGroupTest paired = pairedGroupsOf(*catalog);
        // The catalogue holds "g7" and the piece says "G7", so ids match regardless of case.
        // Without a semicolon there is no group id, and the answer is no even for a paired group.
        EXPECT_EQ(paired(QStringLiteral("G7;1;Saw")), c.paired) << c.variables;
        EXPECT_FALSE(paired(QStringLiteral("G7"))) << c.variables;
    }
}

TEST_F(CutPiecesTest, AFailedFillChangesNothing)
{
    // What the tables held before: a fill of other pieces.
    source("Report1", profileSide(1.5, 0, 1, "old"));
    ASSERT_TRUE(fill().ok);
    const QStringList before6 = dump("Report6"), before60 = dump("Report60");
    clear();
    work->execute(QStringLiteral("INSERT INTO Report6 (s0, s3, a0, a5, a6) VALUES ('P1', 'old', 1500, 1, 1)"));
    // The state that each failed fill below has to leave behind: one old row in Report6 and
    // nothing in Report60.
    const QStringList kept6 = dump("Report6");

    // The mix makes the fill write in its different ways: singles, a pair of two sides, an odd
    // accessory count that goes to both tables, and a G2 row of 4 that the pairing step has to
    // move.
    source("Report1", profileSide(1.2, 0, 2, "s1", "1/1/1/1"));
    source("Report1", profileSide(1.2, 0, 1, "s2"));
    source("Report1", profileSide(1.2, 5, 3, "p1"));
    source("Report1", profileSide(1.2, 5, 3, "p2"));
    source("Report4", accessory(0.5, 7, 3, 1, "acc"));
    auto pairedRow = profileSide(0.9, 0, 4, "g");
    pairedRow << qMakePair(QStringLiteral("s25"), QVariant(QStringLiteral("G2;1;Saw")));
    source("Report1", pairedRow);

    // Arms the write counter with a number that the fill does not reach, so this run succeeds and
    // shows how many writes a full fill takes.
    vx::db::failNthWrite(1000000);
    {
        const PieceFillResult r = fill();
        ASSERT_TRUE(r.ok);
    }
    const int64_t writes = vx::db::writesCounted();
    vx::db::failNthWrite(0);
    // With no writes counted the loop below would not run once and the test would pass without
    // testing anything.
    ASSERT_GT(writes, 5);
    const QStringList done6 = dump("Report6"), done60 = dump("Report60");

    for (int64_t n = 1; n <= writes; ++n) {
        // Puts the tables back to the starting state before the fault is armed, so that these
        // statements neither fail nor use up the count.
        work->execute(QStringLiteral("DELETE FROM Report6"));
        work->execute(QStringLiteral("DELETE FROM Report60"));
        work->execute(QStringLiteral("INSERT INTO Report6 (s0, s3, a0, a5, a6) VALUES ('P1', 'old', 1500, 1, 1)"));
        vx::db::failNthWrite(n);
        const PieceFillResult r = fill();
        // Disarmed before the checks and the next round, so that a fault not yet used up cannot
        // hit the statements that set up the tables.
        vx::db::failNthWrite(0);
        EXPECT_FALSE(r.ok) << n;
        EXPECT_FALSE(r.error.isEmpty()) << n;
        // Compared with the old row, not with an empty table: a fill that deleted or added rows
        // before failing has to have both undone.
        EXPECT_EQ(dump("Report6"), kept6) << n;
        EXPECT_TRUE(dump("Report60").isEmpty()) << n;
    }
    // The same fill without a fault gives the same tables again.
    const PieceFillResult again = fill();
    ASSERT_TRUE(again.ok);
    // This fill starts from the same old row as the counted one, as the last failed round left it
    // there, so the two results can be compared directly.
    EXPECT_EQ(dump("Report6"), done6);
    EXPECT_EQ(dump("Report60"), done60);
    // Confirms that the first fill really wrote its one single piece and no pair.
    EXPECT_FALSE(before6.isEmpty());
    EXPECT_TRUE(before60.isEmpty());
}

}  // namespace

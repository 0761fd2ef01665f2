/*
 * Runs the controller of the cutting window without a window: the tests put rows into a real work
 * database, call the command methods and read back the tables, the shared model and the recorded
 * message boxes. A fill spreads the rows of Report1 over Report6 for single cutting and Report60
 * for paired cutting, the list and grid then show one of these two, and Save writes grid lines
 * back to Report6. Subsystems such as the cutting run, the import and the plan view are reached
 * through hooks, which the tests replace with lambdas. The controller is handed its services and
 * hooks when it is built, so a test that changes them calls make() again before the command under
 * test.
 */
#include "production/optimisation/optima_window_controller.h"

#include "common/common_fixture.h"
#include "database/structure_source.h"
#include "platform/db/write_fault.h"
#include "print_string_list.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::production;

namespace optima_window_test {

// A line as typed into the grid: no row behind it.
OptimaPieceLine typedLine(const QString& count, const QString& length, const QString& angle1, const QString& angle2,
                          const QString& position)
{
    OptimaPieceLine line;
    line.count = count;
    line.length = length;
    line.angle1 = angle1;
    line.angle2 = angle2;
    line.position = position;
    return line;
}

// A work database with the report tables, a catalogue with Group2 and the
// shipped texts, under one controller.
class OptimaWindowTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the controller goes first, then the model and
    // databases it was given, and this fixture, whose folder holds the database files, goes last.
    // Keep that order when adding members.
    vx::test::CommonFixture f;
    // Pins the decimal separator, since cells and totals are compared as text and "12.5" would
    // otherwise depend on the machine's settings.
    vx::test::DecimalSeparatorScope separator{u'.'};
    std::unique_ptr<vx::db::Database> work;
    std::unique_ptr<vx::db::Database> catalog;
    OptimaModel model{f.settings};
    // Empty unless a test fills it; a command whose hook is empty answers with text 8 instead of
    // acting.
    OptimaWindowHooks hooks;
    // Read only in make(), so setting it has no effect until the controller is built again.
    bool metal = false;
    std::unique_ptr<OptimaWindowController> c;

    void SetUp() override
    {
        const QString workPath = f.folder.filePath(QStringLiteral("pieces.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        catalog = vx::db::Database::create(f.folder.filePath(QStringLiteral("catalog.mdb")));
        catalog->execute(QStringLiteral("CREATE TABLE Group2 (Id TEXT, Variables TEXT)"));
        catalog->execute(QStringLiteral("INSERT INTO Group2 VALUES ('G2', 'Optim2pc=1')"));
        // The number is part of the text, so a message beginning "Told 3:" shows that text 3 was
        // chosen and not a neighbour.
        for (int n = 1; n <= 16; ++n)
            vx::test::addLanguageRow(*f.state.LangDb, "OptimaWindow", n, {QStringLiteral("Told %1:").arg(n)});
        vx::test::addLanguageRow(*f.state.LangDb, "Optima_l_Form", 38, {QStringLiteral("Store documents?")});
        vx::test::addLanguageRow(*f.state.LangDb, "Optima_l_Form", 107, {QStringLiteral("Not on the plan:")});
        // The texts are built once their rows are in the language database, and the controller
        // comes last because it takes pointers to the databases opened above.
        f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
        make();
    }
    // Replaces the controller but leaves the model and both databases as they are, so rows, list
    // entries and grid lines prepared earlier are still there for the new one.
    void make()
    {
        OptimaWindowServices s;
        s.work = work.get();
        s.catalog = catalog.get();
        s.log = f.log.get();
        s.metalByProfiles = metal;
        s.automaticExport = true;
        c = std::make_unique<OptimaWindowController>(model, s, hooks);
    }

    // Expected messages go through the same lookup as the fixture's texts, so the tests compare
    // text numbers and not wording.
    QString own(int n) { return vx::common::LangText(f.state, QStringLiteral("OptimaWindow"), n); }

    // Adds one piece with fixed angles 45 and 90 and writes the count to both A5 and a6. An a18 of
    // 1 makes it a row that the metal mode leaves out. Only the table name is pasted into the SQL;
    // the values are bound.
    void row(const char* table, const QString& s0, double a0, double count, const QString& s3 = QString(),
             double a18 = 0)
    {
        work->execute(QStringLiteral("INSERT INTO %1 (s0, s3, a0, A1, A2, A5, a6, a18) VALUES (?, ?, ?, 45, 90, ?, ?, ?)")
                          .arg(QLatin1String(table)),
                      {s0, s3, a0, count, count, a18});
    }
    // Gives one string per row with the cells joined by bars. Sorting by s0, a0 and then rowid
    // keeps the order fixed even for rows of equal length. Doubles are shortened, so 900.0 reads
    // "900", and a NULL looks the same as an empty text.
    QStringList dump(const char* table, const char* columns = "s0,s3,s4,s25,a0,a1,a2,a5,a6,a18,a19")
    {
        QStringList out;
        auto rs = work->openRecordset(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY s0, a0, rowid").arg(QLatin1String(columns), QLatin1String(table)),
            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // A ticked entry gets a "+", so expecting a plain "A" also checks that A is not ticked.
    QStringList codes() const
    {
        QStringList out;
        for (const auto& e : model.profiles)
            out << e.code + (e.ticked ? QStringLiteral("+") : QString());
        return out;
    }
    // Joins the five cells of a line with four bars, so an empty line reads "||||".
    QStringList lines() const
    {
        QStringList out;
        for (const auto& l : model.pieceLines)
            out << QStringList{l.count, l.length, l.angle1, l.angle2, l.position}.join(u'|');
        return out;
    }
    // Picks the message boxes out of all recorded dialog calls. The calls pile up until a test
    // clears f.dialogs.calls, so counts cover everything since the last clear.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& call : f.dialogs.calls)
            if (call.kind == QLatin1String("msgBox"))
                out << call.prompt;
        return out;
    }
    // Turns a code into the list index that List1_Click takes. The index holds only until the list
    // is loaded again; -1 means the code is not listed.
    int entryOf(const QString& code) const
    {
        for (int i = 0; i < model.profiles.size(); ++i)
            if (model.profiles[i].code == code)
                return i;
        return -1;
    }
};

TEST_F(OptimaWindowTest, LoadListTakesTheDistinctProfilesOfTheModesTable)
{
    // B goes in before A, and A has two rows of different length, so the expected "A", "B" shows
    // both the sorting and that a code is listed once.
    row("Report6", "B", 900, 1);
    row("Report6", "A", 800, 1);
    row("Report6", "A", 700, 2);
    row("Report6", "M", 500, 1, QString(), 1);  // reinforcement only
    row("Report60", "P", 600, 1);
    const struct {
        bool paired, metal;
        QStringList expected;
    } cases[] = {
        {false, false, {"A", "B", "M"}},
        {false, true, {"A", "B"}},
        {true, false, {"P"}},
        {true, true, {"P"}},
    };
    for (const auto& k : cases) {
        // The ticked leftover shows that loading replaces the list instead of adding to it, and
        // that the new entries start unticked.
        model.profiles = {{QStringLiteral("old"), true}};
        LoadList(model, *work, k.paired, k.metal);
        EXPECT_EQ(codes(), k.expected) << k.paired << k.metal;
    }
    // An empty table has to give an empty list, not leave the "P" of the last round standing.
    work->execute(QStringLiteral("DELETE FROM Report60"));
    LoadList(model, *work, true, false);
    EXPECT_TRUE(model.profiles.isEmpty());
}

TEST_F(OptimaWindowTest, FillGathersPairsListsAndStartsTheWindowAfresh)
{
    // Lengths in Report1 are a thousandth of those in Report6: 1.2 comes out as 1200. The two 70-3
    // rows share the a23 value 7 and become one row of Report60 with a count of 1 and 2 in a8.
    // 70-2 differs by its a25 of 1, which drops it once the window counts as opened.
    work->execute(QStringLiteral(
        "INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23, a25) VALUES "
        "('70-1', 'line', '1/1/1/Left', 1.2, 45, 45, 2, 0, 0), ('70-2', 'line', '1/1/2/Top', 0.8, 90, 90, 1, 0, 1), "
        "('70-3', 'line', '1/1/3/Top', 0.9, 45, 45, 1, 7, 0), ('70-3', 'line', '1/1/3/Bottom', 0.9, 45, 45, 1, 7, 0)"));
    // From here on, leftovers are put in every place a fill has to reset: both tables, both grids,
    // the chosen profile, the plan buttons and the mode.
    row("Report", "old plan", 1000, 1);
    row("Report6", "old piece", 1000, 1);
    model.pieceLines = {typedLine("5", "100", "90", "90", "typed")};
    model.Sticks_Grid = {{"70-1", "2", "1", "3000"}};
    model.ChosenProfile = QStringLiteral("old piece");
    model.planButtonsEnabled = true;
    model.setMode(OptimaCutMode::Paired);

    // Restricted only once the window has been opened from the menu or the order.
    const struct {
        bool opened;
        QStringList listed;
    } cases[] = {{false, {"70-1", "70-2"}}, {true, {"70-1"}}};
    // The second round fills again from the same Report1 rows, so it also shows that a fill
    // replaces the pieces of the one before it. The checks below see the result of that round,
    // where 70-2 is gone.
    for (const auto& k : cases) {
        model.OptimaOpenedFlag = k.opened;
        ASSERT_TRUE(c->Fill_Optima_L_form());
        EXPECT_EQ(codes(), k.listed) << k.opened;
    }
    EXPECT_EQ(dump("Report", "s0"), QStringList());
    EXPECT_EQ(dump("Report6", "s0,a0,a5"), QStringList({"70-1|1200|2"}));
    EXPECT_EQ(dump("Report60", "s0,a0,a5,a8"), QStringList({"70-3|900|1|2"}));
    EXPECT_EQ(model.mode(), OptimaCutMode::Single);
    // Both grids are padded with blank lines up to eight.
    EXPECT_EQ(model.pieceLines.size(), 8u);
    EXPECT_EQ(model.Sticks_Grid.size(), 8u);
    EXPECT_EQ(lines().join(u';'), QStringList(8, "||||").join(u';'));
    EXPECT_TRUE(model.Sticks_Grid.front().code.isEmpty());
    EXPECT_TRUE(model.ChosenProfile.isEmpty());
    // The plan table was just emptied, so there is nothing left for the plan buttons to work on.
    EXPECT_FALSE(model.planButtonsEnabled);
    // Leaving out 70-2 is a restriction and not a defect of the piece, so no message is shown for
    // it.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    // "x 2" lists the pairs.
    ASSERT_TRUE(c->setMode(OptimaCutMode::Paired));
    EXPECT_EQ(codes(), QStringList({"70-3"}));
}

TEST_F(OptimaWindowTest, FillNamesThePiecesItLeavesOut)
{
    // One usable piece, one with length 0 and one with count -2. The last two cannot be cut, but
    // the fill still succeeds with the first.
    work->execute(QStringLiteral(
        "INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23, a25) VALUES "
        "('70-1', 'line', '1/1/1/Left', 1.2, 45, 45, 2, 0, 0), ('70-9', 'line', '1/1/9/Top', 0, 90, 90, 1, 0, 0), "
        "('70-8', 'line', '1/1/8/Top', 0.5, 90, 90, -2, 0, 0)"));
    ASSERT_TRUE(c->Fill_Optima_L_form());
    EXPECT_EQ(codes(), QStringList({"70-1"}));
    // Both pieces left out share one message box, each named by its code and position.
    ASSERT_EQ(messages().size(), 1);
    const QString m = messages().first();
    EXPECT_TRUE(m.startsWith(own(1))) << m.toStdString();
    EXPECT_TRUE(m.contains("70-9 1/1/9/Top")) << m.toStdString();
    EXPECT_TRUE(m.contains("70-8 1/1/8/Top")) << m.toStdString();
}

TEST_F(OptimaWindowTest, AFailingFillChangesNoTableAndIsLogged)
{
    work->execute(QStringLiteral(
        "INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23, a25) VALUES "
        "('70-1', 'line', '1/1/1/Left', 1.2, 45, 45, 2, 0, 0), ('70-3', 'line', '1/1/3/Top', 0.9, 45, 45, 1, 7, 0)"));
    // An old plan and an old piece make a half-done fill visible: had the clearing been kept after
    // a later write failed, these rows would be missing.
    row("Report", "plan", 1000, 1);
    row("Report6", "piece", 1000, 1);
    const QStringList plan = dump("Report"), pieces = dump("Report6");
    int failures = 0;
    // Lets the first write fail, then the second, and so on, until n is larger than the number of
    // writes and the fill goes through. Every write of the fill is thus failed once, without the
    // test knowing how many there are.
    for (int n = 1;; ++n) {
        const int errorsBefore = f.state.ErrorCount;
        vx::db::failNthWrite(n);
        const bool ok = c->Fill_Optima_L_form();
        // Switched off before the tables are read and before the loop goes on, so the fault
        // touches nothing but the fill.
        vx::db::failNthWrite(0);
        if (ok)
            break;
        ++failures;
        EXPECT_EQ(dump("Report"), plan) << n;
        EXPECT_EQ(dump("Report6"), pieces) << n;
        EXPECT_TRUE(dump("Report60").isEmpty()) << n;
        // A failed fill counts as exactly one error, however far it had got.
        EXPECT_EQ(f.state.ErrorCount, errorsBefore + 1) << n;
        // Ends the loop if the fill never succeeds, which would otherwise run forever.
        ASSERT_LT(n, 50);
    }
    // Without this the test would also pass if no write had been failed at all.
    EXPECT_GE(failures, 4);
    EXPECT_TRUE(f.log->debugForm().lines().last().contains("Error Optima_l_Form  Fill_Optima_L_form - "));
}

TEST_F(OptimaWindowTest, FillWithOffcutsRebuildsTheStockGrid)
{
    f.setStatus(QStringLiteral("Optima use pieces"), QStringLiteral("1"));
    // Two offcuts are padded to eight lines, while ten stay ten.
    for (int rows : {2, 10}) {
        int calls = 0;
        // The hook only appends, so the "stale" line can disappear only if the controller empties
        // the grid before calling it. The lambda refers to this round's counter, which is why it
        // is set and the controller rebuilt in every round.
        hooks.loadOffcuts = [&] {
            ++calls;
            for (int i = 0; i < rows; ++i)
                model.Sticks_Grid.push_back({QStringLiteral("70-1"), "1", "1", QString::number(1000 + i)});
        };
        make();
        model.Sticks_Grid = {{"stale", "1", "1", "1"}};
        ASSERT_TRUE(c->Fill_Optima_L_form());
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(model.Sticks_Grid.size(), size_t(std::max(rows, 8))) << rows;
        EXPECT_EQ(model.Sticks_Grid.front().code, "70-1");
        // With two offcuts the last line is padding and therefore blank; with ten it is an offcut,
        // so its code is not looked at.
        EXPECT_TRUE(model.Sticks_Grid.back().code.isEmpty() || rows > 8);
    }
}

TEST_F(OptimaWindowTest, AChosenProfileShowsItsRowsByLength)
{
    metal = true;
    make();
    // The lengths run from 2000 down to 1810, longest first, so finding "1810" at the front below
    // shows that the rows are sorted and not merely read in stored order.
    for (int i = 0; i < 20; ++i)
        row("Report6", "MANY", 2000 - i * 10, 1);
    row("Report6", "A", 900, 2, "1/1/1/Left");
    row("Report6", "A", 500, 1, "1/1/2/Top");
    row("Report6", "A", 700, 3, "1/1/3/Right");
    // Left out of the grid because metal is set; without that it would stand between the 500 and
    // 700 lines.
    row("Report6", "A", 600, 3, "reinforcement", 1);
    row("Report60", "A", 800, 4, "pair");
    LoadList(model, *work, false, true);
    ASSERT_TRUE(c->List1_Click(entryOf("A")));
    EXPECT_EQ(model.ChosenProfile, "A");
    // Three rows and five blank lines. MANY has twenty rows below and gets no padding, so eight is
    // a minimum and not a limit.
    ASSERT_EQ(model.pieceLines.size(), 8u);
    EXPECT_EQ(lines().mid(0, 4), QStringList({"1|500|45|90|1/1/2/Top", "3|700|45|90|1/1/3/Right",
                                              "2|900|45|90|1/1/1/Left", "||||"}));
    ASSERT_TRUE(c->List1_Click(entryOf("MANY")));
    EXPECT_EQ(model.pieceLines.size(), 20u);
    EXPECT_EQ(model.pieceLines.front().length, "1810");
    ASSERT_TRUE(c->setMode(OptimaCutMode::Paired));
    // The index is looked up again because changing the mode has loaded the list from Report60.
    ASSERT_TRUE(c->List1_Click(entryOf("A")));
    EXPECT_EQ(lines().first(), "4|800|45|90|pair");
}

TEST_F(OptimaWindowTest, AProfileWithoutRowsEmptiesTheGridAndSaveStoresNothingForIt)
{
    row("Report6", "A", 900, 2, "1/1/1/Left");
    row("Report6", "B", 500, 1, "1/1/2/Top");
    LoadList(model, *work, false, false);
    ASSERT_TRUE(c->List1_Click(entryOf("A")));
    // The row vanishes behind the window's back, so B is still listed but has nothing to show.
    work->execute(QStringLiteral("DELETE FROM Report6 WHERE s0 = 'B'"));
    ASSERT_TRUE(c->List1_Click(entryOf("B")));
    EXPECT_EQ(model.ChosenProfile, "B");
    // If A's lines stayed in the grid while B is the chosen profile, the next save would store
    // them under B.
    EXPECT_EQ(lines(), QStringList(8, "||||"));
    // Blank lines store nothing, and the row of A survives because a save touches the chosen
    // profile only.
    ASSERT_TRUE(c->Save_Comm_Click());
    EXPECT_EQ(dump("Report6", "s0,a0,a5"), QStringList({"A|900|2"}));
}

TEST_F(OptimaWindowTest, GridEditorsWriteNumbersTextsAndTheFreeCount)
{
    model.pieceLines.resize(2);
    model.Sticks_Grid.resize(2);
    const struct {
        bool sticks;
        // Pieces run count, length, two angles, position; sticks run code, total, count, length.
        // Typing a stick's total also sets its free count, so "7" in column 1 gives "|7|7|", while
        // the count in column 2 cannot be typed.
        int column;
        const char* typed;
        // Comma and point are both accepted as input and the cell is rewritten with the current
        // separator: "12,5" becomes "12.5" under a point, and "12.5" becomes "12,5" under a comma.
        QChar separator;
        // What the editor returns: false for text that is no number, for an emptied number cell
        // and for a column that takes no input.
        bool written;
        const char* expected;  // the line's cells joined by "|"
    } cases[] = {
        {false, 1, "12,5", u'.', true, "|12.5|||"},
        {false, 1, "12.5", u',', true, "|12,5|||"},
        // A text that is no number is refused (said), never cut as 0.
        {false, 0, "letters", u'.', false, "||||"},
        {false, 1, "12x", u'.', false, "||||"},
        {true, 3, "abc", u'.', false, "|||"},
        {true, 1, "2,0", u',', true, "|2|2|"},
        {false, 1, "", u'.', false, "||||"},
        {false, 2, "45", u'.', true, "||45||"},
        {false, 3, "90.0", u'.', true, "|||90|"},
        {false, 4, "12/3/45/Left", u'.', true, "||||12/3/45/Left"},
        {false, 5, "1", u'.', false, "||||"},
        {true, 0, "70-1 (white)", u'.', true, "70-1 (white)|||"},
        {true, 1, "7", u'.', true, "|7|7|"},
        {true, 2, "5", u'.', false, "|||"},
        {true, 3, "1500,5", u'.', true, "|||1500.5"},
    };
    for (const auto& k : cases) {
        vx::test::DecimalSeparatorScope scope(k.separator);
        // Both lines start blank in every case, so the expected text shows this one edit alone.
        model.pieceLines[1] = {};
        model.Sticks_Grid[1] = {};
        const bool written = k.sticks ? c->setStickCell(1, k.column, QString::fromUtf8(k.typed))
                                      : c->setPieceCell(1, k.column, QString::fromUtf8(k.typed));
        EXPECT_EQ(written, k.written) << k.sticks << k.column << k.typed;
        const QString got = k.sticks ? QStringList{model.Sticks_Grid[1].code, model.Sticks_Grid[1].total,
                                                   model.Sticks_Grid[1].count, model.Sticks_Grid[1].length}
                                           .join(u'|')
                                     : lines()[1];
        EXPECT_EQ(got, k.expected) << k.sticks << k.column << k.typed;
        // Only a refused number is told; an emptied cell or column 2 is not.
        const bool refused = !k.written && *k.typed && k.column != (k.sticks ? 2 : 5);
        EXPECT_EQ(messages().size(), refused ? 1 : 0) << k.sticks << k.column << k.typed;
        if (refused && !messages().isEmpty())
            EXPECT_EQ(messages().first(), vx::common::LangText(f.state, QStringLiteral("Optima_l_Form"), 47));
        // Cleared so that the next case counts only its own messages.
        f.dialogs.calls.clear();
    }
    EXPECT_FALSE(c->setPieceCell(2, 0, "1"));
    EXPECT_FALSE(c->setStickCell(-1, 0, "1"));
}

TEST_F(OptimaWindowTest, LineCommandsOnBothGrids)
{
    using Line = bool (OptimaWindowController::*)(int);
    using Add = bool (OptimaWindowController::*)();
    // Both grids have the same three commands under different names; member pointers let one
    // sequence of steps check both.
    const struct {
        const char* name;
        Line insert, remove;
        Add add;
        bool sticks;
    } grids[] = {
        {"pieces", &OptimaWindowController::Ins_comm_Click, &OptimaWindowController::Del_comm_Click,
         &OptimaWindowController::Add_comm_Click, false},
        {"sticks", &OptimaWindowController::Sticks_ins_Comm_Click, &OptimaWindowController::Sticks_del_Comm_Click,
         &OptimaWindowController::Sticks_add_Comm_Click, true},
    };
    for (const auto& g : grids) {
        // Three lines marked a, b, c in their first cell.
        auto set = [&](QStringList marks) {
            model.pieceLines.clear();
            model.Sticks_Grid.clear();
            for (const QString& m : marks) {
                model.pieceLines.push_back(typedLine(m, {}, {}, {}, {}));
                model.Sticks_Grid.push_back({m, {}, {}, {}});
            }
        };
        auto marks = [&] {
            QStringList out;
            if (g.sticks)
                for (const auto& r : model.Sticks_Grid)
                    out << r.code;
            else
                for (const auto& l : model.pieceLines)
                    out << l.count;
            return out.join(u',');
        };
        set({"a", "b", "c"});
        // The pointer is taken with get() because unique_ptr has no ->* operator of its own.
        EXPECT_FALSE((c.get()->*g.insert)(0)) << g.name;  // not on the first data line
        EXPECT_EQ(marks(), "a,b,c") << g.name;
        // The blank line goes in above the given index, so index 1 puts it between a and b.
        EXPECT_TRUE((c.get()->*g.insert)(1)) << g.name;
        EXPECT_EQ(marks(), "a,,b,c") << g.name;
        EXPECT_TRUE((c.get()->*g.add)()) << g.name;
        EXPECT_EQ(marks(), "a,,b,c,") << g.name;
        // After the insert, index 2 is b, which is the line that disappears.
        EXPECT_TRUE((c.get()->*g.remove)(2)) << g.name;
        EXPECT_EQ(marks(), "a,,c,") << g.name;
        set({"a"});
        EXPECT_FALSE((c.get()->*g.remove)(0)) << g.name;  // the last line stays
        EXPECT_EQ(marks(), "a") << g.name;
    }
}

TEST_F(OptimaWindowTest, SaveReplacesOnlyTheRowsShownAndKeepsTheirHiddenColumns)
{
    // With metal set, the row of A with an a18 of 1 is not shown in the grid, so a save has to
    // leave it alone instead of deleting all rows of A.
    metal = true;
    make();
    work->execute(QStringLiteral(
        "INSERT INTO Report6 (s0, s3, s4, s15, s25, a0, A1, A2, A5, a6, a18, a19) VALUES "
        "('A', '1/1/1/Left', '1/1/1/1/0/0/1/0/0/2/5', '', 'G1;7;Saw', 900, 45, 45, 2, 2, 0, 1), "
        "('A', '1/1/1/1', '', '1/1/1/1', '', 880, 90, 90, 2, 2, 1, 0), "
        "('B', '1/2/1/Top', '', '', '', 700, 90, 90, 1, 1, 0, 1)"));
    LoadList(model, *work, false, true);
    ASSERT_TRUE(c->List1_Click(entryOf("A")));
    ASSERT_TRUE(c->setPieceCell(0, 0, "3"));
    ASSERT_TRUE(c->setPieceCell(1, 0, "4"));
    ASSERT_TRUE(c->setPieceCell(1, 1, "1250"));
    // On a new line s4 is built from the position: the leading numbers of "12/3/45/Left" are
    // followed by zeros, giving "12/3/45/0/0/0/0/0". A position without numbers, such as "loose",
    // gives "0/0/0/0/0".
    ASSERT_TRUE(c->setPieceCell(1, 4, "12/3/45/Left"));
    ASSERT_TRUE(c->setPieceCell(2, 0, "1"));
    ASSERT_TRUE(c->setPieceCell(2, 1, "600"));
    ASSERT_TRUE(c->setPieceCell(2, 4, "loose"));
    ASSERT_TRUE(c->Save_Comm_Click());
    // Sorted by length, so the order differs from the grid. The 880 row and the row of B are as
    // inserted, and the angles that were never typed are stored as 0.
    EXPECT_EQ(dump("Report6"), QStringList({
                                   "A|loose|0/0/0/0/0||600|0|0|1|1|0|0",
                                   "A|1/1/1/1|||880|90|90|2|2|1|0",
                                   "A|1/1/1/Left|1/1/1/1/0/0/1/0/0/2/5|G1;7;Saw|900|45|45|3|3|0|1",
                                   "A|12/3/45/Left|12/3/45/0/0/0/0/0||1250|0|0|4|4|0|0",
                                   "B|1/2/1/Top|||700|90|90|1|1|0|1",
                               }));
    // Nothing reloaded.
    EXPECT_EQ(model.pieceLines[1].length, "1250");
    EXPECT_EQ(codes(), QStringList({"A", "B"}));
}

TEST_F(OptimaWindowTest, SaveReadsCellsThatAreNoNumberAsZeroAndNamesWhatItLeavesOut)
{
    row("Report6", "A", 900, 2, "1/1/1/Left");
    LoadList(model, *work, false, false);
    ASSERT_TRUE(c->List1_Click(0));
    // The lines go straight into the model because setPieceCell would refuse "x" and "abc". The
    // count decides first: a count that reads 0 drops the line without a word, whatever its
    // length. With any other count, a negative value, a length that reads 0 or a number above
    // 2147483647 gets the line named.
    model.pieceLines = {
        typedLine("2", "1000", "x", "45", "angles"),      // A1 reads 0
        typedLine("0", "800", "90", "90", "zero"),        // skipped silently
        typedLine("", "800", "90", "90", "empty"),        // skipped silently
        typedLine("abc", "800", "90", "90", "letters"),   // reads 0: skipped
        typedLine("-1", "800", "90", "90", "negative"),   // named
        typedLine("3", "abc", "90", "90", "no length"),   // named
        typedLine("3", "-5", "90", "90", "short"),        // named
        typedLine("3", "3000000000", "90", "90", "long"), // beyond 32 bits: named
        typedLine("3000000000", "800", "90", "90", "many"),
    };
    // Leaving lines out is no failure: the save still succeeds and stores the one usable line.
    ASSERT_TRUE(c->Save_Comm_Click());
    // typeof shows that length and angle arrive as real numbers and not as the text of the cell.
    EXPECT_EQ(dump("Report6", "s3,a0,a1,a2,a5,typeof(A1),typeof(a0)"),
              QStringList({"angles|1000|0|45|2|real|real"}));
    ASSERT_EQ(messages().size(), 1);
    const QString m = messages().first();
    EXPECT_TRUE(m.startsWith(own(3))) << m.toStdString();
    for (const char* named : {"A negative", "A no length", "A short", "A long", "A many"})
        EXPECT_TRUE(m.contains(QLatin1String(named))) << named;
    for (const char* notNamed : {"zero", "empty", "letters", "angles"})
        EXPECT_FALSE(m.contains(QLatin1String(notNamed))) << notNamed;
}

TEST_F(OptimaWindowTest, SaveIsRefusedInPairedCutting)
{
    // The profile has the same code in both tables, so the code alone cannot tell which table the
    // grid lines came from.
    row("Report6", "A", 900, 2, "single");
    row("Report60", "A", 800, 3, "pair");
    const QStringList singles = dump("Report6"), pairs = dump("Report60");
    // "x 2" chosen; and lines of Report60 still in the grid after going back
    // to "x 1" behind the window's back.
    ASSERT_TRUE(c->setMode(OptimaCutMode::Paired));
    ASSERT_TRUE(c->List1_Click(entryOf("A")));
    EXPECT_FALSE(c->Save_Comm_Click());
    // Changes the model directly and so skips the emptying done by the controller's setMode. The
    // mode now says single while the grid still holds a Report60 line, and saving that would put a
    // pair into Report6. Checking the mode alone is therefore not enough.
    ASSERT_TRUE(model.setMode(OptimaCutMode::Single));
    EXPECT_FALSE(c->Save_Comm_Click());
    EXPECT_EQ(dump("Report6"), singles);
    EXPECT_EQ(dump("Report60"), pairs);
    EXPECT_EQ(messages(), QStringList({own(2), own(2)}));
    // Going back through the option empties the grid of the pair lines.
    ASSERT_TRUE(c->setMode(OptimaCutMode::Paired));
    ASSERT_TRUE(c->List1_Click(entryOf("A")));
    ASSERT_TRUE(c->setMode(OptimaCutMode::Single));
    EXPECT_EQ(lines(), QStringList(8, "||||"));
    EXPECT_TRUE(model.ChosenProfile.isEmpty());
}

TEST_F(OptimaWindowTest, AFailingSaveChangesNothing)
{
    row("Report6", "A", 900, 2, "1/1/1/Left");
    row("Report6", "A", 500, 1, "1/1/2/Top");
    LoadList(model, *work, false, false);
    ASSERT_TRUE(c->List1_Click(0));
    ASSERT_TRUE(c->setPieceCell(0, 0, "7"));
    const QStringList before = dump("Report6");
    // Fails the save at its first, second and third write in turn; each time the two rows must
    // read as before, whatever had already been deleted or inserted.
    for (int n = 1; n <= 3; ++n) {
        vx::db::failNthWrite(n);
        EXPECT_FALSE(c->Save_Comm_Click()) << n;
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump("Report6"), before) << n;
        EXPECT_TRUE(f.log->debugForm().lines().last().contains("Error Optima_l_Form  Save_Comm_Click - "));
    }
    ASSERT_TRUE(c->Save_Comm_Click());
    EXPECT_EQ(dump("Report6", "a0,a5"), QStringList({"500|7", "900|2"}));
}

TEST_F(OptimaWindowTest, StartRunsWithEveryInputButStopDisabledAndTellsTheStatus)
{
    row("Report6", "A", 900, 2);
    LoadList(model, *work, false, false);
    // Start refuses without a ticked profile and would never reach the hook.
    model.setTicked(0, true);
    const struct {
        OptimaRunStatus status;
        QList<OptimaSkippedProfile> skipped;
        QStringList leftOff;
        QString error;
        // The hook switches the buttons on as a run with a plan would. A stopped or failed run has
        // to switch them off again; the other outcomes leave them on.
        bool planButtons;
        QStringList told;  // parts of the message, empty: none
    } cases[] = {
        {OptimaRunStatus::Completed, {}, {}, {}, true, {}},
        {OptimaRunStatus::Incomplete, {{"70-9", "stock length 0"}}, {"70-9: 900 x 2 (1/1/1)"}, {}, true,
         {own(6), "70-9: stock length 0", "Not on the plan:\n70-9: 900 x 2 (1/1/1)"}},
        {OptimaRunStatus::Incomplete, {}, {"A: 0 x 1", "A: 900 x -1"}, {}, true,
         {"Not on the plan:\nA: 0 x 1\nA: 900 x -1"}},
        {OptimaRunStatus::Stopped, {}, {}, {}, false, {own(4)}},
        {OptimaRunStatus::Failed, {}, {}, "disk full", false, {own(5), "disk full"}},
        {OptimaRunStatus::Refused, {}, {}, {}, true, {own(7)}},
    };
    for (const auto& k : cases) {
        int calls = 0;
        // Stands in for the cutting run and tries the other commands from inside it, while the
        // model is busy.
        hooks.startRun = [&](int16_t automatic, int16_t mode) {
            ++calls;
            EXPECT_EQ(automatic, 0);
            EXPECT_EQ(mode, 0);
            // The model stays busy as long as this object lives. It ends with the lambda, which is
            // why the model is no longer busy once Start_Click has returned.
            OptimaModel::Run run(model);
            EXPECT_TRUE(run.started());
            // While it runs: only Stop.
            EXPECT_FALSE(c->setPieceCell(0, 0, "5"));
            EXPECT_FALSE(c->Add_comm_Click());
            EXPECT_FALSE(c->Sticks_add_Comm_Click());
            EXPECT_FALSE(c->List1_Click(0));
            EXPECT_FALSE(c->Save_Comm_Click());
            EXPECT_FALSE(c->Fill_Optima_L_form());
            EXPECT_FALSE(c->setMode(OptimaCutMode::Paired));
            // The inner Start is turned down before it reaches the hook, so calls stays at 1. It
            // also says nothing: the Completed case expects no message at all.
            EXPECT_EQ(c->Start_Click().status, OptimaRunStatus::Refused);  // no second run
            EXPECT_TRUE(model.stopEnabled());
            c->Stop_Command_Click();
            EXPECT_TRUE(model.StopRequested());
            model.planButtonsEnabled = true;
            OptimaRunResult r;
            r.status = k.status;
            r.skipped = k.skipped;
            r.piecesLeftOff = k.leftOff;
            r.error = k.error;
            return r;
        };
        // Needed in every round, because the hook refers to this round's counter and case.
        make();
        f.dialogs.calls.clear();
        EXPECT_EQ(c->Start_Click().status, k.status);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(model.OptimaBusy());
        EXPECT_EQ(model.planButtonsEnabled, k.planButtons) << int(k.status);
        if (k.told.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
            continue;
        }
        // Skipped profiles and pieces missing from the plan share one box, so every expected part
        // is looked for in the same message.
        ASSERT_EQ(messages().size(), 1) << int(k.status);
        for (const QString& part : k.told)
            EXPECT_TRUE(messages().first().contains(part)) << part.toStdString();
    }
}

TEST_F(OptimaWindowTest, StartWithNothingListedOrTickedSaysSoAndRunsNothing)
{
    int calls = 0;
    hooks.startRun = [&](int16_t, int16_t) {
        ++calls;
        return OptimaRunResult{};
    };
    make();
    // Report1 has no rows here, so the fill succeeds and leaves the list empty. Start tells this
    // apart from a list with nothing ticked: text 16 here, text 17 below.
    ASSERT_TRUE(c->Fill_Optima_L_form());
    ASSERT_TRUE(model.profiles.isEmpty());
    const OptimaRunResult r = c->Start_Click();
    EXPECT_EQ(r.status, OptimaRunStatus::Refused);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(messages(), QStringList{own(16)});
    // The window's Start cuts the ticked profiles only: with none ticked it
    // says so, and the last run's counters are not shown as this press's.
    row("Report6", "A", 900, 2);
    LoadList(model, *work, false, false);
    // Counters of an earlier run, none of them zero, so that the zeros expected below can only
    // come from the refused Start resetting them.
    OptimaTotals last;
    last.Text1 = 2;
    last.Text2 = 1;
    last.Text3 = 0.3;
    last.Text4 = 5.5;
    last.Text5 = 1;
    last.progressMax = 1;
    last.progressValue = 1;
    model.setTotals(last);
    f.dialogs.calls.clear();
    EXPECT_EQ(c->Start_Click().status, OptimaRunStatus::Refused);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(messages(), QStringList{own(17)});
    const OptimaTotalsTexts shown = c->totalsTexts();
    EXPECT_EQ(QStringList({shown.Text1, shown.Text2, shown.Text3, shown.Text4, shown.Text5}),
              QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(shown.progressPercent, 0);
    model.setTicked(0, true);
    // The hook returns a default result, whose status is Completed.
    EXPECT_EQ(c->Start_Click().status, OptimaRunStatus::Completed);
    EXPECT_EQ(calls, 1);
}

// The window names the selection its pieces come from: the report title of
// the last calculation at the fill (a module price leaves one module's), or
// the workbook once one replaced them.
TEST_F(OptimaWindowTest, ThePiecesSourceIsTheLastCalculationOrTheWorkbook)
{
    // The title is kept at the fill, so the change a few lines further down does not show until
    // the next fill.
    f.state.ReportTitle = QStringLiteral("61(2)");
    ASSERT_TRUE(c->Fill_Optima_L_form());
    EXPECT_EQ(c->piecesSource(), QStringLiteral("61(2)"));
    f.state.ReportTitle = QStringLiteral("61");  // a later calculation: the window shows what it holds
    EXPECT_EQ(c->piecesSource(), QStringLiteral("61(2)"));
    // An import that reports false has replaced nothing, so the source stays the title of the last
    // fill, which by now is "61".
    hooks.importPieces = [] { return false; };
    make();
    ASSERT_TRUE(c->Fill_Optima_L_form());
    EXPECT_FALSE(c->Import_Command_Click());
    EXPECT_EQ(c->piecesSource(), QStringLiteral("61"));
    hooks.importPieces = [] { return true; };
    make();
    ASSERT_TRUE(c->Fill_Optima_L_form());
    EXPECT_TRUE(c->Import_Command_Click());
    EXPECT_EQ(c->piecesSource(), own(15));
}

TEST_F(OptimaWindowTest, CommandsOfLaterSubsystemsSayTheyAreNotAvailable)
{
    // Without a plan the three plan buttons would return silently and never come to the point of
    // naming the missing command.
    model.planButtonsEnabled = true;
    // Nothing is listed or ticked here, yet the answer is text 8 and not 16, so Start looks for
    // its hook before it looks at the list.
    c->Start_Click();
    c->Import_Command_Click();
    c->Sticks_load_Comm_Click();
    c->Print1Btn_Click();
    c->SaveOptInList_Click();
    // Store says so at once, without first asking its question.
    c->GenScladDoc_Click();
    EXPECT_EQ(messages(), QStringList({own(8), own(8), own(8), own(8), own(8), own(8)}));
}

TEST_F(OptimaWindowTest, PlanButtonsHandOverOnlyWithAPlan)
{
    int show = 0, store = 0, save = 0;
    hooks.showPlan = [&] { ++show; };
    hooks.storeDocuments = [&] { ++store; };
    hooks.savePlan = [&] { ++save; };
    make();
    // Presses the three buttons in a row; of these only GenScladDoc_Click asks a question first.
    auto all = [&] {
        c->Print1Btn_Click();
        c->GenScladDoc_Click();
        c->SaveOptInList_Click();
    };
    // Not even the question may appear while there is no plan.
    all();  // no plan yet
    EXPECT_EQ(show + store + save, 0);
    EXPECT_TRUE(f.dialogs.calls.isEmpty());
    model.planButtonsEnabled = true;
    // The queued answer goes to the one box that comes up, the question before storing. No holds
    // back the storing alone; the view and the save run regardless.
    f.dialogs.queueMsgBox(vx::ui::vbNo);  // the store documents' question answered No
    all();
    EXPECT_EQ(show, 1);
    EXPECT_EQ(store, 0);
    EXPECT_EQ(save, 1);
    f.dialogs.queueMsgBox(vx::ui::vbYes);
    all();
    EXPECT_EQ(store, 1);
}

TEST_F(OptimaWindowTest, AnImportListsReportSixAndEmptiesTheGrid)
{
    row("Report6", "A", 900, 2);
    row("Report60", "P", 900, 2);
    // Starts from paired cutting with a chosen profile, the state furthest from what an import has
    // to leave behind.
    ASSERT_TRUE(c->setMode(OptimaCutMode::Paired));
    ASSERT_TRUE(c->List1_Click(0));
    for (bool replaced : {false, true}) {
        // Runs once per round, so Report6 ends up with two IMP rows, which the list shows as one
        // entry. Deleting the Report60 rows means a window still in paired mode would list
        // nothing.
        hooks.importPieces = [&] {
            work->execute(QStringLiteral("DELETE FROM Report60"));
            row("Report6", "IMP", 500, 1);
            return replaced;
        };
        make();
        EXPECT_EQ(c->Import_Command_Click(), replaced);
    }
    EXPECT_EQ(codes(), QStringList({"A", "IMP"}));
    EXPECT_EQ(model.mode(), OptimaCutMode::Single);
    EXPECT_EQ(lines(), QStringList(8, "||||"));
    EXPECT_TRUE(model.ChosenProfile.isEmpty());
}

TEST_F(OptimaWindowTest, TotalsAndProgressAsTheBoxesShowThem)
{
    OptimaTotals t;
    t.Text1 = 12;
    t.Text2 = 3;
    t.Text3 = 2.5;
    t.Text4 = 7.25;
    t.Text5 = 1;
    t.progressMax = 8;
    t.progressValue = 3;
    model.setTotals(t);
    const OptimaTotalsTexts s = c->totalsTexts();
    EXPECT_EQ(QStringList({s.Text1, s.Text2, s.Text3, s.Text4, s.Text5}),
              QStringList({"12", "3", "2.5", "7.25", "1"}));
    // 3 of 8 is 37.5 percent, shown rounded up to 38.
    EXPECT_EQ(s.progressPercent, 38);
    // With a maximum of 0 there is nothing to divide by, and the progress reads 0 although the
    // value is still 3.
    t.progressMax = 0;
    model.setTotals(t);
    EXPECT_EQ(c->totalsTexts().progressPercent, 0);
}

}  // namespace optima_window_test

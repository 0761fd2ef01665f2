/*
 * Tests OptimaModel, which holds the texts of the input boxes, the profile list and the grid of
 * offcuts, and guards them while a run is on. Five of its values are loaded from the settings and
 * saved back. The setters return whether the input was taken, and during a run they refuse. A Run
 * object takes hold of the model when it is built and lets go when it is destroyed, so leaving its
 * block ends the run. The last tests cover freeing the offcuts and a log notice that is not an
 * error.
 */
#include "production/optimisation/optima_model.h"

#include "common/common_fixture.h"
#include "common/val_num.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vx::production;

namespace {

// The model is built without loadSettings, so a test that needs the stored values calls it first.
class OptimaModelTest : public ::testing::Test {
protected:
    vx::test::CommonFixture f;
    OptimaModel model{f.settings};
};

TEST_F(OptimaModelTest, StartsFromTheFiveSettings)
{
    struct Case {
        const char* name;
        // Settings are stored as text. For UseStockLen both "True" and "-1" mean on; a width that
        // is no whole number from 0 up is ignored and 12 is used.
        QList<QPair<QString, QString>> stored;
        QString cut;
        int32_t blade;
        QString len, min;
        bool useOffcuts, useStore;
    } cases[] = {
        {"defaults", {}, "12", 12, "6000", "300", false, false},
        {"stored",
         {{"Optima cut width", "5"}, {"Optima len stick", "5800"}, {"Optima min stick", "250"},
          {"Optima use pieces", "1"}, {"UseStockLen", "True"}},
         "5", 5, "5800", "250", true, true},
        {"Boolean as a number", {{"UseStockLen", "-1"}}, "12", 12, "6000", "300", false, true},
        {"Boolean false", {{"UseStockLen", "False"}}, "12", 12, "6000", "300", false, false},
        {"a fraction falls back", {{"Optima cut width", "2,5"}}, "12", 12, "6000", "300", false, false},
        {"a negative width falls back", {{"Optima cut width", "-3"}}, "12", 12, "6000", "300", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture for each case, because loading stores the missing keys with their defaults and
        // the next case would find them.
        vx::test::CommonFixture g;
        for (const auto& [key, value] : c.stored)
            g.setStatus(key, value);
        OptimaModel m(g.settings);
        m.loadSettings();
        EXPECT_EQ(m.Cut_Text(), c.cut);
        EXPECT_EQ(m.BladeWidth(), c.blade);
        EXPECT_EQ(m.Len_Text(), c.len);
        EXPECT_EQ(m.Min_stick_Text(), c.min);
        EXPECT_EQ(m.useOffcuts(), c.useOffcuts);
        EXPECT_EQ(m.useStore(), c.useStore);
        // a missing key is stored with its default
        EXPECT_TRUE(g.hasStatus("Optima len stick"));
        EXPECT_TRUE(g.hasStatus("UseStockLen"));
    }
}

TEST_F(OptimaModelTest, ClosingSavesTheFiveSettingsAndTheyComeBack)
{
    model.loadSettings();
    ASSERT_TRUE(model.setCut_Text("4"));
    ASSERT_TRUE(model.setLen_Text("6500"));
    // The text is saved as typed, with its unit; the number is taken out of it when it is needed.
    ASSERT_TRUE(model.setMin_stick_Text("400 mm"));
    ASSERT_TRUE(model.setUseOffcuts(true));
    ASSERT_TRUE(model.setUseStore(true));
    model.saveSettings();
    EXPECT_EQ(f.status("Optima cut width"), "4");
    // A box left with a fraction (typed over a whole width) keeps what is stored.
    EXPECT_TRUE(model.setCut_Text("3"));
    EXPECT_FALSE(model.setCut_Text("3,6"));
    // Neither 3, the last width accepted, nor the refused 3,6 is written: the 4 of the first save
    // stays, while the other four settings are saved as usual.
    model.saveSettings();
    EXPECT_EQ(f.status("Optima cut width"), "4");
    EXPECT_EQ(f.status("Optima len stick"), "6500");
    EXPECT_EQ(f.status("Optima min stick"), "400 mm");
    EXPECT_EQ(f.status("Optima use pieces"), "1");
    EXPECT_EQ(f.status("UseStockLen"), "True");

    // A second model on the same settings shows that the values really went through the store and
    // not just through the first model's memory.
    OptimaModel again(f.settings);
    again.loadSettings();
    EXPECT_EQ(again.BladeWidth(), 4);
    EXPECT_EQ(again.Len_Text(), "6500");
    EXPECT_EQ(again.Min_stick_Text(), "400 mm");
    EXPECT_TRUE(again.useOffcuts());
    EXPECT_TRUE(again.useStore());
}

TEST_F(OptimaModelTest, UseStoreIsSavedAtOnce)
{
    model.loadSettings();
    // No saveSettings call comes between the setter and the check, for switching on as well as for
    // switching off.
    ASSERT_TRUE(model.setUseStore(true));
    EXPECT_EQ(f.status("UseStockLen"), "True");
    ASSERT_TRUE(model.setUseStore(false));
    EXPECT_EQ(f.status("UseStockLen"), "False");
}

// The box keeps what was typed; only a whole number of millimetres becomes
// the width, and a run refuses while the box holds anything else.
TEST_F(OptimaModelTest, BladeWidthFollowsTheCutBoxOnlyAsAWholeNumber)
{
    // Whole numbers from 0 to 32767 are accepted, with blanks around them allowed. The form
    // counts, not just the value: 13.0 is refused.
    struct Case {
        QString text;
        bool accepted;
        int32_t blade;
    } cases[] = {
        {"12", true, 12},    {" 9 ", true, 9},     {"0", true, 0},      {"32767", true, 32767},
        {"3,5", false, 7},   {"12.5", false, 7},   {"13.0", false, 7},  {"abc", false, 7},
        {"", false, 7},      {"-1", false, 7},     {"32768", false, 7}, {"99999999999", false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Sets a known width first, so that a refused text shows by the width staying 7.
        ASSERT_TRUE(model.setCut_Text("7"));
        EXPECT_EQ(model.setCut_Text(c.text), c.accepted);
        EXPECT_EQ(model.BladeWidth(), c.blade);
        EXPECT_EQ(model.cutTextWhole(), c.accepted);
        EXPECT_EQ(model.Cut_Text(), c.text);
    }
}

// Halves round to the even neighbour, so 5999.5 and 6000.5 both give 6000. Text without a number
// gives 0, and so does 1e12, which does not fit into 32 bits. The limit of 32767 for the blade
// width does not hold here: 70000 passes.
TEST_F(OptimaModelTest, BoxLengthsTakeTheLeadingNumber)
{
    struct Case {
        QString text;
        int32_t length;
    } cases[] = {{"6000", 6000}, {"6000 mm", 6000}, {"5999.5", 6000}, {"6000.5", 6000},
                 {"abc", 0},     {"1e12", 0},       {"70000", 70000}};
    for (const auto& c : cases) {
        // The setters accept even a text without a number; the box keeps it and the length reads
        // as 0.
        ASSERT_TRUE(model.setLen_Text(c.text));
        ASSERT_TRUE(model.setMin_stick_Text(c.text));
        EXPECT_EQ(model.boxStockLength(), c.length) << c.text.toStdString();
        EXPECT_EQ(model.boxMinLength(), c.length) << c.text.toStdString();
    }
}

TEST_F(OptimaModelTest, ARunRefusesASecondStartAndEveryInputButStop)
{
    model.profiles = {{"P1", true}, {"P2", false}};
    model.requestStop();  // no run: nothing to stop
    EXPECT_FALSE(model.StopRequested());
    {
        OptimaModel::Run run(model);
        ASSERT_TRUE(run.started());
        EXPECT_TRUE(model.OptimaBusy());
        EXPECT_FALSE(model.inputsEnabled());
        EXPECT_TRUE(model.stopEnabled());

        // A refused Run is built without an exception; started() is how the caller learns that it
        // does not hold the model.
        OptimaModel::Run second(model);
        EXPECT_FALSE(second.started());

        EXPECT_FALSE(model.setCut_Text("5"));
        EXPECT_FALSE(model.setLen_Text("1"));
        EXPECT_FALSE(model.setMin_stick_Text("1"));
        EXPECT_FALSE(model.setUseStore(true));
        EXPECT_FALSE(model.setUseOffcuts(true));
        EXPECT_FALSE(model.setMode(OptimaCutMode::Paired));
        EXPECT_FALSE(model.setTicked(1, true));
        // The refusals must also leave the values alone: the width is still the default 12 and not
        // the 5 tried above.
        EXPECT_EQ(model.BladeWidth(), 12);
        EXPECT_FALSE(model.profiles[1].ticked);
        EXPECT_EQ(model.mode(), OptimaCutMode::Single);

        model.requestStop();
        EXPECT_TRUE(model.StopRequested());
        // the refused second start neither ended the run nor cleared its stop
    }
    EXPECT_FALSE(model.OptimaBusy());
    EXPECT_TRUE(model.inputsEnabled());

    // A new run starts without the old stop; a run ended by a failure frees the model.
    try {
        OptimaModel::Run run(model);
        EXPECT_FALSE(model.StopRequested());
        // The exception leaves the block, and the destructor of run frees the model before the
        // handler is entered.
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(model.OptimaBusy());
    EXPECT_TRUE(model.setTicked(1, true));
    // With two profiles the index 2 is out of range; it is refused although no run is on.
    EXPECT_FALSE(model.setTicked(2, true));
}

// The fields are code, total, count and length. Freeing copies the total into the count, but only
// where the total is a number other than 0.
TEST_F(OptimaModelTest, FreeOffcutsRestoresTheFreeCounts)
{
    model.Sticks_Grid = {
        {"P", "3", "0", "2500"},  // used up: free again
        {"P", "0", "5", "2000"},  // no count: kept
        {"P", "x", "2", "1800"},  // no number: kept
        {"P", "2,5", "1", "900"},
    };
    model.freeOffcuts();
    EXPECT_EQ(model.Sticks_Grid[0].count, "3");
    EXPECT_EQ(model.Sticks_Grid[1].count, "5");
    EXPECT_EQ(model.Sticks_Grid[2].count, "2");
    // Compared by value and not by text, which leaves open how the decimal separator is written.
    EXPECT_EQ(vx::common::ValNum(model.Sticks_Grid[3].count), 2.5);
}

TEST_F(OptimaModelTest, ABudgetNoticeNamesTheProfileWithoutCountingAnError)
{
    vx::test::addLanguageRow(*f.state.LangDb, "Optima_l_Form", 101, {"Cut at the limit; profile:"});
    // Built from the language database after the row is in it, so that the notice can find its
    // text.
    f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
    logSearchBudgetReached(*f.log, "70-101 (white)");
    ASSERT_EQ(f.log->debugForm().lines().size(), 1);
    EXPECT_TRUE(f.log->debugForm().lines().first().contains("Cut at the limit; profile: 70-101 (white)"))
        << f.log->debugForm().lines().first().toStdString();
    // Reaching the limit is only a notice: it gets its line in the log, but the error count must
    // not move.
    EXPECT_EQ(f.state.ErrorCount, 0);
}

}  // namespace

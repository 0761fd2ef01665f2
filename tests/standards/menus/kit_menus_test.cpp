// The kit grid and wing menus on two kit windows: every item acts on the
// window passed with its pop, with that window's current cell.

#include "menu_fixture.h"

#include <stdexcept>

using namespace vx::standards::menus;
using namespace vx::standards::menus::test;

namespace {

// Records each action it receives, with its arguments, in calls, so a test can compare both order
// and numbers; queries leave no entry. The current cell is fixed at construction, and only a copy
// changes the remembered cell.
class FakeKit : public KitWindow {
public:
    FakeKit(QString form, int row, int col) : m_form(std::move(form)), m_row(row), m_col(col) {}
    QStringList calls;
    int entries = 2;
    bool composite = false;
    bool failAdd = false;

    QString kitFormName() const override { return m_form; }
    int LH_GridRow() const override { return m_row; }
    int LH_GridCol() const override { return m_col; }
    int LH_Cell_Copy_Row() const override { return m_copyRow; }
    int LH_Cell_Copy_Col() const override { return m_copyCol; }
    void LH_Cell_Copy() override
    {
        // The remembered cell lives in the window, and the menu reads it back through
        // LH_Cell_Copy_Row() and LH_Cell_Copy_Col() when it pastes.
        m_copyRow = m_row;
        m_copyCol = m_col;
        calls << "LH_Cell_Copy";
    }
    void LH_Cell_Paste(int a, int b, int c, int d) override
    {
        calls << QStringLiteral("LH_Cell_Paste %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d);
    }
    void Delete_Cell(int r, int c) override { calls << QStringLiteral("Delete_Cell %1 %2").arg(r).arg(c); }
    void Fill_LHGr() override { calls << "Fill_LHGr"; }
    void Insert_LH_Col(int c) override { calls << QStringLiteral("Insert_LH_Col %1").arg(c); }
    void Insert_LH_Row(int r) override { calls << QStringLiteral("Insert_LH_Row %1").arg(r); }
    void Remove_LH_Col(int c) override { calls << QStringLiteral("Remove_LH_Col %1").arg(c); }
    void Remove_LH_Row(int r) override { calls << QStringLiteral("Remove_LH_Row %1").arg(r); }
    void SelectWing() override { calls << "SelectWing"; }
    void CountWingAdd() override
    {
        if (failAdd)
            throw std::runtime_error("opening string full");
        calls << "CountWingAdd";
    }
    void CountWingChange() override { calls << "CountWingChange"; }
    bool compositeTabActive() const override { return composite; }
    int openingEntryCount() const override { return entries; }

private:
    QString m_form;
    int m_row, m_col;
    int m_copyRow = 0, m_copyCol = 0;
};

struct KitCase {
    const char* item;
    int label;  // Label1 index doing the same; -1 none
    QStringList calls;  // on a window whose current cell is row 3, column 5
};

// Paste passes columns before rows, unlike the delete: on row 3, column 5 it ends in "5 3", while
// Delete_Cell gets "3 5". A list with two calls also fixes their order, so Fill_LHGr has to follow
// Delete_Cell.
const QList<KitCase> kKitCases = {
    {"popCopyKit", 0, {"LH_Cell_Copy"}},
    // Before any copy the remembered cell is 0, 0.
    {"PopPasteKit", 1, {"LH_Cell_Paste 0 0 5 3"}},
    {"popDelKit", 2, {"Delete_Cell 3 5", "Fill_LHGr"}},
    {"popRemRowKit", 3, {"Remove_LH_Row 3"}},
    {"popRemColKit", 4, {"Remove_LH_Col 5"}},
    {"popInsRowKit", 5, {"Insert_LH_Row 3"}},
    {"popInsColKit", 6, {"Insert_LH_Col 5"}},
    {"KitsSelectWing", -1, {"SelectWing"}},
    {"KitsAddWing", -1, {"CountWingAdd"}},
    {"KitsDeleteWing", -1, {"CountWingChange"}},
};

TEST(KitMenus, EachItemActsOnTheWindowThatPopped)
{
    for (const KitCase& c : kKitCases) {
        SCOPED_TRACE(c.item);
        // Items with a label run twice, first through the menu and then through Label1_Click(); a
        // label of -1 gives the menu round only. Fixture and windows are new in each round, so
        // calls holds just that round's actions.
        for (int byLabel = 0; byLabel < (c.label >= 0 ? 2 : 1); ++byLabel) {
            MenuFixture f;
            FakeKit kits(QStringLiteral("Table_Kits"), 3, 5);
            // Never put into the context, so any entry in its calls would mean the form reached a
            // window other than the one passed.
            FakeKit import(QStringLiteral("Table_KitsImp"), 7, 9);
            MenuContext ctx;
            ctx.kit = &kits;
            ASSERT_TRUE(byLabel ? f.form.Label1_Click(c.label, ctx) : f.form.trigger(QString::fromLatin1(c.item), ctx));
            EXPECT_EQ(kits.calls, c.calls);
            EXPECT_TRUE(import.calls.isEmpty());
            EXPECT_TRUE(f.log.isEmpty());
        }
    }
}

TEST(KitMenus, PasteUsesTheCellCopiedInTheSameWindow)
{
    MenuFixture f;
    FakeKit kits(QStringLiteral("Table_Kits"), 3, 5);
    FakeKit import(QStringLiteral("Table_KitsImp"), 7, 9);
    MenuContext a;
    a.kit = &kits;
    MenuContext b;
    b.kit = &import;
    ASSERT_TRUE(f.form.trigger(QStringLiteral("popCopyKit"), a));
    ASSERT_TRUE(f.form.trigger(QStringLiteral("PopPasteKit"), b));
    // The copy was made in the other window, so this one still passes its initial 0, 0, followed
    // by its own column 9 and row 7.
    EXPECT_EQ(import.calls, QStringList{"LH_Cell_Paste 0 0 9 7"});
    ASSERT_TRUE(f.form.trigger(QStringLiteral("PopPasteKit"), a));
    EXPECT_EQ(kits.calls.last(), QStringLiteral("LH_Cell_Paste 5 3 5 3"));
}

TEST(KitMenus, FailuresAndMissingWindows)
{
    MenuFixture f;
    MenuContext none;
    EXPECT_FALSE(f.form.trigger(QStringLiteral("popCopyKit"), none));
    EXPECT_FALSE(f.form.Label1_Click(2, none));
    EXPECT_EQ(f.log.size(), 2);
    // An index outside the labels does nothing.
    FakeKit kits(QStringLiteral("Table_Kits"), 1, 1);
    MenuContext ctx;
    ctx.kit = &kits;
    // The labels run from 0 to 6, so 7 is the first index past them.
    EXPECT_FALSE(f.form.Label1_Click(7, ctx));
    EXPECT_TRUE(kits.calls.isEmpty());
    // Add Wing's failure is the menu's own.
    kits.failAdd = true;
    EXPECT_FALSE(f.form.trigger(QStringLiteral("KitsAddWing"), ctx));
    // The window's exception does not leave trigger(): the item returns false and logs the menu's
    // own message. The fixture joins the three log arguments with bars; the middle one is empty
    // here, and the exception's text does not appear.
    EXPECT_EQ(f.log.last(), QStringLiteral("Error MNU||0"));
}

TEST(KitMenus, WingMenuCaptionsAndDeleteStateComeFromThePoppingWindow)
{
    MenuFixture f;
    FakeKit kits(QStringLiteral("Table_Kits"), 1, 1);
    FakeKit import(QStringLiteral("Table_KitsImp"), 1, 1);
    import.entries = 1;
    import.composite = true;
    MenuContext a;
    a.kit = &kits;
    MenuContext b;
    b.kit = &import;
    auto state = [&](const MenuContext& ctx, const char* name) {
        for (const auto& s : f.form.states(QStringLiteral("KitsWings"), ctx))
            if (s.name == QLatin1String(name))
                return s;
        return Menu_form::ItemState{};
    };
    // fakeText() writes form name and text number, so "Table_Kits:37" proves the caption was taken
    // from the passed window's own form texts.
    EXPECT_EQ(state(a, "KitsSelectWing").caption, QStringLiteral("Table_Kits:37"));
    EXPECT_EQ(state(a, "KitsAddWing").caption, QStringLiteral("Table_Kits:29"));
    EXPECT_EQ(state(a, "KitsDeleteWing").caption, QStringLiteral("Table_Kits:30"));
    EXPECT_TRUE(state(a, "KitsDeleteWing").enabled);
    EXPECT_EQ(state(b, "KitsSelectWing").caption, QStringLiteral("Table_KitsImp:38"));
    EXPECT_FALSE(state(b, "KitsDeleteWing").enabled);
    // Asked again after the other window, to show that its disabled state did not stick.
    EXPECT_TRUE(state(a, "KitsDeleteWing").enabled);

    // Without a window nothing is enabled.
    for (const auto& s : f.form.states(QStringLiteral("PopKits"), MenuContext{}))
        EXPECT_FALSE(s.enabled) << s.name.toStdString();
}

TEST(KitMenus, LabelCaptions)
{
    MenuFixture f;
    QStringList captions;
    for (int i = 0; i <= 7; ++i)
        captions << f.form.labelCaption(i);
    // Captions count down while indexes count up: index i shows text 7 - i, so 0 gives 7 and 6
    // gives 1. Index 7 has no label and yields an empty string.
    EXPECT_EQ(captions, (QStringList{"Menu_form:7", "Menu_form:6", "Menu_form:5", "Menu_form:4", "Menu_form:3",
                                     "Menu_form:2", "Menu_form:1", ""}));
}

}  // namespace

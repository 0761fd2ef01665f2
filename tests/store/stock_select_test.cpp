// The stock item picker and the remnant size picker.

#include "doc_window_fixture.h"

namespace vx::store::test {
namespace select_test {

class StockSelectTest : public DocWindowFixture {
protected:
    void SetUp() override
    {
        DocWindowFixture::SetUp();
        addItem("9", 0, 1, "n", "bolt");
        addItem("10", 0, 2, "n", "Anchor");
        addItem("15", 1, 3, "m", "Profile white");
        addItem("2", 1, 4, "m", "profile brown");
    }
    QString current() { return picker().currentNom_N(); }
};

TEST_F(StockSelectTest, OrderAndSearch)
{
    StockSelectModel& p = picker();
    p.Form_Load();
    EXPECT_EQ(p.Nom_NShow, 0);
    QStringList order;
    for (const StockListItem& i : p.items())
        order << i.nom_N;
    EXPECT_EQ(order, (QStringList{"10", "15", "2", "9"}));  // text order
    EXPECT_EQ(p.columnFields()[0], std::string("nom_N"));
    struct Case {
        int byName;
        const char* text;
        const char* found;
    };
    const std::vector<Case> cases = {
        {0, "1", "10"}, {0, "9", "9"}, {0, "", "10"}, {0, "zz", "9"},  // no match: stays
        {1, "PROF", "2"}, {1, "*white", "15"}, {1, "b", "9"}, {1, "p?ofile w", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (p.Nom_NShow != c.byName)
            p.headerClick();
        if (QByteArray(c.text) == "zz")
            p.setSearchText("9");
        p.setSearchText(QString::fromLatin1(c.text));
        EXPECT_EQ(current(), QString::fromLatin1(c.found));
    }
    // Closing stores the order; the next load reads it.
    p.Form_Unload();
    EXPECT_EQ(host.settings.value("Nom_NShow").toInt(), 1);
    p.Form_Load();
    EXPECT_EQ(p.Nom_NShow, 1);
    EXPECT_EQ(p.items().value(0).nom_N, QStringLiteral("10"));  // Anchor
}

TEST_F(StockSelectTest, UpDownAndHeaderClick)
{
    StockSelectModel& p = picker();
    p.Form_Load();
    p.keyUpArrow(false);  // Up on the first item
    EXPECT_EQ(current(), QStringLiteral("10"));
    p.keyUpArrow(true);
    p.keyUpArrow(true);
    EXPECT_EQ(current(), QStringLiteral("2"));
    p.keyUpArrow(true);
    p.keyUpArrow(true);  // Down on the last item
    EXPECT_EQ(current(), QStringLiteral("9"));
    p.keyUpArrow(false);
    p.headerClick();  // by name, back on the item last reached
    EXPECT_EQ(p.Nom_NShow, 1);
    EXPECT_EQ(current(), QStringLiteral("2"));
}

TEST_F(StockSelectTest, RemnantDropDown)
{
    addRemnant("15", 2.5, 3);
    addRemnant("15", 4, 0);   // not offered
    addRemnant("15", 1.2, -1);
    StoreDocWindowModel& out = window(DocKind::Out);
    StoreDocWindowModel& in = window(DocKind::In);
    StockSelectModel& p = picker();
    // Goods in: never shown.
    in.ShowSelectForm("15");
    EXPECT_FALSE(p.dropDownVisible());
    p.requestDropDown();
    EXPECT_FALSE(p.dropDownVisible());
    p.Form_KeyPress(27);
    // Goods out: shown for an item with rows above 0.
    out.ShowSelectForm("15");
    EXPECT_TRUE(p.dropDownVisible());
    ASSERT_EQ(p.remnantRows().size(), 1);
    EXPECT_EQ(p.remnantRows()[0].ColRaz, QStringLiteral("3 x 2.5"));
    out.ShowSelectForm("9");
    EXPECT_FALSE(p.dropDownVisible());

    struct Case {
        const char* text;
        bool confirms;
        double col, razm;
    };
    const std::vector<Case> cases = {
        {"3 x 2,5", true, 3, 2.5}, {"3 x 2.5", true, 3, 2.5}, {"-2 x 4", true, 1, 4},
        {"a x b", true, 0, 0}, {"3 X 2", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Records the choice the caller receives.
        struct Recorder : StockSelectCaller {
            StockSelectModel* p;
            double col = -9, razm = -9;
            void DBNomen1_StockSelect() override { col = p->SelColBrij; razm = p->SelRazmM; }
            void Doc_List_Grid_KeyPress(int) override {}
            void restoreCellColours() override {}
            void focusGrid() override {}
            void focusEditor() override {}
        } r;
        r.p = &p;
        p.setCaller(2, &r);
        p.chooseRemnant(QString::fromLatin1(c.text));
        EXPECT_EQ(r.col, c.confirms ? c.col : -9);
        EXPECT_EQ(r.razm, c.confirms ? c.razm : -9);
        EXPECT_EQ(p.SelColBrij, 0);  // cleared after the hand-over
        p.setCaller(2, &out);
    }
}

TEST_F(StockSelectTest, CancelWritesNothing)
{
    StoreDocWindowModel& out = window(DocKind::Out);
    out.ShowSelectForm("10");
    EXPECT_EQ(out.highlightedRow(), 1);
    picker().Form_KeyPress(27);
    EXPECT_EQ(out.highlightedRow(), -1);
    EXPECT_EQ(out.cell(1, 0), QString());
    EXPECT_FALSE(out.editorOpen());
}

TEST_F(StockSelectTest, RemnantSizePicker)
{
    StoreDocWindowModel& out = window(DocKind::Out);
    StockSelectModel& p = picker();
    StockSelectPiecesModel& pieces = p.pieces();
    // All rows at 0 or below: closes at once, nothing chosen.
    addRemnant("2", 3, 0);
    out.ShowSelectForm("2");
    p.ShowPiecesForm();
    EXPECT_FALSE(pieces.isOpen());
    struct Case {
        int rows;
        int height;
    };
    for (Case c : {Case{1, 490}, Case{3, 930}, Case{4, 1150}, Case{5, 1335}, Case{7, 1335}}) {
        SCOPED_TRACE(c.rows);
        db->execute("DELETE FROM razb_col");
        for (int i = 0; i < c.rows; ++i)
            addRemnant("15", 1 + i * 0.5, 2);
        out.ShowSelectForm("15");
        p.ShowPiecesForm();
        EXPECT_TRUE(pieces.isOpen());
        EXPECT_EQ(pieces.heightTwips(), c.height);
        pieces.leave();
    }
    // A choice makes the picker confirm: the line gets the count and size.
    out.ShowSelectForm("15");
    p.ShowPiecesForm();
    pieces.choose(1);
    EXPECT_FALSE(pieces.isOpen());
    EXPECT_EQ(row(out, 1).mid(0, 4), (QStringList{"15 - Profile white", "2", "[30]", "1.5"}));
    EXPECT_TRUE(out.editorOpen());
    // Only asked for, and only for goods out.
    p.keyUpArrow(true);  // a key release clears the wish
    p.ShowPiecesForm();
    EXPECT_FALSE(pieces.isOpen());
    StoreDocWindowModel& in = window(DocKind::In);
    in.ShowSelectForm("15");
    p.ShowPiecesForm();
    EXPECT_FALSE(pieces.isOpen());
}

}  // namespace select_test
}  // namespace vx::store::test

// The document windows' controller: list, commands, the line grid and its
// keys, item entry through the picker.

#include "doc_window_fixture.h"

#include "platform/db/write_fault.h"

namespace vx::store::test {
namespace window_test {

class DocWindowModelTest : public DocWindowFixture {
protected:
    void addDocument(DocKind kind, int32_t n, const QList<DocLine>& lines, int del_flag = 0)
    {
        DocHeader h;
        h.number = n;
        h.Date = QStringLiteral("0%1.01.2017").arg(n % 10);
        h.comment = QStringLiteral("doc %1").arg(n);
        h.del_flag = static_cast<int16_t>(del_flag);
        insertHeader(*db, kind, h);
        for (DocLine l : lines) {
            l.number = n;
            insertLine(*db, kind, l);
        }
    }
    int filledRows(StoreDocWindowModel& w)
    {
        int n = 0;
        for (int r = 1; r < w.rows(); ++r)
            n += !w.cell(r, 0).isEmpty();
        return n;
    }
};

TEST_F(DocWindowModelTest, OpensOnTheLowestNumberOrANewDocument)
{
    StoreDocWindowModel& in = window(DocKind::In);
    EXPECT_TRUE(in.isNew());
    EXPECT_EQ(in.number(), 1);
    EXPECT_EQ(in.date(), QStringLiteral("05.03.2017"));
    EXPECT_EQ(in.rows(), 21);  // header and 20 blank rows
    addItem("A", 0, 0, "kg");
    addDocument(DocKind::Out, 7, {line("A", 1, 1, "kg")});
    addDocument(DocKind::Out, 3, {line("A", 1, 2, "kg")});
    StoreDocWindowModel& out = window(DocKind::Out);
    EXPECT_FALSE(out.isNew());
    EXPECT_EQ(out.number(), 3);
    EXPECT_EQ(out.listEntry(0), QStringLiteral("3 x 03.01.2017"));
    EXPECT_EQ(out.comment(), QStringLiteral("doc 3"));
}

TEST_F(DocWindowModelTest, GridRowsAndCells)
{
    addItem("A", 1, 0, "m", "Bar");
    addItem("K", 0, 0, "kg", "Screws");
    QList<DocLine> three = {line("A", 3, 2.5), line("K", 1, 4, "kg"), line("A", 2, 6)};
    QList<DocLine> thirty;
    for (int i = 0; i < 30; ++i)
        thirty << line("K", 1, i + 1, "kg");
    addDocument(DocKind::Out, 1, three);
    addDocument(DocKind::Out, 2, thirty);
    StoreDocWindowModel& w = window(DocKind::Out);
    EXPECT_EQ(filledRows(w), 3);
    EXPECT_EQ(w.rows() - 1, 20);
    EXPECT_EQ(row(w, 0), (QStringList{"[25]", "[26]", "[30]", "[27]", "[28]", "[29]", "", ""}));
    // The count label is key 30 after reload, as after entry.
    EXPECT_EQ(row(w, 1), (QStringList{"A - Bar", "3", "[30]", "2.5", "m", "A", "1", "Bar"}));
    EXPECT_EQ(row(w, 2), (QStringList{"K - Screws", "", "", "4", "kg", "K", "0", "Screws"}));
    w.DBList1_Click(1);
    EXPECT_EQ(filledRows(w), 30);
    EXPECT_EQ(w.rows() - 1, 34);
    StoreDocWindowModel& in = window(DocKind::In);
    EXPECT_EQ(in.cell(0, 2), QStringLiteral("[24]"));
}

TEST_F(DocWindowModelTest, MissingItemIsRecreatedWithItsNotice)
{
    addDocument(DocKind::Out, 1, {line("GONE", 2, 1.5, "m")});
    host.settings.insert("Optima len stick", "6500");
    StoreDocWindowModel& w = window(DocKind::Out);
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"GONE[10]\r\n[11]GONE[12]", 5003}}));
    EXPECT_EQ(row(w, 1), (QStringList{"GONE - ", "2", "[30]", "1.5", "m", "GONE", "1", ""}));
    EXPECT_EQ(readNomen(*db, "GONE")->max_size, 6500);
    // The goods-out window reads the stick lengths as 16-bit numbers.
    host.log.clear();
    db->execute("DELETE FROM nomen");
    host.settings.insert("Optima len stick", "70000");
    w.DBList1_Click(0);
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].text.startsWith("Error Sclad_Doc_Out_List - Fill_Grids ")) << host.log[0];
    EXPECT_FALSE(readNomen(*db, "GONE"));
}

TEST_F(DocWindowModelTest, EnteringItems)
{
    addItem("A", 1, 0, "m", "Bar", 6000);
    addItem("K", 0, 0, "kg", "Screws");
    addRemnant("A", 2.5, 3);
    StoreDocWindowModel& in = window(DocKind::In);
    // An item without remnants: quantity 1, editor on column 3.
    pick(in, "K");
    EXPECT_EQ(row(in, 1), (QStringList{"K - Screws", "", "", "1", "kg", "K", "0", "Screws"}));
    EXPECT_TRUE(in.editorOpen());
    EXPECT_EQ(in.editorCol(), 3);
    EXPECT_EQ(in.editorText(), QStringLiteral("1"));
    EXPECT_TRUE(in.editorSelectAll());
    in.DBNomen1_KeyPress(13);
    EXPECT_EQ(in.currentRow(), 2);
    // An item kept in pieces, goods in: one full bar; Enter count, Enter length, next line.
    pick(in, "A");
    EXPECT_EQ(row(in, 2), (QStringList{"A - Bar", "1", "[30]", "6", "m", "A", "1", "Bar"}));
    EXPECT_EQ(in.editorCol(), 1);
    in.DBNomen1_KeyPress(13);
    EXPECT_EQ(in.editorCol(), 3);
    EXPECT_EQ(in.editorText(), QStringLiteral("6"));
    in.DBNomen1_KeyPress(13);
    EXPECT_FALSE(in.editorOpen());
    EXPECT_EQ(in.currentRow(), 3);
    EXPECT_EQ(in.currentCol(), 0);
    // Goods out: the remnant 3 x 2.5 chosen in the drop-down.
    StoreDocWindowModel& out = window(DocKind::Out);
    pick(out, "A", "3 x 2.5");
    EXPECT_EQ(row(out, 1).mid(1, 3), (QStringList{"3", "[30]", "2.5"}));
    // A remnant chosen for one line does not reach the next.
    out.DBNomen1_KeyPress(13);
    out.DBNomen1_KeyPress(13);
    pick(out, "A");
    EXPECT_EQ(row(out, 2).mid(1, 3), (QStringList{"1", "[30]", "6"}));
    // Replacing the item of a line replaces its values.
    out.setCurrentCell(1, 0);
    pick(out, "K");
    EXPECT_EQ(row(out, 1), (QStringList{"K - Screws", "", "", "1", "kg", "K", "0", "Screws"}));
}

TEST_F(DocWindowModelTest, ItemAddedAfterOpeningIsReadOnce)
{
    addItem("K", 0, 0, "kg", "Screws");
    StoreDocWindowModel& w = window(DocKind::In);
    // An item the picker lists but the store no longer holds leaves the line as it was.
    addItem("N", 0, 0, "n", "New");
    w.setCurrentCell(1, 0);
    w.ShowSelectForm("N");
    db->execute("DELETE FROM nomen WHERE nom_N = 'N'");
    picker().setCurrentRow(1);
    ASSERT_EQ(picker().currentNom_N(), QStringLiteral("N"));
    picker().Form_KeyPress(13);
    EXPECT_EQ(w.cell(1, 0), QString());
    // Added since the window opened: read once more.
    addItem("N", 0, 0, "n", "New");
    pick(w, "N");
    EXPECT_EQ(w.cell(1, 0), QStringLiteral("N - New"));
    // A choice while the current column is not 0 changes nothing.
    w.setCurrentCell(1, 3);
    picker().setSearchText("K");
    w.DBNomen1_StockSelect();
    EXPECT_EQ(w.cell(1, 0), QStringLiteral("N - New"));
}

TEST_F(DocWindowModelTest, EditingKeys)
{
    addItem("A", 1, 0, "m", "Bar");
    addItem("K", 0, 0, "kg", "Screws");
    struct Case {
        const char* name;
        const char* item;
        int col;
        const char* typed;
        int finish;  // 13 Enter, 0 a click on another cell, 27 Esc then a click
        const char* cell;
    };
    const std::vector<Case> cases = {
        {"count 2.5 Enter", "A", 1, "2.5", 13, "2"},
        {"count 3.5 Enter", "A", 1, "3.5", 13, "4"},
        {"count 2.5 click", "A", 1, "2.5", 0, "2"},
        {"count 1,6 Enter", "A", 1, "1,6", 13, "2"},
        {"count 1,6 click", "A", 1, "1,6", 0, "2"},
        {"count 2.5 Esc, click commits nothing", "A", 1, "2.5", 27, "2"},
        {"quantity letter keeps the quantity", "K", 3, "x", 13, "1"},
        {"quantity comma", "K", 3, "1,5", 13, "1.5"},
        {"quantity point", "K", 3, "1.5", 0, "1.5"},
        {"typing on column 0", "K", 0, "7", 13, "K - Screws"},
        {"typing on column 4", "K", 4, "7", 13, "kg"},
        {"count of an ordinary line", "K", 1, "7", 13, ""},
    };
    StoreDocWindowModel& w = window(DocKind::In);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.setCurrentCell(1, 0);
        pick(w, c.item);
        w.closeEditor();
        w.setCurrentCell(1, c.col);
        w.Doc_List_Grid_MouseUp(1);
        w.closeEditor();
        type(w, c.typed);
        if (c.finish == 13) {
            w.DBNomen1_KeyPress(13);
        } else {
            if (c.finish == 27)
                w.DBNomen1_KeyPress(27);
            w.setCurrentCell(5, 4);
            w.Doc_List_Grid_MouseUp(1);
        }
        EXPECT_EQ(w.cell(1, c.col), QString::fromLatin1(c.cell));
    }
}

// A count or quantity typed as no number is no 0: the cell keeps what it
// held before the edit, and leaving the editor tells so, by Enter, Esc or a
// click elsewhere; a number typed after it is taken as usual.
TEST_F(DocWindowModelTest, TextThatIsNoNumberKeepsTheCellAndIsTold)
{
    addItem("A", 1, 0, "m", "Bar", 1273);
    addItem("K", 0, 0, "kg", "Screws");
    struct Case {
        const char* name;
        const char* item;
        int col;
        const char* typed;
        int finish;  // 13 Enter, 27 Esc, 0 a click on another cell
        const char* cell;
        bool told;
    };
    const std::vector<Case> cases = {
        {"quantity letter, Enter", "K", 3, "x", 13, "1", true},
        {"quantity both separators, click", "K", 3, "1,2.5", 0, "1", true},
        {"quantity emptied, Esc", "K", 3, "", 27, "1", true},
        {"quantity digit after a sign", "K", 3, "-", 13, "1", true},
        {"length letters, Enter", "A", 3, "abc", 13, "1.273", true},
        {"count letter, Enter", "A", 1, "z", 13, "1", true},
        {"count letter, click", "A", 1, "3z", 0, "1", true},
        {"quantity German comma still a number", "K", 3, "2,75", 13, "2.75", false},
    };
    for (DocKind kind : {DocKind::In, DocKind::Out}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == DocKind::In ? "in: " : "out: ") + c.name);
            StoreDocWindowModel& w = window(kind);
            w.setCurrentCell(1, 0);
            pick(w, c.item);
            w.closeEditor();
            w.setCurrentCell(1, c.col);
            w.Doc_List_Grid_MouseUp(1);
            ASSERT_TRUE(w.editorOpen());
            host.log.clear();
            type(w, c.typed);
            if (QByteArray(c.typed).isEmpty())
                w.DBNomen1_Change(QString());
            EXPECT_EQ(w.cell(1, c.col), QString::fromLatin1(c.cell)) << "while typing";
            if (c.finish == 13 || c.finish == 27) {
                w.DBNomen1_KeyPress(c.finish);
            } else {
                w.setCurrentCell(5, 4);
                w.Doc_List_Grid_MouseUp(1);
            }
            EXPECT_EQ(w.cell(1, c.col), QString::fromLatin1(c.cell));
            const QList<LoggedLine> told = {{QStringLiteral("[50 ") + QString::fromLatin1(c.item) + u' ' +
                                                 QString::fromLatin1(c.typed) + u' ' + QString::fromLatin1(c.cell) +
                                                 u']',
                                             0}};
            EXPECT_EQ(host.log, c.told ? told : QList<LoggedLine>{});
        }
    }
}

TEST_F(DocWindowModelTest, CountOverflowKeepsTheCell)
{
    addItem("A", 1, 0, "m", "Bar");
    StoreDocWindowModel& w = window(DocKind::In);
    pick(w, "A");
    w.closeEditor();
    w.setCurrentCell(1, 1);
    type(w, "40000");
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("4000"));
    EXPECT_EQ(w.editorText(), QStringLiteral("40000"));
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"Error in Sclad_Doc_In_List - DBNomen1_Change Overflow", 0}}));
}

TEST_F(DocWindowModelTest, EditClosedByInsertIsNotCommitted)
{
    addItem("K", 0, 0, "kg", "Screws");
    StoreDocWindowModel& w = window(DocKind::In);
    for (int r = 1; r <= 3; ++r) {
        w.setCurrentCell(r, 0);
        pick(w, "K");
        w.closeEditor();
    }
    w.setCurrentCell(3, 3);
    type(w, "7");
    EXPECT_EQ(w.cell(3, 3), QStringLiteral("7"));
    w.Doc_List_Grid_KeyUp(45);  // Insert: a blank row 3, the line moves to row 4
    EXPECT_EQ(w.cell(3, 0), QString());
    w.setCurrentCell(1, 4);
    w.Doc_List_Grid_MouseUp(1);
    EXPECT_EQ(w.cell(3, 3), QString());
    EXPECT_EQ(w.cell(4, 3), QStringLiteral("7"));
    // Insert on row 1 does nothing; Delete with 2 rows or fewer does nothing.
    const int rows = w.rows();
    w.setCurrentCell(1, 0);
    w.Ins_comm_Click();
    EXPECT_EQ(w.rows(), rows);
}

TEST_F(DocWindowModelTest, DeletingLines)
{
    StoreDocWindowModel& in = window(DocKind::In);
    StoreDocWindowModel& out = window(DocKind::Out);
    for (StoreDocWindowModel* w : {&in, &out}) {
        while (w->rows() > 17) {
            w->setCurrentCell(1, 0);
            w->del_comm_Click();
        }
        w->setCurrentCell(1, 0);
        w->del_comm_Click();
    }
    EXPECT_EQ(in.rows(), 16);
    EXPECT_EQ(out.rows(), 17);
    // Enter on column 3 of the last row appends a row.
    addItem("K", 0, 0, "kg", "Screws");
    in.setCurrentCell(in.rows() - 1, 0);
    pick(in, "K");
    in.DBNomen1_KeyPress(13);
    EXPECT_EQ(in.rows(), 17);
    EXPECT_EQ(in.currentRow(), 16);
}

TEST_F(DocWindowModelTest, SaveShowsTheNumberUsedAndIsNeverNewAgain)
{
    addItem("K", 0, 0, "kg", "Screws");
    for (int n : {1, 2, 5})
        addDocument(DocKind::In, n, {});
    StoreDocWindowModel& w = window(DocKind::In);
    w.Command_new_Click();
    EXPECT_EQ(w.number(), 6);
    // Another station stores 6 meanwhile.
    addDocument(DocKind::In, 6, {});
    pick(w, "K");
    type(w, "3");
    w.setComment("mine");
    w.Command_Save_Click();
    EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
    EXPECT_FALSE(w.isNew());
    EXPECT_EQ(w.number(), 7);
    EXPECT_EQ(w.comment(), QStringLiteral("mine"));
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("3"));
    EXPECT_EQ(colAll("K"), 3);
    // A second save is a re-save of 7: stock stays.
    w.Command_Save_Click();
    w.Command_Save_Click();
    EXPECT_EQ(colAll("K"), 3);
    EXPECT_EQ(readHeaders(*db, DocKind::In).size(), 5);
}

TEST_F(DocWindowModelTest, Rights)
{
    addItem("K", 0, 0, "kg", "Screws");
    addDocument(DocKind::In, 1, {line("K", 1, 5, "kg")});
    host.settings.insert("Add Store Documents", "0");
    StoreDocWindowModel& w = window(DocKind::In, StoreDocRights{true, false});
    w.Command_new_Click();
    EXPECT_FALSE(w.isNew());
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[22]", 0}}));
    // Changing a stored document is still allowed.
    w.setCurrentCell(1, 3);
    w.Doc_List_Grid_MouseUp(1);
    type(w, "2");
    w.Command_Save_Click();
    EXPECT_EQ(readLines(*db, DocKind::In, 1).value(0).razm, 2);
    host.log.clear();
    w.Check_Del_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[14]", 0}}));
    EXPECT_TRUE(host.questions.isEmpty());
    // A new document prepared because the list is empty cannot be saved.
    StoreDocWindowModel& out = window(DocKind::Out, StoreDocRights{false, true});
    host.log.clear();
    out.Command_Save_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[22]", 0}}));
    EXPECT_TRUE(readHeaders(*db, DocKind::Out).isEmpty());
}

TEST_F(DocWindowModelTest, LineChecks)
{
    addItem("A", 1, 0, "m", "Bar");
    addItem("K", 0, 100, "kg", "Screws");
    struct Case {
        const char* name;
        const char* item;
        const char* count;
        const char* size;
        QList<LoggedLine> log;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"negative quantity", "K", "", "-2", {{"[23]", 0}}, {}},
        {"count 0", "A", "0", "3", {{"[23]", 0}}, {}},
        {"negative count", "A", "-1", "3", {{"[23]", 0}}, {}},
        {"length over 10 m", "A", "2", "12", {}, {"A - Bar = 12 m - [33]"}},
        {"quantity 12 of an ordinary item", "K", "", "12", {}, {}},
    };
    StoreDocWindowModel& w = window(DocKind::Out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        host.messages.clear();
        w.Command_new_Click();
        pick(w, c.item);
        w.closeEditor();
        // Cells as a stored line or an edit may leave them.
        auto set = [&](int col, const char* v) {
            w.setCurrentCell(1, col);
            w.Doc_List_Grid_MouseUp(1);
            if (w.editorOpen())
                w.DBNomen1_Change(QString::fromLatin1(v));
            w.closeEditor();
        };
        set(1, c.count);
        set(3, c.size);
        const int before = int(readHeaders(*db, DocKind::Out).size());
        w.Command_Save_Click();
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(host.messages, c.messages);
        EXPECT_EQ(int(readHeaders(*db, DocKind::Out).size()), before + (c.log.isEmpty() && c.messages.isEmpty()));
    }
}

TEST_F(DocWindowModelTest, SaveOverADocumentChangedElsewhereIsRefused)
{
    addItem("K", 0, 0, "kg", "Screws");
    addDocument(DocKind::In, 1, {line("K", 1, 5, "kg")});
    db->execute("UPDATE nomen SET col_all = 5");
    StoreDocWindowModel& w = window(DocKind::In);
    db->execute("UPDATE doc_in_list SET razm = 6");  // another station
    db->execute("UPDATE nomen SET col_all = 6");
    w.setCurrentCell(1, 3);
    w.Doc_List_Grid_MouseUp(1);
    type(w, "9");
    w.Command_Save_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[42]", 0}}));
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("9"));
    EXPECT_EQ(colAll("K"), 6);
    // Reloaded, it saves.
    w.DBList1_MouseUp(2);
    w.setCurrentCell(1, 3);
    w.Doc_List_Grid_MouseUp(1);
    type(w, "9");
    w.Command_Save_Click();
    EXPECT_EQ(colAll("K"), 9);
    // Deleted elsewhere: the save is refused, the delete reverses nothing.
    host.log.clear();
    db->execute("DELETE FROM doc_in_h");
    db->execute("DELETE FROM doc_in_list");
    w.Command_Save_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[43]", 0}}));
    EXPECT_EQ(colAll("K"), 9);
}

TEST_F(DocWindowModelTest, FailedSaveKeepsTheGridAndLogs)
{
    addItem("K", 0, 0, "kg", "Screws");
    StoreDocWindowModel& w = window(DocKind::In);
    pick(w, "K");
    type(w, "4");
    const QStringList before = dump();
    vx::db::failNthWrite(3);
    w.Command_Save_Click();
    vx::db::failNthWrite(0);
    ASSERT_EQ(host.log.size(), 2);
    EXPECT_TRUE(host.log[0].text.startsWith("Error Command_Save_Click - "));
    EXPECT_EQ(host.log[1], (LoggedLine{"[41]", 0}));
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(w.isNew());
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("4"));
    // Saved again once the store takes it.
    host.log.clear();
    w.Command_Save_Click();
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(colAll("K"), 4);
}

TEST_F(DocWindowModelTest, StockBelowZeroIsNoticed)
{
    addItem("A", 1, 6, "m", "Bar");
    addRemnant("A", 6, 1);
    StoreDocWindowModel& w = window(DocKind::Out);
    pick(w, "A", "1 x 6");
    w.closeEditor();
    w.setCurrentCell(1, 1);
    w.Doc_List_Grid_MouseUp(1);
    w.DBNomen1_Change("2");
    w.Command_Save_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[40]\r\nA (6 m) = -1\r\nA = -6", 5003}}));
}

TEST_F(DocWindowModelTest, Deleting)
{
    addItem("A", 1, 12, "m", "Bar");
    addDocument(DocKind::Out, 6, {line("A", 4, 3)});
    StoreDocWindowModel& w = window(DocKind::Out);
    host.answerYes = false;
    w.Check_Del_Click();
    EXPECT_EQ(host.questions, QStringList{"[15]6\r\n[16]"});
    EXPECT_TRUE(readHeader(*db, DocKind::Out, 6));
    host.answerYes = true;
    // Save and print are off while the delete runs.
    host.onQuestion = [&] {
        EXPECT_TRUE(w.busy());
        w.Command_Save_Click();
        w.Com_Print_Click();
    };
    w.Check_Del_Click();
    host.onQuestion = nullptr;
    EXPECT_TRUE(host.printed.isEmpty());
    EXPECT_FALSE(readHeader(*db, DocKind::Out, 6));
    EXPECT_EQ(colAll("A"), 24);
    EXPECT_EQ(remnants("A"), QStringList{"3 x 4"});
    // The list is empty: a new document 1.
    EXPECT_TRUE(w.isNew());
    EXPECT_EQ(w.number(), 1);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(DocWindowModelTest, DeletingADocumentGoneElsewhereSaysSo)
{
    addItem("K", 0, 4, "kg", "Screws");
    addDocument(DocKind::In, 1, {line("K", 1, 4, "kg")});
    StoreDocWindowModel& w = window(DocKind::In);
    db->execute("DELETE FROM doc_in_h");
    w.Check_Del_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[44]", 0}}));
    EXPECT_EQ(colAll("K"), 4);
}

TEST_F(DocWindowModelTest, GoodsInListClickOnAMarkedHeaderAsksToDelete)
{
    addItem("K", 0, 0, "kg", "Screws");
    addDocument(DocKind::In, 1, {});
    addDocument(DocKind::In, 2, {}, 1);
    addDocument(DocKind::Out, 1, {});
    addDocument(DocKind::Out, 2, {}, 1);
    StoreDocWindowModel& in = window(DocKind::In);
    StoreDocWindowModel& out = window(DocKind::Out);
    host.answerYes = false;
    out.DBList1_Click(1);
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(out.number(), 2);
    in.DBList1_Click(1);
    EXPECT_EQ(host.questions, QStringList{"[15]2\r\n[16]"});
    EXPECT_EQ(in.number(), 2);
    // Leaving the goods-in window purges the marked rows.
    in.Form_Deactivate();
    EXPECT_FALSE(readHeader(*db, DocKind::In, 2));
    out.Form_Deactivate();
    EXPECT_TRUE(readHeader(*db, DocKind::Out, 2));
}

TEST_F(DocWindowModelTest, LockedStoreWritesNothing)
{
    addItem("K", 0, 0, "kg", "Screws");
    StoreDocWindowModel& w = window(DocKind::In);
    pick(w, "K");
    type(w, "2");
    const QStringList before = dump();
    auto other = vx::db::Database::open(path);
    {
        auto tx = other->transaction();
        db->setBusyTimeout(0);
        w.Command_Save_Click();
    }
    EXPECT_EQ(host.messages, QStringList{"[45]"});
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(w.isNew());
}

TEST_F(DocWindowModelTest, PrintSavesFirst)
{
    addItem("K", 0, 0, "kg", "Screws");
    StoreDocWindowModel& w = window(DocKind::In);
    pick(w, "K");
    type(w, "2");
    w.Com_Print_Click();
    EXPECT_EQ(host.printed, QList<int32_t>{1});
    EXPECT_EQ(colAll("K"), 2);
}

}  // namespace window_test
}  // namespace vx::store::test

namespace vx::store::test {
namespace window_test {

// With the comma as the system's separator a length shown as 6,5 meets the
// remnant row of 6.5, and a re-save leaves stock as it was.
TEST_F(DocWindowModelTest, CommaSeparatorMeetsStoredLengths)
{
    vx::vb::setDecimalSeparatorOverride(u',');
    addItem("A", 1, 13, "m", "Bar");
    addRemnant("A", 6.5, 2);
    StoreDocWindowModel& w = window(DocKind::In);
    pick(w, "A");
    w.DBNomen1_KeyPress(13);
    EXPECT_EQ(w.editorText(), QStringLiteral("6"));
    w.DBNomen1_Change("6,5");
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("6,5"));
    w.Command_Save_Click();
    EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
    EXPECT_EQ(remnants("A"), QStringList{"6.5 x 3"});
    EXPECT_EQ(colAll("A"), 19.5);
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("6,5"));  // reloaded in the system's format
    w.Command_Save_Click();
    EXPECT_EQ(remnants("A"), QStringList{"6.5 x 3"});
    EXPECT_EQ(colAll("A"), 19.5);
}

}  // namespace window_test
}  // namespace vx::store::test

namespace vx::store::test {
namespace window_test {

// Whichever write fails, through either window: the store stays as it was,
// the window keeps what was typed, and the failure is logged.
TEST_F(DocWindowModelTest, EveryFailedWriteIsLoggedAndRolledBack)
{
    addItem("A", 1, 20, "m", "Bar");
    addRemnant("A", 2, 3);
    addItem("K", 0, 4, "kg", "Screws");
    struct Twin {
        DocKind kind;
        const char* saveError;
    };
    for (Twin t : {Twin{DocKind::In, "Error Command_Save_Click - "},
                   Twin{DocKind::Out, "Error in Sclad_Doc_Out_List - Command_Save_Click "}}) {
        SCOPED_TRACE(t.kind == DocKind::In ? "in" : "out");
        StoreDocWindowModel& w = window(t.kind);
        w.Command_new_Click();
        pick(w, "A", t.kind == DocKind::Out ? "3 x 2" : QString());
        w.DBNomen1_KeyPress(13);
        w.DBNomen1_KeyPress(13);
        pick(w, "K");
        type(w, "1,5");
        w.DBNomen1_KeyPress(13);
        // Runs the step with its n-th write failing, n = 1, 2, ... until it goes through.
        auto everyWrite = [&](const char* step, const std::function<void()>& run, const QString& errorStart,
                              const QString& failedText) {
            SCOPED_TRACE(step);
            const QStringList before = dump();
            const QList<QStringList> grid = [&] {
                QList<QStringList> g;
                for (int r = 0; r < w.rows(); ++r)
                    g << row(w, r);
                return g;
            }();
            int64_t n = 1;
            for (;; ++n) {
                host.log.clear();
                vx::db::failNthWrite(n);
                run();
                vx::db::failNthWrite(0);
                if (host.log.isEmpty() || !host.log[0].text.startsWith(errorStart))
                    break;
                ASSERT_EQ(host.log.size(), 2) << n;
                EXPECT_EQ(host.log[1], (LoggedLine{failedText, 0})) << n;
                EXPECT_EQ(dump(), before) << n;
                for (int r = 0; r < grid.size(); ++r)
                    EXPECT_EQ(row(w, r), grid[r]) << n;
            }
            EXPECT_GT(n, 4);
            EXPECT_NE(dump(), before);
        };
        everyWrite("new", [&] { w.Command_Save_Click(); }, QString::fromLatin1(t.saveError), "[41]");
        EXPECT_FALSE(w.isNew());
        w.setCurrentCell(2, 3);
        w.Doc_List_Grid_MouseUp(1);
        w.DBNomen1_Change("2,5");
        w.closeEditor();
        everyWrite("re-save", [&] { w.Command_Save_Click(); }, QString::fromLatin1(t.saveError), "[41]");
        const QString delError = t.kind == DocKind::In ? "Error in Sclad_Doc_In_List - Check_Del_Click "
                                                       : "Error Check_Del_Click ";
        everyWrite("delete", [&] { w.Check_Del_Click(); }, delError, "[47]");
    }
    EXPECT_EQ(colAll("A"), 20);
    EXPECT_EQ(colAll("K"), 4);
    EXPECT_EQ(remnants("A"), QStringList{"2 x 3"});
}

}  // namespace window_test
}  // namespace vx::store::test

namespace vx::store::test {
namespace window_test {

// Saving or printing a stored document as it was loaded leaves the whole
// store as it was: a count other than 1 on an item not kept in pieces, a
// quantity finer than stock keeps.
TEST_F(DocWindowModelTest, UnchangedDocumentSavedOrPrintedMovesNoStock)
{
    struct Case {
        const char* name;
        DocKind kind;
        int f_razb;  // the item as kept now
        double col;
        double razm;
        double colAll;
    };
    const std::vector<Case> cases = {
        {"plan's bars of a profile kept as an ordinary item", DocKind::Out, 0, 3, 6, 40},
        {"pieces of an item no longer cut", DocKind::In, 0, 2, 4.5, 9},
        {"an old line with four decimals", DocKind::In, 0, 1, 0.0625, 1.001},
        {"pieces of an item kept in pieces", DocKind::Out, 1, 4, 1.234, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        db->execute("DELETE FROM nomen");
        db->execute("DELETE FROM doc_in_h");
        db->execute("DELETE FROM doc_in_list");
        db->execute("DELETE FROM doc_out_h");
        db->execute("DELETE FROM doc_out_list");
        m_in.reset();
        m_out.reset();
        addItem("P", c.f_razb, c.colAll, "m", "Profile");
        if (c.f_razb == 1)
            addRemnant("P", c.razm, 5);
        addDocument(c.kind, 1, {line("P", c.col, c.razm)});
        const QStringList before = dump();
        StoreDocWindowModel& w = window(c.kind);
        w.Command_Save_Click();
        EXPECT_EQ(dump(), before);
        w.Com_Print_Click();
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(host.printed.size(), 1);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
        host.printed.clear();
        // A changed line posts exactly the difference: the stored line back,
        // the new one (as typed, to the thousandth) on.
        w.setCurrentCell(1, 3);
        w.Doc_List_Grid_MouseUp(1);
        w.DBNomen1_Change(vb::Str(c.razm + 1));
        w.closeEditor();
        w.Command_Save_Click();
        const double moved = c.col * (vb::Round(c.razm + 1, 3) - c.razm);
        EXPECT_DOUBLE_EQ(colAll("P"), vb::Round(c.colAll + (c.kind == DocKind::In ? 1 : -1) * moved, 6));
    }
}

// Quantities and lengths are taken at entry as stock keeps them: rounded to
// the thousandth, refused beyond what stock can hold exactly.
TEST_F(DocWindowModelTest, QuantityIsTakenAsStockKeepsIt)
{
    addItem("K", 0, 0, "kg", "Screws");
    struct Case {
        const char* typed;
        const char* cell;
        bool overflow;
    };
    const std::vector<Case> cases = {
        {"0.0625", "0.062", false},
        {"2.0005", "2", false},
        {"1.0015", "1.002", false},
        {"999999999.999", "999999999.999", false},
        {"1E+18", "1", true},
        {"1000000000.001", "1", true},
    };
    StoreDocWindowModel& w = window(DocKind::In);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.log.clear();
        w.Command_new_Click();
        pick(w, "K");
        w.DBNomen1_Change(QString::fromLatin1(c.typed));
        EXPECT_EQ(w.cell(1, 3), QString::fromLatin1(c.cell));
        const QList<LoggedLine> overflow = {{"Error in Sclad_Doc_In_List - DBNomen1_Change Overflow", 0}};
        EXPECT_EQ(host.log, c.overflow ? overflow : QList<LoggedLine>{});
    }
    // The goods-in save commits the edit in progress by the same rule.
    host.log.clear();
    w.Command_new_Click();
    pick(w, "K");
    w.DBNomen1_Change("1E+18");
    w.Command_Save_Click();
    EXPECT_EQ(colAll("K"), 1);
}

// What a save posted, a delete takes back exactly; a remnant of no length is
// refused, so none is left behind.
TEST_F(DocWindowModelTest, SaveThenDeleteLeavesStockAsItWas)
{
    addItem("K", 0, 0.001, "kg", "Screws");
    addItem("A", 1, 18, "m", "Bar");
    addRemnant("A", 6, 3);
    const QStringList before = dump();
    struct Case {
        const char* name;
        const char* item;
        const char* count;  // typed into the count cell of a line kept in pieces
        const char* size;
    };
    const std::vector<Case> cases = {
        {"quantity with four decimals", "K", nullptr, "0.0625"},
        {"a half at the fourth decimal", "K", nullptr, "1.0005"},
        {"two pieces with four decimals", "A", "2", "1.2345"},
    };
    StoreDocWindowModel& w = window(DocKind::In);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        w.Command_new_Click();
        pick(w, c.item);
        if (c.count) {
            w.DBNomen1_Change(QString::fromLatin1(c.count));
            w.DBNomen1_KeyPress(13);
        }
        w.DBNomen1_Change(QString::fromLatin1(c.size));
        w.Command_Save_Click();
        ASSERT_FALSE(w.isNew());
        w.Check_Del_Click();
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
    }
}

// A remnant line's length must be a positive number: one of 0, or a text
// that reads as 0, would be saved and leave a remnant row of no length.
TEST_F(DocWindowModelTest, RemnantOfNoLengthIsRefused)
{
    addItem("A", 1, 0, "m", "Bar");
    const QStringList before = dump();
    for (const char* typed : {"0", "0,000"}) {
        SCOPED_TRACE(typed);
        for (DocKind kind : {DocKind::In, DocKind::Out}) {
            host.log.clear();
            StoreDocWindowModel& w = window(kind);
            w.Command_new_Click();
            pick(w, "A");
            w.DBNomen1_KeyPress(13);  // the count 1, on to the length
            w.DBNomen1_Change(QString::fromLatin1(typed));
            w.closeEditor();
            w.Command_Save_Click();
            EXPECT_EQ(host.log, (QList<LoggedLine>{{"[23]", 0}}));
            EXPECT_EQ(dump(), before);
        }
    }
    // A document that holds such a line already (a plan's offcut of 0 mm)
    // is deleted without leaving a row of no length or a notice behind.
    addDocument(DocKind::In, 1, {line("A", 3, 0), line("A", 1, 2)});
    db->execute("UPDATE nomen SET col_all = 2 WHERE nom_N = 'A'");
    addRemnant("A", 2, 1);
    host.log.clear();
    StoreDocWindowModel& w = window(DocKind::In);
    w.DBList1_MouseUp(2);
    ASSERT_EQ(w.number(), 1);
    w.Check_Del_Click();
    EXPECT_TRUE(remnants("A").isEmpty()) << remnants("A").join(", ").toStdString();
    EXPECT_EQ(colAll("A"), 0);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
}

// The picker lists stock as it is when it is shown, not as it was when the
// window first opened it.
TEST_F(DocWindowModelTest, PickerShowsStockJustReceived)
{
    addItem("K", 0, 0, "kg", "Screws");
    StoreDocWindowModel& out = window(DocKind::Out);
    out.ShowSelectForm("K");
    ASSERT_EQ(picker().currentNom_N(), QStringLiteral("K"));
    EXPECT_EQ(picker().items()[picker().currentRow()].col_all, 0);
    picker().Form_KeyPress(27);
    StoreDocWindowModel& in = window(DocKind::In);
    pick(in, "K");
    in.DBNomen1_Change("5");
    in.Command_Save_Click();
    ASSERT_EQ(colAll("K"), 5);
    out.setCurrentCell(1, 0);
    out.ShowSelectForm("K");
    ASSERT_EQ(picker().currentNom_N(), QStringLiteral("K"));
    EXPECT_EQ(picker().items()[picker().currentRow()].col_all, 5);
}

}  // namespace window_test
}  // namespace vx::store::test

namespace vx::store::test {
namespace window_test {

// The grid shows what each save stored, so a Save or Print of what it shows
// moves no stock: a count committed by a click elsewhere (or by the goods-in
// save) is taken as the line stores it.
TEST_F(DocWindowModelTest, CountCommittedByAClickIsShownAsStored)
{
    addItem("A", 1, 5, "m", "Bar", 2500);
    addRemnant("A", 2.5, 2);
    struct Case {
        const char* name;
        DocKind kind;
        bool click;  // else the save commits the count
    };
    const std::vector<Case> cases = {
        {"goods in, click", DocKind::In, true},
        {"goods in, save", DocKind::In, false},
        {"goods out, click", DocKind::Out, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        const QStringList before = dump();
        StoreDocWindowModel& w = window(c.kind);
        w.Command_new_Click();
        pick(w, "A");
        w.Command_Save_Click();
        ASSERT_FALSE(w.isNew());
        // The stored document's count changed from 1.
        w.setCurrentCell(1, 1);
        w.Doc_List_Grid_MouseUp(1);
        ASSERT_TRUE(w.editorOpen());
        w.DBNomen1_Change("2.0004");
        if (c.click) {
            w.setCurrentCell(5, 4);
            w.Doc_List_Grid_MouseUp(1);
        }
        w.Command_Save_Click();
        EXPECT_EQ(host.log, (QList<LoggedLine>{{"[49 A 2.0004 2]", 5003}}));
        host.log.clear();
        auto shownAsStored = [&] {
            const QList<DocLine> stored = readLines(*db, c.kind, w.number());
            ASSERT_EQ(stored.size(), 1);
            EXPECT_EQ(w.cell(1, 1), vb::Str(stored[0].Col));
            EXPECT_EQ(w.cell(1, 3), vb::Str(stored[0].razm));
        };
        shownAsStored();
        EXPECT_EQ(colAll("A"), c.kind == DocKind::In ? 10 : 0);
        const QStringList saved = dump();
        w.Command_Save_Click();
        w.Com_Print_Click();
        EXPECT_EQ(dump(), saved);
        shownAsStored();
        w.Check_Del_Click();
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
    }
}

// A remnant kept with more decimals than stock keeps (an older offcut of
// 62.5 mm) is taken by choosing it: the line takes the row it names.
TEST_F(DocWindowModelTest, ChosenRemnantTakesTheRowItNames)
{
    addItem("P1", 1, 0.5, "m", "Bar");
    addRemnant("P1", 0.0625, 8);
    const QStringList before = dump();
    StoreDocWindowModel& w = window(DocKind::Out);
    pick(w, "P1", "8 x 0.0625");
    w.DBNomen1_KeyPress(13);  // on to the length
    EXPECT_EQ(w.editorText(), QStringLiteral("0.0625"));
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("0.0625"));
    w.DBNomen1_KeyPress(13);
    w.Command_Save_Click();
    EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
    EXPECT_TRUE(remnants("P1").isEmpty()) << remnants("P1").join(", ").toStdString();
    EXPECT_EQ(colAll("P1"), 0);
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("0.0625"));
    const QStringList saved = dump();
    w.Com_Print_Click();
    EXPECT_EQ(dump(), saved);
    w.Check_Del_Click();
    EXPECT_EQ(dump(), before);
}

}  // namespace window_test
}  // namespace vx::store::test

namespace vx::store::test {
namespace window_test {

// A count of pieces is a whole number however the cell is left: Enter, a
// click elsewhere, Esc, Save or Print store the same count, in both
// windows, the grid shows it before the save, and a count typed with a
// fraction is told once.
TEST_F(DocWindowModelTest, ACountIsStoredAlikeHoweverTheCellIsLeft)
{
    addItem("A", 1, 25, "m", "Bar", 2500);
    addRemnant("A", 2.5, 10);
    enum Leave { Enter, Click, Esc, Save, Print };
    struct Typed {
        const char* text;
        double stored;
    };
    for (DocKind kind : {DocKind::In, DocKind::Out})
        for (Leave leave : {Enter, Click, Esc, Save, Print})
            for (Typed t : {Typed{"2.5", 2}, Typed{"1,6", 2}, Typed{"3.5", 4}, Typed{"3", 3}}) {
                SCOPED_TRACE(std::string(kind == DocKind::In ? "in" : "out") + " leave " + std::to_string(leave) +
                             " typed " + t.text);
                host.log.clear();
                StoreDocWindowModel& w = window(kind);
                w.Command_new_Click();
                pick(w, "A");
                ASSERT_TRUE(w.editorOpen());
                ASSERT_EQ(w.editorCol(), 1);
                w.DBNomen1_Change(QString::fromLatin1(t.text));
                const QString shown = vb::Str(t.stored);
                switch (leave) {
                case Enter:
                    w.DBNomen1_KeyPress(13);
                    break;
                case Click:
                    w.setCurrentCell(5, 4);
                    w.Doc_List_Grid_MouseUp(1);
                    break;
                case Esc:
                    w.DBNomen1_KeyPress(27);
                    break;
                case Save:
                case Print:
                    break;
                }
                if (leave == Enter || leave == Click || leave == Esc)
                    EXPECT_EQ(w.cell(1, 1), shown);
                if (leave == Print)
                    w.Com_Print_Click();
                else
                    w.Command_Save_Click();
                ASSERT_FALSE(w.isNew());
                EXPECT_EQ(readLines(*db, kind, w.number()).value(0).Col, t.stored);
                EXPECT_EQ(w.cell(1, 1), shown);
                const QList<LoggedLine> told = {
                    {QStringLiteral("[49 A %1 %2]").arg(QString::fromLatin1(t.text), shown), 5003}};
                EXPECT_EQ(host.log, t.stored == 3 ? QList<LoggedLine>{} : told);
                w.Check_Del_Click();
            }
}

// An older offcut (8 pieces of 62.5 mm), chosen in goods out or typed in
// goods in, is taken in any count: its row moves by the pieces, at its own
// length, and the delete gives them back.
TEST_F(DocWindowModelTest, OlderOffcutIsTakenInAnyCount)
{
    addItem("P1", 1, 0.5, "m", "Bar");
    addRemnant("P1", 0.0625, 8);
    for (DocKind kind : {DocKind::Out, DocKind::In})
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE((kind == DocKind::In ? "in " : "out ") + std::to_string(n));
            host.log.clear();
            const QStringList before = dump();
            StoreDocWindowModel& w = window(kind);
            w.Command_new_Click();
            if (kind == DocKind::Out) {
                pick(w, "P1", "8 x 0.0625");
                w.DBNomen1_Change(QString::number(n));
                w.DBNomen1_KeyPress(13);
            } else {
                pick(w, "P1");
                w.DBNomen1_Change(QString::number(n));
                w.DBNomen1_KeyPress(13);
                w.DBNomen1_Change("0.0625");
            }
            EXPECT_EQ(w.cell(1, 3), QStringLiteral("0.0625"));
            w.DBNomen1_KeyPress(13);
            w.Command_Save_Click();
            EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
            ASSERT_FALSE(w.isNew());
            const int left = kind == DocKind::In ? 8 + n : 8 - n;
            EXPECT_EQ(remnants("P1"), left ? QStringList{QStringLiteral("0.0625 x %1").arg(left)} : QStringList{});
            EXPECT_EQ(colAll("P1"), left * 0.0625);
            EXPECT_EQ(w.cell(1, 3), QStringLiteral("0.0625"));
            w.Check_Del_Click();
            EXPECT_EQ(dump(), before);
        }
}

// Goods out of all 8 pieces of an older offcut, saved (its row purged), then
// the count corrected to 4 and saved: the 4 are left at the offcut's own
// length, with no row below zero and no notice.
TEST_F(DocWindowModelTest, CorrectedOffcutTakenWholeKeepsItsLength)
{
    addItem("P1", 1, 0.5, "m", "Bar");
    addRemnant("P1", 0.0625, 8);
    StoreDocWindowModel& w = window(DocKind::Out);
    pick(w, "P1", "8 x 0.0625");
    w.Command_Save_Click();
    ASSERT_FALSE(w.isNew());
    ASSERT_TRUE(remnants("P1").isEmpty());
    w.setCurrentCell(1, 1);
    w.Doc_List_Grid_MouseUp(1);
    ASSERT_TRUE(w.editorOpen());
    w.DBNomen1_Change("4");
    w.DBNomen1_KeyPress(13);  // on to the length, proposed as stored
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("0.0625"));
    w.DBNomen1_KeyPress(13);
    w.Command_Save_Click();
    EXPECT_TRUE(host.log.isEmpty()) << host.log.value(0);
    EXPECT_EQ(remnants("P1"), QStringList{"0.0625 x 4"});
    EXPECT_EQ(colAll("P1"), 0.25);
    EXPECT_EQ(readLines(*db, DocKind::Out, w.number()).value(0).razm, 0.0625);
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("4"));
    EXPECT_EQ(w.cell(1, 3), QStringLiteral("0.0625"));
}

// A line stock cannot hold exactly is refused in one sentence of the
// window's texts that names the item, the count and the length.
TEST_F(DocWindowModelTest, LineStockCannotHoldIsRefusedInOneSentence)
{
    addItem("P1", 1, 0.50026664, "m", "Bar");
    addRemnant("P1", 0.06253333, 8);
    const QStringList before = dump();
    StoreDocWindowModel& w = window(DocKind::Out);
    pick(w, "P1", "8 x 0.06253333");
    w.DBNomen1_Change("1");
    w.Command_Save_Click();
    EXPECT_EQ(host.log, (QList<LoggedLine>{{"[48 P1 1 0.06253333]", 0}}));
    EXPECT_TRUE(w.isNew());
    EXPECT_EQ(dump(), before);
}

}  // namespace window_test
}  // namespace vx::store::test

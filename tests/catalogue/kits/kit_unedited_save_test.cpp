// Both kit windows save what the user changed and nothing else: a Save with
// no edit leaves every byte of the kit's rows as stored (keys, columns and
// cells the windows do not show included), and an edit changes that value
// and what it implies.

#include "kit_fixture.h"

#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/import_window/kit_import_controller.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "support/stored_rows.h"

#include "catalogue/kits/opening_string/wing_strip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace vx::catalogue::kits::test {

namespace {

// A kit whose stored values no window would write so: lower-case and
// foreign keys, a scrap text, a comment with bare LF and a trailing blank,
// a Null group; cells with a Null and a
// long price, bare-LF accessories, a currency off the list, a cell with
// colour prices only, and cell comments.
void addOddKit(vx::db::Database& catalog)
{
    catalog.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Name, Catalog, R_L, R_H, Brak_group, comment, "
                                   "del_flag, Variables) VALUES (?, NULL, ?, ?, ?, ?, ?, 0, ?)"),
                    {QStringLiteral("ODD"), QStringLiteral("VX70 "), QStringLiteral("|100|200"), QStringLiteral("|100|300"),
                     QStringLiteral("2,5"), QStringLiteral("first\nsecond "),
                     QStringLiteral("\r\nwngscount=2\r\nopeningstring=4;2\r\nuse_price_flag=1\r\nHandle_Flag=1\r\n"
                                    "Foo=bar\r\nHardware_colors=Gold")});
    const QString cell = QStringLiteral(
        "INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, Price, money, Coment, color_flag, Color, "
        "accessories) VALUES ('ODD', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    catalog.execute(cell, {0, 100, 0, 100, 12.345678901234567, QStringLiteral("GBP"), QStringLiteral("note"), 1,
                           QString(), QStringLiteral("HW-TT-BASE=1\nHW-HANDLE=1")});
    catalog.execute(cell, {100, 200, 0, 100, 0, QStringLiteral("EUR"), QVariant(), 0, QStringLiteral("WHITE=5"),
                           QString()});
    catalog.execute(cell, {0, 100, 100, 300, QVariant(), QStringLiteral("EUR"), QString(), 0, QString(),
                           QStringLiteral("HW-TT-LOCK=1")});
}

}  // namespace

class KitUneditedSave : public KitFixture {
protected:
    void SetUp() override
    {
        // A table test starts each case afresh by calling SetUp again.
        state.reset();
        KitFixture::SetUp();
        addOddKit(*catalog);
        state = std::make_unique<vx::common::ProgramState>();
        state->CatalogDb = vx::db::Database::open(catalog->path());
        state->ConfigDb = vx::db::Database::open(config->path());
        state->CurrencyText = QStringLiteral("EUR");
        ensureImportWorkingPair(*work);
    }
    void TearDown() override
    {
        state.reset();
        KitFixture::TearDown();
    }
    KitWindowServices windowServices()
    {
        KitWindowServices s;
        s.state = state.get();
        s.log = [this](const QString& t, int32_t) { logged << t; };
        s.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
        return s;
    }
    KitImportServices importServices()
    {
        KitImportServices s;
        s.state = state.get();
        s.log = [this](const QString& t, int32_t) { logged << t; };
        s.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
        return s;
    }
    vx::db::Database& cat() { return *state->CatalogDb; }
    // Rows as stored, as text that a failure prints readably.
    std::string rows(const char* table, const QString& where = QString(), const QVariantList& params = {})
    {
        return vx::test::storedRows(cat(), QString::fromLatin1(table), where, params).toStdString();
    }
    std::string kitsRows() { return rows("Kits"); }
    std::string cellRows() { return rows("Kit_types"); }
    QString variables(const QString& kit) { return readKit(cat(), kit)->Variables; }
    QStringList kitNames()
    {
        QStringList names;
        auto rs = cat().openRecordset(QStringLiteral("SELECT Kit_Name FROM Kits ORDER BY rowid"),
                                      vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            names << rs->value(0).toString();
        return names;
    }

    std::unique_ptr<vx::common::ProgramState> state;
};

// Every demo kit (and the odd one) opened, its cells clicked through and
// saved in either window: not a byte of the catalogue's kits changes.
TEST_F(KitUneditedSave, EveryKitInEitherWindowStaysAsStored)
{
    const QStringList names = kitNames();
    ASSERT_EQ(names.size(), 10);
    auto sweep = [&](auto& window, const char* which) {
        window.show();
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(which) + " " + name.toStdString());
            const std::string kits = kitsRows();
            const std::string cells = cellRows();
            logged.clear();
            window.chooseKit(name);
            // A click on each data cell takes the boxes of the cell left.
            for (int r = 1; r < window.gridWidget()->rowCount() - 1; ++r)
                for (int k = 1; k < window.gridWidget()->columnCount() - 1; ++k)
                    window.clickGrid(r, k, Qt::LeftButton);
            window.save();
            EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
            EXPECT_EQ(kitsRows(), kits);
            EXPECT_EQ(cellRows(), cells);
        }
        window.close();
    };
    {
        state->WorkDb = vx::db::Database::open(work->path());
        Table_Kits window(std::make_unique<KitWindowController>(windowServices(), *state->WorkDb), nullptr);
        sweep(window, "kit window");
    }
    {
        Table_KitsImp window(std::make_unique<KitImportController>(importServices(), *state->WorkDb), nullptr);
        sweep(window, "kit import window");
    }
    state->WorkDb.reset();
}

// What is typed into a box stays there through the window's own refreshes:
// a press on a pictogram, an opening chosen and the handle ticked take the
// comment being typed instead of putting the stored one back, and the save
// stores it with the new opening.
TEST_F(KitUneditedSave, ATypedCommentOutlastsTheWingAndHandleClicks)
{
    auto edit = [&](auto& window, const char* which) {
        SCOPED_TRACE(which);
        window.show();
        window.chooseKit(QStringLiteral("TT-1W-R"));
        auto* comment = window.template findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"));
        auto* strip = window.template findChild<WingStrip*>();
        auto* chooser = window.template findChild<QComboBox*>(QStringLiteral("ImageCombo1"));
        auto* handle = window.template findChild<QCheckBox*>(QStringLiteral("Handle_Flag"));
        ASSERT_TRUE(comment && strip && chooser && handle);
        comment->setFocus();
        comment->selectAll();
        // Typing goes on between the clicks.
        QTest::keyClicks(comment, QStringLiteral("Griff"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(WingStrip::kSlot / 2, 8));
        EXPECT_EQ(comment->toPlainText(), QStringLiteral("Griff"));
        comment->moveCursor(QTextCursor::End);
        QTest::keyClicks(comment, QStringLiteral(" 1273"));
        emit chooser->activated(4);
        EXPECT_EQ(comment->toPlainText(), QStringLiteral("Griff 1273"));
        comment->moveCursor(QTextCursor::End);
        QTest::keyClicks(comment, QStringLiteral(",5"));
        handle->click();
        EXPECT_EQ(comment->toPlainText(), QStringLiteral("Griff 1273,5"));
        window.save();
        const KitRow k = *readKit(cat(), QStringLiteral("TT-1W-R"));
        EXPECT_EQ(k.comment, QStringLiteral("Griff 1273,5"));
        EXPECT_EQ(KitKeys::read(k.Variables).OpeningString, QStringLiteral("5"));
        window.close();
    };
    {
        state->WorkDb = vx::db::Database::open(work->path());
        Table_Kits window(std::make_unique<KitWindowController>(windowServices(), *state->WorkDb), nullptr);
        edit(window, "kit window");
    }
    SetUp();
    {
        state->WorkDb = vx::db::Database::open(work->path());
        Table_KitsImp window(std::make_unique<KitImportController>(importServices(), *state->WorkDb), nullptr);
        edit(window, "kit import window");
    }
    state->WorkDb.reset();
}

// On a composite kit a press on a wing's pictogram selects that wing's line
// of the kit list, in either window; a load leaves no line selected.
TEST_F(KitUneditedSave, APressOnACompositeWingSelectsItsLine)
{
    addKit(QStringLiteral("PX-3"), QString(), QString(), QStringLiteral("\r\nwngscount=1\r\nOpeningString=3\r\n"));
    addKit(QStringLiteral("CX"), QString(), QString(),
           QStringLiteral("\r\nComposite_Flag=1\r\nWngsCountComposite=3\r\nPrimitive_List=PX-3; ;PX-3\r\n"));
    auto press = [&](auto& window, const char* which) {
        SCOPED_TRACE(which);
        window.show();
        window.chooseKit(QStringLiteral("CX"));
        auto* strip = window.template findChild<WingStrip*>();
        auto* list1 = window.template findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_TRUE(strip && list1);
        ASSERT_EQ(list1->count(), 3);
        for (int slot : {2, 3, 1}) {
            QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint((slot - 1) * WingStrip::kSlot + 5, 8));
            EXPECT_EQ(list1->currentRow(), slot - 1) << slot;
        }
        // A load draws without a frame.
        window.chooseKit(QStringLiteral("CX"));
        EXPECT_EQ(list1->currentRow(), -1);
        window.close();
    };
    {
        state->WorkDb = vx::db::Database::open(work->path());
        Table_Kits window(std::make_unique<KitWindowController>(windowServices(), *state->WorkDb), nullptr);
        press(window, "kit window");
    }
    {
        Table_KitsImp window(std::make_unique<KitImportController>(importServices(), *state->WorkDb), nullptr);
        press(window, "kit import window");
    }
    state->WorkDb.reset();
}

// A strip of more than six wings scrolls by its scroll bar, half a slot a
// step, and by the arrow keys; a press lands on the wing under the pointer
// and a kit is loaded with its first wings in view.
TEST_F(KitUneditedSave, ALongStripScrollsByItsBar)
{
    addKit(QStringLiteral("TEN"), QString(), QString(),
           QStringLiteral("\r\nWngsCount=10\r\nOpeningString=1;2;3;4;5;6;7;8;9;10\r\n"));
    auto scroll = [&](auto& window, const char* which) {
        SCOPED_TRACE(which);
        window.show();
        window.chooseKit(QStringLiteral("TEN"));
        auto* strip = window.template findChild<WingStrip*>();
        auto* bar = window.template findChild<QScrollBar*>(QStringLiteral("HScroll1"));
        ASSERT_TRUE(strip && bar);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), 8);
        EXPECT_EQ(bar->pageStep(), 2);
        bar->setValue(2);
        EXPECT_EQ(strip->scrollPosition(), 2);
        // Two steps move the strip one whole slot: the first visible slot is wing 2.
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(5, 8));
        EXPECT_EQ(window.controller().opening().SelWingPos, 2);
        EXPECT_EQ(strip->scrollPosition(), 2);  // the press redraws and keeps it
        strip->setFocus();
        QTest::keyClick(strip, Qt::Key_Right);
        EXPECT_EQ(bar->value(), 3);
        QTest::keyClick(strip, Qt::Key_Down);
        QTest::keyClick(strip, Qt::Key_Left);
        EXPECT_EQ(strip->scrollPosition(), 1);
        window.chooseKit(QStringLiteral("TT-1W-R"));
        EXPECT_FALSE(bar->isVisible());
        window.chooseKit(QStringLiteral("TEN"));
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(strip->scrollPosition(), 0);
        window.close();
    };
    {
        state->WorkDb = vx::db::Database::open(work->path());
        Table_Kits window(std::make_unique<KitWindowController>(windowServices(), *state->WorkDb), nullptr);
        scroll(window, "kit window");
    }
    {
        Table_KitsImp window(std::make_unique<KitImportController>(importServices(), *state->WorkDb), nullptr);
        scroll(window, "kit import window");
    }
    state->WorkDb.reset();
}

// An edit writes its value and what it implies; every other key, column
// and cell stays as stored.
TEST_F(KitUneditedSave, AnEditChangesOnlyWhatItImplies)
{
    struct Case {
        const char* what;
        const char* kit;
        std::function<void(KitWindowController&)> edit;
        // The Kits row as expected after the save, from the row as stored.
        std::function<void(KitRow&)> expect;
    };
    const QList<Case> cases = {
        {"a comment", "TT-1W-L", [](KitWindowController& c) { c.comment = QStringLiteral("new"); },
         [](KitRow& k) { k.comment = QStringLiteral("new"); }},
        {"the scrap of the odd kit", "ODD", [](KitWindowController& c) { c.Brak_group = QStringLiteral("3"); },
         [](KitRow& k) { k.Brak_group = 3.0; }},
        // The list index is the one key written; the stored layout, the
        // foreign key and the unshown handle stay.
        {"the price formed by the cells", "ODD", [](KitWindowController& c) { c.Use_price_Click(0); },
         [](KitRow& k) {
             k.Variables = QStringLiteral("\r\nwngscount=2\r\nopeningstring=4;2\r\nUse_price_flag=0\r\nHandle_Flag=1\r\n"
                                          "Foo=bar\r\nHardware_colors=Gold\r\n");
         }},
        {"a two-wing kit's name", "TT-2W", [](KitWindowController& c) { c.Name = QStringLiteral("TT2"); },
         [](KitRow& k) { k.Name = QStringLiteral("TT2"); }},
        {"the handle side", "TT-1W-L", [](KitWindowController& c) { c.Frame2_MouseDown(100, 350); },
         [](KitRow& k) { k.Variables.replace(QStringLiteral("Handle_Side=3"), QStringLiteral("Handle_Side=1")); }},
        // A changed accessory text rebuilds the colours from the cells.
        {"an accessory text", "TT-1W-L",
         [](KitWindowController& c) {
             c.grid().LH_Grid_MouseDown(1, 1, 1);
             c.grid().boxes.accessories = QStringLiteral("IF COLOR = Gold\r\nHW-HANDLE-C=1\r\nENDIF");
             c.grid().LH_Grid_MouseDown(1, 2, 1);
         },
         [](KitRow& k) {
             k.Variables.replace(QStringLiteral("Hardware_colors=WHITE;FOIL/Anthracite"),
                                 QStringLiteral("Hardware_colors=Gold"));
         }},
        {"a second wing", "TT-1W-R",
         [](KitWindowController& c) {
             c.opening().press(1);
             c.CountWingAdd();
         },
         [](KitRow& k) {
             k.Variables.replace(QStringLiteral("WngsCount=1"), QStringLiteral("WngsCount=2"));
             k.Variables.replace(QStringLiteral("OpeningString=2"), QStringLiteral("OpeningString=2;16"));
         }},
    };
    for (const Case& k : cases) {
        SetUp();
        SCOPED_TRACE(k.what);
        const QString kit = QString::fromLatin1(k.kit);
        const std::string others = rows("Kits", QStringLiteral("Kit_Name <> ?"), {kit});
        const QStringList order = kitNames();
        KitWindowController c(windowServices(), *work);
        c.Form_Load();
        c.DBList1_MouseDown(kit);
        KitRow expected = *readKit(cat(), kit);
        k.edit(c);
        ASSERT_TRUE(c.Command_Save_Click()) << logged.join(u'\n').toStdString();
        k.expect(expected);
        const KitRow saved = *readKit(cat(), kit);
        EXPECT_EQ(saved.Variables, expected.Variables);
        EXPECT_EQ(saved.comment, expected.comment);
        EXPECT_EQ(saved.Name, expected.Name);
        EXPECT_EQ(saved.Brak_group, expected.Brak_group);
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(rows("Kits", QStringLiteral("Kit_Name <> ?"), {kit}), others);
        // The kit keeps its place in the list.
        EXPECT_EQ(kitNames(), order);
        TearDown();
    }
}

// Cells: an edited cell takes what was typed and keeps its comment; a
// moved break moves the cells with their comments; the kit's other cells
// stay to the byte.
TEST_F(KitUneditedSave, EditedCellsKeepWhatTheWindowDoesNotShow)
{
    KitWindowController c(windowServices(), *work);
    c.Form_Load();
    c.DBList1_MouseDown(QStringLiteral("TT-1W-L"));
    const QString wide = vx::test::storedRows(cat(), QStringLiteral("Kit_types"),
                                              QStringLiteral("Kit_name = 'TT-1W-L' AND Lmin = 800"));
    c.grid().LH_Grid_MouseDown(1, 1, 1);
    c.grid().boxes.price = QStringLiteral("41");
    c.grid().LH_Grid_MouseDown(2, 1, 1);
    // The height break 1200 becomes 1300.
    c.grid().LH_Grid_MouseDown(1, 0, 1);
    c.grid().Kit_text_grid_Change(QStringLiteral("1300"));
    c.grid().LH_Grid_MouseDown(1, 1, 1);
    ASSERT_TRUE(c.Command_Save_Click()) << logged.join(u'\n').toStdString();
    const QList<KitCell> cells = readCells(cat(), QStringLiteral("TT-1W-L"));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0].bounds, (CellBounds{0, 800, 0, 1300}));
    EXPECT_EQ(cells[0].Price.toDouble(), 41);
    EXPECT_EQ(cells[1].bounds, (CellBounds{0, 800, 1300, 2400}));
    for (const char* bounds : {"Lmin = 0 AND Hmax = 1300", "Lmin = 0 AND Hmin = 1300"})
        EXPECT_EQ(cat().scalar(QStringLiteral("SELECT Coment FROM Kit_types WHERE Kit_name = 'TT-1W-L' AND ") +
                               QLatin1String(bounds))
                      .toString(),
                  QStringLiteral("Price by colour"))
            << bounds;
    // The kit's other cells moved with the break, and nothing else of them changed.
    QString moved = wide;
    moved.replace(QStringLiteral("|0|1200|"), QStringLiteral("|0|1300|"))
        .replace(QStringLiteral("|1200|2400|"), QStringLiteral("|1300|2400|"));
    EXPECT_EQ(rows("Kit_types", QStringLiteral("Kit_name = 'TT-1W-L' AND Lmin = 800")), moved.toStdString());
    EXPECT_EQ(KitKeys::read(variables(QStringLiteral("TT-1W-L"))).Hardware_colors,
              QStringLiteral("WHITE;FOIL/Anthracite"));
}

// A stored Id the Id check would refuse saves while it is left as it is;
// typed, the check holds.
TEST_F(KitUneditedSave, TheChecksHoldForWhatWasTyped)
{
    cat().execute(QStringLiteral("UPDATE Kits SET Kit_Name = 'TT(1)' WHERE Kit_Name = 'TT-1W'"));
    cat().execute(QStringLiteral("UPDATE Kit_types SET Kit_name = 'TT(1)' WHERE Kit_name = 'TT-1W'"));
    cat().execute(QStringLiteral("UPDATE Kits SET Brak_group = 'x' WHERE Kit_Name = 'TT-2W'"));
    KitWindowController c(windowServices(), *work);
    c.Form_Load();
    for (const char* kit : {"TT(1)", "TT-2W"}) {
        c.DBList1_MouseDown(QString::fromLatin1(kit));
        c.comment = QStringLiteral("edited");
        EXPECT_TRUE(c.Command_Save_Click()) << kit << logged.join(u'\n').toStdString();
        EXPECT_EQ(readKit(cat(), QString::fromLatin1(kit))->comment, QStringLiteral("edited")) << kit;
    }
    logged.clear();
    c.DBList1_MouseDown(QStringLiteral("TT(1)"));
    c.grid().Id = QStringLiteral("TT(2)");
    EXPECT_FALSE(c.Command_Save_Click());
    EXPECT_EQ(logged, QStringList{QStringLiteral("Table_Kits#32")});
    logged.clear();
    c.DBList1_MouseDown(QStringLiteral("TT-2W"));
    c.Brak_group = QStringLiteral("y");
    EXPECT_FALSE(c.Command_Save_Click());
    EXPECT_EQ(logged, QStringList{QStringLiteral("Table_Kits#42")});
}

}  // namespace vx::catalogue::kits::test

#include "kit_fixture.h"

#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/import_window/kit_import_controller.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "platform/office/workbook_io.h"
#include "standards/menus/Menu_form.h"
#include "support/popup_pick.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <tuple>

namespace vx::catalogue::kits::test {

class KitImportTest : public KitFixture {
protected:
    void SetUp() override
    {
        c.reset();
        state.reset();
        KitFixture::SetUp();
        state = std::make_unique<vx::common::ProgramState>();
        state->CatalogDb = vx::db::Database::open(catalog->path());
        state->ConfigDb = vx::db::Database::open(config->path());
        state->CurrencyText = QStringLiteral("EUR");
        answers.clear();
        questions.clear();
        settings.clear();
        files.clear();
        fileTitles.clear();
        kitsChanged = 0;
        ensureImportWorkingPair(*work);
        c = std::make_unique<KitImportController>(services(), *work);
        c->Form_Load();
    }
    void TearDown() override
    {
        c.reset();
        state.reset();
        KitFixture::TearDown();
    }
    KitImportServices services()
    {
        KitImportServices s;
        s.state = state.get();
        s.log = [this](const QString& t, int32_t) { logged << t; };
        s.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
        s.ask = [this](const QString& q) {
            questions << q;
            return !answers.isEmpty() && answers.takeFirst();
        };
        s.getSetting = [this](const QString& key, const QVariant& def) {
            if (!settings.contains(key) || settings.value(key).toString().isEmpty())
                settings.insert(key, def);
            return settings.value(key);
        };
        s.saveSetting = [this](const QString& key, const QVariant& v) { settings.insert(key, v); };
        s.kitsChanged = [this] { ++kitsChanged; };
        s.openFileName = [this](const QString& title, const QString& name) {
            fileTitles << title + u'|' + name;
            return files.isEmpty() ? QString() : files.takeFirst();
        };
        s.office = &office;
        return s;
    }
    vx::db::Database& cat() { return *state->CatalogDb; }
    QString catalogueDump() { return dump(cat(), "Kits") + u'\n' + dump(cat(), "Kit_types"); }
    QString variables(const QString& kit) { return readKit(cat(), kit)->Variables; }
    QString key(const QString& kit, const char* k) { return common::VarGet(QString::fromLatin1(k), variables(kit)); }
    QString workingDump() { return dump(*work, "KitsImp") + u'\n' + dump(*work, "Kit_typesImp"); }
    QStringList gridTexts(const KitGridEditor& g)
    {
        QStringList out;
        for (int r = 0; r < g.Rows(); ++r)
            for (int k = 0; k < g.Cols(); ++k)
                out << g.cell(r, k);
        return out;
    }
    bool loggedWith(const QString& part) const
    {
        for (const QString& l : logged)
            if (l.contains(part))
                return true;
        return false;
    }
    // A commit of the boxes: a press on the corner.
    void commit() { c->LH_Grid_MouseDown(0, 0, 1); }

    std::unique_ptr<vx::common::ProgramState> state;
    std::unique_ptr<KitImportController> c;
    vx::common::OfficeContext office;
    QList<bool> answers;
    QStringList questions;
    QHash<QString, QVariant> settings;
    QStringList files, fileTitles;
    int kitsChanged = 0;
};

// ---- the window ----

TEST_F(KitImportTest, WithoutACatalogueTheWindowOpensEmptyAndSaysSo)
{
    state->CatalogDb.reset();
    logged.clear();
    KitImportController w(services(), *work);
    w.Form_Load();
    EXPECT_TRUE(w.catalogueMissing);
    EXPECT_TRUE(logged.contains(QStringLiteral("Error Form_Load Table_KitsImp#42"))) << logged.join('\n').toStdString();
    EXPECT_TRUE(w.kitList.isEmpty());
    EXPECT_TRUE(w.chooserItems.isEmpty());
    EXPECT_TRUE(w.grid().Id.isEmpty());
}

TEST_F(KitImportTest, LoadShowsTheFirstKitAndTheModeSurvivesTheWindow)
{
    EXPECT_EQ(c->kitList.first(), QStringLiteral("TT-1W"));  // the catalogue's own order
    EXPECT_EQ(c->grid().Id, QStringLiteral("TT-1W"));
    EXPECT_EQ(c->workingCopy().kitRow()->Kit_Name, QStringLiteral("TT-1W"));
    EXPECT_EQ(c->workingCopy().cells().size(), readCells(cat(), QStringLiteral("TT-1W")).size());
    // The kit window's working pair is not the one filled.
    EXPECT_EQ(count(*work, "Kits"), 0);
    EXPECT_EQ(count(*work, "Kit_types"), 0);
    // MeMode: absent, created as 0 and written back; a stored 2.6 reads as 3.
    EXPECT_EQ(settings.value("MeMode").toInt(), 0);
    settings.insert("MeMode", "2.6");
    KitImportController w(services(), *work);
    w.Form_Load();
    EXPECT_EQ(w.CurMode, 3);
    w.Form_Unload();
    EXPECT_EQ(settings.value("MeMode").toInt(), 3);
    // With the decimal comma the same; a mode beyond a whole number's range
    // is an error of the load, not a number made up.
    settings.insert("MeMode", "2,6");
    KitImportController comma(services(), *work);
    comma.Form_Load();
    EXPECT_EQ(comma.CurMode, 3);
    logged.clear();
    settings.insert("MeMode", "1e20");
    KitImportController huge(services(), *work);
    huge.Form_Load();
    EXPECT_TRUE(loggedWith(QStringLiteral("Error Form_Load "))) << logged.join('\n').toStdString();
}

TEST_F(KitImportTest, SimpleKitListAndTheChooserItems)
{
    addKit("A-NOEND", "|100", "|100", "\r\nWngsCount=1");
    addKit("B-TWELVE", "|100", "|100", "\r\nwngscount=12\r\n");
    addKit("C-COMP1", "|100", "|100", "\r\nWngsCount=1\r\nComposite_Flag=1\r\n");
    addKit("D-COMP0", "|100", "|100", "\r\nWngsCount=1\r\nComposite_Flag=0\r\nOpeningString=3\r\n");
    addKit("E-LOWER", "|100", "|100", "\r\nwngscount=1\r\nOpeningString=3;5\r\n");
    // A kit from the generator counts as a one-wing simple kit.
    vx::office::Workbook book;
    book.appendSheet(QStringLiteral("Sheet1"));
    const QList<QStringList> rows = {
        {"ШКФ: 401 - 600", "", ""}, {"ВКФ: 501 - 800", "", ""}, {"2", "A100", "hinge"}, {"zwei", "A200", "keeper"}};
    for (int r = 0; r < rows.size(); ++r)
        for (int k = 0; k < rows[r].size(); ++k)
            if (!rows[r][k].isEmpty())
                book.sheet(0).setValue(r, k, rows[r][k]);
    const QString path = dir.filePath(QStringLiteral("sizes.xlsx"));
    vx::office::saveWorkbook(book, path);
    c->TextPath = path;
    c->TextNewName = QStringLiteral("F-GEN");
    c->CommandFillDiap_Click();
    EXPECT_EQ(c->TextFFB, QStringLiteral("400|600"));
    EXPECT_EQ(c->TextFFH, QStringLiteral("500|800"));
    EXPECT_TRUE(c->kitList.contains(QStringLiteral("F-GEN")));
    // The row whose quantity is no number is told, with the kit and the row.
    EXPECT_TRUE(logged.contains(
        QStringLiteral("Table_KitsImp#48 F-GEN, row 4: the quantity \"zwei\" of A200 is no number")))
        << logged.join(u'\n').toStdString();

    c->Form_Load();
    for (const char* out : {"A-NOEND", "B-TWELVE", "C-COMP1"})
        EXPECT_FALSE(c->primitives.contains(QString::fromLatin1(out))) << out;
    for (const char* in : {"D-COMP0", "E-LOWER", "F-GEN"})
        EXPECT_TRUE(c->primitives.contains(QString::fromLatin1(in))) << in;
    QStringList sorted = c->primitives;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(c->primitives, sorted);

    c->SSTab_Composite_Click(1);
    ASSERT_EQ(c->chooserItems.size(), c->primitives.size());
    for (int i = 0; i < c->chooserItems.size(); ++i) {
        EXPECT_EQ(c->chooserItems[i].key, QStringLiteral("S%1").arg(i + 1));
        EXPECT_EQ(c->chooserItems[i].text, c->primitives[i]);
    }
    auto pictureOf = [&](const char* name) {
        for (const ChooserItem& item : c->chooserItems)
            if (item.text == QLatin1String(name))
                return item.picture;
        return -1;
    };
    EXPECT_EQ(pictureOf("D-COMP0"), 3);
    EXPECT_EQ(pictureOf("E-LOWER"), 0);
    EXPECT_EQ(c->chooserWidth, 2000);
    EXPECT_FALSE(c->chooserTextHidden);

    c->SSTab_Composite_Click(0);
    ASSERT_EQ(c->chooserItems.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(c->chooserItems[i], (ChooserItem{QStringLiteral("S%1").arg(i + 1), QString::number(i + 1), i + 1}));
    EXPECT_EQ(c->chooserWidth, 675);
    EXPECT_TRUE(c->chooserTextHidden);
}

TEST_F(KitImportTest, HandlePictureCornersClicksAndMark)
{
    const std::array<HandleLine, 4> corners{{{0, 0, 150, 150}, {1315, -15, 1135, 165}, {1285, 685, 1135, 535},
                                             {15, 685, 165, 535}}};
    EXPECT_EQ(c->cornerLines, corners);

    c->Handle_Side = 0;
    c->Handle_Flag_Click(1);
    EXPECT_EQ(c->Handle_Side, 1);
    EXPECT_TRUE(c->handlePictureVisible);
    const struct {
        int x, y, from, side;
        HandleLine line;
    } clicks[] = {
        {100, 300, 2, 1, {100, 350, 280, 350}}, {600, 600, 1, 2, {650, 600, 650, 420}},
        {1200, 300, 1, 3, {1020, 350, 1200, 350}}, {600, 100, 1, 4, {650, 100, 650, 280}},
        {600, 300, 2, 2, {650, 600, 650, 420}},  // inside the wing
        {100, 100, 2, 2, {650, 600, 650, 420}},  // a corner square
        {150, 300, 2, 2, {650, 600, 650, 420}},  // on the wing's edge
    };
    for (const auto& k : clicks) {
        c->Handle_Side = int16_t(k.from);
        c->Frame2_MouseDown(k.x, k.y);
        EXPECT_EQ(c->Handle_Side, k.side) << k.x << "," << k.y;
        EXPECT_EQ(c->handleLine, k.line) << k.x << "," << k.y;
    }
    c->Handle_Flag_Click(0);
    EXPECT_FALSE(c->handlePictureVisible);
    EXPECT_EQ(c->handleLine, HandleLine{});
    c->Frame2_MouseDown(1200, 300);
    EXPECT_EQ(c->Handle_Side, 2);
    EXPECT_EQ(c->handleLine, HandleLine{});
}

TEST_F(KitImportTest, HeaderEditorRule)
{
    addKit("THREE", "|100", "|100", "");
    const struct {
        const char* typed;
        const char* cell;
        bool overflow;
    } cases[] = {{"abc", "0", false}, {"12.5", "12", false}, {"13,5", "14", false}, {"40000", "4000", true}};
    for (const auto& k : cases) {
        c->DBList1_MouseDown(QStringLiteral("TT-1W"));
        c->LH_Grid_MouseDown(0, 1, 1);
        logged.clear();
        c->grid().Kit_text_grid_Change(QString::fromUtf8(k.typed));
        EXPECT_EQ(c->grid().cell(0, 1), QString::fromLatin1(k.cell)) << k.typed;
        EXPECT_EQ(logged.contains(QStringLiteral("Table_KitsImp#21")), k.overflow) << k.typed;
        if (k.overflow)
            EXPECT_EQ(c->grid().editorText, QStringLiteral("4000"));
    }
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->LH_Grid_MouseDown(0, 1, 1);
    c->grid().Kit_text_grid_Change(QString());
    EXPECT_EQ(c->grid().cell(0, 1), QStringLiteral("400"));

    // Which typed cell announces a new break.
    c->DBList1_MouseDown(QStringLiteral("THREE"));
    ASSERT_EQ(c->grid().Cols(), 3);
    c->LH_Grid_MouseDown(0, 1, 1);
    c->grid().Kit_text_grid_Change(QStringLiteral("50"));
    EXPECT_FALSE(c->grid().New_Col_Break || c->grid().New_Row_Break);
    c->LH_Grid_MouseDown(0, 2, 1);
    c->grid().Kit_text_grid_Change(QStringLiteral("300"));
    EXPECT_TRUE(c->grid().New_Col_Break);
    c->DBList1_MouseDown(QStringLiteral("THREE"));
    c->LH_Grid_MouseDown(2, 0, 1);
    c->grid().Kit_text_grid_Change(QStringLiteral("300"));
    EXPECT_TRUE(c->grid().New_Row_Break);
    EXPECT_FALSE(c->grid().New_Col_Break);
}

TEST_F(KitImportTest, ClosingPurgesTheMarkedKits)
{
    const int kits = count(cat(), "Kits");
    const int otherCells = count(cat(), "Kit_types") - int(readCells(cat(), QStringLiteral("TT-2W")).size());
    c->Form_Unload();
    EXPECT_EQ(count(cat(), "Kits"), kits);  // nothing marked, nothing goes
    c->DBList1_MouseDown(QStringLiteral("TT-2W"));
    c->delMark = true;
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(readKit(cat(), QStringLiteral("TT-2W"))->del_flag, 1);
    kitsChanged = 0;
    c->Form_Unload();
    EXPECT_FALSE(readKit(cat(), QStringLiteral("TT-2W")));
    EXPECT_EQ(count(cat(), "Kits"), kits - 1);
    EXPECT_EQ(count(cat(), "Kit_types"), otherCells);
    EXPECT_EQ(kitsChanged, 1);
}

// ---- the kit record ----

TEST_F(KitImportTest, AKitWithoutSettingsLoadsDefaultsAndSavesOnlyTheKeysChanged)
{
    addKit("EMPTY", "|100", "|100", "", {cellOf({0, 100, 0, 100}, 4, QStringLiteral("HW-A=1"))});
    c->DBList1_MouseDown(QStringLiteral("EMPTY"));
    EXPECT_EQ(c->opening().KitWngsCount, 1);
    EXPECT_EQ(c->opening().KitOpeningString, QStringLiteral("16"));
    EXPECT_EQ(c->grid().Use_price, 1);
    EXPECT_EQ(c->Sprav_price, 1);
    EXPECT_EQ(c->opening().compositeTab, 0);
    EXPECT_TRUE(c->handleVisible);
    EXPECT_EQ(c->Handle_Flag, 0);
    EXPECT_EQ(c->handleLine, HandleLine{});
    // The defaults shown are not written; a key the user changes is.
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(variables("EMPTY"), QString());
    c->Use_price_Click(0);
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(variables("EMPTY"), QStringLiteral("\r\nUse_price_flag=0\r\n"));
}

TEST_F(KitImportTest, StoredSettingsTheControlsCannotTakeLoadAsDefaults)
{
    const struct {
        const char* vars;
        int use, sprav, tab, handle;
        bool handleShown;
        const char* badKey;  // named in the message, or none
    } cases[] = {
        {"\r\nUse_price_flag=0\r\n", 0, 0, 0, 0, true, nullptr},
        {"\r\nUse_price_flag=1\r\nSprav_price_flag=0\r\n", 1, 0, 0, 0, true, nullptr},
        {"\r\nUse_price_flag=3\r\n", 1, 1, 0, 0, true, "Use_price_flag"},
        {"\r\nUse_price_flag=0\r\nSprav_price_flag=-1\r\n", 0, 0, 0, 0, true, "Sprav_price_flag"},
        {"\r\nComposite_Flag=2\r\n", 1, 1, 0, 0, true, "Composite_Flag"},
        {"\r\nComposite_Flag=1\r\n", 1, 1, 1, 0, true, nullptr},
        {"\r\nHandle_Flag=5\r\n", 1, 1, 0, 0, true, "Handle_Flag"},
        {"\r\nHandle_Flag=2\r\n", 1, 1, 0, 2, true, nullptr},
        {"\r\nWngsCount=2\r\nHandle_Flag=1\r\nHandle_Side=3\r\n", 1, 1, 0, 0, false, nullptr},
    };
    int n = 0;
    for (const auto& k : cases) {
        const QString name = QStringLiteral("K%1").arg(++n);
        addKit(name, "|100", "|100", QString::fromLatin1(k.vars), {cellOf({0, 100, 0, 100}, 1)});
        logged.clear();
        c->DBList1_MouseDown(name);
        EXPECT_EQ(c->grid().Use_price, k.use) << k.vars;
        EXPECT_EQ(c->Sprav_price, k.sprav) << k.vars;
        EXPECT_EQ(c->priceControlsEnabled(), k.use == 1) << k.vars;
        EXPECT_EQ(c->opening().compositeTab, k.tab) << k.vars;
        EXPECT_EQ(c->Handle_Flag, k.handle) << k.vars;
        EXPECT_EQ(c->handleVisible, k.handleShown) << k.vars;
        EXPECT_EQ(loggedWith(QStringLiteral("Table_KitsImp#43 ") + name + QStringLiteral(": ") +
                             QString::fromLatin1(k.badKey ? k.badKey : "-")),
                  k.badKey != nullptr)
            << k.vars;
        // Window and working pair describe the same kit.
        EXPECT_EQ(c->grid().Id, name);
        EXPECT_EQ(c->workingCopy().kitRow()->Kit_Name, name);
        EXPECT_EQ(c->workingCopy().cells().size(), 1);
    }
    // The two-wing kit shows no handle, and a save keeps the stored one and its side.
    c->DBList1_MouseDown(QStringLiteral("K%1").arg(n));
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(key(QStringLiteral("K%1").arg(n), "Handle_Flag"), QStringLiteral("1"));
    EXPECT_EQ(key(QStringLiteral("K%1").arg(n), "Handle_Side"), QStringLiteral("3"));
}

TEST_F(KitImportTest, ANewKitIsFirstSavedAtTheGridAndCompletedByTheSave)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W-L"));
    c->Command_new_Click();
    KitGridEditor& g = c->grid();
    EXPECT_TRUE(g.Id.isEmpty());
    EXPECT_EQ(c->Name, QStringLiteral("TT"));  // kept from the kit shown before
    EXPECT_EQ(c->opening().KitOpeningString, QStringLiteral("4"));
    EXPECT_EQ(g.KitR_L, QStringLiteral("|100"));
    EXPECT_EQ(g.KitR_H, QStringLiteral("|100"));
    EXPECT_EQ(g.boxes.money, QStringLiteral("EUR"));
    EXPECT_EQ(c->Brak_group, QStringLiteral("0"));
    EXPECT_EQ(count(*work, "KitsImp") + count(*work, "Kit_typesImp"), 0);

    // Without an Id the press says so and stores nothing.
    const QString before = catalogueDump();
    c->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_KitsImp#39")));
    EXPECT_EQ(catalogueDump(), before);

    g.Id = QStringLiteral("NEWKIT");
    c->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_FALSE(g.New_Kit_Flag);
    const auto first = readKit(cat(), QStringLiteral("NEWKIT"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Variables, QStringLiteral("\r\nWngsCount=1\r\nOpeningString=4\r\n"));
    EXPECT_TRUE(first->Name.isEmpty());
    EXPECT_EQ(first->R_L, QStringLiteral("|100"));

    g.boxes.price = QStringLiteral("12");
    ASSERT_TRUE(c->Command_Save_Click());
    const auto saved = readKit(cat(), QStringLiteral("NEWKIT"));
    EXPECT_EQ(saved->Name, QStringLiteral("TT"));
    EXPECT_EQ(KitKeys::read(saved->Variables).Use_price_flag, 1);
    const QList<KitCell> cells = readCells(cat(), QStringLiteral("NEWKIT"));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].Price.toDouble(), 12);
    EXPECT_EQ(cells[0].money, QStringLiteral("EUR"));
}

TEST_F(KitImportTest, LoadingAKitEndsAPendingNewKit)
{
    c->Command_new_Click();
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    const QString before = catalogueDump();
    c->LH_Grid_MouseDown(1, 1, 1);
    c->LH_Grid_MouseDown(2, 2, 1);
    EXPECT_FALSE(c->grid().New_Kit_Flag);
    EXPECT_EQ(catalogueDump(), before);
    EXPECT_EQ(key(QStringLiteral("TT-1W"), "Handle_Flag"), QStringLiteral("1"));
}

TEST_F(KitImportTest, BadInputIsRefusedAndWritesNothing)
{
    const struct {
        QString id;
        const char* scrap;
        int text;
    } cases[] = {
        {QString(), "0", 32},
        {QStringLiteral("   "), "0", 32},
        {QStringLiteral("a\"b"), "0", 32},
        {QStringLiteral("a(b"), "0", 32},
        {QStringLiteral("b)c"), "0", 32},
        {QString(51, u'x'), "0", 32},
        {QStringLiteral("FINE"), "ten", 40},
    };
    for (const auto& k : cases) {
        c->DBList1_MouseDown(QStringLiteral("TT-1W"));
        const QString before = catalogueDump();
        c->grid().Id = k.id;
        c->Brak_group = QString::fromLatin1(k.scrap);
        logged.clear();
        EXPECT_FALSE(c->Command_Save_Click()) << k.id.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("Table_KitsImp#%1").arg(k.text))) << k.id.toStdString();
        EXPECT_EQ(catalogueDump(), before) << k.id.toStdString();
    }
    // The first save of a new kit checks the same.
    c->Command_new_Click();
    c->grid().Id = QStringLiteral("a(b");
    const QString before = catalogueDump();
    c->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_KitsImp#32")));
    EXPECT_EQ(catalogueDump(), before);
    // A name is trimmed.
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->grid().Id = QStringLiteral("  TRIMMED  ");
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_TRUE(readKit(cat(), QStringLiteral("TRIMMED")));
}

TEST_F(KitImportTest, SavingUnderAnotherKitsNameAsksFirst)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    const QString before = catalogueDump();
    c->grid().Id = QStringLiteral("tt-2w");
    answers = {false};
    EXPECT_FALSE(c->Command_Save_Click());
    EXPECT_EQ(questions, QStringList{QStringLiteral("Table_KitsImp#41tt-2w")});
    EXPECT_EQ(catalogueDump(), before);
    // Its own name asks nothing.
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    questions.clear();
    EXPECT_TRUE(c->Command_Save_Click());
    EXPECT_TRUE(questions.isEmpty());
    c->grid().Id = QStringLiteral("TT-2W");
    answers = {true};
    EXPECT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(readCells(cat(), QStringLiteral("TT-2W")).size(), readCells(cat(), QStringLiteral("TT-1W")).size());
}

TEST_F(KitImportTest, AStoredBreakThatIsNoNumberIsNamedAndItsCellsAreNotWritten)
{
    addKit("BRK", "|100||300", "|100", "");
    logged.clear();
    c->DBList1_MouseDown(QStringLiteral("BRK"));
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_KitsImp#44 BRK: R_L=|100||300")));
    c->LH_Grid_MouseDown(1, 3, 1);
    c->grid().boxes.price = QStringLiteral("5");
    c->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_TRUE(loggedWith(QStringLiteral("Error Add_Type_Kit ")));
    EXPECT_TRUE(c->workingCopy().cells().isEmpty());
}

// ---- the size grid ----

TEST_F(KitImportTest, CellWritesMarkStoreAndDelete)
{
    const struct {
        const char* price;
        const char* acc;
        bool row;
        const char* mark;
    } cases[] = {
        {"0", "", false, ""},  {"", "   ", false, ""}, {"", "HW-A=1", true, "X"},
        {"7", "", true, "X"},  {"0", "HW-A=1", true, "X"},
    };
    addKit("CELLS", "|100|200", "|100", "", {cellOf({0, 100, 0, 100}, 5, QStringLiteral("HW-B=1"))});
    for (const auto& k : cases) {
        for (int col : {1, 2}) {  // a cell with a row, and one without
            c->DBList1_MouseDown(QStringLiteral("CELLS"));
            c->LH_Grid_MouseDown(1, col, 1);
            c->grid().boxes.price = QString::fromLatin1(k.price);
            c->grid().boxes.accessories = QString::fromLatin1(k.acc);
            commit();
            const CellBounds b{(col - 1) * 100, col * 100, 0, 100};
            EXPECT_EQ(c->workingCopy().cellsAt(QStringLiteral("CELLS"), b).size(), k.row ? 1 : 0)
                << k.price << "/" << k.acc << " col " << col;
            EXPECT_EQ(c->grid().cell(1, col), QString::fromLatin1(k.mark)) << k.price << "/" << k.acc;
        }
    }
    // The grid marks; it never shows prices, whatever the price mode.
    c->DBList1_MouseDown(QStringLiteral("CELLS"));
    c->Use_price_Click(1);
    c->Fill_LHGr();
    EXPECT_EQ(c->grid().cell(1, 1), QStringLiteral("X"));
}

// A typed price that is no number is told and stores nothing, rather than
// a price of 0; a price with the decimal comma is taken.
TEST_F(KitImportTest, ACellPriceThatIsNoNumberIsToldAndNotStored)
{
    const struct {
        const char* price;
        bool told;
        double stored;  // the price of the cell with a row afterwards
        int rowsOfEmptyCell;
    } cases[] = {
        {"12,5x", true, 5, 0},
        {"1.234,5", true, 5, 0},
        {"abc", true, 5, 0},
        {"12,75", false, 12.75, 1},
    };
    addKit("PRICED", "|1273|2600", "|1437", "", {cellOf({0, 1273, 0, 1437}, 5, QStringLiteral("HW-B=3"))});
    for (const auto& k : cases) {
        for (int col : {1, 2}) {  // a cell with a row, and one without
            c->DBList1_MouseDown(QStringLiteral("PRICED"));
            logged.clear();
            c->LH_Grid_MouseDown(1, col, 1);
            c->grid().boxes.price = QString::fromLatin1(k.price);
            c->grid().boxes.accessories = QStringLiteral("HW-A=2");
            commit();
            EXPECT_EQ(loggedWith(QStringLiteral("Table_KitsImp#49")), k.told) << k.price << " col " << col;
            const auto rows = c->workingCopy().cellsAt(QStringLiteral("PRICED"), {(col - 1) * 1273, col == 1 ? 1273 : 2600, 0, 1437});
            if (col == 1) {
                ASSERT_EQ(rows.size(), 1) << k.price;
                EXPECT_DOUBLE_EQ(rows[0].Price.toDouble(), k.stored) << k.price;
                EXPECT_EQ(rows[0].accessories, k.told ? QStringLiteral("HW-B=3") : QStringLiteral("HW-A=2")) << k.price;
            } else {
                EXPECT_EQ(rows.size(), k.rowsOfEmptyCell) << k.price;
                EXPECT_EQ(c->grid().cell(1, 2), k.rowsOfEmptyCell ? QStringLiteral("X") : QString()) << k.price;
            }
        }
    }
}

// A value typed into a spare cell and erased again adds no break: the
// erased text is what the user left.
TEST_F(KitImportTest, AnErasedNewBreakAddsNothing)
{
    addKit("SPARE", "|1273|2600", "|1437", "", {cellOf({0, 1273, 0, 1437}, 5, QStringLiteral("HW-B=3"))});
    for (bool widths : {true, false}) {
        c->DBList1_MouseDown(QStringLiteral("SPARE"));
        KitGridEditor& g = c->grid();
        const int cols = g.Cols(), rows = g.Rows();
        const int r = widths ? 0 : rows - 1, k = widths ? cols - 1 : 0;
        c->LH_Grid_MouseDown(r, k, 1);
        for (const char* t : {"3", "", "3,", ""})
            g.Kit_text_grid_Change(QString::fromLatin1(t));
        commit();
        EXPECT_EQ(g.Cols(), cols) << widths;
        EXPECT_EQ(g.Rows(), rows) << widths;
        EXPECT_EQ(g.cell(r, k), QString()) << widths;
        const auto kit = c->workingCopy().kitRow();
        ASSERT_TRUE(kit.has_value());
        EXPECT_EQ(kit->R_L, QStringLiteral("|1273|2600"));
        EXPECT_EQ(kit->R_H, QStringLiteral("|1437"));
    }
}

TEST_F(KitImportTest, BreakEditsAndNewBreaks)
{
    const QList<KitCell> cells = {cellOf({0, 500, 0, 1000}, 1), cellOf({500, 1000, 0, 1000}, 2),
                                  cellOf({1000, 1500, 0, 1000}, 3)};
    addKit("BR", "|500|1000|1500", "|1000", "", cells);
    const struct {
        int col;
        const char* typed;
        const char* list;
        QList<CellBounds> bounds;
    } cases[] = {
        {2, "1200", "500|1200|1500", {{0, 500, 0, 1000}, {500, 1200, 0, 1000}, {1200, 1500, 0, 1000}}},
        {2, "500", "|500|1000|1500", {{0, 500, 0, 1000}, {500, 1000, 0, 1000}, {1000, 1500, 0, 1000}}},
        {2, "1500", "|500|1000|1500", {{0, 500, 0, 1000}, {500, 1000, 0, 1000}, {1000, 1500, 0, 1000}}},
        {1, "0", "|500|1000|1500", {{0, 500, 0, 1000}, {500, 1000, 0, 1000}, {1000, 1500, 0, 1000}}},
        {4, "1400", "|500|1000|1500", {{0, 500, 0, 1000}, {500, 1000, 0, 1000}, {1000, 1500, 0, 1000}}},
        {4, "2000", "|500|1000|1500|2000", {{0, 500, 0, 1000}, {500, 1000, 0, 1000}, {1000, 1500, 0, 1000}}},
    };
    for (const auto& k : cases) {
        c->DBList1_MouseDown(QStringLiteral("BR"));
        const int cols = c->grid().Cols();
        c->LH_Grid_MouseDown(0, k.col, 1);
        c->grid().Kit_text_grid_Change(QString::fromLatin1(k.typed));
        c->LH_Grid_MouseDown(1, 1, 1);
        EXPECT_EQ(rangeBreakTexts(c->workingCopy().kitRow()->R_L), rangeBreakTexts(QString::fromLatin1(k.list)))
            << k.col << " " << k.typed;
        QList<CellBounds> got;
        for (const KitCell& cell : c->workingCopy().cells())
            got << cell.bounds;
        EXPECT_EQ(got, k.bounds) << k.col << " " << k.typed;
        EXPECT_EQ(c->grid().Cols(), cols + (QByteArray(k.typed) == "2000" ? 1 : 0)) << k.typed;
        EXPECT_EQ(c->grid().L(4), QByteArray(k.typed) == "2000" ? QStringLiteral("2000") : QString()) << k.typed;
    }
}

// The import window reads a typed height break as its header shows it.
TEST_F(KitImportTest, ATypedRowBreakIsCheckedAsItIsShown)
{
    addKit("BH", "|1000", "|100|200|300", "",
           {cellOf({0, 1000, 0, 100}, 4), cellOf({0, 1000, 100, 200}, 5), cellOf({0, 1000, 200, 300}, 6)});
    const struct {
        int row;
        const char* typed;
        const char* list;
    } cases[] = {{2, "299,6", "|100|200|300"}, {2, "150mm", "|100|200|300"}, {4, "300,6", "|100|200|300|301"}};
    for (const auto& k : cases) {
        c->DBList1_MouseDown(QStringLiteral("BH"));
        c->LH_Grid_MouseDown(k.row, 0, 1);
        c->grid().Kit_text_grid_Change(QString::fromLatin1(k.typed));
        c->LH_Grid_MouseDown(1, 1, 1);
        EXPECT_EQ(c->workingCopy().kitRow()->R_H, QString::fromLatin1(k.list)) << k.typed;
        EXPECT_EQ(rangeBreakTexts(QString::fromLatin1(k.list)).at(1), c->grid().H(2)) << k.typed;
        QList<CellBounds> got;
        for (const KitCell& cell : c->workingCopy().cells())
            got << cell.bounds;
        EXPECT_EQ(got, (QList<CellBounds>{{0, 1000, 0, 100}, {0, 1000, 100, 200}, {0, 1000, 200, 300}})) << k.typed;
    }
}

TEST_F(KitImportTest, MenusAndTheSpareCells)
{
    addKit("M", "|500|1000", "|1000", "", {cellOf({0, 500, 0, 1000}, 9, QStringLiteral("HW-A=1"))});
    c->DBList1_MouseDown(QStringLiteral("M"));
    const int spareCol = c->grid().Cols() - 1, spareRow = c->grid().Rows() - 1;
    using Menu = KitImportController::GridMenu;
    const struct {
        int row, col, button;
        Menu menu;
    } cases[] = {
        {1, 1, 2, Menu::Full},     {0, 1, 2, Menu::ColumnOnly}, {0, 2, 2, Menu::ColumnOnly},
        {1, 0, 2, Menu::None},     {0, spareCol, 2, Menu::None}, {spareRow, 1, 2, Menu::None},
        {1, spareCol, 2, Menu::None}, {1, 1, 1, Menu::None},     {0, 0, 2, Menu::None},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c->LH_Grid_MouseDown(k.row, k.col, k.button), k.menu) << k.row << "," << k.col;

    // A width break offers the column items only, and they act on its column.
    vx::standards::menus::Menu_form menus([](const QString& form, int n, const QString&) -> QString {
        return form + u'#' + QString::number(n);
    }, [](const QString&, const QString&, int) {});
    vx::standards::menus::MenuContext ctx;
    ctx.kit = c.get();
    ctx.enabled = KitImportController::gridMenuEnabled(Menu::ColumnOnly);
    c->DBList1_MouseDown(QStringLiteral("M"));
    ASSERT_EQ(c->LH_Grid_MouseDown(0, 1, 2), Menu::ColumnOnly);
    QStringList enabled;
    for (const auto& s : menus.states(QStringLiteral("PopKits"), ctx))
        if (s.enabled)
            enabled << s.name;
    EXPECT_EQ(enabled, QStringList({"popInsColKit", "popRemColKit"}));
    menus.trigger(QStringLiteral("popInsColKit"), ctx);
    EXPECT_EQ(rangeBreakTexts(c->workingCopy().kitRow()->R_L), QStringList({"250", "500", "1000"}));

    // A click on the spare row or column empties the boxes.
    c->DBList1_MouseDown(QStringLiteral("M"));
    c->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_EQ(c->grid().boxes.accessories, QStringLiteral("HW-A=1"));
    for (auto [r, k] : {std::pair{1, c->grid().Cols() - 1}, std::pair{c->grid().Rows() - 1, 1}}) {
        c->LH_Grid_MouseDown(1, 1, 1);
        c->LH_Grid_MouseDown(r, k, 1);
        EXPECT_EQ(c->grid().boxes, KitBoxes()) << r << "," << k;
        EXPECT_EQ(c->workingCopy().cells().size(), 1);
    }
}

TEST_F(KitImportTest, RemovingInsertingAndPasting)
{
    const QList<KitCell> cells = {cellOf({0, 500, 0, 1000}, 1, "A=1"), cellOf({500, 1000, 0, 1000}, 2, "B=1")};
    const QList<KitCell> wide = {cellOf({0, 1000, 0, 1000}, 1, "A=1"), cellOf({1000, 2000, 0, 1000}, 2, "B=1")};
    const struct {
        const char* kit;
        const char* item;
        int col;
        const char* list;
        QList<CellBounds> bounds;
    } cases[] = {
        {"RM", "popRemColKit", 1, "1000", {{0, 1000, 0, 1000}}},
        {"RM", "popRemColKit", 2, "500", {{0, 500, 0, 1000}}},
        {"INS", "popInsColKit", 1, "500|1000|2000", {{500, 1000, 0, 1000}, {1000, 2000, 0, 1000}}},
        {"NARROW", "popInsColKit", 2, "1000|1001", {}},
    };
    vx::standards::menus::Menu_form menus([](const QString&, int, const QString&) -> QString { return QString(); },
                                          [](const QString&, const QString&, int) {});
    for (const auto& k : cases) {
        SetUp();
        addKit("RM", "500|1000", "|1000", "", cells);
        addKit("INS", "1000|2000", "|1000", "", wide);
        addKit("NARROW", "1000|1001", "|1000", "", {});
        c->DBList1_MouseDown(QString::fromLatin1(k.kit));
        c->LH_Grid_MouseDown(1, k.col, 2);
        vx::standards::menus::MenuContext ctx;
        ctx.kit = c.get();
        menus.trigger(QString::fromLatin1(k.item), ctx);
        EXPECT_EQ(rangeBreakTexts(c->workingCopy().kitRow()->R_L), rangeBreakTexts(QString::fromLatin1(k.list)))
            << k.kit << " " << k.item;
        QList<CellBounds> got;
        for (const KitCell& cell : c->workingCopy().cells())
            got << cell.bounds;
        std::sort(got.begin(), got.end(), [](const CellBounds& a, const CellBounds& b) { return a.Lmin < b.Lmin; });
        EXPECT_EQ(got, k.bounds) << k.kit << " " << k.item;
    }
    // The split column's cells show one column on; the new column is empty.
    c->DBList1_MouseDown(QStringLiteral("INS"));
    c->Insert_LH_Col(1);
    EXPECT_EQ(c->grid().cell(1, 1), QString());
    EXPECT_EQ(c->grid().cell(1, 2), QStringLiteral("X"));

    // Paste: before a copy nothing; a copy keeps the values; onto itself nothing changes.
    SetUp();
    addKit("RM", "500|1000", "|1000", "", {cellOf({0, 500, 0, 1000}, 5, "A=1", "USD")});
    c->DBList1_MouseDown(QStringLiteral("RM"));
    c->LH_Grid_MouseDown(1, 2, 2);
    c->LH_Cell_Paste(c->LH_Cell_Copy_Col(), c->LH_Cell_Copy_Row(), 2, 1);
    EXPECT_EQ(c->workingCopy().cells().size(), 1);
    c->LH_Grid_MouseDown(1, 1, 2);
    c->LH_Cell_Copy();
    c->LH_Cell_Paste(c->LH_Cell_Copy_Col(), c->LH_Cell_Copy_Row(), 1, 1);
    ASSERT_EQ(c->workingCopy().cells().size(), 1);
    c->LH_Grid_MouseDown(1, 2, 2);
    c->LH_Cell_Paste(c->LH_Cell_Copy_Col(), c->LH_Cell_Copy_Row(), 2, 1);
    const auto pasted = c->workingCopy().cellsAt(QStringLiteral("RM"), {500, 1000, 0, 1000});
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0].Price.toDouble(), 5);
    EXPECT_EQ(pasted[0].money, QStringLiteral("USD"));
    EXPECT_EQ(pasted[0].accessories, QStringLiteral("A=1"));
    EXPECT_EQ(c->grid().cell(1, 2), QStringLiteral("X"));
}

// ---- the take-over ----

TEST_F(KitImportTest, TheTakeOverCarriesTheCellsOnBreaksUnderTheKitsName)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    KitCell leftover = cellOf({400, 900, 0, 500}, 3, "L=1");
    leftover.Kit_name = QStringLiteral("TT-1W");
    KitCell spanning = cellOf({0, 800, 0, 1200}, 4, "S=1");
    spanning.Kit_name = QStringLiteral("OTHER");
    insertCell(*work, leftover, QStringLiteral("Kit_typesImp"));
    insertCell(*work, spanning, QStringLiteral("Kit_typesImp"));
    const int loaded = int(readCells(cat(), QStringLiteral("TT-1W")).size());
    const QString others = dump(cat(), "Kits").split('\n').filter("TT-2W").join('\n');
    c->grid().Id = QStringLiteral("TT-1W-COPY");
    ASSERT_TRUE(c->Command_Save_Click());
    const QList<KitCell> saved = readCells(cat(), QStringLiteral("TT-1W-COPY"));
    EXPECT_EQ(saved.size(), loaded + 1);
    bool spans = false;
    for (const KitCell& cell : saved) {
        EXPECT_NE(cell.bounds, leftover.bounds);
        spans = spans || cell.bounds == spanning.bounds;
    }
    EXPECT_TRUE(spans);
    // The kit under the old name stays; other kits are not touched.
    EXPECT_EQ(readCells(cat(), QStringLiteral("TT-1W")).size(), loaded);
    EXPECT_EQ(dump(cat(), "Kits").split('\n').filter("TT-2W").join('\n'), others);
}

TEST_F(KitImportTest, ATakeOverFailingAtAnyWriteLeavesTheCatalogueUnchanged)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->Catalog = QStringLiteral("CHANGED");
    const QString before = catalogueDump();
    int failures = 0;
    for (int n = 1; n < 500; ++n) {
        vx::db::failNthWrite(n);
        c->Command_Save_Click();
        const bool hit = vx::db::writesCounted() >= n;
        vx::db::failNthWrite(0);
        if (!hit)
            break;
        ++failures;
        EXPECT_EQ(catalogueDump(), before) << "write " << n;
    }
    EXPECT_GT(failures, 3);
    c->Command_Save_Click();
    EXPECT_EQ(readKit(cat(), QStringLiteral("TT-1W"))->Catalog, QStringLiteral("CHANGED"));
}

// ---- the opening string and the window's own controls ----

TEST_F(KitImportTest, TabSwitchPriceModeAndFileChoice)
{
    for (int tab : {1, 0, 1, 0}) {
        c->SSTab_Composite_Click(tab);
        EXPECT_EQ(c->windowWidth, tab == 1 ? 5910 : 11520);
        EXPECT_FALSE(c->chooserVisible);
    }

    c->DBList1_MouseDown(QStringLiteral("TT-1W-L"));
    const QStringList shown = gridTexts(c->grid());
    c->Use_price_Click(0);
    EXPECT_FALSE(c->priceControlsEnabled());
    EXPECT_EQ(gridTexts(c->grid()), shown);
    c->Use_price_Click(1);
    EXPECT_TRUE(c->priceControlsEnabled());
    EXPECT_EQ(gridTexts(c->grid()), shown);

    const QString before = c->TextPath;
    files = {QStringLiteral("/data/sizes.xlsx"), QString()};
    c->Open_List2_Click();
    EXPECT_EQ(c->TextPath, QStringLiteral("/data/sizes.xlsx"));
    EXPECT_EQ(fileTitles.first(), QStringLiteral("Table_KitsImp#22|*.xls"));
    c->Open_List2_Click();  // cancelled
    EXPECT_EQ(c->TextPath, QStringLiteral("/data/sizes.xlsx"));
    EXPECT_NE(before, c->TextPath);
}

// Both kit windows at once: what one does never reaches the other's working
// pair, opening strings, counts, selected wing or grid.
TEST_F(KitImportTest, TheTwoKitWindowsWorkSideBySide)
{
    KitWindowServices ks;
    ks.state = state.get();
    ks.log = [this](const QString& t, int32_t) { logged << t; };
    ks.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
    KitWindowController kw(ks, *work);
    kw.Form_Load();
    kw.DBList1_MouseDown(QStringLiteral("TT-2W"));
    kw.opening().press(2);
    addKit("W2", "|100", "|100", "\r\nWngsCount=2\r\nOpeningString=3;5\r\n");

    struct Snapshot {
        QString pair, opening, primitives;
        int wings, wingsComposite, selected, highlight, tab;
        QStringList grid;
        QString id;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapKit = [&] {
        const OpeningStringEditor& o = kw.opening();
        return Snapshot{dump(*work, "Kits") + dump(*work, "Kit_types"), o.KitOpeningString, o.KitPrimitiveList,
                        o.KitWngsCount, o.KitWngsCountComposite, o.SelWingPos, o.highlight, o.compositeTab,
                        gridTexts(kw.grid()), kw.grid().Id};
    };
    auto snapImp = [&] {
        const OpeningStringEditor& o = c->opening();
        return Snapshot{workingDump(), o.KitOpeningString, o.KitPrimitiveList, o.KitWngsCount,
                        o.KitWngsCountComposite, o.SelWingPos, o.highlight, o.compositeTab, gridTexts(c->grid()),
                        c->grid().Id};
    };

    vx::standards::menus::Menu_form menus([](const QString& form, int n, const QString&) -> QString {
        return form + u'#' + QString::number(n);
    }, [](const QString&, const QString&, int) {});
    const Snapshot kitBefore = snapKit();
    c->DBList1_MouseDown(QStringLiteral("W2"));
    c->opening().press(2);
    vx::standards::menus::MenuContext ctx;
    ctx.kit = c.get();
    menus.trigger(QStringLiteral("KitsAddWing"), ctx);
    EXPECT_EQ(c->opening().KitWngsCount, 3);
    EXPECT_EQ(c->opening().KitOpeningString, QStringLiteral("3;5;16"));
    c->LH_Grid_MouseDown(1, 1, 1);
    c->grid().boxes.accessories = QStringLiteral("HW-A=1");
    c->LH_Grid_MouseDown(1, 1, 2);
    menus.trigger(QStringLiteral("popInsColKit"), ctx);
    ASSERT_TRUE(c->Command_Save_Click());
    c->Command_new_Click();
    c->DBList1_MouseDown(QStringLiteral("W2"));
    EXPECT_EQ(snapKit(), kitBefore);

    // The wing menu's captions and Delete Wing follow the window that pops it.
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    QHash<QString, vx::standards::menus::Menu_form::ItemState> items;
    for (const auto& s : menus.states(QStringLiteral("KitsWings"), ctx))
        items.insert(s.name, s);
    EXPECT_EQ(items.value("KitsAddWing").caption, QStringLiteral("Table_KitsImp#29"));
    EXPECT_EQ(items.value("KitsDeleteWing").caption, QStringLiteral("Table_KitsImp#30"));
    EXPECT_EQ(items.value("KitsSelectWing").caption, QStringLiteral("Table_KitsImp#37"));
    EXPECT_FALSE(items.value("KitsDeleteWing").enabled);  // one wing here, two in the kit window

    // And the other way round.
    c->DBList1_MouseDown(QStringLiteral("W2"));
    c->opening().press(1);
    c->LH_Grid_MouseDown(1, 1, 1);
    const Snapshot impBefore = snapImp();
    vx::standards::menus::MenuContext kctx;
    kctx.kit = &kw;
    menus.trigger(QStringLiteral("KitsDeleteWing"), kctx);
    kw.grid().LH_Grid_MouseDown(1, 1, 1);
    kw.grid().boxes.price = QStringLiteral("3");
    kw.grid().LH_Grid_MouseDown(2, 2, 2);
    menus.trigger(QStringLiteral("popRemColKit"), kctx);
    kw.Command_Save_Click();
    kw.Command_new_Click();
    kw.DBList1_MouseDown(QStringLiteral("DOOR-1"));
    EXPECT_EQ(snapImp(), impBefore);
}

// The window itself, offscreen: the kit window's double click opens it; a
// kit is edited and saved through its controls.
// The window's tool tips are its language texts while "Show tooltips" is
// on; with it off no control keeps a tip, the design ones included.
TEST_F(KitImportTest, ToolTipsFollowTheSetting)
{
    const struct {
        const char* control;
        const char* tip;
    } tips[] = {
        {"LH_Grid", "Table_KitsImp#8"},      {"Text1_2", "Table_KitsImp#9"},  {"Text1_3", "Table_KitsImp#10"},
        {"Command_new", "Table_KitsImp#11"}, {"Check1", "Table_KitsImp#12"},  {"Command_Save", "Table_KitsImp#13"},
        {"Text1_4", "Table_KitsImp#14"},     {"DBList1", "Table_KitsImp#15"}, {"Text1_6", "Table_KitsImp#16"},
        {"Attrib_Text", "Table_KitsImp#17"}, {"tColor", "Table_KitsImp#18"},  {"Comimpirt2", "Import"},
        {"Open_List2", "Open DBase with offerts"},
    };
    // Every control takes the program's font, as in the kit window.
    state->FontName = QStringLiteral("Serif Test Face");
    for (bool on : {true, false}) {
        state->ShowTooltips = on;
        Table_KitsImp window(std::make_unique<KitImportController>(services(), *work), nullptr);
        for (const auto& t : tips) {
            QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(t.control));
            ASSERT_TRUE(w) << t.control;
            EXPECT_EQ(w->toolTip(), on ? QString::fromLatin1(t.tip) : QString()) << t.control << on;
            EXPECT_EQ(w->font().family(), state->FontName) << t.control;
        }
        if (!on)
            for (QWidget* w : window.findChildren<QWidget*>())
                EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    }
}

TEST_F(KitImportTest, TheKitWindowsDoubleClickOpensItForEditing)
{
    std::unique_ptr<Table_KitsImp> imp;
    int opened = 0;
    KitWindowServices ks;
    ks.state = state.get();
    ks.log = [this](const QString& t, int32_t) { logged << t; };
    ks.openKitImportWindow = [&] {
        ++opened;
        if (!imp)
            imp = std::make_unique<Table_KitsImp>(std::make_unique<KitImportController>(services(), *work), nullptr);
        imp->show();
        imp->raise();
    };
    Table_Kits kits(std::make_unique<KitWindowController>(ks, *work), nullptr);
    kits.show();
    for (int i = 0; i < 2; ++i) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&kits, &dbl);
    }
    ASSERT_TRUE(imp);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(kits.isVisible());

    imp->resize(1100, 560);
    imp->chooseKit(QStringLiteral("TT-1W"));
    imp->clickGrid(1, 1, Qt::LeftButton);
    auto* acc = imp->findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
    auto* catalogBox = imp->findChild<QLineEdit*>(QStringLiteral("Text1_1"));
    ASSERT_TRUE(acc && catalogBox);
    acc->setPlainText(QStringLiteral("HW-NEW=2\nHW-HANDLE=1"));
    catalogBox->setText(QStringLiteral("VX80"));
    imp->save();
    KitCell cell;
    for (const KitCell& k : readCells(cat(), QStringLiteral("TT-1W")))
        if (k.bounds == CellBounds{0, 400, 0, 500})
            cell = k;
    EXPECT_EQ(cell.accessories, QStringLiteral("HW-NEW=2\r\nHW-HANDLE=1"));
    EXPECT_EQ(readKit(cat(), QStringLiteral("TT-1W"))->Catalog, QStringLiteral("VX80"));
    EXPECT_EQ(imp->gridWidget()->item(1, 1)->text(), QStringLiteral("X"));
    // The kit window's working pair stayed with its own kit.
    EXPECT_EQ(kits.controller().workingCopy().kitRow()->Kit_Name, kits.controller().grid().Id);

    // A break typed key by key into a header takes every key.
    imp->clickGrid(1, 0, Qt::LeftButton);
    auto* editor = imp->findChild<QLineEdit*>(QStringLiteral("Kit_text_grid"));
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("500"));
    QTest::keyClicks(editor, QStringLiteral("450"));
    EXPECT_EQ(editor->text(), QStringLiteral("450"));
    imp->clickGrid(1, 1, Qt::LeftButton);
    EXPECT_EQ(imp->gridWidget()->item(1, 0)->text(), QStringLiteral("450"));
    EXPECT_EQ(imp->controller().grid().KitR_H, QStringLiteral("450|1200|2400"));

    const QImage shot = imp->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    QDir().mkpath(vx::test::testOutputRoot() + QStringLiteral("/catalogue"));
    shot.save(vx::test::testOutputRoot() + QStringLiteral("/catalogue/Table_KitsImp.png"));
}

}  // namespace vx::catalogue::kits::test

namespace vx::catalogue::kits::test {

TEST_F(KitImportTest, RightsComeFirstAndImportOpensTheCatalogueImport)
{
    int imports = 0;
    KitImportServices s = services();
    s.openCatalogueImport = [&imports] { ++imports; };
    const struct {
        int16_t add, change;
        const char* command;
        const char* text;  // logged refusal, or none
        int imports;
    } cases[] = {
        {0, 1, "new", "Table_KitsImp#19", 0},   {0, 1, "import", "Table_KitsImp#19", 0},
        {1, 0, "save", "Table_KitsImp#20", 0},  {1, 1, "import", nullptr, 1},
        // The generators refuse in the window's texts too, a bad kit name after the rights.
        {0, 1, "generate", "Table_KitsImp#19", 0}, {1, 0, "generate", "Table_KitsImp#20", 0},
        {0, 0, "generate bad name", "Table_KitsImp#19", 0}, {1, 1, "generate bad name", "Table_KitsImp#32", 0},
    };
    vx::office::Workbook book;
    book.appendSheet(QStringLiteral("Sheet1"));
    book.sheet(0).setValue(0, 0, QStringLiteral("ШКФ: 401 - 600"));
    book.sheet(0).setValue(1, 0, QStringLiteral("ВКФ: 501 - 800"));
    book.sheet(0).setValue(2, 0, QStringLiteral("2"));
    book.sheet(0).setValue(2, 1, QStringLiteral("A100"));
    const QString sheet = dir.filePath(QStringLiteral("refused.xlsx"));
    vx::office::saveWorkbook(book, sheet);
    for (const auto& k : cases) {
        state->Rights.AddDBase = k.add;
        state->Rights.ChangeDBase = k.change;
        KitImportController w(s, *work);
        w.Form_Load();
        imports = 0;
        logged.clear();
        const QString cat = catalogueDump(), pair = workingDump();
        const QByteArray command(k.command);
        if (command == "new")
            w.Command_new_Click();
        else if (command == "save")
            w.Command_Save_Click();
        else if (command.startsWith("generate")) {
            w.TextPath = sheet;
            w.TextNewName = command.endsWith("bad name") ? QStringLiteral("G\"1") : QStringLiteral("G-NEW");
            w.CommandFillDiap_Click();
        } else
            w.Comimpirt2_Click();
        EXPECT_EQ(logged.contains(QLatin1String(k.text ? k.text : "-")), k.text != nullptr) << k.command;
        EXPECT_EQ(imports, k.imports) << k.command;
        EXPECT_EQ(catalogueDump(), cat) << k.command;
        EXPECT_EQ(workingDump(), pair) << k.command;
        EXPECT_EQ(w.grid().Id, QStringLiteral("TT-1W")) << k.command;
        EXPECT_FALSE(w.grid().New_Kit_Flag) << k.command;
    }
}

}  // namespace vx::catalogue::kits::test

namespace vx::catalogue::kits::test {

// A break that no longer fits into the stored list is refused with its text;
// the list, the grid's columns and the catalogue stay as they were.
TEST_F(KitImportTest, ARangeListThatWouldPassTheFieldTakesNoNewBreak)
{
    QStringList breaks;
    for (int k = 1; breaks.join(u'|').size() < 250; ++k)
        breaks << QString::number(1000 + k);
    const QString list = breaks.join(u'|');
    addKit("LONG", list, "|100", "");
    c->DBList1_MouseDown(QStringLiteral("LONG"));
    const int cols = c->grid().Cols();
    c->LH_Grid_MouseDown(0, cols - 1, 1);
    c->grid().Kit_text_grid_Change(QStringLiteral("30000"));
    logged.clear();
    c->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_KitsImp#23"))) << logged.join('\n').toStdString();
    EXPECT_EQ(c->workingCopy().kitRow()->R_L, list);
    EXPECT_EQ(c->grid().Cols(), cols);
    const QString before = catalogueDump();
    ASSERT_TRUE(c->Command_Save_Click());  // the kit itself still saves, without the break: as it was
    EXPECT_EQ(readKit(cat(), QStringLiteral("LONG"))->R_L, list);
    EXPECT_EQ(catalogueDump(), before);
}

}  // namespace vx::catalogue::kits::test

namespace vx::catalogue::kits::test {

// The grid's structure edits through the window itself: a right press on a
// cell pops the shared menu, and its item acts on that cell.
class KitImportGridMenuWindow : public KitImportTest {
protected:
    // Presses the cell with the right button and picks the menu item named
    // item; a poll answers the menu once it shows.
    static void chooseFromMenu(Table_KitsImp& w, int row, int col, const char* item)
    {
        QTableWidget* grid = w.gridWidget();
        const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
        bool picked = false;
        vx::test::pickFromNextPopup(&w, item, &picked);
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(picked) << item << " at " << row << "," << col;
    }
    static QList<CellBounds> boundsOf(const QList<KitCell>& cells)
    {
        QList<CellBounds> out;
        for (const KitCell& k : cells)
            out << k.bounds;
        std::sort(out.begin(), out.end(), [](const CellBounds& a, const CellBounds& b) {
            return std::tie(a.Lmin, a.Hmin) < std::tie(b.Lmin, b.Hmin);
        });
        return out;
    }
};

TEST_F(KitImportGridMenuWindow, RemovingAColumnTakesEveryRowOfItAndACopyOutlivesIt)
{
    // Column 1 holds a marked cell and a row with only a colour (not marked);
    // column 2 a marked cell and an unmarked one of a second height range.
    KitCell colourOnly = cellOf({0, 637, 700, 1437}, 0);
    colourOnly.Price = QVariant();
    colourOnly.Color = QStringLiteral("RAL 9016");
    KitCell unmarkedNext = cellOf({637, 1273, 700, 1437}, 0);
    unmarkedNext.Price = QVariant();
    addKit("RC", "637|1273", "|700|1437", "",
           {cellOf({0, 637, 0, 700}, 3.5, "HW-A=1"), colourOnly, cellOf({637, 1273, 0, 700}, 7.25, "HW-B=2", "USD"),
            unmarkedNext});
    Table_KitsImp w(std::make_unique<KitImportController>(services(), *work), nullptr);
    w.resize(1100, 560);
    w.show();
    w.chooseKit(QStringLiteral("RC"));
    ASSERT_EQ(w.gridWidget()->item(1, 2)->text(), QStringLiteral("X"));

    chooseFromMenu(w, 1, 2, "popCopyKit");
    chooseFromMenu(w, 2, 1, "popRemColKit");
    KitImportController& c = w.controller();
    EXPECT_EQ(rangeBreakTexts(c.workingCopy().kitRow()->R_L), QStringList{"1273"});
    // Nothing of the removed range is left behind to reach the catalogue; both
    // rows of the next column start where the removed one started.
    EXPECT_EQ(boundsOf(c.workingCopy().cells()),
              (QList<CellBounds>{{0, 1273, 0, 700}, {0, 1273, 700, 1437}}));
    EXPECT_EQ(w.gridWidget()->columnCount(), 3);
    EXPECT_EQ(w.gridWidget()->item(1, 1)->text(), QStringLiteral("X"));

    // The cell copied before the removal still pastes, with its values.
    chooseFromMenu(w, 2, 1, "PopPasteKit");
    const auto pasted = c.workingCopy().cellsAt(QStringLiteral("RC"), {0, 1273, 700, 1437});
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0].Price.toDouble(), 7.25);
    EXPECT_EQ(pasted[0].money, QStringLiteral("USD"));
    EXPECT_EQ(pasted[0].accessories, QStringLiteral("HW-B=2"));
    EXPECT_EQ(w.gridWidget()->item(2, 1)->text(), QStringLiteral("X"));
}

TEST_F(KitImportGridMenuWindow, InsertingSplitsTheRangeAndANarrowRangeIsLeftSilently)
{
    const struct {
        const char* list;
        int col;
        const char* after;
        QList<CellBounds> bounds;
    } cases[] = {
        // 0 and 1273 give 636 (636.5, the half to the even one); both rows of the column move up.
        {"1273|2000", 1, "636|1273|2000", {{636, 1273, 0, 700}, {636, 1273, 700, 1437}}},
        {"1000|1001", 2, "1000|1001", {{1000, 1001, 0, 700}, {1000, 1001, 700, 1437}}},
        {"1000|1002", 2, "1000|1001|1002", {{1001, 1002, 0, 700}, {1001, 1002, 700, 1437}}},
    };
    for (const auto& k : cases) {
        SetUp();
        const QStringList breaks = QString::fromLatin1(k.list).split(u'|');
        const int32_t lower = k.col == 1 ? 0 : breaks[k.col - 2].toInt(), upper = breaks[k.col - 1].toInt();
        KitCell unmarked = cellOf({lower, upper, 700, 1437}, 0);
        unmarked.Price = QVariant();
        unmarked.Color = QStringLiteral("RAL 9016");
        addKit("IN", QString::fromLatin1(k.list), "700|1437", "",
               {cellOf({lower, upper, 0, 700}, 2, "HW-A=1"), unmarked});
        Table_KitsImp w(std::make_unique<KitImportController>(services(), *work), nullptr);
        w.resize(1100, 560);
        w.show();
        w.chooseKit(QStringLiteral("IN"));
        logged.clear();
        chooseFromMenu(w, 1, k.col, "popInsColKit");
        KitImportController& c = w.controller();
        EXPECT_EQ(rangeBreakTexts(c.workingCopy().kitRow()->R_L), rangeBreakTexts(QString::fromLatin1(k.after)))
            << k.list;
        EXPECT_EQ(boundsOf(c.workingCopy().cells()), k.bounds) << k.list;
        EXPECT_TRUE(logged.isEmpty()) << k.list << ": " << logged.join('\n').toStdString();
        EXPECT_EQ(w.gridWidget()->columnCount(), rangeBreakTexts(QString::fromLatin1(k.after)).size() + 2) << k.list;
    }
}

// The grid as drawn: break cells and the corner in button face, the spare
// cells in the window's background until pressed, the selected data cell in
// button face; the break columns as wide as "wwww", the spare one the grid's
// default; a marked cell centred.
TEST_F(KitImportGridMenuWindow, TheGridsColoursAlignmentAndWidths)
{
    addKit("CW", "637|1273", "700|1437", "", {cellOf({637, 1273, 700, 1437}, 4, "HW-A=1")});
    Table_KitsImp w(std::make_unique<KitImportController>(services(), *work), nullptr);
    w.resize(1100, 560);
    w.show();
    w.chooseKit(QStringLiteral("CW"));
    QTableWidget* g = w.gridWidget();
    ASSERT_EQ(g->columnCount(), 4);
    ASSERT_EQ(g->rowCount(), 4);
    const QColor face = w.palette().color(QPalette::Button), base = w.palette().color(QPalette::Base);
    ASSERT_NE(face, base);
    auto colourAt = [&](int r, int k) { return g->item(r, k)->background().color(); };
    for (auto [r, k] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}})
        EXPECT_EQ(colourAt(r, k), face) << r << "," << k;
    // After the load no cell is selected, the spare corner neither.
    for (auto [r, k] : {std::pair{0, 3}, {3, 0}, {1, 1}, {2, 2}, {3, 3}})
        EXPECT_EQ(colourAt(r, k), base) << r << "," << k;
    EXPECT_EQ(g->item(2, 2)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(g->item(1, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignBottom));
    const int wwww = w.fontMetrics().horizontalAdvance(QStringLiteral("wwww"));
    for (int k = 0; k <= 2; ++k)
        EXPECT_GE(g->columnWidth(k), wwww) << k;
    EXPECT_EQ(g->columnWidth(1), g->columnWidth(0));
    EXPECT_EQ(g->columnWidth(3), g->horizontalHeader()->defaultSectionSize());

    w.clickGrid(2, 2, Qt::LeftButton);
    EXPECT_EQ(colourAt(2, 2), face);
    w.clickGrid(1, 1, Qt::LeftButton);
    EXPECT_EQ(colourAt(2, 2), base);
    EXPECT_EQ(colourAt(1, 1), face);
    w.clickGrid(0, 3, Qt::LeftButton);
    EXPECT_EQ(colourAt(0, 3), face);
    EXPECT_EQ(colourAt(1, 1), base);
    // A pressed spare header keeps the header colour; the next build drops it.
    w.clickGrid(1, 1, Qt::LeftButton);
    EXPECT_EQ(colourAt(0, 3), face);
    EXPECT_EQ(colourAt(1, 1), face);
    w.chooseKit(QStringLiteral("CW"));
    EXPECT_EQ(colourAt(0, 3), base);
    EXPECT_EQ(colourAt(1, 1), base);
}

}  // namespace vx::catalogue::kits::test

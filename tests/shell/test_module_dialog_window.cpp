// The module dialog and the exchange window through the workstation's menus:
// a module drawn and saved, saved again under another number, the first one
// opened from the tree, the copy deleted, and the offer copied into a new
// exchange database.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "offers/windows/Export.h"
#include "offers/windows/Open_offerta_Form.h"
#include "platform/db/database.h"
#include "shell/report_run_shell.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class ModuleDialogShellTest : public WorkstationFixture {
protected:
    vx::offers::Open_offerta_Form* dialog() { return child<vx::offers::Open_offerta_Form>("Open_offerta_Form"); }
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    // A frame drawn in manual mode on the open module, then Module › Save.
    void drawFrameAndSave()
    {
        session().edit().ModeTab = vx::model::ModeManual;
        session().edit().DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 600, 750);
        menu("mnu_Modul_Save");
    }
    int modules(int32_t offer)
    {
        return program->state().OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"), {offer}).toInt();
    }
};

TEST_F(ModuleDialogShellTest, SaveAsOpenDeleteAndExportFromTheMenus)
{
    auto& st = program->state();
    // Save as without an open module only closes the dialog.
    menu("mnu_Modul_Save_as");
    EXPECT_EQ(dialog(), nullptr);

    newModule("1200", "1500");
    // The palette's tools after New; Open sets them the same way.
    auto tools = [this] {
        QList<int> on;
        const vx::drawing::ToolsPaletteModel* p = program->drawingWorkbench().paletteModel();
        for (int code = 0; p && code < vx::drawing::kToolCount; ++code)
            if (p->enabled(code))
                on << code;
        return on;
    };
    for (int code : {vx::drawing::CUT, vx::drawing::ARC, vx::drawing::NULL_H_BEAM, vx::drawing::NULL_V_BEAM,
                     vx::drawing::OPENING, vx::drawing::REMOVE, vx::drawing::HANDLE})
        EXPECT_TRUE(tools().contains(code)) << code;
    drawFrameAndSave();
    const int32_t offer = st.CurOfferId;
    ASSERT_GT(offer, 0);
    ASSERT_EQ(modules(offer), 1);
    const int32_t first = st.CurModulId;

    menu("mnu_Modul_Save_as");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->Text2()->text(), QString::number(offer));
    EXPECT_EQ(dialog()->Text3()->text(), QString::number(first));
    type(dialog()->Text3(), QString::number(first + 1));
    click(dialog()->OK_Command());
    EXPECT_EQ(modules(offer), 2);
    EXPECT_EQ(st.CurModulId, first + 1);
    EXPECT_NE(dialog(), nullptr);  // OK leaves the window open

    // Open reloads the window with its own captions; the first module from the tree.
    // The palette as the start-up leaves it, before any module is open: Open
    // must enable the tools itself.
    program->drawingWorkbench().paletteModel()->setTollsIcons(0, false);
    ASSERT_FALSE(tools().contains(vx::drawing::CUT));
    menu("mnu_Modul_Open");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->model().OpenOfferMode, vx::offers::OpenOfferModel::Open);
    QTreeWidget* tree = dialog()->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The offer's strip is drawn from the saved rows.
    emit tree->itemClicked(tree->topLevelItem(0), 0);
    const QImage strip = dialog()->Preview_Picture()->pixmap().toImage();
    ASSERT_FALSE(strip.isNull());
    int dark = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            dark += qGray(strip.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
    EXPECT_EQ(dialog()->model().previewCount, 2);
    QTreeWidgetItem* node = tree->topLevelItem(0)->child(0);
    ASSERT_NE(node, nullptr);
    emit tree->itemClicked(node, 0);
    EXPECT_EQ(dialog()->Text3()->text(), QString::number(first));
    click(dialog()->OK_Command());
    EXPECT_EQ(st.CurModulId, first);
    // The module's standard may leave out element tools; the rest are there.
    for (int code : {vx::drawing::CUT, vx::drawing::ARC, vx::drawing::NULL_H_BEAM, vx::drawing::NULL_V_BEAM,
                     vx::drawing::OPENING, vx::drawing::REMOVE, vx::drawing::HANDLE})
        EXPECT_TRUE(tools().contains(code)) << code;

    // Delete the copy: the question is answered OK.
    menu("mnu_Modul_Del");
    ASSERT_NE(dialog(), nullptr);
    type(dialog()->Text2(), QString::number(offer));
    type(dialog()->Text3(), QString::number(first + 1));
    dialogs.queueMsgBox(vx::ui::vbOK);
    click(dialog()->OK_Command());
    EXPECT_EQ(modules(offer), 1);
    EXPECT_EQ(dialog()->TreeView1()->topLevelItem(0)->childCount(), 1);
    // Another module's delete leaves the open one as it was.
    EXPECT_EQ(st.CurOfferId, offer);
    EXPECT_EQ(st.CurModulId, first);

    // Offer > Import/Export: ">" makes the dated exchange database in the archive folder.
    menu("mnu_Oferta_Inport");
    auto* x = child<vx::offers::Export>("Export");
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->List1()->count(), 1);
    x->List1()->item(0)->setSelected(true);
    click(x->Command1());
    ASSERT_EQ(x->List2()->count(), 1);
    const QString exchange = x->model().ExchangeDbPath;
    EXPECT_TRUE(QFileInfo(exchange).fileName().startsWith(QStringLiteral("Offers_")));
    auto db = vx::db::Database::open(exchange);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = ?"), {offer}).toInt(),
              st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = ?"), {offer}).toInt());
}

TEST_F(ModuleDialogShellTest, DeletingTheOpenModuleLeavesItUnstoredSoNoReportRunSavesItBack)
{
    auto& st = program->state();
    auto offerRows = [&](int32_t offer) {
        return st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {offer})
            .toInt();
    };
    // The only module of its offer, deleted by its number and with its whole offer.
    for (const bool wholeOffer : {false, true}) {
        SCOPED_TRACE(wholeOffer ? "offer" : "module");
        newModule("1200", "1500");
        drawFrameAndSave();
        const int32_t offer = st.CurOfferId;
        ASSERT_GT(offer, 0);
        ASSERT_EQ(modules(offer), 1);
        const int elements = int(session().construction().size());

        menu("mnu_Modul_Del");
        ASSERT_NE(dialog(), nullptr);
        type(dialog()->Text2(), QString::number(offer));
        type(dialog()->Text3(), wholeOffer ? QString() : QString::number(st.CurModulId));
        dialogs.queueMsgBox(vx::ui::vbOK);
        click(dialog()->OK_Command());
        ASSERT_EQ(modules(offer), 0);
        ASSERT_EQ(offerRows(offer), 0);
        // The drawing keeps the construction, under no numbers.
        EXPECT_EQ(st.CurOfferId, 0);
        EXPECT_EQ(st.CurModulId, 0);
        EXPECT_EQ(int(session().construction().size()), elements);
        const auto* save = program->window().model().menu().item(QStringLiteral("mnu_Modul_Save"));
        ASSERT_NE(save, nullptr);
        EXPECT_FALSE(save->enabled);

        // A report run saves the open module first: there is none to save.
        const auto r = program->reportRun().Gen_Report(QString::number(offer), 2, 0, 0, 0, QString(), QString());
        settle();
        EXPECT_FALSE(r.userModuleSaved);
        EXPECT_EQ(modules(offer), 0);
        EXPECT_EQ(offerRows(offer), 0);
        menu("mnu_Modul_Save");
        EXPECT_EQ(modules(offer), 0);
    }
}

}  // namespace

namespace {

// A number the dialog refuses gives the keyboard back to its box, its text
// selected, so that what is typed next replaces it.
TEST_F(ModuleDialogShellTest, ARefusedNumberTakesTheKeyboardBack)
{
    newModule("1273", "1437");
    drawFrameAndSave();
    const QString offer = QString::number(program->state().CurOfferId);
    const struct {
        const char* menu;
        QString offer, module;
        bool offerBox;  // else the module's
    } cases[] = {
        {"mnu_Modul_Open", QStringLiteral("1,5"), QStringLiteral("1"), true},
        {"mnu_Modul_Open", offer, QStringLiteral("0"), false},
        {"mnu_Modul_Open", offer, QStringLiteral("99"), false},  // no such module
        {"mnu_Modul_Save_as", offer, QStringLiteral("2,5"), false},
        {"mnu_Modul_Prototype", offer, QStringLiteral("77"), false},
        {"mnu_Modul_Del", QStringLiteral("-4"), QString(), true},
    };
    for (const auto& k : cases) {
        menu(k.menu);
        ASSERT_NE(dialog(), nullptr) << k.menu;
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        type(dialog()->Text2(), k.offer);
        type(dialog()->Text3(), k.module);
        const qsizetype asked = dialogs.calls.size();
        dialog()->OK_Command()->setFocus(Qt::OtherFocusReason);
        click(dialog()->OK_Command());
        EXPECT_GT(dialogs.calls.size(), asked) << k.menu << " " << k.offer.toStdString() << "/" << k.module.toStdString();
        QLineEdit* box = k.offerBox ? dialog()->Text2() : dialog()->Text3();
        EXPECT_EQ(QApplication::focusWidget(), box)
            << k.menu << " " << k.offer.toStdString() << "/" << k.module.toStdString() << ": the keyboard is in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(box->selectedText(), box->text()) << k.menu;
    }
}

}  // namespace

namespace {

// Rows stored under offer number 0 or module number 0 belong to no module
// the user can open. Module > Open clears them when it opens: each module's
// record with its element rows, and the offer 0's additional costs; the
// costs of an offer itself, which carry module number 0, stay.
TEST_F(ModuleDialogShellTest, OpeningTheDialogClearsTheRowsNumberedZeroWithTheirElements)
{
    auto& st = program->state();
    ASSERT_TRUE(importCommands(oneWindowOffer(62)));
    vx::db::Database& offers = *st.OffersDb;
    const int elements = offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 62 AND Modul_id = 1")).toInt();
    ASSERT_GT(elements, 0);
    const QString columns = QStringLiteral("Id, Typ, subtyp, X_up, X_down, Y_up, Y_down, Variables");
    for (const auto& [offer, module] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{62, 0}}) {
        offers.execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"), {offer, module});
        offers.execute(QStringLiteral("INSERT INTO Main (Offerta_id, Modul_id, %1) SELECT ?, ?, %1 FROM Main "
                                      "WHERE Offerta_id = 62 AND Modul_id = 1")
                           .arg(columns),
                       {offer, module});
    }
    offers.execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id) VALUES (0)"));
    for (const auto& [offer, module] : {std::pair{0, 1}, std::pair{0, 0}, std::pair{62, 0}, std::pair{62, 1}})
        offers.execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price) VALUES (?, ?, 'Mounting', 127.5)"),
                       {offer, module});
    const auto count = [&](const char* sql) { return offers.scalar(QLatin1String(sql)).toInt(); };

    menu("mnu_Modul_Open");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 0 OR Modul_id = 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Main WHERE Offerta_id = 0 OR Modul_id = 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AddCostsList WHERE offerid = 0"), 0);
    // The offer's own module and costs are untouched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 62"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Main WHERE Offerta_id = 62 AND Modul_id = 1"), elements);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AddCostsList WHERE offerid = 62"), 2);
}


// An offer of three modules clicked in the tree: the strip grows for the
// third, and every module is drawn in its own band, the offer and module
// number under it.
TEST_F(ModuleDialogShellTest, AnOfferOfThreeModulesShowsEachInItsBand)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(47)));
    menu("mnu_Modul_Open");
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(dialog()->Preview_Check()->isChecked());
    QTreeWidget* tree = dialog()->TreeView1();
    QTreeWidgetItem* offer = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("47 ")))
            offer = tree->topLevelItem(i);
    ASSERT_NE(offer, nullptr);
    click(tree->viewport(), QPointF(tree->visualItemRect(offer).center()));
    ASSERT_EQ(dialog()->Text2()->text(), QStringLiteral("47"));
    EXPECT_EQ(dialog()->model().previewCount, 3);
    const QImage strip = dialog()->Preview_Picture()->pixmap().toImage();
    ASSERT_FALSE(strip.isNull());
    const int band = strip.width();  // a square band per module
    ASSERT_GE(strip.height(), 3 * band) << "the strip grows to hold the third module";
    for (int b = 0; b < 3; ++b) {
        int dark = 0;
        for (int y = b * band; y < (b + 1) * band; ++y)
            for (int x = 0; x < strip.width(); ++x)
                dark += qGray(strip.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << "band " << b;
    }
    // A click in the third band takes its module.
    click(dialog()->Preview_Picture(), QPointF(20, 2.5 * band));
    EXPECT_EQ(dialog()->Text3()->text(), QStringLiteral("3"));
}

// An offer number typed without a module saved under it, and the preview
// switched off and on: nothing is drawn and the empty offer is told in the
// message window, as any other failure of the strip.
TEST_F(ModuleDialogShellTest, AnOfferWithoutModulesIsToldAndDrawsNothing)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(47)));
    menu("mnu_Modul_Open");
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(dialog()->Preview_Check()->isChecked());
    const auto before = logged().size();
    type(dialog()->Text2(), QStringLiteral("61"));
    click(dialog()->Preview_Check());
    click(dialog()->Preview_Check());
    ASSERT_TRUE(dialog()->Preview_Check()->isChecked());
    const QStringList lines = loggedSince(before);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.contains(QStringLiteral("Error Preview_Offer:  - ")); }))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(dialog()->model().previewCount, 0);
    const QImage picture = dialog()->Preview_Picture()->pixmap().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_EQ(dark, 0);
}
}  // namespace

// A disk that fills while the user works: each command that writes, given
// as the user gives it while every write to the program folder's databases
// fails (the work database's first), leaves the program running, says so in
// one titled box and nothing else, and leaves the open module as it was.
// With room again the same program goes on drawing and storing.

#include "workstation_fixture.h"

#include "drawing/Modul_dimensions_form.h"
#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "model/working_table_db.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "offers/windows/Open_offerta_Form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/write_fault.h"
#include "pricing/window/Modul_price_form.h"
#include "properties/Propertis_Beam_form.h"
#include "properties/Propertis_Cell_form.h"
#include "properties/Propertis_Frame_form.h"
#include "reports/windows/Gen_report_string.h"
#include "reports/windows/Gen_report_string2.h"
#include "shell/Optima_l_Form.h"
#include "shell/module_storage_shell.h"
#include "shell/store_windows_shell.h"
#include "store/tables/store_tables.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

// Which writes fail: the work database's, or every database's of the
// program folder (its disk is full).
enum class Failing { WorkDatabase, Disk };

class FullDisk : public WorkstationFixture, public ::testing::WithParamInterface<std::tuple<int, Failing>> {
public:
    // For the table of commands below.
    using ProgramFixture::dialogs;
    using ProgramFixture::folder;
    using ProgramFixture::program;
    using WorkstationFixture::oneWindowOffer;
    using WorkstationFixture::child;
    using WorkstationFixture::clickAt;
    using WorkstationFixture::form;
    using WorkstationFixture::palette;
    using WorkstationFixture::session;
    using WorkstationFixture::use;

protected:
    // A 1200 x 1500 frame of the demo system, saved, then a mullion at 600
    // not yet saved: cells 5 and 6 either side of it.
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        newModule("1200", "1500");
        OptionsPanel* panel = program->window().model().peers().optionsPanel;
        ASSERT_NE(panel, nullptr);
        panel->setModeTab(vx::model::ModeManual);
        panel->ModeTab_Click(0);
        vx::model::EditContext& e = session().edit();
        e.DBCombo_Frame = QStringLiteral("VF7001");
        e.DBCombo_Wing = QStringLiteral("VW7101");
        e.DBCombo_Beam = QStringLiteral("VM7201");
        use(vx::drawing::FRAME, 600, 750);
        menu("mnu_Modul_Save");
        type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("600"));
        click(palette()->button(vx::drawing::V_BEAM));
        clickAt(600, 750);
        ASSERT_TRUE(session().construction().contains(6));
        ASSERT_TRUE(program->moduleStorage().unsaved());
    }
    void TearDown() override
    {
        vx::db::failWritesUnder(QString());
        WorkstationFixture::TearDown();
    }
public:
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    vx::model::Construction stored()
    {
        vx::model::Construction c;
        vx::model::loadWorkingTable(*program->state().WorkDb, c);
        return c;
    }
    // The open module as the program, the drawing and the work database hold it.
    struct OpenModule {
        int32_t offer = 0, modul = 0, undoPos = 0;
        vx::model::Construction::Rows rows, table;
        bool unsaved = false;
    };
    OpenModule openModule()
    {
        return {program->state().CurOfferId, program->state().CurModulId, session().working().snapshots().UndoPos,
                session().construction().rows, stored().rows, program->moduleStorage().unsaved()};
    }
    // The boxes that tell (questions asked on the way are no message).
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls)
            if (c.kind == QLatin1String("msgBox") && (c.buttons & 0x0F) == vx::ui::vbOKOnly)
                out << c.title + QStringLiteral(" | ") + c.prompt;
        return out;
    }
    // Right button on a point of the drawing: the element's property window.
    template <class Form>
    Form* properties(double x, double y, const char* name)
    {
        click(palette()->button(vx::drawing::SELECT));
        clickAt(x, y, Qt::RightButton);
        return child<Form>(name);
    }
    // A value typed into the node of a property window's tree.
    template <class Form>
    void typeAtNode(Form* w, const char* key, const QString& value)
    {
        w->TreeView2->expandAll();
        settle();
        clickNode(w, key);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(w->TxtCorValSm->isVisible());
        type(w->TxtCorValSm, value);
    }
};

struct Command {
    const char* name;
    // Given with room on the disk, before it fills.
    std::function<void(FullDisk&)> prepare;
    // The command as the user gives it, on the full disk.
    std::function<void(FullDisk&)> run;
    // A run over the offer's modules puts the user's module back without
    // its undo history.
    bool putsModuleBack = false;
    // False: it writes the store database alone.
    bool writesWorkDatabase = true;
};

const Command kCommands[] = {
    {"ModuleNew",
     [](FullDisk& t) {
         t.dialogs.queueMsgBox(vx::ui::vbNo);  // the open module is not saved first
         t.menu("mnu_New_Modul");
     },
     [](FullDisk& t) {
         auto* dlg = t.child<drawing::New_Modul_Form>("New_Modul_Form");
         ASSERT_NE(dlg, nullptr);
         type(dlg->L_Dim_Text, QStringLiteral("900"));
         type(dlg->H_Dim_Text, QStringLiteral("1000"));
         click(dlg->New_command);
         EXPECT_NE(t.child<drawing::New_Modul_Form>("New_Modul_Form"), nullptr) << "the dialog stays for another try";
     }},
    {"WindowTool", nullptr, [](FullDisk& t) { t.use(vx::drawing::WINDOW, 300, 750); }},
    {"DeleteKey",
     [](FullDisk& t) {
         click(t.palette()->button(vx::drawing::SELECT));
         t.clickAt(600, 750);
         ASSERT_EQ(t.session().state().SelectedIds, QStringLiteral("(4)"));
     },
     [](FullDisk& t) {
         key(t.form(), Qt::Key_Delete);
         settle();
     }},
    {"Undo", nullptr,
     [](FullDisk& t) { click(t.program->window().topPanel(StatusBarTopModel::PanelUndo)); }},
    {"Redo", [](FullDisk& t) { click(t.program->window().topPanel(StatusBarTopModel::PanelUndo)); },
     [](FullDisk& t) { click(t.program->window().topPanel(StatusBarTopModel::PanelRedo)); }},
    {"Alignment",
     [](FullDisk& t) { t.session().form().setSelectedIds(QStringLiteral("(5)(6)")); },
     [](FullDisk& t) { click(t.palette()->findChild<QPushButton*>(QStringLiteral("Average_Command"))); }},
    {"ModuleDimensions", [](FullDisk& t) { t.program->drawingWorkbench().showModulDimensions(); },
     [](FullDisk& t) {
         auto* w = t.child<drawing::Modul_dimensions_form>("Modul_dimensions_form");
         ASSERT_NE(w, nullptr);
         type(w->X_Dim, QStringLiteral("1300"));
         click(w->OK_Command);
     }},
    {"BeamProperties", nullptr,
     [](FullDisk& t) {
         auto* w = t.properties<properties::Propertis_Beam_form>(600, 750, "Propertis_Beam_form");
         ASSERT_NE(w, nullptr);
         t.typeAtNode(w, "A1", QStringLiteral("500"));
         click(w->OK_Command);
     }},
    {"FrameProperties", nullptr,
     [](FullDisk& t) {
         auto* w = t.properties<properties::Propertis_Frame_form>(20, 750, "Propertis_Frame_form");
         ASSERT_NE(w, nullptr);
         t.typeAtNode(w, "B1", QStringLiteral("VF7002"));
         click(w->OK_Command);
     }},
    {"CellProperties", nullptr,
     [](FullDisk& t) {
         auto* w = t.properties<properties::Propertis_Cell_form>(300, 750, "Propertis_Cell_form");
         ASSERT_NE(w, nullptr);
         t.typeAtNode(w, "CorE00D1", QStringLiteral("5"));
         click(w->OK_Command);
     }},
    {"ModuleSave", nullptr, [](FullDisk& t) { t.menu("mnu_Modul_Save"); }},
    {"ModuleSaveFromTheToolbar", nullptr,
     [](FullDisk& t) {
         // The press and the release as the desktop gives them: the event
         // loop runs in between.
         QWidget* panel = t.program->window().topPanel(StatusBarTopModel::PanelSave);
         QTest::mousePress(panel, Qt::LeftButton, {}, panel->rect().center());
         settle();
         QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->rect().center());
     }},
    {"ModuleSaveAs", [](FullDisk& t) { t.menu("mnu_Modul_Save_as"); },
     [](FullDisk& t) {
         auto* w = t.child<offers::Open_offerta_Form>("Open_offerta_Form");
         ASSERT_NE(w, nullptr);
         type(w->Text3(), QString::number(t.program->state().CurModulId + 1));
         click(w->OK_Command());
     }},
    {"ModuleOpen",
     [](FullDisk& t) {
         t.menu("mnu_Modul_Open");
         auto* w = t.child<offers::Open_offerta_Form>("Open_offerta_Form");
         ASSERT_NE(w, nullptr);
         QTreeWidget* tree = w->TreeView1();
         ASSERT_GT(tree->topLevelItemCount(), 0);
         emit tree->itemClicked(tree->topLevelItem(0)->child(0), 0);
     },
     [](FullDisk& t) {
         t.dialogs.queueMsgBox(vx::ui::vbNo);  // the open module is not saved first
         click(t.child<offers::Open_offerta_Form>("Open_offerta_Form")->OK_Command());
     }},
    {"OfferWindowOk", [](FullDisk& t) { t.menu("mnu_Offerta_Propertis"); },
     [](FullDisk& t) {
         auto* w = t.child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
         ASSERT_NE(w, nullptr);
         type(w->clientBox(), QStringLiteral("Hanna Corv"));
         click(w->OK_Command());
     }},
    {"ModulePriceOk", [](FullDisk& t) { t.menu("mnu_Modul_Propertis"); },
     [](FullDisk& t) {
         auto* w = t.child<pricing::Modul_price_form>("Modul_price_form");
         ASSERT_NE(w, nullptr);
         type(w->Countidade, QStringLiteral("3"));
         click(w->OK_Command);
     }},
    {"OfferSaveAs", [](FullDisk& t) { t.menu("mnu_Oferta_SaveAs"); },
     [](FullDisk& t) {
         auto* w = t.child<offers::FormSaveOfferAs>("FormSaveOfferAs");
         ASSERT_NE(w, nullptr);
         type(w->findChild<QLineEdit*>(QStringLiteral("TextNewID")), QStringLiteral("900"));
         click(w->findChild<QPushButton*>(QStringLiteral("Gen_Comm")));
     },
     true},
    {"CommandFile",
     [](FullDisk& t) {
         const QString path = t.folder.writeFile(QStringLiteral("commands.txt"), FullDisk::oneWindowOffer(77));
         t.menu("mnuOfferGenFromFile");
         auto* w = t.child<offers::GenFromFile>("GenFromFile");
         ASSERT_NE(w, nullptr);
         t.dialogs.queueText(path);
         click(w->Open_List2());
         ASSERT_EQ(w->model().TextOffNo, QStringLiteral("77"));
     },
     [](FullDisk& t) {
         t.dialogs.queueMsgBox(vx::ui::vbNo);  // the open module is not saved first
         click(t.child<offers::GenFromFile>("GenFromFile")->CommandImport());
     },
     true},
    {"OfferDocument", nullptr, [](FullDisk& t) { t.menu("mnu_Offer_export1"); }, true},
    {"OfferDocumentUnsaved", nullptr,
     [](FullDisk& t) {
         t.dialogs.queueMsgBox(vx::ui::vbNo);  // made without saving the open module first
         t.menu("mnu_Offer_export1");
     },
     true},
    {"ModuleScheme", nullptr, [](FullDisk& t) { t.menu("mnu_Modul_print1"); }, true},
    {"ModuleSchemeUnsaved", nullptr,
     [](FullDisk& t) {
         t.dialogs.queueMsgBox(vx::ui::vbNo);
         t.menu("mnu_Modul_print1");
     },
     true},
    {"Generate",
     [](FullDisk& t) {
         t.menu("mnuGen");
         auto* w = t.child<reports::Gen_report_string>("Gen_report_string");
         ASSERT_NE(w, nullptr);
         // On its check mark: a box stretched to the widest caption of its
         // column takes no click beyond its own text.
         QCheckBox* box = w->box(QStringLiteral("Check1(0)"));
         QStyleOptionButton option;
         option.initFrom(box);
         click(box, QRectF(box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)).center());
     },
     [](FullDisk& t) {
         auto* w = t.child<reports::Gen_report_string>("Gen_report_string");
         ASSERT_NE(w, nullptr);
         click(w->Gen_Comm());
     },
     true},
    {"Order", [](FullDisk& t) { t.menu("Generate2"); },
     [](FullDisk& t) {
         auto* w = t.child<reports::Gen_report_string2>("Gen_report_string2");
         ASSERT_NE(w, nullptr);
         ASSERT_GT(w->TreeView1()->topLevelItemCount(), 0);
         w->TreeView1()->topLevelItem(0)->setCheckState(0, Qt::Checked);
         t.dialogs.queueMsgBox(vx::ui::vbYes);
         click(w->Gen_Comm());
     },
     true},
    {"OptimisationStart",
     [](FullDisk& t) {
         t.program->state().WorkDb->execute(QStringLiteral(
             "INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23, a25) VALUES "
             "('70-1', 'line', '1/1/1/Left', 1.2, 45, 45, 2, 0, 0)"));
         t.menu("mnuOptima");
         auto* list = t.child<Optima_l_Form>("Optima_l_Form")->findChild<QListWidget*>(QStringLiteral("List1"));
         ASSERT_NE(list, nullptr);
         ASSERT_GT(list->count(), 0);
         list->item(0)->setCheckState(Qt::Checked);
         settle();
     },
     [](FullDisk& t) {
         click(t.child<Optima_l_Form>("Optima_l_Form")->findChild<QPushButton*>(QStringLiteral("Start")));
     }},
    {"GoodsIn",
     [](FullDisk& t) {
         vx::store::NomenRow item;
         item.nom_N = QStringLiteral("P100");
         item.Name = QStringLiteral("Frame profile");
         item.f_razb = 1;
         item.cod_m = QStringLiteral("m");
         vx::store::insertNomen(*t.program->state().StoreDb, item);
         t.menu("In_Docs");
         auto* in = dynamic_cast<StoreDocWindow*>(t.program->childWindow(QStringLiteral("Sclad_Doc_In_List")));
         ASSERT_NE(in, nullptr);
         QTableWidget* grid = in->grid();
         click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
         key(grid, Qt::Key_F1);
         settle();
         auto* picker = dynamic_cast<StockSelectWindow*>(t.program->childWindow(QStringLiteral("Stock_select")));
         ASSERT_NE(picker, nullptr);
         key(picker->search(), Qt::Key_Return);
         settle();
         key(in->editor(), Qt::Key_3, QStringLiteral("3"));
         key(in->editor(), Qt::Key_Return);
         key(in->editor(), Qt::Key_Return);
         settle();
     },
     [](FullDisk& t) {
         auto* in = dynamic_cast<StoreDocWindow*>(t.program->childWindow(QStringLiteral("Sclad_Doc_In_List")));
         click(in->findChild<QPushButton*>(QStringLiteral("Command_Save")));
     },
     false, false},
};

TEST_P(FullDisk, TheProgramGoesOnWithOneMessageAndTheModuleAsItWas)
{
    const Command& c = kCommands[std::get<0>(GetParam())];
    const QString failing = std::get<1>(GetParam()) == Failing::Disk ? folder.path()
                                                                       : folder.filePath(QStringLiteral("Zova2017.mdb"));
    if (c.prepare)
        c.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    settle();
    const OpenModule before = openModule();
    const qsizetype lines = logged().size();
    dialogs.calls.clear();

    vx::db::failWritesUnder(failing);
    // A full disk takes the settings file's writes too: a folder in its place
    // makes each of them fail.
    const QString settingsFile = folder.settingsPath();
    const QString settingsAside = settingsFile + QStringLiteral(".aside");
    const bool disk = std::get<1>(GetParam()) == Failing::Disk;
    if (disk) {
        ASSERT_TRUE(QFile::rename(settingsFile, settingsAside));
        ASSERT_TRUE(QDir().mkpath(settingsFile));
    }
    try {
        c.run(*this);
        settle();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "escaped: " << e.what();
    }
    vx::db::failWritesUnder(QString());
    if (disk) {
        ASSERT_TRUE(QDir(settingsFile).removeRecursively());
        ASSERT_TRUE(QFile::rename(settingsAside, settingsFile));
    }

    // One box that names the failure, nothing in the message window.
    const QStringList said = boxes();
    if (!disk && !c.writesWorkDatabase) {
        EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(QLatin1String("Vexlan | "))) << said[0].toStdString();
        // The step's first failure is told: a database's, or the settings file's.
        EXPECT_TRUE(said[0].contains(QLatin1String("The disk is full: the database")) ||
                    (disk && said[0].contains(QLatin1String("The settings were not saved"))))
            << said[0].toStdString();
    }
    EXPECT_EQ(logged().size(), lines) << logged().mid(0, logged().size() - lines).join(u'\n').toStdString();
    // The construction as it was, in the drawing and in Working_table. On a
    // full disk nothing else changed either; with the work database alone
    // failing, a save into the offers database may have been made.
    const OpenModule after = openModule();
    EXPECT_TRUE(after.rows == before.rows) << "the drawing's rows";
    EXPECT_TRUE(after.table == before.rows) << "Working_table";
    if (disk) {
        EXPECT_EQ(after.offer, before.offer);
        EXPECT_EQ(after.modul, before.modul);
        EXPECT_EQ(after.unsaved, before.unsaved);
        if (!c.putsModuleBack)
            EXPECT_EQ(after.undoPos, before.undoPos);
    }

    // Room again: the same program draws and stores.
    dialogs.calls.clear();
    click(palette()->button(vx::drawing::SELECT));
    use(vx::drawing::WINDOW, 300, 750);
    EXPECT_GT(session().construction().size(), int(before.rows.size()));
    EXPECT_TRUE(stored().rows == session().construction().rows);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachCommand, FullDisk,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCommands))),
                                            ::testing::Values(Failing::WorkDatabase, Failing::Disk)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Failing>>& info) {
                             return std::string(kCommands[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Failing::Disk ? "_Disk" : "_WorkDatabase");
                         });

}  // namespace
}  // namespace vx::shell::test

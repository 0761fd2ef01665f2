// The demo catalogue in the running workstation, walked whole: every demo
// kit on a window with a mullion at 611,5 drawn by a command file, every
// demo sill, mosquito net, blind and glass pack put on one of them through
// the options panel, then Offert > Price and Offert > Order with the PVC
// saw's pieces on the machining centre. A new user meets no error line.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "offers/offer_price_sheet.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/operations/centre_settings.h"
#include "reports/windows/Gen_report_string2.h"
#include "shell/module_storage_shell.h"
#include "shell/status_bars.h"
#include "standards/Eval_obj_Form.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace vx::shell::test {
namespace {

constexpr int32_t kDemoOffer = 93;

class DemoCatalogue : public WorkstationFixture {
protected:
    QStringList column(db::Database& db, const char* sql)
    {
        QStringList out;
        auto rs = db.openRecordset(QLatin1String(sql), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    struct Kit {
        QString name;
        int wings = 1;
        bool door = false;
    };
    QList<Kit> kits()
    {
        QList<Kit> out;
        auto rs = program->state().CatalogDb->openRecordset(
            QStringLiteral("SELECT Kit_Name, Variables, name FROM Kits ORDER BY rowid"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString v = rs->value(1).toString();
            const bool composite = common::VarGet(QStringLiteral("Composite_Flag"), v) == QLatin1String("1");
            const QString wings = common::VarGet(composite ? QStringLiteral("WngsCountComposite") : QStringLiteral("WngsCount"), v);
            out.append({rs->value(0).toString(), wings.toInt(), rs->value(2).toString() == QLatin1String("DOOR")});
        }
        return out;
    }
    // The module of one kit: a window of 1273 x 1437 with a sash of the kit
    // on either side of the mullion; a pair of sashes right of it in one of
    // 2473 x 1437; a door leaf right of it in a door of 1273 x 2137.
    static QString moduleCommands(int module, const Kit& kit, const QString& glass)
    {
        const int width = kit.wings == 2 ? 2473 : 1273, height = kit.door ? 2137 : 1437;
        QString text = QStringLiteral("[MODULE]\r\nMODULE=%1\r\nWIDTH=%2\r\nHEIGHT=%3\r\nSTANDARD=%4\r\n"
                                      "DEFAULT_FILLING=%5\r\n[COMMANDS]\r\nFRAME(%6;%7)\r\nV_BEAM(%6;%7;611,5)\r\n")
                           .arg(module)
                           .arg(width)
                           .arg(height)
                           .arg(kit.door ? QStringLiteral("VX70 Door") : QStringLiteral("VX70 Window"), glass)
                           .arg(width / 2)
                           .arg(height / 2);
        const int rightX = (611 + width) / 2, y = height / 2;
        if (kit.door)
            text += QStringLiteral("DOOR(%1;%2;%3)\r\n").arg(rightX).arg(y).arg(kit.name);
        else if (kit.wings == 2)
            text += QStringLiteral("DOWBLE_WINDOW(%1;%2;%3)\r\n").arg(rightX).arg(y).arg(kit.name);
        else
            text += QStringLiteral("WINDOW(300;%1;%2)\r\nWINDOW(%3;%1;%2)\r\n").arg(y).arg(kit.name).arg(rightX);
        return text + QStringLiteral("SAVE\r\n");
    }
    // The id of the last element of the Typ whose subtyp passes the test, 0 for none.
    int32_t last(int16_t typ, bool (*kind)(int16_t subtyp))
    {
        int32_t found = 0;
        for (const auto& [id, e] : session().construction().rows)
            if (e.Typ == typ && kind(e.subtyp))
                found = id;
        return found;
    }
    void layer(int panel)
    {
        program->window().model().statusBarTop().PanelClick(panel);
        settle();
    }
    // In the layer, the element picked on the drawing (dx in from its left
    // edge, at half height), the add-on chosen in the panel's box and put on
    // with its button: the element then names it under key.
    void putOn(int panel, int32_t id, double dx, QComboBox* box, const QString& addOn, QAbstractButton* button,
               const char* key)
    {
        ASSERT_GT(id, 0) << key;
        layer(panel);
        const model::Element& e = session().construction().at(id);
        clickAt(e.Real_x_up + (dx > 0 ? dx : (e.Real_x_down - e.Real_x_up) / 2), (e.Real_y_up + e.Real_y_down) / 2);
        ASSERT_TRUE(session().state().SelectedIds.contains(QStringLiteral("(%1)").arg(id)))
            << key << " " << session().state().SelectedIds.toStdString();
        const int i = box->findText(addOn);
        ASSERT_GE(i, 0) << addOn.toStdString();
        box->setCurrentIndex(i);
        settle();
        click(button);
        ASSERT_EQ(common::VarGet(QLatin1String(key), session().construction().at(id).exNodes), addOn);
    }
    // The module opened; the sill on its frame, the net on its last sash
    // and the blind on its last glazed cell; then Module > Save.
    void putAddOns(int module, const QString& sill, const QString& net, const QString& blind)
    {
        ASSERT_TRUE(program->moduleStorage().openModule(kDemoOffer, module));
        settle();
        auto* panel = child<standards::Eval_obj_Form>("Eval_obj_Form");
        ASSERT_NE(panel, nullptr);
        putOn(StatusBarTopModel::PanelConstruction, last(model::TypFrame, [](int16_t s) { return s == 0; }), 30,
              panel->ComboSill, sill, panel->CommandAddSill, "Sill00");
        putOn(StatusBarTopModel::PanelMosquitoNets, last(model::TypFrame, [](int16_t s) { return s > 0; }), 20,
              panel->ComboMosquito, net, panel->CommandAddRollScr, "Mosquito00");
        putOn(StatusBarTopModel::PanelBlinds,
              last(model::TypCell, [](int16_t s) { return s == model::SubCellPlain; }), 0, panel->ComboBlinds, blind,
              panel->CommandAddBlinds, "BlindS00");
        layer(StatusBarTopModel::PanelConstruction);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
    }
    // No line of the message window is an error or a warning.
    ::testing::AssertionResult noErrorLines() const
    {
        QStringList out;
        for (const QString& line : logged())
            if (!line.startsWith(QLatin1String("Notice")))
                out.prepend(line);
        if (out.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << out.join(u'\n').toStdString();
    }
};

TEST_F(DemoCatalogue, EveryKitAndAddOnDrawsPricesCutsAndWritesWithoutAnErrorLine)
{
    auto& st = program->state();
    const QList<Kit> demoKits = kits();
    const QStringList sills = column(*st.CatalogDb, "SELECT id FROM Sill ORDER BY rowid");
    const QStringList nets = column(*st.CatalogDb, "SELECT id FROM Mosquito ORDER BY rowid");
    const QStringList blinds = column(*st.CatalogDb, "SELECT id FROM Blinds ORDER BY rowid");
    const QStringList packs = column(*st.GlazingDb, "SELECT Id FROM gl_packed ORDER BY rowid");
    ASSERT_FALSE(demoKits.isEmpty() || sills.isEmpty() || nets.isEmpty() || blinds.isEmpty() || packs.isEmpty());
    // Every add-on on some module: as many modules as the longest list.
    const int modules = int(std::max({demoKits.size(), sills.size(), nets.size(), blinds.size(), packs.size()}));

    // The PVC saw's pieces go to the machining centre, which screws every 300 mm.
    st.CatalogDb->execute(QStringLiteral("UPDATE Group2 SET MachineID = 1001 WHERE id = 'SAW-PVC'"));
    QStringList centre(production::kCentreLines, QStringLiteral("1"));
    for (int line : {production::ScrewMullions, production::ScrewWings, production::ScrewFrames,
                     production::ScrewColorMullions, production::ScrewColorWings, production::ScrewColorFrames})
        centre[line - 1] = QStringLiteral("300");
    QString error;
    ASSERT_TRUE(production::writeCentreSettings(QDir(st.ProgramFolder).filePath(QStringLiteral("Util")), centre, &error));
    const QString machines = QDir(st.ProgramFolder).filePath(QStringLiteral("Centre"));
    ASSERT_TRUE(QDir().mkpath(machines));
    setSetting(QStringLiteral("CentMachineFolder"), machines);

    QString commands = QStringLiteral("[OFFER]\r\nOFFER=%1\r\n").arg(kDemoOffer);
    for (int m = 0; m < modules; ++m)
        commands += moduleCommands(m + 1, demoKits[m % demoKits.size()], packs[m % packs.size()]);
    st.ErrorCount = 0;
    ASSERT_TRUE(importCommands(commands.toUtf8()));
    for (int m = 0; m < modules; ++m) {
        SCOPED_TRACE(m + 1);
        putAddOns(m + 1, sills[m % sills.size()], nets[m % nets.size()], blinds[m % blinds.size()]);
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(noErrorLines()) << "drawing";

    // Offert > Price: every module priced, the offer's price not marked.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    auto* offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(offer->model().sheet().PriceBackColour, offers::kErrorColour);
    EXPECT_TRUE(noErrorLines()) << "pricing";
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? AND "
                                                 "Variables LIKE '%IsErrors=1%'"),
                                  {kDemoOffer})
                  .toInt(),
              0);
    offer->parentWidget()->close();
    settle();

    // Offert > Order: cut lists, optimisation, saw plans and the centre's job file.
    program->window().model().runMenuCommand(QStringLiteral("Generate2"));
    settle();
    auto* order = child<reports::Gen_report_string2>("Gen_report_string2");
    ASSERT_NE(order, nullptr);
    for (int i = 0; i < order->TreeView1()->topLevelItemCount(); ++i)
        if (order->TreeView1()->topLevelItem(i)->text(0).startsWith(QString::number(kDemoOffer) + QStringLiteral(" - ")))
            order->TreeView1()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(order->Label1()->text(), QString::number(kDemoOffer));
    dialogs.queueMsgBox(ui::vbYes);
    Q_EMIT order->Gen_Comm()->pressed();
    settle();
    EXPECT_TRUE(order->lastRun().failedSteps.isEmpty()) << order->lastRun().failedSteps.join(u' ').toStdString();
    EXPECT_TRUE(noErrorLines()) << "ordering";
    EXPECT_EQ(QDir(machines).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(QDir(QDir(st.ProgramFolder).filePath(QStringLiteral("Optimizations")))
                     .entryList({QString::number(kDemoOffer) + QStringLiteral("_*.opt")}, QDir::Files)
                     .isEmpty());
    EXPECT_EQ(st.ErrorCount, 0);

    // Every add-on was listed for the order: none was left out unsaid.
    const auto listed = [&](const char* table, const QString& id) {
        return st.WorkDb
                   ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE s0 = ? OR s0 LIKE ?").arg(QLatin1String(table)),
                            {QVariant(id), QVariant(id + QStringLiteral("(%"))})
                   .toInt() > 0;
    };
    for (const auto& [table, ids] : {std::pair{"Report15", sills}, std::pair{"Report13", nets},
                                     std::pair{"Report11", blinds}, std::pair{"Report3", packs}})
        for (const QString& id : ids)
            EXPECT_TRUE(listed(table, id)) << table << " " << id.toStdString();
    EXPECT_GE(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(DISTINCT s3) FROM Report2")).toInt(), modules);
}


// A demo kit whose comment tells its hinge side says the side its handle is
// not on: the panel's kit list shows the comment of each row clicked.
TEST_F(DemoCatalogue, AKitsHingesAreWhereItsHandleIsNot)
{
    auto* panel = child<standards::Eval_obj_Form>("Eval_obj_Form");
    ASSERT_NE(panel, nullptr);
    QAbstractItemModel* list = panel->DBGrid1->model();
    int told = 0;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString kit = list->index(row, 0).data().toString();
        click(panel->DBGrid1->viewport(), QPointF(panel->DBGrid1->visualRect(list->index(row, 0)).center()));
        ASSERT_EQ(panel->DBGrid1->currentIndex().row(), row) << kit.toStdString();
        const QString comment = panel->TextComment->toPlainText();
        const QString variables =
            program->state().CatalogDb->scalar(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = ?"), {kit})
                .toString();
        const QString handle = common::VarGet(QStringLiteral("Handle_Side"), variables);
        // Handle_Side: 1 the left profile, 3 the right one.
        if (comment.contains(QStringLiteral("hinged left"))) {
            EXPECT_EQ(handle, QStringLiteral("3")) << kit.toStdString() << ": " << comment.toStdString();
            ++told;
        } else if (comment.contains(QStringLiteral("hinged right"))) {
            EXPECT_EQ(handle, QStringLiteral("1")) << kit.toStdString() << ": " << comment.toStdString();
            ++told;
        }
    }
    EXPECT_GE(told, 2);
}

// Every machining line of the demo window standard and kits reaches the
// machining centre's list of its bar, where its text places it on the bar:
// the handle slot in the middle of the sash side, the drains at thirds of
// the bottoms, the mullion's and the transom's ends 20 mm in from each end,
// the friction stays on the hinge sides of the sashes.
// Written relative to the bar, a line landed off its piece (dropped, or
// shifted by the piece's distance from the frame's corner).
TEST_F(DemoCatalogue, EveryMachiningLineReachesItsBarWhereItsTextPlacesIt)
{
    ASSERT_TRUE(importCommands(QByteArrayLiteral(
        "[OFFER]\r\nOFFER=94\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=2473\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\n"
        "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(1236;718)\r\nV_BEAM(1236;718;611,5)\r\n"
        "H_BEAM(300;718;400)\r\nWINDOW(300;1000;TT-1W)\r\nDOWBLE_WINDOW(1542;718;TT-2W-S)\r\nSAVE\r\n")));
    ASSERT_TRUE(program->moduleStorage().openModule(94, 1));
    settle();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    EXPECT_TRUE(noErrorLines());

    // Where on its bar each kind of line belongs, as parts of the bar's length.
    struct Place {
        const char* what;
        std::vector<double> at;  // parts of the length; a value above 1 is millimetres from the start
        bool fromBothEnds = false;
    };
    const Place places[] = {
        {"Handle slot", {0.5}},
        {"Drain slot", {1.0 / 3, 2.0 / 3}},
        {"Sash drain slot", {1.0 / 3, 2.0 / 3}},
        {"Beam end", {20}, true},
        {"Friction stay", {}},
    };
    QSet<QString> kinds;
    auto rs = program->state().WorkDb->openRecordset(
        QStringLiteral("SELECT s15, m0, M2, m1 FROM Report1 WHERE s14 = '94/1' AND m0 <> ''"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const QString key = rs->value(0).toString();
        SCOPED_TRACE(key.toStdString() + " " + rs->value(2).toString().toStdString());
        const QStringList ops = rs->value(1).toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList machine = rs->value(2).toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(machine.size(), ops.size()) << "a line was left off its bar";
        const double length = common::ValNum(common::VarGet(QStringLiteral("Original_Lenght"), rs->value(3).toString()));
        QMap<QString, QList<double>> byKind;
        for (const QString& line : machine) {
            const QStringList f = line.split(u';');
            ASSERT_GE(f.size(), 6);
            const double x = common::ValNum(f[3]);
            EXPECT_GT(x, 0);
            EXPECT_LT(x, length);
            byKind[f[5]].append(x);
            kinds.insert(f[5]);
        }
        // The friction stay: on the sash's hinge side (where its opening
        // symbol's apex points), 150 mm down from the sash's top.
        if (const QList<double> stay = byKind.value(QStringLiteral("Friction stay")); !stay.isEmpty()) {
            const int32_t id = key.section(u'/', 2, 2).toInt();
            const int side = key.section(u'/', 3, 3).toInt();
            const int opening = common::VarGet(QStringLiteral("opening"), session().construction().at(id).Variables).toInt();
            const int hinge = (opening == 3 || opening == 4 || opening == 7) ? 1 : 5;
            EXPECT_EQ(side, hinge) << "opening " << opening;
            for (double x : stay)
                EXPECT_NEAR(side == 1 ? x : length - x, 150, 6);
        }
        for (const Place& p : places) {
            QList<double> found = byKind.value(QLatin1String(p.what));
            if (found.isEmpty() || p.at.empty())
                continue;
            std::sort(found.begin(), found.end());
            std::vector<double> want;
            for (double a : p.at)
                want.push_back(a > 1 ? a : a * length);
            if (p.fromBothEnds)
                for (double a : p.at)
                    want.push_back(length - a);
            std::sort(want.begin(), want.end());
            if (found.size() != qsizetype(want.size())) {
                ADD_FAILURE() << p.what << ": " << found.size() << " of " << want.size();
                continue;
            }
            // Within the allowances the cut adds at the bar's ends.
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(found[qsizetype(i)], want[i], 6) << p.what;
        }
    }
    for (const Place& p : places)
        EXPECT_TRUE(kinds.contains(QLatin1String(p.what))) << p.what;
}
}  // namespace
}  // namespace vx::shell::test

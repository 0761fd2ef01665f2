// The machining data of a mullion, from the drawing to the machining
// centre's job file: a frame of 1273 x 1437 with a mullion typed at 611,5 in
// the palette, sashes drawn on either side or one, Module > Save, and the
// offer ordered (Offert > Order) with the PVC saw's group on the centre.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "drawing/tools_palette.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/operations/centre_settings.h"
#include "reports/windows/Gen_report_string2.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

class MullionMachining : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        auto& st = program->state();
        // The standard's mullion drills a drain whose tool depends on the
        // mullion profile's width (84 + 8 in the demo).
        st.CatalogDb->execute(
            QStringLiteral("UPDATE Standart SET Corrections = replace(Corrections, ?, ?) WHERE Name = 'VX70 Window'"),
            {QStringLiteral("</D6F22B20>"),
             QStringLiteral("\r\nIF W > 80\r\nSELF;105;1;L/2;0;0\r\nELSE\r\nSELF;106;1;L/2;0;0\r\nENDIF</D6F22B20>")});
        // The PVC saw's pieces go to the machining centre, which screws
        // mullions every 300 mm.
        st.CatalogDb->execute(QStringLiteral("UPDATE Group2 SET MachineID = 1001 WHERE id = 'SAW-PVC'"));
        QStringList centre(production::kCentreLines, QStringLiteral("0"));
        centre[production::ScrewingMullions - 1] = QStringLiteral("1");
        for (int line : {production::ScrewMullions, production::ScrewWings, production::ScrewFrames,
                         production::ScrewColorMullions, production::ScrewColorWings, production::ScrewColorFrames})
            centre[line - 1] = QStringLiteral("300");
        QString error;
        ASSERT_TRUE(production::writeCentreSettings(QDir(st.ProgramFolder).filePath(QStringLiteral("Util")), centre,
                                                    &error))
            << error.toStdString();
        machines = QDir(st.ProgramFolder).filePath(QStringLiteral("Centre"));
        ASSERT_TRUE(QDir().mkpath(machines));
        setSetting(QStringLiteral("CentMachineFolder"), machines);
    }
    // Module > New as offer 81, the module number typed; the frame, the
    // mullion at 611,5 and a sash in the cells asked for; Module > Save.
    void drawModule(int module, bool leftSash, bool rightSash)
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
        settle();
        auto* dlg = child<drawing::New_Modul_Form>("New_Modul_Form");
        ASSERT_NE(dlg, nullptr);
        type(dlg->Offerta_Text, QStringLiteral("81"));
        type(dlg->Modul_Text, QString::number(module));
        type(dlg->L_Dim_Text, QStringLiteral("1273"));
        type(dlg->H_Dim_Text, QStringLiteral("1437"));
        click(dlg->New_command);
        ASSERT_NE(form(), nullptr);
        use(drawing::FRAME, 600, 700);
        type(palette()->box(drawing::BoxV_Beam), QStringLiteral("611,5"));
        use(drawing::V_BEAM, 600, 700);
        if (leftSash)
            use(drawing::WINDOW, 300, 700);
        if (rightSash)
            use(drawing::WINDOW, 950, 700);
        int mullions = 0;
        for (const auto& [id, e] : session().construction().rows)
            if (e.Typ == model::TypBeam) {
                ++mullions;
                EXPECT_EQ(e.X_up, 611.5);
                EXPECT_TRUE(e.MachineOperations.contains(QStringLiteral("IF W > 80"))) << e.MachineOperations.toStdString();
            }
        ASSERT_EQ(mullions, 1);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
        ASSERT_EQ(program->state().CurOfferId, 81);
        ASSERT_EQ(program->state().CurModulId, module);
    }
    // Offert > Order with offer 81 ticked.
    void order()
    {
        program->window().model().runMenuCommand(QStringLiteral("Generate2"));
        settle();
        auto* w = child<reports::Gen_report_string2>("Gen_report_string2");
        ASSERT_NE(w, nullptr);
        bool ticked = false;
        for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
            if (w->TreeView1()->topLevelItem(i)->text(0).startsWith(QStringLiteral("81 - "))) {
                w->TreeView1()->topLevelItem(i)->setCheckState(0, Qt::Checked);
                ticked = true;
            }
        ASSERT_TRUE(ticked);
        dialogs.queueMsgBox(ui::vbYes);
        Q_EMIT w->Gen_Comm()->pressed();
        settle();
        ASSERT_FALSE(w->lastRun().failedSteps.contains(QStringLiteral(";1001;")))
            << logged().join(u'\n').toStdString();
    }
    // The centre's nccode of the mullion of each module, by module number.
    QMap<int, QString> mullionCodes()
    {
        QMap<int, QString> out;
        const QStringList files = QDir(machines).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(u' ').toStdString();
        if (files.isEmpty())
            return out;
        QFile f(QDir(machines).filePath(files.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& line : lines.mid(1)) {
            const QStringList field = line.split(u';');
            if (field.size() > 22 && field[7] == QLatin1String("VM7201"))
                out[field[16].toInt()] = field[22];
        }
        return out;
    }
    QString machines;
};

// The mullion's drain is the one its own profile's width chooses; its screws
// go in only on a side without a sash. The fixing side is judged against the
// sashes at 611,5 as they are stored.
TEST_F(MullionMachining, TheMullionsDrainAndScrewsFollowItsOwnProfileAndSashes)
{
    const struct Case {
        int module;
        bool left, right;
        const char* side;  // the fixing side the bill of materials gives
    } cases[] = {
        {1, true, true, ""},
        {2, true, false, "VRight"},
        {3, false, true, "VLeft"},
    };
    for (const Case& c : cases)
        drawModule(c.module, c.left, c.right);
    order();
    const QMap<int, QString> codes = mullionCodes();
    auto rs = program->state().WorkDb->openRecordset(
        QStringLiteral("SELECT s14, m1 FROM Report1 WHERE s0 LIKE 'VM7201%' AND s14 LIKE '81/%'"), db::RecordsetType::Snapshot);
    QMap<int, QString> sides;
    for (; !rs->eof(); rs->moveNext())
        sides[rs->value(0).toString().section(u'/', 1).toInt()] = common::VarGet(QStringLiteral("VintPos"), rs->value(1).toString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        ASSERT_TRUE(codes.contains(c.module)) << codes.keys().size();
        const QString& nc = codes[c.module];
        EXPECT_TRUE(nc.contains(QStringLiteral("H1050001"))) << nc.toStdString();
        EXPECT_FALSE(nc.contains(QStringLiteral("H106"))) << nc.toStdString();
        EXPECT_EQ(nc.contains(QStringLiteral("H0070001")), *c.side != 0) << nc.toStdString();
        EXPECT_EQ(sides.value(c.module, QStringLiteral("?")), QLatin1String(c.side));
    }
}

// An order of several modules: the friction stays the double sash's kit
// mills reach the centre for every module, not for the last one alone.
TEST_F(MullionMachining, EveryModuleOfAnOrderBringsItsKitsOperations)
{
    QString commands = QStringLiteral("[OFFER]\r\nOFFER=81\r\n");
    for (int m = 1; m <= 3; ++m)
        commands += QStringLiteral("[MODULE]\r\nMODULE=%1\r\nWIDTH=2473\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\n"
                                   "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(1236;718)\r\nV_BEAM(1236;718;611,5)\r\n"
                                   "WINDOW(300;718;TT-1W)\r\nDOWBLE_WINDOW(1542;718;TT-2W-S)\r\nSAVE\r\n")
                        .arg(m);
    ASSERT_TRUE(importCommands(commands.toUtf8()));
    order();
    const QStringList files = QDir(machines).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    QFile f(QDir(machines).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The friction stay's tool, by module, on the sash pieces.
    QMap<int, int> stays;
    for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")).mid(1)) {
        const QStringList field = line.split(u';');
        if (field.size() > 22 && field[7] == QLatin1String("VW7101") && field[22].contains(QStringLiteral("H107")))
            ++stays[field[16].toInt()];
    }
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(stays.value(m), 2) << "module " << m;
}

}  // namespace
}  // namespace vx::shell::test

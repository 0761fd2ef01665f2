// The demo catalogue's blinds and insect screens on the material sheets of
// Reports > Generate: a two-leaf window with a mullion at 611,5, a blind over
// one cell and a screen on one sash, put on with the options panel's
// buttons, saved and reported like any module a user draws.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "drawing/draw_form_model.h"
#include "drawing/tools_palette.h"
#include "reports/windows/Gen_report_string.h"
#include "shell/status_bars.h"
#include "standards/Eval_obj_Form.h"
#include "support/independent_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

class DemoAddOnSheets : public WorkstationFixture {
protected:
    vx::standards::Eval_obj_Form* panel() { return child<vx::standards::Eval_obj_Form>("Eval_obj_Form"); }
    void layer(StatusBarTopModel::Panel p)
    {
        program->window().model().statusBarTop().PanelClick(p);
        settle();
    }
    static void choose(QComboBox* box, const QString& text)
    {
        box->setCurrentIndex(box->findText(text));
        settle();
    }
    // The sheets of the workbook the last report run wrote, each as its
    // rows' texts by column letter.
    QMap<QString, QMap<int, QMap<QString, QString>>> writtenSheets()
    {
        QMap<QString, QMap<int, QMap<QString, QString>>> out;
        if (opener.opened.isEmpty())
            return out;
        const QString path = opener.opened.last();
        QString error;
        const QJsonObject dump = vx::test::independentDump(
            path.endsWith(QStringLiteral(".xlsx")) ? vx::test::kXlsxDump : vx::test::kOdsDump, path, &error);
        for (const auto& s : dump.value(QStringLiteral("sheets")).toArray()) {
            const QJsonObject cells = s.toObject().value(QStringLiteral("cells")).toObject();
            auto& rows = out[s.toObject().value(QStringLiteral("name")).toString()];
            for (auto it = cells.begin(); it != cells.end(); ++it) {
                qsizetype k = 0;
                while (k < it.key().size() && it.key().at(k).isLetter())
                    ++k;
                rows[it.key().mid(k).toInt()][it.key().left(k)] =
                    it.value().toObject().value(QStringLiteral("v")).toVariant().toString();
            }
        }
        return out;
    }
    // Module > New: a window of 1273 x 1437 with a mullion at 611,5 and a
    // sash on either side, drawn with the tools palette.
    void drawTwoLeafWindow()
    {
        newModule("1273", "1437");
        use(vx::drawing::FRAME, 636, 718);
        type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
        use(vx::drawing::V_BEAM, 611, 718);
        use(vx::drawing::WINDOW, 300, 718);
        use(vx::drawing::WINDOW, 950, 718);
        click(palette()->button(vx::drawing::SELECT));
    }
    // Reports > Generate with the materials sheet ticked, for the offer.
    ::testing::AssertionResult generateMaterials(int32_t offer)
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
        settle();
        auto* w = child<vx::reports::Gen_report_string>("Gen_report_string");
        if (!w)
            return ::testing::AssertionFailure() << "no report window";
        for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
            if (w->TreeView1()->topLevelItem(i)->text(0) == QString::number(offer))
                w->TreeView1()->topLevelItem(i)->setCheckState(0, Qt::Checked);
        if (w->model().Label1() != QString::number(offer))
            return ::testing::AssertionFailure() << "the offer is not ticked";
        QCheckBox* materials = w->box(QStringLiteral("Check1(6)"));
        if (!materials)
            return ::testing::AssertionFailure() << "no materials box";
        if (!materials->isChecked())
            click(materials, QPointF(8, materials->height() / 2.0));
        if (!materials->isChecked())
            return ::testing::AssertionFailure() << "the materials box is not ticked";
        dialogs.queueMsgBox(vx::ui::vbYes);
        click(w->Gen_Comm());
        return ::testing::AssertionSuccess();
    }
};

// Every demo blind and insect screen is a line of the materials sheet, by
// its code, with its area in square metres, and the run writes no error.
TEST_F(DemoAddOnSheets, TheDemoBlindsAndScreensAreOnTheMaterialsSheet)
{
    vx::standards::Eval_obj_Form* p = panel();
    ASSERT_NE(p, nullptr);
    // Two modules of one offer, each a two-leaf window with a mullion at
    // 611,5: blinds over its cells, screens on its sashes.
    struct Module {
        const char* leftBlind;
        const char* rightBlind;
        const char* leftScreen;
        const char* rightScreen;
    };
    const Module modules[] = {{"RB-MIN", "RB-37", "MN-FIX", "MN-ROLL"}, {nullptr, "RB-OWN", nullptr, "MN-FIX"}};
    for (const Module& m : modules) {
        drawTwoLeafWindow();
        QList<int32_t> sashes;
        for (const auto& [id, e] : session().construction().rows)
            if (e.Typ == 0 && e.subtyp == 1)
                sashes << id;
        ASSERT_EQ(sashes.size(), 2);
        layer(StatusBarTopModel::PanelBlinds);
        for (const auto& [x, blind] : {std::pair{300.0, m.leftBlind}, std::pair{950.0, m.rightBlind}}) {
            if (!blind)
                continue;
            clickAt(x, 718);
            choose(p->ComboBlinds, QLatin1String(blind));
            ASSERT_TRUE(p->CommandAddBlinds->isEnabled()) << blind;
            click(p->CommandAddBlinds);
        }
        layer(StatusBarTopModel::PanelMosquitoNets);
        for (const auto& [sash, screen] : {std::pair{sashes[0], m.leftScreen}, std::pair{sashes[1], m.rightScreen}}) {
            if (!screen)
                continue;
            const model::Element& wing = session().construction().at(sash);
            clickAt(wing.Real_x_up + 20, (wing.Real_y_up + wing.Real_y_down) / 2);
            choose(p->ComboMosquito, QLatin1String(screen));
            ASSERT_TRUE(p->CommandAddRollScr->isEnabled()) << screen;
            click(p->CommandAddRollScr);
            ASSERT_EQ(common::VarGet(QStringLiteral("Mosquito00"), session().construction().at(sash).exNodes),
                      QLatin1String(screen));
        }
        layer(StatusBarTopModel::PanelConstruction);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
    }
    const int32_t offer = program->state().CurOfferId;

    const qsizetype logBefore = logged().size();
    ASSERT_TRUE(generateMaterials(offer));
    EXPECT_EQ(logged().mid(0, logged().size() - logBefore).filter(QStringLiteral("Error")), QStringList());

    const auto sheets = writtenSheets();
    ASSERT_TRUE(sheets.contains(QStringLiteral("Stuff")));
    QMap<QString, QString> area;  // code -> quantity in m2
    for (const auto& row : sheets.value(QStringLiteral("Stuff")))
        if (row.value(QStringLiteral("D")) == QLatin1String("m2"))
            area.insert(row.value(QStringLiteral("A")), row.value(QStringLiteral("C")));
    for (const char* item : {"RB-37", "RB-MIN", "RB-OWN", "MN-FIX", "MN-ROLL"}) {
        ASSERT_TRUE(area.contains(QLatin1String(item))) << item;
        EXPECT_GT(area.value(QLatin1String(item)).toDouble(), 0.2) << item;
    }
}

// With the store's raw materials in use, each profile line of the materials
// sheet names its article: the raw material's name where the store has one
// for the profile, the profile's own name where it has none.
TEST_F(DemoAddOnSheets, WithRawMaterialsEveryProfileLineIsNamed)
{
    setSetting(QStringLiteral("Use raw materials"), QStringLiteral("1"));
    restart();
    program->state().StoreDb->execute(QStringLiteral("UPDATE nomen SET t1 = 'ST-M70' WHERE nom_N = 'VM7201'"));
    drawTwoLeafWindow();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    ASSERT_TRUE(generateMaterials(program->state().CurOfferId));

    QMap<QString, QString> named;  // code -> name of the profile lines
    for (const auto& row : writtenSheets().value(QStringLiteral("Stuff")))
        named.insert(row.value(QStringLiteral("A")), row.value(QStringLiteral("B")));
    const std::pair<const char*, const char*> lines[] = {
        {"VF7001", "Frame 70 mm, 5 chambers"}, {"VW7101", "Sash 78 mm, Z-shaped"}, {"ST-M70", "Steel mullion"}};
    for (const auto& [code, name] : lines) {
        ASSERT_TRUE(named.contains(QLatin1String(code))) << code << " " << QStringList(named.keys()).join(u' ').toStdString();
        EXPECT_EQ(named.value(QLatin1String(code)).toStdString(), name) << code;
    }
    EXPECT_FALSE(named.contains(QStringLiteral("VM7201")));
}

}  // namespace
}  // namespace vx::shell::test

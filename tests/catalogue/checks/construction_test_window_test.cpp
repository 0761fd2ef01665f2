/*
 * Drives ConstructionTestModel, the window's logic without widgets, and then the ConstructionTest
 * window itself, checking after each action what the status settings hold. Each model test calls
 * Form_Load first, which stores missing defaults and makes the nodes and fields ready; the
 * handlers then write to the same settings. A second model over those settings therefore shows
 * what the first one saved. One test also ties the tags of the tree to the codes of MessageLog, so
 * that a switch in the window has warnings to filter.
 */
#include "catalogue/checks/window/ConstructionTest.h"
#include "checks_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace vx::catalogue::test {
namespace {

struct ConstructionTestWindow : ChecksFixture {
    const QStringList leafKeys = ConstructionTestModel::treeKeys();
    // Joins all leaf switches as key=value in one string, so that a single comparison also shows
    // that no other switch was changed by accident.
    QString leafState() const
    {
        QStringList s;
        for (const QString& k : leafKeys)
            s << k + u'=' + f.status(k);
        return s.join(u' ');
    }
};

TEST_F(ConstructionTestWindow, FirstLoadStoresTheDefaultsAndKeepsStoredValues)
{
    // Both values are stored before the first load and differ from the default 1, so a load that
    // overwrote them would be noticed.
    f.setStatus(QStringLiteral("CANTFINDPrice"), QStringLiteral("0"));
    f.setStatus(QStringLiteral("CheckProfBeam"), QStringLiteral("2"));
    ConstructionTestModel m(f.settings, f.state);
    m.Form_Load();
    EXPECT_EQ(m.caption(), QStringLiteral("C1"));
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWidth")), QStringLiteral("0"));
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWidthSize")), QStringLiteral("400"));
    EXPECT_EQ(f.status(QStringLiteral("DisableWarnings")), QStringLiteral("0"));
    EXPECT_FALSE(m.Check6);
    EXPECT_EQ(m.Text1, QStringLiteral("400"));
    // The limit can be edited only while its check box is on, and that starts off.
    EXPECT_FALSE(m.Text1Enabled);
    for (const QString& k : leafKeys) {
        // Heat switches default to 0 and the other leaves to 1; the two keys stored above keep
        // their 0 and 2.
        const char* expected = k.startsWith(QLatin1String("KoefHotPriem")) ? "0" : k == u"CANTFINDPrice" ? "0"
                               : k == u"CheckProfBeam"                       ? "2"
                                                                             : "1";
        EXPECT_EQ(f.status(k), QLatin1String(expected)) << k.toStdString();
    }
    // A stored 2 shows checked; the next save stores it as 1.
    ASSERT_TRUE(m.node(QStringLiteral("Sz004")));
    EXPECT_TRUE(m.node(QStringLiteral("Sz004"))->checked);
    EXPECT_FALSE(m.node(QStringLiteral("Sz023"))->checked);
    // Sz001 is a different leaf from Sz004, yet the beam switch turns from 2 to 1: a save writes
    // every such leaf as 0 or 1, not just the one clicked.
    m.TreeViewOptions_NodeCheck(QStringLiteral("Sz001"), true);
    EXPECT_EQ(f.status(QStringLiteral("CheckProfBeam")), QStringLiteral("1"));
}

TEST_F(ConstructionTestWindow, TreeMatchesTheMessageLogsSwitches)
{
    ConstructionTestModel m(f.settings, f.state);
    m.Form_Load();
    // Every leaf that filters warnings names a switch the log knows, with the codes the window shows.
    const std::pair<const char*, QList<int32_t>> codes[] = {
        {"CheckProfFrame", {3001}}, {"CheckGW", {3006}}, {"CANTFINDACCESSORIES_Hardware", {1015, 1023}},
        {"CANTFINDACCESSORIES_BLIND", {1014, 1022}}, {"HardwareOpening", {901}}, {"CANTFINDPricePolicity", {1104}},
        {"KoefHotPriemAllFlag", {}}, {"KoefHotPriemAllMSG", {}},
    };
    // The two heat keys are leaves of the tree but filter no warnings, so their code lists are
    // empty.
    for (const auto& [key, list] : codes)
        EXPECT_EQ(vx::common::MessageLog::switchCodes(QLatin1String(key)), list) << key;
    int leaves = 0;
    for (const ConstructionTestModel::Node& n : m.nodes()) {
        // Groups carry the tag "sys" instead of a settings key and stand at the top level, so the
        // leaf checks do not apply to them.
        if (n.tag == u"sys") {
            EXPECT_TRUE(n.parent.isEmpty());
            continue;
        }
        if (!n.tag.startsWith(QLatin1String("KoefHotPriem"))) {
            ++leaves;
            EXPECT_FALSE(vx::common::MessageLog::switchCodes(n.tag).isEmpty()) << n.tag.toStdString();
            // C31 is the state text of a leaf that is on; C30 takes its place when it is off. Heat
            // switches show their own text alone.
            EXPECT_EQ(n.text, QStringLiteral("C%1 - C31").arg(n.textNumber));
            EXPECT_EQ(n.colour, ConstructionTestModel::Colour::On);
        } else {
            EXPECT_EQ(n.text, QStringLiteral("C%1").arg(n.textNumber));
            EXPECT_EQ(n.colour, ConstructionTestModel::Colour::Default);
        }
    }
    EXPECT_EQ(leaves, 23);
    // The 5 nodes beyond the 23 leaves are the groups and the heat switches. A new node changes
    // these counts.
    EXPECT_EQ(m.nodes().size(), 28);
}

TEST_F(ConstructionTestWindow, CheckingNodes)
{
    ConstructionTestModel m(f.settings, f.state);
    m.Form_Load();
    const QString before = leafState();

    // A group cannot be switched and saves nothing.
    f.store.saveSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), QStringLiteral("CheckProfWing"), QStringLiteral("7"));
    m.TreeViewOptions_NodeCheck(QStringLiteral("S002"), true);
    EXPECT_FALSE(m.node(QStringLiteral("S002"))->checked);
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWing")), QStringLiteral("7"));

    // Unchecking a leaf saves it and rewrites every other switch as shown.
    m.TreeViewOptions_NodeCheck(QStringLiteral("Sz001"), false);
    EXPECT_EQ(f.status(QStringLiteral("CheckProfFrame")), QStringLiteral("0"));
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWing")), QStringLiteral("1"));
    const ConstructionTestModel::Node* n = m.node(QStringLiteral("Sz001"));
    EXPECT_EQ(n->text, QStringLiteral("C2 - C30"));
    EXPECT_EQ(n->colour, ConstructionTestModel::Colour::Off);
    // The state from before the 7 was stored, with the clicked leaf alone set to 0, is the whole
    // expected result.
    QString expected = before;
    expected.replace(QStringLiteral("CheckProfFrame=1"), QStringLiteral("CheckProfFrame=0"));
    EXPECT_EQ(leafState(), expected);

    // The heat switch is saved alone, without a state text; its child keeps its value.
    m.TreeViewOptions_NodeCheck(QStringLiteral("S004"), true);
    EXPECT_EQ(f.status(QStringLiteral("KoefHotPriemAllFlag")), QStringLiteral("1"));
    EXPECT_EQ(f.status(QStringLiteral("KoefHotPriemAllMSG")), QStringLiteral("0"));
    EXPECT_EQ(m.node(QStringLiteral("S004"))->text, QStringLiteral("C33"));
}

TEST_F(ConstructionTestWindow, ShortProfileLimitAndMasterSwitch)
{
    ConstructionTestModel m(f.settings, f.state);
    m.Form_Load();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* width;
        const char* size;
        bool enabled;
    };
    // The steps run in order on one model, each starting from the state the last one left. "35O"
    // ends in the letter O, so it reads as no number and stores 0; "12,5" is stored with a point
    // as 12.5.
    const Step steps[] = {
        {"check", [&] { m.Check6_Click(true); }, "1", "400", true},
        {"type a number", [&] { m.Text1_Change(QStringLiteral("350")); }, "1", "350", true},
        {"type no number", [&] { m.Text1_Change(QStringLiteral("35O")); }, "1", "0", true},
        {"decimal comma", [&] { m.Text1_Change(QStringLiteral("12,5")); }, "1", "12.5", true},
        {"uncheck keeps and saves the text", [&] { m.Check6_Click(false); }, "0", "12.5", false},
    };
    // Fixes the decimal separator until the end of the test, so that the results do not hang on
    // the system's locale.
    vx::test::DecimalSeparatorScope sep(u'.');
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(f.status(QStringLiteral("CheckProfWidth")), QLatin1String(s.width));
        EXPECT_EQ(f.status(QStringLiteral("CheckProfWidthSize")), QLatin1String(s.size));
        EXPECT_EQ(m.Text1Enabled, s.enabled);
    }
    // Typing still saves while the limit is off, and a stored 0 counts as a value: the next load
    // shows 0 and does not return to 400.
    m.Text1_Change(QStringLiteral("35O"));
    ConstructionTestModel again(f.settings, f.state);
    again.Form_Load();
    EXPECT_EQ(again.Text1, QStringLiteral("0"));

    m.DisableWarnings_Click(true);
    EXPECT_EQ(f.status(QStringLiteral("DisableWarnings")), QStringLiteral("1"));
    // A new model has to get the flag from the settings, so this checks the save and not just the
    // field.
    ConstructionTestModel third(f.settings, f.state);
    third.Form_Load();
    EXPECT_TRUE(third.DisableWarnings);
}

TEST_F(ConstructionTestWindow, WindowShowsAndSavesTheModel)
{
    // Stored before the window is built, so that the limit field starts enabled and can take the
    // key clicks further down.
    f.setStatus(QStringLiteral("CheckProfWidth"), QStringLiteral("1"));
    ConstructionTest w(f.settings, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("C1"));
    EXPECT_TRUE(w.Check6()->isChecked());
    EXPECT_TRUE(w.Text1()->isEnabled());
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("400"));
    EXPECT_EQ(w.TreeViewOptions()->topLevelItemCount(), 4);
    QTreeWidgetItem* frame = w.item(QStringLiteral("Sz001"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->checkState(0), Qt::Checked);
    EXPECT_TRUE(frame->parent()->isExpanded());

    // Setting the state in code makes the tree emit itemChanged as a mouse click would, so the
    // window's own handling runs.
    frame->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.status(QStringLiteral("CheckProfFrame")), QStringLiteral("0"));
    EXPECT_EQ(frame->text(0), QStringLiteral("C2 - C30"));
    QTreeWidgetItem* group = w.item(QStringLiteral("S001"));
    group->setCheckState(0, Qt::Checked);
    // The window has to put the box back itself, because the item has already taken the new state.
    EXPECT_EQ(group->checkState(0), Qt::Unchecked);

    // Without clearing, the typed digits would be added to the 400 already in the field.
    w.Text1()->clear();
    QTest::keyClicks(w.Text1(), QStringLiteral("250"));
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWidthSize")), QStringLiteral("250"));
    w.Check6()->click();
    EXPECT_FALSE(w.Text1()->isEnabled());
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWidth")), QStringLiteral("0"));
    w.DisableWarnings()->click();
    EXPECT_EQ(f.status(QStringLiteral("DisableWarnings")), QStringLiteral("1"));
}

}  // namespace
}  // namespace vx::catalogue::test

/*
 * Loads the window's switches from the user settings, keeps them as plain fields and a flat list
 * of nodes, and writes them back on each user change. Form_Load comes first: it fills the
 * captions, the width check and the nodes built from kNodes. The click and change methods then
 * update the state and save it, and node texts and colours are derived again from the checked
 * flag.
 */
#include "catalogue/checks/window/construction_test_model.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::catalogue {

namespace {

// text is the number of a language text of this window. tag is the settings key, or "sys" for a
// group that has no setting.
struct NodeDef {
    const char* key;
    const char* parent;
    int text;
    const char* tag;
};

// In the order they are added (and saved).
const NodeDef kNodes[] = {
    {"S001", "", 27, "sys"},
    {"Sz001", "S001", 2, "CheckProfFrame"},
    {"Sz002", "S001", 3, "CheckProfWing"},
    {"Sz003", "S001", 5, "CheckSettWing"},
    {"Sz004", "S001", 4, "CheckProfBeam"},
    {"Sz005", "S001", 6, "CheckSettCell"},
    {"Sz006", "S001", 8, "CheckGW"},
    {"S002", "", 28, "sys"},
    {"S010", "S002", 10, "CANTFINDACCESSORY"},
    {"S011", "S002", 22, "CANTFINDELEMENT_Hardware"},
    {"S012", "S002", 17, "CANTFINDACCESSORIES_Hardware"},
    {"S013", "S002", 23, "CANTFINDELEMENT_BLIND"},
    {"Sz013", "S002", 18, "CANTFINDACCESSORIES_BLIND"},
    {"S014", "S002", 24, "CANTFINDELEMENT_Mosquito"},
    {"S015", "S002", 19, "CANTFINDACCESSORIES_Mosquito"},
    {"S016", "S002", 25, "CANTFINDELEMENT_Sill"},
    {"S017", "S002", 20, "CANTFINDACCESSORIES_Sill"},
    {"S018", "S002", 26, "CANTFINDELEMENT_Glazing"},
    {"S019", "S002", 21, "CANTFINDACCESSORIES_Glazing"},
    {"S020", "S002", 12, "CANTFINDHardwareDiapazon"},
    {"S021", "S002", 16, "HardwareOpening"},
    {"S003", "", 29, "sys"},
    {"Sz022", "S003", 9, "CANTFINDPricePolicity"},
    {"Sz023", "S003", 13, "CANTFINDPrice"},
    {"Sz024", "S003", 15, "CANTFINDPriceCurrency"},
    {"Sz025", "S003", 14, "CANTFINDPriceFormula"},
    {"S004", "", 33, "KoefHotPriemAllFlag"},
    {"Sf001", "S004", 34, "KoefHotPriemAllMSG"},
};

const QString kSys = QStringLiteral("sys");
const QString kWidth = QLatin1String(common::kCheckProfWidthSetting);
const QString kWidthSize = QStringLiteral("CheckProfWidthSize");
const QString kDisable = QStringLiteral("DisableWarnings");

// These two show neither the on/off ending nor a colour. The first sits at the top level like a
// group, but it is a real switch that can be checked and is saved.
bool isHeatSwitch(const QString& tag)
{
    return tag == u"KoefHotPriemAllFlag" || tag == u"KoefHotPriemAllMSG";
}

// The range is tested before the cast because converting a double that does not fit is undefined.
// 40000 gives 1 and so counts as on, while 0.3 rounds to 0 and counts as off.
int16_t toInt16(double v)
{
    const double r = vb::Round(v);
    if (!std::isfinite(r) || r < -32768 || r > 32767)
        return 1;  // any number but 0 is on
    return int16_t(r);
}

}  // namespace

ConstructionTestModel::ConstructionTestModel(common::UserSettings& settings, const common::ProgramState& state)
    : m_settings(settings), m_state(state)
{
}

QStringList ConstructionTestModel::treeKeys()
{
    QStringList keys;
    for (const NodeDef& d : kNodes)
        if (QLatin1String(d.tag) != kSys)
            keys << QString::fromLatin1(d.tag);
    return keys;
}

QString ConstructionTestModel::lang(int n) const
{
    return common::LangText(m_state, QLatin1String(kWindowName), n);
}

// The pointer goes into m_nodes and is valid only until InitTreeOptions rebuilds the list. An
// unknown key gives null.
const ConstructionTestModel::Node* ConstructionTestModel::node(const QString& key) const
{
    for (const Node& n : m_nodes)
        if (n.key == key)
            return &n;
    return nullptr;
}

// Must run again after each change of checked. For "Sz001", checked, the text is language text 2,
// " - " and text 31, in the On colour; unchecked it ends in text 30.
void ConstructionTestModel::setNodeText(Node& n)
{
    n.text = lang(n.textNumber);
    if (n.tag == kSys || isHeatSwitch(n.tag)) {
        n.colour = Colour::Default;
        return;
    }
    n.text += QStringLiteral(" - ") + lang(n.checked ? 31 : 30);
    n.colour = n.checked ? Colour::On : Colour::Off;
}

void ConstructionTestModel::Form_Load()
{
    // While this is set, Check6_Click and Text1_Change do not save.
    m_loading = true;
    m_caption = lang(1);
    m_check6Caption = lang(7);
    m_disableCaption = lang(32);
    Check6 = toInt16(common::ValNum(m_settings.GetStatusSetting(kWidth, common::MessageLog::switchDefault(kWidth)))) != 0;
    Text1 = vb::Str(common::ValNum(m_settings.GetStatusSetting(kWidthSize, 400)));
    Text1Enabled = Check6;
    InitTreeOptions();
    // Setting the box runs its click (and saves) only when it changes it.
    const bool disable = common::ValNum(m_settings.GetStatusSetting(kDisable, 0)) != 0;
    // DisableWarnings_Click saves even while loading, so on a first load a stored 5 is written
    // back as 1.
    if (disable != DisableWarnings)
        DisableWarnings_Click(disable);
    m_loading = false;
}

void ConstructionTestModel::InitTreeOptions()
{
    m_nodes.clear();
    for (const NodeDef& d : kNodes) {
        Node n;
        n.key = QString::fromLatin1(d.key);
        n.parent = QString::fromLatin1(d.parent);
        n.textNumber = d.text;
        n.tag = QString::fromLatin1(d.tag);
        if (n.tag != kSys) {
            const QVariant v = m_settings.GetStatusSetting(n.tag, common::MessageLog::switchDefault(n.tag));
            // Any number but 0 is on, without rounding, unlike Check6 above: a stored 0.3 is on
            // here.
            n.checked = common::ValNum(v) != 0;
        }
        setNodeText(n);
        m_nodes << n;
    }
}

void ConstructionTestModel::TreeViewOptions_NodeCheck(const QString& key, bool checked)
{
    for (Node& n : m_nodes) {
        if (n.key != key)
            continue;
        if (n.tag == kSys) {
            n.checked = false;
            return;
        }
        n.checked = checked;
        // Comes after checked is set, since the ending and colour are taken from it.
        setNodeText(n);
        SaveTreeOption();
        return;
    }
}

// Writes all switches, not just the changed one. The first change therefore also stores defaults
// that were only assumed so far, and the model's values replace whatever the settings hold.
void ConstructionTestModel::SaveTreeOption()
{
    for (const Node& n : std::as_const(m_nodes)) {
        if (n.tag == kSys)
            continue;
        m_settings.SaveStatusSetting(n.tag, n.checked ? 1 : 0);
    }
}

void ConstructionTestModel::saveWidth()
{
    m_settings.SaveStatusSetting(kWidth, Check6 ? 1 : 0);
    // The number is taken from a copy, so Text1 stays exactly as typed while the setting gets the
    // converted value.
    QString text = Text1;
    m_settings.SaveStatusSetting(kWidthSize, vb::Str(common::ValNum(text)));
}

void ConstructionTestModel::Check6_Click(bool checked)
{
    Check6 = checked;
    if (!m_loading)
        saveWidth();
    Text1Enabled = Check6;
}

// Saves at every edit: typing 450 stores 4, then 45, then 450, and writes the Check6 setting each
// time as well.
void ConstructionTestModel::Text1_Change(const QString& text)
{
    Text1 = text;
    if (!m_loading)
        saveWidth();
}

// Has no m_loading test, so every call saves; Form_Load calls it only when the value differs.
void ConstructionTestModel::DisableWarnings_Click(bool checked)
{
    DisableWarnings = checked;
    m_settings.SaveStatusSetting(kDisable, checked ? 1 : 0);
}

}  // namespace vx::catalogue

#include "standards/tree_menus.h"

#include "standards/corrections/tree_menus.h"

namespace vx::standards {

namespace {
const QString kAdm = QStringLiteral("Adm_Standart_form");
}

const QList<SettingsItem>& beamSettingsItems()
{
    static const QList<SettingsItem> items = {
        {"PMmSettingsBeamLenghtCor", "VarE5", 104, "= 0", "Pl=0"},
        {"PMmSettingsBeamNodesOverlap", "VarE8", 130, "=", "NodesOverlap=0", false},
        {"PMmSettingsBeamCleaning", "VarE7", 139, "= 0", "Pl_mr=0"},
        {"PMmSettingsBeamReinfCorr", "VarE12", 162, "= 0", "ReinfCorr=0"},
    };
    return items;
}

const QList<SettingsItem>& frameSettingsItems()
{
    static const QList<SettingsItem> items = {
        {"PMmSettingsFrameLenghtKor", "VarE5", 103, "= 0", "Pl=0"},
        {"PMmSettingsFrameCleaning", "VarE7", 137, "= 0", "Pl_mr=0"},
        {"PMmSettingsFrameNodesOverlap", "VarE8", 130, "=", "NodesOverlap=0"},
        {"PMmSettingsFrameReinfCorr", "VarE12", 162, "= 0", "ReinfCorr=0"},
        {"Mnu_Frame_Bottom_Additional_corr", "VarE13D3", 175, "= 0", "Bottom_Add_corr=0", true, 2},
    };
    return items;
}

const QList<SettingsItem>& wingSettingsItems()
{
    static const QList<SettingsItem> items = {
        {"PMmSettingsWingsUp", "VarE1D3", 116, "= 0", "dist_u=0", true, 2},
        {"PMmSettingsWingsBottom", "VarE2D3", 119, "= 0", "dist_b=0", true, 2},
        {"PMmSettingsWingsLeft", "VarE3D3", 117, "= 0", "dist_l=0", true, 2},
        {"PMmSettingsWingsRight", "VarE4D3", 120, "= 0", "dist_r=0", true, 2},
        {"PMmSettingsWingsLenghtCor", "VarE5D3", 105, "= 0", "Pl=0", true, 2},
        {"PMmSettingsWingsHardwareSize", "VarE6D3", 100, "=", "Assembly_Use_Rabbet=0", true, 2},
        {"PMmSettingsWingsCleaning", "VarE7D3", 138, "= 0", "Pl_mr=0", true, 2},
        {"PMmSettingsWingsNodesOverlap", "VarE8D3", 130, "=", "NodesOverlap=0", true, 2},
        {"Mnu_L_corr", "VarE11D3", 155, "= 0", "l_corr=0", true, 2},
        {"PMmSettingsWingsReinfCorr", "VarE12", 162, "= 0", "ReinfCorr=0"},
        {"Mnu_Wing_Bottom_Additional_corr", "VarE13D3", 175, "= 0", "Bottom_Add_corr=0", true, 2},
    };
    return items;
}

// The tag's name: two items adding the same name (a reinforcement
// correction the tree built under another key) count as one value.
static QString tagName(const QString& tag)
{
    const int eq = tag.indexOf(u'=');
    return (eq < 0 ? tag : tag.left(eq)).trimmed();
}

QList<MenuItemState> TreeMenus::settingsMenu(const QList<SettingsItem>& items, const MenuTree& tree) const
{
    const QString node = tree.selectedKey();
    const QStringList children = node.isEmpty() ? QStringList() : tree.childKeys(node);
    QList<MenuItemState> out;
    for (const SettingsItem& item : items) {
        MenuItemState s;
        s.name = QString::fromLatin1(item.name);
        s.caption = m_lang(kAdm, item.textId, QString());
        s.visible = item.visible;
        const QString prefix = QString::fromLatin1(item.prefix);
        const QString name = tagName(QString::fromLatin1(item.tag));
        for (const QString& child : children) {
            // "VarE1" must not match "VarE12": the prefix is followed by the
            // group's key, which never starts with a digit.
            const bool samePrefix = child.startsWith(prefix) && child.size() > prefix.size() &&
                                    !child.at(prefix.size()).isDigit();
            if (samePrefix || tagName(tree.nodeTag(child)).compare(name, Qt::CaseInsensitive) == 0)
                s.enabled = false;
        }
        out.append(s);
    }
    return out;
}

bool TreeMenus::addSetting(const SettingsItem& item, MenuTree& tree, const QString& switchText) const
{
    m_error.clear();
    const QString node = tree.selectedKey();
    if (node.isEmpty()) {
        m_error = QStringLiteral("Error MNU - no node selected");
        return false;
    }
    QString text = m_lang(kAdm, item.textId, QString::fromLatin1(item.suffix));
    if (!switchText.isEmpty())
        text += u' ' + switchText;
    if (!tree.addChild(node, QString::fromLatin1(item.prefix) + node.mid(item.keyFrom), text,
                       QString::fromLatin1(item.tag))) {
        m_error = QStringLiteral("Error MNU - Key is not unique in collection");
        return false;
    }
    return true;
}

QString TreeMenus::deleteCaption(const MenuTree& tree) const
{
    return corrections::deleteItemCaption(m_lang(kAdm, 148, QString()), tree.nodeText(tree.selectedKey()));
}

QString deleteTarget(const MenuTree& tree, QString* why)
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QString();
    };
    const QString node = tree.selectedKey();
    if (node.isEmpty())
        return refuse(QStringLiteral("no node is selected"));
    if (node == QLatin1String("A1"))
        return refuse(QStringLiteral("the standard's own node is not removed"));
    auto startsWithAny = [](const QString& s, std::initializer_list<const char*> list) {
        for (const char* p : list)
            if (s.startsWith(QLatin1String(p)))
                return true;
        return false;
    };
    if (startsWithAny(node, {"B", "D6", "D7", "D8"}))
        return node;
    const QString parent = tree.parentKey(node);
    if (parent.isEmpty())
        return refuse(QStringLiteral("%1 has no parent").arg(node));
    if (startsWithAny(parent, {"D1", "D3"}) || tree.childKeys(parent).size() > 1)
        return node;
    return parent;
}

void TreeMenus::deleteSelected(MenuTree& tree) const
{
    const QString target = deleteTarget(tree);
    if (!target.isEmpty())
        tree.removeNode(target);
}

}  // namespace vx::standards

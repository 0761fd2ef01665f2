#include "properties/tree_edit_box.h"

#include "common/key_value_text.h"
#include "common/val_num.h"

namespace vx::properties {

namespace {
constexpr int kImageWidth = 1200;
constexpr int kListWidth = 1185, kListHeight = 315;
constexpr int kMultiWidth = 2175;
constexpr int kAreaHeight = 2625;

QString pictureOf(const QString& tag)
{
    static const QStringList frameWing = {"dist_h_w", "dist_l_w", "Dist_h_d", "Dist_l_d",
                                          "Dist_h_w2", "Dist_l_w2", "Dist_h_d2", "Dist_l_d2"};
    if (tag == QLatin1String("Dist_h_gl") || tag == QLatin1String("Dist_l_gl"))
        return QStringLiteral("Glazing2");
    if (frameWing.contains(tag))
        return QStringLiteral("Frame_Wing2");
    if (tag == QLatin1String("Dist_m_w2") || tag == QLatin1String("Dist_m_d2"))
        return QStringLiteral("Fly_Beam2");
    if (tag == QLatin1String("Dist_l_sw") || tag == QLatin1String("Dist_h_sw"))
        return QStringLiteral("S_Frame_Wing2");
    if (tag == QLatin1String("Dist2bottom"))
        return QStringLiteral("toFloor2");
    return {};
}
}  // namespace

PropertyNode* TreeEditBox::node()
{
    if (!ToForm || !ToForm->selected())
        return nullptr;
    return &ToForm->at(ToForm->selected());
}

const TreeEditBox::Look& TreeEditBox::ShowEditBox(PropertyTree& tree, const QString& tmpVarStr)
{
    ToForm = &tree;
    TmpVarStr = tmpVarStr;
    look = Look();
    const PropertyNode* n = node();
    if (!n)
        return look;
    if (tree.hasChildren(n->key)) {
        LastSelectedNod = tree.selected();
        look.height = m_multiHeight;
        look.width = m_smWidth;
        look.boxWidth = m_smWidth;
        return look;
    }
    const int eq = n->text.indexOf(u'=');
    const QString value = eq < 0 ? QString() : n->text.mid(eq + 1).trimmed();
    const QString& tag = n->tag;
    look.text = value;
    if (tag == QLatin1String("valA") || tag.contains(QLatin1String("accessories"))) {
        look.editor = Editor::MultiLine;
        look.boxWidth = kMultiWidth;
        look.boxHeight = m_multiHeight = kAreaHeight;
    } else {
        look.editor = Editor::OneLine;
        look.boxHeight = 240;
        look.boxWidth = m_smWidth = width(QStringLiteral("W") + value);
    }
    auto keyIsOne = [&](const char* key) {
        return common::ValNum(common::VarGet(QString::fromLatin1(key), TmpVarStr)) == 1;
    };
    if (tag == QLatin1String("Assembly_Use_Rabbet")) {
        look.editor = Editor::WingRabbet;
        look.listIndex = keyIsOne("Assembly_Use_Rabbet") ? 1 : 0;
        look.picture = look.listIndex ? QStringLiteral("Rabbet") : QStringLiteral("Pero");
        look.pictureArea = true;
    } else if (tag == QLatin1String("NodesOverlap")) {
        look.editor = Editor::Switch;
        look.listIndex = keyIsOne("NodesOverlap") ? 1 : 0;
    } else if (const QString picture = pictureOf(tag); !picture.isEmpty()) {
        look.picture = picture;
        look.pictureArea = true;
    } else if (tag == QLatin1String("valH") || tag == QLatin1String("valA")) {
        look.readOnly = true;
    } else if (tag == QLatin1String("valL")) {
        look.readOnly = LastBeamType >= 23 && LastBeamType <= 26;
    }
    LastSelectedNod = tree.selected();
    const bool list = look.editor == Editor::Switch || look.editor == Editor::WingRabbet;
    if (look.pictureArea) {
        look.height = kAreaHeight;
        if (list)
            look.width = std::max(kImageWidth, kListWidth);
        else if (look.editor == Editor::MultiLine)
            look.width = look.boxWidth;
        else
            look.width = std::max(kImageWidth, look.boxWidth);
    } else if (list) {
        look.height = kListHeight;
        look.width = kListWidth;
    } else {
        look.height = m_multiHeight;
        look.width = look.editor == Editor::MultiLine ? kMultiWidth : m_smWidth;
    }
    return look;
}

void TreeEditBox::rewrite(const QString& value)
{
    PropertyNode* n = node();
    if (!n)
        return;
    editors::writeOneLineText(*n, value);
}

void TreeEditBox::Combo2_Click(int index)
{
    look.listIndex = index;
    rewrite(Combo2Items.value(index));
}

void TreeEditBox::Combo1_Click(int index)
{
    look.listIndex = index;
    look.picture = index != 0 ? QStringLiteral("Rabbet") : QStringLiteral("Pero");
    rewrite(Combo1Items.value(index));
}

void TreeEditBox::TxtCorVal_Change(const QString& text)
{
    const PropertyNode* n = node();
    if (n && n->tag != QLatin1String("Assembly_Use_Rabbet"))
        rewrite(text);
}

void TreeEditBox::TxtCorValSm_Change(const QString& text)
{
    TxtCorValSm_LostFocus(text);
    look.boxWidth = m_smWidth = width(QStringLiteral("W") + text);
    look.width = look.boxWidth;
}

void TreeEditBox::TxtCorValSm_LostFocus(const QString& text)
{
    const PropertyNode* n = node();
    if (n && n->tag != QLatin1String("Assembly_Use_Rabbet"))
        rewrite(text);
}

int TreeEditBox::GetLevel(const QString& fullPath)
{
    return 1 + int(fullPath.count(u'\\'));
}

}  // namespace vx::properties

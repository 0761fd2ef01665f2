#pragma once
// The in-place tree editor (Propertis_TreeEdit): a small window that edits
// the selected node of another window's tree. It shows a one-line or a
// multi-line box or a two-item list for the node, sometimes a picture
// below, sizes itself to what it shows, and writes every edit into the
// node's Text only (never its Tag, the element's row or a change flag).
// This is its logic; sizes are in twips, text widths come from the
// window's font through textWidth.

#include "properties/property_tree.h"

#include <functional>

namespace vx::properties {

class TreeEditBox {
public:
    // The window's look after ShowEditBox.
    enum class Editor { None, OneLine, MultiLine, Switch /* Combo2 No/Yes */, WingRabbet /* Combo1 */ };
    struct Look {
        Editor editor = Editor::None;
        QString text;          // what the box shows
        int listIndex = 0;     // for the two lists
        bool readOnly = false;
        QString picture = QStringLiteral("empty");
        bool pictureArea = false;
        int boxWidth = 1005, boxHeight = 240;  // the one-line or multi-line box
        int width = 2190, height = 2760;       // the window
    };

    // The width of a text in the window's font, in twips.
    std::function<int(const QString&)> textWidth;
    // The list items ("No", "Yes" and "Wing", "Rabbet").
    QStringList Combo2Items{QStringLiteral("No"), QStringLiteral("Yes")};
    QStringList Combo1Items{QStringLiteral("Wing"), QStringLiteral("Rabbet")};

    PropertyTree* ToForm = nullptr;  // the calling window's TreeView2
    QString TmpVarStr;               // the calling window's key=value text
    int LastSelectedNod = 0;
    int16_t LastBeamType = 0;
    Look look;

    // Shows the editor for tree's selected node.
    const Look& ShowEditBox(PropertyTree& tree, const QString& tmpVarStr);
    void Combo2_Click(int index);
    void Combo1_Click(int index);
    void TxtCorVal_Change(const QString& text);    // key release, click, focus loss
    void TxtCorValSm_Change(const QString& text);  // key release and click: resizes
    void TxtCorValSm_LostFocus(const QString& text);

    static int GetLevel(const QString& fullPath);

private:
    PropertyNode* node();
    void rewrite(const QString& value);
    int width(const QString& text) const { return textWidth ? textWidth(text) : 0; }
    // The two boxes keep their sizes from one node to the next.
    int m_smWidth = 1005;
    int m_multiHeight = 285;
};

}  // namespace vx::properties

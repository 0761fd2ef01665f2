#pragma once
// The beam property window's logic (Propertis_Beam_form): the values tree
// of a beam, or of a frame row with a Relation, its editors and menus, and
// the OK and All saves. The Qt window (beam_properties_form.h) shows it.

#include "properties/property_context.h"
#include "properties/property_save.h"
#include "properties/property_tree.h"
#include "standards/tree_menus.h"

namespace vx::properties {

class BeamProperties {
public:
    explicit BeamProperties(PropertyContext& ctx);

    static const QString kForm;  // "Propertis_Beam_form"

    // Public members the openers and the saves use.
    int32_t Selected_Beam_Id = 0;
    int16_t LastBeamType = 0;
    QString AdvancedList;
    // The beam's outline, one row per edge present: name, dx, dy, and for a
    // corner its radius or angle (the former hidden grid).
    QList<QStringList> outlineRows;
    QString KeptStandardID, KeptStandardColorID;

    PropertyTree tree;
    ChangeFlag flag;
    SelectionMemory memory;
    Placement placement;  // the editor the last node click showed
    QString caption;
    QString Label19;

    void Form_Load();
    // Fills the tree for Selected_Beam_Id. False when the row is missing or
    // the build failed: the tree is empty and OK and All are disabled.
    bool Load_Variables();
    bool saveEnabled() const { return m_loaded; }
    // Something typed or chosen that differs from what is stored: the tree
    // as it was filled, or as the last OK or All stored it.
    bool hasEdits() const;
    QString loadError() const { return m_loadError; }

    // Node click: places the editor for the node and keeps its start value.
    const Placement& TreeView2_NodeClick(int index);
    // The editors write back into the node on every change.
    void oneLineChanged(const QString& text);   // TxtCorValSm, key release or click
    void oneLineFocusLost(const QString& text);
    void listsChanged(const QString& upper, const QString& lower);  // TxtCorVal / TxtCorVal2 on "C1"
    void listChanged(const QString& list);                          // TxtCorVal on "C2"
    void switchChanged(int index);                                  // Combo2

    // Right button release on the selected node: the menu to pop up.
    enum class Menu { None, Settings, Delete };
    Menu TreeView2_MouseUp(QList<standards::MenuItemState>* items = nullptr, QString* deleteCaption = nullptr);
    bool settingsItemClicked(const QString& itemName);
    void deleteClicked();

    SaveResult OK_Command_Click();
    SaveResult ApplySelected_Click();
    // id 0: the selection; > 0 that row only; < 0 every row.
    SaveResult Save_Variables_toAll(int32_t id);
    SaveResult Save_Variables();

    // The Variables keys this window owns on a beam.
    static const QStringList& ownedKeys();
    PropertyContext& context() { return m_ctx; }

private:
    QString lang(int id, const QString& suffix = QStringLiteral("=")) const;
    QString refusal() const;  // a value the save cannot take, or ""
    void writeRow(model::Element& row, bool shown, bool allValues) const;
    void syncTreeChanges();
    void Fill_Poligon_Grid(const model::Element& row);
    // The menu service's items; null without the service.
    const standards::TreeMenus* menus() const;

    PropertyContext& m_ctx;
    PropertyTree m_loadedTree;
    int m_loadedChanges = 0;
    // The nodes as the element shown holds them now (filled or stored).
    QList<PropertyNode> m_storedNodes;
    bool m_loaded = false;
    QString m_loadError;
};

}  // namespace vx::properties

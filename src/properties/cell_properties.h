#pragma once
// The cell property window's logic (Propertis_Cell_form): the values tree
// of a cell (size, accessories, glass pack and glazing distances, blind and
// its corrections, machining operations), its editors, the blind and glass
// pack panels, and the OK and All saves.

#include "properties/property_context.h"
#include "properties/property_save.h"
#include "properties/property_tree.h"

namespace vx::properties {

class CellProperties {
public:
    explicit CellProperties(PropertyContext& ctx);

    static const QString kForm;  // "Propertis_Cell_form"

    int32_t Selected_Cell_Id = 0;
    QString CellOutlineText, GlassOutlineText, AccessoriesText;
    // The cell's blind keys as read (BlindS00, AccColor, SelStr, CrC).
    QString BlindId, BlindAccColor, BlindSelStr, BlindCrC;

    PropertyTree tree;
    ChangeFlag flag;
    int LastSelectedNod = 1;
    Placement placement;
    QString caption;
    // The panels beside the editors.
    QString TextAddAcc, LabelSillName;  // the blind's accessories and name
    bool F_obkovVisible = false;
    QString F_priceBy, F_Access;  // the glass pack's price note and accessories
    QString picture = QStringLiteral("empty");

    void Form_Load();
    bool Load_Variables();
    bool saveEnabled() const { return m_loaded; }
    // Anything edited since the tree was built.
    bool hasEdits() const { return flag.IsChanged || AccessoriesText != m_loadedAccessories; }
    QString loadError() const { return m_loadError; }

    const Placement& TreeView2_NodeClick(int index);
    // A group collapsed: a group node's editor (glass pack, blind) goes.
    void TreeView2_Collapse();
    void oneLineChanged(const QString& text);
    void oneLineFocusLost(const QString& text);
    void listsChanged(const QString& upper, const QString& lower);  // C1
    void listChanged(const QString& list);                          // C2

    SaveResult OK_Command_Click();
    SaveResult ApplySelected_Click();
    SaveResult Save_Variables();
    SaveResult Save_Variables_toAll(int32_t id);

    bool isBlindLeader() const { return m_leader; }
    PropertyContext& context() { return m_ctx; }

private:
    QString lang(int id, const QString& suffix = QString()) const;
    QString refusal() const;
    bool edited(const QString& key) const;
    QString value(const QString& key) const;  // the value part of a node's Text
    void writeRow(model::Element& row, bool shown, bool all) const;
    void FillBlindS(const QString& text);
    void LoadObkov(const QString& fill);
    bool CheckObkov(const QString& fill);

    PropertyContext& m_ctx;
    PropertyTree m_loadedTree;
    QString m_loadedAccessories;
    QString m_storedDistH, m_storedDistL;  // as stored, for All's copies
    bool m_loaded = false;
    bool m_leader = false;
    QString m_loadError;
};

}  // namespace vx::properties

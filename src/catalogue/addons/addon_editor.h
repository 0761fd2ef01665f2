#pragma once
// The editors of the add-on tables: blinds (Table_Blind_form), mosquito nets
// (Table_Mosquito_form), sills (Table_Sill_form) and glass packs
// (Table_Gl_packed_form). One class, configured per window from a table of
// what differs; the catalogue editor controller does the list, New, Save,
// the delete mark, the import button and the purge, and this class adds the
// settings keys, the price options and the own-formula panel.
//
// Every box is a text in the controller's boxes: check boxes hold "1" or
// "0", lists their position, the fill chooser its fill number and the colour
// button its colour value (R + 256·G + 65536·B).

#include "catalogue/addons/addon_keys.h"
#include "catalogue/editor/editor_controller.h"

#include <functional>
#include <memory>
#include <optional>

namespace vx::catalogue {

struct AddonConfig {
    AddonTable table = AddonTable::Blinds;
    QString window;
    EditorDb db = EditorDb::Catalogue;
    // The five boxes of the own-formula panel: labour, montage, profit per
    // cent, profit formula, tax.
    QString labour, mont, profit, profitFormula, tax;
    QString formulaTip;        // on the labour and montage boxes
    QString profitFormulaTip;  // on the profit formula box
    // The quantities the add-on's pricer supplies to its own formulas (upper case).
    QStringList quantities;
    bool priceIsFormula = true;        // sills: a number per metre only
    bool priceSourceSwitchesPrice = true;  // the price source list enables Text(3)
    bool smallAreaShown = true;
    bool fillShown = true;             // fill chooser and colour button in view
    bool fillStored = true;
    int fillItems = 7;                 // 0: no fill chooser
    int64_t newColour = 0;             // New's colour button
    int importMode = 0;                // 0: no import button
    QString panelTable;                // what chooseInPanel and requeryPanel are told
};

const AddonConfig& addonConfig(AddonTable table);
EditorDescriptor addonDescriptor(AddonTable table);

// The add-on texts of this editor's own refusals and notices.
inline constexpr const char* kAddonTexts = "Addon_editor";

class AddonEditor {
public:
    AddonEditor(AddonTable table, EditorServices services);
    ~AddonEditor();
    AddonEditor(const AddonEditor&) = delete;
    AddonEditor& operator=(const AddonEditor&) = delete;

    const AddonConfig& config() const { return m_cfg; }
    EditorController& controller() { return *m_c; }
    const EditorController& controller() const { return *m_c; }
    QString box(const QString& name) const { return m_c->box(name); }
    void setBox(const QString& name, const QString& text) { m_c->setBox(name, text); }
    bool ticked(const QString& name) const { return box(name) == u"1"; }

    // --- the price options and the own-formula panel ---
    void Use_price_Click(int position);       // the price source list
    void CheckSmalGlFlag_Click(bool checked);
    void CheckOwnFormula_Click(bool checked);
    void Option9_Click();   // profit by formula: the percent box is emptied
    void Option10_Click();  // profit by percent: the formula box is emptied
    void chooseFill(int fillType);
    // The colour button: the chooser asks the user, starting from the
    // colour last chosen in this window; none when cancelled.
    void ColorBox_Click();
    std::function<std::optional<int64_t>(int64_t start)> chooseColour;

    // Whether a box can be used now; the panel is expanded while
    // CheckOwnFormula is ticked.
    bool enabled(const QString& name) const;
    bool formulaExpanded() const { return ticked(QStringLiteral("CheckOwnFormula")); }
    // The fill numbers the chooser offers; a stored number it lacks is
    // added by the window so the record keeps it.
    QList<int> fillChoices() const;

private:
    void install();
    void shown(const QVariantMap& row);
    void newDefaults();
    bool check();
    void compose(const QVariantMap& stored, QVariantMap& values);
    Own_Price_Keys keysFromBoxes() const;
    bool checkNumber(const QString& box);
    bool checkFormula(const QString& box);

    AddonConfig m_cfg;
    std::unique_ptr<EditorController> m_c;
    bool m_smallAreaEnabled = false;
    bool m_profitEnabled = false;
    bool m_profitFormulaEnabled = false;
    std::optional<int64_t> m_lastColour;
    Own_Price_Keys m_shownKeys;  // the settings as the shown row filled the boxes
};

std::unique_ptr<AddonEditor> makeAddonEditor(AddonTable table, EditorServices services);

}  // namespace vx::catalogue

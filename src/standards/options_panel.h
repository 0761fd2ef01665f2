#pragma once
// The element options panel's state without its window: the mode, the
// catalogue choices with their comments and kept settings, the colour and
// add-on lists, the hardware kit list and the current kit's details, the
// add-on list of the open module, the sill direction and the layout per
// mode and view layer. The panel window shows this state; the standards
// application, the editing and module storage read it.

#include "model/edit_context.h"
#include "model/model_log.h"
#include "standards/eval_panel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace vx::db {
class Database;
}
namespace vx::drawing {
class DrawingCatalogue;
}

namespace vx::standards {

// ---- Pictograms of openings ----

// One cell of the pictogram strip, in pixels of the strip.
struct PictogramCell {
    int x = 0;
    int y = 2;
    int picture = 16;    // 1 to 16
    bool marked = false; // the red border of a chosen wing
    bool operator==(const PictogramCell&) const = default;
};

struct PictogramStrip {
    int width = 22;  // 20 per wing plus 2
    std::vector<PictogramCell> cells;
};

// DrawString: the strip of an opening string ("1;3") for wingCount wings,
// the marked wing counted from 1 (0 none). Blanks are ignored; an empty or
// unknown code draws picture 16, the frame alone.
PictogramStrip DrawString(const QString& opening, int marked, int wingCount);
// The combined opening string of a composite kit's names
// (model::GetOpenStrFromNames) over the catalogue's Kits, names compared
// without letter case.
QString GetOpenStrFromNames(const QString& names, db::Database& catalog);

// ---- Drawing tools by standard ----

// The fourteen element tools a standard's tags enable.
const QList<int>& elementToolCodes();
// What the palette must do: nothing (an add-on layer) or choose the
// selection tool and enable exactly the listed element tools.
struct ToolsChange {
    bool change = false;
    QList<int> enabled;
};
// ToolsHideIcons over the standard's Corrections (nullopt: no such standard).
ToolsChange ToolsHideIcons(int viewMode, int modeTab, const QString& name,
                           const std::function<std::optional<QString>(const QString&)>& correctionsOf);

// ---- Add-on list ----

struct AddOnEntry {
    QString key;   // "Blinds12", "Mosquito7"
    QString text;  // "MN1(white) - 810 x 1210"
    QString tag;   // the element's Id
    bool bold = false;
    bool operator==(const AddOnEntry&) const = default;
};

// InitTreeViewAddElem: the blinds (layer 1) or roller screens (layer 2) of
// the construction, ascending Id. A corrections part that is not a number
// counts 0 (logged), and the list is still built.
std::vector<AddOnEntry> addOnEntries(const model::Construction& c, int viewMode, model::EngineLog& log);

// ---- Layout (twips) ----

struct PanelRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PanelRect&) const = default;
};

// The colouring frame's second row: the colour below its type, so that a
// colour name has the frame's width (the frames below it move down by it).
constexpr int kColourRow = 340;

struct PanelLayout {
    int width = 2800;
    int height = 8329;
    PanelRect ModeTab{30, 15, 2610, 780};
    PanelRect Frame2m{45, 1320, 2655, 7545};
    PanelRect FrameObkov{60, 2370 + kColourRow, 2565, 5130};
    PanelRect FrameBlinds{2805, 75, 2610, 945};
    PanelRect FrameMosquito{2805, 1080, 2610, 945};
    PanelRect TreeViewAddElem{2790, 2070, 2595, 1950};
    PanelRect TextComment{0, 0, 2445, 645};
    PanelRect DBGrid1{60, 1500, 2445, 2500};
    int separatorY = 0;  // Line112(1)
    int toggleTop = 0;   // Image4 and Image5
    bool commentShown = false;
};

// Form_Resize over the design layout: the height asked, the view layer,
// the mode and whether the kit comment is shown.
PanelLayout panelLayout(int requestedHeight, int viewMode, int modeTab, bool kitCommentShown);

// ---- The panel ----

// A kit as the kit list shows it.
struct KitRow {
    QString Kit_Name;
    QString name;  // group
    QString comment;
    QString Variables;
};

struct OptionsPanelHooks {
    std::function<QVariant(const QString& key, const QVariant& def)> getStatus;  // stores a missing default
    std::function<void(const QString& key, const QVariant& value)> saveStatus;
    std::function<QString(int id)> langText;  // texts of Eval_obj_Form
    std::function<void(const ToolsChange&)> applyTools;
    std::function<void(bool hidden)> hidePrototypeMenu;
    std::function<void(const QString&)> logEvent;
    // The chosen standard's whole comment, the program's StdAllComment.
    std::function<void(const QString&)> setStdAllComment;
    // The kit list's text: the kit name of its current row (empty without one).
    std::function<void(const QString&)> kitRowChanged;
};

class OptionsPanelModel {
public:
    // catalog and glazing may be null: their lists are then empty.
    OptionsPanelModel(db::Database* catalog, db::Database* glazing, model::EngineLog& log,
                      OptionsPanelHooks hooks = {});

    void setDatabases(db::Database* catalog, db::Database* glazing);
    // The editing context the commands read (the panel's mode and chosen
    // items are written there); by default the panel's own.
    void attach(model::EditContext& ctx);
    model::EditContext& edit() { return *m_ctx; }
    PanelChoice& choice() { return m_choice; }
    // GetColors over the colour table, for the apply-colour button.
    drawing::DrawingCatalogue* colours = nullptr;

    // -- the window --
    void Form_Load();
    void Form_Unload();
    void ModeTab_Click();
    void setModeTab(int tab);
    int modeTab() const { return m_ctx->ModeTab; }
    void setViewMode(int layer) { m_ctx->ViewMode = int16_t(layer); }
    int viewMode() const { return m_ctx->ViewMode; }
    void toggleKitComment();  // Image4_Click / Image5_Click
    void resize(int heightTwips);
    const PanelLayout& layout() const { return m_layout; }

    // The design's place, which the settings hold until the window is first placed.
    static constexpr int kDesignLeft = 7600, kDesignTop = 0;
    int left = kDesignLeft, top = kDesignTop;
    int BaseHeight = 0;
    bool KitCommentShown = false;
    bool prototypeTabVisible = false;
    bool profileTabVisible = false;
    bool All_CommandEnabled = true;
    bool Add_CommandEnabled = true;
    QString All_CommandToolTip;
    bool showTooltips = true;

    // -- catalogue choices --
    QStringList standards() const;
    QStringList profiles(const char* table) const;  // "frame", "wing", "Beam"
    QStringList glassPacks() const;
    QStringList kitGroups() const;
    void DBCombo_Standart_Change(const QString& text);
    void DBCombo_Frame_Change(const QString& text);
    void DBCombo_Wing_Change(const QString& text);
    void DBCombo_Beam_Change(const QString& text);
    void DBCombo_Glazing_Change(const QString& text);
    void Kit_Group_DBCombo_Change(const QString& text);
    // The start-up's restore of the last choices, the mode and the lists.
    void restoreChoices();
    // A catalogue or glass-pack choice that its box's list does not hold
    // (deleted since) becomes empty, as the box shows it; nothing changes
    // while the list's database is not open or cannot be read.
    void dropUnlistedChoices();
    QString StandartToolTip, FrameToolTip, WingToolTip, BeamToolTip, GlazingToolTip;
    QString StdAllComment;
    std::optional<int32_t> Command_glazingColour;  // none: the button face
    QString Prototype_Label, Prototype_ToolTip;

    // -- colour and add-on lists (the empty item first) --
    void FillColorType();
    void FillColor_Descr();
    void FillSills();
    void FillBlindS();
    void FillMosquito();
    QString GetColorTypeColors(const QString& id);
    void ComTypeColor_Change(const QString& type);
    void Color_Descr_Change(const QString& colour);
    void ComboBlinds_Change(const QString& blindId);
    void ComboMosquito_Click(const QString& netId);
    QStringList ComTypeColorItems, Color_DescrItems, ComboSillItems, ComboBlindsItems, ComboMosquitoItems;
    QString ComboBlinds, ComboMosquito;  // the chosen blind and roller screen
    std::vector<PanelSill> sills;
    int32_t CommandApplyColorColour = 16777215;
    QString ComTypeColorToolTip;
    std::optional<int32_t> CommandAddBlindsColour;

    // -- hardware kits --
    // Select_H: the kits that fit the group and HardwareFilter (only reads);
    // the first is current.
    void Select_H();
    // The kit windows' refresh after they saved or closed: the same list read
    // again, with the kit that was current (the first row of its name) current
    // again and its colour kept while offered; no kit is current when it is gone.
    void requeryKits();
    int16_t HardwareFilter = 0;
    std::vector<KitRow> kits;
    int currentKit = -1;
    // DBGrid1_RowColChange: the details of kits[row].
    void DBGrid1_RowColChange(int row);
    QString TextComment;
    QString CurKitVariables;
    QString CurKitOpening;
    int txtCountWing = 1;
    PictogramStrip strip;
    void Fill_Hardware_Colors();
    void Fill_Blinds_Colors(const QString& blindId);
    void Fill_Mosquito_Colors(const QString& netId);
    QStringList Hardware_ColorItems, BlindsColorsItems, MosquitosColorsItems;
    QString Hardware_Color, BlindsColors, MosquitosColors;

    // -- add-on list and sill direction --
    void InitTreeViewAddElem(const model::Construction& c);
    void SelectFromTreeViewAddElemNode(int32_t id);
    std::vector<AddOnEntry> addOns;
    void Sill_Direction_Click();
    int16_t EvalPanelState = 0;
    // The add buttons as the drawing's selection leaves them.
    bool CommandAddSillEnabled = false, CommandAddBlindsEnabled = false, CommandAddRollScrEnabled = false;
    bool CommandAdd_HardwareEnabled = false, Sill_DirectionEnabled = true;
    QString CommandAddSillCaption = QStringLiteral("<");
    QString CommandAddSillToolTip;
    QString ComboSill;

private:
    QString lang(int id) const;
    QVariant status(const QString& key, const QVariant& def) const;
    void save(const QString& key, const QVariant& value) const;
    void commentChange(const char* table, const char* keyColumn, int langId, const QString& text,
                       const char* commentKey, const char* choiceKey, const char* failName, QString& toolTip,
                       bool standard);
    QStringList column(db::Database* d, const QString& sql) const;
    void applyColourButton();
    void applyTools();
    void fillAddOnColours(const char* table, const QString& id, QStringList& items, QString& chosen);
    void listKits();
    void refillAddOns(const char* table, QStringList& items, QString& chosen, const QStringList& colourItems,
                      QString& colour, void (OptionsPanelModel::*change)(const QString&));

    db::Database* m_catalog;
    db::Database* m_glazing;
    model::EngineLog& m_log;
    OptionsPanelHooks m_hooks;
    model::EditContext m_own;
    model::EditContext* m_ctx = &m_own;
    PanelChoice m_choice;
    PanelLayout m_layout;
};

// Kits without Composite_Flag get Composite_Flag, Handle_Flag and
// Handle_Side 0, in one transaction; true when one was changed. Throws on a
// failure (nothing then changed).
bool Kit_keys_fill(db::Database& catalog);
// The catalogue upgrade step: kits without Composite_Flag get Composite_Flag,
// Handle_Flag and Handle_Side 0, in one transaction, once per catalogue
// (marked done in propertis). True when the catalogue is in that form.
bool Kit_keys_upgrade(db::Database& catalog, const model::LogSink& log);
constexpr int kKitKeysMark = 21;

}  // namespace vx::standards

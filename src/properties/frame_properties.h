#pragma once
// The frame property window's logic (Propertis_Frame_form): the tree of a
// frame or a wing, its editors and the OK save. The node table is the
// contract: editors find a node by its key, the save maps each key back to
// the row's columns and Variables.

#include "properties/frame_sketches.h"
#include "properties/property_context.h"
#include "properties/property_save.h"
#include "properties/property_tree.h"
#include "standards/tree_menus.h"

#include "geometry/cut_dimensions.h"

#include <functional>

namespace vx::properties {

class FrameProperties {
public:
    explicit FrameProperties(PropertyContext& ctx);

    static const QString kForm;  // "Propertis_Frame_form"

    // What the build reads around the row. Without them: a wing follows its
    // own Variables, a profile deducts nothing and a wing shows only its
    // own net.
    std::function<QString(int32_t wingId)> GetFirstWingVariables;
    std::function<double(const QString& profile)> profileDimOut;
    std::function<QString(int32_t wingId, int16_t group)> GetMosquBrothersOf;

    // Public members the openers, editors and saves use.
    int32_t Selected_Frame_Id = 0;
    QString LoadedStandardID, LoadedStandardColorID;
    double Hardware_L = 0, Hardware_H = 0;
    bool FirstBrotherFlag = false;
    int16_t BradersN = 0;
    QString LoadedKitName;
    int16_t HandleSide = 0;
    QString LoadedCornerCode, CornerCode;
    int16_t Last_Selected_Frame_Type = 0;
    bool NewLoadedObj = false;
    int ChosenOpening = -1;
    QString caption;

    // The cut-dimension list the outline node shows, as stored.
    QString AdvancedList;
    // The handle sketch's controls: Handle_Center checked (a centred
    // handle), and the position typed into Handle_Poss.
    bool HandleCenter = true;
    QString HandlePoss;

    PropertyTree tree;
    ChangeFlag flag;
    SelectionMemory memory;
    Placement placement;  // the editor the last node click showed

    // What the kit, sill and net panels show beside the one-line box.
    struct Panels {
        bool kitShown = false;  // F_obkov
        QString F_Diapazon;
        bool accessShown = false;
        QString F_Access;
        bool colourShown = false;  // Hardware_Color
        QStringList colours;
        QString colourText;
        bool addOnShown = false;  // TextAddAcc and LabelSillName
        QString TextAddAcc, LabelSillName;
    };
    Panels panels;
    sketch::HandleSketch handleSketch;
    sketch::CornerSketch cornerSketch;

    void Form_Load();
    // Builds the tree for Selected_Frame_Id. False when the row is missing
    // or the build failed: OK is disabled; the nodes built so far stay.
    bool Load_Variables();
    bool saveEnabled() const { return m_loaded; }
    // Anything edited, added or removed since the tree was built.
    bool hasEdits() const;
    QString loadError() const { return m_loadError; }

    // The two-item lists: Combo1 (wing, rabbet) and Combo2 (no, yes).
    QString combo1Item(int index) const;
    QString combo2Item(int index) const;

    const Placement& TreeView2_NodeClick(int index);
    void oneLineChanged(const QString& text);  // TxtCorValSm, key release or click
    void oneLineFocusLost(const QString& text);
    void listsChanged(const QString& upper, const QString& lower);  // "C1"
    void listChanged(const QString& list);                          // "C2"
    void choiceChanged(int index);                                  // Combo1 / Combo2
    void openingChanged(int code);                                  // ImageCombo1

    // Hardware_Color chose a colour: the kit box keeps its id and takes
    // the colour, the default colour leaves the id alone; the result is
    // written into the node like a typed kit. Returns the box's new text.
    QString hardwareColorChosen(const QString& kitText, const QString& colour);

    // The kit, sill and net panels of a node click (they only show).
    void LoadObkov(const QString& kitText);
    void FillSill(const QString& sillText);
    void FillMosquito(const QString& netText);

    // The handle sketch: a press at (x, y) twips inside the panel, the
    // centre box clicked (already toggled), a position typed.
    void handlePressed(int x, int y);
    void handleCenterClicked(bool checked);
    void handlePossChanged(const QString& text);
    sketch::HandleSketch::Position handlePosition() const { return m_position; }
    sketch::Line handleBar() const { return m_bar; }
    // The corner sketch: a press steps the corner hit; elsewhere nothing.
    void cornerPressed(int x, int y);
    std::array<sketch::Line, 4> cornerLines() const { return m_cornerLines; }

    // Right button released on the tree: the menu to pop up, its items and
    // the delete caption. Any other button: none.
    enum class Menu { None, Settings, Delete };
    Menu TreeView2_MouseUp(Qt::MouseButton button, QList<standards::MenuItemState>* items = nullptr,
                           QString* deleteCaption = nullptr);
    bool settingsItemClicked(const QString& itemName);
    void deleteClicked();
    // The editors hidden (a menu is about to change the tree).
    void HideALL();

    SaveResult OK_Command_Click();
    SaveResult Save_Variables();
    // All: the tree into every selected element of the shown element's
    // family (all wing kinds for a wing), one transaction and one undo step.
    SaveResult ApplySelected_Click();
    // target 0: the selection; > 0 that row only; < 0 every row.
    SaveResult Save_Variables_toAll(int32_t target, const QList<int16_t>& kinds);

    // The Variables keys this window owns on a row: its node table and
    // menus for the row's kind and place in its group.
    static QStringList ownedKeys(const model::Element& row);

    PropertyContext& context() { return m_ctx; }

private:
    enum class Write { Ok, AllShown, AllOther };
    QString lang(int id, const QString& suffix = QStringLiteral("=")) const;
    void loadKit(const QString& kitText);
    // A sill or net of the catalogue into the add-on panel; a catalogue that
    // cannot be read is told as an error of the procedure named.
    void fillAddOn(const QString& text, const std::function<PropertyContext::BlindInfo(const QString&)>& info,
                   const char* procedure);
    int build(const model::Element& row);  // the node to select again, 0 for none
    void tellLoadFailure(const QString& description) const;
    // Why the save may not run; all: the values All passes on, edited or not.
    QString refusal(bool all = false) const;
    void writeRow(model::Element& row, Write mode) const;
    void applySizes(model::Construction& c) const;
    // False when the kit the save would spread is refused (told there).
    bool applyHardware(model::Construction& c);
    const PropertyNode* edited(const QString& key) const;
    bool handleEdited() const;
    void Fill_Poligon_Grid();
    void loadHandle(const QString& variables);
    void centreHandle();
    void syncTreeChanges();
    // The menu service's items; null without the service.
    const standards::TreeMenus* menus() const;

    PropertyContext& m_ctx;
    sketch::HandleSketch::Position m_position;
    sketch::Line m_bar;
    std::array<sketch::Line, 4> m_cornerLines = sketch::CornerSketch::laidOut();
    int16_t m_loadedHandleSide = 0;
    QString m_loadedHandlePoss;
    bool m_loadedHandleCenter = true;
    PropertyTree m_loadedTree;
    int m_loadedChanges = 0;
    // The nodes as the element shown holds them now (filled or stored).
    QList<PropertyNode> m_storedNodes;
    bool m_loaded = false;
    QString m_loadError;
};

// The items of the hardware colour list from a kit cell's text: with
// priceMode the names before "=" of its lines, else the values of its
// COLOR lines (an empty one or white named by whiteText). The default
// colour heads the list; white and repeats (without case) are left out.
QStringList FillHardwareColorList(QString text, bool priceMode, const QString& defaultColour,
                                  const QString& whiteText);

// The tree's value nodes that are Variables keys (name=value tags).
bool isFrameValueNode(const PropertyNode& n);

// The cut-dimension list: one line per piece in use, named by names
// (eight), "name: length mm; a1°; a2°" for a straight piece and
// "name: length mm; angle°; R=radius mm" for an arc, each ended by CR LF.
// An invalid result gives an empty list.
QString frameCutList(const geometry::FrameDims& dims, const QStringList& names, QChar separator);

}  // namespace vx::properties

#pragma once
// The frame property window's logic (Propertis_Frame_form): the tree of a
// frame or a wing, its editors and the OK save. The node table is the
// contract: editors find a node by its key, the save maps each key back to
// the row's columns and Variables.

#include "properties/property_context.h"
#include "properties/property_save.h"
#include "properties/property_tree.h"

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

    PropertyTree tree;
    ChangeFlag flag;
    SelectionMemory memory;
    Placement placement;  // the editor the last node click showed

    void Form_Load();
    // Builds the tree for Selected_Frame_Id. False when the row is missing
    // or the build failed: OK is disabled; the nodes built so far stay.
    bool Load_Variables();
    bool saveEnabled() const { return m_loaded; }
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

    SaveResult OK_Command_Click();
    SaveResult Save_Variables();

    PropertyContext& context() { return m_ctx; }

private:
    QString lang(int id, const QString& suffix = QStringLiteral("=")) const;
    int build(const model::Element& row);  // the node to select again, 0 for none
    QString refusal() const;
    void writeRow(model::Element& row) const;

    PropertyContext& m_ctx;
    PropertyTree m_loadedTree;
    int m_loadedChanges = 0;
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

}  // namespace vx::properties

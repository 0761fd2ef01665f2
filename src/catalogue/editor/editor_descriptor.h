#pragma once
// What one catalogue editor window is: its table and database, the boxes it
// shows and writes, the rights of New and Save with their text numbers, the
// failure literals byte for byte, and its import code. The controller runs
// every window of the family from one of these.

#include <QList>
#include <QString>
#include <QStringList>

namespace vx::catalogue {

enum class EditorDb { Catalogue, Glazing, Config };

// The flags of UserRights that guard the editors.
enum class EditorRight { None, AddDBase, ChangeDBase, AddScrapGroup, ChangeScrapGroup };

enum class FieldKind {
    Text,    // the box text as typed
    Number,  // a number (either decimal separator); a blank box stores 0
    Flag,    // a check box: "1" ticked, anything else not
};

struct EditorField {
    QString column;  // empty: a box the window composes into another column
    QString box;     // the control's name, for focus and messages
    FieldKind kind = FieldKind::Text;
    int maxLength = 0;  // 0: no limit of the window
    QString newText;    // what New puts into the box
    // A look-up list: the Id column of this table (empty: free text or the
    // fixed choices below).
    QString lookupTable;
    EditorDb lookupDb = EditorDb::Catalogue;
    QStringList choices;
    bool multiLine = false;
    bool keepOnNew = false;  // New leaves the box as it is
    // A Text column holding a number or a formula: a number is shown in the
    // system's notation, left as stored until it is edited.
    bool numberText = false;

    // --- how the window shows the box (defaults: the plain form) ---
    QString labelName;  // the label's control name (empty: no label of its own name)
    QString label;      // the label's design caption (empty: no label)
    int labelText = 0;  // its language text; a check box without labelName takes it as its caption
    QString suffixName; // a label after the box ("%", a unit)
    QString suffix;
    int suffixText = 0;
    int toolTipText = 0;  // shown while tool tips are on
    QString toolTip;      // a fixed tool tip, when toolTipText is 0
    QString panel;        // the tab page or frame the box sits in (EditorPanel::name)
    bool hidden = false;  // loaded and saved, never shown
    bool colour = false;  // a Number box holding an RGB colour, chosen with the colour dialog
};

// A tab page or a frame of a window; fields and other panels name it.
struct EditorPanel {
    QString name;    // its control name: "SSTab1(0)", "Frame1"
    QString tabs;    // the tab control it is a page of ("SSTab1"); empty: a frame
    QString design;  // the design caption or tab title
    int text = 0;    // its language text
    QString parent;  // the panel it sits in; empty: the window's box column
    bool border = true;  // a frame drawn without a border when false
    bool row = false;    // its boxes side by side (a frame without a border)
};

// A control of the window other than a box (a button, the list) that has a
// language caption or tool tip.
struct EditorControlText {
    QString control;
    int caption = 0;
    int toolTipText = 0;
    QString toolTip;  // fixed, when toolTipText is 0
};

// A box bound to a column; newText (UTF-8) is what New puts into it.
inline EditorField field(const char* column, const char* box, FieldKind kind = FieldKind::Text, int maxLength = 0,
                         const char* newText = "")
{
    EditorField f;
    f.column = QString::fromLatin1(column);
    f.box = QString::fromLatin1(box);
    f.kind = kind;
    f.maxLength = maxLength;
    f.newText = QString::fromUtf8(newText);
    return f;
}

// A box choosing from the Id column of a table.
inline EditorField lookup(const char* column, const char* box, const char* table,
                          EditorDb db = EditorDb::Catalogue)
{
    EditorField f = field(column, box);
    f.lookupTable = QString::fromLatin1(table);
    f.lookupDb = db;
    return f;
}

struct EditorLiterals {
    QString formLoad;
    QString pick;
    QString newClick;
    QString save;
    QString unload;  // empty: a failing purge is reported as "Error Form_Unload - "
    QString import;
    QString order;  // a sort button's reading of its lists (empty: the pick's)
};

struct EditorDescriptor {
    QString window;  // the form's name: language texts are looked up under it
    QString table;
    EditorDb db = EditorDb::Catalogue;
    // The other tables the purge empties of marked rows, after table.
    QStringList alsoPurged;
    bool grid = false;  // a grid window (the list otherwise)
    QList<EditorField> fields;  // fields[0] is the Id box
    bool trimId = false;
    EditorRight newRight = EditorRight::None;
    int newText = 0;
    EditorRight saveRight = EditorRight::None;
    int saveText = 0;
    int importCode = 0;  // 0: the window has no import
    int importText = 0;
    EditorLiterals literals;
    bool markMovesFocus = true;
    int helpDialogText = 0;  // the title of the help file dialog
    bool purges = true;    // false: another list of the window purges this table
    int duplicateText = 0; // a repeated Id: the Id followed by this text (0: the Save literal)

    // --- the window's look (defaults: the plain form) ---
    // true: a box has only the label its field names; false: every box is
    // labelled with its column, as before the windows had texts of their own.
    bool ownLabels = false;
    QString importButton;  // the import button's control name (empty: "Comimport2")
    QList<EditorPanel> panels;
    // Boxes and panels in the order the window lays them out; the rest
    // follow in the order of fields.
    QStringList placement;
    QList<EditorControlText> controlTexts;
    QStringList sketches;      // the profile sketches by key ("Frame", "S_Frame", ...)
    QStringList sketchPanels;  // the panel each sketch is drawn in
    bool saveMovesFocus = true;   // Save first puts the focus into the Id box
    bool failureNumber = false;   // New and Save failures end with the error number
    int colourDialogText = 0;     // the colour dialog's title
    // The locked box TextChangeID lists the report ids of the shown row's Id
    // and of each of its colour codes (the profile and accessory windows).
    bool changeIdBox = false;

    int fieldIndex(const QString& column) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).column.compare(column, Qt::CaseInsensitive) == 0 || fields.at(i).box == column)
                return i;
        return -1;
    }
};

}  // namespace vx::catalogue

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

    int fieldIndex(const QString& column) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).column.compare(column, Qt::CaseInsensitive) == 0 || fields.at(i).box == column)
                return i;
        return -1;
    }
};

}  // namespace vx::catalogue

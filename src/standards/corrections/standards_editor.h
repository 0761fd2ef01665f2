#pragma once
// The standards window without its widgets: the list of standards of the
// catalogue, the tree of the current one, and New, Save and Delete.
//
// Each Save and Delete is one transaction: a failure changes no row and
// refreshes nothing. Names are trimmed; a name that another row holds
// (letter case ignored) is refused; a save finds its row by the name it
// was loaded with.

#include "standards/corrections/standard_tree.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::model {
class Construction;
}

namespace vx::standards::corrections {

struct EditorRights {
    bool addStandard = true;     // New, Import, Save
    bool changeStandard = true;  // Delete, Save
};

// Message numbers of the standards window.
enum EditorText : int {
    kTextImportRefused = 90,
    kTextNewRefused = 91,
    kTextDeleteRefused = 92,
    kTextDeleteQuestion = 93,
    kTextSaveRefused = 96,
    kTextNameEmpty = 260,
    kTextNameTooLong = 261,
    kTextNameTaken = 262,
    kTextCoefficientNotNumber = 263,
    kTextRowGone = 264,
    kTextCatalogueLocked = 265,
    kTextSaveFailed = 266,
    kTextDeleteFailed = 267,
    kTextUnshownParts = 268,
    kTextImportNotAvailable = 269,
    kTextUpdateNoClosingTag = 270,
    kTextUpdateWingWithoutGroup = 271,
    kTextUpdateFailed = 272,
    kTextValueNotNumber = 273,
    kTextUpdateQuestion = 97,
};

// The catalogue import of standards; until it is built, Import says so.
class StandardsImport {
public:
    virtual ~StandardsImport() = default;
    // Opens the import of standards; false when it is not available.
    virtual bool open() = 0;
};

class StandardsEditor {
public:
    struct Hooks {
        std::function<void(const QString&)> log;       // LogMessage, code 0
        std::function<bool(const QString&)> confirm;   // OK / Cancel question; true: OK
        std::function<void()> standardsChanged;        // the options panel re-reads its list
    };

    StandardsEditor(vx::db::Database& catalog, EditorRights rights, Labels labels, Hooks hooks);

    // Re-reads the list and makes its first row current (the window's load).
    void reload();
    // Re-reads the list after another window changed the table (the
    // catalogue import): the standard being edited stays current with its
    // edits while its stored row is as it was loaded; a row that changed is
    // loaded again. False when the edits were given up.
    bool refreshList();
    // The price list renamed an accessory in the stored standards: the text
    // being edited, edits included, is rewritten the same way, so that a
    // Save keeps the new id. True when the loaded text changed.
    bool rewriteLoaded(const std::function<QString(const QString&)>& rewrite);
    const QStringList& names() const { return m_names; }
    int currentRow() const { return m_row; }
    // The list's row change: loads the row into the tree and the boxes.
    // Ends the new-standard state.
    void selectRow(int row);

    StandardTree& tree() { return m_tree; }
    const StandardTree& tree() const { return m_tree; }
    bool isNew() const { return m_isNew; }
    QString currentName() const { return m_loadedName; }

    // The standard's name as the root node carries it.
    QString name() const;
    void setName(const QString& name);
    QString comment() const { return m_comment; }
    void setComment(const QString& c) { m_comment = c; }
    QString coefficientText() const { return m_coefficient; }
    void setCoefficientText(const QString& t) { m_coefficient = t; }
    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString& f) { m_helpFile = f; }
    // The stored help_file_name of the current row (Show picture uses it).
    QString storedHelpFile() const { return m_storedHelpFile; }

    // A new standard from the current row's name and stored comment, with
    // no rules; the coefficient and picture stay as shown. Without rows the
    // root is "New Name".
    bool newStandard();
    bool save();
    bool deleteCurrent();
    bool import(StandardsImport* importer);
    // Update from construction: the objects the construction shows replace
    // those of the stored text of the current row, in one transaction; the
    // tree is read again. Needs both rights.
    bool update(const vx::model::Construction& construction);

    // The last message given to the user (refusals, failures).
    QString lastMessage() const { return m_message; }

private:
    void say(int number, const QString& detail = QString());
    void readNames();
    // comment, help_id_f, help_file_name and Corrections of the row; empty when none.
    QVariantList storedRow(const QString& name);

    vx::db::Database& m_db;
    EditorRights m_rights;
    Labels m_labels;
    Hooks m_hooks;
    StandardTree m_tree;
    QStringList m_names;
    int m_row = -1;
    bool m_isNew = false;
    QString m_loadedName;  // Name of the row the tree was loaded from
    QString m_comment;
    QString m_storedComment;  // comment of the row the tree was loaded from
    QVariantList m_storedRow;  // that row's columns as loaded
    QString m_coefficient;
    QString m_helpFile;
    QString m_storedHelpFile;
    QString m_message;
};

}  // namespace vx::standards::corrections

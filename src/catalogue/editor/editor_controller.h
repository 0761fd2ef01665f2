#pragma once
// The one controller of every catalogue editor window: Form_Load, picking a
// row, New, Save, the delete mark, the import button and the purge on
// Form_Unload. The window is a thin view over it; a test drives it without
// a display.
//
// Beyond the former windows it guards every write with the window's right,
// runs each write in one transaction, re-reads the edited row inside that
// transaction and refuses the Save when a column it writes changed since the
// row was shown, and never rewrites a stored row's Id.

#include "catalogue/editor/editor_descriptor.h"
#include "catalogue/editor/editor_list_model.h"

#include <QMap>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace vx::common {
struct OfficeContext;
struct ProgramState;
}
namespace vx::db {
class Database;
class DbError;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::catalogue {

class EditorController;

struct EditorServices {
    vx::common::ProgramState* state = nullptr;
    // LogMessage with an empty element text and the context flag on.
    std::function<void(const QString& message, int32_t code)> log;
    std::function<QString(const QString& window, int number)> langText;
    vx::ui::Dialogs* dialogs = nullptr;
    // The catalogue import window: shown with this code and its LoadOlddb
    // called. Empty while that window is not built.
    std::function<void(int importCode, EditorController& caller)> openImport;
    // The geometry's cached profile of a kind (its ProfileSlot) is emptied.
    std::function<void(int profileSlot)> clearProfileSlot;
    // A trace line put on top of the message window (not the event log).
    std::function<void(const QString& line)> trace;
    // The office context a workbook import reads through (null: none).
    vx::common::OfficeContext* office = nullptr;
    // ShowCAD.CADShow: the catalogue item's drawing by its bare file name.
    std::function<void(const QString& fileName)> CADShow;
    // The options panel's profile list of a table (Frame, wing, Beam) chooses id.
    std::function<void(const QString& table, const QString& id)> chooseInPanel;
    // The options panel's list over table (Frame, wing, Beam, ColorType) is read again.
    std::function<void(const QString& table)> requeryPanel;
    // A window rewrote rows that other open editors show (a group's
    // repricing): they read them again.
    std::function<void()> storedRowsChanged;

    void logMessage(const QString& message) const
    {
        if (log)
            log(message, 0);
    }
    QString text(const QString& window, int n) const { return langText ? langText(window, n) : QString(); }
};

// The texts of the framework's own refusals, under this window name.
inline constexpr const char* kEditorTexts = "Catalogue_editor";

class EditorController {
public:
    EditorController(EditorDescriptor descriptor, EditorServices services);
    ~EditorController();
    EditorController(const EditorController&) = delete;
    EditorController& operator=(const EditorController&) = delete;

    void Form_Load();
    void pick(int row);  // DBList1_Click / DBGrid1_RowColChange
    void Command_new_Click();
    bool Command_Save_Click();
    void Check1_Click();  // toggles the delete mark
    void importClick();
    bool Form_Unload();

    // --- what the window shows ---
    const EditorDescriptor& descriptor() const { return m_d; }
    const EditorServices& services() const { return m_s; }
    EditorListModel& list() { return *m_list; }
    int currentRow() const { return m_current; }
    QString box(const QString& column) const;
    void setBox(const QString& column, const QString& text);
    QStringList boxes;  // one per descriptor field
    bool mark = false;
    bool NewRecord = false;
    QString focus;
    // The report ids of the shown row (descriptor().changeIdBox), refreshed
    // when a row is shown and after a Save.
    QString TextChangeID;
    // The look-up lists read by Form_Load, by field index.
    QMap<int, QStringList> lookups;
    // The key of the shown stored row as it was read.
    const QString& shownKey() const { return m_shownKey; }
    // A column of the shown row as stored (not as typed into its box).
    QVariant shownValue(const QString& column) const { return m_shownValues.value(column); }
    // Whether box i differs from what the shown row put into it (every box
    // of a new row counts as edited). A box left as shown is saved as stored.
    bool edited(int i) const;
    bool edited(const QString& column) const { return edited(m_d.fieldIndex(column)); }
    // Something typed or chosen since the row (or New's empty record) was
    // shown, that no Save has stored yet: a box or the delete mark.
    bool hasUnsavedEdits() const;
    // A list box's text the user changed to one its list lacks (a currency
    // off the list) is refused at the box; a stored text left as shown passes.
    bool checkListed(const QString& column);

    // --- the window's own steps ---
    // Checks run by Save after the right and before anything is written;
    // false stops the Save (the check has reported).
    std::function<bool(EditorController&)> check;
    // Extra columns of the written row: stored is the row as re-read in
    // the transaction (empty for a new row).
    std::function<void(EditorController&, const QVariantMap& stored, QVariantMap& values)> compose;
    // Extra columns read with a picked row, and how they fill the boxes.
    QStringList extraColumns;
    std::function<void(EditorController&, const QVariantMap& row)> shown;
    std::function<void(EditorController&)> newDefaults;
    // The user changed a list box (the window then shows the boxes again).
    std::function<void(EditorController&, const QString& box)> boxChanged;
    // After a stored Save (isNew: the row was added) and after a purge that ran.
    std::function<void(EditorController&, bool isNew)> saved;
    std::function<void(EditorController&)> purged;
    // A double click on the list (DBGrid1_DblClick).
    std::function<void(EditorController&)> listDoubleClick;

    // The list's order and shown column (empty: stored order, the Id);
    // setListOrder requeries the list and keeps the shown row. A failure is
    // reported with literal (empty: the pick's).
    void setListOrder(const QString& orderBy, const QString& display, const QString& literal = QString());
    // The list read again in its order; the boxes, the shown row and the
    // new state stay as they are (what the user is typing is kept).
    void requeryList() { setListOrder(m_orderBy, m_display); }
    // The look-up lists of these columns read again, as Form_Load reads them.
    void requeryLookups(const QStringList& columns, const QString& literal = QString());
    // Another part rewrote this column in every stored row (an accessory
    // renamed): the shown row's stored value and its box follow, and what
    // was typed into the box is rewritten alike, so that a Save neither
    // brings the old text back nor is refused as a change by someone else.
    void columnRewritten(const QString& column, const std::function<QString(const QString&)>& rewrite);
    const QString& listOrder() const { return m_orderBy; }

    // The colour dialog of a colour box (ColorBox_Click): it starts on the
    // colour last chosen in it while the window is open; OK puts the chosen
    // RGB number into the box, Cancel changes nothing. Only Save writes it.
    bool chooseColour(const QString& column);
    int lastChosenColour = -1;  // none yet

    // Helpers for the windows' checks.
    vx::db::Database* database() const;  // the window's database, or null
    bool refuse(const QString& message, const QString& box);
    QString text(int n) const { return m_s.text(m_d.window, n); }
    QString editorText(int n) const { return m_s.text(QString::fromLatin1(kEditorTexts), n); }
    bool granted(EditorRight right) const;

private:
    void readKeys();
    // The ids of a list box's table, in stored order.
    QStringList readLookup(const EditorField& f) const;
    void showRow(const QString& key);
    QStringList writtenColumns() const;
    QVariantMap rowValues(const QVariantMap& stored);
    QVariantMap readRow(vx::db::Database& db, const QString& key, const QStringList& columns) const;
    void fail(const QString& literal, const QString& description);
    void showChangeId(const QString& id, const QString& colourText);

    EditorDescriptor m_d;
    EditorServices m_s;
    std::unique_ptr<EditorListModel> m_list;
    int m_current = -1;
    QString m_shownKey;
    QVariantMap m_shownValues;  // the stored values of the written columns
    QStringList m_shownBoxes;   // the boxes as the shown row filled them
    QStringList m_newBoxes;     // the boxes as New filled them
    bool m_shownMark = false;   // the mark as the shown row or New set it
    QString m_orderBy;
    QString m_display;
};

// The former run time's error number of a database failure (3022 for a
// repeated key and so on), for the failure lines that end with it.
int errorNumber(const vx::db::DbError& e);

// Whether a typed text is a plain number with either decimal separator and
// an optional sign; blanks around it are allowed.
bool isNumberText(const QString& text);

// A stored text that is a plain number, as the system writes numbers
// ("42.00" -> "42", "0.5" -> "0,5" under a decimal comma); any other text
// (a formula, an empty box) as it stands.
QString numberTextShown(const QString& stored);

}  // namespace vx::catalogue

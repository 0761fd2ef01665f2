#pragma once
// The window of every catalogue editor: the list of the table's keys, a box
// per field of its descriptor, and the New, Save, delete-mark and import
// buttons. A thin view: the controller holds the state and does the work.

#include "catalogue/editor/editor_controller.h"
#include "platform/ui/window_keys.h"

#include <QMap>
#include <QWidget>

class QAbstractButton;
class QFormLayout;
class QLabel;
class QListView;
class QPlainTextEdit;
class QTabWidget;
class QLayout;
class QToolButton;
class QVBoxLayout;

namespace vx::catalogue {

class ProfileSketchView;

class CatalogueEditorWindow : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    explicit CatalogueEditorWindow(std::unique_ptr<EditorController> controller, QWidget* parent = nullptr);
    ~CatalogueEditorWindow() override;

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    EditorController& controller() { return *m_c; }
    QListView* list() const { return m_list; }
    // The box of a field by its column or control name.
    QWidget* boxWidget(const QString& name) const;
    QToolButton* Command_new() const { return m_new; }
    QToolButton* Command_Save() const { return m_save; }
    QToolButton* Check1() const { return m_mark; }
    QToolButton* importButton() const { return m_import; }
    QToolButton* ComOpen() const { return m_comOpen; }
    QToolButton* Command1() const { return m_help; }
    // The locked box of the shown row's report ids (null: the window has none).
    QPlainTextEdit* TextChangeID() const { return m_changeId; }

    // A record typed or changed and not saved; Esc asks before it goes.
    bool hasUnsavedEdits() const override { return m_c->hasUnsavedEdits(); }
    // Save, as the Save button runs it: false when refused or failed.
    bool applyEdits() override;

    // Shows the controller's state; the window calls it after every action.
    void refresh();
    // Another window changed the stored rows (an import): the list and the
    // shown row are read again, unless the user has typed something unsaved.
    void reloadStored();
    // The load run again on the open window (after an import it started),
    // with what is typed taken first so that the load keeps it.
    void loadAgain() { run([this] { m_c->Form_Load(); }); }
    // SetFormLanguage: the caption, the labels, page titles and frames from
    // the language texts, the tool tips while they are on (all of them
    // emptied otherwise), and the program's font.
    void setFormLanguage();
    // The label before a box and the one after it (null: none).
    QLabel* labelOf(const QString& box) const;
    QLabel* suffixOf(const QString& box) const;
    // A tab control or a panel (tab page or frame) by its name.
    QTabWidget* tabControl(const QString& name) const { return m_tabs.value(name); }
    QWidget* panel(const QString& name) const { return m_panels.value(name); }
    // The profile sketches, in the order of the descriptor's keys.
    const QList<ProfileSketchView*>& sketches() const { return m_sketches; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // Notes the list's row as a press on it begins.
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Room under the buttons for a window's own controls.
    void addBelow(QLayout* layout);
    void run(const std::function<void()>& action);
    // A window's own visibility rules, run at the end of every refresh.
    virtual void showState() {}
    // The language text n, or design when the language has none.
    QString langOr(int n, const QString& design) const;

private:
    void collect();  // the boxes' texts into the controller
    void showUnitLine();
    void showSketches();  // the sketches follow the dimension boxes

    std::unique_ptr<EditorController> m_c;
    QListView* m_list = nullptr;
    QList<QWidget*> m_boxes;
    QList<QWidget*> m_labels;  // one per field, null where it has none
    QList<QLabel*> m_suffixes; // one per field, null where it has none
    QMap<QString, QTabWidget*> m_tabs;
    QMap<QString, QWidget*> m_panels;
    QMap<QString, QFormLayout*> m_panelForms;
    QList<ProfileSketchView*> m_sketches;
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_mark = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_comOpen = nullptr;
    QToolButton* m_help = nullptr;
    QPlainTextEdit* m_changeId = nullptr;
    bool m_refreshing = false;
    int m_rowAtPress = -1;  // the list's current row when a press on it began
    QVBoxLayout* m_right = nullptr;
};

}  // namespace vx::catalogue

#pragma once
// The window of every catalogue editor: the list of the table's keys, a box
// per field of its descriptor, and the New, Save, delete-mark and import
// buttons. A thin view: the controller holds the state and does the work.

#include "catalogue/editor/editor_controller.h"

#include <QWidget>

class QAbstractButton;
class QListView;
class QLayout;
class QToolButton;
class QVBoxLayout;

namespace vx::catalogue {

class CatalogueEditorWindow : public QWidget {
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

    // Shows the controller's state; the window calls it after every action.
    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Room under the buttons for a window's own controls.
    void addBelow(QLayout* layout);
    void run(const std::function<void()>& action);

private:
    void collect();  // the boxes' texts into the controller
    void showUnitLine();

    std::unique_ptr<EditorController> m_c;
    QListView* m_list = nullptr;
    QList<QWidget*> m_boxes;
    QList<QWidget*> m_labels;
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_mark = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_comOpen = nullptr;
    QToolButton* m_help = nullptr;
    bool m_refreshing = false;
    QVBoxLayout* m_right = nullptr;
};

}  // namespace vx::catalogue

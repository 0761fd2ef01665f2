#pragma once
// Adm_Standart_form: the standards window. A thin view over StandardsEditor:
// the list of standards, the standard tree and the value panel of the
// selected node. The pop-up menus of the tree come from the tree menu
// service through TreeMenuService; until that service exists the right
// click shows nothing.

#include "standards/corrections/standards_editor.h"
#include "standards/corrections/tree_menus.h"
#include "standards/corrections/value_panel.h"

#include "model/working_table.h"

#include <QHash>
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::standards::editor {

using corrections::StandardsEditor;
using corrections::StandardTree;
using corrections::TreeNode;

// The pop-up menus of the standard tree; the tree menu service implements it.
class TreeMenuService {
public:
    virtual ~TreeMenuService() = default;
    // Pops menu (its submenu, captions and enabled items) for node at a
    // global position; the chosen item edits the tree. Returns true when the
    // tree changed.
    virtual bool popUp(StandardTree& tree, TreeNode& node, const corrections::TreeMenu& menu,
                       const QPoint& globalPos) = 0;
};

struct StandardsWindowServices {
    vx::db::Database* catalog = nullptr;
    corrections::EditorRights rights;
    corrections::Labels labels;  // LangText of the window
    StandardsEditor::Hooks hooks;
    std::function<void(const QString& fileName)> showPicture;  // CADShow
    // The main window's picture of a key ("OverlapU", "Rabbet" ...) drawn to
    // a size; unset or "empty": no picture.
    std::function<QImage(const QString& key, const QSize& size)> explanatoryPicture;
    std::function<QString(const QString& title)> choosePicture;  // a file name, empty when cancelled
    std::function<void(const QString& name)> chooseStandard;     // the options panel's chosen standard
    // The open module's construction as Working_table holds it; none when no module is open.
    std::function<std::optional<vx::model::Construction>()> construction;
    corrections::StandardsImport* importer = nullptr;
    TreeMenuService* menus = nullptr;
    bool showTooltips = true;
};

class CornerWidget;

class Adm_Standart_form : public QWidget {
    Q_OBJECT
public:
    explicit Adm_Standart_form(StandardsWindowServices services, QWidget* parent = nullptr);
    ~Adm_Standart_form() override;

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    StandardsEditor& editor() { return *m_editor; }
    // The load sequence: re-reads the list and shows its first row.
    void Form_Load();
    // The list read again after another window changed it (the catalogue
    // import): the standard being edited, its edits and the node shown stay
    // while its stored row is unchanged.
    void refreshList();
    // An accessory renamed in the stored standards: the standard shown
    // follows, its edits, open nodes and the node shown staying.
    void accessoriesRenamed(const std::function<QString(const QString&)>& rewrite);
    // Selects the tree node with this key as a click would.
    bool selectNode(const QString& key);
    QString LastSelectedNodKey() const { return m_shownKey; }

    QTableWidget* DBGrid1 = nullptr;
    QTreeWidget* TreeView2 = nullptr;
    QLabel* Label19 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* TxtCorValSm = nullptr;
    QPlainTextEdit* TxtCorVal = nullptr;
    QPlainTextEdit* TxtCorVal2 = nullptr;
    QLabel* LabelAddAccessories = nullptr;
    QLabel* Image1 = nullptr;
    CornerWidget* Frame1 = nullptr;
    QPlainTextEdit* CommentShow = nullptr;
    QLineEdit* koefDog = nullptr;
    QLabel* koefDogLabel1 = nullptr;
    QLabel* koefDogLabel2 = nullptr;
    QGroupBox* FrameHelp = nullptr;
    QLineEdit* HelpFile = nullptr;
    QToolButton* Open_List2 = nullptr;
    QToolButton* Command_new = nullptr;
    QToolButton* Save_Command = nullptr;
    QToolButton* Del_Command = nullptr;
    QToolButton* Command1 = nullptr;
    QToolButton* ComImport1 = nullptr;
    QToolButton* Update_Command = nullptr;
    QLabel* LabelUnshown = nullptr;  // the stored text holds parts the tree cannot show

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetFormLanguage();
    void showList();
    // Refills the tree from the editor's; keepOpen: the same standard after
    // an edit, whose opened branches stay open.
    void showTree(bool keepOpen = false);
    void HideValuePanel();
    void showExplanation(const QString& key);
    void nodeSelected();
    // keepOpen: the row shown is read again after a save or an update.
    void rowChanged(int row, bool keepOpen = false);
    TreeNode* shownNode() const;
    void refreshItem(const TreeNode& node);
    void oneLineEdited(const QString& text);
    void oneLineLeft();
    void multiLineEdited(bool firstBox);
    void choiceMade(QComboBox* box, int item);
    void cornerClicked(int x, int y);
    void treeMenu(const QPoint& pos);
    QString text(int n, const QString& suffix = QString()) const;

    StandardsWindowServices m_services;
    std::unique_ptr<StandardsEditor> m_editor;
    QHash<QString, QTreeWidgetItem*> m_items;
    QString m_shownKey;   // key of the node the value panel shows
    QString m_shownText, m_shownTag;  // that node's display text and value when it was shown
    bool m_filling = false;
    bool m_treeKeys = false;  // the tree's selection moves by the keyboard
    bool m_pressOnCurrent = false;  // the mouse was pressed on the node already selected
};

// The corner-joint widget: two squares and the four corner lines.
class CornerWidget : public QWidget {
    Q_OBJECT
public:
    explicit CornerWidget(QWidget* parent);
    void setCode(const QString& code);
    QString code() const { return m_code; }
    std::function<void(int x, int y)> clicked;  // in twips

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString m_code;
    corrections::CornerGeometry m_geometry;
    std::array<corrections::CornerLine, 4> m_lines{};
};

}  // namespace vx::standards::editor

/*
 * Declares a widget that owns its model and the picture the model draws previews into, and offers
 * the controls through accessors. Actions pass from the controls to the model, and refresh brings
 * the model's state back to the controls.
 */
#pragma once
// Open_offerta_Form: the module dialog (Open, Save as, Prototype, Delete), a
// thin view over OpenOfferModel; the preview is drawn from the saved rows
// into an image beside the tree.

#include "offers/module_dialog.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QFrame;

namespace vx::db {
class Database;
}

namespace vx::offers {

class Open_offerta_Form : public QWidget {
    Q_OBJECT
public:
    // services.preview is set by the window (its own picture).
    Open_offerta_Form(ModuleDialogServices services, int16_t mode, QWidget* parent = nullptr);
    ~Open_offerta_Form() override;

    // CustomizeWindowHint replaces the default title-bar set, so no minimise or maximise button is
    // asked for.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    OpenOfferModel& model() { return *m_model; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QLineEdit* Text2() const { return m_offer; }
    QLineEdit* Text3() const { return m_module; }
    QPushButton* OK_Command() const { return m_ok; }
    QLabel* offerLabel() const { return m_offerLabel; }
    QLabel* moduleLabel() const { return m_moduleLabel; }
    QToolButton* Preview_Check() const { return m_previewCheck; }
    QLabel* Preview_Picture() const { return m_picture; }
    void OK_Command_Click();
    // Overwrites both number boxes with the model's text.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Picture;
    void showTree();
    void showPicture();
    void takeFields();

    // Keep this declared before m_model: members are destroyed in reverse order, so the picture
    // outlives the model that holds a plain pointer to it.
    std::unique_ptr<Picture> m_preview;
    std::unique_ptr<OpenOfferModel> m_model;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_offer = nullptr;
    QLineEdit* m_module = nullptr;
    QLabel* m_offerLabel = nullptr;
    QLabel* m_moduleLabel = nullptr;
    QPushButton* m_ok = nullptr;
    QToolButton* m_previewCheck = nullptr;
    QFrame* m_frame = nullptr;
    QLabel* m_picture = nullptr;
    QScrollBar* m_scroll = nullptr;
    // True while controls are being set from the model; handlers that would answer those changes
    // return at once.
    bool m_refreshing = false;
};

}  // namespace vx::offers

#pragma once
// A report window of one selection tree, a comment box and one run button
// over its model (Compare offers, Extended price). Thin: every rule is in the
// model; this shows its state and forwards the user's clicks. The windows
// differ only in their model, the button's picture and the comment box's tip.

#include <QList>
#include <QStyle>
#include <QWidget>
#include <memory>
#include <utility>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::reports {

// What sets one such window apart from the other.
struct ReportTreeWindowLook {
    QStyle::StandardPixmap runIcon;  // the picture of the run button
    int commentTip;                  // text number of the comment box's tip
    bool clearComment;               // empty the comment box once the tree is shown
    bool captionColouredSelection;   // the selection label in the active caption's colour
};

// Built for CompareOffersModel and ExtendedPriceModel (report_tree_window.cpp).
template <class Model>
class ReportTreeWindow : public QWidget {
public:
    using Run = decltype(std::declval<Model&>().Gen_Comm_MouseDown());

    // Fixed dialog border, no minimise or maximise button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    Model& model() { return *m_model; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QLabel* Label1() const { return m_label1; }
    QPushButton* Gen_Comm() const { return m_run; }
    // What the last press of the button came to.
    const Run& lastRun() const { return m_lastRun; }

protected:
    // showTips: ShowTooltips; fontName: FontName, for every control.
    ReportTreeWindow(std::unique_ptr<Model> model, const ReportTreeWindowLook& look, bool showTips,
                     const QString& fontName, QWidget* parent);
    ~ReportTreeWindow() override;

private:
    void fillTree();
    void showTicks();
    void nodeChanged(QTreeWidgetItem* item);
    void nodeClicked(QTreeWidgetItem* item);
    void runReport();

    std::unique_ptr<Model> m_model;
    QLabel* m_label3 = nullptr;
    QLabel* m_label1 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QPushButton* m_run = nullptr;
    QList<QTreeWidgetItem*> m_items;  // by node index
    Run m_lastRun;
    bool m_filling = false;
};

}  // namespace vx::reports

#pragma once
// Debug_form: the message window, newest line on top. A plain widget the main
// window hosts as an MDI child.

#include <QWidget>

class QPlainTextEdit;

namespace vx::common {

struct ProgramState;
class DebugFormModel;

class Debug_form : public QWidget {
    Q_OBJECT
public:
    Debug_form(ProgramState& state, DebugFormModel& model, QWidget* parent = nullptr);

    // A sizable window without minimise and maximise buttons; the host
    // passes these to QMdiArea::addSubWindow. In the work area only a frame
    // with the system menu hint draws its Close button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    QPlainTextEdit* Message_Text() const { return m_text; }

    // Places the window along the bottom of a main window of this size
    // (height 2000 twips, full width less 450, 1120 twips above the bottom).
    void placeIn(const QSize& mainWindowSize);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void layoutText();
    void onLineAdded(const QString& line);

    DebugFormModel& m_model;
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace vx::common

#pragma once
// About_frm: the program's name, version and a button to the maker's site.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace vx::common {

struct ProgramState;

struct ProgramVersion {
    int major = 17;
    int minor = 0;
    int revision = 60;
};

// The window's texts, built from the language texts.
QString aboutCaption(const ProgramState& state);
QString aboutVersionText(const ProgramState& state, const ProgramVersion& version = {});

class About_frm : public QWidget {
    Q_OBJECT
public:
    // webAddress: the maker's home page (a setting of the shell);
    // openBrowser: the main window's browser opener.
    About_frm(const ProgramState& state, const QString& webAddress,
              std::function<void(const QString&)> openBrowser, QWidget* parent = nullptr);

    // A fixed window without minimise and maximise buttons. In the main
    // window's work area only a frame with the system menu hint draws its
    // Close button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

    QLabel* Label5() const { return m_label5; }
    QPushButton* Command1() const { return m_command1; }
    QPushButton* Command2() const { return m_command2; }

protected:
    // The background picture: the program's name over a drawn window.
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label5 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QString m_webAddress;
    std::function<void(const QString&)> m_openBrowser;
};

}  // namespace vx::common

#pragma once
// InfoForm: the module information window, one scrolling text box that the
// drawing refreshes after every drawing of the module while it is open.

#include <QVariant>
#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace vx::standards {

// Where the window opens (twips): the stored place, moved to the middle of
// the main window when the designed size would not fit, never negative;
// then the stored size.
struct InfoFormPlacement {
    double left = 1, top = 1, width = 3060, height = 6690;
    bool operator==(const InfoFormPlacement&) const = default;
};
InfoFormPlacement infoFormPlacement(const std::function<QVariant(const QString&, const QVariant&)>& getStatus,
                                    double mainWidth, double mainHeight);

class InfoForm : public QWidget {
public:
    explicit InfoForm(QWidget* parent = nullptr);

    // A sizable tool window: a close box, no minimise or maximise box.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // The module information text; unset or an empty module: the box stays empty.
    std::function<QString()> moduleInfo;
    std::function<bool()> moduleOpen;
    std::function<void(const QString&)> logError;
    // Form_Unload: the window is closed.
    std::function<void()> onUnload;

    // LoadModInfo: the text again from the module's rows.
    void LoadModInfo();
    QPlainTextEdit* Text1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_shown;  // the text last put into the box
};

}  // namespace vx::standards

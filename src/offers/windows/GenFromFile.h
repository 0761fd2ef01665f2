/*
 * Holds the import model by value and gives access to it and to the import, open and log controls,
 * so a caller can drive the window through the objects the user sees. The open-file dialog comes
 * in as a callback that returns a path or an empty string.
 */
#pragma once
// GenFromFile: the command-file import window, a thin view over
// GenFromFileModel.

#include "offers/build/gen_from_file.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx::offers {

class GenFromFile : public QWidget {
    Q_OBJECT
public:
    // chooseFile: the open-file dialog (title); empty when cancelled.
    GenFromFile(OfferBuildHost& host, GenFromFileServices services, std::function<QString(const QString&)> chooseFile,
                QWidget* parent = nullptr);

    // CustomizeWindowHint drops the default title-bar set, so only the title, system menu and
    // close button listed here are asked for.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    // The reference is into the widget itself and ends with it.
    GenFromFileModel& model() { return m_model; }
    QPushButton* CommandImport() const { return m_import; }
    QPushButton* Open_List2() const { return m_open; }
    QPlainTextEdit* TextLog() const { return m_log; }
    void SetFormLanguage();
    void ClearToolTips();
    void Open_List2_Click();
    void CommandImport_Click();

private:
    void show_();
    void take();

    GenFromFileModel m_model;
    std::function<QString(const QString&)> m_chooseFile;
    QLabel* m_label2 = nullptr;
    QLabel *m_label1 = nullptr, *m_label3 = nullptr, *m_label4 = nullptr;
    QLineEdit *m_offer = nullptr, *m_client = nullptr, *m_comment = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QPushButton *m_import = nullptr, *m_open = nullptr;
};

}  // namespace vx::offers

#pragma once
// Restore: at a user's first start, lists the settings backups of the Util
// folder and imports the one the user chooses; the program then ends so that
// the next start runs with the restored settings.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vx::ui {
class Dialogs;
}
namespace vx::settings {
struct SettingEntry;
}

namespace vx::common {

struct ProgramState;
class UserSettings;
class MessageLog;

struct BackupEntry {
    QString text;  // stamp, " - ", the file's date and time
    QString key;   // "F1" and the file name
    QString path;  // the full path
    QDateTime changed;  // the file's last change
};

class RestoreLogic {
public:
    RestoreLogic(const ProgramState& state, UserSettings& settings, MessageLog* log,
                 vx::ui::Dialogs& dialogs);

    // The backups ("duVx11_*.txt") of the Util folder, in directory order.
    QList<BackupEntry> Load_From_DB() const;
    // OK with no backup chosen: the window's instruction, in a box.
    void tellChooseBackup() const;
    // The question asked before importing entry.
    QString question(const BackupEntry& entry) const;
    // Asks; on Yes imports the file and returns true when it was restored
    // (the program must end). beforeImport, asked after the Yes: false
    // leaves everything as it was (the open module's one question was
    // cancelled).
    bool confirmAndImport(const BackupEntry& entry, const std::function<bool()>& beforeImport = {});
    // Imports one backup file into the settings, whole or not at all: the
    // file is read to its end before anything is written, and then written
    // in one write. False when nothing was restored (a line that stopped the
    // import is logged; a file without its configurations' part is refused
    // in a box; a write that failed is told by the settings).
    bool CommandImport_Click(const QString& path);

private:
    void logError(const QString& text) const;
    // The backup's entries, read to the file's end; false (nothing to write)
    // when a line stopped the reading (logged) or the file is no whole
    // backup (told in a box).
    bool readBackup(const QString& path, QList<vx::settings::SettingEntry>& entries) const;
    // The entries in one write, then the closing message; false when the
    // write failed (the settings tell it).
    bool writeBackup(const QList<vx::settings::SettingEntry>& entries);

    const ProgramState& m_state;
    UserSettings& m_settings;
    MessageLog* m_log;
    vx::ui::Dialogs& m_dialogs;
};

class Restore : public QWidget {
    Q_OBJECT
public:
    // endProgram: the main window's shutdown, run after an import; mayEnd,
    // asked before the import: false (the open module's work would go, and
    // the user cancelled) restores nothing and the program goes on.
    Restore(const ProgramState& state, UserSettings& settings, MessageLog* log,
            vx::ui::Dialogs& dialogs, std::function<void()> endProgram, std::function<bool()> mayEnd = {},
            QWidget* parent = nullptr);

    // A fixed dialog frame without minimise and maximise buttons.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

    bool IsRestoreFiles() const;
    QTreeWidget* TreeView1() const { return m_tree; }
    QPushButton* Gen_Comm() const { return m_button; }
    QLabel* Label1() const { return m_label; }
    RestoreLogic& logic() { return m_logic; }

    // The press on Gen_Comm (any mouse button).
    void Gen_Comm_MouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RestoreLogic m_logic;
    std::function<void()> m_endProgram;
    std::function<bool()> m_mayEnd;
    QLabel* m_label = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_button = nullptr;
};

}  // namespace vx::common

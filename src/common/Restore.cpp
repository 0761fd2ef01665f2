#include "common/Restore.h"

#include "common/helpers.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/settings_backup.h"
#include "common/user_settings.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringDecoder>
#include <QTreeWidget>
#include <stdexcept>

namespace vx::common {

using vx::ui::twipsToPixels;

namespace {
const QString kWindow = QStringLiteral("Restore");

struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

RestoreLogic::RestoreLogic(const ProgramState& state, UserSettings& settings, MessageLog* log,
                           vx::ui::Dialogs& dialogs)
    : m_state(state), m_settings(settings), m_log(log), m_dialogs(dialogs)
{
}

void RestoreLogic::logError(const QString& text) const
{
    if (m_log)
        m_log->LogMessage(text, QString(), 0);
}

QList<BackupEntry> RestoreLogic::Load_From_DB() const
{
    QList<BackupEntry> out;
    const QDir util(m_state.utilFolder());
    const QFileInfoList files =
        util.entryInfoList({QStringLiteral("duVx11_*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        QString name = fi.fileName();
        QString shown = name;
        shown.remove(QStringLiteral(".txt"));
        shown.remove(QStringLiteral("duVx11_"));
        out.append({shown + QStringLiteral(" - ") + vx::vb::dateTimeText(fi.lastModified()),
                    QStringLiteral("F1") + name, fi.absoluteFilePath(), fi.lastModified()});
    }
    return out;
}

void RestoreLogic::tellChooseBackup() const
{
    m_dialogs.msgBox(LangText(m_state, kWindow, 6), vx::ui::vbOKOnly);
}

QString RestoreLogic::question(const BackupEntry& entry) const
{
    return LangText(m_state, kWindow, 3) + entry.text.mid(17) + QStringLiteral("\r\n") +
           LangText(m_state, kWindow, 5);
}

bool RestoreLogic::confirmAndImport(const BackupEntry& entry, const std::function<bool()>& beforeImport)
{
    if (m_dialogs.msgBox(question(entry), vx::ui::vbYesNo) != vx::ui::vbYes)
        return false;
    // The file is read whole before anything else is asked or written: one
    // that is no backup is refused while everything is as it was.
    QList<vx::settings::SettingEntry> entries;
    if (!readBackup(entry.path, entries))
        return false;
    if (beforeImport && !beforeImport())
        return false;
    return writeBackup(entries);
}

bool RestoreLogic::CommandImport_Click(const QString& path)
{
    QList<vx::settings::SettingEntry> entries;
    return readBackup(path, entries) && writeBackup(entries);
}

bool RestoreLogic::readBackup(const QString& path, QList<vx::settings::SettingEntry>& entries) const
{
    entries.clear();
    QString line;
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw ImportError("File not found");
        const QByteArray bytes = f.readAll();
        f.close();
        // Backups are written in UTF-8; an older one in the legacy code page.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString all = utf8.decode(bytes);
        if (utf8.hasError())
            all = QStringDecoder("windows-1251").decode(bytes);
        QStringList lines = all.split(QStringLiteral("\n"));
        // Files written by this program escape line ends and backslashes.
        bool escaped = false;
        for (const QString& l : lines)
            if (trimBlanks(QString(l).remove(u'\r')).compare(QLatin1String(kEscapedMarker), Qt::CaseInsensitive) == 0)
                escaped = true;

        bool inConfig = false;
        for (const QString& raw : lines) {
            const QString bare = QString(raw).remove(u'\r');
            line = trimBlanks(bare);
            if (line.isEmpty())
                continue;
            if (line.startsWith(u'[')) {
                if (line.size() < 2)
                    throw ImportError("Invalid procedure call or argument");
                if (line.mid(1, line.size() - 2).toUpper() == QLatin1String("CONFIG"))
                    inConfig = true;
                continue;
            }
            // This program writes key=value with nothing around it, so the
            // blanks of its lines are the values' own; an older file's lines
            // lose their edge blanks.
            const QString entry = escaped ? bare : line;
            const qsizetype eq = entry.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = entry.left(eq);
            QString value = entry.mid(eq + 1);
            if (escaped)
                value = unescapeBackupText(value);
            if (!inConfig) {
                entries.append({QStringLiteral("Status"), key, value});
                continue;
            }
            // A configuration is taken only when its four databases exist;
            // a shorter one is passed over like one with a missing file.
            const QStringList paths = value.split(u';');
            bool all4 = paths.size() >= 4;
            for (int i = 0; all4 && i < 4; ++i)
                all4 = !paths[i].isEmpty() && QFileInfo(paths[i]).isFile();
            if (all4)
                entries.append({QStringLiteral("Config"), key, value});
        }
        // Every backup holds the part of the configurations, empty or not,
        // and ends with a line end: a file without it is another kind of
        // file, or one cut short, and its lines are no settings (a cut in
        // the last part would also have taken the marker of the escapes).
        const bool endsInLine = all.endsWith(u'\n') || all.endsWith(u'\r');
        if (!inConfig || !endsInLine) {
            entries.clear();
            m_dialogs.msgBox(LangText(m_state, kWindow, 8).arg(QDir::toNativeSeparators(path)),
                             vx::ui::vbOKOnly + vx::ui::vbExclamation);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error  ") + kWindow + QStringLiteral("  CommandImport_Click - ") +
                 QString::fromLocal8Bit(e.what()) + QStringLiteral(" - ") + line);
    }
    entries.clear();
    return false;
}

bool RestoreLogic::writeBackup(const QList<vx::settings::SettingEntry>& entries)
{
    // Each key on its own would leave a kill or a full disk half way a
    // mix of the old settings and the backup's.
    if (!m_settings.SaveSettings(entries, QStringLiteral("The settings were not restored from the backup; "
                                                         "they stay as they were.")))
        return false;
    m_dialogs.msgBox(LangText(m_state, kWindow, 4), vx::ui::vbOKOnly);
    return true;
}

Restore::Restore(const ProgramState& state, UserSettings& settings, MessageLog* log,
                 vx::ui::Dialogs& dialogs, std::function<void()> endProgram, std::function<bool()> mayEnd,
                 QWidget* parent)
    : QWidget(parent), m_logic(state, settings, log, dialogs), m_endProgram(std::move(endProgram)),
      m_mayEnd(std::move(mayEnd))
{
    setObjectName(kWindow);
    setFixedSize(twipsToPixels(5910), twipsToPixels(2535));
    QFont f = font();
    f.setFamily(state.FontName);
    setFont(f);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_label->setGeometry(twipsToPixels(120), twipsToPixels(60), twipsToPixels(5640), twipsToPixels(450));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setGeometry(twipsToPixels(120), twipsToPixels(540), twipsToPixels(5640), twipsToPixels(1260));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("Gen_Comm"));
    m_button->setGeometry(twipsToPixels(4440), twipsToPixels(1920), twipsToPixels(1320), twipsToPixels(375));

    // Each text on its own: one that fails leaves the others.
    setWindowTitle(LangText(state, kWindow, 1));
    m_button->setText(LangText(state, kWindow, 2));
    m_label->setText(LangText(state, kWindow, 6));
    if (state.ShowTooltips)
        m_tree->setToolTip(LangText(state, kWindow, 4));
    else
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());

    try {
        // The newest backup is the one chosen, for the keys to start from.
        QTreeWidgetItem* newest = nullptr;
        QDateTime newestChange;
        for (const BackupEntry& e : m_logic.Load_From_DB()) {
            auto* item = new QTreeWidgetItem(m_tree, {e.text});
            item->setData(0, Qt::UserRole, e.key);
            item->setData(0, Qt::UserRole + 1, e.path);
            if (!newest || e.changed > newestChange) {
                newest = item;
                newestChange = e.changed;
            }
        }
        if (newest) {
            m_tree->setCurrentItem(newest);
            newest->setSelected(true);
        }
    } catch (const std::exception& e) {
        if (log)
            log->LogMessage(QStringLiteral("Error  ") + kWindow + QStringLiteral("  Load_From_DB - ") +
                                QString::fromLocal8Bit(e.what()),
                            QString(), 0);
    }
    // Without a backup the window says so, and its OK only closes it.
    if (!IsRestoreFiles())
        m_label->setText(LangText(state, kWindow, 7));
    // The left button and the keyboard press the button; the other mouse
    // buttons start the restore too.
    connect(m_button, &QPushButton::pressed, this, &Restore::Gen_Comm_MouseDown);
    m_button->installEventFilter(this);
    // Enter on the chosen backup restores it, as the button does.
    vx::ui::enterClicks(this, m_button);
}

bool Restore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        Gen_Comm_MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Restore::IsRestoreFiles() const
{
    return m_tree->topLevelItemCount() > 0;
}

void Restore::Gen_Comm_MouseDown()
{
    if (!IsRestoreFiles()) {
        vx::ui::closeHostWindow(this);
        return;
    }
    // Nothing to restore until a backup is chosen; the window says so.
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected()) {
        m_logic.tellChooseBackup();
        return;
    }
    const BackupEntry entry{item->text(0), item->data(0, Qt::UserRole).toString(),
                            item->data(0, Qt::UserRole + 1).toString()};
    if (m_logic.confirmAndImport(entry, m_mayEnd) && m_endProgram)
        m_endProgram();
}

}  // namespace vx::common

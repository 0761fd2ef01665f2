#include "production/machine_file.h"

#include "platform/files/atomic_file.h"
#include "platform/files/legacy_text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace vx::production {

namespace {

std::atomic<int> g_failStep{0};

// True when the step injected by a test is this one.
bool injectedFailure()
{
    int n = g_failStep.load();
    if (n <= 0)
        return false;
    g_failStep.store(n - 1);
    return n == 1;
}

QString stagedName(const QString& target, const char* what)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".~") + info.fileName() + QLatin1Char('.')
                                       + QLatin1String(what) + QStringLiteral(".vxtmp-set"));
}

}  // namespace

namespace testing {
void failNthMachineFileStep(int n)
{
    g_failStep.store(n);
}
}  // namespace testing

std::optional<MachineTextForm> machineTextForm(int setting)
{
    if (setting < 0 || setting > 2)
        return std::nullopt;
    return static_cast<MachineTextForm>(setting);
}

QString machineCsvEnding(MachineTextForm form)
{
    switch (form) {
    case MachineTextForm::Text:
        return QStringLiteral(".csv");
    case MachineTextForm::Ascii:
        return QStringLiteral("_A.csv");
    case MachineTextForm::Unicode:
        return QStringLiteral("_U.csv");
    }
    return {};
}

std::optional<QByteArray> legacyBytes(const QString& content, const QString& codePage, QString* error,
                                      const QString& context)
{
    const QString page = codePage.isEmpty() ? QLatin1String(files::kDefaultLegacyCodePage) : codePage;
    std::optional<QByteArray> bytes = files::encodeLegacyText(content, page, error, context);
    if (bytes || !context.isEmpty() || !error)
        return bytes;
    // Name the record that holds the character, not the whole file.
    for (const QString& line : content.split(QLatin1Char('\r'))) {
        const QString record = line.startsWith(QLatin1Char('\n')) ? line.mid(1) : line;
        if (!files::encodeLegacyText(record, page, error, record.left(120)))
            break;
    }
    return bytes;
}

std::optional<QByteArray> machineTextBytes(const QString& content, MachineTextForm form, const QString& codePage,
                                           QString* error, const QString& context)
{
    if (form == MachineTextForm::Unicode) {
        QByteArray out("\xFF\xFE", 2);
        for (QChar c : content) {
            const char16_t u = c.unicode();
            out.append(char(u & 0xFF));
            out.append(char(u >> 8));
        }
        return out;
    }
    std::optional<QByteArray> bytes = legacyBytes(content, codePage, error, context);
    if (bytes && form == MachineTextForm::Text)
        bytes->append("\r\n");
    return bytes;
}

std::optional<QString> padLeftFixed(const QString& text, int width, QChar fill)
{
    if (text.size() > width)
        return std::nullopt;
    return QString(width - text.size(), fill) + text;
}

std::optional<QString> padRightFixed(const QString& text, int width, QChar fill)
{
    if (text.size() > width)
        return std::nullopt;
    return text + QString(width - text.size(), fill);
}

QString machineFileBaseName(const QString& jobName)
{
    QString name = jobName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString machineFolderProblem(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return QStringLiteral("no machine folder is set");
    if (QDir::isRelativePath(folder))
        return QStringLiteral("the machine folder \"%1\" is not a full path").arg(folder);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the machine folder \"%1\" does not exist").arg(folder);
    return {};
}

bool writeMachineFiles(const std::vector<MachineFile>& files, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    std::vector<QString> staged;
    auto dropStaged = [&staged] {
        for (const QString& s : staged)
            QFile::remove(s);
    };
    for (const MachineFile& f : files) {
        const QString s = stagedName(f.path, "new");
        QString why;
        if (injectedFailure()) {
            dropStaged();
            return fail(QStringLiteral("%1 could not be written: no space left on the device").arg(f.path));
        }
        if (!files::writeFileAtomically(s, f.bytes, &why)) {
            QFile::remove(s);
            dropStaged();
            return fail(QStringLiteral("%1 could not be written: %2").arg(f.path, why));
        }
        staged.push_back(s);
    }
    // Old files step aside under a name of their own until every new one is
    // in place, so a failure can put them back.
    struct Done {
        QString target, old;
        bool hadOld = false;
    };
    std::vector<Done> done;
    // Puts the old files back; names any it could not, so the message says
    // where the user finds the old contents.
    auto rollBack = [&](QString why) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            QFile::remove(it->target);
            if (it->hadOld && !QFile::rename(it->old, it->target))
                why += QStringLiteral("; the old %1 stays as %2").arg(it->target, it->old);
        }
        dropStaged();
        return fail(why);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const QString& target = files[i].path;
        Done d{target, stagedName(target, "old"), QFileInfo::exists(target)};
        QFile::remove(d.old);
        if (d.hadOld && !QFile::rename(target, d.old))
            return rollBack(QStringLiteral("%1 could not be replaced").arg(target));
        if (injectedFailure() || !QFile::rename(staged[i], target)) {
            QString why = QStringLiteral("%1 could not be put in place").arg(target);
            if (d.hadOld && !QFile::rename(d.old, target))
                why += QStringLiteral("; the old %1 stays as %2").arg(target, d.old);
            return rollBack(why);
        }
        done.push_back(d);
    }
    for (const Done& d : done)
        if (d.hadOld)
            QFile::remove(d.old);
    return true;
}

}  // namespace vx::production

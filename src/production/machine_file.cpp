#include "production/machine_file.h"

#include "platform/files/atomic_file.h"
#include "platform/files/legacy_text_file.h"
#include "platform/files/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace vx::production {

namespace {

std::atomic<int> g_failStep{0};
std::atomic<int> g_abandonStep{0};

QString& abandonMark()
{
    static QString mark;
    return mark;
}

enum class Step { Go, Fail, Abandon };

// What a test injected at this step.
Step nextStep()
{
    int n = g_failStep.load();
    if (n > 0) {
        g_failStep.store(n - 1);
        if (n == 1)
            return Step::Fail;
    }
    n = g_abandonStep.load();
    if (n > 0) {
        g_abandonStep.store(n - 1);
        if (n == 1)
            return Step::Abandon;
    }
    return Step::Go;
}

// The owner part of this run's names.
QString runMark()
{
    return g_abandonStep.load() > 0 && !abandonMark().isEmpty() ? abandonMark() : files::ownerMark();
}

// Names beside a target that say which process made them: "new" the new
// content staged, "old" a second name of the old content until the set is
// in place, "set" the list of a set being put in place. They are not the
// start-up sweep's temporary names: a set left half in place is completed
// by the next run over its folder, never thrown away.
const QLatin1String kSetMark(".vxset-");

QString besideName(const QString& target, const QString& mark, const char* what)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".~") + info.fileName() + kSetMark + mark + QLatin1Char('-')
                                       + QLatin1String(what));
}

std::filesystem::path fsPath(const QString& p)
{
    return std::filesystem::path(p.toStdU16String());
}

// Replaces to by from in one step: to holds the old or the new content.
bool renameOver(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

// A second name for the content of target (a link where the file system
// has them, else a copy).
bool keepOld(const QString& target, const QString& old)
{
    QFile::remove(old);
    std::error_code ec;
    std::filesystem::create_hard_link(fsPath(target), fsPath(old), ec);
    return !ec || QFile::copy(target, old);
}

// A file staged under a hidden name beside target that could not be
// written, told by the target's name: the user never sees the hidden one.
QString stagingFailure(const QString& target, const QString& staged, QString why, bool noRoom)
{
    if (noRoom)
        return files::noRoomMessage(target);
    why.replace(QDir::toNativeSeparators(staged), QDir::toNativeSeparators(target));
    why.replace(staged, target);
    return QStringLiteral("%1 could not be written: %2").arg(target, why);
}

// Completes the sets that ended runs left half in place in folder (the
// staged files are complete when the list is written), then removes the
// rest such runs left. false and *error when a set cannot be completed:
// its files stay for the next try.
bool finishLeftSets(const QString& folder, QString* error)
{
    const QDir dir(folder);
    const QFileInfoList lists = dir.entryInfoList({QStringLiteral(".~*") + kSetMark + QStringLiteral("*-set")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& list : lists) {
        if (files::ownerOf(list.fileName()) != files::Owner::Gone)
            continue;
        QFile f(list.filePath());
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1 cannot be read").arg(list.filePath());
            return false;
        }
        QStringList drops;
        std::vector<std::pair<QString, QString>> puts;  // staged, target; the main file last
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (parts.size() == 2 && parts[0] == QLatin1String("drop"))
                drops << parts[1];
            else if (parts.size() == 3 && parts[0] == QLatin1String("put"))
                puts.emplace_back(parts[1], parts[2]);
        }
        f.close();
        // The list names its files relative to its own folder, so that the
        // set is found wherever the folder is reached from. Lists that named
        // them by full path lay beside the main file: such names are taken
        // relative to the main file's folder as recorded.
        const QString recorded = puts.empty() ? QString() : QFileInfo(puts.back().first).path();
        auto here = [&dir, &recorded](QString& name) {
            if (QDir::isAbsolutePath(name))
                name = QDir(recorded).relativeFilePath(name);
            name = QDir::cleanPath(dir.filePath(name));
        };
        for (QString& d : drops)
            here(d);
        for (auto& [staged, target] : puts) {
            here(staged);
            here(target);
        }
        // Once the main file is in place the set is whole.
        if (!puts.empty() && QFileInfo::exists(puts.back().first)) {
            QStringList gone{puts.back().second};
            gone += drops;
            for (const QString& g : gone)
                if (QFileInfo::exists(g) && !QFile::remove(g)) {
                    *error = QStringLiteral("%1 of a job left half in place cannot be removed").arg(g);
                    return false;
                }
            for (const auto& [staged, target] : puts)
                if (QFileInfo::exists(staged) && !renameOver(staged, target)) {
                    *error = QStringLiteral("%1 of a job left half in place cannot be put in place").arg(target);
                    return false;
                }
        }
        QFile::remove(list.filePath());
    }
    files::removeLeftovers(folder, QStringLiteral(".~*") + kSetMark + QLatin1Char('*'));
    files::removeLeftoverTempFiles(folder);
    return true;
}

}  // namespace

namespace testing {
void failNthMachineFileStep(int n)
{
    g_failStep.store(n);
}

void abandonAtMachineFileStep(int n, const QString& ownerMark)
{
    abandonMark() = ownerMark;
    g_abandonStep.store(n);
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

bool finishMachineFileSets(const QString& folder, QString* error)
{
    QString why;
    if (finishLeftSets(folder, &why))
        return true;
    if (error)
        *error = why;
    return false;
}

bool writeMachineFiles(const std::vector<MachineFile>& files, QString* error, const std::vector<QString>& stale)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (files.empty())
        return true;
    QStringList folders;
    for (const MachineFile& f : files)
        folders << QFileInfo(f.path).absolutePath();
    for (const QString& s : stale)
        folders << QFileInfo(s).absolutePath();
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        QString why;
        if (!finishLeftSets(folder, &why))
            return fail(why);
    }

    const QString mark = runMark();
    std::vector<QString> staged;
    auto dropStaged = [&staged] {
        for (const QString& s : staged)
            QFile::remove(s);
    };
    for (const MachineFile& f : files) {
        const QString s = besideName(f.path, mark, "new");
        QString why;
        switch (nextStep()) {
        case Step::Abandon:
            return fail(QStringLiteral("stopped"));
        case Step::Fail:
            dropStaged();
            return fail(QStringLiteral("%1 could not be written: no space left on the device").arg(f.path));
        case Step::Go:
            break;
        }
        bool noRoom = false;
        if (!files::writeFileAtomically(s, f.bytes, &why, &noRoom)) {
            dropStaged();
            return fail(stagingFailure(f.path, s, why, noRoom));
        }
        staged.push_back(s);
    }

    QStringList drops;
    for (const QString& s : stale)
        if (QFileInfo::exists(s)
            && std::none_of(files.begin(), files.end(), [&s](const MachineFile& f) { return f.path == s; }))
            drops << s;
    if (files.size() == 1 && drops.isEmpty()) {
        const Step step = nextStep();
        if (step == Step::Abandon)
            return fail(QStringLiteral("stopped"));
        if (step == Step::Fail || !renameOver(staged[0], files[0].path)) {
            dropStaged();
            return fail(QStringLiteral("%1 could not be put in place").arg(files[0].path));
        }
        return true;
    }

    // A set. Its list goes first: a run killed from here on is completed by
    // the next one over the folder.
    const QString& main = files[0].path;
    const QString list = besideName(main, mark, "set");
    const QDir listDir = QFileInfo(list).absoluteDir();
    auto named = [&listDir](const QString& path) {
        return listDir.relativeFilePath(QFileInfo(path).absoluteFilePath()).toUtf8();
    };
    QByteArray listText;
    for (const QString& d : drops)
        listText += "drop\t" + named(d) + '\n';
    for (size_t i = 1; i <= files.size(); ++i) {
        const size_t k = i % files.size();
        listText += "put\t" + named(staged[k]) + '\t' + named(files[k].path) + '\n';
    }
    QString why;
    bool noRoom = false;
    if (!files::writeFileAtomically(list, listText, &why, &noRoom)) {
        dropStaged();
        return fail(stagingFailure(main, list, why, noRoom));
    }
    // Every name the set changes, in the order it changes them: the main
    // file leaves first and comes back last, so a machine finds no job, or
    // a whole one.
    struct Change {
        QString target, old;
        bool hadOld = false;
        bool touched = false;
    };
    std::vector<Change> changes;
    for (const QString& t : QStringList{main} + drops)
        changes.push_back({t, besideName(t, mark, "old"), QFileInfo::exists(t)});
    for (size_t i = 1; i < files.size(); ++i)
        changes.push_back({files[i].path, besideName(files[i].path, mark, "old"), QFileInfo::exists(files[i].path)});
    auto removeOld = [&changes] {
        for (const Change& c : changes)
            if (c.hadOld)
                QFile::remove(c.old);
    };
    // Puts the old files back; names any it could not, so the message says
    // where the user finds the old contents.
    auto rollBack = [&](QString why) {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
            if (!it->touched) {
                if (it->hadOld)
                    QFile::remove(it->old);
            } else if (!it->hadOld) {
                QFile::remove(it->target);
            } else if (renameOver(it->old, it->target)) {
                // A name not yet replaced and its link are one file, which
                // the rename leaves as it is.
                QFile::remove(it->old);
            } else {
                why += QStringLiteral("; the old %1 stays as %2").arg(it->target, it->old);
            }
        }
        QFile::remove(list);
        dropStaged();
        return fail(why);
    };
    for (Change& c : changes)
        if (c.hadOld && !keepOld(c.target, c.old)) {
            c.hadOld = false;
            removeOld();
            QFile::remove(list);
            dropStaged();
            return fail(QStringLiteral("%1 could not be replaced").arg(c.target));
        }
    changes[0].touched = true;
    if (changes[0].hadOld && !QFile::remove(main))
        return rollBack(QStringLiteral("%1 could not be replaced").arg(main));
    for (size_t i = 1; i < changes.size(); ++i) {
        Change& c = changes[i];
        const Step step = nextStep();
        if (step == Step::Abandon)
            return fail(QStringLiteral("stopped"));
        c.touched = true;
        const bool isDrop = i <= size_t(drops.size());
        const bool done = step == Step::Go
                          && (isDrop ? QFile::remove(c.target) : renameOver(staged[i - drops.size()], c.target));
        if (!done)
            return rollBack(QStringLiteral("%1 could not be %2").arg(c.target, isDrop ? QStringLiteral("removed")
                                                                                    : QStringLiteral("put in place")));
    }
    const Step step = nextStep();
    if (step == Step::Abandon)
        return fail(QStringLiteral("stopped"));
    if (step == Step::Fail || !renameOver(staged[0], main))
        return rollBack(QStringLiteral("%1 could not be put in place").arg(main));
    QFile::remove(list);
    removeOld();
    return true;
}

}  // namespace vx::production

#include "shell/startup.h"

#include "common/language_texts.h"
#include "common/office/office_templates.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "shell/main_form_model.h"
#include "shell/rep_comp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace vx::shell {

using vx::db::Database;
using vx::db::DbError;
using vx::db::RecordsetType;

namespace {

const QString kTitle = QStringLiteral("Vexlan");
const QString kStatus = QStringLiteral("Status");

QString storedStatus(vx::common::UserSettings& settings, const QString& key)
{
    return settings.store().getSetting(QString::fromLatin1(vx::settings::kAppName), kStatus, key);
}

void run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Steps after the shared cursors: a failing one is skipped in silence.
template <typename Fn>
void quietlyAtStart(Fn&& fn)
{
    try {
        fn();
    } catch (...) {
    }
}

// The folder is tried rather than its permissions read: they do not bind
// every user, and a read-only mount shows only when written.
bool isWritableFolder(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("vexlan-XXXXXX.probe")));
    return probe.open();
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The program's dialogs for a step that works on one file. The database code
// reports a failure in a line that names its procedure ("Error ..."): that
// line goes to the log as it is, and the user gets a box that says what to do.
class FileStepDialogs : public vx::ui::ForwardingDialogs {
public:
    FileStepDialogs(vx::ui::Dialogs& inner, std::function<void(const QString&)> failure)
        : ForwardingDialogs(inner), m_failure(std::move(failure))
    {
    }
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        if ((buttons & 0x0F) == vx::ui::vbOKOnly && prompt.startsWith(QLatin1String("Error"))) {
            m_failure(prompt);
            return vx::ui::vbOK;
        }
        return ForwardingDialogs::msgBox(prompt, buttons, title);
    }

private:
    std::function<void(const QString&)> m_failure;
};

// An archive setting as a 16-bit whole number, with either decimal
// separator. A text that is no number is refused rather than read as 0: a
// mode of 0 archives automatically and a minimum count of 0 would archive
// every offer or document away.
int16_t archiveNumber(const QVariant& stored, const QString& key)
{
    double d = 0;
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        std::optional<double> n = vx::common::parseNumber(text, u'.');
        if (!n)
            n = vx::common::parseNumber(text, u',');
        if (!n)
            throw std::runtime_error(QStringLiteral("\"%1\" holds \"%2\", which is no number").arg(key, text).toStdString());
        d = *n;
    } else {
        d = vx::common::ValNum(stored);
    }
    return vx::vb::CInt(d);
}

}  // namespace

QStringList MainStartup::adoptFolderDatabases(const QString& folder, vx::settings::SettingsStore& store)
{
    return vx::database::adoptFolderDatabases(folder, store);
}

QString databaseMarkerKind(const QString& path)
{
    return vx::database::databaseMarkerKind(path);
}

MainStartup::MainStartup(ShellContext ctx, MainFormModel& form, StartupHooks hooks, QString programName)
    : m_ctx(ctx), m_form(form), m_hooks(std::move(hooks)), m_programName(std::move(programName))
{
}

bool MainStartup::startedByAdmin(const QString& commandLine)
{
    const QString padded = QLatin1Char(' ') + commandLine + QLatin1Char(' ');
    return padded.contains(QLatin1String(" 1 "));
}

bool MainStartup::isNewProgramFolder(const QString& folder)
{
    return vx::database::isNewProgramFolder(folder);
}

void MainStartup::fail(const QString& name, const std::exception* e, const QString& path)
{
    QString message;
    const auto* db = dynamic_cast<const DbError*>(e);
    if (db && db->kind() == DbError::Kind::FileMissing && !path.isEmpty()) {
        // An invalid path: the path, then the text that says so.
        message = QLatin1Char('\'') + QDir::toNativeSeparators(path) + QStringLiteral("' ") + mainText(m_ctx, 92);
    } else {
        const QString description = db ? db->message() : e ? QString::fromLocal8Bit(e->what()) : QStringLiteral("unknown error");
        message = QStringLiteral("Error Loading No: 0 - ") + description + QStringLiteral(" - ") + name;
    }
    m_failures << message;
    m_ctx.log.LogMessage(message, QString(), 0, true);
}

template <typename Fn>
bool MainStartup::step(const QString& name, Fn&& fn, const QString& path)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        fail(name, &e, path);
    } catch (...) {
        fail(name, nullptr, path);
    }
    return false;
}

vx::database::UpgradeServices MainStartup::upgradeServices() const
{
    vx::database::UpgradeServices s;
    s.dialogs = &m_ctx.dialogs;
    vx::common::ProgramState* state = &m_ctx.state;
    s.langText = [state](const QString& form, int number) { return vx::common::LangText(*state, form, number); };
    s.now = [state] { return state->now(); };
    s.title = kTitle;
    return s;
}

vx::database::UpgradeServices MainStartup::upgradeServicesFor(const QString& file)
{
    vx::database::UpgradeServices s = upgradeServices();
    m_stepDialogs.push_back(std::make_unique<FileStepDialogs>(m_ctx.dialogs, [this, file](const QString& line) {
        m_failures << line;
        m_ctx.log.LogMessage(line, QString(), 0, false);
        reportUnusableFile(file, line);
    }));
    s.dialogs = m_stepDialogs.back().get();
    return s;
}

namespace {

const QString kNoConfiguration = QStringLiteral("is no configuration database");

// A database of the program that is not the configuration database: a shared
// one carries its kind, and none of the others holds the currencies or the
// price schemes. A file that does not open is left to the steps that open it.
bool isOtherThanConfiguration(const QString& path)
{
    if (!databaseMarkerKind(path).isEmpty())
        return true;
    try {
        const auto db = Database::open(path);
        return !db->tableExists(QStringLiteral("formuli")) && !db->tableExists(QStringLiteral("money_group"));
    } catch (const DbError&) {
        return false;
    }
}

enum class FileState { Missing, ReadOnly, DiskFull, Damaged, Sound, OtherKind };

FileState fileState(const QString& file, const QString& detail)
{
    const QFileInfo fi(file);
    if (!fi.exists())
        return FileState::Missing;
    if (detail.contains(kNoConfiguration))
        return FileState::OtherKind;
    // A file that only could not grow is sound: the user frees space.
    if (detail.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return FileState::DiskFull;
    if (!fi.isWritable() || !QFileInfo(fi.absolutePath()).isWritable()
        || detail.contains(QLatin1String("read-only"), Qt::CaseInsensitive))
        return FileState::ReadOnly;
    // A step can fail on a sound file (a table named in other letter case
    // stops its creator): the file is no reason to stop.
    if (vx::db::checkIntegrity(file))
        return FileState::Sound;
    return FileState::Damaged;
}

}  // namespace

bool MainStartup::reportUnusableFile(const QString& file, const QString& detail)
{
    if (m_reportedFiles.contains(file))
        return false;
    m_reportedFiles << file;
    if (fileState(file, detail) == FileState::Sound) {
        // The step's own words; the start goes on with the file as it is.
        m_ctx.dialogs.msgBox(detail, vx::ui::vbOKOnly + vx::ui::vbExclamation, kTitle);
        return false;
    }
    m_gathered.append({file, detail});
    if (!m_gatherFiles)
        reportGatheredFiles();
    return true;
}

bool MainStartup::reportGatheredFiles()
{
    if (m_gathered.isEmpty())
        return false;
    QString text;
    if (m_gathered.size() == 1) {
        const auto& [file, detail] = m_gathered.first();
        text = QStringLiteral("The file %1 ").arg(native(file));
        switch (fileState(file, detail)) {
        case FileState::Missing:
            text += QStringLiteral("is missing.\r\n\r\nRestore it from your backup, or start with a new program "
                                   "folder, then start the program again.");
            break;
        case FileState::ReadOnly:
            text += QStringLiteral("is read-only.\r\n\r\nMake the file and its folder writable, or choose another "
                                   "program folder, then start the program again.");
            break;
        case FileState::DiskFull:
            text += QStringLiteral("cannot be written: the disk of the folder %1 is full.\r\n\r\nFree some space "
                                   "on that disk, then start the program again.")
                        .arg(native(QFileInfo(file).absolutePath()));
            break;
        case FileState::OtherKind:
            text += kNoConfiguration + QStringLiteral(": it holds another database of the program.\r\n\r\n"
                                                      "Restore Config.mdb from your backup, or choose another program "
                                                      "folder, then start the program again.");
            break;
        case FileState::Damaged:
        case FileState::Sound:
            text += QStringLiteral("is damaged or cannot be read.\r\n\r\nRestore it from your backup, or choose "
                                   "another program folder, then start the program again.");
            break;
        }
    } else {
        bool restore = false, writable = false, space = false;
        text = QStringLiteral("These files cannot be used:");
        for (const auto& [file, detail] : std::as_const(m_gathered)) {
            const FileState state = fileState(file, detail);
            text += QStringLiteral("\r\n") + native(file) + QStringLiteral(": ");
            if (state == FileState::Missing)
                text += QStringLiteral("missing");
            else if (state == FileState::ReadOnly)
                text += QStringLiteral("read-only");
            else if (state == FileState::DiskFull)
                text += QStringLiteral("cannot be written, the disk is full");
            else if (state == FileState::OtherKind)
                text += kNoConfiguration;
            else
                text += QStringLiteral("damaged or cannot be read");
            (state == FileState::ReadOnly ? writable : state == FileState::DiskFull ? space : restore) = true;
        }
        QString remedy;
        if (space && !writable && !restore)
            remedy = QStringLiteral("Free some space on the disk");
        else if (space)
            remedy = QStringLiteral("Free some space on the disk, make the read-only files writable and restore "
                                    "the others from your backup");
        else if (writable && restore)
            remedy = QStringLiteral("Make the read-only files and their folder writable and restore the others "
                                    "from your backup");
        else if (writable)
            remedy = QStringLiteral("Make the files and their folder writable");
        else
            remedy = QStringLiteral("Restore them from your backup");
        text += QStringLiteral("\r\n\r\n") + remedy
                + QStringLiteral(", or choose another program folder, then start the program again.");
    }
    m_gathered.clear();
    m_ctx.dialogs.msgBox(text, vx::ui::vbOKOnly + vx::ui::vbCritical, kTitle);
    return true;
}

bool MainStartup::prepareProgramFolder()
{
    const QString folder = m_ctx.state.ProgramFolder;
    QString problem;
    // The folder whose disk is full, when that is why.
    QString fullFolder;
    const bool existed = QFileInfo(folder).isDir();
    // The folders this start makes, deepest first, to be removed again when
    // the start cannot go on.
    QStringList made;
    for (QString p = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(p);) {
        made << p;
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p)
            break;
        p = parent;
    }
    if (!existed && !QDir().mkpath(folder)) {
        problem = QStringLiteral("it cannot be created");
    } else if (isNewProgramFolder(folder)) {
        // A new program folder starts on the demo data.
        try {
            vx::database::createProgramFolder(folder, m_ctx.settings.store());
        } catch (const vx::db::DbError& e) {
            problem = e.message();
            if (e.kind() == DbError::Kind::DiskFull)
                fullFolder = folder;
        } catch (const vx::settings::SettingsError& e) {
            problem = e.message();
            const QString settingsFile = m_ctx.settings.store().path();
            if (vx::files::noRoomFor(settingsFile))
                fullFolder = QFileInfo(settingsFile).absolutePath();
        } catch (const std::exception& e) {
            problem = QString::fromLocal8Bit(e.what());
        }
    } else if (!isWritableFolder(folder)) {
        problem = QStringLiteral("it is read-only");
    }
    if (problem.isEmpty())
        return true;
    // What this start made is gone again (the databases went with their
    // failure), the folders it made too.
    for (const QString& p : std::as_const(made))
        QDir().rmdir(p);
    while (problem.endsWith(u'.'))
        problem.chop(1);
    m_failures << QStringLiteral("Error - Program folder - ") + problem;
    const QString text =
        !fullFolder.isEmpty()
            ? QStringLiteral("The program folder %1 cannot be prepared: the disk is full.\r\n\r\n"
                             "Free some space on the disk of the folder %2, or choose another program folder (the "
                             "VEXLAN_HOME environment variable), then start the program again.")
                  .arg(native(folder), native(fullFolder))
                 : QStringLiteral("The program folder %1 cannot be prepared: %2.\r\n\r\n"
                                  "Make it or its parent folder writable, or choose another program folder "
                                  "(the VEXLAN_HOME environment variable), then start the program again.")
                       .arg(native(folder), problem);
    m_ctx.dialogs.msgBox(text, vx::ui::vbOKOnly + vx::ui::vbCritical, kTitle);
    return false;
}

QVariant MainStartup::status(const QString& key, const QVariant& def)
{
    return m_ctx.settings.GetStatusSetting(key, def);
}

void MainStartup::askForConfiguration()
{
    step(QStringLiteral("ostrel2017"), [&] {
        QString error;
        if (!m_ctx.system.startProgram(m_ctx.system.adminProgramPath(), {QStringLiteral("10"), QStringLiteral("1")},
                                       &error))
            throw std::runtime_error(error.toStdString());
    });
}

StartOutcome MainStartup::MDIForm_Load(const QString& commandLine)
{
    vx::common::ProgramState& st = m_ctx.state;
    vx::common::UserSettings& settings = m_ctx.settings;

    // A second instance leaves the running one's settings alone: it is
    // refused before anything is written.
    bool second = true;
    step(QStringLiteral("PrevInstance"), [&] { second = m_ctx.system.isPreviousInstance(); });
    if (second) {
        QString text;
        quietlyAtStart([&] { text = storedStatus(settings, QStringLiteral("MsgWorkProg")); });
        m_ctx.dialogs.msgBox(text.isEmpty() ? QStringLiteral("Program working!") : text,
                             vx::ui::vbOKOnly + vx::ui::vbExclamation, kTitle);
        return StartOutcome::SecondInstance;
    }

    run([&] { if (m_hooks.setBusy) m_hooks.setBusy(true); });
    step(QStringLiteral("Program started"), [&] { settings.SaveStatusSetting(QStringLiteral("Program started"), 0); });
    step(QStringLiteral("LastUsedVexlan"), [&] { settings.SaveStatusSetting(QStringLiteral("LastUsedVexlan"), m_programName); });

    bool checkAdmin = true;
    step(QStringLiteral("Command"), [&] { checkAdmin = !startedByAdmin(commandLine); });
    if (checkAdmin) {
        QString admin;
        step(QStringLiteral("LastUsedAdmin"), [&] { admin = status(QStringLiteral("LastUsedAdmin"), QString()).toString(); });
        if (!admin.isEmpty()) {
            bool running = true;
            step(QStringLiteral("IsProgramRunning"), [&] { running = m_ctx.system.isProgramRunning(st.ProgramFolder, admin); });
            if (running) {
                QString text;
                quietlyAtStart([&] { text = status(QStringLiteral("MSGLastUsedAdmin"), QString()).toString(); });
                run([&] { if (m_hooks.setBusy) m_hooks.setBusy(false); });
                m_ctx.dialogs.msgBox(text.isEmpty() ? QStringLiteral("Close Admin!") : text,
                                     vx::ui::vbOKOnly + vx::ui::vbExclamation, kTitle);
                return StartOutcome::AdminRunning;
            }
        }
    }

    // Nothing after this could work without the folder: one message, and the
    // start ends before any database is tested.
    const bool newFolder = isNewProgramFolder(st.ProgramFolder);
    if (!prepareProgramFolder()) {
        run([&] { if (m_hooks.setBusy) m_hooks.setBusy(false); });
        return StartOutcome::FolderUnusable;
    }
    QStringList adopted;
    if (!newFolder)
        step(QStringLiteral("Adopt databases"), [&] { adopted = adoptFolderDatabases(st.ProgramFolder, settings.store()); });

    // Rights and options (with the drawing pen width held within 1..3).
    step(QStringLiteral("Options"), [&] {
        for (const QString& line : st.readOptions(settings)) {
            const std::runtime_error unread(line.toStdString());
            fail(QStringLiteral("Options"), &unread, QString());
        }
    });
    step(QStringLiteral("Placement"), [&] {
        const MainPlacement p = m_form.LoadMainPlacement();
        if (m_hooks.applyPlacement)
            m_hooks.applyPlacement(p);
    });
    step(QStringLiteral("Clipboard"), [&] { run(m_hooks.clearClipboard); });

    // Both program-folder keys name this folder afterwards.
    step(QStringLiteral("App path2017"), [&] {
        const QString folder = QDir::toNativeSeparators(st.ProgramFolder);
        if (storedStatus(settings, QStringLiteral("App path2017")) != folder) {
            settings.SaveStatusSetting(QStringLiteral("App path2017"), folder);
            settings.SaveStatusSetting(QStringLiteral("MdbPath2017"), folder);
        }
        if (storedStatus(settings, QStringLiteral("MdbPath2017")) != folder)
            settings.SaveStatusSetting(QStringLiteral("MdbPath2017"), folder);
    });
    st.CurOfferId = 0;
    st.CurModulId = 0;
    st.setProgramFolder(st.ProgramFolder);

    const vx::database::UpgradeServices upgrade = upgradeServices();
    QString keptAs;
    step(QStringLiteral("CheckMainDatabase"), [&] {
        const vx::database::WorkDbCheck r = vx::database::CheckMainDatabase(st.ProgramFolder, upgrade, &keptAs);
        // A work database the user kept, or one that cannot be replaced, is
        // left exactly as it is: no repair rewrites it behind the user's back.
        m_repairWork = r == vx::database::WorkDbCheck::Ok || r == vx::database::WorkDbCheck::Replaced;
        if (r != vx::database::WorkDbCheck::Replaced)
            keptAs.clear();
        // The check has told the user why it could not use the file.
        if (r == vx::database::WorkDbCheck::Failed)
            m_reportedFiles << st.WorkDbPath;
        // Kept at the user's word, it is still no work database (it may
        // open, yet lack a table every module needs): the start ends at the
        // box that names it.
        if (r == vx::database::WorkDbCheck::Declined && QFileInfo::exists(st.WorkDbPath)) {
            m_reportedFiles << st.WorkDbPath;
            m_gathered.append({st.WorkDbPath, QString()});
        }
    });
    if (!keptAs.isEmpty())
        m_ctx.dialogs.msgBox(QStringLiteral("The damaged work database was kept as %1.\r\n"
                                            "A new, empty work database took its place.")
                                 .arg(native(keptAs)),
                             vx::ui::vbOKOnly + vx::ui::vbInformation, kTitle);
    // The program folder's own databases: whatever of them cannot be used
    // is named in one box, and the start ends there, for nothing after this
    // works without them.
    m_gatherFiles = true;
    bool otherThanConfiguration = false;
    step(QStringLiteral("ConfigDb"), [&] { otherThanConfiguration = isOtherThanConfiguration(st.ConfigDbPath); });
    if (otherThanConfiguration) {
        const QString line = QLatin1Char('\'') + native(st.ConfigDbPath) + QStringLiteral("' ") + kNoConfiguration;
        m_failures << line;
        m_ctx.log.LogMessage(line, QString(), 0, false);
        reportUnusableFile(st.ConfigDbPath, line);
    } else {
        step(QStringLiteral("UpdateCreateAddCosts"),
             [&] { vx::database::UpdateCreateAddCosts(st.ConfigDbPath, upgradeServicesFor(st.ConfigDbPath)); });
    }
    if (m_repairWork)
        step(QStringLiteral("Rep_Comp"), [&] { Rep_Comp(m_ctx, st.WorkDbPath); });

    const struct {
        const char* name;
        const QString& path;
        std::unique_ptr<Database>& db;
    } local[] = {{"LangDb", st.LangDbPath, st.LangDb},
                 {"ConfigDb", st.ConfigDbPath, st.ConfigDb},
                 {"WorkDb", st.WorkDbPath, st.WorkDb}};
    bool localOpen = true;
    for (const auto& l : local) {
        if (otherThanConfiguration && &l.db == &st.ConfigDb) {
            localOpen = false;
            continue;
        }
        if (step(QLatin1String(l.name), [&] { l.db = Database::open(l.path); }, l.path))
            continue;
        localOpen = false;
        reportUnusableFile(l.path, m_failures.value(m_failures.size() - 1));
    }
    m_gatherFiles = false;
    if (!localOpen || !m_gathered.isEmpty()) {
        reportGatheredFiles();
        for (const auto& l : local)
            l.db.reset();
        run([&] { if (m_hooks.setBusy) m_hooks.setBusy(false); });
        return StartOutcome::FolderUnusable;
    }
    step(QStringLiteral("OptionsRs"), [&] {
        if (!st.WorkDb)
            throw DbError(DbError::Kind::Io, QStringLiteral("the work database is not open"));
        st.OptionsRs = st.WorkDb->openRecordset(QStringLiteral("options"), RecordsetType::Table);
        st.OptionsRs->setIndex(QStringLiteral("PrimaryKey"));
    });
    step(QStringLiteral("LastUsedMain"), [&] {
        vx::database::ImportSettingsFromLastUsedMain(settings, st.WorkDbPath, upgrade);
    });
    step(QStringLiteral("LangRs"), [&] {
        if (!st.LangDb)
            throw DbError(DbError::Kind::Io, QStringLiteral("the language database is not open"));
        // A newer program brings the texts of its new windows along.
        vx::common::addMissingLanguageTexts(*st.LangDb);
        st.LangTexts = std::make_shared<vx::common::LanguageTexts>(*st.LangDb);
    });
    // Templates missing from Config (a first start, or a newer program's) are
    // built from the sources shipped inside the program; edited ones stay.
    step(QStringLiteral("OfficeTemplates"), [&] {
        vx::common::InstallOfficeTemplates(QString::fromLatin1(vx::common::kTemplateSources),
                                           QDir(st.ProgramFolder).filePath(QStringLiteral("Config")));
    });
    step(QStringLiteral("ErrorLogRs"), [&] {
        if (!st.WorkDb)
            throw DbError(DbError::Kind::Io, QStringLiteral("the work database is not open"));
        st.ErrorLogRs = st.WorkDb->openRecordset(QStringLiteral("ErrorLog"), RecordsetType::Dynaset);
    });
    if (!adopted.isEmpty())
        m_ctx.log.LogMessage(QStringLiteral("The settings named no databases; those of the program folder are used: ")
                                 + adopted.join(QStringLiteral(", ")),
                             QString(), 5000, false);
    st.CurAction = vx::common::makeCurAction(QStringLiteral("Vexlan Load"));

    step(QStringLiteral("Modul_Propertis_New"), [&] { run(m_hooks.Modul_Propertis_New); });
    // Without the language table every caption would be empty: the design
    // captions stay.
    if (st.LangTexts)
        step(QStringLiteral("SetMenuCaptions"), [&] { m_form.SetMenuCaptions(); });
    m_form.menu().setVisible(QStringLiteral("mnu_Admin_MachineOperations"), true);
    step(QStringLiteral("Caption"), [&] {
        if (m_hooks.setCaption)
            m_hooks.setCaption(QStringLiteral("Vexlan® ") + QString::number(2017));
    });
    // The next start shows these before any database is open.
    // Without the language texts they would be empty: the stored ones stay.
    step(QStringLiteral("MsgWorkProg"), [&] {
        const QString working = mainText(m_ctx, 98), admin = mainText(m_ctx, 111);
        if (!working.isEmpty())
            settings.SaveStatusSetting(QStringLiteral("MsgWorkProg"), working);
        if (!admin.isEmpty())
            settings.SaveStatusSetting(QStringLiteral("MSGLastUsedAdmin"), admin);
    });

    const StartOutcome opened = openDatabases();
    if (opened != StartOutcome::Loaded) {
        st.CurAction.clear();
        return opened;
    }

    step(QStringLiteral("Eval_obj_Form"), [&] { run(m_hooks.restoreOptionsPanel); });
    step(QStringLiteral("Add_Obj_Form"), [&] { run(m_hooks.placeToolsPalette); });
    step(QStringLiteral("WorkRs"), [&] {
        if (!st.WorkDb)
            throw DbError(DbError::Kind::Io, QStringLiteral("the work database is not open"));
        for (auto* rs : {&st.WorkRs, &st.WorkRs2, &st.WorkRs3, &st.WorkRs4}) {
            *rs = st.WorkDb->openRecordset(QStringLiteral("Working_table"), RecordsetType::Table);
            (*rs)->setIndex(QStringLiteral("PrimaryKey"));
        }
    });
    step(QStringLiteral("NomenRs"), [&] {
        if (!st.StoreDb)
            throw DbError(DbError::Kind::Io, QStringLiteral("the store database is not open"));
        st.NomenRs = st.StoreDb->openRecordset(QStringLiteral("nomen"), RecordsetType::Table);
        st.NomenRs->setIndex(QStringLiteral("PrimaryKey"));
    });

    // A program folder made just now has saved no offer yet: its first offer
    // takes the installation's first price scheme rather than none at all.
    if (newFolder)
        quietlyAtStart([&] {
            if (!st.ConfigDb || !storedStatus(settings, QStringLiteral("Formula")).isEmpty())
                return;
            auto rs = st.ConfigDb->openRecordset(QStringLiteral("SELECT formula_name FROM formuli ORDER BY rowid"),
                                                 RecordsetType::Snapshot);
            if (!rs->eof() && !rs->value(0).isNull())
                settings.SaveStatusSetting(QStringLiteral("Formula"), rs->value(0).toString());
        });

    // From here on a failing step is skipped in silence.
    quietlyAtStart([&] { if (m_hooks.applyFont) m_hooks.applyFont(st.FontName); });
    quietlyAtStart([&] {
        m_form.statusBar1().setText(1, mainText(m_ctx, 90) + u' ' + QString::number(st.CurOfferId) + u' ');
        m_form.statusBar1().setText(2, mainText(m_ctx, 91) + u' ' + QString::number(st.CurModulId) + u' ');
    });
    quietlyAtStart([&] {
        st.ViewMode = 0;
        m_form.statusBarTop().showViewLayer(0);
    });
    quietlyAtStart([&] { run(m_hooks.Modul_propertis_Recovery_load); });
    quietlyAtStart([&] { settings.SaveStatusSetting(QStringLiteral("Program started"), 1); });
    quietlyAtStart([&] { m_form.SetMainMenuEnable(); });
    quietlyAtStart([&] { if (m_hooks.setBusy) m_hooks.setBusy(false); });
    quietlyAtStart([&] {
        st.SubstitutionOn = 1;
        if (st.CatalogDb)
            st.SubstitutionRs = st.CatalogDb->openRecordset(QStringLiteral("substitution_id"), RecordsetType::Dynaset);
    });
    st.CurAction.clear();

    quietlyAtStart([&] {
        // The first start is the one that finds no stamp; comparing with the
        // current second would take a restart within that second for another.
        const QString key = QStringLiteral("DateFirstStart");
        const bool first = settings.store()
                               .getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key)
                               .isEmpty();
        const QString now = st.now().toString(QStringLiteral("yyyyMMddHHmmss"));
        st.DateFirstStart = status(key, now).toString();
        if (first && m_hooks.showRestore) {
            if (!m_hooks.showRestore())
                run(m_hooks.hideRestore);
        }
    });
    quietlyAtStart([&] {
        const bool show = status(QStringLiteral("InfoForm_Show"), 1).toString() == QLatin1String("1");
        if (show && m_hooks.showInfoForm) {
            m_hooks.showInfoForm();
            m_form.menu().setChecked(QStringLiteral("mnuWindowInfo"), true);
        } else {
            if (!show)
                settings.SaveStatusSetting(QStringLiteral("InfoForm_Show"), 0);
            m_form.menu().setChecked(QStringLiteral("mnuWindowInfo"), false);
        }
    });
    quietlyAtStart([&] {
        const bool line = vx::common::ValNum(status(QStringLiteral("AssemblyLine"), QStringLiteral("0"))) == 2;
        m_form.menu().setEnabled(QStringLiteral("MnuModulDrawOperations"), line);
        m_form.menu().setEnabled(QStringLiteral("mnuModuleLoadOperations"), line);
    });
    quietlyAtStart([&] { run(m_hooks.Uniform_if_color_in_hardware); });
    return StartOutcome::Loaded;
}

StartOutcome MainStartup::openDatabases()
{
    vx::common::ProgramState& st = m_ctx.state;

    struct Shared {
        const char* key;
        QString* path;
        std::unique_ptr<Database>* db;
        int message;  // 0: none
        const char* kind;
    };
    const Shared shared[] = {
        {vx::database::kCatalogDbKey, &st.CatalogDbPath, &st.CatalogDb, 0, "catalog"},
        {vx::database::kOffersDbKey, &st.OffersDbPath, &st.OffersDb, 79, "offers"},
        {vx::database::kGlazingDbKey, &st.GlazingDbPath, &st.GlazingDb, 80, "glasses"},
        {vx::database::kStoreDbKey, &st.StoreDbPath, &st.StoreDb, 81, "store"},
    };
    for (const Shared& s : shared) {
        const QString key = QString::fromLatin1(s.key);
        step(key, [&] { *s.path = status(key, QString()).toString(); });
        const QString path = *s.path;

        bool missing = true;
        step(key, [&] { missing = !isFile(path); });
        if (missing) {
            // A configured file that is gone is named, so the user can look for it.
            if (s.message) {
                QString text = mainText(m_ctx, s.message);
                if (!path.isEmpty())
                    text += QStringLiteral("\r\n") + native(path);
                m_ctx.log.MsgBoxOrLog(text, vx::ui::vbOKOnly + vx::ui::vbExclamation, 7);
            }
            askForConfiguration();
            return StartOutcome::NotConfigured;
        }

        // A database of another kind than its place is refused before the
        // test, which would upgrade and synchronise it as what it is: opened
        // as this one it would be misread, and it is left exactly as it is.
        QString marked;
        step(QStringLiteral("TestDatabases"), [&] { marked = databaseMarkerKind(path); });
        if (!marked.isEmpty() && marked != QLatin1String(s.kind)) {
            m_ctx.log.MsgBoxOrLog(mainText(m_ctx, 160) + QDir::toNativeSeparators(path),
                                  vx::ui::vbOKOnly + vx::ui::vbExclamation, 7);
            askForConfiguration();
            return StartOutcome::Refused;
        }
        // The test shows its own message. A file that cannot be used here
        // (unreadable, damaged, without a marker) needs another one: the
        // administration program is started. A database of its place
        // refused for its version ends the program only.
        QString kind;
        step(QStringLiteral("TestDatabases"),
             [&] { kind = vx::database::TestDatabases(path, true, false, upgradeServicesFor(path)); });
        if (kind.isEmpty()) {
            if (marked.isEmpty())
                askForConfiguration();
            return StartOutcome::Refused;
        }
        const vx::database::UpgradeServices fileUpgrade = upgradeServicesFor(path);
        step(QStringLiteral("UpdateDatabaseStructure"),
             [&] { vx::database::UpdateDatabaseStructure(path, false, false, fileUpgrade); });

        if (s.db == &st.CatalogDb) {
            step(QStringLiteral("Kits_Name_Synchronize"), [&] { vx::database::Kits_Name_Synchronize(path, fileUpgrade); });
            step(key, [&] { *s.db = Database::open(path); }, path);
        } else if (s.db == &st.OffersDb) {
            step(QStringLiteral("Synchronize_Offers"), [&] { vx::database::Synchronize_Offers(path, fileUpgrade); });
            // The archive deletes offers down to the minimum count: it runs
            // only on settings that were all read, never on counts left at 0.
            const bool archiveRead = step(QStringLiteral("Archive Path"), [&] {
                auto a = st.Archive;
                a.ArchivePath = status(QStringLiteral("Archive Path"),
                                       QDir::toNativeSeparators(QDir(st.ProgramFolder).filePath(QStringLiteral("Archive"))))
                                    .toString();
                const auto number = [&](const QString& key, int def) { return archiveNumber(status(key, def), key); };
                a.ArchiveOffersMode = number(QStringLiteral("Arhive Offers"), 2);
                a.MinCountOffers = number(QStringLiteral("Minimum count Offers"), 1);
                a.MaxCountOffers = number(QStringLiteral("Maximum count Offers"), 50);
                st.Archive = a;
            });
            step(key, [&] { *s.db = Database::open(path); }, path);
            if (archiveRead && (st.Archive.ArchiveOffersMode == 0 || st.Archive.ArchiveOffersMode == 1))
                step(QStringLiteral("Check_for_Offer_Archive"), [&] { run(m_hooks.Check_for_Offer_Archive); });
        } else if (s.db == &st.StoreDb) {
            step(key, [&] { *s.db = Database::open(path); }, path);
            const bool archiveRead = step(QStringLiteral("Arhive Store Documents"), [&] {
                auto a = st.Archive;
                const auto number = [&](const QString& key, int def) { return archiveNumber(status(key, def), key); };
                a.ArchiveStoreMode = number(QStringLiteral("Arhive Store Documents"), 2);
                a.MinCountStore = number(QStringLiteral("Minimum count Store Documents"), 1);
                a.MaxCountStore = number(QStringLiteral("Maximum count Store Documents"), 50);
                st.Archive = a;
            });
            if (archiveRead && (st.Archive.ArchiveStoreMode == 0 || st.Archive.ArchiveStoreMode == 1))
                step(QStringLiteral("Check_for_Store_Archive"), [&] { run(m_hooks.Check_for_Store_Archive); });
        } else {
            step(key, [&] { *s.db = Database::open(path); }, path);
        }
    }
    return StartOutcome::Loaded;
}

}  // namespace vx::shell

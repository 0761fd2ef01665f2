#include "converter/quorbit10.h"

#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/functions.h"
#include "converter/jet/jet_import.h"
#include "converter/kind_tables.h"
#include "converter/table_converter.h"

#include "database/layout_check.h"
#include "database/structure_upgrade.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/files/leftovers.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace vx::converter {

using vx::database::DbKind;
using vx::db::Database;
using vx::db::DbError;

namespace {

std::shared_ptr<AConvError> g_lastError;
// One run at a time in a process: a second call while one runs is refused.
std::atomic<bool> g_running{false};

const QString kForm = QStringLiteral("Convert_VarFunction");
const QString kModule = QStringLiteral("ConvertDatabase");
const QString kJetForm = QStringLiteral("Convert_JetFunction");

// A Jet database (.mdb of the earlier versions, or an .accdb the reader
// refuses by name): the engine's name at byte 4 of the first page.
bool isJetFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(19);
    return head.size() == 19
           && (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") || head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"));
}

// The versions TestDatabases brings to the current one (17 itself only
// gets its synchronisation there).
bool upgradedByTestDatabases(double v)
{
    return v == 8 || v == 9 || v == 10 || (v >= 12 && v <= vx::database::kCurrentVersion);
}

struct KindRow {
    QString marker;
    QString type;
    DbKind kind;
    QString templateName;
};

// The markers compare exactly, letter case included, in this order.
const QList<KindRow>& kindRows()
{
    static const QList<KindRow> rows = {
        {QStringLiteral("Vexlanv7"), QStringLiteral("catalog"), DbKind::Catalog, QStringLiteral("Vexlan.tmp")},
        {QStringLiteral("Vexlan"), QStringLiteral("catalog"), DbKind::Catalog, QStringLiteral("Vexlan.tmp")},
        {QStringLiteral("Dovovuzi7"), QStringLiteral("offers"), DbKind::Offers, QStringLiteral("Offers.tmp")},
        {QStringLiteral("Offerts"), QStringLiteral("offers"), DbKind::Offers, QStringLiteral("Offers.tmp")},
        {QStringLiteral("Glassesv7"), QStringLiteral("glasses"), DbKind::Glazing, QStringLiteral("Glasses.tmp")},
        {QStringLiteral("Glasses"), QStringLiteral("glasses"), DbKind::Glazing, QStringLiteral("Glasses.tmp")},
        {QStringLiteral("Skladv7"), QStringLiteral("store"), DbKind::Store, QStringLiteral("Stock.tmp")},
        {QStringLiteral("Sklad"), QStringLiteral("store"), DbKind::Store, QStringLiteral("Stock.tmp")},
    };
    return rows;
}

const KindRow* kindOfType(const QString& type)
{
    for (const KindRow& r : kindRows())
        if (r.type == type)
            return &r;
    return nullptr;
}

QString describe(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const DbError*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

int errorNumber(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const DbError*>(&e))
        return 3000 + int(dbe->kind());
    return 0;
}


struct Propertis {
    bool hasKind = false, hasVersion = false;
    QString marker, version;
};

Propertis readPropertis(Database& db)
{
    Propertis p;
    auto rs = db.openRecordset(QStringLiteral("SELECT id, Value FROM Propertis WHERE id IN (1, 2) ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const int id = rs->value(0).toInt();
        const QString value = rs->value(1).isNull() ? QString() : rs->value(1).toString();
        if (id == 1 && !p.hasKind) {
            p.hasKind = true;
            p.marker = value;
        } else if (id == 2 && !p.hasVersion) {
            p.hasVersion = true;
            p.version = value;
        }
    }
    return p;
}

// The first table or column of the structure that the database lacks, or
// empty: a step that failed quietly (a table creator of the upgrade) must not
// let an incomplete result into place.
QString lacking(Database& db, const vx::database::DatabaseStructure& structure)
{
    for (const vx::db::TableDef& t : structure.tables) {
        if (!db.tableExists(t.name))
            return QStringLiteral("the table %1").arg(t.name);
        const vx::db::TableDef have = db.tableDef(t.name);
        for (const vx::db::FieldDef& f : t.fields) {
            bool found = false;
            for (const vx::db::FieldDef& h : have.fields)
                found = found || h.name.compare(f.name, Qt::CaseInsensitive) == 0;
            if (!found)
                return QStringLiteral("the column %1.%2").arg(t.name, f.name);
        }
    }
    return QString();
}

// Replaces dst by src in one step (the file system's rename, which also
// replaces an existing file on Windows).
void renameOver(const QString& src, const QString& dst)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(src.toStdU16String()), std::filesystem::path(dst.toStdU16String()), ec);
    if (ec)
        throw DbError(DbError::Kind::Io, QStringLiteral("Cannot put the converted database in place of '%1': %2")
                                             .arg(dst, QString::fromStdString(ec.message())));
}

const QStringList kJournals{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// The run's scratch folder in the temporary folder, named for this process;
// those of runs that were killed are removed first (a full copy of a
// database each).
QString scratchTemplate()
{
    const QString temp = QDir::tempPath();
    vx::files::removeLeftovers(temp, QStringLiteral("Quorbit10-*"));
    return QDir(temp).filePath(QStringLiteral("Quorbit10-") + vx::files::ownerMark() + QStringLiteral("-XXXXXX"));
}

// One call of ConvertDB or TestDB.
class Run {
public:
    Run(ConvertDatabase& owner, const ConvertEnvironment& env, std::shared_ptr<AConvError> error)
        : m_owner(owner), m_env(env), m_err(std::move(error)), m_scratch(scratchTemplate())
    {
        m_folder = env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : env.programFolder;
    }

    RunOutcome convert(const QString& source, const QString& dest, int showMsg);
    RunOutcome test(const QString& source);
    bool logWritten() const { return m_logWritten; }

private:
    QString text(int n) const { return textOf(kForm, n); }
    QString jetText(int n) const { return textOf(kJetForm, n); }
    QString textOf(const QString& form, int n) const
    {
        return m_env.langText ? m_env.langText(form, n) : GetLangMsg(form, n);
    }
    QDateTime now() const { return m_env.now ? m_env.now() : QDateTime::currentDateTime(); }
    int box(const QString& prompt, int buttons = vx::ui::vbOKOnly) const
    {
        return m_env.dialogs->msgBox(prompt, buttons);
    }
    // The box has told the user; the owner keeps the fact for its caller.
    void save() { m_logWritten = SaveToLogFile(*m_err, m_folder, *m_env.dialogs); }
    QString logPath() const { return QDir::toNativeSeparators(QDir(m_folder).filePath(QStringLiteral("Convert.log"))); }

    // The input as a consistent copy in a folder of the run's own, with its
    // kind and version read; false (reported and logged) when it is refused.
    bool identify(const QString& source);
    // shown: the box says reason (which names the file) instead of the
    // general refusal.
    RunOutcome refuse(const QString& source, const QString& reason, bool shown = false);
    // The run ends refused: the log gets entries, the box says shown.
    RunOutcome refuseWith(const QStringList& entries, const QString& shown);
    // The identified copy is of a kind and version this run takes: a Jet
    // file of version 8 or later the upgrade takes, any other the converters.
    bool taken() const;
    // Its marker alone does not make the file one of the four databases: one
    // that lacks the tables of its kind and version is refused, the message
    // naming the file and what it is not (true), before any converter reads it.
    bool refusedForItsTables(const QString& source);
    RunOutcome fail(const QString& source);
    void failed(const std::exception& e)
    {
        m_err->SetError(kModule, m_function, 1, errorNumber(e), describe(e), kModule);
    }
    // Converts the copy into target; Level says how it went.
    void convertInto(const KindRow& kind, const QString& target);
    // A Jet copy of version 8 or later: TestDatabases upgrades it (or only
    // synchronises one of the current version), then it becomes target.
    void upgradeInto(const KindRow& kind, const QString& target);

    ConvertDatabase& m_owner;
    const ConvertEnvironment& m_env;
    std::shared_ptr<AConvError> m_err;
    QString m_folder;
    QString m_function;
    QTemporaryDir m_scratch;
    QString m_copy;
    std::unique_ptr<Database> m_source;
    double m_version = 0;
    bool m_jet = false;  // the source is a Jet file; m_copy is its SQLite copy
    RunOutcome m_outcome = RunOutcome::Refused;  // of a run that identify() ended
    bool m_logWritten = true;
};

bool Run::identify(const QString& source)
{
    m_err->ErrorsList = QStringLiteral("\r\n") + vx::vb::dateTimeText(now()) + QStringLiteral(" Database=") + source;
    QString problem;
    m_owner.DBFormat.clear();
    try {
        if (!QFileInfo(source).isFile())
            throw DbError(DbError::Kind::FileMissing, QStringLiteral("The file '%1' does not exist.").arg(source));
        if (!m_scratch.isValid())
            throw DbError(DbError::Kind::Io, QStringLiteral("No folder for the copy of '%1'.").arg(source));
        // The run reads a consistent copy (checked whole); the source is only read.
        m_jet = isJetFile(source);
        if (m_jet) {
            JetImportOptions options;
            options.tempFolder = m_scratch.path();
            const JetCopy copy = copyJetDatabase(source, options);
            m_copy = copy.path;
            m_owner.DBFormat = QStringLiteral("Jet %1").arg(copy.format);
        } else {
            m_copy = QDir(m_scratch.path()).filePath(QStringLiteral("source.mdb"));
            vx::db::backupDatabase(source, m_copy);
            m_owner.DBFormat = QStringLiteral("SQLite");
        }
        m_source = Database::open(m_copy);
        if (!m_source->tableExists(QStringLiteral("Propertis")))
            throw DbError(DbError::Kind::NoSuchTable, QStringLiteral("The table Propertis does not exist in '%1'.").arg(source));
        const Propertis p = readPropertis(*m_source);
        if (!p.hasKind || !p.hasVersion)
            throw DbError(DbError::Kind::NoSuchTable, QStringLiteral("Propertis of '%1' lacks its kind or version row.").arg(source));
        QString version = p.version;
        m_version = StrToDbl(version);
        m_owner.DBType.clear();
        for (const KindRow& r : kindRows())
            if (r.marker == p.marker) {
                m_owner.DBType = r.type;
                break;
            }
        // The markers of version 8 and later ("Vexlanv17"): the layouts the
        // programs open themselves, and a Jet file of any version. The older
        // SQLite layouts keep to the exact markers above.
        if (m_owner.DBType.isEmpty() && (m_jet || m_version >= 8))
            m_owner.DBType = vx::database::kindOfMarker(p.marker);
        return true;
    } catch (const DbError& e) {
        // A file this converter cannot take is refused; one it cannot read
        // now (locked, a full disk for the copy) has failed.
        const auto k = e.kind();
        if (k == DbError::Kind::Locked || k == DbError::Kind::Io || k == DbError::Kind::DiskFull) {
            m_source.reset();
            failed(e);
            m_outcome = fail(source);
            return false;
        }
        problem = describe(e);
    } catch (const JetImportError& e) {
        // Damaged or foreign: the user is told which, in the reader's words.
        m_outcome = refuse(source, e.text(), true);
        return false;
    } catch (const std::exception& e) {
        problem = describe(e);
    }
    m_outcome = refuse(source, problem);
    return false;
}

RunOutcome Run::refuse(const QString& source, const QString& reason, bool shown)
{
    QStringList entries;
    if (!reason.isEmpty())
        entries << reason;
    entries << QStringLiteral("Wrong database format: ") + source;
    return refuseWith(entries, shown ? reason : QString(text(1) + source));
}

RunOutcome Run::refuseWith(const QStringList& entries, const QString& shown)
{
    m_err->Level = 1;
    for (const QString& e : entries)
        m_err->addEntry(e);
    box(shown);
    m_source.reset();
    save();
    return RunOutcome::Refused;
}

bool Run::taken() const
{
    if (!kindOfType(m_owner.DBType))
        return false;
    return m_jet && m_version >= 8 ? upgradedByTestDatabases(m_version) : isConvertibleVersion(m_version);
}

bool Run::refusedForItsTables(const QString& source)
{
    const QStringList lacking = vx::database::lackingTables(m_owner.DBType, m_version, m_source->tableNames());
    if (lacking.isEmpty())
        return false;
    // One message, shown and logged: the general refusal would contradict it.
    // DBType keeps the kind its properties name: the message says it is
    // no complete one.
    const QString message = vx::database::lackingTablesText(source, m_owner.DBType, m_version, lacking);
    m_outcome = refuseWith({message}, message);
    return true;
}

RunOutcome Run::fail(const QString& source)
{
    box(text(5) + source + text(6) + logPath());
    m_err->addEntry(QStringLiteral("Database ") + source
                    + QStringLiteral(" isn't converted. Vexlan may not work with it. See the log file: ")
                    + logPath());
    m_source.reset();
    save();
    return RunOutcome::Failed;
}

void Run::convertInto(const KindRow& kind, const QString& target)
{
    const QList<TableConversion>* tables = tablesOf(kind.kind);
    if (!tables) {
        m_err->SetError(kModule, m_function, 1, 0,
                        QStringLiteral("The conversion of %1 databases is not built yet.").arg(kind.type), kModule);
        return;
    }
    vx::database::createVersion8Database(kind.kind, target);
    m_err->addEntry(QStringLiteral("Copy ") + kind.templateName + QStringLiteral(" to ") + vx::db::shownName(target));
    auto db = Database::open(target);
    ConvertContext ctx;
    ctx.source = m_source.get();
    ctx.target = db.get();
    ctx.SourceDbVersion = m_version;
    ctx.error = m_err.get();
    ctx.progress = m_env.progress;
    ctx.decimalSeparator = vx::vb::decimalSeparator();
    if (const KindTest test = testOf(kind.kind)) {
        // Keys the later programs cannot quote refuse the whole database.
        const QString report = test(ctx);
        if (!report.isEmpty()) {
            m_err->ErrorsList += QStringLiteral("\r\n") + report;
            m_err->SetError(QStringLiteral("Cataloge"), QStringLiteral("Test"), 1, QVariant::fromValue<qint16>(1),
                            QStringLiteral("\r\n") + report, QStringLiteral("Test"));
            db->closeWhole();
            return;
        }
    }
    if (ctx.progress)
        ctx.progress->setRange(0, int(tables->size()) + 1, 1);
    if (const SourceCheck check = sourceCheckOf(kind.kind); check && !check(ctx))
        return;
    QSet<QString> handled = {QStringLiteral("propertis")};
    int step = 1;
    for (const TableConversion& t : *tables) {
        for (const QString& other : t.alsoReads + QStringList{t.sourceTable6})
            handled.insert(other.toCaseFolded());
        // A table that did not convert whole has recorded why; the run fails by Level.
        if (!convertTable(t, ctx) && m_err->Level == 0)
            m_err->SetError(t.module, QStringLiteral("Convert"), 1, 0, t.table + QStringLiteral(" was not converted whole."),
                            t.module);
        handled.insert(t.table.toCaseFolded());
        if (ctx.progress)
            ctx.progress->setValue(++step);
    }
    // A table with rows that no converter takes yet would be lost: refuse it.
    for (const QString& t : m_source->tableNames())
        if (!handled.contains(t.toCaseFolded())
            && m_source->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + vx::db::sqlName(t)).toLongLong() > 0)
            m_err->SetError(kModule, m_function, 1, 0,
                            QStringLiteral("The table %1 has rows and no converter of its own yet.").arg(t), kModule);
    QString check = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (check == QLatin1String("ok")) {
        const QString missing = lacking(*db, vx::database::version8Structure(kind.kind));
        check = missing.isEmpty() ? check : QStringLiteral("it lacks ") + missing;
    }
    if (check != QLatin1String("ok"))
        m_err->SetError(kModule, m_function, 1, 0, QStringLiteral("The converted copy fails its check: ") + check,
                        kModule);
    db->closeWhole();
    db.reset();
    if (m_err->Level == 0 && m_owner.DBCurentVersion == vx::database::kCurrentVersion) {
        vx::database::UpgradeServices services;
        services.dialogs = m_env.dialogs;
        services.now = m_env.now;
        if (!vx::database::UpdateDatabaseStructure(target, false, true, services)) {
            m_err->SetError(kModule, m_function, 1, 0,
                            QStringLiteral("The converted copy could not be upgraded to version %1.")
                                .arg(vx::database::kCurrentVersion),
                            kModule);
            return;
        }
        // The upgrade from 8 keeps the marker of 8; the result carries the current one.
        auto up = Database::open(target);
        up->execute(QStringLiteral("UPDATE Propertis SET Value = ? WHERE id = 1"),
                    {vx::database::currentMarker(kind.kind)});
        QString upgraded = up->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (upgraded == QLatin1String("ok")) {
            const QString missing = lacking(*up, vx::database::builtInStructure(kind.kind));
            upgraded = missing.isEmpty() ? upgraded : QStringLiteral("it lacks ") + missing;
        }
        if (upgraded != QLatin1String("ok"))
            m_err->SetError(kModule, m_function, 1, 0,
                            QStringLiteral("The upgraded copy fails its check: ") + upgraded, kModule);
        up->closeWhole();
    }
}

void Run::upgradeInto(const KindRow& kind, const QString& target)
{
    // TestDatabases writes the copy: it must have it to itself.
    m_source.reset();
    vx::database::UpgradeServices services;
    services.dialogs = m_env.dialogs;
    services.now = m_env.now;
    services.langText = m_env.langText;
    // The user agreed to the conversion: the upgrade asks nothing more.
    if (vx::database::TestDatabases(m_copy, true, true, services) != kind.type) {
        m_err->SetError(kModule, m_function, 1, 0,
                        QStringLiteral("The copy of the Jet database could not be brought to version %1.")
                            .arg(vx::database::kCurrentVersion),
                        kModule);
        return;
    }
    m_err->addEntry(QStringLiteral("TestDatabases ") + m_copy);
    {
        auto db = Database::open(m_copy);
        QString check = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (check == QLatin1String("ok")) {
            const QString missing = lacking(*db, vx::database::builtInStructure(kind.kind));
            check = missing.isEmpty() ? check : QStringLiteral("it lacks ") + missing;
        }
        db->closeWhole();
        if (check != QLatin1String("ok")) {
            m_err->SetError(kModule, m_function, 1, 0, QStringLiteral("The upgraded copy fails its check: ") + check,
                            kModule);
            return;
        }
    }
    vx::db::backupDatabase(m_copy, target);
    m_err->addEntry(QStringLiteral("Copy ") + m_copy + QStringLiteral(" to ") + target);
}

RunOutcome Run::test(const QString& source)
{
    m_function = QStringLiteral("TestDB");
    if (!identify(source))
        return m_outcome;
    if (taken() && refusedForItsTables(source))
        return m_outcome;
    m_source.reset();
    // A Jet file needs its conversion whatever its version.
    if (m_version == m_owner.DBCurentVersion && !m_jet)
        return RunOutcome::NothingToDo;
    m_err->addEntry(QStringLiteral("DBType=") + m_owner.DBType + QStringLiteral("DBVersion = ") + vx::vb::Str(m_version)
                    + (m_jet ? QStringLiteral(" Format=") + m_owner.DBFormat : QString()));
    if (m_jet)
        box(text(13) + source + jetText(3));
    else if (m_version < m_owner.DBCurentVersion)
        box(text(13) + source + text(14));
    // Nothing was converted: the list ends with the identification.
    save();
    return RunOutcome::NothingToDo;
}

RunOutcome Run::convert(const QString& source, const QString& dest, int showMsg)
{
    m_function = QStringLiteral("ConvertDB");
    if (!identify(source))
        return m_outcome;
    const double current = m_owner.DBCurentVersion;
    if (m_version == current && !m_jet) {
        m_source.reset();
        if (showMsg == 1)
            box(text(15) + QStringLiteral("\r\n") + source);
        return RunOutcome::NothingToDo;
    }
    if (m_owner.DBType == QLatin1String("offers") && current == 8 && m_version < current) {
        m_source.reset();
        if (showMsg == 1)
            box(text(16) + QStringLiteral("\r\n") + source);
        m_owner.DBType.clear();
        return RunOutcome::Declined;
    }
    m_err->addEntry(QStringLiteral("DBType=") + m_owner.DBType + QStringLiteral("DBVersion = ") + vx::vb::Str(m_version)
                    + (m_jet ? QStringLiteral(" Format=") + m_owner.DBFormat : QString()));
    // Only what the converters read is converted, and only to what they write.
    // A Jet file of version 8 or later is not converted but upgraded as it
    // stands, to the current version whatever the run asked for.
    const KindRow* kind = kindOfType(m_owner.DBType);
    const bool upgradeOnly = m_jet && m_version >= 8;
    if (!taken() || (current != 8 && current != vx::database::kCurrentVersion))
        return refuse(source, QString());
    if (refusedForItsTables(source))
        return m_outcome;

    // A destination that is the source itself is a conversion in place, with its backup.
    const bool inPlace = dest.isEmpty() || QFileInfo(dest).absoluteFilePath() == QFileInfo(source).absoluteFilePath();
    const QString destination = inPlace ? source : dest;
    // One question, which for a Jet file names the change of format, and
    // promises a backup only where one is made.
    const QString replaced = !inPlace && QFileInfo::exists(dest) ? text(19) : QString();
    QString question;
    if (m_jet) {
        const QString jet = jetText(1) + source + QStringLiteral(" (") + m_owner.DBFormat + QStringLiteral(")");
        question = inPlace ? QString(jet + jetText(2)) : QString(jet + jetText(4) + dest + replaced + jetText(5));
    } else {
        question = inPlace ? QString(text(2) + source + text(3))
                           : QString(text(2) + source + text(17) + dest + replaced + text(18));
    }
    if (box(question, vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes) {
        box(text(4));
        m_err->addEntry(QStringLiteral("Database isn't converted. Vexlan may not work with it."));
        m_source.reset();
        save();
        return RunOutcome::Declined;
    }

    QString why;
    // (A Jet file is no SQLite file to lock; it is only read and copied.)
    if (inPlace && !m_jet && vx::db::heldOpenElsewhere(source, &why)) {
        m_err->SetError(kModule, m_function, 1, 0,
                        QStringLiteral("The database '%1' is in use by another program or cannot be replaced (%2).").arg(source, why), kModule);
        return fail(source);
    }
    // The result is made beside its destination, checked, then renamed into place.
    // Named for this process: the next run removes what a killed one left.
    const QString target = vx::files::markedTempBeside(destination, kJournals);
    // What goes wrong with the result (a full disk, say) is told by the
    // destination's name: the temporary one is not the user's.
    const vx::db::ShownAs asDestination(target, destination);
    if (m_env.progress)
        m_env.progress->show(source);
    try {
        if (upgradeOnly)
            upgradeInto(*kind, target);
        else
            convertInto(*kind, target);
    } catch (const std::exception& e) {
        failed(e);
    }
    m_source.reset();
    bool placed = false;
    if (m_err->Level == 0) {
        m_err->addEntry(QStringLiteral("Convert: OK, Errors.Level = 0"));
        try {
            if (inPlace) {
                // To the second (the former month-and-seconds stamp repeated
                // every year), and the next free name when a run within the
                // same second left one.
                const QString backup = vx::db::datedBackupName(source, now());
                if (!m_jet) {
                    vx::db::backupDatabase(source, backup);
                } else if (!QFile::copy(source, backup)) {
                    // The Jet file as it stands is the backup; the result takes its name.
                    throw DbError(DbError::Kind::Io,
                                  QStringLiteral("Cannot keep the Jet database '%1' as '%2'.").arg(source, backup));
                }
            }
            renameOver(target, destination);
            placed = true;
            m_err->addEntry(QStringLiteral("Copy ") + target + QStringLiteral(" to ") + destination);
        } catch (const std::exception& e) {
            failed(e);
        }
    }
    if (!placed && QFileInfo::exists(target)) {
        vx::db::removeWithJournals(target);
        m_err->addEntry(QStringLiteral("Delete ") + target);
    }
    if (m_env.progress)
        m_env.progress->hide();
    if (m_err->Level > 0)
        return fail(source);
    m_err->addEntry(QStringLiteral("Convert finished successful! ") + source);
    save();
    return RunOutcome::Converted;
}

// Clears the one-run flag whatever way the call ends.
struct RunGuard {
    bool taken = false;
    RunGuard() { taken = !g_running.exchange(true); }
    ~RunGuard()
    {
        if (taken)
            g_running = false;
    }
};

}  // namespace

ConvertDatabase::ConvertDatabase(ConvertEnvironment environment) : m_env(std::move(environment)) {}
ConvertDatabase::~ConvertDatabase() = default;

std::shared_ptr<AConvError> ConvertDatabase::getLastError() const
{
    return g_lastError;
}

RunOutcome ConvertDatabase::ConvertDB(const QString& SourceDBPath, const QString& DestDBPath, int ShowMsgAllr)
{
    RunGuard guard;
    if (!guard.taken)
        return RunOutcome::Refused;
    g_lastError = std::make_shared<AConvError>();
    m_logWritten = true;
    Run run(*this, m_env, g_lastError);
    try {
        const RunOutcome outcome = run.convert(SourceDBPath, DestDBPath, ShowMsgAllr);
        m_logWritten = run.logWritten();
        return outcome;
    } catch (const std::exception& e) {
        g_lastError->SetError(kModule, QStringLiteral("ConvertDB"), 1, errorNumber(e), describe(e), kModule);
        m_logWritten = SaveToLogFile(*g_lastError, m_env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                                 : m_env.programFolder,
                                     *m_env.dialogs);
        return RunOutcome::Failed;
    }
}

RunOutcome ConvertDatabase::TestDB(const QString& SourceDBPath)
{
    RunGuard guard;
    if (!guard.taken)
        return RunOutcome::Refused;
    g_lastError = std::make_shared<AConvError>();
    m_logWritten = true;
    Run run(*this, m_env, g_lastError);
    try {
        const RunOutcome outcome = run.test(SourceDBPath);
        m_logWritten = run.logWritten();
        return outcome;
    } catch (const std::exception& e) {
        g_lastError->SetError(kModule, QStringLiteral("TestDB"), 1, errorNumber(e), describe(e), kModule);
        m_logWritten = SaveToLogFile(*g_lastError, m_env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                                 : m_env.programFolder,
                                     *m_env.dialogs);
        return RunOutcome::Failed;
    }
}

}  // namespace vx::converter

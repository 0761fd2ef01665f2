#include "admin/version_test.h"

#include "common/val_num.h"
#include "database/program_folder.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/files/leftovers.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>


#include <filesystem>

namespace vx::admin {

namespace versiontest {

using vx::db::Database;
using vx::db::DbError;

const QString kReportBreak = QStringLiteral("\r\n");

bool isVersion7Marker(const QString& marker)
{
    return marker == QLatin1String("Dovovuzi7") || marker == QLatin1String("Vexlanv7")
           || marker == QLatin1String("Glassesv7") || marker == QLatin1String("Skladv7");
}

QString kindWordOf(const QString& marker)
{
    if (marker == QLatin1String("Vexlanv7"))
        return QStringLiteral("catalog");
    if (marker == QLatin1String("Dovovuzi7"))
        return QStringLiteral("offers");
    if (marker == QLatin1String("Glassesv7"))
        return QStringLiteral("glasses");
    if (marker == QLatin1String("Skladv7"))
        return QStringLiteral("store");
    return QString();
}

int errorNumber(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->kind() == DbError::Kind::NoSuchTable ? 3078 : 3000 + int(db->kind());
    return 0;
}

QString describe(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// The Value of row id of Propertis; hasRow false when there is none.
QVariant propertisValue(Database& db, int id, bool* hasRow)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Value FROM Propertis WHERE id = ? ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot, {id});
    *hasRow = !rs->eof();
    return *hasRow ? rs->value(0) : QVariant();
}


}  // namespace versiontest

ConvertVarFunction::ConvertVarFunction(VersionTestServices services) : m_s(std::move(services)) {}

ConvertVarFunction::~ConvertVarFunction()
{
    if (!m_scratchFolder.isEmpty())
        QDir(m_scratchFolder).removeRecursively();
}

QString ConvertVarFunction::text(int n) const
{
    return m_s.text(kTextBase + n);
}

int ConvertVarFunction::message(const QString& prompt, int buttons) const
{
    return m_s.dialogs->msgBox(prompt, buttons, QString());
}

QString ConvertVarFunction::logPath() const
{
    return QDir::toNativeSeparators(QDir(m_s.programFolder).filePath(QStringLiteral("Convert.log")));
}

void ConvertVarFunction::failureMessage() const
{
    message(text(5) + versiontest::kReportBreak + text(6) + logPath() + versiontest::kReportBreak + text(7));
}

QString ConvertVarFunction::BaseTestDBVer(const QString& path)
{
    QString marker;
    double version = 0;
    try {
        {
            // Only read: the source changes only through a conversion.
            // Opened as its test opens it: a read-only connection would leave
            // its journal files beside the source. Nothing is written.
            auto db = vx::db::Database::open(QDir::fromNativeSeparators(path));
            if (!db->tableExists(QStringLiteral("propertis"))) {
                message(text(12));
                return QString();
            }
            bool has = false;
            const QVariant kind = versiontest::propertisValue(*db, 1, &has);
            if (!has)
                return QString();
            marker = kind.isNull() ? QString() : kind.toString();
            const QVariant v = versiontest::propertisValue(*db, 2, &has);
            if (!has)
                return marker;
            version = vx::common::ValNum(v.isNull() ? QString() : v.toString());
        }
        if (versiontest::isVersion7Marker(marker)) {
            if (version >= 7 && version < 17)
                BaseConvertToLast(path);
            else
                BaseVersionMessage(version);
        }
    } catch (const std::exception& e) {
        message(QStringLiteral("Error BaseTestDBVer - %1 - %2").arg(versiontest::errorNumber(e)).arg(versiontest::describe(e)));
    }
    return marker;
}

void ConvertVarFunction::BaseVersionMessage(double version)
{
    if (version == 17)
        return;
    if (version < 7)
        message(text(9));
    else
        message(text(10) + versiontest::kReportBreak + text(11));
}

int ConvertVarFunction::BaseConvertToLast(const QString& path)
{
    if (message(text(1) + path + text(2), vx::ui::vbYesNo) != vx::ui::vbYes) {
        message(text(3) + versiontest::kReportBreak + text(4));
        return 1;
    }
    ConvertOK = true;
    m_backup.clear();
    const QDateTime now = m_s.now ? m_s.now() : QDateTime::currentDateTime();
    ConvLogText = versiontest::kReportBreak + vx::vb::dateTimeText(now) + QStringLiteral("    Convert ver. ") + m_s.programVersion;
    addLine(QStringLiteral("Database=") + path);
    if (path.isEmpty()) {
        BaseSaveToLogFile();
        failureMessage();
        return 2;
    }
    const QString source = QDir::fromNativeSeparators(path);
    try {
        QString why;
        if (!QFileInfo(source).isFile())
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The file '%1' does not exist.").arg(path));
        if (vx::db::heldOpenElsewhere(source, &why))
            throw vx::db::DbError(vx::db::DbError::Kind::Locked,
                          QStringLiteral("The database '%1' is open in another program (%2); close it there first.").arg(path, why));
        // A scratch folder of this run's own, never the program folder.
        if (!m_scratchFolder.isEmpty())
            QDir(m_scratchFolder).removeRecursively();
        const QString base = m_s.tempFolder.isEmpty() ? QDir::tempPath() : m_s.tempFolder;
        // Named for this process: the next run removes those of killed runs.
        vx::files::removeLeftovers(base, QStringLiteral("vxconv-*"));
        m_scratchFolder = QDir(base).filePath(QStringLiteral("vxconv-") + vx::files::ownerMark() + u'-'
                                              + QUuid::createUuid().toString(QUuid::Id128).left(12));
        if (!QDir().mkpath(m_scratchFolder))
            throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("The folder '%1' cannot be made.").arg(m_scratchFolder));
        ConvTempPath = QDir::toNativeSeparators(QDir(m_scratchFolder).filePath(QStringLiteral("Convtemp.mdb")));
        const QString scratch = QDir::fromNativeSeparators(ConvTempPath);
        vx::db::compactDatabase(source, scratch);
        addLine(QStringLiteral("CompactDatabase Source = ") + path + QStringLiteral(" Destination = ") + ConvTempPath);
        QString kindWord;
        {
            auto db = vx::db::Database::open(scratch, vx::db::Database::OpenMode::ReadOnly);
            bool has = false;
            const QVariant marker = versiontest::propertisValue(*db, 1, &has);
            kindWord = versiontest::kindWordOf(marker.isNull() ? QString() : marker.toString());
            addLine(QStringLiteral("Database type - ") + kindWord);
            const QVariant v = versiontest::propertisValue(*db, 2, &has);
            ConvDbVersion = vx::common::ValNum(v.isNull() ? QString() : v.toString());
        }
        if (ConvDbVersion == 0) {
            BaseSaveToLogFile();
            failureMessage();
            return 2;
        }
        addLine(QStringLiteral("Database Version - ") + vx::vb::Str(ConvDbVersion));
        if (ConvDbVersion < 7.1 && ConvertOK && !kindWord.isEmpty()) {
            bool done = kindWord != QLatin1String("catalog") || CatalogAssemblyExtendField_H_L() == 0;
            // A version that was not stamped is no conversion either.
            done = done && BaseSetDBVersion(7.1);
            if (!done)
                ConvertOK = false;
            addLine(done ? QStringLiteral("Convert(DbVer 7.1) finished  successful!")
                         : QStringLiteral("Convert(DbVer 7.1) finished  with errors!"));
        }
        // A failed step never replaces the source.
        if (ConvertOK) {
            replaceSource(source);
            addLine(QStringLiteral("Copy database over Source - OK  "));
        }
    } catch (const std::exception& e) {
        ConvertOK = false;
        const QString line = QStringLiteral("Error Convert - %1 - %2").arg(versiontest::errorNumber(e)).arg(versiontest::describe(e));
        addLine(line);
        message(QStringLiteral("Error BaseConvertToLast - %1 - %2").arg(versiontest::errorNumber(e)).arg(versiontest::describe(e)));
        BaseSaveToLogFile();
        return 2;
    }
    BaseSaveToLogFile();
    if (ConvertOK) {
        message(text(8));
        return 0;
    }
    failureMessage();
    return 2;
}

void ConvertVarFunction::replaceSource(const QString& source)
{
    const QString scratch = QDir::fromNativeSeparators(ConvTempPath);
    const QDateTime now = m_s.now ? m_s.now() : QDateTime::currentDateTime();
    const QString backup = vx::db::datedBackupName(source, now);
    // The result is made whole beside the source, then renamed over it.
    // Named for this process: the next run removes what a killed one left.
    const QString target = vx::files::markedTempBeside(
        source, {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")});
    try {
        vx::db::compactDatabase(scratch, target);
        QString why;
        // Checked again: someone may have opened it while the copy was made.
        if (vx::db::heldOpenElsewhere(source, &why))
            throw vx::db::DbError(vx::db::DbError::Kind::Locked,
                          QStringLiteral("The database '%1' is open in another program (%2); close it there first.")
                              .arg(QDir::toNativeSeparators(source), why));
        vx::db::backupDatabase(source, backup);
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(target.toStdU16String()),
                                std::filesystem::path(source.toStdU16String()), ec);
        if (ec)
            throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("Cannot put the converted database in place of '%1': %2")
                                                 .arg(QDir::toNativeSeparators(source), QString::fromStdString(ec.message())));
    } catch (...) {
        vx::db::removeWithJournals(target);
        throw;
    }
    m_backup = backup;
}

bool ConvertVarFunction::BaseSetDBVersion(double version)
{
    try {
        auto db = vx::db::Database::open(QDir::fromNativeSeparators(ConvTempPath));
        auto rs = db->openRecordset(QStringLiteral("SELECT id, Value FROM Propertis WHERE id = 2"),
                                    vx::db::RecordsetType::Dynaset);
        if (rs->eof())
            throw vx::db::DbError(vx::db::DbError::Kind::NoCurrentRecord, QStringLiteral("Propertis has no row id 2."));
        rs->edit();
        rs->setValue(QStringLiteral("Value"), vx::vb::Str(version, u'.'));
        rs->update();
        rs.reset();
        db->closeWhole();
        return true;
    } catch (const std::exception& e) {
        message(QStringLiteral("Error BaseSetDBVersion - %1  -  %2").arg(versiontest::errorNumber(e)).arg(versiontest::describe(e)));
    }
    return false;
}

int ConvertVarFunction::CatalogAssemblyExtendField_H_L()
{
    try {
        auto db = vx::db::Database::open(QDir::fromNativeSeparators(ConvTempPath));
        const vx::db::TableDef def = db->tableDef(QStringLiteral("Kits"));
        vx::db::TableDef wide = def;
        wide.name = def.name + QStringLiteral("_wide");
        QStringList columns;
        int found = 0;
        for (vx::db::FieldDef& f : wide.fields) {
            columns << vx::db::sqlName(f.name);
            if (f.name.compare(QLatin1String("R_L"), Qt::CaseInsensitive) == 0
                || f.name.compare(QLatin1String("R_H"), Qt::CaseInsensitive) == 0) {
                f.type = vx::db::FieldType::Text;
                f.size = 255;
                f.allowZeroLength = true;
                ++found;
            }
        }
        if (found != 2)
            throw vx::db::DbError(vx::db::DbError::Kind::NoSuchField, QStringLiteral("Kits lacks the field R_L or R_H."));
        // One rebuild: the columns keep their places, the rows their values.
        auto tx = db->transaction();
        db->createTable(wide);
        const QString list = columns.join(QStringLiteral(", "));
        db->execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                        .arg(vx::db::sqlName(wide.name), list, vx::db::sqlName(def.name)));
        db->dropTable(def.name);
        db->renameTable(wide.name, def.name);
        tx.commit();
        db->closeWhole();
    } catch (const std::exception& e) {
        const QString line = QStringLiteral("CatalogAssemblyExtendField_H_L%1  -  %2").arg(versiontest::errorNumber(e)).arg(versiontest::describe(e));
        message(line);
        ConvLogText += line;
        return 1;
    }
    for (const char* line : {"Create fields <R_Ht> & <R_Lt> in Kits. ",
                             "Copy data from fields <R_H> & <R_L> to <R_Ht> & <R_Lt> in Kits. ",
                             "Delete fields <R_H> & <R_L> in Kits. ", "Create fields <R_H> & <R_L>(size 255) in Kits. ",
                             "Copy data from fields <R_Ht> & <R_Lt> to <R_H> & <R_L> in Kits. ",
                             "Delete fields <R_Ht> & <R_Lt> in Kits. "})
        addLine(QString::fromLatin1(line));
    return 0;
}

bool ConvertVarFunction::BaseSaveToLogFile()
{
    QString failure;
    if (vx::database::appendConvertLog(m_s.programFolder, ConvLogText, &failure))
        return true;
    message(QStringLiteral("Error BaseSaveToLogFile") + failure);
    return false;
}

}  // namespace vx::admin

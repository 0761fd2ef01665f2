#include "admin/convert_older.h"

#include "common/language_texts.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "database/layout_check.h"
#include "database/program_folder.h"
#include "database/structure_source.h"
#include "database/structure_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/mdb/jet_reader.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace vx::admin {

namespace convertolder {

const QString kLineBreak = QStringLiteral("\r\n");

// Reads rows 1 and 2 of Propertis of a Jet file, the rest only passed over.
class JetPropertis : public vx::mdb::JetVisitor {
public:
    bool found = false;
    bool hasKind = false, hasVersion = false;
    QString marker, version;

    QStringList tables;

    void table(const vx::mdb::JetTable& t) override
    {
        tables << t.name;
        m_in = t.name.compare(QLatin1String("Propertis"), Qt::CaseInsensitive) == 0;
        found = found || m_in;
        m_id = m_value = -1;
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns.at(i).name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                m_id = i;
            else if (t.columns.at(i).name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0)
                m_value = i;
        }
    }
    bool wantsRows(const vx::mdb::JetTable& t) override
    {
        return t.name.compare(QLatin1String("Propertis"), Qt::CaseInsensitive) == 0;
    }
    void row(const QVariantList& values) override
    {
        if (!m_in || m_id < 0 || m_value < 0)
            return;
        const int id = values.value(m_id).toInt();
        const QString v = values.value(m_value).isNull() ? QString() : values.value(m_value).toString();
        if (id == 1 && !hasKind) {
            hasKind = true;
            marker = v;
        } else if (id == 2 && !hasVersion) {
            hasVersion = true;
            version = v;
        }
    }

private:
    bool m_in = false;
    int m_id = -1, m_value = -1;
};

// TestDatabases brings these to the current version in place.
bool upgradedInPlace(double v)
{
    return v == 8 || v == 9 || v == 10 || (v >= 12 && v < vx::database::kCurrentVersion);
}

}  // namespace convertolder

ChildConverterProgram::ChildConverterProgram(QString program, QString programFolder)
    : m_program(std::move(program)), m_folder(std::move(programFolder))
{
}

ConverterRun ChildConverterProgram::run(const QStringList& args)
{
    ConverterRun out;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEXLAN_HOME"), m_folder);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start(m_program, args);
    if (!process.waitForStarted(30000)) {
        out.startError = process.errorString();
        return out;
    }
    out.started = true;
    if (onRunning)
        onRunning(true);
    // The window keeps painting while the converter works in its own.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (onRunning)
        onRunning(false);
    out.output = QString::fromUtf8(process.readAllStandardOutput());
    out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return out;
}

bool isJetFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(19);
    return head.size() == 19
           && (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") || head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"));
}

QString olderKindOfMarker(const QString& marker)
{
    if (marker == QLatin1String("Dovovuzi7"))
        return QStringLiteral("offers");
    return vx::database::kindOfMarker(marker);
}

bool OlderDatabase::convertible() const
{
    if (!problem.isEmpty() || kind.isEmpty())
        return false;
    return jet || (hasVersion && (version == 5 || version == 6 || version == 7 || version == 7.1));
}

OlderDatabase examineDatabase(const QString& path)
{
    OlderDatabase d;
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        d.problem = QStringLiteral("The file %1 does not exist.").arg(shown);
        return d;
    }
    bool hasKind = false;
    QString marker, version;
    QStringList tables;
    d.jet = isJetFile(path);
    try {
        if (d.jet) {
            convertolder::JetPropertis p;
            vx::mdb::readJet(path, p);
            if (!p.found)
                throw vx::db::DbError(vx::db::DbError::Kind::NoSuchTable, QStringLiteral("it has no table Propertis"));
            hasKind = p.hasKind;
            marker = p.marker;
            d.hasVersion = p.hasVersion;
            version = p.version;
            tables = p.tables;
        } else {
            // Opened as its test opens it: a read-only connection would leave
            // its journal files beside it. Nothing is written.
            auto db = vx::db::Database::open(path);
            if (!db->tableExists(QStringLiteral("Propertis")))
                throw vx::db::DbError(vx::db::DbError::Kind::NoSuchTable, QStringLiteral("it has no table Propertis"));
            tables = db->tableNames();
            auto rs = db->openRecordset(QStringLiteral("SELECT id, Value FROM Propertis WHERE id IN (1, 2) ORDER BY rowid"),
                                        vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const int id = rs->value(0).toInt();
                const QString v = rs->value(1).isNull() ? QString() : rs->value(1).toString();
                if (id == 1 && !hasKind) {
                    hasKind = true;
                    marker = v;
                } else if (id == 2 && !d.hasVersion) {
                    d.hasVersion = true;
                    version = v;
                }
            }
        }
    } catch (const vx::mdb::JetError& e) {
        d.problem = e.text();
        return d;
    } catch (const vx::db::DbError& e) {
        d.problem = QStringLiteral("%1: %2").arg(shown, e.message());
        return d;
    } catch (const std::exception& e) {
        d.problem = QStringLiteral("%1: %2").arg(shown, QString::fromUtf8(e.what()));
        return d;
    }
    d.kind = olderKindOfMarker(marker);
    d.version = vx::common::ValNum(version);
    if (!hasKind || d.kind.isEmpty())
        d.problem = QStringLiteral("%1 carries no kind of this system's databases.").arg(shown);
    else if (!d.hasVersion)
        d.problem = QStringLiteral("%1 carries no version.").arg(shown);
    else
        d.lacking = vx::database::lackingTables(d.kind, d.version, tables);
    return d;
}

bool needsConverter(const QString& path)
{
    if (isJetFile(path))
        return true;
    const OlderDatabase d = examineDatabase(path);
    return d.convertible();
}

ConvertOlder::ConvertOlder(AdminContext ctx, ConverterProgram* program, CopyDatabaseInto copyInto, QStringList appendTargets)
    : m_ctx(ctx), m_program(program), m_copyInto(std::move(copyInto)), m_targets(std::move(appendTargets))
{
}

QString ConvertOlder::text(int number) const
{
    return vx::common::LangText(m_ctx.state, QString::fromLatin1(kConvertOlderTexts), number);
}

int ConvertOlder::message(const QString& prompt, int buttons) const
{
    return m_ctx.dialogs.msgBox(prompt, buttons, adminTitle());
}

QString ConvertOlder::logLine() const
{
    return convertolder::kLineBreak + text(12) + logPath();
}

QString ConvertOlder::logPath() const
{
    return QDir::toNativeSeparators(QDir(m_ctx.state.ProgramFolder).filePath(QStringLiteral("Convert.log")));
}

ConvertDestination ConvertOlder::askDestination(const QString& source, const QString& appendTarget)
{
    const int first = message(text(4) + QDir::toNativeSeparators(source) + convertolder::kLineBreak + text(5) + convertolder::kLineBreak + text(24)
                              + convertolder::kLineBreak + text(7), vx::ui::vbYesNoCancel + vx::ui::vbQuestion);
    if (first == vx::ui::vbYes)
        return ConvertDestination::InPlace;
    if (first != vx::ui::vbNo)
        return ConvertDestination::None;
    if (appendTarget.isEmpty() || !m_copyInto)
        return ConvertDestination::NewFile;
    const int second = message(text(25) + convertolder::kLineBreak + text(6) + QDir::toNativeSeparators(appendTarget)
                               + convertolder::kLineBreak + text(7), vx::ui::vbYesNoCancel + vx::ui::vbQuestion);
    if (second == vx::ui::vbYes)
        return ConvertDestination::NewFile;
    if (second == vx::ui::vbNo)
        return ConvertDestination::Append;
    return ConvertDestination::None;
}

ConvertOlderResult ConvertOlder::run(const QString& preset)
{
    ConvertOlderResult result;
    QString source = QDir::fromNativeSeparators(preset.trimmed());
    if (source.isEmpty()) {
        source = QDir::fromNativeSeparators(m_ctx.dialogs.openFileName(
            vx::common::LangText(m_ctx.state, QStringLiteral("Conv"), 123).trimmed(), QString(),
            QStringLiteral("Databases (*.mdb);;All files (*)")));
        if (source.isEmpty() || source == QLatin1String("*.mdb"))
            return result;
    }
    const QString shown = QDir::toNativeSeparators(source);

    // What the file is decides whether the converter is the road for it; a
    // file it refuses is refused at once, without first offering to convert.
    const OlderDatabase d = examineDatabase(source);
    if (!d.problem.isEmpty()) {
        message(text(1) + shown + convertolder::kLineBreak + d.problem);
        return result;
    }
    if (!d.convertible()) {
        const QString version = vx::vb::Str(d.version);
        if (d.version == vx::database::kCurrentVersion)
            message(text(2) + shown);
        else if (d.version > vx::database::kCurrentVersion)
            message(text(3) + version + convertolder::kLineBreak + shown);
        else if (convertolder::upgradedInPlace(d.version))
            message(text(21) + version + convertolder::kLineBreak + shown);
        else
            message(text(22) + version + convertolder::kLineBreak + shown);
        return result;
    }
    // Its marker alone does not make a file one of the four databases.
    if (!d.lacking.isEmpty()) {
        message(vx::database::lackingTablesText(shown, d.kind, d.version, d.lacking));
        return result;
    }
    // Connect's file: the user decides whether to convert it now.
    if (!preset.trimmed().isEmpty()
        && message(text(19) + shown + convertolder::kLineBreak + text(20), vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
        return result;
    if (!m_program) {
        message(text(15) + QStringLiteral("quorbit10"));
        return result;
    }

    static const QStringList kinds = {QStringLiteral("catalog"), QStringLiteral("offers"), QStringLiteral("glasses"),
                                      QStringLiteral("store")};
    const QString appendTarget = QDir::fromNativeSeparators(m_targets.value(int(kinds.indexOf(d.kind))).trimmed());
    const ConvertDestination where = askDestination(source, appendTarget);
    if (where == ConvertDestination::None)
        return result;

    QStringList args = {QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("17"), QStringLiteral("--window"),
                        QStringLiteral("--answer"), QStringLiteral("yes")};
    QString resultPath = source;
    QTemporaryDir scratch;
    if (where == ConvertDestination::NewFile) {
        QFileInfo in(source);
        const QString proposal = in.dir().filePath(in.completeBaseName() + QStringLiteral("_17.mdb"));
        resultPath = QDir::fromNativeSeparators(m_ctx.dialogs.saveFileName(text(8), proposal, QStringLiteral("Databases (*.mdb)")));
        if (resultPath.isEmpty())
            return result;
        if (QFileInfo(resultPath).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
            message(text(10));
            return result;
        }
        // An existing file is never replaced.
        if (QFileInfo::exists(resultPath)) {
            message(text(9) + QDir::toNativeSeparators(resultPath));
            return result;
        }
        args << QStringLiteral("--dest") << resultPath;
    } else if (where == ConvertDestination::Append) {
        if (!scratch.isValid()) {
            message(text(13) + shown + convertolder::kLineBreak + scratch.errorString());
            return result;
        }
        resultPath = QDir(scratch.path()).filePath(QStringLiteral("converted.mdb"));
        args << QStringLiteral("--dest") << resultPath;
    }
    args << source;

    const ConverterRun run = m_program->run(args);
    if (!run.started) {
        message(text(15) + run.startError);
        return result;
    }
    // Only a result of the current version of its kind is a conversion.
    const OlderDatabase made = run.exitCode == 0 ? examineDatabase(resultPath) : OlderDatabase();
    const bool converted = run.exitCode == 0 && made.problem.isEmpty() && !made.jet && made.kind == d.kind
                           && made.version == vx::database::kCurrentVersion;
    if (!converted) {
        message((run.exitCode == 2 ? text(14) : text(13)) + shown + logLine());
        return result;
    }
    if (where == ConvertDestination::Append) {
        QString error;
        if (!m_copyInto(d.kind, resultPath, appendTarget, &error)) {
            message(text(17) + QDir::toNativeSeparators(appendTarget) + convertolder::kLineBreak + error + logLine());
            return result;
        }
        message(text(16) + QDir::toNativeSeparators(appendTarget) + logLine());
        resultPath = appendTarget;
    } else {
        message(text(11) + QDir::toNativeSeparators(resultPath) + logLine());
    }
    result.converted = true;
    result.destination = where;
    result.resultPath = resultPath;
    result.kind = d.kind;
    return result;
}

}  // namespace vx::admin

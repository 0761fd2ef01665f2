/*
 * Appends the rows of one database file to another of the same kind, in one transaction on the
 * target. copyDatabaseInto checks the target first, copies the source into a temporary folder,
 * lets toCurrent bring that copy to the current version and then has appendRows move the rows
 * table by table. The helpers report a refusal or failure by throwing Stop, which copyDatabaseInto
 * turns into the CopyOutcome. The outcome object is passed down by reference, so the converter's
 * list and the row counts are gathered on the way.
 */
#include "admin/database_copy.h"

#include "common/val_num.h"
#include "database/structure_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/leftovers.h"
#include "platform/system/system_services.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vx::admin {

using vx::db::Database;
using vx::db::DbError;

namespace dbcopy {

// The tables the copy operations name come first, in their order; the
// kind's other tables follow in the order of its structure. A catalogue's
// groups lead, so a row's price group is in place before the row.
QStringList leadingTables(vx::database::DbKind kind)
{
    switch (kind) {
    case vx::database::DbKind::Catalog:
        return {QStringLiteral("groups"), QStringLiteral("Accessories"), QStringLiteral("Beam"), QStringLiteral("Frame"),
                QStringLiteral("wing"), QStringLiteral("Brak_group"), QStringLiteral("Kits"),
                QStringLiteral("Kit_types"), QStringLiteral("Standart")};
    case vx::database::DbKind::Offers:
        return {QStringLiteral("Modul_propertis"), QStringLiteral("Main"), QStringLiteral("Offerta_propertis")};
    case vx::database::DbKind::Glazing:
        return {QStringLiteral("Brak_group"), QStringLiteral("glasses"), QStringLiteral("gl_packed")};
    case vx::database::DbKind::Store:
        return {QStringLiteral("doc_in_h"), QStringLiteral("doc_in_list"), QStringLiteral("doc_out_h"),
                QStringLiteral("doc_out_list"), QStringLiteral("groups"), QStringLiteral("nomen"),
                QStringLiteral("razb_col")};
    // The empty list marks a kind that cannot be copied: copyDatabaseInto tests for it and refuses
    // before it looks at either file. A new kind therefore needs its own case here.
    default:
        return {};
    }
}

QStringList copyOrder(vx::database::DbKind kind)
{
    QStringList order = leadingTables(kind);
    for (const auto& t : vx::database::builtInStructure(kind).tables) {
        // propertis holds the file's own kind and version in rows 1 and 2. The target keeps its
        // own, so the table is not copied.
        if (t.name.compare(QLatin1String("propertis"), Qt::CaseInsensitive) == 0)
            continue;
        // Compared without regard to case, since the leading names and the structure may spell a
        // table differently. A table listed twice would have its rows appended twice or be refused
        // for its own keys.
        bool listed = false;
        for (const QString& n : order)
            listed = listed || n.compare(t.name, Qt::CaseInsensitive) == 0;
        if (!listed)
            order << t.name;
    }
    return order;
}

// The propertis rows 1 and 2 of an open database; false without the table.
bool readMarker(Database& db, QString* marker, double* version)
{
    if (!db.tableExists(QStringLiteral("propertis")))
        return false;
    *marker = db.scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 1")).toString();
    // Without a row 2 the version becomes -1. That is below 8, so toCurrent sends such a source to
    // the converter, while copyDatabaseInto refuses such a target.
    const QVariant v = db.scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 2"));
    *version = v.isValid() ? vx::common::ValNum(v) : -1;
    return true;
}

// Tells a Jet or ACE file by the signature in its header: 15 characters from byte 4 on, so at
// least 4 + 15 = 19 bytes must have been read. A file that cannot be opened counts as no Jet file.
bool looksLikeJet(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(32);
    return head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

// Copies from to to whole; the cause when it could not (empty: copied).
QString copyWhole(const QString& from, const QString& to)
{
    // The name in to must not be in use yet: QFile::copy does not overwrite, and the failure
    // branch removes whatever stands under that name.
    QFile file(from);
    if (!file.copy(to)) {
        QFile::remove(to);
        return file.errorString();
    }
    // A copy of another length than its source is not used, even though the copy call reported
    // success.
    if (QFileInfo(from).size() != QFileInfo(to).size()) {
        QFile::remove(to);
        return QStringLiteral("the copy in '%1' is incomplete").arg(to);
    }
    // QFile::copy carries the source's permissions over. A read-only source would give a read-only
    // copy, which the structure upgrade could not write to.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

// The cause of a failed conversion in the converter's list: the
// descriptions of its errors. What it printed on its error stream are the
// boxes it showed, its own question among them, not the cause.
QString causeInList(const QString& list)
{
    // The (?s) lets a description run over several lines, and the lazy group ends at the first ".
    // Level = ". For example ", No:-5 - Disk full. Level = 1. ErrorSource: " yields "Disk full".
    static const QRegularExpression entry(
        QStringLiteral("(?s), No:-?\\d+ - (.*?)\\. Level = \\d+\\. ErrorSource: "));
    QStringList causes;
    for (auto it = entry.globalMatch(list); it.hasNext();)
        causes << it.next().captured(1).trimmed();
    // An error that the list repeats is named once. With no entry found the result is empty, and
    // toCurrent falls back to other texts.
    causes.removeDuplicates();
    return causes.join(QLatin1Char(' '));
}

// Messages of the structure upgrade, kept instead of shown.
class KeptMessages : public vx::ui::Dialogs {
public:
    // The prompts in the order they came; toCurrent joins them into the reason when the upgrade
    // does not succeed.
    QStringList shown;
    int msgBox(const QString& prompt, int buttons, const QString&) override
    {
        shown << prompt;
        // The low three bits of a Visual Basic button value name the button set; icon and default
        // button lie above them. With Yes/No as 4 and a question icon as 32, 36 & 7 gives 4. A
        // Yes/No question is answered Yes, so the upgrade goes on without a user.
        return (buttons & 7) == vx::ui::vbYesNo ? vx::ui::vbYes : vx::ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool* ok) override
    {
        // Reported as cancelled, since there is nobody to type an answer.
        if (ok)
            *ok = false;
        return QString();
    }
    // An empty path stands for a file dialog that was closed without a choice; the two below
    // answer alike.
    QString openFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString browseFolder(const QString&, const QString&) override { return QString(); }
};

QString valueText(const QVariant& v)
{
    // Keeps a Null apart from an empty text in the message that names a repeated key.
    return v.isNull() ? QStringLiteral("Null") : v.toString();
}

// One table's columns as both databases spell them (the source's columns
// the target also has).
struct Columns {
    // The two lists run in parallel: source[i] and target[i] are the same column. appendRows
    // relies on this when it reads by one list and inserts by the other, so they must grow
    // together.
    QStringList source;
    QStringList target;
};

// A Counter numbers the target's own rows: it is left to the target, or the
// rows of two databases would clash on numbers that only order them.
Columns sharedColumns(const vx::db::TableDef& s, const vx::db::TableDef& t)
{
    Columns c;
    // The order is that of the source's columns. The type tested is the target's: a Counter in the
    // source whose counterpart is a plain column is still copied. Columns the target lacks drop
    // out here, after columnLosingValues has made sure they hold nothing.
    for (const auto& f : s.fields)
        if (const auto* tf = t.field(f.name); tf && tf->type != vx::db::FieldType::Counter) {
            c.source << f.name;
            c.target << tf->name;
        }
    return c;
}

// A source column the target has no place for may only be left behind when
// it holds nothing: every value Null or the empty text. A Counter only
// numbers its own database's rows, which the target numbers afresh anyway.
// The first column that would lose a value, or empty.
QString columnLosingValues(Database& source, const vx::db::TableDef& s, const vx::db::TableDef& t)
{
    for (const auto& f : s.fields) {
        if (t.field(f.name) || f.type == vx::db::FieldType::Counter)
            continue;
        // One row with a value is enough to decide, hence LIMIT 1. A number 0 counts as a value,
        // because SQLite does not take 0 as equal to the empty text; a column of zeros that the
        // target lacks therefore refuses the copy.
        const QVariant held = source.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL AND %2 <> '' LIMIT 1")
                                                .arg(vx::db::sqlName(s.name), vx::db::sqlName(f.name)));
        if (held.isValid())
            return f.name;
    }
    return QString();
}

QString quotedList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << vx::db::sqlName(n);
    return q.join(QLatin1Char(','));
}

// Which key of the target a refused row repeats: "Table Accessories, key Id = A1".
QString repeatedKey(Database& target, const vx::db::TableDef& def, const QStringList& cols, const QVariantList& row)
{
    // Tries the target's primary and unique indexes in turn and asks whether a row with the same
    // values is there. It runs while the copy's transaction is still open, so it also finds a row
    // that this same copy added earlier.
    for (const auto& idx : def.indexes) {
        if (!idx.primary && !idx.unique)
            continue;
        QStringList cond, shown;
        QVariantList params;
        bool complete = true;
        for (const QString& f : idx.fields) {
            int at = -1;
            for (int i = 0; i < cols.size() && at < 0; ++i)
                if (cols[i].compare(f, Qt::CaseInsensitive) == 0)
                    at = i;
            // A key column that was not copied, such as a Counter, has no value in the row. The
            // index cannot be checked then and is passed over.
            if (at < 0) {
                complete = false;
                break;
            }
            // The condition and its parameter are added together, so the question marks and params
            // stay in step. For a key of Id and Num with the values A1 and 2 the text becomes "Id
            // = A1, Num = 2". A Null matches nothing here, just as SQLite does not treat Nulls in
            // a unique index as equal.
            cond << vx::db::sqlName(f) + QStringLiteral(" = ?");
            params << row[at];
            shown << f + QStringLiteral(" = ") + valueText(row[at]);
        }
        if (!complete)
            continue;
        const QVariant hit = target.scalar(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(vx::db::sqlName(def.name), cond.join(QStringLiteral(" AND "))),
            params);
        if (hit.isValid())
            return QStringLiteral("Table %1, key %2").arg(def.name, shown.join(QStringLiteral(", ")));
    }
    // No index explains the refusal, so the table alone is named.
    return QStringLiteral("Table %1").arg(def.name);
}

// A refusal or a failure that ends the copy before its commit.
struct Stop {
    // Not derived from DbError or std::exception, so a Stop thrown inside one of the try blocks
    // below passes their DbError handlers and reaches copyDatabaseInto with its status intact.
    CopyOutcome::Status status;
    QString description;
};

// Brings the copy at path to the current version in folder; returns the
// path of the current-version file.
QString toCurrent(vx::database::DbKind kind, const QString& sourcePath, const QString& copy, const QString& folder,
                  const CopyServices& services, CopyOutcome& out)
{
    // Three ways lead on from here: a copy of the current version is returned as it is, one from
    // version 8 on is upgraded in place, and a lower version or a Jet file goes through the
    // converter, which writes a second file. The caller has to open the returned path, not the
    // copy it passed in.
    QString marker;
    double version = -1;
    bool sqlite = false;
    try {
        // Opened just to learn kind and version. The connection closes at the end of the try
        // block, before the upgrade or the converter works on the file.
        auto db = Database::open(copy, Database::OpenMode::ReadOnly);
        sqlite = true;
        if (!readMarker(*db, &marker, &version))
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' has no kind and version: it is no database of this system.")
                           .arg(sourcePath)};
    } catch (const DbError& e) {
        // A file that is no SQLite database may go on if it carries a Jet header; sqlite then
        // stays false and version stays -1. Every other error ends the copy here. The message
        // names the user's file, not the temporary copy.
        if (e.kind() != DbError::Kind::NotADatabase || !looksLikeJet(copy))
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' cannot be read as a database: %2").arg(sourcePath, e.message())};
    }
    const QString want = vx::database::kindName(kind);
    // The markers of versions before 8 are the converter's to read.
    if (sqlite && version >= 8) {
        // The kind is checked before the version, so a database of another kind is refused as such
        // even when its version is newer than this program's.
        const QString found = vx::database::kindOfMarker(marker);
        if (found != want)
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' is no %2 database (its kind: \"%3\").").arg(sourcePath, want, marker)};
        if (version == vx::database::kCurrentVersion)
            return copy;
        if (version > vx::database::kCurrentVersion)
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' is of a newer version (%2) than this program.")
                           .arg(sourcePath, vx::vb::Str(version).trimmed())};
        if (version >= 8) {
            // The structure upgrade takes these versions; it works on the copy.
            KeptMessages kept;
            // The upgrade gets the silent dialogs by address, so kept has to live until
            // TestDatabases has returned.
            vx::database::UpgradeServices up;
            up.dialogs = &kept;
            up.langText = services.langText;
            // The upgrade's answer must be the wanted kind's name. Anything else is a refusal,
            // with the messages it would have shown as the reason.
            if (vx::database::TestDatabases(copy, true, true, up) != want)
                throw Stop{CopyOutcome::Status::Refused,
                           QStringLiteral("The file '%1' cannot be brought to version %2. %3")
                               .arg(sourcePath)
                               .arg(vx::database::kCurrentVersion)
                               .arg(kept.shown.join(QLatin1Char(' ')))
                               .trimmed()};
            return copy;
        }
    }
    // Older layouts and Jet files: the converter's own program.
    const QString converter = services.converterProgram.isEmpty() ? vx::sys::siblingProgramPath(QStringLiteral("quorbit10"))
                                                                  : services.converterProgram;
    // The result lies in the temporary folder too, so it goes away with the folder whatever
    // happens later.
    const QString result = QDir(folder).filePath(QStringLiteral("Converted.mdb"));
    QProcess p;
    p.setProgram(converter);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty folder leaves the variable as this process inherited it.
    if (!services.programFolder.isEmpty())
        env.insert(QStringLiteral("VEXLAN_HOME"), services.programFolder);
    // The converter's scratch copy goes into this copy's folder, which goes
    // with it, also when the converter is killed.
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        env.insert(QString::fromLatin1(name), QDir::toNativeSeparators(folder));
    p.setProcessEnvironment(env);
    // The converter is given the copy as its input and never the user's file. Its answer is passed
    // along as an argument, since nobody is there to be asked.
    p.setArguments({QStringLiteral("convert"), QStringLiteral("--to"), QString::number(vx::database::kCurrentVersion),
                    QStringLiteral("--dest"), result, QStringLiteral("--answer"), QStringLiteral("yes"), copy});
    p.start();
    // The -1 means no time limit, here and for the end of the run: a conversion may take as long
    // as it needs, and the calling thread is blocked until then.
    if (!p.waitForStarted(-1))
        throw Stop{CopyOutcome::Status::Failed,
                   QStringLiteral("The converter '%1' could not be started: %2").arg(converter, p.errorString())};
    // Closing the child's input makes a read from it end at once; otherwise a converter waiting
    // for input would keep this call waiting as well.
    p.closeWriteChannel();
    // QProcess collects the child's output while it waits, so much output cannot fill the pipe and
    // stall the child. Both streams are read afterwards.
    p.waitForFinished(-1);
    const QString printed = QString::fromUtf8(p.readAllStandardOutput());
    const QString said = QString::fromUtf8(p.readAllStandardError()).trimmed();
    const int listAt = printed.indexOf(QLatin1String("ErrorsList="));
    // The 11 is the length of "ErrorsList=". The list is stored before the exit code is looked at,
    // so the caller gets it after a successful run as well as after a failed one.
    if (listAt >= 0)
        out.converterLog = printed.mid(listAt + 11).trimmed();
    // A crashed or killed converter has no usable exit code; -1 puts it among the failures, as
    // code 2 alone is reported as a refusal.
    const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // An exit code of 0 is not enough: without a result file there is nothing to read rows from.
    if (code != 0 || !QFileInfo(result).isFile()) {
        // The converter names the temporary copy; the user knows the file.
        QString why = causeInList(out.converterLog);
        // With no description in the list, code 2 is explained by what the converter printed on
        // its error stream, if it printed anything. In the other cases the raw list is shown,
        // which may be empty; trimmed() then removes the space left at the end.
        if (why.isEmpty())
            why = code == 2 && !said.isEmpty() ? said : out.converterLog;
        why.replace(copy, sourcePath);
        throw Stop{code == 2 ? CopyOutcome::Status::Refused : CopyOutcome::Status::Failed,
                   QStringLiteral("The file '%1' could not be converted to version %2. %3")
                       .arg(sourcePath)
                       .arg(vx::database::kCurrentVersion)
                       .arg(why)
                       .trimmed()};
    }
    // What the converter made must be of the kind asked for.
    try {
        // Files before version 8 and Jet files reach the converter without a check of their kind.
        // Reading the marker again here is what stops, say, an offers file that was given as a
        // catalogue.
        auto db = Database::open(result, Database::OpenMode::ReadOnly);
        if (!readMarker(*db, &marker, &version) || vx::database::kindOfMarker(marker) != want
            || version != vx::database::kCurrentVersion)
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' is no %2 database.").arg(sourcePath, want)};
    } catch (const DbError& e) {
        throw Stop{CopyOutcome::Status::Failed,
                   QStringLiteral("The converted copy of '%1' cannot be read: %2").arg(sourcePath, e.message())};
    }
    return result;
}

// Runs inside the transaction the caller has opened on target and does not commit. A Stop or
// DbError thrown from any table therefore also undoes the tables filled before it.
void appendRows(vx::database::DbKind kind, Database& source, Database& target, const QString& sourcePath,
                const QString& targetPath, CopyOutcome& out)
{
    const bool mergeGroups = kind == vx::database::DbKind::Catalog;
    for (const QString& table : copyOrder(kind)) {
        if (!source.tableExists(table))
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' lacks the table %2.").arg(sourcePath, table)};
        if (!target.tableExists(table))
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' lacks the table %2.").arg(targetPath, table)};
        const vx::db::TableDef sdef = source.tableDef(table);
        const vx::db::TableDef tdef = target.tableDef(table);
        // Checked for each table as its turn comes, so the refusal may follow tables already
        // filled; leaving without a commit is what makes "nothing was copied" true.
        if (const QString lost = columnLosingValues(source, sdef, tdef); !lost.isEmpty())
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The table %1 of '%2' has values in its column %3, which the table of '%4' "
                                      "lacks; nothing was copied.")
                           .arg(tdef.name, sourcePath, lost, targetPath)};
        const Columns cols = sharedColumns(sdef, tdef);
        // A table with no column in common is passed over and gets no entry in rowsAdded.
        if (cols.source.isEmpty())
            continue;
        // The store kind also has a table named groups, but existing groups are kept for a
        // catalogue alone. In a store a repeated group refuses the copy like any other key.
        const bool groups = mergeGroups && table.compare(QLatin1String("groups"), Qt::CaseInsensitive) == 0;
        // In stored order, so numbers the target gives keep the rows' order.
        const QString select = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(quotedList(cols.source), vx::db::sqlName(sdef.name));
        // One question mark for each column: three columns give "?,?,?". The values are bound by
        // position, in the order of cols.target.
        QStringList marks;
        for (int i = 0; i < cols.target.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(vx::db::sqlName(tdef.name), quotedList(cols.target), marks.join(QLatin1Char(',')));
        // The place of Id among the copied columns. It stays -1 for every table but a catalogue's
        // groups, and also when Id is not copied; the rows are then inserted without looking for
        // an existing group.
        int keyAt = -1;
        for (int i = 0; groups && i < cols.target.size() && keyAt < 0; ++i)
            if (cols.target[i].compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                keyAt = i;
        const QString findGroup
            = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(vx::db::sqlName(tdef.name), vx::db::sqlName(QStringLiteral("Id")));
        int added = 0;
        auto rs = source.openRecordset(select, vx::db::RecordsetType::Snapshot);
        const int n = cols.source.size();
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << rs->value(i);
            // The test is on Id alone, so a group whose other columns differ is passed over too.
            // It is not counted in added, which makes groupsAdded the number of groups that were
            // really missing.
            if (groups && keyAt >= 0 && target.scalar(findGroup, {row[keyAt]}).isValid())
                continue;  // a group the target holds stays as it is
            try {
                target.execute(insert, row);
            } catch (const DbError& e) {
                // A repeated key alone becomes a refusal that names the row. Other database errors
                // travel on and end as Failed in copyDatabaseInto.
                if (e.kind() != DbError::Kind::DuplicateKey)
                    throw;
                throw Stop{CopyOutcome::Status::Refused,
                           QStringLiteral("%1 is already in '%2'; nothing was copied.")
                               .arg(repeatedKey(target, tdef, cols.target, row), targetPath)};
            }
            ++added;
        }
        if (groups)
            out.groupsAdded = added;
        // A table whose source is empty is listed as well, with 0 rows, under the target's
        // spelling of its name.
        out.rowsAdded.append({tdef.name, added});
    }
}

}  // namespace dbcopy

int CopyOutcome::rowsOf(const QString& table) const
{
    for (const auto& r : rowsAdded)
        if (r.first.compare(table, Qt::CaseInsensitive) == 0)
            return r.second;
    // A table that received no rows and one that is not in the list both give 0.
    return 0;
}

bool sameDatabaseFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    // A path that names no existing file equals nothing, not even the same path.
    if (!fa.exists() || !fb.exists())
        return false;
#ifndef _WIN32
    // Hard links have no common canonical name; the file's identity decides.
    struct stat sa {}, sb {};
    // Device and inode are compared together, because inode numbers repeat from one file system to
    // another. If either file cannot be queried, the comparison of canonical paths below decides.
    if (::stat(QFile::encodeName(fa.absoluteFilePath()).constData(), &sa) == 0
        && ::stat(QFile::encodeName(fb.absoluteFilePath()).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    // The canonical path has links and ".." resolved. Case is ignored, so two spellings of one
    // file are found equal where the file system does not tell them apart.
    return fa.canonicalFilePath().compare(fb.canonicalFilePath(), Qt::CaseInsensitive) == 0;
}

CopyOutcome copyDatabaseInto(vx::database::DbKind kind, const QString& sourcePath, const QString& targetPath,
                             const CopyServices& services)
{
    using namespace dbcopy;
    // The status starts as Failed and turns to Copied after the commit, so a way out in between
    // cannot look like a success.
    CopyOutcome out;
    try {
        if (dbcopy::leadingTables(kind).isEmpty())
            throw Stop{CopyOutcome::Status::Refused, QStringLiteral("Only catalogue, offers, glazing and store "
                                                                    "databases are copied.")};
        if (!QFileInfo(sourcePath).isFile())
            throw Stop{CopyOutcome::Status::Refused, QStringLiteral("The file '%1' does not exist.").arg(sourcePath)};
        if (!QFileInfo(targetPath).isFile())
            throw Stop{CopyOutcome::Status::Refused, QStringLiteral("The file '%1' does not exist.").arg(targetPath)};
        // Comes after both existence checks, since sameDatabaseFile answers false for a missing
        // file. A database appended to itself would repeat its own keys or double its rows.
        if (sameDatabaseFile(sourcePath, targetPath))
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("'%1' and '%2' are the same file.").arg(sourcePath, targetPath)};

        std::unique_ptr<Database> target;
        try {
            target = Database::open(targetPath);
        } catch (const DbError& e) {
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' cannot be opened: %2").arg(targetPath, e.message())};
        }
        QString marker;
        double version = -1;
        if (!readMarker(*target, &marker, &version) || vx::database::kindOfMarker(marker) != vx::database::kindName(kind))
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' is no %2 database.").arg(targetPath, vx::database::kindName(kind))};
        // The target is not upgraded here, older or newer; bringing a file to the current version
        // is done for the source's copy alone.
        if (version != vx::database::kCurrentVersion)
            throw Stop{CopyOutcome::Status::Refused,
                       QStringLiteral("The file '%1' is not of version %2.").arg(targetPath).arg(vx::database::kCurrentVersion)};

        // The target is looked at before the source is converted: a refusal costs nothing.
        for (const QString& table : copyOrder(kind))
            if (!target->tableExists(table))
                throw Stop{CopyOutcome::Status::Refused,
                           QStringLiteral("The file '%1' lacks the table %2.").arg(targetPath, table)};

        const QString root = services.tempRoot.isEmpty() ? QDir::tempPath() : services.tempRoot;
        // Copies of runs killed before they could remove theirs.
        vx::files::removeLeftovers(root, QStringLiteral("vx-dbcopy-*"));
        // The name has to fit the pattern given to removeLeftovers, or abandoned folders would no
        // longer be found; change both together. QTemporaryDir replaces the X's and deletes the
        // folder when dir goes out of scope. source is declared later and so is closed before
        // that, which matters on Windows, where an open file cannot be deleted.
        QTemporaryDir dir(QDir(root).filePath(QStringLiteral("vx-dbcopy-") + vx::files::ownerMark()
                                              + QStringLiteral("-XXXXXX")));
        if (!dir.isValid())
            throw Stop{CopyOutcome::Status::Failed,
                       QStringLiteral("No temporary folder could be made in '%1'.").arg(root)};
        const QString copy = dir.filePath(QStringLiteral("Source.mdb"));
        if (const QString why = copyWhole(sourcePath, copy); !why.isEmpty())
            throw Stop{CopyOutcome::Status::Failed,
                       QStringLiteral("The file '%1' could not be copied: %2").arg(sourcePath, why)};
        // Rows not yet moved out of the write-ahead log belong to the database.
        const QString wal = sourcePath + QStringLiteral("-wal");
        // SQLite looks for the log under the database's name with "-wal" added, so the copy's log
        // must be called "Source.mdb-wal" to be read with it.
        if (QFileInfo(wal).isFile())
            if (const QString why = copyWhole(wal, copy + QStringLiteral("-wal")); !why.isEmpty())
                throw Stop{CopyOutcome::Status::Failed,
                           QStringLiteral("The file '%1' could not be copied: %2").arg(wal, why)};

        const QString current = toCurrent(kind, sourcePath, copy, dir.path(), services, out);

        auto source = Database::open(current, Database::OpenMode::ReadOnly);
        // Begun after the conversion, so the target is not kept in a transaction while the
        // converter runs. If appendRows throws, commit is not reached.
        auto tx = target->transaction();
        appendRows(kind, *source, *target, sourcePath, targetPath, out);
        tx.commit();
        out.status = CopyOutcome::Status::Copied;
    } catch (const Stop& s) {
        // Refusals and failures met on the way arrive here with their status and text already
        // chosen.
        out.status = s.status;
        out.description = s.description;
    } catch (const DbError& e) {
        out.status = CopyOutcome::Status::Failed;
        out.description = e.message();
    } catch (const std::exception& e) {
        out.status = CopyOutcome::Status::Failed;
        out.description = QString::fromUtf8(e.what());
    }
    // The counts describe rows whose transaction was not committed, so they are reset.
    // converterLog is left in place, as it may help to explain the failure.
    if (!out.ok()) {
        out.rowsAdded.clear();
        out.groupsAdded = 0;
    }
    return out;
}

}  // namespace vx::admin

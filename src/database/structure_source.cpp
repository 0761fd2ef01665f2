#include "database/structure_source.h"
#include "vx_build_paths.h"

#include "platform/db/database.h"
#include "platform/files/leftovers.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vx::database {

using vx::db::FieldDef;
using vx::db::FieldType;
using vx::db::IndexDef;
using vx::db::TableDef;

QString kindName(DbKind kind)
{
    switch (kind) {
    case DbKind::Work: return QStringLiteral("work");
    case DbKind::Language: return QStringLiteral("lang");
    case DbKind::Config: return QStringLiteral("config");
    case DbKind::Catalog: return QStringLiteral("catalog");
    case DbKind::Offers: return QStringLiteral("offers");
    case DbKind::Glazing: return QStringLiteral("glasses");
    case DbKind::Store: return QStringLiteral("store");
    }
    return QString();
}

QString currentMarker(DbKind kind)
{
    switch (kind) {
    case DbKind::Catalog: return QStringLiteral("Vexlanv17");
    case DbKind::Offers: return QStringLiteral("Offertsv17");
    case DbKind::Glazing: return QStringLiteral("Glassesv17");
    case DbKind::Store: return QStringLiteral("Skladv17");
    default: return QString();
    }
}

const TableDef* DatabaseStructure::table(const QString& name) const
{
    for (const TableDef& t : tables)
        if (t.name == name)
            return &t;
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

struct Line {
    QString file;
    int number = 0;
    QString text;
};

[[noreturn]] void fail(const Line& line, const QString& what)
{
    throw StructureError(QStringLiteral("%1:%2: %3").arg(line.file).arg(line.number).arg(what).toStdString());
}

bool parseType(const QString& text, FieldDef& f)
{
    static const QRegularExpression textRe(QStringLiteral("^Text\\((\\d+)\\)$"));
    const auto m = textRe.match(text);
    if (m.hasMatch()) {
        f.type = FieldType::Text;
        f.size = m.captured(1).toInt();
        return f.size >= 1 && f.size <= 255;
    }
    static const QMap<QString, FieldType> types = {
        {QStringLiteral("Memo"), FieldType::Memo},       {QStringLiteral("Boolean"), FieldType::Boolean},
        {QStringLiteral("Byte"), FieldType::Byte},       {QStringLiteral("Integer"), FieldType::Integer},
        {QStringLiteral("Long"), FieldType::Long},       {QStringLiteral("Currency"), FieldType::Currency},
        {QStringLiteral("Single"), FieldType::Single},   {QStringLiteral("Double"), FieldType::Double},
        {QStringLiteral("Date"), FieldType::Date},       {QStringLiteral("Counter"), FieldType::Counter},
        {QStringLiteral("Binary"), FieldType::Binary},
    };
    const auto it = types.find(text);
    if (it == types.end())
        return false;
    f.type = *it;
    f.size = 0;
    return true;
}

bool isTextType(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

// "s[0..25]" -> s0 .. s25; any other name stands for itself.
QStringList expandName(const QString& name, const Line& line)
{
    static const QRegularExpression rangeRe(QStringLiteral("^(\\w*)\\[(\\d+)\\.\\.(\\d+)\\]$"));
    const auto m = rangeRe.match(name);
    if (!m.hasMatch()) {
        static const QRegularExpression nameRe(QStringLiteral("^\\w+$"));
        if (!nameRe.match(name).hasMatch())
            fail(line, QStringLiteral("bad column name \"%1\"").arg(name));
        return {name};
    }
    bool fromOk = false, toOk = false;
    const int from = m.captured(2).toInt(&fromOk);
    const int to = m.captured(3).toInt(&toOk);
    if (!fromOk || !toOk || to < from)
        fail(line, QStringLiteral("empty range \"%1\"").arg(name));
    // A table holds at most 255 columns.
    if (to - from >= 255)
        fail(line, QStringLiteral("range \"%1\" names more columns than a table holds").arg(name));
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << m.captured(1) + QString::number(i);
    return names;
}

QList<FieldDef> parseColumn(const Line& line, const QStringList& words)
{
    FieldDef f;
    if (words.size() < 2 || !parseType(words.at(1), f))
        fail(line, QStringLiteral("a column needs a name and a type"));
    for (int i = 2; i < words.size(); ++i) {
        const QString& w = words.at(i);
        if (w == QLatin1String("required")) {
            f.required = true;
        } else if (w == QLatin1String("nozero")) {
            f.allowZeroLength = false;
        } else if (w.startsWith(QLatin1String("default="))) {
            const QString v = w.mid(8);
            if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
                if (!isTextType(f.type))
                    fail(line, QStringLiteral("a text default on a number column"));
                f.defaultValue = QString(v.mid(1, v.size() - 2));
            } else {
                static const QRegularExpression numRe(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
                if (!numRe.match(v).hasMatch())
                    fail(line, QStringLiteral("bad default \"%1\"").arg(v));
                double d = 0;
                try {
                    d = vx::vb::Val(v);
                } catch (const vx::vb::OverflowError&) {
                    fail(line, QStringLiteral("default \"%1\" out of range").arg(v));
                }
                if (isTextType(f.type))
                    f.defaultValue = v;
                else if (f.type == FieldType::Double || f.type == FieldType::Single || f.type == FieldType::Currency)
                    f.defaultValue = d;
                else if (d < -2147483648.0 || d > 2147483647.0)
                    fail(line, QStringLiteral("default \"%1\" out of range").arg(v));
                else
                    f.defaultValue = qint64(vx::vb::CLng(d));
            }
        } else {
            fail(line, QStringLiteral("unknown word \"%1\"").arg(w));
        }
    }
    if (!isTextType(f.type))
        f.allowZeroLength = false;
    QList<FieldDef> out;
    for (const QString& name : expandName(words.at(0), line)) {
        f.name = name;
        out << f;
    }
    return out;
}

IndexDef parseIndex(const Line& line, const QString& rest, const TableDef& table)
{
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        fail(line, QStringLiteral("an index needs \":\" before its columns"));
    const QStringList head = rest.left(colon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList cols = rest.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (head.isEmpty() || cols.isEmpty())
        fail(line, QStringLiteral("an index needs a name and columns"));
    IndexDef ix;
    ix.name = head.at(0);
    for (int i = 1; i < head.size(); ++i) {
        if (head.at(i) == QLatin1String("primary"))
            ix.primary = ix.unique = true;
        else if (head.at(i) == QLatin1String("unique"))
            ix.unique = true;
        else
            fail(line, QStringLiteral("unknown word \"%1\"").arg(head.at(i)));
    }
    for (const QString& c : cols) {
        bool found = false;
        for (const FieldDef& f : table.fields)
            found = found || f.name == c;
        if (!found)
            fail(line, QStringLiteral("index column \"%1\" is not a column of %2").arg(c, table.name));
    }
    ix.fields = cols;
    return ix;
}

}  // namespace

QList<DatabaseStructure> parseStructureSources(const QMap<QString, QString>& sources)
{
    // Two passes: the column sets first, so a table may use a set of any file.
    QMap<QString, QList<FieldDef>> sets;
    QMap<QString, QList<Line>> setLines;
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        const QStringList lines = it.value().split(QLatin1Char('\n'));
        QString current;
        for (int i = 0; i < lines.size(); ++i) {
            const Line line{it.key(), i + 1, lines.at(i)};
            const QString t = line.text.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
                continue;
            const bool indented = line.text.startsWith(QLatin1Char(' '));
            if (!indented) {
                current.clear();
                if (t.startsWith(QLatin1String("columns "))) {
                    current = t.mid(8).trimmed();
                    if (sets.contains(current))
                        fail(line, QStringLiteral("column set \"%1\" defined twice").arg(current));
                    sets[current];
                }
            } else if (!current.isEmpty()) {
                const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (words.at(0) == QLatin1String("use") || words.at(0) == QLatin1String("index"))
                    fail(line, QStringLiteral("a column set holds columns only"));
                sets[current] << parseColumn(line, words);
            }
        }
    }

    QList<DatabaseStructure> out;
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        const QStringList lines = it.value().split(QLatin1Char('\n'));
        DatabaseStructure db;
        bool haveDb = false;
        TableDef* table = nullptr;
        bool inSet = false;
        for (int i = 0; i < lines.size(); ++i) {
            const Line line{it.key(), i + 1, lines.at(i)};
            const QString t = line.text.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
                continue;
            const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!line.text.startsWith(QLatin1Char(' '))) {
                table = nullptr;
                inSet = false;
                if (words.at(0) == QLatin1String("database")) {
                    const bool withVersion = words.size() == 5 && words.at(3) == QLatin1String("version");
                    if (haveDb || (words.size() != 3 && !withVersion))
                        fail(line, QStringLiteral("\"database <kind> <file> [version <n>]\" once, at the top"));
                    if (withVersion) {
                        // Whole versions, and 7.1, the one release between two whole ones.
                        static const QRegularExpression verRe(QStringLiteral("^\\d+(\\.\\d)?$"));
                        const bool ok = verRe.match(words.at(4)).hasMatch();
                        db.version = ok ? vx::vb::Val(words.at(4)) : 0;
                        if (!ok || db.version < 1 || db.version > kCurrentVersion)
                            fail(line, QStringLiteral("bad version \"%1\"").arg(words.at(4)));
                    }
                    bool known = false;
                    for (DbKind k : {DbKind::Work, DbKind::Language, DbKind::Config, DbKind::Catalog,
                                     DbKind::Offers, DbKind::Glazing, DbKind::Store})
                        if (kindName(k) == words.at(1)) {
                            db.kind = k;
                            known = true;
                        }
                    if (!known)
                        fail(line, QStringLiteral("unknown database kind \"%1\"").arg(words.at(1)));
                    db.fileName = words.at(2);
                    haveDb = true;
                } else if (words.at(0) == QLatin1String("table") && words.size() == 2) {
                    if (!haveDb)
                        fail(line, QStringLiteral("a table outside a database"));
                    for (const TableDef& other : db.tables)
                        if (other.name.compare(words.at(1), Qt::CaseInsensitive) == 0)
                            fail(line, QStringLiteral("table \"%1\" defined twice").arg(words.at(1)));
                    db.tables.append(TableDef{});
                    table = &db.tables.last();
                    table->name = words.at(1);
                } else if (words.at(0) == QLatin1String("columns")) {
                    inSet = true;
                } else {
                    fail(line, QStringLiteral("expected \"database\", \"table\" or \"columns\""));
                }
                continue;
            }
            if (inSet)
                continue;
            if (!table)
                fail(line, QStringLiteral("an indented line outside a table"));
            if (words.at(0) == QLatin1String("use")) {
                if (words.size() != 2 || !sets.contains(words.at(1)))
                    fail(line, QStringLiteral("unknown column set"));
                table->fields << sets.value(words.at(1));
            } else if (words.at(0) == QLatin1String("index")) {
                table->indexes << parseIndex(line, t.mid(5), *table);
            } else {
                table->fields << parseColumn(line, words);
            }
            if (table) {
                for (int a = 0; a < table->fields.size(); ++a)
                    for (int b = a + 1; b < table->fields.size(); ++b)
                        if (table->fields.at(a).name.compare(table->fields.at(b).name, Qt::CaseInsensitive) == 0)
                            fail(line, QStringLiteral("column \"%1\" twice in %2")
                                           .arg(table->fields.at(b).name, table->name));
                int primaries = 0;
                for (const IndexDef& ix : table->indexes)
                    primaries += ix.primary ? 1 : 0;
                if (primaries > 1)
                    fail(line, QStringLiteral("two primary keys in %1").arg(table->name));
            }
        }
        if (haveDb) {
            for (const DatabaseStructure& other : out)
                if (other.kind == db.kind && other.version == db.version)
                    throw StructureError(QStringLiteral("%1: a second source for %2 version %3")
                                             .arg(it.key(), kindName(db.kind)).arg(db.version).toStdString());
            out << db;
        }
    }
    return out;
}

QString builtInDataFile(const QString& relPath)
{
    QFile res(QStringLiteral(":/vx/") + relPath);
    if (res.open(QIODevice::ReadOnly))
        return QString::fromUtf8(res.readAll());
    QFile file(QStringLiteral(VX_DATA_DIR "/") + relPath);
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    throw StructureError(QString(QStringLiteral("missing data file ") + relPath).toStdString());
}

QStringList builtInDataFiles(const QString& relFolder)
{
    QDir res(QStringLiteral(":/vx/") + relFolder);
    if (res.exists())
        return res.entryList(QDir::Files, QDir::Name);
    return QDir(QStringLiteral(VX_DATA_DIR "/") + relFolder).entryList(QDir::Files, QDir::Name);
}

const DatabaseStructure& builtInStructure(DbKind kind, double version)
{
    static const QList<DatabaseStructure> all = [] {
        QMap<QString, QString> sources;
        for (const QString& name : builtInDataFiles(QStringLiteral("structures")))
            if (name.endsWith(QLatin1String(".txt")))
                sources.insert(name, builtInDataFile(QStringLiteral("structures/") + name));
        return parseStructureSources(sources);
    }();
    for (const DatabaseStructure& s : all)
        if (s.kind == kind && s.version == version)
            return s;
    throw StructureError(QStringLiteral("no structure source for %1 version %2")
                             .arg(kindName(kind), vx::vb::Str(version, QLatin1Char('.'))).toStdString());
}

void createTables(vx::db::Database& db, const DatabaseStructure& structure)
{
    auto tx = db.transaction();
    for (const TableDef& t : structure.tables)
        db.createTable(t);
    if (!currentMarker(structure.kind).isEmpty() && structure.table(QStringLiteral("propertis"))) {
        db.execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (?, ?)"),
                   {1, currentMarker(structure.kind)});
        db.execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (?, ?)"),
                   {2, QString::number(kCurrentVersion)});
    }
    tx.commit();
}

namespace {
// The temporary file and the journal files SQLite may leave beside it.
void removeWithJournals(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}
}  // namespace

void createDatabaseFile(DbKind kind, const QString& path,
                        const std::function<void(vx::db::Database&)>& fill)
{
    if (QFileInfo::exists(path))
        throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("%1 already exists").arg(path));
    const DatabaseStructure& structure = builtInStructure(kind);
    // Named for this process, so that the next run removes what a killed one left.
    const QString tmp = vx::files::markedTempBeside(path, {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")});
    try {
        auto db = vx::db::Database::create(tmp);
        createTables(*db, structure);
        if (fill)
            fill(*db);
        db->closeWhole();
    } catch (...) {
        removeWithJournals(tmp);
        throw;
    }
    if (!QFile::rename(tmp, path)) {
        removeWithJournals(tmp);
        throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("cannot write %1").arg(path));
    }
}

void createEmptyDatabase(DbKind kind, const QString& path)
{
    createDatabaseFile(kind, path, {});
}

}  // namespace vx::database

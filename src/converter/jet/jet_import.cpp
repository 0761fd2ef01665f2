/*
 * Copies a Jet database into a new SQLite file and finds out its kind, marker and version. The
 * reader's stream is held in memory and parsed twice: KindProbe first decides whether the file
 * belongs to the system, before the copy is created, then Copier makes each table and inserts its
 * rows. The secondary indexes follow after the last row, within the same transaction. A failure
 * once the copy is begun removes the file with its journals. Errors of the Jet file leave as
 * JetImportError, whose flag tells damage from other causes, while a full disk or an I/O error
 * stays a DbError.
 */
#include "converter/jet/jet_import.h"

#include "common/val_num.h"
#include "database/structure_source.h"
#include "database/structure_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <memory>

namespace vx::converter {

namespace {

using vx::db::Database;
using vx::db::DbError;
using vx::db::FieldDef;
using vx::db::FieldType;
using vx::db::TableDef;
using vx::mdb::JetColumn;
using vx::mdb::JetTable;
using vx::mdb::JetType;

// The true marks the error as damage; foreign() below passes false for a file that may be sound
// but is not one of the system's.
[[noreturn]] void damaged(const QString& source, const QString& why)
{
    throw JetImportError(QStringLiteral("The Jet database \"%1\" is damaged: %2").arg(source, why), true);
}

// A write of the copy that fails through the system (a full disk, a lost
// folder) is no fault of the Jet file: it goes on as the failure it is, so
// that a sound file is not called damaged. Called inside a handler.
void passOnOwnFailure(const DbError& e)
{
    // The bare throw passes on the exception being handled, and without one it would end the
    // program. For the other kinds the function returns, and the caller goes on to raise its own
    // error.
    if (e.kind() == DbError::Kind::DiskFull || e.kind() == DbError::Kind::Io)
        throw;
}

[[noreturn]] void foreign(const QString& source, const QString& why)
{
    throw JetImportError(QStringLiteral("The file \"%1\" is no database of the system: %2").arg(source, why), false);
}

FieldDef fieldOf(const JetColumn& c)
{
    FieldDef f;
    f.name = c.name;
    switch (c.type) {
    case JetType::Bool: f.type = FieldType::Boolean; break;
    case JetType::Byte: f.type = FieldType::Byte; break;
    case JetType::Integer: f.type = FieldType::Integer; break;
    // Only a Long column can become a Counter; on the other types autoNumber is not looked at.
    case JetType::Long: f.type = c.autoNumber ? FieldType::Counter : FieldType::Long; break;
    case JetType::Currency: f.type = FieldType::Currency; break;
    case JetType::Single: f.type = FieldType::Single; break;
    case JetType::Double:
    case JetType::Numeric: f.type = FieldType::Double; break;
    case JetType::Date: f.type = FieldType::Date; break;
    case JetType::Text:
        f.type = FieldType::Text;
        // Keeps the size within 1 to 255: a declared 0 becomes 1 and 510 becomes 255.
        f.size = std::clamp(c.size, 1, 255);
        break;
    case JetType::Memo: f.type = FieldType::Memo; break;
    case JetType::Guid:
        f.type = FieldType::Text;
        // 32 hex digits, 4 hyphens and 2 braces make 38.
        f.size = 38;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
        break;
    case JetType::Binary:
    case JetType::Ole: f.type = FieldType::Binary; break;
    }
    return f;
}

// The kind word of a marker. The offers of versions 5 to 7.1 are marked
// "Dovovuzi7", which holds no kind word of the later markers.
QString kindOf(const QString& marker)
{
    const QString kind = vx::database::kindOfMarker(marker);
    // Any other marker without a kind word gives an empty text, which copyJetDatabase takes as the
    // sign of a foreign file.
    return kind.isEmpty() && marker == QLatin1String("Dovovuzi7") ? QStringLiteral("offers") : kind;
}

// Propertis rows 1 and 2 as the stream brings them, before anything is made.
class KindProbe : public vx::mdb::JetVisitor {
public:
    void table(const JetTable& t) override
    {
        m_in = t.name.compare(QLatin1String("Propertis"), Qt::CaseInsensitive) == 0;
        // The columns are found by name for each table anew. If Propertis lacks one of them, its
        // position stays -1 and row() ignores the rows, though found() is still true.
        m_id = m_value = -1;
        if (!m_in)
            return;
        m_found = true;
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                m_id = i;
            else if (t.columns[i].name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0)
                m_value = i;
        }
    }
    void row(const QVariantList& values) override
    {
        if (!m_in || m_id < 0 || m_value < 0)
            return;
        // A null m_marker means that no row 1 has come yet. A Null value is therefore stored as an
        // empty but non-null text, so that a second row with id 1 cannot replace it; m_hasVersion
        // does the same for row 2.
        if (values[m_id].toInt() == 1 && m_marker.isNull())
            m_marker = values[m_value].isNull() ? QString(QLatin1String("")) : values[m_value].toString();
        else if (values[m_id].toInt() == 2 && !m_hasVersion) {
            m_hasVersion = true;
            m_version = vx::common::ValNum(values[m_value]);
        }
    }
    // The first pass needs the rows of this one table only.
    bool wantsRows(const JetTable& t) override
    {
        return t.name.compare(QLatin1String("Propertis"), Qt::CaseInsensitive) == 0;
    }
    bool found() const { return m_found; }
    QString marker() const { return m_marker; }
    double version() const { return m_version; }

private:
    bool m_in = false, m_found = false, m_hasVersion = false;
    int m_id = -1, m_value = -1;
    QString m_marker;
    double m_version = 0;
};

// The tables of the kind's structure source whose indexes the copy gets (a
// version below 8 takes the tables the version-6 source declares from there).
QList<TableDef> structureTables(const QString& kind, double version)
{
    using namespace vx::database;
    // Store stands for every kind not named below.
    DbKind k = DbKind::Store;
    if (kind == QLatin1String("catalog"))
        k = DbKind::Catalog;
    else if (kind == QLatin1String("offers"))
        k = DbKind::Offers;
    else if (kind == QLatin1String("glasses"))
        k = DbKind::Glazing;
    // Below version 8 the version-6 definitions take precedence by name: with A and B in the
    // current source and b and C in the version-6 one, the result is A, b and C. If there is no
    // version-6 source, the call throws before the loop starts, and the current tables stay as
    // they are.
    QList<TableDef> tables = builtInStructure(k).tables;
    if (version < 8) {
        try {
            for (const TableDef& old : builtInStructure(k, 6).tables) {
                bool replaced = false;
                for (TableDef& t : tables)
                    if (t.name.compare(old.name, Qt::CaseInsensitive) == 0) {
                        t = old;
                        replaced = true;
                    }
                if (!replaced)
                    tables.append(old);
            }
        } catch (const StructureError&) {
            // No version-6 source for this kind: the current one declares them all.
        }
    }
    return tables;
}

// The pointer leads into the given list, so it holds only while that list lives unchanged; nullptr
// means the structure has no such table.
const TableDef* structureTable(const QList<TableDef>& tables, const QString& name)
{
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The indexes of def that the table have has every column of, on the
// columns' names as have spells them.
QList<vx::db::IndexDef> indexesOn(const TableDef* def, const TableDef& have)
{
    QList<vx::db::IndexDef> out;
    if (!def)
        return out;
    // Each index is taken by value, because its field names are rewritten to the spelling of the
    // copied table.
    for (vx::db::IndexDef index : def->indexes) {
        bool complete = true;
        for (QString& f : index.fields) {
            const FieldDef* field = have.field(f);
            // One missing column drops the whole index: an index on (a, b) is not made for a table
            // that has only a.
            complete = complete && field;
            if (field)
                f = field->name;
        }
        if (complete)
            out.append(index);
    }
    return out;
}

// Every table and row into the open copy.
class Copier : public vx::mdb::JetVisitor {
public:
    Copier(Database& db, const QString& source, const QList<TableDef>& structure)
        : m_db(db), m_source(source), m_structure(structure) {}

    void table(const JetTable& t) override
    {
        TableDef def;
        def.name = t.name;
        QStringList names, marks;
        for (const JetColumn& c : t.columns) {
            def.fields.append(fieldOf(c));
            names.append(vx::db::sqlName(c.name));
            marks.append(QStringLiteral("?"));
        }
        // The primary key is made with the table (SQLite cannot add one
        // later without copying the table); the other indexes after its rows.
        for (const vx::db::IndexDef& index : indexesOn(structureTable(m_structure, t.name), def)) {
            // Indexes are matched to the table by the structure source, so a table unknown there
            // is copied without any.
            if (index.primary)
                def.indexes.prepend(index);
            else
                m_later.append({t.name, index});
        }
        try {
            m_db.createTable(def);
        } catch (const DbError& e) {
            passOnOwnFailure(e);
            damaged(m_source, QStringLiteral("the table %1 cannot be copied (%2)").arg(t.name, e.message()));
        }
        m_table = t.name;
        // row() is not told its table, so this statement serves all rows until the next call of
        // table().
        m_insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(vx::db::sqlName(t.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    void row(const QVariantList& values) override
    {
        try {
            // The values are bound to the marks by position, so they must come in the order and
            // number of the table's columns.
            m_db.execute(m_insert, values);
        } catch (const DbError& e) {
            passOnOwnFailure(e);
            damaged(m_source, QStringLiteral("a row of the table %1 cannot be copied (%2)").arg(m_table, e.message()));
        }
    }
    // The indexes besides the primary keys. A unique one the rows break is a
    // damaged file: Jet kept the same keys.
    void addIndexes()
    {
        // m_later is filled by table(), so this must run after the whole stream has been parsed.
        for (const auto& [table, index] : m_later) {
            try {
                m_db.createIndex(table, index);
            } catch (const DbError& e) {
                passOnOwnFailure(e);
                damaged(m_source, QStringLiteral("the index %1 of the table %2 cannot be made (%3)")
                                      .arg(index.name, table, e.message()));
            }
        }
    }

private:
    Database& m_db;
    QString m_source;
    // Only a reference: the list must outlive the copier.
    const QList<TableDef>& m_structure;
    QList<QPair<QString, vx::db::IndexDef>> m_later;
    QString m_table;
    QString m_insert;
};

void removeWithJournals(const QString& file)
{
    // The empty suffix stands for the database file itself. The others are SQLite's side files;
    // one that does not exist is passed over, as the result of remove is not used.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

}  // namespace

JetCopy copyJetDatabase(const QString& source, const JetImportOptions& options)
{
    QByteArray stream;
    try {
        stream = vx::mdb::runMdbReader(source, options.reader);
    } catch (const vx::mdb::JetError& e) {
        throw JetImportError(e.text(), e.damaged());
    }
    JetCopy copy;
    KindProbe probe;
    try {
        // This first pass also yields the format and meets a broken stream before any file is
        // made.
        copy.format = vx::mdb::parseMdbStream(stream, source, options.reader.codePage, probe);
    } catch (const vx::mdb::JetError& e) {
        throw JetImportError(e.text(), e.damaged());
    }
    if (!probe.found())
        foreign(source, QStringLiteral("it has no table Propertis"));
    if (kindOf(probe.marker()).isEmpty())
        foreign(source, QStringLiteral("its marker \"%1\" names no database kind of the system").arg(probe.marker()));

    const QString folder = options.tempFolder.isEmpty() ? QDir::tempPath() : options.tempFolder;
    // Twelve hex digits of a fresh UUID keep the copies of runs at the same time apart in one
    // folder.
    copy.path = QDir(folder).filePath(QStringLiteral("vexlan-jet-%1.sqlite")
                                          .arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
    try {
        // Declared inside the try block so that it is destroyed before a handler removes the file;
        // Windows refuses to delete a file that is still open.
        std::unique_ptr<Database> db;
        try {
            db = Database::create(copy.path);
        } catch (const DbError& e) {
            passOnOwnFailure(e);
            // Not being able to create the copy says nothing about the Jet file, hence false for
            // damaged.
            throw JetImportError(QStringLiteral("The copy of the Jet database \"%1\" cannot be made in \"%2\": %3")
                                     .arg(source, folder, e.message()),
                                 false);
        }
        {
            const QList<TableDef> structure =
                structureTables(kindOf(probe.marker()), probe.version());
            // One transaction for all tables and rows: SQLite would otherwise commit each INSERT
            // by itself, which is far slower.
            auto tx = db->transaction();
            Copier copier(*db, source, structure);
            try {
                vx::mdb::parseMdbStream(stream, source, options.reader.codePage, copier);
            } catch (const vx::mdb::JetError& e) {
                throw JetImportError(e.text(), e.damaged());
            }
            copier.addIndexes();
            tx.commit();
        }
        {
            // Marker and version are read back from the finished copy, so the result tells what
            // the copy holds. The probe's values only served to accept the file and to choose the
            // structure.
            auto rs = db->openRecordset(QStringLiteral("SELECT id, Value FROM Propertis WHERE id IN (1, 2) ORDER BY id"),
                                        vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const QVariant value = rs->value(1);
                // The query admits ids 1 and 2 only, so the else branch is the version row.
                if (rs->value(0).toInt() == 1)
                    copy.marker = value.isNull() ? QString() : value.toString();
                else
                    copy.version = vx::common::ValNum(value);
            }
        }
        copy.kind = kindOf(copy.marker);
        db->closeWhole();
    } catch (const DbError& e) {
        // The removal comes first, because both calls after it can leave by throwing. The disk
        // errors that Copier passed on arrive here too and go on to the caller as they are.
        removeWithJournals(copy.path);
        passOnOwnFailure(e);
        damaged(source, QStringLiteral("its copy cannot be completed (%1)").arg(e.message()));
    } catch (...) {
        // Takes what is no DbError, JetImportError above all, and passes it on unchanged once the
        // unfinished copy is gone.
        removeWithJournals(copy.path);
        throw;
    }
    return copy;
}

}  // namespace vx::converter

#include "admin/catalog_table_import.h"

#include "admin/admin_context.h"
#include "admin/database_copy.h"
#include "common/language_texts.h"
#include "common/program_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>

#include <memory>

namespace vx::admin {

using vx::db::Database;
using vx::db::DbError;

namespace tableimport {

// The only kind marker the import takes.
const QString kSourceMarker = QStringLiteral("Vexlanv11");

enum Text { TxtDialogTitle = 94, TxtOtherKind = 96, TxtDone1 = 97, TxtDone2 = 98, TxtFailed = 99 };

QString quotedList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << vx::db::sqlName(n);
    return q.join(QLatin1Char(','));
}

QString readMarker(const QString& path)
{
    try {
        auto db = Database::open(path, Database::OpenMode::ReadOnly);
        if (!db->tableExists(QStringLiteral("propertis")))
            return QString();
        return db->scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 1")).toString();
    } catch (const DbError&) {
        return QString();
    }
}

// One table of the import: the columns both catalogues have, by name.
class TableRows {
public:
    TableRows(Database& source, Database& target, const QString& table, const QString& key)
        : m_source(source), m_target(target)
    {
        const vx::db::TableDef s = source.tableDef(table);
        const vx::db::TableDef t = target.tableDef(table);
        for (const auto& f : s.fields)
            if (const auto* tf = t.field(f.name)) {
                m_sourceCols << f.name;
                m_targetCols << tf->name;
                if (f.name.compare(key, Qt::CaseInsensitive) == 0)
                    m_keyAt = int(m_sourceCols.size()) - 1;
            }
        if (m_keyAt < 0)
            throw DbError(DbError::Kind::NoSuchField,
                          QStringLiteral("The table %1 lacks its key field %2.").arg(table, key));
        m_sourceTable = s.name;
        m_targetTable = t.name;
        const QString keyName = vx::db::sqlName(m_targetCols[m_keyAt]);
        QStringList marks, sets;
        for (const QString& c : m_targetCols) {
            marks << QStringLiteral("?");
            sets << vx::db::sqlName(c) + QStringLiteral(" = ?");
        }
        m_select = QStringLiteral("SELECT %1 FROM %2").arg(quotedList(m_sourceCols), vx::db::sqlName(m_sourceTable));
        m_targetSelect = QStringLiteral("SELECT %1 FROM %2").arg(quotedList(m_targetCols), vx::db::sqlName(m_targetTable));
        m_find = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(vx::db::sqlName(m_targetTable), keyName);
        m_insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(vx::db::sqlName(m_targetTable), quotedList(m_targetCols), marks.join(QLatin1Char(',')));
        m_update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(vx::db::sqlName(m_targetTable), sets.join(QLatin1Char(',')), keyName);
    }

    // Every source row, or those whose column equals value.
    std::unique_ptr<vx::db::Recordset> rows(const QString& whereColumn = QString(), const QVariant& value = QVariant())
    {
        if (whereColumn.isEmpty())
            return m_source.openRecordset(m_select, vx::db::RecordsetType::Snapshot);
        return m_source.openRecordset(m_select + QStringLiteral(" WHERE %1 = ? ORDER BY rowid").arg(vx::db::sqlName(whereColumn)),
                                      vx::db::RecordsetType::Snapshot, {value});
    }
    QVariantList row(const vx::db::Recordset& rs) const
    {
        QVariantList r;
        r.reserve(m_sourceCols.size());
        for (int i = 0; i < m_sourceCols.size(); ++i)
            r << rs.value(i);
        return r;
    }
    QVariant key(const QVariantList& row) const { return row[m_keyAt]; }
    bool inTarget(const QVariant& key) { return m_target.scalar(m_find, {key}).isValid(); }
    // The target's rows whose column equals value, in the shared columns.
    QList<QVariantList> targetRows(const QString& column, const QVariant& value)
    {
        QList<QVariantList> out;
        auto rs = m_target.openRecordset(m_targetSelect + QStringLiteral(" WHERE %1 = ? ORDER BY rowid").arg(vx::db::sqlName(column)),
                                         vx::db::RecordsetType::Snapshot, {value});
        for (; !rs->eof(); rs->moveNext())
            out << row(*rs);
        return out;
    }
    QList<QVariantList> targetRowsOfKey(const QVariant& key) { return targetRows(m_targetCols[m_keyAt], key); }
    void add(const QVariantList& row) { m_target.execute(m_insert, row); }
    void overwrite(const QVariantList& row)
    {
        QVariantList p = row;
        p << row[m_keyAt];
        m_target.execute(m_update, p);
    }
    const QString& targetTable() const { return m_targetTable; }

private:
    Database& m_source;
    Database& m_target;
    QString m_sourceTable, m_targetTable;
    QStringList m_sourceCols, m_targetCols;
    int m_keyAt = -1;
    QString m_select, m_targetSelect, m_find, m_insert, m_update;
};

// Values as the catalogue holds them: Null stays apart from the empty text,
// numbers compare by value whatever type read them.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    const bool numbers = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    if (numbers && na && nb)
        return da == db;
    return a.toString() == b.toString();
}

bool sameValues(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

bool sameRows(const QList<QVariantList>& a, const QList<QVariantList>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameValues(a[i], b[i]))
            return false;
    return true;
}

}  // namespace tableimport

const QList<CatalogTableImport::Group>& CatalogTableImport::groups()
{
    static const QList<Group> all = {
        {"Check15", 20, {QStringLiteral("frame"), QStringLiteral("Beam"), QStringLiteral("wing")}},
        {"Check16", 19, {QStringLiteral("Accessories")}},
        {"Check17", 18, {QStringLiteral("Kits")}},
        {"Check18", 17, {QStringLiteral("Standart")}},
        {"Check27", 21, {QStringLiteral("Brak_group")}},
        {"Check32", 121, {QStringLiteral("groups")}},
        {"Check33", 122, {QStringLiteral("ColorType"), QStringLiteral("Colors")}},
        {"Check1ppd", 232, {QStringLiteral("Sill")}},
        {"CheckMosq", 234, {QStringLiteral("Mosquito")}},
        {"CheckBlinds", 233, {QStringLiteral("Blinds")}},
    };
    return all;
}

QString CatalogTableImport::keyOf(const QString& table)
{
    if (table.compare(QLatin1String("Kits"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Kit_Name");
    if (table.compare(QLatin1String("Standart"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Name");
    return QStringLiteral("Id");
}

CatalogTableImport::CatalogTableImport(AdminContext ctx) : m_ctx(std::move(ctx)) {}

QString CatalogTableImport::text(int number) const
{
    return vx::common::LangText(m_ctx.state, QStringLiteral("Conv"), number);
}

QString CatalogTableImport::AskForExistFile(const QString& pattern)
{
    for (;;) {
        const QString chosen = m_ctx.dialogs.openFileName(text(tableimport::TxtDialogTitle), QString(), pattern);
        if (chosen.isEmpty())
            return QString();
        if (chosen != pattern && QFileInfo(chosen).isFile())
            return chosen;
        if (!QFileInfo(chosen).isFile())
            m_ctx.dialogs.msgBox(vx::common::LangText(m_ctx.state, QStringLiteral("CatalogTableImport"), 2));
    }
}

CatalogTableImport::Result CatalogTableImport::Command2_Click()
{
    const QString path = AskForExistFile(QStringLiteral("*.mdb"));
    if (path.isEmpty())
        return Result::Cancelled;
    return importFrom(path);
}

CatalogTableImport::Result CatalogTableImport::importFrom(const QString& path)
{
    using namespace tableimport;
    m_added = m_overwritten = 0;
    const QString catalogue = m_ctx.state.CatalogDbPath;
    const QString closing = text(TxtDone1) + QStringLiteral("\r\n") + text(TxtDone2);
    // Kit cells are deleted before they are read back: the catalogue as its
    // own source would lose them.
    if (sameDatabaseFile(path, catalogue)) {
        m_ctx.dialogs.msgBox(vx::common::LangText(m_ctx.state, QStringLiteral("CatalogTableImport"), 1) + QStringLiteral(" ")
                             + path);
        return Result::Refused;
    }
    const QString marker = versionTest ? versionTest(path) : readMarker(path);
    if (marker != kSourceMarker) {
        m_ctx.dialogs.msgBox(text(TxtOtherKind));
        m_ctx.dialogs.msgBox(closing);
        return Result::Refused;
    }
    int added = 0, overwritten = 0;
    try {
        auto source = Database::open(path, Database::OpenMode::ReadOnly);
        auto target = Database::open(catalogue);
        const bool update = ticked(QStringLiteral("Update_Exist"));
        auto tx = target->transaction();
        for (const Group& g : groups()) {
            if (!ticked(QString::fromLatin1(g.control)))
                continue;
            for (const QString& table : g.tables) {
                TableRows t(*source, *target, table, keyOf(table));
                const bool kits = table == QLatin1String("Kits");
                std::unique_ptr<TableRows> cells;
                if (kits)
                    cells = std::make_unique<TableRows>(*source, *target, QStringLiteral("Kit_types"),
                                                        QStringLiteral("Kit_name"));
                for (auto rs = t.rows(); !rs->eof(); rs->moveNext()) {
                    const QVariantList row = t.row(*rs);
                    const QVariant key = t.key(row);
                    bool written = true;
                    if (!t.inTarget(key)) {
                        t.add(row);
                        ++added;
                    } else if (update) {
                        // A row that already holds these values is not written again.
                        const QList<QVariantList> held = t.targetRowsOfKey(key);
                        if (held.size() != 1 || !sameValues(held.first(), row)) {
                            t.overwrite(row);
                            ++overwritten;
                        }
                    } else {
                        written = false;
                    }
                    // A kit left as it stands keeps its cells; so does one whose
                    // cells are those of the source already.
                    if (kits && written) {
                        QList<QVariantList> wanted;
                        for (auto c = cells->rows(QStringLiteral("Kit_name"), key); !c->eof(); c->moveNext())
                            wanted << cells->row(*c);
                        if (!sameRows(cells->targetRows(QStringLiteral("Kit_name"), key), wanted)) {
                            target->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                                .arg(vx::db::sqlName(cells->targetTable()),
                                                     vx::db::sqlName(QStringLiteral("Kit_name"))),
                                            {key});
                            for (const QVariantList& cell : wanted)
                                cells->add(cell);
                            added += int(wanted.size());
                        }
                    }
                }
            }
        }
        tx.commit();
    } catch (const std::exception& e) {
        const auto* dbe = dynamic_cast<const DbError*>(&e);
        m_ctx.dialogs.msgBox(text(TxtFailed) + (dbe ? dbe->message() : QString::fromUtf8(e.what())));
        return Result::Failed;
    }
    m_added = added;
    m_overwritten = overwritten;
    m_ctx.dialogs.msgBox(closing);
    return Result::Imported;
}

}  // namespace vx::admin

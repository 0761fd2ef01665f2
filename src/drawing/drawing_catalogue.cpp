/*
 * Answers the drawers' look-ups of colour numbers and fill settings, either from the databases or
 * from hashes held in memory. The database version loads the Colors table whole at the first
 * colour look-up, but fetches Variables texts row by row as ids are asked for. Both stay cached
 * until beginDrawing() empties them. GetColors turns a failed look-up into a grey number, while
 * the other functions let exceptions reach their caller.
 */
#include "drawing/drawing_catalogue.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

namespace vx::drawing {

double GetColors(const QString& text, DrawingCatalogue* catalogue, model::EngineLog* log)
{
    if (text.trimmed().isEmpty())
        return 16777215;
    const QStringList parts = text.split(u'/');
    if (parts.size() < 2)
        return 15790320;
    // Only the part between the first and second slash counts: "a/ W12 /b" looks up "W12".
    const QString id = parts.at(1).trimmed();
    if (id.isEmpty() || !catalogue)
        return 15790320;
    try {
        return catalogue->colour(id).value_or(15790320);
    } catch (const std::exception& e) {
        if (log)
            log->error(QStringLiteral("Error GetColors: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        return 15790320;
    }
}

FillSettings fillSettings(const QString& variables)
{
    FillSettings f;
    readFillSettings(variables, f);
    return f;
}

// If Fill_type throws, f stays as it was; if Fill_color throws, f already holds the new type and
// the default colour 16777181.
void readFillSettings(const QString& variables, FillSettings& f)
{
    f.type = vb::CLng(common::ValNum(common::VarGet(QStringLiteral("Fill_type"), variables)));
    f.colour = 16777181;
    const QString colour = common::VarGet(QStringLiteral("Fill_color"), variables).trimmed();
    if (!colour.isEmpty())
        f.colour = vb::CLng(common::ValNum(colour));
}

void DrawingCatalogueDb::beginDrawing()
{
    m_coloursRead = false;
    m_colours.clear();
    m_glass.clear();
    m_blinds.clear();
}

std::optional<double> DrawingCatalogueDb::colour(const QString& id)
{
    if (!m_catalog)
        return std::nullopt;
    if (!m_coloursRead) {
        // One read of the table per drawing; the first row of an id wins, as a find would.
        m_coloursRead = true;
        // The flag is already set, so a read that throws is not repeated before the next
        // beginDrawing(); later look-ups see just the rows inserted until then.
        auto rs = m_catalog->openRecordset(QStringLiteral("SELECT id, Colors FROM Colors"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = rs->value(0).toString().toCaseFolded();
            if (!m_colours.contains(key))
                m_colours.insert(key, common::ValNum(rs->value(1)));
        }
    }
    auto it = m_colours.constFind(id.toCaseFolded());
    if (it == m_colours.constEnd())
        return std::nullopt;
    return *it;
}

// Misses are cached too: an id without a row stores nullopt and is not queried again in this
// drawing. A query that throws stores nothing, so the next call tries again. The table name is
// pasted into the SQL, so it must be a fixed name from the code; the id is bound.
std::optional<QString> DrawingCatalogueDb::variables(db::Database* database, const char* table,
                                                     const QString& id,
                                                     QHash<QString, std::optional<QString>>& cache)
{
    if (!database)
        return std::nullopt;
    const QString key = id.toCaseFolded();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    auto rs = database->openRecordset(
        QStringLiteral("SELECT Variables FROM ") + QLatin1String(table) + QStringLiteral(" WHERE id = ?"),
        db::RecordsetType::Snapshot, {id});
    std::optional<QString> v;
    if (!rs->eof())
        v = rs->value(0).toString();
    cache.insert(key, v);
    return v;
}

std::optional<QString> DrawingCatalogueDb::glassPackVariables(const QString& id)
{
    return variables(m_glazing, "gl_packed", id, m_glass);
}

std::optional<QString> DrawingCatalogueDb::blindVariables(const QString& id)
{
    return variables(m_catalog, "Blinds", id, m_blinds);
}

// Ids match exactly here, whereas the database version ignores case. The counter includes look-ups
// that find nothing.
std::optional<double> MemoryCatalogue::colour(const QString& id)
{
    ++colourLookups;
    auto it = colours.constFind(id);
    if (it == colours.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> MemoryCatalogue::glassPackVariables(const QString& id)
{
    auto it = glassPacks.constFind(id);
    if (it == glassPacks.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> MemoryCatalogue::blindVariables(const QString& id)
{
    auto it = blinds.constFind(id);
    if (it == blinds.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace vx::drawing

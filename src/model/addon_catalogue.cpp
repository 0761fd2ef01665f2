/*
 * Answers the add-on commands' catalogue questions with parameterised snapshot queries, and turns
 * NULL columns into empty strings so that callers meet plain text. A missing row stays distinct
 * from a row with empty contents: it comes back as no value, or as an empty list for a family. The
 * opening-string builder queries no table itself; it asks through the function it is handed.
 */
#include "model/addon_catalogue.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::model {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

std::optional<QString> variablesOf(db::Database& db, const QString& sql, const QString& id)
{
    auto rs = db.openRecordset(sql, db::RecordsetType::Snapshot, {id});
    if (rs->eof())
        return std::nullopt;
    return text(rs->value(0));
}

}  // namespace

QString GetOpenStrFromNames(const QString& names, const KitOpeningLookUp& openingOf)
{
    const QString none = QStringLiteral("16");
    if (names.trimmed().isEmpty())
        return none;
    const QStringList list = names.split(u';');
    QStringList out;
    for (const QString& name : list) {
        // Only the blank test trims; the look-up gets the name as it stands. One item goes out per
        // item read, so positions keep matching the wings: with A opening "2" and B unknown,
        // "A;;B" becomes "2;16;16".
        const std::optional<QString> opening = name.trimmed().isEmpty() ? std::nullopt : openingOf(name);
        out.append(opening ? *opening : none);
    }
    return out.join(u';');
}

std::optional<KitRow> AddOnCatalogueDb::kit(const QString& kitName)
{
    auto rs = m_db.openRecordset(
        QStringLiteral("SELECT Kit_Name, Name, Variables FROM Kits WHERE Kit_Name = ? ORDER BY Kit_Name"),
        db::RecordsetType::Snapshot, {kitName});
    if (rs->eof())
        return std::nullopt;
    return KitRow{text(rs->value(0)), text(rs->value(1)), text(rs->value(2))};
}

QList<KitRow> AddOnCatalogueDb::kitFamily(const QString& family)
{
    QList<KitRow> rows;
    auto rs = m_db.openRecordset(
        QStringLiteral("SELECT Kit_Name, Name, Variables FROM Kits WHERE Name = ? ORDER BY Kit_Name"),
        db::RecordsetType::Snapshot, {family});
    for (; !rs->eof(); rs->moveNext())
        rows.append(KitRow{text(rs->value(0)), text(rs->value(1)), text(rs->value(2))});
    return rows;
}

std::optional<QString> AddOnCatalogueDb::mosquitoVariables(const QString& id)
{
    return variablesOf(m_db, QStringLiteral("SELECT Variables FROM Mosquito WHERE id = ?"), id);
}

std::optional<QString> AddOnCatalogueDb::blindVariables(const QString& id)
{
    return variablesOf(m_db, QStringLiteral("SELECT Variables FROM Blinds WHERE id = ?"), id);
}

}  // namespace vx::model

/*
 * Picks by database kind what a conversion runs with: its table list, its key test and its source
 * check. Each function ends in a null result, so a kind without a branch in tablesOf has no list
 * to convert.
 */
#include "converter/kind_tables.h"

#include "converter/catalogue/catalogue_tables.h"
#include "converter/glazing/glazing_tables.h"
#include "converter/offers/element_rows.h"
#include "converter/store/store_tables.h"

namespace vx::converter {

const QList<TableConversion>* tablesOf(vx::database::DbKind kind)
{
    if (kind == vx::database::DbKind::Catalog)
        return &catalogueTables();
    if (kind == vx::database::DbKind::Store)
        return &storeTables();
    if (kind == vx::database::DbKind::Glazing)
        return &glazingTables();
    if (kind == vx::database::DbKind::Offers)
        return &offerTables();
    return nullptr;
}

KindTest testOf(vx::database::DbKind kind)
{
    return kind == vx::database::DbKind::Catalog ? &catalogueKeyTest : nullptr;
}

SourceCheck sourceCheckOf(vx::database::DbKind kind)
{
    if (kind == vx::database::DbKind::Store)
        return storeCheck;
    if (kind == vx::database::DbKind::Glazing)
        return glassCheck;
    // An empty function throws when called, so callers must test it first.
    return {};
}

}  // namespace vx::converter

#include "converter/kind_tables.h"

#include "converter/catalogue/catalogue_tables.h"

namespace vx::converter {

const QList<TableConversion>* tablesOf(vx::database::DbKind kind)
{
    if (kind == vx::database::DbKind::Catalog)
        return &catalogueTables();
    return nullptr;
}

KindTest testOf(vx::database::DbKind kind)
{
    return kind == vx::database::DbKind::Catalog ? &catalogueKeyTest : nullptr;
}

}  // namespace vx::converter

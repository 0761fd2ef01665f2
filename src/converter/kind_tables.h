#pragma once
// The tables each kind of database is converted with, in their order. A
// kind without a list is not converted (the run fails and says so).

#include "converter/table_converter.h"
#include "database/structure_source.h"

#include <QList>
#include <functional>

namespace vx::converter {

const QList<TableConversion>* tablesOf(vx::database::DbKind kind);

// The test a kind's source must pass before its tables are converted: a
// non-empty report refuses the conversion. Null for kinds without one.
using KindTest = QString (*)(ConvertContext& ctx);
KindTest testOf(vx::database::DbKind kind);

struct ConvertContext;
// The check a kind's source passes before its tables are converted: false
// when it refused the source (and recorded why); nothing is converted then.
// Null for a kind without one.
using SourceCheck = std::function<bool(ConvertContext&)>;
SourceCheck sourceCheckOf(vx::database::DbKind kind);

}  // namespace vx::converter

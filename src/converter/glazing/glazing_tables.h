#pragma once
// The glazing tables the converter raises to version 8, as data for the
// table converter frame, and the check a glazing source passes first.

#include "converter/table_converter.h"

#include <QList>
#include <QString>

namespace vx::converter {

struct ConvertContext;

TableConversion glassBrakGroupTable();  // GlassConvBrak_group
TableConversion glassGlassesTable();    // GlassConvGlasses
TableConversion glassPackedTable();     // GlassConvGl_paked

// Brak_group first (its rows are kept), then glasses, then gl_packed.
const QList<TableConversion>& glazingTables();

// Glass.Test: one line per id holding "(", ")" or a double quote, in
// Brak_group, glasses, gl_packed and (below version 7) gl_packed_list.
QString glassTest(ConvertContext& ctx);
bool glassCheck(ConvertContext& ctx);

// The accessory text of a version-6 pack from its gl_packed_list rows
// (id_access, Value; a Null Value is an invalid QVariant).
QString packAccessoryLine(const QString& idAccess, const QVariant& value);

}  // namespace vx::converter

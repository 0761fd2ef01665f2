#pragma once
// The catalogue tables the converter raises to version 8, as data for the
// table converter frame, in the order the catalogue is converted.

#include "converter/table_converter.h"

#include <QList>
#include <functional>
#include <optional>

namespace vx::converter {

TableConversion accessoriesTable();                 // ConvAccess
TableConversion profileTable(const QString& table); // ConvFrame, ConvBeam, ConvWing: "Frame", "Beam", "wing"

TableConversion scrapGroupTable();  // ConvBrak_group
TableConversion colorTypeTable();   // ConvColorType: nothing for sources of version 6 or below
TableConversion priceGroupTable();  // ConvGroups: version 6 reads Price_groups
TableConversion kitTable();         // ConvKits
TableConversion kitCellTable();     // ConvKits_Types: version 6 gathers Kit_accessory

// The Variables text a kit of version 8 gets from the marks in its name.
QString kitVariables(const QString& kitName);
// The size label Kit_accessory knows a cell by ("L400-800 x H500-1200"); a
// Null bound leaves its place empty ("L-800 x H500-1200"), as it was stored.
QString kitCellLabel(const QVariant& Lmin, const QVariant& Lmax, const QVariant& Hmin, const QVariant& Hmax);

TableConversion standardTable();    // ConvStandard: version 6 gathers Standart_Frame and Standart_Attrib

// The line of one accessory row: the id, then "=" and the quantity without
// its leading spaces, or a formula ("=...") as stored; a Null quantity
// leaves the id alone. Ends with CR LF.
QString accessoryLine(const std::optional<QString>& id, const std::optional<QString>& quantity);

// The tagged rule text of a version-8 standard from the members of its
// version-7.1 record (by name), with the source's kit test and the user's
// decimal separator for negated numbers.
QString standardRuleText(const std::function<QString(const QString&)>& member,
                         const std::function<bool(const QString&)>& isKit, QChar sep);

// The key test run before anything is converted: a report line (CR LF first)
// for every key holding "(", ")" or a double quote; empty when none or for
// sources above version 7. A table it cannot read is recorded in ctx.error.
QString catalogueKeyTest(ConvertContext& ctx);

// accessories, Beam, Frame, wing, Brak_group, ColorType, groups, Kits, Kit_types, Standart.
const QList<TableConversion>& catalogueTables();

}  // namespace vx::converter

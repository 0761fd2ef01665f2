#pragma once
// The offers database's element rows (Main) as data for the table converter
// frame, and the offers run's table list.

#include "converter/table_converter.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vx::converter {

TableConversion offerMainTable();  // offerConvMain

// Main, then Modul_propertis, then Offerta_propertis.
const QList<TableConversion>& offerTables();

// Version 6 to 7: one accessory line of an element (Attrib_id, col; a Null
// col is an invalid QVariant).
QString elementAccessoryLine(const QString& attribId, const QVariant& col);

// Version 6 to 7: the Variables keys of an element kind, each with the
// module column it takes its value from; empty for a kind without keys.
QList<QPair<QString, QString>> moduleKeysOf(int typ, int subTyp);

// Version 7.1 to 8: the Variables text of an element kind built from its 7.1
// text; a null text when no rule holds (the element then gets an empty one).
QString version8Variables(int typ, int subTyp, const QString& variables71, QChar decimalSeparator);

}  // namespace vx::converter

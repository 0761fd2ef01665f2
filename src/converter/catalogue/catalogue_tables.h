#pragma once
// The catalogue tables the converter raises to version 8, as data for the
// table converter frame, in the order the catalogue is converted.

#include "converter/table_converter.h"

#include <QList>

namespace vx::converter {

TableConversion accessoriesTable();                 // ConvAccess
TableConversion profileTable(const QString& table); // ConvFrame, ConvBeam, ConvWing: "Frame", "Beam", "wing"

// accessories, Beam, Frame, wing.
const QList<TableConversion>& catalogueTables();

}  // namespace vx::converter

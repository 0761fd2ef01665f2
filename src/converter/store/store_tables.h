#pragma once
// The store tables the converter raises to version 8, as data for the table
// converter frame, and the check a store source passes first.

#include "converter/table_converter.h"

#include <QList>
#include <QString>

namespace vx::converter {

struct ConvertContext;

TableConversion storeGroupsTable();                     // StoreConvGroups
TableConversion storeNomenTable();                      // StoreConvNomen
TableConversion storeRazbColTable();                    // StoreConvRazb_col
TableConversion storeDocHeaderTable(bool goodsIn);      // StoreConvDoc_in_h, StoreConvDoc_out_h
TableConversion storeDocListTable(bool goodsIn);        // StoreConvDoc_in_list, StoreConvDoc_out_list

// doc_in_h, doc_in_list, doc_out_h, doc_out_list, groups, nomen, razb_col.
const QList<TableConversion>& storeTables();

// Store.Test: one line per group id holding "(", ")" or a double quote and
// per item number holding a double quote (sources of version 7 and below).
// Empty when the source passes; a table it cannot walk is reported.
QString storeTest(ConvertContext& ctx);

// Store.Convert's check: a refused source is recorded (ErrorsList and
// SetError "Store" > "Test") and false returned; nothing is converted then.
bool storeCheck(ConvertContext& ctx);

}  // namespace vx::converter

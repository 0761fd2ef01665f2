#pragma once
// The extended-price workbook: for each module of a selection of offers,
// its price split into the material, labour, mounting and profit values of
// seven price groups, times its piece count, one row a module, with a total
// row under them, on one sheet "Modules_Price".

#include "model/model_log.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::common {
struct OfficeContext;
}
namespace vx::db {
class Database;
}

namespace vx::reports {

struct ExtendPriceContext {
    common::OfficeContext& office;
    db::Database& offersDb;
    // LangText("Print_Rep", n, "").
    std::function<QString(int n)> caption;
    model::LogSink log;
    QChar decimalSeparator = u'.';
    // Language texts by window name and number: the formula messages of "Calc_Price".
    std::function<QString(const QString& form, int n)> langText;
};

struct ExtendPriceResult {
    enum class Status {
        Nothing,     // an empty or blank selection: no workbook
        Written,     // every row and the total row; the workbook is left open
        Incomplete,  // a module's price could not be read whole (logged): its row holds what was read
        Refused,     // the selection cannot be read: no workbook (logged, naming the element)
        Failed,      // ended at an error (logged): the rows written so far are left open, no total row
    } status = Status::Nothing;
    QString workbookPath;  // the file left open for the user; empty when none
    int moduleRows = 0;
    QString badElement;    // with Refused
};

// Print_ExtendPrice_Report. The whole selection is read before any sheet is
// written: an element with "(" and no ")" after it, or with no offer
// number, refuses the workbook. A module number the offer lacks gives a row
// of zeros (count 0). Reads the offers database only.
ExtendPriceResult Print_ExtendPrice_Report(ExtendPriceContext& ctx, const QString& selection);

}  // namespace vx::reports

#pragma once
// The language texts of the price lists and the catalogue texts workbook:
// the program's own when it gives them, else the shipped base texts.

#include <QString>
#include <functional>

namespace vx::catalogue::price_lists {

using LangTextFn = std::function<QString(const QString& form, int number)>;

// Trimmed; the base text when langText is unset or gives nothing.
QString priceListText(const LangTextFn& langText, const QString& form, int number);

// The messages of the window "PriceLists".
enum PriceListMessage : int {
    kNeedChangeRight = 1,
    kNoColumn = 2,
    kNotFound = 3,
    kPriceNoNumber = 4,
    kIdTooLong = 5,
    kIdTaken = 6,
    kIdBadCharacter = 7,
    kIdEmpty = 8,
    kColourNoNumber = 9,
    kTextTooLong = 10,
    kStandardNamesProfile = 11,
    kRowsRead = 12,
    kRowsChanged = 13,
    kRowsUnchanged = 14,
    kRowsSkipped = 15,
    kRowsRenamed = 16,
    kColourTypesAdded = 17,
    kColourColumnNoKey = 18,
    kRow = 19,
    kNoSheet = 20,
    kIdInTables = 21,
    kTableUnknown = 22,
};

}  // namespace vx::catalogue::price_lists

#pragma once
// OfferRec: the open offer's own data, as module storage reads and writes it
// and the price-scheme window exchanges it with the offer window (the price
// sheet's totals belong to the sheet).

#include <QString>
#include <cstdint>

namespace vx::common {

struct OfferRecord {
    QString Client_name;
    int16_t Offerta_cr_year = 0, Offerta_cr_month = 0, Offerta_cr_day = 0;
    QString moddate;
    QString Comment_add_money;
    double Add_money = 0;
    QString Formula;  // the name of the offer's price scheme
    QString comment;
    double Offerta_Earnest = 0;
    double Offerta_PriceCorrPr = 0;
    int16_t Offerta_OutAditionalAccessories = 0;
    bool operator==(const OfferRecord&) const = default;
};

}  // namespace vx::common

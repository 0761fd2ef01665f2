#pragma once
// The price scheme record that the offer, the module pricing and the scheme
// window pass around. A value type: copying copies every text and number.
// Kept free of other headers so that the program state can hold one.

#include <QString>
#include <cstdint>

namespace vx::pricing {

struct Price_Scheme_Category {
    // What the scheme says: formulas, and profit and tax as numbers in text.
    QString Mat;
    QString Labour;
    QString Mont;
    QString Profit;
    QString ProfitFormula;  // when not blank it replaces the percentage
    double Tax = 0;
    // What the last evaluation gave, tax included.
    double MatVal = 0;
    double LabourVal = 0;
    double MontVal = 0;
    double ProfitVal = 0;
    double Total = 0;
    // Glazing, blinds, mosquito nets and sills only: the totals of the rows
    // priced by their own formulas, taken over as they come; not in Total.
    double OwnMatVal = 0;
    double OwnLabourVal = 0;
    double OwnMontVal = 0;
    double OwnProfitVal = 0;
    double OwnTotal = 0;

    bool operator==(const Price_Scheme_Category&) const = default;
};

struct Price_Scheme {
    QString Name;
    QString Note;
    // The scheme window's additional-accessories choice: 0 with, 1 without,
    // -1 nothing chosen.
    int16_t AdditionalAccess = 0;
    Price_Scheme_Category Const;
    Price_Scheme_Category Mosq;
    Price_Scheme_Category Blind;
    Price_Scheme_Category Glaz;
    Price_Scheme_Category Hardware;
    Price_Scheme_Category Sill;

    bool operator==(const Price_Scheme&) const = default;
};

}  // namespace vx::pricing

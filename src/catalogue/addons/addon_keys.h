#pragma once
// The add-on tables (Blinds, Mosquito, Sill, gl_packed) keep their price,
// fill and own-formula options as key=value lines in their Variables column.
// Own_Price_Keys is that set as one typed record: every reader takes the
// defaults from here, and every writer writes the table's whole set in its
// order, so no caller spells a key or a default on its own.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace vx::catalogue {

enum class AddonTable { Blinds, Mosquito, Sill, GlPacked };

// "Blinds", "Mosquito", "Sill", "gl_packed".
QString addonTableName(AddonTable table);

inline constexpr int64_t kDefaultFillColor = 16777181;  // FFFFDD

struct Own_Price_Keys {
    double Brak_group = 0;  // blinds and nets: scrap per cent
    double Price = 0;       // sills: price of one metre
    QString money;          // sills: currency id
    int32_t Fill_type = 1;  // a stored 0 reads as 1
    int64_t Fill_color = kDefaultFillColor;
    int32_t Use_price_flag = 1;
    int32_t Sprav_price_flag = 0;
    int32_t SmalGlFlag = 0;
    QString TextSmalGlass;  // as typed; blank: no minimum area
    // CrC of blinds and nets (up, bottom, left, right), PriceCrC of sills
    // (labour, montage, profit, VAT).
    std::array<double, 4> CrC{0, 0, 0, 0};
    int32_t ExtenderShowAs = 0;
    QString KoefGlass, KoefGlasHolder;
    int32_t OwnFormula = 0;
    QString Labour, Mont, Profit, ProfitFormula, Tax;

    bool operator==(const Own_Price_Keys&) const = default;
};

// The keys of a table in the order a save writes them, spelled as written.
QStringList ownPriceKeyNames(AddonTable table);

// The settings of a row; a key missing or blank reads as its default.
Own_Price_Keys readOwnPriceKeys(AddonTable table, const QString& variables);

// The text with every key of the table's set written: existing lines stay
// where they are (and take the key's spelling), missing keys are appended
// in the table's order. Integers are plain, numbers have up to 15
// significant digits in the system's notation.
QString writeOwnPriceKeys(AddonTable table, const Own_Price_Keys& keys, const QString& variables);

// Four numbers joined by ";"; items missing or no number read as 0, a
// fifth and later are ignored.
std::array<double, 4> parseFourNumbers(const QString& text);
QString fourNumbersText(const std::array<double, 4>& values);

// A number read from text and rounded half to even to a whole number,
// held inside the 32-bit range (ValNum's 0 for what is no number).
int32_t wholeNumber(const QString& text);

// Area_Price_Text: a price holding S or P (either case) is a formula over
// S (area, m²) and P (perimeter, m); any other is a price per m².
bool isAreaPriceFormula(const QString& price);
// What a typed price is stored as: the formula as typed, or the number
// ValNum makes of it in the system's notation.
QString Area_Price_Text(const QString& typed);
// The price of one item of area S and perimeter P from a stored price:
// the formula's value, or the number times the area.
double areaPrice(const QString& stored, double S, double P, QChar decimalSeparator);

}  // namespace vx::catalogue

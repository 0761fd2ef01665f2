#pragma once
// What an offer's elements use (standards with colours, kits, sills, nets,
// blinds, fillings) as the rows of the Save offer as window's replacement
// grid, and the look-up of the elements that carry an old value in the open
// construction. Values are kept as pairs, so a value holding the list
// separators of the former text lists ("|", ";;") stays one value.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vx::db {
class Database;
}
namespace vx::model {
class Construction;
}

namespace vx::offers {

// The kind codes of the grid's column 0.
enum ReplacementKind : int {
    KindHeader = 0, KindStandard = 1, KindFilling = 3, KindKit = 4, KindSill = 5, KindMosquito = 6, KindBlind = 7,
};

// One grid row: column 0 kind ("" on filler rows), 3 old value (a header's
// title), 4 old colour, 6 new value, 7 new colour.
struct ReplacementRow {
    QString kind;
    QString oldValue, oldColour, newValue, newColour;
    bool operator==(const ReplacementRow&) const = default;
    int kindCode() const;  // 0 for none
    bool isHeader() const { return kind == QLatin1String("0"); }
};

// The grid never has fewer rows.
inline constexpr int kMinGridRows = 14;

// LoadSCG: the grid rows of every element row of the offer (Main), groups
// in the order standards, kits, sills, nets, blinds, fillings; each
// distinct pair once, in the order first met. title(n) gives the group
// titles (FormSaveOfferAs texts 13, 16, 19, 18, 17, 14). Throws DbError.
QList<ReplacementRow> LoadSCG(db::Database& offers, int32_t offerId, const std::function<QString(int)>& title);

// MakeSelect_String over the open construction: "(id)" of every element
// carrying the old value, ascending id. Kinds 5, 6 and 7 (sills, nets,
// blinds) are replaced here in place and give an empty selection; changed
// tells whether a row was rewritten.
QString MakeSelect_String(model::Construction& c, int kind, const QString& oldValue, const QString& oldColour,
                          const QString& newValue, const QString& newColour, bool* changed = nullptr);

// The kit, sill or add-on text of a value and its colour: v(c), or v alone.
QString withColour(const QString& value, const QString& colour);

}  // namespace vx::offers

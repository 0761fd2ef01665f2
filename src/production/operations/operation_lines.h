#pragma once
// Operation lines: the ";"-separated machining operations that the profile
// rows of the bill of materials carry, one a line, each ended by CR LF. The
// helpers every step over those lists shares live here.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vx::production {

// The lines of a list, split at CR LF (a lone LF ends a line too).
QStringList operationLines(const QString& list);

// Whether the list holds a line equal to line (whole lines, case counts).
bool listHoldsLine(const QString& list, const QString& line);

// The list with line and CR LF appended unless it holds that line already.
QString appendLine(const QString& list, const QString& line);

// The position a line's field 3 holds, read with either decimal separator;
// none when the field is no number, so that no machine reads it as 0.
std::optional<double> operationPosition(const QString& field);

inline bool isHorizontalBeam(int32_t subtyp) { return subtyp == 21 || subtyp == 23 || subtyp == 24; }
inline bool isVerticalBeam(int32_t subtyp) { return subtyp == 22 || subtyp == 25 || subtyp == 26; }

// Where a cut piece lies in the module, from the key=value text (m1) the
// bill of materials writes on its profile row. A missing key reads 0.
struct Profile_Position {
    int32_t SubTyp = 0;
    double Left_Y1 = 0, Left_Y2 = 0, Left_Y1_Cell = 0, Left_Y2_Cell = 0;
    double Down_X1 = 0, Down_X2 = 0, Down_X1_Cell = 0, Down_X2_Cell = 0;
    double Right_Y1 = 0, Right_Y2 = 0, Right_Y1_Cell = 0, Right_Y2_Cell = 0;
    double Up_X1 = 0, Up_X2 = 0, Up_X1_Cell = 0, Up_X2_Cell = 0;
    double Pl_a1 = 0, Pl_a2 = 0;
    double dim_in = 0, dim_out = 0;
    double Position = 0;
    double Pl_t_cor = 0;
    double Pero_corr_a1 = 0, Pero_corr_a2 = 0;
    double Lenght = 0, Original_Lenght = 0;
    double framePrPos = 0;
    double W = 0;
};

// Keys are read with the common key=value reader (start of a line, letter
// case ignored), numbers with either decimal separator. A SubTyp beyond 32
// bits reads 0.
Profile_Position GetProfilePosition(const QString& text);

// The pair of toList at the index of the last pair of fromList equal to
// pair; empty when none is equal or toList is shorter.
QString ChangeTool(const QString& pair, const QString& fromList, const QString& toList);

// Whether pair is one of the "|"-separated entries of list (case counts).
bool listHoldsPair(const QString& list, const QString& pair);

}  // namespace vx::production

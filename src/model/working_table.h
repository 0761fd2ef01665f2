#pragma once
// The construction being edited: one typed row per element of Working_table,
// held in ascending Id order, with the module state that goes with it
// (IdCounter, CurNivel). Geometry and editing work on this; the table in the
// work database is loaded into it and written back from it (working_table_db.h).

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace vx::model {

// Element kinds (Typ) and variants (subtyp).
enum : int16_t { TypFrame = 0, TypCell = 10, TypBeam = 20 };
enum : int16_t {
    SubFrame = 0,
    SubWingSingle = 1,
    SubWingDoubleFirst = 2,
    SubWingDoubleSecond = 3,
    SubDoorSingle = 4,
    SubDoorDoubleFirst = 5,
    SubDoorDoubleSecond = 6,
    SubWingMulti = 7,
    SubCellDivided = 11,
    SubCellPlain = 12,
    SubCellBrother = 13,
    SubCellHolding = 16,
    SubBeamH = 21,
    SubBeamV = 22,
    SubBeamUpClose = 23,
    SubBeamDownClose = 24,
    SubBeamLeftClose = 25,
    SubBeamRightClose = 26,
    SubBeamNullH = 27,
    SubBeamNullV = 28,
};

// The module outline's corners, in the order every record set keeps them.
enum Corner { UpLeft = 0, UpRight = 1, DownLeft = 2, DownRight = 3 };
constexpr int kCornerNumberUpLeft = 9;  // callers name corners 9..12 in this order

// The eleven outline and joint columns of one corner of an element
// (Up_left_command ... Up_left_alpha2), with its joint type and corner profile.
struct ElementCorner {
    int16_t corner_typ = 0;   // Up_left_corner_typ: how the two side profiles meet
    QString prof;             // up_left_prof: corner piece profile code
    int16_t command = 0;      // 0 square, 1 straight cut, 2 arc
    int16_t corner_typ1 = 0;
    int16_t corner_typ2 = 0;
    double r = 0;             // radius of the module corner's arc for this element
    double b = 0;             // intercept of the module corner's bevel
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double alpha1 = 0, alpha2 = 0;
    bool operator==(const ElementCorner&) const = default;
};

struct Element {
    int32_t Id = 0;
    int16_t Typ = 0;
    int16_t subtyp = 0;
    int32_t Master_Id = 0;
    int16_t nivel = 0;
    QString Path;
    int16_t Relation = 0;
    double X_up = 0, Y_up = 0, X_down = 0, Y_down = 0;
    double Real_x_up = 0, Real_y_up = 0, Real_x_down = 0, Real_y_down = 0;
    int16_t Up_command = 0;
    double Up_X1 = 0, Up_X2 = 0;
    int16_t Left_command = 0;
    double Left_Y1 = 0, Left_Y2 = 0;
    int16_t Down_command = 0;
    double Down_X1 = 0, Down_X2 = 0;
    int16_t Right_command = 0;
    double Right_Y1 = 0, Right_Y2 = 0;
    QString Up_prof, Down_prof, Left_prof, Right_prof;
    std::array<ElementCorner, 4> corner;  // indexed by Corner
    int32_t up_friend = 0, Down_friend = 0, left_friend = 0, right_friend = 0;
    double Dist2bottom = 0;
    QString Open_dir_up, Open_dir_down, Open_dir_left, Open_dir_right;
    int16_t Braders_count = 0, Braders_n = 0, Braders_index = 0;
    bool Out_open_flag = false;
    QString Fill;
    QString accessories;
    bool del_flag = false;
    QString Variables;
    QString exNodes;
    QString Operations;
    QString MachineOperations;
    // The coordinate and size columns that held Null when the row was read
    // (their members read 0). Such a record is invalid: the geometry refuses
    // it with a logged error, and saving keeps those columns Null.
    QStringList nullNumbers;

    bool operator==(const Element&) const = default;

    bool isFrameOrWing() const { return Typ == TypFrame; }
    bool isFrame() const { return Typ == TypFrame && subtyp == SubFrame; }
    bool isWing() const { return Typ == TypFrame && subtyp != SubFrame; }
    bool isGroupedWing() const
    {
        return Typ == TypFrame &&
               (subtyp == 2 || subtyp == 3 || subtyp == 5 || subtyp == 6 || subtyp == 7);
    }
    bool isDoorWing() const { return Typ == TypFrame && subtyp >= 4 && subtyp <= 6; }
    bool isCell() const { return Typ == TypCell; }
    bool isBeam() const { return Typ == TypBeam; }
    bool isHorizontalBeam() const
    {
        return Typ == TypBeam && (subtyp == 21 || subtyp == 23 || subtyp == 24 || subtyp == 27);
    }
    bool isVerticalBeam() const
    {
        return Typ == TypBeam && (subtyp == 22 || subtyp == 25 || subtyp == 26 || subtyp == 28);
    }
    double realWidth() const { return Real_x_down - Real_x_up; }
    double realHeight() const { return Real_y_down - Real_y_up; }
};

// A row that a link or a caller names does not exist.
class MissingElement : public std::runtime_error {
public:
    explicit MissingElement(int32_t id);
    int32_t id() const { return m_id; }
private:
    int32_t m_id;
};

// Path texts. The adders write every id after the root's with the sign
// position of a number's text ("-1-- 2-"); readers drop the blanks.
QString pathSegment(int32_t id);                          // "- 2-"
QString childPath(const QString& parentPath, int32_t id);  // parent + segment
QList<int32_t> pathIds(const QString& path);               // blanks ignored
// Whether the element with this path lies in the subtree of id (itself included).
bool pathContains(const QString& path, int32_t id);

class Construction {
public:
    using Rows = std::map<int32_t, Element>;

    Rows rows;               // ascending Id, as the table cursor walks it
    int32_t IdCounter = 1;   // the id the next new element gets
    int16_t CurNivel = 0;    // deepest nivel given out so far

    const Element* find(int32_t id) const;
    Element* find(int32_t id);
    const Element& at(int32_t id) const;  // MissingElement
    Element& at(int32_t id);
    bool contains(int32_t id) const { return rows.count(id) != 0; }
    int size() const { return int(rows.size()); }

    // Modul_New_Working: only the root cell, IdCounter 2, CurNivel 0.
    void newModule(double width, double height, const QString& fill);
    // Adds a row (its Id set), replacing one with the same Id.
    Element& put(const Element& e);
    int32_t takeId() { return IdCounter++; }
    // The rows whose path lies under id (id itself included), ascending.
    QList<int32_t> subtree(int32_t id) const;
};

// Checks the invariants every editing operation keeps: the root cell, parent
// links, levels and paths, inner cells at id + 1, cells holding a frame,
// brother groups (three ids per member). Returns one text per violation.
QStringList checkWorkingTable(const Construction& c);

}  // namespace vx::model

#pragma once
// The add-ons an element carries in its exNodes text: the sills of a frame,
// the mosquito net of a wing and the blind of a cell. Every reader and writer
// of those keys goes through here, so the key names, the two-digit index and
// the removal rules live in one place.
//
// Sills: writers never leave a gap (adding fills the first free index,
// removal takes the highest sill, clearing one moves the later ones down).
// The reader still reads every present index from 00 to 99, so a stored text
// with a gap loses no sill.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vx::model {

// At most 100 sills on one frame: the indexes 00 to 99.
inline constexpr int kMaxSills = 100;

// "00" .. "99".
QString addonIndex(int n);

// The first free sill index for adding, or with forRemoval the one just below
// it ("-1" when there is none). Kept as the drawing window and the sill
// command know it; the sill writers below never leave a gap, so on their
// texts this is the end of the run.
QString Find_FreeSillIx(const QString& exNodes, bool forRemoval);

// Four size corrections "up;bottom;left;right"; a missing or non-numeric
// item reads as 0.
struct AddonCorrections {
    double Up = 0, Bottom = 0, Left = 0, Right = 0;
    bool operator==(const AddonCorrections&) const = default;
};
AddonCorrections parseCorrections(const QString& text);

struct SillRecord {
    int Index = 0;       // 0 .. 99
    QString Code;        // catalogue id, optionally "(colour)"
    double Dist = 0;     // Sill_dist: the width; 0 or less is not drawn
    int Direction = 0;   // 1 bottom, 2 right, 3 top, 4 left
    int Show = 0;        // 0 sill, 1 extender
    // Written by the geometry after each recalculation.
    int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Length = 0;
    QString id() const;     // Code without its colour
    QString color() const;  // the colour in parentheses, or empty
};

// Every sill whose code is not empty, indexes 00 to 99 in order.
QList<SillRecord> readSills(const QString& exNodes);
// The number of the highest present index plus one (0 without sills).
int sillCount(const QString& exNodes);

enum class SillWrite { Ok, BlankCode, Full };

// Adds a sill at the first free index (its four own keys; the coordinates
// follow at the next recalculation). A blank code or a frame with all 100
// indexes taken is refused and the text is left as it was.
SillWrite addSill(QString& exNodes, const QString& code, double dist, int direction, int show,
                  int* index = nullptr);
// Removes the highest sill with all nine keys; false when there is none.
bool removeLastSill(QString& exNodes);
// Removes the sill at index and moves every later one down by one, all nine
// keys each, so no gap is left. False when the index holds no sill.
bool clearSill(QString& exNodes, int index);
// Replaces the code of the sill at index (colour changes, property window).
bool setSillCode(QString& exNodes, int index, const QString& code);
// The geometry's five coordinate keys of the sill at index.
void writeSillCoordinates(QString& exNodes, int index, int x1, int x2, int y1, int y2, int length);

struct MosquitoRecord {
    QString Id;        // Mosquito00
    QString AccColor;  // Mosquito00AccColor
    QString Max;       // Mosquito00Max: last wing a spread net reaches
    QString CrC;       // Mosquito00CrC, as stored
    bool present() const { return !Id.isEmpty(); }
    // The net's code: its id with the accessory colour in parentheses.
    QString code() const;
    // The last wing's id when the net is spread; none for a net on one wing,
    // or when the net itself is absent.
    std::optional<int32_t> maxId() const;
    AddonCorrections corrections() const { return parseCorrections(CrC); }
};

MosquitoRecord readMosquito(const QString& exNodes);
// Writes the four keys (an empty field writes an empty value).
void writeMosquito(QString& exNodes, const MosquitoRecord& net);
// Removal: the four keys written empty.
void clearMosquito(QString& exNodes);

struct BlindRecord {
    QString Id;        // BlindS00
    QString AccColor;  // BlindS00AccColor
    QString SelStr;    // BlindS00SelStr: "(12)(15)..." the group's cells
    QString CrC;       // BlindS00CrC, as stored
    bool present() const { return !Id.isEmpty(); }
    QString code() const;
    AddonCorrections corrections() const { return parseCorrections(CrC); }
    // The group's ids in their written order; items that are no whole
    // number are passed over.
    QList<int32_t> groupIds() const;
    // The id opening the group text: the lead cell.
    std::optional<int32_t> leadId() const;
};

BlindRecord readBlind(const QString& exNodes);
void writeBlind(QString& exNodes, const BlindRecord& blind);
void clearBlind(QString& exNodes);

// "(a)(b)..." from ids and back. parseIdList reads the ids in order and
// skips items that are no whole number (a "|" between groups is passed over).
QString idListText(const QList<int32_t>& ids);
QList<int32_t> parseIdList(const QString& text);

}  // namespace vx::model

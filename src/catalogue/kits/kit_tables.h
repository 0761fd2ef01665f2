#pragma once
// The two kit tables, Kits (one row per kit) and Kit_types (one row per
// filled size cell), as typed rows; the kit's key=value settings with their
// defaults; the size break lists R_L and R_H; and the look-ups every reader
// of kits shares: kit by name, its cells, the cell for a size and the kit
// lists selected by whole key lines.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::catalogue::kits {

struct KitRow {
    QString Kit_Name;
    QString Name;      // the kit group
    QString Catalog;
    QString comment;
    QVariant Brak_group;  // scrap percentage; readers take it through ValNum
    int16_t del_flag = 0;
    QString R_L;
    QString R_H;
    QString Variables;
    bool operator==(const KitRow&) const = default;
};

// A cell's five identifying fields.
struct CellBounds {
    int32_t Lmin = 0, Lmax = 0, Hmin = 0, Hmax = 0;
    bool operator==(const CellBounds&) const = default;
};

struct KitCell {
    QString Kit_name;
    CellBounds bounds;
    QVariant Price;  // null stays null through every copy
    QString money;
    QString accessories;
    QString Color;
    int16_t color_flag = 0;
    // The cell's comment: no window shows it, every copy carries it.
    QString Coment = QStringLiteral("");
    bool operator==(const KitCell&) const = default;
};

// The columns every copy of a kit writes, in the order of writing (a cell's
// Coment besides).
const QStringList& kitColumns();
const QStringList& cellColumns();

// Kit_Keys: the ten settings of Kits.Variables, read with their defaults.
struct KitKeys {
    int32_t WngsCount = 1;
    QString OpeningString;  // blank when absent; the kit window shows "16"
    int32_t Use_price_flag = 1;
    int32_t Sprav_price_flag = 1;
    int32_t Composite_Flag = 0;
    QString Primitive_List;
    int32_t WngsCountComposite = 1;
    int32_t Handle_Flag = 0;
    int32_t Handle_Side = 0;
    QString Hardware_colors;

    // Any writer's form: keys without letter case, blanks around "=".
    static KitKeys read(const QString& variables);
    // The ten keys with their values, in their fixed order.
    QList<QPair<QString, QVariant>> entries() const;
    // The ten keys in their fixed order into an empty text, so that any other
    // key of the stored text is dropped.
    QString write() const;
    // The first save of a new kit: WngsCount and OpeningString only.
    QString writeFirst() const;
    bool operator==(const KitKeys&) const = default;
};

// A kit's opening string as the kit window shows it: "16" when blank.
QString windowOpeningString(const KitKeys& keys);

// Kit_Range_List. The break texts as they stand, in stored order: a leading
// "|" is skipped and each piece runs to the next "|"; an empty piece (between
// two "|" or after a final one) is an empty break text. "100|200" and
// "|100|200" read the same.
QStringList rangeBreakTexts(const QString& list);
// The list of the breaks in their stored form, each preceded by "|".
QString joinRangeList(const QStringList& breaks);
inline constexpr int kMaxRangeListLength = 255;
// The new kit's list in both axes.
inline constexpr const char* kNewKitRangeList = "|100";
// The largest break the size grid takes.
inline constexpr int32_t kMaxBreak = 32767;

// A break text as a whole number, or nothing when it is not one.
std::optional<int32_t> breakValue(const QString& text);

// --- look-ups over a pair of kit tables (the catalogue's, or a working copy's) ---

std::optional<KitRow> readKit(vx::db::Database& db, const QString& kitName,
                              const QString& kitsTable = QStringLiteral("Kits"));
// The kit's cells in storage order.
QList<KitCell> readCells(vx::db::Database& db, const QString& kitName,
                         const QString& typesTable = QStringLiteral("Kit_types"));
// Every row of the table in storage order.
QList<KitCell> readAllCells(vx::db::Database& db, const QString& typesTable = QStringLiteral("Kit_types"));
// The first cell whose ranges hold the size, both ends counting; nothing for a
// size outside every filled cell.
std::optional<KitCell> cellForSize(vx::db::Database& db, const QString& kitName, double L, double H,
                                   const QString& typesTable = QStringLiteral("Kit_types"));
// Whether a cell covers a size (both ends count).
bool covers(const CellBounds& b, double L, double H);

// The kits of a group that serve n wings (simple kits by WngsCount, composite
// ones by WngsCountComposite), ordered by name.
QStringList kitsForWingCount(vx::db::Database& catalog, const QString& group, int n);
// Simple kits for one wing: the ones a composite kit is built from.
QStringList primitiveKits(vx::db::Database& catalog);

// Writes rows through bound values; the table must have the kit columns. A
// rowid given puts the row into that (free) place of the table's order.
void insertKit(vx::db::Database& db, const KitRow& kit, const QString& kitsTable = QStringLiteral("Kits"),
               std::optional<qint64> rowid = std::nullopt);
void insertCell(vx::db::Database& db, const KitCell& cell, const QString& typesTable = QStringLiteral("Kit_types"),
                std::optional<qint64> rowid = std::nullopt);

// A kit Id the kit window takes: not empty, at most 50 characters, and
// holding none of "(", ")" and the double quote (a kit is named elsewhere
// as "name(colour)").
bool isValidKitId(const QString& id);

}  // namespace vx::catalogue::kits

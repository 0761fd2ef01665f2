#pragma once
// Kits generated from a hardware maker's size sheet: the first sheet of a
// workbook read row by row, heading rows giving the size ranges of the cells
// that follow and article rows the articles of the pending cell. One run
// frame; each sheet layout is a strategy that reads its headings and
// articles and composes a cell's accessory text.
//
// A run checks the kit name (trimmed, a valid Id, not used yet) and the
// user's rights first, and writes the kit, its cells and the missing
// accessories in one transaction.

#include "platform/office/workbook.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace vx::common {
struct OfficeContext;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue::kits {

// Where the pending cell is written: at a width heading, at a height
// heading, or after the last row.
enum class CellWrittenAt { WidthHeading, HeightHeading, End };

struct PendingCell {
    QString common;  // unconditional lines, each preceded by CR LF
    QString white;   // lines of articles with a brown version, each followed by CR LF
    QString brown;
    std::array<QString, 4> colours;
    std::array<QString, 4> systems;
    bool isEmpty() const;
};

class KitGeneratorRun;

class KitGeneratorStrategy {
public:
    virtual ~KitGeneratorStrategy() = default;
    // The columns read from each row, from A.
    virtual int columns() const = 0;
    // The column whose emptiness counts toward the end of the sheet.
    virtual int quantityColumn() const = 0;
    // One row, its cells trimmed texts. Headings call run.startCell and set
    // ranges; article rows add lines and register accessories. A heading
    // that cannot be read returns false with why.
    virtual bool row(const QStringList& cells, KitGeneratorRun& run, QString* why) = 0;
    virtual QString cellText(const PendingCell& cell, CellWrittenAt at) const = 0;
};

struct GeneratedAccessory {
    QString Id, description, comment;
};

class KitGeneratorRun {
public:
    explicit KitGeneratorRun(QChar decimalSeparator) : m_separator(decimalSeparator) {}

    int32_t Lmin = 0, Lmax = 0, Hmin = 0, Hmax = 0;
    bool haveWidths = false, haveHeights = false;
    PendingCell cell;

    // Writes the pending cell (when any part holds lines) and empties it.
    void startCell(CellWrittenAt at, const KitGeneratorStrategy& strategy);
    void setWidths(int32_t lmin, int32_t lmax);
    void setHeights(int32_t hmin, int32_t hmax);
    // Article rows count once both ranges are set (a range may start at 0).
    bool rangesSet() const { return haveWidths && haveHeights; }
    // "article=quantity", the quantity with the system's decimal separator.
    QString line(const QString& article, const QString& quantity) const;
    // AddMissingAccess: the first description of an article counts; the
    // comment is the description when empty.
    void registerAccessory(const QString& article, const QString& description, const QString& comment = QString());
    // A size joins its break list once, in the order first met.
    void addWidthBreak(int32_t size) { addBreak(m_widths, size); }
    void addHeightBreak(int32_t size) { addBreak(m_heights, size); }

    struct Cell {
        int32_t Lmin, Lmax, Hmin, Hmax;
        QString accessories;
    };
    const QList<Cell>& cells() const { return m_cells; }
    const QStringList& widthBreaks() const { return m_widths; }
    const QStringList& heightBreaks() const { return m_heights; }
    const QList<GeneratedAccessory>& accessories() const { return m_accessories; }

    // The sheet row being read (from 1) and the rows left out with why.
    int currentRow = 0;
    void leaveOut(const QString& why) { m_leftOut << QStringLiteral("row %1: %2").arg(currentRow).arg(why); }
    // An article row whose quantity is no number is left out and told, never
    // read as 0; false when the quantity is a number.
    bool leaveOutIfNoQuantity(const QString& quantity, const QString& article);
    const QStringList& leftOut() const { return m_leftOut; }

private:
    static void addBreak(QStringList& list, int32_t size);
    QChar m_separator;
    QList<Cell> m_cells;
    QStringList m_widths, m_heights;
    QList<GeneratedAccessory> m_accessories;
    QStringList m_leftOut;
};

// The range after a heading's marker: the text past the marker and any
// separator up to the first digit, "min - max"; min is taken one below (the
// sheet's ranges start one above the previous break). False when unreadable.
bool readHeadingRange(const QString& text, const QString& marker, int32_t* lo, int32_t* hi);

struct KitGeneratorOptions {
    QString currencyText;       // the currency of the cells and new accessories
    bool mayAdd = true;         // "Add DBase"
    bool mayChange = true;      // "Change DBase"
    QChar decimalSeparator = u'.';
};

struct KitGeneratorResult {
    bool done = false;
    QString error;      // why nothing was written
    QString widthList;  // TextFFB: the breaks joined by "|"
    QString heightList; // TextFFH
    int cellsWritten = 0;
    int accessoriesAdded = 0;
    // Rows of the sheet written without: "row N: why".
    QStringList leftOut;
};

KitGeneratorResult runKitGenerator(const vx::office::Workbook& book, KitGeneratorStrategy& strategy,
                                   const QString& kitName, vx::db::Database& catalog,
                                   const KitGeneratorOptions& options);

// The same over a file (.xlsx, .ods, .csv or .xls) by its path; a file that
// cannot be read is an error naming it, and nothing is written.
KitGeneratorResult runKitGenerator(vx::common::OfficeContext& office, const QString& path,
                                   KitGeneratorStrategy& strategy, const QString& kitName,
                                   vx::db::Database& catalog, const KitGeneratorOptions& options);

// "Fill Diap": width headings marked ШКФ, height headings ВКФ; nine articles
// with a brown version, six with a version per profile system.
class FillDiapGenerator : public KitGeneratorStrategy {
public:
    int columns() const override { return 3; }
    int quantityColumn() const override { return 0; }
    bool row(const QStringList& cells, KitGeneratorRun& run, QString* why) override;
    QString cellText(const PendingCell& cell, CellWrittenAt at) const override;

protected:
    // An article row of the sheet (A quantity, B article, C description).
    virtual bool article(const QStringList& cells, KitGeneratorRun& run);
};

// "X / Y": each heading "width / height" is the upper corner of a cell;
// four articles with a version per colour, and the system articles.
class XYGenerator : public KitGeneratorStrategy {
public:
    int columns() const override { return 5; }
    int quantityColumn() const override { return 1; }
    bool row(const QStringList& cells, KitGeneratorRun& run, QString* why) override;
    QString cellText(const PendingCell& cell, CellWrittenAt at) const override;
};

// "Fill Diap CiN Arr": the "Fill Diap" sheet with white/brown and
// VivaPlast/KBE pairs.
class FillDiapPairsGenerator : public FillDiapGenerator {
public:
    QString cellText(const PendingCell& cell, CellWrittenAt at) const override;

protected:
    bool article(const QStringList& cells, KitGeneratorRun& run) override;
};

}  // namespace vx::catalogue::kits

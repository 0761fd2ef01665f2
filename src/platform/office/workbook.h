#pragma once
// The in-memory workbook the report writers fill and the importers read:
// named sheets in order, cells holding text or numbers, cell comments, and the
// few formats the reports use. The writers turn it into .xlsx or .ods.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

namespace vx::office {

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top };

struct CellFormat {
    bool bold = false;
    bool border = false;          // thin line on all four sides
    bool wrap = false;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    QString numberFormat;         // a spreadsheet number code: "0.00", "#,##0", "dd.mm.yyyy"; empty = general
    bool isDefault() const { return *this == CellFormat(); }
    bool operator==(const CellFormat&) const = default;
};

struct Cell {
    // Null (no value), a QString, or a number (double). Readers may also give
    // a QDateTime for a date cell and a bool for a logical one.
    QVariant value;
    bool hasComment = false;
    QString comment;              // lines separated by "\n"
    double commentHeight = 0;     // points; 0 = the suite's default
    CellFormat format;
};

struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool operator==(const CellRange&) const = default;
};

// A picture whose top left corner sits in a cell.
struct SheetPicture {
    int row = 0, column = 0;
    QByteArray png;
    double widthMm = 0, heightMm = 0;
};

struct ColumnInfo {
    double width = -1;            // character widths; < 0 = the default
    bool optimal = false;         // fitted to its contents when written
};

class Sheet {
public:
    explicit Sheet(QString name = QString()) : m_name(std::move(name)) {}

    QString name() const { return m_name; }

    // The cell, created when missing.
    Cell& cell(int row, int column);
    // The cell or nullptr.
    const Cell* findCell(int row, int column) const;
    void setValue(int row, int column, const QVariant& value) { cell(row, column).value = value; }
    QVariant value(int row, int column) const;
    void setComment(int row, int column, const QString& text, double heightPt = 0);
    void setFormat(int row, int column, const CellFormat& format) { cell(row, column).format = format; }

    // Cells in row order, then column order.
    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
    // Last used row and column (-1 when the sheet is empty).
    int lastRow() const;
    int lastColumn() const;

    void setColumnWidth(int column, double width) { m_columns[column].width = width; }
    void setOptimalWidth(int column) { m_columns[column].optimal = true; }
    const std::map<int, ColumnInfo>& columns() const { return m_columns; }
    // The width that fits the column's longest line, in character widths.
    double fittedWidth(int column) const;
    // The width a writer should use: fitted when optimal, else the set width (< 0 = default).
    double effectiveWidth(int column) const;
    // The widths the writers give the columns: effectiveWidth where a width
    // was set or asked fitted, else, where a cell's text would be cut in a
    // column of the default width, the width that shows it whole (up to
    // kAutoWidthCap). A text with an empty cell on its right flows over it
    // and a wrapped one breaks into lines: neither widens its column.
    std::map<int, double> writtenWidths() const;
    static constexpr double kDefaultWidth = 8.43;
    static constexpr double kAutoWidthCap = 60;

    void setRowHeight(int row, double points) { m_rowHeights[row] = points; }
    const std::map<int, double>& rowHeights() const { return m_rowHeights; }

    void merge(const CellRange& range);
    const std::vector<CellRange>& merges() const { return m_merges; }

    void addPicture(SheetPicture picture) { m_pictures.push_back(std::move(picture)); }
    const std::vector<SheetPicture>& pictures() const { return m_pictures; }

private:
    friend class Workbook;
    QString m_name;
    std::map<std::pair<int, int>, Cell> m_cells;
    std::map<int, ColumnInfo> m_columns;
    std::map<int, double> m_rowHeights;
    std::vector<CellRange> m_merges;
    std::vector<SheetPicture> m_pictures;
};

class Workbook {
public:
    int sheetCount() const { return int(m_sheets.size()); }
    // index is 0-based; an index outside the workbook throws OfficeError.
    Sheet& sheet(int index);
    const Sheet& sheet(int index) const;
    // The first sheet with exactly this name, or -1.
    int indexOf(const QString& name) const;
    // Inserts a new sheet at index (0..count); the name follows the
    // spreadsheet rules (see checkSheetName) or the call throws.
    // Readers pass checkName false: a file from another suite may hold
    // names these rules refuse, and an import must still read it.
    Sheet& insertSheet(int index, const QString& name, bool checkName = true);
    Sheet& appendSheet(const QString& name, bool checkName = true) { return insertSheet(sheetCount(), name, checkName); }
    void renameSheet(int index, const QString& name);
    // A workbook keeps at least one sheet: removing the last throws.
    void removeSheet(int index);

    // Throws OfficeError unless name is 1..31 characters without : \ / ? * [ ],
    // does not begin or end with an apostrophe, and no other sheet (except
    // the one at index ignore) has it, compared without letter case.
    void checkSheetName(const QString& name, int ignore = -1) const;
    // A name no sheet has yet: "Sheet1", "Sheet2", ...
    QString freeSheetName() const;

    // The creation time written into the file's properties; invalid: the
    // time of writing.
    QDateTime created;
    // The decimal separator of the text a number cell shows, where the file
    // keeps one beside the value (.ods); the value itself is written with
    // the format's point.
    QChar decimalSeparator = u'.';

private:
    std::vector<Sheet> m_sheets;
};

// "A1" style reference of a 0-based cell.
QString cellReference(int row, int column);
// The inverse; false when the text is no reference.
bool parseCellReference(const QString& ref, int* row, int* column);

}  // namespace vx::office

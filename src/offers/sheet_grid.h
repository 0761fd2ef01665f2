#pragma once
// A grid of texts as the offer window's flex grids hold them: cells, cell
// back colours, bold cells and row heights. The window shows one as it is;
// the price sheet writes them without a display.

#include <QList>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace vx::offers {

// Colours as 0xRRGGBB; 0 means the grid's own back colour.
inline constexpr uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

class SheetGrid {
public:
    SheetGrid(int rows, int cols) : m_cols(cols) { setRowCount(rows); }

    int rowCount() const { return int(m_rows.size()); }
    int colCount() const { return m_cols; }
    // Rows added are empty; rows removed are gone.
    void setRowCount(int rows)
    {
        if (rows < 0)
            throw std::out_of_range("Invalid row value");
        m_rows.resize(rows, Row{QList<Cell>(m_cols), 0});
    }

    const QString& text(int r, int c) const { return cell(r, c).text; }
    void setText(int r, int c, const QString& t) { cell(r, c).text = t; }
    uint32_t back(int r, int c) const { return cell(r, c).back; }
    void setBack(int r, int c, uint32_t colour) { cell(r, c).back = colour; }
    bool bold(int r, int c) const { return cell(r, c).bold; }
    void setBold(int r, int c, bool b) { cell(r, c).bold = b; }
    bool leftAligned(int r, int c) const { return cell(r, c).left; }
    void setLeftAligned(int r, int c, bool b) { cell(r, c).left = b; }
    // Twips; 0 means the grid's minimum.
    int rowHeight(int r) const { return row(r).height; }
    void setRowHeight(int r, int twips) { row(r).height = twips; }

    // Every cell empty and plain, every row at the minimum height.
    void clear()
    {
        for (Row& r : m_rows)
            r = Row{QList<Cell>(m_cols), 0};
    }
    void clearRow(int r) { row(r) = Row{QList<Cell>(m_cols), 0}; }

    bool operator==(const SheetGrid&) const = default;

private:
    struct Cell {
        QString text;
        uint32_t back = 0;
        bool bold = false;
        bool left = false;
        bool operator==(const Cell&) const = default;
    };
    struct Row {
        QList<Cell> cells;
        int height = 0;
        bool operator==(const Row&) const = default;
    };
    Row& row(int r)
    {
        if (r < 0 || r >= rowCount())
            throw std::out_of_range("Subscript out of range");
        return m_rows[r];
    }
    const Row& row(int r) const { return const_cast<SheetGrid*>(this)->row(r); }
    Cell& cell(int r, int c)
    {
        if (c < 0 || c >= m_cols)
            throw std::out_of_range("Subscript out of range");
        return row(r).cells[c];
    }
    const Cell& cell(int r, int c) const { return const_cast<SheetGrid*>(this)->cell(r, c); }

    int m_cols;
    QList<Row> m_rows;
};

}  // namespace vx::offers

/*
 * Holds a fixed-size grid of formatted cells in one flat vector and serves it to a Qt view through
 * data(). The cell setters reach their cell through at(), which checks the bounds, while row and
 * column settings have their own checks and vectors. None of the setters notifies the view, so a
 * batch of writes has to end with refresh().
 */
#include "pricing/window/price_grid.h"

#include <QFont>
#include <stdexcept>

namespace vx::pricing {

PriceGrid::PriceGrid(int rows, int cols, QColor background, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_cols(cols), m_background(background)
{
    clear();
}

void PriceGrid::clear()
{
    // This replaces every cell, so text, back colour, bold and cell alignment are gone together.
    // Row heights go back to -1 as well.
    m_cells.assign(size_t(m_rows) * size_t(m_cols), Cell{});
    m_rowHeights.assign(size_t(m_rows), -1);
    // True on the first call, from the constructor. Later the sizes match, so widths and
    // alignments set for the columns outlive a clear().
    if (m_colWidths.size() != size_t(m_cols))
        m_colWidths.assign(size_t(m_cols), -1);
    if (m_colAligns.size() != size_t(m_cols))
        m_colAligns.assign(size_t(m_cols), Qt::Alignment());
}

PriceGrid::Cell& PriceGrid::at(int row, int col)
{
    // The column needs its own check: in a grid of 3 columns, (0, 3) would otherwise give index 3,
    // which is cell (1, 0).
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        throw std::out_of_range("Subscript out of range");
    // Row by row: with 3 columns, cell (2, 1) is at 2 * 3 + 1 = 7.
    return m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
}

const PriceGrid::Cell& PriceGrid::cell(int row, int col) const
{
    // The cast only reuses the bounds check; at() changes nothing and the result is const again.
    return const_cast<PriceGrid*>(this)->at(row, col);
}

void PriceGrid::setText(int row, int col, const QString& text) { at(row, col).text = text; }
void PriceGrid::setBack(int row, int col, QColor colour) { at(row, col).back = colour; }
void PriceGrid::setBold(int row, int col, bool bold) { at(row, col).bold = bold; }
void PriceGrid::setAlign(int row, int col, Qt::Alignment align) { at(row, col).align = align; }

void PriceGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= m_rows)
        throw std::out_of_range("Subscript out of range");
    m_rowHeights[size_t(row)] = twips;
}

void PriceGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        throw std::out_of_range("Subscript out of range");
    m_colWidths[size_t(col)] = twips;
}

void PriceGrid::setColAlign(int col, Qt::Alignment align)
{
    if (col < 0 || col >= m_cols)
        throw std::out_of_range("Subscript out of range");
    m_colAligns[size_t(col)] = align;
}

void PriceGrid::refresh()
{
    // A reset makes views drop their selection and current index and read everything anew.
    beginResetModel();
    endResetModel();
}

QVariant PriceGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell& c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::BackgroundRole:
        return c.back.isValid() ? c.back : m_background;
    case Qt::FontRole:
        if (c.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        // The cell's own alignment wins, then the column's; with neither, the empty value leaves
        // the choice to the view.
        if (c.align)
            return int(c.align);
        if (m_colAligns[size_t(index.column())])
            return int(m_colAligns[size_t(index.column())]);
        return {};
    default:
        return {};
    }
}

}  // namespace vx::pricing

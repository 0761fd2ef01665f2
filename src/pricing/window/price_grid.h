#pragma once
// A read-only grid of the module price window: cell texts, back colours,
// bold cells and alignments, row heights and column widths in twips, shown
// by a table view. The window's fills write it cell by cell.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <vector>

namespace vx::pricing {

class PriceGrid : public QAbstractTableModel {
public:
    struct Cell {
        QString text;
        QColor back;  // invalid: the grid's background
        bool bold = false;
        Qt::Alignment align;  // empty: the grid's default
    };

    PriceGrid(int rows, int cols, QColor background, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override;

    // Every text and format gone; the row and column counts stay.
    void clear();
    // Writes throw std::out_of_range outside the grid, as the former grid
    // raised an error the load reports.
    void setText(int row, int col, const QString& text);
    void setBack(int row, int col, QColor colour);
    void setBold(int row, int col, bool bold);
    void setAlign(int row, int col, Qt::Alignment align);
    void setRowHeight(int row, int twips);
    void setColWidth(int col, int twips);
    // The alignment of a column's cells that have none of their own.
    void setColAlign(int col, Qt::Alignment align);
    Qt::Alignment colAlign(int col) const { return m_colAligns.at(size_t(col)); }
    // Tells the view that the whole grid changed.
    void refresh();

    const Cell& cell(int row, int col) const;
    QString text(int row, int col) const { return cell(row, col).text; }
    int rowHeight(int row) const { return m_rowHeights.at(size_t(row)); }  // -1: the default
    int colWidth(int col) const { return m_colWidths.at(size_t(col)); }    // -1: the default
    QColor background() const { return m_background; }

private:
    Cell& at(int row, int col);
    int m_rows, m_cols;
    QColor m_background;
    std::vector<Cell> m_cells;
    std::vector<int> m_rowHeights, m_colWidths;
    std::vector<Qt::Alignment> m_colAligns;
};

}  // namespace vx::pricing

/*
 * Keeps each sheet's cells in a map ordered by row, then column, and the last-row lookup and the
 * width rules rely on that order. Writing through cell() creates entries, while findCell() and
 * value() only look. The width functions measure cell texts with the sheet font and combine them
 * with the column settings and merges. The workbook holds its sheets by value in a vector, so a
 * Sheet reference may dangle once a sheet is inserted or removed. Bad indexes, names and ranges
 * throw OfficeError before anything is changed.
 */
#include "platform/office/workbook.h"

#include "platform/office/sheet_font.h"

#include "platform/office/office_error.h"

#include <QRegularExpression>
#include <algorithm>

namespace vx::office {

Cell& Sheet::cell(int row, int column)
{
    // Only negative positions are refused here; the formats' upper sheet limits are not checked.
    if (row < 0 || column < 0)
        throw OfficeError(QStringLiteral("Cell %1, %2 is outside the sheet").arg(row).arg(column));
    // Map nodes do not move, so the returned reference stays valid while other cells are added.
    return m_cells[{row, column}];
}

const Cell* Sheet::findCell(int row, int column) const
{
    // Uses find, not [], so that looking at a missing cell does not create it.
    auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}

QVariant Sheet::value(int row, int column) const
{
    const Cell* c = findCell(row, column);
    return c ? c->value : QVariant();
}

void Sheet::setComment(int row, int column, const QString& text, double heightPt)
{
    Cell& c = cell(row, column);
    c.hasComment = true;
    c.comment = text;
    c.commentHeight = heightPt;
}

int Sheet::lastRow() const
{
    // The last key has the greatest row. A cell that was created but holds no value counts too.
    return m_cells.empty() ? -1 : m_cells.rbegin()->first.first;
}

int Sheet::lastColumn() const
{
    // The last key's column belongs to the last row only, so the columns need a full scan.
    int last = -1;
    for (const auto& [key, c] : m_cells)
        last = std::max(last, key.second);
    return last;
}

static QString displayText(const QVariant& v)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". The cell's number
    // format is not applied.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
        || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

static bool inMerge(const std::vector<CellRange>& merges, int r, int c)
{
    // Bounds are inclusive. A merge within a single column does not count, as its text still has
    // only that column's width.
    for (const CellRange& m : merges)
        if (m.firstColumn != m.lastColumn && r >= m.firstRow && r <= m.lastRow && c >= m.firstColumn
            && c <= m.lastColumn)
            return true;
    return false;
}

// The character widths (7 pixels each) the cell's longest line takes: as
// wide as the sheet font draws it, and never less than one a character, so
// that capitals and wide letters fit in either suite.
static double textWidth(const Cell& c)
{
    double widest = 0;
    // The longer estimate wins: a bold line of 10 characters takes at least 11, more if the font
    // draws it wider.
    for (const QString& line : displayText(c.value).split(QLatin1Char('\n')))
        widest = std::max({widest, line.size() * (c.format.bold ? 1.1 : 1.0),
                           sheetTextPixels(line, c.format.bold) / 7.0});
    return widest;
}

double Sheet::fittedWidth(int column) const
{
    // Stays 0 when the column has no measurable text, empty strings included, and the default
    // width is then returned. Short texts may give less than the default.
    double widest = 0;
    for (const auto& [key, c] : m_cells) {
        if (key.second != column || c.value.isNull() || inMerge(m_merges, key.first, column))
            continue;
        widest = std::max(widest, textWidth(c));
    }
    // A little room for the cell's inner margins, as the suites leave it.
    return widest == 0 ? kDefaultWidth : std::min(255.0, widest + 1.0);
}

std::map<int, double> Sheet::writtenWidths() const
{
    std::map<int, double> widths;
    // A column listed here with a negative width gets no entry at all, since the loop over the
    // cells skips listed columns too.
    for (const auto& [column, info] : m_columns) {
        const double w = effectiveWidth(column);
        if (w >= 0)
            widths[column] = w;
    }
    std::map<int, double> needed;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const auto [row, column] = it->first;
        const Cell& c = it->second;
        if (c.value.isNull() || c.format.wrap || m_columns.count(column))
            continue;
        // Text runs on over an empty neighbour as the suites show it; a
        // number or date is never cut, so it always counts.
        if (c.value.typeId() == QMetaType::QString) {
            // In map order a right-hand neighbour, if it exists, is the very next entry. One
            // holding null or an empty string still lets the text run over it.
            const auto next = std::next(it);
            const bool neighbour = next != m_cells.end() && next->first == std::pair(row, column + 1)
                                   && !next->second.value.isNull()
                                   && !(next->second.value.typeId() == QMetaType::QString
                                        && next->second.value.toString().isEmpty());
            if (!neighbour)
                continue;
        }
        if (inMerge(m_merges, row, column))
            continue;
        const double w = textWidth(c) + 1.0;
        // A 20-character text needs at least 21 and widens the column; one of 100 characters is
        // held at 60.
        if (w > kDefaultWidth)
            needed[column] = std::max(needed[column], std::min(kAutoWidthCap, w));
    }
    // merge() moves only keys that widths lacks; nothing is left behind, because needed never
    // holds a column from m_columns.
    widths.merge(needed);
    return widths;
}

double Sheet::effectiveWidth(int column) const
{
    auto it = m_columns.find(column);
    if (it == m_columns.end())
        return -1;
    // The optimal flag wins over a set width, even one set later, because setColumnWidth does not
    // clear it.
    return it->second.optimal ? fittedWidth(column) : it->second.width;
}

void Sheet::merge(const CellRange& range)
{
    if (range.firstRow < 0 || range.firstColumn < 0 || range.lastRow < range.firstRow
        || range.lastColumn < range.firstColumn)
        throw OfficeError(QStringLiteral("Invalid cell range"));
    for (const CellRange& m : m_merges) {
        // Inclusive bounds make the comparisons strict: a range ending in row 3 and one starting
        // in row 4 are apart, while two sharing a single cell overlap.
        bool apart = range.lastRow < m.firstRow || m.lastRow < range.firstRow
                     || range.lastColumn < m.firstColumn || m.lastColumn < range.firstColumn;
        if (!apart)
            throw OfficeError(QStringLiteral("Merged ranges overlap"));
    }
    m_merges.push_back(range);
}

Sheet& Workbook::sheet(int index)
{
    if (index < 0 || index >= sheetCount())
        throw OfficeError(QStringLiteral("The workbook has no sheet %1").arg(index + 1));
    return m_sheets[size_t(index)];
}

const Sheet& Workbook::sheet(int index) const
{
    // The cast is sound because the other overload only checks the index and returns a reference.
    return const_cast<Workbook*>(this)->sheet(index);
}

int Workbook::indexOf(const QString& name) const
{
    // Compares with letter case, unlike checkSheetName. Sheets inserted unchecked may share a
    // name.
    for (int i = 0; i < sheetCount(); ++i)
        if (m_sheets[size_t(i)].m_name == name)
            return i;
    return -1;
}

void Workbook::checkSheetName(const QString& name, int ignore) const
{
    static const QRegularExpression forbidden(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (name.isEmpty() || name.size() > 31)
        throw OfficeError(QStringLiteral("The sheet name \"%1\" must have 1 to 31 characters").arg(name));
    if (name.contains(forbidden))
        throw OfficeError(QStringLiteral("The sheet name \"%1\" holds one of : \\ / ? * [ ]").arg(name));
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        throw OfficeError(QStringLiteral("The sheet name \"%1\" begins or ends with an apostrophe").arg(name));
    // Skipping the sheet at ignore lets a rename change only the letter case, "data" to "Data".
    for (int i = 0; i < sheetCount(); ++i)
        if (i != ignore && m_sheets[size_t(i)].m_name.compare(name, Qt::CaseInsensitive) == 0)
            throw OfficeError(QStringLiteral("Another sheet is already named \"%1\"").arg(name));
}

QString Workbook::freeSheetName() const
{
    // Case is ignored as in checkSheetName, so an existing "sheet1" makes this return "Sheet2".
    for (int n = 1;; ++n) {
        QString name = QStringLiteral("Sheet%1").arg(n);
        bool used = std::any_of(m_sheets.begin(), m_sheets.end(), [&](const Sheet& s) {
            return s.m_name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!used)
            return name;
    }
}

Sheet& Workbook::insertSheet(int index, const QString& name, bool checkName)
{
    // An index equal to the count is valid and appends.
    if (index < 0 || index > sheetCount())
        throw OfficeError(QStringLiteral("Cannot insert a sheet at position %1").arg(index + 1));
    if (checkName)
        checkSheetName(name);
    return *m_sheets.insert(m_sheets.begin() + index, Sheet(name));
}

void Workbook::renameSheet(int index, const QString& name)
{
    Sheet& s = sheet(index);
    // Checked before the assignment, so a refused name leaves the old one in place.
    checkSheetName(name, index);
    s.m_name = name;
}

void Workbook::removeSheet(int index)
{
    // Called only for its index check, which must come before the erase.
    sheet(index);
    if (sheetCount() == 1)
        throw OfficeError(QStringLiteral("A workbook must keep at least one sheet"));
    m_sheets.erase(m_sheets.begin() + index);
}

QString cellReference(int row, int column)
{
    QString letters;
    // Letters count from 1 with no zero digit, hence the c - 1. Column 27 starts as c = 28, gives
    // B, then c = 1 gives A: "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

bool parseCellReference(const QString& ref, int* row, int* column)
{
    // "AB12" gives col = 1, then 1 * 26 + 2 = 28, and r = 12, so row 11 and column 27. The outputs
    // are written only on success.
    int i = 0, col = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        // Testing inside the loop keeps a long run of letters from overflowing col; "XFD" is
        // exactly 16384 and passes.
        if (col > 16384)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    long r = 0;
    for (; i < ref.size(); ++i) {
        // isDigit also accepts digits of other scripts, which the second test turns away.
        if (!ref[i].isDigit() || ref[i].unicode() > u'9')
            return false;
        r = r * 10 + (ref[i].unicode() - u'0');
        if (r > 1048576)
            return false;
    }
    // Rows count from 1 in the text, so "A0" is no reference.
    if (r < 1)
        return false;
    *row = int(r - 1);
    *column = col - 1;
    return true;
}

}  // namespace vx::office

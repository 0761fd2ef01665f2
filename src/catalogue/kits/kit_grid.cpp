/*
 * Holds one kit's size grid as a table of texts in memory and carries the edits made in it to the
 * kit's stored cells and range lists. Row 0 and column 0 show the breaks, the last row and column
 * are spare places for a new break, and each place between them stands for the stored cell with
 * the same four bounds. A click drives the work in a fixed order: the edited break is checked and
 * stored, a new one is appended, the cell being left is written from the boxes, and then the
 * clicked cell is loaded. Typing between clicks changes only texts and flags. Inserting or
 * removing a break changes the list and the cell bounds in one transaction, then builds and fills
 * the grid again.
 */
#include "catalogue/kits/kit_grid.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::catalogue::kits {

namespace {

// A header that is no whole number cannot bound a cell: the statement that
// names the cell fails, as a query with an empty or bad bound did before.
int32_t boundValue(const QString& text)
{
    const auto v = breakValue(text);
    if (!v)
        throw std::runtime_error("Syntax error in the bound '" + text.toStdString() + "' of a kit cell");
    return *v;
}

// A typed break, read once for the header that shows it and for the
// take-over that checks and stores it: ValNum of the text (either decimal
// separator; a text that is not wholly a number reads 0, which no break
// range takes), half to even to a whole number. Throws vb::OverflowError
// beyond 16 bits.
int16_t typedBreak(const QString& text)
{
    // For example "600,5" gives 600 and "601,5" gives 602, while 40000 throws.
    return vb::CInt(common::ValNum(text));
}


}  // namespace

// Blank passes because an emptied price box means no price. "12,5" passes, but "1,234.5" has two
// separators and fails.
bool isNumberOrBlank(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    QString n = t;
    n.replace(u',', u'.');
    bool ok = false;
    n.toDouble(&ok);
    return ok && t.count(u',') + t.count(u'.') <= 1;
}

KitGridEditor::KitGridEditor(KitWorkingCopy& copy, KitGridServices services) : m_wc(copy), m_s(std::move(services))
{
}

// An index outside the grid reads as empty instead of failing, so asking for the spare cell of a
// grid not yet built (column -1) is harmless.
QString KitGridEditor::cell(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return QString();
    // Cells lie row by row: with 5 columns, row 2 column 3 is element 13. m_centred uses the same
    // index, so both vectors must keep the same size.
    return m_text[size_t(row) * size_t(m_cols) + size_t(col)];
}

bool KitGridEditor::centred(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return false;
    return m_centred[size_t(row) * size_t(m_cols) + size_t(col)] != 0;
}

// Changes the shown text only; storing is left to the methods that write to the database. A place
// outside the grid is ignored.
void KitGridEditor::setCell(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return;
    m_text[size_t(row) * size_t(m_cols) + size_t(col)] = text;
}

// A new width moves the index of each cell below row 0, so both vectors are built anew and copied
// place by place: going from 3 to 4 columns moves row 1 column 0 from element 3 to 4. Cells beyond
// the smaller width are dropped, added ones are blank. m_rows must already be set.
void KitGridEditor::setCols(int n)
{
    std::vector<QString> t(size_t(m_rows) * size_t(n));
    std::vector<char> c(t.size(), 0);
    for (int r = 0; r < m_rows; ++r)
        for (int k = 0; k < std::min(n, m_cols); ++k) {
            t[size_t(r) * size_t(n) + size_t(k)] = m_text[size_t(r) * size_t(m_cols) + size_t(k)];
            c[size_t(r) * size_t(n) + size_t(k)] = m_centred[size_t(r) * size_t(m_cols) + size_t(k)];
        }
    m_cols = n;
    m_text = std::move(t);
    m_centred = std::move(c);
}

// Rows lie one after another, so unlike setCols this can resize at the end without moving a cell.
void KitGridEditor::setRows(int n)
{
    m_rows = n;
    m_text.resize(size_t(m_rows) * size_t(m_cols));
    m_centred.resize(m_text.size(), 0);
}

// Leaves out the headers and the spare row and column: three width breaks make 5 columns, of which
// 1 to 3 hold data.
bool KitGridEditor::isDataCell(int row, int col) const
{
    return row >= 1 && col >= 1 && row <= m_rows - 2 && col <= m_cols - 2;
}

// Exactly one index must be 0, which leaves out the corner. The spare places in row 0 and column 0
// do count, since a new break is typed there.
bool KitGridEditor::isHeaderCell(int row, int col) const
{
    return (row == 0) != (col == 0) && row >= 0 && col >= 0 && row < m_rows && col < m_cols;
}

QString KitGridEditor::cellName(int row, int col) const
{
    return u'L' + L(col - 1) + u'-' + L(col) + QStringLiteral(" x H") + H(row - 1) + u'-' + H(row);
}

// A cell reaches from the break before it to its own: with widths 600|900 and heights 400|800, row
// 1 column 2 is 600 to 900 wide and 0 to 400 high. Throws when one of the four headers is blank or
// no whole number, so callers need a handler.
CellBounds KitGridEditor::boundsOf(int row, int col) const
{
    return {boundValue(L(col - 1)), boundValue(L(col)), boundValue(H(row - 1)), boundValue(H(row))};
}

// Where several rows share the same bounds the first is shown. writeCell is stricter and updates a
// place only when it holds exactly one row.
std::optional<KitCell> KitGridEditor::firstRecord(const CellBounds& b) const
{
    const QList<KitCell> rows = m_wc.cellsAt(Id, b);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void KitGridEditor::report(const QString& literal, const std::exception& e)
{
    if (m_s.log)
        m_s.log(literal + QString::fromUtf8(e.what()), 0);
}

// Without a text service the literal alone is logged; without a log nothing happens.
void KitGridEditor::reportText(int number, const QString& literal)
{
    if (m_s.log)
        m_s.log(literal + (m_s.text ? m_s.text(number) : QString()), 0);
}

// ---- building and filling ----

void KitGridEditor::Init_LH_grid(const QString& R_L, const QString& R_H)
{
    const QStringList cols = rangeBreakTexts(R_L);
    const QStringList rows = rangeBreakTexts(R_H);
    m_cols = 0;
    m_rows = 0;
    m_text.clear();
    m_centred.clear();
    LH_Cur_Row = 0;
    LH_Cur_Col = 0;
    cellPressed = spareColPressed = spareRowPressed = false;
    // Two more than the breaks, for the header and the spare place. The row count comes first
    // because setCols sizes the table from it.
    m_rows = int(rows.size()) + 2;
    setCols(int(cols.size()) + 2);
    // The corner's 0 serves as the lower bound of the first column and of the first row.
    setCell(0, 0, QStringLiteral("0"));
    for (int k = 0; k < cols.size(); ++k)
        setCell(0, k + 1, cols[k]);
    for (int k = 0; k < rows.size(); ++k)
        setCell(k + 1, 0, rows[k]);
    editorVisible = false;
}

void KitGridEditor::Fill_LHGr()
{
    try {
        // Every cell of the kit once, the first row of a place counting.
        QList<KitCell> all = readCells(m_wc.database(), Id, m_wc.typesTable());
        // Searches the rows read above in memory, so filling the grid needs no query per cell.
        auto first = [&all](const CellBounds& b) -> const KitCell* {
            for (const KitCell& c : all)
                if (c.bounds == b)
                    return &c;
            return nullptr;
        };
        // Made at most once per filling, and only when a cell is reached whose price must be
        // calculated.
        KitGridServices::Pricer pricer;
        bool pricerMade = false;
        for (int c = 1; c <= m_cols - 2; ++c) {
            for (int r = 1; r <= m_rows - 2; ++r) {
                // Blanked first, so a place whose row has gone does not keep its old text.
                setCell(r, c, QString());
                const KitCell* rec = first(boundsOf(r, c));
                if (!rec)
                    continue;
                const QString priceText =
                    rec->Price.isNull() ? QString() : vb::Str(rec->Price.toDouble(), m_s.decimalSeparator);
                // A stored row with a Null price and no accessories looks the same as a place with
                // no row.
                if (priceText.isEmpty() && rec->accessories.isEmpty())
                    continue;
                // With prices hidden, a filled cell shows only a mark. Use_price 1 shows the
                // stored price; other values show one calculated from the accessories, so a cell
                // that has a price but no accessories stays blank there.
                if (!CheckShowPrices) {
                    setCell(r, c, QStringLiteral("X"));
                } else if (Use_price == 1) {
                    setCell(r, c, priceText);
                } else if (!rec->accessories.trimmed().isEmpty()) {
                    if (!pricerMade) {
                        pricer = m_s.makePricer ? m_s.makePricer() : KitGridServices::Pricer();
                        pricerMade = true;
                    }
                    // The upper breaks are passed on, so a cell from 600 to 900 is priced at 900.
                    const int32_t hL = vb::CLng(vb::Round(common::ValNum(L(c))));
                    const int32_t HH = vb::CLng(vb::Round(common::ValNum(H(r))));
                    setCell(r, c, pricer ? pricer(common::ValNum(rec->Price), Use_price, hL, HH, rec->accessories)
                                         : QString());
                }
                m_centred[size_t(r) * size_t(m_cols) + size_t(c)] = 1;
            }
        }
        // The spare corner is neither a header nor a data cell, so the next click finds no break
        // to check and no cell to store. The lower limit of 0 covers a grid with no rows or
        // columns.
        LH_Cur_Row = std::max(0, m_rows - 1);
        LH_Cur_Col = std::max(0, m_cols - 1);
        cellPressed = false;  // the spare corner is current, not selected
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Fill_LHGr "), e);
    }
}

void KitGridEditor::LH_Grid_Add_CR()
{
    try {
        // Both the flag and a text are needed. takeOverBreak has run before this in a click, and a
        // break it refused has been set back to the earlier text, which is empty for a spare place
        // not yet used. A column goes before a row; a waiting row keeps its flag for a later call.
        const bool col = !cell(0, m_cols - 1).isEmpty() && New_Col_Break;
        const bool row = !col && !cell(m_rows - 1, 0).isEmpty() && New_Row_Break;
        if (!col && !row)
            return;
        const QString typed = col ? cell(0, m_cols - 1) : cell(m_rows - 1, 0);
        // A new kit has no working row before its first save: its lists live
        // in the window until then.
        const auto kit = m_wc.kitRow();
        // Appending 1200 to "600|900" gives "600|900|1200"; appending 600 to an empty list gives
        // "|600".
        const QString list = (kit ? (col ? kit->R_L : kit->R_H) : (col ? KitR_L : KitR_H)) + u'|' + typed;
        if (list.size() > kMaxRangeListLength) {
            reportText(kTextListFull);
            return;  // the flag stays: the next click tries again
        }
        if (kit)
            m_wc.writeRangeList(col, list);
        (col ? KitR_L : KitR_H) = list;
        if (col) {
            // The spare column becomes an ordinary one with its typed header, and a blank spare
            // column follows it.
            setCols(m_cols + 1);
            spareColPressed = false;
            New_Col_Break = false;
        } else {
            setRows(m_rows + 1);
            spareRowPressed = false;
            New_Row_Break = false;
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("Error LH_Grid_Add_CR "), e);
    }
}

// ---- storing one cell ----

void KitGridEditor::Add_Type_Kit(int row, int col)
{
    // Reports a failure and lets the click go on. LH_Cell_Paste calls writeCell directly instead,
    // so that a failure there skips its commit.
    try {
        writeCell(row, col);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Add_Type_Kit "), e);
    }
}

// Turns the boxes into an insert, an update or a delete, depending on how many rows the place
// holds. It must run while the boxes still belong to this cell, and it throws on bad bounds or a
// failed statement.
void KitGridEditor::writeCell(int row, int col)
{
    if (row <= 0 || col <= 0 || H(row).isEmpty() || L(col).isEmpty() || !isDataCell(row, col))
        return;
    // Without an Id the cell would belong to no kit: nothing is stored.
    if (Id.trimmed().isEmpty())
        return;
    const CellBounds b = boundsOf(row, col);
    const QList<KitCell> recs = m_wc.cellsAt(Id, b);
    // A stored cell takes the boxes the user changed; the others keep its
    // values as stored (a price with all its digits, a Null, its line ends).
    const bool known = m_shownCell && m_shownCell->kit == Id && m_shownCell->bounds == b;
    // When the boxes were not loaded from this very cell, there is nothing to compare with and
    // each box counts as changed.
    auto edited = [&](QString KitBoxes::*box) { return !known || boxes.*box != m_shownCell->boxes.*box; };
    const bool priceEdited = edited(&KitBoxes::price);
    const bool accessoriesEdited = edited(&KitBoxes::accessories);
    // A typed price that is no number would be stored as 0: the cell is
    // left as stored and the user told.
    if (priceEdited && !isNumberOrBlank(boxes.price)) {
        reportText(kTextPriceNotNumber);
        return;
    }
    const double price = common::ValNum(boxes.price);
    vx::db::Database& db = m_wc.database();
    const QString table = m_wc.typesTable();
    // Emptying both boxes, or typing a price of 0 with no accessories, removes the row. An edit is
    // required, so merely passing over a stored row without price and accessories leaves it there.
    if (boxes.accessories.trimmed().isEmpty() && price == 0) {
        if (recs.size() == 1 && (priceEdited || accessoriesEdited)) {
            db.execute(QStringLiteral("DELETE FROM ") + table +
                           QStringLiteral(" WHERE Kit_name = ? AND Lmin = ? AND Lmax = ? AND Hmin = ? AND Hmax = ?"),
                       {Id, b.Lmin, b.Lmax, b.Hmin, b.Hmax});
            setCell(row, col, QString());
            m_shownCell.reset();
        }
        return;
    }
    KitCell c;
    c.Kit_name = Id;
    c.bounds = b;
    c.Price = price;
    c.money = boxes.money.isEmpty() ? m_s.currencyText : boxes.money;
    c.accessories = boxes.accessories;
    c.Color = boxes.color;
    if (recs.isEmpty()) {
        // The grid's own click always stores; so does a price above 0.
        insertCell(db, c, table);
        // A calculated price is not worked out here; the mark stands until Fill_LHGr runs again.
        setCell(row, col, Use_price == 1 && CheckShowPrices ? boxes.price : QStringLiteral("X"));
        m_centred[size_t(row) * size_t(m_cols) + size_t(col)] = 1;
    } else if (recs.size() == 1) {
        QStringList sets;
        QVariantList values;
        // Gathers a column and its value together, so the placeholders and values stay in step;
        // the five key values follow them in the statement. A box left alone is not named in the
        // UPDATE.
        auto set = [&](bool changed, const char* column, const QVariant& value) {
            if (!changed)
                return;
            sets << QLatin1String(column) + QStringLiteral(" = ?");
            values << value;
        };
        set(priceEdited, "Price", c.Price);
        set(edited(&KitBoxes::money), "money", c.money);
        set(accessoriesEdited, "accessories", c.accessories);
        set(edited(&KitBoxes::color), "Color", c.Color);
        if (sets.isEmpty())
            return;
        db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(u", ") +
                       QStringLiteral(" WHERE Kit_name = ? AND Lmin = ? AND Lmax = ? AND Hmin = ? AND Hmax = ?"),
                   values + QVariantList{Id, b.Lmin, b.Lmax, b.Hmin, b.Hmax});
    } else {
        // With several rows in one place it is unclear which the boxes belong to, so none is
        // touched.
        return;
    }
    // What was just stored becomes the new basis for comparison, so calling again with the same
    // boxes writes nothing.
    m_shownCell = ShownCell{Id, b, boxes};
}

// ---- the click ----

bool KitGridEditor::LH_Grid_MouseDown(int row, int col, int button)
{
    try {
        if (New_Kit_Flag) {
            if (!Id.isEmpty()) {
                // A new kit is saved before the break and the cell are handled, because those
                // steps write to the kit's tables.
                if (m_s.saveNewKit)
                    m_s.saveNewKit();
            } else {
                reportText(kTextNoId);
            }
        } else if (Id.trimmed().isEmpty() && isDataCell(LH_Cur_Row, LH_Cur_Col) &&
                   (!boxes.accessories.trimmed().isEmpty() || common::ValNum(boxes.price) != 0)) {
            reportText(kTextNoId);  // the edits of the cell left cannot be stored
        }
        editorVisible = false;
        // Taken before the clicked place becomes current: takeOverBreak and the storing of the
        // cell work on the place being left.
        LH_Prev_Row = LH_Cur_Row;
        LH_Prev_Col = LH_Cur_Col;
        // The break is settled before the append, which takes over the text left in the spare
        // header.
        takeOverBreak();
        LH_Grid_Add_CR();
        LH_Cur_Row = row;
        LH_Cur_Col = col;
        cellPressed = true;
        // Compared after a possible append: if column 4 was spare and has just become a real one,
        // a click on it is now a click on an ordinary header and column 5 is the spare.
        if (row == 0 && col == m_cols - 1)
            spareColPressed = true;
        if (col == 0 && row == m_rows - 1)
            spareRowPressed = true;
        // Must come before the boxes are filled for the clicked cell, since it stores what they
        // hold now. If the place left is a header or spare, writeCell returns at once.
        Add_Type_Kit(LH_Prev_Row, LH_Prev_Col);
        if (isDataCell(row, col)) {
            shownCellName = cellName(row, col);
            const CellBounds b = boundsOf(row, col);
            if (auto rec = firstRecord(b)) {
                boxes.price = rec->Price.isNull() ? QString() : vb::Str(rec->Price.toDouble(), m_s.decimalSeparator);
                boxes.money = rec->money;
                boxes.accessories = rec->accessories;
                boxes.color = rec->Color;
                // The basis is taken after the price was turned into text, so an untouched price
                // compares equal even if its text shows fewer digits than are stored.
                m_shownCell = ShownCell{Id, b, boxes};
            } else {
                boxes = KitBoxes();
                // An empty place has no basis; if the boxes stay blank, leaving it stores nothing.
                m_shownCell.reset();
            }
        }
        // Opens the editor on the header. LH_Edit_Text keeps the text from before the edit:
        // takeOverBreak compares with it, and a refusal or a cancel puts it back.
        if (isHeaderCell(row, col)) {
            LH_Prev_Row = LH_Cur_Row = row;
            LH_Prev_Col = LH_Cur_Col = col;
            editorVisible = true;
            editorText = cell(row, col);
            LH_Edit_Text = editorText;
        }
        return button == 2 && isDataCell(row, col);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error LH_Grid_MouseDown "), e);
        return false;
    }
}

// Checks the break edited in the place just left and stores it if it is an existing one. Returns
// true when a new value was taken; an unchanged text, a refused value and a failed write return
// false.
bool KitGridEditor::takeOverBreak()
{
    const int r = LH_Prev_Row, c = LH_Prev_Col;
    if (editorText == LH_Edit_Text || !isHeaderCell(r, c))
        return false;
    const bool widths = r == 0;
    const int k = widths ? c : r;
    const int trailing = widths ? m_cols - 1 : m_rows - 1;
    auto header = [&](int i) { return widths ? L(i) : H(i); };
    auto refuse = [&] {
        setCell(r, c, LH_Edit_Text);
        // Said with the breaks the value may lie between, so the user knows what to type.
        if (m_s.log && m_s.text) {
            // The break after this one is an upper limit only if it is a real one. With breaks
            // 600|900 the spare column is 3: column 1 must stay below 900, while column 2 and the
            // spare have only a lower limit.
            const bool between = k + 1 < trailing;
            QString told = m_s.text(between ? kTextBreakRefused : kTextBreakRefusedAbove);
            told.replace(QLatin1String("%1"), header(k - 1));
            if (between)
                told.replace(QLatin1String("%2"), header(k + 1));
            m_s.log(told, 0);
        }
        return false;
    };
    int32_t v = 0;
    try {
        v = typedBreak(editorText);
    } catch (const vb::OverflowError&) {
        return refuse();
    }
    // Breaks must rise strictly. This also turns away text that is no number, which reads 0 and
    // cannot lie above the 0 in the corner.
    if (v <= common::ValNum(header(k - 1)))
        return refuse();
    if (k + 1 < trailing && v >= common::ValNum(header(k + 1)))
        return refuse();
    // The header shows the value taken, whatever text was typed.
    setCell(r, c, QString::number(v));
    if (k == trailing)
        return true;  // appended by LH_Grid_Add_CR
    // The header already shows the new value, so the old one, needed to find the stored rows,
    // comes from the text kept when the editor opened.
    const int32_t oldValue = vb::CLng(vb::Round(common::ValNum(LH_Edit_Text)));
    try {
        // The bounds of the cells and the range list must change together, otherwise stored cells
        // would no longer match a place in the grid.
        auto t = m_wc.database().transaction();
        if (widths)
            Ch_Col_Break(c, v, oldValue);
        else
            Ch_Row_Break(r, v, oldValue);
        t.commit();
    } catch (const std::length_error&) {
        // The list proved too long after the bounds were moved; the commit was not reached, and
        // the header returns to its old text.
        setCell(r, c, LH_Edit_Text);
        reportText(kTextListFull);
        return false;
    } catch (const std::exception& e) {
        setCell(r, c, LH_Edit_Text);
        report(widths ? QStringLiteral("Error Ch_Col_Lmax ") : QStringLiteral("Error Ch_Row_Hmax "), e);
        return false;
    }
    return true;
}

void KitGridEditor::priceTyped(const QString& text)
{
    // Only a cell of the size grid takes a price, never a break or the spare row and column.
    if (text.isEmpty() || Use_price != 1 || LH_Cur_Row < 1 || LH_Cur_Col < 1 || LH_Cur_Row > m_rows - 2 ||
        LH_Cur_Col > m_cols - 2)
        return;
    // Updates the grid's text as a preview; writeCell later stores the price from the boxes, not
    // from here.
    setCell(LH_Cur_Row, LH_Cur_Col, vb::Str(common::ValNum(text), m_s.decimalSeparator));
}

// Makes editorText equal to LH_Edit_Text again, so the next click sees no changed break, and
// clears both flags so that nothing is appended.
void KitGridEditor::cancelBreakEdit()
{
    if (!editorVisible)
        return;
    setCell(LH_Cur_Row, LH_Cur_Col, LH_Edit_Text);
    editorText = LH_Edit_Text;
    New_Col_Break = New_Row_Break = false;
    editorVisible = false;
}

// Follows the typing: it shows the number in the current header and notes whether a new break
// waits. The order of breaks is not checked until takeOverBreak runs at the next click.
void KitGridEditor::Kit_text_grid_Change(const QString& text)
{
    editorText = text;
    if (text.isEmpty()) {
        // A break cell keeps its text until the click checks it; a spare
        // cell erased takes no new break.
        if (LH_Cur_Row == 0 && LH_Cur_Col == m_cols - 1) {
            setCell(LH_Cur_Row, LH_Cur_Col, QString());
            New_Col_Break = false;
        } else if (LH_Cur_Col == 0 && LH_Cur_Row == m_rows - 1) {
            setCell(LH_Cur_Row, LH_Cur_Col, QString());
            New_Row_Break = false;
        }
        return;
    }
    int16_t v = 0;
    try {
        v = typedBreak(text);
    } catch (const vb::OverflowError&) {
        // Drops the last character and tries again: "40000" becomes "4000". The text gets shorter
        // on each call, so this ends at the latest when it is empty.
        const QString shorter = text.left(text.size() - 1);
        setCell(LH_Cur_Row, LH_Cur_Col, shorter);
        reportText(kTextBreakOverflow);
        Kit_text_grid_Change(shorter);
        return;
    }
    setCell(LH_Cur_Row, LH_Cur_Col, QString::number(v));
    // Text in a spare place only sets a flag; LH_Grid_Add_CR does the appending.
    if (LH_Cur_Row == 0 && LH_Cur_Col == m_cols - 1)
        New_Col_Break = true;
    else if (LH_Cur_Col == 0 && LH_Cur_Row == m_rows - 1)
        New_Row_Break = true;
}

// ---- bounds and range lists ----

void KitGridEditor::moveBound(const char* field, int32_t newValue, int32_t oldValue, const char* otherField,
                              int32_t other)
{
    // Every row of the column or row moves, shown in the grid or not.
    m_wc.database().execute(QStringLiteral("UPDATE ") + m_wc.typesTable() + QStringLiteral(" SET ") +
                                QLatin1String(field) + QStringLiteral(" = ? WHERE Kit_name = ? AND ") +
                                QLatin1String(field) + QStringLiteral(" = ? AND ") + QLatin1String(otherField) +
                                QStringLiteral(" = ?"),
                            {newValue, Id, oldValue, other});
}

// A break is the upper bound of its own column and the lower bound of the next, so both sets of
// rows move. Changing 900 to 800 in 600|900|1200 turns 600-900 into 600-800 and 900-1200 into
// 800-1200. The header must show the new value already, since the list is rebuilt from the
// headers, and the caller holds the transaction.
void KitGridEditor::Ch_Col_Break(int col, int32_t newValue, int32_t oldValue)
{
    moveBound("Lmax", newValue, oldValue, "Lmin", boundValue(L(col - 1)));
    // The last break has no column after it, only the spare one.
    if (col + 1 <= m_cols - 2)
        moveBound("Lmin", newValue, oldValue, "Lmax", boundValue(L(col + 1)));
    // The columns written start at 1, so a skip of 0 leaves none out.
    Save_R_L(0);
}

void KitGridEditor::Ch_Row_Break(int row, int32_t newValue, int32_t oldValue)
{
    moveBound("Hmax", newValue, oldValue, "Hmin", boundValue(H(row - 1)));
    if (row + 1 <= m_rows - 2)
        moveBound("Hmin", newValue, oldValue, "Hmax", boundValue(H(row + 1)));
    Save_R_H(0);
}

void KitGridEditor::storeList(bool widths, const QStringList& breaks)
{
    // A list rebuilt from the headers is the plain form, with no leading
    // "|"; only an appended break (Kit_text_grid) adds one.
    const QString list = breaks.join(u'|');
    // Thrown before the list is written, so the callers leave without committing the bounds
    // changed beside it.
    if (list.size() > kMaxRangeListLength)
        throw std::length_error("range list too long");
    m_wc.writeRangeList(widths, list);
    (widths ? KitR_L : KitR_H) = list;
}

// skip is the column whose break is left out; removeAt needs it because the grid still shows the
// removed break at that moment.
void KitGridEditor::Save_R_L(int skip)
{
    QStringList breaks;
    for (int k = 1; k <= m_cols - 2; ++k)
        if (k != skip)
            breaks << L(k);
    storeList(true, breaks);
}

void KitGridEditor::Save_R_H(int skip)
{
    QStringList breaks;
    for (int k = 1; k <= m_rows - 2; ++k)
        if (k != skip)
            breaks << H(k);
    storeList(false, breaks);
}

// ---- the menu ----

void KitGridEditor::deleteCell(int row, int col)
{
    if (H(row).isEmpty() || L(col).isEmpty() || !isDataCell(row, col))
        return;
    const CellBounds b = boundsOf(row, col);
    m_wc.database().execute(QStringLiteral("DELETE FROM ") + m_wc.typesTable() +
                                QStringLiteral(" WHERE Kit_name = ? AND Lmin = ? AND Lmax = ? AND Hmin = ? AND Hmax = ?"),
                            {Id, b.Lmin, b.Lmax, b.Hmin, b.Hmax});
    setCell(row, col, QString());
    // Cleared so that the next click, which stores the boxes for the cell it leaves, does not
    // bring the deleted row back. Currency and colour alone do not make a row.
    boxes.price.clear();
    boxes.accessories.clear();
}

void KitGridEditor::Delete_Cell(int row, int col)
{
    try {
        deleteCell(row, col);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Delete_Cell"), e);
    }
}

void KitGridEditor::LH_Cell_Copy(int row, int col)
{
    if (!isDataCell(row, col)) {
        // Copying from a header or spare place empties the copy, so a later paste does nothing.
        m_copy.reset();
        return;
    }
    try {
        const CellBounds b = boundsOf(row, col);
        // The row is absent when the copied place is empty. Such a copy is still valid, and
        // pasting it empties the target.
        m_copy = Copied{b, firstRecord(b)};
        copyRow = row;
        copyCol = col;
    } catch (const std::exception&) {
        m_copy.reset();  // a cell between bad headers holds nothing to copy
    }
}

void KitGridEditor::LH_Cell_Paste(int row, int col)
{
    try {
        if (!m_copy || !isDataCell(row, col))
            return;
        if (Id.trimmed().isEmpty()) {
            reportText(kTextNoId);
            return;
        }
        const CellBounds target = boundsOf(row, col);
        // If the source was changed after the copy, pasting onto it goes ahead and brings back the
        // copied values.
        if (target == m_copy->bounds && firstRecord(target) == m_copy->row)
            return;  // onto itself, unchanged
        // Deleting the target and writing the copy are one step, so a failed write does not commit
        // the loss of the old cell.
        auto t = m_wc.database().transaction();
        deleteCell(row, col);
        if (m_copy->row) {
            boxes.price = m_copy->row->Price.isNull() ? QString()
                                                      : vb::Str(m_copy->row->Price.toDouble(), m_s.decimalSeparator);
            boxes.money = m_copy->row->money;
            boxes.accessories = m_copy->row->accessories;
            boxes.color = m_copy->row->Color;
        }
        // The target has no row left, so writeCell inserts a whole one instead of updating single
        // columns. After an empty copy the price and accessories boxes are blank, and nothing is
        // inserted.
        writeCell(row, col);
        t.commit();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error LH_Cell_Paste "), e);
    }
}

// Splits a range at its middle; the stored cells keep the upper part and the lower part starts
// empty. At position 2 of 600|900 the new break is 750, the list becomes 600|750|900 and the cells
// of 600-900 now cover 750-900.
void KitGridEditor::insertAt(bool widths, int pos)
{
    const auto header = [&](int i) { return widths ? L(i) : H(i); };
    const int last = widths ? m_cols - 2 : m_rows - 2;
    if (pos < 1 || pos > last)
        return;
    const int32_t lower = boundValue(header(pos - 1));
    const int32_t upper = boundValue(header(pos));
    // A range narrower than 2 has no whole number strictly inside it.
    if (qint64(upper) - qint64(lower) < 2)
        return;
    // Added as doubles so that two large bounds cannot overflow. A half goes to the even number:
    // 600 and 603 give 602, still strictly inside.
    const int32_t mid = vb::CLng(vb::Round((double(lower) + double(upper)) / 2));
    QStringList breaks;
    for (int k = 1; k <= last; ++k) {
        if (k == pos)
            breaks << QString::number(mid);
        breaks << header(k);
    }
    auto t = m_wc.database().transaction();
    storeList(widths, breaks);
    if (widths)
        moveBound("Lmin", mid, lower, "Lmax", upper);
    else
        moveBound("Hmin", mid, lower, "Hmax", upper);
    t.commit();
    // Rebuilt after the commit, from the list that storeList has just set; the positions after the
    // new break have shifted by one.
    Init_LH_grid(KitR_L, KitR_H);
    Fill_LHGr();
}

// Deletes the cells of one range and lets the next range take over its space. Removing position 2
// of 600|900|1200 deletes the cells of 600-900, turns 900-1200 into 600-1200 and leaves the list
// 600|1200.
void KitGridEditor::removeAt(bool widths, int pos)
{
    const auto header = [&](int i) { return widths ? L(i) : H(i); };
    const int last = widths ? m_cols - 2 : m_rows - 2;
    if (pos < 1 || pos > last)
        return;
    const int32_t lower = boundValue(header(pos - 1));
    const int32_t upper = boundValue(header(pos));
    auto t = m_wc.database().transaction();
    // Every cell of the removed range goes, shown in the grid or not.
    const int deleted = m_wc.database().execute(
        QStringLiteral("DELETE FROM ") + m_wc.typesTable() +
            (widths ? QStringLiteral(" WHERE Kit_name = ? AND Lmin = ? AND Lmax = ?")
                    : QStringLiteral(" WHERE Kit_name = ? AND Hmin = ? AND Hmax = ?")),
        {Id, lower, upper});
    // After the last range there is nothing to widen; the grid simply ends at the break before it.
    if (pos + 1 <= last) {
        const int32_t next = boundValue(header(pos + 1));
        if (widths)
            moveBound("Lmin", lower, upper, "Lmax", next);
        else
            moveBound("Hmin", lower, upper, "Hmax", next);
    }
    if (widths)
        Save_R_L(pos);
    else
        Save_R_H(pos);
    t.commit();
    // The boxes may show a cell that was just deleted; cleared, they cannot store it again at the
    // next click.
    if (deleted > 0) {
        boxes.price.clear();
        boxes.accessories.clear();
    }
    Init_LH_grid(KitR_L, KitR_H);
    Fill_LHGr();
}

void KitGridEditor::Insert_LH_Col(int col)
{
    try {
        insertAt(true, col);
    } catch (const std::length_error&) {
        // length_error is caught ahead of the general handler, which would otherwise take it too,
        // so the user gets the text about the full list.
        reportText(kTextListFull, QStringLiteral("Error Insert_LH_Col "));
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Insert_LH_Col "), e);
    }
}

void KitGridEditor::Insert_LH_Row(int row)
{
    try {
        insertAt(false, row);
    } catch (const std::length_error&) {
        reportText(kTextListFull, QStringLiteral("Error Insert_LH_Row "));
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Insert_LH_Row "), e);
    }
}

void KitGridEditor::Remove_LH_Col(int col)
{
    try {
        removeAt(true, col);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Remove_LH_Col "), e);
    }
}

void KitGridEditor::Remove_LH_Row(int row)
{
    try {
        removeAt(false, row);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Remove_LH_Row "), e);
    }
}

// The boxes, the values they are compared with and the copied cell are rewritten alike. If the
// basis were left out, the rewritten text would count as typed by the user and be stored at the
// next click.
void KitGridEditor::rewriteAccessories(const std::function<QString(const QString&)>& rewrite)
{
    boxes.accessories = rewrite(boxes.accessories);
    if (m_shownCell)
        m_shownCell->boxes.accessories = rewrite(m_shownCell->boxes.accessories);
    if (m_copy && m_copy->row)
        m_copy->row->accessories = rewrite(m_copy->row->accessories);
}


// Tells whether the boxes hold something not yet stored: they are compared with the values loaded
// for the current cell, or with blank boxes when none were loaded for it.
bool KitGridEditor::boxesTyped() const
{
    bool known = false;
    try {
        known = m_shownCell && m_shownCell->kit == Id && m_shownCell->bounds == boundsOf(LH_Cur_Row, LH_Cur_Col);
    } catch (const std::exception&) {
        // A cell on an empty break holds no row: only typing can fill its boxes.
    }
    return boxes != (known ? m_shownCell->boxes : KitBoxes());
}

}  // namespace vx::catalogue::kits

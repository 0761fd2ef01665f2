/*
 * Builds and edits a document held as a list of blocks, each a paragraph or a shared table. Caller
 * text passes through paragraphsFromText, which cuts it into styled runs, breaks and paragraphs
 * that insertText and appendToCell then splice into what is already there. The append methods work
 * against the final paragraph: they fill it or put blocks around it, and leave a paragraph at the
 * end again. Tables are held by shared pointer so that a caller can go on filling one already in
 * the document, which is why copying a document clones them. References to paragraphs point into
 * the block list and do not outlive a change to it.
 */
#include "platform/office/document.h"

#include "platform/office/office_error.h"

#include <QStringList>
#include <algorithm>

namespace vx::office {

static const QString kTableContents = QStringLiteral("Table Contents");

// A paragraph that holds only a picture gives an empty string here although isEmpty() is false.
QString Paragraph::text() const
{
    QString out;
    for (const ParagraphItem& it : items) {
        switch (it.kind) {
        case ParagraphItem::Text: out += it.text; break;
        case ParagraphItem::LineBreak: out += QLatin1Char('\v'); break;
        case ParagraphItem::PageBreak: out += QLatin1Char('\f'); break;
        case ParagraphItem::Picture: break;
        }
    }
    return out;
}

void Paragraph::addText(const QString& text, bool bold, double fontSizePt)
{
    // Empty text adds no item, so isEmpty() stays true for a paragraph given only empty strings.
    if (text.isEmpty())
        return;
    // Text of the same look extends the last run. A break or picture in between starts a new run,
    // since only the last item is compared.
    if (!items.empty() && items.back().kind == ParagraphItem::Text && items.back().bold == bold
        && items.back().fontSizePt == fontSizePt) {
        items.back().text += text;
        return;
    }
    ParagraphItem it;
    it.text = text;
    it.bold = bold;
    it.fontSizePt = fontSizePt;
    items.push_back(std::move(it));
}

// Starts with one open paragraph, and each line end opens another, so a trailing line end leaves
// an empty last one: "a\r\nb\n" gives "a", "b" and "".
std::vector<Paragraph> paragraphsFromText(const QString& text)
{
    std::vector<Paragraph> out(1);
    QString pending;
    auto flush = [&] {
        out.back().addText(pending);
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF counts as one line end; without the skip it would give an extra empty
            // paragraph.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            flush();
            out.emplace_back();
        } else if (ch == QLatin1Char('\v') || ch == QLatin1Char('\f')) {
            // The text gathered so far must go in before the break, or the items would change
            // order.
            flush();
            ParagraphItem it;
            it.kind = ch == QLatin1Char('\v') ? ParagraphItem::LineBreak : ParagraphItem::PageBreak;
            out.back().items.push_back(it);
        } else {
            pending += ch;
        }
    }
    flush();
    return out;
}

// The same used list has to be passed for all pictures of one package, since it is what keeps the
// names distinct. With "image2.png" in it already, an unnamed picture with n = 2 becomes
// "image2_2.png".
QString pictureFileName(const DocPicture& picture, int n, QStringList& used)
{
    QString name = picture.name;
    bool safe = !name.isEmpty() && name.size() <= 100;
    // isLetterOrNumber also accepts letters of other scripts, so the code limit keeps the name to
    // ASCII.
    for (QChar ch : name)
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != u'_' && ch != u'-')
            safe = false;
    // Package names compare without letter case in some readers.
    if (!safe || used.contains(name + QStringLiteral(".png"), Qt::CaseInsensitive))
        name = QStringLiteral("image%1").arg(n);
    name += QStringLiteral(".png");
    // A generated name may meet a picture's own name of the same text.
    for (int k = 2; used.contains(name, Qt::CaseInsensitive); ++k)
        name = QStringLiteral("image%1_%2.png").arg(n).arg(k);
    used.append(name);
    return name;
}

DocTable::DocTable(int rows, int columns)
{
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw OfficeError(QStringLiteral("A table of %1 rows and %2 columns cannot be made").arg(rows).arg(columns));
    // Each cell starts with one empty paragraph, which gives appendToCell a last paragraph to
    // continue.
    Paragraph empty;
    empty.style = kTableContents;
    cells.assign(size_t(rows), std::vector<std::vector<Paragraph>>(size_t(columns), std::vector<Paragraph>{empty}));
}

std::vector<Paragraph>& DocTable::cell(int row, int column)
{
    // Indexes count from 0, but the message counts from 1.
    if (row < 0 || column < 0 || row >= rows() || column >= columns())
        throw OfficeError(QStringLiteral("The table has no cell at row %1, column %2").arg(row + 1).arg(column + 1));
    return cells[size_t(row)][size_t(column)];
}

const std::vector<Paragraph>& DocTable::cell(int row, int column) const
{
    return const_cast<DocTable*>(this)->cell(row, column);
}

// The first piece runs on in the cell's last paragraph, and only the further pieces become new
// ones: "b\nc" added to a cell holding "a" gives "ab" and "c".
void DocTable::appendToCell(int row, int column, const QString& text)
{
    std::vector<Paragraph>& c = cell(row, column);
    std::vector<Paragraph> parts = paragraphsFromText(text);
    for (Paragraph& p : parts)
        p.style = kTableContents;
    for (ParagraphItem& it : parts.front().items)
        c.back().items.push_back(std::move(it));
    for (size_t i = 1; i < parts.size(); ++i)
        c.push_back(std::move(parts[i]));
}

std::vector<double> DocTable::widthsWithin(double textWidthMm) const
{
    std::vector<double> widths = columnWidthsMm;
    // Missing widths become 0 and so get the equal share below; surplus ones are cut off.
    widths.resize(size_t(columns()), 0);
    double total = 0;
    for (double& w : widths) {
        // Written as a negation so that NaN takes the equal share too, like zero and negative
        // widths.
        if (!(w > 0))
            w = textWidthMm / columns();
        total += w;
    }
    // For example, widths 100, 0 and 100 on a text width of 150: the middle column gets 50, the
    // total is 250, and the factor 0.6 gives 60, 30 and 60. A narrower table is not stretched.
    if (total > textWidthMm)
        for (double& w : widths)
            w *= textWidthMm / total;
    return widths;
}

double DocTable::contentWidthMm(double columnWidthMm) const
{
    // Both sides are taken off: with borders, a 50 mm column leaves about 47.7 mm. A column
    // narrower than its padding gives 0, not a negative width.
    return std::max(0.0, columnWidthMm - 2 * (kCellPaddingMm + (borders ? kCellBorderMm : 0)));
}

DocPicture fittedPicture(const DocPicture& picture, double widthMm)
{
    DocPicture fitted = picture;
    // A picture of 200 by 100 mm in a 50 mm box becomes 50 by 25. The second test keeps the
    // division from meeting a zero width.
    if (picture.widthMm > widthMm && picture.widthMm > 0) {
        fitted.widthMm = widthMm;
        fitted.heightMm = picture.heightMm * widthMm / picture.widthMm;
    }
    return fitted;
}

QString DocTable::cellText(int row, int column) const
{
    QStringList lines;
    for (const Paragraph& p : cell(row, column))
        lines << p.text();
    return lines.join(QLatin1Char('\n'));
}

Document::Document()
{
    m_blocks.emplace_back(Paragraph());
}

Document Document::fromBlocks(std::vector<DocBlock> blocks, const PageMargins& margins)
{
    Document d;
    d.m_blocks = std::move(blocks);
    d.margins = margins;
    d.ensureEndsWithParagraph();
    return d;
}

// The positions hold only until a block is inserted or erased, so callers fetch them afresh.
std::vector<size_t> Document::paragraphBlocks() const
{
    std::vector<size_t> out;
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (std::holds_alternative<Paragraph>(m_blocks[i]))
            out.push_back(i);
    return out;
}

int Document::paragraphCount() const
{
    return int(paragraphBlocks().size());
}

Paragraph& Document::paragraph(int number)
{
    const auto idx = paragraphBlocks();
    if (number < 1 || number > int(idx.size()))
        throw OfficeError(QStringLiteral("The document has no paragraph %1").arg(number));
    return std::get<Paragraph>(m_blocks[idx[size_t(number - 1)]]);
}

Paragraph& Document::lastParagraph()
{
    ensureEndsWithParagraph();
    return std::get<Paragraph>(m_blocks.back());
}

void Document::ensureEndsWithParagraph()
{
    // The list can also be empty, as after the blocks were moved to another document.
    if (m_blocks.empty() || !std::holds_alternative<Paragraph>(m_blocks.back()))
        m_blocks.emplace_back(Paragraph());
}

// With paragraphs "a" and "b", inserting "x" one back gives the single paragraph "axb", and "x\ny"
// gives "ax" and "yb". Even an empty text one back removes the mark and joins the two.
void Document::insertText(const QString& text, int paragraphsBack)
{
    const auto idx = paragraphBlocks();
    const int number = int(idx.size()) - paragraphsBack;
    if (number < 1 || number > int(idx.size()))
        throw OfficeError(QStringLiteral("The document has no paragraph %1").arg(number));
    const size_t block = idx[size_t(number - 1)];
    Paragraph& target = std::get<Paragraph>(m_blocks[block]);
    std::vector<Paragraph> parts = paragraphsFromText(text);
    // New paragraphs take the look of the one they continue; the last gives it up again if it
    // joins the next paragraph.
    for (size_t i = 1; i < parts.size(); ++i) {
        parts[i].style = target.style;
        parts[i].align = target.align;
    }
    for (ParagraphItem& it : parts.front().items)
        target.items.push_back(std::move(it));
    // The final mark stays; any other mark is replaced, so the last piece of
    // the text runs on into the paragraph that follows.
    const bool joinNext = block + 1 < m_blocks.size() && number < int(idx.size())
                          && std::holds_alternative<Paragraph>(m_blocks[block + 1]);
    // Without a line end in the text, the target absorbs the next paragraph and keeps its own
    // style and alignment.
    if (parts.size() == 1) {
        if (joinNext) {
            Paragraph next = std::move(std::get<Paragraph>(m_blocks[block + 1]));
            for (ParagraphItem& it : next.items)
                target.items.push_back(std::move(it));
            m_blocks.erase(m_blocks.begin() + qsizetype(block + 1));
        }
        return;
    }
    if (joinNext) {
        Paragraph& next = std::get<Paragraph>(m_blocks[block + 1]);
        Paragraph& tail = parts.back();
        for (ParagraphItem& it : next.items)
            tail.items.push_back(std::move(it));
        // The tail ends with the next paragraph's mark, so it takes that paragraph's style and
        // alignment.
        tail.style = next.style;
        tail.align = next.align;
        m_blocks.erase(m_blocks.begin() + qsizetype(block + 1));
    }
    m_blocks.insert(m_blocks.begin() + qsizetype(block + 1), std::make_move_iterator(parts.begin() + 1),
                    std::make_move_iterator(parts.end()));
}

void Document::appendParagraph(Paragraph p)
{
    Paragraph& last = lastParagraph();
    // An untouched final paragraph is replaced, so a new document gets no blank first line. One
    // with a style set is kept, even when empty.
    if (last.isEmpty() && last.style.isEmpty())
        last = std::move(p);
    else
        m_blocks.emplace_back(std::move(p));
    m_blocks.emplace_back(Paragraph());
}

std::shared_ptr<DocTable> Document::appendTable(int rows, int columns)
{
    auto table = std::make_shared<DocTable>(rows, columns);
    Paragraph& last = lastParagraph();
    // An empty final paragraph stays behind the table, whatever its style; otherwise a new one is
    // added after it.
    if (last.isEmpty()) {
        m_blocks.insert(m_blocks.end() - 1, table);
    } else {
        m_blocks.emplace_back(table);
        m_blocks.emplace_back(Paragraph());
    }
    return table;
}

void Document::appendPicture(const QByteArray& png, double widthMm, double heightMm, ParagraphAlign align)
{
    Paragraph p;
    p.align = align;
    ParagraphItem it;
    it.kind = ParagraphItem::Picture;
    it.picture = {png, widthMm, heightMm, QString()};
    p.items.push_back(std::move(it));
    appendParagraph(std::move(p));
}

void Document::appendPageBreak()
{
    ParagraphItem it;
    it.kind = ParagraphItem::PageBreak;
    // The break joins the last paragraph's items, after any text there.
    lastParagraph().items.push_back(it);
    m_blocks.emplace_back(Paragraph());
}

Document::Document(const Document& other)
    : margins(other.margins), created(other.created), m_blocks(deepCopy(other.m_blocks))
{
}

Document& Document::operator=(const Document& other)
{
    if (this != &other) {
        margins = other.margins;
        created = other.created;
        m_blocks = deepCopy(other.m_blocks);
    }
    return *this;
}

// Copying the variant alone would copy the pointer and leave both documents writing into one
// table.
std::vector<DocBlock> Document::deepCopy(const std::vector<DocBlock>& blocks)
{
    std::vector<DocBlock> out;
    out.reserve(blocks.size());
    for (const DocBlock& b : blocks) {
        if (const auto* t = std::get_if<std::shared_ptr<DocTable>>(&b))
            out.emplace_back(std::make_shared<DocTable>(**t));
        else
            out.push_back(b);
    }
    return out;
}

// Leaves out the closing empty paragraph, which would otherwise show as a blank line at the seam.
// Only one is dropped, and its style is not looked at.
std::vector<DocBlock> Document::copyBlocks(const Document& other) const
{
    std::vector<DocBlock> out = deepCopy(other.m_blocks);
    if (!out.empty() && std::holds_alternative<Paragraph>(out.back()) && std::get<Paragraph>(out.back()).isEmpty())
        out.pop_back();
    return out;
}

// The copy is complete before the list changes, so a document can be inserted into itself. Margins
// and creation time are not taken over.
void Document::insertDocumentAtStart(const Document& other)
{
    std::vector<DocBlock> copy = copyBlocks(other);
    m_blocks.insert(m_blocks.begin(), std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
}

void Document::insertDocumentBeforeLastParagraph(const Document& other)
{
    // Makes end() - 1 below the position of a final paragraph.
    ensureEndsWithParagraph();
    std::vector<DocBlock> copy = copyBlocks(other);
    m_blocks.insert(m_blocks.end() - 1, std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
}

QString Document::plainText() const
{
    QStringList lines;
    for (const DocBlock& b : m_blocks)
        if (const auto* p = std::get_if<Paragraph>(&b))
            lines << p->text();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vx::office

#pragma once
// The in-memory document the report writers fill: paragraphs of text runs,
// line and page breaks and pictures, tables of paragraphs, page margins.
// Paragraph positions follow the word processor's rule: the document always
// ends with a paragraph whose mark cannot be removed.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>
#include <vector>

namespace vx::office {

enum class ParagraphAlign { Left, Center, Right, Justify };

struct DocPicture {
    QByteArray png;
    double widthMm = 0, heightMm = 0;
    // The picture's name in the document; empty: "Picture n". A name of
    // letters, digits, "_" and "-" also names its stored file.
    QString name;
};

// The file name (".png", no folder) a document package stores its n-th
// picture (from 1) under: the picture's own name when it is a safe file name
// not yet in used, else "image<n>". The result is added to used.
QString pictureFileName(const DocPicture& picture, int n, QStringList& used);

struct ParagraphItem {
    enum Kind { Text, LineBreak, PageBreak, Picture };
    Kind kind = Text;
    QString text;           // Text
    bool bold = false;      // Text
    double fontSizePt = 0;  // Text; 0 = the style's
    DocPicture picture;     // Picture
};

struct Paragraph {
    std::vector<ParagraphItem> items;
    QString style;          // the style's display name ("Table Contents"); empty = the default style
    ParagraphAlign align = ParagraphAlign::Left;

    // Text with "\v" for a line break and "\f" for a page break, as the word
    // processor shows them; pictures give nothing.
    QString text() const;
    bool isEmpty() const { return items.empty(); }
    void addText(const QString& text, bool bold = false, double fontSizePt = 0);
};

// Paragraphs and breaks from a caller's text: CR LF, CR and LF end a
// paragraph, "\v" is a line break, "\f" a page break. Always one paragraph
// or more.
std::vector<Paragraph> paragraphsFromText(const QString& text);

// The room both writers leave inside every table cell, on each side: the
// padding, and the border line they draw (0.5 pt) where the table has borders.
inline constexpr double kCellPaddingMm = 0.97;
inline constexpr double kCellBorderMm = 0.5 * 25.4 / 72;

// The picture's size in a box widthMm wide: its own, or, when it is wider,
// the box's width with its height in proportion.
DocPicture fittedPicture(const DocPicture& picture, double widthMm);

struct DocTable {
    DocTable(int rows, int columns);
    int rows() const { return int(cells.size()); }
    int columns() const { return cells.empty() ? 0 : int(cells[0].size()); }
    // 0-based; a cell outside the table throws OfficeError.
    std::vector<Paragraph>& cell(int row, int column);
    const std::vector<Paragraph>& cell(int row, int column) const;
    // Adds text after what the cell holds, in the style "Table Contents".
    void appendToCell(int row, int column, const QString& text);
    QString cellText(int row, int column) const;   // paragraphs joined by "\n"

    std::vector<double> columnWidthsMm;   // empty = the page width shared equally
    bool borders = true;
    // The widths the writers give the columns on a text width: a column
    // without a width of its own takes an equal share of the text width, and
    // when they add up to more, every column is narrowed in proportion, so
    // that the table never runs off the page.
    std::vector<double> widthsWithin(double textWidthMm) const;
    // What a cell of a column columnWidthMm wide leaves for its content:
    // the pictures of a cell are narrowed to it, so none runs over the
    // cell's border.
    double contentWidthMm(double columnWidthMm) const;
    std::vector<std::vector<std::vector<Paragraph>>> cells;
};

using DocBlock = std::variant<Paragraph, std::shared_ptr<DocTable>>;

struct PageMargins {
    double leftMm = 20, topMm = 20, rightMm = 15, bottomMm = 20;
    bool operator==(const PageMargins&) const = default;
};

class Document {
public:
    Document();   // one empty paragraph
    // Copies own their tables: a table handle of one document never writes
    // into another.
    Document(const Document& other);
    Document& operator=(const Document& other);
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;
    // A document of these blocks as a reader found them (a paragraph is
    // added at the end when the last block is a table).
    static Document fromBlocks(std::vector<DocBlock> blocks, const PageMargins& margins);

    const std::vector<DocBlock>& blocks() const { return m_blocks; }
    PageMargins margins;
    // The creation time written into the file's properties; invalid: the
    // time of writing.
    QDateTime created;

    // Paragraphs outside tables, counted from 1.
    int paragraphCount() const;
    Paragraph& paragraph(int number);      // throws OfficeError when out of range
    Paragraph& lastParagraph();

    // The text goes in place of the mark of paragraph (count - back): the
    // end of the document for back 0; for a paragraph further up its mark is
    // replaced, so text that does not end with a line end joins the next
    // paragraph, as the word processor does. Throws OfficeError when that
    // paragraph does not exist.
    void insertText(const QString& text, int paragraphsBack = 0);
    void appendParagraph(Paragraph p);
    // A table before the final empty paragraph (so text goes after it).
    std::shared_ptr<DocTable> appendTable(int rows, int columns);
    // A picture at the end of the document, in a paragraph of its own.
    void appendPicture(const QByteArray& png, double widthMm, double heightMm,
                       ParagraphAlign align = ParagraphAlign::Left);
    // A page break at the end; what follows starts a new page.
    void appendPageBreak();
    // Another document's contents (its final empty paragraph left out)
    // at the start, or before this document's last paragraph.
    void insertDocumentAtStart(const Document& other);
    void insertDocumentBeforeLastParagraph(const Document& other);

    // Every paragraph text outside tables, joined by "\n" (for tests and logs).
    QString plainText() const;

private:
    std::vector<size_t> paragraphBlocks() const;
    static std::vector<DocBlock> deepCopy(const std::vector<DocBlock>& blocks);
    std::vector<DocBlock> copyBlocks(const Document& other) const;
    void ensureEndsWithParagraph();
    std::vector<DocBlock> m_blocks;
};

}  // namespace vx::office

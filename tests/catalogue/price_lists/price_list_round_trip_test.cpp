// Export, edit the written file as an office program would, import: each
// cell lands on the line it came from, and an unedited file changes nothing.

#include "price_list_fixture.h"

#include "platform/office/workbook_io.h"
#include "pricing/colour_price/colour_price.h"

#include <functional>

namespace vx::catalogue::price_lists::test {

namespace {

constexpr int kPriceColumn = 4;

class PriceRoundTripTest : public PriceListTest {
protected:
    // Office kind 1 writes .xlsx, 0 writes .ods.
    QString exportFile(PriceLayout layout, int kind)
    {
        office.CurOfficeKind = int16_t(kind);
        return layout == PriceLayout::ColourColumns ? exportPrices(office, *catalog) : exportPricesByID(office, *catalog);
    }
    PriceImportResult importFile(PriceLayout layout, const QString& file)
    {
        return layout == PriceLayout::ColourColumns ? UpdatePrices(services, file) : UpdatePricesByID(services, file);
    }
    static void editFile(const QString& file, const std::function<void(vx::office::Sheet&)>& edit)
    {
        vx::office::Workbook b = vx::office::loadWorkbook(file);
        edit(b.sheet(0));
        vx::office::saveWorkbook(b, file);
    }
    // The row whose id cell holds code, the n-th of them; -1 when there is none.
    static int rowOf(const vx::office::Sheet& s, const QString& code, int n = 0)
    {
        for (int r = 1; r <= s.lastRow(); ++r)
            if (s.value(r, 0).toString() == code && n-- == 0)
                return r;
        return -1;
    }
    // The first column right of the price headed title.
    static int colourColumn(const vx::office::Sheet& s, const QString& title)
    {
        for (int c = kPriceColumn + 1; c <= s.lastColumn(); ++c)
            if (s.value(0, c).toString() == title)
                return c;
        return -1;
    }
    // Types value into id's cell of a colour key: in the colour-row layout
    // the price of the n-th row of the key, else the key's column.
    static bool setColourCell(vx::office::Sheet& s, PriceLayout layout, const QString& id, const QString& key, double value, int n = 0)
    {
        const bool rows = layout == PriceLayout::ColourRows;
        const int row = rows ? rowOf(s, id + u'(' + key + u')', n) : rowOf(s, id);
        const int column = rows ? kPriceColumn : colourColumn(s, key);
        if (row < 0 || column < 0)
            return false;
        s.setValue(row, column, value);
        return true;
    }
    // The file imported as exported changes nothing.
    void expectUnchanged(PriceLayout layout, const QString& file, const QString& before, const std::string& tag)
    {
        const PriceImportResult r = importFile(layout, file);
        EXPECT_TRUE(r.done) << tag << r.refusal.toStdString();
        EXPECT_EQ(r.changed, 0) << tag;
        EXPECT_EQ(r.skipped, 0) << tag << r.skips.join(u'\n').toStdString();
        EXPECT_EQ(r.colourTypesAdded, 0) << tag;
        EXPECT_EQ(catalogueDump(), before) << tag << lineDiff(catalogueDump(), before);
    }
    QString colorOf(const QString& table, const QString& id) { return field(table, QStringLiteral("Color"), id).toString(); }
};

const char* layoutName(PriceLayout l) { return l == PriceLayout::ColourColumns ? "columns" : "rows"; }

}  // namespace

TEST_F(PriceRoundTripTest, ColourKeysNamedLikeFixedColumnsStayColours)
{
    const char* const keys[] = {"Price", "ID", "Name", "Comment", "M.unit", "OldID", "Table", "price"};
    for (const char* k : keys)
        for (int kind : {1, 0}) {
            const QString key = QString::fromLatin1(k);
            const std::string tag = std::string(k) + (kind ? " xlsx" : " ods");
            SetUp();
            catalog->execute(QStringLiteral("INSERT INTO ColorType (Id) VALUES (?)"), {key});
            catalog->execute(QStringLiteral("INSERT INTO wing (Id, Price, Color) VALUES ('W1', 12.5, ?)"),
                             {QString(QStringLiteral("W1=6\r\n") + key + QStringLiteral("=3\r\n"))});
            catalog->execute(QStringLiteral("UPDATE Accessories SET Color = ? WHERE Id = 'ST-F70'"), {QString(key + QStringLiteral("=0.5\r\n"))});
            const QVariant name = field(QStringLiteral("Accessories"), QStringLiteral("Name"), QStringLiteral("ST-F70"));
            const QVariant comment = field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("ST-F70"));
            const QString before = catalogueDump();

            const QString file = exportFile(PriceLayout::ColourColumns, kind);
            expectUnchanged(PriceLayout::ColourColumns, file, before, tag);

            // The key's own column takes the colour price, the price column the price.
            editFile(file, [&](vx::office::Sheet& s) {
                EXPECT_TRUE(setColourCell(s, PriceLayout::ColourColumns, QStringLiteral("W1"), key, 4)) << tag;
                s.setValue(rowOf(s, QStringLiteral("ST-F70")), kPriceColumn, 2.75);
            });
            const PriceImportResult edited = UpdatePrices(services, file);
            ASSERT_TRUE(edited.done) << tag;
            EXPECT_EQ(edited.changed, 2) << tag;
            EXPECT_EQ(edited.skipped, 0) << tag << edited.skips.join(u'\n').toStdString();
            EXPECT_EQ(edited.colourTypesAdded, 0) << tag;
            EXPECT_EQ(field(QStringLiteral("wing"), QStringLiteral("Price"), QStringLiteral("W1")).toDouble(), 12.5) << tag;
            EXPECT_EQ(colorOf(QStringLiteral("wing"), QStringLiteral("W1")), QStringLiteral("W1=6\r\n\r\n") + key + QStringLiteral("=4\r\n"))
                << tag;  // the last line set keeps the empty line before it, as SetColorPrice leaves it
            EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Price"), QStringLiteral("ST-F70")).toDouble(), 2.75) << tag;
            EXPECT_EQ(colorOf(QStringLiteral("Accessories"), QStringLiteral("ST-F70")), key + QStringLiteral("=0.5\r\n")) << tag;
            EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Name"), QStringLiteral("ST-F70")), name) << tag;
            EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("ST-F70")), comment) << tag;
        }
}

TEST_F(PriceRoundTripTest, HandMadeHeadersKeepTheirNamedColumns)
{
    // Named columns may stand anywhere in the first eleven; in the export's
    // own layout every header right of the price is a colour.
    struct Case {
        const char* name;
        QList<QStringList> rows;
        double price;
        const char* comment;
        const char* color;
    };
    const QString stored = QStringLiteral("WHITE=6.4\r\n");
    const Case cases[] = {
        {"price first, id after it", {{"Price", "ID"}, {"5", "VF7001"}}, 5, "Frame 70 mm, 5 chambers", "WHITE=6.4\r\n"},
        {"comment after the colours", {{"ID", "Price", "WHITE", "Comment"}, {"VF7001", "", "7", "New"}}, 6.4, "New", "WHITE=7\r\n"},
        {"a second price right of the first is a colour",
         {{"ID", "Name", "Comment", "M.unit", "Price", "Price"}, {"VF7001", "", "", "", "6", "2"}}, 6, "Frame 70 mm, 5 chambers",
         "WHITE=6.4\r\nPrice=2\r\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        catalog->execute(QStringLiteral("UPDATE Frame SET Color = ? WHERE Id = 'VF7001'"), {stored});
        const PriceImportResult r = importColumns(c.rows);
        ASSERT_TRUE(r.done) << c.name << r.refusal.toStdString();
        EXPECT_EQ(r.skipped, 0) << c.name << r.skips.join(u'\n').toStdString();
        EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Price"), QStringLiteral("VF7001")).toDouble(), c.price) << c.name;
        EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("comment"), QStringLiteral("VF7001")).toString(),
                  QString::fromUtf8(c.comment))
            << c.name;
        EXPECT_EQ(colorOf(QStringLiteral("Frame"), QStringLiteral("VF7001")), QString::fromUtf8(c.color)) << c.name;
    }
}

TEST_F(PriceRoundTripTest, AKeyWrittenTwiceKeepsItsLinesUntilEdited)
{
    struct Case {
        const char* name;
        PriceLayout layout;
        const char* stored;
        const char* key;     // the colour edited; none: the file is imported as written
        int occurrence;      // colour rows: which of the rows "PQ1(key)" is edited
        double value;
        const char* expected;  // the colour text after the edit
    };
    const char* const twice = "W1=1\r\nW1=2\r\nRAL=3\r\n";
    const char* const blanks = " RAL=11\r\nRAL=10\r\n";
    const Case cases[] = {
        {"unedited", PriceLayout::ColourRows, twice, nullptr, 0, 0, nullptr},
        {"unedited", PriceLayout::ColourColumns, twice, nullptr, 0, 0, nullptr},
        {"twice but for blanks, unedited", PriceLayout::ColourRows, blanks, nullptr, 0, 0, nullptr},
        {"twice but for blanks, unedited", PriceLayout::ColourColumns, blanks, nullptr, 0, 0, nullptr},
        {"the first row edited", PriceLayout::ColourRows, twice, "W1", 0, 5, "RAL=3\r\nW1=5\r\n"},
        {"the second row edited", PriceLayout::ColourRows, twice, "W1", 1, 7, "RAL=3\r\nW1=7\r\n"},
        {"its column edited", PriceLayout::ColourColumns, twice, "W1", 0, 5, "RAL=3\r\nW1=5\r\n"},
        {"twice but for blanks, the row of the second line edited", PriceLayout::ColourRows, blanks, "RAL", 0, 12, " RAL=12\r\n"},
        {"twice but for blanks, its column edited", PriceLayout::ColourColumns, blanks, "RAL", 0, 12, " RAL=12\r\n"},
        // Its row "PQ1()" is a colour row too, never the record's price.
        {"a line without a key, unedited", PriceLayout::ColourRows, "=5\r\nW1=1\r\n", nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases)
        for (int kind : {1, 0}) {
            const std::string tag = std::string(layoutName(c.layout)) + ", " + c.name + (kind ? ", xlsx" : ", ods");
            SetUp();
            catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Price, Color) VALUES ('PQ1', 3.5, ?)"),
                             {QString::fromLatin1(c.stored)});
            const QString before = catalogueDump();
            const QString file = exportFile(c.layout, kind);
            if (!c.key) {
                expectUnchanged(c.layout, file, before, tag);
                continue;
            }
            editFile(file, [&](vx::office::Sheet& s) {
                EXPECT_TRUE(setColourCell(s, c.layout, QStringLiteral("PQ1"), QString::fromLatin1(c.key), c.value, c.occurrence)) << tag;
            });
            const PriceImportResult r = importFile(c.layout, file);
            ASSERT_TRUE(r.done) << tag << r.refusal.toStdString();
            EXPECT_EQ(r.skipped, 0) << tag << r.skips.join(u'\n').toStdString();
            EXPECT_EQ(r.changed, 1) << tag;
            const QString color = colorOf(QStringLiteral("Frame"), QStringLiteral("PQ1"));
            EXPECT_EQ(color, QString::fromLatin1(c.expected)) << tag;
            EXPECT_EQ(vx::pricing::SearchColorPrice(QString::fromLatin1(c.key), color), c.value) << tag;
        }
}

TEST_F(PriceRoundTripTest, KeysWithParenthesesOrQuotesComeBackToTheirLines)
{
    const char* const keys[] = {"Golden Oak (F436)", "Walnut \"3\"", "O'Brien", "(F436)", "FOIL/Oak (3)", "Oak)("};
    for (const char* k : keys)
        for (PriceLayout layout : {PriceLayout::ColourColumns, PriceLayout::ColourRows})
            for (int kind : {1, 0}) {
                const QString key = QString::fromUtf8(k);
                const std::string tag = std::string(k) + ", " + layoutName(layout) + (kind ? ", xlsx" : ", ods");
                SetUp();
                const qsizetype slash = key.indexOf(u'/');
                catalog->execute(QStringLiteral("INSERT OR IGNORE INTO ColorType (Id) VALUES (?)"),
                                 {slash < 0 ? key : key.left(slash)});
                catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Price, Color) VALUES ('PQ1', 3.5, ?)"),
                                 {QString(QStringLiteral("WHITE=1\r\n") + key + QStringLiteral("=5\r\n"))});
                const QString before = catalogueDump();
                const QString file = exportFile(layout, kind);

                expectUnchanged(layout, file, before, tag);

                editFile(file, [&](vx::office::Sheet& s) {
                    EXPECT_TRUE(setColourCell(s, layout, QStringLiteral("PQ1"), key, 6)) << tag;
                });
                const PriceImportResult edited = importFile(layout, file);
                ASSERT_TRUE(edited.done) << tag;
                EXPECT_EQ(edited.changed, 1) << tag;
                EXPECT_EQ(edited.colourTypesAdded, 0) << tag;
                const QString color = colorOf(QStringLiteral("Frame"), QStringLiteral("PQ1"));
                EXPECT_EQ(color, QStringLiteral("WHITE=1\r\n\r\n") + key + QStringLiteral("=6\r\n")) << tag;
                EXPECT_EQ(vx::pricing::SearchColorPrice(key, color), 6.0) << tag;
            }
}

// A stored price the export writes with fewer digits than it has comes back
// as stored from an unedited workbook, and so does a colour price of 17
// digits; a price typed anew is rounded to cents as ever.
TEST_F(PriceRoundTripTest, StoredPricesComeBackUnroundedUntilEdited)
{
    for (const PriceLayout layout : {PriceLayout::ColourColumns, PriceLayout::ColourRows})
        for (int kind : {1, 0}) {
            const std::string tag = std::string(layoutName(layout)) + (kind ? " xlsx" : " ods");
            SetUp();
            catalog->execute(QStringLiteral("UPDATE Accessories SET Price = 12.345678901234567 WHERE Id = 'ST-F70'"));
            catalog->execute(QStringLiteral("UPDATE wing SET Price = 0.30000000000000004, Color = ? WHERE Id = 'VW7101'"),
                             {QStringLiteral("WHITE=12.345678901234567\r\nFOIL/Walnut=0.30000000000000004")});
            catalog->execute(QStringLiteral("UPDATE Frame SET Price = NULL WHERE Id = 'VF7001'"));
            const QString before = catalogueDump();
            const QString file = exportFile(layout, kind);
            expectUnchanged(layout, file, before, tag);
            EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Price"), QStringLiteral("ST-F70")).toDouble(),
                      12.345678901234567)
                << tag;
            EXPECT_EQ(field(QStringLiteral("wing"), QStringLiteral("Price"), QStringLiteral("VW7101")).toDouble(),
                      0.30000000000000004)
                << tag;

            editFile(file, [&](vx::office::Sheet& s) {
                s.setValue(rowOf(s, QStringLiteral("ST-F70")), kPriceColumn, 7.125);
                EXPECT_TRUE(setColourCell(s, layout, QStringLiteral("VW7101"), QStringLiteral("WHITE"), 2.125)) << tag;
            });
            const PriceImportResult edited = importFile(layout, file);
            ASSERT_TRUE(edited.done) << tag;
            EXPECT_EQ(edited.changed, 2) << tag << edited.skips.join(u'\n').toStdString();
            EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Price"), QStringLiteral("ST-F70")).toDouble(), 7.12)
                << tag;
            EXPECT_EQ(field(QStringLiteral("wing"), QStringLiteral("Price"), QStringLiteral("VW7101")).toDouble(),
                      0.30000000000000004)
                << tag;
            EXPECT_TRUE(field(QStringLiteral("Frame"), QStringLiteral("Price"), QStringLiteral("VF7001")).isNull()) << tag;
            EXPECT_TRUE(colorOf(QStringLiteral("wing"), QStringLiteral("VW7101")).contains(QStringLiteral("FOIL/Walnut=0.30000000000000004")))
                << tag << colorOf(QStringLiteral("wing"), QStringLiteral("VW7101")).toStdString();
        }
}

}  // namespace vx::catalogue::price_lists::test

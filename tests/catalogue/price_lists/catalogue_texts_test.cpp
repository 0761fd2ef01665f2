/*
 * Checks the catalogue's texts on their way out to a workbook and back in. The export puts a
 * titled block per table on one sheet, either in memory or as a file of the chosen office kind;
 * the import walks those blocks and writes the texts of four tables. Tests dump these tables
 * before and after, so an unwanted write in them shows even where no single field is checked. The
 * fixture's catalogue, services and log are shared by the steps of a test, so a step that alters
 * them has to put them back or clear them before the next.
 */
#include "price_list_fixture.h"

#include "catalogue/price_lists/catalogue_texts.h"
#include "catalogue/price_lists/price_list_commands.h"

#include <QDir>

namespace vx::catalogue::price_lists::test {

// titles() finds blocks by their shape and textsDump() takes the state of the tables that the
// import may write.
class CatalogueTextsTest : public PriceListFixture {
protected:
    // Row numbers of the block titles, by title.
    static QMap<QString, int> titles(const vx::office::Sheet& s)
    {
        // A title has a value in the middle column only. A standard without a comment has the same
        // shape and would add a key of its own, which does no harm while blocks are looked up by
        // title. If a text occurs twice, the later row wins.
        QMap<QString, int> out;
        for (int r = 1; r <= s.lastRow(); ++r)
            if (!s.value(r, 0).isValid() && s.value(r, 1).isValid() && !s.value(r, 2).isValid())
                out.insert(s.value(r, 1).toString(), r);
        return out;
    }
    // Covers the four tables counted in rowsRead below. Blinds and the other exported tables are
    // not in it and need a dump of their own.
    QString textsDump()
    {
        return dump(*catalog, QStringLiteral("wing")) + dump(*catalog, QStringLiteral("Frame")) + dump(*catalog, QStringLiteral("Beam"))
            + dump(*catalog, QStringLiteral("Accessories"));
    }
};

// Pins the layout row by row, because the import and the other tests find their rows by it.
TEST_F(CatalogueTextsTest, ExportWritesOneBlockPerTableThatHasRows)
{
    // An emptied table in the middle of the order shows whether a missing block leaves a gap
    // behind.
    catalog->execute(QStringLiteral("DELETE FROM Beam"));
    catalog->execute(QStringLiteral("UPDATE wing SET comment = ? WHERE Id = 'VW7101'"),
                     {QStringLiteral("Sash 78 mm\r\nsecond line")});
    const vx::office::Workbook b = exportCatalogTxtWorkbook(*catalog, glazing.get());
    const vx::office::Sheet& s = b.sheet(0);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("ID"));
    EXPECT_EQ(s.value(0, 1).toString(), QStringLiteral("Name(20)"));
    EXPECT_EQ(s.value(0, 2).toString(), QStringLiteral("Comment(50)"));
    const QMap<QString, int> t = titles(s);
    const auto count = [this](vx::db::Database& db, const char* table) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
    };
    // Row 0 is the header and rows 1 and 2 are empty, which puts the first title on row 3. From
    // there the next title is at title + rows + 3: the two wings fill rows 4 and 5, rows 6 and 7
    // stay empty, and Frame stands on row 8.
    EXPECT_EQ(t.value("Wing"), 3);
    EXPECT_EQ(t.value("Frame"), 3 + 2 + 3);      // two wings, two empty rows
    EXPECT_FALSE(t.contains("Beam"));           // an empty table: no block, no extra gap
    // Beam would come between these two. Since it is empty, Accessories follows Frame by the usual
    // step: 8 + 2 + 3 = 13.
    EXPECT_EQ(t.value("Accessories"), t.value("Frame") + 2 + 3);
    EXPECT_EQ(t.value("Blinds"), t.value("Accessories") + count(*catalog, "Accessories") + 3);
    const char* const order[] = {"Wing", "Frame", "Accessories", "Blinds", "Mosquito Net", "Sill", "Brack group", "Colors",
                                 "ColorType", "Groups", "Hardware", "Standard", "Glazing", "Glasses"};
    // value() gives 0 for a title that is not there, so starting from 0 the comparison catches a
    // missing block as well as one out of order.
    int previous = 0;
    for (const char* title : order) {
        EXPECT_GT(t.value(title), previous) << title;
        previous = t.value(title);
    }
    // Profiles: id, short comment, comment; accessories: id, name, comment;
    // standards: no id; kits: their name.
    EXPECT_EQ(s.value(4, 0).toString(), QStringLiteral("VW7101"));
    // The stored comment has two lines split by CRLF. The middle column gets the first line alone,
    // the last column the whole text with the CRLF turned into a bare LF.
    EXPECT_EQ(s.value(4, 1).toString(), QStringLiteral("Sash 78 mm"));
    EXPECT_EQ(s.value(4, 2).toString(), QStringLiteral("Sash 78 mm\nsecond line"));
    const int acc = t.value("Accessories") + 1;
    EXPECT_EQ(s.value(acc, 0).toString(), QStringLiteral("ST-F70"));
    EXPECT_EQ(s.value(acc, 1).toString(), QStringLiteral("Steel frame"));
    const int std0 = t.value("Standard") + 1;
    // The Id cell of a standard must be unset, not an empty text; isValid() tells the two apart.
    EXPECT_FALSE(s.value(std0, 0).isValid());
    EXPECT_EQ(s.value(std0, 1).toString(), QStringLiteral("VX70 Window"));
    EXPECT_EQ(s.value(t.value("Glasses") + 1, 0).toString(), QStringLiteral("F4"));

    // Every table empty: the header alone.
    for (const char* table : {"wing", "Frame", "Accessories", "Blinds", "Mosquito", "Sill", "Brak_group", "Colors", "ColorType",
                              "groups", "Kits", "Kit_types", "Standart"})
        catalog->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Beam was emptied at the top of the test, and without a glazing database its blocks drop out
    // too, so the header on row 0 is also the last row.
    const vx::office::Workbook empty = exportCatalogTxtWorkbook(*catalog, nullptr);
    EXPECT_EQ(empty.sheet(0).lastRow(), 0);
}

// An export that is read back untouched must change nothing, whatever line ends, tabs or NULLs the
// texts hold.
TEST_F(CatalogueTextsTest, ExportIsReadByOtherLibrariesAndReimportsUnchanged)
{
    // At 61 characters this comment exceeds the 50 named in the header. Since skipped has to be 0
    // below, an unchanged text is not held to the limit.
    catalog->execute(QStringLiteral("UPDATE Frame SET comment = ? WHERE Id = 'VF7001'"),
                     {QStringLiteral("Frame 70 mm\r\nwith a second line, longer than fifty characters")});
    // A NULL is exported as a cell without text, and reading that cell back must not count as a
    // change.
    catalog->execute(QStringLiteral("UPDATE Accessories SET comment = NULL WHERE Id = 'GB-PAIR'"));
    // An id a frame and an accessory both hold; comments with bare and mixed line ends.
    catalog->execute(QStringLiteral("INSERT INTO Frame (Id, comment) VALUES ('PQ1', ?)"), {QStringLiteral("Frame PQ1\nbare line end")});
    catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, comment) VALUES ('PQ1', 'Accessory PQ1', ?)"),
                     {QStringLiteral("Accessory\r\nmixed\nline ends")});
    // Tabs and a lone CR, which an office program keeps only as characters of the cell.
    for (const auto& [id, comment] : {std::pair{"PQ2", "x\ty"}, std::pair{"PQ3", "\tindented"}, std::pair{"PQ4", "old\rmac"}})
        catalog->execute(QStringLiteral("INSERT INTO Frame (Id, comment) VALUES (?, ?)"),
                         {QString::fromLatin1(id), QString::fromLatin1(comment)});
    const QString before = textsDump();
    // The expected cells come from the workbook in memory, so the comparison with the file tests
    // the writing of the file alone.
    const QStringList expected = cellLines(exportCatalogTxtWorkbook(*catalog, glazing.get()).sheet(0));
    // Kind 1 writes .xlsx and kind 0 .ods. The import in the first pass must leave the tables as
    // they were, since the second pass compares with the same expected and before.
    for (int kind : {1, 0}) {
        office.CurOfficeKind = int16_t(kind);
        const QString file = ExportCatalogTxt(office, *catalog, glazing.get());
        EXPECT_TRUE(file.endsWith(kind ? ".xlsx" : ".ods")) << file.toStdString();
        QStringList got = python(QString::fromLatin1(kind ? kReadXlsx : kReadOds), {file}).split(u'\n');
        // Sorting takes the order in which the reader lists the cells out of the comparison.
        got.sort();
        EXPECT_EQ(got, expected) << kind << lineDiff(got, expected);
        const TextsImportResult r = UpdateDBTexts(services, file);
        EXPECT_TRUE(r.done) << r.refusal.toStdString();
        EXPECT_EQ(r.changed, 0) << r.skips.join(u'\n').toStdString();
        EXPECT_EQ(r.skipped, 0);
        // Only rows of the four importable tables count as read, although the sheet also holds
        // blocks such as Blinds and Glasses.
        EXPECT_EQ(r.rowsRead, catalog->scalar(QStringLiteral("SELECT (SELECT count(*) FROM wing) + (SELECT count(*) FROM Frame) "
                                                             "+ (SELECT count(*) FROM Beam) + (SELECT count(*) FROM Accessories)")).toInt());
        EXPECT_EQ(textsDump(), before) << kind << lineDiff(textsDump(), before);
    }
}

// Changes one cell or two in chosen rows of an exported sheet and checks that each lands in the
// table of its block, or nowhere.
TEST_F(CatalogueTextsTest, ImportWritesEachRowToItsBlocksTable)
{
    // ST-F70 also names a blind, and VF7001 a sill; their rows stand in other blocks.
    catalog->execute(QStringLiteral("INSERT INTO Blinds (id, name, comment) VALUES ('ST-F70', 'Blind', 'Blind comment')"));
    catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, comment) VALUES ('1234', 'Numbered', 'Old')"));
    const QString blindsBefore = dump(*catalog, QStringLiteral("Blinds"));
    vx::office::Workbook b = exportCatalogTxtWorkbook(*catalog, glazing.get());
    vx::office::Sheet& s = b.sheet(0);
    const QMap<QString, int> t = titles(s);
    // The search starts at a block's title, since the same id may stand in several blocks, but it
    // does not stop at the block's end. An id missing from its block could thus be found in a
    // later one; -1 means no row at or below the start holds it.
    auto rowOf = [&s](int from, const QString& id) {
        for (int r = from; r <= s.lastRow(); ++r)
            if (s.value(r, 0).toString() == id)
                return r;
        return -1;
    };
    const int frame = rowOf(t.value("Frame"), "VF7001");
    const int acc = rowOf(t.value("Accessories"), "ST-F70");
    const int accName = rowOf(t.value("Accessories"), "ST-W70");
    const int accLong = rowOf(t.value("Accessories"), "ST-M70");
    const int accEmpty = rowOf(t.value("Accessories"), "EPDM-G1");
    const int numbered = rowOf(t.value("Accessories"), "1234");
    const int blind = rowOf(t.value("Blinds"), "ST-F70");
    // If the accessory row were missing, rowOf() would run on into Blinds and return the same row
    // twice. This catches that before the cells are changed.
    ASSERT_GT(blind, acc);
    s.setValue(frame, 1, QStringLiteral("short comments are not read"));
    // The outer blanks are trimmed off: the table must hold "New frame comment".
    s.setValue(frame, 2, QStringLiteral("  New frame comment  "));
    s.setValue(acc, 2, QStringLiteral("New accessory comment"));
    // Twenty characters is just what the header's Name(20) allows, so this row is accepted.
    s.setValue(accName, 1, QString(20, u'n'));
    s.setValue(accLong, 2, QString(51, u'c'));      // longer than the header allows: refused, not cut
    s.setValue(accEmpty, 1, QVariant());            // an emptied cell clears the text
    // A cell with nothing but a blank counts as empty after trimming and clears the comment as
    // well.
    s.setValue(accEmpty, 2, QStringLiteral(" "));
    s.setValue(blind, 2, QStringLiteral("Lands nowhere"));
    // The number 1234.0 has to match the id "1234"; read as "1234.0" it would find no accessory.
    s.setValue(numbered, 0, 1234.0);  // an id typed as a number is read as its text
    s.setValue(numbered, 2, QStringLiteral("New"));
    s.setValue(s.lastRow() + 1, 0, QStringLiteral("NOPE"));  // in the Glasses block: not read

    const QString before = textsDump();
    const TextsImportResult r = importCatalogTexts(b, QStringLiteral("texts.xlsx"), services);
    ASSERT_TRUE(r.done) << r.refusal.toStdString();
    // Rows are counted, not cells: VF7001, ST-F70, ST-W70, EPDM-G1 and 1234 make five, though
    // EPDM-G1 had two cells cleared. The one skipped row is ST-M70.
    EXPECT_EQ(r.changed, 5);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(logged.size(), 1);
    // Sheet rows count from 0 here, while the message gives the number an office program shows,
    // hence the + 1.
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|texts.xlsx, row %1: ST-M70: ").arg(accLong + 1))) << logged[0].toStdString();
    EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("comment"), QStringLiteral("VF7001")), QStringLiteral("New frame comment"));
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("ST-F70")),
              QStringLiteral("New accessory comment"));
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Name"), QStringLiteral("ST-W70")), QString(20, u'n'));
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Name"), QStringLiteral("EPDM-G1")), QString());
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("EPDM-G1")), QString());
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("ST-M70")),
              QStringLiteral("Galvanised reinforcement for VM7201, 2 mm"));
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("1234")), QStringLiteral("New"));
    // The changed blind comment was ignored, and the ST-F70 in the Blinds block did not overwrite
    // the accessory of that id either.
    EXPECT_EQ(dump(*catalog, QStringLiteral("Blinds")), blindsBefore);

    // Without the right, and with a failing write, nothing is written.
    const QString after = textsDump();
    services.mayChange = false;
    // Gives the next two runs something to write. With the sheet as it was, they would find no
    // change and prove nothing.
    s.setValue(frame, 2, QStringLiteral("Again"));
    EXPECT_FALSE(importCatalogTexts(b, QStringLiteral("texts.xlsx"), services).done);
    services.mayChange = true;
    // Makes the first write fail. The setting is not tied to this catalogue, so it is set back to
    // 0 right after the import, before any check can leave the test.
    vx::db::failNthWrite(1);
    logged.clear();
    const TextsImportResult failed = importCatalogTexts(b, QStringLiteral("texts.xlsx"), services);
    vx::db::failNthWrite(0);
    EXPECT_FALSE(failed.done);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|Error UpdateDBTexts:  - "))) << logged[0].toStdString();
    EXPECT_EQ(textsDump(), after);
    // Makes sure the first import did alter the dump; otherwise the equality above would hold for
    // an import that never writes.
    EXPECT_NE(before, after);
}

// The import takes ten empty Id cells in a row as the end of the data. The cases stand on both
// sides of that limit.
TEST_F(CatalogueTextsTest, ImportEndsAfterTenEmptyIdCells)
{
    // The row after the gap repeats the stored name, so its comment is the only difference and the
    // length limit on names cannot interfere.
    const QString name = field(QStringLiteral("Accessories"), QStringLiteral("Name"), QStringLiteral("ST-W70")).toString();
    // The other two cells are filled, to show that the Id cell alone decides whether a row counts
    // as empty.
    const QStringList noId = {"", "no id", "a text"};
    struct Case {
        const char* name;
        QList<QStringList> gap;
        bool read;
    };
    // The last case has 5 + 9 = 14 empty rows in all, but ST-F70 between them breaks the run. The
    // longest run is 9, so the row after the gap is still read.
    const Case cases[] = {
        {"nine empty rows are passed", QList<QStringList>(9), true},
        {"the tenth ends the data", QList<QStringList>(10), false},
        {"rows without an id count as empty", QList<QStringList>(10, noId), false},
        {"a row with an id starts the count again",
         QList<QStringList>(5) + QList<QStringList>{{"ST-F70", "Steel frame", "First"}} + QList<QStringList>(9), true},
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh catalogue and log. Otherwise the texts stored by one case
        // would be found unchanged by the next and changed would come out too low.
        SetUp();
        // Three rows without an id, the last of them the block's title, stand before ST-F70. That
        // row has an id, so the count is back at zero where the gap begins.
        QList<QStringList> rows = {{"ID", "Name(20)", "Comment(50)"}, {}, {}, {"", "Accessories", ""}, {"ST-F70", "Steel frame", "First"}};
        rows += c.gap;
        rows.append({"ST-W70", name, "After the gap"});
        const TextsImportResult r = importCatalogTexts(book(rows), QStringLiteral("texts.xlsx"), services);
        ASSERT_TRUE(r.done) << c.name;
        EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("ST-F70")), QStringLiteral("First"))
            << c.name;
        EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("comment"), QStringLiteral("ST-W70")) == QStringLiteral("After the gap"), c.read)
            << c.name;
        // ST-F70 counts once even where it occurs twice, because its second row brings the same
        // comment as the first.
        EXPECT_EQ(r.changed, c.read ? 2 : 1) << c.name;
        // Reaching the end of the data is normal and must leave no line in the log.
        EXPECT_TRUE(logged.isEmpty()) << c.name << logged.join(u'\n').toStdString();
    }
}

TEST_F(CatalogueTextsTest, MenuCommandsExportAndImport)
{
    PriceListCommandServices cmd;
    cmd.prices = services;
    cmd.office = &office;
    cmd.glazing = glazing.get();
    QStringList messages;
    QString chosen;
    // chosen is captured by reference, so assigning it decides what the next file dialog returns.
    cmd.openFileName = [&](const QString&) { return chosen; };
    cmd.message = [&](const QString& m) { messages << m; };
    EXPECT_FALSE(mnu_catalog_ImportTxt(cmd));  // cancelled
    EXPECT_TRUE(messages.isEmpty());
    // The command returns the path of the file it wrote, which then serves directly as the file to
    // import.
    chosen = mnu_catalogue_ExtpotTxtS(cmd);
    ASSERT_TRUE(QFile::exists(chosen));
    // The export tells where the workbook went.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("The file was written:\n") + QDir::toNativeSeparators(chosen));
    messages.clear();
    EXPECT_TRUE(mnu_catalog_ImportTxt(cmd));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Done.\nRows read: "))) << messages[0].toStdString();

    // A file that is no workbook: told, logged, nothing written.
    chosen = dir.filePath(QStringLiteral("texts.xlsx"));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    EXPECT_FALSE(mnu_catalog_ImportTxt(cmd));
    // messages was not cleared after the successful import, so the refusal is the second entry.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(chosen)) << messages[1].toStdString();
    // A single log line in the whole test: the export and the good import before it logged
    // nothing.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|Error UpdateDBTexts:  - ")));
}

}  // namespace vx::catalogue::price_lists::test

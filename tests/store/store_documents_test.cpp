// Saving, numbering and deleting store documents: one transaction each,
// refused over a document changed or deleted elsewhere.

#include "store_fixture.h"

#include "platform/db/write_fault.h"
#include "platform/vb/vb_number.h"
#include "store/documents/store_documents.h"
#include "support/small_disk.h"

#include <QDir>

#include <QRandomGenerator>
#include <map>

namespace vx::store::test {
namespace documents_test {

class StoreDocumentsTest : public StoreFixture {
protected:
    WriteOutcome saveNew(DocKind kind, const QList<DocLine>& lines, const QString& comment = QString())
    {
        SaveRequest r;
        r.kind = kind;
        r.isNew = true;
        r.date = QStringLiteral("05.03.2017");
        r.comment = comment;
        r.lines = lines;
        return saveDocument(*db, r);
    }
    WriteOutcome resave(DocKind kind, int32_t number, const QList<DocLine>& lines)
    {
        SaveRequest r;
        r.kind = kind;
        r.isNew = false;
        r.number = number;
        r.loaded = readSnapshot(*db, kind, number);
        r.date = r.loaded ? r.loaded->header.Date : QString();
        r.lines = lines;
        return saveDocument(*db, r);
    }
};

TEST_F(StoreDocumentsTest, Numbering)
{
    EXPECT_EQ(nextDocNumber(*db, DocKind::In), 1);
    for (int n : {1, 2, 5})
        insertHeader(*db, DocKind::In, DocHeader{n, QStringLiteral("01.01.2017")});
    EXPECT_EQ(nextDocNumber(*db, DocKind::In), 6);
    EXPECT_EQ(nextDocNumber(*db, DocKind::Out), 1);  // the other kind counts apart
    const WriteOutcome s = saveNew(DocKind::In, {});
    EXPECT_EQ(s.status, WriteStatus::Done);
    EXPECT_EQ(s.number, 6);
    EXPECT_EQ(deleteDocument(*db, DocKind::In, 6, s.stored).status, WriteStatus::Done);
    EXPECT_EQ(nextDocNumber(*db, DocKind::In), 6);
    // Numbers are 32-bit: past 32767, and no number beyond the range.
    insertHeader(*db, DocKind::Out, DocHeader{40000, QString()});
    EXPECT_EQ(saveNew(DocKind::Out, {}).number, 40001);
    insertHeader(*db, DocKind::Out, DocHeader{2147483647, QString()});
    EXPECT_EQ(saveNew(DocKind::Out, {}).status, WriteStatus::NoNumber);
}

TEST_F(StoreDocumentsTest, SaveWritesHeaderLinesAndStock)
{
    addItem(QStringLiteral("A"), 1);
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    const WriteOutcome s = saveNew(DocKind::In, {line("A", 3, 6.5), line("K", 1, 2.5, "kg")}, QStringLiteral("c"));
    ASSERT_EQ(s.status, WriteStatus::Done);
    const auto h = readHeader(*db, DocKind::In, s.number);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Date, QStringLiteral("05.03.2017"));
    EXPECT_EQ(h->comment, QStringLiteral("c"));
    const QList<DocLine> stored = readLines(*db, DocKind::In, s.number);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].Col, 1);
    EXPECT_EQ(stored[1].razm, 2.5);
    EXPECT_EQ(colAll(QStringLiteral("A")), 19.5);
    EXPECT_EQ(colAll(QStringLiteral("K")), 2.5);
    EXPECT_EQ(remnants(QStringLiteral("A")), QStringList{"6.5 x 3"});
}

// Re-saving reverses exactly what is stored: unchanged, stock stays; a
// quantity changed from 5 to 3 leaves stock 2 lower (goods out: 2 higher).
TEST_F(StoreDocumentsTest, ResaveAndDelete)
{
    struct Case {
        DocKind kind;
        double afterChange;
    };
    for (Case c : {Case{DocKind::In, 3}, Case{DocKind::Out, -3}}) {
        SCOPED_TRACE(c.kind == DocKind::In ? "in" : "out");
        db->execute(QStringLiteral("DELETE FROM nomen"));
        addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
        const WriteOutcome s = saveNew(c.kind, {line("K", 1, 5, "kg")});
        ASSERT_EQ(s.status, WriteStatus::Done);
        const double first = colAll(QStringLiteral("K"));
        EXPECT_EQ(resave(c.kind, s.number, {line("K", 1, 5, "kg")}).status, WriteStatus::Done);
        EXPECT_EQ(resave(c.kind, s.number, {line("K", 1, 5, "kg")}).status, WriteStatus::Done);
        EXPECT_EQ(colAll(QStringLiteral("K")), first);
        EXPECT_EQ(resave(c.kind, s.number, {line("K", 1, 3, "kg")}).status, WriteStatus::Done);
        EXPECT_EQ(colAll(QStringLiteral("K")), c.afterChange);
        EXPECT_EQ(deleteDocument(*db, c.kind, s.number, readSnapshot(*db, c.kind, s.number)).status,
                  WriteStatus::Done);
        EXPECT_EQ(colAll(QStringLiteral("K")), 0);
        EXPECT_FALSE(readHeader(*db, c.kind, s.number));
        EXPECT_TRUE(readLines(*db, c.kind, s.number).isEmpty());
    }
}

// A Save with no edit writes nothing (a header without a comment is not
// written again with an empty one), so it still succeeds on a store whose
// disk is full; an edited one meets the full disk, and the store stays.
TEST_F(StoreDocumentsTest, AnUneditedSaveOnAFullDiskWritesNothing)
{
    const QString full = folder.filePath(QStringLiteral("Full"));
    vx::test::SmallDisk disk(full, 2 * 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
    db.reset();
    path = QDir(full).filePath(QStringLiteral("Stock.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Store, path);
    db = vx::db::Database::open(path);
    addItem(QStringLiteral("A"), 1);
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    const WriteOutcome made = saveNew(DocKind::In, {line("A", 3, 1273), line("K", 1, 2.75, "kg")});
    ASSERT_EQ(made.status, WriteStatus::Done);
    // Posted with no comment at all (as older stations and plans store it),
    // which the window shows, and saves, as an empty text.
    db->execute(QStringLiteral("UPDATE doc_in_h SET comment = NULL WHERE doc_in_N = ?"), {made.number});
    // Opened afresh, its log emptied into the file: nothing waits to be written.
    db.reset();
    db = vx::db::Database::open(path);
    const std::optional<DocSnapshot> loaded = readSnapshot(*db, DocKind::In, made.number);
    ASSERT_TRUE(loaded);
    const QStringList stockBefore = remnants(QStringLiteral("A"));
    ASSERT_TRUE(disk.leaveFree(0));

    SaveRequest r;
    r.kind = DocKind::In;
    r.isNew = false;
    r.number = made.number;
    r.loaded = loaded;
    r.date = loaded->header.Date;
    r.comment = loaded->header.comment;
    r.lines = loaded->lines;
    const WriteOutcome unedited = saveDocument(*db, r);
    EXPECT_EQ(unedited.status, WriteStatus::Done) << unedited.error.toStdString();
    EXPECT_EQ(readSnapshot(*db, DocKind::In, made.number), loaded);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT comment FROM doc_in_h WHERE doc_in_N = ?"), {made.number}).isNull());

    r.comment = QStringLiteral("Supplier 17, checked");
    const WriteOutcome edited = saveDocument(*db, r);
    EXPECT_EQ(edited.status, WriteStatus::Failed);
    EXPECT_TRUE(edited.error.contains(QStringLiteral("The disk is full"))) << edited.error.toStdString();
    EXPECT_EQ(readSnapshot(*db, DocKind::In, made.number), loaded);
    EXPECT_EQ(remnants(QStringLiteral("A")), stockBefore);
    EXPECT_EQ(colAll(QStringLiteral("K")), 2.75);
    db.reset();
}

// A line with more decimals than stock keeps is stored rounded, and what is
// stored is what is posted: saving it and deleting it again leaves every
// store table as it was.
TEST_F(StoreDocumentsTest, SaveThenDeleteGivesStockBackExactly)
{
    struct Case {
        const char* name;
        DocKind kind;
        DocLine line;
        double storedCol, storedRazm;
    };
    const std::vector<Case> cases = {
        {"goods in, kg", DocKind::In, line("K", 1, 0.0625, "kg"), 1, 0.062},
        {"goods out, kg", DocKind::Out, line("K", 1, 0.0625, "kg"), 1, 0.062},
        {"goods in, pieces", DocKind::In, line("A", 1, 1.0625), 1, 1.062},
        {"goods out, pieces", DocKind::Out, line("A", 3, 2.0005), 3, 2},
        {"a count with decimals", DocKind::In, line("K", 2.0004, 0.5, "kg"), 2, 0.5},
        // A count of pieces is a whole number, a tie going to the even one.
        {"a count of pieces with a fraction", DocKind::In, line("A", 2.5, 1.5), 2, 1.5},
        {"a count of pieces of 3.5", DocKind::Out, line("A", 3.5, 1.5), 4, 1.5},
    };
    addItem(QStringLiteral("K"), 0, 0.001, QStringLiteral("kg"));
    addItem(QStringLiteral("A"), 1, 0.001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = dump();
        const WriteOutcome s = saveNew(c.kind, {c.line});
        ASSERT_EQ(s.status, WriteStatus::Done);
        const QList<DocLine> stored = readLines(*db, c.kind, s.number);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].Col, c.storedCol);
        EXPECT_EQ(stored[0].razm, c.storedRazm);
        // Stock moved by exactly the stored line.
        const double moved = (c.kind == DocKind::In ? 1 : -1) * c.storedCol * c.storedRazm;
        EXPECT_EQ(colAll(c.line.nom_N), vx::vb::Round(0.001 + moved, 3));
        EXPECT_EQ(deleteDocument(*db, c.kind, s.number, s.stored).status, WriteStatus::Done);
        EXPECT_EQ(dump(), before);
    }
}

// A line saved again as it was typed, which the save rounds to the line it
// stored, is that line: re-saves move nothing and the delete gives back
// exactly what the first save posted.
TEST_F(StoreDocumentsTest, ResaveOfALineThatRoundsToTheStoredOneMovesNothing)
{
    struct Case {
        const char* name;
        DocKind kind;
        DocLine line;
    };
    const std::vector<Case> cases = {
        {"goods in, kg", DocKind::In, line("K", 1, 0.0625, "kg")},
        {"goods out, kg", DocKind::Out, line("K", 1, 0.0625, "kg")},
        {"goods in, a count with decimals", DocKind::In, line("A", 2.0004, 2.5)},
        {"goods out, a length with decimals", DocKind::Out, line("A", 3, 1.0625)},
    };
    addItem(QStringLiteral("K"), 0, 0.001, QStringLiteral("kg"));
    addItem(QStringLiteral("A"), 1, 0.001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = dump();
        const WriteOutcome s = saveNew(c.kind, {c.line});
        ASSERT_EQ(s.status, WriteStatus::Done);
        const QStringList saved = dump();
        for (int i = 0; i < 2; ++i) {
            const WriteOutcome again = resave(c.kind, s.number, {c.line});
            ASSERT_EQ(again.status, WriteStatus::Done);
            EXPECT_TRUE(again.belowZero.isEmpty());
            EXPECT_EQ(dump(), saved);
        }
        EXPECT_EQ(deleteDocument(*db, c.kind, s.number, readSnapshot(*db, c.kind, s.number)).status,
                  WriteStatus::Done);
        EXPECT_EQ(dump(), before);
    }
}

// A length that names a remnant row kept with more decimals than stock keeps
// (an older offcut of 62.5 mm) is that row's length: the line takes the row,
// and its delete gives the pieces back to it.
TEST_F(StoreDocumentsTest, LengthNamingARemnantRowTakesThatRow)
{
    struct Case {
        const char* name;
        DocKind kind;
        DocLine line;
        QStringList remnants;
        double colAll;
    };
    const std::vector<Case> cases = {
        {"goods out of every piece", DocKind::Out, line("P1", 8, 0.0625), {}, 0},
        {"goods in of two more", DocKind::In, line("P1", 2, 0.0625), {"0.0625 x 10"}, 0.625},
        {"a length computed near it", DocKind::Out, line("P1", 4, 0.0625000000001), {"0.0625 x 4"}, 0.25},
    };
    addItem(QStringLiteral("P1"), 1, 0.5);
    addRemnant(QStringLiteral("P1"), 0.0625, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = dump();
        const WriteOutcome s = saveNew(c.kind, {c.line});
        ASSERT_EQ(s.status, WriteStatus::Done);
        EXPECT_EQ(readLines(*db, c.kind, s.number).value(0).razm, 0.0625);
        EXPECT_EQ(remnants(QStringLiteral("P1")), c.remnants);
        EXPECT_EQ(colAll(QStringLiteral("P1")), c.colAll);
        EXPECT_TRUE(s.belowZero.isEmpty());
        EXPECT_EQ(deleteDocument(*db, c.kind, s.number, s.stored).status, WriteStatus::Done);
        EXPECT_EQ(dump(), before);
    }
}

// Lines saved again as they are stored move no stock and keep their bytes,
// whatever they hold (a plan's line of 0.0625, posted unrounded); only the
// lines that changed are taken back and posted.
TEST_F(StoreDocumentsTest, ResaveMovesOnlyTheChangedLines)
{
    addItem(QStringLiteral("K"), 0, 0.0635, QStringLiteral("kg"));
    addItem(QStringLiteral("L"), 0, 0, QStringLiteral("kg"));
    insertHeader(*db, DocKind::In, DocHeader{3, QStringLiteral("01.03.2017")});
    insertLine(*db, DocKind::In, DocLine{3, "K", 1, 0.0625, "kg"});
    const DocLine legacy = readLines(*db, DocKind::In, 3).value(0);
    EXPECT_EQ(resave(DocKind::In, 3, {legacy, line("L", 1, 2.0004, "kg")}).status, WriteStatus::Done);
    EXPECT_EQ(colAll(QStringLiteral("K")), 0.0635);
    EXPECT_EQ(colAll(QStringLiteral("L")), 2);
    const QList<DocLine> stored = readLines(*db, DocKind::In, 3);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].razm, 0.0625);
    EXPECT_EQ(stored[1].razm, 2);
    // The line of L taken away: K stays, L goes back to 0.
    EXPECT_EQ(resave(DocKind::In, 3, {legacy}).status, WriteStatus::Done);
    EXPECT_EQ(colAll(QStringLiteral("K")), 0.0635);
    EXPECT_EQ(colAll(QStringLiteral("L")), 0);
}

// An older offcut (8 pieces of 62.5 mm) is taken in any count, out and in:
// stock moves by exactly the pieces the line names, at the row's own length,
// and the delete gives them back.
TEST_F(StoreDocumentsTest, OlderOffcutIsTakenInAnyCount)
{
    addItem(QStringLiteral("P1"), 1, 0.5);
    addRemnant(QStringLiteral("P1"), 0.0625, 8);
    for (DocKind kind : {DocKind::Out, DocKind::In}) {
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE((kind == DocKind::In ? "in " : "out ") + std::to_string(n));
            const QStringList before = dump();
            const WriteOutcome s = saveNew(kind, {line("P1", n, 0.0625)});
            ASSERT_EQ(s.status, WriteStatus::Done) << s.error.toStdString();
            const int left = kind == DocKind::In ? 8 + n : 8 - n;
            EXPECT_EQ(readLines(*db, kind, s.number).value(0).razm, 0.0625);
            EXPECT_EQ(remnants(QStringLiteral("P1")),
                      left ? QStringList{QStringLiteral("0.0625 x %1").arg(left)} : QStringList{});
            EXPECT_EQ(colAll(QStringLiteral("P1")), left * 0.0625);
            EXPECT_TRUE(s.belowZero.isEmpty());
            // Saved again as stored it moves nothing.
            const QStringList saved = dump();
            ASSERT_EQ(resave(kind, s.number, {line("P1", n, 0.0625)}).status, WriteStatus::Done);
            EXPECT_EQ(dump(), saved);
            EXPECT_EQ(deleteDocument(*db, kind, s.number, readSnapshot(*db, kind, s.number)).status,
                      WriteStatus::Done);
            EXPECT_EQ(dump(), before);
        }
    }
}

// A document gives back exactly what it took, to the row it took it from,
// whatever the store holds now: an offcut taken whole (its row purged) and
// then corrected comes back at its own length, with no row below zero.
TEST_F(StoreDocumentsTest, CorrectedDocumentGivesBackToTheRowItTookFrom)
{
    struct Case {
        const char* name;
        DocKind kind;
        double first;
        double others;  // taken out by another document in between
        double second;
        QStringList remnants;
        double colAll;
    };
    const std::vector<Case> cases = {
        {"out of all 8, corrected to 4", DocKind::Out, 8, 0, 4, {"0.0625 x 4"}, 0.25},
        {"out of all 8, corrected to 7", DocKind::Out, 8, 0, 7, {"0.0625 x 1"}, 0.0625},
        {"out of 6, corrected to 4", DocKind::Out, 6, 0, 4, {"0.0625 x 4"}, 0.25},
        // In 2; another document takes all 10; the goods in corrected to 1:
        // 8 + 1 - 10 is the one row, at its own length.
        {"in of 2, all taken elsewhere, corrected to 1", DocKind::In, 2, 10, 1, {"0.0625 x -1"}, -0.0625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"nomen", "razb_col", "doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list"})
            db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        addItem(QStringLiteral("P1"), 1, 0.5);
        addRemnant(QStringLiteral("P1"), 0.0625, 8);
        const WriteOutcome s = saveNew(c.kind, {line("P1", c.first, 0.0625)});
        ASSERT_EQ(s.status, WriteStatus::Done);
        if (c.others)
            ASSERT_EQ(saveNew(DocKind::Out, {line("P1", c.others, 0.0625)}).status, WriteStatus::Done);
        const WriteOutcome again = resave(c.kind, s.number, {line("P1", c.second, 0.0625)});
        ASSERT_EQ(again.status, WriteStatus::Done);
        EXPECT_EQ(readLines(*db, c.kind, s.number).value(0).razm, 0.0625);
        EXPECT_EQ(remnants(QStringLiteral("P1")), c.remnants);
        EXPECT_EQ(colAll(QStringLiteral("P1")), c.colAll);
        if (c.colAll >= 0)
            EXPECT_TRUE(again.belowZero.isEmpty());
    }
}

// A line stock cannot hold exactly is refused, naming the item, the count
// and the length: an older row kept beyond the millionth, an amount beyond
// the range. Nothing is written.
TEST_F(StoreDocumentsTest, LineStockCannotHoldIsRefused)
{
    addItem(QStringLiteral("P1"), 1, 0.50026664);
    addRemnant(QStringLiteral("P1"), 0.06253333, 8);
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    struct Case {
        const char* name;
        DocLine line;
        const char* refused;  // item|count|length
    };
    const std::vector<Case> cases = {
        {"an older row beyond the millionth", line("P1", 1, 0.06253333), "P1|1|0.06253333"},
        {"a quantity beyond the range", line("K", 1, 2e9, "kg"), "K|1|2000000000"},
        {"a count beyond the range", line("K", 2e9, 1, "kg"), "K|2000000000|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = dump();
        const WriteOutcome s = saveNew(DocKind::Out, {line("K", 1, 1, "kg"), c.line});
        EXPECT_EQ(s.status, WriteStatus::Inexact);
        EXPECT_EQ(lineRefusal(QStringLiteral("%1|%2|%3"), s.refused), QString::fromLatin1(c.refused));
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(StoreDocumentsTest, DeletingGoodsOutGivesPiecesBack)
{
    addItem(QStringLiteral("A"), 1, 30);
    addRemnant(QStringLiteral("A"), 3, 10);
    const WriteOutcome s = saveNew(DocKind::Out, {line("A", 4, 3)});
    EXPECT_EQ(colAll(QStringLiteral("A")), 18);
    EXPECT_EQ(remnants(QStringLiteral("A")), QStringList{"3 x 6"});
    const WriteOutcome d = deleteDocument(*db, DocKind::Out, s.number, std::nullopt);
    EXPECT_EQ(d.status, WriteStatus::Done);
    EXPECT_EQ(colAll(QStringLiteral("A")), 30);
    EXPECT_EQ(remnants(QStringLiteral("A")), QStringList{"3 x 10"});
    // Deleting it again reverses nothing.
    EXPECT_EQ(deleteDocument(*db, DocKind::Out, s.number, std::nullopt).status, WriteStatus::Gone);
    EXPECT_EQ(colAll(QStringLiteral("A")), 30);
}

TEST_F(StoreDocumentsTest, BelowZeroIsReported)
{
    addItem(QStringLiteral("A"), 1, 6);
    addRemnant(QStringLiteral("A"), 6, 1);
    const WriteOutcome s = saveNew(DocKind::Out, {line("A", 2, 6)});
    ASSERT_EQ(s.status, WriteStatus::Done);
    ASSERT_EQ(s.belowZero.size(), 2);
    EXPECT_EQ(s.belowZero[0].value, -1);
    EXPECT_EQ(s.belowZero[1].value, -6);
    // Deleting a goods-in document that stocked what went out takes it below zero as well.
    db->execute(QStringLiteral("DELETE FROM doc_out_h"));
    db->execute(QStringLiteral("DELETE FROM doc_out_list"));
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    const WriteOutcome in = saveNew(DocKind::In, {line("K", 1, 4, "kg")});
    saveNew(DocKind::Out, {line("K", 1, 3, "kg")});
    const WriteOutcome d = deleteDocument(*db, DocKind::In, in.number, std::nullopt);
    ASSERT_EQ(d.belowZero.size(), 1);
    EXPECT_EQ(d.belowZero[0].nom_N, QStringLiteral("K"));
    EXPECT_EQ(d.belowZero[0].value, -3);
}

TEST_F(StoreDocumentsTest, MissingItemIsRecreatedAtLoad)
{
    struct Case {
        const char* cod_m;
        int f_razb;
    };
    int n = 0;
    for (Case c : {Case{"m", 1}, Case{"mm", 1}, Case{"M", 0}, Case{"kg", 0}}) {
        SCOPED_TRACE(c.cod_m);
        ++n;
        const QString nom = QStringLiteral("X\"%1").arg(n);  // any character is stored as it stands
        insertLine(*db, DocKind::In, DocLine{n, nom, 2, 1.5, QString::fromLatin1(c.cod_m)});
        const LoadedDocument d = loadDocument(*db, DocKind::In, n, [] { return StickLengths{6500, 250}; });
        EXPECT_EQ(d.recreated, QStringList{nom});
        ASSERT_EQ(d.lines.size(), 1);
        EXPECT_EQ(d.lines[0].f_razb, c.f_razb);
        const auto item = readNomen(*db, nom);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Name, QString());
        EXPECT_EQ(item->f_razb, c.f_razb);
        EXPECT_EQ(item->max_size, 6500);
        EXPECT_EQ(item->min_size, 250);
        EXPECT_EQ(item->col_all, 0);
        EXPECT_TRUE(loadDocument(*db, DocKind::In, n, [] { return StickLengths{6500, 250}; }).recreated.isEmpty());
    }
}

TEST_F(StoreDocumentsTest, ReadOnlyStoreStillShowsLinesOfMissingItems)
{
    insertLine(*db, DocKind::Out, DocLine{4, "GONE", 2, 1.5, "m"});
    auto ro = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    const LoadedDocument d = loadDocument(*ro, DocKind::Out, 4, [] { return StickLengths{6000, 300}; });
    EXPECT_TRUE(d.recreated.isEmpty());
    EXPECT_FALSE(d.recreateError.isEmpty());
    ASSERT_EQ(d.lines.size(), 1);
    EXPECT_EQ(d.lines[0].line.nom_N, QStringLiteral("GONE"));
    EXPECT_FALSE(readNomen(*db, "GONE"));
}

TEST_F(StoreDocumentsTest, ChangedOrDeletedElsewhereIsRefused)
{
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    const WriteOutcome s = saveNew(DocKind::In, {line("K", 1, 5, "kg")});
    const std::optional<DocSnapshot> loaded = s.stored;
    // Another station changes the document.
    auto other = vx::db::Database::open(path);
    SaveRequest r;
    r.kind = DocKind::In;
    r.isNew = false;
    r.number = s.number;
    r.loaded = loaded;
    r.date = loaded->header.Date;
    r.lines = {line("K", 1, 7, "kg")};
    EXPECT_EQ(saveDocument(*other, r).status, WriteStatus::Done);
    const QStringList before = dump();
    r.lines = {line("K", 1, 1, "kg")};
    EXPECT_EQ(saveDocument(*db, r).status, WriteStatus::Changed);
    EXPECT_EQ(deleteDocument(*db, DocKind::In, s.number, loaded).status, WriteStatus::Changed);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(colAll(QStringLiteral("K")), 7);
    // ... then deletes it.
    EXPECT_EQ(deleteDocument(*other, DocKind::In, s.number, readSnapshot(*other, DocKind::In, s.number)).status,
              WriteStatus::Done);
    r.loaded = readSnapshot(*db, DocKind::In, s.number);
    EXPECT_EQ(saveDocument(*db, r).status, WriteStatus::Gone);
    EXPECT_EQ(deleteDocument(*db, DocKind::In, s.number, loaded).status, WriteStatus::Gone);
    EXPECT_EQ(colAll(QStringLiteral("K")), 0);
}

TEST_F(StoreDocumentsTest, TwoStationsNumberApart)
{
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    auto other = vx::db::Database::open(path);
    for (int n : {1, 2, 5})
        insertHeader(*db, DocKind::In, DocHeader{n, QString()});
    // Both show 6 at New ...
    EXPECT_EQ(nextDocNumber(*db, DocKind::In), 6);
    EXPECT_EQ(nextDocNumber(*other, DocKind::In), 6);
    // ... and store 6 and 7, each with its own lines.
    SaveRequest a;
    a.kind = DocKind::In;
    a.lines = {line("K", 1, 2, "kg")};
    SaveRequest b = a;
    b.lines = {line("K", 1, 3, "kg")};
    EXPECT_EQ(saveDocument(*db, a).number, 6);
    EXPECT_EQ(saveDocument(*other, b).number, 7);
    EXPECT_EQ(readLines(*db, DocKind::In, 6).value(0).razm, 2);
    EXPECT_EQ(readLines(*db, DocKind::In, 7).value(0).razm, 3);
    EXPECT_EQ(colAll(QStringLiteral("K")), 5);
}

TEST_F(StoreDocumentsTest, LockedOrReadOnlyStoreWritesNothing)
{
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    const WriteOutcome s = saveNew(DocKind::In, {line("K", 1, 5, "kg")});
    const QStringList before = dump();
    {
        auto other = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadWrite, 0);
        auto tx = other->transaction();  // holds the write lock
        db->setBusyTimeout(0);
        EXPECT_EQ(saveNew(DocKind::In, {line("K", 1, 1, "kg")}).status, WriteStatus::Locked);
        EXPECT_EQ(deleteDocument(*db, DocKind::In, s.number, std::nullopt).status, WriteStatus::Locked);
    }
    auto ro = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    SaveRequest r;
    r.lines = {line("K", 1, 1, "kg")};
    EXPECT_EQ(saveDocument(*ro, r).status, WriteStatus::Locked);
    EXPECT_EQ(deleteDocument(*ro, DocKind::In, s.number, std::nullopt).status, WriteStatus::Locked);
    EXPECT_EQ(dump(), before);
}

// Whichever write of a save or a delete fails, every store table is as it was.
TEST_F(StoreDocumentsTest, AnyFailedWriteLeavesTheStoreAsItWas)
{
    addItem(QStringLiteral("A"), 1, 20);
    addRemnant(QStringLiteral("A"), 2, 3);
    addItem(QStringLiteral("K"), 0, 4, QStringLiteral("kg"));
    const QList<DocLine> lines = {line("A", 2, 2), line("K", 1, 1.5, "kg"), line("A", 1, 4.5)};
    std::map<DocKind, int32_t> stored;
    for (DocKind k : {DocKind::In, DocKind::Out})
        stored[k] = saveNew(k, lines).number;

    struct Step {
        const char* name;
        std::function<WriteOutcome()> run;
    };
    std::vector<Step> steps;
    for (DocKind k : {DocKind::In, DocKind::Out}) {
        const bool in = k == DocKind::In;
        steps.push_back({in ? "new in" : "new out", [this, k, lines] { return saveNew(k, lines); }});
        steps.push_back({in ? "resave in" : "resave out",
                         [this, k, &stored] { return resave(k, stored[k], {line("A", 1, 2), line("K", 1, 3, "kg")}); }});
        steps.push_back({in ? "delete in" : "delete out", [this, k, &stored] {
                             return deleteDocument(*db, k, stored[k], readSnapshot(*db, k, stored[k]));
                         }});
    }
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // How many writes the step makes, undone at once.
        int64_t writes = 0;
        {
            auto probe = db->transaction();
            vx::db::failNthWrite(0);
            vx::db::failNthWrite(int64_t(1) << 40);
            const WriteOutcome ok = s.run();
            writes = vx::db::writesCounted();
            vx::db::failNthWrite(0);
            ASSERT_EQ(ok.status, WriteStatus::Done);
        }
        ASSERT_GT(writes, 3);
        const QStringList before = dump();
        for (int64_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE(n);
            vx::db::failNthWrite(n);
            const WriteOutcome o = s.run();
            vx::db::failNthWrite(0);
            EXPECT_EQ(o.status, WriteStatus::Failed);
            EXPECT_FALSE(o.error.isEmpty());
            EXPECT_EQ(dump(), before);
        }
    }
}

// From empty stock, any series of saves, re-saves and deletes leaves each
// total and remnant count equal to the sum of the stored lines.
TEST_F(StoreDocumentsTest, StockIsTheSumOfTheStoredLines)
{
    const QStringList items = {"A", "B", "K", "L"};
    addItem("A", 1);
    addItem("B", 1);
    addItem("K", 0, 0, "kg");
    addItem("L", 0, 0, "kg");
    QRandomGenerator rng(55);
    auto amount = [&] { return rng.bounded(1, 5000) / 1000.0; };  // up to 3 decimals
    auto randomLines = [&] {
        QList<DocLine> out;
        const int n = rng.bounded(0, 5);
        for (int i = 0; i < n; ++i) {
            const QString it = items[rng.bounded(4)];
            if (it == "A" || it == "B")
                out << line(it, rng.bounded(1, 4), rng.bounded(1, 5) * 0.5 + (rng.bounded(2) ? 0.125 : 0));
            else
                out << line(it, 1, amount(), "kg");
        }
        return out;
    };
    for (int step = 0; step < 60; ++step) {
        const DocKind kind = rng.bounded(2) ? DocKind::In : DocKind::Out;
        const QList<DocHeader> headers = readHeaders(*db, kind);
        const int what = headers.isEmpty() ? 0 : rng.bounded(3);
        if (what == 0) {
            ASSERT_EQ(saveNew(kind, randomLines()).status, WriteStatus::Done);
        } else {
            const int32_t n = headers[rng.bounded(int(headers.size()))].number;
            const WriteOutcome o = what == 1 ? resave(kind, n, randomLines())
                                             : deleteDocument(*db, kind, n, readSnapshot(*db, kind, n));
            ASSERT_EQ(o.status, WriteStatus::Done);
        }
    }
    // The sums of the stored lines.
    std::map<QString, double> totals;
    std::map<std::pair<QString, double>, double> pieces;
    for (DocKind kind : {DocKind::In, DocKind::Out}) {
        const double sign = kind == DocKind::In ? 1 : -1;
        for (const DocHeader& h : readHeaders(*db, kind))
            for (const DocLine& l : readLines(*db, kind, h.number)) {
                totals[l.nom_N] += sign * l.Col * l.razm;
                if (l.nom_N == "A" || l.nom_N == "B")
                    pieces[{l.nom_N, l.razm}] += sign * l.Col;
            }
    }
    for (const QString& it : items)
        EXPECT_EQ(colAll(it), vx::vb::Round(totals[it], 3)) << it.toStdString();
    int rows = 0;
    for (const QString& it : {QStringLiteral("A"), QStringLiteral("B")})
        for (const RazbColRow& r : readRazbCol(*db, it)) {
            ++rows;
            EXPECT_EQ(r.Col, (pieces[{it, r.razm}])) << it.toStdString() << ' ' << r.razm;
        }
    int expectedRows = 0;
    for (const auto& [k, v] : pieces)
        expectedRows += v != 0;
    EXPECT_EQ(rows, expectedRows);
}

}  // namespace documents_test
}  // namespace vx::store::test

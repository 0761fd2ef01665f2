// The store documents of a cutting plan, the new-bar counts of the
// materials sheet and the give-back of an outgoing document.

#include "store_fixture.h"

#include "common/common_fixture.h"
#include "platform/db/write_fault.h"
#include "store/documents/store_documents.h"
#include "store/plan/plan_documents.h"

#include <QFile>
#include <QSet>
#include <algorithm>

namespace vx::store::test {
namespace plan_documents_test {

struct Bar {
    const char* s0;
    double a3, a0;
};
struct Material {
    const char* s0;
    const char* s1;
    QVariant a0;
    const char* s4;
    QVariant a7;
    const char* s7;
};

class PlanDocumentsTest : public StoreFixture {
protected:
    vx::test::CommonFixture f;
    std::unique_ptr<vx::db::Database> work;
    QStringList locked;   // the selections the lock was asked for
    bool lockOk = true;
    QSet<QString> lockSet;  // the selections locked, as the offers database keeps them
    // A run stopped at a step, as a killed program stops: each store write
    // and the lock's commit are steps.
    struct Killed {};
    int64_t steps = 0;
    int64_t killAt = 0;  // 0: never
    void step()
    {
        if (++steps == killAt)
            throw Killed{};
    }

    void SetUp() override
    {
        StoreFixture::SetUp();
        const QString workPath = folder.filePath(QStringLiteral("plan_work.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        for (int n : {67, 68, 71, 72, 73, 74, 75})
            vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Print_Rep"), n, {QStringLiteral("<%1>").arg(n)});
        vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Print_Rep"), 76, {QStringLiteral("<76 %1 %2 %3>")});
        f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
    }
    void TearDown() override
    {
        vx::db::failNthWrite(0);
        vx::db::observeWrites({});
    }

    void bars(const char* table, std::initializer_list<Bar> rows)
    {
        for (const Bar& b : rows)
            work->execute(QStringLiteral("INSERT INTO %1 (s0, a3, a0) VALUES (?, ?, ?)").arg(QLatin1String(table)),
                          {QString::fromUtf8(b.s0), b.a3, b.a0});
    }
    void materials(std::initializer_list<Material> rows)
    {
        for (const Material& m : rows)
            work->execute(QStringLiteral("INSERT INTO ReportTotal (s0, s1, a0, s4, a7, s7) VALUES (?, ?, ?, ?, ?, ?)"),
                          {QString::fromUtf8(m.s0), QString::fromUtf8(m.s1), m.a0, QString::fromUtf8(m.s4), m.a7,
                           QString::fromUtf8(m.s7)});
    }
    FillScladDocInput input(int16_t fromOrder)
    {
        FillScladDocInput in;
        in.From_Order = fromOrder;
        in.lenStick = QStringLiteral("6000");
        in.minStick = QStringLiteral("300");
        in.ReportTitle = QStringLiteral("Order 7: offers 12, 13");
        in.selection = QStringLiteral("  12;13  ");
        in.today = QDate(2026, 3, 5);
        return in;
    }
    FillScladDocResult fill(const FillScladDocInput& in)
    {
        return FillScladDoc(*work, *db, in,
                            [this](const QString& sel, QString& error) {
                                locked << sel;
                                if (!lockOk) {
                                    error = QStringLiteral("offers database locked");
                                    return false;
                                }
                                step();
                                lockSet.insert(sel);
                                step();
                                return true;
                            },
                            *f.log);
    }
    QStringList lines(DocKind kind, int32_t number)
    {
        QStringList out;
        for (const DocLine& l : readLines(*db, kind, number))
            out << QStringLiteral("%1 %2 x %3 %4").arg(l.nom_N).arg(l.Col).arg(l.razm).arg(l.cod_m);
        return out;
    }
    QString logText() const { return f.log->debugForm().lines().join(u'\n'); }
    QStringList workDump()
    {
        QStringList out;
        auto rs = work->openRecordset(QStringLiteral("SELECT s0, s8, a8, a9 FROM ReportTotal ORDER BY rowid"),
                                      vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1|%2|%3|%4").arg(rs->value(0).toString(), rs->value(1).toString(),
                                                     rs->value(2).toString(), rs->value(3).toString());
        return out;
    }
    // A production order: two profiles cut (one new to the store, made from
    // its base item), remnants, and three materials of the sheet.
    void orderFixture()
    {
        addItem(QStringLiteral("P1(white)"), 1, 12);                    // 2 bars of 6 m in stock
        addRemnant(QStringLiteral("P1(white)"), 6, 2);
        addItem(QStringLiteral("P2"), 0, 0, QStringLiteral("m"), QStringLiteral("Frame P2"), 6500);  // base of P2(red)
        addItem(QStringLiteral("K1"), 0, 10, QStringLiteral("kg"));
        addItem(QStringLiteral("S1"), 0, 100, QStringLiteral("n"));
        bars("Report", {{"P1(white)", 6000, 500}, {"P1(white)", 6000, 299}, {"P1(white)", 1234, 0}});
        bars("Report0", {{"P2(red)", 6500, 300}, {"P2(red)", 6500, 300}, {"P2(red)", 6500, 300}});
        materials({
            {"P1(white)", "Profile P1", 3.0, "m", 13.234, "m"},  // cut in the plan: no line
            {"K1", "Glue", 2.341, "kg", 9.0, "l"},               // kept in kg: a0, rounded up at 2
            {"S1", "Screws", 2.31, "pcs", 41.2, "n"},            // kept in n, not pcs: a7 with "n", up at 0 decimals
            {"G9", "Gasket", 4.0, "m", 7.5, "m"},                 // new item in s7 = s4: a0
        });
    }
};

TEST_F(PlanDocumentsTest, OrderRunRowByRow)
{
    orderFixture();
    const FillScladDocResult r = fill(input(-1));
    ASSERT_EQ(r.result, 0) << logText().toStdString();
    EXPECT_EQ(r.outNumber, 1);
    EXPECT_EQ(r.inNumber, 1);
    EXPECT_EQ(r.createdItems, (QStringList{"G9", "P2(red)"}));

    EXPECT_EQ(lines(DocKind::Out, 1), (QStringList{"K1 1 x 2.35 kg", "S1 1 x 42 n", "G9 1 x 4 m",
                                                   "P1(white) 1 x 1.234 m", "P1(white) 2 x 6 m", "P2(red) 6 x 6.5 m"}));
    // offcuts: 500 kept, 299 and 0 dropped (below 300); P2(red)'s 300 kept at its base's 300
    EXPECT_EQ(lines(DocKind::In, 1), (QStringList{"P1(white) 1 x 0.5 m", "P2(red) 6 x 0.3 m"}));

    const DocHeader out = *readHeader(*db, DocKind::Out, 1);
    EXPECT_EQ(out.Date, "05.03.2026");
    EXPECT_EQ(out.comment, "<67>Order 7: offers 12, 13");
    EXPECT_EQ(out.profil, "Order 7: offers 12, 13");

    const NomenRow p2 = *readNomen(*db, QStringLiteral("P2(red)"));
    EXPECT_EQ(p2.Name, "Frame P2");
    EXPECT_EQ(p2.f_razb, 1);  // bars pass: by pieces whatever the base says
    EXPECT_EQ(p2.max_size, 6500);
    const NomenRow g9 = *readNomen(*db, QStringLiteral("G9"));
    EXPECT_EQ(g9.Name, "Gasket");
    EXPECT_EQ(g9.f_razb, 0);
    EXPECT_EQ(g9.cod_m, "m");

    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("P1(white)")), 12 - 12 - 1.234 + 0.5);
    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("K1")), 10 - 2.35);
    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("S1")), 100 - 42);
    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("P2(red)")), -39 + 1.8);
    // the 6 m row emptied and purged; the 1.234 m remnant taken below zero
    EXPECT_EQ(remnants(QStringLiteral("P1(white)")), (QStringList{"1.234 x -1", "0.5 x 1"}));
    EXPECT_EQ(remnants(QStringLiteral("P2(red)")), (QStringList{"6.5 x -6", "0.3 x 6"}));
    EXPECT_EQ(locked, QStringList{"12;13"});
    EXPECT_FALSE(r.belowZero.isEmpty());
    EXPECT_TRUE(logText().contains("<72>1<73>")) << logText().toStdString();
    EXPECT_TRUE(logText().contains("P2(red)<68>"));
}

TEST_F(PlanDocumentsTest, PlanEdges)
{
    struct Case {
        const char* name;
        int16_t fromOrder;
        std::vector<Bar> report;
        int16_t result;
        int32_t outNumber, inNumber;
        QStringList outLines, inLines;
        int locks;
    };
    const std::vector<Case> cases = {
        {"window, empty plan", 0, {}, 0, 0, 0, {}, {}, 0},
        {"order without bars: empty header, lock", -1, {}, 0, 1, 0, {}, {}, 1},
        {"no offcut long enough: empty incoming", 0, {{"A", 6000, 299}}, 0, 1, 1, {"A 1 x 6 m"}, {}, 0},
        {"exactly min_size kept", 0, {{"A", 6000, 300}}, 0, 1, 1, {"A 1 x 6 m"}, {"A 1 x 0.3 m"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"nomen", "razb_col", "doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list"})
            db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        work->execute(QStringLiteral("DELETE FROM Report"));
        locked.clear();
        addItem(QStringLiteral("A"), 1, 0);
        addItem(QStringLiteral("K"), 0, 5, QStringLiteral("kg"));
        materials({{"K", "Glue", 1.0, "kg", 1.0, "kg"}});
        for (const Bar& b : c.report)
            bars("Report", {b});
        const FillScladDocResult r = fill(input(c.fromOrder));
        work->execute(QStringLiteral("DELETE FROM ReportTotal"));
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.outNumber, c.outNumber);
        EXPECT_EQ(r.inNumber, c.inNumber);
        EXPECT_EQ(readHeaders(*db, DocKind::Out).size(), c.outNumber ? 1 : 0);
        EXPECT_EQ(readHeaders(*db, DocKind::In).size(), c.inNumber ? 1 : 0);
        EXPECT_EQ(lines(DocKind::Out, 1), c.outLines);
        EXPECT_EQ(lines(DocKind::In, 1), c.inLines);
        EXPECT_EQ(locked.size(), c.locks);
        EXPECT_EQ(colAll(QStringLiteral("K")), 5);  // an order without bars gets no material lines
    }
}

TEST_F(PlanDocumentsTest, UnitStopGivesTheDocumentBackAndKeepsNewItems)
{
    addItem(QStringLiteral("A"), 1, 12);
    addRemnant(QStringLiteral("A"), 6, 2);
    addItem(QStringLiteral("B"), 0, 0, QStringLiteral("M"));  // an upper-case M stops too
    addItem(QStringLiteral("Z"), 0, 0, QStringLiteral("pcs"), QStringLiteral("Base Z"));
    for (const char* stopper : {"B", "Z(blue)"}) {
        SCOPED_TRACE(stopper);
        work->execute(QStringLiteral("DELETE FROM Report"));
        bars("Report", {{"A", 6000, 500}, {stopper, 6000, 500}});
        const QStringList before = dump();
        const FillScladDocResult r = fill(input(-1));
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.outNumber, 0);
        EXPECT_TRUE(locked.isEmpty());
        QStringList after = dump();
        if (QString::fromUtf8(stopper) == "Z(blue)") {
            // the new item of the base item's unit stays
            EXPECT_EQ(readNomen(*db, QStringLiteral("Z(blue)"))->cod_m, "pcs");
            after.erase(std::remove_if(after.begin(), after.end(),
                                       [](const QString& l) { return l.startsWith("nomen:Z(blue)|"); }),
                        after.end());
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(logText().contains(QStringLiteral("<71>") + QString::fromUtf8(stopper))) << logText().toStdString();
    }
}

// A write that fails on the way to the unit stop leaves the store as it
// was; one that fails while the document is given back is told as the
// give-back's own error before the run's.
TEST_F(PlanDocumentsTest, FailedGiveBackIsToldAsItsOwn)
{
    addItem(QStringLiteral("A"), 1, 12);
    addRemnant(QStringLiteral("A"), 6, 2);
    addItem(QStringLiteral("B"), 0, 0, QStringLiteral("M"));
    bars("Report", {{"A", 6000, 500}, {"A", 6000, 1234}, {"B", 6000, 500}});
    const QStringList before = dump();
    QList<int64_t> toldAsGiveBack;
    int64_t failed = 0;
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        const qsizetype logged = f.log->debugForm().lines().size();
        vx::db::failNthWrite(n);
        const FillScladDocResult r = fill(input(-1));
        vx::db::failNthWrite(0);
        if (r.result == -1)
            break;
        ASSERT_LT(n, 200);
        failed = n;
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(locked.isEmpty());
        const QStringList now = f.log->debugForm().lines();
        const QStringList since = now.first(now.size() - logged);
        if (since.filter(QStringLiteral("Error p_Back_Col_IN_Sclad")).size() == 1)
            toldAsGiveBack << n;
        EXPECT_EQ(since.filter(QStringLiteral("Error FillScladDoc :")).size(), 1) << since.join(u'\n').toStdString();
    }
    // The give-back's writes are the last of the run: a tail of the failures.
    ASSERT_FALSE(toldAsGiveBack.isEmpty());
    EXPECT_EQ(toldAsGiveBack.last(), failed);
    EXPECT_EQ(toldAsGiveBack.size(), toldAsGiveBack.last() - toldAsGiveBack.first() + 1);
    EXPECT_GT(toldAsGiveBack.first(), 1);
}

TEST_F(PlanDocumentsTest, BadInputWritesNothing)
{
    orderFixture();
    struct Case {
        const char* name;
        std::function<void(FillScladDocInput&)> edit;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"stick length no number", [](FillScladDocInput& in) { in.lenStick = QStringLiteral("six"); }, [] {}},
        {"min stick beyond 16 bits", [](FillScladDocInput& in) { in.minStick = QStringLiteral("40000"); }, [] {}},
        {"empty chosen quantity", [](FillScladDocInput&) {},
         [this] { materials({{"K1", "Glue", QVariant(), "kg", 1.0, "kg"}}); }},
        {"unit longer than its column", [](FillScladDocInput&) {},
         [this] { materials({{"N7", "New", 1.0, "kg", 1.0, "metres"}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        FillScladDocInput in = input(-1);
        c.edit(in);
        const QStringList before = dump();
        const qsizetype logged = f.log->debugForm().lines().size();
        EXPECT_EQ(fill(in).result, 1);
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(locked.isEmpty());
        EXPECT_GT(f.log->debugForm().lines().size(), logged);
        EXPECT_TRUE(logText().contains("Error FillScladDoc :"));
        work->execute(QStringLiteral("DELETE FROM ReportTotal WHERE s0 IN ('N7') OR a0 IS NULL"));
    }
}

TEST_F(PlanDocumentsTest, EveryFailedWriteLeavesTheStoreAsItWas)
{
    orderFixture();
    const QStringList before = dump();
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        vx::db::failNthWrite(n);
        const FillScladDocResult r = fill(input(-1));
        vx::db::failNthWrite(0);
        if (r.result == 0) {
            EXPECT_GT(n, 10);
            break;
        }
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(locked.isEmpty());
        ASSERT_LT(n, 500);
    }
}

TEST_F(PlanDocumentsTest, FailedLockNamesTheDocumentsAndRunsAfterCommit)
{
    orderFixture();
    lockOk = false;
    const FillScladDocResult r = fill(input(-1));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(readHeaders(*db, DocKind::Out).size(), 1);  // the store's own part stands
    EXPECT_TRUE(logText().contains("offers database locked (documents made: 1, 1)")) << logText().toStdString();
}

// An order whose run stopped at any step of its store part, a write, the
// notices, the lock or after it, is posted once with its modules locked when
// it is run again.
TEST_F(PlanDocumentsTest, OrderStoppedAtAnyStepIsPostedOnceWithItsLocks)
{
    orderFixture();
    db.reset();
    const QString pristine = folder.filePath(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(path, pristine));
    auto restore = [&] {
        db.reset();
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        db = vx::db::Database::open(path);
        lockSet.clear();
    };
    restore();
    vx::db::observeWrites([this](int64_t) { step(); });
    steps = 0;
    ASSERT_EQ(fill(input(-1)).result, 0);
    const QStringList posted = dump();
    const int64_t total = steps;
    // The message log keeps whatever stops its own writes to itself: a stop
    // there is no stop of the run.
    int kills = 0;
    for (int64_t k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        restore();
        steps = 0;
        killAt = k;
        bool killed = false;
        try {
            fill(input(-1));
        } catch (const Killed&) {
            killed = true;
        }
        killAt = 0;
        if (!killed)
            continue;
        ++kills;
        const FillScladDocResult again = fill(input(-1));
        EXPECT_EQ(again.result, 0) << logText().toStdString();
        EXPECT_EQ(again.outNumber, 1);
        EXPECT_EQ(again.inNumber, 1);
        EXPECT_EQ(dump(), posted);
        EXPECT_EQ(lockSet, QSet<QString>{"12;13"});
    }
    EXPECT_GT(kills, 10);
}

// A posting whose lock failed is locked by the next run of its order, which
// posts nothing; a run sharing some of its modules is refused.
TEST_F(PlanDocumentsTest, PostedOrderIsNotPostedAgain)
{
    orderFixture();
    lockOk = false;
    EXPECT_EQ(fill(input(-1)).result, 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM order_posting")).toInt(), 1);
    lockOk = true;
    struct Case {
        const char* name;
        const char* selection;
        int16_t result;
        QSet<QString> locks;
    };
    const std::vector<Case> cases = {
        {"another order: posted, the earlier one locked first", "14", 0, {"12;13", "14"}},
        {"sharing a module of offer 13", "13(2); 15", 1, {"12;13"}},
        {"the same order, blanks aside", " 12; 13", 0, {"12;13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the posting whose lock failed.
        db->execute(QStringLiteral("DELETE FROM doc_out_h WHERE doc_out_N > 1"));
        db->execute(QStringLiteral("DELETE FROM doc_out_list WHERE doc_out_N > 1"));
        db->execute(QStringLiteral("DELETE FROM doc_in_h WHERE doc_in_N > 1"));
        db->execute(QStringLiteral("DELETE FROM doc_in_list WHERE doc_in_N > 1"));
        if (!db->scalar(QStringLiteral("SELECT count(*) FROM order_posting")).toInt())
            db->execute(QStringLiteral("INSERT INTO order_posting (selection, doc_out_N, doc_in_N) VALUES ('12;13', 1, 1)"));
        lockSet.clear();
        FillScladDocInput in = input(-1);
        in.selection = QString::fromLatin1(c.selection);
        const FillScladDocResult r = fill(in);
        EXPECT_EQ(r.result, c.result) << logText().toStdString();
        if (c.result == 0)
            EXPECT_EQ(r.outNumber, c.locks.size() == 2 ? 2 : 1);
        EXPECT_EQ(lockSet, c.locks);
        EXPECT_EQ(readHeaders(*db, DocKind::Out).size(), c.locks.size() == 2 ? 2 : 1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM order_posting")).toInt(), 0);
    }
    EXPECT_TRUE(logText().contains("modules of this order were posted already (documents made: 1, 1)"))
        << logText().toStdString();
}

// A recorded posting whose documents the user deleted is not answered with
// them: with both gone the order is posted anew and locked; with one left
// it is refused, saying which document to delete, and nothing is locked.
TEST_F(PlanDocumentsTest, RecordedPostingWhoseDocumentsAreGone)
{
    orderFixture();
    lockOk = false;
    ASSERT_EQ(fill(input(-1)).result, 1);
    const QStringList posted = dump();
    lockOk = true;
    auto withoutRecord = [](QStringList d) {
        d.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("order_posting:")); });
        return d;
    };
    auto remove = [&](DocKind kind) {
        ASSERT_EQ(deleteDocument(*db, kind, 1, readSnapshot(*db, kind, 1)).status, WriteStatus::Done);
    };

    // One of the two deleted: refused, nothing posted or locked.
    remove(DocKind::Out);
    const QStringList partly = dump();
    locked.clear();
    EXPECT_EQ(fill(input(-1)).result, 1);
    EXPECT_TRUE(locked.isEmpty());
    EXPECT_TRUE(lockSet.isEmpty());
    EXPECT_EQ(dump(), partly);
    EXPECT_TRUE(logText().contains("delete the goods-in document 1 too")) << logText().toStdString();

    // Another order meanwhile: the earlier posting is not locked without its documents.
    FillScladDocInput other = input(-1);
    other.selection = QStringLiteral("14");
    db->execute(QStringLiteral("INSERT INTO order_posting (selection, doc_out_N, doc_in_N) VALUES ('15', 7, 0)"));
    EXPECT_EQ(fill(other).result, 0) << logText().toStdString();
    EXPECT_EQ(lockSet, QSet<QString>{"14"});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM order_posting WHERE selection = '15'")).toInt(), 0);
    for (DocKind k : {DocKind::Out, DocKind::In})
        for (const DocHeader& h : readHeaders(*db, k))
            if (h.number != 1 || k == DocKind::Out)
                ASSERT_EQ(deleteDocument(*db, k, h.number, std::nullopt).status, WriteStatus::Done);
    lockSet.clear();

    // Both deleted: the order is posted anew, as the first time, and locked.
    remove(DocKind::In);
    const FillScladDocResult again = fill(input(-1));
    EXPECT_EQ(again.result, 0) << logText().toStdString();
    EXPECT_EQ(again.outNumber, 1);
    EXPECT_EQ(again.inNumber, 1);
    EXPECT_EQ(lockSet, QSet<QString>{"12;13"});
    EXPECT_EQ(withoutRecord(dump()), withoutRecord(posted));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM order_posting")).toInt(), 0);
}

// Documents the user entered after deleting a recorded posting's documents
// get their numbers again; they are no part of the posting: the order is
// posted anew and locked, and the user's documents stay as they are.
TEST_F(PlanDocumentsTest, DocumentsOfTheUserUnderARecordedNumberAreNotThePostings)
{
    orderFixture();
    addItem(QStringLiteral("U"), 0, 50, QStringLiteral("kg"));
    lockOk = false;
    ASSERT_EQ(fill(input(-1)).result, 1);
    auto stock = [this] {
        QStringList d = dump();
        d.removeIf([](const QString& l) {
            return !(l.startsWith(QStringLiteral("nomen:")) || l.startsWith(QStringLiteral("razb_col:"))) ||
                   l.startsWith(QStringLiteral("nomen:U|"));
        });
        return d;
    };
    const QStringList posted = stock();
    const QStringList outLines = lines(DocKind::Out, 1);
    const QStringList inLines = lines(DocKind::In, 1);
    lockOk = true;
    for (DocKind k : {DocKind::Out, DocKind::In})
        ASSERT_EQ(deleteDocument(*db, k, 1, readSnapshot(*db, k, 1)).status, WriteStatus::Done);
    db.reset();
    const QString deleted = folder.filePath(QStringLiteral("deleted.mdb"));
    ASSERT_TRUE(QFile::copy(path, deleted));

    struct Case {
        const char* name;
        std::vector<DocKind> entered;
    };
    const std::vector<Case> cases = {
        {"a goods-out and a goods-in entered", {DocKind::Out, DocKind::In}},
        {"a goods-out entered", {DocKind::Out}},
        {"a goods-in entered", {DocKind::In}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(deleted, path));
        db = vx::db::Database::open(path);
        lockSet.clear();
        for (DocKind k : c.entered) {
            SaveRequest r;
            r.kind = k;
            r.date = QStringLiteral("06.03.2026");
            r.comment = QStringLiteral("mine");
            r.lines = {line(QStringLiteral("U"), 1, 2, QStringLiteral("kg"))};
            const WriteOutcome o = saveDocument(*db, r);
            ASSERT_EQ(o.status, WriteStatus::Done);
            ASSERT_EQ(o.number, 1);  // the number the posting recorded
        }
        const QStringList mine = [&] {
            QStringList d = dump();
            d.removeIf([](const QString& l) { return !l.startsWith(QStringLiteral("doc_")); });
            return d;
        }();
        const FillScladDocResult r = fill(input(-1));
        ASSERT_EQ(r.result, 0) << logText().toStdString();
        const int32_t out = c.entered.size() == 2 || c.entered[0] == DocKind::Out ? 2 : 1;
        const int32_t in = c.entered.size() == 2 || c.entered[0] == DocKind::In ? 2 : 1;
        EXPECT_EQ(r.outNumber, out);
        EXPECT_EQ(r.inNumber, in);
        EXPECT_EQ(lines(DocKind::Out, out), outLines);
        EXPECT_EQ(lines(DocKind::In, in), inLines);
        EXPECT_EQ(stock(), posted);
        double u = 50;
        for (DocKind k : c.entered)
            u += k == DocKind::In ? 2 : -2;
        EXPECT_EQ(colAll(QStringLiteral("U")), u);
        EXPECT_EQ(lockSet, QSet<QString>{"12;13"});
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM order_posting")).toInt(), 0);
        for (const QString& l : mine)
            EXPECT_TRUE(dump().contains(l)) << l.toStdString();
    }
}

// A record table made by an earlier run without marks gets its mark column;
// a record of that run is matched by its numbers alone.
TEST_F(PlanDocumentsTest, RecordTableOfAnEarlierRunGetsItsMark)
{
    orderFixture();
    db->execute(QStringLiteral("CREATE TABLE order_posting (selection TEXT NOT NULL, doc_out_N INTEGER DEFAULT 0, "
                               "doc_in_N INTEGER DEFAULT 0)"));
    db->execute(QStringLiteral("INSERT INTO order_posting VALUES ('15', 7, 0)"));
    insertHeader(*db, DocKind::Out, DocHeader{7, QStringLiteral("01.03.2026")});
    lockOk = false;
    ASSERT_EQ(fill(input(-1)).result, 1);
    EXPECT_TRUE(db->tableDef(QStringLiteral("order_posting")).field(QStringLiteral("mark")));
    lockOk = true;
    const FillScladDocResult r = fill(input(-1));
    EXPECT_EQ(r.result, 0) << logText().toStdString();
    EXPECT_EQ(r.outNumber, 8);
    EXPECT_EQ(lockSet, (QSet<QString>{"15", "12;13"}));  // the earlier record's document 7 is still there
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM order_posting")).toInt(), 0);
}

// A plan's lines are stored as stock keeps them (a bar or offcut of half a
// millimetre as well): deleting its documents in the windows gives stock
// back exactly.
TEST_F(PlanDocumentsTest, PlanLinesAreStoredAsStockKeepsThem)
{
    addItem(QStringLiteral("A"), 1, 0.001);
    addItem(QStringLiteral("K"), 0, 0.001, QStringLiteral("kg"));
    bars("Report", {{"A", 5999.5, 1234.5}});
    materials({{"K", "Glue", 0.0625, "kg", 0.0625, "kg"}});
    const QStringList before = dump();
    const FillScladDocResult r = fill(input(-1));
    ASSERT_EQ(r.result, 0) << logText().toStdString();
    EXPECT_EQ(lines(DocKind::Out, 1), (QStringList{"K 1 x 0.07 kg", "A 1 x 6 m"}));
    EXPECT_EQ(lines(DocKind::In, 1), QStringList{"A 1 x 1.234 m"});
    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("A")), 0.001 - 6 + 1.234);
    for (DocKind k : {DocKind::In, DocKind::Out})
        ASSERT_EQ(deleteDocument(*db, k, 1, readSnapshot(*db, k, 1)).status, WriteStatus::Done);
    QStringList after = dump();
    after.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("order_posting:")); });
    EXPECT_EQ(after, before);
}

// A bar the plan cut from a remnant kept with more decimals than stock keeps
// (an older offcut of 1234.5 mm) takes that remnant's row.
TEST_F(PlanDocumentsTest, BarCutFromAnOlderRemnantTakesItsRow)
{
    addItem(QStringLiteral("A"), 1, 1.2345);
    addRemnant(QStringLiteral("A"), 1.2345, 1);
    bars("Report", {{"A", 1234.5, 0}});
    const FillScladDocResult r = fill(input(0));
    ASSERT_EQ(r.result, 0) << logText().toStdString();
    EXPECT_EQ(lines(DocKind::Out, 1), QStringList{"A 1 x 1.2345 m"});
    EXPECT_TRUE(remnants(QStringLiteral("A")).isEmpty()) << remnants(QStringLiteral("A")).join(", ").toStdString();
    EXPECT_EQ(colAll(QStringLiteral("A")), 0);
    EXPECT_TRUE(r.belowZero.isEmpty());
}

// A plan's lines follow the rule of a document's save: pieces of an older
// offcut (62.5 mm) are taken in any count; a line the store cannot hold
// exactly (an older row kept beyond the millionth) is refused in one
// sentence naming the item, the count and the length, and nothing is posted.
TEST_F(PlanDocumentsTest, PlanLinesFollowTheSavesExactnessRule)
{
    addItem(QStringLiteral("A"), 1, 0.5);
    addRemnant(QStringLiteral("A"), 0.0625, 8);
    bars("Report", {{"A", 62.5, 0}, {"A", 62.5, 0}, {"A", 62.5, 0}});
    FillScladDocResult r = fill(input(0));
    ASSERT_EQ(r.result, 0) << logText().toStdString();
    EXPECT_EQ(lines(DocKind::Out, 1), QStringList{"A 3 x 0.0625 m"});
    EXPECT_EQ(remnants(QStringLiteral("A")), QStringList{"0.0625 x 5"});
    EXPECT_EQ(colAll(QStringLiteral("A")), 5 * 0.0625);

    addItem(QStringLiteral("B"), 1, 0.50026664);
    addRemnant(QStringLiteral("B"), 0.06253333, 8);
    work->execute(QStringLiteral("DELETE FROM Report"));
    bars("Report", {{"B", 62.53333, 0}});
    const QStringList before = dump();
    r = fill(input(0));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(logText().contains(QStringLiteral("<76 B 1 0.06253333>"))) << logText().toStdString();
}

TEST_F(PlanDocumentsTest, SecondStartWhileRunningIsRefused)
{
    orderFixture();
    int16_t nested = 99;
    const FillScladDocResult r = FillScladDoc(*work, *db, input(-1),
                                              [&](const QString&, QString&) {
                                                  nested = FillScladDoc(*work, *db, input(-1), {}, *f.log).result;
                                                  return true;
                                              },
                                              *f.log);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(readHeaders(*db, DocKind::Out).size(), 1);
}

TEST_F(PlanDocumentsTest, CommentCutToItsColumn)
{
    addItem(QStringLiteral("A"), 1, 0);
    bars("Report", {{"A", 6000, 0}});
    FillScladDocInput in = input(0);
    in.ReportTitle = QString(300, u'x');
    ASSERT_EQ(fill(in).result, 0) << logText().toStdString();
    EXPECT_EQ(readHeader(*db, DocKind::Out, 1)->comment.size(), 200);
    EXPECT_EQ(readHeader(*db, DocKind::Out, 1)->profil.size(), 49);
    EXPECT_EQ(readHeader(*db, DocKind::In, 1)->profil.size(), 50);
}

TEST_F(PlanDocumentsTest, PasteOptimaResultCountsNewBarsOnly)
{
    addItem(QStringLiteral("P2"), 1, 0, QStringLiteral("m"), QString(), 6500);
    bars("Report", {{"P1", 6000, 0}, {"P1", 6000, 0}, {"P1", 4000, 0}, {"P2(red)", 6500, 0}, {"R", 2000, 0}});
    bars("Report0", {{"P1", 6000, 0}, {"P1", 6000, 0}, {"P1", 6000, 0}});
    materials({{"P1", "", 0.0, "m", 0.0, "m"}, {"P1", "", 0.0, "m", 0.0, "m"}, {"P2(red)", "", 0.0, "m", 0.0, "m"},
               {"R", "", 0.0, "m", 0.0, "m"}});
    work->execute(QStringLiteral("UPDATE ReportTotal SET s8 = 'x', a8 = NULL, a9 = 9 WHERE s0 = 'R'"));
    work->execute(QStringLiteral("UPDATE ReportTotal SET a8 = NULL WHERE s0 = 'P1'"));
    EXPECT_TRUE(Paste_Optima_Result(*work, db.get(), {true, 6000, 300}, *f.log));
    EXPECT_EQ(workDump(), (QStringList{"P1|m|8|6", "P1|m|8|6", "P2(red)|m|1|6.5", "R|x|0|9"}));
}

TEST_F(PlanDocumentsTest, PasteOptimaResultEmptySheetAndFailure)
{
    bars("Report", {{"P1", 6000, 0}});
    EXPECT_TRUE(Paste_Optima_Result(*work, db.get(), {false, 6000, 300}, *f.log));
    EXPECT_TRUE(workDump().isEmpty());
    materials({{"P1", "", 0.0, "m", 0.0, "m"}, {"P1", "", 0.0, "m", 0.0, "m"}});
    bars("Report", {{"P1", 6000, 0}});
    bars("Report", {{"P1", 5000, 0}});
    const QStringList before = workDump();
    vx::db::failNthWrite(1);
    EXPECT_FALSE(Paste_Optima_Result(*work, db.get(), {false, 6000, 300}, *f.log));
    vx::db::failNthWrite(0);
    EXPECT_EQ(workDump(), before);
    EXPECT_TRUE(logText().contains("Error Paste_Optima_Result:  - "));
}

TEST_F(PlanDocumentsTest, GiveBackAnOutgoingDocument)
{
    addItem(QStringLiteral("A"), 1, 0);
    addItem(QStringLiteral("K"), 0, 1, QStringLiteral("kg"));
    addRemnant(QStringLiteral("A"), 1.5, 1);
    DocHeader h;
    for (int32_t n : {1, 2}) {
        h.number = n;
        insertHeader(*db, DocKind::Out, h);
    }
    h.number = 3;
    h.del_flag = 1;  // marked by a window earlier: deleted with it
    insertHeader(*db, DocKind::Out, h);
    for (const DocLine& l : {DocLine{1, "A", 2, 6, "m", 0}, DocLine{1, "A", 1, 1.5, "m", 0}, DocLine{1, "K", 1, 0.25, "kg", 0},
                             DocLine{1, "Gone", 1, 3, "m", 0}, DocLine{2, "A", 1, 6, "m", 0}})
        insertLine(*db, DocKind::Out, l);

    const QStringList before = dump();
    for (int64_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        vx::db::failNthWrite(n);
        EXPECT_FALSE(p_Back_Col_IN_Sclad(*db, 1, *f.log));
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(), before);
    }
    EXPECT_TRUE(logText().contains("Error p_Back_Col_IN_Sclad"));

    EXPECT_TRUE(p_Back_Col_IN_Sclad(*db, 1, *f.log));
    EXPECT_EQ(remnants(QStringLiteral("A")), (QStringList{"1.5 x 2", "6 x 2"}));  // the 6 m row made again
    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("A")), 13.5);
    EXPECT_DOUBLE_EQ(colAll(QStringLiteral("K")), 1.25);
    EXPECT_FALSE(readNomen(*db, QStringLiteral("Gone")).has_value());
    QList<int32_t> left;
    for (const DocHeader& d : readHeaders(*db, DocKind::Out))
        left << d.number;
    EXPECT_EQ(left, QList<int32_t>{2});
    EXPECT_TRUE(readLines(*db, DocKind::Out, 1).isEmpty());
    EXPECT_EQ(readLines(*db, DocKind::Out, 2).size(), 1);

    // a document without lines: nothing given back, the header goes
    EXPECT_TRUE(p_Back_Col_IN_Sclad(*db, 2, *f.log));
    EXPECT_TRUE(readHeaders(*db, DocKind::Out).isEmpty());
}

}  // namespace plan_documents_test
}  // namespace vx::store::test

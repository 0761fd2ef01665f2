#include "offer_document_fixture.h"

namespace offer_document_test {

namespace {

// Base offer 7 (correction 5): module 1 of count 2 whose groups sum to 100
// with a module cost of 10, module 2 of count 1. Offer 8 (correction 10)
// has the same modules and a cost of its own of 50; offer 9 has module 1
// only, and a module 5 the base offer lacks.
void threeOffers(OfferDocFixture& f)
{
    f.addOffer(7, 5);
    f.addOffer(8, 10, QStringLiteral("Cheaper glass"));
    f.addOffer(9, 0, QStringLiteral("Partial"));
    OfferDocFixture::Module m;
    m.count = 2;
    m.pr = 60;
    m.g = 40;
    f.addModule(7, m);
    m.pr = 50;
    m.g = 50;
    m.statinfo = QStringLiteral("Offer 8 description");
    f.addModule(8, m);
    m.pr = 10;
    m.g = 0;
    m.statinfo = QStringLiteral("Offer 9 description");
    f.addModule(9, m);
    m.id = 5;
    f.addModule(9, m);
    OfferDocFixture::Module m2;
    m2.id = 2;
    m2.pr = 100;
    m2.g = 0;
    f.addModule(7, m2);
    f.addModule(8, m2);
    f.addCost(7, 1, QStringLiteral("Extra"), 10);
    f.addCost(8, 0, QStringLiteral("Delivery"), 50);
}

}  // namespace

TEST(CompareOffers, TableOfThreeOffers)
{
    OfferDocFixture f;
    threeOffers(f);
    const OfferDocumentResult r = f.compare(QStringLiteral("7;8;9"));
    ASSERT_EQ(r.status, DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
    EXPECT_TRUE(f.lines.isEmpty()) << f.logTexts().join(u'\n').toStdString();
    const office::DocTable& t = tableOf(r);
    ASSERT_EQ(t.rows(), 4);     // two base modules, the headings and the totals
    ASSERT_EQ(t.columns(), 5);  // three offers
    EXPECT_TRUE(t.columnWidthsMm.empty());  // no widths of its own
    EXPECT_TRUE(t.borders);
    EXPECT_EQ(t.cellText(0, 0), QString());
    EXPECT_EQ(t.cellText(0, 1), QString());
    EXPECT_EQ(t.cellText(0, 2), QStringLiteral("[174] 7\nSecond floor"));
    EXPECT_EQ(t.cellText(0, 3), QStringLiteral("[174] 8\nCheaper glass"));
    EXPECT_EQ(t.cellText(0, 4), QStringLiteral("[174] 9\nPartial"));
    EXPECT_EQ(t.cellText(1, 1),
              QStringLiteral("[175]1\n[176]2\n[178]1200[179]\n[180]1500[181]\n[186]1.5[183]\n[184]0.3[185]"));
    // (100 + 10) x 1.05 = 115.5 a piece, 231 for two; the cost line at the exact 5 %.
    EXPECT_EQ(t.cellText(1, 2),
              QStringLiteral("Stored description\nExtra: 10.5 EUR\n\n[249]115.5 EUR\n[188]231 EUR"));
    EXPECT_EQ(t.cellText(1, 3), QStringLiteral("Offer 8 description\n\n[249]110 EUR\n[188]220 EUR"));
    EXPECT_EQ(t.cellText(1, 4), QStringLiteral("Offer 9 description\n\n[249]10 EUR\n[188]20 EUR"));
    EXPECT_EQ(t.cellText(2, 2), QStringLiteral("Stored description\n\n[177]105 EUR"));
    EXPECT_EQ(t.cellText(2, 4), QString());  // offer 9 has no module 2
    // Totals: the base offer's areas; offer 8's own 50 at 10 % adds 55;
    // offer 9 counts its module 1 only, not the module 5 the base lacks.
    EXPECT_EQ(t.cellText(3, 1), QStringLiteral("[186]4.5[185]\n[187]0.9[185]"));
    EXPECT_EQ(t.cellText(3, 2), QStringLiteral("\n[188]336 EUR"));
    EXPECT_EQ(t.cellText(3, 3), QStringLiteral("Delivery: 55 EUR\n\n[188]385 EUR"));
    EXPECT_EQ(t.cellText(3, 4), QStringLiteral("[188]20 EUR"));
    for (int row = 1; row <= 2; ++row)
        EXPECT_EQ(picturesIn(t, row, 0), 1);
    EXPECT_EQ(outline(*r.document).first(), QStringLiteral("[277]: Stored client "));
    // Only the base offer's modules are opened, between keeping and putting back.
    EXPECT_EQ(f.host.calls, QStringList({"keep", "block", "open 7/1", "draw 2 11 view 3", "picture 1,0 4300 1",
                                         "open 7/2", "draw 2 11 view 3", "picture 2,0 4300 2", "putBack",
                                         "unblock"}));
}

TEST(CompareOffers, TwoOffersReadBack)
{
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind);
        OfferDocFixture f;
        threeOffers(f);
        f.addTemplate(QStringLiteral("OffersComp"), QStringLiteral("Comparison\nTail one\nTail two\nTail three\n"), kind);
        const OfferDocumentResult r = f.compare(QStringLiteral("7;8"), kind);
        ASSERT_EQ(r.status, DocStatus::Written);
        const QJsonObject dump = readBack(r.path);
        const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
        ASSERT_EQ(tables.size(), 1);
        const QJsonArray rows = tables[0].toArray();
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].toArray().size(), 4);
        EXPECT_EQ(rows[3].toArray()[3].toString(), QStringLiteral("Delivery: 55 EUR\n\n[188]385 EUR"));
        EXPECT_EQ(dump.value(QStringLiteral("pictures")).toArray().size(), 2);
        const QStringList paragraphs = strings(dump.value(QStringLiteral("paragraphs")).toArray());
        EXPECT_EQ(paragraphs.mid(0, 2), QStringList({"Comparison", "[277]: Stored client "}));
        EXPECT_EQ(paragraphs.mid(paragraphs.size() - 3), QStringList({"Tail one", "Tail two", "Tail three"}));
    }
}

// What stops a comparison before anything is opened or written.
TEST(CompareOffers, RefusalsAndTheQuestion)
{
    struct Case {
        const char* name;
        QString selection;
        std::function<void(OfferDocFixture&)> setUp;
        DocStatus status;
        QString logged;  // the start of the one line logged; empty: none
        bool asked;
    };
    const Case cases[] = {
        // Priced with an empty scheme its column would show module costs as prices.
        {"compared offer without its row", "7;99", [](OfferDocFixture&) {}, DocStatus::Failed,
         "The offer document was not written: The offer 99 does not exist", true},
        {"base offer without its row", "99;7", [](OfferDocFixture&) {}, DocStatus::Failed,
         "The offer document was not written: The offer 99 does not exist", true},
        {"one offer", "7", [](OfferDocFixture&) {}, DocStatus::Refused, "The offers were not compared: two offers", true},
        {"base offer without modules", "7;8",
         [](OfferDocFixture& f) { f.offers->execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Offerta_id = 7")); },
         DocStatus::NoModules, {}, true},
        {"cancel", "7;8", [](OfferDocFixture& f) { f.host.answer = SaveAnswer::Cancel; }, DocStatus::Cancelled, {},
         true},
        // Without an open module nothing is asked, and the run goes on.
        {"no module open", "7;8", [](OfferDocFixture& f) { f.host.modulId = 0; }, DocStatus::Written, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferDocFixture f;
        threeOffers(f);
        c.setUp(f);
        const OfferDocumentResult r = f.compare(c.selection);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(f.host.questions.size(), c.asked ? 1 : 0);
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(f.lines.isEmpty()) << f.logTexts().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(f.lines.size(), 1);
            EXPECT_TRUE(f.lines[0].text.startsWith(c.logged)) << f.lines[0].text.toStdString();
        }
        EXPECT_EQ(f.reportFiles().size(), c.status == DocStatus::Written ? 1 : 0);
        EXPECT_TRUE(c.status == DocStatus::Written || f.host.calls.filter(QStringLiteral("open")).isEmpty());
        EXPECT_FALSE(f.host.inputBlocked);
    }
}

}  // namespace offer_document_test

#include "offer_document_fixture.h"

#include <QFile>

namespace offer_document_test {

namespace {

const int16_t kDocKinds[] = {1, 0};  // .docx, .odt

// Two modules: the first (count 1) with a comment full of blanks, a
// module cost and a heat transfer coefficient; the second (count 3) bare,
// its coefficient too small to show. The offer has a cost of its own.
void twoModuleOffer(OfferDocFixture& f, double correction)
{
    f.addOffer(7, correction);
    OfferDocFixture::Module m1;
    m1.acc = 10;
    m1.comment = QStringLiteral("Door  to     garden");
    m1.variables = QStringLiteral("Modul_KoefHotPriemAll=1.2345\r\n");
    f.addModule(7, m1);
    OfferDocFixture::Module m2;
    m2.id = 2;
    m2.count = 3;
    m2.pr = 50;
    m2.g = 0;
    m2.comment = QVariant();  // Null
    m2.variables = QStringLiteral("Modul_KoefHotPriemAll=0.004\r\n");
    f.addModule(7, m2);
    f.addCost(7, 1, QStringLiteral("Transport"), 5);
    f.addCost(7, 0, QStringLiteral("Delivery"), 50);

    reports::Modul_Ext_Info info;
    info.Prof_Catalog = QStringLiteral("Alpha");
    info.Prof_Color = QStringLiteral("White");
    info.Prof_List = QStringLiteral("P1\n");
    info.Glass_List = QStringLiteral("4-16-4\n");
    info.Kit_List = QStringLiteral("K1\nK2\n");
    info.Kit_Color = QStringLiteral("Silver");
    info.Sill_List = QStringLiteral("\nS1");
    info.Sill_Prices = {{QStringLiteral("S1"), 10}};
    info.Mosq_List = QStringLiteral("\nM1");
    info.Mosq_Prices = {{QStringLiteral("M1"), 10}};
    f.host.infos[1] = info;
}

const QString kSizes1 = QStringLiteral("[178]1200[179]\n[180]1500[181]\n[182]1.5[183]\n[184]0.3[185]");
// Module 1's description with its extended information: the blanks
// shortened, the kits' last line feed dropped before their colour, each
// add-on at its price with the correction.
QString description1(const QString& addOnPrice)
{
    return QStringLiteral("Door to  garden\n[272] Alpha:\n[275] - White\nP1\n[273]: 4-16-4\n[274]: K1\nK2 - "
                          "Silver[295]: \nS1: %1 EUR\n[301]: \nM1: %1 EUR")
        .arg(addOnPrice);
}
const QString kDescription1 = description1(QStringLiteral("10"));

}  // namespace

// The offer details with prices at the corrections of the examples: the
// base price and the price lines take the exact percentage, and so do the
// cost lines (5 at 2.5 % shows 5.12, not the 5.1 of a rounded 2 %).
TEST(OfferDocPrice, ModuleCellsAndClosingBlockAtEachCorrection)
{
    struct Case {
        double correction;
        QString base1, price1, transport, piece2, total2, delivery, offerTotal, addOn;
    };
    const Case cases[] = {
        {0, "100", "115", "5", "50", "150", "50", "315", "10"},
        {-10, "90", "103.5", "4.5", "45", "135", "45", "283.5", "9"},
        // 117.875 rounds up, the charge's 5.125 down: the base takes the
        // cent, so that the lines add up to the price printed.
        {2.5, "102.51", "117.88", "5.12", "51.25", "153.75", "51.25", "322.88", "10.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correction);
        OfferDocFixture f;
        twoModuleOffer(f, c.correction);
        const OfferDocumentResult r = f.run(reports::Print_OfferDocPrice, true);
        ASSERT_EQ(r.status, DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
        EXPECT_TRUE(f.lines.isEmpty()) << f.logTexts().join(u'\n').toStdString();
        const office::DocTable& t = tableOf(r);
        ASSERT_EQ(t.rows(), 2);
        ASSERT_EQ(t.columns(), 3);
        // 300, 110 and 110 points, single borders.
        ASSERT_EQ(t.columnWidthsMm.size(), 3u);
        EXPECT_NEAR(t.columnWidthsMm[0], 105.83, 0.01);
        EXPECT_NEAR(t.columnWidthsMm[1], 38.81, 0.01);
        EXPECT_NEAR(t.columnWidthsMm[2], 38.81, 0.01);
        EXPECT_TRUE(t.borders);
        EXPECT_EQ(t.cellText(0, 1), "[175]1\n[176]1\n[177]" + c.base1 + " EUR\n\n" + kSizes1 + "\n\nTransport: " +
                                        c.transport + " EUR\n\n[350]1.234 W/m2K\n\n[188]" + c.price1 + " EUR");
        // Count 3: the price of one piece and of all three; 0.004 shows no coefficient.
        EXPECT_EQ(t.cellText(1, 1), "[175]2\n[176]3\n[177]" + c.piece2 +
                                        " EUR\n\n[178]1200[179]\n[180]1500[181]\n[182]1.5[183]\n[184]0.3[185]\n\n\n[249]" +
                                        c.piece2 + " EUR\n[188]" + c.total2 + " EUR");
        EXPECT_EQ(t.cellText(0, 2), description1(c.addOn));
        EXPECT_EQ(t.cellText(1, 2), QString());
        EXPECT_EQ(picturesIn(t, 0, 0), 1);
        EXPECT_EQ(picturesIn(t, 1, 0), 1);
        EXPECT_EQ(outline(*r.document),
                  QStringList({"[174]7 - Client Ltd", "", "Second floor ", "", "<table>", "", "[186]6[185]",
                               "[187]1.2[185]", "", "Delivery: " + c.delivery + " EUR", "",
                               "[188]" + c.offerTotal + " EUR", "", "", "[279]: 05.03.2026"}));
    }
}

// Each module is opened, drawn as the offer picture with the construction
// layer, its bill of materials built before its description is read; the
// user's module is kept first and put back last, input blocked meanwhile.
TEST(OfferDocPrice, RunsEveryModuleBetweenKeepingAndPuttingBack)
{
    OfferDocFixture f;
    twoModuleOffer(f, 0);
    const OfferDocumentResult r = f.run(reports::Print_OfferDocPrice, true);
    ASSERT_EQ(r.status, DocStatus::Written);
    EXPECT_EQ(f.host.questions, QStringList{"[173]"});
    EXPECT_EQ(f.host.calls, QStringList({"keep", "block", "open 7/1", "draw 2 11 view 0", "bom 1", "info 1",
                                         "picture 0,0 4300 0", "open 7/2", "draw 2 11 view 0", "bom 2", "info 2",
                                         "picture 1,0 4300 1", "putBack", "unblock"}));
    EXPECT_EQ(f.host.viewMode, 3);
    EXPECT_FALSE(f.host.inputBlocked);
}

// The guard, the question and the failures: what each leaves behind.
TEST(OfferDocPrice, QuestionGuardAndFailures)
{
    struct Case {
        const char* name;
        std::function<void(OfferDocFixture&)> setUp;
        DocStatus status;
        QStringList calls;   // what the program was asked to do
        QStringList log;     // "code|text"
        bool file;
    };
    const QStringList whole = {"keep", "block", "open 7/1", "draw 2 11 view 0", "bom 1", "info 1",
                               "picture 0,0 4300 0", "open 7/2", "draw 2 11 view 0", "bom 2", "info 2",
                               "picture 1,0 4300 1", "putBack", "unblock"};
    const Case cases[] = {
        {"no module open", [](OfferDocFixture& f) { f.host.modulId = 0; }, DocStatus::NotAvailable, {},
         {"5003|[189]"}, false},
        {"no offer open", [](OfferDocFixture& f) { f.host.offerId = 0; }, DocStatus::NotAvailable, {},
         {"5003|[189]"}, false},
        {"cancel", [](OfferDocFixture& f) { f.host.answer = SaveAnswer::Cancel; }, DocStatus::Cancelled, {}, {},
         false},
        {"yes saves first", [](OfferDocFixture& f) { f.host.answer = SaveAnswer::Yes; }, DocStatus::Written,
         QStringList{"save"} + whole, {}, true},
        {"no", [](OfferDocFixture&) {}, DocStatus::Written, whole, {}, true},
        // The second module fails to open: the user's module and layer come
        // back all the same, and no half document is left.
        {"failure", [](OfferDocFixture& f) { f.host.failOpeningAt = 2; }, DocStatus::Failed,
         {"keep", "block", "open 7/1", "draw 2 11 view 0", "bom 1", "info 1", "picture 0,0 4300 0", "open 7/2",
          "putBack", "unblock"},
         {"0|The offer document was not written: the module cannot be read"}, false},
        {"offer without modules",
         [](OfferDocFixture& f) {
             f.offers->execute(QStringLiteral("DELETE FROM Modul_propertis"));
         },
         DocStatus::NoModules, {"keep", "block", "putBack", "unblock"}, {}, false},
        // A damaged template is named, and nothing is opened for it.
        {"damaged template",
         [](OfferDocFixture& f) {
             QFile bad(f.office.programFolder + QStringLiteral("/Config/Offers.docx"));
             ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
             bad.write("not a document");
         },
         DocStatus::Failed, {"keep", "block", "putBack", "unblock"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferDocFixture f;
        twoModuleOffer(f, 0);
        c.setUp(f);
        const OfferDocumentResult r = f.run(reports::Print_OfferDocPrice, true);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(f.host.calls, c.calls);
        if (QLatin1String(c.name) == QLatin1String("damaged template")) {
            ASSERT_EQ(f.lines.size(), 1);
            EXPECT_TRUE(f.lines[0].text.startsWith(QLatin1String("The offer document was not written: The template Offers")))
                << f.lines[0].text.toStdString();
        } else {
            EXPECT_EQ(f.logTexts(), c.log);
        }
        EXPECT_EQ(f.reportFiles().size(), c.file ? 1 : 0);
        EXPECT_EQ(f.host.viewMode, 3);
        EXPECT_FALSE(f.host.inputBlocked);
        const bool asked = c.status != DocStatus::NotAvailable;
        EXPECT_EQ(f.host.questions.size(), asked ? 1 : 0);
    }
}

// A word the offer's scheme does not know prices as nothing: every document
// that prices the stored modules tells the user so, once per module priced,
// and is still written.
TEST(OfferDocPrice, AnUnknownWordOfTheSchemeIsLogged)
{
    using Writer = OfferDocFixture::Writer;
    const struct {
        const char* name;
        Writer writer;
        bool details;
    } cases[] = {
        {"offer", reports::Print_OfferDoc, false},
        {"details", reports::Print_OfferDoc, true},
        {"details with prices", reports::Print_OfferDocPrice, true},
        {"pictures", reports::Print_OfferDocPlus, false},
        {"comparison", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferDocFixture f;
        pricing::Price_Scheme scheme = OfferDocFixture::scheme();
        scheme.Const.Mat = QStringLiteral("PR+XYZ");
        f.addOffer(7, 0, QStringLiteral("Second floor"), scheme);
        f.addModule(7, OfferDocFixture::Module{});
        OfferDocFixture::Module second;
        second.id = 2;
        f.addModule(7, second);
        if (!c.writer) {
            // A comparison needs a second offer: its one module is priced too.
            f.addOffer(8, 0, QStringLiteral("Other"), scheme);
            f.addModule(8, OfferDocFixture::Module{});
        }
        const OfferDocumentResult r = c.writer ? f.run(c.writer, c.details) : f.compare(QStringLiteral("7;8"));
        EXPECT_EQ(r.status, DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
        EXPECT_EQ(f.logTexts(), QStringList(c.writer ? 2 : 3, QStringLiteral("1102|XYZ\r\n\r\n")));
    }
}

// A module row whose Variables text is Null (an older or converted row) is
// read as one with an empty text: every document prices it from its columns
// (profiles 80, glass 20) rather than refusing the whole offer.
TEST(OfferDocPrice, ANullVariablesTextReadsAsAnEmptyOne)
{
    using Writer = OfferDocFixture::Writer;
    const struct {
        const char* name;
        Writer writer;
        bool details;
        int column, row;  // the cell of the second module's price
    } cases[] = {
        {"offer", reports::Print_OfferDoc, false, 1, 1},
        {"details", reports::Print_OfferDoc, true, 1, 1},
        {"details with prices", reports::Print_OfferDocPrice, true, 1, 1},
        {"pictures", reports::Print_OfferDocPlus, true, 1, 1},
        {"comparison", nullptr, false, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferDocFixture f;
        f.addOffer(7);
        f.addModule(7, OfferDocFixture::Module{});
        OfferDocFixture::Module second;
        second.id = 2;
        f.addModule(7, second);
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = NULL WHERE Modul_id = 2"));
        if (!c.writer) {
            f.addOffer(8, 0, QStringLiteral("Other"));
            f.addModule(8, OfferDocFixture::Module{});
        }
        const OfferDocumentResult r = c.writer ? f.run(c.writer, c.details) : f.compare(QStringLiteral("7;8"));
        ASSERT_EQ(r.status, DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
        EXPECT_TRUE(f.lines.isEmpty()) << f.logTexts().join(u'\n').toStdString();
        const QString cell = tableOf(r).cellText(c.row, c.column);
        EXPECT_TRUE(cell.contains(QStringLiteral("100 EUR"))) << cell.toStdString();
    }
}

// The written files, read back by python-docx and odfpy: the heading after
// the opening template's first paragraphs, the table, the closing block,
// then the template's last three paragraphs and the closing template.
TEST(OfferDocPrice, FilesReadBackAroundTheTemplates)
{
    for (int16_t kind : kDocKinds) {
        SCOPED_TRACE(kind);
        OfferDocFixture f;
        twoModuleOffer(f, 0);
        f.addTemplate(QStringLiteral("Offers"), QStringLiteral("Offer\nDear client\nTail one\nTail two\nTail three\n"),
                      kind);
        f.addTemplate(QStringLiteral("OffersEnd"), QStringLiteral("Signature\n"), kind);
        const OfferDocumentResult r = f.run(reports::Print_OfferDocPrice, true, kind);
        ASSERT_EQ(r.status, DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
        EXPECT_TRUE(r.path.endsWith(kind ? QLatin1String(".docx") : QLatin1String(".odt")));
        const QJsonObject dump = readBack(r.path);
        const QStringList paragraphs = strings(dump.value(QStringLiteral("paragraphs")).toArray());
        const qsizetype head = paragraphs.indexOf(QStringLiteral("[174]7 - Client Ltd"));
        ASSERT_GE(head, 0) << paragraphs.join(u'|').toStdString();
        EXPECT_EQ(paragraphs.mid(0, head), QStringList({"Offer", "Dear client"}));
        const qsizetype date = paragraphs.indexOf(QStringLiteral("[279]: 05.03.2026"));
        ASSERT_GT(date, head);
        EXPECT_EQ(paragraphs.mid(date + 1, 4), QStringList({"Tail one", "Tail two", "Tail three", "Signature"}));
        const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
        ASSERT_EQ(tables.size(), 1);
        const QJsonArray rows = tables[0].toArray();
        ASSERT_EQ(rows.size(), 2);
        for (const QJsonValue& row : rows)
            EXPECT_EQ(row.toArray().size(), 3);
        EXPECT_EQ(rows[0].toArray()[2].toString(), kDescription1);
        EXPECT_TRUE(rows[1].toArray()[1].toString().startsWith(QLatin1String("[175]2\n[176]3\n[177]50 EUR")));
        EXPECT_EQ(dump.value(QStringLiteral("pictures")).toArray().size(), 2);
    }
}

// The offer (plain) and the offer details: the price block first, no base
// price, margins of 60/60/20 points; the plain one builds no bill of
// materials and reads no extended information.
TEST(OfferDoc, PlainAndDetailsLayouts)
{
    OfferDocFixture f;
    twoModuleOffer(f, 0);
    const OfferDocumentResult plain = f.run(reports::Print_OfferDoc, false);
    ASSERT_EQ(plain.status, DocStatus::Written);
    const office::DocTable& t = tableOf(plain);
    ASSERT_EQ(t.columns(), 4);
    EXPECT_EQ(t.cellText(0, 1), QStringLiteral("[175]1\n[176]1\n[177]115 EUR"));
    EXPECT_EQ(t.cellText(0, 2), kSizes1 + "\n\nTransport: 5 EUR\n\n[350]1.234 W/m2K");
    EXPECT_EQ(t.cellText(0, 3), QStringLiteral("Door to  garden\n"));
    EXPECT_EQ(t.cellText(1, 1), QStringLiteral("[175]2\n[176]3\n[249]50 EUR\n[188]150 EUR"));
    EXPECT_EQ(t.cellText(1, 3), QString());
    EXPECT_TRUE(f.host.calls.filter(QRegularExpression(QStringLiteral("^(bom|info)"))).isEmpty());
    EXPECT_NEAR(plain.document->margins.leftMm, 21.17, 0.01);
    EXPECT_NEAR(plain.document->margins.topMm, 21.17, 0.01);
    EXPECT_NEAR(plain.document->margins.rightMm, 7.06, 0.01);

    f.host.calls.clear();
    const OfferDocumentResult details = f.run(reports::Print_OfferDoc, true);
    ASSERT_EQ(details.status, DocStatus::Written);
    const office::DocTable& d = tableOf(details);
    ASSERT_EQ(d.columns(), 3);
    EXPECT_EQ(d.cellText(0, 1),
              "[175]1\n[176]1\n[177]115 EUR\n\n" + kSizes1 + "\n\nTransport: 5 EUR\n\n[350]1.234 W/m2K");
    EXPECT_EQ(d.cellText(0, 2), kDescription1);  // as in the offer details with prices
    EXPECT_EQ(f.host.calls.filter(QRegularExpression(QStringLiteral("^(bom|info)"))),
              QStringList({"bom 1", "info 1", "bom 2", "info 2"}));

    // The offer details with prices set no margins of their own.
    const OfferDocumentResult price = f.run(reports::Print_OfferDocPrice, true);
    EXPECT_EQ(price.document->margins, office::PageMargins{});

    // Without a client the heading ends at the number.
    f.host.client = QStringLiteral("  ");
    const OfferDocumentResult anonymous = f.run(reports::Print_OfferDoc, false);
    ASSERT_EQ(anonymous.status, DocStatus::Written);
    EXPECT_EQ(outline(*anonymous.document).value(0), QStringLiteral("[174]7"));
}

// The offer with pictures: a second row for a module with insect screens
// or blinds, their pictures in their own layers, the group cost lines.
TEST(OfferDocPlus, SecondRowsAndGroupCostLines)
{
    OfferDocFixture f;
    f.addOffer(7);
    OfferDocFixture::Module m1;  // blinds only
    m1.comment = QStringLiteral("Kitchen");
    f.addModule(7, m1);
    OfferDocFixture::Module m2;  // nothing but construction
    m2.id = 2;
    m2.g = 0;
    m2.comment = QStringLiteral("Plain");
    f.addModule(7, m2);
    OfferDocFixture::Module m3;  // insect screens and blinds, a module cost
    m3.id = 3;
    m3.acc = 12.5;
    f.addModule(7, m3);
    f.addCost(7, 3, QStringLiteral("Transport"), 5);

    reports::Modul_Ext_Info blinds;
    blinds.Kit_List = QStringLiteral("K1\nK2\n");
    blinds.Kit_Color = QStringLiteral("Silver");
    blinds.Sill_List = QStringLiteral("\nS1");
    blinds.Sill_Price_List = QStringLiteral("\nS1 10 EUR");
    blinds.Blind_List = QStringLiteral("\nB1");
    f.host.infos[1] = blinds;
    reports::Modul_Ext_Info both;
    both.Mosq_List = QStringLiteral("\nM1");
    both.Blind_List = QStringLiteral("\nB3");
    f.host.infos[3] = both;

    const OfferDocumentResult r = f.run(reports::Print_OfferDocPlus, true);
    ASSERT_EQ(r.status, DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
    const office::DocTable& t = tableOf(r);
    ASSERT_EQ(t.rows(), 6);
    ASSERT_EQ(t.columns(), 3);
    EXPECT_EQ(t.cellText(0, 1), "[175]1\n[176]1\n[177]100 EUR\n\n" + kSizes1);
    // The sills by name, without prices; the colour after the kits.
    EXPECT_EQ(t.cellText(0, 2), QStringLiteral("Kitchen\n[274]: K1\nK2 - Silver[295]: \nS1\n[273]: 20 EUR\n"));
    EXPECT_EQ(t.cellText(1, 0), QString());
    EXPECT_EQ(t.cellText(1, 1), QStringLiteral("[296]: \nB1"));
    EXPECT_EQ(picturesIn(t, 1, 1), 1);
    // No add-on, no cost: the description and one line feed.
    EXPECT_EQ(t.cellText(2, 2), QStringLiteral("Plain\n\n"));
    EXPECT_EQ(t.cellText(3, 1), "[175]3\n[176]1\n[177]117.5 EUR\n\n" + kSizes1);
    EXPECT_EQ(t.cellText(3, 2), QStringLiteral("\n[273]: 20 EUR\n[301]: 12.5 EUR\n\nTransport: 5 EUR\n"));
    EXPECT_EQ(t.cellText(4, 0), QStringLiteral("[301]: \nM1"));
    EXPECT_EQ(t.cellText(4, 1), QStringLiteral("[296]: \nB3"));
    EXPECT_EQ(t.cellText(4, 2), QString());
    EXPECT_EQ(picturesIn(t, 4, 0), 1);
    EXPECT_EQ(picturesIn(t, 4, 1), 1);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(t.cellText(5, c), QString());
    EXPECT_EQ(f.host.calls.filter(QStringLiteral("picture")),
              QStringList({"picture 0,0 4300 0", "picture 1,1 5000 b1 fit", "picture 2,0 4300 2",
                           "picture 3,0 4300 3", "picture 4,0 5000 m4 fit", "picture 4,1 5000 b4 fit"}));
    EXPECT_EQ(f.host.viewModesDrawn, QList<int>({0, 1, 0, 0, 2, 1}));
    EXPECT_TRUE(f.host.calls.filter(QStringLiteral("bom")).isEmpty());
    EXPECT_EQ(f.host.viewMode, 3);
    // 100 + 80 + 117.5
    EXPECT_TRUE(outline(*r.document).contains(QStringLiteral("[188]297.5 EUR")));
}

// The four-column form: no extended information, no second rows, no cost lines.
TEST(OfferDocPlus, FourColumnForm)
{
    OfferDocFixture f;
    f.addOffer(7);
    OfferDocFixture::Module m1;
    m1.comment = QStringLiteral("Kitchen");
    m1.acc = 10;
    f.addModule(7, m1);
    f.host.infos[1].Blind_List = QStringLiteral("\nB1");
    const OfferDocumentResult r = f.run(reports::Print_OfferDocPlus, false);
    ASSERT_EQ(r.status, DocStatus::Written);
    const office::DocTable& t = tableOf(r);
    ASSERT_EQ(t.rows(), 2);
    ASSERT_EQ(t.columns(), 4);
    EXPECT_EQ(t.cellText(0, 1), QStringLiteral("[175]1\n[176]1\n[177]110 EUR"));
    EXPECT_EQ(t.cellText(0, 2), kSizes1);
    EXPECT_EQ(t.cellText(0, 3), QStringLiteral("Kitchen\n"));
    EXPECT_EQ(t.cellText(1, 1), QString());
    EXPECT_TRUE(f.host.calls.filter(QStringLiteral("info")).isEmpty());
}

}  // namespace offer_document_test

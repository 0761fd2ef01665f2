// The materials sheet: its rows from the report tables, the merge by code
// and units, the module lines, the stock bars and store document of the
// two callers, and its error line.

#include "materials_fixture.h"

#include "platform/office/read_limits.h"

#include <QRegularExpression>

namespace materials_test {

namespace {

// ReportTotal as "letter code a7 s7 a0 s4" lines, in the sheet's order.
QStringList totals(vx::db::Database& work)
{
    // Sorted by offer, module, block letter and code. Quantity with its unit comes before price
    // quantity with its unit.
    QStringList out;
    for (const ReportTotalRow& r :
         readReportTotal(work, {QStringLiteral("a23"), QStringLiteral("a24"), QStringLiteral("s13"), QStringLiteral("s0")}))
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(r.value("s13").toString(), r.value("s0").toString())
                   .arg(r.value("a7").toDouble())
                   .arg(r.value("s7").toString())
                   .arg(r.value("a0").toDouble())
                   .arg(r.value("s4").toString());
    return out;
}

// a9 is length times pieces without the relation; the writer multiplies that in. 2 m stored in kg
// at 2.5 come out as 2 m and 5 kg.
QVariantMap profile(const QString& code, double length, int pieces, const QString& storeUnit = QStringLiteral("m"),
                    double relation = 1)
{
    return {{"s0", code},       {"s1", "Frame 70"}, {"s2", "line"}, {"s6", storeUnit}, {"s7", "EUR"},
            {"s8", "VX70"},     {"s9", "PVC"},      {"s14", "12/1"}, {"a0", length},   {"a5", pieces},
            {"a6", relation},   {"a7", 10},         {"a9", length * pieces}, {"a10", 5}};
}

// Here a9 already contains the relation: 2 m, 3 times, at 0.2 kg a metre give 1.2 kg. Metres and
// kilos are therefore read from different columns. The mark s13 is "1", which a kit or glazing
// accessory needs to be taken; tests that want it left out set "0".
QVariantMap accessory(const QString& code, const QString& unit, const QString& priceUnit, double quantity, int count,
                      double relation = 1)
{
    return {{"s0", code}, {"s1", QStringLiteral("Name of %1").arg(code)}, {"s2", unit}, {"s7", priceUnit}, {"s13", "1"},
            {"s14", "12/1"}, {"a0", quantity}, {"a3", count}, {"a7", relation}, {"a9", quantity * count * relation}};
}

}  // namespace

TEST_F(MaterialsRun, PlainSheetShowsProfilesAndAccessoriesInTheirColumns)
{
    // Two lengths of one code become a single row: 1.2 x 2 + 0.8 x 2 = 4 m.
    put("Report1", profile("VF7001", 1.2, 2));
    put("Report1", profile("VF7001", 0.8, 2));
    QVariantMap screw = accessory("SCREW", "n", "n", 4, 2);
    screw.insert("s1", "Screw 4x30");
    screw.insert("s8", "C1");
    screw.insert("s9", "HW");
    screw.insert("s17", "zinc");
    put("Report4", screw);

    SheetPos& pos = run.pos("Mat");
    // Caller kind 2 is the dialog, which asks for stock bars only when optimisation is ticked.
    const MaterialsResult r = Print_Materiali(run, pos, 2, false, services);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(text(pos, 0, 0), "T20312");
    // Without "Optimization" the stock-bar columns 7 to 11 stay empty.
    EXPECT_EQ(line(pos, 3, 0, 15), "T204|T205|T206|T207|T208|T209|T210||||||T216|T217|T344|");
    // Columns 2 and 3 give the quantity and its unit, column 4 the relation, 5 and 6 the quantity
    // in the price unit; 7 to 11 are left for the stock bars.
    EXPECT_EQ(line(pos, 4, 0, 15), "VF7001|Frame 70|4|m|1|4|m||||||VX70|PVC|Frame 70|4");
    EXPECT_EQ(line(pos, 5, 0, 15), "SCREW|Screw 4x30|8|n|1|8|n||||||C1|HW|zinc|8");
    EXPECT_EQ(pos.row, 6);
    EXPECT_TRUE(store.calls.isEmpty());
}

TEST_F(MaterialsRun, LastColumnRoundsQuantityPlusAlmostAHalfToEven)
{
    // Q4 and Q5 together pin the amount added to 0.499. 0.001 then gives 0.5, which goes to the
    // even 0, and 1.001 gives 1.5, which goes to the even 2. A plain rounding up would turn Q4
    // into 1, and a plain rounding would turn Q2 into 2.
    const struct {
        const char* code;
        double quantity;
        double expected;
    } cases[] = {{"Q1", 2, 2}, {"Q2", 2.3, 3}, {"Q3", 2.7, 3}, {"Q4", 0.001, 0}, {"Q5", 1.001, 2}, {"Q6", 0, 0}};
    for (const auto& c : cases)
        put("Report4", accessory(c.code, "m", "m", c.quantity, 1));
    SheetPos& pos = run.pos("Mat");
    ASSERT_EQ(Print_Materiali(run, pos, 2, false, services).result, 0);
    // The codes are in alphabetical order, the order of the sheet, so case and row advance
    // together.
    int row = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(text(pos, 0, row), c.code);
        EXPECT_EQ(number(pos, 15, row), c.expected);
        ++row;
    }
}

TEST_F(MaterialsRun, AGroupedRecordMergesIntoTheRowOfItsCodeOnlyInTheSameUnits)
{
    struct Case {
        const char* what;
        // Receives the fixture as an argument, so the table of cases can be written down before
        // one of them is run.
        std::function<void(MaterialsRun&)> fill;
        QStringList expected;  // "letter code a7 s7 a0 s4"
    };
    const Case cases[] = {
        {"construction and sill accessory of one code and unit: one row, the first keeps its letter",
         [](MaterialsRun& t) {
             // 4 x 2 = 8 and 1 x 3 = 3 make 11. The codes differ in case only, and the spelling of
             // the first row is kept.
             t.put("Report4", accessory("SCREW", "n", "n", 4, 2));
             t.put("Report10", accessory("screw", "n", "n", 1, 3));
         },
         {"C SCREW 11 n 11 n"}},
        {"the same code in metres and in pieces stays two rows",
         [](MaterialsRun& t) {
             // Adding 3 m to 4 pieces would give a number without meaning, so the unit is part of
             // the merge key.
             t.put("Report4", accessory("GASKET", "m", "m", 1.5, 2));
             t.put("Report10", accessory("GASKET", "n", "n", 1, 4));
         },
         {"C GASKET 3 m 3 m", "C GASKET 4 n 4 n"}},
        {"an accessory in metres adds to the profile row of its code",
         [](MaterialsRun& t) {
             // 2 m of profile and 0.75 x 2 = 1.5 m of accessory. The merged row stays in the
             // profile block, letter A.
             t.put("Report1", profile("VF7001", 2, 1));
             t.put("Report4", accessory("vf7001", "m", "m", 0.75, 2));
         },
         {"A VF7001 3.5 m 3.5 m"}},
        {"a profile stored by weight takes no metres of an accessory",
         [](MaterialsRun& t) {
             // The quantity unit is m on both sides, but the price units are kg and m; both have
             // to agree for a merge.
             t.put("Report1", profile("VF7001", 2, 1, "kg", 2.5));
             t.put("Report4", accessory("VF7001", "m", "m", 0.75, 2));
         },
         {"A VF7001 2 m 5 kg", "C VF7001 1.5 m 1.5 m"}},
        {"price unit per quantity unit: a0 in the price unit, a7 in the quantity unit",
         [](MaterialsRun& t) { t.put("Report4", accessory("SEAL", "m", "kg", 2, 3, 0.2)); },
         {"C SEAL 6 m 1.2 kg"}},
        {"a code with quotes, two unit prices: one row",
         [](MaterialsRun& t) {
             // The code contains both kinds of quotes, so it would break a statement that was
             // pasted together around it.
             QVariantMap a = accessory("AB\"12'", "n", "n", 1, 1);
             t.put("Report4", a);
             // Another unit price makes the second row a record of its own when rows are grouped;
             // the merge by code and units must still bring the two together.
             a.insert("a4", 3.5);
             t.put("Report4", a);
         },
         {"C AB\"12' 2 n 2 n"}},
        {"a kit accessory of a construction accessory's code joins the construction row",
         [](MaterialsRun& t) {
             t.put("Report4", accessory("HINGE", "n", "n", 2, 1));
             t.put("Report5", accessory("HINGE", "n", "n", 1, 1));
         },
         {"C HINGE 3 n 3 n"}},
        {"listed parents' accessories (s13 0) are left out, sill accessories are taken whatever their mark",
         [](MaterialsRun& t) {
             QVariantMap a = accessory("SILL-CAP", "n", "n", 2, 1);
             // With the mark "0" the row in Report10 is taken and the one in Report8 is not, so a
             // single map with another code serves both sides of the rule.
             a.insert("s13", "0");
             t.put("Report10", a);
             a.insert("s0", "GLAZING-CLIP");
             t.put("Report8", a);
         },
         {"C SILL-CAP 2 n 2 n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the source tables are emptied. ReportTotal is left as it is, so the check also
        // shows that a run starts its totals anew: rows of the case before would otherwise turn up
        // in the list.
        for (const char* t : {"Report1", "Report4", "Report5", "Report8", "Report10"})
            work->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        c.fill(*this);
        SheetPos pos;
        ASSERT_EQ(Print_Materiali(run, pos, 2, false, services).result, 0);
        EXPECT_EQ(totals(*work), c.expected);
    }
}

TEST_F(MaterialsRun, ByModuleEachModuleHasItsLineAndRowsWithoutModuleComeFirst)
{
    // The same code in modules 1 and 2. A plain sheet would add the two up to one row; by module
    // they must stay apart.
    QVariantMap p1 = profile("VF7001", 1, 1);
    put("Report1", p1);
    p1.insert("s14", "12/2");
    put("Report1", p1);
    put("Report4", accessory("SCREW", "n", "n", 2, 1));  // module 12/1, merged nowhere
    QVariantMap loose = accessory("LOOSE", "n", "n", 1, 1);
    // An empty module text gives offer 0 and module 0, which sorts before the real ones, and such
    // rows get no module line.
    loose.insert("s14", "");
    put("Report4", loose);
    // The third part of "12/5/7" is not used for the grouping: the row belongs to module 5.
    put("Report2", {{"s0", "KIT-1"}, {"s1", "L=1000; H=800"}, {"s2", "n"}, {"s14", "12/5/7"}, {"a6", 1}, {"a9", 1}});

    SheetPos& pos = run.pos("Mat");
    ASSERT_EQ(Print_Materiali(run, pos, 2, true, services).result, 0);
    EXPECT_EQ(text(pos, 0, 4), "LOOSE");
    // The first module line follows without empty rows, later ones after three.
    EXPECT_EQ(text(pos, 0, 5), "Offer 12     Module 1");
    EXPECT_EQ(text(pos, 0, 6), "VF7001");
    // SCREW follows VF7001 although its code sorts first, because the profile block comes before
    // the accessories inside a module.
    EXPECT_EQ(text(pos, 0, 7), "SCREW");
    // The gap between two modules is three empty rows, the same as on the cutting scheme.
    for (int row : {8, 9, 10})
        EXPECT_EQ(text(pos, 0, row), "") << row;
    EXPECT_EQ(text(pos, 0, 11), "Offer 12     Module 2");
    EXPECT_EQ(text(pos, 0, 12), "VF7001");
    EXPECT_EQ(text(pos, 0, 16), "Offer 12     Module 5");
    EXPECT_EQ(text(pos, 0, 17), "KIT-1");
    EXPECT_EQ(pos.row, 18);
}

TEST_F(MaterialsRun, ByModuleTheModuleTextGivesOfferAndModuleIds)
{
    // The ids are the numbers before and after the first slash. A text without a slash gives 0 and
    // 0, as "125" shows, and so do parts that are no numbers; an empty part after the slash gives
    // module 0 and keeps the offer.
    const struct {
        const char* s14;
        double offer, module;
    } cases[] = {{"12/5", 12, 5}, {"12/", 12, 0}, {"12/5/7", 12, 5}, {"", 0, 0}, {"125", 0, 0}, {"x/y", 0, 0}};
    int n = 0;
    for (const auto& c : cases) {
        // A code of its own for each case keeps the rows from merging, so each can be found again
        // in ReportTotal.
        QVariantMap a = accessory(QStringLiteral("C%1").arg(n++), "n", "n", 1, 1);
        a.insert("s14", c.s14);
        put("Report4", a);
    }
    SheetPos pos;
    ASSERT_EQ(Print_Materiali(run, pos, 2, true, services).result, 0);
    QHash<QString, ReportTotalRow> byCode;
    for (const ReportTotalRow& r : readReportTotal(*work, {}))
        byCode.insert(r.value("s0").toString(), r);
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s14);
        const ReportTotalRow r = byCode.value(QStringLiteral("C%1").arg(n++));
        EXPECT_EQ(r.value("a23").toDouble(), c.offer);
        EXPECT_EQ(r.value("a24").toDouble(), c.module);
    }
}

TEST_F(MaterialsRun, KitsAreaItemsAndTheBlockOrder)
{
    // Codes against the block order: the sheet goes by block, then by code.
    put("Report1", profile("Z-PROFILE", 1, 1));
    put("Report4", accessory("Y-CONSTR", "n", "n", 1, 1));
    // The size text has 45 characters to go past the 40 the sheet keeps. The 1 in a6 lists the
    // kit; with 0, as in the copy further down, it stays off the sheet.
    QVariantMap kit = {{"s0", "X-KIT"}, {"s1", QString(45, 'k')}, {"s2", "n"}, {"s8", "KC"}, {"s14", "12/1"},
                       {"s17", "kit comment"}, {"a6", 1}, {"a9", 1}};
    put("Report2", kit);
    kit.insert("s14", "12/2");  // another module: a row of its own, also on a plain sheet
    put("Report2", kit);
    kit.insert("s0", "X-KIT-UNLISTED");
    kit.insert("a6", 0);
    put("Report2", kit);
    put("Report5", accessory("W-KITACC", "n", "n", 1, 1));
    // Shared by the area items: 0.5 m2 times 2 pieces is 1 m2 for a row, and a11 = 1 lists it. The
    // same pack in two modules therefore shows 2 m2 in one row, while kits are kept apart by
    // module.
    const QVariantMap area = {{"s1", "Pack 4-16-4\r\nlow-e"}, {"s14", "12/1"}, {"s17", "pack comment"},
                              {"a0", 0.5}, {"a2", 2}, {"a11", 1}};
    QVariantMap pack = area;
    pack.insert("s0", "V-PACK");
    put("Report3", pack);
    pack.insert("s14", "12/2");  // the same pack elsewhere: one row, areas summed
    put("Report3", pack);
    pack.insert("s0", "V-PACK-UNLISTED");
    // An area item with a11 = 0 must not appear, just as an unlisted kit.
    pack.insert("a11", 0);
    put("Report3", pack);
    QVariantMap glass = area;
    glass.insert("s0", "U-GLASS");
    glass.insert("s1", "Float 4 mm");
    // Without s17 the row has no comment text of its own, so what column 14 shows can only come
    // from s1.
    glass.remove("s17");
    put("Report7", glass);
    put("Report8", accessory("T-GLAZACC", "n", "n", 1, 1));
    put("Report12", accessory("S-BLINDACC", "n", "n", 1, 1));
    QVariantMap blind = area;
    blind.insert("s0", "R-BLIND");
    put("Report11", blind);
    put("Report14", accessory("Q-NETACC", "n", "n", 1, 1));
    QVariantMap net = area;
    net.insert("s0", "P-NET");
    put("Report13", net);

    SheetPos& pos = run.pos("Mat");
    ASSERT_EQ(Print_Materiali(run, pos, 2, false, services).result, 0);
    QStringList codes;
    // Rows start at 4, below the header, and pos.row is the first free row; this reads what was
    // written and nothing more.
    for (int row = 4; row < pos.row; ++row)
        codes << text(pos, 0, row);
    EXPECT_EQ(codes, QStringList({"Z-PROFILE", "Y-CONSTR", "X-KIT", "X-KIT", "W-KITACC", "V-PACK", "U-GLASS",
                                  "T-GLAZACC", "S-BLINDACC", "R-BLIND", "Q-NETACC", "P-NET"}));
    // A kit: its size text cut to 40 characters, the unit n, its comment.
    EXPECT_EQ(line(pos, 6, 1, 6), QString(40, 'k') + "|1|n|1|1|n");
    EXPECT_EQ(line(pos, 6, 12, 14), "KC| |kit comment");
    // A glass pack: its name whole (line break and all, as the cell takes
    // it), areas of both modules summed.
    EXPECT_EQ(line(pos, 9, 1, 6), "Pack 4-16-4\nlow-e|2|m2|1|2|m2");
    EXPECT_EQ(text(pos, 14, 9), "pack comment");
    // A single glass shows its comment as name and as comment.
    EXPECT_EQ(text(pos, 1, 10), "Float 4 mm");
    EXPECT_EQ(text(pos, 14, 10), "Float 4 mm");
}

TEST_F(MaterialsRun, RawMaterialsStandForProfileAndAccessoryCodes)
{
    settings.useRawMaterials = true;
    // In Report1 the raw code and name are s10 and s11, in Report4 they are s11 and s12. The same
    // column s11 is a name in one table and a code in the other.
    QVariantMap p = profile("VF7001", 2, 1);
    p.insert("s10", "RAW-1");
    p.insert("s11", "Raw bar");
    put("Report1", p);
    QVariantMap a = accessory("ST-F70", "m", "m", 1, 1);
    // Matches RAW-1 although the case differs, so 2 m and 1 m come together as 3 m in one row
    // under the first spelling and name.
    a.insert("s11", "raw-1");
    a.insert("s12", "Raw steel");
    put("Report4", a);
    SheetPos& pos = run.pos("Mat");
    ASSERT_EQ(Print_Materiali(run, pos, 2, false, services).result, 0);
    EXPECT_EQ(line(pos, 4, 0, 2), "RAW-1|Raw bar|3");
    EXPECT_EQ(text(pos, 14, 4), "Raw bar");
    EXPECT_EQ(pos.row, 5);
}

TEST_F(MaterialsRun, CallerKindsDecideBarsStoreDocumentRobotFilterAndIds)
{
    // One row for each combination of caller, ticks and store. The tables are filled once for the
    // whole test, so differences between the cases come from these fields alone.
    struct Case {
        const char* what;
        int16_t callerKind;
        bool optimisation, storeTick, automaticExport, storeBuilt;
        MaterialsStore::StoreDocument answer;
        QStringList calls;
        int16_t result;
        MaterialsResult::StoreDocument document;
        MaterialsResult::Bars bars;
        bool robotRows;   // rows of robot modules on the sheet
        bool barColumns;  // columns 7 to 11
        bool substituted;
    };
    using SD = MaterialsResult::StoreDocument;
    using B = MaterialsResult::Bars;
    using A = MaterialsStore::StoreDocument;
    // Caller kind 1 is the order: it asks for bars without the optimisation tick, may ask for the
    // store document, and drops robot rows in automatic export. The dialog does none of this and
    // alone substitutes ids. A unit stop still gives result 0, a failed document gives 1; in both
    // cases the rows are on the sheet. Without a store the bar columns are there but hold no bars.
    const Case cases[] = {
        {"dialog", 2, false, false, true, true, A::Made, {}, 0, SD::NotAsked, B::NotAsked, true, false, true},
        {"dialog with optimisation", 2, true, false, true, true, A::Made, {"Paste_Optima_Result"}, 0, SD::NotAsked,
         B::Pasted, true, true, true},
        {"order in automatic export", 1, false, true, true, true, A::Made,
         {"Paste_Optima_Result", "FillScladDoc(1)"}, 0, SD::Made, B::Pasted, false, true, false},
        {"order, unit stop in the store", 1, false, true, false, true, A::UnitStop,
         {"Paste_Optima_Result", "FillScladDoc(1)"}, 0, SD::UnitStop, B::Pasted, true, true, false},
        {"order, store document failed", 1, false, true, false, true, A::Failed,
         {"Paste_Optima_Result", "FillScladDoc(1)"}, 1, SD::Failed, B::Pasted, true, true, false},
        {"order without store documents", 1, false, false, false, true, A::Made, {"Paste_Optima_Result"}, 0,
         SD::NotAsked, B::Pasted, true, true, false},
        {"order, store not built", 1, false, true, false, false, A::Made, {}, 0, SD::NotAvailable, B::NotAvailable,
         true, true, false},
    };
    put("Report1", profile("BAR-1", 2, 2));
    QVariantMap robot = profile("VF-ROBOT", 1, 1);
    // a25 = 1 marks the row as one of a robot module.
    robot.insert("a25", 1);
    put("Report1", robot);
    QVariantMap r4 = accessory("R4-ADD", "n", "n", 1, 1);
    // a24 = 1 makes this an additional accessory in Report4, which stays on the sheet even though
    // it is marked for the robot as well.
    r4.insert("a24", 1);
    r4.insert("a25", 1);
    put("Report4", r4);
    r4.insert("s0", "R4-OK");
    r4.insert("a24", 0);
    r4.insert("a25", 0);
    put("Report4", r4);
    r4.insert("s0", "R4-ROBOT");
    r4.insert("a25", 1);
    put("Report4", r4);
    QVariantMap r5 = accessory("R5-ROBOT", "n", "n", 1, 1);
    r5.insert("a25", 1);
    put("Report5", r5);
    // Keeps the robot mark, but Report8 is not filtered by it, so the row must stay in automatic
    // export.
    r5.insert("s0", "R8-ANY");
    put("Report8", r5);
    put("Report2", {{"s0", "KIT-OK"}, {"s2", "n"}, {"s14", "12/1"}, {"a6", 1}, {"a9", 1}});
    put("Report2", {{"s0", "KIT-ROBOT"}, {"s2", "n"}, {"s14", "12/1"}, {"a6", 1}, {"a9", 1}, {"a25", 1}});
    put("Report3", {{"s0", "GP-ROBOT"}, {"s14", "12/1"}, {"a0", 1}, {"a2", 1}, {"a11", 1}, {"a25", 1}});
    // Changes the code visibly for a choice above 0. The choice is 1 in all cases, so whether the
    // prefix appears depends on the caller kind only.
    services.substitutionId = [](const QString& code, int16_t choice) { return choice > 0 ? "SUB-" + code : code; };
    run.ChangeIdChoice = 1;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.calls.clear();
        store.codesAtDocument.clear();
        store.answer = c.answer;
        // A null store is the case of a program built without one; the results then read
        // NotAvailable, not Failed.
        services.store = c.storeBuilt ? &store : nullptr;
        settings.automaticExport = c.automaticExport;
        run.ticked.clear();
        // "Check1(4)" is the optimisation tick and "Check1(10)" the one for store documents. Both
        // are cleared before each case.
        if (c.optimisation)
            run.ticked.insert("Check1(4)");
        if (c.storeTick)
            run.ticked.insert("Check1(10)");
        SheetPos pos;
        const MaterialsResult r = Print_Materiali(run, pos, c.callerKind, false, services);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.storeDocument, c.document);
        EXPECT_EQ(r.bars, c.bars);
        EXPECT_EQ(store.calls, c.calls);
        QStringList codes;
        for (int row = 4; row < pos.row; ++row)
            codes << text(pos, 0, row);
        const QString prefix = c.substituted ? "SUB-" : "";
        for (const char* robotCode : {"VF-ROBOT", "R4-ROBOT", "R5-ROBOT", "KIT-ROBOT"})
            EXPECT_EQ(codes.contains(prefix + robotCode), c.robotRows) << robotCode;
        // Additional accessories, other tables and areas stay in any case.
        for (const char* kept : {"R4-ADD", "R4-OK", "R8-ANY", "KIT-OK", "GP-ROBOT", "BAR-1"})
            EXPECT_TRUE(codes.contains(prefix + kept)) << kept;
        EXPECT_EQ(text(pos, 7, 3), c.barColumns ? "T211" : "");
        // The store updates the row with code BAR-1, while the dialog's sheet shows SUB-BAR-1.
        // That both meet in one row shows that ids are replaced after the bars were pasted;
        // replacing them earlier would leave the store without a match.
        const int barRow = 4 + int(codes.indexOf(prefix + "BAR-1"));
        const bool pasted = c.bars == B::Pasted;
        // Pasted bars show 2 bars of 6 m, 12 m together. Without bars the columns 10 and 11 fall
        // back to the needed quantity, 2 x 2 = 4 m, and stay empty when the bar columns are not
        // asked for.
        EXPECT_EQ(line(pos, barRow, 7, 11), !c.barColumns ? "||||" : pasted ? "2|6|m|12|m" : "|||4|m");
        if (c.document != SD::NotAsked && c.document != SD::NotAvailable) {
            // The document sees profiles, accessories and kits, no areas.
            EXPECT_TRUE(store.codesAtDocument.contains("KIT-OK"));
            EXPECT_TRUE(store.codesAtDocument.contains("BAR-1"));
            EXPECT_FALSE(store.codesAtDocument.contains("GP-ROBOT"));
        }
    }
}

TEST_F(MaterialsRun, BarsThatCouldNotBePastedEndTheSheetBeforeTheStoreDocument)
{
    put("Report1", profile("BAR-1", 2, 2));
    store.barAnswer = MaterialsStore::BarUpdate::Failed;
    services.store = &store;
    // The store document is ticked on purpose, to show that it is skipped because the bars failed
    // and not because nobody wanted it.
    run.ticked.insert("Check1(10)");
    SheetPos pos;
    const MaterialsResult r = Print_Materiali(run, pos, 1, false, services);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.bars, MaterialsResult::Bars::Failed);
    EXPECT_EQ(r.storeDocument, MaterialsResult::StoreDocument::NotAsked);
    // A document made from totals without their bars would book wrong quantities, so FillScladDoc
    // must not be in this list.
    EXPECT_EQ(store.calls, QStringList{"Paste_Optima_Result"});
}

TEST_F(MaterialsRun, AnEmptyRunLeavesTitleAndHeaderOnly)
{
    SheetPos& pos = run.pos("Mat");
    const MaterialsResult r = Print_Materiali(run, pos, 1, false, services);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(pos.row, 4);
    EXPECT_EQ(text(pos, 0, 0), "T20312");
    // The order caller gets the headings of the bar columns even when there is no row to fill
    // them.
    EXPECT_EQ(line(pos, 3, 7, 11), "T211|T212|T213|T214|T215");
    EXPECT_EQ(text(pos, 0, 4), "");
}

TEST_F(MaterialsRun, AFailingCollectorEndsTheSheetWithItsErrorLineAndTheNextWriterRuns)
{
    put("Report1", profile("VF7001", 1, 1));
    put("Report4", accessory("SCREW", "n", "n", 1, 1));
    // Report5 is read after Report1 and Report4, so the failure comes when two rows have already
    // been collected.
    work->execute(QStringLiteral("DROP TABLE Report5"));
    SheetRegistry registry;
    registerMaterialsSheets(registry, services);
    // Called through the registry, the writer takes these two from the run; a direct call passes
    // them as arguments.
    run.byModuleArg = 0;
    run.callerKind = 2;
    SheetPos& mat = run.pos("Mat");
    const WriterResult first = (*registry.writer("Mat"))(run, mat);
    EXPECT_EQ(first.status, WriterResult::Status::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("0|Error Print_Materiali:  - ")) << errors[0].toStdString();
    // The rows collected before the failure stay; no sheet was begun.
    EXPECT_EQ(totalRows(), 2);
    // Collecting comes before the sheet is begun, so a failure there leaves the position
    // untouched.
    EXPECT_EQ(mat.row, 0);

    // The medial results need Report1 alone. The dropped table does not concern them, and the
    // earlier failure must not stop the run.
    SheetPos& medial = run.pos("MedRes");
    const WriterResult next = (*registry.writer("MedRes"))(run, medial);
    EXPECT_EQ(next.status, WriterResult::Status::Written);
    EXPECT_EQ(text(medial, 0, 4), "VF7001");
}

TEST_F(MaterialsRun, ASheetPastTheFormatsLastRowEndsWithItsName)
{
    for (const char* code : {"A1", "A2", "A3"})
        put("Report4", accessory(code, "n", "n", 1, 1));
    SheetPos& pos = run.pos("Mat");
    // With the sheet taken beforehand the writer goes on from the row set below, so the end of the
    // format is reached with three rows of data and not with a full sheet.
    ASSERT_TRUE(run.takeSheet("Mat", pos));
    pos.row = int32_t(vx::office::limits::kMaxRows) - 3;
    const MaterialsResult r = Print_Materiali(run, pos, 2, false, services);
    EXPECT_EQ(r.result, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("\"Stuff\"")) << errors[0].toStdString();
    // The rows that fitted were written; the row reached stays.
    EXPECT_EQ(text(pos, 0, int(vx::office::limits::kMaxRows) - 2), "A1");
    EXPECT_EQ(text(pos, 0, int(vx::office::limits::kMaxRows) - 1), "A2");
    // Rows count from 0, so kMaxRows - 1 is the last one there is. The position stays on it and
    // never points past the format.
    EXPECT_EQ(pos.row, int32_t(vx::office::limits::kMaxRows) - 1);
}

TEST_F(MaterialsRun, NumbersThatAreNoNumbersReadZero)
{
    QVariantMap a = accessory("SEAL", "m", "m", 2, 1);
    // Replaces the relation after accessory() has worked out a9 = 2. Column 4 then shows 0 while
    // column 5 still shows 2, because the price quantity is taken from a9 and not multiplied
    // again.
    a.insert("a7", "abc");  // the relation
    put("Report4", a);
    SheetPos& pos = run.pos("Mat");
    ASSERT_EQ(Print_Materiali(run, pos, 2, false, services).result, 0);
    EXPECT_EQ(line(pos, 4, 0, 5), "SEAL|Name of SEAL|2|m|0|2");
}

TEST_F(MaterialsRun, StockBarsTheStoreCannotGiveLeaveTheSheetIncomplete)
{
    put("Report1", profile("BAR-1", 2, 1));
    services.store = nullptr;
    SheetRegistry registry;
    registerMaterialsSheets(registry, services);
    run.ticked.insert("Check1(4)");
    SheetPos& pos = run.pos("Mat");
    const WriterResult r = (*registry.writer("Mat"))(run, pos);
    // Incomplete differs from Failed: the sheet was written and can be used, and skipped names
    // what it lacks.
    EXPECT_EQ(r.status, WriterResult::Status::Incomplete);
    // The heading of the first bar column, text 211, followed by the reason, text 32.
    EXPECT_EQ(r.skipped, QStringList{"T211: T32"});
    // The sheet is there, its bar columns without bars.
    EXPECT_EQ(line(pos, 4, 7, 11), "|||2|m");
}

}  // namespace materials_test

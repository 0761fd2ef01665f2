// Two modules of a window with a blind and a window with a net through the
// seven sheets, plain and by module, saved as .xlsx and .ods and read back
// by outside readers; and a failing sheet among them.

#include "cost_sheet_fixture.h"

#include "support/independent_reader.h"

#include <QJsonArray>

namespace vx::reports::cost_sheet_test {
namespace {

class SevenSheets : public CostSheetFixture {
protected:
    void SetUp() override
    {
        CostSheetFixture::SetUp();
        // Module 12/1: a profile, an accessory, a glass pack priced as a
        // whole (its glass and spacer are its listed materials) and a blind.
        add("Report1", {{"s0", "P1"}, {"s1", "Frame"}, {"s2", "line"}, {"s6", "m"}, {"s7", "EUR"}, {"a0", 1},
                        {"a5", 2}, {"a6", 1}, {"a7", 10}, {"a8", 20}, {"a9", 2}, {"s14", "12/1"}});
        add("Report4", {{"s0", "H1"}, {"s1", "Hinge"}, {"s2", "pcs"}, {"s7", "pcs"}, {"s4", "EUR"}, {"a0", 1},
                        {"a3", 2}, {"a4", 3}, {"a7", 1}, {"a8", 6}, {"s14", "12/1"}});
        add("Report3", {{"s0", "GP"}, {"s1", "4-16-4"}, {"s2", "EUR"}, {"s3", "12/1/3"}, {"s7", "40"}, {"a0", 0.5},
                        {"a1", 2.8}, {"a2", 2}, {"a3", 40}, {"a7", 700}, {"a8", 700}, {"a10", 1}, {"s14", "12/1"}});
        add("Report7", {{"s0", "G4"}, {"s1", "Float 4"}, {"s2", "EUR"}, {"s7", "20"}, {"a0", 0.5}, {"a2", 4},
                        {"a3", 40}, {"a10", 0}, {"a11", 1}, {"s14", "12/1"}});
        add("Report8", {{"s0", "SP"}, {"s1", "Spacer"}, {"s2", "m"}, {"s7", "m"}, {"s4", "EUR"}, {"s13", "1"},
                        {"a0", 1.4}, {"a3", 2}, {"a4", 2}, {"a7", 1}, {"a8", 5.6}, {"a14", 0}, {"s14", "12/1"}});
        add("Report11", {{"s0", "BL"}, {"s1", "Roller blind"}, {"s2", "EUR"}, {"s3", "12/1/1"}, {"s7", "25"},
                         {"a0", 1.2}, {"a1", 4.4}, {"a2", 1}, {"a3", 30}, {"a7", 1000}, {"a8", 1200}, {"a10", 1},
                         {"s14", "12/1"}});
        // Module 12/2: the same profile and a net priced from its accessories.
        add("Report1", {{"s0", "P1"}, {"s1", "Frame"}, {"s2", "line"}, {"s6", "m"}, {"s7", "EUR"}, {"a0", 0.5},
                        {"a5", 1}, {"a6", 1}, {"a7", 10}, {"a8", 5}, {"a9", 0.5}, {"s14", "12/2"}});
        add("Report13", {{"s0", "NT"}, {"s1", "Net"}, {"s2", "EUR"}, {"s3", "12/2/1"}, {"s7", "S*10"}, {"a0", 0.8},
                         {"a1", 3.6}, {"a2", 1}, {"a3", 8}, {"a7", 800}, {"a8", 1000}, {"a10", 0}, {"s14", "12/2"}});
        add("Report14", {{"s0", "FR"}, {"s1", "Net frame"}, {"s2", "pcs"}, {"s7", "pcs"}, {"s4", "EUR"}, {"a0", 1},
                         {"a3", 4}, {"a4", 2}, {"a7", 1}, {"a8", 8}, {"a14", 1}, {"s14", "12/2"}});
        registerPrimeCostSheets(registry, services);
    }

    // The writers in the run's order, each into its own sheet, then the file.
    QString writeAll(int16_t officeKind, bool byModule)
    {
        office.CurOfficeKind = officeKind;
        freshRun();
        for (const char* name : kRunOrder) {
            const QString sheet = QLatin1String(name);
            const bool takesFlag = sheet == QLatin1String("PrCostS") || sheet == QLatin1String("GlMat");
            run.byModuleArg = byModule && takesFlag ? -1 : 0;
            SheetPos& pos = run.pos(sheet);
            const WriterResult r = (*registry.writer(sheet))(run, pos);
            EXPECT_EQ(r.status, WriterResult::Status::Written) << name;
            run.keep(sheet);
        }
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        return vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Report"));
    }

    static constexpr const char* kRunOrder[] = {"PrCostS", "Glaz", "Blind", "BlindAcc", "Mosq", "MosqAcc", "GlMat"};
    SheetRegistry registry;
};

// "A1" -> value as text, of sheet i of the dump.
QString at(const QJsonObject& dump, int sheet, const char* address)
{
    const QJsonValue v = dump.value(QStringLiteral("sheets"))
                             .toArray()
                             .at(sheet)
                             .toObject()
                             .value(QStringLiteral("cells"))
                             .toObject()
                             .value(QLatin1String(address))
                             .toObject()
                             .value(QStringLiteral("v"));
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

TEST_F(SevenSheets, HandWorkedValuesReadBackFromBothFormats)
{
    struct Expect {
        int sheet;
        const char* address;
        const char* value;
    };
    // Plain: prime cost A P1, B H1, D GP, J BL, M FR; total 25 + 6 + 40 + 30 + 8.
    const QList<Expect> plain = {
        {0, "A5", "P1"}, {0, "C5", "2.5"}, {0, "J5", "25"}, {0, "A6", "H1"}, {0, "A7", "GP"}, {0, "I7", "EUR/m2"},
        {0, "A8", "BL"}, {0, "A9", "FR"}, {0, "J9", "8"}, {0, "I10", "T262"}, {0, "J12", "109"}, {0, "P12", "109"},
        {0, "T5", "Frame"},
        // Glass list: two pieces of 0.5 m2, 40; one code, no total.
        {1, "A5", "GP"}, {1, "G5", "2"}, {1, "J5", "1"}, {1, "M5", "40"}, {1, "I6", "T257"}, {1, "J6", "1"},
        {1, "M6", "40"}, {1, "I8", ""},
        // Blind list (short layout).
        {2, "A5", "BL"}, {2, "F5", " 12/1/1"}, {2, "I5", "1.2"}, {2, "H6", "T257"},
        // Blind cost sheet: the blind with its price; no pack rows.
        {3, "A1", "T29812;15"}, {3, "A5", "BL"}, {3, "M5", "30"}, {3, "M6", "30"}, {3, "A11", ""},
        // Net list: every net, priced as a whole or not.
        {4, "A5", "NT"}, {4, "I5", "0.8"},
        // Net cost sheet: no net priced as a whole; the pack rows from row 3.
        {5, "A1", "T30312;15"}, {5, "A4", "T30512;15"}, {5, "A6", "FR"}, {5, "C6", "4"}, {5, "J6", "8"},
        {5, "I7", "T262"}, {5, "J7", "8"},
        // Glass-pack materials: the glass and the spacer.
        {6, "A5", "G4"}, {6, "C5", "2"}, {6, "I5", "EUR/m2"}, {6, "A6", "SP"}, {6, "C6", "2.8"}, {6, "J7", "45.6"},
        {6, "J9", "45.6"},
    };
    // By module: 12/1 BL, GP, H1, P1 (96); 12/2 FR, P1 (13).
    const QList<Expect> byModule = {
        {0, "A5", "T263 12     T264 1"}, {0, "A6", "BL"}, {0, "A7", "GP"}, {0, "A8", "H1"}, {0, "A9", "P1"},
        {0, "J9", "20"}, {0, "J10", "96"}, {0, "A13", "T263 12     T264 2"}, {0, "A14", "FR"}, {0, "A15", "P1"},
        {0, "J16", "13"}, {0, "I18", "T142"}, {0, "J18", "109"},
        {6, "A5", "T263 12     T264 1"}, {6, "A6", "G4"}, {6, "A7", "SP"}, {6, "J8", "45.6"}, {6, "J10", "45.6"},
    };
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        for (bool module : {false, true}) {
            SCOPED_TRACE(QStringLiteral("kind %1 by module %2").arg(kind).arg(module).toStdString());
            const QString file = writeAll(kind, module);
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
            QString error;
            const QJsonObject dump =
                vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump, file, &error);
            ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
            const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
            ASSERT_EQ(sheets.size(), 7);
            // The prime-cost sheet's name ends in its own text; the others are their boxes' captions.
            EXPECT_EQ(sheets.at(0).toObject().value(QStringLiteral("name")).toString(),
                      QStringLiteral("Gen_report_string#12T239"));
            EXPECT_EQ(sheets.at(6).toObject().value(QStringLiteral("name")).toString(),
                      QStringLiteral("Gen_report_string#4"));
            for (const Expect& e : module ? byModule : plain)
                EXPECT_EQ(at(dump, e.sheet, e.address), QString::fromUtf8(e.value)) << e.sheet << " " << e.address;
        }
    }
}

TEST_F(SevenSheets, AFailingSheetLogsItsLineAndTheNextIsWritten)
{
    workDb->execute(QStringLiteral("ALTER TABLE Report11 RENAME TO Report11_gone"));
    QStringList failed;
    for (const char* name : {"Glaz", "Blind", "Mosq"}) {
        SheetPos& pos = run.pos(QLatin1String(name));
        if ((*registry.writer(QLatin1String(name)))(run, pos).status != WriterResult::Status::Written)
            failed << QLatin1String(name);
    }
    EXPECT_EQ(failed, QStringList{"Blind"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error Print Blinds:  - "))) << errors[0].toStdString();
    EXPECT_EQ(run.position(QStringLiteral("Blind")).row, 0) << "no sheet for the failed list";
    const SheetPos nets = run.position(QStringLiteral("Mosq"));
    EXPECT_EQ(cell(nets, 0, 4).toString(), QStringLiteral("NT"));
    EXPECT_EQ(nets.row, 8);
}

}  // namespace
}  // namespace vx::reports::cost_sheet_test

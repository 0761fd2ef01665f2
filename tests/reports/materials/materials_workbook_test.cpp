// The five sheets in one report workbook, saved as .xlsx and as .ods and
// read back by outside readers, cell by cell against hand-worked values.

#include "materials_fixture.h"

#include "common/office/office_templates.h"
#include "support/independent_reader.h"
#include "support/test_paths.h"

#include <QJsonArray>

namespace materials_test {

namespace {

struct Expected {
    const char* ref;
    QVariant value;  // a number or a text
};

void fillOneModule(MaterialsRun& t)
{
    t.put("Report1", {{"s0", "VF7001"}, {"s1", "Frame 70"}, {"s2", "line"}, {"s3", "12/1/2/L"}, {"s6", "m"},
                      {"s7", "EUR"},    {"s8", "VX70"},     {"s9", "PVC"},   {"s14", "12/1"},    {"a0", 1.25},
                      {"a1", 45},       {"a2", 45},         {"a5", 2},       {"a6", 1},          {"a7", 10},
                      {"a9", 2.5},      {"a14", 1.24}});
    t.put("Report1", {{"s0", "ARC-1"}, {"s1", "Arc frame"}, {"s2", "arc"}, {"s3", "12/1/2/TL"}, {"s6", "m"},
                      {"s7", "EUR"},   {"s14", "12/1"},     {"a0", 0.5},   {"a3", 90},          {"a4", 500},
                      {"a5", 1},       {"a6", 1},           {"a7", 1},     {"a8", 0.125},       {"a9", 0.5}});
    t.put("Report4", {{"s0", "ST-F70"}, {"s1", "Steel"}, {"s2", "m"}, {"s3", "12/1/2/1"}, {"s6", "optima"},
                      {"s7", "m"},      {"s9", "STEEL"}, {"s14", "12/1"}, {"a0", 1.2}, {"a3", 2}, {"a5", 90},
                      {"a6", 90},       {"a7", 1},       {"a9", 2.4}});
    t.put("Report3", {{"s0", "GP-1"}, {"s1", "4-16-4"}, {"s14", "12/1"}, {"a0", 0.5}, {"a2", 2}, {"a11", 1}});
}

}  // namespace

TEST_F(MaterialsRun, TheFiveSheetsReadBackFromXlsxAndOds)
{
    fillOneModule(*this);
    const QString config = folder.filePath(QStringLiteral("Config"));
    vx::common::InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), config);
    SheetRegistry registry;
    registerMaterialsSheets(registry, services);
    const QStringList order = {"Mat", "MatGrp", "CutSch", "Arcs", "MedRes"};
    // In the template's order.
    const QStringList names = {"Stuff", "Cut_scheme", "Arc", "Medial_Result", "Materiali_Group"};
    const QList<QList<Expected>> sheets = {
        {{"A1", "T20312"}, {"A4", "T204"}, {"P4", QVariant()},
         {"A5", "VF7001"}, {"B5", "Frame 70"}, {"C5", 2.5}, {"D5", "m"}, {"E5", 1}, {"F5", 2.5}, {"G5", "m"},
         {"M5", "VX70"}, {"N5", "PVC"}, {"O5", "Frame 70"}, {"P5", 3},
         {"A6", "ST-F70"}, {"C6", 2.4}, {"F6", 2.4}, {"N6", "STEEL"}, {"P6", 3},
         {"A7", "GP-1"}, {"C7", 1}, {"D7", "m2"}, {"P7", 1}, {"A8", QVariant()}},
        {{"A1", "T16412"}, {"K4", "T344"},
         {"A5", "ST-F70"}, {"C5", 1200}, {"D5", "mm"}, {"E5", 90}, {"G5", 2}, {"H5", "12/1/2/1"}, {"J5", "STEEL"},
         {"A6", "VF7001"}, {"C6", 1250}, {"E6", 45}, {"G6", 2}, {"H6", "12/1/2/L"}, {"I6", "VX70"}, {"K6", "Frame 70"},
         {"A7", QVariant()}},
        {{"A1", "T24012"}, {"H4", "R"},
         {"A5", "ARC-1"}, {"C5", 500}, {"E5", 1}, {"G5", 90}, {"H5", 500}, {"O5", "EUR/m"}, {"P5", 0.12}, {"S5", 0.12},
         {"V5", 0.12},
         {"O6", "T262"}, {"P6", 0.12}, {"Q6", "?"}, {"O8", "T142"}, {"V8", 0.12}},
        {{"A1", "T24812"}, {"A5", "VF7001"}, {"C5", 1240}, {"E5", 45}, {"G5", 2}, {"H5", "12/1/2/L"}, {"A6", QVariant()}},
        {{"A1", "T28012"}, {"A4", "T281"},
         {"A5", "PVC"}, {"B5", 2.5}, {"C5", "m"}, {"A6", "STEEL"}, {"B6", 2.4}, {"A7", QVariant()},
         {"A8", "T284"}, {"A9", "GP-1"}, {"B9", 1}, {"C9", "m2"}, {"A11", "T285"}, {"B11", 1},
         {"A14", "T286"}, {"B14", 0}, {"C14", "m2"}, {"A20", "T290"}, {"C20", "n"}, {"A21", QVariant()}},
    };
    for (int16_t kind : {1, 0}) {
        SCOPED_TRACE(kind ? "xlsx" : "ods");
        office.CurOfficeKind = kind;
        vx::common::SheetOpenTemplate(office, office.ReportBook, -1);
        ASSERT_TRUE(office.ReportBook.isOpen());
        run.reset();
        for (const QString& sheet : order) {
            SheetPos& pos = run.pos(sheet);
            ASSERT_EQ((*registry.writer(sheet))(run, pos).status, WriterResult::Status::Written) << sheet.toStdString();
            run.keep(sheet);
        }
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        const QString file = vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Report"));
        QString error;
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump, file, &error);
        const QJsonArray read = dump.value(QStringLiteral("sheets")).toArray();
        ASSERT_EQ(read.size(), 5) << error.toStdString();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(names[i].toStdString());
            EXPECT_EQ(read[i].toObject().value(QStringLiteral("name")).toString(), names[i]);
            const QJsonObject cells = read[i].toObject().value(QStringLiteral("cells")).toObject();
            for (const Expected& e : sheets[i]) {
                const QJsonValue v = cells.value(QLatin1String(e.ref)).toObject().value(QStringLiteral("v"));
                if (!e.value.isValid())
                    EXPECT_TRUE(v.isUndefined() || v.toString().trimmed().isEmpty()) << e.ref;
                else if (e.value.typeId() == QMetaType::QString)
                    EXPECT_EQ(v.toString(), e.value.toString()) << e.ref;
                else
                    EXPECT_NEAR(v.toDouble(-1), e.value.toDouble(), 1e-9) << e.ref;
            }
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(officeErrors.isEmpty()) << officeErrors.join('\n').toStdString();
}

}  // namespace materials_test

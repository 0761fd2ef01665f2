// The accessory import from a workbook: which rows are added, how cells are
// cut, the rows that are skipped, and a failure that adds nothing.

#include "catalogue_fixture.h"

#include "catalogue/accessory_editor.h"
#include "common/office/office_output.h"
#include "platform/ui/scripted_dialogs.h"

#include <QFile>

namespace vx::catalogue::test {
namespace {

class AccessoryImport : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        state.CurrencyText = QStringLiteral("USD");
        EditorServices s = services();
        s.dialogs = &dialogs;
        s.office = &office;
        s.trace = [this](const QString& line) { traced.prepend(line); };
        c = makeAccessoryEditor(s);
        c->Form_Load();
    }
    QString workbook(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString row(const QString& id)
    {
        return scalar(*state.CatalogDb,
                      QStringLiteral("SELECT Catalog || '|' || Name || '|' || comment || '|' || val_kod_m || '|' || "
                                     "calc_kod_m || '|' || Price || '|' || Relation || '|' || money || '|' || cuttingang "
                                     "FROM Accessories WHERE Id = ?"),
                      {id})
            .toString();
    }

    vx::ui::ScriptedDialogs dialogs;
    vx::common::OfficeContext office;
    QStringList traced;
    std::unique_ptr<EditorController> c;
};

TEST_F(AccessoryImport, AddsNewIdsAndSkipsTheRest)
{
    const QString path = workbook(
        QStringLiteral("parts.csv"),
        "Id;Catalog;Name;Comment\n"
        "  NEW1  ;A catalogue name;A name longer than twenty;" + QByteArray(60, 'c') + "\n"
        "st-f70;X;Y;Z\n"
        "NEW1;again;again;again\n"
        "B(1);X;Y;Z\n"
        "ABCDEFGHIJKLMNOP;X;Y;Z\n"
        "1001;;;\n"
        "   ;X;Y;Z\n"
        "AFTER;X;Y;Z\n");
    dialogs.queueText(path);
    const int before = count(*state.CatalogDb, QStringLiteral("Accessories"));
    WorkbookImportCounts n;
    ASSERT_TRUE(Command_import_from_xls_Click(*c, &n));
    EXPECT_EQ(n.checked, 6);
    EXPECT_EQ(n.added, 2);
    EXPECT_EQ(n.skipped, 2);
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("Accessories")), before + 2);
    EXPECT_EQ(row(QStringLiteral("NEW1")),
              QString(QStringLiteral("A catalogu|A name longer than t|") + QString(50, u'c')
                      + QStringLiteral("|n|n|1.0|1.0|USD|90")));
    EXPECT_EQ(row(QStringLiteral("1001")), QStringLiteral("|||n|n|1.0|1.0|USD|90"));
    // The existing accessory is left as it was.
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Name FROM Accessories WHERE Id = 'ST-F70'")),
              QStringLiteral("Steel frame"));
    EXPECT_EQ(traced, (QStringList{"Added 1001", "Checked 1001", "Checked ABCDEFGHIJKLMNOP", "Checked B(1)",
                                   "Checked NEW1", "Checked st-f70", "Added NEW1", "Checked NEW1"}));
    EXPECT_EQ(logged, (QStringList{"Catalogue_editor#11" "5: B(1)", "Catalogue_editor#11" "6: ABCDEFGHIJKLMNOP",
                                   "Catalogue_editor#122 / 6"}));
    // The list is read again.
    EXPECT_NE(c->list().rowOf(QStringLiteral("NEW1")), -1);
}

// An import run while a record is being edited, or a new one typed, lists
// the added ids and leaves the boxes, the shown row and the new state as
// they were, so that the next Save stores what the user typed.
TEST_F(AccessoryImport, TheRecordBeingEditedStaysInItsBoxes)
{
    const QString path = workbook(QStringLiteral("parts.csv"), "Id\nNEWA\nNEWB\n");
    // An existing row, its price typed with a decimal comma.
    c->pick(c->list().rowOf(QStringLiteral("HW-HANDLE-C")));
    c->setBox(QStringLiteral("Price"), QStringLiteral("7,25"));
    dialogs.queueText(path);
    ASSERT_TRUE(Command_import_from_xls_Click(*c));
    EXPECT_NE(c->list().rowOf(QStringLiteral("NEWA")), -1);
    EXPECT_EQ(c->shownKey(), QStringLiteral("HW-HANDLE-C"));
    EXPECT_EQ(c->currentRow(), c->list().rowOf(QStringLiteral("HW-HANDLE-C")));
    EXPECT_EQ(c->box(QStringLiteral("Price")), QStringLiteral("7,25"));
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'HW-HANDLE-C'")).toDouble(),
              7.25);
    // A new record being typed.
    c->Command_new_Click();
    c->setBox(QStringLiteral("Id"), QStringLiteral("TYPED-1"));
    c->setBox(QStringLiteral("Price"), QStringLiteral("1273,5"));
    dialogs.queueText(workbook(QStringLiteral("more.csv"), "Id\nNEWC\n"));
    ASSERT_TRUE(Command_import_from_xls_Click(*c));
    EXPECT_TRUE(c->NewRecord);
    EXPECT_EQ(c->box(QStringLiteral("Id")), QStringLiteral("TYPED-1"));
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'TYPED-1'")).toDouble(),
              1273.5);
}

TEST_F(AccessoryImport, RefusalsAndFailuresAddNothing)
{
    const QString before = dump(*state.CatalogDb, QStringLiteral("Accessories"));
    const QString good = workbook(QStringLiteral("good.csv"), "Id\nNEWA\nNEWB\nNEWC\n");

    // Without the right nothing is asked.
    state.Rights.AddDBase = 0;
    EXPECT_FALSE(Command_import_from_xls_Click(*c));
    EXPECT_EQ(logged, QStringList{QStringLiteral("Table_Accessories_Form#28")});
    EXPECT_TRUE(dialogs.calls.isEmpty());
    state.Rights = {};

    // Cancelled.
    logged.clear();
    dialogs.queueCancel();
    EXPECT_FALSE(Command_import_from_xls_Click(*c));
    EXPECT_TRUE(logged.isEmpty());

    // A file of another kind is named.
    dialogs.queueText(workbook(QStringLiteral("parts.ods"), QByteArray("not a workbook at all")));
    EXPECT_FALSE(Command_import_from_xls_Click(*c));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(
        QStringLiteral("Error Table_Accessories_Form  Command_import_from_xls_Click - parts.ods: ")))
        << logged.first().toStdString();

    // The n-th added row fails: the rows before it are undone too.
    for (int n = 1; n <= 3; ++n) {
        logged.clear();
        dialogs.queueText(good);
        vx::db::failNthWrite(n);
        EXPECT_FALSE(Command_import_from_xls_Click(*c));
        vx::db::failNthWrite(0);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error Table_Accessories_Form  Load_Accessories - ")));
        EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Accessories")), before);
    }
}

}  // namespace
}  // namespace vx::catalogue::test

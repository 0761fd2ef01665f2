// A run is one transaction with a savepoint per chosen item: whichever
// write fails, the failing item leaves nothing and the others land.

#include "import_fixture.h"

#include <QFile>

namespace vx::catalogue::test {
namespace {

class ImportFaults : public ImportFixture {
protected:
    void freshCatalogue()
    {
        state.CatalogDb.reset();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(state.CatalogDbPath + suffix);
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, state.CatalogDbPath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
    }
    // Every row of the tables an import writes, as text.
    QString dump()
    {
        QString out;
        for (const char* table : {"Standart", "Frame", "wing", "Beam", "Accessories", "Brak_group", "Kits", "Kit_types"}) {
            auto rs = cat().openRecordset(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table) + QStringLiteral(" ORDER BY 1"),
                                          vx::db::RecordsetType::Snapshot);
            out += QString::fromLatin1(table) + u'\n';
            for (; !rs->eof(); rs->moveNext()) {
                for (int i = 0; i < rs->fieldCount(); ++i)
                    out += rs->value(i).toString() + u'|';
                out += u'\n';
            }
        }
        return out;
    }
    // Imports the standards, answering No to the kit question.
    void run(const QStringList& names)
    {
        controller->start(1, caller());
        choose(names);
        if (dialogs.pendingAnswers() == 0)
            dialogs.queueMsgBox(vx::ui::vbNo);
        controller->CommImport_Click();
    }
};

TEST_F(ImportFaults, EachFailingWriteLeavesOnlyTheOtherItem)
{
    const QStringList both{QStringLiteral("VX70 Door"), QStringLiteral("VX70 Window")};  // in list order
    listMode(1);
    QMap<QString, QString> alone;
    for (const QString& name : both) {
        freshCatalogue();
        run({name});
        alone[name] = dump();
    }
    freshCatalogue();
    vx::db::failNthWrite(0);
    run(both);
    const int64_t writes = vx::db::writesCounted();
    ASSERT_GT(writes, 4);
    EXPECT_TRUE(errors().isEmpty());

    freshCatalogue();
    const QString empty = dump();
    int runFailures = 0;
    int itemFailures = 0;
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        freshCatalogue();
        logged.clear();
        codes.clear();
        vx::db::failNthWrite(n);
        run(both);
        vx::db::failNthWrite(0);
        if (!errors().isEmpty() && errors().first().startsWith(QStringLiteral("Error CommImport_Click"))) {
            // The run's own transaction failed: nothing lands, all stay chosen.
            EXPECT_EQ(errors().last(), t(kTxtNotSaved));
            EXPECT_EQ(dump(), empty);
            EXPECT_EQ(stillSelected(), both);
            ++runFailures;
            continue;
        }
        ASSERT_EQ(errors().size(), 1) << errors().join(u'\n').toStdString();
        EXPECT_TRUE(errors().first().startsWith(QStringLiteral("Error Import")));
        const QStringList left = stillSelected();
        ASSERT_EQ(left.size(), 1);
        const QString landed = left.first() == both.first() ? both.last() : both.first();
        EXPECT_EQ(dump(), alone.value(landed));
        ++itemFailures;
    }
    // The run's start took the write lock once; every other write was an item's.
    EXPECT_EQ(runFailures, 1);
    EXPECT_EQ(itemFailures, writes - 1);
}

TEST_F(ImportFaults, TheKitImportIsItsOwnTransaction)
{
    listMode(1);
    const QStringList window{QStringLiteral("VX70 Window")};
    freshCatalogue();
    dialogs.queueMsgBox(vx::ui::vbNo);
    vx::db::failNthWrite(0);
    run(window);
    const int64_t runWrites = vx::db::writesCounted();
    EXPECT_EQ(count(QStringLiteral("Kits")), 0);

    for (int64_t extra : {1, 2, 3}) {
        SCOPED_TRACE(extra);
        freshCatalogue();
        logged.clear();
        codes.clear();
        dialogs.queueMsgBox(vx::ui::vbYes);
        vx::db::failNthWrite(runWrites + extra);
        run(window);
        vx::db::failNthWrite(0);
        // The run's rows stay; the kits and all they brought do not.
        EXPECT_EQ(count(QStringLiteral("Standart")), 1);
        EXPECT_TRUE(stillSelected().isEmpty());
        EXPECT_EQ(count(QStringLiteral("Kits")), 0);
        EXPECT_EQ(count(QStringLiteral("Kit_types")), 0);
        EXPECT_EQ(count(QStringLiteral("Accessories"), QStringLiteral("Id = 'HW-TT-BASE'")), 0);
        ASSERT_EQ(errors().size(), 3) << errors().join(u'\n').toStdString();
        EXPECT_TRUE(errors().first().startsWith(QStringLiteral("Error ImportSets:  - "))) << errors().first().toStdString();
        // What was saved and what was not.
        EXPECT_EQ(errors().at(1), t(kTxtImportedBeforeKits) + window.first());
        EXPECT_TRUE(errors().at(2).startsWith(t(kTxtKitsNotImported) + QStringLiteral("TT-1W"))) << errors().at(2).toStdString();
    }
}

}  // namespace
}  // namespace vx::catalogue::test

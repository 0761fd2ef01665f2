#include "production/operations/operations_window.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "production/operations/centre_settings.h"
#include "support/temp_program_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;

namespace opwidget {

TEST(OperationsWindowWidget, OpensOnTheDovirTabOkWritesAndDrawSavesFirst)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
    database::createEmptyDatabase(database::DbKind::Catalog, path);
    auto catalog = db::Database::open(path);
    QStringList calls;
    struct Host : OperationsWindowHost {
        QStringList& calls;
        explicit Host(QStringList& c) : calls(c) {}
        QVariant GetStatusSetting(const QString&, const QVariant& def) override { return def; }
        void SaveStatusSetting(const QString& k, const QVariant& v) override { calls << k + u'=' + v.toString(); }
        void LogMessage(const QString& m) override { calls << m; }
        QString languageText(int) override { return {}; }
        void saveModule() override { calls << QStringLiteral("save"); }
        void DrawModulOperations() override { calls << QStringLiteral("draw"); }
        bool ExportUrbanMachineFile(const QString&) override { return false; }
        QString machineFileName() override { return {}; }
        QString chooseFile(const QString&) override { return {}; }
    };
    OperationsWindowServices s;
    s.catalogDb = catalog.get();
    s.utilFolder = folder.filePath(QStringLiteral("Util"));
    Table_Accessories_Operations w(s, std::make_unique<Host>(calls));
    w.show();
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("TextScrM"))->text(), QStringLiteral("300"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentIndex(), -1);

    w.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("5;1"));
    w.findChild<QLineEdit*>(QStringLiteral("TextAccessMetal"))->setText(QStringLiteral("LOCK1"));
    w.findChild<QComboBox*>(QStringLiteral("Combo2"))->setCurrentIndex(1);
    calls.clear();
    w.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    const CentreSettings file = readCentreSettings(s.utilFolder);
    ASSERT_TRUE(file.exists);
    EXPECT_EQ(file.line(MullionLeftDown), QStringLiteral("5;1"));
    EXPECT_EQ(file.line(Locks), QStringLiteral("LOCK1"));
    EXPECT_EQ(file.lines.mid(2, 3), (QStringList{"-1", "1", "-1"}));
    EXPECT_EQ(calls, (QStringList{"LoadWingDranageCell=1", "ExpCSVFileFormat=1", "AddColorIndexDovir=0"}));

    // A switch is saved when it changes.
    calls.clear();
    w.findChild<QCheckBox*>(QStringLiteral("DrawOPFr"))->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("DrawOPFr=0")});
    calls.clear();
    w.drawButton()->click();
    EXPECT_EQ(calls, (QStringList{"save", "draw"}));
}

}  // namespace opwidget

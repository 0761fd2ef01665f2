// The options filled through dialogs: folders, the viewer program, the two
// fonts, and the machine list that shows or hides the port settings.

#include "admin_fixture.h"

#include "admin/Conv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx::admin::test {
namespace {

TEST_F(AdminFixture, FolderButtonsFillTheirFieldAndACancelKeepsWhatWasTyped)
{
    const struct {
        const char* button;
        const char* field;
        const char* key;
    } cases[] = {
        {"CentMachineFolderCommand", "CentMachineFolder", "CentMachineFolder"},
        {"Command10", "Optimizations", "Optimizations Path"},
        {"Command11Ar", "Archive_Path", "Archive Path"},
        {"Command17", "ExportAutoLineDir", "ExportAutoLineDir"},
        {"Command19", "txtFTPLocalPath", "FTPLocalPath"},
    };
    for (const auto& c : cases) {
        ConvModel conv(context());
        conv.Form_Load();
        const QString field = QString::fromLatin1(c.field);
        conv.setValue(field, QStringLiteral("typed by hand"));
        dialogs.queueCancel();
        EXPECT_FALSE(conv.folderButton(QString::fromLatin1(c.button))) << c.button;
        EXPECT_EQ(conv.value(field), QStringLiteral("typed by hand")) << c.button;
        const QString chosen = folder.filePath(QStringLiteral("Chosen"));
        QDir().mkpath(chosen);
        dialogs.queueText(chosen);
        EXPECT_TRUE(conv.folderButton(QString::fromLatin1(c.button))) << c.button;
        EXPECT_EQ(conv.value(field), QDir::toNativeSeparators(chosen)) << c.button;
        // Stored only by OK.
        EXPECT_NE(status(QString::fromLatin1(c.key)), QDir::toNativeSeparators(chosen)) << c.button;
        ASSERT_TRUE(conv.Command_OK_Click()) << c.button;
        EXPECT_EQ(status(QString::fromLatin1(c.key)), QDir::toNativeSeparators(chosen)) << c.button;
    }
}

// A folder button's dialog opens on the folder its field names, or on the
// nearest folder of it that exists; not on the home folder.
TEST_F(AdminFixture, FolderButtonsStartInTheFolderOfTheirField)
{
    const QString program = state.ProgramFolder;
    const QString exportDir = QDir(program).filePath(QStringLiteral("Export"));
    QDir().mkpath(exportDir);
    const struct {
        QString typed;
        QString start;
    } cases[] = {
        {QDir::toNativeSeparators(exportDir), exportDir},
        {QDir::toNativeSeparators(QDir(exportDir).filePath(QStringLiteral("not/made"))), exportDir},
        {QString(), program},
        {QStringLiteral("typed by hand"), program},
    };
    for (const auto& c : cases) {
        ConvModel conv(context());
        conv.Form_Load();
        conv.setValue(QStringLiteral("ExportAutoLineDir"), c.typed);
        dialogs.calls.clear();
        dialogs.queueCancel();
        conv.folderButton(QStringLiteral("Command17"));
        ASSERT_EQ(dialogs.calls.size(), 1) << c.typed.toStdString();
        EXPECT_EQ(QDir(dialogs.calls[0].dir), QDir(c.start)) << c.typed.toStdString();
    }
}

TEST_F(AdminFixture, TheViewerProgramIsStoredAtOnce)
{
    ConvModel conv(context());
    conv.Form_Load();
    const QString before = status(QStringLiteral("DXF_Viewer"));
    dialogs.queueCancel();
    EXPECT_FALSE(conv.Command11_Click());
    EXPECT_EQ(status(QStringLiteral("DXF_Viewer")), before);
    const QString viewer = folder.filePath(QStringLiteral("viewer"));
    dialogs.queueText(viewer);
    EXPECT_TRUE(conv.Command11_Click());
    EXPECT_EQ(conv.value(QStringLiteral("Text16")), QDir::toNativeSeparators(viewer));
    // Kept although the window closes without OK.
    EXPECT_EQ(status(QStringLiteral("DXF_Viewer")), QDir::toNativeSeparators(viewer));
}

TEST_F(AdminFixture, FontDialogsChangeTheirTextsOnlyWhenAFontIsChosen)
{
    setStatus(QStringLiteral("LabelPrFontName"), QStringLiteral("Arial"));
    setStatus(QStringLiteral("LabelPrFontSize"), QStringLiteral("14"));
    ConvModel conv(context());
    conv.Form_Load();
    QStringList presets;
    QString answerFamily;
    double answerSize = 0;
    bool answer = false;
    conv.chooseFont = [&](QString& family, double& size) {
        presets << family + u' ' + QString::number(size);
        if (!answer)
            return false;
        family = answerFamily;
        size = answerSize;
        return true;
    };
    const struct {
        const char* storedSize;  // the label size before the dialog
        bool chosen;
        const char* family;
        double size;
        const char* caption;     // of Command14 afterwards
        bool dialogOpened;
        const char* preset;      // what the dialog was opened with
    } cases[] = {
        {"14", false, "Courier", 9, "Arial 14", true, "Arial 14"},   // cancelled: nothing changes
        {"14", true, "Courier", 9, "Courier 9", true, "Arial 14"},
        {"9", true, "", 11, "Courier 11", true, "Courier 9"},         // no name: the size alone
        {"big", true, "Times", 8, "Courier big", false, ""},          // no number: no dialog at all
        // Either decimal separator is a number.
        {"10,5", false, "Times", 8, "Courier 10,5", true, "Courier 10.5"},
        {"10.5", false, "Times", 8, "Courier 10.5", true, "Courier 10.5"},
    };
    for (const auto& c : cases) {
        conv.setValue(QStringLiteral("LabelPrFontSize"), QString::fromLatin1(c.storedSize));
        presets.clear();
        answer = c.chosen;
        answerFamily = QString::fromLatin1(c.family);
        answerSize = c.size;
        EXPECT_EQ(conv.Command14_Click(), c.chosen && c.dialogOpened) << c.storedSize;
        EXPECT_EQ(conv.labelFontCaption(), QString::fromLatin1(c.caption)) << c.storedSize;
        EXPECT_EQ(presets.size(), c.dialogOpened ? 1 : 0) << c.storedSize;
        if (c.dialogOpened && !presets.isEmpty())
            EXPECT_EQ(presets.front(), QString::fromLatin1(c.preset)) << c.storedSize;
    }
    ASSERT_TRUE(conv.Command_OK_Click());
    EXPECT_EQ(status(QStringLiteral("LabelPrFontName")), QStringLiteral("Courier"));

    // The window's font: the name into Text6 and the program's FontName.
    const QString font = conv.value(QStringLiteral("Text6"));
    answer = false;
    EXPECT_FALSE(conv.Command4_Click());
    EXPECT_EQ(conv.value(QStringLiteral("Text6")), font);
    answer = true;
    answerFamily = QStringLiteral("DejaVu Sans");
    EXPECT_TRUE(conv.Command4_Click());
    EXPECT_EQ(conv.value(QStringLiteral("Text6")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(state.FontName, QStringLiteral("DejaVu Sans"));
}

TEST_F(AdminFixture, TheMachineListShowsThePortSettingsOfMachinesWithASerialLine)
{
    setStatus(QStringLiteral("CutMachine"), QStringLiteral("1"));
    setStatus(QStringLiteral("PortString"), QStringLiteral("4800,e,7,1"));
    setStatus(QStringLiteral("PortN"), QStringLiteral("7"));
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    auto shown = [&](const char* name) { return !window.control(QString::fromLatin1(name))->isHidden(); };
    auto* port = qobject_cast<QComboBox*>(window.control(QStringLiteral("PortString")));
    auto portString = [&] {
        if (port)
            return port->currentText();
        return qobject_cast<QLineEdit*>(window.control(QStringLiteral("PortString")))->text();
    };
    // The load keeps the stored port settings of the stored machine.
    EXPECT_EQ(portString(), QStringLiteral("4800,e,7,1"));
    EXPECT_TRUE(shown("PortN"));
    EXPECT_TRUE(shown("Check_Change_Ang"));
    const struct {
        int machine;
        bool frame;
        bool checks;
        const char* port;
    } cases[] = {
        {3, true, false, "9600,n,8,1"},  // DOVIR after KABAN
        {2, false, false, "9600,n,8,1"}, // no port: the values stay
        {8, true, true, "9600,e,7,2"},   // V2K2 as KABAN
        {1, true, true, "9600,e,7,2"},
        {0, false, false, "9600,e,7,2"},
    };
    auto* angles = qobject_cast<QCheckBox*>(window.control(QStringLiteral("Check_Change_Ang")));
    ASSERT_TRUE(angles);
    angles->setChecked(true);
    for (const auto& c : cases) {
        ASSERT_TRUE(window.runCommand(QStringLiteral("CutMachines"), {QString::number(c.machine)}));
        EXPECT_EQ(shown("PortN"), c.frame) << c.machine;
        EXPECT_EQ(shown("PortString"), c.frame) << c.machine;
        EXPECT_EQ(shown("Check_Change_Ang"), c.checks) << c.machine;
        EXPECT_EQ(shown("CheckSkipKabanCheck"), c.checks) << c.machine;
        EXPECT_EQ(portString(), QString::fromLatin1(c.port)) << c.machine;
        EXPECT_TRUE(angles->isChecked()) << c.machine;
    }
    ASSERT_TRUE(window.runCommand(QStringLiteral("Command_OK")));
    EXPECT_EQ(status(QStringLiteral("CutMachine")), QStringLiteral("0"));
    EXPECT_EQ(status(QStringLiteral("PortN")), QStringLiteral("7"));
    EXPECT_EQ(status(QStringLiteral("Check_Change_Ang")), QStringLiteral("1"));

    // Opt x 2 ps enables its companion; Use Cars its cell count, which stays.
    auto* twice = qobject_cast<QCheckBox*>(window.control(QStringLiteral("Opt2pc")));
    ASSERT_TRUE(twice);
    twice->setChecked(true);
    EXPECT_TRUE(window.control(QStringLiteral("Opt2pcSkipPr"))->isEnabled());
    twice->setChecked(false);
    EXPECT_FALSE(window.control(QStringLiteral("Opt2pcSkipPr"))->isEnabled());
    auto* cars = qobject_cast<QCheckBox*>(window.control(QStringLiteral("CheckUseCars")));
    auto* cells = qobject_cast<QLineEdit*>(window.control(QStringLiteral("TextCarCells")));
    auto* cellsLabel = window.findChild<QLabel*>(QStringLiteral("Label35"));
    ASSERT_TRUE(cars && cells && cellsLabel);
    // As loaded: no cars, the count and its label disabled.
    EXPECT_FALSE(cars->isChecked());
    EXPECT_FALSE(cells->isEnabled());
    EXPECT_FALSE(cellsLabel->isEnabled());
    cars->setChecked(true);
    EXPECT_TRUE(cellsLabel->isEnabled());
    cells->setText(QStringLiteral("24"));
    cars->setChecked(false);
    EXPECT_FALSE(cells->isEnabled());
    EXPECT_FALSE(cellsLabel->isEnabled());
    EXPECT_EQ(cells->text(), QStringLiteral("24"));
}

}  // namespace
}  // namespace vx::admin::test

namespace vx::admin::test {
namespace {

TEST_F(AdminFixture, TheHiddenListingShowsStatusThenConfigEntries)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"));
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Config"));
    setStatus(QStringLiteral("Lang"), QStringLiteral("2"));
    store.saveSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Config"), QStringLiteral("Main"), QStringLiteral("a;b"));
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("Text15"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isHidden());
    box->setPlainText(QStringLiteral("old"));
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &click);
    EXPECT_EQ(model.settingsListing(), QStringLiteral("Lang=\t\t\t2\r\nMain=\t\t\ta;b\r\n"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Lang=\t\t\t2\nMain=\t\t\ta;b\n"));
    // An empty section adds nothing.
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Config"));
    EXPECT_EQ(model.settingsListing(), QStringLiteral("Lang=\t\t\t2\r\n"));
}

TEST_F(AdminFixture, TheArchiveFolderWriteTest)
{
    ConvModel conv(context());
    conv.Form_Load();
    const QString good = folder.filePath(QStringLiteral("Arch"));
    QDir().mkpath(good);
    const struct {
        QString folder;
        bool templatePresent;
        bool ok;
    } cases[] = {
        {good, true, true},
        {folder.filePath(QStringLiteral("NoSuchFolder")), true, false},
        {good, false, false},  // the store template is missing
    };
    const QString templ = folder.filePath(QStringLiteral("Util/Stock.tmp"));
    ASSERT_TRUE(QFile::exists(templ));
    for (const auto& c : cases) {
        if (!c.templatePresent)
            QFile::rename(templ, templ + QStringLiteral(".away"));
        dialogs.calls.clear();
        EXPECT_EQ(conv.TestArchivePath(QDir::toNativeSeparators(c.folder)), c.ok) << c.folder.toStdString();
        EXPECT_EQ(messages(), c.ok ? QStringList() : QStringList{QStringLiteral("Wrong Archive Path. ")});
        EXPECT_FALSE(QFile::exists(QDir(c.folder).filePath(QStringLiteral("test.tmp"))));
        if (!c.templatePresent)
            QFile::rename(templ + QStringLiteral(".away"), templ);
    }

    // The hidden button: a cancel keeps the folder; a chosen file gives its folder, kept even when the test fails.
    const QString before = conv.value(QStringLiteral("Archive_Path"));
    dialogs.queueCancel();
    EXPECT_FALSE(conv.Arch_Rath_Com_Click());
    EXPECT_EQ(conv.value(QStringLiteral("Archive_Path")), before);
    dialogs.calls.clear();
    dialogs.queueText(good + QStringLiteral("/some.mdb"));
    EXPECT_TRUE(conv.Arch_Rath_Com_Click());
    EXPECT_EQ(conv.value(QStringLiteral("Archive_Path")), QDir::toNativeSeparators(good));
    EXPECT_TRUE(messages().isEmpty());
    dialogs.queueText(folder.filePath(QStringLiteral("Gone/x.mdb")));
    EXPECT_TRUE(conv.Arch_Rath_Com_Click());
    EXPECT_EQ(conv.value(QStringLiteral("Archive_Path")), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Gone"))));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Wrong Archive Path. ")});
}

}  // namespace
}  // namespace vx::admin::test

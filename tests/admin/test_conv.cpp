// The administration window: its settings loaded, checked and written by OK,
// the backup of the named configurations, the close that brings the
// workstation back, and the window itself (offscreen, with a picture).

#include "admin_fixture.h"

#include "admin/Conv.h"
#include "common/language_texts.h"
#include "platform/settings/settings_secret.h"
#include "support/texts_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <functional>

namespace vx::admin::test {
namespace {

// A .reg file's text as the registry editor reads it: UTF-16 after its
// byte-order mark, else the 8-bit code page of the older backups.
QString regFileText(const QByteArray& bytes)
{
    // The two bytes FF FE mark little-endian UTF-16. They are cut off before decoding, so they do
    // not turn up as a character in front of the first line.
    if (bytes.startsWith("\xff\xfe")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        const QString text = utf16(bytes.mid(2));
        // A decoding error gives an empty text, so the checks of the caller fail plainly instead
        // of comparing text with replacement characters in it.
        return utf16.hasError() ? QString() : text;
    }
    return QString::fromLatin1(bytes);
}

// The entries of a .reg file's one section, read back.
QList<QPair<QString, QString>> readRegSection(const QString& text, QString* header)
{
    QList<QPair<QString, QString>> out;
    // Lines are split at CR LF only. A backup written with bare line feeds would stay one long
    // line and fail the comparison.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        if (line.startsWith(u'[')) {
            *header = line;
            continue;
        }
        // The version line and the blank lines do not begin with a quote and are passed over.
        if (!line.startsWith(u'"'))
            continue;
        // "key"="value" with \\ and \" escaped.
        QStringList parts;
        QString cur;
        // True between an opening and a closing quote. The equals sign between key and value is
        // met while it is false and is dropped.
        bool inside = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // Inside quotes a backslash makes the next character literal, and ++i steps over that
            // character so that an escaped quote does not end the part. For "a\"b"="c\\d" the
            // parts are a"b and c\d.
            if (c == u'\\' && inside && i + 1 < line.size()) {
                cur += line.at(++i);
            } else if (c == u'"') {
                if (inside)
                    parts << cur;
                // Cleared at the closing quote after the part is taken, and again at the next
                // opening one, so the value never begins with text of the key.
                cur.clear();
                inside = !inside;
            }
            else if (inside)
                cur += c;
        }
        // A line that does not give exactly one key and one value is left out, so a malformed
        // entry shows up as a missing one in the comparison.
        if (parts.size() == 2)
            out.append({parts[0], parts[1]});
    }
    return out;
}

// Shared ground for the tests below. They work either on a ConvModel alone, through load(), or on
// a Conv window built over a model when widgets, keys or the closing question matter.
class ConvTest : public AdminFixture {
protected:
    // Each call makes a new model that reads the store as it is at that moment. Tests therefore
    // set or delete settings before calling it, and call it again to see what an earlier OK has
    // stored.
    std::unique_ptr<ConvModel> load(const QString& commandLine = QString())
    {
        auto m = std::make_unique<ConvModel>(context(commandLine));
        m->Form_Load();
        return m;
    }
    // The window loaded and shown on its database configurations; its tree.
    static QTreeWidget* showDatabases(Conv& window)
    {
        window.Form_Load();
        window.show();
        window.tabs()->setCurrentIndex(TabDBases);
        // Pending events are worked off so that the tree is shown and laid out before tests send
        // it keys or ask for the place of an item.
        QApplication::processEvents();
        return window.tree();
    }
};

TEST_F(ConvTest, AFirstLoadStoresEveryDefaultAndMakesTheArchiveFolder)
{
    // A program folder whose settings were lost: the database keys are empty.
    for (const auto& d : vx::database::kSharedDatabases)
        store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QString::fromLatin1(d.key));
    // Removed first, so that the folder found after the load can only have been made by it.
    QDir(folder.filePath(QStringLiteral("Archive"))).removeRecursively();
    auto conv = load();
    // The whole list is compared: several missing databases give one message, not one for each.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The catalogue and offers databases are not configured yet.")});
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Archive"))).isDir());
    const QString native = QDir::toNativeSeparators(folder.path());
    EXPECT_EQ(status(QStringLiteral("Glazing DBase")), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Glasses.mdb"))));
    EXPECT_EQ(status(QStringLiteral("MdbPath")), native);
    EXPECT_EQ(status(QStringLiteral("App path2017")), native);
    EXPECT_EQ(status(QStringLiteral("MSGLastUsedVexlan")).trimmed(), QStringLiteral("Close Vexlan first!"));
    // The table of settings drives the check, so an entry added to it is covered here without a
    // change to the test.
    for (const ConvSetting& s : convSettings()) {
        if (QLatin1String(s.key) == QLatin1String("PortString"))
            continue;  // only for the machines that use it
        EXPECT_TRUE(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QString::fromLatin1(s.key))) << s.key;
    }
    EXPECT_FALSE(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("PortString")));
    // The earlier installation's work database is read through its setting, which the load makes.
    EXPECT_TRUE(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("LastUsedMain")));
    // The entry exists and its value is empty. The check before this one is needed, because an
    // empty text alone would not show that the load has made the entry.
    EXPECT_EQ(status(QStringLiteral("LastUsedMain")), QString());
    EXPECT_EQ(conv->value(QStringLiteral("Max_Offer_docs")), QStringLiteral("50"));
    EXPECT_EQ(conv->value(QStringLiteral("Opt_Offers_count")), QStringLiteral("2"));
}

TEST_F(ConvTest, AnArchiveFolderTheLoadCannotMakeIsSaid)
{
    // One level is made; a missing parent is not.
    const QString folderPath = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Gone/Archive")));
    setStatus(QStringLiteral("Archive Path"), folderPath);
    setStatus(QStringLiteral("FTPURL"), QStringLiteral("ftp.example"));
    auto conv = load();
    // The refusal leaves nothing behind: not even the missing parent folder is made.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Gone"))));
    const QStringList shown = messages();
    // A single message is expected, and the checks after it want both its opening words and the
    // folder that could not be made.
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Error Command_load "))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(folderPath)) << shown.front().toStdString();
    // The load went on.
    EXPECT_EQ(conv->value(QStringLiteral("txtFTPURL")), QStringLiteral("ftp.example"));
    // The folder that failed stays in its box as it was stored. The load does not swap it for the
    // default; that is a rule of OK.
    EXPECT_EQ(conv->value(QStringLiteral("Archive_Path")), folderPath);
}

TEST_F(ConvTest, BothProgramsReadOneCurrencyWhereNoneIsStored)
{
    // The first start stored the demo catalogue's base currency.
    EXPECT_EQ(status(QStringLiteral("Currency")), QStringLiteral("EUR"));
    EXPECT_EQ(load()->value(QStringLiteral("DBCombo1")), QStringLiteral("EUR"));
    // Lost, both programs fall back to the same one.
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Currency"));
    EXPECT_EQ(load()->value(QStringLiteral("DBCombo1")), QStringLiteral("EUR"));
    // The load just above stored the currency again, as loads do with missing settings. It is
    // deleted once more so that readOptions() has to use its own fallback.
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Currency"));
    vx::common::ProgramState read;
    read.readOptions(settings);
    EXPECT_EQ(read.CurrencyText, QStringLiteral("EUR"));
}

TEST_F(ConvTest, MachinePositionChoosesTheSerialDefaults)
{
    // The port text is speed, parity, data bits and stop bits. Machine 3 gets no parity with 8
    // data bits, the others here even parity with 7. For machine 2 the default is held in the
    // model but not written to the store.
    const struct {
        const char* machine;
        const char* port;
        bool stored;
    } cases[] = {{"3", "9600,n,8,1", true}, {"1", "9600,e,7,2", true}, {"8", "9600,e,7,2", true}, {"2", "9600,e,7,2", false}};
    for (const auto& c : cases) {
        // Without this the value stored by the round before would be loaded, and the default of
        // the next machine would never be chosen.
        store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("PortString"));
        setStatus(QStringLiteral("CutMachine"), QString::fromLatin1(c.machine));
        auto conv = load();
        EXPECT_EQ(conv->value(QStringLiteral("PortString")), QString::fromLatin1(c.port)) << c.machine;
        EXPECT_EQ(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("PortString")), c.stored)
            << c.machine;
    }
}

TEST_F(ConvTest, APortStringNotShownIsKeptByOk)
{
    // The serial line of a machine chosen before: with no machine chosen
    // now it is not shown, and OK stores it as it was.
    for (const char* machine : {"0", "2"}) {
        // Neither position makes the load store a port text of its own accord, so a value found
        // after OK is the old one carried through.
        setStatus(QStringLiteral("CutMachine"), QString::fromLatin1(machine));
        setStatus(QStringLiteral("PortString"), QStringLiteral("19200,n,8,1"));
        auto conv = load();
        // The model holds the stored text even though it is not on show. Were it replaced by the
        // default 9600,e,7,2 here, OK would write that over the old line.
        EXPECT_EQ(conv->value(QStringLiteral("PortString")).toStdString(), "19200,n,8,1") << machine;
        ASSERT_TRUE(conv->Command_OK_Click()) << messages().join(u'|').toStdString();
        EXPECT_EQ(status(QStringLiteral("PortString")).toStdString(), "19200,n,8,1") << machine;
    }
}

// One unusable stored value and what the load makes of it.
struct BadStored {
    const char* key;
    const char* stored;
    // The control whose value is checked. An empty name stands for the language, which is looked
    // up in state.LangIndex instead.
    const char* control;
    const char* shown;
};

// GoogleTest finds this function by the argument type and uses it to describe the case. Without it
// a failure would show the bytes of the structure.
void PrintTo(const BadStored& c, std::ostream* os)
{
    *os << c.key << "=" << c.stored;
}

class BadStoredValues : public ConvTest, public ::testing::WithParamInterface<BadStored> {};

TEST_P(BadStoredValues, TakeTheirDefaultWithAMessageAndTheLoadGoesOn)
{
    const BadStored c = GetParam();
    setStatus(QString::fromLatin1(c.key), QString::fromUtf8(c.stored));
    // A sound setting beside the bad one. Finding it loaded at the end shows that the bad value
    // did not stop the load.
    setStatus(QStringLiteral("FTPURL"), QStringLiteral("ftp.example"));
    auto conv = load();
    const QStringList shown = messages();
    // Exactly one message: the bad value is reported once, and no other setting of the fixture
    // gives a message of its own.
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.front().contains(QString::fromUtf8(c.stored))) << shown.front().toStdString();
    if (*c.control)
        EXPECT_EQ(conv->value(QString::fromLatin1(c.control)), QString::fromUtf8(c.shown));
    else
        EXPECT_EQ(state.LangIndex, QString::fromUtf8(c.shown).toInt());
    // Later settings were still loaded.
    EXPECT_EQ(conv->value(QStringLiteral("txtFTPURL")), QStringLiteral("ftp.example"));
}

// Two sorts of bad value take the same way: numbers outside the range of their control, and texts
// that are no whole number. CutMachine with "-3" gives one message containing -3 and leaves
// CutMachines at 0; "1,5.0" is refused as a whole and not cut down to 1.
INSTANTIATE_TEST_SUITE_P(Load, BadStoredValues,
                         ::testing::Values(BadStored{"OfficeSelect", "7", "OfficeSel", "1"},
                                           BadStored{"Arhive Offers", "5", "Opt_Offers_count", "2"},
                                           BadStored{"DimSizeOffer", "13", "ComboDimDigSizeOffer", "12"},
                                           BadStored{"CutMachine", "-3", "CutMachines", "0"},
                                           BadStored{"Maximum count Offers", "lots", "Max_Offer_docs", "50"},
                                           // No number is no position or option 0.
                                           BadStored{"OfficeSelect", "MS Office", "OfficeSel", "1"},
                                           BadStored{"Arhive Store Documents", "1,5.0", "Opt_Arh_Store", "2"},
                                           BadStored{"LabelPrinter", "Citizen", "Combo1LabPrinter", "0"},
                                           BadStored{"Lang", "En", "", "1"},
                                           // The language list has the base column and one language.
                                           BadStored{"Lang", "5", "", "1"}));

// A control and a text typed into it that OK must not accept.
struct Refused {
    const char* control;
    const char* typed;
};

void PrintTo(const Refused& c, std::ostream* os)
{
    *os << c.control << "=\"" << c.typed << '"';
}

class OkRefusals : public ConvTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(OkRefusals, NameTheValueAndWriteNothing)
{
    const Refused c = GetParam();
    auto conv = load();
    // Messages of the load are dropped, so that the count below is of those from OK alone.
    dialogs.calls.clear();
    // The hash is taken after the load, because the load itself may write missing defaults into
    // the file.
    const QByteArray before = fileHash(folder.settingsPath());
    conv->setValue(QString::fromLatin1(c.control), QString::fromUtf8(c.typed));
    // An acceptable change goes along with the refused one. The unchanged hash then proves that OK
    // checks its values before it writes any, and does not store the good ones first.
    conv->setValue(QStringLiteral("Text6"), QStringLiteral("Changed font"));
    EXPECT_FALSE(conv->Command_OK_Click());
    ASSERT_EQ(messages().size(), 1);
    // The text is looked for between quotes. This also makes the case of an empty box meaningful,
    // where the message has to contain two quotes side by side.
    EXPECT_TRUE(messages().front().contains(QLatin1Char('"') + QString::fromUtf8(c.typed) + QLatin1Char('"')))
        << messages().front().toStdString();
    EXPECT_EQ(fileHash(folder.settingsPath()), before);
    // No backup file either, so a refused OK ends before the backup of the configurations is
    // written.
    EXPECT_TRUE(QDir(state.utilFolder()).entryList({QStringLiteral("daviz11_*")}).isEmpty());
}

// Fractions are refused with a point and with a comma. 99999999999 is more than a 32-bit integer
// holds, so it has to be refused and not wrapped into some smaller number. Zero and negative
// counts are refused as well.
INSTANTIATE_TEST_SUITE_P(Ok, OkRefusals,
                         ::testing::Values(Refused{"Text2", "1.5"}, Refused{"Text2", ""},
                                           Refused{"TextCarCells", "abc"}, Refused{"TextCarCells", "99999999999"},
                                           Refused{"TextCarCells", "0"}, Refused{"TextCarCells", "-3"},
                                           Refused{"TextCarCells", "40000"},
                                           Refused{"Min_Offer_docs", "0"}, Refused{"Min_Store_Docs", "-2"},
                                           Refused{"Min_Store_Docs", "51"}, Refused{"Max_Offer_docs", "2,5"}));

TEST_F(ConvTest, OkWritesWhatTheWorkstationReads)
{
    auto conv = load();
    // Blanks around a number are accepted: this is stored so that it reads back as 3.
    conv->setValue(QStringLiteral("Text2"), QStringLiteral(" 3 "));
    conv->setValue(QStringLiteral("TextCarCells"), QStringLiteral("12"));
    conv->setValue(QStringLiteral("Min_Offer_docs"), QStringLiteral("4"));
    conv->setValue(QStringLiteral("Max_Offer_docs"), QStringLiteral("9"));
    conv->setValue(QStringLiteral("Opt_Offers_count"), QStringLiteral("0"));
    conv->setValue(QStringLiteral("OfficeSel"), QStringLiteral("2"));
    conv->setValue(QStringLiteral("DBCombo1"), QStringLiteral("USD"));
    conv->setValue(QStringLiteral("Text6"), QStringLiteral("Other font"));
    // The language is not among the values set through setValue(). OK takes it from the state that
    // the programs share.
    state.LangIndex = 0;
    ASSERT_TRUE(conv->Command_OK_Click()) << messages().join(u'|').toStdString();

    // A new ProgramState reads the stored settings through the function the workstation uses, so
    // these checks cover the form of the stored values as well as their presence.
    vx::common::ProgramState read;
    read.readOptions(settings);
    EXPECT_EQ(read.DrawPenWidth, 3);
    EXPECT_EQ(read.CarCells, 12);
    // LibreOffice writes the OpenOffice formats, as the workstation reads it.
    EXPECT_EQ(read.CurOfficeKind, 0);
    // Two values are kept apart here: the setting holds the option chosen, 2, while the office
    // kind derived from it is 0.
    EXPECT_EQ(status(QStringLiteral("OfficeSelect")), QStringLiteral("2"));
    // OK also brings the running program's own state up to date, without a new load.
    EXPECT_EQ(state.CurOfficeKind, 0);
    EXPECT_EQ(read.FontName, QStringLiteral("Other font"));
    EXPECT_EQ(read.CurrencyText, QStringLiteral("USD"));
    EXPECT_EQ(status(QStringLiteral("Lang")), QStringLiteral("0"));
    EXPECT_EQ(status(QStringLiteral("Arhive Offers")), QStringLiteral("0"));
    EXPECT_EQ(status(QStringLiteral("Minimum count Offers")), QStringLiteral("4"));
}

TEST_F(ConvTest, ArchiveFolderRuleOfOk)
{
    auto conv = load();
    const QString other = folder.filePath(QStringLiteral("Elsewhere"));
    QDir().mkpath(other);
    // A folder that exists is stored just as it was typed.
    conv->setValue(QStringLiteral("Archive_Path"), other);
    ASSERT_TRUE(conv->Command_OK_Click());
    EXPECT_EQ(status(QStringLiteral("Archive Path")), other);

    // The default folder is taken away so that the next OK has to make it again when it falls back
    // to it.
    QDir(folder.filePath(QStringLiteral("Archive"))).removeRecursively();
    conv->setValue(QStringLiteral("Archive_Path"), folder.filePath(QStringLiteral("Gone")));
    ASSERT_TRUE(conv->Command_OK_Click());
    const QString def = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Archive")));
    EXPECT_EQ(status(QStringLiteral("Archive Path")), def);
    // The box follows the fallback too, so the window shows the folder that is really in use and
    // not the one that was turned down.
    EXPECT_EQ(conv->value(QStringLiteral("Archive_Path")), def);
    EXPECT_TRUE(QFileInfo(def).isDir());
    // OK does not create the folder that was typed; a missing one leads to the default.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Gone"))));
}

TEST_F(ConvTest, TheOffersTransferPasswordIsStoredSealed)
{
    auto conv = load();
    // The password has a letter outside ASCII, so sealing and opening must keep the encoding
    // intact.
    conv->setValue(QStringLiteral("txtFTPPass"), QStringLiteral("p\u00e4ss word"));
    ASSERT_TRUE(conv->Command_OK_Click());
    const QString stored = status(QStringLiteral("FTPPass"));
    // The search is for the part after the special letter. Those characters are plain ASCII and
    // have the same bytes in UTF-8 and in an 8-bit code page, so the search in the raw file below
    // works with either.
    EXPECT_FALSE(stored.contains(QStringLiteral("ss word")));
    QFile ini(folder.settingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("ss word"));
    // A second model has nothing but the store to go by, so the password in its box has been
    // opened from the sealed text.
    auto again = load();
    EXPECT_EQ(again->value(QStringLiteral("txtFTPPass")), QStringLiteral("p\u00e4ss word"));

    // One stored in clear by an older program goes into the box unchanged.
    setStatus(QStringLiteral("FTPPass"), QStringLiteral("plain"));
    auto older = load();
    EXPECT_EQ(older->value(QStringLiteral("txtFTPPass")), QStringLiteral("plain"));
}

// A key file that cannot be read (cut short, say) makes OK fail before it
// stores anything: the window says which file, and no setting typed before
// or after the password box is half stored while the window reports failure.
TEST_F(ConvTest, APasswordThatCannotBeSealedStoresNoSettingOfTheWindow)
{
    auto conv = load();
    conv->setValue(QStringLiteral("txtFTPPass"), QStringLiteral("s3cret"));
    // This first OK succeeds and leaves a sealed password in the store. The failing one later must
    // leave exactly that value in place.
    ASSERT_TRUE(conv->Command_OK_Click());
    const QString keyFile = vx::settings::SettingsSecret::keyFileFor(store);
    {
        // The block closes the file at its end, so the five bytes are on disk before the next
        // model needs the key.
        QFile f(keyFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("short");
    }
    // The list has settings other than the password, since a failure to seal must hold back those
    // too.
    const QStringList keys{QStringLiteral("Draw pen width"), QStringLiteral("FTPURL"), QStringLiteral("FTPPass"),
                           QStringLiteral("Minimum count Offers"), QStringLiteral("CarCells")};
    QStringList before;
    for (const QString& k : keys)
        before << status(k);
    // Cleared before the load, so messages from the load and from OK are in one list. The check
    // below therefore looks at the last of them.
    dialogs.calls.clear();
    // A new model is loaded after the key file was spoiled, so nothing kept in the old model can
    // help with the sealing.
    conv = load();
    conv->setValue(QStringLiteral("Text2"), QStringLiteral("3"));
    conv->setValue(QStringLiteral("txtFTPURL"), QStringLiteral("ftp.example"));
    conv->setValue(QStringLiteral("txtFTPPass"), QStringLiteral("other"));
    conv->setValue(QStringLiteral("Min_Offer_docs"), QStringLiteral("3"));
    conv->setValue(QStringLiteral("TextCarCells"), QStringLiteral("7"));
    EXPECT_FALSE(conv->Command_OK_Click());
    const QStringList shown = messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QDir::toNativeSeparators(keyFile))) << shown.last().toStdString();
    QStringList after;
    for (const QString& k : keys)
        after << status(k);
    // Joined into one text, the values of both moments appear side by side in a failure message.
    EXPECT_EQ(after.join(u'|'), before.join(u'|'));
}

TEST_F(ConvTest, TheConfigurationBackupReadsBackAsTheSection)
{
    // Every character comes back, those outside the 8-bit code page too.
    const QList<QPair<QString, QString>> config = {
        {QStringLiteral("Main"), QStringLiteral("C:\\Vexlan\\Mdb\\Vexlan.mdb;C:\\Vexlan\\Mdb\\Offers.mdb;;")},
        {QStringLiteral("Say \"hi\""), QStringLiteral("a\\\\b;;;")},
        {QStringLiteral("\u0426\u0435\u0445 2"), QStringLiteral("/\u0434\u0430\u043d\u043d\u0438/c.mdb;/\u0434\u0430\u043d\u043d\u0438/o.mdb;;")},
    };
    // The list has backslashes, quotes, runs of semicolons and Cyrillic letters, in keys as well
    // as in values, so each form of escaping is met at least once.
    store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"), config);
    // The clock is fixed because the time becomes part of the file name: 4 March 2026, 05:06:07
    // gives daviz11_20260304050607.reg.
    state.clock = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    auto conv = load();
    ASSERT_TRUE(conv->Command_OK_Click());
    const QString file = QDir(state.utilFolder()).filePath(QStringLiteral("daviz11_20260304050607.reg"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = regFileText(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("C:\\\\Vexlan\\\\Mdb\\\\Vexlan.mdb;")));
    // The backup holds the named configurations and not the general settings.
    EXPECT_FALSE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vexlan2k\\Status]")));
    QString header;
    // The lists are compared entry by entry, so the order of the configurations has to survive as
    // well as their texts.
    EXPECT_EQ(readRegSection(text, &header), config);
    // The same OK must also leave the section itself as it was.
    EXPECT_EQ(store.getAllSettings(QStringLiteral("Vexlan2k"), QStringLiteral("Config")), config);
    EXPECT_EQ(header, QStringLiteral("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vexlan2k\\Config]"));
}

// One way of closing the administration program: how it was started, what the settings say, and
// what is expected.
struct CloseCase {
    const char* commandLine;
    const char* programStarted;  // "" = missing
    bool breakCatalogue;         // the catalogue setting names a file of another kind
    // The return value of Form_Unload() as well as the start of the workstation are compared with
    // this.
    bool restarted;
    // Whether the user gets a message naming the database that still needs attention.
    bool toldToConfigure;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << "command \"" << c.commandLine << "\" started \"" << c.programStarted << '"'
        << (c.breakCatalogue ? " catalogue of another kind" : "");
}

class Close : public ConvTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Close, StartsTheWorkstationWhenItHandedOverOrItsDatabasesAreReady)
{
    const CloseCase c = GetParam();
    if (*c.programStarted)
        setStatus(QStringLiteral("Program started"), QString::fromLatin1(c.programStarted));
    // The offers database exists and opens, so only a check of its kind can find that it is no
    // catalogue.
    if (c.breakCatalogue)
        setStatus(QStringLiteral("Vexlan DBase"), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Offers.mdb"))));
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Store DBase"));
    auto conv = load(QString::fromLatin1(c.commandLine));
    // The setting was missing during the load and is put in place afterwards, as when a database
    // is connected while the window is open. At the close the catalogue is then the one database
    // in doubt.
    setStatus(QStringLiteral("Store DBase"), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Stock.mdb"))));
    dialogs.calls.clear();
    EXPECT_EQ(conv->Form_Unload(), c.restarted);
    // The workstation is started with the argument 1. In the other cases the list of started
    // programs has to be empty.
    EXPECT_EQ(system.started, c.restarted ? QStringList{QStringLiteral("/opt/vexlan/vexlan2017 1")} : QStringList());
    EXPECT_EQ(!messages().isEmpty(), c.toldToConfigure);
    if (c.toldToConfigure)
        EXPECT_TRUE(messages().front().contains(QStringLiteral("Vexlan DBase")));
    // Closing also lets go of the work database.
    EXPECT_EQ(state.WorkDb, nullptr);
    EXPECT_FALSE(status(QStringLiteral("Program started")).isEmpty());
    // A second close does nothing more.
    EXPECT_FALSE(conv->Form_Unload());
}

// With "0 1" and a started workstation the restart happens even if the catalogue is of the wrong
// kind, as the last row shows. With "10 1" it depends on the databases: ready ones give a restart,
// a wrong catalogue gives the message and no start. An empty command line gives neither.
INSTANTIATE_TEST_SUITE_P(Unload, Close,
                         ::testing::Values(CloseCase{"0 1", "1", false, true, false},
                                           CloseCase{"", "0", false, false, false},
                                           CloseCase{"", "", false, false, false},
                                           CloseCase{"10 1", "0", false, true, false},
                                           CloseCase{"10 1", "0", true, false, true},
                                           CloseCase{"10 2", "", true, false, true},
                                           CloseCase{"0 1", "1", true, true, false}));

TEST_F(ConvTest, TheWindowOpensWithItsTextsAndLimitedAccessLeavesOnlyTheDatabases)
{
    // Two different troubles are set up: the catalogue's file does not exist, and the offers
    // setting names a file that exists but holds the stock database.
    setStatus(QStringLiteral("Vexlan DBase"), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Missing.mdb"))));
    setStatus(QStringLiteral("Offers DBase"), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Stock.mdb"))));
    // The window works on this model by reference, so the model is declared first and is destroyed
    // last.
    ConvModel model(context(QStringLiteral("10 1")));
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    QTabWidget* tabs = window.tabs();
    EXPECT_EQ(tabs->currentIndex(), TabDBases);
    EXPECT_EQ(tabs->tabText(TabSettings), QStringLiteral("Settings"));
    EXPECT_EQ(tabs->tabText(TabOptions), QStringLiteral("Options"));
    EXPECT_FALSE(tabs->isTabVisible(TabInstall));
    EXPECT_FALSE(tabs->isTabVisible(TabMachines));
    // The database option buttons show the paths and mark those that cannot be used.
    auto* catalogue = window.findChild<QRadioButton*>(QStringLiteral("Option1(0)"));
    auto* offers = window.findChild<QRadioButton*>(QStringLiteral("Option1(1)"));
    auto* glazing = window.findChild<QRadioButton*>(QStringLiteral("Option1(2)"));
    ASSERT_TRUE(catalogue && offers && glazing);
    // The reason is kept as a property of the button, so it can be checked without taking the
    // caption apart. An empty text means that the database can be used.
    EXPECT_EQ(catalogue->property("problem").toString(), QStringLiteral("missing"));
    EXPECT_EQ(offers->property("problem").toString(), QStringLiteral("a database of another kind"));
    EXPECT_EQ(glazing->property("problem").toString(), QString());
    EXPECT_TRUE(glazing->text().endsWith(QStringLiteral("Glasses.mdb")));
    // Convert Databases stands beside Repair, usable, with its caption from the texts.
    auto* convert = window.findChild<QPushButton*>(QStringLiteral("Convert6To7"));
    ASSERT_NE(convert, nullptr);
    EXPECT_TRUE(convert->isEnabled());
    EXPECT_TRUE(convert->isVisible());
    EXPECT_EQ(convert->text(), model.text(123));
    // The picture is saved beside the test program for a look by eye. The test checks that it
    // could be saved, not what it shows.
    const QString shots = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(window.grab().save(QDir(shots).filePath(QStringLiteral("admin_window_databases.png"))));

    window.applyAccess(Access::Limited);
    // Every tab is asked, the hidden ones too, so a tab that is merely out of sight does not count
    // as closed to the user.
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->isTabEnabled(i), i == TabDBases) << i;
    // Command1 belongs to the change of the password, which limited access must not allow.
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
    EXPECT_EQ(tabs->currentIndex(), TabDBases);
    window.close();
}

TEST_F(ConvTest, ArchiveModesEnableTheirCountBoxes)
{
    // Mode 1 is stored before the load, so the first checks test the state set by loading and not
    // by a click.
    setStatus(QStringLiteral("Arhive Offers"), QStringLiteral("1"));
    setStatus(QStringLiteral("Minimum count Offers"), QStringLiteral("7"));
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    QWidget* min = window.control(QStringLiteral("Min_Offer_docs"));
    QWidget* max = window.control(QStringLiteral("Max_Offer_docs"));
    ASSERT_TRUE(min && max);
    // Loaded as Warning: only the maximum.
    EXPECT_FALSE(min->isEnabled());
    EXPECT_TRUE(max->isEnabled());
    // Mode 0 opens both boxes, mode 1 the maximum alone and mode 2 neither. In the order 0, 2, 1,
    // starting from mode 1, every step changes at least one box, so a button without effect is
    // noticed.
    const struct {
        int option;
        bool min, max;
    } modes[] = {{0, true, true}, {2, false, false}, {1, false, true}};
    for (const auto& m : modes) {
        // setChecked() emits toggled but not clicked, so the boxes have to follow the state of the
        // button and not the mouse.
        window.findChild<QRadioButton*>(QStringLiteral("Opt_Offers_count(%1)").arg(m.option))->setChecked(true);
        EXPECT_EQ(min->isEnabled(), m.min) << m.option;
        EXPECT_EQ(max->isEnabled(), m.max) << m.option;
    }
    // Switching a box off and on does not touch the number in it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(min)->text(), QStringLiteral("7"));
}

TEST_F(ConvTest, TheSettingsTabChangesThePasswordAndEmptiesItsBoxes)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.tabs()->setCurrentIndex(TabSettings);
    window.show();
    auto* oldP = window.findChild<QLineEdit*>(QStringLiteral("Old_P"));
    auto* newP = window.findChild<QLineEdit*>(QStringLiteral("New_P"));
    auto* newP1 = window.findChild<QLineEdit*>(QStringLiteral("New_P1"));
    ASSERT_TRUE(oldP && newP && newP1);
    EXPECT_EQ(newP->echoMode(), QLineEdit::Password);
    // The two entries differ in one letter, which must be refused. Old_P stays empty in both
    // tries.
    newP->setText(QStringLiteral("abc"));
    newP1->setText(QStringLiteral("abd"));
    window.Command1_Click();
    EXPECT_EQ(newP->text(), QStringLiteral("abc"));  // a refusal keeps the boxes
    newP1->setText(QStringLiteral("abc"));
    window.Command1_Click();
    EXPECT_TRUE(newP->text().isEmpty() && newP1->text().isEmpty());
    // What is stored has the form of a password hash, so the text typed does not reach the
    // database as it is.
    EXPECT_TRUE(isAdminPasswordHash(passwordRow().toString()));
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("admin_window_settings.png"))));
    window.close();
}

// OK stores the settings and closes the window; Esc closes it at once when
// nothing was changed and asks first when something was.
TEST_F(ConvTest, OkStoresAndClosesEscAsksForChanges)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    // Text2 holds the pen width, which readOptions() returns as DrawPenWidth further down.
    auto* pen = qobject_cast<QLineEdit*>(window.control(QStringLiteral("Text2")));
    ASSERT_NE(pen, nullptr);
    EXPECT_FALSE(window.hasUnsavedEdits());
    // The key is sent to the edit box and not to the window. A line edit leaves Esc unused, so Qt
    // passes it on to the parents until the window gets it.
    auto escape = [pen] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(pen, &press);
        QApplication::processEvents();
    };

    // Changed, Esc asks; Cancel keeps the window and the text.
    pen->setText(QStringLiteral("2"));
    // The answer is queued before the key is sent, because the question is asked while the event
    // is being handled.
    dialogs.queueMsgBox(vx::ui::vbCancel);
    const qsizetype asked = dialogs.calls.size();
    escape();
    ASSERT_EQ(dialogs.calls.size(), asked + 1);
    // The kind of buttons is in the low bits of the value. The mask takes off the flags for the
    // icon and the default button.
    EXPECT_EQ(dialogs.calls.last().buttons & 7, vx::ui::vbYesNoCancel);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(pen->text(), QStringLiteral("2"));

    // OK stores it and closes.
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("Command_OK"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    vx::common::ProgramState read;
    read.readOptions(settings);
    EXPECT_EQ(read.DrawPenWidth, 2);

    // Unchanged, Esc closes without a question.
    window.show();
    QApplication::processEvents();
    // The window was shown again after OK stored the value, so the stored state is now what edits
    // are compared with.
    EXPECT_FALSE(window.hasUnsavedEdits());
    const qsizetype calls = dialogs.calls.size();
    escape();
    EXPECT_FALSE(window.isVisible());
    // The number of dialogs has not grown, so the window closed without asking anything.
    EXPECT_EQ(dialogs.calls.size(), calls);
}

// Every edit of the configuration tree is kept until OK: Esc and the
// window's close ask first; Cancel keeps the window, No drops the edit with
// no second question, Yes stores it.
TEST_F(ConvTest, ConfigurationEditsAreAskedForBeforeTheWindowCloses)
{
    const QString stock2 = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Stock2.mdb")));
    // A real copy of the stock database, so the connect case is given a different file of the
    // right kind.
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("Mdb/Stock.mdb")), QDir::fromNativeSeparators(stock2)));
    auto path = [&](const char* rel) { return QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(rel))); };
    // A configuration is stored as its four database paths joined by semicolons, in the order
    // catalogue, offers, glasses, stock. The same order numbers the nodes 0 to 3.
    const QString paths = QStringList{path("Mdb/Vexlan.mdb"), path("Mdb/Offers.mdb"), path("Mdb/Glasses.mdb"),
                                      path("Mdb/Stock.mdb")}.join(u';');
    const QString otherStore = QStringList{path("Mdb/Vexlan.mdb"), path("Mdb/Offers.mdb"), path("Mdb/Glasses.mdb"),
                                           stock2}.join(u';');
    using Section = QList<QPair<QString, QString>>;
    const Section before = {{QStringLiteral("A"), paths}, {QStringLiteral("B"), paths}};
    // Each case has its edit and the section expected once that edit is stored. The edits act on
    // configuration 1, named B, so A has to come out unchanged in all of them.
    const struct {
        const char* name;
        std::function<void(Conv&)> edit;
        Section stored;  // after Yes
    } cases[] = {
        {"new", [&](Conv& w) {
             // A second argument of -1 selects the configuration itself and not one of its
             // databases. The new one, C, gets the same paths as B and is put at the end.
             w.selectNode(1, -1);
             dialogs.queueText(QStringLiteral("C"));
             w.runCommand(QStringLiteral("MnuConfTreeDir_new"));
         }, {{QStringLiteral("A"), paths}, {QStringLiteral("B"), paths}, {QStringLiteral("C"), paths}}},
        {"rename", [&](Conv& w) {
             w.selectNode(1, -1);
             dialogs.queueText(QStringLiteral("Second"));
             w.runCommand(QStringLiteral("MnuConfTreeDir_rename"));
         }, {{QStringLiteral("A"), paths}, {QStringLiteral("Second"), paths}}},
        {"delete", [&](Conv& w) {
             w.selectNode(1, -1);
             dialogs.queueMsgBox(vx::ui::vbYes);
             w.runCommand(QStringLiteral("MnuConfTreeDir_delete"));
         }, {{QStringLiteral("A"), paths}}},
        {"connect", [&](Conv& w) {
             // Node 3 is the stock database. Its path alone changes in B; the other three stay.
             w.selectNode(1, 3);
             dialogs.queueText(stock2);
             w.runCommand(QStringLiteral("Command_Vexlan_browse"));
         }, {{QStringLiteral("A"), paths}, {QStringLiteral("B"), otherStore}}},
    };
    enum class Way { Escape, Close };
    for (const auto& c : cases) {
        for (const Way way : {Way::Escape, Way::Close}) {
            SCOPED_TRACE(std::string(c.name) + (way == Way::Escape ? " by Esc" : " by the close"));
            // The Yes of the round before has changed the section, so each round begins from A and
            // B again.
            store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"), before);
            setStatus(QStringLiteral("Def Config"), QStringLiteral("A"));
            ConvModel model(context());
            Conv window(model);
            window.Form_Load();
            window.show();
            QApplication::processEvents();
            EXPECT_FALSE(window.hasUnsavedEdits());
            c.edit(window);
            ASSERT_TRUE(window.hasUnsavedEdits());
            // The edit has used up its own answers. One left over would be taken for the answer to
            // the closing question and spoil the checks.
            EXPECT_EQ(dialogs.pendingAnswers(), 0);
            auto leave = [&] {
                if (way == Way::Escape) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    // Esc goes to a box that is not part of the tree, so the question has to come
                    // from the window as a whole and not from the control that was edited.
                    QApplication::sendEvent(window.control(QStringLiteral("Text2")), &press);
                } else {
                    window.close();
                }
                QApplication::processEvents();
            };
            dialogs.calls.clear();
            dialogs.queueMsgBox(vx::ui::vbCancel);
            leave();
            ASSERT_EQ(messages().size(), 1);
            // The question is text 1 of Window_keys in the language texts, and it is the same for
            // both ways of leaving.
            EXPECT_EQ(messages().front(), vx::common::LangText(state, QStringLiteral("Window_keys"), 1));
            EXPECT_TRUE(window.isVisible());
            // Cancel keeps the edit in the window but stores nothing of it yet.
            EXPECT_EQ(store.getAllSettings(QStringLiteral("Vexlan2k"), QStringLiteral("Config")), before);

            dialogs.calls.clear();
            dialogs.queueMsgBox(vx::ui::vbYes);
            leave();
            EXPECT_FALSE(window.isVisible());
            // Yes writes the edit before the window goes away, with no separate click on OK.
            EXPECT_EQ(store.getAllSettings(QStringLiteral("Vexlan2k"), QStringLiteral("Config")), c.stored);
        }
    }

    // No drops the edit and closes at once.
    store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"), before);
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    // Case 2 is the deletion. It asks a question of its own, which the clear() after it takes out
    // of the count.
    cases[2].edit(window);
    dialogs.calls.clear();
    dialogs.queueMsgBox(vx::ui::vbNo);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.control(QStringLiteral("Text2")), &press);
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    // One question in all: dropping the edit is not asked about again.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(store.getAllSettings(QStringLiteral("Vexlan2k"), QStringLiteral("Config")), before);
}

// The database node the commands act on is the one the user selected, by
// mouse or by keys: Connect after the arrow keys moved from the catalogue to
// the store node points the store node at the chosen file.
// The configurations load collapsed; what the user opens stays open, and the
// database node chosen stays chosen, when a command rebuilds the tree.
TEST_F(ConvTest, TheConfigurationTreeLoadsCollapsedAndKeepsWhatTheUserOpened)
{
    auto path = [&](const char* rel) { return QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(rel))); };
    // The second offers database is a copy, so Connect finds a file of the right kind under a new
    // path.
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("Mdb/Offers.mdb")), folder.filePath(QStringLiteral("Mdb/Offers2.mdb"))));
    const QString paths = QStringList{path("Mdb/Vexlan.mdb"), path("Mdb/Offers.mdb"), path("Mdb/Glasses.mdb"),
                                      path("Mdb/Stock.mdb")}.join(u';');
    store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"),
                         {{QStringLiteral("Office"), paths}, {QStringLiteral("Workshop 2"), paths}, {QStringLiteral("Test 3"), paths}});
    setStatus(QStringLiteral("Def Config"), QStringLiteral("Office"));
    ConvModel model(context());
    Conv window(model);
    QTreeWidget* tree = showDatabases(window);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tree->topLevelItem(i)->isExpanded()) << i;
    // The user opens the second configuration and goes to its offers database.
    tree->setFocus();
    // The first configuration is the current item after the load, so one Down reaches the second
    // while both are still collapsed.
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(1));
    // Right opens the configuration. The two Downs then go to its catalogue and on to its offers
    // database, which is child 1.
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(1)->child(KindOffers));
    dialogs.queueText(path("Mdb/Offers2.mdb"));
    ASSERT_TRUE(window.runCommand(QStringLiteral("Command_Vexlan_browse")));
    // The path is checked in the model first; the tree built from it is checked after that.
    EXPECT_EQ(model.tree().configurations().at(1).paths[KindOffers], path("Mdb/Offers2.mdb"));
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(2)->isExpanded());
    // The item is looked up again by its place. The command rebuilds the tree, so a pointer taken
    // before it must not be used after it.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1)->child(KindOffers));
    // Deleting the first configuration keeps the opened one open.
    tree->setCurrentItem(tree->topLevelItem(0));
    dialogs.queueMsgBox(vx::ui::vbYes);
    ASSERT_TRUE(window.runCommand(QStringLiteral("MnuConfTreeDir_delete")));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // With the first configuration gone, the opened one moves from row 1 to row 0. It has to be
    // found open there, so the opened state belongs to the configuration and not to the row.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Workshop 2"));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
    // hide() sends no close event. The test leaves unsaved edits, and close() would ask about
    // them.
    window.hide();
}

TEST_F(ConvTest, ConnectActsOnTheDatabaseNodeReachedByKeys)
{
    auto path = [&](const char* rel) { return QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(rel))); };
    // The path chosen later must differ from the one in place, or a Connect that changed nothing
    // would pass.
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("Mdb/Stock.mdb")), folder.filePath(QStringLiteral("Mdb/Stock2.mdb"))));
    const QString paths = QStringList{path("Mdb/Vexlan.mdb"), path("Mdb/Offers.mdb"), path("Mdb/Glasses.mdb"),
                                      path("Mdb/Stock.mdb")}.join(u';');
    store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"), {{QStringLiteral("A"), paths}});
    setStatus(QStringLiteral("Def Config"), QStringLiteral("A"));
    ConvModel model(context());
    Conv window(model);
    QTreeWidget* tree = showDatabases(window);
    ASSERT_EQ(tree, window.findChild<QTreeWidget*>(QStringLiteral("TreeCatloges")));
    // The configuration opened first: a click on it, then Right.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(tree->topLevelItem(0)).center());
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_TRUE(tree->topLevelItem(0)->isExpanded());
    QTreeWidgetItem* catalogue = tree->topLevelItem(0)->child(0);
    // The place of the item is in viewport coordinates and is valid only once its parent is open,
    // so it is asked for after the expansion and the click goes to the viewport.
    const QPoint at = tree->visualItemRect(catalogue).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(tree->currentItem(), catalogue);
    // Three steps from child 0, the catalogue, end on child 3, the stock database.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(3));
    dialogs.calls.clear();
    dialogs.queueText(path("Mdb/Stock2.mdb"));
    window.runCommand(QStringLiteral("Command_Vexlan_browse"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    const DbConfiguration& c = model.tree().configurations().front();
    EXPECT_EQ(c.paths[3], path("Mdb/Stock2.mdb"));
    // The catalogue was the node clicked with the mouse. It must keep its path, which shows that
    // the later move by keys counted.
    EXPECT_EQ(c.paths[0], path("Mdb/Vexlan.mdb"));
    // The caption of the node ends with the new path, so the tree shows what the model holds.
    EXPECT_TRUE(tree->topLevelItem(0)->child(3)->text(0).endsWith(QStringLiteral(" = ") + path("Mdb/Stock2.mdb")));
    window.hide();
}

// Deleting the configuration whose database node was selected leaves no
// database node chosen: Connect then asks for one (Conv, 85) and changes
// nothing in the configuration that stays.
TEST_F(ConvTest, AfterADeletedConfigurationConnectAsksForANode)
{
    auto path = [&](const char* rel) { return QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(rel))); };
    const QString paths = QStringList{path("Mdb/Vexlan.mdb"), path("Mdb/Offers.mdb"), path("Mdb/Glasses.mdb"),
                                      path("Mdb/Stock.mdb")}.join(u';');
    store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"),
                         {{QStringLiteral("A"), paths}, {QStringLiteral("B"), paths}});
    setStatus(QStringLiteral("Def Config"), QStringLiteral("A"));
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    // A database node is chosen first, so that there is a choice which the deletion has to undo.
    // Going on to the configuration itself is what makes the delete command act on B.
    window.selectNode(1, 3);
    ASSERT_EQ(model.SelectedDbKind, 3);
    window.selectNode(1, -1);
    dialogs.queueMsgBox(vx::ui::vbYes);
    window.runCommand(QStringLiteral("MnuConfTreeDir_delete"));
    ASSERT_EQ(model.tree().configurations().size(), 1);
    dialogs.calls.clear();
    // Only the message is answered: a file dialog would find no answer.
    dialogs.queueMsgBox(vx::ui::vbOK);
    window.runCommand(QStringLiteral("Command_Vexlan_browse"));
    // One dialog in all, the message. Had the old choice of node 3 lived on, Connect would have
    // opened a file dialog for configuration A.
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(messages(), QStringList{model.text(85)});
    // The stock path of A, the configuration that stays, is as it was.
    EXPECT_EQ(model.tree().configurations().front().paths[3], path("Mdb/Stock.mdb"));
    window.hide();
}

// Rename answered with the configuration's own name: asked once, nothing
// refused, nothing to store.
TEST_F(ConvTest, RenamingAConfigurationToItsOwnNameChangesNothing)
{
    // The paths are single letters that name no files. Renaming concerns the name alone, so they
    // serve as well as real ones.
    const QString paths = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                      QStringLiteral("d")}.join(u';');
    store.replaceSection(QStringLiteral("Vexlan2k"), QStringLiteral("Config"),
                         {{QStringLiteral("Main"), paths}, {QStringLiteral("B"), paths}});
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    window.selectNode(0, -1);
    dialogs.calls.clear();
    dialogs.queueText(QStringLiteral("Main"));
    window.runCommand(QStringLiteral("MnuConfTreeDir_rename"));
    // Requests for a text are counted, because a name refused as already taken would bring the
    // input box up again.
    int asked = 0;
    for (const auto& c : dialogs.calls)
        asked += c.kind == QLatin1String("inputBox");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // Answering with the old name leaves nothing unsaved, so closing the window would not ask.
    EXPECT_FALSE(window.hasUnsavedEdits());
}

// A new installation whose offers path is empty: the first OK stores the
// built-in configuration as the default, and the OKs after it say nothing.
TEST_F(ConvTest, OkAfterOkKeepsTheBuiltInConfigurationTheDefault)
{
    // Both settings are missing before the load, so there is neither a chosen default
    // configuration nor an offers path to work from.
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Def Config"));
    store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Offers DBase"));
    auto conv = load();
    // The second round runs on the same model and on what the first OK stored. A configuration
    // that lost its mark as default in the first round would show here.
    for (int ok = 1; ok <= 2; ++ok) {
        SCOPED_TRACE(ok);
        dialogs.calls.clear();
        EXPECT_TRUE(conv->Command_OK_Click());
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_EQ(status(QStringLiteral("Def Config")), QStringLiteral("Main"));
        ASSERT_EQ(conv->tree().configurations().size(), 1);
        EXPECT_TRUE(conv->tree().configurations().front().isDefault);
    }
    // OK does not invent a path for the offers database; the setting stays empty.
    EXPECT_EQ(status(QStringLiteral("Offers DBase")), QString());
}

// Every page of the administration window: no text cut off, no button
// without a caption or a tip.
TEST_F(ConvTest, PickingALanguageTranslatesTheButtonsAndFramesOfEveryPage)
{
    // Every text of the window in the second language, "Bg <n>".
    {
        // The block closes the language database before the model below reads its texts from it.
        auto lang = vx::db::Database::open(state.LangDbPath);
        // Each text becomes "Bg " and its own number, so row 42 reads "Bg 42". A caption then
        // tells which text it was given, and a wrong assignment shows at once.
        lang->execute(QStringLiteral("UPDATE Languages SET Bg = 'Bg ' || msg_id WHERE form_id = 'Conv'"));
    }
    // The load starts in the base language, so the new captions can only come from picking the
    // other one.
    setStatus(QStringLiteral("Lang"), QStringLiteral("0"));
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    auto* lang = window.findChild<QComboBox*>(QStringLiteral("Lang_Combo"));
    ASSERT_NE(lang, nullptr);
    lang->setCurrentIndex(1);
    // QComboBox emits activated only for a choice by the user. setCurrentIndex() does not, so the
    // test sends the signal itself.
    Q_EMIT lang->activated(1);
    QApplication::processEvents();

    // Each control with the number of its text in the form Conv. Buttons, frames and labels are
    // mixed, from several pages, since a change of language has to reach the pages not on show as
    // well.
    const struct {
        const char* control;
        int number;
    } cases[] = {
        // Store
        {"Frame8", 42}, {"Frame10", 43}, {"Del_Nomen", 44}, {"Null_Nomen", 45},
        {"Null_In_Doc", 46}, {"Null_Out_Doc", 47}, {"Fill_From_Vexlan", 48},
        // Import
        {"CommLoadSeting", 124}, {"CommLoadDef", 125}, {"LangExport", 127}, {"LangImport", 128},
        {"Frame71", 146}, {"Command6", 147},
        // Settings and archives
        {"Command1", 4}, {"Frame3", 66}, {"Frame4", 49}, {"Frame5", 55},
        {"Label35", 215}, {"Label19", 126},
        // The labels of the four databases in use
        {"Label1(9)", 40}, {"Label2", 39}, {"Label3", 38}, {"Label7", 41},
        // The serial line of the machines
        {"Label26", 201}, {"Label27", 202},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr);
        QString shown;
        // Buttons and labels have a text, group boxes a title. A control of some other kind would
        // leave the string empty and fail the comparison.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            shown = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w))
            shown = l->text();
        EXPECT_EQ(shown.trimmed().toStdString(), QStringLiteral("Bg %1").arg(c.number).toStdString());
    }

    // What has no text of its own keeps its design text in every language.
    EXPECT_EQ(window.tabs()->tabText(TabOptions), QStringLiteral("Options"));
    auto* font = window.findChild<QLabel*>(QStringLiteral("Label18"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->text(), QStringLiteral("Select Font"));
    // Tips count too: these stay as designed when the language changes.
    EXPECT_EQ(window.control(QStringLiteral("PortString"))->toolTip(), QStringLiteral("Speed, Parity, Data bit, Stop bit"));
    EXPECT_EQ(window.control(QStringLiteral("ExportAutoLineDir"))->toolTip(), QStringLiteral("Export Folder"));
    window.close();
}

TEST_F(ConvTest, ADatabaseNodeReachedByTheKeysIsTheOneConnectActsOn)
{
    ConvModel model(context());
    Conv window(model);
    QTreeWidget* tree = showDatabases(window);
    tree->setFocus();
    // The configuration opened, then down to its catalogue and its offers database.
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(0));
    // Right opens the configuration, the first Down goes to its catalogue and the second to its
    // offers database.
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(KindOffers));
    // The model knows the node as soon as the keys have moved there, before any command is run.
    EXPECT_EQ(model.SelectedDbKind, KindOffers);

    const QString offers = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/Offers.mdb")));
    dialogs.calls.clear();
    dialogs.queueText(offers);
    ASSERT_TRUE(window.runCommand(QStringLiteral("Command_Vexlan_browse")));
    // Compared with an empty list, so a failure prints the messages that came up.
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(model.tree().configurations().at(0).paths[KindOffers], offers);
    window.close();
}

TEST_F(ConvTest, TheCellsInACarAndTheirLabelWaitForUseCars)
{
    for (const char* stored : {"0", "1"}) {
        SCOPED_TRACE(stored);
        // Stored before the model is loaded, so the first checks see the state that comes from the
        // setting.
        setStatus(QStringLiteral("UseCars"), QString::fromLatin1(stored));
        ConvModel model(context());
        Conv window(model);
        window.Form_Load();
        auto* cars = qobject_cast<QCheckBox*>(window.control(QStringLiteral("CheckUseCars")));
        QWidget* cells = window.control(QStringLiteral("TextCarCells"));
        QWidget* label = window.findChild<QLabel*>(QStringLiteral("Label35"));
        ASSERT_TRUE(cars && cells && label);
        const bool on = *stored == '1';
        EXPECT_EQ(cells->isEnabled(), on);
        EXPECT_EQ(label->isEnabled(), on);
        // The box is switched to the opposite of what was stored, so both directions are tested
        // over the two rounds. The label has to follow together with the field it describes.
        cars->setChecked(!on);
        EXPECT_EQ(cells->isEnabled(), !on);
        EXPECT_EQ(label->isEnabled(), !on);
    }
}

TEST_F(ConvTest, ALanguagePickedIsAskedForBeforeTheWindowCloses)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    const int stored = state.LangIndex;
    auto* lang = window.findChild<QComboBox*>(QStringLiteral("Lang_Combo"));
    // At least three entries are needed, because index 2 is picked below.
    ASSERT_TRUE(lang && lang->count() > 2);
    EXPECT_FALSE(window.hasUnsavedEdits());
    // Picks an entry that differs from the stored one: a stored 0 or 1 gives 2, a stored 2 gives
    // 1.
    const int other = stored == 2 ? 1 : 2;
    lang->setCurrentIndex(other);
    Q_EMIT lang->activated(other);
    // The choice takes effect in the shared state at once, before OK. Only storing it waits.
    EXPECT_EQ(state.LangIndex, other);
    EXPECT_TRUE(window.hasUnsavedEdits());

    // Cancel keeps the window and the language; No closes and stores nothing.
    dialogs.queueMsgBox(vx::ui::vbCancel);
    window.close();
    EXPECT_TRUE(window.isVisible());
    // After Cancel the language picked is still in force, along with the open window.
    EXPECT_EQ(state.LangIndex, other);
    dialogs.queueMsgBox(vx::ui::vbNo);
    window.close();
    EXPECT_FALSE(window.isVisible());
    // No leaves the setting as it was, even though the state had already changed to the other
    // language.
    EXPECT_EQ(status(QStringLiteral("Lang")), QString::number(stored));

    // Picked back, nothing is left to ask about.
    ConvModel again(context());
    Conv second(again);
    second.Form_Load();
    auto* list = second.findChild<QComboBox*>(QStringLiteral("Lang_Combo"));
    // The language is picked away and back. What counts is the difference from the stored
    // language, not whether a choice was made.
    Q_EMIT list->activated(other);
    Q_EMIT list->activated(stored);
    EXPECT_FALSE(second.hasUnsavedEdits());
}

TEST_F(ConvTest, EveryPageShowsItsTextsWholeAndNamesItsButtons)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    QTabWidget* tabs = window.tabs();
    // A set keeps equal faults once and in sorted order, so the report is short and the same from
    // run to run.
    std::set<std::string> faults;
    for (int i = 0; i < tabs->count(); ++i) {
        // Hidden pages are passed over, since the user does not get to see their texts.
        if (!tabs->isTabVisible(i))
            continue;
        // The page is brought to the front and its events worked off first, so that its controls
        // are laid out at the size at which they are measured.
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        for (vx::test::Look look : {vx::test::Look::TextsFit, vx::test::Look::ButtonsNamed})
            vx::test::collectFaults(&window, tabs->tabText(i), look, faults);
    }
    std::string all;
    for (const std::string& f : faults)
        all += f + '\n';
    // The faults are gathered from all visible pages and compared as one text, so a single failure
    // lists every one of them.
    EXPECT_EQ(all, "");
}

}  // namespace
}  // namespace vx::admin::test

/*
 * Runs the settings store against real files in a temporary folder and checks what survives a
 * second writer, a damaged file, a full disk or a killed process. Most tests save through one
 * store and then open another on the same path, so the answer comes from the file and not from the
 * writer's memory. What the stores of a test have in common is that path, whether they live in one
 * thread, in several threads or in other processes. The test with several processes starts this
 * same test binary again in its key-writing mode.
 */
#include "platform/settings/settings_store.h"
#include "platform/files/atomic_file.h"
#include "support/child_process.h"
#include "support/owner_marks.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <vector>

#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using vx::settings::SettingsError;
using vx::settings::SettingsStore;

namespace {

// These spellings also stand inside the raw file texts of the damaged-file and format tests, as in
// [Vexlan2k\Status], and in other letter case in the name tests. Change them together.
const QString kStoreApp = QStringLiteral("Vexlan2k");
const QString kStatus = QStringLiteral("Status");
const QString kConfig = QStringLiteral("Config");

// A file that cannot be opened reads as empty, just like an empty one, so a comparison with this
// result means something only after a write has filled the file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so no settings carry over. The folder must stay
// declared before the path, because members are initialised in that order and the path is asked
// from the folder.
class SettingsStoreTest : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    QString file = folder.settingsPath();
};

TEST_F(SettingsStoreTest, AwkwardValuesAndNamesRoundTrip)
{
    // Each value attacks one part of the text format: the separator, quotes, the escape character
    // itself, line ends, section headers, comment marks, control characters up to NUL. The last
    // one has no UTF-8 form at all, so it survives only if it is stored as an escape.
    const QString values[] = {
        QString(),
        QStringLiteral(" leading and trailing  "),
        QStringLiteral("a=b==c"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("C:\\Program Files\\Vexlan\\"),
        QStringLiteral("\\n is not a newline"),
        QStringLiteral("line 1\nline 2\r\nline 3\n"),
        QStringLiteral("\ttab\t"),
        QStringLiteral("Ünïcödé Кирилица 日本語 🎉"),
        QStringLiteral("%41 %% %u0041"),
        QStringLiteral("[Vexlan2k\\Status]"),
        QStringLiteral("; not a comment"),
        QStringLiteral("# nor this"),
        QStringLiteral("-295"),
        QString(QChar(1)) + QChar(0x7f) + QChar(0),
        QString(QChar(0xD800)),  // a lone surrogate half
    };
    // Names meet more special characters than values do: an equals sign would end a key early, a
    // bracket would end a header, and a backslash is what parts application from section in a
    // header.
    const QString names[] = {
        QStringLiteral("Plain"),       QStringLiteral("with = sign"),
        QStringLiteral(" spaced "),    QStringLiteral("[bracket]"),
        QStringLiteral("100%"),        QStringLiteral("back\\slash"),
        QStringLiteral(";semi"),       QStringLiteral("Ключ"),
        QStringLiteral("multi\nline"),
    };
    {
        SettingsStore store(file);
        int i = 0;
        for (const QString& v : values)
            store.saveSetting(kStoreApp, kStatus, QStringLiteral("v%1").arg(i++), v);
        for (const QString& n : names) {
            // One awkward text serves as application, section, key and value at once. For
            // "back\slash" the header then holds the separator as well as the same character
            // inside both names, and reading must still split it in the right place.
            store.saveSetting(n, n, n, n);
            store.saveSetting(kStoreApp, n, QStringLiteral("k"), n);
        }
    }
    SettingsStore fresh(file);  // reads the file anew
    int i = 0;
    // The counter starts again at 0, so v0 meets the first value and v15 the sixteenth, in the
    // order they were written.
    for (const QString& v : values) {
        const QString key = QStringLiteral("v%1").arg(i++);
        EXPECT_TRUE(fresh.contains(kStoreApp, kStatus, key)) << key.toStdString();
        // The default "absent" tells a lost key from a stored empty text. Without it both would
        // read as empty.
        EXPECT_EQ(fresh.getSetting(kStoreApp, kStatus, key, QStringLiteral("absent")), v) << key.toStdString();
    }
    for (const QString& n : names) {
        EXPECT_EQ(fresh.getSetting(n, n, n), n) << n.toStdString();
        EXPECT_EQ(fresh.sections(n), QStringList{n});
        EXPECT_EQ(fresh.getSetting(kStoreApp, n, QStringLiteral("k")), n);
    }
    // A writer that put out a line its own reader rejects would show up here as a damaged file.
    EXPECT_TRUE(fresh.damagedFileKeptAs().isEmpty());
}

TEST_F(SettingsStoreTest, MissingKeyDiffersFromStoredTexts)
{
    SettingsStore store(file);
    // The stored text equals the default asked for below on purpose: "-295" may come from the file
    // or from the caller, and only contains() tells which.
    store.saveSetting(kStoreApp, kConfig, QStringLiteral("Offset"), QStringLiteral("-295"));
    store.saveSetting(kStoreApp, kConfig, QStringLiteral("Empty"), QString());

    EXPECT_FALSE(store.contains(kStoreApp, kConfig, QStringLiteral("Missing")));
    EXPECT_EQ(store.getSetting(kStoreApp, kConfig, QStringLiteral("Missing"), QStringLiteral("-295")),
              QStringLiteral("-295"));
    EXPECT_TRUE(store.getSetting(kStoreApp, kConfig, QStringLiteral("Missing")).isEmpty());
    // With a different default, 7, the answer -295 can only have come from the file.
    EXPECT_EQ(store.getSetting(kStoreApp, kConfig, QStringLiteral("Offset"), QStringLiteral("7")),
              QStringLiteral("-295"));
    EXPECT_TRUE(store.contains(kStoreApp, kConfig, QStringLiteral("Empty")));
    // A key stored empty is present, so its default must not step in. QString compares null and
    // empty as equal, so either form passes.
    EXPECT_EQ(store.getSetting(kStoreApp, kConfig, QStringLiteral("Empty"), QStringLiteral("def")), QString());
    // Missing section and application as well.
    EXPECT_EQ(store.getSetting(kStoreApp, QStringLiteral("Nope"), QStringLiteral("Offset"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(store.getSetting(QStringLiteral("Other"), kConfig, QStringLiteral("Offset"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(store.getAllSettings(kStoreApp, QStringLiteral("Nope")).isEmpty());
}

// Four saves must end as two entries: the later ones find the earlier by name without letter case,
// replace the value and leave the spelling alone.
TEST_F(SettingsStoreTest, NamesCompareWithoutCaseAndKeepTheirFirstCase)
{
    SettingsStore store(file);
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("LastModule"), QStringLiteral("1"));
    store.saveSetting(QStringLiteral("VEXLAN2K"), QStringLiteral("status"), QStringLiteral("LASTMODULE"),
                      QStringLiteral("2"));
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("Ärger"), QStringLiteral("x"));
    // The pair differs in a letter outside ASCII. Folding only A to Z would keep two keys here and
    // the list below would have three entries.
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("äRGER"), QStringLiteral("y"));

    SettingsStore fresh(file);
    const QList<QPair<QString, QString>> expected{{QStringLiteral("LastModule"), QStringLiteral("2")},
                                                  {QStringLiteral("Ärger"), QStringLiteral("y")}};
    EXPECT_EQ(fresh.getAllSettings(QStringLiteral("vexlan2k"), QStringLiteral("STATUS")), expected);
    EXPECT_EQ(fresh.getSetting(kStoreApp, kStatus, QStringLiteral("lastmodule")), QStringLiteral("2"));
    EXPECT_EQ(fresh.sections(QStringLiteral("vExLaN2k")), QStringList{kStatus});
}

// The order is followed step by step: Zeta, alpha, Mid, beta after the loop; ALPHA changes the
// value of alpha in place; deleting Mid and saving mid puts it behind beta, with its new spelling.
TEST_F(SettingsStoreTest, KeysListInFirstWrittenOrder)
{
    SettingsStore store(file);
    for (const char* k : {"Zeta", "alpha", "Mid", "beta"})
        store.saveSetting(kStoreApp, kConfig, QString::fromLatin1(k), QStringLiteral("1"));
    store.saveSetting(kStoreApp, kConfig, QStringLiteral("ALPHA"), QStringLiteral("2"));  // keeps its place
    store.deleteSetting(kStoreApp, kConfig, QStringLiteral("Mid"));
    store.saveSetting(kStoreApp, kConfig, QStringLiteral("mid"), QStringLiteral("3"));  // comes back last
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("x"), QStringLiteral("1"));

    SettingsStore fresh(file);
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Zeta"), QStringLiteral("1")},
        {QStringLiteral("alpha"), QStringLiteral("2")},
        {QStringLiteral("beta"), QStringLiteral("1")},
        {QStringLiteral("mid"), QStringLiteral("3")}};
    EXPECT_EQ(fresh.getAllSettings(kStoreApp, kConfig), expected);
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ(fresh.sections(kStoreApp), (QStringList{kConfig, kStatus}));
}

// The number of names given sets the reach of a delete: three remove a key, two a section, one a
// whole application. Each step checks what had to go and also a neighbour that had to stay.
TEST_F(SettingsStoreTest, DeleteKeySectionAndApplication)
{
    SettingsStore store(file);
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("a"), QStringLiteral("1"));
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("b"), QStringLiteral("2"));
    store.saveSetting(kStoreApp, kConfig, QStringLiteral("c"), QStringLiteral("3"));
    store.saveSetting(QStringLiteral("Other"), kConfig, QStringLiteral("d"), QStringLiteral("4"));

    store.deleteSetting(kStoreApp, kStatus, QStringLiteral("A"));
    EXPECT_FALSE(store.contains(kStoreApp, kStatus, QStringLiteral("a")));
    EXPECT_TRUE(store.contains(kStoreApp, kStatus, QStringLiteral("b")));

    store.deleteSetting(kStoreApp, QStringLiteral("CONFIG"));
    EXPECT_EQ(store.sections(kStoreApp), QStringList{kStatus});

    store.deleteSetting(kStoreApp);
    EXPECT_TRUE(store.sections(kStoreApp).isEmpty());
    // Both applications had a Config section, so this shows that deletes stay inside the
    // application they name.
    EXPECT_EQ(store.getSetting(QStringLiteral("Other"), kConfig, QStringLiteral("d")), QStringLiteral("4"));

    // Deleting what is not there changes nothing and does not fail.
    const qint64 before = store.changeStamp();
    store.deleteSetting(kStoreApp, kStatus, QStringLiteral("none"));
    store.deleteSetting(QStringLiteral("Nobody"));
    // The stamp is how a caller notices new content, so a delete that finds nothing must not raise
    // it and cause a needless reload.
    EXPECT_EQ(store.changeStamp(), before);

    SettingsStore fresh(file);
    EXPECT_TRUE(fresh.sections(kStoreApp).isEmpty());
    EXPECT_EQ(fresh.sections(QStringLiteral("Other")), QStringList{kConfig});
}

TEST_F(SettingsStoreTest, EmptyNamesAreRefused)
{
    SettingsStore store(file);
    EXPECT_THROW(store.saveSetting(kStoreApp, kStatus, QString(), QStringLiteral("x")), SettingsError);
    EXPECT_THROW(store.saveSetting(kStoreApp, QString(), QStringLiteral("k"), QStringLiteral("x")), SettingsError);
    EXPECT_THROW(store.saveSetting(QString(), kStatus, QStringLiteral("k"), QStringLiteral("x")), SettingsError);
    // An empty application name throws, while the unknown name "Nobody" in the test before is
    // quietly accepted. The two cases must stay apart.
    EXPECT_THROW(store.deleteSetting(QString()), SettingsError);
}

TEST_F(SettingsStoreTest, AnotherStoreSeesAWriteAtItsNextRead)
{
    SettingsStore writer(file);
    SettingsStore reader(file);
    EXPECT_EQ(reader.getSetting(kStoreApp, kStatus, QStringLiteral("Lang"), QStringLiteral("0")), QStringLiteral("0"));
    // Taken after a first read, so the stamp already stands for the state with no file, and later
    // growth comes from the writer alone.
    const qint64 s0 = reader.changeStamp();
    EXPECT_EQ(reader.changeStamp(), s0);  // nothing changed, nothing grows

    // The modulo keeps every value at one digit, 1 to 9, then 0 at i = 10 and again at i = 20. The
    // file length therefore stays the same after the first write, and several writes may share one
    // file time, so neither is enough to notice a change.
    for (int i = 1; i <= 20; ++i) {  // quick successive writes of the same size
        writer.saveSetting(kStoreApp, kStatus, QStringLiteral("Lang"), QString::number(i % 10));
        EXPECT_EQ(reader.getSetting(kStoreApp, kStatus, QStringLiteral("Lang")), QString::number(i % 10));
    }
    EXPECT_GT(reader.changeStamp(), s0);
    const qint64 s1 = reader.changeStamp();
    writer.deleteSetting(kStoreApp, kStatus, QStringLiteral("Lang"));
    EXPECT_GT(reader.changeStamp(), s1);
    EXPECT_FALSE(reader.contains(kStoreApp, kStatus, QStringLiteral("Lang")));

    // Writes through the reader keep the writer's other keys.
    writer.saveSetting(kStoreApp, kStatus, QStringLiteral("FromWriter"), QStringLiteral("w"));
    // The reader has not read since the writer's last save. It must take in the file as it is now
    // before writing, or FromWriter would be lost.
    reader.saveSetting(kStoreApp, kStatus, QStringLiteral("FromReader"), QStringLiteral("r"));
    EXPECT_EQ(writer.getSetting(kStoreApp, kStatus, QStringLiteral("FromReader")), QStringLiteral("r"));
    EXPECT_EQ(reader.getSetting(kStoreApp, kStatus, QStringLiteral("FromWriter")), QStringLiteral("w"));
}

// Saving a value the file already holds leaves the file alone; a value
// another program changed meanwhile is written again, never skipped on the
// strength of an old copy.
TEST_F(SettingsStoreTest, OnlyAChangedValueRewritesTheFile)
{
    SettingsStore a(file);
    SettingsStore b(file);
    // A rewrite shows as a new inode, because a finished temporary file takes the old one's place
    // and both exist until then. Zero stands for no file, so the first step also counts as a
    // change. If saves ever wrote into the existing file, this check would stop seeing them.
    auto inode = [this]() -> quint64 {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
    };
    struct Step {
        const char* what;
        SettingsStore* store;
        const char* value;
        bool rewrites;
    };
    // After the steps the file holds 1, 1, 1, 2, 1, 1. The fifth is the telling one: store a wrote
    // 1 itself last time, yet must write again because b has made it 2 since. The order matters,
    // as each step builds on the one before.
    const Step steps[] = {
        {"first value", &a, "1", true},
        {"same value again", &a, "1", false},
        {"same value from the other store", &b, "1", false},
        {"the other store changes it", &b, "2", true},
        {"the first store puts its value back", &a, "1", true},
        {"and again unchanged", &a, "1", false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        const quint64 before = inode();
        st.store->saveSetting(kStoreApp, kStatus, QStringLiteral("Last module"), QString::fromLatin1(st.value));
        EXPECT_EQ(inode() != before, st.rewrites);
        // Read through a third store, so that a save that was left out must still leave the right
        // value in the file.
        EXPECT_EQ(SettingsStore(file).getSetting(kStoreApp, kStatus, QStringLiteral("Last module")),
                  QString::fromLatin1(st.value));
    }
}

// Deferred writes read back at once, reach the file in one write at the
// outer end, and go over what another program wrote meanwhile.
TEST_F(SettingsStoreTest, DeferredWritesLandInOneWriteOverTheFileAsItThenIs)
{
    // Two stores stand for two programs. Only mine defers; other writes straight through in the
    // middle.
    SettingsStore mine(file);
    SettingsStore other(file);
    mine.saveSetting(kStoreApp, kStatus, QStringLiteral("Last module"), QStringLiteral("1"));
    mine.saveSetting(kStoreApp, kStatus, QStringLiteral("Gone"), QStringLiteral("x"));
    const QByteArray before = readAll(file);

    // Begun twice, so that the ends can be checked one by one: deferrals nest, and only the end
    // that matches the first begin may write.
    mine.beginDeferring();
    mine.beginDeferring();
    // Forty-nine saves go to one key, and only the last value, 50, may reach the file. The
    // deletion after them has to be remembered as well, not just saved values.
    for (int m = 2; m <= 50; ++m)
        mine.saveSetting(kStoreApp, kStatus, QStringLiteral("Last module"), QString::number(m));
    mine.deleteSetting(kStoreApp, kStatus, QStringLiteral("Gone"));
    EXPECT_EQ(mine.getSetting(kStoreApp, kStatus, QStringLiteral("Last module")), QStringLiteral("50"));
    EXPECT_FALSE(mine.contains(kStoreApp, kStatus, QStringLiteral("Gone")));
    // Another program writes meanwhile: this store sees it with its own changes over it.
    other.saveSetting(kStoreApp, kConfig, QStringLiteral("Lang"), QStringLiteral("2"));
    // Lang comes from the file and Last module from the changes still held back, so a read while
    // deferring combines both.
    EXPECT_EQ(mine.getSetting(kStoreApp, kConfig, QStringLiteral("Lang")), QStringLiteral("2"));
    EXPECT_EQ(mine.getSetting(kStoreApp, kStatus, QStringLiteral("Last module")), QStringLiteral("50"));
    // A new store sees only the file, where the value from before the deferral, 1, still stands.
    EXPECT_EQ(SettingsStore(file).getSetting(kStoreApp, kStatus, QStringLiteral("Last module")), QStringLiteral("1"));

    EXPECT_TRUE(mine.endDeferring());  // the inner end writes nothing
    EXPECT_EQ(SettingsStore(file).getSetting(kStoreApp, kStatus, QStringLiteral("Last module")), QStringLiteral("1"));
    EXPECT_NE(readAll(file), before);  // only the other program's write
    EXPECT_TRUE(mine.endDeferring());
    SettingsStore after(file);
    EXPECT_EQ(after.getSetting(kStoreApp, kStatus, QStringLiteral("Last module")), QStringLiteral("50"));
    // The held-back delete must be applied to the file at the end too. Merging only the saved
    // values would bring Gone back from disk.
    EXPECT_FALSE(after.contains(kStoreApp, kStatus, QStringLiteral("Gone")));
    EXPECT_EQ(after.getSetting(kStoreApp, kConfig, QStringLiteral("Lang")), QStringLiteral("2"));
    // Nothing kept: writes go straight to the file again.
    mine.saveSetting(kStoreApp, kStatus, QStringLiteral("Last module"), QStringLiteral("7"));
    EXPECT_EQ(SettingsStore(file).getSetting(kStoreApp, kStatus, QStringLiteral("Last module")), QStringLiteral("7"));
}

TEST_F(SettingsStoreTest, ConcurrentThreadsLoseNoKeys)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop goes on changing its variable
        // while the thread runs. Each thread opens its own store, so no object is shared and only
        // the file's lock can keep the writes apart.
        threads.emplace_back([this, t] {
            SettingsStore own(file);
            for (int i = 0; i < kKeys; ++i)
                own.saveSetting(kStoreApp, kStatus, QStringLiteral("t%1_%2").arg(t).arg(i), QString::number(i));
        });
    }
    // Joining comes before the count, so that all writes are done, and before the vector goes,
    // since destroying a thread that is still joinable ends the program.
    for (auto& th : threads)
        th.join();
    SettingsStore fresh(file);
    // Key names run from t0_0 to t3_24 with no repeats, so 4 x 25 = 100 entries must remain. One
    // save over an outdated copy of the file would make it fewer.
    EXPECT_EQ(fresh.getAllSettings(kStoreApp, kStatus).size(), kThreads * kKeys);
}

TEST_F(SettingsStoreTest, ConcurrentProcessesLoseNoKeys)
{
    constexpr int kKeys = 40;
    QList<QProcess*> children;
    for (const char* prefix : {"p", "q", "r"}) {
        auto* p = new QProcess;
        // The child is this very binary. With the option, file, prefix and count it gets the five
        // arguments that main() looks for, and it leaves before GoogleTest starts.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--write-keys"), file, QString::fromLatin1(prefix), QString::number(kKeys)});
        children << p;
    }
    // Waiting begins only after all three have been started, so that their writes overlap.
    for (QProcess* p : children) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    SettingsStore fresh(file);
    const auto all = fresh.getAllSettings(kStoreApp, kStatus);
    EXPECT_EQ(all.size(), 3 * kKeys);
    // The total of 120 alone would not show a mixed-up value, so each key from p0 to r39 is read
    // back as its own number.
    for (const char* prefix : {"p", "q", "r"})
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(fresh.getSetting(kStoreApp, kStatus, QString::fromLatin1(prefix) + QString::number(i)),
                      QString::number(i));
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideThenReplaced)
{
    // Each case breaks one rule of the format. The last gives its length, 3 control bytes and 7
    // letters, because a plain C string would end at its first byte, which is zero.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"line outside any section", QByteArray("Lang=2\n")},
        {"line without =", QByteArray("[Vexlan2k\\Status]\nLang 2\n")},
        {"header without section", QByteArray("[Vexlan2k]\nLang=2\n")},
        {"bad escape", QByteArray("[Vexlan2k\\Status]\nLang=\\q\n")},
        {"not UTF-8", QByteArray("[Vexlan2k\\Status]\nLang=\xff\xfe\n")},
        {"binary", QByteArray("\x00\x01\x02garbage", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        folder.writeFile(QStringLiteral("settings.ini"), c.bytes);
        SettingsStore store(file);
        // One bad line rejects the whole file: even where the text says Lang=2, the default 0
        // comes back. This read also sets the file aside, so it must come before the name is
        // asked.
        EXPECT_EQ(store.getSetting(kStoreApp, kStatus, QStringLiteral("Lang"), QStringLiteral("0")), QStringLiteral("0"));
        const QString kept = store.damagedFileKeptAs();
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_NE(kept, file);
        // The copy stays in the settings folder, where a user would look for it.
        EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(file).absolutePath());
        EXPECT_EQ(readAll(kept), c.bytes);  // kept byte for byte

        // Saving has to work right after the damage, starting from an empty store, and must leave
        // the copy alone.
        store.saveSetting(kStoreApp, kStatus, QStringLiteral("Lang"), QStringLiteral("1"));
        EXPECT_EQ(SettingsStore(file).getSetting(kStoreApp, kStatus, QStringLiteral("Lang")), QStringLiteral("1"));
        EXPECT_EQ(readAll(kept), c.bytes);
        EXPECT_EQ(store.damagedFileKeptAs(), kept);  // still there for the caller to report
        // Cleared so that the next case cannot be mistaken for this one's copy.
        QFile::remove(kept);
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // A folder in the file's place stands for any file we may not read.
    ASSERT_TRUE(QDir().mkpath(file));
    SettingsStore store(file);
    // Reading does not throw; it falls back to the default. Only a write is refused, because it
    // would replace content that was never seen.
    EXPECT_EQ(store.getSetting(kStoreApp, kStatus, QStringLiteral("Lang"), QStringLiteral("0")), QStringLiteral("0"));
    // Written out instead of using EXPECT_THROW, because the text of the error is checked too.
    try {
        store.saveSetting(kStoreApp, kStatus, QStringLiteral("Lang"), QStringLiteral("1"));
        ADD_FAILURE() << "the write was not refused";
    } catch (const SettingsError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot read"))) << e.what();
    }
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_TRUE(store.damagedFileKeptAs().isEmpty());  // not damaged, only unreadable
}

TEST_F(SettingsStoreTest, ReadsItsFormatWithCommentsAndWindowsLineEnds)
{
    // The text starts with a UTF-8 byte order mark. In the file itself the path has doubled
    // backslashes, the line break is a backslash with n, and the leading space of the key is %20:
    // values use backslash escapes, names use percent ones.
    folder.writeFile(QStringLiteral("settings.ini"),
                     "\xEF\xBB\xBF; comment\r\n\r\n[Vexlan2k\\Config]\r\n# another\r\n"
                     "Path=C:\\\\Vexlan\\\\Mdb\r\nTwo lines=a\\nb\r\n%20Key=x=y\r\n");
    SettingsStore store(file);
    EXPECT_EQ(store.getSetting(kStoreApp, kConfig, QStringLiteral("Path")), QStringLiteral("C:\\Vexlan\\Mdb"));
    EXPECT_EQ(store.getSetting(kStoreApp, kConfig, QStringLiteral("two lines")), QStringLiteral("a\nb"));
    // Only the first equals sign divides the line, so the value keeps its own: "x=y".
    EXPECT_EQ(store.getSetting(kStoreApp, kConfig, QStringLiteral(" Key")), QStringLiteral("x=y"));
    EXPECT_TRUE(store.damagedFileKeptAs().isEmpty());
}

TEST_F(SettingsStoreTest, WritesAreAtomicAndCreateTheFolder)
{
    const QString nested = folder.filePath(QStringLiteral("deep/er/settings.ini"));
    SettingsStore store(nested);
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(QFile::exists(nested));
    // Only the file itself is left behind (no temporary files, the lock released).
    const QStringList left = QDir(QFileInfo(nested).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files have to be in the listing, since the temporary names begin with a dot and would
    // otherwise be missed.
    EXPECT_EQ(left, QStringList{QStringLiteral("settings.ini")});
}

TEST_F(SettingsStoreTest, DefaultPathFollowsTheEnvironment)
{
    EXPECT_EQ(SettingsStore::defaultPath(), file);  // the fixture sets $VEXLAN_SETTINGS
    // The variable is put back at the end, as it belongs to the whole process. The check between
    // uses EXPECT, which goes on after a failure; an ASSERT would return and leave the variable
    // unset.
    const QByteArray old = qgetenv("VEXLAN_SETTINGS");
    qunsetenv("VEXLAN_SETTINGS");
    EXPECT_TRUE(SettingsStore::defaultPath().endsWith(QStringLiteral("/Vexlan/settings.ini")));
    qputenv("VEXLAN_SETTINGS", old);
}

}  // namespace

namespace {

TEST_F(SettingsStoreTest, AFullDiskKeepsEveryEntryAndTheSaveFails)
{
    SettingsStore store(file);
    for (int i = 0; i < 200; ++i)
        store.saveSetting(kStoreApp, kStatus, QStringLiteral("Key%1").arg(i), QString(20, QLatin1Char('v')));
    const QByteArray before = readAll(file);
    // Room for the file as it is, not for one with a long entry more.
    const int code = vx::test::runWithFileSizeLimit(before.size() + 100, [&] {
        // Zero means the save was refused as it should be, and 1 that it claimed success. The new
        // entry alone needs 4000 characters where only 100 more bytes are allowed.
        try {
            SettingsStore(file).saveSetting(kStoreApp, kStatus, QStringLiteral("Long"), QString(4000, QLatin1Char('x')));
        } catch (const SettingsError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(code, 0) << "the save reported success";
    // Compared byte for byte: a failed write must not shorten or partly change the old file.
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(SettingsStore(file).getAllSettings(kStoreApp, kStatus).size(), 200);

    // Deferred, the failure comes at the end of the deferral.
    const int deferred = vx::test::runWithFileSizeLimit(before.size() + 100, [&] {
        SettingsStore store(file);
        // While deferring, the save itself has nothing to write and must not throw. The failure is
        // told by the result of endDeferring() and its text, so a caller that ignores the result
        // never learns of it.
        store.beginDeferring();
        store.saveSetting(kStoreApp, kStatus, QStringLiteral("Long"), QString(4000, QLatin1Char('x')));
        QString why;
        return !store.endDeferring(&why) && !why.isEmpty() ? 0 : 1;
    });
    EXPECT_EQ(deferred, 0) << "the deferred write reported success";
    EXPECT_EQ(readAll(file), before);
}

TEST_F(SettingsStoreTest, ALockLeftByAKilledWriterDoesNotBlock)
{
    const QString lockFile = file + QStringLiteral(".lock");
    SettingsStore store(file);
    store.saveSetting(kStoreApp, kStatus, QStringLiteral("k"), QStringLiteral("1"));
    // Created but never filled in: the writer was killed at once.
    folder.writeFile(QStringLiteral("settings.ini.lock"), QByteArray());
    QElapsedTimer took;
    took.start();
    EXPECT_NO_THROW(store.saveSetting(kStoreApp, kStatus, QStringLiteral("k"), QStringLiteral("2")));
    // Success alone is not enough: an empty lock file must not make the save wait out a long
    // timeout either.
    EXPECT_LT(took.elapsed(), 5000);
    // Killed while holding it.
    {
        vx::test::HoldingChild writer([&] {
            // Static, so that the lock object lives on after this function returns and the child
            // keeps holding it while it waits.
            static vx::files::FileLock lock(lockFile);
            lock.tryLock();
        });
        ASSERT_TRUE(writer.ready());
        // Shows that the lock is really held. Otherwise the save after the block would succeed
        // without proving anything.
        vx::files::FileLock probe(lockFile);
        EXPECT_FALSE(probe.tryLock()) << "the child holds it";
    }
    EXPECT_NO_THROW(store.saveSetting(kStoreApp, kStatus, QStringLiteral("k"), QStringLiteral("3")));
    EXPECT_EQ(store.getSetting(kStoreApp, kStatus, QStringLiteral("k")), QStringLiteral("3"));
}

TEST_F(SettingsStoreTest, TemporaryFilesOfAKilledWriteGoAtTheNextWrite)
{
    const QString left = folder.writeFile(QStringLiteral(".~settings.ini.vxtmp-k1ll3d"), "half a file");
    QFile f(left);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The name carries no mark of an owner in the form the next test uses, so age is what shows it
    // as left over. Setting it back 60 seconds spares the test the wait, and the file must be open
    // for that.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    f.close();
    SettingsStore(file).saveSetting(kStoreApp, kStatus, QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(SettingsStoreTest, AKilledWritersFileGoesAtTheFirstReadOfTheNextStart)
{
    // Killed a moment ago: the file is young, and the next run may only read.
    vx::test::HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    // Both files are equally young and differ only in the owner mark in their names: one process
    // is gone, the other is the child started above.
    const QString gone = folder.writeFile(
        QStringLiteral(".~settings.ini.vxtmp-") + vx::test::goneOwnerMark() + QStringLiteral("-abc123"), "half a file");
    const QString live = folder.writeFile(
        QStringLiteral(".~settings.ini.vxtmp-") + vx::test::ownerMarkOf(running.pid()) + QStringLiteral("-abc123"),
        "being written");
    SettingsStore store(file);
    EXPECT_TRUE(store.getSetting(kStoreApp, kStatus, QStringLiteral("k")).isEmpty());
    EXPECT_FALSE(QFile::exists(gone));
    // A file whose owner still runs may be a write in progress, and removing it would break that
    // write. The child must therefore live until after this check.
    EXPECT_TRUE(QFile::exists(live));
}

}  // namespace

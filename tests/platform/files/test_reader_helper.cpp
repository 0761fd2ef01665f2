// The shared parts of the reader helpers: the helper's arguments, the stream
// it writes, and running it as a separate process.

#include "platform/files/helper_main.h"
#include "platform/files/helper_process.h"
#include "platform/files/helper_stream.h"
#include "platform/files/helper_stream_writer.h"
#include "support/stand_in_helper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace vx::files;

namespace reader_helper_test {

// For a refused case the two limits are not compared, since the test returns once it has seen a
// null file.
struct ArgumentCase {
    const char* name;
    std::vector<const char*> args;  // after the program's name
    long memoryMb;
    long cpuSeconds;
    const char* file;  // null: refused
};

// The rows without options show the defaults, 1024 and 30; a row that sets one limit would keep
// the other's default.
const ArgumentCase kArguments[] = {
    {"file_only", {"a.xls"}, 1024, 30, "a.xls"},
    {"both_limits", {"--memory-mb", "24", "--cpu-seconds", "5", "a.xls"}, 24, 5, "a.xls"},
    {"limits_in_any_order", {"--cpu-seconds", "7", "--memory-mb", "64", "a.mdb"}, 64, 7, "a.mdb"},
    {"nothing", {}, 1024, 30, nullptr},
    {"two_files", {"a.xls", "b.xls"}, 1024, 30, nullptr},
    {"unknown_option", {"--verbose", "1", "a.xls"}, 1024, 30, nullptr},
    {"limit_without_file", {"--memory-mb", "24"}, 24, 30, nullptr},
};

class HelperArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(HelperArgumentsTest, LimitsAndTheOneFileAreTakenAnythingElseIsRefused)
{
    const ArgumentCase& c = GetParam();
    // The list is shaped like the argv of main: the program's name first and a null pointer last
    // that the count leaves out. For "file_only" the vector holds three entries and the count
    // passed is 2.
    std::vector<char*> argv{const_cast<char*>("helper")};
    for (const char* a : c.args)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    const HelperArguments a = parseHelperArguments(int(argv.size() - 1), argv.data());
    if (!c.file) {
        EXPECT_EQ(a.file, nullptr);
        return;
    }
    ASSERT_NE(a.file, nullptr);
    EXPECT_STREQ(a.file, c.file);
    EXPECT_EQ(a.memoryMb, c.memoryMb);
    EXPECT_EQ(a.cpuSeconds, c.cpuSeconds);
}

// The row's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores; hence the underscores in the table.
INSTANTIATE_TEST_SUITE_P(Helper, HelperArgumentsTest, ::testing::ValuesIn(kArguments),
                         [](const auto& info) { return std::string(info.param.name); });

// A type of its own lets EXPECT_THROW tell the failure raised by the caller's callback from the
// std::logic_error that the stream raises itself.
struct StreamFault : std::runtime_error {
    StreamFault() : std::runtime_error("stream fault") {}
};

template <typename T>
void put(QByteArray& b, T v)
{
    // The value's memory is copied as it stands, in the machine's own byte order. Callers name T
    // so that the width is exact: put<quint16>(b, 513) adds two bytes, 01 02 on a little-endian
    // machine.
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The length is a count of bytes, not characters, in four bytes ahead of the data: "Größe" has
// five characters but is stored as the count 7 and seven bytes of UTF-8.
void putBytes(QByteArray& b, const QByteArray& v)
{
    put<quint32>(b, quint32(v.size()));
    b.append(v);
}

// One of each item a reader takes.
QByteArray sampleStream()
{
    // The zero byte in the first byte string shows that lengths and not terminators decide. "RAW"
    // and "ski" carry no length, so the reader must know to ask for three bytes. The whole comes
    // to 35 bytes.
    QByteArray b;
    b.append('S');
    put<quint16>(b, 513);
    put<double>(b, -2.5);
    putBytes(b, QByteArray("\x01\x02\x00", 3));
    putBytes(b, QStringLiteral("Größe").toUtf8());
    b.append("RAW");
    b.append("ski");
    return b;
}

// The calls must keep the order and widths of sampleStream, because apart from the first tag the
// stream holds nothing that says what comes next.
void readSample(HelperStream& in)
{
    EXPECT_EQ(in.tag(), 'S');
    EXPECT_EQ(in.number<quint16>(), 513);
    EXPECT_EQ(in.number<double>(), -2.5);
    EXPECT_EQ(in.bytes(), QByteArray("\x01\x02\x00", 3));
    EXPECT_EQ(in.text(), QStringLiteral("Größe"));
    EXPECT_EQ(in.raw(3), QByteArray("RAW"));
    in.skip(3);
}

TEST(HelperStreamTest, EveryItemIsReadBackToTheEnd)
{
    const QByteArray b = sampleStream();
    HelperStream in(b, [] { throw StreamFault(); });
    readSample(in);
    EXPECT_TRUE(in.atEnd());
}

TEST(HelperStreamTest, AStreamCutAnywhereEndsInTheCallersFailure)
{
    const QByteArray whole = sampleStream();
    // Each cut from 0 to 34 bytes has to fail. Those of 32 to 34 leave every value intact and are
    // noticed only by the final skip(3), so skipping has to check the end as reading does.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QByteArray cut = whole.left(n);
        HelperStream in(cut, [] { throw StreamFault(); });
        EXPECT_THROW(readSample(in), StreamFault) << "cut after " << n << " bytes";
    }
}

TEST(HelperStreamTest, ALengthBeyondTheEndOrBelowZeroFails)
{
    QByteArray b;
    // The length claims 4294967295 bytes where three follow; taken as a signed 32-bit number it
    // would be -1, so both readings of it have to fail.
    put<quint32>(b, 0xffffffffu);
    b.append("abc");
    {
        HelperStream in(b, [] { throw StreamFault(); });
        EXPECT_THROW(in.bytes(), StreamFault);
    }
    {
        HelperStream in(b, [] { throw StreamFault(); });
        EXPECT_THROW(in.skip(-1), StreamFault);
        EXPECT_THROW(in.raw(-1), StreamFault);
    }
}

TEST(HelperStreamTest, AFailureThatReturnsStillStopsTheReading)
{
    const QByteArray empty;
    // The callback returns instead of throwing, and there is no byte to give back, so the stream
    // must throw on its own account.
    HelperStream in(empty, [] {});
    EXPECT_THROW(in.tag(), std::logic_error);
}

// What the writer put into f, from its start.
QByteArray writtenTo(std::FILE* f)
{
    // The file position is taken as the length, so call this while it still stands at the end of
    // what was written. A short read gives an empty array, which the comparison then reports.
    std::fflush(f);
    QByteArray b(int(std::ftell(f)), '\0');
    std::rewind(f);
    if (std::fread(b.data(), 1, size_t(b.size()), f) != size_t(b.size()))
        return QByteArray();
    return b;
}

TEST(HelperStreamWriterTest, WritesWhatTheReaderTakes)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    HelperStreamWriter w{f};
    w.tag('S');
    w.u16(513);
    w.f64(-2.5);
    // The std::string form keeps the zero byte, which a plain character pointer would take for the
    // end. Unlike text, bytes writes no length.
    w.text(std::string("\x01\x02\x00", 3));
    w.text("Größe");
    w.bytes("RAW", 3);
    w.bytes("ski", 3);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(writtenTo(f), sampleStream());
    std::fclose(f);
}

TEST(HelperStreamWriterTest, ANullTextIsEmptyAndAFailedWriteIsKept)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    HelperStreamWriter w{f};
    w.u8(7);
    w.i64(-3);
    // A null pointer is written as the length 0 with nothing after it, which reads back as empty
    // bytes.
    w.text(static_cast<const char*>(nullptr));
    const QByteArray b = writtenTo(f);
    std::fclose(f);
    HelperStream in(b, [] { throw StreamFault(); });
    EXPECT_EQ(in.number<quint8>(), 7);
    EXPECT_EQ(in.number<qint64>(), -3);
    EXPECT_EQ(in.bytes(), QByteArray());
    EXPECT_TRUE(in.atEnd());

    // A stream that cannot take the bytes: the writer says so and stays so.
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(readOnly, nullptr);
    // The FILE is open for reading only, so the write is turned down at once and does not wait in
    // stdio's buffer for a flush.
    HelperStreamWriter failing{readOnly};
    failing.tag('E');
    EXPECT_FALSE(failing.ok);
    std::fclose(readOnly);
}

TEST(HelperProcess, TheLimitsAndTheFullPathAreHandedOnAndTheAnswerComesBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The script sends its arguments to stdout, a word to stderr and ends with 3, so the three
    // ways back can be checked apart.
    const QString helper = vx::test::standInHelper(dir, "echo \"$@\"; echo said >&2; exit 3");
    ASSERT_FALSE(helper.isEmpty());
    // The current folder belongs to the whole process. It is put back right after the run and
    // before the checks, so the other tests do not inherit it. The relative "in.xls" must reach
    // the helper as a full path inside dir, as the helper may not resolve it alike.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const HelperRun run = runHelper(helper, QStringLiteral("in.xls"), {24, 5, 60000});
    QDir::setCurrent(cwd);
    EXPECT_EQ(run.outcome, HelperRun::Outcome::Exited);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(QString::fromUtf8(run.out),
              QStringLiteral("--memory-mb 24 --cpu-seconds 5 %1\n").arg(QDir(dir.path()).absoluteFilePath("in.xls")));
    EXPECT_EQ(run.err, QByteArray("said\n"));
}

TEST(HelperProcess, AHelperKilledOrMissingIsToldApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The shell sends the signal to itself, so it ends by the signal and not with an exit code.
    const HelperRun crashed = runHelper(vx::test::standInHelper(dir, "kill -SEGV $$"), dir.filePath("in.xls"), {});
    EXPECT_EQ(crashed.outcome, HelperRun::Outcome::Crashed);

    const HelperRun missing = runHelper(dir.filePath(QStringLiteral("no_such_helper")), dir.filePath("in.xls"), {});
    EXPECT_EQ(missing.outcome, HelperRun::Outcome::NotStarted);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST(HelperProcess, TheEnvironmentNamesTheHelperElseTheBuildsOne)
{
    const char* variable = "VEXLAN_TEST_READER_HELPER";
    const QString build = QStringLiteral("/build/of/no_such_helper");
    // Cleared first so that a value from the surrounding environment cannot decide the result, and
    // again at the end so that later tests in this process find it unset.
    qunsetenv(variable);
    EXPECT_EQ(helperProgram(variable, QStringLiteral("no_such_helper"), build), build);
    qputenv(variable, "/chosen/helper");
    EXPECT_EQ(helperProgram(variable, QStringLiteral("no_such_helper"), build), QStringLiteral("/chosen/helper"));
    qunsetenv(variable);
}

}  // namespace reader_helper_test

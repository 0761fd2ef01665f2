// The Jet helper process: a fault, a hang or a limit ends only the helper, and
// the caller says the file is damaged, naming it.
#include "platform/mdb/jet_reader.h"
#include "support/jet/jet_writer.h"
#include "support/stand_in_helper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::jettest {

using namespace vx::testjet;
using vx::mdb::JetError;
using vx::mdb::JetReaderOptions;

namespace {

// Discards whatever the helper delivers, because these tests look only at how a read fails.
struct Ignore : vx::mdb::JetVisitor {
    void table(const vx::mdb::JetTable&) override {}
    void row(const QVariantList&) override {}
};

struct HelperCase {
    const char* name;
    QByteArray body;  // the stand-in's script; empty: the real helper
    int timeoutMs;
    int memoryMb;
    // At 0 the memo is an empty text and the file is also checked with mdbtools.
    int memoMb;       // the size of the file's one memo
    const char* message;
};

// Each message is matched against the error's text. The crash script sends the signal to its own
// shell, so the helper dies by a signal instead of an exit code. With exec, the sleep becomes the
// helper process itself, so ending the helper leaves no sleeping child. In cut_short the pipeline
// takes the exit status of head, so the caller sees a normal end with only 60 bytes of the stream.
const HelperCase kHelperFaults[] = {
    {"crash", "kill -SEGV $$", 60000, 1024, 0, "its reader stopped on it"},
    {"hang", "exec sleep 30", 300, 1024, 0, "took too long"},
    {"garbage", "printf 'not a stream'", 60000, 1024, 0, "no readable result"},
    {"cut_short", "\"$REAL\" \"$@\" | head -c 60", 60000, 1024, 0, "no readable result"},
    {"unknown_failure", "exit 77", 60000, 1024, 0, "exit code 77"},
    // A file whose memo needs more memory than the helper may have.
    {"memory_limit", "", 60000, 24, 24, "more memory"},
};

class JetHelper : public ::testing::TestWithParam<HelperCase> {};

}  // namespace

TEST_P(JetHelper, AFaultEndsOnlyTheHelperAndTheFileIsDamaged)
{
    const HelperCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (c.body.isEmpty())
        GTEST_SKIP() << "the address sanitizer's reserved address space is beyond any memory limit";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Glasses.mdb"));
    Table t;
    t.name = QStringLiteral("Glass");
    t.columns = {{QStringLiteral("Id"), Type::Long}, {QStringLiteral("Note"), Type::Memo}};
    // For the memory case 24 << 20 gives 25165824 characters, which as a QString take two bytes
    // each, twice the helper's 24 MB.
    t.rows = {{1, QString(c.memoMb << 20, QLatin1Char('g'))}};
    ASSERT_TRUE(writeJetFile(path, {t}));
    if (c.memoMb == 0)
        ASSERT_EQ(checkWithMdbTools(path, {t}), QString());
    JetReaderOptions options;
    if (!c.body.isEmpty())
        options.helper = vx::test::standInHelper(dir, c.body, vx::mdb::mdbReaderProgram());
    options.timeoutMs = c.timeoutMs;
    options.memoryMb = c.memoryMb;
    QElapsedTimer took;
    took.start();
    try {
        Ignore ignore;
        vx::mdb::readJet(path, ignore, options);
        ADD_FAILURE() << "read";
    } catch (const JetError& e) {
        EXPECT_TRUE(e.damaged()) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String("damaged"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String(c.message))) << e.text().toStdString();
    }
    // The bound lies below the 30 seconds of the hang script, so that case passes only if the 300
    // ms limit ended the helper, not if the sleep ran out.
    EXPECT_LT(took.elapsed(), 20000);
}

INSTANTIATE_TEST_SUITE_P(Faults, JetHelper, ::testing::ValuesIn(kHelperFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JetHelper, IsFoundInTheBuildAndAMissingOneIsReported)
{
    EXPECT_TRUE(QFileInfo(vx::mdb::mdbReaderProgram()).isExecutable()) << vx::mdb::mdbReaderProgram().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mdb"));
    // The file is well made though it has no tables, so the error can only come from starting the
    // helper.
    ASSERT_TRUE(writeJetFile(path, {}));
    JetReaderOptions missing;
    missing.helper = QStringLiteral("/nonexistent/vexlan_mdb_reader");
    try {
        Ignore ignore;
        vx::mdb::readJet(path, ignore, missing);
        ADD_FAILURE() << "read";
    } catch (const JetError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("cannot be started"))) << e.text().toStdString();
    }
}

}  // namespace vx::jettest

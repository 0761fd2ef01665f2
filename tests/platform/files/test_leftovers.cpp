// What a killed run left is told from what a live process is working on by
// the process and machine its name carries.

#include "platform/files/leftovers.h"
#include "support/child_process.h"
#include "support/owner_marks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::files;
using vx::test::goneOwnerMark;
using vx::test::HoldingChild;
using vx::test::ownerMarkOf;

namespace {

void touchFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// The names, sorted, one a line.
std::string entriesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names.join(u'\n').toStdString();
}

std::string sorted(QStringList names)
{
    names.sort();
    return names.join(u'\n').toStdString();
}

TEST(Leftovers, TheOwnerANameCarries)
{
    HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    const QString own = ownerMark();
    const QString machine = own.mid(own.indexOf(u'm'));
    struct Case {
        QString name;
        Owner owner;
    };
    const Case cases[] = {
        {"~Offers.mdb." + own + "-1f.tmp", Owner::Alive},
        {"~Offers.mdb." + ownerMarkOf(running.pid()) + "-1f.tmp", Owner::Alive},
        {"~Offers.mdb." + goneOwnerMark() + "-1f.tmp", Owner::Gone},
        {"vx-import-" + goneOwnerMark() + "-aB3xYz", Owner::Gone},
        // Another machine's process cannot be asked.
        {"~Offers.mdb.p1m0123abcd-1f.tmp", machine == "m0123abcd" ? Owner::Gone : Owner::Unknown},
        // Names of older versions carry no owner.
        {"~Offers.mdb.1f2e3d.tmp", Owner::Unknown},
        {"vx-import-aB3xYz", Owner::Unknown},
        // A mark only counts as a whole word of the name.
        {"~Offers.mdb.x" + goneOwnerMark() + "-1f.tmp", Owner::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(ownerOf(c.name)), int(c.owner)) << c.name.toStdString();
}

TEST(Leftovers, OnlyWhatAnEndedProcessMadeIsRemovedWithItsCompanions)
{
    QTemporaryDir dir;
    HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    const QString gone = "~Test.mdb." + goneOwnerMark() + "-1f.tmp";
    const QString live = "~Test.mdb." + ownerMarkOf(running.pid()) + "-2f.tmp";
    const QString mine = "~Test.mdb." + ownerMark() + "-3f.tmp";
    const QString old = "~Test.mdb.4f.tmp";
    for (const QString& name : QStringList{gone, gone + "-journal", live, live + "-journal", mine, old, "Test.mdb"})
        touchFile(dir.filePath(name));
    const QString goneFolder = "vx-import-" + goneOwnerMark() + "-abcdef";
    QDir(dir.path()).mkpath(goneFolder + "/inner");
    touchFile(dir.filePath(goneFolder + "/inner/Source.mdb"));

    EXPECT_EQ(removeLeftovers(dir.path(), "~*.tmp", {"-journal", "-wal"}), 1);
    EXPECT_EQ(entriesIn(dir.path()), sorted({live, live + "-journal", mine, old, "Test.mdb", goneFolder}));
    EXPECT_EQ(removeLeftovers(dir.path(), "vx-import-*"), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(goneFolder)));

    // Once its process has ended, the other one goes as well.
    running.kill();
    EXPECT_EQ(removeLeftovers(dir.path(), "~*.tmp", {"-journal"}), 1);
    EXPECT_EQ(entriesIn(dir.path()), sorted({mine, old, "Test.mdb"}));
    EXPECT_EQ(removeLeftovers(dir.filePath("missing"), "~*.tmp"), 0);
}

}  // namespace

#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace vx::fuzz {

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

void splitFirstLine(const QString& all, QString* first, QString* rest)
{
    const qsizetype nl = all.indexOf(u'\n');
    *first = nl < 0 ? all : all.left(nl);
    *rest = nl < 0 ? QString() : all.mid(nl + 1);
}

QString scratchFolder()
{
    if (!scratch().isValid())
        std::abort();
    return scratch().path();
}

QString scratchFile(const QByteArray& bytes, const QString& suffix)
{
    const QString path = QDir(scratchFolder()).filePath(QStringLiteral("input") + suffix);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

}  // namespace vx::fuzz

// Called once by libFuzzer, and by the replay program: readers that start
// helper processes want an application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int appArgc = 1;
    static char name[] = "fuzz";
    static char* appArgv[] = {name, nullptr};
    static QCoreApplication app(appArgc, appArgv);
    (void)argc;
    (void)argv;
    return 0;
}

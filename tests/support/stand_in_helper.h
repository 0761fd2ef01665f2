#pragma once
// A stand-in for a reader helper program: a shell script, in dir, given the
// real helper's arguments. body may run the real helper as "$REAL" "$@".
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::test {

inline QString standInHelper(const QTemporaryDir& dir, const QByteArray& body, const QString& real = QString())
{
    const QString path = dir.filePath(QStringLiteral("helper.sh"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("#!/bin/sh\nREAL='" + real.toLocal8Bit() + "'\n" + body + "\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

}  // namespace vx::test

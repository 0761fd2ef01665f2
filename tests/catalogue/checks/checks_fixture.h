#pragma once
// The common services (settings, log, language texts reading "T<n>" for the
// window "Tests" and "C<n>" for "ConstructionTest") and empty catalogue,
// glazing, configuration and offers databases in the program folder.

#include "common/common_fixture.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/write_fault.h"

#include <QDir>
#include <gtest/gtest.h>

namespace vx::catalogue::test {

struct ChecksFixture : ::testing::Test {
    vx::test::CommonFixture f;

    ChecksFixture()
    {
        for (int n = 1; n <= 70; ++n)
            vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Tests"), n, {QStringLiteral("T%1").arg(n)});
        for (int n = 1; n <= 34; ++n)
            vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("ConstructionTest"), n, {QStringLiteral("C%1").arg(n)});
        f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
    }
    ~ChecksFixture() override { vx::db::failNthWrite(0); }

    std::unique_ptr<vx::db::Database> make(vx::database::DbKind kind, const char* name)
    {
        const QString path = QDir(f.folder.path()).filePath(QLatin1String(name));
        vx::database::createEmptyDatabase(kind, path);
        return vx::db::Database::open(path);
    }

    // The message window's lines, oldest first, without the prefix and the
    // " - offer/module" context the log adds.
    QStringList findings() const
    {
        QStringList out;
        const QStringList lines = f.log->debugForm().lines();
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            QString l = *it;
            const qsizetype colon = l.indexOf(QStringLiteral(": "));
            if (colon >= 0)
                l = l.mid(colon + 2);
            const QString context = QStringLiteral(" - %1/%2").arg(f.state.CurOfferId).arg(f.state.CurModulId);
            if (l.endsWith(context))
                l.chop(context.size());
            out << l;
        }
        return out;
    }
    // The codes of the event rows in order, as the prefix shows them (T71 switched off, T72 counted).
    QStringList prefixes() const
    {
        QStringList out;
        const QStringList lines = f.log->debugForm().lines();
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            out << it->section(u':', 0, 0);
        return out;
    }
    void clearLog()
    {
        f.log->debugForm().setOpen(false);
        f.state.ErrorCount = 0;
    }
};

}  // namespace vx::catalogue::test

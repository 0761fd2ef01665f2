#pragma once
// The administration program over a temporary program folder (its local and
// shared databases made as a first start makes them), with a fake process
// layer and scripted dialogs.

#include "admin/LogFrm.h"
#include "admin/admin_context.h"
#include "admin/conv_model.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/program_folder.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/program/program_folder_copy.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <memory>

namespace vx::admin::test {

struct FakeAdminSystem : AdminSystem {
    bool previousInstance = false;
    bool workstationRunning = false;
    QStringList runningAsked;  // "folder|name"
    QStringList started;       // "program arg arg"
    bool startFails = false;   // every start fails, as for a missing program

    bool isPreviousInstance() override { return previousInstance; }
    bool isProgramRunning(const QString& folder, const QString& name) override
    {
        runningAsked << folder + u'|' + name;
        return workstationRunning;
    }
    bool startProgram(const QString& program, const QStringList& args, QString* error) override
    {
        if (startFails) {
            if (error)
                *error = QStringLiteral("Cannot start %1: No such file or directory").arg(program);
            return false;
        }
        started << (program + u' ' + args.join(u' '));
        return true;
    }
    QString workstationProgramPath() const override { return QStringLiteral("/opt/vexlan/vexlan2017"); }
    QString adminProgramPath() const override { return QStringLiteral("/opt/vexlan/ostrel2017"); }
};

// The administration program itself, run on folder with its dialogs
// answered and its commands given by the answer script at script.
struct AdminRun {
    bool ended = false;
    int exitCode = -1;
    QString record;  // what it asked and did: the script's ".log"
    QString output;  // its standard output and error
};

inline AdminRun runAdminProgram(const vx::test::TempProgramFolder& folder, const QString& script, int seconds = 120)
{
    QProcess ostrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEXLAN_HOME"), folder.path());
    env.insert(QStringLiteral("VEXLAN_SETTINGS"), folder.settingsPath());
    env.insert(QStringLiteral("VEXLAN_ADMIN_SCRIPT"), script);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ostrel.setProcessEnvironment(env);
    ostrel.setProcessChannelMode(QProcess::MergedChannels);
    ostrel.start(vx::test::appsDir() + QStringLiteral("/ostrel2017"), {});
    AdminRun run;
    run.ended = ostrel.waitForFinished(seconds * 1000);
    run.exitCode = ostrel.exitCode();
    run.output = QString::fromUtf8(ostrel.readAll());
    QFile record(script + QStringLiteral(".log"));
    if (record.open(QIODevice::ReadOnly))
        run.record = QString::fromUtf8(record.readAll());
    return run;
}

class AdminFixture : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store{folder.settingsPath()};
    vx::ui::ScriptedDialogs dialogs;
    vx::common::UserSettings settings{store, &dialogs};
    vx::common::ProgramState state;
    FakeAdminSystem system;

    void SetUp() override
    {
        vx::test::prepareProgramFolder(folder.path(), store);
        state.setProgramFolder(folder.path());
    }

    AdminContext context(const QString& commandLine = QString())
    {
        return AdminContext{state, settings, dialogs, system, QStringLiteral("ostrel2017"), commandLine};
    }

    QString status(const QString& key) const
    {
        return store.getSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), key);
    }
    void setStatus(const QString& key, const QString& value)
    {
        store.saveSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), key, value);
    }

    // The prompts of the message boxes shown so far.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls)
            if (c.kind == QLatin1String("msgBox"))
                out << c.prompt;
        return out;
    }

    // Row 7 of the work database as it is on disk: Null when there is none.
    QVariant passwordRow() const
    {
        auto db = vx::db::Database::open(state.WorkDbPath);
        return db->scalar(QStringLiteral("SELECT Value FROM options WHERE ID = 7"));
    }
    void setPasswordRow(const QVariant& value)
    {
        auto db = vx::db::Database::open(state.WorkDbPath);
        db->execute(QStringLiteral("DELETE FROM options WHERE ID = 7"));
        if (value.isValid())
            db->execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (7, ?)"), {value});
    }

    static QByteArray fileHash(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

}  // namespace vx::admin::test

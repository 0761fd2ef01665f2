// Costs per call of the common services that run inside loops over every
// element or row: language texts, the message log, key=value texts, ValNum.

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vx::common;

namespace {

// The size stays 0 for types where the callers give none, such as Long, Date and Memo.
vx::db::FieldDef fieldDef(const QString& name, vx::db::FieldType type, int size = 0)
{
    vx::db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// A program folder with a language table of realistic size and an event table.
struct Env {
    QTemporaryDir dir;
    std::unique_ptr<vx::settings::SettingsStore> store;
    std::unique_ptr<UserSettings> settings;
    ProgramState state;
    // Built from state and settings, and settings from store. It is declared after all of them, so
    // it is destroyed before anything it was given.
    std::unique_ptr<MessageLog> log;

    Env()
    {
        using vx::db::FieldType;
        store = std::make_unique<vx::settings::SettingsStore>(QDir(dir.path()).filePath(QStringLiteral("settings.ini")));
        settings = std::make_unique<UserSettings>(*store, nullptr);
        // Must come before LangDbPath and WorkDbPath are used to create the two databases below.
        state.setProgramFolder(dir.path());

        state.LangDb = vx::db::Database::create(state.LangDbPath);
        vx::db::TableDef lang;
        lang.name = QStringLiteral("Languages");
        lang.fields = {fieldDef(QStringLiteral("form_id"), FieldType::Text, 50), fieldDef(QStringLiteral("msg_id"), FieldType::Long),
                       fieldDef(QStringLiteral("Note"), FieldType::Text, 255), fieldDef(QStringLiteral("En"), FieldType::Text, 255),
                       fieldDef(QStringLiteral("L1"), FieldType::Text, 255)};
        state.LangDb->createTable(lang);
        {
            // The inner block ends the transaction before the texts are loaded, so the load sees
            // all the rows, and one commit serves them all.
            auto tx = state.LangDb->transaction();
            // about 6000 texts over 150 windows
            for (int form = 0; form < 150; ++form)
                for (int msg = 1; msg <= 40; ++msg)
                    state.LangDb->execute(
                        QStringLiteral("INSERT INTO Languages (form_id, msg_id, En, L1) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("Form_%1").arg(form), msg, QStringLiteral("Base text %1").arg(msg),
                         QStringLiteral("Translation %1").arg(msg)});
            tx.commit();
        }
        loadLanguageTexts(*state.LangDb);
        state.LangTexts = std::make_shared<LanguageTexts>(*state.LangDb);

        state.WorkDb = vx::db::Database::create(state.WorkDbPath);
        vx::db::TableDef log;
        log.name = QStringLiteral("ErrorLog");
        log.fields = {fieldDef(QStringLiteral("Id"), FieldType::Counter), fieldDef(QStringLiteral("evdate"), FieldType::Date),
                      fieldDef(QStringLiteral("evaction"), FieldType::Text, 255), fieldDef(QStringLiteral("evoffer"), FieldType::Long),
                      fieldDef(QStringLiteral("evmodule"), FieldType::Long), fieldDef(QStringLiteral("evobjectid"), FieldType::Double),
                      fieldDef(QStringLiteral("Message"), FieldType::Memo)};
        log.indexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("Id")}, true, true}};
        state.WorkDb->createTable(log);
        // Opened once the table exists and before the MessageLog is built over state.
        state.ErrorLogRs = state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), vx::db::RecordsetType::Dynaset);
        // The this-> is needed because the local table definition, also called log, hides the
        // member.
        this->log = std::make_unique<MessageLog>(state, *settings);
    }
};

// Built on the first call, which comes from a running benchmark and so after main has made the
// application object. All later callers share it, so a setting or language index changed by one
// benchmark is still there in the next.
Env& env()
{
    static Env e;
    return e;
}

void BM_LangText(benchmark::State& st)
{
    Env& e = env();
    e.state.LangIndex = int16_t(st.range(0));
    const QString form = QStringLiteral("Form_77");
    int msg = 0;
    for (auto _ : st) {
        // Message numbers go round from 1 to 40, the range stored for each form, so the look-ups
        // in Form_77 do not ask for one text over and over.
        benchmark::DoNotOptimize(LangText(e.state, form, 1 + (msg++ % 40)));
    }
}
BENCHMARK(BM_LangText)->Arg(0)->Arg(1);

void BM_LangTextWithSuffix(benchmark::State& st)
{
    Env& e = env();
    // Set again because BM_LangText leaves the index at its last argument, 1.
    e.state.LangIndex = 0;
    // Env itself inserts no form "Tests" and no number above 40, so this asks for a text outside
    // the rows written there.
    for (auto _ : st)
        benchmark::DoNotOptimize(LangText(e.state, QStringLiteral("Tests"), 72, QStringLiteral("mm")));
}
BENCHMARK(BM_LangTextWithSuffix);

// A reported error: a window line and an event row.
void BM_LogMessageReported(benchmark::State& st)
{
    Env& e = env();
    // Written explicitly because the settings are shared and the result depends on this one.
    e.settings->SaveStatusSetting(QStringLiteral("DisableWarnings"), 0);
    e.state.CurOfferId = 12;
    e.state.CurModulId = 3;
    for (auto _ : st)
        e.log->LogMessage(QStringLiteral("Error Calc_From: division by zero"), QStringLiteral("45"), 0, true);
}
BENCHMARK(BM_LogMessageReported);

// A switched-off warning with DisableWarnings 1: nothing shown or stored.
void BM_LogMessageSwitchedOff(benchmark::State& st)
{
    Env& e = env();
    e.settings->SaveStatusSetting(QStringLiteral("CANTFINDACCESSORY"), 0);
    e.settings->SaveStatusSetting(QStringLiteral("DisableWarnings"), 1);
    for (auto _ : st)
        e.log->LogMessage(QStringLiteral("accessory not found"), QString(), 1021, true);
    // Puts both settings back, since the environment outlives this benchmark and a reported
    // message measured later would otherwise be affected.
    e.settings->SaveStatusSetting(QStringLiteral("CANTFINDACCESSORY"), 1);
    e.settings->SaveStatusSetting(QStringLiteral("DisableWarnings"), 0);
}
BENCHMARK(BM_LogMessageSwitchedOff);

void BM_VarGet(benchmark::State& st)
{
    QString text;
    // Each VarSet result is fed into the next call, giving a text with 30 keys. Key25, worth 37.5,
    // is set late in the build, so the key looked for is not the first one.
    for (int i = 0; i < 30; ++i)
        text = VarSet(QStringLiteral("Key%1").arg(i), i * 1.5, text);
    const QString key = QStringLiteral("Key25");
    // The cast makes the argument const, so an overload that takes a changeable QString cannot be
    // chosen.
    for (auto _ : st)
        benchmark::DoNotOptimize(VarGet(key, static_cast<const QString&>(text)));
}
BENCHMARK(BM_VarGet);

void BM_ValNum(benchmark::State& st)
{
    // A text with a decimal comma, wrapped in its QVariant before the loop so that only the
    // conversion is timed.
    const QVariant v = QStringLiteral("1234,5");
    for (auto _ : st)
        benchmark::DoNotOptimize(ValNum(v));
}
BENCHMARK(BM_ValNum);

}  // namespace

int main(int argc, char** argv)
{
    // Stands before the run because the shared environment is first built inside a benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

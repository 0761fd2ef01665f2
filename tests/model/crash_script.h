#pragma once
// The scripted steps of the crash test, shared by the test and the program
// it kills. After the open (step 0) come edits, undos and redos as the
// drawing window takes them: each step commits its rows and its undo
// snapshots in one transaction, then the recovery copy of the module is
// written on its own, as after a mouse release.

#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/construction_fixtures.h"
#include "model/module_storage.h"
#include "model/undo_snapshots.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/write_fault.h"
#include "platform/settings/settings_store.h"
#include "support/demo_offer.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace vx::test::crash {

// e: an edit, u: an undo, r: a redo.
inline constexpr char kSteps[] = "eeeuureuee";
inline constexpr int kStepCount = int(sizeof(kSteps)) - 1;

struct State {
    model::Construction c;
    model::ModuleSession s;
    model::UndoSnapshots undo;
    int edits = 0;
};

inline void applyEdit(State& st, int k)
{
    st.s.record.comment = QStringLiteral("edit %1").arg(k);
    st.s.record.Modul_L_Frame = 1.5 * k;
    st.s.record.lock_flag = 0;
    st.c.at(2).Variables = QStringLiteral("edit=%1").arg(k);
    if (k % 2 == 0) {
        model::Element e = cellRow(st.c, st.c.takeId(), 1, model::SubCellPlain);
        st.c.put(e);
    }
    st.s.record.Id_Counter = st.c.IdCounter;
}

// A program folder's work database and settings, as the program opens them.
struct Folder {
    explicit Folder(const QString& path)
        : store(QDir(path).filePath(QStringLiteral("settings.ini"))), settings(store, nullptr)
    {
        const QString db = QDir(path).filePath(QStringLiteral("Zova2017.mdb"));
        if (!QFile::exists(db))
            database::createEmptyDatabase(database::DbKind::Work, db);
        work = db::Database::open(db);
        ctx = std::make_unique<model::StorageContext>(model::StorageContext{*work, nullptr, settings, {}, {}, {}, nullptr, {}, {}, false});
    }
    settings::SettingsStore store;
    common::UserSettings settings;
    std::unique_ptr<db::Database> work;
    std::unique_ptr<model::StorageContext> ctx;
};

// Step k of the script: its own transaction, then the recovery copy
// (beforeCopy runs in between). False when a write failed.
inline bool runStep(Folder& f, State& st, int k, const std::function<void()>& beforeCopy = {})
{
    model::EngineLog log;
    const char what = k == 0 ? 'o' : kSteps[k - 1];
    if (what == 'u' || what == 'r') {
        if (!(what == 'u' ? st.undo.undo(*f.work, log) : st.undo.redo(*f.work, log)))
            return false;
        model::loadWorkingTable(*f.work, st.c);
    } else {
        if (what == 'e')
            applyEdit(st, ++st.edits);
        auto t = f.work->transaction();
        if (what == 'e')
            st.undo.Working_Snapshot(*f.work);  // the table as it stands: the state before the edit
        model::saveWorkingTable(*f.work, st.c);
        t.commit();
    }
    if (beforeCopy)
        beforeCopy();
    return model::Modul_propertis_save(*f.ctx, st.s);
}

inline State opened()
{
    const DemoOffer o = demoOffer();
    State st{o.modules[2].construction, {}, {}, 0};
    st.s.record = o.modules[2].record;
    st.s.offer = o.offer;
    st.s.scheme = o.scheme;
    return st;
}

// What the work database holds once a step has committed, and the write
// numbers at which its transaction and its copy begin.
struct AfterStep {
    model::Construction::Rows rows;
    int32_t UndoPos = 0, UndoCount = 0;
    bool UnsavedChange = false;
    model::ModuleRecord record;  // what its copy writes
    int64_t stepWrites = 0, copyWrites = 0;
};

// The whole script in a folder of its own, writes counted as the killed
// program counts them; empty when a step failed.
inline std::vector<AfterStep> reference(const QString& folder)
{
    std::vector<AfterStep> out;
    db::failNthWrite(0);
    Folder f(folder);
    State st = opened();
    for (int k = 0; k <= kStepCount; ++k) {
        AfterStep a;
        a.stepWrites = db::writesCounted() + 1;
        if (!runStep(f, st, k, [&] { a.copyWrites = db::writesCounted() + 1; }))
            return {};
        a.rows = st.c.rows;
        a.UndoPos = st.undo.UndoPos;
        a.UndoCount = st.undo.UndoCount;
        a.UnsavedChange = st.undo.UnsavedChange;
        a.record = st.s.record;
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace vx::test::crash

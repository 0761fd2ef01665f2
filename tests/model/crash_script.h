#pragma once
// The scripted edits of the crash test, shared by the test and the program
// it kills: each edit takes an undo snapshot, changes the rows and the module
// record as an editing command does, and writes Working_table and the
// recovery copy as the drawing window does after a mouse release.

#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/construction_fixtures.h"
#include "model/module_storage.h"
#include "model/undo_snapshots.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "support/demo_offer.h"

#include <QDir>
#include <QFile>

namespace vx::test::crash {

inline constexpr int kEdits = 6;

struct State {
    model::Construction c;
    model::ModuleSession s;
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
    st.s.UndoCount = st.s.UndoPos = k;
}

// The state after edit k; 0 is the module as it was opened.
inline State stateAfter(int k)
{
    const DemoOffer o = demoOffer();
    State st{o.modules[2].construction, {}};
    st.s.record = o.modules[2].record;
    st.s.offer = o.offer;
    st.s.scheme = o.scheme;
    for (int i = 1; i <= k; ++i)
        applyEdit(st, i);
    return st;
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

// One completed edit on disk: snapshot, rows and copy commit together.
inline bool writeEdit(Folder& f, model::UndoSnapshots& undo, const State& st, bool snapshot)
{
    auto t = f.work->transaction();
    if (snapshot)
        undo.Working_Snapshot(*f.work);
    model::saveWorkingTable(*f.work, st.c);
    if (!model::Modul_propertis_save(*f.ctx, st.s))
        return false;
    t.commit();
    return true;
}

}  // namespace vx::test::crash

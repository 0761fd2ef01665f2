#pragma once
// The scripted steps of the crash test, shared by the test and the program
// it kills. After the open (step 0) come edits, undos and redos as the
// drawing window takes them: each step commits its rows and its undo
// snapshots in one transaction, then the recovery copy of the module is
// written on its own, as after a mouse release. Then the steps that put
// another module into the work database: another stored module opened, a
// new module, and a run that keeps the user's module, opens two others and
// puts it back; each stores rows, emptied undo history and copy as one.

#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/construction_fixtures.h"
#include "model/module_storage.h"
#include "model/stored_module_db.h"
#include "model/undo_snapshots.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/write_fault.h"
#include "platform/settings/settings_store.h"
#include "support/demo_offer.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vx::test::crash {

// e: an edit, u: an undo, r: a redo; O: a stored module opened, N: a new
// module, K: the module kept for a run, R: a module the run opens, P: the
// kept module put back; M: the open module saved; S: saved as another
// module, D: the open module deleted (the two steps that write both
// databases and give the open module other numbers).
inline constexpr char kSteps[] = "eeeuureuee"
                                 "OeuNeKRRPe"
                                 "MeSeD";
inline constexpr int kStepCount = int(sizeof(kSteps)) - 1;

inline bool isModuleStep(char what) { return QByteArrayView("ONKRP").contains(what); }
inline bool isNumbersStep(char what) { return what == 'S' || what == 'D'; }
// The numbers Save as gives the open module.
inline constexpr int32_t kSaveAsOffer = 41, kSaveAsModul = 7;

struct State {
    model::Construction c;
    model::ModuleSession s;
    model::UndoSnapshots undo;
    int edits = 0;
    // The user's module while a run has others open.
    std::optional<std::pair<model::Construction, model::ModuleSession>> kept;
    int runOpens = 0;
};

inline void applyEdit(State& st, int k)
{
    st.s.record.comment = QStringLiteral("edit %1").arg(k);
    st.s.record.Modul_L_Frame = 1.5 * k;
    st.s.record.lock_flag = 0;
    st.c.at(1).Variables = QStringLiteral("edit=%1").arg(k);
    if (k % 2 == 0) {
        model::Element e = cellRow(st.c, st.c.takeId(), 1, model::SubCellPlain);
        st.c.put(e);
    }
    st.s.record.Id_Counter = st.c.IdCounter;
}

// A program folder's work database, offers database (the demo offer
// stored) and settings, as the program opens them.
struct Folder {
    explicit Folder(const QString& path)
        : store(QDir(path).filePath(QStringLiteral("settings.ini"))), settings(store, nullptr)
    {
        const QString db = QDir(path).filePath(QStringLiteral("Zova2017.mdb"));
        if (!QFile::exists(db))
            database::createEmptyDatabase(database::DbKind::Work, db);
        work = db::Database::open(db);
        const QString offersPath = QDir(path).filePath(QStringLiteral("Offers.mdb"));
        const bool stored = QFile::exists(offersPath);
        if (!stored)
            database::createEmptyDatabase(database::DbKind::Offers, offersPath);
        offers = db::Database::open(offersPath);
        ctx = std::make_unique<model::StorageContext>(
            model::StorageContext{*work, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false, {}});
        ctx->now = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)); };
        if (!stored)
            storeDemoOffer(path);
    }
    // The demo modules saved through a work database of their own.
    void storeDemoOffer(const QString& path)
    {
        const QString scratchPath = QDir(path).filePath(QStringLiteral("scratch.mdb"));
        database::createEmptyDatabase(database::DbKind::Work, scratchPath);
        auto scratch = db::Database::open(scratchPath);
        model::StorageContext c{*scratch, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        c.now = ctx->now;
        const DemoOffer o = demoOffer();
        for (const auto& m : o.modules) {
            model::saveWorkingTable(*scratch, m.construction);
            model::ModuleSession s;
            s.record = m.record;
            s.offer = o.offer;
            s.scheme = o.scheme;
            if (!model::Modul_save(c, s))
                throw std::runtime_error("the demo offer could not be stored");
        }
    }
    settings::SettingsStore store;
    common::UserSettings settings;
    std::unique_ptr<db::Database> work;
    std::unique_ptr<db::Database> offers;
    std::unique_ptr<model::StorageContext> ctx;
};

// A module step: its rows, undo history and copy in one transaction.
inline bool runModuleStep(Folder& f, State& st, char what)
{
    model::ModuleStep step;
    step.history = &st.undo;
    step.recoveryCopy = what != 'R';
    switch (what) {
    case 'O':
    case 'R':
        if (!model::Modul_open(*f.ctx, st.s, 41, what == 'O' ? 1 : 1 + st.runOpens++ % 2, step))
            return false;
        model::loadWorkingTable(*f.work, st.c);
        st.c.IdCounter = st.s.record.Id_Counter;
        return true;
    case 'N':
        st.s.record.Modul_id = 9;
        st.s.record.shape = {};
        st.s.record.shape.width = 1100;
        st.s.record.shape.height = 900;
        try {
            st.c = model::Modul_New_Working(*f.ctx, st.s, QStringLiteral("4-16-4"), step);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    case 'K':
        st.kept.emplace(st.c, st.s);
        return model::keepUserModule(*f.ctx, st.s, st.c);
    case 'P':
        st.s = st.kept->second;
        if (!model::putBackUserModule(*f.ctx, st.s, st.kept->first, step))
            return false;
        st.c = st.kept->first;
        st.kept.reset();
        return true;
    case 'S': {
        model::ModuleSession copy = st.s;
        copy.record.Offerta_id = kSaveAsOffer;
        copy.record.Modul_id = kSaveAsModul;
        return model::storeModuleAs(*f.ctx, st.s, copy, &st.undo, {}, {}) == model::OpenModuleNumbers::Done;
    }
    case 'D': {
        model::ModuleSession none = st.s;
        none.record.Offerta_id = 0;
        none.record.Modul_id = 0;
        const int32_t offer = st.s.CurOfferId(), modul = st.s.CurModulId();
        if (model::changeOpenModuleNumbers(*f.ctx, "Modul_Delete", st.s, none, nullptr, [&] {
                return model::Modul_Delete(*f.ctx, offer, modul, false);
            }) != model::OpenModuleNumbers::Done)
            return false;
        st.s = none;
        return true;
    }
    }
    return false;
}

// Step k of the script: its own transaction, then the recovery copy
// (beforeCopy runs in between); a module step writes its copy within its
// transaction. False when a write failed.
inline bool runStep(Folder& f, State& st, int k, const std::function<void()>& beforeCopy = {})
{
    model::EngineLog log;
    const char what = k == 0 ? 'o' : kSteps[k - 1];
    if (isModuleStep(what) || isNumbersStep(what))
        return runModuleStep(f, st, what);
    if (what == 'u' || what == 'r') {
        if (!(what == 'u' ? st.undo.undo(*f.work, log) : st.undo.redo(*f.work, log)))
            return false;
        model::loadWorkingTable(*f.work, st.c);
    } else if (what == 'M') {
        if (!model::Modul_save(*f.ctx, st.s))
            return false;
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

// What a restart finds once a step has committed (while a run has other
// modules open: the module it kept), and the write numbers at which its
// transaction and its copy begin and the next step's writes would.
struct AfterStep {
    model::Construction::Rows rows;
    int32_t UndoPos = 0, UndoCount = 0;
    bool UnsavedChange = false;
    model::ModuleRecord record;  // what its copy writes
    QString client;              // the offer's, in the copy
    int64_t stepWrites = 0, copyWrites = 0, endWrites = 0;
    // Every module the offers database holds, with its element rows.
    std::map<std::pair<int32_t, int32_t>, model::Construction::Rows> stored;
};

inline std::map<std::pair<int32_t, int32_t>, model::Construction::Rows> storedModules(db::Database& offers)
{
    std::map<std::pair<int32_t, int32_t>, model::Construction::Rows> out;
    for (int32_t o : {41, 42})
        for (int32_t m : model::storedModuleIds(offers, o))
            out[{o, m}] = model::loadStoredModule(offers, o, m).construction.rows;
    return out;
}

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
        a.endWrites = db::writesCounted() + 1;
        const model::Construction& c = st.kept ? st.kept->first : st.c;
        const model::ModuleSession& s = st.kept ? st.kept->second : st.s;
        a.rows = c.rows;
        a.UndoPos = st.undo.UndoPos;
        a.UndoCount = st.undo.UndoCount;
        a.UnsavedChange = st.undo.UnsavedChange;
        a.record = s.record;
        a.client = s.offer.Client_name;
        a.stored = storedModules(*f.offers);
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace vx::test::crash

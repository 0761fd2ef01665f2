// The commands that put another module into the work database (Module >
// Open, Module > New, a document run that puts the user's module back, the
// offer copy, a command file), stopped at each of their writes: once by a
// kill (a copy of the work database as a kill at that write leaves it, read
// as the next start reads it) and once by a write that fails. Whatever the
// point, the module the program shows and the one the next start brings
// back are one module whole, the one before the command or the one after
// it: its numbers, its rows and its undo position together, never the rows
// of one under the record of the other.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "model/module_marks.h"
#include "model/module_storage.h"
#include "model/stored_module_db.h"
#include "model/working_table_db.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/Open_offerta_Form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "offers/windows/GenFromFile.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/write_fault.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "shell/module_storage_shell.h"
#include "shell/report_run_shell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <map>

namespace vx::shell::test {
namespace {

// A module as the program or a start finds it.
struct Module {
    int32_t offer = 0, modul = 0;
    model::Construction::Rows rows;
    int32_t undoPos = 0, undoCount = 0;
    QString client;
    bool operator==(const Module&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Module& m)
{
    return os << "module " << m.offer << '/' << m.modul << ", " << m.rows.size() << " rows, undo " << m.undoPos
              << " of " << m.undoCount << ", client '" << m.client.toStdString() << "'";
}

class WholeModuleSteps : public WorkstationFixture {
public:
    using ProgramFixture::dialogs;
    using ProgramFixture::folder;
    using ProgramFixture::program;
    using WorkstationFixture::child;

    // A stored module (41/1), then the user's module beside it: a frame
    // saved, then a mullion not yet saved (two undo steps).
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(importCommands(oneWindowOffer(41)));
        settle();
        newModule("1200", "1500");
        ASSERT_FALSE(program->state().CurOfferId == 41 && program->state().CurModulId == 1);
        OptionsPanel* panel = program->window().model().peers().optionsPanel;
        ASSERT_NE(panel, nullptr);
        panel->setModeTab(model::ModeManual);
        panel->ModeTab_Click(0);
        model::EditContext& e = session().edit();
        e.DBCombo_Frame = QStringLiteral("VF7001");
        e.DBCombo_Beam = QStringLiteral("VM7201");
        use(drawing::FRAME, 600, 750);
        menu("mnu_Modul_Save");
        type(palette()->box(drawing::BoxV_Beam), QStringLiteral("600"));
        click(palette()->button(drawing::V_BEAM));
        clickAt(600, 750);
        ASSERT_TRUE(session().construction().contains(6));
        ASSERT_GE(session().working().snapshots().UndoCount, 2);
    }
    void TearDown() override
    {
        db::observeWrites({});
        db::failNthWrite(0);
        WorkstationFixture::TearDown();
    }
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    // The open module as the program holds it; Working_table must hold its rows.
    Module shown()
    {
        const common::ProgramState& st = program->state();
        model::Construction table;
        model::loadWorkingTable(*st.WorkDb, table);
        EXPECT_TRUE(table.rows == session().construction().rows) << "Working_table holds other rows than the drawing";
        const auto& undo = session().working().snapshots();
        return {st.CurOfferId, st.CurModulId, session().construction().rows, undo.UndoPos, undo.UndoCount,
                st.OfferRec.Client_name};
    }
    // The module the next start brings back from a copy of the work database
    // and, where a step writes it too, of the offers database.
    Module nextStart(const QString& copy, const QString& offersCopy = QString())
    {
        auto work = db::Database::open(copy);
        std::unique_ptr<db::Database> offers = offersCopy.isEmpty() ? nullptr : db::Database::open(offersCopy);
        QTemporaryDir dir;
        settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        common::UserSettings settings(store, nullptr);
        model::StorageContext ctx{*work, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        model::ModuleSession s;
        const model::RecoveryOutcome outcome = model::Modul_propertis_Recovery_load(ctx, s);
        if (outcome != model::RecoveryOutcome::Restored && outcome != model::RecoveryOutcome::WithoutOffer)
            return {};
        model::Construction rows;
        model::loadWorkingTable(*work, rows);
        return {s.CurOfferId(), s.CurModulId(), rows.rows, s.UndoPos, s.UndoCount, s.offer.Client_name};
    }
    Module nextStart()
    {
        const QString copy = copies.filePath(QStringLiteral("now-%1.mdb").arg(++copied));
        const QString offers = copies.filePath(QStringLiteral("now-offers-%1.mdb").arg(copied));
        db::backupDatabase(program->state().WorkDbPath, copy);
        db::backupDatabase(program->state().OffersDbPath, offers);
        return nextStart(copy, offers);
    }

    QTemporaryDir copies;
    int copied = 0;
};

// What a command leaves: the module before it, the module after it, or
// (a run) the user's module again, with its undo history or without.
enum class Ends { BeforeOrAfter, UserModuleBack };

// The user's module, with its undo history or, once a run opened a module of
// its own, without.
bool userModuleBack(const Module& m, const Module& user)
{
    Module withHistory = m;
    withHistory.undoPos = user.undoPos;
    withHistory.undoCount = user.undoCount;
    return withHistory == user && (m == user || (m.undoPos == 0 && m.undoCount == 0));
}

struct Step {
    const char* name;
    Ends ends;
    // A command file draws on in the module it made: stopped later, that
    // module comes back with the rows of a later step (a drawing command
    // that fails is told and the file goes on).
    bool drawsOn = false;
    // Given before the stopped command, and again before each try.
    std::function<void(WholeModuleSteps&)> prepare;
    // The command; true when it reports done.
    std::function<bool(WholeModuleSteps&)> run;
};

const Step kSteps[] = {
    {"ModuleOpen", Ends::BeforeOrAfter, false, nullptr,
     [](WholeModuleSteps& t) { return t.program->moduleStorage().openModule(41, 1); }},
    {"ModuleNew", Ends::BeforeOrAfter, false,
     [](WholeModuleSteps& t) {
         if (t.child<drawing::New_Modul_Form>("New_Modul_Form"))
             return;
         t.dialogs.queueMsgBox(ui::vbNo);  // the open module is not saved first
         t.menu("mnu_New_Modul");
         auto* dlg = t.child<drawing::New_Modul_Form>("New_Modul_Form");
         ASSERT_NE(dlg, nullptr);
         type(dlg->L_Dim_Text, QStringLiteral("900"));
         type(dlg->H_Dim_Text, QStringLiteral("1000"));
     },
     [](WholeModuleSteps& t) {
         click(t.child<drawing::New_Modul_Form>("New_Modul_Form")->New_command);
         return t.child<drawing::New_Modul_Form>("New_Modul_Form") == nullptr;
     }},
    {"OfferDocument", Ends::UserModuleBack, false,
     [](WholeModuleSteps& t) {
         // The frame alone is priced with missing items: a document is made
         // of it all the same.
         const common::ProgramState& st = t.program->state();
         ASSERT_TRUE(catalogue::Set_IsErrors(*st.OffersDb, st.CurOfferId, st.CurModulId, 0));
     },
     [](WholeModuleSteps& t) {
         t.dialogs.queueMsgBox(ui::vbNo);  // made without saving the open module first
         t.menu("mnu_Offer_export1");
         return true;
     }},
    {"OfferSaveAs", Ends::UserModuleBack, false,
     [](WholeModuleSteps& t) {
         if (!t.child<offers::FormSaveOfferAs>("FormSaveOfferAs")) {
             t.dialogs.queueMsgBox(ui::vbNo);
             t.menu("mnu_Oferta_SaveAs");
         }
         auto* w = t.child<offers::FormSaveOfferAs>("FormSaveOfferAs");
         ASSERT_NE(w, nullptr);
         type(w->findChild<QLineEdit*>(QStringLiteral("TextNewID")), QStringLiteral("900"));
     },
     [](WholeModuleSteps& t) {
         click(t.child<offers::FormSaveOfferAs>("FormSaveOfferAs")->findChild<QPushButton*>(QStringLiteral("Gen_Comm")));
         return true;
     }},
    {"CommandFile", Ends::BeforeOrAfter, true,
     [](WholeModuleSteps& t) {
         const QString path = t.folder.writeFile(
             QStringLiteral("commands.txt"),
             QByteArray("[OFFER]\r\nOFFER=77\r\nCLIENT=Hanna Corv\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1000\r\n"
                        "HEIGHT=1000\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\n"
                        "FRAME(500;500)\r\n"));
         t.menu("mnuOfferGenFromFile");
         auto* w = t.child<offers::GenFromFile>("GenFromFile");
         ASSERT_NE(w, nullptr);
         t.dialogs.queueText(path);
         click(w->Open_List2());
         ASSERT_EQ(w->model().TextOffNo, QStringLiteral("77"));
         t.dialogs.queueMsgBox(ui::vbNo);  // the open module is not saved first
     },
     [](WholeModuleSteps& t) {
         return t.child<offers::GenFromFile>("GenFromFile")->model().CommandImport_Click() ==
                offers::GenFromFileModel::Outcome::Built;
     }},
};

class EachStep : public WholeModuleSteps, public ::testing::WithParamInterface<int> {};

TEST_P(EachStep, StoppedAtAnyWriteOneModuleIsShownAndComesBackWhole)
{
    const Step& c = kSteps[GetParam()];
    const Module before = shown();
    ASSERT_EQ(nextStart(), before);
    auto prepare = [&] {
        if (c.prepare)
            c.prepare(*this);
    };
    // A run may end without the user's undo history; a command that was
    // not done leaves everything as it was.

    // Each write fails in turn, until the command is done with none failing.
    Module after;
    bool done = false;
    for (int64_t n = 1; n < 1000 && !done; ++n) {
        SCOPED_TRACE(n);
        prepare();
        ASSERT_FALSE(HasFatalFailure());
        settle();
        db::failNthWrite(n);
        done = c.run(*this);
        settle();
        const bool failed = db::writesCounted() >= n;
        db::failNthWrite(0);
        const Module now = shown();
        const Module next = nextStart();
        EXPECT_EQ(next, now) << "the next start brings back another module than the one shown";
        if (c.ends == Ends::UserModuleBack) {
            EXPECT_TRUE(userModuleBack(now, before)) << now;
            done = !failed;
        } else if (done) {
            // (A command file's drawing command tells its own failure.)
            EXPECT_TRUE(!failed || c.drawsOn) << "a failed write was reported as done";
            after = now;
        } else if (!(c.drawsOn && now.offer != before.offer)) {
            EXPECT_EQ(now, before);
        }
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(done);
    if (c.ends == Ends::BeforeOrAfter) {
        EXPECT_NE(after.offer * 1000 + after.modul, before.offer * 1000 + before.modul);
        EXPECT_FALSE(after.rows == before.rows);
    }
}

TEST_P(EachStep, KilledAtAnyWriteTheNextStartBringsBackOneModuleWhole)
{
    const Step& c = kSteps[GetParam()];
    if (c.prepare)
        c.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    settle();
    const Module before = shown();
    // What a kill at each write leaves: the work database as committed then.
    QStringList killed;
    bool copying = false;
    db::observeWrites([&](int64_t n) {
        if (copying)
            return;
        copying = true;
        const QString copy = copies.filePath(QStringLiteral("killed-%1.mdb").arg(n));
        db::backupDatabase(program->state().WorkDbPath, copy);
        killed << copy;
        copying = false;
    });
    db::failNthWrite(0);
    const bool done = c.run(*this);
    settle();
    db::observeWrites({});
    ASSERT_TRUE(done);
    const Module after = shown();
    EXPECT_EQ(nextStart(), after);
    ASSERT_FALSE(killed.isEmpty());

    for (const QString& copy : std::as_const(killed)) {
        SCOPED_TRACE(copy.toStdString());
        const Module next = nextStart(copy);
        if (c.ends == Ends::UserModuleBack) {
            EXPECT_TRUE(userModuleBack(next, before)) << next;
        } else if (c.drawsOn && next.offer == after.offer && next.modul == after.modul) {
            // A command file draws on in its module after making it: the rows
            // of a later step, never the user's.
            EXPECT_FALSE(next.rows == before.rows) << next;
            EXPECT_EQ(next.client, after.client) << next;
        } else {
            EXPECT_EQ(next, before);
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, EachStep, ::testing::Range(0, int(std::size(kSteps))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kSteps[info.param].name); });

// Killed between the offers database's commit of Module > Save and the
// recovery copy after it, the restarted workstation shows the dates the
// offers database holds (the offer window's date of change among them), and
// Module > Save keeps them, in its copy too.
TEST_F(WholeModuleSteps, KilledAfterASaveCommitsTheRestartedWorkstationShowsTheStoredDates)
{
    common::ProgramState& st = program->state();
    st.clock = [] { return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)); };
    const QString workPath = st.WorkDbPath, offersPath = st.OffersDbPath;
    const int32_t offer = st.CurOfferId, modul = st.CurModulId;
    // The module's date of change and its offer's, as stored.
    const auto dates = [&](db::Database& offers) -> QString {
        return offers.scalar(QStringLiteral("SELECT moddate FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                             {offer, modul})
                   .toString() +
               u'|' +
               offers.scalar(QStringLiteral("SELECT moddate FROM Offerta_propertis WHERE Offerta_id = ?"), {offer}).toString();
    };
    const QString datesBefore = dates(*st.OffersDb);
    QStringList killed;
    bool copying = false;
    db::observeWrites([&](int64_t n) {
        if (copying)
            return;
        copying = true;
        const QString name = QString::number(n);
        db::backupDatabase(workPath, copies.filePath(QStringLiteral("work-") + name));
        db::backupDatabase(offersPath, copies.filePath(QStringLiteral("offers-") + name));
        killed << name;
        copying = false;
    });
    menu("mnu_Modul_Save");
    db::observeWrites({});
    const QString stored = dates(*st.OffersDb);
    ASSERT_NE(stored, datesBefore);
    ASSERT_TRUE(stored.contains(QStringLiteral("2031"))) << stored.toStdString();

    int tried = 0;
    for (const QString& name : std::as_const(killed)) {
        const QString work = copies.filePath(QStringLiteral("work-") + name);
        const QString offers = copies.filePath(QStringLiteral("offers-") + name);
        if (dates(*db::Database::open(offers)) != stored)
            continue;  // the save not committed yet
        SCOPED_TRACE(name.toStdString());
        ++tried;
        program.reset();
        for (const auto& [from, to] : {std::make_pair(work, workPath), std::make_pair(offers, offersPath)}) {
            ASSERT_TRUE(QFile::remove(to));
            ASSERT_TRUE(QFile::copy(from, to));
        }
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        settle();
        const common::ProgramState& restarted = program->state();
        ASSERT_EQ(std::make_pair(restarted.CurOfferId, restarted.CurModulId), std::make_pair(offer, modul));
        const QString offerDate = stored.section(u'|', 1);
        menu("mnu_Offerta_Propertis");
        auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->model().Label2.endsWith(offerDate)) << w->model().Label2.toStdString();
        w->parentWidget()->close();
        settle();
        // The save may date the offer again: shown and copied is what it stores.
        menu("mnu_Modul_Save");
        const QString savedDate = dates(*restarted.OffersDb).section(u'|', 1);
        EXPECT_EQ(restarted.OfferRec.moddate, savedDate);
        EXPECT_EQ(restarted.WorkDb->scalar(QStringLiteral("SELECT moddate FROM Offerta_propertis")).toString(), savedDate)
            << "the copy keeps another date";
        if (HasFailure())
            return;
    }
    EXPECT_GT(tried, 0);
}

// Module > Save as and Module > Delete of the open module write both
// databases: the module (or its deletion) in the offers database, and in the
// work database the numbers the open module now has, its recovery copy and
// its emptied undo history. Stopped at any write of either, no start and no
// save after it stores one module's rows under another's numbers or brings a
// deleted module back.

// Every module the offers database holds, with its element rows.
using Stored = std::map<std::pair<int32_t, int32_t>, model::Construction::Rows>;

Stored storedModules(db::Database& offers)
{
    Stored out;
    auto rs = offers.openRecordset(QStringLiteral("SELECT Offerta_id, Modul_id FROM Modul_propertis"),
                                   db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const int32_t o = rs->value(0).toInt(), m = rs->value(1).toInt();
        out[{o, m}] = model::loadStoredModule(offers, o, m).construction.rows;
    }
    return out;
}

Stored storedModules(const QString& path)
{
    auto offers = db::Database::open(path);
    return storedModules(*offers);
}

// Every extra charge the offers database holds, by offer and module (0: the
// offer's own): its name and price.
using Charges = std::map<std::pair<int32_t, int32_t>, QStringList>;

Charges storedCharges(db::Database& offers)
{
    Charges out;
    auto rs = offers.openRecordset(QStringLiteral("SELECT offerid, modulid, id, Price FROM AddCostsList ORDER BY id"),
                                   db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out[{rs->value(0).toInt(), rs->value(1).toInt()}] << rs->value(2).toString() + u' ' + rs->value(3).toString();
    return out;
}

struct NumbersStep {
    const char* name;
    bool saveAs;
    // Save as: the target (offer 0: the open module's offer); Delete: the
    // open module, or its whole offer.
    int32_t offer = 0, modul = 0;
    bool wholeOffer = false;
};

const NumbersStep kNumbersSteps[] = {
    {"SaveAsOverAStoredModule", true, 41, 1},
    {"SaveAsIntoANewOffer", true, 43, 2},
    {"DeleteTheOpenModule", false},
    {"DeleteTheOpenOffer", false, 0, 0, true},
};

class NumbersSteps : public WholeModuleSteps, public ::testing::WithParamInterface<int> {
public:
    const NumbersStep& c() const { return kNumbersSteps[GetParam()]; }
    void SetUp() override
    {
        WholeModuleSteps::SetUp();
        if (HasFatalFailure())
            return;
        const common::ProgramState& st = program->state();
        source = {st.CurOfferId, st.CurModulId};
        ASSERT_NE(source, std::make_pair(41, 1));
        target = c().saveAs ? std::make_pair(c().offer, c().modul) : std::make_pair(0, 0);
        before = shown();
        // The source module's extra charge and its offer's, which a Save as
        // takes along (the offer's into a new offer only).
        st.OffersDb->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, name, Price) VALUES "
                                            "(?, ?, 'Mounting', 'Mounting', 25.5), (?, 0, 'Delivery', 'Delivery', 40)"),
                             {source.first, source.second, source.first});
        chargesBefore = storedCharges(*st.OffersDb);
        chargesAfter = chargesBefore;
        if (c().saveAs) {
            chargesAfter[target] = chargesBefore.at(source);
            if (target.first != source.first && !chargesBefore.count({target.first, 0}))
                chargesAfter[{target.first, 0}] = chargesBefore.at({source.first, 0});
        } else {
            for (auto it = chargesAfter.begin(); it != chargesAfter.end();)
                it = it->first == source || (c().wholeOffer && it->first.first == source.first) ? chargesAfter.erase(it)
                                                                                               : std::next(it);
        }
        storedBefore = storedModules(*st.OffersDb);
        ASSERT_TRUE(storedBefore.count(source));
        ASSERT_TRUE(storedBefore.count({41, 1}));
        ASSERT_FALSE(storedBefore.at(source) == before.rows) << "the open module has changes it does not hold";
        // What the step leaves: the same construction under the target's
        // numbers (Save as, with no undo history) or under none (Delete).
        after = before;
        after.offer = target.first;
        after.modul = target.second;
        storedAfter = storedBefore;
        if (c().saveAs) {
            after.undoPos = after.undoCount = 0;
            storedAfter[target] = before.rows;
        } else {
            for (auto it = storedAfter.begin(); it != storedAfter.end();)
                it = it->first == source || (c().wholeOffer && it->first.first == source.first) ? storedAfter.erase(it)
                                                                                               : std::next(it);
        }
    }
    offers::Open_offerta_Form* dialog() { return child<offers::Open_offerta_Form>("Open_offerta_Form"); }
    // The dialog opened afresh with the numbers typed.
    void prepare()
    {
        menu(c().saveAs ? "mnu_Modul_Save_as" : "mnu_Modul_Del");
        offers::Open_offerta_Form* d = dialog();
        ASSERT_NE(d, nullptr);
        const std::pair<int32_t, int32_t> numbers = c().saveAs ? target : source;
        type(d->Text2(), QString::number(numbers.first));
        type(d->Text3(), c().wholeOffer ? QString() : QString::number(numbers.second));
    }
    // OK, every question answered OK: what it did.
    offers::OpenOfferModel::Outcome ok()
    {
        click(dialog()->OK_Command());
        return dialog()->model().lastOutcome;
    }
    offers::OpenOfferModel::Outcome done() const
    {
        return c().saveAs ? offers::OpenOfferModel::Outcome::Saved : offers::OpenOfferModel::Outcome::Deleted;
    }
    // The module stored under the numbers the step replaced or deleted,
    // after a start from these copies and a save of what it brought back:
    // the save Module > Save and a report run make first.
    Stored savedAfterStart(const QString& workCopy, const QString& offersCopy)
    {
        auto work = db::Database::open(workCopy);
        auto offers = db::Database::open(offersCopy);
        QTemporaryDir dir;
        settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        common::UserSettings settings(store, nullptr);
        model::StorageContext ctx{*work, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        model::ModuleSession s;
        const model::RecoveryOutcome outcome = model::Modul_propertis_Recovery_load(ctx, s);
        if ((outcome == model::RecoveryOutcome::Restored || outcome == model::RecoveryOutcome::WithoutOffer) &&
            s.CurOfferId() > 0 && s.CurModulId() > 0) {
            EXPECT_TRUE(model::Modul_save(ctx, s));
        }
        return storedModules(*offers);
    }
    // What a start and a save may leave: once the offers database holds the
    // step, the source module as it was and the deleted one gone.
    void expectNothingLost(const Stored& saved, bool stepStored, bool broughtBackAsBefore)
    {
        if (c().saveAs) {
            if (stepStored || !broughtBackAsBefore) {
                EXPECT_EQ(saved.at(source), storedBefore.at(source)) << "the save writes over the source module";
            }
        } else if (stepStored) {
            EXPECT_FALSE(saved.count(source)) << "the save stores the deleted module again";
        }
    }

    std::pair<int32_t, int32_t> source, target;
    Module before, after;
    Stored storedBefore, storedAfter;
    Charges chargesBefore, chargesAfter;
};

TEST_P(NumbersSteps, KilledAtAnyWriteNoStartOrSaveOverwritesTheSourceOrBringsTheDeletedModuleBack)
{
    const common::ProgramState& st = program->state();
    struct Killed {
        QString work, offers;
    };
    // Both databases as a kill before each write leaves them, and after the last.
    QList<Killed> killed;
    bool copying = false;
    auto copy = [&](const QString& name) {
        copying = true;
        Killed k{copies.filePath(QStringLiteral("work-") + name), copies.filePath(QStringLiteral("offers-") + name)};
        db::backupDatabase(st.WorkDbPath, k.work);
        db::backupDatabase(st.OffersDbPath, k.offers);
        killed << k;
        copying = false;
    };
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    db::observeWrites([&](int64_t n) {
        if (!copying)
            copy(QString::number(n));
    });
    const auto outcome = ok();
    db::observeWrites({});
    copy(QStringLiteral("end"));
    ASSERT_EQ(outcome, done());
    EXPECT_EQ(shown(), after);
    EXPECT_EQ(nextStart(), after);
    ASSERT_TRUE(storedModules(*st.OffersDb) == storedAfter);

    bool stepStoredSomewhere = false;
    for (const Killed& k : std::as_const(killed)) {
        SCOPED_TRACE(k.work.toStdString());
        const Stored stored = storedModules(k.offers);
        const bool stepStored = stored == storedAfter;
        ASSERT_TRUE(stepStored || stored == storedBefore);
        stepStoredSomewhere |= stepStored;
        const Module next = nextStart(k.work, k.offers);
        const bool asBefore = next == before;
        if (asBefore) {
            EXPECT_FALSE(stepStored) << "the start brings back the module as it was, the offers database holds the step";
        } else {
            EXPECT_EQ(next, after) << "the start brings back neither the module before the step nor the one after it";
        }
        expectNothingLost(savedAfterStart(k.work, k.offers), stepStored, asBefore);
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(stepStoredSomewhere);
}

// The point the offers database has just committed the step, in the real
// workstation: the start, Module > Save and a report run that saves the open
// module first.
TEST_P(NumbersSteps, KilledOnceTheOffersDatabaseHoldsTheStepTheRestartedWorkstationSavesNothingLost)
{
    const common::ProgramState& st = program->state();
    const QString work = copies.filePath(QStringLiteral("work.mdb"));
    QString offers;
    bool copied = false, copying = false;
    auto copyOnceStored = [&](const QString& name) {
        copying = true;
        offers = copies.filePath(QStringLiteral("offers-") + name);
        db::backupDatabase(st.OffersDbPath, offers);
        if (storedModules(offers) == storedAfter) {
            db::backupDatabase(st.WorkDbPath, work);
            copied = true;
        }
        copying = false;
    };
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    db::observeWrites([&](int64_t n) {
        if (!copied && !copying)
            copyOnceStored(QString::number(n));
    });
    ASSERT_EQ(ok(), done());
    db::observeWrites({});
    // The offers database's commit may be the step's last write.
    if (!copied)
        copyOnceStored(QStringLiteral("end"));
    ASSERT_TRUE(copied);

    const QString workPath = st.WorkDbPath, offersPath = st.OffersDbPath;
    program.reset();
    for (const auto& [from, to] : {std::make_pair(work, workPath), std::make_pair(offers, offersPath)}) {
        ASSERT_TRUE(QFile::remove(to));
        ASSERT_TRUE(QFile::copy(from, to));
    }
    ASSERT_EQ(start(), StartOutcome::Loaded);
    program->window().show();
    settle();
    const common::ProgramState& restarted = program->state();
    EXPECT_EQ(std::make_pair(restarted.CurOfferId, restarted.CurModulId), target);
    program->reportRun().Gen_Report(QString::number(source.first), 2, 0, 0, 0, QString(), QString());
    settle();
    menu("mnu_Modul_Save");
    expectNothingLost(storedModules(*restarted.OffersDb), true, false);
}

// Killed at any write of the step, the workstation started again shows the
// module before it (its numbers, its history) while the offers database
// lacks the step, else the module after it whole: under the target's
// numbers (or none) with the charges the step copied. Module > Save then
// stores the one it shows and leaves every charge as it was.
TEST_P(NumbersSteps, KilledAtAnyWriteTheRestartedWorkstationShowsTheModuleBeforeOrTheWholeStep)
{
    const common::ProgramState& st = program->state();
    const QString workPath = st.WorkDbPath, offersPath = st.OffersDbPath;
    struct Killed {
        QString work, offers;
    };
    QList<Killed> killed;
    bool copying = false;
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    db::observeWrites([&](int64_t n) {
        if (copying)
            return;
        copying = true;
        Killed k{copies.filePath(QStringLiteral("work-%1").arg(n)), copies.filePath(QStringLiteral("offers-%1").arg(n))};
        db::backupDatabase(workPath, k.work);
        db::backupDatabase(offersPath, k.offers);
        killed << k;
        copying = false;
    });
    ASSERT_EQ(ok(), done());
    db::observeWrites({});
    ASSERT_TRUE(storedCharges(*st.OffersDb) == chargesAfter);
    ASSERT_FALSE(killed.isEmpty());

    int broughtBackAfter = 0;
    for (const Killed& k : std::as_const(killed)) {
        SCOPED_TRACE(k.work.toStdString());
        program.reset();
        for (const auto& [from, to] : {std::make_pair(k.work, workPath), std::make_pair(k.offers, offersPath)}) {
            ASSERT_TRUE(QFile::remove(to));
            ASSERT_TRUE(QFile::copy(from, to));
        }
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        settle();
        const common::ProgramState& restarted = program->state();
        const Stored stored = storedModules(*restarted.OffersDb);
        const bool stepStored = stored == storedAfter;
        ASSERT_TRUE(stepStored || stored == storedBefore);
        const Module now = shown();
        if (now.offer == source.first && now.modul == source.second) {
            EXPECT_FALSE(stepStored) << "the module before the step, while the offers database holds it";
            EXPECT_EQ(now, before);
            EXPECT_TRUE(storedCharges(*restarted.OffersDb) == chargesBefore);
        } else {
            ++broughtBackAfter;
            EXPECT_TRUE(stepStored) << "the module under the step's numbers, while the offers database lacks the step";
            EXPECT_EQ(now, after);
            EXPECT_TRUE(storedCharges(*restarted.OffersDb) == chargesAfter) << "the copy without its charges";
        }
        const Charges chargesShown = storedCharges(*restarted.OffersDb);
        menu("mnu_Modul_Save");
        EXPECT_TRUE(storedCharges(*restarted.OffersDb) == chargesShown);
        const Stored saved = storedModules(*restarted.OffersDb);
        if (c().saveAs) {
            EXPECT_EQ(saved.at(now.offer == source.first && now.modul == source.second ? source : target), before.rows);
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(broughtBackAfter, 0);
}

// A disk that fills at any write of the step (every write from there on
// fails): the step is told as done or as failed as the next start shows it,
// the module before it while the offers database lacks it, else the module
// after it whole with its charges.
TEST_P(NumbersSteps, ADiskThatFillsAtAnyWriteIsToldAsTheNextStartShowsIt)
{
    common::ProgramState& st = program->state();
    st.ErrorLogRs.reset();
    for (int64_t n = 1; n < 1000; ++n) {
        SCOPED_TRACE(n);
        prepare();
        ASSERT_FALSE(HasFatalFailure());
        const qsizetype boxes = messages().size();
        bool full = false;
        db::failNthWrite(0);
        db::observeWrites([&](int64_t k) {
            if (k >= n) {
                full = true;
                throw db::DbError(db::DbError::Kind::DiskFull, QStringLiteral("database or disk is full"));
            }
        });
        const auto outcome = ok();
        db::observeWrites({});
        const Module now = shown();
        const Module next = nextStart();
        EXPECT_EQ(next, now) << "the next start brings back another module than the one shown";
        const Stored stored = storedModules(*st.OffersDb);
        const QStringList told = messages().mid(boxes);
        if (stored == storedBefore) {
            EXPECT_EQ(now, before);
            EXPECT_NE(outcome, done()) << "told as done, the next start shows the module before the step";
            EXPECT_TRUE(storedCharges(*st.OffersDb) == chargesBefore);
            if (full) {
                EXPECT_FALSE(told.isEmpty());
            }
        } else {
            EXPECT_TRUE(stored == storedAfter);
            EXPECT_EQ(now, after);
            EXPECT_TRUE(storedCharges(*st.OffersDb) == chargesAfter);
            EXPECT_EQ(outcome, done()) << "told as failed, the next start shows the step: " << told.join(u'|').toStdString();
            if (full) {
                EXPECT_FALSE(told.isEmpty()) << "the full disk is told";
            }
            return;
        }
        if (HasFailure() || !full)
            return;
    }
}

TEST_P(NumbersSteps, AFailedWriteLeavesTheModuleAsItWasOrTellsTheStepAsTheNextStartShowsIt)
{
    common::ProgramState& st = program->state();
    // An event row that cannot be written fails no step: the writes counted are the step's.
    st.ErrorLogRs.reset();
    for (int64_t n = 1; n < 1000; ++n) {
        SCOPED_TRACE(n);
        prepare();
        ASSERT_FALSE(HasFatalFailure());
        const qsizetype boxes = messages().size();
        db::failNthWrite(n);
        const auto outcome = ok();
        const bool failed = db::writesCounted() >= n;
        db::failNthWrite(0);
        const Module now = shown();
        EXPECT_EQ(nextStart(), now) << "the next start brings back another module than the one shown";
        const Stored stored = storedModules(*st.OffersDb);
        QStringList told = messages().mid(boxes);
        told.removeAll(common::LangText(st, QStringLiteral("Open_offerta_Form"), 16));
        told.removeAll(common::LangText(st, QStringLiteral("Open_offerta_Form"), 18) + u' ' + QString::number(source.second) + u'?');
        told.removeAll(common::LangText(st, QStringLiteral("Open_offerta_Form"), 19) + u'?');
        if (failed) {
            EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        }
        if (stored == storedBefore) {
            EXPECT_EQ(now, before);
            EXPECT_NE(outcome, done()) << "a step the offers database lacks was reported as done";
        } else {
            // Stored, the step holds for the open module and the next start
            // too, and is told as done; a recovery copy that failed is told
            // by its own box.
            EXPECT_TRUE(stored == storedAfter);
            EXPECT_EQ(now, after);
            EXPECT_EQ(outcome, done());
            return;
        }
        if (HasFailure() || !failed)
            return;
    }
}

TEST_P(NumbersSteps, AFullWorkDatabaseStoresNothingAndSaysSo)
{
    const common::ProgramState& st = program->state();
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    const qsizetype boxes = messages().size();
    db::failWritesUnder(st.WorkDbPath);
    const auto outcome = ok();
    db::failWritesUnder(QString());
    EXPECT_EQ(outcome, offers::OpenOfferModel::Outcome::Failed);
    EXPECT_TRUE(storedModules(*st.OffersDb) == storedBefore);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(nextStart(), before);
    const QStringList told = messages().mid(boxes).filter(QStringLiteral("Zova2017.mdb"));
    EXPECT_EQ(told.size(), 1) << messages().mid(boxes).join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, NumbersSteps, ::testing::Range(0, int(std::size(kNumbersSteps))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kNumbersSteps[info.param].name); });

}  // namespace
}  // namespace vx::shell::test

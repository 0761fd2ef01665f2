/*
 * Drives OpenOfferModel, the model behind the offer and module dialog, in its modes Open, SaveAs,
 * Delete and Prototype. DialogFixture supplies real databases, queued answers and recorders for
 * log lines and questions; StorageHost does the storing and notes the calls it gets, and
 * FakePreview stands for the preview picture. A test sets up its data, calls load with a mode,
 * then clicks a node or calls ok with two numbers. It then compares the outcome, the messages, the
 * host calls, the program state and the tables. The open module is 41/1 at the start, and most
 * expectations build on that.
 */
#include "model/module_marks.h"
#include "exchange_fixtures.h"

#include "common/key_value_text.h"
#include "model/module_storage.h"
#include "model/undo_snapshots.h"
#include "offers/module_dialog.h"
#include "platform/db/write_fault.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::offers::OpenOfferModel;
using Outcome = vx::offers::OpenOfferModel::Outcome;
using vx::test::Rows;

namespace {

// Module storage as the workstation does it, over the fixture's databases.
struct StorageHost : offers::ModuleDialogHost {
    test::OfferFixture& f;
    common::ProgramState& st;
    QStringList calls;

    StorageHost(test::OfferFixture& fixture, common::ProgramState& state) : f(fixture), st(state) {}

    bool openModule(int32_t o, int32_t m) override
    {
        // The call is noted before the attempt, so a failed open appears in the list too.
        calls << QStringLiteral("open %1/%2").arg(o).arg(m);
        if (!model::Modul_open(f.ctx, f.s, o, m))
            return false;
        // The state takes the new numbers only after the open has succeeded; a refused open
        // therefore leaves 41/1 as the current module.
        st.CurOfferId = o;
        st.CurModulId = m;
        return true;
    }
    bool openModuleLocked() const override { return f.s.record.locked(); }
    int askSaveOpenModule() override { return 0; }
    int problems = 0;  // what the construction test reports
    void TestConstruction() override
    {
        calls << QStringLiteral("test");
        // Adds to the count instead of setting it, so problems left from earlier work stay mixed
        // in unless the caller separates them.
        st.ErrorCount += problems;
    }
    void Calc_Modul_price() override { calls << QStringLiteral("price"); }
    // The open module's undo history.
    model::UndoSnapshots history;
    // Stores the open module under other numbers. It renumbers a copy of the session and hands the
    // open session and the copy to storeModuleAs, together with the undo history and the mark
    // step. The program state follows the copy unless the answer is NotDone.
    model::OpenModuleNumbers saveModuleAs(int32_t o, int32_t m, bool takeOfferRecord, int problemCount,
                                          const std::function<void()>& withinOffers) override
    {
        calls << QStringLiteral("save %1/%2%3").arg(o).arg(m).arg(takeOfferRecord ? QStringLiteral(" keeping") : QString());
        model::ModuleSession copy = f.s;
        copy.record.Offerta_id = o;
        copy.record.Modul_id = m;
        // With takeOfferRecord the copy takes over the record of the target offer, so saving does
        // not replace that offer's client with the one of the source. If the record can't be
        // loaded, the method ends before anything is written.
        if (takeOfferRecord && !offers::Offerta_propertis_load(f.ctx, copy, o))
            return model::OpenModuleNumbers::NotDone;
        // A database error while marking becomes a plain false, so storeModuleAs learns of it by
        // the return value and not by an exception.
        auto mark = [&] {
            try {
                return catalogue::Set_IsErrors(*st.OffersDb, o, m, problemCount);
            } catch (const db::DbError&) {
                return false;
            }
        };
        const model::OpenModuleNumbers saved = model::storeModuleAs(f.ctx, f.s, copy, &history, withinOffers, mark);
        if (saved != model::OpenModuleNumbers::NotDone) {
            st.CurOfferId = o;
            st.CurModulId = m;
        }
        return saved;
    }
    bool deleteModule(int32_t o, int32_t m) override { return model::Modul_Delete(f.ctx, o, m, false); }
    bool deleteOffer(int32_t o) override { return model::Offerta_Delete(f.ctx, o); }
    // A null tip means that the label keeps the one it has; the returned text is the tip in force
    // afterwards, here the fixed words old tip.
    QString setPrototype(int32_t o, int32_t m, const QString& caption, const QString* tip) override
    {
        calls << QStringLiteral("prototype %1/%2 %3 %4").arg(o).arg(m).arg(caption, tip ? *tip : QStringLiteral("<kept>"));
        return tip ? *tip : QStringLiteral("old tip");
    }
    // This and the next two methods only record that they were called. The tests use them to tell
    // which steps the dialog takes after which outcome.
    void Working_Snapshots_Clear() override { calls << QStringLiteral("snapshots"); }
    void Modul_propertis_save() override { calls << QStringLiteral("recovery"); }
    void InitTreeViewAddElem() override { calls << QStringLiteral("addons"); }
};

// Answers an offer preview with the ids a test puts in, as if those modules had been drawn, and
// notes the order of the calls.
struct FakePreview : offers::ModulePreviewPicture {
    QStringList calls;
    QList<int32_t> ids;
    void clear() override { calls << QStringLiteral("clear"); }
    QList<int32_t> previewOffer(int32_t o) override
    {
        calls << QStringLiteral("offer %1").arg(o);
        return ids;
    }
    void previewModul(int32_t o, int32_t m) override { calls << QStringLiteral("module %1/%2").arg(o).arg(m); }
};

// Adds the dialog and its services to the stored offers 41 and 42. Three things are kept apart:
// lines logged, questions that may be answered silently, and boxes that are always shown.
struct DialogFixture : test::ExchangeFixture {
    StorageHost host{*this, state};
    FakePreview preview;
    QList<int> questions;  // answers of the boxes always shown; empty: OK
    QStringList boxes;
    // Has to be set before load, which copies it into the services.
    std::function<void(const offers::ModuleInfoLabels&)> showInfo;
    std::unique_ptr<OpenOfferModel> model;

    DialogFixture()
    {
        // The dialog and storage share one connection, as in the program.
        state.OffersDb = db::Database::open(offers->path());
        // The fixture's own offers connection remains a second one to the same file, so checks
        // made through it see what the dialog's connection has really committed.
        ctx.offersDb = state.OffersDb.get();
        // Module 41/1 is the open one.
        const test::DemoOffer o = test::demoOffer();
        // The base fixture opened 42/1 last, so the session has to be put back to 41/1 to agree
        // with the two numbers below.
        openInMemory(o.modules[0], o);
        state.CurOfferId = 41;
        state.CurModulId = 1;
        // Two edits to undo.
        host.history.Working_Snapshot(*work);
        // With two snapshots the undo count is 2, which a cancelled Save as must leave as it is.
        host.history.Working_Snapshot(*work);
    }

    // Builds a new dialog over the same databases and state. The previous model is destroyed here,
    // so references to it from an earlier load must not be used any more.
    OpenOfferModel& load(int16_t mode)
    {
        offers::ModuleDialogServices x;
        x.state = &state;
        // Texts become their form and number, such as [Open_offerta_Form 23], so the tests check
        // which message was chosen and do not depend on a language.
        x.langText = [](const QString& form, int n) { return QStringLiteral("[%1 %2]").arg(form).arg(n); };
        x.log = [this](const QString& m, int32_t code) { logged << m + u'#' + QString::number(code); };
        // With no answer queued the question returns its silent answer, the value the caller
        // passed for that purpose.
        x.ask = [this](const QString& m, int, int silent) {
            asked << m;
            return answers.isEmpty() ? silent : answers.takeFirst();
        };
        // These boxes have their own queue, and an empty queue means OK. Answers meant for one
        // kind of question are therefore not used up by the other.
        x.question = [this](const QString& m, int) {
            boxes << m;
            return questions.isEmpty() ? int(ui::vbOK) : questions.takeFirst();
        };
        x.getStatusSetting = [this](const QString& k, const QVariant& d) { return settings.GetStatusSetting(k, d); };
        x.saveStatusSetting = [this](const QString& k, const QVariant& v) { settings.SaveStatusSetting(k, v); };
        x.host = &host;
        x.preview = &preview;
        x.showModuleInfo = showInfo;
        model = std::make_unique<OpenOfferModel>(x);
        // The mode must be known before Form_Load runs, since loading depends on it: in SaveAs the
        // fields come up filled with the open module's numbers.
        model->OpenOfferMode = mode;
        model->Form_Load();
        return *model;
    }
    // Types both numbers and presses OK. The records of earlier steps are cleared first, so the
    // checks after it see this click alone; queued answers are kept and may serve several clicks.
    OpenOfferModel::Outcome ok(const QString& offer, const QString& module)
    {
        model->Text2 = offer;
        model->Text3 = module;
        host.calls.clear();
        logged.clear();
        asked.clear();
        boxes.clear();
        model->OK_Command_Click();
        return model->lastOutcome;
    }
    QString status(const char* key) { return settings.GetStatusSettingQuietly(QString::fromLatin1(key), QString()).toString(); }
    // An offer is locked by a column of its record, a module by a value inside its Variables text.
    void lockOffer(int32_t o) { offers->execute(QStringLiteral("UPDATE Offerta_propertis SET lock_flag = 1 WHERE Offerta_id = ?"), {o}); }
    void lockModule(int32_t o, int32_t m)
    {
        // The present text is read first and only lock_flag is set in it, so the module's other
        // variables survive.
        const QString vars = offers->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"), {o, m}).toString();
        offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                        {common::VarSet(QStringLiteral("lock_flag"), QStringLiteral("1"), vars), o, m});
    }
    int modules(int32_t o) { return count(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"), {o}); }
    int offerRecords(int32_t o) { return count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {o}); }
    // Ids of the charges in sorted order. Module 0 asks for the charges of the offer as a whole.
    QStringList charges(int32_t o, int32_t m)
    {
        QStringList out;
        auto rs = offers->openRecordset(QStringLiteral("SELECT id FROM AddCostsList WHERE offerid = ? AND modulid = ? ORDER BY id"),
                                        db::RecordsetType::Snapshot, {o, m});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
};

// Turns the tree into lines of node key, node text and module keys, so one comparison covers
// content and order together.
QStringList nodeTexts(const OpenOfferModel& m)
{
    QStringList out;
    for (const auto& n : m.tree) {
        QStringList mods;
        for (const auto& c : n.modules)
            mods << c.key;
        out << n.key + u'|' + n.text + u'|' + mods.join(u',');
    }
    return out;
}

}  // namespace

TEST(ModuleDialog, TreeByNumberOrByClient)
{
    DialogFixture f;
    // Offers with clients in mixed letter case, one without its record and
    // one without modules; module rows stored out of order.
    f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, Offerta_cr_day, Offerta_cr_month, "
                                     "Offerta_cr_year) VALUES (5, 'Zeta', 1, 2, 2026), (7, 'alpha', 3, 4, 2025), "
                                     "(8, 'Beta', 5, 6, 2024), (11, 'No modules', 1, 1, 2026)"));
    // Offer 9 gets a module but no record, and offer 11 a record but no module.
    for (auto [o, m] : {std::pair{7, 3}, {5, 2}, {7, 1}, {9, 4}, {8, 1}, {5, 1}})
        f.addModule(o, m, 1);
    f.addModule(0, 1, 1);  // number 0 belongs to no offer: the load drops it
    OpenOfferModel& m = f.load(OpenOfferModel::Open);
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 0")), 0);
    const QStringList byNumber = nodeTexts(m);
    // A node key is F1 followed by the offer number, so F15 is offer 5 and F141 is offer 41. Offer
    // 9 appears with blank client and date, and offer 11 does not appear because only offers with
    // modules are listed.
    EXPECT_EQ(byNumber, (QStringList{
                            QStringLiteral("F15|5 - Zeta / 1.2.2026|S5x1,S5x2"),
                            QStringLiteral("F17|7 - alpha / 3.4.2025|S7x1,S7x3"),
                            QStringLiteral("F18|8 - Beta / 5.6.2024|S8x1"),
                            QStringLiteral("F19|9 -  / ..|S9x4"),
                            QStringLiteral("F141|41 - Demo client / 2.3.2026|S41x1,S41x2,S41x3"),
                            QStringLiteral("F142|42 - Demo client / 5.3.2026|S42x1"),
                        }));
    m.Option2_Click();
    QStringList keys;
    for (const auto& n : m.tree)
        keys << n.key;
    // The order ignores letter case: alpha, Beta, Demo client, Zeta. Comparing by character code
    // would put alpha last. The offer without a client comes first, and offers 41 and 42 with the
    // same client stay in number order.
    EXPECT_EQ(keys, (QStringList{"F19", "F17", "F18", "F141", "F142", "F15"}));
    EXPECT_EQ(m.tree[0].tag, QString());
    EXPECT_EQ(m.tree[1].tag, QStringLiteral("alpha"));
    m.Option1_Click();
    // Switching back must give the first tree again, texts and module order included.
    EXPECT_EQ(nodeTexts(m), byNumber);

    struct Case {
        const char* text;
        const char* number;
    };
    // The number is the part before the dash; a text without a dash is taken whole.
    for (const Case& c : {Case{"41 - Demo client / 2.3.2026", "41"}, Case{"7 - ", "7"}, Case{"123", "123"}})
        EXPECT_EQ(OpenOfferModel::offerNumberOfNodeText(QString::fromLatin1(c.text)), QString::fromLatin1(c.number));
}

TEST(ModuleDialog, NodeClicksFillTheFieldsAndPreviewsPickAModule)
{
    DialogFixture f;
    // The module gets its own comment so that it can be told from the offer's comment, three
    // windows.
    f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET comment = 'left window' WHERE Offerta_id = 41 AND Modul_id = 2"));
    OpenOfferModel& m = f.load(OpenOfferModel::Open);
    ASSERT_EQ(m.tree[0].offerId, 41);
    // The ids have to be set before the click, because the click asks the preview for them.
    f.preview.ids = {1, 2, 3};
    m.TreeView1_NodeClick(0);
    EXPECT_EQ(m.Text2, QStringLiteral("41"));
    EXPECT_EQ(m.Text3, QString());
    EXPECT_EQ(m.Active_Comment, QStringLiteral("three windows"));
    EXPECT_EQ(f.preview.calls, (QStringList{"clear", "offer 41"}));
    // The list ends with a 0 that previewCount does not include. A click in the band below the
    // last module finds this 0.
    EXPECT_EQ(m.previewIds, (QList<int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(m.previewCount, 3);
    EXPECT_EQ(m.scrollMin, 2);
    // One more than the number of modules: 4 for three, and 2 for the single module further down.
    EXPECT_EQ(m.scrollMax, 4);
    EXPECT_DOUBLE_EQ(m.pictureHeight, 3390 + 1545);  // the third module did not fit

    // Picking by the height clicked; halves go to the even band.
    const double w = m.pictureWidth;
    // The width also serves as the height of one module's band, and the positions below are worked
    // out from it.
    ASSERT_EQ(w, 1545);
    struct Pick {
        double y;
        const char* module;  // nullptr: refused and logged, field unchanged
    };
    // With bands of 1545, y = 3090 is the border of bands 2 and 3 and picks 2. y = 0 is the border
    // of 0 and 1 and goes to 0, which has no module, so it is refused. 4645 lies in the fourth
    // band and picks the closing 0, while 6980 is past the list and refused.
    const Pick picks[] = {{1, "1"},         {w / 2 - 1, "1"}, {w + 10, "2"}, {2 * w, "2"},
                          {2 * w + 900, "3"}, {3 * w + 10, "0"}, {4 * w, "0"},  {0, nullptr},
                          {4 * w + 800, nullptr}};
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.y);
        // A value no pick can produce, so an unchanged field is recognised.
        m.Text3 = QStringLiteral("keep");
        f.logged.clear();
        m.Preview_Picture_MouseDown(p.y);
        EXPECT_EQ(m.Text3, p.module ? QString::fromLatin1(p.module) : QStringLiteral("keep"));
        // The error line must appear for refused positions and be absent for accepted ones.
        EXPECT_EQ(f.wasLogged(QStringLiteral("Error Open_offerta_Form  Preview_Picture_MouseDown:  - ")), p.module == nullptr);
    }
    // Scrolling moves the picture by half a module a step.
    m.Preview_VScroll_Change(4);
    // Value 4 is two steps above the minimum 2, and two halves make one full width below the
    // starting position of 45.
    EXPECT_DOUBLE_EQ(m.pictureTop, 45 - w);

    // A module node: its comment and its own preview; picking does nothing then.
    f.preview.calls.clear();
    // The second argument is an index into the node's modules, so 1 means module 2.
    m.TreeView1_NodeClick(0, 1);
    EXPECT_EQ(m.Text2, QStringLiteral("41"));
    EXPECT_EQ(m.Text3, QStringLiteral("2"));
    EXPECT_EQ(m.Active_Comment, QStringLiteral("left window"));
    EXPECT_EQ(f.preview.calls, (QStringList{"clear", "module 41/2"}));
    EXPECT_EQ(m.scrollMax, 2);
    m.Preview_Picture_MouseDown(1);
    EXPECT_EQ(m.Text3, QStringLiteral("2"));

    // Without the preview column nothing is drawn on a click.
    m.Preview_Check_Click(false);
    EXPECT_FALSE(m.previewShown);
    // The switch is stored at once, not only when the dialog closes.
    EXPECT_EQ(f.status("Preview_Check"), QStringLiteral("0"));
    f.preview.calls.clear();
    m.TreeView1_NodeClick(0);
    EXPECT_EQ(f.preview.calls, (QStringList{"clear"}));
    // A stored 0 opens the dialog without it.
    OpenOfferModel& again = f.load(OpenOfferModel::Open);
    EXPECT_FALSE(again.previewShown);
}

TEST(ModuleDialog, OpenNeedsWholeNumbersOfASavedModule)
{
    struct Case {
        const char* offer;
        const char* module;
        Outcome outcome;
        int text;  // the message shown, 0 for none
    };
    // Message 22 answers input that is not two whole numbers above zero, and 23 answers proper
    // numbers that no saved module has. Blanks around a number are accepted.
    const Case cases[] = {
        {"41", "2", Outcome::Opened, 0},
        {" 42 ", "1", Outcome::Opened, 0},
        {"41", "9", Outcome::Refused, 23},
        {"77", "1", Outcome::Refused, 23},
        {"41", "0", Outcome::Refused, 22},
        {"41", "", Outcome::Refused, 22},
        {"-41", "2", Outcome::Refused, 22},
        {"41", "2.5", Outcome::Refused, 22},
        {"41", "two", Outcome::Refused, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offer) + "/" + c.module);
        // A new fixture for each case, since a successful open changes the current module that the
        // other cases start from.
        DialogFixture f;
        f.load(OpenOfferModel::Open);
        EXPECT_EQ(f.ok(QString::fromLatin1(c.offer), QString::fromLatin1(c.module)), c.outcome);
        if (c.text)
            EXPECT_EQ(f.asked, QStringList{QStringLiteral("[Open_offerta_Form %1]").arg(c.text)});
        else
            EXPECT_TRUE(f.asked.isEmpty());
        const bool opened = c.outcome == Outcome::Opened;
        // The undo snapshots are dropped only when another module was really opened. The recovery
        // and addons steps run after a refusal as well.
        EXPECT_EQ(f.host.calls.contains(QStringLiteral("snapshots")), opened);
        EXPECT_TRUE(f.host.calls.contains(QStringLiteral("recovery")));
        EXPECT_TRUE(f.host.calls.contains(QStringLiteral("addons")));
        // A refused open leaves offer 41 current, whatever was typed.
        EXPECT_EQ(f.state.CurOfferId, opened ? int32_t(QString::fromLatin1(c.offer).trimmed().toInt()) : 41);
        EXPECT_TRUE(f.state.CurAction.isEmpty());
    }
}

TEST(ModuleDialog, OpeningALockedModuleGivesTheNotice)
{
    DialogFixture f;
    f.lockModule(41, 3);
    f.load(OpenOfferModel::Open);
    EXPECT_EQ(f.ok(QStringLiteral("41"), QStringLiteral("3")), Outcome::Opened);
    // The part after the # is the code passed to the log, here 5003.
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Open_offerta_Form 14]#5003")));
    // The module stays open and locked: a refused open still tells.
    EXPECT_EQ(f.ok(QStringLiteral("41"), QStringLiteral("8")), Outcome::Refused);
    // ok emptied the log before this click, so the line found is a new one.
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Open_offerta_Form 14]#5003")));
    EXPECT_EQ(f.ok(QStringLiteral("41"), QStringLiteral("1")), Outcome::Opened);
    EXPECT_FALSE(f.wasLogged(QStringLiteral("[Open_offerta_Form 14]")));
}

TEST(ModuleDialog, SaveAsCases)
{
    struct Case {
        const char* name;
        int32_t offer, module;
        QList<int> answers;  // of the overwrite question
        Outcome outcome;
        QStringList moduleCharges;  // of the target module afterwards
        QStringList offerCharges;   // of the target offer (module 0)
        const char* client;         // of the target offer's record
    };
    // The charges tell where the data came from: mounting belongs to 41/1, sill work to 41/2 and
    // delivery to offer 41 as a whole. A new offer 60 receives the source offer's charges and
    // client, while offer 42 keeps its own.
    const Case cases[] = {
        {"its own numbers: locked, so not overwritten", 41, 1, {ui::vbOK}, Outcome::Cancelled, {"mounting"}, {"delivery"},
         "Demo client"},
        {"a new offer", 60, 1, {}, Outcome::Saved, {"mounting"}, {"delivery"}, "Demo client"},
        {"another module of the offer", 41, 7, {}, Outcome::Saved, {"mounting"}, {"delivery"}, "Demo client"},
        {"onto a module, confirmed", 41, 2, {ui::vbOK}, Outcome::Saved, {"mounting"}, {"delivery"}, "Demo client"},
        {"onto a module, cancelled", 41, 2, {ui::vbCancel}, Outcome::Cancelled, {"sill work"}, {"delivery"}, "Demo client"},
        {"into an offer with a record", 42, 5, {}, Outcome::Saved, {"mounting"}, {"own of 42"}, "Other client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        // A client and a charge of its own make it visible whether offer 42 kept its data when a
        // module was saved into it.
        f.offers->execute(QStringLiteral("UPDATE Offerta_propertis SET Client_name = 'Other client' WHERE Offerta_id = 42"));
        f.addCost(42, 0, QStringLiteral("own of 42"));
        // Taken before the dialog runs, so the copy is compared with the source as it was stored.
        const Rows source = f.mainRows(41, 1);
        f.load(OpenOfferModel::SaveAs);
        EXPECT_EQ(f.model->Text2, QStringLiteral("41"));
        EXPECT_EQ(f.model->Text3, QStringLiteral("1"));
        f.answers = c.answers;
        // Locks the stored module, which the overwrite check reads; the session's flag is set
        // separately in the next line.
        f.lockModule(41, 1);
        f.s.record.lock_flag = 1;  // the copy is saved unlocked
        EXPECT_EQ(f.ok(QString::number(c.offer), QString::number(c.module)), c.outcome);
        EXPECT_EQ(f.charges(c.offer, c.module), c.moduleCharges);
        EXPECT_EQ(f.charges(c.offer, 0), c.offerCharges);
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), {c.offer})
                      .toString(),
                  QString::fromLatin1(c.client));
        if (c.outcome == Outcome::Saved) {
            EXPECT_EQ(f.mainRows(c.offer, c.module), source);
            EXPECT_EQ(f.state.CurOfferId, c.offer);
            EXPECT_EQ(f.state.CurModulId, c.module);
            EXPECT_FALSE(f.s.record.locked());
            EXPECT_EQ(f.status("Last offer"), QString::number(c.offer));
            EXPECT_EQ(f.status("Last module"), QString::number(c.module));
            // The snapshots are the source's; the copy's step stores them emptied.
            EXPECT_EQ(f.host.history.UndoCount, 0);
            // The history in memory and the position stored in the work database are emptied
            // together, so a restart does not offer undo steps of the source.
            EXPECT_EQ(model::storedUndoPosition(*f.work).UndoCount, 0);
            // Storing the copy already leaves a recovery copy with the new numbers, as
            // SaveAsIsOneStepAtEveryWrite checks, so the dialog does not ask for another.
            EXPECT_FALSE(f.host.calls.contains(QStringLiteral("recovery")));
            EXPECT_EQ(f.charges(41, 1), QStringList{QStringLiteral("mounting")});  // the source keeps its own
        } else {
            EXPECT_EQ(f.mainRows(41, 2).empty(), false);
            // Module 41/2 still has its own rows and not those of the source, which is what the
            // confirmed case above changes.
            EXPECT_NE(f.mainRows(41, 2), source);
            EXPECT_EQ(f.state.CurModulId, 1);
            EXPECT_TRUE(f.host.calls.filter(QStringLiteral("save")).isEmpty());
            EXPECT_FALSE(f.host.calls.contains(QStringLiteral("recovery")));  // ended at once
            // Both snapshots taken by the fixture are still there, since 41/1 remains the open
            // module.
            EXPECT_EQ(f.host.history.UndoCount, 2);
        }
    }
}

TEST(ModuleDialog, SaveAsKeepsTheLockAsDeleteDoes)
{
    // A locked module is never overwritten, by its own copy neither, and an
    // offer whose record or every module is locked gets no new module.
    struct Case {
        const char* name;
        std::function<void(DialogFixture&)> lock;
        int32_t offer, module;
        int message;  // the refusal, 0: saved
    };
    // Message 17 stands for a locked offer record and 24 for locked modules. The record decides
    // first: onto a module of a locked offer gives 17. One unlocked module beside a locked one is
    // enough for a new module to be let in.
    const Case cases[] = {
        {"onto a locked module of another offer", [](DialogFixture& f) { f.lockModule(42, 1); }, 42, 1, 24},
        {"onto its own locked numbers", [](DialogFixture& f) { f.lockModule(41, 1); }, 41, 1, 24},
        {"a new module into an offer whose modules are all locked", [](DialogFixture& f) { f.lockModule(42, 1); }, 42,
         5, 24},
        {"into an offer whose record is locked", [](DialogFixture& f) { f.lockOffer(42); }, 42, 5, 17},
        {"onto a module of a locked offer", [](DialogFixture& f) { f.lockOffer(42); }, 42, 1, 17},
        {"a new module beside one locked module", [](DialogFixture& f) { f.lockModule(41, 2); }, 41, 7, 0},
        {"onto an unlocked module beside a locked one", [](DialogFixture& f) { f.lockModule(41, 3); }, 41, 2, 0},
        {"its own numbers, unlocked", [](DialogFixture&) {}, 41, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        c.lock(f);
        f.load(OpenOfferModel::SaveAs);
        // Read after load, because loading may itself remove rows, as it does with modules of
        // offer 0.
        const Rows before = f.offersState();
        f.answers = {ui::vbOK};  // an overwrite question is confirmed
        // Both numbers pass through the text fields, as typed input would.
        const Outcome out = f.ok(QString::number(c.offer), QString::number(c.module));
        if (c.message) {
            EXPECT_EQ(out, Outcome::Cancelled);
            // Refused before the overwrite question, with Module › Delete's text.
            EXPECT_EQ(f.asked, QStringList{QStringLiteral("[Open_offerta_Form %1]").arg(c.message)});
            // The whole content of the offers tables is compared, so a refusal that had already
            // written something would be noticed.
            EXPECT_EQ(f.offersState(), before);
            EXPECT_EQ(f.state.CurOfferId, 41);
            EXPECT_EQ(f.state.CurModulId, 1);
            EXPECT_TRUE(f.host.calls.filter(QStringLiteral("save")).isEmpty());
            EXPECT_FALSE(f.host.calls.contains(QStringLiteral("recovery")));  // ended at once
        } else {
            EXPECT_EQ(out, Outcome::Saved);
            EXPECT_EQ(f.state.CurOfferId, c.offer);
            EXPECT_EQ(f.state.CurModulId, c.module);
        }
    }
}

TEST(ModuleDialog, SaveAsMarksTheCopyAsASaveWould)
{
    DialogFixture f;
    // The dialog must count only what the test of the copy finds. If the old 3 were included, the
    // copy 41/7 would be marked although it has no problem.
    f.state.ErrorCount = 3;  // left from earlier work: not the copy's
    f.load(OpenOfferModel::SaveAs);
    EXPECT_EQ(f.ok(QStringLiteral("41"), QStringLiteral("7")), Outcome::Saved);
    EXPECT_EQ(catalogue::Get_IsErrors(*f.offers, 41, 7), QString());

    // From now on the construction test reports one problem, so the next copy has to be marked.
    f.host.problems = 1;
    f.load(OpenOfferModel::SaveAs);
    EXPECT_EQ(f.ok(QStringLiteral("41"), QStringLiteral("8")), Outcome::Saved);
    // The mark reads 8 for the copy with a problem, where 41/7 above gave an empty text.
    EXPECT_EQ(catalogue::Get_IsErrors(*f.offers, 41, 8), QStringLiteral("8"));
}

TEST(ModuleDialog, SaveAsIsOneStepAtEveryWrite)
{
    // Each write fails in turn: nothing is stored and the module before
    // stays, told as failed, or the copy is stored and the open module (and
    // a start) is the copy, told as done (a failed recovery copy has its own
    // box).
    for (int64_t n = 1; n < 500; ++n) {
        SCOPED_TRACE(n);
        DialogFixture f;
        // Puts a recovery copy of 41/1 in place first, so that a save failing at its first write
        // still leaves something to restore.
        ASSERT_TRUE(model::Modul_propertis_save(f.ctx, f.s));
        f.load(OpenOfferModel::SaveAs);
        const Rows before = f.offersState();
        // The position is taken before the click, to be compared with both the history in memory
        // and the stored one.
        const model::UndoPosition undo = f.host.history.position();
        // Armed directly before the click, so the writes of the setup are not counted.
        db::failNthWrite(n);
        const Outcome out = f.ok(QStringLiteral("60"), QStringLiteral("2"));
        // If fewer than n writes took place, the fault never struck and the save ran undisturbed.
        const bool failed = db::writesCounted() >= n;
        // Switched off before the checks below use the databases.
        db::failNthWrite(0);
        // Judged by the tables and not by the outcome, so that an outcome that disagrees with the
        // stored data is found.
        const bool stored = f.offersState() != before;
        EXPECT_EQ(out, stored ? Outcome::Saved : Outcome::Failed);
        // An empty session is restored from the recovery copy, as a new start of the program would
        // do it.
        model::ModuleSession next;
        EXPECT_EQ(model::Modul_propertis_Recovery_load(f.ctx, next), model::RecoveryOutcome::Restored);
        if (!stored) {
            EXPECT_EQ(f.state.CurOfferId, 41);
            EXPECT_EQ(f.state.CurModulId, 1);
            EXPECT_EQ(f.host.history.position(), undo);
            EXPECT_EQ(model::storedUndoPosition(*f.work), undo);
            // Puts both numbers into one: 41 * 100 + 1 = 4101 for the source, and 60 * 100 + 2 =
            // 6002 for the copy.
            EXPECT_EQ(next.CurOfferId() * 100 + next.CurModulId(), 4101);
            continue;
        }
        // Also reached when a write failed after the copy was already stored; the open module must
        // then be the copy all the same.
        EXPECT_EQ(f.state.CurOfferId, 60);
        EXPECT_EQ(f.state.CurModulId, 2);
        EXPECT_EQ(f.charges(60, 2), QStringList{QStringLiteral("mounting")});
        EXPECT_EQ(f.host.history.UndoCount, 0);
        EXPECT_EQ(model::storedUndoPosition(*f.work).UndoCount, 0);
        EXPECT_EQ(next.CurOfferId() * 100 + next.CurModulId(), 6002);
        if (!failed) {
            // The first undisturbed run must come after at least four failing ones. Without this
            // check the test would pass even if no fault ever struck.
            EXPECT_GT(n, 4);
            break;
        }
        // Stops at the first n with a failed check, so later rounds do not bury it.
        if (HasFailure())
            return;
    }

    // Nothing open: Save as does nothing at all.
    DialogFixture g;
    // A current module number of 0 means that nothing is open.
    g.state.CurModulId = 0;
    g.load(OpenOfferModel::SaveAs);
    EXPECT_EQ(g.ok(QStringLiteral("60"), QStringLiteral("1")), Outcome::None);
    EXPECT_EQ(g.modules(60), 0);
}

TEST(ModuleDialog, DeleteCases)
{
    struct Case {
        const char* name;
        const char* offer;
        const char* module;
        std::function<void(DialogFixture&)> setup;
        QList<int> questions;
        Outcome outcome;
        int message;  // the refusal shown, 0 for none
        int modules41, records41;  // left afterwards
    };
    // An empty or blank module field means the whole offer, while 0 and negative numbers are
    // refused with 22. For a whole offer one locked module is enough to stop the deletion; for a
    // single module only its own lock or the offer's counts.
    const Case cases[] = {
        {"one module", "41", "2", nullptr, {}, Outcome::Deleted, 0, 2, 1},
        {"the whole offer", "41", "", nullptr, {}, Outcome::Deleted, 0, 0, 0},
        {"the whole offer, blanks", "41", "  ", nullptr, {}, Outcome::Deleted, 0, 0, 0},
        {"question cancelled", "41", "2", nullptr, {ui::vbCancel}, Outcome::Refused, 0, 3, 1},
        {"module 0", "41", "0", nullptr, {}, Outcome::Refused, 22, 3, 1},
        {"a negative module", "41", "-2", nullptr, {}, Outcome::Refused, 22, 3, 1},
        {"no offer", "", "2", nullptr, {}, Outcome::Refused, 22, 3, 1},
        {"a locked offer", "41", "2", [](DialogFixture& f) { f.lockOffer(41); }, {}, Outcome::Cancelled, 17, 3, 1},
        {"a locked module", "41", "2", [](DialogFixture& f) { f.lockModule(41, 2); }, {}, Outcome::Cancelled, 24, 3, 1},
        {"another module is locked", "41", "1", [](DialogFixture& f) { f.lockModule(41, 2); }, {}, Outcome::Deleted, 0, 2, 1},
        {"an offer holding a locked module", "41", "", [](DialogFixture& f) { f.lockModule(41, 3); }, {},
         Outcome::Cancelled, 24, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        // Cases without a setup hold an empty function, which must not be called.
        if (c.setup)
            c.setup(f);
        f.load(OpenOfferModel::Delete);
        // This is the queue of the boxes that are always shown; an empty one confirms the
        // deletion.
        f.questions = c.questions;
        EXPECT_EQ(f.ok(QString::fromLatin1(c.offer), QString::fromLatin1(c.module)), c.outcome);
        if (c.message)
            EXPECT_EQ(f.asked, QStringList{QStringLiteral("[Open_offerta_Form %1]").arg(c.message)});
        else
            EXPECT_TRUE(f.asked.isEmpty());
        EXPECT_EQ(f.modules(41), c.modules41);
        EXPECT_EQ(f.offerRecords(41), c.records41);
        // Offer 42 must keep its module whatever happens to 41.
        EXPECT_GT(f.modules(42), 0);
        if (c.outcome == Outcome::Deleted) {
            EXPECT_TRUE(f.model->Text2.isEmpty());
            EXPECT_EQ(f.boxes.size(), 1);
            // Deleting does not clear the undo snapshots, not even when the open module 41/1 goes
            // with the whole offer.
            EXPECT_FALSE(f.host.calls.contains(QStringLiteral("snapshots")));
            // The tree is already rebuilt: offers 41 and 42 while 41 still has its record, and 42
            // alone once it is gone.
            EXPECT_EQ(f.model->tree.size(), c.records41 ? 2 : 1);
        }
    }
    // The question names the module; the offer's question has none.
    DialogFixture f;
    f.load(OpenOfferModel::Delete);
    // Two answers for two clicks, as ok does not empty the queue. Cancelling keeps module 3 for
    // the second question.
    f.questions = {ui::vbCancel, ui::vbCancel};
    f.ok(QStringLiteral("41"), QStringLiteral("3"));
    EXPECT_EQ(f.boxes, QStringList{QStringLiteral("[Open_offerta_Form 18] 3?")});
    f.ok(QStringLiteral("41"), QString());
    EXPECT_EQ(f.boxes, QStringList{QStringLiteral("[Open_offerta_Form 19]?")});

    // Deleting the last module of an offer takes its record along.
    DialogFixture g;
    g.load(OpenOfferModel::Delete);
    // Offer 42 has a single module, so this removes its last one.
    EXPECT_EQ(g.ok(QStringLiteral("42"), QStringLiteral("1")), Outcome::Deleted);
    EXPECT_EQ(g.offerRecords(42), 0);
}

TEST(ModuleDialog, PrototypeOfASavedModule)
{
    DialogFixture f;
    // Two lines on purpose: only the first may go into the tip.
    f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET comment = ? WHERE Offerta_id = 41 AND Modul_id = 2"),
                      {QStringLiteral("left window\r\nsecond line")});
    OpenOfferModel& m = f.load(OpenOfferModel::Prototype);
    m.TreeView1_NodeClick(0, 1);
    // Whatever loading and clicking the node have called is dropped, so the first entry afterwards
    // belongs to OK.
    f.host.calls.clear();
    m.OK_Command_Click();
    EXPECT_EQ(m.lastOutcome, Outcome::Prototyped);
    // The tip is built from a form text, a colon and the first line of the comment; the caption is
    // offer and module joined by a slash.
    EXPECT_EQ(f.host.calls.first(), QStringLiteral("prototype 41/2 41/2 [Eval_obj_Form 6]: left window"));
    EXPECT_EQ(f.status("Last prototype"), QStringLiteral("41/2"));
    EXPECT_EQ(f.status("Prototype comment"), QStringLiteral("[Eval_obj_Form 6]: left window"));

    // Tool tips off: the label keeps its tip, and the setting takes that.
    f.state.ShowTooltips = false;
    EXPECT_EQ(f.ok(QStringLiteral("42"), QStringLiteral("1")), Outcome::Prototyped);
    EXPECT_EQ(f.host.calls.first(), QStringLiteral("prototype 42/1 42/1 <kept>"));
    EXPECT_EQ(f.status("Prototype comment"), QStringLiteral("old tip"));

    // A module that is not saved is no prototype.
    EXPECT_EQ(f.ok(QStringLiteral("41"), QStringLiteral("9")), Outcome::Refused);
    EXPECT_EQ(f.asked, QStringList{QStringLiteral("[Open_offerta_Form 23]")});
    EXPECT_TRUE(f.host.calls.filter(QStringLiteral("prototype")).isEmpty());
    // The refused 41/9 leaves the earlier prototype 42/1 in the settings.
    EXPECT_EQ(f.status("Last prototype"), QStringLiteral("42/1"));
}

TEST(ModuleDialog, ModuleInformationPricesByTheOffersFormula)
{
    DialogFixture f;
    f.offers->execute(QStringLiteral("UPDATE Offerta_propertis SET Formula = 'PR*2+10' WHERE Offerta_id = 41"));
    // The added money comes on top of the formula's result. Were it part of PR, the price would be
    // (100.25 + 5.5) * 2 + 10 = 221.5 and not 216.
    f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Base_profiles_price = 100.25, Add_money = 5.5, "
                                     "comment = 'info' WHERE Offerta_id = 41 AND Modul_id = 2"));
    f.state.CurrencyText = QStringLiteral("EUR");
    QList<offers::ModuleInfoLabels> shown;
    // Set before load, since the dialog receives a copy of the callback.
    f.showInfo = [&](const offers::ModuleInfoLabels& l) { shown << l; };
    OpenOfferModel& m = f.load(OpenOfferModel::Open);
    // Without an offer's strip nothing happens.
    m.Text2 = QStringLiteral("41");
    m.Text3 = QStringLiteral("2");
    // The fields alone are not enough: no offer node was clicked yet, so there is no strip of
    // modules to click on.
    m.Preview_Picture_Click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(m.Active_Comment.isEmpty());

    f.preview.ids = {1, 2, 3};
    m.TreeView1_NodeClick(0);
    // Clicking the offer node has emptied the module field, so the number is entered again.
    m.Text3 = QStringLiteral("2");
    m.Preview_Picture_Click();
    EXPECT_EQ(m.Active_Comment, QStringLiteral("info"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Offerta_id, QStringLiteral("41"));
    EXPECT_EQ(shown[0].Modul_id, QStringLiteral("2"));
    EXPECT_EQ(shown[0].comment, QStringLiteral("info"));
    EXPECT_EQ(shown[0].money, QStringLiteral("EUR"));
    EXPECT_EQ(shown[0].Price, QStringLiteral("216"));  // 100.25 * 2 + 10 + 5.5

    // A module that is not saved changes nothing.
    m.Text3 = QStringLiteral("9");
    m.Preview_Picture_Click();
    // No second call of showInfo, and the comment of module 2 stays on display.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(m.Active_Comment, QStringLiteral("info"));
}

namespace {

// The preview switch is a picture without a caption: it keeps its tip when
// the other tips are switched off.
TEST(ModuleDialog, ThePictureOnlyPreviewSwitchAlwaysHasItsTip)
{
    // The setting must be in the state before load, where the dialog sets up its tips.
    for (bool tips : {true, false}) {
        DialogFixture f;
        f.state.ShowTooltips = tips;
        OpenOfferModel& m = f.load(OpenOfferModel::Open);
        EXPECT_EQ(m.tipPreview, QStringLiteral("[Open_offerta_Form 5]")) << tips;
        // The offer field's tip follows the setting, which shows that the setting took effect and
        // that the preview's tip is an exception.
        EXPECT_EQ(m.tipOffer.isEmpty(), !tips) << tips;
    }
}

}  // namespace

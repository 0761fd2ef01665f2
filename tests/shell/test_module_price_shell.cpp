// The module price as the module save's price step: a frame drawn in the
// workstation and saved stores the price of its profiles.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell/drawing_workbench.h"
#include "shell/module_price_shell.h"
#include "shell/module_storage_shell.h"
#include "shell/main_commands.h"
#include "platform/ui/dialogs.h"

#include <algorithm>

using namespace vx::shell;
using namespace vx::shell::test;

// The tests draw a frame through the workstation, save it with the menu command and read the price
// back from the offers database. A drawing is set up by opening a module, choosing the manual mode
// and a frame profile, then clicking inside the module; the save prices it. The second test
// reprices a whole offer after a catalogue change, and the third makes the price step fail and
// compares the window's log lines with the ErrorLog rows. Program state and its databases are
// shared through the fixture.
TEST_F(WorkstationFixture, SavingAModuleStoresItsPrice)
{
    auto& st = program->state();
    st.CurrencyText = QStringLiteral("EUR");
    newModule("1200", "1500");
    vx::model::EditContext& e = session().edit();
    // The mode and the profile must be set before the click below, which draws with whatever they
    // hold.
    e.ModeTab = vx::model::ModeManual;
    e.DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 600, 750);
    ASSERT_EQ(session().construction().size(), 3);

    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    // VF7001 at 6.4 a metre, cut at its outline, the module's 1200 x 1500,
    // scrap 4 %, discount 5 %.
    const auto price = [&](const char* column) {
        // A column name cannot be bound as a parameter, so it is joined into the SQL text; the
        // offer id is bound.
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                         QStringLiteral(" FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = 1"),
                     {st.CurOfferId})
            .toDouble();
    };
    // The outline is 2 x (1200 + 1500) = 5400 mm, or 5.4 m, so the base is 34.56.
    EXPECT_NEAR(price("Base_profiles_price"), 5.4 * 6.4, 1e-9);
    EXPECT_NEAR(price("Base_profiles_brack"), 5.4 * 6.4 * 0.04, 1e-9);
    // The discount is taken on the base with its scrap: (34.56 + 1.3824) x 0.05 = 1.79712.
    EXPECT_NEAR(price("price_correction"), 5.4 * 6.4 * 1.04 * 0.05, 1e-9);
    // The open module's record in memory must carry the same price as the stored row.
    EXPECT_NEAR(program->moduleStorage().session().record.Base_profiles_price, 5.4 * 6.4, 1e-9);
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Report1")).toInt(), 4);
}

TEST_F(WorkstationFixture, RepricingTheOfferFollowsTheCatalogueAndLeavesLockedModules)
{
    auto& st = program->state();
    st.CurrencyText = QStringLiteral("EUR");
    auto drawAndSave = [&](const char* width, const char* height) {
        newModule(width, height);
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        // The point 300, 300 lies inside both sizes drawn below, so one lambda serves both
        // modules.
        use(vx::drawing::FRAME, 300, 300);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
    };
    drawAndSave("1200", "1500");
    drawAndSave("900", "600");
    ASSERT_EQ(st.CurModulId, 2);
    const int32_t offer = st.CurOfferId;
    const auto stored = [&](int32_t modul) {
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT Base_profiles_price FROM Modul_propertis WHERE Offerta_id = ? AND "
                                    "Modul_id = ?"),
                     {offer, modul})
            .toDouble();
    };
    // 2 x (900 + 600) = 3000 mm gives 3 m and a price of 19.2, the figure the lock must preserve.
    ASSERT_NEAR(stored(2), 3 * 6.4, 1e-9);
    const QString variables =
        st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Modul_id = 2")).toString();
    // VarSet is given the stored text, so the other variables stay beside the new flag. Only the
    // database row is changed, while module 2 is still open in the session.
    st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Modul_id = 2"),
                         {vx::common::VarSet(QStringLiteral("lock_flag"), 1, variables)});
    st.CatalogDb->execute(QStringLiteral("UPDATE Frame SET Price = 10 WHERE Id = 'VF7001'"));

    // The open module is saved as it stands: no question, and no save first
    // that would unlock it again.
    const qsizetype shown = messages().size();
    const vx::pricing::RepricingResult r = program->modulePrice().Calc_Offera_Price();
    settle();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(messages().mid(shown), QStringList());
    EXPECT_EQ(r.saved, QList<int32_t>{1});
    EXPECT_EQ(r.locked, QList<int32_t>{2});
    EXPECT_NEAR(stored(1), 5.4 * 10, 1e-9);
    EXPECT_NEAR(stored(2), 3 * 6.4, 1e-9);
    // Module 2 was open when the run began; module 1, the one it saved, is open at the end.
    EXPECT_EQ(st.CurModulId, 1);
    EXPECT_TRUE(program->window().isEnabled());
    EXPECT_EQ(program->commands().ModulBusy, 0);
}

// A price run that fails inside its transaction still leaves its errors in
// the event log: the rollback undoes the report rows, not the log's rows.
TEST_F(WorkstationFixture, AFailedPriceKeepsItsErrorsInTheEventLog)
{
    auto& st = program->state();
    st.CurrencyText = QStringLiteral("EUR");
    newModule("1273", "1437");
    vx::model::EditContext& e = session().edit();
    e.ModeTab = vx::model::ModeManual;
    e.DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 611.5, 700);
    ASSERT_EQ(session().construction().size(), 3);
    // With one report table gone, clearing the tables fails inside the price step.
    st.WorkDb->execute(QStringLiteral("DROP TABLE Report10"));
    // COALESCE gives 0 for an empty log, so the later Id > ? then takes in every row.
    const qint64 lastEvent = st.WorkDb->scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM ErrorLog")).toLongLong();
    const qsizetype before = logged().size();

    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();

    // The window's error lines, oldest first, as the log wrote them.
    QStringList shown = loggedSince(before);
    // loggedSince lists the newest line first; both the position check and the walk over the rows
    // need the order of writing.
    std::reverse(shown.begin(), shown.end());
    const auto position = [&](const char* text) {
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i].contains(QLatin1String(text)))
                return i;
        // Minus one means not found. Since cleared must be at least 0, priced > cleared also
        // proves that the second line exists.
        return qsizetype(-1);
    };
    const qsizetype cleared = position("Error Clear_Report_Tables");
    const qsizetype priced = position("Error Calc_Modul_price");
    ASSERT_GE(cleared, 0) << shown.join(u'\n').toStdString();
    ASSERT_GT(priced, cleared) << shown.join(u'\n').toStdString();

    auto rows = st.WorkDb->openRecordset(
        QStringLiteral("SELECT Message, evaction, evoffer, evmodule, evdate FROM ErrorLog WHERE Id > ? ORDER BY Id"),
        vx::db::RecordsetType::Snapshot, {lastEvent});
    QStringList stored;
    for (; !rows->eof(); rows->moveNext()) {
        const QString message = rows->value(QStringLiteral("Message")).toString();
        stored << message;
        // If neither row were stored these checks would not run at all; the walk at the end
        // catches that case.
        if (message.contains(QLatin1String("Error Clear_Report_Tables")) ||
            message.contains(QLatin1String("Error Calc_Modul_price"))) {
            EXPECT_TRUE(rows->value(QStringLiteral("evaction")).toString().startsWith(QLatin1String("Modul_Save - ")))
                << rows->value(QStringLiteral("evaction")).toString().toStdString();
            EXPECT_EQ(rows->value(QStringLiteral("evoffer")).toInt(), st.CurOfferId);
            EXPECT_EQ(rows->value(QStringLiteral("evmodule")).toInt(), st.CurModulId);
            EXPECT_FALSE(rows->value(QStringLiteral("evdate")).isNull());
        }
    }
    // Every line the window shows has its row, in the order logged.
    qsizetype at = 0;
    for (const QString& line : shown) {
        // The index only moves forward, so rows without a shown line are skipped but a row out of
        // order is not found. A prefix is enough, as a row may hold more text than its line.
        while (at < stored.size() && !stored[at].startsWith(line))
            ++at;
        ASSERT_LT(at, stored.size()) << "no event row for: " << line.toStdString() << "\nrows:\n"
                                     << stored.join(u'\n').toStdString();
        // Stepping past the matched row makes two equal lines need two rows.
        ++at;
    }
}

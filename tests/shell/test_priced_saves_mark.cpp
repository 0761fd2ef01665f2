// Every path that prices and saves a module marks it the same way: a price
// that left out a catalogue item whose warning is on leaves the module
// marked, whether the module save, the offer's re-pricing, Save offer as or
// a command file saved it.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "shell/module_price_shell.h"

#include <QTemporaryDir>

namespace vx::shell::test {
namespace {

// The demo window standard: a frame reinforced with ST-F70, a sash with the
// kit TT-1W, the glass pack 4-16-4LE; the frame gets the sill SL-150 where
// a path can give it one.
const char* const kOfferCommands = "[OFFER]\r\nOFFER=%1\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1200\r\nHEIGHT=1400\r\n"
                              "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(600;700)\r\n"
                              "WINDOW(600;700;TT-1W)\r\nSAVE\r\n";

class PricedSavesMark : public WorkstationFixture {
protected:
    enum class Db { Catalog, Glazing };
    // One catalogue item taken away: the statement that hides it, the one
    // that brings it back, and its warning's switch.
    struct Case {
        const char* what;
        Db db;
        const char* hide;
        const char* restore;
        const char* switchSetting;
        bool sillOnly;
    };
    static const std::vector<Case>& cases()
    {
        static const std::vector<Case> c = {
            {"a missing accessory", Db::Catalog, "UPDATE Accessories SET Id = 'ST-F70-GONE' WHERE Id = 'ST-F70'",
             "UPDATE Accessories SET Id = 'ST-F70' WHERE Id = 'ST-F70-GONE'", "CANTFINDACCESSORY", false},
            {"a missing kit cell", Db::Catalog, "UPDATE Kit_types SET Kit_name = 'TT-1W-GONE' WHERE Kit_name = 'TT-1W'",
             "UPDATE Kit_types SET Kit_name = 'TT-1W' WHERE Kit_name = 'TT-1W-GONE'", "CANTFINDHardwareDiapazon",
             false},
            {"a missing glass pack", Db::Glazing, "UPDATE gl_packed SET Id = '4-16-4LE-GONE' WHERE Id = '4-16-4LE'",
             "UPDATE gl_packed SET Id = '4-16-4LE' WHERE Id = '4-16-4LE-GONE'", "CANTFINDELEMENT_Glazing", false},
            {"a missing sill", Db::Catalog, "UPDATE Sill SET Id = 'SL-150-GONE' WHERE Id = 'SL-150'",
             "UPDATE Sill SET Id = 'SL-150' WHERE Id = 'SL-150-GONE'", "CANTFINDELEMENT_Sill", true},
        };
        return c;
    }
    db::Database& database(Db d)
    {
        auto& st = program->state();
        return d == Db::Catalog ? *st.CatalogDb : *st.GlazingDb;
    }
    // The mark of a stored module: "1", "0", or empty before any save marked it.
    QString mark(int32_t offer, int32_t modul = 1)
    {
        const QString vars = program->state()
                                 .OffersDb
                                 ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? "
                                                         "AND Modul_id = ?"),
                                          {offer, modul})
                                 .toString();
        return common::VarGet(QStringLiteral("IsErrors"), vars);
    }
    ::testing::AssertionResult importCommands(int32_t offer)
    {
        return WorkstationFixture::importCommands(QString::fromLatin1(kOfferCommands).arg(offer).toUtf8());
    }
    // The open module's frame gets the sill, and the module is saved.
    void addSill()
    {
        ASSERT_TRUE(session().runner().run(QStringLiteral("Sill"), [](model::ConstructionEditor& ed) {
            for (auto& [id, e] : ed.construction().rows)
                if (e.isFrame())
                    e.exNodes = QStringLiteral("Sill00=SL-150\r\nSill00_Lenght=1200");
        }));
        saveModule();
    }
    void saveModule()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
    }
    void setSwitch(const char* setting, const char* value)
    {
        program->settings().SaveStatusSetting(QLatin1String(setting), QLatin1String(value));
    }

    // Runs the path once with nothing missing, then once per missing item
    // (hidden for that run only), then with the item's warning switched off;
    // save(n) prices and saves the module the run checks and returns its ids.
    void everyCase(bool withSill, const std::function<std::pair<int32_t, int32_t>(int run)>& save)
    {
        // A missing item leaves its price group at 0, which the price-policy
        // check (a switch of its own) would mark by itself.
        setSwitch("CANTFINDPricePolicity", "0");
        int run = 0;
        {
            SCOPED_TRACE("nothing missing");
            const auto [offer, modul] = save(run++);
            EXPECT_EQ(mark(offer, modul), QStringLiteral("0")) << logged().join(u'\n').toStdString();
        }
        for (const Case& c : cases()) {
            if (c.sillOnly && !withSill)
                continue;
            for (const char* switchValue : {"1", "0"}) {
                SCOPED_TRACE(std::string(c.what) + ", switch " + switchValue);
                setSwitch(c.switchSetting, switchValue);
                database(c.db).execute(QLatin1String(c.hide));
                const auto [offer, modul] = save(run++);
                database(c.db).execute(QLatin1String(c.restore));
                setSwitch(c.switchSetting, "1");
                EXPECT_EQ(mark(offer, modul), QLatin1String(switchValue)) << logged().join(u'\n').toStdString();
            }
        }
    }
};

TEST_F(PricedSavesMark, TheModuleSave)
{
    ASSERT_TRUE(importCommands(140));
    addSill();
    everyCase(true, [this](int) {
        saveModule();
        return std::pair<int32_t, int32_t>(140, 1);
    });
}

TEST_F(PricedSavesMark, ThePricePolicyCheckNamesAGroupLeftWithoutPrice)
{
    // The module has glass; with its pack gone from the catalogue (and that
    // warning off) the scheme prices no glass, which the check says.
    ASSERT_TRUE(importCommands(142));
    setSwitch("CANTFINDELEMENT_Glazing", "0");
    setSwitch("CANTFINDPricePolicity", "1");
    database(Db::Glazing).execute(QStringLiteral("UPDATE gl_packed SET Id = '4-16-4LE-GONE' WHERE Id = '4-16-4LE'"));
    saveModule();
    database(Db::Glazing).execute(QStringLiteral("UPDATE gl_packed SET Id = '4-16-4LE' WHERE Id = '4-16-4LE-GONE'"));
    EXPECT_TRUE(logged().join(u'\n').contains(QStringLiteral("The price scheme gives no price for the glass packs")))
        << logged().join(u'\n').toStdString();
    EXPECT_EQ(mark(142), QStringLiteral("1"));
}

TEST_F(PricedSavesMark, TheOffersRepricing)
{
    ASSERT_TRUE(importCommands(141));
    addSill();
    everyCase(true, [this](int) {
        // The open module is not saved first: the loop saves it.
        dialogs.queueMsgBox(ui::vbCancel);
        const pricing::RepricingResult r = program->modulePrice().Calc_Offera_Price();
        settle();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.saved, QList<int32_t>{1});
        EXPECT_EQ(r.marked.isEmpty(), mark(141) != QStringLiteral("1"));
        return std::pair<int32_t, int32_t>(141, 1);
    });
}

TEST_F(PricedSavesMark, SaveOfferAs)
{
    ASSERT_TRUE(importCommands(142));
    addSill();
    everyCase(true, [this](int run) {
        const int32_t target = 150 + run;
        program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
        settle();
        auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
        EXPECT_NE(save, nullptr);
        if (!save)
            return std::pair<int32_t, int32_t>(target, 1);
        offers::SaveOfferAsModel& m = save->model();
        for (int i = 0; i < int(m.nodes.size()); ++i)
            if (m.nodes[i].tag == QStringLiteral("142"))
                m.selected = i;
        m.TextNewID = QString::number(target);
        EXPECT_TRUE(m.Gen_Comm_MouseDown()) << logged().join(u'\n').toStdString();
        save->close();
        settle();
        return std::pair<int32_t, int32_t>(target, 1);
    });
}

// What the construction test finds (a sash without its top distance) marks
// the module on every path that prices and saves it, while the test's switch
// is on; the repricing writes no mark the module holds already.
TEST_F(PricedSavesMark, TheConstructionTestMarksOnEveryPath)
{
    setSwitch("CANTFINDPricePolicity", "0");
    ASSERT_TRUE(importCommands(143));
    ASSERT_TRUE(session().runner().run(QStringLiteral("Sash settings"), [](model::ConstructionEditor& ed) {
        for (auto& [id, e] : ed.construction().rows)
            if (e.Typ == model::TypFrame && e.subtyp != model::SubFrame)
                e.Variables = common::VarSet(QStringLiteral("dist_u"), QString(), e.Variables);
    }));
    const auto variables = [this] {
        return program->state()
            .OffersDb
            ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = 143 AND Modul_id = 1"))
            .toString();
    };
    const auto reprice = [this] {
        dialogs.queueMsgBox(ui::vbCancel);
        const pricing::RepricingResult r = program->modulePrice().Calc_Offera_Price();
        settle();
        EXPECT_TRUE(r.ok);
        return r;
    };
    for (const char* testSwitch : {"1", "0"}) {
        SCOPED_TRACE(std::string("construction test ") + testSwitch);
        setSwitch("ConstructionTest", testSwitch);
        const QString marked = QLatin1String(testSwitch);
        saveModule();
        EXPECT_EQ(mark(143), marked) << logged().join(u'\n').toStdString();
        const QString stored = variables();
        const pricing::RepricingResult r = reprice();
        EXPECT_EQ(r.marked.isEmpty(), marked == QStringLiteral("0"));
        EXPECT_EQ(mark(143), marked) << logged().join(u'\n').toStdString();
        EXPECT_EQ(variables().toStdString(), stored.toStdString()) << "the mark it holds is not written again";
    }
}

// A command file gives no sill: three of the four items.
TEST_F(PricedSavesMark, ACommandFile)
{
    everyCase(false, [this](int run) {
        const int32_t offer = 170 + run;
        EXPECT_TRUE(importCommands(offer));
        return std::pair<int32_t, int32_t>(offer, 1);
    });
}

}  // namespace
}  // namespace vx::shell::test

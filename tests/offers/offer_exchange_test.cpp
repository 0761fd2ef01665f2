#include "exchange_fixtures.h"
#include "support/killed_writes.h"
#include "support/small_disk.h"

#include "common/key_value_text.h"

#include "offers/offer_copy.h"
#include "offers/offer_exchange.h"
#include "platform/db/write_fault.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vx;
using vx::offers::ExportModel;
using vx::test::ExchangeFixture;
using vx::test::fileBytes;
using vx::test::offerDump;
using vx::test::offerRowCount;
using vx::test::Rows;

namespace {

struct ExportFixture : ExchangeFixture {
    std::function<std::unique_ptr<db::Database>(const QString&)> open;
    ExportModel model{services()};

    offers::ExchangeServices services()
    {
        offers::ExchangeServices x;
        x.state = &state;
        x.langText = [](const QString& form, int n) { return QStringLiteral("[%1 %2]").arg(form).arg(n); };
        x.log = [this](const QString& m, int32_t code) { logged << m + u'#' + QString::number(code); };
        x.ask = [this](const QString& m, int, int) {
            asked << m;
            return answers.isEmpty() ? int(ui::vbOK) : answers.takeFirst();
        };
        x.dialogs = &dialogs;
        x.upgrade = &upgrade;
        x.open = [this](const QString& path) { return open ? open(path) : db::Database::open(path); };
        return x;
    }

    void select(QList<ExportModel::Item>& list, std::initializer_list<int32_t> ids)
    {
        for (auto& item : list)
            item.selected = std::find(ids.begin(), ids.end(), item.offerId) != ids.end();
    }
    QList<int32_t> ids(const QList<ExportModel::Item>& list) const
    {
        QList<int32_t> out;
        for (const auto& i : list)
            out << i.offerId;
        std::sort(out.begin(), out.end());
        return out;
    }
    QList<int32_t> selected(const QList<ExportModel::Item>& list) const
    {
        QList<int32_t> out;
        for (const auto& i : list)
            if (i.selected)
                out << i.offerId;
        return out;
    }
    // Chooses path through the Open dialog.
    bool choose(const QString& path)
    {
        dialogs.queueText(path);
        model.Open_List2_Click();
        return model.ExchangeDbPath == path;
    }
};

}  // namespace

TEST(ExchangeNames, DefaultNameAndTheMdbExtension)
{
    struct Case {
        QDateTime at;
        const char* name;
    };
    for (const Case& c : {Case{QDateTime(QDate(2017, 3, 9), QTime(8, 5, 7)), "Offers_2017_3_9_8-5-7.mdb"},
                          Case{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "Offers_2026_12_31_23-59-59.mdb"},
                          Case{QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), "Offers_2026_1_1_0-0-0.mdb"}})
        EXPECT_EQ(ExportModel::defaultExchangeFileName(c.at), QString::fromLatin1(c.name));

    struct Ext {
        const char* in;
        const char* out;
    };
    for (const Ext& e : {Ext{"/x/offers", "/x/offers.mdb"}, Ext{"/x/offers.txt", "/x/offers.mdb"},
                         Ext{"/x/offers.mdb", "/x/offers.mdb"}, Ext{"/x/a.b/offers", "/x/a.b/offers.mdb"},
                         Ext{"/x/a.b/offers.old.txt", "/x/a.b/offers.old.mdb"},
                         Ext{"C:\\a.b\\offers", "C:\\a.b\\offers.mdb"}, Ext{"offers", "offers.mdb"}}) {
        SCOPED_TRACE(e.in);
        EXPECT_EQ(ExportModel::withMdbExtension(QString::fromLatin1(e.in)), QString::fromLatin1(e.out));
    }
}

TEST(Exchange, CopyRightMakesTheDatedDatabaseAndCopiesWholeOffers)
{
    ExportFixture f;
    f.model.Form_Load();
    ASSERT_EQ(f.ids(f.model.List1), (QList<int32_t>{41, 42}));
    EXPECT_EQ(f.model.tLabel1, f.offers->path());
    EXPECT_TRUE(f.model.List1[0].text.startsWith(QStringLiteral("41 - Demo client")));
    const Rows offer41 = offerDump(*f.offers, 41);
    const Rows offer42 = offerDump(*f.offers, 42);
    ASSERT_GT(offer41.size(), 10u);

    f.select(f.model.List1, {41, 42});
    f.model.Command1_Click();
    const QString made = f.archive(QStringLiteral("Offers_2026_3_5_14-30-0.mdb"));
    EXPECT_EQ(f.model.ExchangeDbPath, made);
    EXPECT_EQ(f.model.tLabel2, made);
    EXPECT_TRUE(f.selected(f.model.List1).isEmpty());
    EXPECT_EQ(f.ids(f.model.List2), (QList<int32_t>{41, 42}));
    auto x = db::Database::open(made);
    EXPECT_EQ(offerDump(*x, 41), offer41);
    EXPECT_EQ(offerDump(*x, 42), offer42);
    EXPECT_EQ(x->scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 1")).toString(), QStringLiteral("Offertsv17"));
    EXPECT_EQ(offerDump(*f.offers, 41), offer41);  // the source stays
    EXPECT_TRUE(f.logged.isEmpty()) << f.logged.join(u'\n').toStdString();
}

TEST(Exchange, ATakenDefaultNameIsNeverOverwritten)
{
    ExportFixture f;
    f.model.Form_Load();
    const QString taken = f.archive(QStringLiteral("Offers_2026_3_5_14-30-0.mdb"));
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("last month's archive");
    }
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    EXPECT_EQ(fileBytes(taken), QByteArray("last month's archive"));
    EXPECT_TRUE(f.model.ExchangeDbPath.isEmpty());
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 20]") + taken + QStringLiteral("[Export 21]")));
    EXPECT_EQ(f.selected(f.model.List1), (QList<int32_t>{41}));
    // The hidden "A >" keeps the same rule.
    f.model.Command2_Click();
    EXPECT_EQ(fileBytes(taken), QByteArray("last month's archive"));
    EXPECT_TRUE(f.model.ExchangeDbPath.isEmpty());

    // A second later the name is free.
    f.clock = f.clock.addSecs(1);
    f.model.Command2_Click();
    EXPECT_EQ(f.model.ExchangeDbPath, f.archive(QStringLiteral("Offers_2026_3_5_14-30-1.mdb")));
    EXPECT_EQ(f.ids(f.model.List2), (QList<int32_t>{41}));
}

TEST(Exchange, ATypedNumberIsUsedOnceAndBadOnesCopyNothing)
{
    struct Case {
        const char* typed;
        QList<int32_t> copied;  // numbers at the destination
        QList<int32_t> left;    // still selected
        bool failure;           // the failure list was logged
        bool refused;           // nothing tried
    };
    const Case cases[] = {
        {"", {41, 42}, {}, false, false},
        {"0", {41, 42}, {}, false, false},
        {"abc", {41, 42}, {}, false, false},
        {"50", {50}, {42}, true, false},
        {" 50,0", {50}, {42}, true, false},
        {"-3", {}, {41, 42}, false, true},
        {"2.5", {}, {41, 42}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ExportFixture f;
        f.model.Form_Load();
        f.model.ExchangeDbPath = f.emptyOffers(QStringLiteral("x.mdb"));
        f.select(f.model.List1, {41, 42});
        f.model.Offer_ID_Text = QString::fromLatin1(c.typed);
        f.model.Command1_Click();
        auto x = db::Database::open(f.model.ExchangeDbPath);
        QList<int32_t> there;
        auto rs = x->openRecordset(QStringLiteral("SELECT Offerta_id FROM Offerta_propertis ORDER BY Offerta_id"),
                                   db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            there << rs->value(0).toInt();
        EXPECT_EQ(there, c.copied);
        EXPECT_EQ(f.selected(f.model.List1), c.left);
        EXPECT_EQ(f.wasLogged(QStringLiteral("[Export 16] 50, [Export 17]")), c.failure) << f.logged.join(u'\n').toStdString();
        EXPECT_EQ(f.wasLogged(QStringLiteral("[Export 26]")), c.refused);
        if (c.copied == QList<int32_t>{50})
            EXPECT_EQ(offerDump(*x, 50), offerDump(*f.offers, 41));
    }
}

TEST(Exchange, ANumberTakenAtTheDestinationWritesNothing)
{
    ExportFixture f;
    f.model.Form_Load();
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    auto x = db::Database::open(f.model.ExchangeDbPath);
    // The offer there was changed meanwhile: a second copy must not touch it.
    x->execute(QStringLiteral("UPDATE Offerta_propertis SET Client_name = 'changed there' WHERE Offerta_id = 41"));
    const Rows there = offerDump(*x, 41);
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    EXPECT_EQ(offerDump(*x, 41), there);
    EXPECT_EQ(f.selected(f.model.List1), (QList<int32_t>{41}));
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 16] 41, [Export 17]") + f.model.ExchangeDbPath));

    // The program's own database as the exchange one: a copy under a new
    // number duplicates the offer, under its own number it is refused.
    ExportFixture g;
    g.model.Form_Load();
    ASSERT_TRUE(g.choose(g.offers->path()));
    g.select(g.model.List2, {42});
    g.model.Command4_Click();
    EXPECT_EQ(g.selected(g.model.List2), (QList<int32_t>{42}));
    g.model.Offer_ID_Text = QStringLiteral("90");
    g.model.Command4_Click();
    EXPECT_EQ(offerDump(*g.offers, 90), offerDump(*g.offers, 42));
}

TEST(Exchange, ModuleRowsWithoutTheirOfferRecordHoldTheirNumber)
{
    // Offer 41 lost its record at the destination; its modules (numbered
    // apart from the copy's) are still there and a copy under 41 must not
    // merge into them.
    ExportFixture f;
    f.model.Form_Load();
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    auto x = db::Database::open(f.model.ExchangeDbPath);
    x->execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = 41"));
    x->execute(QStringLiteral("UPDATE Modul_propertis SET Modul_id = Modul_id + 100 WHERE Offerta_id = 41"));
    x->execute(QStringLiteral("UPDATE Main SET Modul_id = Modul_id + 100 WHERE Offerta_id = 41"));
    x->execute(QStringLiteral("UPDATE AddCostsList SET modulid = modulid + 100 WHERE offerid = 41"));
    const Rows there = offerDump(*x, 41);
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    EXPECT_EQ(offerDump(*x, 41), there);
    EXPECT_EQ(f.selected(f.model.List1), (QList<int32_t>{41}));
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 16] 41, [Export 17]") + f.model.ExchangeDbPath));
    EXPECT_TRUE(offers::offerNumberTaken(*x, 41));
    EXPECT_FALSE(offers::offerNumberTaken(*x, 43));
}

TEST(Exchange, CopyLeftNeedsAChosenDatabaseAndTakesColumnsByName)
{
    ExportFixture f;
    f.model.Form_Load();
    f.select(f.model.List2, {41});
    f.model.Command4_Click();
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 15]#0")));

    // An exchange database whose tables carry their columns in another order.
    const QString other = f.emptyOffers(QStringLiteral("reordered.mdb"));
    {
        auto x = db::Database::open(other);
        for (const char* t : {"Modul_propertis", "Main", "AddCostsList", "Offerta_propertis"}) {
            db::TableDef def = x->tableDef(QString::fromLatin1(t));
            std::reverse(def.fields.begin(), def.fields.end());
            x->dropTable(def.name);
            x->createTable(def);
        }
    }
    ASSERT_TRUE(f.choose(other));
    const Rows offer41 = offerDump(*f.offers, 41);
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    {
        auto x = db::Database::open(other);
        EXPECT_EQ(offerDump(*x, 41), offer41);
    }
    // And back under a new number.
    f.select(f.model.List2, {41});
    f.model.Offer_ID_Text = QStringLiteral("77");
    f.model.Command4_Click();
    EXPECT_EQ(offerDump(*f.offers, 77), offer41);
    EXPECT_TRUE(f.model.List1.size() == 3);  // the left list was filled again
    EXPECT_TRUE(f.logged.filter(QStringLiteral("#0")).filter(QStringLiteral("copy")).isEmpty())
        << f.logged.join(u'\n').toStdString();
}

// Each way, a failure anywhere in one offer's copy leaves no row of it at
// the destination, the source as it was, and the other offers copied.
TEST(Exchange, AFailedCopyLeavesNothingOfThatOffer)
{
    struct Fault {
        const char* name;
        // Run on the destination database before the copy.
        std::function<void(db::Database&)> arm;
        bool readOnly = false;
        bool missingColumn = false;
    };
    auto trigger = [](const char* table, const char* column, const char* extra) {
        return [=](db::Database& d) {
            d.execute(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON %1 WHEN NEW.%2 = 41 %3 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused by the destination'); END")
                          .arg(QLatin1String(table), QLatin1String(column), QLatin1String(extra)));
        };
    };
    const Fault faults[] = {
        {"offer record", trigger("Offerta_propertis", "Offerta_id", "")},
        {"module records", trigger("Modul_propertis", "Offerta_id", "")},
        {"element rows", trigger("Main", "Offerta_id", "")},
        {"extra charges", trigger("AddCostsList", "offerid", "")},
        {"third module record", trigger("Modul_propertis", "Offerta_id", "AND NEW.Modul_id = 3")},
        {"fifth element row",
         trigger("Main", "Offerta_id", "AND (SELECT COUNT(*) FROM Main WHERE Offerta_id = 41) >= 4")},
        {"read-only file", nullptr, true},
        {"missing column",
         [](db::Database& d) {
             db::TableDef def = d.tableDef(QStringLiteral("AddCostsList"));
             def.fields.removeIf([](const db::FieldDef& fd) { return fd.name == QLatin1String("comment"); });
             d.dropTable(def.name);
             d.createTable(def);
         },
         false, true},
    };
    for (const bool toRight : {true, false}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(toRight ? "> " : "< ") + fault.name);
            ExportFixture f;
            f.model.Form_Load();
            // The other side holds both offers when copying left: the
            // program's database then starts without them.
            const QString x = f.emptyOffers(QStringLiteral("x.mdb"));
            ASSERT_TRUE(f.choose(x));
            if (!toRight) {
                f.select(f.model.List1, {41, 42});
                f.model.Command1_Click();
                ASSERT_EQ(f.ids(f.model.List2), (QList<int32_t>{41, 42}));
                offers::deleteOffer(*f.offers, 41);
                offers::deleteOffer(*f.offers, 42);
            }
            const QString sourcePath = toRight ? f.offers->path() : x;
            const QString destPath = toRight ? x : f.offers->path();
            Rows source41, source42;
            {
                auto src = db::Database::open(sourcePath);
                source41 = offerDump(*src, 41);
                source42 = offerDump(*src, 42);
            }
            if (fault.arm) {
                auto d = db::Database::open(destPath);
                fault.arm(*d);
            }
            if (fault.readOnly)
                f.open = [destPath](const QString& p) {
                    return db::Database::open(p, p == destPath ? db::Database::OpenMode::ReadOnly
                                                               : db::Database::OpenMode::ReadWrite);
                };
            QList<ExportModel::Item>& list = toRight ? f.model.List1 : f.model.List2;
            f.select(list, {41, 42});
            f.logged.clear();
            if (toRight)
                f.model.Command1_Click();
            else
                f.model.Command4_Click();
            f.open = nullptr;

            auto dest = db::Database::open(destPath);
            auto src = db::Database::open(sourcePath);
            EXPECT_EQ(offerRowCount(*dest, 41), 0);
            EXPECT_EQ(offerDump(*src, 41), source41);
            EXPECT_EQ(offerDump(*src, 42), source42);
            if (fault.readOnly) {
                EXPECT_EQ(offerRowCount(*dest, 42), 0);
            } else {
                EXPECT_EQ(offerDump(*dest, 42), source42);  // the next offer went
            }
            EXPECT_TRUE(f.wasLogged(QStringLiteral(" Error while copy !  ")));
            if (fault.missingColumn)
                EXPECT_TRUE(f.wasLogged(QStringLiteral(" Error while copy !  The column comment of AddCostsList is missing")))
                    << f.logged.join(u'\n').toStdString();
            EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 16] 41, ")));
            EXPECT_TRUE(f.selected(list).contains(41));
        }
    }
}

TEST(Exchange, EveryWriteOfACopyCanFailAlone)
{
    ExportFixture f;
    f.model.Form_Load();
    const QString x = f.emptyOffers(QStringLiteral("x.mdb"));
    ASSERT_TRUE(f.choose(x));
    const Rows offer41 = offerDump(*f.offers, 41);
    const Rows offer42 = offerDump(*f.offers, 42);
    int failures = 0;
    for (int64_t n = 1; n < 200; ++n) {
        SCOPED_TRACE(n);
        {
            auto d = db::Database::open(x);
            offers::deleteOffer(*d, 41);
            offers::deleteOffer(*d, 42);
        }
        f.model.ExchangeDbPath = x;
        f.select(f.model.List1, {41, 42});
        db::failNthWrite(n);
        f.model.Command1_Click();
        const int64_t writes = db::writesCounted();
        db::failNthWrite(0);
        if (writes < n)
            break;  // every write was tried
        auto d = db::Database::open(x);
        // The offer that was hit is absent, the other one whole (a write
        // after the copies, refilling the list, loses neither).
        const bool lost41 = offerRowCount(*d, 41) == 0;
        const bool lost42 = offerRowCount(*d, 42) == 0;
        EXPECT_FALSE(lost41 && lost42);
        failures += lost41 != lost42;
        if (!lost41)
            EXPECT_EQ(offerDump(*d, 41), offer41);
        if (!lost42)
            EXPECT_EQ(offerDump(*d, 42), offer42);
        EXPECT_EQ(offerDump(*f.offers, 41), offer41);
    }
    EXPECT_GT(failures, 10);
}

TEST(Exchange, DeletesOneOfferAtATimeOnEitherSide)
{
    ExportFixture f;
    f.model.Form_Load();
    // The right side without a database: a box, no question.
    f.model.DelOfferR_Click();
    ASSERT_EQ(f.dialogs.calls.size(), 1);
    EXPECT_EQ(f.dialogs.calls[0].prompt, QStringLiteral("[Export 25]"));
    EXPECT_TRUE(f.asked.isEmpty());

    // Cancel (also the silent answer) deletes nothing.
    const Rows offer41 = offerDump(*f.offers, 41);
    f.select(f.model.List1, {41});
    f.answers = {ui::vbCancel};
    f.model.DelOfferL_Click();
    EXPECT_EQ(f.asked, QStringList{QStringLiteral("[Export 12]")});
    EXPECT_EQ(offerDump(*f.offers, 41), offer41);

    // Every write of the delete failing in turn leaves the offer whole.
    for (int64_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        f.select(f.model.List1, {41});
        f.logged.clear();
        db::failNthWrite(n);
        f.model.DelOfferL_Click();
        db::failNthWrite(0);
        EXPECT_EQ(offerDump(*f.offers, 41), offer41);
        EXPECT_TRUE(f.wasLogged(QStringLiteral("Error  Export  Del_Offer - ")));
        EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 13]41[Export 14]") + f.offers->path()));
        EXPECT_EQ(f.ids(f.model.List1), (QList<int32_t>{41, 42}));  // filled again
    }

    f.select(f.model.List1, {41});
    f.model.DelOfferL_Click();
    EXPECT_EQ(offerRowCount(*f.offers, 41), 0);
    EXPECT_GT(offerRowCount(*f.offers, 42), 0);
    EXPECT_EQ(f.ids(f.model.List1), (QList<int32_t>{42}));

    // The right side.
    const QString x = f.emptyOffers(QStringLiteral("x.mdb"));
    ASSERT_TRUE(f.choose(x));
    f.select(f.model.List1, {42});
    f.model.Command1_Click();
    f.select(f.model.List2, {42});
    f.model.DelOfferR_Click();
    auto d = db::Database::open(x);
    EXPECT_EQ(offerRowCount(*d, 42), 0);
    EXPECT_GT(offerRowCount(*f.offers, 42), 0);
    EXPECT_TRUE(f.model.List2.isEmpty());
}

TEST(Exchange, TheOfferOpenInTheDrawingIsNotDeleted)
{
    // Its module's next save would write into an offer without its record.
    ExportFixture f;
    f.state.CurOfferId = 41;
    f.model.Form_Load();
    const Rows offer41 = offerDump(*f.offers, 41);
    f.select(f.model.List1, {41, 42});
    f.model.DelOfferL_Click();
    EXPECT_EQ(offerDump(*f.offers, 41), offer41);
    EXPECT_EQ(offerRowCount(*f.offers, 42), 0);
    ASSERT_EQ(f.dialogs.calls.size(), 1);
    EXPECT_EQ(f.dialogs.calls[0].prompt, QStringLiteral("[Export 27]"));
    EXPECT_EQ(f.ids(f.model.List1), (QList<int32_t>{41}));
}

TEST(Exchange, TheOfferOpenInTheDrawingIsNotDeletedFromTheRightEither)
{
    // The right list opened on the program's own offers database, under its
    // own path and under another spelling of it.
    for (const bool otherSpelling : {false, true}) {
        ExportFixture f;
        f.state.CurOfferId = 41;
        f.model.Form_Load();
        const QFileInfo own(f.offers->path());
        const QString path = otherSpelling ? own.absolutePath() + QStringLiteral("/./") + own.fileName()
                                           : own.filePath();
        ASSERT_TRUE(f.choose(path)) << otherSpelling;
        const Rows offer41 = offerDump(*f.offers, 41);
        f.select(f.model.List2, {41, 42});
        f.model.DelOfferR_Click();
        EXPECT_EQ(offerDump(*f.offers, 41), offer41) << otherSpelling;
        EXPECT_EQ(offerRowCount(*f.offers, 42), 0) << otherSpelling;
        ASSERT_FALSE(f.dialogs.calls.isEmpty());
        EXPECT_EQ(f.dialogs.calls.back().prompt, QStringLiteral("[Export 27]")) << otherSpelling;
        EXPECT_EQ(f.ids(f.model.List2), (QList<int32_t>{41})) << otherSpelling;
    }
    // Another database may hold an offer of the same number: it goes.
    ExportFixture f;
    f.state.CurOfferId = 41;
    f.model.Form_Load();
    const QString x = f.emptyOffers(QStringLiteral("x.mdb"));
    ASSERT_TRUE(f.choose(x));
    f.select(f.model.List1, {41});
    f.model.Command1_Click();
    f.select(f.model.List2, {41});
    f.model.DelOfferR_Click();
    EXPECT_TRUE(f.model.List2.isEmpty());
    EXPECT_GT(offerRowCount(*f.offers, 41), 0);
}

TEST(Exchange, ALockedOfferIsNotDeletedFromTheProgramsDatabase)
{
    // Module › Delete's lock rule and text; an exchange database is no
    // program's offers: its copies of locked offers go.
    const auto lockModule = [](db::Database& d, int32_t o, int32_t m) {
        const QString vars =
            d.scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"), {o, m})
                .toString();
        d.execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                  {common::VarSet(QStringLiteral("lock_flag"), QStringLiteral("1"), vars), o, m});
    };
    struct Case {
        const char* name;
        std::function<void(db::Database&)> lock;
        int message;
    };
    const Case cases[] = {
        {"its record is locked",
         [](db::Database& d) { d.execute(QStringLiteral("UPDATE Offerta_propertis SET lock_flag = 1 WHERE Offerta_id = 41")); },
         17},
        {"all its modules are locked",
         [&](db::Database& d) {
             for (int32_t m : {1, 2, 3})
                 lockModule(d, 41, m);
         },
         24},
        {"one of its modules is locked", [&](db::Database& d) { lockModule(d, 41, 2); }, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture f;
        c.lock(*f.offers);
        f.model.Form_Load();
        const Rows offer41 = offerDump(*f.offers, 41);
        f.select(f.model.List1, {41, 42});
        f.model.DelOfferL_Click();
        EXPECT_EQ(offerDump(*f.offers, 41), offer41);
        EXPECT_EQ(offerRowCount(*f.offers, 42), 0);  // the other selected offer goes
        EXPECT_EQ(f.asked, (QStringList{QStringLiteral("[Export 12]"), QStringLiteral("[Open_offerta_Form %1]").arg(c.message)}));
        EXPECT_FALSE(f.wasLogged(QStringLiteral("[Export 13]")));
        EXPECT_EQ(f.ids(f.model.List1), (QList<int32_t>{41}));

        // The same file chosen on the right is the program's offers too.
        ASSERT_TRUE(f.choose(f.offers->path()));
        f.asked.clear();
        f.select(f.model.List2, {41});
        f.model.DelOfferR_Click();
        EXPECT_EQ(offerDump(*f.offers, 41), offer41);
        EXPECT_EQ(f.asked, (QStringList{QStringLiteral("[Export 12]"), QStringLiteral("[Open_offerta_Form %1]").arg(c.message)}));

        // In an exchange database the copy is deleted.
        ASSERT_TRUE(f.choose(f.emptyOffers(QStringLiteral("x.mdb"))));
        f.select(f.model.List1, {41});
        f.model.Command1_Click();
        ASSERT_EQ(f.ids(f.model.List2), (QList<int32_t>{41}));
        f.asked.clear();
        f.select(f.model.List2, {41});
        f.model.DelOfferR_Click();
        EXPECT_TRUE(f.model.List2.isEmpty());
        EXPECT_EQ(f.asked, QStringList{QStringLiteral("[Export 12]")});
        EXPECT_EQ(offerDump(*f.offers, 41), offer41);
    }
}

TEST(Exchange, NewAsksForANameAndNeverReplacesAFile)
{
    ExportFixture f;
    f.model.Form_Load();
    // Cancelled: nothing made.
    f.model.New_DB_Click();
    EXPECT_TRUE(f.model.ExchangeDbPath.isEmpty());
    ASSERT_EQ(f.dialogs.calls.size(), 1);
    EXPECT_EQ(f.dialogs.calls[0].prompt, QStringLiteral("[Export 19]"));
    EXPECT_EQ(f.dialogs.calls[0].dir, f.archive(QStringLiteral("Offers_2026_3_5_14-30-0.mdb")));

    // A name with another extension, in a folder with a dot.
    QDir(f.dir.path()).mkpath(QStringLiteral("v1.2"));
    f.dialogs.queueText(f.dir.filePath(QStringLiteral("v1.2/spring.txt")));
    f.model.New_DB_Click();
    const QString made = f.dir.filePath(QStringLiteral("v1.2/spring.mdb"));
    EXPECT_EQ(f.model.ExchangeDbPath, made);
    EXPECT_TRUE(f.model.List2.isEmpty());
    EXPECT_EQ(f.model.tLabel2, made);

    // The same name again: refused, the file as it was, the choice kept.
    f.select(f.model.List1, {42});
    f.model.Command1_Click();
    const QByteArray before = fileBytes(made);
    f.dialogs.queueText(f.dir.filePath(QStringLiteral("v1.2/spring")));
    f.model.New_DB_Click();
    EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 20]") + made + QStringLiteral("[Export 21]")));
    EXPECT_EQ(fileBytes(made), before);
    EXPECT_EQ(f.model.ExchangeDbPath, made);

    // Without the empty template nothing is made.
    QFile::remove(f.dir.filePath(QStringLiteral("Util/Offers.tmp")));
    f.dialogs.queueText(f.dir.filePath(QStringLiteral("other")));
    f.model.New_DB_Click();
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath(QStringLiteral("other.mdb"))));
    EXPECT_TRUE(f.wasLogged(QStringLiteral("Error  Export  New_DB_Click - ")));
}

// New onto a full disk, or one with room for the empty database's bytes
// only: nothing is made or chosen, and the user is told that the disk is
// full, by the name of the database asked for.
TEST(Exchange, NewOntoAFullDiskIsToldByTheChosenName)
{
    ExportFixture f;
    f.model.Form_Load();
    const qint64 templateBlocks = (QFileInfo(f.dir.filePath(QStringLiteral("Util/Offers.tmp"))).size() + 4095) / 4096 * 4096;
    for (const qint64 free : {qint64(0), templateBlocks}) {
        SCOPED_TRACE(free);
        const QString full = f.dir.filePath(QStringLiteral("Full"));
        vx::test::SmallDisk disk(full, 2 * 1024 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        ASSERT_TRUE(disk.leaveFree(free));
        f.logged.clear();
        f.dialogs.calls.clear();
        f.dialogs.queueText(QDir(full).filePath(QStringLiteral("spring")));
        f.model.New_DB_Click();
        const QString chosen = QDir::toNativeSeparators(QDir(full).filePath(QStringLiteral("spring.mdb")));
        QStringList told = f.logged;
        for (const auto& c : f.dialogs.calls)
            if (c.kind == QLatin1String("msgBox"))
                told << c.prompt;
        ASSERT_EQ(told.filter(QStringLiteral(" is full")).size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.filter(QStringLiteral(" is full")).first().contains(chosen)) << told.join(u'\n').toStdString();
        EXPECT_TRUE(f.model.ExchangeDbPath.isEmpty());
        QStringList left = QDir(full).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(vx::test::SmallDisk::fillerName());
        EXPECT_EQ(left, QStringList()) << left.join(u',').toStdString();
    }
}

// Killed at any write of New, the chosen folder holds the new database whole
// or not at all, and nothing of the killed run that the next New there does
// not remove; what is not the exchange's own (a download of the same name
// under way, an office lock) stays.
TEST(Exchange, KilledAtAnyWriteNewLeavesNothingTheNextNewDoesNotRemove)
{
    ExportFixture f;
    f.model.Form_Load();
    const QString folder = f.dir.filePath(QStringLiteral("Spring"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList others{QStringLiteral("spring.mdb.part"), QStringLiteral(".~lock.spring.mdb#")};
    vx::test::writeFilesIn(folder, others, "not the exchange's");
    const QString spring = QDir(folder).filePath(QStringLiteral("spring.mdb"));
    const QString summer = QDir(folder).filePath(QStringLiteral("summer.mdb"));
    const auto newDb = [&](const QString& path) {
        f.dialogs.queueText(path);
        f.model.New_DB_Click();
    };
    const int kills = vx::test::killAtEachWrite([&] { newDb(spring); }, [&](int) {
        QStringList expected = others;
        expected << QStringLiteral("summer.mdb");
        if (QFileInfo::exists(spring)) {
            expected << QStringLiteral("spring.mdb");
            EXPECT_EQ(db::Database::open(spring)->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        newDb(summer);
        ASSERT_EQ(f.model.ExchangeDbPath, summer);
        EXPECT_EQ(vx::test::fileNamesIn(folder), vx::test::sortedNames(expected));
        vx::test::removeDatabaseFile(spring);
        vx::test::removeDatabaseFile(summer);
    });
    EXPECT_GE(kills, 1);
    EXPECT_TRUE(QFileInfo::exists(spring)) << "the run that was not killed made it";
    for (const QString& name : others)
        EXPECT_EQ(fileBytes(QDir(folder).filePath(name)), QByteArray("not the exchange's")) << name.toStdString();
}

TEST(Exchange, ARefusedFileStaysUnchangedAndIsNotChosen)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"no database",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("these are not offers");
         }},
        {"damaged",
         [](const QString& p) {
             database::createEmptyDatabase(database::DbKind::Offers, p);
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             f.seek(100);
             f.write(QByteArray(2000, '\x5a'));
         }},
        {"newer version",
         [](const QString& p) {
             database::createEmptyDatabase(database::DbKind::Offers, p);
             db::Database::open(p)->execute(QStringLiteral("UPDATE propertis SET Value = '18' WHERE id = 2"));
         }},
        {"a catalogue",
         [](const QString& p) { database::createEmptyDatabase(database::DbKind::Catalog, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture f;
        f.model.Form_Load();
        const QString path = f.dir.filePath(QStringLiteral("chosen.mdb"));
        c.make(path);
        const QByteArray before = fileBytes(path);
        f.dialogs.queueText(path);
        f.model.Open_List2_Click();
        EXPECT_TRUE(f.model.ExchangeDbPath.isEmpty());
        EXPECT_TRUE(f.model.tLabel2.isEmpty());
        EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 23]")) || f.wasLogged(QStringLiteral("[Export 24]")));
        if (std::string(c.name) != "a catalogue")
            EXPECT_GE(f.dialogs.calls.size(), 2);  // the database test said why
        // A copy now makes a database of its own and leaves the file alone.
        f.select(f.model.List1, {42});
        f.model.Command1_Click();
        f.select(f.model.List2, {42});
        f.model.DelOfferR_Click();
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_NE(f.model.ExchangeDbPath, path);
    }
}

TEST(Exchange, TheProgramDatabaseMustCarryTheCurrentMarker)
{
    ExportFixture f;
    f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id) VALUES (43)"));
    f.model.Form_Load();
    EXPECT_EQ(f.ids(f.model.List1), (QList<int32_t>{41, 42, 43}));
    // An offer without client is its number and " - ".
    for (const auto& item : f.model.List1)
        if (item.offerId == 43)
            EXPECT_EQ(item.text, QStringLiteral("43 - "));

    for (const char* marker : {"Offerts", "offertsv17", "Offertsv16"}) {
        SCOPED_TRACE(marker);
        f.offers->execute(QStringLiteral("UPDATE propertis SET Value = ? WHERE id = 1"), {QString::fromLatin1(marker)});
        f.logged.clear();
        f.model.Form_Load();
        EXPECT_TRUE(f.model.List1.isEmpty());
        EXPECT_TRUE(f.model.tLabel1.isEmpty());
        EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 18]#0")));
    }
}

TEST(Exchange, WithoutAnArchiveFolderNothingIsMade)
{
    for (const char* folder : {"", "missing"}) {
        SCOPED_TRACE(folder);
        ExportFixture f;
        f.state.Archive.ArchivePath = *folder ? f.dir.filePath(QString::fromLatin1(folder)) : QString();
        f.model.Form_Load();
        const QStringList before = QDir(f.dir.path()).entryList(QDir::Files);
        f.select(f.model.List1, {41});
        f.model.Command1_Click();
        EXPECT_TRUE(f.model.ExchangeDbPath.isEmpty());
        EXPECT_TRUE(f.wasLogged(QStringLiteral("Error  Export  Command1_Click - ")));
        EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), before);
        EXPECT_FALSE(QFileInfo::exists(ExportModel::defaultExchangeFileName(f.clock)));  // not in the working folder
        EXPECT_EQ(f.selected(f.model.List1), (QList<int32_t>{41}));
    }
}

TEST(Exchange, TheChoiceOutlivesTheWindowButNotARefusal)
{
    ExportFixture f;
    QString kept;
    offers::ExchangeServices s = f.services();
    s.chosenExchange = &kept;
    const QString x = f.emptyOffers(QStringLiteral("x.mdb"));
    {
        ExportModel first(s);
        first.Form_Load();
        f.dialogs.queueText(x);
        first.Open_List2_Click();
        EXPECT_EQ(kept, x);
    }
    ExportModel second(s);
    second.Form_Load();
    EXPECT_EQ(second.ExchangeDbPath, x);
    EXPECT_TRUE(second.List2.isEmpty());  // the right side starts empty
    for (auto& item : second.List1)
        item.selected = item.offerId == 42;
    second.Command1_Click();  // into the kept choice, no new database
    auto d = db::Database::open(x);
    EXPECT_GT(offerRowCount(*d, 42), 0);

    const QString bad = f.dir.filePath(QStringLiteral("bad.mdb"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no offers");
    file.close();
    f.dialogs.queueText(bad);
    second.Open_List2_Click();
    EXPECT_TRUE(kept.isEmpty());
}

namespace {

// One offer's rows as the file stores them: each cell's storage class and
// exact value (reals to the last bit), the offer number and the charges'
// own numbering left out.
Rows storedRows(db::Database& d, int32_t offerId)
{
    Rows out;
    for (const offers::OfferTable& t : offers::kOfferTables) {
        const QString table = QString::fromLatin1(t.name);
        QStringList cells;
        for (const db::FieldDef& f : d.tableDef(table).fields) {
            if (f.name.compare(QLatin1String(t.offerColumn), Qt::CaseInsensitive) == 0 || f.name == QLatin1String("idx"))
                continue;
            const QString c = db::sqlName(f.name);
            cells << QStringLiteral("'%1=' || typeof(%2) || ':' || CASE typeof(%2) WHEN 'real' THEN printf('%!.20e', %2) "
                                    "WHEN 'blob' THEN hex(%2) ELSE quote(%2) END")
                         .arg(f.name, c);
        }
        std::sort(cells.begin(), cells.end());
        auto rs = d.openRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(cells.join(QStringLiteral(" || '|' || ")), db::sqlName(table),
                                           db::sqlName(QString::fromLatin1(t.offerColumn))),
                                  db::RecordsetType::Snapshot, {offerId});
        Rows rows;
        for (; !rs->eof(); rs->moveNext())
            rows.push_back(table.toStdString() + '|' + rs->value(0).toString().toStdString());
        std::sort(rows.begin(), rows.end());
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

}  // namespace

// An offer exported, deleted here and imported back from the unedited file
// (chosen again through Open, as a later session would) is stored byte for
// byte as before; so is the copy in the exchange database.
TEST(Exchange, AnExportedOfferComesBackUnchanged)
{
    ExportFixture f;
    {
        test::DemoOffer o = test::demoOffer();
        o.offer.Client_name = QStringLiteral("O'Neill & \"Sons\"");
        o.offer.comment = QStringLiteral("it's 3,5 m² \"urgent\"\r\nsecond line");
        o.offer.Add_money = 1273.37;
        model::Construction c;
        c.newModule(1273, 1437, QStringLiteral("4-16-4"));
        const int32_t frame = test::placeFrame(c, 1, model::SubFrame, QStringLiteral("F60(PVC/RAL9016)"));
        test::splitCell(c, frame + 1, true, 637, QStringLiteral("M80"));
        c.at(frame).Variables = QStringLiteral("Pl=3,5\r\nnote='a' \"b\"");
        for (int32_t m = 1; m <= 2; ++m) {
            test::DemoModule dm{test::demoRecord(43, m, c, 3 + m), c};
            f.openInMemory(dm, o);
            ASSERT_TRUE(model::Modul_save(f.ctx, f.s));
        }
        f.addCost(43, 0, QStringLiteral("it's \"extra\""));
        f.addCost(43, 2, QStringLiteral("mounting 1,5 h"));
    }
    const Rows before = storedRows(*f.offers, 43);
    ASSERT_GT(before.size(), 8u);

    f.model.Form_Load();
    f.select(f.model.List1, {43});
    f.model.Command1_Click();
    const QString made = f.model.ExchangeDbPath;
    ASSERT_FALSE(made.isEmpty());
    {
        auto x = db::Database::open(made);
        EXPECT_EQ(storedRows(*x, 43), before);
    }

    f.select(f.model.List1, {43});
    f.model.DelOfferL_Click();
    ASSERT_EQ(offerRowCount(*f.offers, 43), 0);

    f.model.Form_Load();
    ASSERT_TRUE(f.choose(made));
    f.select(f.model.List2, {43});
    f.model.Command4_Click();
    EXPECT_EQ(storedRows(*f.offers, 43), before);
    EXPECT_TRUE(f.logged.isEmpty()) << f.logged.join(u'\n').toStdString();
}

// The offer open in the drawing but not stored yet owns its number: an offer
// copied into the program's database under it would be overwritten by the
// open module's next save (its record and its module of the same number).
TEST(Exchange, TheNumberOfTheOfferOpenInTheDrawingIsNotTaken)
{
    struct Case {
        const char* name;
        bool ownFileOnTheRight;  // the right side is the program's database too
        bool toRight;
    };
    for (const Case& c : {Case{"< into the program's database", false, false},
                          Case{"> into the program's database opened on the right", true, true},
                          Case{"< from the program's database opened on the right", true, false}}) {
        SCOPED_TRACE(c.name);
        ExportFixture f;
        f.state.CurOfferId = 43;  // new, not saved
        f.model.Form_Load();
        const QString x = c.ownFileOnTheRight ? f.offers->path() : f.emptyOffers(QStringLiteral("x.mdb"));
        ASSERT_TRUE(f.choose(x));
        if (!c.ownFileOnTheRight) {
            f.select(f.model.List1, {41});
            f.model.Command1_Click();
        }
        f.select(c.toRight ? f.model.List1 : f.model.List2, {41});
        f.model.Offer_ID_Text = QStringLiteral("43");
        f.logged.clear();
        if (c.toRight)
            f.model.Command1_Click();
        else
            f.model.Command4_Click();
        EXPECT_EQ(offerRowCount(*f.offers, 43), 0);
        EXPECT_EQ(f.selected(c.toRight ? f.model.List1 : f.model.List2), (QList<int32_t>{41}));
        EXPECT_TRUE(f.wasLogged(QStringLiteral("[Export 16] 43, [Export 17]") + f.offers->path()))
            << f.logged.join(u'\n').toStdString();
    }
    // Into another database the number is free.
    ExportFixture f;
    f.state.CurOfferId = 43;
    f.model.Form_Load();
    ASSERT_TRUE(f.choose(f.emptyOffers(QStringLiteral("x.mdb"))));
    f.select(f.model.List1, {41});
    f.model.Offer_ID_Text = QStringLiteral("43");
    f.model.Command1_Click();
    auto x = db::Database::open(f.model.ExchangeDbPath);
    EXPECT_EQ(offerDump(*x, 43), offerDump(*f.offers, 41));
}

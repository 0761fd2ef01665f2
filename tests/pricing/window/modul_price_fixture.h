#pragma once
// The module price window's model over a work and an offers database, a
// Config.mdb with the demo currencies, the first demo module open and the
// window's services recording what they log, ask and store. The module save
// is the real one; like the program's it ends by reloading the window.

#include "model/storage_fixtures.h"

#include "common/key_value_text.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "model/module_marks.h"
#include "platform/vb/vb_number.h"
#include "pricing/window/modul_price_model.h"

#include <gtest/gtest.h>

namespace vx::test {

struct LogEntry {
    QString text;
    int code = 0;
};

class ModulPriceFixture : public ::testing::Test {
protected:
    StorageFixture sf;
    std::unique_ptr<db::Database> config;
    common::ProgramState st;
    QList<LogEntry> logged;
    QStringList messages;
    QHash<QString, QVariant> settings;
    int priced = 0;
    int unloads = 0;
    // The save stores the module but reports a failure (as a refused save would).
    bool saveFails = false;
    // The save's error mark: IsErrors 1 after every save, as the program's
    // save writes it for a save that logged problems, else 0.
    bool markAfterSave = false;
    std::unique_ptr<pricing::ModulPriceModel> m;

    void SetUp() override
    {
        vb::setDecimalSeparatorOverride(QLatin1Char('.'));
        const QString path = sf.dir.filePath(QStringLiteral("Config.mdb"));
        database::createDemoDatabase(database::DbKind::Config, path);
        config = db::Database::open(path);
        DemoOffer demo = demoOffer();
        sf.openInMemory(demo.modules[0], demo);
        model::ModuleRecord& r = sf.s.record;
        r.Modul_Robot = 0;
        r.lock_flag = 0;
        r.Offer_Dimensions = 0;
        r.Scheme_Dimensions = 1;
        sf.s.scheme = pricing::Price_Scheme{};
        sf.s.scheme.Name = QStringLiteral("Retail");
        sf.s.offer.Offerta_PriceCorrPr = 0;
        st.CurOfferId = r.Offerta_id;
        st.CurModulId = r.Modul_id;
        st.CurrencyText = QStringLiteral("EUR");
        m = std::make_unique<pricing::ModulPriceModel>(services());
    }
    void TearDown() override { vb::setDecimalSeparatorOverride(QChar()); }

    pricing::ModulPriceServices services()
    {
        pricing::ModulPriceServices s;
        s.state = &st;
        s.record = &sf.s.record;
        s.lockRequest = &sf.s.LockRequest;
        s.offer = &sf.s.offer;
        s.scheme = &sf.s.scheme;
        s.offersDb = sf.offers.get();
        s.configDb = config.get();
        s.log = [this](const QString& text, int32_t code) { logged.append({text, code}); };
        s.langText = [](const QString& w, int n) -> QString { return QStringLiteral("[%1 %2]").arg(w).arg(n); };
        s.message = [this](const QString& text) { messages << text; };
        s.getStatusSetting = [this](const QString& key, const QVariant& def) { return settings.value(key, def); };
        s.saveStatusSetting = [this](const QString& key, const QVariant& v) { settings.insert(key, v); };
        s.Calc_Modul_price = [this] { ++priced; };
        s.Modul_propertis_save = [this] { return model::Modul_propertis_save(sf.ctx, sf.s); };
        s.saveModule = [this] {
            bool ok = model::Modul_save(sf.ctx, sf.s);
            // The module save command gives its verdict after each save.
            if (ok)
                markErrors(sf.s.CurOfferId(), sf.s.CurModulId(), markAfterSave);
            m->Form_Load();
            return ok && !saveFails;
        };
        s.saveWritesNothing = [this] { return model::moduleSaveWritesNothing(sf.ctx, sf.s); };
        s.unload = [this] { ++unloads; };
        s.today = [] { return QDate(2026, 3, 5); };
        return s;
    }

    void markErrors(int32_t offerId, int32_t modulId, bool marked = true)
    {
        const QString v = sf.offers
                              ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                       {offerId, modulId})
                              .toString();
        sf.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                           {common::VarSet(QStringLiteral("IsErrors"), marked ? 1 : 0, v), offerId, modulId});
    }

    // A record whose prices are all 0, so a test sets only what it needs.
    void clearPrices()
    {
        model::ModuleRecord& r = sf.s.record;
        const model::ModuleRecord fresh;
        for (const auto* table : {&model::moduleRecordColumns(), &model::moduleRecordKeys()})
            for (const auto& f : *table) {
                const QString name = QString::fromLatin1(f.name);
                if (name.contains(QLatin1String("price")) || name.contains(QLatin1String("brack")) ||
                    name.contains(QLatin1String("Own_")) || name == QLatin1String("Add_money"))
                    f.set(r, f.get(fresh));
            }
    }

    int storedModules() { return sf.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis")).toInt(); }
    QVariant stored(const char* column)
    {
        return sf.offers->scalar(QStringLiteral("SELECT %1 FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?")
                                     .arg(QLatin1String(column)),
                                 {st.CurOfferId, st.CurModulId});
    }
    QString storedKey(const char* key)
    {
        return common::VarGet(QString::fromLatin1(key), stored("Variables").toString());
    }
    int loggedWithCode(int code) const
    {
        int n = 0;
        for (const auto& l : logged)
            n += l.code == code;
        return n;
    }
    QString lang(int n) const { return QStringLiteral("[Modul_price_form %1]").arg(n); }
};

}  // namespace vx::test

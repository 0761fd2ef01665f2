/*
 * Sets up offer 12 with two modules, a small price list and services that record what a window
 * logs and asks. The window model and the fake host share one ProgramState: the model puts the
 * edited fields there, the host saves the record from there and puts the saved record back. Tests
 * steer the outcome through the host's switches and the prepared answer, then compare the tables
 * and the call counters.
 */
#pragma once
// A program state over temporary offers and configuration databases, an
// offer window model over it, and a module host that stores the offer row
// the way the module save does and can be told to fail or to be locked.

#include "common/program_state.h"
#include "database/structure_source.h"
#include "offers/offer_record.h"
#include "offers/windows/offer_window_model.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "common/user_settings.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace vx::test {

// Keeps references to the state and the settings, so both have to outlive it.
struct FakeModuleHost : offers::OfferModuleHost {
    common::ProgramState& st;
    common::UserSettings& settings;
    bool locked = false;
    bool saveFails = false;        // the module save writes, then fails
    std::function<void()> duringSave;  // what the save does meanwhile (the window's reload)
    int saves = 0, offerSaves = 0, recoveryCopies = 0, reprices = 0;
    // Starts at a value that is neither 0 nor 1, so a test can tell that no flag was set.
    int16_t lockFlag = -5;

    FakeModuleHost(common::ProgramState& s, common::UserSettings& u) : st(s), settings(u) {}

    // Saves a copy of the record and the scheme under the current offer and module numbers. The
    // record is copied back whatever the result, so changes the save makes to it reach the program
    // state.
    offers::OfferSave storeOffer()
    {
        model::StorageContext ctx{*st.OffersDb, st.OffersDb.get(), settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        model::ModuleSession s;
        s.record.Offerta_id = st.CurOfferId;
        s.record.Modul_id = st.CurModulId;
        s.offer = st.OfferRec;
        s.scheme = st.OfferPriceScheme;
        const auto r = offers::Offerta_propertis_save(ctx, s);
        st.OfferRec = s.offer;
        return r;
    }
    bool moduleLocked() const override { return locked; }
    bool saveModule() override
    {
        ++saves;
        // Leaves a visible trace of the module save: m2_fix goes up by one for the open module,
        // and a test can see whether that write lasted.
        st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET m2_fix = m2_fix + 1 WHERE Offerta_id = ? AND Modul_id = ?"),
                             {st.CurOfferId, st.CurModulId});
        storeOffer();
        // Runs when the rows are written but the caller has not had its answer yet.
        if (duringSave)
            duringSave();
        // A failure is reported after the writes were made, so it is up to the caller to undo
        // them.
        return !saveFails;
    }
    // Stores the offer without touching the module's row, unlike saveModule.
    offers::OfferSave saveOfferRecord() override
    {
        ++offerSaves;
        return storeOffer();
    }
    void saveRecoveryCopy() override { ++recoveryCopies; }
    bool repriceOffer() override
    {
        ++reprices;
        return true;
    }
    void setModuleLockFlag(int16_t f) override { lockFlag = f; }
};

struct OfferWindowFixture {
    // Declared first and so destroyed last: the settings file and both databases lie in this
    // directory and are closed before it is removed.
    QTemporaryDir dir;
    common::ProgramState st;
    settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    common::UserSettings settings{store, nullptr};
    FakeModuleHost host{st, settings};
    QList<QPair<QString, int>> logged;
    QList<QString> asked;
    int answer = ui::vbOK;
    offers::OfferWindowServices services;

    OfferWindowFixture()
    {
        // Makes number texts independent of the machine's locale. The setting belongs to no
        // object, so the destructor has to clear it for later tests.
        vb::setDecimalSeparatorOverride(u'.');
        st.OffersDb = makeDb(database::DbKind::Offers, QStringLiteral("Offers.mdb"));
        st.ConfigDb = makeDb(database::DbKind::Config, QStringLiteral("Config.mdb"));
        st.CurrencyText = QStringLiteral("EUR");
        st.CurOfferId = 12;
        st.CurModulId = 1;
        // Module 2 counts twice, so the base prices give 100 + 2 x 50 = 200, the sum behind the
        // totals in the tests.
        st.OffersDb->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count, Base_profiles_price) "
                                            "VALUES (12, 1, 1, 100), (12, 2, 2, 50)"));
        st.OffersDb->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, Add_money) VALUES (12, 'Before', 3)"));
        // Crane is 120 with no currency named; Usd is 10 USD, worth 5 at the relation 0.5.
        st.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, Price, money) VALUES ('Crane', '120', ''), ('Usd', '10', 'USD')"));
        st.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES ('USD', 0.5)"));
        // The record is filled by hand and not read from the row above, so the two have to be
        // changed together.
        st.OfferRec.Client_name = QStringLiteral("Before");
        st.OfferRec.Add_money = 3;
        st.OfferPriceScheme.Name = QStringLiteral("Retail");
        st.OfferPriceScheme.Const.Mat = QStringLiteral("PR");
        services.state = &st;
        services.log = [this](const QString& t, int32_t code) { logged << qMakePair(t, int(code)); };
        services.langText = [](const QString& w, int n) -> QString { return QStringLiteral("%1#%2").arg(w).arg(n); };
        // The question is kept and the prepared answer returned, so no dialog opens.
        services.ask = [this](const QString& q, int, int) {
            asked << q;
            return answer;
        };
        services.host = &host;
    }
    ~OfferWindowFixture() { vb::setDecimalSeparatorOverride(QChar()); }

    std::unique_ptr<db::Database> makeDb(database::DbKind kind, const QString& name)
    {
        const QString path = dir.filePath(name);
        database::createEmptyDatabase(kind, path);
        return db::Database::open(path);
    }
    // Everything OK may write.
    std::vector<std::string> stored()
    {
        std::vector<std::string> out;
        for (const char* t : {"Modul_propertis", "Offerta_propertis", "AddCostsList"}) {
            // Sorting by the first two columns gives two readings the same row order, so they can
            // be compared as lists.
            auto rs = st.OffersDb->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)),
                                                 db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                // A Null and an empty text look the same here.
                for (int i = 0; i < rs->fieldCount(); ++i)
                    cells << rs->value(i).toString();
                out.push_back(std::string(t) + ":" + cells.join(u'|').toStdString());
            }
        }
        return out;
    }
    QString scalar(const QString& sql) { return st.OffersDb->scalar(sql).toString(); }
};

}  // namespace vx::test

#pragma once
// A Config.mdb with the demo catalogue, a program state over it, and the
// windows' services recording what they log, ask and store.

#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"
#include "pricing/windows/window_services.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::test {

// Records the calls into the offer window in their order.
struct FakeOfferWindow : vx::pricing::OfferWindowCalls {
    QStringList calls;
    vx::common::ProgramState* state = nullptr;
    QString schemeAtLoad;  // the offer scheme's name when the window loaded itself
    void Form_Load() override
    {
        calls << QStringLiteral("Form_Load");
        schemeAtLoad = state->OfferPriceScheme.Name;
    }
    void Gen_Price_Command_Click() override { calls << QStringLiteral("Gen_Price_Command_Click"); }
    void OK_Command_Click() override { calls << QStringLiteral("OK_Command_Click"); }
};

struct Logged {
    QString text;
    int code = 0;
    bool operator==(const Logged&) const = default;
};

inline void PrintTo(const Logged& l, std::ostream* os) { *os << "{\"" << l.text.toStdString() << "\", " << l.code << "}"; }

class PricingWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.ConfigDbPath = dir.filePath(QStringLiteral("Config.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Config, state.ConfigDbPath);
        state.ConfigDb = vx::db::Database::open(state.ConfigDbPath);
        state.CurrencyText = QStringLiteral("EUR");
        offer.state = &state;
    }

    vx::pricing::PricingWindowServices services(bool withOfferWindow = true)
    {
        vx::pricing::PricingWindowServices s;
        s.state = &state;
        s.log = [this](const QString& text, int32_t code) { logged.append({text, code}); };
        // A language text reads as its window and number: "Adm_money_Form#9".
        s.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
        s.dialogs = &dialogs;
        s.saveStatusSetting = [this](const QString& key, const QVariant& v) { saved.insert(key, v); };
        s.offerWindow = withOfferWindow ? &offer : nullptr;
        return s;
    }

    // Re-opens Config.mdb read-only, so that every write fails.
    void makeConfigReadOnly()
    {
        state.ConfigDb.reset();
        state.ConfigDb = vx::db::Database::open(state.ConfigDbPath, vx::db::Database::OpenMode::ReadOnly);
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        return state.ConfigDb->scalar(sql, params);
    }
    int count(const QString& table)
    {
        return state.ConfigDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    QTemporaryDir dir;
    vx::common::ProgramState state;
    vx::ui::ScriptedDialogs dialogs;
    FakeOfferWindow offer;
    QList<Logged> logged;
    QHash<QString, QVariant> saved;
};

// Where the offscreen flows keep their pictures.
QString screenshotPath(const QString& name);

}  // namespace vx::test

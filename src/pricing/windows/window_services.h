#pragma once
// What the price-scheme, currency and additional-cost windows need from the
// program: its state, the message log, the language texts, the question
// box, the per-user settings and (for the scheme window) the offer window.

#include "formula/formula.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace vx::common {
struct ProgramState;
}
namespace vx::db {
class Database;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::pricing {

// The calls the scheme window makes into the offer window. Until that window
// exists nobody implements them and the scheme window says so.
class OfferWindowCalls {
public:
    virtual ~OfferWindowCalls() = default;
    // Loads the offer window from OfferRec and OfferPriceScheme and prices it again.
    virtual void Form_Load() = 0;
    // Asks whether to save the offer and price its modules again.
    virtual void Gen_Price_Command_Click() = 0;
    // Takes the window's fields into OfferRec and saves the module and offer.
    virtual void OK_Command_Click() = 0;
};

struct PricingWindowServices {
    vx::common::ProgramState* state = nullptr;
    // LogMessage with an empty element text.
    std::function<void(const QString& message, int32_t code)> log;
    LangTextFunction langText;
    vx::ui::Dialogs* dialogs = nullptr;
    std::function<void(const QString& key, const QVariant& value)> saveStatusSetting;
    OfferWindowCalls* offerWindow = nullptr;

    void logMessage(const QString& message, int32_t code = 0) const
    {
        if (log)
            log(message, code);
    }
    QString text(const QString& form, int n) const { return langText ? langText(form, n) : QString(); }
};

// Whether a typed text is a plain number, written with either decimal
// separator and an optional sign; blanks around it are allowed.
bool isNumberText(const QString& text);

// All rows of a query, each as its column values.
QList<QVariantList> readRows(vx::db::Database& db, const QString& sql, const QVariantList& params = {});

}  // namespace vx::pricing

#pragma once
// The logic of the offer window Propertis_Offerta_Form: the open offer's
// fields, its price sheet, the production dates, the lock of its modules and
// its own extra charges; load, OK, recompute and lock. The window shows it;
// tests drive it without a display.

#include "offers/extra_charges.h"
#include "offers/offer_price_sheet.h"
#include "offers/offer_record.h"
#include "pricing/windows/window_services.h"

#include <QString>

#include <functional>
#include <optional>

namespace vx::common {
struct ProgramState;
}

namespace vx::offers {

// What the window needs of the module storage and the main window.
class OfferModuleHost {
public:
    virtual ~OfferModuleHost() = default;
    // The open module's lock (its lock_flag).
    virtual bool moduleLocked() const = 0;
    // Module > Save of the open module, which writes the offer record with
    // it. True when both were stored.
    virtual bool saveModule() = 0;
    // Offerta_propertis_save of the open offer.
    virtual OfferSave saveOfferRecord() = 0;
    // Modul_propertis_save: the recovery copy of module and offer.
    virtual void saveRecoveryCopy() = 0;
    // Calc_Offera_Price: prices and saves every unlocked module of the
    // offer. False when the program cannot (nothing done).
    virtual bool repriceOffer() = 0;
    // ModulLockFlag of the open module.
    virtual void setModuleLockFlag(int16_t flag) = 0;
};

struct OfferWindowServices {
    common::ProgramState* state = nullptr;
    std::function<void(const QString& message, int32_t code)> log;
    pricing::LangTextFunction langText;
    // MsgBoxOrLog: the answer, or silentAnswer when messages go to the log.
    std::function<int(const QString& message, int buttons, int silentAnswer)> ask;
    OfferModuleHost* host = nullptr;
};

class OfferWindowModel : public pricing::OfferWindowCalls {
public:
    static constexpr const char* kWindowName = "Propertis_Offerta_Form";

    explicit OfferWindowModel(OfferWindowServices services);

    // OfferWindowCalls.
    void Form_Load() override;
    void Gen_Price_Command_Click() override;
    void OK_Command_Click() override;

    // OK's outcome, for its callers and tests.
    enum class OkOutcome { Stored, StoredWithoutModule, OtherOffer, Refused, Failed };
    OkOutcome ok();

    // The price sheet again from the stored modules, for a module stored or
    // deleted elsewhere; the boxes, the charges and the correction being
    // typed stay, and the price follows them.
    void reloadSheet();

    // The lock box clicked by the user into newState (0 clear, 1 checked).
    void Check1_Click(int newState);

    // The controls' contents.
    QString caption;
    QString priceTabCaption;  // SSTab1 tab 0
    QString Offerta_id, Cr_day, Cr_month, Cr_year, Label2;
    QString L_cOffer_AdditionalAccessories;
    QString Client_name, Comment, TextEarnest, TextOfferPriceCorrec, Comment_add_money;
    QString notice;  // what the last OK could not store
    bool closeRequested = false;

    const OfferPriceSheet& sheet() const { return m_sheet; }
    ExtraCharges& charges() { return m_charges; }
    const ExtraCharges& charges() const { return m_charges; }
    // Add_money: the charges' total while editing, the offer's after a load.
    QString Add_money;
    // The charges' total into Add_money, and the price with it.
    void recalcCharges();
    // The price with the correction as typed, before OK stores it; a text
    // that reads as no number leaves the price as shown.
    void correctionTyped(const QString& typed);

    QString text(int n) const;
    const OfferWindowServices& services() const { return m_s; }

private:
    void log(const QString& message, int32_t code = 0) const;
    void showPrice();
    void fail(const char* routine, const QString& description);
    SheetContext sheetContext() const;
    void setPriceTab(bool withSeparator);
    // The charges grid into AddCostsList and their total into r (inside the
    // caller's transaction); throws when they could not be stored.
    void storeCharges(OfferRecord& r);
    // Re-pricing's first step: the charges grid and the offer record stored.
    bool storeChargesAndOffer();

    OfferWindowServices m_s;
    OfferPriceSheet m_sheet;
    ExtraCharges m_charges;
    // The correction typed and not stored yet; none: the offer's own.
    std::optional<double> m_typedCorrection;
    bool m_inOk = false;
};

}  // namespace vx::offers

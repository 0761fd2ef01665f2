/*
 * Holds the offer window's texts and carries out its load, OK, re-pricing and lock commands
 * against the shared ProgramState. Form_Load copies the open offer's record into public strings,
 * the user edits those, and ok() parses them back into the record and stores it with the charges
 * in one transaction. The displayed price comes from m_sheet, recalculated by recalcCharges while
 * charges or the correction are being typed. Since st.OfferRec is changed before the database
 * commits, both storing paths keep a copy and put it back on failure. The module host does the
 * actual saving and pricing of modules.
 */
#include "offers/windows/offer_window_model.h"

#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <optional>
#include <stdexcept>

namespace vx::offers {

namespace {

// The reading with a decimal point wins; the comma is tried when that one fails. An empty result
// means that neither reading gave a number, which callers must keep apart from a typed 0.
std::optional<double> typedNumber(const QString& typed)
{
    const QString t = typed.trimmed();
    if (auto n = common::parseNumber(t, u'.'))
        return n;
    return common::parseNumber(t, u',');
}

// A failure already logged by the step that failed.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

OfferWindowModel::OfferWindowModel(OfferWindowServices services) : m_s(std::move(services)) {}

QString OfferWindowModel::text(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kWindowName), n) : QString();
}

void OfferWindowModel::log(const QString& message, int32_t code) const
{
    if (m_s.log)
        m_s.log(message, code);
}

void OfferWindowModel::fail(const char* routine, const QString& description)
{
    log(QStringLiteral("Error ") + QLatin1String(kWindowName) + QLatin1String(routine) + description, 0);
}

// Built anew for each use, so a database or currency changed in the state is picked up by the next
// showPrice. Without an open Config database the charge currencies start from the offer currency's
// text alone.
SheetContext OfferWindowModel::sheetContext() const
{
    SheetContext c;
    common::ProgramState& st = *m_s.state;
    c.offersDb = st.OffersDb.get();
    c.langText = m_s.langText;
    c.log = m_s.log;
    c.CurrencyText = st.CurrencyText;
    c.decimalSeparator = vb::decimalSeparator();
    c.currencies = st.ConfigDb ? model::ChargeCurrencies::load(*st.ConfigDb, st.CurrencyText)
                               : model::ChargeCurrencies(st.CurrencyText);
    return c;
}

// With withSeparator the " - " is added even when the scheme has no name; Form_Load passes false
// and so shows the bare caption for an offer without a scheme.
void OfferWindowModel::setPriceTab(bool withSeparator)
{
    const QString name = m_s.state->OfferPriceScheme.Name;
    priceTabCaption = text(70);
    if (withSeparator || !name.isEmpty())
        priceTabCaption += QStringLiteral(" - ") + name;
}

// Rebuilds m_sheet from the stored data and overwrites Add_money and Comment_add_money with the
// sheet's values. A caller that must keep a typed comment has to save it around this call, as
// reloadSheet does.
void OfferWindowModel::showPrice()
{
    common::ProgramState& st = *m_s.state;
    Offerta_Show_Price(sheetContext(), st.CurOfferId, st.OfferRec, st.OfferPriceScheme, m_sheet);
    Add_money = m_sheet.Add_money;
    Comment_add_money = m_sheet.Comment_add_money;
    // The box still shows the correction typed: so does the price.
    if (m_typedCorrection)
        recalcCharges();
}

void OfferWindowModel::reloadSheet()
{
    // Inside OK the module save reloads the window: OK shows the sheet itself.
    if (m_inOk)
        return;
    const QString comment = Comment_add_money;
    showPrice();
    Comment_add_money = comment;
    // showPrice has already recalculated when a correction is typed, so this covers the remaining
    // case: edited charges whose total the sheet, made from stored data, does not include.
    if (m_charges.edited() && !m_typedCorrection)
        recalcCharges();
}

// Add_money is refreshed even for a marked offer; the price alone is skipped. Example: a record
// with Add_money 150 and no priced rows is shown with 150 until the grid is edited, after which
// the grid's total counts, even if it is 0.
void OfferWindowModel::recalcCharges()
{
    Add_money = m_charges.totalText();
    // A marked offer shows no price.
    if (m_sheet.PriceBackColour == kErrorColour)
        return;
    try {
        const common::ProgramState& st = *m_s.state;
        // An offer kept with extra money but no charge rows (an earlier
        // version's) keeps its figure until charges are typed.
        const double charges =
            m_charges.priced() || m_charges.edited() ? m_charges.total() : st.OfferRec.Add_money;
        showFinalPrice(m_sheet, charges, m_typedCorrection.value_or(st.OfferRec.Offerta_PriceCorrPr));
    } catch (const std::exception& e) {
        fail("  CalcAddCosts - ", QString::fromUtf8(e.what()));
    }
}

// Returning to the stored text drops the typed value, so the price follows the record again.
// Unreadable text, such as a half-typed number, leaves both the last typed value and the price
// alone.
void OfferWindowModel::correctionTyped(const QString& typed)
{
    const double stored = m_s.state->OfferRec.Offerta_PriceCorrPr;
    // The stored text stands for the stored number with every digit it has.
    if (typed == vb::Str(stored))
        m_typedCorrection.reset();
    else if (const auto n = typedNumber(typed))
        m_typedCorrection = *n;
    else
        return;
    recalcCharges();
}

void OfferWindowModel::Form_Load()
{
    // The module save inside OK reloads the window: OK shows the sheet itself
    // once everything is stored.
    if (m_inOk)
        return;
    try {
        common::ProgramState& st = *m_s.state;
        const OfferRecord& r = st.OfferRec;
        caption = text(1) + u' ' + QString::number(st.CurOfferId);
        Offerta_id = QString::number(st.CurOfferId);
        Client_name = r.Client_name;
        Cr_year = QString::number(r.Offerta_cr_year);
        Cr_month = QString::number(r.Offerta_cr_month);
        Cr_day = QString::number(r.Offerta_cr_day);
        Comment = r.comment;
        TextEarnest = vb::Str(r.Offerta_Earnest);
        TextOfferPriceCorrec = vb::Str(r.Offerta_PriceCorrPr);
        // Must be cleared before showPrice below, which would otherwise price the newly loaded
        // offer with a correction typed for the earlier one.
        m_typedCorrection.reset();
        L_cOffer_AdditionalAccessories = text(r.Offerta_OutAditionalAccessories != 0 ? 107 : 106);
        Label2 = text(54) + QStringLiteral(": ") + r.moddate;
        Comment_add_money = r.Comment_add_money;
        notice.clear();
        closeRequested = false;
        // Handed over at each load because these are raw pointers and a currency text taken from
        // the state as it is now; load() needs them in place.
        m_charges.setServices({st.OffersDb.get(), st.ConfigDb.get(), st.CurrencyText, m_s.log});
        m_charges.load(st.CurOfferId);
        recalcCharges();
        showPrice();
        setPriceTab(false);
    } catch (const std::exception& e) {
        fail("  Form_Load - ", QString::fromUtf8(e.what()));
    }
}

void OfferWindowModel::OK_Command_Click()
{
    ok();
}

OfferWindowModel::OkOutcome OfferWindowModel::ok()
{
    common::ProgramState& st = *m_s.state;
    st.CurAction = common::makeCurAction(QStringLiteral("PropertiesOfferOK"));
    // The destructor clears CurAction on every way out of ok(), early returns and exceptions
    // included.
    struct ClearAction {
        common::ProgramState& st;
        ~ClearAction() { st.CurAction.clear(); }
    } clearAction{st};

    // Offerta_id is the number the boxes were filled for. If it reads 12 while the state has moved
    // on to offer 15, storing would put offer 12's texts into offer 15, so the window just asks to
    // close.
    if (common::ValNum(Offerta_id) != st.CurOfferId) {
        closeRequested = true;
        return OkOutcome::OtherOffer;
    }
    // A number field that holds no number stops OK before anything is stored.
    const std::pair<const QString*, int> numbers[] = {{&TextEarnest, 96}, {&TextOfferPriceCorrec, 104}};
    double values[2] = {0, 0};
    // Both boxes are parsed before the record is touched: values[0] is the earnest, values[1] the
    // correction. The second number in each pair is the text used to name the field in the log.
    for (int i = 0; i < 2; ++i) {
        const auto n = typedNumber(*numbers[i].first);
        if (!n) {
            log(ExtraCharges::notANumber(text(numbers[i].second).trimmed(), *numbers[i].first), 0);
            return OkOutcome::Refused;
        }
        values[i] = *n;
    }

    // Rolling back the transaction restores the database but not the record in memory, hence this
    // copy.
    const OfferRecord before = st.OfferRec;
    bool moduleSaved = true;
    // While set, Form_Load and reloadSheet return at once, so a reload triggered by the save
    // cannot overwrite the boxes being stored. It has to be reset on both the failure and the
    // success path, or the window would stop reloading.
    m_inOk = true;
    try {
        if (!st.OffersDb)
            throw std::runtime_error("The offers database is not open");
        if (!m_s.host)
            throw std::runtime_error("The module storage is not available");
        auto t = st.OffersDb->transaction();
        OfferRecord& r = st.OfferRec;
        // Comes before the record is saved, because it puts the charges' new total into
        // r.Add_money.
        storeCharges(r);
        r.Client_name = Client_name.left(50);
        r.Comment_add_money = Comment_add_money.left(100);
        r.comment = Comment;
        // A number shown as stored keeps every digit it has.
        if (TextEarnest != vb::Str(r.Offerta_Earnest))
            r.Offerta_Earnest = values[0];
        if (TextOfferPriceCorrec != vb::Str(r.Offerta_PriceCorrPr))
            r.Offerta_PriceCorrPr = values[1];
        if (m_s.host->moduleLocked()) {
            // The lock guards the module only: the offer's own data is stored.
            moduleSaved = false;
            if (m_s.host->saveOfferRecord() == OfferSave::Refused)
                throw StepFailed("the offer record was not stored");
        } else if (!m_s.host->saveModule()) {
            throw StepFailed("the module was not stored");
        }
        t.commit();
    } catch (const std::exception& e) {
        m_inOk = false;
        // The transaction object went out of scope before this handler started, so the charges are
        // reread from the rolled-back rows. The record is restored ahead of recalcCharges, which
        // reads it. The text boxes and a typed correction stay, while unsaved charge rows give way
        // to the stored ones.
        st.OfferRec = before;
        m_charges.load(st.CurOfferId);
        recalcCharges();
        fail("  OK_Command_Click - ", QString::fromUtf8(e.what()) + QStringLiteral("; nothing was stored"));
        notice = QStringLiteral("Nothing was stored");
        return OkOutcome::Failed;
    }
    m_inOk = false;
    // The record now holds the correction, so the typed one is dropped before showPrice prices
    // from the stored data. The recovery copy follows the commit and therefore holds the stored
    // state.
    m_typedCorrection.reset();
    m_charges.load(st.CurOfferId);
    showPrice();
    m_s.host->saveRecoveryCopy();
    setPriceTab(true);
    if (!moduleSaved) {
        notice = QStringLiteral("The module is locked and was not saved; the offer and its extra charges were");
        log(notice, 5000);
        return OkOutcome::StoredWithoutModule;
    }
    notice.clear();
    return OkOutcome::Stored;
}

void OfferWindowModel::storeCharges(OfferRecord& r)
{
    // Charges stored as they were give the extra money as stored.
    const bool edited = m_charges.edited();
    if (!m_charges.save())
        throw StepFailed("the extra charges were not stored");
    if (edited)
        r.Add_money = vb::Round(m_charges.total(), 2);
}

// Needs m_s.host to be set, which Gen_Price_Command_Click checks first. Only the charges and their
// comment are taken from the window: client, earnest and correction stay as typed until OK. False
// tells the caller not to re-price.
bool OfferWindowModel::storeChargesAndOffer()
{
    // The prices take the charges as the grid shows them, typed or not yet
    // stored; they are stored with the offer record, or neither is.
    common::ProgramState& st = *m_s.state;
    const OfferRecord before = st.OfferRec;
    bool chargesRead = false;  // the grid reread inside the transaction
    try {
        if (!st.OffersDb)
            throw std::runtime_error("The offers database is not open");
        auto t = st.OffersDb->transaction();
        storeCharges(st.OfferRec);
        chargesRead = true;
        st.OfferRec.Comment_add_money = Comment_add_money.left(100);
        if (m_s.host->saveOfferRecord() == OfferSave::Refused)
            throw StepFailed("the offer record was not stored");
        t.commit();
    } catch (const std::exception& e) {
        st.OfferRec = before;
        // A grid reread from rows now rolled back would not match the table;
        // a grid that was never written keeps what the user typed.
        if (chargesRead) {
            m_charges.load(st.CurOfferId);
            recalcCharges();
        }
        fail("  Gen_Price_Command_Click - ", QString::fromUtf8(e.what()) + QStringLiteral("; nothing was re-priced"));
        notice = QStringLiteral("Nothing was re-priced");
        return false;
    }
    m_charges.load(st.CurOfferId);
    recalcCharges();
    notice.clear();
    return true;
}

void OfferWindowModel::Gen_Price_Command_Click()
{
    try {
        // Without an `ask` callback the answer is OK, so re-pricing goes ahead unattended;
        // Check1_Click defaults to No instead.
        const int answer = m_s.ask ? m_s.ask(text(44), ui::vbOKCancel, ui::vbOK) : ui::vbOK;
        if (answer != ui::vbOK)
            return;
        if (!m_s.host)
            throw std::runtime_error("The module storage is not available");
        if (!storeChargesAndOffer())
            return;
        // A failed re-pricing is logged by the re-pricing itself.
        m_s.host->repriceOffer();
        // The sheet is read again after the host has priced the modules, and the caption then
        // names the scheme in use.
        showPrice();
        setPriceTab(true);
    } catch (const std::exception& e) {
        fail("  Gen_Price_Command_Click - ", QString::fromUtf8(e.what()));
    }
}

// Writes the flag into every module of the offer, all or none. Any newState other than 1 counts as
// unlocking, and the question asked differs for the two directions.
void OfferWindowModel::Check1_Click(int newState)
{
    common::ProgramState& st = *m_s.state;
    const int flag = newState == 1 ? 1 : 0;
    const int answer = m_s.ask ? m_s.ask(text(flag ? 52 : 51), ui::vbYesNo, ui::vbNo) : ui::vbNo;
    if (answer != ui::vbYes)
        return;  // the box keeps the state the sheet gave it
    try {
        if (!st.OffersDb)
            throw std::runtime_error("The offers database is not open");
        int modules = 0;
        {
            auto t = st.OffersDb->transaction();
            auto rs = st.OffersDb->openRecordset(
                QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
                db::RecordsetType::Snapshot, {st.CurOfferId});
            for (; !rs->eof(); rs->moveNext()) {
                const QVariant v = rs->value(1);
                const QString vars = common::isNull(v) ? QString() : v.toString();
                // The flag is one entry in the module's Variables text, so the new text is built
                // from the row's current one; a NULL starts from an empty text.
                st.OffersDb->execute(
                    QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                    {common::VarSet(QStringLiteral("lock_flag"), flag, vars), st.CurOfferId, rs->value(0)});
                ++modules;
            }
            t.commit();
        }
        // Reached after the commit, so a failed update leaves the open module's flag and the box
        // as they were. An offer without modules changes neither. The host must be told because
        // ok() asks it, not the table, whether the module is locked.
        if (modules > 0) {
            if (m_s.host)
                m_s.host->setModuleLockFlag(int16_t(flag));
            m_sheet.Check1 = flag;
        }
    } catch (const std::exception& e) {
        fail("  Check1_MouseUp - ", QString::fromUtf8(e.what()));
    }
}

}  // namespace vx::offers

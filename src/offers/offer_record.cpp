/*
 * Keeps the open offer in step with its database row: saving and loading it, starting a new one,
 * answering lock questions and fetching a price scheme. Save, load and new work on copies and
 * assign them to the session once the database reads and writes before that point have succeeded,
 * then have the offer shown. Their exceptions end as a log line instead of reaching the caller.
 * Both lock queries share one row test but treat failure differently: one answers locked, the
 * other throws.
 */
#include "offers/offer_record.h"

#include "common/key_value_text.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "formula/price_scheme.h"

#include <cmath>

namespace vx::offers {

namespace {

void log(const StorageContext& ctx, const QString& text, int32_t code = 0)
{
    // Without a log function the line is dropped, so the return value is then the one sign of
    // failure.
    if (ctx.log)
        ctx.log(model::LogLine{text, QString(), code, true});
}

// The routine text brings its own blanks and dash: "  Offer_propertis_save - " gives "Error
// Propertis_Offerta_Form  Offer_propertis_save - " and then the exception's text.
QString failure(const char* routine, const std::exception& e)
{
    return QStringLiteral("Error ") + QLatin1String(kOfferWindow) + QLatin1String(routine) +
           QString::fromUtf8(e.what());
}

class NotOpen : public std::runtime_error {
public:
    NotOpen() : std::runtime_error("The offers database is not open") {}
};

// Called inside the callers' try blocks, so a database that is not open becomes their ordinary
// logged failure.
db::Database& offersOf(const StorageContext& ctx)
{
    if (!ctx.offersDb)
        throw NotOpen();
    return *ctx.offersDb;
}

}  // namespace

bool lockFlagLocks(const QVariant& lockFlag)
{
    const double v = common::ValNum(lockFlag);
    // The finite test comes first, so infinity or NaN never reaches the rounding and does not
    // lock. 0.4 rounds to 0 and leaves open; 1.5 rounds to 2 and locks.
    return std::isfinite(v) && vb::Round(v) != 0;
}

OfferSave Offerta_propertis_save(StorageContext& ctx, ModuleSession& s)
{
    try {
        db::Database& offers = offersOf(ctx);
        // Counted before the test for offer 0, so offer 0 without modules returns NoModules
        // silently, and with modules it is logged and refused.
        const int modules = offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"),
                                          {s.CurOfferId()})
                                .toInt();
        if (modules == 0)
            return OfferSave::NoModules;
        if (s.CurOfferId() == 0) {
            log(ctx, QStringLiteral("Error Offer 0"));
            return OfferSave::Refused;
        }
        OfferRecord rec;
        bool written = false;
        {
            // The offer's charges count at today's rates from this save on.
            ModuleSession todays = s;
            // Taken on the copy and ahead of the transaction; the result decides whether the
            // charges are also fixed inside it, so that fixing and the offer's row are committed
            // together.
            const bool chargesUnfixed = model::takeTodaysCharges(ctx, offers, todays, false);
            auto t = offers.transaction();
            if (chargesUnfixed)
                model::fixTodaysCharges(ctx, offers, todays, false);
            rec = model::saveOfferRow(ctx, offers, todays, false, &written);
            t.commit();
        }
        // Only the offer record comes back from the copy, and only after the commit; an exception
        // before this point leaves the session as it was.
        s.offer = rec;
        // A row stored as it is was saved by no one now.
        if (written)
            ctx.settings.SaveStatusSetting(QStringLiteral("Formula"), s.scheme.Name);
        model::showOffer(ctx, s, 45);
        return OfferSave::Saved;
    } catch (const std::exception& e) {
        log(ctx, failure("  Offer_propertis_save - ", e));
        return OfferSave::Refused;
    }
}

bool Offerta_propertis_load(StorageContext& ctx, ModuleSession& s, int32_t offerId)
{
    try {
        db::Database& offers = offersOf(ctx);
        auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = ?"),
                                       db::RecordsetType::Snapshot, {offerId});
        if (rs->eof()) {
            log(ctx, QStringLiteral("Error load modul propertis!"));
            return false;
        }
        OfferRecord rec = s.offer;  // the price sheet's fields are not the row's
        OfferPriceScheme scheme;
        // Starts as the requested number; readOfferRow may replace it, and the session takes
        // whatever it holds afterwards.
        int32_t id = offerId;
        model::readOfferRow(*rs, rec, scheme, id);
        s.record.Offerta_id = id;
        s.offer = rec;
        s.scheme = scheme;
        model::showOffer(ctx, s, 46);
        return true;
    } catch (const std::exception& e) {
        log(ctx, failure("  Offer propertis_load - ", e));
        return false;
    }
}

void Offerta_Propertis_New(StorageContext& ctx, ModuleSession& s, db::Database* configDb)
{
    try {
        // The date is read once, so year, month and day belong to the same day even around
        // midnight. The context's clock wins over the system's when it is set.
        const QDate today = (ctx.now ? ctx.now() : QDateTime::currentDateTime()).date();
        // Starting from the open offer, every field not reset below carries over into the new one.
        OfferRecord rec = s.offer;
        rec.Client_name.clear();
        rec.Offerta_cr_year = int16_t(today.year());
        rec.Offerta_cr_month = int16_t(today.month());
        rec.Offerta_cr_day = int16_t(today.day());
        rec.Add_money = 0;
        rec.Comment_add_money.clear();
        rec.Offerta_Earnest = 0;
        rec.Offerta_OutAditionalAccessories =
            vb::CInt(common::ValNum(ctx.settings.GetStatusSetting(QStringLiteral("OutAditionalAccessories"), 0)));
        rec.Offerta_PriceCorrPr = 0;
        rec.comment.clear();
        rec.Formula = ctx.settings.GetStatusSetting(QStringLiteral("Formula"), QString()).toString();
        // LoadOpM logs its own failures and returns an empty scheme, so the new offer still starts
        // then, with the setting's name kept in Formula.
        OfferPriceScheme scheme = LoadOpM(ctx, configDb, rec.Formula);
        s.offer = rec;
        s.scheme = scheme;
        model::showOffer(ctx, s, 47);
    } catch (const std::exception& e) {
        log(ctx, failure(" Offer Propertis_New - ", e));
    }
}

namespace {

// The lock query itself: no row, false; an empty lock_flag, true. Throws
// when the record cannot be read.
bool offerRowLocked(db::Database& offersDb, int32_t offerId)
{
    auto rs = offersDb.openRecordset(QStringLiteral("SELECT lock_flag FROM Offerta_propertis WHERE Offerta_id = ?"),
                                     db::RecordsetType::Snapshot, {offerId});
    if (rs->eof())
        return false;
    const QVariant v = rs->value(0);
    // Must precede lockFlagLocks, which reads an empty text as 0 and would report the row as open.
    if (common::isNull(v) || v.toString().trimmed().isEmpty())
        return true;
    return lockFlagLocks(v);
}

}  // namespace

bool Offerta_Locked(db::Database* offersDb, const QString& offerId)
{
    if (!offersDb)
        return true;
    const QString t = offerId.trimmed();
    // The point is tried first as decimal separator, the comma only when that fails.
    std::optional<double> n = common::parseNumber(t, u'.');
    if (!n)
        n = common::parseNumber(t, u',');
    // Checked before CLng so the value fits 32 bits. The bound is symmetric, so -2147483648 also
    // counts as locked.
    if (!n || !std::isfinite(*n) || std::abs(*n) > 2147483647.0)
        return true;
    try {
        return offerRowLocked(*offersDb, vb::CLng(*n));
    } catch (const std::exception&) {
        // Failing to read means locked here, unlike in storedModulesLock, which passes the
        // exception on.
        return true;
    }
}

StoredLock storedModulesLock(db::Database* offersDb, int32_t offerId, int32_t modulId, ModuleChange change)
{
    if (!offersDb)
        throw NotOpen();
    // A record that cannot be read is no lock: the caller tells the failure.
    if (offerRowLocked(*offersDb, offerId))
        return StoredLock::Offer;
    auto rs = offersDb->openRecordset(
        QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis WHERE Offerta_id = ?"),
        db::RecordsetType::Snapshot, {offerId});
    // Module number 0 means the whole offer only for Delete; for Write it is compared like any
    // other number.
    const bool wholeOffer = change == ModuleChange::Delete && modulId == 0;
    // The counts serve the rule after the loop. Writing unstored module 7 to an offer with 3
    // modules, all 3 locked, gives Module; with 2 locked it gives None. An offer without modules
    // needs the test for more than 0, since 0 == 0 would otherwise bar its first module.
    int modules = 0, locked = 0;
    bool targetStored = false;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant v = rs->value(1);
        // A module's flag sits inside its Variables text, not in a column of its own; Null is
        // searched as an empty text.
        const bool isLocked =
            lockFlagLocks(common::VarGet(QStringLiteral("lock_flag"), common::isNull(v) ? QString() : v.toString()));
        ++modules;
        locked += isLocked;
        if (rs->value(0).toInt() == modulId) {
            targetStored = true;
            if (isLocked)
                return StoredLock::Module;
        }
        if (wholeOffer && isLocked)
            return StoredLock::Module;
    }
    // A new module would change the price of an offer locked as a whole.
    if (change == ModuleChange::Write && !targetStored && modules > 0 && locked == modules)
        return StoredLock::Module;
    return StoredLock::None;
}

int storedLockText(StoredLock lock)
{
    switch (lock) {
    case StoredLock::Offer: return 17;
    case StoredLock::Module: return 24;
    case StoredLock::None: break;
    }
    return 0;
}

OfferPriceScheme LoadOpM(StorageContext& ctx, db::Database* configDb, const QString& name)
{
    // Declared outside the try so that the handler can return it too.
    OfferPriceScheme fresh;
    try {
        if (!configDb)
            throw std::runtime_error("Config.mdb is not open");
        auto rs = configDb->openRecordset(
            QStringLiteral("SELECT formula_name, Formula_comment, Variables FROM formuli WHERE formula_name = ?"),
            db::RecordsetType::Snapshot, {name});
        if (rs->eof()) {
            log(ctx, QStringLiteral("Formula ") + name + QStringLiteral(" not found!"), 1104);
            return fresh;
        }
        auto text = [&rs](int i) {
            const QVariant v = rs->value(i);
            return common::isNull(v) ? QString() : v.toString();
        };
        OfferPriceScheme s = pricing::priceSchemeFromRow(text(0), text(1), text(2));
        // Set after the row is parsed, so it overrides whatever the stored text gave.
        s.AdditionalAccess = 0;
        return s;
    } catch (const std::exception& e) {
        log(ctx, failure(" LoadOpM - ", e));
        return fresh;
    }
}

}  // namespace vx::offers

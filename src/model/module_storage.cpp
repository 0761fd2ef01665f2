#include "model/module_storage.h"

#include "model/charge_money.h"
#include "model/additional_costs.h"
#include "common/message_log.h"

#include "common/key_value_text.h"
#include "common/stored_holds.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "model/undo_snapshots.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vx::model {

namespace {

const QString kMain = QStringLiteral("Main");
const QString kWorking = QStringLiteral("Working_table");

// A refusal with its own text (no database failure behind it).
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString& text) : std::runtime_error(text.toStdString()) {}
};

void logError(const StorageContext& ctx, const QString& text, int32_t code = 0)
{
    if (ctx.log)
        ctx.log(LogLine{text, QString(), code, true});
}

QString lang(const StorageContext& ctx, const QString& window, int n)
{
    return ctx.langText ? ctx.langText(window, n) : QString();
}

QDateTime now(const StorageContext& ctx)
{
    return ctx.now ? ctx.now() : QDateTime::currentDateTime();
}

// One procedure's failure line: "Error Name: " + " - " + description.
QString failureLine(const char* name, const std::exception& e)
{
    return QStringLiteral("Error %1:  - %2").arg(QString::fromLatin1(name), QString::fromStdString(e.what()));
}

db::Database& offersOf(const StorageContext& ctx)
{
    if (!ctx.offersDb)
        throw Refused(QStringLiteral("The offers database is not open"));
    return *ctx.offersDb;
}

QStringList columnNames(db::Database& d, const QString& table)
{
    QStringList names;
    for (const auto& f : d.tableDef(table).fields)
        names << f.name;
    return names;
}

// Rows of a query as values in the order of names (read by name).
std::vector<QVariantList> readRows(db::Database& d, const QString& sql, const QVariantList& params,
                                   const QStringList& names)
{
    std::vector<QVariantList> rows;
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot, params);
    std::vector<int> index;
    index.reserve(names.size());
    for (const auto& n : names) {
        const int i = rs->fieldIndex(n);
        if (i < 0)
            throw db::DbError(db::DbError::Kind::NoSuchField, QStringLiteral("Item not found in this collection: %1").arg(n));
        index.push_back(i);
    }
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i : index)
            row << rs->value(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString insertSql(const QString& table, const QStringList& names)
{
    QStringList quoted, marks;
    for (const auto& n : names) {
        quoted << db::sqlName(n);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + db::sqlName(table) + QStringLiteral(" (") + quoted.join(u',') +
           QStringLiteral(") VALUES (") + marks.join(u',') + u')';
}

void showModule(StorageContext& ctx, const ModuleSession& s)
{
    if (!ctx.display)
        return;
    ctx.display->setStatusText(2, lang(ctx, QStringLiteral("File"), 1) + QString::number(s.CurModulId()));
    ctx.display->setDrawCaption(moduleCaption(ctx.langText, s.CurOfferId(), s.CurModulId()));
}

}  // namespace

void showOffer(StorageContext& ctx, const ModuleSession& s, int textNumber)
{
    if (!ctx.display)
        return;
    ctx.display->setStatusText(1, lang(ctx, QStringLiteral("Propertis_Offerta_Form"), textNumber) +
                                      QString::number(s.CurOfferId()));
    ctx.display->setDrawCaption(moduleCaption(ctx.langText, s.CurOfferId(), s.CurModulId()));
}

namespace {

// StatusBarRefresh: panel 10 shows the dimension display; other values leave it.
void StatusBarRefresh(StorageContext& ctx, int16_t drawDimensions)
{
    static const int kPicture[3] = {3, 1, 2};
    if (ctx.display && drawDimensions >= 0 && drawDimensions <= 2)
        ctx.display->setDimensionPicture(kPicture[drawDimensions]);
}

}  // namespace

void showModuleState(StorageContext& ctx, const ModuleSession& s)
{
    if (!ctx.display)
        return;
    if (s.CurOfferId() > 0 && s.CurModulId() > 0) {
        showOffer(ctx, s, 46);
        StatusBarRefresh(ctx, s.record.Draw_Dimensions);
        showModule(ctx, s);
    } else {
        ctx.display->setDrawCaption(lang(ctx, QStringLiteral("Draw_Form"), 1));
    }
}

namespace {

int16_t settingInt16(StorageContext& ctx, const QString& key, int def)
{
    const QVariant v = ctx.settings.GetStatusSetting(key, def);
    const QString text = v.toString().trimmed();
    if (!common::parseEitherNumber(text))
        throw Refused(QStringLiteral("The setting %1 is not a number: %2").arg(key, text));
    return vb::CInt(common::ValNum(v));
}

void saveDimensionSettings(StorageContext& ctx, const ModuleRecord& r)
{
    ctx.settings.SaveStatusSetting(QStringLiteral("Draw_Dimensions"), int(r.Draw_Dimensions));
    ctx.settings.SaveStatusSetting(QStringLiteral("Offer_Dimensions"), int(r.Offer_Dimensions));
    ctx.settings.SaveStatusSetting(QStringLiteral("Scheme_Dimensions"), int(r.Scheme_Dimensions));
}

QString textOf(const QVariant& v)
{
    return common::isNull(v) ? QString() : v.toString();
}

}  // namespace

// The offer's row of an offers or work database into the in-memory records.
void readOfferRow(const db::Recordset& rs, OfferRecord& rec, OfferPriceScheme& scheme, int32_t& offerId)
{
    const QString offer = QStringLiteral("Offer %1 record").arg(textOf(rs.value(QStringLiteral("Offerta_id"))));
    auto need = [&rs, &offer](const char* name) {
        const QVariant v = rs.value(QString::fromLatin1(name));
        if (common::isNull(v))
            throw Refused(QStringLiteral("%1, %2: Null where a value is needed").arg(offer, QString::fromLatin1(name)));
        return v;
    };
    // A date part left Null or empty reads 0, as the client's name reads empty.
    auto int16 = [&](const char* name) {
        const QVariant raw = rs.value(QString::fromLatin1(name));
        if (common::isNull(raw) || raw.toString().trimmed().isEmpty())
            return int16_t(0);
        const double v = common::ValNum(raw);
        try {
            return vb::CInt(v);
        } catch (const vb::OverflowError&) {
            throw Refused(QStringLiteral("%1, %2: the value %3 is too large for its type")
                              .arg(offer, QString::fromLatin1(name))
                              .arg(v));
        }
    };
    OfferRecord r = rec;
    const double id = need("Offerta_id").toDouble();
    if (std::abs(id) > 2147483647.0)
        throw Refused(QStringLiteral("%1, Offerta_id: the value %2 is too large for its type").arg(offer).arg(id));
    r.Client_name = textOf(rs.value(QStringLiteral("Client_name")));
    r.Offerta_cr_year = int16("Offerta_cr_year");
    r.Offerta_cr_month = int16("Offerta_cr_month");
    r.Offerta_cr_day = int16("Offerta_cr_day");
    r.Add_money = common::ValNum(textOf(rs.value(QStringLiteral("Add_money"))));
    r.Comment_add_money = textOf(rs.value(QStringLiteral("Comment_add_money")));
    r.comment = textOf(rs.value(QStringLiteral("comment")));
    r.moddate = textOf(rs.value(QStringLiteral("moddate")));
    r.Formula = textOf(rs.value(QStringLiteral("Formula")));
    const QString vars = textOf(rs.value(QStringLiteral("Variables")));
    r.Offerta_Earnest = common::ValNum(common::VarGet(QStringLiteral("Offerta_Earnest"), vars));
    r.Offerta_PriceCorrPr = common::ValNum(common::VarGet(QStringLiteral("Offerta_PriceCorrPr"), vars));
    try {
        r.Offerta_OutAditionalAccessories =
            vb::CInt(common::ValNum(common::VarGet(QStringLiteral("Offerta_OutAditionalAccessories"), vars)));
    } catch (const vb::OverflowError&) {
        throw Refused(offer + QStringLiteral(", Offerta_OutAditionalAccessories: too large for its type"));
    }
    scheme = offerSchemeFromText(vars);
    rec = r;
    offerId = vb::CLng(id);
}

namespace {

// The values an offer row takes from the open offer, in the offers
// database and in the recovery copy alike, moddate and the scheme's name
// aside; the Variables text is the stored one with the offer's keys set that
// it does not hold already.
std::vector<std::pair<QString, QVariant>> offerRecordValues(const ModuleSession& s, const OfferRecord& rec,
                                                            const QString& storedVariables)
{
    return {
        {QStringLiteral("Offerta_cr_year"), int(rec.Offerta_cr_year)},
        {QStringLiteral("Offerta_cr_month"), int(rec.Offerta_cr_month)},
        {QStringLiteral("Offerta_cr_day"), int(rec.Offerta_cr_day)},
        {QStringLiteral("Add_money"), rec.Add_money},
        {QStringLiteral("Comment_add_money"), rec.Comment_add_money},
        {QStringLiteral("comment"), rec.comment},
        {QStringLiteral("Client_name"), rec.Client_name},
        {QStringLiteral("Offerta_id"), s.CurOfferId()},
        {QStringLiteral("Variables"), offerVariablesText(s.scheme, rec, storedVariables)},
    };
}

// The values the offer's row in the offers database takes, moddate aside.
std::vector<std::pair<QString, QVariant>> offerRowValues(const ModuleSession& s, const OfferRecord& rec,
                                                         const QString& storedVariables)
{
    auto values = offerRecordValues(s, rec, storedVariables);
    values.emplace_back(QStringLiteral("Formula"), s.scheme.Name);
    return values;
}

// The values of a stored offer row (the current row of row) that the open
// offer would change.
std::vector<std::pair<QString, QVariant>> changedOfferValues(const db::Recordset& row, const ModuleSession& s)
{
    std::vector<std::pair<QString, QVariant>> changed;
    for (auto& [name, value] : offerRowValues(s, s.offer, textOf(row.value(QStringLiteral("Variables")))))
        if (!common::storedHolds(row.value(name), value))
            changed.emplace_back(name, value);
    return changed;
}

std::unique_ptr<db::Recordset> offerRow(db::Database& offers, const ModuleSession& s, db::RecordsetType type)
{
    return offers.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = ?"), type,
                                {s.CurOfferId()});
}

// Whether the stored row reads as the open offer although a save would write
// it otherwise: a row another installation or an older version stored lacks
// keys its readers take as empty or 0, and its Formula column may differ
// from the scheme's name its Variables hold, which is what is read. Neither
// is an edit.
bool offerReadsAsStored(const db::Recordset& row, const ModuleSession& s,
                        const std::vector<std::pair<QString, QVariant>>& changed)
{
    for (const auto& [name, value] : changed) {
        if (name == QLatin1String("Formula"))
            continue;
        if (name == QLatin1String("Variables") &&
            offerVariablesHold(s.scheme, s.offer, textOf(row.value(QStringLiteral("Variables")))))
            continue;
        return false;
    }
    return true;
}

// Whether the offers database holds the open offer's row as a save would write it.
bool offerStoredAsIs(db::Database& offers, const ModuleSession& s)
{
    const auto rs = offerRow(offers, s, db::RecordsetType::Snapshot);
    return !rs->eof() && offerReadsAsStored(*rs, s, changedOfferValues(*rs, s));
}

}  // namespace

// Offerta_propertis_save inside the caller's transaction. Returns the offer
// record as it is to be kept in memory once the transaction commits.
OfferRecord saveOfferRow(StorageContext& ctx, db::Database& offers, const ModuleSession& s, bool stamp, bool* written)
{
    if (written)
        *written = false;
    OfferRecord rec = s.offer;
    auto rs = offerRow(offers, s, db::RecordsetType::Dynaset);
    const QDateTime t = now(ctx);
    const QString moddate = vb::dateTimeText(t);
    std::vector<std::pair<QString, QVariant>> values;
    if (rs->eof()) {
        rs->addNew();
        rec.Offerta_cr_year = int16_t(t.date().year());
        rec.Offerta_cr_month = int16_t(t.date().month());
        rec.Offerta_cr_day = int16_t(t.date().day());
        values = offerRowValues(s, rec, QString());
    } else {
        // A stored value the offer does not change stays as it is (a Null
        // comment too); a row that changes in nothing keeps its date.
        values = changedOfferValues(*rs, s);
        if (!stamp && offerReadsAsStored(*rs, s, values))
            return rec;
        rs->edit();
    }
    for (const auto& [name, value] : values)
        rs->setValue(name, value);
    rs->setValue(QStringLiteral("moddate"), moddate);
    rs->update();
    rec.moddate = moddate;
    if (written)
        *written = true;
    return rec;
}

bool takeTodaysCharges(StorageContext& ctx, db::Database& offers, ModuleSession& s, bool withModule)
{
    if (!ctx.currencies)
        return false;
    const ChargeCurrencies today = ctx.currencies();
    bool unfixed = false;
    // Only charges whose rate is fixed anew change the figure stored: an
    // extra money other programs left beside charges in the base currency
    // stays as it is.
    auto take = [&](int32_t modulId, double& extra) {
        if (chargeRelationsFixed(offers, s.CurOfferId(), modulId, today))
            return;
        unfixed = true;
        extra = extraMoney(readCharges(offers, s.CurOfferId(), modulId, today, RelationsAt::Today), extra);
    };
    if (withModule)
        take(s.CurModulId(), s.record.Add_money);
    take(0, s.offer.Add_money);
    return unfixed;
}

void fixTodaysCharges(StorageContext& ctx, db::Database& offers, const ModuleSession& s, bool withModule)
{
    if (!ctx.currencies)
        return;
    const ChargeCurrencies today = ctx.currencies();
    if (withModule)
        fixChargeRelations(offers, s.CurOfferId(), s.CurModulId(), today);
    fixChargeRelations(offers, s.CurOfferId(), 0, today);
}

namespace {

void deleteModuleRows(db::Database& offers, int32_t offerId, int32_t modulId, bool keepOffer,
                      bool keepAdditionalCosts, const LogSink& log)
{
    // The cost operations log their own failure; this undoes the whole deletion.
    auto costsDeleted = [](bool done) {
        if (!done)
            throw Refused(QStringLiteral("The additional costs could not be deleted; nothing was deleted"));
    };
    offers.execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                   {offerId, modulId});
    const int left = offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"),
                                   {offerId}).toInt();
    if (!keepOffer && left == 0) {
        offers.execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId});
        if (!keepAdditionalCosts)
            costsDeleted(DeleteAddCostsOfferAll(offers, offerId, log));
    }
    offers.execute(QStringLiteral("DELETE FROM Main WHERE Offerta_id = ? AND Modul_id = ?"), {offerId, modulId});
    if (!keepAdditionalCosts)
        costsDeleted(DeleteAddCosts(offers, offerId, modulId, log));
}

}  // namespace

// ---------------------------------------------------------------------------

double fitDrawScale(int32_t width, int32_t height, QSizeF window)
{
    const double W = float(window.width());
    const double H = float(window.height());
    if (width <= 0 || height <= 0 || W <= 0 || H <= 0)
        return 1;
    const double moduleRatio = double(width) / double(height);
    return moduleRatio > W / H ? W * 0.83 / width : H * 0.83 / height;
}

QString moduleCaption(const std::function<QString(const QString&, int)>& langText, int32_t offerId,
                      int32_t modulId)
{
    auto T = [&langText](const char* w, int n) -> QString {
        return langText ? langText(QString::fromLatin1(w), n) : QString();
    };
    return T("Draw_Form", 1) + QStringLiteral("   ") + T("Propertis_Offerta_Form", 45) + QString::number(offerId) +
           QStringLiteral("   ") + T("File", 1) + QString::number(modulId);
}

QString buildStatinfo(const QString& comment, const ModuleExtendedTexts& t, const std::function<QString(int)>& T)
{
    const QString lf = QStringLiteral("\n");
    QString s = comment.isEmpty() ? QString() : comment + lf;
    if (!t.profileList.isEmpty()) {
        s += T(272) + u' ' + t.profileSystem + u':' + lf;
        if (!t.profileColour.isEmpty())
            s += T(275) + QStringLiteral(" - ") + t.profileColour + lf;
        s += t.profileList;
    }
    if (!t.glassList.isEmpty())
        s += T(273) + QStringLiteral(": ") + t.glassList;
    if (!t.kitList.isEmpty()) {
        if (!t.kitColour.isEmpty()) {
            // Only the line ends at the end go, never a letter of the last kit.
            QString kits = t.kitList;
            while (kits.endsWith(u'\n') || kits.endsWith(u'\r'))
                kits.chop(1);
            s += T(274) + QStringLiteral(": ") + kits + QStringLiteral(" - ") + t.kitColour;
        } else {
            s += T(274) + QStringLiteral(": ") + t.kitList;
        }
    }
    if (!t.sillList.isEmpty())
        s += T(295) + u':' + t.sillList;
    if (!t.blindsList.isEmpty())
        s += lf + T(296) + u':' + t.blindsList + lf;
    if (!t.mosquitoList.isEmpty())
        s += lf + T(301) + u':' + t.mosquitoList + lf;
    s.replace(QStringLiteral("   "), QStringLiteral(" "));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    s.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return s;
}

QList<int> pricePolicyWarnings(const ModuleRecord& r, const CategoryTotals& totals)
{
    const std::pair<double, int> pairs[6] = {
        {r.Modul_N_GL, 6},     {r.Modul_N_OPGL, 6},     {r.Modul_Wings_Hardware, 7},
        {r.Modul_N_Blinds, 9}, {r.Modul_N_OPBlinds, 9}, {r.Modul_N_Mosquito, 8},
    };
    QList<int> out;
    for (int i = 0; i < 6; ++i)
        if (pairs[i].first > 0 && totals[i] == 0)
            out << pairs[i].second;
    return out;
}

QString checkMainColumns(db::Database& workDb, db::Database& offersDb)
{
    const QStringList work = columnNames(workDb, kWorking);
    const QStringList main = columnNames(offersDb, kMain);
    QStringList expected = {QStringLiteral("Offerta_id"), QStringLiteral("Modul_id")};
    expected += work;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        if (k >= main.size())
            return QStringLiteral("Main has no column %1 (position %2)").arg(expected[k]).arg(k);
        if (main[k].compare(expected[k], Qt::CaseInsensitive) != 0)
            return QStringLiteral("Main column %1 at position %2 should be %3").arg(main[k]).arg(k).arg(expected[k]);
    }
    return {};
}

// ---------------------------------------------------------------------------

namespace {

// What a save of the open module writes beside the offer's row: its element
// rows (Working_table's columns, in order of Id), its record and its summary text.
struct ModuleWrite {
    QStringList names;
    std::vector<QVariantList> rows;
    ModuleRecord rec;
    QString statinfo;
};

ModuleWrite moduleWrite(StorageContext& ctx, const ModuleSession& s)
{
    ModuleWrite w;
    w.names = columnNames(ctx.workDb, kWorking);
    w.rows = readRows(ctx.workDb, QStringLiteral("SELECT * FROM Working_table ORDER BY Id"), {}, w.names);
    const ModuleExtendedTexts texts = ctx.extendedInfo ? ctx.extendedInfo(s) : ModuleExtendedTexts{};
    w.statinfo = buildStatinfo(s.record.comment, texts, [&ctx](int n) { return lang(ctx, QStringLiteral("Print_Rep"), n); });
    w.rec = s.record;
    if (s.LockRequest == 1)
        w.rec.lock_flag = 1;
    return w;
}

// Whether the offers database holds the module as w would write it: one
// record row that holds its values (its dates aside) and summary text, and
// element rows that hold the module's, each value judged in the form it is
// stored in.
bool moduleStoredAsIs(db::Database& offers, const ModuleWrite& w)
{
    const QVariantList ids = {w.rec.Offerta_id, w.rec.Modul_id};
    auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                   db::RecordsetType::Snapshot, ids);
    if (rs->eof())
        return false;
    if (!moduleRecordHolds(moduleRecordValues(*rs), w.rec) ||
        !common::storedHolds(rs->value(QStringLiteral("statinfo")), w.statinfo))
        return false;
    rs->moveNext();
    if (!rs->eof())
        return false;
    const auto rows = readRows(offers, QStringLiteral("SELECT * FROM Main WHERE Offerta_id = ? AND Modul_id = ? ORDER BY Id"),
                               ids, w.names);
    if (rows.size() != w.rows.size())
        return false;
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < w.names.size(); ++c)
            if (!common::storedHolds(rows[r][c], w.rows[r][c]))
                return false;
    return true;
}

void checkSaveable(StorageContext& ctx, const ModuleSession& s)
{
    if (s.CurOfferId() == 0 || s.CurModulId() == 0)
        throw Refused(QStringLiteral("No offer or module is open (offer %1, module %2); nothing was saved")
                          .arg(s.CurOfferId())
                          .arg(s.CurModulId()));
    const QString mismatch = checkMainColumns(ctx.workDb, offersOf(ctx));
    if (!mismatch.isEmpty())
        throw Refused(mismatch + QStringLiteral("; nothing was saved"));
}

}  // namespace

bool moduleSaveWritesNothing(StorageContext& ctx, const ModuleSession& open)
{
    try {
        checkSaveable(ctx, open);
        db::Database& offers = offersOf(ctx);
        ModuleSession s = open;
        if (takeTodaysCharges(ctx, offers, s, true))
            return false;
        return moduleStoredAsIs(offers, moduleWrite(ctx, s)) && offerStoredAsIs(offers, s);
    } catch (const std::exception&) {
        return false;  // the save itself tells what stops it
    }
}

bool Modul_save(StorageContext& ctx, ModuleSession& s)
{
    try {
        checkSaveable(ctx, s);
        db::Database& offers = offersOf(ctx);

        // The price-policy check warns; nothing of it is stored.
        if (ctx.priceCategories &&
            common::MessageLog::switchOn(ctx.settings, QStringLiteral("CANTFINDPricePolicity"))) {
            for (int n : pricePolicyWarnings(s.record, ctx.priceCategories(s.record, s.scheme)))
                logError(ctx, lang(ctx, QStringLiteral("File"), n), 1104);
        }

        // The charges count at today's rates from this save on.
        const bool chargesUnfixed = takeTodaysCharges(ctx, offers, s, true);
        ModuleWrite w = moduleWrite(ctx, s);
        // A save that changes no stored value writes no row and stamps no date.
        const bool moduleChanged = !moduleStoredAsIs(offers, w);
        const bool writes = moduleChanged || chargesUnfixed || !offerStoredAsIs(offers, s);
        ModuleRecord& rec = w.rec;
        if (moduleChanged) {
            rec.moddate = vb::dateTimeText(now(ctx));
            if (rec.crdate.isEmpty())
                rec.crdate = vb::dateTimeText(now(ctx));
        }

        OfferRecord offerRec = s.offer;
        if (writes) {
            auto t = offers.transaction();
            if (moduleChanged) {
                // What the stored row holds already stays as stored (a Null
                // comment, the keys the record does not own, the error mark
                // among them: the stored module's, not this save's verdict).
                QVariantHash stored;
                QVariant storedStatinfo;
                {
                    auto was = offers.openRecordset(
                        QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                        db::RecordsetType::Snapshot, {s.CurOfferId(), s.CurModulId()});
                    if (!was->eof()) {
                        stored = moduleRecordValues(*was);
                        storedStatinfo = was->value(QStringLiteral("statinfo"));
                    }
                }
                deleteModuleRows(offers, s.CurOfferId(), s.CurModulId(), true, true, ctx.log);
                // A set of no rows to add to: a table cursor would read every module's key first.
                auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Modul_propertis WHERE 0"),
                                               db::RecordsetType::Dynaset);
                rs->addNew();
                if (stored.isEmpty()) {
                    writeModuleRecord(*rs, rec);
                    rs->setValue(QStringLiteral("statinfo"), w.statinfo);
                } else {
                    writeModuleRecord(*rs, rec, stored);
                    rs->setValue(QStringLiteral("statinfo"), common::storedOr(storedStatinfo, w.statinfo));
                }
                rs->setValue(QStringLiteral("moddate"), rec.moddate);
                rs->setValue(QStringLiteral("crdate"), rec.crdate);
                rs->update();
            }
            fixTodaysCharges(ctx, offers, s, true);
            // A changed module changes its offer: the offer's row is dated with it.
            offerRec = saveOfferRow(ctx, offers, s, moduleChanged);
            if (moduleChanged) {
                QStringList mainNames = {QStringLiteral("Offerta_id"), QStringLiteral("Modul_id")};
                mainNames += w.names;
                const QString insert = insertSql(kMain, mainNames);
                QVariantList values;
                for (const auto& row : w.rows) {
                    values.clear();
                    values.reserve(row.size() + 2);
                    values << s.CurOfferId() << s.CurModulId();
                    values += row;
                    offers.execute(insert, values);
                }
            }
            t.commit();
        }
        s.record.moddate = rec.moddate;
        s.record.crdate = rec.crdate;
        s.record.lock_flag = rec.lock_flag;
        s.LockRequest = 0;
        s.offer = offerRec;
        if (writes) {
            saveDimensionSettings(ctx, s.record);
            ctx.settings.SaveStatusSetting(QStringLiteral("Formula"), s.scheme.Name);
        }
        showOffer(ctx, s, 45);
        showModule(ctx, s);
        return true;
    } catch (const std::exception& e) {
        logError(ctx, lang(ctx, QStringLiteral("Main_form"), kTextModuleNotSaved) + QString::fromStdString(e.what()));
        return false;
    }
}

bool Modul_open(StorageContext& ctx, ModuleSession& s, int32_t offerId, int32_t modulId, const ModuleStep& step)
{
    try {
        db::Database& offers = offersOf(ctx);
        const QString mismatch = checkMainColumns(ctx.workDb, offers);
        if (!mismatch.isEmpty())
            throw Refused(mismatch + QStringLiteral("; the module was not opened"));

        // Everything is read before anything changes.
        ModuleRecord rec;
        {
            auto rs = offers.openRecordset(
                QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                db::RecordsetType::Snapshot, {offerId, modulId});
            if (rs->eof()) {
                logError(ctx, lang(ctx, QStringLiteral("File"), 2) +
                                  QStringLiteral(" (offer %1, module %2)").arg(offerId).arg(modulId));
                return false;
            }
            rec = readModuleRecord(*rs);
        }
        const QStringList names = columnNames(ctx.workDb, kWorking);
        const auto rows = readRows(
            offers, QStringLiteral("SELECT * FROM Main WHERE Offerta_id = ? AND Modul_id = ? ORDER BY Id"),
            {offerId, modulId}, names);

        OfferRecord offerRec;
        OfferPriceScheme scheme;
        int32_t offerOfRecord = offerId;  // the module record's id is the one kept
        bool offerFound = false;
        {
            auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = ?"),
                                           db::RecordsetType::Snapshot, {offerId});
            if (!rs->eof()) {
                readOfferRow(*rs, offerRec, scheme, offerOfRecord);
                offerFound = true;
            }
        }

        // A counter behind the rows would hand out an id that is taken.
        const int idIndex = int(names.indexOf(QStringLiteral("Id")));
        int32_t highest = 0;
        if (idIndex >= 0)
            for (const auto& row : rows)
                highest = std::max(highest, row[idIndex].toInt());
        if (rec.Id_Counter <= highest)
            rec.Id_Counter = highest + 1;

        // The session is the opened module's while the step stores it (its
        // copy is written from it), and the previous one's again when it fails.
        const ModuleSession before = s;
        s.record = rec;
        s.LockRequest = 0;
        s.offer = offerFound ? offerRec : OfferRecord{};
        s.scheme = offerFound ? scheme : OfferPriceScheme{};
        s.DrawScale = fitDrawScale(s.record.shape.width, s.record.shape.height,
                                   ctx.display ? ctx.display->drawingArea() : QSizeF());
        try {
            storeModuleStep(ctx, s, step, [&] {
                ctx.workDb.execute(QStringLiteral("DELETE FROM Working_table"));
                const QString insert = insertSql(kWorking, names);
                for (const auto& row : rows)
                    ctx.workDb.execute(insert, row);
            });
        } catch (...) {
            s = before;
            throw;
        }

        if (!offerFound)
            logError(ctx, QStringLiteral("Error load modul propertis! (offer %1)").arg(offerId));
        if (offerFound)
            showOffer(ctx, s, 46);
        StatusBarRefresh(ctx, s.record.Draw_Dimensions);
        showModule(ctx, s);
        return true;
    } catch (const std::exception& e) {
        logError(ctx, QStringLiteral("Error Modul_open - %1").arg(QString::fromStdString(e.what())));
        return false;
    }
}

bool Modul_Delete(StorageContext& ctx, int32_t offerId, int32_t modulId, bool keepOffer, bool keepAdditionalCosts)
{
    try {
        db::Database& offers = offersOf(ctx);
        auto t = offers.transaction();
        deleteModuleRows(offers, offerId, modulId, keepOffer, keepAdditionalCosts, ctx.log);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logError(ctx, failureLine("Modul_Delete", e));
        return false;
    }
}

bool Offerta_Delete(StorageContext& ctx, int32_t offerId, bool keepAdditionalCosts)
{
    try {
        db::Database& offers = offersOf(ctx);
        auto t = offers.transaction();
        offers.execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Offerta_id = ?"), {offerId});
        offers.execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId});
        offers.execute(QStringLiteral("DELETE FROM Main WHERE Offerta_id = ?"), {offerId});
        if (!keepAdditionalCosts && !DeleteAddCostsOfferAll(offers, offerId, ctx.log))
            throw Refused(QStringLiteral("The additional costs could not be deleted; nothing was deleted"));
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logError(ctx, failureLine("Offerta_Delete", e));
        return false;
    }
}

void Modul_Propertis_New(StorageContext& ctx, ModuleSession& s)
{
    try {
        s.DrawScale = 1;
        const double scale = fitDrawScale(s.record.shape.width, s.record.shape.height,
                                          ctx.display ? ctx.display->drawingArea() : QSizeF());
        // The new module starts clean before any setting is read: a setting
        // that is no number must not leave the previous module's note, lock
        // or prices on it. The dimension flags keep theirs until read.
        ModuleRecord r;
        r.Offerta_id = s.record.Offerta_id;
        r.Modul_id = s.record.Modul_id;
        r.shape.width = s.record.shape.width;
        r.shape.height = s.record.shape.height;
        r.Modul_Count = s.record.Modul_Count;
        r.Id_Counter = s.record.Id_Counter;
        r.crdate = r.moddate = vb::dateTimeText(now(ctx));
        r.Draw_Dimensions = s.record.Draw_Dimensions;
        r.Offer_Dimensions = s.record.Offer_Dimensions;
        r.Scheme_Dimensions = s.record.Scheme_Dimensions;
        s.record = r;
        s.LockRequest = 0;
        s.DrawScale = scale;
        try {
            s.record.Draw_Dimensions = settingInt16(ctx, QStringLiteral("Draw_Dimensions"), 1);
            s.record.Offer_Dimensions = settingInt16(ctx, QStringLiteral("Offer_Dimensions"), 0);
            s.record.Scheme_Dimensions = settingInt16(ctx, QStringLiteral("Scheme_Dimensions"), 1);
            if (ctx.AutomaticExportMode)
                s.record.Modul_Robot = settingInt16(ctx, QStringLiteral("Module Robot"), 0);
        } catch (const std::exception& e) {
            logError(ctx, failureLine("Modul_Propertis_New", e));
        }
        // The status bar and the caption name the module started, whatever the settings held.
        showModule(ctx, s);
        StatusBarRefresh(ctx, s.record.Draw_Dimensions);
    } catch (const std::exception& e) {
        logError(ctx, failureLine("Modul_Propertis_New", e));
    }
}

Construction Modul_New_Working(StorageContext& ctx, ModuleSession& s, const QString& glassPack,
                               const ModuleStep& step)
{
    Construction c;
    c.newModule(s.record.shape.width, s.record.shape.height, glassPack);
    const ModuleSession before = s;
    Modul_Propertis_New(ctx, s);
    s.record.Id_Counter = c.IdCounter;
    try {
        storeModuleStep(ctx, s, step, [&] { saveWorkingTable(ctx.workDb, c); });
    } catch (...) {
        s = before;
        throw;
    }
    return c;
}

// ---------------------------------------------------------------------------
// The recovery copy.

namespace {

void dropKeptModule(db::Database& work);
void dropNextModule(db::Database& work);

// The two rows of a copy of s into the tables named.
void writeCopyRows(db::Database& work, const ModuleSession& s, const QString& moduleTable, const QString& offerTable)
{
    {
        auto rs = work.openRecordset(moduleTable, db::RecordsetType::Table);
        rs->addNew();
        writeModuleRecord(*rs, s.record);
        // The stamps too, so a module restored after a crash keeps its creation date.
        rs->setValue(QStringLiteral("crdate"), s.record.crdate);
        rs->setValue(QStringLiteral("moddate"), s.record.moddate);
        rs->update();
    }
    {
        auto rs = work.openRecordset(offerTable, db::RecordsetType::Table);
        rs->addNew();
        for (const auto& [name, value] : offerRecordValues(s, s.offer, QString()))
            rs->setValue(name, value);
        // Its date of change too, which the offer window shows after a restart,
        // and the scheme name the offer was read with.
        rs->setValue(QStringLiteral("moddate"), s.offer.moddate);
        rs->setValue(QStringLiteral("Formula"), s.offer.Formula);
        rs->update();
    }
}

// The recovery copy's two rows, in one transaction (the caller's when it has
// one). From then on the copy and Working_table are the module a restart
// brings back: a module a run kept is void, and so is the module of a
// numbers step that did not finish.
void writeRecoveryCopy(db::Database& work, const ModuleSession& s)
{
    auto t = work.transaction();
    dropKeptModule(work);
    dropNextModule(work);
    work.execute(QStringLiteral("DELETE FROM Modul_propertis"));
    work.execute(QStringLiteral("DELETE FROM Offerta_propertis"));
    writeCopyRows(work, s, QStringLiteral("Modul_propertis"), QStringLiteral("Offerta_propertis"));
    t.commit();
}

// While Save as or the delete of the open module runs, the copy of the
// module it gives (under the new numbers, or none) waits beside the
// recovery copy of the module before it. Which of the two a restart brings
// back, the offers database tells: the step is stored there or not.
const QString kNext[][2] = {
    {QStringLiteral("Modul_propertis"), QStringLiteral("Next_Modul_propertis")},
    {QStringLiteral("Offerta_propertis"), QStringLiteral("Next_Offerta_propertis")},
};

void dropNextModule(db::Database& work)
{
    for (const auto& [table, next] : kNext)
        if (work.tableExists(next))
            work.execute(QStringLiteral("DROP TABLE ") + next);
}

// The copy of s as the module of the step under way (the caller's transaction).
void writeNextModule(db::Database& work, const ModuleSession& s)
{
    dropNextModule(work);
    for (const auto& [table, next] : kNext)
        work.execute(QStringLiteral("CREATE TABLE ") + next + QStringLiteral(" AS SELECT * FROM ") + table +
                     QStringLiteral(" WHERE 0"));
    writeCopyRows(work, s, kNext[0][1], kNext[1][1]);
}

// The user's module while a run has others open: the construction and the
// recovery copy as they stood, table for table.
const QString kKept[][2] = {
    {QStringLiteral("Working_table"), QStringLiteral("Kept_Working_table")},
    {QStringLiteral("Modul_propertis"), QStringLiteral("Kept_Modul_propertis")},
    {QStringLiteral("Offerta_propertis"), QStringLiteral("Kept_Offerta_propertis")},
};

void dropKeptModule(db::Database& work)
{
    for (const auto& [table, kept] : kKept)
        if (work.tableExists(kept))
            work.execute(QStringLiteral("DROP TABLE ") + kept);
}

}  // namespace

void storeModuleStep(StorageContext& ctx, ModuleSession& s, const ModuleStep& step,
                     const std::function<void()>& writeRows)
{
    const std::optional<UndoSnapshots> history =
        step.history ? std::optional<UndoSnapshots>(*step.history) : std::nullopt;
    try {
        auto t = ctx.workDb.transaction();
        if (writeRows)
            writeRows();
        if (step.alsoStore)
            step.alsoStore();
        if (step.history)
            step.history->Working_Snapshots_Clear(ctx.workDb);
        if (step.recoveryCopy)
            writeRecoveryCopy(ctx.workDb, s);
        t.commit();
    } catch (...) {
        if (step.history)
            *step.history = *history;
        throw;
    }
    // The switches a new module starts with: no part of the module's state.
    if (step.recoveryCopy)
        saveDimensionSettings(ctx, s.record);
}

bool Modul_propertis_save(StorageContext& ctx, const ModuleSession& s)
{
    try {
        writeRecoveryCopy(ctx.workDb, s);
        saveDimensionSettings(ctx, s.record);
        return true;
    } catch (const std::exception& e) {
        logError(ctx, failureLine("Modul_propertis_save", e));
        return false;
    }
}

OpenModuleNumbers changeOpenModuleNumbers(StorageContext& ctx, const char* step, const ModuleSession& before,
                                          ModuleSession& after, UndoSnapshots* history,
                                          const std::function<bool()>& offersStep)
{
    db::Database& work = ctx.workDb;
    // The work database first: the copy of the module before, and beside it
    // the one the step gives. Until the offers database holds the step a
    // start brings back the module before with its history; once it holds
    // it, the module after (its numbers, or none) without.
    try {
        auto t = work.transaction();
        writeRecoveryCopy(work, before);
        writeNextModule(work, after);
        t.commit();
    } catch (const std::exception& e) {
        logError(ctx, failureLine(step, e));
        return OpenModuleNumbers::NotDone;
    }
    bool stored = false;
    try {
        stored = offersStep();
    } catch (const std::exception& e) {
        logError(ctx, failureLine(step, e));
    }
    if (!stored) {
        try {
            auto t = work.transaction();
            dropNextModule(work);
            t.commit();
        } catch (const std::exception& e) {
            // A start finds the step missing from the offers database and
            // brings back the module before all the same.
            logError(ctx, failureLine(step, e));
        }
        return OpenModuleNumbers::NotDone;
    }
    try {
        // The snapshots go; the copy takes what the offers step stored (its dates).
        auto t = work.transaction();
        if (history)
            history->Working_Snapshots_Clear(work);
        writeRecoveryCopy(work, after);
        t.commit();
    } catch (const std::exception& e) {
        logError(ctx, failureLine(step, e));
        // A start finds the step stored and brings back the module after;
        // the snapshots are of the module before all the same.
        if (history) {
            try {
                history->Working_Snapshots_Clear(work);
            } catch (const std::exception&) {
            }
        }
        return OpenModuleNumbers::CopyNotWritten;
    }
    saveDimensionSettings(ctx, after.record);
    return OpenModuleNumbers::Done;
}

OpenModuleNumbers storeModuleAs(StorageContext& ctx, ModuleSession& s, ModuleSession copy, UndoSnapshots* history,
                                const std::function<void()>& withinOffers, const std::function<bool()>& afterStore)
{
    // The copy is saved unlocked, and the lock asked for ends with it.
    copy.record.lock_flag = 0;
    copy.LockRequest = 0;
    const OpenModuleNumbers saved = changeOpenModuleNumbers(ctx, "Module_SaveAs", s, copy, history, [&] {
        auto t = offersOf(ctx).transaction();
        if (withinOffers)
            withinOffers();
        if (!Modul_save(ctx, copy) || (afterStore && !afterStore()))
            return false;
        t.commit();
        return true;
    });
    if (saved != OpenModuleNumbers::NotDone)
        s = copy;
    return saved;
}

void clearRecoveryCopy(db::Database& workDb)
{
    auto t = workDb.transaction();
    dropKeptModule(workDb);
    dropNextModule(workDb);
    workDb.execute(QStringLiteral("DELETE FROM Working_table"));
    workDb.execute(QStringLiteral("DELETE FROM Modul_propertis"));
    workDb.execute(QStringLiteral("DELETE FROM Offerta_propertis"));
    t.commit();
}

bool keepUserModule(StorageContext& ctx, const ModuleSession& s, const Construction& rows)
{
    try {
        auto t = ctx.workDb.transaction();
        // What the user has now, whatever an earlier run left kept.
        saveWorkingTable(ctx.workDb, rows);
        writeRecoveryCopy(ctx.workDb, s);
        for (const auto& [table, kept] : kKept)
            ctx.workDb.execute(QStringLiteral("CREATE TABLE ") + kept + QStringLiteral(" AS SELECT * FROM ") + table);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logError(ctx, failureLine("keepUserModule", e));
        return false;
    }
}

bool putBackUserModule(StorageContext& ctx, ModuleSession& s, const Construction& rows, const ModuleStep& step)
{
    const ModuleSession before = s;
    // The module's copy, written with its rows, ends the keeping.
    ModuleStep withCopy = step;
    withCopy.recoveryCopy = true;
    try {
        storeModuleStep(ctx, s, withCopy, [&] { saveWorkingTable(ctx.workDb, rows); });
    } catch (const std::exception& e) {
        s = before;
        logError(ctx, failureLine("putBackModule", e));
        return false;
    }
    return true;
}

bool userModuleKept(db::Database& workDb) { return workDb.tableExists(kKept[0][1]); }

void restoreKeptModule(db::Database& workDb)
{
    if (!userModuleKept(workDb))
        return;
    auto t = workDb.transaction();
    for (const auto& [table, kept] : kKept) {
        workDb.execute(QStringLiteral("DELETE FROM ") + table);
        if (!workDb.tableExists(kept))
            continue;
        // By column name: the table may have gained a column since.
        QStringList columns;
        for (const QString& name : columnNames(workDb, kept))
            columns << db::sqlName(name);
        const QString list = columns.join(u',');
        workDb.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + list + QStringLiteral(") SELECT ") +
                       list + QStringLiteral(" FROM ") + kept);
    }
    dropKeptModule(workDb);
    t.commit();
}

namespace {

// The charges of one module (0: the offer's own), each row's values but its
// place, in order: what Save as copies to its target.
QStringList chargesOf(db::Database& offers, int32_t offerId, int32_t modulId)
{
    QStringList out;
    if (!offers.tableExists(QStringLiteral("AddCostsList")))
        return out;
    auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM AddCostsList WHERE offerid = ? AND modulid = ?"),
                                   db::RecordsetType::Snapshot, {offerId, modulId});
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QString name = rs->fieldName(i);
            if (isChargePlacingColumn(name))
                continue;
            QString value = common::isNull(rs->value(i)) ? QStringLiteral("<Null>") : rs->value(i).toString();
            // The rate a store fixed on the row is its store's, not the charge's.
            if (name.compare(QLatin1String("variables"), Qt::CaseInsensitive) == 0 && !common::isNull(rs->value(i)))
                value = common::VarRemove(QLatin1String(kChargeRelationKey), value);
            cells << name + u'=' + value;
        }
        out << cells.join(u'|');
    }
    out.sort();
    return out;
}

// Whether the offers database holds the numbers step from the module of
// source to the one of next: a delete (next has no numbers) when the source
// module is stored no more; a Save as when the target holds the copy's
// record and, under other numbers, the source module's charges, as the
// step's one transaction leaves them.
bool numbersStepStored(db::Database& offers, const ModuleRecord& source, const ModuleRecord& next)
{
    if (next.Offerta_id <= 0 || next.Modul_id <= 0)
        return offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                             {source.Offerta_id, source.Modul_id})
                   .toInt() == 0;
    {
        auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                       db::RecordsetType::Snapshot, {next.Offerta_id, next.Modul_id});
        if (rs->eof() || !moduleRecordHolds(moduleRecordValues(*rs), next))
            return false;
    }
    if (source.Offerta_id == next.Offerta_id && source.Modul_id == next.Modul_id)
        return true;
    return chargesOf(offers, next.Offerta_id, next.Modul_id) == chargesOf(offers, source.Offerta_id, source.Modul_id);
}

ModuleRecord copyRecord(db::Database& work, const QString& table)
{
    auto rs = work.openRecordset(QStringLiteral("SELECT * FROM ") + table, db::RecordsetType::Snapshot);
    if (rs->eof())
        throw Refused(QStringLiteral("The copy %1 holds no module").arg(table));
    return readModuleRecord(*rs);
}

// The dates the offers database holds for the module and its offer, where
// it holds them; what cannot be read leaves the copy's.
void takeStoredDates(db::Database& offers, ModuleRecord& rec, OfferRecord* offer, int32_t offerId)
{
    try {
        if (rec.Offerta_id > 0 && rec.Modul_id > 0) {
            auto rs = offers.openRecordset(
                QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                db::RecordsetType::Snapshot, {rec.Offerta_id, rec.Modul_id});
            if (!rs->eof()) {
                const ModuleRecord stored = readModuleRecord(*rs);
                rec.crdate = stored.crdate;
                rec.moddate = stored.moddate;
            }
        }
        if (offer && offerId > 0) {
            auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = ?"),
                                           db::RecordsetType::Snapshot, {offerId});
            if (!rs->eof()) {
                OfferRecord stored = *offer;
                OfferPriceScheme scheme;
                int32_t id = offerId;
                readOfferRow(*rs, stored, scheme, id);
                offer->moddate = stored.moddate;
            }
        }
    } catch (const std::exception&) {
    }
}

// A numbers step cut short (killed, or its last write failed) ends as the
// offers database has it: the copy of the module after the step becomes the
// recovery copy, without the snapshots of the module before, or the copy of
// the module before stays. Without the offers database nothing is decided:
// the module before comes back, and its next copy ends the step. Throws DbError.
void finishNumbersStep(StorageContext& ctx)
{
    db::Database& work = ctx.workDb;
    if (!work.tableExists(kNext[0][1]) || !ctx.offersDb)
        return;
    bool stored = false;
    try {
        stored = numbersStepStored(*ctx.offersDb, copyRecord(work, kNext[0][0]), copyRecord(work, kNext[0][1]));
    } catch (const Refused&) {
        stored = false;  // an empty copy: the step had not begun
    }
    auto t = work.transaction();
    if (stored) {
        for (const auto& [table, next] : kNext) {
            work.execute(QStringLiteral("DELETE FROM ") + table);
            QStringList columns;
            for (const QString& name : columnNames(work, next))
                columns << db::sqlName(name);
            const QString list = columns.join(u',');
            work.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + list +
                         QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + next);
        }
        // A Save as empties the history; a delete leaves it to the construction.
        const ModuleRecord next = copyRecord(work, kNext[0][0]);
        if (next.Offerta_id > 0 && next.Modul_id > 0) {
            UndoSnapshots history;
            const UndoPosition kept = storedUndoPosition(work);
            history.UndoCount = kept.UndoCount;
            history.UnsavedChange = kept.UnsavedChange;
            history.Working_Snapshots_Clear(work);
        }
    }
    dropNextModule(work);
    t.commit();
}

}  // namespace

RecoveryOutcome Modul_propertis_Recovery_load(StorageContext& ctx, ModuleSession& s)
{
    try {
        db::Database& work = ctx.workDb;
        // A run cut short left the user's module kept: that one comes back.
        restoreKeptModule(work);
        finishNumbersStep(ctx);
        if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM Working_table")).toInt() == 0)
            return RecoveryOutcome::Nothing;
        ModuleRecord rec;
        {
            auto rs = work.openRecordset(QStringLiteral("SELECT * FROM Modul_propertis"), db::RecordsetType::Snapshot);
            if (rs->eof())
                return RecoveryOutcome::Nothing;
            rec = readModuleRecord(*rs);
        }
        OfferRecord offerRec = s.offer;
        OfferPriceScheme scheme = s.scheme;
        int32_t offerId = rec.Offerta_id;
        bool offerFound = false;
        {
            auto rs = work.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis"), db::RecordsetType::Snapshot);
            if (!rs->eof()) {
                readOfferRow(*rs, offerRec, scheme, offerId);
                offerFound = true;
            }
        }

        // A kill between a save's commit and its copy leaves the copy with
        // the dates before: the dates shown and saved again are the stored ones.
        if (ctx.offersDb)
            takeStoredDates(*ctx.offersDb, rec, offerFound ? &offerRec : nullptr, offerId);

        // What a crash between the construction's write and the copy's may
        // have left behind: the rows are the truth.
        Construction c;
        loadWorkingTable(work, c);
        int32_t highest = 0;
        const Element* root = nullptr;
        for (const auto& [id, e] : c.rows) {
            highest = std::max(highest, id);
            if (!root && e.Master_Id == 0 && e.isCell())
                root = &e;
        }
        if (rec.Id_Counter <= highest)
            rec.Id_Counter = highest + 1;
        if (root && root->Real_x_down > 0 && root->Real_y_down > 0) {
            bool differs = std::lround(root->Real_x_down) != rec.shape.width ||
                           std::lround(root->Real_y_down) != rec.shape.height;
            static const int16_t kTypOfCommand[3] = {CornerSquare, CornerCut, CornerArc};
            for (int k = 0; k < 4 && !differs; ++k) {
                const int16_t cmd = root->corner[k].command;
                if (cmd >= 0 && cmd <= 2 && kTypOfCommand[cmd] != rec.shape.corners[k].corner_typ)
                    differs = true;
            }
            if (differs) {
                EngineLog quiet;
                restoreModuleShape(*root, rec.shape, quiet);
            }
        }

        // The undo position the last step stored with the rows, within the
        // snapshot tables that are there. A position beyond them leaves the
        // rows in no snapshot: the first undo keeps them first.
        UndoPosition undo = storedUndoPosition(work);
        int32_t present = 0;
        while (present < undo.UndoCount && work.tableExists(UndoSnapshots::tableName(present + 1)))
            ++present;
        undo.UndoCount = present;
        if (undo.UndoPos > present) {
            undo.UndoPos = present;
            undo.UnsavedChange = true;
        }

        s.record = rec;
        if (offerFound) {
            s.offer = offerRec;
            s.scheme = scheme;
            s.record.Offerta_id = offerId;
        }
        StatusBarRefresh(ctx, s.record.Draw_Dimensions);
        s.DrawScale = fitDrawScale(s.record.shape.width, s.record.shape.height,
                                   ctx.display ? ctx.display->drawingArea() : QSizeF());
        showModule(ctx, s);
        if (offerFound)
            showOffer(ctx, s, 46);
        s.SelectedIds.clear();
        s.UndoCount = undo.UndoCount;
        s.UndoPos = undo.UndoPos;
        s.UnsavedChange = undo.UnsavedChange;
        if (ctx.display) {
            ctx.display->enableStatusPanel(12);
            ctx.display->enableStatusPanel(13);
        }
        if (!offerFound) {
            logError(ctx, lang(ctx, QStringLiteral("Module_storage"), 1) +
                              QStringLiteral(" (offer %1, module %2)").arg(s.CurOfferId()).arg(s.CurModulId()));
            return RecoveryOutcome::WithoutOffer;
        }
        return RecoveryOutcome::Restored;
    } catch (const std::exception& e) {
        logError(ctx, failureLine("Modul_propertis_Recovery_load", e));
        return RecoveryOutcome::Failed;
    }
}

}  // namespace vx::model

/*
 * Answers the geometry's catalogue questions by reading single rows by id and turning their
 * columns, and the keys inside their Variables text, into numbers. Answers that are kept are tied
 * to change stamps of the tables they came from: the stamps are compared first, a difference
 * empties the store, and then the store is searched before the database is read. If the stamps
 * cannot be had, nothing is kept and each request reads its row. Failures are caught in the public
 * look-ups or the helper they share, logged, and answered with a default or partly filled result,
 * so callers get no exception from a failed read.
 */
#include "geometry/catalogue_db.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/standard_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

namespace vx::geometry {

namespace {

// A Null column reads as empty text here, whereas numberField throws on it.
QString text(const db::Recordset& rs, const char* field)
{
    return rs.value(QString::fromLatin1(field)).toString();
}

// Throws on Null so that a missing measure is reported and not taken for 0.
double numberField(const db::Recordset& rs, const char* field)
{
    const QVariant v = rs.value(QString::fromLatin1(field));
    if (v.isNull())
        throw std::runtime_error("Invalid use of Null");
    // A number kept in a text column may carry either decimal separator.
    if (v.typeId() == QMetaType::QString)
        return common::ValNum(v);
    return v.toDouble();
}

// The own-price tests read a found row's Variables; a Null there (not an
// empty text) is an error of the test, reported like any other.
QString ownPriceVariables(const db::Recordset& rs, const char* field)
{
    const QVariant v = rs.value(QString::fromLatin1(field));
    if (v.isNull())
        throw std::runtime_error("Invalid use of Null");
    return v.toString();
}

// Reads one key out of a Variables text as a number.
double keyNumber(const QString& variables, const char* key)
{
    return common::ValNum(QVariant(common::VarGet(QString::fromLatin1(key), variables)));
}

// The first row of table whose id column equals id (compared as the
// database compares text), or null.
std::unique_ptr<db::Recordset> findRow(db::Database& database, const QString& table,
                                       const QString& idColumn, const QString& id)
{
    // Table and column names cannot be bound as parameters, so they go through sqlName; the id is
    // bound and needs no quoting.
    auto rs = database.openRecordset(QStringLiteral("SELECT * FROM ") + db::sqlName(table) +
                                         QStringLiteral(" WHERE ") + db::sqlName(idColumn) + QStringLiteral(" = ?"),
                                     db::RecordsetType::Snapshot, {id});
    if (rs->eof())
        return nullptr;
    // The record set already stands on the first match, so callers read fields without moving;
    // further rows with the same id are ignored.
    return rs;
}

}  // namespace

// Both databases are held by reference or pointer and must outlive this object. langText may be
// empty; Find_Profile then logs the bare id.
CatalogueDb::CatalogueDb(db::Database& catalogDb, db::Database* glazingDb, LangTextFunction langText)
    : m_catalog(catalogDb), m_glazing(glazingDb), m_langText(std::move(langText))
{
}

ProfileRec CatalogueDb::Find_Profile(const QString& code, const ProfileRecs& lastProfiles,
                                     model::EngineLog& log)
{
    const QString trimmed = code.trimmed();
    const QString colour = common::Extract_Color(trimmed);
    const QString id = common::Extract_ID(trimmed);
    if (id.trimmed().isEmpty())
        return lastProfiles[SlotEmpty];
    // A slot hit is answered before the stamps are checked and returns the slot's record as it
    // stands.
    for (ProfileSlot slot : {SlotBeam, SlotFrame, SlotWing})
        if (id.trimmed() == lastProfiles[slot].Id)
            return lastProfiles[slot];
    const QString key = id.trimmed();
    // Works on a copy, so the kept record stays without a colour and serves the same id in
    // different colours: id A10 with colour red gives A10(red).
    auto withColour = [&colour](ProfileRec rec) {
        // A read that failed before the Id leaves it empty, without a colour.
        if (!colour.trimmed().isEmpty() && !rec.Id.isEmpty())
            rec.Id += QStringLiteral("(") + colour + QStringLiteral(")");
        return rec;
    };
    try {
        // The stamps are taken before the row is read. If a table changes in between, the next
        // call sees a difference and drops the record; stamps taken afterwards would hide that
        // change.
        std::vector<db::TableStamp> stamps = profileStamps();
        if (stamps != m_profileStamps) {
            m_profiles.clear();
            m_profileStamps = std::move(stamps);
        }
    } catch (const std::exception&) {
        // Without stamps nothing kept can be trusted; read afresh below.
        m_profiles.clear();
        // Empty stamps also block the insert further down.
        m_profileStamps.clear();
    }
    if (const auto hit = m_profiles.constFind(key); hit != m_profiles.constEnd())
        return withColour(*hit);
    ProfileRec r;
    try {
        std::unique_ptr<db::Recordset> rs;
        // The order matters when an id stands in more than one table: the first table that has it
        // wins.
        for (const char* table : {"Frame", "Beam", "wing"}) {
            rs = findRow(m_catalog, QString::fromLatin1(table), QStringLiteral("Id"), id);
            if (rs)
                break;
        }
        if (!rs) {
            auto lang = [this](int n) {
                return m_langText ? m_langText(QStringLiteral("Calc"), n) : QString();
            };
            log.error(lang(2) + id + lang(3));
            // An unknown id is not kept, so it is looked up and logged again at the next request.
            return ProfileRec{};
        }
        r.Dim_in = numberField(*rs, "Dim_in");
        r.Dim_out = numberField(*rs, "Dim_out");
        r.comment = text(*rs, "comment");
        r.Id = text(*rs, "Id");
        r.Catalog = text(*rs, "Catalog");
        // A Null here or in gasket throws after Id is set, so the caller then gets the fields read
        // so far, colour included.
        r.Relation = numberField(*rs, "Relation");
        r.money = text(*rs, "money");
        r.val_kod_m = text(*rs, "val_kod_m");
        r.Brak_group = text(*rs, "Brak_group");
        r.Maker_code = text(*rs, "Maker_code");
        r.Group = text(*rs, "Group");
        r.Gasket = vb::CInt(numberField(*rs, "gasket"));
        r.Group2 = common::VarGet(QStringLiteral("Group2"), text(*rs, "Variables"));
        // With no group, or no row for it, Optim2pc keeps its default.
        if (!r.Group2.isEmpty())
            if (auto g = findRow(m_catalog, QStringLiteral("Group2"), QStringLiteral("id"), r.Group2))
                r.Optim2pc = vb::CInt(keyNumber(text(*g, "variables"), "Optim2pc"));
        // Only a profile read whole is kept: a failed read is reported again.
        if (!m_profileStamps.empty())
            m_profiles.insert(key, r);
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Find_Profile: ") + QStringLiteral(" - ") + QString::fromStdString(e.what()));
    }
    return withColour(std::move(r));
}

// Group2 is among the tables because Optim2pc is read from it; a table added to the profile read
// must be added here too.
std::vector<db::TableStamp> CatalogueDb::profileStamps()
{
    return m_catalog.changeStamps({QStringLiteral("Frame"), QStringLiteral("Beam"), QStringLiteral("wing"),
                                   QStringLiteral("Group2")});
}

// An empty group, an unknown group and a failed read all give 0; of these, the failed read alone
// is logged.
int16_t CatalogueDb::GetGroupPar(const QString& group, model::EngineLog& log)
{
    try {
        if (group.isEmpty())
            return 0;
        if (auto g = findRow(m_catalog, QStringLiteral("Group2"), QStringLiteral("id"), group))
            return vb::CInt(keyNumber(text(*g, "variables"), "Optim2pc"));
    } catch (const std::exception& e) {
        log.error(QStringLiteral("GetGroupPar: ") + QStringLiteral(" - ") + QString::fromStdString(e.what()));
    }
    return 0;
}

// Must be called before answers is searched, since it is what throws out outdated entries. The
// result tells the caller whether it may use and fill the store.
template <class T>
bool CatalogueDb::Kept<T>::follow(std::vector<db::TableStamp> now)
{
    if (now.empty()) {
        stamps.clear();
        answers.clear();
        return false;
    }
    // On first use the stored stamps are empty and so differ, which starts the store off with the
    // current ones.
    if (now != stamps) {
        answers.clear();
        stamps = std::move(now);
    }
    return true;
}

// Turns a failed stamp read into an empty list, which follow takes as a ban on keeping. It is not
// logged, because the answer itself can still be read.
std::vector<db::TableStamp> CatalogueDb::stamps(db::Database& database, const QStringList& tables)
{
    try {
        return database.changeStamps(tables);
    } catch (const std::exception&) {
        return {};
    }
}

OwnPriceInfo CatalogueDb::ownPrice(db::Database& database, const QString& table, const QString& id,
                                   const char* name, model::EngineLog& log)
{
    OwnPriceInfo info;
    // Each table has its own stamps and answers, so a change to Blinds leaves the answers for
    // Mosquito in place. The entry is created on first use.
    Kept<OwnPriceInfo>& kept = m_ownPrices[table];
    const bool keep = kept.follow(stamps(database, {table}));
    if (keep)
        if (const auto hit = kept.answers.constFind(id); hit != kept.answers.constEnd())
            return *hit;
    try {
        // The key column and the Variables column are spelt differently in gl_packed than in the
        // other tables.
        auto rs = findRow(database, table, table == QStringLiteral("gl_packed") ? QStringLiteral("Id")
                                                                               : QStringLiteral("id"), id);
        // A missing row is no error: the default info is returned and also kept, until the table
        // changes.
        if (rs) {
            const QString variables =
                ownPriceVariables(*rs, table == QStringLiteral("gl_packed") ? "Variables" : "variables");
            // Reduces the number to a flag: 2 becomes 1, while 0 and -1 become 0.
            info.OwnFormula = vb::CInt(keyNumber(variables, "OwnFormula")) > 0 ? 1 : 0;
            info.SmalGlFlag = keyNumber(variables, "SmalGlFlag");
            info.TextSmalGlass = keyNumber(variables, "TextSmalGlass");
        }
        // Only a whole read is kept: a failure is reported again next time.
        if (keep)
            kept.answers.insert(id, info);
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error ") + QString::fromLatin1(name) + QStringLiteral(": ") +
                  QStringLiteral(" - ") + QString::fromStdString(e.what()));
    }
    return info;
}

OwnPriceInfo CatalogueDb::IsBlindOwnPrice(const QString& code, model::EngineLog& log)
{
    return ownPrice(m_catalog, QStringLiteral("Blinds"), common::Extract_ID(code), "IsBlindOwnPrice", log);
}

OwnPriceInfo CatalogueDb::IsMosquitoOwnPrice(const QString& code, model::EngineLog& log)
{
    return ownPrice(m_catalog, QStringLiteral("Mosquito"), common::Extract_ID(code), "IsMosquitoOwnPrice", log);
}

// Unlike the blind and mosquito look-ups, this uses the id as given, without Extract_ID.
OwnPriceInfo CatalogueDb::IsGlassOwnPrice(const QString& id, model::EngineLog& log)
{
    if (!m_glazing)
        return {};
    return ownPrice(*m_glazing, QStringLiteral("gl_packed"), id, "IsGlassOwnPrice", log);
}

// Reads the row at each call and yields just the flag; an unknown sill and a failed read both give
// false.
bool CatalogueDb::IsSillOwnPrice(const QString& code, model::EngineLog& log)
{
    try {
        if (auto rs = findRow(m_catalog, QStringLiteral("Sill"), QStringLiteral("id"), common::Extract_ID(code)))
            return vb::CInt(keyNumber(ownPriceVariables(*rs, "variables"), "OwnFormula")) > 0;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error IsSillOwnPrice: ") + QStringLiteral(" - ") +
                  QString::fromStdString(e.what()));
    }
    return false;
}

double CatalogueDb::Standard_BeamPero(const QString& standard, model::EngineLog& log)
{
    // Both tables are watched, because the answer takes the beam's id from Standart and its
    // Dim_out from Beam.
    const bool keep = m_beamPero.follow(stamps(m_catalog, {QStringLiteral("Standart"), QStringLiteral("Beam")}));
    if (keep)
        if (const auto hit = m_beamPero.answers.constFind(standard); hit != m_beamPero.answers.constEnd())
            return *hit;
    try {
        double answer = 0;
        if (auto rs = findRow(m_catalog, QStringLiteral("Standart"), QStringLiteral("Name"), standard)) {
            const QString corrections = text(*rs, "Corrections");
            QString beam;
            // The tags are tried in this order and the first that yields a beam id ends the
            // search.
            for (const char* tag : {"B20", "F21B20", "F22B20"}) {
                beam = common::GetDataTxtStandard(corrections, QString::fromLatin1(tag), QStringLiteral("D0"), 0);
                if (!beam.isEmpty())
                    break;
            }
            if (!beam.isEmpty())
                if (auto b = findRow(m_catalog, QStringLiteral("Beam"), QStringLiteral("Id"), beam))
                    answer = common::ValNum(QVariant(text(*b, "Dim_out")));
        }
        // The 0 for a standard without a row, a beam id or a beam row is kept as well, whereas a
        // failed read skips this and is tried again next time.
        if (keep)
            m_beamPero.answers.insert(standard, answer);
        return answer;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error Standard_BeamPero: ") + QStringLiteral(" - ") +
                  QString::fromStdString(e.what()));
    }
    return 0;
}

}  // namespace vx::geometry

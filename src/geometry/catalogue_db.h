#pragma once
// The geometry's catalogue look-ups over the catalogue and glazing
// databases: profiles (Find_Profile, GetGroupPar), the beam of a standard,
// and the own-price information of blinds, sills, mosquito nets and glass
// packs. Find_Profile answers a repeated request from the profile slots or
// from the profiles it read before, as long as the profile tables are
// unchanged; the beam of a standard and the own-price information are kept
// the same way while their tables are unchanged; GetGroupPar reads afresh.

#include "geometry/geometry_context.h"
#include "platform/db/db_types.h"

#include <QHash>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::geometry {

class CatalogueDb : public ProfileLookup, public CatalogueLookup {
public:
    // glazingDb may be null: every glass pack then reads as unknown.
    CatalogueDb(db::Database& catalogDb, db::Database* glazingDb, LangTextFunction langText);

    ProfileRec Find_Profile(const QString& code, const ProfileRecs& lastProfiles,
                            model::EngineLog& log) override;
    int16_t GetGroupPar(const QString& group, model::EngineLog& log);

    OwnPriceInfo IsBlindOwnPrice(const QString& code, model::EngineLog& log) override;
    OwnPriceInfo IsMosquitoOwnPrice(const QString& code, model::EngineLog& log) override;
    OwnPriceInfo IsGlassOwnPrice(const QString& id, model::EngineLog& log) override;
    bool IsSillOwnPrice(const QString& code, model::EngineLog& log) override;
    double Standard_BeamPero(const QString& standard, model::EngineLog& log) override;

private:
    OwnPriceInfo ownPrice(db::Database& database, const QString& table, const QString& id,
                          const char* name, model::EngineLog& log);

    // The stamps of the tables a profile is read from; the kept profiles
    // are dropped whenever one of them differs.
    std::vector<db::TableStamp> profileStamps();

    // Answers read before, dropped whenever a stamp of their tables differs.
    template <class T>
    struct Kept {
        std::vector<db::TableStamp> stamps;
        QHash<QString, T> answers;
        // False when the stamps cannot be read: nothing is kept then.
        bool follow(std::vector<db::TableStamp> now);
    };
    std::vector<db::TableStamp> stamps(db::Database& database, const QStringList& tables);

    db::Database& m_catalog;
    Kept<double> m_beamPero;
    QHash<QString, Kept<OwnPriceInfo>> m_ownPrices;  // by table
    // Profiles read so far by id, Id without a colour.
    QHash<QString, ProfileRec> m_profiles;
    std::vector<db::TableStamp> m_profileStamps;
    db::Database* m_glazing;
    LangTextFunction m_langText;
};

}  // namespace vx::geometry

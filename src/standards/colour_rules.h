#pragma once
// The catalogue's colour rules: which colour (and price) an article takes
// for the colour chosen for a construction. An article's Color text holds
// one line per colour in which it is made: "W,W1,W2=4.5" maps the colour
// types W, W1 and W2 onto the article's colour W at 4.5; "W/K5=6" is the
// colour K5 of type W. These routines only read the catalogue.

#include "model/model_log.h"

#include <QHash>
#include <QString>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::standards {

// What the standards and colour rules read of the catalogue and glazing
// databases. A look-up that cannot be made throws; a missing row is no
// failure (nullopt).
class StandardsCatalogue {
public:
    struct Sill {
        QString variables;
        QString accessories;
    };
    struct Standard {
        QString Corrections;
        QString help_id_f;
    };
    virtual ~StandardsCatalogue() = default;
    // The Color text of the accessory with this id.
    virtual std::optional<QString> accessoryColor(const QString& id) = 0;
    // The Color text of the first profile (beam, frame, wing) with this id.
    virtual std::optional<QString> profileColor(const QString& id) = 0;
    virtual std::optional<Sill> sill(const QString& id) = 0;
    // The Standart row of this name.
    virtual std::optional<Standard> standard(const QString& name) = 0;
    // The Name of the Kits row with this Kit_Name (a Null Name throws).
    virtual std::optional<QString> kitName(const QString& kit) = 0;
    // The Variables of the glass pack (gl_packed) with this id.
    virtual std::optional<QString> glassPackVariables(const QString& id) = 0;
};

// Over the catalogue database; every look-up reads the tables afresh.
class StandardsCatalogueDb : public StandardsCatalogue {
public:
    // glazingDb may be null: no glass pack is known then.
    StandardsCatalogueDb(db::Database& catalogDb, db::Database* glazingDb) : m_db(catalogDb), m_glazing(glazingDb) {}
    std::optional<QString> accessoryColor(const QString& id) override;
    std::optional<QString> profileColor(const QString& id) override;
    std::optional<Sill> sill(const QString& id) override;
    std::optional<Standard> standard(const QString& name) override;
    std::optional<QString> kitName(const QString& kit) override;
    std::optional<QString> glassPackVariables(const QString& id) override;

private:
    db::Database& m_db;
    db::Database* m_glazing;
};

// Held in memory (tests, benchmarks); ids compare without letter case.
class MemoryCatalogue : public StandardsCatalogue {
public:
    void addAccessory(const QString& id, const QString& color) { m_acc.insert(id.toCaseFolded(), color); }
    void addProfile(const QString& id, const QString& color) { m_prof.insert(id.toCaseFolded(), color); }
    void addSill(const QString& id, const Sill& s) { m_sill.insert(id.toCaseFolded(), s); }
    void addStandard(const QString& name, const Standard& s) { m_std.insert(name.toCaseFolded(), s); }
    void addKit(const QString& kit, const QString& name) { m_kit.insert(kit.toCaseFolded(), name); }
    void addGlassPack(const QString& id, const QString& v) { m_glass.insert(id.toCaseFolded(), v); }
    std::optional<QString> accessoryColor(const QString& id) override;
    std::optional<QString> profileColor(const QString& id) override;
    std::optional<Sill> sill(const QString& id) override;
    std::optional<Standard> standard(const QString& name) override;
    std::optional<QString> kitName(const QString& kit) override;
    std::optional<QString> glassPackVariables(const QString& id) override;
    bool failing = false;  // every look-up throws

private:
    QHash<QString, QString> m_acc, m_prof, m_kit, m_glass;
    QHash<QString, Sill> m_sill;
    QHash<QString, Standard> m_std;
};

// What one colouring call has matched, by article id: the chosen colour is
// the same for the whole call and the catalogue does not change during it.
struct ColourMemo {
    QHash<QString, QString> profiles;                    // case-folded id -> suffix
    QHash<QString, std::optional<QString>> accessories;  // nullopt: not in the catalogue
};

// The suffix "(name)" or "(name/colour)" that an article with these rules
// takes for the colour text ("(T/K)", "(T)", "T/K", "T"); empty when no line
// matches. A two-sided match wins over a one-sided one; the last matching
// line of each kind counts.
QString DetectColorPaintAccess(const QString& rules, const QString& colour, model::EngineLog& log);
// The price that the matching line states; -1 when none matches, 0 for an
// empty or non-numeric price, -1 (logged) when a matching line has no "=".
double DetectColorPaintAccessPrice(const QString& rules, const QString& colour, model::EngineLog& log);
// The accessory text with every catalogue accessory recoloured. Blank
// lines and lines without "=" are dropped; condition lines and per-wing
// section lines ("[WING n]") pass unchanged. On a failure the text comes
// back as it was, so no accessory line is ever lost.
QString PaintAccess(const QString& text, const QString& colour, StandardsCatalogue& cat,
                    model::EngineLog& log, ColourMemo* memo = nullptr);
// The suffix a profile takes. When it is empty although a colour was
// chosen, " id," is added once to uncoloured.
QString ProfileColorDetect(const QString& id, const QString& colour, StandardsCatalogue& cat,
                           QString& uncoloured, model::EngineLog& log, ColourMemo* memo = nullptr);
// The suffix a sill code "id(colour)" takes: its own colour unless the
// sill's Use_price_flag is 0, then what its first accessory takes.
QString CheckSillColor(const QString& code, StandardsCatalogue& cat, model::EngineLog& log);

}  // namespace vx::standards

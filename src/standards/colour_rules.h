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

// What the colour rules read of the catalogue. A look-up that cannot be
// made throws; a missing row is no failure (nullopt).
class ColourCatalogue {
public:
    struct Sill {
        QString variables;
        QString accessories;
    };
    virtual ~ColourCatalogue() = default;
    // The Color text of the accessory with this id.
    virtual std::optional<QString> accessoryColor(const QString& id) = 0;
    // The Color text of the first profile (beam, frame, wing) with this id.
    virtual std::optional<QString> profileColor(const QString& id) = 0;
    virtual std::optional<Sill> sill(const QString& id) = 0;
};

// Over the catalogue database; every look-up reads the tables afresh.
class ColourCatalogueDb : public ColourCatalogue {
public:
    explicit ColourCatalogueDb(db::Database& catalogDb) : m_db(catalogDb) {}
    std::optional<QString> accessoryColor(const QString& id) override;
    std::optional<QString> profileColor(const QString& id) override;
    std::optional<Sill> sill(const QString& id) override;

private:
    db::Database& m_db;
};

// Held in memory (tests, benchmarks); ids compare without letter case.
class MemoryColourCatalogue : public ColourCatalogue {
public:
    void addAccessory(const QString& id, const QString& color) { m_acc.insert(id.toCaseFolded(), color); }
    void addProfile(const QString& id, const QString& color) { m_prof.insert(id.toCaseFolded(), color); }
    void addSill(const QString& id, const Sill& s) { m_sill.insert(id.toCaseFolded(), s); }
    std::optional<QString> accessoryColor(const QString& id) override;
    std::optional<QString> profileColor(const QString& id) override;
    std::optional<Sill> sill(const QString& id) override;
    bool failing = false;  // every look-up throws

private:
    QHash<QString, QString> m_acc, m_prof;
    QHash<QString, Sill> m_sill;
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
QString PaintAccess(const QString& text, const QString& colour, ColourCatalogue& cat,
                    model::EngineLog& log);
// The suffix a profile takes. When it is empty although a colour was
// chosen, " id," is added once to uncoloured.
QString ProfileColorDetect(const QString& id, const QString& colour, ColourCatalogue& cat,
                           QString& uncoloured, model::EngineLog& log);
// The suffix a sill code "id(colour)" takes: its own colour unless the
// sill's Use_price_flag is 0, then what its first accessory takes.
QString CheckSillColor(const QString& code, ColourCatalogue& cat, model::EngineLog& log);

}  // namespace vx::standards

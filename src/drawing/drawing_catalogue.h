#pragma once
// What the drawers read from the catalogue and glazing databases: colour
// numbers (GetColors over Colors), the fill settings of glass packs and
// blinds. Looked up by bound values; kept for one drawing at most, so every
// drawing sees the tables as they are.

#include "model/model_log.h"

#include <QHash>
#include <QString>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::drawing {

class DrawingCatalogue {
public:
    virtual ~DrawingCatalogue() = default;
    // A drawing begins: forget what the last one read.
    virtual void beginDrawing() {}
    // The Colors value of the row with this id.
    virtual std::optional<double> colour(const QString& id) = 0;
    // The Variables text of the glass pack (gl_packed) or blind (Blinds).
    virtual std::optional<QString> glassPackVariables(const QString& id) = 0;
    virtual std::optional<QString> blindVariables(const QString& id) = 0;
};

// GetColors: white for a blank text, else the colour of the id after the
// first "/" in Colors, light grey when there is none. A failing look-up is
// logged ("Error GetColors: ") and gives light grey.
double GetColors(const QString& text, DrawingCatalogue* catalogue, model::EngineLog* log = nullptr);

// Fill colour and type of a glass pack or blind's Variables: Fill_color
// (16777181 when blank) and Fill_type (0 when blank).
struct FillSettings {
    int32_t colour = 0;
    int32_t type = 0;
};
FillSettings fillSettings(const QString& variables);
// The same into f, type first: a value out of range throws with what was
// read before it kept.
void readFillSettings(const QString& variables, FillSettings& f);

// Over the databases; glazingDb may be null (no glass pack is known).
class DrawingCatalogueDb : public DrawingCatalogue {
public:
    DrawingCatalogueDb(db::Database* catalogDb, db::Database* glazingDb)
        : m_catalog(catalogDb), m_glazing(glazingDb) {}

    void beginDrawing() override;
    std::optional<double> colour(const QString& id) override;
    std::optional<QString> glassPackVariables(const QString& id) override;
    std::optional<QString> blindVariables(const QString& id) override;

private:
    std::optional<QString> variables(db::Database* database, const char* table, const QString& id,
                                     QHash<QString, std::optional<QString>>& cache);

    db::Database* m_catalog;
    db::Database* m_glazing;
    bool m_coloursRead = false;
    QHash<QString, double> m_colours;  // case-folded id
    QHash<QString, std::optional<QString>> m_glass, m_blinds;
};

// A catalogue held in memory, for tests and benchmarks.
class MemoryCatalogue : public DrawingCatalogue {
public:
    QHash<QString, double> colours;
    QHash<QString, QString> glassPacks, blinds;
    int colourLookups = 0;

    std::optional<double> colour(const QString& id) override;
    std::optional<QString> glassPackVariables(const QString& id) override;
    std::optional<QString> blindVariables(const QString& id) override;
};

}  // namespace vx::drawing

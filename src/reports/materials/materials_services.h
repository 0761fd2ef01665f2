#pragma once
// What the material and cutting lists take from the rest of the program:
// the settings they read, the store's steps of the materials sheet, the
// substitution look-ups and the error log. The shell fills one of these and
// registers the five sheet writers with it.

#include "reports/run/report_run.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::reports {

struct MaterialsSettings {
    bool useRawMaterials = false;   // "Use raw materials" reads 1
    bool automaticExport = false;   // "AutomaticExport" reads 1
    QString currencyText = QStringLiteral("?");
};

// The store's two steps of the materials sheet. Both work on ReportTotal as
// the collectors left it and log their own errors.
class MaterialsStore {
public:
    enum class BarUpdate { Done, NotAvailable, Failed };
    enum class StoreDocument { Made, UnitStop, Failed, NotAvailable };
    virtual ~MaterialsStore() = default;
    // Paste_Optima_Result: the stock bars the cutting optimisation used, on
    // the rows of their codes (s8 "m", a8 += bars, a9 := bar length in m).
    // Failed: the rows are as before (logged).
    virtual BarUpdate Paste_Optima_Result(db::Database& workDb) = 0;
    // FillScladDoc(flag): the goods-out document from the rows. UnitStop: a
    // store unit did not match and the document was given back.
    virtual StoreDocument FillScladDoc(db::Database& workDb, bool flag) = 0;
};

// Without a store both steps answer "not available".
class StoreNotBuilt : public MaterialsStore {
public:
    BarUpdate Paste_Optima_Result(db::Database&) override { return BarUpdate::NotAvailable; }
    StoreDocument FillScladDoc(db::Database&, bool) override { return StoreDocument::NotAvailable; }
};

struct MaterialsServices {
    // Unset: read from the run's settings.
    std::function<MaterialsSettings()> settings;
    // Unset: the store is not available.
    MaterialsStore* store = nullptr;
    // GetSubstitutionID / GetSubstitutionName; unset: the code and name as stored.
    std::function<QString(const QString& code, int16_t choice)> substitutionId;
    std::function<QString(const QString& code, int16_t choice, const QString& name)> substitutionName;
    // An error line (empty element text, context on); unset: the run's log.
    std::function<void(const QString& message, int32_t code)> log;
};

// The five sheets ("Mat", "MatGrp", "CutSch", "Arcs", "MedRes") into the
// Generate reports run. The services are copied into each writer.
void registerMaterialsSheets(SheetRegistry& registry, const MaterialsServices& services);

namespace materials_detail {

MaterialsSettings settingsOf(const ReportRun& run, const MaterialsServices& services);
void logError(ReportRun& run, const MaterialsServices& services, const QString& message);

// Cell writes of one sheet and its row bound: the formats end at row
// 1,048,576, and a writer that would pass it stops with the sheet's name.
class SheetCells {
public:
    SheetCells(ReportRun& run, SheetPos& pos, QString sheetName) : m_run(run), m_pos(pos), m_name(std::move(sheetName)) {}
    void text(int32_t column, int32_t row, const QString& t);
    void number(int32_t column, int32_t row, double v);
    void value(int32_t column, int32_t row, const QVariant& v);
    // pos.row += by, refused past the last row of the formats.
    void advance(int32_t by);
    int32_t& row() { return m_pos.row; }
    QString lang(int number) const;

private:
    ReportRun& m_run;
    SheetPos& m_pos;
    QString m_name;
};

}  // namespace materials_detail

}  // namespace vx::reports

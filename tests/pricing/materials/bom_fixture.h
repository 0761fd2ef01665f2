/*
 * Sets up a single-frame module and runs the pricing step on it against freshly created databases.
 * The constructor creates and opens the database files, then wires the geometry and pricing
 * contexts to the fixture's own members. A test then calls frameModule, edits elements, calls
 * prepare and lastly run. Results are read back through rows and count, and messages through lines
 * and codes.
 */
#pragma once
// A bill-of-materials run over temporary work and demo catalogue databases:
// the construction, the geometry over the catalogue's profiles, the log
// lines, and readers of the rows the run wrote.

#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "geometry/catalogue_db.h"
#include "geometry/recalculation.h"
#include "model/construction_fixtures.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "pricing/materials/bill_of_materials.h"
#include "support/temp_program_folder.h"

#include <QHash>
#include <memory>
#include <vector>

namespace vx::test {

// The position names as the language database ships them.
inline QString bomLangText(const QString& form, int id)
{
    static const QHash<int, QString> positions = {
        {82, QStringLiteral("Upper left corner")}, {83, QStringLiteral("Left side")},
        {84, QStringLiteral("Lower left corner")}, {85, QStringLiteral("Bottom side")},
        {86, QStringLiteral("Lower right corner")}, {87, QStringLiteral("Right side")},
        {88, QStringLiteral("Upper right corner")}, {89, QStringLiteral("Top side")}};
    // An id outside 82 to 89 gives an empty string here, while another form gives a visible
    // marker: form X with id 5 reads "[X 5]".
    if (form == QStringLiteral("Main_form"))
        return positions.value(id);
    return QStringLiteral("[%1 %2]").arg(form).arg(id);
}

// The contexts hold addresses of members and both log callbacks capture this, so a fixture must
// stay where it was constructed; a moved one would still point into the old object.
struct BomFixture {
    TempProgramFolder folder;
    // Members are destroyed in reverse order, so lookup goes before the databases it was built on,
    // and those go before the folder that holds their files.
    std::unique_ptr<db::Database> work, catalog, glazing;
    std::unique_ptr<geometry::CatalogueDb> lookup;
    geometry::GeometryContext geo;
    std::vector<model::LogLine> lines;
    model::EngineLog log;
    model::Construction c;
    pricing::BomContext ctx;
    pricing::ReportState state;

    BomFixture()
    {
        const QString workPath = folder.filePath(QStringLiteral("Zova2017.mdb"));
        const QString catalogPath = folder.filePath(QStringLiteral("catalog.mdb"));
        database::createEmptyDatabase(database::DbKind::Work, workPath);
        database::createDemoDatabase(database::DbKind::Catalog, catalogPath);
        const QString glazingPath = folder.filePath(QStringLiteral("Glasses.mdb"));
        database::createDemoDatabase(database::DbKind::Glazing, glazingPath);
        glazing = db::Database::open(glazingPath);
        work = db::Database::open(workPath);
        catalog = db::Database::open(catalogPath);
        lookup = std::make_unique<geometry::CatalogueDb>(*catalog, glazing.get(), &bomLangText);
        geo.profiles = lookup.get();
        geo.catalogue = lookup.get();
        geo.langText = &bomLangText;
        geo.log = model::EngineLog([this](const model::LogLine& l) { lines.push_back(l); });
        // Both logs append to the same vector, so geometry and pricing messages appear together in
        // the order they were raised.
        log = model::EngineLog([this](const model::LogLine& l) { lines.push_back(l); });
        ctx.workDb = work.get();
        ctx.catalogDb = catalog.get();
        ctx.glazingDb = glazing.get();
        ctx.construction = &c;
        ctx.geometry = &geo;
        ctx.log = &log;
        // These two numbers lead the row keys the tests compare: offer 7, module 3 and element 2
        // give keys that begin "7/3/2".
        ctx.CurOfferId = 7;
        ctx.CurModulId = 3;
        ctx.Modul_Count = 1;
        ctx.Modul_Robot = 2;
    }

    // A module of one frame (id 2) on the whole module.
    int32_t frameModule(double width, double height, const QString& profile, const QString& variables)
    {
        c.newModule(width, height, {});
        // The geometry context keeps its own copy of the module size, which must match the one
        // given to newModule.
        geo.module.width = width;
        geo.module.height = height;
        const int32_t frame = placeFrame(c, 1, model::SubFrame);
        model::Element& f = c.at(frame);
        f.Up_prof = f.Down_prof = f.Left_prof = f.Right_prof = profile;
        f.Variables = variables;
        return frame;
    }

    // Computes the geometry and opens every element's gate.
    void prepare()
    {
        // Geometry comes from the construction as it stands now, so profile and size edits belong
        // before this call.
        geometry::Calc_From(c, true, geo);
        for (auto& [id, e] : c.rows)
            e.Out_open_flag = true;
    }

    pricing::BomResult run(bool perPiece = false) { return pricing::Fill_Report_Tables(ctx, state, perPiece); }

    // The rows of a table in the order written, as column -> value.
    QList<QVariantMap> rows(const QString& table)
    {
        QList<QVariantMap> out;
        auto rs = work->openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                                      db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QVariantMap m;
            // Null columns are left out, so a lookup of one yields an invalid QVariant that reads
            // as an empty string or 0, just like a misspelled column. Keys are lower case, so look
            // up "s15", not "S15".
            for (int i = 0; i < rs->fieldCount(); ++i)
                if (!rs->value(i).isNull())
                    m.insert(rs->fieldName(i).toLower(), rs->value(i));
            out.append(m);
        }
        return out;
    }
    int count(const QString& table)
    {
        return work->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QList<int32_t> codes() const
    {
        QList<int32_t> out;
        for (const auto& l : lines)
            out.append(l.code);
        return out;
    }
};

}  // namespace vx::test

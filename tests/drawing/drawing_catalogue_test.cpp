// Colours, glass packs and blinds read from the catalogue and glazing
// databases, once per drawing.

#include "drawing/drawing_catalogue.h"

#include "database/structure_source.h"
#include "platform/db/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::drawing;

namespace {

// Members are destroyed in reverse order, so both connections close before the temporary folder
// that holds their files is removed.
struct Databases {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> catalog;
    std::unique_ptr<vx::db::Database> glazing;
    Databases()
    {
        const QString c = dir.filePath(QStringLiteral("Catalog.mdb"));
        const QString g = dir.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, c);
        vx::database::createEmptyDatabase(vx::database::DbKind::Glazing, g);
        catalog = vx::db::Database::open(c);
        glazing = vx::db::Database::open(g);
        // One row per table, so every look-up in the tests either finds this row or nothing.
        catalog->execute(QStringLiteral("INSERT INTO Colors (id, colors) VALUES (?, ?)"),
                         {QStringLiteral("RAL9016"), 15921906});
        catalog->execute(QStringLiteral("INSERT INTO Blinds (id, variables) VALUES (?, ?)"),
                         {QStringLiteral("B1"), QStringLiteral("Fill_type=3")});
        glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, variables) VALUES (?, ?)"),
                         {QStringLiteral("4-16-4"), QStringLiteral("Fill_color=255")});
    }
};

TEST(DrawingCatalogueDb, LooksUpByBoundValuesIgnoringLetterCase)
{
    Databases d;
    DrawingCatalogueDb cat(d.catalog.get(), d.glazing.get());
    cat.beginDrawing();
    // The part up to the slash is not looked up, and ral9016 still finds the row stored as
    // RAL9016.
    EXPECT_EQ(GetColors(QStringLiteral("PVC/ral9016"), &cat), 15921906);
    // The quotes are part of the name sought, which no row has, so the fallback 15790320 comes
    // back. Pasted into the SQL text, the OR would hold for the stored row and give 15921906.
    EXPECT_EQ(GetColors(QStringLiteral("PVC/RAL9016' OR '1'='1"), &cat), 15790320);
    EXPECT_EQ(cat.blindVariables(QStringLiteral("b1")), QStringLiteral("Fill_type=3"));
    EXPECT_EQ(cat.glassPackVariables(QStringLiteral("4-16-4")), QStringLiteral("Fill_color=255"));
    EXPECT_EQ(cat.glassPackVariables(QStringLiteral("none")), std::nullopt);

    // Without a glazing database even a pack that exists gives nullopt, just like an unknown one.
    DrawingCatalogueDb noGlazing(d.catalog.get(), nullptr);
    EXPECT_EQ(noGlazing.glassPackVariables(QStringLiteral("4-16-4")), std::nullopt);
}

TEST(DrawingCatalogueDb, EveryDrawingSeesTheTablesAsTheyAre)
{
    Databases d;
    DrawingCatalogueDb cat(d.catalog.get(), d.glazing.get());
    cat.beginDrawing();
    EXPECT_EQ(cat.colour(QStringLiteral("RAL9016")), 15921906);
    EXPECT_EQ(cat.glassPackVariables(QStringLiteral("4-16-4")), QStringLiteral("Fill_color=255"));
    // Both values have been read once by now, so an old value seen after these updates can only be
    // a remembered one.
    d.catalog->execute(QStringLiteral("UPDATE Colors SET colors = 255"));
    d.glazing->execute(QStringLiteral("UPDATE gl_packed SET variables = 'Fill_type=2'"));
    // Within one drawing the first reading holds ...
    EXPECT_EQ(cat.colour(QStringLiteral("RAL9016")), 15921906);
    // ... the next drawing reads again.
    cat.beginDrawing();
    EXPECT_EQ(cat.colour(QStringLiteral("RAL9016")), 255);
    EXPECT_EQ(cat.glassPackVariables(QStringLiteral("4-16-4")), QStringLiteral("Fill_type=2"));
}

TEST(DrawingCatalogueDb, AFailingColourLookUpIsLoggedAndGivesLightGrey)
{
    Databases d;
    // With the table gone the query itself fails, which differs from a name that finds no row.
    d.catalog->execute(QStringLiteral("DROP TABLE Colors"));
    DrawingCatalogueDb cat(d.catalog.get(), d.glazing.get());
    cat.beginDrawing();
    QStringList lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines << l.text; });
    EXPECT_EQ(GetColors(QStringLiteral("PVC/RAL9016"), &cat, &log), 15790320);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Error GetColors:  - ")));
    // An empty name gives 16777215 instead of the fallback and adds no log line, although the
    // table is still missing.
    EXPECT_EQ(GetColors(QString(), &cat, &log), 16777215);
    EXPECT_EQ(lines.size(), 1);
}

}  // namespace

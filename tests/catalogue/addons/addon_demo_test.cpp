// The demo catalogue's add-ons with their own formulas: their settings read
// through the typed record, and each formula evaluates without a message
// over the quantities its add-on's pricer supplies.

#include "addon_fixture.h"

#include "catalogue/addons/addon_editor_window.h"
#include "formula/formula.h"

#include <QImage>

namespace vx::catalogue::test {
namespace {

using AddonDemo = AddonFixture;

TEST_F(AddonDemo, OwnFormulaRowsEvaluateOverTheirQuantities)
{
    struct Case {
        AddonTable table;
        const char* id;
        vx::pricing::Formula_Vars vars;
        double labour, mont;
        QString profit;
        std::optional<double> profitFormula;
    };
    vx::pricing::Formula_Vars blind;
    blind.BL = 76;
    blind.BLB = 1.5;
    blind.BLINDM2 = 2;
    blind.BLINDN = 1;
    vx::pricing::Formula_Vars sill;
    sill.SILLLT = 1.5;
    sill.SILLN = 1;
    vx::pricing::Formula_Vars pack;
    pack.M2G = 2;
    pack.GN = 1;
    const QList<Case> cases = {
        {AddonTable::Blinds, "RB-OWN", blind, 12, 15, "", 8},
        {AddonTable::Sill, "SL-OWN", sill, 3, 5, "15", std::nullopt},
        {AddonTable::GlPacked, "4-16-4OP", pack, 8, 3, "25", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Own_Price_Keys k =
            readOwnPriceKeys(c.table, column(c.table, QString::fromLatin1(c.id), QStringLiteral("Variables")).toString());
        EXPECT_EQ(k.OwnFormula, 1);
        EXPECT_EQ(k.Tax, QStringLiteral("20"));
        EXPECT_EQ(k.Profit, c.profit);
        auto eval = [&](const QString& f) {
            vx::pricing::FormulaMessages messages;
            const double v = vx::pricing::evaluateFormula(f, c.vars, u'.', &messages);
            EXPECT_TRUE(messages.isEmpty()) << f.toStdString();
            return v;
        };
        EXPECT_DOUBLE_EQ(eval(k.Labour), c.labour);
        EXPECT_DOUBLE_EQ(eval(k.Mont), c.mont);
        EXPECT_EQ(k.ProfitFormula.trimmed().isEmpty(), !c.profitFormula.has_value());
        if (c.profitFormula) {
            EXPECT_DOUBLE_EQ(eval(k.ProfitFormula), *c.profitFormula);
        }
        // The editor shows and saves the row without a notice.
        auto e = open(c.table);
        show(*e, QString::fromLatin1(c.id));
        EXPECT_TRUE(e->formulaExpanded());
        EXPECT_TRUE(e->controller().Command_Save_Click());
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    }
}

TEST(FillPictures, EachPatternPaintsItsOwnPicture)
{
    const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    QList<QImage> pictures;
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(fillBrushStyle(n), styles[n - 1]) << n;
        const QImage img = fillPicture(n).toImage();
        EXPECT_EQ(img.size(), QSize(20, 20));
        for (const QImage& other : std::as_const(pictures))
            EXPECT_NE(img, other) << n;
        pictures << img;
    }
    EXPECT_EQ(fillBrushStyle(9), Qt::NoBrush);
    // A horizontal hatch has whole rows of ink inside the border, a vertical one whole columns.
    auto row = [](const QImage& img, int y) {
        for (int x = 1; x < 19; ++x)
            if (img.pixelColor(x, y) != Qt::black)
                return false;
        return true;
    };
    auto col = [](const QImage& img, int x) {
        for (int y = 1; y < 19; ++y)
            if (img.pixelColor(x, y) != Qt::black)
                return false;
        return true;
    };
    bool rows = false, cols = false;
    for (int i = 1; i < 19; ++i) {
        rows = rows || row(pictures.at(1), i);
        cols = cols || col(pictures.at(2), i);
    }
    EXPECT_TRUE(rows);
    EXPECT_TRUE(cols);
}

TEST(ColourValues, RedIsTheLowByte)
{
    EXPECT_EQ(valueOfColour(QColor(10, 20, 30)), 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(colourOfValue(16777181), QColor(221, 255, 255));
    EXPECT_EQ(colourOfValue(valueOfColour(QColor(200, 111, 1))), QColor(200, 111, 1));
}

}  // namespace
}  // namespace vx::catalogue::test

// Off-screen pictures of a module at a fixed size and scale, checked by
// the pixels that matter: never compared whole.

#include "drawing_fixtures.h"

#include "common/FotoF.h"
#include "drawing/picture_form.h"

#include "platform/ui/dialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace vx::test;
using namespace vx::drawing;

namespace {

// A frame of 60 mm profiles with a glazed inner cell, 1000 x 800 mm, drawn
// at one pixel a millimetre (15 twips) on a 1600 x 1200 image.
struct PictureModule : DrawFixture {
    ImageTarget image{24000, 18000, QFont(QStringLiteral("DejaVu Sans"), 8)};

    explicit PictureModule(const QString& glassVariables = QString()) : DrawFixture(1000, 800)
    {
        root().subtyp = vx::model::SubCellHolding;
        frame(2, vx::model::SubFrame);
        vx::model::Element& f = c.at(2);
        f.Up_prof = f.Down_prof = f.Left_prof = f.Right_prof = QStringLiteral("F60(PVC/OAK)");
        c.at(3).Fill = QStringLiteral("G1");
        c.at(3).Out_open_flag = true;
        catalogue.colours.insert(QStringLiteral("OAK"), 0x2060A0);  // RGB(160, 96, 32)
        catalogue.glassPacks.insert(QStringLiteral("G1"), glassVariables);
        state.DrawScale = 15;
        state.PaintGlazing = 1;
        state.dimFlags.Draw_Dimensions = 1;
        r.screen = &image;
    }
    void draw()
    {
        int w = 1;
        r.Visu_modul(1, kBlack, ModeScreen, w, 0);
    }
    // The pixel of a module point: (x * 15 + 200) / 15.
    QColor at(double x, double y)
    {
        return image.image().pixelColor(int(x + 200.0 / 15), int(y + 200.0 / 15));
    }
    int count(QRect mmBox, const std::function<bool(QColor)>& pred)
    {
        int n = 0;
        for (int y = mmBox.top(); y <= mmBox.bottom(); ++y)
            for (int x = mmBox.left(); x <= mmBox.right(); ++x)
                n += pred(at(x, y));
        return n;
    }
};

bool dark(QColor c)
{
    return c.lightness() < 100;
}

TEST(Picture, FrameBandGlassBackgroundAndDimensionText)
{
    PictureModule m;
    m.draw();
    ASSERT_TRUE(m.errors().isEmpty()) << m.errors().join(u'\n').toStdString();
    EXPECT_EQ(m.image.image().size(), QSize(1600, 1200));
    // The band in its profile's colour, the glass pale cyan, the rest white.
    EXPECT_EQ(m.at(30, 400), QColor(160, 96, 32));
    EXPECT_EQ(m.at(500, 30), QColor(160, 96, 32));
    EXPECT_EQ(m.at(300, 300), QColor(221, 255, 255));
    EXPECT_EQ(m.at(1400, 1000), QColor(Qt::white));
    // The outline in black over the fills.
    EXPECT_EQ(m.at(0, 400), QColor(Qt::black));
    EXPECT_EQ(m.at(60, 400), QColor(Qt::black));
    // The width under the module: dark pixels inside its text box, where no line runs.
    ASSERT_EQ(m.state.dimEdges.X.size(), 1);
    const DimEdge& e = m.state.dimEdges.X[0];
    const QRect box(QPoint(e.Text_x1 + 2, e.Text_y1 + 1), QPoint(e.Text_x2 - 2, e.Text_y2 - 1));
    EXPECT_GT(m.count(box, dark), 10);
    // The cell number at the cell's centre.
    EXPECT_GT(m.count(QRect(480, 390, 40, 20), dark), 5);

    // Kept for a look where the window pictures are kept.
    const QString keep = qEnvironmentVariable("VX_KEEP_SHOTS");
    QTemporaryDir dir;
    const QString png = QDir(keep.isEmpty() ? dir.path() : keep).filePath(QStringLiteral("Visu_modul.png"));
    ASSERT_TRUE(m.image.image().save(png));
    EXPECT_EQ(QImage(png).size(), QSize(1600, 1200));
}

TEST(Picture, GlassHatchInTheLineColourOverItsColour)
{
    PictureModule m(QStringLiteral("Fill_type=6\r\nFill_color=255"));
    m.draw();
    const QRect glass(150, 150, 250, 150);  // clear of the cell number
    const int red = m.count(glass, [](QColor c) { return c == QColor(255, 0, 0); });
    const int black = m.count(glass, [](QColor c) { return c == QColor(0, 0, 0); });
    EXPECT_GT(black, glass.width() * glass.height() / 20);
    EXPECT_GT(red, glass.width() * glass.height() / 2);
    EXPECT_EQ(red + black, glass.width() * glass.height());
}

TEST(Picture, WithoutPaintGlazingOnlyOutlinesOnWhite)
{
    PictureModule m;
    m.state.PaintGlazing = 0;
    m.draw();
    EXPECT_EQ(m.at(30, 400), QColor(Qt::white));
    EXPECT_EQ(m.at(300, 300), QColor(Qt::white));
    EXPECT_EQ(m.at(0, 400), QColor(Qt::black));
}

TEST(Picture, ArcCornerColourFillsTheRingAndNotItsInside)
{
    PictureModule m;
    auto& mc = m.ctx.module.corners[vx::model::UpLeft];
    mc.rx = 300, mc.ry = 300;
    vx::model::Element& o = m.c.at(2);
    vx::model::Element& i = m.c.at(3);
    o.corner[vx::model::UpLeft] = {0, QStringLiteral("F60(PVC/OAK)"), 2, 0, 0, 300, 0, 0, 0, 0, 0, 3.14159265, 1.5707963};
    i.corner[vx::model::UpLeft] = {0, {}, 2, 0, 0, 240, 0, 0, 0, 0, 0, 3.14159265, 1.5707963};
    o.Up_X1 = 300, o.Left_Y2 = 300;
    i.Up_X1 = 300, i.Left_Y2 = 300;
    i.Fill.clear();
    m.draw();
    // On the ring at 45 degrees, and inside the inner radius.
    EXPECT_EQ(m.at(300 - 270 * 0.7071, 300 - 270 * 0.7071), QColor(160, 96, 32));
    EXPECT_EQ(m.at(300 - 150 * 0.7071, 300 - 150 * 0.7071), QColor(Qt::white));
}

}  // namespace

namespace {

TEST(PictureForm, SchemePictureSizesTheFormAndDrawsOnItsImage)
{
    PictureModule m;
    vx::common::FotoF form;
    PictureFormTarget picture(form);
    m.r.picture = &picture;
    m.state.DrawScale = 3;  // 1000 x 800 mm: 3000 x 2400 twips
    m.state.dimFlags.Scheme_Dimensions = 1;
    const double designSize = picture.fontSize();
    int w = 1;
    m.r.Visu_modul(1, kBlack, ModeScheme, w, 0);
    ASSERT_TRUE(m.errors().isEmpty()) << m.errors().join(u'\n').toStdString();
    EXPECT_TRUE(picture.visible());
    EXPECT_EQ(picture.fontSize(), designSize);
    // The chains' size: wider and higher than the module and its margin.
    EXPECT_GT(form.Width(), 3000 + 40);
    EXPECT_GT(form.Height(), 2400 + 40);
    picture.flush();
    const QImage& img = form.Image();
    EXPECT_EQ(img.size(), QSize(vx::ui::twipsToPixels(form.Width()), vx::ui::twipsToPixels(form.Height())));
    // The frame band at 30 mm from the left edge, halfway down: 90 twips in.
    const QPoint band = form.toPixels(QPointF(90, 1200)).toPoint();
    EXPECT_EQ(img.pixelColor(band), QColor(160, 96, 32));
    EXPECT_EQ(img.pixelColor(img.width() - 2, 1), QColor(Qt::white));
}

}  // namespace

namespace {

TEST(Picture, ThinLinesReachTheirEndsAndFarPointsAreClipped)
{
    struct Case {
        double x1, y1, x2, y2;  // twips
        QPoint first, last;     // pixels expected dark
    };
    // 15 twips a pixel, the origin 200 twips inside: twips t lie on pixel (t + 200) / 15.
    const Case cases[] = {
        {100, 100, 1600, 100, {20, 20}, {120, 20}},      // along x
        {100, 100, 100, 1600, {20, 20}, {20, 120}},      // along y
        {100, 100, 1600, 1600, {20, 20}, {120, 120}},    // diagonal
        {1600, 100, 100, 1600, {120, 20}, {20, 120}},    // the other diagonal
        {-1e9, -1e9, 1e9, 1e9, {0, 0}, {199, 199}},      // clipped at both ends
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1);
        ImageTarget t(3000, 3000, QFont());
        t.line(k.x1, k.y1, k.x2, k.y2, kBlack);
        const QImage& img = t.image();
        EXPECT_EQ(img.pixelColor(k.first), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(k.last), QColor(Qt::black));
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += img.pixelColor(x, y) == QColor(Qt::black);
        EXPECT_LE(dark, 201);
    }
    // A point that is not a number draws nothing.
    ImageTarget t(3000, 3000, QFont());
    t.line(std::nan(""), 0, 100, 100, kBlack);
    EXPECT_EQ(t.image().pixelColor(20, 20), QColor(Qt::white));
}

}  // namespace

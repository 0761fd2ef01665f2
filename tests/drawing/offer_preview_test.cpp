// Sketches of saved modules in the offer-opening window's picture, from
// rows written straight into an offers database.

#include "drawing_fixtures.h"

#include "drawing/offer_preview.h"
#include "model/stored_module_fixtures.h"
#include "support/test_paths.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vx::test;
using namespace vx::drawing;
using vx::model::Construction;
using vx::model::Element;
using vx::model::ModuleShape;

namespace {

// Keeps the picture height at each caption, to see when the strip grew.
class PictureRecorder : public RecordingTarget {
public:
    // One entry per caption in drawing order, so entry i belongs to the i-th module that got as
    // far as its caption.
    std::vector<double> heightAtCaption;
    void text(double x, double y, const QString& t, Rgb colour) override
    {
        // The height is taken at the moment of the call, because the strip may grow again before
        // the test looks at it. Forwarding to the base keeps the caption among the recorded items,
        // which the tests read through Prim::Text.
        heightAtCaption.push_back(size().height());
        RecordingTarget::text(x, y, t, colour);
    }
};

// The shape is stored beside the construction and not derived from it, so a test can let the two
// disagree, such as a 1000 x 1000 construction with a shape height of 0.
ModuleShape shapeOf(int32_t w, int32_t h)
{
    ModuleShape s;
    s.width = w;
    s.height = h;
    return s;
}

// A module w x h: the root cell, a frame or wing at 2 with its inner cell
// at 3 (profiles 60 wide), and optionally a mullion at 4.
Construction module(double w, double h, int16_t frameSubtyp, bool mullion, const QString& wingVars = {})
{
    Construction c;
    c.put(boxRow(1, vx::model::TypCell, vx::model::SubCellHolding, 0, 0, w, h));
    Element f = boxRow(2, vx::model::TypFrame, frameSubtyp, 0, 0, w, h);
    // Expects key=value pairs separated by CR LF, the form the opening and handle keys are read
    // from. The default leaves the frame without keys.
    f.Variables = wingVars;
    c.put(f);
    // The cell is inset by the profile width on all four sides: for 2000 x 1000 it runs from 60,60
    // to 1940,940. It sits at the frame's id plus one, where the drawing code looks for a frame's
    // inner cell.
    c.put(boxRow(3, vx::model::TypCell, mullion ? vx::model::SubCellDivided : vx::model::SubCellPlain, 60, 60,
                 w - 60, h - 60));
    if (mullion)
        c.put(boxRow(4, vx::model::TypBeam, vx::model::SubBeamV, w / 2 - 10, 60, w / 2 + 10, h - 60));
    // One above the highest id used: rows 1 to 3 give 4, and the mullion at 4 makes it 5.
    c.IdCounter = mullion ? 5 : 4;
    return c;
}

// Member order matters here. The database is declared after the temporary folder, so it is
// destroyed before the folder is removed, and the preview comes last because it is built from the
// database, the picture and the log above it. The log's callback captures this, so a fixture must
// stay where it was built.
struct PreviewFixture {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> offers = emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    PictureRecorder picture;
    std::vector<vx::model::LogLine> lines;
    vx::model::EngineLog log{[this](const vx::model::LogLine& l) { lines.push_back(l); }};
    OfferPreview preview{*offers, picture, log, QPointF(0, 0)};

    // The band of one module is as high as the picture is wide, so the default 1545 x 3390 holds
    // two bands of 1545 with 300 to spare.
    PreviewFixture(double w = 1545, double h = 3390) { picture.setSize(w, h); }
    QStringList errors() const
    {
        QStringList out;
        for (const auto& l : lines)
            out << l.text;
        return out;
    }
};

// Turns module millimetres into picture coordinates for a band starting at top. Only y is shifted,
// which fits the preview origin of 0,0 used by the fixture.
Seg scaled(double k, double top, double x1, double y1, double x2, double y2)
{
    return {x1 * k, y1 * k + top, x2 * k, y2 * k + top};
}

}  // namespace

TEST(OfferPreview, OneModuleOutlineFramesBeamsCaptionAndSeparator)
{
    PreviewFixture f;
    storeModule(*f.offers, 12, 3, module(2000, 1000, vx::model::SubFrame, true), shapeOf(2000, 1000));
    f.preview.Preview_Modul(1545, 12, 3);
    EXPECT_TRUE(f.errors().isEmpty()) << f.errors().join(u'\n').toStdString();
    // The longer side, 2000, sets the scale: 1545 * 0.8 / 2000 = 0.618. The band starts at 1545,
    // as if this were the second module of a strip.
    const double k = 1545 * 0.8 / 2000, top = 1545;
    const auto drawn = lines(f.picture);
    // Root outline 4, frame 4 outer + 4 inner + 8 joints, mullion 2, separator 1.
    ASSERT_EQ(drawn.size(), 4u + 16 + 2 + 1);
    // The strokes are compared by index, so the drawing order is part of what is tested: root at 0
    // to 3, frame at 4 to 19 in groups of four per side (outer, inner, two joints), mullion at 20
    // and 21, separator at 22.
    EXPECT_EQ(drawn[0], scaled(k, top, 0, 1000, 0, 0));             // root: left side
    EXPECT_EQ(drawn[4], scaled(k, top, 0, 1000, 0, 0));             // frame: outer left
    EXPECT_EQ(drawn[5], scaled(k, top, 60, 940, 60, 60));           // inner left
    EXPECT_EQ(drawn[6], scaled(k, top, 0, 1000, 60, 940));          // mitred joint, down-left
    EXPECT_EQ(drawn[7], scaled(k, top, 0, 0, 60, 60));              // mitred joint, up-left
    EXPECT_EQ(drawn[20], scaled(k, top, 990, 940, 990, 60));        // mullion's left edge
    // The separator lies 100 above the lower end of the band, at 1545 + 1545 - 100 = 2990, and
    // starts 50 left of the picture's edge.
    EXPECT_EQ(drawn[22], (Seg{-50, 1545 + 1545 - 100, 1545, 1545 + 1545 - 100}));
    const auto texts = f.picture.of(Prim::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("12/3"));
    EXPECT_EQ(texts[0].x1, 100);
    // Captions stand 300 above the end of the band: 1545 + 1545 - 300 = 2790.
    EXPECT_EQ(texts[0].y1, 2790);
    // The sketch fits 0.8 of the band: 1236 by 618 twips.
    EXPECT_NEAR(scaled(k, 0, 2000, 1000, 0, 0).x1, 1236, 1e-9);
    EXPECT_NEAR(scaled(k, 0, 2000, 1000, 0, 0).y1, 618, 1e-9);
}

TEST(OfferPreview, JointsByCornerKindAndInnerSides)
{
    struct Case {
        const char* name;
        // Both values are written to all four corners of the frame. With command 0 the type
        // chooses the joint; with command 1 the joint is diagonal whatever the type says.
        int16_t cornerTyp, command;
        bool innerLeft;
        std::vector<Seg> leftJoints;  // the two joints of the left side
    } cases[] = {
        {"mitred", 0, 0, true, {{0, 1000, 60, 940}, {0, 0, 60, 60}}},
        {"top and bottom run through", 1, 0, true, {{0, 940, 60, 940}, {0, 60, 60, 60}}},
        {"left and right run through", 2, 0, true, {{60, 1000, 60, 940}, {60, 0, 60, 60}}},
        {"cut corner: always diagonal", 1, 1, true, {{0, 1000, 60, 940}, {0, 0, 60, 60}}},
        {"no inner left side", 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        // A new fixture per case means an empty picture, so the indices below count from this
        // module's first line.
        PreviewFixture f(1000, 1000);
        Construction m = module(1000, 1000, vx::model::SubFrame, false);
        for (auto& corner : m.at(2).corner) {
            corner.corner_typ = c.cornerTyp;
            corner.command = c.command;
        }
        // The left side of the inner cell is switched off, not that of the frame, so the outer
        // left line is still expected.
        if (!c.innerLeft)
            m.at(3).Left_command = 0;
        storeModule(*f.offers, 1, 1, m, shapeOf(1000, 1000));
        f.preview.Preview_Modul(0, 1, 1);
        EXPECT_TRUE(f.errors().isEmpty()) << c.name;
        const double k = 0.8;  // a square module: 1000 * 0.8 / 1000
        std::vector<Seg> got;
        const auto drawn = lines(f.picture);
        // After the root's 4 sides and the frame's 4 cuts (the inner cell's
        // corners are square), the frame's left side group.
        const size_t cuts = c.command == 1 ? 4 : 0;
        // With cut corners the left group starts at 4 + 4 = 8, otherwise at 4.
        const size_t first = 4 + cuts;
        ASSERT_GT(drawn.size(), first + 1) << c.name;
        EXPECT_EQ(drawn[first], scaled(k, 0, 0, 1000, 0, 0)) << c.name;
        if (c.innerLeft) {
            // Skips the outer and inner left lines of the group. The lower joint comes before the
            // upper one, as in the table; for type 1 the lower joint 0,940 to 60,940 becomes 0,752
            // to 48,752.
            got = {drawn[first + 2], drawn[first + 3]};
            std::vector<Seg> want;
            for (const Seg& s : c.leftJoints)
                want.push_back(scaled(k, 0, s.x1, s.y1, s.x2, s.y2));
            EXPECT_EQ(got, want) << c.name;
        } else {
            // Straight on to the right side: no inner left side, no joints.
            EXPECT_EQ(drawn[first + 1], scaled(k, 0, 1000, 0, 1000, 1000)) << c.name;
        }
    }
}

TEST(OfferPreview, WingsGetTheirSymbolOtherCellsNothing)
{
    PreviewFixture f(1000, 1000);
    storeModule(*f.offers, 1, 1, module(1000, 1000, vx::model::SubWingSingle, false,
                                        QStringLiteral("\r\nopening=1\r\nHandle_Flag=1\r\nHandle_Side=3\r\n")),
                shapeOf(1000, 1000));
    // The same opening key on a plain frame: the subtype decides whether a symbol is drawn, so the
    // key must have no effect here.
    storeModule(*f.offers, 1, 2, module(1000, 1000, vx::model::SubFrame, false, QStringLiteral("\r\nopening=1\r\n")),
                shapeOf(1000, 1000));
    // Any width other than 1 would do; it makes the symbol's own width of 1 distinguishable from
    // the width the sketch is drawn with.
    f.picture.setLineWidth(2);
    f.preview.Preview_Modul(0, 1, 1);
    const auto wing = lines(f.picture);
    // Root 4, frame 16, symbol 2, separator 1; no handle in a preview.
    ASSERT_EQ(wing.size(), 23u);
    // Code 1 runs from the lower end of the cell's left side to the middle of its right side, y =
    // (60 + 940) / 2 = 500.
    EXPECT_EQ(wing[20], scaled(0.8, 0, 60, 940, 940, 500));
    EXPECT_EQ(f.picture.items[20].width, 1);
    EXPECT_EQ(f.picture.items[0].width, 2);  // the sketch keeps the picture's pen
    EXPECT_TRUE(f.picture.of(Prim::Arc).empty());
    f.picture.clear();
    f.picture.items.clear();
    f.preview.Preview_Modul(0, 1, 2);
    // The 23 lines of the wing less the two symbol strokes.
    EXPECT_EQ(lines(f.picture).size(), 21u);
    EXPECT_TRUE(f.errors().isEmpty());
}

TEST(OfferPreview, AnOfferStripBandsScrollAndList)
{
    PreviewFixture f(1545, 3390);
    // Numbers with gaps, so that a module's number cannot be mistaken for its place in the strip.
    for (int32_t m : {3, 5, 8, 9})
        storeModule(*f.offers, 40, m, module(1200, 1400, vx::model::SubFrame, false), shapeOf(1200, 1400));
    f.preview.Preview_Offer(40);
    EXPECT_TRUE(f.errors().isEmpty());
    // The list ends with an extra 0 that is no module, which is why count is 4 while ids has five
    // entries.
    EXPECT_EQ(f.preview.list.ids, (QList<int32_t>{3, 5, 8, 9, 0}));
    EXPECT_EQ(f.preview.list.count, 4);
    EXPECT_EQ(f.preview.scroll.Min, 2);
    EXPECT_EQ(f.preview.scroll.Max, 6);
    EXPECT_EQ(f.preview.scroll.SmallChange, 1);
    EXPECT_EQ(f.preview.scroll.LargeChange, 2);
    // Two bands end at 3090 and fit the 3390 given. The third ends at 4635, so the picture grows
    // by one band to 4935, and the fourth takes it to 6480. The growth comes before the caption is
    // written.
    EXPECT_EQ(f.picture.heightAtCaption, (std::vector<double>{3390, 3390, 4935, 6480}));
    std::vector<double> captionY;
    for (const Prim& t : f.picture.of(Prim::Text))
        captionY.push_back(t.y1);
    // Each caption is 1545 below the one before, starting at 1545 - 300 = 1245.
    EXPECT_EQ(captionY, (std::vector<double>{1245, 2790, 4335, 5880}));

    // One module: the scroll bar stays at 2 both ways.
    PreviewFixture one;
    storeModule(*one.offers, 41, 1, module(1000, 1000, vx::model::SubFrame, false), shapeOf(1000, 1000));
    one.preview.Preview_Offer(41);
    EXPECT_EQ(one.preview.scroll.Max, 2);
    EXPECT_EQ(one.preview.list.count, 1);

    // No modules: nothing drawn, the failure told, nothing changed.
    f.picture.items.clear();
    // Offer 77 has no rows. The list and scroll values checked below must still be those of offer
    // 40.
    f.preview.Preview_Offer(77);
    EXPECT_TRUE(f.picture.items.empty());
    ASSERT_EQ(f.errors().size(), 1);
    EXPECT_TRUE(f.errors()[0].startsWith(QStringLiteral("Error Preview_Offer:  - "))) << f.errors()[0].toStdString();
    EXPECT_EQ(f.preview.list.count, 4);
    EXPECT_EQ(f.preview.scroll.Max, 6);
}

TEST(OfferPreview, AModuleWithoutHeightLeavesItsBandEmpty)
{
    PreviewFixture f(1000, 3000);
    // The construction itself is sound; only the stored shape has height 0, so the failure shows
    // that the size is taken from the shape.
    storeModule(*f.offers, 5, 1, module(1000, 1000, vx::model::SubFrame, false), shapeOf(1000, 0));
    storeModule(*f.offers, 5, 2, module(1000, 1000, vx::model::SubFrame, false), shapeOf(1000, 1000));
    Construction broken = module(1000, 1000, vx::model::SubFrame, false);
    broken.rows.erase(3);  // a frame without its inner cell
    storeModule(*f.offers, 5, 3, broken, shapeOf(1000, 1000));
    f.preview.Preview_Offer(5);
    // Two messages from three modules: a module that fails is logged and the strip goes on with
    // the next one.
    ASSERT_EQ(f.errors().size(), 2);
    EXPECT_TRUE(f.errors()[0].startsWith(QStringLiteral("Error  Preview_Modul:  - Module 5/1 has no size")));
    EXPECT_TRUE(f.errors()[1].contains(QStringLiteral("inner cell of frame 2")));
    const auto texts = f.picture.of(Prim::Text);
    ASSERT_EQ(texts.size(), 1u);  // only the good module got its caption
    EXPECT_EQ(texts[0].text, QStringLiteral("5/2"));
    for (const Seg& s : lines(f.picture))
        EXPECT_GE(std::min(s.y1, s.y2), 1000 - 1e-9);  // nothing in the first band
    // The failed modules stay in the list, so they keep their numbers and their bands.
    EXPECT_EQ(f.preview.list.ids, (QList<int32_t>{1, 2, 3, 0}));
}

TEST(OfferPreview, AnOfferAsAnImage)
{
    QTemporaryDir dir;
    auto offers = emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    storeModule(*offers, 12, 1, module(2000, 1000, vx::model::SubFrame, true), shapeOf(2000, 1000));
    storeModule(*offers, 12, 2, module(900, 1400, vx::model::SubWingSingle, false, QStringLiteral("\r\nopening=6\r\n")),
                shapeOf(900, 1400));
    ImageTarget image(3000, 3000, QFont(), 15);
    std::vector<vx::model::LogLine> lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines.push_back(l); });
    OfferPreview preview(*offers, image, log);
    preview.Preview_Offer(12);
    EXPECT_TRUE(lines.empty());
    const QImage& img = image.image();
    // 3000 / 15 = 200 pixels of width. The second module does not fit the starting height, so the
    // image grows by one band to 6000, which is 400 pixels.
    ASSERT_EQ(img.size(), QSize(200, 400));
    // Each band holds dark pixels; the band's bottom right stays white.
    auto dark = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(dark(0, 200), 300);
    EXPECT_GT(dark(200, 400), 300);
    // The first sketch covers 2400 x 1200, or 160 x 80 pixels, and the separator is near y = 193,
    // so 195,150 lies clear of both.
    EXPECT_EQ(qGray(img.pixel(195, 150)), 255);

    // Kept for a look under the build's test output (VX_KEEP_SHOTS overrides).
    const QString keep = qEnvironmentVariable("VX_KEEP_SHOTS");
    const QDir out(keep.isEmpty() ? vx::test::testOutputRoot() + QStringLiteral("/drawing") : keep);
    ASSERT_TRUE(QDir().mkpath(out.path()));
    const QString png = out.filePath(QStringLiteral("offer_preview.png"));
    ASSERT_TRUE(img.save(png));
    EXPECT_EQ(QImage(png).size(), img.size());
}

// The pixel mapping of closed figures, colours, and the DXF records.

#include "support/test_paths.h"
#include "drawing/draw_target.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/dxf_writer.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vx::drawing;

namespace {

TEST(PixelMapping, WholeMillimetresWithTheMarginInMillimetres)
{
    struct Case {
        double scale;
        int32_t x, y;
        QPoint px;
    };
    // The margin is 200 twips rounded to whole millimetres before it is added, hence the 67 and 13
    // below. In the last row x = -200 cancels it exactly and y gives (10 + 200) / 15 = 14.
    const Case cases[] = {
        {2, 1000, 500, {147, 80}},  // off 100: 2200 / 15 = 146.67, 1200 / 15 = 80
        {3, 0, 0, {13, 13}},        // off 67 (66.67): 201 / 15 = 13.4
        {15, 0, 0, {13, 13}},       // off 13 (13.33): 195 / 15 = 13
        {1, -200, 10, {0, 14}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scale);
        PixelMapping m;
        m.DrawScale = k.scale;
        EXPECT_EQ(m.dcPoint(k.x, k.y), k.px);
    }
    PixelMapping m;
    m.DrawScale = 2;
    EXPECT_EQ(m.dcRadius(100), 13);  // 200 / 15 = 13.3, no margin
    // At scale 2 the margin is 100 mm, which alone takes this x past the int32 limit; an error is
    // expected, not a wrapped pixel.
    EXPECT_THROW(m.dcPoint(INT32_MAX - 50, 0), vx::vb::OverflowError);
    m.DrawScale = 0;
    // A zero scale leaves the margin, 200 / scale, without a value.
    EXPECT_THROW(m.dcPoint(0, 0), std::exception);
}

TEST(PixelMapping, ArcDegreesWithTheOldPiAndFiveDecimals)
{
    const float half = float(std::numbers::pi / 2);
    EXPECT_EQ(arcDegrees(half), 90.0f);  // 90.0000026 before rounding
    EXPECT_EQ(arcDegrees(-half), -90.0f);
    EXPECT_EQ(arcDegrees(0), 0.0f);
}

TEST(Colours, WindowsNumbersAndGetColors)
{
    EXPECT_EQ(windowsColor(255), QColor(255, 0, 0));
    // Red is the low byte: 16777181 is hex FFFFDD, so red is DD = 221 while green and blue are
    // 255.
    EXPECT_EQ(windowsColor(16777181), QColor(221, 255, 255));
    EXPECT_EQ(windowsColor(65536 * 7 + 256 * 8 + 9), QColor(9, 8, 7));

    MemoryCatalogue cat;
    cat.colours.insert(QStringLiteral("RAL9016"), 15921906);
    struct Case {
        const char* text;
        double colour;
    };
    // The colour name is the trimmed text between the first slash and the next. Blank text gives
    // white; a name that is absent or unknown gives the light grey 15790320, even when a known
    // colour stands before the slash.
    const Case cases[] = {
        {"", 16777215},        {"   ", 16777215},          {"PVC", 15790320},
        {"PVC/RAL9016", 15921906}, {"PVC/ RAL9016 ", 15921906}, {"PVC/NONE", 15790320},
        {"PVC/", 15790320},    {"PVC/RAL9016/x", 15921906}, {"RAL9016/PVC", 15790320},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(GetColors(QString::fromLatin1(k.text), &cat), k.colour);
    }
}

TEST(Colours, FillSettingsDefaults)
{
    struct Case {
        const char* vars;
        int32_t colour, type;
    };
    // A blank colour counts as missing and takes the default, but an explicit 0 stays black. The
    // order of the two settings does not matter.
    const Case cases[] = {
        {"", 16777181, 0},
        {"Fill_type=4\r\nFill_color=255", 255, 4},
        {"Fill_color= \r\nFill_type=2.5", 16777181, 2},
        {"Fill_color=0", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vars);
        const FillSettings f = fillSettings(QString::fromLatin1(k.vars));
        EXPECT_EQ(f.colour, k.colour);
        EXPECT_EQ(f.type, k.type);
    }
}

// Restores the number settings a test changed.
struct CommaLocale {
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        vx::vb::setDecimalSeparatorOverride(u',');
    }
    // Both settings are process-wide, so they are reset here even when a test leaves early. The
    // reset goes to fixed values, not to ones saved by the constructor.
    ~CommaLocale()
    {
        vx::vb::setDecimalSeparatorOverride(QChar());
        QLocale::setDefault(QLocale::c());
    }
};

QList<QByteArray> values(const QByteArray& bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    // A carriage return is dropped only where there is one, so an empty last item passes through
    // unchanged.
    for (QByteArray& l : out)
        l = l.chopped(l.endsWith('\r') ? 1 : 0);
    return out;
}

TEST(DxfRecords, ValuesInMetresWithYUpAndAPointInEveryLocale)
{
    // Has to be in force before the writer formats its first number.
    CommaLocale comma;
    DxfWriter w;
    w.setModuleHeight(1000);
    w.line(0, 0, 1234.5, 600);
    w.line(0.004, 1500, 1, 1000.00006);
    w.arc(500, 250, 100, std::numbers::pi / 2, std::numbers::pi);
    // Group codes and values alternate, so values sit at odd indexes. A LINE takes twelve items:
    // the second one's start x is at 9 + 12 = 21.
    const QList<QByteArray> l = values(w.bytes());
    // LINE: start x, start y, end x, end y.
    EXPECT_EQ(l[9], "0");
    // Y is measured up from the module's bottom: (1000 - 0) / 1000 = 1, and the end point gives
    // (1000 - 600) / 1000 = 0.4.
    EXPECT_EQ(l[11], "1");
    EXPECT_EQ(l[13], "1.2345");
    EXPECT_EQ(l[15], "0.4");
    // Below the module: a negative y; 5 decimals on the first x only.
    EXPECT_EQ(l[21], "0");  // 0.000004 at 5 decimals
    EXPECT_EQ(l[23], "-0.5");
    EXPECT_EQ(l[25], "0.001");
    EXPECT_EQ(l[27], "0");  // -0.00000006 at 4 decimals
    // ARC: centre, radius, 90 and 180 degrees.
    EXPECT_EQ(l[29], "ARC");
    EXPECT_EQ(l[33], "0.5");
    EXPECT_EQ(l[35], "0.75");
    EXPECT_EQ(l[37], "0.1");
    // The y flip leaves the angles and their order as passed in.
    EXPECT_EQ(l[39], "90");
    EXPECT_EQ(l[41], "180");
    for (const QByteArray& v : l)
        EXPECT_FALSE(v.contains(',')) << v.constData();
}

TEST(DxfRecords, HalvesGoToTheEvenDigitAndTheOffsetLiftsY)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.000125 is 12.5 units of the fifth decimal and goes to 12, while 13.5 goes to 14. Trailing
    // zeros are dropped, small values get no exponent, and a negative that rounds to zero loses
    // its sign.
    const Case cases[] = {
        {0.000125, 5, "0.00012"}, {0.000135, 5, "0.00014"}, {1.23445, 4, "1.2344"}, {-2.5e-5, 4, "0"},
        {0.00001, 5, "0.00001"},  {12.3, 4, "12.3"},         {-0.61, 4, "-0.61"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DxfWriter::number(k.value, k.decimals), QByteArray(k.text)) << k.value;

    DxfWriter w;
    w.setModuleHeight(800);
    w.setYOffset(1500);
    w.line(0, 800, 0, 0);
    const QList<QByteArray> l = values(w.bytes());
    // The offset is in millimetres and is added after the flip: (800 - 800 + 1500) / 1000 = 1.5.
    EXPECT_EQ(l[11], "1.5");
    EXPECT_EQ(l[15], "2.3");
}

TEST(DxfRecords, AValueThatIsNoNumberWritesNoRecord)
{
    DxfWriter w;
    w.setModuleHeight(1000);
    EXPECT_THROW(w.line(0, std::nan(""), 1, 1), std::runtime_error);
    EXPECT_THROW(w.arc(0, 0, HUGE_VAL, 0, 1), std::runtime_error);
    // The count and the bytes are checked separately, since a half-written record could show in
    // just one of them.
    EXPECT_EQ(w.entityCount(), 0);
    EXPECT_FALSE(w.bytes().contains("LINE"));
}

TEST(DxfRecords, ExactBytesOfASmallFile)
{
    DxfWriter w;
    w.setModuleHeight(1000);
    w.line(0, 0, 1234.5, 600);
    w.arc(500, 250, 100, std::numbers::pi / 2, std::numbers::pi);
    QFile golden(vx::test::fixturesDir() + QStringLiteral("/drawing/line_and_arc.dxf"));
    // Opened without text mode, so line endings are compared byte for byte.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(w.bytes(), golden.readAll());
    EXPECT_EQ(w.entityCount(), 2);
}

}  // namespace

// The panel's pictures and the information window's placement.

#include "standards/qstring_print.h"
#include "standards/InfoForm.h"
#include "standards/opening_pictures.h"

#include <gtest/gtest.h>

#include <map>

using namespace vx::standards;

namespace {

// Code 16 is a black frame one pixel in from the edge with a transparent middle, 17 a red outline
// on the edge itself, and 18 a white square. Codes outside the known ones fall back to the plain
// frame.
TEST(OpeningPictures, FrameMarkBackgroundAndUnknownCodes)
{
    const QImage frame = openingPicture(16);
    EXPECT_EQ(frame.size(), QSize(20, 20));
    EXPECT_EQ(frame.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(18, 10), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(10, 10).alpha(), 0);  // the frame alone
    EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 0);
    for (int unknown : {0, -1, 19, 1000})
        EXPECT_EQ(openingPicture(unknown), frame) << unknown;
    const QImage mark = openingPicture(17);
    EXPECT_EQ(mark.pixelColor(0, 0), QColor(255, 36, 36));
    EXPECT_EQ(mark.pixelColor(19, 19), QColor(255, 36, 36));
    EXPECT_EQ(mark.pixelColor(10, 10).alpha(), 0);
    const QImage white = openingPicture(18);
    EXPECT_EQ(white.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(white.pixelColor(10, 10), QColor(Qt::white));
    // Each code of a wing draws something of its own besides the frame.
    for (int n = 1; n <= 15; ++n)
        EXPECT_NE(openingPicture(n), frame) << n;
}

// Two cells of 20 pixels and 2 more give the width 42, so column 41 is bare background. The second
// cell starts at (20, 2), which makes strip pixel (30, 12) its own (10, 10): picture 16 is
// transparent there and the white of the cell shows through.
TEST(OpeningPictures, StripCellsSitOnTheBackground)
{
    const QImage strip = pictogramStripImage(DrawString(QStringLiteral("1;16"), 2, 2), 24, QColor(Qt::gray));
    EXPECT_EQ(strip.width(), 42);
    EXPECT_EQ(strip.pixelColor(41, 10), QColor(Qt::gray));
    EXPECT_EQ(strip.pixelColor(10, 0), QColor(Qt::gray));  // cells start 2 pixels down
    EXPECT_EQ(strip.pixelColor(30, 12), QColor(Qt::white));
    EXPECT_EQ(strip.pixelColor(20, 2), QColor(255, 36, 36));  // the second wing is marked
}

// A left or top too far out is replaced by half the main window's size: 18000 of 20000 becomes
// 10000, and 2000 of 8000 becomes 4000. A negative left becomes 0. The stored size is not limited,
// and a height of 30000 leaves the top at 1.
TEST(InfoFormPlacement, StoredPlaceFitsTheMainWindow)
{
    struct Case {
        const char* name;
        std::map<QString, double> stored;
        double mainWidth, mainHeight;
        InfoFormPlacement expected;
    };
    const Case cases[] = {
        {"defaults", {}, 20000, 12000, {1, 1, 3060, 6690}},
        {"top too low", {{"InfoForm_T", 2000}}, 20000, 8000, {1, 4000, 3060, 6690}},
        {"left too far", {{"InfoForm_L", 18000}}, 20000, 12000, {10000, 1, 3060, 6690}},
        {"negative left", {{"InfoForm_L", -300}}, 20000, 12000, {0, 1, 3060, 6690}},
        {"stored size as stored", {{"InfoForm_H", 30000}, {"InfoForm_W", 500}}, 20000, 12000, {1, 1, 500, 30000}},
    };
    for (const Case& c : cases) {
        std::map<QString, QVariant> written;
        // Hands out the default for a key that is not stored and notes what it gave. The map holds
        // a key once however often it is read, so its size counts distinct keys.
        auto get = [&](const QString& key, const QVariant& def) {
            auto it = c.stored.find(key);
            const QVariant v = it == c.stored.end() ? def : QVariant(it->second);
            written[key] = v;
            return v;
        };
        const InfoFormPlacement p = infoFormPlacement(get, c.mainWidth, c.mainHeight);
        EXPECT_EQ(p, c.expected) << c.name << ": " << p.left << " " << p.top << " " << p.width << " " << p.height;
        EXPECT_EQ(written.size(), 4u) << c.name;  // every key read, a missing one stored with its default
    }
}

}  // namespace

// The profile sketches: spans in proportion to the record's dimensions,
// Dim_out on the left, the section's step where the spans meet and on the
// side of its kind; the windows redraw them as the boxes change.

#include "support/test_paths.h"
#include "catalogue_fixture.h"

#include "catalogue/catalogue_editor_window.h"
#include "catalogue/profile_editors.h"
#include "catalogue/profile_sketch.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QToolButton>

namespace vx::catalogue::test {
namespace {

// Compares the computed sketch geometry first as numbers, then as painted pixels, then in the
// editor windows. computeProfileSketch turns a kind, two sizes and an area into spans, a section
// polygon and text boxes; paintProfileSketch and ProfileSketchView draw that result. The tests
// share this area, so that coordinates computed for it can be looked up directly in a picture of a
// view of the same size. The window tests check that stored, typed and new sizes reach the
// sketches.
const QSizeF kArea(260, 120);

TEST(ProfileSketches, SpansFollowTheDimensionsAndTheStepSitsWhereTheyMeet)
{
    struct Case {
        const char* key;
        double in, out;
        double outerShare;  // of the whole dimension line
        QString outerText, innerText;
    };
    // The inner size comes first in the rows, as in the call, though the outer one is drawn on the
    // left. The share is outer / (inner + outer) by absolute size: for -30 and 10 that is 10 / 40
    // = 0.25.
    const QList<Case> cases = {
        {"Frame", 42, 84, 84.0 / 126, "84", "42"},
        {"S_Frame", 60, 20, 0.25, "20", "60"},
        {"Wing", 12.5, 12.5, 0.5, "12.5", "12.5"},
        {"S_Wing", 70, 30, 0.3, "30", "70"},
        {"Beam", 84, 42, 42.0 / 126, "42", "84"},
        // Nothing stored yet: two equal spans that still carry their numbers.
        {"Frame", 0, 0, 0.5, "0", "0"},
        // A negative size is drawn by its size and written as stored.
        {"Beam", -30, 10, 0.25, "10", "-30"},
    };
    // 260 - 16 = 244 units for both spans together, so a share of 0.25 makes the outer span 61
    // long.
    const double line = kArea.width() - 16;  // the margins
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + std::to_string(k.in) + " " + std::to_string(k.out));
        SketchKind kind;
        // An ASSERT, because kind has no value unless the key was recognised.
        ASSERT_TRUE(sketchKindOf(QString::fromLatin1(k.key), &kind));
        const ProfileSketch s = computeProfileSketch(kind, k.in, k.out, kArea);
        EXPECT_NEAR(s.outerSpan.length() + s.innerSpan.length(), line, 1e-9);
        EXPECT_NEAR(s.outerSpan.length() / line, k.outerShare, 1e-9);
        EXPECT_EQ(s.outerSpan.p2(), s.innerSpan.p1());
        EXPECT_LT(s.outerSpan.x1(), s.innerSpan.x2());  // outer on the left
        EXPECT_EQ(s.outerText, k.outerText);
        EXPECT_EQ(s.innerText, k.innerText);
        // The section is as wide as the dimension line and steps where the spans meet.
        const QRectF box = s.section.boundingRect();
        EXPECT_DOUBLE_EQ(box.left(), s.outerSpan.x1());
        EXPECT_DOUBLE_EQ(box.right(), s.innerSpan.x2());
        // y grows downwards, so a smaller bottom means that the section lies above the dimension
        // line.
        EXPECT_LT(box.bottom(), s.outerSpan.y1());
        // Compared exactly: the step's corner must use the very x at which the spans meet, not one
        // worked out again with other rounding.
        EXPECT_TRUE(std::any_of(s.section.begin(), s.section.end(),
                                [&](const QPointF& p) { return p.x() == s.outerSpan.x2(); }));
        EXPECT_EQ(s.extensions.size(), 3);
        // The numbers sit under their own spans.
        EXPECT_DOUBLE_EQ(s.outerTextBox.left(), s.outerSpan.x1());
        EXPECT_DOUBLE_EQ(s.innerTextBox.right(), s.innerSpan.x2());
        EXPECT_GT(s.outerTextBox.top(), s.outerSpan.y1());
    }
}

TEST(ProfileSketches, EachKindHasItsStepOnItsOwnSide)
{
    struct Case {
        const char* key;
        // Inside the section: the corner by the outer top, outer bottom,
        // inner top, inner bottom, and the outer part at mid depth.
        bool outerTop, outerBottom, innerTop, innerBottom, outerMiddle;
    };
    // A false marks the corner cut away by the step. For the two wing kinds the outer middle is
    // cut as well, so the step goes deeper than half the section; for the beam both outer corners
    // go and the middle stays, which leaves a tongue.
    const QList<Case> cases = {
        {"Frame", true, true, true, false, true},
        {"S_Frame", true, true, false, true, true},
        {"Wing", true, false, true, true, false},
        {"S_Wing", false, true, true, true, false},
        {"Beam", false, false, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        SketchKind kind;
        ASSERT_TRUE(sketchKindOf(QString::fromLatin1(k.key), &kind));
        // Equal sizes keep both parts wide, so that probes 2 units in from the box edges land
        // clearly in the outer or the inner part.
        const ProfileSketch s = computeProfileSketch(kind, 50, 50, kArea);
        const QRectF box = s.section.boundingRect();
        auto inside = [&](double x, double y) { return s.section.containsPoint(QPointF(x, y), Qt::OddEvenFill); };
        EXPECT_EQ(inside(box.left() + 2, box.top() + 2), k.outerTop);
        EXPECT_EQ(inside(box.left() + 2, box.bottom() - 2), k.outerBottom);
        EXPECT_EQ(inside(box.right() - 2, box.top() + 2), k.innerTop);
        EXPECT_EQ(inside(box.right() - 2, box.bottom() - 2), k.innerBottom);
        EXPECT_EQ(inside(box.left() + 2, box.center().y()), k.outerMiddle);
    }
    // A beam has a single sketch, so this key has to be refused.
    EXPECT_FALSE(sketchKindOf(QStringLiteral("S_Beam"), nullptr));
}

TEST(ProfileSketches, ASmallSpanKeepsRoomAndNoRoomDrawsNothing)
{
    // In true proportion the inner span would be 244 / 1001, about 0.24 units; the minimum of 12
    // keeps room for it.
    const ProfileSketch s = computeProfileSketch(SketchKind::Frame, 1, 1000, kArea);
    EXPECT_GE(s.innerSpan.length(), 12);
    // Sizes this large must still be halved evenly; their sum of 2e300 fits a double, but a
    // product of the two would not.
    const ProfileSketch huge = computeProfileSketch(SketchKind::Frame, 1e300, 1e300, kArea);
    EXPECT_NEAR(huge.outerSpan.length(), huge.innerSpan.length(), 1e-9);
    // A width of 20 leaves only 4 units after the margins of 16. The result is an empty section,
    // and painting it must leave the white image untouched.
    const ProfileSketch none = computeProfileSketch(SketchKind::Beam, 10, 10, QSizeF(20, 20));
    EXPECT_TRUE(none.section.isEmpty());
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintProfileSketch(p, none);
    // Finishes the painting before the pixel is read from the image.
    p.end();
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(ProfileSketches, PaintedAsComputed)
{
    // Saving an image does not create folders, so the folder has to exist first.
    QDir().mkpath(vx::test::testOutputRoot() + QStringLiteral("/catalogue"));
    for (const char* key : {"Frame", "S_Frame", "Wing", "S_Wing", "Beam"}) {
        SCOPED_TRACE(key);
        SketchKind kind;
        ASSERT_TRUE(sketchKindOf(QString::fromLatin1(key), &kind));
        ProfileSketchView view(kind);
        view.resize(kArea.toSize());
        view.setDimensions(42, 84);
        // grab renders the widget into a picture without showing it on screen.
        const QImage image = view.grab().toImage();
        EXPECT_TRUE(image.save(QDir(vx::test::testOutputRoot() + QStringLiteral("/catalogue")).filePath(QStringLiteral("sketch_%1.png").arg(QLatin1String(key)))));
        const ProfileSketch s = computeProfileSketch(kind, 42, 84, kArea);
        // A pixel in the margin, outside the section and the lines, serves as the background
        // colour.
        const QColor blank = image.pixelColor(2, 2);
        EXPECT_NE(image.pixelColor(s.innerSpan.center().toPoint()), blank);
        // Well inside the computed section the picture shows its fill, well
        // outside it (within its box) the background.
        int filled = 0, empty = 0;
        const QRectF box = s.section.boundingRect();
        for (double y = box.top() + 4; y < box.bottom() - 4; y += 3)
            for (double x = box.left() + 4; x < box.right() - 4; x += 3) {
                auto in = [&](double dx, double dy) {
                    return s.section.containsPoint(QPointF(x + dx, y + dy), Qt::OddEvenFill);
                };
                // A point counts only if it and its four diagonal neighbours 3 units away agree.
                // Points near an edge, where the outline or smoothing blends the colours, fall
                // into neither group and are skipped.
                const bool allIn = in(0, 0) && in(-3, -3) && in(3, 3) && in(-3, 3) && in(3, -3);
                const bool allOut = !in(0, 0) && !in(-3, -3) && !in(3, 3) && !in(-3, 3) && !in(3, -3);
                const QColor c = image.pixelColor(QPointF(x, y).toPoint());
                if (allIn) {
                    EXPECT_EQ(c, QColor(200, 210, 225)) << x << "," << y;
                    ++filled;
                } else if (allOut) {
                    EXPECT_EQ(c, blank) << x << "," << y;
                    ++empty;
                }
            }
        // Without these minimums the loop would also pass if it had sorted no point into a group.
        // The empty ones come from the step, since the grid stays inside the section's box.
        EXPECT_GT(filled, 20);
        EXPECT_GT(empty, 20);
    }
}

class ProfileSketchWindows : public CatalogueFixture {};

TEST_F(ProfileSketchWindows, TheSketchesFollowTheShownRowAndTheTypedSizes)
{
    struct Case {
        ProfileKind kind;
        QStringList views;
    };
    const QList<Case> cases = {
        {ProfileKind::Frame, {"Image_Frame", "Image_S_Frame"}},
        {ProfileKind::Wing, {"Image_Wing", "Image_S_Wing"}},
        {ProfileKind::Beam, {"Image_Beam"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.views.first().toStdString());
        // No Form_Load is called here: the window itself has to bring up a record and its
        // sketches.
        CatalogueEditorWindow w(makeProfileEditor(k.kind, services()));
        ASSERT_EQ(w.sketches().size(), k.views.size());
        const QString id = w.controller().shownKey();
        const double in = scalar(*state.CatalogDb, QStringLiteral("SELECT Dim_in FROM [%1] WHERE Id = ?")
                                                       .arg(w.controller().descriptor().table), {id}).toDouble();
        const double out = scalar(*state.CatalogDb, QStringLiteral("SELECT Dim_out FROM [%1] WHERE Id = ?")
                                                        .arg(w.controller().descriptor().table), {id}).toDouble();
        // With equal sizes a sketch that swapped inner and outer would go unnoticed.
        ASSERT_NE(in, out);
        for (int i = 0; i < k.views.size(); ++i) {
            ProfileSketchView* v = w.sketches().at(i);
            EXPECT_EQ(v->objectName(), k.views.at(i));
            EXPECT_EQ(v->dimIn(), in);
            EXPECT_EQ(v->dimOut(), out);
        }
        auto* box = qobject_cast<QLineEdit*>(w.boxWidget(QStringLiteral("Dim_in")));
        ASSERT_NE(box, nullptr);
        box->setText(QStringLiteral("55,5"));
        // setText does not emit textEdited, which QLineEdit keeps for typing by the user, so the
        // signal is sent by hand.
        emit box->textEdited(box->text());
        // Both sketches of a window follow the unsaved text, with the comma read as the decimal
        // separator.
        for (ProfileSketchView* v : w.sketches())
            EXPECT_EQ(v->dimIn(), 55.5);
        // New shows the new record's zeros.
        w.Command_new()->click();
        for (ProfileSketchView* v : w.sketches()) {
            EXPECT_EQ(v->dimIn(), 0);
            EXPECT_EQ(v->dimOut(), 0);
        }
    }
}

}  // namespace
}  // namespace vx::catalogue::test

// Opening symbols and handle marks stroke by stroke on a recording target,
// and the line routine's targets, the DXF one read back.

#include "drawing_fixtures.h"

#include "drawing/dxf_writer.h"
#include "drawing/opening_symbols.h"
#include "support/independent_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>

using namespace vx::test;
using namespace vx::drawing;
using vx::model::Element;

namespace {

// The glass area of the worked examples: 100..900 by 100..1300.
Element cell()
{
    Element e = boxRow(3, vx::model::TypCell, vx::model::SubCellPlain, 100, 100, 900, 1300);
    return e;
}

// Checks the kind as well as collecting the ends, because an arc uses the same struct with centre,
// radius and angles instead of a second point.
std::vector<Seg> segs(const Strokes& s)
{
    std::vector<Seg> out;
    for (const SymbolStroke& k : s) {
        EXPECT_EQ(k.kind, SymbolStroke::Line);
        out.push_back({k.x1, k.y1, k.x2, k.y2});
    }
    return out;
}

struct Arc {
    double cx, cy, r, start, end;
};

}  // namespace

// The area is 800 x 1200 with its middle at 500,700, and y grows downwards. A triangle starts at
// both ends of its base side and meets in the middle of the opposite side: code 1 goes from the
// left side to 900,700. Combined codes join simpler ones in a fixed order, which the comparison
// also checks: 6 is 5 then 1, 7 is 5 then 3, 9 is 3 then 1, 10 is 5 then 8. Codes outside 1 to 15
// give no strokes.
TEST(OpeningSymbols, CodesOnAFourSidedArea)
{
    struct Case {
        int code;
        std::vector<Seg> strokes;
    } cases[] = {
        {1, {{100, 1300, 900, 700}, {100, 100, 900, 700}}},
        {2, {{100, 1300, 900, 700}, {100, 100, 900, 700}, {860, 160, 860, 340}, {860, 1060, 860, 1240}}},
        {3, {{900, 100, 100, 700}, {900, 1300, 100, 700}}},
        {4, {{900, 100, 100, 700}, {900, 1300, 100, 700}, {140, 160, 140, 340}, {140, 1060, 140, 1240}}},
        {5, {{100, 1300, 500, 100}, {900, 1300, 500, 100}}},
        {6, {{100, 1300, 500, 100}, {900, 1300, 500, 100}, {100, 1300, 900, 700}, {100, 100, 900, 700}}},
        {7, {{100, 1300, 500, 100}, {900, 1300, 500, 100}, {900, 100, 100, 700}, {900, 1300, 100, 700}}},
        {8, {{100, 100, 500, 1300}, {900, 100, 500, 1300}}},
        {9, {{900, 100, 100, 700}, {900, 1300, 100, 700}, {100, 1300, 900, 700}, {100, 100, 900, 700}}},
        {10, {{100, 1300, 500, 100}, {900, 1300, 500, 100}, {100, 100, 500, 1300}, {900, 100, 500, 1300}}},
        {11, {{100, 700, 900, 700}, {100, 700, 260, 780}, {100, 700, 260, 620}, {900, 700, 740, 780}, {900, 700, 740, 620}}},
        {12, {{500, 100, 500, 1300}, {500, 100, 620, 340}, {500, 100, 380, 340}, {500, 1300, 620, 1060}, {500, 1300, 380, 1060}}},
        {13, {{460, 700, 100, 700}, {460, 700, 350, 590}, {460, 700, 350, 810}}},
        {14, {{540, 700, 900, 700}, {540, 700, 630, 610}, {540, 700, 630, 790}}},
        {15, {{100, 1300, 900, 100}, {100, 100, 900, 1300}}},
        {0, {}}, {16, {}}, {-1, {}}, {17, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segs(openingSymbol(c.code, cell())), c.strokes) << "code " << c.code;
}

TEST(OpeningSymbols, CutAndArchedSides)
{
    // Top-left corner cut: the left side's straight part no longer reaches
    // the top, and the apex moves to the middle of the two left ends.
    Element cut = cell();
    // The cut moves the top side's left end to x = 300 and the left side's upper end to y = 300.
    cut.Up_X1 = 300;
    cut.Left_Y2 = 300;
    // The apex x is the mean of the two left ends, (100 + 300) / 2 = 200. The upper dash would run
    // from 160 to 340 and so begin above the straight part, which starts at 300; it is dropped,
    // while the lower dash from 1060 to 1240 stays.
    EXPECT_EQ(segs(openingSymbol(4, cut)),
              (std::vector<Seg>{{900, 100, 200, 700}, {900, 1300, 200, 700}, {140, 1060, 140, 1240}}));
    EXPECT_EQ(segs(openingSymbol(11, cut)).at(0), (Seg{200, 700, 900, 700}));

    // No straight bottom: the apex on the top side's end.
    Element noBottom = cell();
    // The strokes still start at both ends of the left side, and the apex keeps y = 700; its x
    // changes from 900 to 500.
    noBottom.Down_command = 0;
    EXPECT_EQ(segs(openingSymbol(1, noBottom)), (std::vector<Seg>{{100, 1300, 500, 700}, {100, 100, 500, 700}}));

    // Both neighbouring sides arched: the apex on the opposite box edge, never at 0.
    Element arched = cell();
    // This pair uses command 3 and the next one 0. Either way the symbol has to come out as on the
    // plain cell.
    arched.Up_command = arched.Down_command = 3;
    EXPECT_EQ(segs(openingSymbol(1, arched)), (std::vector<Seg>{{100, 1300, 900, 700}, {100, 100, 900, 700}}));
    EXPECT_EQ(segs(openingSymbol(3, arched)), (std::vector<Seg>{{900, 100, 100, 700}, {900, 1300, 100, 700}}));
    Element archedSides = cell();
    archedSides.Left_command = archedSides.Right_command = 0;
    EXPECT_EQ(segs(openingSymbol(5, archedSides)), (std::vector<Seg>{{100, 1300, 500, 100}, {900, 1300, 500, 100}}));
    EXPECT_EQ(segs(openingSymbol(8, archedSides)), (std::vector<Seg>{{100, 100, 500, 1300}, {900, 100, 500, 1300}}));

    // Sliding symbols need all four sides; the others their base side.
    for (auto side : {&Element::Up_command, &Element::Down_command, &Element::Left_command, &Element::Right_command}) {
        Element e = cell();
        e.*side = 0;
        EXPECT_TRUE(openingSymbol(11, e).empty());
        EXPECT_TRUE(openingSymbol(12, e).empty());
    }
    Element noLeft = cell();
    noLeft.Left_command = 0;
    // These three codes all have the left side as their base, so they give nothing without it,
    // though the other three sides are there.
    for (int code : {1, 13, 15})
        EXPECT_TRUE(openingSymbol(code, noLeft).empty()) << code;
}

// The key is found whatever its capitals, and blanks around the number are ignored. Comma and
// point both work as the decimal sign. A half goes to the even neighbour, so 4.5 gives 4. Text
// that is no number, or a number too large for 16 bits, reads as 0, the code without a symbol.
TEST(OpeningSymbols, CodeText)
{
    struct Case {
        const char* text;
        int code;
    } cases[] = {{"", 0}, {"opening=5", 5}, {"opening=5,0", 5}, {"opening=5.0", 5}, {"opening=4.5", 4},
                 {"opening=x", 0}, {"opening=99999", 0}, {"Opening= 12 ", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(openingCode(QString::fromLatin1(c.text).replace(u'|', QStringLiteral("\r\n"))), c.code) << c.text;
}

TEST(HandleMark, SidesPositionsAndNoMark)
{
    Element wing = boxRow(5, vx::model::TypFrame, vx::model::SubWingSingle, 0, 0, 1000, 1500);
    const Element inner = boxRow(6, vx::model::TypCell, vx::model::SubCellPlain, 60, 60, 940, 1440);
    // Replaces the whole variable text on each call, so no key from an earlier mark carries over.
    // The bar in the test strings stands for the CR LF of stored variables.
    auto mark = [&](const char* vars) {
        wing.Variables = QString::fromLatin1(vars).replace(u'|', QStringLiteral("\r\n"));
        return handleMark(wing, inner);
    };
    // Three times 3.14159265 is 9.42477795, so these are pi/2 and 3pi/2 from the same
    // eight-decimal pi as the angles written out below.
    const double halfPi = 3.14159265 / 2, threeHalfPi = 9.42477795 / 2;

    Strokes s = mark("Handle_Flag=1|Handle_Side=3|Handle_Edit=0");
    // A mark is always these five strokes in this order: two half circles closing a ring on the
    // profile, a half circle at the grip's far end, and the two long edges of the grip.
    ASSERT_EQ(s.size(), 5u);
    // The right profile runs from 940 to 1000, so the ring sits at x = 970, and at half the wing's
    // height, 750. The grip reaches 90 inwards to 880, with its edges 13 above and below.
    EXPECT_EQ(s[0], (SymbolStroke{SymbolStroke::Arc, 970, 750, 0, 0, 13, halfPi, threeHalfPi}));
    EXPECT_EQ(s[1], (SymbolStroke{SymbolStroke::Arc, 970, 750, 0, 0, 13, threeHalfPi, halfPi}));
    EXPECT_EQ(s[2], (SymbolStroke{SymbolStroke::Arc, 880, 750, 0, 0, 13, halfPi, threeHalfPi}));
    EXPECT_EQ(segs({s[3], s[4]}), (std::vector<Seg>{{970, 763, 880, 763}, {970, 737, 880, 737}}));

    s = mark("Handle_Flag=1|Handle_Side=2");
    ASSERT_EQ(s.size(), 5u);
    // Side 2 is the bottom: the ring is at y = (1440 + 1500) / 2 = 1470 and the grip points up to
    // 1380.
    EXPECT_EQ(s[0].x1, 500);
    EXPECT_EQ(s[0].y1, 1470);
    EXPECT_EQ(s[2], (SymbolStroke{SymbolStroke::Arc, 500, 1380, 0, 0, 13, 0, 3.14159265}));
    EXPECT_EQ(segs({s[3], s[4]}), (std::vector<Seg>{{513, 1470, 513, 1380}, {487, 1470, 487, 1380}}));

    s = mark("Handle_Flag=1|Handle_Side=1");
    // On the left the ring is at x = 30 and the grip ends at 30 + 90 = 120. The far half circle is
    // turned round compared with side 3, so that it still bulges away from the ring.
    EXPECT_EQ(s[2], (SymbolStroke{SymbolStroke::Arc, 120, 750, 0, 0, 13, threeHalfPi, halfPi}));
    s = mark("Handle_Flag=1|Handle_Side=4");
    EXPECT_EQ(s[2], (SymbolStroke{SymbolStroke::Arc, 500, 120, 0, 0, 13, 3.14159265, 0}));
    EXPECT_EQ(segs({s[3]}), (std::vector<Seg>{{513, 30, 513, 120}}));

    // With Handle_Edit=1 the position counts. On an upright side it is measured from the wing's
    // bottom, 1500 - 1000 = 500; on the top it is measured from the left and rounded, 600.75 to
    // 601. A missing position counts as 0 and lands on the bottom edge, while text that is no
    // number centres the mark. With Handle_Edit=0 the position is ignored.
    struct Centre {
        const char* vars;
        double hx, hy;
    } centres[] = {
        {"Handle_Flag=1|Handle_Side=3|Handle_Edit=1|Handle_Poss=1000", 970, 500},
        {"Handle_Flag=1|Handle_Side=4|Handle_Edit=1|Handle_Poss=600.75", 601, 30},
        {"Handle_Flag=1|Handle_Side=1|Handle_Edit=1|Handle_Poss=0", 30, 1500},
        {"Handle_Flag=1|Handle_Side=1|Handle_Edit=1", 30, 1500},
        {"Handle_Flag=1|Handle_Side=1|Handle_Edit=1|Handle_Poss=high", 30, 750},  // no number: centred
        {"Handle_Flag=2|Handle_Side=2|Handle_Edit=0|Handle_Poss=10", 500, 1470},
    };
    for (const Centre& c : centres) {
        s = mark(c.vars);
        ASSERT_EQ(s.size(), 5u) << c.vars;
        EXPECT_EQ(s[0].x1, c.hx) << c.vars;
        EXPECT_EQ(s[0].y1, c.hy) << c.vars;
    }
    // The flag must be above zero and the side from 1 to 4; otherwise there is no mark at all, not
    // a partial one.
    for (const char* none : {"", "Handle_Flag=0|Handle_Side=3", "Handle_Flag=-1|Handle_Side=3",
                             "Handle_Flag=1|Handle_Side=0", "Handle_Flag=1|Handle_Side=5"})
        EXPECT_TRUE(mark(none).empty()) << none;

    // The grip keeps its size on a narrow wing.
    Element narrow = boxRow(5, vx::model::TypFrame, vx::model::SubWingSingle, 0, 0, 300, 500);
    narrow.Variables = QStringLiteral("\r\nHandle_Flag=1\r\nHandle_Side=3\r\n");
    s = handleMark(narrow, boxRow(6, vx::model::TypCell, vx::model::SubCellPlain, 60, 60, 240, 440));
    // The grip still runs from 270 to 180, even though that takes up almost a third of this 300
    // wide wing.
    EXPECT_EQ(s[3].x1 - s[3].x2, 90);
}

TEST(OpeningSymbols, DrawnThroughTheConstructionOnTargets)
{
    vx::model::Construction c;
    Element wing = boxRow(5, vx::model::TypFrame, vx::model::SubWingSingle, 0, 0, 1000, 1500);
    wing.Variables = QStringLiteral("\r\nopening=2\r\nHandle_Flag=1\r\nHandle_Side=3\r\n");
    c.put(wing);
    c.put(boxRow(6, vx::model::TypCell, vx::model::SubCellPlain, 60, 60, 940, 1440));
    std::vector<vx::model::LogLine> lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines.push_back(l); });
    RecordingTarget preview;
    // A width other than 1, so that both the switch to 1 and the return to 3 can be seen.
    preview.setLineWidth(3);
    LineTargets targets;
    targets.preview = &preview;

    // Scale and offsets reach every stroke; the width is 1 while drawing and 3 after.
    Visu_Opening(c, 5, 0x00FF00, 2, 0.5, 10, 1000, targets, log);
    const auto drawn = vx::test::lines(preview);
    ASSERT_EQ(drawn.size(), 4u);
    // Traced: the start is 60 * 0.5 + 10 = 40 and 1440 * 0.5 + 1000 = 1720, the end 480 and 1375,
    // where 750 is the middle of the cell's right side.
    EXPECT_EQ(drawn[0], (Seg{60 * 0.5 + 10, 1440 * 0.5 + 1000, 940 * 0.5 + 10, 750 * 0.5 + 1000}));
    for (const Prim& p : preview.items) {
        EXPECT_EQ(p.width, 1);
        EXPECT_EQ(p.colour, 0x00FF00);
    }
    EXPECT_EQ(preview.lineWidth(), 3);
    Visu_Handle(c, 5, 0, 2, 0.5, 10, 1000, targets, log);
    const auto arcs = preview.of(Prim::Arc);
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_EQ(arcs[0].x1, 970 * 0.5 + 10);
    // A recorded arc keeps its radius in x2. It is scaled like the coordinates but takes no
    // offset: 13 * 0.5 = 6.5.
    EXPECT_EQ(arcs[0].x2, 13 * 0.5);
    EXPECT_TRUE(lines.empty());

    // A wing without its inner cell: each drawer says so under its name, and
    // the second drawer still runs.
    c.rows.erase(6);
    preview.clear();
    Visu_Opening(c, 5, 0, 2, 1, 0, 0, targets, log);
    Visu_Handle(c, 5, 0, 2, 1, 0, 0, targets, log);
    // Here the element itself is missing, so the failure comes before a drawer is chosen and is
    // logged once, under the entry procedure's name.
    Visu_Opening(c, 77, 0, 2, 1, 0, 0, targets, log);
    QStringList said;
    for (const auto& l : lines)
        said << l.text;
    // Code 2 is drawn by two procedures, one for the triangle and one for the dashes. Each catches
    // its own failure, so a single call leaves two messages.
    EXPECT_EQ(said, (QStringList{"Error Visu_Right_Opening:  - no element 6", "Error Visu_Left_Fix_Opening:  - no element 6",
                                 "Error Visu_Handle:  - no element 6", "Error Visu_Opening:  - no element 77"}));
    EXPECT_TRUE(preview.of(Prim::Line).empty());
}

TEST(LineTarget, ScreenTargetsAndUnknownCodes)
{
    RecordingTarget form, preview, picture;
    form.setLineWidth(2);
    picture.setLineWidth(4);
    DxfWriter dxf;
    // The order of the members counts in this initialiser: form, preview, DXF, picture.
    LineTargets t{&form, &preview, &dxf, &picture};
    // The arguments after the ends are colour, target code, width, scale and the x and y offsets:
    // 100 * 0.5 = 50 and 200 * 0.5 + 3000 = 3100.
    My_Line_Target(t, 100, 200, 300, 200, 7, 2, 5, 0.5, 0, 3000);
    EXPECT_EQ(vx::test::lines(preview), (std::vector<Seg>{{50, 3100, 150, 3100}}));
    EXPECT_EQ(preview.items[0].width, 5);
    EXPECT_EQ(preview.lineWidth(), 1);
    // Code 1 goes to the form, and 10, 11 and 12 all go to the picture, which explains the counts
    // of 1 and 3. Each target gets its own width back afterwards, although the lines were drawn 9
    // wide.
    for (int code : {1, 10, 11, 12})
        My_Line_Target(t, 0, 0, 1, 1, 7, code, 9, 1, 0, 0);
    EXPECT_EQ(form.items.size(), 1u);
    EXPECT_EQ(form.lineWidth(), 2);
    EXPECT_EQ(picture.items.size(), 3u);
    EXPECT_EQ(picture.lineWidth(), 4);
    for (int code : {0, 4, 9, 13, -1})
        My_Line_Target(t, 0, 0, 1, 1, 7, code, 1, 1, 0, 0);
    // One line on the form, one in the preview and three in the picture: the unknown codes added
    // nothing.
    EXPECT_EQ(form.items.size() + preview.items.size() + picture.items.size(), 5u);
    EXPECT_EQ(dxf.entityCount(), 0);
    // A target that is not open is the caller's failure.
    LineTargets none;
    EXPECT_THROW(My_Line_Target(none, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0), std::runtime_error);
    EXPECT_THROW(My_Line_Target(none, 0, 0, 1, 1, 0, 3, 1, 1, 0, 0), std::runtime_error);
    // An unknown code does nothing even with no targets, so the code is judged before a target is
    // needed.
    EXPECT_NO_THROW(My_Line_Target(none, 0, 0, 1, 1, 0, 4, 1, 1, 0, 0));
}

TEST(LineTarget, DxfRecordBytesUnderACommaLocaleAndReadBack)
{
    const QLocale before;
    // Qt's default locale and the C library's numeric locale are separate settings, and either
    // could bring a decimal comma into the file, so both are switched.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string behind the returned pointer, so the name is
    // copied before the locale changes.
    const std::string cSaved = cBefore ? cBefore : "C";
    // If this locale is not installed the call returns null and changes nothing; the test then
    // runs with the Qt locale alone switched.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed

    DxfWriter dxf;
    dxf.setModuleHeight(1500);
    LineTargets t;
    t.dxf = &dxf;
    // Coordinates are written in metres with y turned upwards from the module's height: y 0
    // becomes (1500 - 0) / 1000 = 1.5 and y 1500 becomes 0. The same x differs between the ends
    // because the first point keeps five decimals, 1.23457, and the second four, 1.2346.
    My_Line_Target(t, 1234.5678, 0, 1234.5678, 1500, 255, 3, 3, 2.5, 10, 20);
    const QByteArray record(" 0\r\nLINE\r\n 8 \r\nVEXLAN\r\n 10\r\n1.23457\r\n 20\r\n1.5\r\n 11\r\n1.2346\r\n 21\r\n0\r\n");
    const QByteArray first = dxf.bytes();
    EXPECT_TRUE(first.contains(record)) << first.toStdString();
    // Colour, width, scale and offsets play no part.
    My_Line_Target(t, 1234.5678, 0, 1234.5678, 1500, 0, 3, 1, 1, 0, 0);
    EXPECT_EQ(dxf.bytes().count(record), 2);

    // Both locales are put back before the first ASSERT below. A failed ASSERT leaves the test at
    // once and would carry the German settings into later tests.
    std::setlocale(LC_NUMERIC, cSaved.c_str());
    QLocale::setDefault(before);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dxf.bytes()), dxf.bytes().size());
    // Closing writes out what is still buffered; the Python process opens the same path next.
    f.close();
    QProcess p;
    p.start(debianPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, json, ezdxf\n"
                            "doc = ezdxf.readfile(sys.argv[1])\n"
                            "print(json.dumps([[e.dxf.layer, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y]"
                            " for e in doc.modelspace() if e.dxftype() == 'LINE']))\n"),
             path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // One inner array per line: layer, start x, start y, end x, end y.
    const QJsonArray got = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(got.size(), 2);
    const QJsonArray l = got[0].toArray();
    EXPECT_EQ(l[0].toString(), QStringLiteral("VEXLAN"));
    EXPECT_DOUBLE_EQ(l[1].toDouble(), 1.23457);
    EXPECT_DOUBLE_EQ(l[2].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(l[3].toDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(l[4].toDouble(), 0);
}

// A line a few hundredths of a millimetre off the module's edge: the
// first coordinate keeps five decimals, written out in digits as every
// other number of the record, never with an exponent.
TEST(LineTarget, DxfCoordinatesNearZeroAreWrittenInPlainDigits)
{
    struct Case {
        double x1;
        const char* text;
    };
    // x is divided by 1000 and rounded to five decimals, so 0.03 becomes 0.00003 while 0.004
    // disappears. The tiny negative value must come out as 0 without a minus sign.
    for (const Case& c : {Case{0.03, "0.00003"}, Case{-0.07, "-0.00007"}, Case{0.004, "0"}, Case{-0.001, "0"},
                          Case{0.6, "0.0006"}, Case{611.5, "0.6115"}}) {
        DxfWriter dxf;
        dxf.setModuleHeight(1437);
        LineTargets t;
        t.dxf = &dxf;
        My_Line_Target(t, c.x1, 0, 611.5, 1437, 0, 3, 1, 1, 0, 0);
        // Only the first x varies. The rest is fixed by the call: 1437 gives 1.437 and 611.5 gives
        // 0.6115. The leading line break belongs to the group code, so the match covers whole
        // lines.
        const QByteArray want = QByteArray(" 10\r\n") + c.text + "\r\n 20\r\n1.437\r\n 11\r\n0.6115\r\n 21\r\n0\r\n";
        EXPECT_TRUE(dxf.bytes().contains(want)) << c.x1 << ": " << dxf.bytes().toStdString();
    }
}

TEST(OpeningSymbols, TheRendererDrawsThemOnScreenAndPictureButNeverIntoDxf)
{
    // The value -1 is this test's own mark for a run with a DXF writer attached; the renderer
    // itself is then called in picture mode.
    for (int mode : {int(ModeScreen), int(ModePicture), -1}) {
        SCOPED_TRACE(mode);
        DrawFixture f;
        f.frame(2, vx::model::SubWingSingle);
        f.c.at(2).Variables = QStringLiteral("\r\nopening=15\r\nHandle_Flag=1\r\nHandle_Side=1\r\n");
        DxfWriter dxf;
        if (mode < 0)
            f.r.dxf = &dxf;
        f.state.DrawScale = 2;
        f.r.Visu_Frame(2, 1, kRed, mode < 0 ? ModePicture : mode);
        const RecordingTarget& t = mode == ModeScreen ? f.screen : f.picture;
        if (mode < 0) {
            // Just the sixteen lines of the frame. With the writer attached nothing reaches the
            // picture, although picture mode was asked for.
            EXPECT_EQ(dxf.entityCount(), 16);
            EXPECT_TRUE(f.picture.items.empty());
            continue;
        }
        const auto drawn = vx::test::lines(t);
        // Sixteen lines for the frame, two for the cross of code 15 and two for the handle grip.
        // The arcs of the handle are counted separately below.
        ASSERT_EQ(drawn.size(), 16u + 2 + 2);
        // The cross of the fixed field, in drawing units, after the outline.
        EXPECT_EQ(drawn[16], (Seg{120, 1480, 1880, 120}));
        EXPECT_EQ(drawn[17], (Seg{120, 120, 1880, 1480}));
        EXPECT_EQ(t.of(Prim::Arc).size(), 3u);
        EXPECT_TRUE(f.errors().isEmpty());
    }
}

// A key whose number does not fit a 16-bit whole number is told under the
// procedure's name and draws nothing: a handle position read as 0 would put
// the mark on the wing's bottom edge without a word.
TEST(OpeningSymbols, AKeyThatDoesNotFitIsToldAndDrawsNothing)
{
    struct Case {
        const char* vars;
        bool handle;  // Visu_Handle, else Visu_Opening
        const char* said;  // null: nothing said
        // Three for a drawn mark, the ring's two halves and the grip's end; zero means that the
        // target must stay completely empty.
        size_t arcs;
    } cases[] = {
        {"opening=40000", false, "Error Visu_Opening:  - opening=40000 does not fit a whole number of 16 bits", 0},
        {"opening=-32769", false, "Error Visu_Opening:  - opening=-32769 does not fit a whole number of 16 bits", 0},
        {"opening=-32768", false, nullptr, 0},
        {"Handle_Flag=1|Handle_Side=3|Handle_Edit=1|Handle_Poss=40000", true,
         "Error Visu_Handle:  - Handle_Poss=40000 does not fit a whole number of 16 bits", 0},
        {"Handle_Flag=1|Handle_Side=99999", true,
         "Error Visu_Handle:  - Handle_Side=99999 does not fit a whole number of 16 bits", 0},
        {"Handle_Flag=1|Handle_Side=1|Handle_Edit=70000|Handle_Poss=611,5", true,
         "Error Visu_Handle:  - Handle_Edit=70000 does not fit a whole number of 16 bits", 0},
        {"Handle_Flag=32767,5|Handle_Side=1", true,
         "Error Visu_Handle:  - Handle_Flag=32767,5 does not fit a whole number of 16 bits", 0},
        {"Handle_Flag=1|Handle_Side=3|Handle_Edit=1|Handle_Poss=32767", true, nullptr, 3},
    };
    // The lowest 16-bit value, -32768, is accepted and is simply no known code, so nothing is
    // drawn or said. 32767,5 is refused because it rounds to 32768. Position 32767 fits, so its
    // mark is drawn even though 1437 - 32767 puts it far outside the wing.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vars);
        vx::model::Construction c;
        Element wing = boxRow(5, vx::model::TypFrame, vx::model::SubWingSingle, 0, 0, 1273, 1437);
        wing.Variables = QString::fromLatin1(k.vars).replace(u'|', QStringLiteral("\r\n"));
        c.put(wing);
        c.put(boxRow(6, vx::model::TypCell, vx::model::SubCellPlain, 60, 60, 1213, 1377));
        QStringList said;
        vx::model::EngineLog log([&](const vx::model::LogLine& l) { said << l.text; });
        RecordingTarget form;
        LineTargets targets;
        // Target code 1, passed to both procedures below, draws on this member.
        targets.drawForm = &form;
        if (k.handle)
            Visu_Handle(c, 5, 0, 1, 1, 0, 0, targets, log);
        else
            Visu_Opening(c, 5, 0, 1, 1, 0, 0, targets, log);
        EXPECT_EQ(form.of(Prim::Arc).size(), k.arcs);
        if (k.arcs == 0)
            EXPECT_TRUE(form.items.empty());
        // The whole list is compared, so a second message would fail the case as well.
        EXPECT_EQ(said, k.said ? QStringList{QString::fromLatin1(k.said)} : QStringList{});
    }
}

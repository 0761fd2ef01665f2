/*
 * Checks the steps that turn accessory operation lines into machine operations on profile rows. A
 * line reads as side code, tool pair in fields two and three, position, two more fields and an
 * optional face such as OL. CalckOperations places such lines in a profile's m0,
 * CalckOperationFormula writes machine positions to M2, and ApplyCentreToolChanges and
 * ExpandProfileOperations then rewrite M2 in place. The tests do not chain these steps: each one
 * seeds its own rows through the fixture, runs one step and compares the whole resulting list. The
 * last tests cover BravaMarking, which marks report rows from a cached accessory list that
 * outlives a single fixture.
 */
#include "operations_fixture.h"

#include "common/key_value_text.h"
#include "platform/db/write_fault.h"
#include "production/operations/centre_settings.h"
#include "production/operations/operation_lines.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;
using vx::test::OperationsFixture;

namespace opsteps {

// Ends every line with CRLF, the last one included, because the steps write their lists that way
// and the tests compare whole columns. An empty argument such as "" therefore becomes a blank line
// inside the list, which several tests use on purpose.
QString crlf(std::initializer_list<const char*> lines)
{
    QString out;
    for (const char* l : lines)
        out += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return out;
}

// The list test decides whether an operation is already on a profile, so a match that is too loose
// would lose operations and one that is too strict would write them twice. Letter case, the face
// and even a trailing semicolon make a different line.
TEST(OperationLines, EqualLinesAreWholeLinesFaceIncluded)
{
    struct Case {
        const char* list;
        const char* line;
        bool holds;
    };
    const Case cases[] = {
        {"11;5;1;100;0;0\r\n", "1;5;1;100;0;0", false},   // a tail of a longer line is another line
        {"1;5;1;100;0;0;OL\r\n", "1;5;1;100;0;0;OR", false}, // mirrored faces of a mullion
        {"1;5;1;100;0;0;OL\r\n", "1;5;1;100;0;0", false},
        {"A\r\n1;5;1;100;0;0\r\n", "1;5;1;100;0;0", true},
        {"1;5;1;100;0;0\r\n", "1;5;1;100;0;0;", false},
        {"x;Y\r\n", "x;y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listHoldsLine(QString::fromUtf8(c.list), QString::fromUtf8(c.line)), c.holds) << c.list << c.line;
    // The shorter line is a tail of the one already present and must still be appended. The result
    // again ends in CRLF, so the next append starts on a line of its own.
    EXPECT_EQ(appendLine(QStringLiteral("11;5;1;100;0;0\r\n"), QStringLiteral("1;5;1;100;0;0")),
              QStringLiteral("11;5;1;100;0;0\r\n1;5;1;100;0;0\r\n"));
}

// Keys that are absent read as 0, so callers get a usable position from an empty or partial text.
// Key names match without regard to letter case, and the last line needs no CRLF.
TEST(ProfilePosition, KeysOfBothLayouts)
{
    EXPECT_EQ(GetProfilePosition(QString()).SubTyp, 0);
    EXPECT_EQ(GetProfilePosition(QString()).framePrPos, 0);
    // This layout carries framePrPos and lengths but none of the side coordinates, which is why
    // their sum is expected to be 0 below.
    const Profile_Position corner =
        GetProfilePosition(QStringLiteral("Pl_a1=3\r\nPl_a2=4\r\nframePrPos=6\r\nLenght=80\r\nOriginal_Lenght=90\r\nSubTyp=1\r\nW=68"));
    EXPECT_EQ(corner.framePrPos, 6);
    EXPECT_EQ(corner.Left_Y1 + corner.Down_X2 + corner.Up_X1 + corner.Right_Y2, 0);
    EXPECT_EQ(corner.Lenght, 80);
    EXPECT_EQ(corner.Original_Lenght, 90);
    // Spaces around the equals sign are accepted, and both comma and point work as the decimal
    // separator whatever the fixture or locale uses.
    EXPECT_EQ(GetProfilePosition(QStringLiteral("W = 68,5")).W, 68.5);
    EXPECT_EQ(GetProfilePosition(QStringLiteral("W=68.5")).W, 68.5);
    EXPECT_EQ(GetProfilePosition(QStringLiteral("a=1\r\nsubtyp=23")).SubTyp, 23);
    // 9e12 does not fit a 32-bit integer; such a value reads as 0 instead of being cut down to
    // some other subtype.
    EXPECT_EQ(GetProfilePosition(QStringLiteral("SubTyp=9e12")).SubTyp, 0);
    // A key inside another key's name is not that key.
    EXPECT_EQ(GetProfilePosition(QStringLiteral("Original_Lenght=90")).Lenght, 0);
}

// The tool pair is looked up in the first list, and the entry at the same index of the second list
// replaces it. An empty result means there is no replacement.
TEST(ChangeTool, PairAtTheLastEqualIndex)
{
    struct Case {
        const char *pair, *from, *to, *result;
    };
    // In the second case 5;1 stands at indexes 0 and 2, so the last one wins and gives 9;1. The
    // third case has the same match but no entry at index 2; the result is empty and does not fall
    // back to the 7;1 of index 0. The last case shows that letter case counts.
    const Case cases[] = {
        {"6;1", "5;1|6;1", "7;1|8;1", "8;1"},
        {"5;1", "5;1|6;1|5;1", "7;1|8;1|9;1", "9;1"},
        {"5;1", "5;1|6;1|5;1", "7;1|8;1", ""},
        {"4;1", "5;1|6;1", "7;1|8;1", ""},
        {"5;A", "5;a", "7;1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeTool(QString::fromUtf8(c.pair), QString::fromUtf8(c.from), QString::fromUtf8(c.to)),
                  QString::fromUtf8(c.result))
            << c.pair << " " << c.from;
}

// A wing (5) of opening 3 inside a frame (2); beside it on the right a
// mullion (8), then a second wing (11) of opening 1; above the first wing
// the frame, below it another wing (14).
struct PlacementFixture : OperationsFixture {
    // The coordinates are chosen so that each variable yields a different number. For wing 5 the
    // left side gives OPAD_CORR = 50 - 5 = 45, the down side OPAL_CORR = 10 + 2 = 12, and the
    // right side, running from 20 to 50, gives L = 30.
    explicit PlacementFixture(QChar sep = u'.') : OperationsFixture(sep, true)
    {
        model::Element& frame = element(2, model::TypFrame, 0);
        frame.Left_Y1 = 1000, frame.Left_Y2 = 0;
        model::Element& w = element(5, model::TypFrame, 1, QStringLiteral("Opening=3\r\ndist_b=5\r\ndist_l=2"));
        w.Left_Y1 = 50, w.Left_Y2 = 20;
        w.Up_X1 = 10, w.Up_X2 = 400;
        w.Down_X1 = 400, w.Down_X2 = 10;
        w.Right_Y1 = 20, w.Right_Y2 = 50;
        // The colour in brackets is not part of the catalogue id; the wing row inserted below is
        // VW1 alone.
        w.Left_prof = QStringLiteral("VW1(WHITE)");
        w.right_friend = 8;
        w.up_friend = 2;
        w.Down_friend = 14;
        element(8, model::TypBeam, 22);
        model::Element& w2 = element(11, model::TypFrame, 2, QStringLiteral("Opening=1"));
        w2.Right_Y1 = 0, w2.Right_Y2 = 900;
        w2.left_friend = 8;
        element(14, model::TypFrame, 1, QStringLiteral("Opening=1"));
        // W is the sum of both dimensions, 60 + 8 = 68, which is what the W+0.5 lines rely on.
        catalog->execute(QStringLiteral("INSERT INTO wing (Id, Dim_in, Dim_out) VALUES ('VW1', 60, 8)"));
        // The last part of a key names the side: 1 left, 3 down, 5 right, 7 up, and 0 for a beam,
        // which has one row for both of its faces. The number before it is the element id.
        for (const char* key : {"7/3/5/1", "7/3/5/3", "7/3/5/5", "7/3/5/7", "7/3/2/7", "7/3/8/0", "7/3/11/1",
                                "7/3/11/5", "7/3/14/3", "7/3/14/7"})
            rows.insert(QString::fromLatin1(key), profileRow(QString::fromLatin1(key)));
    }
    QString m0(const char* key) { return column("m0", rows.value(QString::fromLatin1(key))); }
    // Maps each profile key to the id of its inserted row, so that a test can read a column back
    // by key.
    QHash<QString, qint64> rows;
};

// The opening decides which side a code means. For opening 3, codes 1 to 4 are the wing's own
// left, down, right and up sides, and 5 to 8 look past the same sides at the neighbour.
TEST(CalckOperations, LinesLandOnTheSidesTheyName)
{
    // The formulas keep their point under both separators; only the written result follows the
    // separator, as in 68.5 against 68,5.
    for (const QChar sep : {u'.', u','}) {
        PlacementFixture f(sep);
        const QString dec = QString(sep);
        // The key has a fourth part here, yet the accessory still belongs to element 5. The list
        // ends with a blank line and a repeat of its first line, and neither may show up in the
        // result.
        f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5/x"),
                    crlf({"1;5;1;OPAD_CORR+100;0;0",   // own left side: 50 - 5 + 100
                          "2;6;1;W+0.5;0;0",           // own down side; W of the wing profile
                          "5;7;1;OPAD;0;0",            // beyond the left: no neighbour, logged
                          "7;8;1;L;0;0",               // beyond the right: the mullion, face OL
                          "6;9;1;OPAL_CORR;0;0",       // beyond the down side: a wing keeps its down side; 10 + 2
                          "8;4;1;1;0;0",               // beyond the up side: the frame's up side
                          "", "1;5;1;OPAD_CORR+100;0;0"}));
        // The second wing of a kit: 3 more than the key's element.
        f.accessory(QStringLiteral("Report5"), QStringLiteral("7/3/8"), crlf({"1;3;3;OPAD/2;0;0", "5;3;3;1;0;0"}), 2);
        // Another module's rows are not read.
        f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({"1;1;1;1;0;0"}), 1, QStringLiteral("7/4"));
        ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
        ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report5")), StepStatus::Done);
        EXPECT_EQ(f.m0("7/3/5/1"), crlf({"1;5;1;145;0;0"}));
        EXPECT_EQ(f.m0("7/3/5/3"), QStringLiteral("2;6;1;68") + dec + QStringLiteral("5;0;0\r\n"));
        // The position is the length of the wing's right side, 50 - 20 = 30. The face is OL
        // because the wing lies to the left of the mullion.
        EXPECT_EQ(f.m0("7/3/8/0"), crlf({"7;8;1;30;0;0;OL"}));
        EXPECT_EQ(f.m0("7/3/14/3"), crlf({"6;9;1;12;0;0"}));
        EXPECT_EQ(f.m0("7/3/2/7"), crlf({"8;4;1;1;0;0"}));
        // Opening 1: code 1 is the right side (900 / 2); beyond it there
        // is no neighbour: logged.
        EXPECT_EQ(f.m0("7/3/11/5"), QStringLiteral("1;3;3;450;0;0\r\n"));
        // The wing's own up side stays empty, since code 8 belongs to the frame above it and was
        // written to 7/3/2/7.
        EXPECT_EQ(f.m0("7/3/5/7"), QString());
        // "5;7;1" and "5;3;3" look at a side without a neighbour.
        EXPECT_EQ(f.logged.count(QStringLiteral("Opperation Error 111232")), 2) << f.logged.join(u'\n').toStdString();
        // A second run adds nothing.
        ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
        // Repeating the step must not double the operations: the line is compared in its evaluated
        // form, with 145 in place of the formula.
        EXPECT_EQ(f.m0("7/3/5/1"), crlf({"1;5;1;145;0;0"}));
    }
}

TEST(CalckOperations, WingProfileFoundWhateverItsLetterCase)
{
    // The catalogue finds its ids without letter case; W was 0 for a
    // profile written otherwise than its row.
    for (const char* profile : {"VW1(WHITE)", "vw1(WHITE)", "Vw1"}) {
        PlacementFixture f;
        // Only the spelling of the profile changes. If the lookup missed the row, W would be 0 and
        // the line would read 0.5 instead of 68.5.
        f.c.find(5)->Left_prof = QString::fromLatin1(profile);
        f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({"2;6;1;W+0.5;0;0"}));
        ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
        EXPECT_EQ(f.m0("7/3/5/3"), crlf({"2;6;1;68.5;0;0"})) << profile;
    }
}

TEST(CalckOperations, WingsAndBeamsFacingTheElement)
{
    // Opening 5 (up): code 1 is the up side, code 5 the element above.
    struct Case {
        int16_t typ, subtyp;
        const char* line;
        const char* key;
        const char* written;
    };
    // The same code 5 line lands on a different row depending on what stands above: a frame takes
    // it on its up side 7, a subtype 2 wing on its down side 3, and a horizontal beam on its
    // single row with face OD, the face turned towards the wing below. The last case stays on the
    // wing's own up side.
    const Case cases[] = {
        {model::TypFrame, 0, "5;1;1;1;0;0", "7/3/9/7", "5;1;1;1;0;0"},
        {model::TypFrame, 2, "5;1;1;1;0;0", "7/3/9/3", "5;1;1;1;0;0"},
        {model::TypBeam, 21, "5;1;1;1;0;0", "7/3/9/0", "5;1;1;1;0;0;OD"},
        {model::TypFrame, 0, "1;1;1;1;0;0", "7/3/5/7", "1;1;1;1;0;0"},
    };
    for (const Case& k : cases) {
        OperationsFixture f;
        f.element(5, model::TypFrame, 1, QStringLiteral("Opening=5")).up_friend = 9;
        f.element(9, k.typ, k.subtyp);
        const qint64 row = f.profileRow(QString::fromLatin1(k.key));
        f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({k.line}));
        ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
        EXPECT_EQ(f.column("m0", row), QString::fromUtf8(k.written) + QStringLiteral("\r\n")) << k.key;
    }
    // Opening 1, code 6 looks up: a wing above keeps its up side.
    OperationsFixture f;
    // Codes 2 to 4 and 6 to 8 do not run the same way round for each opening: code 6 looks down
    // for opening 3 but up for opening 1.
    f.element(5, model::TypFrame, 1, QStringLiteral("Opening=1")).up_friend = 9;
    f.element(9, model::TypFrame, 1);
    const qint64 up = f.profileRow(QStringLiteral("7/3/9/7"));
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({"6;1;1;1;0;0"}));
    ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
    EXPECT_EQ(f.column("m0", up), crlf({"6;1;1;1;0;0"}));
}

// Held in 16 bits, 40000 would become -25536 and 70000 would become 4464, so both the element and
// its neighbour would be missed.
TEST(CalckOperations, IdsBeyondSixteenBits)
{
    OperationsFixture f;
    f.element(40000, model::TypFrame, 1, QStringLiteral("Opening=1")).Right_Y2 = 900;
    f.c.at(40000).right_friend = 70000;
    f.element(70000, model::TypBeam, 22);
    const qint64 own = f.profileRow(QStringLiteral("7/3/40000/5"));
    const qint64 beam = f.profileRow(QStringLiteral("7/3/70000/0"));
    // The accessory belongs to the second wing of the kit, so its element is 39997 + 3 = 40000.
    // OPAD is the 900 of the right side, both for the wing's own row and for the beam beyond it.
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/39997"), crlf({"1;5;1;OPAD;0;0", "5;5;1;OPAD;0;0"}), 2);
    ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
    EXPECT_EQ(f.column("m0", own), crlf({"1;5;1;900;0;0"}));
    EXPECT_EQ(f.column("m0", beam), crlf({"5;5;1;900;0;0;OL"}));
    EXPECT_TRUE(f.logged.isEmpty());
}

TEST(CalckOperations, MullionBetweenTwoWingsKeepsBothFaces)
{
    OperationsFixture f;
    model::Element& a = f.element(5, model::TypFrame, 1, QStringLiteral("Opening=3"));
    a.right_friend = 8;
    model::Element& b = f.element(11, model::TypFrame, 1, QStringLiteral("Opening=1"));
    b.left_friend = 8;
    f.element(8, model::TypBeam, 22);
    // A beam has one row, so the lines from both wings meet in the same list.
    const qint64 beam = f.profileRow(QStringLiteral("7/3/8/0"));
    // Each wing asks for the same operation on its side of the mullion.
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({"7;5;1;100;0;0"}));
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/11"), crlf({"7;5;1;100;0;0"}));
    ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
    // Up to the face the two lines are identical. Comparing them without it would drop the second
    // as a duplicate, and one side of the mullion would go without its operation.
    EXPECT_EQ(f.column("m0", beam), crlf({"7;5;1;100;0;0;OL", "7;5;1;100;0;0;OR"}));
}

// Each bad line costs only itself: the step still returns Done and goes on with the following
// lines and accessories. Values worked out for one line must not leak into the next, neither the
// variables nor the target profile.
TEST(CalckOperations, BadLinesAreLoggedAndDroppedWithoutStaleValues)
{
    PlacementFixture f;
    f.c.at(14).Variables = QStringLiteral("Opening=12");
    // The position of the line for this side is the plain number 1, yet it is still dropped,
    // because the side itself cannot be measured.
    f.c.at(5).nullNumbers = {QStringLiteral("Down_X1")};
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"),
                crlf({"3;5;1;OPAL", "3;5;1;FOO+1;0;0", "9;5;1;1;0;0", "1;5;1; ;0;0", "1;5;1;(1;0;0",
                      "2;5;1;1;0;0",            // the down side has an empty coordinate
                      "4;5;1;10;0;0",           // up side: sets OPAL
                      "3;5;1;OPAL+1;0;0"}));    // right side: OPAL is not the up line's
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/14"), crlf({"1;5;1;7;0;0"}));
    ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done);
    EXPECT_EQ(f.m0("7/3/5/7"), crlf({"4;5;1;10;0;0"}));
    // OPAL counts as 0 on the right side, so OPAL+1 gives 1. A value left over from the up side,
    // whose coordinates are 10 and 400, would show here as a larger number.
    EXPECT_EQ(f.m0("7/3/5/5"), crlf({"3;5;1;1;0;0"}));
    // Nothing went to the previous line's profile.
    EXPECT_EQ(f.m0("7/3/14/3") + f.m0("7/3/14/7") + f.m0("7/3/5/3") + f.m0("7/3/5/1"), QString());
    const QString all = f.logged.join(u'\n');
    // Six entries come from wing 5 and one from wing 14, whose opening of 12 makes every side code
    // meaningless.
    EXPECT_EQ(f.logged.size(), 7) << all.toStdString();
    for (const char* needle : {"7/3/5 - 3;5;1;OPAL - fewer than six fields", "7/3/5 - 3;5;1;FOO+1;0;0 - ",
                               "9;5;1;1;0;0 - the side code is not 1 to 8", "1;5;1; ;0;0 - the position is empty",
                               "1;5;1;(1;0;0 - the position cannot", "2;5;1;1;0;0 - the side has an empty coordinate",
                               "7/3/14 - 1;5;1;7;0;0 - the opening 12 names no side"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(needle))) << needle;
}

// A position the evaluator refuses names the cause it found, in the
// language texts, and the position; the line is dropped.
TEST(CalckOperations, ARefusedPositionNamesItsCause)
{
    struct Case {
        const char* position;
        const char* cause;
    } cases[] = {
        {"1350+FOO", "[Calc_Price 1]FOO"},
        {"1350/(2-2)", "Division by zero"},
        {"(1350", "[Calc_Price 3]("},
    };
    for (const Case& k : cases) {
        PlacementFixture f;
        // Replaces the language texts with a visible form name and number, so the test can tell
        // which text was asked for without depending on any language.
        f.ctx.langText = [](const QString& form, int n) { return QStringLiteral("[%1 %2]").arg(form).arg(n); };
        const QString line = QStringLiteral("1;5;1;%1;0;0").arg(QString::fromLatin1(k.position));
        // The temporary byte array lives until the end of the full expression, and crlf has copied
        // its text by then, so the pointer stays valid for as long as it is used.
        f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({line.toUtf8().constData()}));
        ASSERT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Done) << k.position;
        EXPECT_EQ(f.m0("7/3/5/1"), QString()) << k.position;
        ASSERT_EQ(f.logged.size(), 1) << k.position;
        EXPECT_TRUE(f.logged.first().endsWith(line + QStringLiteral(" - the position cannot be evaluated: ") +
                                              QString::fromLatin1(k.cause) + QStringLiteral(" - ") +
                                              QString::fromLatin1(k.position)))
            << f.logged.first().toStdString();
    }
}

TEST(CalckOperations, DatabaseFailureIsReturned)
{
    PlacementFixture f;
    f.accessory(QStringLiteral("Report4"), QStringLiteral("7/3/5"), crlf({"1;5;1;1;0;0"}));
    // Armed only after the fixture has inserted its rows, so that the failing write is one made by
    // the step and not one of the setup.
    db::failNthWrite(1);
    EXPECT_EQ(CalckOperations(f.ctx, QStringLiteral("report4")), StepStatus::Failed);
    // Switched off before the ASSERT below, which leaves the test at once when it fails; otherwise
    // the setting could reach later tests.
    db::failNthWrite(0);
    ASSERT_FALSE(f.logged.isEmpty());
    EXPECT_TRUE(f.logged.last().startsWith(QStringLiteral("Error CalckOperations: ")));
}

// The position is first made relative to the start coordinate of the side, then mirrored on
// Original_Lenght where side and direction ask for it, and finally corrected for the cut or the
// beam.
TEST(CalckOperationFormula, MachinePositionsByDirection)
{
    struct Case {
        const char* m1;
        double A1, A2;
        const char* direction;  // key set to 1, or none
        const char* line;
        const char* out;        // with "." for the separator
    };
    // Right side without a direction: 1000 - 300 = 700. Left side cut at 45: 110 - 10 + 12.5 =
    // 112.5, while an angle of 0 adds nothing. Down side with a direction: 500 - (120 - 20) + 3 =
    // 403. Beam 22: 400 - 100 + 60 / 2 + 5 = 335; mirrored beam 25: 900 - 300 + 30 + 7 = 637.
    // Positions on a 45 cut are rounded to one decimal, so 12.25 becomes 12.2, but stay 12.25 at
    // 90. An eighth field costs the line its face.
    const Case cases[] = {
        {"Right_Y1=0\r\nframePrPos=5\r\nOriginal_Lenght=1000", 90, 90, "", "1;5;1;300;0;0", "1;5;1;700;0;0"},
        {"Right_Y1=0\r\nframePrPos=5\r\nOriginal_Lenght=1000", 90, 90, "FrameDirection", "1;5;1;300;0;0", "1;5;1;300;0;0"},
        {"Left_Y2=10\r\nframePrPos=1\r\nPl_a1=12.5\r\nOriginal_Lenght=500", 45, 90, "", "1;5;1;110;0;0", "1;5;1;112.5;0;0"},
        {"Left_Y2=10\r\nframePrPos=1\r\nPl_a1=12.5\r\nOriginal_Lenght=500", 0, 90, "", "1;5;1;110;0;0", "1;5;1;100;0;0"},
        {"Left_Y2=0\r\nframePrPos=1\r\nOriginal_Lenght=500", 45, 90, "", "1;5;1;12.25;0;0", "1;5;1;12.2;0;0"},
        {"Left_Y2=0\r\nframePrPos=1\r\nOriginal_Lenght=500", 45, 90, "", "1;5;1;12,26;0;0", "1;5;1;12.3;0;0"},
        {"Left_Y2=0\r\nframePrPos=1\r\nOriginal_Lenght=500", 90, 90, "", "1;5;1;12.25;0;0", "1;5;1;12.25;0;0"},
        {"Down_X2=20\r\nframePrPos=3\r\nOriginal_Lenght=500\r\nPl_a2=3", 90, 30, "FrameDirection", "1;5;1;120;0;0", "1;5;1;403;0;0"},
        {"Up_X1=0\r\nframePrPos=7\r\nOriginal_Lenght=800", 90, 90, "", "1;5;1;100;0;0", "1;5;1;700;0;0"},
        {"Left_Y2=100\r\nSubTyp=22\r\nPl_t_cor=60\r\nPero_corr_a1=5\r\nOriginal_Lenght=900", 90, 90, "", "1;5;1;400;0;0;OL", "1;5;1;335;0;0;OL"},
        {"Left_Y2=100\r\nSubTyp=25\r\nPl_t_cor=60\r\nPero_corr_a2=7\r\nOriginal_Lenght=900", 90, 90, "VerticalBeamDirection", "1;5;1;400;0;0", "1;5;1;637;0;0"},
        {"Up_X1=100\r\nSubTyp=21\r\nPl_t_cor=60\r\nPero_corr_a1=5\r\nOriginal_Lenght=900", 90, 90, "VerticalBeamDirection", "1;5;1;400;0;0;OU;x", "1;5;1;335;0;0"},
        {"Up_X1=100\r\nSubTyp=24\r\nPl_t_cor=60\r\nPero_corr_a2=5\r\nOriginal_Lenght=900", 90, 90, "HorizontalBeamDirection", "1;5;1;400;0;0;OU", "1;5;1;635;0;0;OU"},
        {"SubTyp=30", 90, 90, "", "1;5;1;12.25;0;0", "1;5;1;12.25;0;0"},
    };
    for (const QChar sep : {u'.', u','}) {
        OperationsFixture f(sep);
        for (const Case& k : cases) {
            // Clears the rows, the log and the direction set by the case before; a direction left
            // over would mirror the next position.
            f.reset();
            if (*k.direction)
                f.status.insert(QString::fromLatin1(k.direction), 1);
            const qint64 row = f.profileRow(QStringLiteral("7/3/5/1"), QString::fromUtf8(k.m1),
                                            QString::fromUtf8(k.line) + QStringLiteral("\r\n"), 1, k.A1, k.A2);
            ASSERT_EQ(CalckOperationFormula(f.ctx), StepStatus::Done);
            QString out = QString::fromUtf8(k.out);
            out.replace(u'.', sep);
            EXPECT_EQ(f.column("M2", row), out + QStringLiteral("\r\n")) << k.m1 << " " << k.line;
            EXPECT_TRUE(f.logged.isEmpty());
        }
    }
}

TEST(CalckOperationFormula, DroppedLinesNeverEndTheStep)
{
    OperationsFixture f;
    // The position 8 therefore stays as it is. Mirrored, it would become -8, because this profile
    // gives no Original_Lenght.
    f.status.insert(QStringLiteral("FrameDirection"), 2);  // counts as the first entry
    const qint64 a = f.profileRow(QStringLiteral("7/3/5/1"), QStringLiteral("framePrPos=1"),
                                  crlf({"1;5;1;;0;0", "", "1;5;1;7", "1;2", "1;5;1;8;0;0"}));
    const qint64 b = f.profileRow(QStringLiteral("7/3/5/3"), QStringLiteral("framePrPos=3"), crlf({"1;5;1; ;0;0"}));
    f.setM2(b, QStringLiteral("OLD\r\n"));
    const qint64 c = f.profileRow(QStringLiteral("7/3/5/5"), QStringLiteral("framePrPos=5"), QString());
    f.setM2(c, QStringLiteral("KEPT\r\n"));
    ASSERT_EQ(CalckOperationFormula(f.ctx), StepStatus::Done);
    // The line with an empty position vanishes without a log entry: it comes first, yet the first
    // entry logged below belongs to the four-field line after it.
    EXPECT_EQ(f.column("M2", a), crlf({"1;5;1;8;0;0"}));
    EXPECT_EQ(f.column("M2", b), QString());  // every line dropped: no old list
    // A profile with no operations at all is left alone, so its M2 survives, unlike the row above
    // whose list existed but lost every line.
    EXPECT_EQ(f.column("M2", c), QStringLiteral("KEPT\r\n"));
    ASSERT_EQ(f.logged.size(), 2);
    EXPECT_EQ(f.logged[0], QStringLiteral("Error CalckOperationFormula: 7/3/5/1 - 1;5;1;7 - fewer than six fields"));
}

// A position that is no number never becomes a machine position of 0.
TEST(CalckOperationFormula, APositionThatIsNoNumberIsLoggedAndDropped)
{
    // Covers text, a number with trailing text and a number with two points. The good line that
    // follows must still be written, with its comma turned into the separator in use.
    for (const char* bad : {"1;5;1;abc;0;0", "1;5;1;12x;0;0", "1;5;1;1.5.2;0;0"}) {
        SCOPED_TRACE(bad);
        OperationsFixture f;
        const qint64 row = f.profileRow(QStringLiteral("7/3/5/1"), QStringLiteral("framePrPos=1\r\nLeft_Y2=0"),
                                        crlf({bad, "1;5;1;8,5;0;0"}));
        ASSERT_EQ(CalckOperationFormula(f.ctx), StepStatus::Done);
        EXPECT_EQ(f.column("M2", row).toStdString(), "1;5;1;8.5;0;0\r\n");
        ASSERT_EQ(f.logged.size(), 1);
        EXPECT_EQ(f.logged[0].toStdString(),
                  "Error CalckOperationFormula: 7/3/5/1 - " + std::string(bad) + " - the position is no number");
    }
}

// The first line of the settings file holds the tool pairs of one face and the second line those
// of the opposite face, matched by index. OU and OR translate from the first list to the second,
// OD and OL the other way.
TEST(ApplyCentreToolChanges, BeamFacesTakeTheirListsPair)
{
    struct Case {
        int subtyp;
        const char* line;
        const char* out;
    };
    // With the lists below, 6;1 on OU becomes 8;1, and 8;1 on OD becomes 6;1. In the third case
    // 7;1 is already a second-list pair, so OU finds nothing to replace. The face must also suit
    // the beam: subtype 22 takes OL and OR and leaves an OU line alone. Without a face, a listed
    // pair or a beam subtype the tool stays, but the position is still rewritten with the
    // separator in use.
    const Case cases[] = {
        {21, "1;6;1;250;0;0;OU", "1;8;1;250;0;0;OU"},
        {23, "1;8;1;250;0;0;OD", "1;6;1;250;0;0;OD"},
        {24, "1;7;1;250;0;0;OU", "1;7;1;250;0;0;OU"},
        {22, "1;6;1;250;0;0;OU", "1;6;1;250;0;0;OU"},
        {22, "1;8;1;250;0;0;OL", "1;6;1;250;0;0;OL"},
        {26, "1;5;1;250;0;0;OR", "1;7;1;250;0;0;OR"},
        {21, "1;4;1;250;0;0;OU", "1;4;1;250;0;0;OU"},
        {21, "1;6;1;250;0;0", "1;6;1;250;0;0"},
        {0, "1;6;1;250;0;0;OU", "1;6;1;250;0;0;OU"},
        {21, "1;5;1;12,5;0;0", "1;5;1;12.5;0;0"},
        {21, "1;5;1;12.5;0;0;OU;z", "1;7;1;12.5;0;0;OU"},
    };
    for (const QChar sep : {u'.', u','}) {
        OperationsFixture f(sep);
        for (const Case& k : cases) {
            f.reset();
            f.settingsFile("5;1|6;1\r\n7;1|8;1\r\n0\r\n");
            const qint64 row = f.profileRow(QStringLiteral("7/3/8/0"), QStringLiteral("SubTyp=%1").arg(k.subtyp));
            f.setM2(row, QString::fromUtf8(k.line) + QStringLiteral("\r\n"));
            ASSERT_EQ(ApplyCentreToolChanges(f.ctx), StepStatus::Done);
            QString out = QString::fromUtf8(k.out);
            out.replace(u'.', sep);
            EXPECT_EQ(f.column("M2", row), out + QStringLiteral("\r\n")) << k.subtyp << " " << k.line;
        }
    }
}

TEST(ApplyCentreToolChanges, FilesAndDroppedLines)
{
    struct Case {
        const char* file;  // null: no file
        const char* m2;
        const char* out;
        int logged;
    };
    // Trouble with the settings keeps the operations: a missing second list or a replacement such
    // as 71 that is no pair is logged and the old tool stays. Trouble with a line drops the line:
    // four fields instead of six are logged, while a blank position or a blank line goes silently.
    const Case cases[] = {
        {nullptr, "1;6;1;250;0;0;OU\r\n", "1;6;1;250;0;0;OU\r\n", 0},
        {"\r\n7;1\r\n", "1;6;1;250;0;0;OU\r\n", "1;6;1;250;0;0;OU\r\n", 0},
        {"6;1\r\n", "1;6;1;250;0;0;OU\r\n", "1;6;1;250;0;0;OU\r\n", 1},
        {"6;1\r\n7;1\r\n", "1;6;1;;0;0\r\n\r\n1;6;1;250;0;0;OU\r\n1;6\r\n", "1;7;1;250;0;0;OU\r\n", 1},
        {"6;1\r\n7;1\r\n", "1;6;1;250\r\n", "", 1},
        {"6;1\r\n7;1\r\n", "1;6;1; ;0;0\r\n", "", 0},
        {"6;1\r\n71\r\n", "1;6;1;250;0;0;OU\r\n1;5;1;250;0;0\r\n", "1;6;1;250;0;0;OU\r\n1;5;1;250;0;0\r\n", 1},
    };
    OperationsFixture f;
    for (const Case& k : cases) {
        f.reset();
        if (k.file)
            f.settingsFile(k.file);
        const qint64 row = f.profileRow(QStringLiteral("7/3/8/0"), QStringLiteral("SubTyp=21"));
        f.setM2(row, QString::fromUtf8(k.m2));
        ASSERT_EQ(ApplyCentreToolChanges(f.ctx), StepStatus::Done);
        EXPECT_EQ(f.column("M2", row), QString::fromUtf8(k.out)) << k.m2;
        EXPECT_EQ(f.logged.size(), k.logged) << f.logged.join(u'\n').toStdString();
    }
}

// A sixth field such as 300XL asks for the operation to be repeated every 300 along the profile.
// The position in the line is then ignored and the copies are centred on the length.
TEST(ExpandProfileOperations, RepeatMarksAndOperationsOffTheProfile)
{
    struct Case {
        double a0;
        const char* m2;
        const char* out;
        int logged;
    };
    // The row's a0 is in metres. For 1.0 the length is 1000, 1000 / 300 gives 3 copies, and the
    // first stands at (1000 - 2 * 300) / 2 = 200. At 0.25 no full step fits, so one copy goes to
    // the middle, 125. Plain positions must lie strictly between 0 and the length after rounding
    // to one decimal: 999.94 stays, 999.96 becomes 1000.0 and is dropped without a log entry. The
    // face is removed from what remains.
    const Case cases[] = {
        {1.0, "1;5;1;10;0;300XL\r\n", "1;5;1;200;0;300XL\r\n1;5;1;500;0;300XL\r\n1;5;1;800;0;300XL\r\n", 0},
        {1.001, "1;5;1;10;0; 300xl \r\n", "1;5;1;200;0; 300xl \r\n1;5;1;500;0; 300xl \r\n1;5;1;800;0; 300xl \r\n", 0},
        {0.25, "1;5;1;10;0;300XL\r\n", "1;5;1;125;0;300XL\r\n", 0},
        {0.3, "1;5;1;10;0;300XL\r\n", "1;5;1;150;0;300XL\r\n", 0},
        {1.0, "1;5;1;10;0;xl300\r\n1;5;1;10;0;0\r\n", "1;5;1;10;0;0\r\n", 1},
        {1.0, "1;5;1;10;0;XL\r\n", "", 1},
        {1.0, "1;5;1;10;0;-300XL\r\n", "", 1},
        {1.0, "1;5;1;10;0;0,3XL\r\n", "", 1},
        {1.0, "1;5;1;999.94;0;0\r\n1;5;1;999,96;0;0\r\n", "1;5;1;999.94;0;0\r\n", 0},
        {1.0, "1;5;1;0;0;0\r\n1;5;1;-3;0;0\r\n1;5;1;1000;0;0\r\n1;5;;5;0;0\r\n", "", 0},
        {1.0, "\r\n1;5;1;5;0;0;OL\r\n \r\n", "1;5;1;5;0;0\r\n", 0},
        {1.0, "1;5;1\r\n1;5;1;5;0\r\n", "", 2},
        {1e7, "1;5;1;10;0;300XL\r\n1;5;1;10;0;0\r\n", "1;5;1;10;0;0\r\n", 1},  // beyond 32 bits
        {40.0, "1;5;1;10;0;10000XL\r\n", "1;5;1;5000;0;10000XL\r\n1;5;1;15000;0;10000XL\r\n1;5;1;25000;0;10000XL\r\n1;5;1;35000;0;10000XL\r\n", 0},
    };
    OperationsFixture f;
    for (const Case& k : cases) {
        f.reset();
        const qint64 row = f.profileRow(QStringLiteral("7/3/5/1"), {}, {}, k.a0);
        f.setM2(row, QString::fromUtf8(k.m2));
        ASSERT_EQ(ExpandProfileOperations(f.ctx), StepStatus::Done);
        EXPECT_EQ(f.column("M2", row), QString::fromUtf8(k.out)) << k.a0 << " " << k.m2;
        EXPECT_EQ(f.logged.size(), k.logged) << f.logged.join(u'\n').toStdString();
    }
}

TEST(ExpandProfileOperations, LaterRowsAfterABadLineAreExpanded)
{
    OperationsFixture f;
    const qint64 a = f.profileRow(QStringLiteral("7/3/5/1"), {}, {}, 1);
    f.setM2(a, QStringLiteral("1;5;1;10;0;XL\r\n"));
    const qint64 b = f.profileRow(QStringLiteral("7/3/5/3"), {}, {}, 0.6);
    f.setM2(b, QStringLiteral("1;5;1;10;0;300XL\r\n"));
    ASSERT_EQ(ExpandProfileOperations(f.ctx), StepStatus::Done);
    // For 0.6 the length is 600, which gives 2 copies, the first at (600 - 300) / 2 = 150.
    EXPECT_EQ(f.column("M2", b), QStringLiteral("1;5;1;150;0;300XL\r\n1;5;1;450;0;300XL\r\n"));
    ASSERT_EQ(f.logged.size(), 1);
    EXPECT_EQ(f.logged[0],
              QStringLiteral("Error ExpandProfileOperations: 7/3/5/1 - 1;5;1;10;0;XL - the repeat step is not above 0"));
}

// Adds report rows that point at the profiles of element 5, and keeps the shared lock accessory
// cache empty between cases and tests.
struct BravaFixture : OperationsFixture {
    QList<pricing::ReportRow> rows;
    BravaFixture() { reset(); }
    void reset()
    {
        OperationsFixture::reset();
        rows.clear();
        // The right side appears twice, to show that only its first row is marked. Expected marks
        // are listed in this order: right, right, left, up.
        for (const char* key : {"7/3/5/5", "7/3/5/5", "7/3/5/1", "7/3/5/7"}) {
            pricing::ReportRow r;
            r.table = QStringLiteral("Report1");
            r.set(QStringLiteral("s15"), QString::fromLatin1(key));
            rows.append(r);
        }
        // The cache does not belong to the fixture, so without this a case would be answered from
        // the list an earlier one had loaded.
        lockAccessoryCache().clear();
    }
    ~BravaFixture() { lockAccessoryCache().clear(); }
    // Reads the Brava key from the m1 text of each row; an unmarked row gives an empty string.
    QStringList marks() const
    {
        QStringList out;
        for (const pricing::ReportRow& r : rows)
            out << common::VarGet(QStringLiteral("Brava"), r.value(QStringLiteral("m1")).toString());
        return out;
    }
};

TEST(MarkProfileForBrava, LockSideOfListedAccessories)
{
    const QString b = QStringLiteral("1");
    struct Case {
        const char* id;
        double opening;
        QStringList marks;
    };
    // Openings 1 and 6 mark the right side, 3 and 7 the left, while 5 and 8 mark nothing. The id
    // must equal a whole entry: other letter case, a leading space, a mere beginning such as LOCK
    // or an empty id finds no match.
    const Case cases[] = {
        {"LOCK1", 1, {b, {}, {}, {}}},  // the first of two rows only
        {"LOCK2", 6, {b, {}, {}, {}}},
        {"LOCK2", 3, {{}, {}, b, {}}},
        {"LOCK1", 7, {{}, {}, b, {}}},
        {"lock1", 1, {{}, {}, {}, {}}},
        {" LOCK1", 1, {{}, {}, {}, {}}},
        {"LOCK1", 5, {{}, {}, {}, {}}},
        {"LOCK1", 8, {{}, {}, {}, {}}},
        {"", 1, {{}, {}, {}, {}}},
        {"LOCK", 1, {{}, {}, {}, {}}},
    };
    BravaFixture f;
    for (const Case& k : cases) {
        f.reset();
        QByteArray file;
        for (int i = 1; i <= 17; ++i)
            file += (i == 12 ? QByteArray("LOCK1|LOCK2") : QByteArray()) + "\r\n";
        f.settingsFile(file + "\r\n");
        BravaMarking m(f.ctx.utilFolder, f.log);
        m.MarkProfileForBrava(f.rows, QString::fromUtf8(k.id), QStringLiteral("7/3/5"), k.opening);
        EXPECT_EQ(f.marks(), k.marks) << k.id << " " << k.opening;
        EXPECT_TRUE(f.logged.isEmpty());
    }
}

TEST(MarkProfileForBrava, CacheRetriedWhileBlankAndEmptiedByTheWriter)
{
    BravaFixture f;
    BravaMarking m(f.ctx.utilFolder, f.log);
    // Finding no list must not be remembered as an answer, or the file written next would never be
    // read.
    m.MarkProfileForBrava(f.rows, QStringLiteral("LOCK1"), QStringLiteral("7/3/5"), 1);  // no file
    QStringList lines;
    for (int i = 0; i < 17; ++i)
        lines << QString();
    // Index 11 is the twelfth line, the one that holds the accessories.
    lines[11] = QStringLiteral("LOCK1");
    QString error;
    ASSERT_TRUE(writeCentreSettings(f.ctx.utilFolder, lines, &error)) << error.toStdString();
    m.MarkProfileForBrava(f.rows, QStringLiteral("LOCK1"), QStringLiteral("7/3/5"), 1);
    EXPECT_EQ(f.marks().first(), QStringLiteral("1"));
    // The file changed behind the cache: still the cached list.
    f.settingsFile(QByteArray(11 * 2, 0).replace('\0', "\r\n").left(22) + "LOCK9\r\n");
    // Opening 3 aims at the left side row, index 2, so the mark already set on the first row by
    // LOCK1 cannot be mistaken for this one.
    m.MarkProfileForBrava(f.rows, QStringLiteral("LOCK9"), QStringLiteral("7/3/5"), 3);
    EXPECT_EQ(f.marks()[2], QString());
    // Written again through the writer: read again.
    lines[11] = QStringLiteral("LOCK9");
    ASSERT_TRUE(writeCentreSettings(f.ctx.utilFolder, lines, &error));
    m.MarkProfileForBrava(f.rows, QStringLiteral("LOCK9"), QStringLiteral("7/3/5"), 3);
    EXPECT_EQ(f.marks()[2], QStringLiteral("1"));
}

// The accessory b does stand in the file, but on its second line. A file that ends before the
// accessory line is reported once and counts as having no list.
TEST(MarkProfileForBrava, ShortFileIsLoggedAndMarksNothing)
{
    BravaFixture f;
    f.settingsFile("a\r\nb\r\n");
    BravaMarking m(f.ctx.utilFolder, f.log);
    m.MarkProfileForBrava(f.rows, QStringLiteral("b"), QStringLiteral("7/3/5"), 1);
    EXPECT_EQ(f.marks(), (QStringList{{}, {}, {}, {}}));
    ASSERT_EQ(f.logged.size(), 1);
    EXPECT_TRUE(f.logged[0].startsWith(QStringLiteral("Error MarkProfileForBrava:  - the settings file has fewer")));
}

}  // namespace opsteps

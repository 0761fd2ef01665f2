/*
 * Runs LoadPieces and pieceTextGap over cutting-plan piece texts made of a length, two angles, an
 * info group in parentheses and whatever may follow it. LoadPieces turns such a text, together
 * with a profile code, into a PieceRec; pieceTextGap names something the text lacks, or returns an
 * empty text when it is whole. The two differ in strictness: a short info group still loads, but
 * counts as a gap. A failed parse shows in the log, in the error text and in the fields it leaves
 * at 0 or empty.
 */
#include "common/cut_list_text.h"
#include "common_fixture.h"

#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// The first group is the piece's own info and is stored without its parentheses in Info_Text; the
// second stays unparsed, with its parentheses, in Pair_Text.
const QString kPiece = QStringLiteral("2450mm/45/90(12/3/77/1/0/0/0/0/0/0/0)(12/3/78/5/0/0/0/0/0/0/0)");

TEST(LoadPieces, FullPiece)
{
    // Leading blanks must not matter, so both texts have to give the same record.
    for (const QString& text : QStringList{kPiece, QStringLiteral("  ") + kPiece}) {
        const PieceRec r = LoadPieces(text, QStringLiteral("P100(RAL9016)"), nullptr);
        EXPECT_EQ(r.Len_mm, 2450);
        EXPECT_EQ(r.Angle1, 45);
        EXPECT_EQ(r.Angle2, 90);
        EXPECT_EQ(r.Offerta_Id, 12);
        EXPECT_EQ(r.Modul_Id, 3);
        EXPECT_EQ(r.Elem_Id, 77);
        EXPECT_EQ(r.Position, 1);
        EXPECT_EQ(r.Position_Name, QStringLiteral("Left"));
        // The name of position 1 replaces the number in the label: 12/3/77/1 becomes 12/3/77/Left.
        EXPECT_EQ(r.Piece_Label, QStringLiteral("12/3/77/Left"));
        EXPECT_EQ(r.Info_Text, QStringLiteral("12/3/77/1/0/0/0/0/0/0/0"));
        EXPECT_EQ(r.Pair_Text, QStringLiteral("(12/3/78/5/0/0/0/0/0/0/0)"));
        EXPECT_EQ(r.Pair_Text2, r.Pair_Text);
        // Qt treats a null and an empty QString as equal, so this checks emptiness only.
        EXPECT_EQ(r.Info_Rest, QString());
        EXPECT_EQ(r.Prof_Id, QStringLiteral("P100"));
        EXPECT_EQ(r.Prof_Color, QStringLiteral("RAL9016"));
        EXPECT_EQ(r.Prof_Code, QStringLiteral("P100(RAL9016)"));
    }
}

TEST(LoadPieces, FieldsInOrder)
{
    // The numbers all differ, so two swapped fields would show. Whatever follows the eleventh
    // number goes to Info_Rest.
    const PieceRec r = LoadPieces(QStringLiteral("10mm/1/2(1/2/3/4/5/6/7/8/9/10/11/rest)"), QString(), nullptr);
    EXPECT_EQ(r.Info5, 5);
    EXPECT_EQ(r.Info6, 6);
    EXPECT_EQ(r.Info7, 7);
    EXPECT_EQ(r.Info8, 8);
    EXPECT_EQ(r.Info9, 9);
    EXPECT_EQ(r.Info10, 10);
    EXPECT_EQ(r.Info11, 11);
    EXPECT_EQ(r.Info_Rest, QStringLiteral("rest"));
    EXPECT_EQ(r.Prof_Id, QString());
    EXPECT_EQ(r.Piece_Label, QStringLiteral("1/2/3/Bottom-Right"));

    // fewer than eight fields: the last one is field 8
    const PieceRec s = LoadPieces(QStringLiteral("10mm/1/2(5/6/7)"), QString(), nullptr);
    // Of 5/6/7 the first two fill Offerta_Id and Modul_Id, but the 7 is last and goes to Info8, so
    // Elem_Id stays 0.
    EXPECT_EQ(s.Offerta_Id, 5);
    EXPECT_EQ(s.Modul_Id, 6);
    EXPECT_EQ(s.Elem_Id, 0);
    EXPECT_EQ(s.Info8, 7);
}

TEST(LoadPieces, PositionsWithoutName)
{
    // Neither number has a position name, so the label ends after the third number, without a
    // trailing slash.
    for (const char* pos : {"0", "9"}) {
        const PieceRec r = LoadPieces(QStringLiteral("100mm/45/90(12/3/77/%1/0/0/0/0)").arg(QLatin1String(pos)),
                                      QString(), nullptr);
        EXPECT_EQ(r.Position_Name, QString());
        EXPECT_EQ(r.Piece_Label, QStringLiteral("12/3/77"));
    }
}

TEST(LoadPieces, EmptyAndShortTexts)
{
    // An empty text gives a blank record: even the profile code passed in is not taken over.
    const PieceRec empty = LoadPieces(QString(), QStringLiteral("P100(RAL9016)"), nullptr);
    EXPECT_EQ(empty.Prof_Code, QString());
    EXPECT_EQ(empty.Piece_Label, QString());
    // Without "mm/" the length and angles stay 0, yet the label is still built, here from three
    // zeros.
    const PieceRec noMm = LoadPieces(QStringLiteral("2450/45/90"), QString(), nullptr);
    EXPECT_EQ(noMm.Len_mm, 0);
    EXPECT_EQ(noMm.Angle1, 0);
    EXPECT_EQ(noMm.Angle2, 0);
    EXPECT_EQ(noMm.Piece_Label, QStringLiteral("0/0/0"));
}

TEST(LoadPieces, BadFieldStopsAndIsLogged)
{
    vx::test::CommonFixture f;
    const PieceRec r = LoadPieces(QStringLiteral("1200mm/90/90(12//77/1/0/0/0/0)"), QString(), f.log.get());
    EXPECT_EQ(r.Len_mm, 1200);
    EXPECT_EQ(r.Angle1, 90);
    EXPECT_EQ(r.Angle2, 90);
    // Fields are filled as the parse advances: the 12 before the empty number stays, the later
    // ones remain 0 and no label is built.
    EXPECT_EQ(r.Offerta_Id, 12);
    EXPECT_EQ(r.Modul_Id, 0);
    EXPECT_EQ(r.Elem_Id, 0);
    EXPECT_EQ(r.Piece_Label, QString());
    // ASSERT leaves the test on failure, so first() below is not called on an empty list.
    ASSERT_EQ(f.log->debugForm().lines().size(), 1);
    EXPECT_TRUE(f.log->debugForm().lines().first().startsWith(QStringLiteral("T72: Error  LoadPieces:  - ")));
    EXPECT_EQ(f.state.ErrorCount, 1);

    // a number beyond its field's width is an error too
    const PieceRec big = LoadPieces(QStringLiteral("10mm/1/2(1/2/3/40000/0/0/0/0)"), QString(), f.log.get());
    EXPECT_EQ(big.Elem_Id, 3);
    EXPECT_EQ(big.Position, 0);
    EXPECT_EQ(f.state.ErrorCount, 2);
}

// Length and angles are read with either decimal separator whatever the
// system's is (a plan written on another machine); a text that is no number
// stops the parse as before.
TEST(LoadPieces, LengthAndAnglesTakeEitherSeparator)
{
    // Halves go to the even neighbour: 22.5 gives 22 and 67.5 gives 68, 1200.5 gives 1200 and
    // 1273.5 gives 1274. Rounding half up would give 23 and 1201 instead.
    const struct {
        const char* text;
        int32_t length;
        int16_t angle1;
        bool fails;
    } cases[] = {
        {"1200mm/22.5/90(12/3/77/1/0/0/0/0/0/0/0)", 1200, 22, false},
        {"1200mm/22,5/90(12/3/77/1/0/0/0/0/0/0/0)", 1200, 22, false},
        {"1200.5mm/67.5/90(12/3/77/1/0/0/0/0/0/0/0)", 1200, 68, false},
        {"1273,5mm/45/90(12/3/77/1/0/0/0/0/0/0/0)", 1274, 45, false},
        {"1200mm/abc/90(12/3/77/1/0/0/0/0/0/0/0)", 1200, 0, true},
    };
    for (QChar sep : {QChar(u','), QChar(u'.')}) {
        vx::test::DecimalSeparatorScope scope(sep);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " with " + char(sep.unicode()));
            QString error;
            const PieceRec r = LoadPieces(QLatin1String(c.text), QString(), nullptr, &error);
            EXPECT_EQ(r.Len_mm, c.length);
            EXPECT_EQ(r.Angle1, c.angle1);
            EXPECT_EQ(error.isEmpty(), !c.fails) << error.toStdString();
            // A bad angle stops the parse before the info group, so even its first number stays 0.
            EXPECT_EQ(r.Offerta_Id, c.fails ? 0 : 12);
            EXPECT_EQ(r.Piece_Label, c.fails ? QString() : QStringLiteral("12/3/77/Left"));
        }
    }
}

// A text is whole with its length, both angles and the eleven numbers of
// its info group closed by ")"; anything more (a pair group, a rest) may follow.
TEST(PieceTextGap, WholeAndCutOffTexts)
{
    // The messages also fix which gap is reported first. "800mm/45" lacks an angle and the group,
    // and the angle is named; "800mm/90/90(12/3" is both cut off and short, and the cut is named.
    // Empty parentheses count as one empty number, not as 0 of 11.
    const struct {
        const char* text;
        const char* gap;  // empty: whole
    } cases[] = {
        {"2450mm/45/90(12/3/77/1/0/0/0/0/0/0/0)", ""},
        {"2450mm/45/90(12/3/77/1/0/0/0/0/0/0/0)(12/3/78/5/0/0/0/0/0/0/0)", ""},
        {"10mm/1/2(1/2/3/4/5/6/7/8/9/10/11/rest)", ""},
        {"800mm/90/90(12/3", "the info group is cut off (\")\" missing)"},
        {"800mm/90/90(12/3/7)", "the info group has 3 of its 11 numbers"},
        {"800mm/90/90(1/2/3/4/5/6/7/8/9/10)", "the info group has 10 of its 11 numbers"},
        {"800mm/90/90(1/2/3/4/5/6/7/8/9/10/)", "number 11 of the info group is empty"},
        {"800mm/90/90(12//17/1/0/0/0/0/0/0/0)", "number 2 of the info group is empty"},
        {"800mm/90/90()", "number 1 of the info group is empty"},
        {"800mm/90/90", "no info group (\"(\" missing)"},
        {"800mm/90/(12/3/77/1/0/0/0/0/0/0/0)", "both angles must be given"},
        {"800mm//90(12/3/77/1/0/0/0/0/0/0/0)", "both angles must be given"},
        {"800mm/45(12/3/77/1/0/0/0/0/0/0/0)", "both angles must be given"},
        {"800mm/45", "both angles must be given"},
        {"mm/90/90(12/3/77/1/0/0/0/0/0/0/0)", "no length"},
        {"800/90/90(12/3/77/1/0/0/0/0/0/0/0)", "no length (\"mm/\" missing)"},
        {"", "no length (\"mm/\" missing)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieceTextGap(QString::fromLatin1(c.text)), QString::fromLatin1(c.gap)) << c.text;
}

}  // namespace

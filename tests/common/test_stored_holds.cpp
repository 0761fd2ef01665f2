// The one answer to "does this still hold what is stored": a save's value
// against a stored column or key text, and a workbook cell against what an
// export wrote. The figures are the ones a re-pricing gives for stored ones.

#include "common/stored_holds.h"

#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// A variant with no type at all, as an absent cell or value gives.
const QVariant null;
// Null but typed as text, as a database column gives it. QString() in the tables below is
// something else again: in Qt 6 a variant holding it is an empty text and not Null.
const QVariant dbNull = QVariant(QMetaType::fromType<QString>());

// Numbers agree when their 15 significant digits do: 1.2775695238095199 and 1.2775695238095239
// both round to 1.27756952380952, while 10.4000000000001 differs from 10.4 in the 15th digit. Two
// texts must be identical, letter case and line ends included. Null equals an empty text, but
// neither a blank nor 0. Against a yes/no value, a stored number counts as ticked when it is -1 or
// 1, and Null as not ticked.
TEST(StoredHolds, AValueAgainstTheStoredColumn)
{
    const struct {
        const char* what;
        // The stored side comes first here, as it does in the calls below.
        QVariant stored, value;
        bool holds;
    } cases[] = {
        {"a length priced again", 10.4, 10.399999999999999, true},
        {"a mounting length priced again", 5.2000000000000002, 5.1999999999999993, true},
        {"a coefficient priced again", 1.2775695238095199, 1.2775695238095239, true},
        {"another 15th digit", 10.4, 10.4000000000001, false},
        {"a box showing 15 of 17 digits", 12.345678901234567, QStringLiteral("12.3456789012346"), true},
        {"a box with a decimal comma", 1.5, QStringLiteral("1,5"), true},
        {"a stored text of a number", QStringLiteral("10.4"), 10.399999999999999, true},
        {"a whole number as a double", qint64(3), 3.0, true},
        {"Null and an empty text", dbNull, QString(), true},
        {"an empty text and Null", QString(), null, true},
        {"Null and a blank", dbNull, QStringLiteral(" "), false},
        {"Null and 0", dbNull, 0.0, false},
        {"a text that is no number", QStringLiteral("abc"), 0.0, false},
        {"CR LF and LF", QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), false},
        {"letter case", QStringLiteral("abc"), QStringLiteral("ABC"), false},
        {"Cyrillic as stored", QStringLiteral("ул. Ленина 5\r\nкв. 7"), QStringLiteral("ул. Ленина 5\r\nкв. 7"), true},
        {"the former engine's True, ticked", qint64(-1), true, true},
        {"1, ticked", qint64(1), true, true},
        {"0, ticked", qint64(0), true, false},
        {"Null, not ticked", dbNull, false, true},
        {"a yes/no column, ticked", true, true, true},
        {"a yes/no column, no longer ticked", true, false, false},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure, which would otherwise show only the two results.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedHolds(c.stored, c.value), c.holds);
        // What a save writes: the stored value where it holds.
        const QVariant written = storedOr(c.stored, c.value);
        // Type and nullness tell which of the two came back where they differ: for a stored whole
        // 3 against 3.0 the result must still be the whole number, so a save does not change what
        // the column holds.
        EXPECT_EQ(written.typeId(), (c.holds ? c.stored : c.value).typeId());
        // A stored Null that holds against an empty text has to stay Null and must not turn into
        // an empty text.
        EXPECT_EQ(written.isNull(), (c.holds ? c.stored : c.value).isNull());
    }
}

// The type of the new value decides the rule. A number is compared by its 15 digits with whatever
// number the text spells, so 10.4 holds against "10,4" and "10.40". A text is compared letter for
// letter, so "1.5" does not hold against "1,5", although the column test above accepts "1,5" for a
// stored 1.5.
TEST(StoredHolds, AValueAgainstTheStoredKeyText)
{
    const struct {
        const char* what;
        // Empty optional and empty text are different: a missing key does not hold even an empty
        // value, so it still has to be written, while an existing empty key does.
        std::optional<QString> stored;
        QVariant value;
        bool holds;
    } cases[] = {
        {"a key that is missing", std::nullopt, QString(), false},
        {"a length priced again", QStringLiteral("10.4"), 10.399999999999999, true},
        {"a length with a decimal comma", QStringLiteral("10,4"), 10.4, true},
        {"a length written with a zero more", QStringLiteral("10.40"), 10.4, true},
        {"another 15th digit", QStringLiteral("10.4"), 10.4000000000001, false},
        {"a 16-bit switch", QStringLiteral("0"), QVariant::fromValue(int16_t(0)), true},
        {"an empty key and 0", QString(), 0.0, false},
        {"an empty key and an empty text", QString(), QString(), true},
        {"a period as typed", QStringLiteral("two weeks"), QStringLiteral("two weeks"), true},
        {"a period retyped", QStringLiteral("two weeks"), QStringLiteral("Two weeks"), false},
        // A typed text over a stored text is judged as text, numbers or not.
        {"a period retyped with a leading zero", QStringLiteral("10"), QStringLiteral("010"), false},
        {"a number text retyped with a point", QStringLiteral("1,5"), QStringLiteral("1.5"), false},
        {"a number text retyped with a zero more", QStringLiteral("12.5"), QStringLiteral("12.50"), false},
        {"a number text as stored", QStringLiteral("1,5"), QStringLiteral("1,5"), true},
        // A number being written is judged by its 15 digits, whatever text holds it.
        {"a number over a text with a decimal comma", QStringLiteral("1,5"), 1.5, true},
        {"a whole number over a text with a zero more", QStringLiteral("10.0"), 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedKeyHolds(c.stored, c.value), c.holds);
    }
}

// What an export writes reads back as itself: written again, it is the same
// text, and it holds the stored value it came from.
TEST(StoredHolds, AnExportedTextIsWrittenTheSameTwice)
{
    // Runs of CR before LF are the hard case. Replacing CR LF by LF just once turns CR CR LF into
    // a new CR LF, which a second export would change again.
    for (const char* stored : {"a\r\r\nb", "a\r\r\r\n", "\r\r\nb", "a\r\nb\r", "a\n\rb", "old\rmac", "x\t\r\n"}) {
        SCOPED_TRACE(stored);
        const QString text = QString::fromLatin1(stored);
        const QString written = exportedCellText(text);
        // Exporting the result again must change nothing, or a cell would differ from its own
        // export.
        EXPECT_EQ(exportedCellText(written), written);
        EXPECT_FALSE(written.contains(QStringLiteral("\r\n")));
        // The exported text must count as unchanged against the value it was made from, whatever
        // the conversion did to its line ends.
        EXPECT_TRUE(exportedCellHolds(written, text));
    }
}

// Only changes that the export or an office program makes by itself are forgiven, and in one
// direction. A text of several lines may lose a tab or have a lone CR turned into a line end; in a
// one-line text both count as edits. A tab before two blanks may come back with one blank, but a
// blank added after a tab is an edit.
TEST(StoredHolds, AnExportedCellAgainstTheStoredValue)
{
    const struct {
        const char* what;
        // The cell comes first and the stored value second, the reverse of the two tables above.
        // Swapping them would turn a forgiven loss into an edit.
        QVariant cell, stored;
        // No cell, a blank cell, Null, an empty text and a text of blanks all count as empty,
        // unlike in the column test, where Null and a blank differ. 0 is not empty on either side.
        bool holds;
    } cases[] = {
        {"no cell, Null", null, null, true},
        {"no cell, database Null", null, dbNull, true},
        {"a blank for an empty text", QStringLiteral(" "), QString(), true},
        {"a blank for Null", QStringLiteral(" "), dbNull, true},
        {"no cell for blanks", null, QStringLiteral("   "), true},
        {"LF for CR LF", QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), true},
        {"the blanks an import trims", QStringLiteral("abc"), QStringLiteral(" abc  "), true},
        {"Cyrillic as written", QStringLiteral("ул. Ленина 5\nкв. 7"), QStringLiteral("ул. Ленина 5\r\nкв. 7"), true},
        {"the 17th digit", 12.345678901234567, 12.345678901234567, true},
        {"a whole number as a double", 3.0, qint64(3), true},
        {"a number as a text cell", QStringLiteral("12.345678901234567"), 12.345678901234567, true},
        {"a number with a decimal comma", QStringLiteral(" 1,5 "), 1.5, true},
        {"a text shown by a number cell", 12.5, QStringLiteral("12.5"), true},
        {"an emptied text", null, QStringLiteral("abc"), false},
        {"a text for Null", QStringLiteral("x"), null, false},
        {"an emptied number", null, 0.0, false},
        {"a number for Null", 0.0, null, false},
        {"another text", QStringLiteral("abd"), QStringLiteral("abc"), false},
        {"letter case", QStringLiteral("ABC"), QStringLiteral("abc"), false},
        {"another line break", QStringLiteral("a b"), QStringLiteral("a\r\nb"), false},
        {"an added line", QStringLiteral("a\nb\nc"), QStringLiteral("a\r\nb"), false},
        // An office program saves 15 significant digits of an unedited cell.
        {"the 15 digits an office program keeps", 12.3456789012346, 12.345678901234567, true},
        {"0.3 as an office program keeps it", 0.3, 0.30000000000000004, true},
        {"the 15 digits in a text cell", QStringLiteral("12,3456789012346"), 12.345678901234567, true},
        {"another 15th digit", 12.3456789012345, 12.345678901234567, false},
        {"a small number as LibreOffice keeps it", -3.333333333333e-08, -1e-7 / 3, true},
        {"another small number", -3.333333333334e-08, -1e-7 / 3, false},
        {"a number rounded to cents", 12.35, 12.345678901234567, false},
        {"a text that is no number", QStringLiteral("12.5 mm"), 12.5, false},
        {"a text of leading zeros in a number cell", 12.0, QStringLiteral("0012"), false},
        // Texts an office program keeps as the export wrote them.
        {"a tab", QStringLiteral("x\ty"), QStringLiteral("x\ty"), true},
        {"a tab first", QStringLiteral("\tindented"), QStringLiteral("\tindented"), true},
        {"a lone CR", QStringLiteral("old\rmac"), QStringLiteral("old\rmac"), true},
        {"a tab lost", QStringLiteral("xy"), QStringLiteral("x\ty"), false},
        {"a lone CR made a line", QStringLiteral("old\nmac"), QStringLiteral("old\rmac"), false},
        {"CR CR LF as written", QStringLiteral("a\nb"), QStringLiteral("a\r\r\nb"), true},
        // What Calc makes of an unedited text when it saves the workbook.
        {"a lone CR beside a line end, .xlsx", QStringLiteral("a\nb"), QStringLiteral("a\n\rb"), true},
        {"a lone CR beside a line end, .ods", QStringLiteral("a\n\nb"), QStringLiteral("a\n\rb"), true},
        {"a lone CR ending a text of lines", QStringLiteral("1273 x 1437\nmullion\n"),
         QStringLiteral("1273 x 1437\r\nmullion\r"), true},
        {"a lone CR starting a text of lines", QStringLiteral("\na\nb"), QStringLiteral("\ra\nb"), true},
        {"the tabs of a text of lines, .ods", QStringLiteral("a\nbc"), QStringLiteral("a\nb\tc"), true},
        {"a trailing tab of a text of lines, .ods", QStringLiteral("кв. 5\nкв. 7"), QStringLiteral("кв. 5\r\nкв. 7\t"), true},
        {"a tab and two blanks, .ods", QStringLiteral("x\t y"), QStringLiteral("x\t  y"), true},
        // Edits that look alike still count.
        {"an added empty line", QStringLiteral("a\n\nb"), QStringLiteral("a\nb"), false},
        {"a blank added after a tab", QStringLiteral("x\t  y"), QStringLiteral("x\t y"), false},
        {"a tab added to a text of lines", QStringLiteral("a\nb\tc"), QStringLiteral("a\nbc"), false},
        {"a lone CR made a line in one line", QStringLiteral("end\n"), QStringLiteral("end\r"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers go by 15 digits here too, so 12.3456789012346 holds for 12.345678901234567 and
        // 12.35 does not. Very small numbers need more room: -3.333333333333e-08 has fewer digits
        // than that and must still hold. A stored "0012" does not hold against 12, since its zeros
        // would be lost.
        EXPECT_EQ(exportedCellHolds(c.cell, c.stored), c.holds);
    }
}

}  // namespace

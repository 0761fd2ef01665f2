/*
 * Checks the rules of semicolon-separated opening lists, the editor that changes such a list
 * together with its wing count, the geometry of the handle picker and the gathering of colour
 * names from hardware texts. The list functions are tried one by one on tables of input and
 * expected text. The editor is then driven through a sequence in which every step builds on the
 * state left by the one before, so the order of its calls matters.
 */
#include "catalogue/kits/opening_string/opening_lists.h"
#include "catalogue/kits/window/kit_window_controller.h"

#include <gtest/gtest.h>

namespace vx::catalogue::kits::test {

TEST(OpeningLists, EntriesPositionsAndCounts)
{
    // Empty text is one empty entry, not none. A semicolon at the very end opens no further entry,
    // so "1;2;" has two, but a blank after it does, so " ; " has two as well. Blanks are kept.
    const std::pair<const char*, QStringList> entries[] = {
        {"", {""}}, {"3", {"3"}}, {"1;2;", {"1", "2"}}, {"1;;2", {"1", "", "2"}}, {" ; ", {" ", " "}},
    };
    for (const auto& [text, want] : entries)
        EXPECT_EQ(listEntries(QString::fromLatin1(text)), want) << text;

    // Positions count from 1 and are passed by reference, so the function can correct them: 0
    // becomes 1, and "7" then gives 7. Past the end the position stays as it was, and the result
    // is 0 for "1;2;3" but 1 for the single entry "7".
    const struct {
        const char* text;
        int16_t pos, posAfter;
        int32_t code;
    } codes[] = {
        {"1;2;3", 4, 4, 0}, {"7", 2, 2, 1}, {"7", 0, 1, 7}, {"1; 2;3", 2, 2, 2}, {"1;12", 2, 2, 12},
    };
    for (const auto& c : codes) {
        int16_t p = c.pos;
        EXPECT_EQ(GetPosIndexString(QString::fromLatin1(c.text), p), c.code) << c.text << ' ' << c.pos;
        EXPECT_EQ(p, c.posAfter) << c.text;
    }
    int16_t p = 2;
    // An entry that is no number throws instead of counting as 0.
    EXPECT_ANY_THROW(GetPosIndexString(QStringLiteral("1;x"), p));

    // Surplus entries are cut from the end: "1;2;3" at 2 becomes "1;2". Missing ones are filled
    // with 16 in a code list and with a blank in a name list, so "3" at 2 gives "3;16" and "3; ".
    // The code form also drops blanks inside entries, while the name form keeps "Kit 1".
    const struct {
        const char* text;
        int16_t count;
        const char* opening;
        const char* names;
    } counts[] = {
        {"3", 2, "3;16", "3; "},        {"1;2;3", 2, "1;2", "1;2"},    {"", 1, "16", " "},
        {" ; ", 3, ";;16;16", " ; ; "}, {"A; B", 1, "A", "A"},       {"3", 0, "3", "3"},
        {"Kit 1", 2, "Kit1;16", "Kit 1; "},
    };
    for (const auto& c : counts) {
        // The count is passed by reference and a 0 is raised to 1, so it is set afresh before the
        // second call to give both functions the same start.
        int16_t n = c.count;
        EXPECT_EQ(StringCountModify(QString::fromLatin1(c.text), n), QString::fromLatin1(c.opening)) << c.text;
        n = c.count;
        EXPECT_EQ(StringCountModifyNames(QString::fromLatin1(c.text), n), QString::fromLatin1(c.names)) << c.text;
        EXPECT_GE(n, 1);
    }

    // Code 0 removes the entry instead of storing a 0, and removing the only entry leaves empty
    // text. A position past the end changes nothing, whether the code is 0 or not.
    const struct {
        const char* text;
        int pos, code;
        const char* want;
    } changes[] = {
        {"1;2;3", 2, 5, "1;5;3"}, {"1;2;3", 2, 0, "1;3"}, {"1;2;3", 3, 0, "1;2"}, {"7", 1, 4, "4"},
        {"1;2;3", 5, 0, "1;2;3"}, {"7", 2, 3, "7"},       {"7", 1, 0, ""},        {"1; 2", 2, 16, "1;16"},
    };
    for (const auto& c : changes)
        EXPECT_EQ(ChangeString(QString::fromLatin1(c.text), c.pos, c.code), QString::fromLatin1(c.want))
            << c.text << ' ' << c.pos << ' ' << c.code;
    EXPECT_EQ(ChangeStringName(QStringLiteral(" ; "), 1, QStringLiteral("A")), QStringLiteral("A; "));
    // For names, an empty string plays the part that code 0 plays for codes.
    EXPECT_EQ(ChangeStringName(QStringLiteral("A;B;C"), 2, QString()), QStringLiteral("A;C"));
    EXPECT_EQ(ChangeStringName(QStringLiteral("A"), 1, QString()), QString());
    EXPECT_EQ(InitList1(QString()), QStringList{QString()});
}

TEST(OpeningStringEditor, WingsAddDropAndChoose)
{
    // The codes of a name list: each name's code, as the catalogue would give them.
    OpeningStringEditor e([](const QString& names) -> QString {
        // One code for each name, blank ones included, keeps positions in the two lists aligned:
        // "A; " gives "4;16".
        QStringList out;
        for (const QString& n : listEntries(names))
            out << (n.trimmed() == u"A" ? QStringLiteral("4") : QStringLiteral("16"));
        return out.join(u';');
    });
    e.load(KitKeys::read(QString()));
    EXPECT_EQ(e.KitOpeningString, QStringLiteral("16"));
    e.CountWingAdd();
    EXPECT_EQ(e.KitOpeningString, QStringLiteral("16;16"));
    EXPECT_EQ(e.KitWngsCount, 2);

    e.KitOpeningString = QStringLiteral("1;2;3");
    e.KitWngsCount = 3;
    // The press sets the position that the next choice or deletion works on.
    e.press(2);
    e.chooseCode(5);
    EXPECT_EQ(e.KitOpeningString, QStringLiteral("1;5;3"));
    // Deletes the selected entry: 1;5;3 loses its second, the count falls from 3 to 2 and the
    // selection steps back to 1.
    e.CountWingChange();
    EXPECT_EQ(e.KitOpeningString, QStringLiteral("1;3"));
    EXPECT_EQ(e.KitWngsCount, 2);
    EXPECT_EQ(e.SelWingPos, 1);
    // A press past the last entry: Delete Wing does nothing.
    e.press(3);
    e.CountWingChange();
    EXPECT_EQ(e.KitOpeningString, QStringLiteral("1;3"));
    EXPECT_EQ(e.KitWngsCount, 2);
    // The last wing is never dropped.
    e.KitOpeningString = QStringLiteral("4");
    e.KitWngsCount = 1;
    e.press(1);
    e.CountWingChange();
    EXPECT_EQ(e.KitOpeningString, QStringLiteral("4"));
    e.press(1);
    EXPECT_EQ(e.selectedCode(), 4);

    // Composite: blank entries, names chosen, codes from the names.
    e.compositeTab = 1;
    // With compositeTab at 1 the same calls work on this name list and KitWngsCountComposite
    // instead of the code string and its count.
    e.KitPrimitiveList.clear();
    e.KitWngsCountComposite = 1;
    EXPECT_EQ(e.listLines(), QStringList{QString()});
    e.CountWingAdd();
    EXPECT_EQ(e.KitPrimitiveList, QStringLiteral(" ; "));
    EXPECT_EQ(e.pictogramString(), QStringLiteral("16;16"));
    e.press(1);
    e.chooseName(QStringLiteral("A"));
    EXPECT_EQ(e.KitPrimitiveList, QStringLiteral("A; "));
    EXPECT_EQ(e.pictogramString(), QStringLiteral("4;16"));
    EXPECT_EQ(e.openingEntryCount(), 2);
}

TEST(HandlePicker, BandsAndStrokes)
{
    const HandleRect o = KitWindowController::kHandleFrame;
    const HandleRect i = KitWindowController::kHandleSash;
    const struct {
        int x, y, side;
    } picks[] = {
        {1200, 300, 3}, {600, 650, 2}, {600, 50, 4}, {50, 300, 1}, {75, 75, 0}, {650, 350, 0}, {150, 350, 0},
    };
    for (const auto& p : picks)
        EXPECT_EQ(handleSideAt(o, i, p.x, p.y), p.side) << p.x << ',' << p.y;
    // The frame's edges lie at 100 and 1200 across and at 100 and 600 down, so its middle is 650,
    // 350. Each stroke is 180 long at the middle of its side: side 2 runs from 650, 600 up to 650,
    // 420. Side 3 is given from its inner end to the edge, the other three from the edge inwards.
    // Side 0 is a line of zeros.
    const std::pair<int, HandleLine> lines[] = {
        {0, {0, 0, 0, 0}},         {1, {100, 350, 280, 350}},  {2, {650, 600, 650, 420}},
        {3, {1020, 350, 1200, 350}}, {4, {650, 100, 650, 280}},
    };
    for (const auto& [side, line] : lines)
        EXPECT_EQ(Draw_Handle(o, side), line) << side;
    // A side outside 0 to 4 gives no line at all, which differs from the zero line of side 0.
    EXPECT_FALSE(Draw_Handle(o, 5));
}

TEST(HardwareColours, NamedOnceInTheOrderFirstMet)
{
    // A colour counts when an IF compares COLOR with it, by = or by <>; a bare COLOR= line adds
    // none. The keyword's case and blanks around the name are ignored, but names are compared
    // whole and with their case: Gold is listed beside Golden Oak, and gold beside Gold.
    const struct {
        QStringList texts;
        const char* want;
    } cases[] = {
        {{"IF COLOR = White\r\nA=1\r\nENDIF", "IF COLOR <> Gold\r\nB=1\r\nENDIF\r\nCOLOR="}, "White;Gold"},
        {{"A=1", ""}, ""},
        {{"IF color = Golden Oak \r\nA=1", "IF COLOR = Gold", "IF COLOR = Golden Oak"}, "Golden Oak;Gold"},
        {{"IF COLOR = gold", "IF COLOR = Gold"}, "gold;Gold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hardwareColours(c.texts), QString::fromLatin1(c.want)) << c.want;
}

}  // namespace vx::catalogue::kits::test

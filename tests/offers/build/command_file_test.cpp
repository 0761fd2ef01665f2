// Reading and checking command files: the line forms, the commands with
// their tools, points and palette fields, the corner codes, the refusals
// with line, text and reason, and the two code pages.

#include "offers/build/command_file.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vx::offers {
// The test framework finds this by the argument's type, so it has to stand in the namespace of
// Refusal. It makes a failed comparison print the line, text and reason.
inline void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.line << " '" << r.text.toStdString() << "' " << refusalText(r.reason).toStdString();
}
}  // namespace vx::offers

namespace vx::offers::test {
namespace {

// The text is read as UTF-8 and cut into lines by the same function the checker's callers use
// here, so samples can be written as one string.
QStringList file(const char* text) { return commandFileLines(QString::fromUtf8(text)); }

// The keys of a module of 2000 x 1500 so that commands can be checked alone.
const char* kModuleHead = "[MODULE]\nMODULE=1\nWIDTH=2000\nHEIGHT=1500\n[COMMANDS]\n";

CommandScript checkOne(const QString& line)
{
    return checkCommandFile(commandFileLines(QString::fromLatin1(kModuleHead) + line), {});
}

TEST(CommandFileLines, SplitsAtEveryLineEndAndTrimsBlanks)
{
    // "\r\n" counts as one line end, and a lone "\r" or "\n" as one each. Blanks go only at the
    // two ends of a line, so the one after "CLIENT=" stays.
    EXPECT_EQ(commandFileLines(QStringLiteral("  [OFFER] \r\nOFFER=1\rCLIENT= A \nX")),
              (QStringList{QStringLiteral("[OFFER]"), QStringLiteral("OFFER=1"), QStringLiteral("CLIENT= A"),
                           QStringLiteral("X")}));
}

// UTF-8 is tried first because it can be ruled out: in the Windows-1251 sample 0xCA would open a
// two-byte sequence that 0xEB cannot continue, so the other code page is used. A byte order mark
// is dropped from the result.
TEST(CommandFileDecoding, Utf8WhenValidElseWindows1251)
{
    const QString name = QStringLiteral("Клиент Ёж");
    EXPECT_EQ(decodeCommandFile(name.toUtf8()), name);
    EXPECT_EQ(decodeCommandFile(QByteArray("\xEF\xBB\xBF") + name.toUtf8()), name);
    // "Клиент Ёж" in Windows-1251.
    EXPECT_EQ(decodeCommandFile(QByteArray("\xCA\xEB\xE8\xE5\xED\xF2 \xA8\xE6")), name);
    // Plain ASCII reads the same in both code pages, so it does not matter which one is chosen.
    EXPECT_EQ(decodeCommandFile(QByteArray("plain")), QStringLiteral("plain"));
}

TEST(CommandFileHeader, OfferKeysBeforeTheFirstModuleOnly)
{
    // Keys are found in either letter case and a value runs from the first "=" to the end of the
    // line, so the comment keeps its own "=". The header ends at a line with "[module]" anywhere
    // in it, which is why the later COMMENT does not replace the first.
    const CommandFileHeader h = readCommandFileHeader(
        file("[OFFER]\nOFFER=125,0\nclient=Sample client\nCOMMENT=Ground = floor\nA title\n"
             "x [module] y\nCOMMENT=later\n"));
    EXPECT_TRUE(h.hasOffer);
    // The comma in "125,0" is read as a decimal mark, giving 125 and not 1250.
    EXPECT_EQ(h.offer, 125);
    EXPECT_EQ(h.client, QStringLiteral("Sample client"));
    EXPECT_EQ(h.comment, QStringLiteral("Ground = floor"));
    // A blank before "=" makes another key.
    EXPECT_FALSE(readCommandFileHeader(file("OFFER =5")).hasOffer);
}

TEST(CommandFileCheck, WorkedExampleGivesTheClicksInOrder)
{
    const CommandScript s = checkCommandFile(
        file("[OFFER]\nOFFER=125\nCLIENT=Sample client\nCOMMENT=Ground floor\n[MODULE]\nMODULE=1\nWIDTH=2000\n"
             "HEIGHT=1500\nCOUNT=2\nSTANDARD=S70\nDEFAULT_FILLING=4-16-4\nCOLOR=RAL/9016\n[COMMANDS]\n"
             "FRAME(1000;750)\nV_BEAM(1000;750;1000)\nWINDOW(500;750;Kit A)\nCELL(1500;750;4-12-4)\n"
             "OPENING(500;750;2)\nSAVE\n"),
        {});
    ASSERT_TRUE(s.ok());
    // There is one entry for each line of the file, counted from 0. Index 12 is "[COMMANDS]": a
    // module starts there, when its keys have been read, and not at "[MODULE]".
    const ScriptLine& start = s.lines[12];
    EXPECT_EQ(start.action, ScriptLine::StartModule);
    EXPECT_EQ(start.keys, (ModuleKeys{1, 2000, 1500, 2, QStringLiteral("S70"), QStringLiteral("4-16-4"),
                                      QStringLiteral("RAL/9016")}));
    struct Expected {
        int tool;
        double x, y;
        QString field, value;
    };
    const Expected expected[] = {{CmdFrame, 1000, 750, {}, {}},
                                 {CmdVBeam, 1000, 750, QStringLiteral("V_Beam_Text"), QStringLiteral("1000")},
                                 {CmdWindow, 500, 750, {}, {}},
                                 {CmdCell, 1500, 750, {}, {}},
                                 {CmdOpening, 500, 750, {}, {}}};
    // The five commands stand at indexes 13 to 17. SAVE, at 18, is checked apart by its kind.
    for (int i = 0; i < 5; ++i) {
        const ScriptCommand& c = s.lines[13 + i].command;
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(s.lines[13 + i].action, ScriptLine::Command);
        EXPECT_EQ(c.tool, expected[i].tool);
        EXPECT_EQ(c.x, expected[i].x);
        EXPECT_EQ(c.y, expected[i].y);
        // In this example only the beam fills in a palette field. The third argument of the
        // window, the cell and the opening goes into a member of its own, checked after the loop.
        if (!expected[i].field.isEmpty()) {
            ASSERT_EQ(c.fields.size(), 1);
            EXPECT_EQ(c.fields[0].first, expected[i].field);
            EXPECT_EQ(c.fields[0].second, expected[i].value);
        }
    }
    EXPECT_EQ(s.lines[15].command.kit, QStringLiteral("Kit A"));
    EXPECT_EQ(s.lines[16].command.glassPack, QStringLiteral("4-12-4"));
    EXPECT_EQ(s.lines[17].command.opening, 2);
    EXPECT_EQ(s.lines[18].command.kind, ScriptCommand::Save);
}

TEST(CommandFileCheck, CommandsTheirToolsAndFields)
{
    struct Case {
        const char* line;
        int tool;
        double x, y;
        QList<QPair<QString, QString>> fields;
    };
    // A decimal comma reaches the palette field as a point: "700,5" becomes "700.5". In
    // MULTI_WINDOW the number of wings comes before the kit, and only the number becomes a field.
    const Case cases[] = {
        {"frame(10;20)", CmdFrame, 10, 20, {}},
        {"DOWBLE_WINDOW(1;2;K)", CmdDoubleWindow, 1, 2, {}},
        {"DOOR(1;2;K)", CmdDoor, 1, 2, {}},
        {"DOWBLE_DOOR(1;2;K)", CmdDoubleDoor, 1, 2, {}},
        {"MULTI_WINDOW(1;2;3;K)", CmdMultiWindow, 1, 2, {{QStringLiteral("S_Wing_Text"), QStringLiteral("3")}}},
        {"H_BEAM(5;6;700,5)", CmdHBeam, 5, 6, {{QStringLiteral("H_Beam_Text"), QStringLiteral("700.5")}}},
        {"MULTI_H_BEAM(5;6;2)", CmdMultiHBeam, 5, 6, {{QStringLiteral("Multi_h_Beam_Text"), QStringLiteral("2")}}},
        {"MULTI_V_BEAM(5;6;3)", CmdMultiVBeam, 5, 6, {{QStringLiteral("Multi_V_Beam_Text"), QStringLiteral("3")}}},
        {"NULL_H_BEAM(5;6;100)", CmdNullHBeam, 5, 6, {{QStringLiteral("Null_H_Beam_Text"), QStringLiteral("100")}}},
        {"NULL_V_BEAM(5;6;100)", CmdNullVBeam, 5, 6, {{QStringLiteral("Null_V_Beam_Text"), QStringLiteral("100")}}},
        {"NULL_MULTI_H_BEAM(5;6;2)", CmdNullMultiHBeam, 5, 6,
         {{QStringLiteral("Null_Multi_h_Beam_Text"), QStringLiteral("2")}}},
        {"NULL_MULTI_V_BEAM(5;6;2)", CmdNullMultiVBeam, 5, 6,
         {{QStringLiteral("Null_Multi_V_Beam_Text"), QStringLiteral("2")}}},
        {"UP_CLOSE_BEAM(5;6)", CmdUpClose, 5, 6, {}},
        {"DOWN_CLOSE_BEAM(5;6)", CmdDownClose, 5, 6, {}},
        {"LEFT_CLOSE_BEAM(5;6)", CmdLeftClose, 5, 6, {}},
        {"RIGHT_CLOSE_BEAM(5;6)", CmdRightClose, 5, 6, {}},
        // A closer typed as another bracket is dropped all the same.
        {"FRAME(1000;750]", CmdFrame, 1000, 750, {}},
        {"FRAME(1000;750}", CmdFrame, 1000, 750, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandScript s = checkOne(QString::fromLatin1(c.line));
        // The streamed text is evaluated only when the assertion fails, so first() is not called
        // on an empty list of refusals.
        ASSERT_TRUE(s.ok()) << s.refusals.first().text.toStdString();
        // The sample has no line end after the command, so the last entry is the command itself
        // and not an empty line.
        const ScriptCommand& cmd = s.lines.last().command;
        EXPECT_EQ(cmd.tool, c.tool);
        EXPECT_EQ(cmd.x, c.x);
        EXPECT_EQ(cmd.y, c.y);
        EXPECT_EQ(cmd.fields, c.fields);
    }
}

TEST(CommandFileCheck, CornerCodesKeepTheirSwappedLowerCorners)
{
    struct Case {
        const char* line;
        double x, y;
        const char* hField;
    };
    // DL clicks the lower-right corner and DR the lower-left one.
    const Case cases[] = {{"CUT(UL;100;50)", 0, 0, "Cut_H_Text"},     {"CUT(ur;100;50)", 2000, 0, "Cut_H_Text"},
                          {"CUT(DL;100;50)", 2000, 1500, "Cut_H_Text"}, {"CUT(dr;100;50)", 0, 1500, "Cut_H_Text"},
                          {"CUT(XX;100;50)", 0, 0, "Cut_H_Text"},     {"ARC(DL;100;50)", 2000, 1500, "Arc_H_text"},
                          {"ARC(UR;0;0)", 2000, 0, "Arc_H_text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandScript s = checkOne(QString::fromLatin1(c.line));
        ASSERT_TRUE(s.ok());
        const ScriptCommand& cmd = s.lines.last().command;
        EXPECT_EQ(cmd.x, c.x);
        EXPECT_EQ(cmd.y, c.y);
        // A corner command fills two fields, one for each size; only the name of the first is
        // compared.
        ASSERT_EQ(cmd.fields.size(), 2);
        EXPECT_EQ(cmd.fields[0].first, QLatin1String(c.hField));
    }
    EXPECT_EQ(commandCorner(QStringLiteral("Dl")), CommandCorner::DL);
}

TEST(CommandFileCheck, RefusesWhatWouldBuildSomethingElse)
{
    struct Case {
        const char* text;  // after the module head
        // Counted from 1 over the whole file, including the five lines of the head.
        int line;          // the refused line
        RefusalReason reason;
    };
    const Case cases[] = {
        {"[WINDOWS]", 6, RefusalReason::UnknownSection},
        {"FRAMES(1;2)", 6, RefusalReason::UnknownCommand},
        {"FRAME(1;2;3)", 6, RefusalReason::ArgumentCount},
        {"FRAME(1)", 6, RefusalReason::ArgumentCount},
        {"WINDOW(1;2)", 6, RefusalReason::ArgumentCount},
        {"FRAME(a;2)", 6, RefusalReason::NoNumber},
        {"FRAME(1;)", 6, RefusalReason::NoNumber},
        {"FRAME(1.5,2;3)", 6, RefusalReason::NoNumber},
        {"FRAME(2001;3)", 6, RefusalReason::OutOfRange},
        {"FRAME(-1;3)", 6, RefusalReason::OutOfRange},
        {"OPENING(1;1;17)", 6, RefusalReason::OutOfRange},
        {"OPENING(1;1;0)", 6, RefusalReason::OutOfRange},
        {"H_BEAM(1;1;1500)", 6, RefusalReason::OutOfRange},
        {"V_BEAM(1;1;0)", 6, RefusalReason::OutOfRange},
        {"V_BEAM(1;1;x)", 6, RefusalReason::NoNumber},
        {"MULTI_H_BEAM(1;1;2.5)", 6, RefusalReason::OutOfRange},
        {"MULTI_WINDOW(1;1;0;K)", 6, RefusalReason::OutOfRange},
        {"CUT(UL;-5;10)", 6, RefusalReason::OutOfRange},
        {"CELL(1;1;A=B)", 6, RefusalReason::UnknownCommand},
        // A line cut short would lose its last character as the closing
        // parenthesis: a frame at 1000;75, a window with the kit "TT-1".
        {"FRAME(1000;750", 6, RefusalReason::Unclosed},
        {"WINDOW(600;700;TT-1W", 6, RefusalReason::Unclosed},
        {"FRAME(1;1)\n[MODULE]\nMODULE=2\nWIDTH=10\nHEIGHT=10\n[COMMANDS]", 11, RefusalReason::ModuleUnsaved},
        {"FRAME(1;1)\nNEW()", 7, RefusalReason::ModuleUnsaved},
        {"SAVE\n[MODULE]\nMODULE=1\nWIDTH=10\nHEIGHT=10\n[COMMANDS]", 11, RefusalReason::DuplicateModule},
        {"SAVE\n[MODULE]\nMODULE=2\nWIDTH=0\nHEIGHT=10\n[COMMANDS]", 11, RefusalReason::OutOfRange},
        {"SAVE\n[MODULE]\nMODULE=2\nWIDTH=10\nHEIGHT=10\nCOUNT=40000\n[COMMANDS]", 12, RefusalReason::OutOfRange},
        {"SAVE\n[MODULE]\nMODULE=0\nWIDTH=10\nHEIGHT=10\n[COMMANDS]", 11, RefusalReason::OutOfRange},
        {"SAVE\n[MODULE]\nMODULE=2\nWIDTH=99999999999\n", 9, RefusalReason::OutOfRange},
        {"SAVE\n[MODULE]\nFRAME(1;1)", 8, RefusalReason::OutsideCommands},
        {"SAVE\n[MODULE]\nsave", 8, RefusalReason::OutsideCommands},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CommandScript s = checkOne(QString::fromLatin1(c.text));
        // Exactly one refusal: a refused line must not draw others after it. Asserted first
        // because the next lines index the list.
        ASSERT_EQ(s.refusals.size(), 1);
        EXPECT_EQ(s.refusals[0].line, c.line);
        EXPECT_EQ(s.refusals[0].reason, c.reason);
        EXPECT_EQ(s.refusals[0].text, s.lines[c.line - 1].text);
    }
    // A command in the offer header is refused too.
    const CommandScript header = checkCommandFile(file("OFFER=1\nFRAME(1;1)\n"), {});
    ASSERT_EQ(header.refusals.size(), 1);
    EXPECT_EQ(header.refusals[0], (Refusal{2, QStringLiteral("FRAME(1;1)"), RefusalReason::OutsideCommands}));
    // Every refused line is reported, not only the first.
    EXPECT_EQ(checkOne(QStringLiteral("FRAME(a;1)\nNOPE(1)\n[X]")).refusals.size(), 3);
}

TEST(CommandFileCheck, IgnoredLinesStayIgnored)
{
    // A second "[COMMANDS]" does not start the module again, and "[OFFER]" among the commands does
    // not end it, so FRAME and SAVE after them still count. The empty line at the end gets an
    // entry too, which makes seventeen.
    const CommandScript s = checkCommandFile(
        file("[OFFER]\nA title line\nUNKNOWN=1\nCOMMENT=x\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\nCOMMENT=y\n"
             "[COMMANDS]\nWIDTH=5\nJust text\n[COMMANDS]\n[OFFER]\nFRAME(50;50)\nSAVE\n\n"),
        {});
    ASSERT_TRUE(s.ok());
    QList<ScriptLine::Action> actions;
    for (const ScriptLine& l : s.lines)
        actions << l.action;
    using A = ScriptLine;
    // Lines without "=" that are no command are marked Unusable, while unknown keys give Nothing;
    // neither makes the check fail.
    EXPECT_EQ(actions, (QList<ScriptLine::Action>{A::Nothing, A::Unusable, A::Nothing, A::Nothing, A::Nothing,
                                                  A::Nothing, A::Nothing, A::Nothing, A::Nothing, A::StartModule,
                                                  A::Nothing, A::Unusable, A::CommandsAgain, A::Nothing, A::Command,
                                                  A::Command, A::Nothing}));
    // A key line among the commands changes nothing.
    EXPECT_EQ(s.lines[14].command.x, 50);
}

TEST(CommandFileCheck, ModulesTakeTheirOwnKeysAndTheWindowsLeftovers)
{
    // Without "[MODULE]" the first module takes the keys of the window and
    // of the header; "[MODULE]" resets them with COUNT 1.
    ModuleKeys left{7, 300, 200, 4, QStringLiteral("S"), QStringLiteral("G"), QString()};
    const CommandScript s =
        checkCommandFile(file("HEIGHT=250\n[COMMANDS]\nSAVE\n[MODULE]\nMODULE=8\nWIDTH=10\nHEIGHT=20\n[COMMANDS]\n"), left);
    ASSERT_TRUE(s.ok());
    // Only the height was given in the file, so 250 replaces 200 and the other values come from
    // left.
    EXPECT_EQ(s.lines[1].keys, (ModuleKeys{7, 300, 250, 4, QStringLiteral("S"), QStringLiteral("G"), QString()}));
    // Nothing of left remains after "[MODULE]": the texts are empty and the count is 1 instead of
    // 4.
    EXPECT_EQ(s.lines[7].keys, (ModuleKeys{8, 10, 20, 1, {}, {}, {}}));
    EXPECT_EQ(s.moduleStarts(), (QList<int>{2, 8}));
    EXPECT_EQ(s.endKeys, s.lines[7].keys);
    // Keys read after the last module stay for the next import.
    EXPECT_EQ(checkCommandFile(file("[MODULE]\nMODULE=9\n"), left).endKeys, (ModuleKeys{9, 0, 0, 1, {}, {}, {}}));
    // MODULE, WIDTH, HEIGHT and COUNT round half to even.
    const CommandScript r = checkCommandFile(file("[MODULE]\nMODULE=2,5\nWIDTH=10.5\nHEIGHT=11.5\n[COMMANDS]\n"), {});
    // 2.5 lies halfway and goes to the even 2, and 10.5 likewise to 10, while 11.5 goes up to 12.
    // Rounding halves up would give 3 and 11 for the first two.
    EXPECT_EQ(r.lines[4].keys.ModulNo, 2);
    EXPECT_EQ(r.lines[4].keys.ModulWidth, 10);
    EXPECT_EQ(r.lines[4].keys.ModulHeight, 12);
}

TEST(CommandFileCheck, FileNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Point and comma both work as the decimal mark, but not together in one number. "1e3" and
    // "inf" are refused although common number parsers accept them.
    const Case cases[] = {{"12", true, 12},  {"12.5", true, 12.5}, {"12,5", true, 12.5}, {" 7 ", true, 7},
                          {"", false, 0},    {"1.2,3", false, 0},  {"1e3", false, 0},    {"abc", false, 0},
                          {"inf", false, 0}, {"-4", true, -4}};
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(readFileNumber(QString::fromLatin1(c.text), v), c.ok) << c.text;
        // For refused texts the 0 in the table only fills the place; what v holds then is not
        // compared.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace vx::offers::test

/*
 * Checks the operation codes that Dovir_Operation_Codes builds for one piece from its variables,
 * its operation lines and the screw settings. An operation that cannot be placed on the piece is
 * reported through the callback and left out, while a value that does not fit its fixed-width
 * field, or a broken line, throws ExportRefusal. The remaining tests cover dovirPosition, which
 * writes a position in tenths of a millimetre in five characters, the reading of the settings
 * file, and fieldNumber against ValNum.
 */
#include "production/plans/dovir_codes.h"

#include "common/val_num.h"
#include "production/operations/centre_settings.h"
#include "production/plans/export_tables.h"
#include "plans_fixture.h"

#include <gtest/gtest.h>

using namespace vx::production;

namespace dovir_codes_tests {

// Each position must be one that dovirPosition accepts, since the result is dereferenced
// unchecked. The order of the list is the order of the codes, so it is part of what is compared.
QString screws(const char* code, std::initializer_list<int> at)
{
    QString out;
    for (int x : at)
        out += QLatin1String(code) + *dovirPosition(x) + QStringLiteral("00000");
    return out;
}

// Plain and coloured spacings are both 300, so a case that changes one of them shows which one was
// used.
DovirScrewSettings allOn()
{
    DovirScrewSettings s;
    s.frames = s.wings = s.mullions = 1;
    s.frame = s.wing = s.mullion = 300;
    s.colourFrame = s.colourWing = s.colourMullion = 300;
    return s;
}

// Screws come as near end, far end, then inwards from the far end in equal steps. On a frame of
// 1000 the ends are 100 and 900, and 800 / 3 rounds to 267, giving 633 and 366; spacing 200 gives
// steps of 160. A wing keeps 150 from its ends. On a frame of 180 the far screw, 180 - 100 = 80,
// lies before the near one and none goes between.
TEST(DovirCodes, Screws)
{
    struct Case {
        const char* name;
        double length;
        const char* variables;
        bool coloured, change;
        double colourFrame;
        QString codes;
    } cases[] = {
        {"frame", 1000, "SubTyp=0", false, false, 300, screws("H0070001", {100, 900, 633, 366})},
        {"coloured frame, spacing 400", 1000, "SubTyp=0", true, false, 400, screws("H0070001", {100, 900, 633, 366})},
        {"coloured frame, spacing 200", 1000, "SubTyp=0", true, false, 200,
         screws("H0070001", {100, 900, 740, 580, 420, 260})},
        {"wing", 1300, "SubTyp=3", false, false, 300, screws("H0170001", {150, 1150, 817, 484})},
        {"Brava wing", 1300, "SubTyp=3\r\nBrava=1", false, false, 300, QString()},
        {"short frame", 180, "SubTyp=0", false, false, 300, screws("H0070001", {100, 80})},
        {"mullion in lower case", 1000, "SubTyp=21\r\nVintPos=hdown", false, false, 300, QString()},
        {"mullion", 1000, "SubTyp=21\r\nVintPos=Hdown", false, false, 300, screws("H0070001", {100, 900, 633, 366})},
        {"mullion, changed screw", 1000, "SubTyp=21\r\nVintPos=Hdown", false, true, 300,
         screws("H0170001", {100, 900, 633, 366})},
        {"kind 10", 1000, "SubTyp=10", false, false, 300, QString()},
        {"negative kind", 1000, "SubTyp=-1", false, false, 300, QString()},
    };
    for (const Case& c : cases) {
        DovirScrewSettings s = allOn();
        s.colourFrame = c.colourFrame;
        const DovirPiece piece{c.length, QLatin1String(c.variables), QString(), c.coloured, c.change, QStringLiteral("p")};
        EXPECT_EQ(Dovir_Operation_Codes(piece, s, [](const QString&) {}), c.codes) << c.name;
    }
    // The helper relies on dovirPosition, which is itself under test, so one code is compared with
    // its text written out.
    EXPECT_EQ(screws("H0070001", {100}), QStringLiteral("H0070001" "01000" "00000"));
}

// A code is H, the first tool in 3 digits, the second in 4 and two positions of 5 characters;
// 350.26 becomes 03503. The range check works on rounded tenths: 999.96 counts as the end of a
// 1000 mm piece and 0.04 as 0. The message strings the fields together, 5, 12, 0.04 and 7 giving
// 1-H5120.047, and drops a second coordinate of 0.
TEST(DovirCodes, OperationsFitOrAreLeftOut)
{
    struct Case {
        const char* name;
        const char* line;
        QString codes;
        QStringList leftOut;
    } cases[] = {
        {"operation", "a;5;12;350.26;0", QStringLiteral("H005" "0012" "03503" "00000"), {}},
        {"negative second coordinate", "a;5;12;350;-12.5", QStringLiteral("H005" "0012" "03500" "-0125"), {}},
        {"tools at their widths", "a;123;1234;1;0", QStringLiteral("H123" "1234" "00010" "00000"), {}},
        {"no second tool", "a;5;0;350;0", QString(), {QStringLiteral("1-H50350")}},
        {"at 0", "a;5;12;0;0", QString(), {QStringLiteral("1-H5120")}},
        {"at the end", "a;5;12;999.96;0", QString(), {QStringLiteral("1-H512999.96")}},
        {"below 0.05", "a;5;12;0.04;7", QString(), {QStringLiteral("1-H5120.047")}},
    };
    for (const Case& c : cases) {
        QStringList leftOut;
        const DovirPiece piece{1000, QStringLiteral("SubTyp=2"), QLatin1String(c.line), false, false, QStringLiteral("p")};
        EXPECT_EQ(Dovir_Operation_Codes(piece, DovirScrewSettings{}, [&](const QString& m) { leftOut << m; }), c.codes)
            << c.name;
        EXPECT_EQ(leftOut, c.leftOut) << c.name;
    }
}

TEST(DovirCodes, WhatDoesNotFitItsFieldIsRefused)
{
    // The piece in the 10000 mm case is 20000 long, so the position lies inside it and only the
    // field width is at fault.
    struct Case {
        const char* name;
        double length;
        const char* lines;
    } cases[] = {
        {"first tool of 4 digits", 1000, "a;1234;12;350;0"},
        {"second tool of 5 digits", 1000, "a;5;12345;350;0"},
        {"position of 10000 mm", 20000, "a;5;12;10000;0"},
        {"second coordinate of -1000 mm", 1000, "a;5;12;350;-1000"},
        {"short line", 1000, "a;5;12"},
        {"fitting line without second coordinate", 1000, "a;5;12;350"},
    };
    for (const Case& c : cases) {
        const DovirPiece piece{c.length, QString(), QLatin1String(c.lines), false, false, QStringLiteral("bar 1")};
        EXPECT_THROW(Dovir_Operation_Codes(piece, DovirScrewSettings{}, [](const QString&) {}), ExportRefusal) << c.name;
    }
    // Positions at their limits.
    EXPECT_EQ(dovirPosition(9999.9), QStringLiteral("99999"));
    EXPECT_FALSE(dovirPosition(10000));
    // The minus sign takes one of the five characters, so the negative side ends at -999.9 while
    // the positive side reaches 9999.9.
    EXPECT_EQ(dovirPosition(-999.9), QStringLiteral("-9999"));
    EXPECT_FALSE(dovirPosition(-1000));
    EXPECT_EQ(dovirPosition(1234.5), QStringLiteral("12345"));
    EXPECT_EQ(dovirPosition(123), QStringLiteral("01230"));
}

TEST(DovirCodes, SettingsFileSpacings)
{
    vx::test::TempProgramFolder folder;
    const QString util = folder.filePath(QStringLiteral("Util"));
    EXPECT_EQ(readDovirScrewSettings(util).frames, 0);  // no file: nothing screwed
    QStringList lines(17);
    // The constants count lines from 1 and the list from 0, hence the - 1.
    lines[ScrewingFrames - 1] = QStringLiteral("1");
    lines[ScrewFrames - 1] = QStringLiteral("0");  // not above 0: 300
    lines[ScrewColorFrames - 1] = QStringLiteral("0.4");
    QString why;
    ASSERT_TRUE(writeCentreSettings(util, lines, &why)) << why.toStdString();
    const DovirScrewSettings s = readDovirScrewSettings(util);
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(s.frame, 300);
    // The bad coloured spacing does not matter to a plain piece: it is refused when a coloured
    // piece needs it, not when the file is read.
    const DovirPiece plain{1000, QStringLiteral("SubTyp=0"), QString(), false, false, QStringLiteral("p")};
    EXPECT_EQ(Dovir_Operation_Codes(plain, s, [](const QString&) {}), screws("H0070001", {100, 900, 633, 366}));
    // The coloured spacing rounds to 0: refused, naming the file and line.
    const DovirPiece coloured{1000, QStringLiteral("SubTyp=0"), QString(), true, false, QStringLiteral("p")};
    // Caught by hand because the text of the refusal is checked, which EXPECT_THROW does not
    // allow.
    try {
        Dovir_Operation_Codes(coloured, s, [](const QString&) {});
        ADD_FAILURE() << "not refused";
    } catch (const ExportRefusal& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("DovirCentSett.txt, line 17"))) << e.what();
    }
}

TEST(DovirCodes, FieldNumbersReadAsValNumReadsThem)
{
    // The expected value is ValNum's own answer, not a fixed one, so the two functions have to
    // change together. The texts cover leading zeros, nine and ten digits, both decimal signs, a
    // minus, a leading space, an exponent and no number at all.
    for (const char* text : {"0", "007", "123456789", "1234567890", "12,5", "12.5", "-3", " 4", "", "x", "1e3"})
        EXPECT_EQ(fieldNumber(QLatin1String(text)), vx::common::ValNum(QLatin1String(text))) << text;
}

}  // namespace dovir_codes_tests

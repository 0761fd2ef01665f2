/*
 * Checks how numbers are read from loosely written text, and how window texts are loaded into a
 * table, topped up and looked up. The number cases run under both decimal separators, set for the
 * block by a scope object. The lookup cases share one small table with two translation columns and
 * choose the language by writing LangIndex in the program state. The source cases each create a
 * table in a temporary folder and run the loader on it. They then read back by SQL or through a
 * LanguageTexts built after the loading, since that object keeps the rows it read until it is
 * reloaded.
 */
#include "common/language_texts.h"
#include "common/val_num.h"
#include "common_fixture.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <QFile>
#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// A single comma or point is read as the decimal separator whatever the system uses, so "1,234" is
// 1.234 and not a thousand. Text that is no number as a whole gives 0: "12abc" is not read as 12,
// and "1.234,5" with both separators is not guessed at.
TEST(ValNum, EitherSeparatorOnEitherSystem)
{
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        vx::test::DecimalSeparatorScope scope(sep);
        struct C { QVariant in; double value; };
        const C cases[] = {
            {QStringLiteral("12,5"), 12.5},
            {QStringLiteral("12.5"), 12.5},
            {QStringLiteral(" -3.5e2 "), -350},
            {QStringLiteral("+4"), 4},
            {QStringLiteral("1,234"), 1.234},
            {QStringLiteral("1.234,5"), 0},
            {QStringLiteral("1,234.5"), 0},
            {QStringLiteral(""), 0},
            {QStringLiteral("abc"), 0},
            {QStringLiteral("12abc"), 0},
            {QStringLiteral("inf"), 0},
            {QStringLiteral("0x1F"), 0},
            {QStringLiteral("0,0"), 0},
            {QVariant(), 0},
            {1.5, 1.5},
            {42, 42},
        };
        // The comparison of doubles is exact, so the reading must give the very double the
        // compiler makes of the literal, not one close to it.
        for (const C& c : cases)
            EXPECT_EQ(ValNum(c.in), c.value) << c.in.toString().toStdString() << " with " << sep.toLatin1();
    }
}

// A number passes through its text of 15 significant digits: whole numbers
// below 10^15 come back as they are, others as that text reads.
TEST(ValNum, NumbersComeBackAsTheirTextReads)
{
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        vx::test::DecimalSeparatorScope scope(sep);
        struct C { QVariant in; double value; };
        // 123456789012345.6 has 16 significant digits; rounded to 15 it ends in 346. The sum 0.1 +
        // 0.2 is 0.30000000000000004 as a double, which 15 digits turn into 0.3 exactly.
        const C cases[] = {
            {999999999999999.0, 999999999999999.0},
            {-42.0, -42.0},
            {-7, -7},
            {1000000000000001.0, 1e15},       // 16 digits: the text has 15
            {123456789012345.6, 123456789012346.0},
            {0.1 + 0.2, 0.3},
            {-0.0, 0.0},
        };
        for (const C& c : cases) {
            const double got = ValNum(c.in);
            EXPECT_EQ(got, c.value) << c.in.toString().toStdString() << " with " << sep.toLatin1();
            // A negative zero equals 0.0, so the comparison above cannot tell them apart; the sign
            // bit has to be asked for.
            EXPECT_FALSE(got == 0 && std::signbit(got)) << "a negative zero with " << sep.toLatin1();
        }
    }
}

// A number reads as its own text would, across magnitudes and signs.
TEST(ValNum, ANumberReadsAsItsTextDoes)
{
    vx::test::DecimalSeparatorScope scope(u',');
    // The fixed seed repeats the same numbers on each run with the same library, so a failing
    // value can be found again.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        // ASSERT ends the test at the first difference instead of printing up to 20000 of them.
        ASSERT_EQ(ValNum(v), ValNum(QVariant(vx::vb::Str(v)))) << vx::vb::Str(v).toStdString();
    }
    // Values the random loop cannot reach. NaN is unequal to itself, so the check can hold for it
    // only when neither reading is NaN.
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()})
        EXPECT_EQ(ValNum(v), ValNum(QVariant(vx::vb::Str(v)))) << vx::vb::Str(v).toStdString();
}

// Reading must not convert the variant in place: the text keeps its point under a comma system,
// and the double stays a double instead of becoming text.
TEST(ValNum, LeavesTheCallersValue)
{
    vx::test::DecimalSeparatorScope comma(u',');
    QVariant v = QStringLiteral("12.5");
    EXPECT_EQ(ValNum(v), 12.5);
    EXPECT_EQ(v, QVariant(QStringLiteral("12.5")));
    QVariant n = 1.5;
    EXPECT_EQ(ValNum(n), 1.5);
    EXPECT_EQ(n.typeId(), QMetaType::Double);
}

// Holds one row for each way a lookup can go: an empty, a blank and a Null translation, two rows
// with the same key, and a Null base text.
class LangTextTest : public ::testing::Test {
protected:
    LangTextTest()
    {
        db = vx::db::Database::create(folder.filePath(QStringLiteral("Lang2017.mdb")));
        // Two languages besides the base text. The lists below give the base text first, then the
        // texts for LangIndex 1 and 2.
        vx::test::createLanguages(*db, 2);
        vx::test::addLanguageRow(*db, QStringLiteral("Main_form"), 1, {QStringLiteral("Door"), QString(), QStringLiteral("Tuer")});
        vx::test::addLanguageRow(*db, QStringLiteral("Main_form"), 2, {QStringLiteral("Window"), QStringLiteral("   "), QStringLiteral("   ")});
        vx::test::addLanguageRow(*db, QStringLiteral("Main_form"), 3, {QStringLiteral("Length (mm)"), QVariant(), QVariant()});
        vx::test::addLanguageRow(*db, QStringLiteral("Main_form"), 4, {QStringLiteral("first"), QStringLiteral("1"), QStringLiteral("1")});
        // The lookup ignores letter case in the window name, so this row has the same key as the
        // one before it. The texts differ so that the test can see which row was taken.
        vx::test::addLanguageRow(*db, QStringLiteral("main_FORM"), 4, {QStringLiteral("second"), QStringLiteral("2"), QStringLiteral("2")});
        vx::test::addLanguageRow(*db, QStringLiteral("Main_form"), 5, {QVariant(), QVariant(), QVariant()});
        // Comes after the rows, because the object reads the table when it is built and would not
        // see rows added later without a reload.
        state.LangTexts = std::make_shared<LanguageTexts>(*db);
    }
    QString lang(const char* form, int msg, const char* suffix = "")
    {
        return LangText(state, QString::fromUtf8(form), msg, QString::fromUtf8(suffix));
    }
    // Members are destroyed in reverse order, so the database object is gone before the folder
    // that holds its file.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    ProgramState state;
};

// A translation comes back with a blank added, the base text without one. A suffix brings its own
// blank, so "Tuer" with "x" has two: one from the translation, one before the suffix.
TEST_F(LangTextTest, BaseTextAndTranslations)
{
    state.LangIndex = 0;
    EXPECT_EQ(lang("Main_form", 1), QStringLiteral("Door"));
    EXPECT_EQ(lang("MAIN_FORM", 1), QStringLiteral("Door"));
    state.LangIndex = 2;
    EXPECT_EQ(lang("Main_form", 1), QStringLiteral("Tuer "));
    EXPECT_EQ(lang("Main_form", 1, "x"), QStringLiteral("Tuer  x"));
    EXPECT_EQ(lang("Main_form", 2), QStringLiteral("Window"));  // blanks only: the base text
    EXPECT_EQ(lang("Main_form", 3), QStringLiteral("Length (mm)"));  // Null translation
    state.LangIndex = 1;
    EXPECT_EQ(lang("Main_form", 1), QStringLiteral("Door"));  // empty translation
    state.LangIndex = 9;
    EXPECT_EQ(lang("Main_form", 1), QStringLiteral("Door"));  // no such language column
    EXPECT_EQ(lang("Main_form", 5), QString());  // Null base text
}

// An empty window name or the number 0 gives an empty text and drops the suffix too. A window that
// is merely not in the table still gives a blank and the suffix.
TEST_F(LangTextTest, MissingRowsAndSuffixes)
{
    EXPECT_EQ(lang("", 1, "mm"), QString());
    EXPECT_EQ(lang("Main_form", 0, "mm"), QString());
    EXPECT_EQ(lang("Main_form", -1), QString());
    EXPECT_EQ(lang("Nowhere", 1), QString());
    EXPECT_EQ(lang("Nowhere", 1, "mm"), QStringLiteral(" mm"));
    // The suffix already stands in this text, letter case aside, so it is not added again; "Door"
    // below has no "cm" and gets it.
    EXPECT_EQ(lang("Main_form", 3, "MM"), QStringLiteral("Length (mm)"));
    EXPECT_EQ(lang("Main_form", 1, "cm"), QStringLiteral("Door cm"));
    // two rows with the same window and number: the first wins
    EXPECT_EQ(lang("Main_form", 4), QStringLiteral("first"));
}

// A state that was given no LanguageTexts answers like a table without the row, so texts can be
// asked for before the table is open.
TEST_F(LangTextTest, WithoutLanguageTable)
{
    ProgramState bare;
    EXPECT_EQ(LangText(bare, QStringLiteral("Main_form"), 1), QString());
    EXPECT_EQ(LangText(bare, QStringLiteral("Main_form"), 1, QStringLiteral("mm")), QStringLiteral(" mm"));
}

// The first lookup has to come back empty although the row is already stored: lookups go to the
// rows held in memory, and only reload reads the table again.
TEST_F(LangTextTest, ReloadSeesNewRows)
{
    vx::test::addLanguageRow(*db, QStringLiteral("Later"), 1, {QStringLiteral("added")});
    EXPECT_EQ(lang("Later", 1), QString());
    state.LangTexts->reload(*db);
    EXPECT_EQ(lang("Later", 1), QStringLiteral("added"));
}

TEST(LanguageSource, BuildsTheLanguageTable)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Lang2017.mdb")));
    vx::test::createLanguages(*db, 1);
    const int rows = loadLanguageTexts(*db);  // the source built into the library
    // A loose lower bound, so that new rows in the source do not break the test.
    EXPECT_GT(rows, 10);
    ProgramState state;
    state.LangTexts = std::make_shared<LanguageTexts>(*db);
    EXPECT_EQ(LangText(state, QStringLiteral("Debug_form"), 1), QStringLiteral("Message"));
    // A number that the source lacks gives an empty text and no error, so asking for a text that
    // is not empty is what finds it.
    EXPECT_FALSE(LangText(state, QStringLiteral("Tests"), 72).isEmpty());
    // every window text this library shows is in the source
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(LangText(state, QStringLiteral("Restore"), i).isEmpty()) << i;
    EXPECT_FALSE(LangText(state, QStringLiteral("About_frm"), 1).isEmpty());
    EXPECT_FALSE(LangText(state, QStringLiteral("About_frm"), 2).isEmpty());
}

// Base texts a user reads in menus and captions are spelt right; their
// windows and numbers stay where the translations find them.
TEST(LanguageSource, BaseTextsAreSpeltRight)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Lang2017.mdb")));
    vx::test::createLanguages(*db, 1);
    loadLanguageTexts(*db);
    ProgramState state;
    state.LangTexts = std::make_shared<LanguageTexts>(*db);
    // Texts that a document joins straight to a value (a plan's title, its
    // rests) end in their separator, so that the value does not run into them.
    for (const char* window : {"CutingManager", "CutingManagerLoader"})
        for (int number : {8, 9}) {
            // LangIndex is left at the base text, which is returned as stored. The blank after the
            // colon therefore has to be in the source itself; only translations get one added.
            const QString text = LangText(state, QLatin1String(window), number);
            EXPECT_TRUE(text.endsWith(QLatin1String(": "))) << window << ' ' << number << " \"" << text.toStdString()
                                                             << '"';
        }
    struct Case {
        const char* window;
        int number;
        const char* text;
    };
    for (const Case& c : {Case{"Main_form", 17, "Export to AutoCad"}, Case{"Main_form", 141, "Additional Costs"},
                          Case{"Conv", 131, "Export Reports to:"}, Case{"Open_offerta_Form", 21, "Number"},
                          Case{"Export", 1, "Export/Import"}, Case{"Main_form", 132, "Stock movements"},
                          Case{"Sclad_nomen", 70, "Profile breakdown"}, Case{"Gen_report_string", 10, "Cutting scheme"},
                          Case{"Table_Accessories_Form", 7, "Cutting scheme"},
                          Case{"Gen_report_string", 20, "Irregular Glazing"},
                          Case{"Gen_report_string", 25, "Materials by Group"},
                          Case{"Optima_l_Form", 16, "Stick length"}})
        EXPECT_EQ(LangText(state, QLatin1String(c.window), c.number), QLatin1String(c.text)) << c.window << c.number;
    // Reads the source itself and not the table, so the checks below cover each row and not just
    // the few looked up above.
    QFile source(QString::fromLatin1(kLanguageSource));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(source.readAll());
    // Only the base text column: notes and keys may keep their names.
    for (const QString& line : all.split(u'\n')) {
        // The columns are window, number, note, base text and then the translations, so the base
        // text is cols[3]. Lines with fewer than four columns have none to check.
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 4 || line.startsWith(u'#'))
            continue;
        // Found anywhere in the text and in any letter case, so a wrong word inside a longer one
        // counts too. The right spellings do not match: "Additional" does not contain "Aditional".
        for (const char* wrong : {"Exptort", "Inport", "Aditional", "Raports", "Nomer", "Dvijenie", "Cuting",
                                  "Materiali", "Iregular", "lenght", "communicaton"})
            EXPECT_FALSE(cols[3].contains(QLatin1String(wrong), Qt::CaseInsensitive)) << line.toStdString();
        // The base language is English: a text in another script is one
        // left untranslated.
        EXPECT_FALSE(std::any_of(cols[3].begin(), cols[3].end(),
                                 [](QChar ch) { return ch.script() == QChar::Script_Cyrillic; }))
            << line.toStdString();
    }
}

TEST(LanguageSource, EscapesAndBadLines)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Lang2017.mdb")));
    vx::test::createLanguages(*db, 1);
    // In the file the text reads "line one\nline two\\x". The loader turns \n into CR LF and the
    // doubled backslash into one. The comment and the empty line give no row, and the column
    // beyond the table's single language is ignored, so one row is loaded.
    const QString good = folder.writeFile(QStringLiteral("good.tsv"),
        "# comment\n\nW\t1\tnote\tline one\\nline two\\\\x\tuebersetzt\textra column\n");
    EXPECT_EQ(loadLanguageTexts(*db, good), 1);
    ProgramState state;
    state.LangTexts = std::make_shared<LanguageTexts>(*db);
    EXPECT_EQ(LangText(state, QStringLiteral("W"), 1), QStringLiteral("line one\r\nline two\\x"));
    state.LangIndex = 1;
    EXPECT_EQ(LangText(state, QStringLiteral("W"), 1), QStringLiteral("uebersetzt "));

    // The first line is valid, the second has a letter where the number belongs. The source must
    // be refused as a whole, so the count below is still the one row of good.tsv.
    const QString bad = folder.writeFile(QStringLiteral("bad.tsv"), "W\t2\tnote\tok\nW\tx\tnote\ttext\n");
    EXPECT_THROW(loadLanguageTexts(*db, bad), std::runtime_error);
    // the transaction left nothing of the bad source
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toInt(), 1);
    EXPECT_THROW(loadLanguageTexts(*db, folder.filePath(QStringLiteral("none.tsv"))), std::runtime_error);
    // one window and number twice (letter case ignored, as the table's key does)
    const QString twice = folder.writeFile(QStringLiteral("twice.tsv"), "W\t2\tnote\tok\nw\t2\tnote\tagain\n");
    EXPECT_THROW(loadLanguageTexts(*db, twice), std::runtime_error);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toInt(), 1);
}

}  // namespace

namespace {

// Rows are matched by window and number, not by text. W 1 is there already and keeps the edited
// text although the source has a new one; W 2 is added.
TEST(LanguageSource, ANewerSourceAddsOnlyTheRowsTheTableLacks)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Lang2017.mdb")));
    vx::test::createLanguages(*db, 1);
    const QString v1 = folder.writeFile(QStringLiteral("v1.tsv"), "W\t1\t\tOld caption\tAlt\n");
    ASSERT_EQ(loadLanguageTexts(*db, v1), 1);
    // the office edited its text since
    db->execute(QStringLiteral("UPDATE Languages SET En = ? WHERE form_id = ? AND msg_id = ?"),
                {QStringLiteral("Edited"), QStringLiteral("W"), 1});

    const QString v2 = folder.writeFile(QStringLiteral("v2.tsv"),
                                        "W\t1\t\tNew caption\tNeu\nW\t2\t\tNew window text\t\n");
    EXPECT_EQ(addMissingLanguageTexts(*db, v2), 1);
    // The same source again finds both keys present and adds nothing, so the call can be repeated.
    EXPECT_EQ(addMissingLanguageTexts(*db, v2), 0);
    ProgramState state;
    state.LangTexts = std::make_shared<LanguageTexts>(*db);
    EXPECT_EQ(LangText(state, QStringLiteral("W"), 1), QStringLiteral("Edited"));
    EXPECT_EQ(LangText(state, QStringLiteral("W"), 2), QStringLiteral("New window text"));
}

}  // namespace

namespace {

TEST(LanguageSource, ColumnNamesWithQuotesStayNames)
{
    // A Languages table made by hand elsewhere, with '"' in its column names.
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Lang2017.mdb")));
    using vx::db::FieldType;
    vx::db::TableDef t;
    t.name = QStringLiteral("Languages");
    // The key columns do not have their usual names form_id and msg_id, so the loader cannot rely
    // on those. The last name would end the quoted name and complete an INSERT by itself if its
    // quote were not doubled.
    t.fields = {
        vx::test::fieldDef(QStringLiteral("form \"id\""), FieldType::Text, 50),
        vx::test::fieldDef(QStringLiteral("msg\"id"), FieldType::Long),
        vx::test::fieldDef(QStringLiteral("Note"), FieldType::Text, 255),
        vx::test::fieldDef(QStringLiteral("En"), FieldType::Text, 255),
        vx::test::fieldDef(QStringLiteral("Deutsch\", En) VALUES ('x', 1) --"), FieldType::Text, 255),
    };
    db->createTable(t);
    const QString v1 = folder.writeFile(QStringLiteral("v1.tsv"), "W\t1\t\tCaption\tTitel\n");
    EXPECT_EQ(loadLanguageTexts(*db, v1), 1);
    // Goes through the second statement builder as well: adding the rows a table lacks has to
    // quote the names just as the first loading does.
    const QString v2 = folder.writeFile(QStringLiteral("v2.tsv"), "W\t1\t\tCaption\tTitel\nW\t2\t\tMore\tMehr\n");
    EXPECT_EQ(addMissingLanguageTexts(*db, v2), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toInt(), 2);
    // In a quoted SQL name a quote is written twice, so the column msg"id becomes "msg""id" here.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"Deutsch\"\", En) VALUES ('x', 1) --\" FROM Languages WHERE \"msg\"\"id\" = 2"))
                  .toString(),
              QStringLiteral("Mehr"));
}

}  // namespace

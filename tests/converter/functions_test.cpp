// The helpers of the converter, the error object and the log.
#include "converter_fixture.h"

#include "converter/functions.h"
#include "converter/quorbit10.h"
#include "platform/db/database.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vx::converter;

namespace convtest {

TEST(ConverterHelpers, StrToDblTakesEitherSeparatorWithTheUsersOwn)
{
    // sep is the user's own separator. The number is read with either one, and the text is
    // rewritten to the user's: "2.5" with a comma gives 2.5 and leaves "2,5". Text that is no
    // number gives 0 and stays as it was, and "1e3" is read as 1000 without being rewritten.
    const struct { const char* text; QChar sep; double value; const char* rewritten; } cases[] = {
        {"2.5", u',', 2.5, "2,5"},  {"2,5", u',', 2.5, "2,5"}, {"2,5", u'.', 2.5, "2.5"},
        {"2.5", u'.', 2.5, "2.5"},  {"", u',', 0, ""},          {"", u'.', 0, ""},
        {"abc", u'.', 0, "abc"},    {"-7,25", u'.', -7.25, "-7.25"}, {"1e3", u',', 1000, "1e3"},
    };
    for (const auto& c : cases) {
        // StrToDbl changes the text it is given, so each case needs its own variable to check
        // afterwards.
        QString t = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(StrToDbl(t, c.sep), c.value) << c.text << " " << c.sep.toLatin1();
        EXPECT_EQ(t, QString::fromLatin1(c.rewritten)) << c.text;
    }
}

TEST(ConverterHelpers, GetVarValueFindsKeysOnEveryLineTheFirstIncluded)
{
    // Keys match without letter case and with blanks around the equals sign, but only as a whole
    // name: xpl=3 does not answer for pl. The value comes back in lower case and without its
    // blanks, so "A b" gives "ab". A key that itself holds a blank is not found.
    const struct { const char* key; const char* text; const char* value; } cases[] = {
        {"PL", "\r\npl = 12,5\r\nx=1", "12,5"},
        // The former lookup missed a key on the first line.
        {"PL", "pl = 12,5\r\nx=1", "12,5"},
        {"x", "pl = 12,5\r\nx=1", "1"},
        {"pl", "\r\nxpl=3", ""},
        {"v", "\r\nv=A b", "ab"},
        {"a b", "\r\na b=1", ""},
        {"q", "", ""},
    };
    for (const auto& c : cases) {
        QString key = QString::fromLatin1(c.key), text = QString::fromLatin1(c.text);
        EXPECT_EQ(GetVarValue(key, text), QString::fromLatin1(c.value)) << c.key << " in " << c.text;
    }
    // No 32,767-character limit: a key far into a long text is found.
    QString key = QStringLiteral("far");
    QString text = QString(40000, u'x') + QStringLiteral("\r\nfar=9");
    EXPECT_EQ(GetVarValue(key, text), QStringLiteral("9"));
}

TEST(ConverterHelpers, ExtractIdAndTheKitLines)
{
    // The id ends before the first bracket. Blanks around it are kept, as in " K1 ", but a text of
    // blanks alone gives an empty id.
    EXPECT_EQ(Extract_ID(QStringLiteral("K1(white)")), QStringLiteral("K1"));
    EXPECT_EQ(Extract_ID(QStringLiteral(" K1 (white)")), QStringLiteral(" K1 "));
    EXPECT_EQ(Extract_ID(QStringLiteral("A7")), QStringLiteral("A7"));
    EXPECT_EQ(Extract_ID(QStringLiteral("   ")), QString());

    const KitTest isKit = [](const QString& id) {
        return id.compare(QStringLiteral("K1"), Qt::CaseInsensitive) == 0
               || id.compare(QStringLiteral("S1k"), Qt::CaseInsensitive) == 0;
    };
    // Besides the kit line, the empty line and the [WING 1] line go as well. Each line that stays
    // ends in a line break, the last one included, and the text passed in is left empty.
    QString text = QStringLiteral("IF X\r\nK1(white) = 1\r\nA = 2\r\n\r\n[WING 1]\r\nENDIF");
    EXPECT_EQ(DeleteKitsOfAccess(text, isKit), QStringLiteral("IF X\r\nA = 2\r\nENDIF\r\n"));
    EXPECT_TRUE(text.isEmpty());
    // Kit names compare without letter case; the later kit line wins, with its mark.
    EXPECT_EQ(GetKitOfAccess(QStringLiteral("k1 = 1\r\nA = 2\r\nS1k(red) = 1"), QStringLiteral("2k"), isKit),
              QStringLiteral("S2k"));
    // Without a kit line the result is empty, whatever mark is passed.
    EXPECT_EQ(GetKitOfAccess(QStringLiteral("A = 2"), QStringLiteral("2k"), isKit), QString());
    // No length limit: a kit line after 40,000 characters is still found.
    EXPECT_EQ(GetKitOfAccess(QString(40000, u'x') + QStringLiteral("\r\nK1 = 1"), QStringLiteral("1k"), isKit),
              QStringLiteral("K1"));

    // The kits of a source catalogue, by name without letter case.
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("kits.mdb");
    auto db = vx::db::Database::create(path);
    db->execute("CREATE TABLE Kits (Kit_name TEXT)");
    db->execute("INSERT INTO Kits (Kit_name) VALUES ('Kit A')");
    const KitTest kits = kitsOf(*db);
    EXPECT_TRUE(kits(QStringLiteral("kit a")));
    EXPECT_FALSE(kits(QStringLiteral("kit b")));
}

TEST(ConverterHelpers, GetLangMsgGivesTheShippedTexts)
{
    // An empty name, number 0 and a number past the texts all give an empty string rather than an
    // error.
    EXPECT_EQ(GetLangMsg(QString(), 1), QString());
    EXPECT_EQ(GetLangMsg(QStringLiteral("Convert_VarFunction"), 0), QString());
    EXPECT_EQ(GetLangMsg(QStringLiteral("Convert_VarFunction"), 999), QString());
    for (int n : {1, 2, 3, 4, 5, 6, 13, 14, 15, 16})
        EXPECT_FALSE(GetLangMsg(QStringLiteral("Convert_VarFunction"), n).isEmpty()) << n;
    EXPECT_EQ(GetLangMsg(QStringLiteral("convert_varfunction"), 2), GetLangMsg(QStringLiteral("Convert_VarFunction"), 2));
}

TEST(ConverterErrorObject, SetErrorStoresTheValuesAndAppendsItsLine)
{
    // The description goes into the line unchanged, with its quotes and line breaks; an empty one
    // leaves "No:7 - ." behind.
    const struct { int number; const char* description; const char* line; } cases[] = {
        {3078, "No table", "\r\nConvFrame > Convert, No:3078 - No table. Level = 1. ErrorSource: src"},
        {-5, "neg", "\r\nConvFrame > Convert, No:-5 - neg. Level = 1. ErrorSource: src"},
        {7, "", "\r\nConvFrame > Convert, No:7 - . Level = 1. ErrorSource: src"},
        {1, "say \"x\"\r\nnext", "\r\nConvFrame > Convert, No:1 - say \"x\"\r\nnext. Level = 1. ErrorSource: src"},
    };
    for (const auto& c : cases) {
        AConvError e;
        // Text is put in first to show that SetError appends to the list and does not replace it.
        e.ErrorsList = QStringLiteral("\r\nstart");
        e.SetError("ConvFrame", "Convert", 1, c.number, QString::fromUtf8(c.description), "src");
        EXPECT_EQ(e.ErrorsList, QStringLiteral("\r\nstart") + QString::fromUtf8(c.line));
        EXPECT_EQ(e.Level, 1);
        EXPECT_EQ(e.Number.toInt(), c.number);
        EXPECT_EQ(e.description, QString::fromUtf8(c.description));
        EXPECT_EQ(e.SourceModul, "ConvFrame");
        EXPECT_EQ(e.SourceFunction, "Convert");
        EXPECT_EQ(e.ErrorSource, "src");
    }
    AConvError fresh;
    EXPECT_EQ(fresh.Level, 0);
    // An invalid Number means that no error was set, which a plain 0 could not tell apart from an
    // error numbered 0.
    EXPECT_FALSE(fresh.Number.isValid());
    // A warning leaves the level as it is.
    fresh.addWarning(QStringLiteral("accessories: the key A1 is repeated"));
    EXPECT_EQ(fresh.Level, 0);
    EXPECT_TRUE(fresh.ErrorsList.startsWith(QStringLiteral("\r\nWarning: accessories")));
}

TEST(ConverterErrorObject, TheLogGetsOneRecordPerRunInUtf8)
{
    vx::test::TempProgramFolder folder;
    vx::ui::ScriptedDialogs dialogs;
    AConvError empty;
    // Both saves go to the same folder, so the second must append its record after the first.
    ASSERT_TRUE(SaveToLogFile(empty, folder.path(), dialogs));
    AConvError second;
    second.ErrorsList = QStringLiteral("\r\nDatabase Prüfung \"x\"");
    ASSERT_TRUE(SaveToLogFile(second, folder.path(), dialogs));
    // A record is the list between two quotes, then a line break; quotes inside are not doubled,
    // and an empty list gives just the two quotes. The literal is split after \xbc because the f
    // of "fung" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(fileBytes(folder.filePath("Convert.log")),
              QByteArray("\"\"\r\n\"\r\nDatabase Pr\xc3\xbc" "fung \"x\"\"\r\n"));
    EXPECT_TRUE(dialogs.calls.isEmpty());

    // A folder that cannot take the file: the failure box, and false.
    EXPECT_FALSE(SaveToLogFile(second, folder.filePath("missing/folder"), dialogs));
    // ASSERT stops the test here, since the next line reads the first call and needs it to exist.
    // The count of one also shows that the earlier saves asked nothing.
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_TRUE(dialogs.calls.at(0).prompt.startsWith(QStringLiteral("Error SaveToLogFile")));
}

}  // namespace convtest

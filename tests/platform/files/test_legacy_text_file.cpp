/*
 * Checks how text is turned into the bytes of a legacy code page and how lines are written to a
 * file in it. The encoding tests work on strings in memory and compare with bytes spelled out by
 * hand; the file tests write into a fresh temporary folder and read the raw bytes back. A refusal
 * is judged by its error text, which has to name the offending value, and, where a file is
 * written, by the old file still standing byte for byte.
 */
#include "platform/files/legacy_text_file.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::files;

namespace legacy_text_test {

// A file that cannot be opened gives "<missing>" and not an empty array, so a check for an empty
// file cannot pass on an absent one.
QByteArray readBack(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct EncodeCase {
    const char* name;
    QString text;
    QByteArray bytes;
};

TEST(LegacyTextEncoding, Windows1251BytesAreTheCodePagesOwn)
{
    // The letters ё and Ё sit at B8 and A8, outside the run C0 to FF that holds the other Russian
    // letters, so a mapping by one fixed offset would get them wrong. The signs €, № and — have
    // Unicode values above U+2000 but are single bytes here.
    const EncodeCase cases[] = {
        {"ascii", QStringLiteral("AB;1,5 x"), QByteArray("AB;1,5 x")},
        {"cyrillic", QStringLiteral("Стекло ёЁ"), QByteArray("\xD1\xF2\xE5\xEA\xEB\xEE\x20\xB8\xA8")},
        {"signs of the upper half", QStringLiteral("€№—"), QByteArray("\x88\xB9\x97")},
        {"empty", QString(), QByteArray()},
    };
    for (const EncodeCase& c : cases) {
        QString error;
        const std::optional<QByteArray> got = encodeLegacyText(c.text, QStringLiteral("windows-1251"), &error);
        ASSERT_TRUE(got.has_value()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(*got, c.bytes) << c.name;
        // What a reader of the code page gets back is the text written.
        EXPECT_EQ(decodeLegacyText(c.bytes), c.text) << c.name;
    }
}

TEST(LegacyTextEncoding, ACharacterTheCodePageLacksIsRefusedNamingTheValue)
{
    // The emoji is two UTF-16 units in a QString; the message must give the one character they
    // form, U+1F600, not a surrogate. Of the two Chinese characters the first, U+73BB, is the one
    // looked for.
    const struct {
        QString text;
        const char* code;
    } cases[] = {
        {QStringLiteral("Glas ß 4mm"), "U+00DF"},
        {QStringLiteral("玻璃"), "U+73BB"},
        {QStringLiteral("pane \U0001F600"), "U+1F600"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(encodeLegacyText(c.text, QStringLiteral("windows-1251"), &error, QStringLiteral("field 2")));
        EXPECT_TRUE(error.contains(QLatin1String(c.code))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("field 2"))) << error.toStdString();
    }
    // The unknown page is refused although "x" is plain ASCII and would be the same byte in most
    // pages.
    QString error;
    EXPECT_FALSE(encodeLegacyText(QStringLiteral("x"), QStringLiteral("no-such-page"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-page")));
}

// The codes of a text's characters: one the code page lacks is "?" alone,
// the others keep their codes, a character beyond 16 bits is one code.
TEST(LegacyTextEncoding, CharacterCodesGiveAQuestionMarkForACharacterTheCodePageLacks)
{
    // "a", the emoji and "b" are four UTF-16 units but must give three codes, "a?b". With an
    // unknown page the ASCII letters still come through and the rest become "?", so nothing is
    // refused here, unlike in encodeLegacyText.
    const struct {
        const char* page;
        QString text;
        QByteArray codes;
    } cases[] = {
        {"windows-1251", QStringLiteral("Стекло"), QByteArray("\xD1\xF2\xE5\xEA\xEB\xEE")},
        {"windows-1251", QStringLiteral("Бü 7"), QByteArray("\xC1? 7")},
        {"windows-1251", QStringLiteral("a\U0001F600b"), QByteArray("a?b")},
        {"ISO-8859-1", QStringLiteral("Tür Б"), QByteArray("T\xFCr ?")},
        {"no-such-page", QStringLiteral("Tür"), QByteArray("T?r")},
        {"windows-1251", QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + c.page);
        EXPECT_EQ(legacyCharCodes(c.text, QLatin1String(c.page)), c.codes);
    }
}

TEST(LegacyTextFile, LinesEndWithCrLfAndTheFileIsReplacedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is far longer than the 13 bytes written next, so any of it left behind the
    // new text would show in the comparison.
    old.write(QByteArray(4096, 'x'));
    old.close();

    QString error;
    ASSERT_TRUE(writeLegacyTextFile(path, {QStringLiteral("#Код"), QString(), QStringLiteral("a;b")},
                                    QStringLiteral("windows-1251"), &error))
        << error.toStdString();
    EXPECT_EQ(readBack(path), QByteArray("#\xCA\xEE\xE4\r\n\r\na;b\r\n"));
    // Hidden files are listed too, so a temporary file left beside the target would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});

    ASSERT_TRUE(writeLegacyTextFile(path, {}, QStringLiteral("windows-1251"), &error));
    EXPECT_EQ(readBack(path), QByteArray()) << "no lines, no bytes";
}

TEST(LegacyTextFile, ARefusedWriteLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();

    // A break inside a line would turn one line into two in the file, so it is refused. The last
    // two cases concern the name's length: 256 letters pass the usual limit of 255, while 130
    // Cyrillic letters pass it only in bytes, as each takes two in UTF-8, 260 in all.
    const struct {
        const char* name;
        QString path;
        QStringList lines;
        QString mustName;
    } cases[] = {
        {"a character the code page lacks", path, {QStringLiteral("ok"), QStringLiteral("Øre")}, QStringLiteral("U+00D8")},
        {"a line break inside a line", path, {QStringLiteral("one\ntwo")}, QStringLiteral("one\ntwo")},
        {"a lone carriage return", path, {QStringLiteral("one\rtwo")}, QStringLiteral("one\rtwo")},
        {"a missing folder", dir.filePath(QStringLiteral("gone/keep.txt")), {QStringLiteral("x")},
         dir.filePath(QStringLiteral("gone"))},
        {"a name over the limit", dir.filePath(QString(256, QLatin1Char('n'))), {QStringLiteral("x")},
         QString(256, QLatin1Char('n'))},
        {"a Cyrillic name over the limit in bytes", dir.filePath(QString(130, QChar(0x0436))), {QStringLiteral("x")},
         QString(130, QChar(0x0436))},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(writeLegacyTextFile(c.path, c.lines, QStringLiteral("windows-1251"), &error)) << c.name;
        EXPECT_TRUE(error.contains(c.mustName)) << c.name << ": " << error.toStdString();
        // This reads the old file at path, not c.path, so the cases that aim elsewhere also prove
        // that it was not touched.
        EXPECT_EQ(readBack(path), QByteArray("old\r\n")) << c.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
}

TEST(LegacyTextFile, AWriteThatFailsOnAFullDiskLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    // The 200 lines of 80 characters, each with CR LF, come to 16400 bytes, four times the limit,
    // so the write has to fail part way. The lambda's verdict comes back as a number, which is why
    // the check is made on code.
    const int code = vx::test::runWithFileSizeLimit(4096, [&] {
        QString error;
        const bool ok = writeLegacyTextFile(path, QStringList(200, QString(80, QLatin1Char('z'))),
                                            QStringLiteral("windows-1251"), &error);
        return ok ? 1 : (error.contains(QStringLiteral("full.txt")) ? 0 : 2);
    });
    EXPECT_EQ(code, 0) << "1: reported success, 2: the message does not name the file";
    EXPECT_EQ(readBack(path), QByteArray("old\r\n"));
}

}  // namespace legacy_text_test

/*
 * Sends cutting plans to a simulated saw on the far end of a pseudo terminal and checks what
 * arrives there, byte for byte. The telegram tests call the building and settings functions
 * directly, while the fixture's tests load a plan and click Command3_Click, which starts a run or
 * refuses it. The saw's behaviour, the settings and any queued message box answers must be in
 * place before the click, and a started run is judged after waitForRun returns. Its traces are the
 * bytes in peer.received, the model's counters and boxes, the lines in host.log and the record in
 * Util/LastDovirCom.txt.
 */
#include "cutting_fixture.h"
#include "pty_peer.h"

#include "production/cutting_manager/dovir_link.h"
#include "support/killed_writes.h"
#include "support/small_disk.h"

using namespace vx::production;

namespace vx::cutting_test {
namespace {

// Puts a pseudo terminal and a simulated saw behind the port named in the settings. A test that
// needs a fresh line makes its own PtyPeer and DovirSaw and points SerialPort1 at the new slave
// path before it clicks.
class DovirRunTest : public CuttingFixture {
protected:
    void SetUp() override
    {
        CuttingFixture::SetUp();
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no run is tried on a
        // port that could not be made.
        ASSERT_TRUE(peer.ok());
        host.settings.insert(QStringLiteral("SerialPort1"), peer.slavePath());
        host.settings.insert(QStringLiteral("Dovir_ChInt"), 1);
        host.settings.insert(QStringLiteral("Dovir_PieInt"), 1);
        host.settings.insert(QStringLiteral("Dovir_Start_code_int"), 1);
        // room for the saw's confirmation on a loaded machine
        host.settings.insert(QStringLiteral("Wait_Maxer"), 1000);
    }
    // Port number 0 and no settings string: port 1 at "9600,n,8,1".
    bool loadDovir(const QStringList& bars)
    {
        PlanText p;
        p.profiles = {QStringLiteral("1234(9016) Frame")};
        p.bars = bars;
        p.machine = {QStringLiteral("MachineType=3")};
        return load(p);
    }
    QString bar(int no, const QStringList& pieces, int pairing = 1)
    {
        // The bar is 6000 long with a rest of 120 and names the plan's only profile. The count
        // field comes from the list of pieces; a test that needs a wrong count has to edit the
        // finished text.
        return barLine(no, QStringLiteral("1234(9016) Frame"), 6000, 120, pieces, pairing);
    }
    // What the saw got after the ten start codes.
    QByteArray afterStartCodes() const { return peer.received.mid(10); }

    // The peer must stay declared before the saw: members are initialised in this order, and the
    // saw is built from the peer.
    PtyPeer peer;
    DovirSaw saw{peer};
};

// The telegram of piece(length, 45, 30) with the fixture's info group.
QByteArray expectedTelegram(int n, int length, char pairing = '1')
{
    // Counter and length fill the first nine places: piece 1 of 1234 gives "0001" and "12340", the
    // length in tenths with leading zeros. The profile follows in twelve places, then the two
    // angles. The label takes places 56 to 71, padded with one blank, so the text is 72 characters
    // long.
    QByteArray t = QByteArray::number(n).rightJustified(4, '0') + QByteArray::number(length * 10).rightJustified(5, '0') +
                   "1234        " "45" "90" + pairing + "0600" "Smith     " "345" "4" "2" "007" "14800" "2" "0" "2" +
                   "12/345/17/S54/W ";
    // The end code is the 73rd byte. It is appended as a char because 202 is a raw byte on the
    // line, not three digits.
    t.append(char(202));
    return t;
}

TEST(DovirTelegram, BuiltTelegramsAndTheirLineBytes)
{
    const QByteArray closing = dovirClosingTelegram(4, 203);
    ASSERT_EQ(closing.size(), 73);
    // The closing telegram has the same 73 places as a piece: counter, a length of five fives,
    // twelve blanks for the profile, and so on up to the end code 203. The left(9) cuts the
    // literal down to counter and length, since the blanks are added separately.
    EXPECT_EQ(closing.left(72), QByteArray("0004555551            ").left(9) + QByteArray(12, ' ') + "000010600" +
                                    QByteArray(10, ' ') + "00123" "001" "12000111" + QByteArray(16, ' '));
    EXPECT_EQ(uchar(closing[72]), 203);
    const QByteArray line = dovirLineBytes(closing);
    // On the line the digits of counter and length go as their values, '5' as byte 5, while blanks
    // stay blanks. The explicit size 9 is needed because the expected bytes begin with zeros, at
    // which a plain C string would end.
    EXPECT_EQ(line.left(9), QByteArray("\x00\x00\x00\x04\x05\x05\x05\x05\x05", 9));
    EXPECT_EQ(line.mid(45, 3), QByteArray("001"));  // the cell goes as characters
    EXPECT_EQ(line.mid(9, 12), QByteArray(12, ' '));

    vx::common::Cut_Piece p;
    p.PrLen = 1234;
    p.A1 = 45;
    p.A2 = 30;
    p.Cell = 7;
    p.Lable = QStringLiteral("12/345/17/Ле");  // Cyrillic goes in the code page
    QString error;
    const auto t = dovirPieceTelegram(1, p, QStringLiteral("1234"), 1, 202, QStringLiteral("windows-1251"), &error);
    ASSERT_TRUE(t.has_value()) << error.toStdString();
    const QByteArray l = dovirLineBytes(*t);
    // 1234 becomes 12340 tenths, sent as the values 1, 2, 3, 4, 0 right after the four counter
    // bytes.
    EXPECT_EQ(l.mid(4, 5), QByteArray("\x01\x02\x03\x04\x00", 5));
    // The angles start at place 21, after 4 + 5 + 12. A1 of 45 goes as 4, 5, but A2 of 30 goes as
    // 9, 0: the telegram does not carry the plan's 30.
    EXPECT_EQ(l.mid(21, 4), QByteArray("\x04\x05\x09\x00", 4));
    EXPECT_EQ(l.mid(45, 3), QByteArray("007"));
    // The label starts at place 56 and "12/345/17/" takes ten places, so the first Cyrillic letter
    // stands at 66. It must be the single windows-1251 byte 0xCB, not a UTF-8 pair.
    EXPECT_EQ(uchar(l[66]), 0xCB);

    struct Bad {
        const char* field;
        std::function<void(vx::common::Cut_Piece&)> set;
        const char* message;
    };
    // Each row spoils one field of a copy of the valid piece above, so a refusal can come from
    // that field alone. The limits follow from the width of the fields: a cart has one digit, a
    // module and a cell three.
    const Bad bad[] = {
        {"length", [](auto& c) { c.PrLen = 12345; }, "PrLen 12345 outside 1-9999"},
        {"no length", [](auto& c) { c.PrLen = 0; }, "PrLen 0 outside 1-9999"},
        {"module", [](auto& c) { c.ModNo = 1000; }, "ModNo 1000 outside 0-999"},
        {"cart", [](auto& c) { c.Car = 12; }, "Car 12 outside 0-9"},
        {"cell", [](auto& c) { c.Cell = 1000; }, "Cell 1000 outside 0-999"},
        {"brother", [](auto& c) { c.BrotherSize = -1; }, "BrotherSize -1 outside 0-9999"},
        {"gasket", [](auto& c) { c.Gasket = 11; }, "Gasket 11 outside 0-9"},
        {"colour index", [](auto& c) { c.ColorIx = QStringLiteral("12"); }, "ColorIx \"12\" outside 0-9"},
        {"code page", [](auto& c) { c.OfferName = QStringLiteral("日本"); }, ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.field);
        vx::common::Cut_Piece c = p;
        b.set(c);
        QString why;
        EXPECT_FALSE(dovirPieceTelegram(1, c, QStringLiteral("1234"), 1, 202, QStringLiteral("windows-1251"), &why));
        EXPECT_TRUE(why.startsWith(QLatin1String(b.message))) << why.toStdString();
        // The code page row has an empty message, which every text starts with. For that row this
        // check is the one that demands a reason.
        EXPECT_FALSE(why.isEmpty());
    }
    // The counter has four places, so 9999 is the last number that fits and 10000 is refused
    // although the piece is valid.
    EXPECT_FALSE(dovirPieceTelegram(10000, p, QStringLiteral("1234"), 1, 202, QStringLiteral("windows-1251"), &error));
}

TEST(DovirTelegram, SettingsBoxes)
{
    // The boxes are filled by position, so the order of the fields in DovirBoxes matters here. The
    // first four are codes that each go out as one byte.
    DovirBoxes good{QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                    QStringLiteral("50"), QStringLiteral("500"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("998")};
    QString error;
    ASSERT_TRUE(readDovirSettings(good, &error).has_value());
    struct Case {
        const char* name;
        std::function<void(DovirBoxes&)> spoil;
        const char* message;
    };
    // Every refusal has to begin with the caption of the box and the text typed into it, so the
    // user can find the box to correct.
    const Case cases[] = {
        {"code above 255", [](DovirBoxes& b) { b.startCode = QStringLiteral("300"); }, "Start communication \"300\""},
        {"code no number", [](DovirBoxes& b) { b.pieceEndCode = QStringLiteral("x"); }, "End pieces \"x\""},
        {"wait 0", [](DovirBoxes& b) { b.charInterval = QStringLiteral("0"); }, "Between charcters \"0\""},
        {"wait too long", [](DovirBoxes& b) { b.waitMaxer = QStringLiteral("40000"); }, "Wait Maxer \"40000\""},
    };
    for (const Case& c : cases) {
        DovirBoxes b = good;
        c.spoil(b);
        EXPECT_FALSE(readDovirSettings(b, &error).has_value()) << c.name;
        EXPECT_TRUE(error.startsWith(QLatin1String(c.message))) << error.toStdString();
    }
}

TEST_F(DovirRunTest, ACompleteTransmissionByteForByte)
{
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)})}));
    EXPECT_EQ(model->DrawMode, 1);
    model->Command3_Click();
    EXPECT_TRUE(model->SendMode());
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    EXPECT_EQ(peer.received.left(10), QByteArray(10, char(200)));
    // Three pieces and the closing telegram make four telegrams of 73 bytes, numbered on from one
    // counter: the closing one takes 4. Only the three pieces count in coPieces.
    const QByteArray expected = dovirLineBytes(expectedTelegram(1, 1234)) + dovirLineBytes(expectedTelegram(2, 800)) +
                                dovirLineBytes(expectedTelegram(3, 900)) + dovirLineBytes(dovirClosingTelegram(4, 203));
    EXPECT_EQ(afterStartCodes(), expected);
    EXPECT_EQ(model->coPieces(), 3);
    // The record holds the telegrams as text, before dovirLineBytes turns digits into values. Each
    // ends in a line break, the bar adds an empty line, and the closing telegram is not recorded.
    const QByteArray record =
        expectedTelegram(1, 1234) + "\r\n" + expectedTelegram(2, 800) + "\r\n" + expectedTelegram(3, 900) + "\r\n\r\n";
    EXPECT_EQ(fileBytes(QStringLiteral("Util/LastDovirCom.txt")), record);
    // the eleven settings were kept
    EXPECT_EQ(host.settings.value(QStringLiteral("Dovir_ChInt")).toString(), QStringLiteral("1"));
    EXPECT_EQ(host.settings.value(QStringLiteral("Dovir_stopBL")).toString(), QStringLiteral("203"));
    EXPECT_TRUE(model->sendBox().startsWith(QString::fromLatin1(expectedTelegram(1, 1234).left(72))));
    model->asciiMode = true;
    // In ascii mode the box lists the decimal code of each character: "0001" reads 48 48 48 49,
    // then "12340" reads 49 50 51 52 48. The codes are those of the text form, not of the bytes on
    // the line.
    EXPECT_TRUE(model->sendBox().startsWith(QStringLiteral("48 48 48 49 49 50 51 52 48 49 50 51 52 32 ")));
    EXPECT_TRUE(model->receiveBox().startsWith(QStringLiteral("201 \r\n")));
    EXPECT_EQ(model->transmitCaption(), QStringLiteral("T%1:4").arg(QLatin1String(kCutingManager)));
}

// The record of what the saw got, on a full disk: the record written before
// stays whole and the log says that the disk is full, naming the record.
TEST_F(DovirRunTest, ARecordThatFindsTheDiskFullKeepsTheOldOneAndSaysSo)
{
    const QString util = QDir(dir.path()).filePath(QStringLiteral("Util"));
    vx::test::SmallDisk disk(util, 256 * 1024);
    // Mounting a small file system is not possible on every machine, so the test is skipped there
    // instead of failing.
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
    const QString record = QDir(util).filePath(QStringLiteral("LastDovirCom.txt"));
    {
        QFile old(record);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("0001 the bars sent before\r\n"), 27);
    }
    // The old record has to be on the disk before the free space goes, or there would be nothing
    // to keep.
    ASSERT_TRUE(disk.leaveFree(0));
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30)})}));
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(host.log.size(), 1) << host.log.join(u'\n').toStdString();
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("The disk is full: the file '%1'").arg(record)))
        << host.log[0].toStdString();
    // The message must name the record the user knows, not the ".~" file that the new content is
    // first written to.
    EXPECT_FALSE(host.log[0].contains(QStringLiteral(".~"))) << host.log[0].toStdString();
    EXPECT_EQ(fileBytes(QStringLiteral("Util/LastDovirCom.txt")), QByteArray("0001 the bars sent before\r\n"));
    QStringList left = QDir(util).entryList(QDir::Files | QDir::Hidden);
    // The filler that uses up the space lies in the same folder and is taken out of the list. What
    // remains shows that the failed write left no temporary file behind.
    left.removeAll(vx::test::SmallDisk::fillerName());
    EXPECT_EQ(left, QStringList{QStringLiteral("LastDovirCom.txt")});
}

// Killed as it writes the record of what the saw got, the run leaves the old
// record whole; what the killed write left in Util goes with the next record.
TEST_F(DovirRunTest, ARecordKilledAsItIsWrittenLeavesTheOldOneAndNothingTheNextRunKeeps)
{
    const QString util = QDir(dir.path()).filePath(QStringLiteral("Util"));
    const QString record = QDir(util).filePath(QStringLiteral("LastDovirCom.txt"));
    {
        QFile old(record);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("0001 the bars sent before\r\n"), 27);
    }
    ASSERT_TRUE(loadDovir({bar(1, {piece(1273, 45, 30), piece(611, 45, 30)})}));
    ASSERT_TRUE(vx::test::killedBeforeWrite(1, [&] {
        model->Command3_Click();
        waitForRun();
    }));
    EXPECT_EQ(fileBytes(QStringLiteral("Util/LastDovirCom.txt")), QByteArray("0001 the bars sent before\r\n"));
    // The killed write leaves exactly one ".~" file. Finding it proves that the kill fell inside
    // the writing of the record and not before it.
    ASSERT_EQ(QDir(util).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden).size(), 1);

    peer.received.clear();
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).startsWith(expectedTelegram(1, 1273)));
    // The second run replaces the old record and also clears away the stray ".~" file, so such
    // files cannot pile up over several broken runs.
    EXPECT_EQ(QDir(util).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("LastDovirCom.txt")});
}

TEST_F(DovirRunTest, PairedBarsGoTwiceAndAreRecordedOnce)
{
    // The second group in brackets belongs to the twin piece of the paired bar. The saw is not
    // told of it: both telegrams carry the first group's label, with '2' in the pairing place.
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30) + QStringLiteral("(12/345/18/5/0/0/0/0/0/0/0)")}, 2)}));
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // the same telegram twice, its counter included; the next number is 3
    const QByteArray t1 = expectedTelegram(1, 1234, '2');
    const QByteArray sent = dovirLineBytes(t1) + dovirLineBytes(t1) + dovirLineBytes(dovirClosingTelegram(3, 203));
    EXPECT_EQ(afterStartCodes(), sent);
    EXPECT_EQ(model->coPieces(), 2);
    const QByteArray record = t1 + "\r\n\r\n";
    EXPECT_EQ(fileBytes(QStringLiteral("Util/LastDovirCom.txt")), record);
}

TEST_F(DovirRunTest, ThePieceLimitEndsWithTheClosingTelegram)
{
    // The first bar's two pieces fit. The second bar would bring the total to exactly 4, and that
    // already holds it back: bars go whole or not at all, and the run closes with telegram 3.
    host.settings.insert(QStringLiteral("SendByCount"), 4);
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30)}), bar(2, {piece(700, 45, 30), piece(600, 45, 30)})}));
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    const QByteArray sent = dovirLineBytes(expectedTelegram(1, 1234)) + dovirLineBytes(expectedTelegram(2, 800)) +
                            dovirLineBytes(dovirClosingTelegram(3, 203));
    EXPECT_EQ(afterStartCodes(), sent);
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].prompt, QStringLiteral("T%1:32 4. T%1:44").arg(QLatin1String(kCutingManager)));
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
}

// The limit counts the pieces a bar holds when its count field says fewer
// or is no number: the saw never gets more than the limit allows.
TEST_F(DovirRunTest, ThePieceLimitCountsThePiecesABarHolds)
{
    host.settings.insert(QStringLiteral("SendByCount"), 4);
    for (const char* countField : {"1", "x"}) {
        SCOPED_TRACE(countField);
        QString second = bar(2, {piece(700, 45, 30), piece(600, 45, 30), piece(500, 45, 30)});
        // With the field at "1" the sum would be 1 + 1 = 2, and the second bar would seem to fit
        // under 4. Counting the three pieces it really holds gives 1 + 3 = 4, which keeps it back.
        second.replace(QStringLiteral(";120;3;1;"), QStringLiteral(";120;%1;1;").arg(QLatin1String(countField)));
        ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30)}), second}));
        // Each pass gets its own line, so the bytes of the first count field do not mix with those
        // of the second.
        PtyPeer line;
        DovirSaw lineSaw(line);
        host.settings.insert(QStringLiteral("SerialPort1"), line.slavePath());
        host.scripted.calls.clear();
        model->Command3_Click();
        ASSERT_TRUE(waitForRun());
        EXPECT_EQ(line.received.mid(10),
                  dovirLineBytes(expectedTelegram(1, 1234)) + dovirLineBytes(dovirClosingTelegram(2, 203)));
        ASSERT_EQ(host.scripted.calls.size(), 1);
        EXPECT_EQ(host.scripted.calls[0].prompt, QStringLiteral("T%1:32 4. T%1:44").arg(QLatin1String(kCutingManager)));
        // The index counts from 0, so 1 is the second bar, the one that did not fit.
        EXPECT_EQ(model->barIndex(), 1);
    }
}

TEST_F(DovirRunTest, TheNextTransmitGoesOnFromTheBarThatDidNotFit)
{
    // 3 + 2 reaches the limit of 5, so the second bar waits and the model stays on it for the next
    // click.
    host.settings.insert(QStringLiteral("SendByCount"), 5);
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)}),
                           bar(2, {piece(700, 45, 30), piece(600, 45, 30)})}));
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(afterStartCodes(), dovirLineBytes(expectedTelegram(1, 1234)) + dovirLineBytes(expectedTelegram(2, 800)) +
                                     dovirLineBytes(expectedTelegram(3, 900)) + dovirLineBytes(dovirClosingTelegram(4, 203)));
    EXPECT_EQ(model->barIndex(), 1);

    // Not from the first bar: the next run starts at bar 2 and counts from 1.
    PtyPeer next;
    DovirSaw nextSaw(next);
    host.settings.insert(QStringLiteral("SerialPort1"), next.slavePath());
    // With a later bar selected, the click first asks whether to take all bars. No means from the
    // selected bar on; the answer must be queued before the click that asks.
    host.scripted.queueMsgBox(vx::ui::vbNo);
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // The first call is the limit message of the first run, the second the question. No third one
    // follows, as two pieces stay below the limit of 5.
    ASSERT_EQ(host.scripted.calls.size(), 2);
    EXPECT_EQ(host.scripted.calls[1].prompt, QStringLiteral("T%1:10").arg(QLatin1String(kCutingManager)));
    EXPECT_EQ(next.received.mid(10), dovirLineBytes(expectedTelegram(1, 700)) + dovirLineBytes(expectedTelegram(2, 600)) +
                                         dovirLineBytes(dovirClosingTelegram(3, 203)));
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

TEST_F(DovirRunTest, TheStartCodesMustBeConfirmed)
{
    struct Case {
        const char* name;
        QByteArray answer;
        bool accepted;
    };
    // The first byte decides. 0xC9 is the confirmation code 201: behind 0x55 it is refused, while
    // in first place it is accepted whatever follows.
    const Case cases[] = {
        {"silent", QByteArray(), false},
        {"garbage", QByteArray("\x55\xC9", 2), false},
        {"confirmation and more", QByteArray("\xC9\x01\x02", 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPeer p;
        DovirSaw s(p);
        s.confirmation = c.answer;
        host.settings.insert(QStringLiteral("SerialPort1"), p.slavePath());
        host.log.clear();
        ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30)})}));
        model->Command3_Click();
        ASSERT_TRUE(waitForRun());
        if (c.accepted) {
            EXPECT_TRUE(host.log.isEmpty());
            // Ten start codes, one piece and the closing telegram. A refused start leaves only the
            // ten codes on the line.
            EXPECT_EQ(p.received.size(), 10 + 2 * 73);
        } else {
            EXPECT_EQ(host.log, QStringList{QStringLiteral("T%1:33").arg(QLatin1String(kCutingManager))});
            EXPECT_EQ(p.received, QByteArray(10, char(200)));
        }
    }
}

TEST_F(DovirRunTest, AHangUpMidTelegramCountsOnlyWholeTelegrams)
{
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)})}));
    // The line drops 30 bytes into the second telegram: 10 start codes, 73 bytes of the first,
    // then 30. The broken telegram must not count, so coPieces stays at 1.
    saw.hangUpAfterBytes = 10 + 73 + 30;
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(model->coPieces(), 1);
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Sending the plan to the saw failed: serial port %1 hung up").arg(peer.slavePath())))
        << host.log[0].toStdString();
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
    EXPECT_FALSE(model->SendMode());
}

TEST_F(DovirRunTest, ASawThatFloodsEndsTheRunWithItsTailKept)
{
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)})}));
    saw.floodChunk = 2048;
    saw.floodBytes = 4 << 20;
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Sending the plan to the saw failed: the saw sent "))) << host.log[0].toStdString();
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("more than the %1 its protocol allows").arg(kDovirAnswerLimit)))
        << host.log[0].toStdString();
    // the run stopped inside its telegrams: no closing telegram, no record
    EXPECT_LT(peer.received.size(), 10 + 4 * 73);
    // The run has to give up while the saw is still sending. Had all 4 MiB gone out, the run would
    // have read the whole flood before it noticed the limit.
    EXPECT_LT(saw.flooded, saw.floodBytes);
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
    EXPECT_FALSE(model->SendMode());
    // the confirmation and no more than the answer's bound of the flood
    model->asciiMode = true;
    EXPECT_TRUE(model->receiveBox().startsWith(QStringLiteral("201 \r\n255 255 ")));
    // The bound adds up from the box's text: "201 " with its line break is 6 characters, each byte
    // of the flood takes 4 as "255 ", and the last line break adds 2.
    EXPECT_LE(model->receiveBox().size(), 6 + 4 * kDovirAnswerLimit + 2);
}

TEST_F(DovirRunTest, AChattySawKeepsOnlyTheTailOfWhatItSaid)
{
    QStringList pieces;
    for (int i = 0; i < 12; ++i)
        pieces << piece(1000 + i, 45, 30);
    ASSERT_TRUE(loadDovir({bar(1, pieces)}));
    // 400 bytes stay within the limit for one answer, so the run goes on. With its line break each
    // answer adds 1602 characters, and the box has to drop its oldest text, the confirmation 201
    // included.
    saw.answer = QByteArray(400, '\xFF');  // 1600 characters of codes per answer
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    EXPECT_EQ(model->coPieces(), 12);
    EXPECT_FALSE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
    model->asciiMode = true;
    EXPECT_EQ(model->receiveBox().size(), kDovirReceivedTail);
    EXPECT_TRUE(model->receiveBox().endsWith(QStringLiteral("255 255 \r\n")));
    EXPECT_FALSE(model->receiveBox().contains(QStringLiteral("201 ")));
}

TEST_F(DovirRunTest, AStopEndsAfterTheTelegramInProgress)
{
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)})}));
    bool clicked = false;
    saw.onByte = [&](int bytes) {
        // Byte 88 lies five bytes into the second telegram. A click during a run asks it to stop;
        // the flag is set first and lets the click happen once, although this is called for every
        // later byte too.
        if (!clicked && bytes >= 10 + 73 + 5) {
            clicked = true;
            model->Command3_Click();
        }
    };
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // the second telegram is finished, nothing follows it
    const QByteArray sent = dovirLineBytes(expectedTelegram(1, 1234)) + dovirLineBytes(expectedTelegram(2, 800));
    EXPECT_EQ(afterStartCodes(), sent);
    EXPECT_EQ(model->coPieces(), 2);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
}

TEST_F(DovirRunTest, NothingIsSentWhenAPieceOrABoxIsWrong)
{
    struct Case {
        const char* name;
        QString piece;
        const char* message;
    };
    // The first bar is good in each case and the fault sits in bar 2. As nothing at all may reach
    // the saw, the whole plan has to be checked before the first start code goes out.
    const Case cases[] = {
        {"too long", piece(12345, 45, 30), "Error SendRothDovir: - bar 2, piece 1: PrLen 12345 outside 1-9999"},
        {"cart", piece(800, 45, 30, 1, QStringLiteral("2/1480/3/1/5/12/7")), "Error SendRothDovir: - bar 2, piece 1: Car 12 outside 0-9"},
        {"one angle", QStringLiteral("800mm/45(12/345/17/1/2/1480/3/1/5/2/7)"), "Error SendRothDovir: - bar 2, piece 1: both angles must be given"},
        {"cut off", QStringLiteral("800mm/90/90(12/3"), "Error SendRothDovir: - bar 2, piece 1: the info group is cut off"},
        {"three numbers", QStringLiteral("800mm/90/90(12/3/7)"), "Error SendRothDovir: - bar 2, piece 1: the info group has 3 of its 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30)}), bar(2, {c.piece})}));
        model->Command3_Click();
        ASSERT_TRUE(waitForRun());
        EXPECT_TRUE(peer.received.isEmpty());
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QLatin1String(c.message))) << host.log[0].toStdString();
    }
    host.log.clear();
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30)})}));
    // A code is one byte, so 256 is the first value that does not fit. The boxes are checked
    // within the click itself, which is why no waitForRun is needed here.
    model->dovir.startCode = QStringLiteral("256");
    model->Command3_Click();
    EXPECT_FALSE(model->SendMode());
    EXPECT_TRUE(peer.received.isEmpty());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Error SendRothDovir: - Start communication \"256\"")));
}

TEST_F(DovirRunTest, ExportAsFileKeepsTheSettingsAndLeavesThePort)
{
    ASSERT_TRUE(loadDovir({bar(1, {piece(1234, 45, 30)})}));
    model->checkAsFile = true;
    // The changed wait must be stored even though the file dialog is cancelled afterwards: the
    // settings are saved before the file is asked for.
    model->dovir.waitMaxer = QStringLiteral("700");
    model->Command3_Click();
    EXPECT_FALSE(model->SendMode());
    EXPECT_TRUE(peer.received.isEmpty());
    EXPECT_EQ(host.settings.value(QStringLiteral("Check_As_File")).toInt(), 1);
    EXPECT_EQ(host.settings.value(QStringLiteral("Wait_Maxer")).toString(), QStringLiteral("700"));
    // The file writer asks for the job file's name (cancelled here).
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(model->lastJobStatus(), vx::production::JobStatus::Cancelled);
}

}  // namespace
}  // namespace vx::cutting_test

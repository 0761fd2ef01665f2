/*
 * Runs the manager model against a simulated Omron controller at the far end of a pseudo-terminal
 * and compares what both sides end up with. A typical test builds a plan, loads it, scripts the
 * controller through dm, ir, act or onFrame, clicks Command3 and waits for the run to end. It then
 * checks the frames and memory words the controller got, and the log, dialogs and protocol file
 * the run left. Machine type 1 fills a DM table of 300 five-word slots, while type 111 hands over
 * one group at a time through a block of IR words. Frames and log pile up during a test, so tests
 * with several runs clear them in between.
 */
#include "cutting_fixture.h"
#include "pty_peer.h"

using namespace vx::production;

namespace vx::cutting_test {
namespace {

class OmronRunTest : public CuttingFixture {
protected:
    void SetUp() override
    {
        CuttingFixture::SetUp();
        ASSERT_TRUE(peer.ok());
        // The plans built below carry PortN=1, and the key SerialPort1 turns that number into the
        // device to open, here the peer's end of the line. Without this entry a run would have no
        // way to reach the simulated controller.
        host.settings.insert(QStringLiteral("SerialPort1"), peer.slavePath());
    }

    // Extra lines go in between PortString and PortN, so the port string stays at index 2 of
    // machine whatever a test adds. PortsThatWillNotOpenAndBadSettings overwrites it by that
    // index.
    PlanText omronPlan(int type, const QStringList& bars, const QStringList& extra = {})
    {
        PlanText p;
        p.profiles = {QStringLiteral("1234(9016) Frame")};
        p.bars = bars;
        p.machine = QStringList{QStringLiteral("MachineType=%1").arg(type), QString(),
                                QStringLiteral("PortString=9600,e,7,2")} +
                    extra + QStringList{QStringLiteral("PortN=1")};
        return p;
    }
    // The rest is fixed at 120. ABarWhoseCountFieldIsWrongStaysInsideTheTable depends on that
    // value when it finds the count field by the text around it.
    QString bar(int no, const QStringList& pieces, int stick = 6000)
    {
        return barLine(no, QStringLiteral("1234(9016) Frame"), stick, 120, pieces);
    }
    // A file that ends in CR LF yields one more, empty item at the end, so the sizes expected
    // below are one higher than the number of lines written.
    QStringList protocolLines() const
    {
        return QString::fromLatin1(fileBytes(QStringLiteral("LastCom.txt"))).split(QStringLiteral("\r\n"));
    }
    // Both ends of the range are included. It counts frames, not distinct addresses, so a word
    // that is tried three times adds three.
    int writesTo(int from, int to) const
    {
        int n = 0;
        for (const auto& f : controller.frames)
            if (f.op == "WD" && f.address >= from && f.address <= to)
                ++n;
        return n;
    }

    // Must stay ahead of controller, which is constructed from it: members are built in the order
    // of their declaration and destroyed in reverse.
    PtyPeer peer;
    OmronController controller{peer};
};

// Slot n starts at DM 500 + 5 * (n - 1): slot 5 at 520, slot 11 at 550, and slot 300 ends at 1999.
// Each word travels in a frame of its own, so this run takes 1 + 20 + 1480 = 1501 frames.
TEST_F(OmronRunTest, DmRunWritesGroupsClearsTheTableAndKeepsTheProtocol)
{
    // The six pieces become four groups. Equal neighbours within a bar are counted together, and
    // the 1200 mm piece of bar 2 opens group 3 instead of adding to group 1. The 30/90 piece is
    // expected to go out as 90/90, which makes it equal to the piece after it and gives group 4
    // its count of 2.
    ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45), piece(1200, 45, 45), piece(800, 90, 45)}),
                                   bar(2, {piece(1200, 45, 45), piece(700, 30, 90), piece(700, 90, 90)})})));
    controller.dm[192] = 100;
    // A leftover value is needed here, because an address that nobody wrote would read as 0 as
    // well and the check of DM 550 would prove nothing.
    controller.dm[500 + 5 * 10] = 77;  // a group of an earlier run in slot 11
    model->Command3_Click();
    EXPECT_TRUE(model->SendMode());
    EXPECT_EQ(model->transmitCaption(), QStringLiteral("T%1:13").arg(QLatin1String(kCutingManager)));
    ASSERT_TRUE(waitForRun());

    // status read, four groups of five words, slots 5 to 300 cleared
    ASSERT_EQ(controller.frames.size(), 1 + 4 * 5 + 296 * 5);
    // The frame holds node 00, the read command, address 0192 and a length of one word. The
    // closing 5D is the exclusive or of the characters before it, the @ included.
    EXPECT_EQ(controller.frames[0].text, "@00RD019200015D");
    // The words of a slot are group number, right angle, left angle, count and length. Group 2
    // shows the order: its piece has 90 on the left and 45 on the right, and is stored as 2, 45,
    // 90, 1, 800.
    const int expected[][5] = {{1, 45, 45, 2, 1200}, {2, 45, 90, 1, 800}, {3, 45, 45, 1, 1200}, {4, 90, 90, 2, 700}};
    for (int g = 0; g < 4; ++g)
        for (int w = 0; w < 5; ++w)
            EXPECT_EQ(controller.dm.value(500 + 5 * g + w), expected[g][w]) << "slot " << g + 1 << " word " << w;
    EXPECT_EQ(controller.dm.value(550), 0);
    EXPECT_EQ(writesTo(520, 1999), 296 * 5);

    const QStringList lines = protocolLines();
    // the date and time in the run time's default form
    EXPECT_EQ(lines[0], QStringLiteral("18.12.2026 08:30:00"));
    EXPECT_EQ(lines[1], QStringLiteral("Machine status:  100"));
    EXPECT_EQ(lines[2], QString());
    // Date, status and a blank line come first, so slot n stands at index n + 2: slot 4 at 6 and
    // slot 300 at 302. Cleared slots are listed like groups, with zeros.
    EXPECT_EQ(lines[3], QStringLiteral("1 - L=1200 - aL=45 - aR=45 - N=2"));
    EXPECT_EQ(lines[4], QStringLiteral("2 - L=800 - aL=90 - aR=45 - N=1"));
    EXPECT_EQ(lines[6], QStringLiteral("4 - L=700 - aL=90 - aR=90 - N=2"));
    EXPECT_EQ(lines[7], QStringLiteral("5 - L=0 - aL=0 - aR=0 - N=0"));
    EXPECT_EQ(lines[302], QStringLiteral("300 - L=0 - aL=0 - aR=0 - N=0"));
    EXPECT_EQ(lines.size(), 305);  // the protocol's last CR LF, then the file's own
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();

    // a finished run leaves Transmit idle: the next click sends again
    EXPECT_FALSE(model->SendMode());
    EXPECT_EQ(model->transmitCaption(), QStringLiteral("T%1:4").arg(QLatin1String(kCutingManager)));
    EXPECT_EQ(model->barIndex(), 1);
    EXPECT_EQ(host.scripted.calls.size(), 0);
    controller.frames.clear();
    // The finished run left the second bar selected, and a click from there asks whether to begin
    // at the first bar, as the next test shows. Going back to index 0 avoids that dialog.
    model->selectBar(0);
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(controller.frames.size(), 1 + 4 * 5 + 296 * 5);
}

TEST_F(OmronRunTest, AtTheTableLimitTheSlotsAfterTheLastGroupAreCleared)
{
    // The lengths run from 500 to 796 mm and none repeats, so no pieces merge and the bar needs
    // 297 slots. A bar goes into the table whole or not at all: this one is turned down behind bar
    // 1 but fits when it starts at slot 1.
    QStringList many;
    for (int i = 0; i < 297; ++i)
        many << piece(500 + i, 90, 90);
    ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45), piece(900, 45, 45)}), bar(2, many)},
                               {QStringLiteral("Check_Change_Ang=1")})));
    for (int a = 500; a < 2000; ++a)
        controller.dm[a] = 9;  // the table as an earlier run left it
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // two groups of bar 1, the rest cleared; bar 2 would pass slot 300
    EXPECT_EQ(controller.dm.value(500), 1);
    EXPECT_EQ(controller.dm.value(504), 1200);
    EXPECT_EQ(controller.dm.value(509), 900);
    for (int a = 510; a < 2000; ++a)
        ASSERT_EQ(controller.dm.value(a), 0) << "DM " << a;
    // Reaching the limit is told in a dialog and leaves the log empty; the groups already sent
    // remain valid and the rest of the table is still cleared.
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].prompt, QStringLiteral("T%1:11").arg(QLatin1String(kCutingManager)));
    EXPECT_EQ(protocolLines()[302], QStringLiteral("300 - L=0 - aL=0 - aR=0 - N=0"));

    // bar 2 stays selected: the next run (not from the first bar) starts there
    EXPECT_EQ(model->barIndex(), 1);
    // Answering No keeps the selected bar as the start. Numbering begins again at slot 1, so the
    // 297th piece, 500 + 296 = 796 mm, has its length word at 500 + 5 * 296 + 4 = 1984.
    host.scripted.queueMsgBox(vx::ui::vbNo);
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(controller.dm.value(500), 1);
    EXPECT_EQ(controller.dm.value(504), 500);
    EXPECT_EQ(controller.dm.value(500 + 5 * 296 + 4), 796);
    EXPECT_EQ(protocolLines()[3], QStringLiteral("1 - L=500 - aL=90 - aR=90 - N=1"));
    EXPECT_EQ(host.scripted.calls.size(), 2);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// The table limit counts the pieces the bar holds, whatever its count
// field says: no word is written past slot 300.
TEST_F(OmronRunTest, ABarWhoseCountFieldIsWrongStaysInsideTheTable)
{
    // One value is a number that is too low and the other is no number at all. The bar holds 20
    // pieces in both passes.
    for (const char* countField : {"1", "x"}) {
        SCOPED_TRACE(countField);
        QStringList first, second;
        for (int i = 0; i < 290; ++i)
            first << piece(500 + i, 90, 90);
        for (int i = 0; i < 20; ++i)
            second << piece(1273 + i, 45, 45);
        QString bar2 = bar(2, second);
        // A replace that finds nothing changes nothing. If the layout of barLine changed, the
        // right count of 20 would stay in the line and the test would pass without covering its
        // case.
        bar2.replace(QStringLiteral(";120;20;1;"), QStringLiteral(";120;%1;1;").arg(QLatin1String(countField)));
        ASSERT_TRUE(load(omronPlan(1, {bar(1, first), bar2})));
        controller.frames.clear();
        host.scripted.calls.clear();
        model->Command3_Click();
        ASSERT_TRUE(waitForRun());
        // 2000 is the first address after slot 300. With 290 groups in place, 20 more would reach
        // slot 310 and write up to DM 2049.
        EXPECT_EQ(writesTo(2000, 9999), 0);
        EXPECT_EQ(controller.dm.value(500 + 5 * 289 + 4), 789);  // bar 1's last group in slot 290
        ASSERT_EQ(host.scripted.calls.size(), 1);
        EXPECT_EQ(host.scripted.calls[0].prompt, QStringLiteral("T%1:11").arg(QLatin1String(kCutingManager)));
        EXPECT_EQ(model->barIndex(), 1);
    }
}

TEST_F(OmronRunTest, ANotReadySawGetsNothing)
{
    ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45)})}, {QStringLiteral("CheckSkipKabanCheck=1")})));
    controller.dm[192] = 7;
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(controller.frames.size(), 1);
    // The refusal goes to both the log and the protocol, and the status read stays the only frame,
    // so not even zeros are written. Runs in this file without the CheckSkipKabanCheck line go
    // ahead with DM 192 unset.
    EXPECT_EQ(host.log, QStringList{QStringLiteral("T%1:12").arg(QLatin1String(kCutingManager))});
    const QStringList lines = protocolLines();
    EXPECT_EQ(lines[1], QStringLiteral("Machine status:  7"));
    EXPECT_EQ(lines[3], QStringLiteral("T%1:12").arg(QLatin1String(kCutingManager)));
}

// An unanswered status read is logged with the log's fixed text and the
// run goes on with a blank status.
TEST_F(OmronRunTest, AnUnansweredStatusReadIsLoggedByItsFixedText)
{
    ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1273, 45, 45)})})));
    controller.act = [](int, const OmronController::Frame& f) {
        return f.op == "RD" ? OmronController::Silent : OmronController::Reply;
    };
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    ASSERT_FALSE(host.log.isEmpty());
    // The text is compared letter by letter, spelling included, and it differs from the write
    // failure's "communication error" in the next test. Making the two alike in the code would
    // break one of the tests.
    EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("communicaton error Read - @00RD0192"))) << host.log[0].toStdString();
    EXPECT_EQ(protocolLines()[1], QStringLiteral("Machine status: "));
}

TEST_F(OmronRunTest, BadRepliesAreTriedThreeTimesAndEndTheRun)
{
    struct Case {
        const char* name;
        OmronController::Action action;
        const char* why;
    };
    // Each row spoils the answer in another way, and why is the part of the log line that tells
    // the four failures apart.
    const Case cases[] = {
        {"silent", OmronController::Silent, "no reply"},
        {"garbage", OmronController::Garbage, "reply of 6 characters"},
        {"end code", OmronController::WrongEndCode, "end code 13"},
        {"FCS", OmronController::BadFcs, "wrong FCS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45), piece(800, 90, 90)})})));
        controller.frames.clear();
        host.log.clear();
        // every answer to group 2's count word goes wrong
        controller.act = [&](int, const OmronController::Frame& f) {
            // 508 is the fourth word of slot 2: 500 + 5 + 3.
            return f.op == "WD" && f.address == 508 ? c.action : OmronController::Reply;
        };
        model->Command3_Click();
        ASSERT_TRUE(waitForRun());
        // status, group 1, group 2's first three words, then three tries of the fourth
        ASSERT_EQ(controller.frames.size(), 1 + 5 + 3 + 3);
        EXPECT_EQ(controller.frames.last().address, 508);
        // Three tries leave one log line, written when the run gives up.
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Sending the plan to the saw failed: communication error Write - @00WD0508")));
        EXPECT_TRUE(host.log[0].contains(peer.slavePath()));
        EXPECT_TRUE(host.log[0].contains(QLatin1String(c.why))) << host.log[0].toStdString();
        const QStringList lines = protocolLines();
        // only the acknowledged group is in the protocol, the ending after it
        EXPECT_EQ(lines[3], QStringLiteral("1 - L=1200 - aL=45 - aR=45 - N=1"));
        EXPECT_EQ(lines[4], host.log[0]);
        // These are the date, the status, a blank line, one group, the failure and the empty item
        // after the last CR LF. No zeros are listed, since a failed run does not go on to clear
        // the table.
        EXPECT_EQ(lines.size(), 6);
        EXPECT_FALSE(model->SendMode());
    }
    // one bad answer and then a good one: the run goes on
    controller.frames.clear();
    host.log.clear();
    // Frame 3 is the third word of group 1. Its repeat adds one frame to the 1 + 2 * 5 + 298 * 5
    // of an undisturbed run, and an error cured by a second try is not logged.
    controller.act = [](int i, const OmronController::Frame&) {
        return i == 3 ? OmronController::Garbage : OmronController::Reply;
    };
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(controller.frames.size(), 1 + 1 + 2 * 5 + 298 * 5);
}

TEST_F(OmronRunTest, AHangUpMidGroupEndsTheRunNamingTheDevice)
{
    ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45), piece(800, 90, 90), piece(600, 90, 90)})})));
    controller.act = [](int i, const OmronController::Frame&) {
        return i == 8 ? OmronController::HangUp : OmronController::Reply;  // group 2, third word
    };
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // The status read, five words of group 1 and three of group 2 make nine. A tenth would be a
    // retry, which a bad reply gets but a hang-up does not.
    EXPECT_EQ(controller.frames.size(), 9);
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_EQ(host.log[0].left(QStringLiteral("Sending the plan to the saw failed: serial port %1 hung up").arg(peer.slavePath()).size()),
              QStringLiteral("Sending the plan to the saw failed: serial port %1 hung up").arg(peer.slavePath()));
    const QStringList lines = protocolLines();
    EXPECT_EQ(lines[3], QStringLiteral("1 - L=1200 - aL=45 - aR=45 - N=1"));
    EXPECT_EQ(lines[4], host.log[0]);
    EXPECT_FALSE(model->SendMode());
}

TEST_F(OmronRunTest, AStopEndsAfterTheGroupInProgress)
{
    ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45), piece(800, 90, 90), piece(600, 90, 90)})})));
    // the second click comes while group 2's second word is on its way;
    // list clicks and another plan wait for the run's end
    bool refused = false;
    const QString other = writePlan(omronPlan(5, {}), QStringLiteral("other.opt"));
    // This callback enters the model while its run is under way. Frame 7 comes after the status
    // read (0), group 1 (1 to 5) and the first word of group 2 (6).
    controller.onFrame = [&, this](int i) {
        if (i != 7)
            return;
        refused = !model->selectBar(0) && !model->selectProfile(0);
        model->FileLoaded = other;
        // LoadProfList returns false here without having failed: loadPending tells the two cases
        // apart. The name set next belongs to the waiting plan and shows up in the caption after
        // the run.
        refused = refused && !model->LoadProfList() && model->loadPending();
        model->setMyName(QStringLiteral("other.opt"));
        // While SendMode is on, the click that started the run asks it to stop.
        model->Command3_Click();
    };
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // Group 2 is sent to its last word, so no slot is left half written. Group 3 and the zeros for
    // the remaining slots are not sent.
    EXPECT_EQ(controller.frames.size(), 1 + 2 * 5);
    const QStringList lines = protocolLines();
    EXPECT_EQ(lines[4], QStringLiteral("2 - L=800 - aL=90 - aR=90 - N=1"));
    EXPECT_EQ(lines[5], QStringLiteral("Interrupt from user!"));
    EXPECT_TRUE(refused);
    // A stop by the user is noted in the protocol and is not logged as an error.
    EXPECT_TRUE(host.log.isEmpty());
    // the other plan came once the run had ended
    EXPECT_EQ(model->FileLoaded, other);
    EXPECT_EQ(model->machineType(), 5);
    EXPECT_EQ(model->caption(), QStringLiteral("T%1:1(other.opt) > SCHUCO PDG - CUT").arg(QLatin1String(kCutingManager)));
}

TEST_F(OmronRunTest, PiecesAreCheckedBeforeTheFirstByte)
{
    struct Case {
        const char* name;
        QString piece;
        const char* message;
    };
    // The bad piece stands behind a good bar 1 and still no frame goes out, not even the status
    // read, so the whole plan is checked first. The rows without an angle or a length also have
    // just five info numbers, yet they are reported for the angle or length.
    const Case cases[] = {
        {"too long for a DM word", piece(12345, 90, 90), "bar 2, piece 1: length 12345 mm outside 1-9999"},
        {"no second angle", QStringLiteral("800mm/90/(12/345/17/1/2)"), "bar 2, piece 1: both angles must be given"},
        {"no length", QStringLiteral("800/90/90(12/345/17/1/2)"), "bar 2, piece 1: no length"},
        {"parse error", QStringLiteral("800mm/90/90(12//17/1/0/0/0/0/0/0/0)"), "bar 2, piece 1: the piece text does not read"},
        {"zero length", piece(0, 90, 90), "bar 2, piece 1: length 0 mm outside 1-9999"},
        {"cut off", QStringLiteral("800mm/90/90(12/3"), "bar 2, piece 1: the info group is cut off"},
        {"three numbers", QStringLiteral("800mm/90/90(12/3/7)"), "bar 2, piece 1: the info group has 3 of its 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(omronPlan(1, {bar(1, {piece(1200, 45, 45)}), bar(2, {c.piece, piece(500, 90, 90)})})));
        host.log.clear();
        controller.frames.clear();
        model->Command3_Click();
        ASSERT_TRUE(waitForRun());
        EXPECT_TRUE(controller.frames.isEmpty());
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Sending the plan to the saw failed: ") + QLatin1String(c.message)))
            << host.log[0].toStdString();
        // The failure is the first line because it comes before the date and status are written.
        EXPECT_EQ(protocolLines().first(), host.log[0]);
    }
}

TEST_F(OmronRunTest, PortsThatWillNotOpenAndBadSettings)
{
    PlanText p = omronPlan(1, {bar(1, {piece(1200, 45, 45)})});
    host.settings.insert(QStringLiteral("SerialPort1"), QStringLiteral("/nonexistent/ttyQ9"));
    ASSERT_TRUE(load(p));
    model->Command3_Click();
    // There is no wait here: the port is opened within the click, so a failure has to be logged
    // and SendMode off by the time it returns.
    EXPECT_FALSE(model->SendMode());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("/nonexistent/ttyQ9"))) << host.log[0].toStdString();

    host.settings.insert(QStringLiteral("SerialPort1"), peer.slavePath());
    p.machine[2] = QStringLiteral("PortString=9600,q,7,2");
    ASSERT_TRUE(load(p));
    host.log.clear();
    model->Command3_Click();
    EXPECT_FALSE(model->SendMode());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("bad port settings \"9600,q,7,2\": parity"))) << host.log[0].toStdString();
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("plan.opt")));

    // The third way to fail within the click, after a missing device and a bad port string. None
    // of the three may send a byte, which the last check covers for them together.
    p.machine = {QStringLiteral("MachineType=1"), QStringLiteral("PortN=-3")};
    ASSERT_TRUE(load(p));
    host.log.clear();
    model->Command3_Click();
    EXPECT_FALSE(model->SendMode());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Sending the plan to the saw failed: port number -3 (plan "))) << host.log[0].toStdString();
    EXPECT_TRUE(controller.frames.isEmpty());
}

TEST_F(OmronRunTest, KabanRunRefusesShortGroupsAndWritesTheIrBlock)
{
    // The last two pieces mark the minimum length: 400 mm is refused and 401 mm is sent. A refused
    // group keeps its number, so the 401 mm piece goes out as group 3.
    ASSERT_TRUE(load(omronPlan(111, {bar(1, {piece(1200, 45, 90, 1, QStringLiteral("2/1480/3/1/5/2/7")),
                                               piece(400, 90, 90), piece(401, 90, 90)}, 6500)})));
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    // groups 1 and 3, ten words each; group 2 refused
    ASSERT_EQ(controller.frames.size(), 20);
    // 4706 and 4709 are left out. 4711 is written last, and it is the word the ready check reads,
    // so the other nine words are in place when it is set.
    const QList<int> words{4700, 4701, 4702, 4703, 4704, 4705, 4707, 4708, 4710, 4711};
    // The left angle comes before the right one here, the reverse of the DM table. 1480 is the
    // second number in the piece's tail and 6500 the length of the stick.
    const QList<int> first{1200, 45, 90, 1, 1480, 1, 6500, 1, 1, 1};
    for (int w = 0; w < 10; ++w) {
        EXPECT_EQ(controller.frames[w].address, words[w]);
        // The data is hexadecimal text, so 1200 arrives as 4B0.
        EXPECT_EQ(int(controller.frames[w].data.toUInt(nullptr, 16)), first[w]) << words[w];
    }
    EXPECT_EQ(controller.ir.value(4700), 401);
    EXPECT_EQ(controller.ir.value(4710), 3);
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Error 2 - L=400< 400mm  aL=90 - aR=90 - N=1")});
    const QStringList lines = protocolLines();
    EXPECT_EQ(lines[0], QStringLiteral("18.12.2026 08:30:00"));
    // Type 111 sends no status read, so the line has no value.
    EXPECT_EQ(lines[1], QStringLiteral("Machine status: "));
    EXPECT_EQ(lines[3], QStringLiteral("1 - L=1200 - aL=45 - aR=90 - N=1 - L2=1480 - LP=6500"));
    EXPECT_EQ(lines[4], QStringLiteral("3 - L=401 - aL=90 - aR=90 - N=1 - L2=1480 - LP=6500"));
    EXPECT_EQ(lines.size(), 7);
}

TEST_F(OmronRunTest, KabanReadyCheck)
{
    ASSERT_TRUE(load(omronPlan(111, {bar(1, {piece(1200, 45, 90), piece(900, 45, 90)})})));
    // With this setting at 1 the run reads IR 4711 before each group. The test above leaves it out
    // and sees writes only.
    host.settings.insert(QStringLiteral("SkipKabanCheck"), 1);
    // the controller takes a group two reads after it was handed over
    int reads = 0;
    // The last write of a group leaves 1 in 4711, and a 2 from the controller says it may be
    // overwritten. The 2 appears on each second read, so two groups cost 2 + 10 + 2 + 10 frames.
    controller.onFrame = [&](int i) {
        const auto& f = controller.frames[i];
        if (f.op == "RR" && ++reads % 2 == 0)
            controller.ir[4711] = 2;
    };
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    EXPECT_EQ(controller.frames.size(), 2 + 10 + 2 + 10);

    // a controller that never takes the group: eleven reads, then the end
    controller.frames.clear();
    controller.onFrame = nullptr;
    controller.ir[4711] = 1;
    model->selectBar(0);
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(controller.frames.size(), 11);
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Communicaton error - Read_Ir 1")});
    EXPECT_EQ(protocolLines()[3], QStringLiteral("Communicaton error - Read_Ir 1"));

    // a controller that does not answer the ready reads: each failed read
    // is logged, then the run ends as above
    controller.frames.clear();
    host.log.clear();
    controller.act = [](int, const OmronController::Frame& f) {
        return f.op == "RR" ? OmronController::Silent : OmronController::Reply;
    };
    // Each unanswered try has to wait until its reply time runs out, and 11 reads of three tries
    // make 33 waits. The small margin keeps them short.
    model->timings.hostLink.replyMarginMs = 20;
    model->selectBar(0);
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(controller.frames.size(), 11 * 3);
    // The log gets one line for each read, not for each try, and the closing line makes it 12.
    ASSERT_EQ(host.log.size(), 12) << host.log.join(u'\n').toStdString();
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(host.log[i].startsWith(QStringLiteral("Communicaton error - Read_Ir - @00RR4711"))) << host.log[i].toStdString();
    EXPECT_EQ(host.log[11], QStringLiteral("Communicaton error - Read_Ir 1"));
}

TEST_F(OmronRunTest, NoEventPumpingTheProbeFiresBetweenFramesNeverInsideAHandler)
{
    ASSERT_TRUE(load(omronPlan(111, {bar(1, {piece(1200, 45, 90), piece(900, 45, 90)})})));
    controller.delayMs = 5;  // a slow saw
    int ticks = 0;
    int insideHandler = 0;
    QTimer probe;
    // A timer with interval 0 fires when the event loop has no other events to handle. A tick
    // between two frames therefore shows that the run returned to the loop instead of blocking it.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;
        if (model->hostLink() && model->hostLink()->inHandler())
            ++insideHandler;
    });
    QList<int> ticksAtFrame;
    controller.onFrame = [&](int) { ticksAtFrame << ticks; };
    probe.start();
    model->Command3_Click();
    ASSERT_TRUE(waitForRun());
    probe.stop();
    ASSERT_EQ(ticksAtFrame.size(), 20);
    for (int i = 1; i < ticksAtFrame.size(); ++i)
        EXPECT_GT(ticksAtFrame[i], ticksAtFrame[i - 1]) << "no probe tick before frame " << i;
    // A handler that started an event loop of its own would let the probe fire while inHandler()
    // is true.
    EXPECT_EQ(insideHandler, 0);
}

}  // namespace
}  // namespace vx::cutting_test

#include "cutting_fixture.h"
#include "pty_peer.h"

#include "production/cutting_manager/cutting_manager_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using namespace vx::production;

namespace vx::cutting_test {
namespace {

using CuttingManagerWidget = CuttingFixture;

// A cutting manager on a Dovir plan of one bar of the given pieces, its
// port a pseudo-terminal with a saw that confirms, the waits short.
class DovirWidget : public CuttingFixture {
protected:
    void SetUp() override
    {
        CuttingFixture::SetUp();
        ASSERT_TRUE(peer.ok());
    }
    // The caller owns the window; *host is the window's host.
    CutingManager* openDovir(const QStringList& pieces, FakeHost** host)
    {
        PlanText p;
        p.profiles = {QStringLiteral("1234(9016) Frame")};
        p.bars = {barLine(1, p.profiles[0], 6000, 120, pieces)};
        p.machine = {QStringLiteral("MachineType=3")};
        const QString path = writePlan(p);
        auto owned = std::make_unique<FakeHost>();
        *host = owned.get();
        owned->folder = dir.path();
        owned->settings = {{QStringLiteral("SerialPort1"), peer.slavePath()}, {QStringLiteral("Dovir_ChInt"), 1},
                           {QStringLiteral("Dovir_PieInt"), 1}, {QStringLiteral("Dovir_Start_code_int"), 1},
                           {QStringLiteral("Wait_Maxer"), 1000}};
        auto* w = new CutingManager(std::move(owned), QString());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->openPlan(path, QStringLiteral("plan.opt"));
        w->show();
        return w;
    }
    // Until the transmission has ended (a minute at most).
    static void waitForTheRunsEnd(CutingManager& w)
    {
        QEventLoop loop;
        QObject::connect(&w.model(), &CuttingManagerModel::runFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (w.model().SendMode())
            loop.exec();
    }

    PtyPeer peer;
    DovirSaw saw{peer};
};

TEST_F(DovirWidget, ClosingWaitsForTheRunningTransmission)
{
    FakeHost* host = nullptr;
    auto* w = openDovir({piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)}, &host);
    FakeHost& h = *host;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("T%1:1(plan.opt) > DOVIR").arg(QLatin1String(kCutingManager)));
    EXPECT_EQ(w->barList()->count(), 1);

    w->transmitButton()->click();
    ASSERT_TRUE(w->model().SendMode());
    EXPECT_FALSE(w->barList()->isEnabled());
    EXPECT_EQ(w->transmitButton()->text(), QStringLiteral("T%1:13").arg(QLatin1String(kCutingManager)));
    // the close asks the run to stop and waits for its end
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    waitForTheRunsEnd(*w);
    EXPECT_FALSE(w->model().SendMode());
    EXPECT_FALSE(w->isVisible());
    // stopped before the closing telegram: no record
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
    EXPECT_EQ(h.log, QStringList());
    delete w;
}

// A whole Dovir transmission clicked on Transmit: the window shows the
// position of the character just sent as it goes, from 0 at the start to
// the closing telegram's last, the send box each character as it goes out,
// and the number of the last piece sent.
TEST_F(DovirWidget, ATransmissionShowsTheCharacterJustSent)
{
    FakeHost* host = nullptr;
    const std::unique_ptr<CutingManager> window(openDovir({piece(1273, 45, 30), piece(1437, 45, 45)}, &host));
    CutingManager& w = *window;
    FakeHost& h = *host;
    auto* position = w.findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(position->isVisible());

    w.transmitButton()->click();
    ASSERT_TRUE(w.model().SendMode());
    EXPECT_EQ(position->text(), QStringLiteral("0"));
    auto* send = w.findChild<QPlainTextEdit*>(QStringLiteral("Text4"));
    ASSERT_NE(send, nullptr);
    // Sampled while the run goes: some telegram is seen part-way, in the
    // position and in the send box's last line.
    QSet<QString> seen;
    QStringList partWay;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, &sample, [&] {
        const QString p = position->text();
        seen << p;
        QString last = send->toPlainText().section(u'\n', -1);
        last.remove(u'\r');
        if (p.toInt() >= 1 && p.toInt() < 73)
            partWay << p + u'=' + QString::number(last.size());
    });
    sample.start(0);
    waitForTheRunsEnd(w);
    sample.stop();
    ASSERT_FALSE(w.model().SendMode());
    EXPECT_EQ(h.log, QStringList());
    EXPECT_EQ(position->text(), QStringLiteral("73"));
    seen.remove(QStringLiteral("0"));
    seen.remove(QStringLiteral("73"));
    EXPECT_FALSE(seen.isEmpty());
    for (const QString& s : seen)
        EXPECT_TRUE(s.toInt() >= 1 && s.toInt() < 73) << s.toStdString();
    ASSERT_FALSE(partWay.isEmpty());
    for (const QString& pair : partWay)
        EXPECT_EQ(pair.section(u'=', 0, 0), pair.section(u'=', 1, 1));
    EXPECT_TRUE(send->toPlainText().contains(QStringLiteral("0001127301234        4590")));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("CoPieces"))->text(), QStringLiteral("2"));
}

// The Dovir boxes: what the user typed or ticked stays when the window
// refreshes for another bar, the saved ASCII mode is shown, the frames and
// logs carry their texts, and without tool tips only the sign button has one.
TEST_F(CuttingManagerWidget, DovirBoxesKeepWhatIsTypedAndTakeTheirTexts)
{
    PlanText p;
    p.profiles = {QStringLiteral("1234(9016) Frame")};
    p.bars = {barLine(1, p.profiles[0], 6000, 120, {piece(1273, 45, 30), piece(1437, 45, 45)}),
              barLine(2, p.profiles[0], 6000, 310, {piece(2273, 90, 90)})};
    p.machine = {QStringLiteral("MachineType=3")};
    const QString path = writePlan(p);

    auto owned = std::make_unique<FakeHost>();
    FakeHost& h = *owned;
    h.folder = dir.path();
    h.settings = {{QStringLiteral("Dovir_Ascii"), 1}, {QStringLiteral("Show tooltips"), 0}};
    CutingManager w(std::move(owned), QString());
    w.openPlan(path, QStringLiteral("plan.opt"));
    w.show();
    ASSERT_EQ(w.barList()->count(), 2);
    auto text = [](int n) { return QStringLiteral("T%1:%2").arg(QLatin1String(kCutingManager)).arg(n); };

    auto* ascii = w.findChild<QCheckBox*>(QStringLiteral("Check1_viMode"));
    ASSERT_NE(ascii, nullptr);
    EXPECT_TRUE(ascii->isChecked());
    for (const char* name : {"Com_Print_Wo", "ListPriD", "List1"}) {
        auto* c = w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->toolTip(), QString()) << name;
    }
    // the layout switch shows only a sign: its tip stays
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Image1"))->toolTip(), text(7));
    auto* times = w.findChild<QGroupBox*>(QStringLiteral("Frame2"));
    auto* codes = w.findChild<QGroupBox*>(QStringLiteral("Frame3"));
    EXPECT_TRUE(times && codes);
    EXPECT_EQ(times ? times->title() : QString(), text(34));
    EXPECT_EQ(codes ? codes->title() : QString(), text(35));
    QStringList labels;
    for (const QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(text(27)) && labels.contains(text(28))) << labels.join(u'|').toStdString();

    auto* wait = w.findChild<QLineEdit*>(QStringLiteral("Wait_Maxer"));
    auto* asFile = w.findChild<QCheckBox*>(QStringLiteral("Check_As_File"));
    ASSERT_TRUE(wait && asFile);
    EXPECT_EQ(wait->text(), QStringLiteral("500"));
    wait->selectAll();
    for (QChar c : QStringLiteral("750")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(wait, &key);
    }
    asFile->click();
    ascii->click();
    w.barList()->setCurrentRow(1);
    ASSERT_EQ(w.model().barIndex(), 1);
    EXPECT_EQ(wait->text(), QStringLiteral("750"));
    EXPECT_TRUE(asFile->isChecked());
    EXPECT_FALSE(ascii->isChecked());
    EXPECT_EQ(w.model().dovir.waitMaxer, QStringLiteral("750"));
    EXPECT_TRUE(w.model().checkAsFile);
}

}  // namespace
}  // namespace vx::cutting_test

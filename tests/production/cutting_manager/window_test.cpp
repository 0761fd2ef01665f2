#include "cutting_fixture.h"
#include "pty_peer.h"

#include "production/cutting_manager/cutting_manager_window.h"

#include <QListWidget>
#include <QPushButton>

using namespace vx::production;

namespace vx::cutting_test {
namespace {

using CuttingManagerWidget = CuttingFixture;

TEST_F(CuttingManagerWidget, ClosingWaitsForTheRunningTransmission)
{
    PtyPeer peer;
    ASSERT_TRUE(peer.ok());
    DovirSaw saw(peer);
    PlanText p;
    p.profiles = {QStringLiteral("1234(9016) Frame")};
    p.bars = {barLine(1, p.profiles[0], 6000, 120, {piece(1234, 45, 30), piece(800, 45, 30), piece(900, 45, 30)})};
    p.machine = {QStringLiteral("MachineType=3")};
    const QString path = writePlan(p);

    auto owned = std::make_unique<FakeHost>();
    FakeHost& h = *owned;
    h.folder = dir.path();
    h.settings = {{QStringLiteral("SerialPort1"), peer.slavePath()}, {QStringLiteral("Dovir_ChInt"), 1},
                  {QStringLiteral("Dovir_PieInt"), 1}, {QStringLiteral("Dovir_Start_code_int"), 1},
                  {QStringLiteral("Wait_Maxer"), 1000}};
    auto* w = new CutingManager(std::move(owned), QString());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->openPlan(path, QStringLiteral("plan.opt"));
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("T%1:1(plan.opt) > DOVIR").arg(QLatin1String(kCutingManager)));
    EXPECT_EQ(w->barList()->count(), 1);

    w->transmitButton()->click();
    ASSERT_TRUE(w->model().SendMode());
    EXPECT_FALSE(w->barList()->isEnabled());
    EXPECT_EQ(w->transmitButton()->text(), QStringLiteral("T%1:13").arg(QLatin1String(kCutingManager)));
    // the close asks the run to stop and waits for its end
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    QEventLoop loop;
    QObject::connect(&w->model(), &CuttingManagerModel::runFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (w->model().SendMode())
        loop.exec();
    EXPECT_FALSE(w->model().SendMode());
    EXPECT_FALSE(w->isVisible());
    // stopped before the closing telegram: no record
    EXPECT_TRUE(fileBytes(QStringLiteral("Util/LastDovirCom.txt")).isEmpty());
    EXPECT_EQ(h.log, QStringList());
    delete w;
}

}  // namespace
}  // namespace vx::cutting_test

// Module > Draw Operations on the demo catalogue's window: saved (so
// priced), then the frame's operation drawn over the picture.

#include "workstation_fixture.h"

#include "drawing/drawing_session.h"
#include "shell/main_form_model.h"

#include <QImage>

namespace vx::shell::test {
namespace {

class OperationsCommands : public WorkstationFixture {};

int bluePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(0, 0, 255);
    return n;
}

TEST_F(OperationsCommands, DrawOperationsSavesThenDrawsTheModulesOperations)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(71)));
    drawing::DrawingSession& s = session();
    int32_t frame = 0;
    for (auto& [id, e] : s.construction().rows)
        if (e.isFrame())
            frame = id;
    ASSERT_GT(frame, 0);
    // A hole for tool 12 (blue) on the frame's left side.
    s.construction().at(frame).MachineOperations = QStringLiteral("L;12;3;OPAD-300;0;0");
    s.redraw();
    const int before = bluePixels(s.image());
    // The menu commands follow "AssemblyLine" 2 at the start.
    program->window().model().menu().setEnabled(QStringLiteral("MnuModulDrawOperations"), true);
    program->window().model().runMenuCommand(QStringLiteral("MnuModulDrawOperations"));
    settle();
    EXPECT_GT(bluePixels(s.image()), before + 20);
    // The next redraw clears it.
    s.redraw();
    EXPECT_EQ(bluePixels(s.image()), before);
}

}  // namespace
}  // namespace vx::shell::test

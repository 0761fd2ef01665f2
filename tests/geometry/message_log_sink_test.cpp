/*
 * Feeds an engine error through an EngineLog whose sink is the program's message log, and checks
 * that one failure raises both error counts, adds one event row and reaches the debug form.
 */
#include "common/common_fixture.h"
#include "geometry/element_geometry.h"
#include "geometry/message_log_sink.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;

namespace {

TEST(MessageLogSink, EngineErrorsReachTheProgramsLogAndErrorCount)
{
    vx::test::CommonFixture common;
    GeometryContext ctx;
    ctx.module.width = 1000;
    ctx.module.height = 1000;
    ctx.log = EngineLog(messageLogSink(*common.log));
    Construction c;
    c.newModule(1000, 1000, {});
    Element orphan = c.at(1);
    orphan.Id = 2;
    orphan.Master_Id = 1;
    orphan.up_friend = 42;  // names no row
    c.put(orphan);
    // The lookup of row 42 fails inside this call, which logs the failure instead of throwing it.
    Calc_Cell(c, 2, false, ctx);
    EXPECT_EQ(common.state.ErrorCount, 1);
    EXPECT_EQ(ctx.log.ErrorCount, 1);
    EXPECT_EQ(common.eventRows(), 1);
    ASSERT_FALSE(common.log->debugForm().lines().isEmpty());
    EXPECT_TRUE(common.log->debugForm().lines().first().contains(
        QStringLiteral("Error Calc_Cell 2 - No current record")));
}

}  // namespace

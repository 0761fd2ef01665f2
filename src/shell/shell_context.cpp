#include "shell/shell_context.h"

#include "common/language_texts.h"

namespace vx::shell {

QString mainText(const ShellContext& ctx, int number)
{
    return vx::common::LangText(ctx.state, QStringLiteral("Main_form"), number);
}

}  // namespace vx::shell

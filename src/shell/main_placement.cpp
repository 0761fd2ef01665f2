#include "shell/main_placement.h"

#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::shell {

namespace {

// Every step of the placement stands alone: a failing one is skipped.
template <typename Fn>
void step(Fn&& fn)
{
    try {
        fn();
    } catch (...) {
    }
}

double readNumber(const CommonServices& s, const char* key, double def, double current)
{
    if (!s.getStatusSetting || !s.valNum)
        return current;
    const double v = s.valNum(s.getStatusSetting(QString::fromLatin1(key), QVariant(def)));
    // An unreadable overflowed number is no place to open a window at.
    return std::isfinite(v) ? v : def;
}

}  // namespace

MainPlacement LoadMainPlacement(const CommonServices& s)
{
    MainPlacement p;
    step([&] { p.left = readNumber(s, "VexlanLeft", 1, p.left); });
    step([&] { p.top = readNumber(s, "VexlanTop", 1, p.top); });
    step([&] { p.height = readNumber(s, "VexlanHeight", 9500, p.height); });
    step([&] { p.width = readNumber(s, "VexlanWidth", 11500, p.width); });
    if (p.left < 0)
        p.left = 1;
    if (p.top < 0)
        p.top = 1;

    int state = 0;
    step([&] {
        if (s.getStatusSetting && s.valNum)
            state = vb::CInt(s.valNum(s.getStatusSetting(QStringLiteral("VexlanWinState"), QVariant(0))));
    });
    if (state == WindowMinimized) {
        // Closed while minimised: the stored place says nothing useful.
        p = MainPlacement();
    } else {
        p.windowState = state;
    }
    // A stored maximised state is not restored either.
    p.windowState = WindowNormal;
    return p;
}

void SaveMainPlacement(const CommonServices& s, const MainPlacement& p)
{
    if (!s.saveStatusSetting)
        return;
    // Stored as single precision, as the window's own measures were.
    auto single = [](double v) { return QVariant(double(float(v))); };
    step([&] { s.saveStatusSetting(QStringLiteral("VexlanLeft"), single(p.left)); });
    step([&] { s.saveStatusSetting(QStringLiteral("VexlanTop"), single(p.top)); });
    step([&] { s.saveStatusSetting(QStringLiteral("VexlanHeight"), single(p.height)); });
    step([&] { s.saveStatusSetting(QStringLiteral("VexlanWidth"), single(p.width)); });
    step([&] { s.saveStatusSetting(QStringLiteral("VexlanWinState"), QVariant(int(p.windowState))); });
}

}  // namespace vx::shell

#include "converter/value_lines.h"

namespace vx::converter {

namespace {

struct Distance {
    const char* key;
    bool negated;
};

// dist_u, dist_b, dist_l, dist_r of each wing and door leaf.
struct WingDistances {
    ValueKind kind;
    Distance u, b, l, r;
};

const WingDistances kWingDistances[] = {
    {ValueKind::Wing, {"dist_h_w", false}, {"dist_h_w", false}, {"dist_l_w", false}, {"dist_l_w", false}},
    {ValueKind::DoubleWingLeft, {"dist_h_w2", false}, {"dist_h_w2", false}, {"dist_l_w2", false}, {"dist_m_w2", true}},
    {ValueKind::DoubleWingRight, {"dist_h_w2", false}, {"dist_h_w2", false}, {"dist_m_w2", true}, {"dist_l_w2", false}},
    {ValueKind::Door, {"dist_h_d", false}, {"dist2bottom", true}, {"dist_l_d", false}, {"dist_l_d", false}},
    {ValueKind::DoubleDoorLeft, {"dist_h_d2", false}, {"dist2bottom", true}, {"dist_l_d2", false}, {"dist_m_d2", true}},
    {ValueKind::DoubleDoorRight, {"dist_h_d2", false}, {"dist2bottom", true}, {"dist_m_d2", true}, {"dist_l_d2", false}},
    {ValueKind::SlideWing, {"dist_h_sw", false}, {"dist_h_sw", false}, {"dist_l_sw", false}, {"dist_l_sw", false}},
};

}  // namespace

QStringList valueLines(ValueKind kind, const ValueSource& source)
{
    auto v = [&](const char* key) { return source.value(key); };
    switch (kind) {
    case ValueKind::Frame:
        return {"pl=" + v("pl_frame"), "nodesoverlap=" + v("nodesoverlap"), "pl_mr=" + v("pl_frame_medial_result")};
    case ValueKind::Beam:
        return {"pl=" + v("pl_t"), "nodesoverlap=" + v("nodesoverlap"), "pl_mr=" + v("pl_t_medial_result")};
    case ValueKind::Cell:
        return {"dist_h_gl=" + v("dist_h_gl"), "dist_l_gl=" + v("dist_l_gl")};
    default:
        break;
    }
    for (const WingDistances& w : kWingDistances) {
        if (w.kind != kind)
            continue;
        auto d = [&](const Distance& x) { return x.negated ? source.negated(x.key) : source.value(x.key); };
        return {"pl=" + v("pl_wing"),
                "dist_u=" + d(w.u),
                "dist_b=" + d(w.b),
                "dist_l=" + d(w.l),
                "dist_r=" + d(w.r),
                "Assembly_Use_Rabbet=" + v("assembly_use_rabbet"),
                "nodesoverlap=" + v("nodesoverlap"),
                "pl_mr=" + v("pl_wing_medial_result")};
    }
    return {};
}

}  // namespace vx::converter

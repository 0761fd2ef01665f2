#include "drawing/offer_preview.h"

#include "drawing/opening_symbols.h"
#include "model/stored_module_db.h"

#include <stdexcept>

namespace vx::drawing {

using model::Element;

namespace {

// Draws one module's sketch: picture point = k * module point + (0, top),
// then shifted to the target's origin.
class Sketch {
public:
    Sketch(DrawTarget& t, const model::StoredModule& m, double k, double top, QPointF origin)
        : m_t(t), m_m(m), m_k(k), m_top(top), m_origin(origin) {}

    void line(double x1, double y1, double x2, double y2)
    {
        m_t.line(x(x1), y(y1), x(x2), y(y2), kBlack);
    }
    void arc(int corner, double r, double start, double end)
    {
        const model::ModulCorner& mc = m_m.shape.corners[size_t(corner)];
        m_t.arc(x(mc.rx), y(mc.ry), r * m_k, start, end, kBlack);
    }

    // Cut or arc at each corner, outer then (when it has the same kind) inner.
    void corners(const Element& o, const Element* i)
    {
        for (int k : {model::UpLeft, model::UpRight, model::DownLeft, model::DownRight}) {
            const model::ElementCorner& oc = o.corner[size_t(k)];
            if (oc.command == 1) {
                line(oc.x1, oc.y1, oc.x2, oc.y2);
                if (i && i->corner[size_t(k)].command == 1) {
                    const model::ElementCorner& ic = i->corner[size_t(k)];
                    line(ic.x1, ic.y1, ic.x2, ic.y2);
                }
            } else if (oc.command == 2) {
                arc(k, oc.r, oc.alpha1, oc.alpha2);
                if (i && i->corner[size_t(k)].command == 2) {
                    const model::ElementCorner& ic = i->corner[size_t(k)];
                    arc(k, ic.r, ic.alpha1, ic.alpha2);
                }
            }
        }
    }

    struct SideEnds {
        double x1, y1, x2, y2;
        int firstCorner, secondCorner;
    };
    static SideEnds side(const Element& e, int s)
    {
        switch (s) {
        case 0: return {e.Real_x_up, e.Left_Y1, e.Real_x_up, e.Left_Y2, model::DownLeft, model::UpLeft};
        case 1: return {e.Real_x_down, e.Right_Y1, e.Real_x_down, e.Right_Y2, model::UpRight, model::DownRight};
        case 2: return {e.Up_X1, e.Real_y_up, e.Up_X2, e.Real_y_up, model::UpLeft, model::UpRight};
        default: return {e.Down_X1, e.Real_y_down, e.Down_X2, e.Real_y_down, model::DownRight, model::DownLeft};
        }
    }
    static int16_t command(const Element& e, int s)
    {
        switch (s) {
        case 0: return e.Left_command;
        case 1: return e.Right_command;
        case 2: return e.Up_command;
        default: return e.Down_command;
        }
    }

    // Left, right, top, bottom: the outer side, the inner one and the joints.
    void sides(const Element& o, const Element* i)
    {
        for (int s = 0; s < 4; ++s) {
            if (command(o, s) != 1)
                continue;
            const SideEnds a = side(o, s);
            line(a.x1, a.y1, a.x2, a.y2);
            if (!i || command(*i, s) != 1)
                continue;
            const SideEnds b = side(*i, s);
            line(b.x1, b.y1, b.x2, b.y2);
            joint(o.corner[size_t(a.firstCorner)], a.x1, a.y1, b.x1, b.y1);
            joint(o.corner[size_t(a.secondCorner)], a.x2, a.y2, b.x2, b.y2);
        }
    }

    void beam(const Element& e)
    {
        if (e.isHorizontalBeam()) {
            if (e.Up_command == 1)
                line(e.Up_X1, e.Real_y_up, e.Up_X2, e.Real_y_up);
            if (e.Down_command == 1)
                line(e.Down_X1, e.Real_y_down, e.Down_X2, e.Real_y_down);
        } else if (e.isVerticalBeam()) {
            if (e.Left_command == 1)
                line(e.Real_x_up, e.Left_Y1, e.Real_x_up, e.Left_Y2);
            if (e.Right_command == 1)
                line(e.Real_x_down, e.Right_Y1, e.Real_x_down, e.Right_Y2);
        }
    }

private:
    void joint(const model::ElementCorner& c, double xo, double yo, double xi, double yi)
    {
        // A cut or rounded corner always gets the diagonal.
        if (c.corner_typ == 0 || c.command != 0)
            line(xo, yo, xi, yi);
        else if (c.corner_typ == 1)
            line(xo, yi, xi, yi);
        else if (c.corner_typ == 2)
            line(xi, yo, xi, yi);
    }
    double x(double v) const { return v * m_k + m_origin.x(); }
    double y(double v) const { return v * m_k + m_top + m_origin.y(); }

    DrawTarget& m_t;
    const model::StoredModule& m_m;
    double m_k, m_top;
    QPointF m_origin;
};

// A frame needs its inner row only when one of its corners or sides asks
// for the inner contour.
bool needsInner(const Element& o)
{
    for (const auto& c : o.corner)
        if (c.command == 1 || c.command == 2)
            return true;
    return o.Up_command == 1 || o.Down_command == 1 || o.Left_command == 1 || o.Right_command == 1;
}

}  // namespace

void OfferPreview::Preview_Modul(double top, int32_t offerId, int32_t modulId)
{
    try {
        const model::StoredModule m = model::loadStoredModule(m_db, offerId, modulId);
        if (m.shape.width <= 0 || m.shape.height <= 0)
            throw std::runtime_error(QStringLiteral("Module %1/%2 has no size (%3 x %4)")
                                         .arg(offerId)
                                         .arg(modulId)
                                         .arg(m.shape.width)
                                         .arg(m.shape.height)
                                         .toStdString());
        const double W = m_picture.size().width();
        const double k = double(m.shape.width) / m.shape.height > 1 ? W * 0.8 / m.shape.width
                                                                     : W * 0.8 / m.shape.height;
        Sketch sketch(m_picture, m, k, top, m_origin);
        LineTargets targets;
        targets.preview = &m_picture;
        for (const auto& [id, e] : m.construction.rows) {
            if (e.Typ == model::TypFrame) {
                const Element* inner = m.construction.find(id + 1);
                if (!inner && needsInner(e))
                    throw std::runtime_error(QStringLiteral("The inner cell of frame %1 is missing").arg(id).toStdString());
                sketch.corners(e, inner);
                sketch.sides(e, inner);
                if (e.subtyp != model::SubFrame)
                    Visu_Opening(m.construction, id, kBlack, 2, k, m_origin.x(), top + m_origin.y(), targets, m_log);
            } else if (e.Typ == model::TypBeam) {
                sketch.beam(e);
            } else if (id == 1) {
                sketch.corners(e, nullptr);
                sketch.sides(e, nullptr);
            }
        }
        m_picture.text(100 + m_origin.x(), top + W - 300 + m_origin.y(),
                       QString::number(offerId) + u'/' + QString::number(modulId), kBlack);
        m_picture.line(-50 + m_origin.x(), top + W - 100 + m_origin.y(), W + m_origin.x(), top + W - 100 + m_origin.y(),
                       kBlack);
        m_picture.flush();
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error  Preview_Modul: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
}

void OfferPreview::Preview_Offer(int32_t offerId)
{
    try {
        const QList<int32_t> modules = model::storedModuleIds(m_db, offerId);
        const int n = int(modules.size());
        // Told like any other failure of the strip, before anything changes.
        if (n == 0)
            throw std::runtime_error(QStringLiteral("Offer %1 has no modules").arg(offerId).toStdString());
        list.ids = QList<int32_t>(n + 1, 0);
        scroll.Min = 2;
        scroll.Max = n >= 2 ? 2 * n - 2 : 2;
        scroll.SmallChange = 1;
        scroll.LargeChange = 2;
        for (int i = 0; i < n; ++i) {
            const QSizeF size = m_picture.size();
            if (float((i + 1) * size.width()) > float(size.height()))
                m_picture.setSize(size.width(), size.height() + size.width());
            Preview_Modul(i * m_picture.size().width(), offerId, modules[i]);
            list.ids[i] = modules[i];
            list.count = int16_t(i + 1);
        }
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error Preview_Offer: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace vx::drawing

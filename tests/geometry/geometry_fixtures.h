#pragma once
// Test doubles for the geometry: a profile table standing in for the
// catalogue, a context that collects the log lines, and the elements and
// modules the geometry tests start from.

#include "geometry/geometry_context.h"
#include "model/construction_fixtures.h"

#include <QHash>
#include <vector>

namespace vx::test {

class TableProfiles : public geometry::ProfileLookup {
public:
    // Dim_in and Dim_out of a profile id; a colour in parentheses is ignored.
    void add(const QString& id, double dimIn, double dimOut)
    {
        geometry::ProfileRec r;
        r.Id = id;
        r.Dim_in = dimIn;
        r.Dim_out = dimOut;
        m_rows.insert(id, r);
    }
    geometry::ProfileRec Find_Profile(const QString& code, const geometry::ProfileRecs&,
                                      model::EngineLog& log) override
    {
        ++lookups;
        const QString id = code.section(u'(', 0, 0).trimmed();
        if (id.isEmpty())
            return {};
        auto it = m_rows.constFind(id);
        if (it == m_rows.constEnd()) {
            log.error(QStringLiteral("unknown profile ") + id);
            return {};
        }
        return *it;
    }
    int lookups = 0;

private:
    QHash<QString, geometry::ProfileRec> m_rows;
};

class TableCatalogue : public geometry::CatalogueLookup {
public:
    QHash<QString, geometry::OwnPriceInfo> glass, blinds, nets;
    QHash<QString, bool> sills;
    QHash<QString, double> beamPero;
    geometry::OwnPriceInfo IsBlindOwnPrice(const QString& code, model::EngineLog&) override
    {
        return blinds.value(code.section(u'(', 0, 0), {});
    }
    geometry::OwnPriceInfo IsMosquitoOwnPrice(const QString& code, model::EngineLog&) override
    {
        return nets.value(code.section(u'(', 0, 0), {});
    }
    geometry::OwnPriceInfo IsGlassOwnPrice(const QString& id, model::EngineLog&) override
    {
        return glass.value(id, {});
    }
    bool IsSillOwnPrice(const QString& code, model::EngineLog&) override { return sills.value(code); }
    double Standard_BeamPero(const QString& standard, model::EngineLog&) override
    {
        return beamPero.value(standard);
    }
};

struct GeometryFixture {
    TableCatalogue catalogue;
    TableProfiles profiles;
    std::vector<model::LogLine> lines;
    geometry::GeometryContext ctx;

    GeometryFixture(int32_t width, int32_t height)
    {
        ctx.module.width = width;
        ctx.module.height = height;
        ctx.profiles = &profiles;
        ctx.catalogue = &catalogue;
        ctx.langText = [](const QString& form, int id) {
            return QStringLiteral("[%1 %2]").arg(form).arg(id);
        };
        ctx.log = model::EngineLog([this](const model::LogLine& l) { lines.push_back(l); });
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& l : lines)
            out.append(l.text);
        return out;
    }
};

// One profile on every side and corner of a frame or wing.
inline void setProfiles(model::Element& e, const QString& code)
{
    e.Up_prof = e.Down_prof = e.Left_prof = e.Right_prof = code;
    for (auto& k : e.corner)
        k.prof = code;
}

// A plain cell with its real box, standing on its own.
inline model::Element plainCell(int32_t id, double x1, double y1, double x2, double y2,
                                const QString& variables = {})
{
    model::Element e;
    e.Id = id;
    e.Typ = model::TypCell;
    e.subtyp = model::SubCellPlain;
    e.Real_x_up = x1;
    e.Real_y_up = y1;
    e.Real_x_down = x2;
    e.Real_y_down = y2;
    e.Variables = variables;
    return e;
}

// The profiles of the two-wing window: frame 60 wide, mullion 80, wing 70,
// all inside their parent (Dim_out 0).
inline void addWindowProfiles(TableProfiles& profiles)
{
    profiles.add(QStringLiteral("F60"), 60, 0);
    profiles.add(QStringLiteral("M80"), 80, 0);
    profiles.add(QStringLiteral("W70"), 70, 0);
}

// The two-wing window with a mullion, module 2100 x 1400: frame 2 (F60) with
// its cell 3, mullion 4 (M80) at 700 between the fixed light 5 and the divided
// cell 6, brothers 7 and 10 with wings 8 and 11 (W70) divided at 1390.
inline model::Construction twoWingWindowWithMullion()
{
    model::Construction c;
    c.newModule(2100, 1400, {});
    setProfiles(c.at(placeFrame(c, 1, model::SubFrame)), QStringLiteral("F60"));
    const int32_t mullion = splitCell(c, 3, true, 700, QStringLiteral("M80"));
    c.at(mullion).up_friend = c.at(mullion).Down_friend = 3;
    placeWingGroup(c, 6, 2, model::SubWingDoubleFirst, 1);
    c.at(7).X_down = c.at(7).Real_x_down = 1390;  // the group's division point
    c.at(10).X_up = c.at(10).Real_x_up = 1390;
    for (int32_t wing : {8, 11})
        setProfiles(c.at(wing), QStringLiteral("W70"));
    return c;
}

}  // namespace vx::test

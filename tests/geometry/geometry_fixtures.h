#pragma once
// Test doubles for the geometry: a profile table standing in for the
// catalogue, and a context that collects the log lines.

#include "geometry/geometry_context.h"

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

}  // namespace vx::test

// The benchmarks' realistic modules: a frame divided by mullions and
// transoms into a grid of fields, a glazed wing in every field; 3 x 3 fields
// make about 50 elements, 8 x 8 about 300.
#pragma once

#include "geometry/geometry_context.h"
#include "model/construction_fixtures.h"

#include <QHash>

namespace vx::bench {

// The grid's three profiles: frame F60, mullion M80, wing W70.
class GridProfiles : public vx::geometry::ProfileLookup {
public:
    GridProfiles()
    {
        for (auto [id, dimIn] : {std::pair{"F60", 60.0}, std::pair{"M80", 80.0}, std::pair{"W70", 70.0}}) {
            vx::geometry::ProfileRec r;
            r.Id = QString::fromLatin1(id);
            r.Dim_in = dimIn;
            table.insert(r.Id, r);
        }
    }
    // Takes the part of the code before the first bracket as the id, so F60(PVC/WHITE) is looked
    // up as F60. A match among lastProfiles wins over the table; an unknown id gives a default
    // record, not an error.
    vx::geometry::ProfileRec Find_Profile(const QString& code, const vx::geometry::ProfileRecs& lastProfiles,
                                          vx::model::EngineLog&) override
    {
        const QString id = code.section(u'(', 0, 0).trimmed();
        for (const vx::geometry::ProfileRec& s : lastProfiles)
            if (!id.isEmpty() && s.Id == id)
                return s;
        return table.value(id);
    }
    QHash<QString, vx::geometry::ProfileRec> table;
};

struct GridStyle {
    QString frameColour;  // e.g. "(PVC/WHITE)" after the profile id
    QString wingColour;
    bool keyTexts = false;  // clearances and glass distances in Variables
    bool outOpen = false;   // the wings open outwards
};

// Gives the element one profile on its four sides and in its corners.
inline void setGridProfiles(vx::model::Element& e, const QString& code)
{
    e.Up_prof = e.Down_prof = e.Left_prof = e.Right_prof = code;
    for (auto& k : e.corner)
        k.prof = code;
}

// Divides the frame into columns first and each column into rows after that, then puts a glazed
// wing in every field.
inline vx::model::Construction gridModule(int columns, int rows, double width, double height,
                                          const GridStyle& style = {})
{
    using namespace vx::model;
    Construction c;
    c.newModule(width, height, {});
    const QString frameCode = QStringLiteral("F60") + style.frameColour;
    const QString beamCode = QStringLiteral("M80") + style.frameColour;
    const QString wingCode = QStringLiteral("W70") + style.wingColour;
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame);
    setGridProfiles(c.at(frame), frameCode);
    if (style.keyTexts)
        c.at(frame).Variables = QStringLiteral("Pl=3");
    QList<int32_t> columnCells;
    // The element numbers rest on the order in which the fixtures add elements: the cell of a
    // frame or wing follows it at once, and a split gives the beam, then its two parts at beam + 1
    // and beam + 2.
    int32_t rest = frame + 1;
    for (int i = 1; i < columns; ++i) {
        // Positions are measured from the module's edge, not from the cell: three columns over
        // 2400 put the mullions at 800 and 1600. The second part is what the next split divides.
        const int32_t beam = vx::test::splitCell(c, rest, true, width * i / columns, beamCode);
        columnCells.append(beam + 1);
        rest = beam + 2;
    }
    columnCells.append(rest);
    auto glaze = [&](int32_t field, bool keyTexts) {
        const int32_t wing = vx::test::placeFrame(c, field, SubWingSingle);
        setGridProfiles(c.at(wing), wingCode);
        c.at(wing + 1).Fill = QStringLiteral("4-16-4");
        c.at(wing + 1).Out_open_flag = style.outOpen;
        if (keyTexts) {
            c.at(wing).Variables = QStringLiteral("Pl=3\r\ndist_u=-5\r\ndist_b=-5");
            c.at(wing + 1).Variables = QStringLiteral("dist_h_gl=10\r\ndist_l_gl=10");
        }
    };
    for (int32_t column : columnCells) {
        int32_t cell = column;
        for (int j = 1; j < rows; ++j) {
            const int32_t beam = vx::test::splitCell(c, cell, false, height * j / rows, beamCode);
            // The upper part is finished and gets its wing; the lower one is divided further.
            glaze(beam + 1, style.keyTexts);
            cell = beam + 2;
        }
        // The last field of a column gets no key texts, whatever the style says: with three rows
        // the upper two carry them.
        glaze(cell, false);
    }
    return c;
}

}  // namespace vx::bench

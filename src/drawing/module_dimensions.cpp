#include "drawing/module_dimensions.h"

#include "common/val_num.h"
#include "drawing/draw_form_model.h"
#include "drawing/new_module.h"
#include "geometry/geometry_context.h"
#include "model/command_runner.h"
#include "formula/formula.h"

#include <optional>

namespace vx::drawing {

namespace {

const QString kHead = QStringLiteral("Error  Modul_dimensions_form  OK_Command_Click - ");

QString numberText(double v, QChar sep)
{
    QString t = QString::number(v, 'g', 15);
    if (sep != u'.')
        t.replace(u'.', sep);
    return t;
}

}  // namespace

void ModulDimensionsModel::load(const model::ModuleShape& shape, QChar sep)
{
    X_Dim = QString::number(shape.width);
    Y_Dim = QString::number(shape.height);
    for (int k = 0; k < 4; ++k) {
        const model::ModulCorner& c = shape.corners[size_t(k)];
        legs[size_t(k)] = {numberText(c.x, sep), numberText(c.y, sep)};
        cornerVisible[size_t(k)] = c.corner_typ != model::CornerSquare;
    }
}

bool ModulDimensionsModel::OK_Command_Click(model::CommandRunner& runner, geometry::GeometryContext& geo,
                                            const std::function<void(const QString&)>& logError)
{
    auto refuse = [&](const QString& why) {
        if (logError)
            logError(kHead + why);
        return false;
    };
    m_refused = -1;
    // A size the evaluator cannot read is refused with what it found, its box taking the typing again.
    double w = 0, h = 0;
    for (const auto& [text, value, box] : {std::tuple{&X_Dim, &w, kWidthBox}, std::tuple{&Y_Dim, &h, kHeightBox}}) {
        pricing::FormulaMessages messages;
        *value = pricing::evaluateFormula(*text, pricing::Formula_Vars{}, geo.decimalSeparator, &messages);
        if (!messages.isEmpty()) {
            m_refused = box;
            return refuse(QStringLiteral("a size is no number: ") +
                          pricing::formulaRefusalText(messages, *text, [&geo](const QString& form, int n) {
                              return geo.text(form, n);
                          }));
        }
    }
    // Whole millimetres, by New Module's rule and with its message.
    const std::optional<int32_t> width = wholeNumberAtLeastOne(w), height = wholeNumberAtLeastOne(h);
    if (!width || !height) {
        m_refused = !width ? kWidthBox : kHeightBox;
        if (logError)
            logError(wholeNumbersRefusal([&geo](int n) { return geo.text(QLatin1String(kNewModuleForm), n); },
                                         !width, !height));
        return false;
    }
    const int32_t rw = *width, rh = *height;
    std::array<std::array<double, 2>, 4> typed{};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j) {
            typed[size_t(k)][size_t(j)] = common::ValNum(QVariant(legs[size_t(k)][size_t(j)]));
            if (typed[size_t(k)][size_t(j)] < 0) {
                m_refused = kFirstLegBox + 2 * k + j;
                return refuse(QStringLiteral("a corner leg is below 0"));
            }
        }
    int sizeBox = -1;  // the size a lack of room refuses
    const bool ok = runner.run(QStringLiteral("OK_Command_Click"), [&](model::ConstructionEditor& ed) {
        model::EditState& st = ed.state();
        sizeBox = st.shape.width != w ? kWidthBox : st.shape.height != h ? kHeightBox : -1;
        if (st.shape.width != w || st.shape.height != h) {
            st.shape.width = rw;
            st.shape.height = rh;
            model::Element& root = st.c.at(1);
            root.X_down = root.X_up + rw;
            root.Y_down = root.Y_up + rh;
            // The corners again with their legs, for the new edges.
            for (int k = 0; k < 4; ++k) {
                const model::ModulCorner& c = st.shape.corners[size_t(k)];
                const auto& [x, y] = typed[size_t(k)];
                if (c.corner_typ == model::CornerArc)
                    ed.Arc_Corner_Add(x, y, 9 + k);
                else if (c.corner_typ != model::CornerSquare || (x != 0 && y != 0))
                    ed.Cut_Corner_Add(x, y, 9 + k);
            }
        }
        for (int k = 0; k < 4; ++k) {
            const model::ModulCorner& c = st.shape.corners[size_t(k)];
            const auto& [x, y] = typed[size_t(k)];
            if (x == c.x && y == c.y)
                continue;
            if (x != 0 && y != 0) {
                if (c.corner_typ == model::CornerArc)
                    ed.Arc_Corner_Add(x, y, 9 + k);
                else
                    ed.Cut_Corner_Add(x, y, 9 + k);
            } else {
                ed.Corner_Remove(9 + k);
            }
        }
        refuseNoRoom(st, geo, kHead);
    });
    if (ok) {
        X_Dim = numberText(w, u'.');
        Y_Dim = numberText(h, u'.');
    } else {
        m_refused = sizeBox;
    }
    return ok;
}

}  // namespace vx::drawing

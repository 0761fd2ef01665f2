#pragma once
// The module dimensions dialog's logic: the module's width, height and the
// legs of its four outline corners as texts, read from the module when the
// dialog is shown or the module changes, and applied as one editing command.

#include <QString>
#include <array>
#include <functional>

namespace vx::model {
class CommandRunner;
struct ModuleShape;
}
namespace vx::geometry {
struct GeometryContext;
}

namespace vx::drawing {

class ModulDimensionsModel {
public:
    QString X_Dim, Y_Dim;
    // Corner legs in the order up-left, up-right, down-left, down-right: x, y.
    std::array<std::array<QString, 2>, 4> legs;
    std::array<bool, 4> cornerVisible{};

    // Form_Load: the fields from the module's size and corners.
    void load(const model::ModuleShape& shape, QChar decimalSeparator = u'.');

    // OK_Command_Click: one command (one undo step when anything changed).
    // A size of 0 or less, a negative leg or a size leaving an element no
    // room is refused before anything changes. False when refused or failed
    // (logged); afterwards the fields show the module as it stands.
    bool OK_Command_Click(model::CommandRunner& runner, geometry::GeometryContext& geo,
                          const std::function<void(const QString&)>& logError);
    // The box the last OK refused: kWidthBox, kHeightBox, or kFirstLegBox +
    // 2 * corner + leg; -1 when it refused none.
    static constexpr int kWidthBox = 0, kHeightBox = 1, kFirstLegBox = 2;
    int refusedBox() const { return m_refused; }

private:
    int m_refused = -1;
};

}  // namespace vx::drawing

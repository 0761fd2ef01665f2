#pragma once
// What a property window reads and calls around it: the construction being
// edited, the command runner its saves go through, the drawing's selection,
// the language texts and the program's current offer and module.

#include "model/working_table.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vx::model {
class CommandRunner;
struct BlindRecord;
}
namespace vx::geometry {
struct GeometryContext;
}

namespace vx::properties {

struct PropertyContext {
    model::Construction* construction = nullptr;
    model::CommandRunner* runner = nullptr;
    const QString* SelectedIds = nullptr;  // "(5)(9)"
    // LangText(form, number, suffix)
    std::function<QString(const QString&, int, const QString&)> langText;
    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    QString CurAction;  // the action text of the save running now
    bool showTooltips = true;
    // The cut length of a beam (BeamDim's length); none: the outline list
    // shows no length.
    std::function<double(int32_t)> beamLength;
    // The edge names of outlines (OutlineTexts, 8 of them).
    QStringList OutlineTexts;

    // The cell window's surroundings.
    geometry::GeometryContext* geometry = nullptr;  // size changes of a cell
    // The outline texts of a cell and of its glass (L, H and the lines).
    std::function<QString(int32_t)> cellOutline;
    std::function<QString(int32_t)> glassOutline;
    // A glass pack of the glazing catalogue: found, its Variables and accessories.
    struct GlassPack {
        bool found = false;
        QString Variables, accessories;
    };
    std::function<GlassPack(const QString&)> glassPack;
    // A blind of the catalogue: found, its Name and accessories.
    struct BlindInfo {
        bool found = false;
        QString Name, accessories;
    };
    std::function<BlindInfo(const QString&)> blindInfo;
    // Writes a cell's blind into every ordinary cell of its group, on the
    // rows being saved.
    std::function<void(model::Construction&, const model::BlindRecord&)> blindsAddSel;
    // A warning with its code (1004 blind, 1008 glass pack).
    std::function<void(int code, const QString&)> warn;
};

// The rows of the selection text, in ascending Id order.
QList<int32_t> selectedRows(const model::Construction& c, const QString& selectedIds);

}  // namespace vx::properties

#pragma once
// What a property window reads and calls around it: the construction being
// edited, the command runner its saves go through, the drawing's selection,
// the language texts and the program's current offer and module.

#include "model/addon_commands.h"
#include "model/working_table.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace vx::model {
class CommandRunner;
struct BlindRecord;
}
namespace vx::geometry {
struct GeometryContext;
}
namespace vx::standards::menus {
class Menu_form;
}

namespace vx::properties {

struct PropertyContext {
    model::Construction* construction = nullptr;
    model::CommandRunner* runner = nullptr;
    const QString* SelectedIds = nullptr;  // "(5)(9)"
    // LangText(form, number, suffix)
    std::function<QString(const QString&, int, const QString&)> langText;
    // The program's one menu service: the settings and delete menus of the
    // trees pop through it. None: the trees pop no menu.
    standards::menus::Menu_form* menus = nullptr;
    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    // The program's action text (CurAction): an OK names itself in it while
    // it stores, so that the event-log rows written meanwhile carry it.
    QString* CurAction = nullptr;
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
    // A glass pack of the glazing catalogue: found, its Variables and
    // accessories; a catalogue that cannot be read throws.
    struct GlassPack {
        bool found = false;
        QString Variables, accessories;
    };
    std::function<GlassPack(const QString&)> glassPack;
    // A blind, sill or mosquito net of the catalogue: found, its Name and
    // accessories; a catalogue that cannot be read throws.
    struct BlindInfo {
        bool found = false;
        QString Name, accessories;
    };
    std::function<BlindInfo(const QString&)> blindInfo;
    std::function<BlindInfo(const QString&)> sillInfo;
    std::function<BlindInfo(const QString&)> mosquitoInfo;

    // The frame window's kit panel: a kit of the catalogue by Kit_Name, and
    // the first size cell of a kit that takes a wing of L x H (whole mm,
    // bounds included); a catalogue that cannot be read throws.
    struct KitInfo {
        bool found = false;
        QString Variables;
    };
    std::function<KitInfo(const QString& kitName)> kitInfo;
    struct KitCell {
        bool found = false;
        double Lmin = 0, Lmax = 0, Hmin = 0, Hmax = 0;
        QString Color, accessories;
    };
    std::function<KitCell(const QString& kitName, double L, double H)> kitCell;
    // The kit commands over the rows a save is changing; none: a kit typed
    // into a wing stays in that wing's row.
    std::function<std::optional<model::AddOnCommands>(model::Construction&)> addOnCommands;
    int16_t AutoChangeHardwareFlag = 0;  // setting "AutoChangeHardware"
    // Writes a cell's blind into every ordinary cell of its group, on the
    // rows being saved.
    std::function<void(model::Construction&, const model::BlindRecord&)> blindsAddSel;
    // A warning or notice with its code (1004 blind, 1008 glass pack, 1003
    // and 1005 kit cell and kit, 901 and 5003 the kit chosen for an
    // opening); code 0 is an error line. element: the Id of the element it
    // is about, as text, or empty.
    std::function<void(int code, const QString& text, const QString& element)> warn;
};

// A catalogue look-up that failed: told as the procedure's own error line
// ("Error <procedure> = <description>", code 0).
void tellFailure(const PropertyContext& ctx, const char* procedure, const std::exception& e);

// The rows of the selection text, in ascending Id order.
QList<int32_t> selectedRows(const model::Construction& c, const QString& selectedIds);

// The action text of an OK while it runs: "Properties", the window's kind,
// "OK - " and a random whole number from 0 to 999999; empty again when the
// OK ends, whatever happened in it.
class OkActionText {
public:
    OkActionText(const PropertyContext& ctx, const char* kind);
    ~OkActionText();
    OkActionText(const OkActionText&) = delete;
    OkActionText& operator=(const OkActionText&) = delete;

private:
    QString* m_text;
};

}  // namespace vx::properties

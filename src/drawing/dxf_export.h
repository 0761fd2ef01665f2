#pragma once
// Offer > Export to AutoCad: every module of the open offer into one DXF
// file, stacked 500 mm apart from the bottom up. Each module is read from
// the offers database into a construction of its own, recalculated and
// drawn with the DXF writer set; the construction being edited and
// Working_table are never touched. The file is built whole in memory and
// written under a temporary name that replaces the target only when
// complete, so a failure anywhere leaves no file.

#include "drawing/drawing_catalogue.h"
#include "drawing/drawing_state.h"
#include "geometry/geometry_context.h"
#include "model/model_log.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::drawing {

struct DxfExportServices {
    db::Database* offersDb = nullptr;
    ui::Dialogs* dialogs = nullptr;
    DrawingCatalogue* catalogue = nullptr;
    // LangText("Main_form", number).
    std::function<QString(int)> text;
    // The shell's Module > Save, offered first only when the open module
    // has unsaved changes (unset: it has none).
    std::function<void()> saveModule;
    std::function<bool()> moduleUnsaved;
    // The main window's wait cursor.
    std::function<void(bool)> setBusy;
    // The folder the last export went to (empty: none yet), and its keeper.
    std::function<QString()> lastFolder;
    // Where the first export is proposed: the program's Export folder.
    QString exportFolder;
    std::function<void(const QString&)> setLastFolder;
    // Fills a fresh geometry context with the catalogue's profiles and
    // look-ups; the module's size and corners are set afterwards.
    std::function<void(geometry::GeometryContext&)> prepareGeometry;
    model::LogSink log;
};

// The dialog's choice with the extension ".dxf" on its file part: appended
// when the file part has no ".", else put in place of its last extension.
QString forceDxfExtension(const QString& path);

class DxfExportCommand {
public:
    // state: the drawing's state; busy while the export runs, else unchanged.
    DxfExportCommand(DxfExportServices services, DrawingState& state)
        : m_s(std::move(services)), m_state(state) {}

    // mnuDXF_Export_Click. Returns the file written, or an empty text when
    // nothing was written (no module open, cancelled, no modules, a failure).
    QString run(int32_t curOfferId, int32_t curModulId);

    // The DXF text of the offer's modules, in this order. Throws on a
    // module that cannot be read or recalculated; an element that cannot be
    // drawn is logged by its drawer and left out.
    QByteArray offerDxf(int32_t offerId, const QList<int32_t>& modules);

private:
    void error(const QString& text);

    DxfExportServices m_s;
    DrawingState& m_state;
};

}  // namespace vx::drawing

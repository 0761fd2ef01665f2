#include "drawing/dxf_export.h"

#include "drawing/draw_target.h"
#include "drawing/renderer.h"
#include "geometry/recalculation.h"
#include "model/stored_module_db.h"
#include "platform/db/db_types.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace vx::drawing {

namespace {
constexpr int32_t kModuleGap = 500;  // mm between one module's top and the next one's bottom
}

QString forceDxfExtension(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString folder = path.left(slash + 1);
    QString file = path.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot < 0)
        file += QStringLiteral(".dxf");
    else
        file = file.left(dot) + QStringLiteral(".dxf");
    return folder + file;
}

void DxfExportCommand::error(const QString& text)
{
    if (m_s.log)
        m_s.log(model::LogLine{text, QString(), 0, true});
}

QByteArray DxfExportCommand::offerDxf(int32_t offerId, const QList<int32_t>& modules)
{
    if (!m_s.offersDb)
        throw std::runtime_error("The offers database is not open");
    DxfWriter dxf;
    for (int32_t modulId : modules) {
        model::StoredModule m = model::loadStoredModule(*m_s.offersDb, offerId, modulId);
        geometry::GeometryContext ctx;
        if (m_s.prepareGeometry)
            m_s.prepareGeometry(ctx);
        ctx.module = m.shape;
        ctx.log = model::EngineLog(m_s.log);
        // A module that does not compute would be drawn from stale outlines.
        if (!geometry::Calc_From(m.construction, true, ctx))
            throw std::runtime_error(
                QStringLiteral("Module %1 could not be recalculated").arg(modulId).toStdString());

        // The drawing's own state: the user's layer and colour switch, but
        // chains and selection of its own.
        DrawingState local;
        local.DrawScale = 1;
        local.ViewMode = m_state.ViewMode;
        local.PaintGlazing = m_state.PaintGlazing;
        local.dimFlags = m_state.dimFlags;
        local.DimStyle = m_state.DimStyle;

        ImageTarget picture(1000 + m.shape.width, 1000 + m.shape.height, QFont());
        Renderer r(m.construction, ctx, local);
        r.picture = &picture;
        r.catalogue = m_s.catalogue;
        r.dxf = &dxf;
        dxf.setModuleHeight(m.shape.height);
        int highlight = 0;
        // An element a drawer cannot draw is logged and left out, as on the screen.
        r.Visu_modul(2, kBlack, ModePicture, highlight, 0);
        dxf.setYOffset(dxf.yOffset() + m.shape.height + kModuleGap);
    }
    return dxf.bytes();
}

QString DxfExportCommand::run(int32_t curOfferId, int32_t curModulId)
{
    auto text = [this](int n) { return m_s.text ? m_s.text(n) : QString(); };
    if (curModulId < 1 || curOfferId < 1) {
        error(text(65));
        return {};
    }
    if (m_state.busy)
        return {};
    if (m_s.dialogs && m_s.moduleUnsaved && m_s.moduleUnsaved()) {
        const int answer = m_s.dialogs->msgBox(text(63), ui::vbYesNoCancel + ui::vbQuestion);
        if (answer == ui::vbCancel)
            return {};
        if (answer == ui::vbYes && m_s.saveModule)
            m_s.saveModule();
    }

    BusyScope busy(m_state);
    struct Cursor {
        const std::function<void(bool)>& f;
        explicit Cursor(const std::function<void(bool)>& set) : f(set) { if (f) f(true); }
        ~Cursor() { if (f) f(false); }
    } cursor(m_s.setBusy);

    try {
        if (!m_s.offersDb)
            throw std::runtime_error("The offers database is not open");
        const QList<int32_t> modules = model::storedModuleIds(*m_s.offersDb, curOfferId);
        if (modules.isEmpty())
            return {};

        QString folder = m_s.lastFolder ? m_s.lastFolder() : QString();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = m_s.exportFolder;
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        const QString proposed =
            QDir(folder).filePath(QStringLiteral("Offer") + QString::number(curOfferId) + QStringLiteral(".dxf"));
        QString chosen = m_s.dialogs
                             ? m_s.dialogs->saveFileName(text(64), proposed, QStringLiteral("DXF (*.dxf)"))
                             : proposed;
        if (chosen.isEmpty() || chosen == QStringLiteral("*.dxf"))
            return {};
        chosen = forceDxfExtension(chosen);

        const QByteArray bytes = offerDxf(curOfferId, modules);

        QString why;
        bool noRoom = false;
        if (!vx::files::writeFileAtomically(chosen, bytes, &why, &noRoom))
            throw std::runtime_error((noRoom ? vx::db::noteNoRoomFor(chosen).message() : why).toStdString());
        if (m_s.setLastFolder)
            m_s.setLastFolder(QFileInfo(chosen).absolutePath());
        return chosen;
    } catch (const std::exception& e) {
        error(QStringLiteral("Error mnuDXF_Export_Click - ") + QString::fromUtf8(e.what()));
        return {};
    }
}

}  // namespace vx::drawing

/*
 * Opens a catalogue item's file by its extension: a jpg goes to the picture hook, a dxf or dwg to
 * the program named in the settings. The name is first resolved against the Help folder, and a
 * refused name is logged and not opened. Each hook may be unset, in which case its step is left
 * out.
 */
#include "drawing/cad_viewer.h"

#include <QDir>
#include <QFileInfo>

namespace vx::drawing {

namespace {
const QString kWindow = QStringLiteral("ShowCAD");
}

QString helpFolder(const QString& catalogDbPath)
{
    return QDir(QFileInfo(catalogDbPath).absolutePath()).filePath(QStringLiteral("Help"));
}

QString resolveInside(const QString& folder, const QString& name, QString* why)
{
    QString n = name;
    n.replace(u'\\', u'/');
    // Backslashes are already slashes here, so a network path starts with a slash too. The colon
    // test also catches a drive without a slash, such as C:plan.dxf.
    if (QDir::isAbsolutePath(n) || n.startsWith(u'/') || (n.size() > 1 && n.at(1) == u':')) {
        if (why)
            *why = QStringLiteral("the file name is a full path: ") + name;
        return {};
    }
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString full = QDir::cleanPath(root + u'/' + n);
    // Any .. part is refused, even one that would lead back inside, as in a/../b.jpg. The slash
    // after root matters: without it a sibling folder Help2 would pass as Help.
    if (n.split(u'/').contains(QStringLiteral("..")) || !full.startsWith(root + u'/')) {
        if (why)
            *why = QStringLiteral("the file name leaves the Help folder: ") + name;
        return {};
    }
    return full;
}

static void CADShow_log(const CadViewerHooks& h, const QString& text)
{
    if (h.logError)
        h.logError(text);
}

void CadViewer::CADShow(const QString& name)
{
    if (name.isEmpty())
        return;
    const int dot = name.lastIndexOf(u'.');
    // Takes what follows the last dot, so plan.v2.dxf gives dxf. A name without a dot is compared
    // whole.
    const QString ext = dot < 0 ? name : name.mid(dot + 1);
    if (ext != QLatin1String("jpg") && ext != QLatin1String("dxf") && ext != QLatin1String("dwg"))
        return;
    QString why;
    const QString full = resolveInside(helpFolder(m_catalogDbPath), name, &why);
    if (full.isEmpty()) {
        CADShow_log(m_hooks, kWindow + QStringLiteral(" -CADShow- ") + why);
        return;
    }
    // A file that does not exist ends the call without a log entry, unlike a refused name.
    if (!QFileInfo(full).isFile())
        return;
    if (ext == QLatin1String("jpg")) {
        QString cannot;
        // The hook's own reason is logged if it gave one, otherwise a general text with the path.
        if (m_hooks.showPicture && !m_hooks.showPicture(full, QStringLiteral("CAD file - ") + QDir::toNativeSeparators(full), &cannot))
            CADShow_log(m_hooks, kWindow + QStringLiteral(" -CADShow- ") +
                                     (cannot.isEmpty() ? QStringLiteral("the picture cannot be loaded: ") +
                                                             QDir::toNativeSeparators(full)
                                                       : cannot));
        return;
    }
    const QString viewer = m_hooks.getSetting ? m_hooks.getSetting(QStringLiteral("DXF_Viewer"), QString()) : QString();
    if (viewer.isEmpty()) {
        CADShow_log(m_hooks, kWindow + QStringLiteral(" -CADShow- ") + QStringLiteral("No DXF Viewer selected!"));
        return;
    }
    // The program and the file as separate arguments: no shell reads them.
    QString error;
    if (m_hooks.startProgram && !m_hooks.startProgram(viewer, {QDir::toNativeSeparators(full)}, &error))
        CADShow_log(m_hooks, kWindow + QStringLiteral(" -CADShow- ") + error);
}

}  // namespace vx::drawing

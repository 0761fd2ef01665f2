#include "shell/catalogue_import_host.h"

#include "catalogue/addons/addon_editor_window.h"
#include "catalogue/catalogue_editor_window.h"
#include "catalogue/import/ImportStandard.h"
#include "standards/editor/Adm_Standart_form.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vx::shell {

using vx::catalogue::ImportCaller;

namespace {

// The caller's load for a window found among the MDI children; empty when
// none shows that controller.
template <class W>
bool findCaller(QMdiArea* area, vx::catalogue::EditorController& caller, ImportCaller& out)
{
    if (!area)
        return false;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        QWidget* top = sub->widget();
        if (!top)
            continue;
        QList<W*> windows = top->findChildren<W*>();
        if (auto* w = qobject_cast<W*>(top))
            windows.prepend(w);
        for (W* w : std::as_const(windows)) {
            if (&w->controller() != &caller)
                continue;
            QPointer<W> window(w);
            QPointer<QMdiSubWindow> frame(sub);
            out.isOpen = [window] { return !window.isNull(); };
            out.load = [window, frame, area] {
                if (!window)
                    return;
                window->loadAgain();
                if (frame)
                    area->setActiveSubWindow(frame);
            };
            return true;
        }
    }
    return false;
}

template <class W>
void reloadWindowsOver(QWidget* top, const QStringList& tables)
{
    QList<W*> windows = top->findChildren<W*>();
    if (auto* w = qobject_cast<W*>(top))
        windows.prepend(w);
    for (W* w : std::as_const(windows))
        if (tables.contains(w->controller().descriptor().table, Qt::CaseInsensitive))
            w->loadAgain();
}

}  // namespace

void reloadCatalogueWindows(QMdiArea* area, const QStringList& tables)
{
    if (!area)
        return;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (QWidget* top = sub->widget()) {
            reloadWindowsOver<vx::catalogue::CatalogueEditorWindow>(top, tables);
            reloadWindowsOver<vx::catalogue::AddonEditorWindow>(top, tables);
        }
    }
}

CatalogueImportHost::CatalogueImportHost(vx::catalogue::ImportServices services, Hooks hooks)
    : m_c(std::move(services)), m_h(std::move(hooks))
{
}

CatalogueImportHost::~CatalogueImportHost() = default;

void CatalogueImportHost::show(int mode, ImportCaller caller)
{
    if (m_h.fillPanel)
        caller.fillPanel = [fill = m_h.fillPanel, mode] { fill(mode); };
    if (m_h.showWindow)
        m_h.showWindow([this]() -> QWidget* {
            auto* w = new vx::catalogue::ImportStandard(m_c);
            m_window = w;
            return w;
        });
    m_c.start(mode, std::move(caller));
    if (m_window)
        m_window->showController();
}

void CatalogueImportHost::openFromEditor(int mode, vx::catalogue::EditorController& caller)
{
    ImportCaller c;
    if (!findCaller<vx::catalogue::CatalogueEditorWindow>(m_h.area, caller, c))
        findCaller<vx::catalogue::AddonEditorWindow>(m_h.area, caller, c);
    show(mode, std::move(c));
}

void CatalogueImportHost::openMode(int mode, ImportCaller caller)
{
    show(mode, std::move(caller));
}

bool CatalogueImportHost::open()
{
    ImportCaller c;
    if (m_h.area) {
        for (QMdiSubWindow* sub : m_h.area->subWindowList()) {
            auto* form = qobject_cast<vx::standards::editor::Adm_Standart_form*>(sub->widget());
            if (!form)
                continue;
            QPointer<vx::standards::editor::Adm_Standart_form> window(form);
            QPointer<QMdiSubWindow> frame(sub);
            QMdiArea* area = m_h.area;
            c.isOpen = [window] { return !window.isNull(); };
            c.load = [window, frame, area] {
                if (!window)
                    return;
                window->refreshList();
                if (frame)
                    area->setActiveSubWindow(frame);
            };
            break;
        }
    }
    show(1, std::move(c));
    return true;
}

}  // namespace vx::shell

#pragma once
// The one catalogue import of the program: its controller lives as long as
// the program, its window is an MDI child shown by the import buttons of the
// catalogue windows and of the standards window. A caller is reloaded
// after a run unless it was closed meanwhile.

#include "catalogue/import/import_controller.h"
#include "standards/corrections/standards_editor.h"

#include <QPointer>
#include <functional>

class QMdiArea;
class QWidget;

namespace vx::catalogue {
class EditorController;
class ImportStandard;
}

namespace vx::shell {

// The catalogue windows among the MDI children that list one of these
// tables read it again, each keeping its record and what was typed.
void reloadCatalogueWindows(QMdiArea* area, const QStringList& tables);

class CatalogueImportHost : public vx::standards::corrections::StandardsImport {
public:
    struct Hooks {
        // Shows (creating when needed) the MDI child named "ImportStandard".
        std::function<void(const std::function<QWidget*()>& make)> showWindow;
        QMdiArea* area = nullptr;
        // The options panel's list of a mode is read again.
        std::function<void(int mode)> fillPanel;
    };
    CatalogueImportHost(vx::catalogue::ImportServices services, Hooks hooks);
    ~CatalogueImportHost() override;

    // An import button of a catalogue editor window.
    void openFromEditor(int mode, vx::catalogue::EditorController& caller);
    // The standards window's import button.
    bool open() override;
    // An import button of another window (the kit windows: mode 6); the
    // caller is reloaded after a run unless it was closed meanwhile.
    void openMode(int mode, vx::catalogue::ImportCaller caller);

    vx::catalogue::ImportController& controller() { return m_c; }

private:
    void show(int mode, vx::catalogue::ImportCaller caller);

    vx::catalogue::ImportController m_c;
    Hooks m_h;
    QPointer<vx::catalogue::ImportStandard> m_window;
};

}  // namespace vx::shell

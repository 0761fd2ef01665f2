#pragma once
// The catalogue drawing viewer: a catalogue item's picture shown in the
// window ShowCAD, its CAD drawing handed to the outside viewer named in the
// settings. File names are relative to the catalogue's Help folder and must
// stay inside it.

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;

namespace vx::drawing {

struct CadViewerHooks {
    std::function<QString(const QString& key, const QString& def)> getSetting;
    std::function<void(const QString& text)> logError;       // code 0
    // Shows the picture in ShowCAD with the caption; false, with why naming
    // the file, when it cannot be read whole (the window is then not shown).
    std::function<bool(const QString& path, const QString& caption, QString* why)> showPicture;
    // Starts a program detached with an argument list; false with error set.
    std::function<bool(const QString& program, const QStringList& args, QString* error)> startProgram;
};

// The Help folder beside the catalogue database.
QString helpFolder(const QString& catalogDbPath);
// The full path of a name inside the folder; empty (with why set) for a
// name that is absolute or leaves the folder.
QString resolveInside(const QString& folder, const QString& name, QString* why = nullptr);

class CadViewer {
public:
    CadViewer(QString catalogDbPath, CadViewerHooks hooks)
        : m_catalogDbPath(std::move(catalogDbPath)), m_hooks(std::move(hooks)) {}
    void CADShow(const QString& name);

private:
    QString m_catalogDbPath;
    CadViewerHooks m_hooks;
};

}  // namespace vx::drawing

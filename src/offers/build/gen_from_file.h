#pragma once
// The window GenFromFile without its widgets: the open step that reads the
// offer header of a command file, and the import that checks the whole file
// and then replays it through the workstation's tools (OfferBuildHost).
// Nothing is built from a refused file, nor from one that would write over a
// locked module or into a locked offer (Module > Delete's lock rule and box);
// the open module's changes are saved,
// discarded or kept (cancel) by the user first; the import's writes to the
// offers database are one transaction.

#include "offers/build/command_file.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace vx::offers {

class OfferBuildHost;

struct GenFromFileServices {
    // LogMessage with its code.
    std::function<void(const QString& message, int32_t code)> log;
    // GenFromFile's language texts.
    std::function<QString(int n)> langText;
    // MsgBoxOrLog: the answer (vbYes 6, vbNo 7, vbCancel 2).
    std::function<int(const QString& message, int buttons, int silentAnswer)> ask;
    // The file's bytes; nullopt when it cannot be read. Unset: read from disk.
    std::function<std::optional<QByteArray>(const QString& path)> readFile;
    // Another window's language text: the lock refusal of Module > Delete.
    std::function<QString(const QString& window, int n)> formText;
    // The setting "Show tooltips" when the window loads.
    bool showTooltips = true;
};

class GenFromFileModel {
public:
    GenFromFileModel(OfferBuildHost& host, GenFromFileServices services);

    // Window state; it outlives an import.
    int ParseMode = 0;
    ModuleKeys keys;
    QString CommandFileName;
    // The controls.
    QString Label2;
    QString TextOffNo, TextClient, TextComment;
    QString TextLog;

    // The open step with the file the dialog chose (empty when cancelled:
    // the name stays "*.txt").
    void Open_List2_Click(const QString& chosenFile);

    // Incomplete: built and stored as the file says, but a command found
    // nothing to act on at its point (each told with its line; a module
    // saved after one is stored marked).
    enum class Outcome { Built, Incomplete, Refused, Cancelled, Failed };
    // The import of CommandFileName.
    Outcome CommandImport_Click();
    // The check of the last import.
    const CommandScript& lastScript() const { return m_script; }

    // The question about the open module's changes, and the messages 6 to 8.
    QString text(int n) const;
    bool showTooltips() const { return m_s.showTooltips; }

private:
    std::optional<QByteArray> read(const QString& path) const;
    void echo(const QString& line);
    void message(int n, const QString& line);
    void stop(const QString& description, const QString& line);
    bool refuse();
    // The lock refusal of each module of the file; false when the stored
    // modules could not be read (stopped, logged).
    bool refuseLocked(int32_t offerId);
    bool newModule(const ModuleKeys& k, int32_t offerId);
    // False when the command found nothing to act on.
    bool runCommand(const ScriptCommand& c);
    void foundNothing(const ScriptLine& l);
    // A line of the file as the log box names it, with why.
    QString lineText(int line, const QString& text, const QString& reason) const;

    OfferBuildHost& m_host;
    GenFromFileServices m_s;
    CommandScript m_script;
    // The text of the last import's lock refusal.
    QString m_lockText;
};

}  // namespace vx::offers

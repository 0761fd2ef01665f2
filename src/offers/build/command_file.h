#pragma once
// Command files: an offer and its modules written as text, one construction
// command per line, replayed through the drawing window's tools. This part
// reads and checks a whole file before anything is built: every line is
// classified, every command's arguments read and checked against the module
// it acts on, and every line that would silently build something other than
// the file says is refused with its number, text and reason.
//
// Kept as the files in use rely on it: lines are trimmed; a section line's
// and a command's last character is dropped as the closer whatever it is
// ("FRAME(1000;750" clicks at y 75); unknown keys, key lines among the
// commands and offer keys in a module are ignored; a line that is no
// section, key or command is reported and skipped; a "[COMMANDS]" that
// follows another is reported and skipped. The corner codes DL and DR name
// the lower-right and the lower-left corner (swapped against their letters);
// any other code is the upper-left corner.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::offers {

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped), else
// Windows-1251, the code page the files were written in before.
QString decodeCommandFile(const QByteArray& bytes);

// The module keys of the window, reset by every "[MODULE]" line.
struct ModuleKeys {
    int32_t ModulNo = 0;
    int32_t ModulWidth = 0;
    int32_t ModulHeight = 0;
    int32_t ModulCount = 0;  // 1 after "[MODULE]"
    QString StandardName;
    QString DefaultFilling;
    QString ColorText;
    bool operator==(const ModuleKeys&) const = default;
};

// The offer header as the open step reads it.
struct CommandFileHeader {
    bool hasOffer = false, hasClient = false, hasComment = false;
    double offer = 0;  // ValNum of OFFER
    QString client, comment;
};

// The tool codes of the drawing window the commands use (CurTool).
enum CommandTool : int {
    CmdCell = 0, CmdHBeam = 1, CmdVBeam = 2, CmdMultiHBeam = 3, CmdMultiVBeam = 4, CmdWindow = 5,
    CmdDoubleWindow = 6, CmdDoor = 7, CmdDoubleDoor = 8, CmdMultiWindow = 9, CmdFrame = 10, CmdOpening = 12,
    CmdCut = 13, CmdArc = 14, CmdNullHBeam = 15, CmdNullVBeam = 16, CmdNullMultiHBeam = 17,
    CmdNullMultiVBeam = 18, CmdUpClose = 19, CmdDownClose = 20, CmdLeftClose = 21, CmdRightClose = 22,
    CmdKit = 25,
};

// Corner codes: the click point of CUT and ARC.
enum class CommandCorner { UL, UR, DL, DR, Other };
CommandCorner commandCorner(const QString& code);

// One checked command, ready to replay.
struct ScriptCommand {
    enum Kind { Click, Save, New };
    Kind kind = Click;
    QString name;           // upper case
    int tool = 0;           // CurTool
    double x = 0, y = 0;    // click point, module millimetres
    // The palette fields the command sets, by name, with their texts.
    QList<QPair<QString, QString>> fields;
    int opening = 0;        // OPENING: item of the opening list (1 to 16)
    QString kit;            // the windows' and doors' kit
    QString glassPack;      // CELL
};

// One line of the file and what it does.
struct ScriptLine {
    enum Action {
        Nothing,        // empty, ignored, or read at the open step only
        Unusable,       // no section, key or command: reported (message 7), skipped
        CommandsAgain,  // "[COMMANDS]" while commands run: reported (message 6), skipped
        StartModule,    // "[COMMANDS]": a new module with keys
        Command,
    };
    int number = 0;   // from 1
    QString text;     // the line as read, trimmed
    Action action = Nothing;
    ModuleKeys keys;  // StartModule
    ScriptCommand command;
};

// Why a line is refused; the number is the window's language text of the
// reason (Locked: the lock refusal of Module > Delete gives its text).
enum class RefusalReason : int {
    UnknownSection = 30, UnknownCommand, ArgumentCount, NoNumber, OutOfRange, OutsideCommands,
    DuplicateModule, ModuleUnsaved, OfferTaken, NoFile, NoOffer, Locked,
    Unclosed = 43,
};
// The reason's base text.
QString refusalText(RefusalReason reason);

struct Refusal {
    int line = 0;  // 0: the file as a whole
    QString text;
    RefusalReason reason = RefusalReason::UnknownCommand;
    bool operator==(const Refusal&) const = default;
};

struct CommandScript {
    QList<ScriptLine> lines;
    QList<Refusal> refusals;
    // The module keys as the last line leaves them (the window keeps them).
    ModuleKeys endKeys;
    bool ok() const { return refusals.isEmpty(); }
    // The lines of the modules ("[COMMANDS]" and NEW), for the offer check.
    QList<int> moduleStarts() const;
};

// The file's lines: split at CR LF, CR or LF, each trimmed of blanks.
QStringList commandFileLines(const QString& text);

// The open step: the offer keys of the lines before the first one holding
// "[MODULE]".
CommandFileHeader readCommandFileHeader(const QStringList& lines);

// The import's reading of the whole file. keys are the window's module keys
// as the last import left them (they outlive an import). Nothing is built
// here; the script tells what to build, or why not.
CommandScript checkCommandFile(const QStringList& lines, const ModuleKeys& keys);

// A number as the file writes it: the whole text, "." or "," as the
// decimal separator. False for anything else (an empty text included).
bool readFileNumber(const QString& text, double& value);

}  // namespace vx::offers

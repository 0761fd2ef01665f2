/*
 * Turns the text of a command file into a checked script for a later replay and builds nothing
 * itself. The bytes are decoded, split into numbered lines and fed in order to a Checker, which
 * carries the module keys and the current section from line to line. A command is looked up in a
 * table that gives its tool, its argument count and the way its arguments are checked. A fault
 * adds a refusal and the pass goes on, so one run lists the faults of the whole file. The offer
 * keys at the top are read by a separate function.
 */
#include "offers/build/command_file.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"

#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace vx::offers {

namespace {

struct CommandForm {
    const char* name;
    int tool;
    int args;  // exact count; -1 any (SAVE, NEW)
    enum Extra { None, Kit, Wings, Opening, Corner, HDistance, VDistance, Count, Glass, Special } extra;
    const char* field;  // palette field of the third argument
};

// command() indexes args by position with no further size check, so a Wings row needs 4 arguments,
// a None row 2 and the other click forms 3. Wings, HDistance, VDistance and Count rows also need a
// field name, which is passed on unchecked; Corner rows choose theirs by tool. SAVE and NEW return
// before tool and args are read, so their -1 never reaches a command.
constexpr CommandForm kCommands[] = {
    {"FRAME", CmdFrame, 2, CommandForm::None, nullptr},
    {"WINDOW", CmdWindow, 3, CommandForm::Kit, nullptr},
    {"DOWBLE_WINDOW", CmdDoubleWindow, 3, CommandForm::Kit, nullptr},
    {"DOOR", CmdDoor, 3, CommandForm::Kit, nullptr},
    {"DOWBLE_DOOR", CmdDoubleDoor, 3, CommandForm::Kit, nullptr},
    {"MULTI_WINDOW", CmdMultiWindow, 4, CommandForm::Wings, "S_Wing_Text"},
    {"OPENING", CmdOpening, 3, CommandForm::Opening, nullptr},
    {"CUT", CmdCut, 3, CommandForm::Corner, nullptr},
    {"ARC", CmdArc, 3, CommandForm::Corner, nullptr},
    {"H_BEAM", CmdHBeam, 3, CommandForm::HDistance, "H_Beam_Text"},
    {"V_BEAM", CmdVBeam, 3, CommandForm::VDistance, "V_Beam_Text"},
    {"MULTI_H_BEAM", CmdMultiHBeam, 3, CommandForm::Count, "Multi_h_Beam_Text"},
    {"MULTI_V_BEAM", CmdMultiVBeam, 3, CommandForm::Count, "Multi_V_Beam_Text"},
    {"NULL_H_BEAM", CmdNullHBeam, 3, CommandForm::HDistance, "Null_H_Beam_Text"},
    {"NULL_V_BEAM", CmdNullVBeam, 3, CommandForm::VDistance, "Null_V_Beam_Text"},
    {"NULL_MULTI_H_BEAM", CmdNullMultiHBeam, 3, CommandForm::Count, "Null_Multi_h_Beam_Text"},
    {"NULL_MULTI_V_BEAM", CmdNullMultiVBeam, 3, CommandForm::Count, "Null_Multi_V_Beam_Text"},
    {"UP_CLOSE_BEAM", CmdUpClose, 2, CommandForm::None, nullptr},
    {"DOWN_CLOSE_BEAM", CmdDownClose, 2, CommandForm::None, nullptr},
    {"LEFT_CLOSE_BEAM", CmdLeftClose, 2, CommandForm::None, nullptr},
    {"RIGHT_CLOSE_BEAM", CmdRightClose, 2, CommandForm::None, nullptr},
    {"CELL", CmdCell, 3, CommandForm::Glass, nullptr},
    {"SAVE", -1, -1, CommandForm::Special, nullptr},
    {"NEW", -1, -1, CommandForm::Special, nullptr},
};

// Counts of beams and wings beyond this are no construction a file means.
constexpr double kMaxCount = 100;

const CommandForm* findCommand(const QString& upperName)
{
    for (const CommandForm& c : kCommands)
        if (upperName == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// ValNum, then CLng: false when it does not fit 32 bits.
bool wholeKey(const QString& value, int32_t& out)
{
    // CLng throws before the assignment, so on overflow the key keeps its earlier value. A width
    // of 3000000000 is over 2147483647 and takes this path.
    try {
        out = vb::CLng(common::ValNum(value));
        return true;
    } catch (const vb::OverflowError&) {
        return false;
    }
}

// The state of one pass. line() must get the lines in file order, since what a line means depends
// on the section and module begun before it. A line draws at most one refusal.
struct Checker {
    CommandScript script;
    ModuleKeys keys;
    // 1 while module keys are read, 2 once "[COMMANDS]" is met; "[MODULE]" sets it back. Starting
    // at 1 lets a file open with "[COMMANDS]" and use the keys handed in.
    int mode = 1;
    bool moduleStarted = false;
    bool unsaved = false;      // construction commands since the module began or its last SAVE
    QSet<int32_t> modules;     // numbers begun by "[COMMANDS]"

    void refuse(const ScriptLine& l, RefusalReason reason) { script.refusals.append({l.number, l.text, reason}); }

    // Ok or the reason a module cannot begin with the keys.
    bool moduleKeysWrong() const
    {
        // Keys left out of a "[MODULE]" block are still 0 and fail here, except the count, which
        // starts at 1. The count must also fit 16 bits: 32767 passes, 32768 does not.
        return keys.ModulNo < 1 || keys.ModulWidth < 1 || keys.ModulHeight < 1 || keys.ModulCount < 1 ||
               keys.ModulCount > std::numeric_limits<int16_t>::max();
    }

    // Shared by "[COMMANDS]" and NEW. Only the section is checked for a repeated number, so NEW
    // may begin another module with the keys in force.
    void startModule(ScriptLine& l, bool fromSection)
    {
        if (moduleKeysWrong()) {
            refuse(l, RefusalReason::OutOfRange);
        } else if (moduleStarted && unsaved) {
            // Unsaved work is noticed only when another module begins; a last module without SAVE
            // is not refused.
            refuse(l, RefusalReason::ModuleUnsaved);
        } else if (fromSection && modules.contains(keys.ModulNo)) {
            refuse(l, RefusalReason::DuplicateModule);
        }
        // Done after a refusal too: unsaved starts afresh, so the next module is not refused again
        // for the same commands.
        modules.insert(keys.ModulNo);
        moduleStarted = true;
        unsaved = false;
        l.action = ScriptLine::StartModule;
        // A copy, because the next "[MODULE]" resets keys while the replay still needs the values
        // this module began with.
        l.keys = keys;
    }

    void section(ScriptLine& l)
    {
        // The last character is dropped unseen: "[MODULE)" reads as MODULE, while "[MODULE" reads
        // as MODUL and is refused as unknown.
        const QString name = l.text.mid(1, l.text.size() - 2).toUpper();
        if (name == QLatin1String("MODULE")) {
            mode = 1;
            // unsaved is left standing here, so work that lacks a SAVE is still caught at the next
            // "[COMMANDS]".
            keys = ModuleKeys{};
            keys.ModulCount = 1;
        } else if (name == QLatin1String("COMMANDS")) {
            if (mode != 1) {
                l.action = ScriptLine::CommandsAgain;
                return;
            }
            mode = 2;
            startModule(l, true);
        } else if (name != QLatin1String("OFFER")) {
            refuse(l, RefusalReason::UnknownSection);
        }
    }

    void key(ScriptLine& l)
    {
        const qsizetype eq = l.text.indexOf(u'=');
        const QString name = l.text.left(eq).toUpper();
        const QString value = l.text.mid(eq + 1);
        if (mode == 2) {
            // A command whose argument holds "=" would be read as a key and
            // dropped without a word: refused instead.
            if (name.contains(u'('))
                refuse(l, RefusalReason::UnknownCommand);
            return;
        }
        int32_t* whole = name == QLatin1String("MODULE")   ? &keys.ModulNo
                         : name == QLatin1String("WIDTH")  ? &keys.ModulWidth
                         : name == QLatin1String("HEIGHT") ? &keys.ModulHeight
                         : name == QLatin1String("COUNT")  ? &keys.ModulCount
                                                           : nullptr;
        if (whole) {
            if (!wholeKey(value, *whole))
                refuse(l, RefusalReason::OutOfRange);
        } else if (name == QLatin1String("STANDARD")) {
            keys.StandardName = value;
        } else if (name == QLatin1String("DEFAULT_FILLING")) {
            keys.DefaultFilling = value;
        } else if (name == QLatin1String("COLOR")) {
            keys.ColorText = value;
        }
    }

    // x and y: numbers inside the module.
    bool point(ScriptLine& l, const QString& xs, const QString& ys)
    {
        double x = 0, y = 0;
        if (!readFileNumber(xs, x) || !readFileNumber(ys, y)) {
            refuse(l, RefusalReason::NoNumber);
            return false;
        }
        // The edges belong to the module: at a width of 1000, x 1000 passes and 1000.5 is refused.
        // Key lines are not applied while commands run, so keys still hold the size the module
        // began with.
        if (x < 0 || y < 0 || x > keys.ModulWidth || y > keys.ModulHeight) {
            refuse(l, RefusalReason::OutOfRange);
            return false;
        }
        l.command.x = x;
        l.command.y = y;
        return true;
    }

    // A numeric argument: empty counts 0, any other text must be a number.
    bool number(ScriptLine& l, const QString& text, double& v)
    {
        // The 0 still meets the command's own range check: "CUT(UL;;50)" is accepted with 0 as its
        // first size, but an empty beam distance or count is refused as out of range.
        if (text.trimmed().isEmpty()) {
            v = 0;
            return true;
        }
        if (!readFileNumber(text, v)) {
            refuse(l, RefusalReason::NoNumber);
            return false;
        }
        return true;
    }

    // form: the line as a command, "SAVE" alone taken as "SAVE(SAVE)".
    void command(ScriptLine& l, const QString& form)
    {
        const qsizetype open = form.indexOf(u'(');
        const QString name = form.left(open).toUpper();
        // Keeps what lies between the bracket and the last character: "FRAME(10;20)" has 12
        // characters and open is 5, so 5 characters, "10;20", remain.
        const QString inner = form.mid(open + 1, form.size() - open - 2);
        const QStringList args = inner.split(u';');
        if (mode != 2) {
            refuse(l, RefusalReason::OutsideCommands);
            return;
        }
        const CommandForm* form_ = findCommand(name);
        if (!form_) {
            refuse(l, RefusalReason::UnknownCommand);
            return;
        }
        // Its last character is dropped as the closer, a mistyped bracket
        // too; a line cut short would lose its last argument's last character.
        if (!form.endsWith(u')') && !form.endsWith(u']') && !form.endsWith(u'}')) {
            refuse(l, RefusalReason::Unclosed);
            return;
        }
        l.action = ScriptLine::Command;
        ScriptCommand& c = l.command;
        c.name = name;
        if (name == QLatin1String("SAVE")) {
            c.kind = ScriptCommand::Save;
            unsaved = false;
            return;
        }
        if (name == QLatin1String("NEW")) {
            c.kind = ScriptCommand::New;
            startModule(l, false);
            // startModule() has set StartModule; the action goes back to Command so that the
            // replay and moduleStarts() find this line by its kind New. The keys stored in the
            // line stay.
            l.action = ScriptLine::Command;
            return;
        }
        c.tool = form_->tool;
        if (args.size() != form_->args) {
            refuse(l, RefusalReason::ArgumentCount);
            return;
        }
        unsaved = true;
        // Corner commands take their click point from the module's size. y grows downwards, so in
        // a 1000 by 1500 module UR is the point 1000, 0.
        if (form_->extra == CommandForm::Corner) {
            const double w = keys.ModulWidth, h = keys.ModulHeight;
            switch (commandCorner(args[0])) {
            case CommandCorner::UR: c.x = w; c.y = 0; break;
            case CommandCorner::DL: c.x = w; c.y = h; break;  // lower-right, as the files use it
            case CommandCorner::DR: c.x = 0; c.y = h; break;  // lower-left
            default: c.x = 0; c.y = 0; break;
            }
            double hv = 0, lv = 0;
            if (!number(l, args[1], hv) || !number(l, args[2], lv))
                return;
            // Both sizes are held against the longer side: in a 1000 by 1500 module 1200 passes
            // for either one.
            if (hv < 0 || lv < 0 || hv > std::max(w, h) || lv > std::max(w, h)) {
                refuse(l, RefusalReason::OutOfRange);
                return;
            }
            const bool cut = form_->tool == CmdCut;
            c.fields.append({QString::fromLatin1(cut ? "Cut_H_Text" : "Arc_H_text"), vb::Str(hv)});
            c.fields.append({QString::fromLatin1(cut ? "Cut_L_Text" : "Arc_L_text"), vb::Str(lv)});
            return;
        }
        if (!point(l, args[0], args[1]))
            return;
        double v = 0;
        switch (form_->extra) {
        case CommandForm::Kit:
            // Taken as written; whether such a kit exists is asked only in the replay.
            c.kit = args[2];
            break;
        case CommandForm::Glass:
            c.glassPack = args[2];
            break;
        case CommandForm::Wings:
            if (!number(l, args[2], v))
                return;
            // Whole numbers only: 2.5 fails the floor test, and an empty argument, read as 0,
            // fails the lower bound.
            if (v < 1 || v > kMaxCount || v != std::floor(v)) {
                refuse(l, RefusalReason::OutOfRange);
                return;
            }
            c.fields.append({QString::fromLatin1(form_->field), vb::Str(v)});
            c.kit = args[3];
            break;
        case CommandForm::Opening:
            if (!number(l, args[2], v))
                return;
            if (v < 1 || v > 16 || v != std::floor(v)) {
                refuse(l, RefusalReason::OutOfRange);
                return;
            }
            c.opening = int(v);
            break;
        case CommandForm::HDistance:
        case CommandForm::VDistance: {
            if (!number(l, args[2], v))
                return;
            // A horizontal beam's distance is bounded by the height, a vertical one's by the
            // width. Both ends are shut out: in a module 1500 high, 1499 passes and 1500 does not.
            const double side = form_->extra == CommandForm::HDistance ? keys.ModulHeight : keys.ModulWidth;
            if (v <= 0 || v >= side) {
                refuse(l, RefusalReason::OutOfRange);
                return;
            }
            c.fields.append({QString::fromLatin1(form_->field), vb::Str(v)});
            break;
        }
        case CommandForm::Count:
            if (!number(l, args[2], v))
                return;
            if (v < 1 || v > kMaxCount || v != std::floor(v)) {
                refuse(l, RefusalReason::OutOfRange);
                return;
            }
            c.fields.append({QString::fromLatin1(form_->field), vb::Str(v)});
            break;
        default:
            break;
        }
    }

    void line(ScriptLine& l)
    {
        const QString& t = l.text;
        if (t.isEmpty())
            return;
        // The order of the tests matters: a line beginning with "[" is a section even if it holds
        // "=", and any other line with "=" is a key even if it looks like a command.
        if (t.startsWith(u'[')) {
            section(l);
        } else if (t.contains(u'=')) {
            key(l);
        } else if (t.compare(QLatin1String("SAVE"), Qt::CaseInsensitive) == 0) {
            command(l, t + QStringLiteral("(SAVE)"));
        } else if (!t.contains(u'(')) {
            l.action = ScriptLine::Unusable;
        } else {
            command(l, t);
        }
    }
};

}  // namespace

QString decodeCommandFile(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    // Stateless makes a character cut off at the end of the bytes count as an error, so such a
    // file takes the legacy path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    return vx::files::decodeLegacyText(b);
}

QString refusalText(RefusalReason reason)
{
    switch (reason) {
    case RefusalReason::UnknownSection: return QStringLiteral("unknown section");
    case RefusalReason::UnknownCommand: return QStringLiteral("unknown command");
    case RefusalReason::ArgumentCount: return QStringLiteral("wrong number of arguments");
    case RefusalReason::NoNumber: return QStringLiteral("no number");
    case RefusalReason::OutOfRange: return QStringLiteral("value out of range");
    case RefusalReason::OutsideCommands: return QStringLiteral("command outside [COMMANDS]");
    case RefusalReason::DuplicateModule: return QStringLiteral("module number used twice");
    case RefusalReason::ModuleUnsaved: return QStringLiteral("module left unsaved before the next");
    case RefusalReason::OfferTaken: return QStringLiteral("the offer number belongs to another offer");
    case RefusalReason::NoFile: return QStringLiteral("the file cannot be read");
    case RefusalReason::NoOffer: return QStringLiteral("no offer number");
    case RefusalReason::Locked: return QStringLiteral("the module or its offer is locked");
    case RefusalReason::Unclosed: return QStringLiteral("the line ends before its closing parenthesis");
    }
    return QString();
}

// Other and UL lead to the same click point in Checker::command(), so an unknown code is not
// refused.
CommandCorner commandCorner(const QString& code)
{
    const QString c = code.toUpper();
    if (c == QLatin1String("UL"))
        return CommandCorner::UL;
    if (c == QLatin1String("UR"))
        return CommandCorner::UR;
    if (c == QLatin1String("DL"))
        return CommandCorner::DL;
    if (c == QLatin1String("DR"))
        return CommandCorner::DR;
    return CommandCorner::Other;
}

QStringList commandFileLines(const QString& text)
{
    QString t = text;
    // Pairs go first; otherwise each CR LF would become two line ends and the line numbers would
    // no longer match the file.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // A closing line end leaves one empty piece, which is no line. Only that one is dropped; other
    // empty lines stay, to keep the numbering.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        l = common::trimBlanks(l);
    return lines;
}

CommandFileHeader readCommandFileHeader(const QStringList& lines)
{
    CommandFileHeader h;
    for (const QString& l : lines) {
        if (l.toUpper().contains(QLatin1String("[MODULE]")))
            break;
        const qsizetype eq = l.indexOf(u'=');
        if (eq < 0 || l.startsWith(u'['))
            continue;
        const QString key = l.left(eq).toUpper();
        const QString value = l.mid(eq + 1);
        // A key given twice keeps its last value. The has flags tell a missing key from an empty
        // one.
        if (key == QLatin1String("OFFER")) {
            h.hasOffer = true;
            h.offer = common::ValNum(value);
        } else if (key == QLatin1String("CLIENT")) {
            h.hasClient = true;
            h.client = value;
        } else if (key == QLatin1String("COMMENT")) {
            h.hasComment = true;
            h.comment = value;
        }
    }
    return h;
}

CommandScript checkCommandFile(const QStringList& lines, const ModuleKeys& keys)
{
    Checker ch;
    ch.keys = keys;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ScriptLine l;
        // Callers use number - 1 as the index in script.lines, so a line is appended for every
        // input line, refused or not.
        l.number = int(i + 1);
        l.text = lines[i];
        ch.line(l);
        ch.script.lines.append(l);
    }
    ch.script.endKeys = ch.keys;
    return std::move(ch.script);
}

QList<int> CommandScript::moduleStarts() const
{
    // Holds line numbers, not indexes. A "[COMMANDS]" refused in startModule() is included; a NEW
    // refused before its kind was set is not.
    QList<int> out;
    for (const ScriptLine& l : lines)
        if (l.action == ScriptLine::StartModule || (l.action == ScriptLine::Command && l.command.kind == ScriptCommand::New))
            out.append(l.number);
    return out;
}

bool readFileNumber(const QString& text, double& value)
{
    QString t = text.trimmed();
    // With both signs, as in "1.234,5", it would be open which one is the decimal separator.
    if (t.isEmpty() || (t.contains(u'.') && t.contains(u',')))
        return false;
    t.replace(u',', u'.');
    // Shuts out texts the conversion might take, such as "1e3", "inf" or "nan". "1,2,3" passes
    // here and fails in the conversion.
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+'))
            return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace vx::offers

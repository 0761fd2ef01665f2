/*
 * Drives the build of an offer from a command file. Opening a file fills the offer boxes from its
 * header and remembers its name; the import reads the file again, checks it whole and replays its
 * lines on the host as clicks and settings. Refusals over the text, the offer number and locks are
 * gathered before the host is changed, so a refused file builds nothing. The replay runs inside
 * one transaction, committed after the last line. The module keys outlive an import and are the
 * starting keys of the next.
 */
#include "offers/build/gen_from_file.h"

#include "common/val_num.h"
#include "offers/build/offer_build_host.h"
#include "offers/offer_copy.h"
#include "offers/offer_record.h"
#include "model/module_marks.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace vx::offers {

namespace {

constexpr const char* kWindow = "GenFromFile";
constexpr int kAskSave = 23;        // the open module's changes: save first?
constexpr int kRefusedHead = 24;    // "Refused, nothing was built:"
constexpr int kLineWord = 25;       // "line"
// Shares its number range with RefusalReason, which leaves 42 out: Locked is 41 and Unclosed is
// 43.
constexpr int kFoundNothing = 42;   // a command that found nothing to act on
constexpr int kOkOnly = 0, kYesNoCancel = 3;
constexpr int kOk = 1, kYes = 6, kNo = 7;

}  // namespace

GenFromFileModel::GenFromFileModel(OfferBuildHost& host, GenFromFileServices services)
    : m_host(host), m_s(std::move(services))
{
}

QString GenFromFileModel::text(int n) const { return m_s.langText ? m_s.langText(n) : QString(); }

std::optional<QByteArray> GenFromFileModel::read(const QString& path) const
{
    // A supplied reader replaces all that follows: the empty-path test and the size limit apply
    // only to files read here.
    if (m_s.readFile)
        return m_s.readFile(path);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Command files are a few kilobytes; anything this large is no command file.
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    if (f.size() > kLimit)
        return std::nullopt;
    return f.readAll();
}

void GenFromFileModel::echo(const QString& line) { TextLog += line + QStringLiteral("\r\n"); }

void GenFromFileModel::message(int n, const QString& line)
{
    const QString m = text(n) + QStringLiteral(" '") + line + QStringLiteral("' ");
    TextLog += m + QStringLiteral("\r\n");
    if (m_s.log)
        m_s.log(m, 0);
}

// Only reports; the caller still has to return its failure. The description goes to the message
// log, while the box gets just the line.
void GenFromFileModel::stop(const QString& description, const QString& line)
{
    if (m_s.log)
        m_s.log(QStringLiteral("Error  ") + QLatin1String(kWindow) + QStringLiteral("  CommandImport_Click - ") +
                    description + QStringLiteral(" - ") + line,
                0);
    echo(line);
}

void GenFromFileModel::Open_List2_Click(const QString& chosenFile)
{
    // The import reads the file by this name again, so it is kept even when the read below fails.
    CommandFileName = chosenFile.isEmpty() ? QStringLiteral("*.txt") : chosenFile;
    Label2 = CommandFileName;
    const std::optional<QByteArray> bytes = read(CommandFileName);
    if (!bytes) {
        if (m_s.log)
            m_s.log(QStringLiteral("Error  ") + QLatin1String(kWindow) + QStringLiteral("  Open_List2_Click - ") +
                        refusalText(RefusalReason::NoFile),
                    0);
        return;
    }
    const CommandFileHeader h = readCommandFileHeader(commandFileLines(decodeCommandFile(*bytes)));
    ParseMode = 0;
    // A box whose key is missing from the file keeps its text.
    if (h.hasOffer)
        TextOffNo = vb::Str(h.offer);
    if (h.hasClient)
        TextClient = h.client;
    if (h.hasComment)
        TextComment = h.comment;
}

QString GenFromFileModel::lineText(int line, const QString& text, const QString& reason) const
{
    QString word = this->text(kLineWord);
    if (word.isEmpty())
        word = QStringLiteral("line");
    return word + u' ' + QString::number(line) + QStringLiteral(": '") + text + QStringLiteral("' - ") + reason;
}

void GenFromFileModel::foundNothing(const ScriptLine& l)
{
    QString reason = text(kFoundNothing);
    if (reason.isEmpty())
        reason = QStringLiteral("the command found nothing at its point to act on; the module is marked");
    const QString m = lineText(l.number, l.text, reason);
    TextLog += m + QStringLiteral("\r\n");
    if (m_s.log)
        m_s.log(QLatin1String(kWindow) + QStringLiteral(": ") + m, 0);
}

// Every refusal into the log box and the message log; true when there was one.
bool GenFromFileModel::refuse()
{
    if (m_script.ok())
        return false;
    QString head = text(kRefusedHead);
    if (head.isEmpty())
        head = QStringLiteral("Refused, nothing was built:");
    TextLog += head + QStringLiteral("\r\n");
    for (const Refusal& r : m_script.refusals) {
        // A reason's value is also its language text number, so NoNumber asks for text 33. Locked
        // instead uses the text that refuseLocked() prepared.
        QString reason = r.reason == RefusalReason::Locked ? m_lockText : text(int(r.reason));
        if (reason.isEmpty())
            reason = refusalText(r.reason);
        QString m;
        if (r.line > 0)
            m = lineText(r.line, r.text, reason);
        else
            m = r.text.isEmpty() ? reason : reason + QStringLiteral(": ") + r.text;
        TextLog += m + QStringLiteral("\r\n");
        if (m_s.log)
            m_s.log(QLatin1String(kWindow) + QStringLiteral(": ") + m, 0);
    }
    return true;
}

GenFromFileModel::Outcome GenFromFileModel::CommandImport_Click()
{
    TextLog.clear();
    // Refusals of an earlier run must go, since refuse() judges by this script alone.
    m_script = {};
    const std::optional<QByteArray> bytes = read(CommandFileName);
    if (!bytes) {
        m_script.refusals.append({0, CommandFileName, RefusalReason::NoFile});
        refuse();
        return Outcome::Refused;
    }
    m_script = checkCommandFile(commandFileLines(decodeCommandFile(*bytes)), keys);

    // The offer number of the box: whole, from 1, and no other offer's.
    const double n = common::ValNum(TextOffNo);
    int32_t offerId = 0;
    // 0 and 12.5 fail and 2147483647 is the largest that passes; the cast below relies on it.
    if (n < 1 || n != std::floor(n) || n > std::numeric_limits<int32_t>::max()) {
        m_script.refusals.prepend({0, TextOffNo, RefusalReason::NoOffer});
    } else {
        offerId = int32_t(n);
        const QList<int> starts = m_script.moduleStarts();
        db::Database* offers = m_host.offersDb();
        // Asked only when the file begins a module, and not for the offer already open, which may
        // take more modules. Line numbers start at 1, hence the - 1 below.
        if (!starts.isEmpty() && offerId != m_host.currentOfferId() && offers && offerNumberTaken(*offers, offerId)) {
            const ScriptLine& l = m_script.lines[starts.first() - 1];
            m_script.refusals.append({l.number, l.text, RefusalReason::OfferTaken});
        } else if (!refuseLocked(offerId)) {
            return Outcome::Failed;
        }
    }
    if (refuse())
        return Outcome::Refused;

    // The construction open now is dropped by the first module: the user decides first.
    if (!m_script.moduleStarts().isEmpty() && m_host.openModuleChanged() && !m_host.moduleLocked()) {
        // Without an ask service the answer is no, and the import goes on without saving. A yes
        // saves before the transaction below begins, so that save is not part of it.
        const int answer = m_s.ask ? m_s.ask(text(kAskSave), kYesNoCancel, kNo) : kNo;
        if (answer == kYes) {
            if (!m_host.saveModule())
                return Outcome::Cancelled;
        } else if (answer != kNo) {
            return Outcome::Cancelled;
        }
    }

    db::Database* offers = m_host.offersDb();
    if (!offers) {
        stop(QStringLiteral("no offers database"), QString());
        return Outcome::Failed;
    }
    ParseMode = 1;
    QString current;
    // Commands that found nothing to act on, in the whole file and in the
    // module being built (stored marked).
    int foundNothingCount = 0;
    bool moduleLacks = false;
    try {
        // Each return from this block ahead of commit() leaves the transaction uncommitted.
        db::Transaction tx = offers->transaction();
        for (const ScriptLine& l : std::as_const(m_script.lines)) {
            current = l.text;
            switch (l.action) {
            case ScriptLine::Unusable:
                message(7, l.text);
                break;
            case ScriptLine::CommandsAgain:
                message(6, l.text);
                break;
            case ScriptLine::StartModule:
                ParseMode = 2;
                // Key lines are not replayed one by one; their values arrive with the line that
                // starts the module.
                keys = l.keys;
                moduleLacks = false;
                if (!newModule(l.keys, offerId)) {
                    stop(QStringLiteral("the module could not be made"), l.text);
                    return Outcome::Failed;
                }
                break;
            case ScriptLine::Command:
                if (l.command.kind == ScriptCommand::New) {
                    moduleLacks = false;
                    if (!newModule(l.keys, offerId)) {
                        stop(QStringLiteral("the module could not be made"), l.text);
                        return Outcome::Failed;
                    }
                } else if (l.command.kind == ScriptCommand::Save) {
                    if (!m_host.saveModule()) {
                        stop(QStringLiteral("the module was not saved"), l.text);
                        return Outcome::Failed;
                    }
                    // The save marked the module by its own step; what the
                    // file could not build marks it too.
                    if (moduleLacks &&
                        !catalogue::Set_IsErrors(*offers, m_host.currentOfferId(), m_host.currentModulId(), 1)) {
                        stop(QStringLiteral("the module could not be marked"), l.text);
                        return Outcome::Failed;
                    }
                } else if (!runCommand(l.command)) {
                    foundNothing(l);
                    ++foundNothingCount;
                    // Stays set until the next module begins, so a later SAVE of this module marks
                    // it again. The replay goes on and ends as Incomplete.
                    moduleLacks = true;
                }
                break;
            case ScriptLine::Nothing:
                // The check gives "[MODULE]" the action Nothing, so it is known here by its text,
                // cut the same way as in Checker::section().
                if (l.text.startsWith(u'[') && l.text.mid(1, l.text.size() - 2).toUpper() == QLatin1String("MODULE")) {
                    ParseMode = 1;
                    keys = ModuleKeys{};
                    keys.ModulCount = 1;
                }
                break;
            }
            // A line that ended the import does not get here; stop() echoed it instead.
            echo(l.text);
        }
        tx.commit();
        // Takes in key lines after the last module start, which the loop passes over.
        keys = m_script.endKeys;
        return foundNothingCount > 0 ? Outcome::Incomplete : Outcome::Built;
    } catch (const std::exception& e) {
        // The exception may come from the middle of runCommand(), with a tool still set.
        m_host.setTool(0);
        stop(QString::fromUtf8(e.what()), current);
        return Outcome::Failed;
    }
}

// False means that the locks could not be read, not that one was found. A lock becomes a refusal,
// which the caller reports through refuse(), and the result is still true.
bool GenFromFileModel::refuseLocked(int32_t offerId)
{
    m_lockText.clear();
    db::Database* offers = m_host.offersDb();
    if (!offers)
        return true;  // the import stops on it before anything is built
    StoredLock first = StoredLock::None;
    try {
        for (int start : m_script.moduleStarts()) {
            const ScriptLine& l = m_script.lines[start - 1];
            const StoredLock lock = storedModulesLock(offers, offerId, l.keys.ModulNo, ModuleChange::Write);
            if (lock == StoredLock::None)
                continue;
            // One text serves all the locked lines: that of the first lock found.
            if (first == StoredLock::None)
                first = lock;
            m_script.refusals.append({l.number, l.text, RefusalReason::Locked});
        }
    } catch (const std::exception& e) {
        stop(QString::fromUtf8(e.what()), QString());
        return false;
    }
    if (first != StoredLock::None) {
        m_lockText = m_s.formText ? m_s.formText(QString::fromLatin1(kLockTextWindow), storedLockText(first)) : QString();
        if (m_s.ask)
            m_s.ask(m_lockText, kOkOnly, kOk);
    }
    return true;
}

bool GenFromFileModel::newModule(const ModuleKeys& k, int32_t offerId)
{
    // Skipped while the host's current offer is already the file's, so its modules join that
    // offer.
    if (offerId != m_host.currentOfferId())
        m_host.newOffer(offerId, TextClient, TextComment);
    // The panel first, so that the root cell takes this module's choice and
    // not the one the last module left.
    m_host.setModeTab(0);
    m_host.setStandard(k.StandardName);
    m_host.setGlazing(k.DefaultFilling);
    const qsizetype slash = k.ColorText.indexOf(u'/');
    if (k.ColorText.isEmpty()) {
        m_host.setColourType(QString());
        m_host.setColour(QString());
    } else if (slash >= 0) {
        m_host.setColour(k.ColorText.mid(slash + 1));
    } else {
        m_host.setColourType(QString());
        m_host.setColour(k.ColorText);
    }
    return m_host.newModule(k);
}

bool GenFromFileModel::runCommand(const ScriptCommand& c)
{
    const int tool = c.tool;
    if (tool == CmdCell) {
        m_host.setGlazing(c.glassPack);
        m_host.setTool(0);
        const bool selected = m_host.mouseUp(1, c.x, c.y);
        const bool glazed = m_host.Command_glazing_Click();
        m_host.setTool(0);
        return selected && glazed;
    }
    // Tool, palette fields and opening item are set before the click, because the click is the
    // step that acts with them.
    m_host.setTool(tool);
    for (const auto& [name, value] : c.fields)
        m_host.setPaletteField(name, value);
    if (tool == CmdOpening)
        m_host.setOpeningItem(c.opening);
    const bool acted = m_host.mouseUp(0, c.x, c.y);
    // The tools whose commands can carry a kit: the Kit and Wings rows of the command table.
    const bool wing = tool == CmdWindow || tool == CmdDoubleWindow || tool == CmdDoor || tool == CmdDoubleDoor ||
                      tool == CmdMultiWindow;
    // The kit goes to the newest frame or wing at the point, whether or
    // not the click before placed one; what that click did is the command's.
    if (wing && !c.kit.isEmpty() && m_host.kitExists(c.kit)) {
        m_host.setKit(c.kit);
        m_host.setTool(CmdKit);
        m_host.mouseUp(0, c.x, c.y);
    }
    // Tool 0 is restored on this path as on the cell path, so the next command does not inherit a
    // tool.
    m_host.setTool(0);
    return acted;
}

}  // namespace vx::offers

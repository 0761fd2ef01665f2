/*
 * Packs the pieces of the chosen bars into groups of equal neighbours, turns each group into a
 * unit of controller words, and writes the units one word at a time. start checks and plans
 * everything before the first exchange; after that the run moves only by callbacks, with nextUnit
 * choosing the next unit, writeWords sending it and unitDone recording it and returning to
 * nextUnit. m_units is fixed once built, and m_unit is the position in it. Every ending goes
 * through end, which completes the protocol, saves it and reports the outcome.
 */
#include "production/cutting_manager/omron_senders.h"

#include "common/val_num.h"
#include "production/cutting_manager/cutting_manager_host.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace vx::production {

namespace {

// Groups are compared after this mapping, so two pieces whose angles differ only between values
// other than 45 fall into one group. The result is never 0, so the angle tests in flush pass for
// any group that holds a piece.
int sawAngle(int a) { return a == 45 ? 45 : 90; }

double roundedValNum(const QString& t) { return vx::vb::Round(vx::common::ValNum(QVariant(t))); }

// piece counts from 1 within its bar, so callers pass their loop index plus one.
QString pieceError(const BarEntry& bar, int piece, const QString& what)
{
    return QStringLiteral("bar %1, piece %2: %3").arg(bar.field(0)).arg(piece).arg(what);
}

// The piece as the senders read it: a whole text, every field checked.
bool readPiece(const BarEntry& bar, int k, const QString& text, const QString& profile,
               const vx::common::PieceTextOptions& options, vx::common::Cut_Piece* piece, QString* error)
{
    // A parse error and a gap are reported apart, and either one refuses the piece. *piece is
    // written only when both are empty, so the caller must not use it after false.
    const auto res = vx::common::parsePieceText(text, profile, 0, options);
    if (!res.error.isEmpty()) {
        *error = pieceError(bar, k, QStringLiteral("the piece text does not read: ") + res.error);
        return false;
    }
    if (!res.gap.isEmpty()) {
        *error = pieceError(bar, k, res.gap);
        return false;
    }
    *piece = res.piece;
    return true;
}

// The pieces a bar may take in the controller's table: its count field,
// or the pieces it holds when the field says fewer (or is no number), so
// no group lands past the table.
int32_t tableCount(const BarEntry& bar) { return std::max<int32_t>(bar.pieceCount(), int32_t(bar.pieceTexts.size())); }

// Both ends are included. NaN and infinities fail, which keeps the int32_t casts made after this
// check within range.
bool inRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

// Walks the bars in order and closes a group whenever the length or an angle changes, and at the
// end of each bar. next numbers the groups across all bars, so a group's number is also its slot
// in the table. Reaching the table limit is no failure: the groups gathered so far are returned
// with limitReached set.
std::optional<GroupPlan> dmGroups(const QStringList& bars, const QString& profile,
                                  const vx::common::PieceTextOptions& options, QString* error)
{
    GroupPlan plan;
    int next = 1;
    for (int b = 0; b < bars.size(); ++b) {
        const BarEntry bar = splitBarEntry(bars[b]);
        // A bar without pieces yields no group but still counts as taken, so barsTaken remains the
        // index of the next bar to look at.
        if (!bar.hasPieces) {
            plan.barsTaken = b + 1;
            continue;
        }
        // The test reserves one slot per piece, although equal pieces will share one, because the
        // groups are not known yet. With next at 290, a bar of 9 pieces gives 299 and is taken;
        // one of 10 gives 300 and ends the plan, even if all ten are equal. A bar is never split
        // between two runs, and the bars after this one are not checked.
        if (next + tableCount(bar) >= kDmSlots) {
            plan.limitReached = true;
            return plan;
        }
        PieceGroup g;
        // Closes the current group and starts an empty one. A number is used up only by a group
        // that is kept, so the numbers have no gaps. The first piece of a bar calls it with a
        // count of 0, which adds nothing.
        auto flush = [&] {
            if (g.length > 0 && g.left > 0 && g.right > 0 && g.count > 0) {
                g.number = next++;
                plan.groups << g;
            }
            g = PieceGroup();
        };
        for (int k = 0; k < bar.pieceTexts.size(); ++k) {
            vx::common::Cut_Piece p;
            if (!readPiece(bar, k + 1, bar.pieceTexts[k], profile, options, &p, error))
                return std::nullopt;
            const QString& t = bar.pieceTexts[k];
            // The length is taken from the text before "mm/" and rounded to whole millimetres,
            // whereas kabanGroups uses PrLen. Without "mm/", left(-1) returns the whole text.
            const double len = roundedValNum(t.left(t.indexOf(QLatin1String("mm/"))));
            if (!inRange(len, 1, 9999)) {
                *error = pieceError(bar, k + 1, QStringLiteral("length %1 mm outside 1-9999").arg(len, 0, 'f', 0));
                return std::nullopt;
            }
            const int left = sawAngle(p.A1), right = sawAngle(p.A2);
            // Only neighbours are merged, which keeps the cutting order: lengths 1000, 1000, 800,
            // 1000 with the same angles become three groups with counts 2, 1 and 1.
            if (g.count > 0 && g.length == int32_t(len) && g.left == left && g.right == right) {
                ++g.count;
                continue;
            }
            flush();
            g.length = int32_t(len);
            g.left = left;
            g.right = right;
            g.count = 1;
            g.barIndex = b;
        }
        // Keeps the last group of the bar, which no following piece would close. It also stops a
        // group from spanning two bars, so its barIndex holds for all its pieces.
        flush();
        plan.barsTaken = b + 1;
    }
    return plan;
}

// Works like dmGroups, with two more values per group: the bar's stick length, and BrotherSize,
// which is part of the comparison. Lengths of 400 and less pass here and take a number; buildUnits
// turns them into refused units.
std::optional<GroupPlan> kabanGroups(const QStringList& bars, const QString& profile,
                                     const vx::common::PieceTextOptions& options, QString* error)
{
    GroupPlan plan;
    int next = 1;
    for (int b = 0; b < bars.size(); ++b) {
        const BarEntry bar = splitBarEntry(bars[b]);
        if (!bar.hasPieces) {
            plan.barsTaken = b + 1;
            continue;
        }
        // Again one number is reserved per piece. As next plus the count must stay below 2498, the
        // highest group number given is 2496.
        if (next + tableCount(bar) >= kKabanGroupLimit) {
            plan.limitReached = true;
            return plan;
        }
        // The stick length belongs to the bar and is checked once, before its pieces. A bar
        // without pieces has already been skipped, so its stick length is not looked at.
        const double stick = roundedValNum(bar.field(1));
        if (!inRange(stick, -32768, 65535)) {
            *error = QStringLiteral("bar %1: stick length %2 outside -32768-65535").arg(bar.field(0)).arg(stick);
            return std::nullopt;
        }
        PieceGroup g;
        auto flush = [&] {
            if (g.length > 0 && g.left > 0 && g.right > 0 && g.count > 0) {
                g.number = next++;
                plan.groups << g;
            }
            g = PieceGroup();
        };
        for (int k = 0; k < bar.pieceTexts.size(); ++k) {
            vx::common::Cut_Piece p;
            if (!readPiece(bar, k + 1, bar.pieceTexts[k], profile, options, &p, error))
                return std::nullopt;
            if (!inRange(p.PrLen, 1, 65535)) {
                *error = pieceError(bar, k + 1, QStringLiteral("length %1 mm outside 1-65535").arg(p.PrLen));
                return std::nullopt;
            }
            if (!inRange(p.BrotherSize, -32768, 65535)) {
                *error = pieceError(bar, k + 1, QStringLiteral("BrotherSize %1 outside -32768-65535").arg(p.BrotherSize));
                return std::nullopt;
            }
            const int left = sawAngle(p.A1), right = sawAngle(p.A2);
            // BrotherSize must match too, because a group has a single word for it. The stick
            // length needs no comparison, being the same for the whole bar.
            if (g.count > 0 && g.length == p.PrLen && g.left == left && g.right == right && g.brother == p.BrotherSize) {
                ++g.count;
                continue;
            }
            flush();
            g.length = p.PrLen;
            g.left = left;
            g.right = right;
            g.brother = p.BrotherSize;
            g.stick = int32_t(stick);
            g.count = 1;
            g.barIndex = b;
        }
        flush();
        plan.barsTaken = b + 1;
    }
    return plan;
}

OmronRun::OmronRun(Kind kind, CuttingManagerHost& host, LinkRunInput input, HostLink& link, OmronTimings timings,
                   QObject* parent)
    : LinkRun(host, std::move(input), parent), m_kind(kind), m_link(link), m_timings(timings)
{
    // The pause must fire once per unit; a repeating timer would call writeWords(0) again while
    // the words are still going out.
    m_pause.setSingleShot(true);
}

// Plans the whole run first, so a bad piece ends it as Refused with nothing sent. An object serves
// one run: the stop request and the last reported bar are not reset here.
void OmronRun::start()
{
    m_running = true;
    m_protocol.clear();
    QString error;
    const auto plan = m_kind == DM ? dmGroups(m_in.bars, m_in.profile, m_in.pieceOptions, &error)
                                   : kabanGroups(m_in.bars, m_in.profile, m_in.pieceOptions, &error);
    if (!plan) {
        end(LinkRunOutcome::Refused, error);
        return;
    }
    // Without a limit barsTaken equals the number of bars, which is no valid index, so m_limitBar
    // may be used only while m_limit is set.
    m_limit = plan->limitReached;
    m_limitBar = plan->barsTaken;
    buildUnits(*plan);
    if (m_in.bars.isEmpty()) {
        end(LinkRunOutcome::Completed);
        return;
    }
    // The Kaban kind reads no status word; its protocol gets the same heading with the status left
    // blank, and the first unit starts at once.
    if (m_kind == Kaban) {
        m_protocol = vx::vb::dateTimeText(m_host.now()) + QStringLiteral("\r\nMachine status: \r\n\r\n");
        Q_EMIT progress();
        nextUnit();
        return;
    }
    m_link.exchange({HostLinkOp::ReadDM, 192, 0}, [this](const HostLink::Result& r) { afterStatus(r); });
}

// Only a hung-up link ends the run outright. Any other failed read is logged and leaves the status
// blank, and the run goes on unless the machine demands the ready value.
void OmronRun::afterStatus(const HostLink::Result& r)
{
    if (r.status == HostLink::Result::HungUp) {
        end(LinkRunOutcome::HungUp, r.error);
        return;
    }
    QString status;
    if (r.status == HostLink::Result::Ok)
        status = (r.value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(r.value);
    else
        m_host.LogMessage(r.status == HostLink::Result::Failed ? r.error
                                                                : hostLinkFailureText(HostLinkOp::ReadDM) + QStringLiteral(" - ") + r.error);
    m_protocol = vx::vb::dateTimeText(m_host.now()) + QStringLiteral("\r\nMachine status: ") + status +
                 QStringLiteral("\r\n\r\n");
    Q_EMIT progress();
    // With CheckSkipKabanCheck at 1 the status must have been read and be 100, so a failed read
    // counts as not ready. The text is logged and added to the protocol here, which is why end
    // gets an empty error and the text only as its message.
    if (m_in.machine.CheckSkipKabanCheck == 1 && !(r.status == HostLink::Result::Ok && r.value == 100)) {
        const QString t12 = m_host.languageText(QLatin1String(kCutingManager), 12);
        m_host.LogMessage(t12);
        m_protocol += t12 + QStringLiteral("\r\n");
        end(LinkRunOutcome::NotReady, {}, t12);
        return;
    }
    nextUnit();
}

// Makes one unit per group, in order, then for DM one clearing unit per unused slot. All addresses
// and values are settled here, so sending needs no further look at the groups.
void OmronRun::buildUnits(const GroupPlan& plan)
{
    m_units.clear();
    auto line = [](const PieceGroup& g) {
        return QStringLiteral("%1 - L=%2 - aL=%3 - aR=%4 - N=%5").arg(g.number).arg(g.length).arg(g.left).arg(g.right).arg(g.count);
    };
    int next = 1;
    for (const PieceGroup& g : plan.groups) {
        Unit u;
        u.barIndex = g.barIndex;
        if (m_kind == DM) {
            // Each slot takes five words from 500 on: group 1 has 500 to 504, group 3 has 510 to
            // 514, and slot 300 ends at 1999.
            const int first = 500 + 5 * (g.number - 1);
            // Any value but 0 puts the left angle first here. The Kaban branch swaps only on 1 and
            // then puts the right angle first, so the two cannot share one expression.
            const bool swap = m_in.machine.Check_Change_Ang != 0;
            u.words = {{HostLinkOp::WriteDM, first, g.number},
                       {HostLinkOp::WriteDM, first + 1, swap ? g.left : g.right},
                       {HostLinkOp::WriteDM, first + 2, swap ? g.right : g.left},
                       {HostLinkOp::WriteDM, first + 3, g.count},
                       {HostLinkOp::WriteDM, first + 4, g.length}};
            u.protocolLine = line(g);
        } else {
            u.kabanWait = true;
            // A length of 400 is refused as well; 401 is the first one sent. The unit gets no
            // words, so writeWords goes straight to unitDone, which logs the line and moves on to
            // the next group.
            if (g.length <= 400) {
                u.refusedLine = QStringLiteral("Error %1 - L=%2< 400mm  aL=%3 - aR=%4 - N=%5")
                                    .arg(g.number).arg(g.length).arg(g.left).arg(g.right).arg(g.count);
            } else {
                const bool swap = m_in.machine.Check_Change_Ang == 1;
                // Keep 4711 last: it is the word readyCheck polls, and here it is written only
                // after all other words of the group have been acknowledged.
                u.words = {{HostLinkOp::WriteIR, 4700, g.length},
                           {HostLinkOp::WriteIR, 4701, swap ? g.right : g.left},
                           {HostLinkOp::WriteIR, 4702, swap ? g.left : g.right},
                           {HostLinkOp::WriteIR, 4703, g.count},
                           {HostLinkOp::WriteIR, 4704, g.brother},
                           {HostLinkOp::WriteIR, 4705, 1},
                           {HostLinkOp::WriteIR, 4707, g.stick},
                           {HostLinkOp::WriteIR, 4708, 1},
                           {HostLinkOp::WriteIR, 4710, g.number},
                           {HostLinkOp::WriteIR, 4711, 1}};
                u.protocolLine = line(g) + QStringLiteral(" - L2=%1 - LP=%2").arg(g.brother).arg(g.stick);
            }
        }
        m_units << u;
        // Stays at 1 when there is no group, so that the whole table is then cleared.
        next = g.number + 1;
    }
    // The slots after the last group are cleared, also at the table limit:
    // groups of an earlier run left there would be cut again.
    if (m_kind == DM && !m_in.bars.isEmpty()) {
        // After three groups this clears slots 4 to 300, beginning at word 515. These units keep
        // barIndex at -1, by which nextUnit tells them from groups.
        for (int slot = next; slot <= kDmSlots; ++slot) {
            Unit u;
            const int first = 500 + 5 * (slot - 1);
            for (int w = 0; w < 5; ++w)
                u.words << HostLinkCommand{HostLinkOp::WriteDM, first + w, 0};
            u.protocolLine = QStringLiteral("%1 - L=0 - aL=0 - aR=0 - N=0").arg(slot);
            m_units << u;
        }
    }
    m_unit = 0;
}

// The hub of the run, entered at its start and after every unit. The order matters: the bar that
// did not fit is reported before the stop test, so a stop during clearing does not lose it.
void OmronRun::nextUnit()
{
    const Unit* u = m_unit < m_units.size() ? &m_units[m_unit] : nullptr;
    // Once the last group is written the bar that did not fit is selected,
    // so the next run goes on from it (also when clearing is cut short).
    if (m_limit && m_lastBar != m_limitBar && (!u || u->barIndex < 0)) {
        m_lastBar = m_limitBar;
        Q_EMIT barReached(m_in.firstBarIndex + m_limitBar);
    }
    // A stop counts only while units remain. One requested during the last unit lets the run end
    // as Completed or Limit.
    if (m_stopRequested && u) {
        m_protocol += QStringLiteral("Interrupt from user!");
        end(LinkRunOutcome::Stopped);
        return;
    }
    if (!u) {
        if (m_limit)
            end(LinkRunOutcome::Limit, {}, m_host.languageText(QLatin1String(kCutingManager), 11));
        else
            end(LinkRunOutcome::Completed);
        return;
    }
    // The groups of a bar follow one another, so each bar is reported once, before its first
    // group. Clearing units carry no bar and report nothing.
    if (u->barIndex >= 0 && u->barIndex != m_lastBar) {
        m_lastBar = u->barIndex;
        Q_EMIT barReached(m_in.firstBarIndex + u->barIndex);
    }
    if (!u->kabanWait) {
        writeWords(0);
        return;
    }
    // Here 1 turns the ready check on, whatever the name suggests; other values give the fixed
    // pause. The setting is read again before each group, so a change during a run takes effect at
    // the next one.
    if (vx::vb::Round(vx::common::ValNum(m_host.GetStatusSetting(QStringLiteral("SkipKabanCheck"), 0))) == 1) {
        readyCheck(1);
        return;
    }
    // Each unit that pauses connects anew. Without the disconnect the second timeout would call
    // writeWords(0) twice and send the group's words twice.
    m_pause.disconnect(this);
    connect(&m_pause, &QTimer::timeout, this, [this] { writeWords(0); });
    m_pause.start(m_timings.kabanPauseMs);
}

// Polls word 4711 until it reads 2, at most 11 times counting from read 1. The next read goes out
// as soon as the last one is answered, and a failed read uses up a try like a wrong value.
void OmronRun::readyCheck(int read)
{
    m_link.exchange({HostLinkOp::ReadIR, 4711, 0}, [this, read](const HostLink::Result& r) {
        if (r.status == HostLink::Result::HungUp) {
            end(LinkRunOutcome::HungUp, r.error);
            return;
        }
        // A read that found no answer is told; one that found the
        // controller not ready yet is not.
        if (r.status == HostLink::Result::Failed)
            m_host.LogMessage(r.error);
        if (r.status == HostLink::Result::Ok && r.value == 2) {
            writeWords(0);
        } else if (read < 11) {
            readyCheck(read + 1);
        } else {
            // Logged here because end does not log the error of a NotReady ending but only adds it
            // to the protocol.
            const QString line = hostLinkFailureText(HostLinkOp::ReadIR) + QStringLiteral(" 1");
            m_host.LogMessage(line);
            end(LinkRunOutcome::NotReady, line);
        }
    });
}

// Sends one word and goes on to the next only from its Ok reply, so the words arrive in list
// order. Past the last word, or at once for an empty list, the unit is done.
void OmronRun::writeWords(int word)
{
    const Unit& u = m_units[m_unit];
    if (word >= u.words.size()) {
        unitDone();
        return;
    }
    // The callback keeps the index and looks the unit up again. Any reply but Ok ends the run, so
    // a group written in part gets no protocol line.
    m_link.exchange(u.words[word], [this, word](const HostLink::Result& r) {
        switch (r.status) {
        case HostLink::Result::Ok:
            writeWords(word + 1);
            break;
        case HostLink::Result::HungUp:
            end(LinkRunOutcome::HungUp, r.error);
            break;
        case HostLink::Result::Refused:
            end(LinkRunOutcome::Refused, r.error);
            break;
        case HostLink::Result::Failed:
            end(LinkRunOutcome::Failed, r.error);
            break;
        }
    });
}

void OmronRun::unitDone()
{
    const Unit& u = m_units[m_unit];
    if (!u.refusedLine.isEmpty())
        m_host.LogMessage(u.refusedLine);
    else
        m_protocol += u.protocolLine + QStringLiteral("\r\n");
    // Must come before nextUnit, which would otherwise send the same unit again.
    ++m_unit;
    Q_EMIT progress();
    nextUnit();
}

// Error goes to the protocol and message to the user's box. The protocol is completed and saved
// before finishWith, so LastCom.txt has been written, or its failure logged, by the time finished
// is emitted.
void OmronRun::end(LinkRunOutcome::Ending ending, const QString& error, const QString& message)
{
    m_pause.stop();
    m_link.cancel();
    // A NotReady error was already logged by the caller and enters the protocol as it stands.
    // Other errors get the "failed" prefix and are logged here.
    if (!error.isEmpty() && ending != LinkRunOutcome::NotReady) {
        const QString line = runErrorLine(error);
        m_host.LogMessage(line);
        m_protocol += line;
    } else if (!error.isEmpty()) {
        m_protocol += error;
    }
    saveLastCom();
    Q_EMIT progress();
    LinkRunOutcome o;
    o.ending = ending;
    o.message = message;
    finishWith(o);
}

// The protocol is split at its line ends because the writer takes a list of lines. A failed save
// is only logged and does not change how the run ended.
void OmronRun::saveLastCom()
{
    const QString path = QDir(m_host.programFolder()).filePath(QStringLiteral("LastCom.txt"));
    QString error;
    if (!vx::files::writeLegacyTextFile(path, m_protocol.split(QStringLiteral("\r\n")), m_host.codePage(), &error))
        m_host.LogMessage(runErrorLine(QStringLiteral("LastCom.txt not saved: ") + error));
}

}  // namespace vx::production

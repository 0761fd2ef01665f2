/*
 * Reads the window's box texts into checked settings, builds a cutting run's telegrams and sends
 * them to the saw over a serial port. A run first turns the whole plan into telegrams, so a piece
 * that cannot be sent refuses the run before a byte leaves. After that nothing blocks: one timer
 * paces the characters, a second one waits between steps, and each step arranges the next. The
 * steps share the place in the telegram list, the line being sent and the receive buffer, so their
 * order matters. Every ending goes through one method that stops the timers and lets go of the
 * port.
 */
#include "production/cutting_manager/dovir_link.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "production/cutting_manager/cutting_manager_host.h"
#include "platform/db/db_types.h"
#include "platform/files/atomic_file.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx::production {

namespace {

// Accepts 200 and refuses 200.5, infinities and NaN. The bound of 1e9 keeps the value inside int,
// so the cast at the end cannot overflow.
std::optional<int> wholeNumber(const QString& text)
{
    const auto v = vx::common::parseSystemNumber(text.trimmed());
    if (!v || !std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) > 1e9)
        return std::nullopt;
    return int(*v);
}

// A value of 12 would give "2", so callers check that the value lies in 0-9 first.
QString lastDigit(qint64 v) { return QString::number(v).right(1); }

QString zeroFilled(int width, qint64 v) { return vx::common::PadLeft(width, QString::number(v), QStringLiteral("0")); }

// Appends to a receive log that keeps only its last kDovirReceivedTail characters.
void appendTail(QString& log, const QString& more)
{
    log += more;
    // Cuts from the front: a log of 16384 characters that gains 10 loses its 10 oldest.
    if (log.size() > kDovirReceivedTail)
        log.remove(0, log.size() - kDovirReceivedTail);
}

}  // namespace

std::optional<DovirSettings> readDovirSettings(const DovirBoxes& b, QString* error)
{
    DovirSettings s;
    // Writes *out after the range check has passed, so a refused box leaves the default in the
    // settings.
    auto code = [&](const QString& text, const char* name, int* out) {
        const auto v = wholeNumber(text);
        if (!v || *v < 0 || *v > 255) {
            *error = QStringLiteral("%1 \"%2\" is no code 0-255").arg(QLatin1String(name), text);
            return false;
        }
        *out = *v;
        return true;
    };
    auto wait = [&](const QString& text, const char* name, int* out) {
        // Waits are rounded to a whole number, whereas the codes above refuse a fraction.
        const double v = vx::vb::Round(vx::common::ValNum(QVariant(text)));
        // The condition is written as a negation so that NaN, for which both comparisons are
        // false, is refused too.
        if (!(v >= 1 && v <= 32767)) {
            *error = QStringLiteral("%1 \"%2\" is no wait of 1-32767 ms").arg(QLatin1String(name), text);
            return false;
        }
        *out = int(v);
        return true;
    };
    // This code is rounded like a wait: 201.3 becomes 201, while the start code would refuse such
    // a value.
    const auto confirm = vx::vb::Round(vx::common::ValNum(QVariant(b.confirmCode)));
    if (!(confirm >= 0 && confirm <= 255)) {
        *error = QStringLiteral("Confirm from Maxer \"%1\" is no code 0-255").arg(b.confirmCode);
        return std::nullopt;
    }
    s.confirmCode = int(confirm);
    // The chain stops at its first bad box, so *error names that one and the boxes after it are
    // not read.
    if (!code(b.startCode, "Start communication", &s.startCode) || !code(b.pieceEndCode, "End pieces", &s.pieceEndCode) ||
        !code(b.endCode, "End comunication", &s.endCode) ||
        !wait(b.startGap, "Bettwenn start symbols", &s.startGapMs) || !wait(b.waitMaxer, "Wait Maxer", &s.waitMaxerMs) ||
        !wait(b.charInterval, "Between charcters", &s.charMs) || !wait(b.pieceWait, "Between  pieces", &s.pieceWaitMs))
        return std::nullopt;
    // The limit stays a double and is not rounded; start() compares it with whole piece counts.
    s.sendByCount = vx::common::ValNum(QVariant(b.sendByCount));
    if (!(s.sendByCount >= 2 && s.sendByCount <= 10000)) {
        *error = QStringLiteral("the piece limit \"%1\" is not 2-10000").arg(b.sendByCount);
        return std::nullopt;
    }
    return s;
}

bool isDovirDigitPosition(int p)
{
    // These ranges follow the order in which dovirPieceTelegram joins its fields: 1-9 number and
    // length, 22-30 angles, pairing and "0600", 41-45 ModNo, PositionMachine and Car, 49-56
    // BrotherSize to Operation. Cell, at 46-48, stays as characters. A change of a field's width
    // there must be followed here.
    return (p >= 1 && p <= 9) || (p >= 22 && p <= 30) || (p >= 41 && p <= 45) || (p >= 49 && p <= 56);
}

// Checks every number first, then joins fields of fixed width into 72 characters and adds the end
// code as the 73rd byte. On nullopt *error says which value or encoding failed.
std::optional<QByteArray> dovirPieceTelegram(int n, const vx::common::Cut_Piece& c, const QString& profileId,
                                             int pairing, int pieceEndCode, const QString& codePage, QString* error)
{
    // Every number must fit its positions: a cut-off number would cut a
    // different piece (12345 mm went as 2345).
    struct Width {
        const char* field;
        qint64 value, lo, hi;
    };
    // PrLen and BrotherSize stop at 9999 because they are sent times ten in five digits: 9999
    // becomes 99990, while 10000 would need six.
    const Width widths[] = {
        {"piece number", n, 1, 9999},         {"PrLen", c.PrLen, 1, 9999},
        {"ModNo", c.ModNo, 0, 999},           {"PositionMachine", c.PositionMachine, 0, 9},
        {"Car", c.Car, 0, 9},                 {"Cell", c.Cell, 0, 999},
        {"BrotherSize", c.BrotherSize, 0, 9999}, {"Gasket", c.Gasket, 0, 9},
        {"Operation", c.Operation, 0, 9},
    };
    for (const Width& w : widths)
        if (w.value < w.lo || w.value > w.hi) {
            *error = QStringLiteral("%1 %2 outside %3-%4").arg(QLatin1String(w.field)).arg(w.value).arg(w.lo).arg(w.hi);
            return std::nullopt;
        }
    qint64 colorIx = 0;
    // A blank ColorIx is sent as 0; any other text must be a whole number of one digit.
    if (!c.ColorIx.trimmed().isEmpty()) {
        const auto v = wholeNumber(c.ColorIx);
        if (!v || *v < 0 || *v > 9) {
            *error = QStringLiteral("ColorIx \"%1\" outside 0-9").arg(c.ColorIx);
            return std::nullopt;
        }
        colorIx = *v;
    }
    QString suffix;
    // The suffix goes behind the label and shares its 16 positions; other frame types add nothing.
    switch (c.FrameType) {
    case 4: suffix = QStringLiteral("/F"); break;
    case 5: suffix = QStringLiteral("/W"); break;
    case 6: suffix = QStringLiteral("/B"); break;
    case 7: suffix = QStringLiteral("/C"); break;
    default: break;
    }
    const QString blank = QStringLiteral(" ");
    // Piece 7 with PrLen 1234 begins "0007" and "12340". An angle is sent as 45 when it is exactly
    // 45 and as 90 otherwise, and a pairing other than 2 is sent as 1.
    const QString text = zeroFilled(4, n) + zeroFilled(5, qint64(c.PrLen) * 10) +
                         vx::common::PadRight(12, profileId, blank) +
                         (c.A1 == 45 ? QStringLiteral("45") : QStringLiteral("90")) +
                         (c.A2 == 45 ? QStringLiteral("45") : QStringLiteral("90")) +
                         (pairing == 2 ? QStringLiteral("2") : QStringLiteral("1")) + QStringLiteral("0600") +
                         vx::common::PadRight(10, c.OfferName, blank) + zeroFilled(3, c.ModNo) +
                         lastDigit(c.PositionMachine) + lastDigit(c.Car) + zeroFilled(3, c.Cell) +
                         zeroFilled(5, qint64(c.BrotherSize) * 10) + lastDigit(c.Gasket) + lastDigit(colorIx) +
                         lastDigit(c.Operation) + vx::common::PadRight(16, c.Lable + suffix, blank);
    QString why;
    auto bytes = vx::files::encodeLegacyText(text, codePage, &why);
    if (!bytes) {
        *error = why;
        return std::nullopt;
    }
    // The end code is added after the encoding, as a raw byte, so that the code page cannot change
    // it or refuse it.
    bytes->append(char(pieceEndCode));
    return *bytes;
}

// Has the same 73-byte layout as a piece telegram, with fixed values in place of a piece's data,
// so dovirLineBytes and the sending steps treat both alike.
QByteArray dovirClosingTelegram(int n, int endCode)
{
    QByteArray t = zeroFilled(4, n).toLatin1() + "55555" + QByteArray(12, ' ') + "0000" "1" "0600" +
                   QByteArray(10, ' ') + "001" "2" "3" + "001" + "12000" "1" "1" "1" + QByteArray(16, ' ');
    t.append(char(endCode));
    return t;
}

QByteArray dovirLineBytes(const QByteArray& built)
{
    QByteArray line = built;
    // Positions count from 1 and the index from 0, hence i + 1. The character '7' (55) becomes the
    // byte 7 at a digit position and stays 55 elsewhere, for instance in a profile name. The
    // length does not change, so one index fits both forms.
    for (int i = 0; i < line.size(); ++i)
        if (isDovirDigitPosition(i + 1) && line[i] >= '0' && line[i] <= '9')
            line[i] = char(line[i] - '0');
    return line;
}

// The port is held by reference and must outlive the run. Its signals are not connected here but
// in start(), once the telegrams are built.
DovirRun::DovirRun(CuttingManagerHost& host, LinkRunInput input, vx::serial::SerialPort& port, DovirSettings settings,
                   QObject* parent)
    : LinkRun(host, std::move(input), parent), m_port(port), m_settings(settings)
{
    m_charTimer.setInterval(m_settings.charMs);
    connect(&m_charTimer, &QTimer::timeout, this, &DovirRun::onCharTick);
    // The wait timer fires once per step, while the character timer repeats until a telegram is
    // through.
    m_wait.setSingleShot(true);
}

void DovirRun::start()
{
    // Must be set before anything below can fail, because end() does nothing while it is false.
    m_running = true;
    m_sentCodes.clear();
    m_sentText.clear();
    m_receivedCodes.clear();
    m_receivedText.clear();
    if (m_in.bars.isEmpty()) {
        end(LinkRunOutcome::Completed);
        return;
    }
    // Every telegram is built and checked before the first byte.
    const QString profileId = vx::common::Extract_ID(vx::common::planEntryCode(m_in.profile));
    int n = 1;
    for (int b = 0; b < m_in.bars.size(); ++b) {
        const BarEntry bar = splitBarEntry(m_in.bars[b]);
        // A bar without pieces is skipped but still counted by b, so the stored bar indexes remain
        // positions in m_in.bars.
        if (!bar.hasPieces)
            continue;
        // The pieces the bar holds, when its count field says fewer (or is
        // no number): the saw must not get more than the limit.
        const int32_t pieces = std::max<int32_t>(bar.pieceCount(), int32_t(bar.pieceTexts.size()));
        // A bar goes in whole or not at all. With a limit of 998 and n at 1, a bar of 996 pieces
        // fits (997 is below 998) and one of 997 does not; the telegrams of earlier bars are kept.
        if (m_settings.sendByCount <= n + pieces) {
            m_limit = true;
            m_limitBar = b;
            break;
        }
        const int pairing = bar.pairing();
        for (int k = 0; k < bar.pieceTexts.size(); ++k) {
            const QString& t = bar.pieceTexts[k];
            // Ends the run while the port is still unconnected and unused, and start() returns
            // with it.
            auto refuse = [&](const QString& what) {
                end(LinkRunOutcome::Refused, QStringLiteral("bar %1, piece %2: %3").arg(bar.field(0)).arg(k + 1).arg(what));
            };
            const auto res = vx::common::parsePieceText(t, m_in.profile, 0, m_in.pieceOptions);
            if (!res.error.isEmpty())
                return refuse(QStringLiteral("the piece text does not read: ") + res.error);
            if (!res.gap.isEmpty())
                return refuse(res.gap);
            QString why;
            const auto built = dovirPieceTelegram(n, res.piece, profileId, pairing, m_settings.pieceEndCode,
                                                  m_host.codePage(), &why);
            if (!built)
                return refuse(why);
            // The record takes the telegram as built, with its digits as characters, not the bytes
            // that go on the line.
            m_record += *built + "\r\n";
            m_telegrams << Telegram{*built, n, b, true};
            ++n;
            if (pairing == 2) {
                QByteArray copy = *built;
                m_telegrams << Telegram{copy, n, b, false};
                ++n;
            }
        }
    }
    // The closing telegram carries the next number after the last piece.
    m_closing = dovirClosingTelegram(n, m_settings.endCode);
    connect(&m_port, &vx::serial::SerialPort::readyRead, this, &DovirRun::onReadyRead);
    connect(&m_port, &vx::serial::SerialPort::bytesWritten, this, &DovirRun::onBytesWritten);
    connect(&m_port, &vx::serial::SerialPort::hungUp, this, &DovirRun::onHungUp);
    m_rx.clear();
    sendStartCode(0);
}

// Collects bytes without judging them; the timed steps fetch them through takeAnswer().
void DovirRun::onReadyRead()
{
    m_rx += m_port.readAll();
    if (m_rx.size() > kDovirAnswerLimit) {
        // What came is shown (its end), then the run ends before a flood
        // can grow it further.
        const qsizetype received = m_rx.size();
        // The full count was taken before this cut, so the error gives the true number.
        // takeAnswer() has to come before end(), or the last bytes would be missing from the logs
        // when the run finishes.
        m_rx = m_rx.right(kDovirAnswerLimit);
        takeAnswer();
        end(LinkRunOutcome::Failed, QStringLiteral("the saw sent %1 bytes in one answer, more than the %2 its "
                                                   "protocol allows: the transmission is stopped")
                                        .arg(received)
                                        .arg(kDovirAnswerLimit));
    }
}

void DovirRun::onHungUp(const QString& device, const QString& reason)
{
    end(LinkRunOutcome::HungUp,
        QStringLiteral("serial port %1 hung up").arg(device) + (reason.isEmpty() ? QString() : u' ' + reason));
}

void DovirRun::after(int ms, void (DovirRun::*step)())
{
    // Without this the timer would also call the steps connected for earlier waits.
    m_wait.disconnect(this);
    connect(&m_wait, &QTimer::timeout, this, step);
    m_wait.start(ms);
}

// k is the number of start codes already sent. The gap also follows the tenth code, so with the
// defaults the confirmation is checked about 10 x 50 + 500 = 1000 ms after the first one.
void DovirRun::sendStartCode(int k)
{
    if (!m_running)
        return;
    if (k == 10) {
        after(m_settings.waitMaxerMs, &DovirRun::checkConfirmation);
        return;
    }
    QString error;
    if (!m_port.write(QByteArray(1, char(m_settings.startCode)), &error)) {
        // A write that fails on a port that is still open is an error of the run; on a closed port
        // it counts as a hang-up.
        end(m_port.isOpen() ? LinkRunOutcome::Failed : LinkRunOutcome::HungUp, error);
        return;
    }
    // Does by hand what after() does, since this step needs the argument k.
    m_wait.disconnect(this);
    connect(&m_wait, &QTimer::timeout, this, [this, k] { sendStartCode(k + 1); });
    m_wait.start(m_settings.startGapMs);
}

QString DovirRun::decoded(char byte) const { return vx::files::decodeLegacyText(QByteArray(1, byte), m_host.codePage()); }

// Everything received since the last read, added to the receive logs.
QByteArray DovirRun::takeAnswer()
{
    // Takes the buffer and leaves it empty, so the next answer does not begin with bytes of this
    // one.
    const QByteArray answer = std::exchange(m_rx, QByteArray());
    QString codes;
    // Through uchar a byte above 127 is logged as 201, not as -55. An empty answer still adds an
    // empty line to both logs.
    for (char c : answer)
        codes += QString::number(uchar(c)) + u' ';
    appendTail(m_receivedCodes, codes + QStringLiteral("\r\n"));
    appendTail(m_receivedText, vx::files::decodeLegacyText(answer, m_host.codePage()) + QStringLiteral("\r\n"));
    return answer;
}

void DovirRun::checkConfirmation()
{
    const QByteArray answer = takeAnswer();
    // The first byte decides; any that follow are logged and otherwise ignored. The empty test
    // must stand first, as there would be no byte to look at.
    if (answer.isEmpty() || uchar(answer[0]) != m_settings.confirmCode) {
        const QString t33 = m_host.languageText(QLatin1String(kCutingManager), 33);
        m_host.LogMessage(t33);
        // Passes no error text, because the message has just been logged and end() would log a
        // second line.
        end(LinkRunOutcome::NotReady);
        return;
    }
    nextTelegram();
}

void DovirRun::nextTelegram()
{
    // A stop takes effect here, between telegrams, so a piece telegram that has begun is sent to
    // its end. No closing telegram follows.
    if (m_stopRequested) {
        end(LinkRunOutcome::Stopped);
        return;
    }
    // Also true at once when no bar gave a telegram; the run then sends just the closing one.
    if (m_index >= m_telegrams.size()) {
        // Every piece before the limit went out: the bar that did not fit
        // is where the next run goes on, whatever befalls the closing one.
        if (m_limit)
            Q_EMIT barReached(m_in.firstBarIndex + m_limitBar);
        after(m_settings.pieceWaitMs, &DovirRun::sendClosing);
        return;
    }
    const Telegram& t = m_telegrams[m_index];
    // Telegrams lie in bar order, so comparing with the last bar is enough to announce each bar
    // once.
    if (t.barIndex != m_lastBar) {
        m_lastBar = t.barIndex;
        Q_EMIT barReached(m_in.firstBarIndex + t.barIndex);
    }
    m_line = dovirLineBytes(t.built);
    m_pos = 0;
    m_sending = true;
    m_charTimer.start();
}

void DovirRun::sendClosing()
{
    // Must be set before the timer starts: m_index is now past the end of m_telegrams, and
    // onCharTick() would otherwise read there.
    m_closingPhase = true;
    m_line = dovirLineBytes(m_closing);
    m_pos = 0;
    m_sending = true;
    m_charTimer.start();
}

void DovirRun::onCharTick()
{
    if (!m_sending)
        return;
    // The line bytes are written but the built telegram is logged, so a digit 7 goes out as byte 7
    // and appears in the log as 55 and "7".
    const QByteArray& built = m_closingPhase ? m_closing : m_telegrams[m_index].built;
    QString error;
    if (!m_port.write(m_line.mid(m_pos, 1), &error)) {
        end(m_port.isOpen() ? LinkRunOutcome::Failed : LinkRunOutcome::HungUp, error);
        return;
    }
    const QString code = QString::number(uchar(built[m_pos])) + u' ';
    const QString character = decoded(built[m_pos]);
    m_sentCodes += code;
    m_sentText += character;
    m_lastPosition = ++m_pos;
    Q_EMIT characterSent(m_lastPosition, code, character);
    if (m_pos < m_line.size())
        return;
    m_charTimer.stop();
    m_sending = false;
    // Called by hand because the port's own signal may have come while m_sending was still true
    // and been ignored; the run would then wait for good.
    onBytesWritten();
}

void DovirRun::onBytesWritten()
{
    // Goes on once the whole line has been handed over and the port holds no unsent bytes.
    // Clearing m_line below makes a further signal for the same telegram fail this test, so it is
    // not counted twice.
    if (!m_running || m_sending || m_pos != m_line.size() || m_line.isEmpty() || m_port.bytesToWrite() > 0)
        return;
    m_line.clear();
    telegramWritten();
}

void DovirRun::telegramWritten()
{
    m_sentCodes += QStringLiteral("\r\n\r\n");
    m_sentText += QStringLiteral("\r\n\r\n");
    // The closing telegram is no piece and leaves the count as it is.
    if (!m_closingPhase)
        m_coPieces = m_telegrams[m_index].number;
    Q_EMIT progress();
    after(m_settings.pieceWaitMs, &DovirRun::readAnswer);
}

void DovirRun::readAnswer()
{
    // The answer is logged but not judged, so a silent saw does not hold up the run.
    takeAnswer();
    Q_EMIT progress();
    if (m_closingPhase) {
        closingWritten();
        return;
    }
    // A second wait follows the answer, so with the defaults about 3 + 3 = 6 ms pass between two
    // piece telegrams.
    after(m_settings.pieceWaitMs, &DovirRun::afterAnswer);
}

void DovirRun::afterAnswer()
{
    // The index moves on here and not at the last character, since telegramWritten() still needs
    // the telegram's number.
    ++m_index;
    nextTelegram();
}

void DovirRun::closingWritten()
{
    // A run that reached the piece limit ends here and leaves LastDovirCom.txt as it was.
    if (m_limit) {
        const QString message = m_host.languageText(QLatin1String(kCutingManager), 32) + u' ' +
                                QString::number(m_settings.sendByCount) + QStringLiteral(". ") +
                                m_host.languageText(QLatin1String(kCutingManager), 44);
        end(LinkRunOutcome::Limit, {}, message);
        return;
    }
    QString error;
    // With nothing recorded the file is not touched. A failed write fails the run even though its
    // telegrams have all gone out.
    if (!m_record.isEmpty() && !writeRecord(&error)) {
        end(LinkRunOutcome::Failed, QStringLiteral("LastDovirCom.txt not written: ") + error);
        return;
    }
    end(LinkRunOutcome::Completed);
}

bool DovirRun::writeRecord(QString* error)
{
    const QString folder = QDir(m_host.programFolder()).filePath(QStringLiteral("Util"));
    const QString path = QDir(folder).filePath(QStringLiteral("LastDovirCom.txt"));
    bool noRoom = false;
    if (vx::files::writeFileAtomically(path, m_record + "\r\n", error, &noRoom))
        return true;
    // For a full disk the general write error is replaced by the message made for that case.
    if (noRoom)
        *error = vx::db::noteNoRoomFor(path).message();
    return false;
}

// The common ending of a run. The timers and port signals are shut off before anyone is told, so
// no step can run after the outcome is given.
void DovirRun::end(LinkRunOutcome::Ending ending, const QString& error, const QString& message)
{
    if (!m_running)
        return;
    m_charTimer.stop();
    m_wait.stop();
    m_sending = false;
    m_port.disconnect(this);
    if (!error.isEmpty())
        m_host.LogMessage(ending == LinkRunOutcome::Refused ? QStringLiteral("Error SendRothDovir: - ") + error
                                                            : runErrorLine(error));
    Q_EMIT progress();
    LinkRunOutcome o;
    o.ending = ending;
    o.message = message;
    finishWith(o);
}

}  // namespace vx::production

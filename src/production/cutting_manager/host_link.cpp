/*
 * Builds Host Link frames, checks the replies to them and runs one command at a time over a serial
 * port. An exchange sends its frame, starts a timer and collects bytes until a carriage return
 * arrives, the reply grows too long or the time is up. A bad or missing reply sends the same frame
 * again until the tries are used up. The stored callback marks an exchange as in progress, and
 * signals that arrive without one are ignored.
 */
#include "production/cutting_manager/host_link.h"

#include <cmath>

namespace vx::production {

// For "@00RD00000001" the equal zeros cancel out, leaving 40 xor 52 xor 44 xor 01 = 57 in
// hexadecimal, so the result is "57". A small result keeps its leading zero, as in "05".
QString Omron_FCS(const QString& text)
{
    int x = 0;
    for (QChar c : text)
        x ^= c.unicode();
    return QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
}

QString hostLinkFailureText(HostLinkOp op)
{
    // The log's fixed texts, spelt as they have always stood there.
    switch (op) {
    case HostLinkOp::ReadDM: return QStringLiteral("communicaton error Read");
    case HostLinkOp::ReadIR: return QStringLiteral("Communicaton error - Read_Ir");
    case HostLinkOp::WriteDM: return QStringLiteral("communication error Write");
    case HostLinkOp::WriteIR: return QStringLiteral("communication error Write2");
    }
    return {};
}

int hostLinkReplyLength(HostLinkOp op)
{
    // A read reply is 5 characters of echo, 2 of end code, 4 of data, 2 of FCS and "*" CR: 15. A
    // write reply lacks the data: 11.
    return op == HostLinkOp::ReadDM || op == HostLinkOp::ReadIR ? 15 : 11;
}

std::optional<QByteArray> hostLinkFrame(const HostLinkCommand& cmd, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The frame has exactly four digits for the address, so anything longer would shift the fields
    // behind it.
    if (cmd.address < 0 || cmd.address > 9999)
        return refuse(QStringLiteral("word address %1 outside 0-9999").arg(cmd.address));
    const QString address = QStringLiteral("%1").arg(cmd.address, 4, 10, QLatin1Char('0'));
    QString text;
    switch (cmd.op) {
    case HostLinkOp::ReadDM:
        text = QStringLiteral("@00RD") + address + QStringLiteral("0001");
        break;
    case HostLinkOp::ReadIR:
        text = QStringLiteral("@00RR") + address + QStringLiteral("0001");
        break;
    case HostLinkOp::WriteDM:
        // DM data travels as four decimal digits, which sets this range.
        if (cmd.value < 0 || cmd.value > 9999)
            return refuse(QStringLiteral("DM %1: value %2 outside 0-9999").arg(cmd.address).arg(cmd.value));
        text = QStringLiteral("@00WD") + address + QStringLiteral("%1").arg(cmd.value, 4, 10, QLatin1Char('0'));
        break;
    case HostLinkOp::WriteIR:
        if (cmd.value < -32768 || cmd.value > 65535)
            return refuse(QStringLiteral("IR %1: value %2 outside -32768-65535").arg(cmd.address).arg(cmd.value));
        // IR data travels as four hexadecimal digits. The mask keeps the low 16 bits, so -1
        // becomes FFFF, the same as 65535, and -32768 becomes 8000.
        text = QStringLiteral("@00WR") + address +
               QStringLiteral("%1").arg(uint(cmd.value) & 0xFFFFu, 4, 16, QLatin1Char('0')).toUpper();
        break;
    }
    // The FCS is worked out over the text before it is appended, so it covers neither itself nor
    // "*" CR.
    text += Omron_FCS(text) + QStringLiteral("*\r");
    return text.toLatin1();
}

bool checkHostLinkReply(const QByteArray& frame, const QByteArray& reply, int32_t* value, QString* why)
{
    auto bad = [&](const QString& w) {
        if (why)
            *why = w;
        return false;
    };
    // The command is read back from characters 3 and 4 of the frame; whatever is not RD, RR or WD
    // is taken as WR.
    const HostLinkOp op = frame.mid(3, 2) == "RD"   ? HostLinkOp::ReadDM
                          : frame.mid(3, 2) == "RR" ? HostLinkOp::ReadIR
                          : frame.mid(3, 2) == "WD" ? HostLinkOp::WriteDM
                                                    : HostLinkOp::WriteIR;
    const int length = hostLinkReplyLength(op);
    // The length is checked first because the tests below read at fixed places.
    if (reply.size() != length || !reply.endsWith("*\r"))
        return bad(QStringLiteral("reply of %1 characters, %2 expected").arg(reply.size()).arg(length));
    if (!reply.startsWith(frame.left(5)))
        return bad(QStringLiteral("reply without the command's echo"));
    const QString text = QString::fromLatin1(reply);
    // In a 15-character reply the FCS covers the first 11 and stands in the next two; in an
    // 11-character one it covers 7.
    if (Omron_FCS(text.left(length - 4)) != text.mid(length - 4, 2))
        return bad(QStringLiteral("reply with a wrong FCS"));
    if (reply.mid(5, 2) != "00")
        return bad(QStringLiteral("end code %1").arg(QString::fromLatin1(reply.mid(5, 2))));
    if (op == HostLinkOp::ReadDM || op == HostLinkOp::ReadIR) {
        const QByteArray data = reply.mid(7, 4);
        int32_t v = 0;
        // Each of the four characters must be a decimal digit: "0123" gives 123, and a letter
        // refuses the reply.
        for (char c : data) {
            if (c < '0' || c > '9')
                return bad(QStringLiteral("reply data %1 is no number").arg(QString::fromLatin1(data)));
            v = v * 10 + (c - '0');
        }
        if (value)
            *value = v;
    }
    return true;
}

// The port is held by reference and must outlive the link. The signals stay connected between
// exchanges, so the handlers test m_done themselves.
HostLink::HostLink(vx::serial::SerialPort& port, const vx::serial::PortSettings& settings, HostLinkTimings timings,
                   QObject* parent)
    : QObject(parent), m_port(port), m_settings(settings), m_timings(timings)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HostLink::onTimeout);
    connect(&m_port, &vx::serial::SerialPort::readyRead, this, &HostLink::onReadyRead);
    connect(&m_port, &vx::serial::SerialPort::hungUp, this, &HostLink::onHungUp);
}

int HostLink::boundMs() const
{
    // A read sends 17 bytes and awaits 15, so the time covers 32 bytes, rounded up to a whole
    // millisecond, plus the margin.
    const int bytes = int(m_frame.size()) + hostLinkReplyLength(m_cmd.op);
    return int(std::ceil(vx::serial::transferMs(m_settings, bytes))) + m_timings.replyMarginMs;
}

// Replaces any callback still stored, so callers must make sure that busy() is false first.
void HostLink::exchange(const HostLinkCommand& cmd, Done done)
{
    m_cmd = cmd;
    m_done = std::move(done);
    m_try = 0;
    QString error;
    const auto frame = hostLinkFrame(cmd, &error);
    if (!frame) {
        Result r;
        r.status = Result::Refused;
        r.error = error;
        // Answered from the event loop like every other ending.
        QTimer::singleShot(0, this, [this, r] { finish(r); });
        return;
    }
    m_frame = *frame;
    sendFrame();
}

void HostLink::cancel()
{
    m_timer.stop();
    // With no callback left, a late reply is ignored; sendFrame() clears the input before the next
    // command.
    m_done = nullptr;
}

void HostLink::sendFrame()
{
    ++m_try;
    // Leftovers of an earlier try must go before the write, or they would be read as the start of
    // this reply.
    m_reply.clear();
    m_port.clearInput();
    QString error;
    // A failed write ends the exchange without another try.
    if (!m_port.write(m_frame, &error)) {
        Result r;
        r.status = m_port.isOpen() ? Result::Failed : Result::HungUp;
        r.error = error;
        QTimer::singleShot(0, this, [this, r] { finish(r); });
        return;
    }
    m_timer.start(boundMs());
}

void HostLink::onReadyRead()
{
    // Bytes that come outside an exchange, or once its timer has stopped, are left in the port.
    if (!m_done || !m_timer.isActive())
        return;
    m_inHandler = true;
    m_reply += m_port.readAll();
    const qsizetype cr = m_reply.indexOf('\r');
    if (cr >= 0) {
        m_timer.stop();
        int32_t value = 0;
        QString why;
        // A reply may come in several parts and is checked once its CR is there. Characters behind
        // the CR spoil even a good reply, since they leave in doubt what was answered.
        if (checkHostLinkReply(m_frame, m_reply.left(cr + 1), &value, &why) && cr + 1 == m_reply.size()) {
            Result r;
            r.status = Result::Ok;
            r.value = value;
            finish(r);
        } else {
            // An empty reason means that the reply itself passed and the extra characters were the
            // fault.
            if (why.isEmpty())
                why = QStringLiteral("characters after the reply");
            retryOrFail(why);
        }
    } else if (m_reply.size() > hostLinkReplyLength(m_cmd.op)) {
        m_timer.stop();
        retryOrFail(QStringLiteral("reply too long"));
    }
    m_inHandler = false;
}

void HostLink::onTimeout()
{
    if (!m_done)
        return;
    m_inHandler = true;
    retryOrFail(m_reply.isEmpty() ? QStringLiteral("no reply") : QStringLiteral("incomplete reply"));
    m_inHandler = false;
}

// A hang-up ends the exchange at once, without using the tries that remain.
void HostLink::onHungUp(const QString& device, const QString& reason)
{
    if (!m_done)
        return;
    m_inHandler = true;
    m_timer.stop();
    Result r;
    r.status = Result::HungUp;
    r.error = QStringLiteral("serial port %1 hung up").arg(device) + (reason.isEmpty() ? QString() : u' ' + reason);
    finish(r);
    m_inHandler = false;
}

void HostLink::retryOrFail(const QString& why)
{
    // m_try counts the frames already sent, so with 3 tries the third failure ends the exchange. A
    // closed port ends it sooner.
    if (m_try < m_timings.tries && m_port.isOpen()) {
        sendFrame();
        return;
    }
    Result r;
    r.status = Result::Failed;
    // The last character of the frame, its CR, is dropped to keep the error on one line.
    r.error = hostLinkFailureText(m_cmd.op) + QStringLiteral(" - ")
              + QStringLiteral("%1 from %2 after %3 tries: %4")
                  .arg(QString::fromLatin1(m_frame.left(m_frame.size() - 1)), m_port.device())
                  .arg(m_try)
                  .arg(why);
    finish(r);
}

void HostLink::finish(Result r)
{
    m_timer.stop();
    // The callback is taken out before it is called, so it finds busy() false and may start the
    // next exchange without having its new callback wiped. After cancel() there is none and
    // nothing is called.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(r);
}

}  // namespace vx::production

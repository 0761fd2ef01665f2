#include "pty_peer.h"

#include "production/cutting_manager/host_link.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace vx::cutting_test {

PtyPeer::PtyPeer()
{
    char name[256] = {};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    // Held open so that the master never reads a closed line between runs.
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyPeer::readMaster);
}

PtyPeer::~PtyPeer()
{
    hangUp();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPeer::readMaster()
{
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        const QByteArray chunk(buf, int(n));
        received += chunk;
        if (onData)
            onData(chunk);
        if (m_master < 0)
            break;
    }
}

void PtyPeer::send(const QByteArray& bytes)
{
    if (m_master < 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

void PtyPeer::hangUp()
{
    if (m_master < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_master);
    m_master = -1;
    // Without a master the held slave would keep the line up.
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
}

OmronController::OmronController(PtyPeer& peer) : m_peer(peer)
{
    m_peer.onData = [this](const QByteArray& chunk) { handle(chunk); };
}

QByteArray OmronController::reply(const QByteArray& head, const QByteArray& endCode, const QByteArray& data)
{
    const QByteArray body = head + endCode + data;
    return body + vx::production::Omron_FCS(QString::fromLatin1(body)).toLatin1() + "*\r";
}

void OmronController::handle(const QByteArray& chunk)
{
    m_buffer += chunk;
    qsizetype cr;
    while ((cr = m_buffer.indexOf('\r')) >= 0) {
        const QByteArray raw = m_buffer.left(cr + 1);
        m_buffer = m_buffer.mid(cr + 1);
        Frame f;
        f.text = raw.left(raw.size() - 2);  // without "*" CR
        f.op = raw.mid(3, 2);
        f.address = raw.mid(5, 4).toInt();
        f.data = raw.mid(9, 4);
        const int i = int(frames.size());
        frames << f;
        if (onFrame)
            onFrame(i);
        if (m_peer.hungUp())
            return;
        if (delayMs > 0)
            QTimer::singleShot(delayMs, this, [this, i, f] { answer(i, f); });
        else
            answer(i, f);
    }
}

void OmronController::answer(int i, const Frame& f)
{
    const Action a = act ? act(i, f) : Reply;
    const QByteArray head = "@00" + f.op;
    QByteArray data;
    if (f.op == "WD")
        dm[f.address] = f.data.toInt();
    else if (f.op == "WR")
        ir[f.address] = int(f.data.toUInt(nullptr, 16));
    else if (f.op == "RD")
        data = QByteArray::number(dm.value(f.address)).rightJustified(4, '0');
    else
        data = QByteArray::number(ir.value(f.address)).rightJustified(4, '0');
    switch (a) {
    case Reply:
        m_peer.send(reply(head, "00", data));
        break;
    case Silent:
        break;
    case Garbage:
        m_peer.send("\x15?x@#\r");
        break;
    case WrongEndCode:
        m_peer.send(reply(head, "13", data));
        break;
    case BadFcs: {
        QByteArray r = reply(head, "00", data);
        r[r.size() - 3] = r[r.size() - 3] == '0' ? '1' : '0';
        m_peer.send(r);
        break;
    }
    case HangUp:
        m_peer.hangUp();
        break;
    }
}

DovirSaw::DovirSaw(PtyPeer& peer, int startCode, int confirmCode) : m_peer(peer), m_startCode(startCode)
{
    confirmation = QByteArray(1, char(confirmCode));
    m_peer.onData = [this](const QByteArray& chunk) {
        const bool confirmed = m_starts == 10;
        for (char c : chunk) {
            if (m_starts == 10) {
                if (++m_telegramBytes % 73 == 0 && !answer.isEmpty())
                    m_peer.send(answer);
                continue;
            }
            if (uchar(c) == m_startCode && ++m_starts == 10 && !confirmation.isEmpty())
                m_peer.send(confirmation);
        }
        if (confirmed && floodChunk > 0 && flooded < floodBytes) {
            const QByteArray flood(qMin<qsizetype>(floodChunk, floodBytes - flooded), '\xFF');
            m_peer.send(flood);
            flooded += flood.size();
        }
        if (onByte)
            onByte(int(m_peer.received.size()));
        if (hangUpAfterBytes >= 0 && m_peer.received.size() >= hangUpAfterBytes)
            m_peer.hangUp();
    };
}

}  // namespace vx::cutting_test

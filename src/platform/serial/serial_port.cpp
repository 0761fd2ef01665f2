/*
 * Parses serial line settings, finds the device behind a port number and runs the line over
 * QSerialPort. open installs a port after it has accepted its settings, and from then on its
 * readyRead and bytesWritten signals are passed on. Reading and writing do not block: write queues
 * bytes and readAll takes what has arrived. A fatal line error closes the port first and then
 * emits hungUp with the device and the reason.
 */
#include "platform/serial/serial_port.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QStringList>

namespace vx::serial {

// Accepts text such as "9600,n,8,1", with blanks around the parts and the parity letter in either
// case. The first bad part ends the parse, and error may be null.
std::optional<PortSettings> parsePortSettings(const QString& text, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<PortSettings> {
        if (error)
            *error = QStringLiteral("bad port settings \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return fail(QStringLiteral("four parts expected (baud,parity,data bits,stop bits)"));
    PortSettings s;
    bool ok = false;
    // Read as 64 bits and checked against the range before it is narrowed to qint32.
    const qlonglong baud = parts[0].trimmed().toLongLong(&ok);
    if (!ok || baud <= 0 || baud > 4000000)
        return fail(QStringLiteral("baud rate"));
    s.baudRate = qint32(baud);
    const QString p = parts[1].trimmed().toLower();
    if (p == u"n")
        s.parity = Parity::None;
    else if (p == u"e")
        s.parity = Parity::Even;
    else if (p == u"o")
        s.parity = Parity::Odd;
    else if (p == u"m")
        s.parity = Parity::Mark;
    else if (p == u"s")
        s.parity = Parity::Space;
    else
        return fail(QStringLiteral("parity"));
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return fail(QStringLiteral("data bits"));
    s.dataBits = bits;
    const QString stop = parts[3].trimmed();
    if (stop == u"1")
        s.stopBits = StopBits::One;
    else if (stop == u"1.5")
        s.stopBits = StopBits::OneAndHalf;
    else if (stop == u"2")
        s.stopBits = StopBits::Two;
    else
        return fail(QStringLiteral("stop bits"));
    return s;
}

// Counts one start bit, the data bits, a parity bit if used, and the stop bits. With 9600,n,8,1 a
// character takes 10 bits, so 96 bytes need 100 ms. The baud rate must not be zero, which
// parsePortSettings ensures for the settings it returns.
double transferMs(const PortSettings& s, int bytes)
{
    const double stop = s.stopBits == StopBits::One ? 1 : s.stopBits == StopBits::Two ? 2 : 1.5;
    const double bitsPerChar = 1 + s.dataBits + (s.parity == Parity::None ? 0 : 1) + stop;
    return bytes * bitsPerChar * 1000.0 / s.baudRate;
}

// A name under the key "SerialPort3" wins for port 3. If it is blank or no lookup is given, the
// platform's name is built: COM3 on Windows, /dev/ttyS2 elsewhere, where devices count from zero.
// Numbers below 1 have no device.
std::optional<QString> portDeviceName(int portNumber, const std::function<QString(const QString&)>& setting)
{
    if (portNumber < 1)
        return std::nullopt;
    if (setting) {
        const QString named = setting(QStringLiteral("SerialPort%1").arg(portNumber)).trimmed();
        if (!named.isEmpty())
            return named;
    }
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

namespace {

bool isPseudoTerminal(const QString& device)
{
#ifdef Q_OS_LINUX
    // The canonical path follows symbolic links, so a link to a pseudo-terminal counts as one. For
    // a device that does not exist it is empty, and the answer is false.
    return QFileInfo(device).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
#else
    Q_UNUSED(device);
    return false;
#endif
}

}  // namespace

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() { close(); }

bool SerialPort::open(const QString& device, const PortSettings& s, QString* error)
{
    // An earlier port is closed even if the new one then fails to open. m_port is filled at the
    // very end, so a failed open leaves this object closed.
    close();
    m_device = device;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    auto fail = [&](const QString& step) {
        if (error)
            *error = QStringLiteral("serial port %1: %2 - %3").arg(device, step, port->errorString());
        return false;
    };
    if (!port->open(QIODevice::ReadWrite))
        return fail(QStringLiteral("cannot open"));
    const auto parity = s.parity == Parity::None   ? QSerialPort::NoParity
                        : s.parity == Parity::Even ? QSerialPort::EvenParity
                        : s.parity == Parity::Odd  ? QSerialPort::OddParity
                        : s.parity == Parity::Mark ? QSerialPort::MarkParity
                                                   : QSerialPort::SpaceParity;
    const auto stop = s.stopBits == StopBits::One   ? QSerialPort::OneStop
                      : s.stopBits == StopBits::Two ? QSerialPort::TwoStop
                                                    : QSerialPort::OneAndHalfStop;
    // A pseudo-terminal (a bridge to a network serial server, say) has no
    // line of its own: Linux keeps it at 8 bits without parity and refuses
    // other framing, which then is the far end's to apply.
    const bool pseudo = isPseudoTerminal(device);
    // The settings are applied in order up to the first refusal. On a pseudo-terminal the framing
    // calls are still made but their refusal is ignored; baud rate and flow control must be
    // accepted there too.
    const char* refused = !port->setBaudRate(s.baudRate)                                      ? "baud rate"
                          : !port->setParity(parity) && !pseudo                               ? "parity"
                          : !port->setDataBits(QSerialPort::DataBits(s.dataBits)) && !pseudo  ? "data bits"
                          : !port->setStopBits(stop) && !pseudo                               ? "stop bits"
                          : !port->setFlowControl(QSerialPort::NoFlowControl)                 ? "flow control"
                                                                                              : nullptr;
    if (refused) {
        // The message is built before the close, which clears the port's error text.
        const bool r = fail(QStringLiteral("%1 refused").arg(QLatin1String(refused)));
        port->close();
        return r;
    }
    // Drops bytes left over from before the opening. The signals are connected after the setup, so
    // a setting refused there is reported through error and not as a hang-up.
    port->clear();
    connect(port.get(), &QSerialPort::readyRead, this, &SerialPort::readyRead);
    connect(port.get(), &QSerialPort::bytesWritten, this, &SerialPort::bytesWritten);
    connect(port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(int(e)); });
    m_port = std::move(port);
    return true;
}

void SerialPort::close()
{
    if (!m_port)
        return;
    // Deleting the port from inside one of its own signals is not safe.
    auto* p = m_port.release();
    // The old port lives on until the event loop deletes it; cutting its connections keeps late
    // signals from reaching this object.
    p->disconnect(this);
    if (p->isOpen())
        p->close();
    p->deleteLater();
}

bool SerialPort::isOpen() const { return m_port && m_port->isOpen(); }

bool SerialPort::write(const QByteArray& bytes, QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("serial port %1 is not open").arg(m_device);
        return false;
    }
    // True means the bytes were queued, not that they have left: bytesToWrite tells how many still
    // wait, and bytesWritten reports progress.
    if (m_port->write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("serial port %1: write refused - %2").arg(m_device, m_port->errorString());
        return false;
    }
    return true;
}

qint64 SerialPort::bytesToWrite() const { return m_port ? m_port->bytesToWrite() : 0; }

QByteArray SerialPort::readAll() { return m_port ? m_port->readAll() : QByteArray(); }

void SerialPort::clearInput()
{
    if (!m_port)
        return;
    // readAll empties what Qt has already buffered, and clear discards what the driver still
    // holds.
    m_port->readAll();
    m_port->clear(QSerialPort::Input);
}

void SerialPort::onError(int error)
{
    switch (QSerialPort::SerialPortError(error)) {
    // These three errors end the connection. Others, among them the NoError that Qt signals when
    // an error is cleared, leave the port open.
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError: {
        // Taken before close, which leaves no port to ask. Listeners of hungUp then find the port
        // already closed.
        const QString reason = m_port ? m_port->errorString() : QString();
        close();
        Q_EMIT hungUp(m_device, reason);
        break;
    }
    default:
        break;
    }
}

}  // namespace vx::serial

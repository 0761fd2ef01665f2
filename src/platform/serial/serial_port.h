#pragma once
// The serial port of the saw links, on QtSerialPort: a settings string such
// as "9600,e,7,2", the device a port number stands for, and a port whose
// bytes pass unchanged in both directions. Everything is driven by the
// event loop: received bytes, written bytes and a lost line arrive as
// signals, nothing blocks.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSerialPort;

namespace vx::serial {

enum class Parity { None, Even, Odd, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

struct PortSettings {
    qint32 baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    bool operator==(const PortSettings&) const = default;
};

// "baud,parity,data bits,stop bits": parity one of n, e, o, m, s (any case),
// 5 to 8 data bits, stop bits 1, 1.5 or 2. Anything else: nullopt, *error
// says which part is wrong.
std::optional<PortSettings> parsePortSettings(const QString& text, QString* error = nullptr);

// Milliseconds the line needs for bytes characters at these settings (a
// start bit, the data bits, the parity bit, the stop bits each).
double transferMs(const PortSettings& settings, int bytes);

// The device of port number n (1 and up): the text of the setting
// "SerialPort<n>" when it is not empty, else the system's n-th port
// (/dev/ttyS<n-1>; COM<n> on Windows). nullopt for a number below 1.
// setting reads a per-user setting (empty when unset); it may be empty.
std::optional<QString> portDeviceName(int portNumber, const std::function<QString(const QString&)>& setting);

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // Opens device with settings; false and *error naming the device when
    // the port will not open or take the settings.
    bool open(const QString& device, const PortSettings& settings, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString device() const { return m_device; }

    // Queues bytes for the line; false (and *error) on a closed port or a
    // refused write.
    bool write(const QByteArray& bytes, QString* error = nullptr);
    // Bytes queued and not yet handed to the line.
    qint64 bytesToWrite() const;
    // Everything received and not yet taken.
    QByteArray readAll();
    // Drops what was received and not yet taken.
    void clearInput();

Q_SIGNALS:
    void readyRead();
    // bytes more of what was written went to the line.
    void bytesWritten(qint64 bytes);
    // The line was lost (cable pulled, peer hung up): the port is closed.
    void hungUp(const QString& device, const QString& reason);

private:
    void onError(int error);

    std::unique_ptr<QSerialPort> m_port;
    QString m_device;
};

}  // namespace vx::serial

#pragma once
// Omron C-mode Host Link, unit 00, one word per command: the frames, their
// check sequence and the replies, and an exchange that the port's signals
// and a timer drive. A reply counts only with the command's echo, end code
// "00", a matching FCS and "*" CR, within the transfer time of frame and
// reply at the link's speed plus a margin; a command is tried three times
// at most.

#include "platform/serial/serial_port.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace vx::production {

// The two-character check sequence: XOR of the text's character codes in
// upper-case hexadecimal.
QString Omron_FCS(const QString& text);

enum class HostLinkOp { ReadDM, WriteDM, ReadIR, WriteIR };

// The fixed text that begins the error line of an exchange that failed.
QString hostLinkFailureText(HostLinkOp op);

struct HostLinkCommand {
    HostLinkOp op = HostLinkOp::ReadDM;
    int address = 0;
    int32_t value = 0;  // writes
};

// The frame of a command, "*" CR included. An address outside 0-9999, DM
// data outside 0-9999 or IR data outside -32768-65535: nullopt and *error
// (the value is refused, never cut).
std::optional<QByteArray> hostLinkFrame(const HostLinkCommand& cmd, QString* error = nullptr);

// The length of the reply a command awaits: 15 for reads, 11 for writes.
int hostLinkReplyLength(HostLinkOp op);

// Checks a complete reply (ending in CR) to frame; true and *value (reads)
// for a good one, else false and *why.
bool checkHostLinkReply(const QByteArray& frame, const QByteArray& reply, int32_t* value, QString* why);

struct HostLinkTimings {
    int replyMarginMs = 500;  // added to the transfer time of frame and reply
    int tries = 3;
};

class HostLink : public QObject {
    Q_OBJECT
public:
    struct Result {
        enum Status { Ok, Failed, HungUp, Refused } status = Failed;
        int32_t value = 0;
        QString error;  // names the device, or the refused value
    };
    using Done = std::function<void(const Result&)>;

    HostLink(vx::serial::SerialPort& port, const vx::serial::PortSettings& settings, HostLinkTimings timings,
             QObject* parent = nullptr);

    // Sends cmd and calls done once, always later from the event loop,
    // never from inside this call. One exchange at a time.
    void exchange(const HostLinkCommand& cmd, Done done);
    bool busy() const { return bool(m_done); }
    // Drops the exchange in progress without calling its done.
    void cancel();
    // True while one of the link's own handlers runs (for the tests' probe).
    bool inHandler() const { return m_inHandler; }

private:
    void sendFrame();
    void onReadyRead();
    void onTimeout();
    void onHungUp(const QString& device, const QString& reason);
    void retryOrFail(const QString& why);
    void finish(Result r);
    int boundMs() const;

    vx::serial::SerialPort& m_port;
    vx::serial::PortSettings m_settings;
    HostLinkTimings m_timings;
    QTimer m_timer;
    HostLinkCommand m_cmd;
    QByteArray m_frame;
    QByteArray m_reply;
    Done m_done;
    int m_try = 0;
    bool m_inHandler = false;
};

}  // namespace vx::production

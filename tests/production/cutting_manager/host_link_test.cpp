/*
 * Checks the text protocol spoken with the saw's controller and the settings of its serial line,
 * without opening a port. The frame tests compare built commands with hand-written frames and with
 * a checksum recomputed from the frame itself. The reply test hands frames from the same builder,
 * each with a written answer, to the reply check. The settings test covers the port text, the time
 * a transfer takes and the choice of device name. The tests share no state, so their order does
 * not matter.
 */
#include "production/cutting_manager/host_link.h"
#include "platform/serial/serial_port.h"

#include <gtest/gtest.h>

using namespace vx::production;
using vx::serial::Parity;
using vx::serial::StopBits;

namespace vx::cutting_test {
namespace {

// A frame is 17 characters: 13 of body, two of checksum, then "*" and CR. DM values go out as four
// decimal digits and IR values as four hex digits, so 1234 becomes 04D2, and -1 and 65535 give the
// same FFFF.
TEST(HostLinkFrames, FramesAndChecksums)
{
    struct Case {
        HostLinkCommand cmd;
        const char* frame;
    };
    const Case cases[] = {
        {{HostLinkOp::ReadDM, 192, 0}, "@00RD019200015D*\r"},
        {{HostLinkOp::WriteDM, 500, 1}, "@00WD0500000157*\r"},
        {{HostLinkOp::WriteIR, 4700, 1234}, "@00WR470004D234*\r"},
        {{HostLinkOp::WriteDM, 501, 0}, "@00WD05010000"},
        {{HostLinkOp::WriteIR, 4704, -1}, "@00WR4704FFFF"},
        {{HostLinkOp::WriteIR, 4704, 65535}, "@00WR4704FFFF"},
        {{HostLinkOp::ReadIR, 4711, 0}, "@00RR47110001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto f = hostLinkFrame(c.cmd);
        ASSERT_TRUE(f.has_value());
        EXPECT_TRUE(f->startsWith(c.frame));
        EXPECT_EQ(f->size(), 17);
        // Some rows stop before the checksum, so it is recomputed here over the first 13
        // characters. It is their XOR in hex: in "@00RD000100" the sign and letters give 40^52^44
        // = 56 and the digits leave 01, which makes 57.
        EXPECT_EQ(Omron_FCS(QString::fromLatin1(f->left(13))), QString::fromLatin1(f->mid(13, 2)));
    }
    EXPECT_EQ(Omron_FCS(QStringLiteral("@00RD000100")), QStringLiteral("57"));
}

TEST(HostLinkFrames, ValuesOutsideTheWordAreRefusedNotCut)
{
    struct Case {
        HostLinkCommand cmd;
        const char* why;
    };
    // IR accepts the signed and the unsigned reading of a 16-bit word, DM only what four decimal
    // digits can show. A value past its range yields no frame, and the message names the word and
    // the limits.
    const Case cases[] = {
        {{HostLinkOp::WriteDM, 504, 12345}, "DM 504: value 12345 outside 0-9999"},
        {{HostLinkOp::WriteDM, 504, -5}, "DM 504: value -5 outside 0-9999"},
        {{HostLinkOp::WriteIR, 4700, 65536}, "IR 4700: value 65536 outside -32768-65535"},
        {{HostLinkOp::WriteIR, 4700, -32769}, "IR 4700: value -32769 outside -32768-65535"},
        {{HostLinkOp::ReadDM, 10000, 0}, "word address 10000 outside 0-9999"},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_FALSE(hostLinkFrame(c.cmd, &why).has_value());
        EXPECT_EQ(why, QLatin1String(c.why));
    }
}

TEST(HostLinkFrames, ARepliesCountsOnlyWithEchoEndCodeFcsAndTerminator)
{
    const QByteArray read = *hostLinkFrame({HostLinkOp::ReadDM, 192, 0});
    const QByteArray write = *hostLinkFrame({HostLinkOp::WriteDM, 500, 1});
    auto withFcs = [](const QByteArray& body) -> QByteArray {
        return body + Omron_FCS(QString::fromLatin1(body)).toLatin1() + "*\r";
    };
    struct Case {
        const char* name;
        QByteArray frame, reply;
        bool good;
        int value;
    };
    // withFcs gives the bad replies a right checksum, so each row fails for its own reason.
    // Turning the star into a plus keeps the checksum right, because it covers only the text
    // before the star.
    const Case cases[] = {
        {"status 100", read, "@00RD00010057*\r", true, 100},
        {"data 1200", read, withFcs("@00RD001200"), true, 1200},
        {"data 00A0 is no number", read, withFcs("@00RD0000A0"), false, 0},
        {"write acknowledged", write, withFcs("@00WD00"), true, 0},
        {"end code 13", write, withFcs("@00WD13"), false, 0},
        {"another command's echo", write, withFcs("@00WR00"), false, 0},
        {"wrong FCS", write, "@00WD0051*\r", false, 0},
        {"no star", write, withFcs("@00WD00").replace('*', '+'), false, 0},
        {"short", read, withFcs("@00RD00"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t value = -1;
        QString why;
        EXPECT_EQ(checkHostLinkReply(c.frame, c.reply, &value, &why), c.good) << why.toStdString();
        if (c.good && c.frame == read)
            EXPECT_EQ(value, c.value);
    }
}

// The transfer time checked below is 15 characters * 11 bits = 165 bits, and 165 / 9600 s is
// 17.1875 ms. The eleven are a start bit, seven data bits, parity and two stop bits.
TEST(SerialSettings, SettingsStringsAndDevices)
{
    struct Case {
        const char* text;
        bool ok;
        qint32 baud;
        Parity parity;
        int bits;
        StopBits stop;
    };
    const Case cases[] = {
        {"9600,e,7,2", true, 9600, Parity::Even, 7, StopBits::Two},
        {"9600,n,8,1", true, 9600, Parity::None, 8, StopBits::One},
        {"19200,O,5,1.5", true, 19200, Parity::Odd, 5, StopBits::OneAndHalf},
        {"4800,m,6,1", true, 4800, Parity::Mark, 6, StopBits::One},
        {"4800,s,8,2", true, 4800, Parity::Space, 8, StopBits::Two},
        {"9600,x,8,1", false, 0, Parity::None, 0, StopBits::One},
        {"9600,n,9,1", false, 0, Parity::None, 0, StopBits::One},
        {"9600,n,8,3", false, 0, Parity::None, 0, StopBits::One},
        {"fast,n,8,1", false, 0, Parity::None, 0, StopBits::One},
        {"9600,n,8", false, 0, Parity::None, 0, StopBits::One},
        {"", false, 0, Parity::None, 0, StopBits::One},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto s = vx::serial::parsePortSettings(QLatin1String(c.text), &error);
        ASSERT_EQ(s.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(error.contains(QLatin1String(c.text)));
            continue;
        }
        EXPECT_EQ(s->baudRate, c.baud);
        EXPECT_EQ(s->parity, c.parity);
        EXPECT_EQ(s->dataBits, c.bits);
        EXPECT_EQ(s->stopBits, c.stop);
    }
    // 9600 7E2: 11 bits a character
    EXPECT_NEAR(vx::serial::transferMs(*vx::serial::parsePortSettings(QStringLiteral("9600,e,7,2")), 15), 17.1875, 1e-9);

    // Only port 2 has a setting. Another port falls back to ttyS with its number less one, so port
    // 1 is ttyS0, also when no lookup function is given; numbers below 1 have no device.
    auto setting = [](const QString& key) {
        return key == QLatin1String("SerialPort2") ? QStringLiteral("/dev/ttyUSB0") : QString();
    };
    EXPECT_EQ(vx::serial::portDeviceName(2, setting), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(vx::serial::portDeviceName(1, setting), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(vx::serial::portDeviceName(3, {}), QStringLiteral("/dev/ttyS2"));
    EXPECT_FALSE(vx::serial::portDeviceName(0, setting).has_value());
    EXPECT_FALSE(vx::serial::portDeviceName(-2, setting).has_value());
}

}  // namespace
}  // namespace vx::cutting_test

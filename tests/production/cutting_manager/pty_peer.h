#pragma once
// The far end of a pseudo-terminal: the cutting manager opens the slave
// side as its serial port, the test plays the saw on the master side. The
// simulated Omron controller and Dovir saw answer from here; each can be
// told to stay silent, answer garbage, answer late or hang up.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace vx::cutting_test {

class PtyPeer : public QObject {
    Q_OBJECT
public:
    PtyPeer();
    ~PtyPeer() override;
    bool ok() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    void send(const QByteArray& bytes);
    // Closes the master side: the port sees the line go (a pulled cable).
    void hangUp();
    bool hungUp() const { return m_master < 0; }
    QByteArray received;
    std::function<void(const QByteArray& chunk)> onData;

private:
    void readMaster();
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier* m_notifier = nullptr;
};

// An Omron controller, unit 00: keeps its DM and IR words and answers each
// frame as act() says (a normal reply by default).
class OmronController : public QObject {
    Q_OBJECT
public:
    enum Action { Reply, Silent, Garbage, WrongEndCode, BadFcs, HangUp };
    struct Frame {
        QByteArray text;  // without "*" CR
        QByteArray op;    // "RD", "WD", "RR", "WR"
        int address = 0;
        QByteArray data;
    };
    explicit OmronController(PtyPeer& peer);

    QList<Frame> frames;  // every frame received, in order
    QMap<int, int> dm;     // value as the decimal digits sent
    QMap<int, int> ir;
    // What to do with frame number i (from 0); delay: answer that many ms later.
    std::function<Action(int i, const Frame& f)> act;
    int delayMs = 0;
    // Called as each frame arrives, before the answer.
    std::function<void(int i)> onFrame;

    static QByteArray reply(const QByteArray& head, const QByteArray& endCode, const QByteArray& data);

private:
    void handle(const QByteArray& chunk);
    void answer(int i, const Frame& f);
    PtyPeer& m_peer;
    QByteArray m_buffer;
};

// A Dovir saw: answers the start codes with the confirmation code and
// keeps every byte; may answer otherwise or hang up after a number of bytes.
class DovirSaw : public QObject {
    Q_OBJECT
public:
    explicit DovirSaw(PtyPeer& peer, int startCode = 200, int confirmCode = 201);
    QByteArray confirmation;      // what it answers to the tenth start code
    int hangUpAfterBytes = -1;    // -1: never
    std::function<void(int bytes)> onByte;
    // What it answers to each telegram (every 73 bytes after the start codes).
    QByteArray answer;
    // A saw that floods: after its confirmation, floodChunk bytes for every
    // chunk it receives, until floodBytes went out.
    int floodChunk = 0;
    qsizetype floodBytes = 0;
    qsizetype flooded = 0;

private:
    PtyPeer& m_peer;
    int m_startCode;
    int m_starts = 0;
    qsizetype m_telegramBytes = 0;
};

}  // namespace vx::cutting_test

#pragma once
// The Dovir saw's serial telegram: ten start codes the saw must confirm,
// then one 73-character telegram per cut piece, sent a character per tick
// of the character timer, and a closing telegram. The protocol has no
// acknowledgement: a telegram counts once its 73 bytes are written.

#include "production/cutting_manager/link_run.h"
#include "platform/serial/serial_port.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <optional>

namespace vx::production {

struct DovirSettings {
    int startCode = 200;      // "Dovir_StartB"
    int confirmCode = 201;    // "Code_from_Maxer"
    int pieceEndCode = 202;   // "Dovir_StopB"
    int endCode = 203;        // "Dovir_stopBL"
    int startGapMs = 50;      // "Dovir_Start_code_int"
    int waitMaxerMs = 500;    // "Wait_Maxer"
    int charMs = 3;           // "Dovir_ChInt"
    int pieceWaitMs = 3;      // "Dovir_PieInt"
    double sendByCount = 998; // "SendByCount"
};

// The texts of the window's boxes, in the order of DovirSettings.
struct DovirBoxes {
    QString startCode, confirmCode, pieceEndCode, endCode;
    QString startGap, waitMaxer, charInterval, pieceWait, sendByCount;
};

// Codes must be whole numbers 0-255, waits whole milliseconds 1-32767.
// A bad box: nullopt, *error names it.
std::optional<DovirSettings> readDovirSettings(const DovirBoxes& boxes, QString* error);

// Positions (1 to 73) whose digit goes on the line as its value 0-9.
bool isDovirDigitPosition(int position);

// A telegram as built: 73 bytes, digit positions holding '0'-'9', the
// character positions in the code page, the last its end code.
std::optional<QByteArray> dovirPieceTelegram(int n, const vx::common::Cut_Piece& piece, const QString& profileId,
                                             int pairing, int pieceEndCode, const QString& codePage, QString* error);
QByteArray dovirClosingTelegram(int n, int endCode);
// The bytes that go on the line for a built telegram.
QByteArray dovirLineBytes(const QByteArray& built);

// The most the saw may send between two reads (its confirmation, or its
// answer to one telegram): more is a saw gone wrong, and ends the run.
inline constexpr qsizetype kDovirAnswerLimit = 1024;
// The receive logs keep this many characters of their end.
inline constexpr qsizetype kDovirReceivedTail = 16384;

class DovirRun : public LinkRun {
    Q_OBJECT
public:
    DovirRun(CuttingManagerHost& host, LinkRunInput input, vx::serial::SerialPort& port, DovirSettings settings,
             QObject* parent = nullptr);

    void start() override;

    // The number of the last piece telegram written whole ("Sended Pieces:").
    int coPieces() const { return m_coPieces; }
    // The position of the character just sent (Label5).
    int lastPosition() const { return m_lastPosition; }
    const QString& sentCodes() const { return m_sentCodes; }
    const QString& sentText() const { return m_sentText; }
    const QString& receivedCodes() const { return m_receivedCodes; }
    const QString& receivedText() const { return m_receivedText; }

Q_SIGNALS:
    // Each character as it goes out: its position (1 to 73) and what the
    // send logs got of it (its code and a blank, the character).
    void characterSent(int position, const QString& code, const QString& character);

private:
    struct Telegram {
        QByteArray built;
        int number = 0;       // n of a piece telegram, 0 for the closing one
        int barIndex = -1;
        bool firstCopy = true;  // a paired piece's second copy is not recorded
    };

    void onReadyRead();
    void onBytesWritten();
    void onHungUp(const QString& device, const QString& reason);
    void sendStartCode(int k);
    void checkConfirmation();
    void nextTelegram();
    void onCharTick();
    void telegramWritten();
    void after(int ms, void (DovirRun::*step)());
    void readAnswer();
    QByteArray takeAnswer();
    void afterAnswer();
    void sendClosing();
    void closingWritten();
    void end(LinkRunOutcome::Ending ending, const QString& error = {}, const QString& message = {});
    bool writeRecord(QString* error);
    QString decoded(char byte) const;

    vx::serial::SerialPort& m_port;
    DovirSettings m_settings;
    QTimer m_charTimer;
    QTimer m_wait;
    QByteArray m_rx;
    QList<Telegram> m_telegrams;
    QByteArray m_closing;
    QByteArray m_record;
    bool m_limit = false;
    int m_limitBar = -1;      // the bar that did not fit under the piece limit
    int m_index = 0;          // the telegram being sent
    QByteArray m_line;        // its line bytes
    int m_pos = 0;            // characters of it written
    bool m_sending = false;
    bool m_closingPhase = false;
    int m_coPieces = 0;
    int m_lastPosition = 0;
    int m_lastBar = -1;
    QString m_sentCodes, m_sentText, m_receivedCodes, m_receivedText;
};

}  // namespace vx::production

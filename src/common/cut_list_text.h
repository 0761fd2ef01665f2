#pragma once
// LoadPieces: one piece of a bar's piece text from the cutting optimisation,
// "length mm/angle1/angle2(information)(pair information)".
//
// One parser serves its three readers: the common services' simple one, the
// optimisation's (for the Urban export) and the cutting manager's, which
// also looks up the plan's colour and offer texts and names the side in the
// user's language.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace vx::common {

class MessageLog;

// One cut piece, the fields in the order the plan readers know them.
struct Cut_Piece {
    int32_t PrLen = 0;
    QString Color;
    QString ColorType;
    QString ColorStr;
    QString ColorIx;
    QString ProfId;
    QString ProfCode;
    int16_t A1 = 0;
    int16_t A2 = 0;
    QString Lable;
    QString Position;
    int16_t PositionIx = 0;
    int16_t PositionMachine = 0;
    int16_t Gasket = 0;
    int32_t BrotherSize = 0;
    int16_t OpenIx = 0;
    int16_t HandlePos = 0;
    int32_t OffNo = 0;
    QString OfferName;
    int32_t ModNo = 0;
    int32_t EleId = 0;
    int16_t Operation = 0;
    QString InfoRest;
    QString Info;
    QString PairInfo;
    QString PairInfo2;
    QString Comment_Name;
    int16_t FrameType = 0;
    int32_t Car = 0;
    int32_t Cell = 0;
};

// Which reader parses: they differ in the steps noted at each field.
enum class PieceTextVariant {
    Common,          // strict length and angles; pair text whatever the mode
    Optimisation,    // English side names; Dovir codes for machine type 3
    CuttingManager,  // colours, offers, side names by text; Dovir codes for 3, 10, 11
};

struct PieceTextOptions {
    PieceTextVariant variant = PieceTextVariant::Common;
    int machineType = 0;
    QString colorsText;   // CuttingManager: the plan's "[colors]" line
    QString offersText;   // CuttingManager: the plan's "[offers]" block
    // The names of offersText by offer id, when the caller has indexed it
    // (indexOfferNames): the same answers, without a search per piece.
    std::shared_ptr<const QHash<QString, QString>> offerNames;
    // CuttingManager: the names of sides 1 to 8 (a missing or empty one: none).
    QStringList sideNames;
};

struct PieceTextResult {
    Cut_Piece piece;  // as far as it was filled
    QString error;    // empty when the whole text was read
    QString gap;      // what the text lacks to be whole (pieceTextGap)
};

// What keeps a piece text from being whole, empty when it is: the length
// before "mm/", both angles, and the info group of eleven numbers closed by
// ")". The parser reads a short or cut-off text all the same, filling what
// it finds; nothing that goes to a saw or a machine file may come from one.
QString pieceTextGap(QStringView pieceText);

// The offers text's names by the text of their id: for every line after a
// CR LF, the text before its first "=" and the rest of the line (the first
// line of an id wins).
std::shared_ptr<const QHash<QString, QString>> indexOfferNames(const QString& offersText);

// Parses one piece; mode 2 = a paired bar. A field that does not convert or
// leaves its width stops the parse; the result says so.
PieceTextResult parsePieceText(const QString& pieceText, const QString& profileCode, int mode,
                               const PieceTextOptions& options);

// The reader's log line of a failed parse.
QString pieceTextErrorLine(const QString& error);

// The record the common services' reader returns (the same piece under its
// older names).
struct PieceRec {
    int32_t Len_mm = 0;
    QString Prof_Color;
    QString Prof_Id;
    QString Prof_Code;
    int16_t Angle1 = 0;
    int16_t Angle2 = 0;
    QString Piece_Label;
    QString Position_Name;
    int16_t Position = 0;
    int16_t Info5 = 0;
    int32_t Info6 = 0;
    int16_t Info7 = 0;
    int16_t Info8 = 0;
    int32_t Offerta_Id = 0;
    int32_t Modul_Id = 0;
    int32_t Elem_Id = 0;
    QString Info_Rest;
    QString Info_Text;
    QString Pair_Text;
    QString Pair_Text2;
    int16_t Info9 = 0;
    int32_t Info10 = 0;
    int32_t Info11 = 0;
};

// "Left", "Bottom-Left", ... for position codes 1..8, else empty.
QString positionName(int code);

// The common reader: a failure is reported through log (when given) and in
// *error (when given), and the record filled so far is returned.
PieceRec LoadPieces(const QString& pieceText, const QString& profileCode, MessageLog* log, QString* error = nullptr);

}  // namespace vx::common

#pragma once
// LoadPieces: one piece of a bar's piece text from the cutting optimisation,
// "length mm/angle1/angle2(information)(pair information)".

#include <QString>
#include <cstdint>

namespace vx::common {

class MessageLog;

// The piece record; members the cutting subsystems' own readers fill are
// theirs to add.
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

// Parses one piece; a field that does not convert stops the parse, is
// reported through log (when given) and in *error (when given), and the
// record filled so far is returned.
PieceRec LoadPieces(const QString& pieceText, const QString& profileCode, MessageLog* log, QString* error = nullptr);

}  // namespace vx::common

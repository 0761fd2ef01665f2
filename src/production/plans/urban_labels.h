#pragma once
// The Urban export's pieces and labels: a piece of a bar's piece text as
// the optimisation window's parser reads it, and the piece and remnant
// labels made from the installation's templates (Config/etk.etk and
// Config/etk_offcut.etk) with the barcode counter "BARcodeID".

#include "production/plans/plan_context.h"

#include <QString>
#include <cstdint>

namespace vx::production {

struct Cut_Piece {
    int32_t PrLen = 0;
    QString Color, ColorType, ColorStr, ColorIx;  // the window's parser leaves the last three empty
    QString ProfId, ProfCode;
    int16_t A1 = 0, A2 = 0;
    QString Lable, Position;
    int16_t PositionIx = 0, PositionMachine = 0, Gasket = 0;
    int32_t BrotherSize = 0;
    int16_t OpenIx = 0, HandlePos = 0;
    int32_t OffNo = 0;
    QString OfferName;
    int32_t ModNo = 0, EleId = 0;
    int16_t Operation = 0;
    QString Comment_Name;
    int16_t FrameType = 0;
    int32_t Car = 0, Cell = 0;
};

// One piece (blanks already removed); a part that is no number or out of
// range is refused (ExportRefusal) naming context.
Cut_Piece urbanPiece(const QString& text, const QString& profileCode, const QString& context);

struct LabelTemplates {
    QString piece, remnant;
    int64_t base = 0;
    bool hasPieceTemplate = false;
};

// Reads both templates in the code page when the piece template exists, and
// the counter base ("BARcodeID", default "1658420000"); a missing remnant
// template is refused naming the file.
LabelTemplates LoadLabelTemplates(const PlanContext& ctx);

// The labels; a sequence number above 9999 or a barcode wider than its
// width is refused (ExportRefusal).
QString FillPieceLabel(const LabelTemplates& t, const Cut_Piece& piece, int64_t sequence, int barcodeWidth);
QString FillRemnantLabel(const LabelTemplates& t, const Cut_Piece& lastPiece, int64_t sequence, int64_t barcode,
                         const QString& remnantLength);

}  // namespace vx::production

#pragma once
// The Urban job file's records and labels, which the cutting manager's
// Elumatec 555 writer shares: a piece of a bar's piece text as the
// optimisation window's parser reads it, the fixed-width records of the
// ".dgx" file, and the piece and remnant labels made from the
// installation's templates (Config/etk.etk and Config/etk_offcut.etk) with
// the barcode counter "BARcodeID" both writers number from.

#include "common/cut_list_text.h"
#include "production/plans/plan_context.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace vx::production {

// The one piece record of the parsers (the optimisation window's parser
// leaves ColorType, ColorStr and ColorIx empty).
using Cut_Piece = vx::common::Cut_Piece;

// One piece (blanks already removed); a part that is no number or out of
// range is refused (ExportRefusal) naming context.
Cut_Piece urbanPiece(const QString& text, const QString& profileCode, const QString& context);

// The header record: STX, "1", the piece count in 4 digits, "01234567",
// ETX. A count over 9999 is refused (ExportRefusal).
QString urbanHeaderRecord(int64_t pieces);
// Where a piece is, for a refusal: made only when one is needed.
using RefusalContext = std::function<QString()>;
// A piece's 127-character record; barLength goes in the bar's first record
// only. Lengths of 10000 mm and more, angles of 1000 degrees and more,
// negative ones and a profile id or "offer/element" over 10 characters are
// refused (ExportRefusal) naming context, the field and the value; the
// label keeps its first 14 characters.
QString urbanPieceRecord(const Cut_Piece& p, int64_t barLength, bool firstOfBar, const RefusalContext& context);

struct LabelTemplates {
    QString piece, remnant;
    int64_t base = 0;
    bool hasPieceTemplate = false;
};

// A per-user setting read with its default (stored when missing).
using StatusSettingReader = std::function<QVariant(const QString& key, const QVariant& def)>;

// Reads both templates of programFolder/Config in the code page when the
// piece template exists, and the counter base ("BARcodeID", default
// "1658420000"); a missing remnant template is refused naming the file.
LabelTemplates LoadLabelTemplates(const QString& programFolder, const QString& codePage,
                                  const StatusSettingReader& setting);
LabelTemplates LoadLabelTemplates(const PlanContext& ctx);

// The labels; a sequence number above 9999 or a barcode wider than its
// width is refused (ExportRefusal).
QString FillPieceLabel(const LabelTemplates& t, const Cut_Piece& piece, int64_t sequence, int barcodeWidth);
QString FillRemnantLabel(const LabelTemplates& t, const Cut_Piece& lastPiece, int64_t sequence, int64_t barcode,
                         const QString& remnantLength);

// Whether a bar's remnant gets its label: there are templates, and the
// remnant is above 0 and reaches the shortest usable length (a threshold
// of 0 must not label a bar cut to its end).
bool keepsRemnantLabel(const LabelTemplates& t, int64_t remnant, int64_t minStick);
// Remnant labels are numbered after all runPieces pieces of the run, so a
// remnant never shares a piece's barcode: remnant number r (from 1) of the
// run gets base + runPieces + r.
int64_t remnantBarcode(const LabelTemplates& t, int64_t runPieces, int64_t r);
// The counter after a run: one above every number it printed. Beyond a
// 32-bit number it is refused (ExportRefusal).
int64_t counterAfterRun(const LabelTemplates& t, int64_t runPieces, int64_t remnants);

}  // namespace vx::production

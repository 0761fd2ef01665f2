#include "production/plans/urban_labels.h"

#include "common/cut_list_text.h"
#include "common/val_num.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/plans/export_tables.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace vx::production {

namespace {

QString readTemplate(const QString& path, const QString& codePage)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ExportRefusal(QStringLiteral("the label template %1 could not be read: %2").arg(path, f.errorString()));
    return files::decodeLegacyText(f.readAll(), codePage);
}

QString fixedNumber(int64_t value, int width, const char* what)
{
    const std::optional<QString> s = padLeftFixed(QString::number(value), width, u'0');
    if (!s || value < 0)
        throw ExportRefusal(QStringLiteral("the %1 %2 does not fit its %3 digits").arg(QLatin1String(what)).arg(value).arg(width));
    return *s;
}

// Replaces the tags in the table's order, each over the result before.
QString fill(QString text, const Cut_Piece& p, const QString& etno, const QString& length, const QString& barcode)
{
    const std::pair<const char*, QString> tags[] = {
        {"<ETNO>", etno},
        {"<OFFNO>", QString::number(p.OffNo)},
        {"<MODNO>", QString::number(p.ModNo)},
        {"<ELEID>", QString::number(p.EleId)},
        {"<PROFID>", p.ProfId},
        {"<CAR>", QString::number(p.Car)},
        {"<CELL>", QString::number(p.Cell)},
        {"<PRLEN>", length},
        {"<A1>", QString::number(p.A1)},
        {"<A2>", QString::number(p.A2)},
        {"<BARCODID>", barcode},
        {"<BROTHERSIZE>", QString::number(p.BrotherSize)},
        {"<COLOR>", p.Color},
        {"<COLORIX>", p.ColorIx},
        {"<COLORSTR>", p.ColorStr},
        {"<COLORTYPE>", p.ColorType},
        {"<COMMENT_NAME>", p.Comment_Name},
        {"<FRAMETYPE>", QString::number(p.FrameType)},
        {"<GASKET>", QString::number(p.Gasket)},
        {"<HANDLEPOS>", QString::number(p.HandlePos)},
        {"<LABLE>", p.Lable},
        {"<OFFERNAME>", p.OfferName},
        {"<OPENIX>", QString::number(p.OpenIx)},
        {"<OPERATION>", QString::number(p.Operation)},
        {"<POSITION>", p.Position},
        {"<POSITIONIX>", QString::number(p.PositionIx)},
        {"<POSITIONMACHINE>", QString::number(p.PositionMachine)},
    };
    for (const auto& [tag, value] : tags)
        text.replace(QLatin1String(tag), value, Qt::CaseSensitive);
    return text;
}

}  // namespace

Cut_Piece urbanPiece(const QString& text, const QString& profileCode, const QString& context)
{
    QString error;
    const common::PieceRec r = common::LoadPieces(text, profileCode, nullptr, &error);
    if (!error.isEmpty())
        throw ExportRefusal(QStringLiteral("%1: the piece \"%2\" cannot be read (%3)").arg(context, text, error));
    Cut_Piece p;
    p.PrLen = r.Len_mm;
    p.Color = r.Prof_Color;
    p.ProfId = r.Prof_Id;
    p.ProfCode = r.Prof_Code;
    p.A1 = r.Angle1;
    p.A2 = r.Angle2;
    p.Lable = r.Piece_Label;
    p.Position = r.Position_Name;
    p.PositionIx = r.Position;
    p.Gasket = r.Info5;
    p.BrotherSize = r.Info6;
    p.OpenIx = r.Info7;
    p.HandlePos = r.Info8;
    p.OffNo = r.Offerta_Id;
    p.ModNo = r.Modul_Id;
    p.EleId = r.Elem_Id;
    p.FrameType = r.Info9;
    p.Car = r.Info10;
    p.Cell = r.Info11;
    return p;
}

LabelTemplates LoadLabelTemplates(const PlanContext& ctx)
{
    LabelTemplates t;
    const QDir config(QDir(ctx.programFolder).filePath(QStringLiteral("Config")));
    const QString piecePath = config.filePath(QStringLiteral("etk.etk"));
    if (!QFile::exists(piecePath))
        return t;
    t.hasPieceTemplate = true;
    t.piece = readTemplate(piecePath, ctx.codePage);
    const QString remnantPath = config.filePath(QStringLiteral("etk_offcut.etk"));
    if (!QFile::exists(remnantPath))
        throw ExportRefusal(QStringLiteral("the remnant label template %1 is missing").arg(remnantPath));
    t.remnant = readTemplate(remnantPath, ctx.codePage);
    const QVariant stored = ctx.host->GetStatusSetting(QStringLiteral("BARcodeID"), QStringLiteral("1658420000"));
    const double base = vb::Round(common::ValNum(stored));
    if (base < -2147483648.0 || base > 2147483647.0)
        throw ExportRefusal(QStringLiteral("the barcode counter BARcodeID %1 is beyond a 32-bit number").arg(stored.toString()));
    t.base = int64_t(base);
    return t;
}

QString FillPieceLabel(const LabelTemplates& t, const Cut_Piece& piece, int64_t sequence, int barcodeWidth)
{
    if (t.base + sequence > 2147483647)
        throw ExportRefusal(QStringLiteral("the barcode %1 is beyond a 32-bit number").arg(t.base + sequence));
    return fill(t.piece, piece, fixedNumber(sequence, 4, "label number"), QString::number(piece.PrLen),
                fixedNumber(t.base + sequence, barcodeWidth, "barcode"));
}

QString FillRemnantLabel(const LabelTemplates& t, const Cut_Piece& lastPiece, int64_t sequence, int64_t barcode,
                         const QString& remnantLength)
{
    if (t.remnant.isEmpty())
        return {};
    return fill(t.remnant, lastPiece, fixedNumber(sequence, 4, "label number"), remnantLength,
                fixedNumber(barcode, 15, "barcode"));
}

}  // namespace vx::production

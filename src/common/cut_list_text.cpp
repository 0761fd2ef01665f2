#include "common/cut_list_text.h"

#include "common/helpers.h"
#include "common/message_log.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::common {

namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "Converted directly": the system's number rules, rounded half to even.
double direct(const QString& text)
{
    const auto d = parseSystemNumber(text);
    if (!d)
        throw ParseError("Type mismatch");
    return *d;
}

int16_t toInt16(double d)
{
    try {
        return vx::vb::CInt(d);
    } catch (const vx::vb::OverflowError&) {
        throw ParseError("Overflow");
    }
}

int32_t toInt32(double d)
{
    try {
        return vx::vb::CLng(d);
    } catch (const vx::vb::OverflowError&) {
        throw ParseError("Overflow");
    }
}

// Takes the text before the next "/" from rest (and the "/"); false when
// there is none.
bool takeField(QString& rest, QString& field)
{
    const qsizetype p = rest.indexOf(u'/');
    if (p < 0)
        return false;
    field = rest.left(p);
    rest = rest.mid(p + 1);
    return true;
}

}  // namespace

QString positionName(int code)
{
    static const char* const names[] = {"Left", "Bottom-Left", "Bottom", "Bottom-Right",
                                        "Right", "Upper-Right", "Upper", "Upper-Left"};
    return code >= 1 && code <= 8 ? QString::fromLatin1(names[code - 1]) : QString();
}

QString pieceTextErrorLine(const QString& error)
{
    return QStringLiteral("Error  LoadPieces: ") + QStringLiteral(" - ") + error;
}

namespace {

// The offer's client name: the text after CR LF, the id and "=" up to the
// next CR LF.
QString offerNameOf(const QString& offersText, int32_t offerId)
{
    const QString key = QStringLiteral("\r\n") + QString::number(offerId) + u'=';
    const qsizetype p = offersText.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    const qsizetype end = offersText.indexOf(QLatin1String("\r\n"), from);
    return offersText.mid(from, end < 0 ? -1 : end - from);
}

void lookUpColour(Cut_Piece& r, const QString& colorsText)
{
    r.ColorIx = QStringLiteral("1");
    if (r.Color.isEmpty())
        return;
    const qsizetype slash = r.Color.indexOf(u'/');
    r.ColorType = slash < 0 ? r.Color : r.Color.left(slash);
    r.ColorStr = slash < 0 ? QString() : r.Color.mid(slash + 1);
    const QString key = u';' + r.ColorType + u'=';
    const qsizetype p = colorsText.indexOf(key);
    if (p < 0)
        return;
    const qsizetype from = p + key.size();
    const qsizetype end = colorsText.indexOf(u';', from);
    r.ColorIx = colorsText.mid(from, end < 0 ? -1 : end - from);
    if (!r.ColorIx.trimmed().isEmpty())
        r.ColorIx = QString::number(ValNum(QVariant(r.ColorIx.left(1))));
}

void dovirCodes(Cut_Piece& r)
{
    switch (r.PositionIx) {
    case 1: r.PositionMachine = 4; break;
    case 3: r.PositionMachine = 3; break;
    case 5: r.PositionMachine = 2; break;
    case 7: r.PositionMachine = 1; break;
    default: break;
    }
    if (r.PositionIx == 3)
        r.Operation = 1;
    if (r.HandlePos > 0)
        r.Operation = 2;
    if ((r.OpenIx == 1 || r.OpenIx == 2) && r.PositionIx == 1)
        r.Operation = 3;
    if ((r.OpenIx == 3 || r.OpenIx == 4) && r.PositionIx == 5)
        r.Operation = 3;
    if (r.OpenIx == 6 && r.PositionIx == 1)
        r.Operation = 4;
    if (r.OpenIx == 7 && r.PositionIx == 5)
        r.Operation = 4;
}

}  // namespace

PieceTextResult parsePieceText(const QString& pieceText, const QString& profileCode, int mode,
                               const PieceTextOptions& options)
{
    PieceTextResult out;
    Cut_Piece& r = out.piece;
    if (pieceText.isEmpty())
        return out;
    const bool common = options.variant == PieceTextVariant::Common;
    const bool manager = options.variant == PieceTextVariant::CuttingManager;
    // The common reader takes length and angles strictly, the others as
    // ValNum reads them.
    auto lengthOrAngle = [common](const QString& t) { return common ? direct(t) : ValNum(QVariant(t)); };
    try {
        r.ProfCode = profileCode;
        r.ProfId = Extract_ID(profileCode);
        r.Color = Extract_Color(profileCode);

        QString rest;
        const qsizetype mm = pieceText.indexOf(QLatin1String("mm/"));
        if (mm >= 0) {
            r.PrLen = toInt32(lengthOrAngle(pieceText.left(mm)));
            rest = pieceText.mid(mm + 3);
        }
        qsizetype p = rest.indexOf(u'/');
        if (p >= 0) {
            r.A1 = toInt16(lengthOrAngle(rest.left(p)));
            rest = rest.mid(p + 1);
        }
        p = rest.indexOf(u'(');
        if (p >= 0) {
            r.A2 = toInt16(lengthOrAngle(rest.left(p)));
            rest = rest.mid(p + 1);
        }
        QString info;
        p = rest.indexOf(u')');
        if (p >= 0) {
            info = rest.left(p);
            rest = rest.mid(p + 1);
        }
        r.Info = info;
        if (common ? !rest.isEmpty() : mode == 2) {
            r.PairInfo = rest;
            r.PairInfo2 = rest;
        }

        QString f;
        if (takeField(info, f)) r.OffNo = toInt32(direct(f));
        if (takeField(info, f)) r.ModNo = toInt32(direct(f));
        if (takeField(info, f)) r.EleId = toInt32(direct(f));
        if (takeField(info, f)) r.PositionIx = toInt16(direct(f));
        if (takeField(info, f)) r.Gasket = toInt16(direct(f));
        if (takeField(info, f)) r.BrotherSize = toInt32(direct(f));
        if (takeField(info, f)) r.OpenIx = toInt16(direct(f));
        // Field 8 takes the rest when no "/" follows: short texts end there.
        if (takeField(info, f)) {
            r.HandlePos = toInt16(direct(f));
        } else {
            r.HandlePos = toInt16(ValNum(QVariant(info)));
            info.clear();
        }
        if (takeField(info, f)) r.FrameType = toInt16(direct(f));
        if (takeField(info, f)) r.Car = toInt32(ValNum(QVariant(f)));
        if (takeField(info, f)) {
            r.Cell = toInt32(ValNum(QVariant(f)));
        } else {
            r.Cell = toInt32(ValNum(QVariant(info)));
            info.clear();
        }
        r.InfoRest = info;

        if (manager) {
            r.OfferName = offerNameOf(options.offersText, r.OffNo);
            lookUpColour(r, options.colorsText);
            r.Position = options.sideName && r.PositionIx >= 1 && r.PositionIx <= 8
                             ? options.sideName(r.PositionIx)
                             : QString();
        } else {
            r.Position = positionName(r.PositionIx);
        }
        r.Lable = QString::number(r.OffNo) + u'/' + QString::number(r.ModNo) + u'/' + QString::number(r.EleId);
        if (!r.Position.isEmpty())
            r.Lable += u'/' + r.Position;
        const int t = options.machineType;
        if ((manager && (t == 3 || t == 10 || t == 11)) ||
            (options.variant == PieceTextVariant::Optimisation && t == 3))
            dovirCodes(r);
    } catch (const ParseError& e) {
        out.error = QString::fromLatin1(e.what());
    }
    return out;
}

PieceRec LoadPieces(const QString& pieceText, const QString& profileCode, MessageLog* log)
{
    const PieceTextResult res = parsePieceText(pieceText, profileCode, 0, PieceTextOptions{});
    if (!res.error.isEmpty() && log)
        log->LogMessage(pieceTextErrorLine(res.error), QString(), 0);
    const Cut_Piece& c = res.piece;
    PieceRec r;
    r.Len_mm = c.PrLen;
    r.Prof_Color = c.Color;
    r.Prof_Id = c.ProfId;
    r.Prof_Code = c.ProfCode;
    r.Angle1 = c.A1;
    r.Angle2 = c.A2;
    r.Piece_Label = c.Lable;
    r.Position_Name = c.Position;
    r.Position = c.PositionIx;
    r.Info5 = c.Gasket;
    r.Info6 = c.BrotherSize;
    r.Info7 = c.OpenIx;
    r.Info8 = c.HandlePos;
    r.Offerta_Id = c.OffNo;
    r.Modul_Id = c.ModNo;
    r.Elem_Id = c.EleId;
    r.Info_Rest = c.InfoRest;
    r.Info_Text = c.Info;
    r.Pair_Text = c.PairInfo;
    r.Pair_Text2 = c.PairInfo2;
    r.Info9 = c.FrameType;
    r.Info10 = c.Car;
    r.Info11 = c.Cell;
    return r;
}

}  // namespace vx::common

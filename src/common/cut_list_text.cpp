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

PieceRec LoadPieces(const QString& pieceText, const QString& profileCode, MessageLog* log, QString* error)
{
    PieceRec r;
    if (pieceText.isEmpty())
        return r;
    try {
        r.Prof_Code = profileCode;
        r.Prof_Id = Extract_ID(profileCode);
        r.Prof_Color = Extract_Color(profileCode);

        QString rest;
        const qsizetype mm = pieceText.indexOf(QLatin1String("mm/"));
        if (mm >= 0) {
            r.Len_mm = toInt32(direct(pieceText.left(mm)));
            rest = pieceText.mid(mm + 3);
        }
        qsizetype p = rest.indexOf(u'/');
        if (p >= 0) {
            r.Angle1 = toInt16(direct(rest.left(p)));
            rest = rest.mid(p + 1);
        }
        p = rest.indexOf(u'(');
        if (p >= 0) {
            r.Angle2 = toInt16(direct(rest.left(p)));
            rest = rest.mid(p + 1);
        }
        QString info;
        p = rest.indexOf(u')');
        if (p >= 0) {
            info = rest.left(p);
            rest = rest.mid(p + 1);
        }
        r.Info_Text = info;
        if (!rest.isEmpty()) {
            r.Pair_Text = rest;
            r.Pair_Text2 = rest;
        }

        QString f;
        if (takeField(info, f)) r.Offerta_Id = toInt32(direct(f));
        if (takeField(info, f)) r.Modul_Id = toInt32(direct(f));
        if (takeField(info, f)) r.Elem_Id = toInt32(direct(f));
        if (takeField(info, f)) r.Position = toInt16(direct(f));
        if (takeField(info, f)) r.Info5 = toInt16(direct(f));
        if (takeField(info, f)) r.Info6 = toInt32(direct(f));
        if (takeField(info, f)) r.Info7 = toInt16(direct(f));
        // Field 8 takes the rest when no "/" follows: short texts end there.
        if (takeField(info, f)) {
            r.Info8 = toInt16(direct(f));
        } else {
            r.Info8 = toInt16(ValNum(QVariant(info)));
            info.clear();
        }
        if (takeField(info, f)) r.Info9 = toInt16(direct(f));
        if (takeField(info, f)) r.Info10 = toInt32(ValNum(QVariant(f)));
        if (takeField(info, f)) {
            r.Info11 = toInt32(ValNum(QVariant(f)));
        } else {
            r.Info11 = toInt32(ValNum(QVariant(info)));
            info.clear();
        }
        r.Info_Rest = info;

        r.Position_Name = positionName(r.Position);
        r.Piece_Label = QString::number(r.Offerta_Id) + u'/' + QString::number(r.Modul_Id) + u'/' +
                        QString::number(r.Elem_Id);
        if (!r.Position_Name.isEmpty())
            r.Piece_Label += u'/' + r.Position_Name;
    } catch (const ParseError& e) {
        if (error)
            *error = QString::fromLatin1(e.what());
        if (log)
            log->LogMessage(QStringLiteral("Error  LoadPieces: ") + QStringLiteral(" - ") +
                                QString::fromLatin1(e.what()),
                            QString(), 0);
    }
    return r;
}

}  // namespace vx::common

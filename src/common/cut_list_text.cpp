/*
 * Turns the text of one cut piece, such as "1200mm/45/90(12/3/1/...)", into numbers and names.
 * parsePieceText walks the text from left to right with views, fills a Cut_Piece and then derives
 * names, label and machine codes according to the variant; LoadPieces copies the result into a
 * PieceRec and passes an error on. Number helpers throw ParseError, which parsePieceText catches,
 * so a bad number ends the reading and comes back as text beside the fields filled so far.
 * pieceTextGap checks separately whether parts are missing and does not stop the reading.
 */
#include "common/cut_list_text.h"

#include "common/helpers.h"
#include "common/message_log.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace vx::common {

namespace {

// Carries the message from a number helper up to parsePieceText, which puts it in the result's
// error.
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
    // A whole number in range needs no rounding.
    if (d >= -32768 && d <= 32767 && d == std::trunc(d))
        return int16_t(d);
    try {
        return vx::vb::CInt(d);
    } catch (const vx::vb::OverflowError&) {
        throw ParseError("Overflow");
    }
}

// As toInt16, with the 32-bit range; a double holds each of these limits exactly, so the
// comparison is exact.
int32_t toInt32(double d)
{
    if (d >= -2147483648.0 && d <= 2147483647.0 && d == std::trunc(d))
        return int32_t(d);
    try {
        return vx::vb::CLng(d);
    } catch (const vx::vb::OverflowError&) {
        throw ParseError("Overflow");
    }
}

// A plain whole number (blanks around, an optional "-", up to nine digits)
// read without the general number rules: piece texts hold little else, and
// a plan's texts are read by the hundred thousand. nullopt: use the rules.
std::optional<double> plainInteger(QStringView t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == u' ')
        ++b;
    while (e > b && t[e - 1] == u' ')
        --e;
    const bool negative = b < e && t[b] == u'-';
    if (negative)
        ++b;
    // Nothing left, as with "" or "-", goes to the general rules. Nine digits give at most
    // 999999999, which fits the int below; ten could overflow it.
    if (b == e || e - b > 9)
        return std::nullopt;
    int v = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -double(v) : double(v);
}

// For the fields where a text that is no number must stop the reading with "Type mismatch".
double strict(QStringView t)
{
    if (const auto v = plainInteger(t))
        return *v;
    return direct(t.toString());
}

// Length and angles: a number with either decimal separator, as ValNum
// reads it, but a text that is no number is refused rather than read as 0.
double eitherSeparator(QStringView t)
{
    if (const auto v = plainInteger(t))
        return *v;
    const QString text = t.toString();
    if (const auto v = parseEitherNumber(text))
        return *v;
    throw ParseError("Type mismatch");
}

// For fields where ValNum's reading is accepted, so that a text without a number counts as 0 and
// does not stop the piece.
double lenient(QStringView t)
{
    if (const auto v = plainInteger(t))
        return *v;
    return ValNum(QVariant(t.toString()));
}

// Takes the text before the next "/" from rest (and the "/"); false when
// there is none.
bool takeView(QStringView& rest, QStringView& field)
{
    // On false both views stay as they were, so the caller can still read the last text, which has
    // no "/" after it, from rest.
    const qsizetype p = rest.indexOf(u'/');
    if (p < 0)
        return false;
    field = rest.left(p);
    rest = rest.mid(p + 1);
    return true;
}

}  // namespace

// Odd codes are the four sides, even codes the corners between them: 3 gives "Bottom" and 4
// "Bottom-Right". A code outside 1 to 8 gives an empty name, and the label then ends without one.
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

// Builds once what offerNameOf would search for at each piece, and must give the same answers.
// Hence the first line is skipped, as the search needs a CR LF before the id, and of two lines
// with the same id the first counts. The name is cut at the first "=", so it may hold further
// ones.
std::shared_ptr<const QHash<QString, QString>> indexOfferNames(const QString& offersText)
{
    auto index = std::make_shared<QHash<QString, QString>>();
    const QStringList lines = offersText.split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq >= 0 && !index->contains(lines[i].left(eq)))
            index->insert(lines[i].left(eq), lines[i].mid(eq + 1));
    }
    return index;
}

// Names the first missing part, from left to right, or returns an empty text when all are there.
// It looks for presence only: "xmm/45/90(...)" has a length here, though the number readers may
// refuse it.
QString pieceTextGap(QStringView text)
{
    const auto blank = [](QStringView t) { return t.trimmed().isEmpty(); };
    const qsizetype mm = text.indexOf(QLatin1String("mm/"));
    if (mm < 0)
        return QStringLiteral("no length (\"mm/\" missing)");
    if (blank(text.left(mm)))
        return QStringLiteral("no length");
    QStringView rest = text.mid(mm + 3);
    const qsizetype slash = rest.indexOf(u'/');
    const qsizetype firstOpen = rest.indexOf(u'(');
    // A "(" before the first "/" means that the slash belongs to the info group: in "45(1/2)"
    // there is no second angle.
    if (slash < 0 || (firstOpen >= 0 && firstOpen < slash) || blank(rest.left(slash)))
        return QStringLiteral("both angles must be given");
    const qsizetype open = rest.indexOf(u'(', slash + 1);
    if (open < 0)
        return QStringLiteral("no info group (\"(\" missing)");
    if (blank(rest.mid(slash + 1, open - slash - 1)))
        return QStringLiteral("both angles must be given");
    rest = rest.mid(open + 1);
    const qsizetype close = rest.indexOf(u')');
    if (close < 0)
        return QStringLiteral("the info group is cut off (\")\" missing)");
    QStringView info = rest.left(close);
    // The empty test comes before the count test: "1/2/" reports number 3 as empty, while "1/2/3"
    // reports 3 of 11 numbers. Text after an eleventh "/" is allowed and is not looked at.
    for (int n = 1; n <= 11; ++n) {
        const qsizetype p = info.indexOf(u'/');
        if (blank(p < 0 ? info : info.left(p)))
            return QStringLiteral("number %1 of the info group is empty").arg(n);
        if (p < 0 && n < 11)
            return QStringLiteral("the info group has %1 of its 11 numbers").arg(n);
        info = p < 0 ? QStringView() : info.mid(p + 1);
    }
    return {};
}

namespace {

// The offer's client name: the text after CR LF, the id and "=" up to the
// next CR LF.
QString offerNameOf(const QString& offersText, int32_t offerId)
{
    // The line break in front and the "=" behind keep id 2 from matching the line of id 12 or of
    // 21.
    const QString key = QStringLiteral("\r\n") + QString::number(offerId) + u'=';
    const qsizetype p = offersText.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    const qsizetype end = offersText.indexOf(QLatin1String("\r\n"), from);
    return offersText.mid(from, end < 0 ? -1 : end - from);
}

// Splits the colour at its first "/" into type and remainder and looks the type up as ";type=" in
// colorsText. Without a colour or a match, ColorIx stays "1".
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
    // The number of its first character: a digit, else 0.
    if (!r.ColorIx.trimmed().isEmpty()) {
        // Just one character counts: "27" gives "2", and "x" or a leading blank gives "0".
        const char16_t c = r.ColorIx[0].unicode();
        r.ColorIx = QString::number(c >= '0' && c <= '9' ? c - '0' : 0);
    }
}

// Sets the machine's codes from position, handle and opening. The rules for Operation run in
// rising priority and a later match replaces an earlier one: PositionIx 1 with HandlePos 400 and
// OpenIx 1 gets 2 first and ends with 3. Where no rule matches, both codes keep the values they
// had.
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

// The gap is worked out before the empty-text return, so an empty text still reports its missing
// length. Callers must look at gap and error separately: a text can lack fields without causing an
// error.
PieceTextResult parsePieceText(const QString& pieceText, const QString& profileCode, int mode,
                               const PieceTextOptions& options)
{
    PieceTextResult out;
    Cut_Piece& r = out.piece;
    out.gap = pieceTextGap(pieceText);
    if (pieceText.isEmpty())
        return out;
    const bool common = options.variant == PieceTextVariant::Common;
    const bool manager = options.variant == PieceTextVariant::CuttingManager;
    // The common reader refuses a length or angle that is no number, the
    // others read it as ValNum does; all take either decimal separator.
    auto lengthOrAngle = [common](QStringView t) { return common ? eitherSeparator(t) : lenient(t); };
    // The order of the steps decides what survives a bad number: fields already read keep their
    // values, while later ones, with the label and the derived codes, are not set. A bad first
    // angle thus still leaves PrLen filled.
    try {
        r.ProfCode = profileCode;
        // A plan's entry carries the profile's comment after the code.
        const QString code = planEntryCode(profileCode);
        r.ProfId = Extract_ID(code);
        r.Color = Extract_Color(code);

        const QStringView text(pieceText);
        QStringView rest;
        // Without "mm/" rest stays empty, so no later part is found either, whatever else the text
        // holds.
        const qsizetype mm = text.indexOf(QLatin1String("mm/"));
        if (mm >= 0) {
            r.PrLen = toInt32(lengthOrAngle(text.left(mm)));
            rest = text.mid(mm + 3);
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
        QStringView info;
        p = rest.indexOf(u')');
        if (p >= 0) {
            info = rest.left(p);
            rest = rest.mid(p + 1);
        } else {
            info = QStringView();
        }
        r.Info = info.toString();
        // The common reader keeps any text behind the ")" as pair text; the other variants do so
        // just in mode 2.
        if (common ? !rest.isEmpty() : mode == 2) {
            r.PairInfo = rest.toString();
            r.PairInfo2 = r.PairInfo;
        }

        QStringView f;
        // A field is taken only with a "/" behind it. When one is missing, the following takeView
        // calls fail too and the text waits for field 8: "12/3/1" gives OffNo 12, ModNo 3 and
        // HandlePos 1, while EleId stays unset.
        if (takeView(info, f)) r.OffNo = toInt32(strict(f));
        if (takeView(info, f)) r.ModNo = toInt32(strict(f));
        if (takeView(info, f)) r.EleId = toInt32(strict(f));
        if (takeView(info, f)) r.PositionIx = toInt16(strict(f));
        if (takeView(info, f)) r.Gasket = toInt16(strict(f));
        if (takeView(info, f)) r.BrotherSize = toInt32(strict(f));
        if (takeView(info, f)) r.OpenIx = toInt16(strict(f));
        // Field 8 takes the rest when no "/" follows: short texts end there.
        if (takeView(info, f)) {
            r.HandlePos = toInt16(strict(f));
        } else {
            r.HandlePos = toInt16(lenient(info));
            // Emptied so that the same text is not read a second time as field 11.
            info = QStringView();
        }
        if (takeView(info, f)) r.FrameType = toInt16(strict(f));
        if (takeView(info, f)) r.Car = toInt32(lenient(f));
        if (takeView(info, f)) {
            r.Cell = toInt32(lenient(f));
        } else {
            r.Cell = toInt32(lenient(info));
            info = QStringView();
        }
        // What follows the eleventh number and its "/"; empty in a text that ended earlier.
        r.InfoRest = info.toString();

        if (manager) {
            // The prepared index goes first, because searching the whole offers text for each
            // piece costs far more. An unknown id gives an empty name either way.
            r.OfferName = options.offerNames ? options.offerNames->value(QString::number(r.OffNo))
                                             : offerNameOf(options.offersText, r.OffNo);
            lookUpColour(r, options.colorsText);
            // PositionIx counts from 1 and comes from the text, so it is checked against the list
            // before it is used as an index.
            r.Position = r.PositionIx >= 1 && r.PositionIx <= options.sideNames.size()
                             ? options.sideNames[r.PositionIx - 1]
                             : QString();
        } else {
            r.Position = positionName(r.PositionIx);
        }
        // For example "12/3/1/Left"; without a position name it ends after EleId.
        r.Lable = QString::number(r.OffNo) + u'/' + QString::number(r.ModNo) + u'/' + QString::number(r.EleId);
        if (!r.Position.isEmpty())
            r.Lable += u'/' + r.Position;
        // The codes need PositionIx, OpenIx and HandlePos, so this runs after the info group is
        // read. The machine types differ by variant: the cutting manager takes 3, 10 and 11, the
        // optimisation just 3.
        const int t = options.machineType;
        if ((manager && (t == 3 || t == 10 || t == 11)) ||
            (options.variant == PieceTextVariant::Optimisation && t == 3))
            dovirCodes(r);
    } catch (const ParseError& e) {
        out.error = QString::fromLatin1(e.what());
    }
    return out;
}

// Reads with default options and mode 0. After an error the record still comes back with what was
// read, so the caller must check error, which is written only on failure and is not cleared
// otherwise. log and error may both be null. A gap in the text is not passed on.
PieceRec LoadPieces(const QString& pieceText, const QString& profileCode, MessageLog* log, QString* error)
{
    const PieceTextResult res = parsePieceText(pieceText, profileCode, 0, PieceTextOptions{});
    if (!res.error.isEmpty() && log)
        log->LogMessage(pieceTextErrorLine(res.error), QString(), 0);
    if (!res.error.isEmpty() && error)
        *error = res.error;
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
    // Info5 to Info11 carry the number of their field in the info group: Gasket is the fifth, Cell
    // the eleventh.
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

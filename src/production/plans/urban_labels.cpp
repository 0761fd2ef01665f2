/*
 * Builds the fixed-width job records and fills the label templates, refusing a value that does not
 * fit instead of shortening it, except for the piece label text. A piece's text goes through
 * urbanPiece into a Cut_Piece, which then feeds both urbanPieceRecord and the label fillers.
 * LoadLabelTemplates must run first, since its result holds the template texts and the counter
 * base that the barcode functions add to. Pieces take the numbers after the base, remnants follow
 * the run's last piece, and counterAfterRun gives the base to store for the next run.
 */
#include "production/plans/urban_labels.h"

#include "common/cut_list_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/plans/export_tables.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <iterator>
#include <optional>

namespace vx::production {

namespace {

QString readTemplate(const QString& path, const QString& codePage)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ExportRefusal(QStringLiteral("the label template %1 could not be read: %2").arg(path, f.errorString()));
    return files::decodeLegacyText(f.readAll(), codePage);
}

// Pads with zeros on the left: 42 in 4 digits is "0042". The sign is tested apart, because -5
// would pad to "00-5" and pass for a fitting text.
QString fixedNumber(int64_t value, int width, const char* what)
{
    const std::optional<QString> s = padLeftFixed(QString::number(value), width, u'0');
    if (!s || value < 0)
        throw ExportRefusal(QStringLiteral("the %1 %2 does not fit its %3 digits").arg(QLatin1String(what)).arg(value).arg(width));
    return *s;
}

const QChar kStx(2), kEtx(3);

// Whole millimetres in 4 digits, then the three decimals: 50 mm is
// "0050000". A length of 10000 mm or more would be read as another.
QString urbanLength(int64_t mm, const RefusalContext& context, const char* what)
{
    // A negative length is turned away before padding, since its minus sign would take a digit's
    // place in the field.
    const std::optional<QString> s = mm < 0 ? std::nullopt : padLeftFixed(QString::number(mm), 4, u'0');
    if (!s)
        throw ExportRefusal(QStringLiteral("%1: the %2 %3 mm does not fit the job file's 4 digits")
                                .arg(context(), QLatin1String(what))
                                .arg(mm));
    return *s + QStringLiteral("000");
}

// Whole degrees in 3 digits, then two decimals: 5 degrees is "00500".
QString urbanAngle(int angle, const RefusalContext& context)
{
    const std::optional<QString> s = angle < 0 ? std::nullopt : padLeftFixed(QString::number(angle), 3, u'0');
    if (!s)
        throw ExportRefusal(QStringLiteral("%1: the angle %2 does not fit the job file's 3 digits").arg(context()).arg(angle));
    return *s + QStringLiteral("00");
}

// Keeps the first width characters and fills up with blanks on the left: "AB12" in 10 becomes six
// blanks and "AB12". Among its callers only the piece label can really be cut, as the others have
// their length checked first.
QString rightAligned(const QString& text, int width)
{
    const QString cut = text.left(width);
    return QString(width - cut.size(), QLatin1Char(' ')) + cut;
}

// The order matters twice: a tag's place here is its case number in tagValue, and fill replaces in
// this order. The place is also a bit number in a 32-bit mask, so the table may not grow beyond 32
// tags.
const QLatin1String kTags[] = {
    QLatin1String("<ETNO>"),        QLatin1String("<OFFNO>"),        QLatin1String("<MODNO>"),
    QLatin1String("<ELEID>"),       QLatin1String("<PROFID>"),       QLatin1String("<CAR>"),
    QLatin1String("<CELL>"),        QLatin1String("<PRLEN>"),        QLatin1String("<A1>"),
    QLatin1String("<A2>"),          QLatin1String("<BARCODID>"),     QLatin1String("<BROTHERSIZE>"),
    QLatin1String("<COLOR>"),       QLatin1String("<COLORIX>"),      QLatin1String("<COLORSTR>"),
    QLatin1String("<COLORTYPE>"),   QLatin1String("<COMMENT_NAME>"), QLatin1String("<FRAMETYPE>"),
    QLatin1String("<GASKET>"),      QLatin1String("<HANDLEPOS>"),    QLatin1String("<LABLE>"),
    QLatin1String("<OFFERNAME>"),   QLatin1String("<OPENIX>"),       QLatin1String("<OPERATION>"),
    QLatin1String("<POSITION>"),    QLatin1String("<POSITIONIX>"),   QLatin1String("<POSITIONMACHINE>"),
};

// The case numbers follow kTags, and its last tag falls to the default. A tag added to the table
// needs its case here at the same place.
QString tagValue(int tag, const Cut_Piece& p, const QString& etno, const QString& length, const QString& barcode)
{
    switch (tag) {
    case 0: return etno;
    case 1: return QString::number(p.OffNo);
    case 2: return QString::number(p.ModNo);
    case 3: return QString::number(p.EleId);
    case 4: return p.ProfId;
    case 5: return QString::number(p.Car);
    case 6: return QString::number(p.Cell);
    case 7: return length;
    case 8: return QString::number(p.A1);
    case 9: return QString::number(p.A2);
    case 10: return barcode;
    case 11: return QString::number(p.BrotherSize);
    case 12: return p.Color;
    case 13: return p.ColorIx;
    case 14: return p.ColorStr;
    case 15: return p.ColorType;
    case 16: return p.Comment_Name;
    case 17: return QString::number(p.FrameType);
    case 18: return QString::number(p.Gasket);
    case 19: return QString::number(p.HandlePos);
    case 20: return p.Lable;
    case 21: return p.OfferName;
    case 22: return QString::number(p.OpenIx);
    case 23: return QString::number(p.Operation);
    case 24: return p.Position;
    case 25: return QString::number(p.PositionIx);
    default: return QString::number(p.PositionMachine);
    }
}

// The tag that starts at text[at] (a "<"): its place in kTags, and *end
// after its ">"; -1 when the text there is no tag.
int tagAt(QStringView text, qsizetype at, qsizetype* end)
{
    // The word runs to the next ">", even across another "<": in "<OFF<MODNO>" the first "<" gives
    // no tag, and the search has to go on from the second. *end may be set even when the result is
    // -1, so it counts only with a tag found.
    const qsizetype close = text.indexOf(u'>', at + 1);
    if (close < 0)
        return -1;
    *end = close + 1;
    const QStringView word = text.mid(at, close - at + 1);
    for (int i = 0; i < int(std::size(kTags)); ++i)
        if (word == kTags[i])
            return i;
    return -1;
}

// The tags text holds, as bits of kTags.
uint32_t tagsIn(QStringView text)
{
    uint32_t found = 0;
    // Moves on by one character and not to the end of the word, so that a tag after a stray "<" is
    // still found.
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype end = 0;
        const int tag = tagAt(text, at, &end);
        if (tag >= 0)
            found |= 1u << tag;
    }
    return found;
}

// One pass over a template whose every "<" and ">" belongs to a tag, with
// values holding neither: no replacement can then bring in or complete a
// tag, so the order of the table cannot matter. nullopt for any other text.
std::optional<QString> fillInOnePass(QStringView text, const Cut_Piece& p, const QString& etno, const QString& length,
                                     const QString& barcode)
{
    // With length 1250 and number 0007, "L=<PRLEN> N=<ETNO>" becomes "L=1250 N=0007". The text
    // between tags is copied in whole stretches, with from marking where the next one begins.
    QString out;
    out.reserve(text.size() + 64);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Brackets of tags are jumped over below, so a ">" met here stands alone. A value put in
        // before it could complete a tag, which only the slower way handles.
        if (c == u'>')
            return std::nullopt;
        if (c != u'<')
            continue;
        qsizetype end = 0;
        const int tag = tagAt(text, i, &end);
        if (tag < 0)
            return std::nullopt;
        const QString value = tagValue(tag, p, etno, length, barcode);
        if (value.contains(u'<') || value.contains(u'>'))
            return std::nullopt;
        out += text.mid(from, i - from);
        out += value;
        from = end;
        // The loop's own step then lands just behind the ">". Stopping earlier would meet that ">"
        // and give up on a good template.
        i = end - 1;
    }
    out += text.mid(from);
    return out;
}

// Replaces the tags in the table's order, each over the result before (a
// value bringing in a later tag has it replaced too). A label per piece of
// a plan of thousands: the usual template goes in one pass; any other
// looks again for the tags it holds after each replacement.
QString fill(QString text, const Cut_Piece& p, const QString& etno, const QString& length, const QString& barcode)
{
    if (auto once = fillInOnePass(text, p, etno, length, barcode))
        return *once;
    uint32_t present = tagsIn(text);
    // The shift ends the loop once no tag is left at this place or later. A value that brings in
    // an earlier tag leaves it standing as text: <PROFID> may bring in <CAR>, but an <OFFNO>
    // brought in by <OFFERNAME> stays.
    for (int i = 0; i < int(std::size(kTags)) && present >> i; ++i) {
        if (!(present & (1u << i)))
            continue;
        text.replace(kTags[i], tagValue(i, p, etno, length, barcode), Qt::CaseSensitive);
        // The value just put in may have added a tag or completed one with the text around it, so
        // the old mask no longer holds.
        present = tagsIn(text);
    }
    return text;
}

}  // namespace

QString urbanHeaderRecord(int64_t pieces)
{
    const std::optional<QString> count = pieces < 0 ? std::nullopt : padLeftFixed(QString::number(pieces), 4, u'0');
    if (!count)
        throw ExportRefusal(QStringLiteral("%1 pieces do not fit the job file's 4-digit count").arg(pieces));
    // Twelve pieces give "1", "0012" and "01234567" between STX and ETX, 15 characters in all.
    return kStx + QLatin1Char('1') + *count + QStringLiteral("01234567") + kEtx;
}

QString urbanPieceRecord(const Cut_Piece& p, int64_t barLength, bool firstOfBar, const RefusalContext& context)
{
    // The fields have fixed places, so one character too many would shift the rest of the record.
    // An id is refused instead of cut, because a cut id could name something else.
    if (p.ProfId.size() > 10)
        throw ExportRefusal(QStringLiteral("%1: the profile id \"%2\" is longer than the job file's 10 characters")
                                .arg(context(), p.ProfId));
    const QString element = QString::number(p.OffNo) + QLatin1Char('/') + QString::number(p.EleId);
    if (element.size() > 10)
        throw ExportRefusal(QStringLiteral("%1: the offer and element \"%2\" are longer than the job file's 10 characters")
                                .arg(context(), element));
    if (p.ColorIx.size() > 10)
        throw ExportRefusal(QStringLiteral("%1: the colour index \"%2\" is longer than the job file's 10 characters")
                                .arg(context(), p.ColorIx));
    QString r = kStx;
    // With a 6500 mm bar the first piece starts "6500000" and later ones "0000000".
    r += firstOfBar ? urbanLength(barLength, context, "bar length") : QStringLiteral("0000000");
    r += urbanLength(p.PrLen, context, "piece length");
    // An angle of 45 goes out as "04500". The fixed parts count towards the 127 characters, so
    // their blanks and zeros must keep their number.
    r += QStringLiteral("0001") + QStringLiteral("09000") + urbanAngle(p.A1, context) + QStringLiteral("09000")
         + urbanAngle(p.A2, context);
    r += rightAligned(p.ProfId, 10) + rightAligned(p.Lable, 14) + QStringLiteral("  01") + QStringLiteral("        01");
    // For offer 1234 and element 56 the field is three blanks and "1234/56". Pieces from
    // urbanPiece have no colour index, which leaves ten blanks.
    r += rightAligned(element, 10) + rightAligned(p.ColorIx, 10) + QStringLiteral("   01");
    r += QStringLiteral("000000000000000000000000") + kEtx;
    return r;
}

Cut_Piece urbanPiece(const QString& text, const QString& profileCode, const QString& context)
{
    QString error;
    const common::PieceRec r = common::LoadPieces(text, profileCode, nullptr, &error);
    // The parser reports through the error text, so it has to be looked at before any field of the
    // record is used.
    if (!error.isEmpty())
        throw ExportRefusal(QStringLiteral("%1: the piece \"%2\" cannot be read (%3)").arg(context, text, error));
    // Fields not set below keep the defaults of Cut_Piece, and tags such as <OFFERNAME> or
    // <OPERATION> print those.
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

LabelTemplates LoadLabelTemplates(const QString& programFolder, const QString& codePage,
                                  const StatusSettingReader& setting)
{
    LabelTemplates t;
    const QDir config(QDir(programFolder).filePath(QStringLiteral("Config")));
    const QString piecePath = config.filePath(QStringLiteral("etk.etk"));
    // Without a piece template there are no labels: the counter is not read, the base stays 0, and
    // the pieces of an operations file are numbered from 1.
    if (!QFile::exists(piecePath))
        return t;
    // Tells that the file exists, not that it has text. With an empty piece template the export
    // makes no piece labels, but remnants can still get theirs.
    t.hasPieceTemplate = true;
    t.piece = readTemplate(piecePath, codePage);
    const QString remnantPath = config.filePath(QStringLiteral("etk_offcut.etk"));
    if (!QFile::exists(remnantPath))
        throw ExportRefusal(QStringLiteral("the remnant label template %1 is missing").arg(remnantPath));
    t.remnant = readTemplate(remnantPath, codePage);
    const QVariant stored = setting(QStringLiteral("BARcodeID"), QStringLiteral("1658420000"));
    // Read as 0, a spoilt counter would number the labels and the centre's
    // pieces again from 1, with barcodes already printed.
    const QString counterText = stored.toString();
    if (!common::parseEitherNumber(counterText))
        throw ExportRefusal(QStringLiteral("the barcode counter BARcodeID \"%1\" is no number").arg(counterText));
    const double base = vb::Round(common::ValNum(stored));
    // Tested while still a double, since converting one that is too large for the integer type is
    // undefined.
    if (base < -2147483648.0 || base > 2147483647.0)
        throw ExportRefusal(QStringLiteral("the barcode counter BARcodeID %1 is beyond a 32-bit number").arg(stored.toString()));
    t.base = int64_t(base);
    return t;
}

LabelTemplates LoadLabelTemplates(const PlanContext& ctx)
{
    return LoadLabelTemplates(ctx.programFolder, ctx.codePage, [&ctx](const QString& key, const QVariant& def) {
        return ctx.host->GetStatusSetting(key, def);
    });
}

QString FillPieceLabel(const LabelTemplates& t, const Cut_Piece& piece, int64_t sequence, int barcodeWidth)
{
    // The last number that passes is 2147483647: with a base of 2147483640, piece 7 is labelled
    // and piece 8 refused. A negative base gets through loading, but a barcode still below 0 is
    // refused by fixedNumber.
    if (t.base + sequence > 2147483647)
        throw ExportRefusal(QStringLiteral("the barcode %1 is beyond a 32-bit number").arg(t.base + sequence));
    return fill(t.piece, piece, fixedNumber(sequence, 4, "label number"), QString::number(piece.PrLen),
                fixedNumber(t.base + sequence, barcodeWidth, "barcode"));
}

// The barcode has 15 digits here: 1658420013 is printed as "000001658420013". Its 32-bit limit is
// not tested here but in counterAfterRun, whose result lies above every remnant number of the run.
QString FillRemnantLabel(const LabelTemplates& t, const Cut_Piece& lastPiece, int64_t sequence, int64_t barcode,
                         const QString& remnantLength)
{
    // The caller has already counted the remnant, so its number is used up even without a label.
    if (t.remnant.isEmpty())
        return {};
    return fill(t.remnant, lastPiece, fixedNumber(sequence, 4, "label number"), remnantLength,
                fixedNumber(barcode, 15, "barcode"));
}

bool keepsRemnantLabel(const LabelTemplates& t, int64_t remnant, int64_t minStick)
{
    // With a shortest length of 500, a remnant of 500 is labelled and one of 499 is not.
    return t.hasPieceTemplate && remnant > 0 && remnant >= minStick;
}

// With base 1658420000 and 12 pieces, the pieces end at 1658420012 and the first remnant gets
// 1658420013. runPieces must be the count of the whole run, not of the pieces done so far.
int64_t remnantBarcode(const LabelTemplates& t, int64_t runPieces, int64_t r) { return t.base + runPieces + r; }

int64_t counterAfterRun(const LabelTemplates& t, int64_t runPieces, int64_t remnants)
{
    // Base 1658420000 with 12 pieces and 2 remnants gives 1658420015. The next run starts its
    // pieces one above that.
    const int64_t counter = t.base + runPieces + remnants + 1;
    if (counter > 2147483647)
        throw ExportRefusal(QStringLiteral("the barcode counter would pass a 32-bit number"));
    return counter;
}

}  // namespace vx::production

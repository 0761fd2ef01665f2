/*
 * Prints a label for every piece of the given bars and for offcuts that are long enough, one print
 * job per label. PrintPieceLabels first drops hardware lines that are too short, then goes through
 * the bars in order, parsing each piece text and handing it to printPiece, and ends a bar with
 * printOffcut. A pairing of 2 doubles both kinds of label. The helpers report a bad font size or a
 * refused job by throwing LabelFault, which ends the run and is turned into an incomplete result.
 */
#include "production/cutting_manager/cut_labels.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "production/cutting_manager/cut_plan.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::production {

namespace {

// Private to this code: PrintPieceLabels catches it, so callers see a fault only through the
// result and the log.
struct LabelFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sides 1 to 7 use texts 46 to 52 in order and side 8 uses 45, hence the table instead of an
// offset. Any other side gives an empty text, which printPiece leaves out.
QString sideText(const LabelRun& run, int side)
{
    static const int texts[] = {46, 47, 48, 49, 50, 51, 52, 45};
    return side >= 1 && side <= 8 ? run.text(texts[side - 1]) : QString();
}

QString kindSuffix(int frameType)
{
    switch (frameType) {
    case 4: return QStringLiteral("/F");
    case 5: return QStringLiteral("/W");
    case 6: return QStringLiteral("/B");
    case 7: return QStringLiteral("/C");
    default: return {};
    }
}

void setFont(const LabelRun& run, LabelPrinter& printer)
{
    // Either decimal separator: the size is stored as the administration
    // program's locale writes it.
    const std::optional<double> size = vx::common::parseEitherNumber(run.fontSize);
    // Thrown before the label's first line is printed, since both label kinds set the font first.
    if (!size || *size <= 0)
        throw LabelFault(QStringLiteral("the label font size \"%1\" is no number").arg(run.fontSize).toStdString());
    printer.setFont(run.fontName, *size);
    printer.setBold(false);
}

void endJob(LabelPrinter& printer, LabelResult& result)
{
    QString error;
    if (!printer.endJob(&error))
        throw LabelFault(QStringLiteral("the printer refused the label: %1").arg(error).toStdString());
    // Counted only once the printer has accepted the job, so a refused label is not in the total.
    ++result.labels;
}

// Builds the label line by line and ends the job itself. It reads fields 1 and 2 of the hardware
// lines without a size check, so it relies on PrintPieceLabels having passed only lines of three
// or more fields.
void printPiece(const LabelRun& run, const QStringList& hardware, const vx::common::Cut_Piece& p, int32_t barNo,
                LabelPrinter& printer, LabelResult& result)
{
    setFont(run, printer);
    printer.printLine(QStringLiteral("  ") + run.profile);
    printer.setBold(true);
    printer.printLine(QStringLiteral("  %1 mm  %2/%3   No:%4").arg(p.PrLen).arg(p.A1).arg(p.A2).arg(barNo));
    printer.setBold(false);
    printer.printLine(QStringLiteral("  ") + run.text(41) + QStringLiteral("  %1 / %2").arg(p.Car).arg(p.Cell));
    const QString key3 = QStringLiteral("%1/%2/%3").arg(p.OffNo).arg(p.ModNo).arg(p.EleId);
    QString element = key3;
    const QString side = sideText(run, p.PositionIx);
    if (!side.isEmpty())
        element += u'/' + side;
    // Position 1 prints the bare text and 2 or more adds the number, as in "(2)"; 0 leaves the
    // handle empty.
    QString handle;
    if (p.HandlePos == 1)
        handle = run.text(40);
    else if (p.HandlePos >= 2)
        handle = run.text(40) + QStringLiteral("(%1)").arg(p.HandlePos);
    printer.printLine(QStringLiteral("  ") + element + kindSuffix(p.FrameType) + QStringLiteral("  ") + handle);
    if (!p.OfferName.isEmpty())
        printer.printLine(QStringLiteral("  ") + p.OfferName);
    const QString key4 = key3 + u'/' + QString::number(p.PositionIx);
    for (const QString& line : hardware) {
        const QStringList f = line.split(u'|');
        // A piece with a position needs the full four-part key, such as "12/3/7/2". With position
        // 0 the first three parts are enough, so "12/3/7/2" also matches a piece with key
        // "12/3/7".
        const bool match = p.PositionIx != 0 ? f[0] == key4 : f[0].split(u'/').mid(0, 3).join(u'/') == key3;
        if (!match)
            continue;
        // The field is scaled by 1000 to millimetres: 1.25 prints as 1250. The break below means
        // that only the first matching line is printed.
        const double mm = vx::vb::Round(vx::common::ValNum(QVariant(f[1])) * 1000);
        printer.printLine(QStringLiteral("  %1 mm - %2").arg(QString::number(mm, 'f', 0), f[2]));
        break;
    }
    endJob(printer, result);
}

void printOffcut(const LabelRun& run, double rest, LabelPrinter& printer, LabelResult& result)
{
    setFont(run, printer);
    printer.printLine(QString());
    printer.printLine(QStringLiteral("  ") + run.profile);
    printer.setBold(true);
    printer.printLine(QStringLiteral("  ") + vx::vb::Str(rest) + QStringLiteral(" mm "));
    printer.setBold(false);
    endJob(printer, result);
}

}  // namespace

LabelResult PrintPieceLabels(const LabelRun& run, LabelPrinter& printer)
{
    LabelResult result;
    // A hardware line needs its key, length and text: a shorter one is
    // passed over with a warning instead of ending the printing.
    QStringList hardware;
    for (const QString& line : run.hardwareLines) {
        if (line.split(u'|').size() >= 3) {
            hardware << line;
        } else {
            result.skippedHardware << line;
            if (run.log)
                run.log(QStringLiteral("Printing the piece labels: the hardware line \"%1\" has fewer than three "
                                       "fields and was skipped")
                            .arg(line));
        }
    }
    try {
        for (int b = 0; b < run.bars.size(); ++b) {
            // Reported before the bar is examined, so the index also advances over bars that get
            // no label.
            if (run.barReached)
                run.barReached(b);
            const BarEntry bar = splitBarEntry(run.bars[b]);
            // Such a bar gets no offcut label either.
            if (!bar.hasPieces)
                continue;
            const int pairing = bar.pairing();
            for (const QString& text : bar.pieceTexts) {
                // A parse error is only logged; the label is still printed from the piece that
                // came back.
                const auto first = vx::common::parsePieceText(text, QString(), pairing, run.pieceOptions);
                if (!first.error.isEmpty() && run.log)
                    run.log(vx::common::pieceTextErrorLine(first.error));
                printPiece(run, hardware, first.piece, bar.barNo(), printer, result);
                if (pairing == 2) {
                    const auto& p = first.piece;
                    // The second piece of a pair shares length and angles with the first but has
                    // its own data in PairInfo2. A new piece text, such as "1200mm/45/90" followed
                    // by that data, is built so that the same parser can read it.
                    const QString pairText = QStringLiteral("%1mm/%2/%3").arg(p.PrLen).arg(p.A1).arg(p.A2) + p.PairInfo2;
                    const auto second = vx::common::parsePieceText(pairText, QString(), 2, run.pieceOptions);
                    if (!second.error.isEmpty() && run.log)
                        run.log(vx::common::pieceTextErrorLine(second.error));
                    printPiece(run, hardware, second.piece, bar.barNo(), printer, result);
                }
            }
            // The limit is inclusive: with minStick 300, a rest of 300 gives one label, or two
            // when the pairing is 2, and 299 gives none.
            if (bar.rest() >= run.minStick) {
                printOffcut(run, bar.rest(), printer, result);
                if (pairing == 2)
                    printOffcut(run, bar.rest(), printer, result);
            }
        }
    } catch (const LabelFault& e) {
        // Labels already accepted stay counted, so the caller can see how far the run got.
        result.complete = false;
        if (run.log)
            run.log(QStringLiteral("Printing the piece labels failed: ") + QString::fromStdString(e.what()));
    }
    return result;
}

}  // namespace vx::production

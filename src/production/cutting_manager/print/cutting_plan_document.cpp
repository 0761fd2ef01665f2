/*
 * Turns a saved plan into an office document with a heading, a two-column table of one cell per
 * bar, and a closing statistics line. Print_OPtOOficeTab drives it: cuttingPlanDocument reads and
 * checks the plan and builds the document, using ShortPiecesText for the chooser's layout, and the
 * result is left open in the office. A fault in the plan's lines stops the work, while a piece
 * that does not read is only collected and logged.
 */
#include "production/cutting_manager/print/cutting_plan_document.h"

#include "common/cut_list_text.h"
#include "common/helpers.h"
#include "common/office/office_output.h"
#include "common/val_num.h"
#include "platform/office/document.h"
#include "platform/vb/vb_number.h"
#include "production/cutting_manager/cut_plan.h"
#include "production/cutting_manager/cutting_manager_host.h"

#include <QDir>

#include <limits>

namespace vx::production {

namespace {

const QChar kLF(10);

// Gives "7/1/3", or "7/1/3/A" when the piece has a position name.
QString originText(const vx::common::PieceRec& p)
{
    QString s = QStringLiteral("%1/%2/%3").arg(p.Offerta_Id).arg(p.Modul_Id).arg(p.Elem_Id);
    if (!p.Position_Name.isEmpty())
        s += u'/' + p.Position_Name;
    return s;
}

}  // namespace

// Rewrites each piece as length, angles and origin. A 1200 mm piece with angles 45 and 90 and
// origin 7/1/3 becomes "1200mm/45/90(7/1/3); "; a pair adds the second origin, as in
// "1200mm/45/90(7/1/3)(7/1/4); ".
QString ShortPiecesText(const QString& piecesText, QStringList* pieceErrors)
{
    // A piece that does not read still enters the result with whatever fields came back. Its error
    // is kept only if the caller passed a list.
    auto read = [pieceErrors](const QString& text) {
        QString error;
        vx::common::PieceRec p = vx::common::LoadPieces(text, QString(), nullptr, &error);
        if (!error.isEmpty() && pieceErrors)
            *pieceErrors << vx::common::pieceTextErrorLine(error);
        return p;
    };
    QString result;
    QString rest = piecesText;
    while (!vx::common::trimBlanks(rest).isEmpty()) {
        const int semi = rest.indexOf(u';');
        const QString piece = semi < 0 ? rest : rest.left(semi);
        // The text after the last semicolon is taken as a piece too, and rest is then emptied,
        // which ends the loop.
        rest = semi < 0 ? QString() : rest.mid(semi + 1);
        if (piece.trimmed().isEmpty())
            continue;
        const vx::common::PieceRec p = read(piece.trimmed());
        QString t = QStringLiteral("%1mm/%2/%3(").arg(p.Len_mm).arg(p.Angle1).arg(p.Angle2) + originText(p) + u')';
        // Pair_Text2 is read behind the first piece's length and angles, so that LoadPieces gets a
        // full piece text. Only the origin of the second piece is used.
        if (!p.Pair_Text2.isEmpty()) {
            const vx::common::PieceRec second =
                read(QStringLiteral("%1mm/%2/%3").arg(p.Len_mm).arg(p.Angle1).arg(p.Angle2) + p.Pair_Text2);
            t += u'(' + originText(second) + QLatin1String("); ");
        } else {
            t += QLatin1String("; ");
        }
        result += t;
    }
    return result;
}

// Returns nullopt with *error set when the plan cannot be used; both error and pieceErrors may be
// null. All bars are checked before the document is begun, so a bad line leaves no half-built one.
std::optional<vx::office::Document> cuttingPlanDocument(const CuttingPlanDocInput& in, const QString& codePage,
                                                        QString* error, QStringList* pieceErrors)
{
    const auto lines = readPlanLines(in.planPath, codePage, error);
    if (!lines)
        return std::nullopt;
    const QString where = QDir::toNativeSeparators(in.planPath);
    // The statistics come from indexes 2 and 3, and the bars start at index 5. A plan of just five
    // lines is accepted and gives a table without bars.
    if (lines->size() < 5) {
        if (error)
            *error = QStringLiteral("plan %1 has %2 lines, under the five of its head").arg(where).arg(lines->size());
        return std::nullopt;
    }
    // The cells first: the table fits the bars read, whatever line 5 says.
    QStringList cells;
    for (int i = 5; i < lines->size(); ++i) {
        const QString& line = (*lines)[i];
        const int at = line.indexOf(QLatin1String("Pieces="));
        if (line.isEmpty() || at < 0)
            continue;
        // A semicolon right before "Pieces=" leaves an empty last field, which must not count:
        // "1;2;3;4;Pieces=" splits into five fields and keeps four.
        QStringList f = line.left(at).split(u';');
        if (!f.isEmpty() && f.last().trimmed().isEmpty())
            f.removeLast();
        const int needed = in.chooser ? 6 : 4;
        if (f.size() < needed) {
            if (error)
                *error = QStringLiteral("plan %1, line %2: %3 bar fields, %4 needed").arg(where).arg(i + 1).arg(f.size()).arg(needed);
            return std::nullopt;
        }
        // The rest is rounded before the test and must fit 16 bits, so 32767 passes and 32768 is
        // refused. The check also keeps the later cast to qint64 in range.
        const double restValue = vx::vb::Round(vx::common::ValNum(f[3]));
        if (restValue < std::numeric_limits<int16_t>::min() || restValue > std::numeric_limits<int16_t>::max()) {
            if (error)
                *error = QStringLiteral("plan %1, line %2: rest length %3 out of range").arg(where).arg(i + 1).arg(f[3]);
            return std::nullopt;
        }
        const QString stick = vx::vb::Str(vx::common::ValNum(f[2]));
        const QString rest = QString::number(qint64(restValue));
        // Skips the seven characters of "Pieces=".
        QString pieces = line.mid(at + 7);
        QString cell;
        if (in.chooser) {
            // A sixth field that rounds to 2 marks a doubled bar, shown as " = 2 x " before both
            // the stick and the rest length.
            const QString sep = qRound(vx::common::ValNum(f[5])) == 2 ? QStringLiteral(" = 2 x ") : QStringLiteral(" = ");
            pieces = ShortPiecesText(pieces, pieceErrors);
            // The order matters: the spaces go first, so those added around "mm" remain.
            // "1200mm/45/90(7/1/3); " becomes "1200 mm 45/90(7/1/3);" followed by a line break.
            pieces.remove(u' ');
            pieces.replace(QLatin1String("mm/"), QLatin1String(" mm "));
            pieces.replace(u';', QStringLiteral(";") + kLF);
            cell = f[0] + kLF + in.text11 + u' ' + f[1] + sep + stick + QLatin1String(" mm") + kLF + pieces + in.text10 +
                   u' ' + f[1] + sep + rest + QLatin1String(" mm");
        } else {
            pieces.remove(u' ');
            pieces.replace(u';', QStringLiteral(";") + kLF);
            cell = f[0] + kLF + f[1] + QLatin1String(" = ") + stick + QLatin1String(" mm") + kLF + pieces + f[1] +
                   QLatin1String(" = ") + rest + QLatin1String(" mm");
        }
        cells << cell;
    }
    vx::office::Document doc;
    // Word's margins in points (right 20, left and top 60).
    constexpr double pointMm = 25.4 / 72;
    // The margins are set in millimetres, so 60 points become about 21.2 mm and 20 points about
    // 7.1 mm.
    doc.margins.leftMm = 60 * pointMm;
    doc.margins.topMm = 60 * pointMm;
    doc.margins.rightMm = 20 * pointMm;
    doc.insertText(in.text8 + in.title + kLF + statText((*lines)[2]) + kLF + kLF);
    // Cells fill the table row by row from row index 1, leaving row 0 empty. Five bars end at row
    // index 3 and need four rows; 2.5 rounded either way plus 2 gives at least that.
    const int rows = int(vx::vb::Round(cells.size() / 2.0)) + 2;
    const auto table = doc.appendTable(rows, 2);
    for (int k = 0; k < cells.size(); ++k)
        table->appendToCell(1 + k / 2, k % 2, cells[k]);
    doc.insertText(kLF + in.text9 + statText((*lines)[3]));
    return doc;
}

// Every failure is thrown and caught in here, so the caller sees only false and the reason is in
// the log. *path is set only on success.
bool Print_OPtOOficeTab(CuttingManagerHost& host, vx::common::OfficeContext* office, const CuttingPlanDocInput& in,
                        QString* path)
{
    try {
        if (!office)
            throw std::runtime_error("no office output in this program");
        QString error;
        QStringList pieceErrors;
        auto doc = cuttingPlanDocument(in, host.codePage(), &error, &pieceErrors);
        if (!doc)
            throw std::runtime_error(error.toStdString());
        // These do not stop the printing: the document is still made and opened, and the log tells
        // which pieces did not read.
        for (const QString& line : pieceErrors)
            host.LogMessage(line);
        vx::common::OfficeDocument handle;
        // The document is moved into the shared handle, so doc must not be used after this.
        handle.document = std::make_shared<vx::office::Document>(std::move(*doc));
        const QString written = vx::common::LeaveDocumentOpen(*office, handle, QStringLiteral("CuttingPlan"));
        if (path)
            *path = written;
        return true;
    } catch (const std::exception& e) {
        // toStdString encodes as UTF-8, so fromUtf8 brings back paths with letters outside ASCII
        // unchanged.
        host.LogMessage(QStringLiteral("Printing the cutting plan failed: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace vx::production

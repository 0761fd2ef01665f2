/*
 * Writes the operations text of the job, one block per piece, from the piece's operation lines and
 * the parameters in OperationsUrban. The constructor reads that table once into memory, and
 * UrbanPieceOperations then matches each operation line against those rows by profile and
 * operation number. Lines without a usable operation or position, and operations without
 * parameters, go to two lists for the caller to log, while a line too short or a missing number
 * refuses the export. urbanOperationsText finishes the joined blocks.
 */
#include "production/plans/urban_operations.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/plans/export_tables.h"

namespace vx::production {

namespace {

const QString kOperationLineEnd = QStringLiteral("\r\n");

// The columns of an operation line after X, in order; texts are marked.
const char* const kLineColumns[] = {"InsertY", "InsertZ",  "AngleA", "AngleC", "FeatureRotation", "Depth",
                                    "Steps",   "Tool",     "Tooldia", "Fd",    "Fm",              "RotationS",
                                    "M3",      "CqCCw",    "Empty",  "Lenght_Dia_Big", "Width_DiaSmall",
                                    "Radius_Length"};
// These two go out as they are stored and may be empty. The other columns must hold a value and
// are written as numbers.
bool isTextColumn(const char* c)
{
    return qstrcmp(c, "M3") == 0 || qstrcmp(c, "CqCCw") == 0;
}

}  // namespace

UrbanOperations::UrbanOperations(db::Database* catalog)
{
    // Without a catalogue there are no rows, and each usable operation is then told as having no
    // parameters.
    if (!catalog)
        return;
    QStringList columns{QStringLiteral("profile"), QStringLiteral("operation"), QStringLiteral("MACRO"),
                        QStringLiteral("Type"), QStringLiteral("t2"), QStringLiteral("P4"), QStringLiteral("P5")};
    for (const char* c : kLineColumns)
        columns << QLatin1String(c);
    // The order by rowid settles which row of a profile comes first and the order of lines when an
    // operation has several rows.
    auto rs = catalog->openRecordset(QStringLiteral("SELECT %1 FROM OperationsUrban ORDER BY rowid").arg(columns.join(u',')),
                                     db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        Row r;
        r.profile = rs->value(0).toString();
        r.operation = rs->value(1).toDouble();
        // The cells start with these two, so column i of kLineColumns is cell 2 + i here and field
        // 7 + i in the query.
        r.cells << rs->value(2) << rs->value(3);  // MACRO, Type
        r.t2 = rs->value(4).toString();
        r.P4 = rs->value(5);
        r.P5 = rs->value(6);
        for (int i = 0; i < int(std::size(kLineColumns)); ++i)
            r.cells << rs->value(7 + i);
        m_rows.push_back(std::move(r));
    }
}

QString UrbanOperations::UrbanPieceOperations(const Cut_Piece& piece, const QString& jobName, int64_t barcode,
                                              const BomRow* row, const QString& context, QStringList* leftOut,
                                              QStringList* withoutParameters) const
{
    // The profile's first row supplies t2, P4 and P5 for the PRO line, whichever operations the
    // piece has.
    const Row* first = nullptr;
    for (const Row& r : m_rows)
        if (foldKey(r.profile) == foldKey(piece.ProfId)) {
            first = &r;
            break;
        }
    if (!row)
        return {};
    // An operation with no parameters stays off the file; the caller tells it.
    auto noParameters = [&](double operation) {
        if (withoutParameters)
            withoutParameters->append(piece.ProfId + QStringLiteral(", operation ") + dotNumber(operation));
    };
    // With no row for the profile no line can be written, so the operations are only told. Short
    // or unusable lines are passed over here without refusal.
    if (!first) {
        for (const QString& line : row->m2.split(kOperationLineEnd)) {
            const QStringList f = line.split(QLatin1Char(';'));
            if (f.size() >= 4 && fieldNumber(f[1]) > 0 && fieldNumber(f[3]) > 0)
                noParameters(fieldNumber(f[1]));
        }
        return {};
    }
    QStringList typeA, typeB;
    int lineNo = 0;
    for (const QString& line : row->m2.split(kOperationLineEnd)) {
        // Blank lines count as well, so the number in a refusal is the line's place in the stored
        // text.
        ++lineNo;
        if (common::trimBlanks(line).isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.size() < 4)
            throw ExportRefusal(QStringLiteral("%1: operation line %2 \"%3\" has fewer than 4 fields")
                                    .arg(context)
                                    .arg(lineNo)
                                    .arg(line));
        const double operation = fieldNumber(f[1]);
        const double x = fieldNumber(f[3]);
        // Both numbers must be above 0. leftOut has to be a valid list, while withoutParameters
        // may be null.
        if (operation <= 0 || x <= 0) {
            leftOut->append(QStringLiteral("1-H") + f[1] + f[2] + f[3]);
            continue;
        }
        bool matched = false;
        // There is no stop at the first match: an operation with two rows gives two lines.
        for (const Row& r : m_rows) {
            if (r.profile != piece.ProfId || r.operation != operation)
                continue;
            matched = true;
            // The 4 is the place of FeatureRotation in kLineColumns and must follow any change of
            // that order. An empty rotation reads as 0 here, but the check for missing values
            // below then refuses the row.
            const double rotation = r.cells[2 + 4].toDouble();  // FeatureRotation
            QStringList out{r.cells[0].toString()};
            // Only unrotated lines carry the Type field, so X comes third in them and second in
            // the rotated ones.
            if (rotation == 0)
                out << r.cells[1].toString();
            out << dotNumber(x);
            for (int i = 0; i < int(std::size(kLineColumns)); ++i) {
                const QVariant& v = r.cells[2 + i];
                const char* column = kLineColumns[i];
                if (isTextColumn(column)) {
                    out << v.toString();
                    continue;
                }
                if (v.isNull() || v.toString().trimmed().isEmpty())
                    throw ExportRefusal(QStringLiteral("%1: OperationsUrban of profile %2, operation %3 has no %4")
                                            .arg(context, r.profile, dotNumber(r.operation), QLatin1String(column)));
                const QString n = dotNumber(common::ValNum(v));
                // Tool 12 is written as "T12,0,0".
                out << (qstrcmp(column, "Tool") == 0 ? QStringLiteral("T") + n + QStringLiteral(",0,0") : n);
            }
            (rotation == 0 ? typeA : typeB) << out.join(QLatin1Char(';')) + QLatin1Char(';');
        }
        if (!matched)
            noParameters(operation);
    }
    // A piece without any line gets no block, so no heading stands alone in the file.
    if (typeA.isEmpty() && typeB.isEmpty())
        return {};
    QString block = QStringLiteral("Com;") + jobName + QStringLiteral(".txt;;;;;;;;") + kOperationLineEnd;
    block += QStringLiteral("PRO;") + piece.ProfId + QLatin1Char(';') + first->t2 + QLatin1Char(';')
             + dotNumber(common::ValNum(first->P4)) + QLatin1Char(';') + dotNumber(common::ValNum(first->P5))
             + QStringLiteral(";;;;;;;") + kOperationLineEnd;
    // Barcode 1658420007 and a piece of 1250 mm with angles 45 and 90 start the line
    // "PIECE;1658420007;1250;45;90;".
    block += QStringLiteral("PIECE;") + QString::number(barcode) + QLatin1Char(';') + QString::number(piece.PrLen)
             + QLatin1Char(';') + QString::number(piece.A1) + QLatin1Char(';') + QString::number(piece.A2)
             + QStringLiteral(";90;90;0;0;;;;;1;0;") + kOperationLineEnd;
    // Unrotated operations come before the rotated ones, whatever their order in the piece's text.
    for (const QString& l : typeA)
        block += l + kOperationLineEnd;
    for (const QString& l : typeB)
        block += l + kOperationLineEnd;
    return block;
}

QString urbanOperationsText(const QString& blocks)
{
    // Each block ends in a line end, and the 2 is its length. Only the last one goes, so the file
    // ends with its last line's text, and an empty text stays empty.
    return blocks.endsWith(kOperationLineEnd) ? blocks.left(blocks.size() - 2) : blocks;
}

}  // namespace vx::production

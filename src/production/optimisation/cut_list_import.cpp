#include "production/optimisation/cut_list_import.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"

#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace vx::production {

namespace cut_list_import_detail {

enum Column { Code = 0, Count, Length, Angle1, Angle2, Text };

// A cell as the text it shows; a cell that cannot be read is empty.
QString cellText(const office::Sheet& sheet, int row, int column)
{
    const QVariant v = sheet.value(row, column);
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return vb::Str(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return vb::dateTimeText(v.toDateTime());
    default:
        return v.toString();
    }
}

// A whole number from a cell: either decimal separator, half to even; an
// empty cell is 0. A cell that holds something else than a number gives
// nullopt: cut as 0 it would be a count, length or angle nobody wrote.
std::optional<int32_t> cellNumber(const office::Sheet& sheet, int row, int column)
{
    const QVariant v = sheet.value(row, column);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::Bool)
        return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (!text.isEmpty() && !common::parseEitherNumber(text))
            return std::nullopt;
    }
    try {
        return vb::CLng(common::ValNum(v));
    } catch (const vb::OverflowError&) {
        throw vb::OverflowError(QStringLiteral("row %1, column %2: %3 is too large")
                                    .arg(row + 1)
                                    .arg(QChar(u'A' + column))
                                    .arg(cellText(sheet, row, column))
                                    .toStdString());
    }
}

}  // namespace cut_list_import_detail

QList<LeftOutPiece> Load_grid(db::Database& work, const office::Workbook& book, const QString& fileName)
{
    using namespace cut_list_import_detail;
    work.execute(QStringLiteral("DELETE FROM Report6"));
    work.execute(QStringLiteral("DELETE FROM Report60"));
    QList<LeftOutPiece> leftOut;
    if (book.sheetCount() == 0)
        return leftOut;
    const office::Sheet& sheet = book.sheet(0);
    const int last = sheet.lastRow();
    for (int row = 0; row <= last; ++row) {
        const QString code = cellText(sheet, row, Code);
        if (code.trimmed().isEmpty())
            break;
        const QString text = cellText(sheet, row, Text) + u' ';
        std::optional<int32_t> numbers[4];
        QString reason;
        for (int c = Count; c <= Angle2; ++c) {
            numbers[c - Count] = cellNumber(sheet, row, c);
            if (!numbers[c - Count] && reason.isEmpty())
                reason = QStringLiteral("row %1, column %2: \"%3\"")
                             .arg(row + 1)
                             .arg(QChar(u'A' + c))
                             .arg(cellText(sheet, row, c));
        }
        if (!reason.isEmpty()) {
            leftOut.append({fileName, code, text, double(numbers[1].value_or(0)), double(numbers[0].value_or(0)),
                            reason});
            continue;
        }
        const int32_t count = *numbers[0];
        const int32_t length = *numbers[1];
        const int32_t angle1 = *numbers[2];
        const int32_t angle2 = *numbers[3];
        // A piece that cannot be cut is named, not stored.
        if (length <= 0 || count < 0) {
            leftOut.append({fileName, code, text, double(length), double(count)});
            continue;
        }
        work.execute(QStringLiteral("INSERT INTO Report6 (s0, s3, a0, a1, a2, a5, a6) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {code, text, length, angle1, angle2, count, count});
    }
    return leftOut;
}

PiecesImportResult importPiecesWorkbook(db::Database& work, const QString& path, const QString& legacyCodePage)
{
    PiecesImportResult result;
    const QString fileName = QFileInfo(path).fileName();
    try {
        // Read before anything is changed: an unreadable workbook leaves the pieces alone.
        const office::Workbook book = office::loadWorkbook(path, legacyCodePage);
        db::Transaction tx = work.transaction();
        result.leftOut = Load_grid(work, book, fileName);
        result.imported = work.scalar(QStringLiteral("SELECT COUNT(*) FROM Report6")).toInt();
        // A file that gives not one piece to cut is no pieces workbook (a
        // text, a heading, another list): the pieces to cut stay as they were.
        if (result.imported == 0) {
            result.error = QStringLiteral("The file \"%1\" holds no piece to cut: no row gives a profile, a count and a length.")
                               .arg(path);
            return result;
        }
        tx.commit();
        result.ok = true;
    } catch (const office::OfficeError& e) {
        // The readers' messages mostly name the file already.
        result.error = e.text().contains(path) ? e.text()
                                               : QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, e.text());
    } catch (const std::exception& e) {
        result.error = QStringLiteral("The file \"%1\" cannot be imported: %2").arg(path, QString::fromUtf8(e.what()));
    }
    if (!result.ok) {
        result.leftOut.clear();
        result.imported = 0;
    }
    return result;
}

}  // namespace vx::production

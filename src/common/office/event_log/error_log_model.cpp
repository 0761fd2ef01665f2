/*
 * Keeps a copy of the event table in memory as rows of seven values, in one column order shared by
 * the captions, the grid and the export. reload fills that copy, and exportToWorkbook works from
 * it and not from the database, so the workbook holds what the last reload found. Reading and
 * exporting catch standard exceptions and log them, while purge lets them through to its caller.
 */
#include "common/office/event_log/error_log_model.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"
#include "platform/vb/vb_number.h"

#include <exception>

namespace vx::common {

namespace {
const QString kWindow = QStringLiteral("ErrorLogForm");
// The position in this list is the column number everywhere else: the texts and design words in
// columnCaptions and the header in exportToWorkbook must be reordered together with it.
const char* const kFields[ErrorLogModel::kColumns] = {"Id", "evdate", "evaction", "evoffer",
                                                      "evmodule", "evobjectid", "Message"};
}  // namespace

ErrorLogModel::ErrorLogModel(ProgramState& state, MessageLog& log, OfficeContext& office)
    : m_state(state), m_log(log), m_office(office)
{
}

QString ErrorLogModel::windowCaption() const
{
    // Without its language text the window keeps its design caption, and the
    // export's sheet still gets a name a workbook takes.
    const QString text = LangText(m_state, kWindow, 1);
    return text.isEmpty() ? QStringLiteral("Error Log") : text;
}

QStringList ErrorLogModel::columnCaptions() const
{
    // The first column keeps "N"; the others take their language texts.
    static const int texts[kColumns] = {0, 3, 7, 4, 5, 6, 2};
    static const char* const design[kColumns] = {"N", "Date", "Action", "Offer", "Module", "Object", "Message"};
    QStringList out;
    for (int i = 0; i < kColumns; ++i) {
        const QString t = texts[i] ? LangText(m_state, kWindow, texts[i]) : QString();
        out << (t.isEmpty() ? QString::fromLatin1(design[i]) : t);
    }
    return out;
}

void ErrorLogModel::reload()
{
    // Cleared before the checks, so that without a work database the list is empty and not stale.
    // A failure in mid-read leaves the rows read up to then.
    m_rows.clear();
    if (m_state.WorkDbPath.isEmpty() || !m_state.WorkDb)
        return;
    try {
        auto rs = m_state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList row;
            for (const char* f : kFields)
                row << rs->value(QString::fromLatin1(f));
            m_rows.push_back(std::move(row));
        }
    } catch (const std::exception& e) {
        m_log.LogMessage(QStringLiteral("Error Form_Load: ") + QStringLiteral(" - ") + QString::fromLocal8Bit(e.what()),
                         QString(), 0);
    }
}

QString ErrorLogModel::cellText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return vx::vb::dateTimeText(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return vx::vb::Str(value.toDouble());
    default:
        return value.toString();
    }
}

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return !value.isNull();
    default:
        return false;
    }
}

}  // namespace

QString ErrorLogModel::exportToWorkbook()
{
    if (m_rows.empty())
        return QString();
    try {
        // The counter at 0 lets InsertSheetInDoc hand out the first sheet of the new workbook,
        // which is the sheet 1 that the cells below are written to.
        m_office.SheetsCount = 0;
        m_office.ReportBook = SheetBook();
        SheetOpenTemplate(m_office, m_office.ReportBook, 0);
        // SheetOpenTemplate shows an OfficeError itself and does not pass it on, so only the state
        // of the book tells whether it worked.
        if (!m_office.ReportBook.isOpen())
            throw vx::office::OfficeError(QStringLiteral("No workbook could be opened"));
        QString name = windowCaption();
        // The call also cleans the name in place: "Error Log" becomes "Error_Log", and that form
        // is the base name of the saved file below.
        InsertSheetInDoc(m_office, m_office.ReportBook, name, QString());
        static const char* const header[kColumns] = {"ID", "Date", "Action", "Offer", "Module", "Object", "Message"};
        for (int c = 0; c < kColumns; ++c) {
            QVariant v = QString::fromLatin1(header[c]);
            SheetSetCell(m_office, m_office.ReportBook, 1, c, 0, v, false, false);
        }
        // A 32-bit row number: the export is not cut off at row 32,767.
        int32_t row = 1;
        for (const QVariantList& r : m_rows) {
            for (int c = 0; c < kColumns; ++c) {
                // Numbers (the ids, the offer and module, the object) go out
                // as number cells; dates and messages as the grid shows them.
                const QVariant& field = r.value(c);
                QVariant v = isNumber(field) ? QVariant(field.toDouble()) : QVariant(cellText(field));
                SheetSetCell(m_office, m_office.ReportBook, 1, c, row, v, false, false);
            }
            ++row;
        }
        return LeaveWorkbookOpen(m_office, m_office.ReportBook, name);
    } catch (const std::exception& e) {
        const auto* oe = dynamic_cast<const vx::office::OfficeError*>(&e);
        m_log.LogMessage(QStringLiteral("Error Com_Print_Click - ") + (oe ? oe->text() : QString::fromLocal8Bit(e.what())),
                         QString(), 0);
        return QString();
    }
}

// The rows in memory stay as they are; a caller that goes on showing them has to call reload.
void ErrorLogModel::purge()
{
    m_log.PurgeEventLog();
}

}  // namespace vx::common

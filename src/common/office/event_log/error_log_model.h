#pragma once
// The logic of ErrorLogForm without its widgets: the event rows of the work
// database, the grid's captions, the export to a workbook and the purge.

#include "common/office/office_output.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vx::common {

struct ProgramState;
class MessageLog;

class ErrorLogModel {
public:
    static constexpr int kColumns = 7;

    ErrorLogModel(ProgramState& state, MessageLog& log, OfficeContext& office);

    // Captions from the language texts (window ErrorLogForm); the design
    // caption "Error Log" when the text is missing.
    QString windowCaption() const;
    QStringList columnCaptions() const;

    // Reads the event table again (the window does it at every activation).
    // A failure is logged as "Error Form_Load:  - <description>".
    void reload();
    int rowCount() const { return int(m_rows.size()); }
    // Id, evdate, evaction, evoffer, evmodule, evobjectid, Message.
    const std::vector<QVariantList>& rows() const { return m_rows; }

    // Gen_Comm: the rows into a new workbook, left for the user. Nothing
    // happens without rows. An error ends the export and is logged as
    // "Error Com_Print_Click - <description>". Returns the file written, or
    // an empty text.
    QString exportToWorkbook();

    // OK_Command: week-old rows go. Throws what the purge throws.
    void purge();

    // A cell's value as the export writes it.
    static QString cellText(const QVariant& value);

private:
    ProgramState& m_state;
    MessageLog& m_log;
    OfficeContext& m_office;
    std::vector<QVariantList> m_rows;
};

}  // namespace vx::common

/*
 * Runs the window that lists and edits the substitution ids and names stored in the catalogue
 * table substitution_id. Rows are read into a list, and three text boxes hold the row being shown;
 * save and delete write to the table by the id in the first box, then read the list again. Exports
 * first fill the table and may then write a workbook, while the import reads a workbook back into
 * it. Database, rights, dialogs, log and price routines come in through the services struct, and
 * the handlers turn exceptions into log lines or a message box. The state pointer is used
 * unchecked, so it must be set; the other services are tested before use.
 */
#include "catalogue/substitution/change_id_controller.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "catalogue/substitution/substitution_workbooks.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"
#include "platform/ui/dialogs.h"

#include <stdexcept>

namespace vx::catalogue {

namespace {

const QString kWorkbookFilter = QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls)");

// Picks the text by the exception's real type, since the database and office errors carry their
// message as a QString of their own; any other exception falls back to what(), read as UTF-8.
QString describe(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const vx::db::DbError*>(&e))
        return db->message();
    if (const auto* office = dynamic_cast<const vx::office::OfficeError*>(&e))
        return office->text();
    return QString::fromUtf8(e.what());
}

}  // namespace

ChangeIdController::ChangeIdController(ChangeIdServices services) : m_s(std::move(services)) {}

// Without a language service the result is empty, so messages built on it still go out with just
// their other parts.
QString ChangeIdController::text(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kChangeIdWindow), n) : QString();
}

void ChangeIdController::log(const QString& message, int32_t code, bool withContext) const
{
    if (m_s.log)
        m_s.log(message, code, withContext);
}

// The procedure text must bring its own spaces, because nothing is put between the three parts. "
// Form_Load " yields "Error  ", the window name, "  Form_Load " and then the description.
void ChangeIdController::fail(const QString& procedure, const QString& description)
{
    log(QStringLiteral("Error  ") + QString::fromLatin1(kChangeIdWindow) + procedure + description);
}

// Used for the workbook operations, which are named without the window: "UpdateSubsID" gives
// "Error UpdateSubsID:  - " and the description.
void ChangeIdController::operationFailed(const QString& operation, const QString& description)
{
    log(QStringLiteral("Error ") + operation + QStringLiteral(":  - ") + description);
}

void ChangeIdController::busy(bool on) const
{
    if (m_s.setBusy)
        m_s.setBusy(on);
}

// Filling and exporting ask for the add right, while saving, deleting and importing ask for the
// change right. Any nonzero value grants it; a refusal is logged here, so callers just return.
bool ChangeIdController::granted(bool add)
{
    const vx::common::UserRights& r = m_s.state->Rights;
    if (add ? r.AddDBase != 0 : r.ChangeDBase != 0)
        return true;
    log(text(add ? kTextNoAddRight : kTextNoChangeRight));
    return false;
}

void ChangeIdController::Form_Load()
{
    // The editors' report-id texts are built again once the window loads.
    m_s.state->SubstitutionOn = 1;
    load();
}

// Shared by Form_Load and the check box, and leaves SubstitutionOn alone for that reason. The
// table check comes first because requery reads that table.
void ChangeIdController::load()
{
    vx::common::ProgramState& st = *m_s.state;
    try {
        if (!st.CatalogDbPath.isEmpty() && m_s.dialogs) {
            vx::database::UpgradeServices up;
            up.dialogs = m_s.dialogs;
            up.langText = m_s.langText;
            // Shows its own message when the table cannot be made; the load goes on.
            vx::database::checkUpdateNumberChangeDB(st.CatalogDbPath, up);
        }
        reopenSubstitutionRs(st);
        // With no catalogue chosen the list is simply empty; going on to requery would log an
        // error when no database is open.
        if (st.CatalogDbPath.isEmpty()) {
            m_rows.clear();
            m_current = -1;
            return;
        }
        requery();
    } catch (const std::exception& e) {
        fail(QStringLiteral("  Form_Load "), describe(e));
    }
}

// Throws instead of logging, so that each caller can report the failure under its own procedure
// name.
void ChangeIdController::requery()
{
    vx::db::Database* db = m_s.state->CatalogDb.get();
    if (!db)
        throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
    // A report id or name typed into the shown row and not saved outlives
    // the new listing; untouched boxes show what is stored now.
    const bool typing = m_current >= 0 && m_current < m_rows.size() && m_rows.at(m_current).id == Text1
                        && (m_rows.at(m_current).substitutionId != Text2 || m_rows.at(m_current).substitutionName != Text3);
    const Row typed{Text1, Text2, Text3};
    QList<Row> rows;
    auto rs = db->openRecordset(QStringLiteral("SELECT id, substitution_id, substitution_name FROM substitution_id "
                                               "ORDER BY id"),
                                vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        rows.append({rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString()});
    // Replaced only after the whole recordset has been read, so a read that fails halfway leaves
    // the former list in place.
    m_rows = rows;
    // The grid stays on the row the boxes show, or the place it had.
    int at = -1;
    for (int i = 0; i < m_rows.size() && !Text1.isEmpty(); ++i)
        if (m_rows.at(i).id == Text1)
            at = i;
    // Reached when the shown id is gone or the box is empty. Rows A, B, C with B (1) deleted leave
    // A, C, and place 1 is now C; with C (2) deleted, 2 is clamped to 1, which is B. A former
    // place of -1 becomes 0, the first row.
    if (at < 0)
        at = m_rows.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    if (at < 0) {
        m_current = -1;
        Text1.clear();
        Text2.clear();
        Text3.clear();
        return;
    }
    showRow(at);
    // showRow has just put the stored texts in the boxes, so the typed ones go back in after it,
    // and only if the same id is still shown.
    if (typing && Text1 == typed.id) {
        Text2 = typed.substitutionId;
        Text3 = typed.substitutionName;
    }
}

// The row must be a valid index into m_rows; both callers see to that. Whatever the boxes held is
// overwritten.
void ChangeIdController::showRow(int row)
{
    m_current = row;
    const Row& r = m_rows.at(row);
    Text1 = r.id;
    Text2 = r.substitutionId;
    Text3 = r.substitutionName;
}

// Indexes outside the list are ignored, for instance -1 when the grid has no current row.
void ChangeIdController::DBGrid1_RowColChange(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    showRow(row);
}

// Writes the two editable boxes to the row whose id is in Text1; the id itself is the key and
// isn't changed. Returns true only when the update and the new listing both succeeded.
bool ChangeIdController::Command_Save_Click()
{
    if (!granted(false))
        return false;
    const QString procedure = QStringLiteral("  Command_Save_Click ");
    if (Text1.isEmpty()) {
        fail(procedure, text(kTextNoRowShown));
        return false;
    }
    try {
        vx::db::Database* db = m_s.state->CatalogDb.get();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
        // Both lengths are checked before the update, so a value that is too long leaves the whole
        // row unwritten.
        for (const QString& v : {Text2, Text3})
            if (v.size() > kSubstitutionFieldSize)
                throw vx::db::DbError(vx::db::DbError::Kind::FieldTooSmall,
                                      QStringLiteral("The field is too small to accept the amount of data: ") + v);
        // The row the boxes show, as typed: blanks are kept, the look-ups trim.
        const int n = db->execute(QStringLiteral("UPDATE substitution_id SET substitution_id = COALESCE(?, ''), "
                                                 "substitution_name = COALESCE(?, '') WHERE id = ?"),
                                  {Text2, Text3, Text1});
        // No row matched, so the id has been removed since it was listed. Throwing sends this down
        // the same logging path as a database error.
        if (n == 0)
            throw vx::db::DbError(vx::db::DbError::Kind::NoCurrentRecord, QStringLiteral("Record is deleted."));
        requery();
    } catch (const std::exception& e) {
        fail(procedure, describe(e));
        return false;
    }
    return true;
}

bool ChangeIdController::Command1_Click()
{
    if (!granted(false))
        return false;
    const QString procedure = QStringLiteral("  Command1_Click ");
    if (Text1.isEmpty()) {
        fail(procedure, text(kTextNoRowShown));
        return false;
    }
    // Deleting needs an explicit Yes; with no dialog service there is nobody to ask, and the row
    // stays.
    if (!m_s.dialogs || m_s.dialogs->msgBox(text(kTextDeleteQuestion), vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
        return false;
    try {
        vx::db::Database* db = m_s.state->CatalogDb.get();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
        if (db->execute(QStringLiteral("DELETE FROM substitution_id WHERE id = ?"), {Text1}) == 0)
            throw vx::db::DbError(vx::db::DbError::Kind::NoCurrentRecord, QStringLiteral("Record is deleted."));
        // Emptied before the new listing, so that requery neither looks for the deleted id nor
        // keeps its typed texts, but moves to the row now in that place.
        Text1.clear();
        requery();
    } catch (const std::exception& e) {
        fail(procedure, describe(e));
        return false;
    }
    return true;
}

// Ids reported as too long are logged one by one and don't make the fill fail; an exception does.
bool ChangeIdController::fill(const QString& operation)
{
    try {
        vx::db::Database* db = m_s.state->CatalogDb.get();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
        const SubstitutionFill f = fillSubstitutionTable(*db);
        for (const QString& id : f.tooLong)
            log(text(kTextIdTooLong) + id);
        return true;
    } catch (const std::exception& e) {
        operationFailed(operation, describe(e));
        return false;
    }
}

bool ChangeIdController::ExportSubstitutionID(bool showSheet)
{
    return exportSubstitution(QStringLiteral("ExportSubstitutionID"), showSheet, false);
}

bool ChangeIdController::ExportSubstitutionIDPrice(bool showSheet)
{
    return exportSubstitution(QStringLiteral("ExportSubstitutionIDPrice"), showSheet, true);
}

// Common path of both exports: right, fill, then workbook. With showSheet false it ends after the
// fill, which is how Command_new_Click uses it.
bool ChangeIdController::exportSubstitution(const QString& operation, bool showSheet, bool withPrices)
{
    if (!granted(true) || !fill(operation))
        return false;
    if (!showSheet)
        return true;
    try {
        // Without the program's office settings there is no reports folder to write to.
        if (!m_s.office)
            throw vx::office::OfficeError(QStringLiteral("No office settings."));
        // The catalogue pointer can be dereferenced here because fill has already failed if no
        // database was open.
        lastWorkbook = exportSubstitutionWorkbook(*m_s.office, *m_s.state->CatalogDb, withPrices);
    } catch (const std::exception& e) {
        operationFailed(operation, describe(e));
        return false;
    }
    return true;
}

// Opens the workbook and imports it in two separate try blocks: a file that can't be opened is
// told to the user in a message box, whereas a failed import is logged. lastImport changes only
// when the import succeeds.
bool ChangeIdController::UpdateSubsID(const QString& fileName)
{
    const QString operation = QStringLiteral("UpdateSubsID");
    if (fileName.isEmpty() || !granted(false))
        return false;
    // Stands in when no office settings were given, so reading a workbook works without them,
    // unlike exporting. It must outlive the book and document opened through it.
    vx::common::OfficeContext fallback;
    vx::common::OfficeContext& office = m_s.office ? *m_s.office : fallback;
    vx::common::SheetBook book, document;
    try {
        vx::common::SheetOpen(office, book, fileName, document);
    } catch (const std::exception& e) {
        // Nothing is read from a file that is no workbook.
        busy(false);
        if (m_s.dialogs)
            m_s.dialogs->msgBox(text(kTextNotAWorkbook) + fileName + QStringLiteral(": ") + describe(e), vx::ui::vbOKOnly);
        return false;
    }
    try {
        vx::db::Database* db = m_s.state->CatalogDb.get();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
        lastImport = importSubstitutionSheet(*book.workbook, *db);
    } catch (const std::exception& e) {
        // The document is closed on this path as well as after success, since the return below
        // skips the later close.
        vx::common::DocClose(document);
        operationFailed(operation, fileName + QStringLiteral(", ") + describe(e));
        return false;
    }
    vx::common::DocClose(document);
    return true;
}

QString ChangeIdController::chooseFile(int titleText)
{
    if (!m_s.dialogs)
        return QString();
    // The workbooks read here are the ones the window's exports wrote.
    return m_s.dialogs->openFileName(text(titleText), m_s.office ? m_s.office->reportsFolder : QString(),
                                     kWorkbookFilter);
}

// The result isn't looked at: the list is read again even if the fill was refused or failed. The
// other two export buttons do the same.
void ChangeIdController::Command_new_Click()
{
    ExportSubstitutionID(false);
    try {
        requery();
    } catch (const std::exception& e) {
        fail(QStringLiteral("  Command_New_Click "), describe(e));
    }
}

void ChangeIdController::Command2_Click()
{
    ExportSubstitutionIDPrice(true);
    try {
        requery();
    } catch (const std::exception& e) {
        fail(QStringLiteral("  Command2_Click "), describe(e));
    }
}

void ChangeIdController::CommandChangeNumbersExport_Click()
{
    ExportSubstitutionID(true);
    try {
        requery();
    } catch (const std::exception& e) {
        fail(QStringLiteral("  CommandChangeNumbersExport_Click "), describe(e));
    }
}

void ChangeIdController::CommandChangeNumbersImport_Click()
{
    // Refused before a file is asked for.
    if (!granted(false))
        return;
    const QString file = chooseFile(kTextImportTitle);
    if (file.isEmpty())
        return;  // cancelled: nothing happens
    busy(true);
    // The three numbers are rows read, rows updated and ids unknown, in that order, so the log
    // line may end in " (40, 37, 3)". A failed import has already been reported by UpdateSubsID.
    if (UpdateSubsID(file))
        log(text(kTextImported)
                + QStringLiteral(" (%1, %2, %3)").arg(lastImport.rowsRead).arg(lastImport.updated).arg(lastImport.unknown),
            5003);
    busy(false);
    try {
        requery();
    } catch (const std::exception& e) {
        fail(QStringLiteral("  CommandChangeNumbersImport_Click "), describe(e));
    }
}

void ChangeIdController::CommandExportPrices_Click()
{
    // The price export is a routine passed in from outside; if it wasn't supplied, its name is
    // logged.
    if (!m_s.exportPricesByID) {
        log(text(kTextNotAvailable) + QStringLiteral("exportPricesByID"));
        return;
    }
    m_s.exportPricesByID();
}

void ChangeIdController::CommandImportPrices_Click()
{
    if (!m_s.UpdatePricesByID) {
        log(text(kTextNotAvailable) + QStringLiteral("UpdatePricesByID"));
        return;
    }
    const QString file = chooseFile(kTextImportPricesTitle);
    if (file.isEmpty())
        return;
    // The closing message appears only when the routine returns true; this handler itself says
    // nothing about a failure.
    if (m_s.UpdatePricesByID(file) && m_s.dialogs)
        m_s.dialogs->msgBox(text(kTextPricesImported), vx::ui::vbOKOnly);
}

// Switches substitution on or off for the whole program state and enables the workbook buttons to
// match. The flag and buttons change even if no catalogue is open.
void ChangeIdController::CheckChangeNumbers_Click(bool checked)
{
    vx::common::ProgramState& st = *m_s.state;
    CheckChangeNumbers = checked;
    workbookButtonsEnabled = checked;
    try {
        if (checked) {
            if (!st.CatalogDbPath.isEmpty() && m_s.dialogs) {
                vx::database::UpgradeServices up;
                up.dialogs = m_s.dialogs;
                up.langText = m_s.langText;
                vx::database::checkUpdateNumberChangeDB(st.CatalogDbPath, up);
            }
            st.SubstitutionOn = 1;
            reopenSubstitutionRs(st);
        } else {
            // Form_Load would set this back to 1, which is why the reload at the end goes straight
            // to load.
            st.SubstitutionOn = 0;
        }
    } catch (const std::exception& e) {
        fail(QStringLiteral("  CheckChangeNumbers_Click "), describe(e));
    }
    // The window reads its rows again; the switch keeps the flag it set.
    load();
}

}  // namespace vx::catalogue

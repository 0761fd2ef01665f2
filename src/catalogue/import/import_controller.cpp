/*
 * Drives the import of records from a chosen source into the open catalogue. A mode number picks
 * the source table from kModes; start sets it and LoadOlddb refills the list from the source, if
 * one is open. The source comes from a database file or from a supplier list that is first built
 * into a database and then opened the same way. CommImport_Click runs the chosen rows through an
 * ImportRun, asks about the kits they named, and has the caller reload. items and selected run in
 * parallel by row, and the window reads both.
 */
#include "catalogue/import/import_controller.h"

#include "catalogue/import/import_run.h"
#include "catalogue/import/supplier_list.h"
#include "common/program_state.h"
#include "database/structure_source.h"
#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>

namespace vx::catalogue {

namespace {

// Mode number, caption text, source table and the column listed from it: mode 6 lists Kit_Name of
// Kits under text 42. The names go into the SQL as written here, so their spelling has to match
// the tables.
constexpr ImportMode kModes[] = {
    {1, 34, "Standart", "Name"},      {2, 35, "Frame", "Id"},      {3, 36, "wing", "Id"},
    {4, 37, "Beam", "Id"},            {5, 38, "Accessories", "Id"}, {6, 42, "Kits", "Kit_Name"},
    {7, 43, "Sill", "id"},            {8, 45, "Mosquito", "id"},   {9, 44, "Blinds", "id"},
    {10, 47, "Colors", "id"},         {11, 46, "ColorType", "Id"}, {12, 48, "Brak_group", "Id"},
    {13, 49, "groups", "Id"},
};

const QString kWindow = QString::fromLatin1(kImportWindow);

}  // namespace

// Returns null for an unknown mode; the callers here test for it before using the entry.
const ImportMode* importMode(int mode)
{
    for (const ImportMode& m : kModes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

ImportController::ImportController(ImportServices services)
    : m_s(std::move(services)), m_source(m_s.tempRoot)
{
}

ImportController::~ImportController() = default;

QString ImportController::text(int n) const
{
    return m_s.langText ? m_s.langText(kWindow, n) : QString();
}

bool ImportController::showTooltips() const
{
    return !m_s.state || m_s.state->ShowTooltips;
}

QString ImportController::setsQuestion()
{
    return QStringLiteral("Do you whant to import all sets in current databas ?");
}

void ImportController::logError(const QString& where, const QString& description)
{
    if (m_s.log)
        m_s.log(QStringLiteral("Error ") + where + QStringLiteral(":  - ") + description, 0);
}

// Resets what the window shows and lets the user choose. The open source, its name and the mode
// are kept, so a later LoadOlddb can list the same source again.
void ImportController::Form_Load()
{
    items.clear();
    selected.clear();
    Text1.clear();
    UpdateStand = false;
    Combo_file_type = 0;
}

void ImportController::start(int mode, ImportCaller caller)
{
    StartImpFrom = mode;
    m_caller = std::move(caller);
    LoadOlddb();
}

void ImportController::LoadOlddb()
{
    if (m_source.database()) {
        Fill_List2();
        Text1 = List2_db_Name;
    } else {
        items.clear();
        selected.clear();
    }
    if (const ImportMode* m = importMode(StartImpFrom))
        caption = text(m->caption);
}

// Leaves items and selected at equal length on each way out: both empty without a source, a known
// mode or the table, and otherwise one false per item. If the query fails midway, the rows read so
// far stay listed.
void ImportController::Fill_List2()
{
    items.clear();
    selected.clear();
    vx::db::Database* src = m_source.database();
    const ImportMode* m = importMode(StartImpFrom);
    if (!src || !m)
        return;
    const QString table = QString::fromLatin1(m->table);
    try {
        if (!src->tableExists(table)) {
            if (m_s.dialogs)
                m_s.dialogs->msgBox(text(kTxtNoTable) + table + QStringLiteral(": ") + List2_db_Name);
            return;
        }
        // sqlName is applied to both names, since a table such as "groups" could clash with an SQL
        // keyword.
        const QString column = vx::db::sqlName(QString::fromLatin1(m->listed));
        auto rs = src->openRecordset(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, vx::db::sqlName(table)),
            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant v = rs->value(0);
            if (v.isNull())
                continue;  // a row without a key cannot be chosen
            items << v.toString();
        }
    } catch (const vx::db::DbError& e) {
        if (m_s.log)
            m_s.log(text(kTxtListFailed) + QStringLiteral(" - ") + e.message(), 0);
    }
    selected = QList<bool>(items.size(), false);
}

void ImportController::Open_List2_Click()
{
    if (Combo_file_type != 0) {
        openSupplierList();
        return;
    }
    if (!m_s.dialogs)
        return;
    const QString path = m_s.dialogs->openFileName(text(kTxtDialogTitle), QFileInfo(List2_db_Name).path(),
                                                   QStringLiteral("Catalogue (*.mdb);;All files (*)"));
    if (path.isEmpty())
        return;
    openSource(path);
}

bool ImportController::openSource(const QString& path)
{
    vx::database::UpgradeServices up;
    up.dialogs = m_s.dialogs;
    // Assigned just when present, so that an empty function does not replace what UpgradeServices
    // holds by default.
    if (m_s.langText)
        up.langText = m_s.langText;
    if (m_s.state && m_s.state->clock)
        up.now = m_s.state->clock;
    const QString catalogue = m_s.state ? m_s.state->CatalogDbPath : QString();
    const ImportSource::Refusal r = m_source.choose(path, catalogue, up);
    if (r != ImportSource::Refusal::None) {
        const int n = r == ImportSource::Refusal::OwnCatalogue ? kTxtOwnCatalogue
            : r == ImportSource::Refusal::OtherKind            ? kTxtOtherKind
                                                               : kTxtUnusable;
        if (m_s.dialogs)
            m_s.dialogs->msgBox(text(n) + path);
        // The path, the list and the shown text are not touched after a refusal; they change
        // together further down.
        return false;
    }
    // Set before Fill_List2, whose message about a lacking table ends with this name.
    List2_db_Name = path;
    Fill_List2();
    Text1 = List2_db_Name;
    return true;
}

void ImportController::openSupplierList()
{
    if (!m_s.ImportHardwareCatalog) {
        if (m_s.dialogs)
            m_s.dialogs->msgBox(text(kTxtSupplierList));
        return;
    }
    if (!m_s.dialogs)
        return;
    const QString path = m_s.dialogs->openFileName(text(kTxtDialogTitle), QFileInfo(List2_db_Name).path(),
                                                   QStringLiteral("Supplier list (*.txt *.sxc);;All files (*)"));
    if (!path.isEmpty())
        openSupplierList(path);
}

namespace {

// The empty suffix removes the database itself, the others SQLite's side files, which must not
// outlive it.
void removeDatabaseFile(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// Compares canonical paths, so links and relative parts do not hide a match. A file that does not
// exist has no canonical path and therefore equals nothing.
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// Turns a supplier list into a catalogue database beside it and opens that as the source. The
// steps go from checks that change nothing, through a build in a ".part" file, to the rename over
// the target, so a build that fails leaves an existing target as it was.
bool ImportController::openSupplierList(const QString& listPath)
{
    if (!m_s.ImportHardwareCatalog) {
        if (m_s.dialogs)
            m_s.dialogs->msgBox(text(kTxtSupplierList));
        return false;
    }
    const QFileInfo list(listPath);
    if (!list.isFile())
        return false;
    // A list without a line is no list: it must not replace the source with
    // an empty catalogue made beside it.
    {
        QFile f(listPath);
        if (!f.open(QIODevice::ReadOnly) || decodeSupplierList(f.readAll()).trimmed().isEmpty()) {
            logError(QStringLiteral("Open_List2_Click"), listPath + QStringLiteral(": the list holds no line"));
            if (m_s.dialogs)
                m_s.dialogs->msgBox(text(kTxtListFailed2) + listPath);
            return false;
        }
    }
    // Just the last extension is replaced: "parts.2.txt" gives "parts.2.mdb".
    const QString target = list.dir().filePath(list.completeBaseName() + QStringLiteral(".mdb"));
    if (m_s.state) {
        const vx::common::ProgramState& st = *m_s.state;
        // The rename would pull the file from under the program if the target were one of its own
        // databases, so this is refused before the question about replacing.
        for (const QString& own : {st.CatalogDbPath, st.OffersDbPath, st.GlazingDbPath, st.StoreDbPath, st.WorkDbPath,
                                   st.LangDbPath, st.ConfigDbPath}) {
            if (sameFile(target, own)) {
                if (m_s.dialogs)
                    m_s.dialogs->msgBox(text(kTxtOwnDatabase) + target);
                return false;
            }
        }
    }
    // Without dialogs nobody can agree, so an existing file is then kept and the call fails.
    if (QFileInfo::exists(target)
        && (!m_s.dialogs || m_s.dialogs->msgBox(text(kTxtReplaceFile) + target, vx::ui::vbYesNo) != vx::ui::vbYes))
        return false;

    // Built beside the target, so that the rename stays in one file system.
    const QString part = target + QStringLiteral(".part");
    // A part file left by an earlier run would make QFile::copy fail, as it does not overwrite.
    removeDatabaseFile(part);
    bool built = false;
    try {
        const QString templ = m_s.state ? QDir(m_s.state->utilFolder()).filePath(QStringLiteral("Vexlan.tmp")) : QString();
        if (!templ.isEmpty() && QFileInfo(templ).isFile()) {
            // The size comparison catches a short copy. The permissions are set because a copy
            // takes over those of the template, which may be read-only.
            built = QFile::copy(templ, part) && QFileInfo(part).size() == QFileInfo(templ).size();
            QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, part);
            built = true;
        }
        vx::database::UpgradeServices up;
        up.dialogs = m_s.dialogs;
        // The chain stops at the first failure: the supplier list is read into the file only after
        // TestDatabases has reported it as "catalog".
        built = built && vx::database::TestDatabases(part, true, true, up) == u"catalog"
            && m_s.ImportHardwareCatalog(listPath, part);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Open_List2_Click"), QString::fromLocal8Bit(e.what()));
        built = false;
    }
    std::error_code ec;
    if (built) {
        // The old file's journals would be read as the new file's.
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(target + suffix);
        // Replaces an existing target in one step; with ec a failure is reported through the value
        // instead of an exception, and is handled with the failed build below.
        std::filesystem::rename(part.toStdString(), target.toStdString(), ec);
    }
    if (!built || ec) {
        removeDatabaseFile(part);
        if (m_s.dialogs)
            m_s.dialogs->msgBox(text(kTxtListFailed2) + listPath);
        return false;
    }
    if (!openSource(target))
        return false;
    // openSource has set both names to the built database. List2_db_Name now takes the list's
    // path, so the next file dialog starts in its folder and a message about a lacking table names
    // the list.
    Text1 = target;
    List2_db_Name = listPath;
    return true;
}

// Imports the chosen rows in one transaction, then the kits in a second one if the user agrees. A
// missing right or a database error in the first ends the call before the reload; with nothing
// chosen or no source the reload still takes place.
void ImportController::CommImport_Click()
{
    PendingSets.clear();
    QStringList written;
    vx::common::ProgramState* st = m_s.state;
    if (!st || !st->CatalogDb)
        return;
    const bool standards = StartImpFrom == 1;
    // Mode 1 has a right of its own; the other modes share AddDBase. The rights to change existing
    // records are passed on to the run through env.
    const bool mayAdd = standards ? st->Rights.AddStandard != 0 : st->Rights.AddDBase != 0;
    if (!mayAdd) {
        if (m_s.log)
            m_s.log(text(kTxtNoAddRight), 0);
        return;
    }
    QList<int> chosen;
    for (int i = 0; i < selected.size() && i < items.size(); ++i)
        if (selected.at(i))
            chosen << i;
    if (!chosen.isEmpty() && m_source.database()) {
        ImportEnv env;
        env.catalogue = st->CatalogDb.get();
        env.source = m_source.database();
        env.log = m_s.log;
        env.text = [this](int n) { return text(n); };
        env.update = UpdateStand;
        env.mayChange = st->Rights.ChangeDBase != 0;
        env.mayChangeStandard = st->Rights.ChangeStandard != 0;
        ImportRun run(std::move(env));
        vx::db::Database& db = *st->CatalogDb;
        QList<int> done;
        try {
            // The outer transaction spans the whole run and the inner one a single item. An
            // ImportFailure leaves just its item uncommitted and the loop goes on, while a DbError
            // leaves both loops and the outer commit is not reached.
            vx::db::Transaction t = db.transaction();
            for (int i : std::as_const(chosen)) {
                // Marks where this item's kits begin. If the text is 40 characters long with 2
                // kits and a failing item adds 15 characters and 1 kit, the handler cuts back to
                // 40 and 2, so the question does not offer kits of a record that was not stored.
                const qsizetype lines = run.PendingSets.size();
                const qsizetype kits = run.pendingKits.size();
                try {
                    vx::db::Transaction item = db.transaction();
                    const bool ok = run.importItem(StartImpFrom, items.at(i));
                    item.commit();
                    // An item for which importItem returns false is committed too, but stays
                    // selected in the list.
                    if (ok)
                        done << i;
                } catch (const ImportFailure& f) {
                    run.PendingSets.truncate(lines);
                    run.pendingKits.resize(kits);
                    if (m_s.log)
                        m_s.log(f.logLine(), 0);
                }
            }
            t.commit();
        } catch (const vx::db::DbError& e) {
            // Nothing of the run was stored: every chosen item stays chosen.
            logError(QStringLiteral("CommImport_Click"), e.message());
            if (m_s.log)
                m_s.log(text(kTxtNotSaved), 0);
            return;
        }
        // Done after the outer commit, so a row loses its selection only once its record is
        // stored.
        for (int i : std::as_const(done))
            selected[i] = false;
        PendingSets = run.PendingSets;
        // Asked after the commit, so no transaction stays open while the user thinks, and
        // answering No keeps the imported records.
        if (!PendingSets.isEmpty() && m_s.dialogs
            && m_s.dialogs->msgBox(PendingSets + QStringLiteral("\r\n\r\n") + setsQuestion(), vx::ui::vbYesNo)
                == vx::ui::vbYes) {
            bool kitsSaved = false;
            try {
                vx::db::Transaction t = db.transaction();
                run.ImportSets();
                t.commit();
                kitsSaved = true;
            } catch (const ImportFailure& f) {
                if (m_s.log)
                    m_s.log(f.logLine(), 0);
            } catch (const vx::db::DbError& e) {
                logError(QStringLiteral("ImportSets"), e.message());
            }
            // Has to come before reload, because done holds row numbers of the present items.
            if (!kitsSaved)
                reportKitsNotImported(done, run.pendingKits);
        }
        written = run.writtenTables();
    }
    reload();
    // The mode's own table is taken out, as reload has just dealt with the caller: in mode 2,
    // "frame" and "Colors" leave "Colors" to be announced.
    if (const ImportMode* m = importMode(StartImpFrom))
        written.removeIf([m](const QString& t) { return t.compare(QLatin1String(m->table), Qt::CaseInsensitive) == 0; });
    if (!written.isEmpty() && m_s.tablesChanged)
        m_s.tablesChanged(written);
}

void ImportController::reportKitsNotImported(const QList<int>& done, const QStringList& kits)
{
    if (!m_s.log)
        return;
    // The chosen records were saved before the question: say so, since the
    // error above names only the kits' step.
    QStringList imported;
    for (int i : done)
        imported << items.at(i);
    if (!imported.isEmpty())
        m_s.log(text(kTxtImportedBeforeKits) + imported.join(QStringLiteral(", ")), 0);
    QStringList missing;
    QSet<QString> seen;
    for (const QString& kit : kits) {
        // Kits that differ only in letter case are looked up and named once, in the spelling met
        // first.
        const QString folded = kit.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        // A kit is reported as missing unless the catalogue is seen to hold it, so a failing query
        // counts as missing, and a kit stored before this run is not listed.
        bool held = false;
        try {
            held = m_s.state->CatalogDb->scalar(QStringLiteral("SELECT 1 FROM Kits WHERE Kit_Name = ? LIMIT 1"), {kit})
                       .isValid();
        } catch (const vx::db::DbError&) {
        }
        if (!held)
            missing << kit;
    }
    if (!missing.isEmpty())
        m_s.log(text(kTxtKitsNotImported) + missing.join(QStringLiteral(", ")), 0);
}

void ImportController::reload()
{
    // A caller without isOpen counts as open. fillPanel does not depend on that answer and runs
    // whenever it is set.
    if (m_caller.load && (!m_caller.isOpen || m_caller.isOpen()))
        m_caller.load();
    if (m_caller.fillPanel)
        m_caller.fillPanel();
}

}  // namespace vx::catalogue

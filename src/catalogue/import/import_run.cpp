/*
 * Copies chosen records from a source database into the open catalogue, together with the refuse
 * groups, accessories and profiles they name. A mode number selects the importer: standards and
 * kits have their own, and the remaining modes share one routine driven by a table of flags. The
 * importers work through one cached copier per table, which also tells afterwards which tables
 * were written. Kits named in accessory texts or in a standard's rules are only queued, so
 * ImportSets has to run on the same object after the items to bring them. Database errors leave as
 * ImportFailure, and no transaction is opened here.
 */
#include "catalogue/import/import_run.h"

#include "catalogue/import/accessory_lines.h"
#include "catalogue/import/standard_walk.h"
#include "catalogue/import/table_copy.h"
#include "platform/db/database.h"

#include <QSet>

namespace vx::catalogue {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Runs f; a failure of the database becomes the failure of the member.
template <class F>
auto guarded(const char* member, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const ImportFailure&) {
        // Importers nest, so an inner failure passes through unchanged and keeps the innermost
        // name: a group that fails during ImportFrames is reported as ImportBrGr. ImportFailure is
        // itself a std::exception, so without this clause the last one would wrap it again under
        // the outer name.
        throw;
    } catch (const vx::db::DbError& e) {
        throw ImportFailure(QString::fromLatin1(member), e.message());
    } catch (const std::exception& e) {
        throw ImportFailure(QString::fromLatin1(member), QString::fromLocal8Bit(e.what()));
    }
}

// NULL and a lookup without a result both become an empty text, so callers need only one test for
// "names nothing".
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The order counts: ImportProfiles takes a profile from the first of these tables in which the
// source has it.
const char* const kProfileTables[] = {"Frame", "wing", "Beam"};

}  // namespace

// The base class is built before the members, so member is still intact for toStdString() when it
// is moved afterwards.
ImportFailure::ImportFailure(QString member, QString description)
    : std::runtime_error(member.toStdString()), m_member(std::move(member)), m_description(std::move(description))
{
}

QString ImportFailure::logLine() const
{
    return QStringLiteral("Error ") + m_member + QStringLiteral(":  - ") + m_description;
}

// The same fields in the same order as a row of kRecordTables. The type is private to ImportRun,
// so the table at namespace scope cannot use it and importItem copies the row across field by
// field.
struct ImportRun::RecordTable {
    int mode;
    const char* member;
    const char* table;
    const char* key;
    int existsText;  // 0: the notice opens with two blanks
    bool profile;    // ids are unique across Frame, wing and Beam
    bool scrapGroup; // brings its refuse group
    bool accessoryLines;  // brings what its accessory text names
};

namespace {
// One importer per listed table.
const struct {
    // Modes 1 and 6 have no row, because importItem sends them to ImportStandard and ImportKit
    // before it searches here.
    int mode;
    const char* member;
    const char* table;
    const char* key;
    int existsText;
    bool profile;
    bool scrapGroup;
    bool accessoryLines;
} kRecordTables[] = {
    {2, "ImportFrames", "Frame", "Id", kTxtFrameExists, true, true, false},
    {3, "ImportWings", "wing", "Id", kTxtRecordExists, true, true, false},
    {4, "ImportBeams", "Beam", "Id", kTxtAddOnExists, true, true, false},
    {5, "ImportAccessories", "Accessories", "Id", kTxtAccessoryExists, false, true, false},
    {7, "ImportSill", "Sill", "id", kTxtAddOnExists, false, false, true},
    {8, "ImportMosquito", "Mosquito", "id", kTxtAddOnExists, false, false, true},
    {9, "ImportBlinds", "Blinds", "id", kTxtAddOnExists, false, false, true},
    {10, "ImportColors", "Colors", "id", kTxtRecordExists, false, false, false},
    {11, "ImportColorType", "ColorType", "Id", kTxtRecordExists, false, false, false},
    {12, "ImportBrak_group", "Brak_group", "Id", 0, false, false, false},
    {13, "ImportPrice_group", "groups", "Id", 0, false, false, false},
};
}  // namespace

ImportRun::ImportRun(ImportEnv env) : m_env(std::move(env)) {}
// Defined here because the header only declares TableCopy, and destroying the map of unique_ptr
// needs the complete type.
ImportRun::~ImportRun() = default;

QString ImportRun::memberName(int mode)
{
    if (mode == 1)
        return QStringLiteral("ImportStandard");
    if (mode == 6)
        return QStringLiteral("ImportKit");
    for (const auto& t : kRecordTables)
        if (t.mode == mode)
            return QString::fromLatin1(t.member);
    // An unknown mode gives an empty name here, whereas importItem throws for it.
    return QString();
}

QString ImportRun::text(int n) const
{
    return m_env.text ? m_env.text(n) : QString();
}

void ImportRun::notice(const QString& line) const
{
    // The callback is optional, and calling an empty std::function would throw in the middle of an
    // import.
    if (m_env.log)
        m_env.log(line, kNoticeCode);
}

// The cache is looked up by table name alone, so key counts only on the first request and every
// caller must pass the same column for a table. The references handed out stay valid when further
// tables are added, since the map holds pointers to the copiers.
TableCopy& ImportRun::table(const QString& name, const QString& key)
{
    std::unique_ptr<TableCopy>& t = m_tables[name];
    if (!t)
        t = std::make_unique<TableCopy>(*m_env.source, *m_env.catalogue, name, key);
    return *t;
}

// Tells whether Frame, wing or Beam of the open catalogue holds the id, leaving out the table
// named in except. Without except all three are searched.
bool ImportRun::heldAsProfile(const QString& id, const QString& except)
{
    for (const char* name : kProfileTables) {
        const QString t = QString::fromLatin1(name);
        if (t == except)
            continue;
        if (table(t, QStringLiteral("Id")).inTarget(id))
            return true;
    }
    return false;
}

bool ImportRun::importItem(int mode, const QString& key)
{
    if (mode == 1)
        return ImportStandard(key);
    if (mode == 6)
        return ImportKit(key);
    for (const auto& t : kRecordTables) {
        if (t.mode != mode)
            continue;
        const RecordTable r{t.mode, t.member, t.table, t.key, t.existsText, t.profile, t.scrapGroup, t.accessoryLines};
        return guarded(t.member, [&] { return importRecord(r, key); });
    }
    throw ImportFailure(QStringLiteral("CommImport_Click"), QStringLiteral("no importer for mode %1").arg(mode));
}

bool ImportRun::importRecord(const RecordTable& r, const QString& id)
{
    const QString name = QString::fromLatin1(r.table);
    TableCopy& t = table(name, QString::fromLatin1(r.key));
    const bool exists = t.inTarget(id);
    // A profile new to its own table may still exist in a sister table. Importing frame "A1" while
    // wing holds "A1" is refused with a notice, even with updating on, because the id would no
    // longer be unique across the three.
    if (!exists && r.profile && heldAsProfile(id, name)) {
        notice(text(kTxtOtherProfileTable) + id);
        return false;
    }
    if (exists && !m_env.update) {
        const QString open = r.existsText == 0 ? QStringLiteral("  ") : text(r.existsText);
        notice(open + id + text(kTxtExistsEnd));
        return false;
    }
    // The source row is read before anything is written, so each return of false in this method
    // leaves the catalogue untouched.
    const std::optional<QVariantList> row = t.sourceRow(id);
    if (!row)
        return false;
    if (exists) {
        if (!m_env.mayChange) {
            notice(text(kTxtNoChangeRight) + id);
            return false;
        }
        t.overwrite(id, *row);
    } else {
        t.add(*row);
    }
    // Runs after an overwrite as well as an add, since the new row may name a group the catalogue
    // lacks. An empty group name ends in ImportBrGr without a query.
    if (r.scrapGroup)
        ImportBrGr(textOf(t.value(*row, QStringLiteral("Brak_group"))));
    if (r.accessoryLines) {
        const QString lines = textOf(t.value(*row, QStringLiteral("Accessories")));
        if (!trimBlanks(lines).isEmpty())
            ImportAccessKit(lines, QString());
    }
    return true;
}

void ImportRun::ImportBrGr(const QString& extBrGr)
{
    guarded("ImportBrGr", [&] {
        if (trimBlanks(extBrGr).isEmpty())
            return;
        // A group the catalogue already has is kept as it is, percentage included, and one the
        // source lacks is passed over without a notice.
        vx::db::Database& cat = *m_env.catalogue;
        vx::db::Database& src = *m_env.source;
        const QString exists = QStringLiteral("SELECT 1 FROM Brak_group WHERE Id = ? LIMIT 1");
        if (cat.scalar(exists, {extBrGr}).isValid())
            return;
        if (!src.scalar(exists, {extBrGr}).isValid())
            return;
        // Only the group's id and percentage come; the rest keeps the defaults.
        const QVariant brak = src.scalar(QStringLiteral("SELECT Brak FROM Brak_group WHERE Id = ? LIMIT 1"), {extBrGr});
        // The id is read back from the source, so the new row gets the value stored there and not
        // the text by which a record named it.
        const QVariant id = src.scalar(QStringLiteral("SELECT Id FROM Brak_group WHERE Id = ? LIMIT 1"), {extBrGr});
        cat.execute(QStringLiteral("INSERT INTO Brak_group (Id, Brak) VALUES (?, ?)"), {id, brak});
        m_groupAdded = true;
    });
}

QStringList ImportRun::writtenTables() const
{
    QStringList out;
    // An entry can be null: table() inserts the slot before it builds the copier, and a
    // constructor that throws leaves the slot empty.
    for (const auto& [name, t] : m_tables)
        if (t && t->wrote())
            out << name;
    // Brak_group can be written through a copier (mode 12) and by ImportBrGr, so the name is added
    // only if the loop has not listed it.
    if (m_groupAdded && !out.contains(QStringLiteral("Brak_group")))
        out << QStringLiteral("Brak_group");
    return out;
}

// Keeps the readable line and the plain name in step: the text is for the user, the list is what
// ImportSets works through. The same kit may be queued several times; ImportSets sorts that out.
void ImportRun::addPending(int before, const QString& kit, int after, const QString& message)
{
    PendingSets += text(before) + kit + text(after) + message + kCrLf;
    pendingKits << kit;
}

// Resolves each id named in an accessory text, and the order of the tests decides when a name fits
// more than one thing: accessory in the catalogue, kit in the catalogue, accessory in the source,
// kit in the source. A catalogue kit "X" therefore wins over a source accessory "X", which is then
// not copied. MessageString says where the id was named and goes into the pending lines and the
// not-found notice.
void ImportRun::ImportAccessKit(const QString& Accessories_Str, const QString& MessageString)
{
    guarded("ImportAccessKit", [&] {
        const QStringList ids = accessoryLineIds(Accessories_Str);
        if (ids.isEmpty())
            return;
        TableCopy& accessories = table(QStringLiteral("Accessories"), QStringLiteral("Id"));
        TableCopy& kits = table(QStringLiteral("Kits"), QStringLiteral("Kit_Name"));
        for (const QString& id : ids) {
            if (accessories.inTarget(id)) {
                notice(text(kTxtAccessoryHeld) + id + text(kTxtAccessoryHeldEnd));
            } else if (kits.inTarget(id)) {
                addPending(kTxtCatalogueKit, id, kTxtCatalogueKitEnd, MessageString);
            } else if (const std::optional<QVariantList> row = accessories.sourceRow(id)) {
                accessories.add(*row);
                ImportBrGr(textOf(accessories.value(*row, QStringLiteral("Brak_group"))));
            } else if (kits.inSource(id)) {
                addPending(kTxtSourceKit, id, kTxtSourceKitEnd, MessageString);
            } else {
                notice(MessageString + u' ' + id + text(kTxtNotFoundEnd));
            }
        }
    });
}

// Queues a kit that a standard's rule names directly, or reports it as not found. Unlike
// ImportAccessKit it does not look for an accessory of that name.
void ImportRun::noteKit(const QString& kit, const QString& message)
{
    TableCopy& kits = table(QStringLiteral("Kits"), QStringLiteral("Kit_Name"));
    if (kits.inTarget(kit))
        addPending(kTxtCatalogueKit, kit, kTxtCatalogueKitEnd, message);
    else if (kits.inSource(kit))
        addPending(kTxtSourceKit, kit, kTxtSourceKitEnd, message);
    else
        notice(message + u' ' + kit + text(kTxtNotFoundEnd));
}

bool ImportRun::ImportKit(const QString& KitName)
{
    return guarded("ImportKit", [&] {
        TableCopy& kits = table(QStringLiteral("Kits"), QStringLiteral("Kit_Name"));
        TableCopy& cells = table(QStringLiteral("Kit_types"), QStringLiteral("Kit_name"));
        const bool exists = kits.inTarget(KitName);
        if (exists && !m_env.update) {
            notice(text(kTxtImported) + KitName + text(kTxtExistsEnd));
            return false;
        }
        // A kit missing from the source ends here, before the catalogue's kit or its cells are
        // touched.
        const std::optional<QVariantList> row = kits.sourceRow(KitName);
        if (!row)
            return false;
        if (exists) {
            if (!m_env.mayChange) {
                notice(text(kTxtNoChangeRight) + KitName);
                return false;
            }
            kits.overwrite(KitName, *row);
        } else {
            kits.add(*row);
        }
        // Cells left under the name (of the kit replaced, or orphans of a
        // kit removed earlier) would mix with the source's.
        cells.removeFromTarget(KitName);
        for (const QVariantList& cell : cells.sourceRows(KitName))
            cells.add(cell);
        notice(text(kTxtImported) + KitName + text(kTxtImportedEnd));
        // The accessories are followed up only once all cells are in and the kit is reported, so
        // their notices come after the kit's own. Kits named in a cell are queued, not imported
        // here.
        for (const QVariantList& cell : cells.sourceRows(KitName)) {
            const QString lines = textOf(cells.value(cell, QStringLiteral("accessories")));
            if (!trimBlanks(lines).isEmpty())
                ImportAccessKit(lines, text(kTxtKitCell) + KitName);
        }
        return true;
    });
}

void ImportRun::ImportSets()
{
    guarded("ImportSets", [&] {
        TableCopy& kits = table(QStringLiteral("Kits"), QStringLiteral("Kit_Name"));
        TableCopy& cells = table(QStringLiteral("Kit_types"), QStringLiteral("Kit_name"));
        QSet<QString> seen;
        // The list grows while it is walked: a cell may name further kits.
        for (qsizetype i = 0; i < pendingKits.size(); ++i) {
            // A copy, not a reference: ImportAccessKit below may append to pendingKits and move
            // its storage. The loop runs by index for the same reason.
            const QString kit = pendingKits.at(i);
            const QString folded = kit.toCaseFolded();
            if (seen.contains(folded))
                continue;
            // Marking the name before its cells are read also ends circular references. If kit A
            // names B and B names A, the list grows to A, B, A and the third entry is skipped.
            // Folding the case makes "k1" and "K1" one kit.
            seen.insert(folded);
            // A kit already held is never overwritten here, whatever the update setting, and its
            // cells are not searched for further kits.
            if (kits.inTarget(kit)) {
                notice(text(kTxtSetHeld) + kit + text(kTxtSetHeldEnd));
                continue;
            }
            const std::optional<QVariantList> row = kits.sourceRow(kit);
            if (!row)
                continue;
            kits.add(*row);
            // Orphaned cells under this name may remain although the kit itself is missing, and
            // they would mix with the ones added next.
            cells.removeFromTarget(kit);
            for (const QVariantList& cell : cells.sourceRows(kit)) {
                cells.add(cell);
                const QString lines = textOf(cells.value(cell, QStringLiteral("accessories")));
                if (!trimBlanks(lines).isEmpty())
                    ImportAccessKit(lines, text(kTxtKitCell) + kit);
            }
        }
    });
}

// False means that the standard itself was not written. Profiles, accessories and groups may still
// have been added on the two paths that keep an existing standard, so a caller has to consult
// writtenTables() to learn what changed.
bool ImportRun::ImportStandard(const QString& StandName)
{
    return guarded("ImportStandard", [&] {
        TableCopy& standards = table(QStringLiteral("Standart"), QStringLiteral("Name"));
        const bool exists = standards.inTarget(StandName);
        if (exists && !m_env.update) {
            notice(text(kTxtImported) + StandName + text(kTxtExistsEnd));
            bringWhatRulesName(StandName);
            return false;
        }
        const std::optional<QVariantList> row = standards.sourceRow(StandName);
        if (!row)
            return false;
        if (exists) {
            // Standards depend on their own right, not on mayChange, which governs kits and the
            // other records.
            if (!m_env.mayChangeStandard) {
                notice(text(kTxtNoChangeRight) + StandName);
                bringWhatRulesName(StandName);
                return false;
            }
            standards.overwrite(StandName, *row);
        } else {
            standards.add(*row);
        }
        notice(text(kTxtImported) + StandName + text(kTxtImportedEnd));
        // Must follow the write, because the rules are read from the catalogue's row and not from
        // the source's.
        bringWhatRulesName(StandName);
        return true;
    });
}

// Also for a standard the catalogue keeps as it is: an earlier run may have
// saved it and been stopped before the records and kits it names came.
void ImportRun::bringWhatRulesName(const QString& StandName)
{
    vx::db::Database& cat = *m_env.catalogue;
    // Takes the spelling stored in the catalogue for the messages, which may differ from the
    // StandName passed in.
    const QString name =
        textOf(cat.scalar(QStringLiteral("SELECT Name FROM Standart WHERE Name = ? LIMIT 1"), {StandName}));
    const QString corrections =
        textOf(cat.scalar(QStringLiteral("SELECT Corrections FROM Standart WHERE Name = ? LIMIT 1"), {StandName}));
    // The section code decides how its content is read: D0 is a list of profiles, D1 a single kit
    // name, D2 and D5 contain an accessory text. Any other content is turned into one accessory
    // line with the quantity text "=1", so "H7" is passed on as "H7=1" after a line break.
    for (const StandardSection& s : standardSections(corrections)) {
        const QString element = text(s.elementText);
        const QString message = name + element;
        if (s.section == u"D0")
            ImportProfiles(s.content, text(kTxtProfileMessage) + message);
        else if (s.section == u"D1")
            noteKit(trimBlanks(s.content.trimmed()), message);
        else if (s.section == u"D2" || s.section == u"D5")
            ImportAccessKit(kCrLf + accessoryPart(s.content), message);
        else
            ImportAccessKit(kCrLf + s.content + QStringLiteral("=1"), message);
    }
}

// Adds the listed profiles that none of the catalogue's three profile tables holds, each with its
// refuse group. Held ones are only reported and never updated.
void ImportRun::ImportProfiles(const QString& Prof_Str, const QString& MessageString)
{
    guarded("ImportProfiles", [&] {
        for (const QString& id : profileListIds(Prof_Str)) {
            if (heldAsProfile(id)) {
                notice(text(kTxtProfileHeld) + id + text(kTxtProfileHeldEnd));
                continue;
            }
            bool found = false;
            for (const char* name : kProfileTables) {
                TableCopy& t = table(QString::fromLatin1(name), QStringLiteral("Id"));
                const std::optional<QVariantList> row = t.sourceRow(id);
                if (!row)
                    continue;
                t.add(*row);
                ImportBrGr(textOf(t.value(*row, QStringLiteral("Brak_group"))));
                found = true;
                // Stops at the first table with the id. Going on could add the same id to a second
                // profile table and break its uniqueness.
                break;
            }
            if (!found)
                notice(MessageString + QStringLiteral(" - ") + id + text(kTxtProfileNotFoundEnd));
        }
    });
}

}  // namespace vx::catalogue

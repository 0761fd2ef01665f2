/*
 * Builds the temporary surroundings the tests of the common services run in. The free helpers
 * create a table or add a row in the database handed to them. CommonFixture calls them while it
 * fills a work database with the event table and a language database with a few texts, both at
 * paths taken from a temporary program folder. ProgramState joins the parts: it holds both
 * databases and the event recordset, and the message log is built over it last. Tests then read
 * results back through SQL or the settings store instead of asking the service that wrote them.
 */
#pragma once
// Small fixtures of the common services' tests: a program folder with its
// own settings file, and the tables the services use, created in temporary
// databases.

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vb/vb_number.h"
#include "support/temp_program_folder.h"

#include <memory>

namespace vx::test {

// Sets the system's decimal separator for one scope.
class DecimalSeparatorScope {
public:
    // The override is global, so it reaches code that never sees this object. The destructor puts
    // back the null QChar, not the override found here; an inner scope therefore ends the outer
    // one's setting too.
    explicit DecimalSeparatorScope(QChar sep) { vx::vb::setDecimalSeparatorOverride(sep); }
    ~DecimalSeparatorScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

inline vx::db::FieldDef fieldDef(const QString& name, vx::db::FieldType type, int size = 0)
{
    vx::db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

inline void createErrorLog(vx::db::Database& db)
{
    using vx::db::FieldType;
    vx::db::TableDef t;
    t.name = QStringLiteral("ErrorLog");
    // The viewer's export keeps this column order: Id goes to sheet column A, evdate to B, and so
    // on to Message in G.
    t.fields = {
        fieldDef(QStringLiteral("Id"), FieldType::Counter),
        fieldDef(QStringLiteral("evdate"), FieldType::Date),
        fieldDef(QStringLiteral("evaction"), FieldType::Text, 255),
        fieldDef(QStringLiteral("evoffer"), FieldType::Long),
        fieldDef(QStringLiteral("evmodule"), FieldType::Long),
        fieldDef(QStringLiteral("evobjectid"), FieldType::Double),
        fieldDef(QStringLiteral("Message"), FieldType::Memo),
    };
    t.indexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("Id")}, true, true}};
    db.createTable(t);
}

// Languages with a note column and the base text, plus languageCount
// language columns.
inline void createLanguages(vx::db::Database& db, int languageCount = 2)
{
    using vx::db::FieldType;
    vx::db::TableDef t;
    t.name = QStringLiteral("Languages");
    t.fields = {
        fieldDef(QStringLiteral("form_id"), FieldType::Text, 50),
        fieldDef(QStringLiteral("msg_id"), FieldType::Long),
        fieldDef(QStringLiteral("Note"), FieldType::Text, 255),
        fieldDef(QStringLiteral("En"), FieldType::Text, 255),
    };
    // Names run from L1, so the default count of 2 gives En, L1 and L2. addLanguageRow builds the
    // same names.
    for (int i = 1; i <= languageCount; ++i)
        t.fields.append(fieldDef(QStringLiteral("L%1").arg(i), FieldType::Text, 255));
    db.createTable(t);
}

// The first text goes to En and the following ones to L1, L2 and on: two texts fill En and L1. At
// least one text is needed, because En is named in the statement regardless and would have no
// value. More texts than the table has language columns would name a column that does not exist.
inline void addLanguageRow(vx::db::Database& db, const QString& form, int msg, const QVariantList& texts)
{
    QVariantList params{form, msg, QString()};
    params += texts;
    QStringList cols{QStringLiteral("form_id"), QStringLiteral("msg_id"), QStringLiteral("Note"), QStringLiteral("En")};
    for (int i = 1; i < texts.size(); ++i)
        cols << QStringLiteral("L%1").arg(i);
    QStringList marks;
    // One mark for each parameter keeps the texts bound, so quotes in them need no escaping.
    for (int i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO Languages (") + cols.join(u',') + QStringLiteral(") VALUES (") +
                   marks.join(u',') + u')',
               params);
}

// A program folder with settings, work and language databases, the state
// over them and the message log.
struct CommonFixture {
    // Declaration order matters. The store needs the folder's path and the settings need the store
    // and the dialogs. Destruction runs backwards, so the log goes before the state it works on,
    // and the folder goes last.
    TempProgramFolder folder;
    vx::settings::SettingsStore store{folder.settingsPath()};
    vx::ui::ScriptedDialogs dialogs;
    vx::common::UserSettings settings{store, &dialogs};
    vx::common::ProgramState state;
    std::unique_ptr<vx::common::MessageLog> log;

    CommonFixture()
    {
        // Has to come first: the database paths used below are read from the state, and nothing
        // else here sets them.
        state.setProgramFolder(folder.path());
        state.WorkDb = vx::db::Database::create(state.WorkDbPath);
        createErrorLog(*state.WorkDb);
        // The table must exist before a recordset can be opened on it.
        state.ErrorLogRs = state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), vx::db::RecordsetType::Dynaset);
        state.LangDb = vx::db::Database::create(state.LangDbPath);
        createLanguages(*state.LangDb);
        addLanguageRow(*state.LangDb, QStringLiteral("Tests"), 71, {QStringLiteral("T71")});
        addLanguageRow(*state.LangDb, QStringLiteral("Tests"), 72, {QStringLiteral("T72")});
        addLanguageRow(*state.LangDb, QStringLiteral("Tests"), 73, {QStringLiteral("T73")});
        addLanguageRow(*state.LangDb, QStringLiteral("Debug_form"), 1, {QStringLiteral("Message")});
        // Built after the rows are in. A test that adds or deletes rows later makes a new
        // LanguageTexts.
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
        log = std::make_unique<vx::common::MessageLog>(state, settings);
    }

    int eventRows() const
    {
        return state.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog")).toInt();
    }
    // Reads the store directly, past UserSettings, so a test sees what was really stored.
    QString status(const QString& key) const
    {
        return store.getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key);
    }
    // Tells a key that was never stored from one stored with an empty value, which status alone
    // may not show.
    bool hasStatus(const QString& key) const
    {
        return store.contains(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key);
    }
    void setStatus(const QString& key, const QString& value)
    {
        settings.SaveStatusSetting(key, value);
    }
};

}  // namespace vx::test

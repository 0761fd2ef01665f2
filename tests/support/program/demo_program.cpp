/*
 * Builds a program folder and opens seven databases on it. The constructor fills the folder first,
 * then reads four of the database paths back from the settings through settingPath, opens
 * everything, and last loads the language texts from the language database it has just opened.
 */
#include "support/program/demo_program.h"

#include "common/language_texts.h"
#include "database/program_folder.h"
#include "support/program/program_folder_copy.h"
#include "platform/db/database.h"

#include <gtest/gtest.h>

namespace vx::test {

// The class declares folder before store, so folder is already built when its settings path is
// taken here.
DemoProgram::DemoProgram()
    : store(folder.settingsPath())
{
    // Has to run before any settingPath call: it puts the database files in place and names them
    // in store.
    prepareProgramFolder(folder.path(), store);
    state.setProgramFolder(folder.path());
    state.CatalogDbPath = settingPath(vx::database::kCatalogDbKey);
    state.OffersDbPath = settingPath(vx::database::kOffersDbKey);
    state.GlazingDbPath = settingPath(vx::database::kGlazingDbKey);
    state.StoreDbPath = settingPath(vx::database::kStoreDbKey);
    using vx::db::Database;
    state.WorkDb = Database::open(state.WorkDbPath);
    state.LangDb = Database::open(state.LangDbPath);
    state.ConfigDb = Database::open(state.ConfigDbPath);
    state.CatalogDb = Database::open(state.CatalogDbPath);
    state.OffersDb = Database::open(state.OffersDbPath);
    state.GlazingDb = Database::open(state.GlazingDbPath);
    state.StoreDb = Database::open(state.StoreDbPath);
    state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
}

QString DemoProgram::settingPath(const char* key) const
{
    return store.getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                            QString::fromLatin1(key));
}

}  // namespace vx::test

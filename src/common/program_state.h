#pragma once
// The program-wide state the start-up fills and every subsystem reads:
// open databases and cursors, paths, the user's rights and options, the
// open offer and module, and the message log's counter. One object, created
// at start-up and handed to whoever needs it; a test builds its own.

#include "common/offer_record.h"
#include "common/price_scheme_record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace vx::db {
class Database;
class Recordset;
}
namespace vx::catalogue {
class SubstitutionIndex;
}

namespace vx::common {

// The setting "Currency" when none is stored: the base currency of the demo
// catalogue (its money_group row of relation 1), which a first start also
// writes, so both programs show the currency the demo prices are in.
inline constexpr char kDefaultCurrency[] = "EUR";

class LanguageTexts;
class UserSettings;

// A stored right or on/off switch: on when the number read from its text
// with ValNum is not 0 ("1", "-1", "1,0", "0.5"); 0, a text that is no
// number, a number beyond a 16-bit whole number and an unreadable value
// are off. The workstation's rights and the
// administration program's tree read the stored values with it, so the tree
// never shows a right the workstation refuses.
bool StoredSwitchOn(const QVariant& stored);

// Each right allows its action unless it reads 0.
struct UserRights {
    int16_t AddCurrency = 1;
    int16_t ChangeCurrency = 1;
    int16_t AddStandard = 1;
    int16_t ChangeStandard = 1;
    int16_t AddDBase = 1;
    int16_t ChangeDBase = 1;
    int16_t AddScrapGroup = 1;
    int16_t ChangeScrapGroup = 1;
    int16_t AddFormula = 1;
    int16_t ChangeFormula = 1;
    int16_t AddNomen = 1;
    int16_t ChangeNomen = 1;
    int16_t DeleteStoreDocuments = 1;
    int16_t ChangeStoreDocuments = 1;
};

struct DimFlags {
    int16_t DrawDimensions = 1;
    int16_t OfferDimensions = 1;
    int16_t SchemeDimensions = 1;
};

// Filled by the database opening at start-up. Until then the archives are
// off (mode 2): mode 0 would archive and delete documents automatically.
struct ArchiveSettings {
    int16_t ArchiveStoreMode = 2;
    int16_t MinCountStore = 0;
    int16_t MaxCountStore = 0;
    int16_t ArchiveOffersMode = 2;
    int16_t MinCountOffers = 0;
    int16_t MaxCountOffers = 0;
    QString ArchivePath;
};

struct ProgramState {
    ProgramState();
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // --- program folder and database paths ---
    QString ProgramFolder;
    QString WorkDbPath;
    QString LangDbPath;
    QString ConfigDbPath;
    QString CatalogDbPath;
    QString OffersDbPath;
    QString GlazingDbPath;
    QString StoreDbPath;
    // Sets ProgramFolder and the three local database paths under it.
    void setProgramFolder(const QString& folder);
    QString utilFolder() const;

    // --- databases (unset until opened; closed at shutdown) ---
    std::unique_ptr<vx::db::Database> WorkDb;
    std::unique_ptr<vx::db::Database> LangDb;
    std::unique_ptr<vx::db::Database> ConfigDb;
    std::unique_ptr<vx::db::Database> CatalogDb;
    std::unique_ptr<vx::db::Database> OffersDb;
    std::unique_ptr<vx::db::Database> GlazingDb;
    std::unique_ptr<vx::db::Database> StoreDb;

    // --- cursors ---
    std::unique_ptr<vx::db::Recordset> OptionsRs;
    std::unique_ptr<vx::db::Recordset> ErrorLogRs;
    std::unique_ptr<vx::db::Recordset> WorkRs;
    std::unique_ptr<vx::db::Recordset> WorkRs2;
    std::unique_ptr<vx::db::Recordset> WorkRs3;
    std::unique_ptr<vx::db::Recordset> WorkRs4;
    std::unique_ptr<vx::db::Recordset> NomenRs;
    std::unique_ptr<vx::db::Recordset> SubstitutionRs;
    int16_t SubstitutionOn = 1;
    // The substitution look-ups' copy of that table, read again whenever the
    // table has changed, so a look-up sees every change at once.
    std::shared_ptr<vx::catalogue::SubstitutionIndex> SubstitutionIdx;

    // The texts of Languages, read once from LangDb (takes the place of LangRs).
    std::shared_ptr<LanguageTexts> LangTexts;

    // --- rights and options ---
    UserRights Rights;
    int16_t CurOfficeKind = 1;
    int16_t PaintAssembly = 1;
    DimFlags Dims;
    int16_t ChangeIdChoice = 0;
    bool ShowTooltips = true;
    int16_t ShowStdMessage = 1;
    QString StdAllComment;
    int16_t LangIndex = 0;
    QString FontName = QStringLiteral("Zelmar");
    int16_t DrawPenWidth = 1;
    QString CurrencyText = QString::fromLatin1(kDefaultCurrency);
    QString UseRawMaterials = QStringLiteral("0");
    // The 8-bit code page of machine and exchange text files.
    QString LegacyCodePage = QStringLiteral("windows-1251");
    ArchiveSettings Archive;
    int16_t PaintGlazing = 1;
    int16_t AutoChangeHardwareFlag = 0;
    int16_t CarCells = 20;
    int16_t AutomaticExportMode = 0;
    int16_t OptimMetalByProfiles = 0;
    int32_t ShowMakeDates = 0;
    QString DateFirstStart;
    int16_t ViewMode = 0;

    // --- the one clock ---
    // Every date the program writes or compares (event rows and their purge,
    // the first-start stamp, the names of files kept aside) comes from here,
    // so that a test can pin "now". Unset: the system's local time.
    std::function<QDateTime()> clock;
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }

    // --- the open offer and module (0 = none) ---
    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    // The selection whose bill of materials the report tables hold: the last
    // report run's, or "offer(module)" of the module opened or priced last.
    QString ReportTitle;
    // The open offer's price scheme and the record of its offer window.
    vx::pricing::Price_Scheme OfferPriceScheme;
    OfferRecord OfferRec;

    // --- shared scratch state ---
    std::array<QString, 11> CaptionTexts;
    QString CurAction;
    // Errors and switched-on warnings since the last reset; stops at 32767
    // rather than wrapping.
    int ErrorCount = 0;
    void resetLogState() { ErrorCount = 0; }

    // Reads the rights and options from the settings, with their defaults
    // written back for missing keys. Returns a line for each number setting
    // that holds a text which is no number.
    QStringList readOptions(UserSettings& settings);
};

// CurAction for a command run: its name, " - " and a random number 0..999999
// that tells one run's event rows from another's.
QString makeCurAction(const QString& commandName);

}  // namespace vx::common

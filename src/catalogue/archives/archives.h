#pragma once
// The offer and store archives: at start-up the offers database and the
// store database are checked against their configured maximum counts; above
// it the user is warned, or a compacted copy of the whole database is made in
// the archive folder and the live one keeps only the newest offers or
// documents, as many as the configured minimum.
//
// The live database stays open throughout. The copy goes through a
// temporary file to a name no file has, and nothing is deleted before the
// copy opens, passes the integrity check and holds every row of every offer
// or document to delete. Each offer (its Modul_propertis, Offerta_propertis,
// Main and AddCostsList rows) and each document (header and lines) is
// deleted in one transaction. Deletions still to make are recorded in a
// file beside the live database until they are all made, so that a run cut
// short is finished at the next start.

#include <QDateTime>
#include <QString>
#include <functional>

namespace vx::common {
struct ProgramState;
}

namespace vx::catalogue {

struct ArchiveServices {
    // OffersDb, StoreDb and their paths, the Archive settings, the clock.
    vx::common::ProgramState* state = nullptr;
    // LogMessage with an empty element text and the context flag on.
    std::function<void(const QString& message, int code)> log;
    std::function<QString(const QString& window, int n)> langText;
};

inline constexpr int kArchiveNoticeCode = 5003;
inline constexpr const char* kArchiveTexts = "Common_function";
enum ArchiveText {
    kTxtOffersAboveMax = 1,    // followed by "Maximum count Offers"
    kTxtOffersArchived = 2,    // followed by the archive's path
    kTxtStoreInAboveMax = 3,   // followed by "Maximum count Store Documents"
    kTxtStoreArchived = 4,     // followed by the archive's path
    kTxtStoreOutAboveMax = 5,  // followed by "Maximum count Store Documents"
};

void Check_for_Offer_Archive(const ArchiveServices& services);
void Make_Offer_Archive(const ArchiveServices& services);
void Check_for_Store_Archive(const ArchiveServices& services);
void Make_Store_Archive(const ArchiveServices& services);

// "Offers_2017_3_5_9-7-3.mdb" for stem "Offers" at 09:07:03 on 5 March 2017.
QString archiveFileName(const QString& stem, const QDateTime& when);
// The archive's full path in folder: its name, or when a file of that name
// exists the name with "_2", "_3" ... before ".mdb".
QString freeArchivePath(const QString& folder, const QString& stem, const QDateTime& when);
// Where the deletions still to make after an archive are recorded.
QString pendingArchivePath(const QString& liveDatabasePath);

}  // namespace vx::catalogue

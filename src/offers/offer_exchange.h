#pragma once
// The logic of the exchange window Export: whole offers copied between the
// program's offers database and an exchange database (a copy of the empty
// offers database Util/Offers.tmp, or any offers database of the current
// structure, the dated archives among them), and deleted on either side.
//
// Each offer is copied or deleted in one transaction of its own (a failure
// leaves no row of it behind and the next offer still goes); rows are
// copied by column name. The window opens its own connections to the two
// files. A file is never overwritten: a new exchange database whose name is
// taken is refused, whoever chose the name. A file the database test
// refuses is no longer the chosen one, so nothing reaches it. The program's
// own offers keep their locks: a delete there is refused as Module › Delete
// refuses it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace vx::db {
class Database;
}
namespace vx::common {
struct ProgramState;
}
namespace vx::ui {
class Dialogs;
}
namespace vx::database {
struct UpgradeServices;
}

namespace vx::offers {

struct ExchangeServices {
    common::ProgramState* state = nullptr;  // OffersDbPath, ProgramFolder, ArchivePath, ShowTooltips, clock
    std::function<QString(const QString& form, int number)> langText;
    // LogMessage with code 0 (an error line) or another code.
    std::function<void(const QString& message, int32_t code)> log;
    // MsgBoxOrLog: the answer, or silentAnswer while messages go to the log.
    std::function<int(const QString& message, int buttons, int silentAnswer)> ask;
    // Message boxes that are always shown, and the file dialogs.
    ui::Dialogs* dialogs = nullptr;
    // The database test and the structure synchronisation (their own boxes).
    const database::UpgradeServices* upgrade = nullptr;
    // Opens a database file for a copy or delete; unset: read and write.
    std::function<std::unique_ptr<db::Database>(const QString& path)> open;
    std::function<void(bool)> setBusy;
    // Where the chosen exchange database is kept between loads of the
    // window (a load does not forget it); unset: within the window only.
    QString* chosenExchange = nullptr;
};

class ExportModel {
public:
    static constexpr const char* kWindowName = "Export";

    struct Item {
        int32_t offerId = 0;
        QString text;  // number, " - ", client
        bool selected = false;
    };

    explicit ExportModel(ExchangeServices services);

    // Window state.
    QString CurrentDbPath;
    QString ExchangeDbPath;
    QString tLabel1, tLabel2;
    QList<Item> List1, List2;
    QString Offer_ID_Text;
    // Captions and tool tips (empty tool tips while tool tips are off).
    QString caption;
    QString tipDelOfferR, tipDelOfferL, tipNew_DB, tipCommand4, tipOpen_List2, tipCommand1, tipList2, tipList1;

    void Form_Load();
    void SetFormLanguage();
    bool Fill_List1();
    bool Fill_List2();

    // ">", "<", the two deletes, New, Open and the hidden "A >".
    void Command1_Click();
    void Command4_Click();
    void DelOfferL_Click();
    void DelOfferR_Click();
    void New_DB_Click();
    void Open_List2_Click();
    void Command2_Click();

    // One offer; direction "LR" into the exchange database, "RL" back. The
    // number of the offer open in the drawing is taken in the program's
    // database even before that offer is stored.
    bool Copy_Offer(int32_t source, int32_t newNumber, const QString& direction);
    // One offer of side "L" or "R"; true when it was deleted. An offer of the
    // program's own offers database that Module › Delete would refuse for
    // its lock is refused with the same text.
    bool Del_Offer(int32_t offerId, const QString& side);

    // The default name of a new exchange database at that moment, in the
    // archive folder: Offers_<y>_<m>_<d>_<h>-<n>-<s>.mdb without leading zeros.
    QString defaultExchangeName() const;
    static QString defaultExchangeFileName(const QDateTime& at);
    // The name with the extension ".mdb": only the file name's extension is
    // replaced, a dot in a folder name stays.
    static QString withMdbExtension(const QString& path);
    // Makes a new exchange database at path from the empty template and
    // chooses it. Refuses (logged, false) a path whose file exists.
    bool makeExchangeDatabase(const QString& path, const char* routine);

private:
    QString T(int n) const;
    void error(const QString& message) const;
    void commandError(const char* label, const std::exception& e) const;
    std::unique_ptr<db::Database> openDb(const QString& path) const;
    bool fillList(const QString& path, QList<Item>& list);
    bool fillList2();
    void copySelected(bool toRight);
    void deleteSelected(bool right);
    // Whether that side's database is the program's own offers database.
    bool programsDatabase(bool right) const;
    enum class Deleted { Yes, Locked, No };
    Deleted deleteOne(int32_t offerId, bool right);

    ExchangeServices m_s;
};

}  // namespace vx::offers

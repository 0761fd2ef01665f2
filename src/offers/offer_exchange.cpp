#include "offers/offer_exchange.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "offers/offer_copy.h"
#include "offers/offer_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace vx::offers {

namespace {

constexpr const char* kOffersMarker = "Offertsv17";

// Restores the pointer however a command ends.
struct BusyScope {
    const std::function<void(bool)>& busy;
    explicit BusyScope(const std::function<void(bool)>& b) : busy(b)
    {
        if (busy)
            busy(true);
    }
    ~BusyScope()
    {
        if (busy)
            busy(false);
    }
};

bool sameDatabaseFile(const QString& a, const QString& b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() || !cb.isEmpty())
        return ca == cb;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

ExportModel::ExportModel(ExchangeServices services) : m_s(std::move(services))
{
    if (m_s.chosenExchange)
        ExchangeDbPath = *m_s.chosenExchange;
}

QString ExportModel::T(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kWindowName), n) : QString();
}

void ExportModel::error(const QString& message) const
{
    if (m_s.log)
        m_s.log(message, 0);
}

void ExportModel::commandError(const char* label, const std::exception& e) const
{
    error(QStringLiteral("Error  ") + QString::fromLatin1(kWindowName) + QString::fromLatin1(label)
          + QString::fromUtf8(e.what()));
}

std::unique_ptr<db::Database> ExportModel::openDb(const QString& path) const
{
    if (m_s.open)
        return m_s.open(path);
    return db::Database::open(path);
}

void ExportModel::SetFormLanguage()
{
    caption = T(1);
    const bool tips = m_s.state && m_s.state->ShowTooltips;
    auto tip = [&](int n) { return tips ? T(n) : QString(); };
    tipDelOfferR = tip(2);
    tipDelOfferL = tip(3);
    tipNew_DB = tip(4);
    tipCommand4 = tip(5);
    tipOpen_List2 = tip(6);
    tipCommand1 = tip(7);
    tipList2 = tip(8);
    tipList1 = tip(9);
}

void ExportModel::Form_Load()
{
    SetFormLanguage();
    CurrentDbPath = m_s.state ? m_s.state->OffersDbPath : QString();
    Fill_List1();
    Offer_ID_Text.clear();
    // The right side starts empty; the chosen exchange database stays chosen.
    List2.clear();
    tLabel2.clear();
}

bool ExportModel::fillList(const QString& path, QList<Item>& list)
{
    auto db = openDb(path);
    list.clear();
    auto rs = db->openRecordset(QStringLiteral("SELECT Offerta_id, Client_name FROM Offerta_propertis"),
                                db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        Item item;
        item.offerId = rs->value(0).toInt();
        item.text = rs->value(0).toString() + QStringLiteral(" - ") + rs->value(1).toString();
        list << item;
    }
    return true;
}

bool ExportModel::Fill_List1()
{
    try {
        QString marker;
        {
            auto db = openDb(CurrentDbPath);
            marker = db->scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 1")).toString();
        }
        List1.clear();
        // Exactly the current marker: an older one does not count.
        if (marker != QLatin1String(kOffersMarker)) {
            error(tLabel1 + T(18));
            tLabel1.clear();
            return false;
        }
        fillList(CurrentDbPath, List1);
        tLabel1 = CurrentDbPath;
        return true;
    } catch (const std::exception& e) {
        List1.clear();
        commandError("  Fill_List1 - ", e);
        return false;
    }
}

bool ExportModel::Fill_List2()
{
    const bool ok = fillList2();
    if (m_s.chosenExchange)
        *m_s.chosenExchange = ExchangeDbPath;
    return ok;
}

bool ExportModel::fillList2()
{
    try {
        // A database of another kind is refused before its test could
        // upgrade or synchronise it as what it is.
        const QString marked = database::databaseMarkerKind(ExchangeDbPath);
        const QString kind = (marked.isEmpty() || marked == QLatin1String("offers")) && m_s.upgrade
                                 ? database::TestDatabases(ExchangeDbPath, true, false, *m_s.upgrade)
                                 : QString();
        if (kind != QLatin1String("offers")) {
            // Named by the refused file: the box may still show the one before.
            error(ExchangeDbPath + T(23));
            tLabel2.clear();
            // A refused file is not the chosen one: nothing may reach it.
            ExchangeDbPath.clear();
            List2.clear();
            return false;
        }
        fillList(ExchangeDbPath, List2);
        tLabel2 = ExchangeDbPath;
        return true;
    } catch (const std::exception&) {
        error(T(24));
        ExchangeDbPath.clear();
        List2.clear();
        tLabel2.clear();
        return false;
    }
}

QString ExportModel::defaultExchangeFileName(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QStringLiteral("Offers_%1_%2_%3_%4-%5-%6.mdb")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString ExportModel::defaultExchangeName() const
{
    const QDateTime at = m_s.state ? m_s.state->now() : QDateTime::currentDateTime();
    const QString folder = m_s.state ? m_s.state->Archive.ArchivePath : QString();
    // Without an archive folder there is no default place (never the
    // working folder of the process).
    if (folder.trimmed().isEmpty())
        return QString();
    return QDir(folder).filePath(defaultExchangeFileName(at));
}

QString ExportModel::withMdbExtension(const QString& path)
{
    // The file name is what follows the last separator of either kind.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash)
        return path + QStringLiteral(".mdb");
    return path.left(dot) + QStringLiteral(".mdb");
}

bool ExportModel::makeExchangeDatabase(const QString& path, const char* routine)
{
    try {
        if (path.trimmed().isEmpty())
            throw std::runtime_error("No archive folder is set");
        if (QFileInfo::exists(path)) {
            error(T(20) + path + T(21));
            return false;
        }
        if (!m_s.state)
            throw std::runtime_error("no program state");
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir())
            throw std::runtime_error(QStringLiteral("The folder %1 does not exist").arg(folder).toStdString());
        const QString templ = QDir(m_s.state->ProgramFolder).filePath(QStringLiteral("Util/Offers.tmp"));
        if (!QFileInfo::exists(templ))
            throw std::runtime_error(QStringLiteral("The empty offers database %1 is missing").arg(templ).toStdString());
        // Whole under its name or not there, never over a file that
        // appeared meanwhile; what a killed copy left goes with the next
        // write in the folder.
        QFile source(templ);
        QString why;
        bool noRoom = false;
        if (!source.open(QIODevice::ReadOnly) || !files::writeNewFileAtomically(path, source.readAll(), &why, &noRoom))
            throw std::runtime_error((noRoom ? db::noteNoRoomFor(path).message()
                                             : QStringLiteral("%1 cannot be written").arg(path))
                                         .toStdString());
        // A database the gate refuses (it has told why: a full disk, say)
        // is not the exchange database.
        if (m_s.upgrade && database::TestDatabases(path, true, true, *m_s.upgrade).isEmpty()) {
            for (const char* companion : {"", "-wal", "-shm", "-journal"})
                QFile::remove(path + QLatin1String(companion));
            return false;
        }
        ExchangeDbPath = path;
        if (m_s.upgrade)
            database::Synchronize_Offers(path, *m_s.upgrade);
        return Fill_List2();
    } catch (const std::exception& e) {
        commandError(routine, e);
        return false;
    }
}

bool ExportModel::Copy_Offer(int32_t source, int32_t newNumber, const QString& direction)
{
    if (ExchangeDbPath.isEmpty()) {
        error(T(15));
        return false;
    }
    const bool toRight = direction == QLatin1String("LR");
    const QString from = toRight ? CurrentDbPath : ExchangeDbPath;
    const QString to = toRight ? ExchangeDbPath : CurrentDbPath;
    // The offer open in the drawing owns its number before it is stored: a
    // copy under it would be overwritten by the open module's next save.
    if (m_s.state && newNumber > 0 && newNumber == m_s.state->CurOfferId && programsDatabase(toRight)) {
        error(T(28));
        return false;
    }
    try {
        auto dest = openDb(to);
        std::unique_ptr<db::Database> own;
        db::Database* src = dest.get();
        // The same file on both sides is one connection: a copy under
        // another number within it.
        if (QFileInfo(from).canonicalFilePath() != QFileInfo(to).canonicalFilePath()) {
            own = openDb(from);
            src = own.get();
        }
        copyOffer(*src, *dest, source, newNumber);
        return true;
    } catch (const OfferCopyError& e) {
        // A number taken is the caller's failure list, nothing more.
        if (e.kind() != OfferCopyError::Kind::NumberTaken)
            error(QStringLiteral(" Error while copy !  ") + e.message());
        return false;
    } catch (const std::exception& e) {
        error(QStringLiteral(" Error while copy !  ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void ExportModel::copySelected(bool toRight)
{
    QList<Item>& list = toRight ? List1 : List2;
    // A typed number that is no whole number of 1 or more would make an
    // offer no one can open: nothing is copied.
    const double typed = common::ValNum(Offer_ID_Text.trimmed());
    if (typed != 0 && (typed < 1 || typed != std::floor(typed) || typed > 2147483647.0)) {
        error(T(26) + Offer_ID_Text);
        return;
    }
    QString failed = QStringLiteral(" ");
    for (Item& item : list) {
        if (!item.selected)
            continue;
        const int32_t source = item.offerId;
        const int32_t number = typed == 0 ? source : int32_t(typed);
        if (Copy_Offer(source, number, toRight ? QStringLiteral("LR") : QStringLiteral("RL"))) {
            item.selected = false;
        } else {
            const QString entry = QString::number(number) + QStringLiteral(", ");
            if (!failed.contains(u' ' + entry))
                failed += entry;
        }
    }
    if (!failed.trimmed().isEmpty())
        error(T(16) + failed + T(17) + (toRight ? ExchangeDbPath : CurrentDbPath));
    if (toRight)
        Fill_List2();
    else
        Fill_List1();
}

void ExportModel::Command1_Click()
{
    BusyScope busy(m_s.setBusy);
    try {
        if (ExchangeDbPath.isEmpty() && !makeExchangeDatabase(defaultExchangeName(), "  Command1_Click - "))
            return;
        copySelected(true);
    } catch (const std::exception& e) {
        commandError("  Command1_Click - ", e);
    }
}

void ExportModel::Command4_Click()
{
    BusyScope busy(m_s.setBusy);
    try {
        if (ExchangeDbPath.isEmpty()) {
            error(T(15));
            return;
        }
        copySelected(false);
    } catch (const std::exception& e) {
        commandError("  Command4_Click - ", e);
    }
}

void ExportModel::Command2_Click()
{
    try {
        if (!makeExchangeDatabase(defaultExchangeName(), "  Command2_Click - "))
            return;
    } catch (const std::exception& e) {
        commandError("  Command2_Click - ", e);
        return;
    }
    Command1_Click();
}

bool ExportModel::programsDatabase(bool right) const
{
    // The right side may be the program's own offers database too, under
    // any spelling of its path.
    return m_s.state && (!right || sameDatabaseFile(ExchangeDbPath, m_s.state->OffersDbPath));
}

bool ExportModel::Del_Offer(int32_t offerId, const QString& side)
{
    return deleteOne(offerId, side == QLatin1String("R")) == Deleted::Yes;
}

ExportModel::Deleted ExportModel::deleteOne(int32_t offerId, bool right)
{
    try {
        QString path = CurrentDbPath;
        if (right) {
            if (ExchangeDbPath.isEmpty()) {
                error(T(15));
                return Deleted::No;
            }
            path = ExchangeDbPath;
        }
        auto db = openDb(path);
        // The program's offers keep their locks as Module › Delete keeps them;
        // an exchange database's copies are no one's modules.
        if (programsDatabase(right)) {
            const StoredLock lock = storedModulesLock(db.get(), offerId, 0, ModuleChange::Delete);
            if (lock != StoredLock::None) {
                if (m_s.ask)
                    m_s.ask(m_s.langText ? m_s.langText(QString::fromLatin1(kLockTextWindow), storedLockText(lock))
                                         : QString(),
                            ui::vbOKOnly, 1);
                return Deleted::Locked;
            }
        }
        deleteOffer(*db, offerId);
        return Deleted::Yes;
    } catch (const std::exception& e) {
        commandError("  Del_Offer - ", e);
        return Deleted::No;
    }
}

void ExportModel::deleteSelected(bool right)
{
    if (right && ExchangeDbPath.trimmed().isEmpty()) {
        if (m_s.dialogs)
            m_s.dialogs->msgBox(T(25), ui::vbOKOnly);
        return;
    }
    const int answer = m_s.ask ? m_s.ask(T(12), ui::vbOKCancel, ui::vbCancel) : int(ui::vbCancel);
    if (answer == ui::vbCancel)
        return;
    QStringList failed;
    QList<Item>& list = right ? List2 : List1;
    // The open offer stays: its module's next save would write into an offer
    // that no longer has its record.
    const int32_t openOffer = programsDatabase(right) ? m_s.state->CurOfferId : 0;
    for (Item& item : list) {
        if (!item.selected)
            continue;
        if (openOffer > 0 && item.offerId == openOffer) {
            if (m_s.dialogs)
                m_s.dialogs->msgBox(T(27), ui::vbOKOnly);
            continue;
        }
        // A locked offer was told by its own box.
        switch (deleteOne(item.offerId, right)) {
        case Deleted::Yes: item.selected = false; break;
        case Deleted::Locked: break;
        case Deleted::No: failed << QString::number(item.offerId); break;
        }
    }
    if (!failed.isEmpty())
        error(T(13) + failed.join(QStringLiteral(", ")) + T(14) + (right ? ExchangeDbPath : CurrentDbPath));
    if (right)
        Fill_List2();
    else
        Fill_List1();
}

void ExportModel::DelOfferL_Click()
{
    try {
        deleteSelected(false);
    } catch (const std::exception& e) {
        commandError(" - DelOfferL_Click - ", e);
    }
}

void ExportModel::DelOfferR_Click()
{
    try {
        deleteSelected(true);
    } catch (const std::exception& e) {
        commandError("  DelOfferR_Click - ", e);
    }
}

void ExportModel::New_DB_Click()
{
    try {
        if (!m_s.dialogs)
            return;
        const QString chosen = m_s.dialogs->saveFileName(T(19), defaultExchangeName(), QStringLiteral("*.mdb"));
        if (chosen.isEmpty() || chosen == QLatin1String("*.mdb"))
            return;
        makeExchangeDatabase(withMdbExtension(chosen), "  New_DB_Click - ");
    } catch (const std::exception& e) {
        commandError("  New_DB_Click - ", e);
    }
}

void ExportModel::Open_List2_Click()
{
    try {
        if (!m_s.dialogs)
            return;
        const QString folder = m_s.state ? m_s.state->Archive.ArchivePath : QString();
        const QString chosen = m_s.dialogs->openFileName(T(22), folder, QStringLiteral("*.mdb"));
        // A cancelled dialog leaves the choice as it was.
        if (chosen.isEmpty())
            return;
        ExchangeDbPath = chosen;
        Fill_List2();
    } catch (const std::exception& e) {
        commandError("  Open_List2_Click - ", e);
    }
}

}  // namespace vx::offers

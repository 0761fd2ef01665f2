#include "offers/build/save_offer_as.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/stored_holds.h"
#include "common/val_num.h"
#include "model/working_table.h"
#include "offers/build/offer_build_host.h"
#include "offers/offer_copy.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <cmath>
#include <optional>
#include <limits>
#include <stdexcept>

namespace vx::offers {

namespace {

constexpr const char* kSaveAsWindow = "FormSaveOfferAs";
constexpr int kNumberTaken = 9;
constexpr int kSourceMissing = 10;
constexpr int kBadNumber = 11;
constexpr int kNotRebuilt = 12;

struct CopyFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QStringList columnNames(db::Database& d, const QString& table)
{
    auto rs = d.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 0"),
                              db::RecordsetType::Snapshot);
    QStringList names;
    for (int i = 0; i < rs->fieldCount(); ++i)
        names << rs->fieldName(i);
    return names;
}

int indexOf(const QStringList& names, const char* name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}  // namespace

SaveOfferAsModel::SaveOfferAsModel(OfferBuildHost& host, SaveOfferAsServices services)
    : m_host(host), m_s(std::move(services))
{
}

QString SaveOfferAsModel::text(int n) const { return m_s.langText ? m_s.langText(n) : QString(); }

void SaveOfferAsModel::logError(const QString& routine, const QString& description) const
{
    if (m_s.log)
        m_s.log(QStringLiteral("Error  ") + QLatin1String(kSaveAsWindow) + QStringLiteral("  ") + routine +
                    QStringLiteral(" - ") + description,
                0);
}

void SaveOfferAsModel::Form_Load()
{
    const int32_t offer = m_host.currentOfferId();
    TextNewID = QString::number(offer);
    TextNewName.clear();
    TextNewComment.clear();
    if (db::Database* d = m_host.offersDb(); d && offer > 0) {
        try {
            auto rs = d->openRecordset(
                QStringLiteral("SELECT Client_name, comment FROM Offerta_propertis WHERE Offerta_id = ?"),
                db::RecordsetType::Snapshot, {offer});
            if (!rs->eof()) {
                TextNewName = rs->value(0).toString();
                TextNewComment = rs->value(1).toString();
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("Load"), QString::fromUtf8(e.what()));
        }
    }
    Load_From_DB();
    loadGrid(offer);
    FillColorType();
    FillColor_Descr();
    Hardware_ColorItems = m_s.hardwareColours ? m_s.hardwareColours() : QStringList();
    BlindsColorsItems = addOnColours(QStringLiteral("Blinds"));
    MosquitosColorsItems = addOnColours(QStringLiteral("Mosquito"));
}

void SaveOfferAsModel::Load_From_DB()
{
    nodes.clear();
    selected = -1;
    db::Database* d = m_host.offersDb();
    if (!d)
        return;
    try {
        auto rs = d->openRecordset(
            QStringLiteral("SELECT m.Offerta_id, o.Client_name, o.Offerta_cr_day, o.Offerta_cr_month, "
                           "o.Offerta_cr_year, o.Offerta_id FROM (SELECT DISTINCT Offerta_id FROM Modul_propertis "
                           "WHERE Offerta_id <> 0) m LEFT JOIN Offerta_propertis o ON o.Offerta_id = m.Offerta_id "
                           "ORDER BY m.Offerta_id"),
            db::RecordsetType::Snapshot);
        const double wanted = common::ValNum(TextNewID);
        for (; !rs->eof(); rs->moveNext()) {
            const qlonglong id = rs->value(0).toLongLong();
            OfferTreeNode n;
            n.key = QStringLiteral("F1") + QString::number(id);
            n.tag = QString::number(id);
            n.text = n.tag + QStringLiteral(" - ") + rs->value(1).toString() + QStringLiteral(" / ");
            // Modules without an offer record: no date to show.
            if (!rs->value(5).isNull())
                n.text += rs->value(2).toString() + u'.' + rs->value(3).toString() + u'.' + rs->value(4).toString();
            if (double(id) == wanted)
                selected = int(nodes.size());
            nodes.append(n);
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Load_From_DB"), QString::fromUtf8(e.what()));
    }
}

QString SaveOfferAsModel::Make_Report_string() const
{
    QStringList tags;
    for (const OfferTreeNode& n : nodes)
        if (n.checked)
            tags << n.tag;
    return tags.join(u';');
}

void SaveOfferAsModel::TreeView1_NodeCheck(int node, bool checked)
{
    if (node < 0 || node >= nodes.size())
        return;
    nodes[node].checked = checked;
    Label1 = Make_Report_string();
}

void SaveOfferAsModel::TreeView1_NodeClick(int node)
{
    if (node < 0 || node >= nodes.size())
        return;
    selected = node;
    const QString tag = nodes[node].tag;
    if (db::Database* d = m_host.offersDb()) {
        try {
            auto rs = d->openRecordset(
                QStringLiteral("SELECT Client_name, comment FROM Offerta_propertis WHERE Offerta_id = ?"),
                db::RecordsetType::Snapshot, {tag.toLongLong()});
            if (!rs->eof()) {
                TextNewID = tag;
                TextNewName = rs->value(0).toString();
                TextNewComment = rs->value(1).toString();
            }
        } catch (const std::exception& e) {
            logError(QStringLiteral("TreeView1_NodeClick"), QString::fromUtf8(e.what()));
        }
    }
    loadGrid(int32_t(common::ValNum(tag)));
}

void SaveOfferAsModel::loadGrid(int32_t offerId)
{
    grid.clear();
    db::Database* d = m_host.offersDb();
    try {
        if (d)
            grid = LoadSCG(*d, offerId, [this](int n) { return text(n); });
    } catch (const std::exception& e) {
        logError(QStringLiteral("LoadSCG"), QString::fromUtf8(e.what()));
    }
    while (grid.size() < kMinGridRows)
        grid.append(ReplacementRow{});
}

QStringList SaveOfferAsModel::FillCombo1(int kind) const
{
    const char* sql = nullptr;
    db::Database* d = m_s.catalog;
    switch (kind) {
    case KindStandard: sql = "SELECT Name FROM standart"; break;
    case KindFilling: sql = "SELECT Id FROM gl_packed"; d = m_s.glazing; break;
    case KindKit: sql = "SELECT Kit_Name FROM Kits"; break;
    case KindSill: sql = "SELECT Id FROM Sill"; break;
    case KindMosquito: sql = "SELECT Id FROM Mosquito"; break;
    case KindBlind: sql = "SELECT Id FROM Blinds"; break;
    default: return {};
    }
    QStringList out;
    if (!d)
        return out;
    try {
        auto rs = d->openRecordset(QString::fromLatin1(sql), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
    } catch (const std::exception& e) {
        logError(QStringLiteral("MSFlexGrid1_Click"), QString::fromUtf8(e.what()));
    }
    return out;
}

void SaveOfferAsModel::FillColorType()
{
    ComTypeColorItems = {QString()};
    if (!m_s.catalog)
        return;
    try {
        auto rs = m_s.catalog->openRecordset(QStringLiteral("SELECT Id FROM ColorType"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            ComTypeColorItems << rs->value(0).toString();
    } catch (const std::exception& e) {
        if (m_s.log)
            m_s.log(QStringLiteral("0 - FillColorType - ") + QString::fromUtf8(e.what()), 0);
    }
}

void SaveOfferAsModel::FillColor_Descr()
{
    Color_DescrItems = {QString()};
    if (!m_s.catalog)
        return;
    try {
        auto rs = m_s.catalog->openRecordset(QStringLiteral("SELECT Id FROM Colors"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            Color_DescrItems << rs->value(0).toString();
    } catch (const std::exception& e) {
        if (m_s.log)
            m_s.log(QStringLiteral("0 - Color_Descr - ") + QString::fromUtf8(e.what()), 0);
    }
}

QStringList accessoryColours(const QString& accessories)
{
    QString t = accessories;
    // Blanks around the line breaks go first.
    while (t.contains(QStringLiteral(" \r\n")))
        t.replace(QStringLiteral(" \r\n"), QStringLiteral("\r\n"));
    while (t.contains(QStringLiteral("\r\n ")))
        t.replace(QStringLiteral("\r\n "), QStringLiteral("\r\n"));
    QStringList out;
    for (const QString& line : t.split(QStringLiteral("\r\n"))) {
        const QString upper = line.trimmed().toUpper();
        const qsizetype at = upper.indexOf(QLatin1String("COLOR"));
        if (at < 0)
            continue;
        QString value = line.trimmed().mid(at + 5).trimmed();
        if (value.startsWith(u'='))
            value = value.mid(1).trimmed();
        else
            value = value.mid(2).trimmed();
        if (value.isEmpty() || value.compare(QLatin1String("WHITE"), Qt::CaseInsensitive) == 0)
            continue;
        out << value;
    }
    return out;
}

QStringList SaveOfferAsModel::addOnColours(const QString& table) const
{
    QStringList out{QString()};
    if (!m_s.catalog)
        return {};
    try {
        auto rs = m_s.catalog->openRecordset(
            table == QLatin1String("Blinds") ? QStringLiteral("SELECT Variables, accessories FROM Blinds")
                                             : QStringLiteral("SELECT Variables, accessories FROM Mosquito"),
            db::RecordsetType::Snapshot);
        QString seen = QStringLiteral(";white;");
        for (; !rs->eof(); rs->moveNext()) {
            const QString flag = common::VarGet(QStringLiteral("Use_price_flag"), rs->value(0).toString());
            if (common::trimBlanks(flag).isEmpty() || common::ValNum(flag) != 0)
                continue;
            for (const QString& c : accessoryColours(rs->value(1).toString())) {
                if (seen.contains(u';' + c + u';'))
                    continue;
                seen += c + u';';
                out << c;
            }
        }
    } catch (const std::exception& e) {
        if (m_s.log)
            m_s.log(QStringLiteral("Error Fill_") + table + QStringLiteral("_Colors ") + QString::fromUtf8(e.what()), 0);
    }
    return out.size() == 1 ? QStringList() : out;
}

QString SaveOfferAsModel::colourFrameText(const QString& type, const QString& colour)
{
    if (type.isEmpty())
        return QString();
    return colour.isEmpty() ? type : type + u'/' + colour;
}

// Rows copied by column name inside the caller's transaction; the columns
// the new offer takes are set, every other one copied as it is.
void SaveOfferAsModel::copyRows(db::Database& offers, int32_t source, int32_t target)
{
    const QDate today = m_s.today ? m_s.today() : QDate::currentDate();
    struct Table {
        const char* name;
        const char* key;
    } const tables[] = {{"Offerta_propertis", "Offerta_id"},
                        {"Modul_propertis", "Offerta_id"},
                        {"Main", "Offerta_id"},
                        {"AddCostsList", "offerid"}};
    for (const Table& t : tables) {
        const QString table = QString::fromLatin1(t.name);
        QStringList cols = columnNames(offers, table);
        const bool costs = table == QLatin1String("AddCostsList");
        // The charges' own key is the database's to give.
        if (costs)
            cols.removeAt(indexOf(cols, "idx"));
        const int keyCol = indexOf(cols, t.key);
        if (keyCol < 0)
            throw CopyFailed(("the column " + std::string(t.key) + " is missing in " + t.name));
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(u',') +
                               QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        auto rs = offers.openRecordset(QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM ") + table +
                                           QStringLiteral(" WHERE ") + QLatin1String(t.key) + QStringLiteral(" = ?"),
                                       db::RecordsetType::Snapshot, {source});
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList values;
            for (int i = 0; i < cols.size(); ++i)
                values << rs->value(i);
            values[keyCol] = target;
            if (table == QLatin1String("Offerta_propertis")) {
                const auto set = [&](const char* name, const QVariant& v) {
                    const int i = indexOf(cols, name);
                    if (i >= 0)
                        values[i] = v;
                };
                // A box left as shown copies the text as stored, Null included.
                const auto typed = [&](const char* name, const QString& text) {
                    const int i = indexOf(cols, name);
                    if (i >= 0)
                        values[i] = common::storedOr(values[i], text);
                };
                typed("Client_name", TextNewName);
                typed("comment", TextNewComment);
                set("Offerta_cr_year", today.year());
                set("Offerta_cr_month", today.month());
                set("Offerta_cr_day", today.day());
            }
            offers.execute(insert, values);
        }
    }
}

void SaveOfferAsModel::applyRow(const ReplacementRow& r)
{
    const int kind = r.kindCode();
    if (kind <= 0 || r.kind.isEmpty())
        return;
    if (r.newValue.isEmpty() || (r.newValue == r.oldValue && r.newColour == r.oldColour))
        return;
    if (kind == KindSill || kind == KindMosquito || kind == KindBlind) {
        if (!m_host.edit(QStringLiteral("MakeSelect_String"), [&](model::Construction& c) {
                MakeSelect_String(c, kind, r.oldValue, r.oldColour, r.newValue, r.newColour);
            }))
            throw CopyFailed("MakeSelect_String - the add-ons could not be replaced");
        m_host.setSelection(QString());
        return;
    }
    model::Construction probe = m_host.construction();
    const QString ids = MakeSelect_String(probe, kind, r.oldValue, r.oldColour, QString(), QString());
    m_host.setSelection(ids);
    // Nothing carries the old value: the panel is not asked to apply to nothing.
    if (ids.isEmpty())
        return;
    switch (kind) {
    case KindStandard: {
        m_host.setModeTab(0);
        m_host.setStandard(r.newValue);
        const qsizetype slash = r.newColour.indexOf(u'/');
        if (r.newColour.isEmpty()) {
            m_host.setColourType(QString());
            m_host.setColour(QString());
        } else if (slash < 0) {
            m_host.setColourType(r.newColour);
            m_host.setColour(QString());
        } else {
            m_host.setColourType(r.newColour.left(slash));
            m_host.setColour(r.newColour.mid(slash + 1));
        }
        if (!m_host.All_Command_Click_Hard())
            throw CopyFailed("All_Command_Click_Hard - the standard could not be applied");
        break;
    }
    case KindFilling:
        m_host.setGlazing(r.newValue);
        if (!m_host.Command_glazing_Click())
            throw CopyFailed("Command_glazing_Click - the filling could not be applied");
        break;
    case KindKit: {
        const QString kit = withColour(r.newValue, r.newColour);
        QList<int32_t> list;
        for (const QString& id : ids.mid(1, ids.size() - 2).split(QStringLiteral(")(")))
            list << id.toInt();
        if (!m_host.Hardware_Add_Wings(list, kit))
            throw CopyFailed("Hardware_Add_Wings - the kit could not be applied");
        break;
    }
    default:
        break;
    }
}

bool SaveOfferAsModel::Gen_Comm_MouseDown()
{
    if (running)
        return false;
    notRebuilt.clear();
    refused = Refused::None;
    const int32_t source = selected >= 0 && selected < nodes.size() ? nodes[selected].tag.toInt() : 0;
    db::Database* offers = m_host.offersDb();
    const auto tell = [this](int n, const QString& extra = QString()) {
        if (m_s.tell)
            m_s.tell(text(n) + extra);
    };
    const double wanted = common::ValNum(TextNewID);
    if (wanted < 1 || wanted != std::floor(wanted) || wanted > std::numeric_limits<int32_t>::max()) {
        refused = Refused::Number;
        tell(kBadNumber);
        return false;
    }
    const int32_t target = int32_t(wanted);
    if (!offers || source <= 0 ||
        offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"), {source}).toInt() == 0) {
        refused = Refused::Source;
        tell(kSourceMissing);
        return false;
    }
    // The offer open in the drawing owns its number before it is stored: the
    // copy would be overwritten by the open module's next save.
    if (offerNumberTaken(*offers, target) || target == m_host.currentOfferId()) {
        refused = Refused::Number;
        tell(kNumberTaken);
        return false;
    }

    running = true;
    m_host.keepUserModule();
    m_host.setCopyRunning(true);
    bool ok = false;
    try {
        // The construction's writes of every module opened and rebuilt stay
        // inside the run, so they neither reach the disk one by one nor
        // outlive a failure.
        std::optional<db::Transaction> work;
        if (db::Database* w = m_host.workDb(); w && w != offers)
            work.emplace(w->transaction());
        db::Transaction tx = offers->transaction();
        copyRows(*offers, source, target);
        QList<int32_t> modules;
        {
            auto rs = offers->openRecordset(
                QStringLiteral("SELECT Modul_id FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
                db::RecordsetType::Snapshot, {target});
            for (; !rs->eof(); rs->moveNext())
                modules << rs->value(0).toInt();
        }
        for (int32_t m : std::as_const(modules)) {
            if (!m_host.openModule(target, m))
                throw CopyFailed("Modul_open - module " + std::to_string(m) + " could not be opened");
            m_host.setSelection(QString());
            // A locked module keeps the copied rows: the save would refuse it.
            if (m_host.moduleLocked()) {
                notRebuilt << m;
                continue;
            }
            for (const ReplacementRow& r : std::as_const(grid))
                applyRow(r);
            if (!m_host.saveModule())
                throw CopyFailed("Modul_save - module " + std::to_string(m) + " could not be saved");
        }
        tx.commit();
        if (work)
            work->commit();
        ok = true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("Gen_Comm_MouseDown"), QString::fromUtf8(e.what()));
    }
    m_host.setCopyRunning(false);
    m_host.putBackUserModule();
    running = false;
    if (!ok)
        return false;
    TextNewID = QString::number(target);
    Load_From_DB();
    if (!notRebuilt.isEmpty()) {
        QStringList ids;
        for (int32_t m : std::as_const(notRebuilt))
            ids << QString::number(m);
        tell(kNotRebuilt, QStringLiteral(" ") + ids.join(QStringLiteral(", ")));
    }
    return true;
}

}  // namespace vx::offers

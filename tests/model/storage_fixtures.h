#pragma once
// A work database and an offers database in a temporary folder, the
// settings, a recording display and the storage context over them; and
// dumps of whole tables, so a test can say "unchanged, row for row".

#include "database/structure_source.h"
#include "common/user_settings.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "support/demo_offer.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vx::model {
inline void PrintTo(const OfferRecord& r, std::ostream* os)
{
    *os << r.Client_name.toStdString() << ' ' << r.Offerta_cr_year << '-' << r.Offerta_cr_month << '-'
        << r.Offerta_cr_day << " moddate=" << r.moddate.toStdString() << " cam=" << r.Comment_add_money.toStdString()
        << " am=" << r.Add_money << " formula=" << r.Formula.toStdString() << " comment=" << r.comment.toStdString()
        << " earnest=" << r.Offerta_Earnest << " corr=" << r.Offerta_PriceCorrPr
        << " out=" << r.Offerta_OutAditionalAccessories;
}
// The fields that differ from a default record, so a failing comparison names them.
inline void PrintTo(const ModuleRecord& r, std::ostream* os)
{
    const ModuleRecord none;
    for (const auto* table : {&moduleRecordColumns(), &moduleRecordKeys()})
        for (const auto& f : *table)
            if (f.get(r) != f.get(none))
                *os << f.name << '=' << f.get(r).toString().toStdString() << ' ';
    *os << "crdate=" << r.crdate.toStdString() << " moddate=" << r.moddate.toStdString();
}
}  // namespace vx::model

namespace vx::test {

class RecordingDisplay : public model::ModuleDisplay {
public:
    QSizeF area{1000, 600};
    QString caption;
    QMap<int, QString> panels;
    int picture = 0;
    QList<int> enabled;
    QSizeF drawingArea() const override { return area; }
    void setDrawCaption(const QString& t) override { caption = t; }
    void setStatusText(int panel, const QString& t) override { panels[panel] = t; }
    void setDimensionPicture(int p) override { picture = p; }
    void enableStatusPanel(int panel) override { enabled << panel; }
};

// Every row of a table (or query) as text, in a fixed order, Null told
// apart from empty text.
using Rows = std::vector<std::string>;

inline Rows dumpRows(db::Database& d, const QString& sql, const QVariantList& params = {})
{
    Rows out;
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot, params);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            cells << rs->fieldName(i) + u'=' +
                         (v.isNull() ? QStringLiteral("<Null>")
                                     : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                        : v.toString());
        }
        out.push_back(cells.join(u'|').toStdString());
    }
    return out;
}

struct StorageFixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> work;
    std::unique_ptr<db::Database> offers;
    settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    common::UserSettings settings{store, nullptr};
    RecordingDisplay display;
    QList<model::LogLine> lines;
    QDateTime clock = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0));
    model::StorageContext ctx;
    model::ModuleSession s;

    StorageFixture()
        : work(makeDb(database::DbKind::Work, QStringLiteral("Zova2017.mdb"))),
          offers(makeDb(database::DbKind::Offers, QStringLiteral("Offers.mdb"))),
          ctx{*work, offers.get(), settings, {}, {}, {}, &display, {}, {}, false, {}}
    {
        ctx.log = [this](const model::LogLine& l) { lines << l; };
        ctx.langText = [](const QString& w, int n) -> QString { return QStringLiteral("[%1 %2]").arg(w).arg(n); };
        ctx.now = [this] { return clock; };
    }

    std::unique_ptr<db::Database> makeDb(database::DbKind kind, const QString& name)
    {
        const QString path = dir.filePath(name);
        database::createEmptyDatabase(kind, path);
        return db::Database::open(path);
    }

    // The module becomes the open one: its rows in Working_table, its record
    // and the demo offer in memory.
    void openInMemory(const DemoModule& m, const DemoOffer& o)
    {
        model::saveWorkingTable(*work, m.construction);
        s.record = m.record;
        s.offer = o.offer;
        s.scheme = o.scheme;
    }

    // (Its own query text: a statement cached before a column was added may
    // still give the old columns on its first use after.)
    Rows workingRows() { return dumpRows(*work, QStringLiteral("SELECT * FROM Working_table ORDER BY Id ASC")); }
    // Main's rows of a module, without the two id columns.
    Rows mainRows(int32_t offerId, int32_t modulId)
    {
        Rows rows = dumpRows(*offers, QStringLiteral("SELECT * FROM Main WHERE Offerta_id = ? AND Modul_id = ? ORDER BY Id"),
                                    {offerId, modulId});
        for (std::string& r : rows)
            r = QString::fromStdString(r).section(u'|', 2).toStdString();
        return rows;
    }
    // Everything the offers database holds that storage writes.
    Rows offersState()
    {
        Rows all;
        for (const char* t : {"Main", "Modul_propertis", "Offerta_propertis", "AddCostsList"})
            for (auto& r : dumpRows(*offers, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QString::fromLatin1(t))))
                all.push_back(std::string(t) + "|" + r);
        return all;
    }
    Rows recoveryState()
    {
        Rows all = dumpRows(*work, QStringLiteral("SELECT * FROM Modul_propertis"));
        for (auto& r : dumpRows(*work, QStringLiteral("SELECT * FROM Offerta_propertis")))
            all.push_back(r);
        return all;
    }
    void addCost(int32_t offerId, int32_t modulId, const QString& id)
    {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price) VALUES (?, ?, ?, 10)"),
                        {offerId, modulId, id});
    }
    bool logged(const QString& start) const
    {
        for (const auto& l : lines)
            if (l.text.startsWith(start))
                return true;
        return false;
    }
};

}  // namespace vx::test

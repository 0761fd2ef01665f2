#pragma once
// The program's offers database with two stored offers (41: three modules
// with extra charges; 42: one bare module), a program folder with the empty
// offers database in Util and an archive folder, and dumps of one offer that
// ignore column order and the numbering of extra charges.

#include "offer_fixtures.h"

#include "common/program_state.h"
#include "database/structure_source.h"
#include "database/upgrade_services.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>

namespace vx::test {

// One offer's rows of the four tables, each row's cells sorted by column
// name, without the offer number and without the charges' own numbering.
inline Rows offerDump(db::Database& d, int32_t offerId)
{
    struct T {
        const char* table;
        const char* column;
        const char* order;
    };
    static const T tables[] = {{"Offerta_propertis", "Offerta_id", "Offerta_id"},
                               {"Modul_propertis", "Offerta_id", "Modul_id"},
                               {"Main", "Offerta_id", "Modul_id, Id"},
                               {"AddCostsList", "offerid", "modulid, id"}};
    Rows out;
    for (const T& t : tables) {
        auto rs = d.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                                      .arg(QLatin1String(t.table), QLatin1String(t.column), QLatin1String(t.order)),
                                  db::RecordsetType::Snapshot, {offerId});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QString name = rs->fieldName(i);
                if (name.compare(QLatin1String(t.column), Qt::CaseInsensitive) == 0 || name == QLatin1String("idx"))
                    continue;
                const QVariant v = rs->value(i);
                cells << name + u'=' + (v.isNull() ? QStringLiteral("<Null>") : v.toString());
            }
            std::sort(cells.begin(), cells.end());
            out.push_back(std::string(t.table) + '|' + cells.join(u'|').toStdString());
        }
    }
    return out;
}

inline int offerRowCount(db::Database& d, int32_t offerId)
{
    int n = 0;
    for (const char* q : {"SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?",
                          "SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?",
                          "SELECT COUNT(*) FROM Main WHERE Offerta_id = ?",
                          "SELECT COUNT(*) FROM AddCostsList WHERE offerid = ?"})
        n += d.scalar(QString::fromLatin1(q), {offerId}).toInt();
    return n;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ExchangeFixture : OfferFixture {
    common::ProgramState state;
    ui::ScriptedDialogs dialogs;
    database::UpgradeServices upgrade;
    QStringList logged;  // every line, with its code after a '#'
    QList<int> answers;  // queued answers of the logged questions; empty: OK
    QStringList asked;

    ExchangeFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Util"));
        QDir(dir.path()).mkpath(QStringLiteral("Archive"));
        database::createEmptyDatabase(database::DbKind::Offers, dir.filePath(QStringLiteral("Util/Offers.tmp")));
        state.ProgramFolder = dir.path();
        state.OffersDbPath = offers->path();
        state.Archive.ArchivePath = dir.filePath(QStringLiteral("Archive"));
        state.clock = [this] { return clock; };
        upgrade.dialogs = &dialogs;
        upgrade.now = [this] { return clock; };

        const DemoOffer o = demoOffer();
        for (const DemoModule& m : o.modules) {
            openInMemory(m, o);
            EXPECT_TRUE(model::Modul_save(ctx, s));
        }
        addCost(41, 0, QStringLiteral("delivery"));
        addCost(41, 1, QStringLiteral("mounting"));
        addCost(41, 2, QStringLiteral("sill work"));
        const DemoModule bare = bareModule(42, 1);
        openInMemory(bare, o);
        EXPECT_TRUE(model::Modul_save(ctx, s));
    }

    QString archive(const QString& name) const { return QDir(state.Archive.ArchivePath).filePath(name); }

    bool wasLogged(const QString& text) const
    {
        return std::any_of(logged.cbegin(), logged.cend(), [&](const QString& l) { return l.contains(text); });
    }

    // A fresh empty offers database outside the archive folder.
    QString emptyOffers(const QString& name)
    {
        const QString path = dir.filePath(name);
        database::createEmptyDatabase(database::DbKind::Offers, path);
        return path;
    }
};

}  // namespace vx::test

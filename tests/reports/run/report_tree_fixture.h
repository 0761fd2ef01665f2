#pragma once
// A small offers database for the selection tree's tests, a message log to
// read the logged lines from, and a short picture of a tree's marks.

#include "common/common_fixture.h"
#include "database/structure_source.h"
#include "reports/run/report_tree.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace vx::test {

struct ReportTreeFixture : CommonFixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> offers;

    ReportTreeFixture()
    {
        const QString path = dir.filePath(QStringLiteral("Offers.mdb"));
        database::createEmptyDatabase(database::DbKind::Offers, path);
        offers = db::Database::open(path);
    }

    void addModule(int32_t offerId, int32_t modulId, const QVariant& comment = QString(),
                   const QString& variables = QString())
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, comment, Variables) "
                                       "VALUES (?, ?, ?, ?)"),
                        {offerId, modulId, comment, variables});
    }
    void addModules(int32_t offerId, std::initializer_list<int32_t> modulIds)
    {
        for (const int32_t m : modulIds)
            addModule(offerId, m);
    }
    void addOffer(int32_t offerId, const QVariant& client, int day, int month, int year,
                  const QVariant& comment = QString())
    {
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, Offerta_cr_day, "
                                       "Offerta_cr_month, Offerta_cr_year, comment) VALUES (?, ?, ?, ?, ?, ?)"),
                        {offerId, client, day, month, year, comment});
    }

    // The example offers of the tree: 12 (modules 1, 2), 15 (3, 4, 5), 21 (7).
    void addExampleOffers()
    {
        addModules(12, {1, 2});
        addModules(15, {3, 4, 5});
        addModules(21, {7});
    }

    QStringList logLines() const { return log->debugForm().lines(); }
};

// Each offer as its id, "t" when ticked, "b" when bold, and its ticked
// modules in parentheses (a bold module with "b"): "12tb(1,2) 15b(3,5) 21()".
inline QString treeMarks(const reports::ReportTree& tree)
{
    QStringList out;
    for (const int r : tree.roots()) {
        const auto& offer = tree.nodes()[r];
        QString s = QString::number(offer.id);
        if (offer.ticked)
            s += u't';
        if (offer.bold)
            s += u'b';
        if (!offer.children.isEmpty()) {
            QStringList ticked;
            for (const int c : offer.children) {
                const auto& m = tree.nodes()[c];
                if (m.ticked)
                    ticked << QString::number(m.id) + (m.bold ? QStringLiteral("b") : QString());
            }
            s += u'(' + ticked.join(u',') + u')';
        }
        out << s;
    }
    return out.join(u' ');
}

// A user's tick change on the node with that key.
inline QString tick(reports::ReportTree& tree, const char* key, bool ticked)
{
    const int node = tree.find(QString::fromLatin1(key));
    EXPECT_GE(node, 0) << key;
    return tree.userTicked(node, ticked);
}

}  // namespace vx::test

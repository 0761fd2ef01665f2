/*
 * Saves one demo module through Modul_save and compares the statinfo text stored in its row with a
 * full expected string. Catalog and glazing databases are created empty in the fixture's folder
 * and given the few rows whose texts the result should pick up. A callback set on the context
 * builds the text, so the check covers both the wording and its path into the offer database.
 */
#include "reports/offer_documents/module_extended_info.h"

#include "model/storage_fixtures.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(ModuleSaveStatinfo, IsBuiltFromTheDescription)
{
    vb::setDecimalSeparatorOverride(u'.');
    test::StorageFixture f;
    auto open = [&f](database::DbKind kind, const char* name) {
        const QString path = f.dir.filePath(QString::fromLatin1(name));
        database::createEmptyDatabase(kind, path);
        return db::Database::open(path);
    };
    auto catalog = open(database::DbKind::Catalog, "Catalog.mdb");
    auto glazing = open(database::DbKind::Glazing, "Glasses.mdb");
    catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Catalog, comment) VALUES ('F60', 'PVC system', 'Frame sixty')"));
    catalog->execute(QStringLiteral("INSERT INTO Beam (Id, Catalog, comment) VALUES ('M80', '', 'Mullion eighty')"));
    catalog->execute(QStringLiteral("INSERT INTO Sill (id, name) VALUES ('S200', 'Sill two hundred')"));
    catalog->execute(QStringLiteral("INSERT INTO Mosquito (id, name) VALUES ('NET-1', 'Frame net')"));
    glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment) VALUES ('4-16-4', 'Double glazing')"));

    const test::DemoOffer o = test::demoOffer();
    // The module with a sill, a net and a blind; its boxes are not
    // computed here, so the sizes are the corrections alone.
    const test::DemoModule& m = o.modules[2];
    f.openInMemory(m, o);
    // The callback borrows catalog, glazing and the fixture by reference or raw pointer, so they
    // must stay alive until Modul_save has returned.
    f.ctx.extendedInfo = [&](const model::ModuleSession& s) {
        reports::ExtendedInfoContext x{*f.work, catalog.get(), glazing.get(), f.settings, nullptr};
        x.CurOfferId = s.CurOfferId();
        x.CurModulId = s.CurModulId();
        x.Modul_Count = s.record.Modul_Count;
        x.OfferPriceScheme = s.scheme;
        x.log = f.ctx.log;
        return reports::statinfoTexts(reports::ModuleExtendedInfo(x));
    };
    ASSERT_TRUE(model::Modul_save(f.ctx, f.s));
    const QString statinfo =
        f.offers->scalar(QStringLiteral("SELECT statinfo FROM Modul_propertis WHERE Offerta_id = 41 AND Modul_id = 3"))
            .toString();
    const QString comment = m.record.comment;
    // The module's comment comes first, then the sections. The sill prints its id S200 and not its
    // name, while the net prints its name, Frame net, and not NET-1. BL-25 has no row inserted
    // above and still appears under its code.
    EXPECT_EQ(statinfo, comment + QStringLiteral("\n[Print_Rep 272] PVC system:\n[Print_Rep 275] - PVC/RAL9016\n"
                                                 "F60 - Frame sixty\nM80 - Mullion eighty\n"
                                                 "[Print_Rep 273]: 4-16-4 - Double glazing\n"
                                                 "[Print_Rep 295]:\nS200(RAL9016)\n"
                                                 "[Print_Rep 296]:\nBL-25(WHITE) - 0 x 10\n"
                                                 "[Print_Rep 301]:\nFrame net(GREY) - 0 x 10\n"));
    EXPECT_TRUE(f.lines.isEmpty());
    vb::setDecimalSeparatorOverride(QChar());
}

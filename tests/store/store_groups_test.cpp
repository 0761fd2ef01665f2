// The store groups editor's logic.

#include "store_fixture.h"

#include "common/common_fixture.h"
#include "store/stock/store_groups_model.h"

namespace vx::store::test {
namespace store_groups_test {

class StoreGroupsTest : public StoreFixture {
protected:
    vx::test::CommonFixture f;
    QStringList ids(const StoreGroupsModel& m)
    {
        QStringList out;
        for (const StoreGroupRow& r : m.rows())
            out << r.Id + (r.del_flag ? QStringLiteral("*") : QString());
        return out;
    }
};

TEST_F(StoreGroupsTest, NewSaveRenameMarkAndClose)
{
    db->execute(QStringLiteral("INSERT INTO nomen (nom_N, \"Group\") VALUES ('I1', 'Glass')"));
    StoreGroupsModel m(*db, *f.log);
    // save without a chosen row adds nothing
    EXPECT_FALSE(m.Save("X", false));
    EXPECT_TRUE(ids(m).isEmpty());

    m.New();
    EXPECT_TRUE(m.Save("Glass", false));
    m.New();
    EXPECT_TRUE(m.Save("Iron", false));
    EXPECT_EQ(ids(m), (QStringList{"Glass", "Iron"}));
    EXPECT_FALSE(m.isNew());

    // save without New edits the row chosen last
    const QList<StoreGroupRow> rows = m.rows();
    ASSERT_TRUE(m.select(rows[0].bookmark).has_value());
    EXPECT_TRUE(m.Save("Glazing", false));
    EXPECT_EQ(ids(m), (QStringList{"Glazing", "Iron"}));
    // the item keeps the old name
    EXPECT_EQ(db->scalar("SELECT \"Group\" FROM nomen").toString(), "Glass");

    // a taken name or an empty one is refused by the store, logged, not saved
    m.New();
    EXPECT_FALSE(m.Save("IRON", false));
    EXPECT_FALSE(m.Save("", false));
    EXPECT_EQ(ids(m), (QStringList{"Glazing", "Iron"}));
    EXPECT_TRUE(f.log->debugForm().lines().first().contains("Error Command_save_Click - "));

    // mark and unmark before closing keeps it; a marked one goes on close
    m.select(rows[1].bookmark);
    EXPECT_TRUE(m.Save("Iron", true));
    EXPECT_TRUE(m.Save("Iron", false));
    m.select(rows[0].bookmark);
    EXPECT_TRUE(m.Save("Glazing", true));
    m.New();
    EXPECT_TRUE(m.Save("Born marked", true));
    EXPECT_EQ(ids(m), (QStringList{"Glazing*", "Iron", "Born marked*"}));
    EXPECT_TRUE(m.closeWindow());
    EXPECT_EQ(ids(StoreGroupsModel(*db, *f.log)), QStringList{"Iron"});
}

}  // namespace store_groups_test
}  // namespace vx::store::test

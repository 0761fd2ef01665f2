// The accessory window opened from the Catalog menu, beside the windows whose
// rows its lists offer.

#include "workstation_fixture.h"

#include "catalogue/Table_Accessories_Form.h"
#include "platform/db/database.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

namespace vx::shell::test {
namespace {

using vx::catalogue::CatalogueEditorWindow;
using vx::catalogue::Table_Accessories_Form;

class AccessoryWindow : public WorkstationFixture {};

// A scrap group saved in its own window while the accessories are open is
// offered by the Refuse list once a sort button has read the lists again.
TEST_F(AccessoryWindow, ASortButtonOffersTheScrapGroupsSavedMeanwhile)
{
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Accessor")});
    auto* accessories = child<Table_Accessories_Form>("Table_Accessories_Form");
    ASSERT_NE(accessories, nullptr);
    auto* refuse = accessories->findChild<QComboBox*>(QStringLiteral("DBCombo3"));
    ASSERT_NE(refuse, nullptr);
    const struct {
        const char* group;
        int sortButton;
    } cases[] = {{"SCRAP-7", 1}, {"SCRAP-3", 0}};
    for (const auto& c : cases) {
        const QString group = QLatin1String(c.group);
        choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Brak_Group")});
        auto* scrap = child<CatalogueEditorWindow>("Adm_Brak_Group_Form");
        ASSERT_NE(scrap, nullptr);
        desktopClick(scrap->Command_new());
        type(scrap->findChild<QLineEdit*>(QStringLiteral("Text(0)")), group);
        type(scrap->findChild<QLineEdit*>(QStringLiteral("Text(1)")), QStringLiteral("2,5"));
        desktopClick(scrap->Command_Save());
        ASSERT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT Brak FROM Brak_group WHERE Id = ?"), {group}),
                  2.5);
        EXPECT_EQ(refuse->findText(group), -1) << "listed before the lists were read again";
        accessories->activateWindow();
        desktopClick(accessories->Option1(c.sortButton));
        EXPECT_GE(refuse->findText(group), 0) << c.group;
    }
}


// A sort button whose reading of the catalogue fails says so with its own
// line, naming the sort and not the row change, for both lists it reads.
TEST_F(AccessoryWindow, AFailedSortIsReportedAsTheSorts)
{
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Accessor")});
    auto* accessories = child<Table_Accessories_Form>("Table_Accessories_Form");
    ASSERT_NE(accessories, nullptr);
    const struct {
        const char* away;  // the table taken from the catalogue
        int sortButton;
    } cases[] = {{"Accessories", 1}, {"Brak_group", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        db::Database& db = *program->state().CatalogDb;
        db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO moved_away").arg(QLatin1String(c.away)));
        const qsizetype before = logged().size();
        accessories->activateWindow();
        desktopClick(accessories->Option1(c.sortButton));
        const QStringList lines = loggedSince(before);
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("Error  Table_Accessories_Form  Option1_Click  - ")))
            << lines.first().toStdString();
        db.execute(QStringLiteral("ALTER TABLE moved_away RENAME TO %1").arg(QLatin1String(c.away)));
    }
}

}  // namespace
}  // namespace vx::shell::test

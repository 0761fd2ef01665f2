// The accessory window opened from the Catalog menu, beside the windows whose
// rows its lists offer.

#include "workstation_fixture.h"

#include "catalogue/Table_Accessories_Form.h"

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

}  // namespace
}  // namespace vx::shell::test

#include "shell/main_form_model.h"
#include "shell_fakes.h"

#include <gtest/gtest.h>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

// The menu tree as the window's design has it: one item a line, indented
// one blank per level; name|caption|message ("-" none)|flags (h hidden,
// c checked); "---" a separator ("---|h" a hidden one).
const char* const kExpectedTree = R"(mnu_modul|Module|1
 mnu_New_Modul|New|2
 mnu_Modul_Open|Open|3
 mnu_Modul_Save|Save|4
 mnu_Modul_Save_as|Save as|5
 mnu_Modul_Del|Delete|6
 mnu_Modul_Prototype|Prototype|7
 ---
 mnu_Modul_dim|Dimensions|8
 mnu_Modul_corr|Corrections|9
 mnu_Modul_Propertis|Price|10
 mnu_Modul_print|Export Scheme|11
  mnu_modul_brief_scheme|Brief schem|109
  mnu_Modul_print1|Export Scheme|20
  SchemeObjectsDescription|Objects Description|99
 mnu_Modul_Tree_browse|Tree|12
 ---
 mnuModuleLoadOperations|Load Operations|150
 MnuModulDrawOperations|Draw Operations|151
mnu_Offerta|Offert|13
 mnu_Offerta_Propertis|Price|14
 ---
 Generate2|Order|25
 ---
 mnu_Print_Offerta|Export to Word|15
  mnu_offer_exportOffer|Offer|18
   mnu_Offer_export1|Offer|18
   mnu_Offer_export2|Offer details|99
   mnu_offer_printOferPrice|Offer Details Price|153
   mnu_Offer_export3|Offer details +|140
  mnu_offer_exportPrice|Price|19
  mnu_shemaN|Shema|20
   mnu_sheme_brief|Brief|109
   mnu_offer_exportScheme|Scheme|20
   OfferSchemeObjectsDescription|Details|99
  ---
  mnu_offer_copmare|Compare offers|114
 ---
 mnu_Oferta_SaveAs|Save Offer as...|113
 ---
 mnuDXF_Export|Export to AutoCad|17
 ---
 mnu_Oferta_Inport|Import/Export|16
 mnuOfferGenFromFile|GenFromFile|110
mnuGene|Reports|21
 mnuGen|Generate|22
 mnuOptima|Optimization|23
 ---
 mnu_ExtendedPrice|Extended Price|142
 ---
 Mnu_OptimizationList|Optimization List|101
Sclad|Store|24
 Nomenclatura|Stocks|26
 ---
 In_Docs|Input Documents|27
 Out_Docs|Output Documents|28
 ---
 Sclad_Groups|Stocks Groups|50
 mnu_Store_Export|Import/Export|29
 ---
 mnu_Store_Reports|Stock movements|132
mnu_profiles|Catalog|30
 mnu_Beam|Beam|31
 mnu_Frame|Frame|32
 mnu_Wing|Wing|33
 ---
 mnu_Accessor|Accessorie|34
 mnuMaster_Accessor|Assembly|35
 ---
 mnuStandarts|Standard|42
 ---
 mnuCatalogueSill|Sill|133
 mnu_Catalogue_Blinds|Blinds|134
 mnu_Catalogue_Mosquito|Mosquito Net|137
 ---
 mnuCatalogGroup|Group|48
 mnu_Brak_Group|Refuse Group|49
 mnuCatalogGroup2|Group2|152
 mnu_Catalog_Color|Types Color|37
 ---
 mnu_catalog_updatePrice|Update Prices|94
 mnu_expCatPrices|Export Prices|97
 mnu_catalogue_ExtpotTxtS|Export TXTs|-
 mnu_catalog_ImportTxt|Import Txt|-
 mnu_DR|Duplicate Records|47
 mnu_catalog_TestDatabases|TestDatabases|36
 mnu_catalogue_changeID|Change ID in reports|131
 mnuReplace|Replace|-
mnu_Glasses|Glass-pack|38
 mnu_Gl_packed|Glass-pack|39
 mnu_Gl_packed_Glass|Glasses|40
 ---|h
 mnu_Glas_Brak_groups|Refuse Groups|41|h
mnuStandart|Admin|44
 mnu_Options|Options|45
 mnuStandartPrice|Price|43
 mnu_Money|Currency|46
 mnuAdmin_AddCosts|Additional Costs|141
 mnu_admin_ConstructionTest|Construction test|143
 mnu_Admin_ErrorLog|Error Log|144
 mnuAdminRestore|Restore Settings|146
 mnu_addPDF|Add PDF Help|56|h
 mnu_Admin_MachineOperations|Machine Operations|147|h
mnu_Window|Window|52
 mnu_Draw|Draw|53
 mnu_Message|Message|54
 mnuAdd_obj|Tools|55
 mnuWindowInfo|Construction Information|-|c
 mnuObkovSelect|Hardware - select|100|h
mnu_help|Help|117
 mnu_help_manual|Help-pdf|119
 mnu_help_website|Zelmar web site|127
 mnuAdmin_ZelmarSupport|Zelmar Support|-
 ---
 mnu_about|About|57
mnu_exit|Exit|-
)";

// The model's tree written in the same form, by walking it from the menu bar.
void writeTree(const MainMenuModel& m, const QString& parent, int depth, QStringList& out)
{
    // children() gives separators as empty names, so walk the items for them.
    for (const MainMenuModel::Item& it : m.items()) {
        if (it.parent != parent)
            continue;
        QString line = QString(depth, QLatin1Char(' '));
        if (it.separator) {
            line += QStringLiteral("---");
            if (!it.visible)
                line += QStringLiteral("|h");
            out.append(line);
            continue;
        }
        line += it.name + QLatin1Char('|') + it.designCaption + QLatin1Char('|')
                + (it.msgNumber > 0 ? QString::number(it.msgNumber) : QStringLiteral("-"));
        QString flags;
        if (!it.visible)
            flags += QLatin1Char('h');
        if (it.checked)
            flags += QLatin1Char('c');
        if (!flags.isEmpty())
            line += QLatin1Char('|') + flags;
        out.append(line);
        writeTree(m, it.name, depth + 1, out);
    }
}

TEST(MenuMnemonics, EachCaptionGetsALetterOfItsMenu)
{
    const struct {
        QStringList captions;
        QStringList shown;
    } cases[] = {
        // First letters, then the first free letter that begins a word, then any free one.
        {{"New", "Open", "Save", "Save as"}, {"&New", "&Open", "&Save", "Save &as"}},
        {{"Offer", "Offer details", "Offer details +"}, {"&Offer", "Offer &details", "O&ffer details +"}},
        // A caption's own mnemonic stays and its letter is taken first.
        {{"Price", "&Print"}, {"P&rice", "&Print"}},
        // "&&" is a plain ampersand; a lone "&" marks nothing and is shown as it is.
        {{"Import & Export", "A&&B"}, {"&Import && Export", "&A&&B"}},
        // Every letter taken: the first one is shared.
        {{"ab", "ba", "ab"}, {"&ab", "&ba", "&ab"}},
        // Separators stay empty; letters of any script.
        {{"Модул", "", "Оферта"}, {"&Модул", "", "&Оферта"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withMnemonics(c.captions), c.shown) << c.captions.join(u'|').toStdString();
        for (const QString& s : c.shown)
            if (!s.isEmpty())
                EXPECT_FALSE(mnemonicOf(s).isNull()) << s.toStdString();
    }
    EXPECT_TRUE(mnemonicOf(QStringLiteral("A&&B")).isNull());
    EXPECT_EQ(mnemonicOf(QStringLiteral("Save &As")), QLatin1Char('a'));
}

}  // namespace

TEST(MainMenu, TreeMatchesTheDesign)
{
    MainMenuModel m;
    QStringList actual;
    writeTree(m, QString(), 0, actual);
    const QStringList expected = QString::fromLatin1(kExpectedTree).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i + 1;
    // Every item of the tree is reached from the menu bar: none hangs from a missing parent.
    EXPECT_EQ(actual.size(), m.items().size());
}

TEST(MainMenu, NamesAreUniqueAndEverythingStartsEnabled)
{
    MainMenuModel m;
    QStringList names;
    for (const auto& it : m.items()) {
        EXPECT_TRUE(it.enabled) << it.name.toStdString();
        EXPECT_EQ(it.caption, it.designCaption);
        if (!it.separator) {
            EXPECT_FALSE(names.contains(it.name)) << it.name.toStdString();
            names.append(it.name);
        }
    }
    for (const QString& n : moduleMenuItems())
        EXPECT_NE(m.item(n), nullptr) << n.toStdString();
}

TEST(MainMenu, SetMenuCaptionsTakesEveryNumberedCaptionAndTheTips)
{
    Services svc;
    // Every number has its own text except 4 (no row) and 19 (a failing look-up).
    const MainMenuModel design;
    for (const auto& it : design.items())
        if (it.msgNumber > 0 && it.msgNumber != 4)
            svc.lang.texts.insert(it.msgNumber, QStringLiteral("T%1").arg(it.msgNumber));
    for (int n : {103, 104, 105, 106, 107, 108, 136})
        svc.lang.texts.insert(n, QStringLiteral("Tip%1").arg(n));
    svc.lang.throwing = {19, 139};

    PlainShellState state;
    MainFormModel model(MainFormPeers{&state}, svc.make());
    model.SetMenuCaptions();
    const MainMenuModel& m = model.menu();

    EXPECT_EQ(m.item(QStringLiteral("mnu_Modul_Save"))->caption, QString());       // no row: empty
    EXPECT_EQ(m.item(QStringLiteral("mnu_offer_exportPrice"))->caption, QStringLiteral("Price"));  // failed: kept
    EXPECT_EQ(m.item(QStringLiteral("mnu_Modul_Save_as"))->caption, QStringLiteral("T5"));         // the next still runs
    EXPECT_EQ(m.item(QStringLiteral("mnu_offer_exportOffer"))->caption, QStringLiteral("T18"));
    EXPECT_EQ(m.item(QStringLiteral("mnu_Offer_export1"))->caption, QStringLiteral("T18"));
    // Items without a number keep the design caption whatever the language.
    for (const char* n : {"mnu_exit", "mnuWindowInfo", "mnuReplace", "mnu_catalog_ImportTxt",
                          "mnu_catalogue_ExtpotTxtS", "mnuAdmin_ZelmarSupport"}) {
        const auto* it = m.item(QString::fromLatin1(n));
        EXPECT_EQ(it->caption, it->designCaption) << n;
    }

    const StatusBarTopModel& top = model.statusBarTop();
    const std::pair<int, const char*> tips[] = {{4, "Tip103"}, {5, "Tip104"}, {6, "Tip105"}, {7, "Tip107"},
                                                {8, "Tip106"}, {9, "Tip108"}, {14, "Tip136"}};
    for (const auto& [panel, tip] : tips)
        EXPECT_EQ(top.panel(panel).toolTip, QString::fromLatin1(tip)) << panel;
    EXPECT_EQ(top.panel(15).toolTip, QString());   // its look-up failed: unchanged
    for (int p : {1, 2, 3, 10, 11, 12, 13, 16})
        EXPECT_EQ(top.panel(p).toolTip, QString()) << p;
}

TEST(MainMenu, CommandsWithoutAHandlerCannotBeChosen)
{
    PlainShellState state;
    MainFormModel model(MainFormPeers{&state}, CommonServices());
    const QString save = QStringLiteral("mnu_Modul_Save");
    EXPECT_FALSE(model.canChoose(save));
    EXPECT_TRUE(model.canChoose(QStringLiteral("mnu_modul")));        // a menu opens
    EXPECT_TRUE(model.canChoose(QStringLiteral("mnu_Modul_corr")));   // has no command at all

    int runs = 0;
    model.setMenuCommand(save, [&] { ++runs; });
    EXPECT_TRUE(model.canChoose(save));
    model.runMenuCommand(save);
    EXPECT_EQ(runs, 1);

    // An error that escapes a handler is logged under the handler's name.
    Services svc;
    model.setServices(svc.make());
    model.setMenuCommand(QStringLiteral("mnu_Frame"), [] { throw std::runtime_error("no window"); });
    model.runMenuCommand(QStringLiteral("mnu_Frame"));
    ASSERT_EQ(svc.log.size(), 1);
    EXPECT_EQ(svc.log[0].message, QStringLiteral("Error mnu_Frame_Click"));

    // A disabled item neither shows as choosable nor runs.
    model.menu().setEnabled(save, false);
    EXPECT_FALSE(model.canChoose(save));
    model.runMenuCommand(save);
    EXPECT_EQ(runs, 1);
}

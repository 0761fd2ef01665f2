#include "shell/main_menu.h"

namespace vx::shell {

namespace {

using F = MenuItemDef;
constexpr unsigned Sep = F::Separator;
constexpr unsigned Hid = F::Hidden;

}  // namespace

const QList<MenuItemDef>& mainMenuDefinition()
{
    static const QList<MenuItemDef> defs = {
        // Module
        {"mnu_modul", "", "Module", 1, 0},
        {"mnu_New_Modul", "mnu_modul", "New", 2, 0},
        {"mnu_Modul_Open", "mnu_modul", "Open", 3, 0},
        {"mnu_Modul_Save", "mnu_modul", "Save", 4, 0},
        {"mnu_Modul_Save_as", "mnu_modul", "Save as", 5, 0},
        {"mnu_Modul_Del", "mnu_modul", "Delete", 6, 0},
        {"mnu_Modul_Prototype", "mnu_modul", "Prototype", 7, 0},
        {"", "mnu_modul", "", 0, Sep},
        {"mnu_Modul_dim", "mnu_modul", "Dimensions", 8, 0},
        {"mnu_Modul_corr", "mnu_modul", "Corrections", 9, F::NoCommand},
        {"mnu_Modul_Propertis", "mnu_modul", "Price", 10, 0},
        {"mnu_Modul_print", "mnu_modul", "Export Scheme", 11, 0},
        {"mnu_modul_brief_scheme", "mnu_Modul_print", "Brief schem", 109, 0},
        {"mnu_Modul_print1", "mnu_Modul_print", "Export Scheme", 20, 0},
        {"SchemeObjectsDescription", "mnu_Modul_print", "Objects Description", 99, 0},
        {"mnu_Modul_Tree_browse", "mnu_modul", "Tree", 12, 0},
        {"", "mnu_modul", "", 0, Sep},
        {"mnuModuleLoadOperations", "mnu_modul", "Load Operations", 150, 0},
        {"MnuModulDrawOperations", "mnu_modul", "Draw Operations", 151, 0},

        // Offert
        {"mnu_Offerta", "", "Offert", 13, 0},
        {"mnu_Offerta_Propertis", "mnu_Offerta", "Price", 14, 0},
        {"", "mnu_Offerta", "", 0, Sep},
        {"Generate2", "mnu_Offerta", "Order", 25, 0},
        {"", "mnu_Offerta", "", 0, Sep},
        {"mnu_Print_Offerta", "mnu_Offerta", "Export to Word", 15, 0},
        {"mnu_offer_exportOffer", "mnu_Print_Offerta", "Offer", 18, 0},
        {"mnu_Offer_export1", "mnu_offer_exportOffer", "Offer", 18, 0},
        {"mnu_Offer_export2", "mnu_offer_exportOffer", "Offer details", 99, 0},
        {"mnu_offer_printOferPrice", "mnu_offer_exportOffer", "Offer Details Price", 153, 0},
        {"mnu_Offer_export3", "mnu_offer_exportOffer", "Offer details +", 140, 0},
        {"mnu_offer_exportPrice", "mnu_Print_Offerta", "Price", 19, 0},
        {"mnu_shemaN", "mnu_Print_Offerta", "Shema", 20, 0},
        {"mnu_sheme_brief", "mnu_shemaN", "Brief", 109, 0},
        {"mnu_offer_exportScheme", "mnu_shemaN", "Scheme", 20, 0},
        {"OfferSchemeObjectsDescription", "mnu_shemaN", "Details", 99, 0},
        {"", "mnu_Print_Offerta", "", 0, Sep},
        {"mnu_offer_copmare", "mnu_Print_Offerta", "Compare offers", 114, 0},
        {"", "mnu_Offerta", "", 0, Sep},
        {"mnu_Oferta_SaveAs", "mnu_Offerta", "Save Offer as...", 113, 0},
        {"", "mnu_Offerta", "", 0, Sep},
        {"mnuDXF_Export", "mnu_Offerta", "Export to AutoCad", 17, 0},
        {"", "mnu_Offerta", "", 0, Sep},
        {"mnu_Oferta_Inport", "mnu_Offerta", "Import/Export", 16, 0},
        {"mnuOfferGenFromFile", "mnu_Offerta", "GenFromFile", 110, 0},

        // Reports
        {"mnuGene", "", "Reports", 21, 0},
        {"mnuGen", "mnuGene", "Generate", 22, 0},
        {"mnuOptima", "mnuGene", "Optimization", 23, 0},
        {"", "mnuGene", "", 0, Sep},
        {"mnu_ExtendedPrice", "mnuGene", "Extended Price", 142, 0},
        {"", "mnuGene", "", 0, Sep},
        {"Mnu_OptimizationList", "mnuGene", "Optimization List", 101, 0},

        // Store
        {"Sclad", "", "Store", 24, 0},
        {"Nomenclatura", "Sclad", "Stocks", 26, 0},
        {"", "Sclad", "", 0, Sep},
        {"In_Docs", "Sclad", "Input Documents", 27, 0},
        {"Out_Docs", "Sclad", "Output Documents", 28, 0},
        {"", "Sclad", "", 0, Sep},
        {"Sclad_Groups", "Sclad", "Stocks Groups", 50, 0},
        {"mnu_Store_Export", "Sclad", "Import/Export", 29, 0},
        {"", "Sclad", "", 0, Sep},
        {"mnu_Store_Reports", "Sclad", "Stock movements", 132, 0},

        // Catalog
        {"mnu_profiles", "", "Catalog", 30, 0},
        {"mnu_Beam", "mnu_profiles", "Beam", 31, 0},
        {"mnu_Frame", "mnu_profiles", "Frame", 32, 0},
        {"mnu_Wing", "mnu_profiles", "Wing", 33, 0},
        {"", "mnu_profiles", "", 0, Sep},
        {"mnu_Accessor", "mnu_profiles", "Accessorie", 34, 0},
        {"mnuMaster_Accessor", "mnu_profiles", "Assembly", 35, 0},
        {"", "mnu_profiles", "", 0, Sep},
        {"mnuStandarts", "mnu_profiles", "Standard", 42, 0},
        {"", "mnu_profiles", "", 0, Sep},
        {"mnuCatalogueSill", "mnu_profiles", "Sill", 133, 0},
        {"mnu_Catalogue_Blinds", "mnu_profiles", "Blinds", 134, 0},
        {"mnu_Catalogue_Mosquito", "mnu_profiles", "Mosquito Net", 137, 0},
        {"", "mnu_profiles", "", 0, Sep},
        {"mnuCatalogGroup", "mnu_profiles", "Group", 48, 0},
        {"mnu_Brak_Group", "mnu_profiles", "Refuse Group", 49, 0},
        {"mnuCatalogGroup2", "mnu_profiles", "Group2", 152, 0},
        {"mnu_Catalog_Color", "mnu_profiles", "Types Color", 37, 0},
        {"", "mnu_profiles", "", 0, Sep},
        {"mnu_catalog_updatePrice", "mnu_profiles", "Update Prices", 94, 0},
        {"mnu_expCatPrices", "mnu_profiles", "Export Prices", 97, 0},
        {"mnu_catalogue_ExtpotTxtS", "mnu_profiles", "Export TXTs", 0, 0},
        {"mnu_catalog_ImportTxt", "mnu_profiles", "Import Txt", 0, 0},
        {"mnu_DR", "mnu_profiles", "Duplicate Records", 47, 0},
        {"mnu_catalog_TestDatabases", "mnu_profiles", "TestDatabases", 36, 0},
        {"mnu_catalogue_changeID", "mnu_profiles", "Change ID in reports", 131, 0},
        {"mnuReplace", "mnu_profiles", "Replace", 0, 0},

        // Glass-pack
        {"mnu_Glasses", "", "Glass-pack", 38, 0},
        {"mnu_Gl_packed", "mnu_Glasses", "Glass-pack", 39, 0},
        {"mnu_Gl_packed_Glass", "mnu_Glasses", "Glasses", 40, 0},
        {"", "mnu_Glasses", "", 0, Sep | Hid},
        {"mnu_Glas_Brak_groups", "mnu_Glasses", "Refuse Groups", 41, Hid},

        // Admin
        {"mnuStandart", "", "Admin", 44, 0},
        {"mnu_Options", "mnuStandart", "Options", 45, 0},
        {"mnuStandartPrice", "mnuStandart", "Price", 43, 0},
        {"mnu_Money", "mnuStandart", "Currency", 46, 0},
        {"mnuAdmin_AddCosts", "mnuStandart", "Additional Costs", 141, 0},
        {"mnu_admin_ConstructionTest", "mnuStandart", "Construction test", 143, 0},
        {"mnu_Admin_ErrorLog", "mnuStandart", "Error Log", 144, 0},
        {"mnuAdminRestore", "mnuStandart", "Restore Settings", 146, 0},
        {"mnu_addPDF", "mnuStandart", "Add PDF Help", 56, Hid | F::NoCommand},
        {"mnu_Admin_MachineOperations", "mnuStandart", "Machine Operations", 147, Hid},

        // Window
        {"mnu_Window", "", "Window", 52, 0},
        {"mnu_Draw", "mnu_Window", "Draw", 53, 0},
        {"mnu_Message", "mnu_Window", "Message", 54, 0},
        {"mnuAdd_obj", "mnu_Window", "Tools", 55, 0},
        {"mnuWindowInfo", "mnu_Window", "Construction Information", 0, F::Checked},
        {"mnuObkovSelect", "mnu_Window", "Hardware - select", 100, Hid},

        // Help
        {"mnu_help", "", "Help", 117, 0},
        {"mnu_help_manual", "mnu_help", "Help-pdf", 119, 0},
        {"mnu_help_website", "mnu_help", "Zelmar web site", 127, 0},
        {"mnuAdmin_ZelmarSupport", "mnu_help", "Zelmar Support", 0, 0},
        {"", "mnu_help", "", 0, Sep},
        {"mnu_about", "mnu_help", "About", 57, 0},

        // A command on the menu bar itself.
        {"mnu_exit", "", "Exit", 0, 0},
    };
    return defs;
}

const QStringList& moduleMenuItems()
{
    static const QStringList names = {
        QStringLiteral("mnu_Modul_Save"),
        QStringLiteral("mnu_Modul_Save_as"),
        QStringLiteral("mnu_Modul_Del"),
        QStringLiteral("mnu_Modul_dim"),
        QStringLiteral("mnu_Modul_corr"),
        QStringLiteral("mnu_Modul_Propertis"),
        QStringLiteral("mnu_Modul_Tree_browse"),
        QStringLiteral("SchemeObjectsDescription"),
        QStringLiteral("mnu_Modul_print1"),
        QStringLiteral("mnu_modul_brief_scheme"),
        QStringLiteral("mnu_Offerta_Propertis"),
        QStringLiteral("mnuDXF_Export"),
        QStringLiteral("mnu_Oferta_SaveAs"),
        QStringLiteral("mnu_offer_exportPrice"),
        QStringLiteral("mnu_offer_exportScheme"),
        QStringLiteral("OfferSchemeObjectsDescription"),
        QStringLiteral("mnu_Offer_export1"),
        QStringLiteral("mnu_Offer_export2"),
        QStringLiteral("mnu_Offer_export3"),
        QStringLiteral("mnu_sheme_brief"),
        QStringLiteral("mnuModuleLoadOperations"),
        QStringLiteral("MnuModulDrawOperations"),
    };
    return names;
}

QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        const QChar next = caption.at(i + 1);
        if (next == QLatin1Char('&')) {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        if (next.isLetterOrNumber())
            return next.toLower();
    }
    return QChar();
}

QStringList withMnemonics(const QStringList& captions)
{
    QStringList shown = captions;
    QList<QChar> used;
    QList<bool> done(captions.size(), false);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QChar own = mnemonicOf(captions.at(i));
        if (!own.isNull()) {
            used << own;
            done[i] = true;
        }
    }
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (done.at(i) || captions.at(i).isEmpty())
            continue;
        // Ampersands that mark nothing are shown as they are.
        QString text;
        const QString& caption = captions.at(i);
        for (qsizetype at = 0; at < caption.size(); ++at) {
            text += caption.at(at);
            if (caption.at(at) != QLatin1Char('&'))
                continue;
            if (at + 1 < caption.size() && caption.at(at + 1) == QLatin1Char('&'))
                ++at;  // already a plain ampersand
            text += QLatin1Char('&');
        }
        auto free = [&](qsizetype at) {
            const QChar c = text.at(at);
            return c.isLetterOrNumber() && !used.contains(c.toLower());
        };
        qsizetype pick = -1;
        for (qsizetype at = 0; at < text.size() && pick < 0; ++at)
            if ((at == 0 || !text.at(at - 1).isLetterOrNumber()) && free(at))
                pick = at;
        for (qsizetype at = 0; at < text.size() && pick < 0; ++at)
            if (free(at))
                pick = at;
        // A long menu may have taken every letter: the first one is shared,
        // and the key moves between the items that share it.
        for (qsizetype at = 0; at < text.size() && pick < 0; ++at)
            if (text.at(at).isLetterOrNumber())
                pick = at;
        if (pick >= 0) {
            used << text.at(pick).toLower();
            text.insert(pick, QLatin1Char('&'));
        }
        shown[i] = text;
    }
    return shown;
}

QString MainMenuModel::shownCaption(const QString& name) const
{
    const Item* it = item(name);
    if (!it)
        return QString();
    // Only the items the menu shows compete for the letters.
    QStringList captions;
    qsizetype self = -1;
    for (const Item& sibling : m_items) {
        if (sibling.parent != it->parent || sibling.separator || !sibling.visible) {
            if (&sibling != it)
                continue;
        }
        if (&sibling == it)
            self = captions.size();
        captions << sibling.caption;
    }
    return withMnemonics(captions).value(self);
}

MainMenuModel::MainMenuModel()
{
    for (const MenuItemDef& d : mainMenuDefinition()) {
        Item it;
        it.name = QString::fromLatin1(d.name);
        it.parent = QString::fromLatin1(d.parent);
        it.designCaption = QString::fromLatin1(d.caption);
        it.msgNumber = d.msgNumber;
        it.separator = (d.flags & MenuItemDef::Separator) != 0;
        it.noCommand = (d.flags & MenuItemDef::NoCommand) != 0;
        it.caption = it.designCaption;
        it.visible = (d.flags & MenuItemDef::Hidden) == 0;
        it.checked = (d.flags & MenuItemDef::Checked) != 0;
        m_items.append(it);
    }
}

const MainMenuModel::Item* MainMenuModel::item(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const Item& it : m_items)
        if (it.name == name)
            return &it;
    return nullptr;
}

MainMenuModel::Item* MainMenuModel::find(const QString& name)
{
    return const_cast<Item*>(std::as_const(*this).item(name));
}

QStringList MainMenuModel::children(const QString& parent) const
{
    QStringList out;
    for (const Item& it : m_items)
        if (it.parent == parent)
            out.append(it.name);
    return out;
}

bool MainMenuModel::isSubmenu(const QString& name) const
{
    if (name.isEmpty())
        return false;
    for (const Item& it : m_items)
        if (it.parent == name)
            return true;
    return false;
}

bool MainMenuModel::setCaption(const QString& name, const QString& caption)
{
    Item* it = find(name);
    if (!it)
        return false;
    if (it->caption != caption) {
        it->caption = caption;
        changed(name);
    }
    return true;
}

bool MainMenuModel::setEnabled(const QString& name, bool enabled)
{
    Item* it = find(name);
    if (!it)
        return false;
    if (it->enabled != enabled) {
        it->enabled = enabled;
        changed(name);
    }
    return true;
}

bool MainMenuModel::setVisible(const QString& name, bool visible)
{
    Item* it = find(name);
    if (!it)
        return false;
    if (it->visible != visible) {
        it->visible = visible;
        changed(name);
    }
    return true;
}

bool MainMenuModel::setChecked(const QString& name, bool checked)
{
    Item* it = find(name);
    if (!it)
        return false;
    if (it->checked != checked) {
        it->checked = checked;
        changed(name);
    }
    return true;
}

void MainMenuModel::changed(const QString& name)
{
    if (m_listener)
        m_listener(name);
}

}  // namespace vx::shell

#include "catalogue/kits/window/kit_window_controller.h"

#include "catalogue/kits/kit_cell_price.h"
#include "catalogue/kits/kit_exchange.h"
#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "standards/options_panel.h"

#include <QSet>

namespace vx::catalogue::kits {

namespace {

KitEditorBasics basicsOf(const KitWindowServices& s)
{
    return {s.state, s.log, s.langText, s.ask, s.kitsChanged, s.kitSaved, s.decimalSeparator};
}

KitEditorSetup windowSetup()
{
    KitEditorSetup setup;
    setup.formName = kKitWindowName;
    setup.textNoAddRight = kTextNoAddRight;
    setup.textNoChangeRight = kTextNoChangeRight;
    setup.textBadId = kTextBadId;
    setup.textScrapNotNumber = kTextScrapNotNumber;
    setup.textReplaceKit = kTextReplaceKit;
    return setup;
}

}  // namespace

KitWindowController::KitWindowController(KitWindowServices services, vx::db::Database& work)
    : KitEditorCore(basicsOf(services), windowSetup(), work), m_s(std::move(services))
{
    chooserWidth = 675;
    chooserTextHidden = true;
    makeGrid(gridServices());
}

KitWindowController::~KitWindowController() = default;

KitGridServices KitWindowController::gridServices()
{
    KitGridServices g = baseGridServices();
    g.makePricer = [this]() -> KitGridServices::Pricer {
        vx::common::ProgramState* st = m_s.state;
        if (!st || !st->CatalogDb)
            return {};
        auto l = std::make_shared<KitPriceLookups>(
            KitPriceLookups::read(*st->CatalogDb, st->ConfigDb.get(), st->CurrencyText));
        HwPriceContext ctx;
        ctx.decimalSeparator = m_s.decimalSeparator;
        ctx.log = m_s.log;
        ctx.langText = m_s.langText;
        return [l, ctx](double price, int by, int32_t L, int32_t H, const QString& acc) mutable -> QString {
            ctx.lookups = l.get();
            return GetHwPrice(price, by, L, H, acc, ctx);
        };
    };
    return g;
}

// ---- load and close ----

void KitWindowController::Form_Load()
{
    m_grid->New_Kit_Flag = false;
    m_grid->New_Col_Break = false;
    m_grid->New_Row_Break = false;
    try {
        if (!m_s.state || !m_s.state->CatalogDb)
            throw std::runtime_error("no catalogue");
        readLists();
        readCurrencies();
        m_opening.KitOpeningString = QStringLiteral("16");
        Fill_ImageCombo();
        if (!kitList.isEmpty())
            DBList1_MouseDown(loadedKit.isEmpty() || !kitList.contains(loadedKit, Qt::CaseInsensitive)
                                  ? kitList.first()
                                  : loadedKit);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Form_Load ") + QString::fromUtf8(e.what()));
    }
}

void KitWindowController::DBList1_MouseDown(const QString& kitName)
{
    try {
        vx::db::Database& cat = *m_s.state->CatalogDb;
        const std::optional<KitRow> kit = readKit(cat, kitName);
        if (!kit) {
            // Deleted since the list was read (by the kit import window, a
            // purge): the list follows the catalogue, the kit shown stays.
            readLists();
            return;
        }
        chooserVisible = false;
        KitGridEditor& g = *m_grid;
        g.boxes = KitBoxes();
        g.shownCellName.clear();
        delMark = false;
        rememberShown(std::nullopt);
        g.Id = kit->Kit_Name;
        Name = kit->Name;
        Catalog = kit->Catalog;
        comment = kit->comment;
        Brak_group = vb::Str(common::ValNum(kit->Brak_group), m_s.decimalSeparator);
        delMark = common::ValNum(kit->del_flag) != 0;
        const KitKeys keys = KitKeys::read(kit->Variables);
        m_opening.load(keys);
        auto blank = [&](const char* key) {
            return common::VarGet(QString::fromLatin1(key), kit->Variables).trimmed().isEmpty();
        };
        g.Use_price = blank("Use_price_flag") ? 1 : keys.Use_price_flag;
        Sprav_price = blank("Sprav_price_flag") ? g.Use_price : keys.Sprav_price_flag;
        Handle_Side = int16_t(std::clamp(keys.Handle_Side, 0, 4));
        Handle_Flag = keys.Handle_Flag != 0 ? 1 : 0;
        handleVisible = keys.WngsCount == 1;
        if (!handleVisible)
            Handle_Flag = 0;
        Handle_Flag_Click(Handle_Flag);

        m_wc.loadKit(cat, kit->Kit_Name);
        loadedKit = kit->Kit_Name;
        g.KitR_L = kit->R_L;
        g.KitR_H = kit->R_H;
        g.New_Kit_Flag = false;
        g.Init_LH_grid(g.KitR_L, g.KitR_H);
        g.Fill_LHGr();
        g.LH_Grid_MouseDown(g.LH_Cur_Row, g.LH_Cur_Col, 0);
        Fill_ImageCombo();  // the loaded kit's tab decides the items
        rememberShown(kit);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error DBList1_MouseDown ") + QString::fromUtf8(e.what()));
    }
}

void KitWindowController::Form_Unload()
{
    try {
        if (m_s.state && m_s.state->CatalogDb)
            purgeMarkedKits(*m_s.state->CatalogDb);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Form_Unload ") + QString::fromUtf8(e.what()));
    }
    if (m_s.kitsChanged)
        m_s.kitsChanged();
    if (m_s.uniformColours)
        m_s.uniformColours();
}

// ---- new kit and saves ----

void KitWindowController::Command_new_Click()
{
    if (newKit())
        m_opening.compositeTab = 0;
}

bool KitWindowController::Command_Save_Click()
{
    KitGridEditor& g = *m_grid;
    const bool saved = saveKit([&g] { g.LH_Grid_MouseDown(g.LH_Cur_Row, g.LH_Cur_Col, 1); }, {});
    if (saved && g.CheckShowPrices)
        g.Fill_LHGr();
    return saved;
}

void KitWindowController::Comimpirt2_Click()
{
    if (!granted(true)) {
        report(text(kTextNoAddRight));
        return;
    }
    try {
        if (!m_s.openCatalogueImport) {
            report(text(kTextImportMissing));
            return;
        }
        m_s.openCatalogueImport();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Comimpirt2_Click - ") + QString::fromUtf8(e.what()));
    }
}

void KitWindowController::Form_DblClick()
{
    if (m_s.openKitImportWindow)
        m_s.openKitImportWindow();
    else
        report(text(kTextImportMissing));
}

void KitWindowController::Command_export_xls_Click()
{
    try {
        if (!m_s.office || !m_s.state || !m_s.state->CatalogDb)
            throw std::runtime_error("no office settings or catalogue");
        kits::Command_export_xls_Click(*m_s.office, *m_s.state->CatalogDb);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Command_export_xls_Click - ") + QString::fromUtf8(e.what()));
    }
}

void KitWindowController::Command_import_from_xls_Click()
{
    try {
        if (!m_s.office || !m_s.state || !m_s.state->CatalogDb)
            throw std::runtime_error("no office settings or catalogue");
        const QString path = m_s.openFileName ? m_s.openFileName() : QString();
        if (path.isEmpty())
            return;
        KitImportOptions o;
        o.currencyText = m_s.state->CurrencyText;
        o.mayChange = granted(false);
        o.mayAdd = granted(true);
        o.confirm = [this](const KitImportCounts& c) {
            return m_s.ask && m_s.ask(text(kTextImportQuestion) + QStringLiteral(" %1 / %2 / %3")
                                                                       .arg(c.kitsChanged)
                                                                       .arg(c.kitsAdded)
                                                                       .arg(c.accessoriesAdded));
        };
        const KitImportResult r = kits::Command_import_from_xls_Click(*m_s.office, *m_s.state->CatalogDb, path, o);
        for (const QString& p : r.problems)
            report(p);
        if (r.refusal == QLatin1String("Change DBase"))
            report(text(kTextNoChangeRight));
        else if (r.refusal == QLatin1String("Add DBase"))
            report(text(kTextNoAddRight));
        if (r.done) {
            Form_Load();
            if (m_s.kitsChanged)
                m_s.kitsChanged();
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Table_Kits  Import_Command_Click - ") + QString::fromUtf8(e.what()));
    }
}

// ---- small handlers ----

void KitWindowController::Use_price_Click(int index)
{
    m_grid->Use_price = index;
    if (m_grid->CheckShowPrices)
        m_grid->Fill_LHGr();
}

void KitWindowController::CheckShowPrices_Click(bool checked)
{
    m_grid->CheckShowPrices = checked;
    m_grid->Fill_LHGr();
}

void KitWindowController::SSTab_Composite_Click(int tab)
{
    m_opening.compositeTab = tab == 1 ? 1 : 0;
    m_opening.highlight = 0;
    chooserVisible = false;
    Fill_ImageCombo();
}

void KitWindowController::Handle_Flag_Click(int value)
{
    Handle_Flag = value;
    if (value != 0) {
        if (Handle_Side == 0)
            Handle_Side = 1;
        handleLine = *Draw_Handle(kHandleFrame, Handle_Side);
    } else {
        handleLine = *Draw_Handle(kHandleFrame, 0);
    }
}

}  // namespace vx::catalogue::kits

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

bool isNumberOrBlank(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    QString n = t;
    n.replace(u',', u'.');
    bool ok = false;
    n.toDouble(&ok);
    return ok && t.count(u',') + t.count(u'.') <= 1;
}

}  // namespace

QString hardwareColours(const QStringList& accessoryTexts)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList list;
    for (QString rest : accessoryTexts) {
        while (!rest.isEmpty()) {
            while (rest.contains(QStringLiteral(" \r\n")))
                rest.replace(QStringLiteral(" \r\n"), crlf);
            while (rest.contains(QStringLiteral("\r\n ")))
                rest.replace(QStringLiteral("\r\n "), crlf);
            QString line;
            const qsizetype end = rest.indexOf(crlf);
            if (end < 0) {
                line = rest;
                rest.clear();
            } else {
                line = rest.left(end);
                rest = rest.mid(end + 2);
            }
            const QString trimmed = line.trimmed();
            const qsizetype at = trimmed.toUpper().indexOf(QStringLiteral("COLOR"));
            if (at < 0)
                continue;
            QString value = trimmed.mid(at + 5).trimmed();
            value = value.startsWith(u'=') ? value.mid(1) : value.mid(2);
            value = value.trimmed();
            if (value.isEmpty())
                value = QStringLiteral("White");
            if (!list.contains(value))
                list << value;
        }
    }
    return list.join(u';');
}

KitWindowController::KitWindowController(KitWindowServices services, vx::db::Database& work)
    : m_s(std::move(services)), m_wc(work), m_opening([this](const QString& names) -> QString {
          vx::db::Database* cat = m_s.state ? m_s.state->CatalogDb.get() : nullptr;
          return cat ? vx::standards::GetOpenStrFromNames(names, *cat) : QStringLiteral("16");
      })
{
    m_grid = std::make_unique<KitGridEditor>(m_wc, gridServices());
}

KitWindowController::~KitWindowController() = default;

KitGridServices KitWindowController::gridServices()
{
    KitGridServices g;
    g.log = m_s.log;
    g.text = [this](int n) -> QString { return text(n); };
    g.currencyText = m_s.state ? m_s.state->CurrencyText : QString();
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
    g.saveNewKit = [this] { Save_New_Kit(); };
    return g;
}

QString KitWindowController::text(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kKitWindowName), n) : QString();
}

void KitWindowController::report(const QString& message) const
{
    if (m_s.log)
        m_s.log(message, 0);
}

bool KitWindowController::granted(bool add) const
{
    if (!m_s.state)
        return false;
    return (add ? m_s.state->Rights.AddDBase : m_s.state->Rights.ChangeDBase) != 0;
}

void KitWindowController::readLists()
{
    kitList.clear();
    primitives.clear();
    vx::db::Database* cat = m_s.state ? m_s.state->CatalogDb.get() : nullptr;
    if (!cat)
        return;
    auto rs = cat->openRecordset(QStringLiteral("SELECT Kit_Name FROM Kits ORDER BY rowid"),
                                 vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        kitList << rs->value(0).toString();
    primitives = primitiveKits(*cat);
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
        currencies.clear();
        if (m_s.state->ConfigDb) {
            auto rs = m_s.state->ConfigDb->openRecordset(QStringLiteral("SELECT Id FROM money_group ORDER BY Id"),
                                                         vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                currencies << rs->value(0).toString();
        }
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
        chooserVisible = false;
        KitGridEditor& g = *m_grid;
        g.boxes = KitBoxes();
        g.shownCellName.clear();
        delMark = false;
        vx::db::Database& cat = *m_s.state->CatalogDb;
        const std::optional<KitRow> kit = readKit(cat, kitName);
        if (!kit)
            return;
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
    if (!granted(true)) {
        report(text(kTextNoAddRight));
        return;
    }
    KitGridEditor& g = *m_grid;
    chooserVisible = false;
    g.New_Kit_Flag = true;
    g.boxes = {QStringLiteral("0"), m_s.state->CurrencyText, QString(), QString()};
    Brak_group = QStringLiteral("0");
    g.Id.clear();
    Catalog.clear();
    comment.clear();
    g.shownCellName.clear();
    delMark = false;
    loadedKit.clear();
    g.Init_LH_grid(QString(), QString());
    try {
        m_wc.ClearKitTables();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Command_new_Click ") + QString::fromUtf8(e.what()));
        return;
    }
    g.KitR_L = QString::fromLatin1(kNewKitRangeList);
    g.KitR_H = QString::fromLatin1(kNewKitRangeList);
    g.Init_LH_grid(g.KitR_L, g.KitR_H);
    g.LH_Prev_Row = g.LH_Prev_Col = 1;
    m_opening.compositeTab = 0;
}

bool KitWindowController::checkInput(QString& id)
{
    id = common::trimBlanks(id);
    if (!isValidKitId(id)) {
        report(text(kTextBadId));
        return false;
    }
    if (!isNumberOrBlank(Brak_group)) {
        report(text(kTextScrapNotNumber));
        return false;
    }
    for (const QString* list : {&m_grid->KitR_L, &m_grid->KitR_H})
        if (list->size() > kMaxRangeListLength) {
            report(text(kTextListFull));
            return false;
        }
    return true;
}

bool KitWindowController::confirmReplace(const QString& id)
{
    if (!loadedKit.isEmpty() && loadedKit.compare(id, Qt::CaseInsensitive) == 0)
        return true;
    if (!readKit(*m_s.state->CatalogDb, id))
        return true;
    return m_s.ask && m_s.ask(text(kTextReplaceKit) + id);
}

KitRow KitWindowController::windowRow(const QString& id, bool withName) const
{
    KitRow k;
    k.Kit_Name = id;
    if (withName)
        k.Name = Name;
    k.R_H = m_grid->KitR_H;
    k.R_L = m_grid->KitR_L;
    k.Catalog = Catalog;
    k.comment = comment;
    k.Brak_group = common::ValNum(Brak_group);
    k.del_flag = delMark ? 1 : 0;
    return k;
}

void KitWindowController::writeWorkingRow(const KitRow& row)
{
    // The row, and the cells under the Id they are saved under, so that the
    // grid goes on showing them after the Id changed.
    vx::db::Database& db = m_wc.database();
    const QList<KitCell> cells = m_wc.cells();
    auto t = db.transaction();
    m_wc.writeKitRow(row);
    db.execute(QStringLiteral("DELETE FROM ") + m_wc.typesTable());
    QList<CellBounds> seen;
    for (KitCell c : cells) {
        if (seen.contains(c.bounds))
            continue;
        seen << c.bounds;
        c.Kit_name = row.Kit_Name;
        insertCell(db, c, m_wc.typesTable());
    }
    t.commit();
}

void KitWindowController::copyToCatalogue(const QString& id)
{
    try {
        Save_All_inVexlan(m_wc, *m_s.state->CatalogDb, id);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Save_All_inVexlan ") + QString::fromUtf8(e.what()));
    }
}

void KitWindowController::Save_New_Kit()
{
    KitGridEditor& g = *m_grid;
    try {
        if (!granted(false)) {
            report(text(kTextNoChangeRight));
            return;
        }
        QString id = g.Id;
        if (!checkInput(id) || !confirmReplace(id)) {
            g.New_Kit_Flag = false;
            return;
        }
        g.Id = id;
        chooserVisible = false;
        KitKeys keys;
        keys.WngsCount = m_opening.KitWngsCount;
        keys.OpeningString = m_opening.KitOpeningString;
        KitRow row = windowRow(id, false);
        row.Variables = keys.writeFirst();
        writeWorkingRow(row);
        copyToCatalogue(id);
        loadedKit = id;
        readLists();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Command_save_Click ") + QString::fromUtf8(e.what()));
    }
    g.New_Kit_Flag = false;
}

bool KitWindowController::Command_Save_Click()
{
    KitGridEditor& g = *m_grid;
    bool saved = false;
    try {
        g.LH_Grid_MouseDown(g.LH_Cur_Row, g.LH_Cur_Col, 1);
        if (!granted(false)) {
            report(text(kTextNoChangeRight));
            return false;
        }
        QString id = g.Id;
        if (!checkInput(id))
            return false;
        g.Id = id;
        if (!confirmReplace(id))
            return false;
        chooserVisible = false;
        KitKeys keys;
        keys.WngsCount = m_opening.KitWngsCount;
        keys.OpeningString = m_opening.KitOpeningString;
        keys.Use_price_flag = g.Use_price;
        keys.Sprav_price_flag = Sprav_price;
        keys.Composite_Flag = m_opening.compositeTab;
        keys.Primitive_List = m_opening.KitPrimitiveList;
        keys.WngsCountComposite = m_opening.KitWngsCountComposite;
        keys.Handle_Flag = Handle_Flag;
        keys.Handle_Side = Handle_Side;
        keys.Hardware_colors = Get_Hardware_Colors();
        KitRow row = windowRow(id, true);
        row.Variables = keys.write();
        writeWorkingRow(row);
        copyToCatalogue(id);
        loadedKit = id;
        saved = true;
        readLists();
        if (m_s.kitsChanged)
            m_s.kitsChanged();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Command_save_Click ") + QString::fromUtf8(e.what()));
    }
    g.New_Kit_Flag = false;
    if (saved && g.CheckShowPrices)
        g.Fill_LHGr();
    return saved;
}

QString KitWindowController::Get_Hardware_Colors()
{
    QStringList texts;
    try {
        for (const KitCell& c : m_wc.cells())
            texts << c.accessories;
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Command_new_Click ") + QString::fromUtf8(e.what()));
    }
    return hardwareColours(texts);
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

void KitWindowController::Fill_ImageCombo()
{
    chooserItems.clear();
    if (compositeTabActive()) {
        vx::db::Database* cat = m_s.state ? m_s.state->CatalogDb.get() : nullptr;
        int n = 1;
        for (const QString& name : primitives) {
            const std::optional<KitRow> kit = cat ? readKit(*cat, name) : std::nullopt;
            const double code =
                kit ? vb::Round(common::ValNum(common::VarGet(QStringLiteral("OpeningString"), kit->Variables))) : 0;
            chooserItems.append({QString::number(n) + u'S', name, code >= 1 && code <= 16 ? int(code) : 0});
            ++n;
        }
        chooserTextHidden = false;
        chooserWidth = 2000;
    } else {
        for (int n = 1; n <= 16; ++n)
            chooserItems.append({QString::number(n) + u'S', QString::number(n), n});
        chooserTextHidden = true;
        chooserWidth = 675;
    }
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

void KitWindowController::Frame2_MouseDown(int x, int y)
{
    if (Handle_Flag != 1) {
        handleLine = *Draw_Handle(kHandleFrame, 0);
        return;
    }
    if (const int side = handleSideAt(kHandleFrame, kHandleSash, x, y))
        Handle_Side = int16_t(side);
    handleLine = *Draw_Handle(kHandleFrame, Handle_Side);
}

// ---- the kit menus ----

void KitWindowController::LH_Cell_Copy()
{
    m_grid->LH_Cell_Copy(m_grid->LH_Cur_Row, m_grid->LH_Cur_Col);
}

void KitWindowController::LH_Cell_Paste(int, int, int Pe_Col, int Pe_Row)
{
    // The copy holds the cell's values from the time it was copied.
    m_grid->LH_Cell_Paste(Pe_Row, Pe_Col);
}

void KitWindowController::Delete_Cell(int Row_del, int Col_del)
{
    m_grid->Delete_Cell(Row_del, Col_del);
}

void KitWindowController::Fill_LHGr()
{
    m_grid->Fill_LHGr();
}

void KitWindowController::Insert_LH_Col(int Col_Pos)
{
    m_grid->Insert_LH_Col(Col_Pos);
}

void KitWindowController::Insert_LH_Row(int Row_Pos)
{
    m_grid->Insert_LH_Row(Row_Pos);
}

void KitWindowController::Remove_LH_Col(int Rem_Col)
{
    m_grid->Remove_LH_Col(Rem_Col);
}

void KitWindowController::Remove_LH_Row(int Rem_Row)
{
    m_grid->Remove_LH_Row(Rem_Row);
}

void KitWindowController::SelectWing()
{
    chooserVisible = true;
    chooserCode = m_opening.compositeTab == 0 ? m_opening.selectedCode() : 0;
}

void KitWindowController::CountWingAdd()
{
    m_opening.CountWingAdd();
}

void KitWindowController::CountWingChange()
{
    m_opening.CountWingChange();
}

}  // namespace vx::catalogue::kits

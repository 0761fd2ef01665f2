#include "catalogue/kits/window/kit_editor_core.h"
#include "catalogue/kits/kit_grid.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "standards/options_panel.h"

namespace vx::catalogue::kits {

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

KitEditorCore::KitEditorCore(KitEditorBasics basics, KitEditorSetup setup, vx::db::Database& work)
    : m_b(std::move(basics)),
      m_setup(setup),
      m_wc(work, QString::fromLatin1(setup.kitsTable), QString::fromLatin1(setup.typesTable)),
      m_opening([this](const QString& names) -> QString {
          vx::db::Database* cat = m_b.state ? m_b.state->CatalogDb.get() : nullptr;
          return cat ? vx::standards::GetOpenStrFromNames(names, *cat) : QStringLiteral("16");
      })
{
}

KitEditorCore::~KitEditorCore() = default;

void KitEditorCore::makeGrid(KitGridServices services)
{
    m_grid = std::make_unique<KitGridEditor>(m_wc, std::move(services));
}

KitGridServices KitEditorCore::baseGridServices()
{
    KitGridServices g;
    g.log = m_b.log;
    g.text = [this](int n) -> QString { return text(n); };
    g.currencyText = m_b.state ? m_b.state->CurrencyText : QString();
    g.decimalSeparator = m_b.decimalSeparator;
    g.saveNewKit = [this] { Save_New_Kit(); };
    return g;
}

QString KitEditorCore::text(int n) const
{
    return m_b.langText ? m_b.langText(QString::fromLatin1(m_setup.formName), n) : QString();
}

void KitEditorCore::report(const QString& message) const
{
    if (m_b.log)
        m_b.log(message, 0);
}

bool KitEditorCore::granted(bool add) const
{
    if (!m_b.state)
        return false;
    return (add ? m_b.state->Rights.AddDBase : m_b.state->Rights.ChangeDBase) != 0;
}

void KitEditorCore::catalogueKitsChanged()
{
    try {
        readLists();
        fillChooser();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Form_Load ") + QString::fromUtf8(e.what()));
    }
}

void KitEditorCore::reloadKeepingTyping(const std::function<void()>& reload)
{
    KitGridEditor& g = *m_grid;
    const std::optional<Shown> was = m_shown;
    const Shown typed = windowValues();
    const int row = g.LH_Cur_Row, col = g.LH_Cur_Col;
    const bool onCell = g.cellPressed && g.isDataCell(row, col);
    const bool cellTyped = onCell && g.boxesTyped();
    const KitBoxes boxes = g.boxes;
    reload();
    if (!was || loadedKit.compare(was->Id, Qt::CaseInsensitive) != 0)
        return;
    auto keep = [](QString& field, const QString& before, const QString& now) {
        if (now != before)
            field = now;
    };
    keep(g.Id, was->Id, typed.Id);
    keep(Name, was->Name, typed.Name);
    keep(Catalog, was->Catalog, typed.Catalog);
    keep(comment, was->comment, typed.comment);
    keep(Brak_group, was->Brak_group, typed.Brak_group);
    if (typed.delMark != was->delMark)
        delMark = typed.delMark;
    if (!onCell || row >= g.Rows() || col >= g.Cols() || !g.isDataCell(row, col))
        return;
    g.LH_Grid_MouseDown(row, col, 1);
    if (cellTyped)
        g.boxes = boxes;
}

void KitEditorCore::accessoriesRenamed(const std::function<QString(const QString&)>& rewrite)
{
    try {
        vx::db::Database& db = m_wc.database();
        auto t = db.transaction();
        auto rs = db.openRecordset(QStringLiteral("SELECT rowid, accessories FROM ") + m_wc.typesTable(),
                                   vx::db::RecordsetType::Snapshot);
        QList<std::pair<qint64, QString>> changed;
        for (; !rs->eof(); rs->moveNext()) {
            const QString before = rs->value(1).toString();
            const QString after = rewrite(before);
            if (after != before)
                changed.append({rs->value(0).toLongLong(), after});
        }
        for (const auto& [rowid, text] : std::as_const(changed))
            db.execute(QStringLiteral("UPDATE ") + m_wc.typesTable() + QStringLiteral(" SET accessories = ? WHERE rowid = ?"),
                       {text, rowid});
        t.commit();
        m_grid->rewriteAccessories(rewrite);
        if (m_shown)
            for (QString& a : m_shown->accessories)
                a = rewrite(a);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error ChangeAccesInHardware ") + QString::fromUtf8(e.what()));
    }
}

void KitEditorCore::readLists()
{
    kitList.clear();
    primitives.clear();
    vx::db::Database* cat = m_b.state ? m_b.state->CatalogDb.get() : nullptr;
    if (!cat)
        return;
    auto rs = cat->openRecordset(QStringLiteral("SELECT Kit_Name FROM Kits ORDER BY rowid"),
                                 vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        kitList << (rs->value(0).isNull() ? QString() : rs->value(0).toString());
    primitives = primitiveKits(*cat);
}

void KitEditorCore::readCurrencies()
{
    currencies.clear();
    if (!m_b.state || !m_b.state->ConfigDb)
        return;
    auto rs = m_b.state->ConfigDb->openRecordset(QStringLiteral("SELECT Id FROM money_group ORDER BY Id"),
                                                 vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        currencies << rs->value(0).toString();
}

void KitEditorCore::fillChooser()
{
    auto key = [this](int n) -> QString {
        if (m_setup.chooserKeyNumberFirst)
            return QString::number(n) + u'S';
        return QStringLiteral("S") + QString::number(n);
    };
    chooserItems.clear();
    if (compositeTabActive()) {
        vx::db::Database* cat = m_b.state ? m_b.state->CatalogDb.get() : nullptr;
        int n = 1;
        for (const QString& name : primitives) {
            const std::optional<KitRow> kit = cat ? readKit(*cat, name) : std::nullopt;
            const double code =
                kit ? vb::Round(common::ValNum(common::VarGet(QStringLiteral("OpeningString"), kit->Variables))) : 0;
            chooserItems.append({key(n), name, code >= 1 && code <= 16 ? int(code) : 0});
            ++n;
        }
        chooserTextHidden = false;
        chooserWidth = 2000;
    } else {
        for (int n = 1; n <= 16; ++n)
            chooserItems.append({key(n), QString::number(n), n});
        chooserTextHidden = true;
        chooserWidth = 675;
    }
}

// ---- new kit and saves ----

bool KitEditorCore::newKit()
{
    if (!granted(true)) {
        report(text(m_setup.textNoAddRight));
        return false;
    }
    KitGridEditor& g = *m_grid;
    rememberShown(std::nullopt);
    chooserVisible = false;
    g.New_Kit_Flag = true;
    g.boxes = {QStringLiteral("0"), m_b.state->CurrencyText, QString(), QString()};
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
        return false;
    }
    g.KitR_L = QString::fromLatin1(kNewKitRangeList);
    g.KitR_H = QString::fromLatin1(kNewKitRangeList);
    g.Init_LH_grid(g.KitR_L, g.KitR_H);
    g.LH_Prev_Row = g.LH_Prev_Col = 1;
    return true;
}

bool KitEditorCore::checkInput(QString& id)
{
    // The checks hold for what the user typed: a stored value left as the
    // window showed it goes back as it is.
    const Shown* was = m_shown ? &*m_shown : nullptr;
    if (!was || id != was->Id) {
        id = common::trimBlanks(id);
        if (!isValidKitId(id)) {
            report(text(m_setup.textBadId));
            return false;
        }
    }
    if ((!was || Brak_group != was->Brak_group) && !isNumberOrBlank(Brak_group)) {
        report(text(m_setup.textScrapNotNumber));
        return false;
    }
    for (const auto& [list, shown] : {std::pair{&m_grid->KitR_L, was ? &was->R_L : nullptr},
                                      std::pair{&m_grid->KitR_H, was ? &was->R_H : nullptr}})
        if ((!shown || *list != *shown) && list->size() > kMaxRangeListLength) {
            report(text(kTextListFull));
            return false;
        }
    return true;
}

bool KitEditorCore::confirmReplace(const QString& id)
{
    if (!loadedKit.isEmpty() && loadedKit.compare(id, Qt::CaseInsensitive) == 0)
        return true;
    if (!readKit(*m_b.state->CatalogDb, id))
        return true;
    return m_b.ask && m_b.ask(text(m_setup.textReplaceKit) + id);
}

KitRow KitEditorCore::windowRow(const QString& id, bool withName) const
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
    if (m_shown) {
        // What the window shows as loaded goes back as stored.
        const Shown& was = *m_shown;
        if (Name == was.Name)
            k.Name = was.stored.Name;
        if (Catalog == was.Catalog)
            k.Catalog = was.stored.Catalog;
        if (comment == was.comment)
            k.comment = was.stored.comment;
        if (Brak_group == was.Brak_group)
            k.Brak_group = was.stored.Brak_group;
        if (delMark == was.delMark)
            k.del_flag = was.stored.del_flag;
    }
    return k;
}

KitKeys KitEditorCore::windowKeys() const
{
    KitKeys keys;
    keys.WngsCount = m_opening.KitWngsCount;
    keys.OpeningString = m_opening.KitOpeningString;
    keys.Use_price_flag = m_grid->Use_price;
    keys.Sprav_price_flag = Sprav_price;
    keys.Composite_Flag = m_opening.compositeTab;
    keys.Primitive_List = m_opening.KitPrimitiveList;
    keys.WngsCountComposite = m_opening.KitWngsCountComposite;
    keys.Handle_Flag = Handle_Flag;
    keys.Handle_Side = Handle_Side;
    return keys;
}

QStringList KitEditorCore::cellAccessories() const
{
    QStringList texts;
    for (const KitCell& c : m_wc.cells())
        texts << c.accessories;
    return texts;
}

KitEditorCore::Shown KitEditorCore::windowValues() const
{
    Shown v;
    v.Id = m_grid->Id;
    v.Name = Name;
    v.Catalog = Catalog;
    v.comment = comment;
    v.Brak_group = Brak_group;
    v.delMark = delMark;
    v.R_L = m_grid->KitR_L;
    v.R_H = m_grid->KitR_H;
    v.keys = windowKeys();
    v.accessories = cellAccessories();
    return v;
}

void KitEditorCore::rememberShown(const std::optional<KitRow>& stored)
{
    m_shown.reset();
    if (!stored)
        return;
    Shown v = windowValues();
    v.stored = *stored;
    m_shown = std::move(v);
}

QString KitEditorCore::savedVariables(const Shown& now)
{
    if (!m_shown) {
        KitKeys keys = now.keys;
        keys.Hardware_colors = Get_Hardware_Colors();
        return keys.write();
    }
    QString vars = m_shown->stored.Variables;
    auto put = [&vars](const QString& key, const QVariant& value) { vars = common::VarSet(key, value, vars); };
    // Only the keys the window changed; the colours follow below.
    const auto is = now.keys.entries();
    const auto was = m_shown->keys.entries();
    for (qsizetype i = 0; i < is.size(); ++i)
        if (is[i].first != QLatin1String("Hardware_colors") && is[i].second != was[i].second)
            put(is[i].first, is[i].second);
    // The colours are gathered from the cells' accessory texts: anew only
    // when one of those changed.
    if (now.accessories != m_shown->accessories) {
        const QString colours = Get_Hardware_Colors();
        if (colours != common::VarGet(QStringLiteral("Hardware_colors"), vars))
            put(QStringLiteral("Hardware_colors"), colours);
    }
    return vars;
}

void KitEditorCore::writeWorkingRow(const KitRow& row)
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

bool KitEditorCore::copyToCatalogue(const QString& id)
{
    try {
        Save_All_inVexlan(m_wc, *m_b.state->CatalogDb, id);
        return true;
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Save_All_inVexlan ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void KitEditorCore::Save_New_Kit()
{
    KitGridEditor& g = *m_grid;
    try {
        if (!granted(false)) {
            report(text(m_setup.textNoChangeRight));
            return;
        }
        // A refused Id keeps the kit new: once the Id is put right, the next
        // press stores it before its first cell.
        QString id = g.Id;
        if (!checkInput(id) || !confirmReplace(id))
            return;
        g.Id = id;
        chooserVisible = false;
        KitRow row = windowRow(id, false);
        row.Variables = windowKeys().writeFirst();
        writeWorkingRow(row);
        // Not in the catalogue: the kit stays new and the next click saves it.
        if (!copyToCatalogue(id))
            return;
        g.New_Kit_Flag = false;
        loadedKit = id;
        readLists();
    } catch (const std::exception& e) {
        report(QString::fromLatin1(m_setup.firstSaveError) + QString::fromUtf8(e.what()));
    }
}

bool KitEditorCore::saveKit(const std::function<void()>& pressCell, const std::function<void()>& afterListsRead)
{
    KitGridEditor& g = *m_grid;
    bool saved = false;
    try {
        pressCell();
        if (!granted(false)) {
            report(text(m_setup.textNoChangeRight));
            return false;
        }
        QString id = g.Id;
        if (!checkInput(id))
            return false;
        g.Id = id;
        if (!confirmReplace(id))
            return false;
        chooserVisible = false;
        KitRow row = windowRow(id, true);
        row.Variables = savedVariables(windowValues());
        writeWorkingRow(row);
        if (!copyToCatalogue(id))
            return false;
        g.New_Kit_Flag = false;
        loadedKit = id;
        saved = true;
        // The next save compares with the kit as now stored.
        rememberShown(readKit(*m_b.state->CatalogDb, id));
        readLists();
        if (afterListsRead)
            afterListsRead();
        if (m_b.kitsChanged)
            m_b.kitsChanged();
        if (m_b.kitSaved)
            m_b.kitSaved(id);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Command_save_Click ") + QString::fromUtf8(e.what()));
    }
    return saved;
}

QString KitEditorCore::Get_Hardware_Colors()
{
    QStringList texts;
    try {
        for (const KitCell& c : m_wc.cells())
            texts << c.accessories;
    } catch (const std::exception& e) {
        report(QString::fromLatin1(m_setup.coloursError) + QString::fromUtf8(e.what()));
    }
    return hardwareColours(texts);
}

void KitEditorCore::Frame2_MouseDown(int x, int y)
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

void KitEditorCore::LH_Cell_Copy()
{
    m_grid->LH_Cell_Copy(m_grid->LH_Cur_Row, m_grid->LH_Cur_Col);
}

void KitEditorCore::LH_Cell_Paste(int, int, int Pe_Col, int Pe_Row)
{
    // The copy holds the cell's values from the time it was copied.
    m_grid->LH_Cell_Paste(Pe_Row, Pe_Col);
}

void KitEditorCore::Delete_Cell(int Row_del, int Col_del)
{
    m_grid->Delete_Cell(Row_del, Col_del);
}

void KitEditorCore::Fill_LHGr()
{
    m_grid->Fill_LHGr();
}

void KitEditorCore::Insert_LH_Col(int Col_Pos)
{
    m_grid->Insert_LH_Col(Col_Pos);
}

void KitEditorCore::Insert_LH_Row(int Row_Pos)
{
    m_grid->Insert_LH_Row(Row_Pos);
}

void KitEditorCore::Remove_LH_Col(int Rem_Col)
{
    m_grid->Remove_LH_Col(Rem_Col);
}

void KitEditorCore::Remove_LH_Row(int Rem_Row)
{
    m_grid->Remove_LH_Row(Rem_Row);
}

void KitEditorCore::SelectWing()
{
    chooserVisible = true;
    chooserCode = m_opening.compositeTab == 0 ? m_opening.selectedCode() : 0;
}

void KitEditorCore::CountWingAdd()
{
    m_opening.CountWingAdd();
}

void KitEditorCore::CountWingChange()
{
    m_opening.CountWingChange();
}

}  // namespace vx::catalogue::kits

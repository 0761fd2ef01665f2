/*
 * Holds the state and the commands of the kit import window without touching a widget. The editing
 * shared through KitEditorCore is set up with the import tables and texts, and the window's own
 * behaviour is added around it. Choosing a kit clears the record, loads the working pair and then
 * fills the opening model and the grid from the catalogue row; a failure on the way ends with no
 * kit shown. The generator commands share one runner that checks rights and name, runs a strategy
 * on the workbook and reads the lists again. Form_Load has to run first, since it reads the lists
 * and chooses the first kit.
 */
#include "catalogue/kits/import_window/kit_import_controller.h"

#include "catalogue/kits/generators/kit_generator.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "standards/options_panel.h"

#include <cmath>

namespace vx::catalogue::kits {

namespace {

// A stored key as the controls take it: its number rounded half to even.
double storedWhole(const QString& value)
{
    // So "0.5" gives 0 and "1.5" gives 2. loadKit tests the range on this rounded number.
    return vb::Round(common::ValNum(value));
}

KitEditorBasics basicsOf(const KitImportServices& s)
{
    // Filled by position, so the order must follow the members of KitEditorBasics.
    return {s.state, s.log, s.langText, s.ask, s.kitsChanged, s.kitSaved, s.decimalSeparator};
}

// These settings make the shared editor core work as this window: its own pair of tables and its
// own message numbers. The core gets them once, when the controller is built.
KitEditorSetup importSetup()
{
    KitEditorSetup setup;
    setup.formName = kKitImportWindowName;
    setup.kitsTable = kKitsImpTable;
    setup.typesTable = kKitTypesImpTable;
    setup.textNoAddRight = kImpTextNoAddRight;
    setup.textNoChangeRight = kImpTextNoChangeRight;
    setup.textBadId = kImpTextBadId;
    setup.textScrapNotNumber = kImpTextScrapNotNumber;
    setup.textReplaceKit = kImpTextReplaceKit;
    setup.chooserKeyNumberFirst = false;
    setup.firstSaveError = "Error Save_New_Kit ";
    setup.coloursError = "Error Get_Hardware_Colors ";
    return setup;
}

}  // namespace

// Joins each corner of the frame f to the same corner of the sash s; bx and by are one pixel in
// the unit of the rectangles. With a frame at 0,0 of 100 by 100, a sash at 20,20 of 60 by 60 and
// both steps 1, the lower right line runs from 99,99 to 79,79, and the upper right one starts a
// step outside the frame, from 101,-1 to 79,21.
std::array<HandleLine, 4> handleCornerLines(const HandleRect& f, const HandleRect& s, int bx, int by)
{
    return {{
        {f.left, f.top, s.left, s.top},                                                             // LineUL
        {f.left + f.width + bx, f.top - by, s.left + s.width - bx, s.top + by},                     // LineUR
        {f.left + f.width - bx, f.top + f.height - by, s.left + s.width - bx, s.top + s.height - by},  // LineBR
        {f.left + bx, f.top + f.height - by, s.left + bx, s.top + s.height - by},                   // LineBL
    }};
}

// Creates only what is missing, so a table that exists keeps its rows and a second call changes
// nothing. Throws when the built-in structure does not describe one of the two.
void ensureImportWorkingPair(vx::db::Database& work)
{
    for (const char* table : {kKitsImpTable, kKitTypesImpTable}) {
        const QString name = QString::fromLatin1(table);
        if (work.tableExists(name))
            continue;
        const vx::db::TableDef* def = vx::database::builtInStructure(vx::database::DbKind::Work).table(name);
        if (!def)
            throw std::runtime_error("the work structure has no table " + name.toStdString());
        work.createTable(*def);
    }
}

// The base is built before the members, so basicsOf copies what the core needs before services is
// moved into m_s.
KitImportController::KitImportController(KitImportServices services, vx::db::Database& work)
    : KitEditorCore(basicsOf(services), importSetup(), work), m_s(std::move(services))
{
    makeGrid(gridServices());
    // The cells show "X"; prices are never drawn into this grid.
    m_grid->CheckShowPrices = false;
    // The same value that loadKit falls back on for a kit that stores no Use_price_flag.
    m_grid->Use_price = 1;
}

KitImportController::~KitImportController() = default;

KitGridServices KitImportController::gridServices()
{
    KitGridServices g = baseGridServices();
    // 22 titles the file dialog here; the grid's "no Id yet" has its own text.
    g.text = [this](int n) -> QString { return text(n == kTextNoId ? int(kImpTextNoIdForCell) : n); };
    return g;
}

// ---- load and close ----

void KitImportController::Form_Load()
{
    // A mode that cannot be converted ends the load here, before the catalogue is read. Without a
    // catalogue the load stops further down, when the picture's corner lines are already set.
    try {
        const QVariant mode = m_s.getSetting ? m_s.getSetting(QStringLiteral("MeMode"), 0) : QVariant(0);
        CurMode = vb::CLng(common::ValNum(mode.toString()));  // beyond the range: an error of the load
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Form_Load ") + QString::fromUtf8(e.what()));
        return;
    }
    cornerLines = handleCornerLines(kHandleFrame, kHandleSash, kTwipsPerPixel, kTwipsPerPixel);
    m_grid->New_Kit_Flag = false;
    m_grid->New_Row_Break = false;
    m_grid->New_Col_Break = false;
    if (!m_s.state || !m_s.state->CatalogDb) {
        catalogueMissing = true;
        chooserItems.clear();
        report(QStringLiteral("Error Form_Load ") + text(kImpTextNoCatalogue));
        return;
    }
    catalogueMissing = false;
    try {
        readLists();
        readCurrencies();
        Fill_ImageCombo1();
        // Codes count from 1, so 0 stands for an empty chooser.
        chooserCode = chooserItems.isEmpty() ? 0 : 1;
        m_opening.KitOpeningString = QStringLiteral("16");
        // With no kits in the list an empty name goes in, which ends in showNoKit.
        DBList1_MouseDown(kitList.isEmpty() ? QString() : kitList.first());
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Form_Load ") + QString::fromUtf8(e.what()));
    }
}

// The marked kits are purged first and the listeners told last, so that they see the catalogue
// after the purge. All steps share one try: a failed purge also skips saving the mode and the call
// to kitsChanged.
void KitImportController::Form_Unload()
{
    try {
        if (m_s.state && m_s.state->CatalogDb)
            purgeMarkedKits(*m_s.state->CatalogDb);
        if (m_s.saveSetting)
            m_s.saveSetting(QStringLiteral("MeMode"), CurMode);
        if (m_s.kitsChanged)
            m_s.kitsChanged();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Form_Unload ") + QString::fromUtf8(e.what()));
    }
}

// Empties the record's texts but leaves loadedKit, the grid's breaks and the working tables; those
// are replaced by loadKit or emptied by showNoKit. The price 0 and the program's currency are what
// an empty record shows, and loadKit blanks both again.
void KitImportController::clearRecord()
{
    KitGridEditor& g = *m_grid;
    rememberShown(std::nullopt);
    chooserVisible = false;
    g.Id.clear();
    Name.clear();
    Catalog.clear();
    comment.clear();
    Brak_group.clear();
    g.shownCellName.clear();
    g.boxes = KitBoxes();
    g.boxes.price = QStringLiteral("0");
    g.boxes.money = m_s.state ? m_s.state->CurrencyText : QString();
    delMark = false;
}

// After a failed load: nothing of the former kit is left to be saved under
// another kit's name.
void KitImportController::showNoKit()
{
    KitGridEditor& g = *m_grid;
    rememberShown(std::nullopt);
    loadedKit.clear();
    g.Id.clear();
    g.KitR_L.clear();
    g.KitR_H.clear();
    g.Init_LH_grid(QString(), QString());
    // Caught here because DBList1_MouseDown also calls this from its own catch block: an exception
    // would escape from there and skip the tab step that follows.
    try {
        m_wc.ClearKitTables();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error DBList1_MouseDown ") + QString::fromUtf8(e.what()));
    }
}

// Loads a kit by name and shows it. An empty name, a name not found and a failed load all end in
// showNoKit; without a catalogue only the cleared record is left.
void KitImportController::DBList1_MouseDown(const QString& kitName)
{
    KitGridEditor& g = *m_grid;
    // A pending new kit ends here: a later grid press must not first-save
    // the kit loaded now. Nor is a break typed into the former grid pending.
    g.New_Kit_Flag = false;
    g.New_Col_Break = false;
    g.New_Row_Break = false;
    try {
        clearRecord();
        if (!m_s.state || !m_s.state->CatalogDb)
            return;
        vx::db::Database& cat = *m_s.state->CatalogDb;
        const std::optional<KitRow> kit = kitName.isEmpty() ? std::nullopt : readKit(cat, kitName);
        if (!kit) {
            showNoKit();
        } else {
            // The working pair first: should it fail, the window shows no kit
            // rather than a kit over another kit's cells.
            m_wc.loadKit(cat, kit->Kit_Name);
            loadKit(*kit);
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("Error DBList1_MouseDown ") + QString::fromUtf8(e.what()));
        showNoKit();
    }
    // Runs after success and failure alike: the window's width and the chooser's list follow
    // compositeTab, which loadKit may just have changed.
    SSTab_Composite_Click(m_opening.compositeTab);
}

// Expects the record cleared and the working pair already loaded with this kit, since the grid's
// cells are filled from there. An exception leaves the kit half taken over, which the caller
// answers with showNoKit.
void KitImportController::loadKit(const KitRow& kit)
{
    KitGridEditor& g = *m_grid;
    g.Id = kit.Kit_Name;
    Name = kit.Name;
    Catalog = kit.Catalog;
    comment = kit.comment;
    // Read as a number and written again with the window's decimal separator.
    Brak_group = vb::Str(common::ValNum(kit.Brak_group), m_s.decimalSeparator);
    delMark = vb::Round(common::ValNum(kit.del_flag)) != 0;
    g.boxes.price.clear();
    g.boxes.money.clear();

    const QString& vars = kit.Variables;
    auto value = [&](const char* key) { return common::VarGet(QString::fromLatin1(key), vars); };
    // A stored value the controls cannot take loads as the default, said once.
    auto checked = [&](const char* key, int lowest, int highest, int def) -> int {
        const QString v = value(key);
        if (v.trimmed().isEmpty())
            return def;
        // The range is tested on the rounded double before the cast, so a huge number never
        // reaches int. For Use_price_flag "0.4" becomes 0 and passes, while "3" is reported and
        // gives the default 1.
        const double n = storedWhole(v);
        if (n >= lowest && n <= highest)
            return int(n);
        report(text(kImpTextBadStoredValue) + QStringLiteral(" ") + kit.Kit_Name + QStringLiteral(": ") +
               QString::fromLatin1(key) + u'=' + v);
        return def;
    };
    const KitKeys keys = KitKeys::read(vars);
    m_opening.load(keys);
    g.Use_price = checked("Use_price_flag", 0, 1, 1);
    // Falls back on the Use_price just read, so the order of these two lines matters: a kit that
    // stores only Use_price_flag=0 gets 0 for both.
    Sprav_price = checked("Sprav_price_flag", 0, 1, g.Use_price);
    m_opening.compositeTab = checked("Composite_Flag", 0, 1, 0);
    Handle_Side = int16_t(checked("Handle_Side", 0, 4, 0));
    Handle_Flag = checked("Handle_Flag", 0, 2, 0);
    // The handle is offered only for a kit of exactly one wing. With two wings a stored
    // Handle_Flag of 1 is dropped to 0.
    handleVisible = m_opening.KitWngsCount == 1;
    if (!handleVisible)
        Handle_Flag = 0;
    // Goes through the click handler so that the picture's visibility and the handle line follow
    // the loaded flag.
    Handle_Flag_Click(Handle_Flag);

    // A break that cannot be read is reported and the load goes on. The inner loop stops at the
    // first one, so a list with three bad breaks gives one message.
    for (const auto& [list, field] : {std::pair{kit.R_L, "R_L"}, std::pair{kit.R_H, "R_H"}})
        for (const QString& b : rangeBreakTexts(list))
            if (!breakValue(b)) {
                report(text(kImpTextBadBreakList) + QStringLiteral(" ") + kit.Kit_Name + QStringLiteral(": ") +
                       QString::fromLatin1(field) + u'=' + list);
                break;
            }

    loadedKit = kit.Kit_Name;
    g.KitR_L = kit.R_L;
    g.KitR_H = kit.R_H;
    // The rows and columns are laid out from the two break lists before the cells can be filled.
    // The kit is remembered as shown only once both steps are through.
    g.Init_LH_grid(g.KitR_L, g.KitR_H);
    g.Fill_LHGr();
    rememberShown(kit);
}

// ---- new kit and saves ----

void KitImportController::Command_new_Click()
{
    // Only when newKit returns true does the current cell move to 1,1, the first one past the
    // headers; otherwise the former cell stays current.
    if (newKit())
        m_grid->LH_Cur_Row = m_grid->LH_Cur_Col = 1;
}

bool KitImportController::Command_Save_Click()
{
    KitGridEditor& g = *m_grid;
    // saveKit decides when the two callbacks run. The first presses the current cell again with
    // the left button; the second renews the chooser, which is needed only on the composite tab.
    return saveKit([&] { LH_Grid_MouseDown(g.LH_Cur_Row, g.LH_Cur_Col, 1); },
                   [this] {
                       if (m_opening.compositeTab == 1)
                           Fill_ImageCombo1();
                   });
}

void KitImportController::Comimpirt2_Click()
{
    if (!granted(true)) {
        report(text(kImpTextNoAddRight));
        return;
    }
    try {
        // A missing callback is thrown as an error so that it is reported in the same way as an
        // import that fails.
        if (!m_s.openCatalogueImport)
            throw std::runtime_error("the catalogue import is not available");
        m_s.openCatalogueImport();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error Comimpirt2_Click - ") + QString::fromUtf8(e.what()));
    }
}

// ---- small handlers ----

void KitImportController::Use_price_Click(int index)
{
    // The grid shows marks only: nothing to refill.
    m_grid->Use_price = index;
}

// Any tab but 1 counts as 0. The framed wing is forgotten, and the width is set for the view to
// follow: narrow for the composite tab, wide otherwise.
void KitImportController::SSTab_Composite_Click(int tab)
{
    try {
        m_opening.compositeTab = tab == 1 ? 1 : 0;
        m_opening.highlight = 0;
        windowWidth = m_opening.compositeTab == 1 ? kNarrowWidth : kWideWidth;
        Fill_ImageCombo1();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error SSTab_Composite_Click ") + QString::fromUtf8(e.what()));
    }
    // Outside the try, so the chooser is closed even when filling it has failed.
    chooserVisible = false;
}

// Value 1 shows the picture, with side 1 if none was chosen; any other value clears the line and
// hides it. Handle_Side is kept while the handle is off, so side 3 comes back when it is switched
// on again.
void KitImportController::Handle_Flag_Click(int value)
{
    Handle_Flag = value;
    if (value == 1) {
        handlePictureVisible = true;
        if (Handle_Side == 0)
            Handle_Side = 1;
        // The result is dereferenced at once, so Handle_Side must be a side that Draw_Handle has a
        // line for; loadKit lets in 0 to 4.
        handleLine = *Draw_Handle(kHandleFrame, Handle_Side);
    } else {
        handleLine = *Draw_Handle(kHandleFrame, 0);
        handlePictureVisible = false;
    }
}

// The grid editor handles the press first, and its result says whether the full menu applies. The
// return value only names the menu; popping it up is left to the view.
KitImportController::GridMenu KitImportController::LH_Grid_MouseDown(int row, int col, int button)
{
    KitGridEditor& g = *m_grid;
    const bool full = g.LH_Grid_MouseDown(row, col, button);
    // The spare row and column hold no cell: nothing of another cell stays shown.
    if (row >= 1 && col >= 1 && row < g.Rows() && col < g.Cols() && !g.isDataCell(row, col)) {
        g.boxes = KitBoxes();
        g.shownCellName = g.cellName(row, col);
    }
    if (full)
        return GridMenu::Full;
    // A right press on a column header, leaving out the corner and the spare last column: with
    // Cols() at 5 this holds for columns 1 to 3.
    if (button == 2 && row == 0 && col >= 1 && col <= g.Cols() - 2)
        return GridMenu::ColumnOnly;
    return GridMenu::None;
}

// Lists only the items to switch off, those that need a row or a cell, because a column header
// gives neither. For any other kind the map is empty.
QHash<QString, bool> KitImportController::gridMenuEnabled(GridMenu kind)
{
    QHash<QString, bool> enabled;
    if (kind == GridMenu::ColumnOnly)
        for (const char* item : {"popCopyKit", "PopPasteKit", "popDelKit", "popInsRowKit", "popRemRowKit"})
            enabled.insert(QString::fromLatin1(item), false);
    return enabled;
}

void KitImportController::Open_List2_Click()
{
    try {
        if (!m_s.openFileName)
            throw std::runtime_error("no file dialog");
        const QString path = m_s.openFileName(text(kImpTextFileTitle), QStringLiteral("*.xls"));
        // A cancelled dialog keeps the path: a generator must not open "*.xls".
        if (!path.isEmpty())
            TextPath = path;
    } catch (const std::exception& e) {
        report(QStringLiteral("Error  ") + QString::fromLatin1(kKitImportWindowName) +
               QStringLiteral("  Open_List2_Click - ") + QString::fromUtf8(e.what()));
    }
}

// The common path of the three generator commands, which differ only in their strategy. The checks
// come first, and each refusal is reported and returns before the generator has run.
void KitImportController::runGenerator(KitGeneratorKind kind)
{
    try {
        if (!m_s.state || !m_s.state->CatalogDb || !m_s.office)
            throw std::runtime_error("no catalogue or office settings");
        // A generator adds a kit and accessories: the window's refusals, in its own texts.
        if (!granted(true)) {
            report(text(kImpTextNoAddRight));
            return;
        }
        if (!granted(false)) {
            report(text(kImpTextNoChangeRight));
            return;
        }
        if (!isValidKitId(TextNewName.trimmed())) {
            report(text(kImpTextBadId));
            return;
        }
        std::unique_ptr<KitGeneratorStrategy> strategy;
        // Each kind must set strategy, which is dereferenced below, so a new kind needs a case
        // here.
        switch (kind) {
        case KitGeneratorKind::FillDiap:
            strategy = std::make_unique<FillDiapGenerator>();
            break;
        case KitGeneratorKind::XY:
            strategy = std::make_unique<XYGenerator>();
            break;
        case KitGeneratorKind::FillDiapPairs:
            strategy = std::make_unique<FillDiapPairsGenerator>();
            break;
        }
        KitGeneratorOptions o;
        o.currencyText = m_s.state->CurrencyText;
        o.mayAdd = granted(true);
        o.mayChange = granted(false);
        o.decimalSeparator = m_s.decimalSeparator;
        const KitGeneratorResult r =
            runKitGenerator(*m_s.office, TextPath, *strategy, TextNewName, *m_s.state->CatalogDb, o);
        // A generator can fail through this result or by throwing; either way the lists are not
        // read again and the listeners are not told.
        if (!r.done) {
            report(r.error);
            return;
        }
        TextFFB = r.widthList;
        TextFFH = r.heightList;
        // Rows left out do not make the run fail: each is reported by itself, and the run still
        // counts as done.
        for (const QString& row : r.leftOut)
            report(text(kImpTextRowLeftOut) + QStringLiteral(" ") + TextNewName.trimmed() + QStringLiteral(", ") + row);
        // The run may have added a kit, so the list is read again before the listeners are told.
        // The chooser needs renewing only on the composite tab, as after a save.
        readLists();
        if (m_opening.compositeTab == 1)
            Fill_ImageCombo1();
        if (m_s.log)
            m_s.log(text(kImpTextGenerated) + QStringLiteral(" ") + TextNewName.trimmed(), 5000);
        if (m_s.kitsChanged)
            m_s.kitsChanged();
    } catch (const std::exception& e) {
        report(QStringLiteral("Error CommandFillDiap_Click ") + QString::fromUtf8(e.what()));
    }
}

void KitImportController::CommandFillDiap_Click()
{
    runGenerator(KitGeneratorKind::FillDiap);
}

void KitImportController::CommandFillDiap2_Click()
{
    runGenerator(KitGeneratorKind::XY);
}

void KitImportController::CommandFillDiap3_Click()
{
    runGenerator(KitGeneratorKind::FillDiapPairs);
}

}  // namespace vx::catalogue::kits

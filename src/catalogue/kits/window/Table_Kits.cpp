#include "catalogue/kits/window/Table_Kits.h"

#include "catalogue/kits/opening_string/wing_strip.h"
#include "common/program_state.h"
#include "platform/ui/stored_text.h"
#include "standards/menus/Menu_form.h"
#include "standards/opening_pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vx::catalogue::kits {

namespace {

// The window's language text n, else its design text.
QString lang(const KitWindowController& c, int n, const char* design)
{
    const QString t = c.services().langText ? c.services().langText(QString::fromLatin1(kKitWindowName), n).trimmed()
                                            : QString();
    return t.isEmpty() ? QString::fromUtf8(design) : t;
}

}  // namespace

// The handle picker: a window frame and its sash, 15 twips a pixel; a click
// in a band between them picks the handle's side.
class HandlePicker : public QWidget {
public:
    static constexpr int kTwips = 15;
    explicit HandlePicker(KitWindowController& c, QWidget* parent) : QWidget(parent), m_c(c)
    {
        const auto& o = KitWindowController::kHandleFrame;
        setFixedSize(o.width / kTwips + 1, o.height / kTwips + 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto& o = KitWindowController::kHandleFrame;
        const auto& i = KitWindowController::kHandleSash;
        auto px = [](int twips) { return twips / kTwips; };
        p.setPen(Qt::black);
        p.drawRect(px(o.left), px(o.top), px(o.width), px(o.height));
        p.fillRect(px(i.left), px(i.top), px(i.width), px(i.height), palette().color(QPalette::Button));
        p.drawRect(px(i.left), px(i.top), px(i.width), px(i.height));
        p.drawLine(px(o.left), px(o.top), px(i.left), px(i.top));
        p.drawLine(px(o.left + o.width), px(o.top), px(i.left + i.width), px(i.top));
        p.drawLine(px(o.left + o.width), px(o.top + o.height), px(i.left + i.width), px(i.top + i.height));
        p.drawLine(px(o.left), px(o.top + o.height), px(i.left), px(i.top + i.height));
        const HandleLine& h = m_c.handleLine;
        if (h != HandleLine{}) {
            p.setPen(QPen(QColor(0x94, 0x94, 0x94), 5));
            p.drawLine(px(h.x1), px(h.y1), px(h.x2), px(h.y2));
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_c.Frame2_MouseDown(int(e->position().x()) * kTwips, int(e->position().y()) * kTwips);
        update();
    }

private:
    KitWindowController& m_c;
};


Table_Kits::Table_Kits(std::unique_ptr<KitWindowController> controller, vx::standards::menus::Menu_form* menus,
                       QWidget* parent)
    : QWidget(parent), m_c(std::move(controller)), m_menus(menus)
{
    setObjectName(QStringLiteral("Table_Kits"));
    setWindowTitle(lang(*m_c, 1, "Set"));
    // Every control takes the program's font (children inherit it).
    if (const vx::common::ProgramState* st = m_c->services().state; st && !st->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }
    if (!m_menus) {
        KitWindowController* c = m_c.get();
        m_ownMenus = std::make_unique<vx::standards::menus::Menu_form>(
            [c](const QString& form, int id, const QString&) -> QString {
                return c->services().langText ? c->services().langText(form, id) : QString();
            },
            [c](const QString& message, const QString&, int code) {
                if (c->services().log)
                    c->services().log(message, code);
            });
        m_menus = m_ownMenus.get();
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DBList1"));
    m_list->setMaximumWidth(180);
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) { chooseKit(item->text()); });

    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("Text1_0"));
    vx::ui::setTypingLimit(m_id, 50);
    m_group = new QLineEdit(this);
    vx::ui::setTypingLimit(m_group, 50);
    m_catalog = new QLineEdit(this);
    vx::ui::setTypingLimit(m_catalog, 50);
    m_refuse = new QLineEdit(this);
    m_refuse->setObjectName(QStringLiteral("Text1_6"));
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Text1_3"));
    m_comment->setMaximumHeight(60);
    m_cellName = new QLineEdit(this);
    m_cellName->setObjectName(QStringLiteral("Text1_4"));
    m_cellName->setReadOnly(true);
    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("Text1_2"));
    m_money = new QComboBox(this);
    m_money->setEditable(true);
    m_color = new QPlainTextEdit(this);
    m_color->setObjectName(QStringLiteral("tColor"));
    m_accessories = new QPlainTextEdit(this);
    m_accessories->setObjectName(QStringLiteral("Attrib_Text"));

    auto* fields = new QFormLayout;
    fields->addRow(lang(*m_c, 4, "Id"), m_id);
    fields->addRow(lang(*m_c, 7, "Group"), m_group);
    fields->addRow(lang(*m_c, 5, "Catalog"), m_catalog);
    fields->addRow(lang(*m_c, 6, "Refuse"), m_refuse);
    fields->addRow(m_comment);

    m_strip = new WingStrip(m_c->opening(), this);
    connect(m_strip, &WingStrip::pressed, this, [this](int slot, Qt::MouseButton button, QPoint global) {
        takeBoxes();
        m_c->opening().press(slot);
        m_c->chooserVisible = false;
        showModel();
        if (button != Qt::LeftButton)
            popMenu(QStringLiteral("KitsWings"), global);
    });
    connect(m_strip, &WingStrip::dismissChooser, this, [this] {
        m_c->chooserVisible = false;
        m_chooser->hide();
    });
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("ImageCombo1"));
    m_chooser->setIconSize(QSize(20, 20));
    m_chooser->hide();
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        takeBoxes();
        if (m_c->compositeTabActive())
            m_c->opening().chooseName(m_chooser->itemData(index).toString());
        else
            m_c->opening().chooseCode(index + 1);
        m_c->chooserVisible = false;
        showModel();
    });
    hideChooserWhenItLosesTheKeyboard(m_chooser, [this] {
        m_c->chooserVisible = false;
        m_chooser->hide();
    });

    m_compositeTabs = new QTabWidget(this);
    auto* simple = new QWidget;
    auto* simpleLayout = new QFormLayout(simple);
    m_handle = new QCheckBox(lang(*m_c, 36, "Handle"), simple);
    m_handle->setObjectName(QStringLiteral("Handle_Flag"));
    m_handlePicker = new HandlePicker(*m_c, simple);
    m_usePrice = new QComboBox(simple);
    m_spravPrice = new QComboBox(simple);
    m_usePrice->setObjectName(QStringLiteral("Use_price"));
    m_spravPrice->setObjectName(QStringLiteral("Sprav_price"));
    for (QComboBox* b : {m_usePrice, m_spravPrice})
        b->addItems({lang(*m_c, 24, "Аксесоари"), lang(*m_c, 25, "Комплекти")});
    simpleLayout->addRow(m_handle, m_handlePicker);
    simpleLayout->addRow(lang(*m_c, 26, "Формиране на цената по:"), m_usePrice);
    simpleLayout->addRow(lang(*m_c, 27, "Справките по:"), m_spravPrice);
    m_list1 = new QListWidget;
    m_list1->setObjectName(QStringLiteral("List1"));
    m_compositeTabs->addTab(simple, lang(*m_c, 34, "Ranges"));
    m_compositeTabs->addTab(m_list1, lang(*m_c, 35, "Composite"));
    connect(m_handle, &QCheckBox::clicked, this, [this](bool on) {
        takeBoxes();
        m_c->Handle_Flag_Click(on ? 1 : 0);
        showModel();
    });
    connect(m_usePrice, &QComboBox::activated, this, [this](int i) {
        takeBoxes();
        m_c->Use_price_Click(i);
        showModel();
    });
    connect(m_spravPrice, &QComboBox::activated, this, [this](int i) { m_c->Sprav_price = i; });
    // A press beside the tabs picks none; what was typed stays for the next store.
    connect(m_compositeTabs, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab < 0)
            return;
        takeBoxes();
        m_c->SSTab_Composite_Click(tab);
        showModel();
    });
    connect(m_list1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing || row < 0)
            return;
        m_c->opening().highlight = row + 1;
        m_strip->redraw();
    });

    auto* cellTabs = m_cellTabs = new QTabWidget(this);
    auto* priceTab = new QWidget;
    auto* priceLayout = new QFormLayout(priceTab);
    priceLayout->addRow(m_price, m_money);
    cellTabs->addTab(priceTab, lang(*m_c, 2, "Price"));
    cellTabs->addTab(m_color, lang(*m_c, 3, "Colours"));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("LH_Grid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int r, int c) {
        clickGrid(r, c, QGuiApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton,
                  QCursor::pos());
    });
    // The arrow keys reach a cell as a click does; a press of the mouse
    // moves the current cell too, and its click follows as cellPressed.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (m_showing || m_gridPress || r < 0 || c < 0)
            return;
        clickGrid(r, c, Qt::LeftButton);
    });
    m_headerEditor = new QLineEdit(m_grid->viewport());
    m_headerEditor->setObjectName(QStringLiteral("Kit_text_grid"));
    m_headerEditor->hide();
    connect(m_headerEditor, &QLineEdit::textEdited, this, [this](const QString& t) { typeHeader(t); });
    // Only the user's scroll: a redraw that brings the current cell into view keeps the editor.
    hideHeaderEditorWhenScrolled(m_grid, [this] {
        if (m_showing)
            return;
        m_c->grid().editorVisible = false;
        m_headerEditor->hide();
    });
    // The grid shows the cell's price as it is typed; the box keeps what was typed.
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_c->grid().priceTyped(t);
        showGrid();
    });
    m_showPrices = new QCheckBox(lang(*m_c, 39, "Show Price in table"), this);
    m_showPrices->setChecked(true);
    connect(m_showPrices, &QCheckBox::clicked, this, [this](bool on) {
        takeBoxes();
        m_c->CheckShowPrices_Click(on);
        showModel();
    });

    auto* newButton = new QPushButton(QStringLiteral("New"), this);
    newButton->setObjectName(QStringLiteral("Command_new"));
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("Command_Save"));
    m_del = new QCheckBox(QStringLiteral("Delete"), this);
    m_del->setObjectName(QStringLiteral("Check1"));
    auto* importButton = new QPushButton(QStringLiteral("Import"), this);
    importButton->setObjectName(QStringLiteral("Comimpirt2"));
    auto* exportXls = new QPushButton(QStringLiteral("Export"), this);
    exportXls->setObjectName(QStringLiteral("Command_export_xls"));
    auto* importXls = new QPushButton(QStringLiteral("From file"), this);
    importXls->setObjectName(QStringLiteral("Command_import_from_xls"));
    connect(exportXls, &QPushButton::clicked, this, [this] { m_c->Command_export_xls_Click(); });
    connect(importXls, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_c->Command_import_from_xls_Click();
        showModel();
    });
    connect(newButton, &QPushButton::clicked, this, [this] { newKit(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(importButton, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_c->Comimpirt2_Click();
    });

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(newButton), static_cast<QWidget*>(saveButton),
                       static_cast<QWidget*>(m_del), static_cast<QWidget*>(importButton),
                       static_cast<QWidget*>(exportXls), static_cast<QWidget*>(importXls)})
        buttons->addWidget(w);
    buttons->addStretch();

    auto* middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addWidget(m_strip);
    middle->addWidget(m_strip->scrollBar());
    middle->addWidget(m_compositeTabs);
    middle->addLayout(buttons);

    auto* right = new QVBoxLayout;
    auto* cellRow = new QHBoxLayout;
    cellRow->addWidget(m_cellName);
    cellRow->addWidget(m_showPrices);
    right->addLayout(cellRow);
    right->addWidget(m_grid, 2);
    right->addWidget(cellTabs);
    right->addWidget(m_accessories, 1);

    auto* middleBox = new QWidget(this);
    middleBox->setLayout(middle);
    // As wide as its captions and boxes need, the rest going to the grid.
    middleBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_grid->setMinimumHeight(220);
    m_accessories->setMinimumHeight(80);
    cellTabs->setMaximumHeight(120);
    m_gridSide = new QWidget(this);
    m_gridSide->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout(this);
    top->addWidget(m_list);
    top->addWidget(middleBox);
    top->addWidget(m_gridSide, 1);
    resize(1040, 520);
    SetToolTips();

    m_c->Form_Load();
    showModel();
}

void Table_Kits::SetToolTips()
{
    const vx::common::ProgramState* st = m_c->services().state;
    if (st && !st->ShowTooltips) {
        // ClearToolTips: every control, the design tips too.
        setToolTip(QString());
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
        return;
    }
    const struct {
        const char* name;
        int text;
    } tips[] = {
        {"LH_Grid", 8},     {"Text1_2", 9},     {"Text1_3", 10},     {"Command_new", 11},
        {"Check1", 12},     {"Command_Save", 13}, {"Text1_4", 14},   {"DBList1", 15},
        {"Text1_6", 16},    {"Attrib_Text", 17}, {"tColor", 18},     {"Command_export_xls", 40},
        {"Command_import_from_xls", 41},
    };
    for (const auto& t : tips)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(t.name)))
            w->setToolTip(lang(*m_c, t.text, ""));
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("Comimpirt2")))
        w->setToolTip(QStringLiteral("Import"));
}

Table_Kits::~Table_Kits() = default;

KitRecordBoxes Table_Kits::recordBoxes() const
{
    return {m_list, m_id, m_group, m_catalog, m_refuse, m_comment, m_cellName, m_price, m_money,
            m_color, m_accessories, m_del, m_usePrice, m_spravPrice};
}

void Table_Kits::takeBoxes()
{
    recordBoxes().take(*m_c);
}

void Table_Kits::showModel()
{
    m_showing = true;
    KitWindowController& c = *m_c;
    KitGridEditor& g = c.grid();
    recordBoxes().show(c);
    m_showPrices->setChecked(g.CheckShowPrices);
    m_usePrice->setCurrentIndex(g.Use_price);
    m_spravPrice->setCurrentIndex(c.Sprav_price);
    // The cell's own price and colours count only for a kit priced by its cells.
    const bool own = g.Use_price == 1;
    m_price->setEnabled(own);
    m_money->setEnabled(own);
    m_color->setEnabled(own);
    showCellTabsEnabled(m_cellTabs, own);
    m_handle->setVisible(c.handleVisible);
    m_handle->setChecked(c.Handle_Flag != 0);
    m_handlePicker->setVisible(c.Handle_Flag != 0);
    m_handlePicker->update();
    m_compositeTabs->setCurrentIndex(c.opening().compositeTab);
    m_list1->clear();
    m_list1->addItems(c.opening().listLines());
    // The framed wing of a composite kit is its selected line.
    if (const int framed = c.opening().highlight; c.opening().compositeTab == 1 && framed >= 1 && framed <= m_list1->count())
        m_list1->setCurrentRow(framed - 1);
    m_strip->redraw();
    showChooser(m_chooser, c, 15);
    // A composite kit has no grid: the window narrows to its left part.
    const int tab = c.opening().compositeTab;
    m_gridSide->setVisible(tab == 0);
    if (tab != m_sizedTab) {
        m_sizedTab = tab;
        fitWindowWidth(this, c.windowWidth(), 15);
    }
    showGrid();
    m_showing = false;
}

void Table_Kits::showGrid()
{
    KitGridEditor& g = m_c->grid();
    // The current cell the grid is given is no key of the user's.
    const bool showing = m_showing;
    m_showing = true;
    showGridCells(m_grid, g, palette());
    m_showing = showing;
    placeHeaderEditor();
}

void Table_Kits::placeHeaderEditor()
{
    kits::placeHeaderEditor(m_headerEditor, m_grid, m_c->grid());
}

void Table_Kits::clickGrid(int row, int col, Qt::MouseButton button, QPoint globalPos)
{
    takeBoxes();
    const bool menu = m_c->grid().LH_Grid_MouseDown(row, col, button == Qt::RightButton ? 2 : 1);
    showModel();
    kits::selectOpenedHeader(m_headerEditor, m_c->grid());
    if (menu)
        popMenu(QStringLiteral("PopKits"), globalPos);
}

void Table_Kits::typeHeader(const QString& text)
{
    m_c->grid().Kit_text_grid_Change(text);
    showGrid();
}

void Table_Kits::popMenu(const QString& submenu, QPoint globalPos)
{
    vx::standards::menus::MenuContext ctx;
    ctx.kit = m_c.get();
    const QString chosen = m_menus->popup(submenu, ctx, globalPos);
    showModel();
    if (chosen == QLatin1String("KitsSelectWing") && m_c->chooserVisible)
        placeChooserOverWing(m_chooser, *m_strip, m_c->opening().SelWingPos, 15);
}

void Table_Kits::chooseKit(const QString& name)
{
    // What is typed stays shown when the kit can no longer be loaded.
    takeBoxes();
    m_c->DBList1_MouseDown(name);
    // A kit starts with its first wings in view.
    m_strip->setScrollPosition(0);
    showModel();
}

void Table_Kits::save()
{
    takeBoxes();
    m_c->Command_Save_Click();
    showModel();
}

void Table_Kits::newKit()
{
    takeBoxes();
    m_c->Command_new_Click();
    showModel();
    // A new kit starts with its Id.
    m_id->setFocus();
}

bool Table_Kits::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_gridPress = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            m_gridPress = false;
    }
    return QWidget::eventFilter(watched, e);
}

void Table_Kits::catalogueKitsChanged()
{
    takeBoxes();
    m_c->catalogueKitsChanged();
    showModel();
}

void Table_Kits::catalogueKitSaved(const QString& kit)
{
    if (kit.isEmpty() || m_c->loadedKit.compare(kit, Qt::CaseInsensitive) != 0)
        return;
    takeBoxes();
    m_c->reloadKeepingTyping([this] { m_c->DBList1_MouseDown(m_c->loadedKit); });
    showModel();
}

void Table_Kits::accessoriesRenamed(const std::function<QString(const QString&)>& rewrite)
{
    takeBoxes();
    m_c->accessoriesRenamed(rewrite);
    showModel();
}

void Table_Kits::mouseDoubleClickEvent(QMouseEvent*)
{
    m_c->Form_DblClick();
}

void Table_Kits::closeEvent(QCloseEvent* e)
{
    m_c->Form_Unload();
    e->accept();
}

}  // namespace vx::catalogue::kits

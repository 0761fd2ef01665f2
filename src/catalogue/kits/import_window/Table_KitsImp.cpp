/*
 * Builds the widgets of the kit import window and keeps them in step with a KitImportController,
 * which holds the state. Most commands go through the same three steps: takeBoxes copies the typed
 * texts into the controller, a controller method runs, and showModel writes the resulting state
 * back into the widgets. Signals that this write-back raises are told apart from the user's by
 * m_showing. The constructor makes and wires the widgets, and only then loads the form and shows
 * it for the first time. Closing the window runs the controller's unload.
 */
#include "catalogue/kits/import_window/Table_KitsImp.h"

#include "common/program_state.h"

#include "catalogue/kits/opening_string/wing_strip.h"
#include "platform/ui/stored_text.h"
#include "standards/menus/Menu_form.h"
#include "standards/opening_pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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
QString lang(const KitImportController& c, int n, const char* design)
{
    // A text of blanks alone counts as missing too. The design text is decoded as UTF-8 because
    // some of the captions passed in below are Cyrillic.
    const QString t = c.text(n).trimmed();
    return t.isEmpty() ? QString::fromUtf8(design) : t;
}

// Integer division drops the remainder, so a length that is not a whole number of pixels loses its
// fraction.
int px(int twips)
{
    return twips / KitImportController::kTwipsPerPixel;
}

}  // namespace

// The handle picture: frame, sash, the four corner lines and the handle.
class ImportHandlePicker : public QWidget {
public:
    explicit ImportHandlePicker(KitImportController& c, QWidget* parent) : QWidget(parent), m_c(c)
    {
        const auto& o = KitImportController::kHandleFrame;
        setFixedSize(px(o.width) + 2, px(o.height) + 2);
    }

protected:
    // Paints straight from the controller's twip coordinates and keeps no copy, so a change of
    // cornerLines or handleLine appears only after an update().
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto& o = KitImportController::kHandleFrame;
        const auto& i = KitImportController::kHandleSash;
        p.setPen(Qt::black);
        p.fillRect(px(o.left), px(o.top), px(o.width), px(o.height), palette().color(QPalette::Base));
        // With a one-pixel pen drawRect covers one pixel more than the size it is given, hence the
        // minus 1: a frame of 100 pixels passes 99, and the outline ends on the last filled pixel.
        // The sash below does the same.
        p.drawRect(px(o.left), px(o.top), px(o.width) - 1, px(o.height) - 1);
        p.fillRect(px(i.left), px(i.top), px(i.width), px(i.height), palette().color(QPalette::Button));
        p.drawRect(px(i.left), px(i.top), px(i.width) - 1, px(i.height) - 1);
        for (const HandleLine& l : m_c.cornerLines)
            p.drawLine(px(l.x1), px(l.y1), px(l.x2), px(l.y2));
        const HandleLine& h = m_c.handleLine;
        // A handle line equal to a default-made one is taken as no handle, and nothing is drawn
        // for it.
        if (h != HandleLine{}) {
            p.setPen(QPen(QColor(148, 148, 148), 5));
            p.drawLine(px(h.x1), px(h.y1), px(h.x2), px(h.y2));
        }
    }
    // The position is turned into twips first, the unit of the frame and sash rectangles. Only
    // this picture is repainted afterwards, without a showModel, so texts typed into the window's
    // boxes are left as they are.
    void mousePressEvent(QMouseEvent* e) override
    {
        m_c.Frame2_MouseDown(int(e->position().x()) * KitImportController::kTwipsPerPixel,
                             int(e->position().y()) * KitImportController::kTwipsPerPixel);
        update();
    }

private:
    // Not owned: the window that makes this picture holds the controller.
    KitImportController& m_c;
};

// Takes over the controller, which must not be null: its texts are read for the very first
// caption. The widgets are made before Form_Load and showModel at the end, because showModel
// writes to nearly all of them.
Table_KitsImp::Table_KitsImp(std::unique_ptr<KitImportController> controller, vx::standards::menus::Menu_form* menus,
                             QWidget* parent)
    : QWidget(parent), m_c(std::move(controller)), m_menus(menus)
{
    setObjectName(QStringLiteral("Table_KitsImp"));
    setWindowTitle(lang(*m_c, 1, "Set"));
    // Every control takes the program's font (children inherit it).
    if (const vx::common::ProgramState* st = m_c->services().state; st && !st->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }
    // The callbacks keep the plain controller pointer. That holds because m_ownMenus is declared
    // after m_c in the class and is therefore destroyed before it.
    if (!m_menus) {
        KitImportController* c = m_c.get();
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
    m_list->setMaximumWidth(150);
    m_list->setToolTip(m_c->text(15));
    // itemPressed also comes when the kit that is already current is pressed, so such a press
    // loads it again. Refilling the list does not raise it.
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) { chooseKit(item->text()); });

    // Makes a line edit with the common typing limit of 50; tip number 0 leaves it without a
    // tooltip. Boxes for long texts, such as the path, set a maximum length of their own
    // afterwards.
    auto box = [this](const char* name, int tip) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        vx::ui::setTypingLimit(e, 50);
        if (tip)
            e->setToolTip(m_c->text(tip));
        return e;
    };
    m_id = box("Text1_0", 0);
    m_name = box("Text1_5", 0);
    m_catalog = box("Text1_1", 0);
    m_refuse = box("Text1_6", 16);
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Text1_3"));
    m_comment->setMaximumHeight(50);
    m_comment->setToolTip(m_c->text(10));
    m_cellName = box("Text1_4", 14);
    m_cellName->setReadOnly(true);
    m_price = box("Text1_2", 9);
    m_money = new QComboBox(this);
    m_money->setEditable(true);
    m_color = new QPlainTextEdit(this);
    m_color->setObjectName(QStringLiteral("tColor"));
    m_color->setToolTip(m_c->text(18));
    m_accessories = new QPlainTextEdit(this);
    m_accessories->setObjectName(QStringLiteral("Attrib_Text"));
    m_accessories->setToolTip(m_c->text(17));
    // Long lines scroll sideways instead of wrapping, so one line of the text stays one line on
    // the screen.
    m_accessories->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* fields = new QFormLayout;
    fields->addRow(lang(*m_c, 4, "Id"), m_id);
    fields->addRow(lang(*m_c, 7, "Name"), m_name);
    fields->addRow(lang(*m_c, 5, "Catalog"), m_catalog);
    fields->addRow(lang(*m_c, 6, "Refuse") + QStringLiteral(" %"), m_refuse);
    fields->addRow(m_comment);

    m_strip = new WingStrip(m_c->opening(), this);
    // The texts are taken before the press changes the opening, and the new state is shown before
    // the menu pops up, so the menu opens over the wing just pressed. Every button but the left
    // one brings the menu.
    connect(m_strip, &WingStrip::pressed, this, [this](int slot, Qt::MouseButton button, QPoint global) {
        takeBoxes();
        m_c->opening().press(slot);
        m_c->hideChooser();
        showModel();
        if (button != Qt::LeftButton)
            popMenu(QStringLiteral("KitsWings"), global);
    });
    // The flag and the box are changed directly, without showModel, because showModel would write
    // the controller's older texts over typing that has not been taken yet.
    connect(m_strip, &WingStrip::dismissChooser, this, [this] {
        m_c->hideChooser();
        m_chooser->hide();
    });
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("ImageCombo1"));
    m_chooser->hide();
    // activated comes from the user's choice only, not from filling the box. On the composite tab
    // an entry is chosen by its text; otherwise by its code, which counts from 1 while rows count
    // from 0, so row 0 gives code 1 and row 4 gives code 5.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        takeBoxes();
        if (m_c->compositeTabActive())
            m_c->opening().chooseName(m_chooser->itemText(index));
        else
            m_c->opening().chooseCode(index + 1);
        m_c->hideChooser();
        showModel();
    });
    hideChooserWhenItLosesTheKeyboard(m_chooser, [this] {
        m_c->hideChooser();
        m_chooser->hide();
    });

    m_compositeTabs = new QTabWidget(this);
    m_compositeTabs->setObjectName(QStringLiteral("SSTab_Composite"));
    auto* simple = new QWidget;
    auto* simpleLayout = new QFormLayout(simple);
    m_handle = new QCheckBox(lang(*m_c, 36, "Handle"), simple);
    m_handle->setObjectName(QStringLiteral("Handle_Flag"));
    m_handlePicker = new ImportHandlePicker(*m_c, simple);
    m_usePrice = new QComboBox(simple);
    m_spravPrice = new QComboBox(simple);
    // Both boxes hold the same two entries, and the index of the entry is the value kept in the
    // controller: 0 for the accessories, 1 for the kits. Changing their order would change the
    // meaning of the stored flags.
    for (QComboBox* b : {m_usePrice, m_spravPrice})
        b->addItems({lang(*m_c, 24, "Аксесоари"), lang(*m_c, 25, "Комплекти")});
    simpleLayout->addRow(m_handle);
    simpleLayout->addRow(m_handlePicker);
    simpleLayout->addRow(lang(*m_c, 26, "Формиране на цената по:"), m_usePrice);
    simpleLayout->addRow(lang(*m_c, 27, "Справките по:"), m_spravPrice);
    m_list1 = new QListWidget;
    m_list1->setObjectName(QStringLiteral("List1"));
    m_compositeTabs->addTab(simple, lang(*m_c, 34, "Ranges"));
    m_compositeTabs->addTab(m_list1, lang(*m_c, 35, "Composite"));
    // clicked is raised by the user and not by the setCheckState in showModel, so no m_showing
    // test is needed. A click sends 1 or 0; the third value, 2, is not sent from here.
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
    // Storing the value is enough: the box already shows the choice, so the take and show steps
    // are left out.
    connect(m_spravPrice, &QComboBox::activated, this, [this](int i) { m_c->Sprav_price = i; });
    // tabBarClicked gives -1 for a press beside the tabs. It follows the user's press alone,
    // unlike currentChanged, which the setCurrentIndex in showModel would raise as well.
    connect(m_compositeTabs, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab < 0)
            return;
        takeBoxes();
        m_c->SSTab_Composite_Click(tab);
        showModel();
    });
    // showModel also clears this list and sets its row, and m_showing keeps that from being taken
    // as a choice. Rows count from 0 and highlight from 1, with 0 for no wing: row 2 gives
    // highlight 3.
    connect(m_list1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing || row < 0)
            return;
        m_c->opening().highlight = row + 1;
        m_strip->redraw();
    });

    m_cellTabs = new QTabWidget(this);
    m_cellTabs->setObjectName(QStringLiteral("SSTab1"));
    auto* priceTab = new QWidget;
    // The price and its currency share the narrow tab: a form row would give
    // the price box, as its label, no width at all.
    auto* priceLayout = new QHBoxLayout(priceTab);
    priceLayout->addWidget(m_price, 1);
    priceLayout->addWidget(m_money, 1);
    priceLayout->setAlignment(Qt::AlignTop);
    m_cellTabs->addTab(priceTab, lang(*m_c, 2, "Price"));
    m_cellTabs->addTab(m_color, lang(*m_c, 3, "Color"));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("LH_Grid"));
    m_grid->setToolTip(m_c->text(8));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid's menu is popped from the press itself, in clickGrid; this policy keeps Qt's own
    // context menu handling out of the way.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // cellPressed does not tell which button was used, so the current state of the mouse is read.
    // Whatever is not the right button counts as the left.
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int r, int c) {
        clickGrid(r, c, QGuiApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton,
                  QCursor::pos());
    });
    // A child of the viewport rather than of the grid, so that it is positioned in the same
    // coordinates as the cells it lies over.
    m_headerEditor = new QLineEdit(m_grid->viewport());
    m_headerEditor->setObjectName(QStringLiteral("Kit_text_grid"));
    m_headerEditor->hide();
    // textEdited is raised by typing and not by setText, so the redraw that follows may rewrite
    // the editor's text without coming back here.
    connect(m_headerEditor, &QLineEdit::textEdited, this, [this](const QString& t) { typeHeader(t); });
    // Only the user's scroll: a redraw that brings the current cell into view keeps the editor.
    hideHeaderEditorWhenScrolled(m_grid, [this] {
        if (m_showing)
            return;
        m_c->grid().editorVisible = false;
        m_headerEditor->hide();
    });
    // Esc there drops the break's typing; it must not close the window.
    m_headerEditor->installEventFilter(this);

    auto* newButton = new QPushButton(QStringLiteral("New"), this);
    newButton->setObjectName(QStringLiteral("Command_new"));
    newButton->setToolTip(m_c->text(11));
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("Command_Save"));
    saveButton->setToolTip(m_c->text(13));
    m_del = new QCheckBox(QStringLiteral("Del"), this);
    m_del->setObjectName(QStringLiteral("Check1"));
    m_del->setToolTip(m_c->text(12));
    auto* importButton = new QPushButton(QStringLiteral("Import"), this);
    importButton->setObjectName(QStringLiteral("Comimpirt2"));
    importButton->setToolTip(QStringLiteral("Import"));
    connect(newButton, &QPushButton::clicked, this, [this] { newKit(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(importButton, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_c->Comimpirt2_Click();
    });
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(newButton), static_cast<QWidget*>(saveButton),
                       static_cast<QWidget*>(m_del), static_cast<QWidget*>(importButton)})
        buttons->addWidget(w);
    buttons->addStretch();

    // The generators and the workbook they read.
    m_path = box("TextPath", 0);
    m_path->setMaxLength(32767);
    auto* openList = new QPushButton(QStringLiteral("..."), this);
    openList->setObjectName(QStringLiteral("Open_List2"));
    openList->setToolTip(QStringLiteral("Open DBase with offerts"));
    m_newName = box("TextNewName", 0);
    m_ffb = box("TextFFB", 0);
    m_ffb->setMaxLength(32767);
    m_ffh = box("TextFFH", 0);
    m_ffh->setMaxLength(32767);
    auto* fill = new QPushButton(QStringLiteral("Fill Diap"), this);
    fill->setObjectName(QStringLiteral("CommandFillDiap"));
    auto* fillPairs = new QPushButton(QStringLiteral("Fill Diap CiN Arr"), this);
    fillPairs->setObjectName(QStringLiteral("CommandFillDiap3"));
    auto* fillXY = new QPushButton(QStringLiteral("X / Y"), this);
    fillXY->setObjectName(QStringLiteral("CommandFillDiap2"));
    connect(openList, &QPushButton::clicked, this, [this] {
        takeBoxes();
        m_c->Open_List2_Click();
        showModel();
    });
    // Makes the click handler for one generator command out of a pointer to the controller's
    // method. The pointer is captured by value because the parameter is gone by the time the
    // button is clicked.
    auto generator = [this](void (KitImportController::*run)()) {
        return [this, run] {
            takeBoxes();
            (m_c.get()->*run)();
            showModel();
        };
    };
    connect(fill, &QPushButton::clicked, this, generator(&KitImportController::CommandFillDiap_Click));
    connect(fillXY, &QPushButton::clicked, this, generator(&KitImportController::CommandFillDiap2_Click));
    connect(fillPairs, &QPushButton::clicked, this, generator(&KitImportController::CommandFillDiap3_Click));
    auto* generators = new QHBoxLayout;
    generators->addWidget(m_path, 3);
    generators->addWidget(openList);
    generators->addWidget(m_newName, 1);
    generators->addWidget(m_ffb, 1);
    generators->addWidget(m_ffh, 1);
    generators->addWidget(fill);
    generators->addWidget(fillPairs);
    generators->addWidget(fillXY);

    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addLayout(buttons);

    auto* middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addWidget(m_strip);
    middle->addWidget(m_strip->scrollBar());
    middle->addWidget(m_compositeTabs);

    // One container for the cell name, the grid and the cell panels, so that showModel can hide
    // them all with a single call.
    m_right = new QWidget(this);
    auto* right = new QVBoxLayout(m_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(m_cellName);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(m_grid, 2);
    auto* cellColumn = new QVBoxLayout;
    cellColumn->addWidget(m_cellTabs);
    cellColumn->addWidget(m_accessories, 1);
    gridRow->addLayout(cellColumn, 1);
    right->addLayout(gridRow, 1);

    auto* middleBox = new QWidget(this);
    middleBox->setLayout(middle);
    // As wide as its captions and boxes need, the rest going to the grid.
    middleBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_cellTabs->setMaximumHeight(90);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(middleBox);
    body->addWidget(m_right, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(generators);

    // ClearToolTips: with "Show tooltips" off no control keeps a tip, the design tips included.
    if (const vx::common::ProgramState* st = m_c->services().state; st && !st->ShowTooltips) {
        setToolTip(QString());
        // The search goes through the whole tree of children, so it has to stand after the last
        // widget is made; a tip set later would stay.
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
    }

    // Form_Load reports its failures instead of throwing them, so the window is shown in either
    // case, with whatever state the load reached.
    m_c->Form_Load();
    showModel();
}

// Defined here because the header only forward-declares Menu_form, and deleting m_ownMenus needs
// the full type.
Table_KitsImp::~Table_KitsImp() = default;

// The pointers are matched to the members of KitRecordBoxes by position. Several share one type,
// so two of them swapped would still compile and send texts to the wrong boxes.
KitRecordBoxes Table_KitsImp::recordBoxes() const
{
    return {m_list, m_id, m_name, m_catalog, m_refuse, m_comment, m_cellName, m_price, m_money,
            m_color, m_accessories, m_del, m_usePrice, m_spravPrice};
}

// Needed before a command that ends in showModel, which overwrites the boxes: typing not taken by
// then would be lost. The four generator texts are copied here because they are not among the
// shared record boxes.
void Table_KitsImp::takeBoxes()
{
    KitImportController& c = *m_c;
    recordBoxes().take(*m_c);
    c.TextPath = m_path->text();
    c.TextNewName = m_newName->text();
    c.TextFFB = m_ffb->text();
    c.TextFFH = m_ffh->text();
}

// Writes the whole state into the widgets. m_showing stays set throughout, showGrid included, so
// that row changes and scrolling caused here are not handled as the user's.
void Table_KitsImp::showModel()
{
    m_showing = true;
    KitImportController& c = *m_c;
    KitGridEditor& g = c.grid();
    recordBoxes().show(c);
    m_usePrice->setCurrentIndex(g.Use_price);
    m_spravPrice->setCurrentIndex(c.Sprav_price);
    const bool own = c.priceControlsEnabled();
    for (QWidget* w : {static_cast<QWidget*>(m_price), static_cast<QWidget*>(m_money), static_cast<QWidget*>(m_color)})
        w->setEnabled(own);
    showCellTabsEnabled(m_cellTabs, own);
    m_handle->setVisible(c.handleVisible);
    // The third state is allowed only while the flag is 2; otherwise a click just switches between
    // on and off. It is set on every refresh because showing a partial check turns tristate on by
    // itself. Flag 2 shows partial, any other nonzero value checked, 0 unchecked.
    m_handle->setTristate(c.Handle_Flag == 2);
    m_handle->setCheckState(c.Handle_Flag == 2 ? Qt::PartiallyChecked
                                               : (c.Handle_Flag != 0 ? Qt::Checked : Qt::Unchecked));
    m_handlePicker->setVisible(c.handlePictureVisible);
    m_handlePicker->update();
    m_compositeTabs->setCurrentIndex(c.opening().compositeTab);
    m_list1->clear();
    m_list1->addItems(c.opening().listLines());
    // The framed wing of a composite kit is its selected line.
    if (const int framed = c.opening().highlight; c.opening().compositeTab == 1 && framed >= 1 && framed <= m_list1->count())
        m_list1->setCurrentRow(framed - 1);
    m_strip->redraw();
    showChooser(m_chooser, c, KitImportController::kTwipsPerPixel);
    m_path->setText(c.TextPath);
    m_newName->setText(c.TextNewName);
    m_ffb->setText(c.TextFFB);
    m_ffh->setText(c.TextFFH);
    // The composite tab narrows the window to the record: no grid, no cell panels.
    m_right->setVisible(c.windowWidth == KitImportController::kWideWidth);
    // The window is resized only when the controller's width differs from the one last fitted, so
    // a size the user has dragged survives ordinary refreshes. The starting value of -1 makes the
    // first call size it.
    if (c.windowWidth != m_sizedWidth) {
        m_sizedWidth = c.windowWidth;
        // Widened again, the grid gets the room its layout asks for: at the
        // least width beside this window's record it would show one column.
        fitWindowWidth(this, c.windowWidth, KitImportController::kTwipsPerPixel,
                       c.windowWidth == KitImportController::kWideWidth);
    }
    showGrid();
    m_showing = false;
}

void Table_KitsImp::showGrid()
{
    KitGridEditor& g = m_c->grid();
    // The former value is put back at the end instead of false, because showModel calls this with
    // the guard already set and still relies on it. typeHeader and the Esc key call it without.
    const bool showing = m_showing;
    m_showing = true;
    showGridCells(m_grid, g, palette());
    // The spare column, where a new break is typed, keeps the grid's default width.
    const int breakWidth = fontMetrics().horizontalAdvance(QStringLiteral("wwww")) + 8;
    // The last column is the spare one. With Cols() at 5, columns 0 to 3 get the break width and
    // column 4 the default.
    for (int c = 0; c < g.Cols(); ++c)
        m_grid->setColumnWidth(c, c < g.Cols() - 1 ? breakWidth : m_grid->horizontalHeader()->defaultSectionSize());
    m_showing = showing;
    // Comes after the widths are set, since they decide where the header cell lies that the editor
    // covers.
    placeHeaderEditor();
}

void Table_KitsImp::placeHeaderEditor()
{
    // The qualifier is needed: inside the class the plain name finds this method, not the shared
    // function.
    kits::placeHeaderEditor(m_headerEditor, m_grid, m_c->grid());
}

// The boxes are read before the press, while they still belong to the former cell; the press may
// move the current cell. The menu comes last, over the state already redrawn, and globalPos serves
// only for it.
void Table_KitsImp::clickGrid(int row, int col, Qt::MouseButton button, QPoint globalPos)
{
    takeBoxes();
    const auto menu = m_c->LH_Grid_MouseDown(row, col, button == Qt::RightButton ? 2 : 1);
    showModel();
    // Has to follow showModel, which puts the editor in its place.
    kits::selectOpenedHeader(m_headerEditor, m_c->grid());
    if (menu != KitImportController::GridMenu::None)
        popMenu(QStringLiteral("PopKits"), globalPos, menu == KitImportController::GridMenu::ColumnOnly);
}

// Runs for each typed character and redraws the grid alone. A showModel here would put the
// controller's older texts back over boxes that have not been taken.
void Table_KitsImp::typeHeader(const QString& text)
{
    m_c->grid().Kit_text_grid_Change(text);
    showGrid();
}

// The menu works on this window's controller through the context, so everything is shown again
// once it returns. That overwrites the boxes, so a caller must have run takeBoxes before; both
// callers in this class do.
void Table_KitsImp::popMenu(const QString& submenu, QPoint globalPos, bool columnOnly)
{
    vx::standards::menus::MenuContext ctx;
    ctx.kit = m_c.get();
    if (columnOnly)
        ctx.enabled = KitImportController::gridMenuEnabled(KitImportController::GridMenu::ColumnOnly);
    const QString chosen = m_menus->popup(submenu, ctx, globalPos);
    showModel();
    // This item can leave the chooser open. It is then moved over the wing at SelWingPos, after
    // showModel has brought it up to date.
    if (chosen == QLatin1String("KitsSelectWing") && m_c->chooserVisible)
        placeChooserOverWing(m_chooser, *m_strip, m_c->opening().SelWingPos, KitImportController::kTwipsPerPixel);
}

// Does nothing unless the saved kit is the one loaded here. Names are compared without case, so
// "ab1" matches "AB1". The boxes are taken first so that reloadKeepingTyping has the latest typing
// to keep across the reload.
void Table_KitsImp::catalogueKitSaved(const QString& kit)
{
    if (kit.isEmpty() || m_c->loadedKit.compare(kit, Qt::CaseInsensitive) != 0)
        return;
    takeBoxes();
    m_c->reloadKeepingTyping([this] { m_c->DBList1_MouseDown(m_c->loadedKit); });
    showModel();
}

// The record's boxes are not taken first: the load clears the record and fills it from the
// catalogue, so typing for the former kit is replaced.
void Table_KitsImp::chooseKit(const QString& name)
{
    m_c->DBList1_MouseDown(name);
    // A kit starts with its first wings in view.
    m_strip->setScrollPosition(0);
    showModel();
}

void Table_KitsImp::save()
{
    takeBoxes();
    m_c->Command_Save_Click();
    showModel();
}

void Table_KitsImp::newKit()
{
    takeBoxes();
    m_c->Command_new_Click();
    showModel();
    // A new kit starts with its Id.
    m_id->setFocus();
}

// Called from outside, possibly in the middle of typing, so the texts are taken before the refresh
// writes the boxes again.
void Table_KitsImp::catalogueKitsChanged()
{
    takeBoxes();
    m_c->catalogueKitsChanged();
    showModel();
}

void Table_KitsImp::accessoriesRenamed(const std::function<QString(const QString&)>& rewrite)
{
    takeBoxes();
    m_c->accessoriesRenamed(rewrite);
    showModel();
}

void Table_KitsImp::mousePressEvent(QMouseEvent* e)
{
    // Form_Click: a click on the window's surface hides the chooser.
    m_c->hideChooser();
    m_chooser->hide();
    QWidget::mousePressEvent(e);
}

// Handles only Esc in the header editor while it is open: the break is cancelled in the model, the
// grid is redrawn from it and gets the keyboard. Returning true ends the key there; with the
// editor closed Esc takes its usual way.
bool Table_KitsImp::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_headerEditor && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && m_c->grid().editorVisible) {
        m_c->grid().cancelBreakEdit();
        showGrid();
        m_grid->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// Form_Unload catches its errors and reports them, so the window closes even when the clean-up has
// failed.
void Table_KitsImp::closeEvent(QCloseEvent* e)
{
    m_c->Form_Unload();
    e->accept();
}

}  // namespace vx::catalogue::kits

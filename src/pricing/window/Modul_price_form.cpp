/*
 * Builds the window for a module's price out of Qt widgets and keeps it in step with m_model,
 * which holds the values and carries out the commands. Command handlers mostly run in three steps:
 * takeEdits copies the boxes into the model, a model method acts, and showModel writes the result
 * back. The table of additional charges has a shorter path, in which showAddCosts redraws the rows
 * and placeEditors lays Combo1 and Text1 over the model's current cell. Two flags stop feedback:
 * m_showing marks values the code itself is writing, and m_committing marks an amount already
 * being handed over. ModulPriceFormOpen must be -1 for the window to be redrawn from outside or
 * after a command that may end it.
 */
#include "pricing/window/Modul_price_form.h"

#include "common/program_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::pricing {

namespace {

QString editableStyle()
{
    const QColor c = ModulPriceModel::editableColour();
    return QStringLiteral("background-color: %1;").arg(c.name());
}

QString readOnlyStyle()
{
    const QColor c = ModulPriceModel::readOnlyColour();
    return QStringLiteral("background-color: %1;").arg(c.name());
}

// The headers are hidden but still in use: showGrid sets row heights and column widths through
// them. With the horizontal scroll bar off, a column beyond the right edge can't be reached, which
// is why showGrid gives the view a minimum width.
QTableView* makeGridView(QWidget* parent)
{
    auto* v = new QTableView(parent);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setGridStyle(Qt::SolidLine);
    v->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
    return v;
}

}  // namespace

// The model is constructed from services that the lambda completes first: a callback the caller
// supplied is kept, a missing one is replaced by one bound to this window. The lambda may capture
// this because the QWidget base already exists when the members are initialised.
Modul_price_form::Modul_price_form(ModulPriceServices services, std::function<QIcon(int)> dimensionPicture,
                                   QWidget* parent)
    : QWidget(parent),
      m_model([this, &services] {
          // Measures in the font the window has when the callback runs, so a font set later in
          // this constructor counts. The result is in twips with the fraction cut off.
          if (!services.textWidth)
              services.textWidth = [this](const QString& s) {
                  return int(vx::ui::pixelsToTwips(QFontMetrics(font()).horizontalAdvance(s)));
              };
          // Inside an MDI area the window to close is the subwindow around this widget; closing
          // only the widget would leave the frame behind.
          if (!services.unload)
              services.unload = [this] {
                  // The window's own end: OK's refusals ask nothing.
                  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                      vx::ui::closeWithoutQuestion(sub);
                  else
                      vx::ui::closeWithoutQuestion(this);
              };
          return std::move(services);
      }()),
      m_picture(std::move(dimensionPicture))
{
    setObjectName(QString::fromLatin1(ModulPriceModel::kWindowName));
    setWindowTitle(QStringLiteral("Module price"));
    // The program's font when the system has it; the controls take it over.
    const QString family = m_model.services().state ? m_model.services().state->FontName : QString();
    // An empty or uninstalled family leaves the inherited font as it is. The match ignores case.
    if (!family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        QFont f = font();
        f.setFamily(family);
        setFont(f);
    }
    // The order matters: reload ends in showModel, which writes to the widgets that build creates.
    build();
    reload();
}

// Form_Unload is called here for a window deleted without being closed, and in closeEvent for one
// that is closed. A window that is closed and then deleted therefore calls it twice.
Modul_price_form::~Modul_price_form()
{
    // The editor's last focus change, as the window goes, leaves no cell.
    Text1->removeEventFilter(this);
    m_model.Form_Unload();
}

void Modul_price_form::closeEvent(QCloseEvent* e)
{
    m_model.Form_Unload();
    QWidget::closeEvent(e);
}

// Runs once, from the constructor. Most widgets get no text here; they are registered by name in
// m_labels or m_named, and showModel looks up their captions in the model under the same names.
// The signal connections come last, when the widgets they use exist.
void Modul_price_form::build()
{
    // Sizes are given in twips. At 15 twips to the pixel this is 474 by 688 pixels. showModel sets
    // the size again and may enlarge it once the captions are known.
    setFixedSize(vx::ui::twipsToPixels(7110), vx::ui::twipsToPixels(10320));
    auto* top = new QVBoxLayout(this);
    // Kept so that showModel can ask the layout for its minimum size.
    m_layout = top;
    top->setContentsMargins(6, 6, 6, 6);
    top->setSpacing(4);
    // The name serves as object name, for tool tips, and as key in m_labels, for captions. It must
    // be unique, since a second insert under the same name would replace the first label and leave
    // it without a caption.
    auto label = [this](const char* name, QWidget* parent = nullptr) {
        auto* l = new QLabel(parent ? parent : this);
        l->setObjectName(QString::fromLatin1(name));
        m_labels.insert(QString::fromLatin1(name), l);
        return l;
    };

    m_header = label("Label1(0)");
    top->addWidget(m_header);
    auto* dates = new QHBoxLayout;
    m_created = label("LabelCreated");
    m_modified = label("LabelModified");
    dates->addWidget(m_created);
    dates->addWidget(m_modified);
    top->addLayout(dates);

    auto* row = new QHBoxLayout;
    row->addWidget(label("Label10"));
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    row->addWidget(Check1);
    row->addWidget(label("Label1(1)"));
    Countidade = new QLineEdit(this);
    Countidade->setObjectName(QStringLiteral("Countidade"));
    Countidade->setStyleSheet(editableStyle());
    Countidade->setMaximumWidth(80);
    row->addWidget(Countidade);
    CheckRobot = new QComboBox(this);
    CheckRobot->setObjectName(QStringLiteral("CheckRobot"));
    row->addWidget(CheckRobot);
    row->addStretch();
    top->addLayout(row);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    GridPrices = makeGridView(SSTab1);
    GridPrices->setObjectName(QStringLiteral("GridPrices"));
    // The view does not own its model. The grid belongs to m_model, and changes in it reach the
    // view through Qt's model signals.
    GridPrices->setModel(&m_model.GridPrices());
    GridOfferInfo = makeGridView(SSTab1);
    GridOfferInfo->setObjectName(QStringLiteral("GridOfferInfo"));
    GridOfferInfo->setModel(&m_model.GridOfferInfo());
    SSTab1->addTab(GridPrices, QString());
    SSTab1->addTab(GridOfferInfo, QString());
    // Spare height is shared 3 to 2 between this tab widget and SSTab2.
    top->addWidget(SSTab1, 3);

    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    auto* costs = new QWidget(SSTab2);
    auto* costsLayout = new QGridLayout(costs);
    MSFlexGrid1 = new QTableWidget(costs);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setColumnCount(2);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Spans three grid rows, so the two buttons can stand one above the other at its right.
    costsLayout->addWidget(MSFlexGrid1, 0, 0, 3, 1);
    Comimport2 = new QToolButton(costs);
    Comimport2->setObjectName(QStringLiteral("Comimport2"));
    Comimport2->setText(QStringLiteral("+"));
    Command2 = new QToolButton(costs);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("-"));
    costsLayout->addWidget(Comimport2, 0, 1);
    costsLayout->addWidget(Command2, 1, 1);
    m_additional = label("Label_additional", costs);
    costsLayout->addWidget(m_additional, 3, 0, 1, 2);
    // Both editors are children of the table's viewport, not of the table, because placeEditors
    // positions them with visualRect, whose coordinates are the viewport's.
    Combo1 = new QComboBox(MSFlexGrid1->viewport());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Typed text must not become a list entry by itself; it goes to chooseKind, and the list is
    // filled from the model's kindIds.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->hide();
    Text1 = new QLineEdit(MSFlexGrid1->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    Text1->hide();
    // eventFilter needs Text1's FocusOut to commit the amount when the user leaves the cell by
    // mouse or Tab.
    Text1->installEventFilter(this);
    // Tab from the kind goes on to its amount, as Enter does.
    Combo1->installEventFilter(this);
    // An editable combo box consists of two widgets, so both are watched and Tab is caught
    // whichever of them receives it.
    Combo1->lineEdit()->installEventFilter(this);
    SSTab2->addTab(costs, QString());

    auto* thermal = new QWidget(SSTab2);
    auto* th = new QGridLayout(thermal);
    GridModulAddInfo = makeGridView(thermal);
    GridModulAddInfo->setObjectName(QStringLiteral("GridModulAddInfo"));
    GridModulAddInfo->setModel(&m_model.GridModulAddInfo());
    th->addWidget(GridModulAddInfo, 0, 0, 1, 4);
    Check_koefHotPremDog_HandFlag = new QCheckBox(thermal);
    Check_koefHotPremDog_HandFlag->setObjectName(QStringLiteral("Check_koefHotPremDog_HandFlag"));
    Text_koefHotPremDog_Hand = new QLineEdit(thermal);
    Text_koefHotPremDog_Hand->setObjectName(QStringLiteral("Text_koefHotPremDog_Hand"));
    Text_koefHotPremDog_Hand->setAlignment(Qt::AlignRight);
    auto* unit = label("Label11", thermal);
    // Fixed unit text. showModel replaces it only if the model has a caption named Label11.
    unit->setText(QStringLiteral("W/m2K"));
    CommandOK_HotPrem = new QPushButton(thermal);
    CommandOK_HotPrem->setObjectName(QStringLiteral("CommandOK_HotPrem"));
    th->addWidget(Check_koefHotPremDog_HandFlag, 1, 0);
    th->addWidget(Text_koefHotPremDog_Hand, 1, 1);
    th->addWidget(unit, 1, 2);
    th->addWidget(CommandOK_HotPrem, 1, 3);
    // The glass hand values: their button stands outside the panel it shows,
    // so the user can reach them.
    Command_SettingKooefHotPremHand = new QPushButton(thermal);
    Command_SettingKooefHotPremHand->setObjectName(QStringLiteral("Command_SettingKooefHotPremHand"));
    th->addWidget(Command_SettingKooefHotPremHand, 2, 0);
    FrameKtP = new QWidget(thermal);
    FrameKtP->setObjectName(QStringLiteral("FrameKtP"));
    auto* kt = new QGridLayout(FrameKtP);
    kt->setContentsMargins(0, 0, 0, 0);
    Check_koefHotPremGlass_HandFlag = new QCheckBox(FrameKtP);
    Check_koefHotPremGlass_HandFlag->setObjectName(QStringLiteral("Check_koefHotPremGlass_HandFlag"));
    Text_koefHotPremGlass_Hand = new QLineEdit(FrameKtP);
    Text_koefHotPremGlass_Hand->setObjectName(QStringLiteral("Text_koefHotPremGlass_Hand"));
    Text_koefHotPremGlass_Hand->setAlignment(Qt::AlignRight);
    Text_koefHotPremGlassHold_Hand = new QLineEdit(FrameKtP);
    Text_koefHotPremGlassHold_Hand->setObjectName(QStringLiteral("Text_koefHotPremGlassHold_Hand"));
    Text_koefHotPremGlassHold_Hand->setAlignment(Qt::AlignRight);
    auto* ug = label("Label15(1)", FrameKtP);
    ug->setText(QStringLiteral("W/m2K"));
    auto* psi = label("Label9", FrameKtP);
    psi->setText(QStringLiteral("W/mK"));
    kt->addWidget(Check_koefHotPremGlass_HandFlag, 0, 0);
    kt->addWidget(Text_koefHotPremGlass_Hand, 0, 1);
    kt->addWidget(ug, 0, 2);
    kt->addWidget(label("Label_koefHotPremGlassHold_HandFlag", FrameKtP), 1, 0);
    kt->addWidget(Text_koefHotPremGlassHold_Hand, 1, 1);
    kt->addWidget(psi, 1, 2);
    th->addWidget(FrameKtP, 3, 0, 1, 4);
    SSTab2->addTab(thermal, QString());
    top->addWidget(SSTab2, 2);

    auto* money = new QGridLayout;
    // Collects the labels behind the three amounts in m_money, so that showFigures can give them
    // the same currency text in one loop.
    auto moneyLabel = [&] {
        auto* l = new QLabel(this);
        m_money << l;
        return l;
    };
    Add_money = new QLineEdit(this);
    Add_money->setObjectName(QStringLiteral("Add_money"));
    // Shows a figure from the model and is not read back by takeEdits. The same goes for the two
    // correction boxes below.
    Add_money->setReadOnly(true);
    Add_money->setStyleSheet(readOnlyStyle());
    money->addWidget(label("Label4"), 0, 0);
    money->addWidget(Add_money, 0, 1);
    money->addWidget(moneyLabel(), 0, 2);
    TextOfferPriceCorrec = new QLineEdit(this);
    TextOfferPriceCorrec->setObjectName(QStringLiteral("TextOfferPriceCorrec"));
    TextOfferPriceCorrec->setReadOnly(true);
    TextOfferPriceCorrec->setStyleSheet(readOnlyStyle());
    TextOfferPriceCorrecSum = new QLineEdit(this);
    TextOfferPriceCorrecSum->setObjectName(QStringLiteral("TextOfferPriceCorrecSum"));
    TextOfferPriceCorrecSum->setReadOnly(true);
    TextOfferPriceCorrecSum->setStyleSheet(readOnlyStyle());
    money->addWidget(label("LabelOfferPriceCorrec"), 1, 0);
    auto* corr = new QHBoxLayout;
    corr->addWidget(TextOfferPriceCorrec);
    auto* pp = label("Labelprpr(0)");
    pp->setText(QStringLiteral("% ="));
    corr->addWidget(pp);
    corr->addWidget(TextOfferPriceCorrecSum);
    money->addLayout(corr, 1, 1);
    money->addWidget(moneyLabel(), 1, 2);
    Price = new QLabel(this);
    Price->setObjectName(QStringLiteral("Price"));
    Price->setFrameShape(QFrame::Box);
    // Without this the label would not paint its background, and the colour showFigures puts in
    // the palette would not be seen.
    Price->setAutoFillBackground(true);
    Price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    money->addWidget(label("Label_Price"), 2, 0);
    money->addWidget(Price, 2, 1);
    money->addWidget(moneyLabel(), 2, 2);
    top->addLayout(money);

    comment = new QPlainTextEdit(this);
    comment->setObjectName(QStringLiteral("comment"));
    comment->setStyleSheet(editableStyle());
    comment->setMaximumHeight(60);
    top->addWidget(comment);

    auto* bottom = new QHBoxLayout;
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_named.insert(QStringLiteral("Frame1"), frame1);
    auto* f1 = new QHBoxLayout(frame1);
    DimOffer = new QToolButton(frame1);
    DimOffer->setObjectName(QStringLiteral("DimOffer"));
    DimSchem = new QToolButton(frame1);
    DimSchem->setObjectName(QStringLiteral("DimSchem"));
    f1->addWidget(label("Label2", frame1));
    f1->addWidget(DimOffer);
    f1->addWidget(label("Label5(1)", frame1));
    f1->addWidget(DimSchem);
    bottom->addWidget(frame1);
    auto* frame2 = new QGroupBox(this);
    auto* f2 = new QGridLayout(frame2);
    Check2 = new QCheckBox(frame2);
    Check2->setObjectName(QStringLiteral("Check2"));
    DTPicker1 = new QDateEdit(frame2);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DTPicker1->setCalendarPopup(true);
    Text3 = new QLineEdit(frame2);
    Text3->setObjectName(QStringLiteral("Text3"));
    f2->addWidget(Check2, 0, 0);
    auto* l12 = label("Label12", frame2);
    auto* l13 = label("Label13", frame2);
    auto* l24 = label("Label24", frame2);
    f2->addWidget(l12, 0, 1);
    f2->addWidget(DTPicker1, 0, 2);
    f2->addWidget(l13, 1, 1);
    f2->addWidget(Text3, 1, 2);
    f2->addWidget(l24, 1, 3);
    // These are enabled and disabled together by the model's datesEnabled. Check2 is left out, so
    // it stays clickable while the others are disabled.
    m_dateControls = {l12, l13, l24, DTPicker1, Text3};
    bottom->addWidget(frame2);
    OK_Command = new QPushButton(QStringLiteral("OK"), this);
    OK_Command->setObjectName(QStringLiteral("OK_Command"));
    bottom->addWidget(OK_Command);
    top->addLayout(bottom);

    m_named.insert(QStringLiteral("Add_money"), Add_money);
    m_named.insert(QStringLiteral("comment"), comment);
    m_named.insert(QStringLiteral("DimOffer"), DimOffer);
    m_named.insert(QStringLiteral("DimSchem"), DimSchem);
    m_named.insert(QStringLiteral("Comimport2"), Comimport2);
    m_named.insert(QStringLiteral("Command2"), Command2);
    m_named.insert(QStringLiteral("CommandOK_HotPrem"), CommandOK_HotPrem);
    m_named.insert(QStringLiteral("Check_koefHotPremDog_HandFlag"), Check_koefHotPremDog_HandFlag);
    m_named.insert(QStringLiteral("Check_koefHotPremGlass_HandFlag"), Check_koefHotPremGlass_HandFlag);
    m_named.insert(QStringLiteral("Command_SettingKooefHotPremHand"), Command_SettingKooefHotPremHand);

    // The user's actions go to the model; what they change is shown again,
    // so what is typed in the boxes and the pages chosen go there first.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        // showModel sets the current page too, and that also emits currentChanged. The flag keeps
        // such a change from being written back as the user's choice.
        if (!m_showing)
            m_model.SSTab1 = i;
    });
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_showing)
            m_model.SSTab2 = i;
    });
    // clicked is used rather than toggled: setChecked in showModel does not emit clicked, so these
    // check boxes need no m_showing test.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        // Must come before the command. showModel refills the boxes from the model afterwards, so
        // text not taken here would be lost.
        takeEdits();
        m_model.Check1_Click(on);
        showModel();
    });
    vx::ui::okAppliesAndCloses(OK_Command, *this);
    // Enter is OK; in the charges' cell editors it moves on to the next cell.
    vx::ui::enterClicks(this, OK_Command);
    connect(CommandOK_HotPrem, &QPushButton::clicked, this, [this] {
        takeEdits();
        m_model.CommandOK_HotPrem_Click();
        // The command may end the form, so it is drawn again only while the model still reports it
        // open.
        if (m_model.ModulPriceFormOpen == -1)
            showModel();
    });
    connect(Check_koefHotPremDog_HandFlag, &QCheckBox::clicked, this, [this](bool on) {
        takeEdits();
        m_model.Check_koefHotPremDog_HandFlag_Click(on);
        showModel();
    });
    connect(Check_koefHotPremGlass_HandFlag, &QCheckBox::clicked, this, [this](bool on) {
        takeEdits();
        m_model.Check_koefHotPremGlass_HandFlag_Click(on);
        showModel();
    });
    connect(Command_SettingKooefHotPremHand, &QPushButton::clicked, this, [this] {
        takeEdits();
        m_model.Command_SettingKooefHotPremHand_Click();
        showModel();
    });
    connect(DimOffer, &QToolButton::clicked, this, [this] {
        takeEdits();
        m_model.DimOffer_Click();
        showModel();
        OK_Command->setFocus();
    });
    connect(DimSchem, &QToolButton::clicked, this, [this] {
        takeEdits();
        m_model.DimSchem_Click();
        showModel();
        OK_Command->setFocus();
    });
    connect(Check2, &QCheckBox::clicked, this, [this](bool on) {
        takeEdits();
        m_model.Check2_Click(on);
        showModel();
    });
    // takeEdits does not read the picker, so this is the way a chosen date reaches the model. The
    // flag holds back the setDate call in showModel.
    connect(DTPicker1, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
        if (!m_showing)
            m_model.setPickerDate(d);
    });
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // The typed amount belongs to the cell that is still open. It has to be stored before the
        // click is passed on, because the model may then move to another row.
        commitAmount(false);
        // The table has two columns on screen, while the model numbers its own: 0 stands for
        // ColKind and 1 for ColAmount.
        m_model.MSFlexGrid1_Click(r, c == 0 ? ModulPriceModel::ColKind : ModulPriceModel::ColAmount);
        placeEditors();
    });
    // A kind box the keyboard has left already (its focus going as it hides)
    // chooses nothing.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (m_showing || !m_model.Combo1Visible)
            return;
        m_model.chooseKind(Combo1->itemText(i));
        // Chosen as the box was left by a click elsewhere: the keyboard stays there.
        const QWidget* keyboard = QApplication::focusWidget();
        // The editor takes the keyboard if nothing has it, if the box or a part of it has it, or
        // if it is in another window. If the user has clicked another control of this window, the
        // focus is left there. It is looked up after chooseKind, so it reflects anything that call
        // did to the focus.
        showAddCosts(!keyboard || keyboard == Combo1 || Combo1->isAncestorOf(keyboard) || keyboard->window() != window());
    });
    connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Passes on the text as typed, which need not be in the list. Whether or not the model
        // accepts it, the table and editors are then redrawn from the model.
        m_model.chooseKind(Combo1->currentText());
        showAddCosts();
    });
    // The amount is what is typed until the cell is left (Enter, Tab, a
    // click elsewhere, OK): a box never rewrites what is being typed.
    connect(Text1, &QLineEdit::returnPressed, this, [this] { commitAmount(true); });
    connect(Comimport2, &QToolButton::clicked, this, [this] {
        m_model.Comimport2_Click();
        showAddCosts();
    });
    connect(Command2, &QToolButton::clicked, this, [this] {
        m_model.Command2_Click();
        showAddCosts();
    });
}

void Modul_price_form::reload()
{
    // The model needs the room for its grids in twips before Form_Load. 40 pixels are taken off
    // the window's width: at 474 pixels and 15 twips each, 434 pixels remain, or 6510 twips.
    m_model.gridOfferInfoWidth = m_model.gridPricesWidth = m_model.gridModulAddInfoWidth =
        int(vx::ui::pixelsToTwips(width() - 40));
    m_model.Form_Load();
    showModel();
}

void Modul_price_form::showOtherModule(int32_t offerId, int32_t modulId, const QString& count,
                                       const QString& commentText, const QString& addMoney, const QString& price)
{
    // Does nothing unless the form is open, so a caller need not check first.
    if (m_model.ModulPriceFormOpen != -1)
        return;
    m_model.showOtherModule(offerId, modulId, count, commentText, addMoney, price);
    showModel();
}

// Watches the two cell editors. Tab in the kind box is handled here and consumed; loss of focus by
// Text1 commits the amount but is still passed on, as the line edit needs the event itself.
bool Modul_price_form::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the amount editor leaves its cell; a message box or another
    // window taking the keyboard meanwhile does not.
    if ((watched == Combo1 || watched == Combo1->lineEdit()) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(e);
        // Only a plain Tab counts. With Shift, Ctrl or Alt it keeps its usual meaning, and so it
        // does when the model has no kind box open.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            && m_model.Combo1Visible) {
            if (m_model.kindLeftByTab(Combo1->currentText()))
                showAddCosts();
            // The key is consumed even if kindLeftByTab returned false; otherwise Qt's own tab
            // order would move the focus out of the box.
            return true;
        }
    }
    if (watched == Text1 && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // ActiveWindowFocusReason covers a switch to another window and PopupFocusReason a popup
        // such as the context menu. In both cases the user is still working in the cell.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            commitAmount(false);
    }
    return QWidget::eventFilter(watched, e);
}

// Hands the text of the open amount cell to the model and redraws the table. With no amount cell
// open it returns at once, so callers such as takeEdits may call it unconditionally.
void Modul_price_form::commitAmount(bool enter)
{
    // Redrawing can hide Text1 or move the focus, and the resulting FocusOut comes back here
    // through eventFilter. Without m_committing the same amount would be handed over a second
    // time.
    if (m_committing || !m_model.Text1Visible)
        return;
    m_committing = true;
    m_model.amountEdited(Text1->text(), enter);
    // Enter opens the next row's kind; a cell left otherwise gives the
    // keyboard to where it went.
    showAddCosts(enter);
    m_committing = false;
}

// True when the open kind box holds something other than its row's stored kind. Outer spaces and
// case are ignored: with "Glass" stored, " glass " is no change, but "Gla" is, and so is an
// emptied box.
bool Modul_price_form::kindBeingTyped() const
{
    const ModulPriceModel& m = m_model;
    return m.Combo1Visible && m.addRow >= 0 && m.addRow < m.addRows.size()
           && Combo1->currentText().trimmed().compare(m.addRows[m.addRow][ModulPriceModel::ColKind].trimmed(),
                                                      Qt::CaseInsensitive) != 0;
}

// What the user typed goes into the model before a command reads it.
void Modul_price_form::takeEdits()
{
    // The amount goes first. Its redraw touches only the charges table, its editors and Add_money,
    // so the boxes read below still hold what the user typed. Check boxes, tabs and the date are
    // absent here because their own handlers pass them on.
    commitAmount(false);
    m_model.Countidade = Countidade->text();
    m_model.comment = vx::ui::plainText(comment);
    m_model.CheckRobot = CheckRobot->currentIndex();
    m_model.Text_koefHotPremDog_Hand = Text_koefHotPremDog_Hand->text();
    m_model.Text_koefHotPremGlass_Hand = Text_koefHotPremGlass_Hand->text();
    m_model.Text_koefHotPremGlassHold_Hand = Text_koefHotPremGlassHold_Hand->text();
    m_model.Text3 = Text3->text();
}

// Judged against what the window was given, not against the model's copy
// of the boxes, which a refused OK has taken already.
bool Modul_price_form::hasUnsavedEdits() const
{
    const ModulPriceModel& m = m_model;
    const ModulPriceModel::Given& g = m.given();
    // An amount still in the editor is not yet in addRows, so it is compared with its cell
    // directly. The row is checked against the list before it is used as an index.
    const bool amountTyped = m.Text1Visible && m.addRow >= 0 && m.addRow < m.addRows.size()
                             && Text1->text() != m.addRows[m.addRow][ModulPriceModel::ColAmount];
    const bool kindTyped = kindBeingTyped();
    // An empty CheckRobot has index -1, which says nothing about the user, so it is compared only
    // when it has items. The start date counts only while Check2 is set, and a row reported by
    // kindlessRow counts as unsaved on its own.
    return Countidade->text() != g.count || vx::ui::plainText(comment) != g.comment
           || (CheckRobot->count() > 0 && CheckRobot->currentIndex() != g.robot)
           || Text_koefHotPremDog_Hand->text() != g.dogHand || Text_koefHotPremGlass_Hand->text() != g.glassHand
           || Text_koefHotPremGlassHold_Hand->text() != g.glassHoldHand || Text3->text() != g.period
           || (m.Check2 && DTPicker1->date() != g.start) || amountTyped || kindTyped || m.addRowsToStore() != g.rows
           || m.kindlessRow() >= 0;
}

// Returns true only if OK_Command_Click reports success. A refused kind ends the method before
// takeEdits, so OK_Command_Click is not reached.
bool Modul_price_form::applyEdits()
{
    // A kind typed and not yet chosen is chosen, as Enter would; one the
    // configuration lacks keeps the window open on it.
    if (kindBeingTyped()) {
        const bool chosen = m_model.chooseKind(Combo1->currentText());
        // Redraws without taking the focus. While the box stays on its row placeEditors keeps the
        // typed text, so after a refusal selectAll marks that text for correction.
        showAddCosts(false);
        if (!chosen) {
            Combo1->setFocus();
            Combo1->lineEdit()->selectAll();
            return false;
        }
    }
    takeEdits();
    const bool stored = m_model.OK_Command_Click();
    // A successful OK may already have ended the form; redrawing is for a window that stays open.
    if (m_model.ModulPriceFormOpen == -1)
        showModel();
    // Comes after showModel, which can give the keyboard to a cell editor and would take it away
    // from Countidade again.
    if (m_model.countRefused())
        vx::ui::backToBox(Countidade);
    return stored;
}

// Applies the model's row heights and column widths, in twips, to the view, then works out how
// narrow the view may become. It runs at each redraw, since the texts can change.
void Modul_price_form::showGrid(QTableView* view, PriceGrid& grid)
{
    for (int r = 0; r < grid.rowCount(); ++r) {
        // A negative height means none was set and gives the default. Others are converted, with
        // at least 2 pixels: at 15 twips to the pixel, 255 gives 17 and 0 gives 2.
        const int h = grid.rowHeight(r);
        view->setRowHeight(r, h < 0 ? view->verticalHeader()->defaultSectionSize() : std::max(2, vx::ui::twipsToPixels(h)));
    }
    // Trailing columns that hold nothing take no room.
    for (int c = grid.columnCount() - 1; c > 0; --c) {
        // Goes from the right and stops at the first column with text; column 0 is never hidden.
        // With text only in columns 0 and 2 of five, columns 4 and 3 are hidden and column 1 is
        // left as it is.
        bool empty = true;
        for (int r = 0; r < grid.rowCount() && empty; ++r)
            empty = grid.text(r, c).trimmed().isEmpty();
        view->setColumnHidden(c, empty);
        if (!empty)
            break;
    }
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A negative width means the model sets none, and the column keeps the one it has.
        const int w = grid.colWidth(c);
        if (w >= 0)
            view->setColumnWidth(c, vx::ui::twipsToPixels(w));
    }
    vx::ui::widenColumnsToTexts(view);
    // The names' column takes what the figures leave, at least its texts:
    // the grid is as wide as that, so the figures and their units show whole.
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Summed after widenColumnsToTexts, so that the final widths count. Hidden columns take no
    // room and are skipped.
    int figures = 0;
    for (int c = 1; c < grid.columnCount(); ++c)
        if (!view->isColumnHidden(c))
            figures += header->sectionSize(c);
    // QTableView makes sizeHintForColumn protected, but it is public in QAbstractItemView, hence
    // the cast. The call is virtual and still reaches QTableView's version.
    const int names = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0);
    // With names 120, figures 200, a frame of 1 and a scroll bar of 17 pixels, the minimum is 120
    // + 200 + 2 + 17 = 339. The scroll bar is counted even when it is not showing.
    view->setMinimumWidth(names + figures + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width());
    // The scheme's table shows all its rows, its totals last; the longer
    // information tables scroll.
    if (view == GridPrices)
        view->setMinimumHeight(view->verticalHeader()->length() + 2 * view->frameWidth());
}

// Writes the whole model to the window, input boxes included, so anything typed and not yet taken
// by takeEdits is overwritten. The open cell editors are the exception, as placeEditors may keep
// their text.
void Modul_price_form::showModel()
{
    m_showing = true;
    const ModulPriceModel& m = m_model;
    setWindowTitle(m.caption);
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        if (m.captions.contains(it.key()))
            it.value()->setText(m.captions.value(it.key()));
    // A widget whose name has no caption keeps its present text. The type decides how the caption
    // is set: buttons have a text, group boxes a title.
    for (auto it = m_named.cbegin(); it != m_named.cend(); ++it) {
        if (!m.captions.contains(it.key()))
            continue;
        const QString t = m.captions.value(it.key());
        if (auto* b = qobject_cast<QAbstractButton*>(it.value()))
            b->setText(t);
        else if (auto* g = qobject_cast<QGroupBox*>(it.value()))
            g->setTitle(t);
    }
    // Goes through the children at every depth, by object name. A widget without an entry gets an
    // empty tip, which also clears one set earlier.
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTip(m.toolTips.value(w->objectName()));
    SSTab1->setTabText(1, m.captions.value(QStringLiteral("SSTab1/1")));
    SSTab2->setTabText(0, m.captions.value(QStringLiteral("SSTab2/0")));
    SSTab2->setTabText(1, m.captions.value(QStringLiteral("SSTab2/1")));
    m_header->setText(m.Label1_0);
    Check1->setChecked(m.Check1);
    Countidade->setText(m.Countidade);
    vx::ui::showPlain(comment, m.comment);
    // Emptied first because addItems appends, so the items would double at each redraw. Clearing
    // loses the selection, so the index is set after the items.
    CheckRobot->clear();
    CheckRobot->addItems(m.CheckRobotItems);
    CheckRobot->setCurrentIndex(m.CheckRobot);
    CheckRobot->setVisible(m.CheckRobotVisible);
    SSTab1->setCurrentIndex(m.SSTab1);
    SSTab2->setCurrentIndex(m.SSTab2);
    showFigures();

    Text_koefHotPremDog_Hand->setText(m.Text_koefHotPremDog_Hand);
    Text_koefHotPremGlass_Hand->setText(m.Text_koefHotPremGlass_Hand);
    Text_koefHotPremGlassHold_Hand->setText(m.Text_koefHotPremGlassHold_Hand);
    Check_koefHotPremDog_HandFlag->setChecked(m.Check_koefHotPremDog_HandFlag);
    Check_koefHotPremGlass_HandFlag->setChecked(m.Check_koefHotPremGlass_HandFlag);
    Text_koefHotPremDog_Hand->setEnabled(m.dogHandEnabled);
    // value() returns a null pointer for an unknown name, so this name and those in the loop below
    // must match the ones given to label() in build.
    m_labels.value(QStringLiteral("Label11"))->setEnabled(m.dogHandEnabled);
    for (QWidget* w : {static_cast<QWidget*>(Text_koefHotPremGlass_Hand), static_cast<QWidget*>(Text_koefHotPremGlassHold_Hand),
                       static_cast<QWidget*>(m_labels.value(QStringLiteral("Label_koefHotPremGlassHold_HandFlag"))),
                       static_cast<QWidget*>(m_labels.value(QStringLiteral("Label9")))})
        w->setEnabled(m.glassHandEnabled);
    FrameKtP->setVisible(m.frameKtPVisible);
    Check2->setChecked(m.Check2);
    for (QWidget* w : std::as_const(m_dateControls))
        w->setEnabled(m.datesEnabled);
    DTPicker1->setDate(m.DTPicker1);
    Text3->setText(m.Text3);
    // The design size, wider or higher where the captions just set need it:
    // what the window's layout needs, also once a scroll area holds it.
    setFixedSize(QSize(vx::ui::twipsToPixels(7110), vx::ui::twipsToPixels(10320)).expandedTo(m_layout->totalMinimumSize()));
    // showAddCosts sets and clears the same flag. It therefore runs after this block; called
    // earlier, it would switch the flag off while boxes are still being filled.
    m_showing = false;
    showAddCosts();
}

// The part of the display the user doesn't type into, shared by showModel and refreshFigures. It
// leaves the input boxes alone, and both callers hold m_showing around it.
void Modul_price_form::showFigures()
{
    const ModulPriceModel& m = m_model;
    SSTab1->setTabText(0, m.captions.value(QStringLiteral("SSTab1/0")));
    m_created->setText(m.LabelCreated);
    m_modified->setText(m.LabelModified);
    m_additional->setText(m.Label_additional);
    Add_money->setText(m.Add_money);
    for (QLabel* l : m_money)
        l->setText(m.CurrencyText);
    TextOfferPriceCorrec->setText(m.TextOfferPriceCorrec);
    TextOfferPriceCorrecSum->setText(m.TextOfferPriceCorrecSum);
    Price->setText(m.Price);
    // A copy of the palette is changed in one role and set back, so the label's other colours
    // stay.
    QPalette pal = Price->palette();
    pal.setColor(QPalette::Window, m.PriceBack);
    Price->setPalette(pal);
    showGrid(GridPrices, m_model.GridPrices());
    showGrid(GridOfferInfo, m_model.GridOfferInfo());
    showGrid(GridModulAddInfo, m_model.GridModulAddInfo());
    if (m_picture) {
        // Picture number 0 means none and leaves the icon as it is. Without an m_picture function
        // only the numbers below are shown.
        if (m.DimOfferPicture)
            DimOffer->setIcon(m_picture(m.DimOfferPicture));
        if (m.DimSchemPicture)
            DimSchem->setIcon(m_picture(m.DimSchemPicture));
    }
    // Set after showModel has applied the captions, so the number replaces a caption held under
    // the button's name.
    DimOffer->setText(QString::number(m.DimOfferPicture));
    DimSchem->setText(QString::number(m.DimSchemPicture));
}

// Recalculates and redraws the figures while the user may be typing: unlike showModel it doesn't
// write to the input boxes, so unfinished text in them survives.
void Modul_price_form::refreshFigures()
{
    if (m_model.ModulPriceFormOpen != -1)
        return;
    m_model.refreshFigures();
    m_showing = true;
    showFigures();
    m_showing = false;
}

// Redraws the charges table from addRows and then places the editors. focusEditor is passed
// through to placeEditors and says whether an opened editor may take the keyboard.
void Modul_price_form::showAddCosts(bool focusEditor)
{
    m_showing = true;
    const ModulPriceModel& m = m_model;
    // Lowering the count also deletes the items of the rows dropped, which the table owns.
    MSFlexGrid1->setRowCount(int(m.addRows.size()));
    for (int r = 0; r < m.addRows.size(); ++r) {
        for (int c : {0, 1}) {
            const int col = c == 0 ? ModulPriceModel::ColKind : ModulPriceModel::ColAmount;
            // A cell keeps its item: the grid may be shown again from inside its own click.
            if (QTableWidgetItem* item = MSFlexGrid1->item(r, c)) {
                item->setText(m.addRows[r][col]);
                continue;
            }
            auto* item = new QTableWidgetItem(m.addRows[r][col]);
            if (c == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MSFlexGrid1->setItem(r, c, item);
        }
        MSFlexGrid1->setRowHidden(r, m.addRowHidden.value(r));
    }
    Add_money->setText(m.Add_money);
    const QStringList kinds = m.kindIds();
    QStringList shown;
    for (int i = 0; i < Combo1->count(); ++i)
        shown << Combo1->itemText(i);
    // The list is refilled only when it differs, since clear() also empties the edit line and
    // would wipe a kind being typed.
    if (shown != kinds) {
        Combo1->clear();
        Combo1->addItems(kinds);
    }
    m_showing = false;
    // Comes last because it depends on the rows, their visibility and the geometry set above.
    placeEditors(focusEditor);
}

// Moves, fills, shows or hides the two cell editors to match the model's open cell. m_amountRow
// and m_kindRow remember where each editor stood, which tells a mere redraw from a move to another
// row.
void Modul_price_form::placeEditors(bool focusEditor)
{
    const ModulPriceModel& m = m_model;
    const int row = m.addRow;
    // The table's row count is tested, not only the model's flag, because the editor needs an
    // existing cell to lie on.
    const bool amountOpen = m.Text1Visible && row >= 0 && row < MSFlexGrid1->rowCount();
    // The amount editor that stays on its cell keeps what is typed there.
    const bool keepTyped = amountOpen && Text1->isVisibleTo(this) && m_amountRow == row;
    // With -1 for a closed editor, the next opening counts as new and loads the cell's value.
    // Example: "17" typed on row 2 survives a redraw on row 2, but a move to row 3 loads row 3's
    // amount.
    m_amountRow = amountOpen ? row : -1;
    // So does the kind box, and the keyboard stays where the user put it.
    const bool kindOpen = m.Combo1Visible && row >= 0 && row < MSFlexGrid1->rowCount();
    const bool keepKind = kindOpen && !Combo1->isHidden() && m_kindRow == row;
    m_kindRow = kindOpen ? row : -1;
    auto place = [&](QWidget* editor, int col, bool visible, const QString& text, bool keep) {
        if (!visible || row < 0 || row >= MSFlexGrid1->rowCount()) {
            editor->hide();
            return;
        }
        const QRect cell = MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row, col));
        // The cell's position is taken afresh each time, so the editor follows when rows are
        // added, removed or hidden.
        editor->setGeometry(cell);
        // What the user types replaces the value the cell proposes.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && !keep) {
            line->setText(text);
            line->selectAll();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !keep) {
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
        }
        editor->show();
        editor->raise();
        // A kind box that stays on its row doesn't take the keyboard again, as the user may have
        // moved on. The amount box does if focusEditor is set.
        if (focusEditor && !(keep && editor == Combo1))
            editor->setFocus();
    };
    // For a row out of range the list is empty, and value() then gives an empty text instead of
    // failing.
    const QStringList cells = row >= 0 && row < m.addRows.size() ? m.addRows[row] : QStringList();
    place(Combo1, 0, m.Combo1Visible, cells.value(ModulPriceModel::ColKind), keepKind);
    // Placed after Combo1, so if both are newly opened with focusEditor set, the keyboard ends up
    // in the amount.
    place(Text1, 1, m.Text1Visible, cells.value(ModulPriceModel::ColAmount), keepTyped);
}

}  // namespace vx::pricing

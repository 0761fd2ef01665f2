/*
 * Builds the options panel's controls, passes what the user does to OptionsPanelModel and paints
 * the model's state back onto the controls. A user's change goes through a handler into the model
 * or one of the commands, and showModel then refreshes lists, tool tips, enabled states and layout
 * from the model. Two flags keep this loop from feeding itself: m_showing marks changes made while
 * the model is being shown, and m_resizing marks sizes set by applyLayout. Sizes in the model are
 * in twips and are turned into pixels here, while a height dragged by the user goes back to the
 * model in twips.
 */
#include "standards/Eval_obj_Form.h"

#include "standards/opening_pictures.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace vx::standards {

namespace {

// Fifteen twips make one pixel, and the integer division drops the rest: px(2610) is 174, px(280)
// is 18 and not 18.67. Going back with * 15 is therefore exact only for multiples of 15.
int px(int twips) { return twips / 15; }

// Position and size are rounded down separately, so a right or bottom edge can land a pixel short
// of px(left + width) or px(top + height).
QRect pixels(const PanelRect& r) { return QRect(px(r.left), px(r.top), px(r.width), px(r.height)); }

// Makes a style sheet from a colour number that holds red in the lowest byte, then green, then
// blue: 0x0000FF gives rgb(255, 0, 0) and 0xFF0000 gives rgb(0, 0, 255).
QString rgbSheet(int32_t vbColour)
{
    // Unsigned, so that the shifts bring in zeros for a negative number too; the top byte is
    // masked away and has no effect.
    const uint32_t c = uint32_t(vbColour);
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c & 0xff).arg((c >> 8) & 0xff).arg((c >> 16) & 0xff);
}

// These sheets have no selector, so Qt applies them to the widget and to its child widgets as
// well.
const QString kItemBoxes = QStringLiteral("background-color: rgb(174, 181, 187);");
const QString kColourBoxes = QStringLiteral("background-color: rgb(182, 201, 194);");

// Brings a combo box to the given items and choice without telling the handlers. An editable box
// shows the current text even when it is not among the items; a fixed box can show only one of its
// items.
void setItems(QComboBox* box, const QStringList& items, const QString& current)
{
    // Without this, clear, addItems and the new choice would each be able to send
    // currentTextChanged and reach the model as if the user had chosen something.
    QSignalBlocker block(box);
    QStringList now;
    for (int i = 0; i < box->count(); ++i)
        now << box->itemText(i);
    // The list is rebuilt only when it differs. clear also empties the text of an editable box,
    // which is why the text is compared and restored after this step, not before.
    if (now != items) {
        box->clear();
        box->addItems(items);
    }
    // MatchFixedString ignores case, so "golden oak" finds "Golden Oak". With no match the index
    // is -1, and a fixed box then shows no choice instead of the first item that addItems selects
    // by itself.
    const int i = box->findText(current, Qt::MatchFixedString);
    // A box that shows its choice already is left alone: setting the same
    // text again would move the cursor of what is being typed to its end.
    if (box->isEditable()) {
        if (box->currentText() != current)
            box->setEditText(current);
    } else
        box->setCurrentIndex(i);
}

}  // namespace

// Creates the controls first, then installs the event filters and connections, and calls showModel
// last because that touches nearly all of them. The model is held by reference and has to outlive
// the form. Controls inside the frames get their places here, but Frame2m, the hardware, blinds
// and screen frames and the add-on list get theirs from applyLayout.
Eval_obj_Form::Eval_obj_Form(OptionsPanelModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Eval_obj_Form"));
    setWindowTitle(QStringLiteral("Vexlan"));

    // Tab control: the mode; the pages' controls sit in the same area.
    auto* tabArea = new QWidget(this);
    tabArea->setObjectName(QStringLiteral("ModeTabArea"));
    ModeTab = new QTabBar(tabArea);
    ModeTab->setObjectName(QStringLiteral("ModeTab"));
    // The order of the tabs is the mode number used by the model and showModel: 0 shows the
    // standard box, 1 the prototype label, 2 the three profile boxes.
    ModeTab->addTab(QIcon(QPixmap::fromImage(openingPicture(16))), QString());
    ModeTab->addTab(QIcon(QPixmap::fromImage(openingPicture(15))), QString());
    ModeTab->addTab(QIcon(QPixmap::fromImage(openingPicture(1))), QString());
    ModeTab->setGeometry(0, 0, px(2610), 22);
    // The standard box with its "?" button, the prototype label and the profile boxes share the
    // same area and overlap; showModel makes one set visible for the current mode.
    DBCombo_Standart = new QComboBox(tabArea);
    DBCombo_Standart->setGeometry(px(60), px(375), px(2205), px(315));
    Command1 = new QPushButton(QStringLiteral("?"), tabArea);
    Command1->setGeometry(px(2280), px(360), px(255), px(280));
    Prototype_Label = new QLabel(tabArea);
    Prototype_Label->setFrameShape(QFrame::Box);
    Prototype_Label->setStyleSheet(kItemBoxes);
    Prototype_Label->setGeometry(px(45), px(345), px(2415), px(315));
    DBCombo_Wing = new QComboBox(tabArea);
    DBCombo_Frame = new QComboBox(tabArea);
    DBCombo_Beam = new QComboBox(tabArea);
    // Rows 330 twips apart for boxes 315 high: the tops fall on pixels 23, 45 and 67, and with a
    // height of 21 one pixel stays free between the boxes.
    const int tops[] = {345, 675, 1005};
    // Listed from top to bottom: wing, frame, beam.
    QComboBox* profileBoxes[] = {DBCombo_Wing, DBCombo_Frame, DBCombo_Beam};
    for (int i = 0; i < 3; ++i)
        profileBoxes[i]->setGeometry(px(315), px(tops[i]), px(2190), px(315));

    Frame2m = new QWidget(this);
    Frame2m->setObjectName(QStringLiteral("Frame2m"));
    All_Command = new QPushButton(QStringLiteral("All"), Frame2m);
    All_Command->setGeometry(px(15), px(15), px(1260), px(315));
    Add_Command = new QPushButton(QStringLiteral("Add"), Frame2m);
    Add_Command->setGeometry(px(1395), px(15), px(1215), px(315));

    FrameGlassPack = new QGroupBox(QStringLiteral("Glass pack"), Frame2m);
    FrameGlassPack->setGeometry(px(25), px(405), px(2590), px(630));
    Command_glazing = new QPushButton(QStringLiteral("<"), FrameGlassPack);
    Command_glazing->setGeometry(px(60), px(240), px(315), px(315));
    DBCombo_Glazing = new QComboBox(FrameGlassPack);
    DBCombo_Glazing->setGeometry(px(420), px(240), px(2100), px(315));

    // Side by side with its type, a colour name such as "Golden Oak" showed a
    // few letters: the colour has a row of its own, as in the blinds frame.
    FrameColors = new QGroupBox(QStringLiteral("Colouring"), Frame2m);
    // The extra colour row makes this frame taller by kColourRow, and the sill frame below starts
    // lower by the same amount. Both gaps stay at 63 twips: 405 + 630 to 1098, and 1098 + 645 to
    // 1806. Change the row in all of these places together.
    FrameColors->setGeometry(px(25), px(1098), px(2590), px(645 + kColourRow));
    CommandApplyColor = new QPushButton(QStringLiteral("C"), FrameColors);
    CommandApplyColor->setGeometry(px(60), px(240), px(315), px(315));
    ComTypeColor = new QComboBox(FrameColors);
    ComTypeColor->setStyleSheet(kItemBoxes);
    ComTypeColor->setGeometry(px(420), px(240), px(2100), px(315));
    Color_Descr = new QComboBox(FrameColors);
    // Being editable, this box reports every keystroke through currentTextChanged, so the model
    // also receives half-typed names.
    Color_Descr->setEditable(true);
    Color_Descr->setStyleSheet(kColourBoxes);
    Color_Descr->setGeometry(px(420), px(240 + kColourRow), px(2100), px(315));

    FrameAddElements = new QGroupBox(QStringLiteral("Sill"), Frame2m);
    FrameAddElements->setGeometry(px(25), px(1806 + kColourRow), px(2550), px(615));
    CommandAddSill = new QPushButton(QStringLiteral("<"), FrameAddElements);
    CommandAddSill->setGeometry(px(60), px(240), px(315), px(315));
    CommandAddSill->setEnabled(false);
    Sill_Direction = new QToolButton(FrameAddElements);
    Sill_Direction->setGeometry(px(420), px(240), px(315), px(315));
    ComboSill = new QComboBox(FrameAddElements);
    ComboSill->setStyleSheet(kItemBoxes);
    ComboSill->setGeometry(px(780), px(240), px(1700), px(315));

    FrameObkov = new QGroupBox(QStringLiteral("Hardware"), Frame2m);
    Kit_Group_DBCombo = new QComboBox(FrameObkov);
    Kit_Group_DBCombo->setEditable(true);
    Kit_Group_DBCombo->setGeometry(px(60), px(240), px(2445), px(315));
    Hardware_Color = new QComboBox(FrameObkov);
    Hardware_Color->setStyleSheet(kColourBoxes);
    Hardware_Color->setGeometry(px(60), px(600), px(2445), px(315));
    CommandAdd_Hardware = new QPushButton(QStringLiteral("<"), FrameObkov);
    CommandAdd_Hardware->setGeometry(px(60), px(1000), px(315), px(330));
    CommandAdd_Hardware->setEnabled(false);
    Picture1 = new QLabel(FrameObkov);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(px(420), px(1000), px(2085), px(360));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DBGrid1 = new QListView(FrameObkov);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The QListView selector keeps the colour on the list itself; a bare declaration would spread
    // to its child widgets, such as the scroll bars.
    DBGrid1->setStyleSheet(QStringLiteral("QListView { background-color: rgb(174, 181, 187); }"));
    m_kits = new QStringListModel(this);
    // setModel also creates the list's selection model. The connection to selectionModel() further
    // down has to come after this, and would be lost if another model were set later.
    DBGrid1->setModel(m_kits);
    TextComment = new QPlainTextEdit(FrameObkov);
    TextComment->setReadOnly(true);
    TextComment->setStyleSheet(kItemBoxes);
    // The two arrows lie on the same spot and do the same thing when clicked; applyLayout shows
    // one or the other depending on whether the comment is open.
    Image4 = new QToolButton(FrameObkov);
    Image4->setText(QStringLiteral("▾"));
    Image5 = new QToolButton(FrameObkov);
    Image5->setText(QStringLiteral("▴"));
    auto* line = new QFrame(FrameObkov);
    // No member keeps this line: applyLayout finds it again by this object name, so the two
    // strings must stay equal.
    line->setObjectName(QStringLiteral("Line112"));
    line->setFrameShape(QFrame::HLine);

    // The blinds frame, the screen frame and the add-on list are siblings of Frame2m and not its
    // children, so they can stay in view while the layout moves Frame2m out of the window.
    FrameBlinds = new QGroupBox(QStringLiteral("Blinds"), this);
    CommandAddBlinds = new QPushButton(QStringLiteral("<"), FrameBlinds);
    CommandAddBlinds->setGeometry(px(60), px(240), px(315), px(315));
    CommandAddBlinds->setEnabled(false);
    ComboBlinds = new QComboBox(FrameBlinds);
    ComboBlinds->setStyleSheet(kItemBoxes);
    ComboBlinds->setGeometry(px(420), px(240), px(2100), px(315));
    BlindsColors = new QComboBox(FrameBlinds);
    BlindsColors->setStyleSheet(kColourBoxes);
    BlindsColors->setGeometry(px(420), px(580), px(2100), px(315));

    FrameMosquito = new QGroupBox(QStringLiteral("Roller screen"), this);
    CommandAddRollScr = new QPushButton(QStringLiteral("<"), FrameMosquito);
    CommandAddRollScr->setGeometry(px(60), px(240), px(315), px(315));
    CommandAddRollScr->setEnabled(false);
    ComboMosquito = new QComboBox(FrameMosquito);
    ComboMosquito->setStyleSheet(kItemBoxes);
    ComboMosquito->setGeometry(px(420), px(240), px(2100), px(315));
    MosquitosColors = new QComboBox(FrameMosquito);
    MosquitosColors->setStyleSheet(kColourBoxes);
    MosquitosColors->setGeometry(px(420), px(580), px(2100), px(315));

    TreeViewAddElem = new QTreeWidget(this);
    TreeViewAddElem->setHeaderHidden(true);
    TreeViewAddElem->setRootIsDecorated(false);
    TreeViewAddElem->installEventFilter(this);
    DBCombo_Standart->installEventFilter(this);
    // The drop-down list is a widget of its own, and its mouse events arrive at the viewport, not
    // at the combo box.
    DBCombo_Standart->view()->viewport()->installEventFilter(this);

    // Events into the model; the window then shows the model again.
    auto after = [this](auto&& step) {
        // Wraps a model step as a signal handler. Signals sent while the model is being shown are
        // dropped, since they echo values the model already has and would start showModel again
        // from within itself. The step is captured by copy because the lambda passed in is gone
        // once connect returns.
        return [this, step](auto&&... args) {
            if (m_showing)
                return;
            step(args...);
            showModel();
        };
    };
    connect(ModeTab, &QTabBar::currentChanged, this, after([this](int tab) {
                m_model.setModeTab(tab);
                m_model.ModeTab_Click();
            }));
    connect(DBCombo_Standart, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.DBCombo_Standart_Change(t); }));
    connect(DBCombo_Frame, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.DBCombo_Frame_Change(t); }));
    connect(DBCombo_Wing, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.DBCombo_Wing_Change(t); }));
    connect(DBCombo_Beam, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.DBCombo_Beam_Change(t); }));
    // textActivated comes from a choice by the user and also when the same entry is picked again,
    // so choosing the current glass pack once more still reaches the model; currentTextChanged
    // would stay silent.
    connect(DBCombo_Glazing, &QComboBox::textActivated, this,
            after([this](const QString& t) { m_model.DBCombo_Glazing_Change(t); }));
    connect(ComTypeColor, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.ComTypeColor_Change(t); }));
    connect(Color_Descr, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.Color_Descr_Change(t); }));
    connect(ComboBlinds, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.ComboBlinds_Change(t); }));
    connect(ComboMosquito, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.ComboMosquito_Click(t); }));
    // The model takes the new sill before the command runs, so a command that reads the model
    // finds the new value, and the refresh that follows shows what both have done.
    connect(ComboSill, &QComboBox::currentTextChanged, this, after([this](const QString& t) {
                m_model.ComboSill = t;
                if (commands.ComboSill_Change)
                    commands.ComboSill_Change(t);
            }));
    // This box and the next two only store their text: nothing else on the panel is refreshed for
    // them, so they check m_showing themselves instead of using the wrapper.
    connect(BlindsColors, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_showing)
            m_model.BlindsColors = t;
    });
    connect(MosquitosColors, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_showing)
            m_model.MosquitosColors = t;
    });
    connect(Hardware_Color, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_showing)
            m_model.Hardware_Color = t;
    });
    connect(Kit_Group_DBCombo, &QComboBox::currentTextChanged, this,
            after([this](const QString& t) { m_model.Kit_Group_DBCombo_Change(t); }));
    // With no current row the index is invalid and row() passes -1 to the model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            after([this](const QModelIndex& now, const QModelIndex&) { m_model.DBGrid1_RowColChange(now.row()); }));
    // A disabled button sends no clicks, but the list still sends double clicks, so the button's
    // state has to be tested here.
    connect(DBGrid1, &QListView::doubleClicked, this, [this] {
        if (CommandAdd_Hardware->isEnabled() && commands.CommandAdd_Hardware_Click)
            commands.CommandAdd_Hardware_Click();
    });
    connect(Sill_Direction, &QToolButton::clicked, this, after([this](bool) {
                m_model.Sill_Direction_Click();
                // The click moves on to the sill box, so the keyboard can change the sill right
                // after its side.
                ComboSill->setFocus();
            }));
    connect(Image4, &QToolButton::clicked, this, after([this](bool) { m_model.toggleKitComment(); }));
    connect(Image5, &QToolButton::clicked, this, after([this](bool) { m_model.toggleKitComment(); }));
    connect(TreeViewAddElem, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // Read before anything rebuilds the list (the item goes with it).
        bool ok = false;
        // The tag is text: " 12 " gives 12, while an empty or non-numeric tag leaves ok false and
        // the command is not called.
        const int32_t id = item->data(0, Qt::UserRole).toString().trimmed().toInt(&ok);
        m_model.SelectFromTreeViewAddElemNode(0);
        // This handler does not end in showModel, so the bold marks are taken off here by hand;
        // showAddOns sets them again from the model's entries.
        for (int i = 0; i < TreeViewAddElem->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = TreeViewAddElem->topLevelItem(i);
            QFont f = it->font(0);
            f.setBold(false);
            it->setFont(0, f);
        }
        if (ok && commands.addOnClicked)
            commands.addOnClicked(id);
    });
    // Takes a pointer to the member and not the function itself, so the command is looked up at
    // the moment of the click. The commands are still empty while the constructor runs and may be
    // assigned or replaced later. The panel is refreshed even when no command is set.
    auto command = [this](QPushButton* b, std::function<void()> EvalObjFormCommands::*f) {
        connect(b, &QPushButton::clicked, this, [this, f] {
            if (commands.*f)
                (commands.*f)();
            showModel();
        });
    };
    command(All_Command, &EvalObjFormCommands::All_Command_Click);
    command(Add_Command, &EvalObjFormCommands::Add_Command_Click);
    command(Command1, &EvalObjFormCommands::Command1_Click);
    command(Command_glazing, &EvalObjFormCommands::Command_glazing_Click);
    command(CommandApplyColor, &EvalObjFormCommands::CommandApplyColor_Click);
    command(CommandAddSill, &EvalObjFormCommands::CommandAddSill_Click);
    command(CommandAddBlinds, &EvalObjFormCommands::CommandAddBlinds_Click);
    command(CommandAddRollScr, &EvalObjFormCommands::CommandAddRollScr_Click);
    command(CommandAdd_Hardware, &EvalObjFormCommands::CommandAdd_Hardware_Click);
    showModel();
}

// Needs langText to be set beforehand and otherwise leaves the built-in captions. Call it again
// after the language or showTooltips changes, as showModel does not call it.
void Eval_obj_Form::SetFormLanguage()
{
    if (!langText)
        return;
    setWindowTitle(langText(1));
    FrameGlassPack->setTitle(langText(20));
    FrameColors->setTitle(langText(21));
    FrameObkov->setTitle(langText(19));
    FrameAddElements->setTitle(langText(24));
    FrameBlinds->setTitle(langText(26));
    FrameMosquito->setTitle(langText(28));
    const std::pair<QWidget*, int> tips[] = {
        {All_Command, 2},   {Add_Command, 3},   {Command_glazing, 4},     {CommandApplyColor, 8},
        {ComTypeColor, 9},  {Color_Descr, 10},  {DBGrid1, 14},            {CommandAdd_Hardware, 15},
        {Hardware_Color, 17}, {CommandAddSill, 25}, {CommandAddBlinds, 27}, {Kit_Group_DBCombo, 32},
        {CommandAddRollScr, 29}};
    // With tool tips off, the tips are emptied and not just left, so those of an earlier call
    // disappear. The tips of All_Command and ComTypeColor are written again from the model by
    // showModel.
    for (const auto& [w, n] : tips)
        w->setToolTip(m_model.showTooltips ? langText(n) : QString());
    // The sill side button shows only a picture: its tip is its name.
    Sill_Direction->setToolTip(langText(33));
}

// Frame2m's parent tells where the boxes lie: the form itself as built, or another widget once the
// frame has been moved into one. The const_cast is there because callers resize the result.
QWidget* Eval_obj_Form::holder() const
{
    QWidget* h = Frame2m->parentWidget();
    return h ? h : const_cast<Eval_obj_Form*>(this);
}

void Eval_obj_Form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // When the boxes lie in another widget, the form's own height says nothing about them; that
    // widget's resize arrives through eventFilter instead.
    if (holder() == this)
        followHeight(height());
}

// Passes on a height only if it comes from outside: not from applyLayout's own resize, not while
// the model is being shown, and not in an add-on view, whose size is fixed. An unchanged height is
// skipped too.
void Eval_obj_Form::followHeight(int h)
{
    // Made taller by the user: the hardware frame and its kit list take the height.
    if (!m_resizing && !m_showing && m_model.viewMode() == 0 && h * 15 != m_model.layout().height) {
        // Back to twips: a height of 600 pixels becomes 9000.
        m_model.resize(h * 15);
        // Keeps control signals and a nested followHeight out while the new layout is applied.
        m_showing = true;
        applyLayout();
        m_showing = false;
    }
}

// Handles three cases: a resize of the widget that holds the boxes, a double click on the standard
// box, and a delete key in the add-on list. What is not handled goes on to QWidget.
bool Eval_obj_Form::eventFilter(QObject* watched, QEvent* e)
{
    // The form's own resize is left to resizeEvent. Returning false lets the holder process its
    // resize as usual.
    if (watched != this && watched == holder() && e->type() == QEvent::Resize) {
        followHeight(holder()->height());
        return false;
    }
    // A double click on the standard box shows the standard's whole comment, as "?" does.
    // On a desktop the first press opens the drop-down, so the double click
    // lands in its list: the box's double click all the same.
    if (e->type() == QEvent::MouseButtonDblClick && commands.Command1_Click &&
        (watched == DBCombo_Standart || watched == DBCombo_Standart->view()->viewport())) {
        // The drop-down is closed before the command runs, as an open popup keeps hold of the
        // mouse.
        DBCombo_Standart->hidePopup();
        commands.Command1_Click();
        // Swallowed, so that the list does not also treat the double click as its own.
        return true;
    }
    if (watched == TreeViewAddElem && e->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // With no delete command set, the key goes its normal way. With one, showModel follows at
        // once so that the list matches the model.
        if ((k == Qt::Key_Delete || k == Qt::Key_Backspace || k == Qt::Key_Clear) && commands.addOnDelete) {
            commands.addOnDelete();
            showModel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Puts the model's layout on the widgets: first the limits and size of the panel, then the frames
// and the controls whose place depends on the view. The limits come before the resize because Qt
// clamps a resize to them.
void Eval_obj_Form::applyLayout()
{
    const PanelLayout& l = m_model.layout();
    const bool addOnView = m_model.viewMode() != 0;
    // The construction view may be made taller (the kit list takes it); an add-on view has one size.
    QWidget* boxes = holder();
    // The width is fixed by equal limits. The construction view can go down to 8329 twips, which
    // is 555 pixels, and has no upper limit; in an add-on view the height is fixed as well.
    boxes->setMinimumSize(px(l.width), px(addOnView ? l.height : 8329));
    boxes->setMaximumSize(px(l.width), addOnView ? px(l.height) : QWIDGETSIZE_MAX);
    // The filter is installed on every pass, which is harmless: Qt keeps one entry for the same
    // filter object, so a resize is not reported twice.
    if (boxes != this) {
        // The part that scrolls takes the panel's size; the frame keeps its own.
        boxes->installEventFilter(this);
        m_resizing = true;
        boxes->resize(px(l.width), px(l.height));
        m_resizing = false;
    } else if (height() != px(l.height) || width() != px(l.width)) {
        // A resize of a visible widget delivers its event before resize returns; the flag keeps
        // followHeight from taking it for the user's.
        m_resizing = true;
        // In an MDI area the surrounding window has to grow by the same amount. Its own width
        // minus the panel's is the border: with 190 outside and 174 inside, a new width of 180
        // gives 190 - 174 + 180 = 196.
        if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->resize(sub->width() - width() + px(l.width), sub->height() - height() + px(l.height));
        resize(px(l.width), px(l.height));
        m_resizing = false;
    }
    const PanelRect tab = l.ModeTab;
    if (QWidget* area = ModeTab->parentWidget())
        area->setGeometry(pixels(tab));
    Frame2m->setGeometry(pixels(l.Frame2m));
    // The layout's height may be negative, and zero is then used. The kit list below is treated
    // the same way.
    FrameObkov->setGeometry(px(l.FrameObkov.left), px(l.FrameObkov.top), px(l.FrameObkov.width),
                            px(std::max(l.FrameObkov.height, 0)));
    FrameBlinds->setGeometry(pixels(l.FrameBlinds));
    FrameMosquito->setGeometry(pixels(l.FrameMosquito));
    TreeViewAddElem->setGeometry(pixels(l.TreeViewAddElem));
    TextComment->setGeometry(px(60), px(l.TextComment.top), px(l.TextComment.width), px(l.TextComment.height));
    TextComment->setVisible(l.commentShown);
    DBGrid1->setGeometry(px(l.DBGrid1.left), px(l.DBGrid1.top), px(l.DBGrid1.width), px(std::max(0, l.DBGrid1.height)));
    Image4->setGeometry(px(2300), px(l.toggleTop), 14, 14);
    Image5->setGeometry(px(2300), px(l.toggleTop), 14, 14);
    Image4->setVisible(l.commentShown);
    Image5->setVisible(!l.commentShown);
    if (auto* line = FrameObkov->findChild<QFrame*>(QStringLiteral("Line112")))
        line->setGeometry(px(60), px(l.separatorY), px(2445), 2);
    // The add-on views move the tab control and Frame2m out of the window, not hidden.
    ModeTab->setVisible(true);
}

// Fills the boxes from the model in turn. showModel catches an exception from here, in which case
// the boxes already filled keep their new content and the later ones keep the old.
void Eval_obj_Form::showLists()
{
    setItems(DBCombo_Standart, m_model.standards(), m_model.edit().DBCombo_Standart);
    setItems(DBCombo_Frame, m_model.profiles("frame"), m_model.edit().DBCombo_Frame);
    setItems(DBCombo_Wing, m_model.profiles("wing"), m_model.edit().DBCombo_Wing);
    setItems(DBCombo_Beam, m_model.profiles("Beam"), m_model.edit().DBCombo_Beam);
    setItems(DBCombo_Glazing, m_model.glassPacks(), m_model.edit().DBCombo_Glazing);
    // The empty entry in front lets the user go back to no kit group, and gives an empty choice
    // something to match.
    setItems(Kit_Group_DBCombo, QStringList{QString()} + m_model.kitGroups(), m_model.choice().Kit_Group_DBCombo);
    setItems(ComTypeColor, m_model.ComTypeColorItems, m_model.choice().ComTypeColor);
    setItems(Color_Descr, m_model.Color_DescrItems, m_model.choice().Color_Descr);
    setItems(ComboSill, m_model.ComboSillItems, m_model.ComboSill);
    setItems(ComboBlinds, m_model.ComboBlindsItems, m_model.ComboBlinds);
    setItems(ComboMosquito, m_model.ComboMosquitoItems, m_model.ComboMosquito);
    setItems(BlindsColors, m_model.BlindsColorsItems, m_model.BlindsColors);
    setItems(MosquitosColors, m_model.MosquitosColorsItems, m_model.MosquitosColors);
}

// Shows the kits, the current row, the comment, the hardware colours and the pictogram strip,
// whose width also sets the width of its label.
void Eval_obj_Form::showKit()
{
    QStringList names;
    for (const KitRow& k : m_model.kits)
        names << k.Kit_Name;
    // setStringList resets the model, and with it the view's current row and scroll position, so
    // an unchanged list is left alone.
    if (m_kits->stringList() != names)
        m_kits->setStringList(names);
    {
        // The current row is sent by the selection model and not by the list, so the selection
        // model is the one to block. A currentKit outside the list gives an invalid index, which
        // names no row.
        QSignalBlocker block(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(m_kits->index(m_model.currentKit, 0));
    }
    TextComment->setPlainText(m_model.TextComment);
    setItems(Hardware_Color, m_model.Hardware_ColorItems, m_model.Hardware_Color);
    Picture1->setPixmap(QPixmap::fromImage(pictogramStripImage(m_model.strip, 24, palette().color(QPalette::Window))));
    Picture1->setFixedWidth(m_model.strip.width);
}

// Compares the list with the model's entries by text and tag, and rebuilds it only on a
// difference. Two empty lists count as the same.
void Eval_obj_Form::showAddOns()
{
    QSignalBlocker block(TreeViewAddElem);
    // The same entries keep their items (a click may be on one of them): only the weight changes.
    bool same = TreeViewAddElem->topLevelItemCount() == int(m_model.addOns.size());
    // Starting from equal counts keeps the index into addOns in range, and the loop ends at the
    // first difference.
    for (int i = 0; same && i < TreeViewAddElem->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = TreeViewAddElem->topLevelItem(i);
        const AddOnEntry& e = m_model.addOns[size_t(i)];
        same = it->text(0) == e.text && it->data(0, Qt::UserRole).toString() == e.tag;
    }
    if (same) {
        for (int i = 0; i < TreeViewAddElem->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = TreeViewAddElem->topLevelItem(i);
            QFont f = it->font(0);
            f.setBold(m_model.addOns[size_t(i)].bold);
            it->setFont(0, f);
        }
        return;
    }
    // clear deletes the items, so a QTreeWidgetItem pointer taken before this call must not be
    // used after it.
    TreeViewAddElem->clear();
    for (const AddOnEntry& e : m_model.addOns) {
        auto* item = new QTreeWidgetItem(TreeViewAddElem, QStringList{e.text});
        // The click handler reads this tag back and turns it into the id for addOnClicked, so both
        // have to use the same role.
        item->setData(0, Qt::UserRole, e.tag);
        item->setData(0, Qt::UserRole + 1, e.key);
        QFont f = item->font(0);
        f.setBold(e.bold);
        item->setFont(0, f);
    }
}

// Shows the whole state of the model, with m_showing set from start to end so that handlers ignore
// the changes made here. It can be called after any change to the model; unchanged lists and texts
// are mostly left as they are.
void Eval_obj_Form::showModel()
{
    m_showing = true;
    {
        QSignalBlocker block(ModeTab);
        ModeTab->setTabVisible(1, m_model.prototypeTabVisible);
        ModeTab->setTabVisible(2, m_model.profileTabVisible);
        // The bar's arrow keys and wheel pass over disabled tabs only: a
        // hidden mode is disabled too, so that neither reaches it.
        ModeTab->setTabEnabled(1, m_model.prototypeTabVisible);
        ModeTab->setTabEnabled(2, m_model.profileTabVisible);
        // Set after visibility and enabling, because the bar moves to another tab by itself when
        // its current one is hidden or disabled.
        ModeTab->setCurrentIndex(m_model.modeTab());
    }
    const int tab = m_model.modeTab();
    DBCombo_Standart->setVisible(tab == 0);
    Command1->setVisible(tab == 0);
    Prototype_Label->setVisible(tab == 1);
    Prototype_Label->setText(m_model.Prototype_Label);
    Prototype_Label->setToolTip(m_model.Prototype_ToolTip);
    for (QComboBox* b : {DBCombo_Wing, DBCombo_Frame, DBCombo_Beam})
        b->setVisible(tab == 2);
    try {
        showLists();
    } catch (const std::exception&) {
        // A catalogue that cannot be read leaves the boxes as they were.
    }
    DBCombo_Standart->setToolTip(m_model.StandartToolTip);
    DBCombo_Frame->setToolTip(m_model.FrameToolTip);
    DBCombo_Wing->setToolTip(m_model.WingToolTip);
    DBCombo_Beam->setToolTip(m_model.BeamToolTip);
    DBCombo_Glazing->setToolTip(m_model.GlazingToolTip);
    ComTypeColor->setToolTip(m_model.ComTypeColorToolTip);
    All_Command->setEnabled(m_model.All_CommandEnabled);
    Add_Command->setEnabled(m_model.Add_CommandEnabled);
    All_Command->setToolTip(m_model.All_CommandToolTip);
    // Without a colour in the model the empty sheet gives the button its normal look back.
    Command_glazing->setStyleSheet(m_model.Command_glazingColour ? rgbSheet(*m_model.Command_glazingColour) : QString());
    CommandApplyColor->setStyleSheet(rgbSheet(m_model.CommandApplyColorColour));
    CommandAddBlinds->setStyleSheet(m_model.CommandAddBlindsColour ? rgbSheet(*m_model.CommandAddBlindsColour)
                                                                   : QString());
    CommandAddSill->setEnabled(m_model.CommandAddSillEnabled);
    CommandAddSill->setText(m_model.CommandAddSillCaption);
    // The tip says what the caption does: put the sill on or take the last off.
    if (m_model.showTooltips && !m_model.CommandAddSillToolTip.isEmpty())
        CommandAddSill->setToolTip(m_model.CommandAddSillToolTip);
    CommandAddBlinds->setEnabled(m_model.CommandAddBlindsEnabled);
    CommandAddRollScr->setEnabled(m_model.CommandAddRollScrEnabled);
    CommandAdd_Hardware->setEnabled(m_model.CommandAdd_HardwareEnabled);
    Sill_Direction->setEnabled(m_model.Sill_DirectionEnabled);
    Sill_Direction->setIcon(QIcon(QPixmap::fromImage(sillDirectionPicture(m_model.EvalPanelState))));
    // The layout follows the contents, still under m_showing, so that the sizes it sets are not
    // taken for a height chosen by the user.
    showKit();
    showAddOns();
    applyLayout();
    m_showing = false;
}

}  // namespace vx::standards

/*
 * Shows a frame's or wing's properties as a tree with the matching editor beside it: a text line,
 * lists, combo boxes, opening pictures or one of two sketch panels. The FrameProperties model
 * decides what is shown through its placement and panels, and place() carries that over to the
 * widgets. Each editor reports changes to the model and then has its tree row refreshed.
 * Right-click menus and loading change the model first and then refill the tree and the editors.
 * Coming back to the window reloads the element unless edits are pending.
 */
#include "properties/Propertis_Frame_form.h"

#include "platform/ui/stored_text.h"
#include "properties/frame_sketch_widgets.h"
#include "standards/opening_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::properties {

namespace {
const char* kFrameEditable = "background-color: #B6C9C2;";
const char* kFrameReadOnly = "background-color: #AEB5BB;";
}  // namespace

// Both sketch panels and the handlers keep using the model passed in here, so it must outlive the
// window. Creation order also matters: among overlapping siblings, the later widget lies on top.
Propertis_Frame_form::Propertis_Frame_form(FrameProperties& model, QWidget* parent)
    : PropertyForm(model.tree, QStringLiteral("Propertis_Frame_form"),
                   {{6645, 3795}, {0, 0, 3030, 3450}, {1305, 3495, 810, 240}, {2205, 3495, 810, 240}}, parent),
      m_model(model)
{
    watchRightButton();
    Image1 = pictureBox(this, {3300, 360, 1650, 2385});
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setGeometry(px(3105), 0, px(3500), px(2325));
    TxtCorVal2 = new QPlainTextEdit(this);
    TxtCorVal2->setGeometry(px(3105), px(2565), px(3500), px(1215));
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->setObjectName(QStringLiteral("TxtCorValSm"));
    TxtCorValSm->setGeometry(px(3060), 0, px(3500), px(285));
    watchOneLine(TxtCorValSm);
    // The three combo boxes and the text line start at the same corner, 3060 by 0. This works
    // because each belongs to a different placement kind and place() shows at most one of them.
    Combo1 = new QComboBox(this);
    Combo1->setGeometry(px(3060), 0, px(1140), px(315));
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(px(3060), 0, px(1140), px(315));
    ImageCombo1 = new QComboBox(this);
    ImageCombo1->setGeometry(px(3060), 0, px(660), px(330));
    LabelAddAccessories = new QLabel(this);
    LabelAddAccessories->move(px(3150), px(2340));

    // The kit panel; the colour list sits inside the window, between the
    // size range and the accessory text, where the mouse reaches it.
    F_obkov = new QWidget(this);
    F_obkov->setObjectName(QStringLiteral("F_obkov"));
    F_obkov->setGeometry(px(3060), px(315), px(3500), px(3390));
    // The size range and the kit serving the wing ("Upper left corner ...")
    // take the panel's width: they are longer than the narrow label once had.
    F_Diapazon = new QLabel(F_obkov);
    F_Diapazon->setGeometry(px(15), 0, px(3500) - px(15), px(450));
    F_Access = new QPlainTextEdit(F_obkov);
    F_Access->setGeometry(px(45), px(975), px(3500) - px(45), px(2370));
    F_Access->setReadOnly(true);
    F_Access->setStyleSheet(QString::fromLatin1(kFrameReadOnly));
    // A child of the window rather than of F_obkov, so hiding the panel does not hide it and
    // place() must set its visibility separately. It has to be created after the panel to lie
    // above it.
    Hardware_Color = new QComboBox(this);
    Hardware_Color->setObjectName(QStringLiteral("Hardware_Color"));
    Hardware_Color->setEditable(true);
    // In window coordinates the list runs from 815 to 1130. That fits between the size range,
    // which ends at 315 + 450 = 765, and the accessory text, which starts at 315 + 975 = 1290.
    Hardware_Color->setGeometry(px(3060), px(315 + 500), px(3500), px(315));

    TextAddAcc = new QPlainTextEdit(this);
    TextAddAcc->setGeometry(px(3075), px(900), px(2580), px(2835));
    TextAddAcc->setReadOnly(true);
    TextAddAcc->setStyleSheet(QString::fromLatin1(kFrameReadOnly));
    LabelSillName = new QLabel(this);
    LabelSillName->setGeometry(px(3075), px(375), px(2055), px(450));
    // The sketch panels work on the model directly and only call back through their changed hook,
    // set further down, when a tree row needs refreshing.
    Frame2 = new HandleSketchPanel(m_model, this);
    FrameU = new CornerSketchPanel(m_model, this);

    for (QWidget* w : {static_cast<QWidget*>(TxtCorVal), static_cast<QWidget*>(TxtCorVal2),
                       static_cast<QWidget*>(TxtCorValSm)})
        w->setStyleSheet(QString::fromLatin1(kFrameEditable));

    // Form_Load and SetFormLanguage.
    m_model.Form_Load();
    // Without a langText callback the captions stay empty instead of the call failing.
    auto lang = [this](int id) -> QString {
        const PropertyContext& c = m_model.context();
        return c.langText ? c.langText(FrameProperties::kForm, id, QString()) : QString();
    };
    // Positions carry the meaning here: the index chosen goes to choiceChanged(), and place()
    // selects by placement.listIndex, so the order of the texts must match the model.
    Combo1->addItem(lang(30));
    Combo1->addItem(lang(31));
    Combo2->addItem(lang(35));
    Combo2->addItem(lang(36));
    // Item n: the opening picture n, its number beside it.
    ImageCombo1->setIconSize(QSize(20, 20));
    // Pictures count from 1 but list positions from 0, so picture 5 sits at index 4. The upper
    // bound of 16 must agree with the range check in place().
    for (int i = 1; i <= 16; ++i)
        ImageCombo1->addItem(QPixmap::fromImage(standards::openingPicture(i)), QString::number(i), i);
    LabelAddAccessories->setText(lang(68));
    LabelAddAccessories->adjustSize();
    ApplySelected->setText(lang(32));
    if (m_model.context().showTooltips) {
        ApplySelected->setToolTip(lang(33));
        Frame2->Handle_Center->setToolTip(lang(54));
        Hardware_Color->setToolTip(lang(56));
    }
    setWindowTitle(QStringLiteral("Frame"));

    // Runs for typing only; texts set by place() or by the colour choice do not emit textEdited.
    connect(TxtCorValSm, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.oneLineChanged(text);
        refreshNode(m_model.memory.LastSelectedNod);
    });
    // List boxes emit textChanged for the window's own fills too, hence the check. Both texts are
    // sent together when two lists are shown, so the model gets them as a pair.
    auto lists = [this] {
        if (m_filling)
            return;
        if (m_model.placement.kind == EditorKind::TwoLists)
            m_model.listsChanged(vx::ui::plainText(TxtCorVal), vx::ui::plainText(TxtCorVal2));
        else if (m_model.placement.kind == EditorKind::List)
            m_model.listChanged(vx::ui::plainText(TxtCorVal));
        refreshNode(m_model.tree.selected());
    };
    connect(TxtCorVal, &QPlainTextEdit::textChanged, this, lists);
    connect(TxtCorVal2, &QPlainTextEdit::textChanged, this, lists);
    // Both boxes share one handler, as the model knows from its placement which value is being
    // edited. The picture is redrawn here because a choice can change it and place() is not
    // called.
    for (QComboBox* combo : {Combo1, Combo2})
        connect(combo, &QComboBox::activated, this, [this](int index) {
            m_model.choiceChanged(index);
            showPicture(Image1, m_model.placement.picture);
            refreshNode(m_model.tree.selected());
        });
    connect(ImageCombo1, &QComboBox::activated, this, [this](int index) {
        // Converts the list position back to the picture number: index 4 becomes opening 5.
        m_model.openingChanged(index + 1);
        refreshNode(m_model.tree.selected());
    });
    connect(Hardware_Color, &QComboBox::activated, this, [this](int) {
        // The model combines the text in the line with the chosen colour and returns the text to
        // show. As setText() does not emit textEdited, the row has to be refreshed explicitly
        // below.
        const QString text = m_model.hardwareColorChosen(TxtCorValSm->text(), Hardware_Color->currentText());
        m_filling = true;
        TxtCorValSm->setText(text);
        m_filling = false;
        refreshNode(m_model.memory.LastSelectedNod);
    });
    Frame2->changed = [this] { refreshNode(m_model.tree.selected()); };
    FrameU->changed = [this] { refreshNode(m_model.tree.selected()); };
    connect(OK_Command, &QPushButton::clicked, this, [this] { save(false); });
    connect(ApplySelected, &QPushButton::clicked, this, [this] { save(true); });
    place();
}

// Order matters: the model loads, the tree is rebuilt from it, then the editors follow. The load
// result is passed on last, once the window shows the model's state.
void Propertis_Frame_form::Load_Variables()
{
    const bool ok = m_model.Load_Variables();
    fillTree(m_model.caption);
    place();
    loaded(ok, m_model.loadError());
}

void Propertis_Frame_form::nodeClicked(int index)
{
    m_model.TreeView2_NodeClick(index);
    place();
}

// Shared by both buttons, with all telling them apart. The editors are placed again after every
// attempt, so after a refusal they show what the model holds.
bool Propertis_Frame_form::save(bool all)
{
    const SaveResult r =
        runWithWaitCursor([&] { return all ? m_model.ApplySelected_Click() : m_model.OK_Command_Click(); });
    // Only an OK that really wrote something refills the tree and announces the emptied selection.
    // An OK with nothing to write, a refused save and All leave the tree rows alone.
    if (!all && r.ok && r.wrote) {
        fillTree(m_model.caption);
        // The hook is optional, so it is tested before the call.
        if (selectionEmptied)
            selectionEmptied();
    }
    place();
    report(r);
    return r.ok;
}

// Carries the model's placement and panels over to the widgets. It can run at any time outside
// another guarded fill, because it sets visibility, content and geometry anew instead of relying
// on the previous row.
void Propertis_Frame_form::place()
{
    m_filling = true;
    const Placement& p = m_model.placement;
    const FrameProperties::Panels& panels = m_model.panels;
    TxtCorVal->setVisible(p.kind == EditorKind::TwoLists || p.kind == EditorKind::List);
    TxtCorVal2->setVisible(p.kind == EditorKind::TwoLists);
    LabelAddAccessories->setVisible(p.kind == EditorKind::TwoLists);
    TxtCorValSm->setVisible(p.kind == EditorKind::OneLine);
    // A locked value stays readable in the line but cannot be typed over; the grey background
    // shows this, and the line is not given the focus below.
    TxtCorValSm->setReadOnly(p.locked);
    TxtCorValSm->setStyleSheet(QString::fromLatin1(p.locked ? kFrameReadOnly : kFrameEditable));
    Combo1->setVisible(p.kind == EditorKind::Choice);
    Combo2->setVisible(p.kind == EditorKind::Switch);
    ImageCombo1->setVisible(p.kind == EditorKind::Opening);
    Frame2->setVisible(p.kind == EditorKind::HandleSketch);
    FrameU->setVisible(p.kind == EditorKind::CornerSketch);

    F_obkov->setVisible(panels.kitShown);
    F_Diapazon->setText(panels.F_Diapazon);
    F_Access->setVisible(panels.accessShown);
    F_Access->setPlainText(panels.F_Access);
    Hardware_Color->setVisible(panels.colourShown);
    // The list is emptied first, or the colours would pile up with each call. The text is set last
    // because clearing and adding items changes the edit field: the first item added to an empty
    // combo box becomes the current one.
    Hardware_Color->clear();
    Hardware_Color->addItems(panels.colours);
    Hardware_Color->setEditText(panels.colourText);
    // The outline shows in the sill and net text, moved up to take the
    // whole height.
    const bool outline = p.kind == EditorKind::ReadOnlyList;
    // One box serves two purposes. As the outline it runs from 10 to 3745, otherwise from 900 to
    // 3735, leaving room above for the label and the text line.
    TextAddAcc->setGeometry(px(3075), outline ? px(10) : px(900), px(2580), outline ? px(3735) : px(2835));
    TextAddAcc->setVisible(panels.addOnShown || outline);
    TextAddAcc->setPlainText(outline ? p.text1 : panels.TextAddAcc);
    LabelSillName->setVisible(panels.addOnShown);
    LabelSillName->setText(panels.LabelSillName);
    showPicture(Image1, p.picture);

    switch (p.kind) {
    case EditorKind::OneLine:
        // Focus is requested only when the placement asks for it and the value can be edited.
        showOneLine(TxtCorValSm, p.text1, !p.locked && p.focus);
        break;
    case EditorKind::TwoLists:
        showList(TxtCorVal, p.text1);
        showList(TxtCorVal2, p.text2);
        break;
    case EditorKind::List:
        showList(TxtCorVal, p.text1);
        break;
    case EditorKind::Choice:
        Combo1->setCurrentIndex(p.listIndex);
        break;
    case EditorKind::Switch:
        Combo2->setCurrentIndex(p.listIndex);
        break;
    // Example: listIndex 5 selects item 4, 17 clears the choice with -1, and 0 changes nothing.
    case EditorKind::Opening:
        // 0 keeps the list's previous choice; a code the list has no item
        // for shows none, never another wing's choice.
        if (p.listIndex >= 1 && p.listIndex <= 16)
            ImageCombo1->setCurrentIndex(p.listIndex - 1);
        else if (p.listIndex != 0)
            ImageCombo1->setCurrentIndex(-1);
        break;
    // The sketches take their content from the model themselves, so no placement text is passed to
    // them.
    case EditorKind::HandleSketch:
        Frame2->sync();
        break;
    case EditorKind::CornerSketch:
        FrameU->update();
        break;
    default:
        break;
    }
    m_filling = false;
}

// Lets the model decide which menu fits the row, offers it, and hands the chosen name back to the
// model. Nothing is changed when there is no menu or no choice.
void Propertis_Frame_form::rightButton()
{
    QList<standards::MenuItemState> items;
    QString deleteCaption;
    const FrameProperties::Menu menu = m_model.TreeView2_MouseUp(Qt::RightButton, &items, &deleteCaption);
    if (menu == FrameProperties::Menu::None)
        return;
    QList<QPair<QString, QString>> offered;
    // A correction the section holds already, or that only the group's
    // first wing carries, stays in the menu greyed out.
    QStringList greyed;
    if (menu == FrameProperties::Menu::Delete) {
        // The editors are brought up to date with the model before the deletion is offered.
        place();
        offered.append({QStringLiteral("PMDelete"), deleteCaption});
    } else {
        for (const auto& i : items)
            if (i.visible) {
                // Disabled items are offered too and listed again in greyed; invisible ones are
                // dropped entirely.
                offered.append({i.name, i.caption});
                if (!i.enabled)
                    greyed.append(i.name);
            }
    }
    // The deletion menu is the default. For settings, the row with key D1B1 gets the wings menu
    // and any other row the frame menu.
    QString submenu = QStringLiteral("PMtoDelete");
    if (menu == FrameProperties::Menu::Settings)
        submenu = m_model.tree.selectedKey() == QLatin1String("D1B1") ? QStringLiteral("PMmSettingsWings")
                                                                       : QStringLiteral("PMmSettingsFrame");
    const QString chosen = choose(m_model.context().menus, submenu, offered, greyed);
    if (chosen.isEmpty())
        return;
    // PMDelete is the one name handled separately; other names go to the model unchanged, so they
    // must be names the model itself supplied.
    if (chosen == QStringLiteral("PMDelete"))
        m_model.deleteClicked();
    else
        m_model.settingsItemClicked(chosen);
    // The action may have added or removed rows, so the tree is rebuilt before the selected group
    // is opened and the editors are placed.
    fillTree(m_model.caption);
    openSelectedGroup();
    place();
}

void Propertis_Frame_form::activated()
{
    // Back in the window: the element as stored now, unless the tree holds
    // edits not yet saved (they would be lost) or the element is gone.
    if (m_model.saveEnabled() && !m_model.hasEdits())
        Load_Variables();
}

// Passes on the final text when the line loses the focus. The selection may already have moved to
// another row, so the remembered row is the one refreshed.
void Propertis_Frame_form::oneLineFocusLost()
{
    m_model.oneLineFocusLost(TxtCorValSm->text());
    refreshNode(m_model.memory.LastSelectedNod);
}

}  // namespace vx::properties

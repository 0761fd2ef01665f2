/*
 * Shows a beam's properties as a tree with an editor area beside it, and passes edits to a
 * BeamProperties model held by reference. A click, a load or a menu choice changes the model
 * first; place() then reads the model's placement and shows the editors that fit its kind. Typing
 * runs the other way, from editor to model, followed by a refresh of the tree row. While m_filling
 * is set, text the window puts into the list boxes itself is not sent back to the model.
 */
#include "properties/Propertis_Beam_form.h"

#include "platform/ui/stored_text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::properties {

namespace {
// place() switches TxtCorVal between these two backgrounds, because that one box serves both the
// editable lists and the read-only outline.
const char* kEditable = "background-color: #B6C9C2;";
const char* kReadOnly = "background-color: #AEB5BB;";
}  // namespace

// The model is kept by reference and used by the handlers below, so it must outlive the window.
// The widgets are created before the texts are set, and place() comes last because it touches
// nearly all of them.
Propertis_Beam_form::Propertis_Beam_form(BeamProperties& model, QWidget* parent)
    : PropertyForm(model.tree, QStringLiteral("Propertis_Beam_form"),
                   {{6525, 3165}, {0, 0, 2940, 2835}, {1605, 2880, 675, 255}, {2280, 2880, 675, 255}}, parent),
      m_model(model)
{
    watchRightButton();
    Image1 = pictureBox(this, {3690, 315, 1200, 2250});  // the beam's values have no picture
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setGeometry(px(2985), px(15), px(3500), px(1545));
    TxtCorVal2 = new QPlainTextEdit(this);
    TxtCorVal2->setGeometry(px(3000), px(1845), px(3500), px(1275));
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->setObjectName(QStringLiteral("TxtCorValSm"));
    TxtCorValSm->setGeometry(px(2970), 0, px(3500), px(285));
    watchOneLine(TxtCorValSm);
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(px(2970), 0, px(1005), px(315));
    LabelAddAccessories = new QLabel(this);
    LabelAddAccessories->move(px(3015), px(1620));
    for (QWidget* w : {static_cast<QWidget*>(TxtCorVal), static_cast<QWidget*>(TxtCorVal2),
                       static_cast<QWidget*>(TxtCorValSm), static_cast<QWidget*>(Combo2)})
        w->setStyleSheet(QString::fromLatin1(kEditable));

    // Form_Load and SetFormLanguage.
    m_model.Form_Load();
    // Gives an empty text when the context has no langText callback, so the window still opens
    // without a language source.
    auto lang = [this](int id) -> QString {
        return m_model.context().langText ? m_model.context().langText(BeamProperties::kForm, id, QString()) : QString();
    };
    ApplySelected->setText(lang(16));
    LabelAddAccessories->setText(lang(22));
    LabelAddAccessories->adjustSize();
    // The order matters: index 0 shows text 19 and index 1 shows text 20, and that same index goes
    // to switchChanged() and comes back as placement.listIndex.
    Combo2->addItem(lang(19));
    Combo2->addItem(lang(20));
    if (m_model.context().showTooltips)
        ApplySelected->setToolTip(lang(17));
    setWindowTitle(QStringLiteral("Beam"));

    // textEdited fires for the user's typing but not for setText(), so this handler needs no
    // m_filling check.
    connect(TxtCorValSm, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.oneLineChanged(text);
        refreshNode(m_model.memory.LastSelectedNod);
    });
    // textChanged also fires when the window fills a box itself; without the m_filling check,
    // place() would write the shown text back as an edit. With two lists both texts are passed,
    // whichever box changed.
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
    // activated reports only the user's choice; setCurrentIndex() in place() does not trigger it.
    connect(Combo2, &QComboBox::activated, this, [this](int index) {
        m_model.switchChanged(index);
        refreshNode(m_model.tree.selected());
    });
    connect(OK_Command, &QPushButton::clicked, this, [this] { applyEdits(); });
    connect(ApplySelected, &QPushButton::clicked, this,
            [this] { report(runWithWaitCursor([this] { return m_model.ApplySelected_Click(); })); });
    // The editors overlap, for example TxtCorValSm and Combo2 share the same top left corner, so
    // those that do not fit the placement have to be hidden before the window is first shown.
    place();
}

// The OK button and callers of applyEdits() take this same path. A failed save is reported here as
// well as returned, so a caller only has to look at the result.
bool Propertis_Beam_form::applyEdits()
{
    const SaveResult r = runWithWaitCursor([this] { return m_model.OK_Command_Click(); });
    report(r);
    return r.ok;
}

void Propertis_Beam_form::Load_Variables()
{
    // The tree and editors are refilled even when loading fails, so they follow the model's
    // current state; the outcome is handed to loaded() last.
    const bool ok = m_model.Load_Variables();
    fillTree(m_model.caption);
    place();
    loaded(ok, m_model.loadError());
}

void Propertis_Beam_form::nodeClicked(int index)
{
    m_model.TreeView2_NodeClick(index);
    place();
}

// Redraws the editor area from the model's placement alone. The flag is cleared unconditionally at
// the end, so a call from inside another guarded fill would end that guard early.
void Propertis_Beam_form::place()
{
    m_filling = true;
    const Placement& p = m_model.placement;
    TxtCorVal->setVisible(p.kind == EditorKind::TwoLists || p.kind == EditorKind::List ||
                          p.kind == EditorKind::ReadOnlyList);
    TxtCorVal2->setVisible(p.kind == EditorKind::TwoLists);
    LabelAddAccessories->setVisible(p.kind == EditorKind::TwoLists);
    TxtCorValSm->setVisible(p.kind == EditorKind::OneLine);
    Combo2->setVisible(p.kind == EditorKind::Switch);
    // The outline's read-only look is flat and tall; any other click gives
    // the box back its editable 3-D look and height.
    const bool readOnly = p.kind == EditorKind::ReadOnlyList;
    TxtCorVal->setReadOnly(readOnly);
    TxtCorVal->setStyleSheet(QString::fromLatin1(readOnly ? kReadOnly : kEditable));
    TxtCorVal->setFrameShadow(readOnly ? QFrame::Plain : QFrame::Sunken);
    // The outline takes twice the normal height, 3090 against 1545, which is possible because the
    // second list and its label are hidden for that kind.
    TxtCorVal->setFixedHeight(px(readOnly ? 3090 : 1545));
    switch (p.kind) {
    case EditorKind::OneLine:
        showOneLine(TxtCorValSm, p.text1);
        break;
    case EditorKind::TwoLists:
        showList(TxtCorVal, p.text1);
        showList(TxtCorVal2, p.text2);
        break;
    case EditorKind::List:
    case EditorKind::ReadOnlyList:
        showList(TxtCorVal, p.text1);
        break;
    case EditorKind::Switch:
        Combo2->setCurrentIndex(p.listIndex);
        break;
    default:
        break;
    }
    m_filling = false;
}

void Propertis_Beam_form::rightButton()
{
    QList<standards::MenuItemState> items;
    QString deleteCaption;
    const BeamProperties::Menu menu = m_model.TreeView2_MouseUp(&items, &deleteCaption);
    if (menu == BeamProperties::Menu::None)
        return;
    QList<QPair<QString, QString>> offered;
    // A correction the value group holds already stays in the menu greyed out.
    QStringList greyed;
    // For a deletion the editors are brought in line with the model before the menu is offered.
    if (menu == BeamProperties::Menu::Delete) {
        place();
        offered.append({QStringLiteral("PMDelete"), deleteCaption});
    } else {
        for (const auto& i : items)
            if (i.visible) {
                // A visible but disabled item goes into both lists, offered and greyed; a hidden
                // one goes into neither.
                offered.append({i.name, i.caption});
                if (!i.enabled)
                    greyed.append(i.name);
            }
    }
    const QString chosen =
        choose(m_model.context().menus,
               menu == BeamProperties::Menu::Delete ? QStringLiteral("PMtoDelete") : QStringLiteral("PMmSettingsBeam"),
               offered, greyed);
    // An empty name means nothing was chosen, and the tree and editors stay as they are.
    if (chosen.isEmpty())
        return;
    if (chosen == QStringLiteral("PMDelete"))
        m_model.deleteClicked();
    else
        m_model.settingsItemClicked(chosen);
    // The tree is rebuilt first, then the selected group is opened in the new rows, and the
    // editors follow the resulting placement.
    fillTree(m_model.caption);
    openSelectedGroup();
    place();
}

// The row refreshed is the remembered one, not the current selection, since the focus may have
// left the line through a click on another row.
void Propertis_Beam_form::oneLineFocusLost()
{
    m_model.oneLineFocusLost(TxtCorValSm->text());
    refreshNode(m_model.memory.LastSelectedNod);
}

}  // namespace vx::properties

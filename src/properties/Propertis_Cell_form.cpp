/*
 * Shows a cell's properties as a tree with editors, a hardware panel, a picture and read-only
 * texts beside it, all fed from a CellProperties model. Loading, clicking or collapsing a row
 * updates the model, and place() then redraws the right-hand side from it. Edits go to the model
 * as they are typed, and accessory text may come back cleaned and replace what the box shows. Both
 * save buttons go through save(), and coming back to the window reloads the cell if nothing
 * unsaved would be lost.
 */
#include "properties/Propertis_Cell_form.h"

#include "platform/ui/stored_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>

namespace vx::properties {

namespace {
const char* kCellEditable = "background-color: #B6C9C2;";
const char* kCellReadOnly = "background-color: #AEB5BB;";
}  // namespace

// The model must outlive the window, which holds only a reference to it. Signals are connected
// before the closing place(), so that first fill already relies on m_filling to keep list texts
// from returning as edits.
Propertis_Cell_form::Propertis_Cell_form(CellProperties& model, QWidget* parent)
    : PropertyForm(model.tree, QStringLiteral("Propertis_Cell_form"),
                   {{6465, 3510}, {0, 0, 2895, 3165}, {1560, 3210, 675, 285}, {2235, 3210, 675, 285}}, parent),
      m_model(model)
{
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->setGeometry(px(2925), 0, px(3500), px(280));
    watchOneLine(TxtCorValSm);
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setGeometry(px(2940), px(30), px(3500), px(1950));
    TxtCorVal2 = new QPlainTextEdit(this);
    TxtCorVal2->setGeometry(px(2940), px(2265), px(3500), px(1215));
    LabelAddAccessories = new QLabel(this);
    LabelAddAccessories->move(px(2970), px(2070));
    TextAddAcc = new QPlainTextEdit(this);
    TextAddAcc->setReadOnly(true);
    TextAddAcc->setGeometry(px(2940), px(585), px(3500), px(2850));
    TextAddAcc->setStyleSheet(QString::fromLatin1(kCellReadOnly));
    // F_priceBy and F_Access are children of this panel, so hiding the panel hides both, whatever
    // their own visibility.
    F_obkov = new QWidget(this);
    F_obkov->setGeometry(px(2940), px(300), px(3500), px(3195));
    F_priceBy = new QLabel(F_obkov);
    F_priceBy->setGeometry(px(30), px(15), px(2055), px(285));
    F_Access = new QPlainTextEdit(F_obkov);
    F_Access->setReadOnly(true);
    F_Access->setGeometry(px(30), px(255), px(2205), px(2895));
    F_Access->setStyleSheet(QString::fromLatin1(kCellReadOnly));
    LabelSillName = new QLabel(this);
    LabelSillName->setGeometry(px(2940), px(330), px(2055), px(450));
    Image1 = pictureBox(this, {2940, 585, 1275, 2265});
    for (QWidget* w : {static_cast<QWidget*>(TxtCorVal), static_cast<QWidget*>(TxtCorVal2),
                       static_cast<QWidget*>(TxtCorValSm)})
        w->setStyleSheet(QString::fromLatin1(kCellEditable));

    // Has to come before the place() at the end, which draws whatever placement the model holds by
    // then.
    m_model.Form_Load();
    auto lang = [this](int id) -> QString {
        const auto& f = m_model.context().langText;
        return f ? f(CellProperties::kForm, id, QString()) : QString();
    };
    ApplySelected->setText(lang(15));
    LabelAddAccessories->setText(lang(29));
    LabelAddAccessories->adjustSize();
    if (m_model.context().showTooltips)
        ApplySelected->setToolTip(lang(16));
    setWindowTitle(QStringLiteral("Cell"));

    // Only typing by the user arrives here, because setText() does not emit textEdited.
    connect(TxtCorValSm, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.oneLineChanged(text);
        refreshNode(m_model.tree.selected());
    });
    // Runs for changes in either list box. The model is updated first, since the cleaned text
    // compared below is read back from it.
    auto lists = [this] {
        if (m_filling)
            return;
        if (m_model.placement.kind == EditorKind::TwoLists) {
            m_model.listsChanged(vx::ui::plainText(TxtCorVal), vx::ui::plainText(TxtCorVal2));
            // The box shows the accessory text as cleaned; the typing point
            // stays behind the same character.
            const QString cleaned = editors::upperList(m_model.AccessoriesText);
            if (cleaned != vx::ui::plainText(TxtCorVal)) {
                // Lengths are taken with toPlainText(), where a line break counts as one
                // character, just as it does for the cursor. Both values must be read before
                // showList() replaces the text.
                const int before = TxtCorVal->toPlainText().size();
                const int at = TxtCorVal->textCursor().position();
                // Without the flag, refilling the box would call this same handler again through
                // textChanged.
                m_filling = true;
                showList(TxtCorVal, cleaned);
                QTextCursor c = TxtCorVal->textCursor();
                // Keeps the distance to the end of the text. With 12 characters, the cursor at 5
                // and 11 left after cleaning, it moves to 5 - (12 - 11) = 4. The cursor never
                // starts beyond the old end, so the result cannot pass the new end; max() covers
                // the other side, where more characters went than stood before the cursor.
                c.setPosition(std::max(0, at - (before - int(TxtCorVal->toPlainText().size()))));
                TxtCorVal->setTextCursor(c);
                m_filling = false;
            }
        } else if (m_model.placement.kind == EditorKind::List)
            m_model.listChanged(vx::ui::plainText(TxtCorVal));
        refreshNode(m_model.tree.selected());
    };
    connect(TxtCorVal, &QPlainTextEdit::textChanged, this, lists);
    connect(TxtCorVal2, &QPlainTextEdit::textChanged, this, lists);
    connect(TreeView2, &QTreeWidget::itemCollapsed, this, [this] {
        if (m_filling)
            return;  // the refill closing the groups the user had closed
        // Collapsing a group can change what the model wants shown, so the editors are placed
        // again afterwards.
        m_model.TreeView2_Collapse();
        place();
    });
    connect(OK_Command, &QPushButton::clicked, this, [this] { save(false); });
    connect(ApplySelected, &QPushButton::clicked, this, [this] { save(true); });
    place();
}

// Both buttons and applyEdits() end here. The tree is refilled before the result is reported, so
// after a successful save the message appears over the stored state.
bool Propertis_Cell_form::save(bool all)
{
    // Set before the outcome is known, so lastSaveWasAll() describes the last attempt, even a
    // refused one.
    m_lastSaveAll = all;
    const SaveResult r =
        runWithWaitCursor([&] { return all ? m_model.ApplySelected_Click() : m_model.OK_Command_Click(); });
    if (r.ok) {  // a refused save keeps what was typed in view
        fillTree(m_model.caption);
        place();
    }
    report(r);
    return r.ok;
}

// A failed load still refills the tree and the editors from the model before loaded() receives the
// error.
void Propertis_Cell_form::Load_Variables()
{
    const bool ok = m_model.Load_Variables();
    fillTree(m_model.caption);
    place();
    loaded(ok, m_model.loadError());
}

void Propertis_Cell_form::nodeClicked(int index)
{
    m_model.TreeView2_NodeClick(index);
    place();
}

// Rebuilds the whole right-hand side from the model, including panels that stay hidden. The
// handlers for text changes and collapsing are muted until the last line.
void Propertis_Cell_form::place()
{
    m_filling = true;
    const Placement& p = m_model.placement;
    // Selection 0 means no row, and the test on it comes first so that at() is not asked for row
    // 0. Such a row shows its one-line editor together with the name label and the read-only text.
    const bool blindNode = m_model.tree.selected() && m_model.tree.at(m_model.tree.selected()).tag == QLatin1String("BlindS00") &&
                           p.kind == EditorKind::OneLine;
    TxtCorValSm->setVisible(p.kind == EditorKind::OneLine);
    TxtCorVal->setVisible(p.kind == EditorKind::TwoLists || p.kind == EditorKind::List);
    TxtCorVal2->setVisible(p.kind == EditorKind::TwoLists);
    LabelAddAccessories->setVisible(p.kind == EditorKind::TwoLists);
    TextAddAcc->setVisible(p.kind == EditorKind::ReadOnlyList || blindNode);
    LabelSillName->setVisible(blindNode);
    F_obkov->setVisible(m_model.F_obkovVisible);
    F_priceBy->setText(m_model.F_priceBy);
    F_Access->setPlainText(m_model.F_Access);
    // An empty text hides only this box; the price label can still show in the panel.
    F_Access->setVisible(!m_model.F_Access.isEmpty());
    showPicture(Image1, m_model.picture);
    // A single list may use the space of the second one. With two lists the box ends at 30 + 1950
    // = 1980, just above the label at 2070; alone it reaches 30 + 3435 = 3465.
    TxtCorVal->setFixedHeight(px(p.kind == EditorKind::List ? 3435 : 1950));
    if (p.kind == EditorKind::ReadOnlyList) {
        // The outline borrows TextAddAcc and is sized from the window's height at this moment. The
        // other branch restores the normal geometry, which would otherwise keep the outline's size
        // for the next row.
        TextAddAcc->setGeometry(px(2940), px(10), px(3500), height() - px(500));
        TextAddAcc->setPlainText(p.text1);
    } else {
        TextAddAcc->setGeometry(px(2940), px(585), px(3500), px(2850));
        TextAddAcc->setPlainText(m_model.TextAddAcc);
    }
    LabelSillName->setText(m_model.LabelSillName);
    switch (p.kind) {
    case EditorKind::OneLine:
        showOneLine(TxtCorValSm, p.text1);
        break;
    case EditorKind::TwoLists:
        showList(TxtCorVal, p.text1);
        showList(TxtCorVal2, p.text2);
        break;
    case EditorKind::List:
        showList(TxtCorVal, p.text1);
        break;
    default:
        break;
    }
    m_filling = false;
}

void Propertis_Cell_form::activated()
{
    // Back in the window: the cell as stored now, unless the tree holds
    // edits not yet saved (they would be lost) or the cell is gone.
    if (m_model.saveEnabled() && !m_model.hasEdits())
        Load_Variables();
}

// Hands over the finished text once editing ends and refreshes the row it belongs to, which may no
// longer be the selected one.
void Propertis_Cell_form::oneLineFocusLost()
{
    m_model.oneLineFocusLost(TxtCorValSm->text());
    refreshNode(m_model.LastSelectedNod);
}

}  // namespace vx::properties

/*
 * Puts two widgets over their models: one with ten edit boxes for the width, height and corner
 * legs, one with a tree of element ids. In the first, OK copies the boxes into the model, runs
 * onOk, fills the boxes again from the model and goes back to a box it refused. In the second,
 * Load_Tree_From_DB rebuilds the model first and touches the items only when the groups or ids
 * differ, while clicks pass the id read from the item's text to the model. Both hold their model
 * by reference, so the model must outlive the widget.
 */
#include "drawing/Modul_dimensions_form.h"

#include "drawing/element_tree.h"
#include "drawing/module_dimensions.h"
#include "platform/ui/window_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::drawing {

Modul_dimensions_form::Modul_dimensions_form(ModulDimensionsModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Modul_dimensions_form"));
    setWindowTitle(QStringLiteral("Module dimensions"));
    auto make = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaximumWidth(70);
        return e;
    };
    // Made in Tab order, which the sketch's layout does not give: the width
    // and height first, the corner legs after them.
    vx::ui::keepOwnTabOrder(this);
    // The boxes must exist before the captions, which take them as buddies and derive their object
    // names from them.
    X_Dim = make(QStringLiteral("X_Dim"));
    Y_Dim = make(QStringLiteral("Y_Dim"));
    // This order is the corner index k used throughout: 0 up left, 1 up right, 2 down left, 3 down
    // right. The second index is 0 for the x leg and 1 for the y leg. The model's legs and
    // cornerVisible are read with the same indices.
    const char* names[4] = {"up_left", "up_right", "down_left", "down_right"};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            legs[size_t(k)][size_t(j)] = make(QString::fromLatin1(names[k]) + (j == 0 ? QStringLiteral("_x") : QStringLiteral("_y")));
    OK_Command = new QPushButton(QStringLiteral("OK"), this);
    OK_Command->setObjectName(QStringLiteral("OK_Command"));
    auto caption = [this](const QString& name, const char* text, QLineEdit* box) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(name);
        l->setBuddy(box);
        return l;
    };
    X_Label = caption(QStringLiteral("X_Label"), "Width", X_Dim);
    Y_Label = caption(QStringLiteral("Y_Label"), "Height", Y_Dim);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            legLabels[size_t(k)][size_t(j)] = caption(legs[size_t(k)][size_t(j)]->objectName() + QStringLiteral("_Label"),
                                                      j == 0 ? "x" : "y", legs[size_t(k)][size_t(j)]);
    // A sketch of the module: the corner legs at their corners, the sizes on
    // the centre lines, each box after its caption.
    auto* g = new QGridLayout(this);
    auto place = [g](QLabel* label, QLineEdit* box, int row, int column) {
        // Made without a parent because addLayout hands the pair to the grid, which then owns it.
        auto* pair = new QHBoxLayout;
        pair->addWidget(label);
        pair->addWidget(box);
        g->addLayout(pair, row, column);
    };
    // The x legs lie in the top and bottom rows, 0 and 4, and the y legs in the outer columns, 0
    // and 4, so each box stands by the side its leg runs along.
    place(legLabels[0][0], legs[0][0], 0, 1);
    place(legLabels[1][0], legs[1][0], 0, 3);
    place(legLabels[0][1], legs[0][1], 1, 0);
    place(legLabels[1][1], legs[1][1], 1, 4);
    place(X_Label, X_Dim, 2, 2);
    place(Y_Label, Y_Dim, 2, 4);
    place(legLabels[2][1], legs[2][1], 3, 0);
    place(legLabels[3][1], legs[3][1], 3, 4);
    place(legLabels[2][0], legs[2][0], 4, 1);
    place(legLabels[3][0], legs[3][0], 4, 3);
    g->addWidget(OK_Command, 5, 4);
    // Enter anywhere in the window is OK, as in a dialog.
    vx::ui::enterClicks(this, OK_Command);
    connect(OK_Command, &QPushButton::clicked, this, [this] {
        // The model needs all ten texts before onOk runs, the boxes of hidden corners included.
        m_model.X_Dim = X_Dim->text();
        m_model.Y_Dim = Y_Dim->text();
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j)
                m_model.legs[size_t(k)][size_t(j)] = legs[size_t(k)][size_t(j)]->text();
        if (onOk)
            onOk();
        // Without keepTyped every box takes the model's text, and setText also clears its modified
        // flag. From here on a modified box means typing done after this OK.
        showModel();
        // A refused box takes the typing again, and keeps it if the dialog is shown again.
        const int refused = m_model.refusedBox();
        // Leg boxes are numbered corner by corner, two to a corner. An offset of 5 from
        // kFirstLegBox gives 5 / 2 = 2 and 5 % 2 = 1, the y leg of the down left corner. A value
        // that matches no box gives null and leaves the focus alone.
        QLineEdit* again = refused == ModulDimensionsModel::kWidthBox    ? X_Dim
                           : refused == ModulDimensionsModel::kHeightBox ? Y_Dim
                           : refused >= ModulDimensionsModel::kFirstLegBox
                               ? legs[size_t(refused - ModulDimensionsModel::kFirstLegBox) / 2]
                                     [size_t(refused - ModulDimensionsModel::kFirstLegBox) % 2]
                               : nullptr;
        if (again) {
            // The setText in showModel cleared the flag. Set again, it makes a later
            // showModel(true) keep this box's text.
            again->setModified(true);
            vx::ui::backToBox(again);
        }
    });
    showModel();
}

void Modul_dimensions_form::showModel(bool keepTyped)
{
    // The box the user is in proposes its new value as it proposed the old:
    // what is typed replaces it.
    auto* typing = qobject_cast<QLineEdit*>(focusWidget());
    // Has to be read before the boxes are filled, since setText drops the selection. An empty box
    // has no selected text and so does not count.
    const bool replace = typing && typing->hasSelectedText() && typing->selectedText() == typing->text();
    auto show = [keepTyped](QLineEdit* box, const QString& text) {
        if (!(keepTyped && box->isModified()))
            box->setText(text);
    };
    show(X_Dim, m_model.X_Dim);
    show(Y_Dim, m_model.Y_Dim);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j) {
            show(legs[size_t(k)][size_t(j)], m_model.legs[size_t(k)][size_t(j)]);
            // A corner that is not visible still gets its text, so OK hands the model back its own
            // value for it.
            legs[size_t(k)][size_t(j)]->setVisible(m_model.cornerVisible[size_t(k)]);
            legLabels[size_t(k)][size_t(j)]->setVisible(m_model.cornerVisible[size_t(k)]);
        }
    if (replace)
        typing->selectAll();
}

void Modul_dimensions_form::SetFormLanguage(const std::function<QString(int)>& langText)
{
    if (!langText)
        return;
    // An empty text leaves the caption as it is, so a language lacking some texts keeps the
    // earlier ones.
    auto set = [&](int n, auto apply) {
        if (const QString t = langText(n); !t.isEmpty())
            apply(t);
    };
    set(1, [this](const QString& t) { setWindowTitle(t); });
    set(2, [this](const QString& t) { X_Label->setText(t); });
    set(3, [this](const QString& t) { Y_Label->setText(t); });
    // Text 4 names the x leg and text 5 the y leg, each shared by all four corners.
    for (int j = 0; j < 2; ++j)
        set(4 + j, [this, j](const QString& t) {
            for (auto& corner : legLabels)
                corner[size_t(j)]->setText(t);
        });
}

Browse_Tree_Form::Browse_Tree_Form(ElementTreeModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Browse_Tree_Form"));
    setWindowTitle(QStringLiteral("Tree"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setToolTip(QStringLiteral("Double click to view Object properties"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(Text1);
    l->addWidget(TreeView1);
    // Only a member answers a click: a group has no parent item and is passed over. The model
    // works out Text1 from the id, so the box is filled after the call.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || !item->parent() || item->childCount() > 0)
            return;
        m_model.TreeView1_NodeClick(idOf(item));
        Text1->setText(m_model.Text1);
    });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || !item->parent())
            return;
        m_model.TreeView1_DblClick(idOf(item));
    });
}

// Works for members only, whose text is the bare decimal id. A group shows a caption instead,
// which is why the click handlers turn groups away first.
int32_t Browse_Tree_Form::idOf(const QTreeWidgetItem* item) const { return item->text(0).toInt(); }

// Compares keys and ids in order, so the ids 3, 7 against the items 7, 3 count as a change.
// Captions are not compared. The counts are checked before the entries, which keeps each at() in
// range.
bool Browse_Tree_Form::showsGroups() const
{
    if (TreeView1->topLevelItemCount() != int(m_model.groups.size()))
        return false;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = TreeView1->topLevelItem(i);
        const ElementTreeGroup& g = m_model.groups.at(i);
        if (top->data(0, Qt::UserRole).toString() != g.key || top->childCount() != int(g.ids.size()))
            return false;
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->text(0) != QString::number(g.ids.at(j)))
                return false;
    }
    return true;
}

void Browse_Tree_Form::Load_Tree_From_DB()
{
    m_model.rebuild();
    // A redraw that changed no element (the first click of a double click
    // among them) leaves the items alone: the double click finds its node.
    if (showsGroups())
        return;
    // Built again to take in the elements added and removed meanwhile; the
    // groups opened and the node chosen stay as the user left them.
    QSet<QString> expanded;
    // Keys are remembered rather than items, because clear() deletes the items. The key in
    // UserRole does not depend on the caption's language.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        if (TreeView1->topLevelItem(i)->isExpanded())
            expanded.insert(TreeView1->topLevelItem(i)->data(0, Qt::UserRole).toString());
    const QString current = TreeView1->currentItem() ? TreeView1->currentItem()->data(0, Qt::UserRole).toString() : QString();
    TreeView1->clear();
    QTreeWidgetItem* again = nullptr;
    for (const ElementTreeGroup& g : m_model.groups) {
        auto* top = new QTreeWidgetItem(TreeView1, QStringList(langText ? langText(g.textNumber) : g.key));
        top->setData(0, Qt::UserRole, g.key);
        if (g.key == current)
            again = top;
        for (int32_t id : g.ids) {
            auto* child = new QTreeWidgetItem(top, QStringList(QString::number(id)));
            // The prefix sets a member's key apart from the bare id: prefix P and id 12 give P12.
            // The chosen node is found again by this key.
            child->setData(0, Qt::UserRole, QString(g.memberPrefix + QString::number(id)));
            if (!current.isEmpty() && child->data(0, Qt::UserRole).toString() == current)
                again = child;
        }
        top->setExpanded(expanded.contains(g.key));
    }
    // Stays null when the chosen element is gone. Setting the current item does not emit
    // itemClicked, so the model gets no node click from a rebuild.
    if (again)
        TreeView1->setCurrentItem(again);
}

}  // namespace vx::drawing

/*
 * Shows ConstructionTestModel as a tree of checkable items, two check boxes and a length box, and
 * hands user input back to it. The constructor builds the controls, loads the model and fills the
 * controls before it connects any signal, so the first filling does not reach the model as input.
 * After that a change runs from signal to model call, and the handler then reads back what the
 * model may have altered.
 */
#include "catalogue/checks/window/ConstructionTest.h"

#include "common/program_state.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace vx::catalogue {

namespace {

constexpr int kKeyRole = Qt::UserRole;

QRect twips(int left, int top, int width, int height)
{
    using vx::ui::twipsToPixels;
    // Position and size are converted separately, so the right and bottom edges come from two
    // converted values each.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace

ConstructionTest::ConstructionTest(common::UserSettings& settings, const common::ProgramState& state, QWidget* parent)
    : QWidget(parent), m_model(settings, state)
{
    setObjectName(QLatin1String(ConstructionTestModel::kWindowName));
    setFixedSize(vx::ui::twipsToPixels(6630), vx::ui::twipsToPixels(5130));
    // The program's font for every control (they inherit it).
    if (!state.FontName.isEmpty())
        setFont(QFont(state.FontName, font().pointSize()));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeViewOptions"));
    m_tree->setHeaderHidden(true);
    // The tree ends at 45 + 4305 = 4350 twips, which leaves 150 twips above the row of controls
    // that starts at 4500.
    m_tree->setGeometry(twips(45, 45, 6540, 4305));

    m_check6 = new QCheckBox(this);
    m_check6->setObjectName(QStringLiteral("Check6"));
    m_check6->setGeometry(twips(90, 4500, 3375, 240));

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAlignment(Qt::AlignRight);
    m_text1->setStyleSheet(QStringLiteral("background-color: #B6C9C2;"));
    m_text1->setGeometry(twips(3555, 4500, 495, 285));

    m_label1 = new QLabel(QStringLiteral("mm"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // The unit beside the box at its design place, as large as its text needs.
    m_label1->resize(m_label1->sizeHint());
    // The box ends at 3555 + 495 = 4050 twips, so the label starts 30 twips after it. The label
    // must have its final height by now, because half of it is subtracted to centre the label on
    // the box.
    m_label1->move(vx::ui::twipsToPixels(4080), m_text1->geometry().center().y() - m_label1->height() / 2);

    m_disable = new QCheckBox(this);
    m_disable->setObjectName(QStringLiteral("DisableWarnings"));
    m_disable->setGeometry(twips(90, 4815, 6450, 240));

    m_model.Form_Load();
    showModel();

    // itemChanged also fires when code sets an item's text, colour or check state, so without the
    // m_showing test the redraw below would call this handler again.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (m_showing)
            return;
        const QString key = item->data(0, kKeyRole).toString();
        m_model.TreeViewOptions_NodeCheck(key, item->checkState(0) == Qt::Checked);
        // The redraw gives a switch its new text and colour; on a group it takes the user's tick
        // off again, since the model keeps groups unchecked.
        if (const ConstructionTestModel::Node* n = m_model.node(key))
            showNode(item, *n);
    });
    connect(m_check6, &QCheckBox::toggled, this, [this](bool on) {
        m_model.Check6_Click(on);
        m_text1->setEnabled(m_model.Text1Enabled);
    });
    // textEdited reports only the user's typing, not setText, and it comes with each edit rather
    // than when the box is left.
    connect(m_text1, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.Text1_Change(t); });
    connect(m_disable, &QCheckBox::toggled, this, [this](bool on) { m_model.DisableWarnings_Click(on); });
}

QTreeWidgetItem* ConstructionTest::item(const QString& key) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    return nullptr;
}

void ConstructionTest::showNode(QTreeWidgetItem* item, const ConstructionTestModel::Node& n)
{
    // showModel calls this with the flag already set, so the old value is put back instead of
    // false; otherwise the guard would end after the first item.
    const bool was = m_showing;
    m_showing = true;
    item->setText(0, n.text);
    item->setCheckState(0, n.checked ? Qt::Checked : Qt::Unchecked);
    switch (n.colour) {
    case ConstructionTestModel::Colour::On:
        item->setForeground(0, QBrush(Qt::red));
        break;
    case ConstructionTestModel::Colour::Off:
        item->setForeground(0, QBrush(Qt::black));
        break;
    case ConstructionTestModel::Colour::Default:
        // An empty brush clears the item's own colour, and the view falls back to its palette.
        item->setForeground(0, QBrush());
        break;
    }
    m_showing = was;
}

void ConstructionTest::showModel()
{
    m_showing = true;
    setWindowTitle(m_model.caption());
    m_check6->setText(m_model.check6Caption());
    m_disable->setText(m_model.disableCaption());
    {
        const QSignalBlocker b1(m_check6), b2(m_text1), b3(m_disable);
        m_check6->setChecked(m_model.Check6);
        m_text1->setText(m_model.Text1);
        m_text1->setEnabled(m_model.Text1Enabled);
        m_disable->setChecked(m_model.DisableWarnings);
    }
    m_tree->clear();
    QHash<QString, QTreeWidgetItem*> items;
    for (const ConstructionTestModel::Node& n : m_model.nodes()) {
        // A parent must come before its children in nodes(). "Sz001" finds "S001" in the hash and
        // goes under it; "S001" has an empty parent, finds nothing and becomes a top-level item.
        QTreeWidgetItem* parent = items.value(n.parent);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setData(0, kKeyRole, n.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        showNode(item, n);
        items.insert(n.key, item);
        if (!parent)
            item->setExpanded(true);
    }
    m_showing = false;
}

}  // namespace vx::catalogue

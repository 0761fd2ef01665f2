/*
 * Builds the window in which the user ticks reports in a tree, sets option boxes and starts the
 * run. The widgets hold no state of their own: a user's action goes to the model or the report
 * tree, and the window then shows again what these return. The constructor makes the widgets,
 * connects them and ends with Form_Load, which fills them. Because filling the tree also raises
 * its change signal, m_filling marks the window's own changes so that nodeChanged ignores them.
 */
#include "reports/windows/Gen_report_string.h"

#include "reports/run/report_tree.h"
#include "reports/windows/report_tree_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace vx::reports {

// The window owns the model and the tree, and neither may be null, as both are dereferenced at
// once. Members are initialised in the order of their declaration, so the owning pointers must be
// declared before the references bound to them. offersDb may be null: the tree is then not loaded
// from it and comments stay blank.
Gen_report_string::Gen_report_string(std::unique_ptr<GenerateReportsModel> model, std::unique_ptr<ReportTree> tree,
                                     db::Database* offersDb, bool showTips, const QString& fontName, QWidget* parent)
    : QWidget(parent),
      m_modelOwned(std::move(model)),
      m_treeOwned(std::move(tree)),
      m_model(*m_modelOwned),
      m_reportTree(*m_treeOwned),
      m_offersDb(offersDb),
      m_showTips(showTips)
{
    setObjectName(QLatin1String(GenerateReportsModel::kForm));
    // A font the system lacks falls back to its nearest: nothing fails here.
    if (!fontName.isEmpty())
        setFont(QFont(fontName, font().pointSize()));
    auto* top = new QVBoxLayout(this);
    auto* labels = new QFormLayout;
    m_label7 = new QLabel(this);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_label9 = new QLabel(this);
    m_label9->setObjectName(QStringLiteral("Label9"));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    labels->addRow(m_model.text(13), m_label7);
    labels->addRow(m_model.text(17), m_label9);
    labels->addRow(m_model.text(14), m_label1);
    top->addLayout(labels);

    auto* frame = new QHBoxLayout;
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Change_ID_Combo"));
    m_combo->addItems(GenerateReportsModel::changeIdItems());
    frame->addWidget(m_combo);
    top->addLayout(frame);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    left->addWidget(m_tree, 1);
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setMaximumHeight(80);
    m_text1->setStyleSheet(QStringLiteral("background-color: #AEB5BB;"));
    left->addWidget(m_text1);
    m_run = new QPushButton(m_model.text(1), this);
    m_run->setObjectName(QStringLiteral("Gen_Comm"));
    left->addWidget(m_run);
    middle->addLayout(left, 1);

    auto* checks = new QVBoxLayout;
    for (const ReportBox& b : reportBoxes()) {
        auto* c = new QCheckBox(m_model.text(b.captionText), this);
        c->setObjectName(b.name);
        m_boxes.insert(b.name, c);
        // The optimisation and by-module boxes stand with the combo.
        // The assembly accessories box stands with the others: a box out of
        // sight would leave its sheet unreachable.
        if (b.produces.isEmpty())
            frame->addWidget(c);
        else
            checks->addWidget(c);
        // clicked comes only from the user, not from setChecked, so showBoxes cannot start this
        // handler again. The name is captured by copy because b ends with the loop. All boxes are
        // shown anew, as one setting may change the state of others.
        connect(c, &QCheckBox::clicked, this, [this, name = b.name](bool on) {
            m_model.setBox(name, on ? 1 : 0);
            showBoxes();
        });
    }
    checks->addStretch();
    middle->addLayout(checks);
    top->addLayout(middle, 1);
    setWindowTitle(m_model.text(1));

    // activated also reports user choices only, so setCurrentIndex in Form_Load does not reach the
    // model. itemChanged is different: it fires for changes made by code too.
    connect(m_combo, &QComboBox::activated, this, [this](int index) { m_model.Change_ID_Combo_Click(index); });
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { nodeChanged(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { nodeClicked(item); });
    // The run starts on any press of the button, not on its release.
    runOnAnyPress(m_run, [this] { runReports(); });
    // Must come last, since it fills widgets and boxes that have to exist by now.
    Form_Load();
}

Gen_report_string::~Gen_report_string() = default;

// The model loads first because its Label1 is the selection that the tree is then given to tick.
// The tree's entries are read before that selection is applied to them.
void Gen_report_string::Form_Load()
{
    m_model.Form_Load();
    if (m_showTips) {
        m_text1->setToolTip(m_model.text(15));
        m_tree->setToolTip(m_model.text(16));
    }
    try {
        if (m_offersDb)
            m_reportTree.Load_From_DB(*m_offersDb);
        m_reportTree.Load_Report_Str_To_Tree(m_model.Label1());
    } catch (const std::exception& e) {
        // The window still opens; its tree shows what was read.
        m_model.logFormError(QStringLiteral("Load"), QString::fromStdString(e.what()));
    }
    fillTree();
    m_combo->setCurrentIndex(m_model.changeIdIndex());
    m_label7->setText(m_model.Label7());
    m_label9->setText(m_model.Label9());
    m_label1->setText(m_model.Label1());
    showBoxes();
}

// The window may be shown before it sits in an MDI subwindow, so each show tries again until it
// finds one. The flag then keeps later shows from connecting a second time, which would repeat the
// refresh on every activation.
void Gen_report_string::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (m_activationWatched || !sub)
        return;
    m_activationWatched = true;
    // Coming back to the window shows the module and the tables as they are now.
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] {
        m_model.showOpenModuleAndTitle();
        m_label7->setText(m_model.Label7());
        m_label9->setText(m_model.Label9());
    });
}

// showTicks sets and clears the same flag itself, so it is called after this block, once the items
// it ticks are there.
void Gen_report_string::fillTree()
{
    m_filling = true;
    fillTreeItems(m_tree, m_reportTree, m_items);
    m_filling = false;
    showTicks();
}

void Gen_report_string::showTicks()
{
    m_filling = true;
    showTreeTicks(m_reportTree, m_items);
    m_filling = false;
}

void Gen_report_string::showBoxes()
{
    const QString tip = m_model.text(32);
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        QCheckBox* c = it.value();
        const bool available = m_model.isAvailable(it.key());
        c->setEnabled(available);
        c->setToolTip(available ? QString() : tip);
        // Any value but 0 shows as ticked, also on a box that is disabled.
        c->setChecked(m_model.boxValue(it.key()) != 0);
    }
}

// userTicked takes the new tick and returns the whole selection, which goes to the model and from
// there to the label. The ticks are then drawn again from the tree, because one tick may alter
// other nodes.
void Gen_report_string::nodeChanged(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    const int node = item->data(0, Qt::UserRole).toInt();
    m_model.setSelection(m_reportTree.userTicked(node, item->checkState(0) == Qt::Checked));
    m_label1->setText(m_model.Label1());
    showTicks();
}

void Gen_report_string::nodeClicked(QTreeWidgetItem* item)
{
    const int node = item->data(0, Qt::UserRole).toInt();
    // Without a database the text is cleared, so the comment of an earlier node does not stay.
    m_text1->setPlainText(m_offersDb ? m_reportTree.comment(*m_offersDb, node) : QString());
}

void Gen_report_string::runReports()
{
    // Disabled during the run, so that a further press starts no second run if events are handled
    // meanwhile.
    m_run->setEnabled(false);
    m_model.Gen_Comm_MouseDown();
    m_run->setEnabled(true);
    m_label9->setText(m_model.Label9());
}

}  // namespace vx::reports

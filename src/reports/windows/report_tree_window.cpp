/*
 * Shows a report model's tree with its selection text, the clicked node's comment and a run
 * button. The model holds the state: a user's tick goes to it, and the label and all ticks are
 * then redrawn from its answer. Redrawing raises the same itemChanged signal as a user's tick, so
 * m_filling marks the window's own changes.
 */
#include "reports/windows/report_tree_window.h"

#include "reports/windows/compare_offers_model.h"
#include "reports/windows/extended_price_model.h"
#include "reports/windows/report_tree_items.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::reports {

// The window owns the model, and Qt deletes the widgets with their parent. Model has to offer
// kForm, text, Form_Load, tree, Label1, the two TreeView1 handlers and Gen_Comm_MouseDown.
template <class Model>
ReportTreeWindow<Model>::ReportTreeWindow(std::unique_ptr<Model> model, const ReportTreeWindowLook& look,
                                          bool showTips, const QString& fontName, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    setObjectName(QLatin1String(Model::kForm));
    // A font the system lacks falls back to its nearest: nothing fails here.
    if (!fontName.isEmpty())
        setFont(QFont(fontName, font().pointSize()));
    auto* top = new QVBoxLayout(this);
    auto* selection = new QHBoxLayout;
    m_label3 = new QLabel(m_model->text(2), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    if (look.captionColouredSelection) {
        // Qt names no caption colour; the selection colour is the system's nearest.
        QPalette p = m_label1->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Active, QPalette::Highlight));
        m_label1->setPalette(p);
    }
    selection->addWidget(m_label3);
    selection->addWidget(m_label1, 1);
    top->addLayout(selection);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    top->addWidget(m_tree, 1);
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setMaximumHeight(80);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setStyleSheet(QStringLiteral("background-color: #AEB5BB;"));
    top->addWidget(m_text1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_run = new QPushButton(this);
    m_run->setObjectName(QStringLiteral("Gen_Comm"));
    // A picture button: the document or sheet it makes.
    m_run->setIcon(style()->standardIcon(look.runIcon));
    // The picture alone would not say what the button does.
    m_run->setText(m_model->text(1));
    bottom->addWidget(m_run);
    top->addLayout(bottom);

    setWindowTitle(m_model->text(1));
    if (showTips) {
        m_text1->setToolTip(m_model->text(look.commentTip));
        m_tree->setToolTip(m_model->text(4));
    }

    // Connected before the first fill, so nodeChanged already depends on m_filling during
    // construction.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { nodeChanged(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { nodeClicked(item); });
    // The run starts on any press of the button, not on its release.
    runOnAnyPress(m_run, [this] { runReport(); });

    // Has to precede fillTree, which copies the nodes the model has loaded.
    m_model->Form_Load();
    fillTree();
    m_label1->setText(m_model->Label1());
    if (look.clearComment)
        m_text1->clear();
}

template <class Model>
ReportTreeWindow<Model>::~ReportTreeWindow() = default;

template <class Model>
void ReportTreeWindow<Model>::fillTree()
{
    // Storing a node's index in its item already raises itemChanged. The flag drops before
    // showTicks because that method sets and clears it itself.
    m_filling = true;
    fillTreeItems(m_tree, m_model->tree(), m_items);
    m_filling = false;
    showTicks();
}

template <class Model>
void ReportTreeWindow<Model>::showTicks()
{
    m_filling = true;
    showTreeTicks(m_model->tree(), m_items);
    m_filling = false;
}

template <class Model>
void ReportTreeWindow<Model>::nodeChanged(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    // The model's tick rules may affect other nodes as well, so the whole tree is redrawn and not
    // just this item.
    m_model->TreeView1_NodeCheck(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    m_label1->setText(m_model->Label1());
    showTicks();
}

template <class Model>
void ReportTreeWindow<Model>::nodeClicked(QTreeWidgetItem* item)
{
    m_text1->setPlainText(m_model->TreeView1_NodeClick(item->data(0, Qt::UserRole).toInt()));
}

template <class Model>
void ReportTreeWindow<Model>::runReport()
{
    // Keeps the button from starting a second run if events are handled while the model works, for
    // instance behind a message box.
    m_run->setEnabled(false);
    m_lastRun = m_model->Gen_Comm_MouseDown();
    m_run->setEnabled(true);
}

// The method bodies are in this source file, so a window over a further model needs its own line
// here, or linking fails.
template class ReportTreeWindow<CompareOffersModel>;
template class ReportTreeWindow<ExtendedPriceModel>;

}  // namespace vx::reports

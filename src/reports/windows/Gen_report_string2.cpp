/*
 * Builds the production order window, passes the user's actions to the model and draws the model's
 * state back into the controls. A tick, a date or a press goes from a Qt signal to a model call,
 * and the window then redraws what that call may have changed. Redrawing can fire the same signals
 * as the user, so m_filling is raised around it and the handlers that would write back to the
 * model stay quiet. The buttons call the model directly and keep the result for the accessors.
 */
#include "reports/windows/Gen_report_string2.h"

#include "reports/windows/report_tree_items.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::reports {

namespace {

// The former colour values are 0x00BBGGRR.
QColor fromBgr(int32_t bgr)
{
    // The low byte is red: 0x000080FF gives red 255, green 128, blue 0. Masking after the shift
    // drops the top byte, and with it the sign bits of a negative value.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

Gen_report_string2::Gen_report_string2(std::unique_ptr<ProductionOrderModel> model, bool showTips,
                                       const QString& fontName, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    setObjectName(QLatin1String(ProductionOrderModel::kForm));
    // A font the system lacks falls back to its nearest: nothing fails here.
    if (!fontName.isEmpty())
        setFont(QFont(fontName, font().pointSize()));
    auto* top = new QVBoxLayout(this);
    auto* selection = new QHBoxLayout;
    auto* label3 = new QLabel(m_model->text(2), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label1->setForegroundRole(QPalette::Highlight);
    selection->addWidget(label3);
    selection->addWidget(m_label1, 1);
    top->addLayout(selection);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    top->addWidget(m_tree, 1);
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setMaximumHeight(60);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(m_text1);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    m_check2 = new QCheckBox(m_model->text(13), frame);
    m_check2->setObjectName(QStringLiteral("Check2"));
    auto* label2 = new QLabel(m_model->text(9), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    m_date = new QDateEdit(frame);
    m_date->setObjectName(QStringLiteral("DTPicker1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto* label4 = new QLabel(m_model->text(10), frame);
    label4->setObjectName(QStringLiteral("Label4"));
    m_text3 = new QLineEdit(frame);
    m_text3->setObjectName(QStringLiteral("Text3"));
    auto* label5 = new QLabel(m_model->text(11), frame);
    label5->setObjectName(QStringLiteral("Label5"));
    // Kept together so that showDates can grey the captions along with their fields.
    m_dateLabels = {label2, label4, label5};
    grid->addWidget(m_check2, 0, 0, 1, 3);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(m_date, 1, 1, 1, 2);
    grid->addWidget(label4, 2, 0);
    grid->addWidget(m_text3, 2, 1);
    grid->addWidget(label5, 2, 2);
    top->addWidget(frame);

    auto* bottom = new QHBoxLayout;
    m_scheme = new QPushButton(m_model->text(12), this);
    m_scheme->setObjectName(QStringLiteral("Shema"));
    bottom->addWidget(m_scheme);
    bottom->addStretch();
    m_run = new QPushButton(m_model->text(14), this);
    m_run->setObjectName(QStringLiteral("Gen_Comm"));
    m_run->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    bottom->addWidget(m_run);
    top->addLayout(bottom);

    setWindowTitle(m_model->text(1));
    if (showTips) {
        m_text1->setToolTip(m_model->text(15));
        m_tree->setToolTip(m_model->text(16));
    }

    // itemChanged fires for ticks and also for colour or text set by code, so nodeChanged has to
    // check m_filling.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { nodeChanged(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { nodeClicked(item); });
    // toggled fires for setChecked as well; without the guard, loading the form would come back to
    // the model as a click.
    connect(m_check2, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_model->Check2_Click(on);
        showDates();
    });
    // textEdited is emitted for typing but not for setText, so this one needs no guard.
    connect(m_text3, &QLineEdit::textEdited, this, [this](const QString& t) { m_model->Text3_Change(t); });
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_filling)
            m_model->setStartDate(d);
    });
    // The order starts on any press of the button, not on its release.
    runOnAnyPress(m_run, [this] { runOrder(); });
    connect(m_scheme, &QPushButton::clicked, this, [this] { runScheme(); });

    // The model loads first, because the window's Form_Load just copies what the model then holds.
    m_model->Form_Load();
    Form_Load();
}

Gen_report_string2::~Gen_report_string2() = default;

// Also run after a finished order, so it must overwrite whatever the controls showed before.
void Gen_report_string2::Form_Load()
{
    m_filling = true;
    m_check2->setChecked(m_model->Check2());
    m_text3->setText(m_model->Text3());
    m_date->setDate(m_model->DTPicker1());
    m_filling = false;
    showDates();
    fillTree();
    m_label1->setText(m_model->Label1());
}

// The period and start date can be edited just while the model's Check2 is on.
void Gen_report_string2::showDates()
{
    const bool on = m_model->Check2();
    for (QLabel* l : std::as_const(m_dateLabels))
        l->setEnabled(on);
    m_date->setEnabled(on);
    m_text3->setEnabled(on);
}

void Gen_report_string2::fillTree()
{
    m_filling = true;
    fillTreeItems(m_tree, m_model->tree(), m_items);
    // Lowered before showTicks, which raises the flag for itself and leaves it false at the end.
    m_filling = false;
    showTicks();
}

// Repaints the ticks and colours of the whole tree from the model. The flag is not nested: a
// caller that still needs it raised must set it again afterwards.
void Gen_report_string2::showTicks()
{
    m_filling = true;
    showTreeTicks(m_model->tree(), m_items);
    const QList<ReportTree::Node>& nodes = m_model->tree().nodes();
    // Node i belongs to item i. The double bound and the null test allow for nodes that have no
    // item.
    for (int i = 0; i < nodes.size() && i < m_items.size(); ++i)
        if (QTreeWidgetItem* item = m_items[i])
            item->setForeground(0, fromBgr(nodes[i].colour));
    m_filling = false;
}

void Gen_report_string2::nodeChanged(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    // The item carries its node index under UserRole, which is how a click finds its way back to
    // the model.
    m_model->TreeView1_NodeCheck(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    m_label1->setText(m_model->Label1());
    // One tick can alter other nodes in the model, so the whole tree is redrawn and not just this
    // item.
    showTicks();
}

void Gen_report_string2::nodeClicked(QTreeWidgetItem* item)
{
    m_text1->setPlainText(m_model->TreeView1_NodeClick(item->data(0, Qt::UserRole).toInt()));
}

void Gen_report_string2::runOrder()
{
    // Both buttons are off during the call, so neither the order nor the scheme can be started
    // from the window until it returns.
    m_run->setEnabled(false);
    m_scheme->setEnabled(false);
    m_lastRun = m_model->Gen_Comm_MouseDown();
    m_run->setEnabled(true);
    m_scheme->setEnabled(true);
    // A finished order loaded the model again: the locks, dates and an empty selection.
    if (m_lastRun.status == ProductionOrderRun::Status::Done)
        Form_Load();
}

void Gen_report_string2::runScheme()
{
    m_run->setEnabled(false);
    m_scheme->setEnabled(false);
    // Unlike an order, this reloads nothing, so the selection stays as it was.
    m_lastScheme = m_model->Shema_Click();
    m_run->setEnabled(true);
    m_scheme->setEnabled(true);
}

}  // namespace vx::reports

#include "catalogue/substitution/window/ChangeID.h"

#include "common/program_state.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vx::catalogue {

ChangeID::ChangeID(std::unique_ptr<ChangeIdController> controller, QWidget* parent)
    : QWidget(parent), m_c(std::move(controller))
{
    setObjectName(QString::fromLatin1(kChangeIdWindow));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    // Tab leaves the grid for the boxes; the arrow keys walk its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto box = [this](const char* name, bool locked) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(locked);
        e->setMaxLength(kSubstitutionFieldSize);
        return e;
    };
    m_text1 = box("Text1", true);
    m_text2 = box("Text2", false);
    m_text3 = box("Text3", false);
    m_label1 = new QLabel(QStringLiteral("ID"), this);
    m_label2 = new QLabel(QStringLiteral("Report ID"), this);
    m_label3 = new QLabel(QStringLiteral("Name in reports"), this);
    m_check = new QCheckBox(QStringLiteral("Change ID in reports"), this);
    m_check->setObjectName(QStringLiteral("CheckChangeNumbers"));
    m_check->setVisible(false);  // as designed: nothing shows the switch

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        m_buttons << b;
        return b;
    };
    QPushButton* load = button("Command_new", QStringLiteral("Load from catalogue"));
    QPushButton* save = button("Command_Save", QStringLiteral("Save"));
    QPushButton* del = button("Command1", QStringLiteral("Delete"));
    QPushButton* exp = button("CommandChangeNumbersExport", QStringLiteral("Export"));
    QPushButton* imp = button("CommandChangeNumbersImport", QStringLiteral("Import"));
    QPushButton* expPrices = button("CommandExportPrices", QStringLiteral("Export prices"));
    QPushButton* impPrices = button("CommandImportPrices", QStringLiteral("Import prices"));
    // The price layout, once reachable only from code, gets a button of its own.
    QPushButton* p = button("Command2", QStringLiteral("P"));

    auto* boxes = new QGridLayout;
    boxes->addWidget(m_label1, 0, 0);
    boxes->addWidget(m_text1, 0, 1);
    boxes->addWidget(m_label2, 1, 0);
    boxes->addWidget(m_text2, 1, 1);
    boxes->addWidget(m_label3, 2, 0);
    boxes->addWidget(m_text3, 2, 1);
    auto* edit = new QHBoxLayout;
    edit->addWidget(save);
    edit->addWidget(del);
    edit->addStretch();
    edit->addWidget(load);
    auto* exchange = new QHBoxLayout;
    for (QPushButton* b : {exp, imp, expPrices, impPrices, p})
        exchange->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(boxes);
    right->addLayout(edit);
    right->addStretch();
    right->addLayout(exchange);
    right->addWidget(m_check);
    auto* top = new QHBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(right, 1);

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_refreshing)
            run([this, row] { m_c->DBGrid1_RowColChange(row); });
    });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { m_c->Command_Save_Click(); }); });
    connect(del, &QPushButton::clicked, this, [this] { run([this] { m_c->Command1_Click(); }); });
    connect(load, &QPushButton::clicked, this, [this] { run([this] { m_c->Command_new_Click(); }); });
    connect(p, &QPushButton::clicked, this, [this] { run([this] { m_c->Command2_Click(); }); });
    connect(exp, &QPushButton::clicked, this, [this] { run([this] { m_c->CommandChangeNumbersExport_Click(); }); });
    connect(imp, &QPushButton::clicked, this, [this] { run([this] { m_c->CommandChangeNumbersImport_Click(); }); });
    connect(expPrices, &QPushButton::clicked, this, [this] { run([this] { m_c->CommandExportPrices_Click(); }); });
    connect(impPrices, &QPushButton::clicked, this, [this] { run([this] { m_c->CommandImportPrices_Click(); }); });
    connect(m_check, &QCheckBox::clicked, this, [this](bool on) { run([this, on] { m_c->CheckChangeNumbers_Click(on); }); });

    setFormLanguage();
    m_c->Form_Load();
    refresh();
}

ChangeID::~ChangeID() = default;

QPushButton* ChangeID::button(const QString& name) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

bool ChangeID::hasUnsavedEdits() const
{
    const int row = m_c->currentRow();
    if (row < 0 || row >= m_c->rows().size())
        return false;
    const ChangeIdController::Row& shown = m_c->rows().at(row);
    return m_text1->text() == shown.id
           && (m_text2->text() != shown.substitutionId || m_text3->text() != shown.substitutionName);
}

bool ChangeID::applyEdits()
{
    bool stored = false;
    run([this, &stored] { stored = m_c->Command_Save_Click(); });
    return stored;
}

void ChangeID::collect()
{
    m_c->Text2 = m_text2->text();
    m_c->Text3 = m_text3->text();
}

void ChangeID::run(const std::function<void()>& action)
{
    collect();
    action();
    refresh();
}

void ChangeID::refresh()
{
    m_refreshing = true;
    const auto& rows = m_c->rows();
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(rows.at(i).id));
        m_grid->setItem(i, 1, new QTableWidgetItem(rows.at(i).substitutionId));
    }
    // The grid's row is the controller's; its column stays where the user put it.
    if (m_c->currentRow() >= 0)
        m_grid->setCurrentCell(m_c->currentRow(), std::max(0, m_grid->currentColumn()));
    m_text1->setText(m_c->Text1);
    m_text2->setText(m_c->Text2);
    m_text3->setText(m_c->Text3);
    m_check->setChecked(m_c->CheckChangeNumbers);
    for (const char* name : {"CommandChangeNumbersExport", "CommandChangeNumbersImport", "CommandExportPrices",
                             "CommandImportPrices"})
        if (QPushButton* b = button(QString::fromLatin1(name)))
            b->setEnabled(m_c->workbookButtonsEnabled);
    m_refreshing = false;
}

void ChangeID::setFormLanguage()
{
    auto t = [this](int n, const QString& design) {
        const QString s = m_c->text(n);
        return s.isEmpty() ? design : s;
    };
    setWindowTitle(t(kTextCaption, QStringLiteral("ChangeID")));
    m_check->setText(t(kTextCheckChangeNumbers, m_check->text()));
    button(QStringLiteral("Command_new"))->setText(t(kTextLoadFromCatalogue, QStringLiteral("Load from catalogue")));
    button(QStringLiteral("CommandChangeNumbersExport"))->setText(t(kTextExport, QStringLiteral("Export")));
    button(QStringLiteral("CommandChangeNumbersImport"))->setText(t(kTextImport, QStringLiteral("Import")));
    m_grid->setHorizontalHeaderLabels({t(kTextId, QStringLiteral("ID")), t(kTextReportId, QStringLiteral("Report ID"))});
    m_label1->setText(t(kTextId, QStringLiteral("ID")));
    m_label2->setText(t(kTextReportId, QStringLiteral("Report ID")));
    m_label3->setText(t(kTextNameInReports, QStringLiteral("Name in reports")));
    button(QStringLiteral("CommandImportPrices"))->setText(t(kTextImportPrices, QStringLiteral("Import prices")));
    button(QStringLiteral("CommandExportPrices"))->setText(t(kTextExportPrices, QStringLiteral("Export prices")));
    const vx::common::ProgramState* st = m_c->state();
    const bool tips = !st || st->ShowTooltips;
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTip(QString());
    if (tips) {
        button(QStringLiteral("Command1"))->setToolTip(m_c->text(kTextDeleteTip));
        button(QStringLiteral("Command_Save"))->setToolTip(m_c->text(kTextSaveTip));
    }
    if (st && !st->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }
}

}  // namespace vx::catalogue

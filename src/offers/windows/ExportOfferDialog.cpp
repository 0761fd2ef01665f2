#include "offers/windows/ExportOfferDialog.h"

#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::offers {

ExportOfferDialog::ExportOfferDialog(ExportOfferServices services, QWidget* parent)
    : QWidget(parent), m_model(std::move(services))
{
    setObjectName(QStringLiteral("ExportOfferDialog"));
    auto* top = new QVBoxLayout(this);
    m_prompt = new QLabel(m_model.text(2), this);
    top->addWidget(m_prompt);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    top->addWidget(m_list, 1);
    m_check = new QCheckBox(m_model.text(3), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    top->addWidget(m_check);
    auto* buttons = new QHBoxLayout;
    m_apply = new QPushButton(m_model.text(4), this);
    m_apply->setObjectName(QStringLiteral("Command1"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK_Command"));
    buttons->addWidget(m_apply);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    top->addLayout(buttons);
    setWindowTitle(m_model.text(1));
    resize(3600 / 15, 3360 / 15);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing)
            m_model.current = row;
    });
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) { m_model.Check1_Click(checked); });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_model.Command1_Click();
        refresh();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_model.OK_Command_Click();
        if (m_model.closeRequested)
            vx::ui::closeHostWindow(this);
        else
            refresh();
    });
    // Enter in the list of schemes is OK, as in every window with an OK.
    vx::ui::enterClicks(this, m_ok);
    m_model.Form_Load();
    refresh();
}

void ExportOfferDialog::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_model.searchRec();
    refresh();
    // Each time the dialog becomes the active window again the list goes to
    // the offer's scheme: another window (the price-scheme editor, an open
    // of another offer) may have changed it meanwhile, and OK must not put
    // the old one back.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (m_activationHooked || !sub || !sub->mdiArea())
        return;
    m_activationHooked = true;
    m_active = sub->mdiArea()->activeSubWindow() == sub;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* now) {
        const bool active = now == sub;
        if (active && !m_active) {
            m_model.searchRec();
            refresh();
        }
        m_active = active;
    });
}

void ExportOfferDialog::refresh()
{
    m_refreshing = true;
    m_list->clear();
    for (const auto& s : m_model.schemes())
        m_list->addItem(s.name);
    m_list->setCurrentRow(m_model.current);
    m_refreshing = false;
}

}  // namespace vx::offers

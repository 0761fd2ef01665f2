#include "common/office/event_log/ErrorLogForm.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "platform/ui/window_fit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <exception>

namespace vx::common {

namespace {
// The form's design sizes are in twips: 15 to a pixel at 96 dpi.
int px(int twips) { return twips / 15; }
}  // namespace

ErrorLogForm::ErrorLogForm(ProgramState& state, MessageLog& log, OfficeContext& office, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_state(state), m_log(log), m_model(state, log, office)
{
    setObjectName(QStringLiteral("ErrorLogForm"));
    setWindowTitle(QStringLiteral("Error Log"));
    // The design size, but the grid follows the window: a work area narrower
    // than the design still shows the first columns and the buttons.
    resize(px(11925), px(6210));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumnCount(ErrorLogModel::kColumns);
    m_grid->setHorizontalHeaderLabels({"N", "Date", "Action", "Offer", "Module", "Object", "Message"});
    // A read-only view serves every use the program makes of it.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_export = new QToolButton(this);
    m_export->setObjectName(QStringLiteral("Gen_Comm"));
    m_export->setFixedSize(px(390), px(360));
    m_export->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_export->setToolTip(QStringLiteral("Export to a workbook"));
    connect(m_export, &QToolButton::clicked, this, [this] { m_model.exportToWorkbook(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK_Command"));
    m_ok->setFixedSize(px(795), px(360));
    m_ok->setToolTip(QStringLiteral("Remove events older than a week and close"));
    connect(m_ok, &QPushButton::clicked, this, &ErrorLogForm::onOk);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(px(45), px(45), px(60), px(45));
    layout->setHorizontalSpacing(px(195));
    layout->addWidget(m_grid, 0, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->addWidget(m_export, 1, 1);
    layout->addWidget(m_ok, 1, 2);
    m_grid->setMinimumSize(px(3000), px(1500));

    // Load: font, captions, tooltips, binding; each step on its own.
    QFont f = font();
    f.setFamily(state.FontName);
    setFont(f);
    const QString caption = m_model.windowCaption();
    if (!caption.isEmpty())
        setWindowTitle(caption);
    const QStringList captions = m_model.columnCaptions();
    m_grid->setHorizontalHeaderLabels(captions);
    if (!state.ShowTooltips)
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
    refresh();
}

QSize ErrorLogForm::sizeHint() const
{
    return QSize(px(11925), px(6210));
}

void ErrorLogForm::refresh()
{
    m_model.reload();
    const auto& rows = m_model.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < ErrorLogModel::kColumns; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(ErrorLogModel::cellText(rows[size_t(r)].value(c))));
    vx::ui::widenColumnsToTexts(m_grid);
}

void ErrorLogForm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
    QWidget::changeEvent(e);
}

void ErrorLogForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // In the main window's work area the frame is what gets activated; the
    // widget inside hears nothing of it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame != m_frame) {
        if (m_frame)
            disconnect(m_frame, nullptr, this, nullptr);
        m_frame = frame;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &ErrorLogForm::refresh);
    }
    refresh();
}

void ErrorLogForm::onOk()
{
    try {
        m_model.purge();
    } catch (const std::exception& e) {
        // The program had no handling here; a purge that fails must not
        // keep the window from closing, and the user learns of it.
        m_log.LogMessage(QStringLiteral("Error OK_Command_Click - ") + QString::fromLocal8Bit(e.what()), QString(), 0);
    }
    // In the main window's work area the frame is the window: closing only
    // this widget would leave an empty frame behind.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

}  // namespace vx::common

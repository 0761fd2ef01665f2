#include "converter/Form1.h"

#include "converter/convert_progress.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_tab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vx::converter {

Form1::Form1(ConvertProgress& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_model(model)
{
    setWindowTitle(QStringLiteral("Convert database"));
    m_database = new QLabel(QStringLiteral("Label1"), this);
    m_record = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 0, 0);
    layout->addWidget(m_database);
    layout->addWidget(m_record);
    layout->addWidget(m_bar);
    // A window of the converter like any other, though it has no box.
    vx::ui::followKeyRules(this);
    m_model.setListener([this](const ConvertProgress::State& s) {
        m_database->setText(s.database);
        m_record->setText(s.record);
        m_bar->setRange(s.minimum, s.maximum);
        m_bar->setValue(s.value);
        if (s.shown && !isVisible()) {
            // A fixed border: sized to its texts when it opens, neither
            // resized nor maximised during the run.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            setFixedSize(sizeHint().expandedTo(QSize(vx::ui::twipsToPixels(4035), 0)));
        }
        setVisible(s.shown);
        // The run does not pause for the window: let it paint between rows.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

Form1::~Form1()
{
    m_model.setListener({});
}

}  // namespace vx::converter

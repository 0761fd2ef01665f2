#include "standards/InfoForm.h"

#include "common/val_num.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QVariant>

namespace vx::standards {

InfoFormPlacement infoFormPlacement(const std::function<QVariant(const QString&, const QVariant&)>& getStatus,
                                    double mainWidth, double mainHeight)
{
    auto value = [&getStatus](const char* key, double def) {
        return getStatus ? common::ValNum(getStatus(QString::fromLatin1(key), def)) : def;
    };
    InfoFormPlacement p;
    p.left = value("InfoForm_L", 1);
    p.top = value("InfoForm_T", 1);
    // The tests use the designed size; the stored one comes after.
    if (p.height + p.top > mainHeight)
        p.top = mainHeight / 2;
    if (p.width + p.left > mainWidth)
        p.left = mainWidth / 2;
    if (p.top < 0)
        p.top = 0;
    if (p.left < 0)
        p.left = 0;
    p.height = value("InfoForm_H", 6690);
    p.width = value("InfoForm_W", 3060);
    return p;
}

InfoForm::InfoForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Module"));
    Text1 = new QPlainTextEdit(this);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    resize(3060 / 15, 6690 / 15);
}

void InfoForm::LoadModInfo()
{
    try {
        const QString text = moduleInfo ? moduleInfo() : QString();
        // The same text, untouched since: the box keeps its scroll and selection.
        if (text == m_shown && !Text1->document()->isModified())
            return;
        // Text typed into the box goes; the place the user scrolled to stays.
        const int scrolled = Text1->verticalScrollBar()->value();
        Text1->setPlainText(text);
        Text1->document()->setModified(false);
        m_shown = text;
        Text1->verticalScrollBar()->setValue(scrolled);
    } catch (const std::exception& e) {
        if (logError)
            logError(QStringLiteral("Error 1 InfoForm - ") + QString::fromUtf8(e.what()));
    }
}

void InfoForm::closeEvent(QCloseEvent* e)
{
    if (onUnload)
        onUnload();
    QWidget::closeEvent(e);
}

void InfoForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The box fills the window's client area.
    Text1->setGeometry(0, 0, width(), height());
}

}  // namespace vx::standards

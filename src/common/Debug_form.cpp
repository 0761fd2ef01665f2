#include "common/Debug_form.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace vx::common {

using vx::ui::twipsToPixels;

Debug_form::Debug_form(ProgramState& state, DebugFormModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Debug_form"));
    setWindowTitle(LangText(state, QStringLiteral("Debug_form"), 1));
    QFont f = font();
    f.setFamily(state.FontName);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Message_Text"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->move(0, 0);
    m_text->setPlainText(model.lines().join(u'\n'));

    connect(&model, &DebugFormModel::lineAdded, this, &Debug_form::onLineAdded);
    connect(&model, &DebugFormModel::cleared, m_text, &QPlainTextEdit::clear);
    resize(width(), twipsToPixels(2000));
    layoutText();
}

void Debug_form::placeIn(const QSize& mainWindowSize)
{
    const int h = twipsToPixels(2000);
    const int top = mainWindowSize.height() - twipsToPixels(2000 + 1120);
    const int w = std::max(0, mainWindowSize.width() - twipsToPixels(450));
    setGeometry(0, top, w, h);
    layoutText();
}

void Debug_form::layoutText()
{
    // A window smaller than the margins leaves the text box at size zero.
    m_text->resize(std::max(0, width() - twipsToPixels(100)),
                   std::max(0, height() - twipsToPixels(400)));
}

void Debug_form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutText();
}

void Debug_form::showEvent(QShowEvent* e)
{
    m_model.setOpen(true);
    QWidget::showEvent(e);
}

void Debug_form::closeEvent(QCloseEvent* e)
{
    m_model.setOpen(false);
    QWidget::closeEvent(e);
}

void Debug_form::onLineAdded(const QString& line)
{
    QTextCursor c(m_text->document());
    c.movePosition(QTextCursor::Start);
    if (m_text->document()->isEmpty())
        c.insertText(line);
    else
        c.insertText(line + u'\n');
    // Keep the document as long as the model's capped text.
    const int extra = m_text->document()->blockCount() - DebugFormModel::kMaxLines;
    if (extra > 0) {
        QTextCursor end(m_text->document());
        end.movePosition(QTextCursor::End);
        end.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, extra);
        end.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        end.removeSelectedText();
    }
}

}  // namespace vx::common

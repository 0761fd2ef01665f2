#include "platform/ui/stored_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace vx::ui {

namespace {

const char* const kLimit = "vxTypingLimit";
const char* const kGiven = "vxGivenText";
const char* const kShownAs = "vxShownText";
const char* const kRoom = "vxTypingRoom";
const char* const kShowing = "vxShowing";
// QLineEdit's own default maximum.
constexpr int kNoLimit = 32767;

int limitOf(const QLineEdit* edit)
{
    const int limit = edit->property(kLimit).toInt();
    return limit > 0 ? limit : kNoLimit;
}

// The room the box gives: its limit, or the text it holds when that is longer.
void fit(QLineEdit* edit, qsizetype length)
{
    edit->setMaxLength(std::max(limitOf(edit), int(std::min<qsizetype>(length, std::numeric_limits<int>::max()))));
}

// The length of a plain-text box's text once stored: its line ends become CR LF.
qsizetype storedLength(const QPlainTextEdit* edit)
{
    const QString text = edit->toPlainText();
    return text.size() + text.count(u'\n');
}

// The room a plain-text box gives: its limit, or the text it holds when that is longer.
void fit(QPlainTextEdit* edit)
{
    const int limit = edit->property(kLimit).toInt();
    edit->setProperty(kRoom, limit > 0 ? std::max<qsizetype>(limit, storedLength(edit)) : qsizetype(-1));
}

}  // namespace

void setTypingLimit(QPlainTextEdit* edit, int limit)
{
    const bool first = !edit->property(kLimit).isValid();
    edit->setProperty(kLimit, limit);
    fit(edit);
    if (!first)
        return;
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [edit](int position, int, int added) {
        if (edit->property(kShowing).toBool())
            return;
        const qsizetype room = edit->property(kRoom).toLongLong();
        qsizetype over = room < 0 ? 0 : storedLength(edit) - room;
        if (over > 0 && added > 0) {
            // What was just put in loses its end, so the text fits the room.
            QTextDocument* doc = edit->document();
            const int end = std::min(position + added, doc->characterCount() - 1);
            int start = end;
            while (over > 0 && start > position) {
                --start;
                over -= doc->characterAt(start) == QChar::ParagraphSeparator ? 2 : 1;
            }
            QTextCursor cut(doc);
            cut.setPosition(start);
            cut.setPosition(end, QTextCursor::KeepAnchor);
            edit->setProperty(kShowing, true);
            cut.removeSelectedText();
            edit->setProperty(kShowing, false);
        }
        // Each edit narrows the room to what is left, so a long text only shrinks.
        fit(edit);
    });
}

void setTypingLimit(QLineEdit* edit, int limit)
{
    const bool first = !edit->property(kLimit).isValid();
    edit->setProperty(kLimit, limit);
    fit(edit, edit->text().size());
    if (first) {
        // Each edit narrows the room to what is left, so a long text only shrinks.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { fit(edit, edit->text().size()); });
    }
}

void showWhole(QLineEdit* edit, const QString& text)
{
    fit(edit, text.size());
    edit->setText(text);
    // The box keeps its own form of some texts (line breaks).
    edit->setProperty(kGiven, text);
    edit->setProperty(kShownAs, edit->text());
}

QString lineText(const QLineEdit* edit)
{
    if (edit->property(kGiven).isValid() && edit->text() == edit->property(kShownAs).toString())
        return edit->property(kGiven).toString();
    return edit->text();
}

void showPlain(QPlainTextEdit* edit, const QString& text)
{
    // A box that already reads as text is left as it is (the cursor stays).
    if (plainText(edit) != text) {
        const bool showing = edit->property(kShowing).toBool();
        edit->setProperty(kShowing, true);
        edit->setPlainText(text);
        edit->setProperty(kShowing, showing);
    }
    if (edit->property(kLimit).isValid())
        fit(edit);
    // The box keeps its own line ends (CR LF reads back as LF).
    edit->setProperty(kGiven, text);
    edit->setProperty(kShownAs, edit->toPlainText());
}

bool showsGiven(const QPlainTextEdit* edit)
{
    return edit->property(kGiven).isValid() && edit->toPlainText() == edit->property(kShownAs).toString();
}

QString plainText(const QPlainTextEdit* edit)
{
    if (showsGiven(edit))
        return edit->property(kGiven).toString();
    // Stored texts end their lines with CR LF, and their readers split at it.
    QString typed = edit->toPlainText();
    typed.remove(u'\r');
    return typed.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace vx::ui

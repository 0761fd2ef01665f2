#pragma once
// Boxes that show a stored text whole and give it back unchanged until the
// user edits it. A line edit's length limit holds for what the user types,
// never for what the program shows (QLineEdit's own maximum cuts every text
// it is given): a longer stored text is shown whole, and the user may
// shorten it but not lengthen it. A plain-text box gives back the text it
// was given, line ends and all, while the user has not changed it; once
// changed, its lines end in CR LF, as stored texts have them.

class QLineEdit;
class QPlainTextEdit;
class QString;

namespace vx::ui {

// Sets the typing limit of edit (0: no limit of its own).
void setTypingLimit(QLineEdit* edit, int limit);
// Shows text whole, whatever the typing limit.
void showWhole(QLineEdit* edit, const QString& text);
// The text showWhole gave (a Null text too), while the box still shows it;
// else what it holds.
QString lineText(const QLineEdit* edit);

// Sets the typing limit of a plain-text box, counted as the text is stored
// (a line end as CR LF); what the program shows is not cut.
void setTypingLimit(QPlainTextEdit* edit, int limit);
// Shows text in edit (left as it is when it already shows that text).
void showPlain(QPlainTextEdit* edit, const QString& text);
// Whether the box still shows the text showPlain last gave it.
bool showsGiven(const QPlainTextEdit* edit);
// The text showPlain gave, while the box still shows it; else what it
// holds, its lines joined by CR LF.
QString plainText(const QPlainTextEdit* edit);

}  // namespace vx::ui

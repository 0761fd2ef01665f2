#pragma once
// The helpers the run and the table converters share: numbers from texts,
// message texts, key=value values, kit lines of an accessory text.

#include <QChar>
#include <QString>
#include <functional>

namespace vx::db { class Database; }

namespace vx::converter {

// The number a text stands for with either decimal separator: the text is
// rewritten with decimalSeparator (the user's), then read by the project's
// number rules; a text that is no number, the empty text included, gives 0.
double StrToDbl(QString& text, QChar decimalSeparator);
double StrToDbl(QString& text);  // the user's separator

// The shipped base text of (form, number); empty for an empty form, a
// number of 0 or below, or no such text.
QString GetLangMsg(const QString& formId, int msgId);

// The value of key in a key=value text (lines joined by CR LF), on any line,
// the first included: lower-cased, without spaces or tabs; empty when absent.
// key and text are rewritten as the lookup uses them (lower case, no blanks).
QString GetVarValue(QString& key, QString& text);

// The id part of an article code: the text before "(", or all of it; empty
// for a text of spaces.
QString Extract_ID(const QString& code);

// Whether a name is a kit of the source catalogue (its Kits table, letter
// case ignored). Throws when the table cannot be read.
using KitTest = std::function<bool(const QString& id)>;
KitTest kitsOf(vx::db::Database& source);

// The id of the last item line of an accessory text that names a kit, with
// "1k" and then "2k" replaced by mark; empty when none.
QString GetKitOfAccess(const QString& accessories, const QString& mark, const KitTest& isKit);
// The accessory text without its blank lines, its item lines that name a kit
// and its lines without "=" that are no control lines; every kept line ends
// with CR LF. The caller's text is emptied.
QString DeleteKitsOfAccess(QString& accessories, const KitTest& isKit);

}  // namespace vx::converter

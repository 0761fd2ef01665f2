#pragma once
// LangText: every user-visible text by window name and message number, in
// the user's language, from the table Languages of Lang2017.mdb.
//
// The table is read once into memory: the texts are looked up from loops
// that fill grids and sheets, and the table changes only through the
// administration program's import, after which reload() reads it again.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::common {

struct ProgramState;

class LanguageTexts {
public:
    LanguageTexts() = default;
    // Reads Languages of the open language database. Throws DbError.
    explicit LanguageTexts(vx::db::Database& langDb);
    void reload(vx::db::Database& langDb);

    // The algorithm of LangText for language langIndex (0 = base text).
    QString text(const QString& windowName, int messageNumber, int langIndex,
                 const QString& suffix = QString()) const;

    int rowCount() const { return m_rows; }

private:
    // Column 0 is the base text, column n the text of language n; a Null
    // reads as the empty text.
    using Texts = QStringList;
    QHash<QString, QHash<int, Texts>> m_forms;  // case-folded window name
    int m_rows = 0;
};

// The current language's text of (windowName, messageNumber): a translation
// with one blank appended, else the base text as stored, else (no row) the
// empty text; a non-empty suffix the text does not already hold (without
// letter case) is added after a blank.
QString LangText(const ProgramState& state, const QString& windowName, int messageNumber,
                 const QString& suffix = QString());

// The source of the shipped texts, built into the library.
inline constexpr const char* kLanguageSource = ":/lang/languages.tsv";

// Fills an (empty or not) Languages table from a text source: one text a
// line, tab-separated: window name, message number, note, base text, then
// optional texts per language. Lines that are empty or begin with '#' are
// passed over; "\n" in a text stands for a line end (CR LF), "\t" for a tab
// and "\\" for a backslash. Columns are matched by position; source columns
// beyond the table's are ignored. Runs in one transaction; returns the
// number of rows added. Throws DbError, or std::runtime_error when the
// source cannot be read or a line is malformed.
int loadLanguageTexts(vx::db::Database& lang, const QString& sourcePath = QString::fromLatin1(kLanguageSource));

// Adds the rows of the source whose (window, number) the table lacks, so a
// newer program brings its new windows' texts into an existing language
// database; rows already there, edited or translated, are kept as they are.
int addMissingLanguageTexts(vx::db::Database& lang, const QString& sourcePath = QString::fromLatin1(kLanguageSource));

}  // namespace vx::common

/*
 * Turns a tab-separated text source into rows of the Languages table, and serves lookups from a
 * copy of that table held in memory. The import checks and unescapes each line and inserts it
 * within one transaction; reload then builds a map from case-folded window name to message number
 * to texts. Lookups read only this map, so rows imported later show up only after another reload.
 * LangText takes the language index and the loaded texts from the program state and copes with
 * texts that are not loaded yet.
 */
#include "common/language_texts.h"

#include "common/helpers.h"
#include "common/program_state.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QFile>
#include <QSet>
#include <stdexcept>

namespace vx::common {

namespace {

// Scans once from left to right and consumes both characters of a known pair, so an escaped
// backslash followed by n gives a backslash and the letter n, not a line end. An unknown pair, or
// a backslash at the very end, stays as written.
QString unescape(const QString& s)
{
    if (!s.contains(u'\\'))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar n = s[i + 1];
            if (n == u'n') { out += QStringLiteral("\r\n"); ++i; continue; }
            if (n == u't') { out += u'\t'; ++i; continue; }
            if (n == u'\\') { out += u'\\'; ++i; continue; }
        }
        out += c;
    }
    return out;
}

}  // namespace

LanguageTexts::LanguageTexts(vx::db::Database& langDb)
{
    reload(langDb);
}

// Fills a local map and moves it in at the end, so an exception while reading leaves the former
// texts in use.
void LanguageTexts::reload(vx::db::Database& langDb)
{
    QHash<QString, QHash<int, Texts>> forms;
    int rows = 0;
    auto rs = langDb.openRecordset(QStringLiteral("Languages"), vx::db::RecordsetType::Snapshot);
    const int formCol = rs->fieldIndex(QStringLiteral("form_id"));
    const int msgCol = rs->fieldIndex(QStringLiteral("msg_id"));
    const int n = rs->fieldCount();
    // An empty table is at both ends at once; moveFirst is then not called.
    if (!rs->eof() || !rs->bof())
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            // Counted before the checks below, so rowCount includes rows that are passed over.
            ++rows;
            const QVariant form = rs->value(formCol);
            const QVariant msg = rs->value(msgCol);
            if (isNull(form) || isNull(msg))
                continue;
            bool ok = false;
            const int number = msg.toInt(&ok);
            if (!ok)
                continue;
            QHash<int, Texts>& byNumber = forms[form.toString().toCaseFolded()];
            if (byNumber.contains(number))
                continue;  // the first row in table order wins
            Texts texts;
            // Texts start at the table's fourth column: index 0 here is column 3, and language 2
            // is column 5.
            for (int c = 3; c < n; ++c) {
                const QVariant v = rs->value(c);
                texts << (isNull(v) ? QString() : v.toString());
            }
            byNumber.insert(number, texts);
        }
    m_forms = std::move(forms);
    m_rows = rows;
}

QString LanguageTexts::text(const QString& windowName, int messageNumber, int langIndex,
                            const QString& suffix) const
{
    if (windowName.isEmpty() || messageNumber <= 0)
        return QString();
    QString text;
    const auto form = m_forms.constFind(windowName.toCaseFolded());
    if (form != m_forms.constEnd()) {
        const auto row = form->constFind(messageNumber);
        if (row != form->constEnd() && !row->isEmpty()) {
            text = row->at(0);
            // An index past the row's end or a blank translation falls back to the base text,
            // which gets no added blank.
            if (langIndex > 0 && langIndex < row->size() && !trimBlanks(row->at(langIndex)).isEmpty())
                text = row->at(langIndex) + u' ';
        }
    }
    // With suffix "mm", a base text "Width" becomes "Width mm", while "Width MM" stays as it is.
    if (!suffix.isEmpty() && !text.contains(suffix, Qt::CaseInsensitive))
        text = text + u' ' + suffix;
    return text;
}

QString LangText(const ProgramState& state, const QString& windowName, int messageNumber,
                 const QString& suffix)
{
    if (windowName.isEmpty() || messageNumber <= 0)
        return QString();
    // Gives what a missing row would give: the suffix after a blank, or nothing.
    if (!state.LangTexts)
        return suffix.isEmpty() ? QString() : QStringLiteral(" ") + suffix;
    return state.LangTexts->text(windowName, messageNumber, state.LangIndex, suffix);
}

namespace {

int insertLanguageTexts(vx::db::Database& lang, const QString& sourcePath, bool onlyMissing)
{
    QFile f(sourcePath);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString(QStringLiteral("cannot read ") + sourcePath).toStdString());
    const QString all = QString::fromUtf8(f.readAll());

    const vx::db::TableDef def = lang.tableDef(QStringLiteral("Languages"));
    const int nFields = int(def.fields.size());
    if (nFields < 4)
        throw std::runtime_error("Languages has fewer than four fields");

    // The (window, number) pairs already there, read once: window names
    // compare without letter case, as the table's key does.
    auto key = [](const QVariant& window, int number) -> QString {
        return window.toString().toCaseFolded() + u'\t' + QString::number(number);
    };
    QSet<QString> present;
    if (onlyMissing) {
        auto rs = lang.openRecordset(QStringLiteral("SELECT ") + vx::db::sqlName(def.fields[0].name) + QStringLiteral(", ")
                                         + vx::db::sqlName(def.fields[1].name) + QStringLiteral(" FROM Languages"),
                                     vx::db::RecordsetType::Snapshot);
        // A Null number reads as 0 and matches no source line, as those must be above 0.
        for (; !rs->eof(); rs->moveNext())
            present.insert(key(rs->value(0), rs->value(1).toInt()));
    }

    auto tx = lang.transaction();
    int added = 0;
    int lineNo = 0;
    QSet<QString> inSource;
    for (QString line : all.split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a truly empty line is passed over; one holding just blanks fails the column check
        // below.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        bool ok = false;
        // The size is tested first because a short line has no second column to read.
        const int msg = cols.size() >= 4 ? cols[1].trimmed().toInt(&ok) : 0;
        if (cols.size() < 4 || cols[0].isEmpty() || !ok || msg <= 0)
            throw std::runtime_error(QStringLiteral("%1: line %2 is not window, number, note, text")
                                         .arg(sourcePath).arg(lineNo).toStdString());
        QStringList names;
        QVariantList values;
        // A line may be shorter than the table: with four columns against six fields, the INSERT
        // names four and leaves the other two out.
        for (int c = 0; c < nFields && c < cols.size(); ++c) {
            names << vx::db::sqlName(def.fields[c].name);
            if (c == 1)
                values << msg;
            else
                values << unescape(cols[c]);
        }
        // A second row of one window and number would leave which text shows to chance.
        if (inSource.contains(key(values[0], msg)))
            throw std::runtime_error(QStringLiteral("%1: line %2 repeats window %3, number %4")
                                         .arg(sourcePath).arg(lineNo).arg(cols[0]).arg(msg).toStdString());
        // Noted before the test for present rows, so a repeat within the source is an error even
        // when the table already holds that row.
        inSource.insert(key(values[0], msg));
        if (onlyMissing && present.contains(key(values[0], msg)))
            continue;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        lang.execute(QStringLiteral("INSERT INTO Languages (") + names.join(u',') +
                         QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                     values);
        ++added;
    }
    tx.commit();
    return added;
}

}  // namespace

// Does not compare with the rows already there; every source row goes to an INSERT.
int loadLanguageTexts(vx::db::Database& lang, const QString& sourcePath)
{
    return insertLanguageTexts(lang, sourcePath, false);
}

// The whole source is still checked, so a malformed line throws even when no row is lacking.
int addMissingLanguageTexts(vx::db::Database& lang, const QString& sourcePath)
{
    return insertLanguageTexts(lang, sourcePath, true);
}

}  // namespace vx::common

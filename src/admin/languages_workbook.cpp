#include "admin/languages_workbook.h"

#include "common/stored_holds.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace vx::admin {

namespace {

const QString kTable = QStringLiteral("Languages");

QString cellText(const vx::office::Sheet& sheet, int row, int column)
{
    const QVariant v = sheet.value(row, column);
    if (!v.isValid() || v.isNull())
        return QString();
    // A number read from a workbook comes back as the whole number it was.
    if (v.typeId() == QMetaType::Double) {
        // 12.0 becomes "12", which the message number needs to pass as a whole number; 2.5 fails
        // the test and is returned as "2.5".
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return v.toString();
}

QString cellName(int row, int column)
{
    QString letters;
    // Letters count from 1 without a zero digit, hence the c - 1 in each step. Column 27 starts as
    // c = 28: 27 % 26 = 1 gives B, then c = 1 gives A, so row 0 is named "AB1".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

int lastDataRow(const vx::office::Sheet& sheet)
{
    // Data ends at the first line whose column A is empty (line 2 is always read).
    int row = 1;
    while (!cellText(sheet, row + 1, 0).trimmed().isEmpty())
        ++row;
    return row;
}

QStringList headerLanguages(const vx::office::Sheet& sheet)
{
    QStringList names;
    // Languages begin in column D and end at the first blank header cell; a column after a gap is
    // not read.
    for (int c = 3;; ++c) {
        const QString name = cellText(sheet, 0, c).trimmed();
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

}  // namespace

QStringList languageColumns(vx::db::Database& lang)
{
    const vx::db::TableDef def = lang.tableDef(kTable);
    QStringList names;
    // Languages are told by position, not by name: whatever follows the first three columns is
    // one.
    for (qsizetype i = 3; i < def.fields.size(); ++i)
        names << def.fields.at(i).name;
    return names;
}

vx::office::Workbook languagesWorkbook(vx::db::Database& lang)
{
    vx::office::Workbook book;
    vx::office::Sheet& sheet = book.appendSheet(QStringLiteral("Languages"));
    const vx::db::TableDef def = lang.tableDef(kTable);
    // The stored names become the header, by which the import finds the columns again.
    for (int c = 0; c < int(def.fields.size()); ++c)
        sheet.setValue(0, c, def.fields.at(c).name);
    auto rs = lang.openRecordset(QStringLiteral("SELECT * FROM Languages ORDER BY form_id, msg_id"),
                                 vx::db::RecordsetType::Snapshot);
    int row = 1;
    for (; !rs->eof(); rs->moveNext(), ++row)
        for (int c = 0; c < int(def.fields.size()); ++c) {
            const QVariant v = rs->value(c);
            // The message number is a number cell (the import reads it back
            // whole); the texts stay text, however they look.
            const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
            // A Null is written as an empty text. A text such as "007" stays a text cell and keeps
            // its zeros.
            sheet.setValue(row, c, v.isNull() ? QVariant(QString()) : number ? QVariant(v.toDouble()) : QVariant(v.toString()));
        }
    return book;
}

// Returns an empty text when the workbook can be imported, otherwise the first fault with its
// cell. The import counts on these tests and converts the message numbers without testing them
// again.
QString checkLanguagesWorkbook(const vx::office::Workbook& book)
{
    if (book.sheetCount() < 1)
        return QStringLiteral("The workbook has no sheet.");
    const vx::office::Sheet& sheet = book.sheet(0);
    if (cellText(sheet, 0, 0).trimmed() != QLatin1String("form_id") || cellText(sheet, 0, 1).trimmed() != QLatin1String("msg_id"))
        return QStringLiteral("Wrong file format! Cells A1 and B1 must hold \"form_id\" and \"msg_id\"; they hold \"%1\" and \"%2\".")
            .arg(cellText(sheet, 0, 0), cellText(sheet, 0, 1));
    if (cellText(sheet, 0, 2).trimmed().isEmpty())
        return QStringLiteral("Cell C1 must name the third column.");
    const QStringList languages = headerLanguages(sheet);
    if (languages.isEmpty())
        return QStringLiteral("The workbook names no language: cell D1 is empty.");
    // SQLite ignores case in column names, so names are compared in lower case and the three fixed
    // columns are entered first. A language called "Form_ID" is refused as given twice.
    QSet<QString> seen = {QStringLiteral("form_id"), QStringLiteral("msg_id"), cellText(sheet, 0, 2).trimmed().toLower()};
    for (int i = 0; i < languages.size(); ++i) {
        const QString& name = languages.at(i);
        if (name.size() > 64)
            return QStringLiteral("The language name in %1 is too long: \"%2\".").arg(cellName(0, 3 + i), name);
        if (seen.contains(name.toLower()))
            return QStringLiteral("The column name in %1 is given twice: \"%2\".").arg(cellName(0, 3 + i), name);
        seen.insert(name.toLower());
    }
    const int last = lastDataRow(sheet);
    const int columns = 3 + int(languages.size());
    for (int row = 1; row <= last; ++row) {
        const QString form = cellText(sheet, row, 0);
        if (form.trimmed().isEmpty())
            return QStringLiteral("Cell %1 holds no window name.").arg(cellName(row, 0));
        // Measured with the blanks around it, as the import stores the name untrimmed.
        if (form.size() > 50)
            return QStringLiteral("The window name in %1 is longer than 50 characters: \"%2\".").arg(cellName(row, 0), form);
        const QString id = cellText(sheet, row, 1).trimmed();
        bool ok = false;
        const qlonglong n = id.toLongLong(&ok);
        // The upper limit is the largest signed 32-bit number.
        if (!ok || n < 1 || n > 2147483647)
            return QStringLiteral("The number in %1 is no whole positive number: \"%2\".").arg(cellName(row, 1), id);
        for (int c = 2; c < columns; ++c)
            if (cellText(sheet, row, c).size() > 255)
                return QStringLiteral("The text in %1 is longer than 255 characters.").arg(cellName(row, c));
    }
    return QString();
}

// Returns the number of lines read from the workbook, not of lines changed; an import that changes
// nothing returns the same count.
int importLanguagesWorkbook(vx::db::Database& lang, const vx::office::Workbook& book)
{
    const QString fault = checkLanguagesWorkbook(book);
    if (!fault.isEmpty())
        throw std::runtime_error(fault.toStdString());
    const vx::office::Sheet& sheet = book.sheet(0);
    const QStringList languages = headerLanguages(sheet);
    const vx::db::TableDef old = lang.tableDef(kTable);

    // The new table beside the old one; it takes the old one's place only
    // when every row is in. A column the table keeps keeps its definition.
    vx::db::TableDef def;
    def.name = QStringLiteral("Languages_new");
    QList<int> oldColumn;  // per new column: the stored column it was, or -1
    for (int i = 0; i < 3 && i < old.fields.size(); ++i) {
        def.fields << old.fields.at(i);
        oldColumn << i;
    }
    // The third column takes its name from C1 and keeps the rest of its definition. This needs a
    // stored table with at least three columns.
    def.fields[2].name = cellText(sheet, 0, 2).trimmed();
    for (const QString& name : languages) {
        int was = -1;
        // The name must match exactly, case included; otherwise the language counts as new and
        // takes all its texts from the workbook. A stored language missing from the header gets no
        // column in the new table, and its texts go with it.
        for (int i = 3; i < old.fields.size() && was < 0; ++i)
            if (old.fields.at(i).name == name)
                was = i;
        if (was >= 0) {
            def.fields << old.fields.at(was);
        } else {
            vx::db::FieldDef f;
            f.name = name;
            f.type = vx::db::FieldType::Text;
            f.size = 255;
            f.required = false;
            f.allowZeroLength = true;
            def.fields << f;
        }
        oldColumn << was;
    }
    def.indexes = old.indexes;
    // Catches added, removed, renamed and moved columns. Two swapped languages give oldColumn 0,
    // 1, 2, 4, 3, and 4 at place 3 is a change.
    bool changed = def.fields.size() != old.fields.size();
    for (int i = 0; i < def.fields.size() && !changed; ++i)
        changed = oldColumn.at(i) != i || def.fields.at(i).name != old.fields.at(i).name;

    // Each line lands on the stored row of its form_id and msg_id, which
    // keeps its place; a cell that still holds what the export wrote keeps
    // the stored value (a Null text, CR LF, blanks around).
    struct Stored {
        QVariant rowid;
        // Without the rowid, so the indexes are those of the table's columns and fit oldColumn.
        QVariantList values;
        bool taken = false;
    };
    QList<Stored> stored;
    QHash<QPair<QString, qint64>, QList<qsizetype>> storedByKey;
    {
        auto rs = lang.openRecordset(QStringLiteral("SELECT rowid, * FROM Languages ORDER BY rowid"), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            Stored row{rs->value(0), {}};
            for (int c = 1; c < rs->fieldCount(); ++c)
                row.values << rs->value(c);
            // The size before the append is the index the row is about to get. A key keeps a list,
            // since the same form_id and msg_id may be stored more than once.
            storedByKey[{row.values.at(0).toString(), row.values.at(1).toLongLong()}] << stored.size();
            stored << row;
        }
    }
    const int last = lastDataRow(sheet);
    QList<QVariantList> lines;
    for (int row = 1; row <= last; ++row) {
        const QString form = cellText(sheet, row, 0);
        const qint64 msg = cellText(sheet, row, 1).trimmed().toLongLong();
        // Points into stored, which no longer grows at this stage; an append would make the
        // pointer invalid.
        Stored* was = nullptr;
        // Lines with the same key take the stored rows in rowid order, one each. If two rows are
        // stored and three lines name their key, the third line becomes a new row.
        for (qsizetype i : storedByKey.value({form, msg}))
            if (!stored[i].taken) {
                was = &stored[i];
                was->taken = true;
                break;
            }
        // The order is that of the insert: rowid, form_id, msg_id, then the other columns. An
        // invalid first value marks a new row, which is how the insert loop tells the two sorts
        // apart.
        QVariantList values{was ? was->rowid : QVariant(), was ? was->values.at(0) : QVariant(form),
                            was ? was->values.at(1) : QVariant(msg)};
        changed = changed || !was;
        for (int c = 2; c < int(def.fields.size()); ++c) {
            const int from = oldColumn.at(c);
            // A column new to the table has from = -1 and takes its text from the cell.
            if (was && from >= 0 && vx::common::exportedCellHolds(sheet.value(row, c), was->values.at(from))) {
                values << was->values.at(from);
                continue;
            }
            values << cellText(sheet, row, c);
            changed = true;
        }
        lines << values;
    }
    // A stored row that no line has claimed was removed from the workbook. It is not among lines,
    // so the rebuilt table will lack it.
    for (const Stored& row : stored)
        changed = changed || !row.taken;
    // An untouched workbook leaves the table as it is, without a rebuild.
    if (!changed)
        return int(lines.size());

    auto tx = lang.transaction();
    // A table already standing under the temporary name would make createTable fail.
    if (lang.tableExists(def.name))
        lang.dropTable(def.name);
    lang.createTable(def);
    QStringList marks{QStringLiteral("?")};
    // rowid is no declared column, so it is named separately, ahead of the fields and with its own
    // question mark.
    QStringList names{QStringLiteral("rowid")};
    for (const vx::db::FieldDef& f : def.fields) {
        marks << QStringLiteral("?");
        names << vx::db::sqlName(f.name);
    }
    // New rows bind Null as their rowid, and SQLite then picks a number. Inserted first into the
    // empty table, one would get 1 and could clash with the stored row of that number.
    const QString insert = QStringLiteral("INSERT INTO Languages_new (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
    // Stored rows first, in their places; new ones follow them.
    for (bool kept : {true, false})
        for (const QVariantList& values : std::as_const(lines))
            if (values.at(0).isValid() == kept)
                lang.execute(insert, values);
    // The old table has to go before its name is free for the new one. Both steps lie in the
    // transaction, so a failure between them does not leave the database without the table.
    lang.dropTable(kTable);
    lang.renameTable(def.name, kTable);
    tx.commit();
    return int(lines.size());
}

}  // namespace vx::admin

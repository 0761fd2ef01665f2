#include "admin/languages_workbook.h"

#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook.h"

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
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return v.toString();
}

QString cellName(int row, int column)
{
    QString letters;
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
    for (qsizetype i = 3; i < def.fields.size(); ++i)
        names << def.fields.at(i).name;
    return names;
}

vx::office::Workbook languagesWorkbook(vx::db::Database& lang)
{
    vx::office::Workbook book;
    vx::office::Sheet& sheet = book.appendSheet(QStringLiteral("Languages"));
    const vx::db::TableDef def = lang.tableDef(kTable);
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
            sheet.setValue(row, c, v.isNull() ? QVariant(QString()) : number ? QVariant(v.toDouble()) : QVariant(v.toString()));
        }
    return book;
}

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
        if (form.size() > 50)
            return QStringLiteral("The window name in %1 is longer than 50 characters: \"%2\".").arg(cellName(row, 0), form);
        const QString id = cellText(sheet, row, 1).trimmed();
        bool ok = false;
        const qlonglong n = id.toLongLong(&ok);
        if (!ok || n < 1 || n > 2147483647)
            return QStringLiteral("The number in %1 is no whole positive number: \"%2\".").arg(cellName(row, 1), id);
        for (int c = 2; c < columns; ++c)
            if (cellText(sheet, row, c).size() > 255)
                return QStringLiteral("The text in %1 is longer than 255 characters.").arg(cellName(row, c));
    }
    return QString();
}

int importLanguagesWorkbook(vx::db::Database& lang, const vx::office::Workbook& book)
{
    const QString fault = checkLanguagesWorkbook(book);
    if (!fault.isEmpty())
        throw std::runtime_error(fault.toStdString());
    const vx::office::Sheet& sheet = book.sheet(0);
    const QStringList languages = headerLanguages(sheet);
    const vx::db::TableDef old = lang.tableDef(kTable);

    // The new table beside the old one; it takes the old one's place only
    // when every row is in.
    vx::db::TableDef def;
    def.name = QStringLiteral("Languages_new");
    for (int i = 0; i < 3 && i < old.fields.size(); ++i)
        def.fields << old.fields.at(i);
    def.fields[2].name = cellText(sheet, 0, 2).trimmed();
    for (const QString& name : languages) {
        vx::db::FieldDef f;
        f.name = name;
        f.type = vx::db::FieldType::Text;
        f.size = 255;
        f.required = false;
        f.allowZeroLength = true;
        def.fields << f;
    }
    def.indexes = old.indexes;

    const int last = lastDataRow(sheet);
    auto tx = lang.transaction();
    if (lang.tableExists(def.name))
        lang.dropTable(def.name);
    lang.createTable(def);
    QStringList marks;
    QStringList names;
    for (const vx::db::FieldDef& f : def.fields) {
        marks << QStringLiteral("?");
        names << vx::db::sqlName(f.name);
    }
    const QString insert = QStringLiteral("INSERT INTO Languages_new (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
    int rows = 0;
    for (int row = 1; row <= last; ++row, ++rows) {
        QVariantList values;
        values << cellText(sheet, row, 0) << cellText(sheet, row, 1).trimmed().toLongLong();
        for (int c = 2; c < int(def.fields.size()); ++c)
            values << cellText(sheet, row, c);
        lang.execute(insert, values);
    }
    lang.dropTable(kTable);
    lang.renameTable(def.name, kTable);
    tx.commit();
    return rows;
}

}  // namespace vx::admin

#include "database/demo_catalogue.h"

#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

namespace vx::database {

using vx::db::FieldType;

namespace {

QString unescape(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (int i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c != QLatin1Char('\\') || i + 1 == cell.size()) {
            out += c;
            continue;
        }
        const QChar n = cell.at(++i);
        if (n == QLatin1Char('n'))
            out += QStringLiteral("\r\n");
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('v'))
            out += QChar(11);
        else
            out += n;
    }
    return out;
}

QString quoted(const QString& name)
{
    return vx::db::sqlName(name);
}

QVariant valueFor(const vx::db::FieldDef& f, const QString& cell)
{
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return unescape(cell);
    case FieldType::Boolean:
        return vx::vb::Val(cell) != 0;
    case FieldType::Double:
    case FieldType::Single:
    case FieldType::Currency:
        return vx::vb::Val(cell);
    default:
        return qint64(vx::vb::CLng(vx::vb::Val(cell)));
    }
}

}  // namespace

void loadDemoData(vx::db::Database& db, DbKind kind)
{
    const DatabaseStructure& structure = builtInStructure(kind);
    const QString folder = QStringLiteral("demo/") + kindName(kind);
    auto tx = db.transaction();
    for (const QString& file : builtInDataFiles(folder)) {
        if (!file.endsWith(QLatin1String(".tsv")))
            continue;
        const QString tableName = file.left(file.size() - 4);
        const vx::db::TableDef* table = structure.table(tableName);
        if (!table)
            throw StructureError(QString(folder + QLatin1Char('/') + file + QStringLiteral(": no such table")).toStdString());
        QStringList lines = builtInDataFile(folder + QLatin1Char('/') + file).split(QLatin1Char('\n'));
        if (lines.isEmpty())
            continue;
        const QStringList header = lines.takeFirst().split(QLatin1Char('\t'));
        QList<const vx::db::FieldDef*> fields;
        for (const QString& name : header) {
            const vx::db::FieldDef* f = nullptr;
            for (const vx::db::FieldDef& candidate : table->fields)
                if (candidate.name == name)
                    f = &candidate;
            if (!f)
                throw StructureError(QString(folder + QLatin1Char('/') + file + QStringLiteral(": no column ") + name).toStdString());
            fields << f;
        }
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).trimmed().isEmpty())
                continue;
            const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
            if (cells.size() != header.size())
                throw StructureError(QStringLiteral("%1/%2:%3: %4 cells, the header has %5")
                                         .arg(folder, file).arg(i + 2).arg(cells.size()).arg(header.size())
                                         .toStdString());
            QStringList names, marks;
            QVariantList values;
            for (int c = 0; c < cells.size(); ++c) {
                if (cells.at(c).isEmpty())
                    continue;
                names << quoted(fields.at(c)->name);
                marks << QStringLiteral("?");
                values << valueFor(*fields.at(c), cells.at(c));
            }
            db.execute(QStringLiteral("INSERT INTO ") + quoted(table->name) + QStringLiteral(" (")
                           + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                           + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                       values);
        }
    }
    tx.commit();
}

void createDemoDatabase(DbKind kind, const QString& path)
{
    createDatabaseFile(kind, path, [kind](vx::db::Database& db) { loadDemoData(db, kind); });
}

}  // namespace vx::database

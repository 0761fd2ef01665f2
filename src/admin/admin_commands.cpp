#include "admin/admin_commands.h"

#include "common/key_value_text.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"
#include "platform/office/read_limits.h"
#include "platform/office/workbook.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <limits>
#include <memory>

namespace vx::admin {

namespace {

using vx::db::FieldType;

// The former engine's type code of a field (a Counter is a Long).
int jetTypeCode(FieldType t)
{
    switch (t) {
    case FieldType::Boolean: return 1;
    case FieldType::Byte: return 2;
    case FieldType::Integer: return 3;
    case FieldType::Long:
    case FieldType::Counter: return 4;
    case FieldType::Currency: return 5;
    case FieldType::Single: return 6;
    case FieldType::Double: return 7;
    case FieldType::Date: return 8;
    case FieldType::Text: return 10;
    case FieldType::Binary: return 11;
    case FieldType::Memo: return 12;
    }
    return 0;
}

// The size the former engine gives a field: bytes for numbers, characters
// for Text(n), 0 for long values.
int jetSize(const vx::db::FieldDef& f)
{
    switch (f.type) {
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Counter:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    case FieldType::Text: return f.size > 0 ? f.size : 255;
    case FieldType::Memo:
    case FieldType::Binary: return 0;
    }
    return 0;
}

const char* declarationWords(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3: return " as integer ";
    case 4: return " as long ";
    case 7: return " as double ";
    case 10:
    case 12: return " as string ";
    default: return "";
    }
}

const char* typeWord(int code)
{
    static const char* const words[] = {
        "' dbBoolean , ",  "'  dbByte, ",       "' dbInteger , ", "' dbLong , ",      "' dbCurrency , ", "' dbSingle , ",
        "' dbDouble , ",   "' dbDate , ",       "' dbBinary , ",  "' dbText, ",       "' dbLongBinary , ", "' dbMemo , ",
        "' 13 , ",         "' 14 , ",           "' dbGUID , ",    "' dbBigInt , ",    "' dbVarBinary , ", "' dbChar , ",
        "' dbNumeric , ",  "' dbDecimal , ",    "' dbFloat , ",   "' dbTime, ",       "' dbTimeStamp, ",
    };
    return code >= 1 && code <= 23 ? words[code - 1] : "";
}

// The default as an expression: texts quoted, numbers as digits.
QString defaultExpression(const vx::db::FieldDef& f)
{
    const QVariant& v = f.defaultValue;
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::QString && (f.type == FieldType::Text || f.type == FieldType::Memo)) {
        QString s = v.toString();
        s.replace(u'"', QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

void put(vx::office::Sheet& sheet, int row, int column, const QString& text)
{
    // An empty cell of the listing is a single blank.
    sheet.setValue(row, column, text.isEmpty() ? QStringLiteral(" ") : text);
}

// Characters as the database counts them (code points).
qsizetype width(const QString& s)
{
    return s.toUcs4().size();
}

QString asText(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

bool skippedStructureTable(const QString& name)
{
    static const QStringList skipped = {
        QStringLiteral("Paste Errors"), QStringLiteral("Propertis"),    QStringLiteral("MSysRelationships"),
        QStringLiteral("MSysQueries"),  QStringLiteral("MSysObjects"),  QStringLiteral("MSysModules2"),
        QStringLiteral("MSysModules"),  QStringLiteral("MSysACEs"),     QStringLiteral("MSysAccessObjects"),
    };
    return skipped.contains(name, Qt::CaseSensitive);
}

void writeDatabaseStructure(vx::db::Database& db, vx::office::Sheet& sheet)
{
    // The counter is as wide as the sheet: only the sheet's own last row ends a listing.
    constexpr int kLastLine = int(vx::office::limits::kMaxRows) - 1;
    int line = 2;
    auto next = [&line](int by) {
        if (line > kLastLine - by)
            throw std::overflow_error("The listing passes the last row of a sheet (1048576).");
        line += by;
    };
    for (const QString& table : db.tableNames()) {
        if (!skippedStructureTable(table)) {
            const vx::db::TableDef def = db.tableDef(table);
            put(sheet, line, 2, table);
            next(1);
            for (const vx::db::FieldDef& f : def.fields) {
                const int code = jetTypeCode(f.type);
                put(sheet, line, 2, f.name);
                // Columns D and E are left empty for types without words.
                if (*declarationWords(code))
                    put(sheet, line, 3, QString::fromLatin1(declarationWords(code)));
                if (*typeWord(code))
                    put(sheet, line, 4, QString::fromLatin1(typeWord(code)));
                put(sheet, line, 5, QString::number(jetSize(f)) + QStringLiteral(", "));
                put(sheet, line, 6, defaultExpression(f));
                next(1);
            }
        }
        next(2);
    }
}

QStringList oldLanguageColumns(const QString& sourcePath)
{
    auto db = vx::db::Database::open(sourcePath, vx::db::Database::OpenMode::ReadOnly);
    const vx::db::TableDef def = db->tableDef(QStringLiteral("Languages"));
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toLongLong() == 0)
        return {};
    QStringList names;
    for (qsizetype i = 3; i < def.fields.size(); ++i)
        names << def.fields.at(i).name;
    return names;
}

int copyOldLanguage(vx::db::Database& current, const QString& sourcePath, const QString& language)
{
    auto source = vx::db::Database::open(sourcePath, vx::db::Database::OpenMode::ReadOnly);
    const vx::db::TableDef from = source->tableDef(QStringLiteral("Languages"));
    int sourceColumn = 0;
    for (qsizetype i = 3; i < from.fields.size() && !sourceColumn; ++i)
        if (from.fields.at(i).name == language)
            sourceColumn = int(i);
    if (!sourceColumn)
        throw std::invalid_argument(QStringLiteral("The database %1 has no language \"%2\".")
                                        .arg(sourcePath, language)
                                        .toStdString());

    // The first source row of each (form_id, msg_id); texts compare as the
    // database compares them, without letter case.
    QHash<QPair<QString, qint64>, QString> texts;
    {
        auto rs = source->openRecordset(QStringLiteral("SELECT * FROM Languages"), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QPair<QString, qint64> key{asText(rs->value(0)).toCaseFolded(), rs->value(1).toLongLong()};
            if (!texts.contains(key))
                texts.insert(key, asText(rs->value(sourceColumn)));
        }
    }

    const vx::db::TableDef to = current.tableDef(QStringLiteral("Languages"));
    bool present = false;
    for (qsizetype i = 3; i < to.fields.size(); ++i) {
        const QString& name = to.fields.at(i).name;
        if (name == language)
            present = true;
        else if (name.compare(language, Qt::CaseInsensitive) == 0)
            // Column names are blind to letter case here: such a language
            // would overwrite the other one's texts.
            throw std::invalid_argument(QStringLiteral("The language \"%1\" differs from the column \"%2\" only in letter case.")
                                            .arg(language, name)
                                            .toStdString());
    }
    for (int i = 0; i < 3 && i < to.fields.size(); ++i)
        if (to.fields.at(i).name.compare(language, Qt::CaseInsensitive) == 0)
            throw std::invalid_argument(QStringLiteral("\"%1\" is no language column.").arg(language).toStdString());

    auto tx = current.transaction();
    if (!present) {
        vx::db::FieldDef f;
        f.name = language;
        f.type = FieldType::Text;
        f.size = 255;
        f.required = false;
        f.allowZeroLength = true;
        current.addField(QStringLiteral("Languages"), f);
    }
    struct Row {
        QString form;
        qint64 msg;
        QVariant text;  // the language's text now; Null in a new column
    };
    QList<Row> rows;
    {
        auto rs = current.openRecordset(
            QStringLiteral("SELECT form_id, msg_id, %1 FROM Languages").arg(vx::db::sqlName(language)),
            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            rows.append({asText(rs->value(0)), rs->value(1).toLongLong(), rs->value(2)});
    }
    const QString update = QStringLiteral("UPDATE Languages SET %1 = ? WHERE form_id = ? AND msg_id = ?").arg(vx::db::sqlName(language));
    int changed = 0;
    QSet<QPair<QString, qint64>> done;
    for (const Row& row : rows) {
        const QPair<QString, qint64> key{row.form.toCaseFolded(), row.msg};
        const auto it = texts.constFind(key);
        if (it == texts.constEnd() || done.contains(key))
            continue;
        done.insert(key);
        // Null and the empty text both show the base text: a row that
        // already says what the source says is left as stored.
        if (asText(row.text) == it.value())
            continue;
        changed += current.execute(update, {it.value(), row.form, row.msg});
    }
    tx.commit();
    return changed;
}

QString profileItemName(const QString& comment)
{
    const qsizetype crlf = comment.indexOf(QStringLiteral("\r\n"));
    if (crlf >= 0)
        return comment.left(crlf);
    if (comment.size() > 40)
        return comment.left(40);
    return comment;
}

StoreFillResult fillStoreFromCatalogue(vx::db::Database& catalogue, vx::db::Database& store, const StoreFillSizes& sizes)
{
    const vx::db::TableDef nomen = store.tableDef(QStringLiteral("nomen"));
    bool keyed = false;
    for (const vx::db::IndexDef& i : nomen.indexes)
        keyed = keyed || i.name == QLatin1String("nom_N");
    if (!keyed)
        throw vx::db::DbError(vx::db::DbError::Kind::NoSuchIndex, QStringLiteral("table nomen has no index nom_N"));
    const vx::db::TableDef groups = store.tableDef(QStringLiteral("groups"));

    // Refuses a text its nomen (or groups) field cannot hold, naming it.
    auto check = [](const vx::db::TableDef& def, const QString& field, const QString& value, const QString& table,
                    const QString& id) {
        const vx::db::FieldDef* f = def.field(field);
        if (f && f->type == FieldType::Text && width(value) > (f->size > 0 ? f->size : 255))
            throw std::invalid_argument(QStringLiteral("%1 \"%2\": the value \"%3\" is longer than the %4 characters of %5.%6.")
                                            .arg(table, id, value)
                                            .arg(f->size)
                                            .arg(def.name, f->name)
                                            .toStdString());
    };

    StoreFillResult result;
    auto tx = store.transaction();
    for (const char* table : {"Beam", "Frame", "wing", "Accessories"}) {
        const QString name = QString::fromLatin1(table);
        const bool accessory = name == QLatin1String("Accessories");
        const QString fields = accessory ? QStringLiteral("Id, Catalog, comment, \"Group\", Name, Cut_Flag, calc_kod_m, val_kod_m")
                                         : QStringLiteral("Id, Catalog, comment, \"Group\"");
        auto rs = catalogue.openRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fields, vx::db::sqlName(name)),
                                          vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString id = asText(rs->value(0));
            if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM nomen WHERE nom_N = ?"), {id}).toLongLong() > 0)
                continue;
            const QString catalog = asText(rs->value(1));
            const QString comment = asText(rs->value(2));
            const QString group = asText(rs->value(3));
            QString itemName;
            int cut = 1;
            QString unit = QStringLiteral("m");
            if (accessory) {
                itemName = asText(rs->value(4));
                cut = rs->value(5).toInt();
                unit = asText(cut == 1 ? rs->value(6) : rs->value(7));
            } else {
                itemName = profileItemName(comment);
            }
            const QList<QPair<const char*, QString>> texts = {
                {"nom_N", id}, {"Catalog", catalog}, {"Name", itemName}, {"cod_m", unit}, {"comment", comment}, {"Group", group}};
            for (const auto& t : texts)
                check(nomen, QString::fromLatin1(t.first), t.second, name, id);
            const double minSize = sizes.minSize ? sizes.minSize() : 300;
            const double maxSize = sizes.maxSize ? sizes.maxSize() : 6000;
            store.execute(QStringLiteral("INSERT INTO nomen (nom_N, Catalog, Name, f_razb, col_all, cod_m, del_flag, Krit_Col, "
                                         "min_size, max_size, comment, \"Group\") VALUES (?, ?, ?, ?, 0, ?, 0, 0, ?, ?, ?, ?)"),
                          {id, catalog, itemName, cut, unit, minSize, maxSize, comment, group});
            ++result.items;
            if (!group.isEmpty() &&
                store.scalar(QStringLiteral("SELECT COUNT(*) FROM groups WHERE Id = ?"), {group}).toLongLong() == 0) {
                check(groups, QStringLiteral("Id"), group, name, id);
                store.execute(QStringLiteral("INSERT INTO groups (Id) VALUES (?)"), {group});
                ++result.groups;
            }
        }
    }
    tx.commit();
    return result;
}

int clearOfferIds(vx::db::Database& offers)
{
    QList<QPair<QVariant, QString>> rows;
    {
        auto rs = offers.openRecordset(QStringLiteral("SELECT Offerta_id, Variables FROM Offerta_propertis"),
                                       vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            rows.append({rs->value(0), asText(rs->value(1))});
    }
    auto tx = offers.transaction();
    for (const auto& row : rows)
        offers.execute(QStringLiteral("UPDATE Offerta_propertis SET Variables = ? WHERE Offerta_id = ?"),
                       {vx::common::VarSet(QStringLiteral("oID"), QString(), row.second), row.first});
    tx.commit();
    return int(rows.size());
}

}  // namespace vx::admin

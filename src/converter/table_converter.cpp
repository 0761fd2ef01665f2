#include "converter/table_converter.h"

#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/functions.h"
#include "converter/quorbit10.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QHash>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vx::converter {

using vx::db::DbError;

bool isConvertibleVersion(double version)
{
    return version == 5 || version == 6 || version == 7 || version == 7.1;
}

const QHash<QString, GroupPrice>& priceGroupsOf(ConvertContext& ctx)
{
    if (ctx.priceGroups)
        return *ctx.priceGroups;
    ctx.priceGroups.emplace();
    try {
        auto rs = ctx.source->openRecordset(QStringLiteral("SELECT id, price, money, Price_kod_m FROM Price_groups"),
                                            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString id = vx::common::valueText(rs->value(0)).value_or(QString()).toCaseFolded();
            if (ctx.priceGroups->contains(id))
                continue;
            GroupPrice g;
            QString price = vx::common::valueText(rs->value(1)).value_or(QString());
            g.price = StrToDbl(price, ctx.decimalSeparator);
            g.money = vx::common::valueText(rs->value(2)).value_or(QString());
            g.Price_kod_m = vx::common::valueText(rs->value(3)).value_or(QString());
            ctx.priceGroups->insert(id, g);
        }
    } catch (const std::exception& e) {
        ctx.priceGroups->clear();
        ctx.priceGroupsFailure = QString::fromUtf8(e.what());
        if (const auto* dbe = dynamic_cast<const DbError*>(&e))
            ctx.priceGroupsFailure = dbe->message();
    }
    return *ctx.priceGroups;
}

void ConvertContext::report(const QString& module, const QString& function, int number, const QString& description)
{
    ++reports;
    error->SetError(module, function, 1, number, description, module);
}

QVariant RecordAccess::get(const QString& field) const
{
    const auto it = m_index.constFind(field.toCaseFolded());
    if (it == m_index.constEnd())
        throw std::logic_error(QStringLiteral("no field %1 in the record").arg(field).toStdString());
    return m_values.at(*it);
}

void RecordAccess::set(const QString& field, const QVariant& value)
{
    const auto it = m_index.constFind(field.toCaseFolded());
    if (it == m_index.constEnd())
        throw std::logic_error(QStringLiteral("no field %1 in the record").arg(field).toStdString());
    m_values[*it] = value;
}

namespace {

// A field that could not be read: reported with the table, key and column.
struct ReadFailure {
    int number;
    QString description;
    QString column;
};

struct Layout {
    QList<FieldReading> fields;
    QHash<QString, int> index;  // case-folded name

    explicit Layout(const QList<FieldReading>& f) : fields(f)
    {
        for (int i = 0; i < f.size(); ++i)
            index.insert(f.at(i).name.toCaseFolded(), i);
    }
    int at(const QString& name) const { return index.value(name.toCaseFolded(), -1); }
};

struct CompiledField {
    int to;
    int from;  // -1: the constant
    QVariant constant;
};

// A table definition that names a field its record lacks is a fault of the definition itself.
std::vector<CompiledField> compile(const VersionStep& step, const Layout& from, const Layout& to)
{
    std::vector<CompiledField> out;
    std::vector<bool> set(size_t(to.fields.size()), false);
    for (const StepField& f : step.map) {
        const int t = to.at(f.field);
        const int s = f.from.isEmpty() ? -1 : from.at(f.from);
        if (t < 0 || (!f.from.isEmpty() && s < 0))
            throw std::logic_error(QStringLiteral("%1 maps an unknown field %2").arg(step.name, f.field).toStdString());
        set[size_t(t)] = true;
        out.push_back({t, s, f.constant});
    }
    for (size_t i = 0; i < set.size(); ++i)
        if (!set[i])
            throw std::logic_error(QStringLiteral("%1 leaves %2 unset").arg(step.name, to.fields.at(int(i)).name).toStdString());
    return out;
}

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString textOf(const QVariant& v)
{
    return vx::common::valueText(v).value_or(QString());
}

// A row whose placing number is missing: passed over with a warning.
struct UnplacedRow {
    QString column;
    QString value;
};

// A column read as a number whose text is none, kept to be told.
struct NoNumber {
    QString column;
    QString value;
};

double doubleOf(const QVariant& v, QChar sep, const QString& column = {}, QList<NoNumber>* noNumbers = nullptr)
{
    if (vx::common::isNull(v))
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (isNumberType(v))
        return v.toDouble();
    const QString stored = textOf(v);
    QString t = stored;
    const double d = StrToDbl(t, sep);
    // An empty text is 0 as a Null is; any other text that is no number is 0 said so.
    if (noNumbers && d == 0 && !stored.trimmed().isEmpty() && !vx::common::parseNumber(t, sep))
        noNumbers->append({column, stored});
    return d;
}

QVariant readField(const FieldReading& f, const QVariant& v, QChar sep, QList<NoNumber>* noNumbers = nullptr)
{
    switch (f.read) {
    case FieldRead::Text:
        return textOf(v);
    case FieldRead::Double:
        return doubleOf(v, sep, f.name, noNumbers);
    case FieldRead::Integer:
        try {
            return int(vx::vb::CInt(doubleOf(v, sep, f.name, noNumbers)));
        } catch (const vx::vb::OverflowError&) {
            throw ReadFailure{6, QStringLiteral("Overflow"), f.name};
        }
    case FieldRead::Long:
        try {
            return int(vx::vb::CLng(doubleOf(v, sep, f.name, noNumbers)));
        } catch (const vx::vb::OverflowError&) {
            throw ReadFailure{6, QStringLiteral("Overflow"), f.name};
        }
    case FieldRead::NullableDouble:
        return vx::common::isNull(v) ? QVariant() : readField({f.name, FieldRead::Double}, v, sep, noNumbers);
    case FieldRead::NullableLong:
        return vx::common::isNull(v) ? QVariant() : readField({f.name, FieldRead::Long}, v, sep, noNumbers);
    case FieldRead::KeyLong: {
        // As 0 it would take the place of another row, or lose its own to it.
        if (vx::common::isNull(v))
            throw UnplacedRow{f.name, QStringLiteral("no value")};
        QList<NoNumber> none;
        const QVariant n = readField({f.name, FieldRead::Long}, v, sep, &none);
        if (!none.isEmpty() || (!isNumberType(v) && v.typeId() != QMetaType::Bool && textOf(v).trimmed().isEmpty()))
            throw UnplacedRow{f.name, QStringLiteral("\"%1\"").arg(textOf(v))};
        return n;
    }
    case FieldRead::Computed:
        return QString();
    case FieldRead::RegionalText:
        if (!vx::common::isNull(v) && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float))
            return vx::vb::Str(v.toDouble(), sep);
        return textOf(v);
    case FieldRead::StrictInteger:
        try {
            return int(vx::vb::CInt(readField({f.name, FieldRead::StrictDouble}, v, sep).toDouble()));
        } catch (const vx::vb::OverflowError&) {
            throw ReadFailure{6, QStringLiteral("Overflow"), f.name};
        }
    case FieldRead::StrictLong:
        // A key with no value cannot be converted: as 0 it would merge rows.
        if (vx::common::isNull(v))
            throw ReadFailure{13, QStringLiteral("Type mismatch"), f.name};
        try {
            return int(vx::vb::CLng(readField({f.name, FieldRead::StrictDouble}, v, sep).toDouble()));
        } catch (const vx::vb::OverflowError&) {
            throw ReadFailure{6, QStringLiteral("Overflow"), f.name};
        }
    case FieldRead::DateText:
        // A date column's value, not the user's locale nor its time of day.
        if (!vx::common::isNull(v) && v.typeId() == QMetaType::QDateTime)
            return vx::vb::dateText(v.toDateTime().date());
        if (!vx::common::isNull(v) && v.typeId() == QMetaType::QDate)
            return vx::vb::dateText(v.toDate());
        return textOf(v);
    case FieldRead::StrictDouble: {
        // Older databases hold Nulls: a number field without a value is 0
        // (the log names the row).
        if (vx::common::isNull(v))
            return 0.0;
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1.0 : 0.0;
        if (isNumberType(v))
            return v.toDouble();
        // Either separator, as StrToDbl reads it: a key stored as "14,0"
        // is a number on a system that writes "14.0".
        QString t = textOf(v);
        t.replace(sep == u',' ? u'.' : u',', sep);
        const std::optional<double> d = vx::common::parseNumber(t, sep);
        if (!d)
            throw ReadFailure{13, QStringLiteral("Type mismatch"), f.name};
        return *d;
    }
    }
    return QVariant();
}

// A text in a number field that is no number: read as StrToDbl reads it
// (0, or its leading number), which the log is to say.
bool isNumberRead(FieldRead read)
{
    switch (read) {
    case FieldRead::Double: case FieldRead::Integer: case FieldRead::Long:
    case FieldRead::NullableDouble: case FieldRead::NullableLong:
        return true;
    default:
        return false;
    }
}

// A strictly read number that was Null: read as 0, which the log is to say.
bool strictWithoutValue(FieldRead read, const QVariant& v)
{
    return (read == FieldRead::StrictDouble || read == FieldRead::StrictInteger) && vx::common::isNull(v);
}

bool readsNoNumber(FieldRead read, const QVariant& v)
{
    if (!isNumberRead(read))
        return false;
    if (vx::common::isNull(v) || !vx::common::isText(v))
        return false;
    const QString t = textOf(v).trimmed();
    return !t.isEmpty() && !vx::common::parseEitherNumber(t);
}

QString dbMessage(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const DbError*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

bool convertTable(const TableConversion& def, ConvertContext& ctx)
{
    AConvError& err = *ctx.error;
    const int reportsBefore = ctx.reports;
    const double v = ctx.SourceDbVersion;
    const QString m = def.module;
    if (def.fromVersion7 && !(v > 6))
        return true;

    // The chain of records from the source version up to 8, with the steps between.
    const QList<FieldReading>* read = nullptr;
    QList<const QList<FieldReading>*> chain;
    QList<const VersionStep*> steps;
    if (v == 5 || v == 6) {
        read = &def.read6;
        chain = {&def.read6, &def.read7, &def.read7_1, &def.write8};
        steps = {&def.step6_7, &def.step7_7_1, &def.step7_1_8};
    } else if (v == 7) {
        read = &def.read7;
        chain = {&def.read7, &def.read7_1, &def.write8};
        steps = {&def.step7_7_1, &def.step7_1_8};
    } else if (v == 7.1) {
        read = &def.read7_1;
        chain = {&def.read7_1, &def.write8};
        steps = {&def.step7_1_8};
    }
    if (!read || read->isEmpty()) {
        ctx.report(m, QStringLiteral("Class_Initialize"), 0,
                     QStringLiteral("%1 has no record of version %2").arg(def.table, vx::vb::Str(v)));
        return false;
    }
    std::vector<Layout> layouts;
    for (const auto* l : chain)
        layouts.emplace_back(*l);
    std::vector<std::vector<CompiledField>> compiled;
    QList<int> readKeys, writeKeys;
    try {
        for (int i = 0; i < steps.size(); ++i)
            compiled.push_back(compile(*steps.at(i), layouts[size_t(i)], layouts[size_t(i) + 1]));
        for (const QString& k : def.keys) {
            readKeys << layouts.front().at(k);
            writeKeys << layouts.back().at(k);
            if (readKeys.last() < 0 || writeKeys.last() < 0)
                throw std::logic_error(QStringLiteral("the key %1 is not a field of every record").arg(k).toStdString());
        }
        if (def.keys.isEmpty())
            throw std::logic_error("a table needs a key");
    } catch (const std::logic_error& e) {
        ctx.report(m, QStringLiteral("Class_Initialize"), 0, QString::fromUtf8(e.what()));
        return false;
    }
    const Layout& first = layouts.front();
    const int labelAt = def.labelField.isEmpty() ? -1 : layouts.back().at(def.labelField);
    if (!def.labelField.isEmpty() && labelAt < 0) {
        ctx.report(m, QStringLiteral("Class_Initialize"), 0,
                   QStringLiteral("the caption field %1 is not a field of the version-8 record").arg(def.labelField));
        return false;
    }
    const QString sourceTable = (v == 5 || v == 6) && !def.sourceTable6.isEmpty() ? def.sourceTable6 : def.table;

    // The source table and every column its version reads must be there:
    // a missing one is reported once, naming the table and the column.
    QStringList sourceColumns;
    std::vector<int> sourceIndex;  // per field read: its column in the selection, -1 computed
    try {
        const vx::db::TableDef have = ctx.source->tableDef(sourceTable);
        for (const FieldReading& f : *read) {
            if (f.read == FieldRead::Computed) {
                sourceIndex.push_back(-1);
                continue;
            }
            bool found = false;
            for (const auto& c : have.fields)
                found = found || c.name.compare(f.name, Qt::CaseInsensitive) == 0;
            if (!found) {
                ctx.report(m, QStringLiteral("initRecordObj"), 3265,
                           QStringLiteral("Item not found in this collection: table %1, column %2")
                               .arg(sourceTable, f.name));
                return false;
            }
            sourceIndex.push_back(int(sourceColumns.size()));
            sourceColumns << vx::db::sqlName(f.name);
        }
    } catch (const std::exception& e) {
        ctx.report(m, QStringLiteral("Convert"), 3078, dbMessage(e));
        return false;
    }

    QStringList targetColumns, marks;
    QList<bool> numericTarget;
    QStringList keyConditions;
    try {
        const vx::db::TableDef have = ctx.target->tableDef(def.table);
        auto column = [&](const QString& name) -> const vx::db::FieldDef& {
            for (const auto& c : have.fields)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    return c;
            throw DbError(DbError::Kind::NoSuchField,
                          QStringLiteral("Item not found in this collection: table %1, column %2").arg(def.table, name));
        };
        for (const FieldReading& f : def.write8) {
            const vx::db::FieldDef& col = column(f.name);
            targetColumns << vx::db::sqlName(col.name);
            marks << QStringLiteral("?");
            numericTarget << (col.type != vx::db::FieldType::Text && col.type != vx::db::FieldType::Memo);
        }
        for (const QString& k : def.keys)
            keyConditions << vx::db::sqlName(column(k).name) + QStringLiteral(" = ?");
    } catch (const std::exception& e) {
        ctx.report(m, QStringLiteral("Convert"), 3265, dbMessage(e));
        return false;
    }
    const QString tableSql = vx::db::sqlName(def.table);
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tableSql, targetColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Text keys compare without letter case, so this uses the target's key index.
    const QString existsSql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                  .arg(tableSql, keyConditions.join(QStringLiteral(" AND ")));
    const bool completeRead = (v == 5 || v == 6) && def.afterRead6;

    bool ok = true;
    try {
        auto rs = ctx.source->openRecordset(
            QStringLiteral("SELECT %1 FROM %2%3")
                .arg(sourceColumns.join(QStringLiteral(", ")), vx::db::sqlName(sourceTable),
                     def.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + def.orderBy),
            vx::db::RecordsetType::Snapshot);
        auto tx = ctx.target->transaction();
        for (; !rs->eof(); rs->moveNext()) {
            QStringList keyTexts;
            for (int k : readKeys)
                keyTexts << textOf(rs->value(sourceIndex[size_t(k)]));
            const QString key = keyTexts.join(QStringLiteral(" : "));
            if (def.skipBlankKey && keyTexts.first().trimmed().isEmpty())
                continue;
            // A clean record for every row: nothing of the previous row stays.
            QVariantList current(read->size());
            QString function = QStringLiteral("initRecordObj");
            try {
                std::optional<UnplacedRow> unplaced;
                for (int i = 0; i < read->size() && !unplaced; ++i) {
                    try {
                        const int c = sourceIndex[size_t(i)];
                        const QVariant value = c < 0 ? QVariant() : rs->value(c);
                        current[i] = readField(read->at(i), value, ctx.decimalSeparator);
                        if (readsNoNumber(read->at(i).read, value))
                            err.addWarning(QStringLiteral("%1: key %2, column %3: the value %4 is no number; %5 is read")
                                               .arg(def.table, key, read->at(i).name, textOf(value),
                                                    textOf(current.at(i))));
                        else if ((readKeys.contains(i) && isNumberRead(read->at(i).read)
                                  && textOf(value).trimmed().isEmpty())
                                 || strictWithoutValue(read->at(i).read, value))
                            // A key or a strict number with no value is read as 0, and named.
                            err.addWarning(QStringLiteral("%1: key %2, column %3: no value; 0 is read")
                                               .arg(def.table, key, read->at(i).name));
                    } catch (const ReadFailure& f) {
                        throw RowFailure(f.number, QStringLiteral("%1: table %2, key %3, column %4")
                                                       .arg(f.description, def.table, key, f.column));
                    } catch (const UnplacedRow& u) {
                        unplaced = u;
                    }
                }
                if (unplaced) {
                    err.addWarning(QStringLiteral("%1: the row %2 is not converted: its %3 holds %4, no number")
                                       .arg(def.table, key, unplaced->column, unplaced->value));
                    continue;
                }
                if (completeRead) {
                    RecordAccess record(first.index, current);
                    def.afterRead6(record, ctx);
                }
                for (size_t s = 0; s < compiled.size(); ++s) {
                    function = steps.at(int(s))->name;
                    QVariantList next(layouts[s + 1].fields.size());
                    for (const CompiledField& f : compiled[s])
                        next[f.to] = f.from < 0 ? f.constant : current.at(f.from);
                    if (steps.at(int(s))->compute) {
                        RecordAccess record(layouts[s + 1].index, next);
                        steps.at(int(s))->compute(record, ctx);
                    }
                    if (steps.at(int(s))->computeFrom) {
                        RecordAccess from(layouts[s].index, current);
                        RecordAccess record(layouts[s + 1].index, next);
                        steps.at(int(s))->computeFrom(from, record, ctx);
                    }
                    current = std::move(next);
                }
            } catch (const RowFailure& f) {
                const QString text = QString::fromUtf8(f.what());
                ctx.report(m, function, f.number,
                           text.contains(QStringLiteral(", key ")) ? text
                                                                   : QStringLiteral("%1: table %2, key %3").arg(text, def.table, key));
                ok = false;
                continue;
            }
            QVariantList keyValues;
            QStringList keyShown;
            for (int k : writeKeys) {
                keyValues << current.at(k);
                keyShown << textOf(current.at(k));
            }
            const QString key8 = keyShown.join(QStringLiteral(" : "));
            const bool showLabel = !def.labelBefore7Only || v < 7;
            if (ctx.progress && showLabel)
                ctx.progress->setRecord(def.label + (def.labelField.isEmpty() ? key8
                                                                              : textOf(current.at(labelAt))));
            if (def.searchTarget && ctx.target->scalar(existsSql, keyValues).isValid()) {
                err.addWarning(QStringLiteral("%1: the key %2 is repeated; the later row is not converted")
                                   .arg(def.table, key8));
                continue;
            }
            QVariantList params;
            params.reserve(current.size());
            for (int i = 0; i < current.size(); ++i) {
                const QVariant& val = current.at(i);
                if (val.typeId() == QMetaType::Double) {
                    // Numbers travel as at most 15 significant digits: 0.1 + 0.2 is written as 0.3.
                    params << QString::number(val.toDouble(), 'g', 15).toDouble();
                } else if (numericTarget.at(i) && val.typeId() == QMetaType::QString) {
                    // A text carried into a number column: what is no number goes in as 0, said so.
                    const QString t = val.toString().trimmed();
                    if (!t.isEmpty() && !vx::common::parseEitherNumber(t))
                        err.addWarning(QStringLiteral("%1: key %2, column %3: the value %4 is no number; 0 is written")
                                           .arg(def.table, key8, def.write8.at(i).name, val.toString()));
                    params << QVariant(vx::common::ValNum(val));
                } else {
                    params << val;
                }
            }
            try {
                // One statement: a refused row leaves nothing behind.
                ctx.target->execute(insertSql, params);
            } catch (const DbError& e) {
                // A value the target refuses (too long, missing) costs that row only.
                const auto k = e.kind();
                if (k != DbError::Kind::FieldTooSmall && k != DbError::Kind::Required
                    && k != DbError::Kind::DuplicateKey)
                    throw;
                ctx.report(m, QStringLiteral("Convert"), 3163,
                             QStringLiteral("%1: table %2, key %3").arg(e.message(), def.table, key8));
                ok = false;
            }
        }
        tx.commit();
        if (def.afterAll)
            def.afterAll(ctx);
    } catch (const std::exception& e) {
        // A write the target refused ends the table; its rows are not kept.
        ctx.report(m, QStringLiteral("Convert"), 3022, QStringLiteral("%1: %2").arg(def.table, dbMessage(e)));
        return false;
    }
    return ok && ctx.reports == reportsBefore;
}

}  // namespace vx::converter

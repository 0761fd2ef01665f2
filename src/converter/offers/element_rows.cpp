/*
 * Converts the element rows of Main up to version 8, as field lists and step maps plus two
 * computed steps. The lists come from the built-in structures, and copy turns them into steps that
 * carry fields by name. From 6 to 7, fromVersion6 fills accessories and variables out of Attrib
 * and Modul_propertis, which sourceLookup reads once and keeps in ctx.lookups. From 7.1 to 8,
 * version8Variables rebuilds the variables text from its earlier content. Numbers are written in
 * the first step and parsed in the last with the same ctx.decimalSeparator.
 */
#include "converter/offers/element_rows.h"

#include "converter/convert_context.h"
#include "converter/functions.h"
#include "converter/offers/offer_records.h"
#include "converter/quorbit10.h"
#include "converter/value_lines.h"

#include "common/value_text.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QHash>
#include <QRegularExpression>
#include <iterator>
#include <optional>

namespace vx::converter {

namespace elementrows {

using R = FieldRead;

// The element row of a version, read from that version's layout.
QList<FieldReading> mainFields(double version)
{
    const vx::db::TableDef* main = vx::database::builtInStructure(vx::database::DbKind::Offers, version)
                                       .table(QStringLiteral("Main"));
    QList<FieldReading> out;
    // Without a Main in that version's structure the list is empty, and so is any step map built
    // from it.
    if (!main)
        return out;
    for (const vx::db::FieldDef& f : main->fields) {
        R read = R::Text;
        switch (f.type) {
        case vx::db::FieldType::Integer: read = R::Integer; break;
        case vx::db::FieldType::Long: read = R::Long; break;
        case vx::db::FieldType::Double: read = R::Double; break;
        default: read = R::Text; break;
        }
        // The three numbers that place an element: a row without them cannot be placed.
        if (f.name == QLatin1String("offerta_Id") || f.name == QLatin1String("modul_id")
            || f.name == QLatin1String("id"))
            read = R::KeyLong;
        // The key names above are compared case-sensitively, so a structure that spelt one
        // differently would have it read by its plain type.
        out << FieldReading{f.name, read};
    }
    return out;
}

// Builds a step with an entry for each field of next: the entry from constants where one names the
// field, otherwise a carry from the field of the same name. A constant whose field is not in next
// is left out.
VersionStep copy(const QString& name, const QList<FieldReading>& next, const QList<StepField>& constants = {})
{
    VersionStep s;
    s.name = name;
    for (const FieldReading& f : next) {
        bool done = false;
        for (const StepField& c : constants)
            if (c.field == f.name) {
                s.map << c;
                done = true;
            }
        if (!done)
            s.map << StepField{f.name, f.name, {}};
    }
    return s;
}

// Gives a module column's value as text. Null becomes an empty text, and floating values go
// through Str because they need the run's decimal separator.
QString valueText(const QVariant& v, QChar sep)
{
    if (vx::common::isNull(v))
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return vx::vb::Str(v.toDouble(), sep);
    return vx::common::valueText(v).value_or(QString());
}

// Joins the numbers into a hash key: offer 3, module 1, element 7 give "3|1|7", and without an id
// "3|1" for the module. A value that is no number counts as 0 and shares the key of a real 0.
QString elementKey(const QVariant& o, const QVariant& m, const QVariant& id = QVariant())
{
    QString k = QString::number(o.toLongLong()) + u'|' + QString::number(m.toLongLong());
    if (id.isValid())
        k += u'|' + QString::number(id.toLongLong());
    return k;
}

struct Lookup {
    QHash<QString, QString> accessories;              // element -> accessory text
    QHash<QString, QHash<QString, QString>> modules;  // module -> column (case-folded) -> value text
    // The table's name and the error text. When it is set, both hashes are empty.
    QString failure;
};

// The columns that moduleKeysOf draws on. Their order fixes the positions in sourceLookup's
// SELECT, and a column that moduleKeysOf names but this list lacks would give an empty value
// without an error.
const QStringList& moduleColumns()
{
    static const QStringList c = {"pl_frame",  "pl_t",      "dist_h_w",  "dist_l_w",  "dist_h_w2", "dist_m_w2",
                                  "dist_l_w2", "dist_h_d",  "dist_l_d",  "dist_h_d2", "dist_m_d2", "dist_l_d2",
                                  "dist_h_sw", "dist_l_sw", "dist_h_gl", "dist_l_gl", "Dist2bottom"};
    return c;
}

// Attrib and the module rows of a version-6 source, read once for the run.
const Lookup& sourceLookup(ConvertContext& ctx)
{
    const QString name = QStringLiteral("offers/element sources");
    auto it = ctx.lookups.find(name);
    // A failed read is kept as well, so later elements find the failure here and the tables are
    // not queried again.
    if (it != ctx.lookups.end())
        return std::any_cast<const Lookup&>(it->second);
    Lookup l;
    // Follows the reading below, so that the failure text can name the table that was being read.
    QString table = QStringLiteral("Attrib");
    try {
        auto rs = ctx.source->openRecordset(
            QStringLiteral("SELECT Offerta_id, Modul_id, id, Attrib_id, col FROM Attrib ORDER BY rowid"),
            vx::db::RecordsetType::Snapshot);
        // An element may have several Attrib rows; their lines are joined in rowid order.
        for (; !rs->eof(); rs->moveNext())
            l.accessories[elementKey(rs->value(0), rs->value(1), rs->value(2))] +=
                elementAccessoryLine(vx::common::valueText(rs->value(3)).value_or(QString()), rs->value(4));
        table = QStringLiteral("Modul_propertis");
        // A quoted name the table lacks would read as its own text: ask first.
        const vx::db::TableDef def = ctx.source->tableDef(table);
        for (const QString& c : moduleColumns()) {
            bool found = false;
            for (const auto& f : def.fields)
                found = found || f.name.compare(c, Qt::CaseInsensitive) == 0;
            if (!found)
                throw vx::db::DbError(vx::db::DbError::Kind::NoSuchField,
                                      QStringLiteral("Item not found in this collection: column %1").arg(c));
        }
        // The two key columns come first, so the module columns start at position 2 of each row.
        QStringList cols = {QStringLiteral("Offerta_id"), QStringLiteral("Modul_id")};
        for (const QString& c : moduleColumns())
            cols << vx::db::sqlName(c);
        auto mr = ctx.source->openRecordset(QStringLiteral("SELECT %1 FROM Modul_propertis ORDER BY rowid")
                                                .arg(cols.join(QStringLiteral(", "))),
                                            vx::db::RecordsetType::Snapshot);
        for (; !mr->eof(); mr->moveNext()) {
            const QString key = elementKey(mr->value(0), mr->value(1));
            if (l.modules.contains(key))
                continue;  // the first row of a module counts
            QHash<QString, QString> values;
            // Names are case-folded here and again at the lookup, so "Dist2bottom" is stored and
            // found as "dist2bottom".
            for (int i = 0; i < moduleColumns().size(); ++i)
                values.insert(moduleColumns().at(i).toCaseFolded(), valueText(mr->value(i + 2), ctx.decimalSeparator));
            l.modules.insert(key, values);
        }
    } catch (const vx::db::DbError& e) {
        // Drops what was read before the error, so that no element is filled from half a table.
        l = Lookup();
        l.failure = table + QStringLiteral(": ") + e.message();
    }
    return std::any_cast<const Lookup&>(ctx.lookups.emplace(name, std::move(l)).first->second);
}

// Computes accessories and variables for one element of a version-6 source, after the step's map
// has set both to empty texts. Each early return below therefore leaves variables empty.
void fromVersion6(RecordAccess& r, ConvertContext& ctx)
{
    const Lookup& l = sourceLookup(ctx);
    if (!l.failure.isEmpty()) {
        // Told once: the run keeps nothing after it, and a line per element would bury the log.
        if (ctx.reportedOnce.contains(QStringLiteral("Main/sources")))
            return;
        ctx.reportedOnce.insert(QStringLiteral("Main/sources"));
        // Only the first element fails with this text; the ones after it return above with their
        // empty texts.
        throw RowFailure(3078, l.failure);
    }
    const QVariant o = r.get(QStringLiteral("offerta_Id")), m = r.get(QStringLiteral("modul_id")),
                   id = r.get(QStringLiteral("id"));
    // An element without Attrib rows gets an empty text, which is no error.
    r.set(QStringLiteral("accessories"), l.accessories.value(elementKey(o, m, id)));
    // An empty typ or SubTyp reads as 0, and the pair 0, 0 selects the Pl_frame key.
    const auto keys = moduleKeysOf(r.get(QStringLiteral("typ")).toInt(), r.get(QStringLiteral("SubTyp")).toInt());
    if (keys.isEmpty())
        return;
    const auto module = l.modules.constFind(elementKey(o, m));
    if (module == l.modules.constEnd()) {
        // Another module's values would be wrong: the element keeps no Variables.
        ctx.error->addWarning(QStringLiteral("Main: the element %1 : %2 : %3 has no row in Modul_propertis; its "
                                             "Variables stay empty")
                                  .arg(o.toLongLong())
                                  .arg(m.toLongLong())
                                  .arg(id.toLongLong()));
        return;
    }
    // The text opens with CR LF and each line ends with one: a frame whose pl_frame text is "5"
    // gets CR LF, "Pl_frame=5", CR LF.
    QString text = QStringLiteral("\r\n");
    for (const auto& k : keys)
        text += k.first + module->value(k.second.toCaseFolded()) + QStringLiteral("\r\n");
    r.set(QStringLiteral("variables"), text);
}

QString valueOf(const QString& key, const QString& text)
{
    // GetVarValue works on local copies, so the caller's key and text stay as they are.
    QString k = key, t = text;
    return GetVarValue(k, t);
}

// Written in plain digits, never with an exponent: this differs from the
// standards' rule text, which writes the run time's Str ("1E-07").
QString negated(const QString& key, const QString& text, QChar sep)
{
    QString v = valueOf(key, text);
    const double d = -StrToDbl(v, sep);
    // Catches the negative zero that negating 0 gives, which would otherwise be written as "-0".
    if (d == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary rounding noise. The 'g' format changes to an exponent
    // for very small and very large numbers, which the next step undoes.
    QString s = QString::number(d, 'g', 15);
    // For -1E-07 the fixed form is "-0.000000100000000", and cutting the trailing zeros leaves
    // "-0.0000001". In a large whole number the cut begins at the point, so its own zeros stay.
    if (s.contains(u'e') || s.contains(u'E'))
        s = QString::number(d, 'f', 15).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return s.replace(u'.', sep);
}

}  // namespace elementrows

using elementrows::R;

// Joins id and value into one line, adding "=" only where the value does not bring its own. For id
// "12", a Null gives "12", " =3" gives "12 =3" and " 3" gives "12=3". An empty text that is not
// Null gives "12=".
QString elementAccessoryLine(const QString& attribId, const QVariant& col)
{
    if (vx::common::isNull(col))
        return attribId + QStringLiteral("\r\n");
    const QString c = vx::common::valueText(col).value_or(QString());
    qsizetype lead = 0;
    while (lead < c.size() && c.at(lead) == u' ')
        ++lead;
    // The leading spaces are skipped only to find the "="; the value is then written with them.
    if (c.mid(lead).startsWith(u'='))
        return attribId + c + QStringLiteral("\r\n");
    return attribId + u'=' + c.mid(lead) + QStringLiteral("\r\n");
}

// Each pair is the line's start, with its "=", and the column in moduleColumns. The order here is
// the order of the lines in the text.
QList<QPair<QString, QString>> moduleKeysOf(int typ, int subTyp)
{
    using K = QList<QPair<QString, QString>>;
    if (typ == 0) {
        switch (subTyp) {
        case 0: return K{{"Pl_frame=", "pl_frame"}};
        // There is no wing column in moduleColumns: Pl_wing takes pl_frame here and in the other
        // wing and door cases below.
        case 1: return K{{"dist_h_w=", "dist_h_w"}, {"dist_l_w=", "dist_l_w"}, {"Pl_wing=", "pl_frame"}};
        case 2: case 3:
            return K{{"Dist_h_w2=", "dist_h_w2"}, {"Dist_m_w2=", "dist_m_w2"}, {"Dist_l_w2=", "dist_l_w2"},
                     {"Pl_wing=", "pl_frame"}};
        case 4:
            return K{{"Dist_h_d=", "dist_h_d"}, {"Dist_l_d=", "dist_l_d"}, {"Pl_wing=", "pl_frame"},
                     {"Dist2bottom=", "Dist2bottom"}};
        case 5: case 6:
            return K{{"Dist_h_d2=", "dist_h_d2"}, {"Dist_m_d2=", "dist_m_d2"}, {"Dist_l_d2=", "dist_l_d2"},
                     {"Pl_wing=", "pl_frame"}, {"Dist2bottom=", "Dist2bottom"}};
        case 7: return K{{"Dist_h_sw=", "dist_h_sw"}, {"Dist_l_sw=", "dist_l_sw"}, {"Pl_wing=", "pl_frame"}};
        default: return K{};
        }
    }
    if (typ == 10 && subTyp == 12)
        return K{{"Dist_h_gl=", "dist_h_gl"}, {"Dist_l_gl=", "dist_l_gl"}};
    // Every SubTyp of typ 20 has the one key, except 27 and 28, which have none and so get no
    // variables.
    if (typ == 20 && subTyp != 27 && subTyp != 28)
        return K{{"Pl_t=", "pl_t"}};
    return K{};
}

QString version8Variables(int typ, int subTyp, const QString& v71, QChar sep)
{
    // The rules in their order: a later one that holds replaces an earlier text.
    std::optional<ValueKind> kind;
    // The index is the SubTyp, from 0 to 7, so the order of the entries must not change.
    static const ValueKind bySubTyp[] = {ValueKind::Frame,          ValueKind::Wing,
                                         ValueKind::DoubleWingLeft, ValueKind::DoubleWingRight,
                                         ValueKind::Door,           ValueKind::DoubleDoorLeft,
                                         ValueKind::DoubleDoorRight,
                                         // A slide wing's leaf, as the standards write it.
                                         ValueKind::SlideWing};
    // This rule does not look at typ. An element of typ 20 and SubTyp 3 is first DoubleWingRight
    // and then becomes Beam below.
    if (subTyp >= 0 && subTyp < int(std::size(bySubTyp)))
        kind = bySubTyp[subTyp];
    if (typ == 20)
        kind = ValueKind::Beam;
    if (typ == 10)
        kind = ValueKind::Cell;
    // Reached when typ is neither 10 nor 20 and SubTyp lies outside 0 to 7.
    if (!kind)
        return QString();  // null: no rule holds
    // Gives valueLines two ways to read the 7.1 text, a value as it stands and a value with its
    // sign turned. Both capture by reference and must not outlive this call.
    const ValueSource source{
        [&](const char* key) { return elementrows::valueOf(QString::fromLatin1(key), v71); },
        [&](const char* key) { return elementrows::negated(QString::fromLatin1(key), v71, sep); }};
    QString text = QStringLiteral("\r\n");
    for (const QString& line : valueLines(*kind, source))
        text += line + QStringLiteral("\r\n");
    return text;
}

TableConversion offerMainTable()
{
    TableConversion t;
    t.table = QStringLiteral("Main");
    t.label = QStringLiteral("Main: ");
    t.module = QStringLiteral("offerConvMain");
    t.keys = {QStringLiteral("offerta_Id"), QStringLiteral("modul_id"), QStringLiteral("id")};
    t.skipBlankKey = false;
    t.orderBy = QStringLiteral("offerta_Id, modul_id, id");
    t.read6 = elementrows::mainFields(6);
    t.read7 = elementrows::mainFields(7);
    t.read7_1 = elementrows::mainFields(7.1);
    // Version 8 is written with the fields of 7.1; what changes is the content of variables.
    t.write8 = t.read7_1;
    // The element's own Dist2bottom is carried: dropping it to 0 would lose a stored value.
    t.step6_7 = elementrows::copy(QStringLiteral("Convert6_7"), t.read7,
                                  {{"accessories", {}, QString()}, {"variables", {}, QString()}});
    // Runs on top of the map, whose empty accessories and variables it replaces where the source
    // has something for them.
    t.step6_7.compute = elementrows::fromVersion6;
    t.step7_7_1 = elementrows::copy(QStringLiteral("Convert7__7_1"), t.read7_1);
    t.step7_1_8 = elementrows::copy(QStringLiteral("Convert7_1__8"), t.write8);
    t.step7_1_8.compute = [](RecordAccess& r, ConvertContext& ctx) {
        // The map carried the 7.1 text; an element no rule covers gets an empty one.
        const QString built = version8Variables(r.get(QStringLiteral("typ")).toInt(),
                                                r.get(QStringLiteral("SubTyp")).toInt(),
                                                r.get(QStringLiteral("variables")).toString(), ctx.decimalSeparator);
        // A null QString is replaced by an empty one that is not null, so the field holds a text
        // in either case.
        r.set(QStringLiteral("variables"), built.isNull() ? QStringLiteral("") : built);
    };
    // sourceLookup reads Attrib, which has no entry of its own in offerTables; Modul_propertis,
    // its other source, has one.
    t.alsoReads = {QStringLiteral("Attrib")};
    return t;
}

const QList<TableConversion>& offerTables()
{
    // Built at the first call and shared afterwards. Main reads the module rows through
    // ctx.source, so it does not depend on their own conversion having run.
    static const QList<TableConversion> tables = {offerMainTable(), offerModulePropertisTable(),
                                                  offerOffertaPropertisTable()};
    return tables;
}

}  // namespace vx::converter

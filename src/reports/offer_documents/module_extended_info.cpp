/*
 * Describes a module from its working tables as texts: profiles, glass, kits, sills, insect
 * screens and blinds, the last three with prices. ModuleExtendedInfo makes one Walk, which loads
 * the construction, gathers the ids and keys it names, reads their catalogue and report rows in
 * bulk and then passes over the elements again to append the texts. Both passes must pick elements
 * and build keys by the same conditions, or a step finds no row for its element. A trouble with
 * one add-on sets m_skipped and clears the complete flag, while an exception ends the walk and
 * keeps what was gathered until then.
 */
#include "reports/offer_documents/module_extended_info.h"

#include "model/charge_money.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/report_texts.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "formula/price_scheme.h"
#include "geometry/geometry_context.h"
#include "model/addon_catalogue.h"
#include "model/addon_commands.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/offer_document_parts.h"
#include "reports/offer_documents/scheme_messages.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <stdexcept>

namespace vx::reports {

namespace {

const QString LF = QStringLiteral("\n");

// One catalogue row as the walk reads it.
struct CatalogueRow {
    // The queries fill these five by position and select an empty text for a column their table
    // does not supply.
    QString Id, Catalog, Name, comment, Kit_Name;
};
// Rows by id without letter case; the first row of an id wins.
using CatalogueMap = QHash<QString, CatalogueRow>;

// Used when a row is stored and when it is looked up; doing it on one side only would lose ids
// that differ in letter case.
QString fold(const QString& s) { return s.toCaseFolded(); }

// Null reads as an empty text, so the steps need to test for emptiness only.
QString text(const db::Recordset& rs, int i)
{
    const QVariant v = rs.value(i);
    return v.isNull() ? QString() : v.toString();
}

constexpr qsizetype kChunk = 200;  // bound IN lists of at most this many values
QString marksFor(qsizetype n);

// Reads the rows whose key column is one of keys, in chunks of bound values.
// select names the columns Id, Catalog, Name, comment, Kit_Name in that order.
void readRows(db::Database& d, const QString& select, const QString& keyColumn, const QSet<QString>& keys,
              CatalogueMap& into)
{
    // An empty key set leaves the loop at once and runs no query. With 450 keys there are three
    // queries, for 200, 200 and 50.
    const QStringList all(keys.begin(), keys.end());
    for (qsizetype at = 0; at < all.size(); at += kChunk) {
        const QStringList part = all.mid(at, kChunk);
        const QVariantList params(part.begin(), part.end());
        auto rs = d.openRecordset(select + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" IN (") +
                                      marksFor(part.size()) + u')',
                                  db::RecordsetType::Snapshot, params);
        for (; !rs->eof(); rs->moveNext()) {
            CatalogueRow r{text(*rs, 0), text(*rs, 1), text(*rs, 2), text(*rs, 3), text(*rs, 4)};
            // Kits are looked up by their name and their query gives no Id, so the map key has to
            // follow the column the query searched by.
            const QString key = fold(keyColumn.compare(QLatin1String("Kit_Name"), Qt::CaseInsensitive) == 0
                                         ? r.Kit_Name : r.Id);
            // Holds across calls too: several tables read into one map keep the row of the table
            // read first.
            if (!into.contains(key))
                into.insert(key, r);
        }
    }
}

// The pointer leads into the map and holds only while the map is unchanged. The maps are filled in
// readLookUps, before the steps begin asking.
const CatalogueRow* findRow(const CatalogueMap& m, const QString& id)
{
    const auto it = m.constFind(fold(id));
    return it == m.constEnd() ? nullptr : &it.value();
}

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// Three values give "?, ?, ?". Only the number of marks enters the SQL text; the values themselves
// are bound.
QString marksFor(qsizetype n)
{
    QString marks;
    for (qsizetype i = 0; i < n; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return marks;
}

// An add-on's report row: a0, A2, a3, A5, a10, a12, a18 (Null kept, so a
// missing number can be told).
using ReportRow = std::array<QVariant, 7>;
struct ReportRows {
    QHash<QString, ReportRow> rows;                   // the first row of a key
    QHash<QString, std::pair<double, double>> sums;   // the accessory rows' a8 and a12
};

// The row and accessory-sum queries of one add-on kind, for all its keys at once.
void readReportRows(db::Database& work, const QString& rowTable, const QString& accessoryTable,
                    const QString& keyColumn, const QSet<QString>& keys, ReportRows& into)
{
    const QStringList all(keys.begin(), keys.end());
    for (qsizetype at = 0; at < all.size(); at += kChunk) {
        const QStringList part = all.mid(at, kChunk);
        const QVariantList params(part.begin(), part.end());
        const QString in = QStringLiteral(" IN (") + marksFor(part.size()) + u')';
        // The order by rowid decides which row counts as the first of its key: the one with the
        // lowest rowid.
        auto rs = work.openRecordset(QStringLiteral("SELECT %1, a0, A2, a3, A5, a10, a12, a18 FROM %2 WHERE %1")
                                             .arg(keyColumn, rowTable) + in + QStringLiteral(" ORDER BY rowid"),
                                     db::RecordsetType::Snapshot, params);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = rs->value(0).toString();
            if (into.rows.contains(key))
                continue;
            ReportRow r;
            // Column 0 of the query is the key, so the values start at column 1 and are stored one
            // place lower.
            for (int i = 0; i < 7; ++i)
                r[size_t(i)] = rs->value(i + 1);
            into.rows.insert(key, r);
        }
        // Grouping gives one row for each key that has accessories. A key without any gets no
        // entry, which addOnPrice later reads as two zeros.
        auto sums = work.openRecordset(QStringLiteral("SELECT %1, sum(a8), sum(a12) FROM %2 WHERE %1")
                                               .arg(keyColumn, accessoryTable) + in + QStringLiteral(" GROUP BY %1").arg(keyColumn),
                                       db::RecordsetType::Snapshot, params);
        for (; !sums->eof(); sums->moveNext())
            into.sums.insert(sums->value(0).toString(),
                             {common::ValNum(sums->value(1)), common::ValNum(sums->value(2))});
    }
}

// The columns of Working_table the description reads, in Id order.
void readConstruction(db::Database& work, model::Construction& c)
{
    // The texts and corners are read by position, so the order of the select list and the numbers
    // below have to change together.
    auto rs = work.openRecordset(
        QStringLiteral("SELECT Id, Typ, subtyp, Real_x_up, Real_y_up, Real_x_down, Real_y_down, Up_prof, Down_prof, "
                       "Left_prof, Right_prof, Fill, Variables, exNodes FROM Working_table ORDER BY Id"),
        db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        model::Element e;
        e.Id = rs->value(0).toInt();
        e.Typ = int16_t(rs->value(1).toInt());
        e.subtyp = int16_t(rs->value(2).toInt());
        e.Real_x_up = rs->value(3).toDouble();
        e.Real_y_up = rs->value(4).toDouble();
        e.Real_x_down = rs->value(5).toDouble();
        e.Real_y_down = rs->value(6).toDouble();
        e.Up_prof = text(*rs, 7);
        e.Down_prof = text(*rs, 8);
        e.Left_prof = text(*rs, 9);
        e.Right_prof = text(*rs, 10);
        e.Fill = text(*rs, 11);
        e.Variables = text(*rs, 12);
        e.exNodes = text(*rs, 13);
        c.rows.emplace(e.Id, std::move(e));
    }
}

// A number read from a text as a whole number; one out of range names nothing (0).
int32_t wholeNumber(double v)
{
    // The limit lies below the largest 32-bit value, 2147483647, so the conversion cannot
    // overflow. A text that reads as 1e12 gives 0.
    return std::isfinite(v) && std::abs(v) < 2e9 ? vb::CLng(v) : 0;
}

// Index 3 gives "Sill03" and index 12 gives "Sill12".
QString sillKey(int i) { return QStringLiteral("Sill") + common::PadLeft(2, QString::number(i), QStringLiteral("0")); }

// The correction text "top;bottom;left;right" as numbers; an empty text is
// no correction. Fewer than four parts, or (strict) a part that is no number
// with either separator: nullopt, and why.
std::optional<std::array<double, 4>> corrections(QString text, bool strict, QString* why)
{
    // An empty text becomes four zeros and takes the same path as a written one.
    if (text.isEmpty())
        text = QStringLiteral("0;0;0;0");
    const QStringList parts = text.split(u';');
    if (parts.size() < 4) {
        *why = QStringLiteral("have fewer than four parts");
        return std::nullopt;
    }
    std::array<double, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        const QString& part = parts[qsizetype(i)];
        // With "5;0;x;0" the strict reading refuses the text and names "x", while the loose one
        // leaves that part to ValNum. Parts after the fourth are not looked at.
        if (strict && !common::parseEitherNumber(part)) {
            *why = QStringLiteral("hold \"%1\", which is no number").arg(part);
            return std::nullopt;
        }
        out[i] = common::ValNum(part);
    }
    return out;
}

// The order is tied to the table of kind names in Walk::unpriced, which is indexed by these
// values.
enum class AddOn { Sill, Screen, Blind };

// The kit step needs no catalogue of the add-on commands: only the box of a
// blind's cells is asked of them.
class NoAddOnCatalogue : public model::AddOnCatalogue {
public:
    std::optional<model::KitRow> kit(const QString&) override { return std::nullopt; }
    QList<model::KitRow> kitFamily(const QString&) override { return {}; }
    std::optional<QString> mosquitoVariables(const QString&) override { return std::nullopt; }
    std::optional<QString> blindVariables(const QString&) override { return std::nullopt; }
};

// Holds the state of one description: the construction, the look-up maps and the m_skipped flag.
// The flag is only ever set here, so each description needs a new object.
class Walk {
public:
    // The context is kept by reference and must outlive the walk.
    explicit Walk(const ExtendedInfoContext& ctx) : m_ctx(ctx), m_engineLog(ctx.log) {}

    void run(Modul_Ext_Info& out);

private:
    // The catalogue rows and report rows the construction names, each table read once.
    void readLookUps();
    void profileStep(const model::Element& e, bool beam, Modul_Ext_Info& out);
    void sillStep(const model::Element& e, Modul_Ext_Info& out);
    void kitStep(const model::Element& e, Modul_Ext_Info& out);
    void screenStep(const model::Element& e, Modul_Ext_Info& out);
    void glassStep(const model::Element& e, Modul_Ext_Info& out);
    void blindStep(const model::Element& e, Modul_Ext_Info& out);
    double addOnPrice(AddOn kind, const QString& key, const geometry::OwnPriceInfo& own);
    // An add-on whose amounts cannot be divided into one piece's: shown at 0,
    // and told, since 0 is not its price.
    double unpriced(AddOn kind, const QString& key, const QString& why)
    {
        // Indexed by the AddOn value, so the names must stand in the order of that enum.
        static const char* const kKinds[] = {"sill", "insect screen", "blind"};
        if (m_ctx.log)
            m_ctx.log(model::LogLine{QStringLiteral("Error ModuleExtendedInfo:  - the %1 %2 cannot be priced: %3")
                                         .arg(QLatin1String(kKinds[int(kind)]), key, why),
                                     QString(), 0, true});
        m_skipped = true;
        return 0;
    }
    // An add-on's price as its lists show it: with the offer's correction, to the cent.
    QString priceText(double price) const
    {
        // Only the text carries the correction. The number appended beside it to the price lists
        // of pairs is the uncorrected one.
        return vb::Str(model::corrected(price, m_ctx.PriceCorrPr));
    }
    QString elementKey(const model::Element& e) const
    {
        // Offer 12, module 3 and element 7 give "12/3/7"; a sill adds its own running number
        // behind another slash. The report tables are searched for exactly this text.
        return QString::number(m_ctx.CurOfferId) + u'/' + QString::number(m_ctx.CurModulId) + u'/' +
               QString::number(e.Id);
    }
    QString nameOf(const CatalogueMap& m, const QString& id, const QString& colour) const
    {
        // The id serves as the name when the catalogue has no row or no name for it. A colour is
        // put behind it in brackets, as in "Net(Brown)".
        QString name = id;
        if (const CatalogueRow* r = findRow(m, id.trimmed()); r && !r->Name.isEmpty())
            name = r->Name;
        if (!colour.trimmed().isEmpty())
            name += u'(' + colour.trimmed() + u')';
        return name;
    }
    void skipAddOn(const model::Element& e, const char* what, const QString& why)
    {
        if (m_ctx.log)
            m_ctx.log(model::LogLine{QStringLiteral("Error ModuleExtendedInfo:  - the %1 corrections of element %2 "
                                                    "%3; it is left out")
                                         .arg(QLatin1String(what))
                                         .arg(e.Id)
                                         .arg(why),
                                     QString(), 0, true});
        // Unlike in unpriced, the add-on does not appear in the lists at all, because its size
        // cannot be worked out.
        m_skipped = true;
    }

    const ExtendedInfoContext& m_ctx;
    model::EngineLog m_engineLog;
    model::Construction m_c;
    int m_showIds = 1;
    CatalogueMap m_profiles, m_kits, m_sills, m_screens, m_blinds, m_glass;
    ReportRows m_sillRows, m_screenRows, m_blindRows;
    // Collects every add-on trouble of the walk; run() turns it into complete = false at the end.
    bool m_skipped = false;
};

void Walk::readLookUps()
{
    // Sets are used so that an id named by many elements is asked for once.
    QSet<QString> profiles, kits, sills, screens, blinds, glass;
    QSet<QString> sillKeys, screenKeys, blindKeys;
    bool first = true;
    for (const auto& [id, e] : m_c.rows) {
        if (first) {
            first = false;
            continue;
        }
        if (e.Typ == model::TypFrame) {
            // The first side with a code, in the order up, left, right, down, stands for the whole
            // frame. profileStep uses the same order; a different one would look for a profile
            // that was not read.
            for (const QString* code : {&e.Up_prof, &e.Left_prof, &e.Right_prof, &e.Down_prof})
                if (!code->isEmpty()) {
                    profiles << common::Extract_ID(*code);
                    break;
                }
            if (e.subtyp == model::SubFrame) {
                const common::VarLookup ex = common::VarTable(e.exNodes);
                // k numbers only the filled sills. With Sill00 filled, Sill01 blank and Sill02
                // filled, the keys end in /0 and /1, and sillStep has to count in the same way.
                int k = 0;
                for (int i = 0; i < 1000; ++i) {
                    const auto v = common::VarFind(ex, sillKey(i));
                    if (!v)
                        break;
                    if (isBlank(*v))
                        continue;
                    sills << v->trimmed();
                    sillKeys << elementKey(e) + u'/' + QString::number(k++);
                }
            } else {
                kits << common::Extract_ID(common::VarGet(QStringLiteral("Obkov"), e.Variables));
                screens << common::VarGet(QStringLiteral("Mosquito00"), e.exNodes).trimmed();
                screenKeys << elementKey(e);
            }
        } else if (e.Typ == model::TypBeam && e.subtyp > 20 && e.subtyp <= 26) {
            profiles << common::Extract_ID(e.Up_prof);
        } else if (e.subtyp == model::SubCellPlain) {
            glass << e.Fill;
            blinds << common::VarGet(QStringLiteral("BlindS00"), e.exNodes).trimmed();
            // Added for every plain cell, also one without a blind: a key that matches no report
            // row just yields nothing.
            blindKeys << elementKey(e);
        }
    }
    // Report tables that cannot be read price their add-ons 0 (told once);
    // the module is still described whole.
    auto report = [this](const char* rows, const char* accessories, const char* keyColumn, const QSet<QString>& keys,
                         ReportRows& into) {
        // The failure is caught for each pair of tables, so unreadable sill rows do not cost the
        // screens their prices.
        try {
            readReportRows(m_ctx.workDb, QLatin1String(rows), QLatin1String(accessories), QLatin1String(keyColumn),
                           keys, into);
        } catch (const std::exception& e) {
            // Rows read before the error are dropped, so an add-on is not priced from a row
            // without its accessory sums.
            into = ReportRows{};
            m_skipped = true;
            if (m_ctx.log)
                m_ctx.log(model::LogLine{QStringLiteral("Error ModuleExtendedInfo: ") + QStringLiteral(" - ") +
                                             QString::fromUtf8(e.what()),
                                         QString(), 0, true});
        }
    };
    // Each call names the row table, the accessory table and their key column. Sills use s20,
    // since their key also carries the running number; screens and blinds use s3.
    report("Report15", "Report10", "s20", sillKeys, m_sillRows);
    report("Report13", "Report14", "s3", screenKeys, m_screenRows);
    report("Report11", "Report12", "s3", blindKeys, m_blindRows);
    // Elements without a kit, screen, blind or fill have put an empty text into the sets, and that
    // should not be searched for.
    for (QSet<QString>* s : {&profiles, &kits, &sills, &screens, &blinds, &glass})
        s->remove(QString());
    // Without the catalogue the maps stay empty. Sills, screens and blinds are then listed under
    // their ids, while profiles and kits get no line.
    if (db::Database* cat = m_ctx.catalogDb) {
        // The profile system is one of three tables; the first that holds an id answers.
        for (const char* table : {"frame", "beam", "wing"})
            readRows(*cat, QStringLiteral("SELECT Id, Catalog, '', comment, '' FROM ") + QLatin1String(table),
                     QStringLiteral("Id"), profiles, m_profiles);
        // The Id place is selected empty because readRows files these rows under Kit_Name.
        readRows(*cat, QStringLiteral("SELECT '', Catalog, name, comment, Kit_Name FROM Kits"),
                 QStringLiteral("Kit_Name"), kits, m_kits);
        readRows(*cat, QStringLiteral("SELECT id, '', name, comment, '' FROM Sill"), QStringLiteral("id"), sills,
                 m_sills);
        readRows(*cat, QStringLiteral("SELECT id, '', name, comment, '' FROM Mosquito"), QStringLiteral("id"),
                 screens, m_screens);
        readRows(*cat, QStringLiteral("SELECT id, '', name, comment, '' FROM Blinds"), QStringLiteral("id"),
                 blinds, m_blinds);
    }
    if (db::Database* gl = m_ctx.glazingDb)
        readRows(*gl, QStringLiteral("SELECT Id, '', '', comment, '' FROM gl_packed"), QStringLiteral("Id"), glass,
                 m_glass);
}

void Walk::run(Modul_Ext_Info& out)
{
    readConstruction(m_ctx.workDb, m_c);
    // Tested before the walk, since an empty table would otherwise pass as a module with nothing
    // to describe.
    if (m_c.rows.empty())
        throw std::runtime_error("Working_table has no rows");
    // Only the value 1 puts the ids before the profile texts, and that is also the default when
    // the setting is absent.
    m_showIds = wholeNumber(common::ValNum(m_ctx.settings.GetStatusSetting(QStringLiteral("ShowProfileIDinOffers"), 1)));
    readLookUps();
    bool first = true;
    // The root cell (the first row) is never described.
    for (const auto& [id, e] : m_c.rows) {
        if (first) {
            first = false;
            continue;
        }
        // Frames of subtype SubFrame carry sills; all other frames carry a kit and an insect
        // screen. This must agree with the branches in readLookUps.
        if (e.Typ == model::TypFrame && e.subtyp == model::SubFrame) {
            profileStep(e, false, out);
            sillStep(e, out);
        } else if (e.Typ == model::TypFrame) {
            profileStep(e, false, out);
            kitStep(e, out);
            screenStep(e, out);
        } else if (e.Typ == model::TypBeam && e.subtyp > 20 && e.subtyp <= 26) {
            profileStep(e, true, out);
        } else if (e.subtyp == model::SubCellPlain) {
            glassStep(e, out);
            blindStep(e, out);
        }
    }
    // The flag is only lowered here, so an incomplete state set elsewhere is kept.
    if (m_skipped)
        out.complete = false;
}

void Walk::profileStep(const model::Element& e, bool beam, Modul_Ext_Info& out)
{
    QString code;
    // A beam has its profile in Up_prof alone; a frame is represented by its first side with a
    // code.
    if (beam) {
        code = e.Up_prof;
    } else {
        for (const QString* c : {&e.Up_prof, &e.Left_prof, &e.Right_prof, &e.Down_prof})
            if (!c->isEmpty()) {
                code = *c;
                break;
            }
    }
    // The colour comes first, so a profile missing from the catalogue still gives it.
    const QString colour = common::Extract_Color(code);
    // The first colour found stands for the whole module, and profiles of other colours do not
    // change it.
    if (out.Prof_Color.isEmpty() && !colour.isEmpty())
        out.Prof_Color = colour;
    const QString id = common::Extract_ID(code);
    // The separators on both sides keep id 12 from being found inside ";112;".
    const QString mark = u';' + id + u';';
    if (id.isEmpty() || out.Prof_Ids.contains(mark))
        return;
    // Marked before the look-up, so a profile the catalogue lacks is tried once and then passed
    // over.
    out.Prof_Ids += mark;
    const CatalogueRow* r = findRow(m_profiles, id);
    if (!r)
        return;
    // As with the colour, the first profile that names a catalogue decides for the module.
    if (out.Prof_Catalog.isEmpty() && !r->Catalog.isEmpty())
        out.Prof_Catalog = r->Catalog;
    if (m_showIds == 1)
        out.Prof_List += r->Id + QStringLiteral(" - ");
    out.Prof_List += common::Get_Short_Text(r->comment) + LF;
}

void Walk::sillStep(const model::Element& e, Modul_Ext_Info& out)
{
    const common::VarLookup ex = common::VarTable(e.exNodes);
    int k = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto value = common::VarFind(ex, sillKey(i));
        // The first missing index ends the list; a blank one is passed over.
        if (!value)
            break;
        if (isBlank(*value))
            continue;
        const QString name = nameOf(m_sills, *value, QString());
        // The key takes k and not i, because the report rows are numbered without the blank
        // entries. The empty price info means that a sill has no minimum area.
        const double price = addOnPrice(AddOn::Sill, elementKey(e) + u'/' + QString::number(k), {});
        out.Sill_List += LF + name;
        out.Sill_Price_List += LF + name + QStringLiteral(": ") + priceText(price) + u' ' +
                               m_ctx.CurrencyText;
        out.Sill_Prices.append({name, price});
        ++k;
    }
}

void Walk::kitStep(const model::Element& e, Modul_Ext_Info& out)
{
    const QString code = common::VarGet(QStringLiteral("Obkov"), e.Variables);
    const QString colour = common::Extract_Color(code);
    // Set before the duplicate test and the look-up, so a kit already listed or not in the
    // catalogue can still give the colour.
    if (out.Kit_Color.isEmpty() && !colour.isEmpty())
        out.Kit_Color = colour;
    const QString id = common::Extract_ID(code);
    const QString mark = u';' + id + u';';
    if (id.isEmpty() || out.Kit_Ids.contains(mark))
        return;
    out.Kit_Ids += mark;
    const CatalogueRow* r = findRow(m_kits, id);
    if (!r)
        return;
    // The catalogue (or the family name) says whose kit it is; the kit's own
    // id says which one, so kits of one catalogue stay apart.
    const QString family = !r->Catalog.isEmpty() ? r->Catalog : r->Name;
    // Family "F1" and kit "K2" give "F1 K2". When there is no family, or it equals the kit name
    // apart from letter case, the kit name stands alone and is not doubled.
    const QString label = family.isEmpty() || family.compare(r->Kit_Name, Qt::CaseInsensitive) == 0
                              ? r->Kit_Name
                              : family + u' ' + r->Kit_Name;
    // The label is compared as a whole line, either the first one or one between two line breaks.
    // "K1" is therefore not taken as listed just because "K10" is.
    if (!out.Kit_List.startsWith(label + LF) && !out.Kit_List.contains(LF + label + LF)) {
        out.Kit_List += label;
        const QString comment = common::Get_Short_Text(r->comment);
        if (!comment.isEmpty())
            out.Kit_List += LF + QStringLiteral(" - ") + comment;
    }
    out.Kit_List += LF;
}

void Walk::screenStep(const model::Element& e, Modul_Ext_Info& out)
{
    const QString id = common::VarGet(QStringLiteral("Mosquito00"), e.exNodes);
    if (id.trimmed().isEmpty())
        return;
    const QString colour = common::VarGet(QStringLiteral("Mosquito00AccColor"), e.exNodes);
    const QString max = common::VarGet(QStringLiteral("Mosquito00Max"), e.exNodes);
    // A screen's corrections must be numbers; a blind's that is not counts 0.
    QString why;
    const auto crc = corrections(common::VarGet(QStringLiteral("Mosquito00CrC"), e.exNodes), true, &why);
    // Leaves before anything is appended, so the text list, the price list and the pairs stay in
    // step.
    if (!crc)
        return skipAddOn(e, "insect screen", why);
    const auto& p = *crc;
    // The extent is rounded first and then widened by the corrections: corners at 100 and 900 with
    // 20 on the left and 20 on the right give 840.
    double width = vb::Round(e.Real_x_down - e.Real_x_up) + p[2] + p[3];
    double height = vb::Round(e.Real_y_down - e.Real_y_up) + p[0] + p[1];
    if (!isBlank(max)) {
        // A screen over brother wings reaches the far corner of the one it names.
        const model::Element* far = m_c.find(wholeNumber(common::ValNum(max)));
        // Both measures still start at this element's upper left corner and only the far corner
        // changes. If the named element is not found or its corner is not positive, the element's
        // own size stands.
        if (far && far->Real_x_down > 0 && far->Real_y_down > 0) {
            width = vb::Round(far->Real_x_down - e.Real_x_up) + p[2] + p[3];
            height = vb::Round(far->Real_y_down - e.Real_y_up) + p[0] + p[1];
        }
    }
    // Without an own-price source the default info is used. addOnPrice reads the minimum area from
    // it.
    const geometry::OwnPriceInfo own =
        m_ctx.ownPrices ? m_ctx.ownPrices->IsMosquitoOwnPrice(id, m_engineLog) : geometry::OwnPriceInfo{};
    const QString name = nameOf(m_screens, id, colour);
    const double price = addOnPrice(AddOn::Screen, elementKey(e), own);
    out.Mosq_List += LF + name + QStringLiteral(" - ") + vb::Str(width) + QStringLiteral(" x ") + vb::Str(height);
    // The price list and the pairs share this heading, which differs from the plain list only in
    // having no spaces around the x.
    const QString head = name + QStringLiteral(" - ") + vb::Str(width) + u'x' + vb::Str(height);
    out.Mosq_Price_List += LF + head + QStringLiteral(": ") + priceText(price) + u' ' + m_ctx.CurrencyText;
    out.Mosq_Prices.append({head, price});
}

void Walk::glassStep(const model::Element& e, Modul_Ext_Info& out)
{
    const QString& code = e.Fill;
    const QString mark = u';' + code + u';';
    if (code.isEmpty() || out.Glass_Ids.contains(mark))
        return;
    // Marked before the look-up, so several cells with one filling give one line, and a filling
    // the catalogue lacks is not looked up again.
    out.Glass_Ids += mark;
    const CatalogueRow* r = findRow(m_glass, code);
    if (!r)
        return;
    // Without a comment the id stands alone, so the line does not end in a loose dash.
    if (isBlank(r->comment))
        out.Glass_List += r->Id + LF;
    else
        out.Glass_List += r->Id + QStringLiteral(" - ") + r->comment + LF;
}

void Walk::blindStep(const model::Element& e, Modul_Ext_Info& out)
{
    const QString id = common::VarGet(QStringLiteral("BlindS00"), e.exNodes);
    const QString selection = common::VarGet(QStringLiteral("BlindS00SelStr"), e.exNodes);
    // A blind over several cells is described at the cell its selection lists first.
    if (id.trimmed().isEmpty() || !selection.startsWith(u'(' + QString::number(e.Id) + u')'))
        return;
    const QString colour = common::VarGet(QStringLiteral("BlindS00AccColor"), e.exNodes);
    QString why;
    // Read loosely, so only fewer than four parts leave the blind out.
    const auto crc = corrections(common::VarGet(QStringLiteral("BlindS00CrC"), e.exNodes), false, &why);
    if (!crc)
        return skipAddOn(e, "blind", why);
    const auto& p = *crc;
    // These serve only to construct the command object, from which nothing but the box of the
    // selected cells is taken.
    NoAddOnCatalogue noCatalogue;
    const model::HardwareSettings noSettings;
    model::AddOnCommands commands(m_c, noCatalogue, m_engineLog, noSettings);
    const model::Real_Box box = commands.BlindSMinMaxP(selection);
    // The corrections push each side outwards, so left and top are subtracted while right and
    // bottom are added. A box from 100 to 900 with 20 left and 30 right runs from 80 to 930 and is
    // 850 wide.
    const double left = vb::Round(box.Real_x_up - p[2]);
    const double top = vb::Round(box.Real_y_up - p[0]);
    const double right = vb::Round(box.Real_x_down + p[3]);
    const double bottom = vb::Round(box.Real_y_down + p[1]);
    const geometry::OwnPriceInfo own =
        m_ctx.ownPrices ? m_ctx.ownPrices->IsBlindOwnPrice(id, m_engineLog) : geometry::OwnPriceInfo{};
    const QString name = nameOf(m_blinds, id, colour);
    const double price = addOnPrice(AddOn::Blind, elementKey(e), own);
    const QString width = vb::Str(right - left), height = vb::Str(bottom - top);
    out.Blind_List += LF + name + QStringLiteral(" - ") + width + QStringLiteral(" x ") + height;
    const QString head = name + QStringLiteral(" - ") + width + u'x' + height;
    out.Blind_Price_List += LF + head + QStringLiteral(": ") + priceText(price) + u' ' + m_ctx.CurrencyText;
    out.Blind_Prices.append({head, price});
}

// Finds the price of one piece in one of two ways: a fixed price from the report row, or material
// and scrap put through the offer's price scheme. The result is uncorrected; priceText adds the
// offer's correction for display.
double Walk::addOnPrice(AddOn kind, const QString& key, const geometry::OwnPriceInfo& own)
{
    const ReportRows& report = kind == AddOn::Sill ? m_sillRows : kind == AddOn::Screen ? m_screenRows : m_blindRows;
    const auto found = report.rows.constFind(key);
    // An add-on without a report row costs 0, and this alone does not mark the description as
    // incomplete.
    if (found == report.rows.constEnd())
        return 0;
    const ReportRow& row = found.value();
    auto number = [&row](int i, const char* name) {
        // The index follows the order of ReportRow: a0, A2, a3, A5, a10, a12, a18. A Null throws,
        // and since no step catches it, the walk ends and ModuleExtendedInfo logs it.
        const QVariant& v = row[size_t(i)];
        if (v.isNull())
            throw std::runtime_error(std::string("The report row has no ") + name);
        return v.toDouble();
    };
    // A row with a12 at 1 carries its finished price in a18, so neither the minimum area nor the
    // scheme is applied.
    if (number(5, "a12") == 1)
        return vb::Round(number(6, "a18"), 2);

    // Quantities of this add-on alone: nothing of an earlier one may reach its price.
    pricing::Formula_Vars v;
    double quantity = number(0, "a0");
    // With a minimum of 1.0 an area of 0.6 is priced as 1.0. The flag must be 1 for this, and
    // sills are left out.
    if (kind != AddOn::Sill && own.SmalGlFlag == 1 && own.TextSmalGlass > quantity)
        quantity = own.TextSmalGlass;  // a smaller area is billed as the minimum
    double price = 0, scrap = 0;
    // With a10 at 1 the row holds its own amounts for A2 pieces: an a3 of 200 for 4 pieces gives
    // 50. Otherwise the accessory sums cover all the module's pieces, so 300 for a module count of
    // 2 gives 150. Each divisor is tested for 0 first.
    if (number(4, "a10") == 1) {
        const double count = number(1, "A2");
        if (count == 0)
            return unpriced(kind, key, QStringLiteral("its report row counts 0 pieces"));
        price = number(2, "a3") / count;
        scrap = number(3, "A5") / count;
    } else {
        if (m_ctx.Modul_Count == 0)
            return unpriced(kind, key, QStringLiteral("the module count is 0"));
        // A sum over no rows reads 0.
        const auto sums = report.sums.value(key);
        price = sums.first / m_ctx.Modul_Count;
        scrap = sums.second / m_ctx.Modul_Count;
    }
    // A copy, because the evaluation writes its results into the scheme; the context's own scheme
    // must stay as it is for the next add-on.
    pricing::Price_Scheme scheme = m_ctx.OfferPriceScheme;
    switch (kind) {
    // Each kind fills its own four variables: quantity, number, price and scrap. The number is 1
    // because the amounts were already brought down to one piece.
    case AddOn::Sill:
        v.SILLLT = quantity;
        v.SILLN = 1;
        v.SILL = price;
        v.SILLB = scrap;
        break;
    case AddOn::Screen:
        v.MOSM2 = quantity;
        v.MOSN = 1;
        v.MOS = price;
        v.MOSB = scrap;
        break;
    case AddOn::Blind:
        v.BLINDM2 = quantity;
        v.BLINDN = 1;
        v.BL = price;
        v.BLB = scrap;
        break;
    }
    if (!logSchemeEvaluation(pricing::Calc_TpM(scheme, v, m_ctx.decimalSeparator), m_ctx.langText, m_ctx.log)) {
        // The scheme's values are 0 then; the price says so and the failure is told.
        m_skipped = true;
        return 0;
    }
    // The total is taken from the same category whose variables were filled above, so the two
    // switches have to be changed together.
    switch (kind) {
    case AddOn::Sill: return scheme.Sill.Total;
    case AddOn::Screen: return scheme.Mosq.Total;
    case AddOn::Blind: return scheme.Blind.Total;
    }
    // None of the three kinds gets here; the line gives the function a value on every path.
    return 0;
}

}  // namespace

Modul_Ext_Info ModuleExtendedInfo(const ExtendedInfoContext& ctx)
{
    Modul_Ext_Info out;
    try {
        // The walk writes straight into out, so an exception leaves the texts appended before it,
        // and the caller receives them with complete set to false.
        Walk(ctx).run(out);
    } catch (const std::exception& e) {
        out.complete = false;
        if (ctx.log)
            ctx.log(model::LogLine{QStringLiteral("Error ModuleExtendedInfo: ") + QStringLiteral(" - ") +
                                       QString::fromUtf8(e.what()),
                                   QString(), 0, true});
    }
    return out;
}

// Carries over the descriptions only. The price lists, the id marks and the complete flag stay
// behind, so a caller who needs to know about gaps must ask info itself.
model::ModuleExtendedTexts statinfoTexts(const Modul_Ext_Info& info)
{
    model::ModuleExtendedTexts t;
    t.profileSystem = info.Prof_Catalog;
    t.profileColour = info.Prof_Color;
    t.profileList = info.Prof_List;
    t.glassList = info.Glass_List;
    t.kitList = info.Kit_List;
    t.kitColour = info.Kit_Color;
    t.sillList = info.Sill_List;
    t.blindsList = info.Blind_List;
    t.mosquitoList = info.Mosq_List;
    return t;
}

}  // namespace vx::reports

/*
 * Turns the construction of one module into the rows of the report tables: profiles,
 * reinforcements, glass, blinds, nets, kits, sills and their accessories. Fill_Report_Tables makes
 * a Run, which loads the catalogue, visits the elements in id order and gathers rows, skipped
 * items and counters in memory. An element with bad data is taken back as a whole before the next
 * one starts. At the end the rows and the operations for neighbouring profiles go to the work
 * database in one transaction, and only after its commit does the caller's ReportState advance.
 */
#include "pricing/materials/bill_of_materials.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "geometry/beam_cut.h"
#include "geometry/cut_dimensions.h"
#include "geometry/geometry_context.h"
#include "geometry/frame_geometry.h"
#include "geometry/glass_outline.h"
#include "model/addon_commands.h"
#include "model/edit_context.h"
#include "model/model_log.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "formula/accessory_text.h"
#include "formula/formula.h"
#include "pricing/materials/accessory_entries.h"
#include "pricing/materials/element_lookups.h"
#include "pricing/colour_price/colour_price.h"
#include "pricing/materials/beam_operation.h"
#include "common/kit_lookup.h"
#include "standards/colour_rules.h"

#include <QSet>
#include <cmath>
#include <exception>
#include <optional>

namespace vx::pricing {

using common::ValNum;
using common::VarGet;

namespace {

// The one form in which catalogue ids are stored and looked up: " abc " and "ABC" give the same
// key. Both sides have to go through it, because a map filled with folded keys does not find a raw
// id.
QString fold(const QString& s) { return s.trimmed().toCaseFolded(); }

// A database null becomes an empty text, so the blank checks further on treat a null column and an
// empty one alike.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An accessory's amount in its calculation unit: pieces rounded to one
// decimal, square metres and metres from the formula's millimetres.
double amountInUnit(const QString& unit, double value)
{
    // The unit is compared exactly, case included. An area of 2500000 with "m2" gives 2.5, a
    // length of 1250 with "m" gives 1.25, and a unit other than these three passes the value
    // through unchanged.
    if (unit == QStringLiteral("n"))
        return common::RoundTo(value, 1);
    if (unit == QStringLiteral("m2"))
        return value / 1000000;
    if (unit == QStringLiteral("m"))
        return value / 1000;
    return value;
}

// The columns every accessory row takes from its catalogue item: the unit,
// the amount in it, catalogue, group and the gasket mark.
void setAccessoryColumns(ReportRow& row, const AccessoryItem& acc, double amount)
{
    // Used for the accessory rows of the Report4, 5, 8, 10, 12 and 14 tables. The amount is that
    // of one piece; the number of pieces goes separately into a3, so it must not be multiplied in
    // here.
    row.set(QStringLiteral("s2"), acc.calc_kod_m);
    row.set(QStringLiteral("a0"), amountInUnit(acc.calc_kod_m, amount));
    row.set(QStringLiteral("s8"), acc.Catalog);
    row.set(QStringLiteral("s9"), acc.Group);
    row.set(QStringLiteral("a19"), ValNum(acc.Gasket));
}

}  // namespace

bool setCarCells(BomSettings& settings, double value)
{
    // Written as a negated comparison so that a NaN is refused as well. The upper limit is tested
    // before the conversion, which therefore gets a number that fits 32 bits. A refused value
    // leaves the previous setting in place.
    if (!(value >= 1) || value > 1e9)
        return false;
    settings.CarCells = vb::CLng(value);
    return settings.CarCells >= 1;
}

// Reads the catalogue tables once into maps keyed by fold(), so that the run looks items up in
// memory instead of querying for each entry. Where an id occurs more than once the first row read
// stays, which is why most of the queries name an order. Without a glazing database the packs and
// glasses stay empty and the rest is still usable.
BomCatalogue BomCatalogue::load(db::Database& catalogDb, db::Database* glazingDb)
{
    BomCatalogue cat;
    auto rs = catalogDb.openRecordset(QStringLiteral("SELECT * FROM Accessories ORDER BY Id"),
                                      db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        AccessoryItem a;
        a.Id = textOf(rs->value(QStringLiteral("Id")));
        a.calc_kod_m = textOf(rs->value(QStringLiteral("calc_kod_m")));
        a.Operations = textOf(rs->value(QStringLiteral("Operations")));
        a.Cut_Flag = vb::CInt(ValNum(rs->value(QStringLiteral("Cut_Flag"))));
        a.cuttingang = textOf(rs->value(QStringLiteral("cuttingang")));
        a.Catalog = textOf(rs->value(QStringLiteral("Catalog")));
        a.Group = textOf(rs->value(QStringLiteral("Group")));
        a.Gasket = textOf(rs->value(QStringLiteral("gasket")));
        // The pairing group is no column of its own: it is read out of the key=value text in
        // Variables, and GetGroupPar later looks it up in the Group2 table.
        a.Group2 = VarGet(QStringLiteral("Group2"), textOf(rs->value(QStringLiteral("Variables"))));
        a.Color = textOf(rs->value(QStringLiteral("Color")));
        const QString key = fold(a.Id);
        if (!cat.accessories.contains(key))  // the first in id order, as a search finds it
            cat.accessories.insert(key, a);
    }
    auto groups = catalogDb.openRecordset(QStringLiteral("SELECT id, variables FROM Group2"),
                                          db::RecordsetType::Snapshot);
    for (; !groups->eof(); groups->moveNext()) {
        const QString key = fold(textOf(groups->value(QStringLiteral("id"))));
        // A value outside the 16-bit range counts as 0 instead of overflowing in CInt. Only the
        // value 1 lets pieces of a group be cut in pairs, so such a group is simply not paired.
        const double optim =
            ValNum(VarGet(QStringLiteral("Optim2pc"), textOf(groups->value(QStringLiteral("variables")))));
        if (!cat.groupOptim2pc.contains(key))
            cat.groupOptim2pc.insert(key, std::fabs(optim) < 32767 ? vb::CInt(optim) : int16_t(0));
    }
    auto sills = catalogDb.openRecordset(QStringLiteral("SELECT * FROM Sill ORDER BY id"), db::RecordsetType::Snapshot);
    for (; !sills->eof(); sills->moveNext()) {
        SillItem si;
        si.id = textOf(sills->value(QStringLiteral("id")));
        si.comment = textOf(sills->value(QStringLiteral("comment")));
        si.Sillwidth = textOf(sills->value(QStringLiteral("Sillwidth")));
        si.accessories = textOf(sills->value(QStringLiteral("Accessories")));
        si.Variables = textOf(sills->value(QStringLiteral("variables")));
        if (!cat.sills.contains(fold(si.id)))
            cat.sills.insert(fold(si.id), si);
    }
    // Both tables have the same columns, so one loop fills both maps through the pointer in the
    // pair. The items share the SillItem type with the sills, but their Sillwidth is not read and
    // stays empty.
    for (auto [table, target] : {std::pair{QStringLiteral("Blinds"), &cat.blinds},
                                 std::pair{QStringLiteral("Mosquito"), &cat.nets}}) {
        auto items = catalogDb.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id"),
                                             db::RecordsetType::Snapshot);
        for (; !items->eof(); items->moveNext()) {
            SillItem item;
            item.id = textOf(items->value(QStringLiteral("id")));
            item.comment = textOf(items->value(QStringLiteral("comment")));
            item.accessories = textOf(items->value(QStringLiteral("Accessories")));
            item.Variables = textOf(items->value(QStringLiteral("variables")));
            if (!target->contains(fold(item.id)))
                target->insert(fold(item.id), item);
        }
    }
    auto kits = catalogDb.openRecordset(QStringLiteral("SELECT * FROM Kits ORDER BY Kit_Name"), db::RecordsetType::Snapshot);
    for (; !kits->eof(); kits->moveNext()) {
        KitItem k;
        k.Kit_Name = textOf(kits->value(QStringLiteral("Kit_Name")));
        k.Variables = textOf(kits->value(QStringLiteral("Variables")));
        k.Brak_group = textOf(kits->value(QStringLiteral("Brak_group")));
        k.Catalog = textOf(kits->value(QStringLiteral("Catalog")));
        k.comment = textOf(kits->value(QStringLiteral("comment")));
        if (!cat.kits.contains(fold(k.Kit_Name)))
            cat.kits.insert(fold(k.Kit_Name), k);
    }
    // The row order matters here: kit() takes the first cell that covers a size, so cells have to
    // stay in the order in which they were stored.
    auto cells = catalogDb.openRecordset(QStringLiteral("SELECT * FROM Kit_types ORDER BY rowid"),
                                         db::RecordsetType::Snapshot);
    for (; !cells->eof(); cells->moveNext()) {
        KitCell k;
        // Each limit is kept twice: as text for the size label in the kit row, exactly as the
        // catalogue writes it, and as a number for the comparison with the assembly size.
        k.Lmin_text = textOf(cells->value(QStringLiteral("Lmin"))).trimmed();
        k.Lmax_text = textOf(cells->value(QStringLiteral("Lmax"))).trimmed();
        k.Hmin_text = textOf(cells->value(QStringLiteral("Hmin"))).trimmed();
        k.Hmax_text = textOf(cells->value(QStringLiteral("Hmax"))).trimmed();
        k.Lmin = ValNum(cells->value(QStringLiteral("Lmin")));
        k.Lmax = ValNum(cells->value(QStringLiteral("Lmax")));
        k.Hmin = ValNum(cells->value(QStringLiteral("Hmin")));
        k.Hmax = ValNum(cells->value(QStringLiteral("Hmax")));
        k.Price = textOf(cells->value(QStringLiteral("Price")));
        k.money = textOf(cells->value(QStringLiteral("money")));
        k.Color = textOf(cells->value(QStringLiteral("Color")));
        k.accessories = textOf(cells->value(QStringLiteral("accessories")));
        // Unlike the other maps this one holds a list for each key, because one kit has a cell for
        // each size range. operator[] makes the empty list on the first cell of a kit.
        cat.kitCells[fold(textOf(cells->value(QStringLiteral("Kit_name"))))].append(k);
    }
    // From here on only the glazing tables are read. A caller without that database still gets the
    // complete set of profiles' accessories, sills, blinds, nets and kits.
    if (!glazingDb)
        return cat;
    auto packs = glazingDb->openRecordset(QStringLiteral("SELECT * FROM gl_packed ORDER BY Id"),
                                          db::RecordsetType::Snapshot);
    for (; !packs->eof(); packs->moveNext()) {
        GlassPack p;
        p.Id = textOf(packs->value(QStringLiteral("Id")));
        p.GWidth = textOf(packs->value(QStringLiteral("GWidth")));
        p.comment = textOf(packs->value(QStringLiteral("comment")));
        p.accessories = textOf(packs->value(QStringLiteral("accessories")));
        p.Variables = textOf(packs->value(QStringLiteral("Variables")));
        if (!cat.packs.contains(fold(p.Id)))
            cat.packs.insert(fold(p.Id), p);
    }
    auto glasses = glazingDb->openRecordset(QStringLiteral("SELECT * FROM glasses ORDER BY Id"),
                                            db::RecordsetType::Snapshot);
    for (; !glasses->eof(); glasses->moveNext()) {
        GlassItem g;
        g.Price = textOf(glasses->value(QStringLiteral("Price")));
        g.comment = textOf(glasses->value(QStringLiteral("comment")));
        g.money = textOf(glasses->value(QStringLiteral("money")));
        g.Brak_group = textOf(glasses->value(QStringLiteral("Brak_group")));
        g.f_flag = textOf(glasses->value(QStringLiteral("f_flag")));
        const QString key = fold(textOf(glasses->value(QStringLiteral("Id"))));
        if (!cat.glasses.contains(key))
            cat.glasses.insert(key, g);
    }
    return cat;
}

// Gives the catalogue kept from the previous call while the change stamps of all tables it was
// read from are equal, and loads it anew otherwise. A table that load() starts to read must be
// added to one of the two lists, or a change in it would go unnoticed. The caller receives its own
// copy.
BomCatalogue BomCatalogue::loadCached(db::Database& catalogDb, db::Database* glazingDb)
{
    static const QStringList catalogTables = {QStringLiteral("Accessories"), QStringLiteral("Group2"),
                                              QStringLiteral("Sill"),        QStringLiteral("Blinds"),
                                              QStringLiteral("Mosquito"),    QStringLiteral("Kits"),
                                              QStringLiteral("Kit_types")};
    static const QStringList glazingTables = {QStringLiteral("gl_packed"), QStringLiteral("glasses")};
    struct Kept {
        std::vector<db::TableStamp> stamps;
        BomCatalogue catalogue;
    };
    // One catalogue is kept for each thread, so no lock is needed. There is room for a single
    // entry: a thread that switches back and forth between two catalogue databases loads at each
    // switch.
    thread_local std::optional<Kept> kept;
    // A stamp carries its connection, so another file or a reopened one
    // never matches.
    std::vector<db::TableStamp> stamps = catalogDb.changeStamps(catalogTables);
    // The glazing stamps are joined to the same list, so a change in either database makes the
    // comparison fail.
    if (glazingDb)
        for (db::TableStamp& s : glazingDb->changeStamps(glazingTables))
            stamps.push_back(std::move(s));
    if (kept && kept->stamps == stamps)
        return kept->catalogue;
    // The old entry goes before the load, so a load that throws leaves nothing behind that could
    // match later. The stamps were taken before reading: a change made during the load gives
    // different stamps next time and leads to another load, whereas stamps taken afterwards would
    // hide it.
    kept.reset();
    BomCatalogue cat = load(catalogDb, glazingDb);
    kept = Kept{std::move(stamps), cat};
    return cat;
}

// The pointer leads into the map of this catalogue and is good only while the catalogue lives and
// its accessories are not changed. An unknown id gives a null pointer, which callers must check,
// since they report the missing item themselves.
const AccessoryItem* BomCatalogue::accessory(const QString& id) const
{
    auto it = accessories.constFind(fold(id));
    return it == accessories.constEnd() ? nullptr : &*it;
}

// A blank or unknown group gives 0, so an accessory without a group is not cut in pairs. Callers
// compare the result with 1.
int16_t BomCatalogue::GetGroupPar(const QString& group) const
{
    if (group.isEmpty())
        return 0;
    return groupOptim2pc.value(fold(group), 0);
}

// The four side names stand one after another in the language table: side 1 is text 268 and side 4
// is text 271. The range is checked first, because 267 and the numbers past 271 would fetch some
// other text.
QString LoadHandle_Side(int16_t side, const LangTextFunction& langText)
{
    if (side < 1 || side > 4 || !langText)
        return {};
    return langText(QStringLiteral("Print_Rep"), 267 + side);
}

int16_t HandleSideMark(int16_t handleSide, int16_t sideIndex, int16_t handlePoss, int16_t handleEdit)
{
    // Handle sides are numbered 1 to 4, while the pieces of a frame use the odd indexes 1, 3, 5
    // and 7 for its sides; the even indexes are corners and get no mark. For side 2 the piece with
    // index 3 is marked: with 1 when the position was not edited, or with the position itself, say
    // 450, when it was.
    const bool onSide = (handleSide == 1 && sideIndex == 1) || (handleSide == 2 && sideIndex == 3) ||
                        (handleSide == 3 && sideIndex == 5) || (handleSide == 4 && sideIndex == 7);
    if (!onSide)
        return 0;
    return handleEdit != 0 ? handlePoss : int16_t(1);
}

CartPlace accessoryCartPlace(int32_t N, int32_t K, int32_t P, int32_t D)
{
    // N is the counter after all K copies were counted, so copy P stands K - P places before it.
    // With N = 12 and K = 5 the first copy is number 8 and the fifth is number 12. D goes on to
    // cartPlace as the number of cells.
    return cartPlace(N - (K - P), D);
}

namespace {

// Bad data of one element: logged already, the element's item is skipped.
struct SkipItem {
    // Thrown from any depth below Run::element and caught in Run::run, which logs the item, takes
    // back what the element added and goes on with the next element. Code that can do without the
    // item calls skip() instead and keeps the rows.
    SkippedItem item;
};


// Use_price_flag or Sprav_price_flag of an item's Variables: blankValue for a
// blank key, else its whole number; none for a value that is no number (it
// would read 0 and price the item another way) or out of 16-bit range.
std::optional<int16_t> itemFlag(const QString& key, const QString& variables, int16_t blankValue)
{
    const QString text = VarGet(key, variables).trimmed();
    if (text.isEmpty())
        return blankValue;
    const std::optional<double> v = common::parseEitherNumber(text);
    // Both the unreadable and the too large value give no result, so the caller can tell them from
    // a flag that really is 0.
    if (!v || std::fabs(*v) > 32767)
        return std::nullopt;
    return vb::CInt(*v);
}

// What frameOrWing remembers of one piece until all eight are done, since the steel rows are
// written after the loop. hasRow says that the piece got a profile row; it can be true with an
// empty id, which means a profile without reinforcement.
struct PieceReinforcement {
    bool hasRow = false;
    QString id;
    double length = 0;
    Formula_Vars vars;  // the record as the piece's own row left it
};

// The state of a single pass over one module. It keeps references to the context and the caller's
// ReportState, so both must outlive it. Everything it produces stays in its own members until
// run() writes it out: m_rows holds the rows, m_pendingOperations the lines for stored neighbours,
// m_skipped what was left out, and m_work the counters. m_vars is the record that formulas read;
// the sections of one element change it in turn, so the order in which they run matters.
class Run {
public:
    Run(const BomContext& ctx, ReportState& state, bool perPiece)
        : m_ctx(ctx), m_state(state), m_perPiece(perPiece),
          m_moduleVars(ctx.geometry ? LoadF_Arg1(ctx.geometry->totals) : Formula_Vars{}), m_vars(m_moduleVars)
    {
        // The start of every row key: offer 12 and module 3 give "12/3". An element adds its id
        // and a piece its number, so the left side of element 5 is "12/3/5/1".
        m_moduleKey = QString::number(ctx.CurOfferId) + u'/' + QString::number(ctx.CurModulId);
    }

    BomResult run();

private:
    void element(const model::Element& e);
    void frameOrWing(const model::Element& e);
    void beam(const model::Element& e);
    void elementAccessories(const model::Element& e);
    void cell(const model::Element& e);
    void sills(const model::Element& e);
    void kit(const model::Element& e);
    void blindOrNet(const model::Element& e, bool blind);
    // The handle position found on one leaf of a brother group, kept for the next leaf of the same
    // group. These two deliberately survive from element to element, unlike m_vars; the group
    // number shows whether the position still applies, and -1 matches no group yet.
    double m_carriedHandle = 0;
    int32_t m_carriedGroup = -1;
    QString resolveAccessoryText(const model::Element& e, const QString& text, const char* name);
    void AddAccessoryReportRow(const QString& accessoryId, const model::Element& e, bool rectangular,
                               double amount, double quantity, int32_t pieceNumber, int32_t copy,
                               int32_t pairNumber);
    QString resolveOperations(const model::Element& e, const Formula_Vars& vars, int32_t elementId);
    QString sideOperations(const model::Element& e, const QString& resolved, int idx, const geometry::FrameDim& d);
    void elementOperations(const model::Element& e);
    void setBeamOperation(int32_t neighbourId, int32_t subtyp, const QString& line, const QString& side);
    QStringList operationFields(const QString& line, int32_t elementId) const;
    std::optional<double> positionValue(const model::Element& e, const QString& line, const QString& formula,
                                        const Formula_Vars& vars);
    QSet<QString> m_toldPositions;  // element id and line of each faulty position told
    // A number of an element's key=value text; a text that is no number
    // reads 0 but is told, once for the element, key and text.
    double elementNumber(const QString& key, const QString& text, int32_t elementId)
    {
        // The line feeds keep the three parts apart, so that different combinations do not give
        // the same string. The text itself is part of the key: another value under the same name
        // is told again.
        const QString told = QString::number(elementId) + u'\n' + key.toCaseFolded() + u'\n' + VarGet(key, text);
        if (!m_ctx.geometry || m_toldNumbers.contains(told))
            return ValNum(VarGet(key, text));
        m_toldNumbers.insert(told);
        return geometry::variableNumber(text, key, elementId, *m_ctx.geometry);
    }
    // The same as a 16-bit value; a value out of range is bad data of the element.
    int16_t intVar(const QString& key, const QString& text, int32_t elementId)
    {
        const double v = elementNumber(key, text, elementId);
        // The negated form also refuses a NaN. Throwing takes the whole element out of the list,
        // so callers can use the value without a check of their own.
        if (!(std::fabs(v) <= 32767.5))
            throw SkipItem{{elementId, 0, key}};
        return vb::CInt(v);
    }
    // A number of a catalogue item's field, the same way: told once a run
    // for the item, field and text, under the element that reads it.
    double catalogueNumber(const QString& field, const QString& text, const QString& item, int32_t elementId)
    {
        const double v = ValNum(text);
        // ValNum gives 0 both for a real zero and for a text it cannot read. "0" and a blank text
        // are accepted silently; only a text such as "abc", which parseEitherNumber refuses too,
        // is told.
        if (v != 0 || text.trimmed().isEmpty() || common::parseEitherNumber(text))
            return v;
        const QString told = field + u'\n' + fold(item) + u'\n' + text;
        if (!m_toldNumbers.contains(told)) {
            m_toldNumbers.insert(told);
            m_ctx.log->error(lang(QStringLiteral("Calc"), 9) + field + u'=' + text + u' ' + item,
                             QString::number(elementId));
        }
        return v;
    }
    QSet<QString> m_toldNumbers;
    // Numbers inside machining lines and memos are texts, written with the decimal separator of
    // the context, not with that of the C++ locale.
    QString num(double v) const { return vb::Str(v, m_ctx.decimalSeparator); }
    // Only records the item for the result; the message to the log is the caller's part, and so is
    // the continue or return that leaves the item out.
    void skip(int32_t elementId, int32_t code, const QString& item) { m_skipped.append({elementId, code, item}); }
    // Use_price_flag and Sprav_price_flag of a kit or sill; when either is
    // no whole number the item is told, skipped, and none is returned.
    struct ItemFlags {
        // The two flags as checked 16-bit numbers. In the accessory rows they appear inverted: a
        // flag of 1 is written as 0 and any other value as 1.
        int16_t price = 0, spec = 0;
    };
    std::optional<ItemFlags> itemFlags(const QString& variables, int16_t specBlank, const QString& item,
                                       int32_t elementId, const QString& elementText)
    {
        // A blank Use_price_flag means 1. The meaning of a blank Sprav_price_flag depends on the
        // item, so the caller passes it: kit() gives 1 and sills() gives 0.
        const std::optional<int16_t> pf = itemFlag(QStringLiteral("Use_price_flag"), variables, 1);
        const std::optional<int16_t> sf = itemFlag(QStringLiteral("Sprav_price_flag"), variables, specBlank);
        if (pf && sf)
            return ItemFlags{*pf, *sf};
        m_ctx.log->message(QStringLiteral("Fill_Report_Tables: the price flags are no whole numbers: ") + item, 0,
                           elementText);
        skip(elementId, 0, item);
        return std::nullopt;
    }
    QString lang(const QString& form, int id) const
    {
        // Without a geometry context there are no language texts, and messages and names are then
        // built from the remaining parts.
        return m_ctx.geometry ? m_ctx.geometry->text(form, id) : QString();
    }

    const BomContext& m_ctx;
    ReportState& m_state;
    bool m_perPiece;
    ReportState m_work;  // the counters as this run advances them
    // The module's record, from which every element starts: nothing one
    // element sets (a colour, a handle position, a width) reaches the next.
    const Formula_Vars m_moduleVars;
    Formula_Vars m_vars;
    BomCatalogue m_cat;
    // Set once in run() from the first element. Only then are cart places and pair numbers given
    // to pieces.
    bool m_rectangular = false;
    QString m_moduleKey;
    QList<ReportRow> m_rows;
    QList<SkippedItem> m_skipped;
    // Operations for rows of earlier runs, applied before this run's rows go in.
    struct PendingOperation {
        QString key;
        int32_t subtyp;
        QString line;
        QString side;
    };
    QList<PendingOperation> m_pendingOperations;
    // m0 texts of earlier rows before an operation was appended, so that a
    // skipped element leaves no trace.
    QList<QPair<int, QVariant>> m_m0Undo;
    // Takes back what one element added, using the list sizes noted before it started. Row indexes
    // stay valid for this because rows are only appended at the end or cut off there.
    void dropElement(int rowsBefore, int pendingBefore, int undoBefore)
    {
        // Goes from the newest change to the oldest. One row can have been changed several times
        // by the same element: if its text went from A to B to C, restoring B and then A ends with
        // A, while the other direction would leave B. Rows of the element itself are passed over,
        // as they are erased below.
        for (int i = int(m_m0Undo.size()) - 1; i >= undoBefore; --i)
            if (m_m0Undo[i].first < rowsBefore) {
                ReportRow& row = m_rows[m_m0Undo[i].first];
                // An invalid value means that the row had no m0 column at all. The column is then
                // removed instead of being set to an empty text, so the row is again exactly as it
                // was.
                if (m_m0Undo[i].second.isValid())
                    row.set(QStringLiteral("m0"), m_m0Undo[i].second);
                else
                    row.columns.removeIf([](const auto& c) { return c.first == QStringLiteral("m0"); });
            }
        m_m0Undo.erase(m_m0Undo.begin() + undoBefore, m_m0Undo.end());
        m_rows.erase(m_rows.begin() + rowsBefore, m_rows.end());
        m_pendingOperations.erase(m_pendingOperations.begin() + pendingBefore, m_pendingOperations.end());
    }

    // Left for the later sections of the same element.
    double m_assemblyWidth = 0, m_assemblyHeight = 0;
    // The net named by a wing, read in frameOrWing and used by blindOrNet at the end of the same
    // element. It is emptied at each element, so other elements have no net.
    QString m_mosquitoId;
};

// Works in three stages: load the catalogue, let each element add its rows in memory, then write
// everything in one transaction. A failure in the first or last stage is logged and returned with
// ok left unset; a faulty element in the middle stage is only listed in skipped, and the run can
// still succeed. Callers therefore have to look at skipped as well as ok.
BomResult Run::run()
{
    BomResult result;
    model::EngineLog& log = *m_ctx.log;
    // The run counts on a copy. The caller's counters are replaced only after the commit, so a
    // failed run can be repeated and gives the same cart places and pair numbers.
    m_work = m_state;
    try {
        m_cat = BomCatalogue::loadCached(*m_ctx.catalogDb, m_ctx.glazingDb);
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error Fill_Report_Tables: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        result.vars = m_vars;
        return result;
    }

    const model::Construction& c = *m_ctx.construction;
    if (!c.rows.empty()) {
        // The rows are ordered by id, so this is the lowest one. The module counts as rectangular
        // when that is element 1 and none of its four corners carries a command; any other module
        // gets no cart places.
        const model::Element& first = c.rows.begin()->second;
        m_rectangular = first.Id == 1 && first.corner[model::UpLeft].command == 0 &&
                        first.corner[model::UpRight].command == 0 &&
                        first.corner[model::DownLeft].command == 0 &&
                        first.corner[model::DownRight].command == 0;
    }

    for (const auto& [id, e] : c.rows) {
        if (!e.Out_open_flag)
            continue;
        // Marks of where this element begins in each list, and the counters at that moment.
        // Together they are all that is needed to undo it, so a new list filled by elements needs
        // a mark here and a line in dropElement.
        const int rowsBefore = int(m_rows.size());
        const int pendingBefore = int(m_pendingOperations.size());
        const int undoBefore = int(m_m0Undo.size());
        const ReportState countersBefore = m_work;
        try {
            element(e);
        } catch (const SkipItem& s) {
            // The element's rows so far would be a partial set: drop them.
            dropElement(rowsBefore, pendingBefore, undoBefore);
            // Without this the dropped element would have used up cart places and pair numbers,
            // leaving gaps before the next element.
            m_work = countersBefore;
            log.message(QStringLiteral("Fill_Report_Tables: ") + s.item.item, s.item.code,
                        QString::number(e.Id));
            m_skipped.append(s.item);
        } catch (const vb::OverflowError&) {
            dropElement(rowsBefore, pendingBefore, undoBefore);
            m_work = countersBefore;
            log.error(QStringLiteral("Error Fill_Report_Tables: ") + QStringLiteral(" - overflow"),
                      QString::number(e.Id));
            skip(e.Id, 0, QStringLiteral("overflow"));
        }
    }

    try {
        auto tx = m_ctx.workDb->transaction();
        // The queue is applied while the table holds only rows from before this run; the rows of
        // this run already carry their lines in memory. SetBeamOperation reports failure by its
        // return value, so it is turned into an exception here to leave the block without a
        // commit.
        for (const PendingOperation& op : m_pendingOperations)
            if (!production::SetBeamOperation(*m_ctx.workDb, op.key, op.subtyp, op.line, op.side, log))
                throw std::runtime_error("SetBeamOperation");
        writeReportRows(*m_ctx.workDb, m_rows);
        // Pricing is optional. It runs inside the transaction because it needs the rows just
        // written, and its failure takes them back too.
        if (m_ctx.pricing)
            m_ctx.pricing->CalckFunctionsFillREport(*m_ctx.workDb);
        tx.commit();
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error Fill_Report_Tables: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        result.skipped = m_skipped;
        result.vars = m_vars;
        return result;  // rows rolled back, the caller's counters untouched
    }
    // Reached only after the commit, so the counters and the stored rows move forward together.
    m_state = m_work;
    result.ok = true;
    result.rowsWritten = int(m_rows.size());
    result.skipped = m_skipped;
    result.vars = m_vars;
    return result;
}

void Run::element(const model::Element& e)
{
    // The sections below share this record and change it as they go. The order is therefore part
    // of the result: elementAccessories sees the element's own size, while kit() later replaces L,
    // H, P and S by those of the rounded assembly.
    m_vars = m_moduleVars;
    // Emptied before the dispatch, because only frameOrWing fills it and only for wings.
    m_mosquitoId.clear();
    if (e.Typ == model::TypFrame)
        frameOrWing(e);
    else if (e.Typ == model::TypBeam)
        beam(e);
    else
        cell(e);
    if (e.Typ == model::TypCell && e.subtyp == model::SubCellPlain)
        blindOrNet(e, true);
    if (e.Typ == model::TypFrame || e.Typ == model::TypBeam ||
        (e.Typ == model::TypCell && e.subtyp == model::SubCellPlain))
        elementAccessories(e);
    // Must come after frameOrWing in the same element, which computes the assembly size that
    // selects the kit cell. Sills follow for the outer frame only.
    if (e.Typ == model::TypFrame)
        kit(e);
    if (e.Typ == model::TypFrame && e.subtyp == model::SubFrame)
        sills(e);
    // Called for every element, but without an id in m_mosquitoId it returns at once, so in effect
    // it serves wings.
    blindOrNet(e, false);
    // Kits, blinds, element accessories, kits, sills and nets: their
    // sections are not part of this run yet.
}

// The eight positions of a frame or wing: a15 number, language text of the
// name, and the side whose cut length goes to a16 (with the one taken when
// that side is absent).
struct PositionInfo {
    int16_t number;
    int text;
    int perpendicular;   // -1: a corner
    int perpendicular2;
};
// Indexed like the pieces of the cut dimensions. The number equals the index except for the first
// corner, which has index 0 and number 8. Left, index 1, takes the cut length of piece 3 as its
// perpendicular, or that of piece 7 when piece 3 is absent.
constexpr PositionInfo kPositions[8] = {
    {8, 82, -1, -1}, {1, 83, 3, 7}, {2, 84, -1, -1}, {3, 85, 1, 5},
    {4, 86, -1, -1}, {5, 87, 3, 7}, {6, 88, -1, -1}, {7, 89, 1, 5},
};

// Writes a Report1 row for each present piece of a frame or wing, then the machining lines for its
// neighbours, then the Report4 rows of its reinforcements. In per-piece mode this repeats for each
// of the module's copies. At the end it leaves the assembly size for kit(). Invalid cut
// dimensions, flags out of range and faulty machining texts throw SkipItem, so none of these
// pieces remains.
void Run::frameOrWing(const model::Element& e)
{
    geometry::GeometryContext& geo = *m_ctx.geometry;
    const bool frame = e.subtyp == model::SubFrame;
    if (frame) {
        // OPEN is a text in the record: "0" for the frame and "1" for a wing. Beams and cells take
        // it from their InWing value instead.
        m_vars.OPEN = QStringLiteral("0");
    } else {
        m_mosquitoId = VarGet(QStringLiteral("Mosquito00"), e.exNodes);
        m_vars.OPEN = QStringLiteral("1");
    }
    // Sizes are in millimetres, and so are the perimeter and, squared, the area: 1000 by 1200
    // gives P = 4400 and S = 1200000. amountInUnit brings formula results to metres later.
    const double L = e.Real_x_down - e.Real_x_up;
    const double H = e.Real_y_down - e.Real_y_up;
    m_vars.L = L;
    m_vars.H = H;
    m_vars.P = (H + L) * 2;
    m_vars.S = H * L;

    const geometry::FrameDims dims = geometry::Fill_Frame_Dim(*m_ctx.construction, e.Id, geo);
    if (!dims.valid)  // logged by the cut dimensions; no piece of it may reach a saw
        throw SkipItem{{e.Id, 0, QStringLiteral("cut dimensions")}};

    // These are read before any row is made. A number out of 16-bit range throws here and removes
    // the element, not just its handle.
    const int16_t handleSide = intVar(QStringLiteral("Handle_Side"), e.Variables, e.Id);
    const int16_t handleFlag = intVar(QStringLiteral("Handle_Flag"), e.Variables, e.Id);
    const int16_t handleEdit = intVar(QStringLiteral("Handle_Edit"), e.Variables, e.Id);
    const int16_t handlePoss = intVar(QStringLiteral("Handle_Poss"), e.Variables, e.Id);
    const double pl = elementNumber(frame ? QStringLiteral("Pl_frame") : QStringLiteral("Pl_wing"), e.Variables, e.Id);
    const double plMedial = elementNumber(
        frame ? QStringLiteral("Pl_frame_medial_result") : QStringLiteral("Pl_wing_medial_result"), e.Variables, e.Id);
    const double opening = elementNumber(QStringLiteral("opening"), e.Variables, e.Id);
    const QString reinforcement = VarGet(QStringLiteral("Reinforcement"), e.Variables);
    const QString reinforcementColor = VarGet(QStringLiteral("ReinforcementColor"), e.Variables);
    // Only an element with a reinforcement has a correction.
    const bool hasReinforcement =
        !reinforcement.trimmed().isEmpty() || !reinforcementColor.trimmed().isEmpty();
    // Doubled because the correction applies at both ends of the bar. The memo line ReinfCorr
    // shows this doubled value too.
    const double reinfCorr = hasReinforcement ? 2 * elementNumber(QStringLiteral("ReinfCorr"), e.Variables, e.Id) : 0;
    const QString elementKey = m_moduleKey + u'/' + QString::number(e.Id);

    // Pair numbers of the sides: Left and Right with the same code and cut
    // length, and Down and Up likewise.
    const auto& p = dims.piece;
    // All four comparisons must hold together: if only Down and Up differ, Left and Right are not
    // paired either. Lengths are compared exactly, without a tolerance.
    const bool pairable =
        p[geometry::PieceLeft].Profile == p[geometry::PieceRight].Profile &&
        p[geometry::PieceLeft].Cut_Length == p[geometry::PieceRight].Cut_Length &&
        p[geometry::PieceDown].Profile == p[geometry::PieceUp].Profile &&
        p[geometry::PieceDown].Cut_Length == p[geometry::PieceUp].Cut_Length;

    double sumDownUp = 0, sumLeftRight = 0;
    const int32_t K = m_ctx.Modul_Count;
    // Per piece, the loop makes one set of rows for each copy, with a quantity of 1. Otherwise it
    // runs once, with piece equal to K, and each row carries the quantity K. For K = 3 that is
    // three rows of 1 against one row of 3.
    for (int32_t piece = m_perPiece ? 1 : K; piece <= K; ++piece) {
        int32_t n = 0;
        // The counters live in m_work and go on across elements and runs. Frames and wings are
        // counted apart, one step for each pass of the loop.
        if (m_rectangular) {
            int32_t& counter = m_work.CartCounters[frame ? CartFrames : CartWings];
            counter += 1;
            n = counter;
        }
        // Two numbers are reserved for each pass whether or not a piece uses them. The first
        // belongs to Down and Up, the second to Left and Right, so both sides of a couple get the
        // same number although they are handled at different times.
        const int32_t firstPair = m_work.PairCounter + 1;
        const int32_t secondPair = m_work.PairCounter + 2;
        m_work.PairCounter = secondPair;
        // Started anew on each pass, so that after the loop they hold the widths of one copy and
        // not those of all copies together.
        sumDownUp = sumLeftRight = 0;
        std::array<PieceReinforcement, 8> reinf;

        for (int idx = 0; idx < 8; ++idx) {
            const geometry::FrameDim& d = p[idx];
            const PositionInfo& pos = kPositions[idx];
            if (!d.Present || d.Profile.trimmed().isEmpty())
                continue;
            const geometry::ProfileRec prof = geo.findProfile(d.Profile);
            if (prof.Id.isEmpty()) {  // not in the catalogue; logged by the look-up
                // The profile is missing on every pass, but it is recorded on the first one only,
                // so a module of five copies does not list it five times.
                if (piece == (m_perPiece ? 1 : K))
                    skip(e.Id, 0, d.Profile.trimmed());
                continue;
            }
            // A profile without a positive width gives no row and no reinforcement. The negated
            // comparison also catches a NaN.
            if (!(prof.Dim_in + prof.Dim_out > 0))
                continue;
            const double W = prof.Dim_in + prof.Dim_out;
            m_vars.W = W;
            m_vars.OPPRPERO = prof.Dim_out;

            ReportRow row;
            row.table = QStringLiteral("Report1");
            row.set(QStringLiteral("s0"), d.Profile);
            // A profile without a catalogue name leaves the one from the piece before it, or from
            // the module record, for the formulas that follow.
            if (!prof.Catalog.isEmpty())
                m_vars.CATALOGUE = prof.Catalog;
            m_vars.COLOR = common::Extract_Color(d.Profile);
            // The article's code and name, as on a beam's row: the lists
            // read them there, and only a raw material found replaces them.
            if (m_ctx.settings.UseRawMaterials) {
                row.set(QStringLiteral("s10"), d.Profile);
                row.set(QStringLiteral("s11"), prof.comment);
            }
            row.set(QStringLiteral("s2"), d.Command);
            const QString position =
                QString(QString::number(e.Id) + u'/' + lang(QStringLiteral("Main_form"), pos.text).trimmed()).trimmed();
            row.set(QStringLiteral("s3"), QString(m_moduleKey + u'/' + position));
            row.set(QStringLiteral("s14"), m_moduleKey);
            // Lengths are computed in millimetres and stored in metres.
            row.set(QStringLiteral("a0"), d.Cut_Length / 1000);
            row.set(QStringLiteral("a1"), d.Angle1);
            row.set(QStringLiteral("a2"), d.Angle2);
            row.set(QStringLiteral("a3"), d.Arc_Angle);
            row.set(QStringLiteral("a4"), d.Radius);
            row.set(QStringLiteral("a5"), m_perPiece ? 1 : K);
            row.set(QStringLiteral("s1"), prof.comment);
            row.set(QStringLiteral("s8"), prof.Catalog);
            row.set(QStringLiteral("s9"), prof.Group);
            // A second length, with the medial allowance in place of the full one: a cut length of
            // 1200 with pl = 6 and a medial value of 5 gives 1199 mm, stored as 1.199.
            row.set(QStringLiteral("a14"), (d.Cut_Length - pl + plMedial) / 1000);
            row.set(QStringLiteral("a15"), pos.number);
            row.set(QStringLiteral("s15"), QString(elementKey + u'/' + QString::number(pos.number)));
            if (pos.perpendicular >= 0) {
                // Only the first choice is tested for presence; the opposite side is taken as it
                // is when that one is missing.
                const geometry::FrameDim& side =
                    p[pos.perpendicular].Present ? p[pos.perpendicular] : p[pos.perpendicular2];
                row.set(QStringLiteral("a16"), side.Cut_Length / 1000);
            }
            // Shaped modules get no cart columns at all. The place follows from the running number
            // n, so all pieces of the same copy share one cart and slot and can be found together.
            if (m_rectangular) {
                const CartPlace place = cartPlace(n, m_ctx.settings.CarCells);
                row.set(QStringLiteral("a20"), frame ? 0 : 1);
                row.set(QStringLiteral("a21"), place.cart);
                row.set(QStringLiteral("a22"), place.slot);
                // A pair number is written only for sides whose profile allows cutting in pairs
                // and only if both couples match; corners have no perpendicular and are excluded
                // by it.
                if (prof.Optim2pc == 1 && pos.perpendicular >= 0 && pairable)
                    row.set(QStringLiteral("a23"),
                            (idx == geometry::PieceLeft || idx == geometry::PieceRight) ? secondPair : firstPair);
            }
            row.set(QStringLiteral("a17"), opening);
            // The row keeps the full number in a17, while the 16-bit field of the record falls
            // back to 0 when the number does not fit.
            m_vars.OPENING = std::fabs(opening) <= 32767.5 ? vb::CInt(opening) : int16_t(0);
            // The piece index decides whether this row is the side with the handle; without the
            // handle flag the column is 0.
            row.set(QStringLiteral("a18"),
                    handleFlag == 1 ? HandleSideMark(handleSide, int16_t(idx), handlePoss, handleEdit) : 0);
            row.set(QStringLiteral("a19"), prof.Gasket);
            row.set(QStringLiteral("a25"), m_ctx.Modul_Robot);

            // Machining data: the side's operations and the piece's memo.
            const QString resolved = resolveOperations(e, m_vars, e.Id);
            const QString ops = sideOperations(e, resolved, idx, d);
            if (!ops.isEmpty())
                row.set(QStringLiteral("m0"), ops);
            QString memo;
            // Each side stores the two coordinates along its own direction. Corners have none, so
            // their memo begins with an empty line.
            switch (idx) {
            case geometry::PieceLeft:
                memo = QStringLiteral("Left_Y1=") + num(d.Left_Y1) + QStringLiteral("\r\nLeft_Y2=") + num(d.Left_Y2);
                break;
            case geometry::PieceDown:
                memo = QStringLiteral("Down_X1=") + num(d.Down_X1) + QStringLiteral("\r\nDown_X2=") + num(d.Down_X2);
                break;
            case geometry::PieceRight:
                memo = QStringLiteral("Right_Y1=") + num(d.Right_Y1) + QStringLiteral("\r\nRight_Y2=") + num(d.Right_Y2);
                break;
            case geometry::PieceUp:
                memo = QStringLiteral("Up_X1=") + num(d.Up_X1) + QStringLiteral("\r\nUp_X2=") + num(d.Up_X2);
                break;
            default:
                break;
            }
            // Written as key=value lines. FrameWidth and FrameHeight are those of the whole
            // element, while W and OpPrPero belong to this piece, because the record was set from
            // its profile above.
            const QStringList memoLines = {
                QStringLiteral("Pl_a1=") + num(d.Pl_a1),
                QStringLiteral("Pl_a2=") + num(d.Pl_a2),
                QStringLiteral("framePrPos=") + QString::number(idx),
                QStringLiteral("Lenght=") + num(d.Cut_Length),
                QStringLiteral("Original_Lenght=") + num(d.Base_Length),
                QStringLiteral("SubTyp=") + QString::number(e.subtyp),
                QStringLiteral("FrameWidth=") + num(m_vars.L),
                QStringLiteral("FrameHeight=") + num(m_vars.H),
                QStringLiteral("W=") + num(m_vars.W),
                QStringLiteral("OpPrPero=") + num(m_vars.OPPRPERO),
                QStringLiteral("ReinfCorr=") + num(reinfCorr),
            };
            memo += QStringLiteral("\r\n") + memoLines.join(QStringLiteral("\r\n"));
            row.set(QStringLiteral("m1"), memo);
            m_rows.append(row);

            // The reinforcement of this piece, from its own row.
            QString rid = reinforcement;
            // The coloured reinforcement is used only if the piece itself has a colour and such a
            // reinforcement is named; otherwise the plain one stays. The choice is made for each
            // piece, so sides of different colour can carry different steel.
            if (!m_vars.COLOR.trimmed().isEmpty() && !reinforcementColor.trimmed().isEmpty())
                rid = reinforcementColor;
            if (!rid.trimmed().isEmpty()) {
                const double corr = reinfCorr;
                // An angle of 0 stands for an end without a stored angle and is treated as a 45
                // degree mitre. It also keeps the tangent below from being zero.
                const double a1 = d.Angle1 == 0 ? 45 : d.Angle1;
                const double a2 = d.Angle2 == 0 ? 45 : d.Angle2;
                // The steel ends where the mitre begins, so each end loses W / tan(angle),
                // rounded. With W = 70, both ends at 45 degrees, a base length of 1200 and a
                // doubled correction of 10, it is 1200 - 70 - 70 - 10 = 1050. At 90 degrees the
                // cut is practically 0.
                const double cut1 = vb::Round(W / std::tan(a1 * 3.14159265 / 180));
                const double cut2 = vb::Round(W / std::tan(a2 * 3.14159265 / 180));
                // The record is copied here because the next piece overwrites its width, colour
                // and catalogue, and the steel row is written only after all eight pieces.
                reinf[idx] = {true, rid, d.Base_Length - cut1 - cut2 - corr, m_vars};
            } else {
                reinf[idx] = {true, QString(), 0, {}};
            }
            // Down and Up reduce the height of the assembly, Left and Right its width; corner
            // pieces count in neither.
            if (idx == geometry::PieceDown || idx == geometry::PieceUp)
                sumDownUp += prof.Dim_out;
            if (idx == geometry::PieceLeft || idx == geometry::PieceRight)
                sumLeftRight += prof.Dim_out;
        }

        // Runs on every pass. A line that already stands on a neighbour's row is not added twice,
        // so the repetition does not multiply operations.
        elementOperations(e);

        // The counter already stands at this piece, so its reinforcement is
        // placed as the module's last copy: the piece's own cart and slot.
        const int32_t copy = K;
        // Each steel row is evaluated with its own piece's values (width,
        // colour, catalogue); the record goes on as the last piece left it.
        const auto addSteel = [&](int idx, bool rectangular, int32_t pieceNumber, int32_t pair) {
            // The piece's own record is put in place for the call and the previous one restored
            // after it. OPACCESSNN is the exception: AddAccessoryReportRow sets it to the length
            // of the steel, and that value is carried over.
            Formula_Vars after = m_vars;
            m_vars = reinf[idx].vars;
            AddAccessoryReportRow(reinf[idx].id, e, rectangular, reinf[idx].length, 1, pieceNumber, copy, pair);
            after.OPACCESSNN = m_vars.OPACCESSNN;
            m_vars = after;
        };
        if (!m_rectangular) {
            // Keyed by the position index, as the plan and the saw read
            // it: the upper-left corner is 0 here, although its profile
            // piece is numbered 8 (which they read as a horizontal bar).
            for (int idx = 0; idx < 8; ++idx)
                if (reinf[idx].hasRow && !reinf[idx].id.trimmed().isEmpty())
                    addSteel(idx, false, int16_t(idx), 0);
        } else {
            // Paired: Left with Right, Down with Up, one pair number each.
            // Each side's steel comes from its own row, so a side whose
            // partner has no profile keeps it.
            for (auto [a, b] : {std::pair{int(geometry::PieceLeft), int(geometry::PieceRight)},
                                std::pair{int(geometry::PieceDown), int(geometry::PieceUp)}}) {
                const auto steel = [&](int idx) { return reinf[idx].hasRow && !reinf[idx].id.trimmed().isEmpty(); };
                if (!steel(a) && !steel(b))
                    continue;
                // Taken once for the couple and handed to both sides. It is used up even if the
                // accessory's group does not allow pairs and the number is not written.
                const int32_t pair = ++m_work.PairCounter;
                for (int idx : {a, b})
                    if (steel(idx))
                        addSteel(idx, true, kPositions[idx].number, pair);
            }
        }
    }

    // The assembly size that chooses the kit cell.
    int16_t rabbet = intVar(QStringLiteral("Assembly_Use_Rabbet"), e.Variables, e.Id);
    if (e.Braders_n > 1) {
        // The first wing of the brother group decides for the whole group.
        model::AddOnCatalogueDb addOns(*m_ctx.catalogDb);
        // Only the offer and module ids are needed for this look-up; the other settings keep their
        // defaults.
        model::HardwareSettings hardware;
        hardware.CurOfferId = m_ctx.CurOfferId;
        hardware.CurModulId = m_ctx.CurModulId;
        // Only reads the construction.
        model::AddOnCommands commands(const_cast<model::Construction&>(*m_ctx.construction), addOns,
                                      *m_ctx.log, hardware);
        QString firstVariables;
        try {
            firstVariables = commands.GetFirstWingVariables(e.Id);
        } catch (const model::EditError& err) {
            // run() catches only SkipItem and the overflow around an element. Any other exception
            // would leave the whole run, so it is translated here.
            throw SkipItem{{e.Id, 0, QString::fromUtf8(err.what())}};
        }
        rabbet = intVar(QStringLiteral("Assembly_Use_Rabbet"), firstVariables, e.Id);
    }
    // With the rabbet setting at 1 the outer parts of the profiles are taken off: a height of 1400
    // with 20 on each of Down and Up gives 1360. The size is rounded to whole millimetres before
    // it is compared with the kit cells.
    m_assemblyHeight = vb::Round(rabbet == 1 ? H - sumDownUp : H);
    m_assemblyWidth = vb::Round(rabbet == 1 ? L - sumLeftRight : L);
}

// Writes the Report1 row of a beam, its reinforcement as a Report4 row and its machining lines.
// Lines marked SELF stay on the beam's own row, the others go to the neighbour on the named side.
// The values in m_vars are set even when the beam has no profile, because elementAccessories runs
// afterwards and evaluates its formulas with them.
void Run::beam(const model::Element& e)
{
    geometry::GeometryContext& geo = *m_ctx.geometry;
    const geometry::BeamDim d = geometry::Fill_Beam_Dim(*m_ctx.construction, e.Id, geo);
    if (!d.valid)  // logged by the cut dimensions
        throw SkipItem{{e.Id, 0, QStringLiteral("cut dimensions")}};
    // A beam has one length only, so L and H both hold it, and a formula gives the same result
    // with either.
    m_vars.L = m_vars.H = d.Cut_Length - d.Pl_t_cor;
    m_vars.OPEN = num(ValNum(VarGet(QStringLiteral("InWing"), e.Variables)));
    if (e.Up_prof.trimmed().isEmpty())
        return;
    const geometry::ProfileRec prof = geo.findProfile(e.Up_prof);
    if (prof.Id.isEmpty()) {  // not in the catalogue; logged by the look-up
        // The beam gets no row, but this is not a SkipItem: its accessories are still counted, as
        // the return leads back to element().
        skip(e.Id, 0, e.Up_prof.trimmed());
        return;
    }
    if (!(prof.Dim_in + prof.Dim_out > 0))
        return;

    // The two lists do not cover subtyp 20. Such a beam gets neither the coordinate lines of the
    // memo nor a VintPos value.
    const bool horizontal = e.subtyp == 21 || e.subtyp == 23 || e.subtyp == 24;
    const bool vertical = e.subtyp == 22 || e.subtyp == 25 || e.subtyp == 26;
    const double plT = ValNum(VarGet(QStringLiteral("Pl_t"), e.Variables));
    const double plTMedial = elementNumber(QStringLiteral("Pl_t_medial_result"), e.Variables, e.Id);
    const QString reinforcement = VarGet(QStringLiteral("Reinforcement"), e.Variables);
    const QString reinforcementColor = VarGet(QStringLiteral("ReinforcementColor"), e.Variables);
    const QString elementKey = m_moduleKey + u'/' + QString::number(e.Id);
    // The beam's own values come first: the conditions of its machining
    // text read its width, colour and catalogue, not the module's.
    m_vars.COLOR = common::Extract_Color(d.Profile);
    // Here the record's catalogue wins and the profile fills only a gap, while in frameOrWing the
    // profile's own catalogue replaces it.
    if (m_vars.CATALOGUE.isEmpty())
        m_vars.CATALOGUE = prof.Catalog;
    m_vars.W = prof.Dim_out + prof.Dim_in;
    const QString resolved = resolveOperations(e, m_vars, e.Id);
    // The box as stored, as the wings' boxes are: a mullion at 611,5 meets
    // the sashes that end there.
    QString vintPos;
    // Looked up once before the loop, since it depends on the construction and not on the copy.
    if (horizontal || vertical)
        vintPos = BeamFriends(*m_ctx.construction, e.Id, horizontal ? QStringLiteral("Hup") : QStringLiteral("VLeft"),
                              e.X_up, e.Y_up, e.X_down, e.Y_down, *m_ctx.log);

    const int32_t K = m_ctx.Modul_Count;
    // Counts like the loop in frameOrWing: K rows with quantity 1, or a single row with quantity
    // K.
    for (int32_t pass = m_perPiece ? 1 : K; pass <= K; ++pass) {
        ReportRow row;
        row.table = QStringLiteral("Report1");
        row.set(QStringLiteral("s0"), d.Profile);
        if (m_ctx.settings.UseRawMaterials) {
            row.set(QStringLiteral("s10"), d.Profile);
            row.set(QStringLiteral("s11"), prof.comment);
        }
        row.set(QStringLiteral("s2"), QStringLiteral("line"));
        row.set(QStringLiteral("s3"), QString(elementKey + (d.Horizontal ? QStringLiteral("/H") : QStringLiteral("/V"))));
        row.set(QStringLiteral("s14"), m_moduleKey);
        row.set(QStringLiteral("a0"), d.Cut_Length / 1000);
        row.set(QStringLiteral("a1"), d.Angle1);
        row.set(QStringLiteral("a2"), d.Angle2);
        row.set(QStringLiteral("a5"), m_perPiece ? 1 : K);
        row.set(QStringLiteral("s1"), prof.comment);
        row.set(QStringLiteral("s8"), prof.Catalog);
        row.set(QStringLiteral("s9"), prof.Group);
        row.set(QStringLiteral("a14"), (d.Cut_Length - plT + plTMedial) / 1000);
        row.set(QStringLiteral("s15"), QString(elementKey + QStringLiteral("/0")));
        row.set(QStringLiteral("a19"), prof.Gasket);
        if (m_rectangular) {
            // Advanced before the reinforcement row is made, because that row reads the same
            // counter to find its place beside the beam.
            const int32_t n = ++m_work.CartCounters[CartBeams];
            const CartPlace place = cartPlace(n, m_ctx.settings.CarCells);
            row.set(QStringLiteral("a20"), 2);
            row.set(QStringLiteral("a21"), place.cart);
            row.set(QStringLiteral("a22"), place.slot);
        }
        row.set(QStringLiteral("a25"), m_ctx.Modul_Robot);

        QString rid = reinforcement;
        // The beam's own colour was set before the loop, so this choice is the same for every
        // copy.
        if (!m_vars.COLOR.trimmed().isEmpty() && !reinforcementColor.trimmed().isEmpty())
            rid = reinforcementColor;
        if (!rid.trimmed().isEmpty()) {
            const double corr = 2 * elementNumber(QStringLiteral("ReinfCorr"), e.Variables, e.Id);
            // A square end gives no cut; an end of 0 degrees counts as 45.
            const double a1 = d.Angle1 == 0 ? 45 : d.Angle1;
            const double a2 = d.Angle2 == 0 ? 45 : d.Angle2;
            // Works like the mitre cuts of a frame piece: with a width of 80 and an end at 45
            // degrees the steel is 80 shorter at that end.
            const double cut1 = vb::Round(m_vars.W / std::tan(a1 * 3.14159265 / 180));
            const double cut2 = vb::Round(m_vars.W / std::tan(a2 * 3.14159265 / 180));
            // The counter already stands at this pass: the pass's own cart slot.
            AddAccessoryReportRow(rid, e, m_rectangular, d.Base_Length - cut1 - cut2 - corr, 1, 10, K, 0);
        }

        QString self;
        if (!resolved.trimmed().isEmpty()) {
            for (const QString& written : resolved.split(QStringLiteral("\r\n"))) {
                if (written.trimmed().isEmpty())
                    continue;
                QString line = written;
                // The position is put in before the line is split, so the mark can stand in any
                // field, also within a longer formula.
                line.replace(QStringLiteral("POS[]"), num(d.Position));
                Formula_Vars ov;
                // A fresh record for the position formula. It sees only the beam's base length,
                // its width and the coordinates of its ends; names that are not set here read
                // their defaults, not the module's values.
                ov.L = d.Base_Length;
                ov.W = m_vars.W;
                ov.OPAL = d.Up_X1;
                ov.OPAR = d.Up_X2;
                ov.OPAD = d.Left_Y1;
                ov.OPAU = d.Left_Y2;
                const QStringList f = operationFields(line, e.Id);
                // The line as written, before POS[] was replaced, identifies the message, so that
                // it reads as in the catalogue text and is told once.
                const std::optional<double> value = positionValue(e, written, f[3], ov);
                if (!value)
                    continue;
                // Only the fourth field is evaluated; the others are passed on as texts. A seventh
                // field is kept when the line has exactly seven.
                QStringList parts{f[0], f[1], f[2], num(*value), f[4], f[5]};
                if (f.size() == 7)
                    parts.append(f[6]);
                const QString op = parts.join(u';');
                // The target is read from the start of the whole joined line, so it is the
                // beginning of the first field, whatever its case.
                const QString target = op.trimmed().left(4).toUpper();
                struct Projection {
                    const char* code;
                    const char* side;
                    const char* tag;
                    int32_t friendId;
                };
                // Each entry names the code in the text, the side letter for the key of the
                // neighbour's row, the tag appended to the line there, and the neighbour stored
                // for that side.
                const Projection projections[] = {{"L_FR", "L", ";OR", e.left_friend},
                                                  {"R_FR", "R", ";OL", e.right_friend},
                                                  {"U_FR", "U", ";OD", e.up_friend},
                                                  {"D_FR", "D", ";OU", e.Down_friend}};
                if (target == QStringLiteral("SELF")) {
                    self += op.trimmed() + QStringLiteral("\r\n");
                    continue;
                }
                // A line with none of the known codes matches no entry and is left out without a
                // message.
                for (const Projection& p : projections) {
                    if (target != QLatin1String(p.code))
                        continue;
                    const QString side = QString::fromLatin1(p.side);
                    const Element_Ref N = GetSideNeighbour(*m_ctx.construction, e.Id, p.friendId, e.subtyp, side);
                    // Only neighbours with an id above 1 are written to; this leaves out element 1
                    // as well as the case of no neighbour.
                    if (N.Id > 1)
                        setBeamOperation(N.Id, N.SubTyp, op + QLatin1String(p.tag), side);
                }
            }
        }
        // The column is set only when there is something in it, so a row without operations has no
        // m0 column.
        if (!self.isEmpty())
            row.set(QStringLiteral("m0"), self);

        QString memo;
        if (horizontal)
            memo = QStringLiteral("Down_X1=") + num(d.Down_X1) + QStringLiteral("\r\nDown_X2=") + num(d.Down_X2) +
                   QStringLiteral("\r\nUp_X1=") + num(d.Up_X1) + QStringLiteral("\r\nUp_X2=") + num(d.Up_X2);
        else if (vertical)
            memo = QStringLiteral("Left_Y1=") + num(d.Left_Y1) + QStringLiteral("\r\nLeft_Y2=") + num(d.Left_Y2) +
                   QStringLiteral("\r\nRight_Y1=") + num(d.Right_Y1) + QStringLiteral("\r\nRight_Y2=") +
                   num(d.Right_Y2);
        const QStringList memoLines = {
            QStringLiteral("Position=") + num(d.Position),
            QStringLiteral("Pl_t_cor=") + num(d.Pl_t_cor),
            QStringLiteral("Pero_corr_a1=") + num(d.Pero_corr_a1),
            QStringLiteral("Pero_corr_a2=") + num(d.Pero_corr_a2),
            QStringLiteral("Lenght=") + num(d.Cut_Length),
            QStringLiteral("Original_Lenght=") + num(d.Base_Length),
            QStringLiteral("SubTyp=") + QString::number(e.subtyp),
            QStringLiteral("dim_in=") + num(prof.Dim_in),
            QStringLiteral("dim_out=") + num(prof.Dim_out),
            QStringLiteral("VintPos=") + vintPos,
            QStringLiteral("W=") + num(m_vars.W),
        };
        memo += QStringLiteral("\r\n") + memoLines.join(QStringLiteral("\r\n"));
        row.set(QStringLiteral("m1"), memo);
        m_rows.append(row);
    }
}

// Writes the glass of a plain cell: a Report3 row for the pack, a Report7 row for each glass in it
// and a Report8 row for each other accessory. On the way it sends the cell's CU and CD lines to
// the profiles above and below. A faulty outline throws, a negative size only leaves the glass
// out, and a cell without filling still sets the sizes that blindOrNet and elementAccessories
// need.
void Run::cell(const model::Element& e)
{
    if (e.Typ != model::TypCell || e.subtyp != model::SubCellPlain)
        return;
    const QString elementText = QString::number(e.Id);
    m_vars.L = e.Real_x_down - e.Real_x_up;
    m_vars.H = e.Real_y_down - e.Real_y_up;
    m_vars.P = (m_vars.H + m_vars.L) * 2;
    m_vars.S = m_vars.H * m_vars.L;
    // Set to 0 until the pack is known, so that formulas of a cell without a pack do not read a
    // thickness from the module record.
    m_vars.GW = 0;
    m_vars.OPEN = num(ValNum(VarGet(QStringLiteral("InWing"), e.Variables)));
    if (e.Fill.trimmed().isEmpty())
        return;

    const geometry::GlassPoly poly = geometry::Calc_Glass_Poligon(*m_ctx.construction, e.Id, *m_ctx.geometry);
    if (!poly.valid)  // logged by the geometry
        throw SkipItem{{e.Id, 0, QStringLiteral("glass outline")}};
    // The glass is smaller than the cell by the stored distances. A width of 612.4 is rounded to
    // 612 first, and with a distance of 24 the glass is 588 wide.
    const double a7 = vb::Round(m_vars.L) - ValNum(VarGet(QStringLiteral("Dist_l_gl"), e.Variables));
    const double a8 = vb::Round(m_vars.H) - ValNum(VarGet(QStringLiteral("Dist_h_gl"), e.Variables));
    // Zero passes; only a negative size is refused, as it would give negative areas and costs in
    // the rows below.
    if (a7 < 0 || a8 < 0) {
        m_ctx.log->message(QStringLiteral("Fill_Report_Tables: the glass of the cell has a negative size"), 0,
                           elementText);
        skip(e.Id, 0, e.Fill);
        return;
    }
    const int32_t K = m_ctx.Modul_Count;
    const QString elementKey = m_moduleKey + u'/' + elementText;
    // Built first, because its values are needed below, but appended last, after the rows of its
    // glasses and accessories. The exception is an unknown pack, for which it is the only row.
    ReportRow pack;
    pack.table = QStringLiteral("Report3");
    pack.set(QStringLiteral("s0"), e.Fill);
    pack.set(QStringLiteral("a7"), a7);
    pack.set(QStringLiteral("a8"), a8);
    pack.set(QStringLiteral("a2"), K);
    pack.set(QStringLiteral("s3"), elementKey);
    pack.set(QStringLiteral("s14"), m_moduleKey);
    // Square metres and metres for one glass: 588 by 1000 gives an area of 0.588 and a perimeter
    // of 3.176. The number of copies is kept apart in a2.
    const double area = a7 * a8 / 1000000;
    const double perimeter = (a7 + a8) * 2 / 1000;
    pack.set(QStringLiteral("a0"), area);
    pack.set(QStringLiteral("a1"), perimeter);
    const int shaped = poly.Shaped_flag ? 1 : 0;
    pack.set(QStringLiteral("a9"), shaped);

    auto packIt = m_cat.packs.constFind(fold(e.Fill));
    if (packIt == m_cat.packs.constEnd()) {
        // The glass still goes to the glass lists with its sizes; the
        // pricing of the row tells the missing pack, once.
        m_rows.append(pack);
        return;
    }
    const GlassPack& p = *packIt;
    // Set before the accessory texts are resolved, because their conditions can depend on the
    // thickness of the pack.
    m_vars.GW = catalogueNumber(QStringLiteral("GWidth"), p.GWidth, p.Id, e.Id);
    const QString useFlag = VarGet(QStringLiteral("Use_price_flag"), p.Variables).trimmed();
    const QString spravFlag = VarGet(QStringLiteral("Sprav_price_flag"), p.Variables).trimmed();
    // Blank flags differ: a blank Use_price_flag counts as 1 and a blank Sprav_price_flag as 0.
    const double priceFlagValue = useFlag.isEmpty() ? 1 : ValNum(useFlag);
    const double specFlagValue = spravFlag.isEmpty() ? 0 : ValNum(spravFlag);
    // Tested before CInt. Throwing here takes back the whole cell, including operations it might
    // have placed.
    if (std::fabs(priceFlagValue) > 32767 || std::fabs(specFlagValue) > 32767)
        throw SkipItem{{e.Id, 0, p.Id}};
    const int16_t priceFlag = vb::CInt(priceFlagValue);
    const int16_t specFlag = vb::CInt(specFlagValue);
    pack.set(QStringLiteral("a10"), priceFlag);
    pack.set(QStringLiteral("s17"), p.comment);
    pack.set(QStringLiteral("a11"), specFlag);
    // Raised by all K copies at once. elementAccessories then counts back from it to the place of
    // each copy, so this must happen before that function runs for the cell.
    if (m_rectangular)
        m_work.CartCounters[CartCells] += K;
    const double own = ValNum(VarGet(QStringLiteral("OwnFormula"), p.Variables));
    pack.set(QStringLiteral("a12"), own);
    // Only a positive OwnFormula brings the cost columns along. In that case s17 no longer holds
    // the pack's comment but its Profit value.
    if (own > 0) {
        pack.set(QStringLiteral("s15"), VarGet(QStringLiteral("Labour"), p.Variables));
        pack.set(QStringLiteral("s16"), VarGet(QStringLiteral("Mont"), p.Variables));
        pack.set(QStringLiteral("s17"), VarGet(QStringLiteral("Profit"), p.Variables));
        pack.set(QStringLiteral("s18"), VarGet(QStringLiteral("ProfitFormula"), p.Variables));
        pack.set(QStringLiteral("s19"), VarGet(QStringLiteral("Tax"), p.Variables));
    }

    // The cell's CU and CD lines onto the profiles above and below it.
    const QString ops = resolveOperations(e, GetSideRecord(*m_ctx.construction, e.Id, QStringLiteral("D")), e.Id);
    for (const QString& line : ops.split(QStringLiteral("\r\n"))) {
        // Other lines of the text are not meant for a neighbour and are passed over, blank lines
        // among them, before operationFields could refuse them for having too few fields.
        const QString head = line.trimmed().left(2).toUpper();
        if (head != QStringLiteral("CU") && head != QStringLiteral("CD"))
            continue;
        const QString side = head == QStringLiteral("CU") ? QStringLiteral("U") : QStringLiteral("D");
        // The position is computed with the record of the side on which the line is written, not
        // with the cell's own values; the conditions above were resolved with that of the lower
        // side.
        const Formula_Vars ov = GetSideRecord(*m_ctx.construction, e.Id, side);
        const QStringList f = operationFields(line, e.Id);
        const std::optional<double> value = positionValue(e, line, f[3], ov);
        if (!value)
            continue;
        // Joined again from six fields, so any further ones are dropped. The final semicolon is
        // added when the line is handed over.
        const QString op = QStringList{f[0], f[1], f[2], num(*value), f[4], f[5]}.join(u';');
        const Element_Ref N = GetSideNeighbour(*m_ctx.construction, e.Id,
                                               side == QStringLiteral("U") ? e.up_friend : e.Down_friend, e.subtyp,
                                               side);
        if (N.Id >= 2)
            setBeamOperation(N.Id, N.SubTyp, op + u';', side);
    }

    // The pack's glasses and accessories. A blank text with price flag 0
    // only warns (the pack is priced whole); a text that leaves no line has
    // lost the pack's contents, whatever the flag, and is told as skipped.
    QList<Accessory_Entry> entries;
    if (p.accessories.trimmed().isEmpty()) {
        if (priceFlag == 0)
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 36) + p.Id, 1018, elementText);
    } else {
        // resolveAccessoryText lists its own fault. Comparing the size before and after keeps the
        // same pack from being told a second time merely because its list is empty.
        const int skippedBefore = int(m_skipped.size());
        const QString text = resolveAccessoryText(e, p.accessories, "glass pack accessories");
        entries = Fill_Accessories_Array(text, QString());
        if (entries.isEmpty() && m_skipped.size() == skippedBefore) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 36) + p.Id, 1018, elementText);
            skip(e.Id, 1018, p.Id);
        }
    }
    // Cuts the element id off again: "12/3/5" becomes "12/3".
    const QString moduleKey = elementKey.left(elementKey.lastIndexOf(u'/'));
    for (Accessory_Entry entry : entries) {
        // Each entry names either a glass or an accessory. The glass table is searched first with
        // the whole key; only when it has no such id is the key split into id and colour and
        // looked up as an accessory.
        AccessoryMessages messages;
        QString quantity = entry.Value;
        const Accessory_Qty qty = GetAccesoriesCol_Count(quantity, m_vars, m_ctx.decimalSeparator, &messages);
        for (const AccessoryMessage& m : messages) {
            const AccessoryLogLine line = accessoryLogLine(
                m, elementText, m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
            m_ctx.log->message(line.text, line.code, elementText);
        }
        // One refused quantity costs only its own row; the pack and the other entries stay.
        if (qty.refused) {
            skip(e.Id, 1102, entry.Key);
            continue;
        }
        // Count is the number of pieces within one copy of the module, so it is multiplied by the
        // number of copies: 2 pieces in a module made 3 times give 6.
        const double pieces = double(qty.Count) * K;
        auto glassIt = m_cat.glasses.constFind(fold(entry.Key));
        if (glassIt != m_cat.glasses.constEnd()) {
            const GlassItem& g = *glassIt;
            ReportRow row;
            row.table = QStringLiteral("Report7");
            row.set(QStringLiteral("s0"), entry.Key);
            row.set(QStringLiteral("a0"), area);
            row.set(QStringLiteral("a1"), perimeter);
            // For glass the amount is a number of panes too, so it multiplies the pieces instead
            // of being stored as a length or area.
            const double quantityOfGlass = pieces * qty.Value;
            row.set(QStringLiteral("a2"), quantityOfGlass);
            row.set(QStringLiteral("a7"), a7);
            row.set(QStringLiteral("a8"), a8);
            row.set(QStringLiteral("a9"), shaped);
            row.set(QStringLiteral("a10"), priceFlag == 1 ? 0 : 1);
            row.set(QStringLiteral("a11"), specFlag == 1 ? 0 : 1);
            // Area times price times number of panes: 0.588 m2 at 20 for 3 panes costs 35.28. A
            // scrap of 10 percent then adds 3.528 in a5, and 0.0588 m2 in a6 for a single pane.
            const double cost = area * catalogueNumber(QStringLiteral("Price"), g.Price, entry.Key, e.Id) * quantityOfGlass;
            const double scrap = catalogueNumber(QStringLiteral("Brak_group"), g.Brak_group, entry.Key, e.Id);
            row.set(QStringLiteral("a3"), cost);
            row.set(QStringLiteral("a4"), scrap);
            row.set(QStringLiteral("a5"), cost * scrap / 100);
            row.set(QStringLiteral("a6"), area * scrap / 100);
            // The first part of the key is the offer id.
            row.set(QStringLiteral("a14"), ValNum(elementKey.section(u'/', 0, 0)));
            row.set(QStringLiteral("s1"), g.comment);
            row.set(QStringLiteral("s2"), g.money);
            row.set(QStringLiteral("s3"), elementKey);
            row.set(QStringLiteral("s14"), moduleKey);
            row.set(QStringLiteral("s4"), QStringLiteral("m2"));
            row.set(QStringLiteral("s7"), g.Price);
            row.set(QStringLiteral("s8"), g.f_flag);
            row.set(QStringLiteral("a15"), own);
            m_rows.append(row);
            continue;
        }
        const QString colour = common::Extract_Color(entry.Key);
        const QString id = common::Extract_ID(entry.Key);
        const AccessoryItem* acc = m_cat.accessory(id);
        if (!acc) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 48) + id + u' ' + lang(QStringLiteral("Calc_Price"), 47) +
                                   u' ' + e.Fill + u' ' + lang(QStringLiteral("Calc_Price"), 49) + u' ' + elementKey +
                                   lang(QStringLiteral("Calc_Price"), 10),
                               1026, elementText);
            skip(e.Id, 1026, id);
            continue;
        }
        ReportRow row;
        row.table = QStringLiteral("Report8");
        // The id is put together again without the blanks or other remains around it, and the
        // brackets appear only if there is a colour.
        row.set(QStringLiteral("s0"), colour.isEmpty() ? id : QString(id + u'(' + colour + u')'));
        if (m_ctx.settings.UseRawMaterials)
            row.set(QStringLiteral("s11"), id);
        row.set(QStringLiteral("s3"), elementKey);
        row.set(QStringLiteral("s14"), m_moduleKey);
        row.set(QStringLiteral("a1"), m_vars.L);
        row.set(QStringLiteral("a2"), m_vars.H);
        setAccessoryColumns(row, *acc, qty.Value);
        // Only items sold by the metre and marked for cutting are bars. They are marked for the
        // cutting plan and get the same angle at both ends.
        if (acc->Cut_Flag == 1 && acc->calc_kod_m == QStringLiteral("m")) {
            row.set(QStringLiteral("s6"), QStringLiteral("optima"));
            const double angle = catalogueNumber(QStringLiteral("cuttingang"), acc->cuttingang, acc->Id, e.Id);
            row.set(QStringLiteral("a5"), angle);
            row.set(QStringLiteral("a6"), angle);
        }
        row.set(QStringLiteral("a3"), pieces);
        row.set(QStringLiteral("a14"), priceFlag == 1 ? 0 : 1);
        row.set(QStringLiteral("s13"), specFlag == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        row.set(QStringLiteral("s15"), QString(elementKey + QStringLiteral("/0")));
        row.set(QStringLiteral("a15"), own);
        m_rows.append(row);
    }
    // Last, so the pack stands after its parts. A part that was refused or unknown does not hold
    // it back.
    m_rows.append(pack);
}

// The blind of a cell (written by the first cell of its selection) or the
// mosquito net of a wing, with its accessory rows.
void Run::blindOrNet(const model::Element& e, bool blind)
{
    const QString elementText = QString::number(e.Id);
    const QString prefix = blind ? QStringLiteral("BlindS00") : QStringLiteral("Mosquito00");
    // The blind is read from the cell itself. The net comes from m_mosquitoId, which frameOrWing
    // has filled for a wing, so this call depends on having run after it.
    const QString id = blind ? VarGet(prefix, e.exNodes) : m_mosquitoId;
    if (id.trimmed().isEmpty())
        return;
    const QString colour = VarGet(prefix + QStringLiteral("AccColor"), e.exNodes);
    const QString selection = VarGet(QStringLiteral("BlindS00SelStr"), e.exNodes);
    // A blind over several cells is stored in each of them with the same selection. With "(5)(6)"
    // cell 5 writes the row and cell 6 returns here, so the blind is counted once.
    if (blind && !selection.startsWith(u'(' + elementText + u')'))
        return;
    const auto& table = blind ? m_cat.blinds : m_cat.nets;
    auto it = table.constFind(fold(id));
    if (it == table.constEnd()) {
        m_ctx.log->message(lang(QStringLiteral("Calc_Price"), blind ? 41 : 43) + (blind ? id : id) +
                               lang(QStringLiteral("Calc_Price"), blind ? 42 : 44),
                           blind ? 1004 : 1007, elementText);
        skip(e.Id, blind ? 1004 : 1007, id.trimmed());
        return;
    }
    const SillItem& item = *it;
    // Four numbers separated by semicolons: the first two are added to the height, the last two to
    // the width. A missing text means no correction.
    QString corrections = VarGet(prefix + QStringLiteral("CrC"), e.exNodes);
    if (corrections.isEmpty())
        corrections = QStringLiteral("0;0;0;0");
    const QStringList parts = corrections.split(u';');
    std::array<double, 4> c{};
    bool good = parts.size() >= 4;
    for (int i = 0; good && i < 4; ++i) {
        QString t = parts[i].trimmed();
        t.replace(u',', u'.');
        c[i] = t.toDouble(&good);
    }
    // A failure of the writer is logged under its own name.
    const QString errorEntry = blind ? QStringLiteral("Error CalckBlindsRep: ") : QStringLiteral("Error CalckMosquitoRep: ");
    if (!good) {
        m_ctx.log->error(errorEntry + QStringLiteral(" - the corrections are not four numbers: ") + corrections,
                         elementText);
        skip(e.Id, 0, id.trimmed());
        return;
    }
    // The size in whole millimetres plus the corrections: a width of 800 with "0;0;10;10" becomes
    // 820. This is the size for a single cell or wing; the cases below replace it.
    double a7 = vb::Round(e.Real_x_down - e.Real_x_up) + c[2] + c[3];
    double a8 = vb::Round(e.Real_y_down - e.Real_y_up) + c[0] + c[1];
    model::AddOnCatalogueDb addOns(*m_ctx.catalogDb);
    model::HardwareSettings hardware;
    // Only reads the construction.
    model::AddOnCommands commands(const_cast<model::Construction&>(*m_ctx.construction), addOns, *m_ctx.log,
                                  hardware);
    // ")(" occurs only when the selection names more than one cell. The blind then covers the box
    // round all of them.
    if (blind && selection.contains(QStringLiteral(")("))) {
        const model::Real_Box box = commands.BlindSMinMaxP(selection);
        a7 = double(box.Real_x_down - box.Real_x_up) + c[2] + c[3];
        a8 = double(box.Real_y_down - box.Real_y_up) + c[0] + c[1];
    } else if (!blind) {
        // A net can span several wings. The stored id names the brother whose lower right corner
        // ends it, while the upper left corner is that of this wing.
        const QString max = VarGet(QStringLiteral("Mosquito00Max"), e.exNodes);
        if (!max.trimmed().isEmpty()) {
            const double maxId = ValNum(max);
            // The range is tested before CLng. An id outside it gives an empty point, and the
            // check below then leaves the net at the size of its own wing.
            const model::Real_Point p = std::fabs(maxId) < 2147483647.0
                                            ? commands.GetMaxBrotherDownRealPoint(vb::CLng(maxId))
                                            : model::Real_Point{};
            if (p.Real_x_down > 0 && p.Real_y_down > 0) {
                a7 = vb::Round(p.Real_x_down - e.Real_x_up) + c[2] + c[3];
                a8 = vb::Round(p.Real_y_down - e.Real_y_up) + c[0] + c[1];
            }
        }
    }
    // The item's own record: its size, colour and the shared W only.
    Formula_Vars vars;
    vars.W = m_vars.W;
    vars.COLOR = colour;
    vars.L = a7;
    vars.H = a8;
    // Computed from the corrected size, so the accessory formulas of a blind or net follow the
    // corrections and not the size of the opening.
    vars.S = a7 * a8;
    vars.P = (a7 + a8) * 2;

    const QString groupKey = m_moduleKey + u'/' + elementText;
    const int32_t K = m_ctx.Modul_Count;
    // Filled here but appended at the very end, after the accessory rows. Until then a return
    // leaves no trace of the item in the list.
    ReportRow row;
    row.table = blind ? QStringLiteral("Report11") : QStringLiteral("Report13");
    const bool coloured = blind ? !colour.isEmpty() : !colour.trimmed().isEmpty();
    const QString s0 = coloured ? QString(id + u'(' + colour + u')') : id;
    row.set(QStringLiteral("s0"), s0);
    row.set(QStringLiteral("a7"), a7);
    row.set(QStringLiteral("a8"), a8);
    row.set(QStringLiteral("a2"), K);
    row.set(QStringLiteral("s3"), groupKey);
    row.set(QStringLiteral("s14"), m_moduleKey);
    row.set(QStringLiteral("a0"), a7 * a8 / 1000000);
    row.set(QStringLiteral("a1"), (a7 + a8) * 2 / 1000);
    row.set(QStringLiteral("a9"), 0);
    row.set(QStringLiteral("s17"), item.comment);
    const QString useFlag = VarGet(QStringLiteral("Use_price_flag"), item.Variables).trimmed();
    const QString spravFlag = VarGet(QStringLiteral("Sprav_price_flag"), item.Variables).trimmed();
    const double pf = useFlag.isEmpty() ? 1 : ValNum(useFlag);
    const double sf = spravFlag.isEmpty() ? 0 : ValNum(spravFlag);
    if (std::fabs(pf) > 32767 || std::fabs(sf) > 32767) {
        // Told like every other item left out: the price is the less for it.
        m_ctx.log->error(errorEntry + QStringLiteral(" - the price flags are out of range: ") + id.trimmed(),
                         elementText);
        skip(e.Id, 0, id.trimmed());
        return;
    }
    const int16_t priceFlag = vb::CInt(pf), specFlag = vb::CInt(sf);
    row.set(QStringLiteral("a10"), priceFlag);
    row.set(QStringLiteral("a11"), specFlag);
    const double own = ValNum(VarGet(QStringLiteral("OwnFormula"), item.Variables));
    row.set(QStringLiteral("a12"), own);
    if (own > 0) {
        // The cost keys of a blind carry the prefix, as in "BlindLabour"; those of a net are
        // plain, as in "Labour".
        const QString p = blind ? QStringLiteral("Blind") : QString();
        row.set(QStringLiteral("s15"), VarGet(p + QStringLiteral("Labour"), item.Variables));
        row.set(QStringLiteral("s16"), VarGet(p + QStringLiteral("Mont"), item.Variables));
        row.set(QStringLiteral("s17"), VarGet(p + QStringLiteral("Profit"), item.Variables));
        row.set(QStringLiteral("s18"), VarGet(p + QStringLiteral("ProfitFormula"), item.Variables));
        row.set(QStringLiteral("s19"), VarGet(p + QStringLiteral("Tax"), item.Variables));
    }
    // With price flag 0 and no accessories there is nothing to make up a price from, so this is
    // told; the row itself is still written.
    if (item.accessories.trimmed().isEmpty() && priceFlag == 0)
        m_ctx.log->message(lang(QStringLiteral("Calc_Price"), blind ? 45 : 46) + s0, blind ? 1014 : 1017, elementText);

    QList<Accessory_Entry> entries;
    if (!item.accessories.trimmed().isEmpty()) {
        // Resolved with the item's own record instead of m_vars, which still describes the cell or
        // wing.
        const ResolvedAccessories r =
            SerchIFs(item.accessories, vars, m_ctx.decimalSeparator, m_ctx.settings.CheckGW);
        bool fault = false;
        for (const AccessoryMessage& m : r.messages) {
            const AccessoryLogLine line = accessoryLogLine(
                m, blind ? elementText : QString(), m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
            m_ctx.log->message(line.text, line.code, elementText);
            fault = fault || line.code != 3006;
        }
        // A faulty text leaves the whole blind or net out, its own row included; sills(), by
        // contrast, keeps the sill and drops only its accessories.
        if (fault) {
            skip(e.Id, 1102, id.trimmed());
            return;
        }
        entries = Fill_Accessories_Array(r.text, QString());
    }
    for (Accessory_Entry entry : entries) {
        AccessoryMessages messages;
        QString quantity = entry.Value;
        // The second call with the item's own record: a formula with L and H in the quantity reads
        // the corrected size as well.
        const Accessory_Qty qty = GetAccesoriesCol_Count(quantity, vars, m_ctx.decimalSeparator, &messages);
        for (const AccessoryMessage& m : messages) {
            const AccessoryLogLine line = accessoryLogLine(
                m, elementText, m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
            m_ctx.log->message(line.text, line.code, elementText);
        }
        const QString entryColour = common::Extract_Color(entry.Key);
        const QString accId = common::Extract_ID(entry.Key);
        // Only this entry is lost; the item's row still follows at the end.
        if (qty.refused) {
            skip(e.Id, 1102, accId);
            continue;
        }
        const AccessoryItem* acc = m_cat.accessory(accId);
        if (!acc) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), blind ? 41 : 43) + QStringLiteral(" - ") +
                                   lang(QStringLiteral("Calc_Price"), 9) + accId + QStringLiteral("  -  ") + groupKey +
                                   lang(QStringLiteral("Calc_Price"), 10),
                               blind ? 1022 : 1025, elementText);
            skip(e.Id, blind ? 1022 : 1025, accId);
            continue;
        }
        ReportRow a;
        a.table = blind ? QStringLiteral("Report12") : QStringLiteral("Report14");
        a.set(QStringLiteral("s0"), entryColour.isEmpty() ? accId : QString(accId + u'(' + entryColour + u')'));
        if (m_ctx.settings.UseRawMaterials)
            a.set(QStringLiteral("s11"), accId);
        a.set(QStringLiteral("s3"), groupKey);
        a.set(QStringLiteral("s14"), m_moduleKey);
        a.set(QStringLiteral("a1"), vars.L);
        a.set(QStringLiteral("a2"), vars.H);
        setAccessoryColumns(a, *acc, qty.Value);
        if (acc->Cut_Flag == 1 && acc->calc_kod_m == QStringLiteral("m")) {
            a.set(QStringLiteral("s6"), QStringLiteral("optima"));
            const double angle = catalogueNumber(QStringLiteral("cuttingang"), acc->cuttingang, acc->Id, e.Id);
            a.set(QStringLiteral("a5"), angle);
            a.set(QStringLiteral("a6"), angle);
        }
        a.set(QStringLiteral("a3"), double(qty.Count) * K);
        a.set(QStringLiteral("a14"), priceFlag == 1 ? 0 : 1);
        a.set(QStringLiteral("s13"), specFlag == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        a.set(QStringLiteral("s15"), QString(groupKey + QStringLiteral("/0")));
        a.set(QStringLiteral("a15"), own);
        m_rows.append(a);
    }
    // Appended even if some accessories were left out, which are listed in skipped.
    m_rows.append(row);
}

// Chooses the hardware kit of a frame or wing by name and assembly size and writes it as a Report2
// row, then its accessories as Report5 rows. In a group of brother wings a plain kit is counted on
// the first leaf only, while a composite kit gives each leaf its own primitive. It relies on
// frameOrWing having set the assembly size. A missing kit or cell leaves out only the kit.
void Run::kit(const model::Element& e)
{
    const QString elementText = QString::number(e.Id);
    const QString elementKey = m_moduleKey + u'/' + elementText;
    // Which kit, and the handle.
    const QString reference = VarGet(QStringLiteral("obkov"), e.Variables);
    const int16_t flag = intVar(QStringLiteral("Handle_Flag"), e.Variables, e.Id);
    const int16_t side = intVar(QStringLiteral("Handle_Side"), e.Variables, e.Id);
    const int16_t edit = intVar(QStringLiteral("Handle_Edit"), e.Variables, e.Id);
    const int16_t position = intVar(QStringLiteral("Handle_Poss"), e.Variables, e.Id);
    // The handle position comes from the element's own brother group only:
    // a value found for another group would be stale here.
    const int32_t group = e.Id - 3 * (std::max<int32_t>(e.Braders_n, 1) - 1);
    // Brothers have ids three apart, so the group is named by its first leaf: id 10 as the second
    // brother gives 10 - 3 * 1 = 7. A position carried from a leaf with another group number is
    // replaced by 0.
    m_vars.HANDLE_POSITION = m_carriedGroup == group ? m_carriedHandle : 0;
    if (!reference.trimmed().isEmpty() && flag == 0) {
        // The leaf that carries the handle is the next brother.
        const Handle_Values r = GetHandleRecord(*m_ctx.construction, e.Id + 3);
        // Kept even if that leaf shows no handle flag, together with its group, so that the next
        // brother can start from it. The record of this element takes it only when the flag is
        // set.
        m_carriedHandle = r.Handle_Poss;
        m_carriedGroup = group;
        if (r.Handle_Flag > 0)
            m_vars.HANDLE_POSITION = r.Handle_Poss;
    }
    QString handleText;
    // The text starts with a line feed because it is appended to other text. It gives the side and
    // then the position in millimetres if it was edited, or a fixed language text if not.
    if (flag == 1) {
        const QString sideText = LoadHandle_Side(side, m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
        handleText = u'\n' + lang(QStringLiteral("Print_Rep"), 266) + sideText +
                     (edit != 0 ? QString::number(position) + QStringLiteral(" mm.") : lang(QStringLiteral("Print_Rep"), 267));
    }
    const QString kitColour = common::Extract_Color(reference);
    QString kitName = common::Extract_ID(reference);
    int16_t composite = 0;
    QString primitives, compositeName;
    // The flag and the list of primitives are read from the kit named by the element, before that
    // name may be replaced by one of its primitives.
    if (auto it = m_cat.kits.constFind(fold(kitName)); it != m_cat.kits.constEnd() && !kitName.isEmpty()) {
        const double c =
            catalogueNumber(QStringLiteral("Composite_Flag"), VarGet(QStringLiteral("Composite_Flag"), it->Variables),
                            kitName, e.Id);
        // A value that does not fit 16 bits counts as no composite kit.
        composite = std::fabs(c) < 32767 ? vb::CInt(c) : int16_t(0);
        primitives = VarGet(QStringLiteral("Primitive_List"), it->Variables);
    }
    if (composite == 1) {
        compositeName = kitName;
        int16_t n = e.Braders_n;
        // The leaf number selects the primitive: the second brother gets the second name in the
        // list. From here on kitName is the primitive and compositeName the kit that was asked
        // for.
        kitName = common::GetListItem(primitives, n);
        if (kitName.trimmed().isEmpty()) {
            // A composite kit with fewer primitives than the group has leaves.
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 4) + compositeName + u' ' + QString::number(e.Braders_n) +
                                   lang(QStringLiteral("Calc_Price"), 5),
                               1005, elementText);
            skip(e.Id, 1005, compositeName);
            return;
        }
    }
    if (e.Braders_n > 1 && composite != 1)
        kitName.clear();  // counted on the first leaf only
    // An empty name is turned into "not found" without a search, so an element without a kit
    // returns silently, while an unknown name is told.
    const auto kitIt = kitName.isEmpty() ? m_cat.kits.constEnd() : m_cat.kits.constFind(fold(kitName));
    if (kitIt == m_cat.kits.constEnd()) {
        if (!kitName.isEmpty()) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 4) + kitName + lang(QStringLiteral("Calc_Price"), 5),
                               1005, elementText);
            skip(e.Id, 1005, kitName);
        }
        return;
    }
    const KitItem& kitRow = *kitIt;
    const QString openingString = getWingsOpeningStr(*m_ctx.construction, e.Id, *m_ctx.log);
    // This is a check only. A kit whose opening differs from that of the wings gives a message,
    // and the row is still written with that kit.
    if (m_ctx.settings.AutoChangeHardware) {
        QString kitOpening = VarGet(QStringLiteral("OpeningString"), kitRow.Variables);
        if (composite == 1) {
            int16_t n = 1;
            // The primitives' openings are joined with semicolons, the form that
            // getWingsOpeningStr returns, so that the two strings can be compared directly.
            kitOpening = QString::number(common::FindKitByOpening(m_ctx.catalogDb, primitives, n));
            for (int16_t k = 2; k <= e.Braders_count; ++k) {
                int16_t kk = k;
                kitOpening += u';' + QString::number(common::FindKitByOpening(m_ctx.catalogDb, primitives, kk));
            }
        }
        if (kitOpening != openingString)
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 38) + elementKey + u' ' +
                                   lang(QStringLiteral("Calc_Price"), 39) + u' ' + kitName,
                               901, elementText);
    }
    // From now on the formulas see the colour of the kit and not that of the last profile piece.
    m_vars.COLOR = kitColour;
    const double kitL = m_assemblyWidth, kitH = m_assemblyHeight;
    // The limits are inclusive at both ends. With cells for 500 to 800 and 800 to 1100, a width of
    // 800 gets the one stored first.
    const KitCell* cell = nullptr;
    if (auto cells = m_cat.kitCells.constFind(fold(kitName)); cells != m_cat.kitCells.constEnd()) {
        // The first cell in stored order that covers the size.
        for (const KitCell& k : *cells)
            if (k.Lmin <= kitL && k.Lmax >= kitL && k.Hmin <= kitH && k.Hmax >= kitH) {
                cell = &k;
                break;
            }
    }
    if (!cell) {
        m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 6) + num(kitL) + u'x' + num(kitH) +
                               lang(QStringLiteral("Calc_Price"), 7) + QStringLiteral(" - ") + compositeName +
                               QStringLiteral(" - ") + kitName,
                           1003, elementText);
        // Returning before any row is appended means that neither the kit nor its accessories
        // appear for a size the catalogue does not cover.
        skip(e.Id, 1003, kitName);
        return;
    }
    // Only the kit is left out: the wing's own rows stand.
    const std::optional<ItemFlags> flags = itemFlags(kitRow.Variables, 1, kitName, e.Id, elementText);
    if (!flags)
        return;
    const int16_t priceFlag = flags->price, specFlag = flags->spec;
    const int32_t K = m_ctx.Modul_Count;

    // Built from the texts of the limits, for example "(L500-800xH900-1200)". It is part of the
    // name in s0, so cells of the same kit stay apart.
    const QString sizeText = QStringLiteral("(L") + cell->Lmin_text + u'-' + cell->Lmax_text + u'x' + u'H' +
                             cell->Hmin_text + u'-' + cell->Hmax_text + u')';
    const QString bareS0 = kitName + sizeText;
    const QString kitText = bareS0 + u'(' + kitColour + u')';
    ReportRow row;
    row.table = QStringLiteral("Report2");
    row.set(QStringLiteral("a5"), priceFlag);
    QString s0 = bareS0;
    if (!kitColour.isEmpty()) {
        // A coloured kit is priced from the colour list of the cell, not from its Price.
        // SearchColorPrice gives -1 for no price; that becomes 0 and is told only when price flag
        // 1 means the price is really used.
        double price = SearchColorPrice(kitColour, cell->Color);
        if (price < 0) {
            price = 0;
            if (priceFlag == 1)
                m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 8) + bareS0 + u'(' + kitColour + u')', 1101,
                                   elementText);
        }
        row.set(QStringLiteral("a4"), price);
        s0 = kitText;
    } else {
        row.set(QStringLiteral("a4"), catalogueNumber(QStringLiteral("Price"), cell->Price, bareS0, e.Id));
    }
    row.set(QStringLiteral("s0"), s0);
    row.set(QStringLiteral("s1"), QString(QStringLiteral("L=") + num(kitL) + QStringLiteral("; H=") + num(kitH)));
    row.set(QStringLiteral("s2"), QStringLiteral("n"));
    row.set(QStringLiteral("s3"), elementKey);
    row.set(QStringLiteral("s14"), m_moduleKey);
    row.set(QStringLiteral("s12"), handleText);
    row.set(QStringLiteral("s4"), cell->money);
    row.set(QStringLiteral("s5"), num(catalogueNumber(QStringLiteral("Brak_group"), kitRow.Brak_group, kitName, e.Id)));
    row.set(QStringLiteral("s8"), kitRow.Catalog);
    // Cut to 254 characters; the other texts are stored whole.
    row.set(QStringLiteral("s17"), kitRow.comment.left(254));
    row.set(QStringLiteral("s9"), openingString);
    row.set(QStringLiteral("a0"), 1);
    row.set(QStringLiteral("a1"), kitL);
    row.set(QStringLiteral("a2"), kitH);
    // The accessories of a kit are calculated from the assembly size, so the record changes from
    // the element's size to the rounded one the cell was chosen by.
    m_vars.L = kitL;
    m_vars.H = kitH;
    m_vars.P = (kitL + kitH) * 2;
    m_vars.S = kitL * kitH;
    row.set(QStringLiteral("a3"), K);
    row.set(QStringLiteral("a13"), e.Braders_index);
    row.set(QStringLiteral("a14"), e.Braders_n);
    if (composite == 1)
        row.set(QStringLiteral("s13"), compositeName);
    row.set(QStringLiteral("a6"), specFlag);
    if (cell->accessories.trimmed().isEmpty() && priceFlag == 0)
        m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 37) + s0, 1015, elementText);
    row.set(QStringLiteral("a25"), m_ctx.Modul_Robot);
    m_rows.append(row);

    // With both flags at 1 the accessories would add neither to the price nor to the
    // specification, so no rows are made for them.
    if (cell->accessories.trimmed().isEmpty() || (priceFlag == 1 && specFlag == 1))
        return;
    const QString text = resolveAccessoryText(e, cell->accessories, "kit accessories");
    // One opening for each wing of the group, in the order of the leaves; the wing number of an
    // entry selects from it.
    const QStringList openings = openingString.split(u';');
    const double opening = elementNumber(QStringLiteral("Opening"), e.Variables, e.Id);
    for (Accessory_Entry entry : Fill_Accessories_Array(text, QString())) {
        const QString colour = common::Extract_Color(entry.Key);
        entry.Key = common::Extract_ID(entry.Key);
        // Guards the index used below. For an opening string "1;2" the entries of wings 1 and 2
        // are accepted; those of wing 3, or of wing 0 from an unreadable heading, are told and
        // left out.
        if (entry.Wing < 1 || entry.Wing > openings.size()) {
            m_ctx.log->message(QStringLiteral("Fill_Report_Tables: the kit names wing ") + QString::number(entry.Wing) +
                                   QStringLiteral(" of ") + QString::number(openings.size()) + QStringLiteral(": ") +
                                   entry.Key,
                               0, elementText);
            skip(e.Id, 0, entry.Key);
            continue;
        }
        AccessoryMessages messages;
        QString quantity = entry.Value;
        const Accessory_Qty qty = GetAccesoriesCol_Count(quantity, m_vars, m_ctx.decimalSeparator, &messages);
        for (const AccessoryMessage& m : messages) {
            const AccessoryLogLine line = accessoryLogLine(
                m, elementText, m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
            m_ctx.log->message(line.text, line.code, elementText);
        }
        if (qty.refused) {
            skip(e.Id, 1102, entry.Key);
            continue;
        }
        const AccessoryItem* acc = m_cat.accessory(entry.Key);
        if (!acc) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 9) + entry.Key + QStringLiteral("  u  ") + elementKey +
                                   lang(QStringLiteral("Calc_Price"), 10),
                               1023, elementText);
            skip(e.Id, 1023, entry.Key);
            continue;
        }
        // Wing numbers start at 1 and the list at 0. This and the amount must be set before the
        // item's operations are resolved, since their conditions can ask for both.
        const double wingOpening = ValNum(openings[entry.Wing - 1]);
        m_vars.OPENING = std::fabs(wingOpening) < 32767 ? vb::CInt(wingOpening) : int16_t(0);
        m_vars.OPACCESSNN = qty.Value;
        QString ops;
        if (!acc->Operations.trimmed().isEmpty()) {
            const int skippedBefore = int(m_skipped.size());
            ops = resolveAccessoryText(e, acc->Operations, "accessory operations");
            // A grown list shows that the text was faulty; an empty result alone would not, as all
            // conditions may have been false. The entry just recorded carries a general name, so
            // it is changed to the accessory it belongs to.
            if (m_skipped.size() != skippedBefore) {
                m_skipped.last().item = entry.Key;
                continue;
            }
        }
        ReportRow a;
        a.table = QStringLiteral("Report5");
        a.set(QStringLiteral("s0"), colour.isEmpty() ? entry.Key : QString(entry.Key + u'(' + colour + u')'));
        if (m_ctx.settings.UseRawMaterials)
            a.set(QStringLiteral("s11"), entry.Key);
        a.set(QStringLiteral("s3"), elementKey);
        a.set(QStringLiteral("s14"), m_moduleKey);
        a.set(QStringLiteral("a1"), m_vars.L);
        a.set(QStringLiteral("a2"), m_vars.H);
        setAccessoryColumns(a, *acc, qty.Value);
        if (!acc->Operations.trimmed().isEmpty())
            a.set(QStringLiteral("m0"), ops);
        // Receives the rows gathered so far, among them the profile rows that frameOrWing has just
        // added for this element.
        if (m_ctx.profileMarking)
            m_ctx.profileMarking->MarkProfileForBrava(m_rows, entry.Key, elementKey, opening);
        if (acc->Cut_Flag == 1 && acc->calc_kod_m == QStringLiteral("m")) {
            a.set(QStringLiteral("s6"), QStringLiteral("optima"));
            const double angle = catalogueNumber(QStringLiteral("cuttingang"), acc->cuttingang, acc->Id, e.Id);
            a.set(QStringLiteral("a5"), angle);
            a.set(QStringLiteral("a6"), angle);
        }
        a.set(QStringLiteral("s15"), QString(elementKey + QStringLiteral("/0")));
        a.set(QStringLiteral("a25"), m_ctx.Modul_Robot);
        // The wing of the group the part belongs to. The kit's full name in s10 ties the part to
        // its kit row.
        a.set(QStringLiteral("a16"), entry.Wing);
        a.set(QStringLiteral("s10"), kitText);
        a.set(QStringLiteral("a3"), double(qty.Count) * K);
        a.set(QStringLiteral("a14"), priceFlag == 1 ? 0 : 1);
        a.set(QStringLiteral("s13"), specFlag == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        m_rows.append(a);
    }
}

// Writes a Report15 row for each sill listed for the outer frame and a Report10 row for each of
// its accessories. Each sill is handled on its own: an unknown id, bad flags or a faulty text
// concern that sill and the next one goes on. The record m_vars is only read here.
void Run::sills(const model::Element& e)
{
    QList<geometry::ExtRec> list;
    geometry::GetExtentionList(e.exNodes, e.Id, list, *m_ctx.log);
    const QString elementText = QString::number(e.Id);
    const QString elementKey = m_moduleKey + u'/' + elementText;
    const int32_t K = m_ctx.Modul_Count;
    for (int position = 0; position < list.size(); ++position) {
        const geometry::ExtRec& rec = list[position];
        const QString sillId = common::Extract_ID(rec.Sill_Id).trimmed();
        const QString sillColour = common::Extract_Color(rec.Sill_Id);
        auto it = m_cat.sills.constFind(fold(sillId));
        if (it == m_cat.sills.constEnd()) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 43) + sillId + lang(QStringLiteral("Calc_Price"), 44),
                               1006, elementText);
            skip(e.Id, 1006, sillId);
            continue;
        }
        const SillItem& sill = *it;
        const std::optional<ItemFlags> flags = itemFlags(sill.Variables, 0, sillId, e.Id, elementText);
        if (!flags)
            continue;
        const int16_t priceFlag = flags->price;
        const int16_t specFlag = flags->spec;
        // A copy, so that the length of one sill does not reach the next or the later sections. A
        // sill has only a length, so it stands in both L and H.
        Formula_Vars sillVars = m_vars;
        sillVars.L = rec.Length;
        sillVars.H = rec.Length;
        // Several sills can hang on one element, so the key gets the index of the sill as well. It
        // goes into s20 of the sill and of its accessories and tells whose they are.
        const QString sillKey = elementKey + u'/' + QString::number(rec.Ix.toInt());

        ReportRow row;
        row.table = QStringLiteral("Report15");
        const QString s0 = sillColour.trimmed().isEmpty() ? sillId : QString(sillId + u'(' + sillColour + u')');
        row.set(QStringLiteral("s0"), s0);
        row.set(QStringLiteral("a7"), rec.Length);
        row.set(QStringLiteral("a8"), rec.Length);
        row.set(QStringLiteral("a2"), K);
        row.set(QStringLiteral("s3"), elementKey);
        row.set(QStringLiteral("s14"), m_moduleKey);
        row.set(QStringLiteral("s20"), sillKey);
        row.set(QStringLiteral("a0"), rec.Length / 1000.0);
        row.set(QStringLiteral("a1"), catalogueNumber(QStringLiteral("Sillwidth"), sill.Sillwidth, sillId, e.Id));
        row.set(QStringLiteral("a9"), 0);
        row.set(QStringLiteral("s1"), sill.comment);
        row.set(QStringLiteral("a10"), priceFlag);
        row.set(QStringLiteral("a11"), specFlag);
        const double own = ValNum(VarGet(QStringLiteral("OwnFormula"), sill.Variables));
        row.set(QStringLiteral("a12"), own);
        // As with glass packs, the cost columns are written only when the item calculates by its
        // own formula.
        if (own > 0) {
            row.set(QStringLiteral("s15"), VarGet(QStringLiteral("Labour"), sill.Variables));
            row.set(QStringLiteral("s16"), VarGet(QStringLiteral("Mont"), sill.Variables));
            row.set(QStringLiteral("s17"), VarGet(QStringLiteral("Profit"), sill.Variables));
            row.set(QStringLiteral("s18"), VarGet(QStringLiteral("ProfitFormula"), sill.Variables));
            row.set(QStringLiteral("s19"), VarGet(QStringLiteral("Tax"), sill.Variables));
        }
        if (sill.accessories.trimmed().isEmpty() && priceFlag == 0)
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 46) + s0, 1016, elementText);

        QList<Accessory_Entry> entries;
        if (!sill.accessories.trimmed().isEmpty()) {
            const ResolvedAccessories r =
                SerchIFs(sill.accessories, sillVars, m_ctx.decimalSeparator, m_ctx.settings.CheckGW);
            bool fault = false;
            for (const AccessoryMessage& m : r.messages) {
                const AccessoryLogLine line = accessoryLogLine(
                    m, QString(), m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
                m_ctx.log->message(line.text, line.code, elementText);
                fault = fault || line.code != 3006;
            }
            // The sill keeps its own row without accessories, and the fault is listed in skipped.
            if (fault)
                skip(e.Id, 1102, sillId);
            else
                entries = Fill_Accessories_Array(r.text, QString());
        }
        for (Accessory_Entry entry : entries) {
            const QString entryColour = common::Extract_Color(entry.Key);
            entry.Key = common::Extract_ID(entry.Key);
            AccessoryMessages messages;
            QString quantity = entry.Value;
            // Uses the sill's copy of the record, so L in a quantity formula is the length of the
            // sill.
            const Accessory_Qty qty = GetAccesoriesCol_Count(quantity, sillVars, m_ctx.decimalSeparator, &messages);
            for (const AccessoryMessage& m : messages) {
                const AccessoryLogLine line = accessoryLogLine(
                    m, QString(), m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
                m_ctx.log->message(line.text, line.code, elementText);
            }
            if (qty.refused) {
                skip(e.Id, 1102, entry.Key);
                continue;
            }
            const AccessoryItem* acc = m_cat.accessory(entry.Key);
            if (!acc) {
                m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 43) + QStringLiteral(" - ") +
                                       lang(QStringLiteral("Calc_Price"), 11) + entry.Key + QStringLiteral("  -  ") +
                                       elementKey + lang(QStringLiteral("Calc_Price"), 10),
                                   1024, elementText);
                skip(e.Id, 1024, entry.Key);
                continue;
            }
            ReportRow a;
            a.table = QStringLiteral("Report10");
            QString id = entry.Key;
            // The colour of the sill comes before the colour written in the accessory entry, so
            // parts follow the sill they are mounted on.
            const QString suffixColour = sillColour.isEmpty() ? entryColour : sillColour;
            // The accessory's own Color text is asked which suffix fits the wanted colour; without
            // a wanted colour the call is spared and the id stays bare.
            const QString suffix = suffixColour.isEmpty()
                                       ? QString()
                                       : standards::DetectColorPaintAccess(acc->Color, suffixColour, *m_ctx.log);
            if (common::Extract_Color(id).isEmpty() && !suffix.isEmpty())
                id += suffix;
            a.set(QStringLiteral("s0"), id);
            if (m_ctx.settings.UseRawMaterials)
                a.set(QStringLiteral("s11"), entry.Key);
            a.set(QStringLiteral("s3"), elementKey);
            a.set(QStringLiteral("s14"), m_moduleKey);
            a.set(QStringLiteral("s20"), sillKey);
            a.set(QStringLiteral("a1"), sillVars.L);
            a.set(QStringLiteral("a2"), sillVars.H);
            setAccessoryColumns(a, *acc, qty.Value);
            if (acc->Cut_Flag == 1 && acc->calc_kod_m == QStringLiteral("m")) {
                a.set(QStringLiteral("s6"), QStringLiteral("optima"));
                const double angle = catalogueNumber(QStringLiteral("cuttingang"), acc->cuttingang, acc->Id, e.Id);
                a.set(QStringLiteral("a5"), angle);
                a.set(QStringLiteral("a6"), angle);
            }
            a.set(QStringLiteral("a3"), double(qty.Count) * K);
            a.set(QStringLiteral("a14"), priceFlag == 1 ? 0 : 1);
            a.set(QStringLiteral("s13"), specFlag == 1 ? QStringLiteral("0") : QStringLiteral("1"));
            a.set(QStringLiteral("s16"), sillId);
            a.set(QStringLiteral("a15"), own);
            a.set(QStringLiteral("s15"), QString(elementKey + QStringLiteral("/0")));
            m_rows.append(a);
        }
        // After its accessories, and also when some or all of them were left out.
        m_rows.append(row);
    }
}

// One accessory text with its conditional blocks resolved; a faulty text
// gives no rows (the item is reported), the element's other rows stay.
QString Run::resolveAccessoryText(const model::Element& e, const QString& text, const char* name)
{
    // A blank text is normal and returns without a trace. Callers that must tell it from a faulty
    // one compare the size of m_skipped before and after.
    if (text.trimmed().isEmpty())
        return {};
    const ResolvedAccessories r = SerchIFs(text, m_vars, m_ctx.decimalSeparator, m_ctx.settings.CheckGW);
    bool fault = false;
    for (const AccessoryMessage& m : r.messages) {
        const AccessoryLogLine line = accessoryLogLine(
            m, QString::number(e.Id), m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
        m_ctx.log->message(line.text, line.code, QString::number(e.Id));
        // Code 3006 alone leaves the text usable. Any other code marks the whole text as faulty,
        // because a partly resolved text could name wrong parts.
        fault = fault || line.code != 3006;
    }
    if (fault) {
        skip(e.Id, 1102, QString::fromLatin1(name));
        return {};
    }
    return r.text;
}

// Writes the Report4 rows for the accessories and operations texts of an element. Bars also get
// angles, a cart place and, where pairs are cut, a pair number. It runs after the section that set
// the sizes in m_vars and advanced the cart counter, and reads both. A quantity that is refused or
// an unknown id leaves out only that entry.
void Run::elementAccessories(const model::Element& e)
{
    const QString first = resolveAccessoryText(e, e.accessories, "accessories");
    QString second = resolveAccessoryText(e, e.Operations, "Operations");
    // Cleared after it was resolved, so faults in the second text are told even when its entries
    // are not wanted.
    if (m_ctx.Offerta_OutAditionalAccessories == 1)
        second.clear();
    const QList<Accessory_Entry> entries = Fill_Accessories_Array(first, second);
    if (entries.isEmpty())
        return;

    const QString elementKey = m_moduleKey + u'/' + QString::number(e.Id);
    QString kindSuffix;
    // The number goes into a20 and the counter gives the place. Accessories use 4 to 7 for frame,
    // wing, beam and cell, where the profile rows themselves use 0 to 2.
    std::optional<std::pair<int, CartKind>> kind;
    if (e.Typ == model::TypFrame && e.subtyp == model::SubFrame) {
        kindSuffix = QStringLiteral("/F");
        kind = std::make_pair(4, CartFrames);
    } else if (e.Typ == model::TypFrame) {
        kindSuffix = QStringLiteral("/W");
        kind = std::make_pair(5, CartWings);
    } else if (e.Typ == model::TypBeam) {
        kindSuffix = QStringLiteral("/B");
        kind = std::make_pair(6, CartBeams);
    } else if (e.Typ == model::TypCell && e.subtyp == model::SubCellPlain) {
        kindSuffix = QStringLiteral("/C");
        kind = std::make_pair(7, CartCells);
    }
    const double opening = elementNumber(QStringLiteral("Opening"), e.Variables, e.Id);
    const int32_t K = m_ctx.Modul_Count;

    for (Accessory_Entry entry : entries) {
        const QString colour = common::Extract_Color(entry.Key);
        // From here on the key is the bare id; the colour was taken out first, as it is no longer
        // there afterwards.
        entry.Key = common::Extract_ID(entry.Key);
        AccessoryMessages messages;
        QString quantity = entry.Value;
        const Accessory_Qty qty = GetAccesoriesCol_Count(quantity, m_vars, m_ctx.decimalSeparator, &messages);
        for (const AccessoryMessage& m : messages) {
            const AccessoryLogLine line = accessoryLogLine(
                m, QString::number(e.Id), m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
            m_ctx.log->message(line.text, line.code, QString::number(e.Id));
        }
        if (qty.refused) {
            skip(e.Id, 1102, entry.Key);
            continue;
        }
        const AccessoryItem* acc = m_cat.accessory(entry.Key);
        if (!acc) {
            m_ctx.log->message(lang(QStringLiteral("Calc_Price"), 11) + entry.Key + QStringLiteral("  -  ") +
                                   elementKey + lang(QStringLiteral("Calc_Price"), 12),
                               1021, QString::number(e.Id));
            skip(e.Id, 1021, entry.Key);
            continue;
        }
        // Cut in pairs on a machine that cuts pairs: the quantity, written
        // without blanks, reads "2X" somewhere (2 X 900, 12 X 900).
        QString bare = entry.Value.toUpper();
        bare.remove(u' ');
        // All three must hold: a rectangular module, a group with Optim2pc at 1 and the double cut
        // in the quantity text.
        const bool twoPiece =
            m_rectangular && m_cat.GetGroupPar(acc->Group2) == 1 && bare.contains(QStringLiteral("2X"));
        const bool bar = acc->Cut_Flag == 1 && acc->calc_kod_m == QStringLiteral("m");
        // The machining text sees this entry's amount; the same for every copy.
        m_vars.OPACCESSNN = qty.Value;
        QString ops;
        if (!acc->Operations.trimmed().isEmpty()) {
            const int skippedBefore = int(m_skipped.size());
            ops = resolveAccessoryText(e, acc->Operations, "accessory operations");
            // An accessory with a faulty machining text gives no row at all, because without its
            // operations it would be made wrongly.
            if (m_skipped.size() != skippedBefore) {
                m_skipped.last().item = entry.Key;
                continue;
            }
        }

        // The checks above are made once for the entry; only the rows are repeated, one for each
        // copy in per-piece mode.
        for (int32_t i = m_perPiece ? 1 : K; i <= K; ++i) {
            ReportRow row;
            row.table = QStringLiteral("Report4");
            row.set(QStringLiteral("s0"), colour.isEmpty() ? entry.Key
                                                           : QString(entry.Key + u'(' + colour + u')'));
            if (m_ctx.settings.UseRawMaterials)
                row.set(QStringLiteral("s11"), entry.Key);
            if (!kindSuffix.isEmpty())
                row.set(QStringLiteral("s3"), QString(elementKey + kindSuffix));
            row.set(QStringLiteral("s14"), m_moduleKey);
            row.set(QStringLiteral("a1"), m_vars.L);
            row.set(QStringLiteral("a2"), m_vars.H);
            setAccessoryColumns(row, *acc, qty.Value);
            if (!acc->Operations.trimmed().isEmpty())
                row.set(QStringLiteral("m0"), ops);
            if (m_ctx.profileMarking)
                m_ctx.profileMarking->MarkProfileForBrava(m_rows, entry.Key, elementKey, opening);
            if (bar) {
                row.set(QStringLiteral("s6"), QStringLiteral("optima"));
                const double angle = catalogueNumber(QStringLiteral("cuttingang"), acc->cuttingang, acc->Id, e.Id);
                row.set(QStringLiteral("a5"), angle);
                row.set(QStringLiteral("a6"), angle);
                if (m_rectangular && kind) {
                    // The counter already includes every copy of this element, so the place is
                    // found by counting back: with the counter at 12 and K = 5, copy 1 lies at 8.
                    const CartPlace place =
                        accessoryCartPlace(m_work.CartCounters[kind->second], K, i, m_ctx.settings.CarCells);
                    row.set(QStringLiteral("a20"), kind->first);
                    row.set(QStringLiteral("a21"), place.cart);
                    row.set(QStringLiteral("a22"), place.slot);
                }
                // Each copy gets a number of its own here, since the two parts of the pair are
                // within one entry. Beams get none.
                if (twoPiece && e.Typ != model::TypBeam) {
                    row.set(QStringLiteral("a23"), ++m_work.PairCounter);
                    row.set(QStringLiteral("a17"), 1);
                }
            }
            // The row of one copy holds the count of that copy; a single row for all holds it
            // multiplied by K.
            row.set(QStringLiteral("a3"), m_perPiece ? double(qty.Count) : double(qty.Count) * K);
            row.set(QStringLiteral("s15"), QString(elementKey + QStringLiteral("/0")));
            // Tells whether the entry came from the accessories text, 0, or the operations text,
            // 1.
            row.set(QStringLiteral("a24"), entry.Source);
            row.set(QStringLiteral("a25"), m_ctx.Modul_Robot);
            m_rows.append(row);
        }
    }
}

// The element's machining text with its conditional blocks resolved; a
// faulty text must not reach a machine, so the element is skipped.
QString Run::resolveOperations(const model::Element& e, const Formula_Vars& vars, int32_t elementId)
{
    // No text means no operations, and the element goes on normally.
    if (e.MachineOperations.trimmed().isEmpty())
        return {};
    // The caller passes the record, because the same text is read against different values: those
    // of a piece, of a beam or of a neighbouring side.
    const ResolvedAccessories r =
        SerchIFs(e.MachineOperations, vars, m_ctx.decimalSeparator, m_ctx.settings.CheckGW);
    bool fault = false;
    for (const AccessoryMessage& m : r.messages) {
        const AccessoryLogLine line = accessoryLogLine(
            m, QString::number(elementId), m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction());
        m_ctx.log->message(line.text, line.code, QString::number(e.Id));
        fault = fault || line.code != 3006;
    }
    // Unlike resolveAccessoryText this throws, so also the rows of the element that were already
    // made are taken back.
    if (fault)
        throw SkipItem{{e.Id, 1102, QStringLiteral("MachineOperations")}};
    return r.text;
}

QStringList Run::operationFields(const QString& line, int32_t elementId) const
{
    // Callers use the fields 0 to 5 without a check, so fewer than six must not get past here.
    // Empty fields count, since split keeps them: "a;;;;;" has six.
    const QStringList fields = line.split(u';');
    if (fields.size() < 6) {
        m_ctx.log->message(QStringLiteral("Fill_Report_Tables: a machining line needs six fields: ") + line.trimmed(),
                           0, QString::number(elementId));
        throw SkipItem{{elementId, 0, line.trimmed()}};
    }
    return fields;
}

// The value of an operation's position formula. One that cannot be
// evaluated is told with its code, once for the element though every piece
// reads it again, and its operation stays out of the machining data.
std::optional<double> Run::positionValue(const model::Element& e, const QString& line, const QString& formula,
                                         const Formula_Vars& vars)
{
    // Any message at all makes the value unusable, even if a number came back with it.
    FormulaMessages messages;
    const double value = evaluateFormula(formula, vars, m_ctx.decimalSeparator, &messages);
    if (messages.isEmpty())
        return value;
    const QString item = line.trimmed();
    const QString elementText = QString::number(e.Id);
    if (!m_toldPositions.contains(elementText + u'\n' + item)) {
        m_toldPositions.insert(elementText + u'\n' + item);
        // The log gets every message, but the list of skipped items has room for one code, so the
        // first is kept. It starts at -1 to show that none has been seen yet.
        int32_t code = -1;
        logFormulaMessages(messages, m_ctx.geometry ? m_ctx.geometry->langText : LangTextFunction(),
                           [&](const QString& text, int lineCode) {
                               if (code < 0)
                                   code = lineCode;
                               m_ctx.log->message(text + QStringLiteral(" - ") + item, lineCode, elementText);
                           });
        skip(e.Id, code, item);
    }
    return std::nullopt;
}

// Picks the lines of the machining text that belong to one side and evaluates their positions with
// the coordinates of that side. The result is a text of complete lines for m0 of the piece's row;
// corners and sides without lines give an empty text.
QString Run::sideOperations(const model::Element& e, const QString& resolved, int idx, const geometry::FrameDim& d)
{
    if (resolved.trimmed().isEmpty())
        return {};
    QString letter;
    switch (idx) {
    case geometry::PieceLeft: letter = QStringLiteral("L"); break;
    case geometry::PieceDown: letter = QStringLiteral("D"); break;
    case geometry::PieceRight: letter = QStringLiteral("R"); break;
    case geometry::PieceUp: letter = QStringLiteral("U"); break;
    default: return {};
    }
    const double distB = elementNumber(QStringLiteral("dist_b"), e.Variables, e.Id);
    const double distU = elementNumber(QStringLiteral("dist_u"), e.Variables, e.Id);
    const double distL = elementNumber(QStringLiteral("dist_l"), e.Variables, e.Id);
    const double distR = elementNumber(QStringLiteral("dist_r"), e.Variables, e.Id);
    QString out;
    for (const QString& line : resolved.split(QStringLiteral("\r\n"))) {
        const QString t = line.trimmed();
        // The first letter of the line names the side, so each line ends up on one side only; CU
        // and CD lines match none of the letters and are left to elementOperations.
        if (t.isEmpty() || t.left(1).toUpper() != letter)
            continue;
        // A fresh record for each line: nothing of another side or element.
        Formula_Vars ov;
        ov.W = m_vars.W;
        // OPAD and OPAU are the lower and upper ends of an upright piece, OPAL and OPAR the left
        // and right ends of a level one. Left and Right, and likewise Down and Up, store their
        // ends in opposite order, so the indexes are swapped. The corrected values move by the
        // distances: Left_Y1 = 1400 with dist_b = 20 gives OPAD_CORR = 1380.
        switch (idx) {
        case geometry::PieceLeft:
            ov.OPAD = d.Left_Y1;
            ov.OPAD_CORR = d.Left_Y1 - distB;
            ov.OPAU = d.Left_Y2;
            ov.OPAU_CORR = d.Left_Y2 + distU;
            ov.L = std::fabs(d.Left_Y2 - d.Left_Y1);
            break;
        case geometry::PieceRight:
            ov.OPAD = d.Right_Y2;
            ov.OPAD_CORR = d.Right_Y2 - distB;
            ov.OPAU = d.Right_Y1;
            ov.OPAU_CORR = d.Right_Y1 + distU;
            ov.L = std::fabs(d.Right_Y2 - d.Right_Y1);
            break;
        case geometry::PieceDown:
            ov.OPAL = d.Down_X2;
            ov.OPAL_CORR = d.Down_X2 + distL;
            ov.OPAR = d.Down_X1;
            ov.OPAR_CORR = d.Down_X1 - distR;
            ov.L = std::fabs(d.Down_X2 - d.Down_X1);
            break;
        default:
            ov.OPAL = d.Up_X1;
            ov.OPAL_CORR = d.Up_X1 + distL;
            ov.OPAR = d.Up_X2;
            ov.OPAR_CORR = d.Up_X2 - distR;
            ov.L = std::fabs(d.Up_X2 - d.Up_X1);
            break;
        }
        const QStringList f = operationFields(line, e.Id);
        const std::optional<double> value = positionValue(e, line, f[3], ov);
        if (!value)
            continue;
        // Exactly six fields are written; the position formula is replaced by its number and
        // anything behind the sixth field is dropped.
        const QString op = QStringList{f[0], f[1], f[2], num(*value), f[4], f[5]}.join(u';');
        out += op.trimmed() + QStringLiteral("\r\n");
    }
    return out;
}

// The element's lines for the profile above ("CU") or below ("CD") it go
// onto the neighbour's row.
void Run::elementOperations(const model::Element& e)
{
    // Checked first, so that elements without machining text do not look up their master element.
    if (e.MachineOperations.trimmed().isEmpty())
        return;
    const Element_Ref E = GetObjSubType(*m_ctx.construction, e.Master_Id, e.subtyp, *m_ctx.log);
    // The conditions are resolved once, with the record of the lower side. The position of each
    // line is then evaluated with the record of the side it names.
    const QString resolved = resolveOperations(e, GetSideRecord(*m_ctx.construction, E.Id, QStringLiteral("D")), E.Id);
    if (resolved.trimmed().isEmpty())
        return;
    for (const QString& line : resolved.split(QStringLiteral("\r\n"))) {
        const QString t = line.trimmed();
        // Skipped before the split, because a blank line would be refused for its missing fields
        // and take the element with it.
        if (t.isEmpty())
            continue;
        const QString head = t.left(2).toUpper();
        QString side;
        int32_t friendId = 0;
        if (head == QStringLiteral("CU")) {
            side = QStringLiteral("U");
            friendId = e.up_friend;
        } else if (head == QStringLiteral("CD")) {
            side = QStringLiteral("D");
            friendId = e.Down_friend;
        } else {
            continue;
        }
        const Formula_Vars ov = GetSideRecord(*m_ctx.construction, E.Id, side);
        const QStringList f = operationFields(line, e.Id);
        const std::optional<double> value = positionValue(e, line, f[3], ov);
        if (!value)
            continue;
        const QString op = QStringList{f[0], f[1], f[2], num(*value), f[4], f[5]}.join(u';');
        const Element_Ref N = GetSideNeighbour(*m_ctx.construction, e.Id, friendId, e.subtyp, side);
        // Ids 0 and 1 are no target: there is no neighbour, or it is element 1.
        if (N.Id < 2)
            continue;
        setBeamOperation(N.Id, N.SubTyp, op + u';', side);
    }
}

// Places a line on the profile row of a neighbour, which may be in this run or already stored.
// Rows in memory are changed at once, and the line is queued for the stored ones, because run()
// writes to the database only at the end.
void Run::setBeamOperation(int32_t neighbourId, int32_t subtyp, const QString& line, const QString& side)
{
    const QString key = m_moduleKey + u'/' + QString::number(neighbourId);
    const QString fullKey = production::beamOperationKey(key, subtyp, line, side);
    if (fullKey.isEmpty())
        return;
    // Goes through all rows and does not stop at the first match, since in per-piece mode each
    // copy of the neighbour has its own row with the same key.
    for (int i = 0; i < m_rows.size(); ++i) {
        ReportRow& row = m_rows[i];
        if (row.table != QStringLiteral("Report1") || row.value(QStringLiteral("s15")).toString() != fullKey)
            continue;
        const QVariant old = row.value(QStringLiteral("m0"));
        const QString m0 = old.toString();
        const QString next = production::appendOperation(m0, line);
        if (next != m0) {
            // The old value is kept before the change, including the case that the column was
            // absent, so that dropElement can bring it back.
            m_m0Undo.append({i, old});
            row.set(QStringLiteral("m0"), next);
        }
    }
    m_pendingOperations.append({key, subtyp, line, side});
}

// Writes the Report4 row of one reinforcement, cut for a single piece of an element. It reads
// sizes, width and colour from m_vars, so the caller puts the record of that piece in place first,
// and it leaves the amount in OPACCESSNN. An unknown id or a faulty machining text gives no row
// but an entry in skipped.
void Run::AddAccessoryReportRow(const QString& accessoryId, const model::Element& e, bool rectangular,
                                double amount, double quantity, int32_t pieceNumber, int32_t copy,
                                int32_t pairNumber)
{
    model::EngineLog& log = *m_ctx.log;
    const QString elementText = QString::number(e.Id);
    const AccessoryItem* acc = m_cat.accessory(accessoryId);
    if (!acc) {
        log.message(lang(QStringLiteral("Calc_Price"), 11) + accessoryId + QStringLiteral("  -  ") + m_moduleKey +
                        u'/' + elementText + lang(QStringLiteral("Calc_Price"), 12),
                    1021, elementText);
        skip(e.Id, 1021, accessoryId);
        return;
    }
    const bool pairEligible = rectangular && m_cat.GetGroupPar(acc->Group2) == 1;
    ReportRow row;
    row.table = QStringLiteral("Report4");
    row.set(QStringLiteral("s0"), accessoryId);
    if (m_ctx.settings.UseRawMaterials)
        row.set(QStringLiteral("s11"), accessoryId);
    // The key ends with the number of the piece, which ties the steel to its profile: 1, 3, 5 and
    // 7 for the sides of a rectangular frame, 10 for a beam.
    const QString pieceKey = m_moduleKey + u'/' + elementText + u'/' + QString::number(pieceNumber);
    row.set(QStringLiteral("s3"), pieceKey);
    row.set(QStringLiteral("s15"), pieceKey);
    row.set(QStringLiteral("s14"), m_moduleKey);
    row.set(QStringLiteral("a1"), m_vars.L);
    row.set(QStringLiteral("a2"), m_vars.H);
    setAccessoryColumns(row, *acc, amount);
    // Has to stand before the operations are resolved, as their conditions can ask for the length.
    m_vars.OPACCESSNN = amount;
    if (!acc->Operations.trimmed().isEmpty()) {
        const ResolvedAccessories ops = SerchIFs(acc->Operations, m_vars, m_ctx.decimalSeparator, false);
        bool fault = false;
        for (const AccessoryMessage& m : ops.messages) {
            const AccessoryLogLine line = accessoryLogLine(m, elementText, m_ctx.geometry ? m_ctx.geometry->langText
                                                                                          : LangTextFunction());
            log.message(line.text, line.code, elementText);
            fault = fault || line.code != 3006;
        }
        if (fault) {  // a faulty machining text must not reach the saw
            skip(e.Id, 1102, accessoryId);
            return;
        }
        row.set(QStringLiteral("m0"), ops.text);
    }
    // Cart place and pair number are for bars only; any other reinforcement keeps just the columns
    // set so far and the quantity.
    if (acc->Cut_Flag == 1 && acc->calc_kod_m == QStringLiteral("m")) {
        row.set(QStringLiteral("s6"), QStringLiteral("optima"));
        const double ang = catalogueNumber(QStringLiteral("cuttingang"), acc->cuttingang, acc->Id, e.Id);
        row.set(QStringLiteral("a5"), ang);
        row.set(QStringLiteral("a6"), ang);
        if (rectangular) {
            std::optional<std::pair<int, CartKind>> kind;
            if (e.Typ == model::TypFrame)
                kind = e.subtyp == model::SubFrame ? std::make_pair(4, CartFrames) : std::make_pair(5, CartWings);
            else if (e.Typ == model::TypBeam)
                kind = std::make_pair(6, CartBeams);
            else if (e.Typ == model::TypCell && e.subtyp == model::SubCellPlain)
                kind = std::make_pair(7, CartCells);
            if (kind) {
                // The counter stands at the current piece and callers pass the last copy, so
                // nothing is counted back and the steel shares the cart and slot of its profile.
                const CartPlace place = accessoryCartPlace(m_work.CartCounters[kind->second], m_ctx.Modul_Count,
                                                           copy, m_ctx.settings.CarCells);
                row.set(QStringLiteral("a20"), kind->first);
                row.set(QStringLiteral("a21"), place.cart);
                row.set(QStringLiteral("a22"), place.slot);
            }
            if (pairEligible && e.Typ != model::TypBeam) {
                // A number given by the caller joins two sides into one pair. Without one the row
                // takes the next free number for itself.
                if (pairNumber >= 1) {
                    row.set(QStringLiteral("a23"), pairNumber);
                } else {
                    m_work.PairCounter += 1;
                    row.set(QStringLiteral("a23"), m_work.PairCounter);
                }
            }
        }
    }
    // Follows the same rule as the profile rows: the quantity of one copy, or that of all copies
    // in a single row.
    row.set(QStringLiteral("a3"), m_perPiece ? quantity : m_ctx.Modul_Count * quantity);
    row.set(QStringLiteral("a18"), 1);
    row.set(QStringLiteral("a24"), 0);
    row.set(QStringLiteral("a25"), m_ctx.Modul_Robot);
    m_rows.append(row);
}

}  // namespace

// Joins the opening values of all leaves of the group to which the element belongs, starting at
// its first leaf whichever leaf is asked for. Leaves 7 and 10 with openings 2 and 1 give "2;1".
// kit() splits the text again to find the opening of each wing.
QString getWingsOpeningStr(const model::Construction& c, int32_t id, model::EngineLog& log)
{
    // What is built so far goes back with its last separator, so the kit
    // check sees a group that is not whole.
    const auto missing = [&log](int32_t missingId) {
        log.error(QStringLiteral("Error getWingsOpeningStr: ") + QStringLiteral(" - no element ") +
                  QString::number(missingId));
    };
    const model::Element* e = c.find(id);
    if (!e) {
        missing(id);
        return {};
    }
    // An element with subtyp 0 has no leaves; its empty text is no error and is not logged.
    if (e->subtyp == 0)
        return {};
    const int32_t base = id - 3 * (e->Braders_n - 1);
    const model::Element* first = c.find(base);
    if (!first) {
        missing(base);
        return {};
    }
    QString s = VarGet(QStringLiteral("opening"), first->Variables) + u';';
    // The number of leaves is taken from the first one, and each next leaf has an id three higher.
    for (int32_t i = 2; i <= first->Braders_count; ++i) {
        const model::Element* w = c.find(base + 3 * (i - 1));
        if (!w) {
            missing(base + 3 * (i - 1));
            return s;
        }
        s += VarGet(QStringLiteral("opening"), w->Variables) + u';';
    }
    // Removes every separator at the end, so empty openings of the last leaves disappear too:
    // "2;;" becomes "2".
    while (s.endsWith(u';'))
        s.chop(1);
    return s;
}

BomResult Fill_Report_Tables(const BomContext& ctx, ReportState& state, bool PerPiece)
{
    // A new Run for each call, so nothing but the caller's ReportState and the kept catalogue
    // connects one module with the next.
    Run run(ctx, state, PerPiece);
    return run.run();
}

}  // namespace vx::pricing

/*
 * Moves a module between its typed record, its database row and the key=value text of the row's
 * Variables column, and builds, compares and reads the same kind of text for an offer. Two tables
 * of RecordField drive the module side. Reading sends each raw value through convertRecordValue
 * and then the field's setter; writing sends the getter's value through textValue and, for keys,
 * on to variablesText. Saves over an existing row compare with what is stored first, so a value
 * that still holds keeps its stored form.
 */
#include "model/module_record.h"

#include "formula/price_scheme.h"

#include "common/key_value_text.h"
#include "common/stored_holds.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <limits>

namespace vx::model {

namespace {

using common::isNull;

template <typename T>
QVariant asVariant(T v)
{
    return QVariant::fromValue(v);
}

// Field accessors as captureless lambdas, so the tables hold plain pointers.
#define COL(T, type, member)                                                                     \
    RecordField                                                                                  \
    {                                                                                            \
        #member, RecordValue::type, [](const ModuleRecord& r) { return QVariant(r.member); },   \
            [](ModuleRecord& r, const QVariant& v) { r.member = T(v.value<T>()); }               \
    }
// For fields whose column name is not the member's name, such as X_Dim kept in shape.width. The
// setter only unpacks the variant, so its value must have been through convertRecordValue with the
// same field.
#define COLN(name, T, type, expr)                                                                \
    RecordField                                                                                  \
    {                                                                                            \
        name, RecordValue::type, [](const ModuleRecord& r) { return QVariant(r.expr); },         \
            [](ModuleRecord& r, const QVariant& v) { r.expr = T(v.value<T>()); }                 \
    }
// Nine columns of one corner. The first three take the Cap spelling and the other six the low one,
// so k = UpLeft gives Up_left_r but up_left_x; both spellings are part of the stored names.
#define CORNER(Cap, low, k)                                                                       \
    COLN(#Cap "_corner_typ", int16_t, LeadingInt16, shape.corners[k].corner_typ),                \
        COLN(#Cap "_r", double, Double, shape.corners[k].r),                                      \
        COLN(#Cap "_b", double, Double, shape.corners[k].b),                                      \
        COLN(#low "_x", double, Double, shape.corners[k].x),                                      \
        COLN(#low "_y", double, Double, shape.corners[k].y),                                      \
        COLN(#low "_rx", double, Double, shape.corners[k].rx),                                    \
        COLN(#low "_ry", double, Double, shape.corners[k].ry),                                    \
        COLN(#low "_a", double, Double, shape.corners[k].a),                                      \
        COLN(#low "_alpha", double, Double, shape.corners[k].alpha)
// The key is the member's own name, so renaming a member of ModuleRecord also changes the key that
// is looked up in texts already stored.
#define KEY_D(member) COL(double, KeyDouble, member)
#define KEY_I(member) COL(int16_t, KeyInt16, member)
#define KEY_T(member) COL(QString, KeyText, member)

}  // namespace

// Reading stops at the first value that is refused, so of several bad columns the one that stands
// first here is named in the error.
const std::vector<RecordField>& moduleRecordColumns()
{
    static const std::vector<RecordField> columns = {
        COL(int32_t, Int32, Offerta_id),
        COL(int32_t, Int32, Modul_id),
        COLN("X_Dim", int32_t, Int32, shape.width),
        COLN("Y_Dim", int32_t, Int32, shape.height),
        COL(int16_t, Int16, Modul_Count),
        COL(double, Double, m2_fix),
        COL(double, Double, m2_open),
        CORNER(Up_left, up_left, UpLeft),
        CORNER(Up_right, up_right, UpRight),
        CORNER(Down_left, down_left, DownLeft),
        CORNER(Down_right, down_right, DownRight),
        COL(int32_t, LeadingInt32, Id_Counter),
        COL(int16_t, Int16, Braders_index),
        COL(QString, Text, comment),
        COL(double, Double, Add_money),
        COL(QString, Text, Comment_add_money),
        COL(double, Double, Base_profiles_price),
        COL(double, Double, Base_profiles_brack),
        COL(double, Double, Accessories_price),
        COL(double, Double, Accessories_brack),
        COL(double, Double, Gl_packed_price),
        COL(double, Double, Gl_packed_brack),
        COL(double, Double, Frames),
        COL(double, Double, Nuts),
        COL(double, Double, l),
        COL(double, NumberOrZero, price_correction),
    };
    return columns;
}

// Of the three key kinds only KeyInt16 has a range to break: lock_flag=40000 is refused as too
// large for 16 bits, while a KeyDouble takes whatever ValNum gives and a KeyText any text.
const std::vector<RecordField>& moduleRecordKeys()
{
    static const std::vector<RecordField> keys = {
        KEY_D(Modul_L_Frame),
        KEY_D(Modul_L_Beam),
        KEY_D(Modul_L_Wing),
        KEY_I(Modul_Robot),
        KEY_D(Modul_frames_W),
        KEY_D(Modul_frames_C),
        KEY_D(Modul_Wings_Hardware),
        KEY_D(Modul_Beams),
        KEY_D(Modul_LiR),
        KEY_D(Modul_L_SLM),
        KEY_D(Modul_L_Frame_SLM),
        KEY_D(Modul_L_Beam_SLM),
        KEY_D(Modul_L_FlyBeam_SLM),
        KEY_D(Modul_L_Wing_SLM),
        KEY_D(Modul_M2_GL),
        KEY_D(Modul_N_GL),
        KEY_D(Modul_M2_GLiR),
        KEY_D(Modul_N_GLiR),
        KEY_D(Modul_M2_OPGL),
        KEY_D(Modul_N_OPGL),
        KEY_D(Modul_N_OPGLiR),
        KEY_D(Modul_M2_OPGLiR),
        KEY_D(Modul_Gl_packedOP_price),
        KEY_D(Modul_Gl_packedOP_brack),
        KEY_D(Modul_Gl_packedOwn_MatVal),
        KEY_D(Modul_Gl_packedOwn_LabourVal),
        KEY_D(Modul_Gl_packedOwn_MontVal),
        KEY_D(Modul_Gl_packedOwn_ProfitVal),
        KEY_D(Modul_Gl_packedOwn_Total),
        KEY_D(Modul_Blinds_price),
        KEY_D(Modul_Blinds_brack),
        KEY_D(Modul_N_Blinds),
        KEY_D(Modul_M2_Blinds),
        KEY_D(Modul_BlindsOP_price),
        KEY_D(Modul_BlindsOP_brack),
        KEY_D(Modul_N_OPBlinds),
        KEY_D(Modul_M2_OPBlinds),
        KEY_D(Modul_BlindOwn_MatVal),
        KEY_D(Modul_BlindOwn_LabourVal),
        KEY_D(Modul_BlindOwn_MontVal),
        KEY_D(Modul_BlindOwn_ProfitVal),
        KEY_D(Modul_BlindOwn_Total),
        KEY_D(Modul_Mosquito_price),
        KEY_D(Modul_Mosquito_brack),
        KEY_D(Modul_M2_Mosquito),
        KEY_D(Modul_N_Mosquito),
        KEY_D(Modul_M2_OPMosquito),
        KEY_D(Modul_N_OPMosquito),
        KEY_D(Modul_MosquitoOP_price),
        KEY_D(Modul_MosquitoOP_brack),
        KEY_D(Modul_MosquitoOwn_MatVal),
        KEY_D(Modul_MosquitoOwn_LabourVal),
        KEY_D(Modul_MosquitoOwn_MontVal),
        KEY_D(Modul_MosquitoOwn_ProfitVal),
        KEY_D(Modul_MosquitoOwn_Total),
        KEY_D(Modul_Sill_price),
        KEY_D(Modul_Sill_brack),
        KEY_D(Modul_N_Sill),
        KEY_D(Modul_Lt_Sill),
        KEY_D(Modul_SillOP_price),
        KEY_D(Modul_SillOP_brack),
        KEY_D(Modul_N_OPSill),
        KEY_D(Modul_Lt_OPSill),
        KEY_D(Modul_SillOwn_MatVal),
        KEY_D(Modul_SillOwn_LabourVal),
        KEY_D(Modul_SillOwn_MontVal),
        KEY_D(Modul_SillOwn_ProfitVal),
        KEY_D(Modul_SillOwn_Total),
        KEY_D(Modul_SillMatVal),
        KEY_D(Modul_SillLabourVal),
        KEY_D(Modul_SillMontVal),
        KEY_D(Modul_SillProfitVal),
        KEY_D(Modul_SillTotal),
        KEY_D(Modul_Mont_Len),
        KEY_I(lock_flag),
        KEY_D(Modul_Hardware_price),
        KEY_D(Modul_Hardware_brack),
        KEY_I(Draw_Dimensions),
        KEY_I(Offer_Dimensions),
        KEY_I(Scheme_Dimensions),
        KEY_D(Modul_KoefHotPriemAll),
        KEY_D(Modul_koefHotPremDog),
        KEY_D(Modul_koefHotPremGlass),
        KEY_D(Modul_koefHotPremGlassHold),
        KEY_D(Modul_koefHotPrem_M2_Dograma),
        KEY_D(Modul_koefHotPrem_M2_GL_Vizi),
        KEY_D(Modul_koefHotPrem_L_GL_Dista),
        KEY_D(Modul_koefHotPremDog_Hand),
        KEY_D(Modul_koefHotPremGlass_Hand),
        KEY_D(Modul_koefHotPremGlassHold_Hand),
        KEY_D(Modul_koefHotPremDog_HandFlag),
        KEY_D(Modul_koefHotPremGlass_HandFlag),
        KEY_D(Modul_koefHotPremGlassHold_HandFlag),
        KEY_T(Modul_ConfirmDate),
        KEY_T(Modul_StartMakeDate),
        KEY_T(Modul_MakePeriod),
        KEY_T(Modul_FinishMakeDate),
    };
    return keys;
}

#undef COL
#undef COLN
#undef CORNER
#undef KEY_D
#undef KEY_I
#undef KEY_T

// The last two texts go into one arg call, which fills both places at once; with separate calls a
// "%4" inside the field name would be taken for a marker. The field is also kept apart, so a
// caller need not parse the message.
RecordValueError::RecordValueError(int32_t offerId, int32_t modulId, const QString& field, const QString& why)
    : std::runtime_error(QStringLiteral("Offer %1, module %2, %3: %4")
                             .arg(offerId)
                             .arg(modulId)
                             .arg(field, why)
                             .toStdString()),
      m_field(field)
{
}

namespace {

// Rounded half to even into [lo, hi]; nullopt when out of range or not finite.
std::optional<qint64> roundedInRange(double v, qint64 lo, qint64 hi)
{
    // A NaN would pass the range test below, since each comparison with it is false, and its
    // conversion to an integer would be undefined.
    if (!std::isfinite(v))
        return std::nullopt;
    // Rounding comes before the range test, so for 16 bits 32767.4 becomes 32767 and fits, while
    // 32767.5 goes to the even 32768 and is refused.
    const double r = vb::Round(v, 0);
    if (r < double(lo) || r > double(hi))
        return std::nullopt;
    return qint64(r);
}

// Null counts as 0 here, unlike in the plain integer kinds, and values that are numbers already
// skip the way through text.
double leadingNumber(const QVariant& raw)
{
    if (isNull(raw))
        return 0;
    if (raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::Int ||
        raw.typeId() == QMetaType::LongLong)
        return raw.toDouble();
    try {
        return vb::Val(raw.toString());
    } catch (const vb::OverflowError&) {
        // Infinity is out of every integer range, so roundedInRange turns it down and the caller
        // gets a RecordValueError that names the field, not a bare OverflowError.
        return std::numeric_limits<double>::infinity();
    }
}

}  // namespace

// Every value that the readers here put into a record passes through this function. The result has
// the type that the field's setter unpacks, and nothing is written to a record, so a throw leaves
// the target field untouched.
QVariant convertRecordValue(const RecordField& f, const QVariant& raw, int32_t offerId, int32_t modulId)
{
    const QString name = QString::fromLatin1(f.name);
    auto fail = [&](const QString& why) { return RecordValueError(offerId, modulId, name, why); };
    auto integer = [&](double v, bool wide) -> QVariant {
        const qint64 lo = wide ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int16_t>::min();
        const qint64 hi = wide ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int16_t>::max();
        const auto r = roundedInRange(v, lo, hi);
        if (!r)
            throw fail(QStringLiteral("the value %1 is too large for its type").arg(v));
        return wide ? QVariant(int32_t(*r)) : QVariant::fromValue(int16_t(*r));
    };
    // Only Null is refused here. Text that QVariant cannot read as a number goes to ValNum, which
    // gives 0 for what is not a number, so such text in an Int32 column reads 0 and raises no
    // error.
    auto number = [&]() -> double {
        if (isNull(raw))
            throw fail(QStringLiteral("Null where a value is needed"));
        bool ok = false;
        const double v = raw.toDouble(&ok);
        return ok ? v : common::ValNum(raw);
    };
    switch (f.type) {
    case RecordValue::Int32:
        return integer(number(), true);
    case RecordValue::Int16:
        return integer(number(), false);
    case RecordValue::Double: {
        const double v = number();
        if (!std::isfinite(v))
            throw fail(QStringLiteral("not a number"));
        return v;
    }
    case RecordValue::Text:
    case RecordValue::KeyText:
        return isNull(raw) ? QString() : raw.toString();
    // Null is no error for these kinds: a Null Id_Counter reads 0, where a Null Modul_Count, an
    // Int16, is refused.
    case RecordValue::LeadingInt16:
        return integer(leadingNumber(raw), false);
    case RecordValue::LeadingInt32:
        return integer(leadingNumber(raw), true);
    case RecordValue::NumberOrZero:
    case RecordValue::KeyDouble:
        return common::ValNum(raw);
    // The text "2.5" gives 2 and "3.5" gives 4, as halves go to the even number.
    case RecordValue::KeyInt16:
        return integer(common::ValNum(raw), false);
    }
    // The switch handles every RecordValue and has no default, so a compiler can warn about a new
    // kind without a case; such a kind would end here and hand the setter an invalid variant.
    return {};
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Values are written in the exact form, so that a note with line breaks or
// a date typed with blanks around it comes back as it was given.
constexpr auto kExact = common::VarValues::Exact;

// key=value lines as VarSet leaves them on an empty text, built in one pass:
// the recovery copy writes them after every mouse release.
QString freshVariables(const std::vector<std::pair<QString, QVariant>>& pairs)
{
    // The text opens with a line break, so the first key too stands between two breaks: a single
    // pair lock_flag and 1 gives a break, lock_flag=1 and a break.
    QString out = kCrLf;
    // Only a guess at the length of a line to spare reallocations; longer values still fit, as the
    // string grows.
    out.reserve(pairs.size() * 32);
    for (const auto& [key, value] : pairs) {
        out += key;
        out += u'=';
        out += common::VarValueText(value, kExact);
        out += kCrLf;
    }
    return out;
}

// The text with every pair set whose key it does not hold already, as the
// save compares: a key that holds keeps its stored form (its 17th digit, its
// decimal comma), and a text that holds every key is returned as it is.
QString variablesText(const std::vector<std::pair<QString, QVariant>>& pairs, const QString& existing)
{
    // An empty text has no stored form to keep, so the comparison key by key is skipped.
    if (existing.isEmpty())
        return freshVariables(pairs);
    const common::VarLookup table = common::VarTable(existing);
    std::vector<std::pair<QString, QVariant>> changed;
    for (const auto& pair : pairs)
        if (!common::storedKeyHolds(common::VarFind(table, pair.first), pair.second))
            changed.push_back(pair);
    // Handing back existing itself when nothing changed is more than a shortcut: moduleRecordHolds
    // tests for equality with the stored text and relies on it.
    return changed.empty() ? existing : common::VarSetAll(changed, existing, kExact);
}

// A 16-bit field goes into texts as its digits, never as a character.
QVariant textValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Short)
        return QVariant(int(v.value<int16_t>()));
    return v;
}

}  // namespace

// All keys of the table are passed on, zeros and empty texts included; variablesText decides which
// of them need setting.
QString moduleVariablesText(const ModuleRecord& r, const QString& existing)
{
    std::vector<std::pair<QString, QVariant>> pairs;
    const auto& keys = moduleRecordKeys();
    pairs.reserve(keys.size());
    for (const auto& k : keys)
        pairs.emplace_back(QString::fromLatin1(k.name), textValue(k.get(r)));
    return variablesText(pairs, existing);
}

ModuleRecord readModuleRecord(const db::Recordset& row)
{
    ModuleRecord r;
    // Both ids are read ahead of the loop so that an error in any column can name the record.
    // toInt gives 0 for an unreadable id without complaint; the loop then converts the same two
    // columns by their own rule.
    const int32_t offer = row.value(QStringLiteral("Offerta_id")).toInt();
    const int32_t modul = row.value(QStringLiteral("Modul_id")).toInt();
    for (const auto& c : moduleRecordColumns())
        c.set(r, convertRecordValue(c, row.value(QString::fromLatin1(c.name)), offer, modul));
    auto text = [&row](const char* name) {
        const QVariant v = row.value(QString::fromLatin1(name));
        return isNull(v) ? QString() : v.toString();
    };
    r.crdate = text("crdate");
    r.moddate = text("moddate");
    const QVariant vars = row.value(QStringLiteral("Variables"));
    // Rows from openStoredModuleRows do not end here, because their query turns a Null text into
    // an empty one. A cursor that selects the bare column does, and its row is refused.
    if (isNull(vars))
        throw RecordValueError(offer, modul, QStringLiteral("Variables"),
                               QStringLiteral("Null where a value is needed"));
    // Read in one pass: key after key was a scan of the whole text per key.
    const common::VarLookup variables = common::VarTable(vars.toString());
    for (const auto& k : moduleRecordKeys()) {
        const QString value = common::VarOf(variables, QString::fromLatin1(k.name));
        k.set(r, convertRecordValue(k, value, offer, modul));
    }
    return r;
}

// Works on the caller's record in place, so fields outside the key table, such as the size and the
// comment, stay as they are.
QStringList readModuleRecordKeys(ModuleRecord& r, const QString& variables)
{
    QStringList refused;
    const common::VarLookup table = common::VarTable(variables);
    for (const auto& k : moduleRecordKeys()) {
        const QString name = QString::fromLatin1(k.name);
        try {
            // The conversion runs before set is called, which is why a refused key keeps its old
            // value. The zero ids would only show in the error's text, and that is dropped here.
            k.set(r, convertRecordValue(k, common::VarOf(table, name), 0, 0));
        } catch (const RecordValueError&) {
            refused << name;
        }
    }
    return refused;
}

bool storedModuleLocked(const QString& variables, int32_t offerId, int32_t modulId)
{
    // Found by name once and kept; the pointer stays valid because the table is a static that is
    // never changed. The code below uses it without a null test, so lock_flag has to stay in
    // moduleRecordKeys under this name.
    static const RecordField* lockField = [] {
        for (const auto& k : moduleRecordKeys())
            if (QLatin1String(k.name) == QLatin1String("lock_flag"))
                return &k;
        return static_cast<const RecordField*>(nullptr);
    }();
    // A scratch record, so that the field's own setter and locked() give the verdict just as after
    // a full load: "0.5" rounds to 0 and is not locked, "1.5" rounds to 2 and is, and so is "-1".
    ModuleRecord r;
    lockField->set(r, convertRecordValue(*lockField, common::VarGet(QStringLiteral("lock_flag"), variables), offerId,
                                         modulId));
    return r.locked();
}

void writeModuleRecord(db::Recordset& row, const ModuleRecord& r)
{
    for (const auto& c : moduleRecordColumns())
        row.setValue(QString::fromLatin1(c.name), textValue(c.get(r)));
    // The row's own text is the base, so lines whose keys are not in the table, IsErrors for one,
    // survive the save.
    const QVariant current = row.value(QStringLiteral("Variables"));
    row.setValue(QStringLiteral("Variables"),
                 moduleVariablesText(r, isNull(current) ? QString() : current.toString()));
}

namespace {

const QString kVariables = QStringLiteral("Variables");

// A hash without a Variables entry gives the empty text, just as a Null one does;
// moduleRecordHolds therefore has to test for Null before it calls this.
QString storedVariables(const QVariantHash& stored)
{
    const QVariant v = stored.value(kVariables);
    return isNull(v) ? QString() : v.toString();
}

}  // namespace

// The values are kept raw, not converted, so that the later save can put back a Null or a price
// exactly as it was stored.
QVariantHash moduleRecordValues(const db::Recordset& row)
{
    QVariantHash values;
    for (const auto& c : moduleRecordColumns())
        values.insert(QString::fromLatin1(c.name), row.value(QString::fromLatin1(c.name)));
    values.insert(kVariables, row.value(kVariables));
    return values;
}

bool moduleRecordHolds(const QVariantHash& stored, const ModuleRecord& r)
{
    for (const auto& c : moduleRecordColumns())
        if (!common::storedHolds(stored.value(QString::fromLatin1(c.name)), textValue(c.get(r))))
            return false;
    // A Null text never holds the record: a save would write the keys, and readModuleRecord
    // refuses such a row.
    if (isNull(stored.value(kVariables)))
        return false;
    const QString variables = storedVariables(stored);
    // Equality means that no key had to be set, since variablesText changes the text only for keys
    // that differ. An empty stored text fails here, as the fresh text it leads to has at least its
    // line breaks.
    return moduleVariablesText(r, variables) == variables;
}

// Here the base for Variables is the text in replaced, not the row's current one, so this also
// works on a row that was just added. The hash must be keyed as moduleRecordValues keys it.
void writeModuleRecord(db::Recordset& row, const ModuleRecord& r, const QVariantHash& replaced)
{
    for (const auto& c : moduleRecordColumns()) {
        const QString name = QString::fromLatin1(c.name);
        row.setValue(name, common::storedOr(replaced.value(name), textValue(c.get(r))));
    }
    row.setValue(kVariables, moduleVariablesText(r, storedVariables(replaced)));
}

// ---------------------------------------------------------------------------

const QStringList& offerVariablesKeys()
{
    // The three names added here must follow the order in which offerVariablesPairs adds their
    // values; the two lists are kept in step by hand.
    static const QStringList keys = [] {
        QStringList k = pricing::offerCopyKeys();
        k << QStringLiteral("Offerta_Earnest") << QStringLiteral("Offerta_PriceCorrPr")
          << QStringLiteral("Offerta_OutAditionalAccessories");
        return k;
    }();
    return keys;
}

namespace {

std::vector<std::pair<QString, QVariant>> offerVariablesPairs(const OfferPriceScheme& s, const OfferRecord& rec)
{
    auto pairs = pricing::offerCopyPairs(s);
    pairs.emplace_back(QStringLiteral("Offerta_Earnest"), rec.Offerta_Earnest);
    pairs.emplace_back(QStringLiteral("Offerta_PriceCorrPr"), rec.Offerta_PriceCorrPr);
    // Passed as a number, so that offerVariablesHold accepts a missing key when the option is 0.
    pairs.emplace_back(QStringLiteral("Offerta_OutAditionalAccessories"),
                       int(rec.Offerta_OutAditionalAccessories));
    return pairs;
}

}  // namespace

QString offerVariablesText(const OfferPriceScheme& s, const OfferRecord& rec, const QString& existing)
{
    return variablesText(offerVariablesPairs(s, rec), existing);
}

// Judges what a reader would get, not whether the text is the one a save would write. With no
// Offerta_Earnest key an earnest of 0 holds and one of 50 does not; a missing text key holds only
// while the offer's text is empty.
bool offerVariablesHold(const OfferPriceScheme& s, const OfferRecord& rec, const QString& stored)
{
    const common::VarLookup table = common::VarTable(stored);
    for (const auto& [key, value] : offerVariablesPairs(s, rec)) {
        // VarFind tells a missing key from one with an empty value; only the missing one gets the
        // lenient rule below.
        const std::optional<QString> found = common::VarFind(table, key);
        if (found) {
            if (!common::storedKeyHolds(found, value))
                return false;
        } else if (common::isText(value) ? !value.toString().isEmpty() : value.toDouble() != 0) {
            return false;
        }
    }
    return true;
}

// Fills the scheme only; the OfferRecord values that share this text are not read here.
OfferPriceScheme offerSchemeFromText(const QString& variables)
{
    return pricing::Load_OpM(variables);
}

}  // namespace vx::model

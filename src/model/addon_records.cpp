/*
 * Keeps the sills, net and blind of an exNodes text as key/value pairs and turns them into records
 * and back. The text is the only state: nothing is remembered between calls, so a sill's index
 * holds only until a call that removes a sill. A sill exists when its code key is not empty, and
 * the free-index search, the count and the removals all rest on that test. Writers that set
 * several keys build the new text in a local copy and assign it at the end. The net and the blind
 * each have one fixed slot and need no search.
 */
#include "model/addon_records.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <QStringList>
#include <QVariant>
#include <array>
#include <limits>

namespace vx::model {

namespace {

using common::VarGet;
using common::VarRemove;
using common::VarSet;

QString sillKey(int n) { return QStringLiteral("Sill") + addonIndex(n); }

// The nine keys of one sill index, in the order they are written.
std::array<QString, 9> sillKeys(int n)
{
    // Callers pick keys by position: 0 is the code, 1 to 3 the other typed values, 4 to 8 the
    // coordinates. A new order here would make readSills, addSill and writeSillCoordinates mix up
    // values. The index stands last in Sill_dist03 but before the suffix in Sill03_X1.
    const QString nn = addonIndex(n);
    const QString sill = QStringLiteral("Sill") + nn;
    return {sill,
            QStringLiteral("Sill_dist") + nn,
            QStringLiteral("Sill_Direction") + nn,
            QStringLiteral("Sill_Show") + nn,
            sill + QStringLiteral("_X1"),
            sill + QStringLiteral("_X2"),
            sill + QStringLiteral("_Y1"),
            sill + QStringLiteral("_Y2"),
            sill + QStringLiteral("_Lenght")};
}

// A whole number from a key's value; anything unreadable or out of range reads 0.
int wholeValue(const QString& value)
{
    const double v = common::ValNum(QVariant(value));
    // Written as a negated test so that a NaN, which fails both comparisons, also reads 0. The
    // bounds are strict, so 2147483647 itself reads 0, and CLng gets only values inside the range.
    if (!(v > std::numeric_limits<int32_t>::min() && v < std::numeric_limits<int32_t>::max()))
        return 0;
    return vb::CLng(v);
}

bool hasSill(const QString& text, int n) { return !VarGet(sillKey(n), text).isEmpty(); }

int highestSill(const QString& text)
{
    // Searched from the top so that a gap does not end the search: sills at 00 and 03 give 3. The
    // -1 for no sill makes sillCount come out as 0.
    for (int n = kMaxSills - 1; n >= 0; --n)
        if (hasSill(text, n))
            return n;
    return -1;
}

void removeSillKeys(QString& text, int n)
{
    for (const QString& key : sillKeys(n))
        text = VarRemove(key, text);
}

}  // namespace

// 7 gives "07". A -1 already fills both places and stays "-1", which Find_FreeSillIx passes on
// when no sill stands before the first free index.
QString addonIndex(int n) { return common::PadLeft(2, QString::number(n), QStringLiteral("0")); }

QString Find_FreeSillIx(const QString& exNodes, bool forRemoval)
{
    // With sills 00 and 01 this gives "02" for adding and "01" for removal. With 00 and 02 it
    // gives "01" and "00": the gap decides, not the highest sill as in removeLastSill.
    int n = 0;
    while (n < kMaxSills && hasSill(exNodes, n))
        ++n;
    // n is the first index with an empty code (100 when all are taken).
    if (forRemoval)
        --n;
    return addonIndex(n);
}

AddonCorrections parseCorrections(const QString& text)
{
    // "10;5" gives Up 10, Bottom 5 and 0 for the other two; items after the fourth are not looked
    // at.
    const QStringList items = text.split(u';');
    auto item = [&](int i) {
        return i < items.size() ? common::ValNum(QVariant(items.at(i).trimmed())) : 0.0;
    };
    return {item(0), item(1), item(2), item(3)};
}

QString SillRecord::id() const { return common::Extract_ID(Code); }
QString SillRecord::color() const { return common::Extract_Color(Code); }

QList<SillRecord> readSills(const QString& exNodes)
{
    QList<SillRecord> list;
    // Most frames carry no sill: no need to look up a hundred indexes.
    if (!exNodes.contains(QLatin1String("sill"), Qt::CaseInsensitive))
        return list;
    // The text is read once for all the indexes' keys.
    const common::VarLookup values = common::VarTable(exNodes);
    for (int n = 0; n < kMaxSills; ++n) {
        const std::array<QString, 9> keys = sillKeys(n);
        const QString code = common::VarOf(values, keys[0]);
        // Other keys left at an index without a code do not make a sill.
        if (code.isEmpty())
            continue;
        SillRecord r;
        // Index comes from the key, not from the place in the list: sills 00 and 02 stand at list
        // places 0 and 1 but carry Index 0 and 2. The functions that take an index need this one.
        r.Index = n;
        r.Code = code;
        r.Dist = common::ValNum(QVariant(common::VarOf(values, keys[1])));
        r.Direction = wholeValue(common::VarOf(values, keys[2]));
        r.Show = wholeValue(common::VarOf(values, keys[3]));
        r.X1 = wholeValue(common::VarOf(values, keys[4]));
        r.X2 = wholeValue(common::VarOf(values, keys[5]));
        r.Y1 = wholeValue(common::VarOf(values, keys[6]));
        r.Y2 = wholeValue(common::VarOf(values, keys[7]));
        r.Length = wholeValue(common::VarOf(values, keys[8]));
        list.append(r);
    }
    return list;
}

// An upper bound for indexes rather than a number of records: sills at 00 and 03 give 4, while
// readSills returns two.
int sillCount(const QString& exNodes) { return highestSill(exNodes) + 1; }

SillWrite addSill(QString& exNodes, const QString& code, double dist, int direction, int show,
                  int* index)
{
    // Both refusals come before any key is touched. The trimmed code is also what gets stored, so
    // a code of spaces cannot take up an index.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return SillWrite::BlankCode;
    int n = 0;
    while (n < kMaxSills && hasSill(exNodes, n))
        ++n;
    if (n >= kMaxSills)
        return SillWrite::Full;
    const std::array<QString, 9> keys = sillKeys(n);
    QString text = exNodes;
    // Coordinates left by an earlier sill at this index are stale.
    for (int k = 4; k < 9; ++k)
        text = VarRemove(keys[k], text);
    text = VarSet(keys[0], QVariant(trimmed), text);
    text = VarSet(keys[1], QVariant(dist), text);
    text = VarSet(keys[2], QVariant(direction), text);
    text = VarSet(keys[3], QVariant(show), text);
    exNodes = text;
    // Set only on success; after a refusal the caller's variable keeps its old value.
    if (index)
        *index = n;
    return SillWrite::Ok;
}

bool removeLastSill(QString& exNodes)
{
    // Nothing stands above the highest sill, so no later one has to move.
    const int n = highestSill(exNodes);
    if (n < 0)
        return false;
    removeSillKeys(exNodes, n);
    return true;
}

bool clearSill(QString& exNodes, int index)
{
    if (index < 0 || index >= kMaxSills || !hasSill(exNodes, index))
        return false;
    // Taken before the shift, while the highest index still marks the end of the run. When index
    // is the last sill the loop makes no pass and only the removal below happens.
    const int last = highestSill(exNodes);
    QString text = exNodes;
    // Upward order matters: each sill is copied down before its own keys are overwritten. Clearing
    // 1 of 0 to 3 copies 2 to 1, then 3 to 2, and leaves 3 as a duplicate.
    for (int n = index; n < last; ++n) {
        const std::array<QString, 9> to = sillKeys(n);
        const std::array<QString, 9> from = sillKeys(n + 1);
        for (int k = 0; k < 9; ++k) {
            const QString value = VarGet(from[k], text);
            // A key absent above stays absent below, so nothing stale remains.
            if (value.isEmpty())
                text = VarRemove(to[k], text);
            else
                text = VarSet(to[k], QVariant(value), text);
        }
    }
    // Drops that duplicate, so the count falls by one.
    removeSillKeys(text, last);
    exNodes = text;
    return true;
}

bool setSillCode(QString& exNodes, int index, const QString& code)
{
    // A blank code is refused because an empty code key would make the sill count as absent while
    // its other keys stayed in the text.
    if (index < 0 || index >= kMaxSills || !hasSill(exNodes, index) || code.trimmed().isEmpty())
        return false;
    exNodes = VarSet(sillKey(index), QVariant(code.trimmed()), exNodes);
    return true;
}

// The index is used as given, so it must be one that holds a sill; readSills passes over
// coordinates at an index without a code.
void writeSillCoordinates(QString& exNodes, int index, int x1, int x2, int y1, int y2, int length)
{
    const std::array<QString, 9> keys = sillKeys(index);
    QString text = exNodes;
    text = VarSet(keys[4], QVariant(x1), text);
    text = VarSet(keys[5], QVariant(x2), text);
    text = VarSet(keys[6], QVariant(y1), text);
    text = VarSet(keys[7], QVariant(y2), text);
    text = VarSet(keys[8], QVariant(length), text);
    exNodes = text;
}

QString MosquitoRecord::code() const
{
    // Id 12 with colour 7 gives "12(7)". A colour without an Id would give "(7)", so present() is
    // the test for a net, not this text.
    return AccColor.isEmpty() ? Id : Id + u'(' + AccColor + u')';
}

std::optional<int32_t> MosquitoRecord::maxId() const
{
    // A Max left beside an empty Id is ignored, and a Max that is no whole number gives none
    // rather than 0.
    if (Id.isEmpty() || Max.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int32_t v = Max.toInt(&ok);
    return ok ? std::optional<int32_t>(v) : std::nullopt;
}

MosquitoRecord readMosquito(const QString& exNodes)
{
    MosquitoRecord r;
    if (exNodes.isEmpty())
        return r;
    r.Id = VarGet(QStringLiteral("Mosquito00"), exNodes);
    r.AccColor = VarGet(QStringLiteral("Mosquito00AccColor"), exNodes);
    r.Max = VarGet(QStringLiteral("Mosquito00Max"), exNodes);
    r.CrC = VarGet(QStringLiteral("Mosquito00CrC"), exNodes);
    return r;
}

void writeMosquito(QString& exNodes, const MosquitoRecord& net)
{
    QString text = exNodes;
    // All four keys are written even when a field is empty, so no value of an earlier net survives
    // beside the new one.
    text = VarSet(QStringLiteral("Mosquito00"), QVariant(net.Id), text);
    text = VarSet(QStringLiteral("Mosquito00AccColor"), QVariant(net.AccColor), text);
    text = VarSet(QStringLiteral("Mosquito00Max"), QVariant(net.Max), text);
    text = VarSet(QStringLiteral("Mosquito00CrC"), QVariant(net.CrC), text);
    exNodes = text;
}

// A default record has an empty Id, so present() is false when the text is read again.
void clearMosquito(QString& exNodes) { writeMosquito(exNodes, MosquitoRecord{}); }

QString BlindRecord::code() const
{
    return AccColor.isEmpty() ? Id : Id + u'(' + AccColor + u')';
}

QList<int32_t> BlindRecord::groupIds() const { return parseIdList(SelStr); }

std::optional<int32_t> BlindRecord::leadId() const
{
    // The first id that can be read: "(x)(15)" gives 15, since parseIdList drops the x.
    const QList<int32_t> ids = groupIds();
    return ids.isEmpty() ? std::nullopt : std::optional<int32_t>(ids.first());
}

BlindRecord readBlind(const QString& exNodes)
{
    BlindRecord r;
    if (exNodes.isEmpty())
        return r;
    r.Id = VarGet(QStringLiteral("BlindS00"), exNodes);
    r.AccColor = VarGet(QStringLiteral("BlindS00AccColor"), exNodes);
    r.SelStr = VarGet(QStringLiteral("BlindS00SelStr"), exNodes);
    r.CrC = VarGet(QStringLiteral("BlindS00CrC"), exNodes);
    return r;
}

void writeBlind(QString& exNodes, const BlindRecord& blind)
{
    QString text = exNodes;
    text = VarSet(QStringLiteral("BlindS00"), QVariant(blind.Id), text);
    text = VarSet(QStringLiteral("BlindS00AccColor"), QVariant(blind.AccColor), text);
    text = VarSet(QStringLiteral("BlindS00SelStr"), QVariant(blind.SelStr), text);
    text = VarSet(QStringLiteral("BlindS00CrC"), QVariant(blind.CrC), text);
    exNodes = text;
}

void clearBlind(QString& exNodes) { writeBlind(exNodes, BlindRecord{}); }

QString idListText(const QList<int32_t>& ids)
{
    QString text;
    for (int32_t id : ids)
        text += u'(' + QString::number(id) + u')';
    return text;
}

QList<int32_t> parseIdList(const QString& text)
{
    // "(12)|(x)(15)" gives 12 and 15, because text outside parentheses is never examined. A
    // parenthesis that is not closed ends the scan and the ids found so far are kept.
    QList<int32_t> ids;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'(', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            break;
        bool ok = false;
        const int32_t id = text.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
        // Continuing after the closing parenthesis moves every pass forward, also past a skipped
        // item, so the loop ends.
        pos = close + 1;
    }
    return ids;
}

}  // namespace vx::model

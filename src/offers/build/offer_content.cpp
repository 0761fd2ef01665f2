#include "offers/build/offer_content.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QSet>

namespace vx::offers {

using common::Extract_Color;
using common::Extract_ID;
using common::trimBlanks;
using common::VarGet;

namespace {

// Distinct pairs in the order first met.
struct PairList {
    QList<QPair<QString, QString>> items;
    QSet<QPair<QString, QString>> seen;
    void add(const QString& v, const QString& c)
    {
        const QPair<QString, QString> p{v, c};
        if (!seen.contains(p)) {
            seen.insert(p);
            items.append(p);
        }
    }
};

QString sillKey(int n) { return QStringLiteral("Sill") + common::PadLeft(2, QString::number(n), QStringLiteral("0")); }

// The colour of the first side profile that has one.
QString sideColour(const QStringList& profiles)
{
    for (const QString& p : profiles) {
        const QString c = Extract_Color(p);
        if (!c.isEmpty())
            return c;
    }
    return QString();
}

bool inStandardKinds(int subtyp) { return (subtyp >= 0 && subtyp <= 7) || subtyp == 12 || (subtyp >= 20 && subtyp <= 26); }

}  // namespace

int ReplacementRow::kindCode() const
{
    bool ok = false;
    const int k = kind.toInt(&ok);
    return ok ? k : 0;
}

QString withColour(const QString& value, const QString& colour)
{
    return colour.isEmpty() ? value : value + u'(' + colour + u')';
}

QList<ReplacementRow> LoadSCG(db::Database& offers, int32_t offerId, const std::function<QString(int)>& title)
{
    PairList standards, kits, sills, nets, blinds, fills;
    auto rs = offers.openRecordset(
        QStringLiteral("SELECT subtyp, Variables, exNodes, Fill, Up_prof, Down_prof, Left_prof, Right_prof FROM Main "
                       "WHERE Offerta_id = ? ORDER BY Modul_id, Id"),
        db::RecordsetType::Snapshot, {offerId});
    for (; !rs->eof(); rs->moveNext()) {
        const int subtyp = rs->value(0).toInt();
        const QString vars = rs->value(1).toString();
        const QString ex = rs->value(2).toString();
        const QString standard = trimBlanks(VarGet(QStringLiteral("StandardID"), vars));
        if (subtyp >= 0 && subtyp <= 7) {
            if (!standard.isEmpty())
                standards.add(standard, sideColour({rs->value(4).toString(), rs->value(5).toString(),
                                                    rs->value(6).toString(), rs->value(7).toString()}));
            const QString kit = trimBlanks(VarGet(QStringLiteral("obkov"), vars));
            if (!kit.isEmpty())
                kits.add(trimBlanks(Extract_ID(kit)), Extract_Color(kit));
            if (subtyp == 0) {
                for (int n = 0; n < 100; ++n) {
                    // A cleared sill of an earlier version leaves an empty
                    // code; the sills after it are still drawn and priced.
                    const QString sill = VarGet(sillKey(n), ex);
                    if (sill.isEmpty())
                        continue;
                    const QString code = sill + u';';
                    sills.add(Extract_ID(code).remove(u';'), Extract_Color(code));
                }
            }
            const QString net = trimBlanks(VarGet(QStringLiteral("Mosquito00"), ex));
            if (!net.isEmpty())
                nets.add(net, trimBlanks(VarGet(QStringLiteral("Mosquito00AccColor"), ex)));
        } else if (subtyp == 12) {
            if (!standard.isEmpty())
                standards.add(standard, VarGet(QStringLiteral("StandardColorID"), vars));
            const QString fill = trimBlanks(rs->value(3).toString());
            if (!fill.isEmpty())
                fills.add(fill, QString());
            const QString blind = trimBlanks(VarGet(QStringLiteral("BlindS00"), ex));
            if (!blind.isEmpty())
                blinds.add(blind, trimBlanks(VarGet(QStringLiteral("BlindS00AccColor"), ex)));
        } else if (subtyp >= 20 && subtyp <= 26) {
            if (!standard.isEmpty())
                standards.add(standard, Extract_Color(rs->value(4).toString()));
        }
    }

    QList<ReplacementRow> rows;
    const struct {
        const PairList& list;
        int kind;
        int titleId;
    } groups[] = {{standards, KindStandard, 13}, {kits, KindKit, 16},      {sills, KindSill, 19},
                  {nets, KindMosquito, 18},      {blinds, KindBlind, 17}, {fills, KindFilling, 14}};
    for (const auto& g : groups) {
        if (g.list.items.isEmpty())
            continue;
        ReplacementRow head;
        head.kind = QStringLiteral("0");
        head.oldValue = title ? title(g.titleId) : QString();
        rows.append(head);
        for (const auto& [v, c] : g.list.items) {
            ReplacementRow r;
            r.kind = QString::number(g.kind);
            r.oldValue = r.newValue = v;
            if (g.kind != KindFilling)
                r.oldColour = r.newColour = c;
            rows.append(r);
        }
    }
    while (rows.size() < kMinGridRows)
        rows.append(ReplacementRow{});
    return rows;
}

QString MakeSelect_String(model::Construction& c, int kind, const QString& oldValue, const QString& oldColour,
                          const QString& newValue, const QString& newColour, bool* changed)
{
    QString out;
    if (changed)
        *changed = false;
    const QString oldText = withColour(oldValue, oldColour);
    const QString newText = withColour(newValue, newColour);
    for (auto& [id, e] : c.rows) {
        const int st = e.subtyp;
        switch (kind) {
        case KindStandard:
            if (inStandardKinds(st) && trimBlanks(VarGet(QStringLiteral("StandardID"), e.Variables)) == oldValue &&
                trimBlanks(VarGet(QStringLiteral("StandardColorID"), e.Variables)) == oldColour)
                out += u'(' + QString::number(id) + u')';
            break;
        case KindFilling:
            if (st == 12 && trimBlanks(e.Fill) == oldValue)
                out += u'(' + QString::number(id) + u')';
            break;
        case KindKit:
            if (st >= 0 && st <= 7 && trimBlanks(VarGet(QStringLiteral("obkov"), e.Variables)) == oldText)
                out += u'(' + QString::number(id) + u')';
            break;
        case KindSill:
            if (st != 0 || newValue.isEmpty())
                break;
            for (int n = 0; n < 100; ++n) {
                const QString key = sillKey(n);
                const QString v = VarGet(key, e.exNodes);
                if (v.isEmpty())
                    continue;
                if (v == oldText) {
                    e.exNodes = common::VarSet(key, newText, e.exNodes);
                    if (changed)
                        *changed = true;
                }
            }
            break;
        case KindMosquito:
        case KindBlind: {
            const bool net = kind == KindMosquito;
            if (newValue.isEmpty() || (net ? !(st >= 0 && st <= 7) : st != 12))
                break;
            const QString key = net ? QStringLiteral("Mosquito00") : QStringLiteral("BlindS00");
            const QString colourKey = key + QStringLiteral("AccColor");
            const QString v = trimBlanks(VarGet(key, e.exNodes));
            if (!v.isEmpty() && v == oldValue && trimBlanks(VarGet(colourKey, e.exNodes)) == oldColour) {
                e.exNodes = common::VarSet(key, newValue, e.exNodes);
                e.exNodes = common::VarSet(colourKey, newColour, e.exNodes);
                if (changed)
                    *changed = true;
            }
            break;
        }
        default:
            break;
        }
    }
    return out;
}

}  // namespace vx::offers

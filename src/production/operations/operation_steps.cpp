/*
 * Carries machining operations from the elements of a module to the Report1 rows of the pieces
 * they are cut in. CalckOperations evaluates the element lists and appends the results to m0;
 * CalckOperationFormula turns m0 into M2 with positions measured along the piece;
 * ApplyCentreToolChanges and then ExpandProfileOperations rewrite M2 in place. They must run in
 * that order, as each reads the column the one before has written. A bad line is logged and left
 * out while the step goes on; an exception ends the step as Failed. The Brava marking works apart
 * from these, on report rows still in memory.
 */
#include "production/operations/operation_steps.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "formula/formula.h"
#include "model/model_log.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "pricing/materials/element_lookups.h"
#include "production/operations/centre_settings.h"
#include "production/operations/operation_lines.h"

#include <cmath>
#include <exception>
#include <optional>

namespace vx::production {

namespace {

// One Report1 row as the steps see it: s15 is the key "part/part/element/side", m0 the collected
// operations, m1 the key=value position text, M2 the operations for the piece. rowid is what
// writeColumn finds the row by.
struct ProfileRowText {
    qint64 rowid = 0;
    QString s15, m0, m1, M2;
    double a0 = 0, A1 = 0, A2 = 0;
};

// The Report1 rows in stored order with the columns the steps read.
QList<ProfileRowText> readProfileRows(db::Database& work)
{
    // The rows are copied out first, so the steps update Report1 without walking a recordset over
    // it at the same time.
    QList<ProfileRowText> rows;
    auto rs = work.openRecordset(QStringLiteral("SELECT rowid, s15, m0, m1, M2, a0, A1, A2 FROM Report1 ORDER BY rowid"),
                                 db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        ProfileRowText r;
        r.rowid = rs->value(0).toLongLong();
        r.s15 = rs->value(1).toString();
        r.m0 = rs->value(2).toString();
        r.m1 = rs->value(3).toString();
        r.M2 = rs->value(4).toString();
        r.a0 = rs->value(5).toDouble();
        r.A1 = rs->value(6).toDouble();
        r.A2 = rs->value(7).toDouble();
        rows.append(r);
    }
    return rows;
}

void writeColumn(db::Database& work, const char* column, qint64 rowid, const QString& value)
{
    // A placeholder can stand for a value but not for a column name, so the name goes into the SQL
    // text; callers pass fixed names only. The value and rowid are bound.
    work.execute(QStringLiteral("UPDATE Report1 SET %1 = ? WHERE rowid = ?").arg(QString::fromLatin1(column)),
                 {value, rowid});
}

void badLine(model::EngineLog& log, const QString& step, const QString& key, const QString& line,
             const QString& why)
{
    log.error(QStringLiteral("Error ") + step + QStringLiteral(": ") + key + QStringLiteral(" - ") + line +
              QStringLiteral(" - ") + why);
}

// Turns an exception into a log entry and a status. Rows the step wrote before the throw are not
// put back here.
StepStatus failed(model::EngineLog& log, const QString& step, const std::exception& e)
{
    log.error(QStringLiteral("Error ") + step + QStringLiteral(":  - ") + QString::fromUtf8(e.what()));
    return StepStatus::Failed;
}

bool isWholeIn(double v, int lo, int hi)
{
    // NaN equals nothing, so it fails the first test; 2.5 fails it too. What passes converts to
    // int without loss.
    return v == std::floor(v) && v >= lo && v <= hi;
}

QString joinFields(const QStringList& f, int count)
{
    return f.mid(0, count).join(u';');
}

// The physical side (L D R U) that a Side_Code 1 to 4 names for an opening.
QChar physicalSide(int opening, int code)
{
    // The row is the opening, the character the code less one: opening 3 with code 2 takes
    // "LDRU"[1], which is D. Row 0 is empty and there is no row 9, so the caller must have checked
    // opening 1 to 8 and code 1 to 4.
    static const char* const byOpening[9] = {"", "RULD", "RULD", "LDRU", "LDRU", "ULDR", "RULD", "LDRU", "DRUL"};
    return QChar::fromLatin1(byOpening[opening][code - 1]);
}

// Sides are numbered 1, 3, 5, 7 for L, D, R, U. The same numbers end the s15 keys and appear as
// framePrPos in CalckOperationFormula.
int ownSideNumber(QChar side)
{
    switch (side.unicode()) {
    case u'L': return 1;
    case u'D': return 3;
    case u'R': return 5;
    default: return 7;
    }
}

// The coordinate columns of one side, for an empty-coordinate check.
QStringList sideColumns(QChar side)
{
    // These must stay the columns that setSideVars reads for the same side, or an empty coordinate
    // would slip into a formula. The default branch is D here and in neighbourSide, but U in
    // ownSideNumber and friendTowards.
    switch (side.unicode()) {
    case u'L': return {QStringLiteral("Left_Y1"), QStringLiteral("Left_Y2")};
    case u'R': return {QStringLiteral("Right_Y1"), QStringLiteral("Right_Y2")};
    case u'U': return {QStringLiteral("Up_X1"), QStringLiteral("Up_X2")};
    default: return {QStringLiteral("Down_X1"), QStringLiteral("Down_X2")};
    }
}

// Fills the side's length and its two ends for the position formula. L and R set OPAD and OPAU, U
// and D set OPAR and OPAL; the other pair keeps its initial value. The ends swap between facing
// sides: the D end is Y1 on the left but Y2 on the right. With Left_Y1 100, Left_Y2 1300 and
// dist_b 20, L is 1200, OPAD 100, OPAU 1300 and OPAD_CORR 80.
void setSideVars(pricing::Formula_Vars& v, const model::Element& e, QChar side)
{
    using common::ValNum;
    using common::VarGet;
    const QString& vars = e.Variables;
    switch (side.unicode()) {
    case u'L':
    case u'R': {
        const bool left = side == u'L';
        v.L = std::fabs(left ? e.Left_Y1 - e.Left_Y2 : e.Right_Y1 - e.Right_Y2);
        v.OPAD = left ? e.Left_Y1 : e.Right_Y2;
        v.OPAU = left ? e.Left_Y2 : e.Right_Y1;
        v.OPAD_CORR = v.OPAD - ValNum(VarGet(QStringLiteral("dist_b"), vars));
        v.OPAU_CORR = v.OPAU + ValNum(VarGet(QStringLiteral("dist_u"), vars));
        break;
    }
    default: {
        const bool up = side == u'U';
        v.L = std::fabs(up ? e.Up_X1 - e.Up_X2 : e.Down_X1 - e.Down_X2);
        v.OPAR = up ? e.Up_X2 : e.Down_X1;
        v.OPAL = up ? e.Up_X1 : e.Down_X2;
        v.OPAR_CORR = v.OPAR - ValNum(VarGet(QStringLiteral("dist_r"), vars));
        v.OPAL_CORR = v.OPAL + ValNum(VarGet(QStringLiteral("dist_l"), vars));
        break;
    }
    }
}

int32_t friendTowards(const model::Element& e, QChar side)
{
    switch (side.unicode()) {
    case u'L': return e.left_friend;
    case u'D': return e.Down_friend;
    case u'R': return e.right_friend;
    default: return e.up_friend;
    }
}

// The neighbour's side number and face for a code 5 to 8.
int neighbourSide(QChar side, int code, int32_t neighbourSubtyp, QString& face)
{
    // Codes 5 and 7 with a neighbour of subtyp 1 to 7 take the side that faces back; otherwise the
    // number of the same side is used. For side L, code 5 and subtyp 3 give 5, while code 6 gives
    // 1. From subtyp 20 on the number is 0 and face names the beam's near side, "OR" for a beam to
    // the left. face is not touched in the other cases.
    const bool wingFacing = (code == 5 || code == 7) && neighbourSubtyp >= 1 && neighbourSubtyp <= 7;
    const bool beam = neighbourSubtyp >= 20;
    switch (side.unicode()) {
    case u'L':
        if (beam) { face = QStringLiteral("OR"); return 0; }
        return wingFacing ? 5 : 1;
    case u'R':
        if (beam) { face = QStringLiteral("OL"); return 0; }
        return wingFacing ? 1 : 5;
    case u'U':
        if (beam) { face = QStringLiteral("OD"); return 0; }
        return wingFacing ? 3 : 7;
    default:
        if (beam) { face = QStringLiteral("OU"); return 0; }
        return wingFacing ? 7 : 3;
    }
}

// Refuses fractions, signs below zero and numbers beyond 32 bits, so that a damaged key is
// reported and not taken for another element.
std::optional<int32_t> wholeId(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(v);
}

bool directionIsSecond(const OperationsContext& ctx, const char* key)
{
    // Without a settings callback the first direction holds, as it does for a setting other than
    // 1.
    if (!ctx.statusSetting)
        return false;
    return common::ValNum(ctx.statusSetting(QString::fromLatin1(key), 0)) == 1;
}

// One line of a list as the expansion writes it: nothing when it is off
// the profile or bad (logged), several lines for a repeat mark.
QString expandedLine(model::EngineLog& log, const QString& key, const QString& line, float L)
{
    static const QString step = QStringLiteral("ExpandProfileOperations");
    if (line.trimmed().isEmpty())
        return {};
    QStringList f = line.split(u';');
    if (f.size() < 4) {
        badLine(log, step, key, line, QStringLiteral("fewer than four fields"));
        return {};
    }
    const double P = common::ValNum(f[3]);
    // The position must lie inside the piece: above 0 and, rounded to one decimal, below L. A line
    // outside, or one with an empty field 2, is dropped without a log entry, unlike the malformed
    // ones.
    if (!(vb::Round(P, 1) < L && P > 0 && !f[2].isEmpty()))
        return {};
    if (f.size() < 6) {
        badLine(log, step, key, line, QStringLiteral("fewer than six fields"));
        return {};
    }
    const QString mark = f[5].trimmed().toUpper();
    // The mark is a step with "XL" behind it, in either letter case: "600XL" repeats the operation
    // at intervals of 600. A line without it passes with its own position.
    const qsizetype k = mark.indexOf(QStringLiteral("XL"));
    if (k < 0)
        return joinFields(f, 6) + QStringLiteral("\r\n");
    const float S = float(common::ValNum(f[5].trimmed().left(k)));
    // A step longer than the piece leaves one operation in the middle: step 600 on a length of 500
    // gives position 250.
    if (S > L) {
        f[3] = QString::number(vb::CLng(double(L) / 2));
        return joinFields(f, 6) + QStringLiteral("\r\n");
    }
    const int32_t wholeS = vb::CLng(S);
    // A step such as 0.3 rounds to 0, which would make the remainder below a division by zero.
    if (wholeS <= 0) {
        badLine(log, step, key, line, QStringLiteral("the repeat step is not above 0"));
        return {};
    }
    const int32_t wholeL = vb::CLng(L);
    QString out;
    // The rest of the length is shared between both ends. For L 2500 and step 600 the rest is 100,
    // so the first position is 50 + 300 = 350, then 950, 1550 and 2150; 2750 is past the end. The
    // last one is again 350 from its end.
    double pos = double(wholeL % wholeS) / 2 + double(S) / 2;
    for (;;) {
        const int32_t A = vb::CLng(pos);
        if (!(A < L))
            break;
        f[3] = QString::number(A);
        out += joinFields(f, 6) + QStringLiteral("\r\n");
        // The next position builds on the rounded one, so it follows what was written.
        pos = double(A) + S;
    }
    return out;
}

}  // namespace

void WingDims::load(db::Database& catalogDb)
{
    m_dims.clear();
    auto rs = catalogDb.openRecordset(QStringLiteral("SELECT Id, Dim_in, Dim_out FROM wing"),
                                      db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const QString id = rs->value(0).toString().toCaseFolded();
        // Ids are compared without letter case, and the first row of a repeated Id counts.
        if (!m_dims.contains(id))
            m_dims.insert(id, {common::ValNum(rs->value(1)), common::ValNum(rs->value(2))});
    }
}

QPair<double, double> WingDims::GetWingProfileDims(const QString& profileId) const
{
    // An unknown profile gives 0 and 0, so formulas then see a W of 0.
    return m_dims.value(profileId.toCaseFolded(), {0.0, 0.0});
}

// Appends the operations of the module's elements to m0 of the pieces they belong to. A line names
// a side by code: 1 to 4 mean the element's own piece, 5 to 8 the same sides but the neighbour's
// piece there. ctx.log and ctx.workDb must be set; without a construction there is nothing to do,
// and without a catalogue W is 0.
StepStatus CalckOperations(const OperationsContext& ctx, const QString& table)
{
    static const QString step = QStringLiteral("CalckOperations");
    model::EngineLog& log = *ctx.log;
    if (!ctx.construction)
        return StepStatus::Done;
    const model::Construction& c = *ctx.construction;
    try {
        WingDims wing;
        if (ctx.catalogDb)
            wing.load(*ctx.catalogDb);
        // The profile sides by key; written back once at the end.
        QList<ProfileRowText> profiles = readProfileRows(*ctx.workDb);
        // Several rows may share a key; each of them gets the operation.
        QHash<QString, QList<int>> byKey;
        for (int i = 0; i < profiles.size(); ++i)
            byKey[profiles[i].s15].append(i);
        // Kept to compare with at the end, so that only changed rows are written, once each. An
        // exception before that loop leaves Report1 as it was.
        const QList<ProfileRowText> before = profiles;

        const QString moduleKey = QString::number(ctx.CurOfferId) + u'/' + QString::number(ctx.CurModulId);
        // The name goes into the SQL text, so it is one of two fixed names; a table other than
        // exactly "report5" means Report4.
        const QString tableName = table == QStringLiteral("report5") ? QStringLiteral("Report5") : QStringLiteral("Report4");
        auto rs = ctx.workDb->openRecordset(
            QStringLiteral("SELECT m0, s15, a16 FROM %1 WHERE s14 = ? ORDER BY rowid").arg(tableName),
            db::RecordsetType::Snapshot, {moduleKey});
        for (; !rs->eof(); rs->moveNext()) {
            const QString m0 = rs->value(0).toString();
            const QString s15 = rs->value(1).toString();
            if (m0.trimmed().isEmpty() || s15.trimmed().isEmpty())
                continue;
            const QStringList keyParts = s15.split(u'/');
            // The third part is the element: "12/3/45/1" gives 45. Three parts are also the least
            // that the target key below needs, as it reuses the first two.
            std::optional<int32_t> id = keyParts.size() >= 3 ? wholeId(keyParts[2]) : std::nullopt;
            if (!id) {
                badLine(log, step, s15, QString(), QStringLiteral("the key names no element"));
                continue;
            }
            // A row with a16 2 stands for the element three ids further on, 48 for a key that
            // names 45.
            if (common::ValNum(rs->value(2)) == 2)
                *id += 3;
            const model::Element* e = c.find(*id);
            if (!e)
                continue;
            const double openingValue = common::ValNum(common::VarGet(QStringLiteral("Opening"), e->Variables));
            // The bound keeps the conversion to int in range. A value beyond it, or NaN, becomes
            // 0, which is refused below for each line.
            const int opening = std::fabs(openingValue) < 1e6 ? int(vb::Round(openingValue)) : 0;
            const auto dims = wing.GetWingProfileDims(common::Extract_ID(e->Left_prof));

            for (const QString& line : operationLines(m0)) {
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList f = line.split(u';');
                if (f.size() < 6) {
                    badLine(log, step, s15, line, QStringLiteral("fewer than six fields"));
                    continue;
                }
                const double codeValue = common::ValNum(f[0]);
                if (!isWholeIn(codeValue, 1, 8)) {
                    badLine(log, step, s15, line, QStringLiteral("the side code is not 1 to 8"));
                    continue;
                }
                if (opening < 1 || opening > 8) {
                    badLine(log, step, s15, line, QStringLiteral("the opening %1 names no side").arg(opening));
                    continue;
                }
                const int code = int(codeValue);
                // Codes 5 to 8 fold back onto 1 to 4 to find the side: opening 3 with code 6
                // becomes code 2, side D. The original code decides later whose piece is meant.
                const QChar side = physicalSide(opening, code > 4 ? code - 4 : code);
                bool emptyCoordinate = false;
                for (const QString& col : sideColumns(side))
                    emptyCoordinate = emptyCoordinate || e->nullNumbers.contains(col, Qt::CaseInsensitive);
                // Length and ends are worked out from these coordinates, so the line is refused
                // before a position can be built on an empty one.
                if (emptyCoordinate) {
                    badLine(log, step, s15, line, QStringLiteral("the side has an empty coordinate"));
                    continue;
                }
                // Every line starts from a cleared record.
                pricing::Formula_Vars vars;
                setSideVars(vars, *e, side);
                vars.W = dims.first + dims.second;
                if (f[3].trimmed().isEmpty()) {
                    badLine(log, step, s15, line, QStringLiteral("the position is empty"));
                    continue;
                }
                pricing::FormulaMessages messages;
                const double position = pricing::evaluateFormula(f[3], vars, ctx.decimalSeparator, &messages);
                // One message is enough to discard the result, so no doubtful number reaches a
                // machine.
                if (!messages.isEmpty()) {
                    badLine(log, step, s15, line,
                            QStringLiteral("the position cannot be evaluated: ") +
                                pricing::formulaRefusalText(messages, f[3], ctx.langText));
                    continue;
                }

                // Starts as the element's own piece; only the codes above 4 redirect it.
                int32_t target = e->Id;
                int sideNumber = ownSideNumber(side);
                QString face;
                if (code > 4) {
                    const pricing::Element_Ref n =
                        pricing::GetSideNeighbour(c, e->Id, friendTowards(*e, side), e->subtyp, QString(side));
                    target = n.Id;
                    sideNumber = neighbourSide(side, code, n.SubTyp, face);
                }
                // Side L of element 45 in "12/3/45/1" gives "12/3/45/1" again; a neighbouring beam
                // with id 60 gives "12/3/60/0".
                const QString key = keyParts[0] + u'/' + keyParts[1] + u'/' + QString::number(target) + u'/' +
                                    QString::number(sideNumber);
                const auto it = byKey.constFind(key);
                // When no Report1 row has this key, the operation is logged and dropped.
                if (it == byKey.constEnd()) {
                    log.message(QStringLiteral("Opperation Error 111232"), 0);
                    continue;
                }
                // The position is now a number in place of its formula. The face, when there is
                // one, becomes a seventh field that ApplyCentreToolChanges needs.
                QString text = f[0] + u';' + f[1] + u';' + f[2] + u';' + vb::Str(position, ctx.decimalSeparator) +
                               u';' + f[4] + u';' + f[5];
                if (!face.isEmpty())
                    text += u';' + face;
                for (int i : *it)
                    profiles[i].m0 = appendLine(profiles[i].m0, text);
            }
        }
        for (int i = 0; i < profiles.size(); ++i)
            if (profiles[i].m0 != before[i].m0)
                writeColumn(*ctx.workDb, "m0", profiles[i].rowid, profiles[i].m0);
    } catch (const std::exception& e) {
        return failed(log, step, e);
    }
    return StepStatus::Done;
}

// Builds M2 anew from m0, moving each position from module coordinates to a distance along the
// piece. Running it again discards the tool changes and repeats that later steps made in M2.
StepStatus CalckOperationFormula(const OperationsContext& ctx)
{
    static const QString step = QStringLiteral("CalckOperationFormula");
    model::EngineLog& log = *ctx.log;
    try {
        const bool frameSecond = directionIsSecond(ctx, "FrameDirection");
        const bool hBeamSecond = directionIsSecond(ctx, "HorizontalBeamDirection");
        const bool vBeamSecond = directionIsSecond(ctx, "VerticalBeamDirection");
        for (const ProfileRowText& r : readProfileRows(*ctx.workDb)) {
            if (r.m0.trimmed().isEmpty())
                continue;
            const Profile_Position p = GetProfilePosition(r.m1);
            QString out;
            for (const QString& line : operationLines(r.m0)) {
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList f = line.split(u';');
                // This test stands before the field count so that a line with an empty position
                // goes quietly, even when it is also too short.
                if (f.size() > 3 && f[3].trimmed().isEmpty())
                    continue;
                if (f.size() < 6) {
                    badLine(log, step, r.s15, line, QStringLiteral("fewer than six fields"));
                    continue;
                }
                const std::optional<double> position = operationPosition(f[3]);
                if (!position) {
                    badLine(log, step, r.s15, line, QStringLiteral("the position is no number"));
                    continue;
                }
                const double pos = *position;
                const double L = p.Original_Lenght;
                double x = pos;
                // Frame pieces come first, so a positive framePrPos wins over a beam SubTyp. Sides
                // 1 and 3 measure from their start coordinate, 5 and 7 from the opposite end: L
                // 1200, Right_Y1 100 and pos 400 on side 5 give 1200 - 300 = 900.
                if (p.framePrPos > 0) {
                    if (p.framePrPos == 1)
                        x = pos - p.Left_Y2;
                    else if (p.framePrPos == 3)
                        x = pos - p.Down_X2;
                    else if (p.framePrPos == 5)
                        x = L - (pos - p.Right_Y1);
                    else if (p.framePrPos == 7)
                        x = L - (pos - p.Up_X1);
                    // The second direction measures from the other end, so 900 of 1200 becomes
                    // 300. The correction belongs to the end now measured from, A2 with Pl_a2 or
                    // A1 with Pl_a1, and applies only to angles strictly between 0 and 90: with A2
                    // 45 and Pl_a2 70 the result is 370.
                    if (frameSecond) {
                        x = L - x;
                        if (r.A2 > 0 && r.A2 < 90)
                            x = vb::Round(x + p.Pl_a2, 1);
                    } else if (r.A1 > 0 && r.A1 < 90) {
                        x = vb::Round(x + p.Pl_a1, 1);
                    }
                } else if (isVerticalBeam(p.SubTyp) || isHorizontalBeam(p.SubTyp)) {
                    const bool vertical = isVerticalBeam(p.SubTyp);
                    // A vertical beam counts from Left_Y2, a horizontal one from Up_X1. Then half
                    // of Pl_t_cor and the correction of the end measured from are added. Vertical,
                    // pos 700, Left_Y2 100, L 1500, second direction: 600 becomes 900, and with
                    // Pl_t_cor 10 and Pero_corr_a2 2 the position is 907.
                    x = pos - (vertical ? p.Left_Y2 : p.Up_X1);
                    if (vertical ? vBeamSecond : hBeamSecond) {
                        x = L - x;
                        x = p.Pl_t_cor / 2 + x + p.Pero_corr_a2;
                    } else {
                        x = p.Pl_t_cor / 2 + x + p.Pero_corr_a1;
                    }
                    x = vb::Round(x, 1);
                }
                out += f[0] + u';' + f[1] + u';' + f[2] + u';' + vb::Str(x, ctx.decimalSeparator) + u';' + f[4] +
                       u';' + f[5];
                if (f.size() == 7)
                    out += u';' + f[6];
                out += QStringLiteral("\r\n");
            }
            // A row whose lines all dropped has no operations left.
            if (out != r.M2)
                writeColumn(*ctx.workDb, "M2", r.rowid, out);
        }
    } catch (const std::exception& e) {
        return failed(log, step, e);
    }
    return StepStatus::Done;
}

// Replaces the tool pair (fields 1 and 2) of beam operations when the settings list another for
// that face. It has to run before the expansion, which cuts lines to six fields and so loses the
// face.
StepStatus ApplyCentreToolChanges(const OperationsContext& ctx)
{
    static const QString step = QStringLiteral("ApplyCentreToolChanges");
    model::EngineLog& log = *ctx.log;
    const CentreSettings settings = readCentreSettings(ctx.utilFolder);
    if (!settings.exists)
        return StepStatus::Done;
    // Unreadable settings are logged but still count as Done: M2 keeps its tools and the later
    // steps can go on.
    if (!settings.error.isEmpty() || settings.shortOf(MullionRightUp)) {
        log.error(QStringLiteral("Error ") + step + QStringLiteral(":  - ") + centreSettingsPath(ctx.utilFolder) +
                  QStringLiteral(" - ") +
                  (settings.error.isEmpty() ? QStringLiteral("the file has fewer than two lines") : settings.error));
        return StepStatus::Done;
    }
    // The two lists run in parallel: entries at the same index replace each other. With either one
    // empty no pair can be translated.
    const QString list1 = settings.line(MullionLeftDown);
    const QString list2 = settings.line(MullionRightUp);
    if (list1.isEmpty() || list2.isEmpty())
        return StepStatus::Done;
    try {
        for (const ProfileRowText& r : readProfileRows(*ctx.workDb)) {
            if (r.M2.trimmed().isEmpty())
                continue;
            const int32_t subtyp = GetProfilePosition(r.m1).SubTyp;
            QString out;
            for (const QString& line : operationLines(r.M2)) {
                if (line.trimmed().isEmpty())
                    continue;
                QStringList f = line.split(u';');
                if (f.size() > 3 && f[3].trimmed().isEmpty())
                    continue;
                if (f.size() < 6) {
                    badLine(log, step, r.s15, line, QStringLiteral("fewer than six fields"));
                    continue;
                }
                // Positions are written with the context's decimal separator here, even on lines
                // whose tool stays.
                f[3] = vb::Str(common::ValNum(f[3]), ctx.decimalSeparator);
                const bool seven = f.size() >= 7;
                if (seven) {
                    const QString pair = f[1] + u';' + f[2];
                    const QString& faceText = f[6];
                    QString target, from;
                    // list2 serves the faces OU and OR, list1 OD and OL. Another face, or a piece
                    // that is no beam, leaves target empty and keeps the pair.
                    if (isHorizontalBeam(subtyp) && faceText == QStringLiteral("OU"))
                        target = list2, from = list1;
                    else if (isHorizontalBeam(subtyp) && faceText == QStringLiteral("OD"))
                        target = list1, from = list2;
                    else if (isVerticalBeam(subtyp) && faceText == QStringLiteral("OL"))
                        target = list1, from = list2;
                    else if (isVerticalBeam(subtyp) && faceText == QStringLiteral("OR"))
                        target = list2, from = list1;
                    // A pair already in the target list is right for its face. Otherwise the index
                    // decides: with list1 "A;1|B;2" and list2 "C;3|D;4", "B;2" on face OU becomes
                    // "D;4". A pair found in neither list stays.
                    if (!target.isEmpty() && !listHoldsPair(target, pair)) {
                        const QString changed = ChangeTool(pair, from, target);
                        if (!changed.isEmpty()) {
                            const QStringList parts = changed.split(u';');
                            if (parts.size() < 2)
                                badLine(log, step, r.s15, line,
                                        QStringLiteral("the settings pair ") + changed + QStringLiteral(" has no \";\""));
                            else
                                f[1] = parts[0], f[2] = parts[1];
                        }
                    }
                }
                out += joinFields(f, seven ? 7 : 6) + QStringLiteral("\r\n");
            }
            if (out != r.M2)
                writeColumn(*ctx.workDb, "M2", r.rowid, out);
        }
    } catch (const std::exception& e) {
        return failed(log, step, e);
    }
    return StepStatus::Done;
}

// Writes the final M2: lines off the piece go, repeat marks become single operations. The written
// lines keep their mark, so a second run without a fresh CalckOperationFormula would repeat each
// of them again.
StepStatus ExpandProfileOperations(const OperationsContext& ctx)
{
    static const QString step = QStringLiteral("ExpandProfileOperations");
    model::EngineLog& log = *ctx.log;
    try {
        for (const ProfileRowText& r : readProfileRows(*ctx.workDb)) {
            if (r.M2.isEmpty())
                continue;
            // The factor brings a0 to the unit of the positions: 2.5 gives 2500.
            const float L = float(r.a0 * 1000);
            QString out;
            for (const QString& line : operationLines(r.M2)) {
                try {
                    out += expandedLine(log, r.s15, line, L);
                } catch (const vb::OverflowError& e) {
                    badLine(log, step, r.s15, line, QString::fromUtf8(e.what()));
                }
            }
            if (out != r.M2)
                writeColumn(*ctx.workDb, "M2", r.rowid, out);
        }
    } catch (const std::exception& e) {
        return failed(log, step, e);
    }
    return StepStatus::Done;
}

// Sets Brava to 1 in m1 of the piece on the lock side of an element, when the accessory is among
// those listed in the settings.
void BravaMarking::MarkProfileForBrava(QList<pricing::ReportRow>& rows, const QString& accessoryId,
                                       const QString& elementKey, double opening)
{
    if (accessoryId.isEmpty())
        return;
    LockAccessoryCache& cache = lockAccessoryCache();
    // An empty cache means the file has to be read. A failed read leaves it empty, so the next
    // call tries again; so does a list that is itself blank.
    if (cache.text.trimmed().isEmpty()) {
        const CentreSettings s = readCentreSettings(m_util);
        if (s.exists && (!s.error.isEmpty() || s.shortOf(Locks))) {
            m_log.error(QStringLiteral("Error MarkProfileForBrava:  - ") +
                        (s.error.isEmpty() ? QStringLiteral("the settings file has fewer than twelve lines") : s.error) +
                        QStringLiteral(" ----- ") + centreSettingsPath(m_util));
            return;
        }
        cache.text = s.line(Locks);
    }
    if (cache.text.trimmed().isEmpty())
        return;
    if (!listHoldsPair(cache.text, accessoryId))
        return;
    QString side;
    // The sides agree with code 1 in physicalSide: R (5) for openings 1, 2 and 6, L (1) for 3, 4
    // and 7. Other openings are not marked.
    if (opening == 1 || opening == 2 || opening == 6)
        side = QStringLiteral("5");
    else if (opening == 3 || opening == 4 || opening == 7)
        side = QStringLiteral("1");
    else
        return;
    const QString key = elementKey + u'/' + side;
    for (pricing::ReportRow& row : rows) {
        if (row.table.compare(QStringLiteral("Report1"), Qt::CaseInsensitive) != 0 ||
            row.value(QStringLiteral("s15")).toString() != key)
            continue;
        row.set(QStringLiteral("m1"), common::VarSet(QStringLiteral("Brava"), 1, row.value(QStringLiteral("m1")).toString()));
        // Only the first row with the key is marked.
        return;
    }
}

void installOperationSteps(pricing::PricingHooks& hooks, const OperationsContext& ctx)
{
    // Each hook holds its own copy of ctx and fills in the work database it is called with. What
    // the copy points to, such as the log and the construction, must live as long as the hooks.
    auto with = [ctx](db::Database& work) {
        OperationsContext c = ctx;
        c.workDb = &work;
        return c;
    };
    // The hooks report true for Done and false otherwise; the reason for a failure is in the log.
    hooks.CalckOperations = [with](db::Database& work, const QString& table) {
        return CalckOperations(with(work), table) == StepStatus::Done;
    };
    hooks.CalckOperationFormula = [with](db::Database& work) {
        return CalckOperationFormula(with(work)) == StepStatus::Done;
    };
    hooks.ApplyCentreToolChanges = [with](db::Database& work) {
        return ApplyCentreToolChanges(with(work)) == StepStatus::Done;
    };
    hooks.ExpandProfileOperations = [with](db::Database& work) {
        return ExpandProfileOperations(with(work)) == StepStatus::Done;
    };
}

}  // namespace vx::production

#include "production/plans/plan_file.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/plans/plan_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <map>

namespace vx::production {

namespace {

const QString kPlanLineEnd = QStringLiteral("\r\n");

// Decimal text with "." whatever the locale: the cutting manager reads it.
QString num(double v)
{
    return vb::Str(v, u'.');
}

struct PlanFileParts {
    QString profileEntry(const QString& code) const
    {
        const QString comment = names->comment(common::Extract_ID(code));
        if (common::trimBlanks(comment).isEmpty())
            return code;
        return code + QLatin1Char(' ') + common::Get_Short_Text(comment);
    }
    const ProfileNames* names = nullptr;
};

// The summary lines 3 and 4: count "x" length unit ":  ", "; " profile " - "
// before each new profile.
QString summary(const std::vector<const PlanBar*>& bars, bool rests, int factor, const QString& unit,
                const PlanFileParts& parts)
{
    struct Key {
        QString code;
        int64_t length;
    };
    auto less = [rests](const Key& a, const Key& b) {
        if (a.code != b.code)
            return planCodeLess(a.code, b.code);
        return rests ? a.length > b.length : a.length < b.length;
    };
    std::map<Key, int64_t, decltype(less)> counts(less);
    for (const PlanBar* b : bars) {
        const int64_t length = rests ? b->a0 : b->a3;
        if (rests && length <= 300)
            continue;
        counts[Key{b->s0, length}] += factor;
    }
    QString out;
    QString previous;
    bool first = true;
    for (const auto& [key, count] : counts) {
        if (first || key.code != previous)
            out += QStringLiteral("; ") + parts.profileEntry(key.code) + QStringLiteral(" - ");
        out += QString::number(count) + QLatin1Char('x') + QString::number(key.length) + unit + QStringLiteral(":  ");
        previous = key.code;
        first = false;
    }
    return out;
}

QString colourOf(const QString& code)
{
    QString c = common::Extract_Color(code);
    const qsizetype slash = c.indexOf(QLatin1Char('/'));
    return slash < 0 ? c : c.left(slash);
}

// The offer lines of the title: "[offers]" n, then id=client.
QStringList offerLines(const PlanContext& ctx)
{
    QStringList lines;
    QString title = ctx.reportTitle;
    title.remove(QLatin1Char(' '));
    for (const QString& piece : title.split(QLatin1Char(';'))) {
        QString id;
        if (piece.contains(QLatin1Char('(')))
            id = piece.left(piece.indexOf(QLatin1Char('(')));
        else
            id = num(common::ValNum(piece));
        const double value = common::ValNum(id);
        if (!ctx.offers || id.isEmpty() || value != std::floor(value))
            continue;
        auto rs = ctx.offers->openRecordset(
            QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"),
            db::RecordsetType::Snapshot, {value});
        if (!rs->eof())
            lines << id + QLatin1Char('=') + rs->value(0).toString();
    }
    return lines;
}

QStringList hardwareLines(db::Database& work)
{
    QStringList lines;
    auto rs = work.openRecordset(QStringLiteral("SELECT s15, a0, s0 FROM Report4 WHERE a18 = 1 ORDER BY rowid"),
                                 db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        lines << QStringLiteral("HRD|") + rs->value(0).toString() + QLatin1Char('|')
                     + num(rs->value(1).toDouble()) + QLatin1Char('|') + rs->value(2).toString();
    return lines;
}

QString insertGroup(const QString& base, const QString& groupId)
{
    QString id = groupId;
    id.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (base.endsWith(QLatin1String(".opt")))
        return base.left(base.size() - 4) + QLatin1Char('_') + id + QStringLiteral(".opt");
    return base + QLatin1Char('_') + id + QStringLiteral(".opt");
}

// The optimisation window's own texts that name a group's plan.
constexpr const char* kOptimaOwnTexts = "OptimaWindow";

// How the save dialog and the messages name a group's plan: the group's id
// and its machine's name, or the bars of profiles without a group.
QString groupCaption(PlanHost& host, const QString& group)
{
    const QString window = QLatin1String(kOptimaOwnTexts);
    if (group.isEmpty())
        return host.LangText(window, 18);
    const QStringList fields = group.split(QLatin1Char(';'));
    const QString machine = common::trimBlanks(fields.value(2));
    const QString id = planGroupId(group);
    return machine.isEmpty() ? host.LangText(window, 19).arg(id) : host.LangText(window, 20).arg(id, machine);
}

// Machine ids whose plan file carries the saw link's port lines. The IR
// link (111) reads the lines of machine 1.
QStringList machineKeys(const QString& machineId)
{
    if (machineId == QLatin1String("1") || machineId == QLatin1String("8") || machineId == QLatin1String("111"))
        return {QStringLiteral("PortString"), QStringLiteral("Check_Change_Ang"), QStringLiteral("CheckSkipKabanCheck"),
                QStringLiteral("PortN")};
    if (machineId == QLatin1String("3"))
        return {QStringLiteral("PortString"), QStringLiteral("PortN")};
    return {};
}

// A plan file about to be replaced by other bytes is copied to
// "<name>-yyyyMMddHHmmss.opt" (then "-2", "-3" ... when that is taken);
// *kept names the copy, empty when there was nothing to keep.
bool keepEarlierPlan(const QString& name, const QByteArray& bytes, const QDateTime& now, QString* kept, QString* why)
{
    QFile old(name);
    if (!old.exists())
        return true;
    if (!old.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the earlier plan %1 cannot be read: %2").arg(name, old.errorString());
        return false;
    }
    const QByteArray before = old.readAll();
    old.close();
    if (before == bytes)
        return true;
    const QString stem = name.left(name.size() - 4) + u'-' + now.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString copy = stem + QStringLiteral(".opt");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = stem + u'-' + QString::number(n) + QStringLiteral(".opt");
    bool noRoom = false;
    if (!vx::files::writeFileAtomically(copy, before, why, &noRoom)) {
        // The user saves name; keeping its earlier plan is part of that.
        *why = noRoom ? vx::files::noRoomMessage(name)
                      : QStringLiteral("the earlier plan %1 could not be kept as %2").arg(name, copy);
        return false;
    }
    *kept = copy;
    return true;
}

}  // namespace

PlanFileResult SaveOptinizationIn_opt(const PlanContext& ctx, int automatic, int type, const QString& previous)
{
    PlanFileResult result;
    PlanHost& host = *ctx.host;
    const bool paired = type == 2;
    auto fail = [&](const QString& why) {
        host.LogMessage(QStringLiteral("Error ") + QLatin1String(kOptimaWindow) +
                            QStringLiteral("  SaveOptinizationIn_opt - ") + why,
                        0);
        result.status = PlanStatus::Failed;
        return result;
    };
    try {
        const std::vector<PlanBar> bars = readPlanBars(*ctx.work, paired, true);
        if (bars.empty())
            return result;
        // Groups: the saw-tag texts in table order, then the bars without one.
        QStringList groups;
        for (const PlanBar& b : bars) {
            const QString g = planGroupText(b);
            if (!g.isEmpty() && !groups.contains(g))
                groups << g;
        }
        groups << QString();

        const ProfileNames names(ctx.catalog);
        PlanFileParts parts{&names};
        const QString unit = host.LangText(QLatin1String(kOptimaWindow), 43);
        const QString titleText = host.LangText(QLatin1String(kOptimaWindow), 54);
        const QStringList offers = offerLines(ctx);
        const QStringList hardware = hardwareLines(*ctx.work);
        const QString folder = host.GetStatusSetting(QStringLiteral("Optimizations Path"),
                                                     QDir(ctx.programFolder).filePath(QStringLiteral("Optimizations")))
                                   .toString();
        QString base;  // a cancelled dialog keeps no name
        bool cancelled = false;
        for (const QString& group : groups) {
            std::vector<const PlanBar*> mine;
            for (const PlanBar& b : bars)
                if (planGroupText(b) == group)
                    mine.push_back(&b);
            if (mine.empty())
                continue;
            std::stable_sort(mine.begin(), mine.end(), [](const PlanBar* x, const PlanBar* y) {
                if (x->a13 != y->a13)
                    return x->a13 < y->a13;
                if (x->s0 != y->s0)
                    return planCodeLess(x->s0, y->s0);
                return x->i8 < y->i8;
            });
            QStringList profiles, colours, barLines;
            QString colourLine = QStringLiteral("[colors];");
            int k = 0;
            for (const PlanBar* b : mine) {
                const QString colour = colourOf(b->s0);
                if (!colour.isEmpty() && !colours.contains(colour)) {
                    colours << colour;
                    QString comment;
                    if (ctx.catalog) {
                        auto rs = ctx.catalog->openRecordset(QStringLiteral("SELECT comment FROM ColorType WHERE Id = ?"),
                                                             db::RecordsetType::Snapshot, {colour});
                        if (!rs->eof())
                            comment = rs->value(0).toString();
                    }
                    colourLine += colour + QLatin1Char('=') + comment + QLatin1Char(';');
                }
                const QString entry = parts.profileEntry(b->s0);
                if (!profiles.contains(entry))
                    profiles << entry;
                barLines << QString::number(++k) + QLatin1Char(';') + entry + QLatin1Char(';') + QString::number(b->a3)
                                + QLatin1Char(';') + QString::number(b->a0) + QLatin1Char(';') + QString::number(b->A1)
                                + (paired ? QStringLiteral(";2;Pieces=") : QStringLiteral(";1;Pieces=")) + b->m1;
            }
            const int factor = paired ? 2 : 1;

            // The file's name.
            const QString title = machineFileBaseName(ctx.reportTitle.trimmed());
            if (paired && !previous.isEmpty()) {
                base = previous.left(previous.size() - 4) + QStringLiteral("x2.opt");
            } else if (automatic != 0) {
                if (title.isEmpty())
                    return fail(QStringLiteral("the title \"%1\" gives no file name").arg(ctx.reportTitle));
                base = QDir(folder).filePath(title + QStringLiteral(".opt"));
            } else {
                const QString proposed =
                    (title.isEmpty() ? ctx.now.toString(QStringLiteral("MMddHHmmss")) : title) + QStringLiteral(".opt");
                // One dialog per group, each naming its group: a Cancel leaves
                // out that group's plan alone, and says so.
                const QString caption = groupCaption(host, group);
                const QString chosen =
                    host.chooseSaveFile(QStringLiteral("Save As - ") + caption, folder, proposed);
                if (chosen.isEmpty()) {
                    host.LogMessage(host.LangText(QLatin1String(kOptimaOwnTexts), 21).arg(caption), 5003);
                    cancelled = true;
                    continue;
                }
                base = chosen;
            }
            const QString name = insertGroup(base, planGroupId(group));
            result.lastName = name;

            QStringList lines;
            lines << titleText + ctx.reportTitle << profiles.join(QLatin1Char(';'))
                  << summary(mine, false, factor, unit, parts) << summary(mine, true, factor, unit, parts)
                  << QString::number(mine.size());
            lines += barLines;
            lines << QString() << colourLine;
            lines << QStringLiteral("[offers]") + QString::number(offers.size());
            lines += offers;
            lines << (hardware.isEmpty() ? QStringLiteral("[Hardware]")
                                         : QStringLiteral("[Hardware]") + QString::number(hardware.size()));
            lines += hardware;
            lines << QString() << QString();
            const QStringList fields = group.split(QLatin1Char(';'));
            const QString machineId = fields.value(1);
            lines << QStringLiteral("MachineType=") + machineId;
            const QStringList keys = machineKeys(machineId);
            if (!keys.isEmpty() && ctx.catalog) {
                auto rs = ctx.catalog->openRecordset(QStringLiteral("SELECT variables FROM Group2 WHERE id = ?"),
                                                     db::RecordsetType::Snapshot, {fields.value(0)});
                if (!rs->eof()) {
                    const QString variables = rs->value(0).toString();
                    lines << QString();
                    for (const QString& key : keys)
                        lines << key + QLatin1Char('=') + common::VarGet(key, variables);
                }
            }
            const QString text = QLatin1Char('"') + lines.join(kPlanLineEnd) + kPlanLineEnd + QStringLiteral("\"\r\n");
            QString why;
            const std::optional<QByteArray> bytes = legacyBytes(text, ctx.codePage, &why, QFileInfo(name).fileName());
            if (!bytes)
                return fail(why);
            if (!QFileInfo(QFileInfo(name).absolutePath()).isDir())
                return fail(QStringLiteral("the plan folder %1 does not exist").arg(QFileInfo(name).absolutePath()));
            // Nobody was asked about this name (without a dialog, or with the
            // group's id added to the name typed): an earlier plan of it,
            // which a saw may not have cut yet, is kept under a dated name.
            QString kept;
            if (!keepEarlierPlan(name, *bytes, ctx.now, &kept, &why))
                return fail(why);
            if (!writeMachineFiles({MachineFile{name, *bytes}}, &why))
                return fail(why);
            if (!kept.isEmpty())
                host.LogMessage(host.LangText(QLatin1String(kOptimaWindow), 108) + kept, 5003);
            ++result.written;
            host.SaveStatusSetting(QStringLiteral("LastOptimisation"), name);
            host.plansChanged(name);
            host.LogMessage(host.LangText(QLatin1String(kOptimaWindow), 57) + name, 5003);
        }
        result.status = cancelled ? PlanStatus::Cancelled
                        : result.written > 0 ? PlanStatus::Written
                                             : PlanStatus::Nothing;
        return result;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

}  // namespace vx::production

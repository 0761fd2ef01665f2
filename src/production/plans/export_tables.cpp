#include "production/plans/export_tables.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"

#include <QDir>

#include <cmath>

namespace vx::production {

ExportTables::ExportTables(const PlanContext& ctx, bool withStore)
{
    bars = readPlanBars(*ctx.work, false, false);
    {
        auto rs = ctx.work->openRecordset(QStringLiteral("SELECT s0, s1, s15, m1, m2 FROM Report1 ORDER BY rowid"),
                                          db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            BomRow r{rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(),
                     rs->value(3).toString(), rs->value(4).toString()};
            const int i = int(profiles.size());
            if (!m_byCode.contains(foldKey(r.s0)))
                m_byCode.insert(foldKey(r.s0), i);
            if (!m_byKey.contains(foldKey(r.s15)))
                m_byKey.insert(foldKey(r.s15), i);
            profiles.push_back(std::move(r));
        }
    }
    {
        auto rs = ctx.work->openRecordset(QStringLiteral("SELECT s15, s0, a0 FROM Report4 ORDER BY rowid"),
                                          db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = foldKey(rs->value(0).toString());
            if (!m_reinf.contains(key))
                m_reinf.insert(key, Reinf{rs->value(1).toString(), rs->value(2).toDouble()});
        }
    }
    if (ctx.offers) {
        auto rs = ctx.offers->openRecordset(QStringLiteral("SELECT Offerta_id, Client_name FROM Offerta_propertis"),
                                            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            m_clients.insert(rs->value(0).toLongLong(), rs->value(1).toString());
    }
    if (ctx.catalog) {
        auto rs = ctx.catalog->openRecordset(QStringLiteral("SELECT Id, comment FROM ColorType"),
                                             db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            m_colourTypes.insert(foldKey(rs->value(0).toString()), rs->value(1).toString());
        auto gs = ctx.catalog->openRecordset(QStringLiteral("SELECT id, variables FROM Group2"),
                                             db::RecordsetType::Snapshot);
        for (; !gs->eof(); gs->moveNext())
            m_groups.insert(foldKey(gs->value(0).toString()), gs->value(1).toString());
    }
    if (withStore && ctx.store) {
        auto rs = ctx.store->openRecordset(QStringLiteral("SELECT nom_N, max_size FROM nomen"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = foldKey(rs->value(0).toString());
            if (!m_stock.contains(key))
                m_stock.insert(key, rs->value(1).toDouble());
        }
    }
}

const BomRow* ExportTables::profileRow(const QString& s0) const
{
    const auto it = m_byCode.constFind(foldKey(s0));
    return it == m_byCode.cend() ? nullptr : &profiles[size_t(*it)];
}

const BomRow* ExportTables::pieceRow(const QString& s15) const
{
    const auto it = m_byKey.constFind(foldKey(s15));
    return it == m_byKey.cend() ? nullptr : &profiles[size_t(*it)];
}

bool ExportTables::reinforcement(const QString& s15, QString* code, double* metres) const
{
    const auto it = m_reinf.constFind(foldKey(s15));
    if (it == m_reinf.cend())
        return false;
    *code = it->code;
    *metres = it->metres;
    return true;
}

QString ExportTables::client(const QString& offerId, bool* found) const
{
    const double id = common::ValNum(offerId);
    const bool whole = !common::trimBlanks(offerId).isEmpty() && id == std::floor(id);
    const auto it = whole ? m_clients.constFind(qint64(id)) : m_clients.cend();
    if (found)
        *found = it != m_clients.cend();
    return it == m_clients.cend() ? QString() : *it;
}

QString ExportTables::colourType(const QString& id, bool* found) const
{
    const auto it = m_colourTypes.constFind(foldKey(id));
    *found = it != m_colourTypes.cend();
    return *found ? *it : QString();
}

QString ExportTables::groupVariables(const QString& id, bool* found) const
{
    const auto it = m_groups.constFind(foldKey(id));
    *found = it != m_groups.cend();
    return *found ? *it : QString();
}

double ExportTables::stockLength(const QString& code, bool* found) const
{
    const auto it = m_stock.constFind(foldKey(code));
    *found = it != m_stock.cend();
    return *found ? *it : 0;
}

QStringList pieceEntries(const QString& m1)
{
    QStringList out;
    for (const QString& part : m1.split(QLatin1Char(';')))
        if (!common::trimBlanks(part).isEmpty())
            out << part;
    return out;
}

QString pieceContext(int barRow, const QString& code, int piece)
{
    return QStringLiteral("bar %1 (%2), piece %3").arg(barRow).arg(code).arg(piece);
}

QStringList pieceParts(const QString& entry, const QString& context)
{
    QString s = entry;
    s.remove(QLatin1Char(')'));
    s.remove(QStringLiteral("mm"));
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char(';'));
    s.replace(QLatin1Char('('), QLatin1Char('/'));
    const QStringList parts = s.split(QLatin1Char('/'));
    if (parts.size() < 14)
        throw ExportRefusal(QStringLiteral("%1: the piece \"%2\" has %3 parts of 14")
                                .arg(context, common::trimBlanks(entry))
                                .arg(parts.size()));
    return parts;
}

double numberPart(const QStringList& parts, int i, const char* field, const QString& context)
{
    const QString text = parts.value(i).trimmed();
    QString dotted = text;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = dotted.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ExportRefusal(QStringLiteral("%1: the %2 \"%3\" is no number").arg(context, QLatin1String(field), text));
    return v;
}

qint64 wholePart(const QStringList& parts, int i, const char* field, const QString& context)
{
    const double v = numberPart(parts, i, field, context);
    if (v != std::floor(v) || std::fabs(v) > 1e15)
        throw ExportRefusal(QStringLiteral("%1: the %2 \"%3\" is not a whole number of millimetres")
                                .arg(context, QLatin1String(field), parts.value(i).trimmed()));
    return qint64(v);
}

QString exportFolder(const PlanContext& ctx, const ExportTables& tables, const QString& groupText)
{
    QString folder = ctx.host->GetStatusSetting(QStringLiteral("CentMachineFolder"), QString()).toString();
    const QString group = planGroupId(groupText);
    bool found = false;
    const QString variables = tables.groupVariables(group, &found);
    if (found) {
        const QString own = common::VarGet(QStringLiteral("CentMachineFolder"), variables);
        if (!own.isEmpty())
            folder = own;
    }
    const QString problem = machineFolderProblem(folder);
    if (!problem.isEmpty())
        throw ExportRefusal(QStringLiteral("machine group \"%1\": %2").arg(group, problem));
    return folder;
}

QString exportPath(const QString& folder, const QString& jobName, const QString& ending)
{
    const QString base = machineFileBaseName(jobName);
    if (base.isEmpty())
        throw ExportRefusal(QStringLiteral("the job name \"%1\" gives no file name").arg(jobName));
    return QDir(folder).filePath(base + ending);
}

QString orientationWord(qint64 kind, const QString& side)
{
    if (kind <= 10) {
        if (side == QLatin1String("0") || side == QLatin1String("1") || side == QLatin1String("2"))
            return QStringLiteral("Left");
        if (side == QLatin1String("3"))
            return QStringLiteral("Down");
        if (side == QLatin1String("4") || side == QLatin1String("5") || side == QLatin1String("6"))
            return QStringLiteral("Right");
        if (side == QLatin1String("7"))
            return QStringLiteral("Up");
        return {};
    }
    if (kind == 21 || kind == 23 || kind == 24)
        return QStringLiteral("Horizontal");
    if (kind == 22 || kind == 25 || kind == 26)
        return QStringLiteral("Vertical");
    return {};
}

bool pieceReinforcement(const ExportTables& t, const QStringList& parts, qint64 kind, QString* code, double* metres)
{
    const QString key = parts[3] + QLatin1Char('/') + parts[4] + QLatin1Char('/') + parts[5] + QLatin1Char('/');
    if (kind > 10)
        return t.reinforcement(key + QStringLiteral("10"), code, metres);
    if (t.reinforcement(key + parts[6], code, metres))
        return true;
    const double side = common::ValNum(parts[6]);
    if (side == 1 || side == 5)
        return t.reinforcement(key + QStringLiteral("8"), code, metres);
    if (side == 3 || side == 7)
        return t.reinforcement(key + QStringLiteral("9"), code, metres);
    return false;
}

std::optional<MachineTextForm> machineTextFormSetting(const QVariant& setting)
{
    // Read as 0, a spoilt setting would quietly choose the first form.
    const QString text = setting.toString();
    if (!common::parseEitherNumber(text))
        return std::nullopt;
    const double value = common::ValNum(setting);
    if (value != std::floor(value) || value < 0 || value > 2)
        return std::nullopt;
    return machineTextForm(int(value));
}

PlanStatus writeCsvJobFile(const PlanContext& ctx, const ExportTables& tables, const QString& groupText,
                           const QString& jobName, const QString& content)
{
    const QString folder = exportFolder(ctx, tables, groupText);
    const QVariant setting = ctx.host->GetStatusSetting(QStringLiteral("ExpCSVFileFormat"), 1);
    const std::optional<MachineTextForm> form = machineTextFormSetting(setting);
    if (!form) {
        // Refused, not Nothing: the bars had pieces, the setting kept the file back.
        ctx.host->LogMessage(ctx.host->LangText(QLatin1String(kExportTexts), UnknownFileForm) + setting.toString(),
                             kPlanWarningCode);
        return PlanStatus::Refused;
    }
    const QString path = exportPath(folder, jobName, machineCsvEnding(*form));
    QString why;
    const std::optional<QByteArray> bytes = machineTextBytes(content, *form, ctx.codePage, &why);
    if (!bytes)
        throw ExportRefusal(why);
    if (!writeMachineFiles({MachineFile{path, *bytes}}, &why))
        throw std::runtime_error(why.toStdString());
    return PlanStatus::Written;
}

PlanStatus runExport(const PlanContext& ctx, const char* procedure, const std::function<PlanStatus()>& body)
{
    auto log = [&](const QString& why) {
        ctx.host->LogMessage(
            QStringLiteral("Error %1  %2 - %3").arg(QLatin1String(kOptimaWindow), QLatin1String(procedure), why), 0);
    };
    try {
        return body();
    } catch (const ExportRefusal& e) {
        log(QString::fromUtf8(e.what()));
        return PlanStatus::Refused;
    } catch (const std::exception& e) {
        log(QString::fromUtf8(e.what()));
        return PlanStatus::Failed;
    }
}

double fieldNumber(const QString& text)
{
    const qsizetype n = text.size();
    if (n > 0 && n <= 9) {
        qint64 v = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return double(v);
    }
    return common::ValNum(text);
}

QString dotNumber(double v)
{
    return vb::Str(v, u'.');
}

}  // namespace vx::production

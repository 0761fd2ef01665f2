#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/plans/export_tables.h"
#include "production/plans/machine_exports.h"

namespace vx::production {

namespace {

const QChar kCr = QLatin1Char('\r');

// An angle in its 3 characters and a "0" for the tenths; a longer text
// would be cut to another angle.
QString kabanAngle(const QStringList& parts, int i, const QString& where)
{
    numberPart(parts, i, i == 1 ? "first angle" : "second angle", where);
    const std::optional<QString> a = padLeftFixed(parts[i], 3, u'0');
    if (!a)
        throw ExportRefusal(QStringLiteral("%1: the %2 \"%3\" does not fit its 3 characters")
                                .arg(where, QLatin1String(i == 1 ? "first angle" : "second angle"), parts[i]));
    return *a + QStringLiteral("0;");
}

QString tenths(double mm)
{
    return QString::number(qint64(vb::Round(mm * 10)));
}

PlanStatus kaban(const PlanContext& ctx, const QString& name)
{
    PlanHost& host = *ctx.host;
    const ExportTables t(ctx, true);
    if (t.bars.empty())
        return PlanStatus::Nothing;
    QString content, groupText;
    content.reserve(qsizetype(t.bars.size()) * 512);
    qint64 barNo = 0, pieces = 0;
    int row = 0;
    QStringList warnings, leftOut;
    for (const PlanBar& bar : t.bars) {
        ++row;
        const QString tags = bar.s14.toString();
        if (!tags.contains(QLatin1String(";1004;")))
            continue;
        groupText = tags;
        const BomRow* profile = t.profileRow(bar.s0);
        if (!profile)
            continue;
        ++barNo;
        bool stocked = false;
        const double stock = t.stockLength(bar.s0, &stocked);
        content.append(QStringLiteral("Bar;") + QString::number(barNo) + bar.s0 + QLatin1Char(';') + profile->s1
                   + QStringLiteral(";1;") + common::Extract_Color(bar.s0) + QLatin1Char(';')
                   + QString::number(bar.a3 * 10) + QLatin1Char(';')
                   + (stocked && stock > double(bar.a3) ? QLatin1Char('1') : QLatin1Char('0')) + kCr);
        int inBar = 0;
        for (const QString& entry : pieceEntries(bar.m1)) {
            ++inBar;
            const QString where = pieceContext(row, bar.s0, inBar);
            const QStringList p = pieceParts(entry, where);
            const double length = numberPart(p, 0, "length", where);
            const double second = numberPart(p, 8, "second dimension", where);
            QString customer = t.client(p[3]);
            customer.replace(QLatin1Char(';'), QLatin1Char('|'));
            QString rec = QStringLiteral("Profile;") + tenths(length) + QLatin1Char(';') + tenths(second)
                          + QLatin1Char(';') + kabanAngle(p, 1, where) + kabanAngle(p, 2, where) + p[12]
                          + QLatin1Char(';') + p[13] + QLatin1Char(';') + p[3] + QLatin1Char(';') + p[4]
                          + QLatin1Char(';') + customer + QLatin1Char(';');
            const QString key = p[3] + QLatin1Char('/') + p[4] + QLatin1Char('/') + p[5] + QLatin1Char('/') + p[6];
            const BomRow* element = t.pieceRow(key);
            QString reinfCode = QStringLiteral("0");
            qint64 reinfLength = 0;
            QString recs;
            if (element) {
                const qint64 kind = qint64(vb::Round(fieldNumber(common::VarGet(QStringLiteral("SubTyp"), element->m1))));
                const QString word = orientationWord(kind, p[6]);
                if (!word.isEmpty())
                    rec += word + QLatin1Char(';');
                double metres = 0;
                if (pieceReinforcement(t, p, kind, &reinfCode, &metres))
                    reinfLength = qint64(vb::Round(metres * 1000));
                int lineNo = 0;
                for (const QString& line : element->m2.split(QStringLiteral("\r\n"))) {
                    ++lineNo;
                    if (common::trimBlanks(line).isEmpty())
                        continue;
                    const QStringList f = line.split(QLatin1Char(';'));
                    if (f.size() < 4)
                        throw ExportRefusal(QStringLiteral("%1: operation line %2 \"%3\" has fewer than 4 fields")
                                                .arg(where)
                                                .arg(lineNo)
                                                .arg(line));
                    const double x = fieldNumber(f[3]);
                    if (x > 0 && !f[2].isEmpty() && vb::Round(x, 1) < length)
                        recs.append(QStringLiteral("Rec;") + f[2] + QLatin1Char(';') + tenths(x) + QLatin1Char(';') + kCr);
                    else
                        leftOut << QStringLiteral("1-H") + f[1] + f[2] + f[3];
                }
            } else {
                warnings << key;
            }
            rec += QLatin1Char(';') + p[5] + QLatin1Char(';') + reinfCode + QLatin1Char(';')
                   + QString::number(reinfLength * 10) + QStringLiteral(";;;;;;;") + kCr;
            // append() grows the text ahead; += of a joined expression would copy it whole each time.
            content.append(rec).append(recs).append(kCr);
            ++pieces;
        }
    }
    if (pieces == 0)
        return PlanStatus::Nothing;
    for (const QString& m : leftOut)
        host.LogMessage(m, 0);
    for (const QString& key : warnings)
        host.LogMessage(host.LangText(QLatin1String(kExportTexts), PieceWithoutElementRow) + key, kPlanWarningCode);
    return writeCsvJobFile(ctx, t, groupText, name, content);
}

}  // namespace

PlanStatus ExportKabanMachineFile(const PlanContext& ctx, const QString& name)
{
    return runExport(ctx, "ExportKabanMachineFile", [&] { return kaban(ctx, name); });
}

}  // namespace vx::production

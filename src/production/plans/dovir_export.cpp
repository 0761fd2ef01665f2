#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "production/plans/dovir_codes.h"
#include "production/plans/export_tables.h"
#include "production/plans/machine_exports.h"

#include <QDir>

namespace vx::production {

namespace {

const QString kDovirHeader = QStringLiteral(
    "id;ksn;ksnbar;ktn;ktnbar;l;r;code;info;width;height;trolley;box;orientation;reinf;reinfbar;pos;prono;offno;"
    "agent;customer;date;nccode;isfix;colorcode;colorinfo;");

QString angleText(const QStringList& parts, int i, const QString& context)
{
    numberPart(parts, i, i == 1 ? "first angle" : "second angle", context);
    return QString(parts[i]).replace(QLatin1Char(','), QLatin1Char('.'));
}

PlanStatus dovir(const PlanContext& ctx, const QString& name)
{
    PlanHost& host = *ctx.host;
    const ExportTables t(ctx, false);
    const bool addColourIndex = common::ValNum(host.GetStatusSetting(QStringLiteral("AddColorIndexDovir"), 0)) != 0;
    const DovirScrewSettings screws = readDovirScrewSettings(QDir(ctx.programFolder).filePath(QStringLiteral("Util")));
    const bool changeMullionScrew = common::ValNum(host.GetStatusSetting(QStringLiteral("ChangeMullScrew"), 0)) == 1;
    if (t.bars.empty())
        return PlanStatus::Nothing;
    QStringList lines{kDovirHeader};
    QString groupText;
    qint64 pieceNo = 0, barNo = 0;
    int row = 0;
    QStringList warnings, leftOut;
    for (const PlanBar& bar : t.bars) {
        ++row;
        const QString tags = bar.s14.toString();
        if (!tags.contains(QLatin1String(";1001;")))
            continue;
        groupText = tags;
        const BomRow* profile = t.profileRow(bar.s0);
        if (!profile)
            continue;
        ++barNo;
        int inBar = 0;
        const QString colour = common::Extract_Color(bar.s0);
        const bool coloured = !common::trimBlanks(colour).isEmpty();
        QString colourCode = QStringLiteral("1");
        if (coloured) {
            const qsizetype slash = colour.indexOf(QLatin1Char('/'));
            bool found = false;
            const QString comment = t.colourType(slash < 0 ? colour : colour.left(slash), &found);
            colourCode = found ? comment : QStringLiteral("0");
        }
        const QString colourName = colour.isEmpty() ? QStringLiteral("White") : colour;
        for (const QString& entry : pieceEntries(bar.m1)) {
            ++inBar;
            ++pieceNo;
            const QString where = pieceContext(row, bar.s0, inBar);
            const QStringList p = pieceParts(entry, where);
            const qint64 length = wholePart(p, 0, "length", where);
            QStringList f;
            f << QString::number(pieceNo) << QString::number(barNo) << QString::number(bar.a3) + QLatin1Char('0')
              << QString::number(inBar) << QString::number(length) + QLatin1Char('0') << angleText(p, 1, where)
              << angleText(p, 2, where) << common::Extract_ID(bar.s0) << profile->s1;
            const QString key = p[3] + QLatin1Char('/') + p[4] + QLatin1Char('/') + p[5] + QLatin1Char('/') + p[6];
            const BomRow* element = t.pieceRow(key);
            QString orientation, reinfCode = QStringLiteral("0"), nccode;
            qint64 width = 0, height = 0, reinfLength = 0;
            if (element) {
                const common::VarLookup vars = common::VarTable(element->m1);
                width = qint64(vb::Round(fieldNumber(common::VarOf(vars, QStringLiteral("FrameWidth")))));
                height = qint64(vb::Round(fieldNumber(common::VarOf(vars, QStringLiteral("FrameHeight")))));
                const qint64 kind = qint64(vb::Round(fieldNumber(common::VarOf(vars, QStringLiteral("SubTyp")))));
                orientation = orientationWord(kind, p[6]);
                double metres = 0;
                if (pieceReinforcement(t, p, kind, &reinfCode, &metres))
                    reinfLength = qint64(vb::Round(metres * 1000));
                DovirPiece piece{double(length), element->m1, element->m2, coloured, changeMullionScrew, where, &vars};
                nccode = Dovir_Operation_Codes(piece, screws, [&leftOut](const QString& m) { leftOut << m; });
            } else {
                warnings << key;
            }
            QString customer = t.client(p[3]);
            customer.replace(QLatin1Char(';'), QLatin1Char('|'));
            const QString colourField = p[7] + colourCode;
            f << QString::number(width) << QString::number(height) << p[12] << p[13] << orientation << reinfCode
              << QString::number(reinfLength) << p[4] << p[3] << p[3] << QStringLiteral(" ") << customer
              << QStringLiteral(" ") << nccode << QStringLiteral("0") << colourField
              << (addColourIndex ? colourField + QLatin1Char(' ') + colourName : colourName);
            f << QString();  // every field ends with ";"
            lines << f.join(QLatin1Char(';'));
        }
    }
    if (pieceNo == 0)
        return PlanStatus::Nothing;
    for (const QString& m : leftOut)
        host.LogMessage(m, 0);
    for (const QString& key : warnings)
        host.LogMessage(host.LangText(QLatin1String(kExportTexts), PieceWithoutElementRow) + key, kPlanWarningCode);
    lines << QString();
    return writeCsvJobFile(ctx, t, groupText, name, lines.join(QStringLiteral("\r\n")));
}

}  // namespace

PlanStatus ExportDovirMachineFile(const PlanContext& ctx, const QString& name)
{
    return runExport(ctx, "ExportDovirMachineFile", [&] { return dovir(ctx, name); });
}

}  // namespace vx::production

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/plans/export_tables.h"
#include "production/plans/machine_exports.h"
#include "production/plans/urban_labels.h"
#include "production/plans/urban_operations.h"

namespace vx::production {

namespace {

const QChar kStx(2), kEtx(3);

// Whole millimetres in 4 digits, then the three decimals: 50 mm is
// "0050000". A length of 10000 mm or more would be read as another.
QString urbanLength(int64_t mm, const QString& context, const char* what)
{
    const std::optional<QString> s = mm < 0 ? std::nullopt : padLeftFixed(QString::number(mm), 4, u'0');
    if (!s)
        throw ExportRefusal(QStringLiteral("%1: the %2 %3 mm does not fit the job file's 4 digits")
                                .arg(context, QLatin1String(what))
                                .arg(mm));
    return *s + QStringLiteral("000");
}

// Whole degrees in 3 digits, then two decimals: 5 degrees is "00500".
QString urbanAngle(int angle, const QString& context)
{
    const std::optional<QString> s = angle < 0 ? std::nullopt : padLeftFixed(QString::number(angle), 3, u'0');
    if (!s)
        throw ExportRefusal(QStringLiteral("%1: the angle %2 does not fit the job file's 3 digits").arg(context).arg(angle));
    return *s + QStringLiteral("00");
}

QString rightAligned(const QString& text, int width)
{
    const QString cut = text.left(width);
    return QString(width - cut.size(), QLatin1Char(' ')) + cut;
}

QString urbanRecord(const Cut_Piece& p, int64_t barLength, bool firstOfBar, const QString& context)
{
    if (p.ProfId.size() > 10)
        throw ExportRefusal(QStringLiteral("%1: the profile id \"%2\" is longer than the job file's 10 characters")
                                .arg(context, p.ProfId));
    const QString element = QString::number(p.OffNo) + QLatin1Char('/') + QString::number(p.EleId);
    if (element.size() > 10)
        throw ExportRefusal(QStringLiteral("%1: the offer and element \"%2\" are longer than the job file's 10 characters")
                                .arg(context, element));
    QString r = kStx;
    r += firstOfBar ? urbanLength(barLength, context, "bar length") : QStringLiteral("0000000");
    r += urbanLength(p.PrLen, context, "piece length");
    r += QStringLiteral("0001") + QStringLiteral("09000") + urbanAngle(p.A1, context) + QStringLiteral("09000")
         + urbanAngle(p.A2, context);
    r += rightAligned(p.ProfId, 10) + rightAligned(p.Lable, 14) + QStringLiteral("  01") + QStringLiteral("        01");
    r += rightAligned(element, 10) + rightAligned(p.ColorIx, 10) + QStringLiteral("   01");
    r += QStringLiteral("000000000000000000000000") + kEtx;
    return r;
}

PlanStatus urban(const PlanContext& ctx, const QString& name)
{
    PlanHost& host = *ctx.host;
    const LabelTemplates templates = LoadLabelTemplates(ctx);
    const ExportTables t(ctx, false);
    const UrbanOperations operations(ctx.catalog);
    if (t.bars.empty())
        return PlanStatus::Nothing;
    auto isUrban = [&t](const PlanBar& b) {
        return b.s14.toString().contains(QLatin1String(";1002;")) && t.profileRow(b.s0) != nullptr;
    };
    // Remnant labels are numbered after all pieces of the run.
    int64_t total = 0;
    for (const PlanBar& b : t.bars)
        if (isUrban(b))
            total += pieceEntries(b.m1).size();
    if (total > 9999)
        throw ExportRefusal(QStringLiteral("%1 pieces do not fit the job file's 4-digit count").arg(total));

    QString job, labels, blocks, groupText;
    QStringList leftOut;
    int64_t n = 0, remnants = 0;
    int row = 0;
    for (const PlanBar& bar : t.bars) {
        ++row;
        if (!bar.s14.toString().contains(QLatin1String(";1002;")))
            continue;
        groupText = bar.s14.toString();
        if (!t.profileRow(bar.s0))
            continue;
        int k = 0;
        Cut_Piece last;
        for (const QString& entry : pieceEntries(bar.m1)) {
            ++k;
            const QString where = pieceContext(row, bar.s0, k);
            QString text = entry;
            text.remove(QLatin1Char(' '));
            const Cut_Piece piece = urbanPiece(text, bar.s0, where);
            const QString key = QString::number(piece.OffNo) + QLatin1Char('/') + QString::number(piece.ModNo)
                                + QLatin1Char('/') + QString::number(piece.EleId) + QLatin1Char('/')
                                + QString::number(piece.PositionIx);
            job += urbanRecord(piece, bar.a3, k == 1, where);
            if (!templates.piece.isEmpty())
                labels += FillPieceLabel(templates, piece, n + 1, 10);
            ++n;
            blocks += operations.UrbanPieceOperations(piece, name, templates.base + n, t.pieceRow(key), where, &leftOut);
            last = piece;
        }
        // A store that cannot be read gives a threshold of 0: a bar cut to
        // its end still leaves no remnant to label.
        if (k > 0 && templates.hasPieceTemplate && bar.a0 > 0 && bar.a0 >= host.minStickLength(bar.s0)) {
            ++remnants;
            labels += FillRemnantLabel(templates, last, n, templates.base + total + remnants, QString::number(bar.a0));
        }
    }
    if (job.isEmpty())
        return PlanStatus::Nothing;
    const QString folder = exportFolder(ctx, t, groupText);

    std::vector<MachineFile> files;
    QString why;
    auto encoded = [&](const QString& text) {
        const std::optional<QByteArray> b = legacyBytes(text, ctx.codePage, &why);
        if (!b)
            throw ExportRefusal(why);
        return *b;
    };
    const QVariant formSetting = host.GetStatusSetting(QStringLiteral("ExpCSVFileFormat"), 1);
    const std::optional<MachineTextForm> form = machineTextForm(int(vb::Round(common::ValNum(formSetting))));
    if (form) {
        const std::optional<QByteArray> b = machineTextBytes(urbanOperationsText(blocks), *form, ctx.codePage, &why);
        if (!b)
            throw ExportRefusal(why);
        files.push_back({exportPath(folder, name, QStringLiteral(".txt")), *b});
    }
    const QString header = kStx + QLatin1Char('1') + *padLeftFixed(QString::number(n), 4, u'0')
                           + QStringLiteral("01234567") + kEtx;
    files.push_back({exportPath(folder, name, QStringLiteral(".dgx")), encoded(header + job + QStringLiteral("\r\n"))});
    if (!labels.isEmpty()) {
        files.push_back({exportPath(folder, name, QStringLiteral(".etk")), encoded(labels + QStringLiteral("\r\n"))});
        const int64_t counter = templates.base + total + remnants + 1;
        if (counter > 2147483647)
            throw ExportRefusal(QStringLiteral("the barcode counter would pass a 32-bit number"));
        // Saved before the files: a number printed once is never given again.
        host.SaveStatusSetting(QStringLiteral("BARcodeID"), QString::number(counter));
    }
    for (const QString& m : leftOut)
        host.LogMessage(m, 0);
    if (!form)
        host.LogMessage(host.LangText(QLatin1String(kExportTexts), UnknownFileForm) + formSetting.toString(),
                        kPlanWarningCode);
    if (!writeMachineFiles(files, &why))
        throw std::runtime_error(why.toStdString());
    return PlanStatus::Written;
}

}  // namespace

PlanStatus ExportUrbanMachineFile(const PlanContext& ctx, const QString& name)
{
    return runExport(ctx, "ExportUrbanMachineFile", [&] { return urban(ctx, name); });
}

}  // namespace vx::production

#include "production/plans/dovir_codes.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/operations/centre_settings.h"
#include "production/plans/export_tables.h"

#include <QStringList>

#include <cmath>

namespace vx::production {

namespace {

double spacingOf(const CentreSettings& s, int line)
{
    const double v = common::ValNum(s.line(line));
    return v > 0 ? v : 300;
}

}  // namespace

DovirScrewSettings readDovirScrewSettings(const QString& utilFolder)
{
    DovirScrewSettings out;
    const CentreSettings s = readCentreSettings(utilFolder);
    out.file = centreSettingsPath(utilFolder);
    if (!s.exists)
        return out;
    if (!s.error.isEmpty())
        throw ExportRefusal(QStringLiteral("%1 could not be read: %2").arg(out.file, s.error));
    // The screws need lines up to 17: a file cut short of them would screw
    // every piece by made-up spacings or not at all.
    if (s.shortOf(kCentreLines))
        throw ExportRefusal(QStringLiteral("%1 has %2 lines of %3").arg(out.file).arg(s.linesRead).arg(kCentreLines));
    auto flag = [&s](int line) { return int(vb::Round(common::ValNum(s.line(line)))); };
    out.frames = flag(ScrewingFrames);
    out.wings = flag(ScrewingWings);
    out.mullions = flag(ScrewingMullions);
    out.mullion = spacingOf(s, ScrewMullions);
    out.wing = spacingOf(s, ScrewWings);
    out.frame = spacingOf(s, ScrewFrames);
    out.colourMullion = spacingOf(s, ScrewColorMullions);
    out.colourWing = spacingOf(s, ScrewColorWings);
    out.colourFrame = spacingOf(s, ScrewColorFrames);
    return out;
}

std::optional<QString> dovirPosition(double mm)
{
    const double tenths = vb::Round(vb::Round(mm, 1) * 10);
    if (!std::isfinite(tenths) || std::fabs(tenths) > 99999)
        return std::nullopt;
    const qint64 t = qint64(tenths);
    // The sign leads the digits ("-0500"): filling in front of it would give
    // "0-500", which no reader takes for a number.
    if (t < 0) {
        const std::optional<QString> digits = padLeftFixed(QString::number(-t), 4, u'0');
        return digits ? std::optional<QString>(QLatin1Char('-') + *digits) : std::nullopt;
    }
    return padLeftFixed(QString::number(t), 5, u'0');
}

QString Dovir_Operation_Codes(const DovirPiece& piece, const DovirScrewSettings& settings,
                              const std::function<void(const QString&)>& leftOut)
{
    const double L = piece.length;
    auto position = [&piece](double v, const char* what) {
        const std::optional<QString> p = dovirPosition(v);
        if (!p)
            throw ExportRefusal(QStringLiteral("%1: the %2 %3 does not fit its 5 characters")
                                    .arg(piece.context, QLatin1String(what), dotNumber(v)));
        return *p;
    };
    QString out;
    int lineNo = 0;
    for (const QString& line : piece.operations.split(QStringLiteral("\r\n"))) {
        ++lineNo;
        if (common::trimBlanks(line).isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.size() < 4)
            throw ExportRefusal(QStringLiteral("%1: operation line %2 \"%3\" has fewer than 4 fields")
                                    .arg(piece.context)
                                    .arg(lineNo)
                                    .arg(line));
        const double X = fieldNumber(f[3]);
        const bool fits = fieldNumber(f[1]) > 0 && fieldNumber(f[2]) > 0 && X > 0 && vb::Round(X, 1) < L;
        if (!fits) {
            leftOut(QStringLiteral("1-H") + f[1] + f[2] + f[3]);
            continue;
        }
        if (f.size() < 5)
            throw ExportRefusal(QStringLiteral("%1: operation line %2 \"%3\" has no second coordinate")
                                    .arg(piece.context)
                                    .arg(lineNo)
                                    .arg(line));
        // Below 0.05 mm the position rounds to 0, which the centre reads as
        // the piece's end.
        if (vb::Round(X, 1) == 0) {
            leftOut(QStringLiteral("1-H") + f[1] + f[2] + f[3] + f[4]);
            continue;
        }
        const std::optional<QString> tool1 = padLeftFixed(f[1], 3, u'0');
        const std::optional<QString> tool2 = padLeftFixed(f[2], 4, u'0');
        if (!tool1 || !tool2)
            throw ExportRefusal(QStringLiteral("%1: operation line %2: the tool \"%3\" does not fit its %4 characters")
                                    .arg(piece.context)
                                    .arg(lineNo)
                                    .arg(tool1 ? f[2] : f[1])
                                    .arg(tool1 ? 4 : 3));
        out += QLatin1Char('H') + *tool1 + *tool2 + position(X, "position") + position(fieldNumber(f[4]), "second coordinate");
    }

    // Screws along the piece.
    const common::VarLookup own = piece.lookup ? common::VarLookup() : common::VarTable(piece.variables);
    const common::VarLookup& vars = piece.lookup ? *piece.lookup : own;
    const qint64 K = qint64(vb::Round(fieldNumber(common::VarOf(vars, QStringLiteral("SubTyp")))));
    QString code;
    double e = 0, D = 0;
    int spacingLine = 0;
    if (K == 0 && settings.frames == 1) {
        code = QStringLiteral("H0070001");
        e = 100;
        D = piece.coloured ? settings.colourFrame : settings.frame;
        spacingLine = piece.coloured ? ScrewColorFrames : ScrewFrames;
    } else if (K >= 1 && K <= 9 && settings.wings == 1
               && fieldNumber(common::VarOf(vars, QStringLiteral("Brava"))) != 1) {
        code = QStringLiteral("H0170001");
        e = 150;
        D = piece.coloured ? settings.colourWing : settings.wing;
        spacingLine = piece.coloured ? ScrewColorWings : ScrewWings;
    } else if (K > 10 && settings.mullions == 1) {
        const QString at = common::VarOf(vars, QStringLiteral("VintPos"));
        if (at == QLatin1String("Hdown") || at == QLatin1String("VLeft") || at == QLatin1String("Hup")
            || at == QLatin1String("VRight")) {
            code = piece.changeMullionScrew ? QStringLiteral("H0170001") : QStringLiteral("H0070001");
            e = 100;
            D = piece.coloured ? settings.colourMullion : settings.mullion;
            spacingLine = piece.coloured ? ScrewColorMullions : ScrewMullions;
        }
    }
    if (code.isEmpty())
        return out;
    const double spacing = vb::Round(D);
    if (spacing == 0)
        throw ExportRefusal(QStringLiteral("%1, line %2: the screw spacing %3 rounds to 0")
                                .arg(settings.file)
                                .arg(spacingLine)
                                .arg(dotNumber(D)));
    auto screw = [&](double x) { out += code + position(vb::Round(x), "screw position") + QStringLiteral("00000"); };
    screw(e);
    screw(L - e);
    const double t = L - 2 * e;
    qint64 n = qint64(vb::Round(t)) / qint64(spacing);
    if (n % 2 == 0)
        ++n;
    const double s = vb::Round(t / double(n));
    double p = L - s - e;
    for (qint64 i = 0; i < n - 1; ++i) {
        screw(p);
        p -= s;
    }
    return out;
}

}  // namespace vx::production

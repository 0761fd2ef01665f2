#pragma once
// A fake host for the production line's offer files: settings in memory,
// the log as "code:text" lines, the separator and program folder the test
// chooses.

#include "reports/material_sheets/sheet_writer_host.h"

#include <QStringList>
#include <QVariantMap>

namespace offer_files_test {

class FakeLineHost : public vx::reports::SheetWriterHost {
public:
    QString substitutionId(const QString& code, int16_t) override { return code; }
    QString substitutionName(const QString&, int16_t, const QString& name) override { return name; }
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        if (!settings.contains(key))
            settings.insert(key, def);
        return settings.value(key);
    }
    void log(const QString& message, int32_t code) override { logged << QStringLiteral("%1:").arg(code) + message; }
    QString useRawMaterials() const override { return QStringLiteral("0"); }
    QString programFolder() const override { return folder; }
    QChar decimalSeparator() const override { return sep; }
    QString codePage() const override { return QStringLiteral("windows-1251"); }

    QStringList withCode(int code) const
    {
        QStringList out;
        const QString prefix = QString::number(code) + QLatin1Char(':');
        for (const QString& l : logged)
            if (l.startsWith(prefix))
                out << l.mid(prefix.size());
        return out;
    }

    QVariantMap settings;
    QStringList logged;
    QString folder;
    QChar sep = QLatin1Char(',');
};

// Language texts as "<window> <number>: %1", so a test sees which text a
// message took and what was put into it.
inline QString fakeLangText(const QString& form, int n)
{
    return form + QLatin1Char(' ') + QString::number(n) + QStringLiteral(": %1");
}

}  // namespace offer_files_test

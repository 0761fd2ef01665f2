#include "database/upgrade_services.h"

#include "platform/ui/dialogs.h"

#include <QMap>
#include <QPair>
#include <QStringList>

namespace vx::database {

QString baseText(const QString& form, int number)
{
    static const QMap<QPair<QString, int>, QString> texts = {
        {{QStringLiteral("Convert_VarFunction"), 1},
         QStringLiteral("The file is not a database of this system, or its kind and version cannot be read: ")},
        {{QStringLiteral("Convert_VarFunction"), 13}, QStringLiteral("The database ")},
        {{QStringLiteral("Convert_VarFunction"), 14},
         QStringLiteral(" has an older structure. A backup copy will be made beside it and the database "
                        "will be upgraded. Continue?")},
        {{QStringLiteral("Common_function"), 12},
         QStringLiteral("This database version cannot be used; convert it with the administration program")},
        {{QStringLiteral("Common_function"), 13},
         QStringLiteral("This database has an older version and must be upgraded before it can be used here")},
        {{QStringLiteral("Common_function"), 15},
         QStringLiteral("This database was made by a newer version of the program")},
        {{QStringLiteral("CheckMainDatabase"), 1}, QStringLiteral("Zova2017 is corrupted. Do You want to repair it?")},
        {{QStringLiteral("CheckMainDatabase"), 2}, QStringLiteral("Zova2017 was not found. Do You want to create an empty work database?")},
        {{QStringLiteral("CheckMainDatabase"), 3}, QStringLiteral("Zova2017 is in use by another user or program. Close it and start again.")},
        {{QStringLiteral("CheckMainDatabase"), 4}, QStringLiteral("Zova2017 cannot be used: ")},
        {{QStringLiteral("CheckMainDatabase"), 5}, QStringLiteral("Zova2017 cannot be set aside as ")},
        {{QStringLiteral("CheckMainDatabase"), 6}, QStringLiteral("Zova2017 cannot be replaced by ")},
    };
    return texts.value({form, number});
}

QString UpgradeServices::text(const QString& form, int number) const
{
    if (langText) {
        const QString t = langText(form, number);
        if (!t.isEmpty())
            return t;
    }
    return baseText(form, number);
}

int UpgradeServices::message(const QString& prompt, int buttons) const
{
    if (!dialogs)
    {
        // Only the button set counts: a question carries its icon in the same value.
        const int set = buttons & 0x0F;
        return set == vx::ui::vbYesNo || set == vx::ui::vbYesNoCancel ? vx::ui::vbNo : vx::ui::vbOK;
    }
    return dialogs->msgBox(prompt, buttons, title);
}

QDateTime UpgradeServices::currentTime() const
{
    return now ? now() : QDateTime::currentDateTime();
}

}  // namespace vx::database

#include "database/layout_check.h"

#include "database/structure_source.h"
#include "database/version8_template.h"
#include "platform/vb/vb_number.h"

#include <optional>

namespace vx::database {

namespace {

std::optional<DatabaseStructure> layoutOf(const QString& kind, double version)
{
    for (DbKind k : {DbKind::Catalog, DbKind::Offers, DbKind::Glazing, DbKind::Store}) {
        if (kindName(k) != kind)
            continue;
        if (version >= 8)
            return version8Structure(k);
        for (double v : {6.0, 7.0, 7.1})
            if (version == v || (v == 6 && version == 5))
                return builtInStructure(k, v);
    }
    return std::nullopt;
}

}  // namespace

QStringList lackingTables(const QString& kind, double version, const QStringList& held)
{
    QStringList lacking;
    const auto layout = layoutOf(kind, version);
    if (!layout)
        return lacking;
    for (const vx::db::TableDef& t : layout->tables)
        if (!held.contains(t.name, Qt::CaseInsensitive))
            lacking << t.name;
    return lacking;
}

QString lackingTablesText(const QString& file, const QString& kind, double version, const QStringList& lacking)
{
    const QString name = kind == QLatin1String("catalog")   ? QStringLiteral("catalogue")
                         : kind == QLatin1String("glasses") ? QStringLiteral("glazing")
                                                            : kind;
    return QStringLiteral("The file %1 is no %2 database of version %3: the tables %4 are missing. Nothing was "
                          "converted; choose a complete %2 database.")
        .arg(file, name, vx::vb::Str(version), lacking.join(QStringLiteral(", ")));
}

}  // namespace vx::database

#pragma once
// One older source and a fresh version-8 target, with a run's context over
// them, for converting single tables.
#include "converter_fixture.h"

#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/quorbit10.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "support/temp_program_folder.h"

#include <functional>
#include <memory>

namespace convtest {

// One source and a fresh version-8 target, with the run's context over them.
struct TableRun {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> source, target;
    vx::converter::AConvError error;
    vx::converter::ConvertProgress progress;
    vx::converter::ConvertContext ctx;
    QStringList shown;

    TableRun(double version, const std::function<void(vx::db::Database&)>& fill, double layout = 0)
    {
        const QString src = folder.filePath("source.mdb"), dst = folder.filePath("target.mdb");
        makeSource(src, layout ? layout : (version == 5 ? 6 : version), "Vexlan", vx::vb::Str(version, u'.'), fill);
        vx::database::createVersion8Database(vx::database::DbKind::Catalog, dst);
        source = vx::db::Database::open(src);
        target = vx::db::Database::open(dst);
        progress.setListener([this](const vx::converter::ConvertProgress::State& s) {
            if (shown.isEmpty() || shown.last() != s.record)
                shown << s.record;
        });
        ctx.source = source.get();
        ctx.target = target.get();
        ctx.SourceDbVersion = version;
        ctx.error = &error;
        ctx.progress = &progress;
        ctx.decimalSeparator = u'.';
    }
    QVariantMap row(const QString& table, const QString& id, const QString& key = QStringLiteral("id"))
    {
        auto rs = target->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key),
                                        vx::db::RecordsetType::Snapshot, {id});
        QVariantMap out;
        if (rs->eof())
            return out;
        for (int i = 0; i < rs->fieldCount(); ++i)
            out.insert(rs->fieldName(i).toLower(), rs->value(i));
        return out;
    }
    int count(const QString& table)
    {
        return target->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

}  // namespace convtest

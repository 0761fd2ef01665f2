#include "catalogue_fixture.h"

#include "platform/db/recordset.h"

namespace vx::catalogue::test {

QString CatalogueFixture::dump(vx::db::Database& db, const QString& table)
{
    QStringList lines;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i)
            cells << rs->value(i).toString();
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

}  // namespace vx::catalogue::test

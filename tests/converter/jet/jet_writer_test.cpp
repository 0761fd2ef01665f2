// The test-only Jet writer, held to mdbtools: every file it writes for the
// other tests is of the kind checked here.
#include "support/jet/jet_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::jettest {

using namespace vx::testjet;

// Values follow the row index where they can, while Light and Day are the same in every row. The
// remainder by 256 keeps Small within a byte, and -i gives Whole negative numbers. Note covers
// short and long memos: with 60 rows, nine of them (0, 7, up to 56) repeat a 14-character phrase
// 400 times, 5600 characters, and the others hold 28.
QList<Table> everyType(int rows)
{
    Table t;
    t.name = QStringLiteral("Every");
    t.columns = {{QStringLiteral("Id"), Type::Long, 0, true},
                 {QStringLiteral("Flag"), Type::Bool},
                 {QStringLiteral("Small"), Type::Byte},
                 {QStringLiteral("Whole"), Type::Integer},
                 {QStringLiteral("Money"), Type::Currency},
                 {QStringLiteral("Light"), Type::Single},
                 {QStringLiteral("Heavy"), Type::Double},
                 {QStringLiteral("Day"), Type::Date},
                 {QStringLiteral("Name"), Type::Text, 60},
                 {QStringLiteral("Note"), Type::Memo}};
    for (int i = 0; i < rows; ++i)
        t.rows.append({i + 1, i % 2 == 0, i % 256, -i, 12.5 + i, 0.25f, 1.0 / 3 + i,
                       QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QStringLiteral("Рама %1").arg(i),
                       QString(QStringLiteral("Длинный текст ")).repeated(i % 7 == 0 ? 400 : 2)});
    return {t};
}

TEST(JetWriter, FilesItWritesAreReadByMdbTools)
{
    QTemporaryDir dir;
    for (Format f : {Format::Jet3, Format::Jet4}) {
        const QString path = dir.filePath(f == Format::Jet3 ? QStringLiteral("a3.mdb") : QStringLiteral("a4.mdb"));
        const QList<Table> tables = everyType(60);
        Options o;
        o.format = f;
        ASSERT_TRUE(writeJetFile(path, tables, o));
        // The check answers with text, and an empty answer is a pass; the number printed on
        // failure tells which format was being written.
        EXPECT_EQ(checkWithMdbTools(path, tables), QString()) << int(f);
    }
}

}  // namespace vx::jettest

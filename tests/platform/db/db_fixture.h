#pragma once
// A fresh database in a temporary program folder, and the table most tests use.

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/temp_program_folder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace vx::db::test {

// Parts: ID Counter key, Name Text(10) required and unique, Price Double,
// Active Yes/No, Note Memo, Made Date, Qty Long.
inline TableDef partsDef(const QString& name = QStringLiteral("Parts"))
{
    TableDef t;
    t.name = name;
    auto f = [](const char* n, FieldType ty, int size = 0) {
        FieldDef d;
        d.name = QString::fromLatin1(n);
        d.type = ty;
        d.size = size;
        return d;
    };
    t.fields = {f("ID", FieldType::Counter), f("Name", FieldType::Text, 10), f("Price", FieldType::Double),
                f("Active", FieldType::Boolean), f("Note", FieldType::Memo), f("Made", FieldType::Date),
                f("Qty", FieldType::Long)};
    t.fields[1].required = true;
    t.indexes = {IndexDef{QStringLiteral("PrimaryKey"), {QStringLiteral("ID")}, true, true},
                 IndexDef{QStringLiteral("Name"), {QStringLiteral("Name")}, false, true}};
    return t;
}

// The file's contents as a hash (empty when it cannot be read), to show a
// file was left untouched.
inline QByteArray fileHash(const QString& p)
{
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One column's values over the recordset's rows, first to last.
inline QStringList columnValues(Recordset& rs, const QString& field)
{
    QStringList out;
    if (rs.recordCount() == 0)
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value(field).toString();
    return out;
}

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = tmp.filePath(QStringLiteral("Mdb/Test.mdb"));
        db = Database::create(path);
    }
    void addPart(const QString& name, double price = 0, int qty = 0)
    {
        db->execute(QStringLiteral("INSERT INTO Parts (Name, Price, Qty) VALUES (?, ?, ?)"), {name, price, qty});
    }
    int count(const QString& table = QStringLiteral("Parts"))
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
    }
    vx::test::TempProgramFolder tmp;
    QString path;
    std::unique_ptr<Database> db;
};

#define EXPECT_DB_ERROR(stmt, k)                                                  \
    do {                                                                          \
        try {                                                                     \
            stmt;                                                                 \
            ADD_FAILURE() << "no DbError from " #stmt;                            \
        } catch (const vx::db::DbError& e_) {                                     \
            EXPECT_EQ(int(e_.kind()), int(k)) << e_.message().toStdString();      \
        }                                                                         \
    } while (0)

}  // namespace vx::db::test

#pragma once
// A catalogue in a temporary folder with the shared substitution cursor
// open, emptied of profiles, accessories, colours and kits where a test
// wants only its own rows, and a log that records every line.

#include "catalogue/substitution/substitution_lookup.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/ui/scripted_dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::catalogue::test {

struct LogLine {
    QString text;
    int32_t code = 0;
    bool withContext = true;
};

class SubstFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, state.CatalogDbPath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
        reopenSubstitutionRs(state);
        office.CurOfficeKind = 1;
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        QDir().mkpath(office.reportsFolder);
        office.openResults = false;
    }
    void TearDown() override { vx::db::failNthWrite(0); }

    vx::db::Database& db() { return *state.CatalogDb; }

    // Only the rows a test adds: no profiles, accessories, colours, kits or substitutions.
    void emptyCatalogue()
    {
        for (const char* t : {"wing", "Frame", "Beam", "Accessories", "Colors", "substitution_id", "Kit_types"})
            db().execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }
    void addRecord(const char* table, const QString& id, const QString& colour = QString(), double price = 0,
                   const QString& money = QStringLiteral("EUR"))
    {
        db().execute(QStringLiteral("INSERT INTO [%1] (Id, Color, Price, money) VALUES (?, COALESCE(?, ''), ?, ?)").arg(QLatin1String(table)),
                     {id, colour, price, money});
    }
    void addColour(const QString& id) { db().execute(QStringLiteral("INSERT INTO Colors (id) VALUES (?)"), {id}); }
    void addSubstitution(const QString& id, const QString& subst = QString(), const QString& name = QString())
    {
        db().execute(QStringLiteral("INSERT INTO substitution_id (id, substitution_id, substitution_name) "
                                    "VALUES (?, COALESCE(?, ''), COALESCE(?, ''))"),
                     {id, subst, name});
    }
    // The table's ids in stored order.
    QStringList substitutionIds()
    {
        QStringList ids;
        auto rs = db().openRecordset(QStringLiteral("SELECT id FROM substitution_id ORDER BY rowid"),
                                     vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            ids << rs->value(0).toString();
        return ids;
    }
    // Every row of a table as text, to show that a refused run changed nothing.
    QString dump(const QString& table)
    {
        QString out;
        auto rs = db().openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table),
                                     vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < rs->fieldCount(); ++i)
                out += (rs->isNull(rs->fieldName(i)) ? QStringLiteral("<null>") : rs->value(i).toString()) + u'|';
            out += u'\n';
        }
        return out;
    }
    SubstitutionLog errorLog()
    {
        return [this](const QString& m) { logged.append({m, 0, true}); };
    }
    std::function<void(const QString&, int32_t, bool)> logSink()
    {
        return [this](const QString& m, int32_t code, bool ctx) { logged.append({m, code, ctx}); };
    }
    QStringList loggedTexts() const
    {
        QStringList out;
        for (const LogLine& l : logged)
            out << l.text;
        return out;
    }

    QTemporaryDir dir;
    vx::common::ProgramState state;
    vx::common::OfficeContext office;
    vx::ui::ScriptedDialogs dialogs;
    QList<LogLine> logged;
};

// A language text reads as its window and number: "ChangeID#10".
inline QString langText(const QString& form, int n) { return form + u'#' + QString::number(n); }

}  // namespace vx::catalogue::test

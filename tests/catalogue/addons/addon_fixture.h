/*
 * Gives the add-on tests one base on which rows are inserted by SQL, an editor is opened over
 * them, and the stored result is read back by SQL past the editor. A typical case calls put, open
 * and show, drives the controller, then compares column or rows. The SQL helpers find their
 * database through db, so a test names only the table. Requests the editor makes to the program
 * land in chosen and importModes, which grow until a test clears them.
 */
#pragma once
// The demo databases with the four add-on editors over them; rows are put
// in directly so each case shows exactly what it stores.

#include "catalogue/addons/addon_editor.h"
#include "catalogue/editors/catalogue_fixture.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

namespace vx::catalogue::test {

inline const QList<AddonTable> kAddonTables = {AddonTable::Blinds, AddonTable::Mosquito, AddonTable::Sill,
                                               AddonTable::GlPacked};

class AddonFixture : public CatalogueFixture {
protected:
    void SetUp() override
    {
        // The base comes up first and goes down last. The fixed point keeps expected texts such as
        // 12.5 independent of the machine's locale.
        CatalogueFixture::SetUp();
        vx::vb::setDecimalSeparatorOverride(u'.');
    }
    void TearDown() override
    {
        // A null QChar takes the override off again, so it does not reach later tests.
        vx::vb::setDecimalSeparatorOverride(QChar());
        CatalogueFixture::TearDown();
    }

    // Glass packs live in the glazing database, the other three tables in the catalogue database.
    vx::db::Database& db(AddonTable t) { return t == AddonTable::GlPacked ? *state.GlazingDb : *state.CatalogDb; }

    std::unique_ptr<AddonEditor> open(AddonTable t)
    {
        // The callbacks hold this fixture, so the editor must not outlive it.
        EditorServices s = services();
        s.chooseInPanel = [this](const QString& table, const QString& id) { chosen << table + u'=' + id; };
        s.openImport = [this](int mode, EditorController&) { importModes << mode; };
        auto e = makeAddonEditor(t, s);
        e->controller().Form_Load();
        return e;
    }

    // A row with the given settings text (Null when null) and columns.
    void put(AddonTable t, const QString& id, const QVariant& variables, const QVariantMap& columns = {})
    {
        QStringList cols{QStringLiteral("Id"), QStringLiteral("Variables")};
        QVariantList values{id, variables};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            cols << it.key();
            values << it.value();
        }
        // One mark per column: Id, Variables and one extra give ?,?,?. The values must stay in the
        // order of cols.
        QStringList marks(cols.size(), QStringLiteral("?"));
        db(t).execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(addonTableName(t), cols.join(u','), marks.join(u',')),
                      values);
    }

    void show(AddonEditor& e, const QString& id)
    {
        const int row = e.controller().list().rowOf(id);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_GE(row, 0) << id.toStdString();
        e.controller().pick(row);
        ASSERT_EQ(e.controller().shownKey(), id);
    }

    QVariant column(AddonTable t, const QString& id, const QString& name)
    {
        return db(t).scalar(QStringLiteral("SELECT [%1] FROM %2 WHERE Id = ?").arg(name, addonTableName(t)), {id});
    }

    // Every row of the table as text, to show that nothing was written.
    QString rows(AddonTable t)
    {
        QStringList lines;
        auto rs = db(t).openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(addonTableName(t)),
                                      vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
            lines << cells.join(u'|');
        }
        return lines.join(u'\n');
    }

    QStringList chosen;
    QList<int> importModes;
};

}  // namespace vx::catalogue::test

// New, Save and Delete of standards on a demo catalogue: rights, names,
// what a save writes, and that a failed write changes no row.

#include "standards/corrections/standards_editor.h"

#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::standards::corrections;

namespace {

// A demo catalogue in a temporary folder of its own, plus the hooks an editor calls. The hooks
// capture this, so a Catalogue must outlive the editors it hands out and must stay where it was
// built; the tests declare it before the editor, which is then destroyed first. The folder is
// declared before db, so the database object goes before the folder its file lies in.
struct Catalogue {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    // Takes log messages and confirmation questions alike, in order of arrival, so after a delete
    // is turned down last() is the question.
    QStringList log;
    int refreshed = 0;
    // What the confirm hook returns; set it to false to play a user who says no.
    bool answer = true;

    Catalogue()
    {
        const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
        db = vx::db::Database::open(path);
    }

    std::unique_ptr<StandardsEditor> editor(EditorRights rights = {})
    {
        StandardsEditor::Hooks hooks;
        hooks.log = [this](const QString& m) { log << m; };
        hooks.confirm = [this](const QString& q) {
            log << q;
            return answer;
        };
        hooks.standardsChanged = [this] { ++refreshed; };
        auto e = std::make_unique<StandardsEditor>(*db, rights, Labels{}, hooks);
        // Loads the rows here because the tests call names().at(0) straight after, without a
        // reload of their own.
        e->reload();
        return e;
    }

    // Every row of Standart, all its columns, for before/after comparison.
    QStringList dump() const
    {
        // Rows come in rowid order, so two dumps can be compared by position. A NULL and an empty
        // string look the same here, as toString gives an empty text for both.
        QStringList rows;
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Standart ORDER BY rowid"),
                                    vx::db::RecordsetType::Snapshot);
        while (!rs->eof()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << rs->value(i).toString();
            rows << cells.join(u'\t');
            rs->moveNext();
        }
        return rows;
    }

    QVariant cell(const QString& name, const char* column) const
    {
        // The column is spliced into the statement because SQL cannot bind an identifier, so pass
        // a literal column name. The standard's name is bound, so a quote in it does not break the
        // query.
        return db->scalar(QStringLiteral("SELECT %1 FROM Standart WHERE Name = ?").arg(QLatin1String(column)), {name});
    }
};

TEST(StandardsEditor, SaveWithoutEditKeepsEveryByte)
{
    Catalogue c;
    auto e = c.editor();
    ASSERT_FALSE(e->names().isEmpty());
    for (int row = 0; row < e->names().size(); ++row) {
        e->selectRow(row);
        const QString name = e->names().at(row);
        // The stored text is compared before and after rather than the tree, so a change in
        // spacing or order made by parsing and writing back fails the test.
        const QString before = c.cell(name, "Corrections").toString();
        ASSERT_TRUE(e->save()) << e->lastMessage().toStdString();
        EXPECT_EQ(c.cell(name, "Corrections").toString(), before) << name.toStdString();
    }
}

TEST(StandardsEditor, EditIsWrittenAndReadBack)
{
    Catalogue c;
    auto e = c.editor();
    const QString name = e->names().at(0);
    TreeNode* d4 = nullptr;
    // Takes the first object that has a D4 node, building its key as "D4" plus the object's key,
    // for example D4B0. The test for null inside the loop keeps a later object from replacing it.
    for (const auto& o : e->tree().objects())
        if (!d4)
            d4 = e->tree().find(QStringLiteral("D4") + o->key);
    ASSERT_NE(d4, nullptr);
    // A copy of the key, because after the save the node is looked up again by key and the old
    // pointer is not used.
    const QString key = d4->key;
    e->tree().setTag(d4, QStringLiteral("1234"));
    e->setComment(QStringLiteral("edited"));
    // Typed with a decimal comma; the column must then hold the number 1.4.
    e->setCoefficientText(QStringLiteral("1,4"));
    ASSERT_TRUE(e->save());
    EXPECT_EQ(c.cell(name, "comment").toString(), QStringLiteral("edited"));
    EXPECT_DOUBLE_EQ(c.cell(name, "help_id_f").toDouble(), 1.4);
    EXPECT_EQ(e->currentName(), name);
    ASSERT_NE(e->tree().find(key), nullptr);
    EXPECT_EQ(e->tree().find(key)->tag, QStringLiteral("1234"));
    EXPECT_EQ(c.refreshed, 1);
}

struct RightsCase {
    const char* action;
    bool add, change;
    int message;  // 0: allowed
};

// Save is refused with either right alone, New turns on the add right and Delete on the change
// right. Import is refused without the add right, and with both rights it still fails, with a
// message of its own.
const RightsCase kRights[] = {
    {"save", true, false, kTextSaveRefused},
    {"save", false, true, kTextSaveRefused},
    {"save", true, true, 0},
    {"new", false, true, kTextNewRefused},
    {"new", true, false, 0},
    {"delete", true, false, kTextDeleteRefused},
    {"delete", false, true, 0},
    {"import", false, true, kTextImportRefused},
    {"import", true, true, kTextImportNotAvailable},
};

TEST(StandardsEditor, RightsGuardEachCommand)
{
    for (const RightsCase& r : kRights) {
        // A new catalogue per case, since an allowed New or Delete changes what the next case
        // would start from.
        Catalogue c;
        auto e = c.editor({r.add, r.change});
        const QStringList before = c.dump();
        const QString a = QString::fromLatin1(r.action);
        bool ok = false;
        if (a == QLatin1String("save"))
            ok = e->save();
        else if (a == QLatin1String("new"))
            ok = e->newStandard();
        else if (a == QLatin1String("delete"))
            ok = e->deleteCurrent();
        else
            ok = e->import(nullptr);
        SCOPED_TRACE(a.toStdString() + (r.add ? " add" : "") + (r.change ? " change" : ""));
        if (r.message) {
            EXPECT_FALSE(ok);
            // The editor was built with empty Labels, so the message is expected to be the bare
            // text number.
            EXPECT_EQ(e->lastMessage(), QString::number(r.message));
            EXPECT_EQ(c.dump(), before);
        } else {
            EXPECT_TRUE(ok) << e->lastMessage().toStdString();
        }
    }
}

struct NameCase {
    const char* what;
    bool isNew;
    const char* name;     // "%0": the loaded row's name, "%1": the second row's name
    const char* coefficient;
    int message;          // 0: saved
    int rowsAdded;
};

// Names are compared without regard to case: the loaded row may change its own case, but the
// second row's name in capitals is taken. A new standard has no row of its own, so even the name
// it started from is refused. An empty coefficient is accepted; the too long name has 51
// characters.
const NameCase kNames[] = {
    {"same name edits", false, "%0", "", 0, 0},
    {"blanks around are trimmed", false, "  %0  ", "", 0, 0},
    {"case-only rename edits", false, "%0-lower", "", 0, 0},
    {"new name adds a row", false, "Other standard", "2.5", 0, 1},
    {"name of another row refused", false, "%1-upper", "", kTextNameTaken, 0},
    {"empty name refused", false, "   ", "", kTextNameEmpty, 0},
    {"too long name refused", false, "123456789012345678901234567890123456789012345678901", "", kTextNameTooLong, 0},
    {"coefficient not a number", false, "%0", "1.2.3", kTextCoefficientNotNumber, 0},
    {"new standard adds a row", true, "Fresh", "", 0, 1},
    {"new standard with a taken name", true, "%0-upper", "", kTextNameTaken, 0},
};

TEST(StandardsEditor, NamesAndValues)
{
    for (const NameCase& n : kNames) {
        SCOPED_TRACE(n.what);
        Catalogue c;
        auto e = c.editor();
        ASSERT_GE(e->names().size(), 2);
        const QString first = e->names().at(0);
        const QString second = e->names().at(1);
        const int count = static_cast<int>(e->names().size());
        // New must come before setName and setCoefficientText, because it puts the current row's
        // name in the name box.
        if (n.isNew)
            ASSERT_TRUE(e->newStandard());
        QString name = QString::fromUtf8(n.name);
        // The longer marks are replaced before the bare "%0"; the other way round "%0-lower" would
        // turn into the row's name followed by "-lower".
        name.replace(QLatin1String("%0-lower"), first.toLower());
        name.replace(QLatin1String("%0-upper"), first.toUpper());
        name.replace(QLatin1String("%1-upper"), second.toUpper());
        name.replace(QLatin1String("%0"), first);
        e->setName(name);
        e->setCoefficientText(QString::fromLatin1(n.coefficient));
        // Taken after New and the typing, so a difference can come from the save alone.
        const QStringList before = c.dump();
        const bool ok = e->save();
        if (n.message) {
            EXPECT_FALSE(ok);
            // Compared by its start, so the message may carry more text after the number.
            EXPECT_TRUE(e->lastMessage().startsWith(QString::number(n.message))) << e->lastMessage().toStdString();
            EXPECT_EQ(c.dump(), before);
            continue;
        }
        ASSERT_TRUE(ok) << e->lastMessage().toStdString();
        EXPECT_EQ(e->names().size(), count + n.rowsAdded);
        EXPECT_TRUE(e->names().contains(name.trimmed()));
        if (n.rowsAdded)
            EXPECT_TRUE(e->names().contains(first));
        EXPECT_FALSE(e->isNew());
    }
}

// New starts from the current row's name and stored comment with no rules;
// the coefficient and picture boxes keep what they show. Saving it under the
// same name is refused; under its own name it adds a row. With no rows the
// root is "New Name".
TEST(StandardsEditor, NewStartsFromTheCurrentRowAndRowChangeEndsIt)
{
    Catalogue c;
    auto e = c.editor();
    e->selectRow(1);
    const QString door = e->names().at(1);
    const QString comment = e->comment();
    ASSERT_FALSE(comment.isEmpty());
    // This text must be lost: New is expected to show the comment stored in the row, not the one
    // in the box.
    e->setComment(QStringLiteral("typed, not saved"));
    e->setCoefficientText(QStringLiteral("1,27"));
    ASSERT_TRUE(e->newStandard());
    EXPECT_EQ(e->name(), door);
    EXPECT_EQ(e->comment(), comment);
    EXPECT_EQ(e->coefficientText(), QStringLiteral("1,27"));
    EXPECT_TRUE(e->tree().objects().empty());
    const QStringList before = c.dump();
    EXPECT_FALSE(e->save());
    EXPECT_EQ(c.dump(), before);
    e->setName(door + QStringLiteral(" 2"));
    ASSERT_TRUE(e->save());
    EXPECT_EQ(c.cell(door + QStringLiteral(" 2"), "comment").toString(), comment);
    EXPECT_EQ(c.cell(door + QStringLiteral(" 2"), "help_id_f").toDouble(), 1.27);
    // The dump is in rowid order and door is the editor's second name, so this speaks of door's
    // row as long as both orders put it second.
    EXPECT_TRUE(c.dump().contains(before.at(1)));  // the door's own row as it was

    ASSERT_TRUE(e->newStandard());
    e->selectRow(0);
    EXPECT_FALSE(e->isNew());
    EXPECT_EQ(e->name(), e->names().at(0));

    // Empties the table behind the editor's back; the reload is what makes the editor notice that
    // there is no row left to start from.
    c.db->execute(QStringLiteral("DELETE FROM Standart"));
    e->reload();
    ASSERT_TRUE(e->newStandard());
    EXPECT_EQ(e->name(), QStringLiteral("New Name"));
    EXPECT_TRUE(e->comment().isEmpty());
}

TEST(StandardsEditor, SaveSaysWhenItsRowIsGone)
{
    Catalogue c;
    auto e = c.editor();
    const QString name = e->names().at(0);
    c.db->execute(QStringLiteral("DELETE FROM Standart WHERE Name = ?"), {name});
    // Dumped after the row was removed, so a save that put the row back would show as a
    // difference.
    const QStringList before = c.dump();
    EXPECT_FALSE(e->save());
    EXPECT_TRUE(e->lastMessage().startsWith(QString::number(kTextRowGone)));
    EXPECT_EQ(c.dump(), before);
}

TEST(StandardsEditor, DeleteAsksAndRemovesOnlyThatRow)
{
    Catalogue c;
    auto e = c.editor();
    const QString name = e->names().at(0);
    const int count = static_cast<int>(e->names().size());
    c.answer = false;
    EXPECT_FALSE(e->deleteCurrent());
    // The question is text number 93 followed by the name, again a bare number because the labels
    // are empty.
    EXPECT_EQ(c.log.last(), QStringLiteral("93") + name);
    EXPECT_EQ(e->names().size(), count);
    c.answer = true;
    EXPECT_TRUE(e->deleteCurrent());
    EXPECT_EQ(e->names().size(), count - 1);
    EXPECT_FALSE(e->names().contains(name));
    // One notice over both attempts, so the delete that was turned down sent none.
    EXPECT_EQ(c.refreshed, 1);
}

// Each write of Save and Delete failing in turn leaves every row as it was
// and refreshes nothing.
TEST(StandardsEditor, FailedWriteChangesNoRow)
{
    for (const char* action : {"edit", "add", "delete"}) {
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(std::string(action) + " write " + std::to_string(n));
            Catalogue c;
            auto e = c.editor();
            const QString a = QString::fromLatin1(action);
            // A name that no row has makes the save add a row; for "edit" the name stays and the
            // loaded row is written.
            if (a == QLatin1String("add"))
                e->setName(QStringLiteral("Added"));
            if (auto* d4 = e->tree().find(QStringLiteral("D4B0")))
                e->tree().setTag(d4, QStringLiteral("9999"));
            const QStringList before = c.dump();
            // Set after the catalogue is built and dumped, so that the count starts with the
            // command under test.
            vx::db::failNthWrite(n);
            const bool ok = a == QLatin1String("delete") ? e->deleteCurrent() : e->save();
            const int64_t writes = vx::db::writesCounted();
            // Switched off before the dump below and before the next round, whose new demo
            // database must be written without a failure.
            vx::db::failNthWrite(0);
            // A command with two writes never reaches a third, so for n = 3 it must succeed; with
            // n = 1 or 2 it must fail and leave the dump unchanged.
            if (writes < n) {
                EXPECT_TRUE(ok);  // fewer writes than n: nothing failed
                continue;
            }
            EXPECT_FALSE(ok);
            EXPECT_EQ(c.dump(), before);
            EXPECT_EQ(c.refreshed, 0);
            EXPECT_FALSE(e->lastMessage().isEmpty());
        }
    }
}

}  // namespace

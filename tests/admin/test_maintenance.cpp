// The maintenance commands of the import tab: Load Default and the import of
// the main settings of another installation.

#include "admin_fixture.h"

#include "admin/Conv.h"
#include "admin/admin_password.h"
#include "platform/ui/message_box_codes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <QDir>
#include <QFile>

namespace vx::admin::test {
namespace {

TEST_F(AdminFixture, LoadDefaultAsksAndKeepsOnlyTheFolderCurrencyAndPaths)
{
    setStatus(QStringLiteral("Add currency"), QStringLiteral("0"));
    setStatus(QStringLiteral("Program started"), QStringLiteral("1"));
    setStatus(QStringLiteral("Offers DBase"), QString());
    ConvModel conv(context());
    conv.Form_Load();
    conv.setValue(QStringLiteral("DBCombo1"), QStringLiteral("USD"));
    const QString catalogue = status(QStringLiteral("Vexlan DBase"));

    // No: nothing changes.
    dialogs.calls.clear();
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(conv.CommLoadDef_Click());
    EXPECT_TRUE(messages().front().contains(QStringLiteral("rights")));
    EXPECT_EQ(status(QStringLiteral("Add currency")), QStringLiteral("0"));

    EXPECT_TRUE(conv.CommLoadDef_Click());
    EXPECT_FALSE(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Add currency")));
    EXPECT_FALSE(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Program started")));
    EXPECT_EQ(status(QStringLiteral("Currency")), QStringLiteral("USD"));
    EXPECT_EQ(status(QStringLiteral("Vexlan DBase")), catalogue);
    EXPECT_EQ(status(QStringLiteral("Offers DBase")), QString());
    EXPECT_EQ(status(QStringLiteral("App path2017")), QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(status(QStringLiteral("MdbPath")), QDir::toNativeSeparators(folder.path()));
    // The program ends without its close: nothing restarts.
    EXPECT_FALSE(conv.Form_Unload());
    EXPECT_TRUE(system.started.isEmpty());

    // The next window shows the rights at their defaults again.
    ConvModel next(context());
    next.Form_Load();
    EXPECT_TRUE(next.right(QStringLiteral("Add currency")));
}

// Through the window: the currency kept is the one the box shows, typed
// there and not yet stored by OK.
TEST_F(AdminFixture, LoadDefaultKeepsTheCurrencyTheBoxShows)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    auto* currency = window.findChild<QComboBox*>(QStringLiteral("DBCombo1"));
    ASSERT_TRUE(currency && currency->lineEdit());
    ASSERT_EQ(currency->currentText(), QStringLiteral("EUR"));
    currency->lineEdit()->selectAll();
    QTest::keyClicks(currency->lineEdit(), QStringLiteral("BGN"));
    dialogs.queueMsgBox(vx::ui::vbYes);
    window.runCommand(QStringLiteral("CommLoadDef"));
    EXPECT_EQ(status(QStringLiteral("Currency")), QStringLiteral("BGN"));
    EXPECT_TRUE(model.ended());
}

TEST_F(AdminFixture, ImportOfMainSettingsCopiesRowsFourEightAndSixtyEightOnly)
{
    const QString earlier = folder.filePath(QStringLiteral("Old/Zova2017.mdb"));
    QDir().mkpath(folder.filePath(QStringLiteral("Old")));
    ASSERT_TRUE(QFile::copy(state.WorkDbPath, earlier));
    {
        auto db = vx::db::Database::open(earlier);
        for (int id : {4, 7, 8}) {
            db->execute(QStringLiteral("DELETE FROM options WHERE ID = ?"), {id});
            db->execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (?, ?)"), {id, QStringLiteral("old %1").arg(id)});
        }
        db->execute(QStringLiteral("DELETE FROM options WHERE ID = 68"));
        auto work = vx::db::Database::open(state.WorkDbPath);
        for (int id : {4, 8, 68}) {
            work->execute(QStringLiteral("DELETE FROM options WHERE ID = ?"), {id});
            work->execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (?, 'mine')"), {id});
        }
    }
    setPasswordRow(hashAdminPassword(QStringLiteral("pw")));
    const QString mine = passwordRow().toString();
    ConvModel conv(context());
    conv.Form_Load();

    dialogs.calls.clear();
    dialogs.queueCancel();
    EXPECT_FALSE(conv.CommLoadSeting_Click());
    EXPECT_TRUE(messages().isEmpty());

    auto work = vx::db::Database::open(state.WorkDbPath);
    auto row = [&](int id) { return work->scalar(QStringLiteral("SELECT Value FROM options WHERE ID = ?"), {id}).toString(); };
    const QString question = QStringLiteral(
        "Replace the main settings of this installation with those of the chosen work database?");

    // Asked first: No copies nothing and says nothing more.
    dialogs.queueText(earlier);
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(conv.CommLoadSeting_Click());
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(row(4), QStringLiteral("mine"));

    // A file that is no work database: its failure is shown, never "OK".
    const QString notDb = folder.filePath(QStringLiteral("Old/notes.mdb"));
    {
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    dialogs.calls.clear();
    dialogs.queueText(notDb);
    dialogs.queueMsgBox(vx::ui::vbYes);
    EXPECT_FALSE(conv.CommLoadSeting_Click());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0], question);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("Error - CommLoadSeting_Click - "))) << messages()[1].toStdString();
    EXPECT_EQ(row(4), QStringLiteral("mine"));

    dialogs.calls.clear();
    dialogs.queueText(earlier);
    dialogs.queueMsgBox(vx::ui::vbYes);
    EXPECT_TRUE(conv.CommLoadSeting_Click());
    EXPECT_EQ(messages(), (QStringList{question, QStringLiteral("OK")}));
    EXPECT_EQ(row(4), QStringLiteral("old 4"));
    EXPECT_EQ(row(8), QStringLiteral("old 8"));
    EXPECT_EQ(row(68), QStringLiteral("mine"));  // missing in the source: skipped
    EXPECT_EQ(passwordRow().toString(), mine);
}

}  // namespace
}  // namespace vx::admin::test

namespace vx::admin::test {
namespace {

class StoreCommands : public AdminFixture {
protected:
    QString stock() const { return folder.filePath(QStringLiteral("Mdb/Stock.mdb")); }
    void fill()
    {
        auto db = vx::db::Database::open(stock());
        db->execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, col_all) VALUES ('P1', 'Profile', 12)"));
        db->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P1', 1200, 2)"));
        db->execute(QStringLiteral("INSERT INTO doc_in_h (doc_in_N) VALUES (1)"));
        db->execute(QStringLiteral("INSERT INTO doc_in_list (doc_in_N, nom_N, Col) VALUES (1, 'P1', 5)"));
        db->execute(QStringLiteral("INSERT INTO doc_out_h (doc_out_N) VALUES (1)"));
        db->execute(QStringLiteral("INSERT INTO doc_out_list (doc_out_N, nom_N, Col) VALUES (1, 'P1', 3)"));
    }
    QString counts()
    {
        auto db = vx::db::Database::open(stock());
        QStringList out;
        for (const char* t : {"nomen", "razb_col", "doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list"})
            out << QString::number(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt());
        out << db->scalar(QStringLiteral("SELECT COALESCE(SUM(col_all), 0) FROM nomen")).toString();
        return out.join(u' ');
    }
};

TEST_F(StoreCommands, EachAsksAndChangesOnlyItsTables)
{
    const struct {
        const char* name;
        const char* after;  // counts of nomen razb_col doc_in_h doc_in_list doc_out_h doc_out_list, then the stock
    } cases[] = {{"Del_Nomen", "0 0 1 1 1 1 0"},
                 {"Null_Nomen", "1 0 1 1 1 1 0"},
                 {"Null_In_Doc", "1 1 0 0 1 1 12"},
                 {"Null_Out_Doc", "1 1 1 1 0 0 12"}};
    for (const auto& c : cases) {
        {
            auto db = vx::db::Database::open(stock());
            for (const char* t : {"nomen", "razb_col", "doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list"})
                db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        }
        fill();
        ConvModel conv(context());
        conv.Form_Load();
        dialogs.calls.clear();
        dialogs.queueMsgBox(vx::ui::vbNo);
        EXPECT_FALSE(conv.storeCommand(QString::fromLatin1(c.name)));
        EXPECT_EQ(counts(), QStringLiteral("1 1 1 1 1 1 12")) << c.name;
        // The box offers Yes and No with the stop icon, No as its default.
        ASSERT_FALSE(dialogs.calls.isEmpty());
        const int asked = dialogs.calls.front().buttons;
        EXPECT_EQ(vx::ui::messageBoxButtons(asked), QMessageBox::Yes | QMessageBox::No) << c.name;
        EXPECT_EQ(vx::ui::messageBoxIcon(asked), QMessageBox::Critical) << c.name;
        EXPECT_EQ(vx::ui::messageBoxDefaultButton(asked), QMessageBox::No) << c.name;
        EXPECT_TRUE(conv.storeCommand(QString::fromLatin1(c.name)));
        EXPECT_EQ(counts(), QString::fromLatin1(c.after)) << c.name;
        EXPECT_EQ(messages().size(), 2) << c.name;  // the two questions only
    }
}

TEST_F(StoreCommands, AFailingSecondStatementChangesNothing)
{
    fill();
    int items = 0;  // the demo store's and P1
    {
        auto db = vx::db::Database::open(stock());
        db->execute(QStringLiteral("DROP TABLE razb_col"));
        items = db->scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toInt();
    }
    ConvModel conv(context());
    conv.Form_Load();
    dialogs.calls.clear();
    EXPECT_FALSE(conv.storeCommand(QStringLiteral("Del_Nomen")));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Error Del_Nomen_Click")));
    auto db = vx::db::Database::open(stock());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toInt(), items);

    // A store path naming another kind of database is refused before anything runs.
    setStatus(QStringLiteral("Store DBase"), folder.filePath(QStringLiteral("Mdb/Offers.mdb")));
    ConvModel other(context());
    other.Form_Load();
    dialogs.calls.clear();
    EXPECT_FALSE(other.storeCommand(QStringLiteral("Null_In_Doc")));
    EXPECT_TRUE(messages().last().contains(QStringLiteral("no store database")));
}

}  // namespace
}  // namespace vx::admin::test

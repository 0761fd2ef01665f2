// The administrator password: its hash, the login decision for every kind of
// row 7, the clear text of an older installation, and the password change.

#include "admin_fixture.h"

#include "admin/LogFrm.h"
#include "admin/admin_password.h"
#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"

#include <QLabel>
#include <QLineEdit>

namespace vx::admin::test {
namespace {

// Compared in full, carriage return included, wherever a refused login must show exactly this one
// message.
const QString kWrong = QStringLiteral("Wrong password! \rLimited access");

TEST(AdminPasswordHash, VerifiesOnlyItsOwnPasswordAndIsSalted)
{
    // The same password is hashed twice, with a letter outside ASCII so that the text's encoding
    // is involved too.
    const QString a = hashAdminPassword(QStringLiteral("S\u00e9cret 1"));
    const QString b = hashAdminPassword(QStringLiteral("S\u00e9cret 1"));
    EXPECT_TRUE(isAdminPasswordHash(a));
    EXPECT_NE(a, b);  // a salt of its own each time
    // Looks for the ASCII tail of the password, which would be found in a clear copy however the
    // accented letter was encoded.
    EXPECT_FALSE(a.contains(QStringLiteral("cret")));
    // This check is what tells a hash from a clear text in row 7, so neither a plain password nor
    // a null string may pass for one.
    EXPECT_FALSE(isAdminPasswordHash(QStringLiteral("S\u00e9cret 1")));
    EXPECT_FALSE(isAdminPasswordHash(QString()));
}

// The states row 7 can be in when the login starts. The first three mean that no password is set;
// Unreadable means the options table itself is gone.
enum class Row { Missing, Empty, Null, Hash, ClearText, Unreadable, DamagedHash };

// One line of the decision table: the row's state and the typed entry, then the expected start and
// access. Where the start is FullAccess nothing is asked, so entry and access are not used.
struct LoginCase {
    Row row;
    const char* entry;
    StartResult start;
    Access access;
};

// GoogleTest finds this function by the argument's type and uses it to describe a parameter, so a
// failure reads like: row 3 entry "secret", where 3 is Row::Hash.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << "row " << int(c.row) << " entry \"" << c.entry << '"';
}

class LoginTable : public AdminFixture, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTable, RowSevenAndEntryGiveTheAccess)
{
    const LoginCase c = GetParam();
    // The row is put in its state before the model exists, because LogFrm_Load reads it.
    switch (c.row) {
    // An invalid variant stands for no row at all, while the Null case below passes a valid
    // variant of string type that holds null.
    case Row::Missing: setPasswordRow(QVariant()); break;
    case Row::Empty: setPasswordRow(QStringLiteral("")); break;
    case Row::Null: setPasswordRow(QVariant(QMetaType(QMetaType::QString))); break;
    case Row::Hash: setPasswordRow(hashAdminPassword(QStringLiteral("Secret"))); break;
    case Row::ClearText: setPasswordRow(QStringLiteral("Secret")); break;
    // Starts like an Argon2 hash but has no usable remainder. It must neither count as "no
    // password" nor be compared as clear text.
    case Row::DamagedHash: setPasswordRow(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken")); break;
    // The braces give the connection its own scope, so its handle is gone before the model opens
    // the database.
    case Row::Unreadable: {
        auto db = vx::db::Database::open(state.WorkDbPath);
        db->execute(QStringLiteral("DROP TABLE options"));
        break;
    }
    }
    LogFrmModel model(context());
    ASSERT_EQ(model.LogFrm_Load(), c.start);
    // Without a password there is no login step, so the test ends once it is sure that nothing was
    // reported.
    if (c.start == StartResult::FullAccess) {
        EXPECT_TRUE(messages().isEmpty());
        return;
    }
    EXPECT_EQ(model.login(QString::fromUtf8(c.entry)), c.access);
    if (c.access == Access::Limited)
        EXPECT_EQ(messages(), QStringList{kWrong});
    else
        EXPECT_TRUE(messages().isEmpty());
}

// Entries are compared with their case: "secret" fails against "Secret" for a hash and a clear
// text alike. A damaged hash and an unreadable table both ask for a password and then give limited
// access; a failed read never opens the program, not even for the entry "Secret".
INSTANTIATE_TEST_SUITE_P(
    Rows, LoginTable,
    ::testing::Values(LoginCase{Row::Missing, "", StartResult::FullAccess, Access::Full},
                      LoginCase{Row::Empty, "", StartResult::FullAccess, Access::Full},
                      LoginCase{Row::Null, "", StartResult::FullAccess, Access::Full},
                      LoginCase{Row::Hash, "Secret", StartResult::AskPassword, Access::Full},
                      LoginCase{Row::Hash, "secret", StartResult::AskPassword, Access::Limited},
                      LoginCase{Row::Hash, "", StartResult::AskPassword, Access::Limited},
                      LoginCase{Row::ClearText, "Secret", StartResult::AskPassword, Access::Full},
                      LoginCase{Row::ClearText, "SECRET", StartResult::AskPassword, Access::Limited},
                      LoginCase{Row::ClearText, "", StartResult::AskPassword, Access::Limited},
                      LoginCase{Row::DamagedHash, "", StartResult::AskPassword, Access::Limited},
                      LoginCase{Row::Unreadable, "", StartResult::AskPassword, Access::Limited},
                      LoginCase{Row::Unreadable, "Secret", StartResult::AskPassword, Access::Limited}));

TEST_F(AdminFixture, ClearTextIsReplacedByItsHashAtTheFirstRightLogin)
{
    setPasswordRow(QStringLiteral("Secret"));
    {
        // The first start has a scope of its own, so its model is gone before the next start is
        // played through.
        LogFrmModel model(context());
        model.LogFrm_Load();
        // A wrong entry leaves the row as it was.
        EXPECT_EQ(model.login(QStringLiteral("nope")), Access::Limited);
        EXPECT_EQ(passwordRow().toString(), QStringLiteral("Secret"));
        // The right entry does two things: it grants access and rewrites row 7, which the checks
        // after this block look at.
        EXPECT_EQ(model.login(QStringLiteral("Secret")), Access::Full);
    }
    const QString stored = passwordRow().toString();
    EXPECT_TRUE(isAdminPasswordHash(stored)) << stored.toStdString();

    // The next start asks for the same password, now checked against the hash.
    state.WorkDb.reset();
    LogFrmModel again(context());
    EXPECT_EQ(again.LogFrm_Load(), StartResult::AskPassword);
    EXPECT_EQ(again.login(QStringLiteral("Secret")), Access::Full);
}

TEST_F(AdminFixture, PasswordChangeChecksBothEntriesBeforeWriting)
{
    setPasswordRow(hashAdminPassword(QStringLiteral("old")));
    LogFrmModel login(context());
    login.LogFrm_Load();
    ConvModel conv(context());
    // The window checks the old entry against the password handed over here, so the login has to
    // load it first.
    conv.setPassword(login.password());
    // The hash is salted, so even writing the same password again would change this text. Equality
    // later on therefore proves that nothing was written.
    const QString before = passwordRow().toString();

    struct Case {
        const char* oldEntry;
        const char* newEntry;
        const char* again;
        QString message;
    };
    // The repetition is compared with its case ("a" against "A" differs), and so is the old
    // password ("OLD" is refused). An empty old entry is wrong as long as a password is set.
    const Case refused[] = {
        // Differing new entries are reported first, even with a wrong old one.
        {"wrong", "a", "b", QStringLiteral("The new password and its repetition differ.")},
        {"old", "a", "A", QStringLiteral("The new password and its repetition differ.")},
        {"wrong", "a", "a", QStringLiteral("The old password is wrong.")},
        {"OLD", "a", "a", QStringLiteral("The old password is wrong.")},
        {"", "a", "a", QStringLiteral("The old password is wrong.")},
    };
    for (const Case& c : refused) {
        // Removes the previous case's message, so exactly one is expected each time.
        dialogs.calls.clear();
        EXPECT_FALSE(conv.Command1_Click(QString::fromUtf8(c.oldEntry), QString::fromUtf8(c.newEntry),
                                         QString::fromUtf8(c.again)));
        ASSERT_EQ(messages().size(), 1) << c.oldEntry;
        EXPECT_EQ(messages().front().trimmed(), c.message) << c.oldEntry;
        EXPECT_EQ(passwordRow().toString(), before);
    }

    dialogs.calls.clear();
    // Success also replaces the password held by the window: the calls after it are judged against
    // "new one" without another login.
    EXPECT_TRUE(conv.Command1_Click(QStringLiteral("old"), QStringLiteral("new one"), QStringLiteral("new one")));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_NE(passwordRow().toString(), before);
    EXPECT_TRUE(isAdminPasswordHash(passwordRow().toString()));
    // The old one no longer passes the check, the new one does.
    EXPECT_FALSE(conv.Command1_Click(QStringLiteral("old"), QStringLiteral("x"), QStringLiteral("x")));
    // Two null strings count as a matching repetition, so this passes the same checks as any
    // change and ends with no password.
    EXPECT_TRUE(conv.Command1_Click(QStringLiteral("new one"), QString(), QString()));
    // Both new boxes empty removed the password: the next start asks for none.
    EXPECT_EQ(passwordRow().toString(), QString());
    state.WorkDb.reset();
    LogFrmModel next(context());
    EXPECT_EQ(next.LogFrm_Load(), StartResult::FullAccess);
}

TEST_F(AdminFixture, PasswordChangeAddsAMissingRowSeven)
{
    // A new work database has no row 7.
    ASSERT_FALSE(passwordRow().isValid() && !passwordRow().isNull());
    // Loading with no row 7 yields the "none set" password, which is then handed to the window as
    // the one in force.
    LogFrmModel login(context());
    ASSERT_EQ(login.LogFrm_Load(), StartResult::FullAccess);
    ConvModel conv(context());
    conv.setPassword(login.password());
    // With no password in force the old entry has to be empty.
    EXPECT_TRUE(conv.Command1_Click(QString(), QStringLiteral("first"), QStringLiteral("first")));
    EXPECT_TRUE(isAdminPasswordHash(passwordRow().toString()));
    state.WorkDb.reset();
    LogFrmModel next(context());
    EXPECT_EQ(next.LogFrm_Load(), StartResult::AskPassword);
    EXPECT_EQ(next.login(QStringLiteral("first")), Access::Full);
}

TEST_F(AdminFixture, PasswordChangeWithoutTheWorkDatabaseChangesNothing)
{
    // Passed to the change as the password in force and checked afterwards, because a failed write
    // must not leave the program using a password that was never stored.
    AdminPassword inForce = AdminPassword::none();
    QString error;
    // The old entry fits and the new ones agree, so the null database is the only reason left for
    // failure.
    EXPECT_EQ(changeAdminPassword(nullptr, inForce, QString(), QStringLiteral("a"), QStringLiteral("a"), &error),
              PasswordChange::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(inForce.matches(QString()));  // still none set
}

TEST_F(AdminFixture, NoImportCarriesRowSeven)
{
    // An earlier installation's work database with its own password and rows 4, 8, 68.
    const QString earlier = folder.filePath(QStringLiteral("Old/Zova2017.mdb"));
    // Needed before the copy, since QFile::copy does not create directories.
    QDir().mkpath(folder.filePath(QStringLiteral("Old")));
    ASSERT_TRUE(QFile::copy(state.WorkDbPath, earlier));
    {
        // The copy has the same tables as the current database. Row 7 gets a value as well, "old
        // 7", so there is something the import could wrongly carry over.
        auto db = vx::db::Database::open(earlier);
        for (int id : {4, 7, 8, 68}) {
            // Deleting first makes the insert work whether or not the row was already there.
            db->execute(QStringLiteral("DELETE FROM options WHERE ID = ?"), {id});
            db->execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (?, ?)"),
                        {id, QStringLiteral("old %1").arg(id)});
        }
        auto work = vx::db::Database::open(state.WorkDbPath);
        // The current rows are emptied, so an old value found in them later can only have come
        // from the import. Row 7 is left out and set on its own below.
        for (int id : {4, 8, 68}) {
            work->execute(QStringLiteral("DELETE FROM options WHERE ID = ?"), {id});
            work->execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (?, '')"), {id});
        }
    }
    setPasswordRow(hashAdminPassword(QStringLiteral("mine")));
    const QString mine = passwordRow().toString();

    // The window's load imports from "LastUsedMain", as the workstation's start-up does.
    setStatus(QStringLiteral("LastUsedMain"), earlier);
    ConvModel conv(context());
    conv.Form_Load();
    // The entry is emptied once the import has run.
    EXPECT_EQ(status(QStringLiteral("LastUsedMain")), QString());
    auto work = vx::db::Database::open(state.WorkDbPath);
    // These three rows show that the import really took place; without them an unchanged row 7
    // would prove nothing.
    for (int id : {4, 8, 68})
        EXPECT_EQ(work->scalar(QStringLiteral("SELECT Value FROM options WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("old %1").arg(id));
    EXPECT_EQ(passwordRow().toString(), mine);
}

}  // namespace
}  // namespace vx::admin::test

namespace vx::admin::test {
namespace {

// The password box is named by a label that takes the box's focus on Alt+P,
// and both fit the fixed window.
TEST_F(AdminFixture, ThePasswordBoxHasItsLabel)
{
    LogFrmModel model(context());
    LogFrm form(model);
    // Shown first, because isVisible() is false for a child of a hidden window and the layout is
    // settled by showing.
    form.show();
    auto* box = form.findChild<QLineEdit*>(QStringLiteral("Entered_Passw"));
    ASSERT_NE(box, nullptr);
    const QLabel* label = nullptr;
    // The label is found through its buddy, not by name, since the buddy is what moves the focus
    // to the box; the & in its text makes P the key.
    for (const QLabel* l : form.findChildren<QLabel*>())
        if (l->buddy() == box)
            label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("&Password:"));
    EXPECT_TRUE(label->isVisible());
    // A label narrower than its size hint would cut its text off, and the box has to begin no
    // higher than the label's bottom edge.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(box->y(), label->geometry().bottom());
}

}  // namespace
}  // namespace vx::admin::test

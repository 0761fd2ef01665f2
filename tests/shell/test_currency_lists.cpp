// A currency made in Admin › Currency while catalogue windows are open: their
// currency lists take it.

#include "workstation_fixture.h"

#include "catalogue/catalogue_editor_window.h"
#include "platform/db/database.h"
#include "pricing/windows/Adm_money_Form.h"

#include <QComboBox>
#include <QListWidget>
#include <QToolButton>

namespace vx::shell::test {
namespace {

// Checks that catalogue windows already open accept a currency created after them. The glass and
// frame windows are opened first, then CHF is saved in the money window, and lastly CHF is typed
// into each editor and saved. Each result is read back from the database behind that window, so a
// pass covers both the list and the stored record.
class CurrencyLists : public WorkstationFixture {};

TEST_F(CurrencyLists, ACurrencyMadeWhileAWindowIsOpenIsTakenThere)
{
    const struct {
        QStringList menu;
        const char* window;
        const char* table;
        const char* id;
        // The two tables live in different databases. A lambda without captures converts to this
        // plain function pointer and fetches the right one from the program state when it is
        // called.
        db::Database* (*db)(common::ProgramState&);
    } windows[] = {
        {{QStringLiteral("mnu_Glasses"), QStringLiteral("mnu_Gl_packed_Glass")}, "Table_Glasses", "glasses", "F4",
         [](common::ProgramState& st) { return st.GlazingDb.get(); }},
        {{QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Frame")}, "Table_Frame_Form", "Frame", "VF7001",
         [](common::ProgramState& st) { return st.CatalogDb.get(); }},
    };
    // Both windows must be open before CHF exists; opened later, they could simply load it with
    // the rest and the test would prove nothing.
    for (const auto& w : windows) {
        choose(w.menu);
        ASSERT_NE(child<catalogue::CatalogueEditorWindow>(w.window), nullptr) << w.window;
    }
    choose({QStringLiteral("mnuStandart"), QStringLiteral("mnu_Money")});
    auto* money = child<pricing::Adm_money_Form>("Adm_money_Form");
    ASSERT_NE(money, nullptr);
    click(money->Command_new());
    type(money->idBox(), QStringLiteral("CHF"));
    type(money->rateBox(), QStringLiteral("1,07"));
    click(money->Command_Save());
    ASSERT_EQ(program->state().ConfigDb->scalar(QStringLiteral("SELECT COUNT(*) FROM money_group WHERE ID = 'CHF'")).toInt(), 1);

    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        auto* editor = child<catalogue::CatalogueEditorWindow>(w.window);
        // The record on display must be the one named in the table above, since the save goes to
        // it and the query below reads that Id.
        ASSERT_EQ(qobject_cast<QLineEdit*>(editor->boxWidget(QStringLiteral("Text1(0)")))->text(), QLatin1String(w.id));
        auto* list = qobject_cast<QComboBox*>(editor->boxWidget(QStringLiteral("DBCombo2")));
        // lineEdit() is null on a combo box that is not editable, so this check has to come before
        // the typing.
        ASSERT_TRUE(list && list->isEditable());
        type(list->lineEdit(), QStringLiteral("CHF"));
        const qsizetype lines = logged().size();
        click(editor->Command_Save());
        EXPECT_EQ(loggedSince(lines), QStringList());
        // A table name cannot be bound as an SQL parameter, so it is put into the text, while the
        // Id is bound to the question mark.
        EXPECT_EQ(w.db(program->state())
                      ->scalar(QStringLiteral("SELECT money FROM %1 WHERE Id = ?").arg(QLatin1String(w.table)), {QLatin1String(w.id)})
                      .toString(),
                  QStringLiteral("CHF"));
        // findText searches the list's entries, not the text in its edit box, and gives -1 when
        // there is no match.
        EXPECT_GE(list->findText(QStringLiteral("CHF")), 0);
    }
}

}  // namespace
}  // namespace vx::shell::test

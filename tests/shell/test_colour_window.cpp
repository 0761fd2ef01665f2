// Catalog › Types Color in the running workstation: what its boxes take
// from the keyboard.

#include "workstation_fixture.h"

#include "catalogue/Adm_Color_Group_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "platform/db/database.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace vx::shell::test {
namespace {

class ColourWindow : public WorkstationFixture {};

// The comment box of a colour type takes 255 characters from the keyboard,
// a line break counting as the two it is stored as; what it holds is saved
// whole, without a refusal.
TEST_F(ColourWindow, TheCommentBoxTakesNoMoreThanItsColumnHolds)
{
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Catalog_Color")});
    auto* form = dynamic_cast<catalogue::Adm_Color_Group_Form*>(program->childWindow(QStringLiteral("Adm_Color_Group_Form")));
    ASSERT_NE(form, nullptr);
    catalogue::CatalogueEditorWindow* types = form->colourTypes();
    auto* id = qobject_cast<QLineEdit*>(types->boxWidget(QStringLiteral("Text(0)")));
    auto* comment = qobject_cast<QPlainTextEdit*>(types->boxWidget(QStringLiteral("TxtComment")));
    ASSERT_TRUE(id && comment);
    click(types->Command_new());
    type(id, QStringLiteral("RAL7016"));
    click(comment);
    const QString first = QStringLiteral("Anthrazitgrau 1273 x 1437, Pfosten 611,5");
    for (QChar c : first)
        key(comment, c.unicode(), QString(c));
    key(comment, Qt::Key_Return, QStringLiteral("\r"));
    for (int i = 0; i < 220; ++i)
        key(comment, Qt::Key_7, QStringLiteral("7"));
    settle();
    const QString expected = first + QStringLiteral("\r\n") + QString(255 - first.size() - 2, u'7');
    EXPECT_EQ(comment->toPlainText().size() + comment->blockCount() - 1, 255);
    const qsizetype before = logged().size();
    click(types->Command_Save());
    EXPECT_TRUE(loggedSince(before).isEmpty()) << loggedSince(before).join(u'\n').toStdString();
    EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT comment FROM ColorType WHERE Id = 'RAL7016'")).toString().toStdString(),
              expected.toStdString());
}

}  // namespace
}  // namespace vx::shell::test

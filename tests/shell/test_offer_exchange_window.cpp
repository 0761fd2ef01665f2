// Offert > Import/Export in the running workstation: offers copied out into
// an exchange database and back, as the user clicks them.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "offers/windows/Export.h"
#include <QToolButton>
#include "shell/module_storage_shell.h"

#include <QDir>
#include <QListWidget>
#include <QMdiSubWindow>

namespace vx::shell::test {
namespace {

class OfferExchangeWindow : public WorkstationFixture {
protected:
    offers::Export* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_Inport"));
        settle();
        return child<offers::Export>("Export");
    }
    static void selectOnly(QListWidget* list, int32_t offer)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->text().startsWith(QString::number(offer) + QStringLiteral(" - ")));
    }
};

// A copy back under the number of the offer open in the drawing is refused,
// and the message window says why, not only that it was not copied.
TEST_F(OfferExchangeWindow, ACopyBackOverTheOpenOfferSaysWhyItIsRefused)
{
    auto& st = program->state();
    ASSERT_TRUE(importCommands(threeModuleOffer(43)));
    ASSERT_TRUE(importCommands(oneWindowOffer(47)));
    ASSERT_TRUE(program->moduleStorage().openModule(43, 2));
    settle();
    offers::Export* x = open();
    ASSERT_NE(x, nullptr);
    selectOnly(x->List1(), 47);
    ASSERT_EQ(x->List1()->selectedItems().size(), 1);
    click(x->Command1());
    ASSERT_EQ(x->List2()->count(), 1) << logged().join(u'\n').toStdString();
    x->List2()->item(0)->setSelected(true);
    type(x->Offer_ID_Text(), QStringLiteral("43"));
    auto rowsOf = [&st](int32_t offer) {
        return st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM main WHERE Offerta_id = ?"), {offer}).toInt();
    };
    const int open = rowsOf(43);
    const qsizetype lines = logged().size();
    click(x->Command4());
    EXPECT_EQ(rowsOf(43), open);
    const QStringList told = loggedSince(lines);
    const QString why = common::LangText(st, QStringLiteral("Export"), 28);
    ASSERT_FALSE(why.isEmpty());
    EXPECT_EQ(told.filter(why).size(), 1) << told.join(u'\n').toStdString();
    EXPECT_EQ(told.filter(common::LangText(st, QStringLiteral("Export"), 16)).size(), 1) << told.join(u'\n').toStdString();
    // Under another number the same offer goes back.
    type(x->Offer_ID_Text(), QStringLiteral("53"));
    x->List2()->item(0)->setSelected(true);
    click(x->Command4());
    EXPECT_EQ(rowsOf(53), rowsOf(47));
    qobject_cast<QMdiSubWindow*>(x->parentWidget())->close();
    settle();
}

// A file chosen with the open button that is no offers database is refused
// by its own name, also after a good exchange database was chosen before it,
// and is left as it was.
TEST_F(OfferExchangeWindow, AFileThatIsNoExchangeDatabaseIsRefusedByItsOwnName)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(47)));
    offers::Export* x = open();
    ASSERT_NE(x, nullptr);
    selectOnly(x->List1(), 47);
    click(x->Command1());
    ASSERT_EQ(x->List2()->count(), 1) << logged().join(u'\n').toStdString();
    QFile offers(mdb("Offers.mdb"));
    ASSERT_TRUE(offers.open(QIODevice::ReadOnly));
    const QByteArray whole = offers.readAll();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Notes.mdb", "Offer 47 for the client\r\nsecond line\r\n"},
        {"OneLine.mdb", "x"},
        {"CutShort.mdb", whole.left(whole.size() / 3)},
    };
    const QString refused = common::LangText(program->state(), QStringLiteral("Export"), 23);
    ASSERT_FALSE(refused.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.writeFile(QStringLiteral("Chosen/") + QLatin1String(c.name), c.bytes);
        const qsizetype lines = logged().size();
        dialogs.queueText(path);
        click(x->Open_List2());
        EXPECT_EQ(x->List2()->count(), 0);
        const QStringList told = loggedSince(lines).filter(refused);
        ASSERT_EQ(told.size(), 1) << loggedSince(lines).join(u'\n').toStdString();
        EXPECT_TRUE(told.first().contains(path))
            << told.first().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

}  // namespace
}  // namespace vx::shell::test

// The keys every window follows: Esc closes a window that holds no unsaved
// edits and asks first when it does (Yes stores and closes, No closes
// without storing, Cancel keeps the window and what was typed); OK stores
// and closes.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "model/edit_context.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "pricing/window/Modul_price_form.h"
#include "shell/store_windows_shell.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class WindowKeys : public WorkstationFixture {
protected:
    // A module of the demo catalogue with one frame, saved into its offer.
    void savedModule()
    {
        newModule("1200", "1500");
        session().edit().ModeTab = vx::model::ModeManual;
        session().edit().DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 600, 750);
        run("mnu_Modul_Save");
    }
    void run(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }
    QMdiSubWindow* sub(const char* name)
    {
        QWidget* w = program->childWindow(QLatin1String(name));
        auto* s = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        return s && s->isVisible() ? s : nullptr;
    }
    // Esc where the keyboard is in the window.
    void escape(QMdiSubWindow* s)
    {
        program->window().mdiArea()->setActiveSubWindow(s);
        QWidget* target = s->widget()->focusWidget() ? s->widget()->focusWidget() : s->widget();
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
    }
    QString question() const
    {
        return vx::common::LangText(program->state(), QStringLiteral("Window_keys"), 1);
    }
    int questionsAsked() const
    {
        int n = 0;
        for (const auto& c : dialogs.calls)
            n += c.kind == QLatin1String("msgBox") && c.prompt == question() ? 1 : 0;
        return n;
    }
    QVariant offerValue(const char* sql)
    {
        const auto& st = program->state();
        return st.OffersDb->scalar(QString::fromLatin1(sql), {st.CurOfferId, st.CurModulId});
    }
};

// A window with edits typed into it, and where its store shows them.
struct EditedWindow {
    const char* name;
    const char* command;
    std::function<void(QWidget*, const QString&)> edit;
    const char* stored;  // SQL over offer and module number; null: not checked
};

TEST_F(WindowKeys, EscAsksBeforeDroppingEditsAndYesStoresThem)
{
    savedModule();
    ASSERT_GT(program->state().CurModulId, 0);
    ASSERT_FALSE(question().isEmpty());
    const EditedWindow windows[] = {
        {"Modul_price_form", "mnu_Modul_Propertis",
         [](QWidget* w, const QString& typed) { type(static_cast<vx::pricing::Modul_price_form*>(w)->Countidade, typed); },
         "SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"},
        {"Propertis_Offerta_Form", "mnu_Offerta_Propertis",
         [](QWidget* w, const QString& typed) {
             type(static_cast<vx::offers::Propertis_Offerta_Form*>(w)->clientBox(), typed);
         },
         "SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ? AND ? > 0"},
        {"Sclad_Doc_In_List", "In_Docs",
         [](QWidget* w, const QString& typed) {
             auto* comment = w->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
             ASSERT_NE(comment, nullptr);
             comment->setFocus();
             comment->setPlainText(typed);
         },
         nullptr},
    };
    for (const EditedWindow& c : windows) {
        SCOPED_TRACE(c.name);
        run(c.command);
        QMdiSubWindow* s = sub(c.name);
        ASSERT_NE(s, nullptr);
        const QVariant before = c.stored ? offerValue(c.stored) : QVariant();

        // Cancel keeps the window and what was typed.
        c.edit(s->widget(), QStringLiteral("7"));
        int asked = questionsAsked();
        dialogs.queueMsgBox(vx::ui::vbCancel);
        escape(s);
        EXPECT_EQ(questionsAsked(), asked + 1);
        ASSERT_EQ(sub(c.name), s) << "Cancel keeps the window";

        // No closes it and stores nothing.
        dialogs.queueMsgBox(vx::ui::vbNo);
        escape(s);
        EXPECT_EQ(sub(c.name), nullptr) << "No closes";
        if (c.stored)
            EXPECT_EQ(offerValue(c.stored), before) << "No stores nothing";

        // Opened again, nothing typed: Esc closes without a question.
        run(c.command);
        s = sub(c.name);
        ASSERT_NE(s, nullptr);
        asked = questionsAsked();
        escape(s);
        EXPECT_EQ(sub(c.name), nullptr);
        EXPECT_EQ(questionsAsked(), asked);

        if (!c.stored)
            continue;
        // Yes stores the edits and closes.
        run(c.command);
        s = sub(c.name);
        ASSERT_NE(s, nullptr);
        c.edit(s->widget(), QStringLiteral("5"));
        dialogs.queueMsgBox(vx::ui::vbYes);
        escape(s);
        EXPECT_EQ(sub(c.name), nullptr) << "Yes closes";
        EXPECT_EQ(offerValue(c.stored).toString(), QStringLiteral("5"));
    }
}

// OK stores what was typed and closes the window.
TEST_F(WindowKeys, OkStoresAndCloses)
{
    savedModule();
    run("mnu_Offerta_Propertis");
    auto* offer = dynamic_cast<vx::offers::Propertis_Offerta_Form*>(program->childWindow(QStringLiteral("Propertis_Offerta_Form")));
    ASSERT_NE(offer, nullptr);
    type(offer->clientBox(), QStringLiteral("Vera Lind"));
    click(offer->OK_Command());
    settle();
    EXPECT_EQ(sub("Propertis_Offerta_Form"), nullptr);
    EXPECT_EQ(offerValue("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ? AND ? > 0").toString(),
              QStringLiteral("Vera Lind"));

    // A count OK refuses keeps the window open with what was typed.
    run("mnu_Modul_Propertis");
    auto* price = dynamic_cast<vx::pricing::Modul_price_form*>(program->childWindow(QStringLiteral("Modul_price_form")));
    ASSERT_NE(price, nullptr);
    type(price->Countidade, QStringLiteral("40000"));
    click(price->OK_Command);
    ASSERT_NE(sub("Modul_price_form"), nullptr);
    type(price->Countidade, QStringLiteral("2"));
    click(price->OK_Command);
    EXPECT_EQ(sub("Modul_price_form"), nullptr);
    EXPECT_EQ(offerValue("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?").toInt(), 2);
}

// Esc that a control of the window does not use closes the window, whichever
// control has the keyboard; in a store document it first ends the cell being
// edited.
TEST_F(WindowKeys, EscClosesFromEveryControl)
{
    for (const auto& [name, command] : {std::pair{"Sclad_nomen", "Nomenclatura"}, std::pair{"Sclad_Doc_In_List", "In_Docs"},
                                        std::pair{"CutingManagerLoader", "Mnu_OptimizationList"}}) {
        SCOPED_TRACE(name);
        run(command);
        QMdiSubWindow* s = sub(name);
        ASSERT_NE(s, nullptr);
        QList<QWidget*> controls;
        for (QWidget* w : s->widget()->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
                controls << w;
        ASSERT_FALSE(controls.isEmpty());
        for (int i = 0; i < controls.size(); ++i) {
            if (!sub(name))
                run(command);
            s = sub(name);
            ASSERT_NE(s, nullptr);
            QList<QWidget*> now;
            for (QWidget* w : s->widget()->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
                    now << w;
            if (i >= now.size())
                break;
            SCOPED_TRACE(now[i]->objectName().isEmpty() ? now[i]->metaObject()->className() : now[i]->objectName().toStdString());
            program->window().mdiArea()->setActiveSubWindow(s);
            now[i]->setFocus();
            QTest::keyClick(now[i], Qt::Key_Escape);
            settle();
            EXPECT_EQ(sub(name), nullptr);
        }
    }
}

}  // namespace

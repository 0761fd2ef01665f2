/*
 * Pins the contract of the dialogs that answer from a script: answers are queued up front, a
 * dialog call takes the next one, and the call is recorded with its arguments in calls. With an
 * empty queue a message box gives its first button and the other dialogs cancel. A queued cancel
 * becomes whatever the asked dialog reports as a cancel, while an answer of the wrong kind throws
 * std::logic_error. The last test stands apart and checks the conversion between twips and pixels.
 */
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vx::ui;

namespace {

TEST(ScriptedDialogs, EmptyQueueAnswersFirstButtonAndCancelsTheRest)
{
    ScriptedDialogs d;
    EXPECT_EQ(d.msgBox(QStringLiteral("a"), vbOKOnly, QString()), vbOK);
    EXPECT_EQ(d.msgBox(QStringLiteral("b"), vbOKCancel + vbExclamation, QString()), vbOK);
    EXPECT_EQ(d.msgBox(QStringLiteral("c"), vbYesNoCancel + vbQuestion, QString()), vbYes);
    EXPECT_EQ(d.msgBox(QStringLiteral("d"), vbYesNo, QString()), vbYes);
    // Starts as true so that the check below proves the cancelled call wrote false.
    bool ok = true;
    EXPECT_EQ(d.inputBox(QStringLiteral("e"), QString(), QStringLiteral("default"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(d.openFileName(QStringLiteral("f"), QString(), QString()).isEmpty());
    EXPECT_TRUE(d.saveFileName(QStringLiteral("g"), QString(), QString()).isEmpty());
    EXPECT_TRUE(d.browseFolder(QStringLiteral("h"), QString()).isEmpty());
    // Four message boxes, one input box and three path dialogs: calls answered without a queued
    // answer are recorded too.
    EXPECT_EQ(d.calls.size(), 8);
}

TEST(ScriptedDialogs, QueuedAnswersInOrderAndEveryCallRecorded)
{
    ScriptedDialogs d;
    d.queueMsgBox(vbNo);
    d.queueText(QStringLiteral("Offer 7"));
    d.queueText(QString());  // an accepted empty text is not a cancel
    d.queueText(QStringLiteral("/tmp/in.xlsx"));
    d.queueText(QStringLiteral("/tmp/out.ods"));
    d.queueText(QStringLiteral("/tmp"));
    d.queueMsgBox(vbCancel);
    // Button answers and texts wait in one queue and are counted together: 2 buttons and 5 texts.
    EXPECT_EQ(d.pendingAnswers(), 7);

    Dialogs& dialogs = d;  // as the code under test sees it
    EXPECT_EQ(dialogs.msgBox(QStringLiteral("Save?"), vbYesNo + vbQuestion, QStringLiteral("Module")), vbNo);
    bool ok = false;
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Name"), QStringLiteral("New"), QStringLiteral("x"), &ok),
              QStringLiteral("Offer 7"));
    EXPECT_TRUE(ok);
    // The returned text equals that of a cancelled box, so only ok tells the two apart.
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Note"), QString(), QString(), &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialogs.openFileName(QStringLiteral("Open"), QStringLiteral("/home"), QStringLiteral("Workbooks (*.xlsx)")),
              QStringLiteral("/tmp/in.xlsx"));
    EXPECT_EQ(dialogs.saveFileName(QStringLiteral("Save"), QStringLiteral("/r"), QString()), QStringLiteral("/tmp/out.ods"));
    EXPECT_EQ(dialogs.browseFolder(QStringLiteral("Folder"), QStringLiteral("/s")), QStringLiteral("/tmp"));
    EXPECT_EQ(dialogs.msgBox(QStringLiteral("Go on?"), vbYesNoCancel), vbCancel);
    EXPECT_EQ(d.pendingAnswers(), 0);

    // Stops the test here on a wrong count, because the lines below index calls up to 6.
    ASSERT_EQ(d.calls.size(), 7);
    const QStringList kinds{QStringLiteral("msgBox"), QStringLiteral("inputBox"), QStringLiteral("inputBox"),
                            QStringLiteral("openFileName"), QStringLiteral("saveFileName"),
                            QStringLiteral("browseFolder"), QStringLiteral("msgBox")};
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(d.calls[i].kind, kinds[i]) << i;
    EXPECT_EQ(d.calls[0].prompt, QStringLiteral("Save?"));
    // The buttons are recorded as passed, with the icon flag still added.
    EXPECT_EQ(d.calls[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(d.calls[0].title, QStringLiteral("Module"));
    EXPECT_EQ(d.calls[1].defaultText, QStringLiteral("x"));
    EXPECT_EQ(d.calls[3].title, QStringLiteral("Open"));
    EXPECT_EQ(d.calls[3].dir, QStringLiteral("/home"));
    EXPECT_EQ(d.calls[3].filter, QStringLiteral("Workbooks (*.xlsx)"));
    EXPECT_EQ(d.calls[5].dir, QStringLiteral("/s"));
}

TEST(ScriptedDialogs, QueuedCancel)
{
    // A queued cancel gives Cancel where the box has that button, otherwise OK for a lone OK and
    // No for Yes/No. The third row adds an icon flag, which must not change the choice.
    const struct {
        int buttons;
        int expected;
    } boxes[] = {{vbOKOnly, vbOK}, {vbOKCancel, vbCancel}, {vbYesNoCancel + vbCritical, vbCancel}, {vbYesNo, vbNo}};
    ScriptedDialogs d;
    for (const auto& b : boxes) {
        d.queueCancel();
        EXPECT_EQ(d.msgBox(QStringLiteral("q"), b.buttons), b.expected) << b.buttons;
    }
    // One cancel for the input box and one for the folder dialog; neither the default text nor the
    // start folder may come back as a result.
    d.queueCancel();
    d.queueCancel();
    bool ok = true;
    EXPECT_EQ(d.inputBox(QStringLiteral("q"), QString(), QStringLiteral("def"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.browseFolder(QStringLiteral("q"), QStringLiteral("/start")), QString());
}

TEST(ScriptedDialogs, AnswerOfTheWrongKindIsAScriptError)
{
    ScriptedDialogs d;
    // A refused answer must also leave the queue. If this text stayed in front, the inputBox call
    // below would take it as a valid answer and not throw.
    d.queueText(QStringLiteral("text"));
    EXPECT_THROW(d.msgBox(QStringLiteral("q"), vbYesNo), std::logic_error);
    d.queueMsgBox(vbYes);
    EXPECT_THROW(d.inputBox(QStringLiteral("q")), std::logic_error);
    d.queueMsgBox(vbOK);
    EXPECT_THROW(d.openFileName(QStringLiteral("q"), QString(), QString()), std::logic_error);
    d.queueMsgBox(vbYes);  // not a button of an OK/Cancel box
    EXPECT_THROW(d.msgBox(QStringLiteral("q"), vbOKCancel), std::logic_error);
    d.queueMsgBox(vbCancel);  // a Yes/No box has no Cancel
    EXPECT_THROW(d.msgBox(QStringLiteral("q"), vbYesNo + vbQuestion), std::logic_error);
}

TEST(ScriptedDialogs, ColourAnswersAndTheirKind)
{
    ScriptedDialogs d;
    d.queueColor(15790320);
    d.queueCancel();
    int chosen = 7;
    EXPECT_TRUE(d.chooseColor(QStringLiteral("Colour"), 255, &chosen));
    EXPECT_EQ(chosen, 15790320);
    // A cancel returns false and leaves chosen with the colour of the first call.
    EXPECT_FALSE(d.chooseColor(QStringLiteral("Colour"), 15790320, &chosen));
    EXPECT_EQ(chosen, 15790320);
    // Nothing queued: cancelled.
    EXPECT_FALSE(d.chooseColor(QString(), -1, &chosen));
    ASSERT_EQ(d.calls.size(), 3);
    EXPECT_EQ(d.calls[0].kind, QStringLiteral("chooseColor"));
    EXPECT_EQ(d.calls[0].initial, 255);
    EXPECT_EQ(d.calls[2].initial, -1);

    d.queueText(QStringLiteral("red"));
    EXPECT_THROW(d.chooseColor(QString(), -1, &chosen), std::logic_error);
    // Colour 0 can be queued like any other, so the message box has to refuse it by its kind, not
    // by its value.
    d.queueColor(0);
    EXPECT_THROW(d.msgBox(QStringLiteral("q"), vbOKOnly), std::logic_error);
    d.queueColor(0);
    EXPECT_THROW(d.openFileName(QStringLiteral("q"), QString(), QString()), std::logic_error);
    // 16777216 is 2 to the power of 24, the first value that needs more than 24 bits. It is
    // refused when queued, before any dialog asks for it.
    EXPECT_THROW(d.queueColor(16777216), std::logic_error);
}

TEST(Twips, FifteenTwipsAPixel)
{
    // The quotient is rounded to the nearest pixel, not cut: 7 / 15 = 0.47 gives 0, 8 / 15 = 0.53
    // gives 1, and -8 gives -1. The half in 22.5 / 15 = 1.5 goes up to 2.
    const struct {
        double twips;
        int pixels;
    } cases[] = {{0, 0}, {15, 1}, {1440, 96}, {7, 0}, {8, 1}, {-8, -1}, {-15, -1}, {22.5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(pixelsToTwips(96), 1440.0);
}

}  // namespace

#pragma once
// Message boxes, input boxes and file choices through one interface, so that
// window logic can be driven by tests with scripted answers.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace vx::ui {

// Button sets and results with the former run time's codes.
enum MsgButtons { vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4 };
enum MsgIcon { vbNoIcon = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64 };
enum MsgResult { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };
// The default button, added to the buttons: the first (Yes, OK) unless the
// second (No, Cancel) is asked for, as before a destructive step.
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
// vbYesNo + vbQuestion as a plain code (C++20 frowns on mixing enum types).
constexpr int operator+(MsgButtons b, MsgIcon i) { return int(b) + int(i); }
constexpr int operator+(MsgIcon i, MsgButtons b) { return int(b) + int(i); }

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // buttons may carry an icon added to it (vbYesNo + vbQuestion); without
    // one the box shows the icon of its kind (a question for Yes/No, else
    // information).
    virtual int msgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) = 0;
    // Returns the typed text; an empty text when cancelled (ok is set to false).
    virtual QString inputBox(const QString& prompt, const QString& title = QString(),
                             const QString& defaultText = QString(), bool* ok = nullptr) = 0;
    // filter in Qt form ("Workbooks (*.xlsx *.ods)"); an empty text when cancelled.
    virtual QString openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    // The save dialog of a caller that asks its own question before it
    // replaces a file: the dialog does not ask it as well.
    virtual QString saveFileNameCallerAsks(const QString& title, const QString& dir, const QString& filter)
    {
        return saveFileName(title, dir, filter);
    }
    virtual QString browseFolder(const QString& title, const QString& startDir) = 0;
    // The colour dialog. Colours are RGB numbers as the catalogue stores them
    // (red + 256 x green + 65536 x blue); initial < 0 starts on the dialog's
    // own colour. True with *chosen set on OK; false, *chosen untouched, on
    // Cancel. A set of dialogs without one answers as cancelled.
    virtual bool chooseColor(const QString& title, int initial, int* chosen);
};

// Passes every dialog on to another set; a subclass changes only what it must
// (the wording of a box, where its answer goes).
class ForwardingDialogs : public Dialogs {
public:
    explicit ForwardingDialogs(Dialogs& inner) : m_inner(inner) {}
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        return m_inner.msgBox(prompt, buttons, title);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override
    {
        return m_inner.inputBox(prompt, title, defaultText, ok);
    }
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override
    {
        return m_inner.openFileName(title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override
    {
        return m_inner.saveFileName(title, dir, filter);
    }
    QString saveFileNameCallerAsks(const QString& title, const QString& dir, const QString& filter) override
    {
        return m_inner.saveFileNameCallerAsks(title, dir, filter);
    }
    QString browseFolder(const QString& title, const QString& startDir) override
    {
        return m_inner.browseFolder(title, startDir);
    }
    bool chooseColor(const QString& title, int initial, int* chosen) override
    {
        return m_inner.chooseColor(title, initial, chosen);
    }

private:
    Dialogs& m_inner;
};

// The RGB number of the catalogue (red + 256 x green + 65536 x blue) and
// its three parts; out-of-range numbers give -1 from rgbNumber.
constexpr int rgbNumber(int red, int green, int blue)
{
    return (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255) ? -1
                                                                                        : red + 256 * green + 65536 * blue;
}
constexpr int rgbRed(int rgb) { return rgb & 0xFF; }
constexpr int rgbGreen(int rgb) { return (rgb >> 8) & 0xFF; }
constexpr int rgbBlue(int rgb) { return (rgb >> 16) & 0xFF; }

// Real dialogs on Qt Widgets, parented to parent (may be null). Every message
// box carries the program's one title (empty: the application's name),
// whatever title its caller gives; the other dialogs show their own.
std::unique_ptr<Dialogs> makeQtDialogs(QWidget* parent = nullptr, const QString& programTitle = QString());

// Twips <-> pixels at a fixed logical 96 dpi (15 twips a pixel).
constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(double twips) { return int(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
constexpr double pixelsToTwips(int pixels) { return double(pixels) * kTwipsPerPixel; }

}  // namespace vx::ui

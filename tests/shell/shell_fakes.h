/*
 * Replaces the services and peer windows handed to the main window by objects that answer from
 * memory and note what they were asked. Services::make wraps the status map, language table and
 * log in a CommonServices of lambdas, while peersOf points all the window and command peers at one
 * Recorder. Since that one object plays every such role, calls to different peers land in a single
 * list and their relative order can be checked. Lambdas and peers hold plain addresses, so the
 * Services, Recorder and state must stay in place and outlive their users.
 */
#pragma once
// Test doubles for what the main window reaches outside itself: an in-memory
// status section, a language table, and recording peers.

#include "platform/vb/vb_number.h"
#include "shell/main_form_peers.h"
#include "shell/shell_services.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <set>
#include <stdexcept>

namespace vx::shell::test {

// The settings section Status with GetStatusSetting's write-back of the default.
struct FakeStatus {
    QMap<QString, QString> values;

    QVariant get(const QString& key, const QVariant& def)
    {
        const QString v = values.value(key);
        // A missing key, an empty text and "-295" all count as unset. On an empty map get(key, 10)
        // returns the number 10 and stores "10"; a later get(key, 20) then returns the text "10",
        // not 20.
        if (v.isEmpty() || v == QLatin1String("-295")) {
            values.insert(key, def.toString());
            return def;
        }
        return v;
    }
    // Values are kept as text, so saving an empty one makes the next get fall back to its default.
    void save(const QString& key, const QVariant& value) { values.insert(key, value.toString()); }
};

// Language rows of "Main_form": a missing number gives the empty text;
// a number in throwing makes the look-up fail.
struct FakeLang {
    QHash<int, QString> texts;
    std::set<int> throwing;

    QString text(const QString& form, int msg, const QString&) const
    {
        // Checked before the form name, so a listed number fails for every form and not just for
        // "Main_form".
        if (throwing.count(msg))
            throw std::runtime_error("language look-up failed");
        if (form != QLatin1String("Main_form"))
            return QString();
        return texts.value(msg);
    }
};

// The logger's second text argument is not kept, so tests cannot check it here.
struct LoggedMessage {
    QString message;
    int code;
    bool context;
};

// The lambdas from make() capture this: copying or moving a Services leaves them bound to the
// original object.
struct Services {
    FakeStatus status;
    FakeLang lang;
    QList<LoggedMessage> log;

    CommonServices make()
    {
        CommonServices s;
        s.langText = [this](const QString& f, int m, const QString& x) { return lang.text(f, m, x); };
        s.getStatusSetting = [this](const QString& k, const QVariant& d) { return status.get(k, d); };
        s.saveStatusSetting = [this](const QString& k, const QVariant& v) { status.save(k, v); };
        // Either decimal separator, as the shared reader takes it.
        s.valNum = [](const QVariant& v) {
            // VB's Val knows only the point as decimal separator, so "2,5" is turned into "2.5"
            // first and reads as 2.5 instead of 2.
            return vx::vb::Val(v.toString().replace(QLatin1Char(','), QLatin1Char('.')));
        };
        s.logMessage = [this](const QString& m, const QString&, int code, bool ctx) {
            log.append({m, code, ctx});
        };
        return s;
    }
};

// Records every call of the commands, palette, options panel and drawing window.
struct Recorder : ShellCommands, ToolsPalette, OptionsPanel, DrawWindow {
    QStringList calls;
    QString failOn;   // a call of this name throws

    void rec(const QString& c)
    {
        // Noted before the throw, so a failing call is still found in the list.
        calls.append(c);
        // The comparison covers the whole recorded text, arguments included: "Visu_Selected(2)"
        // fails that call only, and "Visu_Selected" alone matches nothing.
        if (!failOn.isEmpty() && c == failOn)
            throw std::runtime_error("command failed");
    }

    // ShellCommands
    void mnu_new_Modul_Click() override { rec(QStringLiteral("mnu_new_Modul_Click")); }
    void mnu_Modul_Open_Click() override { rec(QStringLiteral("mnu_Modul_Open_Click")); }
    void mnu_Modul_Save_Click() override { rec(QStringLiteral("mnu_Modul_Save_Click")); }
    void Working_Snapshot() override { rec(QStringLiteral("Working_Snapshot")); }
    void Working_Undo() override { rec(QStringLiteral("Working_Undo")); }
    void Working_Redo() override { rec(QStringLiteral("Working_Redo")); }
    void L_Alignment() override { rec(QStringLiteral("L_Alignment")); }
    void Down_Adjust() override { rec(QStringLiteral("Down_Adjust")); }
    void Up_Adjust() override { rec(QStringLiteral("Up_Adjust")); }
    void Visu_modul(int pen, int colour, int mode, int w, int f) override
    {
        rec(QStringLiteral("Visu_modul(%1,%2,%3,%4,%5)").arg(pen).arg(colour).arg(mode).arg(w).arg(f));
    }
    void Visu_Selected(int pen) override { rec(QStringLiteral("Visu_Selected(%1)").arg(pen)); }
    void showInfoForm() override { rec(QStringLiteral("InfoForm")); }

    // ToolsPalette
    void setTollsIcons() override { rec(QStringLiteral("setTollsIcons")); }

    // OptionsPanel
    int tab = 0;
    QString standard = QStringLiteral("Std A");
    // Plain queries such as this one are not recorded, so reading state leaves the call list
    // unchanged.
    int modeTab() const override { return tab; }
    void setModeTab(int t) override
    {
        // Set before recording, so the tab has changed even when failOn makes this call throw.
        tab = t;
        rec(QStringLiteral("setModeTab(%1)").arg(t));
    }
    // Notes the previous tab only; the current one changes through setModeTab.
    void ModeTab_Click(int prev) override { rec(QStringLiteral("ModeTab_Click(%1)").arg(prev)); }
    QString standardText() const override { return standard; }
    void InitTreeViewAddElem() override { rec(QStringLiteral("InitTreeViewAddElem")); }
    void ToolsHideIcons(const QString& name) override { rec(QStringLiteral("ToolsHideIcons(%1)").arg(name)); }

    // DrawWindow
    int state = 0;
    double h = 6000, w = 9000;
    void hideDimText() override { rec(QStringLiteral("hideDimText")); }
    int windowState() const override { return state; }
    double height() const override { return h; }
    double width() const override { return w; }
    // Size changes are not recorded as calls; a test reads h and w instead.
    void setHeight(double v) override { h = v; }
    void setWidth(double v) override { w = v; }

    // The calls without the Dim_Text step every panel click makes.
    QStringList commands() const
    {
        // Filters a copy, so calls itself still shows where the hideDimText steps fell.
        QStringList out = calls;
        out.removeAll(QStringLiteral("hideDimText"));
        return out;
    }
};

// The state and the Recorder are borrowed, and each peer pointer below is a different base of the
// same Recorder.
inline MainFormPeers peersOf(PlainShellState& state, Recorder& r)
{
    MainFormPeers p;
    p.state = &state;
    p.commands = &r;
    p.drawWindow = &r;
    p.palette = &r;
    p.optionsPanel = &r;
    return p;
}

}  // namespace vx::shell::test

// Save offer as in the workstation, headless: an offer of 100 modules (each
// a two-wing window with a mullion, built once from a command file) copied
// under a new number with a standard-and-colour, a filling and a kit
// replacement, every module opened, rebuilt through the options panel and
// the hardware routines, and saved. Target: at most 1 s.
// (This file holds the program's main for bench_offer_copy.)

#include "common/program_state.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "platform/system/system_services.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/Main_form.h"
#include "shell/main_form_model.h"
#include "shell/vexlan_program.h"
#include "support/quick.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fixed answers that keep the benchmark apart from the machine: no earlier instance is reported,
// and a request to start a program succeeds without launching anything.
struct QuietSystem : vx::shell::SystemServices {
    bool isPreviousInstance() override { return false; }
    bool isProgramRunning(const QString&, const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&, QString*) override { return true; }
    QString adminProgramPath() const override { return QString(); }
};

const int kModules = vx::bench::size(100, 4);

// Writes one offer, number 500, with kModules identical modules. The frame is placed at (900;700),
// the middle of 1800 x 1400. The mullion at 900 halves the width, so the two windows are placed at
// 450 and 1350, the middle of each half.
QByteArray commandFile()
{
    QByteArray f = "[OFFER]\r\nOFFER=500\r\nCLIENT=Bench\r\n";
    for (int m = 1; m <= kModules; ++m)
        f += "[MODULE]\r\nMODULE=" + QByteArray::number(m) +
             "\r\nWIDTH=1800\r\nHEIGHT=1400\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\n"
             "FRAME(900;700)\r\nV_BEAM(900;700;900)\r\nWINDOW(450;700;TT-1W)\r\nWINDOW(1350;700;TT-1W)\r\nSAVE\r\n";
    return f;
}

// The program receives pointers to system, dialogs and opener and works in dir, so it is declared
// last and destroyed before them.
struct Workstation {
    QTemporaryDir dir;
    QuietSystem system;
    vx::ui::ScriptedDialogs dialogs;
    vx::sys::RecordingOpener opener;
    std::unique_ptr<vx::shell::VexlanProgram> program;

    bool start()
    {
        for (const char* sub : {"Config", "Util", "Mdb", "Optimizations"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        // Must be set before the program is constructed, so that the settings path already points
        // into the temporary folder. The variable applies to the whole process.
        qputenv("VEXLAN_SETTINGS", QDir(dir.path()).filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        vx::shell::VexlanProgram::Setup s;
        s.programFolder = dir.path();
        s.system = &system;
        s.dialogs = &dialogs;
        s.opener = &opener;
        s.quit = [] {};
        program = std::make_unique<vx::shell::VexlanProgram>(std::move(s));
        return program->start() == vx::shell::StartOutcome::Loaded;
    }
    template <class T>
    T* child(const char* name)
    {
        // Gives null both when there is no such window and when the window has another type, so
        // callers test the result before using it.
        return dynamic_cast<T*>(program->childWindow(QLatin1String(name)));
    }
};

// The source offer is imported once through the generator window, outside the timing. Each
// iteration then copies that same offer 500 to a new number, so the work per copy stays
// comparable.
void saveOfferAs100Modules(benchmark::State& st)
{
    Workstation w;
    if (!w.start()) {
        st.SkipWithError("the workstation did not start");
        return;
    }
    const QString path = QDir(w.dir.path()).filePath(QStringLiteral("bench.txt"));
    {
        // The inner block ends the life of the QFile, which flushes and closes it before the
        // import reads the same path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(commandFile()) < 0) {
            st.SkipWithError("no command file");
            return;
        }
    }
    w.program->window().model().runMenuCommand(QStringLiteral("mnuOfferGenFromFile"));
    auto* gen = w.child<vx::offers::GenFromFile>("GenFromFile");
    if (!gen) {
        st.SkipWithError("no import window");
        return;
    }
    gen->model().Open_List2_Click(path);
    if (gen->model().CommandImport_Click() != vx::offers::GenFromFileModel::Outcome::Built) {
        st.SkipWithError("the command file was not built");
        return;
    }
    w.program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
    auto* form = w.child<vx::offers::FormSaveOfferAs>("FormSaveOfferAs");
    if (!form) {
        st.SkipWithError("no Save offer as window");
        return;
    }
    vx::offers::SaveOfferAsModel& m = form->model();
    int target = 1000;
    int replaced = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // The clock is stopped while the source is loaded and the replacements are filled in, so
        // only the copy is timed. TextNewID has to hold 500 during the load and takes the target
        // number just before the copy.
        m.TextNewID = QStringLiteral("500");
        m.Load_From_DB();
        m.TreeView1_NodeClick(m.selected);
        // Reset in every pass so that the counter shows the rows replaced in one copy, not a sum
        // over the iterations.
        replaced = 0;
        for (vx::offers::ReplacementRow& r : m.grid) {
            // Standard rows get a new colour and keep their value, while filling and kit rows get
            // a new value. Rows of other kinds are left as loaded.
            switch (r.kindCode()) {
            case vx::offers::KindStandard:
                r.newColour = QStringLiteral("FOIL/GoldenOak");
                ++replaced;
                break;
            case vx::offers::KindFilling:
                r.newValue = QStringLiteral("4-16-ORN4");
                ++replaced;
                break;
            case vx::offers::KindKit:
                r.newValue = QStringLiteral("TT-1W-C");
                ++replaced;
                break;
            default:
                break;
            }
        }
        // The increment comes first, so the copies are numbered 1001, 1002 and so on, and no copy
        // is written over an earlier one.
        m.TextNewID = QString::number(++target);
        st.ResumeTiming();
        if (!m.Gen_Comm_MouseDown())
            st.SkipWithError("the copy failed");
    }
    // A 0 here reveals that no row matched and the copy ran without replacements, which the timing
    // alone would not show.
    st.counters["replacement rows"] = replaced;
    st.counters["modules"] = kModules;
}
BENCHMARK(saveOfferAs100Modules)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first. A
    // value already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication removes the arguments it recognises from argc and argv, and the benchmark
    // library then parses what is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The demo catalogue's sills in the running workstation: a window with a
// sill put on through the options panel is cut as high as it is drawn, in
// the cutting scheme, the optimisation and the saw's plan file alike.

#include "workstation_fixture.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "reports/windows/Gen_report_string.h"
#include "shell/Optima_l_Form.h"
#include "shell/module_storage_shell.h"
#include "standards/Eval_obj_Form.h"
#include "support/independent_reader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace vx::shell::test {
namespace {

// Drives the running program from an imported command file to the saw's plan files and compares
// the pieces found at each stage. putSill edits and saves one offer through the options panel and
// leaves the frame's side profile in frameProfile, which the test later uses to pick the frame's
// pieces out of the bare window's list. cutsOf then takes an offer through Generate, the optimiser
// and the plan files, and turns three different outputs into sorted lists of the same text form.
// Offers must be imported before either is called, and putSill must have run before frameProfile
// is read.
class DemoSills : public WorkstationFixture {
protected:
    // One window 1800 x 1400 with a sash, as the command file builds it.
    static QByteArray windowOffer(int32_t offer)
    {
        // All offers get the same text apart from their number, so any difference in the cuts
        // comes from the sill. The point 900;700 is the middle of the 1800 x 1400 module, and
        // module number 1 is the one putSill opens.
        return QStringLiteral("[OFFER]\r\nOFFER=%1\r\n"
                              "[MODULE]\r\nMODULE=1\r\nWIDTH=1800\r\nHEIGHT=1400\r\nSTANDARD=VX70 Window\r\n"
                              "DEFAULT_FILLING=4-16-4LE\r\n"
                              "[COMMANDS]\r\nFRAME(900;700)\r\nWINDOW(900;700;TT-1W)\r\nSAVE\r\n")
            .arg(offer)
            .toUtf8();
    }
    void run(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }
    // The offer's module opened, its frame picked on the drawing and the
    // sill put on it with the options panel's button; then Module > Save.
    void putSill(int32_t offer, const QString& sill)
    {
        ASSERT_TRUE(program->moduleStorage().openModule(offer, 1));
        settle();
        ASSERT_NE(form(), nullptr);
        int32_t frame = 0;
        // Takes the first frame in row order; the test on zero keeps a later frame from replacing
        // it.
        for (const auto& [id, e] : session().construction().rows)
            if (e.isFrame() && frame == 0)
                frame = id;
        ASSERT_GT(frame, 0);
        // This reference serves only until the sill is added. After that the row is looked up
        // again by its id.
        const model::Element& f = session().construction().at(frame);
        // Stored as the bare code, because the test compares it with the first word of each cut
        // entry.
        frameProfile = common::Extract_ID(f.Left_prof);
        // 30 mm in from the left edge at half height hits the side profile, not the sash or glass.
        // For a frame from 0,0 to 1800,1400 that is the point (30, 700).
        clickAt(f.Real_x_up + 30, (f.Real_y_up + f.Real_y_down) / 2);
        ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(frame));
        auto* panel = child<standards::Eval_obj_Form>("Eval_obj_Form");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->CommandAddSill->isEnabled());
        // findText gives -1 for a sill the list does not hold, so a catalogue without it fails
        // here by name.
        const int i = panel->ComboSill->findText(sill);
        ASSERT_GE(i, 0) << sill.toStdString();
        panel->ComboSill->setCurrentIndex(i);
        settle();
        click(panel->CommandAddSill);
        const QString exNodes = session().construction().at(frame).exNodes;
        ASSERT_EQ(common::VarGet(QStringLiteral("Sill00"), exNodes), sill);
        ASSERT_EQ(common::VarGet(QStringLiteral("Sill_Direction00"), exNodes), QStringLiteral("1"));
        run("mnu_Modul_Save");
        ASSERT_FALSE(program->moduleStorage().changed());
    }

    QString frameProfile;  // the frame's side profile, as putSill found it

    // What the three places cut for one offer: "code length" for every piece,
    // sorted, repeated by count.
    struct Cuts {
        QStringList scheme, optimisation, saw;
    };
    // Results go out through a parameter because the ASSERT macros need a void function. Entries
    // are appended, so the caller passes an empty Cuts. The order of the three parts matters: the
    // optimisation works on what Generate calculated, and the plans are saved from the same
    // optimisation window.
    void cutsOf(int32_t offer, Cuts& out)
    {
        auto& st = program->state();
        // Generate: the cutting scheme of the offer.
        st.ReportTitle.clear();
        run("mnuGen");
        auto* gen = child<reports::Gen_report_string>("Gen_report_string");
        ASSERT_NE(gen, nullptr);
        // Every tick is cleared first, so that no other offer's pieces get into the lists; the
        // label checked below must then name this offer alone.
        for (int i = 0; i < gen->TreeView1()->topLevelItemCount(); ++i)
            gen->TreeView1()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < gen->TreeView1()->topLevelItemCount(); ++i)
            if (gen->TreeView1()->topLevelItem(i)->text(0) == QString::number(offer))
                gen->TreeView1()->topLevelItem(i)->setCheckState(0, Qt::Checked);
        ASSERT_EQ(gen->model().Label1(), QString::number(offer));
        ASSERT_TRUE(gen->model().setBox(QStringLiteral("Check1(2)"), 1));
        const reports::GenerateRunResult r = gen->model().Gen_Comm_MouseDown();
        settle();
        ASSERT_EQ(r.status, reports::GenerateRunResult::Status::Done) << r.failed.join(u' ').toStdString();
        ASSERT_EQ(r.written, QStringList{QStringLiteral("CutSch")});
        QString error;
        const QJsonObject book = vx::test::independentDump(
            r.workbookPath.endsWith(QLatin1String(".xlsx")) ? vx::test::kXlsxDump : vx::test::kOdsDump, r.workbookPath,
            &error);
        const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
        // A dump that failed has no sheets either, so its error text is shown here.
        ASSERT_FALSE(sheets.isEmpty()) << error.toStdString();
        const QJsonObject cells = sheets[0].toObject().value(QStringLiteral("cells")).toObject();
        // A cell missing from the dump comes back as an empty string, which the row loop relies on
        // to skip it.
        auto cell = [&cells](const QString& ref) {
            return cells.value(ref).toObject().value(QStringLiteral("v")).toVariant().toString();
        };
        // Rows without a code or a length are passed over, not taken as the end, so gaps between
        // groups do no harm. Reading stops at row 199.
        for (int row = 5; row < 200; ++row) {
            const QString code = cell(QStringLiteral("A%1").arg(row));
            const QString length = cell(QStringLiteral("C%1").arg(row));
            if (code.isEmpty() || length.isEmpty())
                continue;
            // Column G is the piece count: a length of 1400 with a count of 2 adds the same entry
            // twice, and a count of 0 adds none.
            for (int n = common::ValNum(cell(QStringLiteral("G%1").arg(row))); n > 0; --n)
                out.scheme << code + u' ' + QString::number(common::ValNum(length));
        }

        // The optimisation over what Generate calculated, every profile ticked.
        run("mnuOptima");
        auto* optima = child<Optima_l_Form>("Optima_l_Form");
        ASSERT_NE(optima, nullptr);
        auto* list = optima->findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 0);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        settle();
        click(optima->findChild<QPushButton*>(QStringLiteral("Start")));
        auto rs = st.WorkDb->openRecordset(QStringLiteral("SELECT s0, a0, a5 FROM Report6"), db::RecordsetType::Snapshot);
        // Columns are read by their place in the SELECT: 0 is the code, 1 the length, 2 the count.
        for (; !rs->eof(); rs->moveNext())
            for (int n = rs->value(2).toInt(); n > 0; --n)
                out.optimisation << rs->value(0).toString() + u' ' + QString::number(rs->value(1).toDouble());

        // Save: the plan files the saw reads, one per saw group.
        const QDir plans(QDir(st.ProgramFolder).filePath(QStringLiteral("Optimizations")));
        QDir().mkpath(plans.path());
        // Plans left by an earlier call would otherwise be counted and read as this offer's.
        for (const QString& f : plans.entryList(QDir::Files))
            QFile::remove(plans.filePath(f));
        const int groups = st.WorkDb->scalar(QStringLiteral("SELECT COUNT(DISTINCT s14) FROM Report")).toInt();
        ASSERT_GT(groups, 0);
        // One answer is queued for each save prompt, all with the same path. Every answer must be
        // used up, and there must still be as many .opt files as groups, so the program has to
        // keep the names apart itself.
        for (int i = 0; i < groups; ++i)
            dialogs.queueText(plans.filePath(QStringLiteral("sill.opt")));
        click(optima->findChild<QPushButton*>(QStringLiteral("SaveOptInList")));
        ASSERT_EQ(dialogs.pendingAnswers(), 0);
        ASSERT_EQ(plans.entryList({QStringLiteral("*.opt")}, QDir::Files).size(), groups);
        // Captures the digits directly before "mm/", so "1400mm/" gives 1400.
        static const QRegularExpression piece(QStringLiteral("(\\d+)mm/"));
        for (const QString& f : plans.entryList({QStringLiteral("*.opt")}, QDir::Files)) {
            QFile file(plans.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            for (const QString& line : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"))) {
                const QStringList fields = line.split(u';');
                if (fields.size() < 7 || !fields[6].startsWith(QLatin1String("Pieces=")))
                    continue;
                const QString code = fields[1].section(u' ', 0, 0);
                // The piece list may itself contain semicolons, so the fields from the seventh on
                // are joined again before the search. Each match is one piece, with no count to
                // multiply by.
                for (auto it = piece.globalMatch(fields.mid(6).join(u';')); it.hasNext();)
                    out.saw << code + u' ' + it.next().captured(1);
            }
        }
        // The order is that of text, not of numbers, which is enough for comparing the lists with
        // each other.
        out.scheme.sort();
        out.optimisation.sort();
        out.saw.sort();
    }
};

// Two windows 1800 x 1400 with the demo sills SL-150 and SL-225 under
// them, and one without: each is cut as the bare one, whose frame sides are
// 400 mm shorter than its top and bottom, as the window is drawn.
TEST_F(DemoSills, AWindowWithADemoSillIsCutAsHighAsItIsDrawn)
{
    const char* sills[] = {"SL-150", "SL-225"};
    ASSERT_TRUE(importCommands(windowOffer(73)));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(importCommands(windowOffer(71 + i)));
        // A failed ASSERT inside putSill returns only from putSill; this wrapper ends the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(putSill(71 + i, QString::fromLatin1(sills[i])));
    }
    Cuts bare;
    ASSERT_NO_FATAL_FAILURE(cutsOf(73, bare));
    ASSERT_FALSE(bare.scheme.isEmpty());
    // The bare window's three lists must agree first, as they are the yardstick for the windows
    // with sills.
    EXPECT_EQ(bare.optimisation, bare.scheme);
    EXPECT_EQ(bare.saw, bare.scheme);
    QList<double> frame;
    for (const QString& p : bare.scheme)
        if (p.section(u' ', 0, 0) == frameProfile)
            frame << p.section(u' ', 1).toDouble();
    // Two sides and two horizontals; once sorted, the shorter sides are at 0 and 1, the top and
    // bottom at 2 and 3.
    ASSERT_EQ(frame.size(), 4) << bare.scheme.join(u',').toStdString();
    std::sort(frame.begin(), frame.end());
    EXPECT_EQ(frame[0], frame[1]);
    EXPECT_EQ(frame[2], frame[3]);
    // An allowance added equally to every piece cancels out: 1806 - 1406 is still 400.
    EXPECT_EQ(frame[2] - frame[0], 1800 - 1400);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sills[i]);
        Cuts cut;
        ASSERT_NO_FATAL_FAILURE(cutsOf(71 + i, cut));
        // Joined to one string so that a failure prints both lists in readable form.
        EXPECT_EQ(cut.scheme.join(u',').toStdString(), bare.scheme.join(u',').toStdString());
        EXPECT_EQ(cut.optimisation.join(u',').toStdString(), bare.optimisation.join(u',').toStdString());
        EXPECT_EQ(cut.saw.join(u',').toStdString(), bare.saw.join(u',').toStdString());
    }
}

}  // namespace
}  // namespace vx::shell::test

// The saw job writers: the shared plan reading and save, and each writer's
// bytes against golden files worked out by hand from the formats.

#include "cutting_fixture.h"

#include "production/cutting_manager/writers/job_writers.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

namespace vx::cutting_test {
namespace job_writers_test {

using vx::production::JobStatus;
using vx::production::PlanBarLine;
using vx::production::PlanBars;

// These are QByteArrays rather than plain literals so that a chain such as STX + "0003" + ETX
// joins bytes from left to right; two bare literals could not be added.
const QByteArray STX("\x02", 1);
const QByteArray ETX("\x03", 1);
const QByteArray CRLF("\r\n");

// Common ground for the file tests. Plans and the job files proposed for them live in the same
// Optimizations folder of the temporary directory, which is why jobPath can simply reuse planPath.
class JobWriters : public CuttingFixture {
protected:
    QString planPath(const QString& name = QStringLiteral("plan.opt")) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Optimizations/") + name);
    }
    QString jobPath(const QString& name) const { return planPath(name); }
    static QByteArray read(const QString& path)
    {
        // A missing file and an empty one both come back as empty bytes. Tests that must tell them
        // apart ask QFileInfo::exists as well.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One bar of three pieces; the first carries the bar length.
PlanText schucoPlan()
{
    // A bar line holds number, profile, bar length, rest, piece count and pairing, then the
    // pieces. A piece is its length in mm, two angles and a group of eleven numbers; the group
    // starts with offer, model and element number, and the fourth number is the side. The 1234.5
    // mm and the differing angles are there to show how each field is rounded and scaled.
    PlanText p;
    p.machine = {QStringLiteral("MachineType=5")};
    p.bars << QStringLiteral("1;1234(9016) Frame;6000;120;3;1;Pieces=1234.5mm/45/90(12/345/17/1/2/1480/3/1/5/2/7);  "
                             "800mm/90/45(7/8/9/1/0/0/0/0/0/0/0);  2500mm/0/0(99/1/2/0/0/0/0/0/0/0/0);  ");
    return p;
}

TEST_F(JobWriters, SchucoGoldenFile)
{
    const QString plan = writePlan(schucoPlan());
    host.scripted.queueText(jobPath(QStringLiteral("plan.dat")));
    EXPECT_EQ(vx::production::Print_Schuco_PTD(host, plan), JobStatus::Written);
    // The head is 16 bytes with its line end and opens with the piece count in four places. Each
    // record is 61 bytes, so three pieces give 16 + 3 * 61 = 199.
    const QByteArray header = STX + "0003" + "26" + "12" + "0000" + ETX + CRLF;
    // Lengths and angles are written in tenths: 1234.5 mm is first brought to 1234 whole
    // millimetres and then written as 12340, and 45 degrees becomes 0450. The bar length 6000
    // stands only in the first record of the bar; the following ones carry 0000 there, which is
    // how a new bar shows in the file.
    const QByteArray r1 = STX + "    12" + "  345" + "6000" + "12340" + "0450" + "900" + "0900" + "900" +
                          "12/345/17     " + "00" + "1234  " + "0" + ETX + CRLF;
    const QByteArray r2 = STX + "     7" + "    8" + "0000" + "08000" + "0900" + "900" + "0450" + "900" +
                          "7/8/9         " + "00" + "1234  " + "0" + ETX + CRLF;
    const QByteArray r3 = STX + "    99" + "    1" + "0000" + "25000" + "0000" + "900" + "0000" + "900" +
                          "99/1/2        " + "00" + "1234  " + "0" + ETX + CRLF;
    const QByteArray golden = header + r1 + r2 + r3;
    // The size is asserted before the comparison so that a slip in the hand-made text shows up as
    // such and not as a fault of the writer.
    ASSERT_EQ(golden.size(), 199);
    // The save adds one more CR LF behind the text, so the file is 201 bytes. Other tests in this
    // file rely on that number.
    EXPECT_EQ(read(jobPath(QStringLiteral("plan.dat"))), golden + CRLF);
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(host.scripted.calls[0].dir, jobPath(QStringLiteral("plan.dat")));
    EXPECT_TRUE(host.scripted.calls[0].filter.isEmpty());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// Two bars on the first two lines after the head, the second with one piece.
TEST_F(JobWriters, ElumatecE550GoldenFile)
{
    // The second bar is paired: its one piece text has two info groups. It still makes a single
    // record, built from the first group 5/6/7, so the head counts three pieces and not four.
    PlanText p;
    p.machine = {QStringLiteral("MachineType=2")};
    p.bars << QStringLiteral("1;A1234(WHITE) Frame 60;6000;100;2;1;Pieces=1234.5mm/45/90(12/3/45/1/0/0/0/0/4/0/0);  "
                             "500mm/90/90(1/2/3/0/0/0/0/0/0/0/0);  ")
           << QStringLiteral("2;123456(01);6500;0;1;2;Pieces=700mm/45/45(5/6/7/0/0/0/0/0/0/0/0)(5/6/8/0/0/0/0/0/0/0/0);  ");
    const QString plan = writePlan(p);
    host.scripted.queueText(jobPath(QStringLiteral("plan.elu")));
    EXPECT_EQ(vx::production::Print_Elumatec(host, plan), JobStatus::Written);
    const QByteArray header = STX + "0003" + "00000001" + ETX;
    // The info text is cut at 14 characters, in the middle of the group if need be:
    // "12/3/45/1/0/0/0/0/4/0/0" ends as "12/3/45/1/0/0/". The profile id is what stands before the
    // colour, padded with blanks to six places. The five places after the constant 000001 hold the
    // line number of the bar among the plan's bar lines, so the third record has 2 there.
    const QByteArray r1 = STX + "000001" + "    1" + "6000" + "12340" + "0001" + "0450" + "000" + "0900" + "000" +
                          "12/3/45/1/0/0/" + "01" + "A1234 " + "01" + ETX;
    const QByteArray r2 = STX + "000001" + "    1" + "0000" + "05000" + "0001" + "0900" + "000" + "0900" + "000" +
                          "1/2/3/0/0/0/0/" + "01" + "A1234 " + "01" + ETX;
    const QByteArray r3 = STX + "000001" + "    2" + "6500" + "07000" + "0001" + "0450" + "000" + "0450" + "000" +
                          "5/6/7/0/0/0/0/" + "01" + "123456" + "01" + ETX;
    ASSERT_EQ(r1.size(), 64);
    // The whole job is one quoted text: a quote, the 14-byte head, three records of 64, a quote
    // and the CR LF, which makes 1 + 14 + 192 + 1 + 2 = 210. Unlike the Schuco format there are no
    // line ends between the records.
    const QByteArray golden = "\"" + header + r1 + r2 + r3 + "\"" + CRLF;
    ASSERT_EQ(golden.size(), 210);
    EXPECT_EQ(read(jobPath(QStringLiteral("plan.elu"))), golden);
    EXPECT_EQ(host.scripted.calls[0].dir, jobPath(QStringLiteral("plan.elu")));
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// A plan in memory: one bar of the given pieces.
PlanBars oneBar(const QString& profile, const QString& stick, const QStringList& pieces, int lineNo = 1)
{
    PlanBars plan;
    plan.path = QStringLiteral("/plans/p.opt");
    PlanBarLine bar;
    bar.lineNo = lineNo;
    // The order is that of a plan's bar line: number, profile, bar length, rest, piece count,
    // pairing. Tests that need another rest or bar number change fields[3] or fields[0]
    // afterwards.
    bar.fields = {QStringLiteral("1"), profile, stick, QStringLiteral("0"), QString::number(pieces.size()),
                  QStringLiteral("1")};
    bar.pieceTexts = pieces;
    plan.bars << bar;
    return plan;
}

// Every fixed-width field at its limit is written; one past refuses the file
// naming the field and the value. Broken pieces refuse it too.
struct LimitCase {
    // Shown by SCOPED_TRACE. Most names give the field and the number of places or the value
    // tried, so a failing row can be found without counting.
    const char* name;
    const char* profile;
    const char* stick;
    const char* piece;
    const char* refusal;  // empty: written
};

// The rows come mostly in pairs, the widest value that fits and the first that does not. The limit
// applies to the text as written, not to the value in the plan: 9999 mm is 99990 in tenths and
// fills five places, 10000 mm needs six. A minus sign takes a place too, so angles go up to 999
// but only down to -99, since -100 would be "-1000".
const LimitCase schucoLimits[] = {
    {"OffNo 6", "P(1)", "6000", "100mm/90/90(123456/1/1/0/0/0/0/0/0/0/0)", ""},
    {"OffNo 7", "P(1)", "6000", "100mm/90/90(1234567/1/1/0/0/0/0/0/0/0/0)", "OffNo \"1234567\""},
    {"ModNo 5", "P(1)", "6000", "100mm/90/90(1/12345/1/0/0/0/0/0/0/0/0)", ""},
    {"ModNo 6", "P(1)", "6000", "100mm/90/90(1/123456/1/0/0/0/0/0/0/0/0)", "ModNo \"123456\""},
    {"bar 4", "P(1)", "9999", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"bar 5", "P(1)", "10000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"10000\""},
    {"bar decimals", "P(1)", "600.5", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"600.5\""},
    {"length 9999", "P(1)", "6000", "9999mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"length 10000", "P(1)", "6000", "10000mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "length \"100000\""},
    {"angle 999", "P(1)", "6000", "100mm/999/-99(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"angle 1000", "P(1)", "6000", "100mm/1000/90(1/1/1/0/0/0/0/0/0/0/0)", "angle 1 \"10000\""},
    {"angle -100", "P(1)", "6000", "100mm/90/-100(1/1/1/0/0/0/0/0/0/0/0)", "angle 2 \"-1000\""},
    {"profile 6", "ABCDEF(1) Comment", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"profile 7", "ABCDEFG(1)", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "profile id \"ABCDEFG\""},
    {"profile 6 without colour", "ST-F70 Steel frame", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"length 0", "P(1)", "6000", "0mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "length 0 not above 0"},
    {"no angle", "P(1)", "6000", "100mm/90(1/1/1/0/0/0/0/0/0/0/0)", "not both given"},
    {"bad angle", "P(1)", "6000", "100mm/x/90(1/1/1/0/0/0/0/0/0/0/0)", "not both given"},
    {"no info", "P(1)", "6000", "100mm/90/90", "no info group"},
    {"no mm", "P(1)", "6000", "100/90/90(1/1/1/0/0/0/0/0/0/0/0)", "no length"},
};

// Calls the text builder directly with a given time, so no file, dialog or host takes part and the
// limits are tested alone.
TEST(JobWriterLimits, SchucoFieldsAtAndPastTheirWidths)
{
    for (const LimitCase& c : schucoLimits) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto text = vx::production::schucoText(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}),
            QDateTime(QDate(2026, 1, 5), QTime(1, 0)), &error);
        // An empty refusal marks a row that must be written. Its size, one head of 16 and one
        // record of 61, also proves that no field grew past its width and pushed the others along.
        if (*c.refusal == 0) {
            EXPECT_TRUE(text.has_value()) << error.toStdString();
            EXPECT_EQ(text.value_or(QString()).size(), 16 + 61);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
            // The place matters as much as the reason: whoever reads the message has to find the
            // piece in a plan that may hold thousands.
            EXPECT_TRUE(error.contains(QLatin1String("bar 1 (line 6), piece 1"))) << error.toStdString();
        }
    }
}

// This format has no column for the offer or model number; they appear only in the info text,
// which is cut. A long offer number that the Schuco table refuses is therefore written here.
const LimitCase e550Limits[] = {
    {"bar 4", "P(1)", "9999", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"bar 5", "P(1)", "12000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"12000\""},
    {"length 9999", "P(1)", "6000", "9999mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"length 10000", "P(1)", "6000", "10000mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "length \"100000\""},
    {"angle 1000", "P(1)", "6000", "100mm/90/1000(1/1/1/0/0/0/0/0/0/0/0)", "angle 2 \"10000\""},
    {"profile 6", "123456(01)", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"profile 7", "1234567(01)", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "profile id \"1234567\""},
    // The plan puts the profile's comment after the code.
    {"no colour, with its comment", "ST-F70 Steel frame", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"no colour, 7 with its comment", "ST-F700 Steel frame", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "profile id \"ST-F700\""},
    {"colour, comment in parentheses", "ST-F70(1) Steel (1.5 mm)", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"info cut at 14", "P(1)", "6000", "100mm/90/90(123456/12345/1234/1/2/0/0/0/0/0/0)", ""},
};

TEST(JobWriterLimits, ElumatecE550FieldsAtAndPastTheirWidths)
{
    for (const LimitCase& c : e550Limits) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto text = vx::production::elumatecE550Text(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}), &error);
        if (*c.refusal == 0) {
            EXPECT_TRUE(text.has_value()) << error.toStdString();
            // An opening quote, the head of 14, one record of 64 and the closing quote. The final
            // CR LF is not part of this text; it comes with the save.
            EXPECT_EQ(text.value_or(QString()).size(), 1 + 14 + 64 + 1);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        }
    }
    // The line number's five places.
    QString error;
    // The line number field has five places, so 99999 is the last line that can be written. The
    // piece is the same in both calls, which leaves the line number as the only possible reason
    // for the refusal.
    EXPECT_TRUE(vx::production::elumatecE550Text(oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"),
                                                        {QStringLiteral("100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)")}, 99999),
                                                 &error));
    EXPECT_FALSE(vx::production::elumatecE550Text(oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"),
                                                         {QStringLiteral("100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)")}, 100000),
                                                  &error));
    EXPECT_TRUE(error.contains(QLatin1String("line number \"100000\""))) << error.toStdString();
}

// The piece count: four places in both formats, whatever a 16-bit counter held.
TEST(JobWriterLimits, PieceCountOfFourPlaces)
{
    // The count is taken over the pieces themselves. One bar with 10000 identical pieces is enough
    // to pass the four places, and 9999 must still go through in both formats.
    for (int n : {9999, 10000}) {
        SCOPED_TRACE(n);
        const PlanBars plan = oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"),
                                     QStringList(n, QStringLiteral("100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)")));
        QString error;
        const auto schuco = vx::production::schucoText(plan, QDateTime(QDate(2026, 1, 5), QTime(1, 0)), &error);
        const auto e550 = vx::production::elumatecE550Text(plan, &error);
        EXPECT_EQ(schuco.has_value(), n == 9999);
        EXPECT_EQ(e550.has_value(), n == 9999);
        if (n == 9999) {
            // Schuco text starts with STX, so its count begins at index 1; the E550 text has a
            // quote before the STX and its count begins at 2.
            EXPECT_TRUE(schuco->mid(1, 4) == QLatin1String("9999"));
            EXPECT_TRUE(e550->mid(2, 4) == QLatin1String("9999"));
        } else {
            EXPECT_TRUE(error.contains(QLatin1String("piece count \"10000\""))) << error.toStdString();
        }
    }
}

TEST(JobWriterNames, ProposedNameSwapsTheExtensionInAnyCase)
{
    // Only an ".opt" at the very end of the name is swapped, whatever its letter case; the rest of
    // the name keeps its own case. An ".opt" inside the name or in a folder's name stays, and a
    // name with another ending gets the extension added: plan.txt becomes plan.txt.dat.
    struct Case {
        const char* plan;
        const char* ext;
        const char* proposed;
    } cases[] = {
        {"/p/1215103045.opt", "elu", "/p/1215103045.elu"},
        {"/p/PLAN.OPT", "dat", "/p/PLAN.dat"},
        {"/p/a.opt.b.Opt", "dat", "/p/a.opt.b.dat"},
        {"/p/plan", "dat", "/p/plan.dat"},
        {"/p.opt/plan.txt", "dat", "/p.opt/plan.txt.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::production::proposedJobName(QLatin1String(c.plan), QLatin1String(c.ext)),
                  QLatin1String(c.proposed));
}

// The save dialog's answers: nothing is written on cancel, "*.dat", the plan
// itself, another plan, or "No" to replacing.
TEST_F(JobWriters, SaveDialogAnswersThatWriteNothing)
{
    // The plan has an upper-case extension on purpose, so that the check for plan names and the
    // proposed name both meet a case other than ".opt".
    const QString plan = writePlan(schucoPlan(), QStringLiteral("PLAN.OPT"));
    const QByteArray planBytes = read(plan);
    const QString existing = jobPath(QStringLiteral("old.dat"));
    {
        // A file already in place is needed for the question about replacing. Its content is
        // known, so the checks after the loop can show that a "No" left it alone.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case {
        const char* name;
        QString answer;  // empty: cancel
        int replyToReplace;  // 0: no question expected
        JobStatus status;
    } cases[] = {
        {"cancel", QString(), 0, JobStatus::Cancelled},
        {"star", QStringLiteral("*.dat"), 0, JobStatus::Cancelled},
        {"star in the folder, as the dialog answers it", jobPath(QStringLiteral("*.dat")), 0, JobStatus::Cancelled},
        {"the plan", plan, 0, JobStatus::Refused},
        {"the plan in other case", jobPath(QStringLiteral("plan.opt")).replace(QStringLiteral("plan.opt"), QStringLiteral("PLAN.OPT")), 0,
         JobStatus::Refused},
        {"another plan", jobPath(QStringLiteral("other.Opt")), 0, JobStatus::Refused},
        {"no to replacing", existing, vx::ui::vbNo, JobStatus::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round looks at calls[0] for the save dialog and at the last call for the message,
        // so the calls of the round before must be gone.
        host.scripted.calls.clear();
        if (c.answer.isEmpty())
            host.scripted.queueCancel();
        else
            host.scripted.queueText(c.answer);
        // An answer is queued only where the question must come. With pendingAnswers at 0
        // afterwards, a vbNo that nobody asked for would fail the test, so replacing without
        // asking cannot pass unnoticed.
        if (c.replyToReplace)
            host.scripted.queueMsgBox(c.replyToReplace);
        EXPECT_EQ(vx::production::Print_Schuco_PTD(host, plan), c.status);
        EXPECT_EQ(host.scripted.pendingAnswers(), 0);
        ASSERT_GE(host.scripted.calls.size(), 1);
        // The proposal keeps the plan's own letter case and changes only the extension, so
        // PLAN.OPT leads to PLAN.dat.
        EXPECT_EQ(host.scripted.calls[0].dir, jobPath(QStringLiteral("PLAN.dat")));
        // The save asks its own question before replacing: the dialog must not ask it first.
        EXPECT_FALSE(host.scripted.calls[0].dialogAsksToReplace);
        // A refused name is told to the user in a message box, while a cancel ends quietly.
        // Neither goes to the log, which the check after the loop confirms for all the rounds
        // together.
        if (c.status == JobStatus::Refused) {
            EXPECT_EQ(host.scripted.calls.last().kind, QStringLiteral("msgBox"));
        }
    }
    // The return values alone would not show a damaged plan. The bytes of the plan and of the old
    // file are compared, and none of the names that were answered may have appeared on disk.
    EXPECT_EQ(read(plan), planBytes);
    EXPECT_EQ(read(existing), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("PLAN.dat"))));
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("other.Opt"))));
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("*.dat"))));
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();

    // "Yes" replaces the file whole.
    host.scripted.queueText(existing);
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_EQ(vx::production::Print_Schuco_PTD(host, plan), JobStatus::Written);
    // 201 is the golden 199 bytes and the added CR LF, so nothing of the old content is left in
    // front or behind.
    EXPECT_EQ(read(existing).size(), 201);
}

// Bad plans: a message naming plan and line, no dialog, no file.
TEST_F(JobWriters, BadPlansAreLoggedAndWriteNothing)
{
    PlanText shortBar = schucoPlan();
    // Only a number and a profile stand before "Pieces=", so the bar length is missing. The writer
    // needs at least three fields in front of the pieces.
    shortBar.bars[0] = QStringLiteral("1;P(1);Pieces=100mm/90/90(1/1/1/0/0/0/0/0/0/0/0);");
    const QString shortBarPlan = writePlan(shortBar, QStringLiteral("short.opt"));
    const QString fewLines = planPath(QStringLiteral("few.opt"));
    {
        QFile f(fewLines);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A plan has five head lines before its first bar. This one ends after three and has to be
        // refused for that reason before anything in it is read as a bar.
        f.write("\"title\r\nP(1);\r\n\"\r\n");
    }
    struct Case {
        const char* name;
        QString plan;
        const char* says;
    } cases[] = {
        {"missing", planPath(QStringLiteral("none.opt")), "cannot be read"},
        {"under five lines", fewLines, "3 lines"},
        {"a short bar line", shortBarPlan, "line 6: 2 bar fields, 3 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        // In these cases the plan fails before the save dialog would open, so no answer is queued
        // and the list of calls must stay empty. The user is not asked for a name for a file that
        // cannot be written.
        EXPECT_EQ(vx::production::Print_Schuco_PTD(host, c.plan), JobStatus::Failed);
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QLatin1String("The saw file was not written: "))) << host.log[0].toStdString();
        EXPECT_TRUE(host.log[0].contains(QLatin1String(c.says))) << host.log[0].toStdString();
        EXPECT_TRUE(host.scripted.calls.isEmpty());
    }
    // A plan without pieces: no dialog, no file, nothing logged.
    PlanText empty = schucoPlan();
    empty.bars.clear();
    host.log.clear();
    // No pieces is an outcome of its own and not a failure: the status differs and nothing is
    // logged, so callers can tell it from a broken plan.
    EXPECT_EQ(vx::production::Print_Elumatec(host, writePlan(empty, QStringLiteral("empty.opt"))), JobStatus::NoPieces);
    EXPECT_TRUE(host.scripted.calls.isEmpty());
    EXPECT_TRUE(host.log.isEmpty());
    // A refused piece names the writer's log line.
    PlanText bad = schucoPlan();
    bad.bars[0] = QStringLiteral("4;P(1);6000;0;1;1;Pieces=100mm/90/90(1234567/1/1/0/0/0/0/0/0/0/0);");
    EXPECT_EQ(vx::production::Print_Schuco_PTD(host, writePlan(bad, QStringLiteral("bad.opt"))), JobStatus::Failed);
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains(QLatin1String("bar 4 (line 6), piece 1: OffNo \"1234567\""))) << host.log[0].toStdString();
    EXPECT_TRUE(host.scripted.calls.isEmpty());
}

// Transmit writes the job file of the plan's machine type through the model.
TEST_F(JobWriters, TransmitWritesTheJobFileOfItsType)
{
    struct Case {
        int type;
        const char* ext;
        // The expected size of the job file. Zero means that only the file's existence is checked;
        // the contents of those formats have their own golden tests. The 210 of type 2 is a quote,
        // the head of 14, three records of 64, a quote and the line end.
        int size;
    } cases[] = {{5, "dat", 201}, {2, "elu", 1 + 14 + 3 * 64 + 1 + 2}, {11, "csv", 0}, {8, "xml", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PlanText p = schucoPlan();
        p.machine = {QStringLiteral("MachineType=%1").arg(c.type)};
        const QString name = QStringLiteral("t%1.opt").arg(c.type);
        // Loading comes first because Transmit works on the plan that the model holds and picks
        // the writer by its MachineType. The name differs for each type so that no round finds the
        // file of another.
        ASSERT_TRUE(load(p, name));
        const QString job = jobPath(QStringLiteral("t%1.%2").arg(c.type).arg(QLatin1String(c.ext)));
        host.scripted.queueText(job);
        model->Command3_Click();
        EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
        if (c.size) {
            EXPECT_EQ(read(job).size(), c.size);
        } else {
            EXPECT_TRUE(QFileInfo::exists(job));
        }
    }
    // The unified format needs the catalogue; a program without one says so.
    PlanText p = schucoPlan();
    p.machine = {QStringLiteral("MachineType=4")};
    ASSERT_TRUE(load(p, QStringLiteral("t4.opt")));
    host.scripted.calls.clear();
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Failed);
    // Exactly one line also shows that the four rounds before logged nothing, because the log has
    // not been cleared since the test began.
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains(QLatin1String("no catalogue is open"))) << host.log[0].toStdString();
    EXPECT_TRUE(host.scripted.calls.isEmpty());
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// Dovir lines through Transmit: "Export as file" for type 3 (counter from 0,
// Dovir side and operation codes), type 12 (counter from 1, "*.csv"); one
// offer name in Cyrillic, written in Windows-1251.
TEST_F(JobWriters, DovirGoldenFilesThroughTransmit)
{
    // Both types get the same plan, so the differences between the golden texts come from the type
    // alone: where the counter starts, and two columns that are filled for type 3 and zero for
    // type 12.
    struct Case {
        int type;
        const char* filter;
        QByteArray golden;
    } cases[] = {
        {3, "",
         QByteArray("0;1500;1234(9016) Frame;45;90;1;60;\xC8\xE2\xE0\xED\xEE\xE2;345;4;2;7;1480;22;2;12/345/17/S54/W;\r\n"
                    "1;700;5678(9016);90;90;2;60;\xC8\xE2\xE0\xED\xEE\xE2;345;3;0;0;0;02;1;12/345/17/S56;\r\n"
                    "\r\n")},
        {12, "*.csv",
         QByteArray("1;1500;1234(9016) Frame;45;90;1;60;\xC8\xE2\xE0\xED\xEE\xE2;345;0;2;7;1480;22;0;12/345/17/S54/W;\r\n"
                    "2;700;5678(9016);90;90;2;60;\xC8\xE2\xE0\xED\xEE\xE2;345;0;0;0;0;02;0;12/345/17/S56;\r\n"
                    "\r\n")},
    };
    // The second bar is paired and its piece has two info groups. It makes one line, with the
    // pairing 2 in its own column and the label of the first group; the counter goes up by one for
    // it. The fourth number of the group chooses the side name, so side 1 shows as S54 and side 3
    // as S56.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PlanText p;
        p.machine = {QStringLiteral("MachineType=%1").arg(c.type)};
        p.colors = QStringLiteral("[colors];9016=2;");
        p.offers = {QStringLiteral("12=Иванов")};
        p.bars << barLine(1, QStringLiteral("1234(9016) Frame"), 6000, 100, {piece(1500, 45, 90, 1)})
               << barLine(2, QStringLiteral("5678(9016)"), 6000, 0,
                          {QStringLiteral("700mm/90/90(12/345/17/3/0/0/0/0/0/0/0)(12/345/18/7/0/0/0/0/0/0/0)")}, 2);
        const QString name = QStringLiteral("d%1.opt").arg(c.type);
        ASSERT_TRUE(load(p, name));
        // Without this switch the export to a file would not be what Transmit is asked for here.
        // It is set after the plan has been loaded and before the click, in each round.
        model->checkAsFile = true;
        host.scripted.calls.clear();
        const QString job = jobPath(QStringLiteral("d%1.csv").arg(c.type));
        host.scripted.queueText(job);
        model->Command3_Click();
        EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
        // Compared as raw bytes, because the offer name must come out in Windows-1251 with one
        // byte a letter. The last CR LF is the one the save adds.
        EXPECT_EQ(read(job), c.golden);
        ASSERT_EQ(host.scripted.calls.size(), 1);
        EXPECT_EQ(host.scripted.calls[0].filter, QLatin1String(c.filter));
        EXPECT_EQ(host.scripted.calls[0].dir, job);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    }
}

// A piece that cannot be cut refuses the Dovir file (the old writer wrote zeros).
TEST_F(JobWriters, DovirRefusesPiecesThatCannotBeCut)
{
    // In turn: a length of zero, an empty model number, a length that is no number, and a piece
    // with only one angle. Each has to stop the whole file, since one bad line would otherwise
    // reach the saw among good ones.
    const char* pieces[] = {"0mm/90/90(12/345/17/1/0/0/0/0/0/0/0)", "800mm/90/90(12//17/1/0/0/0/0/0/0/0)",
                            "abcmm/90/90(12/345/17/1/0/0/0/0/0/0/0)", "800mm/90(12/345/17/1/0/0/0/0/0/0/0)"};
    for (const char* text : pieces) {
        SCOPED_TRACE(text);
        PlanText p;
        p.machine = {QStringLiteral("MachineType=12")};
        p.bars << barLine(1, QStringLiteral("1234(9016)"), 6000, 0, {QLatin1String(text)});
        host.log.clear();
        host.scripted.calls.clear();
        // Here the writer is called directly, without the model. The refusal is found while the
        // text is being built, so it comes before the dialog.
        EXPECT_EQ(vx::production::Print_Dovir_New(host, writePlan(p), {}), JobStatus::Failed);
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QLatin1String("The saw file was not written: "))) << host.log[0].toStdString();
        EXPECT_TRUE(host.log[0].contains(QLatin1String("bar 1 (line 6), piece 1"))) << host.log[0].toStdString();
        EXPECT_TRUE(host.scripted.calls.isEmpty());
    }
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// OMRM: LF after the head, CR after each record, CR LF at
// the end; an empty plan line raises the later bars' line counter.
TEST_F(JobWriters, OmrmGoldenFile)
{
    PlanText p;
    // The empty line between the bars is part of the plan. It makes no record, but it counts as a
    // line: the second bar has 2 as its PROFILNO and 3 as its PROFILBOYNO.
    p.machine = {QStringLiteral("MachineType=11")};
    p.colors = QStringLiteral("[colors];9016=3;");
    p.bars << barLine(1, QStringLiteral("1234(9016) Frame"), 6000, 100, {piece(1500, 45, 90, 1)}) << QString()
           << barLine(2, QStringLiteral("5678(9016)"), 6000, 0,
                      {QStringLiteral("5mm/90/90(12/345/18/2/0/0/0/0/0/0/0)(1/2/3/4/0/0/0/0/0/0/0)")}, 2);
    p.barCount = QStringLiteral("2");
    // The count covers a bar and an empty line: the bar after them is read all the same.
    vx::common::PieceTextOptions options;
    options.variant = vx::common::PieceTextVariant::CuttingManager;
    options.machineType = 11;
    options.colorsText = p.colors;
    options.offersText = QStringLiteral("[offers]1\r\n12=Smith\r\n");
    // The list is in the order of the side numbers, not of the names: side 1 takes the first entry
    // S54, side 2 S55, and S53 comes last. Sorting it would shift every label.
    for (int n : {54, 55, 56, 57, 58, 59, 60, 53})
        options.sideNames << QStringLiteral("S%1").arg(n);
    const QString job = jobPath(QStringLiteral("o.csv"));
    host.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_OMRM_113_barkot(host, writePlan(p, QStringLiteral("o.opt")), options),
              JobStatus::Written);
    // UNET is the length less 6, so 1500 gives 1494. It is not held at zero: the piece of 5 mm
    // shows -1. In RENK the last digit is the colour's number 3 from the colours text.
    const QByteArray golden =
        "ISNO;PROFILNO;POZNO;MONTAJ;ISLEM;ARABANO;YERNO;STOKKODU;UZUNLUK;UNET;DEKSEN;RENK;FIRMA;MUSTERI;SEVKTAR;"
        "PROFILBOYNO;SIPARISNO;SOLACI;SAGACI;PROFILADI\n"
        "1;1;12;4;2;2;7;1234(9016) Frame;1500;1494;1480;23;Smith;12/345/17/S54/W;;1;12;45;90;;\r"
        "1;2;12;0;0;0;0;5678(9016);5;-1;0;03;Smith;12/345/18/S55;;3;12;90;90;;\r"
        "\r\n";
    EXPECT_EQ(read(job), golden);
    EXPECT_EQ(host.scripted.calls[0].dir, job);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// Siemens TT405 through Transmit: the template, two cells, 997 closing
// commas, CR LF twice; the name proposed with "1.csv".
TEST_F(JobWriters, SiemensTt405GoldenFileThroughTransmit)
{
    {
        // The writer puts this file in front of its cells, so it has to be in place before the
        // click.
        QFile t(QDir(dir.path()).filePath(QStringLiteral("Util/DovirSiemensTT405.csv")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("TPL;\r\n");
    }
    PlanText p;
    p.machine = {QStringLiteral("MachineType=10")};
    p.colors = QStringLiteral("[colors];White=1;");
    p.bars << barLine(1, QStringLiteral("1234(White)"), 6000, 100,
                      {QStringLiteral("1234mm/5/90(12/3/45/1/0/0/0/0/4/0/0)"),
                       QStringLiteral("567mm/45/45(7/8/9/3/2/100/0/0/0/5/12)")});
    ASSERT_TRUE(load(p, QStringLiteral("s10.opt")));
    // The proposed name is the plan's name followed by "1.csv", so s10.opt gives s101.csv. Here
    // the dialog's proposal and the answer are the same path.
    const QString job = jobPath(QStringLiteral("s101.csv"));
    host.scripted.queueText(job);
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
    // Each cell is a row of fixed places and ends in a comma, 73 characters in all. The length is
    // in tenths with five places, while the angles are whole degrees with two. The slashes of the
    // label are written as underscores, and the offer name is set to the right in ten places, or
    // left blank when the offer has none, as in the second cell.
    const QByteArray cell1 = QByteArray("0001") + "12340" + " 1234(White)" + "05" + "90" + "1" + "0060" + "     Smith" +
                             "003" + "4" + "0" + "000" + "00000" + "0" + "1" + "0" + "12_3_45_S54_F   " + ",";
    const QByteArray cell2 = QByteArray("0002") + "05670" + " 1234(White)" + "45" + "45" + "1" + "0060" + "          " +
                             "008" + "3" + "5" + "012" + "01000" + "2" + "1" + "1" + "7_8_9_S56       " + ",";
    // The number of commas is the same for every job. Two cells bring two, and 997 more fill up to
    // 999; with a single cell there are 998 to add.
    const QByteArray golden = "TPL;\r\n" + cell1 + cell2 + QByteArray(997, ',') + "\r\n\r\n";
    EXPECT_EQ(read(job), golden);
    EXPECT_EQ(host.scripted.calls[0].dir, job);
    EXPECT_EQ(read(job).count(','), 999);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// The template is the saw's own text, not ours: whatever bytes it holds
// (one the code page has no character for, a template kept in UTF-8, an
// empty file) come first in the file exactly as they are.
TEST_F(JobWriters, SiemensTt405TemplateBytesAreCopiedAsTheyAre)
{
    // The UTF-8 row is written as two literals because a hex escape would otherwise take the
    // following "e" as another of its digits.
    const struct {
        const char* name;
        QByteArray bytes;
    } templates[] = {
        {"undefined byte", QByteArray("HEAD\x98;\r\n")},
        {"utf-8", QByteArray("J\xC3\x98RGEN;Stra\xC3\x9F" "e\r\n")},
        {"empty", QByteArray()},
        {"no line end", QByteArray("TPL")},
    };
    PlanText p;
    p.machine = {QStringLiteral("MachineType=10")};
    p.colors = QStringLiteral("[colors];White=1;");
    p.bars << barLine(1, QStringLiteral("1234(White)"), 6000, 100, {QStringLiteral("1234mm/5/90(12/3/45/1/0/0/0/0/4/0/0)")});
    ASSERT_TRUE(load(p, QStringLiteral("s10.opt")));
    // The plan stays loaded over all the rounds and only the template changes, so each click must
    // read the template afresh from disk.
    for (const auto& t : templates) {
        SCOPED_TRACE(t.name);
        {
            QFile f(QDir(dir.path()).filePath(QStringLiteral("Util/DovirSiemensTT405.csv")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.bytes);
        }
        const QString job = jobPath(QStringLiteral("%1.csv").arg(QLatin1String(t.name)));
        host.scripted.queueText(job);
        model->Command3_Click();
        EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
        host.log.clear();
        const QByteArray written = read(job);
        // Behind the template's bytes follow at once the counter 0001, the length 12340, the
        // profile in twelve places and the angles 05 and 90. For the template without a line end
        // the first cell therefore stands on the same line as its text.
        EXPECT_TRUE(written.startsWith(QByteArray(t.bytes + "000112340 1234(White)0590"))) << written.left(40).toStdString();
        EXPECT_EQ(written.size(), t.bytes.size() + 73 + 998 + 4);  // a cell of 73, 998 closing commas, two line ends
    }
}

// Angles are whole degrees in two places here, so 99 and -9 are the limits, far tighter than in
// the formats that write tenths. The brother size is in tenths with five places: 9999 fits as
// 99990, 10000 would be 100000. The profile code is the id together with its colour in
// parentheses, up to twelve characters; only the comment behind it may be dropped.
const LimitCase siemensLimits[] = {
    {"length 9999", "1234(W)", "6000", "9999mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"length 10000", "1234(W)", "6000", "10000mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "length \"100000\""},
    {"angle 99", "1234(W)", "6000", "100mm/99/-9(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"angle 100", "1234(W)", "6000", "100mm/100/90(1/2/3/1/0/0/0/0/0/0/0)", "angle 1 \"100\""},
    {"angle -10", "1234(W)", "6000", "100mm/90/-10(1/2/3/1/0/0/0/0/0/0/0)", "angle 2 \"-10\""},
    {"ModNo 999", "1234(W)", "6000", "100mm/90/90(1/999/3/1/0/0/0/0/0/0/0)", ""},
    {"ModNo 1000", "1234(W)", "6000", "100mm/90/90(1/1000/3/1/0/0/0/0/0/0/0)", "ModNo \"1000\""},
    {"Cell 999", "1234(W)", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/999)", ""},
    {"Cell 1000", "1234(W)", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/1000)", "Cell \"1000\""},
    {"brother 9999", "1234(W)", "6000", "100mm/90/90(1/2/3/1/0/9999/0/0/0/0/0)", ""},
    {"brother 10000", "1234(W)", "6000", "100mm/90/90(1/2/3/1/0/10000/0/0/0/0/0)", "BrotherSize \"100000\""},
    {"code 12, comment cut", "12345678(AB) Frame", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"code 13", "123456789(AB) Frame", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "profile code \"123456789(AB)\""},
    // A profile without colour: its id is the code, the comment is cut.
    {"id without colour, comment cut", "VF7001 Frame 70 mm, 5 chambers", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"id 13 without colour", "1234567890123 Frame", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)",
     "profile code \"1234567890123\""},
    {"length 0", "1234(W)", "6000", "0mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "length 0 not above 0"},
    {"parse error", "1234(W)", "6000", "100mm/90/90(1//3/1/0/0/0/0/0/0/0)", "piece 1"},
};

TEST(JobWriterLimits, SiemensTt405FieldsAtAndPastTheirWidths)
{
    for (const LimitCase& c : siemensLimits) {
        SCOPED_TRACE(c.name);
        QString error;
        // The cells come without the template, so this test needs no file. A single piece has to
        // give the full count of 999 commas.
        const auto text = vx::production::siemensTt405Cells(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}), {}, &error);
        if (*c.refusal == 0) {
            EXPECT_TRUE(text.has_value()) << error.toStdString();
            EXPECT_EQ(text.value_or(QString()).count(u','), 999);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        }
    }
    // The comment is what gets cut: "12345678(AB)" keeps all of its code.
    QString error;
    const auto cut = vx::production::siemensTt405Cells(
        oneBar(QStringLiteral("12345678(AB) Frame"), QStringLiteral("6000"),
               {QStringLiteral("100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)")}),
        {}, &error);
    ASSERT_TRUE(cut);
    // The code begins at index 9, behind four places of counter and five of length.
    EXPECT_EQ(cut->mid(9, 12), QStringLiteral("12345678(AB)"));
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// The window's piece reading for machine type (its side names S53..S60).
vx::common::PieceTextOptions managerOptions(int machineType, const QString& colors, const QString& offersText)
{
    // Used by the tests that call a writer directly. In a run through Transmit the model provides
    // such options itself; here the colours and offers have to be handed over as text, and an
    // empty text means that no colour or offer name is found.
    vx::common::PieceTextOptions options;
    options.variant = vx::common::PieceTextVariant::CuttingManager;
    options.machineType = machineType;
    options.colorsText = colors;
    options.offersText = offersText;
    for (int n : {54, 55, 56, 57, 58, 59, 60, 53})
        options.sideNames << QStringLiteral("S%1").arg(n);
    return options;
}

// Libra through Transmit: a bar line per bar (also without pieces), 142
// characters a piece line; the profile's comment and the label are cut.
TEST_F(JobWriters, LibraGoldenFileThroughTransmit)
{
    // Three bars for three cases: one with a piece and a comment to be cut, one without pieces,
    // and a paired one. Their numbers 12, 3 and 7 are out of order to show that the bar line
    // carries the bar's own number and not a counter.
    PlanText p;
    p.machine = {QStringLiteral("MachineType=7")};
    p.bars << barLine(12, QStringLiteral("1234(9016) Frame"), 6000, 100, {piece(1234, 45, 90, 1)})
           << barLine(3, QStringLiteral("5678(9016)"), 6000, 0, {})
           << barLine(7, QStringLiteral("5678(9016)"), 6000, 0,
                      {QStringLiteral("700mm/90/90(12/345/17/3/0/0/0/0/0/0/0)(1/2/3/4/0/0/0/0/0/0/0)")}, 2);
    ASSERT_TRUE(load(p, QStringLiteral("l.opt")));
    const QString job = jobPath(QStringLiteral("l.JLT"));
    host.scripted.queueText(job);
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
    const QByteArray tail = QByteArray(9, ' ') + " " + QByteArray(6, ' ') + " " + QByteArray(6, ' ') + " ";
    // The profile and the label are cut to 14 characters, so "1234(9016) Frame" ends as
    // "1234(9016) Fra". Lengths and angles have one decimal and are set to the right. The pair of
    // angles is written twice. In front of them stands the pairing, 1 here and 2 in the other
    // piece line.
    const QByteArray l1 = QByteArray("  1 1 1234.0  45.0  90.0  45.0  90.0 ") + "9016          " + " " + "1234(9016) Fra" +
                          " " + tail + "12/345/17/S54/" + " " + " 60.0   0.0   0.0   0.0   0.0   0.0 ";
    const QByteArray l2 = QByteArray("  1 2  700.0  90.0  90.0  90.0  90.0 ") + "9016          " + " " + "5678(9016)    " +
                          " " + tail + "12/345/17/S56/" + " " + " 60.0   0.0   0.0   0.0   0.0   0.0 ";
    // The line is assembled from many blanks that are easily miscounted, so its width is checked
    // before it is used in the golden text.
    ASSERT_EQ(l1.size(), 142);
    ASSERT_EQ(l2.size(), 142);
    // The bar line is ten places wide. Bar 3 has nothing but that line; leaving it out would lose
    // a bar that the plan contains.
    const QByteArray golden = "12        \r\n" + l1 + "\r\n" + "3         \r\n" + "7         \r\n" + l2 + "\r\n\r\n";
    EXPECT_EQ(read(job), golden);
    EXPECT_EQ(host.scripted.calls[0].dir, job);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// The decimal point and the decimal take places of their own: "9999.0" fills the six places of the
// length and "10000.0" does not fit. In the same way "999.0" and "-99.0" fill the five places of
// an angle. The colour has a column of 14 itself, but it also counts within the code, so a long
// colour can fail there.
const LimitCase libraLimits[] = {
    {"length 9999", "1234(W)", "6000", "9999mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"length 10000", "1234(W)", "6000", "10000mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "length \"10000.0\""},
    {"angle 999", "1234(W)", "6000", "100mm/999/-99(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"angle 1000", "1234(W)", "6000", "100mm/1000/90(1/2/3/1/0/0/0/0/0/0/0)", "angle 1 \"1000.0\""},
    {"angle -100", "1234(W)", "6000", "100mm/90/-100(1/2/3/1/0/0/0/0/0/0/0)", "angle 2 \"-100.0\""},
    {"code 14, comment cut", "1234567890(AB) Frame", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"code 15", "12345678901(AB)", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "profile code \"12345678901(AB)\""},
    {"id without colour, comment cut", "VF7001 Frame 70 mm, 5 chambers", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
    {"id 15 without colour", "123456789012345 Frame", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)",
     "profile code \"123456789012345\""},
    {"colour of 14 fits, the code does not", "1234(ABCDEFGHIJKLMN)", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "profile code"},
    {"length 0", "1234(W)", "6000", "0mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "length 0 not above 0"},
};

TEST(JobWriterLimits, LibraFieldsAtAndPastTheirWidths)
{
    for (const LimitCase& c : libraLimits) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto text = vx::production::libraText(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}), {}, &error);
        if (*c.refusal == 0) {
            EXPECT_TRUE(text.has_value()) << error.toStdString();
            EXPECT_EQ(text.value_or(QString()).size(), 12 + 144);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        }
    }
    QString error;
    // A bar without pieces is enough, since its bar line is still written. Ten digits fill that
    // line's field and eleven are refused.
    PlanBars longNo = oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"), {});
    longNo.bars[0].fields[0] = QStringLiteral("1234567890");
    EXPECT_TRUE(vx::production::libraText(longNo, {}, &error));
    longNo.bars[0].fields[0] = QStringLiteral("12345678901");
    EXPECT_FALSE(vx::production::libraText(longNo, {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("bar number \"12345678901\""))) << error.toStdString();
}

// V2K2: the head lists every profile though the plan's bar count says one;
// &, < and > are escaped; lengths with "."; the file parses as XML.
TEST_F(JobWriters, V2k2GoldenFileParsesAsXml)
{
    // The bars are chosen for the head: the first and the third have the same profile and are
    // counted together as BQTY 2, although the third has no pieces, and the second brings the
    // characters that XML reserves.
    PlanText p;
    p.machine = {QStringLiteral("MachineType=8")};
    p.barCount = QStringLiteral("1");
    p.bars << QStringLiteral("1;1234(9016) Frame;6000;12.5;1;1;Pieces=1500mm/45/90(12/345/17/1/0/0/0/0/4/0/0);")
           << QStringLiteral("2;A&B<1>(RAL 9016);6500.5;13.5;1;1;Pieces=50mm/90/90(1/2/3/0/0/0/0/0/0/0/0);")
           << QStringLiteral("3;1234(9016) Frame;6000;0;0;1;Pieces=");
    const QString job = jobPath(QStringLiteral("v.xml"));
    host.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_V2K2_format(host, writePlan(p, QStringLiteral("v.opt")),
                                                managerOptions(8, p.colors, QString())),
              JobStatus::Written);
    const QByteArray bar =
        "<BAR><BRAN>X1</BRAN><SYST>Y1</SYST><CODE>1234(9016) Frame</CODE><DICL>9016</DICL><DOCL>9016</DOCL>";
    // LENR is rounded to whole millimetres with halves going to the even number, so 12.5 becomes
    // 12 and 13.5 becomes 14, while LEN keeps its decimal. IL is OL less 80 and may go below zero:
    // 1500 gives 1420 and 50 gives -30. A piece of side 0 has no side name, so its label stops
    // after the three numbers.
    const QByteArray golden =
        "<JOB><VER><MJ>1</MJ><MN>0</MN></VER><HEAD>\r\n"
        "<PDAT><CODE>1234(9016) Frame</CODE><DICL>9016</DICL><DOCL>9016</DOCL><BQTY>2</BQTY></PDAT>\r\n"
        "<PDAT><CODE>A&amp;B&lt;1&gt;(RAL 9016)</CODE><DICL>RAL 9016</DICL><DOCL>RAL 9016</DOCL><BQTY>1</BQTY></PDAT>\r\n"
        "</HEAD><BODY>\r\n" +
        bar + "<LEN>6000</LEN><LENR>12</LENR><H>60</H><MLT>1</MLT>\r\n" +
        "<CUT><ANGL>45</ANGL><ANGR>90</ANGR><OL>1500</OL><IL>1420</IL><LBL>12/345/17/S54/F</LBL></CUT>\r\n"
        "</BAR>\r\n"
        "<BAR><BRAN>X1</BRAN><SYST>Y1</SYST><CODE>A&amp;B&lt;1&gt;(RAL 9016)</CODE><DICL>RAL 9016</DICL>"
        "<DOCL>RAL 9016</DOCL><LEN>6500.5</LEN><LENR>14</LENR><H>60</H><MLT>1</MLT>\r\n"
        "<CUT><ANGL>90</ANGL><ANGR>90</ANGR><OL>50</OL><IL>-30</IL><LBL>1/2/3</LBL></CUT>\r\n"
        "</BAR>\r\n" +
        bar + "<LEN>6000</LEN><LENR>0</LENR><H>60</H><MLT>1</MLT>\r\n" +
        "</BAR>\r\n"
        "\r\n"
        "</BODY></JOB>\r\n";
    const QByteArray bytes = read(job);
    EXPECT_EQ(bytes, golden);
    // Comparing bytes shows that the text is as planned, but not that it is valid XML. The parser
    // gives the second opinion, and reading the names back shows that the escapes return the
    // original characters.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    const pugi::xml_node head = doc.child("JOB").child("HEAD");
    int pdat = 0;
    for (pugi::xml_node n = head.child("PDAT"); n; n = n.next_sibling("PDAT"))
        ++pdat;
    EXPECT_EQ(pdat, 2);
    EXPECT_STREQ(head.child("PDAT").next_sibling("PDAT").child("CODE").text().get(), "A&B<1>(RAL 9016)");
    EXPECT_STREQ(doc.child("JOB").child("BODY").child("BAR").next_sibling("BAR").child("LEN").text().get(), "6500.5");
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// KOMBIMATEC through Transmit: 85 characters a piece, every line with its
// bar's length, "0001C" on a bar's last piece.
TEST_F(JobWriters, KombimatecGoldenFileThroughTransmit)
{
    // The first bar has two pieces so that the mark of the last piece can be seen, and its second
    // piece has more than eleven numbers to test the cut at 30 characters. The six-digit offer
    // number is there to make the first attempt fail.
    PlanText p;
    p.machine = {QStringLiteral("MachineType=6")};
    p.bars << QStringLiteral("1;1234(9016) Frame 60 long;6000;0;2;1;Pieces=1234.5mm/45/90(12/3/45/1/0/0/0/0/4/0/0);"
                             "  700mm/90/90(123456/3/45/1/0/0/0/0/4/0/0/77777/88888);")
           << QStringLiteral("2;5678(01);6500;0;1;2;Pieces=50mm/-45/45(7/8/9/0/0/0/0/0/0/0/0)(7/8/10/0/0/0/0/0/0/0/0);");
    ASSERT_TRUE(load(p, QStringLiteral("k.opt")));
    const QString job = jobPath(QStringLiteral("k.01"));
    model->Command3_Click();
    // No answer is queued for this first click. The offer number has only five places, and the
    // refusal must come before the dialog.
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Failed);
    // Lengths and angles are in tenths: 6000 is 060000, and 1234.5 mm becomes 012340 by way of
    // 1234. The four digits before the C are 0000 as long as the bar has more pieces and 0001 on
    // its last one. The bar length is repeated in every record, unlike in the Schuco and Elumatec
    // files.
    const QByteArray l1 = QByteArray("1234(9016) Fram") + "12/3/45/1/0/0/0/0/4/0/0       " + "060000" + "012340" +
                          "00450" + "00900" + "001" + "00001" + "00012" + "0000C";
    // OFFNO holds the place of the offer number, which cannot be written in five places yet. The
    // line is completed further down, once the plan has been changed to 23456.
    const QByteArray l2 = QByteArray("1234(9016) Fram") + "123456/3/45/1/0/0/0/0/4/0/0/77" + "060000" + "007000" +
                          "00900" + "00900" + "001" + "00001" + "OFFNO" + "0001C";
    // A negative angle is filled with zeros in front of its sign, so -45 becomes "0-450". The
    // paired bar again gives one record, built from its first group.
    const QByteArray l3 = QByteArray("5678(01)       ") + "7/8/9/0/0/0/0/0/0/0/0         " + "065000" + "000500" +
                          "0-450" + "00450" + "001" + "00001" + "00007" + "0001C";
    ASSERT_EQ(l1.size(), 85);
    ASSERT_EQ(l3.size(), 85);
    // An offer number of six digits refuses the file; with five it is written.
    EXPECT_TRUE(read(job).isEmpty());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains(QLatin1String("bar 1 (line 6), piece 2: OffNo \"123456\""))) << host.log[0].toStdString();

    // One digit less makes the number fit. The edited plan is written under the same name, so it
    // must be loaded again before the click.
    p.bars[0].replace(QStringLiteral("700mm/90/90(123456/"), QStringLiteral("700mm/90/90(23456/"));
    host.log.clear();
    ASSERT_TRUE(load(p, QStringLiteral("k.opt")));
    host.scripted.queueText(job);
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
    QByteArray l2b = l2;
    // The info text is one character shorter now, so the cut at 30 lets one more 7 of the next
    // number through. The width stays 85.
    l2b.replace("OFFNO", "23456").replace("123456/3/45/1/0/0/0/0/4/0/0/77", "23456/3/45/1/0/0/0/0/4/0/0/777");
    ASSERT_EQ(l2b.size(), 85);
    // Compared as strings so that a failure prints readable text. Each record ends in CR LF, and
    // the save adds one more at the end.
    EXPECT_EQ(QString::fromLatin1(read(job)), QString::fromLatin1(l1 + "\r\n" + l2b + "\r\n" + l3 + "\r\n\r\n"));
    EXPECT_EQ(host.scripted.calls.last().dir, job);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// Values are tenths here too, but the fields are wider than in the other formats: six places for
// lengths and five for angles. So 99999 mm fits as 999990, and angles run from -999 to 9999. The
// row with 32767 shows that no smaller bound lies in between.
const LimitCase kombimatecLimits[] = {
    {"bar 99999", "P(1)", "99999", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"bar 100000", "P(1)", "100000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"1000000\""},
    {"length 32767", "P(1)", "6000", "32767mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"length 99999", "P(1)", "6000", "99999mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"length 100000", "P(1)", "6000", "100000mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "length \"1000000\""},
    {"angle 9999", "P(1)", "6000", "100mm/9999/-999(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"angle 10000", "P(1)", "6000", "100mm/10000/90(1/1/1/0/0/0/0/0/0/0/0)", "angle 1 \"100000\""},
    {"angle -1000", "P(1)", "6000", "100mm/90/-1000(1/1/1/0/0/0/0/0/0/0/0)", "angle 2 \"-10000\""},
    {"OffNo 99999", "P(1)", "6000", "100mm/90/90(99999/1/1/0/0/0/0/0/0/0/0)", ""},
    {"OffNo 100000", "P(1)", "6000", "100mm/90/90(100000/1/1/0/0/0/0/0/0/0/0)", "OffNo \"100000\""},
    {"code 15, comment cut", "1234567890(ABC) Frame", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"code 16", "12345678901(ABC)", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "profile code \"12345678901(ABC)\""},
    // A profile without colour: its id is the code, the comment is cut.
    {"id without colour, comment cut", "VF7001 Frame 70 mm, 5 chambers", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"id 16 without colour", "1234567890123456 Frame", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)",
     "profile code \"1234567890123456\""},
    {"no info group", "P(1)", "6000", "100mm/90/90", "no info group"},
};

TEST(JobWriterLimits, KombimatecFieldsAtAndPastTheirWidths)
{
    for (const LimitCase& c : kombimatecLimits) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto text = vx::production::kombimatecText(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}), &error);
        if (*c.refusal == 0) {
            EXPECT_TRUE(text.has_value()) << error.toStdString();
            // One record of 85 characters and its line end. There is no head in this format, so a
            // single piece is the whole text.
            EXPECT_EQ(text.value_or(QString()).size(), 87);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        }
    }
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

#include "common/office/office_output.h"
#include "platform/office/document.h"
#include "production/cutting_manager/plan_chooser.h"
#include "production/cutting_manager/print/cutting_plan_document.h"
#include "support/independent_reader.h"
#include "support/owner_marks.h"

#include <QJsonArray>

namespace vx::cutting_test {
namespace job_writers_test {

// The example bar of the plan document, its pieces on sides 1 and 3.
const QString kDocBar = QStringLiteral(
    "3;6063 Frame;6000;450;2;%1;Pieces=1200mm/45/45(12/3/456/1/0/0/0/0/4/1/1);  2500mm/90/45(12/3/457/3/0/0/0/0/4/1/2);  ");

PlanText documentPlan(int bars, int pairing = 1)
{
    // pairing goes into the sixth field of each bar line. All the bars are alike, which lets the
    // tests compare every filled cell with one expected text.
    PlanText p;
    p.barCount = QStringLiteral("1");  // short: the table still takes every bar
    p.stat1 = QStringLiteral("6063: 2 x 6000; 5678: 1 x 6500");
    for (int i = 0; i < bars; ++i)
        p.bars << kDocBar.arg(pairing);
    return p;
}

class PlanDocument : public JobWriters {
protected:
    // Builds the input of the document for either user. text8 opens the heading; text10 and text11
    // are the words for rest and bar, which appear only in the cells of the chooser.
    vx::production::CuttingPlanDocInput input(bool chooser, const QString& plan) const
    {
        vx::production::CuttingPlanDocInput in;
        in.chooser = chooser;
        in.planPath = plan;
        in.title = QStringLiteral(" Title");
        in.text8 = QStringLiteral("T8");
        in.text9 = QStringLiteral("T9");
        in.text10 = QStringLiteral("Rest");
        in.text11 = QStringLiteral("Bar");
        return in;
    }
};

TEST_F(PlanDocument, CellsOfBothKindsAndTheTableFitsTheBars)
{
    // The chooser's cell is made for reading, with spaced lengths, side names and words for bar
    // and rest. The manager's cell shows the piece texts as the plan has them, with all eleven
    // numbers.
    const QString chooserCell = QStringLiteral(
        "3\nBar 6063 Frame = 6000 mm\n1200 mm 45/45(12/3/456/Left);\n2500 mm 90/45(12/3/457/Bottom);\n"
        "Rest 6063 Frame = 450 mm");
    const QString managerCell = QStringLiteral(
        "3\n6063 Frame = 6000 mm\n1200mm/45/45(12/3/456/1/0/0/0/0/4/1/1);\n2500mm/90/45(12/3/457/3/0/0/0/0/4/1/2);\n"
        "6063 Frame = 450 mm");
    // The expected rows fit half the bars, rounded with halves to the even number, plus 2: 3 bars
    // give 2 + 2 = 4, 5 bars also 2 + 2 = 4, and 7 bars 4 + 2 = 6. That always leaves room for the
    // tested bars beneath the empty first row, sometimes with a row to spare.
    struct Case {
        int bars;
        int rows;
    } cases[] = {{0, 2}, {1, 2}, {3, 4}, {5, 4}, {7, 6}};
    for (const Case& c : cases) {
        for (bool chooser : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 bars, chooser %2").arg(c.bars).arg(chooser).toStdString());
            QString error;
            auto doc = vx::production::cuttingPlanDocument(input(chooser, writePlan(documentPlan(c.bars))),
                                                                 QStringLiteral("windows-1251"), &error);
            ASSERT_TRUE(doc) << error.toStdString();
            const auto& blocks = doc->blocks();
            std::shared_ptr<vx::office::DocTable> table;
            // The document's blocks can be paragraphs or tables, so the table is searched for by
            // its type rather than by a fixed position.
            for (const auto& b : blocks)
                if (std::holds_alternative<std::shared_ptr<vx::office::DocTable>>(b))
                    table = std::get<std::shared_ptr<vx::office::DocTable>>(b);
            ASSERT_TRUE(table);
            EXPECT_EQ(table->rows(), c.rows);
            EXPECT_EQ(table->columns(), 2);
            for (int r = 0; r < table->rows(); ++r)
                for (int col = 0; col < 2; ++col) {
                    // Bars fill the table from left to right, two to a row, beginning at row 1:
                    // the third bar, k = 2, is in row 2 at the left. Row 0 and the places behind
                    // the last bar must be empty.
                    const int k = (r - 1) * 2 + col;
                    const bool used = r >= 1 && k < c.bars;
                    EXPECT_EQ(table->cellText(r, col), used ? (chooser ? chooserCell : managerCell) : QString())
                        << r << "," << col;
                }
            EXPECT_EQ(doc->paragraph(1).text(), QStringLiteral("T8 Title"));
            // The statistics line of the plan is split at its semicolons into a paragraph for each
            // profile, and the colon after the profile becomes a semicolon.
            EXPECT_EQ(doc->paragraph(2).text(), QStringLiteral("6063; 2 x 6000"));
            EXPECT_EQ(doc->paragraph(3).text(), QStringLiteral("5678; 1 x 6500"));
        }
    }
}

TEST(PlanDocumentPieces, ShortPiecesTextOfSinglePairedAndUnknownSides)
{
    // The short form keeps length, angles and the three leading numbers, and turns the fourth into
    // a word: 1 is Left, 3 is Bottom, 5 is Right. A side without a word, 9 here, is left out
    // together with its slash. Paired groups stay side by side behind the one length.
    EXPECT_EQ(vx::production::ShortPiecesText(
                  QStringLiteral("1200mm/45/45(12/3/456/1/0/0/0/0/4/1/1);  2500mm/90/45(12/3/457/9/0/0/0/0/4/1/2);  ")),
              QStringLiteral("1200mm/45/45(12/3/456/Left); 2500mm/90/45(12/3/457); "));
    EXPECT_EQ(vx::production::ShortPiecesText(
                  QStringLiteral("700mm/90/90(12/3/456/1/0/0/0/0/0/0/0)(12/3/457/5/0/0/0/0/0/0/0);")),
              QStringLiteral("700mm/90/90(12/3/456/Left)(12/3/457/Right); "));
}

// The chooser's paired separator; then the file written in both office
// formats and read back by independent readers.
TEST_F(PlanDocument, ChooserPrintsThePlanReadBackFromDocxAndOdt)
{
    // The reports go to a folder of their own, so counting its files shows what the print has
    // produced without the plans getting in the way.
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    vx::common::OfficeContext office;
    office.programFolder = dir.path();
    office.reportsFolder = reports.path();
    office.openResults = false;
    host.office = &office;
    writePlan(documentPlan(3, 2), QStringLiteral("a.opt"));
    vx::production::PlanChooserModel chooser(host, [](const QString&, const QString&) {});
    chooser.Form_Load();
    chooser.Text1 = QStringLiteral(" Hall 2");
    // Loading the form has already selected the only plan in the folder, and the print uses that
    // selection.
    ASSERT_EQ(chooser.selected(), 0);
    // Kind 1 gives a docx file and kind 0 an odt file. Both are compared with the same expected
    // cells, so the two formats must not differ in content.
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        office.CurOfficeKind = int16_t(kind);
        // The folder keeps the first file while the second is made, so the check is for one more
        // than before and not for one.
        const int before = QDir(reports.path()).entryList(QDir::Files).size();
        EXPECT_TRUE(chooser.Com_Print_Wo_Click());
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
        ASSERT_EQ(QDir(reports.path()).entryList(QDir::Files).size(), before + 1);
        const QStringList files =
            QDir(reports.path()).entryList({kind ? QStringLiteral("*.docx") : QStringLiteral("*.odt")}, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QString path = QDir(reports.path()).filePath(files.first());
        QString error;
        // The file is read back by code that is separate from the writer. A mistake shared by
        // writing and reading with the same classes would otherwise cancel itself out.
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray rows = dump.value(QStringLiteral("tables")).toArray().at(0).toArray();
        ASSERT_EQ(rows.size(), 4);
        const QString cell = rows.at(1).toArray().at(0).toString();
        // The bars are paired here, so both the bar and the rest show "2 x" before the length.
        EXPECT_EQ(cell, QStringLiteral("3\nTCutingManagerLoader:11 6063 Frame = 2 x 6000 mm\n1200 mm 45/45(12/3/456/Left);\n"
                                       "2500 mm 90/45(12/3/457/Bottom);\nTCutingManagerLoader:10 6063 Frame = 2 x 450 mm"));
        EXPECT_EQ(rows.at(2).toArray().at(0).toString(), cell);
        EXPECT_EQ(rows.at(2).toArray().at(1).toString(), QString());
        EXPECT_EQ(dump.value(QStringLiteral("paragraphs")).toArray().at(0).toString(),
                  QStringLiteral("TCutingManagerLoader:8 Hall 2"));
    }
    // office is a local object of this test while host belongs to the fixture and lives longer;
    // the pointer must not outlast what it points to.
    host.office = nullptr;
}

// The cutting manager's button prints the loaded plan: its own cells.
TEST_F(PlanDocument, CuttingManagerPrintsTheLoadedPlan)
{
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    vx::common::OfficeContext office;
    office.programFolder = dir.path();
    office.reportsFolder = reports.path();
    office.openResults = false;
    // The order of the three calls matters: first without a plan, then with a plan but no office
    // output, then with both. Taken together the two refusals log a single line.
    EXPECT_FALSE(model->printPlanDocument()) << "no plan loaded";
    PlanText p = documentPlan(2);
    p.barCount = QStringLiteral("2");
    ASSERT_TRUE(load(p, QStringLiteral("m.opt")));
    EXPECT_FALSE(model->printPlanDocument()) << "no office output";
    ASSERT_EQ(host.log.size(), 1);
    host.log.clear();
    host.office = &office;
    EXPECT_TRUE(model->printPlanDocument());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    const QStringList files = QDir(reports.path()).entryList({QStringLiteral("*.docx")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QString error;
    const QJsonObject dump = vx::test::independentDump(vx::test::kDocxDump, QDir(reports.path()).filePath(files[0]), &error);
    ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
    const QJsonArray rows = dump.value(QStringLiteral("tables")).toArray().at(0).toArray();
    // Two bars give 1 + 2 = 3 rows. Both bars are in row 1, so the cell looked at next is the
    // second bar's.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1).toArray().at(1).toString(),
              QStringLiteral("3\n6063 Frame = 6000 mm\n1200mm/45/45(12/3/456/1/0/0/0/0/4/1/1);\n"
                             "2500mm/90/45(12/3/457/3/0/0/0/0/4/1/2);\n6063 Frame = 450 mm"));
    // The heading is the caption and the plan's title without a separator between them; the
    // chooser's test shows a blank only because its text begins with one.
    EXPECT_EQ(dump.value(QStringLiteral("paragraphs")).toArray().at(0).toString(),
              QStringLiteral("TCutingManager:8Optimization 12"));
    host.office = nullptr;
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// A host whose catalogue holds a few profile rows, counting the reads.
class CatalogueHost : public FakeHost {
public:
    bool profileDims(const QString& id, std::optional<vx::production::CatalogueProfileDims>* row,
                     QString* error) override
    {
        // Reads are counted before the failure is decided, so failed ones count as well. The
        // golden test uses the count to show that a profile is looked up only once.
        ++reads;
        if (failing) {
            *error = QStringLiteral("catalogue locked");
            return false;
        }
        // An unknown profile is not an error: the call succeeds and the row is empty. Only a
        // catalogue that cannot be read returns false and fills in the error. The writer treats
        // the two differently.
        const auto it = rows.constFind(id);
        *row = it == rows.constEnd() ? std::nullopt : std::optional(*it);
        return true;
    }
    QHash<QString, vx::production::CatalogueProfileDims> rows;
    int reads = 0;
    bool failing = false;
};

// The unified format: section sizes from the catalogue, read once per
// profile; the title after its ":"; an empty Dim_in refuses the file.
TEST_F(JobWriters, UnifiedFormatGoldenFileAndCatalogueRows)
{
    CatalogueHost cat;
    // The writer is given this host in place of the fixture's, so it has to point at the same
    // temporary folder for the plans and job paths to agree.
    cat.folder = host.folder;
    // The sums are chosen to fall on halves: 40 + 25.5 = 65.5 becomes 66 and 40 + 24.5 = 64.5
    // becomes 64, so halves go to the even number. One size is stored as text to show that it is
    // read as a number as well.
    cat.rows.insert(QStringLiteral("A1234"), {40, QStringLiteral("25.5")});
    cat.rows.insert(QStringLiteral("B77"), {40, 24.5});
    cat.rows.insert(QStringLiteral("E1"), {QVariant(), 24.5});
    PlanText p;
    p.title = QStringLiteral("Plan: Hall 2");
    p.bars << QStringLiteral("1;A1234(WHITE) Frame;6000;0;1;1;Pieces=1500mm/45/90(12/3/45/1/0/0/0/0/4/0/0);")
           << QStringLiteral("2;B77(01);6000;0;0;1;Pieces=")
           << QStringLiteral("3;A1234(RED);6000;0;1;2;Pieces=700mm/90/90(1/2/3/0/0/0/0/0/0/0/0)(1/2/4/0/0/0/0/0/0/0/0);")
           << QStringLiteral("4;X9 no colour;6000;0;0;1;Pieces=");
    const QString job = jobPath(QStringLiteral("u.txt"));
    cat.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_USF(cat, writePlan(p, QStringLiteral("u.opt"))), JobStatus::Written);
    // Every bar has an S line, with or without pieces, and a paired piece gives one P line from
    // its first group. X9 is not in the catalogue and gets zeros instead of a refusal. The title
    // keeps the blank that follows its colon.
    const QByteArray golden = "C; Hall 2;\r\n"
                              "S;;A1234;WHITE;;66;0;66;\r\n"
                              "P;12/3/45/1/0/0/0/0/4/0/0;1;1500;45;90;;;;\r\n"
                              "S;;B77;01;;64;0;64;\r\n"
                              "S;;A1234;RED;;66;0;66;\r\n"
                              "P;1/2/3/0/0/0/0/0/0/0/0;1;700;90;90;;;;\r\n"
                              "S;;X9;;;0;0;0;\r\n"
                              "\r\n";
    EXPECT_EQ(read(job), golden);
    // Four bars, but A1234 comes twice: A1234, B77 and X9 make three reads. The unknown profile
    // costs a read too.
    EXPECT_EQ(cat.reads, 3);
    EXPECT_EQ(cat.scripted.calls[0].dir, job);
    EXPECT_TRUE(cat.log.isEmpty()) << cat.log.join(u'\n').toStdString();

    // A title without ":" goes whole, its quote included; no bars: still a file.
    PlanText empty;
    const QString emptyJob = jobPath(QStringLiteral("e.txt"));
    cat.scripted.queueText(emptyJob);
    EXPECT_EQ(vx::production::Print_USF(cat, writePlan(empty, QStringLiteral("e.opt"))), JobStatus::Written);
    // Even without bars there is a file with the title line, where the saw formats tested above
    // report NoPieces.
    EXPECT_EQ(read(emptyJob), QByteArray("C;\"Optimization 12;\r\n\r\n"));

    // An empty Dim_in, or a catalogue that cannot be read: logged, no dialog, no file.
    struct Case {
        const char* name;
        QString bar;
        bool failing;
        const char* says;
    } cases[] = {
        {"empty Dim_in", QStringLiteral("1;E1(01);6000;0;0;1;Pieces="), false, "catalogue profile E1: Dim_in or Dim_out is empty"},
        {"locked", QStringLiteral("1;A1234(01);6000;0;0;1;Pieces="), true, "catalogue locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanText bad;
        bad.bars << c.bar;
        // A1234 was read successfully in the first export of this test. That the locked catalogue
        // is noticed now shows that rows are kept only for the length of one export.
        cat.failing = c.failing;
        cat.log.clear();
        cat.scripted.calls.clear();
        EXPECT_EQ(vx::production::Print_USF(cat, writePlan(bad, QStringLiteral("bad.opt"))), JobStatus::Failed);
        ASSERT_EQ(cat.log.size(), 1);
        EXPECT_TRUE(cat.log[0].contains(QLatin1String(c.says))) << cat.log[0].toStdString();
        EXPECT_TRUE(cat.scripted.calls.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("bad.txt"))));
    }
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

TEST(KabanRecipes, String2digitsOverCodePageBytes)
{
    // The function packs two code page bytes into one number, low byte first, and n counts the
    // pairs from 1. "AB" is 65 + 256 * 66 = 16961; the second pair of "ABC" has only the C and
    // gives 67. Pairs beyond the text, and n = 0, give 0. Cyrillic letters count as one byte, so
    // the code page decides the result.
    struct Case {
        int n;
        QString text;
        double word;
    } cases[] = {{1, QStringLiteral("AB"), 16961},   {2, QStringLiteral("ABC"), 67}, {2, QStringLiteral("AB"), 0},
                 {1, QString(), 0},                  {1, QStringLiteral("Я"), 223},  {1, QStringLiteral("Иb"), 200 + 256 * 98},
                 {0, QStringLiteral("AB"), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(vx::production::String2digits(c.n, c.text, QStringLiteral("windows-1251")), c.word)
            << c.n << " " << c.text.toStdString();
}

// How many recipes an export writes, and which of them hold pieces.
TEST(KabanRecipes, RecipeCounts)
{
    // Ten pieces go into one recipe. The number of recipes is pieces / 10 in whole numbers, plus
    // one, plus five empty ones: 23 gives 2 + 1 + 5 = 8. With 20 the third recipe is already empty
    // and the total is still 8. The count stops at 250, where 2461 pieces would have given 252.
    struct Case {
        int pieces;
        int recipes;
    } cases[] = {{23, 8}, {20, 8}, {0, 6}, {2461, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        const PlanBars plan = oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"),
                                     QStringList(c.pieces, QStringLiteral("100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)")));
        QString error;
        const auto recipes = vx::production::kabanRecipes(plan, {}, QDateTime(QDate(2026, 1, 5), QTime(1, 0)),
                                                         QStringLiteral("windows-1251"), &error);
        ASSERT_TRUE(recipes) << error.toStdString();
        ASSERT_EQ(recipes->size(), c.recipes);
        int blocks = 0;
        for (const QString& r : *recipes) {
            const QStringList lines = r.split(QStringLiteral("\r\n"));
            // Five head lines and 600 values, each with a line end, then one more line end.
            // Splitting at the line ends leaves two empty strings at the end, hence the 2.
            ASSERT_EQ(lines.size(), 5 + 600 + 2);
            // A recipe is ten blocks of 60 values, and the first value of a block is the piece's
            // length in tenths. Pieces of 100 mm show as ",1000", so counting those lines counts
            // the blocks in use over all the recipes.
            for (int b = 0; b < 10; ++b)
                blocks += lines[5 + 60 * b] == QLatin1String(",1000") ? 1 : 0;
        }
        EXPECT_EQ(blocks, c.pieces);
    }
}

TEST(KabanRecipes, FieldsAtAndPastTheirWidths)
{
    // These texts are written into a fixed number of words, two characters to a word, so the
    // limits are even: ten characters for the profile and eight for the offer and element numbers.
    const LimitCase cases[] = {
        {"ProfId 10", "ABCDEFGHIJ(1)", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", ""},
        {"ProfId 11", "ABCDEFGHIJK(1)", "6000", "100mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "ProfId \"ABCDEFGHIJK\""},
        {"OffNo 8", "P(1)", "6000", "100mm/90/90(12345678/2/3/1/0/0/0/0/0/0/0)", ""},
        {"OffNo 9", "P(1)", "6000", "100mm/90/90(123456789/2/3/1/0/0/0/0/0/0/0)", "OffNo \"123456789\""},
        {"EleId 8", "P(1)", "6000", "100mm/90/90(1/2/12345678/1/0/0/0/0/0/0/0)", ""},
        {"EleId 9", "P(1)", "6000", "100mm/90/90(1/2/123456789/1/0/0/0/0/0/0/0)", "EleId \"123456789\""},
        {"length 0", "P(1)", "6000", "0mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "length 0 not above 0"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto r = vx::production::kabanRecipes(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}), {},
            QDateTime(QDate(2026, 1, 5), QTime(1, 0)), QStringLiteral("windows-1251"), &error);
        EXPECT_EQ(r.has_value(), *c.refusal == 0) << error.toStdString();
        if (*c.refusal) {
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        }
    }
}

// Through Transmit: RECIP001's 600 values, an offer name in Cyrillic as
// Windows-1251 words.
TEST_F(JobWriters, KabanRecipeFilesThroughTransmit)
{
    PlanText p;
    p.machine = {QStringLiteral("MachineType=13")};
    p.colors = QStringLiteral("[colors];9016=2;");
    p.offers = {QStringLiteral("12=Иванов")};
    p.bars << barLine(1, QStringLiteral("AB12(9016) Frame"), 6000, 100, {piece(1500, 45, 90, 1)});
    ASSERT_TRUE(load(p, QStringLiteral("kb.opt")));
    // The first click has to fail, since the recipe folder is expected to exist and is not created
    // by the writer. It is made by hand before the second click.
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Failed) << "no Receteler folder";
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QLatin1String("The saw file was not written: the recipe folder")));
    EXPECT_TRUE(host.scripted.calls.isEmpty());

    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Optimizations/Receteler"));
    ASSERT_TRUE(QDir().mkpath(folder));
    host.log.clear();
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    // This format has fixed file names in a fixed folder, so there is no save dialog in either
    // case, and no answer is queued.
    EXPECT_TRUE(host.scripted.calls.isEmpty());
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    // One piece still gives six files: the recipe that holds it and the five empty ones behind it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("RECIP001.CSV"), QStringLiteral("RECIP002.CSV"), QStringLiteral("RECIP003.CSV"),
                                  QStringLiteral("RECIP004.CSV"), QStringLiteral("RECIP005.CSV"), QStringLiteral("RECIP006.CSV")}));
    const QByteArray first = read(QDir(folder).filePath(QStringLiteral("RECIP001.CSV")));
    // The date comes from the host and is fixed in these tests, so it can be part of the golden
    // text. The group number is that of the file, in three places.
    QByteArray golden = ":DATE,18.12.2026 08:30:00\r\n:GROUP No.,001\r\n:GROUP NAME,OTO_KES1\r\n:DEVICE,600 \r\nITEM NAME,VALUE\r\n";
    // The block of the one piece. Lengths and the inner length are in tenths, so 1500 mm is 15000,
    // whereas the bar length 6000 stands as it is. Texts are spread over several words in the way
    // String2digits packs them; 16961 is the "AB" that its own test computes.
    const QList<int> block{15000, 45,    90,    1,     14800, 0,     60,    0,     0,     0,     0,     16961, 12849, 0, 0,
                           0,     17952, 24946, 25965, 0,     0,     0,     6000,  0,     58056, 60896, 58094, 0,     0, 0,
                           0,     0,     0,     12849, 0,     0,     0,     14129, 0,     0,     0,     13651, 52,    0, 0,
                           0,     12849, 13103, 13620, 12591, 12087, 13651, 2,     0,     12345, 13873, 0,     0,     0, 0};
    ASSERT_EQ(block.size(), 60);
    for (int v : block)
        golden += "," + QByteArray::number(v) + "\r\n";
    // The other nine blocks are written out as zeros, not left off. The file always carries 600
    // values, so a smaller job overwrites what a larger one would have left in the device.
    for (int k = 60; k < 600; ++k)
        golden += ",0\r\n";
    golden += "\r\n";
    EXPECT_EQ(QString::fromLatin1(first), QString::fromLatin1(golden));
    EXPECT_TRUE(read(QDir(folder).filePath(QStringLiteral("RECIP006.CSV"))).startsWith(":DATE,18.12.2026 08:30:00\r\n:GROUP No.,006\r\n:GROUP NAME,OTO_KES6\r\n"));
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// The Kaban cut list: 28 fields a line, a stock line only after a bar with
// a rest of 1 or more, "*.csv" as the dialog's filter.
TEST_F(JobWriters, KabanCutListGoldenFile)
{
    PlanText p;
    // The first bar has a rest of 250 and the second none, so the golden text shows one bar with a
    // stock line behind it and one without.
    p.bars << barLine(1, QStringLiteral("AB12(9016) Frame"), 6000, 250, {piece(1500, 45, 90, 1)})
           << barLine(2, QStringLiteral("CD3(01)"), 6500, 0, {QStringLiteral("700mm/90/90(7/8/9/3/0/0/0/0/0/1/2)")});
    const QString job = jobPath(QStringLiteral("kc.csv"));
    host.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_Kaban_Mitsubishi2Kabancut(host, writePlan(p, QStringLiteral("kc.opt")),
                                                              managerOptions(13, QStringLiteral("[colors];9016=2;"),
                                                                             QStringLiteral("[offers]1\r\n12=Smith\r\n"))),
              JobStatus::Written);
    // The stock line repeats the bar's fields, has the rest as its length, the word "stock" in
    // place of a label and 1 in the last field, where the lines of pieces have 0.
    const QByteArray golden =
        "AB12;; Frame;60;0;6000;0;12;345;1500;1480;1;45;90;;0;0;0;;2;7;12/345/17/S54;;9016;;;0;0;\r\n"
        "AB12;; Frame;60;0;6000;0;0;0;250;;1;0;0;;0;0;0;;;;stock;;;;;0;1;\r\n"
        "CD3;;;60;0;6500;0;7;8;700;0;1;90;90;;0;0;0;;1;2;7/8/9/S56;;01;;;0;0;\r\n"
        "\r\n";
    EXPECT_EQ(QString::fromLatin1(read(job)), QString::fromLatin1(golden));
    EXPECT_EQ(host.scripted.calls[0].filter, QStringLiteral("*.csv"));
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

#include "production/machine_file.h"

namespace vx::cutting_test {
namespace job_writers_test {

// The Elumatec 555 writer: the Urban job file's records and labels from the
// loaded plan, the label file beside the job file.
class Elumatec555 : public JobWriters {
protected:
    void SetUp() override
    {
        JobWriters::SetUp();
        // Both templates are there by default, so tests of this class get labels unless they
        // change them. The remnant line begins with an R to make it easy to tell from a piece
        // line.
        templates("<ETNO>|<BARCODID>|<PROFID>|<PRLEN>|<A1>/<A2>|<COLORIX>|<LABLE>\r\n", "R<ETNO>|<BARCODID>|<PRLEN>\r\n");
    }

    // Config/etk.etk and Config/etk_offcut.etk; null: no such file.
    void templates(const char* piece, const char* remnant)
    {
        const QDir config(QDir(dir.path()).filePath(QStringLiteral("Config")));
        config.mkpath(QStringLiteral("."));
        for (const auto& [name, text] : {std::pair{"etk.etk", piece}, std::pair{"etk_offcut.etk", remnant}}) {
            // The old file is removed first, since a null text stands for a missing template and
            // an earlier one would still be found. An empty text is something else: it creates an
            // empty file, and the writer treats the two cases differently.
            QFile::remove(config.filePath(QLatin1String(name)));
            if (!text)
                continue;
            QFile f(config.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
    }

    // Two bars of 6000 mm and 800 mm with remnants of 400 mm and 150 mm;
    // the second bar paired.
    static PlanText twoBars()
    {
        // The rests of 400 and 150 lie on either side of the usual limit of 300. The second bar
        // has two groups in its one piece text, so the job has three records.
        PlanText p;
        p.machine = {QStringLiteral("MachineType=9")};
        p.colors = QStringLiteral("[colors];9016=2;");
        p.bars << barLine(1, QStringLiteral("P1(9016) Frame"), 6000, 400,
                          {QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/4/1/7)"),
                           QStringLiteral("850mm/90/90(12/345/18/3/0/0/0/0/0/2/8)")})
               << barLine(2, QStringLiteral("P1(9016) Frame"), 800, 150,
                          {QStringLiteral("700mm/90/45(13/2/5/5/0/0/0/0/0/0/0)(13/2/6/7/0/0/0/0/0/0/0)")}, 2);
        return p;
    }

    // A piece record: the fields after STX that differ, then the constant tail.
    static QByteArray record(const char* bar, const char* piece, const char* a1, const char* a2, const char* label,
                             const char* element)
    {
        // Up to the label there are 49 characters, and the whole record has 127. Only what differs
        // between the pieces of these tests is passed in; the rest is the same for all of them,
        // among it the profile id P1, set to the right in ten places.
        QByteArray r = STX + bar + piece + "0001" + "09000" + a1 + "09000" + a2 + "        P1";
        r += QByteArray(label).rightJustified(14, ' ') + "  01" + "        01" + QByteArray(element).rightJustified(10, ' ');
        r += QByteArray("2").rightJustified(10, ' ') + "   01" + QByteArray(24, '0') + ETX;
        return r;
    }
};

// Transmit for machine type 9 writes the job file and the labels: one
// record per piece text (the paired bar once), the remnant of 400 mm
// labelled with the window's MinStick of 300, the one of 150 mm not.
TEST_F(Elumatec555, GoldenFilesThroughTransmit)
{
    ASSERT_TRUE(load(twoBars(), QStringLiteral("g.opt")));
    // The limit is set after loading. It is given to the writer as an argument with the click, and
    // decides which remnants get a label.
    model->MinStick = 300;
    const QString job = jobPath(QStringLiteral("g.dgx"));
    host.scripted.queueText(job);
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
    // Lengths are in thousandths of a millimetre with seven places and angles in hundredths of a
    // degree with five: 1250 mm is 1250000 and 45 degrees is 04500. As in the Schuco file, only
    // the first record of a bar has the bar length. Offer and element number are joined as
    // "12/17".
    const QByteArray r1 = record("6000000", "1250000", "04500", "04500", "12/345/17/S54", "12/17");
    const QByteArray r2 = record("0000000", "0850000", "09000", "09000", "12/345/18/S56", "12/18");
    const QByteArray r3 = record("0800000", "0700000", "09000", "04500", "13/2/5/S58", "13/5");
    ASSERT_EQ(r1.size(), 127);
    const QByteArray golden = STX + "1" + "0003" + "01234567" + ETX + r1 + r2 + r3 + CRLF;
    ASSERT_EQ(golden.size(), 15 + 3 * 127 + 2);
    EXPECT_EQ(QString::fromLatin1(read(job)), QString::fromLatin1(golden));
    // The remnant's barcode follows the run's three pieces; the counter ends above it.
    const QByteArray labels = "0001|000001658420001|P1|1250|45/45|2|12/345/17/S54\r\n"
                              "0002|000001658420002|P1|850|90/90|2|12/345/18/S56\r\n"
                              "R0002|000001658420004|400\r\n"
                              "0003|000001658420003|P1|700|90/45|2|13/2/5/S58\r\n"
                              "\r\n";
    EXPECT_EQ(QString::fromLatin1(read(jobPath(QStringLiteral("g.etk")))), QString::fromLatin1(labels));
    // The last barcode used is ...004 and the stored counter is ...005. A new run begins above the
    // stored value, so no number is given out twice.
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420005"));
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(host.scripted.calls[0].dir, job);
    EXPECT_TRUE(host.scripted.calls[0].filter.isEmpty());
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();

    // The window's "Optima min stick" of 150 labels the second remnant too,
    // numbered after the first.
    host.settings.insert(QStringLiteral("Optima min stick"), QStringLiteral("150"));
    // The limit is read from the settings when the form loads; the new value would otherwise not
    // be seen. 150 is exactly the second remnant's length, which shows that a remnant equal to the
    // limit is labelled.
    model->formLoad();
    ASSERT_EQ(model->MinStick, 150);
    host.scripted.queueText(job);
    host.scripted.queueMsgBox(vx::ui::vbYes);
    model->Command3_Click();
    EXPECT_EQ(model->lastJobStatus(), JobStatus::Written);
    // The counter began at ...005, so the pieces take 006 to 008, the remnants 009 and 010, and
    // the counter ends at 011.
    EXPECT_TRUE(read(jobPath(QStringLiteral("g.etk")))
                    .endsWith("R0002|000001658420009|400\r\n0003|000001658420008|P1|700|90/45|2|13/2/5/S58\r\n"
                              "R0003|000001658420010|150\r\n\r\n"));
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420011"));
}

// With thousandths in seven places 9999 mm is the longest bar or piece. The bar length has to be a
// whole number, and texts such as "1e20" or "x" are refused as they stand. Angles must not be
// negative in this format. Offer and element share ten places with the slash between them, so
// "12345/6789" just fits.
const LimitCase elumatec555Limits[] = {
    {"length 9999", "P(1)", "6000", "9999mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"length 10000", "P(1)", "6000", "10000mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "piece length 10000 mm"},
    {"bar 9999", "P(1)", "9999", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"bar 10000", "P(1)", "10000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"10000\""},
    {"bar 1e20", "P(1)", "1e20", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"1e20\""},
    {"bar decimals", "P(1)", "6000.5", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"6000.5\""},
    {"bar no number", "P(1)", "x", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "bar length \"x\""},
    {"angle 999", "P(1)", "6000", "100mm/999/999(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"angle 1000", "P(1)", "6000", "100mm/90/1000(1/1/1/0/0/0/0/0/0/0/0)", "angle 1000"},
    {"angle -1", "P(1)", "6000", "100mm/-1/90(1/1/1/0/0/0/0/0/0/0/0)", "angle -1"},
    {"profile id 10", "ABCDEFGHIJ(1) Frame", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", ""},
    {"profile id 11", "ABCDEFGHIJK(1)", "6000", "100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "profile id \"ABCDEFGHIJK\""},
    {"offer and element 10", "P(1)", "6000", "100mm/90/90(12345/1/6789/1/0/0/0/0/0/0/0)", ""},
    {"offer and element 11", "P(1)", "6000", "100mm/90/90(123456/1/6789/1/0/0/0/0/0/0/0)",
     "offer and element \"123456/6789\""},
    {"label cut at 14", "P(1)", "6000", "100mm/90/90(123456/12345/1/1/0/0/0/0/0/0/0)", ""},
    {"length 0", "P(1)", "6000", "0mm/90/90(1/1/1/0/0/0/0/0/0/0/0)", "length 0 not above 0"},
    {"no angle", "P(1)", "6000", "100mm/90(1/1/1/0/0/0/0/0/0/0/0)", "not both given"},
    {"bad angle", "P(1)", "6000", "100mm/x/90(1/1/1/0/0/0/0/0/0/0/0)", "not both given"},
    {"parse error", "P(1)", "6000", "100mm/90/90(1//3/0/0/0/0/0/0/0/0)", "piece 1"},
};

TEST(JobWriterLimits, Elumatec555FieldsAtAndPastTheirWidths)
{
    for (const LimitCase& c : elumatec555Limits) {
        SCOPED_TRACE(c.name);
        QString error;
        // The templates are left empty, so a row that passes has a job but no labels. That keeps
        // this table about the widths of the job record alone.
        const auto job = vx::production::elumatec555Job(
            oneBar(QLatin1String(c.profile), QLatin1String(c.stick), {QLatin1String(c.piece)}), {}, 300,
            managerOptions(9, QString(), QString()), &error);
        if (*c.refusal == 0) {
            ASSERT_TRUE(job.has_value()) << error.toStdString();
            EXPECT_EQ(job->job.size(), 15 + 127);
            EXPECT_TRUE(job->labels.isEmpty());
        } else {
            EXPECT_FALSE(job.has_value());
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String("bar 1 (line 6), piece 1"))) << error.toStdString();
        }
    }
    // The label keeps its first 14 characters.
    QString error;
    const auto cut = vx::production::elumatec555Job(
        oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"), {QStringLiteral("100mm/90/90(123456/12345/1/1/0/0/0/0/0/0/0)")}), {},
        300, managerOptions(9, QString(), QString()), &error);
    ASSERT_TRUE(cut) << error.toStdString();
    // The head has 15 characters and the label starts 49 into the record. Unlike the fields in the
    // table, the label is cut and never a reason to refuse.
    EXPECT_EQ(cut->job.mid(15 + 49, 14), QStringLiteral("123456/12345/1"));

    // A remnant beyond any counter refuses the file instead of wrapping.
    PlanBars rest = oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"), {QStringLiteral("100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)")});
    // The rest is checked even though no label templates are given, so a plan with an impossible
    // remnant fails whether or not labels are wanted.
    rest.bars[0].fields[3] = QStringLiteral("1e20");
    EXPECT_FALSE(vx::production::elumatec555Job(rest, {}, 300, {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("bar 1 (line 6), piece 1: remnant length \"1e20\""))) << error.toStdString();

    // The piece count's four places.
    for (int n : {9999, 10000}) {
        SCOPED_TRACE(n);
        const auto job = vx::production::elumatec555Job(
            oneBar(QStringLiteral("P(1)"), QStringLiteral("6000"), QStringList(n, QStringLiteral("100mm/90/90(1/1/1/0/0/0/0/0/0/0/0)"))),
            {}, 300, {}, &error);
        EXPECT_EQ(job.has_value(), n == 9999);
        if (job) {
            // STX, the constant 1 and the four places of the count. At 9999 the count is full, and
            // the job's size shows that all the records are there.
            EXPECT_EQ(job->job.mid(0, 6), QString(QChar(2)) + QStringLiteral("19999"));
            EXPECT_EQ(job->job.size(), 15 + 9999 * 127);
        } else {
            EXPECT_TRUE(error.contains(QLatin1String("10000 pieces"))) << error.toStdString();
        }
    }
}

TEST(JobWriterNames, Elumatec555LabelFileTakesEtkForTheExtension)
{
    // Only the last extension of the file name is exchanged, whatever it is. A dot in a folder's
    // name does not count, and neither does the leading dot of a name like ".dgx", which gets
    // ".etk" added instead.
    struct Case {
        const char* job;
        const char* labels;
    } cases[] = {
        {"/p/plan.dgx", "/p/plan.etk"},   {"/p/plan", "/p/plan.etk"},         {"/p/job.dat", "/p/job.etk"},
        {"/p/a.b.DGX", "/p/a.b.etk"},     {"/p.d/plan", "/p.d/plan.etk"},     {"/p/.dgx", "/p/.dgx.etk"},
        {"C:\\p.d\\job.dat", "C:\\p.d\\job.etk"}, {"plan", "plan.etk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::production::elumatec555LabelPath(QLatin1String(c.job)), QLatin1String(c.labels)) << c.job;
}

// Tags are replaced in their table's order over the text so far: a value
// bringing in a later tag (or completing one) has it replaced, an earlier
// tag or another letter case stays.
TEST(Elumatec555Labels, TagsInTheirOrder)
{
    // In the first row <LABLE> brings in <POSITIONIX>, which comes later in the order and becomes
    // 3. In the second it brings in <ETNO>, whose turn has passed, and it stays. "<A<CAR>>" turns
    // into "<A1>" once the 1 is filled in, and then into 45. A different order of the tags would
    // change these results.
    struct Case {
        const char* piece;
        const char* lable;
        const char* label;
    } cases[] = {
        {"<LABLE>|<ETNO>", "<POSITIONIX>", "3|0007"},
        {"<LABLE>", "<ETNO><Position>", "<ETNO><Position>"},
        {"<PO<LABLE>ON>|<LABLE>", "SITI", "Bottom|SITI"},
        {"<<ETNO>>|<COLORIX><CAR", "x", "<0007>|2<CAR"},
        {"no tags", "x", "no tags"},
        {"<ETNO>|<LABLE>|<A1>/<A2>|<ETNO>", "1/2/3", "0007|1/2/3|45/90|0007"},
        {"<A<CAR>>|<ETNO>", "x", "45|0007"},
        {"a>b<ETNO>", "x", "a>b0007"},
    };
    vx::common::Cut_Piece p;
    p.Position = QStringLiteral("Bottom");
    p.PositionIx = 3;
    p.ColorIx = QStringLiteral("2");
    p.A1 = 45;
    p.A2 = 90;
    p.Car = 1;
    for (const Case& c : cases) {
        vx::production::LabelTemplates t;
        t.piece = QLatin1String(c.piece);
        p.Lable = QLatin1String(c.lable);
        // 7 is the piece number, which a label shows in four places as 0007; 15 is the barcode,
        // which none of these templates uses.
        EXPECT_EQ(vx::production::FillPieceLabel(t, p, 7, 15), QLatin1String(c.label)) << c.piece;
    }
}

// The chosen name decides both files: without an extension the job file
// takes it as it is; a name ending in ".etk" would be its own label file.
TEST_F(Elumatec555, ChosenNamesGiveTheLabelFileBesideTheJob)
{
    const QString plan = writePlan(twoBars(), QStringLiteral("n.opt"));
    host.scripted.queueText(jobPath(QStringLiteral("plan")));
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, managerOptions(9, QString(), QString())),
              JobStatus::Written);
    EXPECT_TRUE(read(jobPath(QStringLiteral("plan"))).startsWith(QByteArray(STX + "10003")));
    EXPECT_TRUE(read(jobPath(QStringLiteral("plan.etk"))).startsWith("0001|"));
    // For a name without an extension, replacing its last three letters would turn "plan" into
    // "petk". The label path must add to the name instead.
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("petk"))));

    // Without the setting the counter starts anew at its first value, so the checks below can tell
    // exactly whether a run has moved it on.
    host.settings.clear();
    host.scripted.queueText(jobPath(QStringLiteral("same.ETK")));
    // "same.ETK" would have "same.etk" as its label file, and the two differ only in letter case.
    // Where the file system ignores case the labels would replace the job, so the name is refused
    // and neither file may appear.
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Failed);
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QLatin1String("The saw file was not written: the label file"))) << host.log[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("same.ETK"))));
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("same.etk"))));
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420000"));

    // Cancel writes nothing and leaves the counter.
    host.scripted.queueCancel();
    // The counter is stored only with a finished job. After the refusal and after the cancel it
    // still has its first value, so no numbers are lost to runs that gave no labels.
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Cancelled);
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420000"));
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("n.dgx"))));
}

// The templates decide the labels: none without the piece template (the
// counter not even read), a refusal without the remnant template, only
// remnant labels with an empty piece template.
TEST_F(Elumatec555, LabelTemplatesAndTheCounter)
{
    const QString plan = writePlan(twoBars(), QStringLiteral("t.opt"));
    const QString job = jobPath(QStringLiteral("t.dgx"));
    const QString labels = jobPath(QStringLiteral("t.etk"));

    // Without a piece template there are no labels at all, even though the remnant template
    // exists. The job is still written, and the counter's setting is not created.
    templates(nullptr, "R");
    host.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Written);
    EXPECT_EQ(read(job).size(), 15 + 3 * 127 + 2);
    EXPECT_FALSE(QFileInfo::exists(labels));
    EXPECT_FALSE(host.settings.contains(QStringLiteral("BARcodeID")));

    QFile::remove(job);
    templates("<ETNO>", nullptr);
    // With a piece template the remnant template is needed as well. The refusal comes before the
    // dialog: the one call counted below is from the run before.
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Failed);
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QLatin1String("The saw file was not written: "))) << host.log[0].toStdString();
    EXPECT_TRUE(host.log[0].contains(QLatin1String("etk_offcut.etk"))) << host.log[0].toStdString();
    EXPECT_EQ(host.scripted.calls.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(job));

    // An empty piece template counts as present. The three pieces use up 101 to 103 without
    // printing anything, so the remnant has 104 and the counter ends at 105.
    templates("", "R<ETNO>|<BARCODID>\r\n");
    host.settings.insert(QStringLiteral("BARcodeID"), QStringLiteral("100"));
    host.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Written);
    EXPECT_EQ(read(labels), QByteArray("R0002|000000000000104\r\n\r\n"));
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("105"));

    // A plan without pieces: no dialog, no file; the counter is created.
    host.settings.clear();
    host.scripted.calls.clear();
    templates("<ETNO>", "R");
    PlanText empty = twoBars();
    // The bar consists of rest only. A remnant alone is not a job, so it gets no label, but the
    // counter has been read by then and is stored with its first value.
    empty.bars = {barLine(1, QStringLiteral("P1(9016)"), 6000, 6000, {})};
    EXPECT_EQ(vx::production::Print_Elumatec555(host, writePlan(empty, QStringLiteral("e.opt")), 300, {}),
              JobStatus::NoPieces);
    EXPECT_TRUE(host.scripted.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("e.dgx"))));
    EXPECT_FALSE(QFileInfo::exists(jobPath(QStringLiteral("e.etk"))));
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420000"));
}

// A run that writes no labels takes the earlier run's label file away with
// the job it replaces: its labels belong to another job.
TEST_F(Elumatec555, ARunWithoutLabelsLeavesNoEarlierLabelFile)
{
    const QString plan = writePlan(twoBars(), QStringLiteral("s.opt"));
    const QString job = jobPath(QStringLiteral("s.dgx"));
    const QString labels = jobPath(QStringLiteral("s.etk"));
    host.scripted.queueText(job);
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Written);
    ASSERT_TRUE(read(labels).startsWith("0001|"));
    const QByteArray firstJob = read(job);
    {
        // The second run would write the same bytes as the first. Putting other content in between
        // makes the later comparison prove that the job file was really written again.
        QFile f(job);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old job");
    }

    templates(nullptr, "R");
    host.scripted.queueText(job);
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Written);
    EXPECT_EQ(read(job), firstJob);
    EXPECT_FALSE(QFileInfo::exists(labels));
    // The listing of the whole folder also shows that no temporary file was left behind.
    EXPECT_EQ(QDir(QDir(dir.path()).filePath(QStringLiteral("Optimizations"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("s.dgx"), QStringLiteral("s.opt")}));
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

// Both files go to temporary names and are renamed together: a failure at
// any step keeps the previous pair whole.
TEST_F(Elumatec555, AFailedWriteKeepsThePreviousPair)
{
    const QString plan = writePlan(twoBars(), QStringLiteral("w.opt"));
    const QString job = jobPath(QStringLiteral("w.dgx"));
    const QString labels = jobPath(QStringLiteral("w.etk"));
    for (const auto& [path, text] : {std::pair{job, "old job"}, std::pair{labels, "old labels"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const QDir folder(QDir(dir.path()).filePath(QStringLiteral("Optimizations")));
    // The list of names taken before the failures lets each round check that no temporary file
    // remains, which the contents of the two known files would not reveal.
    const QStringList before = folder.entryList(QDir::Files);
    // Two writes, then two renames.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        host.log.clear();
        host.scripted.queueText(job);
        host.scripted.queueMsgBox(vx::ui::vbYes);
        // Makes the given step of the file work fail. It is set after the plan has been written
        // and switched off directly after the call, so that it cannot hit anything else.
        vx::production::testing::failNthMachineFileStep(step);
        EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Failed);
        vx::production::testing::failNthMachineFileStep(0);
        EXPECT_EQ(host.log.size(), 1);
        EXPECT_EQ(read(job), QByteArray("old job"));
        EXPECT_EQ(read(labels), QByteArray("old labels"));
        EXPECT_EQ(folder.entryList(QDir::Files), before);
    }
    // With the failure switched off the same call succeeds, so the four failed runs left nothing
    // that stands in the way of the next.
    host.scripted.queueText(job);
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_EQ(vx::production::Print_Elumatec555(host, plan, 300, {}), JobStatus::Written);
    EXPECT_EQ(read(job).size(), 15 + 3 * 127 + 2);
    EXPECT_TRUE(read(labels).startsWith("0001|"));
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// A piece text that is not whole (cut off, or an info group short of its
// eleven numbers) refuses every writer's file, naming bar and piece and
// what is missing; the same piece written whole goes through.
TEST_F(JobWriters, EveryWriterRefusesAPieceTextThatIsNotWhole)
{
    using Build = std::function<bool(const PlanBars&, QString*)>;
    const QDateTime now(QDate(2026, 1, 5), QTime(1, 0));
    // The builders have different parameters, so each is wrapped into one form: bars in, success
    // out, message through the pointer. A new writer needs one more row here to come under the
    // same rule.
    const struct Writer {
        const char* name;
        Build build;
    } writers[] = {
        {"Schuco", [&](const PlanBars& p, QString* e) { return vx::production::schucoText(p, now, e).has_value(); }},
        {"Elumatec E550", [](const PlanBars& p, QString* e) { return vx::production::elumatecE550Text(p, e).has_value(); }},
        {"Kombimatec", [](const PlanBars& p, QString* e) { return vx::production::kombimatecText(p, e).has_value(); }},
        {"unified format",
         [](const PlanBars& p, QString* e) {
             // The unified format asks for a profile's section size. A fixed answer stands in for
             // the catalogue, so only the piece text can cause a refusal.
             return vx::production::unifiedFormatText(p, [](const QString&, QString*) { return std::optional<qint64>(66); }, e)
                 .has_value();
         }},
        {"Dovir", [](const PlanBars& p, QString* e) { return vx::production::dovirText(p, 0, managerOptions(3, {}, {}), e).has_value(); }},
        {"Dovir Siemens TT405",
         [](const PlanBars& p, QString* e) { return vx::production::siemensTt405Cells(p, managerOptions(10, {}, {}), e).has_value(); }},
        {"Elumatec 555",
         [](const PlanBars& p, QString* e) {
             return vx::production::elumatec555Job(p, {}, 300, managerOptions(9, {}, {}), e).has_value();
         }},
        {"Kaban recipes",
         [&](const PlanBars& p, QString* e) {
             return vx::production::kabanRecipes(p, managerOptions(13, {}, {}), now, QStringLiteral("windows-1251"), e)
                 .has_value();
         }},
        {"Kaban cut list",
         [](const PlanBars& p, QString* e) { return vx::production::kabanCutList(p, managerOptions(13, {}, {}), e).has_value(); }},
        {"Libra", [](const PlanBars& p, QString* e) { return vx::production::libraText(p, managerOptions(7, {}, {}), e).has_value(); }},
        {"V2K2", [](const PlanBars& p, QString* e) { return vx::production::v2k2Text(p, managerOptions(8, {}, {}), e).has_value(); }},
        {"OMRM", [](const PlanBars& p, QString* e) { return vx::production::omrmText(p, managerOptions(11, {}, {}), e).has_value(); }},
    };
    // A whole piece comes first, so the faulty one is number 2. The message must point to it, and
    // the good piece before it must not save the file.
    const QString first = QStringLiteral("500mm/90/90(12/3/7/1/0/0/0/0/0/0/0)");
    const struct Text {
        const char* text;
        const char* missing;
    } texts[] = {
        {"800mm/90/90(12/3", "the info group is cut off"},
        {"800mm/90/90(12/3/7)", "the info group has 3 of its 11 numbers"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        QString error;
        // The whole text is tried first. If a writer refused this plan for some other reason, the
        // refusals below would prove nothing.
        EXPECT_TRUE(w.build(oneBar(QStringLiteral("1234(W)"), QStringLiteral("6000"),
                                   {first, QStringLiteral("800mm/90/90(12/3/7/1/0/0/0/0/0/0/0)")}),
                            &error))
            << error.toStdString();
        for (const Text& t : texts) {
            SCOPED_TRACE(t.text);
            error.clear();
            EXPECT_FALSE(w.build(oneBar(QStringLiteral("1234(W)"), QStringLiteral("6000"), {first, QLatin1String(t.text)}),
                                 &error));
            EXPECT_TRUE(error.contains(QLatin1String("bar 1 (line 6), piece 2: ") + QLatin1String(t.missing)))
                << error.toStdString();
        }
    }

    // Through Transmit the refusal is logged before the save dialog: nothing is asked or written.
    for (int type : {5, 11}) {
        for (const Text& t : texts) {
            SCOPED_TRACE(t.text);
            PlanText p;
            p.machine = {QStringLiteral("MachineType=%1").arg(type)};
            p.bars << barLine(1, QStringLiteral("1234(9016)"), 6000, 0, {first, QLatin1String(t.text)});
            ASSERT_TRUE(load(p, QStringLiteral("w%1.opt").arg(type)));
            host.log.clear();
            host.scripted.calls.clear();
            model->Command3_Click();
            EXPECT_EQ(model->lastJobStatus(), JobStatus::Failed);
            ASSERT_EQ(host.log.size(), 1);
            EXPECT_TRUE(host.log[0].contains(QLatin1String("bar 1 (line 6), piece 2: ") + QLatin1String(t.missing)))
                << host.log[0].toStdString();
            EXPECT_TRUE(host.scripted.calls.isEmpty());
        }
    }
    // After all the clicks only the two plans are in the folder. The names are sorted as text, so
    // w11 comes before w5.
    EXPECT_EQ(QDir(QDir(dir.path()).filePath(QStringLiteral("Optimizations"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("w11.opt"), QStringLiteral("w5.opt")}));
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

namespace vx::cutting_test {
namespace job_writers_test {

// The recipes of one export are one job in Receteler: 23 pieces make
// RECIP001..008 (three with pieces), one piece RECIP001..006.
class KabanRecipeSets : public JobWriters {
protected:
    void SetUp() override
    {
        JobWriters::SetUp();
        folder = QDir(QDir(dir.path()).filePath(QStringLiteral("Optimizations/Receteler")));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        // Files of the folder the writer does not name so.
        for (const char* name : {"RECIP7.CSV", "RECIP0007.CSV", "RECIP000.CSV", "RECIP007.CSV.bak", "XRECIP007.CSV",
                                 "RECIP007.txt", "notes.txt"}) {
            QFile f(folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        // A folder with the name of a recipe. It matches by name but is no file, and removing
        // outdated recipes must pass it by.
        ASSERT_TRUE(folder.mkdir(QStringLiteral("RECIP009.CSV")));
        others = contents();
    }
    void TearDown() override
    {
        // The two switches are not part of the fixture object and would stay on after a test that
        // ends early, so they are turned off here for the tests that follow.
        vx::production::testing::failNthMachineFileStep(0);
        vx::production::testing::abandonAtMachineFileStep(0, {});
    }

    JobStatus run(int pieces, int length)
    {
        PlanText p;
        p.machine = {QStringLiteral("MachineType=13")};
        // All the pieces are alike and in one bar. The length alone then tells which export a
        // recipe belongs to, and this is what the tests use to recognise a mixed set.
        p.bars << barLine(1, QStringLiteral("AB12(9016) Frame"), 6000, 100, QStringList(pieces, piece(length, 90, 90)));
        return vx::production::Print_Kaban_Mitsubishi(host, writePlan(p, QStringLiteral("kb.opt")),
                                                      managerOptions(13, p.colors, {}));
    }

    // Every file of the folder, hidden ones too, with its bytes.
    QMap<QString, QByteArray> contents() const
    {
        QMap<QString, QByteArray> out;
        // Hidden files are included so that a leftover of an interrupted export is seen even if
        // its name would keep it out of a normal listing.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            out.insert(name, read(folder.filePath(name)));
        return out;
    }

    // The recipes as "RECIP001.CSV 001 15000 15000": name, group number
    // and the length item of each piece block that holds a piece.
    QStringList recipes() const
    {
        QStringList out;
        for (const QString& name : folder.entryList({QStringLiteral("RECIP???.CSV")}, QDir::Files, QDir::Name)) {
            // RECIP000.CSV fits the pattern as well but belongs to the files put there by SetUp,
            // so what was there before is skipped.
            if (others.contains(name))
                continue;
            const QStringList lines = QString::fromLatin1(read(folder.filePath(name))).split(QStringLiteral("\r\n"));
            // The second line is ":GROUP No.,001", and the part behind the comma is kept. The
            // number inside the file can then be compared with the one in its name.
            QString r = name + u' ' + lines.value(1).section(u',', 1);
            for (int b = 0; b < 10; ++b)
                if (lines.value(5 + 60 * b) != QLatin1String(",0"))
                    r += u' ' + lines.value(5 + 60 * b).mid(1);
            out << r;
        }
        return out;
    }

    // The recipes of an export of pieces of length.
    static QStringList expected(int pieces, int length)
    {
        // The same rule that the RecipeCounts test checks: 23 pieces give 3 recipes with room for
        // pieces and 5 empty ones. The upper bound of 250 is left out, as the exports here stay
        // far below it.
        const int withPieces = pieces / 10 + 1;
        QStringList out;
        for (int n = 1; n <= withPieces + 5; ++n) {
            QString r = QStringLiteral("RECIP%1.CSV %1").arg(n, 3, 10, QLatin1Char('0'));
            // The k-th piece of recipe n is piece (n - 1) * 10 + k of the export. For 23 pieces
            // the third recipe stops after three values, and those from the fourth on have only
            // name and number.
            for (int k = 0; k < 10 && (n - 1) * 10 + k < pieces; ++k)
                r += u' ' + QString::number(length * 10);
            out << r;
        }
        return out;
    }

    QDir folder;
    QMap<QString, QByteArray> others;
};

TEST_F(KabanRecipeSets, AShorterExportLeavesOnlyItsOwnRecipes)
{
    // The first export fills RECIP001 to 008. The second needs only six, so 007 and 008 would
    // remain with old pieces if they were not removed.
    ASSERT_EQ(run(23, 1500), JobStatus::Written);
    ASSERT_EQ(recipes(), expected(23, 1500));
    ASSERT_EQ(run(1, 700), JobStatus::Written);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
    EXPECT_EQ(recipes(), expected(1, 700));
    // Nothing else of the folder was touched, and nothing was left beside it.
    QMap<QString, QByteArray> rest = contents();
    // Taking the current recipes out of the full listing has to leave exactly what SetUp recorded,
    // byte for byte. A temporary file would be one entry too many.
    for (const QString& r : recipes())
        rest.remove(r.section(u' ', 0, 0));
    EXPECT_EQ(rest, others);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("RECIP009.CSV"))).isDir());
}

// Six writes, two removals (RECIP007, RECIP008) and six renames: a failure
// at any of them keeps the earlier export whole.
TEST_F(KabanRecipeSets, AFailedExportKeepsTheEarlierRecipes)
{
    ASSERT_EQ(run(23, 1500), JobStatus::Written);
    const QMap<QString, QByteArray> before = contents();
    // The steps are counted through: 6 + 2 + 6 = 14. If the writer's sequence of file operations
    // changes, this number has to follow, or some steps go untested.
    for (int step = 1; step <= 14; ++step) {
        SCOPED_TRACE(step);
        host.log.clear();
        vx::production::testing::failNthMachineFileStep(step);
        EXPECT_EQ(run(1, 700), JobStatus::Failed);
        vx::production::testing::failNthMachineFileStep(0);
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QLatin1String("The saw file was not written: "))) << host.log[0].toStdString();
        // All the files are compared, not just the recipes, so both a half-undone rename and a
        // forgotten temporary file would be noticed.
        EXPECT_EQ(contents(), before);
    }
    ASSERT_EQ(run(1, 700), JobStatus::Written);
    EXPECT_EQ(recipes(), expected(1, 700));
}

// An export killed at any step: a saw finds the earlier recipes or none
// (RECIP001 is missing until the set is whole), and the next export
// completes what is left before it writes its own and takes away the
// recipes it does not write, those of the completed set too.
TEST_F(KabanRecipeSets, AKilledExportIsNeverMixedAndTheNextOneEndsClean)
{
    const struct Case {
        // Piece counts of the export already there and of the one cut short, and the number of
        // file steps the latter takes. The longer export has nothing to remove, so it has 8 writes
        // and 8 renames.
        int earlier, killed, steps;
    } cases[] = {
        {23, 1, 6 + 2 + 6},  // a shorter export: writes, removals, renames
        {1, 23, 8 + 8},      // a longer one: its RECIP007 and 008 come with it
    };
    const QString ended = vx::test::goneOwnerMark();
    for (const Case& c : cases) {
        for (int step = 1; step <= c.steps; ++step) {
            SCOPED_TRACE(::testing::Message() << c.earlier << " then " << c.killed << " pieces, step " << step);
            // Each step starts from the folder as SetUp left it. Without this the remains of the
            // step before would become part of the next one's starting point.
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
                if (!others.contains(name))
                    ASSERT_TRUE(folder.remove(name));
            ASSERT_EQ(run(c.earlier, 1500), JobStatus::Written);
            // Unlike the failure switch, this one stops the work at the given step without any
            // tidying up, as a killed program would. The folder is therefore left in the middle of
            // the exchange.
            vx::production::testing::abandonAtMachineFileStep(step, ended);
            EXPECT_EQ(run(c.killed, 700), JobStatus::Failed);
            vx::production::testing::abandonAtMachineFileStep(0, {});
            // RECIP001 is the sign that a set may be used. If it is there, the earlier export must
            // be complete; if it is not, the state in between is allowed and only the next export
            // is judged.
            if (QFileInfo::exists(folder.filePath(QStringLiteral("RECIP001.CSV")))) {
                EXPECT_EQ(recipes(), expected(c.earlier, 1500));
            }
            host.log.clear();
            // The third export has a length and a piece count of its own, so none of its recipes
            // can be mistaken for one of the two before.
            ASSERT_EQ(run(2, 800), JobStatus::Written);
            EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
            EXPECT_EQ(recipes(), expected(2, 800));
            // Two pieces make six recipes. The count covers hidden files too, so whatever the
            // stopped export had left behind must be gone by now.
            EXPECT_EQ(contents().size(), others.size() + 6) << contents().keys().join(u' ').toStdString();
        }
    }
}

}  // namespace job_writers_test
}  // namespace vx::cutting_test

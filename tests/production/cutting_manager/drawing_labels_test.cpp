/*
 * Checks how a bar of the plan is drawn and labelled, without a screen or a printer.
 * RecordingTarget and RecordingPrinter keep what DrawRoth and PrintPieceLabels put out, and the
 * tests compare positions, colours and lines with worked values. The bars are built as text by
 * entry(), and labelRun() wraps them with the settings of a print run. The last tests go through
 * the model's print command and the conversion between text and recipe words.
 */
#include "cutting_fixture.h"

#include "drawing/draw_target.h"
#include "production/cutting_manager/bar_drawing.h"
#include "production/cutting_manager/cutting_manager_window.h"
#include "production/cutting_manager/cut_labels.h"
#include "platform/vb/vb_number.h"

using namespace vx::production;
using vx::drawing::RecordingTarget;
using Kind = vx::drawing::RecordingTarget::Primitive::Kind;

namespace vx::cutting_test {
namespace {

// Gathers lines in current until endJob moves them to jobs, so one job is one label.
class RecordingPrinter : public LabelPrinter {
public:
    struct Job {
        QString font;
        double size = 0;
        QStringList lines;  // bold lines start with "*"
    };
    void setFont(const QString& name, double size) override
    {
        current.font = name;
        current.size = size;
    }
    void setBold(bool on) override { bold = on; }
    void printLine(const QString& line) override { current.lines << (bold ? u'*' + line : line); }
    bool endJob(QString* error) override
    {
        // refuseAfter is the number of jobs accepted before the refusal: 1 takes the first and
        // refuses the second, and -1 never refuses. A refused label stays in current and does not
        // show up in jobs.
        if (refuseAfter >= 0 && jobs.size() >= refuseAfter) {
            *error = QStringLiteral("paper out");
            return false;
        }
        jobs << current;
        current = Job();
        return true;
    }
    QList<Job> jobs;
    Job current;
    bool bold = false;
    int refuseAfter = -1;
};

BarDrawInput drawInput(const QString& entry)
{
    BarDrawInput in;
    in.entry = entry;
    // The name is longer than a caption shows: label1 keeps its first 20 characters, "1234(9016)
    // Frame pro".
    in.profile = QStringLiteral("1234(9016) Frame profile long name");
    in.restText = QStringLiteral("Rest: ");
    in.pieceOptions.variant = vx::common::PieceTextVariant::CuttingManager;
    for (int side = 1; side <= 8; ++side)
        in.pieceOptions.sideNames << QStringLiteral("S%1").arg(side);
    return in;
}

QString entry(int rest, const QStringList& pieces, int pairing = 1)
{
    // The fields are bar number, length, rest, piece count and pairing, then the pieces, each
    // closed by a semicolon. The rest is an int here, so a test with decimals has to write its
    // entry by hand.
    QString e = QStringLiteral("7; 6000;  %1;  %2;  %3;  Pieces=").arg(rest).arg(pieces.size()).arg(pairing);
    for (const QString& p : pieces)
        e += p + QStringLiteral(";    ");
    return e;
}

TEST(BarDrawing, PiecesAnglesRestAndTheMarkedPiece)
{
    RecordingTarget p1, p2;
    BarDrawState st;
    // The marked piece is given counting from 1. The drawing is 6000 wide for a bar of 6000, so
    // the positions below read as lengths along the bar.
    ASSERT_TRUE(DrawRoth(drawInput(entry(301, {piece(1200, 45, 90), piece(800, 90, 45)})), 2, p1, p2, st));
    EXPECT_EQ(st.label2, QStringLiteral("N:7"));
    EXPECT_EQ(st.CurBarNo, 7);
    EXPECT_EQ(st.CurPieceIx, 2);
    EXPECT_EQ(st.label1, QStringLiteral("1234(9016) Frame pro = 6000 mm"));
    EXPECT_EQ(st.label4, QStringLiteral("Rest: 301 mm"));
    EXPECT_EQ(st.text3, QStringLiteral("12/345/17/S1/2/7"));
    EXPECT_EQ(p1.size().width(), 6000);

    const auto lines = p1.of(Kind::Line);
    // Each piece takes four lines, so piece 1 has 0 to 3 and piece 2 has 4 to 7.
    ASSERT_EQ(lines.size(), 8);
    // piece 1: slanted left end (45), upright right end (90), black, width 2
    EXPECT_EQ((std::array{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}), (std::array{0.0, 200.0, 200.0, 15.0}));
    EXPECT_EQ((std::array{lines[2].x1, lines[2].x2}), (std::array{1195.0, 1195.0}));
    EXPECT_EQ(lines[0].colour, vx::drawing::kBlack);
    EXPECT_EQ(lines[0].width, 2);
    // piece 2 after the 5-twip gap: marked red, width 3, slanted right end
    EXPECT_EQ(lines[4].x1, 1205.0);
    EXPECT_EQ(lines[4].x2, 1205.0);
    // Piece 2 ends at 1200 + 800 = 2000, and its 45 degree end slants back by 200 to 1800.
    EXPECT_EQ((std::array{lines[6].x1, lines[6].x2}), (std::array{2000.0, 1800.0}));
    EXPECT_EQ(lines[4].colour, vx::drawing::kRed);
    EXPECT_EQ(lines[4].width, 3);

    const auto rest = p1.of(Kind::Text);
    ASSERT_EQ(rest.size(), 1);
    EXPECT_EQ(rest[0].text, QStringLiteral("301"));
    // The rest is written 400 before the end of the bar, at 5600. It appears because 301 lies
    // above 300; a rest of exactly 300 gets no text.
    EXPECT_EQ(rest[0].x1, 6000 - 400);
    const auto texts = p2.of(Kind::Text);
    ASSERT_EQ(texts.size(), 4);  // two lengths, the marked piece's two angles
    EXPECT_EQ(texts[0].text, QStringLiteral("1200"));
    EXPECT_EQ(texts[0].x1, 600 - 200);
    EXPECT_EQ(texts[2].text, QStringLiteral("90"));
    EXPECT_EQ(texts[2].y1, 450);
    EXPECT_EQ(texts[3].text, QStringLiteral("45"));
    EXPECT_EQ(texts[3].x1, 1205 + 800 - 200);
}

TEST(BarDrawing, EdgeCases)
{
    RecordingTarget p1, p2;
    BarDrawState st;
    // rest 300: no rest mark; paired captions
    ASSERT_TRUE(DrawRoth(drawInput(entry(300, {piece(1200, 45, 90)}, 2)), 0, p1, p2, st));
    EXPECT_TRUE(p1.of(Kind::Text).empty());
    // Piece 0 was asked for, and the state comes back with piece 1.
    EXPECT_EQ(st.CurPieceIx, 1);
    EXPECT_EQ(st.label1, QStringLiteral("1234(9016) Frame pro = 2 x 6000 mm"));
    EXPECT_EQ(st.label4, QStringLiteral("Rest: 2 x 300 mm"));
    // a long piece with an upright right end: its angle right-aligned
    ASSERT_TRUE(DrawRoth(drawInput(entry(0, {piece(1200, 45, 90)})), 1, p1, p2, st));
    EXPECT_EQ(p2.of(Kind::Text)[2].x1, 1200 - 300);
    // an entry without "Pieces=" keeps the drawing as it was
    const auto before = p1.items.size();
    EXPECT_FALSE(DrawRoth(drawInput(QStringLiteral("7; 6000;  0;  1;  1")), 1, p1, p2, st));
    EXPECT_EQ(p1.items.size(), before);
    EXPECT_EQ(st.CurBarNo, 7);

    const QString pieces = QStringLiteral("1200mm/45/90(1);800mm/90/90(2);junk;500mm/90/90(3)");
    struct Hit {
        double x;
        int piece;
    };
    // A piece owns its right end but not its left: 1200 is still piece 1, 1200.5 is piece 2, and 0
    // hits nothing. The unreadable part takes up no length and no number, so the 500 behind it is
    // piece 3 and ends at 2500.
    for (const Hit h : {Hit{0, 0}, Hit{1, 1}, Hit{1200, 1}, Hit{1200.5, 2}, Hit{2000, 2}, Hit{2001, 3}, Hit{2501, 0}})
        EXPECT_EQ(pieceAt(pieces, h.x), h.piece) << h.x;
}

LabelRun labelRun(const QStringList& bars)
{
    LabelRun r;
    r.bars = bars;
    r.profile = QStringLiteral("1234(9016) Frame");
    // An offcut gets its label from this length on: 300 is labelled, 299 is not.
    r.minStick = 300;
    r.fontName = QStringLiteral("Zelmar");
    r.fontSize = QStringLiteral("14");
    r.pieceOptions.variant = vx::common::PieceTextVariant::CuttingManager;
    // The offer number in the piece's group is looked up here: 12 gives the "Smith" on the label.
    r.pieceOptions.offersText = QStringLiteral("[offers]1\r\n12=Smith\r\n");
    // Stands in for the text table, so a label shows which text number was asked for: side 3 comes
    // out as T48, side 5 as T50.
    r.text = [](int n) { return QStringLiteral("T%1").arg(n); };
    return r;
}

TEST(PieceLabels, LabelsOffcutsAndPairs)
{
    RecordingPrinter printer;
    EXPECT_EQ(PrintPieceLabels(labelRun({}), printer).labels, 0);

    auto run = labelRun({entry(299, {piece(1200, 45, 90, 3, QStringLiteral("0/0/0/2/5/2/7"))}),
                         entry(300, {piece(800, 90, 90, 0, QStringLiteral("0/0/0/1/4/1/1"))})});
    // A line holds a piece's numbers, a length in metres and a name. 0.5 becomes "500 mm". The
    // second line differs in the third number and the third line in the side, so neither may
    // appear on the first label; the last has too few fields.
    run.hardwareLines = {QStringLiteral("12/345/17/3|0.5|Handle"), QStringLiteral("12/345/99|1|Other"),
                         QStringLiteral("12/345/17/9|2|Wrong side"), QStringLiteral("12/345/17")};
    QStringList log;
    run.log = [&](const QString& l) { log << l; };
    const LabelResult r = PrintPieceLabels(run, printer);
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(printer.jobs.size(), 3);  // two pieces, one offcut (299 gets none)
    EXPECT_EQ(printer.jobs[0].font, QStringLiteral("Zelmar"));
    EXPECT_EQ(printer.jobs[0].size, 14);
    EXPECT_EQ(printer.jobs[0].lines,
              (QStringList{QStringLiteral("  1234(9016) Frame"), QStringLiteral("*  1200 mm  45/90   No:7"),
                           QStringLiteral("  T41  2 / 7"), QStringLiteral("  12/345/17/T48/W  T40(2)"),
                           QStringLiteral("  Smith"), QStringLiteral("  500 mm - Handle")}));
    // side 0: three numbers, the first hardware line matched on them; a short line skipped
    EXPECT_EQ(printer.jobs[1].lines[3], QStringLiteral("  12/345/17/F  T40"));
    EXPECT_EQ(printer.jobs[1].lines.size(), 6);
    EXPECT_EQ(printer.jobs[1].lines[5], QStringLiteral("  500 mm - Handle"));
    EXPECT_EQ(printer.jobs[2].lines, (QStringList{QString(), QStringLiteral("  1234(9016) Frame"), QStringLiteral("*  300 mm ")}));
    // The short line is reported once for the whole run, although two pieces were compared with
    // the list.
    EXPECT_EQ(r.skippedHardware, QStringList{QStringLiteral("12/345/17")});
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("fewer than three fields")));

    // a paired bar of three pieces: six piece labels, two offcuts
    RecordingPrinter paired;
    const QString pair = QStringLiteral("(12/345/18/5/0/0/0/0/0/0/0)");
    PrintPieceLabels(labelRun({entry(500, {piece(1000, 45, 45) + pair, piece(900, 45, 45) + pair, piece(800, 45, 45) + pair}, 2)}),
                     paired);
    ASSERT_EQ(paired.jobs.size(), 8);
    // A piece and its twin are printed one after the other, so jobs 0 and 1 are both the 1000
    // piece. The twin takes its label from the second group, hence 18 and side 5 in job 3.
    EXPECT_EQ(paired.jobs[1].lines[1], QStringLiteral("*  1000 mm  45/45   No:7"));
    EXPECT_EQ(paired.jobs[1].lines[3], QStringLiteral("  12/345/18/T50  "));
    EXPECT_EQ(paired.jobs[5].lines[1], QStringLiteral("*  800 mm  45/45   No:7"));
    EXPECT_EQ(paired.jobs[7].lines[2], QStringLiteral("*  500 mm "));

    // a printer refusing a job ends the printing, logged
    RecordingPrinter refusing;
    refusing.refuseAfter = 1;
    auto run2 = labelRun({entry(500, {piece(1000, 45, 45), piece(900, 45, 45)})});
    log.clear();
    run2.log = [&](const QString& l) { log << l; };
    EXPECT_FALSE(PrintPieceLabels(run2, refusing).complete);
    // The first label is out and stays counted. Printing ends at the refusal, so neither further
    // pieces nor the offcut follow.
    EXPECT_EQ(refusing.jobs.size(), 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("Printing the piece labels failed: the printer refused the label: paper out")});
}

// The offcut's length keeps its decimals, written with the system's
// separator whichever one the plan used.
TEST(PieceLabels, AnOffcutLengthWithDecimalsTakesTheSystemsSeparator)
{
    // The override is global. The destructor takes it back even when a failed ASSERT leaves the
    // test early, so later tests see the system's own separator again.
    struct Restore {
        ~Restore() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } restore;
    const struct {
        QChar system;
        const char* rest;
        const char* line;
    } cases[] = {{u',', "580,5", "*  580,5 mm "}, {u',', "580.5", "*  580,5 mm "}, {u'.', "580,5", "*  580.5 mm "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        vx::vb::setDecimalSeparatorOverride(c.system);
        RecordingPrinter printer;
        const QString bar = QStringLiteral("7; 6000;  %1;  1;  1;  Pieces=").arg(QLatin1String(c.rest)) + piece(1273, 45, 45) +
                            QStringLiteral(";  ");
        PrintPieceLabels(labelRun({bar}), printer);
        ASSERT_EQ(printer.jobs.size(), 2);
        // Job 0 is the piece and job 1 the offcut. value(2) gives an empty string when the label
        // is too short, so the check fails without reading past the list.
        EXPECT_EQ(printer.jobs[1].lines.value(2), QLatin1String(c.line));
    }
}

// The label font size is read with either decimal separator: the
// administration program stores it as its locale writes it.
TEST(PieceLabels, TheFontSizeTakesEitherSeparator)
{
    struct Restore {
        ~Restore() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } restore;
    for (const QChar system : {u',', u'.'}) {
        vx::vb::setDecimalSeparatorOverride(system);
        for (const char* size : {"10,5", "10.5"}) {
            SCOPED_TRACE(std::string(size) + " on a system of " + char(system.unicode()));
            RecordingPrinter printer;
            auto run = labelRun({entry(0, {piece(1273, 45, 45)})});
            run.fontSize = QLatin1String(size);
            EXPECT_TRUE(PrintPieceLabels(run, printer).complete);
            ASSERT_EQ(printer.jobs.size(), 1);
            EXPECT_EQ(printer.jobs[0].size, 10.5);
        }
    }
    RecordingPrinter printer;
    auto run = labelRun({entry(0, {piece(1273, 45, 45)})});
    // With both separators in one text it is no number at all. The run is refused before the first
    // label, not printed in some other size.
    run.fontSize = QStringLiteral("10,5.1");
    EXPECT_FALSE(PrintPieceLabels(run, printer).complete);
    EXPECT_TRUE(printer.jobs.isEmpty());
}

using LabelCommandTest = CuttingFixture;

TEST_F(LabelCommandTest, AllRodsAsksByRodsPrintsTheSelectedBar)
{
    PlanText p;
    p.profiles = {QStringLiteral("1234(9016) Frame")};
    p.bars = {barLine(1, p.profiles[0], 6000, 100, {piece(1000, 45, 45)}), barLine(2, p.profiles[0], 6000, 100, {piece(900, 45, 45)}),
              barLine(3, p.profiles[0], 6000, 100, {piece(800, 45, 45)})};
    ASSERT_TRUE(load(p));
    model->formLoad();
    // Index 1 is the second of three bars, which lets the test tell "this bar only" from "from
    // this bar on".
    ASSERT_TRUE(model->selectBar(1));
    RecordingPrinter printer;
    // Type 1 prints the selected bar without asking, and the choice is stored as Print_method.
    model->printType = 1;
    EXPECT_TRUE(model->Command1_Click(printer));
    EXPECT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(host.scripted.calls.isEmpty());
    EXPECT_EQ(host.settings.value(QStringLiteral("Print_method")).toInt(), 1);

    printer.jobs.clear();
    model->printType = 0;
    host.scripted.queueMsgBox(vx::ui::vbNo);
    EXPECT_TRUE(model->Command1_Click(printer));
    // No to the question about all bars leaves bars 2 and 3, one label each. The selection moves
    // along and ends on the last bar, index 2.
    EXPECT_EQ(printer.jobs.size(), 2);  // from the selected bar on
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].prompt, QStringLiteral("T%1:10").arg(QLatin1String(kCutingManager)));
    EXPECT_EQ(model->barIndex(), 2);
}

TEST(CodeConverter, Up2downAndDown2up)
{
    const QString cp = QStringLiteral("windows-1251");
    // Two characters share one word, the first in the low byte: 65 + 66 * 256 = 16961. A word of 0
    // closes the list, also after an odd last character, which stands alone as 67.
    EXPECT_EQ(CutingManager::up2down(QStringLiteral("AB"), cp), QStringLiteral(" 16961, 0,"));
    EXPECT_EQ(CutingManager::up2down(QStringLiteral("ABC"), cp), QStringLiteral(" 16961, 67, 0,"));
    // the characters' codes in the code page, as the recipe words take them
    EXPECT_EQ(CutingManager::up2down(QStringLiteral("Бв"), cp), QStringLiteral(" 58049, 0,"));
    // Each word gives two characters, low byte first, and a zero high byte is kept as a character.
    // So 65 and 66 do not join into "AB" but come back with a zero after each letter.
    EXPECT_EQ(CutingManager::down2up(QStringLiteral("65,66"), cp, nullptr), QString(QStringLiteral("A") + QChar(0) + u'B' + QChar(0)));
    EXPECT_EQ(CutingManager::down2up(QStringLiteral("16961"), cp, nullptr), QStringLiteral("AB"));
    // A word holds 0 to 65535. One bad number refuses the whole list, even when those before it
    // are good, as in "65,70000".
    for (const char* bad : {"65536", "-1", "65,70000"}) {
        QString error;
        EXPECT_FALSE(CutingManager::down2up(QLatin1String(bad), cp, &error).has_value()) << bad;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Digits: "))) << error.toStdString();
    }
}

}  // namespace
}  // namespace vx::cutting_test

/*
 * Checks how plan text becomes data and what the manager model does with it short of a serial run.
 * The first tests feed single piece texts to parsePieceText and compare the fields, the error and
 * the gap it returns. The PlanTest cases write whole plan files, load them through the model and
 * look at the parsed plan, the bar lists, captions, settings and log. A load either replaces the
 * plan or leaves the earlier one in place with a line in the log, and several tests depend on
 * that. The last test compares the machine names with their caption forms.
 */
#include "cutting_fixture.h"

#include "common/cut_list_text.h"
#include "production/cutting_manager/writers/job_file.h"

#include <algorithm>

using namespace vx::production;
using vx::common::PieceTextOptions;
using vx::common::PieceTextVariant;
using vx::common::parsePieceText;

namespace vx::cutting_test {
namespace {

// The manager variant takes its side names from the options. There are eight, S1 to S8, so
// position 9 has none, which ShortBadAndEmptyTexts makes use of.
PieceTextOptions managerOptions(int machineType, const QString& colors = {}, const QString& offers = {})
{
    PieceTextOptions o;
    o.variant = PieceTextVariant::CuttingManager;
    o.machineType = machineType;
    o.colorsText = colors;
    o.offersText = offers;
    for (int side = 1; side <= 8; ++side)
        o.sideNames << QStringLiteral("S%1").arg(side);
    return o;
}

TEST(PieceTextParser, VariantsAsTable)
{
    // The first bracket holds the piece's eleven numbers, read in this order into OffNo, ModNo,
    // EleId, PositionIx, Gasket, BrotherSize, OpenIx, HandlePos, FrameType, Car and Cell. The
    // second belongs to the paired piece and is passed on as text, brackets included.
    const QString text = QStringLiteral("1250mm/45/90(12/345/17/1/2/1480/3/1/5/2/7)(12/345/18/5/0/0/0/0/0/0/0)");
    PieceTextOptions optimisation;
    optimisation.variant = PieceTextVariant::Optimisation;
    struct Case {
        const char* name;
        PieceTextOptions options;
        int mode;
        const char* position;
        const char* lable;
        QString pairInfo;
        int positionMachine, operation;
    };
    PieceTextOptions opt3 = optimisation;
    opt3.machineType = 3;
    PieceTextOptions opt11 = optimisation;
    opt11.machineType = 11;
    const QString pair = QStringLiteral("(12/345/18/5/0/0/0/0/0/0/0)");
    // The rows differ in three respects. The variant decides whether position 1 is S1 or Left,
    // mode 1 drops the pair text in the manager variant, and the machine type decides whether the
    // codes 4 and 2 are set. Type 11 has the codes in the manager variant but not in the
    // optimisation one.
    const Case cases[] = {
        {"manager, Dovir, single", managerOptions(3), 1, "S1", "12/345/17/S1", "", 4, 2},
        {"manager, type 11 has Dovir codes", managerOptions(11), 2, "S1", "12/345/17/S1", pair, 4, 2},
        {"manager, type 1 has none", managerOptions(1), 2, "S1", "12/345/17/S1", pair, 0, 0},
        {"optimisation, type 3", opt3, 2, "Left", "12/345/17/Left", pair, 4, 2},
        {"optimisation, type 11 has none", opt11, 2, "Left", "12/345/17/Left", pair, 0, 0},
        {"common: pair text whatever the mode", PieceTextOptions{}, 0, "Left", "12/345/17/Left", pair, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = parsePieceText(text, QStringLiteral("1234(9016)"), c.mode, c.options);
        EXPECT_TRUE(r.error.isEmpty());
        // The values read straight from the text are the same for each row and are written out
        // here; the last six checks take theirs from the table. ProfId and Color come from the
        // profile code 1234(9016), not from the piece text.
        const auto& p = r.piece;
        EXPECT_EQ(p.PrLen, 1250);
        EXPECT_EQ(p.A1, 45);
        EXPECT_EQ(p.A2, 90);
        EXPECT_EQ(p.OffNo, 12);
        EXPECT_EQ(p.ModNo, 345);
        EXPECT_EQ(p.EleId, 17);
        EXPECT_EQ(p.PositionIx, 1);
        EXPECT_EQ(p.Gasket, 2);
        EXPECT_EQ(p.BrotherSize, 1480);
        EXPECT_EQ(p.OpenIx, 3);
        EXPECT_EQ(p.HandlePos, 1);
        EXPECT_EQ(p.FrameType, 5);
        EXPECT_EQ(p.Car, 2);
        EXPECT_EQ(p.Cell, 7);
        EXPECT_EQ(p.ProfId, QStringLiteral("1234"));
        EXPECT_EQ(p.Color, QStringLiteral("9016"));
        EXPECT_EQ(p.Position, QLatin1String(c.position));
        EXPECT_EQ(p.Lable, QLatin1String(c.lable));
        EXPECT_EQ(p.PairInfo, c.pairInfo);
        EXPECT_EQ(p.PairInfo2, c.pairInfo);
        EXPECT_EQ(p.PositionMachine, c.positionMachine);
        EXPECT_EQ(p.Operation, c.operation);
    }
}

TEST(PieceTextParser, ColoursAndOffersOfThePlan)
{
    const QString offers = QStringLiteral("[offers]2\r\n12=Smith & Co\r\n7=Jones\r\n");
    struct Case {
        const char* colors;
        const char* code;
        const char* type;
        const char* str;
        const char* ix;
    };
    // The bracket of the profile code splits at the slash into type and string, and the type is
    // looked up in the colour list. The index is the leading number of the value, so "7 mixed"
    // gives 7 and "white" gives 0. An empty value stays empty, and a type that is not listed, or
    // no colour at all, gives 1.
    const Case cases[] = {
        {"[colors];RAL=7 mixed;", "1234(RAL/9016)", "RAL", "9016", "7"},
        {"[colors];RAL=;", "1234(RAL/9016)", "RAL", "9016", ""},
        {"[colors];DB=3;", "1234(RAL/9016)", "RAL", "9016", "1"},
        {"[colors];9016=white;", "1234(9016)", "9016", "", "0"},
        {"[colors];9016=2;", "1234", "", "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors);
        const auto r = parsePieceText(QStringLiteral("800mm/90/90(12/1/2/3/0/0/0/0/0/0/0)"), QLatin1String(c.code), 0,
                                      managerOptions(1, QLatin1String(c.colors), offers));
        EXPECT_EQ(r.piece.ColorType, QLatin1String(c.type));
        EXPECT_EQ(r.piece.ColorStr, QLatin1String(c.str));
        EXPECT_EQ(r.piece.ColorIx, QLatin1String(c.ix));
        EXPECT_EQ(r.piece.OfferName, QStringLiteral("Smith & Co"));
    }
    // the indexed names answer as the search does, the first line of an id winning
    const QString tricky = QStringLiteral("[offers]3\r\n12=Smith=Jr\r\n120=Other\r\n12=Later\r\n");
    // Both sets of options describe the same offers, one with the prepared index and one without,
    // so the parser has to find the same name either way.
    auto indexed = managerOptions(1, {}, tricky);
    indexed.offerNames = vx::common::indexOfferNames(tricky);
    // 1 and 2 are not in the list but are parts of 12 and 120. A search that matched part of an id
    // would answer differently from the index.
    for (int id : {12, 120, 1, 2}) {
        const QString t = QStringLiteral("800mm/90/90(%1/1/2/3/0/0/0/0/0/0/0)").arg(id);
        EXPECT_EQ(parsePieceText(t, QString(), 0, indexed).piece.OfferName,
                  parsePieceText(t, QString(), 0, managerOptions(1, {}, tricky)).piece.OfferName) << id;
    }
    // The name starts after the first equals sign and may contain another one.
    EXPECT_EQ(indexed.offerNames->value(QStringLiteral("12")), QStringLiteral("Smith=Jr"));
    // no offers text: no name
    EXPECT_EQ(parsePieceText(QStringLiteral("800mm/90/90(12/1/2/3/0/0/0/0/0/0/0)"), QString(), 0, managerOptions(1)).piece.OfferName,
              QString());
}

TEST(PieceTextParser, ShortBadAndEmptyTexts)
{
    const auto o = managerOptions(3);
    // An empty text is no error. The piece stays untouched, so even the profile code passed along
    // does not appear in it.
    const auto empty = parsePieceText(QString(), QStringLiteral("1234(9016)"), 0, o);
    EXPECT_TRUE(empty.error.isEmpty());
    EXPECT_EQ(empty.piece.ProfCode, QString());

    // The mm marks the length. Without it the angles and the bracket are not used either, which is
    // why the label is 0/0/0 although the bracket starts with 1/2.
    const auto noMm = parsePieceText(QStringLiteral("1250/45/90(1/2/3)"), QString(), 0, o);
    EXPECT_EQ(noMm.piece.PrLen, 0);
    EXPECT_EQ(noMm.piece.A1, 0);
    EXPECT_EQ(noMm.piece.Lable, QStringLiteral("0/0/0"));

    // A short group is still read: 12 and 345 go to the first two fields, and 17, the last number,
    // lands in HandlePos and not in EleId. That is reported in gap while error stays empty, so a
    // caller that needs all eleven numbers has to look at both.
    const auto few = parsePieceText(QStringLiteral("1000mm/90/90(12/345/17)"), QString(), 0, o);
    EXPECT_EQ(few.piece.OffNo, 12);
    EXPECT_EQ(few.piece.ModNo, 345);
    EXPECT_EQ(few.piece.EleId, 0);
    EXPECT_EQ(few.piece.HandlePos, 17);
    EXPECT_EQ(few.piece.Cell, 0);
    EXPECT_EQ(few.gap, QStringLiteral("the info group has 3 of its 11 numbers"));
    EXPECT_TRUE(few.error.isEmpty());

    // a cut-off info group is read as none, and said so
    const auto cut = parsePieceText(QStringLiteral("800mm/90/90(12/3"), QString(), 0, o);
    EXPECT_EQ(cut.piece.PrLen, 800);
    EXPECT_EQ(cut.piece.Info, QString());
    EXPECT_EQ(cut.piece.Lable, QStringLiteral("0/0/0"));
    EXPECT_TRUE(cut.error.isEmpty());
    EXPECT_TRUE(cut.gap.startsWith(QStringLiteral("the info group is cut off")));

    // The empty second field stops the reading. What was read before it stays, here the length,
    // the angles, OffNo and the raw Info text, but the label is left empty.
    const auto bad = parsePieceText(QStringLiteral("800mm/90/90(12//17/1/0/0/0/0/0/0/0)"), QString(), 0, o);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_EQ(bad.piece.PrLen, 800);
    EXPECT_EQ(bad.piece.A2, 90);
    EXPECT_EQ(bad.piece.OffNo, 12);
    EXPECT_EQ(bad.piece.Info, QStringLiteral("12//17/1/0/0/0/0/0/0/0"));
    EXPECT_EQ(bad.piece.Lable, QString());
    // The first 21 characters are the fixed part up to the dash; the cause behind it is not
    // compared.
    EXPECT_EQ(vx::common::pieceTextErrorLine(bad.error).left(21), QStringLiteral("Error  LoadPieces:  -"));

    // A position without a name is no error. The label then ends after the third number, with no
    // slash behind it.
    const auto side9 = parsePieceText(QStringLiteral("800mm/90/90(12/1/2/9/0/0/0/0/0/0/0)"), QString(), 0, o);
    EXPECT_EQ(side9.piece.Position, QString());
    EXPECT_EQ(side9.piece.Lable, QStringLiteral("12/1/2"));
}

using PlanTest = CuttingFixture;

TEST_F(PlanTest, LoadsProfilesBarsAndMachineLines)
{
    // Bars 2 and 3 share a profile, so the bar's place in that profile's list differs from its
    // number in the plan.
    PlanText p;
    p.bars = {barLine(1, QStringLiteral("1234(9016) Frame"), 6000, 50, {piece(1200, 45, 45)}),
              barLine(2, QStringLiteral("5678(9016)"), 6000, 300, {piece(800, 90, 90)}),
              barLine(3, QStringLiteral("5678(9016)"), 6000, 120, {piece(900, 90, 45), piece(900, 90, 45), piece(1000, 45, 45), piece(700, 90, 90)})};
    // MachineType stands here twice and the later line counts: the record below has 3, not 12.
    p.machine = {QStringLiteral("MachineType=12"), QStringLiteral("MachineType=3"), QString(),
                 QStringLiteral("PortString=9600,n,8,1"), QStringLiteral("PortN=2")};
    p.hardware = {QStringLiteral("12/345/17/1|0.5|Handle")};
    ASSERT_TRUE(load(p));
    const auto& plan = *model->plan();
    EXPECT_EQ(plan.machine, (MachineRec{3, 0, 0, 2, QStringLiteral("9600,n,8,1")}));
    EXPECT_EQ(plan.title, QStringLiteral("Optimization 12"));
    EXPECT_EQ(plan.profiles, (QStringList{QStringLiteral("1234(9016) Frame"), QStringLiteral("5678(9016)")}));
    EXPECT_EQ(plan.StatPrStr, QStringLiteral("1234(9016); 2 x 6000"));
    EXPECT_EQ(plan.HardwareLines, QStringList{QStringLiteral("12/345/17/1|0.5|Handle")});
    EXPECT_TRUE(plan.OffersText.startsWith(QStringLiteral("[offers]1\r\n12=Smith\r\n")));
    EXPECT_FALSE(plan.OffersText.contains(QStringLiteral("\r\n\"\r\n")));
    EXPECT_EQ(plan.ColorsText, QStringLiteral("[colors];9016=white;"));

    // Index 1 is 5678(9016), which holds bars 2 and 3, so the entry at index 1 of the list is bar
    // 3.
    ASSERT_TRUE(model->selectProfile(1));
    ASSERT_EQ(model->bars().size(), 2);
    // The entry leaves out the profile, which the selection already fixes, and pads its numbers
    // with blanks. splitBarEntry has to read through that padding to get 3, 6000, 120, 4 and 1
    // back.
    EXPECT_TRUE(model->bars()[1].startsWith(QStringLiteral("3; 6000;  120;  4;  1;  Pieces=900mm/90/45(")));
    const BarEntry bar = splitBarEntry(model->bars()[1]);
    EXPECT_EQ(bar.barNo(), 3);
    EXPECT_EQ(bar.stick(), 6000);
    EXPECT_EQ(bar.rest(), 120);
    EXPECT_EQ(bar.pieceCount(), 4);
    EXPECT_EQ(bar.pairing(), 1);
    EXPECT_EQ(bar.pieceTexts.size(), 4);

    model->setMyName(QStringLiteral("plan.opt"));
    EXPECT_EQ(model->caption(), QStringLiteral("T%1:1(plan.opt) > DOVIR").arg(QLatin1String(kCutingManager)));
}

TEST_F(PlanTest, CaptionsEmptyBlocksAndColoursClearedPerPlan)
{
    PlanText withColours;
    // Type 7 has no name for the caption, so only the closing bracket and a blank follow the file
    // name. Transmit is enabled for it all the same.
    withColours.machine = {QStringLiteral("MachineType=7")};
    ASSERT_TRUE(load(withColours, QStringLiteral("a.opt")));
    model->setMyName(QStringLiteral("a.opt"));
    EXPECT_EQ(model->caption(), QStringLiteral("T%1:1(a.opt) ").arg(QLatin1String(kCutingManager)));
    EXPECT_FALSE(model->transmitEnabled() == false);

    PlanText bare;
    bare.colors = QString();
    bare.offers.clear();
    bare.machine = {QStringLiteral("MachineType=0")};
    PlanText noOffers = bare;
    QString t = bare.text();
    // Taking the heading out leaves a plan with no offers block at all, which is a different case
    // from a block with a count of 0. The changed text has to be written by hand, as load() takes
    // a PlanText.
    t.replace(QStringLiteral("[offers]0\r\n"), QString());
    QFile f(QDir(dir.path()).filePath(QStringLiteral("Optimizations/b.opt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(t.toLatin1());
    f.close();
    model->FileLoaded = f.fileName();
    ASSERT_TRUE(model->LoadProfList());
    // a plan without colours does not keep the last plan's
    EXPECT_EQ(model->plan()->ColorsText, QString());
    EXPECT_EQ(model->plan()->OffersText, QString());
    EXPECT_TRUE(model->plan()->HardwareLines.isEmpty());
    // Type 0 switches Transmit off, although the plan itself has loaded.
    EXPECT_FALSE(model->transmitEnabled());
}

TEST_F(PlanTest, BadPlansNameFileAndLineAndChangeNothing)
{
    PlanText good;
    good.bars = {barLine(1, QStringLiteral("1234(9016) Frame"), 6000, 50, {piece(1200, 45, 45)})};
    // A good plan has to be in place first, so that each failed load has something it could
    // damage.
    ASSERT_TRUE(load(good, QStringLiteral("good.opt")));
    const QString goodPath = model->FileLoaded;

    struct Case {
        const char* name;
        std::function<void(PlanText&)> spoil;
        const char* expect;
    };
    const Case cases[] = {
        {"count beyond the file", [](PlanText& p) { p.barCount = QStringLiteral("40"); }, "line 5: the bar count 40 goes beyond"},
        {"count no number", [](PlanText& p) { p.barCount = QStringLiteral("x"); }, "line 5: the bar count \"x\" is no number"},
        {"short bar line", [](PlanText& p) { p.bars[0] = QStringLiteral("1;1234(9016) Frame;6000;Pieces=1200mm/45/45(1)"); }, "line 6: a short bar line"},
        {"machine type out of range", [](PlanText& p) { p.machine = {QStringLiteral("MachineType=70000")}; }, "MachineType= out of range"},
        {"machine type no number", [](PlanText& p) { p.machine = {QStringLiteral("MachineType=DOVIR")}; }, "MachineType= \"DOVIR\" is no number"},
        {"port no number", [](PlanText& p) { p.machine = {QStringLiteral("MachineType=1"), QStringLiteral("PortN=COM2")}; }, "PortN= \"COM2\" is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy, so the damage of one does not reach the next.
        PlanText bad = good;
        c.spoil(bad);
        host.log.clear();
        EXPECT_FALSE(load(bad, QStringLiteral("bad.opt")));
        ASSERT_EQ(host.log.size(), 1);
        EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Error(LoadProfList): - plan ")));
        EXPECT_TRUE(host.log[0].contains(QStringLiteral("bad.opt"))) << host.log[0].toStdString();
        EXPECT_TRUE(host.log[0].contains(QLatin1String(c.expect))) << host.log[0].toStdString();
        // The fixture pointed FileLoaded at the bad file. The failed load has to set it back, or
        // the name would no longer belong to the plan still held in memory.
        EXPECT_EQ(model->FileLoaded, goodPath);
        EXPECT_EQ(model->plan()->FileLoaded, goodPath);
        EXPECT_EQ(model->bars().size(), 1);
    }
    host.log.clear();
    // A file that cannot be read fails like a bad one, with a single log line that names it.
    model->FileLoaded = QDir(dir.path()).filePath(QStringLiteral("missing.opt"));
    EXPECT_FALSE(model->LoadProfList());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("missing.opt cannot be read")));
}

// The bar count covers that many lines after the head, and an empty line
// among them is no bar; the lines after them are read for the colours,
// offers and hardware. The bars are the bar lines, as the job writers and
// the plan document read them, so every reader lists the same bars.
TEST_F(PlanTest, TheBarCountCoversLinesAndEmptyOnesAreNoBars)
{
    const QString b1 = barLine(1, QStringLiteral("5678(9016)"), 6000, 300, {piece(800, 90, 90)});
    const QString b2 = barLine(2, QStringLiteral("1234(9016) Frame"), 6000, 50, {piece(1200, 45, 45)});
    const QString b3 = barLine(3, QStringLiteral("5678(9016)"), 6000, 120, {piece(900, 90, 45)});
    // In the rows with three lines, a count of 4 also takes in the empty line that follows the
    // bars. A count of 5 reaches the colour line, which is neither empty nor a bar, and the plan
    // is refused.
    struct Case {
        const char* name;
        QStringList bars;
        const char* count;
        QList<int> barNumbers;  // of both profiles, in plan order; none: refused
    } cases[] = {
        {"the count covers an empty line", {b1, QString(), b2}, "3", {1, 2}},
        {"the count covers the bar lines and empty ones", {b1, QString(), b2, QString(), QString(), b3}, "6", {1, 2, 3}},
        {"a bar line after the counted lines is still a bar", {b1, QString(), b2, QString(), QString(), b3}, "3", {1, 2, 3}},
        {"the counted lines end on an empty line", {b1, QString(), b2}, "4", {1, 2}},
        {"the count reaches the colour line", {b1, QString(), b2}, "5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanText p;
        p.bars = c.bars;
        p.barCount = QLatin1String(c.count);
        p.hardware = {QStringLiteral("12/345/17/1|0.5|Handle")};
        host.log.clear();
        const bool opened = load(p, QStringLiteral("gap.opt"));
        if (c.barNumbers.isEmpty()) {
            EXPECT_FALSE(opened);
            ASSERT_EQ(host.log.size(), 1);
            EXPECT_TRUE(host.log[0].contains(QStringLiteral("a short bar line"))) << host.log[0].toStdString();
            continue;
        }
        // last() needs a list with something in it, hence the check for an empty log before the
        // message is built.
        ASSERT_TRUE(opened) << (host.log.isEmpty() ? std::string() : host.log.last().toStdString());
        // barCount keeps the number from the file, which counts lines: the first row has 3 here
        // and two bars.
        EXPECT_EQ(model->plan()->barCount, QString::fromLatin1(c.count).toInt());
        EXPECT_EQ(model->plan()->HardwareLines, QStringList{QStringLiteral("12/345/17/1|0.5|Handle")});
        EXPECT_EQ(model->plan()->ColorsText, QStringLiteral("[colors];9016=white;"));
        // OffersText runs from its heading to the end of the file, so it includes the hardware and
        // machine lines. HardwareLines holds the hardware entry again, without its HRD| mark.
        EXPECT_EQ(model->plan()->OffersText, QStringLiteral("[offers]1\r\n12=Smith\r\n[Hardware]1\r\n"
                                                            "HRD|12/345/17/1|0.5|Handle\r\n\r\n\r\nMachineType=1\r\n"));
        QList<int> listed;
        for (int profile : {0, 1}) {
            ASSERT_TRUE(model->selectProfile(profile));
            for (const QString& entry : model->bars())
                listed << splitBarEntry(entry).barNo();
        }
        // The bars are gathered one profile at a time. With three bars, 1 and 3 come from one
        // profile and 2 from the other, so they are sorted before the comparison. The list of the
        // job writers below is not sorted, since it has to be in plan order already.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.barNumbers);
        // The job writers read the same bars.
        QString error;
        const auto read = readPlanBars(model->FileLoaded, host.codePage(), 6, &error);
        ASSERT_TRUE(read) << error.toStdString();
        QList<int> written;
        for (const PlanBarLine& bar : read->bars)
            written << bar.field(0).toInt();
        EXPECT_EQ(written, c.barNumbers);
    }
}

TEST_F(PlanTest, OpeningWithoutAPlanLoadsTheLastOneOrNothing)
{
    // no plan and no "LastOptimisation": nothing is loaded, and the load ends
    model->formLoad();
    EXPECT_FALSE(model->plan().has_value());
    EXPECT_TRUE(host.log.isEmpty());
    // The default minimum stick is stored even though no plan was opened.
    EXPECT_EQ(host.settings.value(QStringLiteral("Optima min stick")).toString(), QStringLiteral("300"));

    PlanText p;
    p.machine = {QStringLiteral("MachineType=5")};
    const QString path = writePlan(p, QStringLiteral("last.opt"));
    // A second model starts without a plan but shares the host, so it sees the setting added
    // below.
    auto second = std::make_unique<CuttingManagerModel>(host);
    host.settings.insert(QStringLiteral("LastOptimisation"), path);
    second->formLoad();
    ASSERT_TRUE(second->plan().has_value());
    // setMyName is not called in this test: formLoad takes the name last.opt from the path in the
    // settings.
    EXPECT_EQ(second->caption(), QStringLiteral("T%1:1(last.opt) > SCHUCO PDG - CUT").arg(QLatin1String(kCutingManager)));
    EXPECT_TRUE(second->transmitEnabled());
}

TEST_F(PlanTest, OmronTypePlansKeepThePortKeysWithTheirDefaults)
{
    struct Case {
        int type;
        bool kept;
    };
    for (const Case c : {Case{1, true}, Case{8, true}, Case{3, false}, Case{111, false}, Case{5, false}}) {
        SCOPED_TRACE(c.type);
        // Both keys are removed before each load. Otherwise the values stored for type 1 would
        // still be there when type 3 is checked.
        host.settings.remove(QStringLiteral("PortN"));
        host.settings.remove(QStringLiteral("PortString"));
        PlanText p;
        p.machine = {QStringLiteral("MachineType=%1").arg(c.type)};
        ASSERT_TRUE(load(p));
        EXPECT_EQ(host.settings.value(QStringLiteral("PortN")).toString(), c.kept ? QStringLiteral("1") : QString());
        EXPECT_EQ(host.settings.value(QStringLiteral("PortString")).toString(),
                  c.kept ? QStringLiteral("9600,e,7,2") : QString());
    }
    // a value of the user's stays; the plan's own port is not written there
    host.settings.insert(QStringLiteral("PortN"), QStringLiteral("4"));
    PlanText p;
    p.machine = {QStringLiteral("MachineType=1"), QStringLiteral("PortN=2"), QStringLiteral("PortString=4800,n,8,1")};
    ASSERT_TRUE(load(p));
    EXPECT_EQ(host.settings.value(QStringLiteral("PortN")).toString(), QStringLiteral("4"));
    EXPECT_EQ(host.settings.value(QStringLiteral("PortString")).toString(), QStringLiteral("9600,e,7,2"));
    EXPECT_EQ(model->plan()->machine.PortN, 2);
}

TEST_F(PlanTest, TransmitByMachineType)
{
    using vx::production::JobStatus;
    struct Case {
        int type;
        const char* dialog;  // the one dialog shown, or none
        std::optional<JobStatus> status;
        int logLines;
    };
    // Job-file saws ask for the file (cancelled here); Kaban's recipes need
    // their folder; no type or an unknown one does nothing.
    for (const Case c : {Case{0, "", std::nullopt, 0}, Case{42, "", std::nullopt, 0},
                         Case{2, "saveFileName", JobStatus::Cancelled, 0}, Case{8, "saveFileName", JobStatus::Cancelled, 0},
                         Case{9, "saveFileName", JobStatus::Cancelled, 0}, Case{13, "", JobStatus::Failed, 1}}) {
        SCOPED_TRACE(c.type);
        PlanText p;
        p.bars = {barLine(1, QStringLiteral("1234(9016) Frame"), 6000, 50, {piece(1200, 45, 45)})};
        p.machine = {QStringLiteral("MachineType=%1").arg(c.type)};
        ASSERT_TRUE(load(p));
        // Loading comes first and the lists are cleared after it, so what is counted below comes
        // from the click.
        host.scripted.calls.clear();
        host.log.clear();
        model->Command3_Click();
        // None of these types starts a serial run, so the result can be checked as soon as the
        // click returns.
        EXPECT_FALSE(model->SendMode());
        EXPECT_EQ(host.log.size(), c.logLines);
        // *c.dialog is the first character of the name and is zero for an empty one, which stands
        // for no dialog.
        ASSERT_EQ(host.scripted.calls.size(), *c.dialog ? 1 : 0);
        if (*c.dialog) {
            EXPECT_EQ(host.scripted.calls[0].kind, QLatin1String(c.dialog));
        }
        // Types 0 and 42 start no job, so there is no status of theirs to compare.
        if (c.type != 0 && c.type != 42) {
            EXPECT_EQ(model->lastJobStatus(), c.status);
        }
        // 42 leaves the button enabled although a click does nothing; among these types 0 alone
        // disables it.
        EXPECT_EQ(model->transmitEnabled(), c.type != 0);
    }
    // The loop ended on type 13, which has the usual caption. Type 2 has one of its own, and it is
    // set by loading the plan, before any click.
    EXPECT_EQ(model->transmitCaption(), QStringLiteral("T%1:4").arg(QLatin1String(kCutingManager)));
    PlanText elumatec;
    elumatec.machine = {QStringLiteral("MachineType=2")};
    ASSERT_TRUE(load(elumatec));
    EXPECT_EQ(model->transmitCaption(), QStringLiteral("T%1:15").arg(QLatin1String(kCutingManager)));
}

TEST_F(PlanTest, APlanThatDoesNotLoadKeepsTheCaption)
{
    PlanText p;
    ASSERT_TRUE(load(p, QStringLiteral("good.opt")));
    model->setMyName(QStringLiteral("good.opt"));
    const QString caption = model->caption();
    model->FileLoaded = QDir(dir.path()).filePath(QStringLiteral("gone.opt"));
    // A caller may rename when the load worked or is pending. A pending plan loads after the run
    // and needs its name then, while a failed one must leave the old name standing.
    if (model->LoadProfList() || model->loadPending())
        model->setMyName(QStringLiteral("gone.opt"));
    EXPECT_EQ(model->caption(), caption);
    // the last plan named by the settings is gone: nothing is loaded or named
    auto fresh = std::make_unique<CuttingManagerModel>(host);
    // formLoad reads this key, so it can still be set after the model is constructed.
    host.settings.insert(QStringLiteral("LastOptimisation"), QDir(dir.path()).filePath(QStringLiteral("gone.opt")));
    host.log.clear();
    fresh->formLoad();
    EXPECT_FALSE(fresh->plan().has_value());
    EXPECT_EQ(fresh->caption(), QString());
    // A setting that names a missing file leaves one line in the log, whereas no setting at all
    // leaves none.
    EXPECT_EQ(host.log.size(), 1);
}

TEST(CutPlanNames, MachineNamesAndCaptionSuffixes)
{
    // The blanks are part of the names: one after 530, and two before 2017. The caption form of
    // type 6 drops the one at its end.
    EXPECT_EQ(machineName(6), QStringLiteral("KOMBIMATEC DGS500 - 530 "));
    EXPECT_EQ(machineName(12), QStringLiteral("Dovir Siemens  2017"));
    EXPECT_EQ(machineName(111), QString());
    // The suffix begins with the bracket that closes the file name. A type without a caption name
    // gets that bracket and a blank, and this includes 9, even though a click on such a plan
    // starts a job.
    EXPECT_EQ(captionSuffix(6), QStringLiteral(") > KOMBIMATEC DGS500 - 530"));
    EXPECT_EQ(captionSuffix(1), QStringLiteral(") > KABAN AC 1030 - 1040"));
    EXPECT_EQ(captionSuffix(0), QStringLiteral(") "));
    EXPECT_EQ(captionSuffix(9), QStringLiteral(") "));
    EXPECT_EQ(captionSuffix(111), QStringLiteral(") "));
}

}  // namespace
}  // namespace vx::cutting_test

// The command-file import over a recording workstation: the worked example
// replayed as clicks, the open step, the user's choice about the open
// module, refused files building nothing, another offer's number, and the
// import's one transaction.

#include "common/key_value_text.h"
#include "model/module_marks.h"
#include "offers/build/gen_from_file.h"
#include "recording_host.h"

#include <functional>

#include <gtest/gtest.h>

namespace vx::offers::test {
namespace {

// The module is 2000 by 1500, so FRAME(1000;750) points at its middle and 500 and 1500 are the
// middles of the left and right halves beside the beam at x 1000. Lines end in CRLF, the form in
// which TextLog echoes them.
constexpr const char* kExample =
    "[OFFER]\r\nOFFER=125\r\nCLIENT=Sample client\r\nCOMMENT=Ground floor\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=2000\r\n"
    "HEIGHT=1500\r\nCOUNT=2\r\nSTANDARD=S70\r\nDEFAULT_FILLING=4-16-4\r\nCOLOR=RAL/9016\r\n[COMMANDS]\r\n"
    "FRAME(1000;750)\r\nV_BEAM(1000;750;1000)\r\nWINDOW(500;750;Kit A)\r\nCELL(1500;750;4-12-4)\r\n"
    "OPENING(500;750;2)\r\nSAVE\r\n";

// Tests put file bytes into files, run the import, and then read the recorder's calls, the log and
// the offers database. The model comes last among the members because its service lambdas capture
// this and write to the members above it.
struct Import : ::testing::Test {
    vx::test::StorageFixture f;
    RecordingHost host{f};
    QMap<QString, QByteArray> files;
    QStringList log;
    // Holds the button code of each question in the order asked, so comparing it with a one-entry
    // list also proves that there was a single question.
    QList<int> asked;
    QStringList boxes;  // the texts asked
    // What ask returns. In the tests below 6 saves the open module and goes on, 7 goes on without
    // saving, and 2 stops the import.
    int answer = 7;
    GenFromFileModel m{host, services()};

    // Both ids start at zero, so no offer or module is current; tests that need an open offer set
    // the record themselves. Kit A is the one kit the catalogue knows.
    Import()
    {
        f.s.record.Offerta_id = 0;
        f.s.record.Modul_id = 0;
        host.kits = {QStringLiteral("Kit A")};
    }

    // Texts come back as their number in brackets, so an expectation such as [25] pins which
    // message was chosen and not its wording.
    GenFromFileServices services()
    {
        GenFromFileServices s;
        s.log = [this](const QString& text, int32_t) { log << text; };
        s.langText = [](int n) { return QStringLiteral("[%1]").arg(n); };
        s.ask = [this](const QString& text, int buttons, int) {
            asked << buttons;
            boxes << text;
            return answer;
        };
        // Window texts carry the window's name too, for example [Open_offerta_Form 17], which
        // keeps them apart from the plain language texts.
        s.formText = [](const QString& window, int n) { return QStringLiteral("[%1 %2]").arg(window).arg(n); };
        // An unknown name gives nullopt, which differs from a known file with no bytes in it.
        s.readFile = [this](const QString& path) -> std::optional<QByteArray> {
            if (!files.contains(path))
                return std::nullopt;
            return files.value(path);
        };
        return s;
    }
    // Runs both user steps, opening and importing, under one file name that each call overwrites.
    // Tests that change TextOffNo between the steps make the two calls themselves.
    GenFromFileModel::Outcome run(const QByteArray& text)
    {
        files[QStringLiteral("a.txt")] = text;
        m.Open_List2_Click(QStringLiteral("a.txt"));
        return m.CommandImport_Click();
    }
    // Counts rows instead of asking whether one exists, so a doubled offer record shows up as 2.
    int offers(int32_t id)
    {
        return f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {id}).toInt();
    }
    // Takes in the modules of the offer whatever their number, so a module written twice or left
    // behind changes the result.
    int modules(int32_t id)
    {
        return f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"), {id}).toInt();
    }
};

TEST_F(Import, WorkedExampleReplaysTheClicksAndSavesTheModule)
{
    ASSERT_EQ(run(kExample), GenFromFileModel::Outcome::Built);
    EXPECT_EQ(m.TextOffNo, QStringLiteral("125"));
    EXPECT_EQ(m.TextClient, QStringLiteral("Sample client"));
    EXPECT_EQ(m.TextComment, QStringLiteral("Ground floor"));
    // A kit needs a second pass: WINDOW clicks with tool 5, then sets the kit and clicks the same
    // point with tool 25. CELL sets its pack, clicks with button 1 and applies. The line "apply
    // glazing " ends in a blank because the recorder's clicks select nothing.
    EXPECT_EQ(host.calls,
              (QStringList{
                  "offer 125 Sample client / Ground floor",
                  // The panel takes the module's choice before the root cell is made;
                  // COLOR with "/" keeps the panel's colour type.
                  "tab 0", "standard S70", "glazing 4-16-4", "colour 9016", "module 1 2000x1500 count 2",
                  "tool 10", "click 0 1000,750", "tool 0",
                  "tool 2", "V_Beam_Text=1000", "click 0 1000,750", "tool 0",
                  "tool 5", "click 0 500,750", "kit Kit A", "tool 25", "click 0 500,750", "tool 0",
                  "glazing 4-12-4", "tool 0", "click 1 1500,750", "apply glazing ", "tool 0",
                  "tool 12", "opening 2", "click 0 500,750", "tool 0",
                  "save"}));
    // The recorder's newOffer fills the session and writes no row, so this count shows that the
    // import went on to store the offer.
    EXPECT_EQ(offers(125), 1);
    EXPECT_EQ(modules(125), 1);
    // The window keeps the module keys for the next import.
    EXPECT_EQ(m.keys, (ModuleKeys{1, 2000, 1500, 2, QStringLiteral("S70"), QStringLiteral("4-16-4"),
                                  QStringLiteral("RAL/9016")}));
    // The log echoes the file from its first line to its last, checked here at both ends.
    EXPECT_TRUE(m.TextLog.startsWith(QStringLiteral("[OFFER]\r\nOFFER=125\r\n")));
    EXPECT_TRUE(m.TextLog.endsWith(QStringLiteral("OPENING(500;750;2)\r\nSAVE\r\n")));
    // The same file again: the offer is the current one now and is not made anew.
    host.calls.clear();
    // Offer 125 has a stored row by now and would count as taken, were it not also the current
    // offer in the session.
    ASSERT_EQ(m.CommandImport_Click(), GenFromFileModel::Outcome::Built);
    EXPECT_FALSE(host.calls.first().startsWith(QStringLiteral("offer")));
    // Module 1 is written over its own earlier rows, so the count stays at one.
    EXPECT_EQ(modules(125), 1);
}

TEST_F(Import, KitsTheCatalogueLacksAndColoursWithoutType)
{
    // COUNT is left out and the module still gets count 1. COLOR=9016 has no slash, so an empty
    // colour type goes to the panel ahead of the colour, unlike RAL/9016 in the worked example.
    ASSERT_EQ(run("OFFER=3\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\nCOLOR=9016\n[COMMANDS]\n"
                  "DOOR(50;50;Unknown)\nMULTI_WINDOW(50;50;3;Kit A)\nSAVE\n"),
              GenFromFileModel::Outcome::Built);
    // Unknown is not in the recorder's kits, so DOOR ends after its click with neither a kit line
    // nor tool 25. MULTI_WINDOW passes its 3 through S_Wing_Text before the click.
    const QStringList expected = {"colour type ", "colour 9016", "module 1 100x100 count 1",
                                  "tool 7", "click 0 50,50", "tool 0",
                                  "tool 9", "S_Wing_Text=3", "click 0 50,50", "kit Kit A", "tool 25", "click 0 50,50",
                                  "tool 0", "save"};
    // Compares the last fourteen calls, leaving out the offer line and the panel settings that
    // come before the colour.
    EXPECT_EQ(host.calls.mid(host.calls.size() - expected.size()), expected);
}

TEST_F(Import, ARefusedFileBuildsNothingAndSaysWhy)
{
    const QByteArray bad = "OFFER=9\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nFRAME(50;50)\n"
                           "SAVE\nFRAME(x;1)\n";
    ASSERT_EQ(run(bad), GenFromFileModel::Outcome::Refused);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(offers(9), 0);
    // The entry is made of text 25, the line number, the line as written and text 33 for the
    // reason.
    EXPECT_TRUE(m.TextLog.contains(QStringLiteral("[25] 9: 'FRAME(x;1)' - [33]"))) << m.TextLog.toStdString();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("FRAME(x;1)")));
}

TEST_F(Import, OfferNumbersThatCannotBeUsed)
{
    f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (40, 'other')"));
    // Offer 41's modules without their offer record: the number is still taken.
    f.offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (41, 1)"));
    struct Case {
        const char* offer;  // the box's text
        int line;
        RefusalReason reason;
    };
    const Case cases[] = {{"40", 5, RefusalReason::OfferTaken},
                          {"41", 5, RefusalReason::OfferTaken},
                          {"0", 0, RefusalReason::NoOffer},
                          {"2.5", 0, RefusalReason::NoOffer},
                          {"abc", 0, RefusalReason::NoOffer}};
    // The file has no OFFER line, so the number comes from TextOffNo, which the loop sets after
    // the file is opened.
    files[QStringLiteral("b.txt")] = "[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nSAVE\n";
    m.Open_List2_Click(QStringLiteral("b.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        m.TextOffNo = QString::fromLatin1(c.offer);
        EXPECT_EQ(m.CommandImport_Click(), GenFromFileModel::Outcome::Refused);
        // One refusal in each round also shows that the list starts afresh with every import; the
        // assertion guards the index 0 below.
        ASSERT_EQ(m.lastScript().refusals.size(), 1);
        EXPECT_EQ(m.lastScript().refusals[0].reason, c.reason);
        EXPECT_EQ(m.lastScript().refusals[0].line, c.line);
        EXPECT_TRUE(host.calls.isEmpty());
    }
    // The offer open now takes more modules.
    f.s.record.Offerta_id = 40;
    // The same number was refused in the first case. The stored rows have not changed, so the
    // current offer alone makes the difference.
    m.TextOffNo = QStringLiteral("40");
    EXPECT_EQ(m.CommandImport_Click(), GenFromFileModel::Outcome::Built);
    EXPECT_EQ(modules(40), 1);
}

TEST_F(Import, NoModuleOfAFileIsWrittenOverALockOfTheOpenOffer)
{
    // The open offer 40 takes a file's modules, as Module › Delete's lock
    // rule allows: refused with its box before anything is built.
    const auto module = [this](int32_t m, bool locked) {
        // A module's lock is a key inside its Variables text, while the offer's lock in the first
        // case is a column of its own record.
        f.offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Variables) VALUES (40, ?, ?)"),
                          {m, common::VarSet(QStringLiteral("lock_flag"), locked ? 1 : 0, QString())});
    };
    struct Case {
        const char* name;
        std::function<void()> stored;
        QList<int32_t> file;    // the file's modules, in order
        QList<int> refused;     // the lines of the refused modules
        int message;            // the box, 0: built
    };
    // A locked offer refuses with text 17 although its module 1 is free. A new module is refused
    // when the stored ones are all locked, but passes in the last case, where module 2 is
    // unlocked.
    const Case cases[] = {
        {"the offer's record is locked",
         [&] {
             f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, lock_flag) VALUES (40, 1)"));
             module(1, false);
         },
         {2}, {6}, 17},
        {"onto a locked module, after one that may be written",
         [&] {
             module(1, true);
             module(2, false);
         },
         {2, 1}, {12}, 24},
        {"a new module of an offer whose modules are all locked", [&] { module(1, true); }, {2}, {6}, 24},
        {"a new module and one over an unlocked module beside a locked one",
         [&] {
             module(1, true);
             module(2, false);
         },
         {3, 2}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of an earlier case would change whether all modules are locked, and a built case
        // leaves its own module current, so tables and session are both reset.
        f.offers->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
        f.offers->execute(QStringLiteral("DELETE FROM Modul_propertis"));
        f.offers->execute(QStringLiteral("DELETE FROM Main"));
        c.stored();
        f.s.record.Offerta_id = 40;
        f.s.record.Modul_id = 0;
        host.calls.clear();
        boxes.clear();
        QByteArray text = "OFFER=40\n";
        for (int32_t m : c.file)
            text += "[MODULE]\nMODULE=" + QByteArray::number(m) + "\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nSAVE\n";
        // Taken after the case has stored its rows, so the later comparison covers just what the
        // import did.
        const vx::test::Rows before = f.offersState();
        const GenFromFileModel::Outcome out = run(text);
        if (!c.message) {
            EXPECT_EQ(out, GenFromFileModel::Outcome::Built);
            EXPECT_TRUE(boxes.isEmpty());
            // Module 1 stays, module 2 is written over and module 3 is new, which makes three.
            EXPECT_EQ(modules(40), 3);
            continue;
        }
        EXPECT_EQ(out, GenFromFileModel::Outcome::Refused);
        const QString box = QStringLiteral("[Open_offerta_Form %1]").arg(c.message);
        EXPECT_EQ(boxes, QStringList{box});
        // In the second case module 2 could be written and is not listed, yet it is not built
        // either: one refused module stops the file.
        QList<Refusal> refusals;
        for (int line : c.refused)
            refusals.append({line, QStringLiteral("[COMMANDS]"), RefusalReason::Locked});
        EXPECT_EQ(m.lastScript().refusals, refusals);
        // The reason in the log is the very text of the box, so the user reads the same words in
        // both places.
        EXPECT_TRUE(m.TextLog.contains(QStringLiteral("[25] %1: '[COMMANDS]' - %2").arg(c.refused.first()).arg(box)))
            << m.TextLog.toStdString();
        EXPECT_TRUE(host.calls.isEmpty());
        EXPECT_EQ(f.offersState(), before);
    }
}

TEST_F(Import, TheUserDecidesAboutTheOpenModuleFirst)
{
    struct Case {
        int answer;
        bool saveWorks;
        GenFromFileModel::Outcome outcome;
        int saves;
    };
    // The saves are attempts, failed ones included. Answer 6 makes 2, one for the open module and
    // one for the file's; if the first fails, the import stops at 1. Answer 7 leaves the file's
    // own save, and answer 2 none.
    const Case cases[] = {{6, true, GenFromFileModel::Outcome::Built, 2},
                          {6, false, GenFromFileModel::Outcome::Cancelled, 1},
                          {7, true, GenFromFileModel::Outcome::Built, 1},
                          {2, true, GenFromFileModel::Outcome::Cancelled, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host.changed = true;
        host.saves = 0;
        host.saveOk = c.saveWorks;
        // A module of offer 90 is open with changes.
        f.s.record.Offerta_id = 90;
        f.s.record.Modul_id = 1;
        // Gives the recorder a real construction, since answer 6 makes it save the open module
        // through storage.
        host.c.newModule(100, 100, QString());
        // Offer 5 of the case before goes whole: its modules alone keep the number taken.
        f.offers->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
        f.offers->execute(QStringLiteral("DELETE FROM Modul_propertis"));
        asked.clear();
        answer = c.answer;
        EXPECT_EQ(run("OFFER=5\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nSAVE\n"), c.outcome);
        EXPECT_EQ(asked, QList<int>{3});
        EXPECT_EQ(host.saves, c.saves);
    }
    // Nothing to lose: no question.
    host.changed = false;
    host.saveOk = true;
    asked.clear();
    // The last case was cancelled and left offer 90 current, so the session is put back to no
    // offer.
    f.s.record.Offerta_id = 0;
    f.offers->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
    EXPECT_EQ(run("OFFER=6\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nSAVE\n"),
              GenFromFileModel::Outcome::Built);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Import, AFailedSaveTakesBackTheWholeImport)
{
    // Module 1 is saved before module 2 fails, so the zero counts below show that a save which had
    // succeeded is undone, together with the offer record.
    host.failSaveAt = 2;
    const QByteArray two = "OFFER=7\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nSAVE\n"
                           "[MODULE]\nMODULE=2\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nSAVE\n";
    EXPECT_EQ(run(two), GenFromFileModel::Outcome::Failed);
    EXPECT_EQ(offers(7), 0);
    EXPECT_EQ(modules(7), 0);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Error  GenFromFile  CommandImport_Click - ")));
    // The echo of the file is complete even though the import failed.
    EXPECT_TRUE(m.TextLog.endsWith(QStringLiteral("SAVE\r\n")));
}

// Each command that finds nothing at its point is told with its line; the
// module saved after it is marked, the next module is not, and one after
// the last SAVE leaves nothing stored to mark.
TEST_F(Import, CommandsThatFindNothingAreToldAndMarkTheirModule)
{
    // The entries must match the text mouseUp builds from its coordinates: WINDOW(5;50;Kit A)
    // clicks at 5,50 and so finds nothing.
    host.missing = {QStringLiteral("5,50"), QStringLiteral("7,50")};
    ASSERT_EQ(run("OFFER=9\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nFRAME(50;50)\nWINDOW(5;50;Kit A)\n"
                  "SAVE\n[MODULE]\nMODULE=2\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\nFRAME(50;50)\nSAVE\nV_BEAM(7;50;30)\n"),
              GenFromFileModel::Outcome::Incomplete);
    const QStringList told = {QStringLiteral("[25] 8: 'WINDOW(5;50;Kit A)' - [42]"),
                              QStringLiteral("[25] 17: 'V_BEAM(7;50;30)' - [42]")};
    for (const QString& line : told) {
        EXPECT_TRUE(m.TextLog.contains(line + QStringLiteral("\r\n"))) << m.TextLog.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("GenFromFile: ") + line)) << log.join(u'\n').toStdString();
    }
    // The kit still went to the newest frame at the point.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("kit Kit A")));
    EXPECT_EQ(modules(9), 2);
    EXPECT_EQ(catalogue::Get_IsErrors(*f.offers, 9, 0), QStringLiteral("1"));
}

TEST_F(Import, MessagesSixAndSevenAndLinesEchoed)
{
    ASSERT_EQ(run("OFFER=8\nA title\n[MODULE]\nMODULE=1\nWIDTH=100\nHEIGHT=100\n[COMMANDS]\n[COMMANDS]\nSAVE\n"),
              GenFromFileModel::Outcome::Built);
    // A notice stands just before the line it is about, and neither notice stops the import. The
    // input ends its lines with LF and the log with CRLF.
    EXPECT_EQ(m.TextLog, QStringLiteral("OFFER=8\r\n[7] 'A title' \r\nA title\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=100\r\n"
                                        "HEIGHT=100\r\n[COMMANDS]\r\n[6] '[COMMANDS]' \r\n[COMMANDS]\r\nSAVE\r\n"));
    EXPECT_EQ(modules(8), 1);
}

TEST_F(Import, CyrillicNamesInBothCodePages)
{
    const QString client = QStringLiteral("Иван Петров");
    const QByteArray utf8 = "OFFER=11\nCLIENT=" + client.toUtf8() + "\n";
    // An empty name stands for no chosen file, and the label falls back to the pattern.
    m.Open_List2_Click(QString());
    EXPECT_EQ(m.Label2, QStringLiteral("*.txt"));
    files[QStringLiteral("u.txt")] = utf8;
    m.Open_List2_Click(QStringLiteral("u.txt"));
    EXPECT_EQ(m.TextClient, client);
    // Cleared so that the second check cannot pass on the name left by the UTF-8 file.
    m.TextClient.clear();
    // "Иван Петров" in Windows-1251.
    files[QStringLiteral("c.txt")] = QByteArray("OFFER=11\nCLIENT=\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2\n");
    m.Open_List2_Click(QStringLiteral("c.txt"));
    EXPECT_EQ(m.TextClient, client);
    // A file that cannot be read: refused, nothing built.
    m.CommandFileName = QStringLiteral("missing.txt");
    EXPECT_EQ(m.CommandImport_Click(), GenFromFileModel::Outcome::Refused);
    EXPECT_TRUE(host.calls.isEmpty());
}

}  // namespace
}  // namespace vx::offers::test

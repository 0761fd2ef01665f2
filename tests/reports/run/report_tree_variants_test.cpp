// The selection tree of the production order (locked modules, colours) and
// of the offer comparison (a flat list of offers).

#include "report_tree_fixture.h"

using namespace vx::reports;
using vx::test::ReportTreeFixture;
using vx::test::tick;
using vx::test::treeMarks;

namespace {

// The colour of each offer in tree order, as "30:red 31:black". A colour other than the three
// named ones is printed as its number, so a failing comparison shows the value found.
QString colours(const ReportTree& tree)
{
    QStringList out;
    for (const int r : tree.roots()) {
        const auto& n = tree.nodes()[r];
        const QString name = n.colour == ReportTree::kBlack   ? QStringLiteral("black")
                             : n.colour == ReportTree::kDarkRed ? QStringLiteral("red")
                             : n.colour == ReportTree::kBlue    ? QStringLiteral("blue")
                                                                : QString::number(n.colour);
        out << QString::number(n.id) + u':' + name;
    }
    return out.join(u' ');
}

// Offer 30 (client Alfa, 3 July 2016) with module 1 locked of 1, 2, 3;
// offer 31 with both modules locked; offer 32 without locks and without an
// offer row.
void addOrderOffers(ReportTreeFixture& f)
{
    // The lock is one "name=value" line among others in the module's Variables text, so the reader
    // has to find it behind the Color line.
    const QString locked = QStringLiteral("Color=4\r\nlock_flag=1\r\n");
    f.addModule(30, 1, QString(), locked);
    // Modules 2 and 3 are unlocked in two ways, one without variables and one with lock_flag=0;
    // both must behave alike.
    f.addModule(30, 2);
    f.addModule(30, 3, QString(), QStringLiteral("lock_flag=0"));
    f.addModule(31, 1, QString(), locked);
    f.addModule(31, 2, QString(), locked);
    f.addModules(32, {1, 2});
    f.addOffer(30, QStringLiteral("Alfa"), 3, 7, 2016);
    f.addOffer(31, QStringLiteral("Beta"), 28, 12, 2019);
}

// Locked modules come out of the load ticked and bold. Offer 30, locked in part, is red and has no
// marks of its own; offer 31, locked in full, is ticked, bold and black; offer 32, without locks,
// is plain black.
TEST(ReportTreeOrder, LoadsLockedModulesTicksAndColours)
{
    ReportTreeFixture f;
    addOrderOffers(f);
    ReportTree tree(ReportTree::Variant::ProductionOrder, f.log.get());
    tree.Load_From_DB(*f.offers);
    EXPECT_EQ(treeMarks(tree), QStringLiteral("30(1b) 31tb(1b,2b) 32()"));
    EXPECT_EQ(colours(tree), QStringLiteral("30:red 31:black 32:black"));
    const auto& n = tree.nodes();
    EXPECT_EQ(n[tree.find(QStringLiteral("F130"))].text, QStringLiteral("30 - Alfa / 3.7.2016"));
    EXPECT_EQ(n[tree.find(QStringLiteral("F130"))].tag, QStringLiteral("30"));
    EXPECT_EQ(n[tree.find(QStringLiteral("F131"))].text, QStringLiteral("31 - Beta / 28.12.2019"));
    // no offer row: no client, no date
    EXPECT_EQ(n[tree.find(QStringLiteral("F132"))].text, QStringLiteral("32 -  / "));
    EXPECT_EQ(n[tree.find(QStringLiteral("S30x2"))].tag, QStringLiteral("2"));
    EXPECT_TRUE(n[tree.find(QStringLiteral("S30x1"))].locked);
    EXPECT_FALSE(n[tree.find(QStringLiteral("S30x3"))].locked);
    // locked modules never enter the selection
    EXPECT_EQ(tree.Make_Report_string(), QString());
    EXPECT_TRUE(f.logLines().isEmpty());
}

// One user tick with the selection, marks and colours expected right after it; the steps of a case
// share a tree and build on each other.
struct OrderStep {
    const char* key;
    bool ticked;
    const char* selection;
    const char* marks;
    const char* colours;
};

struct OrderCase {
    const char* name;
    std::vector<OrderStep> steps;
};

// An offer turns blue while an unlocked module of it is ticked and black when the last of those
// ticks goes. Red comes from the load only: offer 30 starts red but is black after ticking and
// unticking, and stays red in the cases that don't touch it.
TEST(ReportTreeOrder, TickSequences)
{
    // Ticking offer 30 itself gives "30t(1b,2,3)", but ticking 2 and 3 one by one gives
    // "30(1b,2,3)" without the offer's tick. Both select "30(2,3)", since locked module 1 is left
    // out. Offer 32 has no locks, so its last module does tick it and the text becomes "32".
    const OrderCase cases[] = {
        {"an offer with a locked module is never selected bare",
         {{"F130", true, "30(2,3)", "30t(1b,2,3) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"},
          {"F130", false, "", "30(1b) 31tb(1b,2b) 32()", "30:black 31:black 32:black"},
          {"S30x2", true, "30(2)", "30(1b,2) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"},
          {"S30x3", true, "30(2,3)", "30(1b,2,3) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"}}},
        {"locked nodes stay ticked",
         {{"S30x2", true, "30(2)", "30(1b,2) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"},
          {"S30x1", false, "30(2)", "30(1b,2) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"},
          {"F131", false, "30(2)", "30(1b,2) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"},
          {"S31x2", false, "30(2)", "30(1b,2) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"},
          {"F131", true, "30(2)", "30(1b,2) 31tb(1b,2b) 32()", "30:blue 31:black 32:black"}}},
        {"an offer without locks turns bare at its last module",
         {{"S32x1", true, "32(1)", "30(1b) 31tb(1b,2b) 32(1)", "30:red 31:black 32:blue"},
          {"S32x2", true, "32", "30(1b) 31tb(1b,2b) 32t(1,2)", "30:red 31:black 32:blue"},
          {"S32x1", false, "32(2)", "30(1b) 31tb(1b,2b) 32(2)", "30:red 31:black 32:blue"},
          {"S32x2", false, "", "30(1b) 31tb(1b,2b) 32()", "30:red 31:black 32:black"}}},
        {"unticking an offer unticks its unlocked modules only",
         {{"F132", true, "32", "30(1b) 31tb(1b,2b) 32t(1,2)", "30:red 31:black 32:blue"},
          {"F130", true, "30(2,3);32", "30t(1b,2,3) 31tb(1b,2b) 32t(1,2)", "30:blue 31:black 32:blue"},
          {"F130", false, "32", "30(1b) 31tb(1b,2b) 32t(1,2)", "30:black 31:black 32:blue"}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportTreeFixture f;
        addOrderOffers(f);
        ReportTree tree(ReportTree::Variant::ProductionOrder, f.log.get());
        tree.Load_From_DB(*f.offers);
        for (const OrderStep& s : c.steps) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(s.key)).arg(s.ticked).toStdString());
            // A tick refused by a lock still returns the current selection: after unticking locked
            // module 1 of offer 30 the answer is "30(2)" as before.
            EXPECT_EQ(tick(tree, s.key, s.ticked), QString::fromLatin1(s.selection));
            EXPECT_EQ(treeMarks(tree), QString::fromLatin1(s.marks));
            EXPECT_EQ(colours(tree), QString::fromLatin1(s.colours));
        }
    }
}

// The value is read as a number and rounded to a whole one, and anything but 0 locks: 0.5 becomes
// 0 and doesn't lock, 1.5 becomes 2 and does. Text that is no number doesn't lock. Case and blanks
// around the name don't matter, but the name must match in full, so old_lock_flag is ignored.
TEST(ReportTreeOrder, LockRuleOfTheStoredValue)
{
    struct LockCase {
        const char* variables;
        bool locked;
    };
    const LockCase cases[] = {
        {"", false},
        {"lock_flag=0", false},
        {"lock_flag=1", true},
        {"lock_flag=-1", true},
        {"lock_flag=0.5", false},  // half to even
        {"lock_flag=1.5", true},
        {"lock_flag=abc", false},
        {"lock_flag=99999", true},  // beyond a 16-bit number, but no 0
        {"Color=3\r\n  LOCK_FLAG = 1\r\n", true},
        {"old_lock_flag=1", false},
    };
    ReportTreeFixture f;
    // The counter is raised before use, so the ids start at 1; a module row of offer 0 would end
    // the load. Each case gets an offer of its own, and since offers load in id order, root i
    // belongs to case i.
    int32_t offer = 0;
    for (const LockCase& c : cases)
        f.addModule(++offer, 1, QString(), QString::fromLatin1(c.variables));
    ReportTree tree(ReportTree::Variant::ProductionOrder, f.log.get());
    tree.Load_From_DB(*f.offers);
    // The loop below indexes the roots by case number, so a wrong count has to stop the test
    // first.
    ASSERT_EQ(tree.roots().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].variables);
        const auto& o = tree.nodes()[tree.roots()[qsizetype(i)]];
        const auto& m = tree.nodes()[o.children.first()];
        EXPECT_EQ(m.locked, cases[i].locked);
        EXPECT_EQ(m.bold, cases[i].locked);
        EXPECT_EQ(m.ticked, cases[i].locked);
        // a single locked module locks its whole offer
        EXPECT_EQ(o.bold && o.ticked, cases[i].locked);
    }
    // Locked modules are ticked but left out, and the unlocked ones aren't ticked, so nothing is
    // selected.
    EXPECT_EQ(tree.Make_Report_string(), QString());
}

// The rows of offer 0 take the valid offers 30, 31 and 32 down with them: the tree ends up empty,
// not partly filled.
TEST(ReportTreeOrder, ModuleRowsOfOfferZeroEndTheLoadWithItsErrorLine)
{
    ReportTreeFixture f;
    f.addModules(0, {1, 2});
    addOrderOffers(f);
    ReportTree tree(ReportTree::Variant::ProductionOrder, f.log.get());
    tree.Load_From_DB(*f.offers);
    EXPECT_TRUE(tree.nodes().isEmpty());
    ASSERT_EQ(f.logLines().size(), 1);
    // The text differs from the Generate variant's in the name and in the two blanks before
    // Load_From_DB, and the comparison is exact about both.
    EXPECT_TRUE(f.logLines().first().contains(QStringLiteral("Error  Gen_report_string2  Load_From_DB - ")))
        << qPrintable(f.logLines().first());
}

// The stored text names offers and unlocked modules that do exist, so the unchanged marks show
// that this variant ignores it, not that nothing matched.
TEST(ReportTreeOrder, RestoresNothing)
{
    ReportTreeFixture f;
    addOrderOffers(f);
    ReportTree tree(ReportTree::Variant::ProductionOrder, f.log.get());
    tree.Load_From_DB(*f.offers);
    tree.Load_Report_Str_To_Tree(QStringLiteral("32;30(2)"));
    EXPECT_EQ(treeMarks(tree), QStringLiteral("30(1b) 31tb(1b,2b) 32()"));
    EXPECT_EQ(tree.Make_Report_string(), QString());
}

TEST(ReportTreeComparison, AFlatListOfOffersWithWholeOfferSelections)
{
    ReportTreeFixture f;
    // Unlike in the Generate and production order trees, a row of offer 0 is skipped here and the
    // other offers still load.
    f.addModules(0, {1});
    f.addModules(12, {1, 2});
    f.addModules(15, {3});
    f.addModules(21, {7, 8});
    f.addOffer(12, QStringLiteral("Alfa"), 5, 3, 2016);
    f.addOffer(21, QStringLiteral("Gamma"), 1, 10, 2021);
    f.addOffer(40, QStringLiteral("no modules"), 1, 1, 2020);
    ReportTree tree(ReportTree::Variant::Comparison, f.log.get());
    tree.Load_From_DB(*f.offers);
    QStringList texts;
    // Each node is a root without children, so an offer can only be selected whole and the text
    // holds bare ids without module lists.
    for (const auto& n : tree.nodes()) {
        EXPECT_EQ(n.parent, -1);
        EXPECT_TRUE(n.children.isEmpty());
        texts << n.key + u'|' + n.tag + u'|' + n.text;
    }
    // offer 0's rows and the offer without modules give no node, and no error
    EXPECT_EQ(texts, QStringList({QStringLiteral("F112|12|12 - Alfa / 5.3.2016"), QStringLiteral("F115|15|15 -  / "),
                                  QStringLiteral("F121|21|21 - Gamma / 1.10.2021")}));
    EXPECT_TRUE(f.logLines().isEmpty());

    // The offers are ticked in the order 15, 21, 12, but the selection keeps tree order. The marks
    // have no parentheses because there are no children, and a ticked offer doesn't turn bold.
    EXPECT_EQ(tick(tree, "F115", true), QStringLiteral("15"));
    EXPECT_EQ(tick(tree, "F121", true), QStringLiteral("15;21"));
    EXPECT_EQ(tick(tree, "F112", true), QStringLiteral("12;15;21"));
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12t 15t 21t"));
    EXPECT_EQ(tick(tree, "F115", false), QStringLiteral("12;21"));
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12t 15 21t"));

    // nothing is pre-ticked from a stored selection
    ReportTree fresh(ReportTree::Variant::Comparison, f.log.get());
    // A second tree on the same database starts without the ticks of the first, so a mark seen
    // here could only come from the restore.
    fresh.Load_From_DB(*f.offers);
    fresh.Load_Report_Str_To_Tree(QStringLiteral("12;15"));
    EXPECT_EQ(treeMarks(fresh), QStringLiteral("12 15 21"));
    EXPECT_EQ(fresh.Make_Report_string(), QString());
}

}  // namespace

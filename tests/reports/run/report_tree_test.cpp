// The selection tree of the Generate reports window (and the extended price
// window, which reads its ids from tags): tick rules, the selection text,
// restoring a stored selection, and the comment of a clicked node.

#include "report_tree_fixture.h"

using namespace vx::reports;
using vx::test::ReportTreeFixture;
using vx::test::tick;
using vx::test::treeMarks;

namespace {

// One user tick and what must hold right after it. The steps of a case run on the same tree, so
// each expectation builds on the steps before it, and a step can't be moved or dropped alone.
struct Step {
    // "F1" and the offer id name an offer node; "S", the offer id, "x" and the module id name a
    // module node. "F115" is offer 15 and "S15x3" its module 3.
    const char* key;
    bool ticked;
    const char* selection;  // the text the tick returns
    const char* marks;      // treeMarks after it
};

// A sequence that starts from the example offers with nothing ticked; the name appears in the
// trace of a failing step.
struct TickCase {
    const char* name;
    std::vector<Step> steps;
};

// A fully ticked offer enters the text by its bare id, a partly ticked one with its module list:
// offer 15 goes from "15(3,4)" to "15" when module 5 is ticked. The marks are compared as well,
// because different marks can give the same text.
TEST(ReportTree, TickSequencesGiveTheirSelectionsAndMarks)
{
    // In these rows an offer of several modules is bold while at least one of them is ticked, and
    // has its own tick only while all are. Unticking module 1 of offer 12 turns "12tb(1,2)" into
    // "12b(2)". Offer 21, with its single module, is ticked without turning bold.
    const TickCase cases[] = {
        {"offer, two modules, a single module",
         {{"F112", true, "12", "12tb(1,2) 15() 21()"},
          {"S15x3", true, "12;15(3)", "12tb(1,2) 15b(3) 21()"},
          {"S15x5", true, "12;15(3,5)", "12tb(1,2) 15b(3,5) 21()"},
          {"S21x7", true, "12;15(3,5);21", "12tb(1,2) 15b(3,5) 21t(7)"}}},
        {"modules one by one tick the offer at the last",
         {{"S15x3", true, "15(3)", "12() 15b(3) 21()"},
          {"S15x4", true, "15(3,4)", "12() 15b(3,4) 21()"},
          {"S15x5", true, "15", "12() 15tb(3,4,5) 21()"}}},
        {"unticking an offer unticks its modules and drops the bold mark",
         {{"S15x3", true, "15(3)", "12() 15b(3) 21()"},
          {"F115", true, "15", "12() 15tb(3,4,5) 21()"},
          {"F115", false, "", "12() 15() 21()"}}},
        {"unticking one module of a whole offer leaves it bold, unticked",
         {{"F115", true, "15", "12() 15tb(3,4,5) 21()"},
          {"S15x4", false, "15(3,5)", "12() 15b(3,5) 21()"},
          {"S15x3", false, "15(5)", "12() 15b(5) 21()"},
          {"S15x5", false, "", "12() 15() 21()"}}},
        {"the only module ticks its offer without bold",
         {{"S21x7", true, "21", "12() 15() 21t(7)"}, {"S21x7", false, "", "12() 15() 21()"}}},
        {"the modules' ticks count, not the offer's",
         {{"F112", true, "12", "12tb(1,2) 15() 21()"},
          {"S12x1", false, "12(2)", "12b(2) 15() 21()"},
          {"S12x1", true, "12", "12tb(1,2) 15() 21()"}}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database and tree for each case keep the ticks of one sequence out of the next.
        ReportTreeFixture f;
        f.addExampleOffers();
        ReportTree tree(ReportTree::Variant::Generate, f.log.get());
        tree.Load_From_DB(*f.offers);
        EXPECT_EQ(tree.Make_Report_string(), QString());
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.key);
            EXPECT_EQ(tick(tree, s.key, s.ticked), QString::fromLatin1(s.selection));
            EXPECT_EQ(treeMarks(tree), QString::fromLatin1(s.marks));
            // Asking again must give the text the tick just returned, so the selection can be read
            // at any time without a new tick.
            EXPECT_EQ(tree.Make_Report_string(), QString::fromLatin1(s.selection));
        }
        EXPECT_TRUE(f.logLines().isEmpty());
    }
}

// Check_Child_Nodes is given a module node but reports on all the modules of that module's offer:
// asked through module 3, it still sees the ticks of 4 and 5.
TEST(ReportTree, ChildSelectionOfAnOffer)
{
    ReportTreeFixture f;
    f.addExampleOffers();
    ReportTree tree(ReportTree::Variant::Generate, f.log.get());
    tree.Load_From_DB(*f.offers);
    // The index is looked up once and used after every later tick, so ticking must leave the nodes
    // in their places.
    const int m3 = tree.find(QStringLiteral("S15x3"));
    auto state = [&]() -> QString {
        const auto s = tree.Check_Child_Nodes(m3);
        return s.State + u'|' + s.Modules;
    };
    EXPECT_EQ(state(), QStringLiteral("None|"));
    // Module 5 is ticked before 3, yet the list reads "3,5": it follows the order of the tree, not
    // the order of the ticks.
    tick(tree, "S15x5", true);
    tick(tree, "S15x3", true);
    EXPECT_EQ(state(), QStringLiteral("Any|3,5"));
    tick(tree, "S15x4", true);
    // With all modules ticked the state alone says so and the list stays empty, which matches the
    // bare id in the selection text.
    EXPECT_EQ(state(), QStringLiteral("All|"));
    // an offer node is no module node
    EXPECT_EQ(tree.Check_Child_Nodes(tree.find(QStringLiteral("F115"))).State, QString());
}

// The rows go in with both offers and modules out of order, so the expected order can't come from
// the order of insertion.
TEST(ReportTree, LoadsOffersAndModulesInIdOrder)
{
    ReportTreeFixture f;
    f.addModules(21, {7});
    f.addModules(15, {5, 3, 4});
    f.addModules(12, {2, 1});
    f.addOffer(15, QStringLiteral("Alfa"), 3, 7, 2016);
    // An offer row without module rows gives no node: offer 40 is missing from the keys below.
    f.addOffer(40, QStringLiteral("no modules"), 1, 1, 2020);
    ReportTree tree(ReportTree::Variant::Generate, f.log.get());
    tree.Load_From_DB(*f.offers);
    QStringList keys, texts;
    for (const auto& n : tree.nodes()) {
        keys << n.key;
        texts << n.text;
    }
    // Nodes lie in one flat list, each offer directly followed by its modules; the parent and
    // children indexes checked below point into that same list.
    EXPECT_EQ(keys.join(u' '), QStringLiteral("F112 S12x1 S12x2 F115 S15x3 S15x4 S15x5 F121 S21x7"));
    // the Generate window shows bare ids and keeps no tags
    EXPECT_EQ(texts.join(u' '), QStringLiteral("12 1 2 15 3 4 5 21 7"));
    for (const auto& n : tree.nodes())
        EXPECT_TRUE(n.tag.isEmpty() && n.client.isEmpty() && n.date.isEmpty()) << qPrintable(n.key);
    EXPECT_EQ(tree.roots().size(), 3);
    const auto& offer15 = tree.nodes()[tree.find(QStringLiteral("F115"))];
    EXPECT_EQ(offer15.parent, -1);
    EXPECT_EQ(offer15.children.size(), 3);
    EXPECT_EQ(tree.nodes()[offer15.children[0]].parent, tree.find(QStringLiteral("F115")));

    // A second load replaces the tree and its ticks.
    tick(tree, "F112", true);
    // The tree is loaded again while offer 12 is ticked. If the load added to the old nodes there
    // would be 18 instead of 9, and a kept tick would show up in the marks and the selection.
    tree.Load_From_DB(*f.offers);
    EXPECT_EQ(tree.nodes().size(), 9);
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12() 15() 21()"));
    EXPECT_EQ(tree.Make_Report_string(), QString());
}

// Each variant must cope with a database that has no rows: loading, restoring and reading the
// selection all work on zero nodes.
TEST(ReportTree, AnEmptyTreeSelectsNothingWithoutAnErrorLine)
{
    ReportTreeFixture f;
    for (auto variant : {ReportTree::Variant::Generate, ReportTree::Variant::ProductionOrder,
                         ReportTree::Variant::Comparison, ReportTree::Variant::ExtendedPrice}) {
        ReportTree tree(variant, f.log.get());
        tree.Load_From_DB(*f.offers);
        EXPECT_TRUE(tree.nodes().isEmpty());
        EXPECT_EQ(tree.Make_Report_string(), QString());
        // The stored text names offers that aren't in the tree, so nothing can be ticked and the
        // text must not be handed back as the selection.
        tree.Load_Report_Str_To_Tree(QStringLiteral("12;15(3)"));
        EXPECT_EQ(tree.Make_Report_string(), QString());
    }
    EXPECT_TRUE(f.logLines().isEmpty());
}

// One module row of offer 0 costs the whole tree: offer 12 is valid but gets no node either.
TEST(ReportTree, ModuleRowsOfOfferZeroEndTheLoadWithItsErrorLine)
{
    ReportTreeFixture f;
    f.addModules(0, {1});
    f.addModules(12, {1});
    ReportTree tree(ReportTree::Variant::Generate, f.log.get());
    tree.Load_From_DB(*f.offers);
    EXPECT_TRUE(tree.nodes().isEmpty());
    // ASSERT stops the test here if no line was logged, since first() must not be called on an
    // empty list.
    ASSERT_EQ(f.logLines().size(), 1);
    // Only the start of the message is compared, with both blanks after "Error"; what follows the
    // dash is left open.
    EXPECT_TRUE(f.logLines().first().contains(QStringLiteral("Error  Gen_report_string Load_From_DB - ")))
        << qPrintable(f.logLines().first());
    EXPECT_EQ(tree.Make_Report_string(), QString());
}

// A stored selection, the marks it restores and the text made from those marks. That text can
// differ from the stored one, as "21(7)" comes back as "21". The extended price test uses this
// type too.
struct RestoreCase {
    const char* title;
    const char* marks;
    const char* selection;  // made from the ticks afterwards
};

// Restoring marks offers differently from ticking by hand. A bare "21" gives "21tb(7)", where a
// user's tick gives "21t(7)", and a module list makes its offer bold even if no module matches:
// "12(9)" leaves "12b()" with nothing selected.
TEST(ReportTree, RestoresAStoredSelection)
{
    // Repeated entries for an offer add up: "15(5,3);15(4)" ticks 3, 4 and 5 and so reads back as
    // "15". In "15(3,5" the missing bracket costs the last character, here the 5, and only module
    // 3 is ticked.
    const RestoreCase cases[] = {
        {"", "12() 15() 21()", ""},
        {"15(3,5)", "12() 15b(3,5) 21()", "15(3,5)"},
        {"12", "12tb(1,2) 15() 21()", "12"},
        {"12;15(3,5);21", "12tb(1,2) 15b(3,5) 21tb(7)", "12;15(3,5);21"},
        // every module named: ticked, the offer stays bold and unticked
        {"21(7)", "12() 15() 21b(7)", "21"},
        // offers and modules that no longer exist are passed over
        {"99", "12() 15() 21()", ""},
        {"99(1);15(4,9)", "12() 15b(4) 21()", "15(4)"},
        {"12(9)", "12b() 15() 21()", ""},
        // blanks, repeats and empty entries
        {" 15 ( 3 , 5 ) ; ", "12() 15b(3,5) 21()", "15(3,5)"},
        {"15(3,,3)", "12() 15b(3) 21()", "15(3)"},
        {"15(5,3);15(4)", "12() 15b(3,4,5) 21()", "15"},
        // the list ends before the element's last character
        {"15(3,5", "12() 15b(3) 21()", "15(3)"},
        {"15()", "12() 15b() 21()", ""},
        // ids compare as texts
        {"012;15(03)", "12() 15b() 21()", ""},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.title);
        ReportTreeFixture f;
        f.addExampleOffers();
        ReportTree tree(ReportTree::Variant::Generate, f.log.get());
        tree.Load_From_DB(*f.offers);
        tree.Load_Report_Str_To_Tree(QString::fromLatin1(c.title));
        EXPECT_EQ(treeMarks(tree), QString::fromLatin1(c.marks));
        EXPECT_EQ(tree.Make_Report_string(), QString::fromLatin1(c.selection));
        // Unknown ids and malformed entries are passed over without a line in the log.
        EXPECT_TRUE(f.logLines().isEmpty());
    }
}

// Restored ticks count like the user's own: with 3 and 5 restored, ticking 4 completes offer 15,
// which then gets its own tick and its bare id.
TEST(ReportTree, UserTicksGoOnFromARestoredSelection)
{
    ReportTreeFixture f;
    f.addExampleOffers();
    ReportTree tree(ReportTree::Variant::Generate, f.log.get());
    tree.Load_From_DB(*f.offers);
    tree.Load_Report_Str_To_Tree(QStringLiteral("15(3,5)"));
    EXPECT_EQ(tick(tree, "S15x4", true), QStringLiteral("15"));
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12() 15tb(3,4,5) 21()"));
    EXPECT_EQ(tick(tree, "F112", true), QStringLiteral("12;15"));
}

// The form of the entry decides, not the resulting ticks: "21(7)" opens offer 21 although its only
// module is ticked, while a bare "12" leaves offer 12 closed.
TEST(ReportTree, ARestoredModuleListOpensItsOfferSoItsTicksShow)
{
    // The title a module's open or price leaves ("15(3)") ticks a module
    // inside its offer: a closed offer would hide that tick, yet it would
    // enter every selection made from here.
    const std::pair<const char*, const char*> cases[] = {
        {"15(3)", "15"},
        {"12;15(3,5)", "15"},
        {"21(7)", "21"},
        {"12", ""},
        {"", ""},
    };
    for (const auto& [title, opened] : cases) {
        SCOPED_TRACE(title);
        ReportTreeFixture f;
        f.addExampleOffers();
        ReportTree tree(ReportTree::Variant::Generate, f.log.get());
        tree.Load_From_DB(*f.offers);
        tree.Load_Report_Str_To_Tree(QString::fromLatin1(title));
        QStringList open;
        // Only offers are looked at, and their text can stand for the id because this variant
        // shows bare ids.
        for (const int r : tree.roots())
            if (tree.nodes()[r].expanded)
                open << tree.nodes()[r].text;
        EXPECT_EQ(open.join(u' '), QString::fromLatin1(opened));
    }
}

// Set_Any_Childs takes an offer node and a comma list. Unlike a restore it doesn't make the offer
// bold, and the selection is still right because it is made from the modules' ticks.
TEST(ReportTree, SetAnyChildsTicksOnlyTheNamedModules)
{
    ReportTreeFixture f;
    f.addExampleOffers();
    ReportTree tree(ReportTree::Variant::Generate, f.log.get());
    tree.Load_From_DB(*f.offers);
    // The empty entry and the unknown module 9 are skipped, and the order 5, 3 has no effect on
    // the result.
    tree.Set_Any_Childs(tree.find(QStringLiteral("F115")), QStringLiteral("5,,3,9"));
    // the offer node is left as it was
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12() 15(3,5) 21()"));
    EXPECT_EQ(tree.Make_Report_string(), QStringLiteral("15(3,5)"));
    // A second call adds to the ticks already there: 4 joins 3 and 5, so the selection becomes the
    // bare "15" although the offer node itself is unticked.
    tree.Set_Any_Childs(tree.find(QStringLiteral("F115")), QStringLiteral("4"));
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12() 15(3,4,5) 21()"));
    EXPECT_EQ(tree.Make_Report_string(), QStringLiteral("15"));
}

// The extended price window: client and date in the offer's text, ids from tags.
TEST(ReportTreeExtendedPrice, ShowsClientAndDateAndSelectsByTags)
{
    ReportTreeFixture f;
    f.addModules(12, {3, 1});
    f.addModules(15, {1, 2, 3, 4});
    // Offer 125 tells number order from text order: as text it would come before 15, but it must
    // come last. Its key "F1125" also begins like that of offer 12.
    f.addModules(125, {1});
    f.addOffer(12, QStringLiteral("Beta"), 5, 3, 2016);
    // A null client leaves its place in the text empty but keeps the separators, giving "15 -  /
    // 14.11.2019".
    f.addOffer(15, QVariant(), 14, 11, 2019);
    f.addOffer(125, QStringLiteral("Alfa"), 3, 7, 2016);
    ReportTree tree(ReportTree::Variant::ExtendedPrice, f.log.get());
    tree.Load_From_DB(*f.offers);
    const auto& n = tree.nodes();
    // Day and month are written without leading zeros, and the id is kept in the tag because the
    // text now holds more than the id.
    EXPECT_EQ(n[tree.find(QStringLiteral("F1125"))].text, QStringLiteral("125 - Alfa / 3.7.2016"));
    EXPECT_EQ(n[tree.find(QStringLiteral("F1125"))].tag, QStringLiteral("125"));
    EXPECT_EQ(n[tree.find(QStringLiteral("F1125"))].client, QStringLiteral("Alfa"));
    EXPECT_EQ(n[tree.find(QStringLiteral("F1125"))].date, QStringLiteral("3.7.2016"));
    EXPECT_EQ(n[tree.find(QStringLiteral("F115"))].text, QStringLiteral("15 -  / 14.11.2019"));
    EXPECT_EQ(n[tree.find(QStringLiteral("S12x3"))].text, QStringLiteral("3"));
    EXPECT_EQ(n[tree.find(QStringLiteral("S12x3"))].tag, QStringLiteral("3"));

    EXPECT_EQ(tick(tree, "F115", true), QStringLiteral("15"));
    EXPECT_EQ(tick(tree, "S15x1", false), QStringLiteral("15(2,3,4)"));
    EXPECT_EQ(tick(tree, "S15x2", false), QStringLiteral("15(3,4)"));
    EXPECT_EQ(treeMarks(tree), QStringLiteral("12() 15b(3,4) 125()"));
    EXPECT_EQ(tick(tree, "F112", true), QStringLiteral("12;15(3,4)"));
    // Module 1 is the only one of offer 125, so ticking it selects the whole offer by its bare id.
    EXPECT_EQ(tick(tree, "S125x1", true), QStringLiteral("12;15(3,4);125"));
}

// The selection comes back in tree order, not in stored order: "125;15(2)" is read back as
// "15(2);125".
TEST(ReportTreeExtendedPrice, RestoresTheLastOpenedModule)
{
    const RestoreCase cases[] = {
        {"12(3)", "12b(3) 15() 125()", "12(3)"},
        {"", "12() 15() 125()", ""},
        {"125;15(2)", "12() 15b(2) 125tb(1)", "15(2);125"},
        // an offer's text is not its id
        {"125 - Alfa / 3.7.2016", "12() 15() 125()", ""},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.title);
        ReportTreeFixture f;
        f.addModules(12, {1, 3});
        f.addModules(15, {1, 2});
        f.addModules(125, {1});
        f.addOffer(125, QStringLiteral("Alfa"), 3, 7, 2016);
        ReportTree tree(ReportTree::Variant::ExtendedPrice, f.log.get());
        tree.Load_From_DB(*f.offers);
        tree.Load_Report_Str_To_Tree(QString::fromLatin1(c.title));
        EXPECT_EQ(treeMarks(tree), QString::fromLatin1(c.marks));
        EXPECT_EQ(tree.Make_Report_string(), QString::fromLatin1(c.selection));
    }
}

// An offer node shows the comment of its offer row, a module node that of its module row,
// whichever variant the tree has.
TEST(ReportTree, CommentOfAClickedNode)
{
    ReportTreeFixture f;
    f.addModule(12, 1, QStringLiteral("left window"));
    f.addModule(12, 2, QVariant());
    f.addModule(15, 3, QStringLiteral("door"));
    f.addOffer(12, QStringLiteral("Alfa"), 1, 2, 2020, QStringLiteral("house in town"));
    f.addOffer(15, QStringLiteral("Beta"), 1, 2, 2020, QVariant());
    for (auto variant : {ReportTree::Variant::Generate, ReportTree::Variant::ExtendedPrice,
                         ReportTree::Variant::ProductionOrder}) {
        ReportTree tree(variant, f.log.get());
        tree.Load_From_DB(*f.offers);
        // The database is passed with each call, and the node only says which row to read.
        auto comment = [&](const char* key) { return tree.comment(*f.offers, tree.find(QString::fromLatin1(key))); };
        EXPECT_EQ(comment("F112"), QStringLiteral("house in town"));
        EXPECT_EQ(comment("S12x1"), QStringLiteral("left window"));
        EXPECT_EQ(comment("S15x3"), QStringLiteral("door"));
        // Null comments show an empty box
        EXPECT_EQ(comment("S12x2"), QString());
        EXPECT_EQ(comment("F115"), QString());
    }
    // The comparison tree has no module nodes, so only an offer's comment can be asked for.
    ReportTree flat(ReportTree::Variant::Comparison, f.log.get());
    flat.Load_From_DB(*f.offers);
    EXPECT_EQ(flat.comment(*f.offers, flat.find(QStringLiteral("F112"))), QStringLiteral("house in town"));
    EXPECT_TRUE(f.logLines().isEmpty());
}

TEST(ReportTree, CommentOfARowGoneSinceTheLoadIsEmpty)
{
    ReportTreeFixture f;
    f.addModule(12, 1, QStringLiteral("left window"));
    f.addModule(12, 2, QStringLiteral("right window"));
    f.addOffer(12, QStringLiteral("Alfa"), 1, 2, 2020, QStringLiteral("house"));
    ReportTree tree(ReportTree::Variant::Generate, f.log.get());
    tree.Load_From_DB(*f.offers);
    // The rows go after the load, so the tree still has nodes for them and the comment must be
    // looked up at the click.
    f.offers->execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Modul_id = 2"));
    f.offers->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
    EXPECT_EQ(tree.comment(*f.offers, tree.find(QStringLiteral("S12x2"))), QString());
    EXPECT_EQ(tree.comment(*f.offers, tree.find(QStringLiteral("F112"))), QString());
    EXPECT_EQ(tree.comment(*f.offers, tree.find(QStringLiteral("S12x1"))), QStringLiteral("left window"));
    // -1 stands for no node and gives an empty comment like a missing row, without a log line.
    EXPECT_EQ(tree.comment(*f.offers, -1), QString());
    EXPECT_TRUE(f.logLines().isEmpty());
}

// A missing row is normal and stays unlogged, but a query that fails leaves one error line; the
// caller gets an empty text in both cases.
TEST(ReportTree, AFailingCommentReadIsLogged)
{
    ReportTreeFixture f;
    f.addModule(12, 1, QStringLiteral("left window"));
    ReportTree tree(ReportTree::Variant::ExtendedPrice, f.log.get());
    tree.Load_From_DB(*f.offers);
    // Dropping the table after the load makes the comment query fail while the node is still there
    // to be clicked.
    f.offers->execute(QStringLiteral("DROP TABLE Modul_propertis"));
    EXPECT_EQ(tree.comment(*f.offers, tree.find(QStringLiteral("S12x1"))), QString());
    ASSERT_EQ(f.logLines().size(), 1);
    EXPECT_TRUE(f.logLines().first().contains(QStringLiteral("Error   Gen_report_string6 TreeView1_NodeClick - ")))
        << qPrintable(f.logLines().first());
}

}  // namespace

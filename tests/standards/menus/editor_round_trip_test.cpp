// A standard built only through the menus and the value panel's edits, saved
// and opened again: every stored value comes back under its key and label;
// settings left at 0 and the additional accessories sections do not.

#include "menu_fixture.h"

#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "standards/corrections/standards_editor.h"
#include "standards/corrections/value_panel.h"
#include "support/temp_program_folder.h"

#include <QHash>

using namespace vx::standards::menus;
using namespace vx::standards::menus::test;
namespace corrections = vx::standards::corrections;

namespace {

// Indexes the flattened tree for lookup by key. A key that occurred twice would keep only its
// later node, so the comparisons below rely on keys being unique within a tree.
QHash<QString, NodeSpec> byKey(const corrections::StandardTree& tree)
{
    QHash<QString, NodeSpec> out;
    for (const NodeSpec& n : allNodes(tree))
        out.insert(n.key, n);
    return out;
}

// The same setting with the same value: blanks around the value do not count.
bool sameValue(const QString& a, const QString& b)
{
    const qsizetype ea = a.indexOf(u'=');
    const qsizetype eb = b.indexOf(u'=');
    // Names match without regard to case, values exactly, and both sides need an equals sign after
    // at least one character. "Pl = 12" and "pl=12" are the same, while "=12" never matches
    // because its sign is at index 0.
    return ea > 0 && eb > 0 && a.left(ea).trimmed().compare(b.left(eb).trimmed(), Qt::CaseInsensitive) == 0 &&
           a.mid(ea + 1).trimmed() == b.mid(eb + 1).trimmed();
}

TEST(EditorRoundTrip, AStandardBuiltThroughTheMenus)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
    auto db = vx::db::Database::open(path);
    QStringList messages;
    corrections::StandardsEditor::Hooks hooks;
    hooks.log = [&](const QString& m) { messages << m; };
    hooks.confirm = [](const QString&) { return true; };
    corrections::StandardsEditor editor(*db, {}, fakeLabels(), hooks);
    editor.reload();
    ASSERT_TRUE(editor.newStandard());
    editor.setName(QStringLiteral("Built by menus"));

    QStringList log;
    Menu_form form(fakeText, [&](const QString& m, const QString&, int) { log << m; });
    // A reference to the editor's own tree: what the menu items add here is what save() later
    // writes.
    corrections::StandardTree& tree = editor.tree();
    // Each call builds a new view and context, as a separate pop would, with the given key
    // selected. The two list texts are needed by adders whose leaves show a list choice.
    auto run = [&](const char* item, const char* selected) {
        StandardTreeMenu view(tree, QString::fromLatin1(selected));
        MenuContext ctx;
        ctx.tree = &view;
        ctx.standard = &tree;
        ctx.lists.combo1 = QStringLiteral("T128");
        ctx.lists.combo2 = QStringLiteral("T131");
        return form.trigger(QString::fromLatin1(item), ctx);
    };
    // These objects come first because later items work inside them: the beam kinds need B20,
    // PMCell_in_wing needs B10 and PMtoObjAddWings is run on B7.
    for (const char* item : {"PMaddFrame", "PMwing", "PMdoor", "PMdwing", "PMDdoor", "PMswing", "PMbeam", "PMcell"})
        ASSERT_TRUE(run(item, "A1")) << item;
    for (const char* item : {"PMHbeam", "PMVbeam", "PMClosingUbeam", "PMClosingBbeam", "PMClosingLbeam",
                             "PMClosingRbeam", "PMClosingULbeam"})
        ASSERT_TRUE(run(item, "B20")) << item;
    ASSERT_TRUE(run("PMCell_in_wing", "B10"));
    ASSERT_TRUE(run("PMtoObjAddWings", "B7"));
    // The settings and reinforcement items supply nodes the object adders do not create, such as
    // VarE12D3B0, which the edits below look up. Each one is run on a section that an earlier item
    // made; D3C2B7 exists only once PMtoObjAddWings has added a third wing.
    ASSERT_TRUE(run("PMmSettingsFrameReinfCorr", "D3B0"));
    ASSERT_TRUE(run("Mnu_L_corr", "D3C2B7"));
    ASSERT_TRUE(run("PMmSettingsBeamReinfCorr", "D3F23B20"));
    ASSERT_TRUE(run("PMAddReinf", "D0B0"));
    ASSERT_TRUE(run("PMAddReinfColor", "D0F21B20"));
    ASSERT_TRUE(run("PMmAddOperations", "D0C0B1"));
    ASSERT_TRUE(run("standardCellOperations", "D3G11B10"));
    ASSERT_TRUE(log.isEmpty()) << log.join(u' ').toStdString();

    // Values typed into the value panel.
    struct Edit {
        const char* key;
        const char* text;
    };
    // A key is a node's own prefix followed by its parent's key, so VarE11D3C2B7 is VarE11 in
    // section D3 of C2 under B7. The list mixes object levels and kinds of value, among them a
    // negative number and plain text.
    const Edit edits[] = {
        {"P0D0B0", "101"},      {"P3D0B0", "104"},    {"VarE5D3B0", "12"},    {"VarE12D3B0", "3"},
        {"D1C0B1", "TT-1W"},    {"D1C0B7", "TT-S"},   {"D7B0", "R-1"},        {"D8F21B20", "RC-2"},
        {"P0D0F22B20", "B-7"},  {"VarE11D3C2B7", "5"}, {"VarE1D3C1B2", "-2"}, {"VarE7D3F27B20", "4"},
        {"VarE12D3F23B20", "6"}, {"VarE13D3C0B4", "9"},
    };
    for (const Edit& e : edits) {
        corrections::TreeNode* n = tree.find(QString::fromLatin1(e.key));
        ASSERT_NE(n, nullptr) << e.key;
        corrections::writeOneLine(*n, QString::fromLatin1(e.text));
    }
    // For a list setting the index is what gets stored and the text is what the tree shows: index
    // 1 ends as NodesOverlap=1, checked at the end.
    corrections::writeChoice(*tree.find(QStringLiteral("VarE8D3B0")), 1, QStringLiteral("T132"));
    corrections::writeChoice(*tree.find(QStringLiteral("VarE6D3C0B5")), 1, QStringLiteral("T129"));
    tree.setTag(tree.find(QStringLiteral("D4C0B2")), QStringLiteral("1200"));

    // NodeSpec rows are copies, so this snapshot stays as built while save() and reload() work on
    // the editor's tree.
    const QHash<QString, NodeSpec> built = byKey(tree);
    ASSERT_TRUE(editor.save()) << editor.lastMessage().toStdString();
    editor.reload();
    const int row = static_cast<int>(editor.names().indexOf(QStringLiteral("Built by menus")));
    ASSERT_GE(row, 0);
    editor.selectRow(row);
    EXPECT_TRUE(editor.tree().errors().isEmpty()) << editor.tree().errors().join(u' ').toStdString();
    const QHash<QString, NodeSpec> read = byKey(editor.tree());

    // This pass goes over what was read and the next one over what was built, so both an invented
    // node and a lost one are noticed.
    for (const NodeSpec& n : read) {
        SCOPED_TRACE(n.key.toStdString());
        ASSERT_TRUE(built.contains(n.key));
        const NodeSpec& b = built[n.key];
        EXPECT_EQ(n.parent, b.parent);
        EXPECT_EQ(n.text, b.text);
        if (n.key.startsWith(QLatin1String("D2"))) {
            EXPECT_EQ(n.tag, b.tag + QChar(11));  // the reader marks where the additional accessories begin
        } else if (n.key.startsWith(QLatin1String("D3"))) {
            // A section's tag is its stored lines: those of its leaves not at 0.
            const QStringList lines = n.tag.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            for (const auto& c : editor.tree().find(n.key)->children) {
                bool stored = false;
                for (const QString& l : lines)
                    stored = stored || sameValue(l, c->tag);
                // Equality covers both directions: a leaf that should be written needs a line, and
                // one that should not be must have none.
                EXPECT_EQ(stored, corrections::isWrittenEntry(c->tag)) << c->key.toStdString();
            }
        } else if (n.key.startsWith(u'C')) {
            EXPECT_TRUE(n.tag.isEmpty());  // the wing markers are not stored
        } else if (n.key.startsWith(QLatin1String("VarE"))) {
            // Leaves the reader always shows come back as "name=" when at 0.
            EXPECT_TRUE(sameValue(n.tag, b.tag) || n.tag + u'0' == b.tag) << n.tag.toStdString();
        } else {
            EXPECT_EQ(n.tag, b.tag);
        }
    }
    // What did not come back: settings at 0 and the D5 sections, nothing else.
    int zeros = 0;
    for (const NodeSpec& b : built) {
        if (read.contains(b.key))
            continue;
        SCOPED_TRACE(b.key.toStdString());
        if (b.key.startsWith(QLatin1String("VarE"))) {
            EXPECT_TRUE(b.tag.endsWith(QLatin1String("=0")));
            ++zeros;
        } else {
            EXPECT_TRUE(b.key.startsWith(QLatin1String("D5")));
        }
    }
    // Without a dropped setting the loop above would have proved nothing about zeros.
    EXPECT_GT(zeros, 0);
    // The edited values are among what came back.
    for (const Edit& e : edits)
        EXPECT_TRUE(read.contains(QString::fromLatin1(e.key))) << e.key;
    EXPECT_TRUE(sameValue(read.value(QStringLiteral("VarE8D3B0")).tag, QStringLiteral("NodesOverlap=1")));
    EXPECT_EQ(read.value(QStringLiteral("D4C0B2")).tag, QStringLiteral("1200"));
}

}  // namespace

// The rights tree: what a first load stores, how stored values show, what OK
// writes, and that the workstation reads it back.

#include "admin_fixture.h"

#include "admin/Conv.h"

#include <QComboBox>
#include <QTreeWidget>

namespace vx::admin::test {
namespace {

// Feeds stored rights to ConvModel, to the tree of the Conv window and to ProgramState, and
// compares what they make of them. SetUp deletes the key of each entry in rightsEntries() after
// the base set-up, so a test starts with no stored right unless it stores one itself. From there
// Form_Load reads the store and fills in defaults, marks are changed in the tree, and
// Command_OK_Click writes them back. The tests then read the raw value with status() or fill a new
// ProgramState from the settings.
class Rights : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        for (const RightEntry& r : rightsEntries())
            store.deleteSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QString::fromLatin1(r.key));
    }
    // Searches only the children of the top-level items, by the key kept in column 0 under
    // Qt::UserRole + 1, so the result does not depend on the shown language. An unknown key gives
    // null, and the callers dereference the result at once, so they must pass a key the tree
    // holds.
    QTreeWidgetItem* entry(QTreeWidget* tree, const char* key)
    {
        for (int r = 0; r < tree->topLevelItemCount(); ++r)
            for (int i = 0; i < tree->topLevelItem(r)->childCount(); ++i)
                if (tree->topLevelItem(r)->child(i)->data(0, Qt::UserRole + 1).toString() == QLatin1String(key))
                    return tree->topLevelItem(r)->child(i);
        return nullptr;
    }
};

TEST_F(Rights, AFirstLoadStoresEveryEntryWithItsDefault)
{
    ConvModel conv(context());
    conv.Form_Load();
    // The entries whose default is 0; an entry not named here must default to 1. A new entry that
    // starts off belongs in this list, and the count below changes with it.
    const QStringList off = {QStringLiteral("AutoChangeHardware"), QStringLiteral("Use raw materials"),
                             QStringLiteral("ProfilesCheckColor"), QStringLiteral("PrintOfferChangeFormulaDialog"),
                             QStringLiteral("Change hardware name")};
    EXPECT_EQ(rightsEntries().size(), 27u);
    for (const RightEntry& r : rightsEntries()) {
        const QString key = QString::fromLatin1(r.key);
        EXPECT_EQ(status(key), off.contains(key) ? QStringLiteral("0") : QStringLiteral("1")) << r.key;
        EXPECT_EQ(conv.right(key), !off.contains(key)) << r.key;
    }
}

TEST_F(Rights, StoredNumbersShowAsTheirValueAndOkWritesOneOrZero)
{
    const struct {
        const char* stored;
        bool checked;
        const char* written;
    } cases[] = {{"1", true, "1"},   {"-1", true, "1"},  {"2", true, "1"},   {"1.0", true, "1"},
                 {"1,0", true, "1"}, {"0", false, "0"},  {"0.0", false, "0"}, {"0,0", false, "0"},
                 {"abc", false, "0"}};
    for (const auto& c : cases) {
        setStatus(QStringLiteral("Change formula"), QString::fromLatin1(c.stored));
        ConvModel conv(context());
        conv.Form_Load();
        EXPECT_EQ(conv.right(QStringLiteral("Change formula")), c.checked) << c.stored;
        ASSERT_TRUE(conv.Command_OK_Click());
        // "-1" and "2" come back as "1" and "abc" comes back as "0", so OK replaces the stored
        // spelling even when no mark was changed.
        EXPECT_EQ(status(QStringLiteral("Change formula")), QString::fromLatin1(c.written)) << c.stored;
    }
}

TEST_F(Rights, TheTreeAndTheWorkstationReadAStoredRightAlike)
{
    // A right stored by hand or by an older program, before any OK.
    const struct {
        // "0.5" is on, so the fraction counts and is not cut off to 0. 32767 is on but 99999 and
        // -40000 are off: both lie outside -32768 to 32767, the range of a signed 16-bit number.
        const char* stored;
        bool on;
    } cases[] = {{"1", true},   {"-1", true},  {"2", true},    {"1,0", true},   {"1.0", true}, {"0.5", true},
                 {"0,5", true}, {"0", false},  {"0,0", false}, {"abc", false}, {" 1 ", true},
                 {"32767", true}, {"99999", false}, {"-40000", false}};
    for (const auto& c : cases) {
        setStatus(QStringLiteral("Change formula"), QString::fromLatin1(c.stored));
        ConvModel conv(context());
        conv.Form_Load();
        EXPECT_EQ(conv.right(QStringLiteral("Change formula")), c.on) << c.stored;
        vx::common::ProgramState read;
        read.readOptions(settings);
        EXPECT_EQ(read.Rights.ChangeFormula != 0, c.on) << c.stored;
        EXPECT_EQ(vx::common::StoredSwitchOn(QString::fromLatin1(c.stored)), c.on) << c.stored;
    }
}

TEST_F(Rights, WhatOkWritesTheWorkstationReads)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeViewOptions"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The root's key starts with the Cyrillic letter U+041A, which looks like a Latin K but does
    // not compare equal to it.
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("\u041A01"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 15);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 12);
    // The first two entries start at 1 and the third at 0, so OK is tested in both directions.
    // ChangeCurrency, checked below, is left alone and must keep its 1.
    entry(tree, "Add currency")->setCheckState(0, Qt::Unchecked);
    entry(tree, "Delete Store Documents")->setCheckState(0, Qt::Unchecked);
    entry(tree, "Use raw materials")->setCheckState(0, Qt::Checked);
    // A root's mark changes nothing below it.
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(entry(tree, "Show tooltips")->checkState(0), Qt::Checked);
    ASSERT_TRUE(window.Command_OK_Click()) << messages().join(u'|').toStdString();

    vx::common::ProgramState read;
    read.readOptions(settings);
    EXPECT_EQ(read.Rights.AddCurrency, 0);
    EXPECT_EQ(read.Rights.ChangeCurrency, 1);
    EXPECT_EQ(read.Rights.DeleteStoreDocuments, 0);
    EXPECT_EQ(read.UseRawMaterials, QStringLiteral("1"));
    EXPECT_TRUE(read.ShowTooltips);
}

// Another language gives the tree new texts; the marks the user changed and
// has not stored with OK stay, and so do the expanded group and the current
// entry. OK then stores what the tree shows.
TEST_F(Rights, ChangingTheLanguageKeepsTheMarksNotYetStored)
{
    {
        // Gives one caption a Bg text of its own, so that it is sure to differ after the change.
        // The inner block closes this connection before the window is built.
        auto lang = vx::db::Database::open(state.LangDbPath);
        lang->execute(QStringLiteral("UPDATE Languages SET Bg = ? WHERE form_id = 'Conv' AND msg_id = 158"),
                      {QStringLiteral("\u0414\u043E\u0431\u0430\u0432\u044F\u043D\u0435 \u043D\u0430 \u0444\u043E\u0440\u043C\u0443\u043B\u0430")});
    }
    setStatus(QStringLiteral("Lang"), QStringLiteral("0"));
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeViewOptions"));
    auto* lang = window.findChild<QComboBox*>(QStringLiteral("Lang_Combo"));
    ASSERT_TRUE(tree && lang);
    ASSERT_GT(lang->count(), 1);
    tree->topLevelItem(1)->setExpanded(true);
    entry(tree, "Add formula")->setCheckState(0, Qt::Unchecked);
    entry(tree, "Use raw materials")->setCheckState(0, Qt::Checked);
    tree->setCurrentItem(entry(tree, "Use raw materials"));
    const QString before = entry(tree, "Add formula")->text(0);
    const int other = 1;  // Bg
    lang->setCurrentIndex(other);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    Q_EMIT lang->activated(other);

    EXPECT_EQ(entry(tree, "Add formula")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(entry(tree, "Use raw materials")->checkState(0), Qt::Checked);
    EXPECT_EQ(entry(tree, "Show tooltips")->checkState(0), Qt::Checked);
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    ASSERT_NE(tree->currentItem(), nullptr);
    // The entry is looked up again instead of being kept as a pointer from before the change, so
    // the test holds whether the tree is rebuilt or only given new texts.
    EXPECT_EQ(tree->currentItem(), entry(tree, "Use raw materials"));
    EXPECT_NE(entry(tree, "Add formula")->text(0), before);
    // Nothing is stored until OK.
    EXPECT_EQ(status(QStringLiteral("Add formula")), QStringLiteral("1"));
    EXPECT_EQ(status(QStringLiteral("Use raw materials")), QStringLiteral("0"));
    ASSERT_TRUE(window.Command_OK_Click()) << messages().join(u'|').toStdString();
    EXPECT_EQ(status(QStringLiteral("Add formula")), QStringLiteral("0"));
    EXPECT_EQ(status(QStringLiteral("Use raw materials")), QStringLiteral("1"));
    window.close();
}

}  // namespace
}  // namespace vx::admin::test

// The standard tree's pop-up: the enabled states of a pop and one adder, on a
// tree with every object and a slide wing of 50 wings (target: 1 ms).

#include "standards/corrections/tree_menus.h"
#include "standards/menus/Menu_form.h"
#include "standards/menus/editor_menus.h"
#include "standards/menus/tree_adders.h"

#include <benchmark/benchmark.h>

using namespace vx::standards;
using namespace vx::standards::menus;

namespace {

QString words(const QString& form, int n, const QString& suffix)
{
    return corrections::withSuffix(form + QString::number(n), suffix);
}

struct BigTree {
    corrections::StandardTree tree{[](int n, const QString& s) -> QString { return words(QStringLiteral("W"), n, s); }};
    Menu_form form{words, [](const QString&, const QString&, int) {}};

    bool run(const char* item, const QString& selected)
    {
        StandardTreeMenu view(tree, selected);
        MenuContext ctx = EditorTreeMenus::context(tree, view, {});
        return form.trigger(QString::fromLatin1(item), ctx);
    }

    BigTree()
    {
        tree.load(QStringLiteral("Big"), QString());
        for (const char* item : {"PMaddFrame", "PMwing", "PMdoor", "PMdwing", "PMDdoor", "PMswing", "PMbeam", "PMcell"})
            run(item, QStringLiteral("A1"));
        for (const char* item : {"PMHbeam", "PMVbeam", "PMClosingUbeam", "PMClosingBbeam", "PMClosingLbeam",
                                 "PMClosingRbeam", "PMClosingULbeam"})
            run(item, QStringLiteral("B20"));
        run("PMCell_in_wing", QStringLiteral("B10"));
        while (tree.find(QStringLiteral("B7"))->children.size() < 50)
            run("PMtoObjAddWings", QStringLiteral("B7"));
    }
};

// Right click on the slide wing: the editor's menu, the service's states,
// then Add Wing (the wing is taken away again outside the timing).
void BM_SlideWingPopAndAddWing(benchmark::State& state)
{
    BigTree t;
    corrections::TreeNode* b7 = t.tree.find(QStringLiteral("B7"));
    for (auto _ : state) {
        const corrections::TreeMenu menu = corrections::treeMenuFor(t.tree, *b7, t.tree.labels());
        StandardTreeMenu view(t.tree, QStringLiteral("B7"));
        MenuContext ctx = EditorTreeMenus::context(t.tree, view, menu);
        benchmark::DoNotOptimize(t.form.states(menu.submenu, ctx));
        if (!t.form.trigger(QStringLiteral("PMtoObjAddWings"), ctx))
            state.SkipWithError("Add Wing refused");
        state.PauseTiming();
        t.tree.removeNode(b7->children.back().get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlideWingPopAndAddWing)->Unit(benchmark::kMicrosecond);

// Right click on the standard's node: every add-object item judged, then a
// frame added (and removed again outside the timing).
void BM_AddObjectsPopAndFrame(benchmark::State& state)
{
    BigTree t;
    t.tree.removeNode(t.tree.find(QStringLiteral("B0")));
    for (auto _ : state) {
        const corrections::TreeMenu menu = corrections::treeMenuFor(t.tree, *t.tree.root(), t.tree.labels());
        StandardTreeMenu view(t.tree, QStringLiteral("A1"));
        MenuContext ctx = EditorTreeMenus::context(t.tree, view, menu);
        benchmark::DoNotOptimize(t.form.states(menu.submenu, ctx));
        if (!t.form.trigger(QStringLiteral("PMaddFrame"), ctx))
            state.SkipWithError("frame refused");
        state.PauseTiming();
        t.tree.removeNode(t.tree.find(QStringLiteral("B0")));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddObjectsPopAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

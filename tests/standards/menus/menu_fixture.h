/*
 * Runs menu items against a tree in memory: run() wraps the tree and a selected key in a Pop and
 * hands its context to the form, which changes the tree or appends a line to log. allNodes() and
 * subtree() then flatten the result into NodeSpec rows that tests compare with literal lists. Form
 * and tree take their texts from the same fakeText(), so expected labels can be written as
 * numbers.
 */
#pragma once
// A standard tree with fake labels ("T<n>" and the suffix rule) and a
// Menu_form whose log lines are kept.

#include "standards/menus/Menu_form.h"
#include "standards/menus/tree_adders.h"
#include "standards/qstring_print.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vx::standards::menus::test {

// Only Adm_Standart_form texts lose their form name: text 46 there is "T46", while text 37 of
// Table_Kits is "Table_Kits:37".
inline QString fakeText(const QString& form, int n, const QString& suffix)
{
    const QString word = form == QLatin1String("Adm_Standart_form") ? QStringLiteral("T%1").arg(n)
                                                                  : QStringLiteral("%1:%2").arg(form).arg(n);
    return corrections::withSuffix(word, suffix);
}

inline Labels fakeLabels()
{
    return [](int n, const QString& suffix) -> QString { return fakeText(QStringLiteral("Adm_Standart_form"), n, suffix); };
}

struct MenuFixture {
    QStringList log;
    // log is declared before the form whose callback appends to it, so it is built earlier and
    // destroyed later.
    Menu_form form{fakeText, [this](const QString& m, const QString& e, int code) {
                       log << QStringLiteral("%1|%2|%3").arg(m, e).arg(code);
                   }};
    corrections::StandardTree tree{fakeLabels()};

    MenuFixture() { tree.load(QStringLiteral("S"), QString()); }

    // The editor's context with a node selected.
    struct Pop {
        // Held by pointer so that ctx.tree stays valid when the Pop is returned or moved; the
        // context points to the view and does not own it.
        std::unique_ptr<StandardTreeMenu> view;
        MenuContext ctx;
    };
    Pop editor(const QString& selected)
    {
        Pop p;
        p.view = std::make_unique<StandardTreeMenu>(tree, selected);
        p.ctx.tree = p.view.get();
        p.ctx.standard = &tree;
        p.ctx.lists.combo1 = QStringLiteral("T128");
        p.ctx.lists.combo2 = QStringLiteral("T131");
        return p;
    }
    bool run(const QString& item, const QString& selected = QStringLiteral("A1"))
    {
        Pop p = editor(selected);
        return form.trigger(item, p.ctx);
    }
};

// Every node below the root in tree order: key, parent, text, tag.
inline QList<NodeSpec> allNodes(const corrections::StandardTree& tree)
{
    QList<NodeSpec> out;
    std::function<void(const corrections::TreeNode&)> walk = [&](const corrections::TreeNode& n) {
        out.append({n.key, n.parent ? n.parent->key : QString(), n.text, n.tag});
        for (const auto& c : n.children)
            walk(*c);
    };
    for (const auto& o : tree.objects())
        walk(*o);
    return out;
}

inline QList<NodeSpec> subtree(const corrections::StandardTree& tree, const QString& key)
{
    QList<NodeSpec> out;
    bool inside = false;
    const corrections::TreeNode* top = tree.find(key);
    // Tree order keeps a node's descendants directly behind it, so the first later node that is
    // not below it ends the list. An unknown key gives an empty one.
    for (const NodeSpec& n : allNodes(tree)) {
        if (n.key == key)
            inside = true;
        else if (inside) {
            // Still below the node when one of its ancestors is it.
            const corrections::TreeNode* p = tree.find(n.key);
            bool below = false;
            for (; p; p = p->parent)
                below = below || p == top;
            if (!below)
                break;
        }
        if (inside)
            out.append(n);
    }
    return out;
}

}  // namespace vx::standards::menus::test

namespace vx::standards::menus {
// GoogleTest finds this by argument-dependent lookup, so it sits in the namespace of NodeSpec and
// not in the test one.
inline void PrintTo(const NodeSpec& n, std::ostream* os)
{
    *os << "{" << n.key.toStdString() << ", " << n.parent.toStdString() << ", \"" << n.text.toStdString()
        << "\", \"" << n.tag.toStdString() << "\"}";
}
}  // namespace vx::standards::menus

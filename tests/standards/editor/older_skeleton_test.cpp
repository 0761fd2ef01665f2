// The older layout's tree skeleton: its size, order, texts and tags.

#include "standards/corrections/older_skeleton.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vx::standards::corrections;

namespace {

// Builds the whole skeleton once, checks the key and parent rules on every node, then compares
// eight chosen nodes in full.
TEST(OlderSkeleton, NodesInOrderWithTheirTextsAndTags)
{
    // The callback puts the label number in place of a word, so expected texts read as numbers,
    // such as "2 =".
    const auto nodes = olderSkeleton([](int n, const QString& s) { return withSuffix(QString::number(n), s); });
    // Stops the test on a wrong size, since the last probe reads index 102.
    ASSERT_EQ(nodes.size(), 103u);
    QSet<QString> seen;
    for (const SkeletonNode& n : nodes) {
        // Keys are unique and every parent was added before its child.
        EXPECT_FALSE(seen.contains(n.key)) << n.key.toStdString();
        // An empty parent marks a top node. The key is inserted after this check, so a node naming
        // itself as parent fails too.
        EXPECT_TRUE(n.parent.isEmpty() || seen.contains(n.parent)) << n.key.toStdString();
        seen.insert(n.key);
    }
    struct Probe {
        size_t index;
        const char* key, *parent, *text, *tag;
    };
    // Parents are probed separately because a key need not end in its parent's key: O3S7B2 hangs
    // under S2B2.
    const Probe probes[] = {
        {0, "A1", "", "2 =", "Name"},
        {2, "B1", "", "3", ""},
        {17, "S10S1B2", "S1B2", "Obkov = ", "d_obkov"},
        {18, "CorS8S1B2", "S1B2", "Up 108 =", "Dist_u_d"},
        {43, "O3S7B2", "S2B2", "Obkov = ", "dd_obkov"},
        {73, "CorS8S2B3", "O2S2B3", "Up 119 =", "Dist_u_w2R"},
        {98, "C1", "", "102 12", ""},
        {102, "CorS6K1", "C1", "130 =", "NodesOverlap"},
    };
    for (const Probe& p : probes) {
        const SkeletonNode& n = nodes.at(p.index);
        EXPECT_EQ(n.key, QString::fromLatin1(p.key)) << p.index;
        EXPECT_EQ(n.parent, QString::fromLatin1(p.parent)) << p.key;
        EXPECT_EQ(n.text, QString::fromLatin1(p.text)) << p.key;
        EXPECT_EQ(n.tag, QString::fromLatin1(p.tag)) << p.key;
    }
}

}  // namespace

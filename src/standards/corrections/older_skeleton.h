#pragma once
// The fixed skeleton of the standard tree for the older layout of Standart
// in which every rule had a column of its own. Nothing in the program builds
// it; it is kept for tools that read such catalogues.

#include "standards/corrections/standard_tree.h"

#include <QString>
#include <vector>

namespace vx::standards::corrections {

struct SkeletonNode {
    QString key;
    QString parent;  // empty: top level
    QString text;
    QString tag;     // the older column the node stands for; empty for groups
};

// The nodes in the order they are added (a group before its leaves and subgroups).
std::vector<SkeletonNode> olderSkeleton(const Labels& labels);

}  // namespace vx::standards::corrections

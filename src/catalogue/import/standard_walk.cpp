#include "catalogue/import/standard_walk.h"

#include "common/helpers.h"
#include "common/standard_text.h"

#include <QRegularExpression>
#include <algorithm>

namespace vx::catalogue {

namespace {

struct Element {
    const char* tag;
    bool leaves;
    int text;        // the first leaf's (or the element's) text
    int laterLeaves; // the other leaves' text (0: as the first)
};

// The import window's texts naming the elements of a standard.
constexpr Element kElements[] = {
    {"B0", false, 12, 0},  {"B1", true, 13, 0},      {"B2", true, 14, 15},     {"B4", true, 16, 0},
    {"B5", true, 17, 18},  {"B7", true, 19, 0},      {"B8", true, 50, 0},      {"B10", false, 21, 0},
    {"G11B10", false, 51, 0}, {"B20", false, 20, 0}, {"F21B20", false, 20, 0}, {"F22B20", false, 20, 0},
    {"F23B20", false, 20, 0}, {"F24B20", false, 20, 0}, {"F25B20", false, 20, 0}, {"F26B20", false, 20, 0},
    {"F27B20", false, 20, 0}, {"F28B20", false, 20, 0}, {"F29B20", false, 20, 0}, {"F30B20", false, 20, 0},
};

constexpr const char* kSections[] = {"D0", "D1", "D2", "D5", "D7", "D8"};

// The leaf numbers whose opening key "<C<n><tag>>" occurs, ascending.
QList<int> leavesOf(const QString& text, const QString& tag)
{
    QList<int> leaves;
    const QRegularExpression key(QStringLiteral("<C(\\d{1,6})") + QRegularExpression::escape(tag) + u'>');
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (!leaves.contains(n))
            leaves << n;
    }
    std::sort(leaves.begin(), leaves.end());
    return leaves;
}

}  // namespace

QList<StandardSection> standardSections(const QString& corrections)
{
    QList<StandardSection> out;
    for (const Element& e : kElements) {
        const QString tag = QString::fromLatin1(e.tag);
        if (!corrections.contains(u'<' + tag + u'>'))
            continue;
        const QList<int> leaves = e.leaves ? leavesOf(corrections, tag) : QList<int>{-1};
        for (int i = 0; i < leaves.size(); ++i) {
            const int leaf = leaves.at(i);
            for (const char* s : kSections) {
                const QString section = QString::fromLatin1(s);
                const QString content = vx::common::GetDataTxtStandard(corrections, tag, section, std::max(leaf, 0));
                if (content.isEmpty())
                    continue;
                StandardSection step;
                step.tag = tag;
                step.leaf = leaf;
                step.section = section;
                step.content = content;
                step.elementText = (i > 0 && e.laterLeaves != 0) ? e.laterLeaves : e.text;
                out << step;
            }
        }
    }
    return out;
}

QStringList profileListIds(const QString& list)
{
    QStringList ids;
    const QStringList entries = list.split(u';');
    for (const QString& entry : entries) {
        const QString id = vx::common::Extract_ID(entry).trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

QString accessoryPart(const QString& section)
{
    const qsizetype vt = section.indexOf(QChar(11));
    return vt < 0 ? section : section.left(vt);
}

}  // namespace vx::catalogue

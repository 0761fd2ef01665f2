#include "catalogue/import/standard_walk.h"

#include "common/helpers.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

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

// Every key "<name>" and closing key "</name>" of the text with the place of
// its "<", found in one pass. A standard may hold tens of thousands of
// leaves: looking each section up by scanning the text would take time
// growing with the square of its size. The look-ups give what
// GetDataTxtStandard gives (the first key inside the enclosing block, then
// the first closing key after it).
class KeyIndex {
public:
    explicit KeyIndex(QStringView text)
    {
        // Each name gets a number on first sight; its places are then laid
        // out name after name, ascending within a name.
        std::vector<std::pair<int, qsizetype>> found;
        qsizetype open = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'<') {
                open = i;
            } else if (c == u'>' && open >= 0) {
                const QStringView name = text.mid(open + 1, i - open - 1);
                auto it = m_names.constFind(name);
                if (it == m_names.constEnd()) {
                    it = m_names.insert(name, int(m_names.size()));
                    m_distinct.push_back(name);
                }
                found.emplace_back(it.value(), open);
                open = -1;
            }
        }
        m_start.assign(m_names.size() + 1, 0);
        for (const auto& [name, at] : found)
            ++m_start[name + 1];
        for (size_t n = 1; n < m_start.size(); ++n)
            m_start[n] += m_start[n - 1];
        m_at.resize(found.size());
        std::vector<qsizetype> next(m_start.begin(), m_start.end() - 1);
        for (const auto& [name, at] : found)
            m_at[next[name]++] = at;
    }

    bool contains(QStringView name) const { return m_names.contains(name); }

    // The text between "<name>" and its "</name>" inside [from, before), as
    // offsets into the text; false when either key is missing there. A key
    // starting before `before` ends by it: `before` is a "<" or the end.
    bool block(QStringView name, qsizetype from, qsizetype before, qsizetype* begin, qsizetype* end) const
    {
        const qsizetype open = first(name, from, before);
        if (open < 0)
            return false;
        *begin = open + name.size() + 2;
        m_closing.resize(1);
        m_closing += name;
        const qsizetype close = first(m_closing, *begin, before);
        if (close < 0)
            return false;
        *end = close;
        return true;
    }

    // Every name that occurs, once.
    const std::vector<QStringView>& names() const { return m_distinct; }

private:
    qsizetype first(QStringView name, qsizetype from, qsizetype before) const
    {
        const auto n = m_names.constFind(name);
        if (n == m_names.constEnd())
            return -1;
        const auto lo = m_at.begin() + m_start[size_t(n.value())];
        const auto hi = m_at.begin() + m_start[size_t(n.value()) + 1];
        const auto it = std::lower_bound(lo, hi, from);
        return it != hi && *it < before ? *it : -1;
    }

    QHash<QStringView, int> m_names;
    std::vector<QStringView> m_distinct;
    std::vector<size_t> m_start;  // per name, where its places begin in m_at
    std::vector<qsizetype> m_at;
    mutable QString m_closing = QStringLiteral("/");
};

bool isBlank(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' '; });
}

// The leaf numbers of each tag, from the keys "C<1 to 6 digits><tag>" of
// the text, ascending.
std::map<QStringView, std::set<int>> leavesByTag(const KeyIndex& keys)
{
    std::map<QStringView, std::set<int>> leaves;
    for (QStringView name : keys.names()) {
        if (name.size() < 3 || name.front() != u'C')
            continue;
        qsizetype end = 1;
        while (end < name.size() && name.at(end) >= u'0' && name.at(end) <= u'9')
            ++end;
        if (end == 1 || end > 7)
            continue;
        leaves[name.mid(end)].insert(name.mid(1, end - 1).toInt());
    }
    return leaves;
}

}  // namespace

QList<StandardSection> standardSections(const QString& corrections)
{
    QList<StandardSection> out;
    const KeyIndex keys(corrections);
    const std::map<QStringView, std::set<int>> leavesOf = leavesByTag(keys);
    QString sectionKey;
    QStringList sections;
    for (const char* s : kSections)
        sections << QString::fromLatin1(s);
    for (const Element& e : kElements) {
        const QString tag = QString::fromLatin1(e.tag);
        if (!keys.contains(tag))
            continue;
        qsizetype objectBegin = 0;
        qsizetype objectEnd = 0;
        if (!keys.block(tag, 0, corrections.size(), &objectBegin, &objectEnd)
            || isBlank(QStringView(corrections).mid(objectBegin, objectEnd - objectBegin)))
            continue;
        // The leaves that any key of the text names, not only the element's.
        QList<int> leaves{-1};
        if (e.leaves) {
            const auto found = leavesOf.find(tag);
            leaves = found == leavesOf.end() ? QList<int>() : QList<int>(found->second.begin(), found->second.end());
        }
        for (int i = 0; i < leaves.size(); ++i) {
            const int leaf = leaves.at(i);
            QString key = tag;
            qsizetype from = objectBegin;
            qsizetype before = objectEnd;
            if (leaf >= 0) {
                key = u'C' + QString::number(leaf) + tag;
                if (!keys.block(key, objectBegin, objectEnd, &from, &before))
                    continue;
            }
            for (const QString& section : sections) {
                sectionKey = section;
                sectionKey += key;
                qsizetype begin = 0;
                qsizetype end = 0;
                if (!keys.block(sectionKey, from, before, &begin, &end) || begin == end)
                    continue;
                StandardSection step;
                step.tag = tag;
                step.leaf = leaf;
                step.section = section;
                step.content = corrections.mid(begin, end - begin);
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

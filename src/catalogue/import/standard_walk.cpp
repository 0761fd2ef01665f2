#include "catalogue/import/standard_walk.h"

#include "common/helpers.h"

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
constexpr int kMaxLeafDigits = 6;

// The keys of the text that the walk can look for ("<B1>", "<C3B1>",
// "</D2C3B1>", ...), each as a number, with where it starts and ends; found
// in one pass and sorted once. A standard may hold tens of thousands of
// leaves: looking each section up by scanning the text would take time
// growing with the square of its size. The look-ups give what
// GetDataTxtStandard gives: the first key inside the enclosing block, then
// the first closing key after it.
class KeyIndex {
public:
    // The number of a key: its element, section (-1: none), leaf (-1: none)
    // and whether it closes.
    static quint64 code(int element, int section, int leaf, bool closing)
    {
        return (quint64(element) << 32) | (quint64(section + 1) << 28) | (quint64(leaf + 1) << 1) | quint64(closing);
    }

    explicit KeyIndex(QStringView text)
    {
        qsizetype open = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'<')
                open = i;
            else if (c == u'>' && open >= 0) {
                note(text.mid(open + 1, i - open - 1), open, i + 1);
                open = -1;
            }
        }
        std::sort(m_keys.begin(), m_keys.end(),
                  [](const Key& a, const Key& b) { return a.code != b.code ? a.code < b.code : a.at < b.at; });
    }

    bool contains(quint64 openCode) const
    {
        const auto [lo, hi] = range(openCode);
        return lo != hi;
    }

    // The text between a key and its closing key inside [from, before), as
    // offsets into the text; false when either is missing there. A key
    // starting before `before` ends by it: `before` is a "<" or the end.
    bool block(quint64 openCode, qsizetype from, qsizetype before, qsizetype* begin, qsizetype* end) const
    {
        const Key* open = first(openCode, from, before);
        if (!open)
            return false;
        const Key* close = first(openCode | 1, open->end, before);
        if (!close)
            return false;
        *begin = open->end;
        *end = close->at;
        return true;
    }

    // The leaf numbers that keys "<C<1 to 6 digits><element>>" name, by
    // element.
    const std::map<int, std::set<int>>& leaves() const { return m_leaves; }

private:
    struct Key {
        quint64 code;
        qsizetype at;   // the "<"
        qsizetype end;  // after the ">"
    };

    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    void note(QStringView name, qsizetype at, qsizetype end)
    {
        const bool closing = name.startsWith(u'/');
        if (closing)
            name = name.mid(1);
        int section = -1;
        if (name.size() >= 2 && name.at(0) == u'D' && isDigit(name.at(1))) {
            for (int s = 0; s < int(std::size(kSections)); ++s)
                if (name.left(2) == QLatin1String(kSections[s]))
                    section = s;
            if (section < 0)
                return;  // a section the walk does not read
            name = name.mid(2);
        }
        int leaf = -1;
        bool canonical = true;
        if (name.size() >= 2 && name.at(0) == u'C' && isDigit(name.at(1))) {
            qsizetype digits = 1;
            while (digits < name.size() && isDigit(name.at(digits)))
                ++digits;
            --digits;
            if (digits > kMaxLeafDigits)
                return;
            leaf = name.mid(1, digits).toInt();
            // "<C01B1>" names leaf 1, yet the look-up of leaf 1 is "<C1B1>".
            canonical = digits == 1 || name.at(1) != u'0';
            name = name.mid(1 + digits);
        }
        int element = -1;
        for (int e = 0; e < int(std::size(kElements)); ++e)
            if (name == QLatin1String(kElements[e].tag))
                element = e;
        if (element < 0)
            return;
        if (leaf >= 0 && section < 0 && !closing && kElements[element].leaves)
            m_leaves[element].insert(leaf);
        if (canonical)
            m_keys.push_back({code(element, section, leaf, closing), at, end});
    }

    std::pair<std::vector<Key>::const_iterator, std::vector<Key>::const_iterator> range(quint64 c) const
    {
        const auto lo = std::lower_bound(m_keys.begin(), m_keys.end(), c, [](const Key& k, quint64 v) { return k.code < v; });
        const auto hi = std::upper_bound(lo, m_keys.end(), c, [](quint64 v, const Key& k) { return v < k.code; });
        return {lo, hi};
    }

    const Key* first(quint64 c, qsizetype from, qsizetype before) const
    {
        const auto [lo, hi] = range(c);
        const auto it = std::lower_bound(lo, hi, from, [](const Key& k, qsizetype at) { return k.at < at; });
        return it != hi && it->at < before ? &*it : nullptr;
    }

    std::vector<Key> m_keys;
    std::map<int, std::set<int>> m_leaves;
};

bool isBlank(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' '; });
}

}  // namespace

QList<StandardSection> standardSections(const QString& corrections)
{
    QList<StandardSection> out;
    const KeyIndex keys(corrections);
    for (int e = 0; e < int(std::size(kElements)); ++e) {
        const Element& element = kElements[e];
        if (!keys.contains(KeyIndex::code(e, -1, -1, false)))
            continue;
        qsizetype objectBegin = 0;
        qsizetype objectEnd = 0;
        if (!keys.block(KeyIndex::code(e, -1, -1, false), 0, corrections.size(), &objectBegin, &objectEnd)
            || isBlank(QStringView(corrections).mid(objectBegin, objectEnd - objectBegin)))
            continue;
        // The leaves that any key of the text names, not only the element's.
        QList<int> leaves{-1};
        if (element.leaves) {
            const auto found = keys.leaves().find(e);
            leaves = found == keys.leaves().end() ? QList<int>()
                                                  : QList<int>(found->second.begin(), found->second.end());
        }
        const QString tag = QString::fromLatin1(element.tag);
        for (int i = 0; i < leaves.size(); ++i) {
            const int leaf = leaves.at(i);
            qsizetype from = objectBegin;
            qsizetype before = objectEnd;
            if (leaf >= 0 && !keys.block(KeyIndex::code(e, -1, leaf, false), objectBegin, objectEnd, &from, &before))
                continue;
            for (int s = 0; s < int(std::size(kSections)); ++s) {
                qsizetype begin = 0;
                qsizetype end = 0;
                if (!keys.block(KeyIndex::code(e, s, leaf, false), from, before, &begin, &end) || begin == end)
                    continue;
                StandardSection step;
                step.tag = tag;
                step.leaf = leaf;
                step.section = QString::fromLatin1(kSections[s]);
                step.content = corrections.mid(begin, end - begin);
                step.elementText = (i > 0 && element.laterLeaves != 0) ? element.laterLeaves : element.text;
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

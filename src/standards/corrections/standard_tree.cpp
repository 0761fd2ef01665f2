/*
 * Reads a corrections text of nested "<key>...</key>" elements into a tree, lets callers add,
 * remove and retag nodes, and writes the text back. The Reader keeps the raw tags, separators and
 * unrecognised elements as Pieces in document order, so a tree that was loaded and not edited
 * saves as the same text. m_keys holds the keys of the whole tree below the root and has to change
 * together with the nodes. Sections D0 and D3 work differently from other nodes: their children
 * are drawn from the section's value and have no Piece, so edits are found by comparing tags and
 * contentOf rebuilds the value.
 */
#include "standards/corrections/standard_tree.h"
#include "standards/line_ends.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"

#include <cmath>

namespace vx::standards::corrections {

namespace {

// Added to the tag of a D2 leaf whose content has none, so that such a tag holds at least one.
const QChar kChr11(11);

// Just the space character counts as blank here; tabs and line ends are content. From the end of
// the text onwards the answer is true, which is what ends the loops of the two readers.
bool isBlankFrom(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (s.at(i) != u' ')
            return false;
    return true;
}

bool hasNonBlank(const QString& s)
{
    return !isBlankFrom(s, 0);
}

QString trimBlanks(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

// Removes the brackets wherever they stand, not just at the ends: " <B0" becomes " B0", with the
// stray blank now part of the name.
QString stripBrackets(QString s)
{
    s.remove(u'<');
    s.remove(u'>');
    return s;
}

// Only CR and LF characters (or nothing): separators the writer itself puts.
bool onlyLineEnds(const QString& s)
{
    for (QChar c : s)
        if (c != u'\r' && c != u'\n')
            return false;
    return true;
}

// One kind of value line in a D3 section. The four integers are the label numbers under each
// owner, and the position in kEntries, counted from 1, is the number in the entry's key.
struct EntryRow {
    const char* name;
    int frame, cell, beam, component;
    bool firstOnly;  // component: the first leaf only
    bool always;     // added whatever the value
};

// VarE1 .. VarE13 in order; 0: the owner has no such entry.
const EntryRow kEntries[13] = {
    {"dist_u", 0, 0, 0, 116, false, false},
    {"dist_b", 0, 0, 0, 119, false, false},
    {"dist_l", 0, 0, 0, 117, false, false},
    {"dist_r", 0, 0, 0, 120, false, false},
    {"Pl", 103, 0, 104, 105, true, false},
    {"Assembly_Use_Rabbet", 0, 0, 0, 100, true, true},
    {"Pl_mr", 137, 0, 139, 138, true, false},
    {"NodesOverlap", 130, 0, 0, 130, true, false},
    {"Dist_h_gl", 0, 126, 0, 0, false, true},
    {"Dist_l_gl", 0, 127, 0, 0, false, true},
    {"l_corr", 0, 0, 0, 155, false, false},
    {"ReinfCorr", 162, 0, 162, 162, false, false},
    {"Bottom_Add_corr", 175, 0, 0, 175, false, false},
};

enum class Owner { Frame, Cell, Beam, Component };

// The end of the key names the owner: "D3B0" is a frame, "D3B10" a cell, "D3B21" a beam. Endings
// that are not listed fall to Component.
Owner ownerOf(const QString& sectionKey)
{
    if (sectionKey.endsWith(QLatin1String("B0")))
        return Owner::Frame;
    if (sectionKey.endsWith(QLatin1String("B10")))
        return Owner::Cell;
    if (sectionKey.endsWith(QLatin1String("B20")) || sectionKey.endsWith(QLatin1String("B21")) ||
        sectionKey.endsWith(QLatin1String("B22")))
        return Owner::Beam;
    return Owner::Component;
}

QString numberText(double v)
{
    if (v == 0)
        v = 0;  // no "-0"
    return vx::common::valueText(QVariant(v)).value_or(QString());
}

// The name of a key=value line: the text before its "=", blanks and tabs
// around it passed over; empty when the line holds no "=".
QString lineName(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return QString();
    return line.left(eq).toString().trimmed();
}

}  // namespace

// "Gap" with "=" becomes "Gap =", while a word that already contains the suffix anywhere, in
// either letter case, stays as it is.
QString withSuffix(const QString& word, const QString& suffix)
{
    if (suffix.isEmpty() || word.contains(suffix, Qt::CaseInsensitive))
        return word;
    return word + u' ' + suffix;
}

// Reads the digits after "VarE": "VarE10D3B10" gives 10 and so the tenth row, Dist_l_gl. The limit
// of 100 stops a long run of digits from overflowing n; numbers outside 1 to 13 yield an empty
// name.
QString entryValueName(const QString& entryKey)
{
    if (!entryKey.startsWith(QLatin1String("VarE")))
        return QString();
    qsizetype i = 4;
    int n = 0;
    while (i < entryKey.size() && entryKey.at(i).isDigit() && n < 100)
        n = n * 10 + entryKey.at(i++).digitValue();
    if (n < 1 || n > 13)
        return QString();
    return QString::fromLatin1(kEntries[n - 1].name);
}

// Compares as text, not as a number: "Pl=5" and "Pl=0.0" are written, "Pl=0", "Pl= " and a tag
// without "=" are not.
bool isWrittenEntry(const QString& tag)
{
    const qsizetype eq = tag.indexOf(u'=');
    if (eq < 0)
        return false;
    const QString v = trimBlanks(tag.mid(eq + 1));
    return !v.isEmpty() && v != QLatin1String("0");
}

int TreeNode::indexOf(const TreeNode* child) const
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- reading

struct StandardTree::Reader {
    // The Reader works directly on this tree and lives for one load call.
    StandardTree& tree;

    // Adds raw text to a body. element marks a whole element or an unreadable remainder, as
    // opposed to separators; syntax marks text that must not raise m_unshown.
    void literal(std::vector<Piece>& body, const QString& s, bool element = false, bool syntax = false)
    {
        if (s.isEmpty())
            return;
        // hasNonBlank takes line ends for content, so separators made of nothing but line ends are
        // let off first; otherwise ordinary line breaks would set m_unshown.
        if (!syntax && (element || !onlyLineEnds(s)))
            tree.m_unshown = tree.m_unshown || hasNonBlank(s);
        // Joined just with text of the same kind: insertPiece looks for element pieces and
        // removePiece cuts line ends from separators, so the two must stay apart.
        if (!body.empty() && !body.back().node && body.back().element == element) {
            body.back().literal += s;
            return;
        }
        Piece p;
        p.literal = s;
        p.element = element;
        body.push_back(std::move(p));
    }

    // An element the tree does not show, kept whole; only one that holds
    // something is told (a new object's empty D5 section holds no rule).
    void hidden(std::vector<Piece>& body, const QString& element, const QString& content)
    {
        const bool holdsNothing = onlyLineEnds(QString(content).remove(u' '));
        literal(body, element, true, holdsNothing);
    }

    // Skips the two characters after a closing tag, as every reader does.
    qsizetype skipTwo(std::vector<Piece>& body, const QString& s, qsizetype i)
    {
        // Usually these two are a line end, but they are kept whatever they are. Fewer than two
        // may be left at the end of the text.
        const qsizetype n = std::min<qsizetype>(2, s.size() - i);
        literal(body, s.mid(i, n), false, true);
        return i + n;
    }

    // Records the error without throwing. The callers then store what they could not read as
    // literal text, so a later save still contains it.
    void fail(const char* where, const QString& description)
    {
        tree.m_errors << QStringLiteral("Error %1 = %2").arg(QLatin1String(where), description);
    }

    // The top level: objects only.
    void readTop(const QString& s)
    {
        auto& body = tree.m_top;
        qsizetype i = 0;
        while (!isBlankFrom(s, i)) {
            const qsizetype start = i;
            // Passes over complete line breaks only; a lone LF or a blank stays in front of the
            // tag and becomes part of the name.
            while (s.mid(i, 2) == kCrLf)
                i += 2;
            literal(body, s.mid(start, i - start));
            const qsizetype gt = s.indexOf(u'>', i);
            if (gt < 0) {
                fail("LoadTree1", QStringLiteral("Invalid procedure call or argument"));
                literal(body, s.mid(i), true);
                return;
            }
            const QString name = stripBrackets(s.mid(i, gt - i));
            // Steps over ">" and the character after it. For "<B0>" followed by a line break the
            // content therefore starts at the LF, which readContent passes over, and the CR stays
            // in openRaw.
            qsizetype afterOpen = std::min(gt + 2, s.size());
            if (s.mid(afterOpen, 2) == kCrLf)
                afterOpen += 2;
            const QString closing = QStringLiteral("</") + name + u'>';
            // The first closing tag of this name ends the element, so an element cannot contain
            // another of the same name.
            const qsizetype p = s.indexOf(closing, afterOpen);
            if (p < 0) {
                // A stray character before "<" (a blank, a lone LF) joined
                // the name: that element is not recognised and is passed
                // over whole; the objects after it still load.
                const qsizetype lt = s.indexOf(u'<', i);
                // For " <B9>x</B9>" name is " B9", whose closing tag does not exist, while bare is
                // "B9", whose closing tag does. The guards give up where bare would bring nothing
                // new.
                const QString bare = lt >= i && lt < gt ? s.mid(lt + 1, gt - lt - 1) : QString();
                const qsizetype q = bare.isEmpty() || bare == name || bare.contains(u'<')
                                        ? -1
                                        : s.indexOf(QStringLiteral("</") + bare + u'>', afterOpen);
                if (q < 0) {
                    fail("LoadTree1", QStringLiteral("Invalid procedure call or argument"));
                    literal(body, s.mid(i), true);
                    return;
                }
                // The 3 counts "</" and ">" around the bare name.
                const qsizetype skipped = q + bare.size() + 3;
                literal(body, s.mid(i, skipped - i), true);
                i = skipTwo(body, s, skipped);
                continue;
            }
            // Runs in parallel with numbers below: "B10" at index 6 takes label 10. Both lists
            // must be extended together.
            static const QStringList objects = {QStringLiteral("B0"), QStringLiteral("B1"),
                                                QStringLiteral("B2"), QStringLiteral("B4"),
                                                QStringLiteral("B5"), QStringLiteral("B7"),
                                                QStringLiteral("B10"), QStringLiteral("B20")};
            static const int numbers[] = {3, 115, 118, 107, 110, 145, 10, 9};
            const qsizetype end = p + closing.size();
            const int which = static_cast<int>(objects.indexOf(name));
            if (which < 0) {
                hidden(body, s.mid(i, end - i), s.mid(afterOpen, p - afterOpen));
            } else if (tree.m_keys.contains(name)) {
                // Reading stops here: the second object and everything behind it stay as text,
                // since keys have to be unique in the tree.
                fail("LoadTree1", QStringLiteral("Key is not unique in collection"));
                literal(body, s.mid(i), true);
                return;
            } else {
                // Created before its content is read, so its key is already taken when the
                // elements inside are checked.
                TreeNode* node = tree.makeNode(nullptr, name, tree.m_labels(numbers[which], QString()), QString());
                node->stored = true;
                node->container = true;
                node->openRaw = s.mid(i, afterOpen - i);
                node->closeRaw = closing;
                readContent(node, s.mid(afterOpen, p - afterOpen));
                Piece piece;
                piece.node = node;
                body.push_back(std::move(piece));
            }
            i = skipTwo(body, s, end);
        }
        literal(body, s.mid(i));
    }

    // The content of an object, a leaf, a beam kind or a cell in a wing.
    void readContent(TreeNode* parent, const QString& s)
    {
        auto& body = parent->body;
        qsizetype i = 0;
        int components = 0;
        while (!isBlankFrom(s, i)) {
            const qsizetype start = i;
            // Takes CR and LF in any mixture, unlike readTop, which asks for whole pairs.
            while (i < s.size() && (s.at(i) == u'\r' || s.at(i) == u'\n'))
                ++i;
            literal(body, s.mid(start, i - start));
            const qsizetype gt = s.indexOf(u'>', i);
            const QString name = gt < 0 ? QString() : stripBrackets(s.mid(i, gt - i + 1));
            if (name.isEmpty()) {
                // No tag name was found, so the remainder is stored as it is. Blanks alone without
                // a ">" count as a separator; anything else counts as an element and raises
                // m_unshown.
                literal(body, s.mid(i), gt >= 0 || hasNonBlank(s.mid(i)));
                return;
            }
            qsizetype afterOpen = gt + 1;
            if (s.mid(afterOpen, 2) == kCrLf)
                afterOpen += 2;
            const QString closing = QStringLiteral("</") + name + u'>';
            const qsizetype p = s.indexOf(closing, afterOpen);
            if (p < 0) {
                fail("DrawTree", QStringLiteral("Invalid procedure call or argument"));
                literal(body, s.mid(i), true);
                return;
            }
            const qsizetype end = p + closing.size();
            const QString content = s.mid(afterOpen, p - afterOpen);
            // Counts elements whose name begins with C, starting at 1 within each parent; the
            // number becomes part of the component's label.
            if (name.startsWith(u'C'))
                ++components;
            TreeNode* node = nullptr;
            bool shown = true;
            // Must come before dispatch, because makeNode inserts the key without a check. The set
            // covers the whole tree, so a key used in another object is a duplicate too.
            if (tree.m_keys.contains(name)) {
                fail("DrawTree", QStringLiteral("Key is not unique in collection"));
                literal(body, s.mid(i), true);
                return;
            }
            node = dispatch(parent, name, content, components, &shown);
            if (!shown) {
                hidden(body, s.mid(i, end - i), content);
            } else {
                node->stored = true;
                node->openRaw = s.mid(i, afterOpen - i);
                node->closeRaw = closing;
                Piece piece;
                piece.node = node;
                body.push_back(std::move(piece));
            }
            i = skipTwo(body, s, end);
        }
        literal(body, s.mid(i));
    }

    // The beginning of the name selects the kind of node. Containers read their content
    // recursively through readContent; values keep it in valueRaw. When shown is set to false no
    // node was made, and the caller keeps the element as text.
    TreeNode* dispatch(TreeNode* parent, const QString& name, const QString& content, int component, bool* shown)
    {
        const Labels& L = tree.m_labels;
        auto container = [&](const QString& text) {
            TreeNode* n = tree.makeNode(parent, name, text, QString());
            n->container = true;
            readContent(n, content);
            return n;
        };
        // loadedTag starts equal to tag, so the node counts as unedited until its tag is changed.
        auto value = [&](const QString& text, const QString& tag) {
            TreeNode* n = tree.makeNode(parent, name, text, tag);
            n->valueRaw = content;
            n->loadedTag = tag;
            return n;
        };
        static const int beamLabels[] = {146, 147, 151, 152, 153, 154, 165};
        if (name.startsWith(u'C'))
            return container(L(141, QString()) + QString::number(component));
        // F21 to F27 map onto indexes 0 to 6: a name beginning with F23 takes label 151.
        for (int k = 21; k <= 27; ++k)
            if (name.startsWith(u'F' + QString::number(k)))
                return container(L(beamLabels[k - 21], QString()));
        if (name.startsWith(QLatin1String("G11")))
            return container(L(174, QString()));
        const QString eq = QStringLiteral(" = ");
        // The dots tell the user that the section holds something without showing it; an empty one
        // ends in "= ".
        const QString dots = hasNonBlank(content) ? QStringLiteral("=...") : QStringLiteral("= ");
        TreeNode* n = nullptr;
        if (name.startsWith(QLatin1String("D0")))
            n = value(L(140, QString()), QStringLiteral("profiles"));
        else if (name.startsWith(QLatin1String("D7")))
            return value(L(158, eq) + content, content);
        else if (name.startsWith(QLatin1String("D8")))
            return value(L(164, eq) + content, content);
        else if (name.startsWith(QLatin1String("D1")))
            return value(L(142, eq) + content, content);
        else if (name.startsWith(QLatin1String("D2")))
            return value(L(47, QString()) + dots, content.contains(kChr11) ? content : content + kChr11);
        else if (name.startsWith(QLatin1String("D3")))
            n = value(L(143, QString()), content);
        else if (name.startsWith(QLatin1String("D4")))
            return value(L(144, QString()), content);
        else if (name.startsWith(QLatin1String("D6")))
            return value(L(157, QString()) + dots, content);
        if (!n) {
            *shown = false;  // D5, other F and G, other names: kept as text
            return nullptr;
        }
        // D0 and D3 are the kinds that get this far; the other recognised values have returned
        // above. Their contents are split into child entries.
        tree.drawEntries(n);
        return n;
    }
};

// Without a label function the numbers themselves serve as texts: label 103 with the suffix "= "
// reads "103 = ".
StandardTree::StandardTree(Labels labels)
    : m_labels(std::move(labels))
{
    if (!m_labels)
        m_labels = [](int n, const QString& suffix) { return withSuffix(QString::number(n), suffix); };
}

StandardTree::~StandardTree() = default;

// Does not check the key and adds no Piece; both are the caller's part. The node is owned by its
// parent or by m_objects, and the returned pointer stays valid while the list grows, because the
// list holds unique_ptrs.
TreeNode* StandardTree::makeNode(TreeNode* parent, const QString& key, const QString& text, const QString& tag)
{
    auto node = std::make_unique<TreeNode>();
    node->key = key;
    node->text = text;
    node->tag = tag;
    node->parent = parent;
    TreeNode* raw = node.get();
    if (parent)
        parent->children.push_back(std::move(node));
    else
        m_objects.push_back(std::move(node));
    m_keys.insert(key);
    return raw;
}

void StandardTree::drawEntries(TreeNode* section)
{
    const QString& key = section->key;
    const QString content = section->valueRaw;
    // A D0 value is a list parted by ";", with one item in a section of B20 and four elsewhere.
    // "a;b" gives the entries a, b and two empty ones, so each side can be edited.
    if (key.startsWith(QLatin1String("D0"))) {
        QString list = content;
        const int count = key.endsWith(QLatin1String("B20")) ? 1 : 4;
        static const int labels[] = {46, 45, 43, 44};
        for (int k = 0; k < count; ++k) {
            QString item;
            const qsizetype semi = list.indexOf(u';');
            if (semi < 0) {
                item = list;
                list.clear();
            } else {
                item = list.left(semi);
                list = list.mid(semi + 1);
                // Items beyond the last shown side are kept with their leading ";": for
                // "a;b;c;d;e" listRest is ";e", which contentOf appends again.
                if (k == count - 1)
                    section->listRest = QStringLiteral(";") + list;
            }
            const QString text = count == 1 ? m_labels(60, QStringLiteral(" = ")) + item
                                            : m_labels(labels[k], QStringLiteral("= ")) + item;
            TreeNode* e = makeNode(section, u'P' + QString::number(k) + key, text, item);
            e->stored = true;
            e->loadedTag = item;
        }
        if (!section->listRest.isEmpty())
            m_unshown = true;
        return;
    }
    if (!key.startsWith(QLatin1String("D3")))
        return;
    const Owner owner = ownerOf(key);
    // Entries marked firstOnly appear in the component leaf whose key contains D3C0B and in no
    // later one.
    const bool first = key.contains(QLatin1String("D3C0B"));
    // Gives the first and last lines a line end on both sides, like the lines between them, before
    // VarGet searches the text.
    const QString framed = kCrLf + content + kCrLf;
    for (int r = 0; r < 13; ++r) {
        const EntryRow& row = kEntries[r];
        int label = 0;
        switch (owner) {
        case Owner::Frame: label = row.frame; break;
        case Owner::Cell: label = row.cell; break;
        case Owner::Beam: label = row.beam; break;
        case Owner::Component: label = (row.firstOnly && !first) ? 0 : row.component; break;
        }
        if (!label)
            continue;
        const QString name = QString::fromLatin1(row.name);
        const QString v = vx::common::VarGet(name, framed);
        // Rows marked always appear even without a value, so the user has an entry to fill in.
        if (!row.always && !hasNonBlank(v))
            continue;
        QString shown = v;
        const int number = r + 1;
        // Entries 6 and 8 hold 0 or 1 and are shown in words: "NodesOverlap=1" takes label 131 + 1
        // = 132. Other values are shown as they stand.
        if (number == 6 || number == 8) {
            const double pos = std::nearbyint(vx::common::ValNum(v));
            if (pos == 0 || pos == 1) {
                const int base = number == 6 ? 128 : 131;
                shown = m_labels(base + static_cast<int>(pos), QString());
            }
        } else if (number == 9 || number == 10) {
            // Entries 9 and 10 are shown halved and rounded to one decimal: 25 is shown as 12.5.
            // The tag below keeps the full 25, and the tag is what gets saved.
            shown = numberText(std::nearbyint(vx::common::ValNum(v) / 2 * 10) / 10);
        }
        const QString tag = name + u'=' + v;
        TreeNode* e = makeNode(section, QStringLiteral("VarE") + QString::number(number) + key,
                               m_labels(label, QStringLiteral("= ")) + shown, tag);
        e->stored = true;
        e->loadedTag = tag;
        // Lets editedValueLines tell an entry that was removed from a line that had no entry to
        // begin with.
        section->loadedEntryNames << name;
    }
}

void StandardTree::load(const QString& name, const QString& corrections)
{
    // Destroys the nodes of an earlier load, so pointers that callers still hold are no longer
    // valid. m_top refers to the same nodes and must be emptied with them.
    m_objects.clear();
    m_top.clear();
    m_keys.clear();
    m_errors.clear();
    m_unshown = false;
    m_root = std::make_unique<TreeNode>();
    // The root stands outside m_objects and m_keys, which is why find and addNode treat its key
    // separately.
    m_root->key = QStringLiteral("A1");
    m_root->text = m_labels(2, QStringLiteral("=")) + u' ' + name;
    m_root->tag = name;
    // A text of blanks has no elements to read, but it is kept as a literal so that save returns
    // it.
    if (!hasNonBlank(corrections)) {
        if (!corrections.isEmpty()) {
            Piece p;
            p.literal = corrections;
            m_top.push_back(std::move(p));
        }
        return;
    }
    Reader reader{*this};
    reader.readTop(corrections);
}

TreeNode* StandardTree::find(const QString& key) const
{
    if (m_root && key == m_root->key)
        return m_root.get();
    std::function<TreeNode*(const std::vector<std::unique_ptr<TreeNode>>&)> walk =
        [&](const std::vector<std::unique_ptr<TreeNode>>& nodes) -> TreeNode* {
        for (const auto& n : nodes) {
            if (n->key == key)
                return n.get();
            if (TreeNode* f = walk(n->children))
                return f;
        }
        return nullptr;
    };
    // The set answers for unknown keys without a walk; a known key is then searched depth first.
    return m_keys.contains(key) ? walk(m_objects) : nullptr;
}

// ---------------------------------------------------------------- edits

namespace {

bool isSection(const TreeNode& n)
{
    return n.key.startsWith(QLatin1String("D0")) || n.key.startsWith(QLatin1String("D3"));
}

// Entries of a section have no Piece in its body, so edits to them are marked with childrenEdited
// instead of moving pieces.
bool isEntryOf(const TreeNode* parent)
{
    return parent && isSection(*parent);
}

// Inserts a piece for node into body so that it stands after the element
// before it (or before the one after it).
void insertPiece(std::vector<Piece>& body, TreeNode* node, const TreeNode* before, const TreeNode* after)
{
    Piece piece;
    piece.node = node;
    // The new piece comes directly behind its predecessor, ahead of the separators that followed
    // it.
    if (before) {
        for (size_t i = 0; i < body.size(); ++i)
            if (body[i].node == before) {
                body.insert(body.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(piece));
                return;
            }
    }
    if (after) {
        for (size_t i = 0; i < body.size(); ++i)
            if (body[i].node == after) {
                body.insert(body.begin() + static_cast<std::ptrdiff_t>(i), std::move(piece));
                return;
            }
    }
    // No neighbour: after the last element the body holds, else at its end.
    for (size_t i = body.size(); i-- > 0;)
        if (body[i].node || body[i].element) {
            body.insert(body.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(piece));
            return;
        }
    body.push_back(std::move(piece));
}

void removePiece(std::vector<Piece>& body, const TreeNode* node)
{
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i].node != node)
            continue;
        // After the erase, index i - 1 still refers to the text that stood in front of the
        // element.
        body.erase(body.begin() + static_cast<std::ptrdiff_t>(i));
        // The line end written before the element goes with it.
        if (i > 0 && !body[i - 1].node && !body[i - 1].element && body[i - 1].literal.endsWith(kCrLf))
            body[i - 1].literal.chop(2);
        return;
    }
}

}  // namespace

// Returns null for an empty key, a key in use or the root's key. An index out of range means the
// end of the list. The node is not marked as stored, so writeNode gives it the writer's layout.
TreeNode* StandardTree::addNode(TreeNode* parent, const QString& key, const QString& text, const QString& tag,
                                int index)
{
    if (key.isEmpty() || m_keys.contains(key) || key == QLatin1String("A1"))
        return nullptr;
    auto& list = parent ? parent->children : m_objects;
    const int count = static_cast<int>(list.size());
    if (index < 0 || index > count)
        index = count;
    // The neighbours are looked up before the insertion, which would shift the indexes.
    TreeNode* before = index > 0 ? list[static_cast<size_t>(index - 1)].get() : nullptr;
    TreeNode* after = index < count ? list[static_cast<size_t>(index)].get() : nullptr;
    auto node = std::make_unique<TreeNode>();
    node->key = key;
    node->text = text;
    node->tag = tag;
    node->parent = parent;
    TreeNode* raw = node.get();
    list.insert(list.begin() + index, std::move(node));
    m_keys.insert(key);
    if (isEntryOf(parent))
        parent->childrenEdited = true;
    else
        insertPiece(parent ? parent->body : m_top, raw, before, after);
    return raw;
}

// Destroys the node with everything below it; the caller's pointers to any of these are invalid
// afterwards. The root cannot be removed.
void StandardTree::removeNode(TreeNode* node)
{
    if (!node || node == m_root.get())
        return;
    std::function<void(const TreeNode&)> forget = [&](const TreeNode& n) {
        m_keys.remove(n.key);
        for (const auto& c : n.children)
            forget(*c);
    };
    // Releases the keys of the whole subtree, so that they can be used again by addNode.
    forget(*node);
    TreeNode* parent = node->parent;
    if (isEntryOf(parent))
        parent->childrenEdited = true;
    else
        removePiece(parent ? parent->body : m_top, node);
    // Erased last, because this destroys the node that the steps above still read.
    auto& list = parent ? parent->children : m_objects;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == node) {
            list.erase(it);
            return;
        }
}

void StandardTree::setTag(TreeNode* node, const QString& tag)
{
    if (node)
        node->tag = tag;
}

// ---------------------------------------------------------------- writing

bool StandardTree::edited(const TreeNode& n) const
{
    if (!n.stored)
        return true;
    // A section's own tag says nothing about its entries, so they are compared one by one. An
    // entry set back to its loaded tag counts as unedited again, whereas childrenEdited stays set.
    if (isSection(n)) {
        if (n.childrenEdited)
            return true;
        for (const auto& c : n.children)
            if (!c->stored || c->tag != c->loadedTag)
                return true;
        return false;
    }
    return n.tag != n.loadedTag;
}

namespace {

// The side of a profile entry: the digit of "P<n>" before its section's key;
// -1 for a key of another form.
int profilePlace(const QString& entryKey, const QString& sectionKey)
{
    // "P2D0B0" in the section "D0B0" gives 2. The result can be as high as 9, so the caller has to
    // check it against the number of sides.
    if (entryKey.size() != sectionKey.size() + 2 || !entryKey.startsWith(u'P') || !entryKey.endsWith(sectionKey))
        return -1;
    const QChar d = entryKey.at(1);
    return d >= u'0' && d <= u'9' ? d.unicode() - u'0' : -1;
}

// A D3 section's stored lines with its entries' edits: edited and new
// entries replace their line or are added at the end, zero and empty ones
// and removed entries lose their line, other lines stay where they stood.
QString editedValueLines(const TreeNode& n)
{
    // Lines are marked rather than erased, so the others keep their places until the text is
    // joined.
    struct Line {
        QString text;
        bool keep = true;
    };
    QList<Line> lines;
    for (const QString& l : n.valueRaw.split(kCrLf))
        lines.push_back({l, true});
    if (n.valueRaw.isEmpty())
        lines.clear();
    QSet<QString> done;  // case-folded names already placed
    QSet<QString> present;
    for (const auto& c : n.children)
        present.insert(entryValueName(c->key).toCaseFolded());
    // Each line with the name of a removed entry goes, not just the first.
    for (const QString& gone : n.loadedEntryNames)
        if (!present.contains(gone.toCaseFolded()))
            for (Line& l : lines)
                if (lineName(l.text).compare(gone, Qt::CaseInsensitive) == 0)
                    l.keep = false;
    QStringList appended;
    for (const auto& c : n.children) {
        const QString name = entryValueName(c->key);
        const QString folded = name.toCaseFolded();
        if (name.isEmpty() || done.contains(folded))
            continue;
        done.insert(folded);
        bool placed = false;
        // The first kept line of that name takes the edit. With "Pl=3" and "X=1" stored, the tag
        // "Pl=5" changes the first line in place, and "Pl=0" leaves just "X=1". An unchanged zero
        // entry also loses its line once something else in the section is edited.
        for (Line& l : lines) {
            if (!l.keep || lineName(l.text).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            placed = true;
            if (!isWrittenEntry(c->tag))
                l.keep = false;
            else if (c->tag != c->loadedTag || !c->stored)
                l.text = c->tag;
            break;
        }
        if (!placed && isWrittenEntry(c->tag))
            appended << c->tag;
    }
    QStringList out;
    for (const Line& l : lines)
        if (l.keep)
            out << l.text;
    // Each appended entry brings its own line end in front, so the text begins with one when no
    // stored line is left.
    QString text = out.join(kCrLf);
    for (const QString& a : appended)
        text += kCrLf + a;
    return text;
}

}  // namespace

QString StandardTree::contentOf(const TreeNode& n) const
{
    if (n.key.startsWith(QLatin1String("D0")) && (!n.children.empty() || n.stored)) {
        // Each entry stands at the side its key names (P0 upper .. P3 right);
        // a side whose entry was removed is written empty, so the other
        // profiles keep their sides.
        const bool beam = n.key.endsWith(QLatin1String("B20"));
        // The item count must agree with drawEntries. After P1 is removed from "a;b;c;d" the
        // result is "a;;c;d".
        QStringList items(beam ? 1 : 4);
        bool any = false;
        for (const auto& c : n.children) {
            const int place = profilePlace(c->key, n.key);
            if (place >= 0 && place < items.size()) {
                items[place] = c->tag;
                any = true;
            }
        }
        // With no entry and no rest the value is empty and not a row of bare semicolons.
        if (!any && n.listRest.isEmpty())
            return QString();
        return items.join(u';') + n.listRest;
    }
    // A stored section is edited line by line so that lines without an entry survive; a new one
    // consists of its entries alone, each preceded by a line end.
    if (n.key.startsWith(QLatin1String("D3")) && (!n.children.empty() || n.childrenEdited)) {
        if (n.stored)
            return editedValueLines(n);
        if (n.children.empty())
            return n.tag;  // a new section left without leaves keeps its marker
        QString text;
        for (const auto& c : n.children)
            if (isWrittenEntry(c->tag))
                text += kCrLf + c->tag;
        return text;
    }
    return n.tag;
}

void StandardTree::writeNode(QString& out, const TreeNode& n, bool firstOfSeveral) const
{
    const bool container = n.container || (!isSection(n) && !n.children.empty());
    // A loaded node is put out with its raw tags, and a container follows its body, which holds
    // separators and hidden elements as well as nodes. An unedited value is copied from valueRaw.
    if (n.stored) {
        out += n.openRaw;
        if (n.container) {
            for (const Piece& p : n.body)
                if (p.node)
                    writeNode(out, *p.node, false);
                else
                    out += p.literal;
        } else if (!edited(n)) {
            out += n.valueRaw;
        } else {
            const QString v = contentOf(n);
            if (!n.openRaw.endsWith(kCrLf) && v.startsWith(kCrLf))
                out += kCrLf;  // the reader drops one line end after the tag
            out += v;
        }
        out += n.closeRaw;
        return;
    }
    // A node added by an edit: the writer's own layout.
    out += kCrLf + u'<' + n.key + u'>';
    if (container) {
        // The first of several children gets an extra line end after its tag if it is a childless
        // node that is not a section.
        const bool several = n.children.size() > 1;
        for (size_t i = 0; i < n.children.size(); ++i)
            writeNode(out, *n.children[i], several && i == 0);
    } else {
        const QString v = contentOf(n);
        // The reader swallows one line end after an opening tag, so a value that begins with one
        // needs a second to come back whole.
        if (!isSection(n) && ((firstOfSeveral && n.children.empty()) || v.startsWith(kCrLf)))
            out += kCrLf;
        out += v;
    }
    out += QStringLiteral("</") + n.key + u'>';
}

void StandardTree::writeTop(QString& out) const
{
    bool first = true;
    for (const Piece& p : m_top) {
        if (p.node) {
            // The flag goes to the first object node in m_top; literals in front of it do not use
            // it up.
            writeNode(out, *p.node, first);
            first = false;
        } else {
            out += p.literal;
        }
    }
}

// Changes nothing in the tree: loaded tags and edit marks stay, so a second call gives the same
// text.
QString StandardTree::save() const
{
    QString out;
    writeTop(out);
    return out;
}

}  // namespace vx::standards::corrections

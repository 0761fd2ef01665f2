#pragma once
// The tree of a standard's construction rules (the Corrections text of a
// Standart row) and its lossless text form.
//
// Reading keeps every character of the stored text: each node remembers the
// exact characters of its element, and whatever the tree cannot show (D5
// sections, B8 objects, unknown names, the rest of a content after a read
// failure, profiles beyond the shown ones) stays as literal text in its
// place. Writing gives back the stored characters of every element that was
// not edited, so a load and a save without an edit change no byte; only new
// or edited elements are laid out afresh.

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vx::standards::corrections {

// The word of the standards window's text number n with a suffix (the
// window passes LangText; a suffix the word lacks is added after a blank).
using Labels = std::function<QString(int number, const QString& suffix)>;

// Word of a label with a suffix, by the rule of the language texts.
QString withSuffix(const QString& word, const QString& suffix);

struct TreeNode;

// A stretch of an element's stored content: literal text or a child element.
struct Piece {
    TreeNode* node = nullptr;  // null: literal
    QString literal;
    bool element = false;      // literal that holds an element the tree does not show
};

struct TreeNode {
    QString key;
    QString text;  // display text
    QString tag;   // stored value text
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;

    // Where the node came from. A node added by an edit has stored == false.
    bool stored = false;
    bool container = false;  // its content is child elements (object, leaf, beam kind, cell in a wing)
    QString openRaw;    // the element's first character through its opening tag and the line end read with it
    QString closeRaw;   // its closing tag
    QString valueRaw;   // content of a value element (also of D0 and D3 sections)
    QString loadedTag;  // tag as read: a value node whose tag still equals it writes its stored bytes
    std::vector<Piece> body;  // content of an element with child elements (object, leaf, beam kind, cell)
    bool childrenEdited = false;  // an entry of a D0 or D3 section was added or removed
    QString listRest;   // D0: stored profiles beyond the shown ones, with their leading ";"
    QStringList loadedEntryNames;  // D3: value names that had entries when read

    int indexOf(const TreeNode* child) const;
};

class StandardTree {
public:
    explicit StandardTree(Labels labels = {});
    ~StandardTree();
    StandardTree(const StandardTree&) = delete;
    StandardTree& operator=(const StandardTree&) = delete;

    // Replaces the tree by the root (key "A1") for the standard's name and the
    // objects of a Corrections text.
    void load(const QString& name, const QString& corrections);
    // The Corrections text of the tree (the root is never written).
    QString save() const;

    // The root node, then the objects in order; top-level nodes.
    TreeNode* root() const { return m_root.get(); }
    const std::vector<std::unique_ptr<TreeNode>>& objects() const { return m_objects; }
    TreeNode* find(const QString& key) const;
    bool contains(const QString& key) const { return m_keys.contains(key); }
    int nodeCount() const { return static_cast<int>(m_keys.size()) + (m_root ? 1 : 0); }

    // Errors met while reading ("Error LoadTree1 = ...", "Error DrawTree = ...").
    const QStringList& errors() const { return m_errors; }
    // The stored text holds parts the tree cannot show (they are kept).
    bool hasUnshownParts() const { return m_unshown; }

    // Edits. parent null adds an object; index -1 appends. Returns null
    // when the key exists already.
    TreeNode* addNode(TreeNode* parent, const QString& key, const QString& text, const QString& tag,
                      int index = -1);
    void removeNode(TreeNode* node);
    // Sets a node's stored value (a leaf, a profile or a value entry).
    void setTag(TreeNode* node, const QString& tag);
    // Adds under a D3 or D0 section node the entries its content gives (used
    // when a section is added by an edit and when it is read).
    void drawEntries(TreeNode* section);

    const Labels& labels() const { return m_labels; }

private:
    struct Reader;
    TreeNode* makeNode(TreeNode* parent, const QString& key, const QString& text, const QString& tag);
    void writeTop(QString& out) const;
    void writeNode(QString& out, const TreeNode& n, bool firstOfSeveral) const;
    QString contentOf(const TreeNode& n) const;
    bool edited(const TreeNode& n) const;

    Labels m_labels;
    std::unique_ptr<TreeNode> m_root;
    std::vector<std::unique_ptr<TreeNode>> m_objects;
    std::vector<Piece> m_top;  // the stored text at the top level
    QSet<QString> m_keys;      // keys of all nodes below the root
    QStringList m_errors;
    bool m_unshown = false;
};

// Value names of a D3 section's entries: "VarE5" gives "Pl"; empty when
// the prefix is unknown.
QString entryValueName(const QString& entryKey);
// True when a D3 entry's text is written: it holds "=" and its value,
// trimmed of blanks, is neither empty nor "0".
bool isWrittenEntry(const QString& tag);

}  // namespace vx::standards::corrections

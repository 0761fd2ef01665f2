#pragma once
// The state of the construction test window: the tree of switches of the
// construction test and of the message log's warnings, the short-profile
// check with its limit, and the master switch "DisableWarnings". Every
// change is saved at once. Keys and defaults are the message log's.

#include <QList>
#include <QString>
#include <cstdint>

namespace vx::common {
class UserSettings;
struct ProgramState;
}

namespace vx::catalogue {

class ConstructionTestModel {
public:
    static constexpr const char* kWindowName = "ConstructionTest";

    enum class Colour { Default, On, Off };  // On: red, Off: black

    struct Node {
        QString key;      // "S001", "Sz001", ...
        QString parent;   // empty at the top level
        int textNumber = 0;
        QString tag;      // the settings key; "sys" for a group
        bool checked = false;
        QString text;
        Colour colour = Colour::Default;
    };

    ConstructionTestModel(common::UserSettings& settings, const common::ProgramState& state);

    void Form_Load();
    void InitTreeOptions();
    // The user checked or unchecked a node. A group stays unchecked and
    // nothing is saved.
    void TreeViewOptions_NodeCheck(const QString& key, bool checked);
    void SaveTreeOption();
    void Check6_Click(bool checked);
    void Text1_Change(const QString& text);
    void DisableWarnings_Click(bool checked);

    const QList<Node>& nodes() const { return m_nodes; }
    const Node* node(const QString& key) const;
    QString caption() const { return m_caption; }
    QString check6Caption() const { return m_check6Caption; }
    QString disableCaption() const { return m_disableCaption; }
    bool Check6 = false;
    QString Text1;
    bool Text1Enabled = false;
    bool DisableWarnings = false;

    // The settings keys of the tree in saving order (the leaves and
    // "KoefHotPriemAllFlag").
    static QStringList treeKeys();

private:
    QString lang(int n) const;
    void setNodeText(Node& n);
    void saveWidth();

    common::UserSettings& m_settings;
    const common::ProgramState& m_state;
    QList<Node> m_nodes;
    QString m_caption, m_check6Caption, m_disableCaption;
    bool m_loading = false;
};

}  // namespace vx::catalogue

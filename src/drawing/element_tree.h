#pragma once
// The element tree's logic: the module's elements in three groups (glazed
// cells; beams and corner frames; frames and wings), the description text
// of an element's kind, and what a click and a double click do.

#include "model/working_table.h"

#include <QList>
#include <QString>
#include <functional>

namespace vx::drawing {

class Renderer;
struct DrawingState;

struct ElementTreeGroup {
    QString key;        // "К1", "B1", "R1"
    int textNumber = 0; // language text of the group
    QString memberPrefix;
    QList<int32_t> ids;
    bool operator==(const ElementTreeGroup&) const = default;
};

QList<ElementTreeGroup> Load_Tree_From_DB(const model::Construction& c);
// The language text number describing a subtyp; 0 for none.
int subtypTextNumber(int16_t subtyp);

class ElementTreeModel {
public:
    ElementTreeModel(const model::Construction& c, DrawingState& state) : m_c(c), m_state(state) {}

    void setRenderer(Renderer* r) { m_renderer = r; }
    std::function<void()> redraw;
    // The property window of a frame (2), cell (6) or beam (14).
    std::function<void(int kind, int32_t id)> showProperties;
    std::function<QString(int n)> langText;
    // Sets the selection (the window's and the editing context's).
    std::function<void(const QString&)> select;

    QList<ElementTreeGroup> groups;
    QString Text1;

    void rebuild() { groups = Load_Tree_From_DB(m_c); }
    void TreeView1_NodeClick(int32_t id);
    void TreeView1_DblClick(int32_t id);

private:
    void setSelection(int32_t id);
    void highlight(const model::Element& e, bool cornerFrameAsBeam);

    const model::Construction& m_c;
    DrawingState& m_state;
    Renderer* m_renderer = nullptr;
};

}  // namespace vx::drawing

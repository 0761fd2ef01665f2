#include "reports/windows/report_tree_items.h"

#include "reports/run/report_tree.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::reports {

namespace {

// The buttons a push button leaves alone: pressing them starts the run too.
// The left button's press runs through the button's own pressed signal; the
// run takes the button out of use and back, which lets it up while the
// mouse is still held, and a push button takes the next move of the held
// mouse over it for a new press: that move is no press here.
class PressFilter : public QObject {
public:
    PressFilter(QPushButton* button, std::function<void()> run) : QObject(button), m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* button = static_cast<QPushButton*>(watched);
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                if (button->isEnabled() && event->type() == QEvent::MouseButtonPress)
                    m_run();
                return true;
            }
            m_leftHeld = true;
            break;
        }
        case QEvent::MouseMove:
            if (m_leftHeld && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_leftHeld = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
    bool m_leftHeld = false;
};

}  // namespace

void runOnAnyPress(QPushButton* button, std::function<void()> run)
{
    QObject::connect(button, &QPushButton::pressed, button, run);
    button->installEventFilter(new PressFilter(button, std::move(run)));
}

void fillTreeItems(QTreeWidget* widget, const ReportTree& tree, QList<QTreeWidgetItem*>& items)
{
    widget->clear();
    const QList<ReportTree::Node>& nodes = tree.nodes();
    items = QList<QTreeWidgetItem*>(nodes.size(), nullptr);
    for (int root : tree.roots()) {
        auto* item = new QTreeWidgetItem(widget, QStringList{nodes[root].text});
        item->setData(0, Qt::UserRole, root);
        items[root] = item;
        for (int child : nodes[root].children) {
            auto* c = new QTreeWidgetItem(item, QStringList{nodes[child].text});
            c->setData(0, Qt::UserRole, child);
            items[child] = c;
        }
        item->setExpanded(nodes[root].expanded);
    }
}

void showTreeTicks(const ReportTree& tree, const QList<QTreeWidgetItem*>& items)
{
    const QList<ReportTree::Node>& nodes = tree.nodes();
    for (int i = 0; i < nodes.size() && i < items.size(); ++i) {
        if (QTreeWidgetItem* item = items[i]) {
            item->setCheckState(0, nodes[i].ticked ? Qt::Checked : Qt::Unchecked);
            QFont f = item->font(0);
            f.setBold(nodes[i].bold);
            item->setFont(0, f);
        }
    }
}

}  // namespace vx::reports

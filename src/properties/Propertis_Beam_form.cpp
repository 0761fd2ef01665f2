#include "properties/Propertis_Beam_form.h"

#include "properties/property_tree_view.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::properties {

namespace {
// Twips to pixels at the design's 15 twips a pixel.
int px(int twips) { return twips / 15; }
const char* kEditable = "background-color: #B6C9C2;";
const char* kReadOnly = "background-color: #AEB5BB;";
}  // namespace

Propertis_Beam_form::Propertis_Beam_form(BeamProperties& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_model(model)
{
    setObjectName(QStringLiteral("Propertis_Beam_form"));
    setFixedSize(px(6525), px(3165));
    TreeView2 = new QTreeWidget(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setGeometry(0, 0, px(2940), px(2835));
    TreeView2->viewport()->installEventFilter(this);
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setGeometry(px(2985), px(15), px(3500), px(1590));
    TxtCorVal2 = new QPlainTextEdit(this);
    TxtCorVal2->setGeometry(px(3000), px(1845), px(3500), px(1275));
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->setObjectName(QStringLiteral("TxtCorValSm"));
    TxtCorValSm->setGeometry(px(2970), 0, px(3500), px(285));
    TxtCorValSm->installEventFilter(this);
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(px(2970), 0, px(1005), px(315));
    LabelAddAccessories = new QLabel(this);
    LabelAddAccessories->move(px(3015), px(1620));
    ApplySelected = new QPushButton(this);
    ApplySelected->setGeometry(px(1605), px(2880), px(675), px(255));
    OK_Command = new QPushButton(QStringLiteral("OK"), this);
    OK_Command->setGeometry(px(2280), px(2880), px(675), px(255));
    for (QWidget* w : {static_cast<QWidget*>(TxtCorVal), static_cast<QWidget*>(TxtCorVal2),
                       static_cast<QWidget*>(TxtCorValSm), static_cast<QWidget*>(Combo2)})
        w->setStyleSheet(QString::fromLatin1(kEditable));

    // Form_Load and SetFormLanguage.
    m_model.Form_Load();
    auto lang = [this](int id) -> QString {
        return m_model.context().langText ? m_model.context().langText(BeamProperties::kForm, id, QString()) : QString();
    };
    ApplySelected->setText(lang(16));
    LabelAddAccessories->setText(lang(22));
    LabelAddAccessories->adjustSize();
    Combo2->addItem(lang(19));
    Combo2->addItem(lang(20));
    if (m_model.context().showTooltips)
        ApplySelected->setToolTip(lang(17));
    setWindowTitle(QStringLiteral("Beam"));

    connect(TreeView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int index = int(m_items.indexOf(item)) + 1;
        if (index > 0) {
            m_model.TreeView2_NodeClick(index);
            place();
        }
    });
    connect(TxtCorValSm, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.oneLineChanged(text);
        refreshNode(m_model.memory.LastSelectedNod);
    });
    auto lists = [this] {
        if (m_filling)
            return;
        if (m_model.placement.kind == EditorKind::TwoLists)
            m_model.listsChanged(TxtCorVal->toPlainText(), TxtCorVal2->toPlainText());
        else if (m_model.placement.kind == EditorKind::List)
            m_model.listChanged(TxtCorVal->toPlainText());
        refreshNode(m_model.tree.selected());
    };
    connect(TxtCorVal, &QPlainTextEdit::textChanged, this, lists);
    connect(TxtCorVal2, &QPlainTextEdit::textChanged, this, lists);
    connect(Combo2, &QComboBox::activated, this, [this](int index) {
        m_model.switchChanged(index);
        refreshNode(m_model.tree.selected());
    });
    connect(OK_Command, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SaveResult r = m_model.OK_Command_Click();
        QApplication::restoreOverrideCursor();
        report(r);
    });
    connect(ApplySelected, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SaveResult r = m_model.ApplySelected_Click();
        QApplication::restoreOverrideCursor();
        report(r);
    });
    place();
}

void Propertis_Beam_form::Load_Variables()
{
    const bool ok = m_model.Load_Variables();
    fillTree();
    place();
    OK_Command->setEnabled(ok);
    ApplySelected->setEnabled(ok);
    if (!ok && showMessage)
        showMessage(m_model.loadError());
}

void Propertis_Beam_form::fillTree()
{
    m_filling = true;
    m_items = fillTreeWidget(*TreeView2, m_model.tree);
    if (!m_model.caption.isEmpty())
        setWindowTitle(m_model.caption);
    m_filling = false;
}

void Propertis_Beam_form::refreshNode(int index) { refreshTreeItem(m_items, m_model.tree, index); }

void Propertis_Beam_form::place()
{
    m_filling = true;
    const Placement& p = m_model.placement;
    TxtCorVal->setVisible(p.kind == EditorKind::TwoLists || p.kind == EditorKind::List ||
                          p.kind == EditorKind::ReadOnlyList);
    TxtCorVal2->setVisible(p.kind == EditorKind::TwoLists);
    LabelAddAccessories->setVisible(p.kind == EditorKind::TwoLists);
    TxtCorValSm->setVisible(p.kind == EditorKind::OneLine);
    Combo2->setVisible(p.kind == EditorKind::Switch);
    TxtCorVal->setReadOnly(p.kind == EditorKind::ReadOnlyList);
    TxtCorVal->setStyleSheet(QString::fromLatin1(p.kind == EditorKind::ReadOnlyList ? kReadOnly : kEditable));
    TxtCorVal->setFixedHeight(px(p.kind == EditorKind::TwoLists ? 1590 : 2835));
    switch (p.kind) {
    case EditorKind::OneLine:
        TxtCorValSm->setText(p.text1);
        TxtCorValSm->setFocus();
        TxtCorValSm->selectAll();
        break;
    case EditorKind::TwoLists:
        TxtCorVal->setPlainText(p.text1);
        TxtCorVal2->setPlainText(p.text2);
        break;
    case EditorKind::List:
    case EditorKind::ReadOnlyList:
        TxtCorVal->setPlainText(p.text1);
        break;
    case EditorKind::Switch:
        Combo2->setCurrentIndex(p.listIndex);
        break;
    case EditorKind::Choice:
    case EditorKind::Opening:
    case EditorKind::None:
        break;
    }
    m_filling = false;
}

void Propertis_Beam_form::report(const SaveResult& r)
{
    if (!r.message.isEmpty()) {
        if (showMessage)
            showMessage(r.message);
        else
            QMessageBox::warning(this, windowTitle(), r.message);
    }
    if (r.wrote && saved)
        saved();
}

void Propertis_Beam_form::rightButton()
{
    QList<standards::MenuItemState> items;
    QString deleteCaption;
    const BeamProperties::Menu menu = m_model.TreeView2_MouseUp(&items, &deleteCaption);
    if (menu == BeamProperties::Menu::None)
        return;
    QList<QPair<QString, QString>> offered;
    if (menu == BeamProperties::Menu::Delete) {
        place();
        offered.append({QStringLiteral("PMDelete"), deleteCaption});
    } else {
        for (const auto& i : items)
            if (i.visible && i.enabled)
                offered.append({i.name, i.caption});
    }
    QString chosen;
    if (popup) {
        chosen = popup(offered);
    } else {
        QMenu m(this);
        for (const auto& [name, caption] : offered)
            m.addAction(caption)->setData(name);
        if (QAction* a = m.exec(QCursor::pos()))
            chosen = a->data().toString();
    }
    if (chosen.isEmpty())
        return;
    if (chosen == QStringLiteral("PMDelete"))
        m_model.deleteClicked();
    else
        m_model.settingsItemClicked(chosen);
    fillTree();
    place();
}

bool Propertis_Beam_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView2->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        rightButton();
        return true;
    }
    if (watched == TxtCorValSm && event->type() == QEvent::FocusOut && !m_filling) {
        m_model.oneLineFocusLost(TxtCorValSm->text());
        refreshNode(m_model.memory.LastSelectedNod);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::properties

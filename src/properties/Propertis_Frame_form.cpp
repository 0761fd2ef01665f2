#include "properties/Propertis_Frame_form.h"

#include "properties/property_tree_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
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

Propertis_Frame_form::Propertis_Frame_form(FrameProperties& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_model(model)
{
    setObjectName(QStringLiteral("Propertis_Frame_form"));
    setFixedSize(px(6645), px(3795));
    TreeView2 = new QTreeWidget(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setGeometry(0, 0, px(3030), px(3450));
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setGeometry(px(3105), 0, px(3500), px(2325));
    TxtCorVal2 = new QPlainTextEdit(this);
    TxtCorVal2->setGeometry(px(3105), px(2565), px(3500), px(1215));
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->setObjectName(QStringLiteral("TxtCorValSm"));
    TxtCorValSm->setGeometry(px(3060), 0, px(3500), px(285));
    TxtCorValSm->installEventFilter(this);
    Combo1 = new QComboBox(this);
    Combo1->setGeometry(px(3060), 0, px(1140), px(315));
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(px(3060), 0, px(1140), px(315));
    ImageCombo1 = new QComboBox(this);
    ImageCombo1->setGeometry(px(3060), 0, px(660), px(330));
    LabelAddAccessories = new QLabel(this);
    LabelAddAccessories->move(px(3150), px(2340));
    OK_Command = new QPushButton(QStringLiteral("OK"), this);
    OK_Command->setGeometry(px(2205), px(3495), px(810), px(240));
    for (QWidget* w : {static_cast<QWidget*>(TxtCorVal), static_cast<QWidget*>(TxtCorVal2),
                       static_cast<QWidget*>(TxtCorValSm)})
        w->setStyleSheet(QString::fromLatin1(kEditable));

    // Form_Load and SetFormLanguage.
    m_model.Form_Load();
    auto lang = [this](int id) -> QString {
        const PropertyContext& c = m_model.context();
        return c.langText ? c.langText(FrameProperties::kForm, id, QString()) : QString();
    };
    Combo1->addItem(lang(30));
    Combo1->addItem(lang(31));
    Combo2->addItem(lang(35));
    Combo2->addItem(lang(36));
    for (int i = 1; i <= 16; ++i)
        ImageCombo1->addItem(QString::number(i), i);
    LabelAddAccessories->setText(lang(68));
    LabelAddAccessories->adjustSize();
    setWindowTitle(QStringLiteral("Frame"));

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
    for (QComboBox* combo : {Combo1, Combo2})
        connect(combo, &QComboBox::activated, this, [this](int index) {
            m_model.choiceChanged(index);
            refreshNode(m_model.tree.selected());
        });
    connect(ImageCombo1, &QComboBox::activated, this, [this](int index) {
        m_model.openingChanged(index + 1);
        refreshNode(m_model.tree.selected());
    });
    connect(OK_Command, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SaveResult r = m_model.OK_Command_Click();
        QApplication::restoreOverrideCursor();
        if (r.ok && r.wrote)
            fillTree();
        place();
        report(r);
    });
    place();
}

void Propertis_Frame_form::Load_Variables()
{
    const bool ok = m_model.Load_Variables();
    fillTree();
    place();
    OK_Command->setEnabled(ok);
    if (!ok) {
        if (showMessage)
            showMessage(m_model.loadError());
    }
}

void Propertis_Frame_form::fillTree()
{
    m_filling = true;
    m_items = fillTreeWidget(*TreeView2, m_model.tree);
    if (!m_model.caption.isEmpty())
        setWindowTitle(m_model.caption);
    m_filling = false;
}

void Propertis_Frame_form::refreshNode(int index) { refreshTreeItem(m_items, m_model.tree, index); }

void Propertis_Frame_form::place()
{
    m_filling = true;
    const Placement& p = m_model.placement;
    TxtCorVal->setVisible(p.kind == EditorKind::TwoLists || p.kind == EditorKind::List);
    TxtCorVal2->setVisible(p.kind == EditorKind::TwoLists);
    LabelAddAccessories->setVisible(p.kind == EditorKind::TwoLists);
    TxtCorValSm->setVisible(p.kind == EditorKind::OneLine);
    TxtCorValSm->setReadOnly(p.locked);
    TxtCorValSm->setStyleSheet(QString::fromLatin1(p.locked ? kReadOnly : kEditable));
    Combo1->setVisible(p.kind == EditorKind::Choice);
    Combo2->setVisible(p.kind == EditorKind::Switch);
    ImageCombo1->setVisible(p.kind == EditorKind::Opening);
    switch (p.kind) {
    case EditorKind::OneLine:
        TxtCorValSm->setText(p.text1);
        if (!p.locked) {
            TxtCorValSm->setFocus();
            TxtCorValSm->selectAll();
        }
        break;
    case EditorKind::TwoLists:
        TxtCorVal->setPlainText(p.text1);
        TxtCorVal2->setPlainText(p.text2);
        break;
    case EditorKind::List:
        TxtCorVal->setPlainText(p.text1);
        break;
    case EditorKind::Choice:
        Combo1->setCurrentIndex(p.listIndex);
        break;
    case EditorKind::Switch:
        Combo2->setCurrentIndex(p.listIndex);
        break;
    case EditorKind::Opening:
        // 0 keeps the list's previous choice.
        if (p.listIndex >= 1 && p.listIndex <= 16)
            ImageCombo1->setCurrentIndex(p.listIndex - 1);
        break;
    default:
        break;
    }
    m_filling = false;
}

void Propertis_Frame_form::report(const SaveResult& r)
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

bool Propertis_Frame_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtCorValSm && event->type() == QEvent::FocusOut && !m_filling) {
        m_model.oneLineFocusLost(TxtCorValSm->text());
        refreshNode(m_model.memory.LastSelectedNod);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::properties

/*
 * Puts the state of an edit model on screen and hands user input back to it. ShowEditBox lets the
 * model choose an editor for the selected node, then apply() copies the model's look into the
 * widgets. Each later edit goes to a model handler first and then through changed(), which
 * refreshes the widgets and calls the edited callback. m_filling is raised while apply() runs, so
 * signals caused by the refill are not taken for typing.
 */
#include "properties/Propertis_TreeEdit.h"

#include "platform/ui/stored_text.h"
#include "properties/image_list.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

namespace vx::properties {

namespace {
constexpr int kTwips = 15;  // a pixel
// Integer division drops the remainder: 315 twips give 21 pixels, 14 give 0.
int px(int twips) { return twips / kTwips; }
const char* kTreeEditable = "background-color: #B6C9C2;";
const char* kTreeReadOnly = "background-color: #AEB5BB;";
}  // namespace

Propertis_TreeEdit::Propertis_TreeEdit(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Propertis_TreeEdit"));
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    // The window's font measures the one-line box.
    m_box.textWidth = [this](const QString& text) { return fontMetrics().horizontalAdvance(text) * kTwips; };

    Image1 = new QLabel(this);
    Image1->setGeometry(0, px(360), px(1200), px(2385));
    // The picture takes no mouse events, so clicks on it go to the window beneath.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->installEventFilter(this);
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtCorVal->installEventFilter(this);
    Combo2 = new QComboBox(this);
    Combo2->addItems(m_box.Combo2Items);
    Combo2->setGeometry(0, 0, px(1185), px(315));
    Combo1 = new QComboBox(this);
    Combo1->addItems(m_box.Combo1Items);
    Combo1->setGeometry(0, 0, px(1185), px(315));
    resize(px(2190), px(2760));

    // QComboBox::activated fires for a user's choice, not for setCurrentIndex, so apply() can set
    // the index without coming back here.
    connect(Combo2, &QComboBox::activated, this, [this](int index) {
        m_box.Combo2_Click(index);
        changed();
    });
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        m_box.Combo1_Click(index);
        changed();
    });
    // textEdited is not sent by setText, so this box needs no m_filling test.
    connect(TxtCorValSm, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_box.TxtCorValSm_Change(text);
        changed();
    });
    // QPlainTextEdit has no signal for typing alone: setPlainText sends textChanged too, and
    // without the test a refill would be written back as an edit.
    connect(TxtCorVal, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        m_box.TxtCorVal_Change(vx::ui::plainText(TxtCorVal));
        changed();
    });
    apply(true);
}

void Propertis_TreeEdit::ShowEditBox(PropertyTree& tree, const QString& tmpVarStr)
{
    m_box.ShowEditBox(tree, tmpVarStr);
    apply(true);
}

void Propertis_TreeEdit::changed()
{
    apply(false);  // the boxes keep what is being typed
    if (edited)
        edited();
}

void Propertis_TreeEdit::apply(bool fillTexts)
{
    // Hiding a box that has the focus sends it a FocusOut, so the flag must be up before the
    // visibility changes and not just before the texts are set.
    m_filling = true;
    const TreeEditBox::Look& look = m_box.look;
    using Editor = TreeEditBox::Editor;
    TxtCorValSm->setVisible(look.editor == Editor::OneLine);
    TxtCorVal->setVisible(look.editor == Editor::MultiLine);
    Combo2->setVisible(look.editor == Editor::Switch);
    Combo1->setVisible(look.editor == Editor::WingRabbet);
    Image1->setVisible(look.pictureArea);
    Image1->setPixmap(QPixmap::fromImage(ImageList1(look.picture, Image1->size())));
    for (QWidget* w : {static_cast<QWidget*>(TxtCorValSm), static_cast<QWidget*>(TxtCorVal)})
        w->setStyleSheet(QString::fromLatin1(look.readOnly ? kTreeReadOnly : kTreeEditable));
    TxtCorValSm->setReadOnly(look.readOnly);
    TxtCorVal->setReadOnly(look.readOnly);
    // A value that cannot be edited looks flat.
    TxtCorVal->setFrameShadow(look.readOnly ? QFrame::Plain : QFrame::Sunken);
    switch (look.editor) {
    case Editor::OneLine:
        TxtCorValSm->setGeometry(0, 0, px(look.boxWidth), px(look.boxHeight));
        if (fillTexts)
            TxtCorValSm->setText(look.text);
        break;
    case Editor::MultiLine:
        TxtCorVal->setGeometry(0, 0, px(look.boxWidth), px(look.boxHeight));
        if (fillTexts)
            TxtCorVal->setPlainText(look.text);
        break;
    case Editor::Switch:
        Combo2->setCurrentIndex(look.listIndex);
        break;
    case Editor::WingRabbet:
        Combo1->setCurrentIndex(look.listIndex);
        break;
    case Editor::None:
        break;
    }
    // An empty look would give a size of 0, so each side is held to at least one pixel.
    setFixedSize(std::max(1, px(look.width)), std::max(1, px(look.height)));
    m_filling = false;
}

// Leaving a text box hands its final text to the model, even when nothing was typed. The event
// itself goes on to the base class, so the box still handles its own loss of focus.
bool Propertis_TreeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !m_filling) {
        if (watched == TxtCorValSm)
            m_box.TxtCorValSm_LostFocus(TxtCorValSm->text());
        else if (watched == TxtCorVal)
            m_box.TxtCorVal_Change(vx::ui::plainText(TxtCorVal));
        if (watched == TxtCorValSm || watched == TxtCorVal) {
            if (edited)
                edited();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::properties

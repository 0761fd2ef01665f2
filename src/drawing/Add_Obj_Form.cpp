#include "drawing/Add_Obj_Form.h"

#include "drawing/tools_palette.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace vx::drawing {

namespace {

// Short captions of the buttons until pictures are drawn for them.
const char* const kCaptions[kToolCount] = {
    "Sel", "H", "V", "nH", "nV", "Win", "2Win", "Door", "2Door", "nWin", "Frame", "Corner", "Open", "Cut",
    "Arc", "0H", "0V", "0nH", "0nV", "Up", "Down", "Left", "Right", "Del", "Slide", "Kit", "Handle", "UL",
    "DL", "UR", "DR",
};

// The zoom button tells the left from the right mouse button.
class ZoomButton : public QPushButton {
public:
    ZoomButton(std::function<void(int)> onPress, QWidget* parent) : QPushButton(parent), m_on(std::move(onPress)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        const int b = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
        if (m_on)
            m_on(b);
        QPushButton::mousePressEvent(e);
    }

private:
    std::function<void(int)> m_on;
};

}  // namespace

Add_Obj_Form::Add_Obj_Form(ToolsPaletteModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Add_Obj_Form"));
    setWindowTitle(QStringLiteral("Tools"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int code = 0; code < kToolCount; ++code) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Obj_Option_%1").arg(code));
        b->setText(QString::fromLatin1(kCaptions[code]));
        b->setCheckable(true);
        b->setToolTip(toolName(code));
        m_group->addButton(b, code);
        if (paletteButtonHidden(code))
            b->hide();
    }
    for (int i = 0; i < kPaletteBoxCount; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(paletteBoxName(i));
        e->setMaximumWidth(60);
        e->installEventFilter(this);
        if (i == BoxCut_L || i == BoxArc_L)
            e->setToolTip(QStringLiteral("L="));
        else if (i == BoxCut_H || i == BoxArc_H)
            e->setToolTip(QStringLiteral("H="));
        m_boxes[size_t(i)] = e;
        connect(e, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            m_model.box(i) = t;
            clearNotice();
        });
    }
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("ImageCombo1"));
    for (int i = 1; i <= kOpeningItems; ++i)
        m_picker->addItem(QString::number(i), QStringLiteral("S%1").arg(i));

    auto b = [this](int code) { return m_group->button(code); };
    int row = 0;
    grid->addWidget(b(SELECT), row, 0);
    grid->addWidget(b(REMOVE), row++, 1);
    const std::pair<int, int> boxRows[] = {
        {H_BEAM, BoxH_Beam}, {V_BEAM, BoxV_Beam}, {MULTI_H_BEAM, BoxMulti_h_Beam}, {MULTI_V_BEAM, BoxMulti_V_Beam},
        {NULL_H_BEAM, BoxNull_H_Beam}, {NULL_V_BEAM, BoxNull_V_Beam}, {NULL_MULTI_H_BEAM, BoxNull_Multi_h_Beam},
        {NULL_MULTI_V_BEAM, BoxNull_Multi_V_Beam}};
    for (const auto& [code, which] : boxRows) {
        grid->addWidget(b(code), row, 0);
        grid->addWidget(m_boxes[size_t(which)], row++, 1);
    }
    const std::pair<int, int> pairs[] = {{UP_CLOSE_BEAM, DOWN_CLOSE_BEAM}, {LEFT_CLOSE_BEAM, RIGHT_CLOSE_BEAM},
                                         {FRAME, HANDLE}, {WINDOW, DOWBLE_WINDOW}, {DOOR, DOWBLE_DOOR}};
    for (const auto& [l, r] : pairs) {
        grid->addWidget(b(l), row, 0);
        grid->addWidget(b(r), row++, 1);
    }
    grid->addWidget(b(MULTI_WINDOW), row, 0);
    grid->addWidget(m_boxes[BoxS_Wing], row++, 1);
    grid->addWidget(m_boxes[BoxCut_H], row++, 1);
    grid->addWidget(b(CUT), row - 1, 0);
    grid->addWidget(m_boxes[BoxCut_L], row++, 1);
    grid->addWidget(m_boxes[BoxArc_H], row++, 1);
    grid->addWidget(b(ARC), row - 1, 0);
    grid->addWidget(m_boxes[BoxArc_L], row++, 1);
    grid->addWidget(b(OPENING), row, 0);
    grid->addWidget(m_picker, row++, 1);
    auto* zoomButton = new ZoomButton([this](int button) { if (zoom) zoom(button); }, this);
    zoomButton->setObjectName(QStringLiteral("Zoom_in_Command"));
    zoomButton->setText(QStringLiteral("±"));
    zoomButton->setToolTip(QStringLiteral("Zoom in/out"));
    auto* average = new QPushButton(QStringLiteral("="), this);
    average->setObjectName(QStringLiteral("Average_Command"));
    auto* down = new QPushButton(QStringLiteral("_"), this);
    down->setObjectName(QStringLiteral("Down_Adjust_command"));
    auto* up = new QPushButton(QStringLiteral("¯"), this);
    up->setObjectName(QStringLiteral("Up_Adjust_Command"));
    grid->addWidget(zoomButton, row, 0);
    grid->addWidget(average, row++, 1);
    grid->addWidget(down, row, 0);
    grid->addWidget(up, row++, 1);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #b00000"));
    m_notice->hide();
    grid->addWidget(m_notice, row++, 0, 1, 2);
    connect(average, &QPushButton::clicked, this, [this] { if (L_Alignment) L_Alignment(); });
    connect(down, &QPushButton::clicked, this, [this] { if (Down_Adjust) Down_Adjust(); });
    connect(up, &QPushButton::clicked, this, [this] { if (Up_Adjust) Up_Adjust(); });

    connect(m_group, &QButtonGroup::idClicked, this, [this](int code) {
        m_model.notice.clear();
        m_model.Obj_Option_Click(code);
        // The tool's parameter is typed next: its whole text is selected.
        const int which = paletteToolBox(code);
        if (which >= 0 && m_boxes[size_t(which)]) {
            m_boxes[size_t(which)]->setFocus(Qt::OtherFocusReason);
            m_boxes[size_t(which)]->selectAll();
        }
    });
    connect(m_picker, &QComboBox::activated, this, [this](int index) { m_model.ImageCombo1_Click(index + 1); });
    m_model.changed = [this] { refresh(); };
    refresh();
}

QAbstractButton* Add_Obj_Form::button(int code) const { return m_group->button(code); }

QLineEdit* Add_Obj_Form::box(int which) const
{
    return which >= 0 && which < kPaletteBoxCount ? m_boxes[size_t(which)] : nullptr;
}

void Add_Obj_Form::refresh()
{
    for (int code = 0; code < kToolCount; ++code)
        if (QAbstractButton* b = m_group->button(code))
            b->setEnabled(m_model.enabled(code));
    if (QAbstractButton* b = m_group->button(m_model.CurTool()))
        b->setChecked(true);
    m_picker->setEnabled(m_model.pickerEnabled());
    if (m_model.openingItem() >= 1)
        m_picker->setCurrentIndex(m_model.openingItem() - 1);
    if (m_openingPicture)
        if (QAbstractButton* b = m_group->button(OPENING))
            b->setIcon(QIcon(QPixmap::fromImage(m_openingPicture(m_picker->currentIndex() + 1))));
    for (int i = 0; i < kPaletteBoxCount; ++i)
        if (m_boxes[size_t(i)]->text() != m_model.box(i))
            m_boxes[size_t(i)]->setText(m_model.box(i));
    m_notice->setText(m_model.notice);
    m_notice->setVisible(!m_model.notice.isEmpty());
}

void Add_Obj_Form::setOpeningPictures(std::function<QImage(int)> picture)
{
    m_openingPicture = std::move(picture);
    if (!m_openingPicture)
        return;
    for (int i = 0; i < m_picker->count(); ++i)
        m_picker->setItemIcon(i, QIcon(QPixmap::fromImage(m_openingPicture(i + 1))));
    refresh();
}

void Add_Obj_Form::clearNotice()
{
    if (m_model.notice.isEmpty())
        return;
    m_model.notice.clear();
    refresh();
}

bool Add_Obj_Form::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a box presses its tool; a tool that becomes current hands
    // the keyboard to its first box with the text selected, as its button
    // does, so the click is not passed on to place the caret.
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < kPaletteBoxCount; ++i)
            if (watched == m_boxes[size_t(i)]) {
                const int before = m_model.CurTool();
                m_model.boxClicked(i);
                const int which = paletteToolBox(m_model.CurTool());
                if (m_model.CurTool() != before && which >= 0) {
                    m_boxes[size_t(which)]->setFocus(Qt::MouseFocusReason);
                    m_boxes[size_t(which)]->selectAll();
                    return true;
                }
            }
    return QWidget::eventFilter(watched, event);
}

void Add_Obj_Form::SetFormLanguage(bool showTips)
{
    if (langText)
        if (const QString caption = langText(1); !caption.isEmpty())
            setWindowTitle(caption);
    if (!showTips) {
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
        return;
    }
    if (!langText)
        return;
    for (int code = 0; code <= REMOVE; ++code)
        if (const QString t = langText(code + 4); !t.isEmpty())
            m_group->button(code)->setToolTip(t);
    if (const QString t = langText(37); !t.isEmpty())
        m_group->button(HANDLE)->setToolTip(t);
    // The cut and arc boxes keep their "L=" / "H=" tips.
    const std::pair<int, int> boxTips[] = {{BoxH_Beam, 28},       {BoxV_Beam, 29},       {BoxMulti_V_Beam, 30},
                                           {BoxMulti_h_Beam, 31}, {BoxNull_H_Beam, 32},  {BoxNull_V_Beam, 33},
                                           {BoxNull_Multi_V_Beam, 34}, {BoxNull_Multi_h_Beam, 35}, {BoxS_Wing, 36}};
    for (const auto& [which, n] : boxTips)
        if (const QString t = langText(n); !t.isEmpty())
            m_boxes[size_t(which)]->setToolTip(t);
}

}  // namespace vx::drawing

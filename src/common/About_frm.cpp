#include "common/About_frm.h"

#include "common/language_texts.h"
#include "common/program_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace vx::common {

using vx::ui::twipsToPixels;

QString aboutCaption(const ProgramState& state)
{
    return LangText(state, QStringLiteral("About_frm"), 1) + QStringLiteral(" Vexlan");
}

QString aboutVersionText(const ProgramState& state, const ProgramVersion& v)
{
    return LangText(state, QStringLiteral("About_frm"), 2) + u' ' + QString::number(v.major) + u'.' +
           QString::number(v.minor) + u'.' + QString::number(v.revision);
}

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace

About_frm::About_frm(const ProgramState& state, const QString& webAddress,
                     std::function<void(const QString&)> openBrowser, QWidget* parent)
    : QWidget(parent), m_webAddress(webAddress), m_openBrowser(std::move(openBrowser))
{
    setObjectName(QStringLiteral("About_frm"));
    setFixedSize(twipsToPixels(7500), twipsToPixels(5265));
    setWindowTitle(aboutCaption(state));

    m_label5 = new QLabel(this);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label5->setGeometry(twipsRect(720, 4140, 2850, 330));
    m_label5->setAutoFillBackground(true);
    QPalette pal = m_label5->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_label5->setPalette(pal);
    QFont bold = m_label5->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_label5->setFont(bold);
    m_label5->setText(aboutVersionText(state));

    m_command2 = new QPushButton(webAddress, this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(twipsRect(45, 4860, 1770, 375));
    connect(m_command2, &QPushButton::clicked, this, [this] {
        if (m_openBrowser && !m_webAddress.isEmpty())
            m_openBrowser(m_webAddress);
    });
    // Without the maker's address the button would lead nowhere.
    m_command2->setVisible(!webAddress.isEmpty());

    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(5670, 4860, 1770, 375));
    // OK hides the frame it is shown in (hiding only this widget left an
    // empty frame): the window stays loaded, and the next Help > About shows
    // it again where the user left it.
    connect(m_command1, &QPushButton::clicked, this, [this] { vx::ui::hideHostWindow(this); });
    m_command1->setDefault(true);
}

void About_frm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    QLinearGradient sky(face.topLeft(), face.bottomLeft());
    sky.setColorAt(0, QColor(214, 228, 242));
    sky.setColorAt(1, QColor(250, 250, 252));
    p.fillRect(face, sky);

    // A two-leaf window with its mullion, to the right of the name.
    const double u = twipsToPixels(100);
    const QRectF frame(face.width() - 27 * u, 6 * u, 21 * u, 30 * u);
    p.setPen(QPen(QColor(70, 80, 95), 0.25 * u));
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(frame);
    const QRectF glassArea = frame.adjusted(1.5 * u, 1.5 * u, -1.5 * u, -1.5 * u);
    const double mullion = glassArea.center().x();
    for (const QRectF& leaf : {QRectF(glassArea.topLeft(), QPointF(mullion - 0.5 * u, glassArea.bottom())),
                               QRectF(QPointF(mullion + 0.5 * u, glassArea.top()), glassArea.bottomRight())}) {
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(leaf);
        const QRectF glass = leaf.adjusted(1.2 * u, 1.2 * u, -1.2 * u, -1.2 * u);
        QLinearGradient shine(glass.topLeft(), glass.bottomRight());
        shine.setColorAt(0, QColor(170, 205, 235));
        shine.setColorAt(1, QColor(225, 240, 250));
        p.setBrush(shine);
        p.drawRect(glass);
    }

    QFont name = font();
    name.setBold(true);
    name.setPixelSize(int(7 * u));
    p.setFont(name);
    p.setPen(QColor(40, 60, 90));
    p.drawText(QRectF(4 * u, 10 * u, frame.left() - 6 * u, 10 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vexlan"));
    QFont year = font();
    year.setPixelSize(int(3.5 * u));
    p.setFont(year);
    p.setPen(QColor(90, 105, 125));
    p.drawText(QRectF(4 * u, 20 * u, frame.left() - 6 * u, 5 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("2017"));
}

}  // namespace vx::common

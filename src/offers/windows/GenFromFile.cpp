/*
 * Imports an offer from a chosen file and shows the result and a log. Both button handlers follow
 * the same order: take() copies the fields into the model, the model does the work, and show_()
 * writes the fields, heading and log back. The model therefore has the last word on what the
 * fields contain.
 */
#include "offers/windows/GenFromFile.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx::offers {

// The file dialog comes in as a function, so this class does not depend on a particular one; it
// may be empty.
GenFromFile::GenFromFile(OfferBuildHost& host, GenFromFileServices services,
                         std::function<QString(const QString&)> chooseFile, QWidget* parent)
    : QWidget(parent), m_model(host, std::move(services)), m_chooseFile(std::move(chooseFile))
{
    setObjectName(QStringLiteral("GenFromFile"));
    setWindowTitle(QStringLiteral("Import from (.txt)"));
    auto* g = new QGridLayout(this);
    m_label2 = new QLabel(QStringLiteral(" "), this);
    m_label1 = new QLabel(QStringLiteral("Offer N"), this);
    m_label3 = new QLabel(QStringLiteral("Client"), this);
    m_label4 = new QLabel(QStringLiteral("Comment"), this);
    m_offer = new QLineEdit(this);
    m_offer->setObjectName(QStringLiteral("TextOffNo"));
    m_client = new QLineEdit(this);
    m_client->setObjectName(QStringLiteral("TextClient"));
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("TextComment"));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("TextLog"));
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_import = new QPushButton(QStringLiteral("Import"), this);
    m_import->setObjectName(QStringLiteral("CommandImport"));
    m_open = new QPushButton(QStringLiteral("..."), this);
    m_open->setObjectName(QStringLiteral("Open_List2"));
    m_open->setToolTip(QStringLiteral("Open DBase with offerts"));
    g->addWidget(m_label2, 0, 0, 1, 3);
    g->addWidget(m_label1, 1, 0);
    g->addWidget(m_offer, 1, 1, 1, 2);
    g->addWidget(m_label3, 2, 0);
    g->addWidget(m_client, 2, 1, 1, 2);
    g->addWidget(m_label4, 3, 0);
    g->addWidget(m_comment, 3, 1, 1, 2);
    g->addWidget(m_log, 4, 0, 1, 3);
    g->addWidget(m_import, 5, 0);
    g->addWidget(m_open, 5, 2, Qt::AlignRight);
    resize(4680 / 15, 3690 / 15);
    connect(m_open, &QPushButton::clicked, this, [this] { Open_List2_Click(); });
    connect(m_import, &QPushButton::clicked, this, [this] { CommandImport_Click(); });
    // Comes after all widgets exist, because it sets their captions and may clear the tips of
    // every child.
    SetFormLanguage();
    show_();
}

void GenFromFile::SetFormLanguage()
{
    const auto set = [this](int n, const std::function<void(const QString&)>& to) {
        // An empty text keeps the constructor's caption.
        const QString t = m_model.text(n);
        if (!t.isEmpty())
            to(t);
    };
    set(1, [this](const QString& t) { setWindowTitle(t); });
    set(2, [this](const QString& t) { m_label1->setText(t); });
    set(3, [this](const QString& t) { m_label3->setText(t); });
    set(4, [this](const QString& t) { m_label4->setText(t); });
    set(5, [this](const QString& t) { m_import->setText(t); });
    if (!m_model.showTooltips())
        ClearToolTips();
}

void GenFromFile::ClearToolTips()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTip(QString());
}

// Without this step show_() would replace what the user typed with the model's older values.
void GenFromFile::take()
{
    m_model.TextOffNo = m_offer->text();
    m_model.TextClient = m_client->text();
    m_model.TextComment = m_comment->text();
}

void GenFromFile::show_()
{
    // A single space stands in for an empty heading, so the label keeps the height of a line and
    // the fields below do not move.
    m_label2->setText(m_model.Label2.isEmpty() ? QStringLiteral(" ") : m_model.Label2);
    m_offer->setText(m_model.TextOffNo);
    m_client->setText(m_model.TextClient);
    m_comment->setText(m_model.TextComment);
    // The replacement works on a copy: "a\r\nb" is shown as "a\nb", while the model's log keeps
    // its own line ends.
    m_log->setPlainText(QString(m_model.TextLog).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void GenFromFile::Open_List2_Click()
{
    take();
    // Without a chooser the name is empty. The model is called with whatever comes back, so it has
    // to cope with an empty name.
    const QString file = m_chooseFile ? m_chooseFile(m_model.text(22)) : QString();
    m_model.Open_List2_Click(file);
    show_();
}

void GenFromFile::CommandImport_Click()
{
    take();
    // Keeps a second import from being started by this button while the first is running.
    m_import->setEnabled(false);
    m_model.CommandImport_Click();
    m_import->setEnabled(true);
    show_();
}

}  // namespace vx::offers

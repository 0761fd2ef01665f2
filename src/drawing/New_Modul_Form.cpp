/*
 * Binds the boxes of the new-module dialog to the model, which is updated at each edit the user
 * makes. The boxes report through textEdited, which setText does not emit, so showModel can fill
 * them without writing back into the model. The New button asks the model to act: on success the
 * dialog is accepted, otherwise it stays open with the model's values shown and the refused box
 * ready for typing.
 */
#include "drawing/New_Modul_Form.h"

#include "drawing/new_module.h"
#include "platform/ui/window_tab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx::drawing {

New_Modul_Form::New_Modul_Form(NewModuleModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("New_Modul_Form"));
    setWindowTitle(QStringLiteral("New Module"));
    // The object name is more than a label: the model names a refused box by it, and the New
    // handler looks the box up with it.
    auto make = [this](const char* name, const char* tip) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromLatin1(tip));
        return e;
    };
    // Made in Tab order, which the sketch's layout does not give: the width
    // and height first, the numbers after them.
    vx::ui::keepOwnTabOrder(this);
    L_Dim_Text = make("L_Dim_Text", "L=");
    H_Dim_Text = make("H_Dim_Text", "H=");
    Offerta_Text = make("Offerta_Text", "");
    Modul_Text = make("Modul_Text", "");
    Countidade = make("Countidade", "");
    New_command = new QPushButton(QStringLiteral("New"), this);
    New_command->setObjectName(QStringLiteral("New_command"));
    New_command->setToolTip(QStringLiteral("New Module"));
    New_command->setDefault(true);

    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setFrameStyle(QFrame::Box);
    picture->setMinimumSize(60, 60);
    // The empty frame stands for the module, with the height box at its right and the width box
    // below it.
    grid->addWidget(picture, 0, 0, 3, 1);
    grid->addWidget(H_Dim_Text, 1, 1);
    grid->addWidget(L_Dim_Text, 3, 0);
    // These labels have no member. SetFormLanguage finds them by object name, so a name changed
    // here must change there too.
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    grid->addWidget(label("Label3", "Offert"), 0, 2);
    grid->addWidget(Offerta_Text, 0, 3);
    grid->addWidget(label("Label2_0", "Module"), 1, 2);
    grid->addWidget(Modul_Text, 1, 3);
    grid->addWidget(label("Label2_1", "Count"), 2, 2);
    grid->addWidget(Countidade, 2, 3);
    grid->addWidget(New_command, 3, 3);

    // The model gets the new text before its change routine runs, as that may set another module
    // text. Modul_Text is then filled by setText, which does not start its own handler.
    connect(Offerta_Text, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_model.Offerta_Text = t;
        m_model.Offerta_Text_Change();
        Modul_Text->setText(m_model.Modul_Text);
    });
    connect(Modul_Text, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.Modul_Text = t; });
    connect(Countidade, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.Countidade = t; });
    connect(H_Dim_Text, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.H_Dim_Text = t; });
    connect(L_Dim_Text, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.L_Dim_Text = t; });
    connect(New_command, &QPushButton::clicked, this, [this] {
        if (m_model.New_command_Click()) {
            accept();
            return;
        }
        // The model may have changed its texts while refusing, so the boxes are filled before the
        // focus goes back.
        showModel();
        if (!m_model.refusedBox().isEmpty())
            vx::ui::backToBox(findChild<QLineEdit*>(m_model.refusedBox()));
    });
    showModel();
}

void New_Modul_Form::showModel()
{
    Offerta_Text->setText(m_model.Offerta_Text);
    Modul_Text->setText(m_model.Modul_Text);
    Countidade->setText(m_model.Countidade);
    H_Dim_Text->setText(m_model.H_Dim_Text);
    L_Dim_Text->setText(m_model.L_Dim_Text);
}

void New_Modul_Form::SetFormLanguage(const std::function<QString(int)>& langText, bool showTips)
{
    // Comes before the langText test, so the built-in tips go even when there are no language
    // texts.
    if (!showTips)
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
    if (!langText)
        return;
    auto set = [&](int n, auto apply) {
        if (const QString t = langText(n); !t.isEmpty())
            apply(t);
    };
    set(1, [this](const QString& t) { setWindowTitle(t); });
    set(2, [this](const QString& t) { New_command->setText(t); });
    set(3, [this](const QString& t) { findChild<QLabel*>(QStringLiteral("Label2_1"))->setText(t); });
    set(4, [this](const QString& t) { findChild<QLabel*>(QStringLiteral("Label3"))->setText(t); });
    set(5, [this](const QString& t) { findChild<QLabel*>(QStringLiteral("Label2_0"))->setText(t); });
    // Texts 6 to 8 are tool tips and would bring back what was just cleared.
    if (!showTips)
        return;
    set(6, [this](const QString& t) { Countidade->setToolTip(t); });
    set(7, [this](const QString& t) { Offerta_Text->setToolTip(t); });
    set(8, [this](const QString& t) { Modul_Text->setToolTip(t); });
}

}  // namespace vx::drawing

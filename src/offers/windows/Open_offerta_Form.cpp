/*
 * Builds a fixed-size dialog by hand from twip coordinates and connects its controls to
 * OpenOfferModel. User actions first copy the number boxes into the model where needed, then call
 * the model's handler, then redraw from the model through refresh, showTree or showPicture. The
 * model asks for previews through Picture, which draws into an off-screen image that showPicture
 * later copies to a label. m_refreshing is raised while controls are set from the model, so their
 * signals do not run the handlers again.
 */
#include "offers/windows/Open_offerta_Form.h"

#include "common/program_state.h"
#include "drawing/draw_target.h"
#include "drawing/offer_preview.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/ui/window_tab.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace vx::offers {

namespace {

// Twips to pixels at 15 twips each, cut towards zero: px(645) is 43 and px(100) is 6, not 7.
int px(double twips) { return int(twips / 15); }

}  // namespace

// The preview: the saved rows drawn into an image of the picture's size.
class Open_offerta_Form::Picture : public ModulePreviewPicture {
public:
    // The log callback is copied into the engine log and may be empty, in which case lines are
    // dropped. A null database is accepted too: both preview calls then draw nothing.
    Picture(db::Database* offers, std::function<void(const QString&, int32_t)> log)
        : m_offers(offers), m_log([log](const model::LogLine& l) {
              if (log)
                  log(l.text, l.code);
          })
    {
    }
    // In twips, the size of the frame the picture sits in. showPicture sets the width from the
    // model; previewOffer and clear set the height.
    double width = 1545, height = 3390;
    // Creates the image on first use and replaces it whenever width or height no longer match. The
    // replacement is empty, so anything drawn before is lost once either field is changed.
    drawing::ImageTarget& image()
    {
        if (!m_image || m_image->size() != QSizeF(width, height))
            m_image = std::make_unique<drawing::ImageTarget>(width, height, QFont());
        return *m_image;
    }
    // Goes back to the starting height before a new image is made. After an offer strip that grew
    // to, say, 9000, the next picture is 3390 high again.
    void clear() override
    {
        height = 3390;
        m_image.reset();
        image().clear();
    }
    QList<int32_t> previewOffer(int32_t offerId) override
    {
        if (!m_offers)
            return {};
        // Passing image() also guarantees that m_image exists when its height is read below.
        drawing::OfferPreview p(*m_offers, image(), m_log);
        p.Preview_Offer(offerId);
        // The strip grew for its modules: the picture keeps that height
        // (asking image() first would replace it by an empty one of the old).
        height = m_image->size().height();
        // Only the first count entries of the list are handed back.
        return p.list.ids.mid(0, p.list.count);
    }
    // Draws one module at the current picture size; unlike previewOffer it leaves height as it is.
    void previewModul(int32_t offerId, int32_t modulId) override
    {
        if (!m_offers)
            return;
        drawing::OfferPreview p(*m_offers, image(), m_log);
        p.Preview_Modul(0, offerId, modulId);
    }

private:
    db::Database* m_offers;
    model::EngineLog m_log;
    std::unique_ptr<drawing::ImageTarget> m_image;
};

// The order matters: the picture exists before the model that gets a raw pointer to it, the mode
// is set before Form_Load, and Form_Load runs before the captions and tool tips are read from the
// model.
Open_offerta_Form::Open_offerta_Form(ModuleDialogServices services, int16_t mode, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Open_offerta_Form"));
    m_preview = std::make_unique<Picture>(services.state ? services.state->OffersDb.get() : nullptr, services.log);
    services.preview = m_preview.get();
    // Copied out because services is moved into the model on the next line, while the captions
    // below still need it.
    const auto langText = services.langText;
    m_model = std::make_unique<OpenOfferModel>(std::move(services));
    m_model->OpenOfferMode = mode;

    m_option1 = new QRadioButton(this);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option1->setGeometry(px(45), px(30), px(1440), px(285));
    // Checked before the signals are connected, so this does not run Option1_Click.
    m_option1->setChecked(true);
    m_option2 = new QRadioButton(this);
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option2->setGeometry(px(1620), px(30), px(1440), px(285));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    // The tree gives up a line to the captions of the two number boxes.
    m_tree->setGeometry(px(15), px(345), px(3075), px(2025));
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Active_Comment"));
    m_comment->setGeometry(px(15), px(2400), px(3075), px(420));
    m_comment->setStyleSheet(QStringLiteral("background: rgb(174, 181, 187)"));
    m_offer = new QLineEdit(this);
    m_offer->setObjectName(QStringLiteral("Text2"));
    m_offer->setGeometry(px(15), px(3150), px(645), px(285));
    m_module = new QLineEdit(this);
    m_module->setObjectName(QStringLiteral("Text3"));
    m_module->setGeometry(px(675), px(3150), px(645), px(285));
    for (QLineEdit* e : {m_offer, m_module})
        e->setStyleSheet(QStringLiteral("background: rgb(182, 201, 194)"));
    // Each caption over its box, as wide as the line leaves it: the module's
    // reaches over the OK button.
    auto caption = [this, &langText](const char* name, int n, const char* design, QLineEdit* box, int right) {
        // A missing callback or an empty translation falls back to the built-in English word. The
        // width runs from the box's left edge to right: the offer caption gets 45 - 1 = 44 pixels,
        // the module caption 206 - 45 = 161.
        const QString t = langText ? langText(QStringLiteral("Open_offerta_Form"), n) : QString();
        auto* l = new QLabel(t.isEmpty() ? QString::fromLatin1(design) : t, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(box);
        l->setGeometry(box->x(), px(2850), px(right) - box->x(), px(285));
        return l;
    };
    m_offerLabel = caption("Label_Text2", 25, "Offer", m_offer, 675);
    m_moduleLabel = caption("Label_Text3", 26, "Module", m_module, 3090);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK_Command"));
    m_ok->setGeometry(px(1335), px(3150), px(1470), px(285));
    m_previewCheck = new QToolButton(this);
    m_previewCheck->setObjectName(QStringLiteral("Preview_Check"));
    m_previewCheck->setCheckable(true);
    m_previewCheck->setChecked(true);
    m_previewCheck->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_previewCheck->setGeometry(px(2790), px(3150), px(330), px(285));
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(px(3090), px(45), px(1545), px(3390));
    m_picture = new QLabel(m_frame);
    m_picture->setObjectName(QStringLiteral("Preview_Picture"));
    m_picture->setStyleSheet(QStringLiteral("background: white"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel has no click signal, so presses and double clicks on the picture are picked up in
    // eventFilter.
    m_picture->installEventFilter(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("Preview_VScroll"));
    m_scroll->setGeometry(px(4635), px(45), px(195), px(3435));

    // toggled is also sent by the button being switched off, so only the one switched on acts. The
    // m_refreshing test lets OK_Command_Click reset the choice without running this.
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_refreshing) {
            m_model->Option1_Click();
            showTree();
        }
    });
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_refreshing) {
            m_model->Option2_Click();
            showTree();
        }
    });
    // Turns a tree node into positions in the model's tree, which showTree fills in the same
    // order. The second module of the third offer gives (2, 1); the third offer itself gives (2,
    // -1).
    const auto nodeClick = [this](QTreeWidgetItem* item) {
        // Clearing the tree can report a change to no item at all.
        if (!item)
            return;
        QTreeWidgetItem* parent = item->parent();
        const int offer = m_tree->indexOfTopLevelItem(parent ? parent : item);
        m_model->TreeView1_NodeClick(offer, parent ? parent->indexOfChild(item) : -1);
        refresh();
    };
    connect(m_tree, &QTreeWidget::itemClicked, this, nodeClick);
    // A node reached by the keys is clicked as one reached by the mouse, so
    // Enter opens the node the user moved to; the mouse's own change of node
    // is left to its click.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this, nodeClick](QTreeWidgetItem* item) {
        if (!m_refreshing && m_tree->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            nodeClick(item);
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OK_Command_Click(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OK_Command_Click(); });
    // Enter anywhere in the window is OK, as in a dialog.
    vx::ui::enterClicks(this, m_ok);
    connect(m_previewCheck, &QToolButton::clicked, this, [this](bool checked) {
        // The typed numbers go to the model first, because refresh writes the model's text back
        // into both boxes. clicked is not sent by setChecked, so refresh does not come back here.
        takeFields();
        m_model->Preview_Check_Click(checked);
        refresh();
        m_offer->setFocus();
    });
    // Scrolling moves only the picture, so the other controls are not rewritten. Range and value
    // changes made by refresh are ignored.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_refreshing)
            return;
        m_model->Preview_VScroll_Change(v);
        showPicture();
    });

    m_model->Form_Load();
    setWindowTitle(m_model->caption.isEmpty() ? QStringLiteral("Open/Save Modul") : m_model->caption);
    if (!m_model->okCaption.isEmpty())
        m_ok->setText(m_model->okCaption);
    m_option1->setText(m_model->Option1.isEmpty() ? QStringLiteral("Number") : m_model->Option1);
    m_option2->setText(m_model->Option2.isEmpty() ? QStringLiteral("Name") : m_model->Option2);
    m_comment->setToolTip(m_model->tipComment);
    m_tree->setToolTip(m_model->tipTree);
    m_offer->setToolTip(m_model->tipOffer);
    m_module->setToolTip(m_model->tipModule);
    m_previewCheck->setToolTip(m_model->tipPreview);
    showTree();
    refresh();
}

// Defined here, where Picture is a complete type, as the unique_ptr to it requires for deletion.
Open_offerta_Form::~Open_offerta_Form() = default;

void Open_offerta_Form::takeFields()
{
    m_model->Text2 = m_offer->text();
    m_model->Text3 = m_module->text();
}

// Runs the model's action for whatever is in the two number boxes. After a save or a delete the
// tree is rebuilt, with the first sort option shown as chosen; the flag keeps that change from
// running Option1_Click. Focus and selection come last, since refresh sets the box text and would
// drop the selection.
void Open_offerta_Form::OK_Command_Click()
{
    takeFields();
    m_model->OK_Command_Click();
    if (m_model->lastOutcome == OpenOfferModel::Outcome::Saved || m_model->lastOutcome == OpenOfferModel::Outcome::Deleted) {
        m_refreshing = true;
        m_option1->setChecked(true);
        m_refreshing = false;
        showTree();
    }
    refresh();
    // A refused number is typed again where it was refused.
    if (m_model->refusedBox != OpenOfferModel::Box::None) {
        QLineEdit* box = m_model->refusedBox == OpenOfferModel::Box::Offer ? m_offer : m_module;
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

// Rebuilds the tree from the model, one top-level item per offer with its modules beneath. Keep
// the order unchanged: clicks are passed on by position, not by the stored key.
void Open_offerta_Form::showTree()
{
    m_tree->clear();
    for (const auto& offer : m_model->tree) {
        auto* top = new QTreeWidgetItem(m_tree, QStringList{offer.text});
        top->setData(0, Qt::UserRole, offer.key);
        for (const auto& m : offer.modules) {
            auto* child = new QTreeWidgetItem(top, QStringList{m.text});
            child->setData(0, Qt::UserRole, m.key);
        }
    }
}

void Open_offerta_Form::showPicture()
{
    const OpenOfferModel& m = *m_model;
    // Set before image() is asked for, so the image fits the model's width; a new width yields a
    // new, empty image.
    m_preview->width = m.pictureWidth;
    const QImage& img = m_preview->image().image();
    m_picture->setPixmap(QPixmap::fromImage(img));
    // The label is a child of the frame, so the frame's top is taken off the picture's. The label
    // is at least as tall as the image, so a grown offer strip is not cut by the label itself.
    m_picture->setGeometry(px(60), px(m.pictureTop - m.frameTop), px(m.pictureWidth), std::max(px(m.pictureHeight), img.height()));
}

// Copies the model's state into the controls. Text typed since the last takeFields is replaced, so
// handlers that must keep it call takeFields first.
void Open_offerta_Form::refresh()
{
    m_refreshing = true;
    const OpenOfferModel& m = *m_model;
    m_offer->setText(m.Text2);
    m_module->setText(m.Text3);
    m_comment->setPlainText(m.Active_Comment);
    m_previewCheck->setChecked(m.Preview_Check);
    // The range goes before the value, because a scroll bar clamps a value to the range it has at
    // that moment.
    m_scroll->setRange(m.scrollMin, m.scrollMax);
    m_scroll->setSingleStep(m.scrollSmall);
    m_scroll->setPageStep(m.scrollLarge);
    m_scroll->setValue(m.scrollValue);
    // The preview column shows or is cut off.
    const int width = m.previewShown ? px(4635 + 195 + 100) : px(3090 + 100);
    // The window is 328 pixels wide with the preview column and 212 without it, and 232 high in
    // both cases.
    setFixedSize(width, px(3960 - 480));
    showPicture();
    m_refreshing = false;
}

bool Open_offerta_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            takeFields();
            // Label pixels back to twips: a press at y = 20 is passed on as 300.
            m_model->Preview_Picture_MouseDown(e->position().y() * 15);
            refresh();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The first press of a double click has already gone to the model through the branch
            // above, so OK acts on what that press picked. Returning true ends the event here.
            OK_Command_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::offers

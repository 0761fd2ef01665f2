#include "shell/Main_form.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace vx::shell {

// A panel of the top status bar: a flat button whose sunken look is the
// panel's bevel, and which reports a double-click of its own.
class StatusPanelButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The first click has already run the panel; the double-click has a
        // handler of its own, so the second press must not click again.
        if (e->button() == Qt::LeftButton)
            Q_EMIT doubleClicked();
    }
};

namespace {

constexpr int kIcon = 16;

// The desktop's usual keys for the menu commands that have one.
struct StandardKey {
    const char* name;
    QKeySequence::StandardKey key;
    const char* fallback;  // where the platform's theme defines none
};
constexpr StandardKey kStandardKeys[] = {
    {"mnu_New_Modul", QKeySequence::New, "Ctrl+N"},
    {"mnu_Modul_Open", QKeySequence::Open, "Ctrl+O"},
    {"mnu_Modul_Save", QKeySequence::Save, "Ctrl+S"},
    {"mnu_exit", QKeySequence::Quit, "Ctrl+Q"},
    {"mnu_help_manual", QKeySequence::HelpContents, "F1"},
};

QList<QKeySequence> keysOf(QKeySequence::StandardKey key, const char* fallback)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    const QKeySequence usual(QString::fromLatin1(fallback));
    // The usual key first: it is the one the menu shows.
    keys.removeAll(usual);
    keys.prepend(usual);
    return keys;
}

QPixmap blankIcon()
{
    QPixmap pm(kIcon, kIcon);
    pm.fill(Qt::transparent);
    return pm;
}

// The panels' pictures, drawn here: none ships with the program.
QIcon panelPicture(int panel, int picture = 0)
{
    using P = StatusBarTopModel;
    QStyle* st = QApplication::style();
    switch (panel) {
    case P::PanelNew: return st->standardIcon(QStyle::SP_FileIcon);
    case P::PanelOpen: return st->standardIcon(QStyle::SP_DialogOpenButton);
    case P::PanelSave: return st->standardIcon(QStyle::SP_DialogSaveButton);
    case P::PanelUndo: return st->standardIcon(QStyle::SP_ArrowBack);
    case P::PanelRedo: return st->standardIcon(QStyle::SP_ArrowForward);
    default: break;
    }
    QPixmap pm = blankIcon();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    switch (panel) {
    case P::PanelZoomIn:
    case P::PanelZoomOut:
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        if (panel == P::PanelZoomIn)
            p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
        break;
    case P::PanelEqualWidths:
        p.drawRect(QRectF(1.5, 3.5, 5, 9));
        p.drawRect(QRectF(9.5, 3.5, 5, 9));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        break;
    case P::PanelAlignBottoms:
        p.drawRect(QRectF(2.5, 4.5, 4, 9));
        p.drawRect(QRectF(9.5, 8.5, 4, 5));
        p.drawLine(QPointF(0.5, 14.5), QPointF(15.5, 14.5));
        break;
    case P::PanelAlignTops:
        p.drawRect(QRectF(2.5, 2.5, 4, 9));
        p.drawRect(QRectF(9.5, 2.5, 4, 5));
        p.drawLine(QPointF(0.5, 1.5), QPointF(15.5, 1.5));
        break;
    case P::PanelDimensions:
        p.drawRect(QRectF(3.5, 5.5, 9, 9));
        if (picture == PictureDimStyle1 || picture == PictureDimStyle2) {
            p.drawLine(QPointF(3.5, 2), QPointF(12.5, 2));
            if (picture == PictureDimStyle2)
                p.drawLine(QPointF(0.5, 5.5), QPointF(0.5, 14.5));
        } else {
            p.setPen(QPen(Qt::red, 1.2));
            p.drawLine(QPointF(1, 1), QPointF(15, 15));
        }
        break;
    case P::PanelConstruction:
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        break;
    case P::PanelBlinds:
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        for (int y = 4; y < 14; y += 3)
            p.drawLine(QPointF(1.5, y + 0.5), QPointF(14.5, y + 0.5));
        break;
    case P::PanelMosquitoNets:
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::darkGray, 0.8));
        for (int i = 4; i < 14; i += 3) {
            p.drawLine(QPointF(i + 0.5, 1.5), QPointF(i + 0.5, 14.5));
            p.drawLine(QPointF(1.5, i + 0.5), QPointF(14.5, i + 0.5));
        }
        break;
    default:
        break;
    }
    p.end();
    return QIcon(pm);
}

}  // namespace

QIcon dimensionStyleIcon(int picture)
{
    return panelPicture(StatusBarTopModel::PanelDimensions, picture);
}

Main_form::Main_form(MainFormPeers peers, CommonServices services, QWidget* parent)
    : QMainWindow(parent), m_model(peers, std::move(services))
{
    setObjectName(QStringLiteral("Main_form"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    // The workspace colour of the desktop behind the child windows.
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // A child window larger than the work area (a fixed dialog at a high
    // scale) is scrolled to; without scroll bars the area would take the
    // largest child's minimum size as its own and push the main window
    // past the screen.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window activated over a maximised one keeps its own size: a form of
    // fixed size maximised would stand in an empty frame.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_mdi);

    buildMenus();
    buildStatusBars();
    addKeyCommands();

    // Design place and size, until the stored placement is loaded.
    move(ui::twipsToPixels(165), ui::twipsToPixels(750));
    resize(ui::twipsToPixels(11415), ui::twipsToPixels(9165));

    m_model.menu().setChangeListener([this](const QString& name) { showItem(name); });
    m_model.setCommandListener([this](const QString& name) { showItem(name); });
    m_model.statusBarTop().setChangeListener([this](int i) { showTopPanel(i); });
    m_model.statusBar1().setChangeListener([this](int i) { showBottomPanel(i); });
}

Main_form::~Main_form()
{
    // The models outlive nothing that listens to them.
    m_model.menu().setChangeListener({});
    m_model.setCommandListener({});
    m_model.statusBarTop().setChangeListener({});
    m_model.statusBar1().setChangeListener({});
}

void Main_form::buildMenus()
{
    QMenuBar* bar = menuBar();
    const MainMenuModel& menu = m_model.menu();
    for (const QString& name : menu.children(QString())) {
        const MainMenuModel::Item* it = menu.item(name);
        if (menu.isSubmenu(name)) {
            QMenu* sub = bar->addMenu(it->caption);
            sub->setObjectName(name);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setObjectName(name);
            m_actions.insert(name, sub->menuAction());
            buildMenu(sub, name);
        } else {
            QAction* a = bar->addAction(it->caption);
            a->setObjectName(name);
            m_actions.insert(name, a);
            connect(a, &QAction::triggered, this, [this, name] { m_model.runMenuCommand(name); });
        }
        showItem(name);
    }
}

void Main_form::buildMenu(QMenu* menu, const QString& parent)
{
    const MainMenuModel& model = m_model.menu();
    for (const MainMenuModel::Item& it : model.items()) {
        if (it.parent != parent)
            continue;
        if (it.separator) {
            QAction* s = menu->addSeparator();
            s->setVisible(it.visible);
            m_separators.append(s);
            continue;
        }
        const QString name = it.name;
        if (model.isSubmenu(name)) {
            QMenu* sub = menu->addMenu(it.caption);
            sub->setObjectName(name);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setObjectName(name);
            m_actions.insert(name, sub->menuAction());
            buildMenu(sub, name);
        } else {
            QAction* a = menu->addAction(it.caption);
            a->setObjectName(name);
            a->setCheckable(name == QLatin1String("mnuWindowInfo"));
            m_actions.insert(name, a);
            connect(a, &QAction::triggered, this, [this, name] {
                // The check mark is the model's: the command decides by it.
                if (QAction* act = m_actions.value(name); act && act->isCheckable())
                    act->setChecked(m_model.menu().item(name)->checked);
                m_model.runMenuCommand(name);
            });
        }
        showItem(name);
    }
}

void Main_form::showItem(const QString& name)
{
    QAction* a = m_actions.value(name);
    const MainMenuModel::Item* it = m_model.menu().item(name);
    if (!a || !it)
        return;
    a->setVisible(it->visible);
    const bool unbuilt = m_model.isUnbuilt(name);
    a->setEnabled(!unbuilt && m_model.canChoose(name));
    a->setToolTip(unbuilt ? notAvailableText() : QString());
    if (a->isCheckable())
        a->setChecked(it->checked);
    // A caption or a visibility changes the letters of the whole menu.
    const MainMenuModel& menu = m_model.menu();
    for (const QString& sibling : menu.children(it->parent))
        showCaption(sibling);
}

void Main_form::showCaption(const QString& name)
{
    if (QAction* a = m_actions.value(name))
        a->setText(m_model.menu().shownCaption(name));
}

void Main_form::addKeyCommands()
{
    for (const StandardKey& k : kStandardKeys)
        if (QAction* a = m_actions.value(QString::fromLatin1(k.name))) {
            a->setShortcuts(keysOf(k.key, k.fallback));
            a->setShortcutContext(Qt::WindowShortcut);
        }
    // Undo and Redo live on the top bar: the keys run its panels.
    const struct {
        const char* name;
        int panel;
        QKeySequence::StandardKey key;
        const char* fallback;
    } panels[] = {
        {"Undo", StatusBarTopModel::PanelUndo, QKeySequence::Undo, "Ctrl+Z"},
        {"Redo", StatusBarTopModel::PanelRedo, QKeySequence::Redo, "Ctrl+Y"},
    };
    for (const auto& p : panels) {
        auto* a = new QAction(QString::fromLatin1(p.name), this);
        a->setObjectName(QString::fromLatin1(p.name));
        a->setShortcuts(keysOf(p.key, p.fallback));
        a->setShortcutContext(Qt::WindowShortcut);
        const int panel = p.panel;
        connect(a, &QAction::triggered, this, [this, panel] {
            m_model.statusBarTop().PanelClick(panel);
            m_model.statusBarTop().Click();
            showTopPanel(panel);
        });
        addAction(a);
        m_keyActions.insert(a->objectName(), a);
    }
    refreshPanels();
}

QAbstractButton* Main_form::topPanel(int index) const
{
    return index >= 1 && index <= m_topPanels.size() ? m_topPanels.at(index - 1) : nullptr;
}

void Main_form::refreshPanels()
{
    for (int i = 1; i <= StatusBarTopModel::kPanelCount; ++i)
        showTopPanel(i);
}

void Main_form::buildStatusBars()
{
    // StatusBarTop: sixteen panels in a fixed bar under the menus.
    m_topToolBar = new QToolBar(this);
    m_topToolBar->setObjectName(QStringLiteral("StatusBarTopBar"));
    m_topToolBar->setMovable(false);
    m_topToolBar->setFloatable(false);
    m_topToolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_topToolBar);

    m_topBar = new QWidget(m_topToolBar);
    m_topBar->setObjectName(QStringLiteral("StatusBarTop"));
    // The panels sit on an inner row of their natural width; a narrow
    // window cuts them off at the right, as the former bar did.
    m_topRow = new QWidget(m_topBar);
    auto* row = new QHBoxLayout(m_topRow);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(2);
    for (int i = 1; i <= StatusBarTopModel::kPanelCount; ++i) {
        if (i == StatusBarTopModel::PanelSpacer) {
            m_topPanels.append(nullptr);
            row->addStretch(1);
            continue;
        }
        auto* b = new StatusPanelButton(m_topRow);
        b->setObjectName(QStringLiteral("StatusBarTopPanel%1").arg(i));
        b->setCheckable(true);   // checked = inset
        b->setAutoRaise(false);
        b->setIconSize(QSize(kIcon, kIcon));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_model.statusBarTop().PanelClick(i);
            m_model.statusBarTop().Click();
            showTopPanel(i);
        });
        connect(b, &StatusPanelButton::doubleClicked, this, [this, i] {
            m_model.statusBarTop().DblClick();
            showTopPanel(i);
        });
        m_topPanels.append(b);
        row->addWidget(b);
    }
    m_topRow->adjustSize();
    m_topBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_topBar->setMinimumSize(1, m_topRow->sizeHint().height());
    m_topBar->installEventFilter(this);
    m_topToolBar->addWidget(m_topBar);
    for (int i = 1; i <= StatusBarTopModel::kPanelCount; ++i)
        showTopPanel(i);
    m_fullRowWidth = m_topRow->sizeHint().width();

    // StatusBar1: the offer's and module's texts; hidden in the design.
    m_bottomBar = new QStatusBar(this);
    m_bottomBar->setObjectName(QStringLiteral("StatusBar1"));
    m_bottomBar->setSizeGripEnabled(false);
    for (int i = 1; i <= StatusBar1Model::kPanelCount; ++i) {
        auto* l = new QLabel(m_bottomBar);
        l->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        l->setMargin(2);
        m_bottomPanels.append(l);
        m_bottomBar->addWidget(l);
        showBottomPanel(i);
    }
    m_bottomBar->installEventFilter(this);
    for (QLabel* l : m_bottomPanels)
        l->installEventFilter(this);
    setStatusBar(m_bottomBar);
    m_bottomBar->hide();
}

void Main_form::showTopPanel(int index)
{
    if (index < 1 || index > m_topPanels.size())
        return;
    StatusPanelButton* b = m_topPanels.at(index - 1);
    if (!b)
        return;
    const StatusBarTopModel::PanelState& p = m_model.statusBarTop().panel(index);
    const bool available = m_model.statusBarTop().isAvailable(index);
    b->setText(p.text);
    b->setEnabled(available);
    QString tip = p.toolTip;
    if (!available)
        tip = tip.isEmpty() ? notAvailableText() : tip + QStringLiteral(": ") + notAvailableText();
    b->setToolTip(tip);
    if (index == StatusBarTopModel::PanelUndo || index == StatusBarTopModel::PanelRedo)
        if (QAction* a = m_keyActions.value(index == StatusBarTopModel::PanelUndo ? QStringLiteral("Undo") : QStringLiteral("Redo")))
            a->setEnabled(available);
    const bool pictureOnly = p.text.trimmed().isEmpty() || (m_compactPanels && p.hasPicture);
    b->setToolButtonStyle(pictureOnly ? Qt::ToolButtonIconOnly
                          : p.hasPicture ? Qt::ToolButtonTextBesideIcon
                                         : Qt::ToolButtonTextOnly);
    // A panel shown by its picture alone names itself in its tip.
    if (pictureOnly && available && p.toolTip.isEmpty())
        b->setToolTip(p.text.trimmed());
    if (p.hasPicture)
        b->setIcon(panelPicture(index, p.picture));
    b->setChecked(p.bevel == BevelInset);
}

void Main_form::showBottomPanel(int index)
{
    if (index < 1 || index > m_bottomPanels.size())
        return;
    QLabel* l = m_bottomPanels.at(index - 1);
    const StatusBar1Model::PanelState& p = m_model.statusBar1().panel(index);
    l->setText(p.text);
    if (p.picture > 0 && index == 10)
        l->setPixmap(panelPicture(StatusBarTopModel::PanelDimensions, p.picture).pixmap(kIcon, kIcon));
    l->setFrameStyle(QFrame::Panel | (p.bevel == BevelInset ? QFrame::Sunken : QFrame::Raised));
}

bool Main_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_topBar && event->type() == QEvent::Resize) {
        const bool compact = m_topBar->width() < m_fullRowWidth;
        if (compact != m_compactPanels) {
            m_compactPanels = compact;
            refreshPanels();
            m_topRow->adjustSize();
        }
        m_topRow->setGeometry(0, 0, qMax(m_topBar->width(), m_topRow->sizeHint().width()), m_topBar->height());
    }
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == m_bottomBar || m_bottomPanels.contains(qobject_cast<QLabel*>(watched))))
        m_model.statusBar1().Click();
    return QMainWindow::eventFilter(watched, event);
}

void Main_form::closeEvent(QCloseEvent* event)
{
    // The shutdown runs once; only a cancelled question keeps the window.
    if (m_closeHandler) {
        std::function<bool()> handler = std::move(m_closeHandler);
        m_closeHandler = nullptr;
        if (!handler()) {
            m_closeHandler = std::move(handler);
            event->ignore();
            return;
        }
    }
    event->accept();
}

void Main_form::SetMenuCaptions()
{
    m_model.SetMenuCaptions();
}

void Main_form::LoadMainPlacement()
{
    // A hand-edited setting may hold any number: keep the pixels within
    // what a window can have, so the conversion cannot overflow.
    auto pixels = [](double twips) {
        const double limit = ui::pixelsToTwips(QWIDGETSIZE_MAX);
        return ui::twipsToPixels(qBound(-limit, twips, limit));
    };
    const MainPlacement p = m_model.LoadMainPlacement();
    setWindowState(Qt::WindowNoState);
    QRect wanted(pixels(p.left), pixels(p.top), qMax(1, pixels(p.width)), qMax(1, pixels(p.height)));
    // The screen the window will appear on; its work area leaves out panels and docks.
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The design size is a first start (or a window never sized by hand): a
    // small window at the top left cuts off the toolbar. It takes a good
    // share of the screen instead.
    const MainPlacement design;
    if (p.width == design.width && p.height == design.height && p.left == design.left && p.top == design.top)
        wanted = ui::firstWindowRect(available);
    // A stored place off the screen, or larger than it (another monitor,
    // another scale), comes back onto it.
    const QRect fitted = ui::fitToScreen(wanted, available);
    move(fitted.topLeft());
    resize(fitted.size());
}

void Main_form::SaveMainPlacement()
{
    MainPlacement p;
    p.left = ui::pixelsToTwips(x());
    p.top = ui::pixelsToTwips(y());
    p.width = ui::pixelsToTwips(width());
    p.height = ui::pixelsToTwips(height());
    p.windowState = isMinimized() ? WindowMinimized : isMaximized() ? WindowMaximized : WindowNormal;
    m_model.SaveMainPlacement(p);
}

void Main_form::SetMainMenuEnable()
{
    m_model.SetMainMenuEnable();
}

void Main_form::setMenuCommand(const QString& name, std::function<void()> handler)
{
    m_model.setMenuCommand(name, std::move(handler));
}

}  // namespace vx::shell

#include "Main_form.moc"

/*
 * Builds a catalogue editing window from an EditorDescriptor and keeps its widgets in step with an
 * EditorController. The constructor makes the boxes, panels, sketches and buttons, loads the
 * record and shows it. Commands pass through run(), which collects the boxes into the controller,
 * carries out the action and refreshes the widgets from the controller. m_boxes, m_labels,
 * m_suffixes and the controller's boxes share the descriptor's field index, so their order must
 * agree. While refresh() writes to widgets, m_refreshing keeps their change signals from being
 * taken for user input.
 */
#include "catalogue/catalogue_editor_window.h"

#include "catalogue/profile_editors.h"
#include "catalogue/profile_sketch.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QStyle>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::catalogue {

namespace {

// Asks for all of its boxes where there is room, never scrolls sideways.
class BoxesScroll : public QScrollArea {
public:
    explicit BoxesScroll(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // QScrollArea limits its own size hint to a modest size, so the content's hint is returned
    // directly.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        const QSize least = QScrollArea::minimumSizeHint();
        if (!widget())
            return least;
        // The horizontal bar is off, so a narrower area would cut the boxes off with no way to
        // reach them. Room for the vertical bar is included in case it appears; the height may
        // shrink because that direction scrolls.
        return QSize(widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(), least.height());
    }
};

}  // namespace

CatalogueEditorWindow::CatalogueEditorWindow(std::unique_ptr<EditorController> controller, QWidget* parent)
    : QWidget(parent), m_c(std::move(controller))
{
    // Belongs to the controller and is captured by reference in the helper lambdas below, which
    // are used within this constructor. The handlers connected to signals go through m_c instead.
    const EditorDescriptor& d = m_c->descriptor();
    setObjectName(d.window);

    m_list = new QListView(this);
    m_list->setObjectName(d.grid ? QStringLiteral("DBGrid1") : QStringLiteral("DBList1"));
    m_list->setModel(&m_c->list());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(120);

    auto* form = new QFormLayout;
    // A panel's layout, made when a box or panel first names it; a tab
    // control gets all its pages at once, in their order.
    QMap<QString, QBoxLayout*> rows;
    // Returns the layout for a panel name, building the panel and, through place(), its parents on
    // first use. An empty or unknown name gives the main form. It has to be a std::function to
    // call itself, and a chain of parents must not lead back to its own start.
    std::function<QLayout*(const QString&)> layoutOf = [&](const QString& name) -> QLayout* {
        if (name.isEmpty())
            return form;
        if (m_panelForms.contains(name))
            return m_panelForms.value(name);
        if (rows.contains(name))
            return rows.value(name);
        const EditorPanel* p = nullptr;
        for (const EditorPanel& k : d.panels)
            if (k.name == name)
                p = &k;
        if (!p)
            return form;
        // Parents are either forms or horizontal rows. In a form the widget is added as a row of
        // its own across both columns.
        auto place = [&](QWidget* w, const QString& parentName) {
            QLayout* l = layoutOf(parentName);
            if (auto* f = qobject_cast<QFormLayout*>(l))
                f->addRow(w);
            else
                l->addWidget(w);
        };
        // The control goes where the page asked for first says its parent is. All sibling pages
        // are entered in m_panelForms here, so asking for them later finds the page instead of
        // making a second control.
        if (!p->tabs.isEmpty()) {
            auto* tabs = new QTabWidget(this);
            tabs->setObjectName(p->tabs);
            m_tabs.insert(p->tabs, tabs);
            place(tabs, p->parent);
            for (const EditorPanel& k : d.panels) {
                if (k.tabs != p->tabs)
                    continue;
                auto* page = new QWidget(tabs);
                page->setObjectName(k.name);
                tabs->addTab(page, k.design);
                m_panels.insert(k.name, page);
                m_panelForms.insert(k.name, new QFormLayout(page));
            }
            return m_panelForms.value(name);
        }
        auto* frame = new QGroupBox(p->design, this);
        frame->setObjectName(p->name);
        frame->setFlat(!p->border || p->row);
        // The style names this one box by its object name, so framed group boxes nested inside it
        // keep their borders.
        if (!p->border || p->row)
            frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: none; margin-top: 0; }").arg(p->name));
        m_panels.insert(name, frame);
        place(frame, p->parent);
        if (p->row) {
            auto* row = new QHBoxLayout(frame);
            row->setContentsMargins(0, 0, 0, 0);
            rows.insert(name, row);
            return row;
        }
        auto* f = new QFormLayout(frame);
        m_panelForms.insert(name, f);
        return f;
    };

    // Widgets are created in descriptor order and placed afterwards. An entry is added to all
    // three lists for every field, a null one where there is no label or suffix, so that one index
    // fits them all.
    for (int i = 0; i < d.fields.size(); ++i) {
        const EditorField& f = d.fields.at(i);
        QWidget* w = nullptr;
        if (f.kind == FieldKind::Flag) {
            auto* b = new QCheckBox(this);
            // toggled also fires when refresh() sets the tick. Collecting at that moment would
            // copy widgets not yet refreshed over the controller's new values.
            connect(b, &QCheckBox::toggled, this, [this] {
                if (m_refreshing)
                    return;
                collect();
                showUnitLine();
                showState();
            });
            w = b;
        } else if (f.colour) {
            // A swatch: its background is the colour the next Save writes.
            auto* b = new QToolButton(this);
            b->setMinimumSize(48, 24);
            // collect() does not read swatches, so the colour held by the controller is left as it
            // is when the other boxes are collected.
            connect(b, &QToolButton::clicked, this,
                    [this, column = f.column] { run([this, column] { m_c->chooseColour(column); }); });
            w = b;
        } else if (!f.choices.isEmpty() || !f.lookupTable.isEmpty()) {
            auto* b = new QComboBox(this);
            // A fixed list (units, saws, ports) is chosen from, never typed;
            // the lists of catalogue tables also take a typed id.
            b->setEditable(f.choices.isEmpty());
            connect(b, &QComboBox::currentTextChanged, this, [this, name = f.box] {
                if (m_refreshing)
                    return;
                collect();
                // The hook may change other boxes in the controller, so the widgets are refreshed
                // from it. Without a hook they already show what was collected.
                if (m_c->boxChanged) {
                    m_c->boxChanged(*m_c, name);
                    refresh();
                }
                showUnitLine();
                showState();
            });
            w = b;
        } else if (f.multiLine) {
            auto* b = new QPlainTextEdit(this);
            b->setMaximumHeight(60);
            if (f.maxLength > 0)
                vx::ui::setTypingLimit(b, f.maxLength);
            connect(b, &QPlainTextEdit::textChanged, this, [this] { if (!m_refreshing) collect(); });
            w = b;
        } else {
            auto* b = new QLineEdit(this);
            vx::ui::setTypingLimit(b, f.maxLength);
            // The help file is chosen with its dialog, not typed.
            b->setReadOnly(f.column == u"PDF_Help_File");
            // textEdited fires for the user's typing and not for text set by the program, so
            // unlike the other boxes this one needs no m_refreshing test.
            connect(b, &QLineEdit::textEdited, this, [this] { collect(); });
            w = b;
        }
        w->setObjectName(f.box);
        QLabel* label = nullptr;
        // A field without any caption is labelled with its column name, or its box name if it has
        // no column, unless the descriptor uses its own labels. A check box with a caption but no
        // labelName gets no label, because setFormLanguage writes the caption on the box itself.
        if (!d.ownLabels && f.label.isEmpty() && f.labelText == 0) {
            label = new QLabel(f.column.isEmpty() ? f.box : f.column, this);
            label->setObjectName(f.box + QStringLiteral("_label"));
        } else if ((f.kind != FieldKind::Flag || !f.labelName.isEmpty()) && (!f.label.isEmpty() || f.labelText != 0)) {
            label = new QLabel(f.label, this);
            label->setObjectName(f.labelName.isEmpty() ? f.box + QStringLiteral("_label") : f.labelName);
        }
        QLabel* suffix = nullptr;
        if (!f.suffix.isEmpty() || f.suffixText != 0) {
            suffix = new QLabel(f.suffix, this);
            suffix->setObjectName(f.suffixName.isEmpty() ? f.box + QStringLiteral("_unit") : f.suffixName);
        }
        m_boxes << w;
        m_labels << label;
        m_suffixes << suffix;
        if (f.hidden) {
            // Loaded and saved with the row, never shown.
            for (QWidget* part : {w, static_cast<QWidget*>(label), static_cast<QWidget*>(suffix)})
                if (part)
                    part->hide();
        }
    }
    // Lets the loop over all fields run after the explicit placement without adding a box twice.
    QList<bool> placed(d.fields.size(), false);
    auto placeField = [&](int i) {
        const EditorField& f = d.fields.at(i);
        if (placed.at(i) || f.hidden)
            return;
        placed[i] = true;
        QWidget* w = m_boxes.at(i);
        QLabel* label = qobject_cast<QLabel*>(m_labels.at(i));
        QWidget* shown = w;
        // Box and unit share a small container so that they take one row of the form; the stretch
        // gives the spare width to the box.
        if (QLabel* suffix = m_suffixes.at(i)) {
            auto* line = new QWidget(this);
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            h->addWidget(suffix);
            shown = line;
        }
        QLayout* l = layoutOf(f.panel);
        if (auto* fl = qobject_cast<QFormLayout*>(l)) {
            if (label)
                fl->addRow(label, shown);
            else
                fl->addRow(shown);
        } else {
            if (label)
                l->addWidget(label);
            l->addWidget(shown);
        }
    };
    // A name that is no field is taken as a panel and made at this point, so the list also decides
    // where panels stand among the boxes. Fields it leaves out follow in descriptor order.
    for (const QString& name : d.placement) {
        const int i = d.fieldIndex(name);
        if (i >= 0)
            placeField(i);
        else
            layoutOf(name);
    }
    for (int i = 0; i < d.fields.size(); ++i)
        placeField(i);
    // Panels no box names (a sketch page) are made all the same.
    for (const EditorPanel& p : d.panels)
        layoutOf(p.name);
    // A name without a sketch kind is skipped. The index also pairs a sketch with its panel, and
    // one with no panel listed goes to the main form.
    for (int i = 0; i < d.sketches.size(); ++i) {
        SketchKind kind;
        if (!sketchKindOf(d.sketches.at(i), &kind))
            continue;
        auto* view = new ProfileSketchView(kind, this);
        view->setObjectName(QStringLiteral("Image_") + d.sketches.at(i));
        QLayout* l = layoutOf(d.sketchPanels.value(i));
        // Inserted as the first row, above boxes placed earlier. Of two sketches on the same form,
        // the later one therefore ends up on top.
        if (auto* fl = qobject_cast<QFormLayout*>(l))
            fl->insertRow(0, view);
        else
            l->addWidget(view);
        m_sketches << view;
    }

    if (d.changeIdBox) {
        // The report ids of the shown row, beside its colour prices.
        m_changeId = new QPlainTextEdit(this);
        m_changeId->setObjectName(QStringLiteral("TextChangeID"));
        m_changeId->setReadOnly(true);
        m_changeId->setMaximumHeight(80);
        const int colour = d.fieldIndex(QStringLiteral("Color"));
        // Goes to the panel of the Color field, or to the main form if the descriptor has no such
        // field.
        QLayout* l = layoutOf(colour >= 0 ? d.fields.at(colour).panel : QString());
        if (auto* fl = qobject_cast<QFormLayout*>(l))
            fl->addRow(m_changeId);
        else
            l->addWidget(m_changeId);
    }

    // Object names matter beyond styling: setFormLanguage finds the buttons by them to set
    // captions and tool tips.
    auto button = [this](const QString& name, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        return b;
    };
    m_new = button(QStringLiteral("Command_new"), QStyle::SP_FileIcon);
    m_save = button(QStringLiteral("Command_Save"), QStyle::SP_DialogSaveButton);
    m_mark = button(QStringLiteral("Check1"), QStyle::SP_TrashIcon);
    m_mark->setCheckable(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_save);
    buttons->addWidget(m_mark);
    if (d.importCode != 0) {
        m_import = button(d.importButton.isEmpty() ? QStringLiteral("Comimport2") : d.importButton,
                          QStyle::SP_DialogOpenButton);
        buttons->addWidget(m_import);
        connect(m_import, &QToolButton::clicked, this, [this] { run([this] { m_c->importClick(); }); });
    }
    if (d.fieldIndex(QStringLiteral("PDF_Help_File")) >= 0) {
        m_comOpen = button(QStringLiteral("ComOpen"), QStyle::SP_DirOpenIcon);
        m_comOpen->setText(QStringLiteral("..."));
        m_comOpen->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_help = button(QStringLiteral("Command1(0)"), QStyle::SP_DialogHelpButton);
        buttons->addWidget(m_help);
        // The file button sits beside the help-file box.
        if (QWidget* helpBox = boxWidget(QStringLiteral("PDF_Help_File")); helpBox && helpBox->parentWidget()) {
            // A form panel takes the button as a further row. If the box stands in a horizontal
            // row panel, the cast fails and the button joins the command buttons.
            if (auto* fl = qobject_cast<QFormLayout*>(layoutOf(d.fields.at(d.fieldIndex(QStringLiteral("PDF_Help_File"))).panel)))
                fl->addRow(m_comOpen);
            else
                buttons->addWidget(m_comOpen);
        }
        connect(m_comOpen, &QToolButton::clicked, this, [this] { run([this] { ComOpen_Click(*m_c, m_c->descriptor().helpDialogText); }); });
        connect(m_help, &QToolButton::clicked, this, [this] { run([this] { showHelpPicture(*m_c); }); });
    }
    buttons->addStretch();

    // The boxes scroll on their own where the window is lower than they
    // are, so that the list beside them keeps the window's height. Made
    // inside the window first, so the boxes keep the window's Tab order.
    auto* scroll = new BoxesScroll(this);
    scroll->setObjectName(QStringLiteral("BoxesScroll"));
    auto* boxes = new QWidget;
    scroll->setWidget(boxes);
    auto* right = new QVBoxLayout(boxes);
    right->setContentsMargins(0, 0, 0, 0);
    // Kept so that addBelow() can add layouts under the buttons, inside the scrolled area.
    m_right = right;
    // The widgets were created as children of the window. Adding the form here moves them under
    // the scrolled widget, where findChild still reaches them because it searches all levels.
    right->addLayout(form);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(m_list);
    top->addWidget(scroll, 1);
    ui::scrollToFocus(scroll);

    connect(m_new, &QToolButton::clicked, this, [this] { run([this] { m_c->Command_new_Click(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { m_c->Command_Save_Click(); }); });
    // clicked is used rather than toggled, because refresh() sets this button's state and
    // setChecked does not emit clicked.
    connect(m_mark, &QToolButton::clicked, this, [this] { run([this] { m_c->Check1_Click(); }); });
    connect(m_list, &QListView::doubleClicked, this, [this] {
        if (m_c->listDoubleClick)
            run([this] { m_c->listDoubleClick(*m_c); });
    });
    // Must come after setModel, which gives the view a new selection model. refresh() also moves
    // the current row, and the flag keeps that from picking the row again.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The row number is captured by value, so the action does not depend on the index
                // once the list has changed.
                if (!m_refreshing && current.isValid())
                    run([this, row = current.row()] { m_c->pick(row); });
            });
    // In a list window a click on the row already shown picks it again: the
    // boxes show it as stored. A grid picks only when its row changes, so a
    // click there keeps what is typed. A click that moved the row has picked
    // it above.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!m_refreshing && !m_c->descriptor().grid && index.isValid() && index.row() == m_rowAtPress)
            run([this, row = index.row()] { m_c->pick(row); });
    });

    // Texts are set before the record is loaded, yet showUnitLine already reads the controller's
    // boxes by index from there. The controller must therefore come with an entry per field before
    // Form_Load runs.
    setFormLanguage();
    m_c->Form_Load();
    refresh();
}

// Number 0 means that the control has no text of its own. A translation that is empty or just
// spaces also falls back to the design text, so a gap in the language table does not leave a
// control blank.
QString CatalogueEditorWindow::langOr(int n, const QString& design) const
{
    if (n == 0)
        return design;
    const QString t = m_c->text(n);
    return t.trimmed().isEmpty() ? design : t;
}

void CatalogueEditorWindow::setFormLanguage()
{
    const EditorDescriptor& d = m_c->descriptor();
    const vx::common::ProgramState* st = m_c->services().state;
    if (st && !st->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }
    setWindowTitle(langOr(1, d.window).trimmed());
    for (int i = 0; i < d.fields.size(); ++i) {
        const EditorField& f = d.fields.at(i);
        // Follows the same rule as the constructor: the caption goes on the check box itself
        // unless a labelName puts it in a separate label.
        if (auto* b = qobject_cast<QCheckBox*>(m_boxes.at(i)); b && f.labelName.isEmpty())
            b->setText(langOr(f.labelText, f.label));
        else if (auto* l = qobject_cast<QLabel*>(m_labels.at(i)); l && (f.labelText != 0 || !f.label.isEmpty()))
            l->setText(langOr(f.labelText, f.label));
        if (QLabel* s = m_suffixes.at(i))
            s->setText(langOr(f.suffixText, f.suffix));
    }
    showUnitLine();  // the relation's unit labels are the record's
    for (const EditorPanel& p : d.panels) {
        QWidget* w = m_panels.value(p.name);
        if (!w)
            continue;
        const QString title = langOr(p.text, p.design);
        // A page's title belongs to its tab control, while a framed panel carries its own. For a
        // panel outside a tab control the lookup gives null and the second branch applies.
        if (QTabWidget* tabs = m_tabs.value(p.tabs))
            tabs->setTabText(tabs->indexOf(w), title);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(title);
    }
    for (const EditorControlText& t : d.controlTexts) {
        if (t.caption == 0)
            continue;
        // Searched by object name, so the texts also reach controls that are not fields, such as
        // the command buttons. The present text is the fallback, so a missing translation leaves
        // it unchanged.
        auto* w = findChild<QWidget*>(t.control);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(langOr(t.caption, b->text()));
            // A tool button shows just its icon by default, and the caption set above would stay
            // invisible.
            if (auto* tb = qobject_cast<QToolButton*>(b))
                tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(langOr(t.caption, l->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(langOr(t.caption, g->title()));
        }
    }
    // ClearToolTips when they are off: every control, also the fixed ones.
    const bool tips = st && st->ShowTooltips;
    const QList<QWidget*> all = findChildren<QWidget*>();
    // Cleared even when tips are on, so that a tip from an earlier call does not survive. Tips are
    // then written in rising priority: label caption, field tip, control text.
    for (QWidget* w : all)
        w->setToolTip(QString());
    if (!tips)
        return;
    // A check box whose caption stands in a label beside it has that caption
    // as its tip, unless it has a tip of its own (below).
    for (int i = 0; i < d.fields.size(); ++i) {
        auto* b = qobject_cast<QCheckBox*>(m_boxes.at(i));
        auto* l = qobject_cast<QLabel*>(m_labels.at(i));
        if (b && l && b->text().isEmpty())
            b->setToolTip(l->text());
    }
    for (int i = 0; i < d.fields.size(); ++i) {
        const EditorField& f = d.fields.at(i);
        const QString tip = f.toolTipText ? m_c->text(f.toolTipText) : f.toolTip;
        // An empty tip is not written to a check box, since that would wipe out the caption tip
        // given just above.
        if (!tip.isEmpty() || !qobject_cast<QCheckBox*>(m_boxes.at(i)))
            m_boxes.at(i)->setToolTip(tip);
    }
    for (const EditorControlText& t : d.controlTexts) {
        if (t.toolTipText == 0 && t.toolTip.isEmpty())
            continue;
        if (auto* w = findChild<QWidget*>(t.control))
            w->setToolTip(t.toolTipText ? m_c->text(t.toolTipText) : t.toolTip);
    }
}

// Null both for an unknown box name and for a field that has no label, so callers have to test the
// result.
QLabel* CatalogueEditorWindow::labelOf(const QString& box) const
{
    const int i = m_c->descriptor().fieldIndex(box);
    return i < 0 ? nullptr : qobject_cast<QLabel*>(m_labels.at(i));
}

QLabel* CatalogueEditorWindow::suffixOf(const QString& box) const
{
    const int i = m_c->descriptor().fieldIndex(box);
    return i < 0 ? nullptr : m_suffixes.at(i);
}

CatalogueEditorWindow::~CatalogueEditorWindow() = default;

// Null when the descriptor has no field of this name.
QWidget* CatalogueEditorWindow::boxWidget(const QString& name) const
{
    const int i = m_c->descriptor().fieldIndex(name);
    return i < 0 ? nullptr : m_boxes.at(i);
}

void CatalogueEditorWindow::addBelow(QLayout* layout) { m_right->addLayout(layout); }

// Copies what the widgets show into the controller, with check boxes as "1" or "0". It must run
// before anything that reads the controller's boxes, such as showUnitLine or a command. Swatches
// match none of the casts and keep their stored value.
void CatalogueEditorWindow::collect()
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        QWidget* w = m_boxes.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            m_c->boxes[i] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            m_c->boxes[i] = c->currentText();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            m_c->boxes[i] = vx::ui::plainText(t);
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            m_c->boxes[i] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    // Redrawn on each collect, so the sketches follow the dimensions while they are being typed.
    showSketches();
}

void CatalogueEditorWindow::showSketches()
{
    if (m_sketches.isEmpty())
        return;
    // A box that holds no number is drawn as 0, as Save would store it.
    const double in = vx::common::ValNum(m_c->box(QStringLiteral("Dim_in")));
    const double out = vx::common::ValNum(m_c->box(QStringLiteral("Dim_out")));
    for (ProfileSketchView* v : std::as_const(m_sketches))
        v->setDimensions(in, out);
}

bool CatalogueEditorWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The filter sees the press before the view moves the current row. If row 2 is current,
    // pressing row 2 stores 2 and the click picks it again. Pressing row 5 also stores 2, so the
    // click on 5 is ignored and the row change alone does the picking.
    if (watched == m_list->viewport() && e->type() == QEvent::MouseButtonPress)
        m_rowAtPress = m_list->currentIndex().row();
    return QWidget::eventFilter(watched, e);
}

// The order matters: collecting first lets the action see what is typed, and refreshing last shows
// what it changed. Without the first step the refresh would put old values back over the user's
// input.
void CatalogueEditorWindow::run(const std::function<void()>& action)
{
    collect();
    action();
    refresh();
}

// Decides from the controller's boxes, not the widgets, which fields about units are visible, so
// collect() has to come first after an edit. A descriptor without a val_kod_m or Relation field is
// left alone.
void CatalogueEditorWindow::showUnitLine()
{
    const EditorDescriptor& d = m_c->descriptor();
    // Box, label and unit are switched together. An index of -1 is accepted, so fields a
    // descriptor lacks need no test at the call.
    auto show = [this](int i, bool visible) {
        if (i < 0)
            return;
        m_boxes.at(i)->setVisible(visible);
        if (m_labels.at(i))
            m_labels.at(i)->setVisible(visible);
        if (m_suffixes.at(i))
            m_suffixes.at(i)->setVisible(visible);
    };
    const int unit = d.fieldIndex(QStringLiteral("val_kod_m"));
    const int calc = d.fieldIndex(QStringLiteral("calc_kod_m"));
    const int relation = d.fieldIndex(QStringLiteral("Relation"));
    if (unit < 0 || relation < 0)
        return;
    // Without a calculation unit the relation is hidden for "m" or "M" and shown for any other
    // unit, such as "kg".
    if (calc < 0) {
        // A profile's relation (kg a metre) means something only for a price by weight.
        show(relation, m_c->boxes.at(unit).compare(u"m", Qt::CaseInsensitive) != 0);
        return;
    }
    // An accessory's relation converts between two different units, and
    // reads as price units per calculation unit; cutting and gaskets are
    // for what is counted in metres.
    show(relation, m_c->boxes.at(unit) != m_c->boxes.at(calc));
    if (QLabel* units = m_suffixes.at(relation))
        units->setText(m_c->boxes.at(unit) + QStringLiteral(" / ") + m_c->boxes.at(calc));
    const bool metres = m_c->boxes.at(calc) == u"m";
    const int cut = d.fieldIndex(QStringLiteral("Cut_Flag"));
    show(cut, metres);
    show(d.fieldIndex(QStringLiteral("gasket")), metres);
    // Needs both metres and a ticked Cut_Flag, whose box text is "1". Ticking that box reaches
    // this line through its toggled handler.
    show(d.fieldIndex(QStringLiteral("cuttingang")), metres && cut >= 0 && m_c->boxes.at(cut) == u"1");
}

void CatalogueEditorWindow::reloadStored()
{
    if (m_c->hasUnsavedEdits() || m_c->NewRecord)
        return;  // what is being typed stays as typed
    // The list is read again before the row is picked, so the boxes are filled from the renewed
    // data. A negative current row means that none is chosen, and just the refresh remains.
    m_c->requeryList();
    if (m_c->currentRow() >= 0)
        m_c->pick(m_c->currentRow());
    refresh();
}

void CatalogueEditorWindow::refresh()
{
    // Stays set until all widgets are written. A handler that ran in between would collect a mix
    // of old and new values into the controller.
    m_refreshing = true;
    for (int i = 0; i < m_boxes.size(); ++i) {
        QWidget* w = m_boxes.at(i);
        const QString& text = m_c->boxes.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            vx::ui::showWhole(e, text);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStringList items = m_c->lookups.value(i);
            // A stored value off a fixed list is listed while its row is
            // shown, so that it shows and goes back as stored.
            if (!c->isEditable() && !items.contains(text))
                items << text;
            QStringList shown;
            for (int k = 0; k < c->count(); ++k)
                shown << c->itemText(k);
            // The items are replaced just when they differ, so an unchanged list is not cleared
            // and filled again on each refresh.
            if (shown != items) {
                c->clear();
                c->addItems(items);
            }
            // An editable box can show text that is not in its list. A fixed one is set by index,
            // which is found because a missing value was added above.
            if (c->isEditable())
                c->setCurrentText(text);
            else
                c->setCurrentIndex(int(items.indexOf(text)));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            vx::ui::showPlain(t, text);
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setChecked(text == u"1");
        } else if (auto* swatch = qobject_cast<QToolButton*>(w)) {
            const int rgb = int(vx::common::ValNum(text));
            const QColor colour(vx::ui::rgbRed(rgb), vx::ui::rgbGreen(rgb), vx::ui::rgbBlue(rgb));
            swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
        }
    }
    m_mark->setChecked(m_c->mark);
    const int row = m_c->currentRow();
    // The controller's row may be negative or past the end of the list; the view then keeps its
    // current row.
    if (row >= 0 && row < m_c->list().rowCount())
        m_list->setCurrentIndex(m_c->list().index(row));
    showUnitLine();
    showSketches();
    showState();
    // Works on a copy because replace() changes the string in place, and the controller's text
    // keeps its line ends.
    if (m_changeId)
        m_changeId->setPlainText(QString(m_c->TextChangeID).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_refreshing = false;
    // A command's focus request is carried out once, so a later refresh (a
    // row picked with the arrow keys, a box ticked) leaves the keyboard where
    // the user put it. A refused box on a page not shown brings its page up,
    // so that the keyboard really goes back to it, its text selected.
    if (QWidget* f = m_c->focus.isEmpty() ? nullptr : findChild<QWidget*>(m_c->focus)) {
        for (QWidget* p = f; p && p != this; p = p->parentWidget()) {
            QWidget* stack = p->parentWidget();
            // A tab page sits in a stacked widget inside its QTabWidget, so the control is the
            // page's grandparent. The walk goes up to the window, which also opens the outer page
            // where tab controls are nested.
            if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr; tabs && tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
        }
        vx::ui::backToBox(f);
    }
    m_c->focus.clear();
}

// Saves through run(), so what is typed is collected first and the boxes are refreshed before the
// result of Command_Save_Click is returned.
bool CatalogueEditorWindow::applyEdits()
{
    bool stored = false;
    run([this, &stored] { stored = m_c->Command_Save_Click(); });
    return stored;
}

void CatalogueEditorWindow::closeEvent(QCloseEvent* e)
{
    // Closing never waits on the purge: a failure is reported and the window goes.
    m_c->Form_Unload();
    e->accept();
}

}  // namespace vx::catalogue

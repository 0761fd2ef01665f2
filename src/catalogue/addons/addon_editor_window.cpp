#include "catalogue/addons/addon_editor_window.h"

#include "common/program_state.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::catalogue {

Qt::BrushStyle fillBrushStyle(int fillType)
{
    switch (fillType) {
    case 1: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;  // falling to the right
    case 5: return Qt::BDiagPattern;  // rising to the right
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

QPixmap fillPicture(int fillType)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::white);
    QPainter p(&pm);
    if (fillType > 1)
        p.fillRect(pm.rect(), QBrush(Qt::black, fillBrushStyle(fillType)));
    p.setPen(Qt::black);
    p.drawRect(0, 0, 19, 19);
    return pm;
}

QColor colourOfValue(int64_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int64_t valueOfColour(const QColor& c) { return int64_t(c.red()) + 256 * int64_t(c.green()) + 65536 * int64_t(c.blue()); }

namespace {

// The language numbers of the window's captions: blinds and nets, glass packs, sills.
struct TextNumbers {
    int scrap, showAs, width, frame5, labour, mont, profit, tax, heatGlass, heatSpacer;
};

TextNumbers textNumbers(AddonTable t)
{
    switch (t) {
    case AddonTable::GlPacked: return {3, 0, 6, 29, 32, 30, 33, 34, 27, 28};
    case AddonTable::Sill: return {0, 34, 6, 33, 28, 29, 30, 31, 0, 0};
    default: return {3, 0, 6, 32, 35, 33, 36, 37, 0, 0};
    }
}

QString colourStyle(const QColor& c)
{
    return QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name());
}

}  // namespace

AddonEditorWindow::AddonEditorWindow(std::unique_ptr<AddonEditor> editor, QWidget* parent)
    : QWidget(parent), m_e(std::move(editor))
{
    setObjectName(m_e->config().window);
    if (!m_e->chooseColour) {
        // A local chooser until the shared dialogs ask for colours.
        m_e->chooseColour = [this](int64_t start) -> std::optional<int64_t> {
            const QColor c = QColorDialog::getColor(colourOfValue(start), this);
            if (!c.isValid())
                return std::nullopt;
            return valueOfColour(c);
        };
    }
    build();
    SetFormLanguage();
    controller().Form_Load();
    refresh();
}

AddonEditorWindow::~AddonEditorWindow() = default;

template <class W>
W* AddonEditorWindow::add(const QString& name, W* w)
{
    w->setObjectName(name);
    m_controls.insert(name, w);
    return w;
}

QLabel* AddonEditorWindow::label(const QString& name, int text, const QString& design)
{
    auto* l = add(name, new QLabel(design, this));
    l->setProperty("langText", text);
    return l;
}

void AddonEditorWindow::build()
{
    const AddonConfig& cfg = m_e->config();
    const AddonTable t = cfg.table;
    const bool sill = t == AddonTable::Sill;
    const bool glass = t == AddonTable::GlPacked;
    const TextNumbers n = textNumbers(t);
    // Text boxes and lists in the former window's colours.
    const QString boxStyle = QStringLiteral("QLineEdit, QPlainTextEdit { background-color: rgb(182, 201, 194); }"
                                            " QLineEdit:disabled { color: rgb(96, 96, 96); }");
    const QString listStyle = QStringLiteral("background-color: rgb(174, 181, 187);");

    auto line = [&](const char* name, int maxLength = 0, bool number = false) {
        auto* e = add(QString::fromLatin1(name), new QLineEdit(this));
        vx::ui::setTypingLimit(e, maxLength);
        if (number)
            e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(boxStyle);
        connect(e, &QLineEdit::textEdited, this, [this] { collect(); });
        return e;
    };
    auto list = [&](const char* name) {
        auto* c = add(QString::fromLatin1(name), new QComboBox(this));
        c->setStyleSheet(listStyle);
        return c;
    };
    auto check = [&](const char* name, const QString& design) {
        auto* b = add(QString::fromLatin1(name), new QCheckBox(design, this));
        return b;
    };

    auto* grid = new QGridLayout;
    int row = 0;
    auto put = [&](QLabel* l, QWidget* w, QWidget* unit = nullptr) {
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    put(label(QStringLiteral("Label1(1)"), 2, QStringLiteral("Id")), line("Text(0)", 15));
    m_controls.value(QStringLiteral("Text(0)"))->setToolTip(QStringLiteral("Id"));
    put(label(QStringLiteral("Label3"), 4, QStringLiteral("Name")), line("Text17", 50));
    {
        auto* priceRow = new QWidget(this);
        auto* h = new QHBoxLayout(priceRow);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(line("Text(3)", 0, true));
        h->addWidget(label(QStringLiteral("Label8"), 0, sill ? QStringLiteral("/m") : QStringLiteral("/m²")));
        auto* money = list("DBCombo1");
        money->setEditable(true);
        connect(money, &QComboBox::currentTextChanged, this, [this] { if (!m_refreshing) collect(); });
        h->addWidget(money);
        put(label(QStringLiteral("Label4"), 5, sill ? QStringLiteral("Materials") : QStringLiteral("Price")), priceRow);
    }
    if (!sill)
        put(label(QStringLiteral("Label2"), n.scrap, QStringLiteral("Scrap")), line("ScrapTxt", 0, true),
            label(QStringLiteral("Label7"), 0, QStringLiteral("%")));
    {
        QLabel* l = label(QStringLiteral("Label6"), n.width, QStringLiteral("Width (GW)"));
        QLineEdit* e = line("GWidth", 0, true);
        QLabel* u = label(QStringLiteral("Label5"), 0, QStringLiteral("mm"));
        put(l, e, u);
        // Out of view except in the glass-pack window.
        l->setVisible(glass);
        e->setVisible(glass);
        u->setVisible(glass);
    }
    if (sill) {
        put(label(QStringLiteral("Label15"), n.width, QString()), line("TextSillwidth", 0, true),
            label(QStringLiteral("Label14"), 0, QStringLiteral("mm")));
        auto* show = list("ExtenderShowAs");
        connect(show, &QComboBox::activated, this, [this](int i) {
            run([this, i] { m_e->setBox(QStringLiteral("ExtenderShowAs"), QString::number(i)); });
        });
        put(label(QStringLiteral("Label2"), n.showAs, QStringLiteral("Show as")), show);
    } else {
        auto* fill = list("ImageComboFill");
        connect(fill, &QComboBox::activated, this, [this, fill](int i) {
            run([this, fill, i] { m_e->chooseFill(fill->itemData(i).toInt()); });
        });
        auto* colour = add(QStringLiteral("ColorBox"), new QToolButton(this));
        colour->setFixedSize(40, 22);
        connect(colour, &QToolButton::clicked, this, [this] { run([this] { m_e->ColorBox_Click(); }); });
        auto* fillRow = new QWidget(this);
        auto* h = new QHBoxLayout(fillRow);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(fill);
        h->addWidget(colour);
        h->addStretch();
        QLabel* l = label(QStringLiteral("Label10"), 18, QStringLiteral("Fill:"));
        put(l, fillRow);
        l->setVisible(cfg.fillShown);
        fillRow->setVisible(cfg.fillShown);
    }
    if (glass) {
        put(label(QStringLiteral("Label13"), n.heatGlass, QStringLiteral("Koeficient na toplopreminavane na stykloto")),
            line("KoefGlass", 0, true), label(QStringLiteral("Label15"), 0, QStringLiteral("W/m2K")));
        put(label(QStringLiteral("Label14"), n.heatSpacer, QStringLiteral("Koeficient na toplopreminavane na distancionera")),
            line("KoefGlasHolder", 0, true), label(QStringLiteral("Label16"), 0, QStringLiteral("W/m2K")));
    } else {
        // Corrections of blinds and nets; the sill's price numbers lie out of view.
        const bool shown = !sill;
        const char* boxes[] = {"TextCrcU", "TextCrcB", "TextCrcL", "TextCrcR"};
        const char* sillBoxes[] = {"TextPriceLabor", "TextPriceMontage", "TextPriceProfit", "TextPriceVat"};
        const char* labels[] = {"LabelCrcU", "LabelCrcB", "LabelCrcL", "LabelCrcR"};
        const char* designs[] = {"Up +", "Bottom +", "Left +", "Right +"};
        QLabel* head = label(QStringLiteral("Label13"), 27, QStringLiteral("Corrections:"));
        grid->addWidget(head, row++, 0, 1, 3);
        head->setVisible(shown);
        for (int i = 0; i < 4; ++i) {
            QLabel* l = label(QString::fromLatin1(labels[i]), 28 + i, QString::fromLatin1(designs[i]));
            QLineEdit* e = line(shown ? boxes[i] : sillBoxes[i], 0, true);
            QLabel* u = label(QStringLiteral("Label%1").arg(17 + i), 0, QStringLiteral("mm"));
            put(l, e, u);
            l->setVisible(shown);
            e->setVisible(shown);
            u->setVisible(shown);
        }
    }
    {
        auto* use = list("Use_price");
        connect(use, &QComboBox::activated, this, [this](int i) { run([this, i] { m_e->Use_price_Click(i); }); });
        put(label(QStringLiteral("Label_Price"), 22, QString::fromUtf8("Формиране на цената:")), use);
        auto* sprav = check("Sprav_price", QString::fromUtf8("Вклчване на аксесоарите в складoвите документи"));
        sprav->setProperty("langText", 23);
        connect(sprav, &QCheckBox::clicked, this, [this] { collect(); });
        grid->addWidget(sprav, row++, 0, 1, 3);
        auto* small = check("CheckSmalGlFlag", QStringLiteral("calculate small glasses price as one with area:"));
        small->setProperty("langText", 26);
        connect(small, &QCheckBox::clicked, this, [this](bool on) { run([this, on] { m_e->CheckSmalGlFlag_Click(on); }); });
        auto* area = line("TextSmalGlass", 0, true);
        auto* unit = label(QStringLiteral("Label11"), 0, QStringLiteral("m²"));
        grid->addWidget(small, row, 0);
        grid->addWidget(area, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
        small->setVisible(cfg.smallAreaShown);
        area->setVisible(cfg.smallAreaShown);
        unit->setVisible(cfg.smallAreaShown);
    }
    auto* accessories = add(QStringLiteral("Attrib_Text"), new QPlainTextEdit(this));
    accessories->setLineWrapMode(QPlainTextEdit::NoWrap);
    accessories->setStyleSheet(boxStyle);
    accessories->setMaximumHeight(90);
    connect(accessories, &QPlainTextEdit::textChanged, this, [this] { if (!m_refreshing) collect(); });
    grid->addWidget(accessories, row++, 0, 1, 3);

    // The own-formula panel: its check box on the caption line.
    m_frame5 = add(QStringLiteral("Frame5"), new QGroupBox(this));
    m_frame5->setProperty("langText", n.frame5);
    // The frame's caption names it; the check box carries no text of its own.
    auto* own = check("CheckOwnFormula", QString());
    connect(own, &QCheckBox::clicked, this, [this](bool on) { run([this, on] { m_e->CheckOwnFormula_Click(on); }); });
    // Outside the frame's layout, over the blanks that open its caption.
    own->setParent(m_frame5);
    m_panel = new QWidget(m_frame5);
    auto* fv = new QVBoxLayout(m_frame5);
    fv->addWidget(m_panel);
    auto* pg = new QGridLayout(m_panel);
    pg->setContentsMargins(0, 0, 0, 0);
    const QString labourBox = cfg.labour, montBox = cfg.mont;
    QLineEdit* labour = line(labourBox.toLatin1().constData());
    QLineEdit* mont = line(montBox.toLatin1().constData());
    QLineEdit* formula = line(cfg.profitFormula.toLatin1().constData());
    QLineEdit* profit = line(cfg.profit.toLatin1().constData(), 0, true);
    QLineEdit* tax = line(cfg.tax.toLatin1().constData(), 0, true);
    labour->setToolTip(cfg.formulaTip);
    mont->setToolTip(cfg.formulaTip);
    formula->setToolTip(cfg.profitFormulaTip);
    auto* o9 = add(QStringLiteral("Option9"), new QRadioButton(this));
    auto* o10 = add(QStringLiteral("Option10"), new QRadioButton(this));
    // Only the user's choice switches and empties the profit boxes.
    connect(o9, &QRadioButton::clicked, this, [this] { run([this] { m_e->Option9_Click(); }); });
    connect(o10, &QRadioButton::clicked, this, [this] { run([this] { m_e->Option10_Click(); }); });
    int pr = 0;
    pg->addWidget(label(QStringLiteral("Label37"), n.labour, QStringLiteral("labor cost:")), pr, 0);
    pg->addWidget(labour, pr++, 1, 1, 2);
    pg->addWidget(label(QStringLiteral("Label36"), n.mont, QStringLiteral("Montage")), pr, 0);
    pg->addWidget(mont, pr++, 1, 1, 2);
    pg->addWidget(label(QStringLiteral("Label35"), n.profit, QStringLiteral("Profit")), pr, 0);
    pg->addWidget(o9, pr, 1);
    pg->addWidget(formula, pr++, 2);
    pg->addWidget(o10, pr, 1);
    auto* profitRow = new QHBoxLayout;
    profitRow->addWidget(profit);
    profitRow->addWidget(label(QStringLiteral("Label33"), 0, QStringLiteral("%")));
    pg->addLayout(profitRow, pr++, 2);
    pg->addWidget(label(QStringLiteral("Label34"), n.tax, QStringLiteral("Tax")), pr, 0);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(tax);
    taxRow->addWidget(label(QStringLiteral("Label32"), 0, QStringLiteral("%")));
    pg->addLayout(taxRow, pr++, 1, 1, 2);
    grid->addWidget(m_frame5, row++, 0, 1, 3);

    auto* comment = add(QStringLiteral("Text(1)"), new QPlainTextEdit(this));
    comment->setStyleSheet(boxStyle);
    // Its limit holds while typing, as on the one-line boxes, not only at Save.
    {
        const EditorDescriptor& d = controller().descriptor();
        vx::ui::setTypingLimit(comment, d.fields.at(d.fieldIndex(QStringLiteral("Text(1)"))).maxLength);
    }
    comment->setMaximumHeight(50);
    connect(comment, &QPlainTextEdit::textChanged, this, [this] { if (!m_refreshing) collect(); });
    grid->addWidget(comment, row++, 0, 1, 3);

    // Picture buttons, as in the other catalogue windows: a caption would
    // stay in one language; the language texts come as their tool tips.
    auto button = [this](const char* name, QStyle::StandardPixmap picture) {
        auto* b = add(QString::fromLatin1(name), new QToolButton(this));
        b->setIcon(style()->standardIcon(picture));
        return b;
    };
    m_new = button("Command_new", QStyle::SP_FileIcon);
    m_save = button("Command_Save", QStyle::SP_DialogSaveButton);
    m_mark = button("Check1", QStyle::SP_TrashIcon);
    m_mark->setCheckable(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_save);
    buttons->addWidget(m_mark);
    if (cfg.importMode != 0) {
        m_import = button("Comimpirt2", QStyle::SP_DialogOpenButton);
        m_import->setToolTip(QStringLiteral("Import"));
        buttons->addWidget(m_import);
        connect(m_import, &QToolButton::clicked, this, [this] { run([this] { controller().importClick(); }); });
    }
    buttons->addStretch();
    connect(m_new, &QToolButton::clicked, this, [this] { run([this] { controller().Command_new_Click(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { controller().Command_Save_Click(); }); });
    connect(m_mark, &QToolButton::clicked, this, [this] { run([this] { controller().Check1_Click(); }); });

    m_list = add(QStringLiteral("DBGrid1"), new QListView(this));
    m_list->setModel(&controller().list());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(listStyle);
    m_list->setMinimumWidth(140);
    connect(m_list, &QListView::doubleClicked, this, [this] {
        run([this] {
            if (controller().listDoubleClick)
                controller().listDoubleClick(controller());
        });
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!m_refreshing && current.isValid())
            run([this, r = current.row()] { controller().pick(r); });
    });

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(buttons);
    left->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addWidget(m_list);
}

void AddonEditorWindow::SetFormLanguage()
{
    const EditorController& c = controller();
    setWindowTitle(c.text(1).trimmed().isEmpty() ? m_e->config().window : c.text(1));
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const int n = it.value()->property("langText").toInt();
        if (n <= 0)
            continue;
        if (auto* l = qobject_cast<QLabel*>(it.value()))
            l->setText(c.text(n));
        else if (auto* b = qobject_cast<QCheckBox*>(it.value()))
            b->setText(c.text(n));
        else if (auto* g = qobject_cast<QGroupBox*>(it.value()))
            g->setTitle(captionBlanks() + c.text(n));
    }
    auto* use = qobject_cast<QComboBox*>(control(QStringLiteral("Use_price")));
    use->clear();
    use->addItems({c.text(20), c.text(21)});
    if (auto* show = qobject_cast<QComboBox*>(control(QStringLiteral("ExtenderShowAs")))) {
        show->clear();
        show->addItems({c.text(36), c.text(35)});
    }
    if (auto* fill = qobject_cast<QComboBox*>(control(QStringLiteral("ImageComboFill")))) {
        fill->clear();
        for (int n : m_e->fillChoices())
            fill->addItem(QIcon(fillPicture(n)), QString::number(n), n);
    }
    const bool tips = c.services().state && c.services().state->ShowTooltips;
    if (!tips) {
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
        return;
    }
    const char* tipped[] = {"Command_new", "Check1", "Command_Save", "Attrib_Text", "Text(1)", "Text(3)", "DBGrid1", "ScrapTxt"};
    for (int i = 0; i < 8; ++i)
        if (QWidget* w = control(QString::fromLatin1(tipped[i])))
            w->setToolTip(c.text(7 + i));
}

QString AddonEditorWindow::captionBlanks() const
{
    // Wide enough for the own-formula check box in this font.
    const QFontMetrics fm(m_frame5->font());
    const int room = control(QStringLiteral("CheckOwnFormula"))->sizeHint().width() + fm.horizontalAdvance(u' ');
    return QString(qMax(5, (room + fm.horizontalAdvance(u' ') - 1) / fm.horizontalAdvance(u' ')), u' ');
}

void AddonEditorWindow::placeOwnFormulaBox()
{
    QStyleOptionGroupBox opt;
    opt.initFrom(m_frame5);
    opt.text = m_frame5->title();
    opt.textAlignment = m_frame5->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect caption = m_frame5->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, m_frame5);
    QWidget* own = control(QStringLiteral("CheckOwnFormula"));
    const QSize size = own->sizeHint();
    own->setGeometry(caption.left(), qMax(0, caption.center().y() - size.height() / 2), size.width(), size.height());
    own->raise();
}

void AddonEditorWindow::collect()
{
    EditorController& c = controller();
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (c.descriptor().fieldIndex(it.key()) < 0)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            c.setBox(it.key(), e->text());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(it.value()))
            c.setBox(it.key(), vx::ui::plainText(t));
        else if (auto* b = qobject_cast<QCheckBox*>(it.value()))
            c.setBox(it.key(), b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (auto* combo = qobject_cast<QComboBox*>(it.value()); combo && combo->isEditable())
            c.setBox(it.key(), combo->currentText());
    }
}

bool AddonEditorWindow::hasUnsavedEdits() const
{
    // The boxes reach the editor only with an action: take them first.
    const_cast<AddonEditorWindow*>(this)->collect();
    return m_e->controller().hasUnsavedEdits();
}

bool AddonEditorWindow::applyEdits()
{
    bool stored = false;
    run([this, &stored] { stored = controller().Command_Save_Click(); });
    return stored;
}

void AddonEditorWindow::run(const std::function<void()>& action)
{
    collect();
    action();
    refresh();
}

void AddonEditorWindow::refresh()
{
    m_refreshing = true;
    EditorController& c = controller();
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const int field = c.descriptor().fieldIndex(it.key());
        if (field < 0)
            continue;
        const QString text = c.boxes.at(field);
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            if (e->text() != text)
                vx::ui::showWhole(e, text);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(it.value())) {
            vx::ui::showPlain(t, text);
        } else if (auto* b = qobject_cast<QCheckBox*>(it.value())) {
            b->setChecked(text == u"1");
        } else if (auto* combo = qobject_cast<QComboBox*>(it.value())) {
            if (combo->isEditable()) {
                const QStringList items = c.lookups.value(field);
                QStringList shown;
                for (int k = 0; k < combo->count(); ++k)
                    shown << combo->itemText(k);
                if (shown != items) {
                    combo->clear();
                    combo->addItems(items);
                }
                combo->setCurrentText(text);
            } else if (it.key() == u"ImageComboFill") {
                // A stored fill the chooser lacks is listed as its number
                // while its row is shown, and only then; before any row is
                // shown nothing is chosen.
                const int n = text.toInt();
                const QList<int> choices = m_e->fillChoices();
                QList<int> wanted = choices;
                if (!text.isEmpty() && !choices.contains(n))
                    wanted << n;
                QList<int> listed;
                for (int k = 0; k < combo->count(); ++k)
                    listed << combo->itemData(k).toInt();
                if (listed != wanted) {
                    combo->clear();
                    for (int f : std::as_const(wanted))
                        combo->addItem(QIcon(fillPicture(f)), QString::number(f), f);
                }
                combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findData(n));
            } else {
                combo->setCurrentIndex(text.toInt() >= 0 && text.toInt() < combo->count() ? text.toInt() : -1);
            }
        } else if (auto* r = qobject_cast<QRadioButton*>(it.value())) {
            r->setChecked(text == u"1");
            if (auto* o10 = qobject_cast<QRadioButton*>(control(QStringLiteral("Option10"))))
                o10->setChecked(text != u"1");
        } else if (it.key() == u"ColorBox") {
            it.value()->setStyleSheet(colourStyle(colourOfValue(text.toLongLong())));
        }
    }
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        if (it.key() != u"Frame5")
            it.value()->setEnabled(m_e->enabled(it.key()));
    // Collapsed, only the frame's caption line with its check box shows.
    m_panel->setVisible(m_e->formulaExpanded());
    m_panel->setEnabled(m_e->formulaExpanded());
    m_mark->setChecked(c.mark);
    const int row = c.currentRow();
    if (row >= 0 && row < c.list().rowCount())
        m_list->setCurrentIndex(c.list().index(row));
    m_refreshing = false;
    placeOwnFormulaBox();
    adjustSize();
    // In the main window's area the frame carries the size: it follows the
    // formula panel, so that the buttons below stay in view (the content
    // sized alone would overflow a frame that is already large enough for
    // its minimum).
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->adjustSize();
    vx::ui::growToContents(this);
    // A command's focus request is carried out once: a later refresh (a row
    // picked with the arrow keys, a box ticked) leaves the focus where the user put it.
    if (QWidget* f = control(c.focus))
        f->setFocus();
    c.focus.clear();
}

void AddonEditorWindow::closeEvent(QCloseEvent* e)
{
    // The purge reports its own failure; the window closes in any case.
    controller().Form_Unload();
    e->accept();
}

}  // namespace vx::catalogue

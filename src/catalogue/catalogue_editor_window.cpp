#include "catalogue/catalogue_editor_window.h"

#include "catalogue/profile_editors.h"
#include "common/program_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::catalogue {

CatalogueEditorWindow::CatalogueEditorWindow(std::unique_ptr<EditorController> controller, QWidget* parent)
    : QWidget(parent), m_c(std::move(controller))
{
    const EditorDescriptor& d = m_c->descriptor();
    setObjectName(d.window);
    const QString caption = m_c->text(1);
    setWindowTitle(caption.trimmed().isEmpty() ? d.window : caption.trimmed());

    m_list = new QListView(this);
    m_list->setObjectName(d.grid ? QStringLiteral("DBGrid1") : QStringLiteral("DBList1"));
    m_list->setModel(&m_c->list());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(120);

    auto* form = new QFormLayout;
    for (int i = 0; i < d.fields.size(); ++i) {
        const EditorField& f = d.fields.at(i);
        QWidget* w = nullptr;
        if (f.kind == FieldKind::Flag) {
            auto* b = new QCheckBox(this);
            connect(b, &QCheckBox::toggled, this, [this] {
                if (m_refreshing)
                    return;
                collect();
                showUnitLine();
            });
            w = b;
        } else if (!f.choices.isEmpty() || !f.lookupTable.isEmpty()) {
            auto* b = new QComboBox(this);
            b->setEditable(true);
            connect(b, &QComboBox::currentTextChanged, this, [this, name = f.box] {
                if (m_refreshing)
                    return;
                collect();
                if (m_c->boxChanged) {
                    m_c->boxChanged(*m_c, name);
                    refresh();
                }
                showUnitLine();
            });
            w = b;
        } else if (f.multiLine) {
            auto* b = new QPlainTextEdit(this);
            b->setMaximumHeight(60);
            connect(b, &QPlainTextEdit::textChanged, this, [this] { if (!m_refreshing) collect(); });
            w = b;
        } else {
            auto* b = new QLineEdit(this);
            if (f.maxLength > 0)
                b->setMaxLength(f.maxLength);
            // The help file is chosen with its dialog, not typed.
            b->setReadOnly(f.column == u"PDF_Help_File");
            connect(b, &QLineEdit::textEdited, this, [this] { collect(); });
            w = b;
        }
        w->setObjectName(f.box);
        auto* label = new QLabel(f.column.isEmpty() ? f.box : f.column, this);
        form->addRow(label, w);
        m_boxes << w;
        m_labels << label;
    }

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        return b;
    };
    m_new = button(QStringLiteral("Command_new"), tr("New"));
    m_save = button(QStringLiteral("Command_Save"), tr("Save"));
    m_mark = button(QStringLiteral("Check1"), tr("Delete"));
    m_mark->setCheckable(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_save);
    buttons->addWidget(m_mark);
    if (d.importCode != 0) {
        m_import = button(QStringLiteral("Comimport2"), tr("Import"));
        buttons->addWidget(m_import);
        connect(m_import, &QToolButton::clicked, this, [this] { run([this] { m_c->importClick(); }); });
    }
    if (d.fieldIndex(QStringLiteral("PDF_Help_File")) >= 0) {
        m_comOpen = button(QStringLiteral("ComOpen"), QStringLiteral("..."));
        m_help = button(QStringLiteral("Command1(0)"), tr("Help"));
        buttons->addWidget(m_comOpen);
        buttons->addWidget(m_help);
        connect(m_comOpen, &QToolButton::clicked, this, [this] { run([this] { ComOpen_Click(*m_c, m_c->descriptor().helpDialogText); }); });
        connect(m_help, &QToolButton::clicked, this, [this] { run([this] { showHelpPicture(*m_c); }); });
    }
    buttons->addStretch();

    auto* right = new QVBoxLayout;
    m_right = right;
    right->addLayout(form);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(m_list);
    top->addLayout(right, 1);

    connect(m_new, &QToolButton::clicked, this, [this] { run([this] { m_c->Command_new_Click(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { m_c->Command_Save_Click(); }); });
    connect(m_mark, &QToolButton::clicked, this, [this] { run([this] { m_c->Check1_Click(); }); });
    connect(m_list, &QListView::doubleClicked, this, [this] {
        if (m_c->listDoubleClick)
            run([this] { m_c->listDoubleClick(*m_c); });
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_refreshing && current.isValid())
                    run([this, row = current.row()] { m_c->pick(row); });
            });

    m_c->Form_Load();
    refresh();
}

CatalogueEditorWindow::~CatalogueEditorWindow() = default;

QWidget* CatalogueEditorWindow::boxWidget(const QString& name) const
{
    const int i = m_c->descriptor().fieldIndex(name);
    return i < 0 ? nullptr : m_boxes.at(i);
}

void CatalogueEditorWindow::addBelow(QLayout* layout) { m_right->addLayout(layout); }

void CatalogueEditorWindow::collect()
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        QWidget* w = m_boxes.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            m_c->boxes[i] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            m_c->boxes[i] = c->currentText();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            m_c->boxes[i] = t->toPlainText();
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            m_c->boxes[i] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
}

void CatalogueEditorWindow::run(const std::function<void()>& action)
{
    collect();
    action();
    refresh();
}

void CatalogueEditorWindow::showUnitLine()
{
    const EditorDescriptor& d = m_c->descriptor();
    auto show = [this](int i, bool visible) {
        if (i < 0)
            return;
        m_boxes.at(i)->setVisible(visible);
        m_labels.at(i)->setVisible(visible);
    };
    const int unit = d.fieldIndex(QStringLiteral("val_kod_m"));
    const int calc = d.fieldIndex(QStringLiteral("calc_kod_m"));
    const int relation = d.fieldIndex(QStringLiteral("Relation"));
    if (unit < 0 || relation < 0)
        return;
    if (calc < 0) {
        // A profile's relation (kg a metre) means something only for a price by weight.
        show(relation, m_c->boxes.at(unit).compare(u"m", Qt::CaseInsensitive) != 0);
        return;
    }
    // An accessory's relation converts between two different units; cutting
    // and gaskets are for what is counted in metres.
    show(relation, m_c->boxes.at(unit) != m_c->boxes.at(calc));
    const bool metres = m_c->boxes.at(calc) == u"m";
    const int cut = d.fieldIndex(QStringLiteral("Cut_Flag"));
    show(cut, metres);
    show(d.fieldIndex(QStringLiteral("gasket")), metres);
    show(d.fieldIndex(QStringLiteral("cuttingang")), metres && cut >= 0 && m_c->boxes.at(cut) == u"1");
}

void CatalogueEditorWindow::refresh()
{
    m_refreshing = true;
    for (int i = 0; i < m_boxes.size(); ++i) {
        QWidget* w = m_boxes.at(i);
        const QString& text = m_c->boxes.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(text);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            const QStringList items = m_c->lookups.value(i);
            QStringList shown;
            for (int k = 0; k < c->count(); ++k)
                shown << c->itemText(k);
            if (shown != items) {
                c->clear();
                c->addItems(items);
            }
            c->setCurrentText(text);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            if (t->toPlainText() != text)
                t->setPlainText(text);
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setChecked(text == u"1");
        }
    }
    m_mark->setChecked(m_c->mark);
    const int row = m_c->currentRow();
    if (row >= 0 && row < m_c->list().rowCount())
        m_list->setCurrentIndex(m_c->list().index(row));
    showUnitLine();
    m_refreshing = false;
    if (QWidget* f = findChild<QWidget*>(m_c->focus))
        f->setFocus();
}

void CatalogueEditorWindow::closeEvent(QCloseEvent* e)
{
    // Closing never waits on the purge: a failure is reported and the window goes.
    m_c->Form_Unload();
    e->accept();
}

}  // namespace vx::catalogue

/*
 * Shows the standards as a list, the current one as a tree and the selected node in a value panel,
 * and sends edits back to the StandardsEditor that holds the data. A row change runs through
 * rowChanged, showTree and selectNode to nodeSelected, which asks panelFor what to show. Edits go
 * the other way: a handler finds the node by m_shownKey, lets a write function change it and
 * refreshes its label in the tree. m_filling is set while code fills the widgets, so that their
 * signals are not taken for edits. Tree items are tied to nodes by key through m_items, which must
 * be rebuilt whenever the tree widget is cleared.
 */
#include "standards/editor/Adm_Standart_form.h"

#include "platform/ui/stored_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace vx::standards::editor {

using namespace corrections;

namespace {

constexpr const char* kForm = "Adm_Standart_form";

// Positions are kept in twips, 15 to a pixel, and the division drops any rest: 2535 becomes 169.
int px(int twips) { return twips / 15; }

QRect tw(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

const char* const kEditColour = "background-color: rgb(182, 201, 194);";
const char* const kListColour = "background-color: rgb(174, 181, 187);";

}  // namespace

// ---------------------------------------------------------------- corner widget

CornerWidget::CornerWidget(QWidget* parent)
    : QWidget(parent)
{
    // An empty code counts as "0000", so the widget starts with four diagonals. The two 15s are a
    // border of one pixel in twips.
    m_lines = drawCornerCode(QString(), m_geometry, 15, 15);
}

void CornerWidget::setCode(const QString& code)
{
    m_code = code;
    // The present lines go in as the previous ones, so a digit outside 0 to 2 leaves that line's
    // start where it was.
    m_lines = drawCornerCode(code, m_geometry, 15, 15, m_lines);
    update();
}

void CornerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto& g = m_geometry;
    p.setPen(Qt::black);
    p.setBrush(QColor(128, 128, 128));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, hence
    // the 15 twips less: 1095 - 15 = 1080 gives 72, and 73 pixels are drawn.
    p.drawRect(tw(g.L1, g.T1, g.W1 - 15, g.H1 - 15));
    // The inner square is painted over the outer one, which leaves a grey frame, and the joint
    // lines go on top. The order matters.
    p.setBrush(palette().button());
    p.drawRect(tw(g.L0, g.T0, g.W0 - 15, g.H0 - 15));
    p.setPen(QPen(Qt::black, 2));
    for (const CornerLine& l : m_lines)
        p.drawLine(QPoint(px(l.start.x()), px(l.start.y())), QPoint(px(l.end.x()), px(l.end.y())));
}

void CornerWidget::mousePressEvent(QMouseEvent* e)
{
    // Goes back from pixels to twips, the unit cornerAt compares in.
    if (clicked)
        clicked(int(e->position().x() * 15), int(e->position().y() * 15));
}

// ---------------------------------------------------------------- window

Adm_Standart_form::Adm_Standart_form(StandardsWindowServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    // Without a label service the texts are built from their numbers. This must stand before the
    // editor is made, which receives the labels, and before the first call of text().
    if (!m_services.labels)
        m_services.labels = [](int n, const QString& s) { return withSuffix(QString::number(n), s); };
    // The catalog is dereferenced here, so the caller has to supply one.
    m_editor = std::make_unique<StandardsEditor>(*m_services.catalog, m_services.rights, m_services.labels,
                                                 m_services.hooks);
    setObjectName(QString::fromLatin1(kForm));
    // The size is fixed because the children are placed at absolute positions and no layout would
    // move them.
    setFixedSize(px(10080), px(5265));

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(tw(0, 0, 2535, 4830));
    DBGrid1->setColumnCount(1);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setStyleSheet(QString::fromLatin1(kListColour));

    auto button = [this](const char* name, int left, int width) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(tw(left, 4890, width, 360));
        return b;
    };
    Command_new = button("Command_new", 15, 375);
    Command_new->setText(QStringLiteral("+"));
    Save_Command = button("Save_Command", 390, 375);
    Save_Command->setText(QStringLiteral("S"));
    Del_Command = button("Del_Command", 765, 375);
    Del_Command->setText(QStringLiteral("X"));
    Command1 = button("Command1", 1140, 375);
    Command1->setText(QStringLiteral("P"));
    ComImport1 = button("ComImport1", 1515, 375);
    ComImport1->setText(QStringLiteral("I"));
    Update_Command = button("Update_Command", 1890, 645);
    Update_Command->setText(QStringLiteral("U"));

    TreeView2 = new QTreeWidget(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setGeometry(tw(2550, 0, 3930, 5235));
    TreeView2->setHeaderHidden(true);
    TreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses reach the tree itself but mouse presses reach its viewport, so eventFilter has
    // to watch both.
    TreeView2->installEventFilter(this);
    TreeView2->viewport()->installEventFilter(this);

    LabelUnshown = new QLabel(this);
    LabelUnshown->setObjectName(QStringLiteral("LabelUnshown"));
    // Covers the bottom strip of the tree's full height; showTree shortens the tree while this
    // label is visible.
    LabelUnshown->setGeometry(tw(2550, 4815, 3930, 420));
    LabelUnshown->setWordWrap(true);
    LabelUnshown->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    LabelUnshown->hide();

    Label19 = new QLabel(this);
    Label19->setGeometry(tw(6705, 105, 3300, 240));
    Combo1 = new QComboBox(this);
    // Combo1, Combo2 and TxtCorValSm share one place, and CommentShow lies over it too.
    // HideValuePanel has to run before another editor is shown, or they would cover each other.
    Combo1->setGeometry(tw(6525, 15, 1275, 315));
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(tw(6525, 15, 1275, 315));
    TxtCorValSm = new QLineEdit(this);
    TxtCorValSm->setObjectName(QStringLiteral("TxtCorValSm"));
    TxtCorValSm->setGeometry(tw(6525, 15, 3555, 285));
    TxtCorVal = new QPlainTextEdit(this);
    TxtCorVal->setObjectName(QStringLiteral("TxtCorVal"));
    TxtCorVal->setGeometry(tw(6525, 315, 3555, 3165));
    TxtCorVal2 = new QPlainTextEdit(this);
    TxtCorVal2->setObjectName(QStringLiteral("TxtCorVal2"));
    TxtCorVal2->setGeometry(tw(6480, 3720, 3570, 1530));
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, TxtCorValSm, TxtCorVal, TxtCorVal2})
        w->setStyleSheet(QString::fromLatin1(kEditColour));
    LabelAddAccessories = new QLabel(this);
    LabelAddAccessories->setGeometry(tw(6525, 3510, 3555, 210));
    Image1 = new QLabel(this);
    Image1->setGeometry(tw(6975, 825, 1410, 2445));
    Frame1 = new CornerWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(7155, 855, 1295, 1295));
    CommentShow = new QPlainTextEdit(this);
    CommentShow->setGeometry(tw(6495, 0, 3585, 3700));
    CommentShow->setReadOnly(true);
    CommentShow->setStyleSheet(QString::fromLatin1(kListColour));
    koefDogLabel1 = new QLabel(this);
    koefDogLabel1->setGeometry(tw(6525, 3780, 3255, 330));
    koefDog = new QLineEdit(this);
    koefDog->setObjectName(QStringLiteral("koefDog"));
    koefDog->setGeometry(tw(8160, 4200, 795, 285));
    koefDog->setAlignment(Qt::AlignRight);
    koefDogLabel2 = new QLabel(QStringLiteral("W/m2K"), this);
    koefDogLabel2->setGeometry(tw(9090, 4230, 645, 240));
    FrameHelp = new QGroupBox(this);
    FrameHelp->setGeometry(tw(6480, 4620, 3555, 615));
    HelpFile = new QLineEdit(FrameHelp);
    HelpFile->setGeometry(tw(60, 240, 3015, 345));
    HelpFile->setReadOnly(true);
    HelpFile->setStyleSheet(QString::fromLatin1(kListColour));
    Open_List2 = new QToolButton(FrameHelp);
    Open_List2->setGeometry(tw(3210, 240, 300, 315));
    Open_List2->setText(QStringLiteral("..."));

    // A move to another column keeps the row and is ignored, and a row of -1 means that no cell is
    // current.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
        if (!m_filling && row != prev && row >= 0)
            rowChanged(row);
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Makes the row's standard the chosen one of the options panel.
        if (m_services.chooseStandard && row >= 0 && row < m_editor->names().size())
            m_services.chooseStandard(m_editor->names().at(row));
    });
    connect(TreeView2, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            nodeSelected();
    });
    // Every click on a node shows its editor, also on the node already
    // selected whose editor a menu, Save or Update has hidden.
    connect(TreeView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The flag was taken at the press, before the selection moved. By now a newly clicked item
        // is current as well, and without the flag its panel would be filled twice.
        if (!m_filling && m_pressOnCurrent && item == TreeView2->currentItem())
            nodeSelected();
    });
    connect(TreeView2, &QTreeWidget::customContextMenuRequested, this, &Adm_Standart_form::treeMenu);
    // textEdited comes from typing only, not from setText, so filling the box does not write into
    // a node.
    connect(TxtCorValSm, &QLineEdit::textEdited, this, &Adm_Standart_form::oneLineEdited);
    connect(TxtCorValSm, &QLineEdit::editingFinished, this, &Adm_Standart_form::oneLineLeft);
    // Unlike textEdited, textChanged also comes from setPlainText, so here m_filling has to tell a
    // fill from an edit.
    connect(TxtCorVal, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            multiLineEdited(true);
    });
    connect(TxtCorVal2, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            multiLineEdited(false);
    });
    // activated comes only from the user's choice; setCurrentIndex in nodeSelected does not raise
    // it.
    connect(Combo1, &QComboBox::activated, this, [this](int i) { choiceMade(Combo1, i); });
    connect(Combo2, &QComboBox::activated, this, [this](int i) { choiceMade(Combo2, i); });
    Frame1->clicked = [this](int x, int y) { cornerClicked(x, y); };
    connect(koefDog, &QLineEdit::textEdited, this, [this](const QString& t) { m_editor->setCoefficientText(t); });

    connect(Command_new, &QToolButton::clicked, this, [this] {
        // When the editor refuses, the panel and the tree stay as they are.
        if (!m_editor->newStandard())
            return;
        HideValuePanel();
        showTree();
    });
    connect(Save_Command, &QToolButton::clicked, this, [this] {
        HideValuePanel();
        // The name before saving decides whether the open branches are kept afterwards: under the
        // same name they stay open, under another the tree is built without them.
        const QString was = m_editor->currentName();
        if (!m_editor->save())
            return;
        showList();
        rowChanged(m_editor->currentRow(), m_editor->currentName() == was);
    });
    connect(Del_Command, &QToolButton::clicked, this, [this] {
        if (!m_editor->deleteCurrent())
            return;
        showList();
        rowChanged(m_editor->currentRow());
    });
    connect(Update_Command, &QToolButton::clicked, this, [this] {
        if (!m_services.construction)
            return;
        // The construction is fetched before the question is asked, so the user is not asked when
        // there is nothing to update from.
        std::optional<vx::model::Construction> c;
        // An exception must not leave a slot, since Qt does not support that. A failure is logged,
        // if there is a log, and the standard stays as it was.
        try {
            c = m_services.construction();
        } catch (const std::exception& e) {
            if (m_services.hooks.log)
                m_services.hooks.log(QStringLiteral("Error  Adm_Standart_form  Update_Command_Click - ") +
                                     QString::fromUtf8(e.what()));
            return;
        }
        if (!c)
            return;  // no module open
        // Without a confirm hook the update goes ahead unasked.
        if (m_services.hooks.confirm && !m_services.hooks.confirm(text(kTextUpdateQuestion)))
            return;
        HideValuePanel();
        if (m_editor->update(*c))
            rowChanged(m_editor->currentRow(), true);
    });
    connect(ComImport1, &QToolButton::clicked, this, [this] { m_editor->import(m_services.importer); });
    connect(Command1, &QToolButton::clicked, this, [this] {
        const QString f = m_editor->storedHelpFile();
        if (!f.isEmpty() && m_services.showPicture)
            m_services.showPicture(f);
    });
    connect(Open_List2, &QToolButton::clicked, this, [this] {
        if (!m_services.choosePicture)
            return;
        const QString chosen = m_services.choosePicture(text(171)).trimmed();
        if (chosen.isEmpty())
            return;
        // Keeps the file name alone, whichever slash the path uses: "a/b\c.png" gives "c.png".
        // Without a slash cut is -1 and the whole text remains.
        const qsizetype cut = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
        HelpFile->setText(chosen.mid(cut + 1));
        m_editor->setHelpFile(HelpFile->text());
    });

    // Both calls reach into the widgets and the editor, so they come after everything has been
    // created.
    SetFormLanguage();
    Form_Load();
}

Adm_Standart_form::~Adm_Standart_form() = default;

QString Adm_Standart_form::text(int n, const QString& suffix) const
{
    return m_services.labels(n, suffix);
}

void Adm_Standart_form::SetFormLanguage()
{
    setWindowTitle(text(1));
    // Cleared first, so that another call does not add the items twice. The order of the items is
    // part of the data: choiceMade stores the index, and panelFor gives back 1 for rabbet or
    // overlap and 0 otherwise.
    Combo1->clear();
    Combo1->addItems({text(128), text(129)});
    Combo2->clear();
    Combo2->addItems({text(131), text(132)});
    LabelAddAccessories->setText(text(156));
    koefDogLabel1->setText(text(169));
    FrameHelp->setTitle(text(170));
    LabelUnshown->setText(text(kTextUnshownParts));
    if (m_services.showTooltips) {
        DBGrid1->setToolTip(text(29));
        Save_Command->setToolTip(text(30));
        Del_Command->setToolTip(text(31));
        Command_new->setToolTip(text(32));
        Update_Command->setToolTip(text(33));
        ComImport1->setToolTip(text(89));
    }
}

void Adm_Standart_form::Form_Load()
{
    // Forgets the node shown before, so rowChanged does not open it again and the standard's
    // comment stays in view.
    m_shownKey.clear();
    m_editor->reload();
    showList();
    rowChanged(m_editor->currentRow());
}

void Adm_Standart_form::refreshList()
{
    // If the editor reports true, only the list is filled again; the tree and the open value box
    // are left alone.
    const bool kept = m_editor->refreshList();
    showList();
    if (!kept)
        rowChanged(m_editor->currentRow());
}

void Adm_Standart_form::accessoriesRenamed(const std::function<QString(const QString&)>& rewrite)
{
    if (!m_editor->rewriteLoaded(rewrite))
        return;
    // The rewrite changed nodes behind the widgets. The tree is built again with its open
    // branches, and the shown node is selected once more so that its box holds the rewritten text.
    showTree(true);
    if (!m_shownKey.isEmpty())
        selectNode(m_shownKey);
}

void Adm_Standart_form::showList()
{
    // Filling the table and setting its cell would otherwise raise currentCellChanged, and with it
    // a row change in the middle of the fill.
    QSignalBlocker block(DBGrid1);
    m_filling = true;
    const QStringList& names = m_editor->names();
    DBGrid1->setRowCount(static_cast<int>(names.size()));
    for (int i = 0; i < names.size(); ++i)
        DBGrid1->setItem(i, 0, new QTableWidgetItem(names.at(i)));
    if (m_editor->currentRow() >= 0)
        DBGrid1->setCurrentCell(m_editor->currentRow(), 0);
    // A plain flag, not a counter: a function that sets it must not be called from inside another
    // fill, or the outer one loses its protection here.
    m_filling = false;
}

// Callers that changed the editor's row themselves pass that row on. keepOpen is meant for a tree
// of the same standard, as the branches are remembered by node key.
void Adm_Standart_form::rowChanged(int row, bool keepOpen)
{
    HideValuePanel();
    m_editor->selectRow(row);
    if (row >= 0) {
        CommentShow->setPlainText(m_editor->comment());
        CommentShow->show();
    }
    // setText raises no textEdited, so the coefficient does not go back to the editor as an edit.
    koefDog->setText(m_editor->coefficientText());
    HelpFile->setText(m_editor->helpFile());
    showTree(keepOpen);
    // The shown key outlives a change of row, so the same node opens in the next standard. If that
    // standard has no such node, selectNode returns false and the comment stays visible.
    if (!m_shownKey.isEmpty())
        selectNode(m_shownKey);
}

void Adm_Standart_form::showTree(bool keepOpen)
{
    // The open branches have to be collected before clear(), which deletes the items m_items
    // points to.
    QSet<QString> open;
    if (keepOpen)
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value()->isExpanded())
                open.insert(it.key());
    // clear() and setCurrentItem below can both change the current item; the flag keeps
    // nodeSelected from running on a half-built tree.
    m_filling = true;
    TreeView2->clear();
    m_items.clear();
    const StandardTree& tree = m_editor->tree();
    std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&](QTreeWidgetItem* parent, const TreeNode& n) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView2);
        item->setText(0, n.text);
        // The item carries the key and not a pointer to the node, so a later lookup cannot reach a
        // node that has been deleted.
        item->setData(0, Qt::UserRole, n.key);
        m_items.insert(n.key, item);
        for (const auto& c : n.children)
            add(item, *c);
        if (open.contains(n.key))
            item->setExpanded(true);
    };
    if (tree.root())
        add(nullptr, *tree.root());
    for (const auto& o : tree.objects())
        add(nullptr, *o);
    // Nothing is selected after a rebuild. A caller that wants the former node back has to call
    // selectNode.
    TreeView2->setCurrentItem(nullptr);
    m_filling = false;
    const bool unshown = tree.hasUnshownParts();
    LabelUnshown->setVisible(unshown);
    // The shorter tree ends at 4800 twips, just above the label at 4815.
    TreeView2->setGeometry(unshown ? tw(2550, 0, 3930, 4800) : tw(2550, 0, 3930, 5235));
}

// Hides the widgets but leaves m_shownKey alone, so that rowChanged and treeMenu can select the
// node again afterwards.
void Adm_Standart_form::HideValuePanel()
{
    Label19->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{TxtCorVal, TxtCorVal2, LabelAddAccessories, TxtCorValSm, Combo1,
                                                      Combo2, Frame1, CommentShow, koefDog, FrameHelp, koefDogLabel1,
                                                      koefDogLabel2})
        w->hide();
    showExplanation(QStringLiteral("empty"));
}

void Adm_Standart_form::showExplanation(const QString& key)
{
    if (key == QLatin1String("empty") || !m_services.explanatoryPicture)
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(m_services.explanatoryPicture(key, Image1->size())));
}

bool Adm_Standart_form::selectNode(const QString& key)
{
    QTreeWidgetItem* item = m_items.value(key);
    if (!item)
        return false;
    TreeView2->setCurrentItem(item);
    // While a fill is running the item may become current, but its panel is not filled and the
    // result is false.
    if (m_filling || TreeView2->currentItem() != item)
        return false;
    // If the item was current already, setCurrentItem raised no signal, so the panel has to be
    // filled by this call.
    nodeSelected();
    return true;
}

// The node is looked up on each call instead of being kept as a pointer, because a menu action or
// another row can remove it. Callers must check for null.
TreeNode* Adm_Standart_form::shownNode() const
{
    return m_shownKey.isEmpty() ? nullptr : m_editor->tree().find(m_shownKey);
}

void Adm_Standart_form::refreshItem(const TreeNode& node)
{
    if (QTreeWidgetItem* item = m_items.value(node.key))
        item->setText(0, node.text);
}

void Adm_Standart_form::nodeSelected()
{
    QTreeWidgetItem* item = TreeView2->currentItem();
    if (!item)
        return;
    TreeNode* node = m_editor->tree().find(item->data(0, Qt::UserRole).toString());
    if (!node)
        return;
    // Set before any box is touched: m_shownKey still names the previous node here, and a
    // textChanged let through would write the new node's text into the old one.
    m_filling = true;
    HideValuePanel();
    const PanelView v = panelFor(*node, m_editor->comment());
    // The box takes the focus, except while the user walks the tree with the
    // keys or the list's: the next key still moves the selection or the row.
    auto takeFocus = [this] {
        if (!(m_treeKeys && TreeView2->hasFocus()) && !DBGrid1->hasFocus())
            TxtCorValSm->setFocus();
        // With the whole text selected, the first key typed replaces the old value.
        TxtCorValSm->selectAll();
    };
    switch (v.editor) {
    case PanelEditor::None:
        break;
    case PanelEditor::TwoPart:
        TxtCorVal->setPlainText(v.text1);
        TxtCorVal2->setPlainText(v.text2);
        LabelAddAccessories->setText(text(v.caption));
        TxtCorVal->show();
        TxtCorVal2->show();
        LabelAddAccessories->show();
        break;
    case PanelEditor::Text:
        TxtCorVal->setPlainText(v.text1);
        TxtCorVal2->clear();
        TxtCorVal->show();
        break;
    case PanelEditor::Corners:
        Frame1->setCode(node->tag);
        Frame1->show();
        break;
    case PanelEditor::Root:
        // QLineEdit cuts its text to the maximum length, so the limit is lifted before the name
        // goes in. Afterwards it is 20 or the name's own length if longer: a name of 25 characters
        // stays whole and cannot grow.
        TxtCorValSm->setMaxLength(32767);
        TxtCorValSm->setText(v.oneLine);
        TxtCorValSm->setMaxLength(std::max<int>(v.maxLength, static_cast<int>(v.oneLine.size())));
        TxtCorVal->setPlainText(v.text1);
        for (QWidget* w : std::initializer_list<QWidget*>{TxtCorValSm, TxtCorVal, koefDog, FrameHelp, koefDogLabel1,
                                                          koefDogLabel2})
            w->show();
        takeFocus();
        break;
    case PanelEditor::Rabbet:
        Combo1->setCurrentIndex(v.choice);
        Combo1->show();
        break;
    case PanelEditor::Overlap:
        Combo2->setCurrentIndex(v.choice);
        Combo2->show();
        break;
    case PanelEditor::OneLine:
        // Removes the limit a root node may have left on the shared box.
        TxtCorValSm->setMaxLength(32767);
        TxtCorValSm->setText(v.oneLine);
        TxtCorValSm->show();
        takeFocus();
        break;
    }
    showExplanation(v.picture);
    // Taken only now that the boxes hold the new node's values. From here on edits go to this
    // node, and m_shownText and m_shownTag are what oneLineEdited falls back to.
    m_shownKey = node->key;
    m_shownText = node->text;
    m_shownTag = node->tag;
    m_filling = false;
}

void Adm_Standart_form::oneLineEdited(const QString& typed)
{
    // The node shown when the box was filled, not a node selected since.
    TreeNode* node = shownNode();
    if (!node || m_filling)
        return;
    // Runs on every keystroke. The fallback is the value from when the box was filled, not the
    // last good number: with 20 stored and 10 shown, "12" stores 24, and "12x" puts 20 back.
    if (!writeOneLine(*node, typed)) {
        // Not a number (yet): the node keeps the value it had when shown.
        node->text = m_shownText;
        node->tag = m_shownTag;
        refreshItem(*node);
        return;
    }
    refreshItem(*node);
    // The editor holds the standard's name apart from the tree, so it has to be told as well.
    if (node->key == QLatin1String("A1"))
        m_editor->setName(node->tag);
}

void Adm_Standart_form::oneLineLeft()
{
    // A glazing deduction left as no number is said, and the box shows the
    // value the node kept.
    TreeNode* node = shownNode();
    if (!node || m_filling || !isDoubledValue(node->key) || TxtCorValSm->isHidden())
        return;
    // The text is tried on a copy holding just the fields writeOneLine uses, so the check leaves
    // the real node alone.
    TreeNode probe;
    probe.key = node->key;
    probe.text = node->text;
    probe.tag = node->tag;
    const QString typed = TxtCorValSm->text();
    if (writeOneLine(probe, typed))
        return;
    if (m_services.hooks.log)
        m_services.hooks.log(text(kTextValueNotNumber) + u' ' + typed);
    m_filling = true;
    TxtCorValSm->setText(panelFor(*node, m_editor->comment()).oneLine);
    m_filling = false;
}

void Adm_Standart_form::multiLineEdited(bool firstBox)
{
    TreeNode* node = shownNode();
    if (!node)
        return;
    // A copy that only the root's first box can change; for other nodes the same comment is handed
    // back.
    QString comment = m_editor->comment();
    if (writeMultiLine(*node, vx::ui::plainText(TxtCorVal), vx::ui::plainText(TxtCorVal2), &comment, firstBox)) {
        m_editor->setComment(comment);
        refreshItem(*node);
    }
}

void Adm_Standart_form::choiceMade(QComboBox* box, int item)
{
    TreeNode* node = shownNode();
    if (!node || item < 0)
        return;
    // Choosing the item already shown is no edit.
    if (panelFor(*node, m_editor->comment()).choice == item)
        return;
    writeChoice(*node, item, box->itemText(item));
    refreshItem(*node);
    // Matches panelFor: item 0 of Combo1 shows Pero and item 1 Rabbet, while Combo2 has no
    // picture.
    showExplanation(box == Combo1 ? (item == 0 ? QStringLiteral("Pero") : QStringLiteral("Rabbet")) : QStringLiteral("empty"));
}

void Adm_Standart_form::cornerClicked(int x, int y)
{
    TreeNode* node = shownNode();
    // The shown node can differ from the one the corners were drawn for, so the key is checked
    // before a code is written into its tag.
    if (!node || !node->key.startsWith(QLatin1String("D4")))
        return;
    const int corner = cornerAt(CornerGeometry{}, x, y);
    // Corner 0 has to stop here, since cycleCornerCode would answer it with an empty code and wipe
    // the tag.
    if (!corner)
        return;
    const QString code = cycleCornerCode(Frame1->code(), corner);
    m_editor->tree().setTag(node, code);
    Frame1->setCode(code);
}

void Adm_Standart_form::treeMenu(const QPoint& pos)
{
    // The menu of the selected node, wherever the pointer is.
    QTreeWidgetItem* item = TreeView2->currentItem();
    if (!item)
        return;
    TreeNode* node = m_editor->tree().find(item->data(0, Qt::UserRole).toString());
    if (!node)
        return;
    const TreeMenu menu = treeMenuFor(m_editor->tree(), *node, m_services.labels);
    if (menu.submenu.isEmpty())
        return;
    // Happens even without a menu service; a click on the node brings the panel back.
    if (menu.hidesPanel)
        HideValuePanel();
    if (!m_services.menus)
        return;  // the tree menu service is not there yet
    const QString clicked = node->key;  // the node may be gone after the menu
    // The position is relative to the viewport, not to the tree widget, so the viewport has to map
    // it. A true result means the tree must be built again, after which node may no longer be
    // used.
    if (m_services.menus->popUp(m_editor->tree(), *node, menu, TreeView2->viewport()->mapToGlobal(pos))) {
        const QString keep = m_shownKey;
        showTree(true);
        HideValuePanel();
        // A settings or section item shows what it added under the clicked node.
        QTreeWidgetItem* open = m_items.value(clicked);
        // The lookup is null if the menu removed the clicked node. Otherwise its parents are
        // opened too, since an item shows only when all branches above it are open.
        if (open && (menu.submenu.startsWith(QLatin1String("PMmSettings")) ||
                     menu.submenu == QLatin1String("PMAddOperations")))
            for (; open; open = open->parent())
                open->setExpanded(true);
        // If the node shown before is gone, selectNode fails and the panel stays hidden.
        if (!keep.isEmpty())
            selectNode(keep);
    }
}

bool Adm_Standart_form::eventFilter(QObject* watched, QEvent* e)
{
    // Remembers whether the tree was last used by key or by mouse; takeFocus reads it to decide if
    // the value box may take the focus.
    if (watched == TreeView2 && e->type() == QEvent::KeyPress)
        m_treeKeys = true;
    else if (watched == TreeView2->viewport() && e->type() == QEvent::MouseButtonPress) {
        m_treeKeys = false;
        // The filter runs before the tree handles the press, so currentItem() is still the old
        // selection here.
        const QTreeWidgetItem* at = TreeView2->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        m_pressOnCurrent = at && at == TreeView2->currentItem();
    }
    // Both events are only watched. Returning true would keep them from the tree, which then could
    // neither move nor select.
    return QWidget::eventFilter(watched, e);
}

void Adm_Standart_form::closeEvent(QCloseEvent* e)
{
    // Closing hides the window; unsaved edits are dropped.
    e->accept();
    QWidget::closeEvent(e);
}

}  // namespace vx::standards::editor

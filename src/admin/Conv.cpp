/*
 * Builds the administration program's settings window in code and carries values between its
 * controls and the ConvModel. buildControls makes a control for each entry of convSettings() and
 * files it by name; showValues fills the controls from the model and readControls reads them back,
 * for storing as well as for finding unsaved edits. Buttons and menu entries mostly go through
 * runCommand, which looks the handler up by name. Form_Load must follow the construction: it fills
 * the window and takes the snapshot m_stored that edits are compared with. The configurations
 * belong to the model, and InitTreeCatloges redraws their tree after a change.
 */
#include "admin/Conv.h"

#include "admin/catalog_table_import.h"
#include "admin/conv_model.h"
#include "admin/version_test.h"
#include "common/language_texts.h"
#include "common/program_state.h"
#include "database/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_tab.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFontDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace vx::admin {

namespace {

// One text for one control: its number in the language table and whether it is the control's
// caption or its tool tip. A control with both has two rows, as Command2 has with 15 and 16.
struct Caption {
    const char* control;  // "#n": the title of tab n
    enum { Text, Tip } what;
    int number;
};

// The window's texts with their numbers, in the order they are applied.
constexpr Caption kCaptions[] = {
    {"Frame6", Caption::Text, 118},    {"Check15", Caption::Text, 20},     {"Check16", Caption::Text, 19},
    {"Check17", Caption::Text, 18},    {"Check18", Caption::Text, 17},     {"Check27", Caption::Text, 21},
    {"Check32", Caption::Text, 121},   {"Check33", Caption::Text, 122},    {"Check1ppd", Caption::Text, 232},
    {"CheckMosq", Caption::Text, 234}, {"CheckBlinds", Caption::Text, 233}, {"Update_Exist", Caption::Text, 70},
    {"Command2", Caption::Text, 15},   {"Command2", Caption::Tip, 16},
    {"New_P", Caption::Tip, 1},        {"Old_P", Caption::Tip, 2},         {"New_P1", Caption::Tip, 3},
    {"Command1", Caption::Text, 4},    {"Command1", Caption::Tip, 5},      {"Text2", Caption::Tip, 22},
    {"Label1(1)", Caption::Text, 23},  {"Text6", Caption::Tip, 24},        {"Label1(0)", Caption::Text, 25},
    {"Option1(0)", Caption::Tip, 34},  {"Option1(1)", Caption::Tip, 35},   {"Option1(2)", Caption::Tip, 36},
    {"Option1(3)", Caption::Tip, 37},  {"Label3", Caption::Text, 38},      {"Label2", Caption::Text, 39},
    {"Label1(9)", Caption::Text, 40},  {"Label7", Caption::Text, 41},      {"Command_Vexlan_browse", Caption::Text, 26},
    {"Command_Vexlan_browse", Caption::Tip, 27}, {"New_db_prof", Caption::Text, 28}, {"New_db_prof", Caption::Tip, 29},
    {"Repair_Comp", Caption::Text, 30}, {"Repair_Comp", Caption::Tip, 31}, {"Compact_db", Caption::Text, 32},
    {"Compact_db", Caption::Tip, 33},  {"Frame8", Caption::Text, 42},      {"Frame10", Caption::Text, 43},
    {"Del_Nomen", Caption::Text, 44},  {"Null_Nomen", Caption::Text, 45},  {"Null_In_Doc", Caption::Text, 46},
    {"Null_Out_Doc", Caption::Text, 47}, {"Fill_From_Vexlan", Caption::Text, 48}, {"Frame4", Caption::Text, 49},
    {"Opt_Arh_Store(0)", Caption::Text, 50}, {"Opt_Arh_Store(1)", Caption::Text, 51}, {"Opt_Arh_Store(2)", Caption::Text, 52},
    {"Label6", Caption::Text, 53},     {"Label8", Caption::Text, 54},      {"Frame5", Caption::Text, 55},
    {"Opt_Offers_count(0)", Caption::Text, 56}, {"Opt_Offers_count(1)", Caption::Text, 57},
    {"Opt_Offers_count(2)", Caption::Text, 58}, {"Label13", Caption::Text, 59}, {"Label15", Caption::Text, 60},
    {"Frame3", Caption::Text, 66},     {"Label9(0)", Caption::Text, 67},   {"Label9(1)", Caption::Text, 68},
    {"Label9(2)", Caption::Text, 69},  {"CommLoadSeting", Caption::Text, 124}, {"CommLoadDef", Caption::Text, 125},
    {"Label19", Caption::Text, 126},   {"LangExport", Caption::Text, 127}, {"LangImport", Caption::Text, 128},
    {"Label23", Caption::Text, 131},
    {"#1", Caption::Text, 170},        {"#2", Caption::Text, 172},         {"#3", Caption::Text, 173},
    {"#4", Caption::Text, 174},        {"#5", Caption::Text, 175},         {"#6", Caption::Text, 176},
    {"#7", Caption::Text, 249},        {"Optimizations", Caption::Tip, 199}, {"Label26", Caption::Text, 201},
    {"Label27", Caption::Text, 202},   {"Label35", Caption::Text, 215},
    {"Check_Change_Ang", Caption::Text, 210}, {"Opt2pc", Caption::Text, 216}, {"Opt2pcSkipPr", Caption::Text, 220},
    {"CheckSkipKabanCheck", Caption::Text, 231}, {"Frame7", Caption::Text, 241}, {"Label20", Caption::Text, 242},
    {"Label28", Caption::Text, 243},   {"CheckUseCars", Caption::Text, 245},
    {"OptimMetalByProfiles", Caption::Text, 253},
    {"Frame71", Caption::Text, 146}, {"Command6", Caption::Text, 147},
    {"ImportOldLangCo", Caption::Text, 148}, {"Command16", Caption::Text, 228}, {"Convert6To7", Caption::Text, 123},
};

// The labels of the controls whose label has a text of its own.
QString labelName(const QString& control)
{
    // SetConvCaptions finds the labels by these names. A control that is not in the table gets an
    // empty name for its label, which then keeps its design caption in every language.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Text2"), QStringLiteral("Label1(1)")},
        {QStringLiteral("DBCombo1"), QStringLiteral("Label1(0)")},
        {QStringLiteral("OfficeSel"), QStringLiteral("Label23")},
        {QStringLiteral("Min_Store_Docs"), QStringLiteral("Label6")},
        {QStringLiteral("Max_Store_Docs"), QStringLiteral("Label8")},
        {QStringLiteral("Min_Offer_docs"), QStringLiteral("Label13")},
        {QStringLiteral("Max_Offer_docs"), QStringLiteral("Label15")},
        {QStringLiteral("ComboDimDigSizeOffer"), QStringLiteral("Label20")},
        {QStringLiteral("ComboDimDigSizeScheme"), QStringLiteral("Label28")},
        {QStringLiteral("Archive_Path"), QStringLiteral("Label19")},
        {QStringLiteral("TextCarCells"), QStringLiteral("Label35")},
        {QStringLiteral("PortN"), QStringLiteral("Label26")},
        {QStringLiteral("PortString"), QStringLiteral("Label27")},
        {QStringLiteral("Text6"), QStringLiteral("Label18")},
    };
    return names.value(control);
}

// The design caption of a control's label where it is not the setting's key.
QString labelCaption(const ConvSetting& s)
{
    if (QLatin1String(s.control) == QLatin1String("Text6"))
        return QStringLiteral("Select Font");
    return QString::fromLatin1(s.key);
}

// Design tool tips that no language text replaces.
QString designTip(const QString& control)
{
    if (control == QLatin1String("PortString"))
        return QStringLiteral("Speed, Parity, Data bit, Stop bit");
    if (control == QLatin1String("ExportAutoLineDir"))
        return QStringLiteral("Export Folder");
    // An empty tip means none, so buildControls can set the result on every control.
    return QString();
}

}  // namespace

// The model is used through the whole life of the window and must outlive it. The constructor only
// lays the controls out; values, texts and the tree come with Form_Load.
Conv::Conv(ConvModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Conv"));
    setWindowTitle(adminTitle());
    buildControls();
    // Opened, the window gives the keyboard to the first box of its page.
    vx::ui::followKeyRules(this);
}

QString Conv::closeQuestion() const
{
    return vx::common::LangText(m_model.context().state, QStringLiteral("Window_keys"), 1);
}

void Conv::keyPressEvent(QKeyEvent* event)
{
    // Esc that no control takes closes the window; the close asks first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Looks among the filed controls first and then for a child with that object name, which also
// finds labels, frames and buttons that were not filed. Null when there is neither, so callers
// test the result.
QWidget* Conv::control(const QString& name) const
{
    if (QWidget* w = m_controls.value(name))
        return w;
    return findChild<QWidget*>(name);
}

// Lays out the whole window once. Rows are appended to a page in the order of the blocks below, so
// moving a block moves its rows. A control that is to be found later needs its object name or an
// entry in m_controls.
void Conv::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(m_tabs);
    // The order must match the Tab constants, which index both the pages and forms.
    // SetConvCaptions replaces the titles of pages 1 to 7; page 0 keeps the one given here.
    const char* titles[] = {"Options", "DBases", "Import", "Archive", "Store", "Settings", "Install", "Machines"};
    QFormLayout* forms[8] = {};
    for (int i = 0; i < 8; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Tab%1").arg(i));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The page scrolls to the box the keyboard goes to: no stop of its own.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(page);
        forms[i] = new QFormLayout(page);
        m_tabs->addTab(scroll, QString::fromLatin1(titles[i]));
    }

    // Options: the language list and the viewer program come first.
    auto* lang = new QComboBox;
    lang->setObjectName(QStringLiteral("Lang_Combo"));
    forms[TabOptions]->addRow(QStringLiteral("Select Language"), lang);
    // activated comes only from the user's choice, so showLanguages can refill the list without
    // starting this. The new language is in force at once, and the texts are rebuilt for it.
    connect(lang, &QComboBox::activated, this, [this](int index) {
        m_model.context().state.LangIndex = int16_t(index);
        SetConvCaptions();
    });
    auto* viewer = new QLineEdit;
    viewer->setObjectName(QStringLiteral("Text16"));
    viewer->setReadOnly(true);
    {
        auto* row = new QHBoxLayout;
        row->addWidget(viewer, 1);
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setObjectName(QStringLiteral("Command11"));
        connect(b, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("Command11")); });
        m_controls.insert(b->objectName(), b);
        row->addWidget(b);
        forms[TabOptions]->addRow(QStringLiteral("Select DXF Viewer"), row);
    }
    // The font dialog of the window; tests put their own in the model.
    m_model.chooseFont = [this](QString& family, double& size) {
        bool ok = false;
        // Qt takes only a point size above zero, so a missing size leaves the default one in the
        // dialog. On cancel, family and size stay as the caller passed them.
        QFont preset(family);
        if (size > 0)
            preset.setPointSizeF(size);
        const QFont chosen = QFontDialog::getFont(&ok, preset, this);
        if (!ok)
            return false;
        family = chosen.family();
        size = chosen.pointSizeF();
        return true;
    };

    // Made here but added to the page after the settings, so that the tree stands below them.
    m_rights = new QTreeWidget;
    m_rights->setObjectName(QStringLiteral("TreeViewOptions"));
    m_rights->setHeaderHidden(true);
    m_rights->setMinimumHeight(200);

    // One pass for each setting: the form decides the kind of control, and the shared code after
    // the switch names it, files it and adds its row. showValues and readControls tell the
    // controls apart by class again, so a new kind of control has to be added there too.
    for (const ConvSetting& s : convSettings()) {
        const QString name = QString::fromLatin1(s.control);
        QWidget* w = nullptr;
        switch (s.form) {
        case SettingForm::Position: {
            auto* c = new QComboBox;
            c->addItems(s.items);
            w = c;
            break;
        }
        case SettingForm::Option: {
            auto* box = new QGroupBox(QString::fromLatin1(s.key));
            // The box carries the name its caption is looked up by, Frame4 or Frame5, while
            // m_controls files it under the setting's name.
            box->setObjectName(name == QLatin1String("Opt_Arh_Store") ? QStringLiteral("Frame4") : QStringLiteral("Frame5"));
            auto* row = new QHBoxLayout(box);
            // The number in the button's name is the stored value. showValues and readControls
            // find the buttons by this name, for example Opt_Arh_Store(1).
            for (int i = 0; i < 3; ++i) {
                auto* r = new QRadioButton(s.items.value(i));
                r->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
                row->addWidget(r);
                // toggled comes from the button switched off as well as from the one switched on;
                // only the second one sets which boxes can be edited.
                connect(r, &QRadioButton::toggled, this, [this, name, i](bool on) {
                    if (on)
                        applyArchiveMode(name, i);
                });
            }
            forms[s.tab]->addRow(box);
            m_controls.insert(name, box);
            // The group box is a row of its own without a label, and w is still null, so the
            // shared code below must be passed over.
            continue;
        }
        case SettingForm::Check: {
            auto* c = new QCheckBox(QString::fromLatin1(s.key));
            w = c;
            break;
        }
        case SettingForm::Text:
            // A text setting with a list of choices becomes a combo box. DBCombo1 becomes one even
            // without a list, since showValues fills it with the model's currencies, and it can be
            // edited so that a currency outside the list can be typed. Other text settings fall
            // through to a line edit.
            if (!s.items.isEmpty() || name == QLatin1String("DBCombo1")) {
                auto* c = new QComboBox;
                c->addItems(s.items);
                c->setEditable(name == QLatin1String("DBCombo1"));
                w = c;
                break;
            }
            [[fallthrough]];
        case SettingForm::Whole:
        case SettingForm::Protected: {
            auto* e = new QLineEdit;
            if (s.form == SettingForm::Protected)
                e->setEchoMode(QLineEdit::Password);
            w = e;
            break;
        }
        }
        w->setObjectName(name);
        w->setToolTip(designTip(name));
        m_controls.insert(name, w);
        if (qobject_cast<QCheckBox*>(w)) {
            forms[s.tab]->addRow(w);
        } else {
            auto* label = new QLabel(labelCaption(s));
            label->setObjectName(labelName(name));
            // Filed under the control's name, so that the label can be hidden or greyed together
            // with its control.
            m_labels.insert(name, label);
            // A folder or font field gets its "..." button beside it.
            const QString button = name == QLatin1String("Text6") ? QStringLiteral("Command4") : fieldButton(name);
            if (!button.isEmpty()) {
                auto* row = new QHBoxLayout;
                row->addWidget(w, 1);
                auto* b = new QPushButton(QStringLiteral("..."));
                b->setObjectName(button);
                connect(b, &QPushButton::clicked, this, [this, button] { runCommand(button); });
                m_controls.insert(button, b);
                row->addWidget(b);
                forms[s.tab]->addRow(label, row);
                b->setVisible(s.shown);
            } else {
                forms[s.tab]->addRow(label, w);
            }
            label->setVisible(s.shown);
        }
        // Set after the row was added and w has a parent: a widget without one would open as a
        // window of its own when made visible.
        w->setVisible(s.shown);
    }
    forms[TabOptions]->addRow(m_rights);
    if (auto* fontName = qobject_cast<QLineEdit*>(m_controls.value(QStringLiteral("Text6"))))
        fontName->setReadOnly(true);
    // Settings: the label font, shown in the caption of its button.
    {
        auto* b = new QPushButton;
        b->setObjectName(QStringLiteral("Command14"));
        connect(b, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("Command14")); });
        m_controls.insert(b->objectName(), b);
        forms[TabSettings]->addRow(QStringLiteral("Select font"), b);
    }
    // These two values are shown in the caption of Command14 instead. Their controls are hidden,
    // not removed, so readControls still hands their values over.
    for (const char* hidden : {"LabelPrFontName", "LabelPrFontSize"})
        if (QWidget* w = m_controls.value(QString::fromLatin1(hidden))) {
            w->setVisible(false);
            if (QLabel* l = m_labels.value(QString::fromLatin1(hidden)))
                l->setVisible(false);
        }
    // activated is used because the command itself ends in showValues, which sets this box from
    // code; a signal for every change of index would start the command again.
    if (auto* machines = qobject_cast<QComboBox*>(m_controls.value(QStringLiteral("CutMachines"))))
        connect(machines, &QComboBox::activated, this, [this](int index) { runCommand(QStringLiteral("CutMachines"), {QString::number(index)}); });
    // The second option has a meaning only with the first one ticked. showValues sets the same
    // state again, since toggled is not sent when a box keeps its value.
    if (auto* twice = qobject_cast<QCheckBox*>(m_controls.value(QStringLiteral("Opt2pc"))))
        connect(twice, &QCheckBox::toggled, this, [this](bool on) {
            if (QWidget* skip = m_controls.value(QStringLiteral("Opt2pcSkipPr")))
                skip->setEnabled(on);
        });
    // Import: the languages workbook.
    auto* langRow = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"CommLoadDef", "Load Default"}, std::pair{"CommLoadSeting", "Import main setings"},
                                        std::pair{"LangExport", "Languages Export"}, std::pair{"LangImport", "Languages Import"}}) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        // The handler keeps its own copy of the name, because the loop variable is gone when the
        // button is clicked.
        const QString command = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
        langRow->addWidget(b);
    }
    langRow->addStretch();
    forms[TabImport]->addRow(langRow);
    // Import: languages from an older work database.
    {
        auto* box = new QGroupBox(QStringLiteral("Import Languages from OLD Database"));
        box->setObjectName(QStringLiteral("Frame71"));
        auto* row = new QHBoxLayout(box);
        auto* buttons = new QVBoxLayout;
        for (const auto& [name, caption] : {std::pair{"Command6", "Open Database"}, std::pair{"ImportOldLangCo", "Import selected"}}) {
            auto* b = new QPushButton(QString::fromLatin1(caption));
            b->setObjectName(QString::fromLatin1(name));
            const QString command = QString::fromLatin1(name);
            connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
            buttons->addWidget(b);
        }
        buttons->addStretch();
        row->addLayout(buttons);
        // Stays empty until Command6 has opened an older database and showOldLanguages lists its
        // languages.
        m_oldLanguages = new QListWidget;
        m_oldLanguages->setObjectName(QStringLiteral("ImportOlMainList"));
        m_oldLanguages->setSelectionMode(QAbstractItemView::ExtendedSelection);
        row->addWidget(m_oldLanguages);
        m_controls.insert(m_oldLanguages->objectName(), m_oldLanguages);
        forms[TabImport]->addRow(box);
    }
    // The diagnostic listing of the settings: a hidden box, filled by a double click.
    {
        m_listing = new QPlainTextEdit;
        m_listing->setObjectName(QStringLiteral("Text15"));
        m_listing->setReadOnly(true);
        m_listing->setVisible(false);
        // In a scrolling text box the mouse events go to the viewport, so the filter must sit
        // there to see the double click.
        m_listing->viewport()->installEventFilter(this);
        m_controls.insert(m_listing->objectName(), m_listing);
        forms[TabImport]->addRow(m_listing);
    }
    // The archive folder's hidden picture button.
    {
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setObjectName(QStringLiteral("Arch_Rath_Com"));
        connect(b, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("Arch_Rath_Com")); });
        b->setVisible(false);
        m_controls.insert(b->objectName(), b);
        forms[TabArchive]->addRow(b);
    }
    // Export DB Format: a hidden command.
    {
        auto* b = new QPushButton(QStringLiteral("Export DB Format"));
        b->setObjectName(QStringLiteral("Command8"));
        connect(b, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("Command8")); });
        b->setVisible(false);
        m_controls.insert(b->objectName(), b);
        forms[TabImport]->addRow(b);
    }
    // The catalogue table import: a frame that is laid out hidden and that
    // nothing shows; its button imports whenever it is clicked.
    {
        auto* box = new QGroupBox(QStringLiteral("Import Vexlan v7  ->  v7"));
        box->setObjectName(QStringLiteral("Frame6"));
        auto* rows = new QVBoxLayout(box);
        // The boxes come from the import's own list of groups, so a group added there gets its box
        // here and is read by Command2_Click without further change.
        QStringList boxes;
        for (const auto& g : CatalogTableImport::groups())
            boxes << QString::fromLatin1(g.control);
        boxes << QStringLiteral("Update_Exist");
        for (const QString& name : boxes) {
            auto* c = new QCheckBox(name);
            c->setObjectName(name);
            m_controls.insert(name, c);
            rows->addWidget(c);
        }
        auto* b = new QPushButton(QStringLiteral("Import"));
        b->setObjectName(QStringLiteral("Command2"));
        connect(b, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("Command2")); });
        m_controls.insert(b->objectName(), b);
        rows->addWidget(b);
        box->setVisible(false);
        m_controls.insert(box->objectName(), box);
        forms[TabImport]->addRow(box);
    }
    // Store: stocks and documents.
    const struct {
        const char* frame;
        const char* title;
        std::vector<std::pair<const char*, const char*>> buttons;
    } storeFrames[] = {
        {"Frame10",
         "Stocks",
         {{"Del_Nomen", "Delete stock items"}, {"Null_Nomen", "Zero stock quantities"}, {"Fill_From_Vexlan", "Add profiles and accessories"}}},
        {"Frame8", "Documents", {{"Null_Out_Doc", "Delete outgoing documents"}, {"Null_In_Doc", "Delete incoming documents"}}},
    };
    for (const auto& f : storeFrames) {
        auto* box = new QGroupBox(QString::fromLatin1(f.title));
        box->setObjectName(QString::fromLatin1(f.frame));
        auto* col = new QVBoxLayout(box);
        for (const auto& [name, caption] : f.buttons) {
            auto* b = new QPushButton(QString::fromLatin1(caption));
            b->setObjectName(QString::fromLatin1(name));
            const QString command = QString::fromLatin1(name);
            connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
            col->addWidget(b);
        }
        forms[TabStore]->addRow(box);
    }
    // The car cells can be edited only while cars are used; the label is greyed along with its
    // box.
    if (auto* useCars = qobject_cast<QCheckBox*>(m_controls.value(QStringLiteral("CheckUseCars"))))
        connect(useCars, &QCheckBox::toggled, this, [this](bool on) {
            if (QWidget* cells = m_controls.value(QStringLiteral("TextCarCells")))
                cells->setEnabled(on);
            if (QLabel* label = m_labels.value(QStringLiteral("TextCarCells")))
                label->setEnabled(on);
        });

    // Database configurations: the tree, its commands, and the four databases in use.
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TreeCatloges"));
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setMinimumHeight(220);
    forms[TabDBases]->addRow(m_tree);
    // A database node chosen by the mouse or by the keys is the one the
    // database commands act on; a configuration node leaves the kind as it was.
    auto takeKind = [this](QTreeWidgetItem* item) {
        // A node with a parent is a database. The item is null when the tree is emptied, which
        // also leaves the kind alone.
        if (item && item->parent())
            m_model.SelectedDbKind = item->data(0, Qt::UserRole).toInt();
    };
    // Both signals are needed: a click on the node that is already current changes nothing in the
    // tree, but must still take SelectedDbKind back after an Option1 button has set another kind.
    connect(m_tree, &QTreeWidget::itemClicked, this, takeKind);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, takeKind);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) { treeMenu(p); });
    auto* commands = new QHBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"Command_Vexlan_browse", "Connect"}, {"New_db_prof", "New"}, {"Repair_Comp", "Repair"}, {"Compact_db", "Archives"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        const QString command = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
        commands->addWidget(b);
    }
    // Older and Jet databases take the converter's road, beside Repair.
    auto* convert = new QPushButton(QStringLiteral("Convert Databases  "));
    convert->setObjectName(QStringLiteral("Convert6To7"));
    connect(convert, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("Convert6To7")); });
    m_controls.insert(convert->objectName(), convert);
    commands->addWidget(convert);
    // Commands the layout keeps hidden; Command18 is also disabled.
    for (const auto& [name, caption] : {std::pair{"Command16", "Install profile database by Internet"},
                                        std::pair{"Command18", "Convert dir(*.mdb)"}}) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        // Hidden while still without a parent, which is harmless, as only showing would open a
        // window. No click is connected to these two; they run through runCommand.
        b->setVisible(false);
        b->setEnabled(QLatin1String(name) != QLatin1String("Command18"));
        m_controls.insert(b->objectName(), b);
        commands->addWidget(b);
    }
    commands->addStretch();
    forms[TabDBases]->addRow(commands);

    auto* dbBox = new QGroupBox(QStringLiteral("Databases"));
    dbBox->setObjectName(QStringLiteral("FrameDBases"));
    auto* dbRows = new QFormLayout(dbBox);
    // Each database's kind beside its path.
    const char* kindLabels[] = {"Label1(9)", "Label2", "Label3", "Label7"};
    const char* kindCaptions[] = {"Vexlan", "Offerts", "Glasses", "Stock"};
    for (int i = 0; i < 4; ++i) {
        // The index is the database kind, in the same order as the paths and problems of the model
        // and the leaves of the tree. A click sets the kind for the database commands and leaves
        // the tree's selection where it was.
        m_dbOptions[i] = new QRadioButton;
        m_dbOptions[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        connect(m_dbOptions[i], &QRadioButton::clicked, this, [this, i] { m_model.SelectedDbKind = i; });
        auto* label = new QLabel(QString::fromLatin1(kindCaptions[i]));
        label->setObjectName(QString::fromLatin1(kindLabels[i]));
        label->setBuddy(m_dbOptions[i]);
        dbRows->addRow(label, m_dbOptions[i]);
    }
    forms[TabDBases]->addRow(dbBox);

    // Settings: the administrator password.
    auto* frame3 = new QGroupBox(QStringLiteral("Admin password "));
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* pw = new QFormLayout(frame3);
    const char* boxes[] = {"Old_P", "New_P", "New_P1"};
    const char* labels[] = {"Old", "New", "New"};
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(boxes[i]));
        e->setEchoMode(QLineEdit::Password);
        auto* l = new QLabel(QString::fromLatin1(labels[i]));
        l->setObjectName(QStringLiteral("Label9(%1)").arg(i));
        pw->addRow(l, e);
    }
    auto* change = new QPushButton(QStringLiteral("Change"));
    change->setObjectName(QStringLiteral("Command1"));
    pw->addRow(change);
    connect(change, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Inserted at the top, because the rows of the settings list are already on this page.
    forms[TabSettings]->insertRow(0, frame3);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Command_OK"));
    vx::ui::okAppliesAndCloses(ok, *this);
    bottom->addWidget(ok);
    outer->addLayout(bottom);
    resize(620, 520);
}

// Fills the controls from the model. Whatever was typed and not taken is overwritten, so the
// commands that end here call takeValues first.
void Conv::showValues()
{
    for (const ConvSetting& s : convSettings()) {
        const QString name = QString::fromLatin1(s.control);
        const QString v = m_model.value(name);
        QWidget* w = m_controls.value(name);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // For a Position setting the stored text is the index itself. The currency list is
            // read anew and its text set even if the list lacks it; in the other boxes a value
            // that is not in the list leaves nothing selected.
            if (s.form == SettingForm::Position)
                c->setCurrentIndex(v.toInt());
            else if (name == QLatin1String("DBCombo1")) {
                c->clear();
                c->addItems(m_model.currencies());
                c->setEditText(v);
            } else
                c->setCurrentIndex(c->findText(v));
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setChecked(v == QLatin1String("1"));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(v);
        } else if (s.form == SettingForm::Option) {
            // The stored value completes the button's name, so 2 ticks Opt_Arh_Store(2); a value
            // without a button leaves the choice as it is. Ticking another button also runs
            // applyArchiveMode through toggled.
            if (auto* r = findChild<QRadioButton*>(QStringLiteral("%1(%2)").arg(name, v)))
                r->setChecked(true);
        }
    }
    // Set here as well as in the toggled handler, which does not run when the box already had the
    // loaded value.
    const bool cars = m_model.value(QStringLiteral("CheckUseCars")) == QLatin1String("1");
    if (auto* cells = m_controls.value(QStringLiteral("TextCarCells")))
        cells->setEnabled(cars);
    if (QLabel* label = m_labels.value(QStringLiteral("TextCarCells")))
        label->setEnabled(cars);
    // The viewer's path has a row of its own outside the settings loop, so it is set apart from
    // the others.
    if (auto* viewer = findChild<QLineEdit*>(QStringLiteral("Text16")))
        viewer->setText(m_model.value(QStringLiteral("Text16")));
    if (auto* labelFont = qobject_cast<QPushButton*>(m_controls.value(QStringLiteral("Command14"))))
        labelFont->setText(m_model.labelFontCaption());
    if (QWidget* skip = m_controls.value(QStringLiteral("Opt2pcSkipPr")))
        skip->setEnabled(m_model.value(QStringLiteral("Opt2pc")) == QLatin1String("1"));
    showLanguages();
}

void Conv::showLanguages()
{
    if (auto* lang = findChild<QComboBox*>(QStringLiteral("Lang_Combo"))) {
        lang->clear();
        lang->addItems(m_model.languages());
        // Filling the list selects a language by itself, so the one in force is set again
        // afterwards.
        lang->setCurrentIndex(m_model.context().state.LangIndex);
    }
}

// Rebuilds the tree of rights from the model, with each entry under the root its record names. An
// item keeps two texts beside its caption: the code, by which SetConvCaptions finds it again after
// a rebuild, and the key, under which its mark is read and stored. The marks shown are the
// model's, so unsaved ones must be put there first.
void Conv::showRights()
{
    m_rights->clear();
    QTreeWidgetItem* roots[2] = {};
    const int rootTexts[2] = {191, 192};
    const char* rootCodes[2] = {"\u041A01", "\u041A02"};
    for (int r = 0; r < 2; ++r) {
        roots[r] = new QTreeWidgetItem(m_rights, {m_model.text(rootTexts[r]).trimmed()});
        // The root codes begin with a Cyrillic letter and are read as UTF-8; the codes of the
        // entries are Latin-1.
        roots[r]->setData(0, Qt::UserRole, QString::fromUtf8(rootCodes[r]));
        // The roots' marks mean nothing and change nothing.
        roots[r]->setFlags(roots[r]->flags() & ~Qt::ItemIsAutoTristate);
        roots[r]->setCheckState(0, Qt::Checked);
    }
    for (const RightEntry& e : rightsEntries()) {
        auto* item = new QTreeWidgetItem(roots[e.root], {m_model.text(e.text).trimmed()});
        item->setData(0, Qt::UserRole, QString::fromLatin1(e.code));
        item->setData(0, Qt::UserRole + 1, QString::fromLatin1(e.key));
        item->setCheckState(0, m_model.right(QString::fromLatin1(e.key)) ? Qt::Checked : Qt::Unchecked);
    }
}

// Goes over the rights and then the settings and hands each value, as text, to the matching
// function. takeValues and controlValues both rest on it, so what is stored and what counts as an
// edit are the same set in the same order.
void Conv::readControls(const std::function<void(const QString& right, bool granted)>& right,
                        const std::function<void(const QString& control, const QString& value)>& setting) const
{
    for (int r = 0; r < m_rights->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = m_rights->topLevelItem(r);
        for (int i = 0; i < root->childCount(); ++i)
            right(root->child(i)->data(0, Qt::UserRole + 1).toString(), root->child(i)->checkState(0) == Qt::Checked);
    }
    for (const ConvSetting& s : convSettings()) {
        const QString name = QString::fromLatin1(s.control);
        QWidget* w = m_controls.value(name);
        // The order follows showValues: a Position setting gives its index, another combo box its
        // text, a check box 1 or 0. The group box of an Option is none of these classes and comes
        // last.
        if (auto* c = qobject_cast<QComboBox*>(w))
            setting(name, s.form == SettingForm::Position ? QString::number(c->currentIndex()) : c->currentText());
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            setting(name, b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            setting(name, e->text());
        else if (s.form == SettingForm::Option) {
            // Only the first two buttons are asked; the third one ticked, or none at all, gives 2.
            QString chosen = QStringLiteral("2");
            for (int i = 0; i < 2; ++i)
                if (auto* r = findChild<QRadioButton*>(QStringLiteral("%1(%2)").arg(name).arg(i)); r && r->isChecked())
                    chosen = QString::number(i);
            setting(name, chosen);
        }
    }
}

// Hands over the whole window, not one page. A command that calls it therefore also takes what was
// typed on other pages into the model.
void Conv::takeValues()
{
    readControls([this](const QString& key, bool granted) { m_model.setRight(key, granted); },
                 [this](const QString& control, const QString& value) { m_model.setValue(control, value); });
}

// The window's present state as a list of texts, such as Opt2pc=1 for a setting, or a right's key
// with + or - after it. The order is fixed, so two such lists can be compared directly.
QStringList Conv::controlValues() const
{
    QStringList values;
    readControls([&](const QString& key, bool granted) { values << key + (granted ? u'+' : u'-'); },
                 [&](const QString& control, const QString& value) { values << control + u'=' + value; });
    // The language picked is in force at once but stored only by OK.
    values << QStringLiteral("Lang=%1").arg(m_model.context().state.LangIndex);
    return values;
}

// A value changed and then changed back does not count as an edit, since the present state is
// compared and not the typing. Changes to the configurations are kept by the tree itself and asked
// for separately.
bool Conv::hasUnsavedEdits() const { return controlValues() != m_stored || m_model.tree().hasChanges(); }

// Shows the four databases in use, each as its path, or a dash when there is none, with the
// problem in brackets behind it. The problem is also kept as a property of the button, apart from
// the text.
void Conv::showDatabases()
{
    const QStringList paths = m_model.databasePaths();
    for (int i = 0; i < 4; ++i) {
        const QString problem = m_model.databaseProblem(i);
        QString caption = paths.value(i).isEmpty() ? QStringLiteral("-") : paths.value(i);
        if (!problem.isEmpty())
            caption += QStringLiteral("  [") + problem + u']';
        m_dbOptions[i]->setText(caption);
        m_dbOptions[i]->setProperty("problem", problem);
        m_dbOptions[i]->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: #b00000"));
    }
}

void Conv::SetConvCaptions()
{
    // A rebuild for new texts keeps the marks the user set and OK has not
    // stored yet, and what was expanded and current.
    QHash<QString, bool> marks;
    // Nodes are remembered by their codes, because their texts change with the language. At the
    // first call the tree is empty, so nothing is restored and the stored marks stand.
    QSet<QString> expanded;
    QString current;
    for (int r = 0; r < m_rights->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = m_rights->topLevelItem(r);
        if (root->isExpanded())
            expanded << root->data(0, Qt::UserRole).toString();
        for (int i = 0; i < root->childCount(); ++i)
            marks.insert(root->child(i)->data(0, Qt::UserRole + 1).toString(), root->child(i)->checkState(0) == Qt::Checked);
    }
    if (QTreeWidgetItem* cur = m_rights->currentItem())
        current = cur->data(0, Qt::UserRole).toString();
    // The entries come from the stored settings (a missing one is stored
    // with its default), in the new texts.
    try {
        // A failure here is reported and does not stop the window: the rights are shown as the
        // model has them, and the captions still follow.
        m_model.InitTreeOptions();
    } catch (const std::exception& e) {
        m_model.context().dialogs.msgBox(QStringLiteral("Error InitTree - ") + QString::fromLocal8Bit(e.what()),
                                         vx::ui::vbOKOnly, adminTitle());
    }
    // Put back after the entries were read from the stored settings, which would undo them, and
    // before showRights, which draws the marks from the model.
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it)
        m_model.setRight(it.key(), it.value());
    showRights();
    for (int r = 0; r < m_rights->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = m_rights->topLevelItem(r);
        root->setExpanded(expanded.contains(root->data(0, Qt::UserRole).toString()));
        if (root->data(0, Qt::UserRole).toString() == current)
            m_rights->setCurrentItem(root);
        // The current node may be an entry as well as a root; an empty code means that nothing was
        // current before the rebuild.
        for (int i = 0; i < root->childCount(); ++i)
            if (!current.isEmpty() && root->child(i)->data(0, Qt::UserRole).toString() == current)
                m_rights->setCurrentItem(root->child(i));
    }
    for (const Caption& c : kCaptions) {
        const QString text = m_model.text(c.number);
        const QString name = QString::fromLatin1(c.control);
        // A name such as #3 stands for the title of page 3, which is not a widget.
        if (name.startsWith(u'#')) {
            m_tabs->setTabText(name.mid(1).toInt(), text);
            continue;
        }
        QWidget* w = control(name);
        if (!w)
            continue;
        // The casts sort the controls by where their text lives: QAbstractButton covers push
        // buttons, check boxes and radio buttons, a group box has a title. A control of another
        // class gets no text here, and a name without a control was passed over above.
        if (c.what == Caption::Tip)
            w->setToolTip(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
    }
}

// Loads the model and then the window. The order matters: the values need the loaded model, the
// machine view is chosen by the stored CutMachines value, and the snapshot comes last.
void Conv::Form_Load()
{
    const int tab = m_model.Form_Load();
    showValues();
    // The stored machine's view; the stored port settings stay.
    applyMachineView(ConvModel::machineView(m_model.value(QStringLiteral("CutMachines")).toInt()));
    SetConvCaptions();
    showDatabases();
    InitTreeCatloges();
    // The page to open is the one the model returned; it is chosen before the two pages below are
    // hidden.
    m_tabs->setCurrentIndex(tab);
    // Hidden and disabled: Ctrl+Tab passes over a disabled page only.
    for (const int hidden : {TabMachines, TabInstall}) {
        m_tabs->setTabVisible(hidden, false);
        m_tabs->setTabEnabled(hidden, false);
    }
    // Only the family comes from the settings; the size is the one the window already has.
    setFont(QFont(m_model.context().state.FontName, font().pointSize()));
    // Taken when every control shows its loaded value; earlier, the loading itself would count as
    // an unsaved edit.
    m_stored = controlValues();
}

// Full access changes nothing. With less, the databases page is the only one left enabled and the
// password cannot be changed. The window then turns to that page, so that it does not stay on a
// disabled one. To be called after Form_Load, which chooses a page of its own.
void Conv::applyAccess(Access access)
{
    if (access == Access::Full)
        return;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (i != TabDBases)
            m_tabs->setTabEnabled(i, false);
    if (QWidget* change = findChild<QPushButton*>(QStringLiteral("Command1")))
        change->setEnabled(false);
    m_tabs->setCurrentIndex(TabDBases);
}

// Hands the window's values to the model and lets it store them. True means stored, and the
// databases and the tree are then drawn anew. False means a value was refused, and the edits stay
// in the window and still count as unsaved.
bool Conv::Command_OK_Click()
{
    takeValues();
    const bool ok = m_model.Command_OK_Click();
    if (ok) {
        // The box is set from the model again, which may hold the folder in another form than it
        // was typed.
        if (auto* e = qobject_cast<QLineEdit*>(m_controls.value(QStringLiteral("Archive_Path"))))
            e->setText(m_model.value(QStringLiteral("Archive_Path")));
        showDatabases();
        InitTreeCatloges();
        // From here on these values count as stored. Taken after the archive folder was set,
        // because that box is part of the snapshot.
        m_stored = controlValues();
    } else if (QWidget* refused = m_controls.value(m_model.refusedControl())) {
        // The refused box takes the typing again, on its own page.
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(refused))
                m_tabs->setCurrentIndex(i);
        vx::ui::backToBox(refused);
    }
    return ok;
}

// Passes the old password and the two entries of the new one to the model. The boxes are emptied
// only on success, so that after a refusal a slip can be corrected without typing all three again.
void Conv::Command1_Click()
{
    auto* oldP = findChild<QLineEdit*>(QStringLiteral("Old_P"));
    auto* newP = findChild<QLineEdit*>(QStringLiteral("New_P"));
    auto* newP1 = findChild<QLineEdit*>(QStringLiteral("New_P1"));
    if (m_model.Command1_Click(oldP->text(), newP->text(), newP1->text())) {
        oldP->clear();
        newP->clear();
        newP1->clear();
    }
}

void Conv::closeEvent(QCloseEvent* event)
{
    // Esc and the title bar's close ask for what is not stored; the
    // program's own ends (Load Default, the start for a new database) do not.
    if (!m_model.ended() && !vx::ui::mayClose(this, *this, &m_model.context().dialogs, closeQuestion())) {
        event->ignore();
        return;
    }
    // Reached only when the close is agreed: a refused one returned above with the model
    // untouched. closed() is sent last, after the model has finished.
    m_model.Form_Unload();
    event->accept();
    Q_EMIT closed();
}

// ---- the configuration tree ----

void Conv::InitTreeCatloges()
{
    // The selection is read before the tree is emptied and set again at the end: config by its
    // place, kind as the leaf below it, or -1 when the configuration itself was current.
    int config = selectedConfig();
    int kind = -1;
    if (QTreeWidgetItem* cur = m_tree->currentItem(); cur && cur->parent())
        kind = cur->data(0, Qt::UserRole).toInt();
    // The load shows the configurations collapsed; a rebuild keeps what the
    // user opened: by place while the configurations stay as many (a
    // rename), else by name (one added or deleted).
    QList<bool> openAt;
    QSet<QString> openNamed;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_tree->topLevelItem(i);
        openAt << node->isExpanded();
        if (node->isExpanded())
            openNamed << node->text(0);
    }
    // Emptying the tree also reports a current item of null; the handler set in buildControls
    // ignores it, so SelectedDbKind survives the rebuild.
    m_tree->clear();
    // The text numbers of the four kinds in the order of the paths. They are the same numbers that
    // caption the labels beside the Option1 buttons.
    const int labels[] = {40, 39, 38, 41};
    const auto& configs = m_model.tree().configurations();
    for (int i = 0; i < configs.size(); ++i) {
        const DbConfiguration& c = configs.at(i);
        auto* node = new QTreeWidgetItem(m_tree, {c.name});
        // On a configuration this data is its index, on a leaf the database kind. Code that reads
        // it must first look whether the item has a parent.
        node->setData(0, Qt::UserRole, i);
        QFont f = node->font(0);
        // Bold marks the default configuration.
        f.setBold(c.isDefault);
        node->setFont(0, f);
        for (int k = 0; k < 4; ++k) {
            const QString path = c.paths[size_t(k)];
            auto* leaf = new QTreeWidgetItem(node, {m_model.text(labels[k]).trimmed() + QStringLiteral(" = ") + path});
            leaf->setData(0, Qt::UserRole, k);
            // A database that cannot be used is marked where the user looks for it.
            const QString file = QDir::fromNativeSeparators(path.trimmed());
            // The tests build on each other: an empty path cannot be looked up, and only an
            // existing file can be asked for its kind. The first that fails names the problem.
            QString problem;
            if (path.trimmed().isEmpty())
                problem = QStringLiteral("not configured");
            else if (!QFileInfo(file).isFile())
                problem = QStringLiteral("missing");
            else if (vx::database::databaseMarkerKind(file) != ConfigTree::kindWord(k))
                problem = QStringLiteral("another kind");
            leaf->setData(0, Qt::UserRole + 1, problem);
            if (!problem.isEmpty()) {
                leaf->setForeground(0, QColor(0xb0, 0, 0));
                leaf->setToolTip(0, problem);
            }
        }
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_tree->topLevelItem(i);
        // With three configurations, the second opened and then renamed, the count is still three
        // and the second opens again. With one deleted the places have shifted, so the names
        // decide.
        node->setExpanded(openAt.size() == configs.size() ? openAt.at(i) : openNamed.contains(node->text(0)));
    }
    if (config >= 0 && config < configs.size())
        selectNode(config, kind);
}

// The configuration the commands act on: that of the current node, whether it is the configuration
// or one of its databases. With nothing current it is the default one, else the first, and -1 when
// there is none, which callers must test before using it as an index.
int Conv::selectedConfig() const
{
    QTreeWidgetItem* cur = m_tree ? m_tree->currentItem() : nullptr;
    if (cur) {
        if (cur->parent())
            cur = cur->parent();
        return cur->data(0, Qt::UserRole).toInt();
    }
    const auto& configs = m_model.tree().configurations();
    for (int i = 0; i < configs.size(); ++i)
        if (configs.at(i).isDefault)
            return i;
    return configs.isEmpty() ? -1 : 0;
}

// Makes a configuration current, or one of its databases when kind is 0 to 3. An index without a
// node is ignored. With kind -1 the configuration itself is chosen and SelectedDbKind keeps its
// value.
void Conv::selectNode(int config, int kind)
{
    QTreeWidgetItem* node = m_tree->topLevelItem(config);
    if (!node)
        return;
    if (kind >= 0 && kind < node->childCount()) {
        // The chosen database shows.
        node->setExpanded(true);
        m_tree->setCurrentItem(node->child(kind));
        m_model.SelectedDbKind = kind;
    } else {
        m_tree->setCurrentItem(node);
    }
}

// Shows the menu for the node under the mouse, one set of commands for a database and another for
// a configuration; a click beside the nodes shows none. The entries run by name through
// runCommand, like the buttons.
void Conv::treeMenu(const QPoint& at)
{
    QTreeWidgetItem* item = m_tree->itemAt(at);
    if (!item)
        return;
    // The commands act on the current node, so the clicked one has to become it before the menu
    // runs any of them.
    m_tree->setCurrentItem(item);
    QMenu menu(this);
    auto add = [&](const char* name, int number) {
        QAction* a = menu.addAction(m_model.text(number).trimmed());
        a->setObjectName(QString::fromLatin1(name));
        const QString command = QString::fromLatin1(name);
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    };
    if (item->parent()) {
        // Set here too, since a right click on the node that is already current sends no change of
        // current item.
        m_model.SelectedDbKind = item->data(0, Qt::UserRole).toInt();
        menu.setObjectName(QStringLiteral("MnuConfTreeNode"));
        add("Command_Vexlan_browse", 183);
        add("New_db_prof", 184);
        add("Compact_db", 182);
        add("Repair_Comp", 185);
        add("Convert6To7", 123);
        // Only for an offers database, and never enabled.
        if (m_model.SelectedDbKind == 1) {
            QAction* clr = menu.addAction(QStringLiteral("Clr"));
            clr->setObjectName(QStringLiteral("MastAdmClr"));
            clr->setEnabled(false);
            connect(clr, &QAction::triggered, this, [this] { runCommand(QStringLiteral("MastAdmClr")); });
        }
    } else {
        menu.setObjectName(QStringLiteral("MnuConfTreeDir"));
        add("MnuConfTreeDir_new", 187);
        add("MnuConfTreeDir_rename", 188);
        add("MnuConfTreeDir_delete", 186);
        add("MnuConfTreeDir_SDefault", 190);
        add("MnuConfTreeDir_Repair", 189);
    }
    // exec runs the chosen command before it returns, and that command may rebuild the tree. The
    // item must therefore not be used after this line.
    menu.exec(m_tree->viewport()->mapToGlobal(at));
}

// Lets the tree model connect another file to the chosen kind of the chosen configuration. The
// tree is redrawn only when that reports a change.
void Conv::Command_Vexlan_browse_Click()
{
    const int config = selectedConfig();
    if (config >= 0 && m_model.tree().connect(config, m_model.SelectedDbKind))
        InitTreeCatloges();
}

void Conv::New_db_prof_Click()
{
    const int config = selectedConfig();
    if (config >= 0 && m_model.tree().newDatabase(config, m_model.SelectedDbKind))
        InitTreeCatloges();
}

// Repairs the file of the database node that is current. The kind is read from the node and not
// from SelectedDbKind, which an Option1 button may have set to another one; that is why a database
// must be selected here.
void Conv::Repair_Comp_Click()
{
    QTreeWidgetItem* cur = m_tree->currentItem();
    const int config = selectedConfig();
    if (!cur || !cur->parent() || config < 0) {
        m_model.context().dialogs.msgBox(QStringLiteral("Select a database in the tree first."), vx::ui::vbOKOnly, adminTitle());
        return;
    }
    const QString path = m_model.tree().configurations().at(config).paths[size_t(cur->data(0, Qt::UserRole).toInt())];
    if (m_model.tree().repairDatabase(path))
        m_model.context().dialogs.msgBox(m_model.text(110), vx::ui::vbOKOnly, adminTitle());
    else
        m_model.context().dialogs.msgBox(QStringLiteral(" Error in repair 4!"), vx::ui::vbOKOnly, adminTitle());
}

// config may be -1 here when there is no configuration; unlike the other commands this one passes
// it on to the model.
void Conv::Convert6To7_Click()
{
    const int config = selectedConfig();
    m_model.Convert6To7_Click(config);
    // An append changed the node's database, a new path changed the node.
    InitTreeCatloges();
    showDatabases();
}

// Archives the chosen database into the folder as it stands in the box, so that a folder just
// typed is used before OK has stored it. The model's value serves only if there is no such box.
void Conv::Compact_db_Click()
{
    const int config = selectedConfig();
    QString folder = m_model.value(QStringLiteral("Archive_Path"));
    if (auto* box = qobject_cast<QLineEdit*>(m_controls.value(QStringLiteral("Archive_Path"))))
        folder = box->text();
    m_model.tree().archive(config, m_model.SelectedDbKind, folder);
}

// Greys the limits the archive mode does not use, with their labels: option 0 leaves the minimum
// and the maximum open, option 1 only the maximum, option 2 neither. The group name tells the
// store's boxes from those of the offers.
void Conv::applyArchiveMode(const QString& group, int option)
{
    const bool store = group == QLatin1String("Opt_Arh_Store");
    const QString minBox = store ? QStringLiteral("Min_Store_Docs") : QStringLiteral("Min_Offer_docs");
    const QString maxBox = store ? QStringLiteral("Max_Store_Docs") : QStringLiteral("Max_Offer_docs");
    const QString minLabel = store ? QStringLiteral("Label6") : QStringLiteral("Label13");
    const QString maxLabel = store ? QStringLiteral("Label8") : QStringLiteral("Label15");
    for (const QString& n : {minBox, minLabel})
        if (QWidget* w = control(n))
            w->setEnabled(option == 0);
    for (const QString& n : {maxBox, maxLabel})
        if (QWidget* w = control(n))
            w->setEnabled(option <= 1);
}

// Adds a configuration, starting from the selected one, and asks for its name at once. The tree is
// redrawn before the new node is selected, as it has no node until then, and the rename acts on
// the selection. Cancelling the rename keeps the configuration under the name it was added with.
void Conv::MnuConfTreeDir_new_Click()
{
    const int config = selectedConfig();
    if (config < 0)
        return;
    const int added = m_model.tree().newConfiguration(config);
    InitTreeCatloges();
    selectNode(added, -1);
    MnuConfTreeDir_rename_Click();
}

void Conv::MnuConfTreeDir_rename_Click()
{
    const int config = selectedConfig();
    if (config < 0)
        return;
    // Asked until a name passes or the user cancels.
    for (;;) {
        bool ok = false;
        // The present name is offered again on every round, not the one just refused.
        const QString name = m_model.context().dialogs.inputBox(m_model.text(258).trimmed(), adminTitle(),
                                                               m_model.tree().configurations().at(config).name, &ok);
        if (!ok)
            return;
        if (m_model.tree().rename(config, name))
            break;
    }
    InitTreeCatloges();
}

void Conv::MnuConfTreeDir_delete_Click()
{
    const int config = selectedConfig();
    if (config >= 0 && m_model.tree().remove(config)) {
        // The selection went with the configuration: no database node is
        // chosen until the user picks one again.
        m_tree->setCurrentItem(nullptr);
        m_model.SelectedDbKind = -1;
        // With no current node the rebuild falls back to the default configuration and selects it
        // without a database, which leaves SelectedDbKind at -1.
        InitTreeCatloges();
    }
}

// Makes the selected configuration the default and has the model act on the new paths at once,
// without waiting for OK. Both views are redrawn after that: the tree for the bold name, the list
// for the databases in use.
void Conv::MnuConfTreeDir_SDefault_Click()
{
    const int config = selectedConfig();
    if (config < 0)
        return;
    m_model.tree().setDefault(config);
    m_model.Command_OK_paths();
    InitTreeCatloges();
    showDatabases();
}

void Conv::MnuConfTreeDir_Repair_Click()
{
    const int config = selectedConfig();
    if (config >= 0)
        m_model.tree().repairConfiguration(config);
}

// Runs a command by the name of its control, for the buttons, the menus and callers without a
// mouse. True means that the name was known, not that the command succeeded. args are read by the
// few commands that take them: select, CutMachines and Command18.
bool Conv::runCommand(const QString& name, const QStringList& args)
{
    if (name == QLatin1String("select")) {
        // The first argument is the configuration, the second the database kind; without the
        // second the configuration itself is selected.
        selectNode(args.value(0).toInt(), args.size() > 1 ? args.value(1).toInt() : -1);
        return true;
    }
    // Built anew at each call, because some of the handlers capture the arguments of this one.
    const QHash<QString, std::function<void()>> commands = {
        {QStringLiteral("Command_Vexlan_browse"), [this] { Command_Vexlan_browse_Click(); }},
        {QStringLiteral("Command2"), [this] { Command2_Click(); }},
        {QStringLiteral("New_db_prof"), [this] { New_db_prof_Click(); }},
        {QStringLiteral("Repair_Comp"), [this] { Repair_Comp_Click(); }},
        {QStringLiteral("Compact_db"), [this] { Compact_db_Click(); }},
        {QStringLiteral("LangExport"), [this] { m_model.LangExport_Click(); }},
        {QStringLiteral("CommLoadSeting"), [this] { m_model.CommLoadSeting_Click(); }},
        {QStringLiteral("Del_Nomen"), [this] { m_model.storeCommand(QStringLiteral("Del_Nomen")); }},
        {QStringLiteral("Null_Nomen"), [this] { m_model.storeCommand(QStringLiteral("Null_Nomen")); }},
        {QStringLiteral("Null_In_Doc"), [this] { m_model.storeCommand(QStringLiteral("Null_In_Doc")); }},
        {QStringLiteral("Null_Out_Doc"), [this] { m_model.storeCommand(QStringLiteral("Null_Out_Doc")); }},
        {QStringLiteral("Fill_From_Vexlan"), [this] { m_model.Fill_From_Vexlan_Click(); }},
        {QStringLiteral("Text15_DblClick"), [this] { m_listing->setPlainText(m_model.settingsListing()); }},
        {QStringLiteral("Arch_Rath_Com"), [this] {
             // The values are taken before the command and shown after it: showValues refills the
             // whole window from the model and would otherwise drop what was typed.
             takeValues();
             if (m_model.Arch_Rath_Com_Click())
                 showValues();
         }},
        {QStringLiteral("Command11"), [this] {
             if (m_model.Command11_Click())
                 if (auto* viewer = findChild<QLineEdit*>(QStringLiteral("Text16")))
                     viewer->setText(m_model.value(QStringLiteral("Text16")));
         }},
        {QStringLiteral("Command4"), [this] {
             takeValues();
             if (m_model.Command4_Click()) {
                 showValues();
                 // Every control takes the name; sizes and styles stay.
                 for (QWidget* w : findChildren<QWidget*>()) {
                     QFont f = w->font();
                     f.setFamily(m_model.context().state.FontName);
                     w->setFont(f);
                 }
             }
         }},
        {QStringLiteral("Command14"), [this] {
             takeValues();
             if (m_model.Command14_Click())
                 showValues();
         }},
        {QStringLiteral("CutMachines"), [this, args] {
             // The edits are taken while the model still has the old machine; the new machine's
             // values are shown after that, and its view then decides which of the fields can be
             // seen.
             takeValues();
             const auto view = m_model.CutMachines_Click(args.value(0).toInt());
             showValues();
             applyMachineView(view);
         }},
        {QStringLiteral("CentMachineFolderCommand"), [this] { folderButton(QStringLiteral("CentMachineFolderCommand")); }},
        {QStringLiteral("Command10"), [this] { folderButton(QStringLiteral("Command10")); }},
        {QStringLiteral("Command11Ar"), [this] { folderButton(QStringLiteral("Command11Ar")); }},
        {QStringLiteral("Command17"), [this] { folderButton(QStringLiteral("Command17")); }},
        {QStringLiteral("Command19"), [this] { folderButton(QStringLiteral("Command19")); }},
        {QStringLiteral("MastAdmClr"), [this] {
             if (QTreeWidgetItem* item = m_tree->currentItem())
                 m_model.MastAdmClr_Click(item->text(0));
         }},
        {QStringLiteral("Command16"), [this] {
             if (m_model.Command16_Click())
                 close();
         }},
        {QStringLiteral("Command18"), [this, args] { m_model.Command18_Click(args.value(0)); }},
        {QStringLiteral("Command8"), [this] { m_model.Command8_Click(); }},
        {QStringLiteral("Convert6To7"), [this] { Convert6To7_Click(); }},
        {QStringLiteral("Command6"), [this] {
             if (m_model.Command6_Click())
                 showOldLanguages();
         }},
        {QStringLiteral("ImportOldLangCo"), [this] {
             QStringList selected;
             for (int i = 0; i < m_oldLanguages->count(); ++i)
                 if (m_oldLanguages->item(i)->isSelected()) {
                     // The marks are cleared while the names are collected, so the list is left
                     // with nothing selected, whatever the import returns.
                     m_oldLanguages->item(i)->setSelected(false);
                     selected << m_oldLanguages->item(i)->text();
                 }
             // Only the language list and the texts follow the table: what
             // is typed elsewhere waits for OK.
             if (m_model.ImportOldLangCo_Click(selected) > 0) {
                 showLanguages();
                 SetConvCaptions();
             }
         }},
        {QStringLiteral("CommLoadDef"), [this] {
             // Done: the program ends at once, nothing else saved. The
             // currency kept is the one the box shows.
             if (auto* currency = qobject_cast<QComboBox*>(m_controls.value(QStringLiteral("DBCombo1"))))
                 m_model.setValue(QStringLiteral("DBCombo1"), currency->currentText());
             // On success the model's ended() is expected to hold, and closeEvent then asks no
             // question.
             if (m_model.CommLoadDef_Click())
                 close();
         }},
        {QStringLiteral("LangImport"), [this] {
             if (m_model.LangImport_Click()) {
                 showLanguages();
                 SetConvCaptions();
             }
         }},
        {QStringLiteral("MnuConfTreeDir_new"), [this] { MnuConfTreeDir_new_Click(); }},
        {QStringLiteral("MnuConfTreeDir_rename"), [this] { MnuConfTreeDir_rename_Click(); }},
        {QStringLiteral("MnuConfTreeDir_delete"), [this] { MnuConfTreeDir_delete_Click(); }},
        {QStringLiteral("MnuConfTreeDir_SDefault"), [this] { MnuConfTreeDir_SDefault_Click(); }},
        {QStringLiteral("MnuConfTreeDir_Repair"), [this] { MnuConfTreeDir_Repair_Click(); }},
        {QStringLiteral("Command_OK"), [this] { Command_OK_Click(); }},
        {QStringLiteral("Command1"), [this] { Command1_Click(); }},
        {QStringLiteral("close"), [this] { close(); }},
    };
    const auto it = commands.constFind(name);
    if (it == commands.constEnd())
        return false;
    (*it)();
    return true;
}

// Lists the languages of the older database just opened and keeps its path with the list, as the
// property named tag.
void Conv::showOldLanguages()
{
    m_oldLanguages->clear();
    m_oldLanguages->addItems(m_model.oldLanguages());
    m_oldLanguages->setProperty("tag", m_model.oldLanguagesPath());
}

// Finds the button for a folder field by asking the model, for each of the five buttons, which
// field it fills. The pairs are thus kept in one place, ConvModel::folderField. An empty result
// means a field without a button.
QString Conv::fieldButton(const QString& field)
{
    for (const char* b : {"CentMachineFolderCommand", "Command10", "Command11Ar", "Command17", "Command19"})
        if (ConvModel::folderField(QString::fromLatin1(b)) == field)
            return QString::fromLatin1(b);
    return QString();
}

// Shared by the five folder buttons. The values are taken first, because a chosen folder ends in
// showValues, which would overwrite unsaved typing.
void Conv::folderButton(const QString& button)
{
    takeValues();
    if (m_model.folderButton(button))
        showValues();
}

// Shows the fields the chosen machine uses, each with its label. It changes only what is visible:
// hidden fields keep their values, and readControls still reads them.
void Conv::applyMachineView(const ConvModel::MachineView& view)
{
    auto show = [this](const char* name, bool on) {
        if (QWidget* w = m_controls.value(QString::fromLatin1(name)))
            w->setVisible(on);
        if (QLabel* l = m_labels.value(QString::fromLatin1(name)))
            l->setVisible(on);
    };
    // The port frame: the port and its settings, and the two machine checks.
    show("PortN", view.portFrame);
    show("PortString", view.portFrame);
    // Without the port frame the two checks are hidden too, whatever machineChecks says.
    if (view.portFrame) {
        show("Check_Change_Ang", view.machineChecks);
        show("CheckSkipKabanCheck", view.machineChecks);
    } else {
        show("Check_Change_Ang", false);
        show("CheckSkipKabanCheck", false);
    }
}

bool Conv::eventFilter(QObject* watched, QEvent* event)
{
    // m_listing is tested first, since events can pass through here before it is made. Returning
    // true keeps the double click from the text box, which would select a word with it.
    if (m_listing && watched == m_listing->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        runCommand(QStringLiteral("Text15_DblClick"));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::admin

namespace vx::admin {

namespace {

// A check box's Value: 1 ticked, 2 greyed, 0 clear.
int frame6CheckValue(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

}  // namespace

// Collects the ticks of the hidden import frame and runs the catalogue import with them. The
// import object lives for this one click, so the function it is given may capture the window.
void Conv::Command2_Click()
{
    // The groups are read under the names their boxes were built with; a group without a box
    // leaves no entry in checks.
    CatalogTableImport import(m_model.context());
    for (const auto& g : CatalogTableImport::groups())
        if (auto* c = qobject_cast<QCheckBox*>(control(QString::fromLatin1(g.control))))
            import.checks.insert(QString::fromLatin1(g.control), frame6CheckValue(c->checkState()));
    // Update_Exist is not one of the import's groups and is read separately, just as its box was
    // added separately.
    if (auto* c = qobject_cast<QCheckBox*>(control(QStringLiteral("Update_Exist"))))
        import.checks.insert(QStringLiteral("Update_Exist"), frame6CheckValue(c->checkState()));
    // An older catalogue is offered the version test's conversion first.
    import.versionTest = [this](const QString& path) {
        return ConvertVarFunction(m_model.versionTestServices()).BaseTestDBVer(path);
    };
    import.Command2_Click();
}

}  // namespace vx::admin

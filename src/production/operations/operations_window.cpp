/*
 * Builds a three-tab window over one OperationsWindowModel and moves values between its controls
 * and that model. The constructor builds the pages, loads the model and then fills the controls,
 * in that order. Directions and most check boxes go to the model as soon as the user changes them,
 * while typed texts and the remaining controls wait for fromControls, which OK and the swap button
 * run. On the accessories tab the filter, group, order and chosen id are kept as shared state, so
 * the list can be read again and the same accessory selected.
 */
#include "production/operations/operations_window.h"

#include "common/val_num.h"
#include "platform/ui/stored_text.h"
#include "production/operations/centre_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::production {

namespace {

// The colour is drawn as a wide left border of the label, so rgb must be a colour that a Qt style
// sheet accepts, such as "#00ff00".
QLabel* swatch(const char* rgb, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setStyleSheet(QStringLiteral("border-left: 14px solid %1; padding-left: 4px;").arg(QString::fromLatin1(rgb)));
    return l;
}

}  // namespace

namespace {

// Takes the services by value and returns the changed copy, so the host can be put in within the
// constructor's initialiser list, before the model is built from them.
OperationsWindowServices withHost(OperationsWindowServices s, OperationsWindowHost* host)
{
    s.host = host;
    return s;
}

}  // namespace

// The window owns the host; the services carry only a raw pointer to it, and the model is built
// from those services. Members are initialised in the order the class declares them, so m_host has
// to come before m_s and m_s before m_model. Keep that order when adding members.
Table_Accessories_Operations::Table_Accessories_Operations(OperationsWindowServices services,
                                                           std::unique_ptr<OperationsWindowHost> host,
                                                           QWidget* parent)
    : QWidget(parent), m_host(std::move(host)), m_s(withHost(services, m_host.get())), m_model(m_s)
{
    setObjectName(QString::fromLatin1(kOperationsWindow));
    // The fallback is used both without a host and when the host has no text for the number, so a
    // caption is not left blank by a missing translation.
    auto text = [this](int n, const char* fallback) {
        const QString t = m_host ? m_host->languageText(n) : QString();
        return t.isEmpty() ? QString::fromLatin1(fallback) : t;
    };
    setWindowTitle(text(1, "Machining operations"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    auto* accessories = new QWidget(m_tabs);
    auto* settings = new QWidget(m_tabs);
    auto* dovir = new QWidget(m_tabs);
    m_tabs->addTab(accessories, text(2, "Accessories"));
    m_tabs->addTab(settings, text(3, "Settings"));
    m_tabs->addTab(dovir, QStringLiteral("Dovir "));
    buildAccessories(accessories);
    buildSettings(settings);
    buildDovir(dovir);

    // The pages must exist by now, because toControls writes through the control pointers that the
    // build methods set.
    m_model.load();
    toControls();
    // Without a catalogue database the group box and the accessory list stay empty; the other two
    // tabs are filled all the same.
    if (m_s.catalogDb) {
        m_groups->addItems(m_model.groups());
        m_groups->setCurrentIndex(-1);  // the list shows every accessory: no group is chosen
        showAccessories(OperationsWindowModel::Filter::All, OperationsWindowModel::Order::None);
    }
    m_tabs->setCurrentIndex(2);
    // ClearToolTips: with "Show tooltips" off no control keeps a tip.
    if (m_host && common::ValNum(m_host->GetStatusSetting(QStringLiteral("Show tooltips"), 1)) == 0)
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
    // Fixed last, so that the size hint takes in the finished pages and their translated captions.
    setFixedSize(sizeHint());
}

// The page is a read-only list above an edit box: the list chooses an accessory, the box shows its
// operations, and Save writes the box back to the accessory in m_current. Handlers reload the list
// through showAccessories, which keeps that choice in step.
void Table_Accessories_Operations::buildAccessories(QWidget* page)
{
    auto* l = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    m_groups = new QComboBox(page);
    m_groups->setObjectName(QStringLiteral("DBCombo1"));
    auto* all = new QPushButton(QStringLiteral("All"), page);
    all->setObjectName(QStringLiteral("Command1"));
    auto* withOps = new QPushButton(QStringLiteral("Not \"\""), page);
    withOps->setObjectName(QStringLiteral("Command6"));
    auto* save = new QPushButton(QStringLiteral("Save"), page);
    save->setObjectName(QStringLiteral("Command_Save"));
    save->setToolTip(QStringLiteral("Save refuse group"));
    top->addWidget(m_groups, 1);
    top->addWidget(all);
    top->addWidget(withOps);
    top->addWidget(save);
    l->addLayout(top);
    // A copy of the model's field names, which also sets the number of columns. Only the captions
    // of columns 0 and 2 are translated; the handlers below rely on column 0 holding the id and
    // column 2 the name.
    QStringList headers = OperationsWindowModel::accessoryGridFields();
    m_grid = new QTableWidget(0, int(headers.size()), page);
    m_grid->setObjectName(QStringLiteral("DBGrid2"));
    const QString idText = m_host ? m_host->languageText(4) : QString();
    const QString nameText = m_host ? m_host->languageText(5) : QString();
    if (!idText.isEmpty())
        headers[0] = idText;
    if (!nameText.isEmpty())
        headers[2] = nameText;
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(m_grid, 1);
    m_text = new QPlainTextEdit(page);
    m_text->setObjectName(QStringLiteral("Text1"));
    l->addWidget(m_text, 1);

    using F = OperationsWindowModel::Filter;
    using O = OperationsWindowModel::Order;
    // activated is emitted for a choice by the user, not for changes made in code, so filling the
    // box in the constructor does not run this.
    connect(m_groups, &QComboBox::activated, this, [this] {
        // The box is emptied, so it shows no accessory's text: nothing is chosen.
        m_current.clear();
        m_text->clear();
        // Set before the list is read, since showAccessories passes m_group on. It stays set
        // afterwards, so a later click on a header sorts the same group.
        m_group = m_groups->currentText();
        showAccessories(F::Group, O::ById);
    });
    // Unlike choosing a group, these two buttons leave m_current alone, so the accessory stays
    // selected if the new list holds it.
    connect(all, &QPushButton::clicked, this, [this] { showAccessories(F::All, O::ById); });
    connect(withOps, &QPushButton::clicked, this, [this] { showAccessories(F::WithOperations, O::ById); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0 || section == 2)  // other headers leave the list as it is
            showAccessories(m_filter, section == 0 ? O::ById : O::ByName);
    });
    // Row -1 means that no cell is current: the id becomes empty and the box is cleared. Otherwise
    // the text comes from the model, asked with the same filter, group and order as the list. The
    // loop runs to the end, so among equal ids the last one supplies the text.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_current = row >= 0 && m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString();
        QString ops;
        for (const auto& a : m_model.accessories(m_filter, m_group, m_order))
            if (a.id == m_current)
                ops = a.operations;
        vx::ui::showPlain(m_text, ops);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        m_text->setFocus();
        // The script as stored while the box shows it unchanged, its CR LF
        // lines included; a typed one with CR LF lines.
        // Only a new record re-reads the list; the saved accessory stays the
        // chosen one, so the next edit is saved to it as well.
        const bool reread = m_model.newRecordPending();
        // The order of the tests matters: with nothing chosen no save is tried, and after a failed
        // save the list is not read again.
        if (!m_current.isEmpty() && m_model.saveOperations(m_current, vx::ui::plainText(m_text)) && reread)
            showAccessories(m_filter, m_order);
    });
}

// Replaces the rows and finds the chosen accessory again by its id, not by its row, since a new
// order moves rows. If "A7" was in row 3 and sorts to row 0, row 0 becomes current and the edit
// box is left untouched.
void Table_Accessories_Operations::showAccessories(OperationsWindowModel::Filter filter,
                                                   OperationsWindowModel::Order order)
{
    // Remembered for the header clicks, the text look-up and the reload after a save, which repeat
    // the last query.
    m_filter = filter;
    m_order = order;
    const auto rows = m_model.accessories(filter, m_group, order);
    // Resizing the grid and moving the current cell would otherwise run the currentCellChanged
    // handler, which would overwrite m_current and the text in the box halfway through.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].columns.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[r].columns[c]));
    // The chosen accessory stays chosen while the list holds it; a list
    // without it clears the choice and the box that showed its text, so that
    // Save cannot write that text into whichever row is current now.
    int keep = -1;
    for (int r = 0; r < rows.size() && keep < 0 && !m_current.isEmpty(); ++r)
        if (rows[r].id == m_current)
            keep = r;
    if (keep >= 0) {
        // currentColumn is -1 when no cell is current, so the column is raised to at least 0 to
        // make a valid cell.
        m_grid->setCurrentCell(keep, std::max(0, m_grid->currentColumn()));
    } else {
        m_grid->setCurrentCell(-1, -1);
        m_current.clear();
        m_text->clear();
    }
}

// Direction choices and the four drawing boxes reach the model at once. The wing drainage box and
// the file format have no handler here and are read by fromControls.
void Table_Accessories_Operations::buildSettings(QWidget* page)
{
    auto* l = new QGridLayout(page);
    const char* labels[3] = {"Frames Direction:", "H beam direction:", "V beam direction:"};
    // The position in each list is the value handed to the model: 0 for the first entry, 1 for the
    // second. DrawModulOperations takes 1 as the second entry, so changing the order of the texts
    // would reverse their meaning.
    const QStringList items[3] = {{"counterclockwise", "clockwise"}, {"Left to Right", "Right to Left"},
                                  {"top-down", "bottom-up"}};
    for (int i = 0; i < 3; ++i) {
        l->addWidget(new QLabel(QString::fromLatin1(labels[i]), page), i, 0);
        m_direction[i] = new QComboBox(page);
        m_direction[i]->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        m_direction[i]->addItems(items[i]);
        l->addWidget(m_direction[i], i, 1);
        // FramesDirection + i needs the three direction constants to be consecutive, in the order
        // frames, horizontal beams, vertical beams.
        connect(m_direction[i], &QComboBox::activated, this,
                [this, i](int index) { m_model.chooseDirection(FramesDirection + i, index); });
    }
    auto* draw = new QGroupBox(QStringLiteral("Draw opperations"), page);
    auto* dl = new QGridLayout(draw);
    // Takes the member pointer by reference, so it creates the box and stores it in one step. A
    // null key leaves the box without a handler. The key is copied into the connected handler,
    // which outlives this method.
    auto check = [&](QCheckBox*& box, const char* name, const char* caption, const char* key, QWidget* parent) {
        box = new QCheckBox(QString::fromLatin1(caption), parent);
        box->setObjectName(QString::fromLatin1(name));
        if (key)
            connect(box, &QCheckBox::toggled, this,
                    [this, k = QString::fromLatin1(key)](bool on) { m_model.setSwitch(k, on); });
        return box;
    };
    dl->addWidget(check(m_drawHB, "DrawOPHB", "H Beam", "DrawOPHB", draw), 0, 0);
    dl->addWidget(check(m_drawVB, "DrawOPVB", "V Beam", "DrawOPVB", draw), 1, 0);
    dl->addWidget(check(m_drawFr, "DrawOPFr", "Frames", "DrawOPFr", draw), 2, 0);
    dl->addWidget(check(m_showTools, "showToolN", "Show tool numbers", "showToolN", draw), 3, 0);
    // The legend repeats the bands of toolColour: green from 5, blue from 11, red from 15. Change
    // both together.
    dl->addWidget(swatch("#000000", "01-04", draw), 0, 1);
    dl->addWidget(swatch("#00ff00", "05-10", draw), 1, 1);
    dl->addWidget(swatch("#0000ff", "11-14", draw), 2, 1);
    dl->addWidget(swatch("#ff0000", "15-20", draw), 3, 1);
    m_draw = new QPushButton(QStringLiteral("Draw Operations"), draw);
    m_draw->setObjectName(QStringLiteral("Command3"));
    dl->addWidget(m_draw, 4, 0, 1, 2);
    connect(m_draw, &QPushButton::clicked, this, [this] { m_model.drawOperations(); });
    l->addWidget(draw, 3, 0, 1, 2);
    l->addWidget(check(m_wingDrainage, "LoadWingDranageCell", "Load Wing dranage from cell", nullptr, page), 4, 0, 1, 2);
    m_csvFormat = new QComboBox(page);
    m_csvFormat->setObjectName(QStringLiteral("ExpCSVFileFormat"));
    // The index of the entry is what the model stores as expCsvFormat, so new formats belong at
    // the end of the list.
    m_csvFormat->addItems({QStringLiteral("Text"), QStringLiteral("ASCII"), QStringLiteral("Unicode")});
    l->addWidget(m_csvFormat, 5, 0, 1, 2);
    auto* exportUrban = new QPushButton(QStringLiteral("ExportUrban"), page);
    exportUrban->setObjectName(QStringLiteral("Command8"));
    auto* importUrban = new QPushButton(QStringLiteral("ImportUrban"), page);
    importUrban->setObjectName(QStringLiteral("Command9"));
    m_ok = new QPushButton(QStringLiteral("OK"), page);
    m_ok->setObjectName(QStringLiteral("Command7"));
    l->addWidget(exportUrban, 6, 0);
    l->addWidget(importUrban, 6, 1);
    l->addWidget(m_ok, 7, 0, 1, 2);
    // Failures are logged by the model; the window stays as it is.
    connect(exportUrban, &QPushButton::clicked, this, [this] {
        if (m_model.exportUrban().isEmpty())
            return;
    });
    connect(importUrban, &QPushButton::clicked, this, [this] {
        if (!m_host)
            return;
        // An empty path means that no file was chosen, and the import is not started.
        const QString path = m_host->chooseFile(m_host->languageText(95));
        if (path.isEmpty())
            return;
        if (!m_model.importUrban(path).ok)
            return;  // refused: logged, the table unchanged
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
}

// The check boxes for screwing and for changing the mullion sides go to the model when toggled.
// The text boxes and the colour index box are read by fromControls.
void Table_Accessories_Operations::buildDovir(QWidget* page)
{
    auto* l = new QFormLayout(page);
    m_left = new QLineEdit(page);
    m_left->setObjectName(QStringLiteral("Text2"));
    m_right = new QLineEdit(page);
    m_right->setObjectName(QStringLiteral("Text3"));
    auto* swap = new QPushButton(QStringLiteral("^ v"), page);
    swap->setObjectName(QStringLiteral("Command4"));
    l->addRow(new QLabel(QStringLiteral("Mullion operations"), page));
    l->addRow(QStringLiteral("Mullion Left\\Down side"), m_left);
    l->addRow(QStringLiteral("Mullion Right\\Up side"), m_right);
    l->addRow(swap);
    const char* screwNames[3] = {"Check1", "Check2", "Check3"};
    const char* screwCaptions[3] = {"Screwing Frames", "Screwing Wings", "Screwing mullions"};
    const char* screwKeys[3] = {"OperationScrewingFrame", "OperationScrewingWing", "OperationScrewingBeam"};
    // Entries 0 to 2 are the spacings and 3 to 5 the colours, each in the order frames, wings,
    // mullions. For i = 1 the row holds TextScrW and TextScrColorW. toControls and fromControls
    // use the same numbering.
    const char* spacingNames[6] = {"TextScrF", "TextScrW", "TextScrM", "TextScrColorF", "TextScrColorW", "TextScrColorM"};
    for (int i = 0; i < 3; ++i) {
        m_screw[i] = new QCheckBox(QString::fromLatin1(screwCaptions[i]), page);
        m_screw[i]->setObjectName(QString::fromLatin1(screwNames[i]));
        connect(m_screw[i], &QCheckBox::toggled, this,
                [this, k = QString::fromLatin1(screwKeys[i])](bool on) { m_model.setSwitch(k, on); });
        auto* row = new QHBoxLayout;
        m_spacing[i] = new QLineEdit(page);
        m_spacing[i]->setObjectName(QString::fromLatin1(spacingNames[i]));
        m_spacing[i + 3] = new QLineEdit(page);
        m_spacing[i + 3]->setObjectName(QString::fromLatin1(spacingNames[i + 3]));
        row->addWidget(m_spacing[i]);
        row->addWidget(new QLabel(QStringLiteral("mm  Color"), page));
        row->addWidget(m_spacing[i + 3]);
        l->addRow(m_screw[i], row);
    }
    m_locks = new QLineEdit(page);
    m_locks->setObjectName(QStringLiteral("TextAccessMetal"));
    l->addRow(QStringLiteral("Locks"), m_locks);
    m_cutPos = new QLineEdit(page);
    m_cutPos->setObjectName(QStringLiteral("CutMetPosSize"));
    l->addRow(QStringLiteral("Position | Size:"), m_cutPos);
    m_changeMullScrew = new QCheckBox(QStringLiteral("Change mullion screwing L/ R"), page);
    m_changeMullScrew->setObjectName(QStringLiteral("ChangeMullScrew"));
    connect(m_changeMullScrew, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setSwitch(QStringLiteral("ChangeMullScrew"), on); });
    l->addRow(m_changeMullScrew);
    m_colorIndex = new QCheckBox(QStringLiteral("Add color index in file"), page);
    m_colorIndex->setObjectName(QStringLiteral("AddColorIndexDovir"));
    l->addRow(m_colorIndex);
    auto* file = new QPushButton(QStringLiteral("File"), page);
    file->setObjectName(QStringLiteral("Command5"));
    auto* ok = new QPushButton(QStringLiteral("OK"), page);
    ok->setObjectName(QStringLiteral("Command2"));
    l->addRow(file, ok);
    // The boxes are read first, so the texts exchanged are those on screen and not those last
    // loaded. If the swap fails, the two model members are exchanged back to match the boxes; this
    // counts on swapMullionLists leaving them exchanged when it returns false.
    connect(swap, &QPushButton::clicked, this, [this] {
        fromControls();
        if (m_model.swapMullionLists())
            toControls();
        else  // not written: the boxes keep what the user sees
            std::swap(m_model.mullionLeftDown, m_model.mullionRightUp);
    });
    connect(file, &QPushButton::clicked, this, [this] {
        if (!m_model.machineFile())
            return;  // logged: the machine files are not written
    });
    // The local button named ok hides the method of that name, hence the explicit this. Both OK
    // buttons end in the same method.
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
}

// Blocks the eight check boxes whose toggled signal calls setSwitch; without that, loading would
// write each changed value back. The combo boxes need no block, since activated is not emitted for
// changes in code. A further box with a toggled handler has to be added to the blockers.
void Table_Accessories_Operations::toControls()
{
    const OperationsWindowModel& m = m_model;
    // Filling the controls is no change of the user's.
    const QSignalBlocker b1(m_drawHB), b2(m_drawVB), b3(m_drawFr), b4(m_showTools), b5(m_screw[0]),
        b6(m_screw[1]), b7(m_screw[2]), b8(m_changeMullScrew);
    m_left->setText(m.mullionLeftDown);
    m_right->setText(m.mullionRightUp);
    const int directions[3] = {m.frameDirection, m.hBeamDirection, m.vBeamDirection};
    for (int i = 0; i < 3; ++i)
        m_direction[i]->setCurrentIndex(directions[i]);
    m_drawHB->setChecked(m.drawHBeams);
    m_drawVB->setChecked(m.drawVBeams);
    m_drawFr->setChecked(m.drawFrames);
    m_showTools->setChecked(m.showToolNumbers);
    m_wingDrainage->setChecked(m.loadWingDrainage);
    m_csvFormat->setCurrentIndex(m.expCsvFormat);
    m_screw[0]->setChecked(m.screwFrames);
    m_screw[1]->setChecked(m.screwWings);
    m_screw[2]->setChecked(m.screwMullions);
    // Same order as the spacing boxes: three distances, then three colours.
    const QString spacings[6] = {m.screwFramesMm, m.screwWingsMm, m.screwMullionsMm,
                                 m.screwColorFramesMm, m.screwColorWingsMm, m.screwColorMullionsMm};
    for (int i = 0; i < 6; ++i)
        m_spacing[i]->setText(spacings[i]);
    m_locks->setText(m.locks);
    m_cutPos->setText(m.cutPositionSize);
    m_changeMullScrew->setChecked(m.changeMullionScrewing);
    m_colorIndex->setChecked(m.addColorIndex);
}

// Collects what the controls do not report themselves. The eight boxes that toControls blocks are
// left out, because each change to them has already gone through setSwitch. The directions are
// read here as well, although choosing one reports it at once.
void Table_Accessories_Operations::fromControls()
{
    OperationsWindowModel& m = m_model;
    m.mullionLeftDown = m_left->text();
    m.mullionRightUp = m_right->text();
    m.frameDirection = m_direction[0]->currentIndex();
    m.hBeamDirection = m_direction[1]->currentIndex();
    m.vBeamDirection = m_direction[2]->currentIndex();
    m.loadWingDrainage = m_wingDrainage->isChecked();
    m.expCsvFormat = m_csvFormat->currentIndex();
    m.screwFramesMm = m_spacing[0]->text();
    m.screwWingsMm = m_spacing[1]->text();
    m.screwMullionsMm = m_spacing[2]->text();
    m.screwColorFramesMm = m_spacing[3]->text();
    m.screwColorWingsMm = m_spacing[4]->text();
    m.screwColorMullionsMm = m_spacing[5]->text();
    m.locks = m_locks->text();
    m.cutPositionSize = m_cutPos->text();
    m.addColorIndex = m_colorIndex->isChecked();
}

// The controls are read before the model acts, so typed text is included. Nothing in this method
// closes the window.
void Table_Accessories_Operations::ok()
{
    fromControls();
    if (!m_model.ok())
        return;  // logged; the controls keep what was typed
}

}  // namespace vx::production

/*
 * Builds and runs the cutting manager window, the plan chooser window and the printer that the
 * piece labels go to. Both windows own a host and a model made on that host; user actions go to
 * the model, and the controls are then filled again from it. In the cutting manager this runs
 * through the model's changed signal into one refresh that redraws the whole window, with a flag
 * that keeps the lists' own signals from being taken for user choices. The chooser refills its
 * list itself after each action that can change the files. The label printer collects lines and
 * touches the system printer when the job is ended.
 */
#include "production/cutting_manager/cutting_manager_window.h"

#include "drawing/draw_target.h"
#include "production/cutting_manager/cutting_manager_host.h"
#include "production/cutting_manager/writers/job_writers.h"
#include "platform/files/legacy_text_file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"
#include "platform/vb/vb_number.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace vx::production {

// Name and size count for the whole job: endJob reads them when it paints, so a call between two
// printLine calls also changes the lines queued before it. Bold is different, as it is stored with
// each line.
void QtLabelPrinter::setFont(const QString& name, double size)
{
    m_font = name;
    m_size = size;
}

void QtLabelPrinter::setBold(bool on) { m_bold = on; }

// The bold state is copied into the line here, so a later setBold affects the lines that follow
// and not those already queued.
void QtLabelPrinter::printLine(const QString& line) { m_lines << Line{line, m_bold}; }

// Paints the queued lines as one print job and returns false with a message when the printer can't
// take it. error is written without a check, so the caller must pass a string.
bool QtLabelPrinter::endJob(QString* error)
{
    // The queue is emptied before anything can fail: a refused job must not leave its lines to be
    // printed on top of the next label. Font, size and bold state stay as they were set.
    const QList<Line> lines = std::exchange(m_lines, {});
    QPrinter printer;
    if (!printer.isValid()) {
        *error = QStringLiteral("no printer");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("the printer %1 refused the job").arg(printer.printerName());
        return false;
    }
    // drawText takes the baseline, not the top of the text, so the line height is added before
    // each line is drawn. With a height of 20 the baselines are at 20, 40, 60; starting at 0 would
    // put the first line above the page.
    double y = 0;
    for (const Line& l : lines) {
        QFont f(m_font);
        f.setPointSizeF(m_size);
        f.setBold(l.bold);
        painter.setFont(f);
        y += painter.fontMetrics().height();
        painter.drawText(QPointF(0, y), l.text);
    }
    // Ending the painter closes the job, and a printer can still refuse it at this point, so
    // success is reported after this check and not after the last drawText.
    if (!painter.end()) {
        *error = QStringLiteral("the printer %1 refused the job").arg(printer.printerName());
        return false;
    }
    return true;
}

namespace {

int px(double twips) { return vx::ui::twipsToPixels(twips); }

}  // namespace

// The order matters: the model is made on the host, build connects controls to the model, and the
// model's signals are connected once the controls that refresh and the handlers write to exist.
// Loading comes last, so that changes signalled during it find a complete window.
CutingManager::CutingManager(std::unique_ptr<CuttingManagerHost> host, const QString& planPath, QWidget* parent)
    : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QLatin1String(kCutingManager));
    m_model = std::make_unique<CuttingManagerModel>(*m_host);
    // The bar is drawn from the pictures' own top left corner, without the
    // drawing window's margin.
    m_target1 = std::make_unique<vx::drawing::ImageTarget>(6500, 245, font(), vx::ui::kTwipsPerPixel, 0);
    m_target2 = std::make_unique<vx::drawing::ImageTarget>(6500, 630, font(), vx::ui::kTwipsPerPixel, 0);
    // The model gets plain pointers while the window keeps ownership. The targets must therefore
    // not be replaced without calling setTargets again.
    m_model->setTargets(m_target1.get(), m_target2.get());
    build();
    connect(m_model.get(), &CuttingManagerModel::changed, this, &CutingManager::refresh);
    // During a run each character is appended at the end of the send box instead of redrawing the
    // window. The cursor is a separate one on the document, so the user's own cursor and selection
    // in the box are not used for it.
    connect(m_model.get(), &CuttingManagerModel::characterSent, this, [this](int position, const QString& shown) {
        m_charPosition->setText(QString::number(position));
        QTextCursor end(m_send->document());
        end.movePosition(QTextCursor::End);
        end.insertText(shown);
    });
    // Second half of closing during a run: closeEvent has set m_closePending and refused the
    // close, and the close is repeated here. Without that flag the end of a run leaves the window
    // open.
    connect(m_model.get(), &CuttingManagerModel::runFinished, this, [this] {
        if (!m_closePending)
            return;
        // In the work area the frame is the window: closing only this
        // widget would leave an empty frame behind.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
    // formLoad takes no path, so the plan must be in FileLoaded before it is called.
    m_model->FileLoaded = planPath;
    m_model->formLoad();
    // The combo box is set from the model after formLoad, since fromControls later copies the box
    // back into the model. The items stand in the order of the printType values, 0 and 1.
    m_printType->setCurrentIndex(m_model->printType);
    refresh();
}

// Defined here because the header merely declares ImageTarget, and a unique_ptr needs the complete
// type to delete it.
CutingManager::~CutingManager() = default;

void CutingManager::openPlan(const QString& path, const QString& name)
{
    // LoadProfList reads the path from this field, so it is set first. A load that is still
    // pending counts as a success below and takes the new caption too.
    m_model->FileLoaded = path;
    // A plan that did not load (logged) leaves the caption of the one shown.
    if (m_model->LoadProfList() || m_model->loadPending())
        m_model->setMyName(name);
    // The plan is worked from its profiles: the keyboard goes there, not
    // to the first box that takes typing (the text-to-words converter).
    m_profiles->setFocus(Qt::OtherFocusReason);
}

void CutingManager::planSaved(const QString& path)
{
    // Canonical paths make two spellings of one file compare equal, such as a relative and an
    // absolute path. The canonical path of a file that doesn't exist is empty; without the isEmpty
    // test two missing files would count as the same plan.
    const QString shown = QFileInfo(m_model->FileLoaded).canonicalFilePath();
    if (shown.isEmpty() || shown != QFileInfo(path).canonicalFilePath())
        return;
    // The profile is remembered by its text, and before the reload, because its row may be another
    // one in the plan as saved.
    const QString profile = m_model->selectedProfile();
    if (m_model->LoadProfList() || m_model->loadPending())
        m_model->setMyName(QFileInfo(m_model->FileLoaded).fileName());
    // indexOf gives -1 when the profile is gone from the plan. For -1 and for row 0 nothing is
    // selected here, and the row that the reload left stays.
    const qsizetype row = m_model->profiles().indexOf(profile);
    if (row > 0)
        m_model->selectProfile(int(row));
}

// Creates the controls, lays them out and connects them. It is meant to run once, after the host
// and the model exist: the captions come from the host, and the connections at the end use the
// model.
void CutingManager::build()
{
    auto text = [this](int n) { return m_host->languageText(QLatin1String(kCutingManager), n); };
    auto* top = new QVBoxLayout(this);
    m_title = new QLineEdit(this);
    m_title->setReadOnly(true);
    m_title->setFrame(false);
    top->addWidget(m_title);

    auto* lists = new QHBoxLayout;
    m_profiles = new QListWidget(this);
    m_profiles->setObjectName(QStringLiteral("ListPriD"));
    m_profiles->setFixedWidth(px(1800));
    m_bars = new QListWidget(this);
    m_bars->setObjectName(QStringLiteral("List1"));
    lists->addWidget(m_profiles);
    lists->addWidget(m_bars, 1);
    m_layout = new QPushButton(QStringLiteral("<>"), this);
    m_layout->setObjectName(QStringLiteral("Image1"));
    lists->addWidget(m_layout, 0, Qt::AlignTop);
    top->addLayout(lists);
    m_profiles->setMinimumHeight(px(1425));

    m_picture2 = new QLabel(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    // A QLabel has no click signal, so presses on the bar's picture are picked up in eventFilter.
    m_picture1->installEventFilter(this);
    top->addWidget(m_picture2);
    top->addWidget(m_picture1);
    auto* captions = new QHBoxLayout;
    m_label2 = new QLabel(this);
    m_label1 = new QLabel(this);
    m_label4 = new QLabel(this);
    captions->addWidget(m_label2);
    captions->addWidget(m_label1, 1);
    captions->addWidget(m_label4);
    top->addLayout(captions);
    auto* pieceRow = new QHBoxLayout;
    pieceRow->addWidget(new QLabel(text(14), this));
    m_text3 = new QLineEdit(this);
    m_text3->setReadOnly(true);
    pieceRow->addWidget(m_text3, 1);
    top->addLayout(pieceRow);

    auto* buttons = new QHBoxLayout;
    m_transmit = new QPushButton(this);
    m_transmit->setObjectName(QStringLiteral("Command3"));
    m_printType = new QComboBox(this);
    // The order of the items is the meaning of printType: index 0 and index 1 are stored in the
    // model as they are.
    m_printType->addItems({text(38), text(39)});
    m_print = new QPushButton(QStringLiteral("Labels"), this);
    m_print->setObjectName(QStringLiteral("Command1"));
    m_planDoc = new QPushButton(QStringLiteral("Plan"), this);
    m_planDoc->setObjectName(QStringLiteral("Com_Print_Wo"));
    // As laid out, the plan document is printed from the plan chooser.
    m_planDoc->hide();
    m_asFile = new QCheckBox(text(31), this);
    m_asFile->setObjectName(QStringLiteral("Check_As_File"));
    buttons->addWidget(m_transmit);
    buttons->addWidget(m_printType);
    buttons->addWidget(m_print);
    buttons->addWidget(m_planDoc);
    buttons->addWidget(m_asFile);
    buttons->addStretch();
    top->addLayout(buttons);

    // The Dovir link's boxes, shown for machine type 3: the codes, the
    // times (ms) and the pieces of one transmission.
    m_dovirBox = new QWidget(this);
    auto* dovirRow = new QHBoxLayout(m_dovirBox);
    dovirRow->setContentsMargins(0, 0, 0, 0);
    auto* codesFrame = new QGroupBox(text(35), m_dovirBox);
    codesFrame->setObjectName(QStringLiteral("Frame3"));
    auto* timesFrame = new QGroupBox(text(34), m_dovirBox);
    timesFrame->setObjectName(QStringLiteral("Frame2"));
    auto* codesGrid = new QGridLayout(codesFrame);
    auto* timesGrid = new QGridLayout(timesFrame);
    struct Box {
        const char* name;
        int label;
    };
    // The order must match the pointers in dovirValue, as both are reached by the same index.
    // Entries 0 to 3 go to the codes frame, 4 to 7 to the times frame, and 8 is the count box.
    const Box boxes[] = {{"Start_Text1", 18},          {"Code_from_Maxer", 19}, {"Stop_Text1", 20},
                         {"StopCom_Text1", 22},        {"Dovir_Start_code_int", 23}, {"Wait_Maxer", 24},
                         {"Text_inter", 25},           {"PicW", 26},           {"TextSendByCount", 43}};
    for (int i = 0; i < 9; ++i) {
        QWidget* frame = i < 4 ? static_cast<QWidget*>(codesFrame) : i < 8 ? timesFrame : m_dovirBox;
        m_dovir[i] = new QLineEdit(frame);
        m_dovir[i]->setObjectName(QLatin1String(boxes[i].name));
        m_dovir[i]->setMaximumWidth(px(900));
        // The count box's caption stands in the counts' grid below.
        if (i < 8) {
            // Each frame holds four rows, so i % 4 is the row within the frame: box 5 stands in
            // row 1 of the times grid.
            QGridLayout* grid = i < 4 ? codesGrid : timesGrid;
            grid->addWidget(new QLabel(text(boxes[i].label), frame), i % 4, 0);
            grid->addWidget(m_dovir[i], i % 4, 1);
        }
        // What is typed is the model's at once: a refresh between two
        // boxes must not put back the value from before.
        connect(m_dovir[i], &QLineEdit::textEdited, this, [this, i](const QString& t) { *dovirValue(i) = t; });
    }
    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(text(43), m_dovirBox), 0, 0);
    counts->addWidget(m_dovir[8], 0, 1);
    m_coPieces = new QLabel(m_dovirBox);
    m_coPieces->setObjectName(QStringLiteral("CoPieces"));
    counts->addWidget(new QLabel(text(42), m_dovirBox), 1, 0);
    counts->addWidget(m_coPieces, 1, 1);
    m_charPosition = new QLabel(QStringLiteral("0"), m_dovirBox);
    m_charPosition->setObjectName(QStringLiteral("Label5"));
    counts->addWidget(m_charPosition, 2, 1);
    m_ascii = new QCheckBox(text(36), m_dovirBox);
    m_ascii->setObjectName(QStringLiteral("Check1_viMode"));
    counts->addWidget(m_ascii, 3, 0, 1, 2);
    dovirRow->addWidget(codesFrame);
    dovirRow->addWidget(timesFrame);
    dovirRow->addLayout(counts);
    top->addWidget(m_dovirBox);

    auto* logs = new QGridLayout;
    m_send = new QPlainTextEdit(this);
    m_send->setObjectName(QStringLiteral("Text4"));
    m_send->setReadOnly(true);
    m_receive = new QPlainTextEdit(this);
    m_receive->setObjectName(QStringLiteral("Text1_com3"));
    m_receive->setReadOnly(true);
    logs->addWidget(new QLabel(text(28), this), 0, 0);
    logs->addWidget(new QLabel(text(27), this), 0, 1);
    logs->addWidget(m_send, 1, 0);
    logs->addWidget(m_receive, 1, 1);
    top->addLayout(logs);

    auto* codes = new QHBoxLayout;
    m_string = new QLineEdit(this);
    m_string->setObjectName(QStringLiteral("Text1"));
    m_digits = new QLineEdit(this);
    m_digits->setObjectName(QStringLiteral("Text6"));
    auto* up = new QPushButton(QStringLiteral("up2down"), this);
    up->setObjectName(QStringLiteral("Command2"));
    auto* down = new QPushButton(QStringLiteral("down2up"), this);
    down->setObjectName(QStringLiteral("Command5"));
    codes->addWidget(new QLabel(text(30), this));
    codes->addWidget(m_string);
    codes->addWidget(up);
    codes->addWidget(new QLabel(text(29), this));
    codes->addWidget(m_digits);
    codes->addWidget(down);
    top->addLayout(codes);

    // The layout switch shows only a sign: it says what it does by its tip
    // even when tips are turned off, as the chooser's sign buttons do.
    m_layout->setToolTip(text(7));
    // The second argument is the default: without a stored setting the tips are shown.
    if (m_host->GetStatusSetting(QStringLiteral("Show tooltips"), 1).toInt() != 0) {
        m_planDoc->setToolTip(text(3));
        m_profiles->setToolTip(text(5));
        m_bars->setToolTip(text(6));
    }

    // Two cases are filtered out: rows set by refresh itself, and the row the model already has.
    // When the model turns the choice down, refresh puts the list back on the model's profile, so
    // that list and model don't differ. The bar list below works the same way.
    connect(m_profiles, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row != m_model->profileIndex() && !m_model->selectProfile(row))
            refresh();
    });
    connect(m_bars, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row != m_model->barIndex() && !m_model->selectBar(row))
            refresh();
    });
    // The mouse let go over a bar (List1's mouse up): its first piece is
    // marked again, also on the bar chosen already. Queued: the redraw
    // refills the list, which must not happen inside its own click.
    connect(m_bars, &QListWidget::itemClicked, this, [this] {
        // The row is the one current when the queued call runs. Outside drawing mode the pictures
        // are hidden and there is no mark to set again.
        if (!m_refreshing && m_model->DrawMode == 1)
            m_model->selectBar(m_bars->currentRow());
    }, Qt::QueuedConnection);
    connect(m_layout, &QPushButton::clicked, m_model.get(), &CuttingManagerModel::toggleDrawMode);
    // The controls are copied into the model first, so that the run starts with what the window
    // shows.
    connect(m_transmit, &QPushButton::clicked, this, [this] {
        fromControls();
        m_model->Command3_Click();
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        fromControls();
        // The printer lives for this one click, so Command1_Click must be done with it when it
        // returns.
        QtLabelPrinter printer;
        m_model->Command1_Click(printer);
    });
    connect(m_planDoc, &QPushButton::clicked, m_model.get(), &CuttingManagerModel::printPlanDocument);
    connect(m_asFile, &QCheckBox::toggled, this, [this](bool on) { m_model->checkAsFile = on; });
    // The flag is set before refresh, because refresh reads it back from the model into the check
    // box.
    connect(m_ascii, &QCheckBox::toggled, this, [this](bool on) {
        m_model->asciiMode = on;
        refresh();
    });
    connect(up, &QPushButton::clicked, this, [this] { m_digits->setText(CutingManager::up2down(m_string->text(), m_host->codePage())); });
    connect(down, &QPushButton::clicked, this, [this] {
        QString error;
        // On a bad number the text box keeps its content and the message names the part that was
        // refused.
        if (const auto s = CutingManager::down2up(m_digits->text(), m_host->codePage(), &error))
            m_string->setText(*s);
        else
            m_host->dialogs().msgBox(error);
    });
}

// Returns a pointer into the model, so callers read and write the value in place. i must be 0 to
// 8; it is not checked. A new box needs its place here, in the table in build and in the size of
// m_dovir.
QString* CutingManager::dovirValue(int i) const
{
    QString* values[] = {&m_model->dovir.startCode,  &m_model->dovir.confirmCode, &m_model->dovir.pieceEndCode,
                         &m_model->dovir.endCode,    &m_model->dovir.startGap,    &m_model->dovir.waitMaxer,
                         &m_model->dovir.charInterval, &m_model->dovir.pieceWait, &m_model->dovir.sendByCount};
    return values[i];
}

// Collects the controls' state before a run or a print. A combo box without a choice has index -1,
// which is stored as 0.
void CutingManager::fromControls()
{
    m_model->printType = m_printType->currentIndex() <= 0 ? 0 : 1;
    m_model->checkAsFile = m_asFile->isChecked();
    m_model->asciiMode = m_ascii->isChecked();
    for (int i = 0; i < 9; ++i)
        *dovirValue(i) = m_dovir[i]->text();
}

// Writes the model's whole state into the controls. It can run at any time after build, also in
// the middle of typing or of a transmission, so it leaves alone what the user is working in.
void CutingManager::refresh()
{
    m_refreshing = true;
    const CuttingManagerModel& m = *m_model;
    setWindowTitle(m.caption().isEmpty() ? m_host->languageText(QLatin1String(kCutingManager), 1) : m.caption());
    m_title->setText(m.plan() ? m.plan()->title : QString());
    // The profile list is refilled when its texts differ from the model's, and otherwise left as
    // it is, which keeps its scroll position through the frequent redraws.
    if (QStringList(m.profiles()) != [this] {
            QStringList l;
            for (int i = 0; i < m_profiles->count(); ++i)
                l << m_profiles->item(i)->text();
            return l;
        }()) {
        m_profiles->clear();
        m_profiles->addItems(m.profiles());
    }
    m_profiles->setCurrentRow(m.profileIndex());
    // Clearing the list and setting its row both signal a changed row. m_refreshing keeps these
    // from reaching selectBar, which would change the model while it is being shown.
    m_bars->clear();
    // One item for each entry, in the model's order: the list's row is used as the model's bar
    // index.
    for (const QString& entry : m.bars())
        m_bars->addItem(barCaption(entry));
    // Must follow the filling of both lists, as the widths are measured from their items.
    showListsWhole();
    m_bars->setCurrentRow(m.barIndex());
    // A run sends the bars chosen at its start: the lists wait for its end.
    m_profiles->setEnabled(!m.SendMode());
    m_bars->setEnabled(!m.SendMode());
    m_transmit->setText(m.transmitCaption());
    m_transmit->setEnabled(m.transmitEnabled());
    m_print->setEnabled(!m.SendMode());
    const bool dovir = m.machineType() == 3;
    m_dovirBox->setVisible(dovir);
    m_asFile->setVisible(dovir);
    // During a run the boxes are not written. Otherwise the box with the keyboard is skipped, so
    // the caret doesn't jump while typing, and equal texts are not set again. setText doesn't emit
    // textEdited, so nothing goes back to the model from here.
    if (dovir && !m.SendMode()) {
        for (int i = 0; i < 9; ++i)
            if (!m_dovir[i]->hasFocus() && m_dovir[i]->text() != *dovirValue(i))
                m_dovir[i]->setText(*dovirValue(i));
        m_asFile->setChecked(m.checkAsFile);
        // A toggle of this check box calls refresh, so an unblocked setChecked would enter refresh
        // again from within itself. The check box above needs no blocker: its handler just stores
        // the same value in the model.
        const QSignalBlocker quiet(m_ascii);
        m_ascii->setChecked(m.asciiMode);
    }
    m_coPieces->setText(QString::number(m.coPieces()));
    m_charPosition->setText(QString::number(m.charPosition()));
    // Replaces the whole text, including the characters appended during a run, so the model's own
    // send box decides what stays visible.
    m_send->setPlainText(m.sendBox());
    m_receive->setPlainText(m.receiveBox());
    const bool drawing = m.DrawMode == 1;
    m_picture1->setVisible(drawing);
    m_picture2->setVisible(drawing);
    if (drawing) {
        m_picture1->setPixmap(QPixmap::fromImage(m_target1->image()));
        m_picture2->setPixmap(QPixmap::fromImage(m_target2->image()));
    }
    m_label1->setText(m.drawState().label1);
    m_label2->setText(m.drawState().label2);
    m_label4->setText(m.drawState().label4);
    m_text3->setText(m.drawState().text3);
    // Must be reached on every path: a return before this line would leave both lists deaf to the
    // user.
    m_refreshing = false;
}

void CutingManager::showListsWhole()
{
    // Width of the longest item, plus the frame on both sides, plus the vertical scroll bar. The
    // bar is counted even while it is hidden, so that its appearing doesn't cover the end of an
    // entry.
    auto needed = [](QListWidget* l) {
        const QAbstractItemView* v = l;
        return v->sizeHintForColumn(0) + 2 * l->frameWidth() + l->verticalScrollBar()->sizeHint().width();
    };
    // 1800 twips is the lower limit for the profiles, also for an empty list. The profile list
    // gets a fixed width, while the bar list gets a minimum and takes up the remaining space.
    m_profiles->setFixedWidth(std::max(px(1800), needed(m_profiles)));
    m_bars->setMinimumWidth(needed(m_bars));
    vx::ui::growToContents(this);
}

QString CutingManager::barCaption(const QString& entry) const
{
    // An entry without pieces, or with fewer than the four fields used below, is shown as it
    // stands instead of with gaps in the caption.
    const BarEntry b = splitBarEntry(entry);
    if (!b.hasPieces || b.fields.size() < 4)
        return entry;
    auto text = [this](int n) { return m_host->languageText(QLatin1String(kCutingManager), n); };
    // A piece's length and angles; its label data in brackets stays for the labels.
    QStringList pieces;
    // Keeps what stands before the first bracket: "1200 45 90(A7)" becomes "1200 45 90". A piece
    // without a bracket is kept whole.
    for (const QString& p : b.pieceTexts)
        pieces << p.section(u'(', 0, 0);
    // For fields 3, 6000, 120 and 4 this gives text 17 with "3: 6000", text 16 with "120", text 21
    // with "(4):" and then the pieces. All values go into one arg call, so a percent sign with a
    // digit inside a piece is not taken for a place to fill.
    return QStringLiteral("%1 %2: %3   %4%5   %6 (%7): %8")
        .arg(text(17).trimmed(), b.field(0), b.field(1), text(16), b.field(2), text(21).trimmed(), b.field(3),
             pieces.join(QStringLiteral("; ")));
}

bool CutingManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture1 && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The model works in twips, so the pixel position is converted. The horizontal position is
        // enough, as the pieces lie side by side along the bar. Returning true ends the event
        // here.
        m_model->clickDrawing(vx::ui::pixelsToTwips(int(e->position().x())));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CutingManager::closeEvent(QCloseEvent* event)
{
    // Closing waits for a running transmission: it is asked to stop, and
    // the window goes when the run has ended.
    if (m_model->SendMode()) {
        // Set before the model is asked to stop: if the run ends within that call, runFinished
        // must already find the flag. The close it then makes passes through here again and is
        // accepted once SendMode is off.
        m_closePending = true;
        m_model->Command3_Click();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Each number is written with a space before it and a comma after it, the last one too, so the
// result ends in a comma. The loop counts from 1 up to the length of the trimmed text; an empty or
// blank text gives an empty result.
QString CutingManager::up2down(const QString& text, const QString& codePage)
{
    const int n = int(text.trimmed().size());
    QString out;
    for (int i = 1; i <= n; ++i)
        out += u' ' + QString::number(qint64(String2digits(i, text, codePage))) + u',';
    return out;
}

std::optional<QString> CutingManager::down2up(const QString& numbers, const QString& codePage, QString* error)
{
    QByteArray out;
    // split keeps empty parts, so the one behind a closing comma is converted like the others.
    for (const QString& part : numbers.split(u',')) {
        const double v = vx::vb::Round(vx::vb::Val(part));
        // The range is tested after rounding, so 65535.4 is accepted as 65535. Written as a
        // negated condition, the test also refuses a value that is not a number. One bad part
        // drops the whole result.
        if (!(v >= 0 && v <= 65535)) {
            if (error)
                *error = QStringLiteral("Digits: %1 is outside 0-65535").arg(part.trimmed());
            return std::nullopt;
        }
        const int w = int(v);
        // Low byte first: 16961 gives 65 and then 66, which reads "AB" in a code page that
        // contains ASCII. The range test above ensures that two bytes are enough.
        out += char(w % 256);
        out += char(w / 256);
    }
    // Decoded once over all bytes, so a character whose bytes lie in two neighbouring words is not
    // cut apart.
    return vx::files::decodeLegacyText(out, codePage);
}

CutingManagerLoader::CutingManagerLoader(std::unique_ptr<CuttingManagerHost> host,
                                         std::function<void(const QString&, const QString&)> openPlan,
                                         std::function<void(const QString&)> planCopied, QWidget* parent)
    : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QLatin1String(kCutingManagerLoader));
    // The model works on the host by reference, so the host must outlive it. openPlan is moved
    // into the model and is empty from here on.
    m_model = std::make_unique<PlanChooserModel>(*m_host, std::move(openPlan));
    auto text = [this](int n) { return m_host->languageText(QLatin1String(kCutingManagerLoader), n); };
    setWindowTitle(text(1));
    auto* top = new QVBoxLayout(this);
    m_text1 = new QLineEdit(this);
    m_text1->setFrame(false);
    top->addWidget(m_text1);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setMinimumSize(px(2685), px(1650));
    top->addWidget(m_files);
    auto* row = new QHBoxLayout;
    m_copy = new QPushButton(QStringLiteral("+"), this);
    m_delete = new QPushButton(QStringLiteral("-"), this);
    m_printDoc = new QPushButton(QStringLiteral("P"), this);
    m_open = new QPushButton(QStringLiteral(">"), this);
    m_copy->setObjectName(QStringLiteral("Command1"));
    m_delete->setObjectName(QStringLiteral("Command2"));
    m_printDoc->setObjectName(QStringLiteral("Com_Print_Wo"));
    m_open->setObjectName(QStringLiteral("Command4"));
    row->addWidget(m_copy);
    row->addWidget(m_delete);
    row->addStretch();
    row->addWidget(m_printDoc);
    row->addWidget(m_open);
    top->addLayout(row);
    // The buttons show only a sign: their tips say what they do, whatever
    // the setting for tips says.
    m_copy->setToolTip(text(3));
    m_delete->setToolTip(text(4));
    m_open->setToolTip(text(5));
    m_printDoc->setToolTip(text(7));
    if (m_host->GetStatusSetting(QStringLiteral("Show tooltips"), 1).toInt() != 0)
        m_files->setToolTip(text(2));
    // The model learns the row first, because showChoice asks the model and not the list. Row -1,
    // no choice, takes the same path.
    connect(m_files, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model->select(row);
        showChoice();
    });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { m_model->File1_DblClick(); });
    connect(m_open, &QPushButton::clicked, this, [this] { m_model->Command4_Click(); });
    // planCopied is moved into the handler, as it is needed long after the constructor has
    // returned. The list is refilled whether or not the copy worked; the caller is told last,
    // after a successful copy, and may have passed no function at all.
    connect(m_copy, &QPushButton::clicked, this, [this, planCopied = std::move(planCopied)] {
        const bool copied = m_model->Command1_Click();
        showFiles();
        if (copied && planCopied)
            planCopied(m_model->copiedPlan());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_model->Command2_Click();
        showFiles();
    });
    // The model follows the box with each change. Nothing here writes the model's text back into
    // the box.
    connect(m_text1, &QLineEdit::textChanged, this, [this](const QString& t) { m_model->Text1 = t; });
    connect(m_printDoc, &QPushButton::clicked, this, [this] { m_model->Com_Print_Wo_Click(); });
    // Loaded after the connections are made; showFiles must follow, as it takes the files and the
    // choice from the model.
    m_model->Form_Load();
    showFiles();
}

CutingManagerLoader::~CutingManagerLoader() = default;

void CutingManagerLoader::plansChanged()
{
    // The model reads first, then the list is filled from it; the other order would show the old
    // files.
    m_model->refresh();
    showFiles();
}

void CutingManagerLoader::showFiles()
{
    // Without the blocker, clearing and refilling would report passing rows to the model's select
    // and overwrite the choice that is about to be restored. As the handler is silent, showChoice
    // is called by hand at the end.
    const QSignalBlocker block(m_files);
    m_files->clear();
    m_files->addItems(m_model->files());
    m_files->setCurrentRow(m_model->selected());
    showChoice();
}

void CutingManagerLoader::showChoice()
{
    // What acts on the chosen plan waits for a choice, also one made after
    // the list was refilled without any.
    const bool any = m_model->selected() >= 0;
    // Opening, deleting and printing need a chosen plan. The copy button is not touched here and
    // stays enabled without one.
    m_open->setEnabled(any);
    m_delete->setEnabled(any);
    m_printDoc->setEnabled(any);
}

}  // namespace vx::production

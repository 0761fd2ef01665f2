#include "reports/windows/gen_report_string_model.h"

#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/office/office_error.h"
#include "platform/ui/dialogs.h"
#include "reports/run/report_selection.h"

#include <exception>
#include <optional>

namespace vx::reports {

namespace {

// The by-module argument a writer gets.
enum class ModuleArg { Flag, Zero, MinusOne };

struct RunStep {
    const char* box;
    const char* sheet;
    ModuleArg arg;
};

// The writers in the run's order. Check1(0) stands for PrCostS, or PrCost
// with the optimisation (its argument is then -1).
const RunStep kSteps[] = {
    {"Check1(6)", "Mat", ModuleArg::Flag},
    {"CheckMaterialiGroup", "MatGrp", ModuleArg::Flag},
    {"Check1(0)", "PrCostS", ModuleArg::Flag},
    {"Check1(2)", "CutSch", ModuleArg::Flag},
    {"Check1(3)", "Glaz", ModuleArg::Zero},
    {"CheckBlinds", "Blind", ModuleArg::Zero},
    {"CheckBlindAcc", "BlindAcc", ModuleArg::Zero},
    {"CheckMosquito", "Mosq", ModuleArg::Zero},
    {"CheckMosquitoAcc", "MosqAcc", ModuleArg::Zero},
    {"Check1(5)", "Spec", ModuleArg::Flag},
    {"Check1(7)", "Glass", ModuleArg::Flag},
    {"Check1(8)", "GlMat", ModuleArg::Flag},
    {"Check1(9)", "Ass", ModuleArg::Flag},
    {"Check1(10)", "Assaccs", ModuleArg::Zero},
    {"CheckArcs", "Arcs", ModuleArg::Flag},
    {"CheckMedial_Result", "MedRes", ModuleArg::Flag},
};

const char* const kKitDocument = "Print_SpecifikaciaKitDiap";
const char* const kDocumentBoxes[] = {"CheckIrGlazing", "CheckBlindsDetails", "CheckMosquitoDetails"};

// Texts of the window beyond the captions.
constexpr int kTextQuestion = 18;
constexpr int kTextOptimisationErrors = 23;
constexpr int kTextNotAvailable = 32;
constexpr int kTextBadSelection = 33;
constexpr int kTextLeftOut = 34;
constexpr int kTextNothingToDo = 36;
constexpr int kTextNoReportTicked = 37;
constexpr int kTextReportsFailed = 38;
constexpr int kTextKitDocument = 39;
constexpr int kTextNothingTicked = 40;

}  // namespace

const DocumentWriter* DocumentRegistry::writer(const QString& name) const
{
    const auto it = m_writers.constFind(name);
    return it == m_writers.cend() ? nullptr : &it.value();
}

const QList<ReportBox>& reportBoxes()
{
    static const QList<ReportBox> boxes = {
        {QStringLiteral("Check1(0)"), 12, QStringLiteral("PrCostS")},
        {QStringLiteral("Check1(5)"), 7, QStringLiteral("Spec")},
        {QStringLiteral("Check1(6)"), 6, QStringLiteral("Mat")},
        {QStringLiteral("CheckMaterialiGroup"), 25, QStringLiteral("MatGrp")},
        {QStringLiteral("Check1(2)"), 10, QStringLiteral("CutSch")},
        {QStringLiteral("CheckMedial_Result"), 21, QStringLiteral("MedRes")},
        {QStringLiteral("CheckArcs"), 19, QStringLiteral("Arcs")},
        {QStringLiteral("Check1(3)"), 9, QStringLiteral("Glaz")},
        {QStringLiteral("CheckIrGlazing"), 20, QStringLiteral("CheckIrGlazing"), true},
        {QStringLiteral("Check1(7)"), 5, QStringLiteral("Glass")},
        {QStringLiteral("Check1(8)"), 4, QStringLiteral("GlMat")},
        {QStringLiteral("Check1(9)"), 3, QStringLiteral("Ass")},
        {QStringLiteral("CheckBlinds"), 26, QStringLiteral("Blind")},
        {QStringLiteral("CheckBlindAcc"), 27, QStringLiteral("BlindAcc")},
        {QStringLiteral("CheckBlindsDetails"), 28, QStringLiteral("CheckBlindsDetails"), true},
        {QStringLiteral("CheckMosquito"), 29, QStringLiteral("Mosq")},
        {QStringLiteral("CheckMosquitoAcc"), 30, QStringLiteral("MosqAcc")},
        {QStringLiteral("CheckMosquitoDetails"), 31, QStringLiteral("CheckMosquitoDetails"), true},
        {QStringLiteral("Check1(10)"), 2, QStringLiteral("Assaccs")},
        {QStringLiteral("Check1(4)"), 8, QString()},
        {QStringLiteral("CheckbyModul"), 22, QString()},
    };
    return boxes;
}

GenerateReportsModel::GenerateReportsModel(common::ProgramState& state, common::UserSettings& settings,
                                           GenerateReportsHost& host)
    : m_state(state), m_settings(settings), m_host(host)
{
}

QString GenerateReportsModel::text(int number) const
{
    return m_run.langText ? m_run.langText(QString::fromLatin1(kForm), number) : QString();
}

void GenerateReportsModel::Form_Load()
{
    m_run.loadCaptions();
    showOpenModuleAndTitle();
    m_label1 = m_state.ReportTitle;
    const int index = int(common::ValNum(m_settings.GetStatusSetting(QStringLiteral("Change ID Combo"), 0)));
    // An index the combo does not hold shows its first item.
    m_changeId = index >= 0 && index < changeIdItems().size() ? index : 0;
    m_state.ChangeIdChoice = int16_t(m_changeId);
}

void GenerateReportsModel::showOpenModuleAndTitle()
{
    m_label7 = QString::number(m_state.CurOfferId) + QLatin1Char('(') + QString::number(m_state.CurModulId) + QLatin1Char(')');
    m_label9 = m_state.ReportTitle;
}

QStringList GenerateReportsModel::changeIdItems()
{
    return {QStringLiteral("Original ID"), QStringLiteral("Replaced ID"), QStringLiteral("Replaced ID+Original ID")};
}

void GenerateReportsModel::Change_ID_Combo_Click(int index)
{
    if (index < 0 || index >= changeIdItems().size())
        return;
    m_settings.SaveStatusSetting(QStringLiteral("Change ID Combo"), index);
    m_changeId = index;
    m_state.ChangeIdChoice = int16_t(index);
}

bool GenerateReportsModel::isAvailable(const QString& box) const
{
    if (box == QLatin1String(kByModuleBox))
        return true;
    if (box == QLatin1String(kOptimisationBox))
        return m_optimisation != nullptr;
    if (box == QLatin1String("Check1(0)"))
        return m_sheets.has(QStringLiteral("PrCostS")) || m_sheets.has(QStringLiteral("PrCost"));
    for (const ReportBox& b : reportBoxes())
        if (b.name == box)
            return b.document ? m_documents.has(b.produces) : m_sheets.has(b.produces);
    return false;
}

bool GenerateReportsModel::setBox(const QString& box, int value)
{
    if (value != 0 && !isAvailable(box))
        return false;
    m_boxes.insert(box, value);
    // Optimisation and per-module reports exclude each other; the busy flag
    // keeps the change made here from running the other box's click.
    const bool pair = box == QLatin1String(kOptimisationBox) || box == QLatin1String(kByModuleBox);
    if (pair && !m_busyClick) {
        m_busyClick = true;
        const QString other = QLatin1String(box == QLatin1String(kOptimisationBox) ? kByModuleBox : kOptimisationBox);
        setBox(other, 0);
        m_busyClick = false;
    }
    return true;
}

bool GenerateReportsModel::anyBoxTicked() const
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.value() != 0 && it.key() != QLatin1String(kByModuleBox))
            return true;
    return false;
}

bool GenerateReportsModel::anySheetBox() const
{
    for (const RunStep& s : kSteps)
        if (tickedOrGrey(QLatin1String(s.box)))
            return true;
    return false;
}

void GenerateReportsModel::logError(const QString& what)
{
    m_host.logMessage(QStringLiteral("Error   ") + QLatin1String(kForm) + QStringLiteral(" Gen_Comm_MouseDown - ") + what, 0);
}

void GenerateReportsModel::logFormError(const QString& procedure, const QString& description)
{
    m_host.logMessage(QStringLiteral("Error   ") + QLatin1String(kForm) + QStringLiteral("  ") + procedure + QStringLiteral(" - ")
                          + description,
                      2);
}

GenerateRunResult GenerateReportsModel::Gen_Comm_MouseDown()
{
    GenerateRunResult result;
    if (m_running) {
        // SheetPos, the keep list and the workbook serve one run at a time.
        result.status = GenerateRunResult::Status::Busy;
        return result;
    }
    if (!anyBoxTicked() && m_label1.trimmed() == m_state.ReportTitle) {
        // The tables already hold the selection and no report is ticked:
        // the run would do nothing at all, so say what it needs before the
        // recalculation question.
        m_host.ask(text(m_state.ReportTitle.isEmpty() ? kTextNothingToDo : kTextNoReportTicked),
                   vx::ui::vbOKOnly + vx::ui::vbInformation, vx::ui::vbOK);
        result.status = GenerateRunResult::Status::NothingToDo;
        return result;
    }
    if (m_label1.trimmed().isEmpty()) {
        // No offer or module ticked: the reports would come from tables
        // that hold no selection.
        m_host.ask(text(kTextNothingTicked), vx::ui::vbOKOnly + vx::ui::vbInformation, vx::ui::vbOK);
        result.status = GenerateRunResult::Status::NothingToDo;
        return result;
    }
    runReports(result);
    // Once input is back: a writer that failed has left its sheet or
    // document unfinished, and the log alone would not show it.
    if (!result.failed.isEmpty()) {
        QStringList names;
        for (const QString& name : std::as_const(result.failed))
            names << reportName(name);
        m_host.ask(text(kTextReportsFailed) + names.join(QStringLiteral(", ")), vx::ui::vbOKOnly + vx::ui::vbExclamation,
                   vx::ui::vbOK);
    }
    return result;
}

QString GenerateReportsModel::reportName(const QString& name) const
{
    if (name == QLatin1String(kKitDocument))
        return text(kTextKitDocument);
    for (const ReportBox& b : reportBoxes())
        if (b.document && b.produces == name)
            return text(b.captionText);
    return m_run.caption(name);
}

void GenerateReportsModel::runReports(GenerateRunResult& result)
{
    m_running = true;
    m_host.blockInput(true);
    // Whatever way the run ends, the input comes back and no action stays set.
    struct End {
        GenerateReportsModel& m;
        ~End()
        {
            m.m_state.CurAction.clear();
            m.m_host.blockInput(false);
            m.m_running = false;
        }
    } end{*this};

    m_run.reset();
    m_run.ReportTitle = m_state.ReportTitle;
    m_run.byModule = tickedOrGrey(QLatin1String(kByModuleBox));
    m_run.ChangeIdChoice = int16_t(m_changeId);
    m_run.ticked.clear();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.value() != 0)
            m_run.ticked.insert(it.key());
    m_state.CurAction = common::makeCurAction(QStringLiteral("GenReport"));

    try {
        // The workbook is read before the recalculation: a damaged one must
        // refuse the run before the user's module is stored or the report
        // tables are emptied.
        std::optional<common::SheetBook> book;
        if (anySheetBox() && m_run.office) {
            book.emplace();
            common::SheetOpenTemplate(*m_run.office, *book, -1);
            if (!book->isOpen()) {
                // SheetOpenTemplate has shown why.
                result.status = GenerateRunResult::Status::Failed;
                return;
            }
        }
        if (!recalculateTables(result))
            return;

        if (ticked(QLatin1String(kOptimisationBox)) && m_optimisation)
            m_optimisation->show();

        if (anySheetBox()) {
            if (ticked(QLatin1String(kOptimisationBox)) && !tickedOrGrey(QLatin1String(kByModuleBox)) && m_optimisation) {
                // Paired bars, then single bars; each pass must end without
                // a message before the next step.
                for (int bars : {2, 1}) {
                    m_state.resetLogState();
                    const bool completed = m_optimisation->runPass(bars);
                    if (!completed || m_state.ErrorCount > 0) {
                        m_host.logMessage(text(kTextOptimisationErrors), 5001);
                        result.status = GenerateRunResult::Status::OptimisationFailed;
                        return;
                    }
                    m_optimisation->printPlan(bars);
                }
            }
            if (book)
                m_run.office->ReportBook = std::move(*book);
            try {
                runWriters(result);
            } catch (...) {
                // The sheets written so far stay and the unused ones go.
                finishWorkbook(result);
                throw;
            }
            finishWorkbook(result);
        }

        for (const char* box : kDocumentBoxes) {
            const QString name = QLatin1String(box);
            const bool wanted = name == QLatin1String("CheckIrGlazing") ? tickedOrGrey(name) : ticked(name);
            if (wanted)
                runDocument(name, result);
        }
    } catch (const std::exception& e) {
        logError(QString::fromStdString(e.what()));
        result.status = GenerateRunResult::Status::Failed;
    } catch (...) {
        logError(QStringLiteral("unknown error"));
        result.status = GenerateRunResult::Status::Failed;
    }
    for (const QString& s : std::as_const(result.skipped))
        m_host.logMessage(text(kTextLeftOut) + s, 5000);
}

bool GenerateReportsModel::recalculateTables(GenerateRunResult& result)
{
    const QString s = m_label1.trimmed();
    // The selection is read whole before anything is recalculated.
    const ParsedSelection parsed = parseReportString(s);
    if (!parsed.ok) {
        m_host.logMessage(text(kTextBadSelection) + parsed.badElement, 0);
        result.status = GenerateRunResult::Status::BadSelection;
        return false;
    }
    bool recalc = false;
    bool clearAfter = true;
    if (s != m_state.ReportTitle) {
        recalc = true;
    } else if (!s.isEmpty()) {
        const int answer = m_host.ask(text(kTextQuestion) + m_label1 + QStringLiteral(" ? "), vx::ui::vbYesNoCancel,
                                      vx::ui::vbYes);
        if (answer == vx::ui::vbCancel) {
            result.status = GenerateRunResult::Status::Cancelled;
            return false;
        }
        recalc = answer == vx::ui::vbYes;
        // After the asked recalculation the error flag stays as it was left.
        clearAfter = false;
    }
    if (!recalc)
        return true;
    m_state.resetLogState();
    const RecalcStatus status = m_host.recalculate(s);
    if (status == RecalcStatus::Failed) {
        // Reports from half-filled tables would be wrong: none are written.
        // The title still names what the tables hold (the recalculation
        // empties it when they hold no selection), so the next run of this
        // selection recalculates.
        m_label9 = m_state.ReportTitle;
        m_run.ReportTitle = m_state.ReportTitle;
        result.status = GenerateRunResult::Status::RecalcFailed;
        return false;
    }
    if (clearAfter)
        m_state.resetLogState();
    m_state.ReportTitle = s;
    m_run.ReportTitle = s;
    m_label9 = s;
    result.recalculated = true;
    m_host.logEvent(QStringLiteral("Calc - OK - ") + s);
    return true;
}

void GenerateReportsModel::runWriters(GenerateRunResult& result)
{
    const bool optimised = ticked(QLatin1String(kOptimisationBox));
    for (const RunStep& step : kSteps) {
        const QString box = QLatin1String(step.box);
        if (!ticked(box))
            continue;
        QString sheet = QLatin1String(step.sheet);
        ModuleArg arg = step.arg;
        if (box == QLatin1String("Check1(0)") && optimised) {
            sheet = QStringLiteral("PrCost");
            arg = ModuleArg::MinusOne;
        }
        if (sheet == QLatin1String("Ass") && m_documents.has(QLatin1String(kKitDocument)))
            runDocument(QLatin1String(kKitDocument), result);
        const SheetWriter* writer = m_sheets.writer(sheet);
        if (!writer) {
            result.skipped << sheet + QStringLiteral(": ") + text(kTextNotAvailable);
            continue;
        }
        m_run.byModuleArg = arg == ModuleArg::Flag ? (m_run.byModule ? -1 : 0) : arg == ModuleArg::MinusOne ? -1 : 0;
        m_run.callerKind = 2;
        m_run.CaptionTexts.fill(QString());
        SheetPos& pos = m_run.pos(sheet);
        WriterResult r;
        try {
            r = (*writer)(m_run, pos);
        } catch (const std::exception& e) {
            // Office errors are runtime errors too, with their text as what().
            logError(sheet + QStringLiteral(" - ") + QString::fromStdString(e.what()));
            r.status = WriterResult::Status::Failed;
        }
        if (r.status == WriterResult::Status::Failed || r.status == WriterResult::Status::Incomplete)
            result.failed << sheet;
        for (const QString& s : std::as_const(r.skipped))
            result.skipped << sheet + QStringLiteral(": ") + s;
        // Only a sheet its writer wrote on is kept: a writer that failed
        // before taking its sheet leaves no empty template sheet behind.
        if (pos.row > 0) {
            m_run.keep(sheet);
            result.written << sheet;
        }
    }
}

void GenerateReportsModel::runDocument(const QString& name, GenerateRunResult& result)
{
    const DocumentWriter* writer = m_documents.writer(name);
    if (!writer)
        return;
    WriterResult r;
    try {
        r = (*writer)(m_run);
    } catch (const std::exception& e) {
        logError(name + QStringLiteral(" - ") + QString::fromStdString(e.what()));
        r.status = WriterResult::Status::Failed;
    }
    // A document with nothing to write made no file: it is not listed as
    // written.
    if (r.status == WriterResult::Status::Failed || r.status == WriterResult::Status::Incomplete)
        result.failed << name;
    if (r.status == WriterResult::Status::Written || r.status == WriterResult::Status::Incomplete)
        result.written << name;
    for (const QString& s : std::as_const(r.skipped))
        result.skipped << name + QStringLiteral(": ") + s;
}

void GenerateReportsModel::finishWorkbook(GenerateRunResult& result)
{
    common::OfficeContext* office = m_run.office;
    if (!office || !office->ReportBook.isOpen())
        return;
    common::SheetBook& book = office->ReportBook;
    if (m_run.keepList() == QLatin1String(";")) {
        // No sheet written: no empty workbook for the user.
        common::DocClose(book);
        return;
    }
    try {
        common::SheetDeleteSheets(*office, book, m_run.keepList());
        result.workbookPath = common::LeaveWorkbookOpen(*office, book, QStringLiteral("Report"));
    } catch (const std::exception& e) {
        logError(QString::fromStdString(e.what()));
        result.status = GenerateRunResult::Status::Failed;
    }
}

}  // namespace vx::reports

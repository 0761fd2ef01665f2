#include "store/documents/store_doc_window_model.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

namespace vx::store {

namespace {

constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;
constexpr int kKeyF1 = 112;
constexpr int kLineRowsShown = 16;  // blank rows make a document show at least these, plus 4

// A setting's text taken as a number; a text that is no number is an error.
double settingNumber(const QVariant& v)
{
    QString t = v.toString().trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw std::runtime_error("Type mismatch");
    return d;
}

QHash<QString, QString> inErrors()
{
    return {
        {"Form_Load", "Error in %1 - Form_Load %2"},
        {"Ins_comm_Click", "Error Ins_comm_Click - %2"},
        {"Add_comm_Click", "Error Add_comm_Click %2"},
        {"del_comm_Click", "Error del_comm_Click %2"},
        {"Init_Grid", "Error in %1 - Init_Grid %2"},
        {"Fill_Grids", "Error in %1 - Fill_Grids %2"},
        {"DBList1_Click", "Error in %1 - DBList1_Click %2"},
        {"DBList1_MouseUp", "Error in %1 - DBList1_MouseUp %2"},
        {"Form_Activate", "Error Form_Activate - %2"},
        {"Form_Deactivate", "Error in %1 - Form_Deactivate %2"},
        {"Command_New_Click", "Error in %1 - Command_New_Click %2"},
        {"Lo", "Error in %1 - Lo %2"},
        {"Command_Edit_Click", "Error Command_Edit_Click - %2"},
        {"Command_Save_Click", "Error Command_Save_Click - %2"},
        {"Check_Del_Click", "Error in %1 - Check_Del_Click %2"},
        {"Com_Print_Click", "Error Com_Print_Click - %2"},
    };
}

QHash<QString, QString> outErrors()
{
    return {
        {"Form_Load", "Error in %1 Load %2"},
        {"Ins_comm_Click", "Error in %1 Ins_comm_Click %2"},
        {"Add_comm_Click", "Error Add_comm_Click"},
        {"del_comm_Click", "Error in %1 del_comm_Click %2"},
        {"Init_Grid", "Error %1 - Init_Grid %2"},
        {"Fill_Grids", "Error %1 - Fill_Grids %2"},
        {"DBList1_Click", "Error %1 - DBList1_Click %2"},
        {"DBList1_MouseUp", "Error in %1 - DBList1_MouseUp %2"},
        {"Form_Activate", "Error Form_Activate"},
        {"Command_New_Click", "Error Command_New_Click - %2"},
        {"Lo", "Error %1 - Lo %2"},
        {"Command_Edit_Click", "Error %1 - Command_Edit_Click %2"},
        {"Command_Save_Click", "Error in %1 - Command_Save_Click %2"},
        {"Check_Del_Click", "Error Check_Del_Click %2"},
        {"Com_Print_Click", "Error Com_Print_Click - %2"},
    };
}

// Marks a command as running for its duration.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~BusyScope() { m_flag = m_was; }
private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

const StoreDocTwin& StoreDocTwin::goodsIn()
{
    static const StoreDocTwin t = [] {
        StoreDocTwin t;
        t.kind = DocKind::In;
        t.windowName = QStringLiteral("Sclad_Doc_In_List");
        t.activateFrom = 1;
        t.countHeaderKey = 24;
        t.recreatedKeys = {5, 6, 7};
        t.listClickDeletesMarked = true;
        t.purgeOnDeactivate = true;
        t.errorLines = inErrors();
        return t;
    }();
    return t;
}

const StoreDocTwin& StoreDocTwin::goodsOut()
{
    static const StoreDocTwin t = [] {
        StoreDocTwin t;
        t.kind = DocKind::Out;
        t.windowName = QStringLiteral("Sclad_Doc_Out_List");
        t.activateFrom = 2;
        t.countHeaderKey = 30;
        t.recreatedKeys = {10, 11, 12};
        t.stickLengthsAs16Bit = true;
        t.appendAfterDelete = true;
        t.errorLines = outErrors();
        return t;
    }();
    return t;
}

StoreDocWindowModel::StoreDocWindowModel(const StoreDocTwin& twin, db::Database& store, StoreDocHost& host,
                                         StockSelectModel& picker, StoreDocRights rights)
    : m_twin(twin), m_db(store), m_host(host), m_picker(picker), m_rights(rights)
{
    m_picker.setCaller(m_twin.activateFrom, this);
    m_grid.append(blankRow());
}

StoreDocWindowModel::~StoreDocWindowModel() { m_picker.setCaller(m_twin.activateFrom, nullptr); }

void StoreDocWindowModel::logError(const QString& routine, const QString& description)
{
    QString line = m_twin.errorLines.value(routine, QStringLiteral("Error in %1 - ") + routine + QStringLiteral(" %2"));
    line.replace(QLatin1String("%1"), m_twin.windowName);
    line.replace(QLatin1String("%2"), description);
    m_host.LogMessage(line, 0);
}

// --- window events ---

void StoreDocWindowModel::Form_Load()
{
    try {
        refreshList();
        DBList1_Click(0);  // the lowest-numbered document, or a new one
        loadNomenData();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Load"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Form_Activate()
{
    try {
        refreshList();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Activate"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Form_Deactivate()
{
    if (!m_twin.purgeOnDeactivate || m_db.isReadOnly())
        return;
    try {
        const DocTables& t = docTables(m_twin.kind);
        db::Transaction tx = m_db.transaction();
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE del_flag = 1").arg(t.header));
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE del_flag = 1").arg(t.lines));
        tx.commit();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Deactivate"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Form_Unload()
{
    if (m_picker.isLoaded())
        m_picker.Form_Unload();
}

// --- the document list ---

void StoreDocWindowModel::refreshList()
{
    const int32_t selected = m_listIndex >= 0 && m_listIndex < m_headers.size() ? m_headers[m_listIndex].number : 0;
    m_headers = readHeaders(m_db, m_twin.kind);
    m_listIndex = m_headers.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_headers.size(); ++i)
        if (m_headers[i].number == selected)
            m_listIndex = i;
}

QString StoreDocWindowModel::listEntry(int i) const
{
    return QString::number(m_headers[i].number) + QStringLiteral(" x ") + m_headers[i].Date;
}

void StoreDocWindowModel::DBList1_Click(int index)
{
    try {
        dropEditor();
        m_isNew = false;
        if (!m_headers.isEmpty()) {
            m_listIndex = std::clamp(index, 0, static_cast<int>(m_headers.size()) - 1);
            m_comment = m_headers[m_listIndex].comment;
            if (m_twin.listClickDeletesMarked && m_headers[m_listIndex].del_flag != 0) {
                // The delete reloads the list's document itself when it deletes.
                const int before = static_cast<int>(m_headers.size());
                Check_Del_Click();
                if (m_headers.size() != before)
                    return;
            }
        }
        Command_Edit_Click();
    } catch (const std::exception& e) {
        logError(QStringLiteral("DBList1_Click"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::DBList1_MouseUp(int button)
{
    if (button != 2)
        return;
    try {
        refreshList();
        DBList1_Click(m_listIndex);
    } catch (const std::exception& e) {
        logError(QStringLiteral("DBList1_MouseUp"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Command_Edit_Click()
{
    try {
        if (m_headers.isEmpty()) {
            m_isNew = true;
        } else {
            m_isNew = false;
            m_number = m_headers[m_listIndex].number;
        }
        Load_Doc();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Command_Edit_Click"), QString::fromUtf8(e.what()));
    }
}

// --- commands ---

bool StoreDocWindowModel::mayAdd()
{
    return common::ValNum(m_host.GetStatusSetting(QStringLiteral("Add Store Documents"), 1)) != 0;
}

void StoreDocWindowModel::Command_new_Click()
{
    try {
        if (!mayAdd()) {
            m_host.LogMessage(text(kTextNoRight), 0);
            return;
        }
        dropEditor();
        m_isNew = true;
        Load_Doc();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Command_New_Click"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Load_Doc()
{
    try {
        m_prevRow = 0;
        m_prevCol = 0;
        m_editorText.clear();
        if (m_isNew) {
            // Shown only: the save takes the number it stores under.
            m_number = nextDocNumber(m_db, m_twin.kind);
            m_comment.clear();
            m_date = storeDateText(m_host.today());
        } else {
            const std::optional<DocHeader> h = readHeader(m_db, m_twin.kind, m_number);
            m_comment = h ? h->comment : QString();
            m_date = h ? h->Date : QString();
        }
        Init_Grid();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Lo"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Init_Grid()
{
    m_grid.clear();
    m_grid.append({text(25), text(26), text(m_twin.countHeaderKey), text(27), text(28), text(29), QString(), QString()});
    m_row = 1;
    m_col = 0;
    m_loaded.reset();
    try {
        Fill_Grids();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Fill_Grids"), QString::fromUtf8(e.what()));
    }
}

int32_t StoreDocWindowModel::stickSetting(const QString& key, const QString& def)
{
    const double v = settingNumber(m_host.GetStatusSetting(key, def));
    return m_twin.stickLengthsAs16Bit ? vb::CInt(v) : vb::CLng(v);
}

void StoreDocWindowModel::Fill_Grids()
{
    auto lengths = [this] {
        return StickLengths{stickSetting(QStringLiteral("Optima len stick"), QStringLiteral("6000")),
                            stickSetting(QStringLiteral("Optima min stick"), QStringLiteral("300"))};
    };
    // Goods out takes the two settings as numbers before it loads; goods in
    // needs them only for an item it makes, so a setting that is no number
    // hides none of its documents.
    std::optional<StickLengths> eager;
    if (m_twin.stickLengthsAs16Bit)
        eager = lengths();
    const LoadedDocument d = loadDocument(m_db, m_twin.kind, m_number, [&] { return eager ? *eager : lengths(); });
    const auto& k = m_twin.recreatedKeys;
    for (const QString& nom : d.recreated)
        m_host.LogMessage(nom + text(k[0]) + QStringLiteral("\r\n") + text(k[1]) + nom + text(k[2]), 5003);
    if (!m_isNew)
        m_loaded = d.stored;
    for (const LoadedLine& l : d.lines) {
        QStringList r = blankRow();
        r[0] = l.line.nom_N + QStringLiteral(" - ") + l.Name;
        if (showsCount(l.f_razb, l.line.Col)) {
            r[1] = vb::Str(l.line.Col);
            // The label an entered line gets too, so a line reads the same after reload.
            r[2] = text(kTextCountLabel);
        }
        r[3] = vb::Str(l.line.razm);
        r[4] = l.line.cod_m;
        r[5] = l.line.nom_N;
        r[6] = QString::number(l.f_razb);
        r[7] = l.Name;
        m_grid.append(r);
    }
    while (m_grid.size() < kLineRowsShown + 1)
        m_grid.append(blankRow());
    for (int i = 0; i < 4; ++i)
        m_grid.append(blankRow());
    if (!d.recreateError.isEmpty())
        logError(QStringLiteral("Fill_Grids"), d.recreateError);
}

bool StoreDocWindowModel::isRemnantLine(int row) const
{
    return row > 0 && row < m_grid.size() && common::ValNum(m_grid[row][6]) == 1;
}

bool StoreDocWindowModel::checkLines()
{
    for (int r = 1; r < m_grid.size(); ++r) {
        const QStringList& c = m_grid[r];
        if (c[0].isEmpty())
            continue;
        const bool pieces = c[6] == QLatin1String("1");
        const DocLine l = gridLine(r);
        // A piece of no length would stay behind as a remnant row of length 0.
        // Whether stock holds the line exactly is the save's own check.
        const bool bad = c[3].isEmpty() || (pieces && c[1].isEmpty()) || l.razm < 0 || l.Col < 0 ||
                         (pieces && (l.Col == 0 || l.razm <= 0));
        if (bad) {
            m_host.LogMessage(text(kTextLineCheck), 0);
            return false;
        }
    }
    for (int r = 1; r < m_grid.size(); ++r) {
        const QStringList& c = m_grid[r];
        if (c[6] == QLatin1String("1") && common::ValNum(c[3]) > 10) {
            m_host.showMessage(c[0] + QStringLiteral(" = ") + c[3] + QStringLiteral(" m - ") + text(kTextLengthOver));
            return false;
        }
    }
    return true;
}

DocLine StoreDocWindowModel::gridLine(int row) const
{
    const QStringList& c = m_grid[row];
    DocLine l;
    l.nom_N = c[5];
    l.Col = c[1].isEmpty() ? 1 : common::ValNum(c[1]);
    l.razm = common::ValNum(c[3]);
    l.cod_m = c[4];
    return l;
}

QList<DocLine> StoreDocWindowModel::gridLines() const
{
    QList<DocLine> out;
    for (int r = 1; r < m_grid.size(); ++r)
        if (!m_grid[r][0].isEmpty())
            out.append(gridLine(r));
    return out;
}

void StoreDocWindowModel::reportBelowZero(const QList<StockBelowZero>& items)
{
    if (items.isEmpty())
        return;
    m_host.LogMessage(belowZeroNotice(text(kTextBelowZero), items), 5003);
}

void StoreDocWindowModel::Command_Save_Click()
{
    if (m_busy)
        return;
    BusyScope busy(m_busy);
    m_saved = false;
    try {
        if (m_isNew ? !mayAdd() : !m_rights.change) {
            m_host.LogMessage(text(kTextNoRight), 0);
            return;
        }
        // Both windows leave the cell being edited as a click elsewhere does.
        closeEditor();
        if (!checkLines())
            return;
        SaveRequest r;
        r.kind = m_twin.kind;
        r.isNew = m_isNew;
        r.number = m_number;
        r.loaded = m_loaded;
        r.date = m_date;
        r.comment = m_comment;
        r.lines = gridLines();
        const WriteOutcome o = saveDocument(m_db, r);
        switch (o.status) {
        case WriteStatus::Done:
            m_saved = true;
            reportBelowZero(o.belowZero);
            if (m_isNew) {
                // Stored from now on, under the number it got.
                m_isNew = false;
                m_number = o.number;
                refreshList();
                for (int i = 0; i < m_headers.size(); ++i)
                    if (m_headers[i].number == o.number)
                        m_listIndex = i;
            }
            // The grid shows what was stored, so that the next Save or Print
            // saves that and moves nothing.
            Load_Doc();
            break;
        case WriteStatus::Changed:
            m_host.LogMessage(text(kTextChangedElsewhere), 0);
            break;
        case WriteStatus::Gone:
            m_host.LogMessage(text(kTextDeletedElsewhere), 0);
            break;
        case WriteStatus::Locked:
            m_host.showMessage(text(kTextStoreLocked));
            break;
        case WriteStatus::NoNumber:
            m_host.LogMessage(text(kTextNoNumber), 0);
            break;
        case WriteStatus::Inexact:
            m_host.LogMessage(lineRefusal(text(kTextInexact), o.refused), 0);
            break;
        case WriteStatus::Failed:
            logError(QStringLiteral("Command_Save_Click"), o.error);
            m_host.LogMessage(text(kTextSaveFailed), 0);
            break;
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Command_Save_Click"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Check_Del_Click()
{
    if (m_busy)
        return;
    BusyScope busy(m_busy);
    try {
        if (!m_rights.remove) {
            m_host.LogMessage(text(kTextNoDeleteRight), 0);
            return;
        }
        dropEditor();
        if (m_listIndex < 0 || m_listIndex >= m_headers.size())
            return;
        const int32_t number = m_headers[m_listIndex].number;
        if (!m_host.askYesNo(text(kTextDeleteAsk1) + QString::number(number) + QStringLiteral("\r\n") +
                             text(kTextDeleteAsk2)))
            return;
        // The version loaded guards the document shown; another one is taken as stored.
        const std::optional<DocSnapshot> loaded =
            !m_isNew && m_number == number ? m_loaded : std::optional<DocSnapshot>{};
        const WriteOutcome o = deleteDocument(m_db, m_twin.kind, number, loaded);
        switch (o.status) {
        case WriteStatus::Done:
            reportBelowZero(o.belowZero);
            break;
        case WriteStatus::Gone:
            m_host.LogMessage(text(kTextAlreadyDeleted), 0);
            break;
        case WriteStatus::Changed:
            m_host.LogMessage(text(kTextChangedElsewhere), 0);
            return;
        case WriteStatus::Locked:
            m_host.showMessage(text(kTextStoreLocked));
            return;
        case WriteStatus::NoNumber:
        case WriteStatus::Inexact:
        case WriteStatus::Failed:
            logError(QStringLiteral("Check_Del_Click"), o.error);
            m_host.LogMessage(text(kTextDeleteFailed), 0);
            return;
        }
        const int index = m_listIndex;
        m_headers = readHeaders(m_db, m_twin.kind);
        m_listIndex = m_headers.isEmpty() ? -1 : std::min(index, static_cast<int>(m_headers.size()) - 1);
        m_busy = false;
        DBList1_Click(std::max(m_listIndex, 0));
    } catch (const std::exception& e) {
        logError(QStringLiteral("Check_Del_Click"), QString::fromUtf8(e.what()));
    }
}

void StoreDocWindowModel::Com_Print_Click()
{
    if (m_busy)
        return;
    closeEditor();
    // The print goes on whatever the save did, from what is stored.
    Command_Save_Click();
    BusyScope busy(m_busy);
    try {
        m_host.printDocument(m_number, m_comment);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Com_Print_Click"), QString::fromUtf8(e.what()));
    }
}

// --- the line grid ---

QString StoreDocWindowModel::cell(int row, int col) const
{
    if (row < 0 || row >= m_grid.size() || col < 0 || col >= kGridColumns)
        return {};
    return m_grid[row][col];
}

void StoreDocWindowModel::setCurrentCell(int row, int col)
{
    if (row < 0 || row >= m_grid.size() || col < 0 || col >= kGridColumns)
        return;
    m_row = row;
    m_col = col;
}

void StoreDocWindowModel::openEditor(int row, int col, const QString& t, bool selectAll)
{
    ++m_editorOpenings;
    m_editorOpen = true;
    m_editorRow = row;
    m_editorCol = col;
    m_editorSelectAll = selectAll;
    m_editorKept = row > 0 && row < m_grid.size() ? m_grid[row][col] : QString();
    DBNomen1_Change(t);
}

void StoreDocWindowModel::DBNomen1_Change(const QString& t)
{
    m_editorText = t;
    if (!m_editorOpen || m_editorRow <= 0 || m_editorRow >= m_grid.size())
        return;
    QString& target = m_grid[m_editorRow][m_editorCol];
    try {
        if (m_editorCol == 0)
            return;
        // A text that is no number stores no 0: the cell holds what it held
        // before this edit, and leaving the editor tells so.
        if (!isTypedNumber(t)) {
            target = m_editorKept;
            return;
        }
        // A count of pieces is a whole number (a tie to the even one) at
        // every change, so every way of leaving the cell stores the same.
        if (m_editorCol == 1)
            target = QString::number(vb::CInt(common::ValNum(t)));
        else
            target = vb::Str(stockSize(m_editorRow, t));
    } catch (const vb::OverflowError&) {
        // The cell keeps its value; the editor keeps what was typed.
        logOverflow(QStringLiteral("DBNomen1_Change"));
    } catch (const std::exception& e) {
        logError(QStringLiteral("DBNomen1_Change"), QString::fromUtf8(e.what()));
    }
}

double StoreDocWindowModel::stockSize(int row, const QString& t) const
{
    // Taken as the save stores it, so that what the grid shows is what is
    // posted and a delete takes back exactly that; beyond what stock can
    // tell apart it is refused. The value is rounded to the thousandth but
    // for a remnant length stock or this document's stored lines hold.
    DocLine l = gridLine(row);
    l.razm = common::ValNum(t);
    l = stockLine(m_db, l, m_loaded ? m_loaded->lines : QList<DocLine>{});
    if (!withinStockRange(l.razm))
        throw vb::OverflowError("quantity out of range");
    return l.razm;
}

void StoreDocWindowModel::logOverflow(const QString& routine)
{
    m_host.LogMessage(QStringLiteral("Error in ") + m_twin.windowName + QStringLiteral(" - ") + routine +
                          QStringLiteral(" Overflow"),
                      0);
}

void StoreDocWindowModel::closeEditor()
{
    tellLeftCell();
    m_editorOpen = false;
}

void StoreDocWindowModel::tellLeftCell()
{
    if (!m_editorOpen || m_editorCol == 0 || m_editorRow <= 0 || m_editorRow >= m_grid.size())
        return;
    // Nothing typed over the cell (an empty line's cell clicked and left): nothing to tell.
    if (m_editorText == m_grid[m_editorRow][m_editorCol])
        return;
    if (!isTypedNumber(m_editorText)) {
        const QStringList& c = m_grid[m_editorRow];
        m_host.LogMessage(text(kTextNotANumber).arg(c[5], m_editorText, c[m_editorCol]), 0);
        return;
    }
    if (m_editorCol != 1)
        return;
    const double typed = common::ValNum(m_editorText);
    if (typed == vb::Round(typed, 0))
        return;
    try {
        vb::CInt(typed);
    } catch (const vb::OverflowError&) {
        return;  // logged as it was typed; the cell kept its count
    }
    const QStringList& c = m_grid[m_editorRow];
    m_host.LogMessage(text(kTextCountRounded).arg(c[5], m_editorText.trimmed(), c[1]), 5003);
}

void StoreDocWindowModel::Doc_List_Grid_MouseUp(int button)
{
    closeEditor();
    if (m_prevCol == 0 && m_prevRow > 0)
        m_highlight = -1;
    m_prevRow = m_row;
    m_prevCol = m_col;
    if (m_col == 5 || m_col == 2 || m_row == 0)
        return;
    if (m_col == 0 && button == 2) {
        ShowSelectForm(QString());
        return;
    }
    if (m_col == 3 || (m_col == 1 && isRemnantLine(m_row)))
        openEditor(m_row, m_col, m_grid[m_row][m_col], true);
}

void StoreDocWindowModel::Doc_List_Grid_KeyPress(int key)
{
    closeEditor();
    if (m_col == 5 || m_col == 2 || m_row == 0 || key == 27)
        return;
    const bool pieces = isRemnantLine(m_row);
    if (key == 13 && m_col == 0 && pieces)
        m_col = 1;
    auto open = [&] {
        m_prevRow = m_row;
        m_prevCol = m_col;
        if (key == 13)
            openEditor(m_row, m_col, m_grid[m_row][m_col], true);
        else
            openEditor(m_row, m_col, QString(QChar(key)), false);
    };
    if (m_col == 1 && pieces) {
        open();
        return;
    }
    if (key == 13)
        m_col = 3;
    if (m_col != 3)
        return;
    open();
}

void StoreDocWindowModel::DBNomen1_KeyPress(int key)
{
    if (key == 27) {
        closeEditor();
        return;
    }
    if (key != 13 || !m_editorOpen)
        return;
    if (m_editorCol == 1) {
        tellLeftCell();
        m_col = 3;
        m_prevRow = m_row;
        m_prevCol = 3;
        openEditor(m_row, 3, m_grid[m_row][3], true);
    } else if (m_editorCol == 3) {
        closeEditor();
        m_col = 0;
        if (m_row == m_grid.size() - 1)
            m_grid.append(blankRow());
        ++m_row;
        m_prevRow = m_row;
        m_prevCol = 0;
    }
}

void StoreDocWindowModel::Doc_List_Grid_KeyUp(int keyCode)
{
    if (keyCode == kKeyInsert)
        Ins_comm_Click();
    else if (keyCode == kKeyDelete)
        del_comm_Click();
    else if (keyCode == kKeyF1)
        ShowSelectForm(QString());
}

void StoreDocWindowModel::Ins_comm_Click()
{
    closeEditor();
    if (m_row >= 2 && m_row < m_grid.size())
        m_grid.insert(m_row, blankRow());
}

void StoreDocWindowModel::Add_comm_Click()
{
    closeEditor();
    m_grid.append(blankRow());
}

void StoreDocWindowModel::del_comm_Click()
{
    if (m_grid.size() <= 2)
        return;
    closeEditor();
    if (m_row >= 1 && m_row < m_grid.size())
        m_grid.removeAt(m_row);
    if (m_twin.appendAfterDelete && m_grid.size() <= 16)
        Add_comm_Click();
    m_row = std::min(m_row, static_cast<int>(m_grid.size()) - 1);
}

void StoreDocWindowModel::ShowSelectForm(const QString& txtForSel)
{
    if (m_col != 0 || m_row <= 0)
        return;
    m_picker.ActivateFrom = static_cast<int16_t>(m_twin.activateFrom);
    // Read afresh each time: another window may have posted since.
    if (!m_picker.isLoaded())
        m_picker.Form_Load();
    else
        m_picker.SEtGrid();
    m_highlight = m_row;
    QString seed = txtForSel;
    if (seed.trimmed().isEmpty())
        seed = m_grid[m_row][m_picker.Nom_NShow == 0 ? 5 : 7];
    m_picker.setSearchText(seed);
    m_host.showPicker();
}

bool StoreDocWindowModel::loadNomenData()
{
    m_nomen.clear();
    for (const NomenRow& r : readAllNomen(m_db))
        m_nomen.insert(r.nom_N.toCaseFolded(), r);
    m_nomenLoaded = true;
    return !m_nomen.isEmpty();
}

void StoreDocWindowModel::DBNomen1_StockSelect()
{
    if (m_col != 0 || m_row <= 0 || m_row >= m_grid.size())
        return;
    try {
        if (!m_nomenLoaded)
            loadNomenData();
        if (m_nomen.isEmpty()) {
            closeEditor();
            return;
        }
        const QString key = m_picker.currentNom_N().toCaseFolded();
        auto it = m_nomen.constFind(key);
        if (it == m_nomen.constEnd()) {
            // Added since the window opened: read once more, else the line stays.
            loadNomenData();
            it = m_nomen.constFind(key);
            if (it == m_nomen.constEnd()) {
                closeEditor();
                return;
            }
        }
        const NomenRow& n = *it;
        QStringList& r = m_grid[m_row];
        r[0] = n.nom_N + QStringLiteral(" - ") + n.Name;
        if (n.f_razb == 1) {
            const bool chosen = m_picker.SelColBrij != 0 && m_picker.SelRazmM != 0;
            r[1] = chosen ? vb::Str(m_picker.SelColBrij) : QStringLiteral("1");
            r[2] = text(kTextCountLabel);
            // A bar of no known length proposes none.
            r[3] = chosen ? vb::Str(m_picker.SelRazmM) : n.max_size ? vb::Str(*n.max_size / 1000.0) : QString();
        } else {
            r[1].clear();
            r[2].clear();
            r[3] = QStringLiteral("1");
        }
        r[4] = n.cod_m;
        r[5] = n.nom_N;
        r[6] = QString::number(n.f_razb);
        r[7] = n.Name;
        closeEditor();
    } catch (const std::exception& e) {
        logError(QStringLiteral("DBNomen1_StockSelect"), QString::fromUtf8(e.what()));
    }
}

}  // namespace vx::store

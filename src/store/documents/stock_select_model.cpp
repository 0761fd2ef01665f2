#include "store/documents/stock_select_model.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

namespace vx::store {

namespace {
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
}  // namespace

QList<RemnantChoiceRow> remnantChoices(db::Database& db, const QString& nom_N)
{
    QList<RemnantChoiceRow> out;
    auto rs = db.openRecordset(QStringLiteral("SELECT Col, razm FROM razb_col WHERE nom_N = ? AND Col > 0 ORDER BY rowid"),
                               db::RecordsetType::Snapshot, {nom_N});
    for (; !rs->eof(); rs->moveNext()) {
        RemnantChoiceRow r;
        r.col = rs->value(0).toDouble();
        r.razm = rs->value(1).toDouble();
        r.ColRaz = vb::Str(r.col) + QStringLiteral(" x ") + vb::Str(r.razm);
        out.append(r);
    }
    return out;
}

StockSelectModel::StockSelectModel(db::Database& store, StockSelectHost& host)
    : m_db(store), m_host(host), m_pieces(new StockSelectPiecesModel(store, *this, host))
{
}

StockSelectModel::~StockSelectModel() { delete m_pieces; }

void StockSelectModel::setCaller(int activateFrom, StockSelectCaller* caller)
{
    m_callers[activateFrom == 1 ? 0 : 1] = caller;
}

StockSelectCaller* StockSelectModel::caller() const { return m_callers[ActivateFrom == 1 ? 0 : 1]; }

void StockSelectModel::Form_Load()
{
    Nom_NShow = common::ValNum(m_host.GetStatusSetting(QStringLiteral("Nom_NShow"), 0)) == 1 ? 1 : 0;
    m_loaded = true;
    PiecesWanted = false;
    SEtGrid();
}

void StockSelectModel::Form_Unload()
{
    m_host.SaveStatusSetting(QStringLiteral("Nom_NShow"), Nom_NShow);
    m_pieces->close();
    m_dropDown = false;
    m_loaded = false;
    if (StockSelectCaller* c = caller())
        c->restoreCellColours();
}

std::array<const char*, 4> StockSelectModel::columnFields() const
{
    if (Nom_NShow == 1)
        return {"name", "nom_N", "col_all", "cod_m"};
    return {"nom_N", "name", "col_all", "cod_m"};
}

void StockSelectModel::SEtGrid()
{
    try {
        loadList();
    } catch (const std::exception& e) {
        m_items.clear();
        m_current = -1;
        m_host.LogMessage(QStringLiteral("Error SEtGrid - ") + QString::fromUtf8(e.what()) + QStringLiteral(" - 0"));
    }
}

void StockSelectModel::loadList()
{
    ++m_listVersion;
    m_items.clear();
    const QString order = Nom_NShow == 1 ? QStringLiteral("Name, nom_N") : QStringLiteral("nom_N");
    auto rs = m_db.openRecordset(QStringLiteral("SELECT nom_N, Name, col_all, cod_m FROM nomen ORDER BY ") + order,
                                 db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        m_items.append({rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toDouble(),
                        rs->value(3).toString()});
    m_current = m_items.isEmpty() ? -1 : 0;
}

QString StockSelectModel::currentNom_N() const
{
    return m_current >= 0 && m_current < m_items.size() ? m_items[m_current].nom_N : QString();
}

void StockSelectModel::setCurrentRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    if (row != m_current)
        clearChoice();
    m_current = row;
    PiecesWanted = true;
    rowChanged();
}

void StockSelectModel::rowChanged()
{
    m_dropDown = false;
    if (ActivateFrom != 2)
        return;
    loadRemnants();
    if (m_remnants.isEmpty())
        return;
    m_dropDown = true;
    clearChoice();
}

void StockSelectModel::loadRemnants()
{
    m_remnants = m_current >= 0 ? remnantChoices(m_db, currentNom_N()) : QList<RemnantChoiceRow>{};
}

void StockSelectModel::headerClick()
{
    Nom_NShow = Nom_NShow == 1 ? 0 : 1;
    SEtGrid();
    if (!m_remembered.isEmpty() && !m_items.isEmpty()) {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].nom_N.compare(m_remembered, Qt::CaseInsensitive) == 0) {
                setCurrentRow(i);
                return;
            }
    }
    if (!m_items.isEmpty())
        setCurrentRow(0);
}

void StockSelectModel::PosGrid(const QString& text)
{
    try {
        // Like the former engine: the typed text is a pattern, * appended.
        const QString field = Nom_NShow != 0 ? QStringLiteral("Name") : QStringLiteral("nom_N");
        const QString order = Nom_NShow == 1 ? QStringLiteral("Name, nom_N") : QStringLiteral("nom_N");
        const QVariant found = m_db.scalar(QStringLiteral("SELECT nom_N FROM nomen WHERE jetlike(?, %1) ORDER BY %2 LIMIT 1")
                                               .arg(field, order),
                                           {QString(text + u'*')});
        if (found.isValid()) {
            const QString nom = found.toString();
            for (int i = 0; i < m_items.size(); ++i)
                if (m_items[i].nom_N == nom) {
                    setCurrentRow(i);
                    break;
                }
        }
        loadRemnants();
    } catch (const std::exception& e) {
        m_host.LogMessage(QStringLiteral("Error PosGrid - ") + QString::fromUtf8(e.what()) + QStringLiteral(" - 0"));
    }
}

void StockSelectModel::chooseRemnant(const QString& text)
{
    const int x = text.indexOf(u'x');
    if (x < 0)
        return;
    SelColBrij = common::ValNum(text.left(x).trimmed());
    if (SelColBrij < 0)
        SelColBrij = 1;
    SelRazmM = common::ValNum(text.mid(x + 1).trimmed());
    confirm();
}

void StockSelectModel::Form_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        confirm();
    else if (keyAscii == 27)
        cancel();
}

void StockSelectModel::doubleClickRow(int row)
{
    setCurrentRow(row);
    confirm();
}

void StockSelectModel::confirm()
{
    m_dropDown = false;
    PiecesWanted = false;
    StockSelectCaller* c = caller();
    if (c && m_current >= 0) {
        m_confirming = true;
        c->DBNomen1_StockSelect();
        c->restoreCellColours();
        c->Doc_List_Grid_KeyPress(13);
        c->focusEditor();
        m_confirming = false;
        ++m_picks;
    }
    clearChoice();
}

void StockSelectModel::cancel()
{
    m_dropDown = false;
    if (StockSelectCaller* c = caller()) {
        c->Doc_List_Grid_KeyPress(27);
        c->focusGrid();
        c->restoreCellColours();
    }
}

void StockSelectModel::requestDropDown()
{
    PiecesWanted = true;
    if (ActivateFrom != 2)
        return;
    rowChanged();
}

void StockSelectModel::keyUpArrow(bool down)
{
    PiecesWanted = false;
    const int next = m_current + (down ? 1 : -1);
    if (m_current < 0 || next < 0 || next >= m_items.size())
        return;
    setCurrentRow(next);
    PiecesWanted = false;
    m_remembered = currentNom_N();
    clearChoice();
}

void StockSelectModel::gridKey(int keyCode)
{
    if (keyCode == kKeyUp || keyCode == kKeyDown) {
        clearChoice();
    } else if (keyCode == kKeyLeft && ActivateFrom == 2) {
        m_pieces->close();
        clearChoice();
    }
}

void StockSelectModel::ShowPiecesForm(int, int)
{
    if (m_confirming) {
        // Inside a confirmation: the choice goes into the line, Enter does not follow.
        if (StockSelectCaller* c = caller()) {
            c->DBNomen1_StockSelect();
            c->focusGrid();
            c->restoreCellColours();
        }
        return;
    }
    if (!PiecesWanted || ActivateFrom != 2)
        return;
    loadRemnants();
    if (m_remnants.isEmpty())
        return;
    m_pieces->open();
    m_pieces->SelectPieces(currentNom_N());
    clearChoice();
}

StockSelectPiecesModel::StockSelectPiecesModel(db::Database& store, StockSelectModel& picker, StockSelectHost& host)
    : m_db(store), m_picker(picker), m_host(host)
{
}

void StockSelectPiecesModel::SelectPieces(const QString& nom_N)
{
    try {
        m_rows = remnantChoices(m_db, nom_N);
        if (m_rows.isEmpty())
            m_open = false;  // the item picker keeps the focus
    } catch (const std::exception& e) {
        m_host.LogMessage(QStringLiteral("Error SelectPieces - ") + QString::fromUtf8(e.what()));
    }
}

int StockSelectPiecesModel::heightTwips() const
{
    const int n = static_cast<int>(m_rows.size());
    return n >= 1 && n <= 4 ? 220 * n + 270 : kDesignHeight;
}

void StockSelectPiecesModel::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_picker.SelColBrij = m_rows[row].col < 0 ? 1 : m_rows[row].col;
    m_picker.SelRazmM = m_rows[row].razm;
    m_open = false;
    m_picker.Form_KeyPress(13);
}

void StockSelectPiecesModel::leave() { m_open = false; }

}  // namespace vx::store

#include "drawing/new_module.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vx::drawing {

QList<int32_t> offerModuleNumbers(db::Database& offersDb, int32_t offer)
{
    QList<int32_t> out;
    auto rs = offersDb.openRecordset(
        QStringLiteral("SELECT modul_id FROM Modul_propertis WHERE offerta_id = ? ORDER BY modul_id"),
        db::RecordsetType::Snapshot, {offer});
    for (; !rs->eof(); rs->moveNext())
        out.append(int32_t(common::ValNum(rs->value(0))));
    return out;
}

int32_t GetModulNumber(const QList<int32_t>& used)
{
    int32_t n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

std::optional<int32_t> wholeNumberAtLeastOne(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return wholeNumberAtLeastOne(double(v));
}

std::optional<int32_t> wholeNumberAtLeastOne(double value)
{
    if (!(value >= 1 && value <= std::numeric_limits<int32_t>::max()) || value != std::floor(value))
        return std::nullopt;
    return int32_t(value);
}

QString wholeNumbersRefusal(const std::function<QString(int)>& text, bool width, bool height, bool other)
{
    const int n = other ? 9 : width && height ? 14 : width ? 12 : 13;
    return text ? text(n) : QString();
}

bool NewModuleModel::Form_Load(int32_t curOffer, int32_t curModul)
{
    if (curOffer > 0 && curModul > 0 && m_hooks.askSaveOpenModule && m_hooks.askSaveOpenModule() == 2)
        return false;
    auto setting = [this](const char* key, const QString& def) {
        return m_hooks.getSetting ? m_hooks.getSetting(QString::fromLatin1(key), def) : def;
    };
    Offerta_Text = curOffer != 0 ? QString::number(curOffer) : setting("Last offer", QStringLiteral("1"));
    H_Dim_Text = setting("Last H_Dim", QStringLiteral("2000"));
    L_Dim_Text = setting("Last L_Dim", QStringLiteral("2000"));
    Offerta_Text_Change();
    return true;
}

void NewModuleModel::Offerta_Text_Change()
{
    const double offer = common::ValNum(QVariant(Offerta_Text));
    QList<int32_t> used;
    if (offer >= 1 && offer <= std::numeric_limits<int32_t>::max() && m_hooks.moduleNumbers)
        used = m_hooks.moduleNumbers(int32_t(offer));
    Modul_Text = QString::number(GetModulNumber(used));
}

bool NewModuleModel::New_command_Click()
{
    // A refused New keeps its action until the next one: its line was stored under it.
    if (m_hooks.setCurAction)
        m_hooks.setCurAction(common::makeCurAction(QStringLiteral("Modul_New")));
    // Each box once, as a whole number of 1 or more; an empty or 0 count is 1.
    const QString countText = Countidade.trimmed();
    if (countText.isEmpty() || countText == QLatin1String("0"))
        Countidade = QStringLiteral("1");
    const auto offer = wholeNumberAtLeastOne(Offerta_Text);
    const auto module = wholeNumberAtLeastOne(Modul_Text);
    const auto width = wholeNumberAtLeastOne(L_Dim_Text);
    const auto height = wholeNumberAtLeastOne(H_Dim_Text);
    const auto count = wholeNumberAtLeastOne(Countidade);
    const bool countWrong = !count || *count > std::numeric_limits<int16_t>::max();
    m_refused = !width ? QStringLiteral("L_Dim_Text")
                : !height ? QStringLiteral("H_Dim_Text")
                : !offer ? QStringLiteral("Offerta_Text")
                : !module ? QStringLiteral("Modul_Text")
                : countWrong ? QStringLiteral("Countidade")
                : QString();
    if (!m_refused.isEmpty()) {
        if (m_hooks.logError)
            m_hooks.logError(wholeNumbersRefusal(m_hooks.langText, !width, !height, !offer || !module || countWrong));
        return false;
    }
    const QList<int32_t> used = m_hooks.moduleNumbers ? m_hooks.moduleNumbers(*offer) : QList<int32_t>();
    if (used.contains(*module)) {
        const int answer = m_hooks.askNumberTaken ? m_hooks.askNumberTaken(text(11)) : 2;
        if (answer != 1) {
            m_refused = QStringLiteral("Modul_Text");
            return false;
        }
    }
    if (m_hooks.saveSetting) {
        m_hooks.saveSetting(QStringLiteral("Last H_Dim"), H_Dim_Text);
        m_hooks.saveSetting(QStringLiteral("Last L_Dim"), L_Dim_Text);
    }
    const bool made = m_hooks.create && m_hooks.create(*offer, *module, *width, *height, int16_t(*count));
    if (m_hooks.setCurAction)
        m_hooks.setCurAction(QString());
    return made;
}

}  // namespace vx::drawing

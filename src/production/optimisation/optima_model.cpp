/*
 * Holds the optimisation window's state, loads and stores five of its settings, and guards it
 * while a run lasts. The setters share one pattern: refuse when m_busy is set, change a field,
 * then emit changed so that a view can redraw. A Run object sets m_busy for its lifetime, and
 * requestStop just raises a flag that the run has to poll. Box texts are kept as typed and turned
 * into numbers when asked for, apart from the blade width, which applyCutText checks on entry.
 */
#include "production/optimisation/optima_model.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <QRegularExpression>

namespace vx::production {

namespace {

const QString kCutWidth = QStringLiteral("Optima cut width");
const QString kLenStick = QStringLiteral("Optima len stick");
const QString kMinStick = QStringLiteral("Optima min stick");
const QString kUsePieces = QStringLiteral("Optima use pieces");
const QString kUseStockLen = QStringLiteral("UseStockLen");

// A stored Boolean: its text "True"/"False", or a number (not 0 is true).
bool booleanOf(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return common::ValNum(text) != 0;
}

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Text after the number is ignored, so "6000 mm" gives 6000, and text with no leading number gives
// 0, as does a number too large for 32 bits.
int32_t leadingWholeNumber(const QString& text)
{
    try {
        return vb::CLng(vb::Val(text));
    } catch (const vb::OverflowError&) {
        return 0;
    }
}

}  // namespace

OptimaModel::OptimaModel(common::UserSettings& settings, QObject* parent) : QObject(parent), m_settings(settings) {}

// Writes the fields directly instead of through the setters, so the busy test does not apply and
// changed is emitted once, after all five are in place.
void OptimaModel::loadSettings()
{
    const QString cut = m_settings.GetStatusSetting(kCutWidth, QStringLiteral("12")).toString();
    if (!applyCutText(cut))
        applyCutText(QStringLiteral("12"));  // a stored width that is no whole number
    m_lenText = m_settings.GetStatusSetting(kLenStick, QStringLiteral("6000")).toString();
    m_minStickText = m_settings.GetStatusSetting(kMinStick, QStringLiteral("300")).toString();
    m_useOffcuts = common::ValNum(m_settings.GetStatusSetting(kUsePieces, QStringLiteral("0"))) != 0;
    m_useStore = booleanOf(m_settings.GetStatusSetting(kUseStockLen, QStringLiteral("0")));
    Q_EMIT changed();
}

void OptimaModel::saveSettings()
{
    // A box left with no whole width keeps the width stored before.
    if (m_cutWhole)
        m_settings.SaveStatusSetting(kCutWidth, QString::number(m_bladeWidth));
    m_settings.SaveStatusSetting(kLenStick, m_lenText);
    m_settings.SaveStatusSetting(kMinStick, m_minStickText);
    m_settings.SaveStatusSetting(kUsePieces, m_useOffcuts ? QStringLiteral("1") : QStringLiteral("0"));
    m_settings.SaveStatusSetting(kUseStockLen, booleanText(m_useStore));
}

bool OptimaModel::applyCutText(const QString& text)
{
    // Whole millimetres, as the plan file and the saw take them.
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]{1,5}$"));
    const QString t = text.trimmed();
    // The pattern admits at most five digits, so toInt cannot overflow, and the upper bound then
    // turns down 32768 to 99999. After "12", typing "12.5" stores the text, clears m_cutWhole and
    // leaves m_bladeWidth at 12.
    const bool whole = digits.match(t).hasMatch() && t.toInt() <= 32767;
    m_cutText = text;
    m_cutWhole = whole;
    if (whole)
        m_bladeWidth = t.toInt();
    return whole;
}

// False has two meanings: during a run nothing was stored, otherwise the text was stored but is no
// whole width.
bool OptimaModel::setCut_Text(const QString& text)
{
    if (m_busy)
        return false;
    const bool whole = applyCutText(text);
    Q_EMIT changed();
    return whole;
}

bool OptimaModel::setLen_Text(const QString& text)
{
    if (m_busy)
        return false;
    m_lenText = text;
    Q_EMIT changed();
    return true;
}

bool OptimaModel::setMin_stick_Text(const QString& text)
{
    if (m_busy)
        return false;
    m_minStickText = text;
    Q_EMIT changed();
    return true;
}

bool OptimaModel::setUseStore(bool useStore)
{
    if (m_busy)
        return false;
    m_useStore = useStore;
    m_settings.SaveStatusSetting(kUseStockLen, booleanText(m_useStore));
    Q_EMIT changed();
    return true;
}

bool OptimaModel::setUseOffcuts(bool ticked)
{
    if (m_busy)
        return false;
    m_useOffcuts = ticked;
    Q_EMIT changed();
    return true;
}

bool OptimaModel::setMode(OptimaCutMode mode)
{
    if (m_busy)
        return false;
    m_mode = mode;
    Q_EMIT changed();
    return true;
}

bool OptimaModel::setTicked(int entry, bool ticked)
{
    if (m_busy || entry < 0 || entry >= profiles.size())
        return false;
    profiles[entry].ticked = ticked;
    Q_EMIT changed();
    return true;
}

int32_t OptimaModel::boxStockLength() const { return leadingWholeNumber(m_lenText); }

int32_t OptimaModel::boxMinLength() const { return leadingWholeNumber(m_minStickText); }

void OptimaModel::freeOffcuts()
{
    for (auto& row : Sticks_Grid) {
        // Blank rows and rows without a total above 0 keep their count as it is.
        const double total = common::ValNum(row.total);
        if (total > 0)
            row.count = vb::Str(total);
    }
    Q_EMIT changed();
}

void OptimaModel::setTotals(const OptimaTotals& t)
{
    totals = t;
    Q_EMIT changed();
}

void OptimaModel::requestStop()
{
    // A request outside a run is dropped; one that is accepted stays set after the run until
    // clearStop or the next Run resets it.
    if (!m_busy)
        return;
    m_stopRequested = true;
    Q_EMIT changed();
}

void OptimaModel::clearStop() { m_stopRequested = false; }

OptimaModel::Run::Run(OptimaModel& model) : m_model(model)
{
    if (m_model.m_busy)
        return;
    m_model.m_busy = true;
    m_model.m_stopRequested = false;
    m_started = true;
    Q_EMIT m_model.changed();
}

OptimaModel::Run::~Run()
{
    // A refused Run must not clear the flag, which still belongs to the run that set it.
    if (!m_started)
        return;
    m_model.m_busy = false;
    Q_EMIT m_model.changed();
}

void logSearchBudgetReached(common::MessageLog& log, const QString& profile)
{
    log.LogMessage(common::LangText(log.state(), QStringLiteral("Optima_l_Form"), 101) + QLatin1Char(' ') + profile,
                   QString(), 5000, false);
}

}  // namespace vx::production

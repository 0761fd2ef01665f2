#pragma once
// The new-module dialog's logic: the proposed module number, the checks of
// the typed numbers, and the steps that make the new module the open one.
// Questions and settings go through hooks, so tests answer them.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::drawing {

// The module numbers an offer uses, read from Modul_propertis.
QList<int32_t> offerModuleNumbers(db::Database& offersDb, int32_t offer);
// GetModulNumber: the smallest positive number the offer does not use.
int32_t GetModulNumber(const QList<int32_t>& used);

// A box read as a whole number of 1 or more; empty for anything else.
std::optional<int32_t> wholeNumberAtLeastOne(const QString& text);
// The same rule for a number already read (a module size typed as an
// expression): a fraction, 0 or less, or more than 32 bits is refused.
std::optional<int32_t> wholeNumberAtLeastOne(double value);
// The new-module dialog's texts.
inline constexpr const char* kNewModuleForm = "New_Modul_Form";
// The refusal of numbers that break that rule, naming the boxes refused, as
// every window that types a module size shows it: the width, the height, or
// both, each by its own text; any other box of New Module (offer, module,
// count) by the dialog's text for all of its numbers. text gives the
// dialog's texts by number.
QString wholeNumbersRefusal(const std::function<QString(int)>& text, bool width, bool height, bool other = false);

struct NewModuleHooks {
    std::function<QList<int32_t>(int32_t offer)> moduleNumbers;   // of the offer
    // The program's question before the open module is replaced: 6 Yes (it
    // saved the module), 7 No, 2 Cancel, 0 nothing asked.
    std::function<int()> askSaveOpenModule;
    // The taken number: 1 OK.
    std::function<int(const QString& text)> askNumberTaken;
    std::function<QString(const QString& key, const QString& def)> getSetting;
    std::function<void(const QString& key, const QString& value)> saveSetting;
    std::function<void(const QString& text)> logError;
    std::function<QString(int n)> langText;
    // The action the event log stores with each line (CurAction).
    std::function<void(const QString& action)> setCurAction;
    // Makes the module the open one and restarts the construction; true when done.
    std::function<bool(int32_t offer, int32_t module, int32_t width, int32_t height, int16_t count)> create;
};

class NewModuleModel {
public:
    explicit NewModuleModel(NewModuleHooks hooks) : m_hooks(std::move(hooks)) {}

    QString Offerta_Text = QStringLiteral("1");
    QString Modul_Text = QStringLiteral("1");
    QString Countidade = QStringLiteral("1");
    QString H_Dim_Text = QStringLiteral("2000");
    QString L_Dim_Text = QStringLiteral("2000");

    // Form_Load with the open offer and module. False when the user
    // cancelled the save question: the dialog then closes.
    bool Form_Load(int32_t curOffer, int32_t curModul);
    void Offerta_Text_Change();
    // New: true when the module was created (the dialog closes).
    bool New_command_Click();
    // The box the last New refused (its name), first in the dialog's Tab
    // order; empty when none was.
    const QString& refusedBox() const { return m_refused; }

private:
    QString text(int n) const { return m_hooks.langText ? m_hooks.langText(n) : QString(); }
    NewModuleHooks m_hooks;
    QString m_refused;
};

}  // namespace vx::drawing

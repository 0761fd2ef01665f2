#pragma once
// The logic of the window Replace_Form without a display: an accessory code
// replaced by another in every kit cell's accessory text, the accessories
// that kits name added to the catalogue, and the kits' colour conditions made
// uniform. Every run changes the catalogue's kits, so it needs "Change DBase"
// (the adding "Add DBase").

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::common {
struct ProgramState;
}

namespace vx::catalogue {

inline constexpr const char* kReplaceFormWindow = "Replace_Form";

// Language texts of "Replace_Form" (its captions are fixed).
enum ReplaceFormText : int {
    kReplaceNoChangeRight = 1,
    kReplaceNoAddRight = 2,
    kReplaceNotAvailable = 3,
};

struct ReplaceFormServices {
    vx::common::ProgramState* state = nullptr;
    // LogMessage(message, "", code, withContext).
    std::function<void(const QString& message, int32_t code, bool withContext)> log;
    std::function<QString(const QString& form, int number)> langText;
    // A message box with an OK button.
    std::function<void(const QString& message)> showMessage;
    // TestKits of the catalogue checks, adding on request.
    std::function<void(bool addMissing)> TestKits;
    // Uniform_if_color_in_hardware over the catalogue's kits.
    std::function<void()> uniformColours;
};

class ReplaceFormController {
public:
    explicit ReplaceFormController(ReplaceFormServices services);

    QString Text2replace;  // find text
    QString ReplaceWith;   // replacement text
    bool Check_Hardware_accessories = false;  // the scope, clear at opening

    void Command_replace_Click();
    void Check_hardware_Click();
    void Add_Accsessories_Click();

    // The count of the last Replace run (-1: none ran or it failed).
    int32_t lastCount = -1;

private:
    bool granted(bool add);
    void log(const QString& message, int32_t code, bool withContext) const;
    QString text(int n) const;

    ReplaceFormServices m_s;
};

}  // namespace vx::catalogue

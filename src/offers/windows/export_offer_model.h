#pragma once
// The logic of ExportOfferDialog: before an offer document is written, the
// price scheme of the open offer may be chosen from Config.mdb's schemes and
// applied (copied into the offer's scheme, then the offer window refreshed,
// recomputed when the additional-accessories option changed, and stored);
// OK then starts the document that opened the dialog.

#include "formula/formula.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace vx::common {
struct ProgramState;
}

namespace vx::offers {

// Which document OK writes.
enum class ExportType { None = 0, Offer = 1, OfferDetails = 2, OfferDetailsPlus = 3, OfferDetailsPrice = 4 };

struct ExportOfferServices {
    common::ProgramState* state = nullptr;
    std::function<void(const QString& message, int32_t code)> log;
    pricing::LangTextFunction langText;
    std::function<void(const QString& key, const QVariant& value)> saveStatusSetting;
    // The offer window's Form_Load, Gen_Price_Command_Click and OK (true when
    // OK stored the offer).
    std::function<void()> offerFormLoad;
    std::function<void()> offerRecompute;
    std::function<bool()> offerOk;
    // The document command of the type, writing at once.
    std::function<void(ExportType)> writeDocument;
};

// Whether a document command shows the dialog instead of writing at once:
// a module is open and the setting PrintOfferChangeFormulaDialog reads 1.
bool schemeChoiceWanted(const common::ProgramState& st, const QVariant& printOfferChangeFormulaDialog);

class ExportOfferDialogModel {
public:
    static constexpr const char* kWindowName = "ExportOfferDialog";

    explicit ExportOfferDialogModel(ExportOfferServices services);

    struct Scheme {
        QString name, note, variables;
    };

    void Form_Load();
    // Form_Activate: the list on the offer's scheme (the first row when no
    // scheme carries its name).
    void searchRec();
    // Apply; true when the scheme was applied and the offer stored.
    bool Command1_Click();
    // OK: applies a scheme other than the offer's first, then writes the
    // document. Nothing is written when that Apply failed.
    void OK_Command_Click();
    // "Do not show this panel".
    void Check1_Click(bool checked);

    ExportType exportType = ExportType::None;
    const QList<Scheme>& schemes() const { return m_schemes; }
    int current = -1;
    bool closeRequested = false;

    QString text(int n) const;

private:
    void fail(const char* routine, const QString& description) const;

    ExportOfferServices m_s;
    QList<Scheme> m_schemes;
};

}  // namespace vx::offers

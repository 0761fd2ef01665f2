#pragma once
// The logic of the kit window Table_Kits without a display: the kit list,
// loading a kit into the window's working copy, new kit, the first and the
// full save, the hardware colours, the handle picker, the opening strings,
// the purge on close, and the operations the kit menus call on the window
// that popped them. Table_Kits is a thin view over it.

#include "catalogue/kits/window/kit_editor_core.h"

#include <QStringList>
#include <functional>

namespace vx::common {
struct OfficeContext;
struct ProgramState;
}

namespace vx::catalogue::kits {

inline constexpr const char* kKitWindowName = "Table_Kits";

// Language texts of "Table_Kits" beyond the grid's.
enum KitWindowText : int {
    kTextNoAddRight = 19,
    kTextNoChangeRight = 20,
    kTextBadId = 32,
    kTextScrapNotNumber = 42,
    kTextReplaceKit = 43,
    kTextImportMissing = 44,
    kTextImportQuestion = 45,
};

struct KitWindowServices {
    vx::common::ProgramState* state = nullptr;  // databases, rights, CurrencyText
    std::function<void(const QString& message, int32_t code)> log;
    std::function<QString(const QString& form, int number)> langText;
    // A Yes/No question; true for Yes.
    std::function<bool(const QString& question)> ask;
    // The catalogue import window on kits (Comimpirt2); empty while not built.
    std::function<void()> openCatalogueImport;
    // The kit import window Table_KitsImp (a double click on the window).
    std::function<void()> openKitImportWindow;
    // The kit lists elsewhere (the options panel) follow the catalogue.
    std::function<void()> kitsChanged;
    // The kit this window saved, for the other kit window showing it.
    std::function<void(const QString& kit)> kitSaved;
    // The colour conditions of the catalogue's kits made uniform (on close).
    std::function<void()> uniformColours;
    QChar decimalSeparator = u'.';
    // The spreadsheet exchange: the office settings and the file to import.
    vx::common::OfficeContext* office = nullptr;
    std::function<QString()> openFileName;
};

class KitWindowController : public KitEditorCore {
public:
    // work holds the window's own working pair (Kits and Kit_types).
    KitWindowController(KitWindowServices services, vx::db::Database& work);
    ~KitWindowController() override;

    void Form_Load();
    void DBList1_MouseDown(const QString& kitName);
    void Command_new_Click();
    bool Command_Save_Click();
    void Form_Unload();
    void Comimpirt2_Click();
    void Form_DblClick();
    // The spreadsheet exchange of every catalogue kit.
    void Command_export_xls_Click();
    void Command_import_from_xls_Click();
    void Use_price_Click(int index);
    void CheckShowPrices_Click(bool checked);
    void SSTab_Composite_Click(int tab);
    // The chooser's items for the selected tab: the 16 opening pictures of
    // a simple kit (numbers hidden), or the primitive kits by name with the
    // picture of each one's opening string.
    void Fill_ImageCombo() { fillChooser(); }
    // The window's width for the selected tab (twips): a composite kit
    // shows no grid.
    int windowWidth() const { return compositeTabActive() ? 6310 : 11970; }
    // The handle picker (places in twips of its frame).
    void Handle_Flag_Click(int value);

    const KitWindowServices& services() const { return m_s; }

private:
    KitGridServices gridServices();

    KitWindowServices m_s;
};

}  // namespace vx::catalogue::kits

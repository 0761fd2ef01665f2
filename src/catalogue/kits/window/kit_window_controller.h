#pragma once
// The logic of the kit window Table_Kits without a display: the kit list,
// loading a kit into the window's working copy, new kit, the first and the
// full save, the hardware colours, the handle picker, the opening strings,
// the purge on close, and the operations the kit menus call on the window
// that popped them. Table_Kits is a thin view over it.

#include "catalogue/kits/kit_grid.h"
#include "catalogue/kits/opening_string/opening_lists.h"
#include "standards/menus/kit_window.h"

#include <QStringList>
#include <functional>
#include <memory>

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

// An item of the opening chooser: key "S" and n, the text shown, the
// opening picture (1 to 16; 0 none).
struct KitChooserItem {
    QString key, text;
    int picture = 0;
    bool operator==(const KitChooserItem&) const = default;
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
    // The colour conditions of the catalogue's kits made uniform (on close).
    std::function<void()> uniformColours;
    QChar decimalSeparator = u'.';
    // The spreadsheet exchange: the office settings and the file to import.
    vx::common::OfficeContext* office = nullptr;
    std::function<QString()> openFileName;
};

class KitWindowController : public vx::standards::menus::KitWindow {
public:
    // work holds the window's own working pair (Kits and Kit_types).
    KitWindowController(KitWindowServices services, vx::db::Database& work);
    ~KitWindowController() override;

    void Form_Load();
    void DBList1_MouseDown(const QString& kitName);
    void Command_new_Click();
    bool Command_Save_Click();
    void Save_New_Kit();
    QString Get_Hardware_Colors();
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
    void Fill_ImageCombo();
    // The window's width for the selected tab (twips): a composite kit
    // shows no grid.
    int windowWidth() const { return compositeTabActive() ? 6310 : 11970; }
    // The handle picker (places in twips of its frame).
    void Handle_Flag_Click(int value);
    void Frame2_MouseDown(int x, int y);

    // --- what the window shows ---
    QStringList kitList;     // DBList1
    QStringList currencies;  // DBCombo2
    QStringList primitives;  // the chooser on "Composite"
    QString loadedKit;       // the catalogue kit the window holds (empty: new)
    QString Name, Catalog, comment, Brak_group;
    bool delMark = false;
    int Sprav_price = 1;
    int Handle_Flag = 0;
    bool handleVisible = true;
    int16_t Handle_Side = 0;
    HandleLine handleLine;
    bool chooserVisible = false;
    int chooserCode = 0;
    QList<KitChooserItem> chooserItems;
    int chooserWidth = 675;          // twips
    bool chooserTextHidden = true;   // the simple tab's numbers are drawn in the background colour
    static constexpr HandleRect kHandleFrame{0, 0, 1300, 700};
    static constexpr HandleRect kHandleSash{150, 150, 1000, 400};

    const KitWindowServices& services() const { return m_s; }
    KitGridEditor& grid() { return *m_grid; }
    OpeningStringEditor& opening() { return m_opening; }
    KitWorkingCopy& workingCopy() { return m_wc; }

    // --- KitWindow: what the kit menus call ---
    QString kitFormName() const override { return QString::fromLatin1(kKitWindowName); }
    int LH_GridRow() const override { return m_grid->LH_Cur_Row; }
    int LH_GridCol() const override { return m_grid->LH_Cur_Col; }
    int LH_Cell_Copy_Row() const override { return m_grid->copyRow; }
    int LH_Cell_Copy_Col() const override { return m_grid->copyCol; }
    void LH_Cell_Copy() override;
    void LH_Cell_Paste(int Co_Col, int Co_Row, int Pe_Col, int Pe_Row) override;
    void Delete_Cell(int Row_del, int Col_del) override;
    void Fill_LHGr() override;
    void Insert_LH_Col(int Col_Pos) override;
    void Insert_LH_Row(int Row_Pos) override;
    void Remove_LH_Col(int Rem_Col) override;
    void Remove_LH_Row(int Rem_Row) override;
    void SelectWing() override;
    void CountWingAdd() override;
    void CountWingChange() override;
    bool compositeTabActive() const override { return m_opening.compositeTab == 1; }
    int openingEntryCount() const override { return m_opening.openingEntryCount(); }

private:
    QString text(int n) const;
    void report(const QString& message) const;
    bool granted(bool add) const;
    // The Id as the saves take it; false (reported) when refused.
    bool checkInput(QString& id);
    bool confirmReplace(const QString& id);
    KitRow windowRow(const QString& id, bool withName) const;
    void writeWorkingRow(const KitRow& row);
    void copyToCatalogue(const QString& id);
    void readLists();
    KitGridServices gridServices();

    KitWindowServices m_s;
    KitWorkingCopy m_wc;
    std::unique_ptr<KitGridEditor> m_grid;
    OpeningStringEditor m_opening;
};

// Get_Hardware_Colors over accessory texts: the colours their COLOR
// conditions name, each once, in the order first met; "White" for none.
QString hardwareColours(const QStringList& accessoryTexts);

}  // namespace vx::catalogue::kits

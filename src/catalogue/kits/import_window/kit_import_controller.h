#pragma once
// The logic of the kit import window Table_KitsImp without a display: the
// second kit editor beside the kit window. It lists the catalogue's kits,
// edits one of them in its own working pair (KitsImp / Kit_typesImp, so the
// kit window's unsaved kit is never replaced), takes a saved kit over into
// the catalogue, and carries the three kit generators. Table_KitsImp is a
// thin view over it.

#include "catalogue/kits/kit_grid.h"
#include "catalogue/kits/opening_string/opening_lists.h"
#include "standards/menus/kit_window.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

namespace vx::common {
struct OfficeContext;
struct ProgramState;
}

namespace vx::catalogue::kits {

inline constexpr const char* kKitImportWindowName = "Table_KitsImp";
// The window's own working pair in the work database.
inline constexpr const char* kKitsImpTable = "KitsImp";
inline constexpr const char* kKitTypesImpTable = "Kit_typesImp";

// Language texts of "Table_KitsImp" beyond the grid's (21, 23).
enum KitImportText : int {
    kImpTextNoAddRight = 19,
    kImpTextNoChangeRight = 20,
    kImpTextFileTitle = 22,      // title of the generators' file dialog
    kImpTextBadId = 32,
    kImpTextNoIdForCell = 39,    // a cell of a new kit without an Id
    kImpTextScrapNotNumber = 40,
    kImpTextReplaceKit = 41,     // question; the Id follows
    kImpTextNoCatalogue = 42,
    kImpTextBadStoredValue = 43, // kit and key follow
    kImpTextBadBreakList = 44,   // kit and list follow
    kImpTextGenerated = 45,      // a generator wrote a kit; its name follows
};

struct KitImportServices {
    vx::common::ProgramState* state = nullptr;  // databases, rights, CurrencyText
    std::function<void(const QString& message, int32_t code)> log;
    std::function<QString(const QString& form, int number)> langText;
    // A Yes/No question; true for Yes.
    std::function<bool(const QString& question)> ask;
    // GetStatusSetting (stores the default when absent) and SaveStatusSetting.
    std::function<QVariant(const QString& key, const QVariant& def)> getSetting;
    std::function<void(const QString& key, const QVariant& value)> saveSetting;
    // The catalogue import window on kits (Comimpirt2).
    std::function<void()> openCatalogueImport;
    // The kit lists elsewhere (the options panel, the kit window) follow the catalogue.
    std::function<void()> kitsChanged;
    // The open-file dialog: title and proposed name; empty when cancelled.
    std::function<QString(const QString& title, const QString& fileName)> openFileName;
    // The generators read their workbook through the office settings.
    vx::common::OfficeContext* office = nullptr;
    QChar decimalSeparator = u'.';
};

// The kit generators of the window's three buttons.
enum class KitGeneratorKind { FillDiap, XY, FillDiapPairs };

// One item of the opening-picture chooser ImageCombo1.
struct ChooserItem {
    QString key;   // "S1", "S2", ...
    QString text;  // the code, or the kit's name on the composite tab
    int picture = 0;  // opening picture 1..16; 0 none
    bool operator==(const ChooserItem&) const = default;
};

class KitImportController : public vx::standards::menus::KitWindow {
public:
    // work holds the window's working pair (KitsImp and Kit_typesImp).
    KitImportController(KitImportServices services, vx::db::Database& work);
    ~KitImportController() override;

    void Form_Load();
    void Form_Unload();
    void DBList1_MouseDown(const QString& kitName);
    void Command_new_Click();
    bool Command_Save_Click();
    void Save_New_Kit();
    QString Get_Hardware_Colors();
    void Comimpirt2_Click();
    void Use_price_Click(int index);
    void SSTab_Composite_Click(int tab);
    void Fill_ImageCombo1();
    void Handle_Flag_Click(int value);
    void Frame2_MouseDown(int x, int y);
    // Form_Click, Frame1_Click, ImageCombo1_LostFocus and the like.
    void hideChooser() { chooserVisible = false; }
    void Open_List2_Click();
    // The generators: "Fill Diap", "X / Y", "Fill Diap CiN Arr".
    void CommandFillDiap_Click();
    void CommandFillDiap2_Click();
    void CommandFillDiap3_Click();

    // What a press on the grid pops.
    enum class GridMenu { None, Full, ColumnOnly };
    GridMenu LH_Grid_MouseDown(int row, int col, int button);
    // The enabled states PopKits gets for a pop of this kind: a width break
    // offers only the column items.
    static QHash<QString, bool> gridMenuEnabled(GridMenu kind);

    // --- what the window shows ---
    QStringList kitList;     // DBList1, in the catalogue's order
    QStringList currencies;  // DBCombo2
    QStringList primitives;  // SimpleKitList
    QList<ChooserItem> chooserItems;
    int chooserWidth = 0;          // twips
    bool chooserTextHidden = false;  // the plain tab's numbers are drawn in the background colour
    bool chooserVisible = false;
    int chooserCode = 0;
    bool catalogueMissing = false;
    QString loadedKit;  // the catalogue kit the window holds (empty: none or new)
    QString Name, Catalog, comment, Brak_group;
    bool delMark = false;
    int Sprav_price = 1;
    int Handle_Flag = 0;
    bool handleVisible = true;
    bool handlePictureVisible = false;
    int16_t Handle_Side = 0;
    HandleLine handleLine;
    // LineUL, LineUR, LineBR, LineBL.
    std::array<HandleLine, 4> cornerLines{};
    int windowWidth = kWideWidth;  // twips
    int CurMode = 0;
    QString TextPath = QStringLiteral("Path");
    QString TextNewName = QStringLiteral("NewName");
    QString TextFFB = QStringLiteral("FFB");
    QString TextFFH = QStringLiteral("FFH");

    static constexpr int kWideWidth = 11520;
    static constexpr int kNarrowWidth = 5910;
    static constexpr HandleRect kHandleFrame{0, 0, 1300, 700};
    static constexpr HandleRect kHandleSash{150, 150, 1000, 400};
    static constexpr int kTwipsPerPixel = 15;

    bool priceControlsEnabled() const { return m_grid->Use_price == 1; }
    const KitImportServices& services() const { return m_s; }
    KitGridEditor& grid() { return *m_grid; }
    const KitGridEditor& grid() const { return *m_grid; }
    OpeningStringEditor& opening() { return m_opening; }
    KitWorkingCopy& workingCopy() { return m_wc; }
    QString text(int n) const;

    // --- KitWindow: what the shared kit menus call ---
    QString kitFormName() const override { return QString::fromLatin1(kKitImportWindowName); }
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
    void report(const QString& message) const;
    bool granted(bool add) const;
    bool checkInput(QString& id);
    bool confirmReplace(const QString& id);
    KitRow windowRow(const QString& id, bool withName) const;
    void writeWorkingRow(const KitRow& row);
    void copyToCatalogue(const QString& id);
    void readLists();
    void clearRecord();
    void showNoKit();
    void loadKit(const KitRow& kit);
    void runGenerator(KitGeneratorKind kind);
    KitGridServices gridServices();

    KitImportServices m_s;
    KitWorkingCopy m_wc;
    std::unique_ptr<KitGridEditor> m_grid;
    OpeningStringEditor m_opening;
};

// Creates the window's working pair in a work database made before it had one.
void ensureImportWorkingPair(vx::db::Database& work);

// The four corner lines of the handle picture, for a border of bx, by twips.
std::array<HandleLine, 4> handleCornerLines(const HandleRect& frame, const HandleRect& sash, int bx, int by);

}  // namespace vx::catalogue::kits

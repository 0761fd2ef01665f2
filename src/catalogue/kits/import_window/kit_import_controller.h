#pragma once
// The logic of the kit import window Table_KitsImp without a display: the
// second kit editor beside the kit window. It lists the catalogue's kits,
// edits one of them in its own working pair (KitsImp / Kit_typesImp, so the
// kit window's unsaved kit is never replaced), takes a saved kit over into
// the catalogue, and carries the three kit generators. Table_KitsImp is a
// thin view over it.

#include "catalogue/kits/window/kit_editor_core.h"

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
    kImpTextRowLeftOut = 48,     // a generator left a sheet row out; kit, row and why follow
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
    // The kit this window saved, for the other kit window showing it.
    std::function<void(const QString& kit)> kitSaved;
    // The open-file dialog: title and proposed name; empty when cancelled.
    std::function<QString(const QString& title, const QString& fileName)> openFileName;
    // The generators read their workbook through the office settings.
    vx::common::OfficeContext* office = nullptr;
    QChar decimalSeparator = u'.';
};

// The kit generators of the window's three buttons.
enum class KitGeneratorKind { FillDiap, XY, FillDiapPairs };

// One item of the opening-picture chooser ImageCombo1: keys "S1", "S2", ...
using ChooserItem = KitChooserItem;

class KitImportController : public KitEditorCore {
public:
    // work holds the window's working pair (KitsImp and Kit_typesImp).
    KitImportController(KitImportServices services, vx::db::Database& work);
    ~KitImportController() override;

    void Form_Load();
    void Form_Unload();
    void DBList1_MouseDown(const QString& kitName);
    void Command_new_Click();
    bool Command_Save_Click();
    void Comimpirt2_Click();
    void Use_price_Click(int index);
    void SSTab_Composite_Click(int tab);
    void Fill_ImageCombo1() { fillChooser(); }
    void Handle_Flag_Click(int value);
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
    bool catalogueMissing = false;
    bool handlePictureVisible = false;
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
    static constexpr int kTwipsPerPixel = 15;

    bool priceControlsEnabled() const { return m_grid->Use_price == 1; }
    const KitImportServices& services() const { return m_s; }

private:
    void clearRecord();
    void showNoKit();
    void loadKit(const KitRow& kit);
    void runGenerator(KitGeneratorKind kind);
    KitGridServices gridServices();

    KitImportServices m_s;
};

// Creates the window's working pair in a work database made before it had one.
void ensureImportWorkingPair(vx::db::Database& work);

// The four corner lines of the handle picture, for a border of bx, by twips.
std::array<HandleLine, 4> handleCornerLines(const HandleRect& frame, const HandleRect& sash, int bx, int by);

}  // namespace vx::catalogue::kits

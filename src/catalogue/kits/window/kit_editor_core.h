#pragma once
// What the kit window and the kit import window share as kit editors: the
// kit record they show, the working pair and its grid, the opening strings,
// the input checks and the two saves into the catalogue, and the operations
// the kit menus call. Each window keeps only what it does differently.

#include "catalogue/kits/kit_grid.h"
#include "catalogue/kits/opening_string/opening_lists.h"
#include "standards/menus/kit_window.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace vx::common {
struct ProgramState;
}

namespace vx::catalogue::kits {

// An item of the opening chooser: its key, the text shown, the opening
// picture (1 to 16; 0 none).
struct KitChooserItem {
    QString key, text;
    int picture = 0;
    bool operator==(const KitChooserItem&) const = default;
};

// The services both editors take from their window's services.
struct KitEditorBasics {
    vx::common::ProgramState* state = nullptr;
    std::function<void(const QString& message, int32_t code)> log;
    std::function<QString(const QString& form, int number)> langText;
    std::function<bool(const QString& question)> ask;
    std::function<void()> kitsChanged;
    // The kit this window saved (its name), after kitsChanged.
    std::function<void(const QString& kit)> kitSaved;
    QChar decimalSeparator = u'.';
};

// Where the two editors differ in their texts and tables.
struct KitEditorSetup {
    const char* formName = "";
    const char* kitsTable = "Kits";
    const char* typesTable = "Kit_types";
    int textNoAddRight = 19;
    int textNoChangeRight = 20;
    int textBadId = 32;
    int textScrapNotNumber = 0;
    int textReplaceKit = 0;
    // The chooser's keys: "1S" when true, "S1" otherwise.
    bool chooserKeyNumberFirst = true;
    // The message that heads a failed first save.
    const char* firstSaveError = "Error Command_save_Click ";
    const char* coloursError = "Error Command_new_Click ";
};

class KitEditorCore : public vx::standards::menus::KitWindow {
public:
    ~KitEditorCore() override;

    QString text(int n) const;
    void Save_New_Kit();
    QString Get_Hardware_Colors();
    void Frame2_MouseDown(int x, int y);
    // Another window changed the catalogue's kits: the lists follow, the
    // kit shown and what is typed stay.
    void catalogueKitsChanged();
    // The price list gave an accessory a new id in the catalogue's kit texts:
    // the kit held here follows, so that its save keeps the new id; what is
    // typed stays typed.
    void accessoriesRenamed(const std::function<QString(const QString&)>& rewrite);
    // The other kit window stored the kit shown here: reload (the window's
    // own load) shows what it stored, while the record boxes the user typed
    // over and the selected cell with its typed boxes stay.
    void reloadKeepingTyping(const std::function<void()>& reload);

    // --- what the window shows ---
    QStringList kitList;     // DBList1, in the catalogue's order
    QStringList currencies;  // DBCombo2
    QStringList primitives;  // the chooser on "Composite"
    QString loadedKit;       // the catalogue kit the window holds (empty: none or new)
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
    int chooserWidth = 0;            // twips
    bool chooserTextHidden = false;  // the simple tab's numbers are drawn in the background colour
    static constexpr HandleRect kHandleFrame{0, 0, 1300, 700};
    static constexpr HandleRect kHandleSash{150, 150, 1000, 400};

    KitGridEditor& grid() { return *m_grid; }
    const KitGridEditor& grid() const { return *m_grid; }
    OpeningStringEditor& opening() { return m_opening; }
    KitWorkingCopy& workingCopy() { return m_wc; }

    // --- KitWindow: what the kit menus call ---
    QString kitFormName() const override { return QString::fromLatin1(m_setup.formName); }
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

protected:
    KitEditorCore(KitEditorBasics basics, KitEditorSetup setup, vx::db::Database& work);

    // The grid over the working pair; the window's own services decide its texts and prices.
    void makeGrid(KitGridServices services);
    // The grid services both windows give: log, currency, the first save.
    KitGridServices baseGridServices();

    void report(const QString& message) const;
    bool granted(bool add) const;
    void readLists();
    void readCurrencies();
    // The chooser's items for the selected tab: the 16 opening pictures of a
    // simple kit, or the primitive kits by name with each one's picture.
    void fillChooser();
    // The common part of a new kit; false when the working pair could not be cleared.
    bool newKit();
    // The full save; pressCell takes the current cell's edits first, and
    // afterListsRead runs once the saved kit is in the lists. A save that
    // fails says so and leaves the kit unsaved (a kit still new stays new),
    // so the next press tries again.
    bool saveKit(const std::function<void()>& pressCell, const std::function<void()>& afterListsRead);
    // After a kit was loaded into the window: the row as stored, kept with
    // the values as the window now shows them. A full save writes what the
    // user changed and keeps every other value of the row as stored. None:
    // the window holds no stored kit.
    void rememberShown(const std::optional<KitRow>& stored);

    KitEditorBasics m_b;
    KitEditorSetup m_setup;
    KitWorkingCopy m_wc;
    std::unique_ptr<KitGridEditor> m_grid;
    OpeningStringEditor m_opening;

private:
    // What the window held when its kit was loaded or last saved.
    struct Shown {
        KitRow stored;
        QString Id, Name, Catalog, comment, Brak_group;
        bool delMark = false;
        QString R_L, R_H;
        KitKeys keys;
        QStringList accessories;  // of the working cells, in order
    };
    Shown windowValues() const;
    KitKeys windowKeys() const;
    QStringList cellAccessories() const;
    // The Variables of a full save: every key for a new kit; for a stored
    // one, its text with the keys the user changed set in place.
    QString savedVariables(const Shown& now);

    // The Id as the saves take it; false (reported) when refused.
    bool checkInput(QString& id);
    bool confirmReplace(const QString& id);
    KitRow windowRow(const QString& id, bool withName) const;
    void writeWorkingRow(const KitRow& row);
    // Save_All_inVexlan; false (reported) when the catalogue was left as it was.
    bool copyToCatalogue(const QString& id);

    std::optional<Shown> m_shown;  // none for a new kit
};

// Get_Hardware_Colors over accessory texts: the colours their COLOR
// conditions name, each once, in the order first met; "White" for none.
QString hardwareColours(const QStringList& accessoryTexts);

}  // namespace vx::catalogue::kits

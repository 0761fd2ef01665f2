#pragma once
// The logic of the module price window Modul_price_form: the price of one
// piece of the open module and what it is made of, and the few values of the
// module record the user may change there (count, comment, robot flag, lock,
// additional costs, hand-set thermal coefficients, production dates,
// dimension styles). Every control's state lives here; the widget only shows
// it and forwards the user's actions, so tests drive the window headless.

#include "formula/formula_vars.h"
#include "model/charge_currency.h"
#include "common/price_scheme_record.h"
#include "pricing/window/price_grid.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace vx::common {
struct ProgramState;
struct OfferRecord;
}
namespace vx::db {
class Database;
}
namespace vx::model {
struct ModuleRecord;
}

namespace vx::pricing {

// The text of every number cell of the window: rounded half to even at the
// decimals given, the shortest text, the system's decimal separator, no
// grouping (0.125 -> "0.12", 12.5 -> "12.5", 3 -> "3").
QString priceCellText(double value, int decimals = 2);

struct ModulPriceServices {
    // Ids of the open module, currency, switches, CurAction, dimension flags.
    common::ProgramState* state = nullptr;
    // The open module's record (ModulTotals and ModulInfo) and its lock request.
    model::ModuleRecord* record = nullptr;
    int16_t* lockRequest = nullptr;
    // OfferRec and OfferPriceScheme of the open offer; read only.
    const common::OfferRecord* offer = nullptr;
    const Price_Scheme* scheme = nullptr;
    // The offers database (AddCostsList, the error mark) and Config.mdb
    // (the additional-cost kinds, currencies); null when not open.
    db::Database* offersDb = nullptr;
    db::Database* configDb = nullptr;

    // LogMessage with an empty element text and the context flag set.
    std::function<void(const QString& message, int32_t code)> log;
    std::function<QString(const QString& window, int number)> langText;
    // A message box with only OK.
    std::function<void(const QString& message)> message;
    std::function<QVariant(const QString& key, const QVariant& def)> getStatusSetting;
    std::function<void(const QString& key, const QVariant& value)> saveStatusSetting;
    // Calc_Modul_price of the open module.
    std::function<void()> Calc_Modul_price;
    // The quantities of the open module's drawing as last recalculated, into
    // its record: what a locked module, which is not priced, shows.
    std::function<void()> takeQuantities;
    // Modul_propertis_save: the recovery copy; false when it failed.
    std::function<bool()> Modul_propertis_save;
    // The module save (mnu_Modul_Save_Click), which reloads this window; true
    // when the module was stored.
    std::function<bool()> saveModule;
    // Whether the module save would write nothing now (the open module is
    // stored as it is); absent: it would write.
    std::function<bool()> saveWritesNothing;
    // Unloads the window.
    std::function<void()> unload;
    // Width of a text in the window's font, in twips.
    std::function<int(const QString&)> textWidth;
    std::function<QDate()> today;
};

class ModulPriceModel {
public:
    static constexpr const char* kWindowName = "Modul_price_form";
    // Back colours (red, green, blue).
    static QColor editableColour() { return QColor(182, 201, 194); }
    static QColor readOnlyColour() { return QColor(174, 181, 187); }
    static QColor errorColour() { return QColor(255, 0, 0); }
    static QColor headerColour() { return QColor(154, 162, 169); }
    static QColor separatorColour() { return QColor(220, 220, 220); }

    // Columns of the additional-cost grid: the fields of AddCostsList in order.
    enum AddCostColumn { ColIdx, ColOfferId, ColModulId, ColKind, ColName, ColComment, ColAmount, ColMoney,
                         ColDelFlag, ColVariables, ColBType, kAddCostColumns };

    explicit ModulPriceModel(ModulPriceServices services);
    ~ModulPriceModel();

    // ModulPriceFormOpen: -1 while the window is loaded, else 0; the
    // module-open window asks it before it writes another module's numbers.
    int ModulPriceFormOpen = 0;

    // --- commands -----------------------------------------------------------
    void Form_Load();
    // After a module save that kept what is typed here: the tables, labels
    // and price line again from the module as the save priced it; no box,
    // cost row or switch is written.
    void refreshFigures();
    void Form_Unload();
    // True when the edits were stored, or the window had none to store and closed.
    bool OK_Command_Click();
    // The last OK refused the count typed.
    bool countRefused() const { return m_countRefused; }
    void SetPriceTab();
    // The user's click on the lock box (the load's setting of it is none).
    void Check1_Click(bool ticked);
    // What the module-open window writes while the window is open: another
    // module's numbers, count, comment, extra money and a price.
    void showOtherModule(int32_t offerId, int32_t modulId, const QString& count, const QString& comment,
                         const QString& addMoney, const QString& price);

    // Thermal tab.
    void Check_koefHotPremDog_HandFlag_Click(bool ticked);
    void Check_koefHotPremGlass_HandFlag_Click(bool ticked);
    void Command_SettingKooefHotPremHand_Click() { frameKtPVisible = true; }
    void CommandOK_HotPrem_Click();

    // Dates and dimension switches.
    void DimOffer_Click();
    void DimSchem_Click();
    void Check2_Click(bool ticked);
    void setPickerDate(const QDate& d);

    // Additional costs.
    void MSFlexGrid1_Click(int row, int col);
    // A kind chosen from the list (picked) or typed and confirmed with Enter
    // into the current row.
    bool chooseKind(const QString& kind);
    // Tab in the kind box with its text: a kind other than the row's is
    // taken as Enter takes it, the row's own (or none) stays; either way the
    // amount of the same row is next. False when the text names no kind: that
    // is told, and the kind box stays.
    bool kindLeftByTab(const QString& kind);
    // The first shown row with an amount and no kind, -1 when there is none:
    // OK refuses it, as storing would drop it.
    int kindlessRow() const;
    // The amount cell is left with the editor's text, by Enter (the kind of
    // the next row is next) or otherwise (the editor closes): the text is
    // read once, with either decimal separator, and the cell shows the number.
    void amountEdited(const QString& text, bool enter);
    void Comimport2_Click();
    void Command2_Click();
    void CalcAddCosts();
    // Writes the grid's rows into AddCostsList inside the caller's
    // transaction; throws on a database error. A stored row shown as it was
    // read is left as stored; of a changed one only the changed cells are
    // written. True when a row was written or deleted.
    bool CommandSaveAdd_Click();

    // --- control state --------------------------------------------------------
    QHash<QString, QString> captions;  // by control name ("SSTab1/0" for a page)
    QHash<QString, QString> toolTips;  // by control name; empty after ClearToolTips
    QString caption;
    QString Label1_0, LabelCreated, LabelModified, Label_additional;
    QString Offerta_id, Modul_id;
    QString Countidade, comment;
    bool Check1 = false;
    QStringList CheckRobotItems;
    int CheckRobot = -1;
    bool CheckRobotVisible = false;
    QString Add_money, CurrencyText;
    QString TextOfferPriceCorrec, TextOfferPriceCorrecSum, Price;
    QColor PriceBack = readOnlyColour();
    int SSTab1 = 0, SSTab2 = 0;

    // Thermal hand values.
    QString Text_koefHotPremDog_Hand, Text_koefHotPremGlass_Hand, Text_koefHotPremGlassHold_Hand;
    bool Check_koefHotPremDog_HandFlag = false, Check_koefHotPremGlass_HandFlag = false;
    bool dogHandEnabled = false, glassHandEnabled = false;
    bool frameKtPVisible = false;

    // Dates and dimension pictures (1, 2, 3; 0 none yet).
    bool Check2 = false;
    bool datesEnabled = false;
    QDate DTPicker1;
    QString Text3;
    int DimOfferPicture = 0, DimSchemPicture = 0;

    // Additional costs: the grid's rows (eleven cells each), the current
    // cell, which editor shows and the kinds of the list.
    QList<QStringList> addRows;
    QList<bool> addRowHidden;
    int addRow = 0, addCol = ColKind;
    bool Combo1Visible = false, Text1Visible = false;
    bool GridClicked = false;
    QStringList kindIds() const;
    // The rows OK would store or delete: the stored ones and the valid ones.
    QList<QStringList> addRowsToStore() const;

    // What the window was given by its last load, or by the module-open
    // window's preview: a box that still shows it holds no edit.
    struct Given {
        QString count, comment, dogHand, glassHand, glassHoldHand, period;
        int robot = -1;
        QDate start;
        QList<QStringList> rows;
    };
    const Given& given() const { return m_given; }

    PriceGrid& GridOfferInfo() { return *m_offerInfo; }
    PriceGrid& GridPrices() { return *m_prices; }
    PriceGrid& GridModulAddInfo() { return *m_addInfo; }
    // The private scheme copy and formula record of the last load or OK.
    const Price_Scheme& schemeCopy() const { return m_scheme; }
    const Formula_Vars& F_Arg() const { return m_vars; }

    QString text(int n) const;
    const ModulPriceServices& services() const { return m_s; }

    // Column layouts (from the window's font); the grids' widths in twips.
    int gridOfferInfoWidth = 6600, gridPricesWidth = 6600, gridModulAddInfoWidth = 6600;

private:
    bool m_countRefused = false;
    struct Kind {
        QStringList fields;  // AddCosts1 from id on: id, name, comment, Price, money, del_flag, variables, bType
    };

    void SetFormLanguage();
    // The load's steps from the module record and the offer: tables,
    // labels, price line, error mark and column layout; keepExtraMoney: the
    // extra money of the cost rows as typed, not as stored.
    void fillFigures(bool keepExtraMoney = false);
    void fillPriceRows();
    void fillQuantityRows();
    void fillThermal();
    void fillPrices();
    // The offer's scheme over the module into m_scheme; its failure and
    // every message of its formulas logged.
    void priceScheme();
    void layoutColumns();
    void fillHandValues();
    void fillDates();
    void readAddCosts();
    void Form_initF();
    void priceLine();
    void errorMark();
    void runStep(const std::function<void()>& step);
    void logError(const QString& procedure, const QString& description);
    void applyCheck2(bool ticked);
    bool rowValid(int r) const;
    double convertedAmount(int r, bool warn);
    void appendEmptyRow();
    // Count rule of OK: the number stored, or no value (refused with a message).
    std::optional<int16_t> countForOk();
    bool storeAndSave(int16_t count);
    void closeWindow();
    void resetAddCostGrid(const QList<QStringList>& rows);

    ModulPriceServices m_s;
    std::unique_ptr<PriceGrid> m_offerInfo, m_prices, m_addInfo;
    Price_Scheme m_scheme;
    Formula_Vars m_vars;
    bool m_tpmOk = true;
    QList<Kind> m_kinds;
    // The module's stored rows as the grid read them, by idx.
    QHash<qint64, QStringList> m_loadedRows;
    model::ChargeCurrencies m_currencies;
    QSet<QString> m_warnedCurrencies;
    bool m_dateUnread = false, m_dateTouched = false;
    // The setting's period Text3 proposes for a module that has none.
    std::optional<QString> m_proposedPeriod;
    // The robot choice the load showed (-1 for a value the list has not).
    int m_robotShown = -1;
    QString m_storedDate;
    Given m_given;
    void keepGiven();
};

}  // namespace vx::pricing

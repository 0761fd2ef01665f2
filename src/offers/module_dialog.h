#pragma once
// The logic of the module dialog Open_offerta_Form: the saved modules of
// the offers database as a tree grouped by offer, the two number fields,
// the preview of a module or of a whole offer with picking in it, and the
// four operations Open, Save as, Prototype and Delete run by OK. The window
// shows it; tests drive it without a display.
//
// Save as runs in one transaction of the offers database (the extra charges
// copied and the module stored, or nothing), told to the work database
// first, as Delete of the open module is; Delete refuses a locked offer,
// a locked module and an offer that holds one; Save as, by the same rule, a
// locked offer, a locked module and a new module of an offer whose modules
// are all locked. Numbers typed into the two fields must be whole and at
// least 1 (Delete's empty module field means the whole offer); Open and
// Prototype of a module that is not saved say so.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace vx::common {
struct ProgramState;
}

namespace vx::model {
enum class OpenModuleNumbers;  // model/module_storage.h
}

namespace vx::offers {

enum class ModuleChange;  // offers/offer_record.h

// What the dialog asks of module storage, the drawing and the options panel.
class ModuleDialogHost {
public:
    virtual ~ModuleDialogHost() = default;
    // The module into the drawing: read, recalculated, drawn, no selection,
    // the offer and module price windows reloaded. False (logged by the
    // storage) when it cannot be read: the open module stays.
    virtual bool openModule(int32_t offerId, int32_t modulId) = 0;
    // ModulLockFlag of the module open now.
    virtual bool openModuleLocked() const = 0;
    // The program's one question before the open module is replaced: Yes
    // (vbYes) saved it, No goes on, Cancel (vbCancel) keeps it; 0: nothing asked.
    virtual int askSaveOpenModule() = 0;
    virtual void TestConstruction() = 0;
    virtual void Calc_Modul_price() = 0;
    // The open module stored as (offerId, modulId), unlocked, as one step
    // across the two databases (model::changeOpenModuleNumbers): in one
    // transaction of the offers database withinOffers (the caller's writes
    // there; a throw fails the step) and the module, marked or unmarked by
    // problemCount (Set_IsErrors); its undo history emptied. takeOfferRecord:
    // the target offer's stored record becomes the one in memory first. Not
    // done: the open module keeps its old numbers; stored, it has the new
    // ones, also when the work database's last write failed.
    virtual model::OpenModuleNumbers saveModuleAs(int32_t offerId, int32_t modulId, bool takeOfferRecord,
                                                  int problemCount, const std::function<void()>& withinOffers) = 0;
    // Modul_Delete (the offer record goes with its last module) and
    // Offerta_Delete; false (logged) when nothing was deleted. The open
    // module among the deleted keeps no numbers, in the work database first.
    virtual bool deleteModule(int32_t offerId, int32_t modulId) = 0;
    virtual bool deleteOffer(int32_t offerId) = 0;
    // The options panel in prototype mode with this prototype; toolTip null:
    // the label's tool tip stays as it is. Returns the label's tool tip.
    virtual QString setPrototype(int32_t offerId, int32_t modulId, const QString& caption, const QString* toolTip) = 0;
    // The closing steps.
    virtual void Working_Snapshots_Clear() = 0;
    virtual void Modul_propertis_save() = 0;
    virtual void InitTreeViewAddElem() = 0;
};

// The preview picture beside the tree.
class ModulePreviewPicture {
public:
    virtual ~ModulePreviewPicture() = default;
    virtual void clear() = 0;
    // Every module of the offer one below the other, one picture width
    // apart; returns the module numbers drawn, in order.
    virtual QList<int32_t> previewOffer(int32_t offerId) = 0;
    // One module at the top of the picture.
    virtual void previewModul(int32_t offerId, int32_t modulId) = 0;
};

// The module price window's labels that the module information fills.
struct ModuleInfoLabels {
    QString Offerta_id, Modul_id, Countidade, comment, money, Add_money, Comment_add_money, Price;
};

struct ModuleDialogServices {
    common::ProgramState* state = nullptr;
    std::function<QString(const QString& form, int number)> langText;
    std::function<void(const QString& message, int32_t code)> log;
    // MsgBoxOrLog: the answer, or silentAnswer while messages go to the log.
    std::function<int(const QString& message, int buttons, int silentAnswer)> ask;
    // A message box that is shown also while the log is silent.
    std::function<int(const QString& message, int buttons)> question;
    // Whether the step met a storage failure (a full disk): what it would
    // store after it is not stored.
    std::function<bool()> stepFailed;
    std::function<QVariant(const QString& key, const QVariant& def)> getStatusSetting;
    std::function<void(const QString& key, const QVariant& value)> saveStatusSetting;
    ModuleDialogHost* host = nullptr;
    ModulePreviewPicture* preview = nullptr;
    std::function<void(bool)> setBusy;
    // The module price window's labels while it is open; unset: not open.
    std::function<void(const ModuleInfoLabels&)> showModuleInfo;
};

class OpenOfferModel {
public:
    static constexpr const char* kWindowName = "Open_offerta_Form";
    enum Mode : int16_t { Open = 0, SaveAs = 2, Prototype = 3, Delete = 4 };

    struct ModuleNode {
        QString key, text;
        int32_t modulId = 0;
    };
    struct OfferNode {
        QString key, text, tag;
        int32_t offerId = 0;
        QList<ModuleNode> modules;
    };

    // What the last OK did, for the window and tests.
    enum class Outcome { None, Opened, Saved, Prototyped, Deleted, Refused, Cancelled, Failed };

    explicit OpenOfferModel(ModuleDialogServices services);

    // OpenOfferMode as the menu set it before the load.
    int16_t OpenOfferMode = Open;

    // Controls.
    QString caption, okCaption;
    QString Option1, Option2;  // captions
    QString tipComment, tipTree, tipOffer, tipModule, tipPreview;
    QString Text2, Text3, Active_Comment;
    bool Preview_Check = true;
    bool previewShown = true;
    QList<OfferNode> tree;

    // The preview picture and its scroll bar, in twips.
    double frameWidth = 1545, frameHeight = 3390, frameTop = 45;
    double pictureWidth = 1500, pictureHeight = 3390, pictureTop = 45;
    int scrollMin = 0, scrollMax = 0, scrollSmall = 0, scrollLarge = 0, scrollValue = 0;
    // PreviewList: slots 0..count; the slot after the last module holds 0.
    QList<int32_t> previewIds;
    int previewCount = 0;

    Outcome lastOutcome = Outcome::None;
    // The number box the last OK refused, which takes the keyboard back.
    enum class Box { None, Offer, Module };
    Box refusedBox = Box::None;

    void Form_Load();
    void SetFormLanguage();
    // order 0: by offer number; 1: by client name, then number.
    void Load_Tree_From_DB(int order);
    void Option1_Click() { Load_Tree_From_DB(0); }
    void Option2_Click() { Load_Tree_From_DB(1); }
    // A click on an offer node (moduleIndex < 0) or on one of its modules.
    void TreeView1_NodeClick(int offerIndex, int moduleIndex = -1);
    void TreeView1_DblClick() { OK_Command_Click(); }
    void OK_Command_Click();
    void Preview_Check_Click(bool checked);
    void Preview_Picture_MouseDown(double y);
    void Preview_Picture_DblClick() { OK_Command_Click(); }
    void Preview_VScroll_Change(int value);
    // The module information of the two fields (no control invokes it).
    void Preview_Picture_Click();

    // The offer number of an offer node's text: what stands before " -".
    static QString offerNumberOfNodeText(const QString& text);

private:
    QString T(int n) const;
    void logError(const char* label, const std::exception& e) const;
    void setStatus(const QString& key, const QVariant& v) const;
    QString setCurAction(const char* name);
    // A field read as a number; typed: something other than blanks stood there.
    struct Number {
        int32_t value = 0;
        bool typed = false;
        bool valid = false;  // a whole number of 1 or more
    };
    static Number number(const QString& text);
    bool moduleSaved(int32_t offerId, int32_t modulId) const;
    // Module › Delete's lock refusal, told; true when the change may not run.
    // Locks that cannot be read: a delete is refused with the offer's lock
    // text and the reason logged; a write throws.
    bool refusedByLock(int32_t offerId, int32_t modulId, ModuleChange change) const;
    Outcome doOpen();
    Outcome doSaveAs();
    Outcome doPrototype();
    Outcome doDelete();
    void closingSteps(Outcome out);
    void resetPreview();

    ModuleDialogServices m_s;
    bool m_offerClicked = false;
    QString m_formula;
};

}  // namespace vx::offers

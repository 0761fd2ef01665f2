#pragma once
// What the command-file import and the offer copy with replacements reach in
// the workstation: the open module and its save, the tools palette and the
// drawing window's mouse-up (the tool dispatch), the element options
// panel's choices and commands, and the hardware routines. The workstation
// implements it over its models; tests record the calls.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::model {
class Construction;
}

namespace vx::offers {

struct ModuleKeys;

class OfferBuildHost {
public:
    virtual ~OfferBuildHost() = default;

    // --- the open module ---
    virtual db::Database* offersDb() = 0;
    // The database of the construction being edited; a run keeps its many
    // small writes in one transaction there. Null: none.
    virtual db::Database* workDb() { return nullptr; }
    virtual int32_t currentOfferId() const = 0;
    virtual int32_t currentModulId() const = 0;
    // A module is open and has changes not yet saved.
    virtual bool openModuleChanged() const = 0;
    virtual bool moduleLocked() const = 0;
    // The main window's Module > Save; true when the module was stored.
    virtual bool saveModule() = 0;
    // Modul_open with its recalculation and drawing; false when it failed (logged).
    virtual bool openModule(int32_t offerId, int32_t modulId) = 0;
    // The user's construction kept in memory, and put back as it was.
    virtual void keepUserModule() = 0;
    virtual void putBackUserModule() = 0;

    // --- offers and modules of command files ---
    // Offerta_Propertis_New for the number, with the client and comment.
    virtual void newOffer(int32_t offerId, const QString& client, const QString& comment) = 0;
    // NEW: module number, size and count, an empty construction of one
    // root cell (with the panel's choice), no undo history. False when failed.
    virtual bool newModule(const ModuleKeys& keys) = 0;

    // --- the tools palette and the drawing window ---
    virtual void setTool(int toolCode) = 0;
    virtual void setPaletteField(const QString& name, const QString& text) = 0;
    virtual void setOpeningItem(int item) = 0;
    // The kit the panel's kit grid shows (the kit tool's kit).
    virtual void setKit(const QString& kitName) = 0;
    virtual bool kitExists(const QString& kitName) = 0;
    // Draw_Form.Form_MouseUp at module millimetres. True when the click
    // acted: a tool's command ran and did not fail, a selecting click
    // (button 1) took a cell into the selection. False: it found nothing
    // to act on.
    virtual bool mouseUp(int button, double x, double y) = 0;

    // --- the element options panel ---
    virtual void setModeTab(int tab) = 0;
    virtual void setStandard(const QString& name) = 0;
    virtual void setGlazing(const QString& glassPack) = 0;
    // Empty: the colour type's first (empty) entry.
    virtual void setColourType(const QString& type) = 0;
    virtual void setColour(const QString& colour) = 0;
    virtual void setSelection(const QString& selectedIds) = 0;
    virtual bool All_Command_Click_Hard() = 0;
    virtual bool Command_glazing_Click() = 0;
    // OfferCopyRunning, read by the hardware application.
    virtual void setCopyRunning(bool running) = 0;

    // --- the hardware routines and the construction ---
    // Hardware_Add_Wings on each element in turn, as one editing step.
    virtual bool Hardware_Add_Wings(const QList<int32_t>& elementIds, const QString& kitText) = 0;
    virtual const model::Construction& construction() = 0;
    // One editing step over the open construction; false when refused (logged).
    virtual bool edit(const QString& name, const std::function<void(model::Construction&)>& change) = 0;
};

}  // namespace vx::offers

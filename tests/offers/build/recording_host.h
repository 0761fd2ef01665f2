/*
 * Lets the import and the copy drive a workstation without a window. Panel setters note the call
 * and keep the value; the apply commands later combine the kept values with the selection and
 * change elements of the construction c. Saving passes c through the work database into the offers
 * database, and opening comes back the same way, with the session in the fixture holding the
 * current offer and module numbers. Tests set the public switches before a run and read the
 * recorded lines and flags after it.
 */
#pragma once
// A workstation stand-in for the command-file import and the offer copy:
// it records every call of the tool dispatch and the options panel as one
// text line, and keeps modules in the fixture's work and offers databases
// through module storage. The panel's apply commands are played on the
// selection the way the panel would write them (standard and colour keys,
// fill, kit key), so that rows acting on each other's results can be seen.

#include "model/storage_fixtures.h"
#include "common/key_value_text.h"
#include "offers/build/command_file.h"
#include "offers/build/offer_build_host.h"

#include <QStringList>
#include <set>

namespace vx::offers::test {

class RecordingHost : public OfferBuildHost {
public:
    // Keeps a reference, so the fixture must outlive the host; test classes declare it first.
    explicit RecordingHost(vx::test::StorageFixture& f) : m_f(f) {}

    QStringList calls;
    bool changed = false;
    bool locked = false;
    bool saveOk = true;
    int failSaveAt = 0;   // the n-th save fails (0: none)
    // Counts attempts, failed ones too. failSaveAt is compared with this running count, so a test
    // that runs several times sets it back to 0.
    int saves = 0;
    bool copyRunning = false;
    bool kept = false, putBack = false;
    std::set<QString> kits;  // kits the catalogue holds
    QStringList missing;     // "x,y" of the clicks that find nothing there
    QString panelStandard, panelGlazing, panelColourType, panelColour, selection;
    model::Construction c;
    model::Construction userConstruction;

    int32_t offerId() const { return m_f.s.record.Offerta_id; }

    db::Database* offersDb() override { return m_f.offers.get(); }
    int32_t currentOfferId() const override { return m_f.s.record.Offerta_id; }
    int32_t currentModulId() const override { return m_f.s.record.Modul_id; }
    bool openModuleChanged() const override { return changed; }
    // Locked either by the test's switch or by the lock of the module in the session.
    bool moduleLocked() const override { return locked || m_f.s.record.locked(); }
    bool saveModule() override
    {
        ++saves;
        calls << QStringLiteral("save");
        if (!saveOk || saves == failSaveAt)
            return false;
        // Modul_save is not given c, so the construction must be in the work database, and its id
        // counter in the session record, before the call.
        model::saveWorkingTable(*m_f.work, c);
        m_f.s.record.Id_Counter = c.IdCounter;
        return model::Modul_save(m_f.ctx, m_f.s);
    }
    bool openModule(int32_t offer, int32_t modul) override
    {
        calls << QStringLiteral("open %1/%2").arg(offer).arg(modul);
        // On failure c keeps its old content, though the call is already recorded.
        if (!model::Modul_open(m_f.ctx, m_f.s, offer, modul))
            return false;
        model::loadWorkingTable(*m_f.work, c);
        c.IdCounter = m_f.s.record.Id_Counter;
        return true;
    }
    // Construction and session are kept together, because openModule replaces both.
    void keepUserModule() override
    {
        kept = true;
        userConstruction = c;
        m_userSession = m_f.s;
    }
    void putBackUserModule() override
    {
        putBack = true;
        c = userConstruction;
        m_f.s = m_userSession;
    }

    void newOffer(int32_t offer, const QString& client, const QString& comment) override
    {
        calls << QStringLiteral("offer %1 %2 / %3").arg(offer).arg(client, comment);
        m_f.s.record.Offerta_id = offer;
        // Emptied first, so no field of the offer before survives into the new one. No row is
        // written here.
        m_f.s.offer = {};
        m_f.s.offer.Client_name = client;
        m_f.s.offer.comment = comment;
    }
    bool newModule(const ModuleKeys& k) override
    {
        calls << QStringLiteral("module %1 %2x%3 count %4").arg(k.ModulNo).arg(k.ModulWidth).arg(k.ModulHeight).arg(k.ModulCount);
        m_f.s.record.Modul_id = k.ModulNo;
        m_f.s.record.Modul_Count = int16_t(k.ModulCount);
        m_f.s.record.shape.width = k.ModulWidth;
        m_f.s.record.shape.height = k.ModulHeight;
        // The glazing is taken from the panel at this moment, so it has to be set before the
        // module is made.
        c.newModule(k.ModulWidth, k.ModulHeight, panelGlazing);
        return true;
    }
    void setTool(int code) override { calls << QStringLiteral("tool %1").arg(code); }
    void setPaletteField(const QString& name, const QString& text) override { calls << name + u'=' + text; }
    void setOpeningItem(int item) override { calls << QStringLiteral("opening %1").arg(item); }
    void setKit(const QString& kit) override { calls << QStringLiteral("kit ") + kit; }
    bool kitExists(const QString& kit) override { return kits.count(kit) > 0; }
    bool mouseUp(int button, double x, double y) override
    {
        calls << QStringLiteral("click %1 %2,%3").arg(button).arg(x).arg(y);
        // The click is recorded even when it finds nothing, and it neither draws nor selects.
        // Whole coordinates print without decimals, as in "5,50".
        return !missing.contains(QStringLiteral("%1,%2").arg(x).arg(y));
    }
    void setModeTab(int tab) override { calls << QStringLiteral("tab %1").arg(tab); }
    void setStandard(const QString& name) override
    {
        panelStandard = name;
        calls << QStringLiteral("standard ") + name;
    }
    void setGlazing(const QString& pack) override
    {
        panelGlazing = pack;
        calls << QStringLiteral("glazing ") + pack;
    }
    void setColourType(const QString& type) override
    {
        panelColourType = type;
        calls << QStringLiteral("colour type ") + type;
    }
    void setColour(const QString& colour) override
    {
        panelColour = colour;
        calls << QStringLiteral("colour ") + colour;
    }
    // Leaves no line of its own; the selection shows at the end of the next apply line.
    void setSelection(const QString& ids) override { selection = ids; }
    bool All_Command_Click_Hard() override
    {
        calls << QStringLiteral("apply standard ") + selection;
        // Type Y and colour 2 give "Y/2"; with no colour the type stands alone, without the slash.
        const QString colour = panelColour.isEmpty() ? panelColourType : panelColourType + u'/' + panelColour;
        for (int32_t id : ids()) {
            model::Element& e = c.at(id);
            e.Variables = common::VarSet(QStringLiteral("StandardID"), panelStandard, e.Variables);
            e.Variables = common::VarSet(QStringLiteral("StandardColorID"), colour, e.Variables);
        }
        return true;
    }
    bool Command_glazing_Click() override
    {
        calls << QStringLiteral("apply glazing ") + selection;
        for (int32_t id : ids())
            c.at(id).Fill = panelGlazing;
        return true;
    }
    void setCopyRunning(bool running) override { copyRunning = running; }
    // Works on the ids it is given and not on the selection, with one line for each wing.
    bool Hardware_Add_Wings(const QList<int32_t>& ids, const QString& kit) override
    {
        for (int32_t id : ids) {
            calls << QStringLiteral("kit %1 %2").arg(id).arg(kit);
            model::Element& e = c.at(id);
            e.Variables = common::VarSet(QStringLiteral("obkov"), kit, e.Variables);
        }
        return true;
    }
    const model::Construction& construction() override { return c; }
    bool edit(const QString& name, const std::function<void(model::Construction&)>& change) override
    {
        calls << QStringLiteral("edit ") + name;
        // The change acts on c at once, and the line is there even if it alters nothing.
        change(c);
        return true;
    }

    // Splitting "(2)(5)" at the closing bracket gives "(2" and "(5"; dropping the first character
    // leaves 2 and 5. An empty selection gives an empty list.
    QList<int32_t> ids() const
    {
        QList<int32_t> out;
        for (const QString& s : selection.split(u')', Qt::SkipEmptyParts))
            out << s.mid(1).toInt();
        return out;
    }

private:
    vx::test::StorageFixture& m_f;
    model::ModuleSession m_userSession;
};

}  // namespace vx::offers::test

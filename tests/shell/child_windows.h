#pragma once
// Every child window of the workstation and the way a user opens it, for the
// tests that go through them all.

#include "workstation_fixture.h"

#include "drawing/draw_form_model.h"
#include "drawing/tools_palette.h"
#include "shell/drawing_workbench.h"

#include <QMdiSubWindow>

#include <functional>
#include <vector>

namespace vx::shell::test {

struct Opening {
    const char* name;     // the child window
    const char* command;  // the menu command that shows it (null: open)
    bool dialog;          // a dialog: closed again once looked at
    std::function<void(VexlanProgram&)> open;
};

class ChildWindowsFixture : public WorkstationFixture {
protected:
    // The window as the user sees it: a closed one may wait for its deletion.
    QMdiSubWindow* sub(const char* name)
    {
        QWidget* w = program->childWindow(QLatin1String(name));
        auto* s = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        return s && s->isVisible() ? s : nullptr;
    }
    QMdiSubWindow* open(const Opening& c)
    {
        // A command may toggle its window: it runs only to show one.
        if (sub(c.name))
            return sub(c.name);
        if (c.command)
            program->window().model().runMenuCommand(QLatin1String(c.command));
        else
            c.open(*program);
        settle();
        return sub(c.name);
    }
    // A module with one frame drawn, so that the property windows have
    // something to show; the frame's id, 0 when none was drawn.
    int32_t drawOneFrame()
    {
        newModule("1200", "1500");
        use(vx::drawing::FRAME, 600, 750);
        settle();
        return idOf(vx::model::TypFrame);
    }
    // The last element of the type, 0 when there is none.
    int32_t idOf(int16_t typ)
    {
        int32_t found = 0;
        for (const auto& [id, e] : session().construction().rows)
            if (e.Typ == typ)
                found = id;
        return found;
    }
    // A mullion typed at 500 into that frame; its id, 0 when none was drawn.
    int32_t drawAMullion()
    {
        click(palette()->box(vx::drawing::BoxV_Beam));
        type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("500"));
        clickAt(600, 750);
        return idOf(vx::model::TypBeam);
    }
    // Windows that edit in boxes of their own (the property, offer and
    // substitution windows) are no dialogs.
    static std::vector<Opening> openings(int32_t frameId)
    {
        auto properties = [](int kind, int32_t id) {
            return [kind, id](VexlanProgram& p) { p.drawingWorkbench().showProperties(kind, id); };
        };
        return {
            {"Restore", "mnuAdminRestore", true, {}},
            {"About_frm", "mnu_about", true, {}},
            {"Debug_form", "mnu_Message", false, {}},
            {"ErrorLogForm", "mnu_Admin_ErrorLog", true, {}},
            {"Table_Accessories_Operations", "mnu_Admin_MachineOperations", false, {}},
            {"Optima_l_Form", "mnuOptima", true, {}},
            {"Adm_Standart_form", "mnuStandarts", false, {}},
            {"Adm_Standart_price_form", "mnuStandartPrice", false, {}},
            {"Adm_money_Form", "mnu_Money", false, {}},
            {"Table_AddCosts", "mnuAdmin_AddCosts", false, {}},
            {"Group2_Form", "mnuCatalogGroup2", false, {}},
            {"Table_Accessories_Form", "mnu_Accessor", false, {}},
            {"Group_Form", "mnuCatalogGroup", false, {}},
            {"Adm_Color_Group_Form", "mnu_Catalog_Color", false, {}},
            {"Table_Kits", "mnuMaster_Accessor", false, {}},
            {"Table_KitsImp", nullptr, false, [](VexlanProgram& p) { p.showKitImportWindow(); }},
            {"ChangeID", "mnu_catalogue_changeID", false, {}},
            {"Replace_Form", "mnuReplace", true, {}},
            {"ConstructionTest", "mnu_admin_ConstructionTest", true, {}},
            {"Propertis_Offerta_Form", "mnu_Offerta_Propertis", false, {}},
            {"Export", "mnu_Oferta_Inport", true, {}},
            {"GenFromFile", "mnuOfferGenFromFile", true, {}},
            {"FormSaveOfferAs", "mnu_Oferta_SaveAs", true, {}},
            {"Open_offerta_Form", "mnu_Modul_Open", true, {}},
            {"Modul_price_form", "mnu_Modul_Propertis", false, {}},
            {"Modul_dimensions_form", "mnu_Modul_dim", true, {}},
            {"Browse_Tree_Form", "mnu_Modul_Tree_browse", false, {}},
            {"InfoForm", "mnuWindowInfo", false, {}},
            {"Propertis_Frame_form", nullptr, false, properties(vx::drawing::KindFrame, frameId)},
            {"Propertis_Cell_form", nullptr, false, properties(vx::drawing::KindCell, 1)},
            {"Add_Obj_Form", "mnuAdd_obj", false, {}},
            {"Draw_Form", "mnu_Draw", false, {}},
            {"New_Modul_Form", "mnu_New_Modul", true, {}},
            {"Gen_report_string4", "mnu_offer_copmare", true, {}},
            {"Gen_report_string", "mnuGen", true, {}},
            {"Gen_report_string6", "mnu_ExtendedPrice", true, {}},
            {"Gen_report_string2", "Generate2", true, {}},
            {"Sclad_Doc_In_List", "In_Docs", false, {}},
            {"Sclad_Doc_Out_List", "Out_Docs", false, {}},
            {"Sclad_nomen", "Nomenclatura", false, {}},
            {"Store_Groups", "Sclad_Groups", false, {}},
            {"StoreReports", "mnu_Store_Reports", false, {}},
            {"Store_Export", "mnu_Store_Export", false, {}},
            {"CutingManagerLoader", "Mnu_OptimizationList", false, {}},
        };
    }
};

}  // namespace vx::shell::test

/*
 * Builds the field, caption, right and error-text settings for one of two scrap-group windows,
 * then hands them to a general EditorController. One flag picks the window name, the database, the
 * error texts and whether an import is set up; the table Brak_group, both fields and the rights
 * are shared. No editing logic lives here: the controller is given all of it as data.
 */
#include "catalogue/scrap_group_editors.h"

namespace vx::catalogue {

EditorDescriptor scrapGroupDescriptor(bool glazing)
{
    EditorDescriptor d;
    d.window = glazing ? QStringLiteral("Adm_Brak_Group_Glass_Form") : QStringLiteral("Adm_Brak_Group_Form");
    d.table = QStringLiteral("Brak_group");
    d.db = glazing ? EditorDb::Glazing : EditorDb::Catalogue;
    // Two fields go into d.fields further down by copy, so every setting of id and brak must be
    // made before that assignment.
    EditorField id;
    id.column = QStringLiteral("Id");
    id.box = QStringLiteral("Text(0)");
    id.maxLength = 15;
    EditorField brak;
    brak.column = QStringLiteral("Brak");
    brak.box = QStringLiteral("Text(1)");
    brak.kind = FieldKind::Number;
    id.toolTipText = 6;
    brak.toolTipText = 5;
    brak.suffixName = QStringLiteral("Label1");
    brak.suffix = QStringLiteral("%");
    d.fields = {id, brak};
    d.ownLabels = true;
    d.controlTexts = {
        {QStringLiteral("Command_new"), 0, 2, {}},
        {QStringLiteral("Check1"), 0, 3, {}},
        {QStringLiteral("Command_Save"), 0, 4, {}},
        {QStringLiteral("DBList1"), 0, 7, {}},
        {QStringLiteral("Comimport2"), 0, 0, QStringLiteral("Import")},
    };
    d.newRight = EditorRight::AddScrapGroup;
    d.newText = 8;
    d.saveRight = EditorRight::ChangeScrapGroup;
    d.saveText = 9;
    // A reference into d, so d.window must keep its value while the error texts below are built
    // from it.
    const QString& w = d.window;
    // The two sets differ in spacing and in the closing dash, so they can't be folded into one
    // pattern. Form_Load gives "Error  Adm_Brak_Group_Glass_Form  Form_Load - " for glazing and
    // "Error  Adm_Brak_Group_Form  Form_Load " for the catalogue.
    if (glazing) {
        d.literals.formLoad = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Load - ");
        d.literals.pick = QStringLiteral("Error   ") + w + QStringLiteral("  DBList1_Click  - ");
        d.literals.newClick = QStringLiteral("Error   ") + w + QStringLiteral("  Command_new_Click - ");
        d.literals.save = QStringLiteral("Error   ") + w + QStringLiteral("  Command_save_Click - ");
        d.literals.unload = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Unload - ");
    } else {
        // Import settings are filled for the catalogue window alone; with glazing they keep the
        // descriptor's defaults.
        d.importCode = 12;
        d.importText = 25;
        d.literals.formLoad = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Load ");
        d.literals.pick = QStringLiteral("Error ") + w + QStringLiteral(" DBList1_Click ");
        d.literals.newClick = QStringLiteral("Error  ") + w + QStringLiteral(" Command_new_Click ");
        d.literals.save = QStringLiteral("Error  ") + w + QStringLiteral("  Command_save_Click ");
        d.literals.unload = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Unload ");
        d.literals.import = QStringLiteral("Error Comimport2_Click - ");
    }
    return d;
}

std::unique_ptr<EditorController> makeScrapGroupEditor(bool glazing, EditorServices services)
{
    return std::make_unique<EditorController>(scrapGroupDescriptor(glazing), std::move(services));
}

}  // namespace vx::catalogue

/*
 * Sets up the two editors that share one window: each is a descriptor naming its table, boxes and
 * texts, wrapped in an EditorController with a few hooks. common() fills what both lists share,
 * then each descriptor function adds or overrides its own part. The check hooks clean or refuse
 * typed values before a Save writes them, and the saved and purged hooks have the options panel
 * read its lists again. The colour types' editor removes the marked rows of both tables, so the
 * colours' editor has its purge switched off.
 */
#include "catalogue/colour_editors.h"

#include "common/helpers.h"

#include <cmath>

namespace vx::catalogue {

namespace {

const QString kColourWindow = QStringLiteral("Adm_Color_Group_Form");

// A maxLength of 0 sets no limit, since Save measures a box only when its limit is above 0.
EditorField box(const char* column, const char* name, FieldKind kind = FieldKind::Text, int maxLength = 0)
{
    EditorField f;
    f.column = QString::fromLatin1(column);
    f.box = QString::fromLatin1(name);
    f.kind = kind;
    f.maxLength = maxLength;
    return f;
}

void common(EditorDescriptor& d)
{
    d.window = kColourWindow;
    d.ownLabels = true;
    // Colours take the colour types' rights: both lists change shared data.
    d.newRight = EditorRight::AddScrapGroup;
    d.newText = 7;
    d.saveRight = EditorRight::ChangeScrapGroup;
    d.saveText = 8;
    d.importText = 25;
    d.duplicateText = 10;
    // The failure lines of New and Save end with the error number.
    d.failureNumber = true;
    // The controller appends the error text straight to these literals, so their closing blank is
    // the only gap between the two.
    d.literals.formLoad = QStringLiteral("Error  ") + kColourWindow + QStringLiteral("  Form_Load ");
    d.literals.newClick = QStringLiteral("Error  ") + kColourWindow + QStringLiteral(" Command_new_Click ");
    d.literals.save = QStringLiteral("Error  ") + kColourWindow + QStringLiteral("  Command_save_Click ");
    d.literals.unload = QStringLiteral("Error  ") + kColourWindow + QStringLiteral("  Form_Unload ");
}

// The id without blanks at its ends, quotes, apostrophes, parentheses and slashes.
bool cleanId(EditorController& c)
{
    // A typed Id loses its blanks and quotes; a stored one is kept as it is.
    if (c.edited(0))
        c.boxes[0] = vx::common::ClearChr(c.boxes.at(0), 3);
    // Runs within Save's check, before the Id is compared with the shown row's: typing a blank
    // after the stored Id A1 gives A1 again, and the Save goes on. The result is true whatever was
    // cleaned, so this step cannot stop a Save.
    return true;
}

}  // namespace

EditorDescriptor colourTypeDescriptor()
{
    EditorDescriptor d;
    common(d);
    d.table = QStringLiteral("ColorType");
    EditorField comment = box("comment", "TxtComment", FieldKind::Text, 255);
    comment.multiLine = true;
    EditorField available = box("AvColorS", "TextAVColors", FieldKind::Text, 255);
    // New leaves this box as it is, so a new type starts with the text shown before.
    available.keepOnNew = true;
    EditorField id = box("Id", "Text(0)", FieldKind::Text, 15);
    id.labelName = QStringLiteral("Label1");
    id.label = QStringLiteral("Color Group");
    id.labelText = 11;
    id.toolTipText = 5;
    comment.labelName = QStringLiteral("Label2");
    comment.label = QStringLiteral("Comment");
    comment.labelText = 12;
    available.labelName = QStringLiteral("Label3");
    available.label = QStringLiteral("Comment");
    available.labelText = 13;
    // The Id has to come first: the controller takes field 0 as the row's key and leaves it out of
    // the updated columns.
    d.fields = {id, comment, available};
    d.controlTexts = {
        {QStringLiteral("Command_new"), 0, 2, {}},
        {QStringLiteral("Check1"), 0, 3, {}},
        {QStringLiteral("Command_Save"), 0, 4, {}},
        {QStringLiteral("DBList1"), 0, 6, {}},
        {QStringLiteral("Comimpirt2CG"), 0, 0, QStringLiteral("Import")},
    };
    d.alsoPurged = {QStringLiteral("Colors")};
    d.importCode = 11;
    d.importButton = QStringLiteral("Comimpirt2CG");
    d.literals.pick = QStringLiteral("Error ") + kColourWindow + QStringLiteral(" DBList1_Click ");
    d.literals.import = QStringLiteral("Error Comimpirt2CG_Click - ");
    return d;
}

EditorDescriptor colourDescriptor()
{
    EditorDescriptor d;
    // Must run before the settings below, because the load literal it fills in is emptied again
    // further down.
    common(d);
    d.table = QStringLiteral("Colors");
    EditorField swatch = box("Colors", "ColorBox", FieldKind::Number);
    // 15790320 is 240 * 65536 + 240 * 256 + 240, equal parts of red, green and blue.
    swatch.newText = QString::number(kNewColour);
    swatch.colour = true;
    swatch.labelName = QStringLiteral("Label5");
    swatch.label = QStringLiteral("Color");
    swatch.labelText = 15;
    EditorField id = box("id", "Text(2)", FieldKind::Text, 15);
    id.labelName = QStringLiteral("Label4");
    id.label = QStringLiteral("ID");
    id.labelText = 5;
    id.toolTip = QStringLiteral("Unique number");
    d.fields = {id, swatch};
    // The colours' buttons keep fixed tool tips.
    d.controlTexts = {
        {QStringLiteral("Command_new"), 0, 0, QStringLiteral("New colour")},
        {QStringLiteral("Check1"), 0, 0, QStringLiteral("Mark the colour for deletion")},
        {QStringLiteral("Command_Save"), 0, 0, QStringLiteral("Save the colour")},
        {QStringLiteral("Comimpirt2"), 0, 0, QStringLiteral("Import")},
    };
    d.purges = false;
    d.importCode = 10;
    d.importButton = QStringLiteral("Comimpirt2");
    // One load report is enough: the colour types' list gives it.
    d.literals.formLoad.clear();
    d.literals.pick = QStringLiteral("Error ") + kColourWindow + QStringLiteral(" DBList2_Click ");
    d.literals.import = QStringLiteral("Error Comimpirt2_Click - ");
    return d;
}

std::unique_ptr<EditorController> makeColourTypeEditor(EditorServices services)
{
    auto c = std::make_unique<EditorController>(colourTypeDescriptor(), std::move(services));
    c->check = cleanId;
    c->saved = [](EditorController& c, bool) {
        if (c.services().requeryPanel)
            c.services().requeryPanel(QStringLiteral("ColorType"));
    };
    // The colour types' purge removes the marked colours too: the panel lists neither.
    c->purged = [](EditorController& c) {
        if (c.services().requeryPanel) {
            c.services().requeryPanel(QStringLiteral("ColorType"));
            c.services().requeryPanel(QStringLiteral("Colors"));
        }
    };
    return c;
}

std::unique_ptr<EditorController> makeColourEditor(EditorServices services)
{
    auto c = std::make_unique<EditorController>(colourDescriptor(), std::move(services));
    c->check = [](EditorController& c) {
        cleanId(c);
        // The swatch holds an RGB number.
        const double rgb = c.box(QStringLiteral("Colors")).trimmed().toDouble();
        // Only a swatch the user changed is tested, so a stored value outside the range does not
        // block saving the row. 16777215 is 256 * 256 * 256 - 1, the largest three-byte colour:
        // 16777216, -1 and 12.5 are refused, an empty box passes. Text 3 is the framework's
        // kNotANumber.
        if (c.edited(QStringLiteral("Colors")) && !c.box(QStringLiteral("Colors")).trimmed().isEmpty()
            && (rgb < 0 || rgb > 16777215 || rgb != std::floor(rgb)))
            return c.refuse(c.editorText(3) + QStringLiteral("ColorBox"), QStringLiteral("ColorBox"));
        return true;
    };
    c->saved = [](EditorController& c, bool) {
        if (c.services().requeryPanel)
            c.services().requeryPanel(QStringLiteral("Colors"));
    };
    return c;
}

}  // namespace vx::catalogue

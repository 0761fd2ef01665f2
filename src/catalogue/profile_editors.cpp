#include "catalogue/profile_editors.h"
#include "catalogue/editor_texts.h"

#include "catalogue/accessory_editor.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "geometry/geometry_context.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace vx::catalogue {

namespace {

struct KindValues {
    const char* window;
    const char* table;
    int importCode;
    const char* importLiteral;
    int invalidIdText;  // 0: the literal "Error in ID! "
    int idInUseText;
    int slot;
};

KindValues values(ProfileKind kind)
{
    switch (kind) {
    case ProfileKind::Frame:
        return {"Table_Frame_Form", "Frame", 2, "Error Comimport2_Click - ", 28, 29, vx::geometry::SlotFrame};
    case ProfileKind::Wing:
        return {"Table_Win_Form", "wing", 3, "Error Cominport2_Click - ", 28, 29, vx::geometry::SlotWing};
    case ProfileKind::Beam:
        return {"Table_Beam_Form", "Beam", 4, "Error Comimpirt2_Click - ", 0, 28, vx::geometry::SlotBeam};
    }
    return {};
}

// The texts and layout of the three windows: one design, the beam window's
// numbers shifted where it lacks the sketch pages.
void setProfileLook(EditorDescriptor& d, ProfileKind kind)
{
    const bool beam = kind == ProfileKind::Beam;
    auto set = [&d](const char* box, const char* labelName, const char* label, int labelText, int tip) {
        EditorField& f = d.fields[d.fieldIndex(QString::fromLatin1(box))];
        f.labelName = QString::fromLatin1(labelName);
        f.label = QString::fromUtf8(label);
        f.labelText = labelText;
        f.toolTipText = tip;
    };
    auto place = [&d](const char* box, const char* panel) {
        d.fields[d.fieldIndex(QString::fromLatin1(box))].panel = QString::fromLatin1(panel);
    };
    set("Text1(0)", "Label1(0)", "Id", 8, 0);
    set("Text1(1)", "", "", 0, 0);
    set("HelpFile", "", "", 0, 10);
    set("Text1(6)", "", "", 0, beam ? 15 : 14);
    set("Text1(5)", "", "", 0, beam ? 14 : 13);
    set("Text1(3)", "", "", 0, beam ? 13 : 12);
    set("Text1(2)", "Label1(2)", "Relation", 7, 0);
    set("tColor", "Color", " Color", 0, 22);
    set("Check3", "", "Gasket", beam ? 30 : 33, 0);
    set("DBCombo3", "Label2", beam ? "Scrap" : "Refuse", 6, beam ? 21 : 20);
    set("DBCombo1", "Label3", "Group:", 9, 0);
    set(kMachineGroupBox, "Label4", "Group2", beam ? 32 : 35, 0);
    set("Text1(4)", "", "", 0, beam ? 19 : 18);
    // The relation reads as kilograms a metre.
    EditorField& relation = d.fields[d.fieldIndex(QStringLiteral("Relation"))];
    relation.suffixName = QStringLiteral("Label1(4)");
    relation.suffix = QStringLiteral("kg / M");

    d.ownLabels = true;
    d.importButton = kind == ProfileKind::Frame ? QStringLiteral("Comimport2")
                     : kind == ProfileKind::Wing ? QStringLiteral("Cominport2")
                                                 : QStringLiteral("Comimpirt2");
    d.panels = {
        {QStringLiteral("SSTab2(0)"), QStringLiteral("SSTab2"), QStringLiteral("Catalogue"), 5, {}, true, false},
        {QStringLiteral("SSTab2(1)"), QStringLiteral("SSTab2"), QStringLiteral("Help"), 4, {}, true, false},
        {QStringLiteral("Dims"), {}, {}, 0, {}, false, true},
        {QStringLiteral("SSTab1(0)"), QStringLiteral("SSTab1"), QStringLiteral("Price"), 2, {}, true, false},
        {QStringLiteral("SSTab1(1)"), QStringLiteral("SSTab1"), QStringLiteral("Color"), 3, {}, true, false},
        {QStringLiteral("Frame1"), {}, QStringLiteral("Groups"), beam ? 33 : 36, {}, true, false},
    };
    if (beam) {
        d.panels.insert(2, {QStringLiteral("SketchBeam"), {}, {}, 0, {}, false, false});
        d.sketches = {QStringLiteral("Beam")};
        d.sketchPanels = {QStringLiteral("SketchBeam")};
    } else {
        const QString key = kind == ProfileKind::Frame ? QStringLiteral("Frame") : QStringLiteral("Wing");
        d.panels.insert(2, {QStringLiteral("SSTab3(0)"), QStringLiteral("SSTab3"), QStringLiteral("Normal"), 31, {}, true, false});
        d.panels.insert(3, {QStringLiteral("SSTab3(1)"), QStringLiteral("SSTab3"), QStringLiteral("Swing"), 32, {}, true, false});
        d.sketches = {key, QStringLiteral("S_") + key};
        d.sketchPanels = {QStringLiteral("SSTab3(0)"), QStringLiteral("SSTab3(1)")};
    }
    place("Text1(1)", "SSTab2(0)");
    place("HelpFile", "SSTab2(1)");
    // Dim_out under the sketch's left span, Dim_in under the right one.
    place("Text1(6)", "Dims");
    place("Text1(5)", "Dims");
    for (const char* box : {"Text1(3)", "DBCombo2", "Combo1", "Text1(2)"})
        place(box, "SSTab1(0)");
    place("tColor", "SSTab1(1)");
    for (const char* box : {"DBCombo3", "DBCombo1", kMachineGroupBox})
        place(box, "Frame1");
    d.placement = {QStringLiteral("Text1(0)"), QStringLiteral("SSTab2(0)"),
                   beam ? QStringLiteral("SketchBeam") : QStringLiteral("SSTab3(0)"),
                   QStringLiteral("Text1(6)"), QStringLiteral("Text1(5)"), QStringLiteral("SSTab1(0)"),
                   QStringLiteral("Text1(3)"), QStringLiteral("DBCombo2"), QStringLiteral("Combo1"),
                   QStringLiteral("Text1(2)"), QStringLiteral("Check3"), QStringLiteral("Frame1"),
                   QStringLiteral("DBCombo3"), QStringLiteral("DBCombo1"), QString::fromLatin1(kMachineGroupBox),
                   QStringLiteral("Text1(4)")};
    d.controlTexts = {
        {QStringLiteral("Command1(0)"), 0, beam ? 12 : 21, {}},
        {QStringLiteral("Command_new"), 0, beam ? 16 : 15, {}},
        {QStringLiteral("Check1"), 0, beam ? 17 : 16, {}},
        {QStringLiteral("Command_Save"), 0, beam ? 18 : 17, {}},
        {QStringLiteral("DBGrid1"), 0, beam ? 20 : 19, {}},
        {kind == ProfileKind::Frame ? QStringLiteral("Comimport2")
                                    : (kind == ProfileKind::Wing ? QStringLiteral("Cominport2") : QStringLiteral("Comimpirt2")),
         0, 23, {}},
    };
}

}  // namespace

EditorDescriptor profileDescriptor(ProfileKind kind)
{
    const KindValues k = values(kind);
    EditorDescriptor d;
    d.window = QString::fromLatin1(k.window);
    d.table = QString::fromLatin1(k.table);
    d.grid = true;
    d.trimId = true;
    d.fields = {
        field("Id", "Text1(0)", FieldKind::Text, 15),
        field("Catalog", "Text1(1)", FieldKind::Text, 10),
        field("comment", "Text1(4)", FieldKind::Text, 50),
        field("Dim_in", "Text1(5)", FieldKind::Number, 0, "0"),
        field("Dim_out", "Text1(6)", FieldKind::Number, 0, "0"),
        field("val_kod_m", "Combo1", FieldKind::Text, 0, "m"),
        field("Relation", "Text1(2)", FieldKind::Number, 0, "1"),
        field("Price", "Text1(3)", FieldKind::Number, 0, "0"),
        lookup("money", "DBCombo2", "money_group", EditorDb::Config),
        lookup("Group", "DBCombo1", "groups"),
        lookup("Brak_group", "DBCombo3", "Brak_group"),
        field("Color", "tColor", FieldKind::Text, 255),
        field("gasket", "Check3", FieldKind::Flag, 0, "0"),
        field("PDF_Help_File", "HelpFile"),
        lookup("", kMachineGroupBox, "Group2"),
    };
    d.fields[5].choices = {QStringLiteral("m"), QStringLiteral("kg")};
    d.fields[2].multiLine = true;
    d.fields[11].multiLine = true;
    d.newRight = EditorRight::AddDBase;
    d.newText = 26;
    d.saveRight = EditorRight::ChangeDBase;
    d.saveText = 27;
    d.importCode = k.importCode;
    d.importText = 25;
    d.helpDialogText = helpDialogTitle(kind);
    d.changeIdBox = true;
    d.literals.formLoad = QStringLiteral("Error Form_Load - ");
    d.literals.pick = QStringLiteral("Error DBGrid1_RowColChange - ");
    d.literals.newClick = QStringLiteral("Error Command_new_Click - ");
    d.literals.save = QStringLiteral("Error Command_save_Click - ");
    d.literals.unload = QStringLiteral("Error Form_Unload - ");
    d.literals.import = QString::fromLatin1(k.importLiteral);
    setProfileLook(d, kind);
    return d;
}

void installProfileSteps(EditorController& c, ProfileKind kind)
{
    const KindValues k = values(kind);
    const QString table = QString::fromLatin1(k.table);
    c.extraColumns = {QStringLiteral("Variables")};

    c.check = [k, table](EditorController& c) {
        const QString id = c.boxes.at(0);
        const QString idBox = c.descriptor().fields.at(0).box;
        // What the user typed is checked; a stored value left as shown is not.
        if (c.edited(0) && !vx::common::testid(id))
            return c.refuse(k.invalidIdText ? c.text(k.invalidIdText) : QStringLiteral("Error in ID! "), idBox);
        // One Id names one profile in the three tables, whatever the mark,
        // new or edited; the edited row itself does not count.
        vx::db::Database* db = c.database();
        if (db && c.edited(0)) {
            auto rs = db->openRecordset(QStringLiteral("SELECT 'Frame', Id FROM Frame WHERE Id = ? UNION ALL "
                                                       "SELECT 'Beam', Id FROM Beam WHERE Id = ? UNION ALL "
                                                       "SELECT 'wing', Id FROM wing WHERE Id = ?"),
                                        vx::db::RecordsetType::Snapshot, {id, id, id});
            for (; !rs->eof(); rs->moveNext()) {
                const bool self = !c.NewRecord && rs->value(0).toString() == table
                                  && rs->value(1).toString() == c.shownKey();
                if (!self)
                    return c.refuse(c.text(k.idInUseText), idBox);
            }
        }
        return checkColourLines(c) && c.checkListed(QStringLiteral("money"));
    };
    c.compose = [](EditorController& c, const QVariantMap& stored, QVariantMap& values) {
        // Other keys stay as stored now, not as they were when the row was
        // shown; a machine group left as shown is not written.
        if (c.edited(QString::fromLatin1(kMachineGroupBox)))
            values.insert(QStringLiteral("Variables"),
                          vx::common::VarSet(QStringLiteral("Group2"), c.box(QString::fromLatin1(kMachineGroupBox)),
                                             stored.value(QStringLiteral("Variables")).toString()));
    };
    c.shown = [](EditorController& c, const QVariantMap& row) {
        c.setBox(QString::fromLatin1(kMachineGroupBox),
                 vx::common::VarGet(QStringLiteral("Group2"), row.value(QStringLiteral("Variables")).toString()));
    };
    c.newDefaults = [](EditorController& c) {
        const int money = c.descriptor().fieldIndex(QStringLiteral("money"));
        const QString euro = QStringLiteral("€");
        c.boxes[money] = c.lookups.value(money).contains(euro) ? euro : c.services().state->CurrencyText;
    };
    c.saved = [k, table](EditorController& c, bool isNew) {
        if (c.services().clearProfileSlot)
            c.services().clearProfileSlot(k.slot);
        if (isNew && c.services().requeryPanel)
            c.services().requeryPanel(table);
    };
    // DBGrid1_DblClick: the options panel takes the shown profile.
    c.listDoubleClick = [table](EditorController& c) {
        if (c.services().chooseInPanel && !c.shownKey().isEmpty())
            c.services().chooseInPanel(table, c.shownKey());
    };
    c.purged = [table](EditorController& c) {
        if (c.services().requeryPanel)
            c.services().requeryPanel(table);
    };
}

int helpDialogTitle(ProfileKind kind) { return kind == ProfileKind::Beam ? 29 : 30; }

void ComOpen_Click(EditorController& c, int titleText)
{
    const EditorServices& s = c.services();
    if (!s.dialogs)
        return;
    const QString help = QFileInfo(s.state->CatalogDbPath).dir().filePath(QStringLiteral("Help"));
    const QString path = s.dialogs->openFileName(c.text(titleText), help, QStringLiteral("All files (*)"));
    // Only the bare name is kept: the picture is looked for in the Help folder.
    if (!path.isEmpty())
        c.setBox(QStringLiteral("PDF_Help_File"), QFileInfo(path).fileName());
}

void showHelpPicture(EditorController& c)
{
    const QString file = c.shownValue(QStringLiteral("PDF_Help_File")).toString();
    if (!file.isEmpty() && c.services().CADShow)
        c.services().CADShow(file);
}

std::unique_ptr<EditorController> makeProfileEditor(ProfileKind kind, EditorServices services)
{
    auto c = std::make_unique<EditorController>(profileDescriptor(kind), std::move(services));
    installProfileSteps(*c, kind);
    return c;
}

}  // namespace vx::catalogue

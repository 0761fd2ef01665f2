#include "catalogue/glasses_editor.h"
#include "catalogue/editor_texts.h"

#include "common/helpers.h"
#include "common/program_state.h"

namespace vx::catalogue {

EditorDescriptor glassesDescriptor()
{
    EditorDescriptor d;
    d.window = QStringLiteral("Table_Glasses");
    d.table = QStringLiteral("glasses");
    d.db = EditorDb::Glazing;
    d.trimId = true;
    auto field = [](const char* column, const char* box, FieldKind kind, int maxLength, const char* newText) {
        EditorField f;
        f.column = QString::fromLatin1(column);
        f.box = QString::fromLatin1(box);
        f.kind = kind;
        f.maxLength = maxLength;
        f.newText = QString::fromLatin1(newText);
        return f;
    };
    EditorField money = field("money", "DBCombo2", FieldKind::Text, 0, "");
    money.lookupTable = QStringLiteral("money_group");
    money.lookupDb = EditorDb::Config;
    EditorField comment = field("comment", "Text1(4)", FieldKind::Text, 50, "");
    comment.multiLine = true;
    d.fields = {
        field("Id", "Text1(0)", FieldKind::Text, 15, ""),
        field("Price", "Text1(3)", FieldKind::Number, 0, "0"),
        comment,
        money,
        // A per cent number, kept as the text typed (and shown in the system's notation).
        field("Brak_group", "ScrapTxt", FieldKind::Text, 0, ""),
        field("f_flag", "Check2", FieldKind::Flag, 0, "0"),
    };
    d.fields[4].numberText = true;
    // A new glass takes the orientation of the glass shown before.
    d.fields[5].keepOnNew = true;
    auto look = [&d](int i, const char* labelName, const char* label, int labelText, int tip) {
        d.fields[i].labelName = QString::fromLatin1(labelName);
        d.fields[i].label = QString::fromLatin1(label);
        d.fields[i].labelText = labelText;
        d.fields[i].toolTipText = tip;
    };
    look(0, "Label1(0)", "Id", 3, 0);
    look(1, "Label3", "Price", 7, 7);
    look(2, "", "", 0, 8);
    look(4, "Label2", "Scrap", 2, 9);
    look(5, "", "Orientation", 13, 0);
    // The price reads as a price a square metre, the scrap in per cent.
    d.fields[3].suffixName = QStringLiteral("Label1(5)");
    d.fields[3].suffix = QStringLiteral("/ m2");
    d.fields[4].suffix = QStringLiteral("%");
    d.placement = {QStringLiteral("Text1(0)"), QStringLiteral("Text1(3)"), QStringLiteral("DBCombo2"),
                   QStringLiteral("ScrapTxt"), QStringLiteral("Check2"), QStringLiteral("Text1(4)")};
    d.controlTexts = {
        {QStringLiteral("Command_new"), 0, 4, {}},
        {QStringLiteral("Check1"), 0, 5, {}},
        {QStringLiteral("Command_Save"), 0, 6, {}},
    };
    // Save leaves the focus where it is; only a stored glass moves it to the list.
    d.saveMovesFocus = false;
    d.ownLabels = true;
    d.newRight = EditorRight::AddDBase;
    d.newText = 10;
    d.saveRight = EditorRight::ChangeDBase;
    d.saveText = 11;
    d.literals.formLoad = QStringLiteral("Error Form_Load - ");
    d.literals.pick = QStringLiteral("Error DBList1_Click - ");
    d.literals.newClick = QStringLiteral("Error Command_new_Click - ");
    d.literals.save = QStringLiteral("Error Command_save_Click - ");
    d.literals.unload = QStringLiteral("Error Form_Unload - ");
    return d;
}

std::unique_ptr<EditorController> makeGlassesEditor(EditorServices services)
{
    auto c = std::make_unique<EditorController>(glassesDescriptor(), std::move(services));
    c->check = [](EditorController& c) {
        // What the user typed is checked; a stored value left as shown is not.
        // Save leaves the focus alone, but a refused Id gets it back.
        if (c.edited(0) && !vx::common::testid(c.boxes.at(0)))
            return c.refuse(c.text(12), c.descriptor().fields.at(0).box);
        const QString scrap = c.box(QStringLiteral("Brak_group"));
        if (c.edited(QStringLiteral("Brak_group")) && !scrap.trimmed().isEmpty() && !isNumberText(scrap))
            return c.refuse(c.editorText(kNotANumber) + QStringLiteral("ScrapTxt"), QStringLiteral("ScrapTxt"));
        return c.checkListed(QStringLiteral("money"));
    };
    // The orientation box keeps its state into a new glass.
    c->newDefaults = [](EditorController& c) {
        c.setBox(QStringLiteral("money"), c.services().state->CurrencyText);
    };
    return c;
}

}  // namespace vx::catalogue

#include "catalogue/glasses_editor.h"

#include "common/helpers.h"
#include "common/program_state.h"

namespace vx::catalogue {

namespace {
enum EditorText { kNotANumber = 3, kCurrencyNotListed = 6 };
}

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
        // A per cent number, kept as the text typed.
        field("Brak_group", "ScrapTxt", FieldKind::Text, 0, ""),
        field("f_flag", "Check2", FieldKind::Flag, 0, "0"),
    };
    // A new glass takes the orientation of the glass shown before.
    d.fields[5].keepOnNew = true;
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
        if (!vx::common::testid(c.boxes.at(0)))
            return c.refuse(c.text(12), c.descriptor().fields.at(0).box);
        const QString scrap = c.box(QStringLiteral("Brak_group"));
        if (!scrap.trimmed().isEmpty() && !isNumberText(scrap))
            return c.refuse(c.editorText(kNotANumber) + QStringLiteral("ScrapTxt"), QStringLiteral("ScrapTxt"));
        const int money = c.descriptor().fieldIndex(QStringLiteral("money"));
        if (!c.lookups.value(money).contains(c.boxes.at(money)))
            return c.refuse(c.editorText(kCurrencyNotListed) + c.boxes.at(money), c.descriptor().fields.at(money).box);
        return true;
    };
    // The orientation box keeps its state into a new glass.
    c->newDefaults = [](EditorController& c) {
        c.setBox(QStringLiteral("money"), c.services().state->CurrencyText);
    };
    return c;
}

}  // namespace vx::catalogue

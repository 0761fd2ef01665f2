#include "catalogue/machine_group_editor.h"
#include "catalogue/editor_texts.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/ui/dialogs.h"

#include <cmath>

namespace vx::catalogue {

namespace {

const QString kSaw = QStringLiteral("CutMachines");
const QString kLine = QStringLiteral("AssemblyLine");
const QString kPortN = QStringLiteral("PortN");
const QString kPortString = QStringLiteral("PortString");
const QString kChangeAng = QStringLiteral("Check_Change_Ang");
const QString kSkipCheck = QStringLiteral("CheckSkipKabanCheck");
const QString kFolder = QStringLiteral("CentMachineFolder");
const QString kOptim = QStringLiteral("Optim2pc");

// Saws 1 and 8 carry the full link, saw 3 the port only.
bool fullLink(int saw) { return saw == 1 || saw == 8; }
bool portLink(int saw) { return fullLink(saw) || saw == 3; }

int position(const QStringList& list, const QString& label)
{
    const int i = int(list.indexOf(label));
    return i < 0 ? 0 : i;
}

EditorField box(const char* name, FieldKind kind = FieldKind::Text)
{
    EditorField f;
    f.box = QString::fromLatin1(name);
    f.kind = kind;
    return f;
}

QString flagText(const QString& v) { return std::lround(vx::common::ValNum(v)) != 0 ? QStringLiteral("1") : QStringLiteral("0"); }

// Whether the user chose another machine (every box of a new group counts):
// its name, code and keys are then written anew.
bool machineChanged(const EditorController& c) { return c.edited(kSaw) || c.edited(kLine); }

}  // namespace

const QStringList& cutMachines()
{
    static const QStringList list = {
        QString(),
        QStringLiteral("KABAN AC 1030 - 1040"),
        QStringLiteral("ELUMATEC E550"),
        QStringLiteral("DOVIR"),
        QStringLiteral("Unified Standart Format"),
        QStringLiteral("SCHUCO PDG - CUT"),
        QStringLiteral("KOMBIMATEC DGS500 - 530 "),
        QStringLiteral("Classic libra C05331"),
        QStringLiteral("V2K2 format"),
        QStringLiteral("ELUMATEC E555"),
        QStringLiteral("Dovir siemens tt405"),
        QStringLiteral("OMRM 113 barkod"),
        QStringLiteral("Dovir Siemens  2017"),
        QStringLiteral("KABAN AC1040 Mitsubishi"),
    };
    return list;
}

const QStringList& assemblyLines()
{
    static const QStringList list = {
        QString(),
        QStringLiteral("DOVIR NR 241-R"),
        QStringLiteral("Elumatec E555 -> Urban Spring 4000"),
        QStringLiteral("Sturtz WELDER 4HSM_JC / 4VSM_JC"),
        QStringLiteral("KABAN PROFILE PROCESSING CENTER"),
    };
    return list;
}

bool isPortString(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts)
        if (p.trimmed().isEmpty())
            return false;
    return true;
}

EditorDescriptor machineGroupDescriptor()
{
    EditorDescriptor d;
    d.window = QStringLiteral("Group2_Form");
    d.table = QStringLiteral("Group2");
    EditorField id = box("Text(0)");
    id.column = QStringLiteral("id");
    id.maxLength = 15;
    EditorField comment = box("Text(1)");
    comment.column = QStringLiteral("comment");
    comment.maxLength = 255;
    EditorField saw = box("CutMachines");
    saw.choices = cutMachines();
    EditorField line = box("AssemblyLine");
    line.choices = assemblyLines();
    EditorField port = box("PortN");
    port.choices << QString();
    for (int i = 1; i <= 20; ++i)
        port.choices << QString::number(i);
    // The link settings live on across picks and New (only Save decides
    // which of them reach the table).
    EditorField portString = box("PortString");
    portString.keepOnNew = true;
    port.keepOnNew = true;
    EditorField changeAng = box("Check_Change_Ang", FieldKind::Flag);
    changeAng.keepOnNew = true;
    EditorField skip = box("CheckSkipKabanCheck", FieldKind::Flag);
    skip.keepOnNew = true;
    EditorField folder = box("CentMachineFolder");
    folder.keepOnNew = true;
    // The comment lies outside the window's visible area: loaded and saved only.
    comment.hidden = true;
    id.labelName = QStringLiteral("Label1");
    id.label = QStringLiteral("Id");
    id.labelText = 6;
    id.toolTipText = 6;
    EditorField optim = box("Optim2pc", FieldKind::Flag);
    optim.labelName = QStringLiteral("Label3");
    optim.label = QStringLiteral("Pairs");
    optim.labelText = 18;
    saw.panel = QStringLiteral("SSTab1(0)");
    line.panel = QStringLiteral("SSTab1(1)");
    folder.panel = QStringLiteral("SSTab1(1)");
    for (EditorField* f : {&port, &portString, &changeAng, &skip})
        f->panel = QStringLiteral("FrameKaban");
    port.labelName = QStringLiteral("Label26");
    port.label = QStringLiteral("Port N:");
    port.labelText = 15;
    portString.labelName = QStringLiteral("Label27");
    portString.label = QStringLiteral("Settings:");
    portString.labelText = 16;
    portString.toolTip = QStringLiteral("Speed, Parity, Data bit, Stop bit");
    changeAng.label = QStringLiteral("Change angles");
    changeAng.labelText = 13;
    skip.label = QStringLiteral("Check machine");
    skip.labelText = 14;
    d.fields = {id, comment, optim, saw, line, port, portString, changeAng, skip, folder};
    d.ownLabels = true;
    d.panels = {
        {QStringLiteral("SSTab1(0)"), QStringLiteral("SSTab1"), QStringLiteral("Saw"), 11, {}, true, false},
        {QStringLiteral("SSTab1(1)"), QStringLiteral("SSTab1"), QStringLiteral("Line"), 12, {}, true, false},
        {QStringLiteral("FrameKaban"), {}, {}, 0, QStringLiteral("SSTab1(0)"), false, false},
    };
    d.controlTexts = {
        {QStringLiteral("Command_new"), 0, 2, {}},
        {QStringLiteral("Check1"), 0, 3, {}},
        {QStringLiteral("Command_Save"), 0, 4, {}},
        {QStringLiteral("DBList1"), 0, 7, {}},
    };
    d.newRight = EditorRight::AddScrapGroup;
    d.newText = 8;
    d.saveRight = EditorRight::ChangeScrapGroup;
    d.saveText = 9;
    d.markMovesFocus = false;
    const QString w = d.window;
    d.literals.formLoad = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Load ");
    d.literals.pick = QStringLiteral("Error ") + w + QStringLiteral(" DBList1_Click ");
    d.literals.newClick = QStringLiteral("Error  ") + w + QStringLiteral(" Command_new_Click ");
    d.literals.save = QStringLiteral("Error  ") + w + QStringLiteral("  Command_save_Click ");
    d.literals.unload = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Unload ");
    return d;
}

SawLinkShown sawLinkShown(const EditorController& c)
{
    const int saw = position(cutMachines(), c.box(kSaw));
    return {portLink(saw), fullLink(saw)};
}

void CutMachines_Click(EditorController& c)
{
    const int saw = position(cutMachines(), c.box(kSaw));
    if (saw != 0)
        c.setBox(kLine, QString());
    if (fullLink(saw))
        c.setBox(kPortString, QStringLiteral("9600,e,7,2"));
    else if (saw == 3)
        c.setBox(kPortString, QStringLiteral("9600,n,8,1"));
}

void AssemblyLine_Click(EditorController& c)
{
    if (position(assemblyLines(), c.box(kLine)) != 0)
        c.setBox(kSaw, QString());
}

void CentMachineFolderCommand_Click(EditorController& c)
{
    if (!c.services().dialogs)
        return;
    const QString folder = c.services().dialogs->browseFolder(QStringLiteral("Select a Folder"), c.box(kFolder));
    if (!folder.isEmpty())
        c.setBox(kFolder, folder);
}

std::unique_ptr<EditorController> makeMachineGroupEditor(EditorServices services)
{
    auto c = std::make_unique<EditorController>(machineGroupDescriptor(), std::move(services));
    c->extraColumns = {QStringLiteral("MachineID"), QStringLiteral("variables")};
    c->boxChanged = [](EditorController& c, const QString& box) {
        if (box == kSaw)
            CutMachines_Click(c);
        else if (box == kLine)
            AssemblyLine_Click(c);
    };
    c->shown = [](EditorController& c, const QVariantMap& row) {
        const QString vars = row.value(QStringLiteral("variables")).toString();
        c.setBox(kOptim, flagText(vx::common::VarGet(kOptim, vars)));
        const int id = int(vx::common::ValNum(row.value(QStringLiteral("MachineID"))));
        if (id == 0) {
            c.setBox(kSaw, QString());
            c.setBox(kLine, QString());
        } else if (id > 1000) {
            c.setBox(kSaw, QString());
            c.setBox(kLine, assemblyLines().value(id - 1000));
            c.setBox(kFolder, vx::common::VarGet(kFolder, vars));
        } else {
            c.setBox(kSaw, cutMachines().value(id));
            CutMachines_Click(c);
            c.setBox(kLine, QString());
            if (portLink(id)) {
                c.setBox(kPortString, vx::common::VarGet(kPortString, vars));
                c.setBox(kPortN, vx::common::VarGet(kPortN, vars));
            }
            if (fullLink(id)) {
                c.setBox(kChangeAng, flagText(vx::common::VarGet(kChangeAng, vars)));
                c.setBox(kSkipCheck, flagText(vx::common::VarGet(kSkipCheck, vars)));
            }
        }
    };
    c->newDefaults = [](EditorController& c) {
        c.setBox(kSaw, QString());
        c.setBox(kLine, QString());
        c.setBox(kOptim, QStringLiteral("0"));
    };
    c->check = [](EditorController& c) {
        // The settings are checked where they are written: typed, or the
        // chosen saw's own.
        const int saw = position(cutMachines(), c.box(kSaw));
        if (portLink(saw) && (c.edited(kPortString) || machineChanged(c)) && !isPortString(c.box(kPortString)))
            return c.refuse(c.editorText(kBadPortString) + kPortString, kPortString);
        return true;
    };
    c->compose = [](EditorController& c, const QVariantMap& stored, QVariantMap& values) {
        // Keys other programs put into the text stay; ours change in place,
        // and only where the user changed them: a group saved as shown keeps
        // its code and its text to the byte.
        const QString was = stored.value(QStringLiteral("variables")).toString();
        QString vars = was;
        const int saw = position(cutMachines(), c.box(kSaw));
        const int line = position(assemblyLines(), c.box(kLine));
        if (c.edited(kOptim))
            vars = vx::common::VarSet(kOptim, c.box(kOptim) == u"1" ? 1 : 0, vars);
        int machine = 0;
        QStringList keys;  // the machine's own keys, in their order
        QString name;
        if (saw == 0 && line > 0) {
            machine = 1000 + line;
            name = assemblyLines().at(line);
            keys = {kFolder};
        } else if (saw > 0) {
            machine = saw;
            name = cutMachines().at(saw);
            if (fullLink(saw))
                keys = {kPortString, kChangeAng, kSkipCheck, kPortN};
            else if (saw == 3)
                keys = {kPortString, kPortN};
        }
        if (machineChanged(c)) {
            vars = vx::common::VarSet(QStringLiteral("MachineName"), name, vars);
            for (const QString& k : {kPortString, kChangeAng, kSkipCheck, kPortN, kFolder})
                if (!keys.contains(k))
                    vars = vx::common::VarRemove(k, vars);
            values.insert(QStringLiteral("MachineID"), machine);
        }
        for (const QString& k : std::as_const(keys))
            if (machineChanged(c) || c.edited(k))
                vars = vx::common::VarSet(k, c.box(k), vars);
        if (c.NewRecord || vars != was)
            values.insert(QStringLiteral("variables"), vars);
    };
    return c;
}

}  // namespace vx::catalogue

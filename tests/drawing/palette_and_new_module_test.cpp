/*
 * Checks the models behind the tools palette, the new-module window and the CAD viewer without
 * opening a window. The palette model works on a ToolsState and an EditContext owned by the test,
 * so what it writes is read back from those. The other two reach the outside through hooks, which
 * the tests fill with lambdas that record the calls and give prepared answers. The new-module
 * bench also adds created modules to its own offers, so later number proposals see them. The
 * viewer test uses empty files in a temporary Help folder.
 */
#include "drawing/new_module.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace vx::drawing;

namespace {

TEST(ToolsPalette, ButtonsFollowTheLayerAndTheOpenModule)
{
    ToolsState tools;
    vx::model::EditContext edit;
    ToolsPaletteModel p(tools, edit);
    struct Case {
        int view;
        bool open;
        bool construction;
    } cases[] = {{0, true, true}, {1, true, false}, {2, true, false}, {0, false, false}};
    for (const Case& k : cases) {
        // Set to something other than SELECT before each call, so the fall back to SELECT is
        // really seen.
        tools.CurTool = V_BEAM;
        p.setTollsIcons(k.view, k.open);
        EXPECT_EQ(p.CurTool(), SELECT);
        EXPECT_TRUE(p.enabled(SELECT));
        // The construction tools need both view 0 and an open module: views 1 and 2 switch them
        // off, and so does view 0 with nothing open.
        for (int code : {H_BEAM, CUT, REMOVE, HANDLE})
            EXPECT_EQ(p.enabled(code), k.construction) << code;
        EXPECT_EQ(p.pickerEnabled(), k.construction);
        // The hidden buttons are left as they were.
        for (int code : {SLIDING_WINDOW, HARDWARE, UP_LEFT_FRAME, DOWN_RIGHT_FRAME})
            EXPECT_TRUE(p.enabled(code)) << code;
    }
    for (int code : {CORNER_TYPE, SLIDING_WINDOW, HARDWARE, UP_LEFT_FRAME, DOWN_RIGHT_FRAME})
        EXPECT_TRUE(paletteButtonHidden(code)) << code;
    EXPECT_FALSE(paletteButtonHidden(HANDLE));
}

TEST(ToolsPalette, BoxesPickerAndZoom)
{
    ToolsState tools;
    vx::model::EditContext edit;
    ToolsPaletteModel p(tools, edit);
    // The beam boxes are what the editing commands read.
    p.box(BoxV_Beam) = QStringLiteral("450");
    p.box(BoxS_Wing) = QStringLiteral("3");
    p.box(BoxArc_L) = QStringLiteral("200");
    EXPECT_EQ(edit.V_Beam_Text, QStringLiteral("450"));
    EXPECT_EQ(edit.S_Wing_Text, QStringLiteral("3"));
    // The arc boxes belong to the tools' state, unlike the beam and wing boxes, which go to the
    // edit context.
    EXPECT_EQ(tools.Arc_L_text, QStringLiteral("200"));

    // Clicking into a box also selects the tool that uses its value, so several boxes may lead to
    // one tool.
    const std::pair<int, int> boxTools[] = {{BoxCut_L, CUT}, {BoxArc_H, ARC}, {BoxNull_Multi_V_Beam, NULL_MULTI_V_BEAM},
                                            {BoxMulti_h_Beam, MULTI_H_BEAM}, {BoxS_Wing, MULTI_WINDOW}};
    for (const auto& [box, tool] : boxTools) {
        p.boxClicked(box);
        EXPECT_EQ(p.CurTool(), tool) << paletteBoxName(box).toStdString();
    }

    p.ImageCombo1_Click(5);
    EXPECT_EQ(p.CurTool(), OPENING);
    EXPECT_EQ(tools.openingIndex, 5);
    p.ImageCombo1_Click(17);  // no such item
    EXPECT_EQ(tools.openingIndex, 5);
    // Leaves the opening tool first, so that coming back through its button shows the index 5 was
    // kept.
    p.Obj_Option_Click(SELECT);
    p.Obj_Option_Click(OPENING);  // the button takes the chosen opening
    EXPECT_EQ(tools.openingIndex, 5);
    EXPECT_EQ(p.CurTool(), OPENING);

    double scale = 0.5;
    // Without an open module the scale is left alone, but the code is still returned.
    EXPECT_EQ(p.zoom(1, false, scale), 1);
    EXPECT_EQ(scale, 0.5);
    // Code 1 takes 0.5 to 0.6 and code 2 takes it back, while 4 in between leaves the scale as it
    // is.
    p.zoom(1, true, scale);
    EXPECT_DOUBLE_EQ(scale, 0.6);
    p.zoom(4, true, scale);
    EXPECT_DOUBLE_EQ(scale, 0.6);
    p.zoom(2, true, scale);
    EXPECT_DOUBLE_EQ(scale, 0.5);
}

TEST(NewModule, NumbersProposedAndChecked)
{
    EXPECT_EQ(GetModulNumber({}), 1);
    // The lowest free number from 1 upwards is proposed, so gaps are filled first: 1, 2, 4 gives
    // 3, and 2, 3 gives 1.
    EXPECT_EQ(GetModulNumber({1, 2, 4}), 3);
    EXPECT_EQ(GetModulNumber({2, 3}), 1);

    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {{"1", 1}, {" 2400 ", 2400}, {"+7", 7}, {"0", {}}, {"-3", {}}, {"2.5", {}}, {"12abc", {}},
                 {"", {}}, {"99999999999", {}}};
    // Blanks around the number and a plus sign are accepted. Zero, negatives, fractions, trailing
    // letters and values beyond 32 bits give an empty optional, not a shortened number.
    for (const Case& k : cases)
        EXPECT_EQ(wholeNumberAtLeastOne(QString::fromLatin1(k.text)), k.value) << k.text;
}

// The hooks capture this, so a bench must not be copied or moved. The model is declared last
// because its hooks refer to the members above it.
struct NewModuleBench {
    QMap<int32_t, QList<int32_t>> offers{{7, {1, 2, 4}}};
    QStringList asked, errors;
    // Answers handed back to the model: for the save question 6 and 7 let loading go on and 2
    // stops it; for a taken number 1 creates and 2 stops.
    int saveAnswer = 7, takenAnswer = 2;
    QMap<QString, QString> settings;
    QList<QList<int32_t>> created;
    NewModuleModel model{hooks()};

    NewModuleHooks hooks()
    {
        NewModuleHooks h;
        h.moduleNumbers = [this](int32_t offer) { return offers.value(offer); };
        h.askSaveOpenModule = [this] {
            asked << QStringLiteral("save first?");
            return saveAnswer;
        };
        h.askNumberTaken = [this](const QString& t) { asked << t; return takenAnswer; };
        h.getSetting = [this](const QString& k, const QString& d) { return settings.value(k, d); };
        h.saveSetting = [this](const QString& k, const QString& v) { settings[k] = v; };
        h.logError = [this](const QString& t) { errors << t; };
        // Returns the text's number in brackets, so the tests can tell which message was chosen
        // without depending on its wording.
        h.langText = [](int n) { return QStringLiteral("[%1]").arg(n); };
        h.create = [this](int32_t o, int32_t m, int32_t w, int32_t hh, int16_t c) {
            created.append({o, m, w, hh, c});
            // Makes the new module count as taken, as a real offer would.
            offers[o].append(m);
            return true;
        };
        return h;
    }
};

TEST(NewModule, LoadProposesTheNextFreeNumberAndCancelCloses)
{
    NewModuleBench t;
    // The last height used is kept in the settings and offered again when the window loads.
    t.settings[QStringLiteral("Last H_Dim")] = QStringLiteral("1500");
    ASSERT_TRUE(t.model.Form_Load(7, 0));
    EXPECT_EQ(t.model.Offerta_Text, QStringLiteral("7"));
    EXPECT_EQ(t.model.Modul_Text, QStringLiteral("3"));
    EXPECT_EQ(t.model.H_Dim_Text, QStringLiteral("1500"));
    EXPECT_TRUE(t.asked.isEmpty());  // no module open: no question

    NewModuleBench open;
    open.saveAnswer = 6;
    // A second argument other than 0 means that a module is open, which brings up the save
    // question.
    EXPECT_TRUE(open.model.Form_Load(7, 2));
    EXPECT_EQ(open.asked, QStringList{"save first?"});
    NewModuleBench cancel;
    cancel.saveAnswer = 2;
    EXPECT_FALSE(cancel.model.Form_Load(7, 2));
    EXPECT_EQ(cancel.asked, QStringList{"save first?"});
}

TEST(NewModule, NewCreatesOnceWithCheckedNumbers)
{
    NewModuleBench t;
    t.model.Form_Load(7, 0);
    t.model.Modul_Text = QStringLiteral("3");
    t.model.L_Dim_Text = QStringLiteral("1200");
    t.model.H_Dim_Text = QStringLiteral("1500");
    // An empty count box is taken as 1, the last number in the created row.
    t.model.Countidade = QString();
    ASSERT_TRUE(t.model.New_command_Click());
    ASSERT_EQ(t.created.size(), 1);
    EXPECT_EQ(t.created[0], (QList<int32_t>{7, 3, 1200, 1500, 1}));
    EXPECT_EQ(t.settings.value(QStringLiteral("Last L_Dim")), QStringLiteral("1200"));
    // The next proposal after it.
    t.model.Offerta_Text_Change();
    // The offer now holds 1, 2, 4 and 3, so the next free number is 5.
    EXPECT_EQ(t.model.Modul_Text, QStringLiteral("5"));

    // A taken number asks; Cancel stops, OK creates under it.
    t.model.Modul_Text = QStringLiteral("3");
    EXPECT_FALSE(t.model.New_command_Click());
    EXPECT_EQ(t.asked.last(), QStringLiteral("[11]"));
    EXPECT_EQ(t.created.size(), 1);
    t.takenAnswer = 1;
    EXPECT_TRUE(t.model.New_command_Click());
    // The second creation uses number 3 again; agreeing to the question does not pick another
    // number.
    EXPECT_EQ(t.created.size(), 2);

    // The message names the boxes refused: a size alone by its own text.
    struct Bad {
        // A bad width alone gives text 12, a bad height alone 13, both together 14. A bad offer,
        // module or count gives 9, and 9 also wins when a size is bad too, as with offer 0 and
        // width 10.5. The count 40000 is refused because it does not fit the 16 bits that create
        // takes.
        const char *offer, *module, *width, *height, *count;
        const char* said;
    } bad[] = {{"0", "1", "1000", "1000", "1", "[9]"},      {"1", "-1", "1000", "1000", "1", "[9]"},
               {"1", "1", "10.5", "1000", "1", "[12]"},     {"1", "1", "1000", "abc", "1", "[13]"},
               {"1", "1", "0", "1000,5", "1", "[14]"},      {"0", "1", "10.5", "1000", "1", "[9]"},
               {"1", "1", "1000", "1000", "40000", "[9]"}, {"1", "1", "1000", "1000", "-2", "[9]"}};
    for (const Bad& k : bad) {
        NewModuleBench b;
        b.model.Offerta_Text = QString::fromLatin1(k.offer);
        b.model.Modul_Text = QString::fromLatin1(k.module);
        b.model.L_Dim_Text = QString::fromLatin1(k.width);
        b.model.H_Dim_Text = QString::fromLatin1(k.height);
        b.model.Countidade = QString::fromLatin1(k.count);
        EXPECT_FALSE(b.model.New_command_Click()) << k.offer << k.module << k.width << k.height << k.count;
        EXPECT_TRUE(b.created.isEmpty());
        // A refused entry must not be remembered as the last size either.
        EXPECT_TRUE(b.settings.isEmpty());
        EXPECT_EQ(b.errors.join(u'|').toStdString(), k.said) << k.offer << k.module << k.width << k.height << k.count;
    }
}

}  // namespace

#include "drawing/cad_viewer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(CadViewer, NamesStayInsideTheHelpFolder)
{
    QTemporaryDir dir;
    const QString help = dir.filePath(QStringLiteral("Help"));
    QDir().mkpath(help + QStringLiteral("/sub"));
    // The files stay empty because only their presence matters. VF7001.JPG is created as well, so
    // its silent case comes from the extension and not from a missing file.
    for (const char* f : {"VF7001.jpg", "VF7001.dxf", "with space.dwg", "sub/W.jpg", "VF7001.JPG"}) {
        QFile file(help + u'/' + QLatin1String(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList shown, started, errors;
    QString viewerSetting = QStringLiteral("/opt/cad/viewer");
    CadViewerHooks h;
    h.getSetting = [&](const QString&, const QString&) { return viewerSetting; };
    h.logError = [&](const QString& t) { errors << t; };
    // Paths are recorded relative to the Help folder, which keeps the random name of the temporary
    // folder out of the expected values.
    h.showPicture = [&](const QString& path, const QString&, QString*) { shown << QDir(help).relativeFilePath(path); return true; };
    h.startProgram = [&](const QString& program, const QStringList& args, QString*) {
        started << program + u'|' + QDir(help).relativeFilePath(QDir::fromNativeSeparators(args.join(u'|')));
        return true;
    };
    // The viewer finds Help beside the catalogue path it is given; the catalogue file itself is
    // not created.
    CadViewer v(dir.filePath(QStringLiteral("Catalog.mdb")), h);
    struct Case {
        const char* name;
        const char* shown;
        const char* started;
        bool error;
    } cases[] = {
        {"VF7001.jpg", "VF7001.jpg", "", false},
        {"sub/W.jpg", "sub/W.jpg", "", false},
        {"VF7001.JPG", "", "", false},  // capitals are no known extension
        {"VF7001.dxf", "", "/opt/cad/viewer|VF7001.dxf", false},
        {"with space.dwg", "", "/opt/cad/viewer|with space.dwg", false},
        {"missing.dxf", "", "", false},
        {"", "", "", false},
        {"../Catalog.jpg", "", "", true},
        {"sub/../../x.dxf", "", "", true},
        {"/etc/passwd.jpg", "", "", true},
    };
    // A missing file or an empty name is passed over silently, whereas a name that leads out of
    // Help is logged, whether by going up or by an absolute path. In sub/../../x.dxf the first
    // step up only cancels sub and the second one leaves the folder.
    for (const Case& k : cases) {
        shown.clear();
        started.clear();
        errors.clear();
        v.CADShow(QString::fromLatin1(k.name));
        EXPECT_EQ(shown.join(u','), QString::fromLatin1(k.shown)) << k.name;
        EXPECT_EQ(started.join(u','), QString::fromLatin1(k.started)) << k.name;
        EXPECT_EQ(!errors.isEmpty(), k.error) << k.name;
    }
    // The drawing exists and has a known extension, so the empty viewer setting is the only reason
    // left for the message.
    viewerSetting.clear();
    errors.clear();
    v.CADShow(QStringLiteral("VF7001.dxf"));
    EXPECT_EQ(errors, QStringList{"ShowCAD -CADShow- No DXF Viewer selected!"});
    EXPECT_TRUE(started.isEmpty());
}

}  // namespace

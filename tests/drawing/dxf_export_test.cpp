// Offer > Export to AutoCad: stored modules read, recalculated and drawn
// into one DXF file, read back by an independent reader.

#include "drawing_fixtures.h"

#include "drawing/dxf_export.h"
#include "geometry/geometry_fixtures.h"
#include "geometry/recalculation.h"
#include "model/stored_module_db.h"
#include "model/stored_module_fixtures.h"
#include "support/independent_reader.h"
#include "support/killed_writes.h"
#include "support/owner_marks.h"
#include "support/small_disk.h"
#include "platform/db/db_types.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

using namespace vx::test;
using namespace vx::drawing;
using vx::model::Construction;

namespace {

// Prints one JSON array per entity in file order: type, layer, then the numbers the test picks out
// by position, 2 to 5 for a line and 2 to 6 for an arc. Other entity types are listed without
// numbers, so they still change the count.
const char* kReadDxf = R"PY(
import sys, json, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = []
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        out.append([t, e.dxf.layer, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
    elif t == 'ARC':
        out.append([t, e.dxf.layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle])
    else:
        out.append([t, e.dxf.layer])
print(json.dumps(out))
)PY";

// A script that cannot start, runs for over a minute, crashes or exits with a non-zero code gives
// an empty array, with its error output in error. On success error is left untouched.
QJsonArray readBack(const QString& file, QString* error)
{
    QProcess p;
    p.start(debianPython(), {QStringLiteral("-c"), QString::fromUtf8(kReadDxf), file});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Gives all four sides and every corner the same profile. The code must be one that the fixture
// adds to its profiles table, since the geometry looks the measures up there.
void setProfiles(vx::model::Element& e, const QString& code)
{
    e.Up_prof = e.Down_prof = e.Left_prof = e.Right_prof = code;
    for (auto& k : e.corner)
        k.prof = code;
}

// An offer of two modules: 1200 x 1000 with a frame split by a mullion,
// and 900 x 800 with an arc at its up-left corner, a frame and a wing.
struct OfferFixture {
    // Declared before the offers database, so the folder is removed only after that connection is
    // closed.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> offers = emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    vx::ui::ScriptedDialogs dialogs;
    MemoryCatalogue catalogue;
    DrawingState state;
    QStringList log;
    int saves = 0;
    bool unsaved = true;  // the open module has unsaved changes
    int prepared = 0;
    // Counted from 1. The counter is raised before it is compared, so 0 never matches and no
    // preparation fails.
    int failOnPrepare = 0;  // the n-th module's preparation fails
    QString lastFolder;
    TableProfiles profiles;

    static constexpr int32_t kOffer = 7;

    OfferFixture()
    {
        profiles.add(QStringLiteral("F60"), 60, 60);
        profiles.add(QStringLiteral("M80"), 80, 80);
        profiles.add(QStringLiteral("W70"), 70, 70);
        {
            Construction c;
            c.newModule(1200, 1000, {});
            const int32_t frame = placeFrame(c, 1, vx::model::SubFrame);
            setProfiles(c.at(frame), QStringLiteral("F60"));
            // The frame's inner cell has the id after the frame's own. Splitting it at 600 puts
            // the mullion in the middle of the 1200 wide module.
            splitCell(c, frame + 1, true, 600, QStringLiteral("M80"));
            vx::model::ModuleShape shape;
            shape.width = 1200;
            shape.height = 1000;
            storeModule(*offers, kOffer, 1, c, shape);
        }
        {
            vx::model::ModuleShape shape;
            shape.width = 900;
            shape.height = 800;
            vx::model::EngineLog quiet;
            // The arc belongs to the module's shape, not to a row of the construction, so it has
            // to be in the shape before storeModule is called.
            vx::model::Arc_Corner_Add(shape, 250, 250, vx::model::kCornerNumberUpLeft, quiet);
            Construction c;
            c.newModule(900, 800, {});
            const int32_t frame = placeFrame(c, 1, vx::model::SubFrame);
            setProfiles(c.at(frame), QStringLiteral("F60"));
            // The wing goes into the frame's inner cell, and the glass pack below goes into the
            // wing's own inner cell, again one id further.
            const int32_t wing = placeFrame(c, frame + 1, vx::model::SubWingSingle);
            setProfiles(c.at(wing), QStringLiteral("W70"));
            c.at(wing + 1).Fill = QStringLiteral("4-16-4");
            // Stored as module 3, not 2, so a module's id and its place in the stack differ: id 3
            // has index 1.
            storeModule(*offers, kOffer, 3, c, shape);
        }
        // Marks left in the user's drawing state. The tests look for them after an export to see
        // that it did not draw with this state's chains or selection.
        state.DimStyle = 2;
        state.dimEdges.X.append(DimEdge{1, 0, 1, 0, 0, 0, 0, 1200, 0});
        state.SelectedIds = QStringLiteral("(2)");
    }

    // The services point into this fixture and their functions capture it, so the fixture must
    // outlive each command made from them.
    DxfExportServices services()
    {
        DxfExportServices s;
        s.offersDb = offers.get();
        s.dialogs = &dialogs;
        s.catalogue = &catalogue;
        // Every text carries its number, so a test can tell which message was shown or logged
        // without knowing its wording.
        s.text = [](int n) { return QStringLiteral("text %1").arg(n); };
        s.saveModule = [this] { ++saves; };
        s.moduleUnsaved = [this] { return unsaved; };
        s.lastFolder = [this] { return lastFolder; };
        s.setLastFolder = [this](const QString& f) { lastFolder = f; };
        // Called with the geometry context of a module before it is computed. The profiles are set
        // only if no failure is due, and the exception stands for a catalogue that fails in the
        // middle of an export.
        s.prepareGeometry = [this](vx::geometry::GeometryContext& ctx) {
            if (++prepared == failOnPrepare)
                throw std::runtime_error("catalogue closed");
            ctx.profiles = &profiles;
        };
        s.log = [this](const vx::model::LogLine& l) { log << l.text; };
        return s;
    }

    // What the drawers give for the stored modules, on a recording surface.
    // Each with the index of its module.
    std::vector<std::pair<int, Prim>> recorded()
    {
        // The expected values come from the same drawers, not from a stored sample file: each
        // module is loaded, recalculated and drawn with a fresh state. What the comparison checks
        // is therefore the way from drawn primitives to the file.
        std::vector<std::pair<int, Prim>> out;
        int index = 0;
        for (int32_t id : vx::model::storedModuleIds(*offers, kOffer)) {
            vx::model::StoredModule m = vx::model::loadStoredModule(*offers, kOffer, id);
            vx::geometry::GeometryContext ctx;
            ctx.profiles = &profiles;
            ctx.module = m.shape;
            EXPECT_TRUE(vx::geometry::Calc_From(m.construction, true, ctx));
            DrawingState s;
            RecordingTarget picture;
            Renderer r(m.construction, ctx, s);
            r.picture = &picture;
            r.catalogue = &catalogue;
            int w = 0;
            r.Visu_modul(2, kBlack, ModePicture, w, 0);
            // Fills, texts and other primitives are dropped, because the file is expected to hold
            // just lines and arcs. The drawing order is kept, since the test pairs primitives and
            // file entities by position.
            for (const Prim& p : picture.items)
                if (p.kind == Prim::Line || p.kind == Prim::Arc)
                    out.emplace_back(index, p);
            ++index;
        }
        return out;
    }
};

TEST(DxfExport, FileReadsBackAsTheDrawersLinesAndArcsStackedByModule)
{
    OfferFixture f;
    f.lastFolder = f.dir.path();
    // Answers are used in the order the questions come: first whether to save, then the file. The
    // answer No means export without saving, so the save counter must stay at 0.
    f.dialogs.queueMsgBox(vx::ui::vbNo);
    f.dialogs.queueText(f.dir.filePath(QStringLiteral("offer.txt")));
    // Under a German locale and with a decimal comma set, numbers could be written as 1,2. DXF
    // needs a decimal point, so the independent reader would reject or misread such a file.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    vx::vb::setDecimalSeparatorOverride(u',');
    DxfExportCommand cmd(f.services(), f.state);
    const QString written = cmd.run(OfferFixture::kOffer, 1);
    // Both settings are global to the process. They are put back before the first ASSERT, which
    // would leave the test at once and pass them on to the tests that follow.
    vx::vb::setDecimalSeparatorOverride(QChar());
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(written, f.dir.filePath(QStringLiteral("offer.dxf"))) << f.log.join(u'\n').toStdString();
    EXPECT_TRUE(f.log.isEmpty()) << f.log.join(u'\n').toStdString();
    EXPECT_EQ(f.saves, 0);
    EXPECT_EQ(f.dialogs.calls.at(1).kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(f.dialogs.calls.at(1).prompt, QStringLiteral("text 64"));
    // The suggested name is built from the offer number, 7, and placed in the folder used last.
    EXPECT_EQ(f.dialogs.calls.at(1).dir, f.dir.filePath(QStringLiteral("Offer7.dxf")));
    EXPECT_FALSE(f.state.busy);

    QString error;
    const QJsonArray back = readBack(written, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto expected = f.recorded();
    // This has to stop the test on a difference, because the loop below uses the file's index to
    // reach into the expected list.
    ASSERT_EQ(back.size(), qsizetype(expected.size()));

    // The modules' heights (1000 and 800) stack them 500 mm apart.
    const double heights[] = {1000, 800};
    const double offsets[] = {0, 1500};
    // The root cell's right side, its second line: from the module's top to its bottom.
    std::vector<std::pair<double, double>> rightSides;
    int linesOfModule = 0, lastModule = -1;
    int arcs = 0;
    for (qsizetype i = 0; i < back.size(); ++i) {
        const QJsonArray e = back.at(i).toArray();
        const auto& [module, p] = expected[size_t(i)];
        // Drawers count millimetres downwards from the module's top, the file counts metres
        // upwards. For the second module top is (800 + 1500) / 1000 = 2.3, so a point at its lower
        // edge, y = 800, lands at 2.3 - 0.8 = 1.5.
        const double top = (heights[module] + offsets[module]) / 1000;
        SCOPED_TRACE(i);
        EXPECT_EQ(e.at(1).toString(), QStringLiteral("VEXLAN"));
        if (p.kind == Prim::Line) {
            ASSERT_EQ(e.at(0).toString(), QStringLiteral("LINE"));
            // The tolerance is just over half a unit of the last decimal kept: the first x of a
            // line must agree to five decimals, its other three values to four.
            EXPECT_NEAR(e.at(2).toDouble(), p.x1 / 1000, 0.6e-5);
            EXPECT_NEAR(e.at(3).toDouble(), top - p.y1 / 1000, 0.6e-4);
            EXPECT_NEAR(e.at(4).toDouble(), p.x2 / 1000, 0.6e-4);
            EXPECT_NEAR(e.at(5).toDouble(), top - p.y2 / 1000, 0.6e-4);
            // The count of lines starts again with each module, so that the second line of each
            // one can be picked out below.
            if (module != lastModule)
                lastModule = module, linesOfModule = 0;
            if (++linesOfModule == 2)
                rightSides.emplace_back(e.at(3).toDouble(), e.at(5).toDouble());
        } else {
            ++arcs;
            ASSERT_EQ(e.at(0).toString(), QStringLiteral("ARC"));
            // For an arc the recorded x1 and y1 are the centre and x2 is the radius. The angles
            // are recorded in radians and stand in the file in degrees.
            EXPECT_NEAR(e.at(2).toDouble(), p.x1 / 1000, 0.6e-5);
            EXPECT_NEAR(e.at(3).toDouble(), top - p.y1 / 1000, 0.6e-5);
            EXPECT_NEAR(e.at(4).toDouble(), p.x2 / 1000, 0.6e-5);
            EXPECT_NEAR(e.at(5).toDouble(), p.start * 180 / 3.14159265, 0.6e-5);
            EXPECT_NEAR(e.at(6).toDouble(), p.end * 180 / 3.14159265, 0.6e-5);
        }
    }
    // The last primitive belongs to the second module, so the loop has really compared both. The
    // check on arcs likewise proves that the arc branch was taken.
    EXPECT_EQ(expected.back().first, 1);
    EXPECT_GT(arcs, 0);
    // Top and bottom of each root cell in metres: 1 to 0 for the first module, 2.3 to 1.5 for the
    // second. The gap of 0.5 between 1 and 1.5 is the 500 mm.
    EXPECT_EQ(rightSides, (std::vector<std::pair<double, double>>{{1, 0}, {2.3, 1.5}}));

    // The user's drawing state is as it was: no chains or selection of the export.
    EXPECT_EQ(f.state.dimEdges.X.size(), 1);
    EXPECT_EQ(f.state.SelectedIds, QStringLiteral("(2)"));
    EXPECT_EQ(f.lastFolder, f.dir.path());
}

TEST(DxfExport, QuestionsAndChoicesThatEndWithoutAFile)
{
    struct Case {
        const char* name;
        int32_t offer, modul;
        QList<QVariant> answers;  // int: message box, text: file choice, null: cancel
        int saves;
        QStringList log;
        // Counts every box shown, including one that was cancelled, and so tells how far the
        // command got before it ended.
        int dialogCalls;
        bool unsaved = true;
    };
    // Without an open offer or module, text 65 is logged and no box appears. An offer without
    // modules ends silently after the save question, before a file is asked for. A save already
    // made stays made when the file choice is cancelled, hence the count of 1 there.
    const Case cases[] = {
        {"no module open", OfferFixture::kOffer, 0, {}, 0, {QStringLiteral("text 65")}, 0},
        {"no offer open", 0, 1, {}, 0, {QStringLiteral("text 65")}, 0},
        {"cancel the save question", OfferFixture::kOffer, 1, {int(vx::ui::vbCancel)}, 0, {}, 1},
        {"cancel the file choice after saving", OfferFixture::kOffer, 1, {int(vx::ui::vbYes), QVariant()}, 1, {}, 2},
        {"an offer without modules", 99, 1, {int(vx::ui::vbNo)}, 0, {}, 1},
        // Nothing unsaved: no save question, the file choice comes first.
        {"cancel the file choice, nothing unsaved", OfferFixture::kOffer, 1, {QVariant()}, 0, {}, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OfferFixture f;
        f.unsaved = k.unsaved;
        for (const QVariant& a : k.answers) {
            // Null is tested first, because in the last branch it would turn into an empty text
            // answer instead of a cancelled box.
            if (a.isNull())
                f.dialogs.queueCancel();
            else if (a.typeId() == QMetaType::Int)
                f.dialogs.queueMsgBox(a.toInt());
            else
                f.dialogs.queueText(a.toString());
        }
        DxfExportCommand cmd(f.services(), f.state);
        EXPECT_EQ(cmd.run(k.offer, k.modul), QString());
        EXPECT_EQ(f.saves, k.saves);
        EXPECT_EQ(f.log, k.log);
        EXPECT_EQ(f.dialogs.calls.size(), k.dialogCalls);
        EXPECT_EQ(QDir(f.dir.path()).entryList({QStringLiteral("*.dxf")}, QDir::Files), QStringList());
    }
}

TEST(DxfExport, FailuresLeaveNoFileAndAnOldFileUntouched)
{
    struct Case {
        const char* name;
        // With 2 the first module has already been prepared when the failure comes, so the export
        // must drop work it has begun.
        int failOnPrepare;
        bool unwritable;
        bool brokenModule;  // a last module whose frame lost its inner cell
    };
    const Case cases[] = {
        {"the second module fails", 2, false, false},
        {"the folder does not exist", 0, true, false},
        {"a module that does not compute", 0, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OfferFixture f;
        f.failOnPrepare = k.failOnPrepare;
        if (k.brokenModule) {
            Construction c;
            c.newModule(500, 500, {});
            const int32_t frame = placeFrame(c, 1, vx::model::SubFrame);
            setProfiles(c.at(frame), QStringLiteral("F60"));
            // The frame row stays while the cell it encloses is gone, which makes the
            // recalculation fail. The modules 1 and 3 of the fixture are still sound.
            c.rows.erase(frame + 1);
            vx::model::ModuleShape shape;
            shape.width = shape.height = 500;
            storeModule(*f.offers, OfferFixture::kOffer, 9, c, shape);
        }
        const QString target = k.unwritable ? f.dir.filePath(QStringLiteral("missing/sub/offer.dxf"))
                                            : f.dir.filePath(QStringLiteral("offer.dxf"));
        if (!k.unwritable) {
            // The file is closed at the end of this block, so its three bytes are on disk before
            // the export starts.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        f.dialogs.queueMsgBox(vx::ui::vbNo);
        f.dialogs.queueText(target);
        DxfExportCommand cmd(f.services(), f.state);
        EXPECT_EQ(cmd.run(OfferFixture::kOffer, 1), QString());
        // The geometry's own lines first, then the export's with its description.
        ASSERT_FALSE(f.log.isEmpty());
        EXPECT_TRUE(f.log.last().startsWith(QStringLiteral("Error mnuDXF_Export_Click - "))) << f.log.last().toStdString();
        // The prefix alone is 28 characters long, so more than 30 means that a description follows
        // it.
        EXPECT_GT(f.log.last().size(), 30);
        // Only the module that does not compute makes the geometry log lines of its own. The other
        // two failures give the export's single line.
        EXPECT_EQ(f.log.size() > 1, k.brokenModule);
        QFile back(target);
        if (k.unwritable) {
            EXPECT_FALSE(back.exists());
        } else {
            ASSERT_TRUE(back.open(QIODevice::ReadOnly));
            EXPECT_EQ(back.readAll(), QByteArray("old"));
        }
        // No temporary file left behind either.
        QStringList left = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The offers database lies in the same folder. It is left out together with companion
        // files whose names begin with its name.
        left.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("Offers.mdb")); });
        EXPECT_EQ(left, k.unwritable ? QStringList() : QStringList{QStringLiteral("offer.dxf")});
        EXPECT_FALSE(f.state.busy);
        EXPECT_EQ(f.state.dimEdges.X.size(), 1);
    }
}

// A drawing that meets a full disk leaves the old file as it was and says
// that the disk is full, naming the file the user chose (the step's one box
// tells what the layer counted); with room again it is written whole.
TEST(DxfExport, OntoAFullDiskTheOldFileStaysAndTheDiskIsNamed)
{
    // With 0 bytes free nothing fits at all. With 4096 a part of the drawing can be written before
    // the room runs out, so the failure comes later in the write.
    for (const qint64 free : {qint64(0), qint64(4096)}) {
        SCOPED_TRACE(free);
        OfferFixture f;
        const QString folder = f.dir.filePath(QStringLiteral("disk"));
        SmallDisk disk(folder, 512 * 1024);
        // Where no small disk can be mounted, the whole test is skipped rather than failed.
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        const QString target = QDir(folder).filePath(QStringLiteral("Offer 7.dxf"));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            ASSERT_EQ(old.write("old"), 3);
        }
        // The disk is filled only after the old file has been written, as there would be no room
        // for it otherwise.
        ASSERT_TRUE(disk.leaveFree(free)) << disk.freeBytes();
        // The counter runs on across the process, so the test compares it with its value before
        // the export and not with zero.
        const int64_t failuresBefore = vx::db::storageFailureCount();
        f.dialogs.queueMsgBox(vx::ui::vbNo);
        f.dialogs.queueText(target);
        EXPECT_EQ(DxfExportCommand(f.services(), f.state).run(OfferFixture::kOffer, 1), QString());

        ASSERT_FALSE(f.log.isEmpty());
        const QString said = f.log.last();
        EXPECT_TRUE(said.contains(QStringLiteral("The disk is full: the file '%1'").arg(target))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Make room"))) << said.toStdString();
        // The characters .~ begin the names of temporary files. The message has to name the file
        // the user chose, not the temporary one that was being written.
        EXPECT_FALSE(said.contains(QStringLiteral(".~"))) << said.toStdString();
        EXPECT_GT(vx::db::storageFailureCount(), failuresBefore);
        EXPECT_EQ(vx::db::lastStorageFailure().kind(), vx::db::DbError::Kind::DiskFull);
        QFile back(target);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), QByteArray("old"));
        back.close();
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // The file that fills the disk belongs to the test and is not something the export left
        // behind.
        left.removeAll(SmallDisk::fillerName());
        EXPECT_EQ(left, QStringList{QStringLiteral("Offer 7.dxf")});

        // Removing the filler gives the room back, so the same export with the same answers must
        // now succeed.
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(SmallDisk::fillerName())));
        f.dialogs.queueMsgBox(vx::ui::vbNo);
        f.dialogs.queueText(target);
        EXPECT_EQ(DxfExportCommand(f.services(), f.state).run(OfferFixture::kOffer, 1), target);
        // The size is compared with the bytes built in memory for modules 1 and 3, which shows
        // that the file is not cut short.
        EXPECT_EQ(QFileInfo(target).size(), DxfExportCommand(f.services(), f.state)
                                                .offerDxf(OfferFixture::kOffer, {1, 3})
                                                .size());
        // Proves that 4096 bytes really were too few. If the drawing ever became smaller than
        // that, the failure above would not be a true full disk.
        EXPECT_GT(QFileInfo(target).size(), free);
    }
}

// Killed at any write of an export, the folder the user chose keeps nothing
// the next export into it does not remove, under whatever name it writes;
// what is not the export's own stays, and so does what lies in a subfolder.
TEST(DxfExport, WhatAKilledExportLeftGoesWithTheNextExportIntoThatFolder)
{
    OfferFixture f;
    const QString folder = f.dir.filePath(QStringLiteral("Drawings"));
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("2025"))));
    // Three names that must survive: a lock file that also starts with .~ but lacks the temporary
    // suffix, an ordinary file, and a name built like an export's leftover from an owner that is
    // gone, which lies in a subfolder.
    const QStringList others{QStringLiteral(".~lock.Offer41.dxf#"), QStringLiteral("Notes.txt"),
                             QStringLiteral("2025/.~Offer40.dxf.vxtmp-") + goneOwnerMark() + QStringLiteral("-abc123")};
    writeFilesIn(folder, others, "not the export's");
    // Hidden files are listed too, since names that start with a dot would otherwise go unnoticed.
    // Files in 2025 get the folder's name in front, in the form used in the list above.
    const auto namesThere = [&] {
        QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& n : QDir(folder).entryList({QStringLiteral("2025")}, QDir::Dirs))
            for (const QString& m : QDir(QDir(folder).filePath(n)).entryList(QDir::Files | QDir::Hidden))
                out << n + u'/' + m;
        out.sort();
        return out;
    };
    // Queues both answers anew for every run, because each export uses up one for the save
    // question and one for the file.
    const auto exportTo = [&](const QString& name) {
        f.dialogs.queueMsgBox(vx::ui::vbNo);
        f.dialogs.queueText(QDir(folder).filePath(name));
        return DxfExportCommand(f.services(), f.state).run(OfferFixture::kOffer, 1);
    };
    // The first function is the export that gets killed, the second runs after each kill. It
    // checks that no half-written Offer41.dxf exists, then exports under another name and expects
    // the leftovers to be gone, although they were written for a different file.
    const int kills = killAtEachWrite([&] { exportTo(QStringLiteral("Offer41.dxf")); }, [&](int) {
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Offer41.dxf"))));
        ASSERT_EQ(exportTo(QStringLiteral("Offer42.dxf")), QDir(folder).filePath(QStringLiteral("Offer42.dxf")));
        EXPECT_EQ(namesThere().join(u'|').toStdString(), sortedNames(others + QStringList{"Offer42.dxf"}));
        // Removed so that the next round again starts with nothing but the files that must stay.
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("Offer42.dxf"))));
    });
    // If no write was ever hit, the checks after a kill would not have run and the test would pass
    // without showing anything.
    EXPECT_GE(kills, 1);
}

TEST(DxfExport, WithPaintGlazingABeamsLinesReachTheFileTwice)
{
    OfferFixture f;
    auto lines = [&](int paint) {
        // The command works on the fixture's state, so the setting is changed there before each
        // drawing is built.
        f.state.PaintGlazing = paint;
        DxfExportCommand cmd(f.services(), f.state);
        // offerDxf returns the bytes without asking anything, so no answers are queued. The line
        // breaks on both sides make only a whole line reading LINE count, not a longer word that
        // contains it.
        return cmd.offerDxf(OfferFixture::kOffer, {1}).count("\r\nLINE\r\n");
    };
    // The first module has one mullion and no glazing; fills never reach the file.
    EXPECT_EQ(lines(1), lines(0) + 2);
}

TEST(DxfExport, TheChosenNameGetsTheDxfExtension)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // Only what follows the last dot of the file name is replaced, so offer.1.DXF becomes
    // offer.1.dxf. A dot in a folder name, as in a.b, does not count as an extension, and a
    // backslash separates folders just as a slash does.
    const Case cases[] = {
        {"/tmp/a/offer", "/tmp/a/offer.dxf"},       {"/tmp/a/offer.txt", "/tmp/a/offer.dxf"},
        {"/tmp/a/offer.dxf", "/tmp/a/offer.dxf"},   {"/tmp/a.b/offer", "/tmp/a.b/offer.dxf"},
        {"/tmp/a/offer.1.DXF", "/tmp/a/offer.1.dxf"}, {"C:\\a.b\\offer", "C:\\a.b\\offer.dxf"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(forceDxfExtension(QString::fromLatin1(k.chosen)), QString::fromLatin1(k.written)) << k.chosen;
}

}  // namespace

// The production line's material files: bytes against hand-made golden
// files, the folder rules, the field mends and failing writes.

#include "reports/material_sheets/autoline_files.h"

#include "sheets_fixture.h"

#include <QFileInfo>

using namespace vx::reports;

namespace sheets_test {

// Shared ground for the export tests: rows are put into the report tables, exportFiles() runs the
// export, and the files are read back by path. The host supplies the settings and the decimal
// separator and collects the messages.
class AutoLine : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        // The folder is only named here, not created, because several tests depend on whether it
        // exists before the first export.
        exportDir = folder.filePath(QStringLiteral("Export"));
        host.settings.insert(QStringLiteral("ExportAutoLineDir"), exportDir);
    }
    // Runs the export over the current rows. With choice 0 the codes go out as stored; with 1 the
    // host's replacements are used. Texts are reduced to "T" and their number, so a message can be
    // recognised without its wording.
    AutoLineResult exportFiles(int16_t choice = 0)
    {
        return ExportAutoLineFiles(*db, run.ReportTitle, choice, [](int n) { return QStringLiteral("T%1").arg(n); },
                                   host);
    }
    // All kinds share one file name, and the subfolder tells them apart.
    QString file(const char* sub) const { return exportDir + QLatin1Char('/') + QLatin1String(sub) + QStringLiteral("/12(3,4).csv"); }
    // A profile row that leads to a materials file. Its name is in Cyrillic, so the golden bytes
    // also fix the code page, and its 1.25 gives the decimal separator something to act on.
    void profile() { add("Report1", {{"s0", "P1"}, {"s1", "Профиль рамы"}, {"s3", "12/3/1/2"}, {"s14", "12/3"}, {"s8", "cat"}, {"s9", "grp"}, {"a0", 1.25}, {"a5", 4}}); }

    QString exportDir;
};

TEST_F(AutoLine, FilesMatchTheirGoldenBytesWithEitherSeparator)
{
    profile();
    add("Report2", {{"s0", "K1"}, {"s1", "kit"}, {"s2", "pcs"}, {"s3", "12/3/5"}, {"s8", "kc"}, {"s9", "kg"}, {"a3", 1}, {"a6", 1}});
    add("Report3", {{"s0", "G1"}, {"s1", "Glass 4-16-4"}, {"s3", "12/3/7"}, {"a2", 1}, {"a7", 600}, {"a8", 1200}, {"a11", 1}});
    const struct {
        QChar sep;
        const char* materials;
    } cases[] = {{QLatin1Char(','), "autoline_materials_comma.csv"}, {QLatin1Char('.'), "autoline_materials_point.csv"}};
    // Only the materials golden exists in two versions; the hardware and glazing files must come
    // out the same with either separator. The second pass also writes over the files of the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.materials);
        host.sep = c.sep;
        const AutoLineResult r = exportFiles();
        ASSERT_TRUE(r.ok) << host.logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(bytes(file("materials")), golden(QLatin1String(c.materials)));
        EXPECT_EQ(bytes(file("HD")), golden(QStringLiteral("autoline_hd.csv")));
        EXPECT_EQ(bytes(file("glazing")), golden(QStringLiteral("autoline_glazing.csv")));
        // No blind or net rows were added, and a kind without rows gets no file, though its
        // subfolder is made.
        EXPECT_FALSE(QFileInfo::exists(file("blids")));
        EXPECT_FALSE(QFileInfo::exists(file("mosquitos")));
        // The list gives the order of writing, glazing before HD before materials, which the
        // failure tests below build on.
        EXPECT_EQ(r.written, (QStringList{file("glazing"), file("HD"), file("materials")}));
    }
    // A new export folder gets all eight subfolders.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
              (QStringList{"blids", "From_Robot", "glazing", "HD", "materials", "mosquitos", "Offers_all", "Offers_price"}));
}

TEST_F(AutoLine, SourcesTakeTheirRowsAndFieldsAsTheLineReadsThem)
{
    // One character over the limit of 40, the shortest name that shows whether a field is cut.
    const QString longName = QString(41, QLatin1Char('x'));
    // Robot modules' profiles, kits and kit accessories stay out; a
    // construction accessory marked for the line goes in.
    add("Report1", {{"s0", "ROBOT"}, {"a5", 1}, {"a25", 1}});
    // Both marks are set here: a25 for a robot module and a24 for the line. The next row has a25
    // alone and must stay out, so a24 outweighs a25.
    add("Report4", {{"s0", "A-MARKED"}, {"s2", "pcs"}, {"a3", 1}, {"a24", 1}, {"a25", 1}});
    add("Report4", {{"s0", "A-ROBOT"}, {"s2", "pcs"}, {"a3", 1}, {"a24", 0}, {"a25", 1}});
    add("Report2", {{"s0", "K-ROBOT"}, {"a3", 1}, {"a6", 1}, {"a25", 1}});
    add("Report5", {{"s0", "KA"}, {"s1", longName}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 2}});
    add("Report5", {{"s0", "KA-ROBOT"}, {"s13", "1"}, {"a3", 2}, {"a25", 1}});
    // A null quantity gives 0, a null size an empty field.
    db->execute(QStringLiteral("INSERT INTO Report10 (s0, s2, a0, a3) VALUES ('SILL', 'pcs', NULL, NULL)"));
    // Blinds are cut, glazing items are not.
    add("Report11", {{"s0", "BL"}, {"s1", longName}, {"a2", 1}, {"a7", 800}, {"a8", 900}, {"a11", 1}});
    add("Report7", {{"s0", "GL"}, {"s1", longName}, {"a2", 1}, {"a7", 500}, {"a8", 400}, {"a11", 1}});
    // Net accessories and nets come from two tables but share one file, the accessories first.
    add("Report14", {{"s0", "MA"}, {"s1", "net acc"}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 1}});
    add("Report13", {{"s0", "MN"}, {"s1", "net"}, {"a2", 1}, {"a7", 700}, {"a8", 1000}, {"a11", 1}});
    // The replacement name is longer than 40 characters on purpose: the cut applies to the stored
    // name and not to this one.
    host.ids.insert(QStringLiteral("KA"), QStringLiteral("R-KA"));
    host.names.insert(QStringLiteral("KA"), QStringLiteral("report name of KA, not cut at all, longer than forty"));
    const AutoLineResult r = exportFiles(1);
    ASSERT_TRUE(r.ok) << host.logged.join(QLatin1Char('\n')).toStdString();
    // Drops the two lines before the data and the two empty pieces that the closing line breaks
    // leave after the split. A file with one data line splits into five pieces, and mid(2, 1)
    // returns that line.
    auto lines = [&](const char* sub) {
        QStringList l = QString::fromLatin1(bytes(file(sub))).split(QStringLiteral("\r\n"));
        return l.mid(2, l.size() - 4);  // the data lines
    };
    EXPECT_EQ(lines("materials"), (QStringList{"A-MARKED;;1;0;pcs;;;", "SILL;;0;;pcs;;;"}));
    EXPECT_EQ(lines("HD"), (QStringList{"R-KA;report name of KA, not cut at all, longer than forty;2;0;pcs;;;"}));
    // A glazing line shows the two sizes joined as "500 x 400" with the unit mm, and its
    // 41-character name uncut.
    EXPECT_EQ(lines("glazing"), (QStringList{"GL;" + longName + ";1;500 x 400;mm;;;"}));
    EXPECT_EQ(lines("blids"), (QStringList{"BL;" + longName.left(40) + ";1;800 x 900;mm;;;"}));
    EXPECT_EQ(lines("mosquitos"), (QStringList{"MA;net acc;1;0;pcs;;;", "MN;net;1;700 x 1000;mm;;;"}));
}

TEST_F(AutoLine, SemicolonsAndLineBreaksInValuesShiftNoFieldAndAreListed)
{
    // The short name keeps a lone line feed; a glass name keeps all its lines.
    add("Report4", {{"s0", "A;1"}, {"s1", "two\nlines"}, {"s2", "pcs"}, {"s3", "1/2\r3"}, {"s8", "c;d"}, {"a3", 1}});
    // A carriage return and line feed together must become one space, not two, as "pack name"
    // below shows.
    add("Report3", {{"s0", "G"}, {"s1", "pack\r\nname"}, {"a2", 1}, {"a7", 1}, {"a8", 2}, {"a11", 1}});
    const AutoLineResult r = exportFiles();
    ASSERT_TRUE(r.ok);
    const QByteArray text = bytes(file("materials"));
    // The fields run code, name, quantity, size, unit, position, then s8 and s9. A semicolon
    // inside a value turns into a comma and a line break into a space, so the number of separators
    // stays the same; s9 is empty, hence the closing semicolon.
    EXPECT_TRUE(text.endsWith("\r\n\r\nA,1;two lines;1;0;pcs;1/2 3;c,d;\r\n\r\n")) << text.constData();
    EXPECT_TRUE(bytes(file("glazing")).endsWith("\r\n\r\nG;pack name;1;1 x 2;mm;;;\r\n\r\n"));
    // The values are listed as they were before the change. Those of materials come before the
    // glazing name although glazing is written first, so they are gathered in the order of
    // reading.
    EXPECT_EQ(r.changed, (QStringList{"A;1", "two\nlines", "1/2\r3", "c;d", "pack\r\nname"}));
    // All changed values go into one notice, and the export still counts as successful.
    const QStringList notices = host.withCode(5003);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("T451"))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("c;d")));
}

TEST_F(AutoLine, AKindWithNothingToWriteRemovesItsOlderFile)
{
    profile();
    // The only row here that leads to a glazing file, so deleting it later leaves that kind with
    // nothing to write.
    add("Report8", {{"s0", "GA"}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 1}});
    ASSERT_TRUE(exportFiles().ok);
    ASSERT_TRUE(QFileInfo::exists(file("glazing")));
    const QByteArray materials = bytes(file("materials"));
    // Another file of the folder stays whatever its name.
    const QString other = exportDir + QStringLiteral("/glazing/13.csv");
    // Opening for writing is enough to create the file, and the temporary object closes it again.
    // It must survive, which shows that removal goes by this report's file name and not by folder.
    QFile(other).open(QIODevice::WriteOnly);

    db->execute(QStringLiteral("DELETE FROM Report8"));
    const AutoLineResult r = exportFiles();
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(file("glazing")));
    EXPECT_EQ(r.removed, QStringList{file("glazing")});
    EXPECT_EQ(bytes(file("materials")), materials);
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(AutoLine, FolderRules)
{
    profile();
    // An existing folder without the subfolder gets it when its file is written.
    QDir().mkpath(exportDir);
    // Only materials has rows, so only its subfolder appears. A folder that already exists is not
    // given all eight the way a new one is.
    ASSERT_TRUE(exportFiles().ok);
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"materials"});

    // A missing parent: named, nothing written.
    const QString deep = folder.filePath(QStringLiteral("no/such/Export"));
    host.settings.insert(QStringLiteral("ExportAutoLineDir"), deep);
    // Cleared so that the single message counted below belongs to this run.
    host.logged.clear();
    const AutoLineResult r = exportFiles();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.written.isEmpty());
    ASSERT_EQ(host.withCode(0).size(), 1);
    EXPECT_TRUE(host.withCode(0)[0].startsWith(QStringLiteral("Error ExportAutoLineFiles - ")));
    EXPECT_TRUE(host.withCode(0)[0].contains(QDir::toNativeSeparators(deep)));
    // Not even the topmost missing folder may be created on the way to the failure.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("no"))));

    // A default folder under the program folder, in the system's separators.
    ASSERT_TRUE(QDir(exportDir).removeRecursively());
    // Without the setting the export falls back to its default, which is the same path as before.
    // The old folder was removed first, so the file found below must come from this run.
    host.settings.remove(QStringLiteral("ExportAutoLineDir"));
    ASSERT_TRUE(exportFiles().ok);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Export/materials/12(3,4).csv"))));
    // The default is also stored back as the setting, not just used for this run.
    EXPECT_EQ(host.settings.value(QStringLiteral("ExportAutoLineDir")).toString(),
              QDir::toNativeSeparators(folder.filePath(QStringLiteral("Export"))));
}

TEST_F(AutoLine, AFailingWriteLeavesThatFileAndIsLogged)
{
    profile();
    add("Report8", {{"s0", "GA"}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 1}});
    add("Report14", {{"s0", "MA"}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 1}});
    // A complete set of files must exist first; the later checks compare against these bytes.
    ASSERT_TRUE(exportFiles().ok);
    const QByteArray oldMaterials = bytes(file("materials"));
    const QByteArray oldMosquitos = bytes(file("mosquitos"));
    // The quantities change in all three kinds, so a file that was rewritten after all would no
    // longer match its saved bytes.
    db->execute(QStringLiteral("UPDATE Report1 SET a5 = 9"));
    db->execute(QStringLiteral("UPDATE Report14 SET a3 = 9"));
    db->execute(QStringLiteral("UPDATE Report8 SET a3 = 9"));

    const struct {
        const char* name;
        QString s1;  // a name of the materials file
    } cases[] = {
        {"a character the code page lacks", QStringLiteral("Glas \u00DF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("UPDATE Report1 SET s1 = ?"), {c.s1});
        host.logged.clear();
        const AutoLineResult r = exportFiles();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.written, QStringList{file("glazing")}) << "glazing goes before materials";
        // The old file is whole, not cut short, so a character that cannot be encoded must stop
        // the write before the existing file is touched.
        EXPECT_EQ(bytes(file("materials")), oldMaterials);
        EXPECT_EQ(bytes(file("mosquitos")), oldMosquitos) << "the run ends at the failing file";
        ASSERT_EQ(host.withCode(0).size(), 1);
        // The message gives the character by its code point, which is how it can be found in the
        // data.
        EXPECT_TRUE(host.withCode(0)[0].contains(QStringLiteral("U+00DF")));
    }
    // A folder where the file should be.
    db->execute(QStringLiteral("UPDATE Report1 SET s1 = 'ok'"));
    // The file has to go first, because a folder cannot be created under a name a file already
    // holds.
    QFile::remove(file("glazing"));
    QDir().mkpath(file("glazing"));
    host.logged.clear();
    const AutoLineResult r = exportFiles();
    EXPECT_FALSE(r.ok);
    // Glazing is the first kind written, so its failure leaves the list empty. Materials keeps its
    // old bytes although its own data could now be written.
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_EQ(bytes(file("materials")), oldMaterials);
    ASSERT_EQ(host.withCode(0).size(), 1);
    EXPECT_TRUE(host.withCode(0)[0].contains(QStringLiteral("12(3,4).csv"))) << host.withCode(0)[0].toStdString();
}

// Each way the files cannot be written says what is in the way and what to
// change; the kinds not reached keep their earlier files.
TEST_F(AutoLine, AFailureNamesWhatIsInTheWayAndLeavesTheFilesOfTheKindsNotReached)
{
    profile();
    add("Report8", {{"s0", "GA"}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 1}});
    add("Report14", {{"s0", "MA"}, {"s2", "pcs"}, {"s13", "1"}, {"a3", 1}});
    const QString plainFile = folder.filePath(QStringLiteral("a file.txt"));
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    f.close();
    const QString taken = exportDir + QStringLiteral("/materials");
    // arrange puts one obstacle in the way and undo takes it out again, so the next case starts
    // from a working export.
    struct Case {
        const char* name;
        std::function<void()> arrange, undo;
        QStringList named;    // in the error line
        bool glazingWritten;  // glazing goes before materials
    };
    // Where the obstacle is met decides whether glazing is written. A taken subfolder shows only
    // when materials is reached, after glazing. A bad export folder stops everything, and so does
    // the failing query: Report10 feeds materials, yet glazing is not written either, so its rows
    // are read before the writing starts.
    const Case cases[] = {
        {"the export folder is a file",
         [&] { host.settings.insert(QStringLiteral("ExportAutoLineDir"), plainFile); },
         [&] { host.settings.insert(QStringLiteral("ExportAutoLineDir"), exportDir); },
         {QDir::toNativeSeparators(plainFile), QStringLiteral("a file, not a folder"),
          QStringLiteral("\"ExportAutoLineDir\"")},
         false},
        {"a subfolder's name is taken by a file",
         [&] {
             QDir(taken).removeRecursively();
             QFile file(taken);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         [&] { QFile::remove(taken); },
         {QDir::toNativeSeparators(taken), QStringLiteral("move or rename that file")},
         true},
        {"a query fails",
         [&] { db->execute(QStringLiteral("ALTER TABLE Report10 RENAME TO Report10_aside")); },
         [&] { db->execute(QStringLiteral("ALTER TABLE Report10_aside RENAME TO Report10")); },
         {QStringLiteral("Report10")},
         false},
    };
    // Counts up to 3, 4 and 5 over the cases, so the stored quantity always differs from the one
    // in the files just exported.
    int quantity = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings all files up to date with the rows and also restores the materials subfolder that
        // the second case deletes.
        ASSERT_TRUE(exportFiles().ok);
        const QByteArray oldGlazing = bytes(file("glazing"));
        const QByteArray oldMosquitos = bytes(file("mosquitos"));
        db->execute(QStringLiteral("UPDATE Report8 SET a3 = ?"), {++quantity});
        db->execute(QStringLiteral("UPDATE Report14 SET a3 = ?"), {quantity});
        // An assertion inside a lambda leaves only the lambda, so this wrapper is needed to end
        // the test when the obstacle could not be set up.
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        host.logged.clear();
        const AutoLineResult r = exportFiles();
        // Undone before the checks, so a failed assertion cannot leave the obstacle in place.
        c.undo();
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(host.withCode(0).size(), 1);
        const QString line = host.withCode(0)[0];
        EXPECT_TRUE(line.startsWith(QStringLiteral("Error ExportAutoLineFiles - "))) << line.toStdString();
        for (const QString& n : c.named)
            EXPECT_TRUE(line.contains(n)) << n.toStdString() << " in " << line.toStdString();
        EXPECT_EQ(r.written, c.glazingWritten ? QStringList{file("glazing")} : QStringList());
        // When glazing is written its new quantity changes the bytes, so the old ones are compared
        // only where it was not reached.
        if (!c.glazingWritten)
            EXPECT_EQ(bytes(file("glazing")), oldGlazing);
        EXPECT_EQ(bytes(file("mosquitos")), oldMosquitos) << "the run ends at the failure";
    }
}

}  // namespace sheets_test

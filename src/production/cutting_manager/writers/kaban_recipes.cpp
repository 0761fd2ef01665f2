/*
 * Turns a plan into either a set of numbered recipe files or one semicolon-separated cut list. For
 * the recipes each piece becomes a block of 60 item lines, ten blocks fill a recipe, and texts
 * travel as numbers that hold two bytes each. All recipes are built and encoded in memory before
 * the recipe folder is changed, then written as one set together with the removal of leftovers
 * from an earlier run. The cut list parses pieces the same way but is saved through the shared
 * dialog run.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "production/cutting_manager/cutting_manager_host.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vx::production {

namespace {

// A recipe holds 600 / 60 = 10 pieces. The item count must stay an exact multiple of the block
// size, because a recipe is closed when the count equals 600; a size that steps over it would
// never close one.
constexpr int kRecipeItems = 600;
constexpr int kBlockItems = 60;

// The comment that follows the profile code: after the code's ")" (the
// colour's first occurrence can lie inside the id), at most 20 characters.
QString kabanComment(const QString& profile)
{
    const int close = profile.indexOf(u')');
    if (close >= 0)
        return profile.mid(close + 1).left(20);
    // Without a ")" the comment starts at the first blank and keeps it: "ABC frame" gives "
    // frame". A text with neither has no comment.
    const int blank = profile.indexOf(u' ');
    return blank < 0 ? QString() : profile.mid(blank).left(20);
}

// The recipe number as the saw shows it: at least three digits (007, 250, 1000).
QString recipeNumberText(qint64 number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString recipeFileName(qint64 number)
{
    return QStringLiteral("RECIP") + recipeNumberText(number) + QStringLiteral(".CSV");
}

// A name this writer gives a recipe, and no other file of the folder.
bool isRecipeFileName(const QString& name)
{
    static const QRegularExpression recipe(QStringLiteral("^RECIP([0-9]{3,9})\\.CSV$"));
    const QRegularExpressionMatch m = recipe.match(name);
    if (!m.hasMatch())
        return false;
    // At most nine digits reach this conversion, so it cannot overflow. Building the name again
    // from the number rejects other spellings: "RECIP0007.CSV" reads as 7, which would be
    // "RECIP007.CSV", so that file is not counted as a recipe and is never removed as stale.
    const qint64 number = m.captured(1).toLongLong();
    return number >= 1 && recipeFileName(number) == name;
}

// ParN counts words from 1, and word k covers the bytes at 2k-2 and 2k-1. For the bytes of "ABC",
// word 1 is 65 + 256 x 66 = 16961, word 2 is 67 because its second byte is absent, and word 3 is
// 0.
qint64 wordOf(int ParN, const QByteArray& b)
{
    if (ParN < 1)
        return 0;
    const qsizetype first = 2 * qsizetype(ParN) - 2;
    if (first >= b.size())
        return 0;
    // The cast to quint8 keeps bytes above 127 positive; a plain char may be signed and would make
    // the word wrong.
    const int lo = quint8(b[first]);
    const int hi = first + 1 < b.size() ? quint8(b[first + 1]) : 0;
    return lo + 256 * qint64(hi);
}

// Item lines (",value" and CR LF) appended to one text.
struct KabanBlock {
    QString& out;
    QString codePage;
    int count = 0;
    void value(const QString& v)
    {
        out += u',';
        out += v;
        out += QLatin1String("\r\n");
        ++count;
    }
    void number(qint64 v) { value(QString::number(v)); }
    // Writes exactly n item lines whatever the text's length: a short text is filled up with 0
    // words, a long one loses what lies past 2 x n bytes. This keeps the items after it at their
    // positions.
    void words(const QString& text, int n)
    {
        const QByteArray b = vx::files::legacyCharCodes(text, codePage);
        for (int k = 1; k <= n; ++k)
            number(wordOf(k, b));
    }
    void zeros(int n)
    {
        for (int k = 0; k < n; ++k)
            value(QStringLiteral("0"));
    }
};

}  // namespace

double String2digits(int ParN, const QString& String_var, const QString& codePage)
{
    // A word is at most 65535, so the double holds it exactly.
    return double(wordOf(ParN, vx::files::legacyCharCodes(String_var, codePage)));
}

std::optional<QStringList> kabanRecipes(const PlanBars& plan, const vx::common::PieceTextOptions& options,
                                        const QDateTime& now, const QString& codePage, QString* error)
{
    QStringList recipes;
    qint64 number = 1;
    QString items;  // the item lines of the recipe being built
    int itemCount = 0;
    // Closes the current recipe: puts the header before the collected items, pads them with zero
    // items to 600, then resets the items and moves to the next number. Called with nothing
    // collected, it yields a recipe of 600 zeros. The group number is padded to three digits, the
    // number in the group name is not.
    auto write = [&] {
        const QString three = recipeNumberText(number);
        QString r = QLatin1String(":DATE,") + now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                    QLatin1String("\r\n:GROUP No.,") + three + QLatin1String("\r\n:GROUP NAME,OTO_KES") +
                    QString::number(number) + QLatin1String("\r\n:DEVICE,600 \r\nITEM NAME,VALUE\r\n");
        r.reserve(r.size() + items.size() + 6 * (kRecipeItems - itemCount) + 2);
        r += items;
        for (; itemCount < kRecipeItems; ++itemCount)
            r += QLatin1String(",0\r\n");
        r += QLatin1String("\r\n");
        recipes << r;
        items.clear();
        itemCount = 0;
        ++number;
    };
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = bar.field(1);
        const QString comment = kabanComment(profile);
        const QString barLength = plainNumber(vx::common::ValNum(bar.field(2)));
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            const QString where = pieceWhere(plan, bar, i + 1);
            struct Fit {
                const char* field;
                QString value;
                int width;
            };
            // These four identify the piece, so an overlong one refuses the whole plan instead of
            // being cut by words() below. The widths are twice the word counts used there: 10
            // characters for 5 words, 8 for 4, 12 for 6.
            for (const Fit& f : {Fit{"ProfId", p.ProfId, 10}, Fit{"OffNo", QString::number(p.OffNo), 8},
                                 Fit{"EleId", QString::number(p.EleId), 8}, Fit{"colour", p.Color, 12}}) {
                if (f.value.size() > f.width) {
                    if (error)
                        *error = misfitText(where, QLatin1String(f.field), f.value, f.width);
                    return std::nullopt;
                }
            }
            KabanBlock b{items, codePage};
            // Lengths go out times ten, so 1200 becomes 12000. Widening to qint64 comes first so
            // that the product cannot overflow an int.
            b.number(qint64(p.PrLen) * 10);
            b.number(p.A1);
            b.number(p.A2);
            b.number(1);
            b.number(qint64(p.BrotherSize) * 10);
            b.number(0);
            b.number(60);
            b.zeros(4);
            b.words(p.ProfId, 5);
            // Names and labels are the operator's reading aid: cut to their words.
            b.words(comment, 6);
            b.value(barLength);
            b.number(0);
            b.words(p.OfferName, 6);
            b.zeros(3);
            b.words(QString::number(p.OffNo), 4);
            b.words(QString::number(p.EleId), 4);
            b.words(p.Position, 5);
            b.words(p.Lable, 6);
            b.number(p.Car);
            b.number(0);
            b.words(p.Color, 6);
            // Item lines carry no name, so a value is known by its place alone. One line more or
            // less in the block would shift everything after it, in this piece and in the
            // following ones.
            Q_ASSERT(b.count == kBlockItems);
            itemCount += b.count;
            if (itemCount == kRecipeItems)
                write();
        }
    }
    // The last recipe, padded (ten empty blocks when the pieces filled the
    // previous one), then up to five empty ones below 251.
    write();
    // The limit is fixed before the loop moves number on. With 23 pieces, recipes 1 and 2 are full
    // and 3 holds three pieces; number is then 4, the limit 9, and 4 to 8 are written empty. If
    // the last recipe with pieces is 248, just 249 and 250 follow.
    const qint64 limit = number + 5;
    while (number < limit && number < 251)
        write();
    return recipes;
}

std::optional<QString> kabanCutList(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error)
{
    QString text;
    auto line = [&text](const QStringList& fields) { text += fields.join(u';') + QLatin1String(";\r\n"); };
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = bar.field(1);
        const QString comment = kabanComment(profile);
        const QString barLength = plainNumber(vx::common::ValNum(bar.field(2)));
        const qint64 rest = qint64(vx::vb::Round(vx::common::ValNum(bar.field(3))));
        const QString z = QStringLiteral("0");
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            // Lengths are written as they are here, not times ten as in the recipes. The stock
            // line below must keep the same 28 columns as this one.
            line({p.ProfId, {}, comment, QStringLiteral("60"), z, barLength, z, QString::number(p.OffNo),
                  QString::number(p.ModNo), QString::number(p.PrLen), QString::number(p.BrotherSize), QStringLiteral("1"),
                  QString::number(p.A1), QString::number(p.A2), {}, z, z, z, {}, QString::number(p.Car),
                  QString::number(p.Cell), p.Lable, {}, p.Color, {}, {}, z, z});
        }
        // The remnant takes the piece's place in the columns: its length stands in column 10,
        // "stock" in the label column 22, and the last column is 1 instead of 0. A rest that
        // rounds to 0 gets no line.
        if (rest >= 1)
            line({vx::common::Extract_ID(vx::common::planEntryCode(profile)), {}, comment, QStringLiteral("60"), z, barLength, z, z, z,
                  QString::number(rest), {}, QStringLiteral("1"), z, z, {}, z, z, z, {}, {}, {}, QStringLiteral("stock"), {},
                  {}, {}, {}, z, QStringLiteral("1")});
    }
    return text;
}

JobStatus Print_Kaban_Mitsubishi2Kabancut(CuttingManagerHost& host, const QString& FileLoaded,
                                          const vx::common::PieceTextOptions& options)
{
    // Asking for six fields guarantees the profile, bar length and rest read above. Failures are
    // logged under the same writer name as those of the recipe writer.
    return runJobWriter(host,
                        JobSave{QStringLiteral("Print_Kaban_Mitsubishi"), FileLoaded, QStringLiteral("csv"), true, {}}, 6,
                        [&](const PlanBars& plan, QString* error) { return kabanCutList(plan, options, error); });
}

JobStatus Print_Kaban_Mitsubishi(CuttingManagerHost& host, const QString& FileLoaded,
                                 const vx::common::PieceTextOptions& options)
{
    const QString writer = QStringLiteral("Print_Kaban_Mitsubishi");
    const QString plans = host.GetStatusSetting(QStringLiteral("Optimizations Path"),
                                                QDir(host.programFolder()).filePath(QStringLiteral("Optimizations")))
                              .toString();
    const QString folder = QDir(plans).filePath(QStringLiteral("Receteler"));
    // The folder is not created here; when it is missing the run ends before the plan is read.
    if (!QFileInfo(folder).isDir()) {
        logJobError(host, writer, QStringLiteral("the recipe folder %1 is missing").arg(QDir::toNativeSeparators(folder)));
        return JobStatus::Failed;
    }
    QString error;
    const auto plan = readPlanBars(FileLoaded, host.codePage(), 6, &error);
    // Both steps fill the same error text, so the one log line below serves whichever failed. The
    // time is taken once, which gives all recipes of a run the same date line.
    const auto recipes = plan ? kabanRecipes(*plan, options, host.now(), host.codePage(), &error) : std::nullopt;
    if (!recipes) {
        logJobError(host, writer, error);
        return JobStatus::Failed;
    }
    // The recipes are one job: a saw must never find some of this run's
    // beside an earlier run's, nor an earlier run's higher numbers after it.
    const QDir dir(folder);
    std::vector<MachineFile> files;
    QStringList names;
    for (int k = 0; k < recipes->size(); ++k) {
        // encodeJobText logs its own failure, so nothing is logged here. The file name uses k + 1
        // because the recipes come in number order from 1, matching the number inside each text.
        auto bytes = encodeJobText(host, writer, recipes->at(k));
        if (!bytes)
            return JobStatus::Failed;
        names << recipeFileName(k + 1);
        files.push_back({dir.filePath(names.last()), std::move(*bytes)});
    }
    // An earlier run's recipes that this one does not write go with the
    // set; a set a killed run left is completed first, so none hides.
    if (!finishMachineFileSets(folder, &error)) {
        logJobError(host, writer, error);
        return JobStatus::Failed;
    }
    std::vector<QString> stale;
    // If an earlier run wrote eight recipes and this one writes seven, RECIP008.CSV is collected
    // here. Other files in the folder are left alone.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (isRecipeFileName(name) && !names.contains(name))
            stale.push_back(dir.filePath(name));
    if (!writeMachineFiles(files, &error, stale)) {
        logJobError(host, writer, error);
        return JobStatus::Failed;
    }
    return JobStatus::Written;
}

}  // namespace vx::production

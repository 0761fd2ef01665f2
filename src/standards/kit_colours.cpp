/*
 * Rewrites the IF, ELSE and ENDIF lines of stored accessory texts and writes the changed texts
 * back to the catalogue. uniformKitText works on one text alone: it goes through the lines with a
 * stack of open blocks, and what an IF line pushes decides how a later ELSE is written. runKits
 * selects the texts, gathers the changes and then updates them, but opens no transaction itself.
 * Both entry points do that around it and turn a std::exception into a logged failure; the upgrade
 * step also checks and writes its mark.
 */
#include "standards/kit_colours.h"
#include "standards/line_ends.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <vector>

namespace vx::standards {

using common::trimBlanks;

KitColourWords KitColourWords::forLanguage(int16_t langIndex)
{
    if (langIndex == 1)
        return {QStringLiteral("\u0446\u0432\u0435\u0442\u0435\u043d"), QStringLiteral("\u041d\u0415")};
    return {QStringLiteral("colored"), QStringLiteral("NOT")};
}

namespace {

bool isWhite(const QString& word)
{
    const QString u = word.toUpper();
    return u == QLatin1String("WHITE") || u == QStringLiteral("\u0411\u042f\u041b");
}

// The comparison is case-sensitive, so upper must already be in upper case. The word has to end
// where the match ends: "IF(" and "IF COLOR" count as IF, "IFS" and "IF_A" do not.
bool startsWord(const QString& upper, const char* word)
{
    const QLatin1String w(word);
    if (!upper.startsWith(w))
        return false;
    if (upper.size() == w.size())
        return true;
    const QChar next = upper.at(w.size());
    return !next.isLetterOrNumber() && next != QLatin1Char('_');
}

struct Block {
    // Set when the IF line contains COLOR. Other IF lines are pushed as well, with false here, so
    // that their ELSE and ENDIF are not taken for those of a colour block around them.
    bool colour = false;
    bool elseDone = false;
    QString replacement;
};

}  // namespace

QString uniformKitText(const QString& text, const KitColourWords& words, QStringList* notices)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(kCrLf);
    // A closing CR LF makes split return an empty last piece; left in, it would add one more empty
    // line on each run.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    std::vector<Block> blocks;
    QString out;
    for (const QString& raw : lines) {
        const QString line = trimBlanks(raw);
        const QString upper = line.toUpper();
        if (startsWord(upper, "IF")) {
            Block b;
            const qsizetype at = line.indexOf(QLatin1String("COLOR"), 0, Qt::CaseInsensitive);
            QString written = line;
            if (at >= 0) {
                b.colour = true;
                const QString rest = trimBlanks(line.mid(at + 5));
                // For "IF COLOR = RED" at is 3, rest is "= RED" and word becomes "RED".
                QString word = rest.startsWith(QLatin1Char('=')) ? trimBlanks(rest.mid(1)) : trimBlanks(rest.mid(2));
                if (!word.isEmpty() && isWhite(word)) {
                    // The outer trim drops the blank that removal leaves, so "IF COLOR = WHITE"
                    // becomes "IF COLOR =". With the blank kept, the next run would trim it and
                    // see a changed text.
                    written = trimBlanks(QString(line).remove(word));
                    if (notices)
                        notices->append(word + QStringLiteral(" REPLACED WITH ") + QStringLiteral(" NOTHING "));
                    word.clear();
                }
                // With the English words, an empty colour gives "colored" and RED gives "NOTRED",
                // joined without a blank.
                b.replacement = word.isEmpty() ? words.coloured : words.notWord + word;
                // A condition this run writes for a replaced ELSE: its block
                // already is the ELSE branch, so a further ELSE in it stays,
                // as it does in the run that wrote it.
                b.elseDone = word.compare(words.coloured, Qt::CaseInsensitive) == 0 ||
                             (word.size() > words.notWord.size() &&
                              word.startsWith(words.notWord, Qt::CaseInsensitive));
            }
            blocks.push_back(b);
            out += written + kCrLf;
        } else if (startsWord(upper, "ELSE") && !blocks.empty() && blocks.back().colour && !blocks.back().elseDone) {
            const QString cond = QStringLiteral("if color = ") + blocks.back().replacement;
            // The inserted endif closes the first block and the text's own ENDIF then closes the
            // new one. The lines IF COLOR = RED, A, ELSE, B, ENDIF come out as IF COLOR = RED, A,
            // endif, if color = NOTRED, B, ENDIF.
            out += QStringLiteral("endif") + kCrLf + cond + kCrLf;
            // One block was closed and one opened, so the top entry is replaced and the depth
            // stays the same.
            blocks.back() = Block{true, true, words.notWord + blocks.back().replacement};
            if (notices)
                notices->append(kCrLf + QStringLiteral("else") + kCrLf + QStringLiteral(" REPLACED WITH  ") + kCrLf +
                                QStringLiteral("endif") + kCrLf + cond);
        } else {
            if (startsWord(upper, "ENDIF") && !blocks.empty())
                blocks.pop_back();
            out += line + kCrLf;
        }
    }
    return out;
}

namespace {

void runKits(db::Database& catalog, const KitColourWords& words, bool silent, const model::LogSink& log,
             KitColourRun& run)
{
    struct Change {
        qint64 rowid;
        QString text;
        QStringList notices;
    };
    // Changes are gathered first and written after the reading loops, so no update runs while a
    // recordset on Kit_types is being walked.
    std::vector<Change> changes;
    auto kits = catalog.openRecordset(QStringLiteral("SELECT Kit_Name, Variables FROM Kits"),
                                      db::RecordsetType::Snapshot);
    for (; !kits->eof(); kits->moveNext()) {
        const QString flagText = common::VarGet(QStringLiteral("Use_price_flag"), kits->value(1).toString());
        // A blank flag counts as 1, so such a kit is skipped.
        const double flag = trimBlanks(flagText).isEmpty() ? 1 : common::ValNum(QVariant(flagText));
        if (flag != 0)
            continue;
        auto cells = catalog.openRecordset(QStringLiteral("SELECT rowid, accessories FROM Kit_types WHERE Kit_name = ?"),
                                           db::RecordsetType::Snapshot, {kits->value(0)});
        for (; !cells->eof(); cells->moveNext()) {
            const QString before = cells->value(1).toString();
            Change ch{cells->value(0).toLongLong(), QString(), {}};
            ch.text = uniformKitText(before, words, &ch.notices);
            // A text can differ without any notice, for instance when it just lacked its last CR
            // LF; it is still written and counted.
            if (ch.text != before)
                changes.push_back(std::move(ch));
        }
    }
    for (const Change& ch : changes) {
        catalog.execute(QStringLiteral("UPDATE Kit_types SET accessories = ? WHERE rowid = ?"), {ch.text, ch.rowid});
        ++run.changedTexts;
        if (!silent && log)
            for (const QString& n : ch.notices)
                log(model::LogLine{n, QString(), 6000, false});
    }
}

void logFailure(const model::LogSink& log, const std::exception& e)
{
    if (log)
        log(model::LogLine{QStringLiteral("Error Uniform_if_color_in_hardware ") + QString::fromStdString(e.what()),
                           QString(), 0, true});
}

}  // namespace

KitColourRun Uniform_if_color_in_hardware(db::Database& catalog, const KitColourWords& words, bool silent,
                                          const model::LogSink& log)
{
    KitColourRun run;
    try {
        auto tx = catalog.transaction();
        runKits(catalog, words, silent, log, run);
        tx.commit();
    } catch (const std::exception& e) {
        logFailure(log, e);
        // run may already count updates made before the failure, so a fresh zero is returned
        // instead.
        return {0, false};
    }
    return run;
}

bool Uniform_if_color_upgrade(db::Database& catalog, const KitColourWords& words, bool silent,
                              const model::LogSink& log)
{
    try {
        const QVariant done = catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM propertis WHERE id = ?"),
                                             {kUniformKitColoursMark});
        if (done.toInt() > 0)
            return true;
        KitColourRun run;
        auto tx = catalog.transaction();
        runKits(catalog, words, silent, log, run);
        // The mark shares the transaction with the texts: if anything fails before the commit,
        // neither is kept and the next call tries again.
        catalog.execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (?, ?)"),
                        {kUniformKitColoursMark, QStringLiteral("Uniform kit colour conditions")});
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(log, e);
        return false;
    }
}

}  // namespace vx::standards

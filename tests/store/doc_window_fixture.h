/*
 * Runs the goods-in and goods-out window models against one store, one picker and one recording
 * host, so a test can see what one window does to the other. Each model is created on first
 * request and then kept, so documents meant to be there on opening must be added before that.
 * Helpers then feed it the same key and change handlers a user's input would reach, and the test
 * reads back cells, store and host.
 */
#pragma once
// Both document windows' models over a store of their own, with a host
// that records what the windows log and show. Texts read as "[n]".

#include "store_fixture.h"

#include "platform/vb/vb_number.h"
#include "store/documents/stock_select_model.h"
#include "store/documents/store_doc_window_model.h"

#include <QHash>
#include <functional>
#include <memory>

namespace vx::store::test {

struct LoggedLine {
    QString text;
    int code = 0;
    bool operator==(const LoggedLine&) const = default;
};

// Lets a failed comparison print readably, code first, as in "0:[22]".
inline std::ostream& operator<<(std::ostream& os, const LoggedLine& l)
{
    return os << l.code << ':' << l.text.toStdString();
}

// One object stands behind both interfaces, so lines from the windows and the picker land in one
// log, in order.
class FakeDocHost : public StoreDocHost, public StockSelectHost {
public:
    void LogMessage(const QString& text, int code) override { log.append({text, code}); }
    void LogMessage(const QString& text) override { log.append({text, 0}); }
    // The texts that name values hold their places.
    QString languageText(int n) override
    {
        // Numbers 48 to 50 carry places for an item and two values: 49 reads "[49 %1 %2 %3]" and
        // may be logged as "[49 A 2.0004 2]".
        const bool namesValues = n == 48 || n == 49 || n == 50;
        return QStringLiteral("[") + QString::number(n) + (namesValues ? QStringLiteral(" %1 %2 %3]") : QStringLiteral("]"));
    }
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override { return settings.value(key, def); }
    void SaveStatusSetting(const QString& key, const QVariant& value) override { settings.insert(key, value); }
    bool askYesNo(const QString& text) override
    {
        questions.append(text);
        // Runs while the window still waits for its answer; answerYes is read afterwards, so the
        // hook may change it.
        if (onQuestion)
            onQuestion();
        return answerYes;
    }
    void showMessage(const QString& text) override { messages.append(text); }
    QDate today() override { return QDate(2017, 3, 5); }
    void showPicker() override { ++pickerShown; }
    void printDocument(int32_t number, const QString& comment) override { printed.append(number); }

    QList<LoggedLine> log;
    QStringList questions;
    QStringList messages;
    QList<int32_t> printed;
    QHash<QString, QVariant> settings;
    bool answerYes = true;
    std::function<void()> onQuestion;
    int pickerShown = 0;
};

class DocWindowFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Pinned so that "2.5" reads alike on any machine; a test may override it again.
        vx::vb::setDecimalSeparatorOverride(u'.');
    }
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }

    StockSelectModel& picker()
    {
        if (!m_picker)
            m_picker = std::make_unique<StockSelectModel>(*db, host);
        return *m_picker;
    }
    StoreDocWindowModel& window(DocKind kind, StoreDocRights rights = {})
    {
        // A reference to the slot, so the creation below fills the member. Rights count only in
        // the call that creates the window.
        auto& w = kind == DocKind::In ? m_in : m_out;
        if (!w) {
            w = std::make_unique<StoreDocWindowModel>(
                kind == DocKind::In ? StoreDocTwin::goodsIn() : StoreDocTwin::goodsOut(), *db, host, picker(), rights);
            w->Form_Load();
        }
        return *w;
    }
    // Picks an item into the current line's item cell, as the picker's confirmation does.
    void pick(StoreDocWindowModel& w, const QString& nom_N, const QString& remnant = QString())
    {
        // The choice is taken only while column 0 is current.
        w.setCurrentCell(w.currentRow(), 0);
        w.ShowSelectForm(nom_N);
        if (remnant.isEmpty())
            picker().Form_KeyPress(13);
        else
            picker().chooseRemnant(remnant);
    }
    void type(StoreDocWindowModel& w, const QString& text)
    {
        // With "1.5" and no editor open, "1" goes to the grid as a key; once that opens the
        // editor, "1." and "1.5" follow as whole texts.
        QString sofar;
        for (QChar c : text) {
            sofar += c;
            if (!w.editorOpen())
                w.Doc_List_Grid_KeyPress(c.unicode());
            else
                w.DBNomen1_Change(sofar);
        }
    }
    QStringList row(StoreDocWindowModel& w, int r)
    {
        QStringList out;
        for (int c = 0; c < kGridColumns; ++c)
            out << w.cell(r, c);
        return out;
    }

    // Declared before the models that refer to it, so it is destroyed after them; likewise the
    // picker outlives both windows.
    FakeDocHost host;
    std::unique_ptr<StockSelectModel> m_picker;
    std::unique_ptr<StoreDocWindowModel> m_in;
    std::unique_ptr<StoreDocWindowModel> m_out;
};

}  // namespace vx::store::test

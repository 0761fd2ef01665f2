#pragma once
// The state the progress window shows: the database, the record being
// converted, the table step. A headless run gives a callback instead of a
// window; the window (Form1) only shows this model.

#include <QString>
#include <functional>

namespace vx::converter {

class ConvertProgress {
public:
    struct State {
        bool shown = false;
        QString database;  // LDatabase
        QString record;    // ShowRecord
        int maximum = 0, minimum = 0, value = 0;  // ProgressBar1
    };
    using Listener = std::function<void(const State&)>;

    void setListener(Listener listener) { m_listener = std::move(listener); }
    const State& state() const { return m_state; }

    void show(const QString& database);
    void hide();
    void setRecord(const QString& text);
    void setRange(int minimum, int maximum, int value);
    void setValue(int value);

private:
    void changed();
    State m_state;
    Listener m_listener;
};

}  // namespace vx::converter

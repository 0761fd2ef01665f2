/*
 * Keeps one progress state and hands it whole to the listener after each change; with no listener
 * set the state is still kept for state() to return.
 */
#include "converter/convert_progress.h"

namespace vx::converter {

void ConvertProgress::show(const QString& database)
{
    // A fresh State also clears the record text and the bar of the run before.
    m_state = State{};
    m_state.shown = true;
    m_state.database = database;
    changed();
}

void ConvertProgress::hide()
{
    m_state.shown = false;
    changed();
}

void ConvertProgress::setRecord(const QString& text)
{
    m_state.record = text;
    changed();
}

void ConvertProgress::setRange(int minimum, int maximum, int value)
{
    m_state.minimum = minimum;
    m_state.maximum = maximum;
    m_state.value = value;
    changed();
}

void ConvertProgress::setValue(int value)
{
    m_state.value = value;
    changed();
}

void ConvertProgress::changed()
{
    if (m_listener)
        m_listener(m_state);
}

}  // namespace vx::converter

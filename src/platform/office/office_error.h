#pragma once
// The one exception type of the office-output layer: a file that is not a
// workbook, a missing sheet, an output file that cannot be written.

#include <QString>
#include <stdexcept>

namespace vx::office {

class OfficeError : public std::runtime_error {
public:
    // noRoom: the system said the disk had no room left for the file.
    explicit OfficeError(const QString& text, bool noRoom = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_noRoom(noRoom) {}
    // A file of another kind than a workbook, by its contents or its name.
    static OfficeError ofAnotherKind(const QString& text)
    {
        OfficeError e(text);
        e.m_anotherKind = true;
        return e;
    }
    QString text() const { return m_text; }
    bool noRoom() const { return m_noRoom; }
    bool anotherKind() const { return m_anotherKind; }
private:
    QString m_text;
    bool m_noRoom = false;
    bool m_anotherKind = false;
};

}  // namespace vx::office

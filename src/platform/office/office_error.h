#pragma once
// The one exception type of the office-output layer: a file that is not a
// workbook, a missing sheet, an output file that cannot be written.

#include <QString>
#include <stdexcept>

namespace vx::office {

class OfficeError : public std::runtime_error {
public:
    explicit OfficeError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }
private:
    QString m_text;
};

}  // namespace vx::office

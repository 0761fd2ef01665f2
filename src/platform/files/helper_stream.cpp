#include "platform/files/helper_stream.h"

#include <stdexcept>

namespace vx::files {

QByteArray HelperStream::raw(qint64 n)
{
    if (n < 0 || n > m_bytes.size() - m_pos)
        fail();
    const QByteArray b = m_bytes.mid(m_pos, qsizetype(n));
    m_pos += qsizetype(n);
    return b;
}

void HelperStream::skip(qint64 n)
{
    if (n < 0 || n > m_bytes.size() - m_pos)
        fail();
    m_pos += qsizetype(n);
}

void HelperStream::fail() const
{
    m_fail();
    // A failure that returned would let the caller read on past the end.
    throw std::logic_error("the failure of a helper stream returned");
}

void HelperStream::take(void* out, size_t n)
{
    if (qsizetype(n) > m_bytes.size() - m_pos)
        fail();
    std::memcpy(out, m_bytes.constData() + m_pos, n);
    m_pos += qsizetype(n);
}

}  // namespace vx::files

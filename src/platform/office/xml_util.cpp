#include "platform/office/xml_util.h"

#include "platform/office/office_error.h"

#include <sstream>

namespace vx::office::xml {

void parse(pugi::xml_document& doc, const QByteArray& data, const QString& what)
{
    pugi::xml_parse_result r = doc.load_buffer(data.constData(), size_t(data.size()),
                                               pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!r)
        throw OfficeError(QStringLiteral("%1 is damaged: %2").arg(what, QString::fromUtf8(r.description())));
}

namespace {
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};
}  // namespace

QByteArray serialize(const pugi::xml_document& doc)
{
    ByteWriter w;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

}  // namespace vx::office::xml

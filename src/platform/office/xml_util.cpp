/*
 * Cleans text for XML and moves pugixml documents to and from bytes. A new part is started with
 * beginPart, filled by the caller and turned into bytes by serialize; existing parts come in
 * through parse, which reports malformed input as OfficeError.
 */
#include "platform/office/xml_util.h"

#include "platform/office/office_error.h"

#include <sstream>

namespace vx::office::xml {

QString xmlSafe(const QString& text)
{
    // Takes an index rather than a character, because a surrogate is judged by its neighbour in
    // the original text.
    auto bad = [&](qsizetype i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20)
            return c != u'\t' && c != u'\n' && c != u'\r';
        if (c == 0xFFFE || c == 0xFFFF)
            return true;
        if (QChar::isHighSurrogate(c))
            return !(i + 1 < text.size() && text[i + 1].isLowSurrogate());
        if (QChar::isLowSurrogate(c))
            return !(i > 0 && text[i - 1].isHighSurrogate());
        return false;
    };
    qsizetype i = 0;
    while (i < text.size() && !bad(i))
        ++i;
    // Clean text is returned without building a copy. Otherwise the good start is taken over and
    // the rest filtered.
    if (i == text.size())
        return text;
    QString out = text.left(i);
    for (; i < text.size(); ++i)
        if (!bad(i))
            out += text[i];
    return out;
}

void parse(pugi::xml_document& doc, const QByteArray& data, const QString& what)
{
    // Whitespace-only text is kept when it is an element's sole content, while indentation between
    // elements is dropped.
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

pugi::xml_node beginPart(pugi::xml_document& doc, const char* rootName, bool standalone)
{
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    if (standalone)
        decl.append_attribute("standalone") = "yes";
    return doc.append_child(rootName);
}

QByteArray serialize(const pugi::xml_document& doc)
{
    ByteWriter w;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

}  // namespace vx::office::xml

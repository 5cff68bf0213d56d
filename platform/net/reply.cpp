#include "platform/net/reply.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace net {
namespace {

QString charsetOf(const QString& contentType) {
    static const QRegularExpression charset(R"(charset\s*=\s*"?([^";\s]+))",
                                            QRegularExpression::CaseInsensitiveOption);
    return charset.match(contentType).captured(1);
}

} // namespace

QString pageText(const Reply& reply) {
    const QString declared = charsetOf(reply.contentType);
    if (!declared.isEmpty()) {
        QStringDecoder decoder(declared.toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(reply.bytes);
    }
    // A byte-order mark or the page's own meta charset; anything else is read as UTF-8.
    QStringDecoder decoder(QStringConverter::encodingForHtml(reply.bytes).value_or(QStringConverter::Utf8));
    return decoder.decode(reply.bytes);
}

} // namespace net

/*
 * Turns "&"-marked captions into shown text and back. shownCaption drops a lone "&" and shows "&&"
 * as one "&". literalCaption doubles every "&", so shownCaption returns its original text.
 */
#include "platform/forms/caption.h"

namespace forms {

QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A lone "&" at the very end is dropped as well.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                shown += u'&';
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

QString literalCaption(const QString& text) {
    QString doubled = text;
    return doubled.replace(u'&', QStringLiteral("&&"));
}

} // namespace forms

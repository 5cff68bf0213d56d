/*
 * Maps each text attribute to the name callers know it by, and a name back to its attribute,
 * through one table kept in numbering order.
 */
#include "platform/tags/attributenames.h"

namespace tags {

namespace {

// Built once on first use; slot indexes it directly, so its entries must follow the enum's order.
const std::array<QString, attributeCount>& names() {
    static const std::array<QString, attributeCount> names = {
        "Title",       "Author",    "WM/AlbumTitle", "WM/Genre",     "WM/TrackNumber", "WM/Year",
        "Description", "Copyright", "WM/Lyrics",     "WM/EncodedBy", "WM/UserWebURL",  "WM/OriginalArtist",
        "WM/Composer",
    };
    return names;
}

} // namespace

const QString& attributeName(Attribute attribute) {
    return names()[slot(attribute)];
}

// Names compare exactly, case included.
std::optional<Attribute> attributeNamed(const QString& name) {
    for (Attribute attribute : allAttributes)
        if (attributeName(attribute) == name) return attribute;
    return std::nullopt;
}

} // namespace tags

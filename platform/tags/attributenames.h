#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace tags {

// The text attributes, in the order in which a file's attributes are numbered; the file's
// pictures follow them.
enum class Attribute {
    Title,
    Author,
    AlbumTitle,
    Genre,
    TrackNumber,
    Year,
    Description,
    Copyright,
    Lyrics,
    EncodedBy,
    UserWebURL,
    OriginalArtist,
    Composer,
};

inline constexpr std::size_t attributeCount = 13;

inline constexpr std::array<Attribute, attributeCount> allAttributes = {
    Attribute::Title,       Attribute::Author,    Attribute::AlbumTitle,  Attribute::Genre,
    Attribute::TrackNumber, Attribute::Year,      Attribute::Description, Attribute::Copyright,
    Attribute::Lyrics,      Attribute::EncodedBy, Attribute::UserWebURL,  Attribute::OriginalArtist,
    Attribute::Composer,
};

// The position of an attribute in tables that follow the numbering order.
constexpr std::size_t slot(Attribute attribute) {
    return static_cast<std::size_t>(attribute);
}

// The names under which callers know the attributes ("Title", "WM/AlbumTitle", ...).
const QString& attributeName(Attribute attribute);
std::optional<Attribute> attributeNamed(const QString& name);

inline const QString pictureAttribute = QStringLiteral("WM/Picture");

} // namespace tags

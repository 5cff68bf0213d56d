#pragma once

#include "platform/tags/tagpicture.h"

#include <taglib/flacpicture.h>
#include <taglib/tlist.h>

#include <memory>

// Picture blocks as FLAC files and Ogg comments hold them.
namespace tags::flacpictures {

QList<TagPicture> toTagPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures);
// A front-cover picture block.
std::unique_ptr<TagLib::FLAC::Picture> toFlacPicture(const TagPicture& picture);

} // namespace tags::flacpictures

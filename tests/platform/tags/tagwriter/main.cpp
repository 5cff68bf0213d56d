// Embeds a picture in an audio file through the tag component, as the tag editor does:
// the tests kill it midway. Usage: tagwriter <audio file> <picture file>.

#include "platform/tags/tagcomponent.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tagwriter <audio file> <picture file>\n");
        return 2;
    }
    tags::TagComponent component;
    const tags::ResultCode result = component.AddPicture(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QStringLiteral("Cover"));
    return result == tags::ResultCode::Success ? 0 : 1;
}

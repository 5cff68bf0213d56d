#pragma once

#include "platform/cd/encoder.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

using lame_t = struct lame_global_struct*;

namespace cd {

// How LAME encodes: a constant bit rate, or variable between `bitrate` (the least)
// and `vbrMax` at quality `vbrQuality` (0 best to 9).
struct Mp3Settings {
    int bitrate = 128;
    int vbrMax = 320;
    bool vbr = false;
    int vbrQuality = 4;
};

// MP3 through LAME, with the VBR header that lets players show the right length.
class Mp3Encoder : public Encoder {
public:
    // Opens `path` for writing; null with the reason in `error` on failure.
    static std::unique_ptr<Mp3Encoder> open(const QString& path, const Mp3Settings& settings, QString& error);

    bool write(const int16_t* samples, int frames) override;
    bool finish() override;

private:
    struct LameCloser {
        void operator()(lame_t lame) const;
    };
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    Mp3Encoder() = default;
    bool put(int bytes);

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<struct lame_global_struct, LameCloser> lame_;
    std::vector<unsigned char> buffer_;
};

} // namespace cd

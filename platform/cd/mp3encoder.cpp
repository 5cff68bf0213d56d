#include "platform/cd/mp3encoder.h"

#include <QFile>

#include <lame/lame.h>

#include <algorithm>

namespace cd {

void Mp3Encoder::LameCloser::operator()(lame_t lame) const {
    lame_close(lame);
}

std::unique_ptr<Mp3Encoder> Mp3Encoder::open(const QString& path, const Mp3Settings& settings,
                                             QString& error) {
    std::unique_ptr<Mp3Encoder> encoder(new Mp3Encoder);
    encoder->lame_.reset(lame_init());
    lame_t lame = encoder->lame_.get();
    if (!lame) {
        error = QStringLiteral("The MP3 encoder could not start.");
        return nullptr;
    }
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_brate(lame, settings.bitrate);
    if (settings.vbr) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_q(lame, std::clamp(settings.vbrQuality, 0, 9));
        lame_set_VBR_min_bitrate_kbps(lame, settings.bitrate);
        // A maximum below the least rate would leave LAME nothing to choose from.
        lame_set_VBR_max_bitrate_kbps(lame, std::max(settings.vbrMax, settings.bitrate));
    } else {
        lame_set_VBR(lame, vbr_off);
    }
    if (lame_init_params(lame) < 0) {
        error = QStringLiteral("The MP3 encoder does not accept these settings.");
        return nullptr;
    }
    encoder->file_.reset(std::fopen(QFile::encodeName(path).constData(), "w+b"));
    if (!encoder->file_) {
        error = QStringLiteral("The file %1 cannot be written.").arg(path);
        return nullptr;
    }
    return encoder;
}

bool Mp3Encoder::put(int bytes) {
    if (bytes < 0) return false;
    return std::fwrite(buffer_.data(), 1, static_cast<size_t>(bytes), file_.get()) ==
           static_cast<size_t>(bytes);
}

bool Mp3Encoder::write(const int16_t* samples, int frames) {
    // LAME's own bound for the worst case of one call.
    buffer_.resize(static_cast<size_t>(frames) * 5 / 4 + 7200);
    // LAME takes a non-const pointer but does not write through it.
    short* pcm = const_cast<short*>(samples);
    return put(lame_encode_buffer_interleaved(lame_.get(), pcm, frames, buffer_.data(),
                                              static_cast<int>(buffer_.size())));
}

bool Mp3Encoder::finish() {
    buffer_.resize(7200);
    if (!put(lame_encode_flush(lame_.get(), buffer_.data(), static_cast<int>(buffer_.size())))) return false;
    // Rewrites the first frame with the VBR header, now that the whole stream is known.
    lame_mp3_tags_fid(lame_.get(), file_.get());
    return std::fclose(file_.release()) == 0;
}

} // namespace cd

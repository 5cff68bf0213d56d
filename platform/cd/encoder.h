#pragma once

#include <cstdint>

namespace cd {

// Turns CD audio (44.1 kHz, 16-bit stereo, interleaved) into a compressed file.
class Encoder {
public:
    virtual ~Encoder() = default;

    // Encodes `frames` stereo frames; false when the encoder or the file failed.
    virtual bool write(const int16_t* samples, int frames) = 0;
    // Flushes what the encoder holds and closes the file; false on failure.
    virtual bool finish() = 0;

    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;
};

} // namespace cd

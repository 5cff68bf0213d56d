#pragma once

#include "platform/cd/encoder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace cd {

// One output format of the WMA encoder, named the way the format lists name them.
struct WmaFormat {
    int kbps = 128;
    int channels = 2;
    QString name() const;
};

// WMA through FFmpeg's wmav2 encoder, in an ASF file.
class WmaEncoder : public Encoder {
public:
    // The WMA codecs this machine can encode with, by name.
    static QStringList codecNames();
    // The formats codec `codec` (an index into codecNames) accepts here; empty for an
    // unknown codec.
    static QList<WmaFormat> formats(int codec);

    // Opens `path` for writing; null with the reason in `error` on failure.
    static std::unique_ptr<WmaEncoder> open(const QString& path, const WmaFormat& format, QString& error);

    bool write(const int16_t* samples, int frames) override;
    bool finish() override;

private:
    struct Releaser {
        void operator()(AVCodecContext* context) const;
        void operator()(AVFormatContext* context) const;
        void operator()(AVFrame* frame) const;
        void operator()(AVPacket* packet) const;
    };
    WmaEncoder() = default;
    bool sendFrame(int samples);
    bool drain();

    std::unique_ptr<AVFormatContext, Releaser> format_;
    std::unique_ptr<AVCodecContext, Releaser> codec_;
    std::unique_ptr<AVFrame, Releaser> frame_;
    std::unique_ptr<AVPacket, Releaser> packet_;
    int filled_ = 0;
    long long nextPts_ = 0;
};

} // namespace cd

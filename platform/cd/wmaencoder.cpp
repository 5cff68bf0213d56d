/*
 * Encodes CD audio to WMA through FFmpeg and writes it into an ASF file. open() builds the
 * container, the codec context, one reusable frame and one packet, and writes the header. write()
 * converts interleaved 16-bit stereo into the frame's planar float channels and hands each full
 * frame to sendFrame(), which passes it to the codec and drains the finished packets into the
 * file. finish() sends the partial last frame, flushes the codec and writes the trailer, so it
 * must come after the last write().
 */
#include "platform/cd/wmaencoder.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace cd {
namespace {

// Null when the FFmpeg build has no wmav2 encoder, which every caller checks.
const AVCodec* wmaCodec() {
    return avcodec_find_encoder(AV_CODEC_ID_WMAV2);
}

// Planar float at the CD's rate, one time-base tick per sample; kbps turns into bits per second
// and the channel count into FFmpeg's default layout for it.
void configure(AVCodecContext* context, const WmaFormat& format) {
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = Encoder::sampleRate;
    context->time_base = {1, Encoder::sampleRate};
    context->bit_rate = format.kbps * 1000LL;
    av_channel_layout_default(&context->ch_layout, format.channels);
}

// The CD's own sample rate only: offering others would need a resampler.
QList<WmaFormat> acceptedFormats() {
    // Each candidate is tried by opening a throwaway context; only the ones the codec accepts are
    // kept, in this order.
    const WmaFormat candidates[] = {{192, 2}, {160, 2}, {128, 2}, {96, 2}, {80, 2},
                                    {64, 2},  {48, 2},  {64, 1},  {48, 1}, {32, 1}};
    QList<WmaFormat> accepted;
    const AVCodec* codec = wmaCodec();
    if (!codec) return accepted;
    for (const WmaFormat& format : candidates) {
        AVCodecContext* context = avcodec_alloc_context3(codec);
        configure(context, format);
        if (avcodec_open2(context, codec, nullptr) == 0) accepted.append(format);
        avcodec_free_context(&context);
    }
    return accepted;
}

} // namespace

QString WmaFormat::name() const {
    return QStringLiteral("%1 kbps, 44 kHz, %2 (A/V) CBR").arg(kbps).arg(channels == 1 ? "mono" : "stereo");
}

void WmaEncoder::Releaser::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}
void WmaEncoder::Releaser::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}
void WmaEncoder::Releaser::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}
void WmaEncoder::Releaser::operator()(AVFormatContext* context) const {
    // The file is closed before the context is freed; avio_closep leaves pb null, so a file
    // already closed by finish() is not closed twice.
    avio_closep(&context->pb);
    avformat_free_context(context);
}

QStringList WmaEncoder::codecNames() {
    const AVCodec* codec = wmaCodec();
    if (!codec) return {};
    return {QString::fromUtf8(codec->long_name)};
}

QList<WmaFormat> WmaEncoder::formats(int codec) {
    // Probed once, on the first call, and reused afterwards.
    static const QList<WmaFormat> accepted = acceptedFormats();
    // Only index 0 exists, matching the single name codecNames() returns.
    if (codec != 0 || !wmaCodec()) return {};
    return accepted;
}

std::unique_ptr<WmaEncoder> WmaEncoder::open(const QString& path, const WmaFormat& format, QString& error) {
    const AVCodec* codec = wmaCodec();
    // Each resource goes into the encoder as soon as it exists, so every early return frees
    // whatever was built so far.
    std::unique_ptr<WmaEncoder> encoder(new WmaEncoder);
    AVFormatContext* container = nullptr;
    if (!codec || avformat_alloc_output_context2(&container, nullptr, "asf", nullptr) < 0) {
        error = QStringLiteral("The WMA encoder is not available.");
        return nullptr;
    }
    encoder->format_.reset(container);
    AVStream* stream = avformat_new_stream(container, nullptr);
    encoder->codec_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* context = encoder->codec_.get();
    if (!stream || !context) {
        error = QStringLiteral("The WMA encoder could not start.");
        return nullptr;
    }
    configure(context, format);
    // Some containers want the codec's setup data in their header rather than in the stream.
    if (container->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, context) < 0) {
        error = QStringLiteral("The WMA encoder does not accept the format %1.").arg(format.name());
        return nullptr;
    }
    // Writing the header may change the stream's time base, which is why drain() rescales every
    // packet.
    stream->time_base = context->time_base;
    if (avio_open(&container->pb, QFile::encodeName(path).constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(container, nullptr) < 0) {
        error = QStringLiteral("The file %1 cannot be written.").arg(path);
        return nullptr;
    }
    encoder->frame_.reset(av_frame_alloc());
    encoder->packet_.reset(av_packet_alloc());
    AVFrame* frame = encoder->frame_.get();
    if (!frame || !encoder->packet_) {
        error = QStringLiteral("The WMA encoder could not start.");
        return nullptr;
    }
    frame->format = context->sample_fmt;
    frame->sample_rate = context->sample_rate;
    // The buffer is sized to the codec's frame size, and write() fills exactly that many samples
    // before sending it.
    frame->nb_samples = context->frame_size;
    if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0 ||
        av_frame_get_buffer(frame, 0) < 0) {
        error = QStringLiteral("The WMA encoder could not start.");
        return nullptr;
    }
    return encoder;
}

// Samples are scaled by 1/32768 into the range -1 to just under 1, so -16384 becomes -0.5; for
// mono, left and right are averaged.
bool WmaEncoder::write(const int16_t* samples, int frames) {
    AVFrame* frame = frame_.get();
    const bool mono = codec_->ch_layout.nb_channels == 1;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold the previous frame's buffer.
        if (filled_ == 0 && av_frame_make_writable(frame) < 0) return false;
        const float left = samples[2 * i] / 32768.0f;
        const float right = samples[2 * i + 1] / 32768.0f;
        if (mono) {
            reinterpret_cast<float*>(frame->data[0])[filled_] = (left + right) / 2;
        } else {
            reinterpret_cast<float*>(frame->data[0])[filled_] = left;
            reinterpret_cast<float*>(frame->data[1])[filled_] = right;
        }
        if (++filled_ == codec_->frame_size && !sendFrame(filled_)) return false;
    }
    return true;
}

// pts counts samples, so after two full frames of N samples the next frame starts at 2N; resetting
// filled_ starts the next frame at its first slot.
bool WmaEncoder::sendFrame(int samples) {
    AVFrame* frame = frame_.get();
    frame->nb_samples = samples;
    frame->pts = nextPts_;
    nextPts_ += samples;
    filled_ = 0;
    return avcodec_send_frame(codec_.get(), frame) == 0 && drain();
}

bool WmaEncoder::drain() {
    AVStream* stream = format_->streams[0];
    for (;;) {
        const int received = avcodec_receive_packet(codec_.get(), packet_.get());
        // EAGAIN means the codec needs more input and EOF means it is fully flushed; neither is a
        // failure.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        if (av_interleaved_write_frame(format_.get(), packet_.get()) < 0) return false;
    }
}

bool WmaEncoder::finish() {
    // The encoder pads a short last frame with silence.
    if (filled_ > 0 && !sendFrame(filled_)) return false;
    // The null frame tells the codec to flush, and draining writes the packets it still held
    // before the trailer closes the file.
    if (avcodec_send_frame(codec_.get(), nullptr) < 0 || !drain()) return false;
    return av_write_trailer(format_.get()) == 0 && avio_closep(&format_->pb) == 0;
}

} // namespace cd

/*
 * Runs one FFmpeg encoder from setup to muxed packets. The order is create, options on context(),
 * open, then for each picture frameToFill, send and writePackets; at the end finish and a last
 * writePackets bring out what the encoder held back. One frame and one packet are reused
 * throughout, and m_frame is set only once open has fully succeeded, which is what isOpen reports.
 */
#include "io/frame_encoder.h"

#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace zrt {

namespace {

// A codec that lists no formats is taken to accept any.
bool offersPixelFormat(const AVCodec* codec, AVPixelFormat format) {
    if (!codec->pix_fmts) return true;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == format) return true;
    return false;
}

// A codec with both lossless and lossy modes, such as H.264, carries both flags and counts as
// lossy here.
bool losslessByNature(const AVCodec* codec) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->id);
    return descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS) &&
           !(descriptor->props & AV_CODEC_PROP_LOSSY);
}

}  // namespace

// Call it before create, which reads the level to decide what x265 may print.
void setEncoderLog(EncoderLog log) {
    av_log_set_level(log == EncoderLog::Information ? AV_LOG_INFO : AV_LOG_ERROR);
}

AVPixelFormat encoderPixelFormat(const AVCodec* codec, AVPixelFormat known, AVPixelFormat source) {
    if (known != AV_PIX_FMT_NONE && offersPixelFormat(codec, known)) return known;
    const bool lossless = losslessByNature(codec);
    if (lossless && offersPixelFormat(codec, source)) return source;
    if (!lossless && offersPixelFormat(codec, AV_PIX_FMT_YUV420P)) return AV_PIX_FMT_YUV420P;
    // The format list cannot be null here: offersPixelFormat accepts everything for a null list,
    // so one of the returns above was taken.
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr);
}

FrameEncoder::FrameEncoder() = default;
FrameEncoder::~FrameEncoder() = default;
FrameEncoder::FrameEncoder(FrameEncoder&&) noexcept = default;
FrameEncoder& FrameEncoder::operator=(FrameEncoder&&) noexcept = default;

int FrameEncoder::create(const AVCodec* codec, const EncoderSetup& setup) {
    // Dropping the frame first makes isOpen false until open succeeds again, even when create
    // fails.
    m_frame.reset();
    m_context.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    if (!m_context || !m_packet) return AVERROR(ENOMEM);
    if (setup.pixelFormat == AV_PIX_FMT_NONE || !setup.rate.valid()) return AVERROR(EINVAL);
    AVCodecContext* context = m_context.get();
    context->width = setup.width;
    context->height = setup.height;
    // One tick lasts one frame, so pts can simply count frames: at 30000/1001 frames per second a
    // tick is 1001/30000 s.
    context->time_base = AVRational{setup.rate.seconds, setup.rate.frames};
    context->framerate = AVRational{setup.rate.frames, setup.rate.seconds};
    context->pix_fmt = setup.pixelFormat;
    context->sample_aspect_ratio = AVRational{1, 1};
    if (setup.globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // x265 prints its settings itself, past FFmpeg's log, unless told the level too.
    if (codec->id == AV_CODEC_ID_HEVC && av_log_get_level() < AV_LOG_INFO)
        av_opt_set(context->priv_data, "x265-params", "log-level=error", 0);
    return 0;
}

int FrameEncoder::open() {
    AVCodecContext* context = m_context.get();
    const int opened = avcodec_open2(context, context->codec, nullptr);
    if (opened < 0) return opened;
    // Held locally until its buffer exists, so a failure frees it and leaves m_frame null.
    std::unique_ptr<AVFrame, FfmpegRelease> frame(av_frame_alloc());
    if (!frame) return AVERROR(ENOMEM);
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    // The format and size set above decide how much is allocated, so they must come first.
    const int allocated = av_frame_get_buffer(frame.get(), 0);
    if (allocated < 0) return allocated;
    m_frame = std::move(frame);
    return 0;
}

int FrameEncoder::frameToFill(AVFrame*& frame) {
    frame = m_frame.get();
    if (!frame) return AVERROR(EINVAL);
    // The encoder may still hold a reference to the buffer last sent; this then gives the frame a
    // buffer of its own, so filling it cannot alter a picture waiting to be encoded.
    return av_frame_make_writable(frame);
}

int FrameEncoder::send(int64_t pts) {
    AVFrame* frame = m_frame.get();
    frame->pts = pts;
    // Encoders of a fixed quantiser read it from each frame.
    if (m_context->flags & AV_CODEC_FLAG_QSCALE) frame->quality = m_context->global_quality;
    // The encoder refuses a frame with EAGAIN while its output is full, so writePackets should
    // follow each send.
    return avcodec_send_frame(m_context.get(), frame);
}

int FrameEncoder::finish() {
    // A null frame starts draining; the encoder takes no more frames after it.
    return avcodec_send_frame(m_context.get(), nullptr);
}

int FrameEncoder::writePackets(AVFormatContext* file, AVStream* stream, bool interleaved) {
    AVPacket* packet = m_packet.get();
    for (;;) {
        const int received = avcodec_receive_packet(m_context.get(), packet);
        // EAGAIN means that it needs another frame, EOF that draining is complete; both are the
        // normal end of the loop.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return 0;
        if (received < 0) return received;
        // The muxer may choose its own time base when the header is written, so that must come
        // first. With ticks of 1/25 s and a stream in 1/1000 s, pts 3 becomes 120.
        av_packet_rescale_ts(packet, m_context->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const int written =
            interleaved ? av_interleaved_write_frame(file, packet) : av_write_frame(file, packet);
        // Needed after av_write_frame, which leaves the reference with the caller; harmless after
        // the interleaved call, which takes it.
        av_packet_unref(packet);
        if (written < 0) return written;
    }
}

}  // namespace zrt

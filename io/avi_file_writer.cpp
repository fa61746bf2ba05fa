/*
 * Turns bottom-up 16-bit DIB frames into packets of one AVI video stream. The calls go open,
 * start, writeFrame for each frame, flush, close: open makes the container and its stream, start
 * settles the compression and writes the header, and the frames need both. m_encoder picks the
 * path: while it is null, a frame's bits are copied straight into a packet; otherwise they pass
 * through m_upright, m_converter and m_frame into the encoder. The bytes go to the replacement's
 * written path until close commits them.
 */
#include "io/avi_file_writer.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "io/frame_dib.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace zrt {

namespace {

// The format and size come first because av_frame_get_buffer reads them from the frame. Alignment
// 0 leaves the choice to FFmpeg, so a line can be longer than its pixels.
int allocateBuffer(AVFrame* frame, AVPixelFormat format, int width, int height) {
    frame->format = format;
    frame->width = width;
    frame->height = height;
    return av_frame_get_buffer(frame, 0);
}

// The options handed to the muxer with the header; it takes out those it used.
class MuxerOptions {
  public:
    MuxerOptions(const char* key, const char* value) { av_dict_set(&m_entries, key, value, 0); }
    ~MuxerOptions() { av_dict_free(&m_entries); }
    MuxerOptions(const MuxerOptions&) = delete;
    MuxerOptions& operator=(const MuxerOptions&) = delete;

    // Gives the member's address because the muxer swaps the dictionary for one of the options it
    // did not use, and the destructor frees that one.
    AVDictionary** entries() { return &m_entries; }

  private:
    AVDictionary* m_entries = nullptr;
};

}  // namespace

AviFileWriter::AviFileWriter() = default;
AviFileWriter::~AviFileWriter() = default;

int AviFileWriter::open(const std::string& path, const AviStreamInfo& info) {
    m_target.emplace(path);
    if (!m_target->isOpen()) return AVERROR(m_target->error().value());
    const char* written = m_target->writtenPath().c_str();
    AVFormatContext* file = nullptr;
    const int allocated = avformat_alloc_output_context2(&file, nullptr, "avi", written);
    m_file.reset(file);
    if (allocated < 0) return allocated;
    const int opened = avio_open(&m_file->pb, written, AVIO_FLAG_WRITE);
    if (opened < 0) return opened;

    m_stream = avformat_new_stream(m_file.get(), nullptr);
    if (!m_stream) return AVERROR(ENOMEM);
    m_streamInfo = info;
    // The time base is the length of a frame and the frame rate its inverse: scale 1 and rate 25
    // give 1/25 s and 25/1.
    m_stream->time_base = AVRational{static_cast<int>(info.scale), static_cast<int>(info.rate)};
    m_stream->avg_frame_rate =
        AVRational{static_cast<int>(info.rate), static_cast<int>(info.scale)};
    m_stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    m_stream->codecpar->width = info.frameRight - info.frameLeft;
    m_stream->codecpar->height = info.frameBottom - info.frameTop;
    return 0;
}

int AviFileWriter::start(const CompressionOptions& options) {
    m_packet.reset(av_packet_alloc());
    if (!m_packet) return AVERROR(ENOMEM);
    const int compression = isFullFrames(options) ? useFullFrames() : openEncoder(options);
    if (compression < 0) return compression;

    // Declares raw RGB rows as bottom-up, as the DIB has them; without it the header would
    // describe them as top-down.
    MuxerOptions muxerOptions("flipped_raw_rgb", "1");
    const int written = avformat_write_header(m_file.get(), muxerOptions.entries());
    if (written < 0) return written;
    m_headerWritten = true;
    return written;
}

int AviFileWriter::useFullFrames() {
    // BI_RGB bitmaps of 16 bits, stored bottom-up exactly as the DIB holds them.
    AVCodecParameters* parameters = m_stream->codecpar;
    parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
    parameters->codec_tag = 0;
    parameters->format = AV_PIX_FMT_RGB555LE;
    parameters->bits_per_coded_sample = kAviFrameBitCount;
    return 0;
}

int AviFileWriter::openEncoder(const CompressionOptions& options) {
    AVCodecParameters* parameters = m_stream->codecpar;
    const int width = parameters->width, height = parameters->height;
    const bool globalHeader = m_file->oformat->flags & AVFMT_GLOBALHEADER;
    OpenedEncoder opened =
        openVideoEncoder(options, width, height, static_cast<int>(m_streamInfo.rate), globalHeader);
    if (!opened.encoder) return opened.status;
    m_encoder = std::move(opened.encoder);
    const int copied = avcodec_parameters_from_context(parameters, m_encoder.get());
    if (copied < 0) return copied;
    // Drops the encoder's own tag so that the muxer picks the one AVI uses for this codec.
    parameters->codec_tag = 0;

    m_upright.reset(av_frame_alloc());
    m_frame.reset(av_frame_alloc());
    if (!m_upright || !m_frame) return AVERROR(ENOMEM);
    const int upright = allocateBuffer(m_upright.get(), AV_PIX_FMT_RGB555LE, width, height);
    if (upright < 0) return upright;
    const int frame = allocateBuffer(m_frame.get(), m_encoder->pix_fmt, width, height);
    if (frame < 0) return frame;
    // Both sides have the same size, so only the pixel format changes.
    m_converter.reset(sws_getContext(width, height, AV_PIX_FMT_RGB555LE, width, height,
                                     m_encoder->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr));
    return m_converter ? 0 : AVERROR(EINVAL);
}

int AviFileWriter::writeFrame(const uint8_t* dib, int64_t index) {
    const BitmapInfoHeader header = dibHeader(dib);
    const uint8_t* bits = dib + dibBitsOffset(header);
    const AVRational frameTime{static_cast<int>(m_streamInfo.scale),
                               static_cast<int>(m_streamInfo.rate)};

    if (!m_encoder) {
        AVPacket* packet = m_packet.get();
        const int allocated = av_new_packet(packet, static_cast<int>(header.biSizeImage));
        if (allocated < 0) return allocated;
        std::memcpy(packet->data, bits, header.biSizeImage);
        packet->stream_index = m_stream->index;
        // Writing the header may change the stream's time base, so the index is rescaled: frame 50
        // at 1/25 s is 2 s in whatever unit the stream counts.
        packet->pts = packet->dts = av_rescale_q(index, frameTime, m_stream->time_base);
        packet->duration = av_rescale_q(1, frameTime, m_stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        const int written = av_write_frame(m_file.get(), packet);
        // av_write_frame leaves the packet's data with the caller, and the next frame reuses
        // m_packet.
        av_packet_unref(packet);
        return written;
    }

    AVFrame* frame = m_frame.get();
    // The encoder may still hold the last picture's buffer; this gives the frame a new one then,
    // so the conversion below cannot overwrite a waiting picture.
    const int writable = av_frame_make_writable(frame);
    if (writable < 0) return writable;
    // The DIB runs bottom-up; the encoders take the top row first.
    AVFrame* upright = m_upright.get();
    // A DIB row is padded to four bytes: at width 3 it takes 8 bytes, of which the loop copies 6.
    // Source and target rows therefore advance by different steps.
    const std::size_t rowBytes = header.biSizeImage / static_cast<uint32_t>(header.biHeight);
    for (int y = 0; y < header.biHeight; ++y)
        std::memcpy(upright->data[0] + static_cast<std::ptrdiff_t>(upright->linesize[0]) * y,
                    bits + rowBytes * (header.biHeight - 1 - y), 2 * std::size_t(header.biWidth));
    sws_scale(m_converter.get(), upright->data, upright->linesize, 0, header.biHeight, frame->data,
              frame->linesize);
    frame->pts = av_rescale_q(index, frameTime, m_encoder->time_base);
    // With this flag, the encoder takes the quality from each frame, not from its context.
    if (m_encoder->flags & AV_CODEC_FLAG_QSCALE) frame->quality = m_encoder->global_quality;
    const int sent = avcodec_send_frame(m_encoder.get(), frame);
    if (sent < 0) return sent;
    return writeEncodedPackets();
}

// The null frame tells the encoder that no more will come, so this belongs after the last
// writeFrame and before close writes the trailer.
int AviFileWriter::flush() {
    if (!m_encoder) return 0;
    const int sent = avcodec_send_frame(m_encoder.get(), nullptr);
    if (sent < 0) return sent;
    return writeEncodedPackets();
}

// One frame may yield no packet or several, so this reads until the encoder wants more input
// (EAGAIN) or is drained (AVERROR_EOF); neither is a failure. Emptying it each time leaves room
// for the next frame.
int AviFileWriter::writeEncodedPackets() {
    AVPacket* packet = m_packet.get();
    for (;;) {
        const int received = avcodec_receive_packet(m_encoder.get(), packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return 0;
        if (received < 0) return received;
        av_packet_rescale_ts(packet, m_encoder->time_base, m_stream->time_base);
        packet->stream_index = m_stream->index;
        const int written = av_write_frame(m_file.get(), packet);
        av_packet_unref(packet);
        if (written < 0) return written;
    }
}

// The trailer goes out through pb, so it precedes the closing, and the commit comes last, once
// both succeeded. A failed step does not stop the clean-up: pb is still closed and the replacement
// dropped.
int AviFileWriter::close() {
    int status = m_headerWritten ? av_write_trailer(m_file.get()) : AVERROR(EINVAL);
    m_headerWritten = false;
    if (m_file && m_file->pb) {
        const int closed = avio_closep(&m_file->pb);
        if (status >= 0) status = closed;
    }
    if (status >= 0 && m_target && !m_target->commit()) status = AVERROR(m_target->error().value());
    m_target.reset();
    return status;
}

}  // namespace zrt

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

// The options handed to the muxer with the header; it takes out those it used.
class MuxerOptions {
  public:
    MuxerOptions(const char* key, const char* value) { av_dict_set(&m_entries, key, value, 0); }
    ~MuxerOptions() { av_dict_free(&m_entries); }
    MuxerOptions(const MuxerOptions&) = delete;
    MuxerOptions& operator=(const MuxerOptions&) = delete;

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
    const FrameRate rate{static_cast<int>(m_streamInfo.rate), static_cast<int>(m_streamInfo.scale)};
    const int opened = openAviEncoder(m_encoder, options, width, height, rate, globalHeader);
    if (opened < 0) return opened;
    const AVCodecContext* encoder = m_encoder.context();
    const int copied = avcodec_parameters_from_context(parameters, encoder);
    if (copied < 0) return copied;
    parameters->codec_tag = 0;

    m_upright.reset(av_frame_alloc());
    if (!m_upright) return AVERROR(ENOMEM);
    m_upright->format = AV_PIX_FMT_RGB555LE;
    m_upright->width = width;
    m_upright->height = height;
    const int upright = av_frame_get_buffer(m_upright.get(), 0);
    if (upright < 0) return upright;
    m_converter.reset(sws_getContext(width, height, AV_PIX_FMT_RGB555LE, width, height,
                                     encoder->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr));
    return m_converter ? 0 : AVERROR(EINVAL);
}

int AviFileWriter::writeFrame(const uint8_t* dib, int64_t index) {
    const BitmapInfoHeader header = dibHeader(dib);
    const uint8_t* bits = dib + dibBitsOffset(header);
    const AVRational frameTime{static_cast<int>(m_streamInfo.scale),
                               static_cast<int>(m_streamInfo.rate)};

    if (!m_encoder.isOpen()) {
        AVPacket* packet = m_packet.get();
        const int allocated = av_new_packet(packet, static_cast<int>(header.biSizeImage));
        if (allocated < 0) return allocated;
        std::memcpy(packet->data, bits, header.biSizeImage);
        packet->stream_index = m_stream->index;
        packet->pts = packet->dts = av_rescale_q(index, frameTime, m_stream->time_base);
        packet->duration = av_rescale_q(1, frameTime, m_stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        const int written = av_write_frame(m_file.get(), packet);
        av_packet_unref(packet);
        return written;
    }

    AVFrame* frame = nullptr;
    const int writable = m_encoder.frameToFill(frame);
    if (writable < 0) return writable;
    // The DIB runs bottom-up; the encoders take the top row first.
    AVFrame* upright = m_upright.get();
    const std::size_t rowBytes = header.biSizeImage / static_cast<uint32_t>(header.biHeight);
    for (int y = 0; y < header.biHeight; ++y)
        std::memcpy(upright->data[0] + static_cast<std::ptrdiff_t>(upright->linesize[0]) * y,
                    bits + rowBytes * (header.biHeight - 1 - y), 2 * std::size_t(header.biWidth));
    sws_scale(m_converter.get(), upright->data, upright->linesize, 0, header.biHeight, frame->data,
              frame->linesize);
    const int sent = m_encoder.send(av_rescale_q(index, frameTime, m_encoder.context()->time_base));
    if (sent < 0) return sent;
    return m_encoder.writePackets(m_file.get(), m_stream, false);
}

int AviFileWriter::flush() {
    if (!m_encoder.isOpen()) return 0;
    const int sent = m_encoder.finish();
    if (sent < 0) return sent;
    return m_encoder.writePackets(m_file.get(), m_stream, false);
}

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

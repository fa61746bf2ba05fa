/*
 * Reads a video file through FFmpeg and sums up its video stream for the tests. The stream's
 * parameters are copied first, then the file is read to its end to count packets, while decoding
 * stops once a first frame has been converted to RGB. An early return hands back whatever was
 * filled in by then.
 */
#include "tests/avi_reader.h"

#include <cstring>
#include <memory>

extern "C" {
#include <libswscale/swscale.h>
}

namespace zrt {

namespace {

struct Release {
    // FFmpeg's free functions take the address of a pointer and null it; here that is the by-value
    // parameter, not the owner's pointer.
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwsContext* converter) const { sws_freeContext(converter); }
};

template <typename T>
using Owned = std::unique_ptr<T, Release>;

// The frame as RGB24 rows, top row first. swscale may write past the end of a row, so it works
// in a padded frame of its own.
std::vector<uint8_t> toRgb(const AVFrame* frame) {
    const Owned<AVFrame> rgb(av_frame_alloc());
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = frame->width;
    rgb->height = frame->height;
    std::vector<uint8_t> pixels;
    const Owned<SwsContext> converter(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr));
    // The buffer is sized from the format, width and height set above, so those must come first.
    // On failure the result stays empty.
    if (converter && av_frame_get_buffer(rgb.get(), 64) >= 0) {
        sws_scale(converter.get(), frame->data, frame->linesize, 0, frame->height, rgb->data,
                  rgb->linesize);
        // Rows are packed without padding: a width of 10 gives 30 bytes a row, while the source
        // rows lie linesize[0] bytes apart.
        const std::size_t rowBytes = static_cast<std::size_t>(frame->width) * 3;
        pixels.resize(rowBytes * frame->height);
        for (int y = 0; y < frame->height; ++y)
            std::memcpy(pixels.data() + rowBytes * y, rgb->data[0] + rgb->linesize[0] * y,
                        rowBytes);
    }
    return pixels;
}

}  // namespace

AviContents readAvi(const std::string& path) {
    AviContents contents;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return contents;
    const Owned<AVFormatContext> format(opened);
    // Failing here only leaves opened false; the streams already known are still examined.
    contents.opened = avformat_find_stream_info(format.get(), nullptr) >= 0;
    int index = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++contents.videoStreams;
            // With several video streams the last one is read, though all are counted.
            index = static_cast<int>(i);
        }
    if (index < 0) return contents;
    AVStream* stream = format->streams[index];
    contents.codec = stream->codecpar->codec_id;
    contents.profile = stream->codecpar->profile;
    contents.width = stream->codecpar->width;
    contents.height = stream->codecpar->height;
    contents.timeBase = stream->time_base;
    contents.frameRate = stream->avg_frame_rate;

    const AVCodec* codec = avcodec_find_decoder(contents.codec);
    const Owned<AVCodecContext> decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    // A decoder that will not open leaves firstFrame empty, but the packets are still counted.
    const bool decoding = avcodec_open2(decoder.get(), codec, nullptr) >= 0;
    const Owned<AVPacket> packet(av_packet_alloc());
    const Owned<AVFrame> frame(av_frame_alloc());
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            ++contents.packets;
            if (packet->flags & AV_PKT_FLAG_KEY) ++contents.keyPackets;
            // A decoder may need several packets before it gives a frame, so packets are sent
            // until firstFrame is filled; an empty result from toRgb also lets the next packet
            // try.
            if (decoding && contents.firstFrame.empty() &&
                avcodec_send_packet(decoder.get(), packet.get()) >= 0 &&
                avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
                contents.firstFrame = toRgb(frame.get());
            }
        }
        // Each packet read holds a reference, also those of other streams, so it is dropped before
        // the next read.
        av_packet_unref(packet.get());
    }
    return contents;
}

}  // namespace zrt

/*
 * Gathers what the tests check a written video by, along two separate routes. probeVideo runs the
 * ffprobe program and picks values out of its key=value output. decodeVideoFrames opens the file
 * with libavformat, feeds the packets of one stream to a decoder and passes each decoded frame
 * through toRgb. The FFmpeg objects and the pipe sit in Owned pointers, so an early return frees
 * what was made before it.
 */
#include "tests/video_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace zrt {

namespace {

// The pointer type picks the overload, so a new type held by Owned needs its own here. The FFmpeg
// calls that take a pointer to the pointer null only the local parameter, and unique_ptr does not
// call its deleter for a null pointer.
struct Release {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwsContext* converter) const { sws_freeContext(converter); }
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

template <typename T>
using Owned = std::unique_ptr<T, Release>;

// Converts at unchanged size and returns rows packed without gaps, 3 bytes a pixel: 64x48 gives 48
// rows of 192 bytes, 9216 in all. The result is empty when the converter or the buffer cannot be
// had.
std::vector<uint8_t> toRgb(const AVFrame* frame) {
    const Owned<AVFrame> rgb(av_frame_alloc());
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = frame->width;
    rgb->height = frame->height;
    std::vector<uint8_t> pixels;
    const Owned<SwsContext> converter(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
        nullptr, nullptr, nullptr));
    if (converter && av_frame_get_buffer(rgb.get(), 64) >= 0) {
        sws_scale(converter.get(), frame->data, frame->linesize, 0, frame->height, rgb->data,
                  rgb->linesize);
        const std::size_t rowBytes = static_cast<std::size_t>(frame->width) * 3;
        pixels.resize(rowBytes * frame->height);
        // Rows are copied one at a time because linesize may exceed rowBytes through alignment
        // padding, which one copy of the whole plane would carry into the pixels.
        for (int y = 0; y < frame->height; ++y)
            std::memcpy(pixels.data() + rowBytes * y, rgb->data[0] + rgb->linesize[0] * y,
                        rowBytes);
    }
    return pixels;
}

}  // namespace

ProbedVideo probeVideo(const std::string& path) {
    ProbedVideo probed;
    // The duration is asked of the format section only: with the section wrappers off, a stream's
    // own duration would arrive under the same key.
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames,profile,codec_tag_string,pix_"
        "fmt:format=duration "
        "-of "
        "default=noprint_wrappers=1 '" +
        path + "'";
    const Owned<std::FILE> pipe(popen(command.c_str(), "r"));
    if (!pipe) return probed;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // "width=64" splits at 5 into "width" and "64"; a line without an equals sign is skipped.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "codec_name") probed.codec = value;
        if (key == "width") probed.width = std::stoi(value);
        if (key == "height") probed.height = std::stoi(value);
        if (key == "r_frame_rate") probed.frameRate = value;
        if (key == "nb_read_frames") probed.frames = std::stoi(value);
        if (key == "profile") probed.profile = value;
        if (key == "codec_tag_string") probed.tag = value;
        if (key == "pix_fmt") probed.pixelFormat = value;
        if (key == "duration") probed.duration = value;
    }
    return probed;
}

std::vector<std::vector<uint8_t>> decodeVideoFrames(const std::string& path) {
    std::vector<std::vector<uint8_t>> frames;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return frames;
    // Ownership starts only here, since a failed avformat_open_input leaves nothing to close.
    // Declared first, the format is closed last, after the decoder; stream points into it.
    const Owned<AVFormatContext> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return frames;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return frames;
    const AVStream* stream = format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    const Owned<AVCodecContext> decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return frames;
    const Owned<AVPacket> packet(av_packet_alloc());
    const Owned<AVFrame> frame(av_frame_alloc());
    // One packet may yield no frame or several, so this takes frames until the decoder has none
    // ready. toRgb copies the pixels, which lets the same AVFrame be used again.
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
            frames.push_back(toRgb(frame.get()));
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            receive();
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input has ended. Frames it still holds back for
    // reordering come out only then; without this the last ones would be missing.
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return frames;
}

}  // namespace zrt

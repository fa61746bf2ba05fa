/*
 * Frees FFmpeg objects for the unique_ptrs that own them, the overload picked by pointer type;
 * unique_ptr does not call its deleter on null.
 */
#include "io/ffmpeg_release.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace zrt {

void FfmpegRelease::operator()(AVFormatContext* file) const {
    // avformat_free_context leaves pb open, so it has to be closed first.
    if (file->pb) avio_closep(&file->pb);
    avformat_free_context(file);
}

void FfmpegRelease::operator()(AVCodecContext* encoder) const {
    avcodec_free_context(&encoder);
}

void FfmpegRelease::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void FfmpegRelease::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void FfmpegRelease::operator()(SwsContext* converter) const {
    sws_freeContext(converter);
}

}  // namespace zrt

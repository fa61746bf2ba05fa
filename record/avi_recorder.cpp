#include "record/avi_recorder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "io/frame_dib.h"
#include "plot/camera.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace zrt {

namespace {

constexpr int kFrameBitCount = 16;

bool failed(int code, int& error) {
    if (code >= 0) return false;
    error = code;
    return true;
}

AVFrame* allocateFrame(AVPixelFormat format, int width, int height, int& error) {
    AVFrame* frame = av_frame_alloc();
    if (!frame) {
        error = AVERROR(ENOMEM);
        return nullptr;
    }
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (failed(av_frame_get_buffer(frame, 0), error)) av_frame_free(&frame);
    return frame;
}

}  // namespace

AviRecorder::AviRecorder(PlotModel& model, FrameCanvas& canvas, CompressionChooser& chooser,
                         Prompts& prompts)
    : model_(model), canvas_(canvas), chooser_(chooser), prompts_(prompts) {}

int AviRecorder::writeAviFile(const std::string& path, int width, int height, int frameCount,
                              int framesPerSecond) {
    AviRecording recording;
    int error = 0;
    bool ok = false;
    if (width <= 0 || height <= 0 || framesPerSecond <= 0 || frameCount < 0)
        error = AVERROR(EINVAL);
    else
        ok = captureFrameDib(recording, kFrameBitCount, width, height);
    if (ok) {
        const BitmapInfoHeader header = dibHeader(recording.dib);
        AviStreamInfo& info = recording.streamInfo;
        info.scale = 1;
        info.rate = static_cast<uint32_t>(framesPerSecond);
        info.frameRight = header.biWidth;
        info.frameBottom = header.biHeight;
        ok = openFile(recording, path, error) && createStream(recording, error) &&
             chooser_.choose(recording.options) && makeCompressedStream(recording, error) &&
             setFormat(recording, error);
    }
    for (int i = 0; ok && i < frameCount; ++i) {
        ok = captureFrameDib(recording, kFrameBitCount, width, height) &&
             writeFrame(recording, i, error);
        if (ok && frameWritten) frameWritten(i + 1, frameCount);
    }
    if (ok && recording.compressedStream) {
        ok = !failed(avcodec_send_frame(recording.compressedStream, nullptr), error) &&
             writeEncodedPackets(recording, error);
    }
    release(recording, error);

    int result = ok && error == 0 ? 0 : 1;
    if (error != 0) {
        prompts_.message(kWritingErrorMessage, kAviErrorCaption);
        ++result;
    }
    return result;
}

bool AviRecorder::captureFrameDib(AviRecording& recording, int bitCount, int width, int height) {
    freeFrameDib(recording);
    uint8_t* pixels = nullptr;
    if (width >= 0 && height >= 0) {
        const uint64_t bytes = uint64_t{4} * static_cast<uint64_t>(width) * height;
        if (bytes <= std::numeric_limits<std::size_t>::max())
            pixels = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
    }
    if (pixels && renderFrame(pixels, width, height))
        recording.dib = bitmapToDib(pixels, PixelLayout::Rgba8888, width, height, bitCount);
    std::free(pixels);
    if (!recording.dib) prompts_.message(kMakeDibErrorMessage, kAviErrorCaption);
    return recording.dib != nullptr;
}

bool AviRecorder::renderFrame(uint8_t* pixels, int width, int height) {
    std::memset(pixels, 0xFF, static_cast<std::size_t>(width) * height * 4);
    stepCameraRight(model_.camera);
    return canvas_.drawFrame(width, height, pixels);
}

void AviRecorder::freeFrameDib(AviRecording& recording) {
    zrt::freeFrameDib(recording.dib);
}

bool AviRecorder::openFile(AviRecording& recording, const std::string& path, int& error) {
    if (failed(avformat_alloc_output_context2(&recording.file, nullptr, "avi", path.c_str()),
               error))
        return false;
    return !failed(avio_open(&recording.file->pb, path.c_str(), AVIO_FLAG_WRITE), error);
}

bool AviRecorder::createStream(AviRecording& recording, int& error) {
    recording.stream = avformat_new_stream(recording.file, nullptr);
    if (!recording.stream) return !failed(AVERROR(ENOMEM), error);
    const AviStreamInfo& info = recording.streamInfo;
    AVStream* stream = recording.stream;
    stream->time_base = AVRational{static_cast<int>(info.scale), static_cast<int>(info.rate)};
    stream->avg_frame_rate = AVRational{static_cast<int>(info.rate), static_cast<int>(info.scale)};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->width = info.frameRight - info.frameLeft;
    stream->codecpar->height = info.frameBottom - info.frameTop;
    return true;
}

bool AviRecorder::makeCompressedStream(AviRecording& recording, int& error) {
    AVCodecParameters* parameters = recording.stream->codecpar;
    const int width = parameters->width, height = parameters->height;
    recording.packet = av_packet_alloc();
    if (!recording.packet) return !failed(AVERROR(ENOMEM), error);
    if (isFullFrames(recording.options)) {
        // BI_RGB bitmaps of 16 bits, stored bottom-up exactly as the DIB holds them.
        parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
        parameters->codec_tag = 0;
        parameters->format = AV_PIX_FMT_RGB555LE;
        parameters->bits_per_coded_sample = kFrameBitCount;
        return true;
    }
    const bool globalHeader = recording.file->oformat->flags & AVFMT_GLOBALHEADER;
    recording.compressedStream =
        openVideoEncoder(recording.options, width, height,
                         static_cast<int>(recording.streamInfo.rate), globalHeader, error);
    if (!recording.compressedStream) return false;
    AVCodecContext* encoder = recording.compressedStream;
    if (failed(avcodec_parameters_from_context(parameters, encoder), error)) return false;
    parameters->codec_tag = 0;

    recording.upright = allocateFrame(AV_PIX_FMT_RGB555LE, width, height, error);
    recording.frame = allocateFrame(encoder->pix_fmt, width, height, error);
    if (!recording.upright || !recording.frame) return false;
    recording.converter = sws_getContext(width, height, AV_PIX_FMT_RGB555LE, width, height,
                                         encoder->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!recording.converter) return !failed(AVERROR(EINVAL), error);
    return true;
}

bool AviRecorder::setFormat(AviRecording& recording, int& error) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int written = avformat_write_header(recording.file, &options);
    av_dict_free(&options);
    if (failed(written, error)) return false;
    recording.headerWritten = true;
    return true;
}

bool AviRecorder::writeFrame(AviRecording& recording, int64_t index, int& error) {
    const BitmapInfoHeader header = dibHeader(recording.dib);
    const uint8_t* bits = recording.dib + dibBitsOffset(header);
    const AVRational frameTime{static_cast<int>(recording.streamInfo.scale),
                               static_cast<int>(recording.streamInfo.rate)};

    if (!recording.compressedStream) {
        AVPacket* packet = recording.packet;
        if (failed(av_new_packet(packet, static_cast<int>(header.biSizeImage)), error))
            return false;
        std::memcpy(packet->data, bits, header.biSizeImage);
        packet->stream_index = recording.stream->index;
        packet->pts = packet->dts = av_rescale_q(index, frameTime, recording.stream->time_base);
        packet->duration = av_rescale_q(1, frameTime, recording.stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        const int written = av_write_frame(recording.file, packet);
        av_packet_unref(packet);
        return !failed(written, error);
    }

    AVCodecContext* encoder = recording.compressedStream;
    AVFrame* frame = recording.frame;
    if (failed(av_frame_make_writable(frame), error)) return false;
    // The DIB runs bottom-up; the encoders take the top row first.
    AVFrame* upright = recording.upright;
    const std::size_t rowBytes = header.biSizeImage / static_cast<uint32_t>(header.biHeight);
    for (int y = 0; y < header.biHeight; ++y)
        std::memcpy(upright->data[0] + static_cast<std::ptrdiff_t>(upright->linesize[0]) * y,
                    bits + rowBytes * (header.biHeight - 1 - y), 2 * std::size_t(header.biWidth));
    sws_scale(recording.converter, upright->data, upright->linesize, 0, header.biHeight,
              frame->data, frame->linesize);
    frame->pts = av_rescale_q(index, frameTime, encoder->time_base);
    if (encoder->flags & AV_CODEC_FLAG_QSCALE) frame->quality = encoder->global_quality;
    if (failed(avcodec_send_frame(encoder, frame), error)) return false;
    return writeEncodedPackets(recording, error);
}

bool AviRecorder::writeEncodedPackets(AviRecording& recording, int& error) {
    AVCodecContext* encoder = recording.compressedStream;
    AVPacket* packet = recording.packet;
    for (;;) {
        const int received = avcodec_receive_packet(encoder, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (failed(received, error)) return false;
        av_packet_rescale_ts(packet, encoder->time_base, recording.stream->time_base);
        packet->stream_index = recording.stream->index;
        const int written = av_write_frame(recording.file, packet);
        av_packet_unref(packet);
        if (failed(written, error)) return false;
    }
}

void AviRecorder::release(AviRecording& recording, int& error) {
    if (recording.headerWritten) {
        const int finished = av_write_trailer(recording.file);
        if (error == 0) failed(finished, error);
    }
    if (recording.file && recording.file->pb) {
        const int closed = avio_closep(&recording.file->pb);
        if (error == 0) failed(closed, error);
    }
    avformat_free_context(recording.file);
    recording.file = nullptr;
    recording.stream = nullptr;
    avcodec_free_context(&recording.compressedStream);
    sws_freeContext(recording.converter);
    recording.converter = nullptr;
    av_frame_free(&recording.upright);
    av_frame_free(&recording.frame);
    av_packet_free(&recording.packet);
    freeFrameDib(recording);
}

}  // namespace zrt

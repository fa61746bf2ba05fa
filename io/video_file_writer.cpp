/*
 * Encodes raw RGB or RGBA pictures into a video file with FFmpeg. open sets up the muxer, the
 * encoder and a converter to the encoder's pixel format, then writes the header; writeFrame
 * converts and encodes one picture; finish drains the encoder, writes the trailer and commits the
 * file. Calls must come in that order, and m_headerWritten guards it. Pictures for palette formats
 * go through a palette of their own instead of libswscale. Failures are returned as FFmpeg's
 * negative status codes.
 */
#include "io/video_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "io/gif_palette.h"
#include "io/video_encoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace zrt {

namespace {

// The fields are powers of two: 4:2:0 has 1 and 1, its chroma planes half as wide and half as
// high, while RGB has 0 and 0. AV_PIX_FMT_NONE has no descriptor and gives false.
bool halvesChroma(AVPixelFormat format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->log2_chroma_w > 0 || descriptor->log2_chroma_h > 0);
}

const AVOutputFormat* muxerOf(const VideoContainer& container) {
    return av_guess_format(container.muxer, nullptr, nullptr);
}

bool codecFitsMuxer(const AVCodec* codec, const AVOutputFormat* muxer) {
    const int answer = avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL);
    // A muxer that keeps no list of codecs holds its own codec.
    return answer == 1 || (answer < 0 && codec->id == muxer->video_codec);
}

// Null when the encoder is missing, is not for video or does not fit, and also for a null muxer.
// Experimental encoders are left out because FFmpeg refuses to open them unless told to.
const AVCodec* usableEncoder(const std::string& name, const AVOutputFormat* muxer) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO || !muxer) return nullptr;
    if (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) return nullptr;
    return codecFitsMuxer(codec, muxer) ? codec : nullptr;
}

// Muxer options: each is taken out by the muxer that knows it.
class MuxerOptions {
  public:
    MuxerOptions() = default;
    ~MuxerOptions() { av_dict_free(&m_entries); }
    // Two copies would free the same dictionary.
    MuxerOptions(const MuxerOptions&) = delete;
    MuxerOptions& operator=(const MuxerOptions&) = delete;

    void set(const char* key, const char* value) { av_dict_set(&m_entries, key, value, 0); }
    // avformat_write_header needs the address: it puts a dictionary of the options nobody took in
    // place of the old one, and the destructor frees that.
    AVDictionary** entries() { return &m_entries; }

  private:
    AVDictionary* m_entries = nullptr;
};

}  // namespace

int missingEncoderStatus() {
    return AVERROR_ENCODER_NOT_FOUND;
}

int oddSizeStatus() {
    // An errno value that stands for an odd width or height, for the caller to compare with.
    return AVERROR(EDOM);
}

bool encoderFitsContainer(const std::string& name, const VideoContainer& container) {
    return usableEncoder(name, muxerOf(container)) != nullptr;
}

std::vector<std::string> encodersForContainer(const VideoContainer& container) {
    std::vector<std::string> names;
    const AVOutputFormat* muxer = muxerOf(container);
    // av_codec_iterate keeps its place in position, which must start as null.
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        if (av_codec_is_encoder(codec) && usableEncoder(codec->name, muxer))
            names.emplace_back(codec->name);
    }
    return names;
}

std::string missingEncoderText(const std::string& encoder, const VideoContainer& container) {
    std::string text =
        "no encoder \"" + encoder + "\" for " + container.displayName + " in this FFmpeg; it has";
    const std::vector<std::string> present = encodersForContainer(container);
    if (present.empty()) return text + " none";
    // Gives "it has: a, b" for two encoders.
    for (std::size_t i = 0; i < present.size(); ++i) text += (i == 0 ? ": " : ", ") + present[i];
    return text;
}

std::string ffmpegErrorText(int status) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // Writes a general text even for a code it does not know, so the result is not tested.
    av_strerror(status, text, sizeof text);
    return text;
}

VideoFileWriter::VideoFileWriter() = default;
VideoFileWriter::~VideoFileWriter() = default;

int VideoFileWriter::open(const std::string& path, const VideoContainer& container,
                          const VideoRequest& request, PixelLayout layout) {
    if (request.width <= 0 || request.height <= 0 || !request.frameRate.valid())
        return AVERROR(EINVAL);
    const std::string encoder =
        request.encoder.empty() ? container.defaultEncoder : request.encoder;
    const AVOutputFormat* muxer = muxerOf(container);
    if (!muxer) return missingEncoderStatus();
    // The muxer reads its file back by name to move MP4's index to the front.
    m_target.emplace(path);
    if (!m_target->isOpen()) return AVERROR(m_target->error().value());
    const char* name = m_target->writtenPath().c_str();
    AVFormatContext* file = nullptr;
    const int allocated = avformat_alloc_output_context2(&file, muxer, nullptr, name);
    // Owned before the test, so that each return below frees it; after a failed call file is null.
    m_file.reset(file);
    if (allocated < 0) return allocated;

    // Some containers keep the codec's headers once for the whole file. The encoder has to know
    // this before it opens, so the muxer is chosen first.
    const int opened = openEncoder(encoder, request, muxer->flags & AVFMT_GLOBALHEADER);
    if (opened < 0) return opened;
    const int converter = openConverter(layout);
    if (converter < 0) return converter;

    m_stream = avformat_new_stream(m_file.get(), nullptr);
    if (!m_stream) return AVERROR(ENOMEM);
    const AVCodecContext* context = m_encoder.context();
    // Only a wish: avformat_write_header may put another time base in the stream, so times for the
    // file are reckoned with the stream's own afterwards.
    m_stream->time_base = context->time_base;
    m_stream->avg_frame_rate = context->framerate;
    // Needs the opened encoder, as its headers come into being when it opens.
    const int copied = avcodec_parameters_from_context(m_stream->codecpar, context);
    if (copied < 0) return copied;
    // Apple's players take HEVC in MP4 only under this tag, which every other player takes too.
    if (context->codec_id == AV_CODEC_ID_HEVC && std::strcmp(muxer->name, "mp4") == 0)
        m_stream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');

    const int created = avio_open(&m_file->pb, name, AVIO_FLAG_WRITE);
    if (created < 0) return created;
    MuxerOptions options;
    // Web pages start playing before the whole file is loaded, and the pictures loop.
    options.set("movflags", "+faststart");
    // Zero means without end, "plays" for APNG and "loop" for GIF. A muxer leaves options it does
    // not know in the dictionary, so all three can be set for every container.
    options.set("plays", "0");
    options.set("loop", "0");
    const int written = avformat_write_header(m_file.get(), options.entries());
    if (written < 0) return written;
    // Set only after the header is out: writeFrame refuses without it, and finish may write a
    // trailer only after a header.
    m_headerWritten = true;
    return 0;
}

int VideoFileWriter::openEncoder(const std::string& name, const VideoRequest& request,
                                 bool globalHeader) {
    const AVCodec* codec = usableEncoder(name, m_file->oformat);
    if (!codec) return missingEncoderStatus();
    m_encoderName = codec->name;
    const KnownEncoder* known = knownEncoder(codec->name);
    const EncoderSetup setup{
        request.width, request.height, request.frameRate,
        encoderPixelFormat(codec, known ? known->pixelFormat : AV_PIX_FMT_NONE, AV_PIX_FMT_RGB24),
        globalHeader};
    if (setup.pixelFormat == AV_PIX_FMT_NONE) return AVERROR(EINVAL);
    // Halved chroma needs whole pairs of pixels: 641 x 480 is refused, 640 x 480 passes.
    if (halvesChroma(setup.pixelFormat) && (request.width % 2 != 0 || request.height % 2 != 0))
        return oddSizeStatus();
    const int created = m_encoder.create(codec, setup);
    if (created < 0) return created;
    AVCodecContext* encoder = m_encoder.context();
    // libswscale's YUV is that of standard-definition video in its limited range.
    encoder->colorspace = AVCOL_SPC_SMPTE170M;
    encoder->color_range = AVCOL_RANGE_MPEG;
    if (codec->id == AV_CODEC_ID_VP9 || codec->id == AV_CODEC_ID_VP8) {
        // libvpx's default is a search meant for archives, far slower than a plotter waits.
        av_opt_set(encoder->priv_data, "deadline", "good", 0);
        av_opt_set_int(encoder->priv_data, "cpu-used", 4, 0);
        av_opt_set_int(encoder->priv_data, "row-mt", 1, 0);
    }
    // 4:2:0 in High, the profile every player plays.
    if (codec->id == AV_CODEC_ID_H264) av_opt_set(encoder->priv_data, "profile", "high", 0);
    // Before open, since the encoder reads its quality then.
    if (known) applyQuality(encoder, *known, request.quality);
    return m_encoder.open();
}

int VideoFileWriter::openConverter(PixelLayout layout) {
    const bool alpha = layout == PixelLayout::Rgba8888;
    m_pixelBytes = alpha ? 4 : 3;
    // libswscale has no palettes to offer; a palette is made for each picture instead.
    const AVCodecContext* encoder = m_encoder.context();
    if (encoder->pix_fmt == AV_PIX_FMT_PAL8) {
        // m_converter is not made in this case; writeFrame looks at m_palette first.
        m_palette = std::make_unique<GifPalette>(encoder->width);
        return 0;
    }
    // The fourth byte is skipped, not blended: a transparent pixel is written with its full
    // colour.
    const AVPixelFormat source = alpha ? AV_PIX_FMT_RGB0 : AV_PIX_FMT_RGB24;
    const int width = encoder->width, height = encoder->height;
    // Source and target have the same size, so only the pixel format changes.
    m_converter.reset(sws_getContext(width, height, source, width, height, encoder->pix_fmt,
                                     SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr));
    return m_converter ? 0 : AVERROR(EINVAL);
}

// pixels holds the whole picture, row after row without padding, in the layout given to open: a
// row of 640 RGB pixels takes 1920 bytes.
int VideoFileWriter::writeFrame(const uint8_t* pixels) {
    if (!m_headerWritten) return AVERROR(EINVAL);
    AVFrame* frame = nullptr;
    const int writable = m_encoder.frameToFill(frame);
    if (writable < 0) return writable;
    const int width = m_encoder.context()->width, height = m_encoder.context()->height;
    if (m_palette) {
        // In a palette picture plane 0 holds one index per pixel and plane 1 the palette, 32 bits
        // for each colour.
        m_palette->quantize(pixels, m_pixelBytes, width, height, frame->data[0], frame->linesize[0],
                            reinterpret_cast<uint32_t*>(frame->data[1]));
    } else {
        const uint8_t* const source[4] = {pixels, nullptr, nullptr, nullptr};
        const int sourceStride[4] = {width * m_pixelBytes, 0, 0, 0};
        sws_scale(m_converter.get(), source, sourceStride, 0, height, frame->data, frame->linesize);
    }
    // The frame's index is its time, counted in the encoder's time base; after the last frame
    // m_nextIndex is the length of the video.
    const int sent = m_encoder.send(m_nextIndex++);
    if (sent < 0) return sent;
    // An encoder may hold frames back, so a frame need not give a packet at once; finish fetches
    // the rest.
    return m_encoder.writePackets(m_file.get(), m_stream, true);
}

void VideoFileWriter::holdLastGifFrame() {
    if (m_nextIndex == 0 || std::strcmp(m_file->oformat->name, "gif") != 0) return;
    // GIF counts whole hundredths between frames, each frame's start rounded from the video's
    // own time; its muxer would repeat the delay before the last frame after it, so the last
    // frame takes what is left of the length of the whole video.
    const AVRational rate = m_encoder.context()->time_base;
    // At 30 frames a second two frames start at 0 and 3 hundredths and the video ends at 7, so the
    // last frame is held for 4, not 3.
    const int64_t end = av_rescale_q(m_nextIndex, rate, m_stream->time_base);
    const int64_t lastStart = av_rescale_q(m_nextIndex - 1, rate, m_stream->time_base);
    // The file stores a delay in 16 bits, hence the upper limit.
    av_opt_set_int(m_file->priv_data, "final_delay", std::clamp<int64_t>(end - lastStart, 0, 65535),
                   0);
}

int VideoFileWriter::finish() {
    // Stays so when no header was written, and nothing is committed then.
    int status = AVERROR(EINVAL);
    if (m_headerWritten) {
        status = m_encoder.finish();
        if (status >= 0) status = m_encoder.writePackets(m_file.get(), m_stream, true);
        // Must come before the trailer, because the GIF muxer keeps the last frame back until
        // then.
        if (status >= 0) holdLastGifFrame();
        // Written even after an error, as it also frees what the muxer holds; the first error is
        // the one returned.
        const int trailer = av_write_trailer(m_file.get());
        if (status >= 0) status = trailer;
        m_headerWritten = false;
    }
    // The file may be open without a header, when writing that failed.
    if (m_file && m_file->pb) {
        // Closing writes out what is still buffered, so a full disk may show only here. It must
        // come before commit, which needs the file complete.
        const int closed = avio_closep(&m_file->pb);
        if (status >= 0) status = closed;
    }
    if (status >= 0 && !m_target->commit()) status = AVERROR(m_target->error().value());
    m_target.reset();
    return status;
}

}  // namespace zrt

// Encodes a test movie: every frame one colour of the fixture table, PCM audio of the fixture pattern.
#include "MovieFixture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace moviefixture {

namespace {

// Writes a movie by feeding generated pictures and samples through FFmpeg encoders into a
// container. makeMovie opens the container and sets up its streams before the header, then encodes
// the pictures followed by any sound, flushing each encoder at its end, and writes the trailer.
// drain passes one frame to an encoder and moves the packets that come out to the muxer. A Stream
// owns its codec context, while its AVStream belongs to the format context and is freed with it.
struct Stream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    ~Stream() { avcodec_free_context(&codec); }
};

// A null frame tells the encoder to finish: it gives out its remaining packets and ends with
// AVERROR_EOF. Otherwise AVERROR(EAGAIN) ends the loop, as the encoder wants more input; one frame
// may yield no packet or several.
bool drain(AVFormatContext* format, Stream& s, AVFrame* frame, std::string* error)
{
    if (avcodec_send_frame(s.codec, frame) < 0) {
        *error = "encoder refused a frame";
        return false;
    }
    AVPacket* packet = av_packet_alloc();
    int r = 0;
    while ((r = avcodec_receive_packet(s.codec, packet)) == 0) {
        // The muxer may have chosen another time base for the stream: at 25 frames a second, pts 1
        // becomes 3600 in units of 1/90000.
        av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
        packet->stream_index = s.stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) {
            av_packet_free(&packet);
            *error = "cannot write a packet";
            return false;
        }
    }
    av_packet_free(&packet);
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
}

} // namespace

bool makeMovie(const std::string& path, const Options& o, std::string* error)
{
    AVFormatContext* format = nullptr;
    // An empty container name becomes null, and FFmpeg then picks the format from the path's
    // extension.
    if (avformat_alloc_output_context2(&format, nullptr, o.container.empty() ? nullptr : o.container.c_str(),
                                       path.c_str()) < 0 || format == nullptr) {
        *error = "no container for " + path;
        return false;
    }
    bool ok = false;
    Stream video, audio;
    AVFrame* frame = av_frame_alloc();
    // Runs once; a break leads to the shared cleanup below with ok still false.
    do {
        const AVCodec* vc = avcodec_find_encoder_by_name(o.codec.c_str());
        if (vc == nullptr) {
            *error = "no encoder " + o.codec;
            break;
        }
        video.stream = avformat_new_stream(format, nullptr);
        video.codec = avcodec_alloc_context3(vc);
        video.codec->width = o.width;
        video.codec->height = o.height;
        video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
        video.codec->time_base = AVRational{1, o.fps};
        video.codec->framerate = AVRational{o.fps, 1};
        // Each picture is coded by itself at a fixed quantizer, so no colour carries over from its
        // neighbours.
        video.codec->gop_size = 1;
        video.codec->qmin = video.codec->qmax = 2;
        if (o.aspectNum > 0 && o.aspectDen > 0)
            video.codec->sample_aspect_ratio = video.stream->sample_aspect_ratio = AVRational{o.aspectNum, o.aspectDen};
        // Has to be set before avcodec_open2, which produces the global headers.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(video.codec, vc, nullptr) < 0 ||
            avcodec_parameters_from_context(video.stream->codecpar, video.codec) < 0) {
            *error = "cannot open the video encoder";
            break;
        }
        video.stream->time_base = video.codec->time_base;

        if (o.audioChannels > 0) {
            const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
            audio.stream = avformat_new_stream(format, nullptr);
            audio.codec = avcodec_alloc_context3(ac);
            audio.codec->sample_fmt = AV_SAMPLE_FMT_S16;
            audio.codec->sample_rate = o.audioRate;
            av_channel_layout_default(&audio.codec->ch_layout, o.audioChannels);
            audio.codec->time_base = AVRational{1, o.audioRate};
            if (avcodec_open2(audio.codec, ac, nullptr) < 0 ||
                avcodec_parameters_from_context(audio.stream->codecpar, audio.codec) < 0) {
                *error = "cannot open the audio encoder";
                break;
            }
            audio.stream->time_base = audio.codec->time_base;
        }
        // Formats flagged AVFMT_NOFILE do their own output, so pb is opened, and later closed,
        // just for the others.
        if (!(format->oformat->flags & AVFMT_NOFILE) && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
            *error = "cannot create " + path;
            break;
        }
        // The MPEG system stream's mux rate, high enough for the fixed-quality pictures:
        // other containers leave the entry unused.
        AVDictionary* muxOptions = nullptr;
        av_dict_set(&muxOptions, "muxrate", "40000000", 0);
        const int header = avformat_write_header(format, &muxOptions);
        // avformat_write_header leaves the entries it did not use in the dictionary, so it is
        // freed on success and failure alike.
        av_dict_free(&muxOptions);
        if (header < 0) {
            *error = "cannot write the header";
            break;
        }
        bool written = true;
        for (int i = 0; i < o.frames && written; ++i) {
            // The encoder may still hold the last picture's buffer, so the frame gets a new one
            // instead of being overwritten.
            av_frame_unref(frame);
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = o.width;
            frame->height = o.height;
            av_frame_get_buffer(frame, 0);
            const Colour c = kColours[i % kColourCount];
            // Rows are linesize bytes apart, which can be more than the width.
            for (int y = 0; y < o.height; ++y)
                for (int x = 0; x < o.width; ++x)
                    frame->data[0][y * frame->linesize[0] + x] = c.y;
            for (int y = 0; y < o.height / 2; ++y)
                for (int x = 0; x < o.width / 2; ++x) {
                    frame->data[1][y * frame->linesize[1] + x] = c.cb;
                    frame->data[2][y * frame->linesize[2] + x] = c.cr;
                }
            frame->pts = i;
            written = drain(format, video, frame, error);
        }
        written = written && drain(format, video, nullptr, error);
        if (written && audio.codec != nullptr) {
            // Multiplied in 64 bits, since 44,740 frames at 48,000 Hz already exceed a 32-bit int.
            const int total = int(std::int64_t(o.frames) * o.audioRate / o.fps);
            // PCM encoders report a frame size of 0 and take blocks of varying length. 2500
            // samples then go out as 1024, 1024 and 452.
            const int chunk = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1024;
            for (int n = 0; n < total && written; n += chunk) {
                const int count = std::min(chunk, total - n);
                av_frame_unref(frame);
                frame->format = AV_SAMPLE_FMT_S16;
                frame->sample_rate = o.audioRate;
                av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
                frame->nb_samples = count;
                av_frame_get_buffer(frame, 0);
                auto* pcm = reinterpret_cast<std::int16_t*>(frame->data[0]);
                // Channels are interleaved, and n + s counts from the start of the movie, so the
                // pattern runs on across blocks.
                for (int s = 0; s < count; ++s)
                    for (int ch = 0; ch < o.audioChannels; ++ch)
                        pcm[s * o.audioChannels + ch] = audioSample(ch, n + s);
                frame->pts = n;
                written = drain(format, audio, frame, error);
            }
            written = written && drain(format, audio, nullptr, error);
        }
        if (!written)
            break;
        ok = av_write_trailer(format) == 0;
        if (!ok)
            *error = "cannot write the trailer";
    } while (false);
    av_frame_free(&frame);
    // Closed before the format context that holds pb is freed; pb is still null when opening was
    // not reached.
    if (format->pb != nullptr && !(format->oformat->flags & AVFMT_NOFILE))
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

} // namespace moviefixture

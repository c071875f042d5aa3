#pragma once

// One owner per FFmpeg object: a deleter and a unique_ptr alias for each FFmpeg type the movie
// code holds, and a move-only holder for option dictionaries.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace fw::media {

// A packet's decoding time where it has one, else its display time (AV_NOPTS_VALUE for neither).
inline std::int64_t DecodingTimeOf(const AVPacket& packet) noexcept {
    return packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
}
// Its display time where it has one, else its decoding time.
inline std::int64_t DisplayTimeOf(const AVPacket& packet) noexcept {
    return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
}

template <class T>
struct AvDeleter;

template <>
struct AvDeleter<AVFormatContext> {
    // Closes an opened input, or frees a context that never opened one.
    void operator()(AVFormatContext* p) const noexcept { avformat_close_input(&p); }
};
template <>
struct AvDeleter<AVCodecContext> {
    void operator()(AVCodecContext* p) const noexcept { avcodec_free_context(&p); }
};
template <>
struct AvDeleter<AVFrame> {
    void operator()(AVFrame* p) const noexcept { av_frame_free(&p); }
};
template <>
struct AvDeleter<AVPacket> {
    void operator()(AVPacket* p) const noexcept { av_packet_free(&p); }
};
template <>
struct AvDeleter<SwsContext> {
    void operator()(SwsContext* p) const noexcept { sws_freeContext(p); }
};

template <class T>
using AvPtr = std::unique_ptr<T, AvDeleter<T>>;
using FormatContextPtr = AvPtr<AVFormatContext>;
using CodecContextPtr = AvPtr<AVCodecContext>;
using FramePtr = AvPtr<AVFrame>;
using PacketPtr = AvPtr<AVPacket>;
using SwsContextPtr = AvPtr<SwsContext>;

// Memory from av_malloc.
struct AvFreeDeleter {
    void operator()(void* p) const noexcept { av_free(p); }
};
template <class T>
using AvBuffer = std::unique_ptr<T[], AvFreeDeleter>;

// The options handed to an FFmpeg open call; what the call does not consume is freed here.
class AvDictionary {
public:
    AvDictionary() = default;
    ~AvDictionary() { av_dict_free(&mDict); }
    AvDictionary(AvDictionary&& other) noexcept : mDict(other.mDict) { other.mDict = nullptr; }
    AvDictionary& operator=(AvDictionary&& other) noexcept {
        if (this != &other) {
            av_dict_free(&mDict);
            mDict = other.mDict;
            other.mDict = nullptr;
        }
        return *this;
    }
    AvDictionary(const AvDictionary&) = delete;
    AvDictionary& operator=(const AvDictionary&) = delete;

    void Set(const char* key, const std::string& value);
    AVDictionary** Address() noexcept { return &mDict; }

private:
    AVDictionary* mDict = nullptr;
};

// FFmpeg's own text for an error code.
std::string AvErrorText(int code);

FramePtr NewFrame();
PacketPtr NewPacket();

}  // namespace fw::media

#include "VideoDecoder.h"

#include "StreamFields.h"

#include "framework/base/Processors.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace fw::media {

// Containers only: no playlist (hls, dash), concat list (concat), image sequence (image2) or
// other demuxer that opens further files or URLs, and no raw elementary streams, which any
// stray bytes can be probed as.
const char* const VideoDecoder::kContainers = "mov,matroska,avi,mpegts,mpeg,flv,asf,ogg,mxf,dv";

namespace {

// Enough to find the streams of any real movie, little enough to bound a hostile file.
constexpr const char* kProbeBytes = "5000000";
constexpr const char* kAnalyzeMicroseconds = "5000000";
constexpr const char* kMaxStreams = "100";
// Each frame thread keeps a decoder state and frames of its own: beyond four, the memory grows
// by several megabytes per thread for little speed, the more so as converting and saving work
// on the other cores at the same time.
constexpr unsigned kDecodeThreads = 4;
// Errors the decoder may report one after another before the stream counts as ended.
constexpr int kMaxErrorsInRow = 1000;
// The last frame shown is among the last packets in decoding order: those held back for
// reordering (H.264 and HEVC hold back at most 16) and the one that comes after them. The end is
// read from the last keyframe, or from this many entries of the index before its end where the
// last keyframe lies further back, so that a long keyframe interval costs no more.
constexpr int kTailEntries = 32;
// Frames decoded after a landing, in a stream whose stamps have needed repair, before one is
// handed out: the decoder has settled on display or decoding times again, and the frame before
// the first one handed out is the one reading in order has there.
constexpr int kSettlingFrames = 4;
// The end is read only where those entries lie this close to the end of the file.
constexpr std::int64_t kTailBytes = std::int64_t{16} << 20;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The decoder of a stream's codec, looked up by the codec's number among the codecs this FFmpeg
// describes (a number from the file may be none of them).
const AVCodec* DecoderOf(const AVCodecParameters& par) {
    const int id = RawValue(par.codec_id);
    for (const AVCodecDescriptor* d = avcodec_descriptor_next(nullptr); d; d = avcodec_descriptor_next(d)) {
        if (d->id == id) return avcodec_find_decoder(d->id);
    }
    return nullptr;
}

bool IsMovingPicture(const AVStream& stream) {
    const AVCodecParameters& par = *stream.codecpar;
    return RawValue(par.codec_type) == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC) &&
           DecoderOf(par) != nullptr;
}

AVStream* FindVideoStream(AVFormatContext& format) {
    const int best = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (best >= 0 && IsMovingPicture(*format.streams[best])) return format.streams[best];
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        if (IsMovingPicture(*format.streams[i])) return format.streams[i];
    }
    return nullptr;
}

bool SizeIsSane(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide &&
           std::int64_t{width} * height <= kMaxFramePixels;
}

StreamTicks FrameTicksOf(const AVStream& stream) {
    AVRational rate = stream.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream.r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
    const StreamTicks ticks = av_rescale_q(1, av_inv_q(rate), stream.time_base);
    return std::max<StreamTicks>(ticks, 1);
}

// One option dictionary per stream, as avformat_find_stream_info takes them; it replaces each
// with what it did not consume, freed here.
class StreamOptions {
public:
    explicit StreamOptions(unsigned streams) : mDicts(streams, nullptr) {}
    ~StreamOptions() {
        for (AVDictionary*& dict : mDicts) av_dict_free(&dict);
    }
    StreamOptions(const StreamOptions&) = delete;
    StreamOptions& operator=(const StreamOptions&) = delete;

    void SetAll(const char* key, const std::string& value) {
        for (AVDictionary*& dict : mDicts) {
            if (av_dict_set(&dict, key, value.c_str(), 0) < 0) throw std::bad_alloc();
        }
    }
    AVDictionary** Data() noexcept { return mDicts.empty() ? nullptr : mDicts.data(); }

private:
    std::vector<AVDictionary*> mDicts;
};

CodecContextPtr OpenCodec(const AVStream& stream, std::string& error) {
    const AVCodec* codec = DecoderOf(*stream.codecpar);
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) throw std::bad_alloc();
    int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
    if (result < 0) {
        error = "cannot set up the decoder: " + AvErrorText(result);
        return nullptr;
    }
    context->pkt_timebase = stream.time_base;
    // Frame and slice threads, one a processor this process may use and at most kDecodeThreads;
    // frame threading holds frames back, which the decode loop absorbs by feeding packets until a
    // frame comes out.
    context->thread_count = static_cast<int>(std::min(fw::UsableProcessors(), kDecodeThreads));
    AvDictionary options;
    options.Set("max_pixels", std::to_string(kMaxFramePixels));
    result = avcodec_open2(context.get(), codec, options.Address());
    if (result < 0) {
        error = "cannot open the decoder: " + AvErrorText(result);
        return nullptr;
    }
    return context;
}

// Whether the stream's index lists keyframes up to about its end: its last keyframe lies no
// further from the end than the largest gap between two of its keyframes (or a second).
bool IndexReachesEnd(const AVFormatContext& format, const AVStream& stream) {
    const int count = avformat_index_get_entries_count(&stream);
    if (count <= 0) return false;
    StreamTicks end = AV_NOPTS_VALUE;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
        end = AddTicks(stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0, stream.duration);
    } else if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
        const std::int64_t start = format.start_time != AV_NOPTS_VALUE ? format.start_time : 0;
        end = av_rescale_q(AddTicks(start, format.duration), AVRational{1, AV_TIME_BASE}, stream.time_base);
    }
    if (end == AV_NOPTS_VALUE) return true;
    std::optional<StreamTicks> last;
    StreamTicks gap = av_rescale_q(1, AVRational{1, 1}, stream.time_base);
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(&stream), i);
        if (!entry || !(entry->flags & AVINDEX_KEYFRAME)) continue;
        if (last && entry->timestamp > *last) gap = std::max(gap, SubtractTicks(entry->timestamp, *last));
        last = entry->timestamp;
    }
    return last && AddTicks(*last, gap) >= end;
}

bool FlaggedDamaged(const AVFrame& frame) noexcept {
    return (frame.flags & AV_FRAME_FLAG_CORRUPT) || frame.decode_error_flags != 0;
}

bool FlaggedKey(const AVFrame& frame) noexcept {
#ifdef AV_FRAME_FLAG_KEY
    return (frame.flags & AV_FRAME_FLAG_KEY) != 0;
#else
    return frame.key_frame != 0;
#endif
}

}  // namespace

FormatContextPtr OpenContainer(const std::string& path, std::string& error, bool readStreams, AVIOContext* io) {
    FormatContextPtr format(avformat_alloc_context());
    if (!format) throw std::bad_alloc();
    format->pb = io;
    AvDictionary options;
    options.Set("protocol_whitelist", "file");
    options.Set("format_whitelist", VideoDecoder::kContainers);
    options.Set("probesize", kProbeBytes);
    options.Set("analyzeduration", kAnalyzeMicroseconds);
    options.Set("max_streams", kMaxStreams);
    // avformat_open_input frees the context itself when it fails.
    AVFormatContext* raw = format.release();
    // The "file:" prefix keeps a name such as "http:x" a local file name.
    const int opened = avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, options.Address());
    if (opened < 0) {
        error = "cannot open as a movie: " + AvErrorText(opened);
        return nullptr;
    }
    format.reset(raw);
    if (!readStreams) return format;
    // The decoders that probe the streams get the frame size limit of the one that decodes:
    // a forged header must not make them allocate for a huge frame.
    StreamOptions probing(format->nb_streams);
    probing.SetAll("max_pixels", std::to_string(kMaxFramePixels));
    const int found = avformat_find_stream_info(format.get(), probing.Data());
    if (found < 0) {
        error = "cannot read the streams: " + AvErrorText(found);
        return nullptr;
    }
    return format;
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    // A FIFO or a device would block or never end; a movie is a regular file.
    if (!IsRegularFile(path)) {
        error = "not a regular file";
        return nullptr;
    }
    FormatContextPtr format = OpenContainer(path, error, true);
    if (!format) return nullptr;
    AVStream* stream = FindVideoStream(*format);
    if (!stream) {
        error = "no video stream";
        return nullptr;
    }
    if (!SizeIsSane(stream->codecpar->width, stream->codecpar->height)) {
        error = "unusable frame size " + std::to_string(stream->codecpar->width) + " x " +
                std::to_string(stream->codecpar->height);
        return nullptr;
    }
    if (stream->time_base.num <= 0 || stream->time_base.den <= 0) {
        error = "no time base";
        return nullptr;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i] != stream) format->streams[i]->discard = AVDISCARD_ALL;
    }
    CodecContextPtr codec = OpenCodec(*stream, error);
    if (!codec) return nullptr;
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(format), *stream, std::move(codec)));
    if (!decoder->ReadPacketsEnd()) {
        error = "cannot go back to the first frame";
        return nullptr;
    }
    return decoder;
}

VideoDecoder::VideoDecoder(FormatContextPtr format, AVStream& stream, CodecContextPtr codec)
    : mFormat(std::move(format)),
      mStream(&stream),
      mCodec(std::move(codec)),
      mPacket(NewPacket()),
      mFrameTicks(FrameTicksOf(stream)),
      mHoldsBackUnrecovered(RawValue(stream.codecpar->codec_id) == AV_CODEC_ID_H264 &&
                            !(mCodec->flags & AV_CODEC_FLAG_OUTPUT_CORRUPT) &&
                            !(mCodec->flags2 & AV_CODEC_FLAG2_SHOW_ALL)),
      mFullIndex(IndexReachesEnd(*mFormat, stream)) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::ReadPacketsEnd() {
    // Only an index of every frame (MP4's sample tables, AVI's) lands a seek on the entry asked for,
    // and gives the demuxer back its first packet as opening left it.
    const int count = avformat_index_get_entries_count(mStream);
    const AVIndexEntry* first = avformat_index_get_entry(mStream, 0);
    if (!first || mStream->nb_frames <= 0 || count < mStream->nb_frames) return true;
    int from = count - 1;
    while (from > 0 && from > count - kTailEntries) {
        const AVIndexEntry* entry = avformat_index_get_entry(mStream, from);
        if (!entry || (entry->flags & AVINDEX_KEYFRAME)) break;
        --from;
    }
    const AVIndexEntry* entry = avformat_index_get_entry(mStream, from);
    // An index that does not reach the end of the file (one that holds only what opening read)
    // would have the whole file read. Where the seek fails the demuxer stands at the start still.
    const std::int64_t fileSize = avio_size(mFormat->pb);
    if (!entry || entry->pos < 0 || fileSize <= 0 || fileSize - entry->pos > kTailBytes ||
        av_seek_frame(mFormat.get(), mStream->index, entry->timestamp, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
        return true;
    }
    while (av_read_frame(mFormat.get(), mPacket.get()) >= 0) {
        const AVPacket& p = *mPacket;
        // A frame is shown at its display time, or at a decoding time where the decoder finds display
        // times that do not grow; decoding times come no later than display times elsewhere.
        if (p.stream_index == mStream->index && p.pts != AV_NOPTS_VALUE && !(p.flags & AV_PKT_FLAG_DISCARD)) {
            const StreamTicks length = p.duration > 0 ? p.duration : mFrameTicks;
            const StreamTicks end = AddTicks(std::max(p.pts, p.dts), length);
            mPacketsEnd = mPacketsEnd ? std::max(*mPacketsEnd, end) : end;
        }
        av_packet_unref(mPacket.get());
    }
    // Nothing has been decoded: the demuxer goes back to its first packet as opening left it.
    const StreamTicks start = first->timestamp;
    for (const auto how : kStartSeeks) {
        if (SeekToStart(how, start)) return true;
    }
    return false;
}

bool VideoDecoder::DecodeNext(AVFrame& frame) {
    int errors = 0;
    for (;;) {
        const int received = avcodec_receive_frame(mCodec.get(), &frame);
        if (received == 0) {
            ++mFramesDecoded;
            if (mAwaitWhole && !DecodesWhole(frame)) {
                // A frame decoded from references before the seek: shown only in the right place.
                const bool late = frame.best_effort_timestamp != AV_NOPTS_VALUE && frame.best_effort_timestamp > mWholeBy;
                av_frame_unref(&frame);
                if (late) return false;
                continue;
            }
            if (SizeIsSane(frame.width, frame.height) && frame.format >= 0 && Stamp(frame)) {
                mAwaitWhole = false;
                if (mSettling == 0) return true;
                // Stamped only to place the frames after it as reading in order places them.
                --mSettling;
                const bool late = frame.pts > mWholeBy;
                av_frame_unref(&frame);
                if (late) return false;
                continue;
            }
            av_frame_unref(&frame);
            if (++errors > kMaxErrorsInRow) return false;
            continue;
        }
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            // A frame the decoder could not make: carry on with the next one.
            if (++errors > kMaxErrorsInRow) return false;
            continue;
        }
        if (mDraining || !SendNextPacket()) return false;
    }
}

bool VideoDecoder::IsWholeKeyframe(const AVFrame& frame) noexcept {
    return FlaggedKey(frame) && !FlaggedDamaged(frame);
}

// A frame the decoder flags neither as corrupt nor as damaged that is a keyframe (an IDR or CRA
// picture, an H.264 recovery point that recovers at once), or any such frame from a decoder that
// holds back the frames it has not recovered.
bool VideoDecoder::DecodesWhole(const AVFrame& frame) const noexcept {
    return !FlaggedDamaged(frame) && (FlaggedKey(frame) || mHoldsBackUnrecovered);
}

bool VideoDecoder::SendNextPacket() {
    for (;;) {
        if (av_read_frame(mFormat.get(), mPacket.get()) < 0) {
            // The end of the file, or of what can be read of it: drain what the decoder holds.
            mDraining = true;
            avcodec_send_packet(mCodec.get(), nullptr);
            return true;
        }
        if (mPacket->stream_index != mStream->index) {
            av_packet_unref(mPacket.get());
            continue;
        }
        if (mClips) PlaceOnTimeline(*mPacket);
        NotePacket(*mPacket);
        const int sent = avcodec_send_packet(mCodec.get(), mPacket.get());
        av_packet_unref(mPacket.get());
        // A packet the decoder refuses as invalid is skipped; the stream goes on.
        return sent != AVERROR_EOF;
    }
}

void VideoDecoder::NotePacket(const AVPacket& packet) {
    const StreamTicks t = DecodingTimeOf(packet);
    if (t == AV_NOPTS_VALUE) return;
    mLastSent = t;
    if (packet.flags & AV_PKT_FLAG_KEY) mGap.Note(t);
}

bool VideoDecoder::Stamp(AVFrame& frame) {
    StreamTicks t = frame.best_effort_timestamp;
    // The decoder took the time from the decoding times, having found display times that do not
    // grow: which it takes depends on what it decoded before.
    if (frame.pts != AV_NOPTS_VALUE && t != frame.pts) mStampsRepaired = true;
    if (t == AV_NOPTS_VALUE) {
        const StreamTicks length = frame.pkt_duration > 0 ? frame.pkt_duration : mFrameTicks;
        if (mLastStamp != AV_NOPTS_VALUE) {
            t = AddTicks(mLastStamp, length);
        } else if (mAtStart) {
            t = mStream->start_time != AV_NOPTS_VALUE ? mStream->start_time : 0;
        } else {
            return false;
        }
    } else if (const StreamTicks last = mLastStamp != AV_NOPTS_VALUE ? mLastStamp : mShownBefore;
               last != kNoTime && t <= last) {
        // A frame stamped a frame's length or more before the one handed out last cannot be shown
        // in its place in time: it is passed over, as ffmpeg's command line passes it over.
        const StreamTicks length = frame.pkt_duration > 0 ? frame.pkt_duration : mFrameTicks;
        mStampsRepaired = true;
        if (AddTicks(t, length) <= last) return false;
        // Display times must grow for "the last frame at or before a time" to mean anything.
        t = AddTicks(last, 1);
    }
    frame.pts = t;
    mLastStamp = t;
    return true;
}

bool VideoDecoder::SeekTo(StreamTicks t, StreamTicks wholeBy) {
    if (av_seek_frame(mFormat.get(), mStream->index, t, AVSEEK_FLAG_BACKWARD) < 0) return false;
    LandedBetweenKeyframes(wholeBy);
    return true;
}

bool VideoDecoder::SeekToStart(StartSeek how, StreamTicks firstTimestamp) {
    int result = -1;
    switch (how) {
        case StartSeek::FirstTimestamp:
            result = av_seek_frame(mFormat.get(), mStream->index, firstTimestamp, AVSEEK_FLAG_BACKWARD);
            break;
        case StartSeek::Earliest:
            result = av_seek_frame(mFormat.get(), mStream->index, std::numeric_limits<std::int64_t>::min(),
                                   AVSEEK_FLAG_BACKWARD);
            break;
        case StartSeek::FirstByte:
            result = av_seek_frame(mFormat.get(), -1, 0, AVSEEK_FLAG_BYTE);
            break;
    }
    if (result < 0) return false;
    Flushed(true);
    CountStampFaultsAfresh();
    return true;
}

bool VideoDecoder::SeekToByte(std::int64_t position, StreamTicks shownBefore) {
    if (av_seek_frame(mFormat.get(), -1, position, AVSEEK_FLAG_BYTE) < 0) return false;
    LandedBetweenKeyframes(std::numeric_limits<StreamTicks>::max());
    mShownBefore = shownBefore;
    CountStampFaultsAfresh();
    return true;
}

void VideoDecoder::CountStampFaultsAfresh() noexcept {
    mCodec->pts_correction_num_faulty_pts = 0;
    mCodec->pts_correction_num_faulty_dts = 0;
}

bool VideoDecoder::TimestampsMayRestart() const noexcept {
    return (mFormat->iformat->flags & AVFMT_TS_DISCONT) && !(mFormat->iformat->flags & AVFMT_NO_BYTE_SEEK);
}

RestartRule VideoDecoder::Restarts() const noexcept {
    return RestartRule{av_rescale_q(100, AVRational{1, 1000}, mStream->time_base),
                       av_rescale_q(10, AVRational{1, 1}, mStream->time_base),
                       std::max(mStream->codecpar->video_delay, 0)};
}

void VideoDecoder::FollowClips(std::shared_ptr<ClipMap> clips) {
    mClips = std::move(clips);
    mDetector = RestartDetector(Restarts(), mAtStart && !mLastSent);
}

void VideoDecoder::PlaceOnTimeline(AVPacket& packet) {
    const StreamTicks t = DecodingTimeOf(packet);
    if (t == AV_NOPTS_VALUE) return;
    // A packet lasts as long as the demuxer says, else a frame of the nominal rate, as the scanner
    // that maps the clips counts it.
    const StreamTicks pts = DisplayTimeOf(packet);
    if (const std::optional<Clip> clip =
            mDetector.Feed(packet.pos, t, pts, packet.duration > 0 ? packet.duration : mFrameTicks)) {
        mClips->Add(clip->begin, clip->first, clip->step, clip->lastBefore);
    }
    if (packet.pos >= 0) mClip = mClips->IndexAtByte(packet.pos);
    const StreamTicks offset =
        AddTicks((*mClips)[std::min(mClip, mClips->Count() - 1)].offset, mDetector.PendingStep());
    if (offset == 0) return;
    if (packet.dts != AV_NOPTS_VALUE) packet.dts = AddTicks(packet.dts, offset);
    if (packet.pts != AV_NOPTS_VALUE) packet.pts = AddTicks(packet.pts, offset);
}

void VideoDecoder::LandedBetweenKeyframes(StreamTicks wholeBy) {
    Flushed(false);
    mAwaitWhole = true;
    mWholeBy = wholeBy;
    // Where stamps have needed repair, how the first frames after the landing are stamped depends
    // on the frames before them, which the landing did not decode: those are passed over.
    mSettling = mStampsRepaired ? kSettlingFrames : 0;
}

void VideoDecoder::Flushed(bool atStart) {
    avcodec_flush_buffers(mCodec.get());
    mDraining = false;
    mAtStart = atStart;
    mAwaitWhole = false;
    mSettling = 0;
    mLastStamp = AV_NOPTS_VALUE;
    mShownBefore = kNoTime;
    mLastSent.reset();
    mGap.Break();
    mDetector.Reset();
}

std::optional<StreamTicks> VideoDecoder::KeyframeAfter(StreamTicks t) const {
    if (t == std::numeric_limits<StreamTicks>::max()) return std::nullopt;
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(mStream, AddTicks(t, 1), 0);
    if (!entry) return std::nullopt;
    return entry->timestamp;
}

std::optional<StreamTicks> VideoDecoder::LastHeldKeyframe() const {
    const std::int64_t fileSize = avio_size(mFormat->pb);
    if (fileSize <= 0) return std::nullopt;
    const int count = avformat_index_get_entries_count(mStream);
    std::optional<StreamTicks> keyframe;
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(mStream, i);
        if (!entry) break;
        if (entry->pos >= 0 && entry->pos > fileSize - entry->size) {
            if (!keyframe) keyframe = avformat_index_get_entry(mStream, 0)->timestamp;
            return keyframe;
        }
        if (entry->flags & AVINDEX_KEYFRAME) keyframe = entry->timestamp;
    }
    return std::nullopt;
}


}  // namespace fw::media

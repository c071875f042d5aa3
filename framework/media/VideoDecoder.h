#pragma once

#include "ClipMap.h"
#include "FFmpegHandles.h"
#include "MediaLimits.h"
#include "MovieClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace fw::media {

// A demuxer of a local movie file in one of the accepted containers, with its streams read
// (readStreams) or only named by its header; nullptr with the reason in `error`. It reads the
// file through `io` where one is given (which must outlive it), else by itself.
FormatContextPtr OpenContainer(const std::string& path, std::string& error, bool readStreams,
                               AVIOContext* io = nullptr);

// The demuxer and decoder of the main video stream of one local movie file. Only the file
// protocol and real movie containers are accepted: playlists and concat lists, which would make
// FFmpeg open the files or URLs they name, are refused before anything they name is touched.
class VideoDecoder {
public:
    // The demuxers a movie may come in, by FFmpeg's names.
    static const char* const kContainers;

    // The decoder of the file's main video stream, or nullptr with the reason in `error`.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    AVFormatContext& Format() const noexcept { return *mFormat; }
    AVStream& Stream() const noexcept { return *mStream; }
    AVRational TimeBase() const noexcept { return mStream->time_base; }
    // One frame's length by the stream's nominal frame rate, in ticks (at least one).
    StreamTicks NominalFrameTicks() const noexcept { return mFrameTicks; }

    // The next frame in display order, with frame.pts set to its display time (on the timeline of
    // the clips it follows, if any): FFmpeg's best estimate, made up from the previous frame for a
    // frame without one, and kept growing from frame to frame. Frames that cannot be placed in
    // time (no timestamp just after a seek) are skipped. false once the stream is drained.
    bool DecodeNext(AVFrame& frame);

    // Moves to the keyframe at or before t and empties the decoder; false when the container
    // cannot seek there (the decoder then stands where it stood). Containers seek with uneven
    // precision, and some (MPEG-TS) to any packet: frames until the first that decodes whole are
    // not handed out, and DecodeNext gives up (false) once frames later than `wholeBy` come
    // without one. The caller checks where it landed.
    bool SeekTo(StreamTicks t, StreamTicks wholeBy);

    // The ways back to the first frame, tried in this order: no single one works for every
    // container (an MPEG-TS may not find its start by timestamp, an MP4 cannot seek by bytes).
    enum class StartSeek { FirstTimestamp, Earliest, FirstByte };
    static constexpr StartSeek kStartSeeks[] = {StartSeek::FirstTimestamp, StartSeek::Earliest, StartSeek::FirstByte};
    bool SeekToStart(StartSeek how, StreamTicks firstTimestamp);

    // Moves to the packet that starts at byte `position` (one read before, at a keyframe) and
    // empties the decoder; frames until the first that decodes whole are not handed out. Frames
    // are placed as if one had been shown at `shownBefore` (kNoTime for none): reading on through
    // a join, a clip's first frames come after the clip before's last. false when the container
    // cannot seek by bytes.
    bool SeekToByte(std::int64_t position, StreamTicks shownBefore = kNoTime);

    // Whether the container lets timestamps start again inside a file (MPEG-TS and MPEG-PS:
    // recordings split into clips and joined end to end).
    bool TimestampsMayRestart() const noexcept;
    // When this stream's timestamps start a new clip, in its time base.
    RestartRule Restarts() const noexcept;
    // From now on every packet is placed on the timeline of the clips in the map, and clips met
    // while reading that the map does not know are added to it.
    void FollowClips(std::shared_ptr<ClipMap> clips);

    // A keyframe that the decoder flags neither as corrupt nor as damaged.
    static bool IsWholeKeyframe(const AVFrame& frame) noexcept;

    // The timestamp (decoding time where known) of the last packet handed to the decoder since
    // the last seek, if any.
    std::optional<StreamTicks> LastSent() const noexcept { return mLastSent; }
    // The first keyframe the container's index knows after t.
    std::optional<StreamTicks> KeyframeAfter(StreamTicks t) const;
    // Whether the container's index, as it stood once the file was open, lists keyframes to the
    // end of the stream (rather than only those that reading and seeks have met).
    bool HasFullIndex() const noexcept { return mFullIndex; }
    // For a file cut short whose index was written before its frames (an MP4 made for the web,
    // partly downloaded): the timestamp of the last keyframe the index lists before the first
    // frame whose data lies past the file's end, or the first entry's when no keyframe comes
    // before it. Nothing for a file that holds every frame its index lists.
    std::optional<StreamTicks> LastHeldKeyframe() const;
    // Where the stream's frames end by the times and lengths of its last packets, read at open
    // from the index's last entries (nothing where the index does not list every frame, as MP4's
    // and AVI's do, or those packets carry no display time). A container's declared length may
    // stop before the last frame's end: an MP4 track's length follows its decoding times, which
    // end before the display time of a last frame held back for reordering or shown late.
    std::optional<StreamTicks> PacketsEnd() const noexcept { return mPacketsEnd; }
    // The largest distance between two keyframes read one after the other.
    StreamTicks LargestKeyframeGap() const noexcept { return mGap.Largest(); }
    // Whether frames have come with display times that did not grow from the one before, or that
    // the decoder replaced with their decoding times: from then on a landing decodes a few frames
    // before it hands one out, so that it stamps them as reading in order does.
    bool StampsRepaired() const noexcept { return mStampsRepaired; }
    // How many frames the decoder has made since it opened, shown or not: what moves cost.
    std::uint64_t FramesDecoded() const noexcept { return mFramesDecoded; }

private:
    VideoDecoder(FormatContextPtr format, AVStream& stream, CodecContextPtr codec);

    // Reads PacketsEnd, then goes back to the first packet, before anything is decoded.
    bool ReadPacketsEnd();
    bool SendNextPacket();
    bool DecodesWhole(const AVFrame& frame) const noexcept;
    void NotePacket(const AVPacket& packet);
    bool Stamp(AVFrame& frame);
    // The decoder chooses between display and decoding times by how many of each it has seen go
    // back, which emptying it does not reset: counted afresh, a landing chooses as reading on
    // from where it lands does, not by what the moves before it met.
    void CountStampFaultsAfresh() noexcept;
    void Flushed(bool atStart);
    void PlaceOnTimeline(AVPacket& packet);
    // After a seek that may land between keyframes: see SeekTo.
    void LandedBetweenKeyframes(StreamTicks wholeBy);

    FormatContextPtr mFormat;
    AVStream* mStream;
    CodecContextPtr mCodec;
    PacketPtr mPacket;
    StreamTicks mFrameTicks;
    bool mDraining = false;
    StreamTicks mLastStamp = AV_NOPTS_VALUE;
    // Until a frame is handed out after a seek: the display time of the frame that reading on
    // would have shown before (kNoTime for none).
    StreamTicks mShownBefore = kNoTime;
    // Whether a frame without a timestamp can be placed: only at the start of the stream, or
    // after one with a timestamp.
    bool mAtStart = true;
    // After a seek between keyframes: no frame is handed out before one that decodes whole, and
    // none after wholeBy.
    bool mAwaitWhole = false;
    StreamTicks mWholeBy = 0;
    bool mStampsRepaired = false;
    // Frames still to be decoded and stamped after a landing before one is handed out.
    int mSettling = 0;
    // The decoder holds back the frames it decodes from missing references until its picture has
    // recovered (H.264's recovery points): whatever it hands out decodes whole. After a flush it
    // hands out nothing before an IDR picture, or before the frame recovery_frame_cnt reference
    // frames after a recovery point (an intra refresh complete), and flags neither the recovery
    // point nor the frames before that one as keyframes: a landing on a recovery point therefore
    // shows nothing before its refresh is complete, whatever the container flagged key.
    bool mHoldsBackUnrecovered;
    std::optional<StreamTicks> mLastSent;
    KeyframeGap mGap;
    std::uint64_t mFramesDecoded = 0;
    bool mFullIndex;
    std::optional<StreamTicks> mPacketsEnd;
    // The clips packets are placed by (none: stamps as the file has them), and the one the last
    // packet read lay in.
    std::shared_ptr<ClipMap> mClips;
    RestartDetector mDetector{RestartRule{}};
    std::size_t mClip = 0;
};

}  // namespace fw::media

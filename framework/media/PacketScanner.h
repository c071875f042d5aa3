#pragma once

#include "ClipMap.h"
#include "FFmpegHandles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fw::media {

class WindowedFile;

// A demuxer of its own on a movie file that reads the video stream's packets without decoding
// them: it finds where a file's clips begin, where its frames end and where its keyframes lie,
// while the movie's own demuxer stays where its decoder reads. Every read is bounded in bytes.
class PacketScanner {
public:
    // The scanner of stream `streamIndex` of the file (as a demuxer opened with its streams read
    // numbers them), or nullptr where the file does not open so.
    static std::unique_ptr<PacketScanner> Open(const std::string& path, const AVStream& stream, RestartRule rule,
                                               StreamTicks nominalLength);
    ~PacketScanner();
    PacketScanner(const PacketScanner&) = delete;
    PacketScanner& operator=(const PacketScanner&) = delete;

    // Adds the file's clips to the map: from every packet in a small file; in a large one from
    // the first packets found at evenly spread bytes, halving the stretch between two that do not
    // follow one another down to the packet where a clip begins. Whether it read every packet, so
    // that the map is exact.
    bool MapClips(ClipMap& map);
    // Where the last frame ends on the timeline: the latest end of the video packets before the
    // end of the file.
    std::optional<StreamTicks> FramesEnd(ClipMap& map);
    // The last keyframe packet of clip `clip` shown at or before `time` (in the clip's own stamps),
    // with its time on the timeline. Clips that the reading meets on the way are added to the map.
    std::optional<Keyframe> KeyframeAtOrBefore(ClipMap& map, std::size_t clip, StreamTicks time);
    // For a file cut short: the latest end of the packets read from the keyframe at `keyframe`
    // whose bytes the file holds whole.
    std::optional<StreamTicks> EndOfHeldPackets(StreamTicks keyframe);
    // The largest distance between two keyframes read one after the other.
    StreamTicks LargestKeyframeGap() const noexcept { return mGap.Largest(); }

    // How far a reading of the whole file has come: every clip beginning before byte `readTo`
    // is in the map, and the packets read reach `reached` on the timeline (decoding times).
    struct Progress {
        std::int64_t readTo = 0;
        StreamTicks reached = 0;
    };
    // Reads every video packet from the file's first byte to its last, adding every clip to the
    // map, and tells `progress` how far it has come every so often; it stops (nothing) once
    // `progress` answers false. The latest end of a packet on the timeline.
    std::optional<StreamTicks> Survey(ClipMap& map, const std::function<bool(const Progress&)>& progress);

private:
    struct Packet {
        std::int64_t position;
        StreamTicks dts;  // its decoding time where known, else its display time
        StreamTicks pts;  // its display time where known, else its decoding time
        StreamTicks length;
        bool key;
    };

    // Packets read one after another, placed on the timeline: the clip the last one with a byte
    // position lay in, and the latest end of a packet so far.
    struct Placing {
        std::size_t clip = 0;
        std::optional<StreamTicks> end;
        // The packet's offset onto the timeline; its end counts.
        StreamTicks Place(const ClipMap& map, const RestartDetector& detector, const Packet& packet);
    };

    PacketScanner(std::unique_ptr<WindowedFile> file, FormatContextPtr format, int streamIndex, RestartRule rule,
                  StreamTicks nominalLength);

    // Moves the demuxer to byte `place`; it finds the file ending at byte `end`.
    bool SeekTo(std::int64_t place, std::int64_t end);
    // The next packet of the video stream with a time and a byte position, unless the demuxer
    // passes byte `limit` first.
    std::optional<Packet> Next(std::int64_t limit);
    // The first video packet at or after byte `place`, within a stretch of bytes from it.
    std::optional<Packet> FirstFrom(std::int64_t place);
    // The latest end on the timeline of the video packets from byte `from` until the demuxer
    // passes byte `limit`.
    // packets: where to count the packets read.
    std::optional<StreamTicks> EndOfPacketsIn(ClipMap& map, std::int64_t from, std::int64_t limit,
                                              int* packets = nullptr);
    // Reads every packet from `from` to the first at or after `to`, adding the clips found.
    void ScanStretch(ClipMap& map, std::int64_t from, std::int64_t to);
    // Halves the stretch between two samples that do not follow one another.
    void Bisect(ClipMap& map, const Packet& a, const Packet& b, int& probes);
    // Reads places ever further after the start of a clip, up to the sample `next`, for one that
    // does not follow it.
    void FollowClipStart(ClipMap& map, const Packet& start, const std::optional<Packet>& next, int& probes);
    bool DoNotFollow(const Packet& a, const Packet& b) const;
    void NoteKeyframe(const Packet& packet);
    // Whether a reading from that byte would start among the file's first video packets, which
    // are read from the file's start.
    bool AtFileStart(std::int64_t place) const noexcept;
    // Feeds the next packet read to the detector, adding the clip it finds to the map.
    void TrackClips(ClipMap& map, RestartDetector& detector, const Packet& packet);
    // The last byte in [low, high) found to start with a packet of decoding time at or before t.
    std::int64_t PlaceBefore(std::int64_t low, std::int64_t high, StreamTicks t);

    // Before the demuxer, which reads through it until it goes.
    std::unique_ptr<WindowedFile> mFile;
    FormatContextPtr mFormat;
    int mStreamIndex;
    RestartRule mRule;
    StreamTicks mNominalLength;
    PacketPtr mPacket;
    std::int64_t mSize;
    // Ticks per byte, roughly, from the samples: a stretch whose times grow far more than its
    // bytes explain may hide a clip.
    double mTicksPerByte = 0;
    // How many times faster than that a stretch's times may grow without being halved.
    double mRateSlack = 4.0;
    std::optional<std::int64_t> mLastVideoPlace;
    // Where the last of the video packets that a decoder takes in before its first frame comes
    // out begins.
    std::int64_t mWarmUpEnd = -1;
    // The last video packet of the file, once FramesEnd has found it.
    std::optional<Packet> mLastVideo;
    KeyframeGap mGap;
};

}  // namespace fw::media

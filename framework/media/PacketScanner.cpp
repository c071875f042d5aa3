#include "PacketScanner.h"

#include "MovieClock.h"
#include "StreamFields.h"
#include "VideoDecoder.h"
#include "WindowedFile.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace fw::media {

namespace {

// A file this small is read whole at open, packet after packet: its map is exact.
constexpr std::int64_t kWholeScanBytes = std::int64_t{8} << 20;
// A larger one is sampled at this many evenly spread places.
constexpr int kSamples = 64;
// Reading from a place stops once the demuxer is this far past it without a video packet (a file
// whose video stops while its sound goes on); a frame of the largest pictures fits.
constexpr std::int64_t kProbeBytes = std::int64_t{512} << 10;
// The end of the video is looked for in the file's last stretch, doubled up to this length.
constexpr std::int64_t kTailBytes = std::int64_t{8} << 20;
// Halving stops at stretches this short, which are read whole.
constexpr std::int64_t kStretchBytes = std::int64_t{256} << 10;
// How far from a clip's start the first place read after it lies.
constexpr std::int64_t kFirstFollowBytes = std::int64_t{64} << 10;
// At most this many places are read while halving, for the whole file.
constexpr int kMostProbes = 512;
// Where a keyframe is looked for, places are found to this many bytes.
constexpr std::int64_t kPlaceBytes = 4096;
// Positioned packets read before a keyframe whose packets' times the demuxer guesses.
constexpr int kSettlingPackets = 3;
// A reading of the whole file reports how far it has come after this many packets.
constexpr std::uint64_t kSurveyReport = 256;
// A stretch's times may grow this many times faster than its bytes suggest before it is halved,
// at most, and at least the margin over the fastest pace the samples found.
constexpr double kRateSlack = 4.0;
constexpr double kRateMargin = 1.5;

}  // namespace

std::unique_ptr<PacketScanner> PacketScanner::Open(const std::string& path, const AVStream& stream, RestartRule rule,
                                                   StreamTicks nominalLength) {
    std::string ignored;
    const auto sameStream = [&stream](const AVStream& other) {
        return other.id == stream.id && RawValue(other.codecpar->codec_type) == AVMEDIA_TYPE_VIDEO &&
               other.codecpar->codec_id == stream.codecpar->codec_id &&
               av_cmp_q(other.time_base, stream.time_base) == 0;
    };
    // The streams are read as the movie's own demuxer read them: packet lengths and the decoding
    // times of packets without one are guessed from what that finds, and clips placed by them
    // must lie where the movie's decoder places them.
    std::unique_ptr<WindowedFile> file = WindowedFile::Open(path);
    if (!file) return nullptr;
    FormatContextPtr format = OpenContainer(path, ignored, true, file->Context());
    if (!format) return nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (!sameStream(*format->streams[i])) continue;
        for (unsigned j = 0; j < format->nb_streams; ++j) {
            // Other pictures are large and of no use here; sound and the rest are kept, so that a
            // read bounded in bytes ends where the video stops.
            if (j != i && RawValue(format->streams[j]->codecpar->codec_type) == AVMEDIA_TYPE_VIDEO) {
                format->streams[j]->discard = AVDISCARD_ALL;
            }
        }
        return std::unique_ptr<PacketScanner>(
            new PacketScanner(std::move(file), std::move(format), static_cast<int>(i), rule, nominalLength));
    }
    return nullptr;
}

PacketScanner::PacketScanner(std::unique_ptr<WindowedFile> file, FormatContextPtr format, int streamIndex,
                             RestartRule rule, StreamTicks nominalLength)
    : mFile(std::move(file)),
      mFormat(std::move(format)),
      mStreamIndex(streamIndex),
      mRule(rule),
      mNominalLength(std::max<StreamTicks>(nominalLength, 1)),
      mPacket(NewPacket()),
      mSize(mFile->Size()) {
    // The first packet fixes how the demuxer unwraps timestamps near their limit (MPEG-TS counts
    // 33 bits), as it does for the movie's own demuxer, which reads from the start too. The first
    // video packets, which a decoder takes in before its first frame comes out, are measured by
    // another rule: a reading that starts among them starts from the file's start.
    mWarmUpEnd = -1;
    for (int fed = 0; fed <= mRule.warmUp;) {
        const std::optional<Packet> packet = Next(kProbeBytes);
        if (!packet) break;
        if (packet->position < 0) continue;
        mWarmUpEnd = packet->position;
        ++fed;
    }
}

PacketScanner::~PacketScanner() = default;

bool PacketScanner::SeekTo(std::int64_t place, std::int64_t end) {
    mGap.Break();
    mFile->SetEnd(end);
    return av_seek_frame(mFormat.get(), -1, std::max<std::int64_t>(place, 0), AVSEEK_FLAG_BYTE) >= 0;
}

std::optional<PacketScanner::Packet> PacketScanner::Next(std::int64_t limit) {
    while (av_read_frame(mFormat.get(), mPacket.get()) >= 0) {
        const AVPacket& p = *mPacket;
        if (p.pos > limit) {
            av_packet_unref(mPacket.get());
            return std::nullopt;
        }
        const StreamTicks dts = DecodingTimeOf(p);
        const StreamTicks pts = DisplayTimeOf(p);
        const bool usable = p.stream_index == mStreamIndex && dts != AV_NOPTS_VALUE;
        // A packet lasts as long as the demuxer says, else a frame of the stream's frame rate.
        const Packet packet{p.pos, dts, pts, p.duration > 0 ? p.duration : mNominalLength,
                            (p.flags & AV_PKT_FLAG_KEY) != 0};
        av_packet_unref(mPacket.get());
        if (usable) return packet;
    }
    return std::nullopt;
}

std::optional<PacketScanner::Packet> PacketScanner::FirstFrom(std::int64_t place) {
    if (!SeekTo(place, place + kProbeBytes)) return std::nullopt;
    for (;;) {
        const std::optional<Packet> packet = Next(place + kProbeBytes);
        if (!packet || packet->position >= 0) return packet;
    }
}

bool PacketScanner::AtFileStart(std::int64_t place) const noexcept { return place <= std::max<std::int64_t>(mWarmUpEnd, 0); }

void PacketScanner::NoteKeyframe(const Packet& packet) {
    if (packet.key) mGap.Note(packet.dts);
}

void PacketScanner::TrackClips(ClipMap& map, RestartDetector& detector, const Packet& packet) {
    // Keyframes of two clips lie no interval apart.
    if (detector.Restarts(packet.position, packet.dts)) mGap.Break();
    if (const std::optional<Clip> clip = detector.Feed(packet.position, packet.dts, packet.pts, packet.length)) {
        map.Add(clip->begin, clip->first, clip->step, clip->lastBefore);
    }
}

void PacketScanner::ScanStretch(ClipMap& map, std::int64_t from, std::int64_t to) {
    if (AtFileStart(from)) from = 0;
    if (!SeekTo(from, mSize)) return;
    RestartDetector detector(mRule, AtFileStart(from));
    while (const std::optional<Packet> packet = Next(std::numeric_limits<std::int64_t>::max())) {
        TrackClips(map, detector, *packet);
        NoteKeyframe(*packet);
        if (packet->position < 0) continue;
        mLastVideoPlace = packet->position;
        if (packet->position >= to) break;
    }
}

bool PacketScanner::DoNotFollow(const Packet& a, const Packet& b) const {
    // Within a clip decoding times grow from packet to packet: any step back between two places
    // is a restart between them, or more than one, whether or not the step between the two
    // packets where it happens is large enough to count.
    if (b.dts <= a.dts) return true;
    const double expected = static_cast<double>(b.position - a.position) * mTicksPerByte;
    return static_cast<double>(SubtractTicks(b.dts, a.dts)) > static_cast<double>(mRule.jump) + mRateSlack * expected;
}

void PacketScanner::Bisect(ClipMap& map, const Packet& a, const Packet& b, int& probes) {
    if (b.position - a.position <= kStretchBytes) {
        ScanStretch(map, a.position, b.position);
        return;
    }
    // Past the budget the clip is left to be found when reading meets it.
    if (++probes > kMostProbes) return;
    const std::optional<Packet> middle = FirstFrom(a.position + (b.position - a.position) / 2);
    if (!middle || middle->position <= a.position || middle->position >= b.position) {
        if (b.position - a.position <= 4 * kStretchBytes) ScanStretch(map, a.position, b.position);
        return;
    }
    const bool left = DoNotFollow(a, *middle);
    const bool right = DoNotFollow(*middle, b);
    if (left) Bisect(map, a, *middle, probes);
    if (right) Bisect(map, *middle, b, probes);
}

bool PacketScanner::MapClips(ClipMap& map) {
    if (mSize <= 0) return true;
    if (mSize <= kWholeScanBytes) {
        ScanStretch(map, 0, std::numeric_limits<std::int64_t>::max());
        return true;
    }
    std::vector<Packet> samples;
    for (int i = 0; i < kSamples; ++i) {
        const std::int64_t place = mSize / kSamples * i;
        const std::optional<Packet> found = FirstFrom(place);
        if (!found) continue;
        mLastVideoPlace = found->position;
        if (samples.empty() || found->position > samples.back().position) samples.push_back(*found);
    }
    // The typical pace of time through the bytes, where the samples find it growing.
    std::vector<double> rates;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const StreamTicks elapsed = SubtractTicks(samples[i].dts, samples[i - 1].dts);
        const std::int64_t bytes = samples[i].position - samples[i - 1].position;
        if (elapsed > 0) rates.push_back(static_cast<double>(elapsed) / static_cast<double>(bytes));
    }
    if (!rates.empty()) {
        std::sort(rates.begin(), rates.end());
        mTicksPerByte = rates[rates.size() / 2];
        // How far the pace strays from the typical one, through all but the fastest tenth of the
        // stretches: a file padded to a constant rate hardly strays, and there a jump just past
        // the threshold stands out; the pace of other files varies with their pictures.
        const double fast = rates[rates.size() * 9 / 10];
        if (mTicksPerByte > 0) mRateSlack = std::clamp(kRateMargin * fast / mTicksPerByte, kRateMargin, kRateSlack);
    }
    int probes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (DoNotFollow(samples[i - 1], samples[i])) Bisect(map, samples[i - 1], samples[i], probes);
    }
    // A clip shorter than the stretch between two samples hides where it follows the file's start
    // or another clip that starts at the same time: the sample after it, early in the next clip,
    // seems to follow. Places ever further from each clip's start, twice as far each time, catch
    // the step back, since the next clip has been read less far there than this one was.
    for (std::size_t k = 0; k < map.Count(); ++k) {
        const Clip clip = map[k];
        const Packet start =
            k == 0 && !samples.empty() ? samples.front() : Packet{clip.begin, clip.first, clip.first, 0, true};
        // Up to the second sample after it: the first may lie in the clip itself.
        auto next = std::upper_bound(samples.begin(), samples.end(), start.position,
                                     [](std::int64_t p, const Packet& sample) { return p < sample.position; });
        if (next != samples.end()) ++next;
        FollowClipStart(map, start, next != samples.end() ? std::optional<Packet>(*next) : std::nullopt, probes);
    }
    return false;
}

void PacketScanner::FollowClipStart(ClipMap& map, const Packet& start, const std::optional<Packet>& next,
                                    int& probes) {
    const std::int64_t limit = next ? next->position : mSize;
    Packet previous = start;
    for (std::int64_t distance = kFirstFollowBytes; start.position + distance < limit; distance *= 2) {
        if (++probes > kMostProbes) return;
        const std::optional<Packet> found = FirstFrom(start.position + distance);
        if (!found || found->position >= limit) break;
        if (found->position <= previous.position) continue;
        if (DoNotFollow(previous, *found)) {
            Bisect(map, previous, *found, probes);
            return;
        }
        previous = *found;
    }
    if (next && previous.position != start.position && DoNotFollow(previous, *next)) {
        Bisect(map, previous, *next, probes);
    }
}

std::optional<StreamTicks> PacketScanner::FramesEnd(ClipMap& map) {
    if (mSize <= 0) return std::nullopt;
    // The last video packet lies in the file's last stretch, which grows while it holds none
    // (a muxer may write the last pictures after much of the sound). Where the video stops long
    // before the other streams do, it lies between the last place found with video and that
    // stretch, and halving narrows it down.
    // It grows too while it holds no more packets than the decoder holds back for reordering:
    // the last of them in decoding order need not be the last shown.
    std::int64_t tail = mSize;
    std::optional<StreamTicks> found;
    for (std::int64_t window = kProbeBytes; tail > 0 && window <= kTailBytes; window *= 2) {
        tail = std::max<std::int64_t>(mSize - window, 0);
        int packets = 0;
        if (const std::optional<StreamTicks> end = EndOfPacketsIn(map, tail, mSize, &packets)) {
            found = end;
            if (packets > mRule.warmUp + 1) return found;
        }
    }
    if (found) return found;
    std::int64_t low = std::min(mLastVideoPlace.value_or(0), tail);
    std::int64_t high = tail;
    while (high - low > kProbeBytes) {
        const std::int64_t middle = low + (high - low) / 2;
        if (FirstFrom(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return EndOfPacketsIn(map, low, high + kProbeBytes);
}

std::optional<StreamTicks> PacketScanner::EndOfPacketsIn(ClipMap& map, std::int64_t from, std::int64_t limit,
                                                         int* packets) {
    if (AtFileStart(from)) from = 0;
    if (!SeekTo(from, limit)) return std::nullopt;
    RestartDetector detector(mRule, AtFileStart(from));
    Placing placing{map.IndexAtByte(from), std::nullopt};
    while (const std::optional<Packet> packet = Next(limit)) {
        TrackClips(map, detector, *packet);
        if (packet->position >= 0) mLastVideo = *packet;
        placing.Place(map, detector, *packet);
        if (packets) ++*packets;
    }
    return placing.end;
}

StreamTicks PacketScanner::Placing::Place(const ClipMap& map, const RestartDetector& detector, const Packet& packet) {
    if (packet.position >= 0) clip = map.IndexAtByte(packet.position);
    const StreamTicks offset = AddTicks(map[clip].offset, detector.PendingStep());
    const StreamTicks packetEnd = AddTicks(AddTicks(packet.pts, offset), packet.length);
    end = end ? std::max(*end, packetEnd) : packetEnd;
    return offset;
}

std::optional<StreamTicks> PacketScanner::Survey(ClipMap& map, const std::function<bool(const Progress&)>& progress) {
    if (mSize <= 0 || !SeekTo(0, mSize)) return std::nullopt;
    RestartDetector detector(mRule, true);
    Placing placing;
    Progress done{0, std::numeric_limits<StreamTicks>::min()};
    std::uint64_t read = 0;
    while (const std::optional<Packet> packet = Next(std::numeric_limits<std::int64_t>::max())) {
        TrackClips(map, detector, *packet);
        // A clip that begins at this packet is known once it is read.
        if (packet->position >= 0) done.readTo = packet->position + 1;
        const StreamTicks offset = placing.Place(map, detector, *packet);
        done.reached = std::max(done.reached, AddTicks(packet->dts, offset));
        if (++read % kSurveyReport == 0 && !progress(done)) return std::nullopt;
    }
    done.readTo = std::numeric_limits<std::int64_t>::max();
    if (!progress(done)) return std::nullopt;
    return placing.end;
}

std::int64_t PacketScanner::PlaceBefore(std::int64_t low, std::int64_t high, StreamTicks t) {
    std::int64_t lo = low;
    std::int64_t hi = high;
    while (hi - lo > kPlaceBytes) {
        const std::int64_t middle = lo + (hi - lo) / 2;
        const std::optional<Packet> found = FirstFrom(middle);
        if (found && found->position < high && found->dts <= t) {
            lo = middle;
        } else {
            hi = middle;
        }
    }
    return lo;
}

std::optional<Keyframe> PacketScanner::KeyframeAtOrBefore(ClipMap& map, std::size_t clip, StreamTicks time) {
    if (clip >= map.Count()) return std::nullopt;
    const std::int64_t low = map[clip].begin;
    std::int64_t high = std::min(map.EndOf(clip), mSize > 0 ? mSize : std::numeric_limits<std::int64_t>::max());
    const std::uint64_t revision = map.Revision();
    // Where the file's last video packet lies, nothing comes after it but other streams.
    if (mLastVideo && mLastVideo->position >= low && mLastVideo->position < high) {
        high = mLastVideo->position + 1;
        time = std::min(time, mLastVideo->dts);
    }
    // Read from a keyframe interval before the time (and a few frames for reordering), further
    // back where none lies there.
    StreamTicks back =
        AddTicks(std::max(mGap.Largest(), MultiplyTicks(mNominalLength, 16)), MultiplyTicks(mNominalLength, 4));
    // Where the look back starts: the time, or where the last read began when the time lies past
    // the clip's end.
    StreamTicks anchor = time;
    for (;;) {
        const StreamTicks aim = SubtractTicks(anchor, back);
        std::int64_t place = aim <= map[clip].first ? low : PlaceBefore(low, high, aim);
        if (AtFileStart(place)) place = 0;
        // Read on a little past the clip's end, so that the demuxer hands out its last packets.
        if (!SeekTo(place, high + kProbeBytes)) return std::nullopt;
        RestartDetector detector(mRule, AtFileStart(place));
        std::optional<Keyframe> best;
        // Some packets carry no byte position (MPEG-PS): there the demuxer guesses their times
        // from the packets before, and guesses otherwise right after a seek than while reading
        // on. A keyframe there is landed on from a few positioned packets before it, so that the
        // guesses have settled by the time it comes; the frames before it are passed over.
        std::int64_t recent[kSettlingPackets] = {};
        std::fill(std::begin(recent), std::end(recent), place);
        bool guessed = false;
        std::optional<StreamTicks> firstRead;
        while (const std::optional<Packet> packet = Next(high)) {
            if (packet->position >= high) break;
            if (!firstRead) firstRead = packet->dts;
            TrackClips(map, detector, *packet);
            // A clip the map did not know: the caller plans again.
            if (map.Revision() != revision) return std::nullopt;
            if (packet->dts > time) break;
            if (packet->position >= 0) {
                std::copy(std::begin(recent) + 1, std::end(recent), std::begin(recent));
                recent[kSettlingPackets - 1] = packet->position;
            } else {
                guessed = true;
            }
            NoteKeyframe(*packet);
            if (packet->key && packet->pts <= time) {
                const std::int64_t from = guessed ? recent[0] : recent[kSettlingPackets - 1];
                best = Keyframe{std::max(from, low), AddTicks(packet->pts, map[clip].offset)};
            }
        }
        if (best) return best;
        if (place <= low) return std::nullopt;
        if (firstRead && *firstRead < anchor) {
            anchor = *firstRead;
        } else {
            back = AddTicks(back, back);
        }
    }
}

std::optional<StreamTicks> PacketScanner::EndOfHeldPackets(StreamTicks keyframe) {
    if (mSize <= 0) return std::nullopt;
    mFile->SetEnd(mSize);
    if (av_seek_frame(mFormat.get(), mStreamIndex, keyframe, AVSEEK_FLAG_BACKWARD) < 0) return std::nullopt;
    std::optional<StreamTicks> end;
    while (av_read_frame(mFormat.get(), mPacket.get()) >= 0) {
        const AVPacket& p = *mPacket;
        const bool held = p.stream_index == mStreamIndex && p.pos >= 0 && p.pos <= mSize - p.size &&
                          !(p.flags & AV_PKT_FLAG_CORRUPT) && p.pts != AV_NOPTS_VALUE;
        if (held) {
            const StreamTicks packetEnd = AddTicks(p.pts, p.duration > 0 ? p.duration : mNominalLength);
            end = end ? std::max(*end, packetEnd) : packetEnd;
        }
        av_packet_unref(mPacket.get());
    }
    return end;
}

}  // namespace fw::media

#include "EditableMovie.h"

#include "FFmpegHandles.h"
#include "FrameConverter.h"
#include "FramePrefetcher.h"
#include "ClipMap.h"
#include "ClipSurvey.h"
#include "MovieClock.h"
#include "PacketScanner.h"
#include "VideoDecoder.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fw {

using media::FramePtr;
using media::StreamTicks;

namespace {

// How far a keyframe's decoding time may lie before its display time (frames held back for
// reordering): a keyframe found this much before a target is surely shown at or before it.
constexpr double kReorderMarginSeconds = 0.5;
// Seeks that land after the target are retried from further back (four times further each
// time), this many times, before going back to the start.
constexpr int kSeekAttempts = 5;
// Decoding on through this many frames costs no more than a landing on a keyframe does.
constexpr StreamTicks kFramesWorthStepping = 16;
constexpr StreamTicks kLatest = std::numeric_limits<StreamTicks>::max();
// Landings on a keyframe found for a target that fail (a keyframe that does not decode whole on
// its own) are retried from the keyframe before it, this many times.
constexpr int kKeyframeAttempts = 3;
// A move plans again when it meets clips the map did not know, at most this many times.
constexpr int kPlans = 4;
// A lookahead holds at most this many bytes of pictures ready (at least one picture, at most
// kMostFramesAhead): frames go on decoding while a page is saved, without much memory held.
constexpr std::int64_t kLookAheadBytes = std::int64_t{8} << 20;
constexpr std::int64_t kMostFramesAhead = 8;

}  // namespace

// The decoder stands at mAhead, the frame after mCurrent (decoded to learn where mCurrent's
// display ends), or at mCurrent when mAhead is not yet decoded.
class EditableMovie::Impl {
public:
    static std::unique_ptr<Impl> Open(const std::string& path, std::string& error);

    double Duration() const noexcept { return mDuration.load(std::memory_order_relaxed); }
    double Position() const noexcept { return mClock.SecondsAt(mCurrent->pts); }
    void SetPosition(double seconds);
    // The current frame's picture, and a given frame's, at width x height.
    Ref<fw::Picture> Picture(std::int32_t width, std::int32_t height) { return Convert(*mCurrent, width, height); }
    Ref<fw::Picture> Convert(const AVFrame& frame, std::int32_t width, std::int32_t height) {
        return mConverter.Convert(frame, width, height);
    }
    // A new reference to the current frame.
    FramePtr CurrentFrame() const;
    double NextFrameStart();
    std::uint64_t FramesDecoded() const noexcept { return mFramesDecodedBefore + mDecoder->FramesDecoded(); }
    std::int32_t Width() const noexcept { return mConverter.Geometry().Width(); }
    std::int32_t Height() const noexcept { return mConverter.Geometry().Height(); }

    // clips: the map of a file whose timestamps may start again, and the scanner that keeps it
    // (none for other containers). end: where its frames end on the timeline, when known from
    // the file rather than from what the container declares.
    Impl(std::string path, std::unique_ptr<media::VideoDecoder> decoder, FramePtr first,
         media::DisplayGeometry geometry, std::shared_ptr<media::ClipMap> clips,
         std::unique_ptr<media::PacketScanner> scanner, std::optional<StreamTicks> end);

private:
    void StartSurvey();
    double DurationOf(const media::VideoDecoder& decoder) const;
    void RaiseDuration(double seconds);
    void FollowSurvey(StreamTicks target);
    double DeclaredDurationOf(const media::VideoDecoder& decoder) const;
    bool FetchAhead();
    void TakeAhead();
    void StepTo(StreamTicks target);
    void Lost() noexcept;
    bool LandAtOrBefore(StreamTicks target);
    bool Reopen();

    // Containers with an index: FFmpeg's seek by time.
    bool ShouldSeekForward(StreamTicks target) const;
    StreamTicks StepOnLength() const;
    void SeekAndStepTo(StreamTicks target);
    bool SeekByTime(StreamTicks target);
    bool LandAtStart();

    // Files whose timestamps may start again: the clip map's plans.
    void MoveOnTimeline(StreamTicks target);
    bool TryWay(const media::MoveWay& way, StreamTicks target, const media::Reading& reading);
    bool SeekInClip(std::size_t clip, StreamTicks time, StreamTicks target, const media::Reading& reading);
    bool LandOn(std::int64_t position, StreamTicks target);
    void NoteKeyframe(const AVFrame& frame);
    void MapChanged();

    std::string mPath;
    std::unique_ptr<media::VideoDecoder> mDecoder;
    media::MovieClock mClock;
    media::FrameConverter mConverter;
    FramePtr mCurrent;
    FramePtr mAhead;
    bool mAheadReady = false;
    bool mEnded = false;
    // Frames decoded by the decoders this movie opened before the one it has now.
    std::uint64_t mFramesDecodedBefore = 0;
    // Where the first frame's packet starts: a way back to the start that lands elsewhere has not
    // found the first frame.
    std::int64_t mFirstPosition;
    std::shared_ptr<media::ClipMap> mClips;
    std::unique_ptr<media::PacketScanner> mScanner;
    // The map's revision when the keyframes and the duration were last placed.
    std::uint64_t mClipsKnown = 0;
    // Whole keyframes met, by time on the timeline: moves near them land there again.
    std::vector<media::Keyframe> mKeyframes;
    // Raised by whichever thread has the decoder when it finds the end, and set by the survey once
    // it has read the whole file, after which it no longer moves; read from any thread.
    std::atomic<double> mDuration;
    std::mutex mDurationLock;
    bool mFinalDuration = false;
    // Reads the whole of a file that sampling mapped; gone once it has.
    std::unique_ptr<media::ClipSurvey> mSurvey;
    // The decoder stands nowhere a move can decode on from.
    bool mLost = false;
};

std::unique_ptr<EditableMovie::Impl> EditableMovie::Impl::Open(const std::string& path, std::string& error) {
    std::unique_ptr<media::VideoDecoder> decoder = media::VideoDecoder::Open(path, error);
    if (!decoder) return nullptr;
    std::shared_ptr<media::ClipMap> clips;
    std::unique_ptr<media::PacketScanner> scanner;
    bool mapped = true;
    if (decoder->TimestampsMayRestart()) {
        // The clips of a file joined end to end run on one after another; the map of them comes
        // from reading packets without decoding them. The decoder follows it from the first
        // packet on: a first clip of a few frames ends before the first frame comes out.
        scanner = media::PacketScanner::Open(path, decoder->Stream(), decoder->Restarts(),
                                             decoder->NominalFrameTicks());
        if (scanner) {
            clips = std::make_shared<media::ClipMap>();
            mapped = scanner->MapClips(*clips);
            decoder->FollowClips(clips);
        }
    }
    // A movie is a movie only once a frame decodes; the first frame also fixes time zero and
    // the display size.
    FramePtr first = media::NewFrame();
    if (!decoder->DecodeNext(*first)) {
        error = "no frame decodes";
        return nullptr;
    }
    if (!media::FrameConverter::CanConvert(*first)) {
        error = "frames of an unconvertible pixel format";
        return nullptr;
    }
    const std::optional<media::DisplayGeometry> geometry =
        media::DisplayGeometry::Of(decoder->Format(), decoder->Stream(), *first);
    if (!geometry) {
        error = "unusable display size";
        return nullptr;
    }
    std::optional<StreamTicks> end;
    if (scanner) {
        end = scanner->FramesEnd(*clips);
    } else if (const std::optional<StreamTicks> keyframe = decoder->LastHeldKeyframe()) {
        // A file cut short whose index lists frames past its end lasts as long as the frames it
        // holds: the packets from its last keyframe say where they end, without decoding them.
        if (const auto reader = media::PacketScanner::Open(path, decoder->Stream(), decoder->Restarts(),
                                                           decoder->NominalFrameTicks())) {
            end = reader->EndOfHeldPackets(*keyframe);
        }
    }
    auto impl = std::make_unique<Impl>(path, std::move(decoder), std::move(first), *geometry, std::move(clips),
                                       std::move(scanner), end);
    // Sampling a large file at open may miss clips: reading all of it in the background makes the
    // map exact.
    if (!mapped) impl->StartSurvey();
    return impl;
}

void EditableMovie::Impl::StartSurvey() {
    std::unique_ptr<media::PacketScanner> reader = media::PacketScanner::Open(
        mPath, mDecoder->Stream(), mDecoder->Restarts(), mDecoder->NominalFrameTicks());
    if (!reader) return;
    mSurvey = std::make_unique<media::ClipSurvey>(std::move(reader), [this](StreamTicks end) {
        const std::lock_guard<std::mutex> lock(mDurationLock);
        mFinalDuration = true;
        mDuration.store(mClock.SecondsAt(end), std::memory_order_relaxed);
    });
}

// Takes in the clips the survey has found once it has read past the target and a keyframe
// interval more, so that the move is planned on a map that is exact there.
void EditableMovie::Impl::FollowSurvey(StreamTicks target) {
    const media::ClipSurvey::Findings findings = mSurvey->WaitPast(media::AddTicks(target, StepOnLength()));
    if (mClips->Adopt(findings.clips, findings.readTo)) MapChanged();
    if (findings.done) mSurvey.reset();
}

void EditableMovie::Impl::RaiseDuration(double seconds) {
    const std::lock_guard<std::mutex> lock(mDurationLock);
    if (!mFinalDuration) mDuration.store(std::max(Duration(), seconds), std::memory_order_relaxed);
}

EditableMovie::Impl::Impl(std::string path, std::unique_ptr<media::VideoDecoder> decoder, FramePtr first,
                          media::DisplayGeometry geometry, std::shared_ptr<media::ClipMap> clips,
                          std::unique_ptr<media::PacketScanner> scanner, std::optional<StreamTicks> end)
    : mPath(std::move(path)),
      mDecoder(std::move(decoder)),
      mClock(mDecoder->TimeBase(), first->pts),
      mConverter(geometry),
      mCurrent(std::move(first)),
      mAhead(media::NewFrame()),
      mFirstPosition(mCurrent->pkt_pos),
      mClips(std::move(clips)),
      mScanner(std::move(scanner)),
      mClipsKnown(mClips ? mClips->Revision() : 0),
      mDuration(end ? mClock.SecondsAt(*end) : DurationOf(*mDecoder)) {}

// The span the video stream's frames cover, from its first frame: the stream's own duration,
// or the container's when the stream has none (the container's may include longer sound), and at
// least to where the last packets' display times say the last frame ends.
double EditableMovie::Impl::DurationOf(const media::VideoDecoder& decoder) const {
    const double declared = DeclaredDurationOf(decoder);
    const std::optional<StreamTicks> end = decoder.PacketsEnd();
    return end ? std::max(declared, mClock.SecondsAt(*end)) : declared;
}

// The stream's duration counts from its own first timestamp, which is the first frame even where
// the decoded frames come out stamped later: an AVI stores no display times, and with B-frames
// FFmpeg's guessed frame times lag by the frames held back for reordering.
double EditableMovie::Impl::DeclaredDurationOf(const media::VideoDecoder& decoder) const {
    const AVStream& stream = decoder.Stream();
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
        const StreamTicks start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : mClock.Origin();
        const StreamTicks end = media::AddTicks(start, stream.duration);
        const StreamTicks from = std::min(start, mClock.Origin());
        return mClock.SecondsAt(media::AddTicks(mClock.Origin(), media::SubtractTicks(end, from)));
    }
    const AVFormatContext& format = decoder.Format();
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
        const std::int64_t start = format.start_time != AV_NOPTS_VALUE ? format.start_time : 0;
        const StreamTicks end =
            av_rescale_q(media::AddTicks(start, format.duration), AVRational{1, AV_TIME_BASE}, mClock.TimeBase());
        return mClock.SecondsAt(end);
    }
    return 0.0;
}

double EditableMovie::Impl::NextFrameStart() {
    if (!mAheadReady) FetchAhead();
    if (!mAheadReady) return std::max(Duration(), Position());
    return mClock.SecondsAt(mAhead->pts);
}

bool EditableMovie::Impl::FetchAhead() {
    av_frame_unref(mAhead.get());
    mAheadReady = !mEnded && mDecoder->DecodeNext(*mAhead);
    if (mClips && mClips->Revision() != mClipsKnown) MapChanged();
    if (!mAheadReady && !mEnded) {
        mEnded = true;
        // No frame after the current one: the movie lasts at least to the end of it, whatever
        // the file declared.
        const StreamTicks length = mCurrent->pkt_duration > 0 ? mCurrent->pkt_duration : mDecoder->NominalFrameTicks();
        RaiseDuration(mClock.SecondsAt(media::AddTicks(mCurrent->pts, length)));
    }
    return mAheadReady;
}

void EditableMovie::Impl::TakeAhead() {
    std::swap(mCurrent, mAhead);
    av_frame_unref(mAhead.get());
    mAheadReady = false;
    NoteKeyframe(*mCurrent);
}

void EditableMovie::Impl::SetPosition(double seconds) {
    const StreamTicks target = std::max(mClock.TicksAt(seconds), mClock.Origin());
    if (mClips) {
        if (mSurvey) FollowSurvey(target);
        MoveOnTimeline(target);
    } else if (mLost || target < mCurrent->pts || ShouldSeekForward(target)) {
        SeekAndStepTo(target);
    } else {
        StepTo(target);
    }
}

// Decodes forward from where the decoder stands to the last frame shown at or before target.
void EditableMovie::Impl::StepTo(StreamTicks target) {
    for (;;) {
        if (!mAheadReady && !FetchAhead()) return;
        if (mAhead->pts > target) return;
        TakeAhead();
    }
}

void EditableMovie::Impl::Lost() noexcept {
    // The picture stays on the frame reached before; the next move does not decode on from
    // wherever the decoder stands.
    mLost = true;
    mEnded = true;
    mAheadReady = false;
}

// Takes the first frame the decoder gives after a seek as the current one, if it is shown at or
// before target.
bool EditableMovie::Impl::LandAtOrBefore(StreamTicks target) {
    mEnded = false;
    mAheadReady = false;
    av_frame_unref(mAhead.get());
    if (!mDecoder->DecodeNext(*mAhead) || mAhead->pts > target) return false;
    mLost = false;
    TakeAhead();
    return true;
}

bool EditableMovie::Impl::Reopen() {
    std::string error;
    std::unique_ptr<media::VideoDecoder> decoder = media::VideoDecoder::Open(mPath, error);
    if (!decoder) return false;
    if (mClips) decoder->FollowClips(mClips);
    if (!decoder->DecodeNext(*mAhead)) return false;
    mFramesDecodedBefore += mDecoder->FramesDecoded();
    mDecoder = std::move(decoder);
    mLost = false;
    mEnded = false;
    mAheadReady = true;
    TakeAhead();
    return true;
}

// Forward, a seek pays off past the next keyframe. A full index says where that is; where the
// index holds only what reading and earlier seeks met, the distance from what has been read
// decides.
bool EditableMovie::Impl::ShouldSeekForward(StreamTicks target) const {
    if (mEnded || (mAheadReady && mAhead->pts > target)) return false;
    const std::optional<StreamTicks> sent = mDecoder->LastSent();
    if (!sent) return false;
    if (mDecoder->HasFullIndex()) {
        // Skip only what has not reached the decoder yet: the keyframe must come after the last
        // packet sent, so nothing is decoded twice.
        const std::optional<StreamTicks> next = mDecoder->KeyframeAfter(*sent);
        return next && *next <= media::SubtractTicks(target, mClock.LengthInTicks(kReorderMarginSeconds));
    }
    return media::SubtractTicks(target, *sent) > StepOnLength();
}

// How far ahead of what has been read decoding on costs no more than a seek: a keyframe interval,
// the largest met, and at least a few frames.
StreamTicks EditableMovie::Impl::StepOnLength() const {
    const StreamTicks gap = std::max(mDecoder->LargestKeyframeGap(), mScanner ? mScanner->LargestKeyframeGap() : 0);
    return std::max(gap, media::MultiplyTicks(mDecoder->NominalFrameTicks(), kFramesWorthStepping));
}

// Seeks to a picture that decodes whole shown at or before target, then decodes forward to it.
// Where no seek by time finds one, the movie goes back to its start, by each way a container may
// know, and at last by opening the file again.
void EditableMovie::Impl::SeekAndStepTo(StreamTicks target) {
    const bool repaired = mDecoder->StampsRepaired();
    if (SeekByTime(target)) {
        StepTo(target);
        // The first stamps to need repair came after this landing, which handed frames out as
        // soon as they decoded whole: it lands again, as it does from now on.
        if (repaired || !mDecoder->StampsRepaired() || SeekByTime(target)) {
            StepTo(target);
            return;
        }
    }
    if (LandAtStart()) {
        StepTo(target);
    } else {
        Lost();
    }
}

// Seeks by time to a picture that decodes whole shown at or before target. Where the first whole
// picture after a seek lies after the target the seek is tried from further back. A target past
// the end seeks back from the end: a seek beyond the last packet lands on it, which no picture
// decodes whole from.
bool EditableMovie::Impl::SeekByTime(StreamTicks target) {
    const double duration = Duration();
    const StreamTicks aim = duration > 0 ? std::min(target, mClock.TicksAt(duration)) : target;
    StreamTicks back = mClock.LengthInTicks(kReorderMarginSeconds);
    for (int attempt = 0; attempt < kSeekAttempts; ++attempt) {
        const StreamTicks seekAt = media::SubtractTicks(aim, back);
        if (seekAt <= mClock.Origin()) break;
        if (mDecoder->SeekTo(seekAt, target) && LandAtOrBefore(target)) return true;
        back = media::MultiplyTicks(back, 4);
    }
    return false;
}

// A way back to the start counts only where it gives the first frame, as when the movie was
// opened: some land on a later frame, decoded without the frames before it.
bool EditableMovie::Impl::LandAtStart() {
    for (const auto how : media::VideoDecoder::kStartSeeks) {
        if (mDecoder->SeekToStart(how, mClock.Origin()) && LandAtOrBefore(mClock.Origin()) &&
            mCurrent->pkt_pos == mFirstPosition) {
            return true;
        }
    }
    return Reopen();
}

// Each move follows the map's plan: the first way that lands at or before the target, then
// decoding on to it. A clip met on the way that the map did not know moves the clips after it,
// so the move is planned again. Where no plan lands, the file is opened again and decoded on from
// its first frame, which always reaches the target.
void EditableMovie::Impl::MoveOnTimeline(StreamTicks target) {
    for (int plan = 0; plan < kPlans; ++plan) {
        const std::optional<StreamTicks> sent = mDecoder->LastSent();
        // Lost, the decoder stands nowhere to decode on from: the move is planned as one back.
        const media::Reading reading =
            mLost ? media::Reading{kLatest, kLatest, false}
                  : media::Reading{mCurrent->pts, sent ? std::max(*sent, mCurrent->pts) : mCurrent->pts, mEnded};
        const std::uint64_t revision = mClips->Revision();
        for (const media::MoveWay& way :
             media::PlanMove(*mClips, mKeyframes, reading, target, media::MoveLimits{mClock.Origin(), StepOnLength()})) {
            const bool landed = TryWay(way, target, reading);
            if (mClips->Revision() != mClipsKnown) MapChanged();
            if (landed) {
                StepTo(target);
                return;
            }
            if (mClips->Revision() != revision) break;
        }
        if (mClips->Revision() == revision) break;
    }
    if (Reopen()) {
        StepTo(target);
    } else {
        Lost();
    }
}

bool EditableMovie::Impl::TryWay(const media::MoveWay& way, StreamTicks target, const media::Reading& reading) {
    switch (way.kind) {
        case media::MoveWay::Kind::kStepOn:
            return !mLost;
        case media::MoveWay::Kind::kLandOn:
            return LandOn(way.keyframe.position, target);
        case media::MoveWay::Kind::kSeekInClip:
            return SeekInClip(way.clip, way.time, target, reading);
        case media::MoveWay::Kind::kOpenAgain:
            return Reopen();
    }
    return false;
}

// Lands on the last keyframe of the clip shown at or before `time` (in the clip's own stamps),
// or decodes on where reading has passed it already. A keyframe that does not decode whole on its
// own gives way to the one before it.
bool EditableMovie::Impl::SeekInClip(std::size_t clip, StreamTicks time, StreamTicks target,
                                     const media::Reading& reading) {
    const std::uint64_t revision = mClips->Revision();
    for (int attempt = 0; attempt < kKeyframeAttempts; ++attempt) {
        const std::optional<media::Keyframe> keyframe = mScanner->KeyframeAtOrBefore(*mClips, clip, time);
        if (!keyframe || mClips->Revision() != revision) return false;
        if (target >= reading.shown && !reading.ended && !mLost && keyframe->stamp <= reading.read) return true;
        if (LandOn(keyframe->position, target)) return true;
        time = media::SubtractTicks(media::SubtractTicks(keyframe->stamp, (*mClips)[clip].offset), 1);
    }
    return false;
}

// Lands on the keyframe whose packet starts at that byte. Its clip's first frames come, when
// reading on, after the last frame of the clip before: they are placed so here too.
bool EditableMovie::Impl::LandOn(std::int64_t position, StreamTicks target) {
    const std::size_t clip = mClips->IndexAtByte(position);
    return mDecoder->SeekToByte(position, mClips->ShownBefore(clip)) && LandAtOrBefore(target);
}

// Keeps the whole keyframes met in a file whose timestamps may start again, so that a move near
// one lands there without looking for it. The first frame is not one: the start is found by
// opening the file again, since the demuxer may read the first packets otherwise after a seek.
void EditableMovie::Impl::NoteKeyframe(const AVFrame& frame) {
    if (!mClips || !media::VideoDecoder::IsWholeKeyframe(frame) || frame.pkt_pos < 0 ||
        frame.pkt_pos == mFirstPosition) {
        return;
    }
    const auto at = std::lower_bound(mKeyframes.begin(), mKeyframes.end(), frame.pts,
                                     [](const media::Keyframe& k, StreamTicks t) { return k.stamp < t; });
    if (at != mKeyframes.end() && at->stamp == frame.pts) return;
    mKeyframes.insert(at, media::Keyframe{frame.pkt_pos, frame.pts});
}

// Clips found while reading move the clips after them on the timeline: the keyframes met there
// are forgotten, and the duration follows the last clip.
void EditableMovie::Impl::MapChanged() {
    mClipsKnown = mClips->Revision();
    mKeyframes.clear();
    if (const std::optional<StreamTicks> end = mScanner->FramesEnd(*mClips)) {
        // The new map places the last clip elsewhere: earlier too, where a jump turns out smaller.
        const std::lock_guard<std::mutex> lock(mDurationLock);
        if (!mFinalDuration) mDuration.store(mClock.SecondsAt(*end), std::memory_order_relaxed);
    }
}

FramePtr EditableMovie::Impl::CurrentFrame() const {
    FramePtr frame(av_frame_clone(mCurrent.get()));
    if (!frame) throw std::bad_alloc();
    return frame;
}

EditableMovie::EditableMovie(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
EditableMovie::~EditableMovie() = default;

Ref<EditableMovie> EditableMovie::Open(const std::string& path) {
    std::string ignored;
    return Open(path, ignored);
}

Ref<EditableMovie> EditableMovie::Open(const std::string& path, std::string& error) {
    std::unique_ptr<Impl> impl = Impl::Open(path, error);
    if (!impl) return nullptr;
    return Ref<EditableMovie>(std::shared_ptr<EditableMovie>(new EditableMovie(std::move(impl))));
}

double EditableMovie::Duration() const noexcept { return mImpl->Duration(); }
double EditableMovie::Position() const noexcept { return mShown ? mShown->position : mImpl->Position(); }

void EditableMovie::SetPosition(double seconds) {
    RefuseWhileLent();
    mShown.reset();
    mImpl->SetPosition(seconds);
    TellListeners();
}

void EditableMovie::TellListeners() {
    // A copy: a listener may remove itself or others.
    const auto listeners = mListeners;
    for (const auto& [id, listener] : listeners) listener();
}

double EditableMovie::NextFrameStart() {
    RefuseWhileLent();
    Reseat();
    return mImpl->NextFrameStart();
}

void EditableMovie::RefuseWhileLent() const {
    if (mLent) throw std::logic_error("the movie's decoder is lent to a lookahead");
}

std::unique_ptr<media::FramePrefetcher> EditableMovie::Lend(std::vector<double> times, std::int32_t width,
                                                            std::int32_t height) {
    RefuseWhileLent();
    const std::int64_t pictureBytes = std::max<std::int64_t>(std::int64_t{width} * height * 4, 1);
    const auto depth = static_cast<std::size_t>(std::clamp(kLookAheadBytes / pictureBytes, std::int64_t{1}, kMostFramesAhead));
    if (!mShown) mShown = Shown{mImpl->Position(), mImpl->Position()};
    Impl* impl = mImpl.get();
    auto prefetcher = std::make_unique<media::FramePrefetcher>(
        std::move(times), depth,
        [impl](double t) {
            impl->SetPosition(t);
            return media::DecodedFrame{impl->CurrentFrame(), impl->Position()};
        },
        [impl, width, height](const AVFrame& frame) { return impl->Convert(frame, width, height); });
    // From here on the decoder belongs to the prefetcher's workers.
    mLent = true;
    return prefetcher;
}

void EditableMovie::Show(double requested, double position) {
    mShown = Shown{requested, position};
    TellListeners();
}

// Brings the decoder back to the frame shown, after a lookahead took it further.
void EditableMovie::Reseat() {
    if (!mShown) return;
    const double requested = mShown->requested;
    mShown.reset();
    mImpl->SetPosition(requested);
}

std::uint64_t EditableMovie::AddPositionListener(PositionListener listener) {
    const std::uint64_t id = mNextListener++;
    mListeners.emplace(id, std::move(listener));
    return id;
}

void EditableMovie::RemovePositionListener(std::uint64_t id) noexcept { mListeners.erase(id); }
Ref<fw::Picture> EditableMovie::Picture() { return Picture(MovieWidth(), MovieHeight()); }

Ref<fw::Picture> EditableMovie::Picture(std::int32_t width, std::int32_t height) {
    RefuseWhileLent();
    Reseat();
    return mImpl->Picture(width, height);
}
std::uint64_t EditableMovie::FramesDecoded() const {
    // A lookahead's worker may replace the decoder meanwhile.
    RefuseWhileLent();
    return mImpl->FramesDecoded();
}
std::int32_t EditableMovie::MovieWidth() const noexcept { return mImpl->Width(); }
std::int32_t EditableMovie::MovieHeight() const noexcept { return mImpl->Height(); }

}  // namespace fw

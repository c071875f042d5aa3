#include "EditableMovie.h"

#include "FFmpegHandles.h"
#include "FrameConverter.h"
#include "FramePrefetcher.h"
#include "MovieClock.h"
#include "VideoDecoder.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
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
// A container that indexes keyframes only as it reads them says nothing about the stretch
// ahead; beyond this distance (or twice the largest keyframe gap seen) a seek pays off anyway.
constexpr double kFarAheadSeconds = 10.0;
// Seeks that land after the target are retried from further back (four times further each
// time), this many times, before going back to the start.
constexpr int kSeekAttempts = 5;
// A lookahead holds at most this many bytes of pictures ready (at least one picture, at most
// kMostFramesAhead): frames go on decoding while a page is saved, without much memory held.
constexpr std::int64_t kLookAheadBytes = std::int64_t{8} << 20;
constexpr std::int64_t kMostFramesAhead = 8;

// Where the frames of a file cut short end (the end of the last frame it holds), found as a move
// to the end finds it: decoding from the last keyframe the file holds, on a decoder of its own so
// that the movie's stays at its first frame.
std::optional<StreamTicks> EndOfHeldFrames(const std::string& path, StreamTicks keyframe) {
    std::string ignored;
    const std::unique_ptr<media::VideoDecoder> decoder = media::VideoDecoder::Open(path, ignored);
    if (!decoder || !decoder->SeekTo(keyframe, std::numeric_limits<StreamTicks>::max())) return std::nullopt;
    const FramePtr frame = media::NewFrame();
    std::optional<StreamTicks> end;
    while (decoder->DecodeNext(*frame)) {
        const StreamTicks length = frame->pkt_duration > 0 ? frame->pkt_duration : decoder->NominalFrameTicks();
        end = media::AddTicks(frame->pts, length);
        av_frame_unref(frame.get());
    }
    return end;
}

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

    // heldEnd: where the frames of a file cut short end, when its index shows more.
    // growing: where the file's timestamps first start again (clips joined end to end), when
    // they do: past it only reading in order places its frames.
    Impl(std::string path, std::unique_ptr<media::VideoDecoder> decoder, FramePtr first,
         media::DisplayGeometry geometry, std::optional<StreamTicks> heldEnd,
         std::optional<media::VideoDecoder::GrowingPart> growing);

private:
    // A keyframe met while reading in order: where its packet starts in the file and when it was
    // shown. A move back in a file whose timestamps start again resumes reading there.
    struct Landmark {
        StreamTicks stamp;
        std::int64_t position;
    };

    double DurationOf(const media::VideoDecoder& decoder) const;
    bool FetchAhead();
    void TakeAhead();
    void StepTo(StreamTicks target);
    bool ShouldSeekForward(StreamTicks target) const;
    void SeekAndStepTo(StreamTicks target);
    bool SeekByTime(StreamTicks target, std::int64_t before);
    bool LandAtOrBefore(StreamTicks target);
    bool LandAtStart();
    bool Reopen();
    void Lost() noexcept;
    bool TimestampsRestart();
    void MoveInReadingOrder(StreamTicks target);
    const Landmark* LandmarkAtOrBefore(StreamTicks target) const;
    bool LandOn(const Landmark& landmark);
    void NoteLandmark(const AVFrame& frame);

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
    // Where the first frame's packet starts: a way back to the start that lands elsewhere (on a
    // later clip whose timestamps start again) has not found the first frame.
    std::int64_t mFirstPosition;
    // Where the timestamps start again, when they do: before there a seek by time lands where
    // reading in order does.
    std::optional<media::VideoDecoder::GrowingPart> mGrowing;
    // Whether the frames since the decoder's last move came in reading order from the first frame
    // or from a landmark, rather than after a seek by time.
    bool mInOrder = true;
    std::vector<Landmark> mLandmarks;
    // Raised by whichever thread has the decoder when it finds the end; read from any.
    std::atomic<double> mDuration;
};

std::unique_ptr<EditableMovie::Impl> EditableMovie::Impl::Open(const std::string& path, std::string& error) {
    std::unique_ptr<media::VideoDecoder> decoder = media::VideoDecoder::Open(path, error);
    if (!decoder) return nullptr;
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
    // A file cut short whose index lists frames past its end lasts as long as the frames it
    // holds: found now, moves to its end seek straight to them and the duration covers only
    // what can be shown.
    std::optional<StreamTicks> heldEnd;
    if (const std::optional<StreamTicks> keyframe = decoder->LastHeldKeyframe()) {
        heldEnd = EndOfHeldFrames(path, *keyframe);
    }
    std::optional<media::VideoDecoder::GrowingPart> growing;
    if (decoder->TimestampsMayRestart()) {
        growing = media::VideoDecoder::PartWithGrowingTimestamps(path, decoder->Stream().index);
    }
    return std::make_unique<Impl>(path, std::move(decoder), std::move(first), *geometry, heldEnd, growing);
}

EditableMovie::Impl::Impl(std::string path, std::unique_ptr<media::VideoDecoder> decoder, FramePtr first,
                          media::DisplayGeometry geometry, std::optional<StreamTicks> heldEnd,
                          std::optional<media::VideoDecoder::GrowingPart> growing)
    : mPath(std::move(path)),
      mDecoder(std::move(decoder)),
      mClock(mDecoder->TimeBase(), first->pts),
      mConverter(geometry),
      mCurrent(std::move(first)),
      mAhead(media::NewFrame()),
      mFirstPosition(mCurrent->pkt_pos),
      mGrowing(growing),
      mDuration(heldEnd ? mClock.SecondsAt(*heldEnd) : DurationOf(*mDecoder)) {}

// The span the video stream's frames cover, from its first frame: the stream's own duration,
// or the container's when the stream has none (the container's may include longer sound).
// The stream's duration counts from its own first timestamp, which is the first frame even where
// the decoded frames come out stamped later: an AVI stores no display times, and with B-frames
// FFmpeg's guessed frame times lag by the frames held back for reordering.
double EditableMovie::Impl::DurationOf(const media::VideoDecoder& decoder) const {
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
    if (!mAheadReady && !mEnded) {
        mEnded = true;
        // No frame after the current one: the movie lasts at least to the end of it, whatever
        // the file declared.
        const StreamTicks length = mCurrent->pkt_duration > 0 ? mCurrent->pkt_duration : mDecoder->NominalFrameTicks();
        mDuration.store(std::max(Duration(), mClock.SecondsAt(media::AddTicks(mCurrent->pts, length))),
                        std::memory_order_relaxed);
    }
    return mAheadReady;
}

void EditableMovie::Impl::TakeAhead() {
    std::swap(mCurrent, mAhead);
    av_frame_unref(mAhead.get());
    mAheadReady = false;
    NoteLandmark(*mCurrent);
}

void EditableMovie::Impl::SetPosition(double seconds) {
    const StreamTicks target = std::max(mClock.TicksAt(seconds), mClock.Origin());
    if (TimestampsRestart()) {
        MoveInReadingOrder(target);
    } else if (target < mCurrent->pts || ShouldSeekForward(target)) {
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

bool EditableMovie::Impl::ShouldSeekForward(StreamTicks target) const {
    if (mEnded || (mAheadReady && mAhead->pts > target)) return false;
    const std::optional<StreamTicks> sent = mDecoder->LastSent();
    if (!sent) return false;
    const StreamTicks margin = mClock.LengthInTicks(kReorderMarginSeconds);
    // Skip only what has not reached the decoder yet: the keyframe must come after the last
    // packet sent, so nothing is decoded twice.
    if (const std::optional<StreamTicks> next = mDecoder->KeyframeAfter(*sent)) return *next <= media::SubtractTicks(target, margin);
    if (mDecoder->IndexReaches(target)) return false;
    const StreamTicks gap = mDecoder->LargestKeyframeGap();
    const StreamTicks far = std::max(mClock.LengthInTicks(kFarAheadSeconds), media::AddTicks(gap, gap));
    return media::SubtractTicks(target, *sent) > far;
}

// Seeks to a picture that decodes whole shown at or before target, then decodes forward to it.
// Where no seek by time finds one, the movie goes back to its start, by each way a container may
// know, and at last by opening the file again.
void EditableMovie::Impl::SeekAndStepTo(StreamTicks target) {
    if (SeekByTime(target, std::numeric_limits<std::int64_t>::max()) || LandAtStart()) {
        StepTo(target);
    } else {
        Lost();
    }
}

// Seeks by time to a picture that decodes whole shown at or before target, whose packet lies
// before byte `before` (by the container's own means where that is the file's end). Where the
// first whole picture after a seek lies after the target the seek is tried from further back. A
// target past the end seeks back from the end: a seek beyond the last packet lands on it, which
// no picture decodes whole from.
bool EditableMovie::Impl::SeekByTime(StreamTicks target, std::int64_t before) {
    const bool anywhere = before == std::numeric_limits<std::int64_t>::max();
    const double duration = Duration();
    const StreamTicks aim = duration > 0 ? std::min(target, mClock.TicksAt(duration)) : target;
    StreamTicks back = mClock.LengthInTicks(kReorderMarginSeconds);
    for (int attempt = 0; attempt < kSeekAttempts; ++attempt) {
        const StreamTicks seekAt = media::SubtractTicks(aim, back);
        if (seekAt <= mClock.Origin()) break;
        mInOrder = false;
        const bool seeked =
            anywhere ? mDecoder->SeekTo(seekAt, target) : mDecoder->SeekToTimeBefore(seekAt, target, before);
        if (seeked && LandAtOrBefore(target) &&
            (anywhere || (mCurrent->pkt_pos >= 0 && mCurrent->pkt_pos < before))) {
            return true;
        }
        back *= 4;
    }
    return false;
}

void EditableMovie::Impl::Lost() noexcept {
    // The picture stays on the frame reached before.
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
    TakeAhead();
    return true;
}

// A way back to the start counts only where it gives the first frame, as when the movie was
// opened: some land on a later frame, decoded without the frames before it, or on the first
// frame of a later clip whose timestamps start again. An MPEG-TS or MPEG-PS demuxer reads its
// first packets otherwise after a seek than after opening (it may settle on another packet size
// on the way), so such a file is opened again: its start then reads as it did.
bool EditableMovie::Impl::LandAtStart() {
    mInOrder = false;
    if (mDecoder->TimestampsMayRestart()) return Reopen();
    for (const auto how : media::VideoDecoder::kStartSeeks) {
        if (mDecoder->SeekToStart(how, mClock.Origin()) && LandAtOrBefore(mClock.Origin()) &&
            mCurrent->pkt_pos == mFirstPosition) {
            mInOrder = true;
            return true;
        }
    }
    return Reopen();
}

bool EditableMovie::Impl::TimestampsRestart() {
    // Found by sampling when the movie opened, or by reading across a place the samples missed
    // (from where on nothing is known to be found by time).
    if (!mGrowing && mDecoder->TimestampsMayRestart() && mDecoder->TimestampsWentBack()) {
        mGrowing = media::VideoDecoder::GrowingPart{0, mClock.Origin()};
    }
    return mGrowing.has_value();
}

// In a file whose timestamps start again, a seek by time finds the frame that reading in order
// shows only before the first restart. Elsewhere the file is read in order, from the nearest
// landmark met before or from its start.
void EditableMovie::Impl::MoveInReadingOrder(StreamTicks target) {
    const bool back = target < mCurrent->pts || !mInOrder;
    const Landmark* landmark = LandmarkAtOrBefore(target);
    // Past the growing part times say little of how far frames lie apart (after a restart,
    // reading in order stamps frames a tick apart), bytes do. Before it keyframes lie about `gap`
    // apart: a landmark no further back is about where a seek would land, and going on from the
    // current frame costs less than landing on one nearer than that.
    const bool pastGrowing = target > mGrowing->lastTime;
    const StreamTicks gap = std::max(mDecoder->LargestKeyframeGap(), mClock.LengthInTicks(kReorderMarginSeconds));
    const bool ahead = landmark && (back || (pastGrowing ? landmark->position > mCurrent->pkt_pos
                                                         : landmark->stamp > media::AddTicks(mCurrent->pts, gap)));
    const bool seekable = mGrowing->end > 0 && (back || (mCurrent->pkt_pos >= 0 && mCurrent->pkt_pos < mGrowing->end &&
                                                         ShouldSeekForward(target)));
    if (back || ahead || seekable) {
        const bool near = ahead && (pastGrowing || landmark->stamp >= media::SubtractTicks(target, gap));
        bool placed = (near && LandOn(*landmark)) || (seekable && SeekByTime(target, mGrowing->end));
        if (placed) mInOrder = true;
        if (!placed) placed = (landmark && !near && LandOn(*landmark)) || LandAtStart();
        if (!placed) {
            Lost();
            return;
        }
    }
    StepTo(target);
}

const EditableMovie::Impl::Landmark* EditableMovie::Impl::LandmarkAtOrBefore(StreamTicks target) const {
    const auto after = std::upper_bound(mLandmarks.begin(), mLandmarks.end(), target,
                                        [](StreamTicks t, const Landmark& landmark) { return t < landmark.stamp; });
    return after == mLandmarks.begin() ? nullptr : &*std::prev(after);
}

// Seeks to the landmark's packet and takes its frame, stamped as reading in order stamped it;
// frames the decoder gives before it (from references before the seek) are passed over.
bool EditableMovie::Impl::LandOn(const Landmark& landmark) {
    constexpr int kMostFramesBefore = 16;
    mInOrder = false;
    if (!mDecoder->SeekToByte(landmark.position)) return false;
    mEnded = false;
    mAheadReady = false;
    for (int i = 0; i < kMostFramesBefore; ++i) {
        av_frame_unref(mAhead.get());
        if (!mDecoder->DecodeNext(*mAhead)) break;
        if (mAhead->pkt_pos != landmark.position) continue;
        mDecoder->ContinueFrom(*mAhead, landmark.stamp);
        TakeAhead();
        mInOrder = true;
        return true;
    }
    return false;
}

// Keeps the keyframes that reading in order meets in a file whose timestamps may start again,
// so that a move back there need not read from the start. The first frame is not one: the start
// is found by opening the file again.
void EditableMovie::Impl::NoteLandmark(const AVFrame& frame) {
    if (!mInOrder || !mDecoder->TimestampsMayRestart() || !media::VideoDecoder::IsWholeKeyframe(frame) ||
        frame.pkt_pos < 0 || frame.pkt_pos == mFirstPosition ||
        (!mLandmarks.empty() && frame.pts <= mLandmarks.back().stamp)) {
        return;
    }
    mLandmarks.push_back({frame.pts, frame.pkt_pos});
}

bool EditableMovie::Impl::Reopen() {
    std::string error;
    std::unique_ptr<media::VideoDecoder> decoder = media::VideoDecoder::Open(mPath, error);
    if (!decoder || !decoder->DecodeNext(*mAhead)) return false;
    mFramesDecodedBefore += mDecoder->FramesDecoded();
    mDecoder = std::move(decoder);
    mEnded = false;
    mAheadReady = true;
    mInOrder = true;
    TakeAhead();
    return true;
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
std::uint64_t EditableMovie::FramesDecoded() const noexcept { return mImpl->FramesDecoded(); }
std::int32_t EditableMovie::MovieWidth() const noexcept { return mImpl->Width(); }
std::int32_t EditableMovie::MovieHeight() const noexcept { return mImpl->Height(); }

}  // namespace fw

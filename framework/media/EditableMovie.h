#pragma once

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

namespace media {
class FramePrefetcher;
}

// A movie file opened for frame-accurate reading. Each instance owns its own demuxer and decoder,
// so two instances on one file move independently. Times are seconds from the first frame.
class EditableMovie {
public:
    // A finished movie, or nil when the file holds no readable video (or is refused).
    static Ref<EditableMovie> Open(const std::string& path);
    // The same, with the reason for a nil result in `error` (FFmpeg's own text where it has one).
    static Ref<EditableMovie> Open(const std::string& path, std::string& error);

    ~EditableMovie();
    EditableMovie(const EditableMovie&) = delete;
    EditableMovie& operator=(const EditableMovie&) = delete;

    double Duration() const noexcept;
    // The start time of the current frame.
    double Position() const noexcept;
    // Moves to the frame displayed at that time: the last frame whose start time is at or before
    // it; below 0 the first frame, past the end the last frame.
    void SetPosition(double seconds);
    // The current frame as a new picture of MovieWidth x MovieHeight (display size), or nil when
    // that frame cannot be converted.
    Ref<fw::Picture> Picture();
    // The current frame as a new picture of width x height, scaled straight from the decoded
    // frame with a bicubic filter (turned upright as the display size is), or nil when that frame
    // cannot be converted. Picture() is Picture(MovieWidth(), MovieHeight()). Sizes below 1 or
    // past the limits of a shown picture raise std::invalid_argument.
    Ref<fw::Picture> Picture(std::int32_t width, std::int32_t height);
    // The start time of the frame after the current one (Duration after the last frame): when
    // a player moving forward shows a new frame.
    double NextFrameStart();

    // Called after every SetPosition: whatever shows the movie shows the new frame. The number
    // returned removes the listener.
    using PositionListener = std::function<void()>;
    std::uint64_t AddPositionListener(PositionListener listener);
    void RemovePositionListener(std::uint64_t id) noexcept;
    std::int32_t MovieWidth() const noexcept;
    std::int32_t MovieHeight() const noexcept;

    // Announces the times that the movie will be moved to next, one after another: their frames
    // are then decoded and converted on a worker thread, a few ahead, while the caller does other
    // work, and SetPosition to each of them in turn (the same numbers) finds its frame ready.
    // Pictures come at width x height (the movie's own size by default). Moving anywhere else,
    // or asking for the frame after the current one or for a second picture of one frame, ends
    // the lookahead first; the movie then goes on from the frame it showed last.
    void LookAhead(std::vector<double> times);
    void LookAhead(std::vector<double> times, std::int32_t width, std::int32_t height);
    // Stops the worker and waits for it; the frames it decoded that were not asked for go.
    void EndLookAhead() noexcept;

    double SelStart() const noexcept { return mSelStart; }
    void SetSelStart(double v) noexcept { mSelStart = v; }
    double SelLength() const noexcept { return mSelLength; }
    void SetSelLength(double v) noexcept { mSelLength = v; }

    class Impl;

private:
    explicit EditableMovie(std::unique_ptr<Impl> impl);

    // The frame shown while the decoder may stand elsewhere (during a lookahead, or after one
    // until the decoder is needed again): the time asked for, the time reached, and the picture
    // fetched ahead (nil for a frame that could not be converted) until it is handed out.
    struct Shown {
        double requested = 0.0;
        double position = 0.0;
        std::optional<Ref<fw::Picture>> picture;
    };
    void Reseat();

    std::unique_ptr<Impl> mImpl;
    std::optional<Shown> mShown;
    // After mImpl, so that it goes first: its worker uses mImpl.
    std::unique_ptr<media::FramePrefetcher> mLookAhead;
    std::map<std::uint64_t, PositionListener> mListeners;
    std::uint64_t mNextListener = 1;
    double mSelStart = 0.0;
    double mSelLength = 0.0;
};

// Looks ahead on a movie for the life of the guard, and ends the lookahead on every way out.
class ScopedLookAhead {
public:
    ScopedLookAhead(const Ref<EditableMovie>& movie, std::vector<double> times);
    ScopedLookAhead(const Ref<EditableMovie>& movie, std::vector<double> times, std::int32_t width,
                    std::int32_t height);
    ~ScopedLookAhead();
    ScopedLookAhead(const ScopedLookAhead&) = delete;
    ScopedLookAhead& operator=(const ScopedLookAhead&) = delete;

private:
    Ref<EditableMovie> mMovie;
};

}  // namespace fw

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

class MovieLookAhead;
namespace media {
class FramePrefetcher;
}

// A movie file opened for frame-accurate reading. Each instance owns its own demuxer and decoder,
// so two instances on one file move independently. Times are seconds from the first frame.
// While a MovieLookAhead borrows the decoder, SetPosition, Picture, NextFrameStart and
// FramesDecoded throw std::logic_error; Duration and Position answer from any thread that owns
// the movie.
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
    // Whether a MovieLookAhead has the decoder now.
    bool IsLent() const noexcept { return mLent; }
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
    // How many frames have been decoded since the movie opened, shown or passed over: what its
    // moves have cost. Refused while lent (std::logic_error), as SetPosition is.
    std::uint64_t FramesDecoded() const;

    double SelStart() const noexcept { return mSelStart; }
    void SetSelStart(double v) noexcept { mSelStart = v; }
    double SelLength() const noexcept { return mSelLength; }
    void SetSelLength(double v) noexcept { mSelLength = v; }

    class Impl;

private:
    friend class MovieLookAhead;
    explicit EditableMovie(std::unique_ptr<Impl> impl);

    // The frame shown while the decoder may stand elsewhere (during a lookahead, or after one
    // until the decoder is needed again): the time asked for and the time reached.
    struct Shown {
        double requested = 0.0;
        double position = 0.0;
    };
    // Lends the decoder to a prefetcher of the frames at `times` at width x height, from the
    // frame shown now; Return, once the prefetcher is gone, gives it back. In between the movie
    // shows the frames that the lookahead hands out (Show).
    std::unique_ptr<media::FramePrefetcher> Lend(std::vector<double> times, std::int32_t width, std::int32_t height);
    void Return() noexcept { mLent = false; }
    void Show(double requested, double position);
    void RefuseWhileLent() const;
    void Reseat();
    void TellListeners();

    std::unique_ptr<Impl> mImpl;
    std::optional<Shown> mShown;
    bool mLent = false;
    std::map<std::uint64_t, PositionListener> mListeners;
    std::uint64_t mNextListener = 1;
    double mSelStart = 0.0;
    double mSelLength = 0.0;
};

}  // namespace fw

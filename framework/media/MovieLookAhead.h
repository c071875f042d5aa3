#pragma once

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"
#include "framework/media/EditableMovie.h"
#include "framework/media/FramePrefetcher.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

// The frames of a movie at a series of times, fetched ahead: while it lives, the movie's decoder
// is lent to two worker threads that decode and convert the next frames while the caller works
// on the ones before. Frame k of the series is asked for by its index k, never by its time.
// Frames asked for in the series' order are served from the workers; a frame asked for out of
// order (or after a frame failed) stops the workers and is fetched from the movie directly,
// which counts as missed. The movie, which shows every frame handed out, goes on from the
// last one once the lookahead is gone.
class MovieLookAhead {
public:
    // Pictures come at width x height.
    MovieLookAhead(Ref<EditableMovie> movie, std::vector<double> times, std::int32_t width, std::int32_t height);
    ~MovieLookAhead();
    MovieLookAhead(const MovieLookAhead&) = delete;
    MovieLookAhead& operator=(const MovieLookAhead&) = delete;

    // Moves the movie to the frame at times[index] (its position listeners hear of it) and gives
    // that frame's picture (nil when it cannot be converted) and the start time that the movie
    // reached. Rethrows what decoding or converting it threw; std::out_of_range for an index
    // past the series.
    media::FetchedFrame Frame(std::size_t index);

    std::size_t Served() const noexcept { return mServed; }
    std::size_t Missed() const noexcept { return mMissed; }

private:
    void Stop() noexcept;

    Ref<EditableMovie> mMovie;
    const std::vector<double> mTimes;
    const std::int32_t mWidth;
    const std::int32_t mHeight;
    std::unique_ptr<media::FramePrefetcher> mFetcher;
    std::size_t mServed = 0;
    std::size_t mMissed = 0;
};

}  // namespace fw

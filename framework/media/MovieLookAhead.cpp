/*
 * Serves a movie's frames from a FramePrefetcher that borrows the movie's decoder, falling back to
 * seeking the movie directly on any out-of-order request; Stop hands the decoder back once, and
 * every frame handed out moves the movie there.
 */
#include "MovieLookAhead.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace fw {

MovieLookAhead::MovieLookAhead(Ref<EditableMovie> movie, std::vector<double> times, std::int32_t width,
                               std::int32_t height)
    : mMovie(std::move(movie)), mTimes(std::move(times)), mWidth(width), mHeight(height) {
    mFetcher = mMovie->Lend(mTimes, mWidth, mHeight);
}

MovieLookAhead::~MovieLookAhead() { Stop(); }

void MovieLookAhead::Stop() noexcept {
    // Every miss calls Stop, so later calls must not return the decoder again.
    if (!mFetcher) return;
    mFetcher.reset();
    mMovie->Return();
}

media::FetchedFrame MovieLookAhead::Frame(std::size_t index) {
    if (index >= mTimes.size()) {
        throw std::out_of_range("frame " + std::to_string(index) + " of a lookahead of " +
                                std::to_string(mTimes.size()));
    }
    if (mFetcher && mFetcher->NextIndex() == index) {
        media::FetchedFrame frame = mFetcher->Take();
        ++mServed;
        mMovie->Show(mTimes[index], frame.position);
        return frame;
    }
    // With the prefetcher gone, every later frame takes this direct path.
    Stop();
    ++mMissed;
    mMovie->SetPosition(mTimes[index]);
    return media::FetchedFrame{mMovie->Picture(mWidth, mHeight), mMovie->Position()};
}

}  // namespace fw

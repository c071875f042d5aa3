#pragma once

#include "Control.h"

#include "framework/base/Clock.h"
#include "framework/media/EditableMovie.h"

#include <cstdint>
#include <memory>

class QTimer;

namespace fw {

class MoviePlayerWidget;

// Shows an editable movie: its current frame fitted in the control with its aspect kept, over a
// controller bar (play and pause, step buttons with HasStep, a position scrubber, the time) when
// Controller is not 0. A move of the movie made by the program shows at once. Playing advances
// the movie at its own frame times, read on the player's clock; with PlaySelection it plays from
// SelStart for SelLength and stops there (an empty selection plays as without it). It plays no
// sound.
//
// Instance events: "Open" ( ), "Play" ( ) raised when playing starts.
class MoviePlayer : public Control {
public:
    MoviePlayer();
    ~MoviePlayer() override;

    // The movie shown, nil for none. Setting one shows it at once (and plays it with AutoPlay).
    Ref<EditableMovie> Movie() const { return mMovie; }
    void SetMovie(const Ref<EditableMovie>& movie);

    // The movie's position in seconds (0 without a movie); setting it moves the movie.
    double Position() const;
    void SetPosition(double seconds);

    bool PlaySelection() const noexcept { return mPlaySelection; }
    void SetPlaySelection(bool v) { mPlaySelection = v; }

    bool Playing() const noexcept { return mPlaying; }
    void Play();
    void Stop();

    // The clock that playing keeps pace with: the steady clock unless another is given (a test's
    // manual clock). Given one while playing, the movie plays on from the frame shown.
    const std::shared_ptr<Clock>& PlayClock() const noexcept { return mClock; }
    void SetPlayClock(std::shared_ptr<Clock> clock);

    // Design-time properties. Controller 0 shows no bar; any other value the full bar.
    std::int32_t Controller() const noexcept { return mController; }
    void SetController(std::int32_t v);
    bool HasStep() const noexcept { return mHasStep; }
    void SetHasStep(bool v);
    bool Border() const noexcept { return mBorder; }
    void SetBorder(bool v);
    bool AutoPlay() const noexcept { return mAutoPlay; }
    void SetAutoPlay(bool v) { mAutoPlay = v; }
    bool Looping() const noexcept { return mLooping; }
    void SetLooping(bool v) { mLooping = v; }
    // With AutoResize a new movie gives the control its size (and the bar's height).
    bool AutoResize() const noexcept { return mAutoResize; }
    void SetAutoResize(bool v) { mAutoResize = v; }

protected:
    const PropertySetters& Setters() const override;

private:
    friend class MoviePlayerWidget;

    MoviePlayerWidget& View() const;
    void Tick();
    void ScheduleTick();
    void StartRun(double from);
    double PlayTime() const;
    void StepFrames(int direction);
    bool PlaysSelection() const;
    double PlayEnd() const;
    double PlayStart() const;

    Ref<EditableMovie> mMovie;
    std::uint64_t mListener = 0;
    bool mPlaySelection = false;
    bool mPlaying = false;
    double mPlayFrom = 0.0;             // movie time where the current run began
    Clock::Duration mPlayClockStart{};  // the clock's time at that moment
    std::shared_ptr<Clock> mClock;
    std::uint64_t mClockListener = 0;
    // Wakes the player when the next frame is due on a clock that flows.
    QTimer* mTimer;

    std::int32_t mController = 0;
    bool mHasStep = false;
    bool mBorder = false;
    bool mAutoPlay = false;
    bool mLooping = false;
    bool mAutoResize = false;
};

}  // namespace fw

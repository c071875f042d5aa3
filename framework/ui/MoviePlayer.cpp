#include "MoviePlayer.h"

#include "ControlWidget.h"
#include "EventGuard.h"
#include "PictureImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace fw {

namespace {

constexpr int kBarHeight = 24;
// The scrubber counts milliseconds.
constexpr double kScrubberUnits = 1000.0;

// "m:ss", or "h:mm:ss" from an hour on.
QString TimeText(double seconds) {
    const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return QString::fromLatin1(text);
}

}  // namespace

// The view is made before its player exists (the player's base takes it), so it only keeps the
// link here and reads nothing of the player until the player has arranged it.
class MoviePlayerWidget : public QWidget, public ControlLink {
public:
    explicit MoviePlayerWidget(MoviePlayer* owner) : ControlLink(owner), mBar(new QWidget(this)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* layout = new QHBoxLayout(mBar);
        layout->setContentsMargins(2, 0, 4, 0);
        layout->setSpacing(2);
        mPlay = AddButton(layout, QStyle::SP_MediaPlay, [](MoviePlayer& p) { p.Playing() ? p.Stop() : p.Play(); });
        mStepBack = AddButton(layout, QStyle::SP_MediaSeekBackward, [](MoviePlayer& p) { p.StepFrames(-1); });
        mStepForward = AddButton(layout, QStyle::SP_MediaSeekForward, [](MoviePlayer& p) { p.StepFrames(1); });
        mScrubber = new QSlider(Qt::Horizontal, mBar);
        layout->addWidget(mScrubber, 1);
        mTime = new QLabel(mBar);
        layout->addWidget(mTime);
        QObject::connect(mScrubber, &QSlider::sliderMoved, [this](int value) {
            WithPlayer([value](MoviePlayer& p) {
                p.Stop();
                p.SetPosition(value / kScrubberUnits);
            });
        });
        mBar->setAutoFillBackground(true);
    }

    // The movie or its position changed: the bar follows and the frame is painted anew.
    void Sync() {
        MoviePlayer* player = Player();
        if (player == nullptr) return;
        const Ref<EditableMovie>& movie = player->mMovie;
        const double duration = movie ? movie->Duration() : 0.0;
        const double position = player->Position();
        {
            const QSignalBlocker block(mScrubber);
            mScrubber->setRange(0, static_cast<int>(std::min(duration * kScrubberUnits, 2.0e9)));
            mScrubber->setValue(static_cast<int>(std::min(position * kScrubberUnits, 2.0e9)));
        }
        mScrubber->setEnabled(movie != nullptr);
        mTime->setText(TimeText(position) + QStringLiteral(" / ") + TimeText(duration));
        mPlay->setIcon(style()->standardIcon(player->Playing() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        update();
    }

    void Arrange() {
        MoviePlayer* player = Player();
        const bool bar = player != nullptr && player->Controller() != 0;
        const int border = player != nullptr && player->Border() ? 1 : 0;
        mBar->setVisible(bar);
        mBar->setGeometry(border, height() - border - kBarHeight, std::max(0, width() - 2 * border), kBarHeight);
        mStepBack->setVisible(player != nullptr && player->HasStep());
        mStepForward->setVisible(player != nullptr && player->HasStep());
        update();
    }

    // Where the frame may go: inside the border, above the bar.
    QRect MovieArea() const {
        MoviePlayer* player = Player();
        QRect area = rect();
        if (player != nullptr && player->Border()) area.adjust(1, 1, -1, -1);
        if (player != nullptr && player->Controller() != 0) area.setBottom(area.bottom() - kBarHeight);
        return area;
    }

protected:
    void resizeEvent(QResizeEvent*) override { Arrange(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        MoviePlayer* player = Player();
        if (player != nullptr && player->Border()) {
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        const QRect area = MovieArea();
        painter.fillRect(area, Qt::black);
        if (player == nullptr || !player->mMovie || area.isEmpty()) return;
        RunGuarded([&] { RefreshFrame(*player->mMovie); });
        if (!mFrame || mFrame->Width() <= 0 || mFrame->Height() <= 0) return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(Fitted(area, mFrame->Width(), mFrame->Height()), PictureView(*mFrame));
    }

private:
    MoviePlayer* Player() const { return static_cast<MoviePlayer*>(LinkedControl()); }

    template <class F>
    void WithPlayer(F action) {
        RunGuarded([this, action] {
            if (MoviePlayer* player = Player()) action(*player);
        });
    }

    template <class F>
    QToolButton* AddButton(QHBoxLayout* layout, QStyle::StandardPixmap icon, F action) {
        auto* button = new QToolButton(mBar);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, [this, action] { WithPlayer(action); });
        return button;
    }

    // The picture of the movie's current frame, made again only when the movie or its
    // position changed since the last paint.
    void RefreshFrame(EditableMovie& movie) {
        const double position = movie.Position();
        if (mFrame && mFrameMovie == &movie && mFramePosition == position) return;
        mFrame = movie.Picture();
        mFrameMovie = &movie;
        mFramePosition = position;
    }

    // The largest rectangle of the picture's proportions inside the area, centred.
    static QRect Fitted(const QRect& area, int width, int height) {
        const double scale = std::min(static_cast<double>(area.width()) / width,
                                      static_cast<double>(area.height()) / height);
        const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
        return {area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h};
    }

    QWidget* mBar;
    QToolButton* mPlay;
    QToolButton* mStepBack;
    QToolButton* mStepForward;
    QSlider* mScrubber;
    QLabel* mTime;
    Ref<Picture> mFrame;
    const EditableMovie* mFrameMovie = nullptr;
    double mFramePosition = 0.0;
};

MoviePlayer::MoviePlayer() : Control(new MoviePlayerWidget(this)), mTimer(new QTimer(Widget())) {
    DeclareEvent<void()>("Play");
    mTimer->setSingleShot(true);
    mTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(mTimer, &QTimer::timeout, [this] { RunGuarded([this] { Tick(); }); });
    SetPlayClock(std::make_shared<SteadyClock>());
    // Every field is set now: the view may read them.
    View().Arrange();
}

MoviePlayer::~MoviePlayer() {
    mTimer->stop();
    mClock->RemoveMoveListener(mClockListener);
    if (mMovie) mMovie->RemovePositionListener(mListener);
}

void MoviePlayer::SetPlayClock(std::shared_ptr<Clock> clock) {
    if (!clock) throw NilObjectException("no clock");
    if (mClock) mClock->RemoveMoveListener(mClockListener);
    mClock = std::move(clock);
    // The player lives no longer than its clock (it holds it) and removes its listener when it goes.
    mClockListener = mClock->AddMoveListener([this] { RunGuarded([this] { Tick(); }); });
    if (mPlaying) {
        StartRun(mMovie->Position());
        ScheduleTick();
    }
}

MoviePlayerWidget& MoviePlayer::View() const { return *static_cast<MoviePlayerWidget*>(Widget()); }

void MoviePlayer::SetMovie(const Ref<EditableMovie>& movie) {
    Stop();
    if (mMovie) mMovie->RemovePositionListener(mListener);
    mMovie = movie;
    if (mMovie) {
        // The player lives longer than its listener: it removes it when it goes.
        mListener = mMovie->AddPositionListener([this] { View().Sync(); });
        if (mAutoResize) {
            const std::int32_t border = mBorder ? 2 : 0;
            SetWidth(mMovie->MovieWidth() + border);
            SetHeight(mMovie->MovieHeight() + border + (mController != 0 ? kBarHeight : 0));
        }
    }
    View().Sync();
    if (mMovie && mAutoPlay) Play();
}

double MoviePlayer::Position() const { return mMovie ? mMovie->Position() : 0.0; }

void MoviePlayer::SetPosition(double seconds) {
    if (mMovie) mMovie->SetPosition(seconds);
}

// An empty selection has nothing to play: the player then plays the movie as without
// PlaySelection (a new movie starts with one).
bool MoviePlayer::PlaysSelection() const { return mPlaySelection && mMovie->SelLength() > 0.0; }

double MoviePlayer::PlayEnd() const {
    if (PlaysSelection()) return mMovie->SelStart() + mMovie->SelLength();
    return mMovie->Duration();
}

// Where a press of play starts: where the movie stands, unless that is at or past the end of
// what plays (then its beginning) or, playing the selection, outside it.
double MoviePlayer::PlayStart() const {
    const double begin = PlaysSelection() ? mMovie->SelStart() : 0.0;
    const double end = PlayEnd();
    const double position = mMovie->Position();
    const bool inside = position >= begin && mMovie->NextFrameStart() < end;
    return inside ? position : begin;
}

void MoviePlayer::Play() {
    if (!mMovie || mPlaying) return;
    const double start = PlayStart();
    if (start != mMovie->Position()) mMovie->SetPosition(start);
    if (PlayEnd() <= start) return;
    StartRun(start);
    mPlaying = true;
    View().Sync();
    RaiseEvent("Play");
    if (mPlaying) ScheduleTick();
}

void MoviePlayer::Stop() {
    if (!mPlaying) return;
    mPlaying = false;
    mTimer->stop();
    View().Sync();
}

void MoviePlayer::StartRun(double from) {
    mPlayFrom = from;
    mPlayClockStart = mClock->Now();
}

// The movie time that the clock has reached in the current run.
double MoviePlayer::PlayTime() const {
    return mPlayFrom + std::chrono::duration<double>(mClock->Now() - mPlayClockStart).count();
}

// Shows the frame of the time the clock has reached, when it is not the one shown. Frames whose
// time went by while the program was held up are passed over: the movie keeps its pace.
void MoviePlayer::Tick() {
    if (!mPlaying || !mMovie) return;
    const double end = PlayEnd();
    const double now = PlayTime();
    if (now < end) {
        if (now < mMovie->Position() || now >= mMovie->NextFrameStart()) mMovie->SetPosition(now);
        ScheduleTick();
        return;
    }
    mMovie->SetPosition(end);
    if (mLooping) {
        StartRun(PlaysSelection() ? mMovie->SelStart() : 0.0);
        mMovie->SetPosition(mPlayFrom);
        ScheduleTick();
        return;
    }
    Stop();
}

// The next tick comes when the next frame is due.
void MoviePlayer::ScheduleTick() {
    const double due = std::min(mMovie->NextFrameStart(), PlayEnd());
    const double wait = std::clamp(std::ceil((due - PlayTime()) * 1000.0), 1.0, 1000.0);
    mTimer->start(static_cast<int>(wait));
}

void MoviePlayer::StepFrames(int direction) {
    if (!mMovie) return;
    Stop();
    if (direction > 0) {
        mMovie->SetPosition(mMovie->NextFrameStart());
    } else {
        // Just before the current frame: the frame before it.
        mMovie->SetPosition(mMovie->Position() - 1e-6);
    }
}

void MoviePlayer::SetController(std::int32_t v) {
    mController = v;
    View().Arrange();
}

void MoviePlayer::SetHasStep(bool v) {
    mHasStep = v;
    View().Arrange();
}

void MoviePlayer::SetBorder(bool v) {
    mBorder = v;
    View().Arrange();
}

const PropertySetters& MoviePlayer::Setters() const {
    static const PropertySetters setters = [] {
        PropertySetters s(&ControlSetters());
        s.Add("Controller", &MoviePlayer::SetController)
            .Add("HasStep", &MoviePlayer::SetHasStep)
            .Add("Border", &MoviePlayer::SetBorder)
            .Add("AutoPlay", &MoviePlayer::SetAutoPlay)
            .Add("Looping", &MoviePlayer::SetLooping)
            .Add("AutoResize", &MoviePlayer::SetAutoResize)
            // No sound, one kind of player, forward play only.
            .Ignore<bool>("Speaker")
            .Ignore<std::int32_t>("PlayerType")
            .Ignore<bool>("Palindrome");
        return s;
    }();
    return setters;
}

}  // namespace fw

#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/core/engine.h"

namespace platform {

namespace {

// Times within this of a moment count as having reached it (60 frames of 1/60 s reach 1 s).
constexpr double kEpsilon = 1e-6;
constexpr std::uint32_t kShakePositionSeed = 0x5eed1u;
constexpr std::uint32_t kShakeScaleSeed = 0x5eed2u;

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

float ReadAlpha(const Node& node) {
    if (node.picture) return node.picture->color.a;
    if (node.text) return node.text->color.a;
    return 0;
}

void WriteAlpha(Node& node, float alpha) {
    if (node.picture)
        node.picture->color.a = alpha;
    else if (node.text)
        node.text->color.a = alpha;
}

// Calls a copy, so the callback may replace or release the original while it runs.
void Call(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;
    copy();
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// --- Tween ---

Tween::Tween(Kind kind, NodeRef node, float duration)
    : kind_(kind), node_(node), duration_(std::max(0.f, duration)) {}

Tween Tween::Move(NodeRef node, Vec3 to, float duration) {
    Tween t(Kind::Move, node, duration);
    t.to_ = to;
    return t;
}

Tween Tween::Scale(NodeRef node, Vec3 to, float duration) {
    Tween t(Kind::Scale, node, duration);
    t.to_ = to;
    return t;
}

Tween Tween::Rotate(NodeRef node, float toDegrees, float duration) {
    Tween t(Kind::Rotate, node, duration);
    t.to_.x = toDegrees;
    return t;
}

Tween Tween::Fade(NodeRef node, float toAlpha, float duration) {
    Tween t(Kind::Fade, node, duration);
    t.to_.x = toAlpha;
    return t;
}

Tween Tween::Shake(Kind kind, NodeRef node, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    Tween t(kind, node, duration);
    t.strength_ = strength;
    t.vibrato_ = vibrato;
    t.randomness_ = randomness;
    t.fadeOut_ = fadeOut;
    t.seed_ = kind == Kind::ShakePosition ? kShakePositionSeed : kShakeScaleSeed;
    return t;
}

Tween Tween::ShakePosition(NodeRef node, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shake(Kind::ShakePosition, node, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tween::ShakeScale(NodeRef node, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    return Shake(Kind::ShakeScale, node, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t(Kind::Value, NodeRef(), duration);
    t.from_ = from;
    t.to_.x = to;
    t.setter_ = std::move(setter);
    return t;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetSeed(std::uint32_t seed) {
    seed_ = seed;
    return *this;
}

TweenSequence Tween::Play() const {
    auto seq = TweenSequence::Create();
    seq.Append(*this);
    return seq;
}

// --- Sequence state ---

namespace detail {

struct SequenceState {
    enum class Status { Playing, Finished, Killed };

    // A tween (or an empty pause) placed on the timeline.
    struct Step {
        explicit Step(const Tween& t) : tween(t) {}
        Tween tween;
        bool pause = false;
        double start = 0, end = 0;
        enum class Phase { Waiting, Running, Done } phase = Phase::Waiting;
        Vec3 from;                 // start value, read when the step starts
        std::vector<Vec3> swings;  // shakes: offsets at the swing points, zero at both ends
        std::mt19937 random;
    };
    struct Callback {
        double time;
        std::function<void()> fn;
    };
    // A moment on the timeline; at equal times ends come first, then callbacks, then starts.
    struct Event {
        enum class Kind { End = 0, Callback = 1, Start = 2 } kind;
        double time;
        int index;  // step or callback
    };

    std::vector<Step> steps;
    std::vector<Callback> callbacks;
    std::function<void()> onStart, onComplete;
    int loops = 1;
    int loopsDone = 0;
    double stepsEnd = 0;  // where the next Append goes
    int lastStep = -1;    // what the next Join joins
    bool started = false;
    Status status = Status::Playing;
    double time = 0;  // within the current repetition
    std::vector<Event> events;
    std::size_t cursor = 0;  // next event of the current repetition

    bool Building() const { return !started && status == Status::Playing; }

    double Duration() const {
        double d = stepsEnd;
        for (auto& c : callbacks) d = std::max(d, c.time);
        return d;
    }

    void AddStep(const Tween& tween, double start, bool pause) {
        Step s(tween);
        s.pause = pause;
        s.start = start;
        s.end = start + tween.duration_;
        s.random.seed(tween.seed_);
        steps.push_back(std::move(s));
        lastStep = static_cast<int>(steps.size()) - 1;
        stepsEnd = std::max(stepsEnd, steps.back().end);
    }

    void Append(const Tween& tween) { AddStep(tween, stepsEnd + tween.delay_, false); }

    void Join(const Tween& tween) {
        double base = lastStep >= 0 ? steps[lastStep].start : 0;
        AddStep(tween, base + tween.delay_, false);
    }

    void AppendInterval(float seconds) { AddStep(Tween::Value(0, 0, seconds, nullptr), stepsEnd, true); }

    void BuildEvents() {
        events.clear();
        for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
            if (steps[i].pause) continue;
            events.push_back({Event::Kind::Start, steps[i].start, i});
            if (steps[i].end > steps[i].start) events.push_back({Event::Kind::End, steps[i].end, i});
        }
        for (int i = 0; i < static_cast<int>(callbacks.size()); ++i)
            events.push_back({Event::Kind::Callback, callbacks[i].time, i});
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            if (a.time != b.time) return a.time < b.time;
            return static_cast<int>(a.kind) < static_cast<int>(b.kind);
        });
    }

    // Whether the step can still reach its node; a gone node kills the sequence silently.
    bool TargetAlive(const Step& s) {
        if (s.tween.kind_ == Tween::Kind::Value || s.tween.node_) return true;
        status = Status::Killed;
        return false;
    }

    void Capture(Step& s) {
        const Tween& t = s.tween;
        Node* n = t.node_.get();
        switch (t.kind_) {
        case Tween::Kind::Move:
        case Tween::Kind::ShakePosition: s.from = n->position; break;
        case Tween::Kind::Scale:
        case Tween::Kind::ShakeScale: s.from = n->scale; break;
        case Tween::Kind::Rotate: s.from.x = n->rotation; break;
        case Tween::Kind::Fade: s.from.x = ReadAlpha(*n); break;
        case Tween::Kind::Value: s.from.x = t.from_; break;
        }
        if (t.kind_ == Tween::Kind::ShakePosition || t.kind_ == Tween::Kind::ShakeScale) MakeSwings(s);
    }

    // Swing points of a shake: each swing turns back by 180 degrees, give or take the randomness.
    static void MakeSwings(Step& s) {
        const Tween& t = s.tween;
        int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(t.vibrato_) * t.duration_)));
        std::uniform_real_distribution<float> first(0, 360);
        std::uniform_real_distribution<float> turn(-t.randomness_, t.randomness_);
        s.swings.assign(count + 1, Vec3{});
        float angle = first(s.random);
        for (int k = 1; k < count; ++k) {
            if (k > 1) angle += 180 + turn(s.random);
            float size = t.strength_;
            if (t.fadeOut_) size *= 1 - static_cast<float>(k - 1) / static_cast<float>(count - 1);
            float rad = angle * std::numbers::pi_v<float> / 180;
            s.swings[k] = {std::cos(rad) * size, std::sin(rad) * size, 0};
        }
    }

    static Vec3 SwingAt(const Step& s, float progress) {
        int count = static_cast<int>(s.swings.size()) - 1;
        float x = progress * static_cast<float>(count);
        int k = std::clamp(static_cast<int>(std::floor(x)), 0, count - 1);
        return Lerp(s.swings[k], s.swings[k + 1], x - static_cast<float>(k));
    }

    // Puts the step's value at eased progress e; at the end (atEnd) exactly the end value.
    static void Apply(Step& s, float e, bool atEnd) {
        const Tween& t = s.tween;
        Node* n = t.node_.get();
        switch (t.kind_) {
        case Tween::Kind::Move: n->position = atEnd ? t.to_ : Lerp(s.from, t.to_, e); break;
        case Tween::Kind::Scale: n->scale = atEnd ? t.to_ : Lerp(s.from, t.to_, e); break;
        case Tween::Kind::Rotate: {
            float delta = std::remainder(t.to_.x - s.from.x, 360.f);
            n->rotation = atEnd ? t.to_.x : s.from.x + delta * e;
            break;
        }
        case Tween::Kind::Fade:
            WriteAlpha(*n, atEnd ? t.to_.x : s.from.x + (t.to_.x - s.from.x) * e);
            break;
        case Tween::Kind::ShakePosition: n->position = atEnd ? s.from : s.from + SwingAt(s, e); break;
        case Tween::Kind::ShakeScale: n->scale = atEnd ? s.from : s.from + SwingAt(s, e); break;
        case Tween::Kind::Value:
            if (t.setter_) t.setter_(atEnd ? t.to_.x : s.from.x + (t.to_.x - s.from.x) * e);
            break;
        }
    }

    // Puts a started step back to its start value.
    static void Restore(Step& s) {
        const Tween& t = s.tween;
        Node* n = t.node_.get();
        switch (t.kind_) {
        case Tween::Kind::Move:
        case Tween::Kind::ShakePosition: n->position = s.from; break;
        case Tween::Kind::Scale:
        case Tween::Kind::ShakeScale: n->scale = s.from; break;
        case Tween::Kind::Rotate: n->rotation = s.from.x; break;
        case Tween::Kind::Fade: WriteAlpha(*n, s.from.x); break;
        case Tween::Kind::Value:
            if (t.setter_) t.setter_(s.from.x);
            break;
        }
    }

    // Runs the events of this repetition up to `until`; false once the sequence stopped playing.
    bool RunEvents(double until, bool withCallbacks) {
        while (cursor < events.size() && events[cursor].time <= until + kEpsilon) {
            const Event ev = events[cursor++];
            if (ev.kind == Event::Kind::Callback) {
                if (withCallbacks) Call(callbacks[ev.index].fn);
            } else {
                Step& s = steps[ev.index];
                if (!TargetAlive(s)) return false;
                if (ev.kind == Event::Kind::Start) {
                    Capture(s);
                    s.phase = Step::Phase::Running;
                }
                if (ev.kind == Event::Kind::End || s.end <= s.start) {
                    Apply(s, 1, true);
                    s.phase = Step::Phase::Done;
                }
            }
            if (status != Status::Playing) return false;
        }
        return true;
    }

    // Puts the running steps at their values for time t.
    bool EvaluateRunning(double t) {
        for (auto& s : steps) {
            if (s.phase != Step::Phase::Running) continue;
            if (!TargetAlive(s)) return false;
            float p = static_cast<float>((t - s.start) / (s.end - s.start));
            Apply(s, EaseValue(s.tween.ease_, p), false);
        }
        return true;
    }

    // Back to the beginning of a repetition: started steps return to their start values, latest first.
    bool Rewind() {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind != Event::Kind::Start) continue;
            Step& s = steps[it->index];
            if (s.phase == Step::Phase::Waiting) continue;
            if (!TargetAlive(s)) return false;
            Restore(s);
            s.phase = Step::Phase::Waiting;
        }
        time = 0;
        cursor = 0;
        return true;
    }

    void Begin() {
        if (started) return;
        started = true;
        BuildEvents();
    }

    void Advance(double dt) {
        if (status != Status::Playing) return;
        if (!started) {
            Begin();
            Call(onStart);
            if (status != Status::Playing) return;
        }
        const double duration = Duration();
        double remaining = std::max(0.0, dt);
        for (;;) {
            double target = time + remaining;
            bool ends = target >= duration - kEpsilon;
            if (!RunEvents(ends ? duration : target, true)) return;
            if (!ends) {
                time = target;
                EvaluateRunning(time);
                return;
            }
            ++loopsDone;
            remaining = std::max(0.0, target - duration);
            bool last = loops >= 0 ? loopsDone >= loops : duration <= kEpsilon;
            if (last) {
                time = duration;
                status = Status::Finished;
                Call(onComplete);
                return;
            }
            if (!Rewind()) return;
        }
    }

    void Kill(bool complete) {
        if (status != Status::Playing) return;
        if (!complete) {
            status = Status::Killed;
            return;
        }
        Begin();
        if (!RunEvents(Duration(), false)) return;
        status = Status::Finished;
        Call(onComplete);
    }

    bool Targets(const Node* node) const {
        for (auto& s : steps)
            if (!s.pause && s.tween.kind_ != Tween::Kind::Value && s.tween.node_.get() == node) return true;
        return false;
    }
};

}  // namespace detail

// --- Handles and sequences ---

bool TweenHandle::IsPlaying() const {
    auto s = state_.lock();
    return s && s->status == detail::SequenceState::Status::Playing;
}

void TweenHandle::Kill(bool complete) const {
    if (auto s = state_.lock()) s->Kill(complete);
}

TweenSequence TweenSequence::Create() { return Create(Engine::Get().Tweens()); }

TweenSequence TweenSequence::Create(TweenManager& manager) {
    auto state = std::make_shared<detail::SequenceState>();
    manager.sequences_.push_back(state);
    return TweenSequence(state);
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    if (auto s = state_.lock(); s && s->Building()) s->Append(tween);
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    if (auto s = state_.lock(); s && s->Building()) s->Join(tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto s = state_.lock(); s && s->Building()) s->AppendInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float time, std::function<void()> fn) {
    if (auto s = state_.lock(); s && s->Building())
        s->callbacks.push_back({std::max(0.f, time), std::move(fn)});
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (auto s = state_.lock(); s && s->Building()) s->callbacks.push_back({s->stepsEnd, std::move(fn)});
    return *this;
}

TweenSequence& TweenSequence::OnStart(std::function<void()> fn) {
    if (auto s = state_.lock(); s && s->Building()) s->onStart = std::move(fn);
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> fn) {
    if (auto s = state_.lock(); s && s->Building()) s->onComplete = std::move(fn);
    return *this;
}

TweenSequence& TweenSequence::SetLoops(int loops) {
    if (auto s = state_.lock(); s && s->Building()) s->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}

float TweenSequence::Duration() const {
    auto s = state_.lock();
    return s ? static_cast<float>(s->Duration()) : 0.f;
}

// --- Manager ---

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Update(float dt) {
    // Callbacks may add or kill sequences: walk a snapshot, drop the stopped ones afterwards.
    auto snapshot = sequences_;
    for (auto& s : snapshot) s->Advance(dt);
    std::erase_if(sequences_, [](const auto& s) {
        return s->status != detail::SequenceState::Status::Playing;
    });
}

void TweenManager::KillAll() {
    auto all = std::move(sequences_);
    sequences_.clear();
    for (auto& s : all) s->Kill(false);
}

void TweenManager::KillTweensOf(const Node* node, bool complete) {
    if (!node) return;
    auto snapshot = sequences_;
    for (auto& s : snapshot)
        if (s->Targets(node)) s->Kill(complete);
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(), [](const auto& s) {
        return s->status == detail::SequenceState::Status::Playing;
    }));
}

}  // namespace platform

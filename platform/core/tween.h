#pragma once
// Tweens: timed changes of node properties (local position, scale, rotation, picture alpha, shakes)
// placed on the timeline of a tween sequence, which the engine advances once per frame.
//
//     TweenSequence::Create()
//         .OnStart([] { ... })                                   // first frame of the sequence
//         .Append(Tween::Fade(blue, 1.f, 1.f).SetDelay(0.8f))    // 0.8 - 1.8 s
//         .Join(Tween::Fade(red, 1.f, 1.f))                      // with the fade above: 0.8 - 1.8 s
//         .InsertCallback(1.2f, [] { ... })                      // at 1.2 s
//         .OnComplete([] { ... })                                // after the last repetition
//         .Play();
//
// Timeline rules:
// - Append places a tween at the end of the steps so far (inserted callbacks do not count), after the
//   tween's own delay. AppendInterval appends an empty step of that length.
// - Join places a tween at the start of the step appended or joined last (after that step's delay),
//   plus the joined tween's own delay.
// - InsertCallback calls fn at an absolute time. A sequence lasts until the latest end of a step or an
//   inserted callback.
// - A tween reads its start value when it starts; once its end is reached it holds exactly its end value.
//   At one moment, tweens ending there come first, then callbacks, then tweens starting there.
// - A sequence plays as soon as it is created and first advances on the next TweenManager::Update;
//   build it before then (changes after its first frame are ignored).
// - SetLoops(n) plays the sequence n times (-1: until killed); each repetition puts the steps back to
//   their start values and runs again from time 0, delays included.
// - A tween whose node is gone kills its sequence silently: no further callbacks, no completion.
// - Callbacks may create and kill sequences, their own included.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/types.h"

namespace platform {

namespace detail {
struct SequenceState;
}

class TweenManager;
class TweenSequence;

// Easing curves: map linear progress t in [0, 1] to eased progress.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The eased progress for t (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

// One timed change: a value description to hand to a sequence (or to Play alone). Copyable.
class Tween {
public:
    // Moves the node's local position to `to`.
    static Tween Move(NodeRef node, Vec3 to, float duration);
    // Changes the node's local scale to `to`.
    static Tween Scale(NodeRef node, Vec3 to, float duration);
    // Turns the node about z to `toDegrees`, the short way round.
    static Tween Rotate(NodeRef node, float toDegrees, float duration);
    // Fades the alpha of the node's picture (or of its label when it has no picture) to `toAlpha`.
    static Tween Fade(NodeRef node, float toAlpha, float duration);
    // Shakes the local position in x and y by up to `strength` units, `vibrato` swings a second, each
    // swing turning up to `randomness` degrees away from straight back; fadeOut shrinks the swings to
    // nothing. Ends exactly at the start position. Deterministic for a given seed.
    static Tween ShakePosition(NodeRef node, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    // Shakes the local scale in x and y, like ShakePosition. Ends exactly at the start scale.
    static Tween ShakeScale(NodeRef node, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    // Calls setter with values from `from` to `to`; bound to no node.
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);

    // Pause before the tween starts, in seconds (counted where the tween is appended or joined).
    Tween& SetDelay(float seconds);
    // Easing curve (default OutQuad).
    Tween& SetEase(Ease ease);
    // Random seed of a shake.
    Tween& SetSeed(std::uint32_t seed);

    // The tween's length and pause, in seconds.
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }

    // Plays this tween alone as a sequence of one step, in the engine's tween manager.
    TweenSequence Play() const;

private:
    friend struct detail::SequenceState;
    enum class Kind { Move, Scale, Rotate, Fade, ShakePosition, ShakeScale, Value };

    Tween(Kind kind, NodeRef node, float duration);
    static Tween Shake(Kind kind, NodeRef node, float duration, float strength, int vibrato,
                       float randomness, bool fadeOut);

    Kind kind_;
    NodeRef node_;
    Vec3 to_;
    float from_ = 0;  // Value tweens only; node tweens read theirs when they start
    float duration_ = 0;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    float strength_ = 0;
    int vibrato_ = 0;
    float randomness_ = 0;
    bool fadeOut_ = false;
    std::uint32_t seed_ = 0;
    std::function<void(float)> setter_;
};

// A handle to a playing sequence; reads as not playing once it completed or was killed.
class TweenHandle {
public:
    // An empty handle: not playing, Kill does nothing.
    TweenHandle() = default;
    // True from creation until the sequence completes or is killed.
    bool IsPlaying() const;
    // Stops the sequence. complete = true first sets every remaining tween to its end value and calls
    // OnComplete; inserted callbacks not yet reached are skipped.
    void Kill(bool complete = false) const;

protected:
    explicit TweenHandle(std::weak_ptr<detail::SequenceState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::SequenceState> state_;
};

// Builds a sequence and is a handle to it. Builder calls return the sequence so they chain.
class TweenSequence : public TweenHandle {
public:
    // An empty handle; builder calls on it do nothing.
    TweenSequence() = default;
    // A new, empty sequence playing in the engine's tween manager (or in `manager`).
    static TweenSequence Create();
    static TweenSequence Create(TweenManager& manager);

    // Adds the tween at the end of the steps so far, after its delay.
    TweenSequence& Append(const Tween& tween);
    // Adds the tween at the start of the last appended or joined step, plus the tween's own delay.
    TweenSequence& Join(const Tween& tween);
    // Appends a pause of `seconds`.
    TweenSequence& AppendInterval(float seconds);
    // Calls fn when the sequence reaches `time` seconds.
    TweenSequence& InsertCallback(float time, std::function<void()> fn);
    // Calls fn at the end of the steps so far.
    TweenSequence& AppendCallback(std::function<void()> fn);
    // Calls fn in the sequence's first frame, before anything at time 0.
    TweenSequence& OnStart(std::function<void()> fn);
    // Calls fn after the last repetition has ended.
    TweenSequence& OnComplete(std::function<void()> fn);
    // Number of times the sequence plays (default 1; -1: until killed).
    TweenSequence& SetLoops(int loops);

    // Length of one repetition in seconds.
    float Duration() const;
    // Returns the handle; the sequence is already playing (this reads well at the end of a chain).
    TweenHandle Play() const { return *this; }

private:
    explicit TweenSequence(std::weak_ptr<detail::SequenceState> state) : TweenHandle(std::move(state)) {}
};

// Owns the playing sequences; the engine advances it once per frame.
class TweenManager {
public:
    // Starts with no sequences; destroying it drops the ones still playing without callbacks.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every running tween by dt seconds of scaled time.
    void Update(float dt);
    // Kills every tween without calling callbacks.
    void KillAll();
    // Kills every sequence with a tween on `node` (complete: as TweenHandle::Kill).
    void KillTweensOf(const Node* node, bool complete = false);
    // Number of sequences still playing.
    int PlayingCount() const;

private:
    friend class TweenSequence;
    std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
};

}  // namespace platform

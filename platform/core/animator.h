#pragma once
// The animation player: keyframed clips of node properties with named events, played by a small state
// machine (a default state, trigger transitions, exit transitions at the end of a clip). Controllers are
// JSON files under "Animations/" (see resources/Animations/README.md) or are built in code.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/behaviour.h"

namespace platform {

// The node property a track drives.
enum class AnimProperty { PositionX, PositionY, ScaleX, ScaleY, Alpha, Active, Picture };

// One key of a track: numeric tracks use `value` (active: non-zero is shown), picture tracks `sprite`.
struct AnimationKey {
    float time = 0;
    float value = 0;
    std::string sprite;
};

// Keys of one property of one node. Numeric properties interpolate linearly between keys; active and
// picture step (the last key at or before the time wins). Before the first key the first one holds,
// after the last the last one.
struct AnimationTrack {
    std::string target;  // child path from the animator's node; "" is the node itself
    AnimProperty property = AnimProperty::PositionX;
    std::string sheet;   // picture tracks only: also sets the picture's sheet (and adds a picture) if given
    std::vector<AnimationKey> keys;  // in time order
};

// A named point of a clip; crossing it calls the operation of that name on the animator's node.
struct AnimationEvent {
    float time = 0;
    std::string name;
};

// A clip: tracks and events over `length` seconds, played once (holding its end) or looped.
struct AnimationClip {
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order; equal times keep their order
};

// A state of the controller: the clip it plays, at which speed, and where a non-looping clip goes
// when it ends (empty: it holds its last frame).
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // null: an empty clip of length 0
    float speed = 1;
    std::string next;
};

// Firing `trigger` in state `from` (empty: in any state) moves to state `to`, from its beginning.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

// States, transitions and the default state. Build one in code, then Validate it; or load one.
struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in this order; the first that applies wins
    std::string defaultState;

    // Sorts keys and events by time and checks names and references. Returns "" when the controller
    // is usable, else what is wrong with it.
    std::string Validate();
    // Index of the state with that name or identity, or -1.
    int StateIndex(const std::string& name) const;
    int StateIndex(std::int32_t hash) const;

    // Parses a controller from JSON (the file format). Returns null and sets *error when malformed.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data, std::string* error);
    // The controller at resource path `path` ("Animations/Body" → "<resources>/Animations/Body.json"),
    // parsed once per file and cached. A missing or malformed file logs one error and gives null.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Forgets every cached controller (tests, reloading data).
    static void ClearCache();
};

// Plays a controller on its node and the node's descendants.
class Animator : public Behaviour {
public:
    // A stable identity of a state name (32-bit FNV-1a; never 0, which names "the current state").
    static std::int32_t StateHash(std::string_view name);

    std::string ClassName() const override { return "Animator"; }
    // Template fields: "controller", the resource path of the controller file.
    void Configure(const nlohmann::json& fields) override;
    // Loads the controller.
    void Awake() override;
    // Enters the default state, unless a state was already played.
    void Start() override;
    // Takes a pending trigger, advances the current state by dt × speed, fires the events crossed and
    // poses the nodes.
    void AnimationUpdate(float dt) override;

    // Uses this controller from now on; the default state is entered on the next start or update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // The controller in use, loading it from the configured path first if needed (null when none).
    const AnimatorController* Controller();

    // Plays the state from `normalizedTime` (0..1 of its clip; a looping clip takes the fraction) and
    // poses the nodes at once. The next update shows that pose again and fires the events exactly at
    // that time, then playback moves on. Returns false (and logs) for an unknown state.
    bool Play(const std::string& stateName, float normalizedTime = 0);
    // The same by identity; 0 is the current state (the default state before anything played).
    bool Play(std::int32_t stateHash, float normalizedTime = 0);
    // Sets a trigger; it stays set until an update takes it through a transition, or ResetTrigger.
    void SetTrigger(const std::string& name);
    // Clears a trigger that no transition has taken yet.
    void ResetTrigger(const std::string& name);

    // The current state (the default state before the first update): name, identity, normalised time
    // (looping: the fraction of the current cycle; otherwise clamped to 0..1) and time in seconds.
    // Empty, 0, 0 and 0 without a usable controller.
    std::string CurrentStateName();
    std::int32_t CurrentStateHash();
    float CurrentNormalizedTime();
    double CurrentTime();

    // Multiplies every state's speed; 0 (or less) pauses playback.
    float speed = 1;

private:
    const AnimatorState* CurrentState() const;
    // Nothing moves until a trigger or a Play: a clip that ended with no next state, or paused.
    bool HoldingStill() const;
    bool EnsureStarted();
    void EnterState(int index, double time, bool fresh);
    void TakeTrigger();
    void Advance(double dt);
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    bool CallEvent(const std::string& name);
    void ApplyPose();
    Node* ResolveTarget(const std::string& path);
    void WarnOnce(const std::string& key, const std::string& text);
    std::string Where() const;

    std::string controllerPath_;
    bool loadTried_ = false;
    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    double time_ = 0;       // seconds into the current clip; within one cycle for looping clips
    bool fresh_ = false;    // the state was just entered: the next update holds its start time
    bool poseDirty_ = false;
    std::uint64_t generation_ = 0;  // bumped on every state entry, so events can tell they were overtaken
    std::vector<std::string> triggers_;
    std::set<std::string> warned_;
};

// Registers Animator with the behaviour registry under "Animator".
void RegisterAnimator();

}  // namespace platform

/*
 * Runs state-based animations on a node. Controllers are read from JSON, checked and sorted by
 * Validate, then cached and shared by Load. Each update takes at most one triggered transition,
 * moves the clip time on, fires the events crossed and writes the tracks' values to the target
 * nodes. Events and node activation run outside code that may call Play or SetController in the
 * middle of a walk, so EnterState and SetController raise `generation_`, and the walks stop once
 * it has changed.
 */
#include "platform/core/animator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/registry.h"

namespace platform {
namespace {

using nlohmann::json;

// A huge step over a short looping clip would otherwise walk millions of cycles in one frame.
constexpr long kMaxCyclesPerUpdate = 1000;
// Chains of zero-length states that end in each other must not spin forever.
constexpr int kMaxExitHopsPerUpdate = 32;

// Ties a property name in the JSON to its enum value. A new property needs a row here and a case
// in ApplyPose.
struct PropertyName {
    const char* name;
    AnimProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position.x", AnimProperty::PositionX}, {"position.y", AnimProperty::PositionY},
    {"scale.x", AnimProperty::ScaleX},       {"scale.y", AnimProperty::ScaleY},
    {"alpha", AnimProperty::Alpha},          {"active", AnimProperty::Active},
    {"picture", AnimProperty::Picture},
};

// Parse failures carry their place in the file ("clip \"X\": track 2: ...").
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refuses infinite and NaN values, which would spoil the sorting of keys and the interpolation
// between them.
float Number(const json& v, const std::string& what) {
    if (!v.is_number()) throw FormatError(what + " must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) throw FormatError(what + " must be finite");
    return static_cast<float>(d);
}

// Returns a reference into `obj`, so it is valid as long as `obj` is. `where` goes into the
// message so the reader can find the place in the file.
const json& Member(const json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) throw FormatError(where + ": missing \"" + key + "\"");
    return obj[key];
}

std::string Text(const json& v, const std::string& what) {
    if (!v.is_string()) throw FormatError(what + " must be a string");
    return v.get<std::string>();
}

// The property is read before the sheet and keys because it decides whether a sheet is allowed and
// what type a key's value must have.
AnimationTrack ParseTrack(const json& t, const std::string& where) {
    if (!t.is_object()) throw FormatError(where + " must be an object");
    AnimationTrack track;
    // An absent target leaves the path empty, which ResolveTarget takes as the animator's own
    // node.
    if (t.contains("target")) track.target = Text(t["target"], where + ": \"target\"");
    std::string prop = Text(Member(t, "property", where), where + ": \"property\"");
    auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                           [&](const PropertyName& p) { return prop == p.name; });
    if (it == std::end(kProperties)) throw FormatError(where + ": unknown property \"" + prop + "\"");
    track.property = it->property;
    if (t.contains("sheet")) {
        if (track.property != AnimProperty::Picture) throw FormatError(where + ": \"sheet\" is for pictures");
        track.sheet = Text(t["sheet"], where + ": \"sheet\"");
    }
    const json& keys = Member(t, "keys", where);
    // StepKey and Interpolate read the first key without checking, so an empty list must not get
    // through.
    if (!keys.is_array() || keys.empty()) throw FormatError(where + ": \"keys\" must be a non-empty array");
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kw = where + ": key " + std::to_string(i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2) throw FormatError(kw + " must be [time, value]");
        AnimationKey key;
        key.time = Number(k[0], kw + " time");
        if (track.property == AnimProperty::Picture) {
            key.sprite = Text(k[1], kw + " value");
        } else if (track.property == AnimProperty::Active) {
            // Accepts true and false or a number. Any number but 0 becomes 1, so 0.5 switches the
            // node on.
            if (k[1].is_boolean()) key.value = k[1].get<bool>() ? 1.f : 0.f;
            else key.value = Number(k[1], kw + " value") != 0 ? 1.f : 0.f;
        } else {
            key.value = Number(k[1], kw + " value");
        }
        track.keys.push_back(std::move(key));
    }
    return track;
}

// The length is required, while loop, tracks and events may be left out. A clip without tracks is
// still useful as a timed wait or for its events.
std::shared_ptr<AnimationClip> ParseClip(const json& c, const std::string& where) {
    if (!c.is_object()) throw FormatError(where + " must be an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->length = Number(Member(c, "length", where), where + ": \"length\"");
    if (c.contains("loop")) {
        if (!c["loop"].is_boolean()) throw FormatError(where + ": \"loop\" must be true or false");
        clip->loop = c["loop"].get<bool>();
    }
    if (c.contains("tracks")) {
        if (!c["tracks"].is_array()) throw FormatError(where + ": \"tracks\" must be an array");
        for (size_t i = 0; i < c["tracks"].size(); ++i)
            clip->tracks.push_back(ParseTrack(c["tracks"][i], where + ": track " + std::to_string(i)));
    }
    if (c.contains("events")) {
        if (!c["events"].is_array()) throw FormatError(where + ": \"events\" must be an array");
        for (size_t i = 0; i < c["events"].size(); ++i) {
            std::string ew = where + ": event " + std::to_string(i);
            const json& e = c["events"][i];
            if (!e.is_object()) throw FormatError(ew + " must be an object");
            clip->events.push_back({Number(Member(e, "time", ew), ew + " \"time\""),
                                    Text(Member(e, "name", ew), ew + " \"name\"")});
        }
    }
    return clip;
}

// Builds the controller and checks the types of the fields, but not the state names it refers to.
// `next`, `default` and the transitions may name a state that is read later, so Validate resolves
// them once all states exist.
std::shared_ptr<AnimatorController> Parse(const json& data) {
    if (!data.is_object()) throw FormatError("the file must hold an object");
    auto controller = std::make_shared<AnimatorController>();
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    if (data.contains("clips")) {
        if (!data["clips"].is_object()) throw FormatError("\"clips\" must be an object of named clips");
        // Clips come before states because each state looks its clip up here by name.
        for (auto& [name, c] : data["clips"].items()) clips[name] = ParseClip(c, "clip \"" + name + "\"");
    }
    const json& states = Member(data, "states", "controller");
    if (!states.is_object() || states.empty()) throw FormatError("\"states\" must be a non-empty object");
    for (auto& [name, s] : states.items()) {
        std::string where = "state \"" + name + "\"";
        if (!s.is_object()) throw FormatError(where + " must be an object");
        AnimatorState state;
        state.name = name;
        if (s.contains("clip")) {
            std::string clipName = Text(s["clip"], where + ": \"clip\"");
            auto it = clips.find(clipName);
            if (it == clips.end()) throw FormatError(where + ": unknown clip \"" + clipName + "\"");
            // States that name the same clip share one object.
            state.clip = it->second;
        }
        if (s.contains("speed")) state.speed = Number(s["speed"], where + ": \"speed\"");
        if (s.contains("next")) state.next = Text(s["next"], where + ": \"next\"");
        controller->states.push_back(std::move(state));
    }
    controller->defaultState = Text(Member(data, "default", "controller"), "\"default\"");
    if (data.contains("transitions")) {
        if (!data["transitions"].is_array()) throw FormatError("\"transitions\" must be an array");
        for (size_t i = 0; i < data["transitions"].size(); ++i) {
            std::string where = "transition " + std::to_string(i);
            const json& t = data["transitions"][i];
            if (!t.is_object()) throw FormatError(where + " must be an object");
            AnimatorTransition tr;
            if (t.contains("from")) tr.from = Text(t["from"], where + ": \"from\"");
            // Both "*" and a missing `from` mean any state, stored as an empty string.
            if (tr.from == "*") tr.from.clear();
            tr.trigger = Text(Member(t, "trigger", where), where + ": \"trigger\"");
            tr.to = Text(Member(t, "to", where), where + ": \"to\"");
            controller->transitions.push_back(std::move(tr));
        }
    }
    return controller;
}

// A static inside the function exists from the first call on, so start-up order does not matter. A
// null value stands for a file that failed to load.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// The first key after time t (keys are sorted by time).
std::vector<AnimationKey>::const_iterator KeyAfter(const std::vector<AnimationKey>& keys, double t) {
    // upper_bound skips all keys at exactly t, so of several keys with the same time the last one
    // counts. Keys at 0, 1, 1 and 2 with t = 1 give the key at 2, and its predecessor is the
    // second key at 1. Two keys at one time thus make a sudden jump.
    return std::upper_bound(keys.begin(), keys.end(), t,
                            [](double time, const AnimationKey& k) { return time < k.time; });
}

// Step tracks: the last key at or before t, or the first key before it.
const AnimationKey& StepKey(const std::vector<AnimationKey>& keys, double t) {
    auto after = KeyAfter(keys, t);
    return after == keys.begin() ? keys.front() : *(after - 1);
}

// Linear between two keys, and held flat before the first and after the last. With keys (0, 10)
// and (2, 20), t = 0.5 gives f = 0.25 and the value 12.5.
float Interpolate(const std::vector<AnimationKey>& keys, double t) {
    auto after = KeyAfter(keys, t);
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const AnimationKey& a = *(after - 1);
    const AnimationKey& b = *after;
    double f = (t - a.time) / (b.time - a.time);  // b.time > t >= a.time, so no division by zero
    return static_cast<float>(a.value + (b.value - a.value) * f);
}

}  // namespace

// --- Controller ---

std::string AnimatorController::Validate() {
    // Returns the first problem as text, or an empty string when the controller can be used. It
    // also sorts keys and events by time, so a controller that skips this step may break the
    // searches and event walks that count on that order.
    if (states.empty()) return "no states";
    std::map<std::int32_t, std::string> hashes;
    for (auto& s : states) {
        if (s.name.empty()) return "a state has no name";
        // Play can be given a hash alone, so two names with the same hash would make the second
        // state unreachable that way.
        auto [it, added] = hashes.emplace(Animator::StateHash(s.name), s.name);
        if (!added) {
            if (it->second == s.name) return "state \"" + s.name + "\" is defined twice";
            return "states \"" + it->second + "\" and \"" + s.name + "\" share an identity";
        }
        if (!std::isfinite(s.speed)) return "state \"" + s.name + "\": speed must be finite";
        // An empty `next` is valid and means the state holds its last frame.
        if (!s.next.empty() && StateIndex(s.next) < 0)
            return "state \"" + s.name + "\": unknown next state \"" + s.next + "\"";
        if (!s.clip) continue;
        AnimationClip& clip = *s.clip;
        std::string where = "state \"" + s.name + "\": clip";
        if (!std::isfinite(clip.length) || !(clip.length >= 0)) return where + " length must be 0 or more";
        // The length of a looping clip is used as a divisor in Play, Advance and FireEvents.
        if (clip.loop && !(clip.length > 0)) return where + " loops, so it needs a length above 0";
        if (clip.loop && !s.next.empty())
            return "state \"" + s.name + "\": a looping clip never reaches \"next\"";
        for (auto& track : clip.tracks) {
            if (track.keys.empty()) return where + " has a track without keys";
            // Stable, so keys with equal times keep their order from the file, and the last of
            // them wins in KeyAfter. Sorting a shared clip again changes nothing.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        }
        for (auto& e : clip.events) {
            if (e.name.empty()) return where + " has an event without a name";
            // The end itself is allowed, as time reaches it exactly. A later event in a clip that
            // does not loop would never fire.
            if (!(e.time >= 0 && e.time <= clip.length))
                return where + ": event \"" + e.name + "\" lies outside 0.." + std::to_string(clip.length);
        }
        // FireEvents leaves its inner loop at the first event past the end of the step, which is
        // right for a sorted list alone.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (StateIndex(defaultState) < 0) return "unknown default state \"" + defaultState + "\"";
    for (auto& t : transitions) {
        if (t.trigger.empty()) return "a transition has no trigger";
        if (!t.from.empty() && StateIndex(t.from) < 0)
            return "transition from unknown state \"" + t.from + "\"";
        if (StateIndex(t.to) < 0) return "transition to unknown state \"" + t.to + "\"";
    }
    return "";
}

// Gives -1 for an unknown name. The index is what Animator stores as its state, so it holds for
// this controller alone.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Hashes each name anew on each call; Validate has made sure that at most one state matches.
int AnimatorController::StateIndex(std::int32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (Animator::StateHash(states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

// Turns both thrown parse errors and Validate's findings into one text in `error`, which may be
// null. On success `error` is left as it was.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& data, std::string* error) {
    try {
        auto controller = Parse(data);
        std::string problem = controller->Validate();
        if (problem.empty()) return controller;
        if (error) *error = problem;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    std::filesystem::path file = Engine::Get().ResourceDir() / path;
    // Appends to the name instead of replacing an extension, so "door.v2" becomes "door.v2.json".
    if (file.extension() != ".json") file += ".json";
    std::string key = file.string();
    auto cached = Cache().find(key);
    if (cached != Cache().end()) return cached->second;

    // A failure is cached too, so a broken file is reported once, not once per node using it.
    std::shared_ptr<const AnimatorController> result;
    std::string error;
    std::ifstream in(file);
    if (!in) {
        error = "cannot open the file";
    } else {
        // The last argument turns exceptions off; bad input gives a discarded value instead,
        // tested on the next line.
        json data = json::parse(in, nullptr, false);
        if (data.is_discarded()) error = "not valid JSON";
        else result = FromJson(data, &error);
    }
    if (!result) Log::Error("animation controller \"" + path + "\" (" + key + ") unusable: " + error);
    Cache()[key] = result;
    return result;
}

// Animators that already hold a controller keep it through their shared pointer. The next Load
// reads the file again, including one that failed before.
void AnimatorController::ClearCache() { Cache().clear(); }

// --- Animator ---

std::int32_t Animator::StateHash(std::string_view name) {
    // The 32-bit FNV-1a hash. It depends on the bytes of the name alone, so it is the same in
    // every run.
    std::uint32_t h = 2166136261u;
    // Unsigned, so bytes above 127, as in UTF-8 names, are not sign-extended before the xor.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    if (h == 0) h = 1;  // 0 means "the current state" to Play
    // Keeps the bits and changes the type, so a hash may well be negative.
    return static_cast<std::int32_t>(h);
}

// Stores the path and leaves the loading to Controller(). Fields without a controller change
// nothing.
void Animator::Configure(const json& fields) {
    if (!fields.is_object() || !fields.contains("controller")) return;
    if (!fields["controller"].is_string()) {
        Log::Error("Animator: field \"controller\" must be a resource path, not " +
                   fields["controller"].dump());
        return;
    }
    controllerPath_ = fields["controller"].get<std::string>();
    // Allows a new attempt after an earlier path failed to load.
    loadTried_ = false;
}

// Loads the file early, while entering the default state waits for Start or for the first call
// that needs a state.
void Animator::Awake() { Controller(); }

void Animator::Start() { EnsureStarted(); }

// Drops everything tied to the old controller: its state index, waiting triggers and any walk in
// progress. The new default state is entered at the next EnsureStarted.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Counts as tried, so passing null really leaves the animator empty instead of loading from
    // the path again.
    loadTried_ = true;
    state_ = -1;
    fresh_ = false;
    ++generation_;
    triggers_.clear();
}

// Loads on first need and tries a path once, so a failed file costs nothing on later frames.
// Returns null when there is nothing to play.
const AnimatorController* Animator::Controller() {
    if (!controller_ && !loadTried_ && !controllerPath_.empty()) {
        loadTried_ = true;
        controller_ = AnimatorController::Load(controllerPath_);
    }
    return controller_.get();
}

// Lets callers ask for the state or time before Start has run, by entering the default state on
// the spot. False means there is no controller.
bool Animator::EnsureStarted() {
    if (!Controller()) return false;
    if (state_ < 0) {
        EnterState(controller_->StateIndex(controller_->defaultState), 0, true);
        ApplyPose();
    }
    return true;
}

const AnimatorState* Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->states[static_cast<size_t>(state_)];
}

// The single way into a state. Entering the current state again also raises the generation, so a
// restart ends a running event walk just as a change does. With `fresh`, the next update shows the
// start before time moves on.
void Animator::EnterState(int index, double time, bool fresh) {
    state_ = index;
    time_ = time;
    fresh_ = fresh;
    poseDirty_ = true;
    ++generation_;
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!Controller()) return false;
    // Checked here as well as in the hash version so that the warning can give the name instead of
    // a number.
    if (controller_->StateIndex(stateName) < 0) {
        Log::Warning(Where() + ": no state \"" + stateName + "\" to play");
        return false;
    }
    return Play(StateHash(stateName), normalizedTime);
}

bool Animator::Play(std::int32_t stateHash, float normalizedTime) {
    if (!Controller()) return false;
    // Hash 0 restarts the current state, or picks the default one when none has been entered yet.
    int index = stateHash != 0 ? controller_->StateIndex(stateHash)
                : state_ >= 0  ? state_
                               : controller_->StateIndex(controller_->defaultState);
    if (index < 0) {
        Log::Warning(Where() + ": no state with identity " + std::to_string(stateHash) + " to play");
        return false;
    }
    const AnimatorState& state = controller_->states[static_cast<size_t>(index)];
    double n = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
    double length = state.clip ? state.clip->length : 0.0;
    // A looping clip wraps and any other is clamped: 2.25 becomes 0.25 and -0.25 becomes 0.75 in a
    // loop, while without one 1.5 becomes 1.
    if (state.clip && state.clip->loop) n -= std::floor(n);
    else n = std::clamp(n, 0.0, 1.0);
    EnterState(index, n * length, true);
    // The pose shows at once, but events at this time wait for the next update, so Play itself
    // calls none.
    ApplyPose();
    return true;
}

// A trigger is set or not set, never counted: setting it twice before it is taken gives one
// transition. It waits until a transition uses it or ResetTrigger removes it.
void Animator::SetTrigger(const std::string& name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

std::string Animator::CurrentStateName() {
    if (!EnsureStarted()) return "";
    return CurrentState()->name;
}

std::int32_t Animator::CurrentStateHash() {
    if (!EnsureStarted()) return 0;
    return StateHash(CurrentState()->name);
}

float Animator::CurrentNormalizedTime() {
    if (!EnsureStarted()) return 0;
    const AnimationClip* clip = CurrentState()->clip.get();
    if (!clip || clip->length <= 0) return 1;  // an empty clip is over as soon as it starts
    // A looping clip's time is kept within its cycle, so this is the fraction of the cycle.
    return static_cast<float>(std::clamp(time_ / clip->length, 0.0, 1.0));
}

double Animator::CurrentTime() {
    if (!EnsureStarted()) return 0;
    return time_;
}

// The order of the transitions decides, not the order in which triggers were set. One transition
// is taken per call, and triggers that fit none from this state stay for later updates.
void Animator::TakeTrigger() {
    if (triggers_.empty()) return;
    const std::string& current = CurrentState()->name;
    for (auto& t : controller_->transitions) {
        if (!t.from.empty() && t.from != current) continue;
        auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        EnterState(controller_->StateIndex(t.to), 0, true);
        return;
    }
}

void Animator::AnimationUpdate(float dt) {
    if (!GetNode() || !EnsureStarted()) return Behaviour::AnimationUpdate(dt);
    auto keep = controller_;  // an event may swap the controller while we walk this one
    // Before the time moves, so a trigger set since the last update shows its new state in this
    // frame.
    TakeTrigger();
    if (fresh_) {
        // The first update of a state shows its start pose and fires what lies exactly there.
        fresh_ = false;
        const AnimatorState* state = CurrentState();
        // Equal ends with `includeFrom` pick the events at exactly this time. The frame's dt is
        // not used here, so the start pose gets a full frame.
        if (state->clip && !FireEvents(*state->clip, time_, time_, true)) return;
        ApplyPose();
        return;
    }
    // A negative or NaN dt counts as 0.
    Advance(dt > 0 ? dt : 0.0);
    if (HoldingStill()) Behaviour::AnimationUpdate(dt);
}

// True when further updates would change nothing until someone acts from outside: paused, or at
// the end of a state with nothing to follow. A fresh state, an unapplied pose or a waiting trigger
// each still need an update.
bool Animator::HoldingStill() const {
    if (fresh_ || poseDirty_ || !triggers_.empty()) return false;
    const AnimatorState* state = CurrentState();
    if (!state) return true;
    double rate = static_cast<double>(speed) * state->speed;
    // Written as a negation so that NaN counts as paused too. Speeds of 0 or below do not run a
    // clip backwards.
    if (!(rate > 0)) return true;
    if (!state->clip) return state->next.empty();
    return !state->clip->loop && time_ >= state->clip->length && state->next.empty();
}

// Moves on by dt seconds of frame time. A non-looping clip that ends with a next state hands the rest
// of the frame to that state, at that state's speed.
void Animator::Advance(double dt) {
    for (int hop = 0;; ++hop) {
        const AnimatorState& state = *CurrentState();
        const AnimationClip* clip = state.clip.get();
        double rate = static_cast<double>(speed) * state.speed;
        if (!(rate > 0)) rate = 0;
        // A state without a clip has length 0, so it is over at once and passes on to its next
        // state if it has one.
        double length = clip ? clip->length : 0.0;
        double from = time_, to = time_ + dt * rate;
        bool includeFrom = hop > 0;  // entered through an exit in this update: its start is crossed too
        if (clip && clip->loop) {
            // On false, an event has already set a new state and time, or the node is gone, so
            // `time_` must not be written.
            if (!FireEvents(*clip, from, to, includeFrom)) return;
            // Keeps the time within one cycle: at length 1, a step from 0.9 to 1.2 leaves 0.2.
            time_ = std::fmod(to, length);
            poseDirty_ = poseDirty_ || time_ != from;
            break;
        }
        // Stops exactly on the length, which shows the last frame and lets HoldingStill see that
        // the end was reached.
        double reached = std::min(to, length);
        if (clip && !FireEvents(*clip, from, reached, includeFrom)) return;
        poseDirty_ = poseDirty_ || reached != from;
        time_ = reached;
        // Still running, holding the last frame, or paused: no exit.
        if (to < length || state.next.empty() || rate == 0) break;
        // Each hop takes the frame's remaining time along, and states of zero length use none of
        // it, so without this limit a ring of them would never end.
        if (hop >= kMaxExitHopsPerUpdate) {
            WarnOnce("#hops", Where() + ": state \"" + state.name + "\" and its next states end in each "
                                        "other without taking time");
            break;
        }
        // Turns the overrun back into frame time, because the next state may have another speed.
        // From 0.9 with dt 0.3 at rate 2, `to` is 1.5; a clip of length 1 is overrun by 0.5, which
        // leaves 0.25 seconds.
        dt = (to - length) / rate;
        // Not fresh, as this same update goes on inside the new state. The next pass includes its
        // start, so events at time 0 still fire.
        EnterState(controller_->StateIndex(state.next), 0, false);
    }
    ApplyPose();
}

// Fires the clip's events in (from, to] ([from, to] with includeFrom), in time order; for a looping clip
// `to` may run past the end, and each cycle crossed fires again. Returns false when an event took over
// (played another state or swapped the controller), so the caller stops.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    if (clip.events.empty()) return true;
    long firstCycle = 0, lastCycle = 0;
    double length = clip.length;
    if (clip.loop) {
        // `from` and `to` are counted from the start of the current cycle. With length 1, a step
        // from 0.9 to 1.2 covers cycles 0 and 1, and an event at 0.1 fires once, at 1.1.
        firstCycle = static_cast<long>(std::floor(from / length));
        lastCycle = static_cast<long>(std::floor(to / length));
        if (lastCycle - firstCycle > kMaxCyclesPerUpdate) {
            WarnOnce("#cycles", Where() + ": one update crossed more than " +
                                    std::to_string(kMaxCyclesPerUpdate) + " cycles; the rest fire no events");
            // Skips the earliest cycles, so the events nearest the present are the ones that fire.
            firstCycle = lastCycle - kMaxCyclesPerUpdate;
        }
    }
    // Taken before the first call, to compare with after each event.
    std::uint64_t generation = generation_;
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        double base = static_cast<double>(cycle) * length;
        for (auto& e : clip.events) {
            double t = base + e.time;
            if (t > to) break;
            // The start is normally left out because the previous update already fired what lay
            // there.
            if (t < from || (t == from && !includeFrom)) continue;
            // Events crossed in this frame all fire, even once an earlier one has hidden the node;
            // only playing another state (or a new controller) ends the walk.
            if (!CallEvent(e.name) || generation != generation_) return false;
        }
    }
    return true;
}

// Calls the operation on every behaviour of the node that has it. Returns false if the node is gone.
bool Animator::CallEvent(const std::string& name) {
    Node* node = GetNode();
    // The raw pointer cannot tell whether an operation has destroyed the node; this reference can,
    // and is asked before each use.
    NodeRef alive(node);
    bool found = false;
    // By index: an operation may add behaviours to the node.
    for (size_t i = 0; alive && i < node->Behaviours().size(); ++i) {
        const std::function<void()>* op = node->Behaviours()[i]->FindOperation(name);
        if (!op) continue;
        found = true;
        // Calling the stored function directly would run code that could be replaced under it.
        std::function<void()> call = *op;  // the operation may re-register itself while running
        call();
    }
    if (!found) {
        WarnOnce("event:" + name,
                 Where() + ": no behaviour of the node has operation \"" + name + "\" for animation events");
    }
    return static_cast<bool>(alive);
}

// Null means the path was not found, and the caller skips that track while the others go on.
Node* Animator::ResolveTarget(const std::string& path) {
    Node* target = path.empty() ? GetNode() : GetNode()->Find(path);
    if (!target) WarnOnce("target:" + path, Where() + ": animated child \"" + path + "\" not found");
    return target;
}

void Animator::ApplyPose() {
    const AnimatorState* state = CurrentState();
    if (!state || !poseDirty_ || !GetNode()) return;
    // Cleared before the tracks are written, so a Play from a node switched on below can mark the
    // pose dirty again without this call undoing it.
    poseDirty_ = false;
    // A state without a clip leaves the nodes as the previous state posed them.
    if (!state->clip) return;
    // Holds the controller, and with it the tracks being walked, should a behaviour replace it
    // during the loop.
    auto keep = controller_;
    std::uint64_t generation = generation_;
    NodeRef alive(GetNode());
    for (auto& track : state->clip->tracks) {
        // Switching a node on runs its behaviours, which may play another state or end this node.
        if (!alive || generation != generation_) return;
        Node* n = ResolveTarget(track.target);
        if (!n) continue;
        switch (track.property) {
            case AnimProperty::PositionX: n->position.x = Interpolate(track.keys, time_); break;
            case AnimProperty::PositionY: n->position.y = Interpolate(track.keys, time_); break;
            case AnimProperty::ScaleX: n->scale.x = Interpolate(track.keys, time_); break;
            case AnimProperty::ScaleY: n->scale.y = Interpolate(track.keys, time_); break;
            case AnimProperty::Alpha: {
                float a = Interpolate(track.keys, time_);
                // Fades the picture and the text alike when the node has both.
                if (n->picture) n->picture->color.a = a;
                if (n->text) n->text->color.a = a;
                if (!n->picture && !n->text) {
                    WarnOnce("alpha:" + track.target,
                             Where() + ": \"" + track.target + "\" has no picture or text to fade");
                }
                break;
            }
            case AnimProperty::Active: {
                bool on = StepKey(track.keys, time_).value != 0;
                // Skipped when nothing changes, so a pose does not switch a node again on each
                // frame.
                if (n->ActiveSelf() != on) n->SetActive(on);
                break;
            }
            case AnimProperty::Picture: {
                if (!n->picture && track.sheet.empty()) {
                    WarnOnce("picture:" + track.target,
                             Where() + ": \"" + track.target + "\" has no picture to change");
                    break;
                }
                // A track that names a sheet can show a picture on a node that had none. Without a
                // sheet there would be nothing to take the sprite from, so that case ended above.
                if (!n->picture) n->picture.emplace();
                if (!track.sheet.empty()) n->picture->sheet = track.sheet;
                // Takes the name as it stands and does not look it up in the sheet.
                n->picture->sprite = StepKey(track.keys, time_).sprite;
                break;
            }
        }
    }
}

// Works without a node too, since messages may be needed before one is attached.
std::string Animator::Where() const {
    return GetNode() ? "Animator on \"" + GetNode()->Name() + "\"" : std::string("Animator");
}

// The insert succeeds the first time a key is seen, so a problem met on every frame logs one line.
// The prefixes in the keys keep different kinds of warning about the same name apart.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::Warning(text);
}

// Scene data can create an Animator by this name once this has run.
void RegisterAnimator() { BehaviourRegistry::Register<Animator>("Animator"); }

}  // namespace platform

/*
 * Exercises the animator end to end: clips and controllers are built in memory or parsed from
 * JSON, attached to nodes, and stepped with chosen frame times, after which node fields, received
 * events and logged lines are compared with expected values. Tests that step by hand share one
 * convention: the first update after a state is entered shows its start and fires its events at
 * time 0 without using up the frame's time, so many begin with a throwaway update. Two fixtures
 * reset the global engine, controller cache and log around each test, and a recorder behaviour
 * collects event names in order.
 */
#include "platform/core/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/registry.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using P = AnimProperty;

// A key for a numeric or active track. The sprite name stays empty because only picture tracks use
// it, just as S leaves the number at 0.
AnimationKey K(float time, float value) { return {time, value, ""}; }
AnimationKey S(float time, std::string sprite) { return {time, 0, std::move(sprite)}; }

// Builds a clip exactly as given, with no sorting or checking, so tests can pass unsorted events
// or invalid lengths. Problems surface only when a controller holding the clip is validated.
std::shared_ptr<AnimationClip> MakeClip(float length, bool loop, std::vector<AnimationTrack> tracks = {},
                                        std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    clip->events = std::move(events);
    return clip;
}

// Returns a controller that has passed Validate. The check is an EXPECT because the fatal ASSERT
// macros need a function returning void, so after a failure the test continues with the faulty
// controller. The argument order here is states, default, transitions, which differs from the
// field order used when a controller is brace-initialised.
std::shared_ptr<const AnimatorController> MakeController(std::vector<AnimatorState> states,
                                                         std::string initial,
                                                         std::vector<AnimatorTransition> transitions = {}) {
    auto c = std::make_shared<AnimatorController>();
    c->states = std::move(states);
    c->defaultState = std::move(initial);
    c->transitions = std::move(transitions);
    std::string problem = c->Validate();
    EXPECT_EQ(problem, "");
    return c;
}

// Stands in for the game's presentation controllers: records every operation the animation calls.
class Recorder : public Behaviour {
public:
    std::string ClassName() const override { return "Recorder"; }
    void Listen(const std::vector<std::string>& names) {
        // The name is captured by value because callers pass temporary lists that are gone by the
        // time an event fires. The behaviour itself is captured as a pointer, so the operation
        // must not be called after it is destroyed.
        for (auto& n : names) RegisterOperation(n, [this, n] { calls.push_back(n); });
    }
    std::vector<std::string> calls;
};

// Gives each test a fresh engine with one root node that carries a Recorder, and collects every
// log line above Info so a test can demand silence or an exact number of warnings.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the root is added, and the listener is in place before any node
        // or animator exists, so warnings raised while they are being set up are collected too.
        // Clearing the cache keeps a controller loaded by one test from answering for a file of
        // the next.
        Engine::Reset();
        AnimatorController::ClearCache();
        Log::SetQuiet(true);
        listener_ = Log::AddListener([this](LogLevel level, const std::string& text) {
            if (level != LogLevel::Info) lines.push_back(text);
        });
        root = Engine::Get().AddRoot(Node::Create("Root"));
        recorder = root->AddBehaviour<Recorder>();
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to be gone before the fixture is
        // destroyed; otherwise a later log line would write into a dead vector.
        Log::RemoveListener(listener_);
        Log::SetQuiet(false);
    }
    // Puts the animator on the root unless another node is given. The node owns the animator and
    // the returned pointer is borrowed. Setting the controller already selects the default state,
    // before any update.
    Animator* Attach(std::shared_ptr<const AnimatorController> c, Node* on = nullptr) {
        auto* a = (on ? on : root)->AddBehaviour<Animator>();
        a->SetController(std::move(c));
        return a;
    }
    // Runs `seconds` of frames of 1/60 s.
    static void Run(Animator* a, double seconds) {
        // The small slack absorbs the rounding of the summed 1/60 steps, which could otherwise add
        // a frame: 0.5 s gives 30 frames, not 31. If the state has just been entered, the first of
        // these frames only shows the start, so playback ends 1/60 s short of the requested time.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) a->AnimationUpdate(1.f / 60);
    }

    // Borrowed pointers: the engine holds the root and the root holds the recorder, so the fixture
    // deletes neither.
    Node* root = nullptr;
    Recorder* recorder = nullptr;
    std::vector<std::string> lines;  // warnings and errors

private:
    int listener_ = 0;
};

// --- Identity ---

TEST_F(AnimatorTest, StateIdentityIsAFixedHashOfTheName) {
    // Fixed values: the identity is saved across scene loads and must not depend on the run or the build.
    EXPECT_EQ(Animator::StateHash("Body"), 1116344469);
    EXPECT_EQ(Animator::StateHash("GameOver"), -1979792355);
    EXPECT_NE(Animator::StateHash("Idle"), Animator::StateHash("idle"));
    // 0 is reserved: Play reads it as the current state, and CurrentStateHash returns it when
    // there is no state. Even the empty name therefore must not hash to it.
    EXPECT_NE(Animator::StateHash(""), 0);

    auto* a = Attach(MakeController({{"Idle", MakeClip(1, true), 1, ""}, {"Body", MakeClip(10, true), 1, ""}},
                                    "Idle"));
    EXPECT_EQ(a->CurrentStateHash(), Animator::StateHash("Idle"));
    ASSERT_TRUE(a->Play(Animator::StateHash("Body"), 0.5f));
    EXPECT_EQ(a->CurrentStateName(), "Body");
    // An unknown identity is refused through the return value and leaves the playing state
    // untouched, as the next line checks.
    EXPECT_FALSE(a->Play(Animator::StateHash("Nope"), 0.5f));
    EXPECT_EQ(a->CurrentStateName(), "Body");
    ASSERT_TRUE(a->Play(0, 0.25f));  // identity 0: the current state
    EXPECT_EQ(a->CurrentStateName(), "Body");
    EXPECT_NEAR(a->CurrentNormalizedTime(), 0.25f, 1e-6);
}

// --- Poses ---

TEST_F(AnimatorTest, TracksInterpolateNumbersAndStepActiveAndPicture) {
    // Track targets are paths relative to the animator's node: an empty path is that node itself
    // and "Arm/Hand" reaches a grandchild. Arm and Hand are both animated to show that a nested
    // path resolves separately from its parent.
    Node* arm = root->CreateChild("Arm");
    Node* hand = arm->CreateChild("Hand");
    Node* pic = root->CreateChild("Pic");
    pic->picture = Picture{"Images/Body", "A", {}, {}};
    Node* label = root->CreateChild("Label");
    label->text = TextLabel{};
    Node* door = root->CreateChild("Door");
    Node* jump = root->CreateChild("Jump");
    // The keys cover the edge cases on purpose. Arm's first key is at 1 s and its last at 3 s, so
    // the value must hold at 100 before and 200 after; ScaleY has one key and is constant; Alpha
    // works on a picture as well as on a text label.
    auto clip = MakeClip(4, false,
                         {
                             {"", P::PositionX, "", {K(0, 0), K(2, 10), K(4, -10)}},
                             {"Arm", P::PositionY, "", {K(1, 100), K(3, 200)}},
                             {"Arm/Hand", P::ScaleX, "", {K(0, 1), K(4, 3)}},
                             {"Arm/Hand", P::ScaleY, "", {K(2, 5)}},
                             {"Pic", P::Alpha, "", {K(0, 0), K(2, 1)}},
                             {"Label", P::Alpha, "", {K(0, 1), K(2, 0)}},
                             {"Door", P::Active, "", {K(0, 0), K(1, 1), K(3, 0)}},
                             {"Pic", P::Picture, "", {S(0, "A"), S(1, "B"), S(2.5f, "C")}},
                             // Two keys at one time: a jump, the later key wins from that time on.
                             {"Jump", P::PositionX, "", {K(0, 0), K(2, 10), K(2, 50), K(4, 50)}},
                         });
    auto* a = Attach(MakeController({{"S", clip, 1, ""}}, "S"));

    struct Case {
        float time;
        float x, armY, handSX, handSY, picA, labelA;
        bool door;
        const char* sprite;
        float jumpX;
    };
    // At 1.5 s, for example, x is three quarters of the way from 0 to 10, so 7.5; the arm is a
    // quarter of the way from 100 to 200, so 125; the hand's scale is 1 + 2 × 1.5 / 4 = 1.75.
    // Active and picture do not blend: they take the value of the last key at or before the time,
    // so the door opens exactly at 1 s and "C" appears exactly at 2.5 s.
    const Case cases[] = {
        {0.0f, 0, 100, 1.0f, 5, 0.0f, 1.0f, false, "A", 0},
        {0.5f, 2.5f, 100, 1.25f, 5, 0.25f, 0.75f, false, "A", 2.5f},
        {1.0f, 5, 100, 1.5f, 5, 0.5f, 0.5f, true, "B", 5},
        {1.5f, 7.5f, 125, 1.75f, 5, 0.75f, 0.25f, true, "B", 7.5f},
        {2.0f, 10, 150, 2.0f, 5, 1.0f, 0.0f, true, "B", 50},
        {2.5f, 5, 175, 2.25f, 5, 1.0f, 0.0f, true, "C", 50},
        {3.0f, 0, 200, 2.5f, 5, 1.0f, 0.0f, false, "C", 50},
        {4.0f, -10, 200, 3.0f, 5, 1.0f, 0.0f, false, "C", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.time));
        // Play takes a fraction of the clip's length, hence the division by 4. It applies the pose
        // at once: no update runs inside this loop, yet the fields are checked straight away.
        ASSERT_TRUE(a->Play("S", c.time / 4));
        EXPECT_FLOAT_EQ(root->position.x, c.x);
        EXPECT_FLOAT_EQ(arm->position.y, c.armY);
        EXPECT_FLOAT_EQ(hand->scale.x, c.handSX);
        EXPECT_FLOAT_EQ(hand->scale.y, c.handSY);
        EXPECT_FLOAT_EQ(pic->picture->color.a, c.picA);
        EXPECT_FLOAT_EQ(label->text->color.a, c.labelA);
        EXPECT_EQ(door->ActiveSelf(), c.door);
        EXPECT_EQ(pic->picture->sprite, c.sprite);
        // The track names no sheet, so it changes only the sprite and the node keeps the sheet it
        // had.
        EXPECT_EQ(pic->picture->sheet, "Images/Body");
        EXPECT_FLOAT_EQ(jump->position.x, c.jumpX);
    }

    // Playing through frames lands on the same pose as jumping there.
    a->Play("S", 0);
    a->AnimationUpdate(1.f / 60);  // the first frame shows the start pose
    EXPECT_FLOAT_EQ(root->position.x, 0);
    // Three half-second frames after the start frame reach 1.5 s, so the expected values are those
    // of the 1.5 s row above. The 1/60 s of the first update is not counted.
    for (int i = 0; i < 3; ++i) a->AnimationUpdate(0.5f);
    EXPECT_FLOAT_EQ(root->position.x, 7.5f);
    EXPECT_TRUE(door->ActiveSelf());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(AnimatorTest, PictureTrackWithASheetGivesANodeItsPictureAndMissingTargetsWarnOnce) {
    // Face starts without a picture. The track that names a sheet creates one, and because it is
    // listed before the alpha track, that track finds a picture to colour.
    Node* face = root->CreateChild("Face");
    auto clip = MakeClip(2, true,
                         {
                             {"Face", P::Picture, "Images/Faces", {S(0, "Calm"), S(1, "Angry")}},
                             {"Gone", P::PositionX, "", {K(0, 1)}},
                             {"Face", P::Alpha, "", {K(0, 1)}},  // a picture by then: no warning
                         });
    auto* a = Attach(MakeController({{"S", clip, 1, ""}}, "S"));
    // Just under 3.5 s in a 2 s loop lands near 1.5 s of the second cycle, past the "Angry" key at
    // 1 s. The missing "Gone" node is met again on each of the 210 frames but must be logged once.
    Run(a, 3.5);
    ASSERT_TRUE(face->picture.has_value());
    EXPECT_EQ(face->picture->sheet, "Images/Faces");
    EXPECT_EQ(face->picture->sprite, "Angry");
    // Fatal, because the next check reads lines[0] and would run off an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Gone\""), std::string::npos) << lines[0];
}

// --- Events ---

TEST_F(AnimatorTest, EventsFireOncePerCrossingInTimeOrder) {
    recorder->Listen({"A", "B", "C", "D", "E"});
    // Listed out of order on purpose; B and C share a time and keep their listed order.
    auto clip = MakeClip(3, false, {}, {{2.5f, "D"}, {1, "B"}, {0, "A"}, {1, "C"}, {3, "E"}});
    // One controller is shared by the four animators below, so playback position and fired events
    // have to be kept per animator and not in the controller or clip.
    auto controller = MakeController({{"S", clip, 1, ""}}, "S");
    const std::vector<std::string> all = {"A", "B", "C", "D", "E"};

    struct Case {
        const char* name;
        std::vector<float> dts;  // frames after the first (which holds the start)
    };
    // The rows cut the same 3 s differently. The second stops at 1, 2.5 and 3 s, so an event
    // exactly on a frame's end must fire in that frame and not again in the next. The third adds
    // frames of no length at those points, which must not repeat it. The first and last run past
    // the end.
    const Case cases[] = {
        {"one huge frame", {10}},
        {"landing exactly on event times", {1, 1.5f, 0.5f, 0.5f, 1}},
        {"exact zero-length frames between", {1, 0, 0, 1.5f, 0, 0.5f, 0}},
        {"many small frames", std::vector<float>(300, 1.f / 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->calls.clear();
        Animator* a = Attach(controller, root->CreateChild(c.name));
        // Events go to the animator's own node: give each its own recorder.
        auto* rec = a->GetNode()->AddBehaviour<Recorder>();
        rec->Listen(all);
        // The start frame fires only the event at time 0, even though the frame itself is 1/60 s
        // long.
        a->AnimationUpdate(1.f / 60);
        EXPECT_EQ(rec->calls, std::vector<std::string>{"A"});
        for (float dt : c.dts) a->AnimationUpdate(dt);
        EXPECT_EQ(rec->calls, all);
        a->AnimationUpdate(5);  // holding the end fires nothing more
        EXPECT_EQ(rec->calls, all);
    }
    EXPECT_TRUE(recorder->calls.empty());  // the root's recorder hears nothing from other nodes' animators
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsAgainEachCycle) {
    recorder->Listen({"Start", "Mid", "End"});
    auto clip = MakeClip(2, true, {}, {{0, "Start"}, {1.5f, "Mid"}, {2, "End"}});
    auto* a = Attach(MakeController({{"Loop", clip, 1, ""}}, "Loop"));
    a->AnimationUpdate(1.f / 60);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Start"});

    // 0 → 5 s in one frame: two full cycles and half of the third, in order.
    recorder->calls.clear();
    // At each wrap the event at the clip's end comes before the one at time 0 of the next cycle,
    // so "End" and "Start" both fire although they fall on the same moment. 5 s in a 2 s loop
    // leaves 1 s, a fraction of 0.5.
    a->AnimationUpdate(5);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"Mid", "End", "Start", "Mid", "End", "Start"}));
    EXPECT_NEAR(a->CurrentNormalizedTime(), 0.5f, 1e-6);

    // Small frames: each crossing once (1 s → 5 s crosses Mid at 1.5, 3.5 and the wraps at 2, 4).
    recorder->calls.clear();
    // Both ends of this run lie at 1 s within a cycle, well away from any event, so rounding in
    // the summed frame times cannot add or drop a call.
    Run(a, 4);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"Mid", "End", "Start", "Mid", "End", "Start"}));
}

TEST_F(AnimatorTest, EventNoBehaviourTakesWarnsOnceAndTheOthersStillFire) {
    recorder->Listen({"Known"});
    auto clip = MakeClip(1, true, {}, {{0.25f, "Unknown"}, {0.5f, "Known"}});
    auto* a = Attach(MakeController({{"S", clip, 1, ""}}, "S"));
    // Playback reaches about 3.08 s, so "Known" is crossed at 0.5, 1.5 and 2.5 s. "Unknown" is
    // also crossed three times, at 0.25, 1.25 and 2.25 s, but gives a single log line.
    Run(a, 3.1);
    EXPECT_EQ(recorder->calls, std::vector<std::string>(3, "Known"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Unknown\""), std::string::npos) << lines[0];
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheOldStatesFrame) {
    // Captured by reference in the operation below and filled in only after the controller is
    // built. That is in time, since events fire only during updates.
    Animator* a = nullptr;
    recorder->Listen({"Late", "BStart"});
    recorder->RegisterOperation("Jump", [&] {
        recorder->calls.push_back("Jump");
        a->Play("B", 0);
    });
    auto clipA = MakeClip(3, false, {{"", P::PositionX, "", {K(0, 0), K(3, 30)}}},
                          {{1, "Jump"}, {1.5f, "Late"}});
    auto clipB = MakeClip(2, false, {{"", P::PositionX, "", {K(0, -5)}}}, {{0, "BStart"}});
    a = Attach(MakeController({{"A", clipA, 1, ""}, {"B", clipB, 1, ""}}, "A"));
    a->AnimationUpdate(0);
    // This frame would cross both 1 s and 1.5 s of A. The operation switches state in the middle
    // of the event pass, so the animator must drop A's remaining events and must not write A's
    // pose over the one Play has just applied.
    a->AnimationUpdate(2);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Jump"});  // not "Late": A was left at 1 s
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_FLOAT_EQ(root->position.x, -5);  // the pose of B, not A's pose at 2 s
    // B's event at time 0 belongs to B's own start frame, which is this update; calling Play alone
    // did not fire it.
    a->AnimationUpdate(1.f / 60);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Jump", "BStart"}));
}

TEST_F(AnimatorTest, AnEventThatHidesTheNodeLetsTheFramesOtherEventsFireOnce) {
    Node* object = root->CreateChild("Object");
    auto* rec = object->AddBehaviour<Recorder>();
    rec->Listen({"Later"});
    rec->RegisterOperation("Hide", [&] {
        rec->calls.push_back("Hide");
        object->SetActive(false);
    });
    auto clip = MakeClip(4, false, {}, {{1, "Hide"}, {2, "Later"}});
    auto* a = Attach(MakeController({{"S", clip, 1, ""}}, "S"), object);
    a->AnimationUpdate(0);
    // The frame crosses 1 s and 2 s. Hiding the node in the first event must neither swallow the
    // second nor leave it pending to fire again later.
    a->AnimationUpdate(2.5f);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Hide", "Later"}));
    // Showing the node again resumes where it was: the next second takes the time from 2.5 to 3.5
    // s, with no restart and no repeated events.
    object->SetActive(true);
    a->AnimationUpdate(1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Hide", "Later"}));
    EXPECT_NEAR(a->CurrentTime(), 3.5, 1e-6);
}

// --- Playing from a normalised time ---

TEST_F(AnimatorTest, PlayFromNormalisedTimeOfTheLongBodyClip) {
    std::vector<AnimationKey> faces;
    // One face per minute of the 600 s clip, so face number i is shown from 60 × i seconds on.
    for (int i = 0; i < 10; ++i) faces.push_back(S(60.f * i, "Face" + std::to_string(i)));
    Node* face = root->CreateChild("Face");
    face->picture = Picture{};
    auto body = MakeClip(600, true,
                         {{"", P::PositionX, "", {K(0, 0), K(600, 600)}}, {"Face", P::Picture, "", faces}});
    auto controller = MakeController({{"Body", body, 1, ""}}, "Body");
    auto* a = Attach(controller);

    // 0.698 × 600 = 418.8 s. The last picture key at or before that is the one at 360 s, hence
    // "Face6"; the position track equals the time in seconds.
    ASSERT_TRUE(a->Play("Body", 0.698f));
    EXPECT_NEAR(root->position.x, 418.8, 1e-3);
    EXPECT_EQ(face->picture->sprite, "Face6");
    EXPECT_NEAR(a->CurrentNormalizedTime(), 0.698, 1e-6);
    EXPECT_NEAR(a->CurrentTime(), 418.8, 1e-3);
    a->AnimationUpdate(1.f / 60);  // the first frame still shows 418.8 s
    EXPECT_NEAR(root->position.x, 418.8, 1e-3);

    // The start frame was used up just above, so the full 60 s count: 418.8 + 60 = 478.8 s, a
    // fraction of 0.798 and past the 420 s key of "Face7". The wider tolerances allow for the
    // rounding of 3600 added frame times.
    Run(a, 60);
    EXPECT_NEAR(a->CurrentNormalizedTime(), 0.798, 1e-5);
    EXPECT_NEAR(root->position.x, 478.8, 1e-2);
    EXPECT_EQ(face->picture->sprite, "Face7");

    // Saved identity and time, restored on a new animator (the game screen built anew).
    std::int32_t hash = a->CurrentStateHash();
    float time = a->CurrentNormalizedTime();
    Node* copy = Engine::Get().AddRoot(Node::Create("Copy"));
    auto* b = Attach(controller, copy);
    ASSERT_TRUE(b->Play(hash, time));
    EXPECT_NEAR(copy->position.x, root->position.x, 1e-2);

    // Identity 0 means the current state: on a fresh animator that is the default state.
    Node* fresh = Engine::Get().AddRoot(Node::Create("Fresh"));
    auto* c = Attach(controller, fresh);
    ASSERT_TRUE(c->Play(0, 0.698f));
    EXPECT_EQ(c->CurrentStateName(), "Body");
    EXPECT_NEAR(fresh->position.x, 418.8, 1e-3);

    // Across the end of the cycle the fraction starts again.
    a->Play("Body", 0.999f);
    // Uses up the start frame so that the next update counts in full: 599.4 + 1.2 = 600.6 s wraps
    // to 0.6 s, a fraction of 0.001.
    a->AnimationUpdate(0);
    a->AnimationUpdate(1.2f);
    EXPECT_NEAR(a->CurrentNormalizedTime(), 0.001, 1e-5);
    EXPECT_NEAR(root->position.x, 0.6, 1e-2);
}

TEST_F(AnimatorTest, NormalisedTimeOutsideZeroToOne) {
    auto loop = MakeClip(10, true, {{"", P::PositionX, "", {K(0, 0), K(10, 10)}}});
    auto once = MakeClip(10, false, {{"", P::PositionX, "", {K(0, 0), K(10, 10)}}});
    auto* a = Attach(MakeController({{"Loop", loop, 1, ""}, {"Once", once, 1, ""}}, "Loop"));
    struct Case {
        const char* state;
        float normalized;
        float x;
    };
    // A looping state keeps only the fractional part, counted upwards for negatives: 1.25 becomes
    // 0.25, 1.0 becomes 0 and -0.25 becomes 0.75. A non-looping state clamps to the range 0 to 1,
    // so there 1.0 means the held end and not the start.
    const Case cases[] = {
        {"Loop", 1.25f, 2.5f}, {"Loop", 1.0f, 0}, {"Loop", -0.25f, 7.5f},
        {"Once", 1.25f, 10},   {"Once", 1.0f, 10}, {"Once", -0.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.normalized));
        ASSERT_TRUE(a->Play(c.state, c.normalized));
        EXPECT_NEAR(root->position.x, c.x, 1e-4);
        EXPECT_NEAR(a->CurrentNormalizedTime(), c.x / 10, 1e-6);
    }
}

// --- State machine ---

TEST_F(AnimatorTest, GameOverTriggerPlaysThePresentationAndItsEventsReachTheNode) {
    const std::vector<std::string> events = {"StartAnimation", "SetSoundStupid", "EndAnimation",
                                             "ChangeSceneGameOver"};
    Node* object = Engine::Get().AddRoot(Node::Create("GameOverObject"));
    Node* face = object->CreateChild("Face");
    face->picture = Picture{};
    face->picture->color.a = 0;
    object->SetActive(false);  // hidden until time is up
    auto* rec = object->AddBehaviour<Recorder>();
    rec->Listen(events);
    auto show = MakeClip(6, false, {{"Face", P::Alpha, "", {K(0, 0), K(1, 1)}}},
                         {{0, "StartAnimation"}, {1, "SetSoundStupid"}, {5, "EndAnimation"},
                          {6, "ChangeSceneGameOver"}});
    // A state may have no clip, as "Idle" does here; it simply waits. An empty source name in a
    // transition means that it applies from any state.
    auto* a = Attach(MakeController({{"Idle", nullptr, 1, ""}, {"GameOver", show, 1, ""}}, "Idle",
                                    {{"", "GameOver", "GameOver"}}),
                     object);

    // Shown and triggered in the same frame, before the animator has run at all.
    object->SetActive(true);
    a->SetTrigger("GameOver");
    EXPECT_EQ(a->CurrentStateName(), "Idle");  // taken by the next update, not at once
    // One update both takes the trigger and counts as the new state's start frame, so the event at
    // time 0 already fires here.
    a->AnimationUpdate(1.f / 60);
    EXPECT_EQ(a->CurrentStateName(), "GameOver");
    EXPECT_EQ(a->CurrentStateHash(), Animator::StateHash("GameOver"));
    EXPECT_EQ(rec->calls, std::vector<std::string>{"StartAnimation"});

    Run(a, 0.5);
    EXPECT_NEAR(face->picture->color.a, 0.5f, 1e-4);
    // With the half second before it this passes the 6 s length, so the event placed exactly at
    // the end fires once, after which the state holds.
    Run(a, 6);
    EXPECT_EQ(rec->calls, events);
    EXPECT_EQ(a->CurrentStateName(), "GameOver");  // held: no exit given
    EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 1);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(AnimatorTest, TriggersFromAGivenStateAndTriggersLeftSet) {
    auto clip = MakeClip(1, true);
    auto* a = Attach(MakeController({{"Idle", clip, 1, ""}, {"A", clip, 1, ""}, {"B", clip, 1, ""}}, "Idle",
                                    {{"Idle", "Go", "A"}, {"A", "Go", "B"}, {"", "Reset", "Idle"}}));
    a->SetTrigger("Go");
    a->SetTrigger("Go");  // setting twice is one trigger
    // Taking a transition consumes the trigger. The second update therefore stays in A, although A
    // also has a "Go" transition, and one update does not run through both.
    a->AnimationUpdate(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "A");
    a->AnimationUpdate(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "A");

    // A trigger no transition of the current state takes stays set for a later state.
    a->Play("B", 0);
    a->SetTrigger("Go");
    a->AnimationUpdate(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "B");
    // Play does not clear triggers: the "Go" set while in B is still pending, so the next update
    // leads from A straight back to B.
    a->Play("A", 0);
    a->AnimationUpdate(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "B");

    // ...unless reset; "any state" transitions apply everywhere.
    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    a->SetTrigger("Reset");
    a->AnimationUpdate(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // Had the reset of "Go" failed, this update would take the transition from Idle to A.
    a->AnimationUpdate(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, NonLoopingClipHoldsItsEndOrGoesToItsNextState) {
    recorder->Listen({"BStart"});
    auto once = MakeClip(2, false, {{"", P::PositionX, "", {K(0, 0), K(2, 8)}}});
    auto loopB = MakeClip(4, true, {{"", P::PositionY, "", {K(0, 0), K(4, 40)}}}, {{0, "BStart"}});
    auto* a =
        Attach(MakeController({{"Hold", once, 1, ""}, {"A", once, 2, "B"}, {"B", loopB, 1, ""}}, "Hold"));

    Run(a, 5);
    EXPECT_EQ(a->CurrentStateName(), "Hold");
    EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 1);
    EXPECT_DOUBLE_EQ(a->CurrentTime(), 2);
    EXPECT_FLOAT_EQ(root->position.x, 8);
    // Once held, the pose is not written again: game code may move the node afterwards.
    root->position.x = 100;
    a->AnimationUpdate(1);
    EXPECT_FLOAT_EQ(root->position.x, 100);

    // At speed 2 A's 2 s end after 1 s; the other 0.5 s of a long frame are played in B at B's speed,
    // B's start event included.
    a->Play("A", 0);
    a->AnimationUpdate(0);
    // 1.5 s at speed 2 is 3 s of clip time, 1 s more than A has. That surplus is turned back into
    // 0.5 s of real time before B plays it, giving B's y as 40 × 0.5 / 4 = 5.
    a->AnimationUpdate(1.5f);
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_NEAR(a->CurrentTime(), 0.5, 1e-6);
    EXPECT_NEAR(root->position.y, 5, 1e-4);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"BStart"});
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroPauses) {
    auto clip = MakeClip(10, true, {{"", P::PositionX, "", {K(0, 0), K(10, 10)}}});
    auto* a = Attach(
        MakeController({{"Half", clip, 0.5f, ""}, {"Once", MakeClip(1, false), 1, "Half"}}, "Half"));
    a->AnimationUpdate(0);
    a->speed = 3;
    a->AnimationUpdate(2);  // 2 s × 3 × 0.5
    EXPECT_NEAR(root->position.x, 3, 1e-5);
    a->speed = 0;
    a->AnimationUpdate(2);
    EXPECT_NEAR(root->position.x, 3, 1e-5);

    // Paused at the very end of a clip with a next state: it does not move on until playback resumes.
    a->Play("Once", 1);
    // The first update is the start frame and the second an ordinary one at speed 0. Neither may
    // move on to "Half", although the position is already at the clip's end.
    a->AnimationUpdate(0.5f);
    a->AnimationUpdate(0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Once");
    a->speed = 1;
    a->AnimationUpdate(0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Half");
}

// --- Controller data ---

TEST(AnimatorControllerTest, ValidateNamesWhatIsWrong) {
    // A valid clip with its event inside its length, so rows that use it fail only for the reason
    // they name.
    auto clip = MakeClip(1, false, {}, {{0.5f, "E"}});
    struct Case {
        const char* name;
        std::vector<AnimatorState> states;
        std::string initial;
        std::vector<AnimatorTransition> transitions;
        const char* expect;  // a part of the message
    };
    // Each row looks for the offending name or a telling phrase, not the full message, so the
    // wording may change around it. In the first row the default is unknown too, but the message
    // must still report the missing states. A looping clip never ends, so a next state on it is an
    // error even when that state exists.
    const Case cases[] = {
        {"no states", {}, "A", {}, "no states"},
        {"unknown default", {{"A", clip, 1, ""}}, "B", {}, "default state \"B\""},
        {"twice", {{"A", clip, 1, ""}, {"A", clip, 1, ""}}, "A", {}, "twice"},
        {"unknown next", {{"A", clip, 1, "Z"}}, "A", {}, "\"Z\""},
        {"looping with next", {{"A", MakeClip(1, true), 1, "A"}, }, "A", {}, "never reaches"},
        {"zero-length loop", {{"A", MakeClip(0, true), 1, ""}}, "A", {}, "length above 0"},
        {"event after the end", {{"A", MakeClip(1, false, {}, {{1.5f, "E"}}), 1, ""}}, "A", {}, "\"E\""},
        {"transition to nowhere", {{"A", clip, 1, ""}}, "A", {{"", "T", "Q"}}, "\"Q\""},
        {"transition from nowhere", {{"A", clip, 1, ""}}, "A", {{"Q", "T", "A"}}, "\"Q\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly because MakeController expects validation to succeed. The fields are in
        // the order states, transitions, default.
        AnimatorController controller{c.states, c.transitions, c.initial};
        std::string problem = controller.Validate();
        EXPECT_NE(problem.find(c.expect), std::string::npos) << problem;
    }
}

// Adds a resource directory on disk for controllers loaded by name. Each test gets its own
// directory, named after the test, so tests running side by side do not touch each other's files.
class AnimatorFileTest : public AnimatorTest {
protected:
    void SetUp() override {
        // The base goes first because it resets the engine; the resource directory is then set on
        // the engine the test will use. Leftovers of an interrupted run are deleted before the
        // directory is made.
        AnimatorTest::SetUp();
        dir = fs::path(::testing::TempDir()) /
              ("animator_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Animations");
        Engine::Get().SetResourceDir(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        AnimatorTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before an animator opens it. The extension is added here, while
        // controllers are named without it.
        std::ofstream(dir / "Animations" / (name + ".json")) << text;
    }
    // As a template would: fields first, then the behaviour joins its (active) node.
    Animator* FromTemplate(const std::string& controller, Node* on) {
        auto made = BehaviourRegistry::Create("Animator");
        // RegisterAnimator must have run, or the registry may not know the name. A fatal ASSERT is
        // not possible in a function that returns a value, so a failure is recorded and null is
        // returned for the caller to check.
        EXPECT_NE(made, nullptr);
        if (!made) return nullptr;
        made->Configure(nlohmann::json{{"controller", controller}});
        return static_cast<Animator*>(on->AddBehaviour(std::move(made)));
    }
    fs::path dir;
};

// Shows the file forms of what the other tests build in memory: a track without a target drives
// the animator's own node, "*" stands for any state, active keys are booleans, and a state may be
// empty. The events are listed out of time order on purpose.
constexpr const char* kGameOverJson = R"({
  "default": "Idle",
  "clips": {
    "Show": {
      "length": 2, "loop": false,
      "tracks": [
        {"target": "Face", "property": "alpha", "keys": [[0, 0], [1, 1]]},
        {"target": "Face", "property": "picture", "sheet": "Images/GameOver",
         "keys": [[0, "Sad"], [1.5, "Cry"]]},
        {"target": "Face", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"property": "scale.x", "keys": [[0, 1], [2, 3]]}
      ],
      "events": [{"time": 2, "name": "ChangeSceneGameOver"}, {"time": 0, "name": "StartAnimation"}]
    }
  },
  "states": {
    "Idle": {},
    "GameOver": {"clip": "Show", "speed": 1}
  },
  "transitions": [{"from": "*", "trigger": "GameOver", "to": "GameOver"}]
})";

TEST_F(AnimatorFileTest, ControllerFileNamedByTheTemplateIsLoadedOnceAndPlays) {
    RegisterAnimator();
    Write("GameOver", kGameOverJson);
    recorder->Listen({"StartAnimation", "ChangeSceneGameOver"});
    Node* face = root->CreateChild("Face");
    face->picture = Picture{};
    Animator* a = FromTemplate("Animations/GameOver", root);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ClassName(), "Animator");
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    a->SetTrigger("GameOver");
    a->AnimationUpdate(0);
    EXPECT_FALSE(face->ActiveSelf());
    EXPECT_EQ(face->picture->sheet, "Images/GameOver");
    EXPECT_EQ(face->picture->sprite, "Sad");
    // Lands exactly on the "Cry" key. Alpha is past its last key and holds 1, and the scale is 1 +
    // 2 × 1.5 / 2 = 2.5. Face was inactive until now, so tracks must also reach a hidden node to
    // be able to show it again.
    a->AnimationUpdate(1.5f);
    EXPECT_TRUE(face->ActiveSelf());
    EXPECT_FLOAT_EQ(face->picture->color.a, 1);
    EXPECT_EQ(face->picture->sprite, "Cry");
    EXPECT_FLOAT_EQ(root->scale.x, 2.5f);
    a->AnimationUpdate(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"StartAnimation", "ChangeSceneGameOver"}));

    // A second node naming the same file shares the parsed controller.
    Node* other = Engine::Get().AddRoot(Node::Create("Other"));
    Animator* b = FromTemplate("Animations/GameOver", other);
    EXPECT_EQ(b->Controller(), a->Controller());
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(AnimatorFileTest, MissingOrMalformedFileLogsOneLineAndDoesNothing) {
    RegisterAnimator();
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* reason;  // a part of the logged line
    };
    // Each file fails at a different stage: opening, parsing, required fields, references between
    // parts, property names, key shape and value types. File names differ per row, so a cached
    // result of one row cannot answer for another.
    const Case cases[] = {
        {"Missing", nullptr, "cannot open"},
        {"NotJson", R"({"default": "A", "states": {)", "not valid JSON"},
        {"NoStates", R"({"default": "A"})", "\"states\""},
        {"UnknownClip", R"({"default": "A", "states": {"A": {"clip": "Nope"}}})", "unknown clip \"Nope\""},
        {"UnknownProperty",
         R"({"default": "A",
             "clips": {"C": {"length": 1, "tracks": [{"property": "rotation", "keys": [[0, 1]]}]}},
             "states": {"A": {"clip": "C"}}})",
         "unknown property \"rotation\""},
        {"BadKey",
         R"({"default": "A", "clips": {"C": {"length": 1, "tracks": [{"property": "alpha", "keys": [[0]]}]}},
             "states": {"A": {"clip": "C"}}})",
         "[time, value]"},
        {"WrongType", R"({"default": 3, "states": {"A": {}}})", "\"default\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        if (c.text) Write(c.name, c.text);
        Node* node = Engine::Get().AddRoot(Node::Create(c.name));
        // A distinctive position, so any write by an animator without a usable controller would be
        // noticed.
        node->position = {1, 2, 3};
        Animator* a = FromTemplate(std::string("Animations/") + c.name, node);
        ASSERT_NE(a, nullptr);
        a->SetTrigger("GameOver");
        for (int i = 0; i < 3; ++i) a->AnimationUpdate(1);
        EXPECT_FALSE(a->Play("A", 0.5f));
        // Identity 0 means the current state, and here there is none, so it is refused like a
        // name.
        EXPECT_FALSE(a->Play(0, 0.5f));
        EXPECT_EQ(a->CurrentStateName(), "");
        EXPECT_EQ(a->CurrentStateHash(), 0);
        EXPECT_EQ(node->position, (Vec3{1, 2, 3}));
        // A second node naming the same broken file adds no line.
        Node* second = Engine::Get().AddRoot(Node::Create("Second"));
        Animator* again = FromTemplate(std::string("Animations/") + c.name, second);
        ASSERT_NE(again, nullptr);
        again->AnimationUpdate(1);
        // Counts the lines of both animators together: the failure is remembered for the file, so
        // neither the second load nor the repeated updates and Play calls log again.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

TEST_F(AnimatorTest, EngineTickDrivesTheAnimator) {
    auto clip = MakeClip(2, true, {{"", P::PositionX, "", {K(0, 0), K(2, 2)}}});
    auto* a = Attach(MakeController({{"S", clip, 1, ""}}, "S"));
    // Nothing calls the animator directly here; the engine's tick has to find it on the root. Of
    // the 61 ticks, 60 advance time, which makes 1 s.
    for (int i = 0; i < 61; ++i) Engine::Get().Tick(1.f / 60);  // the first frame holds the start
    EXPECT_NEAR(a->CurrentTime(), 1.0, 1e-4);
    EXPECT_NEAR(root->position.x, 1.0, 1e-4);
}

}  // namespace
}  // namespace platform

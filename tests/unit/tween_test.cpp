// Tween sequences, checked against the timelines of the game's scripted sequences. Time is driven by
// hand in frames of 1/60 s (or in exact big steps); nothing waits on the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/tween.h"

using namespace platform;

namespace {

// A float close to 1/60 but not equal to it, so sums of many frames carry a small rounding error
// that the sequences have to absorb.
constexpr float kFrame = 1.f / 60.f;
// Absolute, in the unit of the value read: alpha, position, scale or degrees.
constexpr float kTolerance = 1e-3f;

// A value to read at a moment of a timeline.
struct Probe {
    // Seconds since the fixture's first frame. A list of probes must be in ascending order of
    // time, because RunTo cannot go back.
    double time;
    std::string what;
    // Called when the moment is reached, so it must read the node afresh and not hold a value
    // taken earlier.
    std::function<float()> read;
    float expected;
};

// Something that happened during a run, and in which frame.
struct Entry {
    std::string name;
    // Counted from 1: whatever happens in the first update is in frame 1, and a moment of t
    // seconds falls in frame t * 60.
    int frame;
    bool operator==(const Entry&) const = default;
};

// Lets a failed comparison of logs print entries such as "bom@342" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.name << "@" << e.frame; }

// Drives the tween manager by hand. Frame and RunTo keep frame_ in step with the time passed, Mark
// writes that count into log_, and CheckProbes runs up to each probe before reading it. A test
// that calls Tweens().Update directly moves the tweens but not frame_, so it cannot rely on logged
// frame numbers.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // Asks the engine on each call, so it stays right after a test resets the engine midway.
    TweenManager& Tweens() { return Engine::Get().Tweens(); }

    // One frame of 1/60 s; callbacks see frame_ already counting this frame.
    void Frame() {
        ++frame_;
        Tweens().Update(kFrame);
    }
    void RunTo(double seconds) {
        // Rounded instead of cut, so a product that lands a hair below a whole number does not
        // lose a frame: 140 s less one sixtieth gives 8399. If the target has already been
        // reached, nothing runs.
        int target = static_cast<int>(std::lround(seconds * 60));
        while (frame_ < target) Frame();
    }
    void CheckProbes(const std::vector<Probe>& probes) {
        for (auto& p : probes) {
            RunTo(p.time);
            EXPECT_NEAR(p.read(), p.expected, kTolerance) << p.what << " at " << p.time << " s";
        }
    }

    // A detached node with a picture of the given alpha, kept alive by the test.
    Node* Sprite(const std::string& name, float alpha = 0) {
        auto node = Node::Create(name);
        node->picture = Picture{};
        node->picture->color.a = alpha;
        // Tweens do not keep their node alive, so without this reference the node would die on
        // return and its sequence would stop.
        nodes_.push_back(node);
        return node.get();
    }
    // Records that `name` happened, at the current frame.
    std::function<void()> Mark(const std::string& name) {
        // The name is copied into the callback, while frame_ is read when it runs. The callback
        // refers to the fixture and must not outlive it.
        return [this, name] { log_.push_back({name, frame_}); };
    }

    // Goes on counting over an Engine::Reset inside a test; it starts at 0 for each new fixture.
    int frame_ = 0;
    std::vector<NodePtr> nodes_;
    std::vector<Entry> log_;
};

// The node must have a picture, as those made by Sprite do.
float Alpha(const Node* n) { return n->picture->color.a; }

// --- Timelines of the game's sequences ---

TEST_F(TweenTest, WitchDollShowTimeline) {
    std::vector<Node*> eyes = {Sprite("Blue2"), Sprite("Red2"), Sprite("Green2"), Sprite("Purple2")};
    auto seq = TweenSequence::Create();
    seq.Append(Tween::Fade(eyes[0], 1.f, 1.f).SetDelay(0.8f))
        .Join(Tween::Fade(eyes[1], 1.f, 1.f))
        .Join(Tween::Fade(eyes[2], 1.f, 1.f))
        .Join(Tween::Fade(eyes[3], 1.f, 1.f))
        .OnStart(Mark("start"))
        .OnComplete(Mark("complete"))
        .Play();
    // The 0.8 s delay plus one fade of 1 s. The joined fades run beside the first and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.8f);

    std::vector<Probe> probes;
    for (Node* eye : eyes) {
        // The delay is set on the first fade only, yet the joined eyes are expected to wait for it
        // too: a joined step starts when the step it joins starts after its delay.
        auto read = [eye] { return Alpha(eye); };
        probes.push_back({0.8, eye->Name() + " before its fade", read, 0.f});
        probes.push_back({1.3, eye->Name() + " halfway (out-quad)", read, 0.75f});
        probes.push_back({1.8, eye->Name() + " at the end", read, 1.f});
    }
    // The probes were gathered eye by eye, with times 0.8, 1.3, 1.8, 0.8 and so on. They have to
    // be put in order of time, and the stable sort keeps the eyes in their order within each
    // moment.
    std::stable_sort(probes.begin(), probes.end(), [](auto& a, auto& b) { return a.time < b.time; });
    CheckProbes(probes);
    // Compared exactly: the last update must leave the end value itself, not an interpolation
    // close to it.
    for (Node* eye : eyes) EXPECT_EQ(Alpha(eye), 1.f) << eye->Name();

    // The start callback belongs to the first update, not to the end of the delay. Completion
    // falls in frame 1.8 * 60 = 108.
    EXPECT_EQ(log_, (std::vector<Entry>{{"start", 1}, {"complete", 108}}));
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(Tweens().PlayingCount(), 0);
}

TEST_F(TweenTest, WitchDollShowEndsInTheUpdateThatReachesItsEnd) {
    // Float frame times rarely add up exactly: 0.9f + 0.9f falls just short of 0.8f + 1.0f.
    struct Case {
        const char* name;
        std::vector<float> dts;
    };
    for (const Case& c : {Case{"two steps", {0.9f, 0.9f}}, Case{"one step", {1.8f}},
                          Case{"108 frames", std::vector<float>(108, kFrame)}}) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Node* eye = Sprite("Blue2");
        bool done = false;
        // Neither Play nor a kept handle is needed: the created sequence runs in the manager by
        // itself.
        TweenSequence::Create()
            .Append(Tween::Fade(eye, 1.f, 1.f).SetDelay(0.8f))
            .OnComplete([&] { done = true; });
        for (float dt : c.dts) {
            // Checked before each step, so together with the check after the loop it pins
            // completion to the last update, neither earlier nor one update late.
            EXPECT_FALSE(done);
            Tweens().Update(dt);
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(Alpha(eye), 1.f);
    }
}

TEST_F(TweenTest, GrowUpMushroomTimeline) {
    Node* shine = Sprite("MushroomShine");
    Node* grown = Sprite("Mushroom3");
    Node* wrapped = Sprite("Mushroom2", 1);
    // The shine fades in from 0.5 to 1.5 s. The second delay counts from there, so it fades out
    // from 2.3 to 3.3 s, with the grown mushroom joined to it. The callback's 1.7 s counts from
    // the start of the sequence and falls into the wait between them.
    auto seq = TweenSequence::Create()
                   .Append(Tween::Fade(shine, 1.f, 1.f).SetDelay(0.5f))
                   .Append(Tween::Fade(shine, 0.f, 1.f).SetDelay(0.8f))
                   .Join(Tween::Fade(grown, 1.f, 1.f))
                   .InsertCallback(1.7f, [&] {
                       wrapped->SetActive(false);
                       log_.push_back({"wrapped off", frame_});
                   })
                   .OnStart(Mark("start"))
                   .OnComplete(Mark("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 3.3f);

    auto s = [shine] { return Alpha(shine); };
    auto g = [grown] { return Alpha(grown); };
    CheckProbes({
        {0.5, "shine before fading in", s, 0.f},
        {1.0, "shine fading in", s, 0.75f},
        {1.5, "shine lit", s, 1.f},
        {2.3, "shine still lit", s, 1.f},
        {2.3, "grown mushroom before its fade", g, 0.f},
        {2.8, "shine fading out", s, 0.25f},
        {2.8, "grown mushroom fading in", g, 0.75f},
        {3.3, "shine out", s, 0.f},
        {3.3, "grown mushroom shown", g, 1.f},
    });
    EXPECT_FALSE(wrapped->ActiveSelf());
    // 1.7 s is frame 102 and 3.3 s is frame 198.
    EXPECT_EQ(log_, (std::vector<Entry>{{"start", 1}, {"wrapped off", 102}, {"complete", 198}}));
}

// The final sequence of room 6, built step by step in the order the room builds it.
struct BossMoveScene {
    Node* cat;
    Node* shelf;
    TweenSequence seq;
};

using Marker = std::function<std::function<void()>(std::string)>;

// Fade 0.5 to 1.5 s, rise and growth 2.0 to 2.5, step left 4.5 to 4.9, step right 5.4 to 5.8, back
// to the middle 5.8 to 6.0, with the shelf's push joined at 5.8 and ending at 6.2. The mark
// argument makes a callback from a name, so one test can log frames and another the state of the
// nodes from the same sequence.
BossMoveScene BuildBossMove(Node* cat, Node* shelf, const Marker& mark) {
    // The first move and the growth start from these values, since each tween reads its start
    // value when its turn comes.
    cat->position = {0, -300, -14};
    cat->scale = {50, 50, 1};
    shelf->position = {0, 0, -20};
    auto seq = TweenSequence::Create()
                   .OnStart(mark("start"))
                   .Append(Tween::Fade(cat, 1.f, 1.f).SetDelay(0.5f))
                   .Append(Tween::Move(cat, {0, -140, -14}, 0.5f).SetDelay(0.5f))
                   .Join(Tween::Scale(cat, {100, 100, 1}, 0.5f))
                   .Append(Tween::Move(cat, {-50, -140, -14}, 0.4f).SetDelay(2.f))
                   .Append(Tween::Move(cat, {50, -140, -14}, 0.4f).SetDelay(0.5f))
                   .Append(Tween::Move(cat, {0, -140, -14}, 0.2f))
                   .Join(Tween::Move(shelf, {300, 0, -20}, 0.4f))
                   .InsertCallback(2.5f, mark("bubble on"))
                   .InsertCallback(3.5f, mark("bubble off"))
                   .InsertCallback(5.7f, mark("bom"))
                   .InsertCallback(7.f, mark("bubble after"))
                   .OnComplete(mark("complete"));
    return {cat, shelf, seq};
}

TEST_F(TweenTest, BossMoveTimeline) {
    auto scene = BuildBossMove(Sprite("BossCat"), Sprite("Shelf"), [this](std::string n) {
        return Mark(n);
    });
    Node* cat = scene.cat;
    Node* shelf = scene.shelf;
    // The last tween ends at 6.2 s; the callback inserted at 7 s stretches the sequence to its own
    // moment.
    EXPECT_FLOAT_EQ(scene.seq.Duration(), 7.f);

    auto alpha = [cat] { return Alpha(cat); };
    auto x = [cat] { return cat->position.x; };
    auto y = [cat] { return cat->position.y; };
    auto sc = [cat] { return cat->scale.x; };
    auto shelfX = [shelf] { return shelf->position.x; };
    // The values follow from out-quad, which has done 0.4375 of the way at a quarter of the time
    // and 0.75 at half. At 5.9 s the step back is half over, 50 * 0.25 = 12.5, while the longer
    // push of the shelf is a quarter over, 300 * 0.4375 = 131.25.
    CheckProbes({
        {0.5, "alpha before the fade", alpha, 0.f},
        {1.0, "alpha halfway", alpha, 0.75f},
        {1.5, "alpha full", alpha, 1.f},
        {2.0, "y before the first move", y, -300.f},
        {2.0, "scale before growing", sc, 50.f},
        {2.25, "y halfway up", y, -180.f},
        {2.25, "scale halfway (joined)", sc, 87.5f},
        {2.5, "y up", y, -140.f},
        {2.5, "scale grown", sc, 100.f},
        {4.5, "x before the step left", x, 0.f},
        {4.7, "x stepping left", x, -37.5f},
        {4.9, "x left", x, -50.f},
        {5.4, "x before the step right", x, -50.f},
        {5.6, "x stepping right", x, 25.f},
        {5.8, "x right", x, 50.f},
        {5.8, "shelf before its push", shelfX, 0.f},
        {5.9, "x stepping back", x, 12.5f},
        {5.9, "shelf pushed a quarter of its time", shelfX, 131.25f},
        {6.0, "x back in the middle", x, 0.f},
        {6.0, "shelf halfway", shelfX, 225.f},
        {6.2, "shelf pushed", shelfX, 300.f},
        {6.9, "sequence still playing", [&] { return scene.seq.IsPlaying() ? 1.f : 0.f; }, 1.f},
    });
    RunTo(8);
    EXPECT_EQ(cat->position, (Vec3{0, -140, -14}));
    EXPECT_EQ(shelf->position, (Vec3{300, 0, -20}));
    // The callback at 7 s and the completion share frame 420, and the callback comes first.
    EXPECT_EQ(log_, (std::vector<Entry>{{"start", 1},
                                        {"bubble on", 150},
                                        {"bubble off", 210},
                                        {"bom", 342},
                                        {"bubble after", 420},
                                        {"complete", 420}}));
}

TEST_F(TweenTest, BossMoveInOneBigStepRunsEverythingInOrder) {
    // Each callback sees what the steps ending before (or at) its moment left behind.
    Node* cat = Sprite("BossCat");
    Node* shelf = Sprite("Shelf");
    std::vector<std::string> seen;
    // Writes down where the nodes stand when the callback runs. The cast to int cuts off
    // fractions, which is harmless here because the expected values are whole end values.
    auto mark = [&](std::string name) -> std::function<void()> {
        return [&, name] {
            seen.push_back(name + " x=" + std::to_string(static_cast<int>(cat->position.x)) +
                           " y=" + std::to_string(static_cast<int>(cat->position.y)) +
                           " s=" + std::to_string(static_cast<int>(cat->scale.x)) +
                           " shelf=" + std::to_string(static_cast<int>(shelf->position.x)));
        };
    };
    auto scene = BuildBossMove(cat, shelf, mark);
    // One step far past the 7 s end has to visit the whole timeline in order. A step still under
    // way at a callback's moment is not moved part of the way: "bom" at 5.7 s falls inside the
    // step right, yet it sees x at -50, where the step left ended.
    Tweens().Update(20.f);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "start x=0 y=-300 s=50 shelf=0",
                        "bubble on x=0 y=-140 s=100 shelf=0",
                        "bubble off x=0 y=-140 s=100 shelf=0",
                        "bom x=-50 y=-140 s=100 shelf=0",
                        "bubble after x=0 y=-140 s=100 shelf=300",
                        "complete x=0 y=-140 s=100 shelf=300",
                    }));
    EXPECT_EQ(Alpha(cat), 1.f);
    EXPECT_FALSE(scene.seq.IsPlaying());
}

TEST_F(TweenTest, MouseMoveTimeline) {
    // Moves joined by turns; the turn back to 0 goes the short way from -20.
    Node* mouse = Sprite("MouseBase");
    mouse->position = {0, -2, 4};
    // Out and turned from 0.5 to 0.8 s, further out and turned back from 1.6 to 1.9, home from 2.1
    // to 2.6. Halfway through the turn back, at 1.75 s, a quarter of the -20 degrees is left,
    // which is -5.
    TweenSequence::Create()
        .Append(Tween::Move(mouse, {-1.2f, -2, 4}, 0.3f).SetDelay(0.5f))
        .Join(Tween::Rotate(mouse, -20.f, 0.3f))
        .Append(Tween::Move(mouse, {-1.7f, -2, 4}, 0.3f).SetDelay(0.8f))
        .Join(Tween::Rotate(mouse, 0.f, 0.3f))
        .Append(Tween::Move(mouse, {0, -2, 4}, 0.5f).SetDelay(0.2f))
        .InsertCallback(2.2f, Mark("pyoko"))
        .OnComplete(Mark("complete"));
    auto x = [mouse] { return mouse->position.x; };
    auto r = [mouse] { return mouse->rotation; };
    CheckProbes({
        {0.5, "x at rest", x, 0.f},
        {0.65, "turning", r, -15.f},
        {0.8, "x out", x, -1.2f},
        {0.8, "turned", r, -20.f},
        {1.6, "still turned", r, -20.f},
        {1.75, "turning back", r, -5.f},
        {1.9, "turned back", r, 0.f},
        {1.9, "x further out", x, -1.7f},
        {2.1, "x before going home", x, -1.7f},
        {2.6, "x home", x, 0.f},
    });
    EXPECT_EQ(log_, (std::vector<Entry>{{"pyoko", 132}, {"complete", 156}}));
}

TEST_F(TweenTest, MouseMoveNeedleTimelineIgnoresInsertedCallbacksWhenAppending) {
    // The callback inserted at 1.2 s lies past the first move's end (1.1 s); the next move is still
    // appended after that move, at 1.1 + 0.5 s, not after the callback.
    Node* mouse = Sprite("MouseBase");
    mouse->position = {0, -2, 4};
    auto seq = TweenSequence::Create()
                   .Append(Tween::Move(mouse, {-1.7f, -2, 4}, 0.3f).SetDelay(0.8f))
                   .InsertCallback(1.2f, Mark("needle on"))
                   .Append(Tween::Move(mouse, {0, -2, 4}, 0.5f).SetDelay(0.5f))
                   .InsertCallback(1.8f, Mark("pyoko"))
                   .OnComplete(Mark("complete"));
    // 0.8 + 0.3 for the first move and 0.5 + 0.5 for the second. Had the callback moved the point
    // of appending to 1.2 s, this would be 2.2.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.1f);
    auto x = [mouse] { return mouse->position.x; };
    CheckProbes({
        {0.8, "at rest", x, 0.f},
        {1.1, "out", x, -1.7f},
        {1.6, "before going home", x, -1.7f},
        {1.85, "going home", x, -0.425f},
        {2.1, "home", x, 0.f},
    });
    EXPECT_EQ(log_, (std::vector<Entry>{{"needle on", 72}, {"pyoko", 108}, {"complete", 126}}));
}

// --- Repetitions ---

// The title's tears cycle, built with intervals or with delays: both give the same 1.4 s timeline.
struct TearsBuild {
    // Also used as the last part of the test's name, where GoogleTest accepts no spaces or
    // punctuation.
    const char* name;
    // Only adds the steps of one cycle. The test creates the sequence and sets its repeats and
    // callback, so these are the same for both builds.
    std::function<void(TweenSequence&, Node*, Node*)> build;
};

// GoogleTest finds this by its name and prints the build's name for the parameter instead of its
// bytes.
void PrintTo(const TearsBuild& b, std::ostream* os) { *os << b.name; }

class TitleTearsCycle : public TweenTest, public ::testing::WithParamInterface<TearsBuild> {};

TEST_P(TitleTearsCycle, RepeatsFromItsBeginningDelaysIncluded) {
    Node* t1 = Sprite("Tears1", 1);
    Node* t2 = Sprite("Tears2", 0);
    auto seq = TweenSequence::Create();
    GetParam().build(seq, t1, t2);
    // The count is the total number of runs, so 100 cycles of 1.4 s end at 140 s.
    seq.SetLoops(100).OnComplete(Mark("complete"));
    // The duration is that of one cycle, even after the repeats are set.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.4f);

    auto a1 = [t1] { return Alpha(t1); };
    auto a2 = [t2] { return Alpha(t2); };
    // At 1.4 s the end of one cycle and the start of the next have the same alphas, so there is no
    // jump. The probes at 1.5 s show that the 0.2 s wait is repeated, and those at 1.85 s are the
    // ones of 0.45 s a cycle later.
    CheckProbes({
        {0.2, "Tears1 before the first swap", a1, 1.f},
        {0.45, "Tears1 fading out", a1, 0.25f},
        {0.45, "Tears2 fading in (joined)", a2, 0.75f},
        {0.9, "Tears1 out during the wait", a1, 0.f},
        {1.15, "Tears1 fading back", a1, 0.75f},
        {1.4, "Tears1 back at the cycle's end", a1, 1.f},
        {1.4, "Tears2 out at the cycle's end", a2, 0.f},
        {1.5, "Tears1 during the second cycle's wait", a1, 1.f},
        {1.5, "Tears2 during the second cycle's wait", a2, 0.f},
        {1.85, "Tears1 fading out again", a1, 0.25f},
        {1.85, "Tears2 fading in again", a2, 0.75f},
    });
    // The last frame before the end, number 8399.
    RunTo(140 - 1.0 / 60);
    EXPECT_TRUE(seq.IsPlaying());
    EXPECT_TRUE(log_.empty());
    RunTo(141);
    // A single completion, after the last cycle and not after each one. It falls exactly in frame
    // 140 * 60, so the rounding of 8400 float steps must not shift it.
    EXPECT_EQ(log_, (std::vector<Entry>{{"complete", 8400}}));
}

INSTANTIATE_TEST_SUITE_P(
    Builds, TitleTearsCycle,
    ::testing::Values(
        TearsBuild{"Intervals",
                   [](TweenSequence& s, Node* t1, Node* t2) {
                       // The interval moves the point where the next step is appended. The join
                       // after the fade then goes with that fade and not with the interval.
                       s.AppendInterval(0.2f)
                           .Append(Tween::Fade(t1, 0.f, 0.5f))
                           .Join(Tween::Fade(t2, 1.f, 0.5f))
                           .AppendInterval(0.2f)
                           .Append(Tween::Fade(t1, 1.f, 0.5f))
                           .Join(Tween::Fade(t2, 0.f, 0.5f));
                   }},
        TearsBuild{"Delays",
                   [](TweenSequence& s, Node* t1, Node* t2) {
                       // The delay takes the place of the interval and holds back the joined fade
                       // as well, so both fades start at 0.2 s.
                       s.Append(Tween::Fade(t1, 0.f, 0.5f).SetDelay(0.2f))
                           .Join(Tween::Fade(t2, 1.f, 0.5f))
                           .Append(Tween::Fade(t1, 1.f, 0.5f).SetDelay(0.2f))
                           .Join(Tween::Fade(t2, 0.f, 0.5f));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, RepeatPutsStepsBackToTheirStartValues) {
    // A sequence that does not end where it began still starts each repetition from the beginning.
    Node* n = Sprite("Poison");
    n->scale = {120, 120, 1};
    // One cycle is 0.5 s of delay and 1 s of growth. The moment 1.5 s already belongs to the
    // second cycle and shows 120 again, while at 3.0 s no cycle follows and the end value 150
    // stays.
    TweenSequence::Create().Append(Tween::Scale(n, {120, 150, 1}, 1.f).SetDelay(0.5f)).SetLoops(2);
    auto y = [n] { return n->scale.y; };
    CheckProbes({
        {1.25, "nearly grown in the first repetition", y, 148.125f},
        {1.5, "the second repetition begins from the start value", y, 120.f},
        {1.75, "still there during the second repetition's delay", y, 120.f},
        {2.5, "growing again", y, 142.5f},
        {3.0, "grown at the end of the last repetition", y, 150.f},
    });
}

TEST_F(TweenTest, AppleFlashingRunsItsRepeatsThroughBigSteps) {
    Node* shine = Sprite("AppleShine");
    auto seq = TweenSequence::Create()
                   .Append(Tween::Fade(shine, 1.f, 1.f))
                   .Append(Tween::Fade(shine, 0.f, 1.f))
                   .SetLoops(500)
                   .OnComplete(Mark("complete"));
    // Each cycle lasts 2 s, so this is 0.5 s into the second one, halfway through its fade in.
    RunTo(2.5);
    EXPECT_NEAR(Alpha(shine), 0.75f, kTolerance);  // second cycle, fading in
    // Reaches 999.5 s in one update. The 500th cycle began at 998 s, so its fade out, from 999 to
    // 1000 s, is half over and 0.25 of the alpha is left.
    Tweens().Update(997.f);                        // into the last cycle, halfway through fading out
    EXPECT_TRUE(seq.IsPlaying());
    EXPECT_NEAR(Alpha(shine), 0.25f, kTolerance);
    Tweens().Update(0.5f);
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(Alpha(shine), 0.f);
    // Only the size is checked, because the big steps did not go through Frame and the logged
    // frame number means nothing here.
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(TweenTest, LoopCounts) {
    // A 1 s sequence with a callback at its very beginning, run for 5 s.
    struct Case {
        int loops;
        int expectedStarts;
        int expectedCompletions;
        bool stillPlaying;
    };
    // A count of 0 runs once, like 1. With -1 it never ends: the callback at time zero runs at 0,
    // 1, 2, 3, 4 and 5 s, which makes six starts in five seconds.
    for (const Case& c : {Case{1, 1, 1, false}, Case{0, 1, 1, false}, Case{3, 3, 1, false},
                          Case{-1, 6, 0, true}}) {
        SCOPED_TRACE("loops " + std::to_string(c.loops));
        Engine::Reset();
        int starts = 0, completions = 0;
        auto seq = TweenSequence::Create()
                       .InsertCallback(0, [&] { ++starts; })
                       .AppendInterval(1.f)
                       .SetLoops(c.loops)
                       .OnComplete([&] { ++completions; });
        for (int i = 0; i < 300; ++i) Tweens().Update(kFrame);
        EXPECT_EQ(starts, c.expectedStarts);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_EQ(seq.IsPlaying(), c.stillPlaying);
        // Ends the endless case before the counters captured by reference go out of scope. For the
        // finished ones the call changes nothing.
        seq.Kill();
        EXPECT_FALSE(seq.IsPlaying());
    }
}

// --- Values of single tweens ---

TEST_F(TweenTest, EaseCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Out-quad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. In-out-quad is 2t^2 in the
    // first half, 0.125 at a quarter, and its mirror image in the second. The last two cases lie
    // outside 0 to 1 and must be held at the ends; the bare formula would give 0.75 for 1.5.
    for (const Case& c : {Case{Ease::Linear, 0.5f, 0.5f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                          Case{Ease::OutQuad, 0.25f, 0.4375f}, Case{Ease::InQuad, 0.5f, 0.25f},
                          Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
                          Case{Ease::OutQuad, 1.5f, 1.f}, Case{Ease::OutQuad, -0.5f, 0.f}}) {
        EXPECT_FLOAT_EQ(EaseValue(c.ease, c.t), c.expected)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST_F(TweenTest, CanvasMovePlaysAloneWithTheDefaultEase) {
    Node* canvas = Sprite("CanvasBase");
    // A tween can be played without a sequence around it, and the handle it returns answers
    // IsPlaying in the same way.
    auto handle = Tween::Move(canvas, {0, 115, -6}, 0.5f).Play();
    // The canvas starts at the origin, so halfway in time it has gone three quarters of 115 and of
    // -6.
    CheckProbes({
        {0.25, "halfway, out-quad", [canvas] { return canvas->position.y; }, 86.25f},
        {0.25, "z halfway", [canvas] { return canvas->position.z; }, -4.5f},
    });
    RunTo(0.5);
    EXPECT_EQ(canvas->position, (Vec3{0, 115, -6}));
    EXPECT_FALSE(handle.IsPlaying());
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    Node* n = Sprite("Mover");
    TweenSequence::Create().Append(Tween::Move(n, {10, 0, 0}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear));
    RunTo(0.25);
    // The delay is not over at 0.25 s, so the start value has not been read yet. Halfway from 4 to
    // 10 is 7; a start value taken when the tween was created would give 5.
    n->position.x = 4;  // moved by someone else before the tween starts
    CheckProbes({{1.0, "halfway from where it was at the start", [n] { return n->position.x; }, 7.f}});
}

TEST_F(TweenTest, OnStartRunsBeforeStepsAtTimeZero) {
    Node* cat = Sprite("BossCat", 0.5f);
    TweenSequence::Create()
        .Append(Tween::Fade(cat, 1.f, 1.f).SetEase(Ease::Linear))
        .InsertCallback(0, Mark("at zero"))
        .OnStart([&] {
            cat->picture->color.a = 0;
            log_.push_back({"start", frame_});
        });
    Frame();
    EXPECT_EQ(log_, (std::vector<Entry>{{"start", 1}, {"at zero", 1}}));
    // One linear frame from 0 is 1/60. Had the fade started from the sprite's first alpha of 0.5,
    // the result would be about 0.508.
    EXPECT_NEAR(Alpha(cat), 1.f / 60, 1e-5f);  // faded from the alpha the start callback set
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    struct Case {
        float from, to, halfway;
    };
    // Angles are equal modulo 360, so the halfway values may be written in either turn. From -90
    // to 180 the difference of 270 becomes -90 the short way, which passes -135.
    for (const Case& c : {Case{350, 10, 0}, Case{10, 350, 0}, Case{0, -20, -10}, Case{170, -170, 180},
                          Case{-90, 180, -135}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Node* n = Sprite("Turner");
        n->rotation = c.from;
        // std::remainder brings the difference into -180 to 180: from 350 to 10 the raw -340
        // becomes 20, the length of the short way.
        float span = std::fabs(std::remainder(c.to - c.from, 360.f));
        TweenSequence::Create().Append(Tween::Rotate(n, c.to, 1.f).SetEase(Ease::Linear));
        for (int i = 1; i <= 60; ++i) {
            Tweens().Update(kFrame);
            float fromStart = std::fabs(std::remainder(n->rotation - c.from, 360.f));
            // Going the long way round would take the node further from its start than the span,
            // so this fails on the way even if the end is right.
            EXPECT_LE(fromStart, span + 1e-3f) << "frame " << i << ": " << n->rotation;
            if (i == 30) {
                EXPECT_NEAR(std::remainder(n->rotation - c.halfway, 360.f), 0.f, 1e-3f);
            }
        }
        // The end must be the number asked for and not an equal angle: from 350 the turn passes
        // 360, yet it ends at 10 and not at 370.
        EXPECT_EQ(n->rotation, c.to);
    }
}

TEST_F(TweenTest, FadeChangesThePictureOrElseTheLabel) {
    struct Case {
        const char* name;
        bool picture, text;
        float pictureAlpha, textAlpha;
    };
    // With both present only the picture fades and the label stays at its initial alpha of 1. An
    // expected alpha for a part the node does not have is not looked at.
    for (const Case& c : {Case{"picture", true, false, 0.25f, 0}, Case{"label", false, true, 0, 0.25f},
                          Case{"both", true, true, 0.25f, 1}}) {
        SCOPED_TRACE(c.name);
        // Made by hand because Sprite gives each node a picture. This local holds the node for the
        // 30 frames that the fade takes.
        auto node = Node::Create(c.name);
        if (c.picture) node->picture = Picture{};
        if (c.text) node->text = TextLabel{};
        Tween::Fade(node.get(), 0.25f, 0.5f).Play();
        for (int i = 0; i < 30; ++i) Tweens().Update(kFrame);
        if (c.picture) {
            EXPECT_EQ(node->picture->color.a, c.pictureAlpha);
        }
        if (c.text) {
            EXPECT_EQ(node->text->color.a, c.textAlpha);
        }
    }
}

TEST_F(TweenTest, ButtonActionReleaseDuringThePressTakesOver) {
    // The release tween is created later, so it is applied after the press tween every frame and the
    // press tween's end (at 0.2 s) never shows.
    Node* button = Sprite("Button");
    button->scale = {100, 100, 1};
    Tween::Scale(button, {90, 90, 1}, 0.2f).Play();
    // Half of the press: the scale is at 100 - 10 * 0.75 = 92.5 when the release begins.
    RunTo(0.1);
    Tween::Scale(button, {100, 100, 1}, 0.2f).Play();
    float last = button->scale.x;
    for (int i = 0; i < 12; ++i) {
        Frame();
        // The press tween still runs for six of these twelve frames and pulls towards 90. If its
        // value showed in any of them, the scale would drop below that of the frame before.
        EXPECT_GE(button->scale.x, last) << "frame " << frame_;
        last = button->scale.x;
    }
    EXPECT_EQ(button->scale, (Vec3{100, 100, 1}));
    EXPECT_EQ(Tweens().PlayingCount(), 0);
}

// --- Shakes ---

TEST_F(TweenTest, MarloShakesStayInReachAndEndAtTheStart) {
    struct Case {
        bool fadeOut;
        bool lateSwingsSmall;  // in the last half second
    };
    // No seed is set, so the test checks bounds on the swing instead of exact positions.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.fadeOut ? "fading out" : "not fading out");
        Engine::Reset();
        Node* marlo = Sprite("Marlo");
        const Vec3 pos{3, 4, 5}, scale{100, 100, 1};
        marlo->position = pos;
        marlo->scale = scale;
        TweenSequence::Create()
            .Append(Tween::ShakeScale(marlo, 5.f, 1.f, 10, 90.f, c.fadeOut))
            .Join(Tween::ShakePosition(marlo, 5.f, 1.f, 10, 90.f, c.fadeOut));
        float widest = 0, lateWidest = 0;
        // Stops at frame 299, one short of the 5 s, because the last frame has its own exact
        // checks below.
        for (int i = 1; i < 300; ++i) {
            Tweens().Update(kFrame);
            Vec3 d = marlo->position - pos, ds = marlo->scale - scale;
            float reach = std::hypot(d.x, d.y);
            EXPECT_LE(reach, 1.f + 1e-4f) << "frame " << i;
            EXPECT_LE(std::hypot(ds.x, ds.y), 1.f + 1e-4f) << "frame " << i;
            // The shake stays in the plane: z must be untouched in each frame, not merely close.
            EXPECT_EQ(marlo->position.z, pos.z);
            widest = std::max(widest, reach);
            // Frame 270 is 4.5 s. A fading shake has almost died down by then, while one that does
            // not fade still swings.
            if (i >= 270) lateWidest = std::max(lateWidest, reach);
        }
        // The limits above would also hold for a node that never moves, so a swing of some size is
        // required.
        EXPECT_GT(widest, 0.5f);
        if (c.lateSwingsSmall) {
            EXPECT_LT(lateWidest, 0.1f);
        } else {
            EXPECT_GT(lateWidest, 0.3f);
        }
        // Frame 300 brings back the exact start even when the shake did not fade and had to jump
        // there.
        Tweens().Update(kFrame);
        EXPECT_EQ(marlo->position, pos);
        EXPECT_EQ(marlo->scale, scale);
    }
}

TEST_F(TweenTest, ShakesWithTheSameSeedRepeat) {
    Node* a = Sprite("A");
    Node* b = Sprite("B");
    Tween::ShakePosition(a, 1.f).SetSeed(7).Play();
    Tween::ShakePosition(b, 1.f).SetSeed(7).Play();
    bool moved = false;
    // Ends one frame before the shakes do, since both nodes are back at their start after that and
    // would agree whatever the seed.
    for (int i = 0; i < 59; ++i) {
        Tweens().Update(kFrame);
        ASSERT_EQ(a->position, b->position) << "frame " << i;
        // The nodes start at the origin. Without this, two shakes that did nothing would pass as
        // equal.
        moved = moved || a->position != Vec3{};
    }
    EXPECT_TRUE(moved);
}

// --- Nodes going away ---

TEST_F(TweenTest, DestroyedNodeKillsItsSequenceSilently) {
    Engine& engine = Engine::Get();
    auto owned = Node::Create("BossCat");
    owned->picture = Picture{};
    owned->picture->color.a = 0;
    // The engine takes over ownership here. The NodeRef does not keep the node alive and turns
    // false once it is gone, which is checked below.
    NodeRef cat = engine.AddRoot(std::move(owned));
    auto seq = TweenSequence::Create()
                   .Append(Tween::Fade(cat, 1.f, 1.f))
                   .InsertCallback(0.5f, Mark("halfway"))
                   .OnComplete(Mark("complete"));
    // Tick and not Tweens().Update, because the destruction asked for below is carried out by the
    // engine's frame. Twelve frames are 0.2 s, well before the callback at 0.5 s.
    for (int i = 0; i < 12; ++i) engine.Tick(kFrame);
    EXPECT_GT(cat->picture->color.a, 0.f);
    engine.Destroy(cat.get());
    engine.Tick(kFrame);  // destruction happens at the end of this frame
    EXPECT_FALSE(cat);
    // Two more seconds, past the moments of both callbacks, so an empty log shows that neither ran
    // after the node was gone.
    for (int i = 0; i < 120; ++i) engine.Tick(kFrame);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(engine.Tweens().PlayingCount(), 0);
}

TEST_F(TweenTest, DroppedNodeStopsTheSequenceWhenItsStepComes) {
    // The shelf goes away while the cat moves; the cat's move still ends, the shelf's never starts.
    Node* cat = Sprite("BossCat");
    auto shelf = Node::Create("Shelf");
    NodeRef shelfRef = shelf.get();
    auto seq = TweenSequence::Create()
                   .Append(Tween::Move(cat, {10, 0, 0}, 1.f))
                   .Append(Tween::Move(shelf.get(), {300, 0, 0}, 1.f))
                   .InsertCallback(1.5f, Mark("during the shelf's move"))
                   .OnComplete(Mark("complete"));
    RunTo(0.5);
    // The test owned this node alone, so it is destroyed at once, without waiting for the end of a
    // frame.
    shelf.reset();
    EXPECT_FALSE(shelfRef);
    RunTo(0.9);
    // The step now running is on the cat, so a lost node of a later step does not stop the
    // sequence yet.
    EXPECT_TRUE(seq.IsPlaying());
    RunTo(3);
    // The cat's move is finished at 1 s. The shelf's step comes up there and ends the sequence, so
    // neither the callback at 1.5 s nor the completion runs.
    EXPECT_EQ(cat->position.x, 10.f);
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_TRUE(log_.empty());
}

// --- Killing, and callbacks that change the running sequences ---

TEST_F(TweenTest, CallbackKillsItsOwnSequence) {
    struct Case {
        bool complete;
        float endAlpha;
        std::vector<std::string> calls;
    };
    // Both kills come at 0.5 s, before the fade starts at 1 s. The plain one leaves the alpha at
    // 0. The completing one sets the end value and runs OnComplete, but skips the remaining
    // callbacks, even the one at the same moment.
    for (const Case& c : {Case{false, 0.f, {"kill"}}, Case{true, 1.f, {"kill", "complete"}}}) {
        SCOPED_TRACE(c.complete ? "completing" : "plain");
        Engine::Reset();
        Node* n = Sprite("Eye");
        std::vector<std::string> calls;
        // Declared before the chain is built, because the callback refers to this handle in order
        // to kill its own sequence.
        TweenSequence seq = TweenSequence::Create();
        seq.Append(Tween::Fade(n, 1.f, 1.f).SetDelay(1.f))
            .InsertCallback(0.5f,
                            [&] {
                                calls.push_back("kill");
                                seq.Kill(c.complete);
                            })
            .InsertCallback(0.5f, [&] { calls.push_back("same moment, after the kill"); })
            .InsertCallback(1.5f, [&] { calls.push_back("later"); })
            .OnComplete([&] { calls.push_back("complete"); });
        for (int i = 0; i < 180; ++i) Tweens().Update(kFrame);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Alpha(n), c.endAlpha);
        EXPECT_FALSE(seq.IsPlaying());
        EXPECT_EQ(Tweens().PlayingCount(), 0);
    }
}

TEST_F(TweenTest, KillCompleteFromOutsideJumpsToTheEnd) {
    Node* blue = Sprite("Blue2");
    Node* red = Sprite("Red2");
    auto seq = TweenSequence::Create()
                   .Append(Tween::Fade(blue, 1.f, 1.f).SetDelay(0.8f))
                   .Join(Tween::Fade(red, 1.f, 1.f))
                   .Append(Tween::Move(red, {5, 5, 0}, 1.f))
                   .InsertCallback(2.f, Mark("skipped"))
                   .OnComplete(Mark("complete"));
    RunTo(1.0);
    // At 1 s the fades have run for 0.2 s and the move, due at 1.8 s, has not begun. All are set
    // to their end values, and the callback at 2 s is passed over.
    seq.Kill(true);
    // A second call on a finished sequence must do nothing; the log below holds a single
    // completion.
    seq.Kill(true);
    RunTo(4);
    EXPECT_EQ(Alpha(blue), 1.f);
    EXPECT_EQ(Alpha(red), 1.f);
    EXPECT_EQ(red->position, (Vec3{5, 5, 0}));
    // Frame 60 is the current one, so the completion runs inside Kill and does not wait for an
    // update.
    EXPECT_EQ(log_, (std::vector<Entry>{{"complete", 60}}));
}

TEST_F(TweenTest, CallbacksMayStartAndKillOtherSequences) {
    Node* a = Sprite("A");
    Node* b = Sprite("B");
    // Both handles start empty and are filled later. The callback captures them by reference and
    // so sees the victim that is assigned after it.
    TweenSequence victim;
    TweenSequence started;
    TweenSequence::Create().InsertCallback(0.5f, [&] {
        victim.Kill();  // later in this frame's order: must not advance any more
        // Created in the middle of an update, so it must not be advanced by that same update: its
        // start is logged in frame 31, not 30.
        started = TweenSequence::Create().Append(Tween::Fade(b, 1.f, 1.f)).OnStart(Mark("started"));
    });
    // Created after the sequence that kills it, so it comes later in each update. The linear ease
    // makes its alpha the number of frames it has run, divided by 60.
    victim = TweenSequence::Create().Append(Tween::Fade(a, 1.f, 1.f).SetEase(Ease::Linear));
    RunTo(0.5);
    EXPECT_NEAR(Alpha(a), 29.f / 60, 1e-4f);  // the kill came before this frame moved it
    EXPECT_TRUE(log_.empty());                // the new sequence waits for the next frame
    EXPECT_EQ(Alpha(b), 0.f);
    Frame();
    EXPECT_EQ(log_, (std::vector<Entry>{{"started", 31}}));
    EXPECT_GT(Alpha(b), 0.f);
    EXPECT_FALSE(victim.IsPlaying());
    EXPECT_TRUE(started.IsPlaying());
}

TEST_F(TweenTest, KillAllFromACallbackStopsEverythingSilently) {
    Node* a = Sprite("A");
    // The call also kills the sequence whose callback is running, so the manager has to cope with
    // losing everything in the middle of an update. Both sequences would otherwise complete at 1
    // s.
    auto first = TweenSequence::Create()
                     .InsertCallback(0.5f, [&] { Tweens().KillAll(); })
                     .AppendInterval(1.f)
                     .OnComplete(Mark("first complete"));
    auto second =
        TweenSequence::Create().Append(Tween::Fade(a, 1.f, 1.f)).OnComplete(Mark("second complete"));
    RunTo(2);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(Tweens().PlayingCount(), 0);
}

TEST_F(TweenTest, KillTweensOfStopsOnlySequencesOnThatNode) {
    Node* a = Sprite("A");
    Node* b = Sprite("B");
    // The fade on this node waits behind an interval and has not begun when the kill comes at 0.25
    // s. The sequence is found by the node of a step that is still to come.
    auto onA = TweenSequence::Create().AppendInterval(0.5f).Append(Tween::Fade(a, 1.f, 1.f));
    auto onB = Tween::Fade(b, 1.f, 1.f).Play();
    RunTo(0.25);
    // The second argument completes what it kills, so the alpha jumps to 1 although the fade never
    // started.
    Tweens().KillTweensOf(a, true);
    EXPECT_FALSE(onA.IsPlaying());
    EXPECT_EQ(Alpha(a), 1.f);
    EXPECT_TRUE(onB.IsPlaying());
}

}  // namespace

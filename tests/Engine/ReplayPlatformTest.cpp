// The replay platform between a platform and the engine: live it changes nothing the engine sees
// on the null platform; what it records, given back, repeats the clock and the pointer exactly;
// a track is small, and read back exactly from its JSON.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/InputTrack.h"
#include "Engine/NullPlatform.h"
#include "Engine/Random.h"
#include "Engine/ReplayPlatform.h"

namespace vt {
namespace {

EngineConfig Config() {
  EngineConfig c;
  c.contentRoot = "/content";
  c.dataFolder = "/data";
  return c;
}

// Live on the null platform, the clock the engine reads is the null platform's to the bit, so
// games and tests run the same with it or without it.
TEST(ReplayPlatform, LiveTheNullPlatformsClockIsUnchanged) {
  NullPlatform direct, inner;
  ReplayPlatform replays(inner);
  Engine a(direct, Config());
  Engine b(replays, Config());
  for (int i = 0; i < 200000; ++i) {
    direct.StepFrames(a, 1);
    inner.StepFrames(b, 1);
    ASSERT_EQ(b.time().realtimeExact(), a.time().realtimeExact()) << "frame " << i;
    ASSERT_EQ(b.time().timeExact(), a.time().timeExact()) << "frame " << i;
  }
}

// A recorded stretch, played back on a fresh engine put where the recording started, gives the
// engine the same clock readings and the same pointer, frame by frame.
TEST(ReplayPlatform, APlaybackRepeatsTheClockAndThePointer) {
  NullPlatform inner;
  ReplayPlatform replays(inner);
  Engine engine(replays, Config());
  inner.StepFrames(engine, 37);
  inner.Advance(0.0123);  // an uneven step, as a window's clock gives
  const ClockState start = engine.time().state();
  replays.StartTrack();
  struct Seen {
    double time, realtime;
    bool down, held, up;
    Vector2 position;
  };
  std::vector<Seen> recorded;
  Random jitter(5);
  for (int i = 0; i < 600; ++i) {
    if (i % 50 == 3) inner.InjectPointer({PointerEvent::Kind::Down, {10.f + i, 20.5f}});
    if (i % 50 == 4) inner.InjectPointer({PointerEvent::Kind::Move, {11.25f + i, 22.f}});
    if (i % 50 == 4) inner.InjectPointer({PointerEvent::Kind::Up, {12.f + i, 23.f}});
    inner.Advance(jitter.Range(0.0f, 0.004f));
    inner.StepFrames(engine, 1);
    const Input& in = engine.input();
    recorded.push_back({engine.time().timeExact(), engine.time().realtimeExact(), in.pointerDown(),
                        in.pointerHeld(), in.pointerUp(), in.pointerPosition()});
  }
  const InputTrack track = InputTrack::FromJson(Json::parse(replays.track().ToJson().dump()));
  EXPECT_EQ(track.frames, 600u);
  EXPECT_EQ(track.events.size(), 36u);

  NullPlatform inner2;
  ReplayPlatform replays2(inner2);
  Engine again(replays2, Config());
  again.time().Restore(start);
  replays2.StartPlayback(track, inner.screenWidth(), inner.screenHeight());
  for (size_t i = 0; i < recorded.size(); ++i) {
    inner2.StepFrames(again, 1);
    const Input& in = again.input();
    ASSERT_EQ(again.time().timeExact(), recorded[i].time) << "frame " << i;
    ASSERT_EQ(again.time().realtimeExact(), recorded[i].realtime) << "frame " << i;
    ASSERT_EQ(in.pointerDown(), recorded[i].down) << "frame " << i;
    ASSERT_EQ(in.pointerHeld(), recorded[i].held) << "frame " << i;
    ASSERT_EQ(in.pointerUp(), recorded[i].up) << "frame " << i;
    ASSERT_EQ(in.pointerPosition().x, recorded[i].position.x) << "frame " << i;
    ASSERT_EQ(in.pointerPosition().y, recorded[i].position.y) << "frame " << i;
  }
  EXPECT_TRUE(replays2.playbackOver());
  // Back live, the clock goes on from the end of the playback, forward only.
  const double end = again.time().realtimeExact();
  replays2.EndPlayback();
  inner2.StepFrames(again, 1);
  EXPECT_NEAR(again.time().realtimeExact(), end + 1 / 60.0, 1e-9);
}

TEST(ReplayPlatform, PressesInAPlaybackStopItAndDoNotReachTheGame) {
  NullPlatform inner;
  ReplayPlatform replays(inner);
  Engine engine(replays, Config());
  InputTrack track;
  for (int i = 0; i < 10; ++i) track.AddFrame(1000);
  replays.StartPlayback(track, 720, 1280);
  inner.InjectPointer({PointerEvent::Kind::Down, {5, 5}});
  inner.StepFrames(engine, 1);
  EXPECT_TRUE(replays.interrupted());
  EXPECT_FALSE(engine.input().pointerDown());
}

// The pointer is kept on the screen the track began on, and given back on the screen played on.
TEST(ReplayPlatform, ThePointerIsKeptOnTheScreenTheTrackBeganOn) {
  NullPlatform inner(720, 1280);
  ReplayPlatform replays(inner);
  Engine engine(replays, Config());
  replays.StartTrack();
  inner.SetScreenSize(360, 640);  // the window made smaller during the play
  inner.InjectPointer({PointerEvent::Kind::Down, {100, 200}});
  inner.StepFrames(engine, 1);
  ASSERT_EQ(replays.track().events.size(), 1u);
  EXPECT_EQ(replays.track().events[0].event.position.x, 200);
  EXPECT_EQ(replays.track().events[0].event.position.y, 400);

  NullPlatform small(540, 960);
  ReplayPlatform again(small);
  Engine other(again, Config());
  again.StartPlayback(replays.track(), 720, 1280);
  small.StepFrames(other, 1);
  EXPECT_EQ(other.input().pointerPosition().x, 150);
  EXPECT_EQ(other.input().pointerPosition().y, 300);
}

// Steady frames cost a few bytes however many there are; a window's uneven ones a few each.
TEST(InputTrack, EqualStepsAreKeptAsRuns) {
  InputTrack steady;
  for (int i = 0; i < 60 * 60 * 60; ++i) steady.AddFrame(1000);
  EXPECT_EQ(steady.steps.size(), 1u);
  EXPECT_LT(steady.ToJson().dump().size(), 80u);
  InputTrack uneven;
  Random r(3);
  for (int i = 0; i < 60 * 60; ++i) uneven.AddFrame(1000 + r.Range(-3, 4));
  const size_t perMinute = uneven.ToJson().dump().size();
  std::printf("[ track ] a minute of uneven 60 Hz steps: %zu bytes\n", perMinute);
  EXPECT_LT(perMinute, 25000u);
  EXPECT_EQ(InputTrack::FromJson(Json::parse(uneven.ToJson().dump())).end(), uneven.end());
}

TEST(InputTrack, AFullTrackStopsKeeping) {
  InputTrack t;
  t.frames = InputTrack::kMaxFrames;
  EXPECT_FALSE(t.AddFrame(1000));
  EXPECT_EQ(t.frames, InputTrack::kMaxFrames);
}

TEST(Random, RestoreGivesTheSameDrawsAsTheGeneratorItWasTakenFrom) {
  Random a(77);
  for (int i = 0; i < 1234; ++i) a.Range(0, 10);
  a.Value();
  Random b(1);
  b.Restore(a.state());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextBits(), b.NextBits());
  EXPECT_EQ(a.state().draws, b.state().draws);
}

}  // namespace
}  // namespace vt

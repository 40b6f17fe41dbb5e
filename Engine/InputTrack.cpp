/*
 * Records pointer input against frames and plays it back. AddFrame and AddEvent build a track,
 * with frame times kept as runs of equal steps and events tagged with their frame number; ToJson
 * and FromJson carry it through JSON, the reader checking counts, ranges and order. TrackCursor
 * then walks the runs and the events side by side, one frame per Advance, and relies on the order
 * that recording and reading both keep.
 */
#include "Engine/InputTrack.h"

#include <cmath>
#include <string>

namespace vt {

// Clamps the step to 0..kMaxStep, then lengthens the last run if its step is equal or starts a new
// one: steps 16, 16, 17 become the runs {2, 16} and {1, 17}. Returns false, recording nothing,
// once kMaxFrames is reached.
bool InputTrack::AddFrame(int64_t step) {
  if (frames >= kMaxFrames) return false;
  if (step < 0) step = 0;
  if (step > kMaxStep) step = kMaxStep;
  if (!steps.empty() && steps.back().step == step)
    ++steps.back().count;
  else
    steps.push_back({1, static_cast<int32_t>(step)});
  ++frames;
  return true;
}

// The event belongs to the frame added last, so AddFrame must come first; with no frame yet, or a
// full list, it is refused.
bool InputTrack::AddEvent(const PointerEvent& event) {
  if (frames == 0 || events.size() >= kMaxEvents) return false;
  events.push_back({frames - 1, event});
  return true;
}

// Start plus the length of every run: start 100 with runs {2, 16} and {1, 17} gives 149. Both
// factors are widened before multiplying so that a long run does not wrap in 32 bits.
int64_t InputTrack::end() const {
  int64_t t = start;
  for (const Run& r : steps) t += static_cast<int64_t>(r.count) * static_cast<int64_t>(r.step);
  return t;
}

namespace {

const char* KindName(PointerEvent::Kind k) {
  switch (k) {
    case PointerEvent::Kind::Down:
      return "down";
    case PointerEvent::Kind::Move:
      return "move";
    case PointerEvent::Kind::Up:
      return "up";
  }
  // Reached only by a value outside the enumeration, which is then written as a move.
  return "move";
}

[[noreturn]] void Bad(const std::string& what) {
  throw FieldError(what);
}

int64_t ReadWhole(const Json& j, int64_t min, int64_t max, const std::string& where) {
  int64_t v = 0;
  try {
    v = FieldCodec<int64_t>::Read(j);
  } catch (const FieldError& e) {
    Bad(where + ": " + e.what());
  }
  if (v < min || v > max)
    Bad(where + ": expected a whole number from " + std::to_string(min) + " to " +
        std::to_string(max) + ", got " + DescribeJson(j));
  return v;
}

float ReadCoordinate(const Json& j, const std::string& where) {
  if (!j.is_number()) Bad(where + ": expected a number, got " + DescribeJson(j));
  const double d = j.get<double>();
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(std::abs(d) <= InputTrack::kMaxCoordinate))
    Bad(where + ": expected a number from -1e6 to 1e6, got " + DescribeJson(j));
  return static_cast<float>(d);
}

}  // namespace

Json InputTrack::ToJson() const {
  Json j = Json::object();
  j["start"] = start;
  j["frames"] = frames;
  Json s = Json::array();
  for (const Run& r : steps) {
    // A run of one frame is written as the bare step, a longer one as [count, step], so {2, 16}
    // and {1, 17} give [[2, 16], 17]. FromJson takes both forms.
    if (r.count == 1)
      s.push_back(r.step);
    else
      s.push_back(Json::array({r.count, r.step}));
  }
  j["steps"] = std::move(s);
  Json p = Json::array();
  for (const Event& e : events)
    p.push_back(
        Json::array({e.frame, KindName(e.event.kind), FieldCodec<float>::Write(e.event.position.x),
                     FieldCodec<float>::Write(e.event.position.y)}));
  j["pointer"] = std::move(p);
  return j;
}

InputTrack InputTrack::FromJson(const Json& j) {
  if (!j.is_object()) Bad("expected an object, got " + DescribeJson(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "start" && it.key() != "frames" && it.key() != "steps" && it.key() != "pointer")
      Bad("unknown field " + DescribeJson(Json(it.key())));
  auto need = [&](const char* key) -> const Json& {
    auto it = j.find(key);
    if (it == j.end()) Bad(std::string("missing field \"") + key + "\"");
    return *it;
  };
  InputTrack t;
  t.start = ReadWhole(need("start"), 0, kMaxStart, "start");
  t.frames = static_cast<uint64_t>(
      ReadWhole(need("frames"), 0, static_cast<int64_t>(kMaxFrames), "frames"));

  const Json& steps = need("steps");
  if (!steps.is_array()) Bad("steps: expected a list, got " + DescribeJson(steps));
  uint64_t counted = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string where = "steps[" + std::to_string(i) + "]";
    const Json& s = steps[i];
    Run r;
    if (s.is_array()) {
      if (s.size() != 2) Bad(where + ": expected [count, step], got " + DescribeJson(s));
      r.count = static_cast<uint32_t>(
          ReadWhole(s[0], 1, static_cast<int64_t>(kMaxFrames), where + " count"));
      r.step = static_cast<int32_t>(ReadWhole(s[1], 0, kMaxStep, where + " step"));
    } else {
      r.count = 1;
      r.step = static_cast<int32_t>(ReadWhole(s, 0, kMaxStep, where));
    }
    counted += r.count;
    // Checked after each entry, so the sum stops at the first run that goes past "frames" and the
    // error can name that entry.
    if (counted > t.frames)
      Bad(where + ": the steps hold more frames than \"frames\" (" + std::to_string(t.frames) +
          ")");
    t.steps.push_back(r);
  }
  if (counted != t.frames)
    Bad("steps: they hold " + std::to_string(counted) + " frames, \"frames\" says " +
        std::to_string(t.frames));

  const Json& pointer = need("pointer");
  if (!pointer.is_array()) Bad("pointer: expected a list, got " + DescribeJson(pointer));
  if (pointer.size() > kMaxEvents)
    Bad("pointer: more than " + std::to_string(kMaxEvents) + " events");
  uint64_t lastFrame = 0;
  for (size_t i = 0; i < pointer.size(); ++i) {
    const std::string where = "pointer[" + std::to_string(i) + "]";
    const Json& e = pointer[i];
    if (!e.is_array() || e.size() != 4)
      Bad(where + ": expected [frame, kind, x, y], got " + DescribeJson(e));
    Event ev;
    // Without this the range for the frame number below would be 0 to -1.
    if (t.frames == 0) Bad(where + ": an event in a track of no frames");
    ev.frame = static_cast<uint64_t>(
        ReadWhole(e[0], 0, static_cast<int64_t>(t.frames) - 1, where + " frame"));
    // TrackCursor only moves forward through the events, so one that lay behind its frame would
    // never match and would hold back all that follow. Several events in the same frame are fine.
    if (ev.frame < lastFrame) Bad(where + ": its frame comes before the previous event's");
    lastFrame = ev.frame;
    if (!e[1].is_string())
      Bad(where + " kind: expected down, move or up, got " + DescribeJson(e[1]));
    const std::string kind = e[1].get<std::string>();
    if (kind == "down")
      ev.event.kind = PointerEvent::Kind::Down;
    else if (kind == "move")
      ev.event.kind = PointerEvent::Kind::Move;
    else if (kind == "up")
      ev.event.kind = PointerEvent::Kind::Up;
    else
      Bad(where + " kind: expected down, move or up, got " + DescribeJson(e[1]));
    ev.event.position = {ReadCoordinate(e[2], where + " x"), ReadCoordinate(e[3], where + " y")};
    t.events.push_back(ev);
  }
  return t;
}

// Gives 0 at the end of the track, but 0 is also a valid step, so use done() to tell the two
// apart.
int64_t TrackCursor::nextStep() const {
  if (done()) return 0;
  return track_->steps[run_].step;
}

// Appends the current frame's events to `out`, which is not cleared, then moves on one frame. With
// runs {2, 16} and {1, 17}, the first two calls add 16 ticks each, the second also steps to the
// next run, and the third adds 17.
void TrackCursor::Advance(std::vector<PointerEvent>& out) {
  if (done()) return;
  while (event_ < track_->events.size() && track_->events[event_].frame == frame_)
    out.push_back(track_->events[event_++].event);
  ticks_ += track_->steps[run_].step;
  if (++inRun_ >= track_->steps[run_].count) {
    ++run_;
    inRun_ = 0;
  }
  ++frame_;
}

}  // namespace vt

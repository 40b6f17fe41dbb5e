/*
 * Poses nodes from keyframed clips by evaluating each curve at a clip time and writing the result
 * into transforms and material colours. Clips read from data pass through the FieldCodec readers,
 * which refuse unknown properties and let SetKeys order the keys. Play records the clip's name,
 * resets the elapsed time and poses time 0; Update then finds the clip by that name again,
 * advances the elapsed time, maps it through LocalTime and hands it to Sample. Sample keeps no
 * playback state, so it can also pose a clip that is not playing.
 */
#include "Engine/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Engine/Engine.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"

namespace vt {
namespace {

// The animated properties: what a curve's `property` names, split into the value and the
// component (0..3) it sets.
enum class Target { Position, Scale, Euler, Color };
// For Position, Scale and Euler the index must stay in 0..2, because Sample subscripts a Vector3
// with it unchecked; only Color has a component 3.
struct PropertyName {
  const char* name;
  Target target;
  int index;
};
constexpr PropertyName kProperties[] = {
    {"localPosition.x", Target::Position, 0},
    {"localPosition.y", Target::Position, 1},
    {"localPosition.z", Target::Position, 2},
    {"localScale.x", Target::Scale, 0},
    {"localScale.y", Target::Scale, 1},
    {"localScale.z", Target::Scale, 2},
    {"localEulerAngles.x", Target::Euler, 0},
    {"localEulerAngles.y", Target::Euler, 1},
    {"localEulerAngles.z", Target::Euler, 2},
    {"color.r", Target::Color, 0},
    {"color.g", Target::Color, 1},
    {"color.b", Target::Color, 2},
    {"color.a", Target::Color, 3},
};

// The match is exact, including case. The result points into the constant table, so it stays valid
// for the whole run.
const PropertyName* FindProperty(const std::string& name) {
  for (const PropertyName& p : kProperties)
    if (name == p.name) return &p;
  return nullptr;
}

// Euler angles in degrees of a rotation, in the engine's order (q = qY * qX * qZ): the inverse
// of EulerDegrees, with x in -90..90.
Vector3 EulerOf(const Quaternion& q) {
  const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  // In this order m[2][1] is -sin(x). Rounding can carry it slightly past 1, where asin would
  // return NaN, hence the clamp.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  // Both atan2 pairs share the factor cos(x), which cancels out while it is clearly above 0. Past
  // about 89.7 degrees it is too small to give reliable angles.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: only the sum of the turns about Y and Z shows; put it on Y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vector3(x, y, z) * kRad2Deg;
}

// [0.5, 2] becomes time 0.5 and value 2, with both tangents left at Keyframe's default of 0.
// Anything that is not an array is read as a keyframe object.
Keyframe ReadKey(const Json& j) {
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4)
      detail::Expected("a key [time, value] or [time, value, in, out]", j);
    Keyframe k;
    k.time = FieldCodec<float>::Read(j[0]);
    k.value = FieldCodec<float>::Read(j[1]);
    if (j.size() == 4) {
      k.inTangent = FieldCodec<float>::Read(j[2]);
      k.outTangent = FieldCodec<float>::Read(j[3]);
    }
    return k;
  }
  return FieldCodec<Keyframe>::Read(j);
}

// The fallback stands in only for an absent key. A value that is present but refused raises a
// FieldError again with the key in front, so the message leads to the bad entry.
template <class T>
T ReadKeyed(const Json& j, const char* key, T fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  try {
    return FieldCodec<T>::Read(*it);
  } catch (const FieldError& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
}

}  // namespace

// Writes the four-number form even for flat keys, so that ReadKey gets both tangents back.
Json FieldCodec<AnimationClipCurve>::Write(const AnimationClipCurve& c) {
  Json keys = Json::array();
  for (const Keyframe& k : c.curve.keys())
    keys.push_back(Json::array({FieldCodec<float>::Write(k.time), FieldCodec<float>::Write(k.value),
                                FieldCodec<float>::Write(k.inTangent),
                                FieldCodec<float>::Write(k.outTangent)}));
  return Json{{"path", c.path.text()}, {"property", c.property}, {"keys", keys}};
}

AnimationClipCurve FieldCodec<AnimationClipCurve>::Read(const Json& j) {
  if (!j.is_object()) detail::Expected("a curve {\"path\", \"property\", \"keys\"}", j);
  AnimationClipCurve c;
  c.path = ReadKeyed<NodePath>(j, "path", NodePath("."));
  if (c.path.empty())
    throw FieldError("path: a curve needs its node (\".\" for the animated node)");
  c.property = ReadKeyed<std::string>(j, "property", "");
  // Refused here because Sample skips a curve with an unknown property without a word; the message
  // lists the accepted names.
  if (!FindProperty(c.property)) {
    std::string known;
    for (const PropertyName& p : kProperties)
      known += (known.empty() ? "" : ", ") + std::string(p.name);
    throw FieldError("property: \"" + c.property + "\" is not one of " + known);
  }
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array()) throw FieldError("keys: expected a list of keys");
  std::vector<Keyframe> read;
  for (size_t i = 0; i < keys->size(); ++i) {
    try {
      read.push_back(ReadKey((*keys)[i]));
    } catch (const FieldError& e) {
      // The index counts from 0 in the order of the data, before sorting: a bad third key reports
      // "keys[2]: ...".
      throw FieldError("keys[" + std::to_string(i) + "]: " + e.what());
    }
  }
  // The data may list keys in any order; Evaluate's binary search needs them sorted, which SetKeys
  // takes care of.
  c.curve.SetKeys(std::move(read));
  return c;
}

Json FieldCodec<AnimationClip>::Write(const AnimationClip& c) {
  return Json{{"name", c.name},
              {"length", FieldCodec<float>::Write(c.length)},
              {"wrap", FieldCodec<WrapMode>::Write(c.wrap)},
              {"curves", FieldCodec<std::vector<AnimationClipCurve>>::Write(c.curves)}};
}

AnimationClip FieldCodec<AnimationClip>::Read(const Json& j) {
  if (!j.is_object()) detail::Expected("a clip {\"name\", \"length\", \"wrap\", \"curves\"}", j);
  AnimationClip c;
  c.name = ReadKeyed<std::string>(j, "name", "");
  c.length = ReadKeyed<float>(j, "length", 1.0f);
  // Written as a negated comparison so that NaN is refused too. A length of 0 is allowed and
  // handled in LocalTime.
  if (!(c.length >= 0)) throw FieldError("length: expected a length of at least 0");
  c.wrap = ReadKeyed<WrapMode>(j, "wrap", WrapMode::Once);
  c.curves = ReadKeyed<std::vector<AnimationClipCurve>>(j, "curves", {});
  return c;
}

// With length 2 and 5 seconds elapsed, Loop gives 1 and Once gives 2. PingPong folds over 4
// seconds: 3 elapsed gives 4 - 3 = 1 on the way back, and 5 gives 1 on the way forward again. Loop
// at exactly 2 is already back at 0.
float AnimationClip::LocalTime(float elapsed) const {
  // Guards the fmod calls below, which would return NaN for a length of 0.
  if (!(length > 0)) return 0;
  switch (wrap) {
    case WrapMode::Loop:
      return std::fmod(elapsed, length);
    case WrapMode::PingPong: {
      const float t = std::fmod(elapsed, 2 * length);
      return t <= length ? t : 2 * length - t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return std::min(elapsed, length);
}

const AnimationClip* Animation::FindClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::Play(const std::string& name) {
  const AnimationClip* c = FindClip(name);
  // Leaves before any state changes, so an unknown name lets the current clip play on.
  if (!c) return false;
  playing_ = name;
  active_ = true;
  elapsed_ = 0;
  // Shows the first pose at once instead of waiting for the next Update.
  Sample(*c, 0);
  return true;
}

// The node keeps the pose it has. Playing again starts from 0, since Play resets the elapsed time.
void Animation::Stop() {
  active_ = false;
}

// Each curve changes one component and leaves the others as the node has them, so a clip that
// animates only localPosition.y keeps x and z. The time is used as given; wrapping it is the
// caller's job.
void Animation::Sample(const AnimationClip& c, float time) {
  std::map<Node*, Vector3> euler;  // turns gathered per node, applied once
  for (const AnimationClipCurve& curve : c.curves) {
    const PropertyName* p = FindProperty(curve.property);
    Node* target = curve.path.Resolve(node());
    // insert reports true only the first time a path is added, so a missing node is logged once
    // per path and not on every frame.
    if (!target && missed_.insert(curve.path.text()).second)
      engine().log().Error("Animation on \"" + node().PathFromRoot() + "\": clip \"" + c.name +
                           "\" animates \"" + curve.path.text() + "\", which names no node");
    // Clips added through AddClip do not pass the codec's check, so the property can still be
    // unknown here.
    if (!p || !target) continue;
    const float v = curve.curve.Evaluate(time);
    switch (p->target) {
      case Target::Position: {
        Vector3 pos = target->localPosition();
        pos[p->index] = v;
        target->SetLocalPosition(pos);
        break;
      }
      case Target::Scale: {
        Vector3 s = target->localScale();
        s[p->index] = v;
        target->SetLocalScale(s);
        break;
      }
      case Target::Euler: {
        auto it = euler.find(target);
        // The current rotation is turned into angles once per node, and later curves edit those
        // angles. Converting back and forth between axes would disturb them: an x of 120 would be
        // read back as 60, with y and z turned by 180.
        if (it == euler.end()) it = euler.emplace(target, EulerOf(target->localRotation())).first;
        it->second[p->index] = v;
        break;
      }
      case Target::Color:
        // A node without a MeshRenderer is passed over silently.
        if (auto* r = target->GetComponent<MeshRenderer>()) {
          Material* m = r->material();
          Color col = m->color();
          float* parts[] = {&col.r, &col.g, &col.b, &col.a};
          *parts[p->index] = v;
          m->SetColor(col);
        }
        break;
    }
  }
  // Applied after the loop, when the angles from all the curves have been gathered.
  for (const auto& [target, degrees] : euler) target->SetLocalRotation(EulerDegrees(degrees));
}

// Play's result is dropped: a name that matches no clip leaves the component idle.
void Animation::Awake() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
  const AnimationClip* c = playingClip();
  if (!c) return;
  elapsed_ += engine().time().deltaTime();
  Sample(*c, c->LocalTime(elapsed_));
  // Tested after Sample so that the last pose is shown. With length 1, a step from 0.99 to 1.01
  // poses time 1 and then stops; ClampForever poses the same but stays active.
  if (c->wrap == WrapMode::Once && elapsed_ >= c->length) active_ = false;
}

void Animation::Register(TypeRegistry& registry) {
  registry.Add<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace vt

#pragma once
// Keyframed animation of a node and its children: named clips, each a set of curves over time
// for one property of one node. A curve's `path` names its node (a NodePath seen from the
// animated node: "." the node itself, the default, "Body/Arm" a descendant); its `property` is
// one of
//   localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z (degrees), color.r/g/b/a
// (the colour of the node's own material). Clips play on the scaled clock.
//
// In data:
//   "clips": [{"name": "Out", "length": 1, "wrap": "Once",
//              "curves": [{"path": ".", "property": "localPosition.y", "keys": [[t, v, in, out],
//              ...]}]}]
// `clip` names the clip that plays on Awake when `playAutomatically` is set.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "Engine/AnimationCurve.h"
#include "Engine/Component.h"
#include "Engine/NamedEnum.h"
#include "Engine/NodePath.h"

namespace vt {

class Node;
class TypeRegistry;

// What a clip does at its end: stop there (Once: the last pose stays and the clip stops), start
// over (Loop), run back and forth (PingPong), or hold the last pose and keep playing
// (ClampForever).
enum class WrapMode { Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
  static constexpr std::array names{"Once", "Loop", "PingPong", "ClampForever"};
};
template <>
struct FieldCodec<WrapMode> : NamedEnumCodec<WrapMode> {};

struct AnimationClipCurve {
  NodePath path{"."};
  std::string property;
  AnimationCurve curve;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  WrapMode wrap = WrapMode::Once;
  std::vector<AnimationClipCurve> curves;

  // The clip's local time for `elapsed` seconds of playing.
  float LocalTime(float elapsed) const;
};

// A curve in data: {"path", "property", "keys": [[time, value, inTangent, outTangent], ...]}
// (a key may also be {"time", "value", "inTangent", "outTangent"}, and the tangents may be left
// out: a key [t, v] is flat).
template <>
struct FieldCodec<AnimationClipCurve> {
  static Json Write(const AnimationClipCurve& c);
  static AnimationClipCurve Read(const Json& j);
};
template <>
struct FieldCodec<AnimationClip> {
  static Json Write(const AnimationClip& c);
  static AnimationClip Read(const Json& j);
};

class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the clip played automatically
  bool playAutomatically = true;

  // Plays the named clip from its start (stopping the one that played). False for an unknown name.
  bool Play(const std::string& name);
  // Plays the default clip (`clip`); false if there is none of that name.
  bool Play() { return Play(clip); }
  void Stop();
  bool isPlaying() const { return playingClip() != nullptr; }
  bool IsPlaying(const std::string& name) const { return isPlaying() && playing_ == name; }
  const AnimationClip* FindClip(const std::string& name) const;
  void AddClip(AnimationClip clip) { clips.push_back(std::move(clip)); }

  // Poses the node and its children as the clip has them at `time` (seconds into the clip).
  void Sample(const AnimationClip& clip, float time);

  void Awake() override;
  void Update() override;

  static void Register(TypeRegistry& registry);

 private:
  // The clip playing, by name (the list of clips may change while it plays).
  const AnimationClip* playingClip() const { return active_ ? FindClip(playing_) : nullptr; }
  std::string playing_;
  std::set<std::string> missed_;  // curve paths that named no node, logged once each
  bool active_ = false;
  float elapsed_ = 0;
};

}  // namespace vt

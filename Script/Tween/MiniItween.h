#pragma once
// MiniItween, the game's tween library. One tween is one MiniItween component on the node it
// animates: a factory (MoveTo, Shake, RotateTo, ColorTo, ...) attaches it, fills it in and returns
// it; from then on it runs by itself. Each frame it turns the elapsed time into a progress ratio,
// passes the ratio through its easing curve and hands the eased value to the apply function of its
// kind, which writes the node (position, scale, rotation, colour, mesh, ...). When the duration is
// over it applies the final value, calls its completion callbacks in the order they were added and
// removes itself; the node stays.
//
// Time: by default a tween runs on the real-time clock, so it ignores the time scale (a menu panel
// slides even while the game is paused); with b_handleScaleTime it runs on scaled frame time and
// freezes at time scale 0. A delay (f_DelayTime) always counts down in scaled frame time. While
// MiniItween::onGameClock is set (a play sets it, so that its tiles, shakes and floating numbers
// keep pace with its clock when that runs fast or stands still) new tweens start in scaled mode;
// the time-scale tween always runs on the real-time clock.
//
// Lifetime: the node passed to a factory must be alive when it is called. A tween ends with its
// node; removing it early (DeleteType, destroying it) applies no final value and calls no
// callbacks. The routines of the wait-a-frame factories keep only a checked reference to their
// node, so a node destroyed meanwhile is simply skipped.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Engine/AnimationCurve.h"
#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Script/Tween/Easing.h"

namespace vt {
class Clock;
class MeshFilter;
class Node;
class TypeRegistry;
}  // namespace vt

// Four floats carrying whatever a tween animates: a position or scale (x, y, z; a unused), a
// colour (r, g, b, a), a rotation (the quaternion's x, y, z, w) or a mesh clip (left, right, up,
// down).
struct V4 {
  float x = 0, y = 0, z = 0, a = 0;

  constexpr V4() = default;
  constexpr V4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr V4(float x_, float y_, float z_, float a_) : x(x_), y(y_), z(z_), a(a_) {}
  explicit V4(const vt::Quaternion& q) : x(q.x), y(q.y), z(q.z), a(q.w) {}
  explicit V4(const vt::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  V4(const vt::Vector3& v, float a_) : x(v.x), y(v.y), z(v.z), a(a_) {}
  explicit constexpr V4(const vt::Color& c) : x(c.r), y(c.g), z(c.b), a(c.a) {}
  constexpr V4(const V4&) = default;
  constexpr V4& operator=(const V4&) = default;

  vt::Color ColorValue() const { return {x, y, z, a}; }
  vt::Vector3 Vector3Value() const { return {x, y, z}; }
  // The quaternion (x, y, z, w) = (x, y, z, a) exactly as stored, not normalised.
  vt::Quaternion RotationValue() const { return vt::QuaternionXYZW(x, y, z, a); }

  friend constexpr bool operator==(const V4&, const V4&) = default;

  // Component by component on all four.
  friend constexpr V4 operator+(const V4& p, const V4& q) {
    return {p.x + q.x, p.y + q.y, p.z + q.z, p.a + q.a};
  }
  friend constexpr V4 operator-(const V4& p, const V4& q) {
    return {p.x - q.x, p.y - q.y, p.z - q.z, p.a - q.a};
  }
  friend constexpr V4 operator*(const V4& p, const V4& q) {
    return {p.x * q.x, p.y * q.y, p.z * q.z, p.a * q.a};
  }
  friend constexpr V4 operator/(const V4& p, const V4& q) {
    return {p.x / q.x, p.y / q.y, p.z / q.z, p.a / q.a};
  }
  // The float applied to each of the four, on either side.
  friend constexpr V4 operator+(const V4& p, float f) {
    return {p.x + f, p.y + f, p.z + f, p.a + f};
  }
  friend constexpr V4 operator-(const V4& p, float f) {
    return {p.x - f, p.y - f, p.z - f, p.a - f};
  }
  friend constexpr V4 operator*(const V4& p, float f) {
    return {p.x * f, p.y * f, p.z * f, p.a * f};
  }
  friend constexpr V4 operator/(const V4& p, float f) {
    return {p.x / f, p.y / f, p.z / f, p.a / f};
  }
  friend constexpr V4 operator+(float f, const V4& p) {
    return {f + p.x, f + p.y, f + p.z, f + p.a};
  }
  friend constexpr V4 operator-(float f, const V4& p) {
    return {f - p.x, f - p.y, f - p.z, f - p.a};
  }
  friend constexpr V4 operator*(float f, const V4& p) {
    return {f * p.x, f * p.y, f * p.z, f * p.a};
  }
  friend constexpr V4 operator/(float f, const V4& p) {
    return {f / p.x, f / p.y, f / p.z, f / p.a};
  }
};

namespace ForMiniItween {

class MeshAnim;

// An ordered list of callbacks, as the tween's events keep them. Add returns an id that Remove
// takes back. Invoke calls every callback in the order added; callbacks added or removed while
// it runs take effect from the next Invoke.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = uint64_t;

  // An empty callback is not added (0 is returned).
  Id Add(Callback callback) {
    if (!callback) return 0;
    entries_.push_back({++lastId_, std::move(callback)});
    return lastId_;
  }
  bool Remove(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == id) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    const auto snapshot = entries_;
    for (const auto& e : snapshot) e.second(args...);
  }

 private:
  std::vector<std::pair<Id, Callback>> entries_;
  Id lastId_ = 0;
};

// The pose a rotate-around tween starts from and the turn it makes, all in world space.
struct RotateAroundInfo {
  vt::Vector3 v3_OldPos{0, 0, 0};
  vt::Quaternion rotation_Old = vt::IdentityRotation();
  bool b_RotateSelf = false;  // false: the node keeps rotation_Old while it travels
  vt::Vector3 v3_Point{0, 0, 0};
  float f_Angle = 0;  // degrees
  vt::Vector3 v3_Axis{0, 0, 0};

  RotateAroundInfo() = default;  // for scene data
  RotateAroundInfo(const vt::Vector3& oldPos, const vt::Quaternion& rotation, bool rotateSelf,
                   const vt::Vector3& point, float angle, const vt::Vector3& axis)
      : v3_OldPos(oldPos),
        rotation_Old(rotation),
        b_RotateSelf(rotateSelf),
        v3_Point(point),
        f_Angle(angle),
        v3_Axis(axis) {}

  template <class V>
  void VisitFields(V&& v) {
    v("v3_OldPos", v3_OldPos);
    v("rotation_Old", rotation_Old);
    v("b_RotateSelf", b_RotateSelf);
    v("v3_Point", v3_Point);
    v("f_Angle", f_Angle);
    v("v3_Axis", v3_Axis);
  }
};

// Reads and writes the colour of every vertex of a node's mesh: the mesh shared by every node
// that uses it (useShared), or the node's own copy.
struct VertexColor {
  vt::Ref<vt::MeshFilter> meshFilter;
  bool useShared = true;

  VertexColor(vt::MeshFilter* meshFilter, bool useShared);

  // The colour of vertex 0. A mesh without vertex colours (or no mesh at all) is drawn untinted,
  // so this gives white (1, 1, 1, 1) for it.
  V4 GetColor() const;
  // Gives every vertex the colour (x, y, z, a); does nothing without a mesh.
  void SetColor(const V4& v4) const;
};

// What a tween of some kinds needs besides its values (myExtraData). Each constructor sets
// exactly one part.
struct ExtraData {
  using V4Delegate = std::function<void(V4 v4)>;

  vt::Ref<MeshAnim> meshAnim;
  std::optional<RotateAroundInfo> rotateAroundInfo;
  std::optional<VertexColor> vertexColor;
  std::optional<vt::AnimationCurve> animationCurve;

  ExtraData() = default;
  explicit ExtraData(MeshAnim* meshAnim);
  explicit ExtraData(const RotateAroundInfo& info) : rotateAroundInfo(info) {}
  explicit ExtraData(const VertexColor& vertexColor) : vertexColor(vertexColor) {}
  explicit ExtraData(const vt::AnimationCurve& curve) : animationCurve(curve) {}
  explicit ExtraData(V4Delegate callback) { myV4Delegate.Add(std::move(callback)); }

  // The value callbacks (an event: add and remove; the tween calls them).
  CallbackList<V4>::Id AddV4Delegate(V4Delegate callback) {
    return myV4Delegate.Add(std::move(callback));
  }
  bool RemoveV4Delegate(CallbackList<V4>::Id id) { return myV4Delegate.Remove(id); }
  // Calls every value callback, in the order added, with v4.
  void HandleV4Delegate(const V4& v4) const { myV4Delegate.Invoke(v4); }

  // Scene data keeps the plain-data parts; links to components and callbacks are made by code.
  template <class V>
  void VisitFields(V&& v) {
    v("rotateAroundInfo", rotateAroundInfo);
    v("animationCurve", animationCurve);
  }

 private:
  CallbackList<V4> myV4Delegate;
};

}  // namespace ForMiniItween

namespace vt {
// A tween's payload in scene data: its plain-data parts, or null when it has none.
template <>
struct FieldCodec<std::unique_ptr<ForMiniItween::ExtraData>> {
  static Json Write(const std::unique_ptr<ForMiniItween::ExtraData>& extra) {
    return extra ? FieldCodec<ForMiniItween::ExtraData>::Write(*extra) : Json(nullptr);
  }
  static std::unique_ptr<ForMiniItween::ExtraData> Read(const Json& j) {
    if (j.is_null()) return nullptr;
    return std::make_unique<ForMiniItween::ExtraData>(
        FieldCodec<ForMiniItween::ExtraData>::Read(j));
  }
};
}  // namespace vt

class MiniItween : public vt::Component {
 public:
  // The easing curves, as stored in scene data; each names the easing function of that name.
#define VESPERTOP_EASING_ENUM(name) name,
  enum class EasingType : int { VESPERTOP_EASINGS(VESPERTOP_EASING_ENUM, VESPERTOP_EASING_ENUM) };
#undef VESPERTOP_EASING_ENUM

  // The kind of a tween: what its apply function writes.
  enum class Type : int {
    Move,          // MoveFunc: position, world or parent-relative
    Scale,         // ScaleFunc: scale relative to the parent
    Color,         // ColorFunc: colour of the renderer's material
    Rotate,        // RotateFunc: rotation, world or parent-relative
    Shake,         // ShakeFunc: world position jittered around a centre
    MeshAnim,      // MeshAnimFunc: the clip of the node's MeshAnim
    RotateAround,  // RotateAroundFunc: position and rotation turned around a point
    VertexColor,   // VertexColorFunc: colour of every vertex of the mesh
    TimeScale,     // TimeScaleFunc: the global time scale
    V4Delegate,    // V4DelegateFunc: calls the value callbacks
  };

  using DelegateFunc = std::function<void()>;
  using DelegateFuncWithObject = std::function<void(vt::Node* go)>;
  using DelegateEasingFunc = std::function<float(float start, float end, float value)>;
  using TypeFunc = void (MiniItween::*)(float value);

 private:
  DelegateEasingFunc myDelegateEasingFunc;  // bound when the tween starts
  float passedTime = 0;                     // elapsed seconds as of the last frame

 public:
  // Completion callbacks, called in the order added when the tween finishes.
  ForMiniItween::CallbackList<> myDelegateFunc;
  ForMiniItween::CallbackList<vt::Node*> myDelegateFuncWithObject;
  bool b_useWorld = false;         // move and rotate: world space, else relative to the parent
  bool b_handleScaleTime = false;  // true: scaled frame time; false: the real-time clock
  float startTime = 0;             // real-time clock when created (plus the delay once started)
  float duringTime = 0;            // duration in seconds
  V4 startV4;                      // value at ratio 0
  V4 endV4;                        // value at ratio 1
  float f_DelayTime = 0;           // seconds of scaled time to wait before beginning
  std::unique_ptr<ForMiniItween::ExtraData> myExtraData;  // none for move and scale
  EasingType myEasingType = EasingType::Normal;

 private:
  Type _myType = Type::Move;
  TypeFunc myTypeFunc = nullptr;

 public:
  // The node that carries the current time-scale tween, or none.
  static vt::Ref<vt::Node> miniItween_TimeScaleItem;
  // New tweens run on scaled frame time (b_handleScaleTime) while this is set.
  static bool onGameClock;

  static void Register(vt::TypeRegistry& registry);

  // --- The tween ---------------------------------------------------------------------------
  Type myType() const {
    return _myType;
  }
  // Sets the kind and binds its apply function (none for a value outside the enumeration).
  void SetMyType(Type type);
  // Seconds left as of the last frame step.
  float ReturnLeftTime() const {
    return duringTime - passedTime;
  }

  void Start() override;
  void Update() override;

  // --- Easing functions usable from outside ------------------------------------------------
  static float Bounce(float start, float end, float value);
  static float Bounce2(float start, float end, float value);
  static float Bounce3(float start, float end, float value);
  static float EaseInOutQuart(float start, float end, float value);
  static float EaseOutBack(float start, float end, float value);
  // start + (end - start) * curve(value), with the curve in myExtraData.
  float AnimationCurve(float start, float end, float value) const;
  // curve(value), ignoring start and end; at value >= 1 the node is destroyed 0.5 s of real time
  // later (the time-scale tween's node outlives it briefly).
  float AnimationCurve2(float start, float end, float value);
  float Pow(float start, float end, float value) const;

  // --- Factories ---------------------------------------------------------------------------
  // Move: to v3 from the current position, parent-relative unless b_useWorld.
  static MiniItween* MoveTo(vt::Node* target, const vt::Vector3& v3, float time);
  static MiniItween* MoveTo(vt::Node* target, const vt::Vector3& v3, float time, bool b_useWorld);
  static MiniItween* MoveTo(vt::Node* target, const vt::Vector3& v3, float time,
                            EasingType aEasingType);
  static MiniItween* MoveTo(vt::Node* target, const vt::Vector3& v3, float time,
                            EasingType aEasingType, bool b_useWorld);
  // Scale: to v3 from the current scale relative to the parent.
  static MiniItween* ScaleTo(vt::Node* target, const vt::Vector3& v3, float time);
  static MiniItween* ScaleTo(vt::Node* target, const vt::Vector3& v3, float time,
                             EasingType aEasingType);

  // Rotate: to a rotation (or Euler angles in degrees) from the current one, parent-relative
  // unless b_useWorld. The four quaternion components are interpolated one by one.
  static MiniItween* RotateTo(vt::Node* target, const vt::Vector3& v3, float time);
  static MiniItween* RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time);
  static MiniItween* RotateTo(vt::Node* target, const vt::Vector3& v3, float time, bool b_useWorld);
  static MiniItween* RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time,
                              bool b_useWorld);
  static MiniItween* RotateTo(vt::Node* target, const vt::Vector3& v3, float time,
                              EasingType aEasingType);
  static MiniItween* RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time,
                              EasingType aEasingType);
  static MiniItween* RotateTo(vt::Node* target, const vt::Vector3& v3, float time,
                              EasingType aEasingType, bool b_useWorld);
  static MiniItween* RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time,
                              EasingType aEasingType, bool b_useWorld);

  // Rotate around: turns the node by `angle` degrees about the world point and axis.
  static MiniItween* RotateAround(vt::Node* target, const vt::Vector3& point,
                                  const vt::Vector3& axis, float angle, float time);
  static MiniItween* RotateAround(vt::Node* target, const vt::Vector3& point,
                                  const vt::Vector3& axis, float angle, float time,
                                  EasingType aEasingType);
  static MiniItween* RotateAround(vt::Node* target, const vt::Vector3& point,
                                  const vt::Vector3& axis, float angle, float time,
                                  EasingType aEasingType, bool rotateSelf);
  // Along a circular arc in the world XY plane to toPos, turning by |angle| degrees; `prefer`
  // picks the side: 1 as computed, 2 and 3 by the arc's direction, 4 at random.
  static MiniItween* RotateAround(vt::Node* target, const vt::Vector3& toPos, float angle,
                                  float time, EasingType aEasingType, bool rotateSelf, int prefer);

  // Shake: jitters the world position around a centre by up to the amplitude v3 per axis, less
  // and less as the eased value approaches 1; first removes a shake running on the node.
  static MiniItween* Shake(vt::Node* target, const vt::Vector3& v3, float time,
                           EasingType aEasingType);
  static MiniItween* Shake(vt::Node* target, const vt::Vector3& v3, float time,
                           EasingType aEasingType, const vt::Vector3& v3_start);

  // Colour of the node's renderer material (the node's own copy of it).
  static MiniItween* ColorFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To, float time,
                                 EasingType aEasingType);
  static MiniItween* ColorTo(vt::Node* target, const V4& v4, float time);
  static MiniItween* ColorTo(vt::Node* target, const V4& v4, float time, EasingType aEasingType);

  // Vertex colours of the node's mesh: the shared mesh unless UseShared is false.
  static MiniItween* VertexColorTo(vt::Node* target, const V4& v4, float time,
                                   EasingType aEasingType);
  static MiniItween* VertexColorTo(vt::Node* target, const V4& v4, float time,
                                   EasingType aEasingType, bool UseShared);
  static MiniItween* VertexColorFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                       float time, EasingType aEasingType);
  static MiniItween* VertexColorFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                       float time, EasingType aEasingType, bool UseShared);
  // Routines that do nothing until started; then they wait one frame and start the vertex-colour
  // tween on the shared mesh (if the node still exists).
  static vt::Routine VertexColorToWaitAFrame(vt::Node* target, const V4& v4, float time,
                                             EasingType aEasingType);
  static vt::Routine VertexColorFromToWaitAFrame(vt::Node* target, const V4& v4_From,
                                                 const V4& v4_To, float time,
                                                 EasingType aEasingType);
  // At once, no tween.
  static void SetVertexColor(vt::Node* target, const V4& v4_To);
  static void SetVertexColor(vt::Node* target, const V4& v4_To, bool b_UseShared);

  // Mesh clip (left, right, up, down) of the node's MeshAnim. The forms without a corner order
  // need a MeshAnim on the node; the forms with one attach a new MeshAnim and refuse if there is
  // one already. They log and return nullptr when they refuse.
  static MiniItween* MeshTo(vt::Node* aNode, const V4& V4_To, float time, EasingType aEasingType);
  static MiniItween* MeshFromTo(vt::Node* aNode, const V4& V4_From, const V4& V4_To, float time,
                                EasingType aEasingType);
  static MiniItween* MeshTo(vt::Node* aNode, const V4& V4_To, float time, EasingType aEasingType,
                            const std::array<int, 4>& vertexIndex, bool IsXY);
  static MiniItween* MeshFromTo(vt::Node* aNode, const V4& V4_From, const V4& V4_To, float time,
                                EasingType aEasingType, const std::array<int, 4>& vertexIndex,
                                bool IsXY);
  // At once: reverses the winding of every triangle of the node's shared mesh.
  static void TrunOverMesh(vt::Node* targetGO);

  // Drives the global time scale by curve(ratio) over `time` real seconds, on a node of its own
  // ("MiniItween_TimeScaleItem"); replaces the time-scale tween that is running.
  static void TimeScale(const vt::AnimationCurve& curve, float time);

  // Calls V4Delegate with v4_From at once, then every frame with the interpolated value.
  static MiniItween* V4DelegateFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                      float time, EasingType aEasingType,
                                      ForMiniItween::ExtraData::V4Delegate V4Delegate);

  // Removes the first tween on the node if it is of that kind (no final value, no callbacks);
  // tweens further along are not looked at.
  static void DeleteType(vt::Node* target, Type deleteType);

 private:
  // Drops the bound easing function and binds the one the easing type names.
  void HandleEasing(EasingType aEasingType);
  // startV4 + (endV4 - startV4) * value, component by component.
  V4 RetrunValue(float value) const;
  // The bound easing function at (0, 1, value); only called when one is bound.
  float Ease(float value) {
    return plainEasing_ ? plainEasing_(0, 1, value) : myDelegateEasingFunc(0, 1, value);
  }

  // The workers behind the public move and scale factories.
  static MiniItween* MoveTo(vt::Node* target, const V4& v4, float time, EasingType aEasingType,
                            bool b_useWorld);
  static MiniItween* ScaleTo(vt::Node* target, const V4& v4, float time, EasingType aEasingType);
  // Attaches a tween of the kind and easing, started now for `time` seconds.
  static MiniItween* Attach(vt::Node* target, Type type, EasingType aEasingType, float time);
  // The MeshAnim on the node, or nullptr after logging that there is none.
  static ForMiniItween::MeshAnim* ExistingMeshAnim(vt::Node* aNode);
  // Attaches a mesh tween driving `anim` from `from` to `to`.
  static MiniItween* AttachMeshTween(vt::Node* aNode, ForMiniItween::MeshAnim* anim, const V4& from,
                                     const V4& to, float time, EasingType aEasingType);
  static vt::Routine WaitAFrameThenVertexColor(vt::Ref<vt::Node> target, std::optional<V4> v4_From,
                                               V4 v4_To, float time, EasingType aEasingType);

  void MoveFunc(float value);
  void ScaleFunc(float value);
  void ColorFunc(float value);
  void RotateFunc(float value);
  void ShakeFunc(float value);
  void MeshAnimFunc(float value);
  void RotateAroundFunc(float value);
  void VertexColorFunc(float value);
  void TimeScaleFunc(float value);
  void V4DelegateFunc(float value);

  void SetStartTimeNow();
  // True once the node or one of its parents is being destroyed.
  bool NodeIsGoing() const;

  // The clock readings behind startTime and passedTime, kept in double so that a tween ends on
  // the frame its duration is over even late in a long session. startTime stays the public view.
  double startTimeExact_ = 0;
  double passedTimeExact_ = 0;
  // The per-frame path, kept short: the engine's clock, and the bound easing function as a plain
  // function when it is one (nullptr for the curves that read this component).
  const vt::Clock* clock_ = nullptr;
  float (*plainEasing_)(float, float, float) = nullptr;
};

// Scene data holds the easing by its number; any other number is a read error.
template <>
struct vt::EnumRange<MiniItween::EasingType> {
  static constexpr MiniItween::EasingType first = MiniItween::EasingType::Normal;
  static constexpr MiniItween::EasingType last = MiniItween::EasingType::AnimationCurve2;
};

/*
 * Animates one property of a node over time, with one component per running tween. A factory adds
 * the component through Attach and records the start and end values; Start then fixes the start
 * time and the easing, and Update turns elapsed time into a ratio, eases it and hands it to the
 * apply function that SetMyType picked. At ratio 1 the final value is applied, the callbacks run
 * and the component destroys itself. Data that only some kinds need travels in myExtraData.
 * Time-scale tweens have no target, so they run on a node of their own, held in a static reference
 * so that a new one can replace the old.
 */
#include "Script/Tween/MiniItween.h"

#include <cmath>
#include <iterator>
#include <string_view>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/MeshFilter.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"
#include "Script/Tween/Easing.h"
#include "Script/Tween/MeshAnim.h"

using ForMiniItween::ExtraData;
using ForMiniItween::RotateAroundInfo;

namespace {

// Stands in as the start colour when there is no renderer, mesh or vertex colour to read one from.
constexpr V4 kWhite{1, 1, 1, 1};
constexpr V4 kWholeClip{0, 1, 1, 0};
constexpr float kPi = 3.1415927f;
// How long the time-scale tween's node outlives it, in real seconds.
constexpr double kTimeScaleNodeLinger = 0.5;

constexpr std::string_view kReadTheInstructions = "就不能看看说明吗，啊";
constexpr std::string_view kNoMeshAnim = "It does not have a Mesh";
constexpr std::string_view kHasMeshAnim = "It already has a MeshAnim with it";

}  // namespace

// ----------------------------------------------------------------------------------------------
// Helper classes

namespace ForMiniItween {

ExtraData::ExtraData(MeshAnim* anim) : meshAnim(anim) {}

VertexColor::VertexColor(vt::MeshFilter* filter, bool shared)
    : meshFilter(filter), useShared(shared) {}

namespace {
// Returns null when the filter is gone or holds no shared mesh, so both callers check the result
// before using it.
vt::Mesh* ChosenMesh(const vt::Ref<vt::MeshFilter>& ref, bool useShared) {
  vt::MeshFilter* filter = ref.get();
  if (!filter) return nullptr;
  return useShared ? filter->sharedMesh.get() : filter->mesh();
}
}  // namespace

// The first vertex speaks for the whole mesh, so a tween from a many-coloured mesh starts from
// that one colour.
V4 VertexColor::GetColor() const {
  const vt::Mesh* mesh = ChosenMesh(meshFilter, useShared);
  if (!mesh || !mesh->hasColors()) return kWhite;
  return V4(mesh->colors().front());
}

// Gives every vertex the same colour, sizing the list by the current vertex count. Colours that
// differed between vertices are lost with the first call.
void VertexColor::SetColor(const V4& v4) const {
  vt::Mesh* mesh = ChosenMesh(meshFilter, useShared);
  if (!mesh) return;
  mesh->SetColors(
      std::vector<vt::Color>(static_cast<size_t>(mesh->vertexCount()), v4.ColorValue()));
}

}  // namespace ForMiniItween

// ----------------------------------------------------------------------------------------------
// The component

vt::Ref<vt::Node> MiniItween::miniItween_TimeScaleItem;
// Read by Attach when a tween is made and copied into its b_handleScaleTime, so changing it later
// does not affect tweens that already exist. False measures elapsed time on the real-time clock,
// true adds up frame deltas.
bool MiniItween::onGameClock = false;

void MiniItween::Register(vt::TypeRegistry& registry) {
  registry.Add<MiniItween>("MiniItween")
      .Field("myExtraData", &MiniItween::myExtraData)
      .Field("myEasingType", &MiniItween::myEasingType);
  // No time-scale tween: the node, if any, belongs to an engine that is gone or going.
  vt::ClassState::OnReset("MiniItween", [] {
    miniItween_TimeScaleItem = nullptr;
    onGameClock = false;
  });
}

void MiniItween::SetMyType(Type type) {
  // The apply function of each kind, in the order of Type.
  static constexpr TypeFunc kApply[] = {
      &MiniItween::MoveFunc,         &MiniItween::ScaleFunc,       &MiniItween::ColorFunc,
      &MiniItween::RotateFunc,       &MiniItween::ShakeFunc,       &MiniItween::MeshAnimFunc,
      &MiniItween::RotateAroundFunc, &MiniItween::VertexColorFunc, &MiniItween::TimeScaleFunc,
      &MiniItween::V4DelegateFunc,
  };
  // Stops the build when a kind is added to Type without an entry in the table, which is indexed
  // by the kind's number.
  static_assert(std::size(kApply) == static_cast<size_t>(Type::V4Delegate) + 1);
  myTypeFunc = nullptr;
  _myType = type;
  const auto index = static_cast<size_t>(type);
  // A number outside the table, negative ones included since they turn huge as size_t, leaves
  // myTypeFunc null. Such a tween changes nothing but still runs its time and its callbacks.
  if (index < std::size(kApply)) myTypeFunc = kApply[index];
}

// Scene data stores easing types as their numbers; the list must keep every number in place.
static_assert(Easing::kCount == 34 &&
              static_cast<int>(MiniItween::EasingType::AnimationCurve2) == Easing::kCount - 1);

// Both functions are cleared first, so an unknown easing number leaves none and Update then
// applies no value. plainEasing_ is set only when the curve is a free function; the curves that go
// through this object leave it null. Start calls this once, so a later change of myEasingType
// takes effect only if this is called again.
void MiniItween::HandleEasing(EasingType aEasingType) {
  myDelegateEasingFunc = nullptr;
  plainEasing_ = nullptr;
  switch (aEasingType) {
    case EasingType::AnimationCurve:
      // The lambda holds a bare pointer to this tween. It is stored in the same tween, so the two
      // go away together.
      myDelegateEasingFunc = [this](float s, float e, float v) { return AnimationCurve(s, e, v); };
      break;
    case EasingType::AnimationCurve2:
      myDelegateEasingFunc = [this](float s, float e, float v) { return AnimationCurve2(s, e, v); };
      break;
    case EasingType::Pow:
      myDelegateEasingFunc = [this](float s, float e, float v) { return Pow(s, e, v); };
      break;
    default:
      if (Easing::Func f = Easing::ByIndex(static_cast<int>(aEasingType))) {
        myDelegateEasingFunc = f;
        plainEasing_ = f;
      }
      break;
  }
}

// The time is kept twice: the double for measuring, the float as the value other code can read and
// write. A float alone gets coarse as the clock grows; around 100000 seconds its steps are about
// 0.008 seconds.
void MiniItween::SetStartTimeNow() {
  startTimeExact_ = engine().time().realtimeExact();
  startTime = static_cast<float>(startTimeExact_);
}

// Runs after the factory has returned, which gives the caller time to set the delay, the start
// time or the callbacks. It has to run before Update, which reads clock_ without a check.
void MiniItween::Start() {
  // Code may have written startTime itself; then that value counts.
  if (startTime != static_cast<float>(startTimeExact_)) startTimeExact_ = startTime;
  // The delay moves the start forward: made at 10 with a delay of 1, the tween counts from 11.
  startTimeExact_ += f_DelayTime;
  startTime = static_cast<float>(startTimeExact_);
  HandleEasing(myEasingType);
  clock_ = &engine().time();
}

void MiniItween::Update() {
  const vt::Clock& clock = *clock_;
  // The countdown uses frame deltas in both clock modes. No value is applied while it lasts, so
  // the node keeps whatever state the factory left it in.
  if (f_DelayTime > 0) {
    f_DelayTime -= clock.deltaTime();
    return;
  }

  double elapsed;
  // In this mode elapsed time is the sum of the deltas of the frames stepped, so startTime plays
  // no part.
  if (b_handleScaleTime) {
    elapsed = passedTimeExact_ + clock.deltaTime();
  } else {
    // Picks up a startTime written while the tween runs. The comparison is made in float because
    // the double rarely equals its own rounded copy.
    if (startTime != static_cast<float>(startTimeExact_)) startTimeExact_ = startTime;
    // f_DelayTime is 0 here, or the little the countdown overshot.
    elapsed = clock.realtimeExact() - (startTimeExact_ + f_DelayTime);
  }
  passedTimeExact_ = elapsed;
  passedTime = static_cast<float>(elapsed);

  // A duration of 0 (or less) is over at the first step.
  const float ratio = duringTime > 0 ? passedTime / duringTime : 1.0f;
  // While unfinished, a tween lacking an apply function or an easing just lets time pass.
  if (ratio < 1) {
    if (myTypeFunc && myDelegateEasingFunc) (this->*myTypeFunc)(Ease(ratio));
    return;
  }

  // Finished. If the node (or a parent) was destroyed earlier in this frame, the tween ends with
  // it: no final value, no callbacks on a node that is going.
  if (NodeIsGoing()) {
    vt::Destroy(this);
    return;
  }
  // Whatever a callback does (even throw), this tween steps no more and goes away at the end of
  // the frame; until then it is still the node's component, as callbacks may expect.
  SetEnabled(false);
  struct RemoveAtExit {
    MiniItween* tween;
    ~RemoveAtExit() { vt::Destroy(tween); }
  } removeAtExit{this};
  // Eases exactly 1, not the last ratio, which a long frame may have carried to 1.3 or so. The
  // curve still decides where this lands, as endV4 is not written directly: EaseOutExpo from 0 to
  // 1024 ends at 1023.
  if (myTypeFunc && myDelegateEasingFunc) (this->*myTypeFunc)(Ease(1));
  // Callbacks come after the final value, so they see the node in its finished state.
  myDelegateFunc.Invoke();
  myDelegateFuncWithObject.Invoke(&node());
}

// Walks up to the root, because a destroyed parent takes this node with it even though the node
// itself carries no request.
bool MiniItween::NodeIsGoing() const {
  for (const vt::Node* n = &node(); n; n = n->parent())
    if (n->IsDestroyRequested()) return true;
  return false;
}

// Blends each component on its own and does not clamp, which is what lets overshooting curves
// work: from 0 to 10, an eased value of 1.1 gives 11.
V4 MiniItween::RetrunValue(float value) const {
  return V4(startV4.x + (endV4.x - startV4.x) * value, startV4.y + (endV4.y - startV4.y) * value,
            startV4.z + (endV4.z - startV4.z) * value, startV4.a + (endV4.a - startV4.a) * value);
}

// ----------------------------------------------------------------------------------------------
// Easing

float MiniItween::Bounce(float start, float end, float value) {
  return Easing::Bounce(start, end, value);
}
float MiniItween::Bounce2(float start, float end, float value) {
  return Easing::Bounce2(start, end, value);
}
float MiniItween::Bounce3(float start, float end, float value) {
  return Easing::Bounce3(start, end, value);
}
float MiniItween::EaseInOutQuart(float start, float end, float value) {
  return Easing::EaseInOutQuart(start, end, value);
}
float MiniItween::EaseOutBack(float start, float end, float value) {
  return Easing::EaseOutBack(start, end, value);
}
// A member that wraps the free function; HandleEasing binds this easing through the object instead
// of taking it from the table.
float MiniItween::Pow(float start, float end, float value) const {
  return Easing::Pow(start, end, value);
}

namespace {
// The tween's curve at v; a tween given no curve reads as the curve without keys (0).
float CurveAt(const std::unique_ptr<ExtraData>& extra, float v) {
  if (!extra || !extra->animationCurve) return 0.0f;
  return extra->animationCurve->Evaluate(v);
}
}  // namespace

// The curve's height is used as the fraction of the way: from 2 to 6, a height of 0.5 gives 4.
// Without a curve the result stays at start.
float MiniItween::AnimationCurve(float start, float end, float value) const {
  return start + (end - start) * CurveAt(myExtraData, value);
}

// Returns the curve's height itself and ignores start and end. Reaching 1 also schedules the
// destruction of the whole node, whatever kind of tween is using this easing, so it suits only
// nodes made for the tween, as in TimeScale.
float MiniItween::AnimationCurve2(float, float, float value) {
  if (value >= 1) {
    // On the real-time clock: the time scale may well be 0 by now.
    vt::Ref<vt::Node> self(&node());
    engine().scheduler().AfterReal(kTimeScaleNodeLinger, vt::Ref<vt::Object>(&node()),
                                   [self] { vt::Destroy(self.get()); });
  }
  return CurveAt(myExtraData, value);
}

// ----------------------------------------------------------------------------------------------
// Apply functions

void MiniItween::MoveFunc(float value) {
  const vt::Vector3 p = RetrunValue(value).Vector3Value();
  if (b_useWorld)
    node().SetPosition(p);
  else
    node().SetLocalPosition(p);
}

void MiniItween::ScaleFunc(float value) {
  node().SetLocalScale(RetrunValue(value).Vector3Value());
}

void MiniItween::ColorFunc(float value) {
  // Without a renderer there is nothing to colour; the tween runs on and still calls back.
  if (auto* renderer = node().GetComponent<vt::MeshRenderer>())
    renderer->material()->SetColor(RetrunValue(value).ColorValue());
}

// The quaternion's components are blended like any other V4. Halfway from no turn (0, 0, 0, 1) to
// 90 degrees about z (0, 0, 0.707, 0.707) is (0, 0, 0.354, 0.854), which is 45 degrees once
// normalised.
void MiniItween::RotateFunc(float value) {
  const vt::Quaternion q = RetrunValue(value).RotationValue();  // the node normalises it
  if (b_useWorld)
    node().SetRotation(q);
  else
    node().SetLocalRotation(q);
}

// Each axis gets a new random offset at every step, from -k to +k times its amplitude, since r - 1
// runs from -1 to 1. With amplitude 4 and value 0.25, k is 0.75 and the offset lies within 3 of
// the centre. At value 1, k is 0 and the node rests exactly on the centre. The position written is
// the world one, whatever b_useWorld says.
void MiniItween::ShakeFunc(float value) {
  const vt::Vector3 amplitude = endV4.Vector3Value();
  const vt::Vector3 centre = startV4.Vector3Value();
  vt::Random& random = engine().random();
  const float r1 = random.Range(0.0f, 2.0f);
  const float r2 = random.Range(0.0f, 2.0f);
  const float r3 = random.Range(0.0f, 2.0f);
  const float k = 1 - value;
  node().SetPosition(vt::Vector3(centre.x - k * amplitude.x + k * amplitude.x * r1,
                                 centre.y - k * amplitude.y + k * amplitude.y * r2,
                                 centre.z - k * amplitude.z + k * amplitude.z * r3));
}

// The interpolated V4 is a clip in the order left, right, up, down. The mesh component is looked
// up through its reference at each step, as it may be gone before the tween is.
void MiniItween::MeshAnimFunc(float value) {
  if (!myExtraData) return;
  if (ForMiniItween::MeshAnim* anim = myExtraData->meshAnim.get()) {
    const V4 c = RetrunValue(value);
    anim->SetClip(c.x, c.y, c.z, c.a);
  }
}

void MiniItween::RotateAroundFunc(float value) {
  if (!myExtraData || !myExtraData->rotateAroundInfo) return;
  const RotateAroundInfo& info = *myExtraData->rotateAroundInfo;
  vt::Node& n = node();
  // From the recorded pose every frame, so nothing accumulates.
  n.SetRotation(info.rotation_Old);
  n.SetPosition(info.v3_OldPos);
  // Turns by the eased share of the full angle: 90 degrees at value 0.5 is 45. When the node is
  // not to turn itself, the next line restores its old rotation and keeps only the new position.
  n.RotateAround(info.v3_Point, info.v3_Axis, info.f_Angle * value);
  if (!info.b_RotateSelf) n.SetRotation(info.rotation_Old);
}

void MiniItween::VertexColorFunc(float value) {
  if (myExtraData && myExtraData->vertexColor)
    myExtraData->vertexColor->SetColor(RetrunValue(value));
}

// The eased value is the time scale itself, not a blend between startV4 and endV4. When the tween
// ends, the scale stays at the last value set.
void MiniItween::TimeScaleFunc(float value) {
  engine().time().SetTimeScale(value);
}

void MiniItween::V4DelegateFunc(float value) {
  if (myExtraData) myExtraData->HandleV4Delegate(RetrunValue(value));
}

// ----------------------------------------------------------------------------------------------
// Factories

MiniItween* MiniItween::Attach(vt::Node* target, Type type, EasingType aEasingType, float time) {
  // Fills in what all kinds share; the caller has already checked target and sets the values and
  // extra data afterwards. Tweens already on the node are left alone, so two of the same kind
  // would both write the property.
  auto* tween = target->AddComponent<MiniItween>();
  tween->SetMyType(type);
  tween->myEasingType = aEasingType;
  tween->SetStartTimeNow();
  tween->duringTime = time;
  tween->b_handleScaleTime = onGameClock;
  return tween;
}

// Move and scale

MiniItween* MiniItween::MoveTo(vt::Node* target, const V4& v4, float time, EasingType aEasingType,
                               bool useWorld) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::Move, aEasingType, time);
  tween->b_useWorld = useWorld;
  tween->endV4 = v4;
  // The start is read now, not when a delay runs out, and in the same space, world or local, that
  // MoveFunc writes to.
  tween->startV4 = V4(useWorld ? target->position() : target->localPosition());
  return tween;
}

MiniItween* MiniItween::MoveTo(vt::Node* target, const vt::Vector3& v3, float time) {
  return MoveTo(target, V4(v3), time, EasingType::Normal, false);
}
MiniItween* MiniItween::MoveTo(vt::Node* target, const vt::Vector3& v3, float time, bool useWorld) {
  return MoveTo(target, V4(v3), time, EasingType::Normal, useWorld);
}
MiniItween* MiniItween::MoveTo(vt::Node* target, const vt::Vector3& v3, float time,
                               EasingType aEasingType) {
  return MoveTo(target, V4(v3), time, aEasingType, false);
}
MiniItween* MiniItween::MoveTo(vt::Node* target, const vt::Vector3& v3, float time,
                               EasingType aEasingType, bool useWorld) {
  return MoveTo(target, V4(v3), time, aEasingType, useWorld);
}

MiniItween* MiniItween::ScaleTo(vt::Node* target, const V4& v4, float time,
                                EasingType aEasingType) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::Scale, aEasingType, time);
  tween->endV4 = v4;
  // Scale is read and written in local space only, so there is no useWorld choice here.
  tween->startV4 = V4(target->localScale());
  return tween;
}

MiniItween* MiniItween::ScaleTo(vt::Node* target, const vt::Vector3& v3, float time) {
  return ScaleTo(target, V4(v3), time, EasingType::Normal);
}
MiniItween* MiniItween::ScaleTo(vt::Node* target, const vt::Vector3& v3, float time,
                                EasingType aEasingType) {
  return ScaleTo(target, V4(v3), time, aEasingType);
}

// Rotate

MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time,
                                 EasingType aEasingType, bool useWorld) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::Rotate, aEasingType, time);
  tween->endV4 = V4(rotation);
  tween->b_useWorld = useWorld;
  // Must come from the same space that RotateFunc writes, chosen by b_useWorld; mixing the two
  // would make the node jump at the first step.
  tween->startV4 = V4(useWorld ? target->rotation() : target->localRotation());
  return tween;
}

// Angles in degrees become a quaternion, which holds an orientation and not a count of turns: 370
// ends up facing as 10 does. The other overloads that take a Vector3 convert in the same way.
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Vector3& v3, float time) {
  return RotateTo(target, vt::EulerDegrees(v3), time, EasingType::Normal, false);
}
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time) {
  return RotateTo(target, rotation, time, EasingType::Normal, false);
}
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Vector3& v3, float time,
                                 bool useWorld) {
  return RotateTo(target, vt::EulerDegrees(v3), time, EasingType::Normal, useWorld);
}
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time,
                                 bool useWorld) {
  return RotateTo(target, rotation, time, EasingType::Normal, useWorld);
}
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Vector3& v3, float time,
                                 EasingType aEasingType) {
  return RotateTo(target, vt::EulerDegrees(v3), time, aEasingType, false);
}
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Quaternion& rotation, float time,
                                 EasingType aEasingType) {
  return RotateTo(target, rotation, time, aEasingType, false);
}
MiniItween* MiniItween::RotateTo(vt::Node* target, const vt::Vector3& v3, float time,
                                 EasingType aEasingType, bool useWorld) {
  return RotateTo(target, vt::EulerDegrees(v3), time, aEasingType, useWorld);
}

// Rotate around

MiniItween* MiniItween::RotateAround(vt::Node* target, const vt::Vector3& point,
                                     const vt::Vector3& axis, float angle, float time,
                                     EasingType aEasingType, bool rotateSelf) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::RotateAround, aEasingType, time);
  // The pose is recorded in world space at the time of the call, and RotateAroundFunc returns to
  // it at each step. Moves made by other code meanwhile are therefore overwritten.
  tween->myExtraData = std::make_unique<ExtraData>(
      RotateAroundInfo(target->position(), target->rotation(), rotateSelf, point, angle, axis));
  return tween;
}

MiniItween* MiniItween::RotateAround(vt::Node* target, const vt::Vector3& point,
                                     const vt::Vector3& axis, float angle, float time) {
  return RotateAround(target, point, axis, angle, time, EasingType::Normal, true);
}
MiniItween* MiniItween::RotateAround(vt::Node* target, const vt::Vector3& point,
                                     const vt::Vector3& axis, float angle, float time,
                                     EasingType aEasingType) {
  return RotateAround(target, point, axis, angle, time, aEasingType, true);
}

MiniItween* MiniItween::RotateAround(vt::Node* target, const vt::Vector3& toPos, float angle,
                                     float time, EasingType aEasingType, bool rotateSelf,
                                     int prefer) {
  // Finds the circle on which a turn of the given angle carries the node from its position to
  // toPos, with prefer choosing the side the centre lies on. The turn is about the z axis, so the
  // node keeps its own z.
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::RotateAround, aEasingType, time);

  const vt::Vector3 p = target->position();
  const vt::Vector3 d(toPos.x - p.x, toPos.y - p.y, 0);
  // The normal of the chord within the XY plane: the centre of the arc lies along it.
  const vt::Vector3 c = glm::cross(d, vt::Vector3(0, 0, 1));
  const float cLength = glm::length(c);
  // When the two points coincide in the XY plane there is no direction to normalise. A zero normal
  // leaves the centre at the midpoint and avoids a division by zero.
  const vt::Vector3 n = cLength > 1e-5f ? c / cLength : vt::Vector3(0, 0, 0);
  // The sign of the angle is dropped, because the direction of the turn follows from prefer.
  float turn = std::fabs(angle);
  switch (prefer) {
    // Keeps the turn positive, which puts the centre on the +n side for turns under 180 degrees.
    case 1:
      break;
    case 2:  // centre on the +x side of the chord
      if (n.x < 0) turn = -turn;
      break;
    case 3:
      // Centre below the chord. A negative turn flips the sign of h below, which puts the centre
      // on the -n side, and turns the other way round it, so the arc still ends at toPos.
      // (Negating n as well would put the centre back where it was while still turning the other
      // way, and the node would miss toPos.)
      if (n.y > 0) turn = -turn;
      break;
    case 4:
      // Leaves the side to chance, so repeated calls may bend either way.
      if (target->world().engine().random().Range(0, 2) == 0) turn = -turn;
      break;
    default:
      // Any other number logs a message and goes on as if prefer were 1.
      target->world().engine().log().Info(kReadTheInstructions);
      break;
  }
  // The centre sits off the chord's midpoint by h: the chord's half length times the cotangent of
  // half the turn.
  const float h = glm::length(p - toPos) * 0.5f * std::tan((180.0f - turn) * 0.5f * kPi / 180.0f);
  // From (0, 0, 0) to (2, 0, 0) with 90 degrees: n is (0, -1, 0) and h is 1 * tan(45 degrees) = 1,
  // so the centre is (1, -1, 0) and the arc passes above the chord. With 180 degrees h is 0 and
  // the centre is the midpoint.
  const vt::Vector3 point = (toPos + p) * 0.5f + n * h;
  tween->myExtraData = std::make_unique<ExtraData>(
      RotateAroundInfo(p, target->rotation(), rotateSelf, point, turn, vt::Vector3(0, 0, -1)));
  return tween;
}

// Shake

MiniItween* MiniItween::Shake(vt::Node* target, const vt::Vector3& v3, float time,
                              EasingType aEasingType) {
  if (!target) return nullptr;
  // The centre is where the node stands at this moment; a caller that wants a fixed centre passes
  // it to the longer overload.
  return Shake(target, v3, time, aEasingType, target->position());
}

MiniItween* MiniItween::Shake(vt::Node* target, const vt::Vector3& v3, float time,
                              EasingType aEasingType, const vt::Vector3& v3_start) {
  if (!target) return nullptr;
  // Has to come before Attach: on a node without other tweens, the new shake would be the first
  // one found and would be removed itself.
  DeleteType(target, Type::Shake);
  MiniItween* tween = Attach(target, Type::Shake, aEasingType, time);
  tween->startV4 = V4(v3_start);
  tween->endV4 = V4(v3);
  return tween;
}

// Colour

MiniItween* MiniItween::ColorTo(vt::Node* target, const V4& v4, float time,
                                EasingType aEasingType) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::Color, aEasingType, time);
  tween->endV4 = v4;
  auto* renderer = target->GetComponent<vt::MeshRenderer>();
  // Read from the same material colour that ColorFunc writes.
  tween->startV4 = renderer ? V4(renderer->material()->color()) : kWhite;
  return tween;
}

MiniItween* MiniItween::ColorTo(vt::Node* target, const V4& v4, float time) {
  return ColorTo(target, v4, time, EasingType::Normal);
}

MiniItween* MiniItween::ColorFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                    float time, EasingType aEasingType) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::Color, aEasingType, time);
  tween->endV4 = v4_To;
  tween->startV4 = v4_From;
  // Shows the first colour at once, so the old one is not seen before the first step or during a
  // delay.
  if (auto* renderer = target->GetComponent<vt::MeshRenderer>())
    renderer->material()->SetColor(v4_From.ColorValue());
  return tween;
}

// Vertex colours

MiniItween* MiniItween::VertexColorTo(vt::Node* target, const V4& v4, float time,
                                      EasingType aEasingType, bool UseShared) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::VertexColor, aEasingType, time);
  // The filter may be null here: the start is then white, the steps change nothing and the
  // callbacks still run. The tween gets a copy of this small object, so both must use the same
  // UseShared for reading and writing to match.
  const ForMiniItween::VertexColor vertexColor(target->GetComponent<vt::MeshFilter>(), UseShared);
  tween->myExtraData = std::make_unique<ExtraData>(vertexColor);
  tween->endV4 = v4;
  tween->startV4 = vertexColor.GetColor();
  return tween;
}

MiniItween* MiniItween::VertexColorTo(vt::Node* target, const V4& v4, float time,
                                      EasingType aEasingType) {
  return VertexColorTo(target, v4, time, aEasingType, true);
}

MiniItween* MiniItween::VertexColorFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                          float time, EasingType aEasingType, bool UseShared) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::VertexColor, aEasingType, time);
  const ForMiniItween::VertexColor vertexColor(target->GetComponent<vt::MeshFilter>(), UseShared);
  tween->myExtraData = std::make_unique<ExtraData>(vertexColor);
  // Applied before the tween's first step, so the mesh does not show its old colours in between.
  vertexColor.SetColor(v4_From);
  tween->endV4 = v4_To;
  tween->startV4 = v4_From;
  return tween;
}

MiniItween* MiniItween::VertexColorFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                          float time, EasingType aEasingType) {
  return VertexColorFromTo(target, v4_From, v4_To, time, aEasingType, true);
}

vt::Routine MiniItween::VertexColorToWaitAFrame(vt::Node* target, const V4& v4, float time,
                                                EasingType aEasingType) {
  // The empty optional means that the start colour is read from the mesh after the wait, not at
  // this call.
  return WaitAFrameThenVertexColor(vt::Ref<vt::Node>(target), std::nullopt, v4, time, aEasingType);
}

vt::Routine MiniItween::VertexColorFromToWaitAFrame(vt::Node* target, const V4& v4_From,
                                                    const V4& v4_To, float time,
                                                    EasingType aEasingType) {
  return WaitAFrameThenVertexColor(vt::Ref<vt::Node>(target), v4_From, v4_To, time, aEasingType);
}

// Every parameter is held by value in the routine's frame; the node only through a checked
// reference, since anything may happen to it while the routine waits.
vt::Routine MiniItween::WaitAFrameThenVertexColor(vt::Ref<vt::Node> target,
                                                  std::optional<V4> v4_From, V4 v4_To, float time,
                                                  EasingType aEasingType) {
  // The frame ends here and the node may be destroyed before the routine goes on, so the reference
  // is read only afterwards. If the node is gone, the routine ends without making a tween.
  co_await vt::NextFrame{};
  vt::Node* node = target.get();
  if (!node) co_return;
  if (v4_From)
    VertexColorFromTo(node, *v4_From, v4_To, time, aEasingType, true);
  else
    VertexColorTo(node, v4_To, time, aEasingType, true);
}

void MiniItween::SetVertexColor(vt::Node* target, const V4& v4_To, bool b_UseShared) {
  if (!target) return;
  ForMiniItween::VertexColor(target->GetComponent<vt::MeshFilter>(), b_UseShared).SetColor(v4_To);
}

void MiniItween::SetVertexColor(vt::Node* target, const V4& v4_To) {
  SetVertexColor(target, v4_To, true);
}

// Mesh clip

ForMiniItween::MeshAnim* MiniItween::ExistingMeshAnim(vt::Node* aNode) {
  // A null node gives null without a message; a node without the component gives null and logs an
  // error. The callers return null in both cases.
  if (!aNode) return nullptr;
  auto* anim = aNode->GetComponent<ForMiniItween::MeshAnim>();
  if (!anim) aNode->world().engine().log().Error(kNoMeshAnim);
  return anim;
}

MiniItween* MiniItween::AttachMeshTween(vt::Node* aNode, ForMiniItween::MeshAnim* anim,
                                        const V4& from, const V4& to, float time,
                                        EasingType aEasingType) {
  MiniItween* tween = Attach(aNode, Type::MeshAnim, aEasingType, time);
  tween->myExtraData = std::make_unique<ExtraData>(anim);
  tween->startV4 = from;
  tween->endV4 = to;
  return tween;
}

MiniItween* MiniItween::MeshTo(vt::Node* aNode, const V4& V4_To, float time,
                               EasingType aEasingType) {
  auto* anim = ExistingMeshAnim(aNode);
  if (!anim) return nullptr;
  // Starts from the clip last applied, so a crop can continue from where an earlier one stopped.
  return AttachMeshTween(aNode, anim, anim->curClip, V4_To, time, aEasingType);
}

MiniItween* MiniItween::MeshFromTo(vt::Node* aNode, const V4& V4_From, const V4& V4_To, float time,
                                   EasingType aEasingType) {
  auto* anim = ExistingMeshAnim(aNode);
  if (!anim) return nullptr;
  anim->SetClip(V4_From);
  return AttachMeshTween(aNode, anim, V4_From, V4_To, time, aEasingType);
}

MiniItween* MiniItween::MeshFromTo(vt::Node* aNode, const V4& V4_From, const V4& V4_To, float time,
                                   EasingType aEasingType, const std::array<int, 4>& vertexIndex,
                                   bool IsXY) {
  if (!aNode) return nullptr;
  // This overload brings its own corner order and plane, so it refuses a node that already has a
  // component set up with others.
  if (aNode->GetComponent<ForMiniItween::MeshAnim>()) {
    aNode->world().engine().log().Error(kHasMeshAnim);
    return nullptr;
  }
  auto* anim = aNode->AddComponent<ForMiniItween::MeshAnim>();
  if (!anim->Init(vertexIndex)) return nullptr;  // Init has said why
  // Has to be set before SetClip, which uses the plane to choose between y and z for the vertical
  // axis.
  anim->myXYZ = IsXY ? ForMiniItween::MeshAnim::XYZ::XY : ForMiniItween::MeshAnim::XYZ::XZ;
  anim->SetClip(V4_From);
  return AttachMeshTween(aNode, anim, V4_From, V4_To, time, aEasingType);
}

MiniItween* MiniItween::MeshTo(vt::Node* aNode, const V4& V4_To, float time, EasingType aEasingType,
                               const std::array<int, 4>& vertexIndex, bool IsXY) {
  // Begins with the whole quad, which the called overload also applies at once.
  return MeshFromTo(aNode, kWholeClip, V4_To, time, aEasingType, vertexIndex, IsXY);
}

void MiniItween::TrunOverMesh(vt::Node* targetGO) {
  if (!targetGO) return;
  auto* filter = targetGO->GetComponent<vt::MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  std::vector<int> triangles = filter->sharedMesh->triangles();
  // Swapping the last two indices of each triangle, (0, 1, 2) to (0, 2, 1), reverses its winding
  // and so the side it faces. The bound skips an incomplete triple at the end and copes with an
  // empty list. A second call restores the first order.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    std::swap(triangles[i + 1], triangles[i + 2]);
  filter->sharedMesh->SetTriangles(std::move(triangles));
}

// Time scale

void MiniItween::TimeScale(const vt::AnimationCurve& curve, float time) {
  vt::Engine& engine = vt::Engine::Get();
  // Only one time-scale tween may be in charge, as two would overwrite each other's scale.
  if (vt::Node* previous = miniItween_TimeScaleItem.get()) {
    // The node goes at the end of the frame; its tween must not set the scale again before that.
    for (MiniItween* tween : previous->GetComponents<MiniItween>()) vt::Destroy(tween);
    vt::Destroy(previous);
  }
  miniItween_TimeScaleItem = nullptr;

  vt::Node* node = engine.world().CreateNode("MiniItween_TimeScaleItem");
  miniItween_TimeScaleItem = node;
  // This easing passes the curve's heights through unchanged and has the node removed shortly
  // after the end, so no caller needs to clean up.
  MiniItween* tween = Attach(node, Type::TimeScale, EasingType::AnimationCurve2, time);
  // Overrides what Attach copied from onGameClock: a tween that followed the scale it sets could
  // stall once that scale reached 0.
  tween->b_handleScaleTime = false;
  // Needed before the first step, since a missing curve reads as 0 and would stop time.
  tween->myExtraData = std::make_unique<ExtraData>(curve);
}

// Value callback

MiniItween* MiniItween::V4DelegateFromTo(vt::Node* target, const V4& v4_From, const V4& v4_To,
                                         float time, EasingType aEasingType,
                                         ExtraData::V4Delegate V4Delegate) {
  if (!target) return nullptr;
  MiniItween* tween = Attach(target, Type::V4Delegate, aEasingType, time);
  tween->myExtraData = std::make_unique<ExtraData>(std::move(V4Delegate));
  // The callback receives the first value before this function returns, so whatever it uses must
  // be ready by then.
  tween->myExtraData->HandleV4Delegate(v4_From);
  tween->endV4 = v4_To;
  tween->startV4 = v4_From;
  return tween;
}

// Removal

void MiniItween::DeleteType(vt::Node* target, Type deleteType) {
  if (!target) return;
  // Compares the kind of the first MiniItween the node returns and removes it on a match; a node
  // without tweens is left as it is.
  MiniItween* first = target->GetComponent<MiniItween>();
  if (first && first->myType() == deleteType) vt::Destroy(first);
}

#pragma once
// A curve through keyframes, evaluated at a time. Between two keys the curve is the cubic Hermite
// spline through their values, leaving the first with its out tangent and reaching the second with
// its in tangent (tangents are slopes: value per unit of time). Before the first key and after the
// last one the curve holds that key's value; a curve with one key is constant; a curve with no
// keys is 0 everywhere.

#include <vector>

#include "Engine/FieldCodec.h"

namespace vt {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;

  template <class V>
  void VisitFields(V&& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // The keys in any order; they are kept sorted by time (keys of equal time keep their order).
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  // A straight line from (t0, v0) to (t1, v1), flat outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1 (and everywhere else).
  static AnimationCurve Constant(float t0, float t1, float v);
  // From (t0, v0) to (t1, v1) leaving and arriving flat (a smooth step).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  // Adds a key in time order (after any key of the same time); returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  int length() const { return static_cast<int>(keys_.size()); }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

// Stored in scene data as its list of keys.
template <>
struct FieldCodec<AnimationCurve> {
  static Json Write(const AnimationCurve& c) {
    return FieldCodec<std::vector<Keyframe>>::Write(c.keys());
  }
  static AnimationCurve Read(const Json& j) {
    return AnimationCurve(FieldCodec<std::vector<Keyframe>>::Read(j));
  }
};

}  // namespace vt

/*
 * Builds a complete engine for each test and gives it frame-by-frame control of time. A test
 * starts tweens on the target node, steps frames, and then reads the node, the tweens still
 * attached and the log. The comparison helpers return assertion results that print both values on
 * failure. Class-level state outlives an engine, so it is reset at both ends of a test.
 */
#pragma once
// Shared set-up for the tween tests: an engine on the null platform (virtual clock, 60 frames a
// second, random seed 7) with one target node at the origin, and every class's class-level state
// reset before and after each test.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/GameTypes.h"
#include "Script/Tween/MiniItween.h"

namespace tween_test {

inline constexpr uint32_t kSeed = 7;

// The tolerance applies to each axis by itself and includes its limit. A NaN fails the comparison
// and so counts as not near.
inline ::testing::AssertionResult Near(const vt::Vector3& actual, const vt::Vector3& expected,
                                       float tolerance = 1e-5f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), vt::Vector3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const V4& actual, const V4& expected,
                                       float tolerance = 1e-5f) {
  const V4 d = actual - expected;
  if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance &&
      std::abs(d.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.a
         << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
         << expected.a << ")";
}

// The same rotation (q and -q turn alike).
inline ::testing::AssertionResult SameRotation(const vt::Quaternion& actual,
                                               const vt::Quaternion& expected,
                                               float tolerance = 1e-5f) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1e-5
  // lets through about half a degree. Both arguments have to be normalized.
  if (std::abs(std::abs(glm::dot(actual, expected)) - 1.0f) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
         << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
         << expected.w << ")";
}

class TweenTest : public ::testing::Test {
 protected:
  using Ease = MiniItween::EasingType;
  using Kind = MiniItween::Type;

  TweenTest() : engine(platform, vt::EngineConfig{".", ".", kSeed}) {
    // Comes before the node is made, so no state left by an earlier test can touch it.
    ResetClassState();
    node = engine.world().CreateNode("Target");
  }
  ~TweenTest() override { ResetClassState(); }

  // Every class registers its class-level state's reset (the time-scale item among them) in its
  // Register function.
  static void ResetClassState() {
    // Registration has to come first: ResetAll can only run the resets that are already
    // registered.
    RegisterGameTypes(vt::TypeRegistry::Global());
    vt::ClassState::ResetAll();
  }

  void Frames(long n = 1) { platform.StepFrames(engine, n); }
  vt::World& world() { return engine.world(); }
  vt::Log& log() { return engine.log(); }

  std::vector<MiniItween*> Tweens(const vt::Node* n) const {
    return n->GetComponents<MiniItween>();
  }
  std::vector<MiniItween*> Tweens() const { return Tweens(node); }
  std::vector<Kind> Kinds(const vt::Node* n) const {
    std::vector<Kind> kinds;
    for (MiniItween* t : Tweens(n)) kinds.push_back(t->myType());
    return kinds;
  }
  // Looks for an entry with exactly this text, not for a part of it.
  bool Logged(vt::LogLevel level, std::string_view text) {
    for (const auto& e : engine.log().entries())
      if (e.level == level && e.text == text) return true;
    return false;
  }

  // The order of these members matters: the platform is built on the storage and the engine on the
  // platform, and they are destroyed in reverse.
  vt::PosixStorage files_;
  vt::NullPlatform platform{files_};
  vt::Engine engine;
  // Created in the engine's world and not deleted here; it dangles once a test destroys the node.
  vt::Node* node;
};

}  // namespace tween_test

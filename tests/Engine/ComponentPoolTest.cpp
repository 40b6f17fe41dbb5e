// Component storage: every class gets memory aligned as it asks, whatever its size, and blocks
// are recycled. Run under UndefinedBehaviorSanitizer with the pools on, a misaligned block is
// also reported as a misaligned store.

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// A component whose members ask for `Align`-byte alignment; `Extra` bytes change its size class.
template <std::size_t Align, std::size_t Extra = 0>
class Aligned : public Component {
 public:
  alignas(Align) uint8_t block[Align];
  uint64_t tag = 0;
  uint8_t extra[Extra + 1] = {};

  void Fill(uint64_t t) {
    tag = t;
    std::memset(block, static_cast<int>(t & 0xFF), sizeof block);
    std::memset(extra, static_cast<int>((t >> 8) & 0xFF), sizeof extra);
  }
  bool Holds(uint64_t t) const {
    if (tag != t) return false;
    for (uint8_t b : block)
      if (b != static_cast<uint8_t>(t & 0xFF)) return false;
    for (uint8_t b : extra)
      if (b != static_cast<uint8_t>((t >> 8) & 0xFF)) return false;
    return true;
  }
};

class Plain : public Component {
 public:
  uint64_t tag = 0;
};

using ComponentPoolTest = EngineTest;

template <class T>
void CheckAlignedClass(World& world, std::size_t align) {
  SCOPED_TRACE(testing::Message() << "alignof " << alignof(T) << ", sizeof " << sizeof(T));
  ASSERT_EQ(alignof(T), align);
  Node* node = world.CreateNode("Aligned");
  std::vector<T*> made;
  // Plain components in between, so the over-aligned ones do not simply follow each other.
  for (uint64_t i = 0; i < 300; ++i) {
    node->AddComponent<Plain>()->tag = i;
    T* c = node->AddComponent<T>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % align, 0u) << "component " << i;
    c->Fill(i * 7 + 1);
    made.push_back(c);
  }
  // Nothing overlaps: every one still holds what was written into it.
  for (uint64_t i = 0; i < made.size(); ++i) EXPECT_TRUE(made[i]->Holds(i * 7 + 1)) << i;

  // Freed blocks come back aligned too.
  for (size_t i = 0; i < made.size(); i += 2) Destroy(made[i]);
  world.FlushDestroyed();
  for (uint64_t i = 0; i < 150; ++i) {
    T* c = node->AddComponent<T>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % align, 0u) << "reused " << i;
    c->Fill(1000 + i);
    EXPECT_TRUE(c->Holds(1000 + i));
  }
  for (size_t i = 1; i < made.size(); i += 2) EXPECT_TRUE(made[i]->Holds(i * 7 + 1)) << i;
  Destroy(node);
  world.FlushDestroyed();
}

TEST_F(ComponentPoolTest, OverAlignedClassesGetAlignedMemoryOfTheirOwn) {
  CheckAlignedClass<Aligned<32>>(world(), 32);
  CheckAlignedClass<Aligned<64>>(world(), 64);
  CheckAlignedClass<Aligned<64, 70>>(world(), 64);  // a size that is no multiple of 64 as asked
  CheckAlignedClass<Aligned<128>>(world(), 128);
  CheckAlignedClass<Aligned<256>>(world(), 256);
  CheckAlignedClass<Aligned<512>>(world(), 512);     // larger than any slab alignment
  CheckAlignedClass<Aligned<16, 600>>(world(), 16);  // larger than any pooled size
}

TEST_F(ComponentPoolTest, AFreedBlockServesTheNextComponentOfItsSize) {
  if (!Component::kPooled) GTEST_SKIP() << "components are allocated one by one in this build";
  Node* node = world().CreateNode("n");
  Plain* first = node->AddComponent<Plain>();
  auto* aligned = node->AddComponent<Aligned<64>>();
  const void* firstAt = first;
  const void* alignedAt = aligned;
  Destroy(first);
  Destroy(aligned);
  world().FlushDestroyed();
  EXPECT_EQ(static_cast<void*>(node->AddComponent<Aligned<64>>()), alignedAt);
  EXPECT_EQ(static_cast<void*>(node->AddComponent<Plain>()), firstAt);
}

}  // namespace
}  // namespace vt::test

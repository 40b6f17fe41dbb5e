// The log: a ring of recent lines whose memory stays flat however long the game runs, and
// TakeNew, which hands out every line since the previous call or says how many it lost.

#include <malloc.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Log.h"

namespace vt {
namespace {

std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back("line " + std::to_string(i));
  return out;
}

TEST(Log, TakeNewGivesTheLinesSinceTheLastCallAndCountsThoseTheRingLost) {
  struct Case {
    const char* what;
    int write;                       // lines written before the take
    std::vector<std::string> lines;  // what the take gives
    uint64_t dropped;
  };
  // A ring of four lines; each case goes on from the one before, numbering lines on.
  const Case cases[] = {
      {"nothing written", 0, {}, 0},
      {"fewer than the ring holds", 3, Numbered(0, 3), 0},
      {"exactly a full ring", 4, Numbered(3, 7), 0},
      {"more than the ring holds", 10, Numbered(13, 17), 6},
      {"nothing since", 0, {}, 0},
      {"one", 1, Numbered(17, 18), 0},
  };
  Log log(4);
  int next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.write; ++i) log.Info("line " + std::to_string(next++));
    const Log::NewLines taken = log.TakeNew();
    EXPECT_EQ(taken.lines, c.lines);
    EXPECT_EQ(taken.dropped, c.dropped);
    EXPECT_LE(log.entries().size(), 4u);
  }
  EXPECT_EQ(log.written(), 18u);
  EXPECT_TRUE(log.Contains("line 17"));
  EXPECT_TRUE(log.Contains("line 14"));
  EXPECT_FALSE(log.Contains("line 13"));  // pushed out

  // After Clear, only what comes next; the ring's levels and order are kept for what it holds.
  log.Info("before");
  log.Clear();
  EXPECT_TRUE(log.entries().empty());
  log.Error("after");
  log.Warning("and after");
  const Log::NewLines taken = log.TakeNew();
  EXPECT_EQ(taken.lines, (std::vector<std::string>{"after", "and after"}));
  EXPECT_EQ(taken.dropped, 0u);
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.entries()[1].level, LogLevel::Warning);
}

// A million lines, as a long soak run writes them: the ring never holds more than its size, the
// heap does not grow with the count, and a take in between and at the end is exact.
TEST(Log, AMillionLinesKeepTheMemoryFlat) {
  Log log;
  ASSERT_EQ(log.capacity(), Log::kDefaultCapacity);
  const std::string padding(60, 'x');  // lines of about the length the game writes
  auto write = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      log.Info("frame " + std::to_string(i) + " " + padding);
      if (i % 1000 == 0) {
        ASSERT_LE(log.entries().size(), log.capacity());
      }
    }
  };
  write(0, 20000);  // the ring is full and every block it needs has been made
  ASSERT_EQ(log.TakeNew().dropped, 20000u - log.capacity());
  const size_t heapBefore = mallinfo2().uordblks;

  write(20000, 500000);
  {
    const Log::NewLines middle = log.TakeNew();
    EXPECT_EQ(middle.dropped, 480000u - log.capacity());
    ASSERT_EQ(middle.lines.size(), log.capacity());
    EXPECT_EQ(middle.lines.front(),
              "frame " + std::to_string(500000 - log.capacity()) + " " + padding);
    EXPECT_EQ(middle.lines.back(), "frame 499999 " + padding);
  }
  write(500000, 1000000);
  const size_t heapAfter = mallinfo2().uordblks;
  EXPECT_EQ(log.entries().size(), log.capacity());
  EXPECT_EQ(log.written(), 1000000u);
  // The ring's lines (about 4096 x 100 bytes) are all it keeps; a log that kept every line would
  // have grown by some hundred megabytes here. (Under AddressSanitizer the heap reads as 0.)
  EXPECT_LT(heapAfter, heapBefore + 256 * 1024) << heapBefore << " -> " << heapAfter;

  const Log::NewLines last = log.TakeNew();
  EXPECT_EQ(last.dropped, 500000u - log.capacity());
  EXPECT_EQ(last.lines.back(), "frame 999999 " + padding);
}

}  // namespace
}  // namespace vt

// Writes every float of a fixed set of millions as the save file writes it (the shortest decimal
// that reads back as the same float) and prints a digest of the doubles. Built for the host (the
// C++ library's to_chars) and for the browser (the printf way, in emscripten's C library), it
// must print the same digest: the browser's save files then hold the desktop's numbers, byte for
// byte. tools/web.sh test compares the two.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Engine/FloatDecimal.h"

int main() {
  uint64_t digest = 1469598103934665603ull;
  long count = 0;
  const auto add = [&](uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) return;
    const double d = vt::ShortestFloatDecimal(f);
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    for (int i = 0; i < 8; ++i) digest = (digest ^ ((b >> (8 * i)) & 255)) * 1099511628211ull;
    ++count;
  };
  // Every float within 2048 steps of a power of two, and a spread over all bit patterns.
  for (uint32_t sign = 0; sign < 2; ++sign)
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
      for (uint32_t m = 0; m < 4096; ++m)
        add(sign << 31 | exponent << 23 | (m < 2048 ? m : (1u << 23) - 4096 + m));
  for (uint64_t bits = 0; bits <= 0xffffffffull; bits += 4093) add(static_cast<uint32_t>(bits));
  std::printf("%ld floats, digest %016llx\n", count, static_cast<unsigned long long>(digest));
  return 0;
}

/*
 * Works out how long a WAV file plays by walking its chunks, without decoding samples. The format
 * chunk supplies the byte rate and must come before the data chunk, whose size then gives the
 * length.
 */
#include "Engine/AudioClip.h"

#include <cstdint>

namespace vt {
namespace {
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::optional<double> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}
}  // namespace

std::optional<double> WavLength(std::string_view bytes, std::string* error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Fail(error, "not a RIFF/WAVE file");
  uint32_t byteRate = 0;
  bool haveFormat = false;
  size_t at = 12;
  // Chunks: a four-letter id, a 32-bit little-endian size, the body, padded to an even size.
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = Le32(bytes, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      // The byte rate sits at offset 8 of a format body of at least 16 bytes, so both the stated
      // size and the bytes at hand must cover it.
      if (size < 16 || body + 16 > bytes.size())
        return Fail(error, "the format chunk is cut short");
      byteRate = Le32(bytes, body + 8);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, "the data chunk comes before the format chunk");
      if (byteRate == 0) return Fail(error, "the byte rate is 0");
      // 176400 bytes at 88200 bytes per second give 2 seconds. The size is the one stated in the
      // chunk header.
      return static_cast<double>(size) / byteRate;
    }
    // Skips unknown chunks and the format chunk alike; an odd size of 5 moves on by 6.
    at = body + static_cast<size_t>(size) + (size & 1u);
  }
  return Fail(error, haveFormat ? "there is no data chunk" : "there is no format chunk");
}

}  // namespace vt

#pragma once
// A sound as the engine knows it: its resource path, its file and its length. The engine never
// decodes sound; the length comes from the WAV file's header and the platform plays the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct AudioClip {
  std::string path;            // resource path ("Sound/Click")
  std::filesystem::path file;  // Resources/<path>.wav
  float length = 0;            // seconds
};

// The length in seconds of a WAV file given as its bytes: the size of its "data" chunk divided
// by the byte rate of its "fmt " chunk. Nothing (and `error` says why) for bytes that are not a
// whole RIFF/WAVE header with both chunks.
std::optional<double> WavLength(std::string_view bytes, std::string* error = nullptr);

}  // namespace vt

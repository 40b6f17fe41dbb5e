/*
 * Turns content paths into prefabs, sound clips or file locations, searching the main root first
 * and then the extra roots in the order they were added. Paths are checked before they reach the
 * file system, and results are kept in maps keyed by path. Hidden paths and overrides are
 * consulted ahead of the files. Prefabs handed out stay owned here, in the cache, the overrides or
 * the retired list, so raw pointers to them outlive a replacement.
 */
#include "Engine/Resources.h"
#include "Engine/JsonText.h"

#include <string>

#include "Engine/AudioClip.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Storage.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"

namespace vt {

// Dots are refused, so neither ".." nor an extension gets through. "Tile/Tile11" passes, while
// "Tile/" fails at the end because a segment was opened and left empty.
bool IsSafeContentPath(std::string_view path) {
  if (path.empty() || path.size() > 200) return false;
  bool segmentStart = true;
  for (char ch : path) {
    if (ch == '/') {
      if (segmentStart) return false;  // empty segment, leading '/' or "//"
      segmentStart = true;
      continue;
    }
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    if (!ok) return false;
    segmentStart = false;
  }
  return !segmentStart;
}

// Hiding beats an override, and an override beats the cached file. A missing or unreadable file is
// not cached, so the next call tries it again.
const Prefab* Resources::Load(std::string_view path) {
  if (hidden_.count(path)) return nullptr;
  if (auto it = overrides_.find(path); it != overrides_.end()) return it->second.get();
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  if (!IsSafeContentPath(path)) return nullptr;
  const std::optional<std::filesystem::path> found = FirstFile(path, ".json");
  if (!found) return nullptr;
  const std::filesystem::path& file = *found;
  auto prefab = std::make_shared<Prefab>();
  prefab->path = std::string(path);
  try {
    prefab->data = ParseJsonText(storage_.ReadContent(file), kMaxContentDepth);
  } catch (const std::exception& e) {
    log_.Error("Resource " + std::string(path) + " cannot be read: " + e.what());
    return nullptr;
  }
  // Taken before the move; the prefab itself keeps its address when its shared pointer goes into
  // the map.
  const Prefab* raw = prefab.get();
  cache_.emplace(std::string(path), std::move(prefab));
  return raw;
}

std::optional<std::filesystem::path> Resources::FindFile(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  if (hidden_.count(path) || !IsSafeContentPath(path)) return std::nullopt;
  // Extension order outranks folder order: with ".png" then ".jpg", a ".png" in an extra root wins
  // over a ".jpg" in the main one.
  for (std::string_view ext : extensions)
    if (auto file = FirstFile(path, ext)) return file;
  return std::nullopt;
}

std::optional<std::filesystem::path> Resources::FirstFile(std::string_view path,
                                                          std::string_view extension) const {
  const std::string name = std::string(path) + std::string(extension);
  if (std::filesystem::path file = root_ / name; storage_.ContentExists(file)) return file;
  for (const std::filesystem::path& root : extraRoots_)
    if (std::filesystem::path file = root / name; storage_.ContentExists(file)) return file;
  return std::nullopt;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(std::string_view path) {
  if (hidden_.count(path) || !IsSafeContentPath(path)) return nullptr;
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  const std::optional<std::filesystem::path> file = FirstFile(path, ".wav");
  if (!file) return nullptr;  // not cached: a missing sound may still be made
  // The header is all we read; the chunks before the sound data are small.
  std::string head, why;
  try {
    head = storage_.ReadContent(*file, 64 * 1024);
  } catch (const IoError& e) {
    why = e.what();
  }
  std::shared_ptr<const AudioClip> clip;
  if (!why.empty())
    log_.Error("Sound " + std::string(path) + " cannot be used: " + why);
  else if (const std::optional<double> length = WavLength(head, &why))
    clip = std::make_shared<const AudioClip>(
        AudioClip{std::string(path), *file, static_cast<float>(*length)});
  else
    log_.Error("Sound " + std::string(path) + " cannot be used: " + file->string() + ": " + why);
  // A null clip is stored too, which stops a bad file from being read and logged again.
  clips_.emplace(std::string(path), clip);
  return clip;
}

// A use count of 1 means that only this map still holds the clip.
size_t Resources::UnloadUnusedAssets() {
  // A sound that could not be read stays remembered, so that it is logged only once.
  return std::erase_if(
      clips_, [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

void Resources::Hide(std::string_view path) {
  hidden_[std::string(path)] = true;
}

void Resources::Override(std::string_view path, Json data) {
  auto prefab = std::make_shared<Prefab>();
  prefab->path = std::string(path);
  prefab->data = std::move(data);
  auto& slot = overrides_[std::string(path)];
  // Load may have handed out the old template, so it is retired rather than freed.
  if (slot) retired_.push_back(std::move(slot));
  slot = std::move(prefab);
}

// Prefabs already read from files stay cached, so Load returns to them.
void Resources::ClearOverrides() {
  for (auto& [path, prefab] : overrides_) retired_.push_back(std::move(prefab));
  overrides_.clear();
  hidden_.clear();
}

}  // namespace vt

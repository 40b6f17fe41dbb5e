#include "Engine/Files.h"

#include "Engine/Engine.h"

namespace vt {
namespace files {
namespace {

Storage& Current() {
  return Engine::Get().storage();
}

}  // namespace

bool Exists(const std::filesystem::path& path) {
  return Current().Look(path).kind != FileKind::Missing;
}

Entry Look(const std::filesystem::path& path) {
  return Current().Look(path);
}

std::string ReadText(const std::filesystem::path& path) {
  return Current().Read(path);
}

void WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
  Current().ReplaceAtomic(path, text);
}

void Remove(const std::filesystem::path& path) {
  Current().Remove(path);
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  Current().Rename(from, to);
}

void CreateFolders(const std::filesystem::path& folder) {
  Current().CreateFolders(folder);
}

}  // namespace files
}  // namespace vt

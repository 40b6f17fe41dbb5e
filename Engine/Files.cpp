#include "Engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vt {
namespace files {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int err) {
  throw IoError(what + " " + path.string() + ": " + std::strerror(err));
}

// Flushes a folder's entry list, so that a rename inside it survives a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // not every file system lets a folder be opened; the rename stands anyway
  ::fsync(fd);
  ::close(fd);
}

CommittedHook g_committed = nullptr;

void Committed() {
  if (g_committed) g_committed();
}

}  // namespace

void SetCommittedHook(CommittedHook hook) {
  g_committed = hook;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

Entry Look(const std::filesystem::path& path) {
  Entry e;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return e;
    e.kind = EntryKind::Other;
    e.error = std::strerror(errno);
    return e;
  }
  e.kind = S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
  if (e.kind == EntryKind::File) e.size = static_cast<uintmax_t>(st.st_size);
  return e;
}

std::string ReadText(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw IoError("cannot read " + path.string() + ": not a regular file");
  }
  std::string out;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      Fail("cannot read", path, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

// Creates the temporary file for a write of `path`: "<path>.tmp", new and never through a link.
// A leftover of an interrupted write (a file, or a link to anywhere) is removed first; when a
// folder or something else that cannot be removed holds the name, the next name is tried
// ("<path>.tmp-1", ...), so one stray entry does not stop every later write.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& tmp) {
  constexpr int kNames = 16;
  int err = 0;
  for (int n = 0; n < kNames; ++n) {
    tmp = path.string() + (n == 0 ? ".tmp" : ".tmp-" + std::to_string(n));
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
      err = errno;
      continue;
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    err = errno;
    if (err != EEXIST) break;  // (EEXIST: someone made it again in between; try the next name)
  }
  tmp = path.string() + ".tmp";
  Fail("cannot create", tmp, err);
}

}  // namespace

void WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path tmp;
  const int fd = CreateTemporary(path, tmp);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      Fail("cannot write", tmp, err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    Fail("cannot flush", tmp, err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail("cannot close", tmp, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail("cannot replace", path, err);
  }
  SyncFolder(path.parent_path());
  Committed();
}

void Remove(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
  Committed();
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("cannot rename", from, errno);
  SyncFolder(to.parent_path());
  Committed();
}

void CreateFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw IoError("cannot create folder " + folder.string() + ": " + ec.message());
}

}  // namespace files

std::filesystem::path DefaultDataFolder(std::string_view app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / app;
  }
  return std::filesystem::current_path() / app;
}

}  // namespace vt

// A save killed at any moment leaves a whole file: the game is killed (SIGKILL) while it saves
// over and over, at a different moment each round, and the file left behind must load as a
// good save every time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Script/Data/SystemSaveMain.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveKillTest, AKillDuringASaveNeverLeavesATruncatedFile) {
  // Writing to a game that was just killed must fail with EPIPE, not end the test.
  ::signal(SIGPIPE, SIG_IGN);
  const fs::path dir = fs::temp_directory_path() / ("vespertop-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The first start writes the new-player file; from then on a file must always be there.
  const std::string first =
      std::string(VESPERTOP_BINARY) + " --automation --data-dir " + dir.string() + " </dev/null";
  ASSERT_EQ(std::system(first.c_str()), 0);

  for (int round = 0; round < 12; ++round) {
    int toChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(toChild[0], 0);
      ::close(toChild[0]);
      ::close(toChild[1]);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      const std::string data = dir.string();
      ::execl(VESPERTOP_BINARY, VESPERTOP_BINARY, "--automation", "--data-dir", data.c_str(),
              nullptr);
      ::_exit(127);
    }
    ::close(toChild[0]);
    // Many saves of growing records, each a different size.
    std::string requests;
    for (int i = 0; i < 400; ++i) {
      requests += "{\"cmd\":\"set_save\",\"fields\":{\"coin\":" +
                  std::to_string(i * 1000003ull * (round + 1)) +
                  ",\"InfiniteMaxLevel\":" + std::to_string(i) + "}}\n{\"cmd\":\"save\"}\n";
    }
    std::thread writer([fd = toChild[1], &requests] {
      size_t done = 0;
      while (done < requests.size()) {
        const ssize_t n = ::write(fd, requests.data() + done, requests.size() - done);
        if (n <= 0) break;  // the game was killed
        done += static_cast<size_t>(n);
      }
      ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 700));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    writer.join();

    const fs::path main = dir / "VespertopSave.txt";
    ASSERT_TRUE(fs::exists(main)) << "round " << round;
    std::string why;
    EXPECT_NE(SystemSaveMain::ParseFileText(ReadFile(main), why), nullptr)
        << "round " << round << ": the save file is not whole: " << why;
    if (fs::exists(dir / "VespertopSave.txt.bak")) {
      EXPECT_NE(SystemSaveMain::ParseFileText(ReadFile(dir / "VespertopSave.txt.bak"), why),
                nullptr)
          << "round " << round << ": the backup is not whole: " << why;
    }
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos)
          << "round " << round << ": a good file was taken for a bad one: " << entry.path();
  }
  fs::remove_all(dir);
}

}  // namespace

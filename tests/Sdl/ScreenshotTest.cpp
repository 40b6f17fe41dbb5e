// The game's own picture-taking, end to end: the executable with no display and no sound.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, which holds the game's data directory, the pictures asked
// for and the redirected output, and which goes away with the test.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id together keep tests that run at the same time in separate
    // folders.
    dir_ = fs::temp_directory_path() /
           ("vespertop-shot-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    // The folder must exist before Run, since the shell opens err.txt and out.txt in it before the
    // game starts.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game with no display and no sound; returns its exit status.
  int Run(const std::string& args, const std::string& input = "") {
    // A shell reads this line, so paths and input stand in single quotes and must contain none
    // themselves.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" +
                          std::string(VESPERTOP_BINARY) + "' --data-dir '" +
                          (dir_ / "data").string() + "' " + args + " 2>'" +
                          (dir_ / "err.txt").string() + "'";
    // The game comes last in the pipe, so the status is the game's and not printf's. The '%s'
    // keeps percent signs and backslashes in the input as they are.
    if (!input.empty())
      command =
          "printf '%s' '" + input + "' | " + command + " >'" + (dir_ / "out.txt").string() + "'";
    const int status = std::system(command.c_str());
    // Anything but a normal exit becomes -1, which no real exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

// Owns the loaded picture as 32-bit pixels, whatever format the file had. A file that does not
// load leaves `s` null, so a test must check it before calling At.
struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded)
      s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface(loaded);
  }
  ~Picture() { SDL_FreeSurface(s); }
  uint32_t At(int x, int y) const {
    // Rows are stepped in bytes by the pitch, as they may be padded, and only then is x counted in
    // pixels. The mask drops alpha, so opaque black reads as 0.
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x] &
           0xFFFFFFu;
  }
};

TEST_F(ScreenshotTest, TheMenuIsPicturedAtTheAskedSizeWithBarsBesideIt) {
  const fs::path file = dir_ / "menu.png";
  ASSERT_EQ(Run("--screenshot '" + file.string() + "' --scene Menu --seconds 0.5 --size 900x800"),
            0);
  Picture p(file);
  ASSERT_NE(p.s, nullptr) << "a PNG was written";
  EXPECT_EQ(p.s->w, 900);
  EXPECT_EQ(p.s->h, 800);
  // The game is 3:4 at its widest, 600 wide in the middle: 150 black columns on each side.
  for (int y : {0, 400, 799}) {
    EXPECT_EQ(p.At(5, y), 0u) << "left bar, row " << y;
    EXPECT_EQ(p.At(894, y), 0u) << "right bar, row " << y;
  }
  std::set<uint32_t> colours;
  // Every fourth pixel both ways, between the bars only: 200 rows of 150 samples.
  for (int y = 0; y < 800; y += 4)
    for (int x = 150; x < 750; x += 4) colours.insert(p.At(x, y));
  EXPECT_GT(colours.size(), 20u) << "the menu is not a blank picture";
}

TEST_F(ScreenshotTest, AMistakeIsOneLineAndNoPicture) {
  const fs::path file = dir_ / "none.png";
  EXPECT_EQ(Run("--screenshot '" + file.string() + "' --scene NoSuchScene"), 2);
  EXPECT_FALSE(fs::exists(file));
  // Nothing here creates no/such/folder, so this is a picture that cannot be written: status 1,
  // where the unknown scene gave 2.
  EXPECT_EQ(Run("--screenshot '" + (dir_ / "no/such/folder/x.png").string() +
                "' --scene Menu --seconds 0"),
            1);
}

TEST_F(ScreenshotTest, TheDrawingDriverSavesTheFrameItIsAt) {
  const fs::path file = dir_ / "driver.png";
  // One JSON command a line. Both screenshots name the same file, and the first is expected to
  // fail, so the picture checked at the end is the one taken after the step.
  const std::string input = "{\"cmd\":\"screenshot\",\"path\":\"" + file.string() +
                            "\"}\n{\"cmd\":\"step\",\"seconds\":0.25}\n" +
                            "{\"cmd\":\"screenshot\",\"path\":\"" + file.string() +
                            "\"}\n{\"cmd\":\"quit\"}\n";
  ASSERT_EQ(Run("--automation --render --size 360x640", input), 0);
  std::FILE* f = std::fopen((dir_ / "out.txt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[4096];
  // A missing reply becomes an empty string, so the checks below fail instead of reading an
  // unfilled buffer.
  std::string first = std::fgets(line, sizeof line, f) ? line : "";
  // The second reply belongs to the step and is read only to get past it.
  std::fgets(line, sizeof line, f);
  std::string third = std::fgets(line, sizeof line, f) ? line : "";
  std::fclose(f);
  EXPECT_NE(first.find("\"ok\":false"), std::string::npos)
      << "nothing drawn before the first frame: " << first;
  EXPECT_NE(third.find("\"ok\":true"), std::string::npos) << third;
  Picture p(file);
  ASSERT_NE(p.s, nullptr);
  EXPECT_EQ(p.s->w, 360);
  EXPECT_EQ(p.s->h, 640);
}

}  // namespace

namespace {

// The window mode with no display: one line that says so and status 1, never a game that runs
// unseen on SDL's offscreen driver. With SDL_VIDEODRIVER naming that driver it does run (stopped
// by the time limit here).
TEST_F(ScreenshotTest, WithNoDisplayTheWindowModeSaysSoInOneLine) {
  const std::string game = "'" + std::string(VESPERTOP_BINARY) + "' --data-dir '" +
                           (dir_ / "data").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
  // The limit keeps a game that does start from hanging the test: timeout would then return 124,
  // not the expected 1.
  int status = std::system(
      ("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 " +
       game)
          .c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::FILE* err = std::fopen((dir_ / "err.txt").c_str(), "r");
  ASSERT_NE(err, nullptr);
  std::string text;
  for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
  std::fclose(err);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("no display"), std::string::npos) << text;

  status = std::system(
      ("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
       "timeout 2 " +
       game)
          .c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // 124 is timeout's own status for a command it had to end, so the game was still running after
  // two seconds.
  EXPECT_EQ(WEXITSTATUS(status), 124) << "asked for, the offscreen driver runs the game";
}

}  // namespace

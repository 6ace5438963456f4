// The viewer's Profile module on the headless window core: where the environment
// puts the profile file, the save and restore of the main frame's geometry, and what
// happens when the profile cannot be used or the frame cannot be queried.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gpf/gpf.h"
#include "pm/pmwin.h"
#include "scratch_dir.h"
#include "viewer/Profile.h"

namespace {

const char *const kRoots[] = {"cwd", "peloini", "temp", "tmp", "xdg", "home"};
const char *const kVariables[] = {"PELOINI", "TEMP", "TMP", "XDG_CONFIG_HOME", "HOME"};

// One test's world: its own directories, the process's current directory and the
// variables set as the test asks and put back afterwards, and a frame window
// with a client, as the main window has.
class ProfileGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      if (const char *v = getenv(kVariables[i])) saved_env_[i] = v;
      unsetenv(kVariables[i]);
    }
    saved_cwd_ = std::filesystem::current_path();
    for (const char *d : kRoots) std::filesystem::create_directory(dir_.file(d));
    std::filesystem::current_path(dir_.file("cwd"));
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_TRUE(WinRegisterClass(hab_, "ProfileTestClient", WinDefWindowProc, 0, 0));
  }

  void TearDown() override {
    if (frame_) WinDestroyWindow(frame_);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    std::filesystem::current_path(saved_cwd_);
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_env_[i])
        setenv(kVariables[i], saved_env_[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
  }

  // A fresh main window at the given place; the handler record names its client.
  void create_window(LONG x, LONG y, LONG cx, LONG cy) {
    if (frame_) WinDestroyWindow(frame_);
    frame_ = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, x, y, cx, cy, 0, HWND_TOP, 10004,
                             nullptr, nullptr);
    ASSERT_NE(frame_, 0u);
    HWND client = WinCreateWindow(frame_, "ProfileTestClient", "", 0, 0, 0, cx, cy, frame_, HWND_TOP,
                                  FID_CLIENT, nullptr, nullptr);
    ASSERT_NE(client, 0u);
    parms_ = GPFPARMS{};
    parms_.cb = sizeof parms_;
    parms_.hab = hab_;
    parms_.hwnd = client;
  }

  struct Geometry {
    LONG x, y, cx, cy;
    bool operator==(const Geometry &) const = default;
    friend std::ostream &operator<<(std::ostream &out, const Geometry &g) {
      return out << '(' << g.x << ", " << g.y << ", " << g.cx << ", " << g.cy << ')';
    }
  };
  Geometry frame_geometry() const {
    SWP swp{};
    EXPECT_TRUE(WinQueryWindowPos(frame_, &swp));
    return {swp.x, swp.y, swp.cx, swp.cy};
  }

  std::string profile_in(const char *subdir) const { return dir_.file(subdir) + "/Pelorin.ini"; }

  ScratchDir dir_;
  std::optional<std::string> saved_env_[std::size(kVariables)];
  std::filesystem::path saved_cwd_;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND frame_ = 0;
  GPFPARMS parms_{};
};

// A directory value padded with slashes to exactly `length` characters; it still
// names the same directory, so a value that was cut would still land in it.
std::string padded_to(const std::string &dir, size_t length) {
  return dir + std::string(length - dir.size() - 1, '/') + ".";
}

// Everything below the test's directories, as paths relative to the scratch
// directory, each file and directory that a case made; removed afterwards.
std::vector<std::string> take_made_entries(const ScratchDir &dir) {
  std::vector<std::string> made;
  for (const char *root : kRoots)
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir.file(root)))
      made.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
  std::sort(made.begin(), made.end());
  for (const char *root : kRoots)
    for (const auto &entry : std::filesystem::directory_iterator(dir.file(root))) std::filesystem::remove_all(entry);
  return made;
}

TEST_F(ProfileGeometry, EnvironmentChoosesTheProfileDirectory) {
  const std::string peloini = dir_.file("peloini"), temp = dir_.file("temp"), tmp = dir_.file("tmp");
  const std::string xdg = dir_.file("xdg"), home = dir_.file("home");
  write_file(dir_.file("a-file"), "");
  const std::optional<std::string> unset;
  struct Case {
    const char *what;
    std::optional<std::string> peloini, temp, tmp, xdg, home;
    std::vector<std::string> made;  // what the save leaves, the profile last; none: nothing anywhere
  } cases[] = {
      {"PELOINI first", peloini, temp, tmp, xdg, home, {"peloini/Pelorin.ini"}},
      {"PELOINI with its trailing slash", peloini + "/", temp, tmp, xdg, home, {"peloini/Pelorin.ini"}},
      {"PELOINI empty means the current directory", "", temp, tmp, xdg, home, {"cwd/Pelorin.ini"}},
      {"then TEMP", unset, temp, tmp, xdg, home, {"temp/Pelorin.ini"}},
      {"then TMP", unset, unset, tmp, xdg, home, {"tmp/Pelorin.ini"}},
      {"TMP empty means the current directory", unset, unset, "", xdg, home, {"cwd/Pelorin.ini"}},
      {"none set: the settings directory, made", unset, unset, unset, xdg, home,
       {"xdg/pelorin", "xdg/pelorin/Pelorin.ini"}},
      {"XDG_CONFIG_HOME with its trailing slash", unset, unset, unset, xdg + "/", home,
       {"xdg/pelorin", "xdg/pelorin/Pelorin.ini"}},
      {"without XDG_CONFIG_HOME: ~/.config, made", unset, unset, unset, unset, home,
       {"home/.config", "home/.config/pelorin", "home/.config/pelorin/Pelorin.ini"}},
      {"an empty XDG_CONFIG_HOME counts as unset", unset, unset, unset, "", home,
       {"home/.config", "home/.config/pelorin", "home/.config/pelorin/Pelorin.ini"}},
      {"a relative XDG_CONFIG_HOME counts as unset", unset, unset, unset, "xdg", home,
       {"home/.config", "home/.config/pelorin", "home/.config/pelorin/Pelorin.ini"}},
      {"no settings directory without a base", unset, unset, unset, unset, unset, {"cwd/Pelorin.ini"}},
      {"no settings directory under a file", unset, unset, unset, dir_.file("a-file"), home, {"cwd/Pelorin.ini"}},
      {"no settings directory under a missing home", unset, unset, unset, unset, dir_.file("gone"),
       {"cwd/Pelorin.ini"}},
      {"a settings directory name too long", unset, unset, unset, padded_to(xdg, 240), home, {"cwd/Pelorin.ini"}},
      {"longest directory that fits the name", padded_to(peloini, 247), temp, tmp, xdg, home,
       {"peloini/Pelorin.ini"}},
      {"one character too long fails", padded_to(peloini, 248), temp, tmp, xdg, home, {}},
      {"too long for the directory buffer fails", padded_to(peloini, 400), temp, tmp, xdg, home, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> *values[] = {&c.peloini, &c.temp, &c.tmp, &c.xdg, &c.home};
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      if (*values[i])
        setenv(kVariables[i], (*values[i])->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
    create_window(11, 22, 333, 444);
    prof_save_siz_pos(&parms_);
    // The profile where expected and the directories made for it, nothing anywhere
    // else (not even a file under a cut name).
    std::vector<std::string> made = take_made_entries(dir_);
    EXPECT_EQ(made, c.made);
    // The directories made for it are the user's alone.
    for (const std::string &entry : c.made) {
      struct stat st;
      if (entry.ends_with("/Pelorin.ini") || stat(dir_.file(entry).c_str(), &st) != 0) continue;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << entry;
    }
  }
}

// Restoring reads the profile from the settings directory too.
TEST_F(ProfileGeometry, SettingsDirectoryKeepsTheGeometry) {
  setenv("XDG_CONFIG_HOME", dir_.file("xdg").c_str(), 1);
  create_window(40, 30, 640, 480);
  prof_save_siz_pos(&parms_);
  create_window(1, 2, 3, 4);
  prof_make_siz_pos(&parms_);
  EXPECT_EQ(frame_geometry(), (Geometry{40, 30, 640, 480}));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("xdg/pelorin/Pelorin.ini")));
}

TEST_F(ProfileGeometry, SavedGeometryIsRestoredOnTheNextWindow) {
  setenv("PELOINI", dir_.file("peloini").c_str(), 1);
  create_window(40, 30, 640, 480);
  prof_save_siz_pos(&parms_);
  EXPECT_EQ(read_file(profile_in("peloini")), "[Pelorin]\nXposition=40\nYposition=30\nXsize=640\nYsize=480\n");

  create_window(1, 2, 3, 4);
  prof_make_siz_pos(&parms_);
  EXPECT_EQ(frame_geometry(), (Geometry{40, 30, 640, 480}));
}

// The four values move the window together or not at all: 0, a negative value, a
// missing key or text with no number leave it where it was created.
TEST_F(ProfileGeometry, RestoreNeedsAllFourValuesGreaterThanZero) {
  setenv("PELOINI", dir_.file("peloini").c_str(), 1);
  struct Case {
    const char *content;
    bool moves;
  } cases[] = {
      {"[Pelorin]\nXposition=1\nYposition=1\nXsize=1\nYsize=1\n", true},
      {"[Pelorin]\nXposition=0\nYposition=30\nXsize=640\nYsize=480\n", false},
      {"[Pelorin]\nXposition=40\nYposition=0\nXsize=640\nYsize=480\n", false},
      {"[Pelorin]\nXposition=40\nYposition=30\nXsize=-640\nYsize=480\n", false},
      {"[Pelorin]\nXposition=40\nYposition=30\nXsize=640\n", false},
      {"[Pelorin]\nXposition=40\nYposition=30\nXsize=640\nYsize=tall\n", false},
      {"[Other]\nXposition=40\nYposition=30\nXsize=640\nYsize=480\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.content);
    write_file(profile_in("peloini"), c.content);
    create_window(5, 6, 7, 8);
    prof_make_siz_pos(&parms_);
    EXPECT_EQ(frame_geometry(), (c.moves ? Geometry{1, 1, 1, 1} : Geometry{5, 6, 7, 8}));
  }
}

// A saved place off the screen or a size beyond it (another monitor, a hostile
// profile) is brought onto the desktop's work area, 1024 x 768 on the headless core.
TEST_F(ProfileGeometry, RestoredWindowStaysOnTheWorkArea) {
  setenv("PELOINI", dir_.file("peloini").c_str(), 1);
  struct Case {
    const char *what;
    LONG x, y, cx, cy;
    Geometry restored;
  } cases[] = {
      {"on the screen", 40, 30, 640, 480, {40, 30, 640, 480}},
      {"off to the right", 5000, 30, 640, 480, {384, 30, 640, 480}},
      {"off the top", 40, 5000, 640, 480, {40, 288, 640, 480}},
      {"partly off", 900, 700, 640, 480, {384, 288, 640, 480}},
      {"wider than the screen", 40, 30, 2000, 480, {0, 30, 1024, 480}},
      {"as large as a LONG", 2147483647, 2147483647, 2147483647, 2147483647, {0, 0, 1024, 768}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_file(profile_in("peloini"), "[Pelorin]\nXposition=" + std::to_string(c.x) + "\nYposition=" +
                                          std::to_string(c.y) + "\nXsize=" + std::to_string(c.cx) +
                                          "\nYsize=" + std::to_string(c.cy) + "\n");
    create_window(5, 6, 7, 8);
    prof_make_siz_pos(&parms_);
    EXPECT_EQ(frame_geometry(), c.restored);
  }
}

TEST_F(ProfileGeometry, NegativePositionIsSavedAsIsAndNotRestored) {
  setenv("PELOINI", dir_.file("peloini").c_str(), 1);
  create_window(-25, 30, 640, 480);
  prof_save_siz_pos(&parms_);
  EXPECT_EQ(read_file(profile_in("peloini")), "[Pelorin]\nXposition=-25\nYposition=30\nXsize=640\nYsize=480\n");
  create_window(5, 6, 7, 8);
  prof_make_siz_pos(&parms_);
  EXPECT_EQ(frame_geometry(), (Geometry{5, 6, 7, 8}));
}

TEST_F(ProfileGeometry, SaveKeepsOtherApplicationsAndKeys) {
  setenv("PELOINI", dir_.file("peloini").c_str(), 1);
  write_file(profile_in("peloini"), "[Other]\nName=kept\n\n[Pelorin]\nTheme=dark\nXsize=1\n");
  create_window(40, 30, 640, 480);
  prof_save_siz_pos(&parms_);
  EXPECT_EQ(read_file(profile_in("peloini")),
            "[Other]\nName=kept\n\n[Pelorin]\nTheme=dark\nXsize=640\nXposition=40\nYposition=30\nYsize=480\n");
}

// The profile cannot be opened: the window stays as created and nothing is stored.
TEST_F(ProfileGeometry, UnusableProfileDirectoryChangesNothing) {
  write_file(dir_.file("a-file"), "");
  for (const std::string &dir : {dir_.file("missing"), dir_.file("a-file")}) {
    SCOPED_TRACE(dir);
    setenv("PELOINI", dir.c_str(), 1);
    create_window(5, 6, 7, 8);
    prof_make_siz_pos(&parms_);
    EXPECT_EQ(frame_geometry(), (Geometry{5, 6, 7, 8}));
    prof_save_siz_pos(&parms_);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Pelorin.ini"));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.file("cwd")), {}), 0);
}

// The frame can no longer be queried: the stored geometry stays as it was.
TEST_F(ProfileGeometry, FailedWindowQueryStoresNothing) {
  setenv("PELOINI", dir_.file("peloini").c_str(), 1);
  const std::string before = "[Pelorin]\nXposition=40\nYposition=30\nXsize=640\nYsize=480\n";
  write_file(profile_in("peloini"), before);
  create_window(5, 6, 7, 8);
  WinDestroyWindow(frame_);
  frame_ = 0;
  prof_save_siz_pos(&parms_);
  EXPECT_EQ(read_file(profile_in("peloini")), before);
}

}  // namespace

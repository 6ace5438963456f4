// The profile service: profile files kept as INI text, read whole when opened and
// written whole when closed, through a temporary file in the same directory that is
// flushed and renamed over the old one, so a failed or interrupted write leaves the
// old file as it was. A profile holds settings, not data: a file larger than
// kMaxProfileBytes is refused and left as it is, and applications and keys are found
// through indexes, so reading a file takes time in proportion to its size.
#include "pm/pmprf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pm/internal/core.h"

namespace {

constexpr size_t kMaxProfileBytes = 1 << 20;

// Lookup by std::string_view in maps keyed by std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;

struct Entry {
  std::string key;
  std::string value;
};

struct Application {
  std::string name;
  std::vector<Entry> entries;  // in file order
  NameIndex index;             // key -> position in entries
};

// The applications in file order, with an index by name.
struct Contents {
  std::vector<Application> apps;
  NameIndex index;  // name -> position in apps
};

struct Profile {
  std::string path;
  Contents contents;
  bool exists = false;            // the file was there when opened
  mode_t mode = 0;                // its permission bits, which the rewrite keeps
  bool changed = false;
};

std::mutex g_lock;  // guards g_profiles and every Profile in it
pm::HandleTable<Profile> g_profiles;
std::atomic<uint32_t> g_temp_number{0};

// ---- the text format -----------------------------------------------------------

Application *find_app(Contents &c, std::string_view name) {
  auto it = c.index.find(name);
  return it == c.index.end() ? nullptr : &c.apps[it->second];
}

Entry *find_entry(Application &app, std::string_view key) {
  auto it = app.index.find(key);
  return it == app.index.end() ? nullptr : &app.entries[it->second];
}

void set_value(Contents &c, std::string_view app_name, std::string_view key, std::string_view value) {
  Application *app = find_app(c, app_name);
  if (!app) {
    c.index.emplace(app_name, c.apps.size());
    app = &c.apps.emplace_back(Application{std::string(app_name), {}, {}});
  }
  if (Entry *e = find_entry(*app, key)) {
    e->value = value;
  } else {
    app->index.emplace(key, app->entries.size());
    app->entries.push_back({std::string(key), std::string(value)});
  }
}

// Removes a key, and its application when that is left empty. Deleting is rare: the
// positions behind it are renumbered.
void delete_value(Contents &c, Application &app, Entry &e) {
  app.entries.erase(app.entries.begin() + (&e - app.entries.data()));
  app.index.clear();
  for (size_t i = 0; i < app.entries.size(); ++i) app.index.emplace(app.entries[i].key, i);
  if (!app.entries.empty()) return;
  c.apps.erase(c.apps.begin() + (&app - c.apps.data()));
  c.index.clear();
  for (size_t i = 0; i < c.apps.size(); ++i) c.index.emplace(c.apps[i].name, i);
}

// "[application]" starts an application, "key=value" (split at the first '=') adds a
// key to it. Anything else, and keys before the first application, cannot be
// represented and is skipped. A repeated key keeps its last value.
Contents parse(std::string_view text) {
  Contents contents;
  std::string current;
  bool in_app = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      in_app = !current.empty();
      continue;
    }
    size_t eq = line.find('=');
    if (in_app && eq != std::string_view::npos && eq > 0)
      set_value(contents, current, line.substr(0, eq), line.substr(eq + 1));
  }
  return contents;
}

std::string serialize(const Contents &contents) {
  std::string text;
  for (const Application &a : contents.apps) {
    if (!text.empty()) text += '\n';
    text += '[' + a.name + "]\n";
    for (const Entry &e : a.entries) {
      text += e.key;
      text += '=';
      text += e.value;
      text += '\n';
    }
  }
  return text;
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// What the text format can hold and read back unchanged.
bool storable(std::string_view app, std::string_view key, const char *value) {
  return !app.empty() && !has_line_break(app) && !key.empty() && !has_line_break(key) &&
         key.find('=') == std::string_view::npos && key.front() != '[' &&
         (value == nullptr || !has_line_break(value));
}

// A leading decimal number after blanks, with an optional sign, saturated to the
// LONG range; 0 when the text does not start with one.
LONG leading_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) value = limit;
  }
  return static_cast<LONG>(negative ? -value : value);
}

// ---- the file ------------------------------------------------------------------

std::string directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads the whole file into p (a missing file is an empty profile). False when it is
// not a regular file, is larger than kMaxProfileBytes, cannot be read, or it or its
// directory cannot be written to.
bool load(Profile &p) {
  // Non-blocking, so that a FIFO in the file's place is refused instead of waited on.
  int fd = open(p.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  std::string text;
  if (fd >= 0) {
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMaxProfileBytes;
    char chunk[4096];
    ssize_t n = 0;
    while (ok && (n = read(fd, chunk, sizeof chunk)) != 0) {
      if (n > 0)
        text.append(chunk, static_cast<size_t>(n));
      else if (errno != EINTR)
        ok = false;
      if (text.size() > kMaxProfileBytes) ok = false;  // grew while being read
    }
    close(fd);
    if (!ok) return false;
    p.exists = true;
    p.mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return false;
  }
  // Effective ids, as the write on close will use them; a missing directory fails here.
  if (faccessat(AT_FDCWD, directory_of(p.path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  if (p.exists && faccessat(AT_FDCWD, p.path.c_str(), W_OK, AT_EACCESS) != 0) return false;
  p.contents = parse(text);
  return true;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes the whole profile to a new file beside the old one, flushes it and renames
// it into place. On failure the temporary file is removed and the old file untouched.
bool store(const Profile &p) {
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = p.path + ".tmp" + std::to_string(getpid()) + '-' + std::to_string(g_temp_number++);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = write_all(fd, serialize(p.contents)) && (!p.exists || fchmod(fd, p.mode) == 0) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temp.c_str(), p.path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // Flush the directory too, so that the rename itself survives a power cut.
  int dir = open(directory_of(p.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

// The profile of a handle; the caller holds g_lock. Sets the last error when stale.
Profile *profile_from_handle(HINI hini) {
  Profile *p = g_profiles.get(hini);
  if (!p) pm::set_last_error(PMERR_INVALID_HINI);
  return p;
}

}  // namespace

extern "C" {

HINI PrfOpenProfile(HAB, PCSZ pszFileName) {
  if (pszFileName == nullptr || *pszFileName == '\0') {
    pm::set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  auto p = std::make_unique<Profile>();
  p->path = pszFileName;
  if (!load(*p)) {
    pm::set_last_error(PMERR_INI_FILE);
    return 0;
  }
  p->changed = !p->exists;  // a new file is created on close
  std::lock_guard<std::mutex> hold(g_lock);
  HINI hini = g_profiles.add(p.get());
  if (hini == 0) {
    pm::set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  p.release();  // owned by the table until closed
  return hini;
}

BOOL PrfCloseProfile(HINI hini) {
  std::unique_ptr<Profile> p;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    p.reset(profile_from_handle(hini));
    if (!p) return FALSE;
    g_profiles.remove(hini);
  }
  if (p->changed && !store(*p)) {
    pm::set_last_error(PMERR_INI_FILE);
    return FALSE;
  }
  return TRUE;
}

LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
  std::lock_guard<std::mutex> hold(g_lock);
  Profile *p = profile_from_handle(hini);
  if (!p) return sDefault;
  if (pszApp == nullptr || pszKey == nullptr) {
    pm::set_last_error(PMERR_INVALID_PARAMETER);
    return sDefault;
  }
  Application *app = find_app(p->contents, pszApp);
  Entry *e = app ? find_entry(*app, pszKey) : nullptr;
  return e ? leading_number(e->value) : sDefault;
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
  std::lock_guard<std::mutex> hold(g_lock);
  Profile *p = profile_from_handle(hini);
  if (!p) return FALSE;
  if (pszApp == nullptr || pszKey == nullptr || !storable(pszApp, pszKey, pszData)) {
    pm::set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  Application *app = find_app(p->contents, pszApp);
  Entry *e = app ? find_entry(*app, pszKey) : nullptr;
  if (pszData != nullptr) {
    if (e && e->value == pszData) return TRUE;
    set_value(p->contents, pszApp, pszKey, pszData);
  } else {
    if (!e) return TRUE;
    delete_value(p->contents, *app, *e);
  }
  p->changed = true;
  return TRUE;
}

}  // extern "C"

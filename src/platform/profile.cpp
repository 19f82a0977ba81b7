// INI-style files read and written with the rules the stored templates and OEM
// files were made with. A template is read and written one key at a time
// (some 500 calls), so the parsed file is kept in memory and checked against
// the file on disk before every use; a write rebuilds the bytes around the one
// changed line and replaces the file atomically, or, inside a batch, changes
// the pending content that the batch's commit writes once.
#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/reset.h"

namespace plat {
namespace {

std::string lowerAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// ---------------------------------------------------------------- parsing

struct Line {
    size_t start = 0;      // first byte of the line
    size_t contentEnd = 0; // first byte of its line break (or end of file)
    size_t end = 0;        // first byte after its line break
};

struct Key {
    size_t line = 0;
    size_t keyStart = 0, keyEnd = 0;     // the name as written, blanks excluded
    size_t valueStart = 0, valueEnd = 0; // the value, blanks excluded
};

struct Section {
    size_t headerLine = 0;
    size_t lastContentLine = 0; // last non-blank line (the header when empty)
    std::vector<Key> keys;
    std::unordered_map<std::string, size_t> keyIndex; // lower-case name -> first key
};

struct Parsed {
    std::string bytes;
    std::vector<Line> lines;
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> sectionIndex; // lower-case name -> first section
};

std::shared_ptr<Parsed> parse(std::string bytes) {
    auto p = std::make_shared<Parsed>();
    p->bytes = std::move(bytes);
    const std::string& b = p->bytes;

    for (size_t i = 0; i < b.size();) {
        Line ln;
        ln.start = i;
        while (i < b.size() && b[i] != '\r' && b[i] != '\n') ++i;
        ln.contentEnd = i;
        if (i < b.size()) {
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') i += 2;
            else ++i;
        }
        ln.end = i;
        p->lines.push_back(ln);
    }

    Section* current = nullptr;
    for (size_t li = 0; li < p->lines.size(); ++li) {
        const Line& ln = p->lines[li];
        size_t s = ln.start;
        // A byte-order mark written by some editors must not hide the first section.
        if (li == 0 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) s = std::min<size_t>(3, ln.contentEnd);
        while (s < ln.contentEnd && isBlank(b[s])) ++s;
        size_t e = ln.contentEnd;
        while (e > s && isBlank(b[e - 1])) --e;
        if (s == e) continue; // blank line

        if (b[s] == '[') {
            size_t close = b.find(']', s + 1);
            size_t ne = (close == std::string::npos || close > e) ? e : close;
            size_t ns = s + 1;
            while (ns < ne && isBlank(b[ns])) ++ns;
            while (ne > ns && isBlank(b[ne - 1])) --ne;
            p->sections.emplace_back();
            current = &p->sections.back();
            current->headerLine = li;
            current->lastContentLine = li;
            p->sectionIndex.emplace(lowerAscii(b.substr(ns, ne - ns)), p->sections.size() - 1);
            continue;
        }
        if (!current) continue; // lines before the first section belong to none
        current->lastContentLine = li;
        if (b[s] == ';') continue; // comment

        Key k;
        k.line = li;
        k.keyStart = s;
        size_t eq = b.find('=', s);
        if (eq == std::string::npos || eq >= e) {
            k.keyEnd = e;
            k.valueStart = k.valueEnd = e;
        } else {
            k.keyEnd = eq;
            while (k.keyEnd > s && isBlank(b[k.keyEnd - 1])) --k.keyEnd;
            k.valueStart = eq + 1;
            while (k.valueStart < e && isBlank(b[k.valueStart])) ++k.valueStart;
            k.valueEnd = e;
        }
        if (k.keyEnd == k.keyStart) continue; // "=value" names no key
        current->keys.push_back(k);
        current->keyIndex.emplace(lowerAscii(b.substr(k.keyStart, k.keyEnd - k.keyStart)), current->keys.size() - 1);
    }
    return p;
}

const Section* findSection(const Parsed& p, const std::string& section) {
    auto it = p.sectionIndex.find(lowerAscii(section));
    return it == p.sectionIndex.end() ? nullptr : &p.sections[it->second];
}

const Key* findKey(const Section& s, const std::string& key) {
    auto it = s.keyIndex.find(lowerAscii(key));
    return it == s.keyIndex.end() ? nullptr : &s.keys[it->second];
}

// ---------------------------------------------------------------- the cache

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

int64_t ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileStamp stampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

int64_t wallNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return ns(t);
}

// File times are coarse (a clock tick, up to seconds on some file systems): a
// change made in the same tick as our read leaves the stamp unchanged. Until a
// file's time is safely older than our read, its bytes are compared again.
constexpr int64_t kRacyNs = 2'000'000'000;

struct CacheEntry {
    std::shared_ptr<Parsed> parsed;
    FileStamp stamp;
    int64_t loadedAtNs = 0;
    bool racy() const { return stamp.mtimeNs + kRacyNs >= loadedAtNs; }
};

std::mutex gMutex;
std::unordered_map<std::string, CacheEntry> gCache;
constexpr size_t kMaxCachedFiles = 64;

const bool gResetRegistered = registerStateReset([] {
    std::lock_guard<std::mutex> lock(gMutex);
    gCache.clear();
});

enum class Load { Ok, Missing, Failed };

bool readAll(int fd, std::string& out, std::string* reason) {
    out.clear();
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (reason) *reason = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

// The parsed file, fresh from disk or from the cache when the file is unchanged.
// Call with gMutex held.
Load loadLocked(const std::string& path, std::shared_ptr<Parsed>& out, std::string* reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        gCache.erase(path);
        if (errno == ENOENT || errno == ENOTDIR) return Load::Missing;
        if (reason) *reason = std::strerror(errno);
        return Load::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        if (reason) *reason = "it is a folder";
        return Load::Failed;
    }
    auto it = gCache.find(path);
    if (it != gCache.end() && it->second.stamp == stampOf(st) && !it->second.racy()) {
        out = it->second.parsed;
        return Load::Ok;
    }

    const int64_t readAt = wallNs();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            gCache.erase(path);
            return Load::Missing;
        }
        if (reason) *reason = std::strerror(errno);
        return Load::Failed;
    }
    struct stat fst {};
    std::string bytes;
    bool ok = ::fstat(fd, &fst) == 0 && readAll(fd, bytes, reason);
    ::close(fd);
    if (!ok) {
        gCache.erase(path);
        return Load::Failed;
    }

    if (it != gCache.end() && it->second.parsed->bytes == bytes) {
        it->second.stamp = stampOf(fst);
        it->second.loadedAtNs = readAt;
        out = it->second.parsed;
        return Load::Ok;
    }
    if (gCache.size() >= kMaxCachedFiles) gCache.clear();
    CacheEntry e;
    e.parsed = parse(std::move(bytes));
    e.stamp = stampOf(fst);
    e.loadedAtNs = readAt;
    out = e.parsed;
    gCache[path] = std::move(e);
    return Load::Ok;
}

// ---------------------------------------------------------------- writing

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool holdsLineBreakOrNul(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// The file's bytes with section/key set to value.
std::string withValue(const Parsed* p, const std::string& section, const std::string& key, const std::string& value) {
    static const std::string kEol = "\r\n";
    std::string bytes = p ? p->bytes : std::string();
    const Section* s = p ? findSection(*p, section) : nullptr;
    if (!s) {
        if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += kEol;
        return bytes + "[" + section + "]" + kEol + key + "=" + value + kEol;
    }
    if (const Key* k = findKey(*s, key)) {
        // Keep the name as the file spells it, and the line's own break.
        const Line& ln = p->lines[k->line];
        std::string name = bytes.substr(k->keyStart, k->keyEnd - k->keyStart);
        return bytes.substr(0, k->keyStart) + name + "=" + value + bytes.substr(ln.contentEnd);
    }
    const Line& last = p->lines[s->lastContentLine];
    if (last.end > last.contentEnd) return bytes.substr(0, last.end) + key + "=" + value + kEol + bytes.substr(last.end);
    return bytes.substr(0, last.end) + kEol + key + "=" + value + bytes.substr(last.end);
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Every flush of written data to the disk goes through here. The fuzz build,
// whose files live in memory for the length of one run, skips it: there it
// only costs time.
bool syncToDisk(int fd) {
#ifdef FLOWSETUP_FUZZ_NO_FSYNC
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

mode_t currentUmask() {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// Write permission by the mode bits as well as for this user, so that a
// read-only file stays read-only for an administrator too.
bool writable(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Why a write of section/key/value is refused whatever the file holds, or "".
std::string refusal(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) {
    if (holdsLineBreakOrNul(section) || holdsLineBreakOrNul(key) || holdsLineBreakOrNul(value))
        return "a line break or NUL character cannot be stored in it.";
    if (section.empty() || section.find(']') != std::string::npos)
        return "\"" + section + "\" is not a usable section name.";
    if (key.empty() || key.find('=') != std::string::npos || key[0] == '[' || key[0] == ';')
        return "\"" + key + "\" is not a usable key name.";
    if (file.empty()) return "no file name given.";
    return {};
}

// Writes go through a link to the file it names, so the link stays a link.
std::string resolvedPath(const std::string& file) {
    struct stat lst {};
    if (::lstat(file.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(file.c_str(), nullptr)) {
            std::string path = real;
            std::free(real);
            return path;
        }
    }
    return file;
}

// The file a write replaces, as it is now.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
};

// Whether the file can be written now: "" or the reason. Call with gMutex held.
std::string checkTarget(const std::string& path, Target& t) {
    t.path = path;
    t.exists = ::stat(path.c_str(), &t.st) == 0;
    if (!t.exists && errno != ENOENT) return std::strerror(errno);
    if (t.exists && !S_ISREG(t.st.st_mode)) return "it is not a regular file.";
    if (t.exists && !writable(path, t.st)) return "the file is read-only.";

    const std::string folder = folderOf(path);
    struct stat dst {};
    if (::stat(folder.c_str(), &dst) != 0)
        return "the folder \"" + folder + "\" cannot be reached: " + std::strerror(errno) + ".";
    if (!writable(folder, dst)) return "the folder \"" + folder + "\" is read-only.";
    return {};
}

// The target's present content (null when there is no file): "" or the
// reason it cannot be read. Call with gMutex held.
std::string currentContent(Target& t, std::shared_ptr<Parsed>& out) {
    out.reset();
    if (!t.exists) return {};
    std::string why;
    Load l = loadLocked(t.path, out, &why);
    if (l == Load::Failed) return "the file cannot be read: " + why + ".";
    if (l == Load::Missing) t.exists = false;
    return {};
}

// Puts content in the target's place: written beside it, flushed to the disk,
// given the old file's mode and owner, then renamed over it. "" or the reason;
// on failure the old file is as it was. Call with gMutex held.
std::string replaceFile(const Target& t, std::shared_ptr<Parsed> content, const std::string& file) {
    const std::string& path = t.path;
    const std::string folder = folderOf(path);
    std::string tmpl = folder + "/." + baseOf(path) + ".XXXXXX";
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno)) + ".";
    const std::string tmp(tmpName.data());
    auto abandon = [&] {
        std::string reason = std::string(std::strerror(errno)) + ".";
        ::close(fd);
        ::unlink(tmp.c_str());
        return reason;
    };

    const mode_t mode = t.exists ? (t.st.st_mode & 07777) : (0666 & ~currentUmask());
    if (!writeAll(fd, content->bytes)) return abandon();
    if (::fchmod(fd, mode) != 0) return abandon();
    if (t.exists) (void)!::fchown(fd, t.st.st_uid, t.st.st_gid); // keeps the owner when we may
    if (!syncToDisk(fd)) return abandon();
    if (::close(fd) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return reason + ".";
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return reason + ".";
    }
    // The rename itself reaches the disk only with its folder.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)syncToDisk(dfd);
        ::close(dfd);
    }

    // What we just wrote is the file now; keep it without reading it back.
    if (gCache.size() >= kMaxCachedFiles) gCache.clear();
    CacheEntry e;
    e.parsed = std::move(content);
    struct stat nst {};
    e.loadedAtNs = wallNs();
    if (::stat(path.c_str(), &nst) == 0) e.stamp = stampOf(nst);
    gCache[path] = std::move(e);
    if (path != file) gCache.erase(file);
    return {};
}

std::string cannotWrite(const std::string& file, const std::string& reason) {
    return "Cannot write \"" + file + "\": " + reason;
}

} // namespace

// One open write batch (see ProfileBatch).
struct BatchState {
    std::string path;                // the file, links followed
    std::string failure;             // why the file cannot be written, found at opening
    std::shared_ptr<Parsed> content; // the pending file; null while there is none
    bool changed = false;            // some write changed the content
    bool registered = false;         // writes to the path come here
    bool refused = false;            // another batch had the file
};

namespace {

std::unordered_map<std::string, BatchState*> gBatches; // path -> its open batch

// The open batch of a path. Call with gMutex held.
BatchState* batchOf(const std::string& path) {
    if (gBatches.empty()) return nullptr;
    auto it = gBatches.find(path);
    return it == gBatches.end() ? nullptr : it->second;
}

void closeBatch(BatchState& b) {
    if (b.registered && batchOf(b.path) == &b) gBatches.erase(b.path);
    b.registered = false;
}

// The value of section/key, quotes removed; false when the file, section or key is missing.
bool lookup(const std::string& section, const std::string& key, const std::string& file, std::string& value) {
    std::shared_ptr<Parsed> p;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        const BatchState* batch = gBatches.empty() ? nullptr : batchOf(resolvedPath(file));
        if (batch && batch->failure.empty()) {
            if (!batch->content) return false;
            p = batch->content;
        } else if (loadLocked(file, p, nullptr) != Load::Ok) {
            return false;
        }
    }
    const Section* s = findSection(*p, section);
    if (!s) return false;
    const Key* k = findKey(*s, key);
    if (!k) return false;
    size_t a = k->valueStart, b = k->valueEnd;
    const std::string& bytes = p->bytes;
    if (b - a >= 2 && (bytes[a] == '"' || bytes[a] == '\'') && bytes[b - 1] == bytes[a]) ++a, --b;
    value.assign(bytes, a, b - a);
    return true;
}

} // namespace

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& defaultValue, std::size_t bufSize,
                                     const std::string& file) {
    if (bufSize == 0) return {};
    std::string value;
    if (!lookup(section, key, file, value)) {
        size_t e = defaultValue.find_last_not_of(' ');
        value = (e == std::string::npos) ? std::string() : defaultValue.substr(0, e + 1);
    }
    if (value.size() > bufSize - 1) value.resize(bufSize - 1);
    return value;
}

std::string GetPrivateProfileStringPadded(const std::string& section, const std::string& key,
                                          const std::string& defaultValue, std::size_t bufSize,
                                          const std::string& file) {
    if (bufSize == 0) return {};
    std::string value = GetPrivateProfileStringA(section, key, defaultValue, bufSize, file);
    value.push_back('\0');
    value.append(bufSize - value.size(), ' ');
    return value;
}

int GetPrivateProfileIntA(const std::string& section, const std::string& key, int defaultValue,
                          const std::string& file) {
    std::string value;
    if (!lookup(section, key, file, value)) return defaultValue;
    size_t i = 0;
    while (i < value.size() && isBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    long long v = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        v = v * 10 + (value[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                const std::string& value, const std::string& file,
                                std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = cannotWrite(file, reason);
        return false;
    };
    std::string why = refusal(section, key, value, file);
    if (!why.empty()) return fail(why);
    const std::string path = resolvedPath(file);

    std::lock_guard<std::mutex> lock(gMutex);
    if (BatchState* b = batchOf(path)) {
        if (!b->failure.empty()) return fail(b->failure);
        std::string bytes = withValue(b->content.get(), section, key, value);
        if (!b->content || bytes != b->content->bytes) {
            b->content = parse(std::move(bytes));
            b->changed = true;
        }
        if (error) error->clear();
        return true;
    }

    Target t;
    if (why = checkTarget(path, t); !why.empty()) return fail(why);
    std::shared_ptr<Parsed> old;
    if (why = currentContent(t, old); !why.empty()) return fail(why);
    std::string bytes = withValue(old.get(), section, key, value);
    if (!old || bytes != old->bytes) { // else nothing changes on disk
        if (why = replaceFile(t, parse(std::move(bytes)), file); !why.empty()) return fail(why);
    }
    if (error) error->clear();
    return true;
}

ProfileBatch::ProfileBatch(const std::string& file) : file_(file), state_(std::make_unique<BatchState>()) {
    BatchState& b = *state_;
    if (file.empty()) {
        b.failure = "no file name given.";
        return;
    }
    b.path = resolvedPath(file);
    std::lock_guard<std::mutex> lock(gMutex);
    if (batchOf(b.path)) {
        b.refused = true;
        return;
    }
    Target t;
    b.failure = checkTarget(b.path, t);
    if (b.failure.empty()) b.failure = currentContent(t, b.content);
    gBatches[b.path] = &b;
    b.registered = true;
}

ProfileBatch::~ProfileBatch() {
    std::lock_guard<std::mutex> lock(gMutex);
    closeBatch(*state_);
}

bool ProfileBatch::commit(std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = cannotWrite(file_, reason);
        return false;
    };
    BatchState& b = *state_;
    std::lock_guard<std::mutex> lock(gMutex);
    if (b.refused) return fail("another write to this file is already under way.");
    const bool wasOpen = b.registered;
    closeBatch(b);
    if (!b.failure.empty()) return fail(b.failure);
    if (wasOpen && b.changed) {
        // The file or its folder may have changed since the batch opened.
        Target t;
        std::string why = checkTarget(b.path, t);
        if (why.empty()) why = replaceFile(t, b.content, file_);
        if (!why.empty()) return fail(why);
    }
    if (error) error->clear();
    return true;
}
std::string findFileNoCase(const std::string& folder, const std::string& name) {
    std::string path = folder.empty() ? std::string() : folder;
    size_t pos = 0;
    while (pos <= name.size()) {
        size_t slash = name.find('/', pos);
        std::string part = name.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = (slash == std::string::npos) ? name.size() + 1 : slash + 1;
        if (part.empty()) continue;
        std::string base = path.empty() ? std::string() : (path.back() == '/' ? path : path + "/");
        std::string exact = base + part;
        struct stat st {};
        if (::stat(exact.c_str(), &st) == 0) {
            path = exact;
            continue;
        }
        std::string wanted = lowerAscii(part);
        std::string best;
        if (DIR* d = ::opendir(path.empty() ? "." : path.c_str())) {
            while (dirent* ent = ::readdir(d)) {
                std::string n = ent->d_name;
                // Several spellings: take the same one every time.
                if (lowerAscii(n) == wanted && (best.empty() || n < best)) best = n;
            }
            ::closedir(d);
        }
        path = base + (best.empty() ? part : best);
    }
    return path;
}

std::string nativeRelative(const std::string& stored) {
    std::string out = stored;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace plat

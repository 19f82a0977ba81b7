// INI-style files read and written with the rules the stored templates and OEM
// files were made with. A template is read and written one key at a time
// (some 500 calls), so the parsed file is kept in memory and checked against
// the file on disk before every use (or once, for a run of reads held by a
// ProfileReadScope); a write edits the parsed lines and replaces the file
// atomically, or, inside a batch, edits the pending lines that the batch's
// commit turns into the file once.
#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reset.h"
#include "platform/text.h"

namespace plat {
namespace {

std::string lowerAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Section and key names are looked up some thousand times per template: these
// match them without regard to case and without a lower-case copy per lookup.
// Eight bytes at a time, with ASCII capitals made small by bit arithmetic.
uint64_t lowerWord(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    const uint64_t seven = w & ~high;                   // each byte's low seven bits
    const uint64_t atLeastA = seven + (0x80 - 'A') * ones; // high bit: >= 'A'
    const uint64_t aboveZ = seven + (0x7f - 'Z') * ones;   // high bit: > 'Z'
    const uint64_t capital = atLeastA & ~aboveZ & ~w & high;
    return w | (capital >> 2);                          // 0x80 >> 2 is the case bit
}

// The bytes of s from i (at most eight), as one word, missing bytes zero.
uint64_t wordAt(std::string_view s, size_t i) {
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
    return w;
}

struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        for (size_t i = 0; i < s.size(); i += 8) {
            h = (h ^ lowerWord(wordAt(s, i))) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return static_cast<size_t>(h);
    }
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        if (a == b) return true; // the usual case: spelled the same
        for (size_t i = 0; i < a.size(); i += 8)
            if (lowerWord(wordAt(a, i)) != lowerWord(wordAt(b, i))) return false;
        return true;
    }
};
using NameIndex = std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual>;

// A section or key name as a caller passes it: blanks around it do not count.
// `store` holds the trimmed copy when one is needed.
const std::string& trimmedName(const std::string& s, std::string& store) {
    if (s.empty() || (!isBlank(s.front()) && !isBlank(s.back()))) return s;
    size_t a = 0, b = s.size();
    while (a < b && isBlank(s[a])) ++a;
    while (b > a && isBlank(s[b - 1])) --b;
    store = s.substr(a, b - a);
    return store;
}

// ---------------------------------------------------------------- parsing
//
// The file is kept as its lines, grouped by section, each line with its own
// line break, so a write edits one line (or inserts one) and the file's bytes
// are built only when it is written.

struct Line {
    std::string text; // without its line break
    std::string eol;  // "\r\n", "\n", "\r", or "" for a last line without one
};

struct Section {
    std::vector<Line> lines;    // a real section's first line is its header
    size_t lastContentLine = 0; // last non-blank line (the header when empty)
    NameIndex keyIndex; // name -> first key's line
};

// Sections are shared between copies of a file (the cached one and a write's
// or a batch's own): a write copies only the section it changes.
struct Doc {
    std::vector<std::shared_ptr<Section>> sections; // [0]: the lines before the first header
    NameIndex sectionIndex; // name -> first section
    size_t bytes = 0; // size of the whole file
};

constexpr const char* kBom = "\xEF\xBB\xBF";

// The line without its blanks at both ends: [s, e). A byte-order mark written by
// some editors must not hide the first section.
void contentRange(const std::string& t, bool firstLine, size_t& s, size_t& e) {
    s = (firstLine && t.compare(0, 3, kBom) == 0) ? 3 : 0;
    e = t.size();
    while (s < e && isBlank(t[s])) ++s;
    while (e > s && isBlank(t[e - 1])) --e;
}

// A header runs from its '[' to its last ']'; a line without a closing ']' is none.
bool headerName(const std::string& t, size_t s, size_t e, std::string& name) {
    if (s == e || t[s] != '[') return false;
    size_t close = t.rfind(']', e - 1);
    if (close == std::string::npos || close <= s) return false;
    size_t ns = s + 1, ne = close;
    while (ns < ne && isBlank(t[ns])) ++ns;
    while (ne > ns && isBlank(t[ne - 1])) --ne;
    name = t.substr(ns, ne - ns);
    return true;
}

// The key of a line inside a section: a name, then '='. Comments, and lines
// without '=', are no keys.
struct KeyParts {
    size_t keyStart = 0, keyEnd = 0;     // the name as written, blanks excluded
    size_t valueStart = 0, valueEnd = 0; // the value, blanks excluded
};

bool keyParts(const std::string& t, size_t s, size_t e, KeyParts& k) {
    if (s == e || t[s] == ';') return false;
    size_t eq = t.find('=', s);
    if (eq == std::string::npos || eq >= e) return false;
    k.keyStart = s;
    k.keyEnd = eq;
    while (k.keyEnd > s && isBlank(t[k.keyEnd - 1])) --k.keyEnd;
    if (k.keyEnd == k.keyStart) return false; // "=value" names no key
    k.valueStart = eq + 1;
    while (k.valueStart < e && isBlank(t[k.valueStart])) ++k.valueStart;
    k.valueEnd = e;
    return true;
}

void addSection(Doc& d, const std::string& name) {
    d.sections.push_back(std::make_shared<Section>());
    d.sectionIndex.emplace(name, d.sections.size() - 1);
}

std::shared_ptr<Doc> parse(const std::string& b) {
    auto d = std::make_shared<Doc>();
    d->bytes = b.size();
    d->sections.push_back(std::make_shared<Section>()); // lines before the first section belong to none
    bool first = true;
    for (size_t i = 0; i < b.size();) {
        Line ln;
        size_t start = i;
        while (i < b.size() && b[i] != '\r' && b[i] != '\n') ++i;
        ln.text.assign(b, start, i - start);
        size_t eolStart = i;
        if (i < b.size()) {
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') i += 2;
            else ++i;
        }
        ln.eol.assign(b, eolStart, i - eolStart);

        size_t s, e;
        contentRange(ln.text, first, s, e);
        first = false;
        std::string name;
        if (headerName(ln.text, s, e, name)) {
            addSection(*d, name);
            d->sections.back()->lines.push_back(std::move(ln));
            continue;
        }
        Section& sec = *d->sections.back();
        sec.lines.push_back(std::move(ln));
        if (s == e) continue; // blank line
        const size_t li = sec.lines.size() - 1;
        if (d->sections.size() == 1) continue;
        sec.lastContentLine = li;
        KeyParts k;
        const std::string& t = sec.lines[li].text;
        if (keyParts(t, s, e, k)) sec.keyIndex.emplace(t.substr(k.keyStart, k.keyEnd - k.keyStart), li);
    }
    return d;
}

std::string serialize(const Doc& d) {
    std::string out;
    out.reserve(d.bytes);
    for (const auto& s : d.sections)
        for (const Line& l : s->lines) {
            out += l.text;
            out += l.eol;
        }
    return out;
}

const Section* findSection(const Doc& d, const std::string& section) {
    auto it = d.sectionIndex.find(section);
    return it == d.sectionIndex.end() ? nullptr : d.sections[it->second].get();
}

// The value of section/key in the file, quotes removed; false when missing.
bool valueIn(const Doc& d, const std::string& section, const std::string& key, std::string& value) {
    const Section* s = findSection(d, section);
    if (!s) return false;
    auto it = s->keyIndex.find(key);
    if (it == s->keyIndex.end()) return false;
    const std::string& t = s->lines[it->second].text;
    size_t cs, ce;
    contentRange(t, false, cs, ce);
    KeyParts k;
    if (!keyParts(t, cs, ce, k)) return false;
    size_t a = k.valueStart, b = k.valueEnd;
    if (b - a >= 2 && (t[a] == '"' || t[a] == '\'') && t[b - 1] == t[a]) ++a, --b;
    value.assign(t, a, b - a);
    return true;
}

// The section at index i, this file's own to change.
Section& ownSection(Doc& d, size_t i) {
    if (d.sections[i].use_count() > 1) d.sections[i] = std::make_shared<Section>(*d.sections[i]);
    return *d.sections[i];
}

// The new text of the key's line when setting it to value changes it; false
// when the key is there with that value already.
bool keyLineChanges(const Section& sec, size_t line, const std::string& value, std::string* text) {
    const Line& ln = sec.lines[line];
    size_t cs, ce;
    contentRange(ln.text, false, cs, ce);
    KeyParts k;
    keyParts(ln.text, cs, ce, k);
    // Keep the name as the file spells it, and the line's own break.
    std::string t = ln.text.substr(0, k.keyEnd) + "=" + value;
    if (t == ln.text) return false;
    if (text) *text = std::move(t);
    return true;
}

// Whether setting section/key to value would change the file.
bool changes(const Doc& d, const std::string& section, const std::string& key, const std::string& value) {
    const Section* s = findSection(d, section);
    if (!s) return true;
    auto it = s->keyIndex.find(key);
    return it == s->keyIndex.end() || keyLineChanges(*s, it->second, value, nullptr);
}

// Sets section/key to value in the file; returns whether a byte changed.
bool setValue(Doc& d, const std::string& section, const std::string& key, const std::string& value) {
    static const std::string kEol = "\r\n";
    const std::string line = key + "=" + value;
    auto sit = d.sectionIndex.find(section);
    if (sit == d.sectionIndex.end()) {
        // The file's last line gets a line break first.
        for (size_t i = d.sections.size(); i-- > 0;) {
            if (d.sections[i]->lines.empty()) continue;
            if (d.sections[i]->lines.back().eol.empty()) {
                Line& last = ownSection(d, i).lines.back();
                last.eol = kEol;
                d.bytes += kEol.size();
            }
            break;
        }
        addSection(d, section);
        Section& sec = *d.sections.back();
        sec.lines.push_back({"[" + section + "]", kEol});
        sec.lines.push_back({line, kEol});
        sec.lastContentLine = 1;
        sec.keyIndex.emplace(key, 1);
        d.bytes += section.size() + 2 + line.size() + 2 * kEol.size();
        return true;
    }
    auto kit = d.sections[sit->second]->keyIndex.find(key);
    if (kit != d.sections[sit->second]->keyIndex.end()) {
        std::string text;
        if (!keyLineChanges(*d.sections[sit->second], kit->second, value, &text)) return false;
        Line& ln = ownSection(d, sit->second).lines[kit->second];
        d.bytes = d.bytes - ln.text.size() + text.size();
        ln.text = std::move(text);
        return true;
    }
    // A new key goes after the section's last key (or other content), before its blank lines.
    Section& sec = ownSection(d, sit->second);
    Line& last = sec.lines[sec.lastContentLine];
    const size_t at = sec.lastContentLine + 1;
    Line added{line, kEol};
    if (last.eol.empty()) { // the file's last line, without a break
        last.eol = kEol;
        added.eol.clear();
    }
    sec.lines.insert(sec.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    sec.lastContentLine = at;
    sec.keyIndex.emplace(key, at);
    d.bytes += line.size() + kEol.size();
    return true;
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
// file's time is safely older than our read, the stamp alone proves nothing:
// the kernel's word that nobody changed the file does (see FileWatch), and
// without it the bytes are compared again.
constexpr int64_t kRacyNs = 2'000'000'000;

// A kernel watch on the file a cache entry was read from. A file saved or
// copied a moment ago is read some 500 times, one key at a time; comparing its
// bytes at every read cost five times the read of an older file. The watch is
// placed on the opened file before its bytes are read, so any later write,
// truncation, change of times, rename or removal of that file queues an event
// that the next read sees. Only on file systems whose every change passes
// through this machine's kernel: a network share changed by another computer
// raises no event here, so its files keep the byte comparison.
class FileWatch {
public:
    FileWatch() = default;
    FileWatch(FileWatch&& o) noexcept : wd_(std::exchange(o.wd_, -1)), clean_(o.clean_) {}
    FileWatch& operator=(FileWatch&& o) noexcept {
        if (this != &o) {
            release();
            wd_ = std::exchange(o.wd_, -1);
            clean_ = o.clean_;
        }
        return *this;
    }
    ~FileWatch() { release(); }

    // A watch on the open file, or none when this file or system cannot give one.
    static FileWatch on(int fd);
    // No change reported since the watch was placed. Call with gMutex held.
    bool holds();

private:
    static int queue(); // the inotify descriptor, -1 when there is none
    static void drain();
    void release();

    int wd_ = -1;
    bool clean_ = false;
};

struct CacheEntry {
    std::shared_ptr<const Doc> doc;
    std::string bytes; // what the file held when doc was made from it
    FileStamp stamp;
    int64_t loadedAtNs = 0;
    FileWatch watch;
    bool racy() const { return stamp.mtimeNs + kRacyNs >= loadedAtNs; }
};

// Two names of one file (links, other spellings) share the kernel's watch:
// it goes only with the last entry that uses it. Declared before the cache,
// whose entries release their watches when it is destroyed at exit.
std::unordered_map<int, int> gWatchUsers;
std::mutex gMutex;
std::unordered_map<std::string, CacheEntry> gCache;

int FileWatch::queue() {
    static const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return fd;
}

FileWatch FileWatch::on(int fd) {
    FileWatch w;
    struct statfs fs {};
    if (queue() < 0 || ::fstatfs(fd, &fs) != 0) return w;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x4d44:     // FAT (USB sticks)
    case 0x2011BAB0: // exFAT
        break;
    default:
        return w; // network, FUSE, overlay and the rest: compare bytes
    }
    // Through the descriptor, so the watch is on the very file that is read
    // even if its name is replaced meanwhile. Writes through a shared memory
    // map raise no event; like the stamp, this trusts files written by write().
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int wd = ::inotify_add_watch(queue(), self.c_str(),
                                       IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF);
    if (wd < 0) return w;
    ++gWatchUsers[wd];
    w.wd_ = wd;
    w.clean_ = true;
    return w;
}

void FileWatch::release() {
    if (wd_ < 0) return;
    auto it = gWatchUsers.find(wd_);
    if (it != gWatchUsers.end() && --it->second > 0) return;
    if (it != gWatchUsers.end()) gWatchUsers.erase(it);
    ::inotify_rm_watch(queue(), wd_);
    wd_ = -1;
}

// Marks every entry whose file changed. An event the queue lost, or a read
// of the queue that failed, could be anyone's: every entry is compared again.
void FileWatch::drain() {
    alignas(inotify_event) char buf[4096];
    auto spoilAll = [] {
        for (auto& [name, e] : gCache) e.watch.clean_ = false;
    };
    while (true) {
        const ssize_t n = ::read(queue(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) return spoilAll();
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            if (ev->mask & IN_Q_OVERFLOW) spoilAll();
            for (auto& [name, e] : gCache)
                if (e.watch.wd_ == ev->wd) e.watch.clean_ = false;
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
}

bool FileWatch::holds() {
    if (wd_ < 0 || !clean_) return false;
    drain();
    return clean_;
}
constexpr size_t kMaxCachedFiles = 64;

// Files held as read once for a run of reads (see ProfileReadScope).
struct Pin {
    std::shared_ptr<const Doc> doc; // null: the file is missing
    int count = 0;
};
std::unordered_map<std::string, Pin> gPins;

const bool gResetRegistered = registerStateReset([] {
    std::lock_guard<std::mutex> lock(gMutex);
    gCache.clear();
    gPins.clear();
});

enum class Load { Ok, Missing, Failed };

// Reads the whole file; the buffer is sized from the file (files that report
// no size, such as those of /proc, grow it as they go).
bool readAll(int fd, off_t sizeHint, std::string& out, std::string* reason) {
    out.assign(sizeHint > 0 ? static_cast<size_t>(sizeHint) + 1 : 65536, '\0');
    size_t got = 0;
    while (true) {
        if (got == out.size()) out.resize(out.size() * 2);
        ssize_t n = ::read(fd, &out[got], out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (reason) *reason = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
}

// The parsed file, fresh from disk or from the cache when the file is unchanged.
// Call with gMutex held.
Load loadLocked(const std::string& path, std::shared_ptr<const Doc>& out, std::string* reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        gCache.erase(path);
        if (errno == ENOENT || errno == ENOTDIR) return Load::Missing;
        if (reason) *reason = std::strerror(errno);
        return Load::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        if (reason) *reason = "It is a folder, not a file.";
        return Load::Failed;
    }
    auto it = gCache.find(path);
    if (it != gCache.end() && it->second.stamp == stampOf(st) && (!it->second.racy() || it->second.watch.holds())) {
        out = it->second.doc;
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
    FileWatch watch = FileWatch::on(fd); // before the read: no change after it goes unseen
    struct stat fst {};
    std::string bytes;
    bool ok = ::fstat(fd, &fst) == 0 && readAll(fd, fst.st_size, bytes, reason);
    ::close(fd);
    if (!ok) {
        gCache.erase(path);
        return Load::Failed;
    }

    if (it != gCache.end() && it->second.bytes == bytes) {
        it->second.stamp = stampOf(fst);
        it->second.loadedAtNs = readAt;
        it->second.watch = std::move(watch);
        out = it->second.doc;
        return Load::Ok;
    }
    if (gCache.size() >= kMaxCachedFiles) gCache.clear();
    CacheEntry e;
    e.doc = parse(bytes);
    e.bytes = std::move(bytes);
    e.stamp = stampOf(fst);
    e.loadedAtNs = readAt;
    e.watch = std::move(watch);
    out = e.doc;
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

bool holdsLineBreakOrNul(const std::string& s) {
    const size_t n = s.size();
    return std::memchr(s.data(), '\n', n) || std::memchr(s.data(), '\r', n) || std::memchr(s.data(), '\0', n);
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
// Names come trimmed.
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
    // The folder takes no new file but the file may be written: it is written
    // in place, as on a read-only share where the file itself is writable.
    bool inPlace = false;
    struct stat st {};
};

// Whether the file can be written now: "" or the reason. Call with gMutex held.
std::string checkTarget(const std::string& path, Target& t) {
    t.path = path;
    t.inPlace = false;
    t.exists = ::stat(path.c_str(), &t.st) == 0;
    if (!t.exists && errno != ENOENT) return std::strerror(errno);
    if (t.exists && !S_ISREG(t.st.st_mode)) return "it is not a regular file.";
    if (t.exists && !writable(path, t.st)) return "the file is read-only.";

    const std::string folder = folderOf(path);
    struct stat dst {};
    if (::stat(folder.c_str(), &dst) != 0) {
        const std::string why = std::strerror(errno);
        return "the folder \"" + displayPath(folder) + "\" cannot be reached: " + why + ".";
    }
    if (!writable(folder, dst)) {
        if (!t.exists) return "the folder \"" + displayPath(folder) + "\" is read-only.";
        t.inPlace = true;
    }
    return {};
}

// The target's present content (null when there is no file): "" or the
// reason it cannot be read. Call with gMutex held.
std::string currentContent(Target& t, std::shared_ptr<const Doc>& out) {
    out.reset();
    if (!t.exists) return {};
    std::string why;
    Load l = loadLocked(t.path, out, &why);
    if (l == Load::Failed) return "the file cannot be read: " + why + ".";
    if (l == Load::Missing) t.exists = false;
    return {};
}

// The reason for a failed call's error number, in words a person can act on
// where the system's own are too terse.
std::string reasonOf(int err) {
    if (err == EFBIG)
        return "it would pass the file size limit this program runs under (" + std::string(std::strerror(err)) + ")";
    return std::strerror(err);
}

std::string errnoReason() { return reasonOf(errno) + "."; }

// Makes room on the disk for a file of `size` bytes before its first byte is
// overwritten: a disk that fills up halfway would leave the old file cut off
// with nothing to take its place. "" or the reason, the file as it was.
std::string reserveRoom(int fd, std::size_t size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errnoReason();
    const off_t want = static_cast<off_t>(size);
    if (want <= st.st_size) return {};
    int err;
    do err = ::posix_fallocate(fd, st.st_size, want - st.st_size);
    while (err == EINTR);
    if (err == 0) return {};
    (void)!::ftruncate(fd, st.st_size); // nothing half reserved stays on the file's end
    if (err == EFBIG) return reasonOf(err) + "; the file was left as it was.";
    return "there is no room on the disk for its new content (" + std::string(std::strerror(err)) +
           "); the file was left as it was.";
}

// Writes the content over the file itself: the whole of it, cut to its new
// length, flushed. "" or the reason.
std::string writeInPlace(const Target& t, const std::string& bytes) {
    int fd = ::open(t.path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errnoReason();
    if (std::string why = reserveRoom(fd, bytes.size()); !why.empty()) {
        ::close(fd);
        return why;
    }
    if (!writeAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || !syncToDisk(fd)) {
        std::string reason = errnoReason();
        ::close(fd);
        return reason;
    }
    if (::close(fd) != 0) return errnoReason();
    return {};
}

// The new content is written beside the file under the file's name with this
// mark and six random characters, e.g. ".Site.ZR1.flowsetup-a1B2c3". While it
// is written its maker holds a lock on it; one left without a lock is what an
// interrupted save left behind.
constexpr char kTempMark[] = ".flowsetup-";

std::string tempPrefix(const std::string& path) { return "." + baseOf(path) + kTempMark; }

// A new locked temporary file beside path; its descriptor, or -1 (errno set).
int makeLockedTemp(const std::string& path, std::string& tmp) {
    const std::string tmpl = folderOf(path) + "/" + tempPrefix(path) + "XXXXXX";
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st {};
        // A clean-up of another save may have taken the file in the moment
        // before it was locked; then it is gone and another is made.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            tmp = name.data();
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Removes the temporary files of path that saves interrupted before their
// rename left behind; those still being written are locked and stay.
void removeStaleTemps(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = tempPrefix(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string stale = folder + "/" + name;
        int fd = ::open(stale.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {}, now {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(stale.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
            ::unlink(stale.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// Writes the content beside the file, flushed to the disk, with the old file's
// mode and owner, then renames it over the file. "" or the reason; on failure
// the old file is as it was. A success also clears away what interrupted
// saves of the file left.
std::string writeAndRename(const Target& t, const std::string& bytes) {
    const std::string& path = t.path;
    const std::string folder = folderOf(path);
    std::string tmp;
    int fd = makeLockedTemp(path, tmp);
    if (fd < 0) return errnoReason();
    // The lock lives as long as any descriptor of the file: this one keeps it
    // until the rename is done, while fd is closed and its result tested first.
    const int lockFd = ::dup(fd);
    auto abandon = [&] {
        std::string reason = errnoReason();
        ::unlink(tmp.c_str());
        if (fd >= 0) ::close(fd);
        if (lockFd >= 0) ::close(lockFd);
        return reason;
    };
    if (lockFd < 0) return abandon();

    const mode_t mode = t.exists ? (t.st.st_mode & 07777) : (0666 & ~currentUmask());
    if (!writeAll(fd, bytes)) return abandon();
    if (::fchmod(fd, mode) != 0) return abandon();
    if (t.exists) (void)!::fchown(fd, t.st.st_uid, t.st.st_gid); // keeps the owner when we may
    if (!syncToDisk(fd)) return abandon();
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon();
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon();
    ::close(lockFd);
    // The rename itself reaches the disk only with its folder.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)syncToDisk(dfd);
        ::close(dfd);
    }
    removeStaleTemps(path);
    return {};
}

// Puts content in the target's place. "" or the reason. Call with gMutex held.
std::string replaceFile(const Target& t, std::shared_ptr<const Doc> content, const std::string& file) {
    std::string bytes = serialize(*content);
    std::string why = t.inPlace ? writeInPlace(t, bytes) : writeAndRename(t, bytes);
    if (!why.empty()) {
        gCache.erase(t.path);
        return why;
    }

    // What we just wrote is the file now; keep it without reading it back.
    if (gCache.size() >= kMaxCachedFiles) gCache.clear();
    CacheEntry e;
    e.doc = content;
    e.bytes = std::move(bytes);
    struct stat nst {};
    e.loadedAtNs = wallNs();
    if (::stat(t.path.c_str(), &nst) == 0) e.stamp = stampOf(nst);
    gCache[t.path] = std::move(e);
    if (t.path != file) gCache.erase(file);
    // Reads held to the file's earlier content see what was written.
    for (auto& [name, pin] : gPins)
        if (name == file || name == t.path) pin.doc = content;
    return {};
}

std::string cannotWrite(const std::string& file, const std::string& reason) {
    return "Cannot write \"" + displayPath(file) + "\": " + reason;
}

} // namespace

// One open write batch (see ProfileBatch).
struct BatchState {
    std::string path;           // the file, links followed
    std::string named;          // the file as the batch's opener named it
    std::string failure;        // why the file cannot be written, found at opening
    std::shared_ptr<Doc> content; // the pending file, this batch's own copy; null while there is none
    bool changed = false;       // some write changed the content
    bool registered = false;    // writes to the path come here
    bool refused = false;       // another batch had the file
};

namespace {

std::unordered_map<std::string, BatchState*> gBatches; // path -> its open batch

// The open batch of a path. Call with gMutex held.
BatchState* batchOf(const std::string& path) {
    if (gBatches.empty()) return nullptr;
    auto it = gBatches.find(path);
    return it == gBatches.end() ? nullptr : it->second;
}

// The open batch a write or read of the file goes to. A batch's own name is
// known without asking the disk: a template's save writes some 500 keys, and
// a link check per key would cost more than the writes themselves. Call with
// gMutex held.
BatchState* batchFor(const std::string& file) {
    if (gBatches.empty()) return nullptr;
    for (auto& [path, b] : gBatches)
        if (b->named == file) return b;
    return batchOf(resolvedPath(file));
}

void closeBatch(BatchState& b) {
    if (b.registered && batchOf(b.path) == &b) gBatches.erase(b.path);
    b.registered = false;
}

// The value of section/key, quotes removed; false when the file, section or key is missing.
bool lookup(const std::string& sectionArg, const std::string& keyArg, const std::string& file, std::string& value) {
    std::string sectionStore, keyStore;
    const std::string& section = trimmedName(sectionArg, sectionStore);
    const std::string& key = trimmedName(keyArg, keyStore);
    std::lock_guard<std::mutex> lock(gMutex);
    const BatchState* batch = batchFor(file);
    if (batch && batch->failure.empty()) return batch->content && valueIn(*batch->content, section, key, value);
    if (!gPins.empty()) {
        auto pin = gPins.find(file);
        if (pin != gPins.end()) return pin->second.doc && valueIn(*pin->second.doc, section, key, value);
    }
    std::shared_ptr<const Doc> d;
    if (loadLocked(file, d, nullptr) != Load::Ok) return false;
    return valueIn(*d, section, key, value);
}

// A text enclosed in a pair of the same quotes, without them.
std::string unquoted(const std::string& s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& defaultValue, std::size_t bufSize,
                                     const std::string& file) {
    if (bufSize == 0) return {};
    std::string value;
    if (!lookup(section, key, file, value)) {
        size_t e = defaultValue.find_last_not_of(' ');
        value = unquoted((e == std::string::npos) ? std::string() : defaultValue.substr(0, e + 1));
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
    // Only a value that is empty once read gives the default (an unquoted
    // blank one is, a quoted blank one is not and reads as no number, 0).
    if (!lookup(section, key, file, value) || value.empty()) return defaultValue;
    size_t i = 0;
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') ++i;
    bool negative = false;
    if (value[i] == '-' || value[i] == '+') negative = value[i++] == '-';
    unsigned base = 10;
    if (i + 1 < value.size() && value[i] == '0') {
        const char p = value[i + 1];
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10) i += 2;
    }
    uint32_t v = 0; // wraps as the 32-bit value it is stored in
    for (; i < value.size(); ++i) {
        const char c = value[i];
        unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                         : c >= 'a' && c <= 'z' ? static_cast<unsigned>(c - 'a' + 10)
                         : c >= 'A' && c <= 'Z' ? static_cast<unsigned>(c - 'A' + 10)
                                                : 99u;
        if (digit >= base) break;
        v = v * base + digit;
    }
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
}

bool WritePrivateProfileStringA(const std::string& sectionArg, const std::string& keyArg,
                                const std::string& value, const std::string& file,
                                std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = cannotWrite(file, reason);
        return false;
    };
    std::string sectionStore, keyStore;
    const std::string& section = trimmedName(sectionArg, sectionStore);
    const std::string& key = trimmedName(keyArg, keyStore);
    std::string why = refusal(section, key, value, file);
    if (!why.empty()) return fail(why);
    std::lock_guard<std::mutex> lock(gMutex);
    if (BatchState* b = batchFor(file)) {
        if (!b->failure.empty()) return fail(b->failure);
        if (!b->content) b->content = std::make_shared<Doc>(*parse(std::string()));
        if (setValue(*b->content, section, key, value)) b->changed = true;
        if (error) error->clear();
        return true;
    }

    const std::string path = resolvedPath(file);
    Target t;
    if (why = checkTarget(path, t); !why.empty()) return fail(why);
    std::shared_ptr<const Doc> old;
    if (why = currentContent(t, old); !why.empty()) return fail(why);
    if (!old || changes(*old, section, key, value)) {
        auto next = old ? std::make_shared<Doc>(*old) : parse(std::string());
        setValue(*next, section, key, value);
        if (why = replaceFile(t, std::move(next), file); !why.empty()) return fail(why);
    } else {
        removeStaleTemps(path); // nothing changes on disk, but the write counts as done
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
    b.named = file;
    std::lock_guard<std::mutex> lock(gMutex);
    if (batchOf(b.path)) {
        b.refused = true;
        return;
    }
    Target t;
    b.failure = checkTarget(b.path, t);
    if (b.failure.empty()) {
        std::shared_ptr<const Doc> current;
        b.failure = currentContent(t, current);
        if (current) b.content = std::make_shared<Doc>(*current);
    }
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
        if (why.empty()) why = replaceFile(t, std::move(b.content), file_);
        if (!why.empty()) return fail(why);
    } else if (wasOpen) {
        // A save of the same content is a save all the same.
        removeStaleTemps(b.path);
    }
    if (error) error->clear();
    return true;
}

namespace {

FileNul firstNul(const std::string& bytes) {
    const void* at = std::memchr(bytes.data(), '\0', bytes.size());
    if (!at) return {};
    const size_t byte = static_cast<size_t>(static_cast<const char*>(at) - bytes.data());
    size_t line = 1;
    for (size_t i = 0; i < byte; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) ++line;
    }
    return {line, byte + 1, bytes.size()};
}

} // namespace

ProfileReadScope::ProfileReadScope(const std::string& file) : file_(file) {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gPins.find(file);
    if (it != gPins.end()) {
        ++it->second.count;
        held_ = true;
        return;
    }
    std::shared_ptr<const Doc> d;
    std::string why;
    if (loadLocked(file, d, &why) == Load::Failed) {
        error_ = why;
        return;
    }
    if (auto e = gCache.find(file); e != gCache.end()) nul_ = firstNul(e->second.bytes);
    gPins[file] = Pin{d, 1};
    held_ = true;
}

ProfileReadScope::~ProfileReadScope() {
    if (!held_) return;
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gPins.find(file_);
    if (it != gPins.end() && --it->second.count <= 0) gPins.erase(it);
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

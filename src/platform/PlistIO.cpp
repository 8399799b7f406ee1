// Property-list files: reading them without blocking, binary lists through libplist's C API,
// XML through our own codec (PlistXml.cpp), and the atomic, locked write.
#include <dirent.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "platform/PlistInternal.h"

namespace plist {
namespace {

// libplist counts dates from 2001-01-01 UTC; we count from 1970.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// A binary list may reference one object many times; libplist copies it at every reference,
// so a small file could unfold into an endless tree. Bound what it may unfold into.
constexpr uint64_t kMaxUnfoldedBytes = 2 * static_cast<uint64_t>(kMaxFileBytes);
constexpr uint64_t kMaxUnfoldedObjects = 8u * 1024u * 1024u;

// Owns a libplist node tree.
struct Node {
    plist_t p = nullptr;
    explicit Node(plist_t n = nullptr) : p(n) {}
    ~Node() {
        if (p) plist_free(p);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

std::string errnoText(int e) {
    return std::strerror(e);
}

std::string tooDeep() {
    return "nested more than " + std::to_string(kMaxDepth) + " levels deep";
}

// The dates of a binary list as the file holds them (64-bit seconds since 2001), in the order
// the walk below meets them. libplist keeps only 32-bit seconds (1932 to 2069), so the walk
// takes each date from here, as long as the two agree where libplist's value is not cut.
struct ExactDates {
    std::vector<double> since2001;
    size_t next = 0;
    bool agree = true;
};

bool fromNode(plist_t node, Value& out, int depth, std::string& error,
              ExactDates* exact = nullptr) {
    if (depth > kMaxDepth) {
        error = tooDeep();
        return false;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            Dictionary dict;
            dict.reserve(plist_dict_get_size(node));
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) {
                error = "out of memory";
                return false;
            }
            bool ok = true;
            // A key that comes twice keeps its first place and its last value, as libplist's
            // XML reader and writer keep it; so what we write back reads as what we read.
            std::unordered_map<std::string, size_t> place;
            for (;;) {
                char* key = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &key, &child);
                if (!child) {
                    std::free(key);
                    break;
                }
                Value v;
                ok = fromNode(child, v, depth + 1, error, exact);
                if (ok) {
                    std::string name = key ? key : "";
                    auto [at, fresh] = place.emplace(name, dict.size());
                    if (fresh)
                        dict.emplace_back(std::move(name), std::move(v));
                    else
                        dict[at->second].second = std::move(v);
                }
                std::free(key);
                if (!ok) break;
            }
            std::free(it);
            if (!ok) return false;
            out = Value::dictionary();
            out.asDictionary() = std::move(dict);
            return true;
        }
        case PLIST_ARRAY: {
            Array arr;
            arr.reserve(plist_array_get_size(node));
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            if (!it) {
                error = "out of memory";
                return false;
            }
            bool ok = true;
            for (;;) {
                plist_t child = nullptr;
                plist_array_next_item(node, it, &child);
                if (!child) break;
                Value v;
                ok = fromNode(child, v, depth + 1, error, exact);
                if (!ok) break;
                arr.push_back(std::move(v));
            }
            std::free(it);
            if (!ok) return false;
            out = Value::array();
            out.asArray() = std::move(arr);
            return true;
        }
        case PLIST_STRING: {
            uint64_t len = 0;
            const char* s = plist_get_string_ptr(node, &len);
            // A text ends at its first NUL: an XML file cannot hold one, and the writer stops
            // there, so a text read with one inside would not be the text written back.
            out = Value::string(s ? std::string(s, strnlen(s, len)) : std::string());
            return true;
        }
        case PLIST_UINT: {
            // One unsigned 64-bit type in libplist; negative numbers come back as their cast.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            out = Value::integer(static_cast<int64_t>(u));
            return true;
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            out = Value::integer(static_cast<int64_t>(u));
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            out = Value::real(d);
            return true;
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            out = Value::boolean(b != 0);
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // A binary date far outside 1932 to 2069 comes back from libplist as the edge of
            // its range with a stray fraction; keep it inside, or it could never be written.
            double since2001 =
                std::clamp(static_cast<double>(sec) + static_cast<double>(usec) / 1e6,
                           static_cast<double>(std::numeric_limits<int32_t>::min()),
                           static_cast<double>(std::numeric_limits<int32_t>::max()));
            if (exact && exact->agree && exact->next < exact->since2001.size()) {
                const double file = exact->since2001[exact->next++];
                const bool cut = sec <= std::numeric_limits<int32_t>::min() + 1 ||
                                 sec >= std::numeric_limits<int32_t>::max() - 1;
                if (std::isfinite(file) && (cut || std::fabs(file - since2001) < 0.001))
                    since2001 = std::clamp(
                        file, static_cast<double>(detail::kFirstSecond) - kSecondsFrom1970To2001,
                        static_cast<double>(detail::kLastSecond) - kSecondsFrom1970To2001);
                else if (!std::isfinite(file) || !cut)
                    exact->agree = false;  // out of step: libplist's values from here on
            }
            out = Value::date(Date{since2001 + kSecondsFrom1970To2001});
            return true;
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* p = plist_get_data_ptr(node, &len);
            std::vector<uint8_t> bytes;
            if (p && len) bytes.assign(p, p + len);
            out = Value::data(std::move(bytes));
            return true;
        }
        default:
            error = "unexpected node type in property list";
            return false;
    }
}

// libplist recurses once per level of a binary list, where nesting goes through object
// references, and copies an object at every reference to it. Walk the
// object graph (without recursion) and measure how deep and how large libplist would unfold
// it. Malformed tables are left for libplist to reject.
class BinaryShape {
  public:
    BinaryShape(const uint8_t* p, size_t n) : p_(p), n_(n) {}

    // Empty when the list may be handed to libplist, else the reason it may not.
    std::string check() {
        if (n_ < 8 + 32) return {};
        const uint8_t* t = p_ + n_ - 32;
        offSize_ = t[6];
        refSize_ = t[7];
        count_ = be(t + 8, 8);
        const uint64_t top = be(t + 16, 8);
        top_ = top;
        tableOff_ = be(t + 24, 8);
        if (offSize_ < 1 || offSize_ > 8 || refSize_ < 1 || refSize_ > 8) return {};
        if (count_ == 0 || top >= count_ || tableOff_ >= n_ - 32) return {};
        if (count_ > (n_ - 32 - tableOff_) / offSize_) return {};
        tablesValid_ = true;

        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(count_, Unseen);
        std::vector<uint32_t> depth(count_, 0);
        std::vector<uint64_t> bytes(count_, 0), objects(count_, 0);
        struct Frame {
            uint64_t index;
            std::vector<uint64_t> kids;
            size_t next = 0;
        };
        std::vector<Frame> stack;
        auto push = [&](uint64_t index) {
            Frame f{index, {}, 0};
            uint64_t ownBytes = 0;
            if (!children(index, f.kids, ownBytes)) f.kids.clear();
            state[index] = Open;
            bytes[index] = ownBytes + 16;
            objects[index] = 1;
            stack.push_back(std::move(f));
        };
        push(top);
        if (!badKey_.empty()) return badKey_;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.kids.size()) {
                const uint64_t kid = f.kids[f.next++];
                if (kid >= count_) continue;       // libplist rejects the reference
                if (state[kid] == Open) continue;  // a cycle: libplist rejects it too
                if (state[kid] == Unseen) {
                    if (stack.size() >= static_cast<size_t>(kMaxDepth)) return tooDeep();
                    push(kid);
                    if (!badKey_.empty()) return badKey_;
                    continue;
                }
                add(f.index, kid, depth, bytes, objects);
                continue;
            }
            const uint64_t done = f.index;
            state[done] = Done;
            stack.pop_back();
            if (!stack.empty()) add(stack.back().index, done, depth, bytes, objects);
            if (depth[done] >= static_cast<uint32_t>(kMaxDepth)) return tooDeep();
            if (bytes[done] > kMaxUnfoldedBytes || objects[done] > kMaxUnfoldedObjects)
                return "repeats its objects so often that it would unfold beyond " +
                       std::to_string(kMaxUnfoldedBytes / (1024 * 1024)) + " MiB";
        }
        return {};
    }

    // Every date of the list, exactly, in the order a depth-first walk of the unfolded tree
    // meets them (dictionary values in order, array elements in order). Call after check()
    // found nothing wrong.
    std::vector<double> datesInOrder() {
        std::vector<double> dates;
        if (!tablesValid_ || count_ == 0 || top_ >= count_) return dates;
        struct Step {
            std::vector<uint64_t> kids;
            size_t next;
        };
        std::vector<Step> stack;
        uint64_t visited = 0;
        auto visit = [&](uint64_t index) {
            if (index >= count_ || ++visited > kMaxUnfoldedObjects) return false;
            const uint64_t off = be(p_ + tableOff_ + index * offSize_, offSize_);
            if (off >= tableOff_) return true;
            const uint8_t marker = p_[off];
            if (marker == 0x33) {
                if (off + 9 > tableOff_) return true;
                const uint64_t bits = be(p_ + off + 1, 8);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                dates.push_back(d);
                return true;
            }
            const unsigned kind = marker >> 4;
            if (kind != 0xA && kind != 0xC && kind != 0xD) return true;
            Step s{{}, 0};
            uint64_t own = 0;
            if (!children(index, s.kids, own)) return true;
            // A dictionary holds its keys first, then their values: only values hold dates.
            if (kind == 0xD) s.next = s.kids.size() / 2;
            stack.push_back(std::move(s));
            return true;
        };
        if (!visit(top_)) return {};
        while (!stack.empty()) {
            Step& s = stack.back();
            if (s.next >= s.kids.size()) {
                stack.pop_back();
                continue;
            }
            const uint64_t kid = s.kids[s.next++];
            if (stack.size() > static_cast<size_t>(kMaxDepth) || !visit(kid)) return {};
        }
        return dates;
    }

  private:
    uint64_t be(const uint8_t* q, unsigned size) const {
        uint64_t v = 0;
        for (unsigned i = 0; i < size; ++i) v = (v << 8) | q[i];
        return v;
    }

    static uint64_t sat(uint64_t a, uint64_t b) {
        return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                            : a + b;
    }

    void add(uint64_t parent, uint64_t kid, std::vector<uint32_t>& depth,
             std::vector<uint64_t>& bytes, std::vector<uint64_t>& objects) {
        depth[parent] = std::max(depth[parent], depth[kid] + 1);
        bytes[parent] = sat(bytes[parent], bytes[kid]);
        objects[parent] = sat(objects[parent], objects[kid]);
    }

    // The references an object holds (arrays, sets, dictionaries), and its own payload size.
    bool children(uint64_t index, std::vector<uint64_t>& kids, uint64_t& ownBytes) {
        const uint64_t off = be(p_ + tableOff_ + index * offSize_, offSize_);
        if (off < 8 || off >= tableOff_) return false;
        const uint8_t marker = p_[off];
        const unsigned kind = marker >> 4;
        uint64_t count = marker & 0x0f;
        uint64_t pos = off + 1;
        if (count == 0x0f && kind >= 0x4) {
            if (pos >= tableOff_) return false;
            const uint8_t intMarker = p_[pos++];
            if ((intMarker >> 4) != 0x1) return false;
            const unsigned size = 1u << (intMarker & 0x0f);
            if (size > 8 || pos + size > tableOff_) return false;
            count = be(p_ + pos, size);
            pos += size;
        }
        switch (kind) {
            case 0x4:
                ownBytes = count;
                return true;  // data
            case 0x5:
                ownBytes = count;
                return true;  // ASCII
            case 0x6:
                ownBytes = count > UINT64_MAX / 4 ? UINT64_MAX : count * 4;
                return true;
            case 0xA:
            case 0xB:
            case 0xC:
            case 0xD: {
                const uint64_t refs = kind == 0xD ? count * 2 : count;
                if (count > tableOff_ || refs > (tableOff_ - pos) / refSize_) return false;
                kids.reserve(refs);
                for (uint64_t i = 0; i < refs; ++i)
                    kids.push_back(be(p_ + pos + i * refSize_, refSize_));
                ownBytes = refs * 8;
                // libplist aborts the process on a key with a NUL inside; refuse it first.
                if (kind == 0xD)
                    for (uint64_t i = 0; i < count; ++i)
                        if (kids[i] < count_ && textHasNul(kids[i]))
                            badKey_ = "a dictionary key holds a NUL character";
                return true;
            }
            default:
                return true;
        }
    }

    // True when the object is a text (ASCII, UTF-16 or UTF-8) with a NUL character in it.
    bool textHasNul(uint64_t index) const {
        // libplist takes an object from anywhere before the offset table, header included.
        const uint64_t off = be(p_ + tableOff_ + index * offSize_, offSize_);
        if (off >= tableOff_) return false;
        const unsigned kind = p_[off] >> 4;
        if (kind != 0x5 && kind != 0x6 && kind != 0x7) return false;
        uint64_t count = p_[off] & 0x0f;
        uint64_t pos = off + 1;
        if (count == 0x0f) {
            if (pos >= tableOff_) return false;
            const uint8_t intMarker = p_[pos++];
            if ((intMarker >> 4) != 0x1) return false;
            const unsigned size = 1u << (intMarker & 0x0f);
            if (size > 8 || pos + size > tableOff_) return false;
            count = be(p_ + pos, size);
            pos += size;
        }
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (count > (tableOff_ - pos) / unit) return false;  // libplist rejects it
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t* c = p_ + pos + i * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return true;
        }
        return false;
    }

    const uint8_t* p_;
    size_t n_;
    std::string badKey_;
    unsigned offSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, tableOff_ = 0, top_ = 0;
    bool tablesValid_ = false;  // the trailer and offset table were checked
};

ReadResult parseBytes(const char* data, size_t size) {
    ReadResult r;
    if (size == 0) {
        r.error = "empty file, not a property list";
    } else if (size > kMaxFileBytes) {
        r.error = "too large for a property list (" + std::to_string(size) + " bytes, at most " +
                  std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB)";
    } else if (!plist_is_binary(data, static_cast<uint32_t>(size))) {
        r = detail::parseXml(data, size);
    } else {
        BinaryShape shape(reinterpret_cast<const uint8_t*>(data), size);
        r.error = shape.check();
        if (r.error.empty()) {
            plist_t raw = nullptr;
            plist_from_bin(data, static_cast<uint32_t>(size), &raw);
            Node root(raw);
            Value v;
            ExactDates exact{shape.datesInOrder()};
            if (!root.p)
                r.error = "not a readable binary property list";
            else if (fromNode(root.p, v, 0, r.error, &exact)) {
                r.ok = true;
                r.value = std::move(v);
            }
        }
    }
    r.reason = r.error;
    return r;
}

// write() until done, across short writes and interrupted calls.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The file a path names once every link on the way is followed: a write goes there, so that
// a link to a file elsewhere (a synced folder, say) stays a link. A link to nothing yet names
// the file it would be.
bool linkTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<size_t>(n) >= to.size()) {
            error =
                "cannot follow the link " + target + ": " + errnoText(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        to.resize(static_cast<size_t>(n));
        if (to.empty() || to[0] != '/') {
            const size_t slash = target.rfind('/');
            to = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + to;
        }
        target = std::move(to);
    }
    error = "cannot follow the link " + path + ": " + errnoText(ELOOP);
    return false;
}

void splitPath(const std::string& path, std::string& dir, std::string& base) {
    const size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.XXXXXX": a temporary file of ours, where mkstemp put six letters or digits.
bool isLeftover(const std::string& entry, const std::string& base) {
    const std::string prefix = "." + base + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A write that was killed leaves its temporary file behind; the next write of that file
// removes such files (regular files of exactly that pattern, nothing else).
void removeLeftovers(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isLeftover(name, base)) continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(d);
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

}  // namespace

ReadResult parse(const std::vector<uint8_t>& bytes) {
    return parseBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ReadResult parse(const std::string& bytes) {
    return parseBytes(bytes.data(), bytes.size());
}

ReadResult readFile(const std::string& path) {
    ReadResult r;
    auto fail = [&](std::string reason, bool cannotOpen) {
        r.reason = std::move(reason);
        r.error = path + ": " + r.reason;
        r.cannotOpen = cannotOpen;
        return r;
    };
    // Without blocking: a FIFO in the file's place must not hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        r.missing = errno == ENOENT || errno == ENOTDIR;  // nothing there, or no folder to hold it
        return fail(errnoText(errno), true);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(errnoText(e), true);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(kindOf(st.st_mode), true);
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return fail(errnoText(e), true);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > kMaxFileBytes) {
            ::close(fd);
            return fail("too large for a property list (more than " +
                            std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB)",
                        false);
        }
    }
    ::close(fd);
    r = parse(bytes);
    if (!r.ok) r.error = path + ": " + r.reason;
    return r;
}

bool toXml(const Value& value, std::string& xml, std::string& error) {
    return detail::writeXml(value, xml, error);
}

std::string toXml(const Value& value) {
    std::string xml, error;
    if (!toXml(value, xml, error)) return {};
    return xml;
}

WriteLock::WriteLock(const std::string& path) {
    std::string target;
    if (!linkTarget(path, target, error_)) return;
    std::string dir, base;
    splitPath(target, dir, base);
    const std::string lockPath = dir + "/." + base + ".lock";
    const int fd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        error_ = "cannot open its lock file " + lockPath + ": " + errnoText(errno);
        return;
    }
    // Another copy of the game holds it for the few milliseconds of its write; one that holds
    // it much longer is stuck, and waiting for it would hang this game too.
    for (int tries = 0;; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries >= 5000) {
            busy_ = errno == EWOULDBLOCK;
            error_ = busy_ ? std::string("another copy of the game keeps it locked")
                           : "cannot lock " + lockPath + ": " + errnoText(errno);
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    fd_ = fd;
}

WriteLock::~WriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::string writeFileAtomically(const std::string& path, const Value& value) {
    std::string target, error;
    if (!linkTarget(path, target, error)) return error;
    std::string xml;
    if (!toXml(value, xml, error)) return error;

    std::string dir, base;
    splitPath(target, dir, base);
    if (base.empty()) return "not a file name";

    // The temporary file gets the old file's mode (mkstemp makes it private), or the usual one.
    mode_t mode;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return kindOf(st.st_mode);
        // A file nobody may write (0444) was made read-only on purpose: even root, who could,
        // leaves it alone.
        if (::access(target.c_str(), W_OK) != 0) return errnoText(errno);
        if ((st.st_mode & 0222) == 0) return "the file is read-only";
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    removeLeftovers(dir, base);
    // Beside the target, so that rename() replaces it in one step.
    std::string temp = dir + "/." + base + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return "cannot create a temporary file in " + dir + ": " + errnoText(errno);
    auto fail = [&](const std::string& what) {
        const int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return what + errnoText(e);
    };
    if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of " + temp + ": ");
    if (!writeAll(fd, xml.data(), xml.size())) return fail("");
    if (::fsync(fd) != 0) return fail("");
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return errnoText(e);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return errnoText(e);
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace plist

// Property-list values: the in-memory form of the rules and best-score files.
// Pure C++; the XML codec (Qt's stream reader and writer) and the binary reader (libplist)
// live behind the functions at the end.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plist {

class Value;

// Dictionaries keep the key order of the file they came from.
using Dictionary = std::vector<std::pair<std::string, Value>>;
using Array = std::vector<Value>;

// A moment in time, in seconds since 1970-01-01 UTC (fractions allowed). An XML list holds
// whole seconds of the years 1 to 9999.
struct Date {
    double unixSeconds = 0;
    bool operator==(const Date&) const = default;
};

struct Data {
    std::vector<uint8_t> bytes;
    bool operator==(const Data&) const = default;
};

class Value {
  public:
    enum class Type { Dictionary, Array, String, Integer, Real, Boolean, Date, Data };

    Value() : v_(plist::Dictionary{}) {}
    static Value dictionary() { return Value(plist::Dictionary{}); }
    static Value array() { return Value(plist::Array{}); }
    static Value string(std::string s) { return Value(std::move(s)); }
    static Value integer(int64_t i) { return Value(i); }
    static Value real(double d) { return Value(d); }
    static Value boolean(bool b) { return Value(b); }
    static Value date(Date d) { return Value(d); }
    static Value data(std::vector<uint8_t> b) { return Value(plist::Data{std::move(b)}); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }

    // Accessors; calling one on a value of another type is a programming error.
    const plist::Dictionary& asDictionary() const { return std::get<plist::Dictionary>(v_); }
    plist::Dictionary& asDictionary() { return std::get<plist::Dictionary>(v_); }
    const plist::Array& asArray() const { return std::get<plist::Array>(v_); }
    plist::Array& asArray() { return std::get<plist::Array>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    int64_t asInteger() const { return std::get<int64_t>(v_); }
    double asReal() const { return std::get<double>(v_); }
    bool asBoolean() const { return std::get<bool>(v_); }
    Date asDate() const { return std::get<plist::Date>(v_); }
    const std::vector<uint8_t>& asData() const { return std::get<plist::Data>(v_).bytes; }

    // Dictionary helpers. find() returns null when this is not a dictionary or lacks the key.
    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);
    // Replaces the value under key, or appends the key at the end.
    void set(const std::string& key, Value value);

    // Name of the type, for diagnostics ("string", "integer", ...).
    const char* typeName() const;

    // The line of the file on which the value starts (1-based); 0 when it is not known
    // (binary lists, values built in code). Only the XML reader sets it.
    int line() const { return line_; }
    void setLine(int line) { line_ = line; }

    // Compares the values only: where a value stood in its file is no part of it.
    bool operator==(const Value& other) const { return v_ == other.v_; }

  private:
    template <typename T>
    explicit Value(T v) : v_(std::move(v)) {}
    int line_ = 0;
    std::variant<plist::Dictionary, plist::Array, std::string, int64_t, double, bool, plist::Date,
                 plist::Data>
        v_;
};

// Result of reading a property list: the value, or why there is none.
struct ReadResult {
    bool ok = false;
    Value value;
    // Empty when ok. From readFile it names the file once: "PATH: reason".
    std::string error;
    // The same reason in plain words, without the path.
    std::string reason;
    // readFile only: the file could not be opened as a regular file (it is missing, may not
    // be read, is a folder or a FIFO...), so its content was never looked at.
    bool cannotOpen = false;
    // readFile only: nothing is there (or a link points at nothing, or a folder on the way is
    // a file).
    bool missing = false;
};

// The largest file the reader takes; the writer never writes a larger one, so that whatever
// the game writes it can read again.
inline constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;
// Deeper nesting of dictionaries and arrays than this is refused.
inline constexpr int kMaxDepth = 256;

// Parses XML or binary property-list bytes.
ReadResult parse(const std::vector<uint8_t>& bytes);
ReadResult parse(const std::string& bytes);
// Reads and parses a file. The path is bytes, as the file system has it. It is opened without
// blocking and must be a regular file (or a link to one).
ReadResult readFile(const std::string& path);
// Serialises a value as an XML property list; empty when it cannot be written (a date
// outside the years 1 to 9999, a text that XML cannot hold, too large to read back).
std::string toXml(const Value& value);
// The same, with the reason when it cannot be written.
bool toXml(const Value& value, std::string& xml, std::string& error);

// An exclusive lock for a read-merge-write of path: flock on a lock file beside the file the
// path names (a link's target). Blocks until held, for at most a few seconds.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Another program holds the lock (and kept it past the wait), as opposed to a lock file
    // that could not be made at all.
    bool busy() const { return busy_; }
    // Why the lock is not held, in plain words (the caller names the file).
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

// Writes an XML property list whole to a temporary file in the folder of the file the path
// names (a link's target, so that the link stays), flushes it and renames it over that file,
// keeping its mode. A file that may not be written (read-only) is not replaced. Leftover
// temporary files of earlier writes that were cut short go first. Returns an empty string on
// success, otherwise the reason in plain words (the caller names the file).
std::string writeFileAtomically(const std::string& path, const Value& value);

}  // namespace plist

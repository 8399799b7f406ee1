// Property-list values: the in-memory form of the rules and best-score files.
// Pure C++; the libplist reader and writer live behind the functions at the end.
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

// A moment in time, in seconds since 1970-01-01 UTC (fractions allowed).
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

    bool operator==(const Value&) const = default;

  private:
    template <typename T>
    explicit Value(T v) : v_(std::move(v)) {}
    std::variant<plist::Dictionary, plist::Array, std::string, int64_t, double, bool, plist::Date,
                 plist::Data>
        v_;
};

// Result of reading a property list: the value, or why there is none.
struct ReadResult {
    bool ok = false;
    Value value;
    std::string error;  // empty when ok
};

// Parses XML or binary property-list bytes.
ReadResult parse(const std::vector<uint8_t>& bytes);
ReadResult parse(const std::string& bytes);
// Reads and parses a file; a missing file gives ok = false with an error naming it.
ReadResult readFile(const std::string& path);
// Serialises a value as an XML property list.
std::string toXml(const Value& value);
// Writes an XML property list whole to a temporary file in the same folder, flushes it and
// renames it over path. Returns an empty string on success, otherwise the reason.
std::string writeFileAtomically(const std::string& path, const Value& value);

}  // namespace plist

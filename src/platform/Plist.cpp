/*
 * Looks up and changes dictionary entries by key and names value types for messages. Lookup scans
 * the entries in stored order, and set relies on it, so a known key keeps its place while a new
 * one goes to the end.
 */
#include "platform/Plist.h"

namespace plist {

const Value* Value::find(const std::string& key) const {
    if (!isDictionary()) return nullptr;
    for (const auto& [k, v] : asDictionary())
        if (k == key) return &v;
    return nullptr;
}

Value* Value::find(const std::string& key) {
    // Casting const away is sound because this overload runs only on a non-const value.
    return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

void Value::set(const std::string& key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    asDictionary().emplace_back(key, std::move(value));
}

const char* Value::typeName() const {
    switch (type()) {
        case Type::Dictionary:
            return "dictionary";
        case Type::Array:
            return "array";
        case Type::String:
            return "string";
        case Type::Integer:
            return "integer";
        case Type::Real:
            return "real";
        case Type::Boolean:
            return "boolean";
        case Type::Date:
            return "date";
        case Type::Data:
            return "data";
    }
    return "unknown";
}

}  // namespace plist

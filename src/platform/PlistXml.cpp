// XML property lists through Qt's stream reader and writer. Both walk the tree with a stack
// of their own, never by recursion, so no nesting in a file can exhaust the stack; the reader
// counts the levels as it builds them, so nothing (comments, processing instructions, a
// DOCTYPE) can hide a tag from the count.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

#include "platform/PlistInternal.h"

namespace plist::detail {
namespace {

// Turns the text of an XML property list into a Value tree and a tree back into text. parseXml
// finds where the XML starts, checks the bytes, then pulls tokens one at a time: containers and
// keys go to a Builder, while the text of a scalar passes through one of the parse helpers before
// the Builder receives it. The first error ends the loop and becomes the message of the result.
// writeXml goes the other way into a buffer of its own and hands the text over only once the whole
// tree is written. Both apply kMaxDepth to the open containers, and neither keeps state between
// calls.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Strips the four XML space characters from both ends, so a value on a line of its own between its
// tags still parses. A text of nothing but spaces gives an empty string.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isXmlSpace(s[b])) ++b;
    while (e > b && isXmlSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Whole numbers as the files hold them: decimal with a sign, or 0x hex. Numbers from 2^63 up
// to 2^64 - 1 wrap into the negative ones, as unsigned 64-bit values written by other tools
// always have here.
bool parseInteger(const std::string& text, int64_t& out) {
    std::string s = trimmed(text);
    bool negative = false;
    size_t i = 0;
    // The sign is taken here because from_chars reads no sign into an unsigned number. A second
    // one, as in "--5", therefore fails there.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    // The prefix counts only when a character follows it. A bare "0x" stays decimal, where
    // from_chars stops at the 'x' and the end check below rejects it.
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size()) return false;
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
    // Both halves matter: ec reports a missing number or one beyond 64 bits, and the end check
    // refuses trailing characters such as the "a" in "12a".
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (negative) {
        // The lowest value, -2^63, has a magnitude one above the int64_t maximum, hence the + 1.
        // Anything beyond that cannot be held and is refused rather than wrapped.
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
            return false;
        // Negating while still unsigned avoids signed overflow: for a magnitude of 2^63 the
        // subtraction gives 2^63 again, which converts to the lowest int64_t.
        out = static_cast<int64_t>(0 - magnitude);
    } else {
        // "18446744073709551615" (2^64 - 1) comes out as -1 here, and so does
        // "0xFFFFFFFFFFFFFFFF".
        out = static_cast<int64_t>(magnitude);
    }
    return true;
}

// Reals in the C locale whatever the player's locale is: "0.1", "-1.5e+300", "inf", "nan".
bool parseReal(const std::string& text, double& out) {
    std::string s = trimmed(text);
    // from_chars takes a leading minus but no plus, so the plus is stepped over by hand.
    const size_t i = !s.empty() && s[0] == '+' ? 1 : 0;
    if (i == s.size()) return false;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "YYYY-MM-DDTHH:MM:SSZ", the shorter forms down to "YYYYZ", and a fraction of a second.
bool parseDate(const std::string& text, double& unixSeconds) {
    const std::string s = trimmed(text);
    // Defaults for the parts a shorter form leaves out: "2026-12Z" becomes the first of December
    // at midnight.
    int parts[6] = {0, 1, 1, 0, 0, 0};
    const char separators[6] = {0, '-', '-', 'T', ':', ':'};
    size_t i = 0;
    int filled = 0;
    for (int p = 0; p < 6; ++p) {
        if (p > 0) {
            // A missing separator ends the date instead of failing it. Whatever stands there must
            // then pass the check for the closing 'Z', so "2026-12Z" is accepted and "2026/12Z" is
            // not.
            if (i >= s.size() || s[i] != separators[p]) break;
            ++i;
        }
        const size_t digits = p == 0 ? 4 : 2;
        if (i + digits > s.size()) return false;
        int v = 0;
        for (size_t k = 0; k < digits; ++k) {
            const char c = s[i + k];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        parts[p] = v;
        i += digits;
        filled = p + 1;
    }
    double fraction = 0;
    // A fraction may follow only a complete time with seconds. It needs at least one digit after
    // the point, so "05.Z" fails.
    if (filled == 6 && i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j == i + 1) return false;
        // Parsing starts at the point itself, so ".25" yields 0.25.
        std::from_chars(s.data() + i, s.data() + j, fraction);
        i = j;
    }
    // Exactly one character may remain, and it must be the 'Z'. A time with an offset such as
    // "+01:00" is refused.
    if (i + 1 != s.size() || s[i] != 'Z') return false;
    const QDate day(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    // The Qt types check what the digit loop does not: February 30, hour 24 or second 60 are
    // invalid. Year 0 is refused separately, which keeps the earliest date at kFirstSecond.
    if (parts[0] < 1 || !day.isValid() || !time.isValid()) return false;
    const QDateTime when(day, time, QTimeZone::utc());
    // The fraction is added also before 1970: 23:59:59.5 on 1969-12-31 is -1 + 0.5 = -0.5.
    unixSeconds = static_cast<double>(when.toSecsSinceEpoch()) + fraction;
    return true;
}

// The line of the first byte that is not part of valid UTF-8, or 0 when all of it is.
int firstBadUtf8Line(const char* data, size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    int line = 1;
    for (size_t i = 0; i < size;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            line += c == '\n';
            ++i;
            continue;
        }
        // n is the number of continuation bytes, cp collects the code point and min is the
        // smallest one that needs this length. For the euro sign E2 82 AC, n is 2 and cp grows
        // from 0x2 through 0x82 to 0x20AC.
        size_t n = 0;
        uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or a lead of 0xF8 and above, starts no sequence.
            return line;
        }
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= size || (p[i + k] & 0xC0) != 0x80) return line;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Well-formed bits can still be invalid: C0 80 decodes to 0, below min for two bytes, so
        // it is overlong. Surrogates and values past 0x10FFFF are no characters either.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return line;
        i += n + 1;
    }
    return 0;
}

// True when the XML declaration names no encoding or UTF-8 (the form every writer of these
// files uses); other declared encodings are left to the reader.
bool declaresUtf8(const char* data, size_t size) {
    // The declaration stands at the very start, so a short copy is enough to search, and the copy
    // never reaches past the end of the data.
    const std::string head(data, std::min<size_t>(size, 200));
    if (head.rfind("\xfe\xff", 0) == 0 || head.rfind("\xff\xfe", 0) == 0) return false;  // UTF-16
    if (head.rfind("<?xml", 0) != 0) return true;
    const size_t end = head.find("?>");
    const size_t at = head.find("encoding");
    // An "encoding" after the closing "?>" belongs to the content and does not count.
    if (at == std::string::npos || (end != std::string::npos && at > end)) return true;
    // Skips the 8 letters of "encoding" and keeps 16 bytes, room for the equals sign, the quote
    // and the name. Lower case makes "UTF-8" and "utf-8" equal.
    std::string rest = head.substr(at + 8, 16);
    for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return rest.find("utf-8") != std::string::npos || rest.find("utf8") != std::string::npos;
}

std::string toUtf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// Builds the value while the reader walks the file: one frame per open dictionary or array.
class Builder {
  public:
    struct Frame {
        Value value;
        std::string key;  // a dictionary's key that waits for its value
        bool haveKey = false;
        int keyLine = 0;
        // A key that comes twice keeps its first place and its last value (as other readers
        // of these files do), so what is written back reads as what was read.
        std::unordered_map<std::string, size_t> place;
    };

    // Pushes a frame for a container whose start tag was read. The parent is not asked yet: a
    // missing key, or a second top-level value, shows only when close() hands the finished
    // container to add().
    bool open(Value container, int line, std::string& error) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth) {
            error = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
            return false;
        }
        container.setLine(line);
        stack_.push_back(Frame{std::move(container), {}, false, 0, {}});
        return true;
    }

    // Ends the innermost container and passes it to its parent, or makes it the root. The stack
    // must not be empty; the reader ensures that by reporting end tags only for matching start
    // tags.
    bool close(std::string& error) {
        Frame& top = stack_.back();
        if (top.haveKey) {
            error = "the key \"" + top.key + "\" (line " + std::to_string(top.keyLine) +
                    ") has no value";
            return false;
        }
        // The value is moved out before the pop, which destroys the frame that top refers to.
        // After the pop, add() sees the parent as the innermost frame.
        Value done = std::move(top.value);
        stack_.pop_back();
        return add(std::move(done), error);
    }

    bool key(std::string name, int line, std::string& error) {
        if (stack_.empty() || !stack_.back().value.isDictionary()) {
            error = "a <key> outside a dictionary";
            return false;
        }
        Frame& top = stack_.back();
        if (top.haveKey) {
            error = "the key \"" + top.key + "\" (line " + std::to_string(top.keyLine) +
                    ") has no value";
            return false;
        }
        // The key waits in the frame until add() uses it. When its value is a container, it waits
        // through all of that container's content, since nested keys go to frames of their own.
        top.key = std::move(name);
        top.haveKey = true;
        top.keyLine = line;
        return true;
    }

    // Places a finished value: as the root when nothing is open, at the end of an array, or under
    // the waiting key of a dictionary.
    bool add(Value v, std::string& error) {
        if (stack_.empty()) {
            if (root_) {
                error = "more than one value at the top level";
                return false;
            }
            root_ = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (top.value.isArray()) {
            top.value.asArray().push_back(std::move(v));
            return true;
        }
        if (!top.haveKey) {
            error = std::string("a ") + v.typeName() + " without a key in a dictionary";
            return false;
        }
        Dictionary& d = top.value.asDictionary();
        // The index is the place the entry would take if it is new. With a=1, b=2, a=3 the second
        // "a" finds index 0, and the list becomes a=3, b=2. The map copies the key, so it can be
        // moved into the dictionary afterwards.
        auto [at, fresh] = top.place.emplace(top.key, d.size());
        if (fresh)
            d.emplace_back(std::move(top.key), std::move(v));
        else
            d[at->second].second = std::move(v);
        top.key.clear();
        top.haveKey = false;
        return true;
    }

    bool inContainer() const { return !stack_.empty(); }
    bool hasRoot() const { return root_.has_value(); }
    // Needs hasRoot() to be true and is meant to be called once, as it moves the value out.
    Value takeRoot() { return std::move(*root_); }

  private:
    std::vector<Frame> stack_;
    std::optional<Value> root_;
};

}  // namespace

ReadResult parseXml(const char* data, size_t size) {
    ReadResult r;
    // What other readers of these files accept before the XML starts: a UTF-8 byte-order
    // mark and blank lines.
    size_t start = 0;
    int lineOffset = 0;
    if (size >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0) start = 3;
    while (start < size && isXmlSpace(data[start])) lineOffset += data[start++] == '\n';

    if (declaresUtf8(data + start, size - start)) {
        if (const int bad = firstBadUtf8Line(data + start, size - start)) {
            r.error = "not a readable property list: bytes that are not UTF-8 (line " +
                      std::to_string(bad + lineOffset) + ")";
            return r;
        }
    }

    // fromRawData copies nothing, so the caller's bytes must stay in place and unchanged while the
    // reader is in use.
    QXmlStreamReader xr(
        QByteArray::fromRawData(data + start, static_cast<qsizetype>(size - start)));
    xr.setNamespaceProcessing(false);
    Builder build;
    bool inPlist = false, sawPlist = false;
    std::string error;
    auto line = [&] { return static_cast<int>(xr.lineNumber()) + lineOffset; };
    // Reads up to and including the end tag, so the main loop meets no end tags of keys or
    // scalars. A child element inside is an error of the reader; false then leaves error empty,
    // and the message is taken from the reader after the loop.
    auto text = [&](std::string& out) {
        const QString t = xr.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xr.hasError()) return false;
        out = toUtf8(t);
        return true;
    };

    while (error.empty() && !xr.atEnd()) {
        const QXmlStreamReader::TokenType token = xr.readNext();
        if (token == QXmlStreamReader::Invalid) break;
        if (token == QXmlStreamReader::Characters) {
            if (!xr.isWhitespace())
                error = "text \"" + toUtf8(xr.text().left(40).toString()) +
                        "\" outside any value (line " + std::to_string(line()) + ")";
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xr.qualifiedName();
            if ((name == u"dict" || name == u"array") && !build.close(error))
                error += " (line " + std::to_string(line()) + ")";
            else if (name == u"plist")
                inPlist = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;  // comments, DOCTYPE, ...

        const QString name = xr.qualifiedName().toString();
        const int at = line();
        std::string body;
        Value v;
        if (name == u"plist") {
            // The <plist> element may be absent, but when it comes it must be the first element
            // and the only one of its kind.
            if (sawPlist || build.inContainer() || build.hasRoot())
                error = "a <plist> inside the list (line " + std::to_string(at) + ")";
            sawPlist = inPlist = true;
            continue;
        }
        if (name == u"dict" || name == u"array") {
            // The result is not needed, as error is filled exactly when open() fails.
            build.open(name == u"dict" ? Value::dictionary() : Value::array(), at, error);
            if (!error.empty()) error += " (line " + std::to_string(at) + ")";
            continue;
        }
        if (name == u"key") {
            if (text(body)) build.key(std::move(body), at, error);
            if (!error.empty()) error += " (line " + std::to_string(at) + ")";
            continue;
        }
        if (!text(body)) break;
        auto bad = [&](const char* what) {
            error = std::string(1, '<');
            error += toUtf8(name);
            error += "> holds \"" + body.substr(0, 40) + "\", not " + what + " (line " +
                     std::to_string(at) + ")";
        };
        if (name == u"string") {
            v = Value::string(std::move(body));
        } else if (name == u"integer") {
            int64_t i = 0;
            // After bad() the code still fills v with the default, but the check below leaves the
            // loop before that value can reach the tree.
            if (!parseInteger(body, i)) bad("a whole number");
            v = Value::integer(i);
        } else if (name == u"real") {
            double d = 0;
            if (!parseReal(body, d)) bad("a number");
            v = Value::real(d);
        } else if (name == u"true" || name == u"false") {
            v = Value::boolean(name == u"true");
        } else if (name == u"date") {
            double s = 0;
            if (!parseDate(body, s)) bad("a date such as 2026-12-18T21:05:00Z");
            v = Value::date(Date{s});
        } else if (name == u"data") {
            // Files wrap base64 over indented lines, and the strict decoding below would stop at
            // those spaces.
            std::string packed;
            for (char c : body)
                if (!isXmlSpace(c)) packed.push_back(c);
            const auto decoded = QByteArray::fromBase64Encoding(
                QByteArray(packed.data(), packed.size()), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) bad("base64 data");
            const QByteArray& bytes = decoded.decoded;
            v = Value::data(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        } else {
            error = "an unknown element <";
            error += toUtf8(name);
            error += "> (line " + std::to_string(at) + ")";
        }
        if (!error.empty()) break;
        v.setLine(at);
        if (!build.add(std::move(v), error)) error += " (line " + std::to_string(at) + ")";
    }
    // Errors found by the loop come first, then the reader's own, then what is only known at the
    // end. Each step runs only while error is empty, so the earliest cause is the one reported.
    if (error.empty() && xr.hasError()) {
        error = toUtf8(xr.errorString());
        // The full stop goes, since the line number is appended to the sentence.
        if (!error.empty() && error.back() == '.') error.pop_back();
        error += " (line " + std::to_string(line()) + ")";
    }
    if (error.empty() && (build.inContainer() || inPlist))
        error = "the file ends inside a value (line " + std::to_string(line()) + ")";
    if (error.empty() && !build.hasRoot()) error = "it holds no value";
    if (!error.empty()) {
        r.error = "not a readable property list: " + error;
        return r;
    }
    r.ok = true;
    r.value = build.takeRoot();
    return r;
}

namespace {

// A text as XML 1.0 can carry it: valid UTF-8 without control characters other than tab,
// line feed and carriage return (which goes out as a character reference, so that it comes
// back as itself and not as a line feed).
bool writeText(QXmlStreamWriter& w, const std::string& s, std::string& error) {
    // Stateless makes a sequence cut off at the end of the text an error, instead of bytes kept
    // for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    if (decode.hasError()) {
        // Not quoted: bytes that are no text would garble the message too.
        error = "it holds a text that is not valid UTF-8";
        return false;
    }
    // Start of the stretch not yet written. "a\rb" goes out as "a", the reference for 13, then
    // "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            w.writeCharacters(text.mid(from, i - from));
            w.writeEntityReference(QStringLiteral("#13"));
            from = i + 1;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF) {
            error = "it holds a text with a control character, which XML cannot carry";
            return false;
        }
    }
    w.writeCharacters(text.mid(from));
    return true;
}

// Rounds down, not towards zero: -0.5 becomes -1, which is 1969-12-31T23:59:59Z.
bool writeDate(QXmlStreamWriter& w, double unixSeconds, std::string& error) {
    // Whole seconds: the form every reader of these files takes.
    const double whole = std::floor(unixSeconds);
    // The finite check comes first because NaN passes both comparisons. The range also guarantees
    // a year of four digits, which parseDate() requires.
    if (!std::isfinite(whole) || whole < static_cast<double>(kFirstSecond) ||
        whole > static_cast<double>(kLastSecond)) {
        error = "a date outside the years 1 to 9999, which a property list cannot hold";
        return false;
    }
    const QDateTime when =
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(whole), QTimeZone::utc());
    const QDate d = when.date();
    const QTime t = when.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second());
    w.writeTextElement(QStringLiteral("date"), QString::fromLatin1(buf));
    return true;
}

// The shortest digits that read back as the same double, with no locale involved: 0.1 gives "0.1".
// NaN is handled apart so that its sign never shows.
std::string realText(double d) {
    if (std::isnan(d)) return "nan";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

}  // namespace

// On failure xml is left untouched and error says why. The tree must not change during the call,
// as the stack points into it.
bool writeXml(const Value& value, std::string& xml, std::string& error) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);  // tabs, as these files have always been indented
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("plist"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));

    // Depth-first with a stack of (container, next child) pairs.
    struct Step {
        const Value* container;
        size_t next;
    };
    std::vector<Step> stack;
    // The value to write next; null means going on with the innermost container. For a dictionary
    // holding an array under one key, the key is written, the array becomes pending and gets its
    // own step, and the dictionary resumes once the array is popped.
    const Value* pending = &value;
    for (;;) {
        if (pending) {
            const Value& v = *pending;
            pending = nullptr;
            switch (v.type()) {
                case Value::Type::Dictionary:
                case Value::Type::Array:
                    // The same limit as in Builder::open(), so a list too deep to be read back is
                    // never written.
                    if (static_cast<int>(stack.size()) >= kMaxDepth) {
                        error = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
                        return false;
                    }
                    w.writeStartElement(v.isDictionary() ? QStringLiteral("dict")
                                                         : QStringLiteral("array"));
                    stack.push_back({&v, 0});
                    break;
                case Value::Type::String:
                    // Written in three calls rather than as one text element, because writeText()
                    // may have to put character references between pieces of text.
                    w.writeStartElement(QStringLiteral("string"));
                    if (!writeText(w, v.asString(), error)) return false;
                    w.writeEndElement();
                    break;
                case Value::Type::Integer:
                    // Written as signed, so a value read as 18446744073709551615 goes out as -1
                    // and reads back the same.
                    w.writeTextElement(QStringLiteral("integer"),
                                       QString::number(static_cast<qlonglong>(v.asInteger())));
                    break;
                case Value::Type::Real:
                    w.writeTextElement(QStringLiteral("real"),
                                       QString::fromStdString(realText(v.asReal())));
                    break;
                case Value::Type::Boolean:
                    w.writeEmptyElement(v.asBoolean() ? QStringLiteral("true")
                                                      : QStringLiteral("false"));
                    break;
                case Value::Type::Date:
                    if (!writeDate(w, v.asDate().unixSeconds, error)) return false;
                    break;
                case Value::Type::Data: {
                    const auto& b = v.asData();
                    const QByteArray bytes(reinterpret_cast<const char*>(b.data()),
                                           static_cast<qsizetype>(b.size()));
                    w.writeTextElement(QStringLiteral("data"),
                                       QString::fromLatin1(bytes.toBase64()));
                    break;
                }
            }
            // Leaves the outer loop, as the switch is already closed. Stopping here keeps an
            // oversized tree from being written in full first; the check after the loop sets the
            // message.
            if (out.size() > static_cast<qsizetype>(kMaxFileBytes)) break;
            continue;
        }
        if (stack.empty()) break;
        Step& top = stack.back();
        if (top.container->isDictionary()) {
            const Dictionary& d = top.container->asDictionary();
            if (top.next < d.size()) {
                // The index advances before the child is written, so the container continues with
                // the next entry when control returns to it.
                const auto& [k, child] = d[top.next++];
                w.writeStartElement(QStringLiteral("key"));
                if (!writeText(w, k, error)) return false;
                w.writeEndElement();
                pending = &child;
                continue;
            }
        } else {
            const Array& a = top.container->asArray();
            if (top.next < a.size()) {
                pending = &a[top.next++];
                continue;
            }
        }
        // Reached when the container has no children left; it closes the <dict> or <array> opened
        // when the step was pushed.
        w.writeEndElement();
        stack.pop_back();
    }
    if (out.size() > static_cast<qsizetype>(kMaxFileBytes)) {
        error = "it would be larger than the " + std::to_string(kMaxFileBytes / (1024 * 1024)) +
                " MiB the game can read back";
        return false;
    }
    w.writeEndElement();  // plist
    w.writeEndDocument();
    if (w.hasError()) {
        error = "a text holds a character that an XML property list cannot hold";
        return false;
    }
    if (!out.endsWith('\n')) out.append('\n');
    // Checked again because the closing tag and the last line feed came after the first check.
    if (out.size() > static_cast<qsizetype>(kMaxFileBytes)) {
        error = "it would be larger than the " + std::to_string(kMaxFileBytes / (1024 * 1024)) +
                " MiB the game can read back";
        return false;
    }
    xml.assign(out.constData(), static_cast<size_t>(out.size()));
    return true;
}

}  // namespace plist::detail

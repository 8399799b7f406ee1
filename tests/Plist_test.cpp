// Property-list files: our values through XML and back, files from and for Python's
// plistlib and from libplist, bad input, and the atomic, locked write.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DecimalComma.h"
#include "platform/Plist.h"

using plist::Date;
using plist::Value;

namespace {

// A scratch folder that one test owns. It is handed on by const reference, because a copy would
// delete the same folder a second time.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the template must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/plist_test.XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // AtomicWriteReportsWhyItCannotWrite leaves the folder at mode 0555. Without write
        // permission on it, rm could not unlink what is inside.
        chmod(path.c_str(), 0755);
        std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Names come in readdir order, which is unspecified, so the tests compare against an empty
    // list or one name. A folder that cannot be opened also yields an empty list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") names.push_back(n);
            }
            closedir(d);
        }
        return names;
    }
};

std::string slurp(const std::string& path) {
    // Binary mode keeps the bytes as they are, which matters for the binary lists and the byte
    // comparisons. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns. Earlier contents are truncated.
    std::ofstream(path, std::ios::binary) << bytes;
}

// plistlib is in every Python; prefer the system's own.
std::string python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// Runs a Python script, returns what it printed; fails the test on a non-zero exit.
std::string runPython(const TempDir& dir, const std::string& script) {
    // The script is stored in the test's own folder and the scripts derive that folder from
    // sys.argv[0], so output files land beside it. The script stays there and would show up in
    // entries().
    const std::string file = dir.file("script.py");
    spit(file, script);
    // Joining stderr to stdout puts a Python traceback into the returned text, so the status check
    // below can print it.
    FILE* p = popen((python() + " '" + file + "' 2>&1").c_str(), "r");
    if (!p) {
        // This function returns a string, and the ASSERT macros need a void function. So the
        // failure is recorded here and the caller goes on with empty output.
        ADD_FAILURE() << "cannot run " << python();
        return {};
    }
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose gives a wait status. It is 0 only for a normal exit with code 0, so a missing
    // interpreter, which the shell reports as 127, fails as well.
    const int status = pclose(p);
    EXPECT_EQ(status, 0) << out;
    return out;
}

// Every type, nested, with keys deliberately out of alphabetical order.
Value sampleValue() {
    // The order zulu, alpha, mike differs from the sorted order, so a reader or writer that sorts
    // keys is caught.
    Value inner = Value::dictionary();
    inner.set("zulu", Value::integer(1));
    inner.set("alpha", Value::integer(2));
    inner.set("mike", Value::integer(3));
    Value list = Value::array();
    // The empty string, dictionary and array are the cases a self-closing tag can confuse. The
    // inner dictionary must stay at index 3, where the first test looks for it.
    list.asArray() = {Value::string(""), Value::dictionary(), Value::array(), inner};

    // "String" must stay first and "List" last, since the first test checks both ends. Any change
    // here must also be made in the Python dictionary of ReadsWhatPythonWroteInXmlAndBinary and in
    // the text PythonReadsWhatWeWrote expects.
    Value v = Value::dictionary();
    v.set("String", Value::string("Zorede <&> \"quoted\" 'single' caf\xc3\xa9"));
    v.set("Minus one", Value::integer(-1));
    // The two ends of the signed 64-bit range show that integers do not pass through a double,
    // which is exact only up to 2^53.
    v.set("Int64 min", Value::integer(INT64_MIN));
    v.set("Int64 max", Value::integer(INT64_MAX));
    v.set("Zero", Value::integer(0));
    v.set("Real", Value::real(0.1));
    v.set("Huge real", Value::real(-1.5e300));
    v.set("True", Value::boolean(true));
    v.set("False", Value::boolean(false));
    v.set("Date", Value::date(Date{1766073900}));  // 2025-12-18 16:05:00 UTC
    // This is 1966-10-31 14:13:20 UTC. A time before 1970 checks that negative seconds split
    // correctly into day and time of day.
    v.set("Old date", Value::date(Date{-100000000}));
    // The values 127, 128 and 255 straddle the sign bit of a char, so a sign extension on the way
    // through base64 would show.
    v.set("Data", Value::data({0, 1, 2, 127, 128, 255}));
    v.set("Empty data", Value::data({}));
    v.set("List", list);
    return v;
}

}  // namespace

TEST(Plist, EveryTypeRoundTripsThroughXmlInKeyOrder) {
    const Value v = sampleValue();
    const std::string xml = plist::toXml(v);
    // toXml returns an empty string when it refuses a value, so this separates a writer failure
    // from a reader failure.
    ASSERT_FALSE(xml.empty());
    const plist::ReadResult r = plist::parse(xml);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, v);

    // Order is the file's, not sorted: check it explicitly, == alone would not say why.
    std::vector<std::string> keys;
    for (const auto& [k, _] : r.value.asDictionary()) keys.push_back(k);
    ASSERT_EQ(keys.size(), v.asDictionary().size());
    EXPECT_EQ(keys.front(), "String");
    EXPECT_EQ(keys.back(), "List");
    // The inner dictionary is read from the parsed value, so the order of nested keys is checked
    // as well as that of the top level.
    const Value& inner = r.value.find("List")->asArray()[3];
    ASSERT_EQ(inner.asDictionary().size(), 3u);
    EXPECT_EQ(inner.asDictionary()[0].first, "zulu");
    EXPECT_EQ(inner.asDictionary()[1].first, "alpha");

    // Exact text is checked too, because a writer and a reader that shared one mistake would still
    // round trip.
    EXPECT_NE(xml.find("<integer>-1</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<date>2025-12-18T16:05:00Z</date>"), std::string::npos);
}

TEST(Plist, DatesOfEveryYearAFileHoldsComeBackAsTheyWere) {
    // 0001-01-01, 1900-01-01, 1932-12-13 (the old 32-bit edge), 2100-01-01, 9999-12-31 23:59:59
    const struct {
        // Unix seconds, negative before 1970. The 32-bit edge comes from counting from 2001-01-01:
        // 978307200 - 2147483648 = -1169176448.
        double seconds;
        const char* text;
    } dates[] = {
        {-62135596800.0, "0001-01-01T00:00:00Z"}, {-2208988800.0, "1900-01-01T00:00:00Z"},
        {-1169176448.0, "1932-12-13T20:45:52Z"},  {4102444800.0, "2100-01-01T00:00:00Z"},
        {253402300799.0, "9999-12-31T23:59:59Z"},
    };
    Value v = Value::array();
    for (const auto& d : dates) v.asArray().push_back(Value::date(Date{d.seconds}));
    const std::string xml = plist::toXml(v);
    // Comparing the written text pins the calendar arithmetic itself. A reader that undid the same
    // error would otherwise hide it.
    for (const auto& d : dates)
        EXPECT_NE(xml.find(std::string("<date>") + d.text + "</date>"), std::string::npos)
            << d.text;
    const plist::ReadResult back = plist::parse(xml);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, v);

    // Beyond four digits of year, or no date at all: refused, never wrapped.
    TempDir dir;
    // The first two are one second outside the range above, at either end. NaN is listed because
    // it compares false with both limits, so a check written as "below the first or above the
    // last" would let it through.
    for (double bad : {253402300800.0, -62135596801.0, std::nan("")}) {
        Value w = Value::dictionary();
        w.set("When", Value::date(Date{bad}));
        EXPECT_EQ(plist::toXml(w), "");
        const std::string reason = plist::writeFileAtomically(dir.file("d.plist"), w);
        // The reason must mention the date, so that a refusal for some unrelated cause does not
        // pass the test.
        EXPECT_NE(reason.find("date"), std::string::npos) << reason;
    }
    // Refusal has to come before anything is left on disk: neither the target nor a temporary file
    // may remain.
    EXPECT_TRUE(dir.entries().empty());
}

TEST(Plist, OddDatesInAScoresFileReadAsWritten) {
    const plist::ReadResult r =
        plist::readFile(TARNEL_TEST_DATA "/regress/bestscores/odd-dates.xml");
    ASSERT_TRUE(r.ok) << r.error;
    const Value* list = r.value.find("Zorede");
    // This must be an ASSERT, since the pointer is dereferenced in the loop below.
    ASSERT_TRUE(list && list->isArray());
    std::vector<double> seconds;
    for (const Value& e : list->asArray()) seconds.push_back(e.find("Date")->asDate().unixSeconds);
    // Exact comparison of doubles is sound here: they are whole seconds far below 2^53, so each
    // has an exact representation.
    EXPECT_EQ(seconds,
              (std::vector<double>{-62135596800.0, -2208988800.0, 4102444800.0, 253402300799.0}));
    // Writing the value again shows that the first and last dates survive the whole way from file
    // to value to file.
    const std::string xml = plist::toXml(r.value);
    EXPECT_NE(xml.find("<date>0001-01-01T00:00:00Z</date>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<date>9999-12-31T23:59:59Z</date>"), std::string::npos) << xml;
}

// Binary lists hold 64-bit dates; the game keeps them whole, not cut to 1932..2069.
TEST(Plist, OddDatesInABinaryListReadExactly) {
    TempDir dir;
    // plistlib stores these datetimes, which carry no zone, as UTC. The raw string hands the
    // Python source over without C++ escape processing.
    runPython(dir, R"PY(
import plistlib, datetime, sys
folder = sys.argv[0].rsplit("/", 1)[0]
d = {"Zorede": [{"Score": 3, "Date": datetime.datetime(1, 1, 1)},
                {"Score": 4, "Date": datetime.datetime(2025, 12, 18, 16, 5, 0)},
                {"Score": 9, "Date": datetime.datetime(9999, 12, 31, 23, 59, 59)}],
     "Other": {"x": [datetime.datetime(1900, 1, 1)], "y": datetime.datetime(2100, 1, 1)}}
with open(folder + "/odd.bin", "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_BINARY, sort_keys=False)
)PY");
    const plist::ReadResult r = plist::readFile(dir.file("odd.bin"));
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<double> seconds;
    for (const Value& e : r.value.find("Zorede")->asArray())
        seconds.push_back(e.find("Date")->asDate().unixSeconds);
    EXPECT_EQ(seconds, (std::vector<double>{-62135596800.0, 1766073900.0, 253402300799.0}));
    // These two dates sit inside a nested array and a nested dictionary, so a correction applied
    // to the score entries alone would not be enough.
    const Value& other = *r.value.find("Other");
    EXPECT_EQ(other.find("x")->asArray()[0].asDate().unixSeconds, -2208988800.0);
    EXPECT_EQ(other.find("y")->asDate().unixSeconds, 4102444800.0);
}

TEST(Plist, ValuesKnowTheLineTheyStartOnAndCompareWithoutIt) {
    // A byte-order mark, two blank lines and CR LF line ends: lines count as a text editor
    // shows them.
    const std::string xml =
        "\xef\xbb\xbf\r\n\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"  // 3
        "<plist version=\"1.0\">\r\n"                                         // 4
        "<dict>\r\n"                                                          // 5
        "\t<key>Name</key>\r\n"                                               // 6
        "\t<string>Zorede</string>\r\n"                                       // 7
        "\t<key>Events</key>\r\n"                                             // 8
        "\t<array>\r\n"                                                       // 9
        "\t\t<integer>8</integer>\r\n"                                        // 10
        "\t\t<dict><key>Amount</key><string>one</string></dict>\r\n"          // 11
        "\t</array>\r\n"
        "</dict>\r\n"
        "</plist>\r\n";
    const plist::ReadResult r = plist::parse(xml);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value.line(), 5);
    EXPECT_EQ(r.value.find("Name")->line(), 7);
    const Value& events = *r.value.find("Events");
    EXPECT_EQ(events.line(), 9);
    EXPECT_EQ(events.asArray()[0].line(), 10);
    EXPECT_EQ(events.asArray()[1].find("Amount")->line(), 11);

    Value same = Value::dictionary();
    same.set("Name", Value::string("Zorede"));
    Value list = Value::array();
    list.asArray().push_back(Value::integer(8));
    Value amount = Value::dictionary();
    amount.set("Amount", Value::string("one"));
    list.asArray().push_back(amount);
    same.set("Events", list);
    EXPECT_EQ(same.line(), 0);
    EXPECT_EQ(r.value, same);

    // Refusals name the line too.
    const plist::ReadResult bad =
        plist::parse(std::string("<plist>\n<dict>\n<key>A</key>\n<integer>12abc</integer>\n"
                                 "</dict>\n</plist>\n"));
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("line 4"), std::string::npos) << bad.error;
}

TEST(Plist, ByteOrderMarkLeadingBlanksAndCRLFReadAsPlistlibReadsThem) {
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>A</key>\n<string>x</string>\n</dict>\n</plist>\n";
    // Puts a CR before each LF. It expects text with no CR in it, which holds for the body above.
    auto crlf = [](std::string s) {
        std::string out;
        for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    Value want = Value::dictionary();
    want.set("A", Value::string("x"));
    // Strict XML allows nothing before the declaration except a byte-order mark. The variants with
    // leading blanks therefore need the reader's tolerance, alone and together with CR LF.
    for (const std::string& bytes : {body, "\xef\xbb\xbf" + body, "\n\n  \t" + body,
                                     "\xef\xbb\xbf\r\n " + crlf(body), crlf(body)}) {
        const plist::ReadResult r = plist::parse(bytes);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.value, want);
    }
}

TEST(Plist, TextsAreEscapedAndWhatXmlCannotHoldIsRefused) {
    Value v = Value::dictionary();
    // The sequence ]]> may not stand raw in XML text, so the > has to be escaped here even though
    // a lone > could pass.
    v.set("Markup <&>\"'", Value::string("a < b && c > d ]]> \"q\" 'a'"));
    // XML parsing turns a raw CR LF or a lone CR into LF, so this string returns unchanged only if
    // CR is written in an escaped form. The trailing spaces must not be trimmed either.
    v.set("Line ends", Value::string("one\r\ntwo\rthree\n\tfour  "));
    // Covers two-byte UTF-8 sequences and a four-byte one, which lies beyond the 16-bit code
    // points.
    v.set("Unicode", Value::string("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xf0\x9f\x8e\xb2"));
    const std::string xml = plist::toXml(v);
    ASSERT_FALSE(xml.empty());
    const plist::ReadResult r = plist::parse(xml);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, v);

    // Two control characters that XML 1.0 forbids even as character references, then two broken
    // UTF-8 sequences: a lead byte with nothing after it, and a three-byte character cut after its
    // second byte.
    for (const char* text : {"bell \x07", "escape \x1b[0m", "bad UTF-8 caf\xe9", "cut \xe2\x82"}) {
        Value w = Value::dictionary();
        w.set("Name", Value::string(text));
        std::string out, error;
        // This overload reports the reason through its last argument. The one-argument form used
        // below for keys can signal refusal only by an empty string.
        EXPECT_FALSE(plist::toXml(w, out, error)) << text;
        EXPECT_FALSE(error.empty());
        Value k = Value::dictionary();
        // Keys are written as element text as well, so they need the same check as values.
        k.set(text, Value::integer(1));
        EXPECT_EQ(plist::toXml(k), "") << "as a key: " << text;
    }
}

TEST(Plist, WhatTheGameWroteWithLibplistReadsTheSame) {
    // The files of earlier versions came from libplist's XML writer, DOCTYPE and all.
    Value v = sampleValue();
    v.set("Line ends", Value::string("a\nb"));
    // The lambda calls itself for nested values, so it needs a named std::function that it can
    // capture by reference. Nodes put into a dictionary or an array belong to it from then on.
    std::function<plist_t(const Value&)> node = [&](const Value& x) -> plist_t {
        switch (x.type()) {
            case Value::Type::Dictionary: {
                plist_t d = plist_new_dict();
                for (const auto& [k, c] : x.asDictionary())
                    plist_dict_set_item(d, k.c_str(), node(c));
                return d;
            }
            case Value::Type::Array: {
                plist_t a = plist_new_array();
                for (const Value& c : x.asArray()) plist_array_append_item(a, node(c));
                return a;
            }
            case Value::Type::String:
                return plist_new_string(x.asString().c_str());
            case Value::Type::Integer:
                // A negative number goes in as its 64-bit pattern, so -1 becomes
                // 18446744073709551615. The reader has to bring the signed value back.
                return plist_new_uint(static_cast<uint64_t>(x.asInteger()));
            case Value::Type::Real:
                return plist_new_real(x.asReal());
            case Value::Type::Boolean:
                return plist_new_bool(x.asBoolean());
            case Value::Type::Date:
                // libplist counts dates from 2001-01-01, which is 978307200 in Unix seconds. The
                // sample date becomes 1766073900 - 978307200 = 787766700 and the old one
                // -1078307200, and both fit into 32 bits. A date outside 1932 to 2069 would not.
                return plist_new_date(static_cast<int32_t>(x.asDate().unixSeconds - 978307200.0),
                                      0);
            case Value::Type::Data:
                return plist_new_data(reinterpret_cast<const char*>(x.asData().data()),
                                      x.asData().size());
        }
        // Reached only for a type that has no case above.
        return nullptr;
    };
    plist_t root = node(v);
    char* text = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &text, &len);
    // Freeing the root frees the whole tree. The XML text is a separate buffer and stays valid
    // until it is released below.
    plist_free(root);
    ASSERT_NE(text, nullptr);
    // The text is copied with its length before libplist takes its buffer back, so the string must
    // be built ahead of the free.
    const std::string old(text, len);
    plist_to_xml_free(text);
    // Guards the premise of the test: without a DOCTYPE in the text, the reader's handling of one
    // would go untested.
    ASSERT_NE(old.find("<!DOCTYPE"), std::string::npos);
    const plist::ReadResult r = plist::parse(old);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, v);
}

TEST(Plist, ReadsWhatPythonWroteInXmlAndBinary) {
    TempDir dir;
    runPython(dir, R"PY(
import plistlib, datetime, sys
d = {
    "String": "Zorede <&> \"quoted\" 'single' caf\u00e9",
    "Minus one": -1,
    "Int64 min": -2**63,
    "Int64 max": 2**63 - 1,
    "Zero": 0,
    "Real": 0.1,
    "Huge real": -1.5e300,
    "True": True,
    "False": False,
    "Date": datetime.datetime(2025, 12, 18, 16, 5, 0),
    "Old date": datetime.datetime(1966, 10, 31, 14, 13, 20),
    "Data": bytes([0, 1, 2, 127, 128, 255]),
    "Empty data": b"",
    "List": ["", {}, [], {"zulu": 1, "alpha": 2, "mike": 3}],
}
folder = sys.argv[0].rsplit("/", 1)[0]
with open(folder + "/py.xml", "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=False)
with open(folder + "/py.bin", "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_BINARY, sort_keys=False)
)PY");
    // Both forms are compared with one expected value, so the XML and binary readers must also
    // agree with each other.
    for (const char* name : {"py.xml", "py.bin"}) {
        const plist::ReadResult r = plist::readFile(dir.file(name));
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(r.value, sampleValue()) << name;
    }
}

TEST(Plist, PythonReadsWhatWeWrote) {
    TempDir dir;
    const std::string path = dir.file("ours.plist");
    // An empty string means success here; otherwise the result is the reason for the failure.
    ASSERT_EQ(plist::writeFileAtomically(path, sampleValue()), "");
    // Python prints each value with its type, in the order it found the keys.
    const std::string out = runPython(dir, R"PY(
import plistlib, datetime, sys
folder = sys.argv[0].rsplit("/", 1)[0]
with open(folder + "/ours.plist", "rb") as f:
    d = plistlib.load(f)
def show(v):
    if isinstance(v, dict):
        return "{" + ", ".join(k + ": " + show(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(show(x) for x in v) + "]"
    if isinstance(v, datetime.datetime):
        return "date " + v.isoformat()
    if isinstance(v, bytes):
        return "data " + v.hex()
    return type(v).__name__ + " " + repr(v)
print(show(d))
)PY");
    // The type names tell True from 1 and 0.1 from a string. Python's repr picks single quotes
    // when a text holds both kinds and escapes the inner ones, hence the \\' here. Empty data
    // prints nothing after "data ", which leaves the space before the comma.
    EXPECT_EQ(out,
              "{String: str 'Zorede <&> \"quoted\" \\'single\\' caf\xc3\xa9', "
              "Minus one: int -1, Int64 min: int -9223372036854775808, "
              "Int64 max: int 9223372036854775807, Zero: int 0, Real: float 0.1, "
              "Huge real: float -1.5e+300, True: bool True, False: bool False, "
              "Date: date 2025-12-18T16:05:00, Old date: date 1966-10-31T14:13:20, "
              "Data: data 0001027f80ff, Empty data: data , "
              "List: [str '', {}, [], {zulu: int 1, alpha: int 2, mike: int 3}]}\n");
}

// Reals and dates read and write the same under a decimal comma as under "C" (the toolkit sets
// the player's locale before any file is read): a point in the file is the decimal point, a comma
// is refused, and the written text is the same to the byte.
TEST(Plist, RealsAndDatesReadAndWriteTheSameUnderADecimalComma) {
    // The spellings vary on purpose: blanks around a number, a leading plus, a capital E, no
    // decimal point, an infinity and a fraction of a second.
    const std::string file = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Half</key><real>0.5</real>
	<key>Small</key><real> -1.25e-7 </real>
	<key>Plus</key><real>+2.5</real>
	<key>Exponent</key><real>1E3</real>
	<key>Whole</key><real>3</real>
	<key>Minus infinity</key><real>-inf</real>
	<key>Leap day</key><date>2024-02-29T12:30:45.75Z</date>
</dict>
</plist>
)";
    Value want = Value::dictionary();
    want.set("Half", Value::real(0.5));
    want.set("Small", Value::real(-1.25e-7));
    want.set("Plus", Value::real(2.5));
    want.set("Exponent", Value::real(1000));
    want.set("Whole", Value::real(3));
    want.set("Minus infinity", Value::real(-INFINITY));
    // 2024-02-29 begins at 1709164800. Adding 12:30:45, which is 45045 seconds, and the fraction
    // gives 1709209845.75.
    want.set("Leap day", Value::date(Date{1709209845.75}));

    Value toWrite = Value::dictionary();
    // One third needs many digits to come back exactly, and 5e-324 is the smallest positive
    // double, so a writer with a fixed short precision would fail the round trip.
    for (double d : {0.1, -1.5e300, 1234.5678, 2.5e-10, 1.0 / 3, -0.0, 5e-324})
        toWrite.set("r" + std::to_string(toWrite.asDictionary().size()), Value::real(d));
    toWrite.set("When", Value::date(Date{1766073900}));

    // Holds everything one locale produced, so that the two runs can be compared after the locale
    // has changed.
    struct Seen {
        plist::ReadResult read;
        std::string written;
        plist::ReadResult writtenReadBack;
        plist::ReadResult comma;
    };
    auto look = [&] {
        Seen s;
        s.read = plist::parse(file);
        s.written = plist::toXml(toWrite);
        s.writtenReadBack = plist::parse(s.written);
        // Parsing that follows the locale would take this as 0.5 under a decimal comma. It has to
        // be refused in both runs.
        s.comma = plist::parse(std::string("<plist><real>0,5</real></plist>"));
        return s;
    };
    // Declared outside the block so that the results outlive the locale set inside it.
    Seen inC;
    {
        testsupport::ScopedLocale c("C");
        inC = look();
    }
    ASSERT_TRUE(inC.read.ok) << inC.read.error;
    EXPECT_EQ(inC.read.value, want);
    EXPECT_NE(inC.written.find("<real>0.1</real>"), std::string::npos) << inC.written;
    EXPECT_NE(inC.written.find("<real>1234.5678</real>"), std::string::npos) << inC.written;
    ASSERT_TRUE(inC.writtenReadBack.ok) << inC.writtenReadBack.error;
    EXPECT_EQ(inC.writtenReadBack.value, toWrite);
    EXPECT_FALSE(inC.comma.ok);

    testsupport::ScopedLocale comma(testsupport::kDecimalComma);
    // A machine may lack such a locale. The checks under "C" have already run by now, so skipping
    // loses only the comparison.
    if (!comma.ok()) GTEST_SKIP() << testsupport::noDecimalComma();
    const Seen withComma = look();
    ASSERT_TRUE(withComma.read.ok) << withComma.read.error;
    EXPECT_EQ(withComma.read.value, want);
    EXPECT_EQ(withComma.written, inC.written);
    ASSERT_TRUE(withComma.writtenReadBack.ok) << withComma.writtenReadBack.error;
    EXPECT_EQ(withComma.writtenReadBack.value, toWrite);
    EXPECT_FALSE(withComma.comma.ok) << "a comma is no decimal point in a file";
    // The reason must match as well, so the refusal does not depend on the player's locale.
    EXPECT_EQ(withComma.comma.reason, inC.comma.reason);
}

TEST(Plist, TruncatedInputNeverYieldsAPartialValue) {
    // Python's binary form of the sample, and our XML form: every cut is either refused or,
    // when only trailing whitespace or the closing tag is gone, reads as the whole value.
    TempDir dir;
    runPython(dir, R"PY(
import plistlib, sys
folder = sys.argv[0].rsplit("/", 1)[0]
d = {"BoardWidth": 8, "Name": "Zorede", "List": [1, 2, {"x": 3.5}]}
with open(folder + "/s.bin", "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
)PY");
    const std::string bin = slurp(dir.file("s.bin"));
    // The uncut file has to read first. Otherwise every cut could be refused for a cause that has
    // nothing to do with cutting.
    ASSERT_TRUE(plist::parse(bin).ok);
    // A binary list ends with a 32-byte trailer that locates everything else, so losing even one
    // byte at the end must make it unreadable.
    for (size_t n = 0; n < bin.size(); ++n) {
        const plist::ReadResult r = plist::parse(bin.substr(0, n));
        EXPECT_FALSE(r.ok) << "binary cut at " << n;
        EXPECT_FALSE(r.error.empty());
    }

    const Value whole = sampleValue();
    const std::string xml = plist::toXml(whole);
    for (size_t n = 0; n < xml.size(); ++n) {
        const plist::ReadResult r = plist::parse(xml.substr(0, n));
        // A cut that reads is not a failure in itself. What is ruled out is success with some of
        // the entries gone.
        if (r.ok) {
            EXPECT_EQ(r.value, whole) << "XML cut at " << n << " read as a partial value";
        }
    }
}

TEST(Plist, BadInputIsRefusedWithAReason) {
    // Builds arrays inside one another, with or without their closing tags. The plist element
    // itself is not counted as a level.
    auto nested = [](int levels, bool close) {
        std::string s = "<plist>";
        for (int i = 0; i < levels; ++i) s += "<array>";
        if (close)
            for (int i = 0; i < levels; ++i) s += "</array>";
        return s + "</plist>";
    };
    // Closing tags hidden in processing instructions, a comment and the DOCTYPE: they close
    // nothing, so the file is as deep as its opening tags.
    auto hidden = [](int levels) {
        std::string s = "<!DOCTYPE plist [<!ENTITY x \"</array></array>\">]><plist>";
        // A scan that merely counted tags would see one opening and two closings per level in this
        // part, and so would take the deepest file for a flat one.
        for (int i = 0; i < levels; ++i) s += "<array><?x </array> ?><!-- </array> -->";
        for (int i = 0; i < levels; ++i) s += "</array>";
        return s + "</plist>";
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The 257 levels are one more than the reader allows, and the far deeper cases would exhaust
    // the stack of a reader that recursed without a limit. The NUL case passes its length, 39,
    // because a string built from the bare literal would end at the NUL.
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "this is not a property list"},
        {"unclosed XML", "<plist><dict><key>a</key><integer>1</integer>"},
        {"binary magic only", "bplist00"},
        {"binary magic and junk", std::string("bplist00") + std::string(40, '\xff')},
        {"a million levels of XML", nested(1000000, true)},
        {"a million unclosed levels", nested(1000000, false)},
        {"257 levels", nested(257, true)},
        {"300000 levels with hidden closing tags", hidden(300000)},
        {"a key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"a value without a key", "<plist><dict><integer>1</integer></dict></plist>"},
        {"two values at the top", "<plist><dict/><dict/></plist>"},
        {"an unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>"},
        {"text outside a value", "<plist><dict>stray</dict></plist>"},
        {"an integer with letters", "<plist><integer>12abc</integer></plist>"},
        {"a real with a comma", "<plist><real>0,5</real></plist>"},
        {"a date without its zone", "<plist><date>2026-12-18T21:05:00</date></plist>"},
        {"the 30th of February", "<plist><date>2026-02-30T00:00:00Z</date></plist>"},
        {"data that is not base64", "<plist><data>***</data></plist>"},
        {"a raw NUL", std::string("<plist><string>Zor\0ede</string></plist>", 39)},
        {"not UTF-8", "<plist><string>caf\xe9</string></plist>"},
        {"no value at all", "<plist></plist>"},
    };
    for (const Case& c : cases) {
        const plist::ReadResult r = plist::parse(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // Nesting a file may use is read: 256 levels, and the regress file's 1000 hidden levels
    // are too deep.
    const plist::ReadResult fine = plist::parse(nested(256, true));
    EXPECT_TRUE(fine.ok) << fine.error;
    const plist::ReadResult crafted =
        plist::readFile(TARNEL_TEST_DATA "/regress/plist/deep-closing-tags-hidden.xml");
    EXPECT_FALSE(crafted.ok);
    // The wording is checked so that the file is refused for its depth and not for some other
    // error in its markup.
    EXPECT_NE(crafted.error.find("nested more than 256 levels deep"), std::string::npos)
        << crafted.error;

    // What the other readers of these files take, read the same here.
    const struct {
        const char* xml;
        Value want;
    } lenient[] = {
        {"<plist><integer> 0x1F </integer></plist>", Value::integer(31)},
        {"<plist><integer>+7</integer></plist>", Value::integer(7)},
        {"<plist><integer>18446744073709551615</integer></plist>", Value::integer(-1)},
        {"<plist><real>inf</real></plist>", Value::real(INFINITY)},
        {"<plist><real>1e3</real></plist>", Value::real(1000)},
        {"<plist><date>2026Z</date></plist>", Value::date(Date{1767225600})},
        {"<plist><data>AAEC\n\t/w==</data></plist>", Value::data({0, 1, 2, 255})},
        {"<plist><string><![CDATA[<a&b>]]>&#x41;</string></plist>", Value::string("<a&b>A")},
        {"<plist><dict><key>a</key><integer>1</integer><key>b</key><true/>"
         "<key>a</key><integer>2</integer></dict></plist>",
         [] {
             Value d = Value::dictionary();
             // The key a occurs twice in the file, and its later value 2 replaces the 1.
             d.set("a", Value::integer(2));
             d.set("b", Value::boolean(true));
             return d;
         }()},
        {"<array><string/></array>",
         [] {
             // The plist element may be missing: a bare array at the top is accepted, and a
             // self-closing string reads as the empty text.
             Value a = Value::array();
             a.asArray().push_back(Value::string(""));
             return a;
         }()},
    };
    for (const auto& c : lenient) {
        const plist::ReadResult r = plist::parse(std::string(c.xml));
        ASSERT_TRUE(r.ok) << c.xml << ": " << r.error;
        EXPECT_EQ(r.value, c.want) << c.xml;
    }
}

namespace {
// A hand-made binary list: object i is an array holding `refs` references to object i + 1.
std::string binaryChain(uint32_t objects, int refs, bool loop = false) {
    // The body collects the encoded objects while offsets records where each starts in the
    // finished file. The last object is an empty array, or with loop set, one that refers back to
    // object 0.
    std::string body;
    std::vector<uint32_t> offsets;
    // Appends the low bytes of a number, highest first, as the binary format requires. The width
    // is a parameter: 4 for offsets and references, 8 for the trailer's numbers.
    auto be32 = [](std::string& s, uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    for (uint32_t i = 0; i < objects; ++i) {
        // The 8 is the length of the "bplist00" header that goes in front of the body. With one
        // reference an object takes 1 + 4 = 5 bytes, so the offsets run 8, 13, 18.
        offsets.push_back(8 + static_cast<uint32_t>(body.size()));
        const bool last = i + 1 == objects;
        if (last && !loop) {
            body.push_back('\xa0');
        } else {
            // The high half of the marker byte means array and the low half is the count, so refs
            // must stay below 15, the value that announces a separate length.
            body.push_back(static_cast<char>(0xa0 | refs));
            for (int r = 0; r < refs; ++r) be32(body, last ? 0 : i + 1, 4);
        }
    }
    std::string out = "bplist00" + body;
    // The offset table starts right after the objects. For binaryChain(10, 1) that is 8 + 9 * 5 +
    // 1 = 54.
    const uint64_t table = out.size();
    for (uint32_t o : offsets) be32(out, o, 4);
    // Begins the 32-byte trailer: six zero bytes, the width of an offset, the width of a
    // reference, then the object count, the index of the top object and the position of the table.
    out += std::string(6, '\0');
    out.push_back(4);
    out.push_back(4);
    be32(out, objects, 8);
    be32(out, 0, 8);
    be32(out, table, 8);
    return out;
}
}  // namespace

TEST(Plist, HostileBinaryGraphsAreRefusedWithoutUnfolding) {
    ASSERT_TRUE(plist::parse(binaryChain(10, 1)).ok);  // the generator itself is right
    // The doubled chain takes only 1332 bytes and is 100 levels deep, well within the 256 allowed
    // for nesting. A depth limit alone would not stop it; the reader must also bound how many
    // values it unfolds.
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"100000 levels deep", binaryChain(100000, 1)},
        {"each level referenced twice, 2^100 nodes", binaryChain(100, 2)},
        {"a reference loop", binaryChain(5, 1, true)},
    };
    for (const Case& c : cases) {
        const plist::ReadResult r = plist::parse(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(Plist, MangledFilesNeverCrash) {
    // Bytes flipped at random in both forms; the reader must answer, never fall over, and
    // say why whenever it refuses.
    TempDir dir;
    runPython(dir, R"PY(
import plistlib, sys, datetime
folder = sys.argv[0].rsplit("/", 1)[0]
d = {"A": [1, -2, 3.5, True, "text", b"\x00\x01", datetime.datetime(1900, 1, 1)],
     "B": {"C": {"D": [datetime.datetime(2026, 1, 1)]}}}
with open(folder + "/m.bin", "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
)PY");
    const std::string seeds[] = {slurp(dir.file("m.bin")), plist::toXml(sampleValue())};
    // The seed is fixed and the standard defines this generator's output, so a failing round
    // repeats on the next run.
    std::mt19937 rng(1234);
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            std::string s = seed;
            const int flips = 1 + static_cast<int>(rng() % 4);
            // The new byte may equal the old one, and a flip inside a text can still leave a valid
            // file, so some rounds rightly succeed.
            for (int i = 0; i < flips; ++i) s[rng() % s.size()] = static_cast<char>(rng() & 0xff);
            const plist::ReadResult r = plist::parse(s);
            // Success and an error text exclude each other, and a refusal without a reason counts
            // as a failure too.
            EXPECT_EQ(r.ok, r.error.empty());
        }
    }
}

TEST(Plist, ReadFileNamesTheFileItCannotRead) {
    TempDir dir;
    const plist::ReadResult missing = plist::readFile(dir.file("RulesDict.dict"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(dir.file("RulesDict.dict")), std::string::npos) << missing.error;

    // On Linux a folder can be opened for reading and fail only at the first read, so this is a
    // different path from the missing file.
    const plist::ReadResult folder = plist::readFile(dir.path);
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.error.find(dir.path), std::string::npos);

    // The file is readable but its contents are not. The parser gets bytes and knows no name, so
    // readFile has to add the path to the parser's error.
    spit(dir.file("bad.dict"), "<plist><dict>");
    const plist::ReadResult bad = plist::readFile(dir.file("bad.dict"));
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find(dir.file("bad.dict")), std::string::npos) << bad.error;
}

TEST(Plist, AtomicWriteReplacesTheTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("BestScores.dict");
    spit(path, "old contents");
    // Mode 0640 differs both from the 0600 of a mkstemp file and from the usual 0644, so the check
    // below can tell that it was carried over.
    chmod(path.c_str(), 0640);

    Value v = Value::dictionary();
    v.set("Zorede", Value::array());
    ASSERT_EQ(plist::writeFileAtomically(path, v), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"BestScores.dict"});
    EXPECT_EQ(slurp(path), plist::toXml(v));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's mode is kept";

    // A new file gets the usual mode, not mkstemp's private one.
    const std::string fresh = dir.file("RulesDict.dict");
    // The mode of a new file depends on the umask, so it is set to a known value: 0666 without the
    // bits of 022 is 0644. It applies to the whole process and is put back after the write.
    const mode_t old = umask(022);
    ASSERT_EQ(plist::writeFileAtomically(fresh, v), "");
    umask(old);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    const plist::ReadResult back = plist::readFile(fresh);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, v);
}

// What the game writes it can read again: a table whose XML would pass the reader's limit is
// refused whole, and the file it would have replaced stays.
TEST(Plist, TheWriterWritesNothingTheReaderWouldRefuse) {
    TempDir dir;
    const std::string path = dir.file("BestScores.dict");
    spit(path, "old contents");
    Value big = Value::dictionary();
    // Base64 makes 4 bytes of 3: 49 MiB of data is more than 64 MiB of XML.
    big.set("Blob", Value::data(std::vector<uint8_t>(49u << 20, 0x5a)));
    // 49 MiB becomes about 65.3 MiB of base64, past the limit before any tag is counted.
    const std::string reason = plist::writeFileAtomically(path, big);
    EXPECT_NE(reason.find("larger than the 64 MiB the game can read back"), std::string::npos)
        << reason;
    // The size must be found out before the target is replaced, so the old scores are still there
    // after the refusal.
    EXPECT_EQ(slurp(path), "old contents");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"BestScores.dict"});

    // Just under the limit: written, and read back the same.
    big.set("Blob", Value::data(std::vector<uint8_t>(47u << 20, 0x5a)));
    ASSERT_EQ(plist::writeFileAtomically(path, big), "");
    const plist::ReadResult back = plist::readFile(path);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, big);
}

TEST(Plist, AtomicWriteReportsWhyItCannotWrite) {
    TempDir dir;
    Value v = Value::dictionary();
    v.set("Zorede", Value::integer(1));

    // The parent folder does not exist, and the writer is expected to report that rather than
    // create it.
    const std::string nowhere = dir.file("missing/RulesDict.dict");
    const std::string reason = plist::writeFileAtomically(nowhere, v);
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;

    // Root can write almost anywhere; these fail for everyone. A folder where the file should
    // be is left alone, with nothing beside it.
    const std::string folderInTheWay = dir.file("BestScores.dict");
    ASSERT_EQ(mkdir(folderInTheWay.c_str(), 0755), 0);
    const std::string blocked = plist::writeFileAtomically(folderInTheWay, v);
    EXPECT_EQ(blocked, "it is a folder, not a file");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"BestScores.dict"});
    // The folder must go, because the last check of this test expects RulesDict.dict to be the
    // only entry.
    rmdir(folderInTheWay.c_str());
    // The proc file system lets nobody create files in it, root included, so this failure does not
    // depend on who runs the test.
    const std::string proc = plist::writeFileAtomically("/proc/RulesDict.dict", v);
    EXPECT_FALSE(proc.empty());
    EXPECT_NE(proc.find("/proc"), std::string::npos) << proc;

    const std::string path = dir.file("RulesDict.dict");
    spit(path, "old contents");
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // folder is what has to be closed.
    chmod(dir.path.c_str(), 0555);
    // Root passes the access check despite the mode, and the write would then succeed, so the
    // remaining checks are skipped.
    if (access(dir.path.c_str(), W_OK) == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string denied = plist::writeFileAtomically(path, v);
    EXPECT_NE(denied.find("Permission denied"), std::string::npos) << denied;
    // The message has to name the folder, since its permissions, not those of the file, are what
    // stands in the way.
    EXPECT_NE(denied.find(dir.path), std::string::npos) << denied;
    EXPECT_EQ(slurp(path), "old contents");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"RulesDict.dict"});
}

// Whole files into memory and resource paths, through the toolkit layer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/FileIO.h"
#include "platform/HeadlessToolkit.h"

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {
class FileIO : public testing::Test {
  protected:
    void SetUp() override {
        platform::setSharedToolkit(&toolkit);
        char tmpl[] = "/tmp/tarnel-fileio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        platform::setSharedToolkit(nullptr);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    platform::HeadlessToolkit toolkit;
    fs::path dir;
};
}  // namespace

TEST_F(FileIO, FileDataIsExactlyTheFilesBytes) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"ten", std::string("0123\0\r\n\xff"
                            "89",
                            10)},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.bytes);
        size_t length = 12345;
        void* block = getFileData(path.c_str(), &length);
        ASSERT_NE(block, nullptr) << c.name;
        EXPECT_EQ(length, c.bytes.size()) << c.name;
        EXPECT_EQ(std::memcmp(block, c.bytes.data(), c.bytes.size()), 0) << c.name;
        free(block);
        // The length is optional.
        block = getFileData(path.c_str());
        EXPECT_NE(block, nullptr);
        free(block);
    }
}

TEST_F(FileIO, MissingFileAndFolder) {
    const std::string missing = (dir / "nothing.here").string();
    size_t length = 7;
    CaptureStdout();
    EXPECT_EQ(getFileData(missing.c_str(), &length), nullptr);
    EXPECT_EQ(GetCapturedStdout(), "No file exists at " + missing + "\n");
    EXPECT_EQ(length, 0u);

    // Something that exists but cannot be read as a file gives an empty block.
    void* block = getFileData(dir.c_str(), &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 0u);
    free(block);
}

TEST_F(FileIO, ResourcePathOfTheModelAndOfNothing) {
    char buffer[kResourcePathSize];
    CaptureStdout();
    getResourcePath("Zorede", "dxf", buffer);
    EXPECT_EQ(GetCapturedStdout(), "resource: :/Zorede.dxf\n");
    EXPECT_STREQ(buffer, ":/Zorede.dxf");
    // The path it names is readable.
    size_t length = 0;
    void* data = getFileData(buffer, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_GT(length, 100u);
    free(data);

    std::memset(buffer, 'x', sizeof buffer);
    CaptureStdout();
    getResourcePath("Zorede", "bmp", buffer);
    EXPECT_EQ(GetCapturedStdout(), "No resource Zorede of type bmp\n");
    EXPECT_STREQ(buffer, "");
}

TEST_F(FileIO, ResourcePathThatDoesNotFitLeavesTheBufferEmpty) {
    const std::string longPath = "/" + std::string(5000, 'd') + "/model.dxf";
    toolkit.resources["Long.dxf"] = longPath;
    toolkit.resources["Short.dxf"] = "/models/short.dxf";
    // A guard band after a small buffer shows any write past its end.
    char buffer[64 + 16];
    std::memset(buffer, '#', sizeof buffer);
    CaptureStdout();
    getResourcePath("Long", "dxf", buffer, 64);
    EXPECT_EQ(GetCapturedStdout(), "Path of resource Long of type dxf is too long\n");
    EXPECT_STREQ(buffer, "");
    for (size_t i = 64; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#');

    char big[kResourcePathSize];
    CaptureStdout();
    getResourcePath("Long", "dxf", big);
    GetCapturedStdout();
    EXPECT_STREQ(big, "");
    CaptureStdout();
    getResourcePath("Short", "dxf", big);
    EXPECT_EQ(GetCapturedStdout(), "resource: /models/short.dxf\n");
    EXPECT_STREQ(big, "/models/short.dxf");
}

// Paths are the file system's bytes: a name that is not UTF-8, a relative name that starts
// with ':' (no resource unless getResourcePath handed it out), a FIFO that must not hang.
TEST_F(FileIO, PathsAreBytesAndOnlyHandedOutNamesReachResources) {
    const std::string latin1 = write("caf\xe9.dxf", "0\nEOF\n");
    const std::string colonDir = (dir / ":").string();
    fs::create_directory(colonDir);
    std::ofstream(colonDir + "/Nebula.png", std::ios::binary) << "mine";
    const std::string fifo = (dir / "pipe.dxf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    struct Back {
        ~Back() { (void)chdir("/"); }
    } back;

    struct Case {
        std::string path;
        std::string bytes;  // what getFileData hands out
    };
    const Case cases[] = {
        {latin1, "0\nEOF\n"},
        {"caf\xe9.dxf", "0\nEOF\n"},
        {":/Nebula.png", "mine"},  // the file in the folder named ":", not the resource
        {fifo, ""},                // there, but no file to read: an empty block at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        size_t length = 99;
        CaptureStdout();
        void* block = getFileData(c.path.c_str(), &length);
        EXPECT_EQ(GetCapturedStdout(), "");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::string(static_cast<char*>(block), length), c.bytes);
        free(block);
    }
    CaptureStdout();
    EXPECT_EQ(getFileData(":Missing.dxf"), nullptr);
    EXPECT_EQ(GetCapturedStdout(), "No file exists at :Missing.dxf\n");

    // A texture from a name that is not UTF-8 is looked for on disk, not reported missing.
    CaptureStdout();
    EXPECT_EQ(createTextureFromFile("caf\xe9.dxf"), 0xFFFFFFFFu);
    EXPECT_EQ(GetCapturedStdout(), "Error opening image file caf\xe9.dxf\n");

    // Once getResourcePath names the model, that name is the compiled-in resource.
    char buffer[kResourcePathSize];
    CaptureStdout();
    getResourcePath("Zorede", "dxf", buffer);
    GetCapturedStdout();
    size_t length = 0;
    void* model = getFileData(buffer, &length);
    ASSERT_NE(model, nullptr);
    EXPECT_GT(length, 100u);
    free(model);
}

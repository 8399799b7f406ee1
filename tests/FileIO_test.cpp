// Whole files into memory and resource paths, through the toolkit layer.
#include <gtest/gtest.h>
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

/*
 * Checks LoadOrCreateKeyFile against a real file system: a missing file is created with owner-only
 * rights, a second call returns the same key, and a file that is too open or too short gives an
 * empty key. Each test works in its own temporary folder, removed afterwards.
 */
#include "server/core/key_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace Bastion::Server {
namespace {

class KeyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/bastion-key-test.XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        _folder = folder;
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }
    std::filesystem::path _folder;
};

TEST_F(KeyFileTest, CreatesAnOwnerOnlyKeyOnceAndReadsItBack) {
    const auto path = _folder / "server.key";
    const KeyFileResult first = LoadOrCreateKeyFile(path);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_TRUE(first.created);
    EXPECT_GE(first.key.size(), 64u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const KeyFileResult second = LoadOrCreateKeyFile(path);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.key, first.key);
}

TEST_F(KeyFileTest, RefusesAKeyOthersCanReadOrAShortOne) {
    const auto open = _folder / "open.key";
    std::ofstream(open) << std::string(64, 'a');
    ::chmod(open.c_str(), 0644);
    const KeyFileResult readable = LoadOrCreateKeyFile(open);
    EXPECT_TRUE(readable.key.empty());
    EXPECT_NE(readable.error.find("chmod 600"), std::string::npos);
    EXPECT_EQ(readable.error.find(std::string(64, 'a')), std::string::npos);  // never the key

    const auto shortKey = _folder / "short.key";
    // The mode is right this time, so the length of three characters is what gets the key refused.
    std::ofstream(shortKey) << "abc";
    ::chmod(shortKey.c_str(), 0600);
    EXPECT_TRUE(LoadOrCreateKeyFile(shortKey).key.empty());
}

}  // namespace
}  // namespace Bastion::Server

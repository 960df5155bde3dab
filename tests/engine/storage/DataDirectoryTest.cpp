/*
 * Checks how the data folder is chosen and how it is put in place. The parameterized test fixes
 * the application identity and both environment variables, then compares the resolved path for
 * each case. The last test switches to a real scratch folder and checks creation, the current
 * folder, and the error when a file is in the way.
 */
#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/storage/StorageTestHelpers.h"
#include "tests/support/ScopedIdentity.h"

namespace eng {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : _name(name) {
        // Copied before the change below, since setenv and unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

struct ResolveCase {
    const char* name;
    // Empty when no folder was asked for.
    const char* explicitDir;
    const char* xdg;  ///< nullptr: unset
    const char* expected;
};

void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirectoryResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataDirectoryResolve, PicksTheFirstGivenPlaceWithTheFolderTheApplicationNamed) {
    const test::ScopedIdentity identity({"Some Tool", "sometool", "SOMETOOL_"});
    // Pinned because three of the cases fall through to the home folder.
    const EnvOverride home("HOME", "/home/player");
    const EnvOverride xdg("XDG_DATA_HOME", GetParam().xdg);
    EXPECT_EQ(DataDirectory::Resolve(GetParam().explicitDir), std::filesystem::path(GetParam().expected));
}

// An explicit folder is used as given, without the application's name appended; the other places
// get it. A relative or empty XDG_DATA_HOME counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Places, DataDirectoryResolve,
    ::testing::Values(ResolveCase{"Explicit", "saves/run1", "/xdg", "saves/run1"},
                      ResolveCase{"Xdg", "", "/xdg", "/xdg/sometool"},
                      ResolveCase{"RelativeXdgIgnored", "", "relative/data",
                                  "/home/player/.local/share/sometool"},
                      ResolveCase{"EmptyXdgIgnored", "", "", "/home/player/.local/share/sometool"},
                      ResolveCase{"Home", "", nullptr, "/home/player/.local/share/sometool"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirectory, SetCreatesTheFolderOrReportsWhatIsInTheWay) {
    test::ScratchDir dir;
    const auto folder = dir / "a" / "b";
    EXPECT_TRUE(DataDirectory::Set(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataDirectory::Get(), folder);

    // A regular file stands where the folder should be.
    test::WriteBytes(dir / "file", "x");
    LogCapture log;
    EXPECT_FALSE(DataDirectory::Set(dir / "file"));
    EXPECT_EQ(log.Count(LogLevel::Error, (dir / "file").string()), 1);
}

}  // namespace
}  // namespace eng

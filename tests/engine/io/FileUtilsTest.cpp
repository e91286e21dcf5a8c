/*
 * Exercises the shared FileUtils instance against real files in a scratch folder made for each
 * test. The tests lay out a small tree, point the asset root and search paths at it, and then
 * compare lookups, listings and writes with what is really on disk. Because the instance outlives
 * each test, the fixture saves the root and search paths beforehand and puts them back afterwards.
 * The write tests also change state of the whole process, such as an environment variable, a
 * resource limit and a signal handler, and each restores it before going on.
 */
#include "io/FileUtils.h"

#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stage {
namespace {

using testing::ScratchFolder;

// Only the root and the search paths are saved here. The writable path is not, so a test that
// changes it has to leave a harmless one behind itself.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _savedRoot = files().getAssetRoot();
        _savedSearchPaths = files().getSearchPaths();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed ASSERT, and before the fixture's members
        // are destroyed, so the shared instance stops pointing at the scratch folder before that
        // folder goes.
        files().setAssetRoot(_savedRoot);
        files().setSearchPaths(_savedSearchPaths);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    ScratchFolder scratch;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

TEST_F(FileUtilsTest, LooksUnderEachSearchPathInOrderThenUnderTheRoot)
{
    // both.png exists in all three places with different contents, so the path and the text both
    // show which place won.
    scratch.write("assets/artbase/both.png", "a");
    scratch.write("assets/android/both.png", "b");
    scratch.write("assets/both.png", "root");
    scratch.write("assets/android/androidOnly.png", "b");
    scratch.write("assets/rootOnly.png", "root");
    scratch.write("assets/artbase/ui/named.png", "a");  // the game names some paths with "artbase/"
    scratch.write("assets/artbase/folder/inside.txt", "a");
    files().setAssetRoot(scratch.path("assets"));
    // One entry ends in a slash and the other does not; both have to work as folder prefixes.
    files().setSearchPaths({"artbase/", "android"});

    struct Case {
        // The name is a std::string and not a char pointer so that one case can hold a NUL byte.
        // Cut at that byte it would read both.png, which exists, yet the lookup has to find
        // nothing.
        std::string name, expected;  // expected relative to the scratch folder, "" for nowhere
    } cases[] = {
        {"both.png", "assets/artbase/both.png"},
        {"androidOnly.png", "assets/android/androidOnly.png"},
        {"rootOnly.png", "assets/rootOnly.png"},
        {"artbase/ui/named.png", "assets/artbase/ui/named.png"},
        {"ui/named.png", "assets/artbase/ui/named.png"},
        {"missing.png", ""},
        {"folder", ""},  // folders are not files
        {"", ""},
        {std::string("both.png\0.jpg", 12), ""},
        {"../assets/rootOnly.png", "assets/rootOnly.png"},  // joined as given
        {scratch.path("assets/rootOnly.png"), "assets/rootOnly.png"},
        {scratch.path("assets/missing.png"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expectation stays an empty string and is not joined to the scratch folder,
        // because a failed lookup returns an empty path.
        std::string expected = c.expected.empty() ? "" : scratch.path(c.expected);
        std::string found = files().fullPathForFilename(c.name);
        // "../assets/rootOnly.png" is found only under the root, as assets/../assets/rootOnly.png.
        // The lookup leaves the ".." in place, so the path is normalised here before it is
        // compared.
        if (found.find("/../") != std::string::npos)
            found = std::filesystem::weakly_canonical(found).string();
        EXPECT_EQ(found, expected);
        // The existence check must agree with the lookup for the same name, including folders,
        // which count as not existing.
        EXPECT_EQ(files().isFileExist(c.name), !expected.empty());
    }
    // Folder lookups use the search paths too: "folder" lies only under artbase.
    EXPECT_TRUE(files().isDirectoryExist("folder"));
    EXPECT_TRUE(files().isDirectoryExist(scratch.path("assets")));
    EXPECT_FALSE(files().isDirectoryExist("both.png"));
    EXPECT_EQ(files().getStringFromFile("both.png"), "a");
    EXPECT_FALSE(files().getDataFromFile("missing.png"));
}

TEST_F(FileUtilsTest, ChangingTheRootOrTheSearchPathsForgetsCachedLookups)
{
    scratch.write("one/artbase/pic.png", "one-artbase");
    scratch.write("one/android/pic.png", "one-android");
    scratch.write("two/pic.png", "two");
    files().setAssetRoot(scratch.path("one"));
    files().setSearchPaths({"artbase/", "android/"});
    // This first read puts pic.png in the cache. Without it the later reads would pass even if a
    // change of paths forgot nothing.
    EXPECT_EQ(files().getStringFromFile("pic.png"), "one-artbase");
    files().setSearchPaths({"android/"});
    EXPECT_EQ(files().getStringFromFile("pic.png"), "one-android");
    // The search path is still android/, which does not exist under "two", so the file is found
    // directly under the new root.
    files().setAssetRoot(scratch.path("two"));
    EXPECT_EQ(files().getStringFromFile("pic.png"), "two");

    // Absolute paths are not cached: a removed file is gone at once.
    std::string written = scratch.write("written.png", "x");
    EXPECT_TRUE(files().isFileExist(written));
    ASSERT_TRUE(files().removeFile(written));
    EXPECT_FALSE(files().isFileExist(written));
}

TEST_F(FileUtilsTest, ListFilesGivesSortedRegularFilesOnly)
{
    // b.png is written before a.png so that the order of creation differs from the sorted order.
    scratch.write("assets/artbase/photos/b.png", "b");
    scratch.write("assets/artbase/photos/a.png", "a");
    scratch.write("assets/artbase/photos/sub/c.png", "c");
    scratch.write("elsewhere/secret.png", "s");
    std::string photos = scratch.path("assets/artbase/photos");
    // Three links that must not be listed: one to a regular file, one to a folder and one to
    // nothing. The first shows that an entry is judged by itself and not by what it points to.
    ASSERT_EQ(symlink(scratch.path("elsewhere/secret.png").c_str(), (photos + "/linkToFile.png").c_str()), 0);
    ASSERT_EQ(symlink(scratch.path("elsewhere").c_str(), (photos + "/linkToFolder").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/nothing", (photos + "/dangling.png").c_str()), 0);
    files().setAssetRoot(scratch.path("assets"));
    files().setSearchPaths({"artbase/"});

    std::vector<std::string> expected{"a.png", "b.png"};
    EXPECT_EQ(files().listFiles(photos), expected);
    // A relative folder name is resolved through the artbase/ search path and gives the same bare
    // names as the absolute path.
    EXPECT_EQ(files().listFiles("photos"), expected);
    EXPECT_TRUE(files().listFiles("nowhere").empty());
    // Listing a file, like listing a missing folder, gives an empty list.
    EXPECT_TRUE(files().listFiles(photos + "/a.png").empty());
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParentsAndWritablePathIsCreatedOnFirstUse)
{
    std::string nested = scratch.path("x/y/z");
    EXPECT_TRUE(files().createDirectory(nested));
    EXPECT_TRUE(files().createDirectory(nested));  // already there
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    std::string file = scratch.write("plain", "p");
    // A folder cannot be made below a plain file, so this has to report failure.
    EXPECT_FALSE(files().createDirectory(file + "/below"));

    files().setWritablePath(scratch.path("data/mine"));
    // The path was set without a final slash and comes back with one, so callers can append a file
    // name directly.
    EXPECT_EQ(files().getWritablePath(), scratch.path("data/mine/"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path("data/mine")));

    // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable and an empty one look the same here, and both end up unset.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", scratch.path("xdg").c_str(), 1);
    // An empty writable path selects the default, which is built from XDG_DATA_HOME.
    files().setWritablePath("");
    // The path must be asked for while the variable still points at the scratch folder. The checks
    // come after the variable is restored, so a failing one cannot leave it changed.
    std::string fromXdg = files().getWritablePath();
    if (savedXdg.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_EQ(fromXdg, scratch.path("xdg/festoria/"));
    struct stat st;
    ASSERT_EQ(stat(fromXdg.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask keeps only the owner's bits: the owner needs full access, and the other bits are
    // left open.
    EXPECT_EQ(st.st_mode & 0700, 0700u);
    files().setWritablePath(scratch.path("data/mine"));  // never leave the default in use
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    std::string target = scratch.write("store.txt", "old");
    ASSERT_TRUE(files().writeStringToFile("new contents", target));
    EXPECT_EQ(testing::readText(target), "new contents");
    // Listing the whole folder would show a leftover temporary under whatever name it had.
    EXPECT_EQ(std::vector<std::string>{"store.txt"}, files().listFiles(scratch.path()));
    // Empty contents are a valid write and must leave an empty file, not the old text.
    ASSERT_TRUE(files().writeStringToFile("", target));
    EXPECT_EQ(testing::readText(target), "");
}

// Each case makes the write fail at a different step; the old file must survive unchanged and
// no temporary may be left behind.
TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldFile)
{
    // Rebuilds the name writeStringToFile gives its temporary: the target, ".tmp-" and the process
    // id. The two must stay in step, or the cases below test nothing.
    const std::string temporarySuffix = ".tmp-" + std::to_string(getpid());
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the scratch folder and
        // target are passed in.
        void (*prepare)(const ScratchFolder&, const std::string& target);
        std::string target;
    } cases[] = {
        {"target is a folder", [](const ScratchFolder& s, const std::string& t) { s.write(t + "/keep.txt", "old"); },
         "folder"},
        {"temporary name taken by a folder",
         [](const ScratchFolder& s, const std::string& t) {
             s.write(t, "old");
             // The file inside keeps the folder from being removed as an empty one, so the
             // temporary's name stays taken.
             s.write(t + ".tmp-" + std::to_string(getpid()) + "/keep.txt", "old");
         },
         "taken.txt"},
        {"missing parent folder", [](const ScratchFolder&, const std::string&) {}, "no/such/folder.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(scratch, c.target);
        std::string target = scratch.path(c.target);
        // Noted before the write, so that the check below depends on what was there at the start.
        // With a missing parent neither branch applies.
        bool wasFile = std::filesystem::is_regular_file(target);
        EXPECT_FALSE(files().writeStringToFile("new", target));
        if (wasFile) {
            EXPECT_EQ(testing::readText(target), "old");
        } else if (std::filesystem::is_directory(target)) {
            EXPECT_EQ(testing::readText(target + "/keep.txt"), "old");
        }
        // Asks for a regular file and not for mere existence, because in one case a folder of that
        // name is part of the setup.
        EXPECT_FALSE(std::filesystem::is_regular_file(target + temporarySuffix));
    }

    // The disk filling up in the middle of the write: a file size limit makes write() fail.
    std::string target = scratch.write("full.txt", "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails with
    // an error that the code under test can handle.
    auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 4096 bytes
    // written below cannot fit in 16.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool written = files().writeStringToFile(std::string(4096, 'n'), target);
    // The limit covers every file this process writes, so it is lifted before any check can fail
    // and return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(testing::readText(target), "old");
    EXPECT_FALSE(testing::exists(target + temporarySuffix));

    if (geteuid() != 0) {  // permissions do not stop root
        std::string locked = scratch.write("locked/file.txt", "old");
        // Without write permission on the folder no temporary can be created in it, although the
        // target file itself is writable.
        chmod(scratch.path("locked").c_str(), 0555);
        EXPECT_FALSE(files().writeStringToFile("new", locked));
        // Write permission is given back so that the folder's contents can be removed after the
        // test.
        chmod(scratch.path("locked").c_str(), 0755);
        EXPECT_EQ(testing::readText(locked), "old");
    }
}

}  // namespace
}  // namespace stage

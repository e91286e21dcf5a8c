/*
 * Tests UserDefault, a typed key-value store kept in a JSON file, through its shared instance and
 * a file in a scratch folder. Setters change only memory, flush writes the file, and setting the
 * store path again drops what is in memory and reads the disk, which is how the tests imitate a
 * restart. The later tests put a leftover temporary, damaged contents or a folder in the store's
 * place. They check that old data is never lost and that reads still give sensible values.
 */
#include "io/UserDefault.h"

#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace stage {
namespace {

using testing::exists;
using testing::readText;

class UserDefaultTest : public ::testing::Test {
protected:
    // The instance is shared between tests, so pointing it at a new, still missing file is also
    // what empties it.
    void SetUp() override { store().setStorePath(storeFile); }
    static UserDefault& store() { return UserDefault::getInstance(); }
    void reload() { store().setStorePath(storeFile); }

    testing::ScratchFolder scratch;
    // Declared after scratch because its initialiser uses it, and members are initialised in order
    // of declaration.
    std::string storeFile = scratch.path("UserDefault.json");
};

TEST_F(UserDefaultTest, MissingFileReadsAsDefaultsAndIsOnlyWrittenOnFlush)
{
    EXPECT_FALSE(store().getBoolForKey("sound"));
    EXPECT_TRUE(store().getBoolForKey("sound", true));
    EXPECT_EQ(store().getIntegerForKey("level", 7), 7);
    EXPECT_EQ(store().getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store().getStringForKey("name"), "");
    EXPECT_EQ(store().getStringForKey("name", "guest"), "guest");
    EXPECT_TRUE(store().getAllEntries().empty());
    // A setter alone must not touch the disk; the file appears only with the flush.
    store().setIntegerForKey("level", 1);
    EXPECT_FALSE(exists(storeFile));
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(exists(storeFile));
}

TEST_F(UserDefaultTest, ValuesSurviveAReloadWithTheirTypes)
{
    store().setBoolForKey("sound", true);
    store().setIntegerForKey("level", -42);
    store().setIntegerForKey("max", 2147483647);
    store().setFloatForKey("volume", 0.1f);
    // Quotes, a line break and a non-ASCII letter all have to survive the JSON escaping.
    store().setStringForKey("name", "Zoë \"the\" painter\n");
    store().setStringForKey("empty", "");
    ASSERT_TRUE(store().flush());
    reload();

    EXPECT_TRUE(store().getBoolForKey("sound"));
    EXPECT_EQ(store().getIntegerForKey("level"), -42);
    EXPECT_EQ(store().getIntegerForKey("max"), 2147483647);
    EXPECT_EQ(store().getFloatForKey("volume"), 0.1f);  // exactly the float that was stored
    EXPECT_EQ(store().getStringForKey("name"), "Zoë \"the\" painter\n");
    // A stored empty string is a real value, so the default is not used.
    EXPECT_EQ(store().getStringForKey("empty", "default"), "");
    EXPECT_FALSE(store().isDirty());

    std::vector<std::pair<std::string, std::string>> types;
    for (const auto& entry : store().getAllEntries())
        types.emplace_back(entry.key, entry.type + "=" + entry.value);
    // Entries come back sorted by key, although they were set in another order. The float has nine
    // significant digits, which is enough to give back the very same float.
    std::vector<std::pair<std::string, std::string>> expected{
        {"empty", "string="},        {"level", "integer=-42"},
        {"max", "integer=2147483647"}, {"name", "string=Zoë \"the\" painter\n"},
        {"sound", "bool=true"},      {"volume", "float=0.100000001"},
    };
    EXPECT_EQ(types, expected);
}

TEST_F(UserDefaultTest, FlushWritesOnlyWhenSomethingChanged)
{
    store().setIntegerForKey("stars", 3);
    ASSERT_TRUE(store().flush());
    // With the file removed behind the store's back, its presence shows whether a later flush
    // wrote anything.
    ASSERT_EQ(unlink(storeFile.c_str()), 0);

    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(exists(storeFile)) << "nothing changed, nothing written";
    store().setIntegerForKey("stars", 3);
    EXPECT_FALSE(store().isDirty()) << "the same value again is no change";

    store().deleteValueForKey("stars");
    EXPECT_TRUE(store().isDirty());
    ASSERT_TRUE(store().flush());
    // Reading from disk again shows that the deletion reached the file and not just memory.
    reload();
    EXPECT_EQ(store().getIntegerForKey("stars", -1), -1);
}

// A crash after the temporary was written but before the rename leaves that temporary beside
// the old store: the old values must still be read, and the next flush must still work.
TEST_F(UserDefaultTest, LeftoverTemporaryFromACrashDoesNotDisturbTheStore)
{
    store().setStringForKey("album", "saved");
    ASSERT_TRUE(store().flush());
    // This name carries our own process id, so the next flush uses it for its own temporary. The
    // one below carries a different number and must be left alone.
    std::string ours = scratch.write("UserDefault.json.tmp-" + std::to_string(getpid()), "{\"version\": 1, \"val");
    std::string other = scratch.write("UserDefault.json.tmp-99999999", "garbage");

    reload();
    EXPECT_EQ(store().getStringForKey("album"), "saved");
    // A leftover temporary is no sign of damage: the store itself is whole and must not be moved
    // aside.
    EXPECT_FALSE(exists(storeFile + ".damaged"));

    store().setStringForKey("album", "newer");
    ASSERT_TRUE(store().flush());
    reload();
    EXPECT_EQ(store().getStringForKey("album"), "newer");
    EXPECT_FALSE(exists(ours)) << "our own temporary became the store";
    EXPECT_EQ(readText(other), "garbage") << "another process's temporary is not ours to touch";
}

TEST_F(UserDefaultTest, DamagedStoreIsKeptAsideAndReadsAsDefaults)
{
    // Beyond broken syntax, these are valid JSON that the store cannot accept: a wrong top level,
    // another version, a value that does not match its type, an unknown type or an entry that is
    // no object. 4294967296 is 2^32, which would quietly become 0 if cut to 32 bits.
    const char* damaged[] = {
        "{\"version\": 1, \"values\": {\"a\": {\"type\": \"integer\", \"val",  // cut short
        "",
        "[1, 2, 3]",
        "{\"version\": 2, \"values\": {}}",
        "{\"version\": 1, \"values\": {\"a\": {\"type\": \"integer\", \"value\": \"seven\"}}}",
        "{\"version\": 1, \"values\": {\"a\": {\"type\": \"integer\", \"value\": 4294967296}}}",
        "{\"version\": 1, \"values\": {\"a\": {\"type\": \"colour\", \"value\": 1}}}",
        "{\"version\": 1, \"values\": {\"a\": 5}}",
    };
    int copy = 0;
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        scratch.write("UserDefault.json", content);
        ::testing::internal::CaptureStderr();
        reload();
        std::string log = ::testing::internal::GetCapturedStderr();
        // Exactly one line is logged for each damaged file, and it has to name the file.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(storeFile), std::string::npos) << log;

        EXPECT_EQ(store().getIntegerForKey("a", -1), -1);
        EXPECT_TRUE(store().getAllEntries().empty());
        // Earlier damaged copies are never overwritten: each one gets the next free name.
        std::string aside = storeFile + ".damaged" + (copy ? "." + std::to_string(copy) : "");
        EXPECT_EQ(readText(aside), content);
        // The damaged file is moved and not copied, which leaves its name free for a new store.
        EXPECT_FALSE(exists(storeFile));
        ++copy;
    }

    // After the damage the store has to work normally again, and its new file must leave the first
    // copy as it was.
    store().setIntegerForKey("a", 9);
    ASSERT_TRUE(store().flush());
    reload();
    EXPECT_EQ(store().getIntegerForKey("a"), 9);
    EXPECT_EQ(readText(storeFile + ".damaged"), damaged[0]);
}

TEST_F(UserDefaultTest, StoreThatCannotBeReadIsNeverOverwritten)
{
    // Unlike a missing file, this one is there but cannot be read, so its contents are unknown and
    // flush has to refuse to replace it.
    scratch.write("UserDefault.json/inside", "not a file");  // the store's name is taken by a folder
    ::testing::internal::CaptureStderr();
    reload();
    store().setBoolForKey("sound", true);
    EXPECT_FALSE(store().flush());
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store().getBoolForKey("sound")) << "the change stays in memory";
    EXPECT_EQ(readText(storeFile + "/inside"), "not a file");
}

}  // namespace
}  // namespace stage

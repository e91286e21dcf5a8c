// Album folders stay inside the pictures folder, and saved pictures never replace earlier ones.

#include "ServicesTestSupport.h"
#include "io/Image.h"
#include "services/PhotoAlbum.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

using testing::readFile;
using testing::RecordingLauncher;
using testing::ScopedVariable;
using testing::TempFolder;
using testing::writeFile;

// Checks the three steps that decide where a picture lands: turning an album name into a folder
// name, choosing a free numbered file in that folder, and finding the user's pictures folder.
// Files are written only below temporary folders, and the clock, HOME and xdg-user-dir output are
// supplied by the tests, so results don't depend on the machine.
TEST(PhotoAlbum, AlbumNamesBecomeSafeFolderNames)
{
    // A pair of dots becomes one underscore, as does each slash or backslash, so "../../etc" gives
    // four underscores before "etc". Leading dots and spaces are trimmed, and a name with nothing
    // left, such as ". .", falls back to "Festoria".
    const std::pair<std::string, std::string> cases[] = {
        {"Festoria", "Festoria"},
        {"Our Party 2", "Our Party 2"},
        {"f\xc3\xaate", "f\xc3\xaate"},
        {"../../etc", "____etc"},
        {"a/b\\c", "a_b_c"},
        {"..", "_"},
        {"x..y", "x_y"},
        {".hidden", "hidden"},
        {" . spaced ", "spaced"},
        {"tab\there\n", "tabhere"},
        {"", "Festoria"},
        {"/", "_"},
        {". .", "Festoria"},
    };
    for (const auto& [name, folder] : cases)
        EXPECT_EQ(albumFolderName(name), folder) << "'" << name << "'";

    // Long names are cut between characters, never inside one.
    std::string longName = "a";
    for (int i = 0; i < 200; ++i)
        longName += "\xc3\xa9";
    // The one-byte "a" plus 49 two-byte characters make 99 bytes; a cut at 100 would split the
    // next character.
    EXPECT_EQ(albumFolderName(longName).size(), 99u);
}

TEST(PhotoAlbum, SavesNumberedPicturesWithoutReplacingAny)
{
    TempFolder pictures;
    // The fixed clock gives both saves the same stamp, so only the number can keep them apart.
    const PhotoAlbum album(pictures.path(), [] { return std::string("20240131-154502"); });
    writeFile(pictures / "Our Party/20240131-154502-1.png", "kept");

    const auto first = album.save(stage::Image(4, 3), "Our Party");
    const auto second = album.save(stage::Image(4, 3), "Our Party");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, pictures / "Our Party/20240131-154502-2.png");
    EXPECT_EQ(*second, pictures / "Our Party/20240131-154502-3.png");
    EXPECT_EQ(readFile(pictures / "Our Party/20240131-154502-1.png"), "kept");
    // A PNG file starts with one non-text byte, then these three letters.
    EXPECT_EQ(readFile(*second).substr(1, 3), "PNG");
}

TEST(PhotoAlbum, SavingFailsWhenTheAlbumFolderCannotBeMade)
{
    TempFolder folder;
    // A plain file stands where the pictures folder should be, so no folder can be created beneath
    // it.
    writeFile(folder / "not-a-folder", "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PhotoAlbum(folder / "not-a-folder").save(stage::Image(2, 2), "Festoria"), std::nullopt);
    EXPECT_EQ(PhotoAlbum("").save(stage::Image(2, 2), "Festoria"), std::nullopt);
    ::testing::internal::GetCapturedStderr();
}

TEST(PhotoAlbum, ThePicturesFolderIsTheDesktopsUnlessItIsJustHome)
{
    ScopedVariable home("HOME", "/home/child");
    RecordingLauncher launcher;
    EXPECT_EQ(userPicturesFolder(launcher), "/home/child/Pictures");  // no xdg-user-dir
    launcher.printed["xdg-user-dir"] = "/home/child\n";               // no pictures folder set up
    EXPECT_EQ(userPicturesFolder(launcher), "/home/child/Pictures");
    launcher.printed["xdg-user-dir"] = "/home/child/Bilder/\n";
    EXPECT_EQ(userPicturesFolder(launcher), "/home/child/Bilder");
    // A relative path is refused and the answer falls back to Pictures under HOME.
    launcher.printed["xdg-user-dir"] = "relative\n";
    EXPECT_EQ(userPicturesFolder(launcher), "/home/child/Pictures");
}

}  // namespace
}  // namespace festoria::services

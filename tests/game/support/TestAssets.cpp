/*
 * Points the shared file lookup at a temporary folder and fills that folder with generated files.
 */
#include "TestAssets.h"

#include "io/FileUtils.h"
#include "io/Image.h"

#include <filesystem>
#include <fstream>
#include <vector>

// The old root is read in the initialiser list, before the body overwrites it.
TestAssets::TestAssets() : _previousRoot(stage::FileUtils::getInstance().getAssetRoot())
{
    stage::FileUtils::getInstance().setAssetRoot(_folder.path());
}

// This body runs before the members are destroyed, so the root is back before the folder goes.
TestAssets::~TestAssets() { stage::FileUtils::getInstance().setAssetRoot(_previousRoot); }

void TestAssets::addSound(const std::string& name, double seconds) { writeSilentWav(_folder.path() + name, seconds); }

namespace {
void writeFile(const std::string& fullPath, const char* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path());
    std::ofstream(fullPath, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}
}  // namespace

void TestAssets::addPicture(const std::string& name, int width, int height)
{
    // Four bytes per pixel, all 255: a 2 x 3 picture takes 24. Casting first keeps the product out
    // of int range limits.
    const std::vector<uint8_t> png =
        stage::Image(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)).encodePng();
    writeFile(_folder.path() + name, reinterpret_cast<const char*>(png.data()), png.size());
}

void TestAssets::addText(const std::string& name, const std::string& text)
{
    writeFile(_folder.path() + name, text.data(), text.size());
}

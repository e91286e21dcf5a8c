#include "TestAssets.h"

#include "io/FileUtils.h"

TestAssets::TestAssets() : _previousRoot(stage::FileUtils::getInstance().getAssetRoot())
{
    stage::FileUtils::getInstance().setAssetRoot(_folder.path());
}

TestAssets::~TestAssets() { stage::FileUtils::getInstance().setAssetRoot(_previousRoot); }

void TestAssets::addSound(const std::string& name, double seconds) { writeSilentWav(_folder.path() + name, seconds); }

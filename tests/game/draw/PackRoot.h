#pragma once
// The asset root and search paths pointed at a folder (the built pack, or a test's own assets)
// with the game's search paths, and put back afterwards.

#include "common/AssetContract.h"

#include "io/FileUtils.h"

#include <string>
#include <vector>

class PackRoot {
public:
    explicit PackRoot(const std::string& root = FESTORIA_RESOURCES)
    {
        stage::FileUtils::getInstance().setAssetRoot(root);
        stage::FileUtils::getInstance().setSearchPaths(kGameSearchPaths);
    }
    ~PackRoot()
    {
        stage::FileUtils::getInstance().setAssetRoot(_previousRoot);
        stage::FileUtils::getInstance().setSearchPaths(_previousPaths);
    }
    PackRoot(const PackRoot&) = delete;
    PackRoot& operator=(const PackRoot&) = delete;

private:
    std::string _previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    std::vector<std::string> _previousPaths = stage::FileUtils::getInstance().getSearchPaths();
};

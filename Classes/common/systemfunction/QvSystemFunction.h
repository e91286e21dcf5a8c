#pragma once
// The system functions the game uses: the more-games page, web pages, asset folder listing,
// external storage, the photo album and e-mail. Each call goes to the platform's services.

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Image;
}

class QvSystemFunction {
public:
    static void cacheMoreGame();
    static void showMoreGame();
    static void openUrl(const std::string& address);
    // The names of the files in an asset folder; their count is what callers rely on.
    static std::vector<std::string> listAssetFiles(const std::string& folder);
    static std::string getSDCardPath();
    // `callback` runs once, with true when the picture was saved.
    static void saveToAlbum(const stage::Image& picture, const std::function<void(bool)>& callback,
                            const std::string& albumName);
    static void sendEmailAndFilePic(const std::string& subject, const std::string& body, const std::string& filePath);
};

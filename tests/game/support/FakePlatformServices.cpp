/*
 * Handles the two requests that are answered later: each logs its arguments as text, then parks
 * its callback in a list for the test to run.
 */
#include "FakePlatformServices.h"

#include "io/Image.h"

void FakePlatformServices::saveToAlbum(const stage::Image& picture, std::function<void(bool)> done,
                                       const std::string& albumName)
{
    calls.push_back("saveToAlbum(" + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + "," +
                    albumName + ")");
    pendingAlbumSaves.push_back(std::move(done));
}

void FakePlatformServices::requestRuntimePermissions(int requestCode, int permission,
                                                     std::function<void(int, bool)> answer)
{
    calls.push_back("requestRuntimePermissions(" + std::to_string(requestCode) + "," + std::to_string(permission) + ")");
    // The closure binds the request code, so the test supplies just granted or not.
    pendingPermissions.push_back([requestCode, answer](bool granted) { answer(requestCode, granted); });
}

/*
 * Stateless forwarding: each function looks up the current platform services at the call, so a
 * newly installed implementation takes effect from the next call on. Results come back unchanged.
 */
#include "QvSystemFunction.h"

#include "PlatformServices.h"

void QvSystemFunction::cacheMoreGame() { PlatformServices::current().cacheMoreGame(); }
void QvSystemFunction::showMoreGame() { PlatformServices::current().showMoreGame(); }
void QvSystemFunction::openUrl(const std::string& address) { PlatformServices::current().openUrl(address); }

std::vector<std::string> QvSystemFunction::listAssetFiles(const std::string& folder)
{
    return PlatformServices::current().listAssetFiles(folder);
}

std::string QvSystemFunction::getSDCardPath() { return PlatformServices::current().getSDCardPath(); }

void QvSystemFunction::saveToAlbum(const stage::Image& picture, const std::function<void(bool)>& callback,
                                   const std::string& albumName)
{
    // The services take the callback by value, so the caller's own function object need not
    // outlive this call. An empty callback is passed on as it is.
    PlatformServices::current().saveToAlbum(picture, callback, albumName);
}

void QvSystemFunction::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                           const std::string& filePath)
{
    PlatformServices::current().sendEmailAndFilePic(subject, body, filePath);
}

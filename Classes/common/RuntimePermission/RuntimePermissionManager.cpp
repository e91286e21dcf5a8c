#include "RuntimePermissionManager.h"

#include "PlatformServices.h"

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, int permission)
{
    PlatformServices::current().requestRuntimePermissions(requestCode, permission, [](int code, bool granted) {
        // A copy, so the handler may replace itself.
        const auto handler = onPermissionGrantedResult;
        if (handler)
            handler(code, granted);
    });
}

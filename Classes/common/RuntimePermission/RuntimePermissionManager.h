#pragma once
// Run-time permissions. The answer to a request goes to onPermissionGrantedResult as it is when
// the answer arrives, so a layer that clears it when it leaves never hears a late answer.

#include <functional>

class RuntimePermissionManager {
public:
    // Writing pictures to shared storage (album saving and sharing).
    static constexpr int kStoragePermission = 0x800000;

    inline static std::function<void(int requestCode, bool granted)> onPermissionGrantedResult;

    static void requestRuntimePermissions(int requestCode, int permission);
};

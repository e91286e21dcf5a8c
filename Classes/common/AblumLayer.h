#pragma once
// The photo pop-up (save to album, share by e-mail). For now only its share texts live here; the
// launch fills them in before any scene can open the pop-up.

#include <string>

class AblumLayer {
public:
    // The album name and e-mail subject.
    inline static std::string mailTitle;
    // The e-mail body.
    inline static std::string mailcontent;
};

#pragma once
// The adapter of every icon list: each cell gets a common frame behind its icon, and a tapped cell
// gets the chosen frame instead (one cell at a time) before the scene's callback hears the tap.

#include "list/MyBaseAdapter.h"

#include "core/RefPtr.h"

#include <string>

namespace stage {
class Sprite;
}

namespace Nimbo {

class IconListAdapter : public MyBaseAdapter {
public:
    static constexpr const char* kIconBgName = "icon_bg";

    // Created with new and autoreleased by the scene.
    explicit IconListAdapter(std::vector<std::string> itemPaths = {});
    ~IconListAdapter() override;

    // The base's cell, decorated by configItem.
    EventSprite* getItem(size_t index) override;
    // The adapter's own tap handler, which moves the chosen frame and then calls the scene's callback.
    ItemClick getItemClick() override { return clickHandler; }

    virtual const std::string& getIconBg() const { return iconBg; }
    virtual void setIconBg(const std::string& path) { iconBg = path; }
    virtual const std::string& getChooseBg() const { return chooseBg; }
    virtual void setChooseBg(const std::string& path) { chooseBg = path; }
    // Puts the common frame "icon_bg" behind the icon of a new cell.
    virtual void configItem(EventSprite* cell, size_t index);
    // Shows every cell's common frame but the tapped one's, moves the chosen frame to the cell at
    // `index`, then calls the scene's item callback. Returns true.
    virtual bool tapCell(EventSprite* cell, size_t index);

    // The chosen frame on the last tapped cell, if any.
    stage::Sprite* getChosenFrame() const { return chosenFrame.get(); }

private:
    std::string iconBg = "ui/ui_dec/icon.png";
    std::string chooseBg = "ui/ui_dec/icon_.png";
    // Belongs to the cell it is on; kept referenced so that a cell dropped with its list never
    // leaves it dangling here.
    stage::RefPtr<stage::Sprite> chosenFrame;
    ItemClick clickHandler;
};

}  // namespace Nimbo

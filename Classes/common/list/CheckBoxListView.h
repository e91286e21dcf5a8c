#pragma once
// Turns a layout node full of check boxes into a tab strip: exactly one chosen tab, a squash on
// every tap, and callbacks when another tab is chosen or the chosen one is tapped again.
// A plain value member of its scene; it points at the scene's nodes and owns none of them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace stage {
class Node;
}
namespace stage::ui {
class CheckBox;
class ScrollView;
}  // namespace stage::ui

class CheckBoxListView {
public:
    // The tab and its position among the container's direct children (kNoIndex when it is not one;
    // for a scroll-view container, among the children of its content).
    using TabCallback = std::function<void(stage::ui::CheckBox* box, size_t index)>;
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    static constexpr float kPageScrollSeconds = 0.2f;

    // Another tab became the chosen one.
    TabCallback chooseCallback;
    // The chosen tab was tapped again; when empty, it simply stays chosen.
    TabCallback unchooseCallback;

    // Registers the tab handler on every check box in the container's tree, and measures the
    // distance between its first two children once.
    void setContainer(stage::Node* node);
    stage::Node* getContainer() const { return container; }
    // The container as a scroll view, or null.
    stage::ui::ScrollView* getListView() const;

    // Chooses the direct child at `index` without callbacks; nothing happens past the last child
    // or for the tab already chosen.
    void chooseIndex(size_t index);
    // No tab chosen, no callbacks.
    void resetState();
    stage::ui::CheckBox* getCurrent() const { return current; }

    // While disabled, taps on tabs are undone.
    void setEnable(bool enable) { enabled = enable; }
    bool isEnable() const { return enabled; }
    // The chosen tab tinted grey, the others white.
    void setUserGary(bool gray) { grayChosen = gray; }
    int32_t getPageStep() const { return pageStep; }

    // Scrolls a scroll-view container one page (pageStep) back or on.
    void preScolll();
    void nextScoll();

private:
    // The container's direct children (a scroll view's content).
    const std::vector<stage::Node*>& tabs() const;
    void onTabEvent(stage::ui::CheckBox* box);
    size_t indexOf(stage::ui::CheckBox* box) const;
    void scrollByPages(int pages);

    stage::Node* container = nullptr;
    stage::ui::CheckBox* current = nullptr;
    bool enabled = true;
    int32_t pageStep = -1;
    bool grayChosen = false;
};

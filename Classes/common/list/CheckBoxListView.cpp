/*
 * Drives a strip of check boxes that acts as one choice. setContainer() comes first: it hooks each
 * box in the tree to onTabEvent() and measures the page step. Taps and chooseIndex() both move the
 * shared `current` pointer, but only taps animate, tint and call back. Paging applies only when
 * the container is a scroll view.
 */
#include "list/CheckBoxListView.h"

#include "NodeHelper.h"

#include "time/Actions.h"
#include "ui/CheckBox.h"
#include "ui/ScrollView.h"

#include <algorithm>

using stage::Color3B;
using stage::Node;
using stage::ui::CheckBox;

namespace {

// Squash and stretch back to rest.
stage::ActionInterval* createTabSquash()
{
    using stage::ScaleTo;
    // Each step restores one axis to 1 while squeezing the other, by less each time. The targets
    // are absolute, so the 0.58 s run ends at scale 1 whatever it started from.
    return stage::Sequence::create(ScaleTo::create(0.13f, 1.0f, 0.8f), ScaleTo::create(0.11f, 0.82f, 1.0f),
                                   ScaleTo::create(0.10f, 1.0f, 0.86f), ScaleTo::create(0.09f, 0.88f, 1.0f),
                                   ScaleTo::create(0.08f, 1.0f, 0.89f), ScaleTo::create(0.07f, 1.0f, 1.0f));
}

}  // namespace

void CheckBoxListView::setContainer(Node* node)
{
    container = node;
    NodeHelper::visitAllNode(node, [this](Node* descendant) {
        if (auto* box = dynamic_cast<CheckBox*>(descendant))
            box->addEventListener([this, box](stage::Ref*, CheckBox::EventType) { onTabEvent(box); });
    });
    // -1 means not measured yet, so a later container keeps the first step found. Tabs at x 10 and
    // 130 give 120.
    if (container && pageStep == -1 && tabs().size() >= 2) {
        const auto& children = tabs();
        pageStep = static_cast<int32_t>(children[1]->getPositionX() - children[0]->getPositionX());
    }
}

stage::ui::ScrollView* CheckBoxListView::getListView() const
{
    return dynamic_cast<stage::ui::ScrollView*>(container);
}

const std::vector<Node*>& CheckBoxListView::tabs() const
{
    // A scroll view keeps its content in its inner container.
    if (stage::ui::ScrollView* list = getListView())
        return list->getInnerContainer()->getChildren();
    return container->getChildren();
}

size_t CheckBoxListView::indexOf(CheckBox* box) const
{
    if (!container)
        return kNoIndex;
    // Only direct children are searched, so a box nested deeper still gets taps but reports
    // kNoIndex.
    const auto& children = tabs();
    const auto found = std::find(children.begin(), children.end(), box);
    return found == children.end() ? kNoIndex : static_cast<size_t>(found - children.begin());
}

void CheckBoxListView::chooseIndex(size_t index)
{
    if (!container || index >= tabs().size())
        return;
    Node* child = tabs()[index];
    if (child == current)
        return;
    if (current)
        current->setSelected(false);
    // A child that is not a check box leaves no tab chosen.
    current = dynamic_cast<CheckBox*>(child);
    if (current)
        current->setSelected(true);
}

void CheckBoxListView::resetState()
{
    if (current)
        current->setSelected(false);
    current = nullptr;
}

void CheckBoxListView::onTabEvent(CheckBox* box)
{
    // The check box has already flipped its selected state.
    if (!enabled) {
        box->setSelected(!box->isSelected());
        return;
    }
    box->setColor(Color3B::WHITE);
    box->runAction(createTabSquash());

    if (box == current) {
        if (!unchooseCallback) {
            box->setSelected(true);  // stays chosen
            if (grayChosen)
                box->setColor(Color3B::GRAY);
            return;
        }
        // Cleared before the callback, so getCurrent() is already null when the scene asks.
        current = nullptr;
        box->setSelected(false);
        TabCallback callback = unchooseCallback;
        callback(box, indexOf(box));
        box->setColor(Color3B::WHITE);
        return;
    }

    if (current) {
        current->setSelected(false);
        current->setColor(Color3B::WHITE);
    }
    current = box;
    box->setSelected(true);  // a tab the layout showed selected was just flipped off
    if (grayChosen)
        box->setColor(Color3B::GRAY);
    if (chooseCallback) {
        // The copy keeps the function alive while it runs, even if it assigns a new
        // chooseCallback.
        TabCallback callback = chooseCallback;
        callback(box, indexOf(box));
    }
}

void CheckBoxListView::preScolll() { scrollByPages(-1); }

void CheckBoxListView::nextScoll() { scrollByPages(1); }

void CheckBoxListView::scrollByPages(int pages)
{
    stage::ui::ScrollView* list = getListView();
    if (!list || !enabled)
        return;
    const float scrollable = list->getInnerContainerSize().width - list->getContentSize().width;
    if (scrollable <= 0)
        return;  // everything is in view
    // The content's x goes negative as it scrolls, and half a step is added to round to the
    // nearest page. With step 120 and x -130, (130 + 60) / 120 is page 1. A zero step would divide
    // by zero.
    const int page = pageStep == 0 ? 0 : (static_cast<int>(-list->getInnerContainerPosition().x) + pageStep / 2) / pageStep;
    // From page 1, one page on is 240; with 600 scrollable that is 40 percent.
    const float percent = static_cast<float>(pageStep * (page + pages)) / scrollable * 100;
    list->scrollToPercentHorizontal(std::clamp(percent, 0.0f, 100.0f), kPageScrollSeconds, true);
}

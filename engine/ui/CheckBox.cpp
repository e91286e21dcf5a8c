/*
 * Keeps five sprites in an array indexed by Part and works out what to show from the selected
 * flag, the widget's bright and highlighted state, and which pictures have loaded. Loads,
 * selection changes and press-state hooks all end in showLook, which recomputes the whole look
 * instead of patching it. One background is visible at any time, and at most one cross.
 */
#include "ui/CheckBox.h"

#include "scene/Sprite.h"
#include "ui/WidgetPicture.h"

namespace stage::ui {

namespace {
constexpr int kBackgroundZ = -3;  // under the cross and under children the game adds
constexpr int kCrossZ = -2;
}  // namespace

CheckBox* CheckBox::create() { return makeAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type)
{
    CheckBox* box = create();
    if (box)
        box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return box;
}

bool CheckBox::init()
{
    if (!Widget::init())
        return false;
    for (int part = 0; part < PART_COUNT; ++part) {
        Sprite* sprite = Sprite::create();
        _pictures[part].sprite = sprite;
        // Part mixes backgrounds and crosses, so the z value, not the order of adding, puts both
        // crosses above all backgrounds.
        addChild(sprite, part == CROSS || part == CROSS_DISABLED ? kCrossZ : kBackgroundZ);
    }
    _ignoreSize = true;
    setTouchEnabled(true);
    showLook();
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type)
{
    load(BACKGROUND, background, type);
    load(BACKGROUND_SELECTED, backgroundSelected, type);
    load(CROSS, cross, type);
    load(BACKGROUND_DISABLED, backgroundDisabled, type);
    load(CROSS_DISABLED, crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) { load(BACKGROUND, name, type); }
void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type)
{
    load(BACKGROUND_SELECTED, name, type);
}
void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) { load(CROSS, name, type); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type)
{
    load(BACKGROUND_DISABLED, name, type);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type)
{
    load(CROSS_DISABLED, name, type);
}

void CheckBox::load(Part part, const std::string& name, TextureResType type)
{
    if (!loadPicture(*_pictures[part].sprite, name, type))
        return;
    _pictures[part].loaded = true;
    // The normal background alone gives the widget its size, so the other parts are just fitted to
    // the size already there.
    if (part == BACKGROUND)
        rendererSizeChanged();
    else
        onSizeChanged();
    showLook();
}

void CheckBox::setSelected(bool selected)
{
    _selected = selected;
    showLook();
}

void CheckBox::releaseUpEvent()
{
    // The base runs before the flip, so code called from it still reads the old value from
    // isSelected.
    Widget::releaseUpEvent();
    setSelected(!_selected);
    // The local copy keeps the function alive if the callback replaces itself through
    // addEventListener. An empty callback is skipped.
    if (EventCallback callback = _eventCallback)
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::showLook()
{
    // The state is read from the widget, not passed in, so it must be up to date before a
    // press-state hook calls this.
    const bool disabled = !isBright();
    const bool useDisabledBackground = disabled && _pictures[BACKGROUND_DISABLED].loaded;
    // Background and cross fall back separately. A disabled, selected box with only a disabled
    // background loaded shows that background untinted and the normal cross in grey.
    const bool useDisabledCross = disabled && _pictures[CROSS_DISABLED].loaded;
    const bool usePressedBackground = !disabled && isHighlighted() && _pictures[BACKGROUND_SELECTED].loaded;

    sprite(BACKGROUND)->setVisible(!useDisabledBackground && !usePressedBackground);
    sprite(BACKGROUND)->setColor(disabled && !useDisabledBackground ? Color3B::GRAY : Color3B::WHITE);
    sprite(BACKGROUND_SELECTED)->setVisible(usePressedBackground);
    sprite(BACKGROUND_DISABLED)->setVisible(useDisabledBackground);

    sprite(CROSS)->setVisible(_selected && !useDisabledCross);
    sprite(CROSS)->setColor(disabled && !useDisabledCross ? Color3B::GRAY : Color3B::WHITE);
    sprite(CROSS_DISABLED)->setVisible(_selected && useDisabledCross);
}

// This is the normal background even while another one is shown, so the reported size does not
// change with the press state.
Node* CheckBox::getVirtualRenderer() { return sprite(BACKGROUND); }

Size CheckBox::getVirtualRendererSize() const { return sprite(BACKGROUND)->getContentSize(); }

void CheckBox::onSizeChanged()
{
    // Hidden sprites are fitted too, so showLook only has to switch visibility and colour.
    for (const Picture& picture : _pictures)
        fitRenderer(*picture.sprite, _contentSize, !_ignoreSize);
}

}  // namespace stage::ui

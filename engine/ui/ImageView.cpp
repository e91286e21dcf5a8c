/*
 * Shows one picture through a child sprite made in init and reports that sprite's content size as
 * the widget's picture size, so each successful picture change ends in rendererSizeChanged.
 */
#include "ui/ImageView.h"

#include "scene/Sprite.h"
#include "ui/WidgetPicture.h"

namespace stage::ui {

namespace {
constexpr int kPictureZ = -1;  // under children the game adds
}

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    if (view)
        view->loadTexture(name, type);
    return view;
}

bool ImageView::init()
{
    if (!Widget::init())
        return false;
    _renderer = Sprite::create();
    addChild(_renderer, kPictureZ);
    _ignoreSize = true;
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    // After a failed load the size is not reported again.
    if (loadPicture(*_renderer, name, type))
        rendererSizeChanged();
}

void ImageView::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    _renderer->setSpriteFrame(frame);
    rendererSizeChanged();
}

const std::string& ImageView::getResourceName() const { return _renderer->getResourceName(); }

Node* ImageView::getVirtualRenderer() { return _renderer; }

Size ImageView::getVirtualRendererSize() const { return _renderer->getContentSize(); }

// init sets _ignoreSize, so the picture is stretched only after that flag has been switched off.
void ImageView::onSizeChanged() { fitRenderer(*_renderer, _contentSize, !_ignoreSize); }

}  // namespace stage::ui

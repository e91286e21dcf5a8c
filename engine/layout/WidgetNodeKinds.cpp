// The kinds made of ui widgets: image views, buttons, check boxes, texts, panels, scroll views and
// page views.

#include "core/Value.h"
#include "layout/DocumentValues.h"
#include "layout/LayoutNodeFactory.h"
#include "layout/LayoutPicture.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/PageView.h"
#include "ui/TextBMFont.h"

namespace stage {

namespace {

using namespace layoutdoc;
using ui::Widget;

// The pictures of a widget, from one source.
struct Pictures {
    // A reference, so this must not outlive the description; it is declared before source, whose
    // initialiser reads it.
    const Value& description;
    PictureSource source = readPictureSource(description);

    std::string name(const char* key) const { return readString(description[key]); }
    Widget::TextureResType type(const std::string& name) const { return pictureTypeFor(name, source); }
};

// "stretch": true sizes the pictures to the widget's "size" instead of the widget to its picture.
void applyStretch(Widget& widget, const Value& description)
{
    // Only true changes the widget; false or a missing key leaves the setting the widget was
    // created with.
    if (readBool(description["stretch"], false))
        widget.ignoreContentAdaptWithSize(false);
}

// Follows the same pattern as the kinds below: create the widget, read the description into it,
// and return it without adding it to a parent. The read context is not needed.
Node* createImageView(const Value& description, LayoutReadContext&)
{
    auto* image = ui::ImageView::create();
    Pictures pictures{description};
    const std::string picture = pictures.name("picture");
    if (!picture.empty())
        image->loadTexture(picture, pictures.type(picture));
    applyStretch(*image, description);
    return image;
}

void applyTitle(ui::Button& button, const Value& title)
{
    // A missing title, or one written as a plain string, is not a map and leaves the button's
    // title alone.
    if (title.getType() != Value::Type::Map)
        return;
    if (title.has("font"))
        button.setTitleFontName(readString(title["font"]));
    if (auto size = readNumber(title["size"]))
        button.setTitleFontSize(*size);
    if (auto color = readColor3B(title["color"]))
        button.setTitleColor(*color);
    // Unlike font, size and colour this has no check for a missing key: once there is a title map,
    // the text is set.
    button.setTitleText(readString(title["text"]));
}

Node* createButton(const Value& description, LayoutReadContext&)
{
    auto* button = ui::Button::create();
    Pictures pictures{description};
    // Each key goes with the member function that loads its picture. std::pair deduces const char*
    // for the keys, so literals of different lengths share one type and fit in one list.
    for (auto [key, load] : {std::pair{"normal", &ui::Button::loadTextureNormal},
                             std::pair{"pressed", &ui::Button::loadTexturePressed},
                             std::pair{"disabled", &ui::Button::loadTextureDisabled}}) {
        const std::string picture = pictures.name(key);
        if (!picture.empty())
            (button->*load)(picture, pictures.type(picture));
    }
    if (auto zoom = readNumber(description["zoomScale"]))
        button->setZoomScale(*zoom);
    applyTitle(*button, description["title"]);
    applyStretch(*button, description);
    return button;
}

Node* createCheckBox(const Value& description, LayoutReadContext&)
{
    auto* box = ui::CheckBox::create();
    Pictures pictures{description};
    using Load = void (ui::CheckBox::*)(const std::string&, Widget::TextureResType);
    // Spelling out the pair type gives all five entries the same Load signature. Each key is
    // independent: a box with just "background" and "cross" gets two loads and keeps the rest as
    // created.
    for (auto [key, load] : {std::pair<const char*, Load>{"background", &ui::CheckBox::loadTextureBackGround},
                             std::pair<const char*, Load>{"backgroundSelected", &ui::CheckBox::loadTextureBackGroundSelected},
                             std::pair<const char*, Load>{"cross", &ui::CheckBox::loadTextureFrontCross},
                             std::pair<const char*, Load>{"backgroundDisabled", &ui::CheckBox::loadTextureBackGroundDisabled},
                             std::pair<const char*, Load>{"crossDisabled", &ui::CheckBox::loadTextureFrontCrossDisabled}}) {
        const std::string picture = pictures.name(key);
        if (!picture.empty())
            (box->*load)(picture, pictures.type(picture));
    }
    // Set either way, so a box without the key starts unselected.
    box->setSelected(readBool(description["selected"], false));
    applyStretch(*box, description);
    return box;
}

// Exact match on lower-case names; anything else, a missing key included, means left.
TextHAlignment readHAlign(const Value& value)
{
    const std::string name = readString(value);
    return name == "center" ? TextHAlignment::CENTER : name == "right" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}

// Same rule as readHAlign(), with top as the fallback, so "middle" gives top.
TextVAlignment readVAlign(const Value& value)
{
    const std::string name = readString(value);
    return name == "center" ? TextVAlignment::CENTER : name == "bottom" ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}

// What Text and TextBMFont share; the font itself is set before.
void applyTextLayout(ui::Text& text, const Value& description)
{
    if (auto area = readSize(description["textArea"]))
        text.setTextAreaSize(*area);
    text.setTextHorizontalAlignment(readHAlign(description["hAlign"]));
    text.setTextVerticalAlignment(readVAlign(description["vAlign"]));
    if (auto color = readColor4B(description["textColor"]))
        text.setTextColor(*color);
    text.setString(readString(description["text"]));
    applyStretch(text, description);
}

Node* createText(const Value& description, LayoutReadContext&)
{
    auto* text = ui::Text::create();
    if (description.has("font"))
        text->setFontName(readString(description["font"]));
    if (auto size = readNumber(description["fontSize"]))
        text->setFontSize(*size);
    applyTextLayout(*text, description);
    return text;
}

Node* createTextBMFont(const Value& description, LayoutReadContext&)
{
    auto* text = ui::TextBMFont::create();
    // Without a font of its own the text keeps the default face.
    if (description.has("fnt"))
        text->setFntFile(readString(description["fnt"]));
    // Works on a TextBMFont as a ui::Text. "font" and "fontSize" are not read for this kind; the
    // face comes from "fnt" alone.
    applyTextLayout(*text, description);
    return text;
}

// Background and clipping for the three kinds built on ui::Layout: panels, scroll views and page
// views.
void applyPanel(ui::Layout& panel, const Value& description)
{
    panel.setClippingEnabled(readBool(description["clipping"], false));
    auto color = readColor3B(description["backgroundColor"]);
    auto endColor = readColor3B(description["backgroundEndColor"]);
    // Two colours make a gradient, a start colour alone a solid fill. An end colour alone does
    // nothing, and the colour type stays as created.
    if (color && endColor) {
        panel.setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
        panel.setBackGroundColor(*color, *endColor);
        if (auto vector = readVec2(description["backgroundVector"]))
            panel.setBackGroundColorVector(*vector);
    } else if (color) {
        panel.setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel.setBackGroundColor(*color);
    }
    panel.setBackGroundColorOpacity(readOpacity(description["backgroundOpacity"], 255));
    Pictures pictures{description};
    const std::string image = pictures.name("backgroundImage");
    if (!image.empty())
        panel.setBackGroundImage(image, pictures.type(image));
}

Node* createPanel(const Value& description, LayoutReadContext&)
{
    auto* panel = ui::Layout::create();
    applyPanel(*panel, description);
    return panel;
}

// The caller chooses what a missing or unknown name means; applyScrolling() passes the view's
// current direction, so such a name changes nothing.
ui::ScrollView::Direction readDirection(const Value& value, ui::ScrollView::Direction fallback)
{
    using Direction = ui::ScrollView::Direction;
    const std::string name = readString(value);
    if (name == "vertical")
        return Direction::VERTICAL;
    if (name == "horizontal")
        return Direction::HORIZONTAL;
    if (name == "both")
        return Direction::BOTH;
    if (name == "none")
        return Direction::NONE;
    return fallback;
}

// The inner size is set once the reader has given the view its size (an inner container is never
// smaller than the view), so it is applied here against the size of the description.
void applyScrolling(ui::ScrollView& view, const Value& description)
{
    applyPanel(view, description);
    view.setDirection(readDirection(description["direction"], view.getDirection()));
    // The view's own state is the fallback here and for inertia, so missing keys keep the widget's
    // defaults instead of repeating them here.
    view.setBounceEnabled(readBool(description["bounce"], view.isBounceEnabled()));
    view.setInertiaScrollEnabled(readBool(description["inertia"], view.isInertiaScrollEnabled()));
    // With size 200x100 and innerSize 200x600 the view becomes 200x100 first. Without "size" the
    // inner size is applied against the size the view already has.
    if (auto size = readSize(description["size"]))
        view.setContentSize(*size);
    if (auto inner = readSize(description["innerSize"]))
        view.setInnerContainerSize(*inner);
}

Node* createScrollView(const Value& description, LayoutReadContext&)
{
    auto* view = ui::ScrollView::create();
    applyScrolling(*view, description);
    return view;
}

// Takes the panel settings only; "direction", "bounce", "inertia" and "innerSize" are not read for
// page views.
Node* createPageView(const Value& description, LayoutReadContext&)
{
    auto* view = ui::PageView::create();
    applyPanel(*view, description);
    return view;
}

// Panels inside a page view are its pages; anything else is an ordinary child.
void addPage(Node* parent, Node* child)
{
    // Both casts must succeed. Scroll views and page views are ui::Layout too, so they also become
    // pages, while an image or text goes through addChild() with its z-order.
    auto* view = dynamic_cast<ui::PageView*>(parent);
    auto* page = dynamic_cast<ui::Layout*>(child);
    if (view && page)
        view->addPage(page);
    else
        parent->addChild(child, child->getLocalZOrder());
}

}  // namespace

// The strings are the kind names that documents use, so renaming one stops existing documents from
// finding its create function.
void registerWidgetNodeKinds(LayoutNodeFactory& factory)
{
    factory.registerKind("ImageView", createImageView);
    factory.registerKind("Button", createButton);
    factory.registerKind("CheckBox", createCheckBox);
    factory.registerKind("Text", createText);
    factory.registerKind("TextBMFont", createTextBMFont);
    factory.registerKind("Panel", createPanel);
    factory.registerKind("ScrollView", createScrollView);
    // The only kind here with its own way of adding children, because pages have to go through
    // PageView::addPage().
    factory.registerKind("PageView", createPageView, addPage);
}

}  // namespace stage

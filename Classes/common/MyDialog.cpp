#include "MyDialog.h"

#include "KeyBackEvent.h"

#include "ui/Text.h"
#include "ui/TextBMFont.h"

using namespace stage;

namespace {
// The box a bitmap-font question is laid out in.
constexpr Size kBitmapTextArea{380, 130};
}  // namespace

MyDialog* MyDialog::create(const std::string& text, const std::string& layoutPath)
{
    return makeAutoreleased<MyDialog>(text, layoutPath);
}

bool MyDialog::init()
{
    if (!StudioLayer::init() || !getRootNode())
        return false;
    setLocalZOrder(kZOrder);
    showText();
    background = dynamic_cast<ui::Widget*>(getNodeByName(bgName));
    return true;
}

void MyDialog::showText()
{
    Node* label = getNodeByName(lableName);
    if (auto* bitmapText = dynamic_cast<ui::TextBMFont*>(label)) {
        bitmapText->setTextHorizontalAlignment(TextHAlignment::CENTER);
        bitmapText->setTextVerticalAlignment(TextVAlignment::CENTER);
        bitmapText->setTextAreaSize(kBitmapTextArea);
        bitmapText->setString(text);
    } else if (auto* plainText = dynamic_cast<ui::Text*>(label)) {
        plainText->setString(text);
    }
}

void MyDialog::onEnterTransitionDidFinish()
{
    StudioLayer::onEnterTransitionDidFinish();
    isChange = true;  // silent until "in" has played
    KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
    show();
}

void MyDialog::show()
{
    playNodeSound("showAudio");
    playAction("in", [this] { isChange = false; });
}

void MyDialog::clickBtn(ui::Widget* widget)
{
    const std::string& name = widget->getName();
    if (name == okName || name == yesName)
        result = kResultYes;
    else if (name == noName || name == closeName)
        result = kResultNo;
    if (result != kNoResult)
        dismiss();
}

bool MyDialog::onBack()
{
    if (!isChange) {
        result = kResultNo;
        dismiss();
    }
    return true;
}

void MyDialog::dismiss()
{
    isChange = true;  // neither buttons nor the back key while closing
    playAction("out", [this] {
        isChange = false;
        // Whoever held the dialog may let it go in the callback: keep it to the end of the frame.
        retain();
        autorelease();
        removeFromParent();
        if (callback)
            callback(this, result);
    });
}

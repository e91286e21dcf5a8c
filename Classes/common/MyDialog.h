#pragma once
// The modal question box: a layout with a label, a background and yes/no (or one OK) buttons,
// shown with its animation "in" and closed with "out". The caller sets `callback` and adds the
// dialog to the running scene; it shows itself, takes the back key before the scene below (as
// "no"), removes itself once closed and then calls back with the answer.

#include "StudioLayer.h"

#include <functional>
#include <string>

namespace stage::ui {
class Widget;
}

class MyDialog : public StudioLayer {
public:
    // The layout contract of a dialog.
    inline static const std::string oneBtnPath = "popLayer/pop_ok.csb";
    inline static const std::string twoBtnPath = "popLayer/pop_yesno.csb";
    inline static const std::string yesName = "btn_yes";
    inline static const std::string noName = "btn_no";
    inline static const std::string okName = "btn_ok";
    inline static const std::string closeName = "btn_close";
    inline static const std::string lableName = "pop_Text";
    inline static const std::string bgName = "popup_bg";

    static constexpr int kZOrder = 600;
    static constexpr int kNoResult = -1;
    static constexpr int kResultYes = 0;  // yes or OK
    static constexpr int kResultNo = 1;   // no, close or the back key

    // Null when the layout cannot be read (a dialog nobody can see or close would keep the
    // back key for ever).
    static MyDialog* create(const std::string& text, const std::string& layoutPath);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void clickBtn(stage::ui::Widget* widget) override;

    // Plays "showAudio" and "in"; the buttons listen once "in" has ended.
    void show();
    // Silences the dialog and plays "out", then leaves the parent and calls back.
    void dismiss();
    // Closes with kResultNo unless an animation is playing; always consumes the key.
    bool onBack();

    std::string text;
    // Called once, after the dialog has left its parent; the dialog stays alive during the call.
    std::function<void(MyDialog* dialog, int result)> callback;
    int result = kNoResult;
    stage::ui::Widget* background = nullptr;  // "popup_bg", in the tree

    MyDialog(std::string question, std::string layoutPath)  // use create()
        : StudioLayer(std::move(layoutPath)), text(std::move(question))
    {
    }

private:
    void showText();
};

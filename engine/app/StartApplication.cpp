/*
 * Sets the GL context attributes before the view is created, and gives the Director that view
 * before the launch callback runs.
 */
#include "app/Application.h"

#include "app/View.h"
#include "scene/Director.h"

namespace stage {

bool startApplication(Application& application, const std::function<View*()>& createView)
{
    application.initGLContextAttrs();
    View* view = createView();
    if (!view)
        return false;
    Director::getInstance()->setView(view);
    return application.applicationDidFinishLaunching();
}

}  // namespace stage

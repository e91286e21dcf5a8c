/*
 * Keeps the current application and the GL attributes in process-wide variables; destroying an
 * older application leaves a newer one registered, because the destructor clears only its own
 * pointer.
 */
#include "app/Application.h"

namespace stage {

namespace {
Application* gApplication = nullptr;
GLContextAttrs gGLContextAttrs;
}  // namespace

Application::Application() { gApplication = this; }

Application::~Application()
{
    if (gApplication == this)
        gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gGLContextAttrs = attrs; }
const GLContextAttrs& Application::getGLContextAttrs() { return gGLContextAttrs; }

}  // namespace stage

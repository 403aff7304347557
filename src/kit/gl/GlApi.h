// The OpenGL 3.3 core entry points the gl backend uses. Linux's GL libraries export every core
// function directly, so no loader is needed.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

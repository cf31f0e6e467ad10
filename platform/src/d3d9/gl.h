#pragma once
// The OpenGL 2.1 entry points with their extension prototypes.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

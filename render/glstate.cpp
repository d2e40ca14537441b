/*
 * Switches GL capabilities on for the lifetime of an object, and turns pending GL errors and
 * growing matrix stacks into exceptions. Each check compares the stack depths with those of the
 * check before, so a push without its pop shows up at the next check made at the same nesting
 * level.
 */
#include <cstdio>
#include <stdexcept>

#include "render/gfx.h"

GLState::~GLState()
{
    // Each capability ends up disabled, even if it was already on before enable() was called.
    for (int i = 0; i < m_num_states; i++)
        glDisable(m_states[i]);
}

void GLState::enable(GLenum cap)
{
    glEnable(cap);
    m_states[m_num_states] = cap;
    m_num_states++;
    NOXA_CHECK(m_num_states < MAX_STATES);
}

namespace {

// Stack depths seen at the last check; -1 before the first.
GLint last_modelview_depth = -1;
GLint last_projection_depth = -1;

void check_stack(GLenum query, GLint* last, const char* message)
{
    GLint depth = 0;
    glGetIntegerv(query, &depth);
    // A shallower stack is accepted and becomes the new reference; only growth throws. Depths 1, 2
    // throw, while 2, 1 pass.
    if (*last >= 0 && *last < depth)
        throw std::runtime_error(message);
    *last = depth;
}

}  // namespace

void check_gl_errors()
{
    GLenum e = glGetError();
    if (e != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "OpenGL error: %x", e);
        throw std::runtime_error(text);
    }
    check_stack(GL_MODELVIEW_STACK_DEPTH, &last_modelview_depth, "OpenGL modelview matrix stack leak");
    check_stack(GL_PROJECTION_STACK_DEPTH, &last_projection_depth, "OpenGL projection matrix stack leak");
}

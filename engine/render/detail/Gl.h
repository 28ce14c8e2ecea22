#pragma once
// GL ES 3.0 for the renderer. On the desktop libepoxy finds the entry points in whatever GL the
// window's context came from; Android's NDK has no epoxy and links the GL ES 3 library
// directly. DIDOZI_GLES_HEADERS builds the Android side on the desktop (a test compiles the
// renderer so, to keep it within GL ES 3.0).
#include <cstdio>
#include <string>

#if defined(__ANDROID__) || defined(DIDOZI_GLES_HEADERS)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::detail {

// The context's version as major * 10 + minor ("OpenGL ES 3.2 Mesa ..." is 32).
inline int GlVersion() {
#if defined(__ANDROID__) || defined(DIDOZI_GLES_HEADERS)
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!v || std::sscanf(v, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

// One of the context's strings (GL_VERSION, GL_RENDERER); empty when it gives none.
inline std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace engine::detail

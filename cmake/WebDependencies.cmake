# What the web build (emscripten) uses in place of the desktop's system libraries: SQLite compiled
# from its amalgamation, glm and stb from the build machine's headers (both are header-only), and
# the exception model shared with the desktop build.

# C++ exceptions are thrown and caught as on the desktop (emscripten would only abort at a throw
# unless catching is compiled in). WebAssembly's own exception handling costs nothing until a
# throw, where emscripten's older kind routes every call that may throw through JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Its C++ library offers coroutines only as <experimental/coroutine> (see engine/Coroutine.h),
# which its compiler calls deprecated at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

include(${CMAKE_CURRENT_LIST_DIR}/WebSqlite.cmake)

# glm and stb are header-only, and the renderer types its GL entry points by the Khronos core
# profile header: the build machine's copies are used through a folder of their own, so no other
# host header can be picked up in their place.
set(PLINKWELL_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where the glm and stb headers are")
set(host_headers "${CMAKE_BINARY_DIR}/_deps/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir glm stb)
  if(NOT EXISTS "${PLINKWELL_HOST_INCLUDE_DIR}/${dir}")
    message(FATAL_ERROR "${PLINKWELL_HOST_INCLUDE_DIR}/${dir} is missing: install libglm-dev and libstb-dev")
  endif()
  file(CREATE_LINK "${PLINKWELL_HOST_INCLUDE_DIR}/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()
if(NOT EXISTS "${PLINKWELL_HOST_INCLUDE_DIR}/GL/glcorearb.h")
  message(FATAL_ERROR "${PLINKWELL_HOST_INCLUDE_DIR}/GL/glcorearb.h is missing: install libgl-dev")
endif()
file(MAKE_DIRECTORY "${host_headers}/GL")
file(CREATE_LINK "${PLINKWELL_HOST_INCLUDE_DIR}/GL/glcorearb.h" "${host_headers}/GL/glcorearb.h" SYMBOLIC)
add_library(plinkwell_glm INTERFACE)
target_include_directories(plinkwell_glm SYSTEM INTERFACE "${host_headers}")
add_library(glm::glm ALIAS plinkwell_glm)
set(STB_INCLUDE_DIRS "${host_headers}/stb")
# The desktop links the system's compiled stb; here its font code is compiled from the header.
# (file(CONFIGURE) leaves the file untouched when it is already so, so nothing is rebuilt.)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/_deps/stb_truetype.c"
  CONTENT "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(plinkwell_stb STATIC "${CMAKE_BINARY_DIR}/_deps/stb_truetype.c")
target_include_directories(plinkwell_stb SYSTEM PRIVATE "${STB_INCLUDE_DIRS}")
target_compile_options(plinkwell_stb PRIVATE -w)
set(STB_LIBRARIES plinkwell_stb)

# The libraries of the web build, from the prefix that scripts/web-deps makes
# (CASTELLI_WEB_PREFIX): SDL2, Bullet and pugixml built with emscripten, and the header-only
# libraries (glm, nlohmann-json, CLI11, stb) straight from the machine's Debian packages.
if(NOT CASTELLI_WEB_PREFIX)
  message(FATAL_ERROR "CASTELLI_WEB_PREFIX must name the prefix of the web libraries (scripts/web sets it)")
endif()

# Only these folders of /usr/include: the rest of it is the host's C library.
set(CASTELLI_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${CASTELLI_WEB_HEADERS})
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS ${CASTELLI_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${CASTELLI_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

function(castelli_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_OPTIONS "${A_OPTIONS}")
endfunction()

castelli_web_library(glm::glm INCLUDES ${CASTELLI_WEB_HEADERS})
castelli_web_library(nlohmann_json::nlohmann_json INCLUDES ${CASTELLI_WEB_HEADERS})
castelli_web_library(CLI11::CLI11 INCLUDES ${CASTELLI_WEB_HEADERS})
add_library(castelli_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/StbLibrary.c)
target_include_directories(castelli_web_stb SYSTEM PUBLIC ${CASTELLI_WEB_HEADERS}/stb)
target_compile_options(castelli_web_stb PRIVATE -w)  # not our code
castelli_web_library(PkgConfig::STB LIBS castelli_web_stb)
castelli_web_library(pugixml::pugixml INCLUDES ${CASTELLI_WEB_PREFIX}/include
  LIBS ${CASTELLI_WEB_PREFIX}/lib/libpugixml.a)
castelli_web_library(PkgConfig::BULLET INCLUDES ${CASTELLI_WEB_PREFIX}/include/bullet
  LIBS "${CASTELLI_WEB_PREFIX}/lib/libBulletDynamics.a;${CASTELLI_WEB_PREFIX}/lib/libBulletCollision.a;${CASTELLI_WEB_PREFIX}/lib/libLinearMath.a")
castelli_web_library(PkgConfig::SDL2 INCLUDES "${CASTELLI_WEB_PREFIX}/include;${CASTELLI_WEB_PREFIX}/include/SDL2"
  LIBS ${CASTELLI_WEB_PREFIX}/lib/libSDL2.a)
# WebGL2 through emscripten's own GLES 3 headers, in place of libepoxy.
castelli_web_library(PkgConfig::EPOXY LIBS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")

# What emscripten's libc++ 13 lacks of C++20, given the standard names; JS-based exceptions.
# clang 14 finds them through std::experimental, and says so on each co_await.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/WebCompat.h"
  -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat/include)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
add_compile_definitions(CASTELLI_ONE_THREAD=1)

# CMake knows no whole-archive link for emscripten; wasm-ld takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The headless program and the tests run under the machine's node (emcmake's default asks for
# a flag that today's node no longer knows).
find_program(CASTELLI_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CASTELLI_NODE})

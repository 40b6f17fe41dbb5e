# The browser build's libraries: static WebAssembly builds of SDL2 and its image, font and mixer
# libraries, and copies of the nlohmann-json and GLM headers, all in VESPERTOP_WEB_PREFIX
# (web/build-libs.sh makes it). Included from the top CMakeLists.txt under emscripten only.
set(VESPERTOP_WEB_PREFIX "" CACHE PATH "The cross-built libraries (web/build-libs.sh)")
if(NOT IS_DIRECTORY "${VESPERTOP_WEB_PREFIX}/include/nlohmann")
  message(FATAL_ERROR "VESPERTOP_WEB_PREFIX (${VESPERTOP_WEB_PREFIX}) holds no cross-built libraries; "
                      "tools/web.sh makes them")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${VESPERTOP_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${VESPERTOP_WEB_PREFIX}")
# Ours, not the configs emscripten keeps for its ports (which would download SDL2).
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype)
  set(${lib}_DIR "${VESPERTOP_WEB_PREFIX}/lib/cmake/${lib}" CACHE PATH "" FORCE)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${VESPERTOP_WEB_PREFIX}/include")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VESPERTOP_WEB_PREFIX}/include")

# The game catches exceptions (bad content, bad save files), so they are on everywhere.
add_compile_options(-fexceptions)
# Its C++ library has coroutines only under std::experimental (Engine/CoroutineCompat.h), which
# this compiler marks as going away in its next version.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
set(VESPERTOP_TESTS OFF CACHE BOOL "" FORCE)
set(VESPERTOP_BENCH OFF CACHE BOOL "" FORCE)
set(VESPERTOP_FUZZ OFF CACHE BOOL "" FORCE)

# The static libraries' targets under the names the desktop build links (SDL2 makes its own).
find_package(SDL2 REQUIRED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# The web build (make web): configured by emcmake with NUBARO_WEB_DEPS, the
# prefix web/deps.sh filled with the libraries built for WebAssembly. Included
# by the top CMakeLists.txt before it looks for packages, so that they are
# found there; its nubaro_web_page() makes the program a page.

if(NOT NUBARO_WEB_DEPS OR NOT EXISTS "${NUBARO_WEB_DEPS}/.complete")
  message(FATAL_ERROR "NUBARO_WEB_DEPS must name the prefix web/deps.sh built (make web sets it)")
endif()
# Another prefix of the cache (other versions) found before: forget what was found there.
get_filename_component(cache_folder "${NUBARO_WEB_DEPS}" DIRECTORY)
get_cmake_property(cached CACHE_VARIABLES)
foreach(variable ${cached})
  string(FIND "${${variable}}" "${cache_folder}/deps-" in_cache)
  string(FIND "${${variable}}" "${NUBARO_WEB_DEPS}" in_current)
  if(in_cache GREATER -1 AND in_current EQUAL -1)
    unset(${variable} CACHE)
  endif()
  # pkg-config skips a module it has checked once: asked again for a new prefix.
  if(variable MATCHES "^__pkg_config_checked_" AND NOT NUBARO_WEB_DEPS_USED STREQUAL NUBARO_WEB_DEPS)
    unset(${variable} CACHE)
  endif()
endforeach()
set(NUBARO_WEB_DEPS_USED "${NUBARO_WEB_DEPS}" CACHE INTERNAL "the prefix this build folder was configured with")
list(PREPEND CMAKE_PREFIX_PATH "${NUBARO_WEB_DEPS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${NUBARO_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${NUBARO_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Built for size: of -O3 (the default), -O2, -Os and -Oz, -Os gave the
# smallest download but for 1 % (-Oz), which costs speed (web/README.md).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# libc++ 13 has its coroutines under <experimental/>.
add_compile_options(-isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine)

# nlohmann-json and glm are header-only Debian packages for the host: seen
# through a folder of their own, since /usr/include itself would bring the
# host's C library in place of emscripten's.
set(NUBARO_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${NUBARO_HOST_HEADERS})
foreach(dir nlohmann glm)
  file(CREATE_LINK /usr/include/${dir} ${NUBARO_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
foreach(package nlohmann_json glm)
  set(config ${CMAKE_BINARY_DIR}/host-packages/${package})
  file(WRITE ${config}/${package}Config.cmake
    "if(NOT TARGET ${package}::${package})\n"
    "  add_library(${package}::${package} INTERFACE IMPORTED)\n"
    "  set_target_properties(${package}::${package} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${NUBARO_HOST_HEADERS})\n"
    "endif()\n")
  set(${package}_DIR ${config} CACHE PATH "" FORCE)
endforeach()

# SDL2_image's package asks for libpng although PNG goes through its own
# decoder here: an empty target satisfies it. The add-ons, installed as
# static libraries only, name their targets NAME::NAME-static.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 REQUIRED)
foreach(addon SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${addon} REQUIRED)
  if(NOT TARGET ${addon}::${addon})
    add_library(${addon}::${addon} INTERFACE IMPORTED)
    set_target_properties(${addon}::${addon} PROPERTIES INTERFACE_LINK_LIBRARIES ${addon}::${addon}-static)
  endif()
endforeach()

# The page: NAME.html (from web/shell.html), NAME.js, NAME.wasm, beside the
# resource packs in the build folder.
function(nubaro_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    # SDL2's sound calls these helpers of emscripten's; its own SDL2 port links
    # them, a library built from source must ask (a file: '$' in a name does
    # not survive the quoting on the way).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl2_js_funcs.json
    -sMINIFY_HTML=0  # Debian's emcc 3.1.6 calls htmlmin wrongly
    # The program split in two after the link (web/split_program.py): the 3D games' code in a
    # second module, loaded when the first of them opens. The link keeps the functions' names
    # for choosing them (NAME.wasm.orig); the split drops them.
    -sSPLIT_MODULE=1
    --profiling-funcs
    # The page calls these: text entry (engine/app/page_text_web.cpp), the device's tilt
    # (window_loop_web.cpp) and the home button over a loading game (device_platform_web.cpp).
    -sEXPORTED_FUNCTIONS=_main,_nubaro_text_field,_nubaro_text_typed,_nubaro_text_done,_nubaro_device_tilt,_nubaro_show_scene
    --js-library ${web}/display.js
    --shell-file ${web}/shell.html
    # (SHELL: keeps the repeated flag: CMake folds repeated options into one)
    "SHELL:--pre-js ${web}/page.js"
    "SHELL:--pre-js ${web}/motion.js"
    "SHELL:--pre-js ${web}/offline.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/shell.html ${web}/page.js ${web}/motion.js ${web}/offline.js ${web}/sdl2_js_funcs.json ${web}/display.js)
endfunction()

# The browser build (tools/web runs it with emcmake): the same sources as the native one, with
# the few files that differ in a browser taken from web/. Builds index.html (the page) and
# brindle-sim.js (`brindle sim` for node) into the build folder.
if(NOT BRINDLE_WEB_PREFIX)
  message(FATAL_ERROR "BRINDLE_WEB_PREFIX: the folder with SDL2, SDL2_mixer and SQLite built for wasm (tools/web)")
endif()
set(WEB ${CMAKE_SOURCE_DIR}/web)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Header-only packages from Debian, seen through a folder of their own so that no other host
# header reaches the wasm compiler.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HOST_HEADERS})
foreach(dir nlohmann stb)
  file(GLOB found LIST_DIRECTORIES true /usr/include/${dir} /usr/include/*/${dir})
  if(NOT found)
    message(FATAL_ERROR "no ${dir} headers under /usr/include (tools/deps.sh installs their package)")
  endif()
  list(GET found 0 found)
  file(CREATE_LINK ${found} ${HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
# The window's GL names: the Khronos core header alone (its types and constants).
file(MAKE_DIRECTORY ${HOST_HEADERS}/GL)
file(CREATE_LINK /usr/include/GL/glcorearb.h ${HOST_HEADERS}/GL/glcorearb.h SYMBOLIC)

# libc++ 13 has the coroutines under std::experimental (clang 14 warns that it will look
# elsewhere from 15 on) and no std::bit_cast: web/shim fills in.
# clang 14 with -mtail-call (which the coroutines' symmetric transfer needs) frees a caller's
# stack frame before a sibling call that passes structs by value, so no sibling calls.
add_compile_options(-isystem ${WEB}/shim -Wno-deprecated-experimental-coroutine -mtail-call -fno-optimize-sibling-calls
                    -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
include_directories(SYSTEM ${HOST_HEADERS} ${BRINDLE_WEB_PREFIX}/include ${BRINDLE_WEB_PREFIX}/include/SDL2)

# The native files the browser replaces: threads, the link opener, downloads, the frame loop, the GL
# flavour; and the browser's own, for the seam and for the page.
set(WEB_REPLACED ${CMAKE_SOURCE_DIR}/platform/core/worker.cpp ${CMAKE_SOURCE_DIR}/platform/standins/opener_process.cpp
    ${CMAKE_SOURCE_DIR}/platform/standins/http_curl.cpp
    ${CMAKE_SOURCE_DIR}/desktop/frame_loop.cpp ${CMAKE_SOURCE_DIR}/desktop/gl_flavour.cpp)
set(WEB_PLATFORM_SOURCES ${WEB}/worker_inline.cpp ${WEB}/opener_web.cpp ${WEB}/http_fetch.cpp ${WEB}/stb.cpp)
# EM_ASM names its arguments $0, $1.
set_source_files_properties(${WEB}/opener_web.cpp ${WEB}/http_fetch.cpp ${WEB}/web_main.cpp PROPERTIES COMPILE_OPTIONS
                            -Wno-dollar-in-identifier-extension)

brindle_sources(PLATFORM_SOURCES platform)
list(REMOVE_ITEM PLATFORM_SOURCES ${WEB_REPLACED})
add_library(brindle_platform STATIC ${PLATFORM_SOURCES} ${WEB_PLATFORM_SOURCES})
target_include_directories(brindle_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(brindle_platform PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle_platform PUBLIC ${BRINDLE_WEB_PREFIX}/lib/libsqlite3.a)
target_link_options(brindle_platform INTERFACE -sFETCH=1)
set_source_files_properties(${WEB}/stb.cpp PROPERTIES COMPILE_OPTIONS "-w")

brindle_sources(GAME_SOURCES frame frontend race riders rewards services combat scenery scenes)
add_library(brindle_game STATIC ${GAME_SOURCES})
target_compile_options(brindle_game PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle_game PUBLIC brindle_platform)
# Linked whole, as natively (every class registers itself); emscripten's wasm-ld takes the GNU flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
add_library(brindle_game_whole INTERFACE)
target_link_libraries(brindle_game_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,brindle_game>")

add_library(brindle_command_line STATIC ${CMAKE_SOURCE_DIR}/app/command_line.cpp)
target_compile_options(brindle_command_line PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle_command_line PUBLIC brindle_platform)

# `brindle sim` under node, on the machine's own files. Compiled as it loads: node 18's fetch
# would otherwise be taken for the page's and handed a file path.
add_executable(brindle-sim ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_compile_options(brindle-sim PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle-sim PRIVATE brindle_command_line brindle_game_whole)
target_link_options(brindle-sim PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)

# The page: the window's code drawing into a WebGL2 canvas. SDL2's browser sound calls two of
# emscripten's JS helpers that only emscripten's own SDL port asks for: page/link-settings.rsp
# names them (in a file, as make would mangle their `$`).
brindle_sources(DESKTOP_SOURCES desktop)
list(REMOVE_ITEM DESKTOP_SOURCES ${WEB_REPLACED})
file(GLOB WEB_PAGE_SOURCES CONFIGURE_DEPENDS ${WEB}/*.cpp)
list(REMOVE_ITEM WEB_PAGE_SOURCES ${WEB_PLATFORM_SOURCES})
add_executable(brindle-web ${DESKTOP_SOURCES} ${WEB_PAGE_SOURCES})
target_compile_options(brindle-web PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle-web PRIVATE brindle_command_line brindle_game_whole
                      ${BRINDLE_WEB_PREFIX}/lib/libSDL2_mixer.a ${BRINDLE_WEB_PREFIX}/lib/libSDL2.a)
# The fonts go in the page's preloaded files, at the paths the window looks for them.
set(WEB_FONTS)
foreach(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/opentype/inter/Inter-Medium.otf
        /usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "the page needs ${font} (tools/deps.sh installs its package)")
  endif()
  list(APPEND WEB_FONTS "SHELL:--preload-file ${font}@${font}")
endforeach()
set_target_properties(brindle-web PROPERTIES OUTPUT_NAME index SUFFIX .html
                      LINK_DEPENDS "${WEB}/page/shell.html;${WEB}/page/page.js")
target_link_options(brindle-web PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                    -lidbfs.js @${WEB}/page/link-settings.rsp -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
                    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
                    -sMINIFY_HTML=0 --shell-file ${WEB}/page/shell.html --pre-js ${WEB}/page/page.js ${WEB_FONTS})
# The page's other files, beside it.
add_custom_command(TARGET brindle-web POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${WEB}/page/manifest.webmanifest ${WEB}/page/service-worker.js
                           ${WEB}/page/icon.svg ${CMAKE_BINARY_DIR}/)

# Tests (`ctest --test-dir build-web`): every scenario through brindle-sim.js under node, its
# output byte for byte the native one's (tests/run_scenario.cmake); the page in headless
# Chromium (tools/web_test.py).
enable_testing()
file(GLOB_RECURSE SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.sim)
foreach(script IN LISTS SCENARIOS)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests/scenarios ${script})
  string(REGEX REPLACE "\\.sim$" "" name ${rel})
  add_test(NAME node/${name}
           COMMAND ${CMAKE_COMMAND} -DRUNNER=node -DBRINDLE=$<TARGET_FILE:brindle-sim> -DSCRIPT=${script}
                   -DWORK=${CMAKE_BINARY_DIR}/scenario-data/${name} -P ${CMAKE_SOURCE_DIR}/tests/run_scenario.cmake)
  set_tests_properties(node/${name} PROPERTIES TIMEOUT 300)
endforeach()
add_test(NAME browser/page COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web_test.py ${CMAKE_BINARY_DIR})
set_tests_properties(browser/page PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)

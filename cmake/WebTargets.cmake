# The web build's own targets: the unit tests and the frame benchmark as node programs, run by
# CTest through node, and the web data package's fonts.

# The fonts, cut down to the characters the font atlas bakes (printable ASCII and Latin-1) and to
# the tables it reads (no hinting, kerning or layout), since every byte of the web data package
# is downloaded before the game starts.
find_program(PYFTSUBSET_EXECUTABLE pyftsubset REQUIRED)
set(PLINKWELL_WEB_DATA_DIR "${CMAKE_BINARY_DIR}/web-data")
set(PLINKWELL_WEB_DATA_FILES)
foreach(font DejaVuSans DejaVuSans-Bold)
  set(out "${PLINKWELL_WEB_DATA_DIR}/${font}.ttf")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PLINKWELL_WEB_DATA_DIR}"
    COMMAND "${PYFTSUBSET_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/assets/${font}.ttf"
            "--unicodes=U+0020-007E,U+00A0-00FF" --layout-features= --no-hinting
            --drop-tables+=GSUB,GPOS,GDEF,MATH,kern --name-IDs=0,1,2,3,4,5,6
            --output-file=${out}
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/${font}.ttf" VERBATIM
    COMMENT "Subsetting ${font}.ttf for the web")
  list(APPEND PLINKWELL_WEB_DATA_FILES "${out}")
endforeach()
add_custom_command(OUTPUT "${PLINKWELL_WEB_DATA_DIR}/DejaVu-LICENSE.txt"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/assets/DejaVu-LICENSE.txt"
          "${PLINKWELL_WEB_DATA_DIR}/DejaVu-LICENSE.txt"
  DEPENDS "${CMAKE_SOURCE_DIR}/assets/DejaVu-LICENSE.txt" VERBATIM)
list(APPEND PLINKWELL_WEB_DATA_FILES "${PLINKWELL_WEB_DATA_DIR}/DejaVu-LICENSE.txt")
# The folder to package as the page's data (--preload-file ${PLINKWELL_WEB_DATA_DIR}@/assets).
add_custom_target(plinkwell_web_data ALL DEPENDS ${PLINKWELL_WEB_DATA_FILES})

# The save's folder is kept in the browser's storage (platform/web/WebSaveSync), whose scripts share
# one test of which files are the store's own, in WebSaveFiles.js.
set(PLINKWELL_WEB_SAVE_SCRIPT "${CMAKE_SOURCE_DIR}/src/platform/web/WebSaveFiles.js")
target_link_options(plinkwell_core INTERFACE -lidbfs.js "SHELL:--pre-js ${PLINKWELL_WEB_SAVE_SCRIPT}")
set_property(TARGET plinkwell_core APPEND PROPERTY INTERFACE_LINK_DEPENDS ${PLINKWELL_WEB_SAVE_SCRIPT})

# Node programs see the machine's own files (assets, fixtures, temporary folders), as native
# test programs do. Their code is compiled at start-up from the file itself: this emscripten
# would otherwise try node's fetch on a file path.
set(PLINKWELL_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

if(PLINKWELL_BUILD_TESTS)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL)
  file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  # Native only: these start the game's program as a child process, which node programs cannot.
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/e2e/")
  add_executable(plinkwell_tests ${TEST_SOURCES})
  target_include_directories(plinkwell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(plinkwell_tests PRIVATE ${PLINKWELL_WARNINGS})
  target_compile_definitions(plinkwell_tests PRIVATE
    PLINKWELL_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets"
    PLINKWELL_MAN_PAGE="${CMAKE_BINARY_DIR}/dist/plinkwell.6"
    PLINKWELL_INSTALLED_ASSET_DIR="${CMAKE_INSTALL_FULL_DATADIR}/plinkwell"
    PLINKWELL_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    PLINKWELL_BINARY=""
    PLINKWELL_WEB_DATA_DIR="${PLINKWELL_WEB_DATA_DIR}")
  target_link_libraries(plinkwell_tests PRIVATE plinkwell_core gtest gtest_main)
  target_link_options(plinkwell_tests PRIVATE ${PLINKWELL_NODE_LINK_OPTIONS})
  add_dependencies(plinkwell_tests plinkwell_web_data)
  include(GoogleTest)
  gtest_discover_tests(plinkwell_tests DISCOVERY_TIMEOUT 120 TEST_PREFIX "wasm.")
endif()

# The frame benchmark, set beside the desktop's by scripts/bench-web.
add_executable(bench_frame_cost ${CMAKE_SOURCE_DIR}/bench/portable/FrameCost.cpp
  ${CMAKE_SOURCE_DIR}/bench/support/BenchServices.cpp)
target_compile_options(bench_frame_cost PRIVATE ${PLINKWELL_WARNINGS})
target_link_libraries(bench_frame_cost PRIVATE plinkwell_core)
# Function names kept, so a profile of it (node --cpu-prof) reads.
target_link_options(bench_frame_cost PRIVATE ${PLINKWELL_NODE_LINK_OPTIONS} --profiling-funcs)

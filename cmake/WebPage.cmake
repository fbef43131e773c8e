# The web page: the game as plinkwell.js, plinkwell.wasm and plinkwell.data, with the page's own
# files beside them, in ${PLINKWELL_PAGE_DIR}, ready to be served as it is.
set(PLINKWELL_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(PLINKWELL_PAGE_SOURCE_DIR "${CMAKE_SOURCE_DIR}/src/platform/web/page")

add_executable(plinkwell_web ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
target_compile_options(plinkwell_web PRIVATE ${PLINKWELL_WARNINGS})
target_link_libraries(plinkwell_web PRIVATE plinkwell_core)
set_target_properties(plinkwell_web PROPERTIES
  OUTPUT_NAME plinkwell SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${PLINKWELL_PAGE_DIR}")
target_link_options(plinkwell_web PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS,addRunDependency,removeRunDependency]"
  "SHELL:--preload-file ${PLINKWELL_WEB_DATA_DIR}@/assets")
add_dependencies(plinkwell_web plinkwell_web_data)
set_property(TARGET plinkwell_web APPEND PROPERTY LINK_DEPENDS ${PLINKWELL_WEB_DATA_FILES})

# The page's files are copied; the offline copy's service worker is named after a hash of the
# game's files, so a new build replaces the copy a phone keeps.
set(page_outputs)
foreach(name index.html page.js manifest.webmanifest icon.svg)
  add_custom_command(OUTPUT "${PLINKWELL_PAGE_DIR}/${name}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${PLINKWELL_PAGE_SOURCE_DIR}/${name}"
            "${PLINKWELL_PAGE_DIR}/${name}"
    DEPENDS "${PLINKWELL_PAGE_SOURCE_DIR}/${name}" VERBATIM)
  list(APPEND page_outputs "${PLINKWELL_PAGE_DIR}/${name}")
endforeach()
add_custom_command(OUTPUT "${PLINKWELL_PAGE_DIR}/sw.js"
  COMMAND "${CMAKE_COMMAND}" -DPAGE_DIR=${PLINKWELL_PAGE_DIR}
          -DTEMPLATE=${PLINKWELL_PAGE_SOURCE_DIR}/sw.js
          -P "${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
  DEPENDS plinkwell_web "${PLINKWELL_PAGE_SOURCE_DIR}/sw.js" ${page_outputs}
          "${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
  VERBATIM)
add_custom_target(plinkwell_page ALL DEPENDS "${PLINKWELL_PAGE_DIR}/sw.js" ${page_outputs})

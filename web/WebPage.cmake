# The page: index.html, index.js, index.wasm and index.data in CASTELLI_WEB_OUT (build/web),
# the same main and game as the desktop program, drawn with WebGL2. The assets and fonts are
# packed into index.data; the data directory is /data, kept in IndexedDB (web/pre.js).
if(NOT CASTELLI_WEB_OUT)
  set(CASTELLI_WEB_OUT ${CMAKE_BINARY_DIR}/page)
endif()
# The fonts the game draws with, subset by scripts/web to the characters it uses.
if(NOT CASTELLI_WEB_FONTS)
  set(CASTELLI_WEB_FONTS /usr/share/fonts/truetype/dejavu)
endif()

add_executable(castelli_page ${CASTELLI_APP_SOURCES})
# Whole, for the functions only the page's JavaScript calls (frontend/WebProbe.cpp).
target_link_libraries(castelli_page PRIVATE castelli_bot ${CASTELLI_GAME_WHOLE}
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,castelli_frontend>" CLI11::CLI11)
add_dependencies(castelli_page castelli_commit_stamp)
target_include_directories(castelli_page PRIVATE ${CMAKE_BINARY_DIR}/generated)
set_target_properties(castelli_page PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CASTELLI_WEB_OUT})
set(web ${CMAKE_SOURCE_DIR}/web)
target_link_options(castelli_page PRIVATE
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sINITIAL_MEMORY=134217728 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_castelli_probe_ui,_castelli_probe_state"
  "-sEXPORTED_RUNTIME_METHODS=ccall"
  --shell-file ${web}/shell.html --pre-js ${web}/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CASTELLI_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${CASTELLI_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_property(TARGET castelli_page APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)

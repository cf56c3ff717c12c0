# Installs the game as desktop games are installed on Debian: the program in bin/, its assets
# in share/cinque-castelli/ (where the program looks for them, beside itself), a menu entry,
# icons, AppStream metadata and a man page; and packs it as a .deb with CPack.
include(GNUInstallDirs)

set(CASTELLI_APP_ID it.cinquecastelli.CinqueCastelli)
set(CASTELLI_SCREENSHOTS_URL "https://cinquecastelli.example/screens" CACHE STRING
  "Where the pictures of docs/screens are published, for the AppStream metadata")
set(CASTELLI_HOMEPAGE "https://cinquecastelli.example" CACHE STRING "The game's home page")
set(CASTELLI_LICENSE "LicenseRef-proprietary" CACHE STRING
  "SPDX name of the licence the game is distributed under")

set(dist ${CMAKE_SOURCE_DIR}/dist/linux)
set(out ${CMAKE_BINARY_DIR}/dist)

install(TARGETS castelli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cinque-castelli)
install(FILES ${dist}/${CASTELLI_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${CASTELLI_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${dist}/${CASTELLI_APP_ID}.metainfo.xml.in ${out}/${CASTELLI_APP_ID}.metainfo.xml @ONLY)
install(FILES ${out}/${CASTELLI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${dist}/copyright ${out}/copyright @ONLY)
install(FILES ${out}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cinque-castelli)

# The icon's pictures are drawn from its SVG at build time, never kept in the repository.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(pictures)
  foreach(size 48 128 256)
    set(png ${out}/icons/${size}x${size}/${CASTELLI_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${dist}/${CASTELLI_APP_ID}.svg
      DEPENDS ${dist}/${CASTELLI_APP_ID}.svg VERBATIM)
    list(APPEND pictures ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(castelli_icons ALL DEPENDS ${pictures})
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): the icons' pictures are not installed")
endif()

# The man page is the --help text, turned into a page by help2man and compressed as Debian
# wants it.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${out}/castelli.6.gz
    COMMAND ${HELP2MAN} --section=6 --no-info --no-discard-stderr
      "--name=an educational adventure about five castles of Irpinia"
      --output=${out}/castelli.6 $<TARGET_FILE:castelli>
    COMMAND gzip -9nf ${out}/castelli.6
    DEPENDS castelli VERBATIM)
  add_custom_target(castelli_man_page ALL DEPENDS ${out}/castelli.6.gz)
  install(FILES ${out}/castelli.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found: the man page is not installed")
endif()

# Debian wants a changelog beside the copyright of every package.
file(WRITE ${out}/changelog "cinque-castelli (${PROJECT_VERSION}) unstable; urgency=low\n\n"
  "  * See the game's release notes in its AppStream metadata.\n\n"
  " -- The Cinque Castelli developers <developers@cinquecastelli.example>  Sun, 03 Jan 2027 12:00:00 +0000\n")
add_custom_command(OUTPUT ${out}/changelog.gz
  COMMAND gzip -9nc ${out}/changelog > ${out}/changelog.gz DEPENDS ${out}/changelog VERBATIM)
add_custom_target(castelli_changelog ALL DEPENDS ${out}/changelog.gz)
install(FILES ${out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cinque-castelli)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cinque-castelli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Cinque Castelli developers <developers@cinquecastelli.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational adventure about five castles of Irpinia")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each castle is played in two levels, in Italian or English:
a dungeon maze whose letter pads ask quiz questions and spell the solution
of a riddle, then the castle's rooms with four look-alike keys and a final
question.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "games" would want the program in /usr/games; it lives in bin/ like any installed program.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CASTELLI_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws its letters with DejaVu, read from the fonts package at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

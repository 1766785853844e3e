# Installing Taman like a desktop app: the binary in bin/, its assets (and the build's generated
# narration and sounds) in share/taman/, a desktop entry, an icon, the AppStream metainfo and the
# manual page. The binary looks for its assets relative to itself, so a relocated prefix works
# as well. `cmake --install BUILD --strip` drops the debug information from the binary.
include(GNUInstallDirs)
set(TAMAN_APP_ID "my.taman.Taman" CACHE STRING "Reverse-DNS id of the app (AppStream)")
set(TAMAN_HOMEPAGE "https://example.org/taman" CACHE STRING
    "Home page of the project; the metainfo's screenshots are under its docs/screenshots/")
if(TARGET taman)
  install(TARGETS taman RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # assets/desktop/ goes along: the window takes its icon from there.
  # Templates and notes for whoever draws the pictures, and the activities' end-to-end scripts,
  # stay in the sources.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/taman/assets
          PATTERN "*.in" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "*.script" EXCLUDE
          PATTERN "tests.cmake" EXCLUDE)
  # Made at build time by tools/ (their intermediate *-src folders stay behind); absent in a
  # build that did not generate them.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/taman/generated OPTIONAL
          PATTERN "*-src" EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/taman.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/taman.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  configure_file(${CMAKE_SOURCE_DIR}/assets/desktop/taman.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${TAMAN_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${TAMAN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The manual page is the --help text laid out for man(1), so the two cannot say different
  # things. A fuzzing build's binary is not run.
  if(NOT TAMAN_FUZZ)
    set(man ${CMAKE_BINARY_DIR}/man/taman.6)
    add_custom_command(OUTPUT ${man}.gz
      COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:taman> -DOUT=${man}
              -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
      COMMAND gzip -9nf ${man}
      DEPENDS taman ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
      COMMENT "Writing the manual page taman.6 from taman --help")
    add_custom_target(taman_manpage ALL DEPENDS ${man}.gz)
    install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endif()

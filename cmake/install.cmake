# Installing Taman like a desktop app: the binary in bin/, its assets (and the build's generated
# narration and sounds) in share/taman/, a .desktop entry and an icon. The binary looks for its
# assets relative to itself, so a relocated prefix works as well.
include(GNUInstallDirs)
if(TARGET taman)
  install(TARGETS taman RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # assets/desktop/ goes along: the window takes its icon from there.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/taman/assets)
  # Made at build time by tools/ (their intermediate *-src folders stay behind); absent in a
  # build that did not generate them.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/taman/generated OPTIONAL
          PATTERN "*-src" EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/taman.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/taman.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The Debian package: `cpack -G DEB` in a build folder (after the build) makes
# taman_<version>_<arch>.deb, with the binary stripped, everything under /usr, and the
# dependencies worked out from the shared libraries the binary links.
if(NOT TARGET taman)
  return()
endif()
set(TAMAN_MAINTAINER "The Taman developers <taman@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
# What every Debian package carries in /usr/share/doc/<name>/.
set(doc ${CMAKE_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${doc})
configure_file(${CMAKE_SOURCE_DIR}/cmake/copyright.in ${doc}/copyright @ONLY)
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog
  "taman (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Built from the project's sources.\n\n"
  " -- ${TAMAN_MAINTAINER}  ${changelog_date}\n")
add_custom_command(OUTPUT ${doc}/changelog.gz
  COMMAND gzip -9nkf ${doc}/changelog DEPENDS ${doc}/changelog)
add_custom_target(taman_package_doc ALL DEPENDS ${doc}/changelog.gz)
install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taman)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAMAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learning games for young children, in Malay")
# The summary is the first line of the package's description; this is the rest.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Taman teaches children of three to seven Jawi, Arabic and Rumi letters,\n"
  "numbers, colours, syllables and first words through flash cards that speak,\n"
  "quizzes, matching games, a letter-collection game and colouring and writing\n"
  "pages. Finished games pay stars that unlock items.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section's programs live in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are read by name at run time, so no library dependency brings them; nor librsvg, which
# is opened with dlopen when the first picture is drawn (the functions used are of 2.52.5).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-sil-scheherazade, librsvg2-2 (>= 2.52.5)")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAMAN_HOMEPAGE}")
# Files 0644 and folders 0755 whatever the build machine's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

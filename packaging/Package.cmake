# The Debian package: what `cpack --config build/CPackConfig.cmake` (scripts/package.sh) builds from an install
# into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnika)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Varnika maintainers <maintainers@varnika.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lotto screensaver that plays the draw by itself")
# The long description; cpack indents it below the summary.
set(CPACK_PACKAGE_DESCRIPTION "Varnika plays a lotto draw of 90 numbered barrels game after game: it buys a
ticket, draws barrels at the pace you choose, covers the hits with chips and
keeps your statistics. It runs full screen (varnika /s) or as a hack of the
X11 screensaver daemon (varnika --root); run varnika to open its settings.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian files screensavers under x11; games is for programs in /usr/games that a player starts.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_VARNIKA_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RemoveComments.cmake)
# cpack's package is built again by dpkg-deb with the true Installed-Size (InstalledSize.cmake): cpack leaves it
# uncompressed, and dpkg-deb compresses it once.
set(CPACK_DEBIAN_COMPRESSION_TYPE none)
set(CPACK_VARNIKA_DEB_COMPRESSION xz)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/InstalledSize.cmake)
# The libraries the program links come from dpkg-shlibdeps. SDL2 is opened at the first sound rather than linked,
# so it is named here; so are the faces its captions are drawn in and the toolkit's own texts in Russian.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, qt6-translations-l10n, fonts-paratype, fonts-sil-andika-compact, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
include(CPack)

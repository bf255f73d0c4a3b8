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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries the program links come from dpkg-shlibdeps. SDL2 is opened at the first sound rather than linked,
# so it is named here; so are the faces its captions are drawn in and the toolkit's own texts in Russian.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, qt6-translations-l10n, fonts-paratype, fonts-sil-andika-compact, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
include(CPack)

# `cpack -G DEB` in the build folder (or the `package` target) makes a Debian
# package of what `cmake --install` puts in place, for Debian 12.
set(CPACK_PACKAGE_NAME skyloft)
set(CPACK_PACKAGE_VERSION
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_TWEAK})
set(CPACK_PACKAGE_VENDOR "Skyloft Project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web browser with many windows in one frame")
set(CPACK_PACKAGE_DESCRIPTION
    "Skyloft is a desktop web browser with a multiple-document interface: one
frame window holds any number of browser windows, each with its own
navigation toolbar and address history. A site list keeps the sites you
visited, streaming-audio addresses play in a shared audio window, and
plugin addresses start programs registered with skyloft-settings.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skyloft Project")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt loads the SQLite driver and the GStreamer media backend as plug-ins,
# which no linker records; the audio window needs GStreamer's base and good
# plug-ins to decode.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1, libstdc++6 (>= 12), \
libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), \
libqt6network6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4), \
libqt6multimedia6 (>= 6.4), libqt6multimediawidgets6 (>= 6.4), \
libqt6webenginecore6 (>= 6.4), libqt6webenginewidgets6 (>= 6.4), \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Wayland sessions and the less common audio formats.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, gstreamer1.0-libav")

include(CPack)

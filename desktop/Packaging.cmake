# `cpack -G DEB` in the build folder (or the `package` target) makes a Debian
# package of what `cmake --install` puts in place, for the Debian release it
# is built on.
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
# Depends names the packages that ship the files this build uses, as the
# build machine's dpkg knows them: the names differ between releases (Debian
# 13 renamed some Qt libraries for its move to a 64-bit time_t), and a
# package built on one release is for that release. Without dpkg (a Qt of
# one's own) the Debian 12 names stand.
function(skyloft_package_of out file fallback)
  set(${out} ${fallback} PARENT_SCOPE)
  if(NOT EXISTS "${file}")
    return()
  endif()
  get_filename_component(file "${file}" REALPATH)
  execute_process(COMMAND dpkg-query --search "${file}" OUTPUT_VARIABLE owner
                  RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND owner MATCHES "^([^:, ]+)[:,]")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

# A build needs at least the Qt it was built with, the C++ library of its
# compiler and the C library it was linked against.
set(qt_min "${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
set(libc_min 2.34)
execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE libc_version ERROR_QUIET)
if(libc_version MATCHES "glibc ([0-9]+\\.[0-9]+)")
  set(libc_min ${CMAKE_MATCH_1})
endif()
string(REGEX MATCH "^[0-9]+" cxx_major "${CMAKE_CXX_COMPILER_VERSION}")

set(qt_depends "")
foreach(module Core Gui Widgets Network Sql Multimedia MultimediaWidgets Svg WebEngineCore
               WebEngineWidgets PrintSupport DBus)
  string(TOLOWER "libqt6${module}6" debian12_name)
  get_target_property(file Qt6::${module} LOCATION)
  skyloft_package_of(name "${file}" ${debian12_name})
  string(APPEND qt_depends "${name} (>= ${qt_min}), ")
endforeach()

# Qt loads the SQLite driver and the media back end as plug-ins, which no
# linker records; they sit where Debian puts Qt's plug-ins. Qt 6.4 plays
# through GStreamer, which needs its base and good plug-ins to decode; from
# 6.5 on Qt prefers its FFmpeg back end, which comes with the multimedia
# library and its dependencies.
get_target_property(qt_core_file Qt6::Core LOCATION)
get_filename_component(qt_plugins "${qt_core_file}" DIRECTORY)
set(qt_plugins "${qt_plugins}/qt6/plugins")
skyloft_package_of(name "${qt_plugins}/sqldrivers/libqsqlite.so" libqt6sql6-sqlite)
string(APPEND qt_depends "${name} (>= ${qt_min})")
# The toolbar pictures and the window icon are SVG drawings, which QIcon
# draws through Qt SVG's icon engine plug-in: part of the library's package
# on Debian 12, a package of its own from Debian 13 on.
skyloft_package_of(name "${qt_plugins}/iconengines/libqsvgicon.so" libqt6svg6)
if(NOT qt_depends MATCHES "(^|, )${name} ")
  string(APPEND qt_depends ", ${name} (>= ${qt_min})")
endif()
set(media_depends ", gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(media_recommends ", gstreamer1.0-libav")
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.5 AND EXISTS "${qt_plugins}/multimedia/libffmpegmediaplugin.so")
  set(media_depends "")
  set(media_recommends "")
endif()

set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= ${libc_min}), libgcc-s1, libstdc++6 (>= ${cxx_major}), libxcb1, ${qt_depends}${media_depends}")
# Wayland sessions, Qt's own dialogs and menus in the user's language and,
# with GStreamer, the less common audio formats.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n${media_recommends}")

include(CPack)

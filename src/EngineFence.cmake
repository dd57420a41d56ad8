# The fence around the engine adapter. Linking Qt WebEngine privately keeps
# its module folders off every other target's include path, but Qt's include
# root is on every Qt target's path, so <QtWebEngineCore/QWebEnginePage> and
# <QtWebEngineWidgets/QWebEngineView> would still reach the engine from
# window or shell code. For every header of the installed Qt WebEngine
# module folders, a stand-in that stops the compile with the rule is written
# into the build tree, in both spellings (module folder and bare name), and
# those folders go first on the include path of every target that sees the
# program library, unless the target declares that it reaches into the
# engine (SKYLOFT_REACHES_ENGINE: the adapter itself, its tests).

set(SKYLOFT_ENGINE_FENCE_MESSAGE
    "only src/engine includes Qt WebEngine; use BrowserEngine (browser/BrowserEngine.h)")
set(_fence "${CMAKE_CURRENT_BINARY_DIR}/engine_fence")

# The module folders sit under Qt's include root, which the engine targets
# name beside their own folder.
set(_fence_roots)
foreach(_module Qt6::WebEngineCore Qt6::WebEngineWidgets)
  get_target_property(_dirs ${_module} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_dir IN LISTS _dirs)
    get_filename_component(_name "${_dir}" NAME)
    if(_name MATCHES "^QtWebEngine[A-Za-z]*$" AND IS_DIRECTORY "${_dir}")
      get_filename_component(_root "${_dir}" DIRECTORY)
      list(APPEND _fence_roots "${_root}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _fence_roots)
if(NOT _fence_roots)
  message(FATAL_ERROR "No Qt WebEngine module folder among the include folders of "
                      "Qt6::WebEngineCore and Qt6::WebEngineWidgets: "
                      "the engine fence has nothing to stand in for")
endif()

# file(CONFIGURE) leaves a stand-in that is already right untouched, so a
# new configure run changes no file's time.
string(CONCAT _text "// Written by src/EngineFence.cmake in place of <@SKYLOFT_FENCED_HEADER@>.\n"
                    "#error \"<@SKYLOFT_FENCED_HEADER@>: @SKYLOFT_ENGINE_FENCE_MESSAGE@\"\n")
set(_fence_count 0)
foreach(_root IN LISTS _fence_roots)
  file(GLOB _modules LIST_DIRECTORIES true "${_root}/QtWebEngine*")
  foreach(_module IN LISTS _modules)
    if(NOT IS_DIRECTORY "${_module}")
      continue()
    endif()
    get_filename_component(_module_name "${_module}" NAME)
    file(GLOB_RECURSE _headers RELATIVE "${_module}" "${_module}/*")
    foreach(_header IN LISTS _headers)
      set(SKYLOFT_FENCED_HEADER "${_module_name}/${_header}")
      file(CONFIGURE OUTPUT "${_fence}/modules/${SKYLOFT_FENCED_HEADER}" CONTENT "${_text}" @ONLY)
      # Headers at the top of a module folder are also found by bare name
      # through the module folder, as <QWebEnginePage> or <QtWebEngineCore>.
      if(NOT _header MATCHES "/")
        set(SKYLOFT_FENCED_HEADER "${_header}")
        file(CONFIGURE OUTPUT "${_fence}/bare/${_header}" CONTENT "${_text}" @ONLY)
      endif()
      math(EXPR _fence_count "${_fence_count} + 1")
    endforeach()
  endforeach()
endforeach()
message(STATUS "Engine fence: ${_fence_count} Qt WebEngine headers stood in for under ${_fence}")

# Bare names first: <QtWebEngineCore> is a folder in modules/ (which the
# compiler skips anyway) but a stand-in in bare/.
set(SKYLOFT_ENGINE_FENCE_DIRS "${_fence}/bare" "${_fence}/modules")
define_property(TARGET PROPERTY SKYLOFT_REACHES_ENGINE
  BRIEF_DOCS "The target may include Qt WebEngine headers"
  FULL_DOCS "Set on the engine adapter and the code that tests it; every other target "
            "that sees the program library gets the engine fence on its include path.")

# Puts the fence on the include path of `target` and of everything that
# links it, except targets that set SKYLOFT_REACHES_ENGINE.
function(skyloft_fence_engine target)
  set(_fenced "$<NOT:$<BOOL:$<TARGET_PROPERTY:SKYLOFT_REACHES_ENGINE>>>")
  set(_dirs)
  foreach(_dir IN LISTS SKYLOFT_ENGINE_FENCE_DIRS)
    list(APPEND _dirs "$<${_fenced}:${_dir}>")
  endforeach()
  target_include_directories(${target} BEFORE PUBLIC ${_dirs})
endfunction()

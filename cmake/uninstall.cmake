# Uninstalling what `cmake --install` put in place:
#
#   cmake --build BUILD --target uninstall
#
# removes every file listed in BUILD/install_manifest.txt, then the
# directories that the install made and that are left empty. The install
# notes in BUILD/install_dirs.txt the prefix it went to and the directories
# on the way to its files that held something else as well: those were
# there before and stay.
#
# This file serves twice: included by the project it adds the record step
# to the install and the uninstall target; run with `cmake -P` (as the
# target does) it uninstalls.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  # Included after every other install rule: this one runs last in the
  # install, when every file of it is in the manifest.
  install(CODE [[
    # A component install, the Debian package's among them, lists its
    # files in a manifest of its own that the uninstall does not read:
    # nothing to record for it.
    if(NOT CMAKE_INSTALL_COMPONENT)
      cmake_policy(PUSH)
      cmake_policy(VERSION 3.20)
      set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
      string(REGEX REPLACE "/+$" "" root "${root}")
      set(ours ${CMAKE_INSTALL_MANIFEST_FILES})
      # The directories leading from the prefix to each installed file.
      set(dirs "")
      foreach(file IN LISTS ours)
        get_filename_component(dir "${file}" DIRECTORY)
        string(FIND "${dir}" "${root}/" at)
        while(at EQUAL 0 AND NOT dir IN_LIST dirs)
          list(APPEND dirs "${dir}")
          get_filename_component(dir "${dir}" DIRECTORY)
          string(FIND "${dir}" "${root}/" at)
        endwhile()
      endforeach()
      # A directory holding anything that is neither one of these files nor
      # a directory on the way to them was there before the install.
      set(kept "")
      set(record "${CMAKE_CURRENT_LIST_DIR}/install_dirs.txt")
      if(EXISTS "${record}")
        file(STRINGS "${record}" before)
        list(POP_FRONT before before_root)
        if(before_root STREQUAL root)
          set(kept ${before})
        endif()
      endif()
      foreach(dir IN LISTS dirs)
        file(GLOB entries LIST_DIRECTORIES true "${dir}/*")
        foreach(entry IN LISTS entries)
          if(NOT entry IN_LIST ours AND NOT entry IN_LIST dirs AND NOT dir IN_LIST kept)
            list(APPEND kept "${dir}")
          endif()
        endforeach()
      endforeach()
      string(REPLACE ";" "\n" lines "${root};${kept}")
      file(WRITE "${record}" "${lines}\n")
      cmake_policy(POP)
    endif()
  ]])

  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DTABROOK_BUILD_DIR=${CMAKE_BINARY_DIR}
            -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Uninstalling what install_manifest.txt lists"
    VERBATIM)
  return()
endif()

# --- Script mode: the uninstall itself.
cmake_policy(VERSION 3.20)
if(NOT TABROOK_BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DTABROOK_BUILD_DIR=BUILD -P uninstall.cmake")
endif()
set(manifest "${TABROOK_BUILD_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} is missing (it is written by cmake --install)")
endif()
file(STRINGS "${manifest}" files)

set(failed "")
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      list(APPEND failed "${file}")
    endif()
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()

set(record "${TABROOK_BUILD_DIR}/install_dirs.txt")
if(EXISTS "${record}")
  file(STRINGS "${record}" kept)
  list(POP_FRONT kept root)
  # Directories every system of these prefixes has, empty or not.
  if(root STREQUAL "/usr" OR root STREQUAL "/usr/local")
    foreach(standard bin share share/man share/man/man1)
      list(APPEND kept "${root}/${standard}")
    endforeach()
  endif()
  set(dirs "")
  foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    string(FIND "${dir}" "${root}/" at)
    while(at EQUAL 0 AND NOT dir IN_LIST dirs)
      list(APPEND dirs "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
      string(FIND "${dir}" "${root}/" at)
    endwhile()
  endforeach()
  # The deepest first, so that a parent is looked at once its children went.
  list(SORT dirs ORDER DESCENDING)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}" AND NOT dir IN_LIST kept)
      file(GLOB entries LIST_DIRECTORIES true "${dir}/*")
      if(NOT entries)
        message(STATUS "Removing empty directory: ${dir}")
        file(REMOVE_RECURSE "${dir}")
      endif()
    endif()
  endforeach()
else()
  message(STATUS "No ${record}: the files are gone, the directories stay")
endif()

if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "Could not remove:\n  ${failed}")
endif()

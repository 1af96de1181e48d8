# Where `cmake --install` and the Debian package put things, decided before
# the folders add their targets. The programs go to bin/; the platform
# libraries, the dock library and the settings bundle to a folder of the
# project's own in the multiarch library directory (lib/ARCH/orrery), which
# no other package and no ldconfig run looks into. Each installed program
# finds its libraries there through its RUNPATH, relative to where it is.

include(GNUInstallDirs)
# The multiarch directory whatever the prefix, so that one build tree makes
# both a local install and the package (which installs under /usr).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ORRERY_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/orrery)
else()
  set(ORRERY_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/orrery)
endif()
# From bin/ to that folder; programs that look for what was installed with
# them use it too (the home screen finds the dock library there).
file(RELATIVE_PATH ORRERY_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ORRERY_INSTALL_LIBDIR})
# Every installed program; the libraries set their own (see OrreryPackage.cmake).
set(CMAKE_INSTALL_RPATH "$ORIGIN/${ORRERY_BIN_TO_LIB}")

# A program that loads the dock library: from the installed library folder
# beside it, else from where the build puts it (and the build makes it first);
# its main file reads these through device/DefaultDockLibrary.h.
function(orrery_loads_dock_library program)
  if(TARGET Orrery)
    target_compile_definitions(${program} PRIVATE
      ORRERY_DOCK_LIBRARY="$<TARGET_FILE:Orrery>"
      ORRERY_INSTALLED_DOCK_LIBRARY="${ORRERY_BIN_TO_LIB}/$<TARGET_FILE_NAME:Orrery>")
    add_dependencies(${program} Orrery)
  endif()
endfunction()

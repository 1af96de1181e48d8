# What an installed Orrery is made of, after every folder has added its
# targets: the platform libraries' names and versions, the install rules of
# the libraries, the documentation (manual pages, licence, copyright,
# changelog, acknowledgements), the completions, the desktop entry and icon,
# and the Debian package `cpack -G DEB` makes of it all. Programs install
# themselves to bin/ (CMAKE_INSTALL_BINDIR) and get their RUNPATH from
# OrreryInstallLayout.cmake; what is made for them here is made for every
# one that exists.

set(ORRERY_PROGRAMS orrery-desktop orrery-settings orrery-defaults springboard-sim settings-sim orrery-device)
set(ORRERY_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORRERY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orrery)

# The platform libraries carry the project's prefix and a version; each finds
# the others beside it. Only the run-time name is installed: nothing builds
# against them outside this tree.
foreach(library IN ITEMS foundation runtime ui render)
  set_target_properties(orrery_${library} PROPERTIES OUTPUT_NAME orrery-${library}
                        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  install(TARGETS orrery_${library} LIBRARY DESTINATION ${ORRERY_INSTALL_LIBDIR} NAMELINK_SKIP)
endforeach()
# Hosts load the dock library by its name; it finds the platform libraries beside it.
if(TARGET Orrery)
  set_target_properties(Orrery PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# The programs built in this tree.
set(programs)
foreach(program IN LISTS ORRERY_PROGRAMS)
  if(TARGET ${program})
    list(APPEND programs ${program})
  endif()
endforeach()

# Sanitized and fuzzing builds make no package, and run none of their
# programs to make its parts.
if(ORRERY_SANITIZE OR ORRERY_FUZZ)
  return()
endif()

# Manual pages: each program's --help (its usage lines as help2man reads
# them), with the description and examples of packaging/man/PROGRAM.h2m, and
# the scenario language's page written by hand.
find_program(ORRERY_HELP2MAN help2man)
if(ORRERY_HELP2MAN)
  set(man_dir ${PROJECT_BINARY_DIR}/man)
  set(man_pages)
  foreach(program IN LISTS programs)
    set(page ${man_dir}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      COMMAND ${ORRERY_HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
              --include=${ORRERY_PACKAGING_DIR}/man/${program}.h2m --output=${page}
              "sh ${ORRERY_PACKAGING_DIR}/man/help-for-man.sh $<TARGET_FILE:${program}>"
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${ORRERY_PACKAGING_DIR}/man/${program}.h2m ${ORRERY_PACKAGING_DIR}/man/help-for-man.sh
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
  endforeach()
  set(scenario_page ${man_dir}/orrery-scenario.5)
  add_custom_command(OUTPUT ${scenario_page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND gzip -9nc ${ORRERY_PACKAGING_DIR}/man/orrery-scenario.5 > ${scenario_page}.gz
    DEPENDS ${ORRERY_PACKAGING_DIR}/man/orrery-scenario.5
    VERBATIM)
  add_custom_target(orrery_manual_pages ALL DEPENDS ${man_pages} ${scenario_page}.gz)
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${scenario_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
else()
  message(STATUS "help2man not found: no manual pages (scripts/setup.sh test installs it)")
endif()

# bash completion, looked up by the command's name: one script for the
# settings tool, one for every other program (it reads their --help).
set(completions_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
foreach(program IN LISTS programs)
  if(program STREQUAL "orrery-defaults")
    install(FILES ${ORRERY_PACKAGING_DIR}/completion/orrery-defaults DESTINATION ${completions_dir})
  else()
    install(FILES ${ORRERY_PACKAGING_DIR}/completion/orrery-programs DESTINATION ${completions_dir}
            RENAME ${program})
  endif()
endforeach()

# The application icon, drawn from the product's artwork (the desktop
# entries that name it are installed with the desktop host).
add_executable(orrery_application_icon ${ORRERY_PACKAGING_DIR}/DrawApplicationIcon.cpp)
target_link_libraries(orrery_application_icon PRIVATE PkgConfig::CAIRO)
set(icon_theme ${PROJECT_BINARY_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${icon_theme}/scalable/apps/orrery.svg
  COMMAND orrery_application_icon ${icon_theme} orrery
  DEPENDS orrery_application_icon
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(orrery_icon ALL DEPENDS ${icon_theme}/scalable/apps/orrery.svg)
install(DIRECTORY ${icon_theme} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The licence, in Debian's copyright format too; the acknowledgements of the
# linked libraries, from the one list the settings pages show; the changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(STRIP "${license_text}" license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " ORRERY_LICENSE_PARAGRAPH " ${license_text}")
configure_file(${ORRERY_PACKAGING_DIR}/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
set(acknowledgements_plist ${PROJECT_SOURCE_DIR}/settings/resources/Acknowledgements.plist)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/ACKNOWLEDGEMENTS ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DPLIST=${acknowledgements_plist} -DOUTPUT=${PROJECT_BINARY_DIR}/doc/ACKNOWLEDGEMENTS
          -P ${PROJECT_SOURCE_DIR}/cmake/AcknowledgementsText.cmake
  COMMAND gzip -9nc ${ORRERY_PACKAGING_DIR}/changelog > ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${acknowledgements_plist} ${PROJECT_SOURCE_DIR}/cmake/AcknowledgementsText.cmake ${ORRERY_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(orrery_documents ALL
  DEPENDS ${PROJECT_BINARY_DIR}/doc/ACKNOWLEDGEMENTS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/ACKNOWLEDGEMENTS
              ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${ORRERY_DOC_DIR})

# The Debian package: orrery_VERSION_ARCH.deb, stripped, its dependencies
# computed from what the binaries link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orrery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orrery developers")
set(CPACK_PACKAGE_CONTACT "The Orrery developers <developers@orrery.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dock of application icons on a scrolling 3D carousel")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orrery replaces a dock with a scrolling 3D carousel of application icons:"
  "eleven carousel types with scrolling physics, hold actions that filter the"
  "items, highlights of running applications and badges, and settings pages"
  "that preview every change live."
  "."
  "The package holds the dock library, its settings bundle, the settings tool"
  "orrery-defaults, and a simulated phone (a home screen, a Settings"
  "application and a device runner) that runs the dock in a window, or"
  "headless from a scenario for tests and pictures.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orrery.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

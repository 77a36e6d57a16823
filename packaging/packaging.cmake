# What both commands install beside themselves, and the Debian package built from it
# (`cpack -G DEB` in a build folder, or scripts/package).

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Manual pages, the user's guide and the changelog go in compressed, reproducibly (no name or
# time in the header).
find_program(GZIP gzip REQUIRED)
set(compressed_docs)
foreach(source man/quovarin.1 man/quovarin-outil.1 packaging/changelog doc/guide.md)
  get_filename_component(name ${source} NAME)
  set(target ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${target}
                     COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/${source} > ${target}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${source}
                     COMMENT "Compressing ${source}")
  list(APPEND compressed_docs ${target})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/compressed)
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})

install(FILES ${CMAKE_BINARY_DIR}/compressed/quovarin.1.gz
              ${CMAKE_BINARY_DIR}/compressed/quovarin-outil.1.gz
        DESTINATION share/man/man1)
install(FILES completion/quovarin completion/quovarin-outil
        DESTINATION share/bash-completion/completions)
# The reminders (a user timer, at login and every hour, and an autostart entry for desktops
# without systemd; both off until the user turns them on), the zsh completions and lintian's
# overrides go where the prefix given at install time needs them.
install(CODE "set(QV_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
              set(QV_BINARY_DIR \"${CMAKE_BINARY_DIR}\")")
install(SCRIPT packaging/install_for_prefix.cmake)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/compressed/changelog.gz
              ${CMAKE_BINARY_DIR}/compressed/guide.md.gz
        DESTINATION share/doc/quovarines)
# The sync's set-up, ready to copy: vdirsyncer's configuration and a systemd user timer.
install(FILES packaging/examples/vdirsyncer-config packaging/examples/quovarin-sync.service
              packaging/examples/quovarin-sync.timer
        DESTINATION share/doc/quovarines/examples)
# Every package carries the copyright and changelog in its own documentation folder.
if(QV_PDF)
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/compressed/changelog.gz
          DESTINATION share/doc/quovarines-pdf COMPONENT pdf)
endif()

# The package's version comes from the project; the changelog must have caught up with it.
file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^quovarines \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}")
endif()

# Two packages: quovarines, both programs with everything but the PDF printer, and
# quovarines-pdf, the printer's module and the graphics libraries it pulls in, which the first
# recommends.
set(CPACK_PACKAGE_NAME quovarines)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quovarines developers <quovarines@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL base)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE quovarines)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_BASE_PACKAGE_NAME quovarines)
set(CPACK_DEBIAN_BASE_PACKAGE_SUGGESTS "vdirsyncer, khal")
# CPack indents every line after the summary itself.
set(CPACK_DEBIAN_BASE_DESCRIPTION
    "full-screen events diary in French for the terminal
Quovarines keeps up to 1000 dated events in two files of one folder, shared
by both its commands, and lists them twenty to a page on an 80x25 colour
terminal. In its critical mode it colours the overdue, today's and coming
events. Anniversaries and the movable feasts (Easter, Ascension, Pentecost)
follow the current year; a perpetual calendar, help pages, a clock and a
screen saver complete it.
.
The companion command quovarin-outil works on the same files without the
screen: it prints the critical events (for a login shell or a cron mail),
exports and imports the events as iCalendar or CSV, adds, lists, searches
and deletes events from scripts (with tab-separated or JSON output), and
keeps the diary in two-way sync with a vdir folder that vdirsyncer carries
to a CalDAV server such as Radicale or Nextcloud.")
if(QV_PDF)
  list(APPEND CPACK_COMPONENTS_ALL pdf)
  set(CPACK_DEBIAN_BASE_PACKAGE_RECOMMENDS quovarines-pdf)
  set(CPACK_DEBIAN_PDF_PACKAGE_NAME quovarines-pdf)
  set(CPACK_DEBIAN_PDF_PACKAGE_SECTION graphics)
  # The module is made for this very build of the programs.
  set(CPACK_DEBIAN_PDF_PACKAGE_DEPENDS "quovarines (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_PDF_DESCRIPTION
      "PDF planning for the Quovarines events diary
The printer of quovarin-outil planning --format pdf: the diary's year on one
A4 landscape page, or each month on an A4 portrait page, drawn with cairo and
pango in embedded DejaVu fonts, its text selectable. The HTML and terminal
forms of the planning need no more than the quovarines package.")
endif()
include(CPack)

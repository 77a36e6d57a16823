# Release builds take Debian's flags, every hardening feature on (dpkg-buildflags with
# hardening=+all): fortified libc calls, the strong stack protector, relocations read-only and
# bound at start. The optimisation level stays the build type's.
option(QV_DEBIAN_FLAGS "Compile and link with the flags of dpkg-buildflags" ON)
if(QV_DEBIAN_FLAGS AND NOT QV_SANITIZE AND NOT QV_FUZZ)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(debian_${kind} UNIX_COMMAND "${debian_${kind}}")
    endforeach()
    list(FILTER debian_CXXFLAGS EXCLUDE REGEX "^-O")
    add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
    add_link_options(${debian_LDFLAGS})
  else()
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  endif()
endif()

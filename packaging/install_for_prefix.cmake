# Run at install time, once the prefix is known (`cmake --install --prefix`, or /usr in the
# package): the pieces whose place or content depends on it.
#   /usr (the package): units in lib/systemd/user, zsh completions in vendor-completions, the
#   lintian overrides;
#   any other prefix (/usr/local, ~/.local): units in share/systemd/user and completions in
#   share/zsh/site-functions, the folders systemd and zsh look in for those prefixes.
# The units name the installed command by its full path: systemd looks a bare name up in its
# own PATH, which never holds ~/.local/bin.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
  set(unit_dir lib/systemd/user)
  set(zsh_dir share/zsh/vendor-completions)
else()
  set(unit_dir share/systemd/user)
  set(zsh_dir share/zsh/site-functions)
endif()

set(staged "${QV_BINARY_DIR}/for_prefix")
file(MAKE_DIRECTORY "${staged}")
foreach(name quovarines-rappels.service quovarines-rappels.desktop)
  file(READ "${QV_SOURCE_DIR}/packaging/${name}" text)
  string(REPLACE "=quovarin-outil " "=${prefix}/bin/quovarin-outil " text "${text}")
  file(WRITE "${staged}/${name}" "${text}")
endforeach()

file(INSTALL DESTINATION "${prefix}/${unit_dir}" TYPE FILE
     FILES "${staged}/quovarines-rappels.service" "${QV_SOURCE_DIR}/packaging/quovarines-rappels.timer")
file(INSTALL DESTINATION "${prefix}/share/quovarines" TYPE FILE
     FILES "${staged}/quovarines-rappels.desktop")
file(INSTALL DESTINATION "${prefix}/${zsh_dir}" TYPE FILE
     FILES "${QV_SOURCE_DIR}/completion/_quovarin" "${QV_SOURCE_DIR}/completion/_quovarin-outil")
if(prefix STREQUAL "/usr")
  file(INSTALL DESTINATION "${prefix}/share/lintian/overrides" TYPE FILE
       FILES "${QV_SOURCE_DIR}/packaging/lintian-overrides" RENAME quovarines)
endif()

# The installed pieces, tried as a user gets them: the manual pages formatted, the completion in
# bash, the Debian package built from build/release, unpacked and run.
add_test(NAME Packaging.ManPages
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/man_pages_test.sh
                 ${CMAKE_SOURCE_DIR}/man/quovarin.1 ${CMAKE_SOURCE_DIR}/man/quovarin-outil.1)
add_test(NAME Packaging.BashCompletion
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/completion_test.sh
                 ${CMAKE_SOURCE_DIR}/completion/quovarin-outil)
add_test(NAME Packaging.DebianPackage
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/package_test.sh ${CMAKE_SOURCE_DIR})
# Both packages on a minimal Debian 12 too. Each builds the packages in build/release: one at a
# time.
add_test(NAME Packaging.MinimalSystem
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/minimal_install_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(Packaging.DebianPackage Packaging.MinimalSystem PROPERTIES
                     TIMEOUT 900 LABELS package RESOURCE_LOCK release_build)
set_tests_properties(Packaging.MinimalSystem PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Packaging.Installs
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(Packaging.Installs PROPERTIES LABELS package)
# Every block of the guide, the README and the manual pages typed as printed, in a fresh HOME.
add_test(NAME Packaging.DocumentedCommands
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/packaging/documented_commands.py
                 --build ${CMAKE_BINARY_DIR} --source ${CMAKE_SOURCE_DIR})
set_tests_properties(Packaging.DocumentedCommands PROPERTIES LABELS package TIMEOUT 300)

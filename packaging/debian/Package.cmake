# The Debian package of the kit, made by CPack's DEB generator from the install rules of
# Kit.cmake (scripts/package.sh runs it). Installed under /usr; PackageLayout.cmake then moves
# what an administrator changes or fills out of /usr: dane.txt to /etc/kamt (a configuration
# file that dpkg keeps on upgrade) and the films' folder to /var/lib/kamt, with links to both
# left in the kit folder, where the programs look for them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kamt)
set(CPACK_PACKAGE_VENDOR "KAMT project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(KAMT_PACKAGE_MAINTAINER
    "KAMT project maintainers <maintainers@users.noreply.c-seed-25813e99.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${KAMT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KAMT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "psychomotor coordination tests: reaction times and norms (Polish UI)")
# Blank lines become the " ." of the control file. No double quotes: CPack writes the text
# into its configuration unescaped.
set(CPACK_PACKAGE_DESCRIPTION [=[
KAMT (Program testujący zdolności koordynacyjne) is a small kit with which an
examiner tests a person's psychomotor coordination on one computer with a
keyboard and a screen. The user interface is in Polish.

 * KAMT_Odruch: simple reaction (Reakcja prosta) and choice reaction
   (Reakcja złożona) on a black full-screen window, with every reaction
   time, the means with and without the extreme times and the wrong keys;
 * KAMT_Pomiar (Sprawdzenie pomiaru czasu): tells in plain Polish whether
   the reaction times on this computer are true to 1 ms, and what to
   change if not;
 * NormyKAMT: turns a raw result of any of the six tests into 0 to 6 points
   for three age groups;
 * Start (the command kamt): the launcher, with the description of the
   tests and the instructional films;
 * kamt-punkty: scores a whole class's sheet of results (.ods, .xlsx or
   CSV) with the calculator's norms;
 * ArkuszKAMT (Punkty klasy): the same scoring of a class's sheet in a
   window, with a total per pupil and a summary per test; saves the
   workbook with a sheet of the points.

The delays and places of the squares are read from /etc/kamt/dane.txt; the
films, which the package does not ship, go into /var/lib/kamt/Film.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies come from the programs' libraries (dpkg-shlibdeps), never from a list kept here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugin for X is loaded at run time, so no library names it: without it the
# programs cannot open a window on an X desktop. Qt's translations are data files read at run
# time too: without them Qt's own dialogs (files, printing) speak English on a Polish desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")

# With DESTDIR the install rules see the real prefix /usr, so the desktop entry names
# /usr/bin/kamt and /usr/lib/kamt, not CPack's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# dpkg keeps a local change of a configuration file on upgrade and asks before replacing it.
set(KAMT_CONFFILES ${CMAKE_BINARY_DIR}/package/conffiles)
file(WRITE ${KAMT_CONFFILES} "/etc/kamt/dane.txt\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KAMT_CONFFILES})

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageLayout.cmake)
# The package is made in build-package/ (cpack -B), never in the source folder.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build-package)

include(CPack)

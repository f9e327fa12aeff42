# Installs the kit folder as it was built (all programs, dane.txt, Omowienie.html, Film/) to
# <prefix>/lib/kamt, and a desktop entry with its icon that starts the launcher from there.

set(KAMT_INSTALL_DIR lib/kamt)

install(DIRECTORY ${KAMT_KIT_DIR}/ DESTINATION ${KAMT_INSTALL_DIR} USE_SOURCE_PERMISSIONS)
install(FILES ${PROJECT_SOURCE_DIR}/kit/kamt.svg DESTINATION share/icons/hicolor/scalable/apps)
install(CODE "
    set(KAMT_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/kit/kamt.desktop.in\")
    set(KAMT_DESKTOP_BUILT \"${CMAKE_BINARY_DIR}/kamt.desktop\")
    set(KAMT_INSTALL_DIR \"${KAMT_INSTALL_DIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KitDesktopEntry.cmake)

# The command-line scorer is also reached from the shell, where its manual page is found.
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${KAMT_INSTALL_DIR}/kamt-punkty \"\${bin}/kamt-punkty\" SYMBOLIC)
")

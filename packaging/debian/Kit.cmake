# Installs the kit folder as it was built (all programs, dane.txt, Omowienie.html, Film/) to
# <prefix>/lib/kamt, the commands kamt (the launcher) and kamt-punkty, the desktop entries of the
# launcher, of ArkuszKAMT ("Punkty klasy") and of KAMT_Pomiar ("Sprawdzenie pomiaru czasu") with
# their icon, the AppStream metainfo, the manual
# pages and the documents.

set(KAMT_INSTALL_DIR lib/kamt)
set(KAMT_METAINFO example.c_seed_25813e99.kamt.metainfo.xml)
set(KAMT_STAGE ${CMAKE_BINARY_DIR}/package)

# The changelog and the metainfo name the release; both must name this one.
foreach(file changelog ${KAMT_METAINFO})
    file(READ ${CMAKE_CURRENT_LIST_DIR}/${file} text)
    if(NOT text MATCHES "\\(${PROJECT_VERSION}\\)|version=\"${PROJECT_VERSION}\"")
        message(FATAL_ERROR "packaging/debian/${file} has no entry for version ${PROJECT_VERSION}")
    endif()
endforeach()

install(DIRECTORY ${KAMT_KIT_DIR}/ DESTINATION ${KAMT_INSTALL_DIR} USE_SOURCE_PERMISSIONS)

# The commands: kamt starts the launcher (the desktop entry starts it too), kamt-punkty is the
# command-line scorer. Both are relative links into the kit folder, so that the install stays
# relocatable. The programs find their siblings all the same: Qt takes the program's folder from
# /proc/self/exe, the link resolved.
file(MAKE_DIRECTORY ${KAMT_STAGE}/bin)
file(CREATE_LINK ../${KAMT_INSTALL_DIR}/Start ${KAMT_STAGE}/bin/kamt SYMBOLIC)
file(CREATE_LINK ../${KAMT_INSTALL_DIR}/kamt-punkty ${KAMT_STAGE}/bin/kamt-punkty SYMBOLIC)
install(FILES ${KAMT_STAGE}/bin/kamt ${KAMT_STAGE}/bin/kamt-punkty DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/kit/kamt.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KAMT_METAINFO} DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/kit/Omowienie.html
    ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/kamt)

# The manual pages and the changelog are installed compressed, as Debian wants them; -n keeps
# the build's time out of the file, so the same sources give the same bytes.
install(CODE "
    foreach(pair \"packaging/debian/kamt.1;kamt.1.gz\"
            \"packaging/debian/kamt-punkty.1;kamt-punkty.1.gz\"
            \"packaging/debian/changelog;changelog.gz\")
        list(GET pair 0 source)
        list(GET pair 1 target)
        execute_process(COMMAND gzip -9 -n -c \"${PROJECT_SOURCE_DIR}/\${source}\"
            OUTPUT_FILE \"${KAMT_STAGE}/\${target}\" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR \"gzip \${source}: \${status}\")
        endif()
    endforeach()
")
install(FILES ${KAMT_STAGE}/kamt.1.gz ${KAMT_STAGE}/kamt-punkty.1.gz DESTINATION share/man/man1)
install(FILES ${KAMT_STAGE}/changelog.gz DESTINATION share/doc/kamt)

# ArkuszKAMT and the timing check, which the launcher has no buttons for, have their own entries.
install(CODE "
    set(KAMT_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/kamt.desktop.in\")
    set(KAMT_DESKTOP_BUILT \"${CMAKE_BINARY_DIR}/kamt.desktop\")
    set(KAMT_SHEET_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/arkuszkamt.desktop.in\")
    set(KAMT_SHEET_DESKTOP_BUILT \"${CMAKE_BINARY_DIR}/arkuszkamt.desktop\")
    set(KAMT_CHECK_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/kamt-pomiar.desktop.in\")
    set(KAMT_CHECK_DESKTOP_BUILT \"${CMAKE_BINARY_DIR}/kamt-pomiar.desktop\")
    set(KAMT_INSTALL_DIR \"${KAMT_INSTALL_DIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KitDesktopEntry.cmake)

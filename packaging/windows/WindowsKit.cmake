# The kit folder for Windows: the programs, everything they load beside them, and the same
# data and documents as on Linux. windeployqt does not run on the build machine, so what the
# programs load is listed here: Qt's DLLs, the Windows platform plugin and style, and the
# MinGW runtime. `cmake --install` copies the finished folder; the installer and the zip are
# made from it (scripts/build-windows.sh). libzip and zlib are linked into the programs that
# read workbooks (scripts/build-libzip-windows.sh): no DLL of theirs.

# GUI programs open no console window; the scorer is a command-line program and keeps one.
set_target_properties(Start KAMT_Odruch KAMT_Pomiar NormyKAMT ArkuszKAMT PROPERTIES WIN32_EXECUTABLE ON)

# The compiler's own runtime: C++ library, unwinder and threads.
set(KAMT_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    list(APPEND KAMT_MINGW_RUNTIME ${path})
endforeach()
set(KAMT_MINGW_RUNTIME ${KAMT_MINGW_RUNTIME} CACHE INTERNAL "")

# Qt looks for its plugins in the program's folder: platforms/ and styles/ beside the DLLs.
add_custom_target(kamt_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KAMT_MINGW_RUNTIME}
        $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        ${KAMT_KIT_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KAMT_KIT_DIR}/platforms ${KAMT_KIT_DIR}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
        $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${KAMT_KIT_DIR}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
        $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${KAMT_KIT_DIR}/styles
    COMMENT "Placing Qt's and MinGW's DLLs and the Windows plugins in the kit folder")

# Qt's own texts in Polish (the file dialog, its questions): the programs look for Qt's
# translation in translations/ beside them (KAMT_QTBASE_PL: the top-level CMakeLists.txt).
configure_file(${KAMT_QTBASE_PL} ${KAMT_KIT_DIR}/translations/qtbase_pl.qm COPYONLY)

# The licences: the kit's own (GPL-3.0-or-later), and the LGPL-3.0 of the Qt it ships, with a
# note of where that Qt's source comes from and how its DLLs were built, so that a user can
# rebuild and replace them. The Qt is built from Debian's qt6-base source of the version of the
# host tools (scripts/build-qt-windows.sh), so their package names it.
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev-tools
    OUTPUT_VARIABLE KAMT_QT_DEBIAN_VERSION RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT KAMT_QT_DEBIAN_VERSION MATCHES "^${Qt6_VERSION}[+~-]")
    message(FATAL_ERROR "qt6-base-dev-tools ${KAMT_QT_DEBIAN_VERSION} is not Qt ${Qt6_VERSION} "
        "(scripts/install-deps.sh windows installs it)")
endif()
set(KAMT_QT_VERSION ${Qt6_VERSION})
string(REGEX REPLACE "-[^-]*$" "" KAMT_QT_DEBIAN_UPSTREAM ${KAMT_QT_DEBIAN_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${KAMT_KIT_DIR}/LICENSE.txt COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Qt-LICENSE-LGPL-3.txt
    ${KAMT_KIT_DIR}/Qt-LICENSE-LGPL-3.txt COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Qt-README.txt.in
    ${KAMT_KIT_DIR}/Qt-README.txt @ONLY)

# The same for libzip (BSD-3-Clause) and zlib (Zlib), which the programs carry: built from
# Debian's libzip source of the version of the machine's libzip-dev, against Debian's zlib for
# MinGW (scripts/build-libzip-windows.sh).
execute_process(COMMAND dpkg-query -W -f=\${source:Version} libzip-dev
    OUTPUT_VARIABLE KAMT_LIBZIP_DEBIAN_VERSION RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT KAMT_LIBZIP_DEBIAN_VERSION MATCHES "^([0-9]+:)?${KAMT_LIBZIP_VERSION}-")
    message(FATAL_ERROR "libzip-dev ${KAMT_LIBZIP_DEBIAN_VERSION} is not the libzip "
        "${KAMT_LIBZIP_VERSION} found (scripts/build-libzip-windows.sh builds that one)")
endif()
execute_process(COMMAND dpkg-query -W -f=\${Version} libz-mingw-w64-dev
    OUTPUT_VARIABLE KAMT_ZLIB_DEBIAN_VERSION RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "libz-mingw-w64-dev is not installed (scripts/install-deps.sh windows)")
endif()
string(REGEX REPLACE "^([0-9]+:)?([0-9.]+).*" "\\2" KAMT_ZLIB_VERSION ${KAMT_ZLIB_DEBIAN_VERSION})
foreach(file libzip-LICENSE.txt zlib-LICENSE.txt)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${file} ${KAMT_KIT_DIR}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/libzip-README.txt.in
    ${KAMT_KIT_DIR}/libzip-README.txt @ONLY)

install(DIRECTORY ${KAMT_KIT_DIR}/ DESTINATION .)

# The kit folder for Windows: the programs, everything they load beside them, and the same
# data and documents as on Linux. windeployqt does not run on the build machine, so what the
# programs load is listed here: Qt's DLLs, the Windows platform plugin and style, and the
# MinGW runtime. `cmake --install` copies the finished folder; the installer and the zip are
# made from it (scripts/build-windows.sh).

# GUI programs open no console window; the scorer is a command-line program and keeps one.
set_target_properties(Start KAMT_Odruch NormyKAMT PROPERTIES WIN32_EXECUTABLE ON)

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

install(DIRECTORY ${KAMT_KIT_DIR}/ DESTINATION .)

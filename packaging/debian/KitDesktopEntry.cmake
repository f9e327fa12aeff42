# Runs at install time, when the prefix is known for certain (cmake --install --prefix may
# differ from the configured one): writes the desktop entries of the installed launcher, of
# ArkuszKAMT ("Punkty klasy") and of KAMT_Pomiar ("Sprawdzenie pomiaru czasu").
# Expects KAMT_DESKTOP_TEMPLATE, KAMT_DESKTOP_BUILT, KAMT_INSTALL_DIR, for ArkuszKAMT
# KAMT_SHEET_DESKTOP_TEMPLATE and KAMT_SHEET_DESKTOP_BUILT, and for KAMT_Pomiar
# KAMT_CHECK_DESKTOP_TEMPLATE and KAMT_CHECK_DESKTOP_BUILT.

set(dir "${CMAKE_INSTALL_PREFIX}/${KAMT_INSTALL_DIR}")

# Exec starts the command kamt, the link to the launcher: started so, the launcher's window class
# is "kamt" and desktops match the window to this entry (kamt.desktop) for its icon.
# Exec holds the command bare when it has only plain characters, as /usr/bin/kamt (so that
# checkers such as lintian find the program); otherwise in double quotes, with \ " ` $ escaped
# inside them. Then every backslash of Exec and Path is doubled once more by the entry's string
# escaping.
# The Exec value of a program: bare, or quoted and escaped as above.
function(kamt_desktop_exec program result)
    if(NOT program MATCHES "^[A-Za-z0-9/._+,=@:-]+$")
        string(REGEX REPLACE [=[([\"`$])]=] [=[\\\1]=] quoted "${program}")
        set(program "\"${quoted}\"")
    endif()
    string(REPLACE [=[\]=] [=[\\]=] escaped "${program}")
    set(${result} "${escaped}" PARENT_SCOPE)
endfunction()

string(REPLACE [=[\]=] [=[\\]=] KAMT_DESKTOP_PATH "${dir}")

kamt_desktop_exec("${CMAKE_INSTALL_PREFIX}/bin/kamt" KAMT_DESKTOP_EXEC)
configure_file("${KAMT_DESKTOP_TEMPLATE}" "${KAMT_DESKTOP_BUILT}" @ONLY)
file(INSTALL "${KAMT_DESKTOP_BUILT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

# ArkuszKAMT is started as it is, from the kit folder: its window class is then "ArkuszKAMT", as
# the entry's StartupWMClass says. A file manager passes the sheet to open (%f).
kamt_desktop_exec("${dir}/ArkuszKAMT" KAMT_DESKTOP_EXEC)
configure_file("${KAMT_SHEET_DESKTOP_TEMPLATE}" "${KAMT_SHEET_DESKTOP_BUILT}" @ONLY)
file(INSTALL "${KAMT_SHEET_DESKTOP_BUILT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

# The timing check, started from the kit folder as well: its window class is "KAMT_Pomiar".
kamt_desktop_exec("${dir}/KAMT_Pomiar" KAMT_DESKTOP_EXEC)
configure_file("${KAMT_CHECK_DESKTOP_TEMPLATE}" "${KAMT_CHECK_DESKTOP_BUILT}" @ONLY)
file(INSTALL "${KAMT_CHECK_DESKTOP_BUILT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

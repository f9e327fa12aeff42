# Runs at install time, when the prefix is known for certain (cmake --install --prefix may
# differ from the configured one): writes the desktop entry for the installed launcher.
# Expects KAMT_DESKTOP_TEMPLATE, KAMT_DESKTOP_BUILT and KAMT_INSTALL_DIR.

set(dir "${CMAKE_INSTALL_PREFIX}/${KAMT_INSTALL_DIR}")

# Exec starts the command kamt, the link to the launcher: started so, the launcher's window class
# is "kamt" and desktops match the window to this entry (kamt.desktop) for its icon.
# Exec holds the command bare when it has only plain characters, as /usr/bin/kamt (so that
# checkers such as lintian find the program); otherwise in double quotes, with \ " ` $ escaped
# inside them. Then every backslash of Exec and Path is doubled once more by the entry's string
# escaping.
set(program "${CMAKE_INSTALL_PREFIX}/bin/kamt")
if(NOT program MATCHES "^[A-Za-z0-9/._+,=@:-]+$")
    string(REGEX REPLACE [=[([\"`$])]=] [=[\\\1]=] quoted "${program}")
    set(program "\"${quoted}\"")
endif()
string(REPLACE [=[\]=] [=[\\]=] KAMT_DESKTOP_EXEC "${program}")
string(REPLACE [=[\]=] [=[\\]=] KAMT_DESKTOP_PATH "${dir}")

configure_file("${KAMT_DESKTOP_TEMPLATE}" "${KAMT_DESKTOP_BUILT}" @ONLY)
file(INSTALL "${KAMT_DESKTOP_BUILT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

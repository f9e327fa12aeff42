# Runs at install time, when the prefix is known for certain (cmake --install --prefix may
# differ from the configured one): writes the desktop entry for the installed launcher.
# Expects KAMT_DESKTOP_TEMPLATE, KAMT_DESKTOP_BUILT and KAMT_INSTALL_DIR.

set(dir "${CMAKE_INSTALL_PREFIX}/${KAMT_INSTALL_DIR}")

# Exec holds the program in double quotes, with \ " ` $ escaped inside them; then every
# backslash of Exec and Path is doubled once more by the entry's string escaping.
string(REGEX REPLACE [=[([\"`$])]=] [=[\\\1]=] quoted "${dir}/Start")
string(REPLACE [=[\]=] [=[\\]=] KAMT_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE [=[\]=] [=[\\]=] KAMT_DESKTOP_PATH "${dir}")

configure_file("${KAMT_DESKTOP_TEMPLATE}" "${KAMT_DESKTOP_BUILT}" @ONLY)
file(INSTALL "${KAMT_DESKTOP_BUILT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

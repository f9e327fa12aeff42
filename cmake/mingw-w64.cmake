# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model,
# which std::thread and Qt's threads need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KAMT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAMT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAMT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KAMT_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW sysroot and from the prefixes given in
# CMAKE_PREFIX_PATH (a Qt built for Windows); programs (moc, rcc, uic) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KAMT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config (libzip) looks in the MinGW sysroot and, through CMAKE_PREFIX_PATH, in the prefixes
# given (the libzip of scripts/build-libzip-windows.sh), never at this machine's own libraries.
# The libraries a .pc names are looked for under the roots: a prefix given is one of them.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KAMT_MINGW_TRIPLE}/lib/pkgconfig)
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

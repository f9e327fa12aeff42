# Run by CPack on the staged package (CPACK_PRE_BUILD_SCRIPTS), before the .deb is made.
# Debian keeps /usr for what the package manager owns; what an administrator changes or adds
# lives elsewhere, and the kit folder keeps links to it, so the programs still find dane.txt
# and Film/ beside them:
#   /usr/lib/kamt/dane.txt -> /etc/kamt/dane.txt   a configuration file (listed in conffiles)
#   /usr/lib/kamt/Film     -> /var/lib/kamt/Film   the films an administrator puts there
# The links are absolute: they cross from /usr to /etc and /var (Debian policy 10.5).

set(root "${CPACK_TEMPORARY_DIRECTORY}")
set(kit "${root}/usr/lib/kamt")
if(NOT EXISTS "${kit}/Start" OR NOT EXISTS "${kit}/dane.txt" OR NOT IS_DIRECTORY "${kit}/Film")
    message(FATAL_ERROR "PackageLayout: no kit folder with Start, dane.txt and Film/ in ${kit}")
endif()

file(MAKE_DIRECTORY "${root}/etc/kamt")
file(RENAME "${kit}/dane.txt" "${root}/etc/kamt/dane.txt")
file(CREATE_LINK /etc/kamt/dane.txt "${kit}/dane.txt" SYMBOLIC)

# The films are large and the kit's own: the package ships none, even if the build's kit folder
# holds some.
file(GLOB films "${kit}/Film/*")
if(films)
    message(WARNING "Films left out of the package (copy them to /var/lib/kamt/Film): ${films}")
endif()
file(REMOVE_RECURSE "${kit}/Film")
file(MAKE_DIRECTORY "${root}/var/lib/kamt/Film")
file(CREATE_LINK /var/lib/kamt/Film "${kit}/Film" SYMBOLIC)

# The programs without their debugging symbols (CPack strips only what install(TARGETS) puts in
# place; the kit folder is installed as a folder). Every ELF file of the kit folder counts, so a
# program added to the kit later is stripped too.
find_program(strip NAMES strip REQUIRED)
file(GLOB entries "${kit}/*")
foreach(entry ${entries})
    if(IS_SYMLINK "${entry}" OR IS_DIRECTORY "${entry}")
        continue()
    endif()
    file(READ "${entry}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${strip}" --strip-unneeded --remove-section=.comment
            --remove-section=.note "${entry}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "PackageLayout: strip ${entry} failed (${status})")
        endif()
    endif()
endforeach()

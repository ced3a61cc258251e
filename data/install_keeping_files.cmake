# Copies every file and folder of ${drf_tree} into the installation prefix, keeping the files that
# are already there. Run by `cmake --install`.

set(drf_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(GLOB_RECURSE drf_entries LIST_DIRECTORIES true RELATIVE "${drf_tree}" "${drf_tree}/*")
foreach(drf_entry IN LISTS drf_entries)
    set(drf_target "${drf_prefix}/${drf_entry}")
    if(IS_DIRECTORY "${drf_tree}/${drf_entry}")
        file(MAKE_DIRECTORY "${drf_target}")
    elseif(EXISTS "${drf_target}")
        message(STATUS "Kept: ${drf_target}")
    else()
        get_filename_component(drf_folder "${drf_target}" DIRECTORY)
        file(MAKE_DIRECTORY "${drf_folder}")
        file(COPY "${drf_tree}/${drf_entry}" DESTINATION "${drf_folder}")
        message(STATUS "Installing: ${drf_target}")
    endif()
endforeach()

# cmake -DNM=<nm> -DMODULE=<ryvo-window.so> -DOUTPUT=<list> -P WindowImports.cmake
#   Writes the linker's dynamic list of the symbols the window module leaves undefined, which the
#   program then exports and nothing else: the core's classes and functions the pages call. The
#   list is rewritten only when it changes, so that a module rebuilt with the same imports does
#   not relink the program.
# cmake -DNM=<nm> -DMODULE=<ryvo-window.so> -DPROGRAM=<ryvo> -P WindowImports.cmake
#   Fails when the program does not export one of those symbols of its namespace, which the loader would otherwise
#   report only when the window opens.
function(undefinedNames out)
    execute_process(COMMAND "${NM}" --dynamic --undefined-only --format=posix "${MODULE}"
        OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${MODULE}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    set(names "")
    foreach(line IN LISTS lines)
        # posix format: "<name>[@<version>] <type>". A versioned name comes from a system
        # library, a weak one need not be found; the program's own are unversioned and strong.
        if(line MATCHES "^([^ @]+) U")
            list(APPEND names "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

undefinedNames(names)
if(DEFINED OUTPUT)
    set(list "{\n")
    foreach(name IN LISTS names)
        string(APPEND list "  ${name};\n")
    endforeach()
    string(APPEND list "};\n")
    file(WRITE "${OUTPUT}.new" "${list}")
    file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT}.new")
else()
    execute_process(COMMAND "${NM}" --dynamic --defined-only --format=posix "${PROGRAM}"
        OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
    endif()
    string(REGEX REPLACE " [^\n]*" "" exported "${symbols}")
    string(REPLACE "\n" ";" exported "${exported}")
    list(REMOVE_ITEM names ${exported})
    # What the system's libraries hold is found by the loader; only the program's own names
    # (its namespace's) are its to export.
    list(FILTER names INCLUDE REGEX "4ryvo")
    if(names)
        list(JOIN names "\n  " missing)
        message(FATAL_ERROR "The window module needs symbols that ${PROGRAM} does not export "
                            "(hidden, or not linked into the program):\n  ${missing}")
    endif()
endif()

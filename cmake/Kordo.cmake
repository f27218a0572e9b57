# Shared helpers for the project's targets.

set(KORDO_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# kordo_core_library(NAME SOURCES ... [LIBS ...])
# A library without widgets: links Qt Core and what LIBS names, never Qt Widgets.
function(kordo_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_compile_options(${name} PRIVATE ${KORDO_WARNINGS})
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
endfunction()

# kordo_ui_library(NAME SOURCES ... [LIBS ...]): forms and controls of a subsystem.
function(kordo_ui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_compile_options(${name} PRIVATE ${KORDO_WARNINGS})
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_LIBS})
endfunction()

# kordo_gtest(NAME SOURCES ... [LIBS ...]): a GoogleTest executable registered with ctest.
# Tests run offscreen, link the shared test support (tests/common) and get a private program
# folder through KORDO_HOME when they ask for one.
function(kordo_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KORDO_WARNINGS})
    target_compile_definitions(${name} PRIVATE KORDO_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main test_common ${ARG_LIBS})
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every immediate subfolder of the current folder; each must have a CMakeLists.txt.
function(kordo_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child})
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# kordo_write_link_lines(FILE): one line per library and executable of the project,
# "name TYPE: linked;libraries",
# from what target_link_libraries gave each. The layer check (tests/layers) reads it.
function(kordo_write_link_lines file)
    set(dirs ${CMAKE_SOURCE_DIR})
    set(lines "")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
                get_target_property(libs ${target} LINK_LIBRARIES)
                if(NOT libs)
                    set(libs "")
                endif()
                string(APPEND lines "${target} ${type}: ${libs}\n")
            endif()
        endforeach()
    endwhile()
    file(WRITE ${file}.new "${lines}")
    file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
    file(REMOVE ${file}.new)
endfunction()

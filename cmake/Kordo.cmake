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

# kordo_gtest(NAME SOURCES ... [LIBS ...] [SCREEN file.json]): a GoogleTest executable registered
# with ctest. Tests run offscreen (on the screens the offscreen platform's SCREEN file describes,
# when given), link the shared test support (tests/common) and get a private program folder through
# KORDO_HOME when they ask for one. In a ThreadSanitizer build (KORDO_TSAN) they start processes
# with tests/common/TsanSharedMemoryClone.cpp.
function(kordo_gtest name)
    cmake_parse_arguments(ARG "SERIAL" "SCREEN" "SOURCES;LIBS" ${ARGN})
    set(platform "offscreen")
    if(ARG_SCREEN)
        set(platform "offscreen:configfile=${ARG_SCREEN}")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KORDO_WARNINGS})
    target_compile_definitions(${name} PRIVATE KORDO_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main test_common ${ARG_LIBS})
    if(KORDO_TSAN)
        # Processes the test starts keep the sanitizer on for the thread that starts them.
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/TsanSharedMemoryClone.cpp)
    endif()
    # SERIAL: tests that time the window's thread run alone, not beside the rest of the suite.
    # They are the suite's longest (up to about 3 minutes on a quiet machine, each a series of
    # probes): their guard against a hang allows for a machine busy with other work, where they
    # get a share of a processor. What they check is bounded by processor time, not by this.
    set(serial "")
    if(ARG_SERIAL)
        set(serial RUN_SERIAL TRUE TIMEOUT 1200)
    endif()
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}" ${serial}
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

# kordo_write_link_lines(LINKS_FILE SOURCES_FILE): one line per library and executable of the
# project in each file. LINKS_FILE: "name TYPE: linked;libraries", from what target_link_libraries
# gave each; SOURCES_FILE: "name: folder;folder", the folders that hold its sources (generated ones
# included), whose files the target owns with the headers beside them. The layer check
# (tests/layers) reads both.
function(kordo_write_link_lines file sources_file)
    set(lines "")
    set(source_lines "")
    kordo_project_targets(targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            get_target_property(libs ${target} LINK_LIBRARIES)
            if(NOT libs)
                set(libs "")
            endif()
            string(APPEND lines "${target} ${type}: ${libs}\n")
            get_target_property(sources ${target} SOURCES)
            get_target_property(source_dir ${target} SOURCE_DIR)
            set(folders "")
            foreach(source IN LISTS sources)
                if(source MATCHES "^\\$<")
                    continue()
                endif()
                cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
                cmake_path(GET source PARENT_PATH folder)
                list(APPEND folders ${folder})
            endforeach()
            list(REMOVE_DUPLICATES folders)
            string(APPEND source_lines "${target}: ${folders}\n")
        endif()
    endforeach()
    kordo_write_if_changed(${file} "${lines}")
    kordo_write_if_changed(${sources_file} "${source_lines}")
endfunction()

# kordo_project_targets(VAR): every target the project's folders define, in VAR.
function(kordo_project_targets var)
    set(dirs ${CMAKE_SOURCE_DIR})
    set(all "")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND all ${targets})
    endwhile()
    set(${var} ${all} PARENT_SCOPE)
endfunction()

# Writes TEXT to FILE, leaving the file untouched when it holds that text already.
function(kordo_write_if_changed file text)
    file(WRITE ${file}.new "${text}")
    file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
    file(REMOVE ${file}.new)
endfunction()

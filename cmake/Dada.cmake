# Build helpers shared by every folder.
#
# dada_library(<target> [DIR <dir>] [DEPS <libs...>])
#   A static library of every .cpp/.h in DIR (default: the current folder, not its
#   subfolders). Includes are rooted at src/, so code writes "platform/db/Recordset.h".
#
# dada_test(<target> [DIR <dir>] [DEPS <libs...>])
#   A GoogleTest executable of every .cpp in DIR; its tests are discovered when ctest
#   runs and run under the offscreen Qt platform with a pinned locale.

function(dada_library target)
    cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
    if(NOT A_DIR)
        set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
    file(GLOB cpps CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
    if(NOT cpps)
        # Nothing built here yet: an interface library keeps the dependents linking.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${A_DEPS})
        return()
    endif()
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
endfunction()

function(dada_test target)
    cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
    if(NOT A_DIR)
        set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
    if(NOT srcs)
        return()
    endif()
    add_executable(${target} ${srcs})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${A_DEPS} dada_testsupport GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        DADA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        DADA_PROGRAM_DIR="${DADA_PROGRAM_DIR}")
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8"
        DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)

# dada_subsystem(<sub> [DEPS <libs...>] [UI_DEPS <libs...>])
#   The two libraries of a subsystem folder src/<sub>: dada_<sub>, its logic (QtCore and the
#   database layer: everything tests drive without a window), and dada_<sub>_ui, its windows
#   and controls from src/<sub>/ui.
function(dada_subsystem sub)
    cmake_parse_arguments(A "" "" "DEPS;UI_DEPS" ${ARGN})
    dada_library(dada_${sub} DEPS dada_core ${A_DEPS})
    dada_library(dada_${sub}_ui DIR ${CMAKE_CURRENT_SOURCE_DIR}/ui
        DEPS dada_${sub} dada_controls dada_shell ${A_UI_DEPS})
endfunction()

# dada_subsystem_tests(<sub>)
#   test_<sub> from tests/<sub>/*.cpp (linked with the logic) and test_<sub>_ui from
#   tests/<sub>/ui/*.cpp (linked with the windows); either is skipped while it has no file.
function(dada_subsystem_tests sub)
    dada_test(test_${sub} DEPS dada_${sub})
    dada_test(test_${sub}_ui DIR ${CMAKE_CURRENT_SOURCE_DIR}/ui DEPS dada_${sub}_ui)
endfunction()

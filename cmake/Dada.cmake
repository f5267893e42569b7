# Build helpers shared by every folder.
#
# dada_library(<target> [DIR <dir>] [DEPS <libs...>] [PRIVATE_DEPS <libs...>])
#   A static library of every .cpp/.h in DIR (default: the current folder, not its
#   subfolders). Includes are rooted at src/, so code writes "platform/db/Recordset.h".
#   DEPS are passed on to every target that links the library; PRIVATE_DEPS are its own
#   (their headers reach no other target), linked into the programs that link it.
#
# dada_test(<target> [DIR <dir>] [DEPS <libs...>])
#   A GoogleTest executable of every .cpp in DIR; its tests are discovered when ctest
#   runs and run under the offscreen Qt platform with a pinned locale.
#
# What a build costs is decided here, once for every target these helpers make (so a new
# subsystem gets it without a line of its own):
# - Debug information: DADA_DEBUG_INFO "lines" (the default) compiles -g1, enough for a
#   debugger's and a sanitizer's stack traces with file and line; "full" keeps the build
#   type's -g (variables in the debugger), "none" compiles -g0. A Debug build keeps -g.
# - Test code is not optimised (DADA_TEST_OPTIMIZATION, -O0): the code the tests drive is
#   compiled as configured, and a test body gains nothing from optimisation but compile time
#   (a test unit compiles in some 20% less processor time at -O0 than at -O1).
# - Precompiled headers (DADA_PCH, on): three headers in cmake/pch (QtCore code, widget code,
#   tests), each compiled once by a small target of its own and reused by every target of its
#   kind (REUSE_FROM). A target that reuses a header must be compiled with the same
#   optimisation and macro values as the header's own target; the helpers see to that, and a
#   library whose dependencies include a window library counts as widget code. With ccache the
#   launcher passes the settings ccache needs to cache code built on a precompiled header
#   (sloppiness pch_defines,time_macros; -fpch-preprocess for GCC, a header without time
#   stamps for clang). A target none of whose files declares a Q_OBJECT compiles its (empty)
#   moc unit without the header.
# - Unity builds (DADA_UNITY, on): the libraries and test executables compile their sources
#   in batches of DADA_UNITY_BATCH files, one compiler run a batch, so the headers are read
#   once a batch instead of once a file. A source that cannot share a unit with the others
#   (a file-local name clashing with another file's) is listed once in DADA_UNITY_APART below
#   and compiled on its own. DADA_UNITY=OFF compiles every file on its own (the quickest
#   rebuild after a one-file change).
# - Linking: with the first of DADA_LINKERS (mold, lld) that is installed, several times
#   quicker than GNU ld on the test executables; GNU ld when neither is.

include(GoogleTest)

set(DADA_DEBUG_INFO lines CACHE STRING "Debug information outside Debug builds: lines, full or none")
set_property(CACHE DADA_DEBUG_INFO PROPERTY STRINGS lines full none)
set(DADA_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation of the test executables' own code")
option(DADA_PCH "Precompiled headers" ON)
option(DADA_UNITY "Unity builds of the libraries and test executables" ON)
set(DADA_UNITY_BATCH 8 CACHE STRING "Sources compiled together in one unit of a unity build")

# Sources that are compiled on their own in a unity build, from the top of the source tree.
set(DADA_UNITY_APART
    src/arrangements/ui/UnitArrangementTab.cpp
    src/arrangements/ui/TeacherArrangementTab.cpp
    src/board/ui/FUrnikRocno.cpp
    src/board/ui/VoSprotniInfo.cpp
    src/board/ui/VoTermin.cpp
    src/board/ui/VoUrnikInfo.cpp
    src/calendar/ui/FDodajProsteDni.cpp
    src/calendar/ui/FDodajVeljavnost.cpp
    src/calendar/ui/FKoledar.cpp
    src/calendar/ui/FSpremeniDan.cpp
    src/calendar/ui/YearCalendarView.cpp
    src/core/MainWindowState.cpp
    src/core/PageMap.cpp
    src/core/ProjectFiles.cpp
    src/core/ProjectImport.cpp
    src/core/ProjectUpgrade.cpp
    src/printing/ReportRowDrawing.cpp
    src/printing/ReportTables.cpp
    src/printing/ReservationsPrintout.cpp
    src/printing/TimetableBuilder.cpp
    src/reports/CalendarReports.cpp
    src/reports/ElectiveForms.cpp
    src/reports/RealizationReports.cpp
    src/reports/ReplacementReports.cpp
    src/reports/StudentReports.cpp
    src/shell/FOzadje.cpp
    src/students/ui/ElectiveGroupTab.cpp
    src/students/ui/ElectiveSetsTab.cpp
    src/students/ui/ElectiveSubjectsTab.cpp
    src/students/ui/AssignmentPerStudentTab.cpp
    src/students/ui/StudentsOfSubjectsTab.cpp
    src/students/ui/AssignmentPerSubjectTab.cpp
    src/students/ui/StudentsInUnitsTab.cpp
    src/students/ui/StudentRegisterTab.cpp
    src/substitutions/ui/FSestavljanjeSuplenc.cpp
    src/timetable/TurnCopy.cpp
    src/timetable/ui/FBrisanjeUrnikaOddelka.cpp
    src/timetable/ui/FKopirajTurnus.cpp
    src/timetable/ui/FKopirajUrnik.cpp
    src/timetable/ui/FOpozoriloNerazporejenih.cpp
    src/timetable/ui/FUrnikPrveUre.cpp
    tests/board/ui/BoardPanelsTest.cpp
    tests/calendar/HolidaysTest.cpp
    tests/calendar/ValidityTest.cpp
    tests/calendar/YearCalendarTest.cpp
    tests/calendar/ui/HolidayDialogsTest.cpp
    tests/calendar/ui/ValidityDialogsTest.cpp
    tests/calendar/ui/YearCalendarViewTest.cpp
    tests/controls/ComboTest.cpp
    tests/controls/VoTextMovTest.cpp
    tests/printing/ui/ReportSurfacesTest.cpp
    tests/reports/BasicListsTest.cpp
    tests/reports/RealizationCountsTest.cpp
    tests/reports/RealizationReportsTest.cpp
    tests/reports/ReportDatesTest.cpp
    tests/reports/ReportPagesTest.cpp
    tests/reports/SortedSelectionTest.cpp
    tests/shell/FocusChainPageTest.cpp
    tests/students/ElectiveGroupsTest.cpp
    tests/timetable/ConstructionSchoolTest.cpp
    tests/timetable/CopyTest.cpp
    tests/timetable/TimetableLoaderTest.cpp
    tests/timetable/TimetableSelectionTest.cpp
    tests/timetable/ui/FirstPeriodsPageTest.cpp
    tests/timetable/ui/SelectionPageTest.cpp
)

# ccache caches code built on a precompiled header only with these settings (its manual,
# "Precompiled headers"); the launcher passes them, whatever the user's own configuration.
if(DADA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(dada_ccache_env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime")
    foreach(lang C CXX)
        set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${dada_ccache_env}
            ${CCACHE_PROGRAM})
    endforeach()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
endif()

# The linker: the first of DADA_LINKERS the compiler can use; GNU ld when none is installed.
include(CheckLinkerFlag)
set(DADA_LINKERS mold lld CACHE STRING "Linkers to use when installed, the preferred first (empty: the compiler's own)")
foreach(ld ${DADA_LINKERS})
    check_linker_flag(CXX -fuse-ld=${ld} DADA_LINKER_${ld})
    if(DADA_LINKER_${ld})
        add_link_options(-fuse-ld=${ld})
        break()
    endif()
endforeach()

# The last -g on a command line wins, so this follows the build type's own -g.
if(DADA_DEBUG_INFO STREQUAL "lines")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-g1>)
elseif(DADA_DEBUG_INFO STREQUAL "none")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-g0>)
endif()

# QtTest defines the folders of a test case per target folder; every test takes the same
# ones, so that all of them can share one precompiled header.
if(TARGET Qt6::Test)
    get_target_property(dada_qttest_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER dada_qttest_defs EXCLUDE REGEX "^QT_TESTCASE_")
    list(APPEND dada_qttest_defs "QT_TESTCASE_BUILDDIR=\"${CMAKE_BINARY_DIR}/tests\""
        "QT_TESTCASE_SOURCEDIR=\"${CMAKE_SOURCE_DIR}/tests\"")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${dada_qttest_defs}")
endif()

# What every test executable (and the carrier of its precompiled header) is compiled with.
function(dada_test_flags target)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
        DADA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        DADA_PROGRAM_DIR="${DADA_PROGRAM_DIR}")
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${DADA_TEST_OPTIMIZATION}>)
endfunction()

# The carriers: one object library a precompiled header, with the usage requirements of its
# kind of target and nothing else.
if(DADA_PCH)
    set(dada_pch_source ${CMAKE_BINARY_DIR}/dada_pch.cpp)
    if(NOT EXISTS ${dada_pch_source})
        file(WRITE ${dada_pch_source} "// The carrier of a precompiled header.\n")
    endif()
    add_library(dada_pch_core OBJECT ${dada_pch_source})
    target_link_libraries(dada_pch_core PRIVATE Qt6::Core)
    add_library(dada_pch_widgets OBJECT ${dada_pch_source})
    target_link_libraries(dada_pch_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
    add_library(dada_pch_tests OBJECT ${dada_pch_source})
    target_link_libraries(dada_pch_tests PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport
        Qt6::Test GTest::gtest GTest::gmock)
    dada_test_flags(dada_pch_tests)
    foreach(kind core widgets tests)
        target_compile_definitions(dada_pch_${kind} PRIVATE QT_NO_KEYWORDS)
        # Named by a search path, not by its full path, so that the header compiles the same
        # in every checkout (and ccache can hand the result from one build folder to another).
        target_include_directories(dada_pch_${kind} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
        target_precompile_headers(dada_pch_${kind} PRIVATE <pch/${kind}.h>)
        set_target_properties(dada_pch_${kind} PROPERTIES AUTOMOC OFF)
    endforeach()
endif()

# dada_use_pch(<target> core|widgets|tests): the target reuses that precompiled header.
function(dada_use_pch target kind)
    if(DADA_PCH)
        target_precompile_headers(${target} REUSE_FROM dada_pch_${kind})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
        dada_moc_unit(${target})
    endif()
endfunction()

# AUTOMOC compiles a mocs_compilation.cpp for every target, an empty one when none of its
# files declares a meta-object; loading a precompiled header would cost that unit seconds for
# nothing. Should a file of such a target gain a Q_OBJECT before cmake runs again, the unit
# still compiles, without the header.
function(dada_moc_unit target)
    get_target_property(srcs ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(src ${srcs})
        get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
        file(STRINGS ${src} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(hits)
            return()
        endif()
    endforeach()
    get_target_property(bin ${target} BINARY_DIR)
    set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# dada_unity(<target>): the target compiles in unity batches (DADA_UNITY), the sources of
# DADA_UNITY_APART on their own.
function(dada_unity target)
    if(NOT DADA_UNITY)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${DADA_UNITY_BATCH})
    get_target_property(srcs ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(src ${srcs})
        get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
        if(rel IN_LIST DADA_UNITY_APART)
            set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

function(dada_library target)
    cmake_parse_arguments(A "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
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
    target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    dada_kind_of(kind ${A_DEPS})
    dada_use_pch(${target} ${kind})
    dada_unity(${target})
endfunction()

# Every test executable is labelled "logic" (it drives code below the windows) or "windows";
# dada_logic_tests builds everything the logic tests need (ctest -L logic runs them).
add_custom_target(dada_logic_tests)

# The kind of a target from its dependencies: widgets when any of them is a window library.
function(dada_kind_of out)
    set(kind core)
    foreach(dep ${ARGN})
        if(dep MATCHES "^(Qt6::(Gui|Widgets|PrintSupport)|dada_(gui|controls|shell|app_pages)|dada_.*_ui)$")
            set(kind widgets)
        endif()
    endforeach()
    set(${out} ${kind} PARENT_SCOPE)
endfunction()

# dada_test(<target> [DIR <dir>] [DEPS <libs...>] [X11])
#   A test executable from dir's sources. Its windows are offscreen; with X11 they are on a
#   virtual X display of the test's own (scripts/x-display.sh), so such tests run side by side.
#   Every test process has a home of its own (tests/support/TestMain.cpp).
function(dada_test target)
    cmake_parse_arguments(A "X11" "DIR" "DEPS" ${ARGN})
    if(NOT A_DIR)
        set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
    if(NOT srcs)
        return()
    endif()
    add_executable(${target} ${srcs})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${A_DEPS} dada_testsupport GTest::gtest GTest::gmock)
    dada_test_flags(${target})
    dada_use_pch(${target} tests)
    dada_unity(${target})
    dada_kind_of(kind ${A_DEPS})
    # A test at an X display drives windows, whatever it links.
    if(kind STREQUAL core AND NOT A_X11)
        set(label logic)
        add_dependencies(dada_logic_tests ${target})
    else()
        set(label windows)
    endif()
    set(platform offscreen)
    set(x11 "")
    if(A_X11)
        find_program(DADA_XVFB Xvfb REQUIRED)
        set_target_properties(${target} PROPERTIES
            CROSSCOMPILING_EMULATOR "${DADA_X11_DISPLAY}")
        set(platform xcb)
        set(x11 ${DADA_X11_TEST_PROPERTIES})
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform};LC_ALL=C.UTF-8;LANG=C.UTF-8"
            LABELS ${label} ${x11}
        DISCOVERY_TIMEOUT 60)
endfunction()

# What runs a test at an X display: the script that starts the display of its own.
set(DADA_X11_DISPLAY bash ${CMAKE_SOURCE_DIR}/scripts/x-display.sh)
# An X11 test keeps two processors busy while it types (the program, the X server and the window
# manager; the busy loops of some hold one processor alone), and ctest counts it so: the tests
# run side by side without crowding each other or the rest of the suite off the machine. They
# take seconds where most others take a fraction of one, so a run without timings of its own
# (a fresh build folder) starts them first and ends on the short ones.
set(DADA_X11_TEST_PROPERTIES PROCESSORS 2 COST 10)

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

# dada_subsystem_tests(<sub> [UI_DEPS <libs...>])
#   test_<sub> from tests/<sub>/*.cpp (linked with the logic) and test_<sub>_ui from
#   tests/<sub>/ui/*.cpp (linked with the windows, and with UI_DEPS where a test drives another
#   subsystem's window); either is skipped while it has no file.
function(dada_subsystem_tests sub)
    cmake_parse_arguments(A "" "" "UI_DEPS" ${ARGN})
    dada_test(test_${sub} DEPS dada_${sub})
    dada_test(test_${sub}_ui DIR ${CMAKE_CURRENT_SOURCE_DIR}/ui DEPS dada_${sub}_ui ${A_UI_DEPS})
endfunction()

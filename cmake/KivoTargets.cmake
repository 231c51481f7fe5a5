# Helpers shared by every folder's CMakeLists.

# kivo_warnings(target): the project's warning level.
function(kivo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# kivo_add_benchmark(name SOURCES ... LIBS ... [ALL]): a program that prints timings, run by hand,
# never by CTest; built with the tests when ALL is given, else only as its own target.
function(kivo_add_benchmark name)
  cmake_parse_arguments(B "ALL" "" "SOURCES;LIBS" ${ARGN})
  if(B_ALL)
    add_executable(${name} ${B_SOURCES})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE KivoTestSupport ${B_LIBS})
  kivo_warnings(${name})
endfunction()

# The private servers of the tests: the sound server (tests/support/sound_server.sh, fixture
# "kivo_sound_server"), which every test plays through as a program on a desktop plays through the
# desktop's sound server, and the print server (tests/support/printserver/print_server.sh, fixture
# "print_server"), which only the tests given PRINT_SERVER see; any other test sees no printer, and
# none the printers of the machine it runs on. Each keeps its sockets in a folder made for the run
# under /tmp, written to its record file here; tests/support/with_test_servers.sh reads the records
# and gives a test PULSE_SERVER and CUPS_SERVER.
set(KIVO_SOUND_SERVER_RECORD ${CMAKE_BINARY_DIR}/test-sound-server.folder)
set(KIVO_PRINT_SERVER_RECORD ${CMAKE_BINARY_DIR}/test-print-server.folder)
set(KIVO_WITH_TEST_SERVERS ${CMAKE_SOURCE_DIR}/tests/support/with_test_servers.sh)

# kivo_add_test(name SOURCES ... LIBS ... [ENV ...] [TIMEOUT secs] [PRINT_SERVER] [X11])
# One Qt Test executable, run by CTest offscreen, in a day-first locale; with X11 on a virtual X
# server of its own with a window manager instead (tests/support/run_x_test.sh).
function(kivo_add_test name)
  cmake_parse_arguments(T "PRINT_SERVER;X11" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  # Outside CI a test whose sources are still being written is skipped, so that work in progress in one
  # folder does not stop everybody else's build; in CI a missing source is an error.
  if(NOT DEFINED ENV{CI})
    foreach(src ${T_SOURCES})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        message(WARNING "${name}: ${src} does not exist yet; test skipped")
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test KivoTestSupport ${T_LIBS})
  # Modules that the programs open at run time (the sound output) are found in the program folder.
  set_property(TARGET ${name} APPEND PROPERTY BUILD_RPATH ${KIVO_PROGRAM_DIR})
  target_compile_definitions(${name} PRIVATE
    KIVO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    KIVO_PROGRAM_DIR="${KIVO_PROGRAM_DIR}"
    KIVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  kivo_warnings(${name})
  if(T_PRINT_SERVER)
    set(servers ${KIVO_WITH_TEST_SERVERS} ${KIVO_SOUND_SERVER_RECORD} ${KIVO_PRINT_SERVER_RECORD})
  else()
    set(servers ${KIVO_WITH_TEST_SERVERS} ${KIVO_SOUND_SERVER_RECORD} -)
  endif()
  if(T_X11)
    target_link_libraries(${name} PRIVATE PkgConfig::XCB PkgConfig::XCB_XTEST)
    add_test(NAME ${name} COMMAND ${servers} ${CMAKE_SOURCE_DIR}/tests/support/run_x_test.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${servers} $<TARGET_FILE:${name}>)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Each test program has a runtime folder of its own (only its user may enter it), as a desktop
  # session gives one; without it Qt warns at every start. Its home folder is its own too
  # (tests/support/with_test_servers.sh).
  set(runtime ${CMAKE_BINARY_DIR}/test-runtime/${name})
  file(MAKE_DIRECTORY ${runtime} ${CMAKE_BINARY_DIR}/test-cups-client)
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(T_PRINT_SERVER)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "print_server;kivo_sound_server")
  else()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED kivo_sound_server)
  endif()
  # A default printer or printer options named in the environment, the machine's CUPS settings or the
  # user's (~/.cups) would override the server's: the environment's names go, the client settings
  # are read from an empty folder, and the home folder is the test's own.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=en_GB.UTF-8;LANG=en_GB.UTF-8;XDG_RUNTIME_DIR=${runtime};CUPS_SERVERROOT=${CMAKE_BINARY_DIR}/test-cups-client;${T_ENV}"
    ENVIRONMENT_MODIFICATION "LPDEST=unset:;PRINTER=unset:;PULSE_SINK=unset:;XDG_CONFIG_HOME=unset:;XDG_DATA_HOME=unset:;XDG_CACHE_HOME=unset:;XDG_STATE_HOME=unset:")
endfunction()

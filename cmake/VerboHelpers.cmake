# Compiler settings shared by every target of the project.
function(verbo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(VERBO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VERBO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
    VERBO_VERSION_TEXT="${PROJECT_VERSION}")
endfunction()

# Registers one Qt Test binary with ctest. The libraries it links decide how much of the
# program it may see: tests of the core link verbo_core only and run with no display.
#   verbo_add_test(NAME tst_x SOURCES a.cpp LIBS verbo_core [X11] [TIMEOUT s])
function(verbo_add_test)
  cmake_parse_arguments(T "X11" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  verbo_target_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} verbo_test_support Qt6::Test)
  target_compile_definitions(${T_NAME} PRIVATE VERBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Each run gets a fresh home: Qt's test mode keeps its data under $HOME/.qttest.
  add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-test-home $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 180)
  endif()
  if(T_X11)
    # Needs the X server (with a tray host) that ./test starts; DISPLAY is inherited.
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS "x11;${T_LABELS}"
      TIMEOUT ${T_TIMEOUT} RESOURCE_LOCK x11display)
  else()
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${T_LABELS}"
      TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# tolvex_module(NOM SOURCES a.cpp ... PAIRES base ... DEPENDANCES cible ...)
# Each name in PAIRES stands for base_windows.cpp or base_posix.cpp, chosen for
# the target platform.
function(tolvex_module nom)
  cmake_parse_arguments(M "" "" "SOURCES;PAIRES;DEPENDANCES;PRIVEES" ${ARGN})
  set(fichiers ${M_SOURCES})
  foreach(base IN LISTS M_PAIRES)
    list(APPEND fichiers ${base}_${TOLVEX_PLATEFORME}.cpp)
  endforeach()
  add_library(tolvex_${nom} STATIC ${fichiers})
  target_include_directories(tolvex_${nom} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tolvex_${nom} PUBLIC ${M_DEPENDANCES} PRIVATE ${M_PRIVEES})
endfunction()

# tolvex_test(NOM [LECTEURS] SOURCES ... PAIRES ... DEPENDANCES ...): one
# GoogleTest program per module, run by ctest (through wine when
# cross-compiled). LECTEURS: it fills the fixture drives, which under Wine are
# the same two folders for every program, so such programs run one at a time.
# Every test program ends the oneTBB pool before it exits (tests/aide/fin_du_pool.cpp).
function(tolvex_test nom)
  cmake_parse_arguments(T "LECTEURS" "" "SOURCES;PAIRES;DEPENDANCES" ${ARGN})
  set(fichiers ${T_SOURCES})
  foreach(base IN LISTS T_PAIRES)
    list(APPEND fichiers ${base}_${TOLVEX_PLATEFORME}.cpp)
  endforeach()
  add_executable(test_${nom} ${fichiers} ${PROJECT_SOURCE_DIR}/tests/aide/fin_du_pool.cpp)
  target_link_libraries(test_${nom} PRIVATE ${T_DEPENDANCES} TBB::tbb GTest::gmock GTest::gtest_main)
  target_include_directories(test_${nom} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${nom} COMMAND test_${nom})
  set_tests_properties(${nom} PROPERTIES ENVIRONMENT "TOLVEX_SOURCES=${PROJECT_SOURCE_DIR}")
  if(T_LECTEURS AND WIN32)
    set_tests_properties(${nom} PROPERTIES RESOURCE_LOCK lecteurs_fixtures)
  endif()
endfunction()

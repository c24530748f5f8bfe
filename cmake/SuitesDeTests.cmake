# Run by ctest before the tests: one test per GoogleTest suite of a test program, its tests run
# together in one process (a process costs more than most tests). The list is read again only
# when the program is newer than it.
#   Programme: the test program; Dossier: where its tests run; Liste: the file of tests written.
function(eskolan_suites_de_tests Programme Dossier Liste)
  get_filename_component(nom "${Programme}" NAME)
  if(NOT EXISTS "${Programme}")
    add_test("${nom}:NON_CONSTRUIT" "${nom}_NON_CONSTRUIT")
    return()
  endif()
  if(NOT EXISTS "${Liste}" OR "${Programme}" IS_NEWER_THAN "${Liste}")
    # Listing a sanitizer build's tests can take several seconds on a loaded machine.
    execute_process(COMMAND "${Programme}" --gtest_list_tests
                    WORKING_DIRECTORY "${Dossier}"
                    OUTPUT_VARIABLE sortie
                    ERROR_VARIABLE erreurs
                    RESULT_VARIABLE resultat
                    TIMEOUT 120)
    if(NOT resultat EQUAL 0)
      message(FATAL_ERROR "${Programme} --gtest_list_tests: ${resultat}\n${erreurs}")
    endif()
    # A suite's line starts in the first column: "Suite." or "Instance/Suite.  # TypeParam = ...".
    string(REGEX MATCHALL "(^|\n)[^ \n][^ \n]*\\." suites "${sortie}")
    set(contenu "")
    foreach(suite IN LISTS suites)
      string(STRIP "${suite}" suite)
      string(REGEX REPLACE "\\.$" "" suite "${suite}")
      string(APPEND contenu
             "add_test([==[${nom}:${suite}]==] [==[${Programme}]==] [==[--gtest_filter=${suite}.*]==])\n"
             "set_tests_properties([==[${nom}:${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${Dossier}]==]"
             " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    endforeach()
    file(WRITE "${Liste}" "${contenu}")
  endif()
  include("${Liste}")
endfunction()

# End to end: the program in capture mode on a fixture drive and a fixture
# data folder, then the six images, their size, and that they differ.
#   cmake -DEXE=... [-DEMULATEUR=wine -DWINEPREFIX=...] -DTRAVAIL=dir -P capture_bout_en_bout.cmake
# Natively the drive is C: through TOLVEX_LECTEURS; under Wine it is V:,
# a link of the prefix's dosdevices folder onto the fixture.
cmake_minimum_required(VERSION 3.25)

if("$ENV{DISPLAY}" STREQUAL "")
  message("SKIPPED: no display")
  return()
endif()

file(REMOVE_RECURSE "${TRAVAIL}")
set(racine "${TRAVAIL}/racine")
file(MAKE_DIRECTORY "${racine}/Donnees/Cache/Gros" "${racine}/Jeux" "${racine}/AppData/Roaming/Tolvex")

if(EMULATEUR)
  set(L V)
  if(NOT "$ENV{WINEPREFIX}" STREQUAL "")
    set(WINEPREFIX "$ENV{WINEPREFIX}")
  endif()
  if(NOT IS_DIRECTORY "${WINEPREFIX}/dosdevices")
    message(FATAL_ERROR "${WINEPREFIX} is not an initialised Wine prefix")
  endif()
  file(REMOVE "${WINEPREFIX}/dosdevices/v:")
  file(CREATE_LINK "${racine}" "${WINEPREFIX}/dosdevices/v:" SYMBOLIC)
  # Wine's Z: is the root of the host.
  string(REPLACE "/" "\\" captures "Z:${TRAVAIL}/captures")
else()
  set(L C)
  set(captures "${TRAVAIL}/captures")
  set(environnement "TOLVEX_LECTEURS=C:=${racine}")
endif()

# Sizes count as written, not as stored: sparse files give gigabytes for nothing.
foreach(f "Donnees/Cache/a.bin:3G" "Donnees/Cache/Gros/b.bin:1200M" "Jeux/c.bin:2G")
  string(REPLACE ":" ";" f "${f}")
  list(GET f 0 nom)
  list(GET f 1 taille)
  execute_process(COMMAND truncate -s ${taille} "${racine}/${nom}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot create ${nom}")
  endif()
endforeach()

set(donnees "${racine}/AppData/Roaming/Tolvex")
file(WRITE "${donnees}/reglages.json" "{
  \"lecteurs\": [ { \"lettre\": \"${L}:\", \"actif\": true, \"seuil_go\": 20 } ],
  \"langue\": \"fr\"
}
")
file(WRITE "${donnees}/catalogue.json" "{
  \"coupables\": [
    { \"nom\": \"Cache de test\", \"nom_en\": \"Test cache\", \"type\": \"dossier\",
      \"chemin\": \"${L}:\\\\Donnees\\\\Cache\", \"seuilGo\": 1, \"action\": { \"type\": \"supprimer\" },
      \"note\": \"Un cache de démonstration.\", \"note_en\": \"A demonstration cache.\" },
    { \"nom\": \"Gros sous-cache\", \"type\": \"dossier\", \"chemin\": \"${L}:\\\\Donnees\\\\Cache\\\\Gros\",
      \"seuilGo\": 0.5, \"action\": { \"type\": \"supprimer\" } },
    { \"nom\": \"Jeux\", \"type\": \"dossier\", \"chemin\": \"${L}:\\\\Jeux\", \"seuilGo\": 5 }
  ],
  \"masques\": []
}
")
file(WRITE "${donnees}/historique-${L}.json" "{
  \"releves\": [
    { \"date\": \"2024-05-01T10:00:00+02:00\", \"libre\": 100000000000, \"total\": 200000000000, \"duree_s\": 3.5,
      \"tailles\": { \"${L}:\\\\\": 3000000000, \"${L}:\\\\Donnees\\\\Cache\": 2000000000 } },
    { \"date\": \"2024-05-08T10:00:00+02:00\", \"libre\": 90000000000, \"total\": 200000000000, \"duree_s\": 3.1,
      \"tailles\": { \"${L}:\\\\\": 4000000000, \"${L}:\\\\Donnees\\\\Cache\": 2500000000 } }
  ]
}
")

if(EMULATEUR)
  # Wine sets APPDATA from its own profile over the host's value: a batch
  # file sets it inside the prefix.
  string(REPLACE "/" "\\" exe_windows "Z:${EXE}")
  string(REPLACE "/" "\\" lanceur_windows "Z:${TRAVAIL}/lancer.bat")
  file(WRITE "${TRAVAIL}/lancer.bat"
       "@set \"APPDATA=${L}:\\AppData\\Roaming\"\r\n"
       "@\"${exe_windows}\" --capture \"${captures}\" --lecteur ${L}:\r\n"
       "@exit /b %ERRORLEVEL%\r\n")
  set(commande ${EMULATEUR} cmd /c "${lanceur_windows}")
else()
  set(commande ${CMAKE_COMMAND} -E env "APPDATA=${L}:\\AppData\\Roaming" ${environnement}
      "${EXE}" --capture "${captures}" --lecteur ${L}:)
endif()
execute_process(COMMAND ${commande}
  RESULT_VARIABLE rc OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs TIMEOUT 200)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tolvex --capture ended with ${rc}:\n${sortie}\n${erreurs}")
endif()

# 1180 x 800, the window's inner size, in the PNG header.
foreach(nom 1-bilan 2-croissance 3-explorer 4-catalogue 5-historique 6-reglages)
  set(image "${TRAVAIL}/captures/${nom}.png")
  if(NOT EXISTS "${image}")
    message(FATAL_ERROR "${nom}.png missing")
  endif()
  file(READ "${image}" signature LIMIT 8 HEX)
  file(READ "${image}" dimensions OFFSET 16 LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "0000049c00000320")
    message(FATAL_ERROR "${nom}.png is not a 1180 x 800 PNG (${signature} ${dimensions})")
  endif()
endforeach()

# Each image shows a tab of its own: a capture taken before its tab was
# drawn would repeat the one before.
set(empreintes "")
foreach(nom 1-bilan 2-croissance 3-explorer 4-catalogue 5-historique 6-reglages)
  file(SHA256 "${TRAVAIL}/captures/${nom}.png" empreinte)
  if(empreinte IN_LIST empreintes)
    message(FATAL_ERROR "${nom}.png is the same image as an earlier one")
  endif()
  list(APPEND empreintes ${empreinte})
endforeach()
if(EMULATEUR)
  file(REMOVE "${WINEPREFIX}/dosdevices/v:")
endif()
message(STATUS "six images in ${TRAVAIL}/captures")

# Catalogue, settings store and secret store. The settings use the drive
# space of demarrage, and the catalogue its demo flag.
list(APPEND DONNEES_SOURCES_EXTRA catalogue.cpp catalogue_integre.cpp reglages.cpp)
list(APPEND DONNEES_PAIRES_EXTRA secrets)
list(APPEND DONNEES_DEPENDANCES_EXTRA tolvex_demarrage)
if(WIN32)
  list(APPEND DONNEES_DEPENDANCES_EXTRA advapi32)
else()
  list(APPEND DONNEES_DEPENDANCES_EXTRA tolvex::secret)
endif()

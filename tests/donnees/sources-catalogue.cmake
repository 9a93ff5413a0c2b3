# Catalogue, settings and secret stores.
list(APPEND TESTS_DONNEES_EXTRA test_catalogue.cpp test_reglages.cpp test_secrets.cpp)
list(APPEND TESTS_DONNEES_PAIRES_EXTRA sonde_secrets sonde_variables)
